#include "UDM1.h"

#include "UPrincipal.h"

#include "core/UAplicacao.h"
#include "core/UArquivoRelease.h"
#include "core/UArquivos.h"
#include "core/UConnectionFile.h"
#include "core/UDM1.h"
#include "core/UServerClassesQRTN.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace vemo::updater {

namespace {

// Raised to leave the procedure for its ending once the message was shown.
struct Fim { };

} // namespace

QString fResumoFalhas(bool bProgramasCompletos, const QStringList& falhas)
{
    const QString lista = QStringLiteral("\n\n") + falhas.join(u'\n');
    if (bProgramasCompletos)
        return QStringLiteral("A atualização foi instalada, mas os arquivos abaixo não puderam ser atualizados. "
                              "Eles serão buscados de novo quando o sistema for aberto.")
            + lista;
    return QStringLiteral("A atualização não foi instalada: os arquivos abaixo não puderam ser atualizados, e os "
                          "arquivos anteriores foram mantidos. Abra o sistema de novo para que a atualização seja "
                          "tentada outra vez.")
        + lista;
}

TDM1::TDM1(const QString& sPastaPrograma, TFrmPrincipal* principal, QObject* parent)
    : QObject(parent)
    , m_pasta(sPastaPrograma)
    , m_principal(principal)
{
    setObjectName(QStringLiteral("DM1"));
    const auto transport = remote::TransportSettings::load();
    SQLConn = new remote::RemoteConnection(this);
    SQLConn->setObjectName(QStringLiteral("SQLConn"));
    SQLConnQRTN = new remote::RemoteConnection(this);
    SQLConnQRTN->setObjectName(QStringLiteral("SQLConnQRTN"));
    remote::ApplySettings(*SQLConnQRTN, remote::TransportCredentials::load(), transport);
    IniciaPrograma = [](const QString& programa) { return QProcess::startDetached(programa, {}); };
}

TDM1::~TDM1()
{
    CloseServer();
}

void TDM1::CloseServer()
{
    SQLConn->Close();
    SQLConnQRTN->Close();
}

void TDM1::mensagem(const QString& sTexto)
{
    MessageRequest box;
    box.text = sTexto;
    box.plainDialog = true;
    ShowMessage(box);
}

QString TDM1::pAtualizaSistema()
{
    const QString pacotes = m_pasta + QStringLiteral("Packages/");
    QString programa; // started at the end: the release's, once the release is whole
    QString numero;
    try {
        const QString arquivo = fArquivoConexao(m_pasta);
        if (!QFile::exists(arquivo)) {
            mensagem(QStringLiteral("Arquivo de Configuração Inexistente."));
            throw Fim();
        }
        const DadosConexao conexao = fLeArquivoConexao(arquivo);

        SQLConnQRTN->Close();
        SQLConnQRTN->SetPort(conexao.Port.toInt());
        try {
            vemo::TDM1::pConectaGateway(SQLConnQRTN, conexao.Host);
        } catch (const std::exception&) {
            mensagem(QStringLiteral("Servidor não conectado."));
            throw Fim();
        }
        const int tipo = conexao.AppUpdate.toInt();

        ClientDataSet feed;
        DecisaoAtualizacao decisao;
        // The release goes in place whole: when a program or a library fails
        // (or a row of one is refused), none of its files replaces the old
        // ones, nothing is recorded and no program is started. A package that
        // fails stays pending and is fetched again at the next start, so that
        // the installation reaches the login meanwhile.
        bool completa = true;
        ResultadoInstalacao resultado;
        {
            TServerMethodsClientQRTN proxy(SQLConnQRTN);
            try {
                feed.SetData(proxy.fConexaoApp(qint16(tipo), conexao.Contract, vemo::TDM1::ChaveContrato()).decode());
            } catch (const DatabaseError& e) {
                // The gateway's refusal says why (an unknown contract, a
                // contract key that does not match).
                mensagem(e.message());
                throw Fim();
            } catch (const std::exception&) {
                mensagem(QStringLiteral("Servidor não conectado."));
                throw Fim();
            }
            const QList<LinhaRelease> linhas = fLinhasRelease(&feed);
            const ReleaseConferida conferida =
                fConfereReleaseDaPasta(linhas, tipo, m_pasta, fNumeroRelease(conexao.NroReleaseQ5));
            decisao = fDecideAtualizacao(linhas, tipo, conexao.Contract, conexao.ReleaseQ5, fDatasNaPasta(m_pasta),
                                         conferida, fListaPendentes(conexao.Pendentes));
            for (const LinhaRecusada& recusa : decisao.Recusados) {
                pMostraErroRelease(Exception(recusa.Mensagem));
                if (!fTipoPacote(recusa.Tipo))
                    completa = false;
            }
            if (completa) {
                resultado = fInstalaArquivosRelease(proxy, decisao.Instalar, m_pasta, conexao.Contract,
                                                    [this](const ArquivoRelease& a) {
                                                        if (a.EsperaAntes)
                                                            QThread::sleep(10);
                                                        if (m_principal)
                                                            m_principal->pMostraStatus(fTextoAtualizando(
                                                                QFileInfo(a.CaminhoLocal).fileName()));
                                                    });
                completa = resultado.Completa;
            }
            if (completa) {
                programa = decisao.ProgramaIniciar;
                // The release's number, recorded so that no older one is
                // installed over it.
                if (conferida.Numero > fNumeroRelease(conexao.NroReleaseQ5))
                    numero = QString::number(conferida.Numero);
            }
        }
        SQLConnQRTN->Close();

        // The release counts as installed with every program and library;
        // the packages that failed stay pending.
        if (completa) {
            QList<QPair<QString, QString>> valores{{QStringLiteral("ReleaseQ5"), decisao.NomeRelease}};
            if (!numero.isEmpty())
                valores << qMakePair(QStringLiteral("NroReleaseQ5"), numero);
            if (fTextoPendentes(resultado.Falhas) != conexao.Pendentes)
                valores << qMakePair(QStringLiteral("Pendentes"), fTextoPendentes(resultado.Falhas));
            try {
                pGravaArquivoConexao(arquivo, valores);
            } catch (const std::exception&) {
                mensagem(QStringLiteral("Erro ao salvar o arquivo Client.Connection."));
            }
        }
        if (!resultado.Falhas.isEmpty())
            mensagem(fResumoFalhas(completa, resultado.Falhas));
    } catch (const Fim&) {
    } catch (const Exception& e) {
        mensagem(e.message());
    } catch (const std::exception& e) {
        mensagem(QString::fromUtf8(e.what()));
    }

    // Ending, always.
    vemo::pZapFiles(m_pasta, m_pasta + QStringLiteral("*.orvik"));
    vemo::pZapFiles(pacotes, pacotes + QStringLiteral("*.orvik"));
    CloseServer();
    QString iniciado;
    if (!programa.isEmpty()) {
        const QString caminho = QFileInfo(m_pasta + programa).absoluteFilePath();
        if (QFileInfo::exists(caminho) && IniciaPrograma(caminho))
            iniciado = caminho;
    }
    pTerminaAplicacao();
    return iniciado;
}

} // namespace vemo::updater

#include "moc_UDM1.cpp"
