// Partners against a real server: the partner's rows are saved in one
// transaction (a failing late step leaves nothing); its price lists answer to
// resources 1 and 2 of module 19 on the server; the last charge goes with the
// save; a contract's clinical exam is priced only at an accredited partner;
// and a publication the gateway does not take leaves nothing local and only
// cancelling possible.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadParceiros.h"
#include "core/UCadastro.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBCheckBox.h"

#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// The ids are fixed so that limpa can delete by number; a real row in the test database under one
// of them would be deleted too.
constexpr int kParceiro = 990601;
constexpr int kCredenciada = 990602;
constexpr int kCliente = 990603;
// kContrato belongs to kCliente and serves the clinical exam test; kContratoParceiro is the
// contract saved together with the new partner.
constexpr int kContrato = 990611;
constexpr int kContratoParceiro = 990612;
constexpr int kExame = 990621;
// Two tests register a partner under this number. limpa looks the person up by it, because the
// form does not tell the test which id it gave.
const QString kCNPJNovo = QStringLiteral("60111222000103");

// Fixture that gives each test two partners, one accredited and one not, and a client with a
// contract, all written straight to the tables. Rights rows of the test user belong to its state
// as well and are cleared before and after each test.
class Parceiros : public CadastrosServidor {
protected:
    // This static method hides the base one, so the base must be called explicitly; the forms are
    // registered once for the whole suite.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    // Cleaning comes before inserting, so rows left by an interrupted run do not collide with the
    // fixed ids.
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpaDireitos();
        limpa();
        // limpa does not remove the product, so from the second test on the row is already there
        // and the conflict clause lets the insert pass.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1,"
                           " 'Exame Parceiro Teste', 0, 0) ON CONFLICT DO NOTHING")
                .arg(kExame));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Parceiro, Status) VALUES (%1, 'Parceiro Teste', 1, 0),"
                           " (%2, 'Credenciada Teste', 1, 0), (%3, 'Cliente Teste', 0, 0)")
                .arg(kParceiro)
                .arg(kCredenciada)
                .arg(kCliente));
        sql(QStringLiteral("UPDATE Pessoas SET Cliente = 1 WHERE ID_Pessoa = %1").arg(kCliente));
        // In these flags 0 means yes. kParceiro gets Credenciada 1 and is not accredited;
        // kCredenciada gets 0 and is.
        sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada, Prestadora, Contabilidade) VALUES"
                           " (%1, 1, 0, 1), (%2, 0, 1, 1)")
                .arg(kParceiro)
                .arg(kCredenciada));
        // QString::arg replaces every %1 at once, so 990611 fills both ID_Contrato and
        // ID_ContratoSub and two arguments are enough.
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_ContratoSub, ID_Cliente, ID_Local, ID_Empresa,"
                           " Status) VALUES (%1, %1, %2, 0, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
    }

    // Rights go as well as rows, since the next test logs in as the same user and would inherit
    // them.
    void TearDown() override
    {
        limpa();
        limpaDireitos();
        CadastrosServidor::TearDown();
    }

    // Removes rows from the dependent tables towards Pessoas. Missing rows are no problem, so it
    // serves both before and after a test.
    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM Cli_ExMedFor WHERE ID_Contrato = %1").arg(kContrato));
        // Builds the id list as SQL text: three fixed ids and the person found by kCNPJNovo. When
        // nobody has that number the subselect is NULL; 990601 still matches its own entry, and an
        // id outside the list compares to NULL and is not deleted.
        const QString pessoas = QStringLiteral("(%1, %2, %3, (SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%4'))")
                                    .arg(kParceiro)
                                    .arg(kCredenciada)
                                    .arg(kCliente)
                                    .arg(kCNPJNovo);
        sql(QStringLiteral("DELETE FROM Cli_Controle WHERE ID_Cliente IN ") + pessoas);
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente IN ") + pessoas);
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente IN ") + pessoas);
        sql(QStringLiteral("DELETE FROM For_Produtos WHERE ID_Fornecedor IN ") + pessoas);
        for (const char* t : {"Parc_Produtos", "Parc_Cfg", "Parc_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Parceiro IN ").arg(QString::fromLatin1(t)) + pessoas);
        for (const char* t : {"Pess_Juridica", "Pess_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Pessoa IN ").arg(QString::fromLatin1(t)) + pessoas);
        // Pessoas has to be last: the list finds the new partner through this table, and once the
        // person is gone the other deletes would miss its rows.
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN ") + pessoas);
    }

    // Clears every menu, module and resource right of the test user, not just those of module 19.
    static void limpaDireitos()
    {
        const int u = vemo::testing::TestServer::testUserId();
        for (const char* t : {"Usu_PerfRecursos", "Usu_PerfModulos", "Usu_PerfMenus"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QString::fromLatin1(t)).arg(u));
    }
};

