// The release gateway of VemoServer: the feed of a contract after the
// provider was recorded and a release published, the release files and their
// digests, and the gateway's own tables.

#include "StartupTestSupport.h"

#include "core/UArquivoRelease.h"
#include "core/UReleaseCheck.h"
#include "core/UServerClassesQRTN.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/ui/testing/MessageLog.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kContrato = QStringLiteral("11222333000181");

class Gateway : public ::testing::Test {
protected:
    static inline QTemporaryDir* fonte = nullptr;
    static inline QDateTime quando;

    // One provider with two application servers, and a release of an
    // updater, a program and a package.
    static void SetUpTestSuite()
    {
        GatewayServer& g = GatewayServer::shared();
        g.cliente(kContrato, QStringLiteral("Clínica do Gateway"),
                  {QStringLiteral("10.9.9.9:2113"), QStringLiteral("127.0.0.1:%1").arg(g.port())});
        fonte = new QTemporaryDir;
        quando = QDateTime(QDate(2026, 2, 1), QTime(9, 15, 42));
        const QString pasta = fonte->path() + u'/';
        gravaArquivo(pasta + QStringLiteral("UpdateQ5"), "atualizador", quando);
        gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa", quando);
        gravaArquivo(pasta + QStringLiteral("Packages/rpt_teste.so"), QByteArray(100000, 'p'), quando);
        g.publica(fonte->path(), QStringLiteral("RG1"));
    }
    static void TearDownTestSuite()
    {
        delete fonte;
        fonte = nullptr;
    }

    remote::RemoteConnection gateway;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        gateway.SetHostName(QStringLiteral("127.0.0.1"));
        gateway.SetPort(GatewayServer::shared().gatewayPort());
        gateway.SetDSAuthenticationUser(QStringLiteral("vemoq5"));
        gateway.SetDSAuthenticationPassword(QStringLiteral("k8lanterns+5."));
        gateway.Open();
    }

    QList<LinhaRelease> feed(qint16 tipo, const QString& contrato)
    {
        TServerMethodsClientQRTN proxy(&gateway);
        ClientDataSet cds;
        cds.SetData(proxy.fConexaoApp(tipo, contrato).decode());
        return fLinhasRelease(&cds);
    }
};

TEST_F(Gateway, TheFeedOfAContractListsServersAndTheLatestRelease)
{
    const QList<LinhaRelease> linhas = feed(1, kContrato);
    ASSERT_EQ(linhas.size(), 5);
    for (const LinhaRelease& r : linhas)
        EXPECT_EQ(r.Dsc_Release, QStringLiteral("RG1"));
    EXPECT_EQ(linhas[0].Tipo_Registro, 1);
    EXPECT_EQ(linhas[0].Campo1, QStringLiteral("10.9.9.9"));
    EXPECT_EQ(linhas[0].Campo2, QStringLiteral("2113"));
    EXPECT_EQ(linhas[1].Campo1, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(linhas[1].Campo2, QString::number(GatewayServer::shared().port()));
    EXPECT_FALSE(linhas[0].ID_Cliente.isEmpty());

    const QString data = QStringLiteral("01/02/2026 09:15:42");
    EXPECT_EQ(linhas[2].Tipo_Registro, 2);
    EXPECT_EQ(linhas[2].Campo1, QStringLiteral("UpdateQ5.orvik"));
    EXPECT_EQ(linhas[2].Campo2, data);
    EXPECT_EQ(linhas[2].Hash_SHA256, sha256("atualizador"));
    EXPECT_EQ(linhas[3].Tipo_Registro, 3);
    EXPECT_EQ(linhas[3].Campo1, QStringLiteral("VemoQ5.orvik"));
    EXPECT_EQ(linhas[3].Hash_SHA256, sha256("programa"));
    EXPECT_EQ(linhas[4].Tipo_Registro, 5);
    EXPECT_EQ(linhas[4].Campo1, QStringLiteral("rpt_teste.orvik"));
    EXPECT_EQ(linhas[4].Update, 0);
    EXPECT_EQ(linhas[4].Hash_SHA256, sha256(QByteArray(100000, 'p')));

    // The programs were published for the local installation kind only.
    QList<int> tipos;
    for (const LinhaRelease& r : feed(2, kContrato))
        tipos << r.Tipo_Registro;
    EXPECT_EQ(tipos, (QList<int>{1, 1, 2, 5}));
}

TEST_F(Gateway, AnUnknownContractIsAnError)
{
    TServerMethodsClientQRTN proxy(&gateway);
    try {
        proxy.fConexaoApp(1, QStringLiteral("98765432000198"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Contrato 98765432000198 não cadastrado no servidor de atualizações."));
    }
}

TEST_F(Gateway, PublishingTheSameFilesAgainPublishesNothing)
{
    const QString saida = GatewayServer::shared().publica(fonte->path(), QStringLiteral("RG2"));
    EXPECT_TRUE(saida.contains(QStringLiteral("release RG1 holds these 3 files already"))) << saida.toStdString();
    EXPECT_EQ(feed(1, kContrato).first().Dsc_Release, QStringLiteral("RG1"));
}

TEST_F(Gateway, AReleaseFileArrivesAndInstallsWithItsDigest)
{
    QTemporaryDir instalacao;
    const QString pasta = instalacao.path() + u'/';
    gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa", quando); // current: no hand-over
    const DecisaoInicio d = fDecideInicio(feed(1, kContrato), 1, {}, fDatasNaPasta(pasta));
    EXPECT_FALSE(d.AtualizacaoNecessaria);
    ASSERT_EQ(d.Buscar.size(), 2); // the updater and the package
    TServerMethodsClientQRTN proxy(&gateway);
    for (const ArquivoRelease& a : d.Buscar)
        EXPECT_TRUE(fBaixaArquivoRelease(proxy, a, pasta));
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray(100000, 'p'));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("UpdateQ5")), QByteArray("atualizador"));
    EXPECT_EQ(QFileInfo(pasta + QStringLiteral("Packages/rpt_teste.so")).lastModified(), quando);
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("UpdateQ5")).isExecutable());
}

