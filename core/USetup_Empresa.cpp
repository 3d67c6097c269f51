/*
 * Lets the user move the installation to another provider company and stores that choice. The
 * window opens on the current company; one button then alternates between opening the boxes for
 * typing and checking the typed CNPJ and key with the gateway through DM1. Confirming compares the
 * CNPJ in the box with the one remembered at opening in the hint of LbNroDocto, and writes only
 * when they differ. The key to be written travels in m_chave, which changes only together with a
 * company that was really found.
 */
#include "USetup_Empresa.h"

#include "MainWindowState.h"
#include "UAplicacao.h"
#include "UConnectionFile.h"
#include "UConversoes.h"
#include "UDM1.h"
#include "UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace vemo {

namespace {

// These captions double as the window's state: the click handler compares the button's text with
// them, so any rewording has to be made here and nowhere else.
const QString kAlterar = QStringLiteral("Alterar Empresa");
const QString kVerificar = QStringLiteral("Verificar CNPJ");

// The hourglass cursor until the returned guard goes.
auto ampulheta()
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Callers must
    // hold the returned guard in a named variable; a discarded one would put the cursor back at
    // once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

// Builds the window with the key box and BtnOk disabled. BtnOk is first enabled by a successful
// check in BtnVerificarDoctoClick, so a window just opened can only be cancelled or switched to
// typing.
TFrmSetup_Empresa::TFrmSetup_Empresa(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmSetup_Empresa"));
    SetCaption(QStringLiteral("Setup"));
    setFixedSize(520, 344);

    CdsEmpresa = new ClientDataSet(this);
    CdsEmpresa->setObjectName(QStringLiteral("CdsEmpresa"));

    LbTitulo = MakeLabel(this, "LbTitulo", QStringLiteral("Bem-vindo ao Vemo® q5 - Tessel™"), QRect(20, 16, 480, 24));
    QFont grande = LbTitulo->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    LbTitulo->setFont(grande);
    LbInstrucao = MakeLabel(this, "LbInstrucao",
                         QStringLiteral("Para alterar a empresa do sistema, clique em “Alterar empresa”, insira o número "
                                        "do CNPJ e a chave do contrato, clique em “Validar” e em seguida, “Confirmar”."),
                         QRect(20, 48, 480, 48));
    LbInstrucao->setWordWrap(true);
    LbNroDocto = MakeLabel(this, "LbNroDocto", QStringLiteral("Informe o Número CNPJ"), QRect(20, 108, 200, 20));
    MaskEdNro_Docto = new MaskEdit(this);
    MaskEdNro_Docto->setObjectName(QStringLiteral("MaskEdNro_Docto"));
    MaskEdNro_Docto->SetEditMask(fMascaraCNPJ());
    MaskEdNro_Docto->setGeometry(20, 130, 180, 26);
    SetHint(MaskEdNro_Docto, QStringLiteral("Número do CNPJ da Prestadora de Serviços na Área de Medica e Segurança do Trabalho."));
    SetShowHint(MaskEdNro_Docto, true);
    BtnVerificarDocto = MakeButton(this, "BtnVerificarDocto", kAlterar, QRect(210, 129, 140, 28));
    LbChave_Contrato = MakeLabel(this, "LbChave_Contrato", QStringLiteral("Chave do Contrato"), QRect(20, 164, 200, 20));
    EdChave_Contrato = new QLineEdit(this);
    EdChave_Contrato->setObjectName(QStringLiteral("EdChave_Contrato"));
    EdChave_Contrato->setEchoMode(QLineEdit::Password);
    EdChave_Contrato->setGeometry(20, 186, 330, 26);
    EdChave_Contrato->setEnabled(false);
    SetHint(EdChave_Contrato, QStringLiteral("Chave do contrato da Prestadora de Serviços com o servidor de atualizações, "
                                             "fornecida com o contrato."));
    SetShowHint(EdChave_Contrato, true);
    LbNome_Empresa = MakeLabel(this, "LbNome_Empresa", QString(), QRect(20, 224, 480, 20));
    LbEndereco = MakeLabel(this, "LbEndereco", QString(), QRect(20, 248, 480, 40));
    LbEndereco->setWordWrap(true);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"), QRect(300, 300, 100, 28));
    BtnOk->setEnabled(false);
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"), QRect(406, 300, 100, 28));

    ConnectGuarded(BtnVerificarDocto, &QPushButton::clicked, this, [this] { BtnVerificarDoctoClick(); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(BtnOk); });
    // Both closing buttons share one handler, which tells them apart by the pointer passed in.
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { BtnOkClick(BtnCancelar); });
}

// Reads the current record of CdsEmpresa, so the dataset must have been filled before the call.
void TFrmSetup_Empresa::mostraEmpresa()
{
    LbNome_Empresa->setText(CdsEmpresa->FieldByName(QStringLiteral("NOME_EMPRESA"))->AsString());
    LbEndereco->setText(fEnderecoResumido(CdsEmpresa));
}