TEST_F(Parceiros, AFailingLateStepLeavesNoHalfSavedPartner)
{
    // The person, its company row, settings, client settings, contract row
    // and a price list row whose product does not exist: the last fails and
    // nothing stays; with a real product everything does, with the last
    // charge the owner data carries.
    constexpr int kNovo = 990631;
    ClientDataSet pessoa, juridica, cfg, cliAd, contratos, exames;
    // Key -1 belongs to no row used here, so the datasets are opened for appending; the price list
    // takes two keys, company and supplier.
    abreProvedor(pessoa, dm.DMParceiros, QStringLiteral("DspParceiros"), {-1});
    abreProvedor(juridica, dm.DMParceiros, QStringLiteral("DspPess_Juridica"), {-1});
    abreProvedor(cfg, dm.DMParceiros, QStringLiteral("DspParc_Cfg"), {-1});
    abreProvedor(cliAd, dm.DMParceiros, QStringLiteral("DspCli_Ad"), {-1});
    abreProvedor(contratos, dm.DMParceiros, QStringLiteral("DsplCli_Contratos"), {-1});
    abreProvedor(exames, dm.DMParceiros, QStringLiteral("DspFor_Produtos"), {1, -1});
    // Despite its name this is one month back, and on a 31st it falls on the last day of a shorter
    // month. It is computed once, so the command and the later query carry the same text.
    const QString ontem = QDate::currentDate().addMonths(-1).toString(Qt::ISODate);
    // The refused pass has to run first: it must leave every count at 0, and the second pass then
    // uses the same ids again. In the other order the rows of the good pass would already be
    // there.
    for (const bool valido : {false, true}) {
        SCOPED_TRACE(valido ? "valid" : "invalid product");
        pessoa.Append();
        pessoa.FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(kNovo);
        pessoa.FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Parceiro Meio Salvo"));
        pessoa.FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(kCNPJNovo);
        pessoa.FieldByName(QStringLiteral("Parceiro"))->SetAsInteger(1);
        pessoa.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        pessoa.Post();
        juridica.Append();
        juridica.FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(kNovo);
        juridica.Post();
        cfg.Append();
        cfg.FieldByName(QStringLiteral("ID_Parceiro"))->SetAsInteger(kNovo);
        cfg.FieldByName(QStringLiteral("Credenciada"))->SetAsInteger(0);
        cfg.Post();
        // The contract is posted, and later listed for saving, ahead of the client settings row
        // that carries its number.
        contratos.Append();
        contratos.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(kContratoParceiro);
        contratos.FieldByName(QStringLiteral("ID_ContratoSub"))->SetAsInteger(kContratoParceiro);
        contratos.FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(kNovo);
        contratos.FieldByName(QStringLiteral("ID_Local"))->SetAsInteger(0);
        contratos.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
        contratos.FieldByName(QStringLiteral("ID_EmpServMed"))->SetAsInteger(1);
        contratos.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        contratos.Post();
        cliAd.Append();
        cliAd.FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(kNovo);
        cliAd.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(kContratoParceiro);
        cliAd.Post();
        exames.Append();
        exames.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
        exames.FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(kNovo);
        // The single difference between the passes. This dataset is last in the list, so the other
        // rows have gone ahead when the product is refused.
        exames.FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(valido ? kExame : 999999999);
        exames.FieldByName(QStringLiteral("Tipo_Produto"))->SetAsInteger(0);
        exames.Post();
        // All six datasets go in one call together with a command text holding the contract, 1 and
        // the date. An empty answer means the save was accepted; otherwise it is the refusal text.
        const QString recusa = aplicaComComando({&pessoa, &juridica, &cfg, &contratos, &cliAd, &exames},
                                                QStringLiteral("U%1;1;%2;").arg(kContratoParceiro).arg(ontem));
        EXPECT_EQ(recusa.isEmpty(), valido) << recusa.toStdString();
        // One number serves all the counts: 0 after the refusal, exactly 1 after the good save.
        const int esperado = valido ? 1 : 0;
        const QString dono = QStringLiteral("= %1").arg(kNovo);
        EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa ") + dono), esperado);
        EXPECT_EQ(linhas(QStringLiteral("Pess_Juridica"), QStringLiteral("ID_Pessoa ") + dono), esperado);
        EXPECT_EQ(linhas(QStringLiteral("Parc_Cfg"), QStringLiteral("ID_Parceiro ") + dono), esperado);
        EXPECT_EQ(linhas(QStringLiteral("Cli_AD"), QStringLiteral("ID_Cliente ") + dono), esperado);
        EXPECT_EQ(linhas(QStringLiteral("Cli_Contratos"), QStringLiteral("ID_Cliente ") + dono), esperado);
        EXPECT_EQ(linhas(QStringLiteral("For_Produtos"), QStringLiteral("ID_Fornecedor ") + dono), esperado);
        // No dataset above writes to Cli_Controle, so this row can come only from the command
        // text. Its count of 0 in the first pass shows that the command is undone with the rows.
        EXPECT_EQ(linhas(QStringLiteral("Cli_Controle"),
                         QStringLiteral("ID_Cliente = %1 AND ID_Empresa = 1 AND Dta_UltCobranca = '%2'").arg(kNovo).arg(ontem)),
                  esperado);
        // After a refusal the datasets still hold their pending rows. Without the cancel, the
        // second pass would send the same keys twice and the missing product again.
        if (!valido) {
            for (ClientDataSet* d : {&pessoa, &juridica, &cfg, &contratos, &cliAd, &exames})
                d->CancelUpdates();
        }
    }
    // kNovo is not among limpa's fixed ids, so its rows are removed here, with the person last. If
    // an exception skips this, limpa still reaches them through kCNPJNovo.
    for (const char* t : {"Cli_Controle", "Cli_AD", "Cli_Contratos"})
        sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente = %2").arg(QString::fromLatin1(t)).arg(kNovo));
    sql(QStringLiteral("DELETE FROM For_Produtos WHERE ID_Fornecedor = %1").arg(kNovo));
    sql(QStringLiteral("DELETE FROM Parc_Cfg WHERE ID_Parceiro = %1").arg(kNovo));
    sql(QStringLiteral("DELETE FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(kNovo));
    sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kNovo));
}

