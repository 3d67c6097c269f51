/*
 * Shows the web service access of the current client: the user, the password, whether it is
 * enabled, and the URLs to call. FormShow loads the stored access through the gateway and keeps
 * its state in m_status. A click on "Sim" fills in new credentials when there are none, and
 * BtnOkClick compares m_status with the chosen option to decide whether anything is written.
 * Nothing reaches the gateway's write call before the confirmation, so cancelling drops
 * credentials that were just generated.
 */
#include "UCadCli_WebService.h"

#include "UParceirosRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UGatewayContrato.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace vemo {

using namespace clients;

namespace {

// The web services' hosts are settings of the installation.
QString fHostWebService(const char* sChave, const char* sPadrao)
{
    // The default applies only when the key is absent from the INI file; a key that is present but
    // empty yields an empty host, and the SOAP boxes then show bare paths.
    return QSettings(remote::SettingsFilePath(), QSettings::IniFormat)
        .value(QStringLiteral("WebService/") + QString::fromLatin1(sChave), QString::fromLatin1(sPadrao))
        .toString()
        .trimmed();
}

// Each entry takes two grid rows, the label above its box: iLinha 3 puts the label on row 6 and
// the box on row 7. The box is read-only, not disabled, so its text can still be selected and
// copied.
QLineEdit* fCaixa(QWidget* Pai, QGridLayout* Grade, int iLinha, const QString& sRotulo, const QString& sTexto)
{
    Grade->addWidget(MakeLabel(Pai, "LbURL", sRotulo), 2 * iLinha, 0);
    auto* e = new QLineEdit(Pai);
    e->setText(sTexto);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    Grade->addWidget(e, 2 * iLinha + 1, 0);
    return e;
}

} // namespace