void TFrmSetup_Empresa::FormShow()
{
    const auto cursor = ampulheta();
    // The provider of the contract the start-up sent to the gateway (the
    // gateway's client Empresa1.Hint stands for).
    m_chave = TDM1::ChaveContrato();
    // The key is read into m_chave first because this request needs it along with the contract
    // number.
    DM1->pRetornaEmpresaServerqRTN(CdsEmpresa, mainWindowState().MinhaConta1.Hint.trimmed(), m_chave);
    const QString cnpj = CdsEmpresa->FieldByName(QStringLiteral("NRO_DOCTO"))->AsString().trimmed();
    MaskEdNro_Docto->SetText(cnpj);
    // The label's hint keeps the CNPJ found at opening. Later steps compare with it to decide
    // whether the stored key may be used and whether anything has to be written, so it must not
    // change while the window is open.
    SetHint(LbNroDocto, cnpj);
    mostraEmpresa();
    MaskEdNro_Docto->setEnabled(false);
}

void TFrmSetup_Empresa::BtnVerificarDoctoClick()
{
    // The first click only empties the boxes and the shown data; m_chave keeps the earlier key
    // until a check succeeds.
    if (BtnVerificarDocto->text() == kAlterar) {
        MaskEdNro_Docto->SetText(QString());
        EdChave_Contrato->clear();
        LbNome_Empresa->clear();
        LbEndereco->clear();
        BtnVerificarDocto->setText(kVerificar);
    } else if (BtnVerificarDocto->text() == kVerificar) {
        const QString cnpj = MaskEdNro_Docto->Text().trimmed();
        if (cnpj.isEmpty()) {
            MaskEdNro_Docto->setFocus();
            MsgBoxAbort(QStringLiteral("Obrigatório o preenchemento do número do CNPJ."));
        }
        fValidaCNPJ(cnpj);
        QString chave = EdChave_Contrato->text().trimmed();
        // The stored key belongs to one contract, so it stands in for an empty box only when the
        // CNPJ is still the one remembered at opening. Any other CNPJ without a key ends at the
        // message below.
        if (chave.isEmpty() && cnpj == Hint(LbNroDocto))
            chave = TDM1::ChaveContrato();
        if (chave.isEmpty()) {
            EdChave_Contrato->setFocus();
            MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento da chave do contrato."));
        }
        try {
            // The guard lives inside the try block, so the normal cursor is back before the
            // handler below shows its message.
            const auto cursor = ampulheta();
            DM1->pRetornaEmpresaServerqRTN(CdsEmpresa, cnpj, chave);
        } catch (const DatabaseError& e) {
            // The gateway's refusal (a key that is not the contract's) says
            // what to check.
            EdChave_Contrato->setFocus();
            MsgBoxAbort(e.message());
        }
        if (CdsEmpresa->IsEmpty()) {
            MaskEdNro_Docto->setFocus();
            MsgBoxAbort(LbNroDocto->text() + QStringLiteral(" não encontrado (") + cnpj + u')');
        }
        // Reached only with a company in CdsEmpresa, so the key kept for confirming always matches
        // the data on screen.
        m_chave = chave;
        mostraEmpresa();
        BtnVerificarDocto->setText(kAlterar);
    }
    // The caption, possibly changed above, decides all three controls. A check that aborts never
    // gets here, so the boxes stay open for correction and BtnOk stays disabled.
    MaskEdNro_Docto->setEnabled(BtnVerificarDocto->text() == kVerificar);
    EdChave_Contrato->setEnabled(BtnVerificarDocto->text() == kVerificar);
    BtnOk->setEnabled(BtnVerificarDocto->text() == kAlterar);
}

void TFrmSetup_Empresa::BtnOkClick(QPushButton* sender)
{
    if (sender == BtnCancelar) {
        done(mrCancel);
        return;
    }
    const QString cnpj = MaskEdNro_Docto->Text().trimmed();
    // With the CNPJ unchanged nothing is written and the window simply closes with mrOk.
    if (cnpj != Hint(LbNroDocto)) {
        const QString arquivo = fArquivoConexao(mainWindowState().FrmPrincipal.Hint);
        if (!QFile::exists(arquivo))
            RaiseDatabaseError(QStringLiteral("Arquivo de Configuração Inexistente"));
        try {
            pGravaArquivoConexao(arquivo, {{QStringLiteral("Contract"), cnpj}});
        } catch (const std::exception&) {
            RaiseDatabaseError(QStringLiteral("Erro ao salvar o arquivo Client.Connection."));
        }
        // The key is stored after the contract number, so a failure to write the connection file
        // leaves the old key in place.
        TDM1::GravaChaveContrato(m_chave);
        MsgBox(QStringLiteral("Para concluir a alteração o sistema será finalizado. Em seguida você já poderá "
                              "utilizá-lo com as novas configurações."));
        pTerminaAplicacao();
    }
    done(mrOk);
}

} // namespace vemo

#include "moc_USetup_Empresa.cpp"