// Runs six combinations of provider, resource and insert flag, each with fresh rights and a new
// connection, and compares what the server allows on opening and on saving.
TEST_F(Parceiros, ThePriceListsAnswerToTheirResourceOnTheServer)
{
    const int u = vemo::testing::TestServer::testUserId();
    struct Caso {
        const char* provedor;
        int recurso; // the resource of module 19 with a row
        int incluir; // its insert flag (0 grants)
        // le is whether the list opens and inclui whether a new row is accepted; when le is false,
        // inclui is not looked at.
        bool le, inclui;
    };
    // Each list is tried with its own resource and insert granted, with its own resource and
    // insert denied, and with the other list's resource. The provider names are passed on letter
    // for letter.
    const Caso casos[] = {
        {"DspFor_Produtos", 1, 0, true, true},   {"DspFor_Produtos", 1, 1, true, false},
        {"DspFor_Produtos", 2, 0, false, false}, {"DpsParc_Produtos", 2, 0, true, true},
        {"DpsParc_Produtos", 2, 1, true, false}, {"DpsParc_Produtos", 1, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.provedor) + " recurso " + std::to_string(c.recurso) + " incluir "
                     + std::to_string(c.incluir));
        // The rows of the case before are removed, so that a refused insert cannot be put down to
        // the same product being there already.
        sql(QStringLiteral("DELETE FROM For_Produtos WHERE ID_Fornecedor = %1").arg(kParceiro));
        sql(QStringLiteral("DELETE FROM Parc_Produtos WHERE ID_Parceiro = %1").arg(kParceiro));
        limpaDireitos();
        // Menu and module grant everything with 0, which leaves the resource row below to decide
        // the outcome.
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(u));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                           " Incluir, Excluir) VALUES (%1, 1, 19, 0, 0, 0, 0, 0)")
                .arg(u));
        // With recurso 1 and incluir 1 the row grants access, reading, changing and deleting on
        // resource 1 and denies inserting: the list opens and the save is refused.
        sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA,"
                           " Consultar, Alterar, Incluir, Excluir) VALUES (%1, 1, 19, %2, 0, 0, 0, %3, 0)")
                .arg(u)
                .arg(c.recurso)
                .arg(c.incluir));
        // Reconnecting comes after the rights are written, so the session under test starts with
        // the rights of this case.
        reconecta();
        // The two lists name their owner column differently, ID_Fornecedor here and ID_Parceiro in
        // the other.
        const bool credenciada = QString::fromLatin1(c.provedor) == QLatin1String("DspFor_Produtos");
        ClientDataSet lista;
        bool leu = true;
        // A denied read shows up as an Exception on opening. A provider that failed for another
        // reason would be caught too, but would then break the cases that expect it to open.
        try {
            abreProvedor(lista, dm.DMParceiros, QString::fromLatin1(c.provedor), {1, kParceiro});
        } catch (const Exception&) {
            leu = false;
        }
        EXPECT_EQ(leu, c.le);
        // A list that did not open cannot take a row, so the case ends here.
        if (!leu)
            continue;
        lista.Append();
        lista.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
        lista.FieldByName(credenciada ? QStringLiteral("ID_Fornecedor") : QStringLiteral("ID_Parceiro"))->SetAsInteger(kParceiro);
        lista.FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(kExame);
        lista.FieldByName(QStringLiteral("Tipo_Produto"))->SetAsInteger(0);
        lista.Post();
        EXPECT_EQ(aplicaComComando({&lista}, QString()).isEmpty(), c.inclui);
    }
}

