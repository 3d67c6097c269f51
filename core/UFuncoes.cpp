#include "UFuncoes.h"

#include "MainWindowState.h"
#include "UDM1.h"
#include "UModulos.h"
#include "UServerClasses.h"
#include "UServerClassesQRTN.h"

#include "platform/data/Format.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringList>

#include <cmath>

namespace vemo {

namespace {

// The application server's connection (none before the data module exists:
// the proxy then refuses the missing connection).
remote::RemoteConnection* sqlConn()
{
    return DM1 ? DM1->SQLConn : nullptr;
}

void setText(QWidget* control, const QString& text)
{
    if (control)
        control->setProperty("text", text);
}

// Closes the dataset, asks the server for a packet and loads it.
template <typename Proxy, typename Fn>
void loadDataSet(ClientDataSet* dataSet, Fn&& fetch)
{
    dataSet->Close();
    Proxy proxy(sqlConn());
    dataSet->SetData(fetch(proxy).decode());
}

template <typename Fn>
auto withServerMethods(Fn&& fn)
{
    TServerMethodsClient proxy(sqlConn());
    return fn(proxy);
}

template <typename Fn>
auto withClientes(Fn&& fn)
{
    TDMClientesClient proxy(sqlConn());
    return fn(proxy);
}

} // namespace

QString ErrorClassName(const std::exception& e)
{
    if (const auto* p = dynamic_cast<const PlatformError*>(&e))
        return p->className();
    if (dynamic_cast<const remote::InvalidOperation*>(&e))
        return QStringLiteral("EInvalidOperation");
    if (dynamic_cast<const DatabaseError*>(&e))
        return QStringLiteral("EDatabaseError");
    if (dynamic_cast<const AbortException*>(&e))
        return QStringLiteral("EAbort");
    return QStringLiteral("Exception");
}

// --- Application server -------------------------------------------------------------

void pRetornaDataSetServer(ClientDataSet* CdsTabela, const QString& sSQL)
{
    loadDataSet<TServerMethodsClient>(CdsTabela, [&](TServerMethodsClient& p) {
        return p.fRetornaDataSet(sSQL.isEmpty() ? CdsTabela->CommandText() : sSQL);
    });
}

void pRetornaDataSetServer(ClientDataSet* CdsTabela, const QString& sSQL, const QVariantMap& Valores)
{
    loadDataSet<TServerMethodsClient>(CdsTabela, [&](TServerMethodsClient& p) {
        return p.fRetornaDataSetParams(sSQL, fParametrosSQL(Valores));
    });
}

Params fParametrosSQL(const QVariantMap& Valores)
{
    Params p;
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
        p.add(it.key(), FieldType::Unknown, it.value());
    return p;
}

bool fExecSQLServer(const QString& sSQL)
{
    return withServerMethods([&](TServerMethodsClient& p) { return p.fExecSQL(sSQL); });
}

QString fRetornaCampo(const QString& sSQL, const QString& sCampo)
{
    return withServerMethods([&](TServerMethodsClient& p) { return p.fRetornaCampo(sSQL, sCampo); });
}

QString fRetornaCampo(const QString& sSQL, const QString& sCampo, const QVariantMap& Valores)
{
    ClientDataSet cds;
    pRetornaDataSetServer(&cds, sSQL, Valores);
    if (cds.IsEmpty())
        return QString();
    const QVariant v = cds.FieldByName(sCampo)->Value();
    return v.isNull() ? QString() : v.toString();
}

QString fExisteServer(const QString& sSQL, const QString& sCampo, const QString& sMensagem)
{
    const QString result = fRetornaCampo(sSQL, sCampo);
    if (!result.isEmpty() && !sMensagem.isEmpty())
        MsgBoxAbort(sMensagem + u' ' + result);
    return result;
}

QString fExisteCadastro(const ClientDataSet* Cds, const QString& sCampo, const QString& sValor,
                        const QString& sRetorno, const QString& sMensagem)
{
    const auto* provedor = dynamic_cast<const remote::RemoteProviderConnection*>(Cds->RemoteServer());
    if (!provedor)
        RaiseDatabaseError(QStringLiteral("O conjunto de dados não tem servidor nem pacote de dados."));
    const QString result = withServerMethods([&](TServerMethodsClient& p) {
        return p.fExisteCadastro(provedor->ServerClassName(), Cds->ProviderName(), sCampo, sValor, sRetorno);
    });
    if (!result.isEmpty() && !sMensagem.isEmpty())
        MsgBoxAbort(sMensagem + u' ' + result);
    return result;
}

QString fRetornaUltCodServer(const QString& sSQL, const QString& sCampo)
{
    return withServerMethods([&](TServerMethodsClient& p) { return p.fRetornaUltCod(sSQL, sCampo); });
}

QString fPesquisaCodigo(const QString& sSQL, const QString& sCampo, const QString& sCodigo, QWidget* Rotulo,
                        bool bMensagem)
{
    setText(Rotulo, QString());
    if (sCodigo.isEmpty())
        return {};
    const QString result = fRetornaCampo(sSQL, sCampo);
    if (!result.isEmpty())
        setText(Rotulo, result);
    else if (bMensagem)
        MsgBox(QStringLiteral("Código não encontrado (") + sCampo + u')');
    return result;
}

QString fPesquisaCodigoDBEdit(const QString& sSQL, const QString& sCampo, DBEdit* Edit, QWidget* Rotulo)
{
    setText(Rotulo, QString());
    if (Edit->text().isEmpty())
        return {};
    const QString result = fRetornaCampo(sSQL, sCampo);
    if (result.isEmpty()) {
        Edit->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    setText(Rotulo, result);
    return result;
}

int fRetornaIDServer(const QString& sID_Empresa, const QString& sCampo)
{
    return withServerMethods([&](TServerMethodsClient& p) { return p.fRetornaID(sID_Empresa, sCampo); });
}

QDateTime fDtaDBServer()
{
    return withServerMethods([](TServerMethodsClient& p) { return p.fDtaDB(); });
}

void pSetDMModulo(qint16 iModulo, const QString& sWhere, const QString& sJoin)
{
    const Modulo* m = fModulo(iModulo);
    if (!m || m->numero < 0 || !m->dm)
        return;
    DM1->pSetSQL(m->dm, m->numero, sWhere, m->juncao ? sJoin : QString());
}

bool fExecFunc_LotaDivergente(int iID_Cliente, int iID_MapRiscoAtual, int iID_MapRiscoNovo, qint16 iOpc)
{
    return withClientes([&](TDMClientesClient& p) {
        return p.fFunc_LotaDivergente(iID_Cliente, iID_MapRiscoAtual, iID_MapRiscoNovo, iOpc);
    });
}

bool fExecVigenciaPCMSONov(int iID_Empresa, int iID_Cliente, int iID_MapRiscoNovo, int iID_Local, int ieSocial,
                           int itpLevFatRiscos, int iID_Usu_Cad, qint16 iOpc)
{
    return withClientes([&](TDMClientesClient& p) {
        return p.fVigenciaPCMSONov(iID_Empresa, iID_Cliente, iID_MapRiscoNovo, iID_Local, ieSocial, itpLevFatRiscos,
                                   iID_Usu_Cad, iOpc);
    });
}

bool fExecVigenciaPCMSORen(int iID_Empresa, int iID_Cliente, int iID_MapRiscoAtual, int iID_MapRiscoNovo, int iID_Local,
                           int iID_RespAmbPPP, int iID_MedCoord, int ieSocial, int itpLevFatRiscos, int iID_Usu_Cad,
                           const QDateTime& dDta_Inicio, const QDateTime& dDta_Final, qint16 iOpc,
                           const remote::WirePacket& dLotaNova)
{
    return withClientes([&](TDMClientesClient& p) {
        return p.fVigenciaPCMSORen(iID_Empresa, iID_Cliente, iID_MapRiscoAtual, iID_MapRiscoNovo, iID_Local,
                                   iID_RespAmbPPP, iID_MedCoord, ieSocial, itpLevFatRiscos, iID_Usu_Cad, dDta_Inicio,
                                   dDta_Final, iOpc, dLotaNova);
    });
}

bool fExecVigenciaPCMSOAdendo(int iID_Empresa, int iID_Cliente, int iID_MapRiscoAtual, int iID_Local, int iID_Adendo,
                              int iID_RespAmbPPP, int iID_MedCoord, int ieSocial, int itpLevFatRiscos, int iID_Usu_Cad,
                              const QDateTime& dDta_Inicio, const QDateTime& dDta_Final,
                              const remote::WirePacket& dLotaNova)
{
    return withClientes([&](TDMClientesClient& p) {
        return p.fVigenciaPCMSOAdendo(iID_Empresa, iID_Cliente, iID_MapRiscoAtual, iID_Local, iID_Adendo,
                                      iID_RespAmbPPP, iID_MedCoord, ieSocial, itpLevFatRiscos, iID_Usu_Cad, dDta_Inicio,
                                      dDta_Final, dLotaNova);
    });
}

void pExecPesq_UsuarioCPF(ClientDataSet* CdsTabela, const QString& sSQL)
{
    loadDataSet<TDMUsuariosClient>(CdsTabela, [&](TDMUsuariosClient& p) { return p.fPesq_UsuarioCPF(sSQL); });
}

void pExecLembretes(ClientDataSet* CdsTabela, int iID_Empresa, int iID_Cliente, int iID_Usu_Cad)
{
    loadDataSet<TDMClientesClient>(
        CdsTabela, [&](TDMClientesClient& p) { return p.fLembretes(iID_Empresa, iID_Cliente, iID_Usu_Cad); });
}

void pExecLotacoes_Funcionario(ClientDataSet* CdsTabela, int iID_Cliente, int iID_Funcionario, int iID_Admissao)
{
    loadDataSet<TDMFuncionariosClient>(CdsTabela, [&](TDMFuncionariosClient& p) {
        return p.fLotacoes_Funcionario(iID_Cliente, iID_Funcionario, iID_Admissao);
    });
}

void pExecFuncionario(ClientDataSet* CdsTabela, int iID_Cliente, int iID_Funcionario, qint16 iOpc)
{
    CdsTabela->Close();
    TDMFuncionariosClient proxy(sqlConn());
    switch (iOpc) {
    case 0:
        CdsTabela->SetData(proxy.fPesq_Funcionario(iID_Cliente, iID_Funcionario).decode());
        break;
    case 1:
        CdsTabela->SetData(proxy.fDet_Funcionario(iID_Cliente, iID_Funcionario).decode());
        break;
    case 2:
        CdsTabela->SetData(proxy.fStatus_Funcionario(iID_Cliente, iID_Funcionario).decode());
        break;
    default:
        break;
    }
}

// --- Release gateway ------------------------------------------------------------------

namespace {

// Connects the gateway connection when it is not connected: to the host the
// start-up left in Ajuda1.Hint, else to the fallback host.
void conectaGateway()
{
    remote::RemoteConnection* gateway = DM1->SQLConnQRTN;
    if (gateway->Connected())
        return;
    gateway->SetHostName(mainWindowState().Ajuda1.Hint);
    try {
        gateway->Open();
        return;
    } catch (...) {
    }
    gateway->SetHostName(TDM1::FallbackGatewayHost());
    try {
        gateway->Open();
    } catch (...) {
        RaiseDatabaseError(QStringLiteral("Servidor não conectado."));
    }
}

// Runs fn with a gateway proxy; with bDesconecta the gateway is disconnected
// afterwards, also when the call failed.
template <typename Fn>
auto withGateway(bool bDesconecta, Fn&& fn)
{
    conectaGateway();
    remote::RemoteConnection* gateway = DM1->SQLConnQRTN;
    const auto disconnect = qScopeGuard([&] {
        if (bDesconecta)
            gateway->Close();
    });
    TServerMethodsClientQRTN proxy(gateway);
    return fn(proxy);
}

} // namespace

void pRetornaDataSetqRTN(ClientDataSet* CdsTabela, const QString& sSQL, bool bDesconecta)
{
    conectaGateway();
    CdsTabela->Close();
    withGateway(bDesconecta, [&](TServerMethodsClientQRTN& p) {
        CdsTabela->SetData(p.fRetornaDataSet(sSQL.isEmpty() ? CdsTabela->CommandText() : sSQL).decode());
    });
}

bool fExecSQLqRTN(const QString& sSQL, bool bDesconecta)
{
    return withGateway(bDesconecta, [&](TServerMethodsClientQRTN& p) { return p.fExecSQL(sSQL); });
}

int fRetornaIDqRTN(const QString& sCampo, bool bDesconecta)
{
    return withGateway(bDesconecta, [&](TServerMethodsClientQRTN& p) { return p.fRetornaID(sCampo); });
}

// --- File store -----------------------------------------------------------------------

namespace {

constexpr qint64 kBlockSize = 32768;
constexpr qint64 kMegabyte = 1048576;
constexpr qint64 kLargestUpload = 1073741824;

QString messageOf(const std::exception& e)
{
    if (const auto* v = dynamic_cast<const Exception*>(&e))
        return v->message();
    return QString::fromUtf8(e.what());
}

// Runs one transfer; an error is shown in a box titled "Error" and gives false.
template <typename Fn>
bool transfer(MsgIcon icon, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        MessageRequest box;
        box.title = QStringLiteral("Error");
        box.text = ErrorClassName(e) + QStringLiteral(": ") + messageOf(e);
        box.icon = icon;
        ShowMessage(box);
        return false;
    }
}

void upload(const QString& sCaminho, const QString& sArquivo, const QByteArray& bytes)
{
    withServerMethods([&](TServerMethodsClient& p) { return p.fUpLoadFileServer(sCaminho, sArquivo, bytes); });
}

// Fetches a file and copies it block by block; raises when fewer bytes came
// than the server announced.
QByteArray download(const QString& sCaminho, const QString& sArquivo)
{
    qint64 FileSize = 0;
    QByteArray received = withServerMethods(
        [&](TServerMethodsClient& p) { return p.fDownLoadFileServer(sCaminho, sArquivo, FileSize); });
    return fLeBlocosDownload(std::move(received), FileSize, QStringLiteral("Error downloading file."));
}

QImage jpegFrom(const QByteArray& bytes)
{
    QImage image;
    if (!image.loadFromData(bytes, "JPG"))
        throw PlatformError(QStringLiteral("EInvalidGraphic"), QStringLiteral("Invalid JPEG image"));
    return image;
}

QByteArray readLocalFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("EFOpenError"),
                            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return file.readAll();
}

} // namespace

