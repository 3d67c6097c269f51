// The partners and the clients' web-service access a provider keeps at the
// release gateway: each call acts for the contract whose key it holds, the
// provider being that contract's own gateway person; a partner is known once
// by its CNPJ, with a link per provider; an empty local value never clears a
// gateway value and a "0" is NULL; the person's flags never go back to 0; the
// web-service password is kept sealed and read back by its contract only.

#include "StartupTestSupport.h"

#include "core/UServerClassesQRTN.h"
#include "platform/remote/RemoteConnection.h"

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Exercises the gateway's partner and web-service methods through a real remote connection and
// checks the outcome with SQL run straight on the gateway's database. Two provider contracts are
// registered once for the suite; each test then starts from tables cleared of the partner rows and
// opens its own connection. Publications go through publica, and estado reads back the person and
// the links they left. The stored link flags run opposite to the published ticks, which the
// expected values depend on throughout.
const QString kPrestadorA = QStringLiteral("61222333000150");
const QString kPrestadorB = QStringLiteral("61444555000117");
// The partner most tests publish. limpa deletes it before and after each test, so no other fixture
// data may use this document.
const QString kCNPJParceiro = QStringLiteral("61777888000168");
// Two lettered CNPJs whose digits coincide: they differ in one letter only.
const QString kCNPJLetrasA = QStringLiteral("61QK7788PA0190");
// Stripped to digits both become 6177880190, so code that dropped the letters would merge the two
// partners into one. That bare number is also what limpa removes and what the last test counts.
const QString kCNPJLetrasL = QStringLiteral("61QK7788PL0190");

class ParceirosGateway : public ::testing::Test {
protected:
    // Runs once for the suite. Both providers must outlive limpa, which therefore removes links
    // that name them as partners but never their person rows; prestador depends on those rows.
    static void SetUpTestSuite()
    {
        GatewayServer::shared().cliente(kPrestadorA, QStringLiteral("Provedor A"), {QStringLiteral("127.0.0.1:1")});
        GatewayServer::shared().cliente(kPrestadorB, QStringLiteral("Provedor B"), {QStringLiteral("127.0.0.1:1")});
    }

    remote::RemoteConnection gateway;

    void SetUp() override
    {
        // Cleaning here as well as in TearDown covers rows left by a run that was cut short.
        limpa();
        GatewayServer::shared().conectaGateway(gateway);
    }
    void TearDown() override { limpa(); }

    // Static and free of test state, so that a test looping over cases can call it between them.
    static void limpa()
    {
        // The links go before the person, because they are found through the person's document. In
        // the opposite order the subselect would come back empty and the links would stay behind.
        executa(QStringLiteral("DELETE FROM gateway.Parc_Contratos WHERE ID_Parceiro IN"
                               " (SELECT ID_Pessoa FROM gateway.PESSOAS WHERE Nro_Docto = '%1')").arg(kCNPJParceiro));
        executa(QStringLiteral("DELETE FROM gateway.PESSOAS WHERE Nro_Docto = '%1'").arg(kCNPJParceiro));
        // The bare digits are cleared along with the lettered documents, so a row once stored
        // without its letters cannot spoil the count in a later run.
        executa(QStringLiteral("DELETE FROM gateway.Parc_Contratos WHERE ID_Parceiro IN (SELECT ID_Pessoa FROM"
                               " gateway.PESSOAS WHERE Nro_Docto IN ('%1', '%2', '6177880190'))")
                    .arg(kCNPJLetrasA, kCNPJLetrasL));
        executa(QStringLiteral("DELETE FROM gateway.PESSOAS WHERE Nro_Docto IN ('%1', '%2', '6177880190')")
                    .arg(kCNPJLetrasA, kCNPJLetrasL));
        // Only links in which a provider itself stands as the partner are removed. The provider's
        // own row has to stay, since it is registered just once.
        executa(QStringLiteral("DELETE FROM gateway.Parc_Contratos WHERE ID_Parceiro IN"
                               " (SELECT ID_Pessoa FROM gateway.PESSOAS WHERE Cliente = 1 AND Nro_Docto IN ('%1', '%2'))")
                    .arg(kPrestadorA, kPrestadorB));
        // 71 and 72 are the final-client ids the web-service tests use; a new test that takes
        // another id must add it here.
        executa(QStringLiteral("DELETE FROM gateway.Cli_WebService WHERE ID_ClienteFinal IN (71, 72)"));
    }

