/*
 * Asks for a login and password in a small modal window and closes with mrOk only when the server
 * returns a row for them and the account check lets it pass. The buttons and the keyboard both end
 * in BtnOkClick, which runs the checks in order and calls done. The row found stays in
 * CdsUsuConfir after the window closes.
 */
#include "UConfir_Usuario.h"

#include "UArquivos.h"
#include "UDM1.h"
#include "ULogin.h"
#include "UServerClasses.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

TFrmConfir_Usuario::TFrmConfir_Usuario(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmConfir_Usuario"));
    SetCaption(QStringLiteral("Liberação"));
    // CustomizeWindowHint with only the title hint leaves out the close button, so the way out is
    // through Ok, Cancel or their keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedWidth(380);

    CdsUsuConfir = new ClientDataSet(this);
    CdsUsuConfir->setObjectName(QStringLiteral("CdsUsuConfir"));

    Image_vizidedaziz = new QLabel(this);
    Image_vizidedaziz->setObjectName(QStringLiteral("Image_vizidedaziz"));
    Image_vizidedaziz->setFixedSize(100, 42);
    Image_vizidedaziz->setScaledContents(true);
    LbTitulo = new QLabel(QStringLiteral("Digite o Usuário e Senha para Liberação"), this);
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    EdUsuario = new QLineEdit(this);
    EdUsuario->setObjectName(QStringLiteral("EdUsuario"));
    pConfiguraEdUsuario(EdUsuario);
    EdSenha = fCriaEdSenha(this, QStringLiteral("EdSenha"));
    pCriaBotoesOkCancela(this, BtnOk, BtnCancelar);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Image_vizidedaziz);
    topo->addWidget(LbTitulo, 1);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuário"), EdUsuario);
    campos->addRow(QStringLiteral("Senha"), EdSenha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(BtnOk); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { BtnOkClick(BtnCancelar); });
}

void TFrmConfir_Usuario::FormShow()
{
    CursorEspera cursor;
    LoadPNGImage(QStringLiteral("Pngvizidedaziz"), Image_vizidedaziz);
    // Whoever releases types his own login: the box does not offer the
    // logged user's.
    EdUsuario->clear();
    EdUsuario->setFocus();
}

void TFrmConfir_Usuario::BtnOkClick(QPushButton* Sender)
{
    if (Sender == BtnCancelar) {
        done(mrCancel);
        return;
    }
    pConfereDigitacao(EdUsuario, EdSenha);
    // Drops the row of an earlier attempt first, so a server call that raises cannot leave the
    // previous user's row behind.
    CdsUsuConfir->Close();
    {
        // The inner block destroys the proxy before the checks below run.
        TDMUsuariosClient proxy(DM1->SQLConn);
        CdsUsuConfir->SetData(proxy.fConfir_Usuario(EdUsuario->text(), EdSenha->text()).decode());
    }
    // No row means the pair was not accepted. There is no else: MsgBoxAbort has to leave the
    // handler, or control would reach mrOk.
    if (CdsUsuConfir->IsEmpty())
        MsgBoxAbort(QStringLiteral("Usuário ou senha inválida."));
    // Needs the row just loaded, so it comes after the empty test.
    pConfereContaUsuario(CdsUsuConfir);
    done(mrOk);
}

void TFrmConfir_Usuario::done(int result)
{
    FormBase::done(result);
    // The window can still be visible if the base class did not close it; CdsTmp is then left
    // open.
    if (!isVisible())
        DM1->CdsTmp->Close();
}

void TFrmConfir_Usuario::keyPressEvent(QKeyEvent* event)
{
    // Keys the helper does not handle go on to the base class.
    if (!fTeclaOkCancela(event, [this] { BtnOkClick(BtnOk); }, [this] { BtnOkClick(BtnCancelar); }))
        FormBase::keyPressEvent(event);
}

} // namespace vemo

#include "moc_UConfir_Usuario.cpp"