// Offers the same price on one contract first from the partner that is not accredited, then from
// the accredited one, through a single dataset.
TEST_F(Parceiros, AContractsClinicalExamIsPricedOnlyAtAnAccreditedPartner)
{
    ClientDataSet lista;
    abreProvedor(lista, dm.DMClientes, QStringLiteral("DspCli_ExMedFor"), {kContrato});
    for (const auto& [parceiro, aceito] : {std::pair{kParceiro, false}, std::pair{kCredenciada, true}}) {
        lista.Append();
        lista.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(kContrato);
        lista.FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(parceiro);
        lista.FieldByName(QStringLiteral("Vlr_Venda"))->SetValue(55.0);
        lista.Post();
        const QString recusa = aplicaComComando({&lista}, QString());
        EXPECT_EQ(recusa.isEmpty(), aceito) << recusa.toStdString();
        // The text is checked so that a refusal for another reason does not pass for this one. The
        // pending row is then cancelled, or it would go along with the accredited partner's row
        // and have that refused as well.
        if (!aceito) {
            EXPECT_TRUE(recusa.contains(QStringLiteral("não é uma credenciada"))) << recusa.toStdString();
            lista.CancelUpdates();
        }
    }
    // Exactly one row may remain, which makes the supplier read next unambiguous: 990602.
    EXPECT_EQ(linhas(QStringLiteral("Cli_ExMedFor"), QStringLiteral("ID_Contrato = %1").arg(kContrato)), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Fornecedor FROM Cli_ExMedFor WHERE ID_Contrato = %1").arg(kContrato)).toInt(),
              kCredenciada);
}