    // Works on the gateway's database directly, past the remote methods, so a check does not rest
    // on the method it is checking. A failed statement throws with its SQL as the text, which ends
    // the test instead of passing for an empty result.
    static QSqlQuery executa(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q(GatewayServer::shared().server.database());
        q.prepare(sql);
        // The values fill the question marks by position, so their order in the list must be that
        // of the SQL. Statements built with arg pass no values.
        for (const QVariant& v : valores)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(sql.toStdString());
        return q;
    }
    // Reads the first column of the first row as a number. A count(*) always yields a row, so -1
    // arises only in lookups such as prestador, when nothing matches.
    static int conta(const QString& sql)
    {
        QSqlQuery q = executa(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    // The partner's data in the method's order (Fone1 and Fone2 last but two).
    static QStringList dados(const QString& nome = QStringLiteral("Clínica Parceira Ltda"))
    {
        // Tests overwrite entries by index, so the order must not shift: 3 is the document, 5
        // CCM_NIT, 9 Complemento, 14 the first phone and 16 the e-mail. Complemento is "0" here,
        // which the gateway is expected to store as NULL.
        return {nome,
                QStringLiteral("Clínica Parceira"),
                QStringLiteral("1"),
                kCNPJParceiro,
                QStringLiteral("110042490114"),
                QString(),
                QStringLiteral("R"),
                QStringLiteral("das Clínicas"),
                QStringLiteral("61"),
                QStringLiteral("0"),
                QStringLiteral("Centro"),
                QStringLiteral("3550308"),
                QStringLiteral("01001000"),
                QStringLiteral("SP"),
                QStringLiteral("1133334444"),
                QString(),
                QStringLiteral("contato@parceira.com.br"),
                QString()};
    }

    // Publishes over the test's connection and returns the method's answer, 1 when something was
    // written and 0 when nothing was. The check on chave is isNull and not isEmpty: a null key is
    // replaced by the contract's own, while an empty but non-null one is sent as it stands.
    int publica(bool credenciado, bool contabilidade, const QStringList& d = dados(), const QString& contrato = kPrestadorA,
                const QString& chave = QString())
    {
        TServerMethodsClientQRTN proxy(&gateway);
        return proxy.fPublicaParceiro(contrato, chave.isNull() ? GatewayServer::chave(contrato) : chave,
                                      credenciado ? 1 : 0, contabilidade ? 1 : 0, d);
    }

    // Finds the provider's own person id by its document. Cliente = 1 is what marks a contract's
    // record, and -1 comes back when there is none.
    static int prestador(const QString& contrato)
    {
        return conta(QStringLiteral("SELECT ID_Pessoa FROM gateway.PESSOAS WHERE Cliente = 1 AND Nro_Docto = '%1'")
                         .arg(contrato));
    }

    // A snapshot of what the gateway holds for kCNPJParceiro. The -1 defaults survive when no row
    // is found, so "no person" or "no link" can be told from a flag stored as 0.
    struct Estado {
        int pessoas = 0;
        int credenciado = -1, contabilidade = -1, usuCad = -1; // the person's
        int links = 0;
        int linkCred = -1, linkCont = -1;                      // the link of contract A
        QString nome, complemento, fone, ccm;
    };
    // Reads everything afresh from the database. Only the first person row is taken apart, so
    // pessoas has to be checked too for a duplicate to show.
    static Estado estado()
    {
        Estado e;
        e.pessoas = conta(QStringLiteral("SELECT count(*) FROM gateway.PESSOAS WHERE Nro_Docto = '%1'").arg(kCNPJParceiro));
        QSqlQuery p = executa(QStringLiteral("SELECT Credenciado, Contabilidade, ID_Usu_Cad, Nome, Complemento, Fone1,"
                                             " CCM_NIT FROM gateway.PESSOAS WHERE Nro_Docto = ?"),
                              {kCNPJParceiro});
        if (p.next()) {
            e.credenciado = p.value(0).toInt();
            e.contabilidade = p.value(1).toInt();
            e.usuCad = p.value(2).toInt();
            e.nome = p.value(3).toString();
            // toString gives an empty string for both NULL and empty text; the marker keeps them
            // apart, as the test of the "0" value needs.
            e.complemento = p.value(4).isNull() ? QStringLiteral("<null>") : p.value(4).toString();
            e.fone = p.value(5).toString();
            e.ccm = p.value(6).isNull() ? QStringLiteral("<null>") : p.value(6).toString();
        }
        // Counts the links of all providers, so a partner published by both A and B gives 2,
        // whereas linkCred and linkCont come from contract A's link alone.
        e.links = conta(QStringLiteral("SELECT count(*) FROM gateway.Parc_Contratos PC JOIN gateway.PESSOAS P"
                                       " ON P.ID_Pessoa = PC.ID_Parceiro WHERE P.Nro_Docto = '%1'").arg(kCNPJParceiro));
        QSqlQuery l = executa(QStringLiteral("SELECT PC.Credenciado, PC.Contabilidade FROM gateway.Parc_Contratos PC"
                                             " JOIN gateway.PESSOAS P ON P.ID_Pessoa = PC.ID_Parceiro"
                                             " WHERE P.Nro_Docto = ? AND PC.ID_Prestador = ?"),
                              {kCNPJParceiro, prestador(kPrestadorA)});
        if (l.next()) {
            e.linkCred = l.value(0).toInt();
            e.linkCont = l.value(1).toInt();
        }
        return e;
    }
};

TEST_F(ParceirosGateway, PublicationWritesThePersonAndTheContractsLinkByWhatIsAtTheGatewayAndTheTicks)
{
    // One row of the truth table: what is at the gateway beforehand, the ticks sent, and the
    // answer and rows expected afterwards.
    struct Caso {
        const char* nome;
        bool pessoa;         // the person is at the gateway before (through contract B)
        bool vinculo;        // contract A's link exists before
        bool cred, cont;     // the ticks published
        int escrito;         // the method's answer
        int pessoas, links;  // after
        int credP, contP;    // the person's flags after (-1 none)
        int linkCred, linkCont;
    };
    // In the link a tick is stored as 0 and its absence as 1: accounting alone gives Credenciado 1
    // and Contabilidade 0, and no ticks give 1 and 1. The person's flags follow the ticks
    // directly, 0 and 1 for the same accounting case. Where B published first, the person keeps
    // the 1 and 0 it got from B whatever A sends.
    const Caso casos[] = {
        {"neither ticked, never linked: nothing is sent", false, false, false, false, 0, 0, 0, -1, -1, -1, -1},
        {"neither ticked, linked: both link flags 1, the person untouched", true, true, false, false, 1, 1, 2, 1, 0, 1, 1},
        {"accounting only on a new company", false, false, false, true, 1, 1, 1, 0, 1, 1, 0},
        {"accredited on a new company", false, false, true, false, 1, 1, 1, 1, 0, 0, 1},
        {"known through another provider: a new link only", true, false, true, false, 1, 1, 2, 1, 0, 0, 1},
        {"linked, accounting now: only the link changes", true, true, false, true, 1, 1, 2, 1, 0, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // SetUp runs once for the whole loop, so each case has to clear what the one before it
        // left.
        limpa();
        if (c.pessoa) {
            // Another provider published it first, accredited.
            ASSERT_EQ(publica(true, false, dados(QStringLiteral("Nome Antigo")), kPrestadorB), 1);
            if (c.vinculo) {
                // The link is put in by SQL with flags 0 and 1, the state of an accredited
                // partner. Both cases that use it expect other flags, so a publication that left
                // the link alone would be noticed.
                executa(QStringLiteral("INSERT INTO gateway.Parc_Contratos (ID_Parceiro, ID_Prestador, Credenciado,"
                                       " Contabilidade, Status) SELECT ID_Pessoa, ?, 0, 1, 0 FROM gateway.PESSOAS"
                                       " WHERE Nro_Docto = ?"),
                        {prestador(kPrestadorA), kCNPJParceiro});
            }
        }
        EXPECT_EQ(publica(c.cred, c.cont), c.escrito);
        const Estado e = estado();
        EXPECT_EQ(e.pessoas, c.pessoas);
        EXPECT_EQ(e.links, c.links);
        EXPECT_EQ(e.credenciado, c.credP);
        EXPECT_EQ(e.contabilidade, c.contP);
        EXPECT_EQ(e.linkCred, c.linkCred);
        EXPECT_EQ(e.linkCont, c.linkCont);
        // ID_Usu_Cad is compared only where A created the person; in the other cases it was B that
        // did.
        if (c.pessoas > 0 && !c.pessoa)
            EXPECT_EQ(e.usuCad, prestador(kPrestadorA)) << "a new person records the provider that made it";
        // A sends the default name in these cases too, so finding "Nome Antigo" shows that A's
        // data was not written over B's.
        if (c.pessoa)
            EXPECT_EQ(e.nome, QStringLiteral("Nome Antigo")) << "the person another provider published keeps its data";
        else if (c.pessoas > 0)
            EXPECT_EQ(e.nome, QStringLiteral("Clínica Parceira Ltda"));
    }
}

TEST_F(ParceirosGateway, AnEmptyLocalValueNeverClearsTheGatewaysAndAZeroIsNull)
{
    QStringList d = dados();
    d[5] = QStringLiteral("CCM-1");        // CCM_NIT
    d[9] = QStringLiteral("Sala 2");       // Complemento
    ASSERT_EQ(publica(true, false, d), 1);
    // The second publication sends two kinds of nothing: an empty CCM_NIT, which must leave CCM-1
    // in place, and a "0" for Complemento, which must turn "Sala 2" into NULL.
    d[5] = QString();                      // emptied locally
    d[9] = QStringLiteral("0");            // "0"
    d[14] = QStringLiteral("1155556666");  // a new phone
    ASSERT_EQ(publica(false, true, d), 1);
    const Estado e = estado();
    EXPECT_EQ(e.ccm, QStringLiteral("CCM-1"));
    EXPECT_EQ(e.complemento, QStringLiteral("<null>"));
    EXPECT_EQ(e.fone, QStringLiteral("1155556666"));
    // The person's flags add up over the publications: 1 and 0, then 0 and 1 sent, ends as 1 and
    // 1. The link's are replaced each time, so only the second publication's ticks show: 1 and 0.
    EXPECT_EQ(e.credenciado, 1);
    EXPECT_EQ(e.contabilidade, 1);
    EXPECT_EQ(e.linkCred, 1);
    EXPECT_EQ(e.linkCont, 0);

    // The pre-fill reads it back by its CNPJ.
    TServerMethodsClientQRTN proxy(&gateway);
    const DataPacket lido = proxy.fParceiroGateway(kPrestadorA, GatewayServer::chave(kPrestadorA), kCNPJParceiro).decode();
    ASSERT_EQ(lido.rows.size(), 1u);
    EXPECT_EQ(lido.rows[0][lido.fieldIndex(QStringLiteral("Fone"))].toString(), QStringLiteral("1155556666"));
    EXPECT_EQ(lido.rows[0][lido.fieldIndex(QStringLiteral("CCM_NIT"))].toString(), QStringLiteral("CCM-1"));
    // An unknown document is answered with an empty packet and not with an exception, so callers
    // have to look at the row count before reading a row.
    EXPECT_EQ(proxy.fParceiroGateway(kPrestadorA, GatewayServer::chave(kPrestadorA), QStringLiteral("00000000000000"))
                  .decode()
                  .rows.size(),
              0u);
}

TEST_F(ParceirosGateway, AnotherContractsKeyOrNoneIsRefusedWithNothingWritten)
{
    // The first key is a valid one, only for the wrong contract, so the refusal must come from
    // matching key and contract and not just from looking the key up.
    for (const QString& chave : {GatewayServer::chave(kPrestadorB), QStringLiteral("")}) {
        SCOPED_TRACE(chave.toStdString());
        try {
            // Reaching the next line means that no exception came, which is the failure here; a
            // refusal jumps straight to the catch.
            publica(true, false, dados(), kPrestadorA, chave);
            ADD_FAILURE() << "published without the contract's key";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("não confere"))) << e.message().toStdString();
        }
        TServerMethodsClientQRTN proxy(&gateway);
        // Writing and reading the access go through separate methods, so each must refuse the key
        // by itself.
        for (const auto& grava : {true, false}) {
            try {
                if (grava)
                    proxy.fGravaAcessoWebService(kPrestadorA, chave, kPrestadorA, 71, QStringLiteral("61777888000168"),
                                                 QStringLiteral("abcdefghij12345"), 0);
                else {
                    QString u, s;
                    qint32 st = 0;
                    proxy.fAcessoWebService(kPrestadorA, chave, kPrestadorA, 71, u, s, st);
                }
                ADD_FAILURE() << "the web-service access answered without the contract's key";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("não confere"))) << e.message().toStdString();
            }
        }
        // Opens the connection anew, so that the next key is not tried on one that has already had
        // calls refused.
        gateway.Close();
        GatewayServer::shared().conectaGateway(gateway);
    }
    // Checked after both keys: a refused call must leave no row behind, neither a person nor an
    // access.
    EXPECT_EQ(estado().pessoas, 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM gateway.Cli_WebService WHERE ID_ClienteFinal = 71")), 0);
}

