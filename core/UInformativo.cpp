#include "UInformativo.h"

#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/TagHint.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

TFrmInformativo::TFrmInformativo(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmInformativo"));
    SetCaption(QStringLiteral("Informativo"));
    resize(640, 420);

    Panel_Topo = new QFrame(this);
    Panel_Topo->setObjectName(QStringLiteral("Panel_Topo"));
    Panel_Topo->setFrameShape(QFrame::StyledPanel);
    // Takes the focus when the window opens, so the memo's text is not
    // selected for editing; the user does not tab into it.
    Panel_Topo->setFocusPolicy(Qt::ClickFocus);

    LbModulo = new QLabel(Panel_Topo);
    LbModulo->setObjectName(QStringLiteral("LbModulo"));
    QFont bold = LbModulo->font();
    bold.setBold(true);
    LbModulo->setFont(bold);
    LbModulo->setWordWrap(true);
    auto* top = new QHBoxLayout(Panel_Topo);
    top->addWidget(LbModulo);

    Memo_Informativo = new QPlainTextEdit(this);
    Memo_Informativo->setObjectName(QStringLiteral("Memo_Informativo"));
    Memo_Informativo->setReadOnly(true);
    // Read-only, yet the keyboard may select (Ctrl+A) and copy.
    Memo_Informativo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo_Informativo->setFrameShape(QFrame::NoFrame);

    CdsInfo = new ClientDataSet(this);
    CdsInfo->setObjectName(QStringLiteral("CdsInfo"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_Topo);
    layout->addWidget(Memo_Informativo, 1);
}

QString TFrmInformativo::Titulo(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("Funcionários com Lotações e Atendimentos fazendo uso deste Mapeamento de Riscos");
    case 2:
        return QStringLiteral("Empresa com Regime Tributário de Nota Fiscal por Código de Serviço");
    case 3:
        return QStringLiteral(
            "ATENÇÃO: Não é possível alterar o tipo de documentação do Vemo com Adendo(s) em Andamento");
    case 4:
        return QStringLiteral("Avisos da atualização do sistema");
    default:
        return {};
    }
}

void TFrmInformativo::FormShow()
{
    CursorEspera cursor;
    const auto closeInfo = qScopeGuard([this] { CdsInfo->Close(); });
    const QString titulo = Titulo(Tag(this));
    if (!titulo.isEmpty())
        LbModulo->setText(titulo);
    Panel_Topo->setFocus();
}

} // namespace vemo

#include "moc_UInformativo.cpp"
