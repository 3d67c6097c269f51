/*
 * Builds a fixed notice window, with a caption, a wrapped text and one OK button, and runs it
 * modally from a static entry point that returns the modal result.
 */
#include "UEtapaPosterior.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

TFrmEtapaPosterior::TFrmEtapaPosterior(const QString& sTitulo, const QString& sTexto, QWidget* parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmEtapaPosterior"));
    SetCaption(sTitulo);
    LbTexto = MakeLabel(this, "LbTexto",
                        sTexto + QStringLiteral("\n\nEsta etapa será disponibilizada em uma próxima versão do sistema; "
                                                "nada foi alterado nesta janela."));
    LbTexto->setWordWrap(true);
    LbTexto->setMinimumWidth(420);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&OK"));
    // OK ends with mrCancel, so a caller that goes on only after a confirming result takes the
    // notice as nothing done.
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(LbTexto, 1);
    layout->addLayout(botoes);
}

int TFrmEtapaPosterior::Mostra(const QString& sTitulo, const QString& sTexto)
{
    // The window lives on the stack and is gone when the call returns; the caller owns nothing and
    // gets only the result.
    TFrmEtapaPosterior f(sTitulo, sTexto);
    return ShowModal(&f);
}

} // namespace vemo

#include "moc_UEtapaPosterior.cpp"