TEST_F(ParceirosGateway, AClientsWebServiceAccessIsTheContractsOwnWithItsPasswordSealed)
{
    TServerMethodsClientQRTN proxy(&gateway);
    const QString chaveA = GatewayServer::chave(kPrestadorA);
    const QString senha = QStringLiteral("Ab3?x.&Z9qW2e7R");
    QString usuario, lida;
    qint32 status = -1;
    // No access: "Não" writes nothing.
    EXPECT_EQ(proxy.fAcessoWebService(kPrestadorA, chaveA, kPrestadorA, 71, usuario, lida, status), 0);
    // The last argument is the status, 0 for enabled and 1 for disabled. Disabling an access that
    // does not exist creates no row and answers 0.
    EXPECT_EQ(proxy.fGravaAcessoWebService(kPrestadorA, chaveA, kPrestadorA, 71, QStringLiteral("11222333000181"), senha, 1), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM gateway.Cli_WebService WHERE ID_ClienteFinal = 71")), 0);
    // "Sim" writes one row with status 0, its password sealed.
    EXPECT_EQ(proxy.fGravaAcessoWebService(kPrestadorA, chaveA, kPrestadorA, 71, QStringLiteral("11222333000181"), senha, 0), 1);
    QSqlQuery q = executa(QStringLiteral("SELECT Senha, Status, ID_ClienteWS FROM gateway.Cli_WebService"
                                         " WHERE ID_ClienteFinal = 71"));
    ASSERT_TRUE(q.next());
    // Looks for the password anywhere in the stored text, so a clear password with something
    // wrapped around it would fail as well.
    EXPECT_FALSE(q.value(0).toString().contains(senha)) << "the password is kept sealed";
    EXPECT_EQ(q.value(1).toInt(), 0);
    // The row belongs to the provider's person id. The same id is what reading the access returns,
    // while 0 means there is no access.
    EXPECT_EQ(q.value(2).toInt(), prestador(kPrestadorA));
    EXPECT_FALSE(q.next());
    // Its contract reads it back in clear.
    EXPECT_EQ(proxy.fAcessoWebService(kPrestadorA, chaveA, kPrestadorA, 71, usuario, lida, status), prestador(kPrestadorA));
    EXPECT_EQ(usuario, QStringLiteral("11222333000181"));
    EXPECT_EQ(lida, senha);
    EXPECT_EQ(status, 0);
    // Another contract does not see it.
    EXPECT_EQ(proxy.fAcessoWebService(kPrestadorB, GatewayServer::chave(kPrestadorB), kPrestadorB, 71, usuario, lida, status),
              0);
    // Disabling writes the status only; the same status again writes nothing.
    EXPECT_EQ(proxy.fGravaAcessoWebService(kPrestadorA, chaveA, kPrestadorA, 71, QString(), QString(), 1), 1);
    // User and password are empty in both calls; the check on lida below shows that empty values
    // do not overwrite the stored ones.
    EXPECT_EQ(proxy.fGravaAcessoWebService(kPrestadorA, chaveA, kPrestadorA, 71, QString(), QString(), 1), 0);
    EXPECT_EQ(proxy.fAcessoWebService(kPrestadorA, chaveA, kPrestadorA, 71, usuario, lida, status), prestador(kPrestadorA));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lida, senha) << "an existing access keeps its password";
    // A provider document other than the contract's is refused.
    try {
        // The key matches contract A, but the provider document is B's. Client 72 is used so that
        // the count afterwards cannot be confused with client 71's row.
        proxy.fGravaAcessoWebService(kPrestadorA, chaveA, kPrestadorB, 72, QStringLiteral("11222333000181"), senha, 0);
        ADD_FAILURE() << "another provider's document was taken";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não é o do contrato"))) << e.message().toStdString();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM gateway.Cli_WebService WHERE ID_ClienteFinal = 72")), 0);
}