// Builds the widgets only. The credentials and the checked option stay unset until FormShow, which
// needs the client row.
TFrmCadCli_WebService::TFrmCadCli_WebService(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_WebService"));
    SetCaption(QStringLiteral("Vemo® q5 - Acesso ao Web Service"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    auto* icone = MakeNamed<QLabel>(this, "ImgIcone");
    icone->setPixmap(QPixmap(QStringLiteral(":/rcdata/PngIcone_Q5")).scaledToHeight(48, Qt::SmoothTransformation));
    topo->addWidget(icone, 0, 0, 2, 1);
    topo->addWidget(MakeLabel(this, "LbUsuario", QStringLiteral("Usuario")), 0, 1);
    EdUsuario = MakeNamed<QLineEdit>(this, "EdUsuario");
    topo->addWidget(EdUsuario, 1, 1);
    topo->addWidget(MakeLabel(this, "LbSenha", QStringLiteral("Senha ")), 0, 2);
    EdSenha = MakeNamed<QLineEdit>(this, "EdSenha");
    topo->addWidget(EdSenha, 1, 2);
    for (QLineEdit* e : {EdUsuario, EdSenha}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    auto* habilitado = MakeNamed<QGroupBox>(this, "RgHabilitado");
    habilitado->setTitle(QStringLiteral("Habilitado"));
    auto* h = new QHBoxLayout(habilitado);
    // Both buttons share the group box as parent, which is what makes them mutually exclusive.
    RbSim = MakeNamed<QRadioButton>(habilitado, "RbSim");
    RbSim->setText(QStringLiteral("Sim"));
    RbNao = MakeNamed<QRadioButton>(habilitado, "RbNao");
    RbNao->setText(QStringLiteral("Não"));
    h->addWidget(RbSim);
    h->addWidget(RbNao);
    topo->addWidget(habilitado, 0, 3, 2, 1);
    topo->setColumnStretch(1, 1);
    topo->setColumnStretch(2, 1);
    layout->addLayout(topo);

    // The host must be configured without a trailing slash, because each path below begins with
    // one.
    const QString soap = fHostWebService("SoapHost", "https://ws.vemoq5.com.br");
    auto* gbSoap = MakeNamed<QGroupBox>(this, "GbxSoap");
    gbSoap->setTitle(QStringLiteral("URL para acesso aos Web Services SOAP"));
    auto* gs = new QGridLayout(gbSoap);
    gs->setVerticalSpacing(1);
    const struct {
        const char* rotulo;
        const char* caminho;
    } servicos[] = {
        {"URL para acesso ao Web Service de integração", "/WSIntegracao.asmx"},
        {"URL para acesso ao Web Service de geração do evento S-1060 do eSocial", "/WSeSocialS1060_v2_5_00.asmx"},
        {"URL para acesso ao Web Service de geração do evento S-2210 do eSocial", "/WSeSocialS2210_v2_5_00.asmx"},
        {"URL para acesso ao Web Service de geração do evento S-2220 do eSocial", "/WSeSocialS2220_v2_5_00.asmx"},
        {"URL para acesso ao Web Service de geração do evento S-2221 do eSocial", "/WSeSocialS2221_v2_5_00.asmx"},
        {"URL para acesso ao Web Service de geração do evento S-2230 do eSocial", "/WSeSocialS2230_v2_5_00.asmx"},
        {"URL para acesso ao Web Service de geração do evento S-2240 do eSocial", "/WSeSocialS2240_v2_5_00.asmx"},
        {"URL para acesso ao Web Service de geração do evento S-2245 do eSocial", "/WSeSocialS2245_v2_5_00.asmx"},
        {"URL para acesso ao Web Service de processamento de retorno do eSocial", "/WSeSocial.asmx"},
    };
    int linha = 0;
    // The labels hold accented text and are decoded as UTF-8; the paths are plain ASCII. EdURLs
    // follows the table's order, so the nine SOAP boxes take indexes 0 to 8 and the REST box,
    // added afterwards, index 9.
    for (const auto& s : servicos)
        EdURLs << fCaixa(gbSoap, gs, linha++, QString::fromUtf8(s.rotulo), soap + QString::fromLatin1(s.caminho));
    layout->addWidget(gbSoap);
    auto* gbRest = MakeNamed<QGroupBox>(this, "GbxRest");
    gbRest->setTitle(QStringLiteral("URL para acesso ao Web Service REST"));
    auto* gr = new QGridLayout(gbRest);
    EdURLs << fCaixa(gbRest, gr, 0, QStringLiteral("URL para acesso ao Web Service de integração de Funcionário e eSocial"),
                     fHostWebService("RestHost", "https://api.vemoq5.com.br"));
    layout->addWidget(gbRest);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    // Only the user's own click on "Sim" makes a new access.
    connect(RbSim, &QRadioButton::clicked, this, [this] { Guard([this] { pHabilita(); }); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { reject(); });
    resize(720, 640);
}

// Needs DM1->CdsClientes positioned on the client and DM1->CdsEmpConn on the connected company.
// The identifiers are kept in members because BtnOkClick sends the same ones back when it writes.
void TFrmCadCli_WebService::FormShow()
{
    ClientDataSet* cliente = DM1->CdsClientes;
    m_cliente = fInteiroCampo(cliente, "ID_Pessoa");
    m_doctoCliente = cliente->FieldByName(QStringLiteral("Nro_Docto"))->AsString().trimmed();
    // The query is an argument, so it runs on every show, whichever document fDoctoPrestador ends
    // up choosing.
    m_doctoPrestador = fDoctoPrestador(
        fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"), DM1->CdsEmpConn->FieldByName(QStringLiteral("Nro_Docto"))->AsString(),
        fRetornaCampo(QStringLiteral("SELECT Nro_Docto FROM Pessoas WHERE ID_Pessoa = 1 AND Empresa = 1"),
                      QStringLiteral("Nro_Docto")));
    QString usuario;
    QString senha;
    qint32 status = 1;
    qint32 prestador = 0;
    {
        // The inner block destroys the gateway object before the widgets are filled.
        GatewayContrato gateway;
        prestador = gateway.Metodos().fAcessoWebService(gateway.Contrato(), gateway.Chave(), m_doctoPrestador,
                                                        m_cliente, usuario, senha, status);
    }
    // A result below 1 means no access was obtained. The -1 keeps this case apart from 0 (enabled)
    // and 1 (not enabled), and the empty user box lets pHabilita generate credentials later.
    if (prestador < 1) {
        m_status = -1;
        RbNao->setChecked(true);
        return;
    }
    m_status = status;
    EdUsuario->setText(usuario);
    EdSenha->setText(senha);
    (status == 0 ? RbSim : RbNao)->setChecked(true);
}

// Existing credentials are never replaced: with a user already shown, switching to "Não" and back
// to "Sim" keeps the same password. Otherwise the client's document becomes the user and the
// password is random.
void TFrmCadCli_WebService::pHabilita()
{
    if (!EdUsuario->text().isEmpty())
        return;
    EdUsuario->setText(m_doctoCliente);
    EdSenha->setText(fStringAleatoria(kTamanhoSenhaWebService, 1));
}

void TFrmCadCli_WebService::BtnOkClick()
{
    // Uses the same coding as the loaded status, 0 for "Sim" and 1 for "Não", so the two can be
    // compared directly.
    const int escolhido = RbSim->isChecked() ? 0 : 1;
    const GravacaoWebService g = fGravacaoWebService(m_status, escolhido);
    if (g != GravacaoWebService::Nada) {
        try {
            GatewayContrato gateway;
            gateway.Metodos().fGravaAcessoWebService(gateway.Contrato(), gateway.Chave(), m_doctoPrestador, m_cliente,
                                                     EdUsuario->text(), EdSenha->text(), escolhido);
        } catch (const AbortException&) {
            // Caught ahead of the general handler so that an abort passes on unchanged, without
            // the error message and with BtnOk still enabled.
            throw;
        } catch (const Exception& e) {
            // Disabled before the message appears, so the failed write cannot be repeated from
            // this button.
            BtnOk->setEnabled(false);
            MsgBoxAbort(QStringLiteral("Não possível gravar o Acesso na base de dados do VemoNet®.\r") + e.message());
        }
    }
    accept();
}

// The connection belongs to DM1 and not to this form, so closing it here also affects other code
// using it at that moment.
void TFrmCadCli_WebService::FormClose()
{
    DM1->SQLConnQRTN->Close();
}

} // namespace vemo

#include "moc_UCadCli_WebService.cpp"