TEST_F(Gateway, AFileThatDoesNotMatchItsDigestIsRefusedAndTheOldOneKept)
{
    QTemporaryDir instalacao;
    const QString pasta = instalacao.path() + u'/';
    gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa", quando);
    gravaArquivo(pasta + QStringLiteral("Packages/rpt_teste.so"), "anterior", quando.addDays(-1));
    ArquivoRelease pacote;
    for (const ArquivoRelease& a : fDecideInicio(feed(1, kContrato), 1, {}, fDatasNaPasta(pasta)).Buscar) {
        if (a.Tipo == release::tpPacote)
            pacote = a;
    }
    ASSERT_EQ(pacote.Tipo, release::tpPacote);

    // Another file under the package's name in the store.
    const QString armazenado = GatewayServer::shared().loja() + QStringLiteral("/UpdateQ5/Packages/vRG1/rpt_teste.orvik");
    const QByteArray original = lerArquivo(armazenado);
    gravaArquivo(armazenado, qCompress(QByteArray("trocado"), 9).mid(4));
    TServerMethodsClientQRTN proxy(&gateway);
    const bool instalado = fBaixaArquivoRelease(proxy, pacote, pasta);
    gravaArquivo(armazenado, original);

    EXPECT_FALSE(instalado);
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().title, QStringLiteral("Error"));
    EXPECT_EQ(log.last().text, QStringLiteral("Exception: O arquivo rpt_teste.so foi recusado: o seu resumo SHA-256 não "
                                              "confere com o da atualização. O arquivo anterior foi mantido."));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("anterior"));
    EXPECT_EQ(QDir(pasta + QStringLiteral("Packages")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("rpt_teste.so")});
}

TEST_F(Gateway, RunsOnItsOwnTablesApartFromTheApplicationServer)
{
    TServerMethodsClientQRTN proxy(&gateway);
    ClientDataSet cds;
    cds.SetData(proxy.fRetornaDataSet(QStringLiteral(
        "SELECT current_schema() AS Esquema, (SELECT Nome FROM PESSOAS WHERE Nro_Docto = '11222333000181') AS Nome")).decode());
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Esquema"))->AsString(), QStringLiteral("gateway"));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Clínica do Gateway"));
    const int primeiro = proxy.fRetornaID(QStringLiteral("ID_Teste"));
    EXPECT_EQ(proxy.fRetornaID(QStringLiteral("ID_Teste")), primeiro + 1);
    EXPECT_TRUE(proxy.fExecSQL(QStringLiteral("UPDATE PESSOAS SET Site = 'www.exemplo.com.br' WHERE ID_Pessoa = -1")));

    // The application server does not answer for the gateway.
    remote::RemoteConnection aplicacao;
    aplicacao.SetHostName(QStringLiteral("127.0.0.1"));
    aplicacao.SetPort(GatewayServer::shared().port());
    aplicacao.SetDSAuthenticationUser(QStringLiteral("vemoq5"));
    aplicacao.SetDSAuthenticationPassword(QStringLiteral("k8lanterns+5."));
    aplicacao.Open();
    TServerMethodsClientQRTN errado(&aplicacao);
    EXPECT_THROW(errado.fConexaoApp(1, kContrato), DatabaseError);
}

} // namespace