TEST_F(ParceirosGateway, OnlyTheContractThatPublishedAPartnerFirstWritesItsRecord)
{
    ASSERT_EQ(publica(true, false), 1);
    // B publishes the same CNPJ under another name and e-mail, as its
    // accounting office: it is linked, and A's record stays as A wrote it.
    QStringList deB = dados(QStringLiteral("Nome Dado Por B"));
    deB[16] = QStringLiteral("b@outro.com.br");
    // The answer is 1 although the person's record is not touched, because B's link is written.
    EXPECT_EQ(publica(false, true, deB, kPrestadorB), 1);
    // Returns the columns as text in one list, so that name, e-mail and flags are compared in a
    // single step; the list is empty when the person is missing.
    const auto pessoa = [] {
        QSqlQuery q = executa(QStringLiteral("SELECT Nome, Email, Credenciado, Contabilidade FROM gateway.PESSOAS"
                                             " WHERE Nro_Docto = ?"),
                              {kCNPJParceiro});
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toString()}
                        : QStringList{};
    };
    // The flags are still 1 and 0: B's accounting tick reaches only B's link and does not raise
    // the flag on A's record.
    EXPECT_EQ(pessoa(), (QStringList{QStringLiteral("Clínica Parceira Ltda"), QStringLiteral("contato@parceira.com.br"),
                                     QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM gateway.Parc_Contratos PC JOIN gateway.PESSOAS P"
                                   " ON P.ID_Pessoa = PC.ID_Parceiro WHERE P.Nro_Docto = '%1' AND PC.ID_Prestador = %2"
                                   " AND PC.Credenciado = 1 AND PC.Contabilidade = 0")
                        .arg(kCNPJParceiro)
                        .arg(prestador(kPrestadorB))),
              1);
    // A's later publication still writes it.
    QStringList deA = dados(QStringLiteral("Clínica Parceira Renomeada"));
    deA[16] = QStringLiteral("novo@parceira.com.br");
    // With both ticks sent by the contract that owns the record, the person's accounting flag goes
    // up as well, next to the new name and e-mail.
    EXPECT_EQ(publica(true, true, deA), 1);
    EXPECT_EQ(pessoa(), (QStringList{QStringLiteral("Clínica Parceira Renomeada"), QStringLiteral("novo@parceira.com.br"),
                                     QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(estado().pessoas, 1);
}

TEST_F(ParceirosGateway, AProvidersOwnRecordIsNeitherRewrittenNorGivenAsAPartner)
{
    // Takes the whole row as JSON text, so a change in any column shows, including those the test
    // does not name.
    const auto registro = [](const QString& contrato) {
        QSqlQuery q = executa(QStringLiteral("SELECT row_to_json(P)::text FROM gateway.PESSOAS P WHERE ID_Pessoa = ?"),
                              {prestador(contrato)});
        return q.next() ? q.value(0).toString() : QString();
    };
    const QString antes = registro(kPrestadorB);
    // Without this check, two failed lookups would both give an empty string and count as an
    // unchanged record.
    ASSERT_FALSE(antes.isEmpty());
    QStringList comoParceiro = dados(QStringLiteral("Nome Dado Por A"));
    comoParceiro[3] = kPrestadorB;
    comoParceiro[16] = QStringLiteral("a@outro.com.br");
    // A link is still made. Both ticks were sent, so its two flags are expected as 0 in the count
    // below.
    EXPECT_EQ(publica(true, true, comoParceiro), 1);
    EXPECT_EQ(registro(kPrestadorB), antes) << "B's record: its fields and its flags as they were";
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM gateway.Parc_Contratos WHERE ID_Parceiro = %1"
                                   " AND ID_Prestador = %2 AND Credenciado = 0 AND Contabilidade = 0")
                        .arg(prestador(kPrestadorB))
                        .arg(prestador(kPrestadorA))),
              1);
    // The document must not gain a second person row either, which would separate the partner from
    // the provider's own record.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM gateway.PESSOAS WHERE Nro_Docto = '%1'").arg(kPrestadorB)), 1);

    // The pre-fill gives no contract's record, another's or its own.
    TServerMethodsClientQRTN proxy(&gateway);
    for (const QString& cnpj : {kPrestadorB, kPrestadorA}) {
        SCOPED_TRACE(cnpj.toStdString());
        EXPECT_EQ(proxy.fParceiroGateway(kPrestadorA, GatewayServer::chave(kPrestadorA), cnpj).decode().rows.size(), 0u);
    }
}

