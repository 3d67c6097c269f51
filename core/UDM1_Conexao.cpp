// The start-up connection of the shared data module: the release check with
// the release gateway and the connection to the provider's application
// server (TDM1::OpenServer), the fetch of one release file, and the loading
// of a dataset from the gateway.

#include "UDM1.h"
#include "UEtapasInicio.h"
#include "UExcecoes.h"

#include "MainWindowState.h"
#include "UAbertura.h"
#include "UAplicacao.h"
#include "UArquivoRelease.h"
#include "UArquivos.h"
#include "UConnectionFile.h"
#include "UConversoes.h"
#include "UReleaseCheck.h"
#include "UServerClassesQRTN.h"

#include "platform/remote/RemoteSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>

namespace vemo {

namespace {

QString mensagem(const std::exception& e)
{
    if (const auto* v = dynamic_cast<const Exception*>(&e))
        return v->message();
    return QString::fromUtf8(e.what());
}

// The gateway's transport credentials: [Gateway] User and Password of the
// settings file, by default the system's fixed pair.
void aplicaCredenciaisGateway(remote::RemoteConnection* gateway)
{
    const remote::TransportCredentials padrao;
    QSettings settings(remote::SettingsFilePath(), QSettings::IniFormat);
    gateway->SetDSAuthenticationUser(settings.value(QStringLiteral("Gateway/User"), padrao.user).toString());
    gateway->SetDSAuthenticationPassword(settings.value(QStringLiteral("Gateway/Password"), padrao.password).toString());
}

void gravaConexao(const QString& arquivo, const QList<QPair<QString, QString>>& valores)
{
    try {
        pGravaArquivoConexao(arquivo, valores);
    } catch (const std::exception&) {
        RaiseDatabaseError(QStringLiteral("Erro ao salvar o arquivo Client.Connection."));
    }
}

} // namespace

void TDM1::pConectaGateway(remote::RemoteConnection* gateway, const QString& sHost)
{
    aplicaCredenciaisGateway(gateway);
    gateway->SetHostName(sHost);
    try {
        gateway->Open();
        return;
    } catch (const std::exception&) {
    }
    gateway->SetHostName(FallbackGatewayHost());
    try {
        gateway->Open();
    } catch (const std::exception&) {
        RaiseDatabaseError(QStringLiteral("Servidor não conectado."));
    }
}

void TDM1::OpenServer()
{
    MainWindowState& principal = mainWindowState();
    SQLConnQRTN->SetTag(1);
    const QString pasta = fPastaPrograma();
    principal.FrmPrincipal.Hint = pasta;
    SQLConn->SetTag(0);
    // Dates are read and written as "DD/MM/YYYY" and "hh:mm:ss" throughout
    // (platform/data/Format.h).
    const QString titulo = ApplicationTitle();

    const QString arquivo = fArquivoConexao(pasta);
    if (!QFile::exists(arquivo))
        RaiseDatabaseError(QStringLiteral("Arquivo de Configuração Inexistente."));
    const DadosConexao conexao = fLeArquivoConexao(arquivo);
    ClientDataSet feed;

    if (!SQLConnQRTN->Connected()) {
        SQLConnQRTN->Close();
        SQLConnQRTN->SetPort(conexao.Port.toInt());
        principal.Ajuda1.Hint = conexao.Host;
        pConectaGateway(SQLConnQRTN, conexao.Host);
    }

    // An accredited partner's installation asks the gateway only once its
    // contract is known.
    if (titulo == QStringLiteral("Credenciado - Vemo® q5") && principal.MinhaConta1.Hint.isEmpty())
        return;
    const QString contrato = principal.MinhaConta1.Hint.isEmpty() ? conexao.Contract : principal.MinhaConta1.Hint;
    const int tipo = fTipoInstalacao(titulo);
    SQLConnQRTN->SetTag(tipo);
    const QString app = fPalavraApp(tipo);

    DecisaoInicio decisao;
    QStringList pendentes; // packages that failed again
    {
        TServerMethodsClientQRTN proxy(SQLConnQRTN);
        try {
            feed.SetData(proxy.fConexaoApp(qint16(tipo), contrato, ChaveContrato()).decode());
        } catch (const std::exception& e) {
            MsgBox(mensagem(e));
            SQLConnQRTN->Close();
            pTerminaAplicacao();
            Abort();
        }
        const QList<LinhaRelease> linhas = fLinhasRelease(&feed);
        const ReleaseConferida conferida =
            fConfereReleaseDaPasta(linhas, tipo, pasta, fNumeroRelease(conexao.NroReleaseQ5));
        decisao = fDecideInicio(linhas, tipo, conexao.ReleaseQ5, fDatasNaPasta(pasta), conferida,
                                fListaPendentes(conexao.Pendentes));
        for (const LinhaRecusada& recusa : decisao.Recusados)
            pMostraErroRelease(Exception(recusa.Mensagem));
        // The updater and the libraries it loads go in place together; each
        // package on its own.
        QList<ArquivoRelease> atualizador;
        QList<ArquivoRelease> pacotes;
        for (const ArquivoRelease& a : decisao.Buscar)
            (fTipoPacote(a.Tipo) ? pacotes : atualizador) << a;
        pAtualizaArquivos(atualizador, proxy, contrato);
        pendentes = pAtualizaArquivos(pacotes, proxy, contrato).Falhas;
    }
    SQLConnQRTN->Close();
    pEtapaInicio(QStringLiteral("versao conferida"));
    // Compressed leftovers of earlier versions of the program.
    pZapFiles(pasta, pasta + QStringLiteral("*.orvik"));
    pZapFiles(pasta + QStringLiteral("Packages/"), pasta + QStringLiteral("Packages/*.orvik"));

    if (decisao.AtualizacaoNecessaria) {
        QList<QPair<QString, QString>> valores{{QStringLiteral("AppUpdate"), QString::number(tipo)}};
        if (tipo == release::tiCredenciado)
            valores << qMakePair(QStringLiteral("Contract"), contrato);
        gravaConexao(arquivo, valores);
        // The updater starts this program again when it is done; the lock
        // goes now so that the new copy finds it free.
        pLiberaInstanciaUnica();
        const QString atualizador = pasta + release::NomeArquivo(release::tpAtualizador, QStringLiteral("UpdateQ5"));
        if (!QProcess::startDetached(atualizador, {}))
            MsgBox(QStringLiteral("Não foi possível iniciar o programa de atualização ") + atualizador + u'.');
        pTerminaAplicacao();
        return;
    }

    principal.Empresa1.Hint = decisao.ID_Cliente;
    principal.MinhaConta1.Hint = contrato;
    QString recusa; // the last server's reason, when it refused the connection
    const int conectado = fConectaPrimeiro(decisao.Servidores, [&](const ServidorApp& servidor) {
        SQLConn->Close();
        SQLConn->SetHostName(servidor.Host);
        SQLConn->SetPort(servidor.Port.toInt());
        SQLConn->SetIP(fRetornaIP());
        SQLConn->SetComputador(fNomeComputador());
        SQLConn->SetUsuarioLogado(fUsuarioLogado());
        SQLConn->SetApp(app);
        try {
            SQLConn->Open();
            return true;
        } catch (const Exception& e) {
            recusa = fMensagemDoServidor(e.message());
            return false;
        } catch (const std::exception&) {
            recusa.clear();
            return false;
        }
    });
    if (conectado < 0 && !decisao.Servidores.isEmpty()) {
        const ServidorApp& ultimo = decisao.Servidores.last();
        MsgBox(QStringLiteral("Não foi possível estabelecer uma conexão com o servidor do prestador. ") + ultimo.Host
               + u':' + ultimo.Port + (recusa.isEmpty() ? QString() : u'\r' + recusa));
        pTerminaAplicacao();
        Abort();
    }
    pEtapaInicio(QStringLiteral("servidor conectado"));
    QList<QPair<QString, QString>> valores{{QStringLiteral("HostPack"), SQLConn->HostName()},
                                           {QStringLiteral("PortPack"), QString::number(SQLConn->Port())},
                                           {QStringLiteral("AppUpdate"), QString::number(tipo)}};
    // The walk reached the packages: those that failed are still pending.
    if (fTextoPendentes(pendentes) != conexao.Pendentes)
        valores << qMakePair(QStringLiteral("Pendentes"), fTextoPendentes(pendentes));
    gravaConexao(arquivo, valores);
}

ResultadoInstalacao TDM1::pAtualizaArquivos(const QList<ArquivoRelease>& arquivos, TServerMethodsClientQRTN& proxy,
                                            const QString& sContrato)
{
    if (arquivos.isEmpty())
        return {};
    const ResultadoInstalacao r = fInstalaArquivosRelease(
        proxy, arquivos, mainWindowState().FrmPrincipal.Hint, sContrato,
        [](const ArquivoRelease& a) { pMostraStatusAbertura(fTextoAtualizando(QFileInfo(a.CaminhoLocal).fileName())); });
    for (const QString& instalado : r.Instalados)
        pEtapaInicio(QStringLiteral("arquivo baixado ") + QFileInfo(instalado).fileName());
    return r;
}

void TDM1::pRetornaEmpresaServerqRTN(ClientDataSet* CdsTabela, const QString& sContrato, const QString& sChave)
{
    aplicaCredenciaisGateway(SQLConnQRTN);
    SQLConnQRTN->Open();
    const auto fecha = qScopeGuard([this] { SQLConnQRTN->Close(); });
    CdsTabela->Close();
    TServerMethodsClientQRTN proxy(SQLConnQRTN);
    CdsTabela->SetData(proxy.fDadosEmpresa(sContrato, sChave).decode());
}

} // namespace vemo
