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
    return QStringLiteral("A atualização não foi concluída: os arquivos abaixo não puderam ser atualizados. "
                          "O sistema tentará de novo quando for aberto.")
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

bool TDM1::fDownLoadDescompacta(const ArquivoRelease& arquivo, TServerMethodsClientQRTN& proxy,
                                const QString& sContrato)
{
    if (m_principal)
        m_principal->pMostraStatus(fTextoAtualizando(QFileInfo(arquivo.CaminhoLocal).fileName()));
    return fBaixaArquivoRelease(proxy, arquivo, m_pasta, sContrato);
}

QString TDM1::pAtualizaSistema()
{
    const QString pacotes = m_pasta + QStringLiteral("Packages/");
    QString programa;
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
        // Programs and libraries hold the release back when one fails; a
        // package that fails stays pending and is fetched again at the next
        // start, so that the installation reaches the login meanwhile.
        QStringList falhas;
        bool programasCompletos = true;
        QStringList pendentes;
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
            decisao = fDecideAtualizacao(fLinhasRelease(&feed), tipo, conexao.Contract, conexao.ReleaseQ5,
                                         fDatasNaPasta(m_pasta), fListaPendentes(conexao.Pendentes));
            programa = decisao.ProgramaIniciar;
            for (const LinhaRecusada& recusa : decisao.Recusados) {
                pMostraErroRelease(Exception(recusa.Mensagem));
                if (!fTipoPacote(recusa.Tipo))
                    programasCompletos = false;
            }
            for (const ArquivoRelease& a : decisao.Instalar) {
                if (a.EsperaAntes)
                    QThread::sleep(10);
                if (fDownLoadDescompacta(a, proxy, conexao.Contract))
                    continue;
                falhas << a.CaminhoLocal;
                if (fTipoPacote(a.Tipo))
                    pendentes << a.CaminhoLocal;
                else
                    programasCompletos = false;
            }
        }
        SQLConnQRTN->Close();

        // The release counts as installed with every program and library.
        QList<QPair<QString, QString>> valores;
        if (programasCompletos)
            valores << qMakePair(QStringLiteral("ReleaseQ5"), decisao.NomeRelease);
        if (fTextoPendentes(pendentes) != conexao.Pendentes)
            valores << qMakePair(QStringLiteral("Pendentes"), fTextoPendentes(pendentes));
        if (!valores.isEmpty()) {
            try {
                pGravaArquivoConexao(arquivo, valores);
            } catch (const std::exception&) {
                mensagem(QStringLiteral("Erro ao salvar o arquivo Client.Connection."));
            }
        }
        if (!falhas.isEmpty())
            mensagem(fResumoFalhas(programasCompletos, falhas));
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