TEST_F(ParceirosGateway, ALetteredCNPJIsKeptWholeSoTwoThatDifferInTheirLettersStayTwoPartners)
{
    struct Caso {
        const char* digitado;  // the document as the record holds it
        const char* nome;
        const char* email;
        const char* guardado;  // the gateway's Nro_Docto
    };
    // The first document is typed with its mask and in lower case: without the dots, slash and
    // hyphen, and in upper case, 61.qk7.788/pa01-90 becomes 61QK7788PA0190. The second is already
    // in the stored form.
    const Caso casos[] = {
        {"61.qk7.788/pa01-90", "Clínica Letras A", "a@letras.com.br", "61QK7788PA0190"},
        {"61QK7788PL0190", "Clínica Letras L", "l@letras.com.br", "61QK7788PL0190"},
    };
    // Both are published before anything is read back, so a second publication that landed on the
    // first partner's row would show in the checks.
    for (const Caso& c : casos) {
        QStringList d = dados(QString::fromUtf8(c.nome));
        d[3] = QString::fromLatin1(c.digitado);
        d[16] = QString::fromLatin1(c.email);
        ASSERT_EQ(publica(true, false, d), 1) << c.digitado;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM gateway.PESSOAS WHERE Nro_Docto IN ('6177880190')")),
              0)
        << "no document is stored without its letters";
    TServerMethodsClientQRTN proxy(&gateway);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        QSqlQuery q = executa(QStringLiteral("SELECT Nome, Email FROM gateway.PESSOAS WHERE Nro_Docto = ?"),
                              {QString::fromLatin1(c.guardado)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(c.nome));
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(c.email));
        EXPECT_FALSE(q.next()) << "one person per document";
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM gateway.Parc_Contratos PC JOIN gateway.PESSOAS P"
                                       " ON P.ID_Pessoa = PC.ID_Parceiro WHERE P.Nro_Docto = '%1'")
                            .arg(QLatin1String(c.guardado))),
                  1);
        // The pre-fill gives this partner back, typed with its mask and in
        // lower case or as it is stored.
        for (const QString& pedido : {QString::fromLatin1(c.digitado).toLower(), QString::fromLatin1(c.guardado)}) {
            // The pre-fill has to normalise the request as the publication did, or the masked
            // lower-case form would find no row. The row count is asserted first because rows[0]
            // is read next.
            const DataPacket lido = proxy.fParceiroGateway(kPrestadorA, GatewayServer::chave(kPrestadorA), pedido).decode();
            ASSERT_EQ(lido.rows.size(), 1u) << pedido.toStdString();
            EXPECT_EQ(lido.rows[0][lido.fieldIndex(QStringLiteral("Nome"))].toString(), QString::fromUtf8(c.nome));
            EXPECT_EQ(lido.rows[0][lido.fieldIndex(QStringLiteral("Email"))].toString(), QString::fromLatin1(c.email));
        }
    }
    // The digits alone are another document.
    EXPECT_EQ(proxy.fParceiroGateway(kPrestadorA, GatewayServer::chave(kPrestadorA), QStringLiteral("6177880190"))
                  .decode()
                  .rows.size(),
              0u);
}

} // namespace