bool fExcDelFileServer(const QString& sCaminho, const QString& sArquivo)
{
    return withServerMethods([&](TServerMethodsClient& p) { return p.fDelFileServer(sCaminho, sArquivo); });
}

bool fExcUpLoadJpgServer(const QString& sCaminho, const QString& sArquivo, QLabel* Imagem)
{
    return transfer(MsgIcon::Error, [&] {
        const QImage picture = Imagem->pixmap().toImage();
        QByteArray jpeg;
        QBuffer stream(&jpeg);
        stream.open(QIODevice::WriteOnly);
        if (picture.isNull() || !picture.save(&stream, "JPG"))
            throw PlatformError(QStringLiteral("EInvalidGraphic"), QStringLiteral("Cannot save an empty image"));
        upload(sCaminho, sArquivo, jpeg);
    });
}

bool fExcUpLoadFileServer(const QString& sArquivoLocal, const QString& sCaminho, const QString& sArquivo)
{
    return transfer(MsgIcon::Error, [&] { upload(sCaminho, sArquivo, readLocalFile(sArquivoLocal)); });
}

bool fExcDownLoadFileServer(const QString& sCaminho, const QString& sDestino, const QString& sArquivo, int)
{
    return transfer(MsgIcon::None, [&] {
        const QByteArray bytes = download(sCaminho, sArquivo);
        const QString path = sDestino + sArquivo;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw PlatformError(QStringLiteral("EFCreateError"),
                                QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    });
}

bool fExcDownLoadJpgServer(const QString& sCaminho, const QString& sArquivo, QLabel* Imagem)
{
    return transfer(MsgIcon::Error,
                    [&] { Imagem->setPixmap(QPixmap::fromImage(jpegFrom(download(sCaminho, sArquivo)))); });
}

DownloadJpg fDownLoadJpgServer(const QString& sCaminho, const QString& sArquivo, QLabel* Imagem)
{
    bool ausente = false;
    const bool ok = transfer(MsgIcon::Error, [&] {
        QByteArray bytes;
        try {
            bytes = download(sCaminho, sArquivo);
        } catch (const Exception& e) {
            // The store's answer for a file it does not hold.
            if (!e.message().contains(QStringLiteral("Arquivo não encontrado")))
                throw;
            ausente = true;
            return;
        }
        Imagem->setPixmap(QPixmap::fromImage(jpegFrom(bytes)));
    });
    return ausente ? DownloadJpg::Ausente : ok ? DownloadJpg::Ok : DownloadJpg::Falha;
}

bool fExcDownLoadJpgServerQR(const QString& sCaminho, const QString& sArquivo, QImage& Imagem)
{
    return transfer(MsgIcon::None, [&] { Imagem = jpegFrom(download(sCaminho, sArquivo)); });
}

void pValidaTamanhoUpload(const QString& sArquivo, const QString& sUnidade, int iLimite)
{
    if (iLimite <= 0)
        return;
    const qint64 limit = qMin(qint64(iLimite) * kMegabyte, kLargestUpload);
    QFile file(sArquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("EFOpenError"),
                            QStringLiteral("Cannot open file \"%1\". %2").arg(sArquivo, file.errorString()));
    const qint64 size = file.size();
    if (size <= limit)
        return;
    // Megabytes rounded up to the hundredth, so a file over the limit never
    // reads as equal to it.
    const double megabytes = std::ceil(double(size) * 100.0 / double(kMegabyte)) / 100.0;
    MsgBoxAbort(QStringLiteral("O tamanho máximo permitido para o upload de um arquivo é de ")
                + QString::number(iLimite) + sUnidade + u'.'
                + QStringLiteral(" O arquivo que você está tentando enviar tem ")
                + formatFloat(QStringLiteral("0.00"), megabytes) + QStringLiteral(" Megabyte."));
}

// --- Client alerts ----------------------------------------------------------------------

void pAlertasCliente(int iID_Cliente, int iID_Funcionario, qint16 iTipo)
{
    ClientDataSet* cds = DM1->CdsTmp;
    const auto closeTmp = qScopeGuard([cds] { cds->Close(); });
    const QString column = iTipo == 1 ? QStringLiteral("Alerta_Atend") : QStringLiteral("Alerta_ASO");
    pRetornaDataSetServer(cds,
                          QStringLiteral("SELECT  %1 AS Alerta, '1' AS Tipo FROM Cli_Obs WHERE ID_Cliente = %2"
                                         " UNION ALL  SELECT  %1 AS Alerta, '2' AS Tipo FROM Cli_FuncObs"
                                         " WHERE ID_Cliente = %2 AND ID_Funcionario = %3")
                              .arg(column, QString::number(iID_Cliente), QString::number(iID_Funcionario)));

    QStringList alertas;
    if (!cds->IsEmpty()) {
        if (cds->FieldByName(QStringLiteral("Tipo"))->AsString() == QLatin1String("1")) {
            const QString alerta = cds->FieldByName(QStringLiteral("Alerta"))->AsString();
            if (!alerta.isEmpty())
                alertas << alerta;
            cds->Next();
        }
        if (cds->FieldByName(QStringLiteral("Tipo"))->AsString() == QLatin1String("2")) {
            const QString alerta = cds->FieldByName(QStringLiteral("Alerta"))->AsString();
            if (!alerta.isEmpty()) {
                if (!alertas.isEmpty())
                    alertas << QString();
                alertas << alerta;
            }
        }
    }
    if (alertas.isEmpty())
        return;
    MessageRequest dialog;
    dialog.title = ApplicationTitle();
    dialog.text = alertas.join(u'\n') + u'\n';
    dialog.icon = MsgIcon::None;
    dialog.plainDialog = true;
    ShowMessage(dialog);
}

QByteArray fLeBlocosDownload(QByteArray recebido, qint64 iTamanho, const QString& sErro)
{
    QBuffer stream(&recebido);
    stream.open(QIODevice::ReadOnly);
    QByteArray memoria;
    QByteArray bloco(kBlockSize, Qt::Uninitialized);
    qint64 lidos = 0;
    do {
        lidos = stream.read(bloco.data(), kBlockSize);
        if (lidos > 0)
            memoria.append(bloco.constData(), lidos);
    } while (lidos == kBlockSize);
    if (memoria.size() != iTamanho)
        throw Exception(sErro);
    return memoria;
}

} // namespace vemo