TEST_F(Parceiros, APublicationTheGatewayDoesNotTakeLeavesNothingLocalAndOnlyCancelling)
{
    // A brand-new partner with the default settings is published on its
    // first save; this workstation has no contract key, so the gateway is
    // not asked and the save ends there.
    QTemporaryDir pasta;
    // The path lies in a fresh temporary folder where the test creates no file, so the settings of
    // the machine it runs on play no part. It is set before the form is opened.
    qputenv("VEMO_SETTINGS_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("VemoQ5.ini"))));
    // Runs on every way out of the test, and before pasta is destroyed because it is declared
    // after it, so the variable does not outlive the folder.
    const auto restaura = qScopeGuard([] { qunsetenv("VEMO_SETTINGS_FILE"); });
    // Opens the form for module 19 as a new record. The last argument answers the dialog that asks
    // for the CNPJ before the form appears.
    comForm<TFrmCadParceiros>(
        19, 0,
        [&](TFrmCadParceiros& f) {
            EXPECT_EQ(f.Modo(), 0);
            EXPECT_TRUE(f.Marcados().credenciado) << "a new partner starts accredited";
            // credenciada keeps the stored sense, where 1 is no, so the ticked box and this value
            // disagree for a new partner; the test holds both.
            EXPECT_EQ(f.Mostrados().credenciada, 1) << "and counts as not accredited when shown";
            ClientDataSet* p = f.Cadastro();
            // The fields are filled so that the save gets past the form's own checks and stops at
            // the publication, which the message about the contract key confirms.
            for (const auto& [campo, valor] :
                 {std::pair{"Nome", QStringLiteral("Clínica Não Publicada Ltda")}, std::pair{"Fantasia", QStringLiteral("Clínica")},
                  std::pair{"IE_RG", QStringLiteral("110042490114")}, std::pair{"Tipo_End", QStringLiteral("R")},
                  std::pair{"Endereco", QStringLiteral("das Clínicas")}, std::pair{"End_Nro", QStringLiteral("1")},
                  std::pair{"Bairro", QStringLiteral("Centro")}, std::pair{"Cep", QStringLiteral("01001000")},
                  std::pair{"UF", QStringLiteral("SP")}, std::pair{"Fone1", QStringLiteral("1133334444")}})
                p->FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
            p->FieldByName(QStringLiteral("Cod_Municipio"))->SetAsInteger(3550308);
            // Earlier messages are dropped, because the check below looks at the beginning of the
            // joined log.
            log.clear();
            f.BtnOk->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(f.BtnOk->isEnabled()) << "only cancelling is left";
            EXPECT_TRUE(log.texts().join(u'|').startsWith(
                QStringLiteral("Não possível gravar o parceiro na base de dados do VemoNet®.\rA chave do contrato")))
                << log.texts().join(u'|').toStdString();
        },
        log, fPreCadastro(kCNPJNovo, 1));
    // Counted by CNPJ, since a refused save gives the test no id to look for.
    EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1'").arg(kCNPJNovo)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Parc_Cfg"),
                     QStringLiteral("ID_Parceiro IN (SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')").arg(kCNPJNovo)),
              0);
}

} // namespace
