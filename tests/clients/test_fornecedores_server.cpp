// Suppliers and a contract's complementary exams against a real server: the
// supplier's save is one transaction; its price lists and professionals
// answer to resources 1 and 2 of module 18 on the server; the professional
// usage check counts each place once; a contract's exam listed by the PCMSO
// of its place is not removed, and one removed takes its laboratories and
// package with it; removing the default laboratory clears it; a package is
// saved with its total or not at all; the contacts' and professionals' lists
// show the person's current name and phones.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadCli_ContrExCompl.h"
#include "clients/UCadCli_ExMedFor.h"
#include "clients/UCadCli_ExMedPrePago.h"
#include "clients/UCadFornecedores.h"
#include "core/UCadastro.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"
#include "core/UServerClasses.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBGrid.h"

#include <QPushButton>
#include <QScopeGuard>

#include <functional>

using namespace vemo;
using namespace vemo::test;

namespace {

// Works the client and supplier providers and forms on a live test server, then reads the tables
// back with SQL, so what is asserted is what was stored. The fixture clears and seeds a fixed
// block of ids around each test, and a test adds the rows of its own case. Datasets are opened
// with abreProvedor, changed locally and sent either through aplicaComComando, which gives the
// refusal back as text, or together through pAplicaJuntos, which throws it. Forms are modal, so
// the code that works them is handed over before they are shown, and the answers to their
// questions are queued in log before the click that asks.
constexpr int kCliente = 990501;
constexpr int kContrato = 990511;
constexpr int kMapa = 990521;
constexpr int kLotacao = 990522;
constexpr int kLaboratorio = 990531;
constexpr int kLaboratorio2 = 990532;
constexpr int kProfissional = 990541;
constexpr int kFornecedor = 990551;
constexpr int kExameA = 990561;
constexpr int kExameB = 990562;
constexpr int kExameC = 990563;
const int kClinicas[] = {990571, 990572, 990573};

// Both SetUp and TearDown clean. The first cleaning covers rows left by a run that stopped
// halfway, the second leaves the shared database as it was for other suites.
class Fornecedores : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        // The base is set up before the first statement is sent and, in TearDown, torn down after
        // the last one.
        CadastrosServidor::SetUp();
        limpaDireitos();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Cliente, Status) VALUES (%1, 'Cliente"
                           " Exames Ltda', '11222333000262', 1, 0)")
                .arg(kCliente));
        // The client already points to the map here, though the map's own row is added only by the
        // tests that need it. This link is how a contract's exam is later traced to a PCMSO.
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_MapRisco) VALUES (%1, %2)").arg(kCliente).arg(kMapa));
        // One arg call fills every place of the same marker, so %1 gives both ID_Contrato and
        // ID_ContratoSub the value 990511.
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_ContratoSub, ID_Cliente, ID_Local, ID_Empresa,"
                           " Status) VALUES (%1, %1, %2, 0, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        // The cleaning leaves the products in place, so from the second test on these rows exist
        // already and the insert has to tolerate that.
        for (const auto& [id, nome] : {std::pair{kExameA, "Hemograma Teste"}, std::pair{kExameB, "Glicemia Teste"},
                                       std::pair{kExameC, "Audiometria Teste"}})
            sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, '%2', 0,"
                               " 0) ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
        for (const auto& [id, nome] : {std::pair{kLaboratorio, "Laboratório Um"}, std::pair{kLaboratorio2, "Laboratório Dois"}}) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (%1, '%2', 1, 0)")
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
            // Laboratorio 0 makes both suppliers laboratories; a test that needs one that is not
            // sets its flag to 1.
            sql(QStringLiteral("INSERT INTO For_Cfg (ID_Fornecedor, Laboratorio) VALUES (%1, 0)").arg(id));
        }
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (%1, 'Eng. Teste', 1, 0)")
                .arg(kProfissional));
    }

    void TearDown() override
    {
        limpa();
        limpaDireitos();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        // What hangs on an exam or a contract goes first, then the contract, the client's row and
        // at last the people, the order foreign keys would ask for. A new table that refers to one
        // of these ids has to be cleared before the row it refers to.
        for (const char* t :
             {"Cli_ExComplFor", "Cli_ExComplPrePago", "Cli_ContrExCompl", "Cli_ExMedPrePago", "Cli_ExMedFor"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Contrato = %2").arg(QString::fromLatin1(t)).arg(kContrato));
        sql(QStringLiteral("DELETE FROM Cli_RespPCMSO WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Lotacao = %1").arg(kLotacao));
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        // kFornecedor is not seeded by SetUp but is created by several tests, so its rows are
        // cleared here too; where there are none the deletes do nothing.
        for (int p : {kLaboratorio, kLaboratorio2, kFornecedor}) {
            for (const char* t : {"For_Produtos", "For_Cfg", "For_Obs", "For_Profissionais"})
                sql(QStringLiteral("DELETE FROM %1 WHERE ID_Fornecedor = %2").arg(QString::fromLatin1(t)).arg(p));
        }
        for (const int c : kClinicas) {
            sql(QStringLiteral("DELETE FROM Parc_Cfg WHERE ID_Parceiro = %1").arg(c));
            sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(c));
        }
        sql(QStringLiteral("DELETE FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(kFornecedor));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3, %4, %5)")
                .arg(kCliente)
                .arg(kLaboratorio)
                .arg(kLaboratorio2)
                .arg(kProfissional)
                .arg(kFornecedor));
    }

    static void limpaDireitos()
    {
        // The rights belong to the user the tests are logged in as, so rows left behind would
        // change what later tests may do. Resources go before modules and modules before menus.
        const int u = vemo::testing::TestServer::testUserId();
        for (const char* t : {"Usu_PerfRecursos", "Usu_PerfModulos", "Usu_PerfMenus"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QString::fromLatin1(t)).arg(u));
    }

    // An exam of the contract, with a laboratory and a package.
    static void exame(int id, bool comLaboratorio)
    {
        // The total of 24 matches the package below, 2 a month for 12 months, so the pair
        // satisfies the quantities rule.
        sql(QStringLiteral("INSERT INTO Cli_ContrExCompl (ID_Contrato, ID_Exame, Vlr_Venda, Qtde_ExComplPrePago)"
                           " VALUES (%1, %2, 10, 24)")
                .arg(kContrato)
                .arg(id));
        // The flag governs both extra rows: without a laboratory the exam has no package either.
        if (!comLaboratorio)
            return;
        sql(QStringLiteral("INSERT INTO Cli_ExComplFor (ID_Contrato, ID_Exame, ID_Fornecedor, Vlr_Venda)"
                           " VALUES (%1, %2, %3, 12)")
                .arg(kContrato)
                .arg(id)
                .arg(kLaboratorio));
        sql(QStringLiteral("INSERT INTO Cli_ExComplPrePago (ID_Contrato, ID_Exame, Qtde_Mes, Vigencia)"
                           " VALUES (%1, %2, 2, 12)")
                .arg(kContrato)
                .arg(id));
    }

    // Shows a form of the contract (its data source fonte) as the contract
    // form does; fn works it while shown and closes it.
    template <class F>
    void mostraNoContrato(DataSource& fonte, const std::function<void(F&)>& fn)
    {
        F form;
        form.DsCli_Contrato = &fonte;
        // The handler is in place before ShowModal, which does not return until the form closes. A
        // dialog other than this form is cancelled, so an unexpected one cannot leave the test
        // waiting for a user.
        ModalScope modal([&](QDialog* d) {
            if (d != &form)
                return int(mrCancel);
            fn(form);
            // The result is the one fn left by pressing a button of the form, so fn has to close
            // it itself.
            return form.result();
        });
        ShowModal(&form);
    }

    // Deletes the exam through the contract's provider; the server's
    // refusal, empty when the delete was kept.
    QString excluiExame(ClientDataSet& exames, int id)
    {
        // Delete acts on the current row, so the exam is located first. The check is an EXPECT
        // because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(exames.Locate(QStringLiteral("ID_Exame"), id));
        exames.Delete();
        const QString recusa = aplicaComComando({&exames}, QString());
        // A refused delete stays pending in the dataset. Cancelling it brings the row back and
        // keeps the next exam's apply from sending this one again.
        if (!recusa.isEmpty())
            exames.CancelUpdates();
        return recusa;
    }
};

// --- A contract's exams -------------------------------------------------------------------------

// A contact linked to a client, a supplier, a partner and a prospect, and a
// supplier's professional, their phones changed after they were linked:
// every list and the commercial desk show the person as the person is now,
// never the copy the list kept when the person was linked.
TEST_F(Fornecedores, AContactsNewNameAndPhonesAreShownByEveryList)
{
    // The same number is the first of kClinicas. The two uses do not meet because each test
    // removes its rows before the next one starts.
    constexpr int kContato = 990571;
    // The fixture's cleaning does not touch Pess_Contatos, so the test clears it itself. The list
    // rows and the client's reference go before the person they name.
    const auto limpaContato = [] {
        sql(QStringLiteral("DELETE FROM Pess_Contatos WHERE ID_Contato = %1").arg(kContato));
        sql(QStringLiteral("UPDATE Cli_AD SET ID_ContatoCml = NULL WHERE ID_ContatoCml = %1").arg(kContato));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kContato));
    };
    limpaContato();
    // The guard also runs when an ASSERT leaves the test early, and it runs before the fixture's
    // TearDown.
    const auto fim = qScopeGuard(limpaContato);
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Contato, Fone1, Status) VALUES (%1, 'Ana Contato', 1,"
                       " '1133334444', 0)")
            .arg(kContato));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (%1, 'Fornecedor Contatos', 1, 0)")
            .arg(kFornecedor));
    // The copies the lists wrote when she was linked.
    for (const int dono : {kCliente, kFornecedor})
        sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato, Nome_Contato, Fone1) VALUES"
                           " (%1, %2, 'Ana Contato', '1133334444')")
                .arg(dono)
                .arg(kContato));
    // The copy's phone differs from anything the person ever has, so a list that still read the
    // copy would show 1100000000.
    sql(QStringLiteral("INSERT INTO For_Profissionais (ID_Fornecedor, ID_Profissional, Nome_Profissional, Fone1) VALUES"
                       " (%1, %2, 'Eng. Teste', '1100000000')")
            .arg(kFornecedor)
            .arg(kProfissional));
    sql(QStringLiteral("UPDATE Cli_AD SET ID_ContatoCml = %1 WHERE ID_Cliente = %2").arg(kContato).arg(kCliente));
    // Then the people changed.
    sql(QStringLiteral("UPDATE Pessoas SET Nome = 'Ana Souza', Fone1 = '11999990000', Fone2 = '1140041234'"
                       " WHERE ID_Pessoa = %1")
            .arg(kContato));
    sql(QStringLiteral("UPDATE Pessoas SET Nome = 'Eng. Teste Silva', Fone1 = '11988887777' WHERE ID_Pessoa = %1")
            .arg(kProfissional));

    // Opens one owner's list through the given provider and joins the person's name and two phones
    // with bars. A person who is not listed gives "ausente", so the comparison fails with a
    // readable text rather than on an empty record.
    const auto pessoa = [](RemoteProviderConnection* conexao, const char* provedor, int dono, const char* chave,
                           int id, const char* nome) {
        ClientDataSet ds;
        abreProvedor(ds, conexao, QString::fromLatin1(provedor), {dono});
        if (!ds.Locate(QString::fromLatin1(chave), id))
            return QStringLiteral("ausente");
        return QStringList{ds.FieldByName(QString::fromLatin1(nome))->AsString(),
                           ds.FieldByName(QStringLiteral("Fone1"))->AsString(),
                           ds.FieldByName(QStringLiteral("Fone2"))->AsString()}
            .join(u'|');
    };
    const QString ana = QStringLiteral("Ana Souza|11999990000|1140041234");
    EXPECT_EQ(pessoa(dm.DMClientes, "DspPess_Contatos", kCliente, "ID_Contato", kContato, "Nome_Contato"), ana);
    EXPECT_EQ(pessoa(dm.DMFornecedores, "DspPess_Contatos", kFornecedor, "ID_Contato", kContato, "Nome_Contato"), ana);
    // Only two owners have contact rows, so the partners' provider is asked with the supplier's id
    // and the prospects' provider with the client's.
    EXPECT_EQ(pessoa(dm.DMParceiros, "DspPess_Contatos", kFornecedor, "ID_Contato", kContato, "Nome_Contato"), ana);
    EXPECT_EQ(pessoa(dm.DMProspects, "DspPess_Contatos", kCliente, "ID_Contato", kContato, "Nome_Contato"), ana);
    // The professional has no second phone, which leaves the bar at the end of the expected text.
    EXPECT_EQ(pessoa(dm.DMFornecedores, "DspFor_Profissionais", kFornecedor, "ID_Profissional", kProfissional,
                     "Nome_Profissional"),
              QStringLiteral("Eng. Teste Silva|11988887777|"));
    // The desk shows one contact per client, the one in ID_ContatoCml, which was set above. The
    // row count is asserted first because rows[0] is read next.
    const DataPacket mesa = TDMComercialClient(dm.SQLConn).fDet_Cliente(kCliente).decode();
    ASSERT_EQ(mesa.rows.size(), 1u);
    EXPECT_EQ(mesa.rows[0].value(mesa.fieldIndex(QStringLiteral("Nome_Contato"))).toString(), QStringLiteral("Ana Souza"));

    // A list's own columns are still written; the person's are not.
    ClientDataSet contatos;
    abreProvedor(contatos, dm.DMClientes, QStringLiteral("DspPess_Contatos"), {kCliente});
    ASSERT_TRUE(contatos.Locate(QStringLiteral("ID_Contato"), kContato));
    // One post changes a column of the list and a phone of the person. The apply has to succeed,
    // store the nickname, and leave 11999990000 in Pessoas rather than 1100001111.
    contatos.Edit();
    contatos.FieldByName(QStringLiteral("Apelido_Contato"))->SetAsString(QStringLiteral("Aninha"));
    contatos.FieldByName(QStringLiteral("Fone1"))->SetAsString(QStringLiteral("1100001111"));
    contatos.Post();
    EXPECT_EQ(aplicaComComando({&contatos}, QString()), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Apelido_Contato FROM Pess_Contatos WHERE ID_Pessoa = %1 AND ID_Contato = %2")
                           .arg(kCliente)
                           .arg(kContato))
                  .toString(),
              QStringLiteral("Aninha"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Fone1 FROM Pessoas WHERE ID_Pessoa = %1").arg(kContato)).toString(),
              QStringLiteral("11999990000"));
}

// The delete is decided by the server: the exams are loaded before any PCMSO row exists, so the
// refusal cannot come from what the dataset holds.
TEST_F(Fornecedores, AnExamThePCMSOListsStaysAndAnExamRemovedTakesItsLaboratoriesAndPackage)
{
    exame(kExameA, true);
    exame(kExameB, true);
    exame(kExameC, false);
    TDMClientesClient servidor(dm.SQLConn);
    ClientDataSet exames;
    abreProvedor(exames, dm.DMClientes, QStringLiteral("DspCli_ContrExCompl"), {kContrato});
    {
        // Before the PCMSO lists exams nothing is listed.
        EXPECT_EQ(servidor.fExameNoPCMSO(kContrato, kExameB), 0);
        // The map, its place and its exams are added only now, to show the answer for exam B
        // change from 0 to the map's id.
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente) VALUES (%1, %2)").arg(kMapa).arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao)"
                           " VALUES (%1, %2, 1, 'Matriz Exames')")
                .arg(kLotacao)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, %2)").arg(kMapa).arg(kLotacao));
        // Exam B is entered with Status 0, which counts as listed, and exam C with Status 2, which
        // does not.
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Status)"
                           " VALUES (%1, %2, 1, %3, 0), (%1, %2, 1, %4, 2)")
                .arg(kMapa)
                .arg(kLotacao)
                .arg(kExameB)
                .arg(kExameC));
        // The answer is the id of the map that lists the exam, not a yes or no; 0 means none does.
        EXPECT_EQ(servidor.fExameNoPCMSO(kContrato, kExameB), kMapa);
        EXPECT_EQ(servidor.fExameNoPCMSO(kContrato, kExameC), 0) << "a row not active in the PCMSO";
        // A, then B as the form goes through a selection: A goes, B stays.
        EXPECT_EQ(excluiExame(exames, kExameA), QString());
        // The whole text is compared, wrapper included: it opens with INI and closes with the
        // map's number followed by FIM, here 990521FIM. A change of wording on the server has to
        // be made here too.
        EXPECT_EQ(excluiExame(exames, kExameB),
                  QStringLiteral("INIInformamos que o exame \"Glicemia Teste\" consta no PCMSO, por isso, a exclusão pode "
                                 "ser feita apenas por dentro da elaboração do PCMSO. Para mais informações, consulte o "
                                 "Supervisor Vemo® ou o Suporte Técnico. %1FIM")
                      .arg(kMapa));
        // C goes although B was refused just before it, which works because excluiExame cancelled
        // B's pending delete.
        EXPECT_EQ(excluiExame(exames, kExameC), QString());
    }
    // The first arg fills only %1 and leaves %2 open, so the same condition serves for each exam.
    const QString doContrato = QStringLiteral("ID_Contrato = %1 AND ID_Exame = %2").arg(kContrato);
    EXPECT_EQ(linhas(QStringLiteral("Cli_ContrExCompl"), doContrato.arg(kExameA)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cli_ExComplFor"), doContrato.arg(kExameA)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cli_ExComplPrePago"), doContrato.arg(kExameA)), 0);
    // The refused delete must leave B whole: the exam, its laboratory row and its package row are
    // all still there.
    EXPECT_EQ(linhas(QStringLiteral("Cli_ContrExCompl"), doContrato.arg(kExameB)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_ExComplFor"), doContrato.arg(kExameB)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_ExComplPrePago"), doContrato.arg(kExameB)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_ContrExCompl"), doContrato.arg(kExameC)), 0);
}

TEST_F(Fornecedores, OnlyALaboratoryPricesAContractsExam)
{
    exame(kExameA, false);
    // With the flag at 1 the second supplier is no laboratory, while the first keeps the 0 of
    // SetUp. Nothing else about the two differs that bears on the price.
    sql(QStringLiteral("UPDATE For_Cfg SET Laboratorio = 1 WHERE ID_Fornecedor = %1").arg(kLaboratorio2));
    for (const auto& [fornecedor, aceito] : {std::pair{kLaboratorio, true}, std::pair{kLaboratorio2, false}}) {
        // A dataset of its own for each supplier keeps the row of one round out of the next apply.
        ClientDataSet labs;
        abreProvedor(labs, dm.DMClientes, QStringLiteral("DspCli_ExComplFor"), {kContrato, kExameA});
        labs.Append();
        labs.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(kContrato);
        labs.FieldByName(QStringLiteral("ID_Exame"))->SetAsInteger(kExameA);
        labs.FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(fornecedor);
        labs.FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(9);
        labs.Post();
        // An empty answer means the server kept the row, so emptiness is compared with whether it
        // should have been accepted.
        EXPECT_EQ(aplicaComComando({&labs}, QString()).isEmpty(), aceito) << fornecedor;
    }
}

TEST_F(Fornecedores, RemovingTheDefaultLaboratoryClearsIt)
{
    exame(kExameA, true);
    sql(QStringLiteral("INSERT INTO Cli_ExComplFor (ID_Contrato, ID_Exame, ID_Fornecedor, Vlr_Venda) VALUES (%1, %2,"
                       " %3, 11)")
            .arg(kContrato)
            .arg(kExameA)
            .arg(kLaboratorio2));
    // The first laboratory becomes the default. The condition names the contract alone, which is
    // enough because it has a single exam here.
    sql(QStringLiteral("UPDATE Cli_ContrExCompl SET ID_ForPadrao = %1 WHERE ID_Contrato = %2")
            .arg(kLaboratorio)
            .arg(kContrato));
    ClientDataSet contratos;
    abreProvedor(contratos, dm.DMClientes, QStringLiteral("DsplCli_Contratos"), {kCliente});
    DataSource fonte(&contratos);
    mostraNoContrato<TFrmCadCli_ContrExCompl>(fonte, [&](TFrmCadCli_ContrExCompl& form) {
        form.PgcExame->setCurrentWidget(form.TbsLaboratorios);
        EXPECT_EQ(form.CdsCli_ExComplFor->RecordCount(), 2);
        // The other laboratory goes: the default stays.
        EXPECT_TRUE(form.CdsCli_ExComplFor->Locate(QStringLiteral("ID_Fornecedor"), kLaboratorio2));
        // The question is asked and answered inside click, so the answer has to be queued before
        // it.
        log.answer(mbYes);
        form.BtnExLaboratorio->click();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_ForPadrao FROM Cli_ContrExCompl WHERE ID_Contrato = %1")
                               .arg(kContrato))
                      .toInt(),
                  kLaboratorio);
        // The first laboratory is now the current row and still the default, so the button offers
        // to take the default away.
        EXPECT_EQ(form.BtnPadrao->text(), QStringLiteral("Sem Fornecedor Padrão"));
        // The default goes: the exam has none.
        log.answer(mbYes);
        // No Locate is needed: the default laboratory is the only row left and therefore the
        // current one.
        form.BtnExLaboratorio->click();
        // The column must become NULL. A 0, or the id of the laboratory just removed, would fail
        // here.
        EXPECT_TRUE(valorSql(QStringLiteral("SELECT ID_ForPadrao FROM Cli_ContrExCompl WHERE ID_Contrato = %1")
                                 .arg(kContrato))
                        .isNull());
        EXPECT_EQ(linhas(QStringLiteral("Cli_ExComplFor"), QStringLiteral("ID_Contrato = %1").arg(kContrato)), 0);
        form.BtnFechar->click();
    });
}

TEST_F(Fornecedores, APackageIsSavedWithItsTotalOrNotAtAll)
{
    // The clinical package: the contract's total and the package row in one
    // transaction; a refused package leaves the total as it was.
    for (const auto& [vigencia, aceito] : {std::pair{13, false}, std::pair{12, true}}) {
        // Both rounds ask for 24 exams at 2 a month. Thirteen months make 26 and are refused,
        // twelve make 24 and are accepted. New datasets each round keep the refused changes out of
        // the second one.
        ClientDataSet contratos, pacote;
        abreProvedor(contratos, dm.DMClientes, QStringLiteral("DsplCli_Contratos"), {kCliente});
        abreProvedor(pacote, dm.DMClientes, QStringLiteral("DspCli_ExMedPrePago"), {kContrato});
        // Edit and Post change only the local copy. Nothing reaches the server until both datasets
        // are applied together below.
        contratos.Edit();
        contratos.FieldByName(QStringLiteral("Qtde_ExMedPrePago"))->SetAsInteger(24);
        contratos.Post();
        pacote.Append();
        pacote.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(kContrato);
        pacote.FieldByName(QStringLiteral("Vigencia"))->SetAsInteger(vigencia);
        pacote.FieldByName(QStringLiteral("Qtde_Mes"))->SetAsInteger(2);
        pacote.Post();
        QString recusa;
        // pAplicaJuntos reports a refusal by throwing, so the message is caught and its emptiness
        // stands for acceptance, as with aplicaComComando.
        try {
            pAplicaJuntos({&contratos, &pacote});
        } catch (const Exception& e) {
            recusa = e.message();
        }
        EXPECT_EQ(recusa.isEmpty(), aceito) << vigencia;
        // SetUp gives the contract no total, so after the refused round the column is still NULL
        // and COALESCE turns it into the expected 0.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT COALESCE(Qtde_ExMedPrePago, 0) FROM Cli_Contratos WHERE ID_Contrato = %1")
                               .arg(kContrato))
                      .toInt(),
                  aceito ? 24 : 0);
        EXPECT_EQ(linhas(QStringLiteral("Cli_ExMedPrePago"), QStringLiteral("ID_Contrato = %1").arg(kContrato)),
                  aceito ? 1 : 0);
    }
}

// "Criar Novo Pacote" replaces the package: the old row goes and the new one
// is registered anew (date, time and user of its own), with nothing done of
// it yet; cancelled, the old package stays as it was. Both packages: a
// complementary exam's and the contract's clinical exams'.
TEST_F(Fornecedores, ANewPackageReplacesTheCurrentOneAndIsRegisteredAnew)
{
    const int usuario = vemo::testing::TestServer::testUserId();
    exame(kExameA, true);
    // The old package gets values a new one cannot have: a date in 2020, no user and 5 exams done.
    // Anything carried over would show in the comparison at the end.
    sql(QStringLiteral("UPDATE Cli_ExComplPrePago SET Dta_Cad = '2020-01-02', Hora_Cad = '10:00', ID_Usu_Cad = NULL,"
                       " Qtde_Realizado = 5 WHERE ID_Contrato = %1")
            .arg(kContrato));
    sql(QStringLiteral("UPDATE Cli_Contratos SET Qtde_ExMedPrePago = 12 WHERE ID_Contrato = %1").arg(kContrato));
    sql(QStringLiteral("INSERT INTO Cli_ExMedPrePago (ID_Contrato, Vigencia, Qtde_Mes, Qtde_Realizado, Dta_IniVigencia,"
                       " Dta_FinVigencia, Dta_FinMes, Dta_Cad, Hora_Cad) VALUES (%1, 12, 1, 7, '2020-01-02', '2021-01-01',"
                       " '2020-02-01', '2020-01-02', '10:00')")
            .arg(kContrato));
    // Sums a package table up in one text: the number of rows, then whether the row was registered
    // today, whether by the test user, how many exams are done and the monthly limit. concat_ws
    // skips NULLs, so an unset date or count shortens the text and fails the comparison as well.
    const auto registro = [&](const char* tabela) {
        return valorSql(QStringLiteral("SELECT concat_ws('|', count(*), string_agg(concat_ws('|', Dta_Cad = CURRENT_DATE,"
                                       " COALESCE(ID_Usu_Cad, 0) = %1, Qtde_Realizado, Qtde_Mes), ',')) FROM %2"
                                       " WHERE ID_Contrato = %3")
                            .arg(usuario)
                            .arg(QString::fromLatin1(tabela))
                            .arg(kContrato))
            .toString();
    };
    ClientDataSet contratos;
    abreProvedor(contratos, dm.DMClientes, QStringLiteral("DsplCli_Contratos"), {kCliente});
    DataSource fonte(&contratos);
    mostraNoContrato<TFrmCadCli_ContrExCompl>(fonte, [&](TFrmCadCli_ContrExCompl& form) {
        form.PgcExame->setCurrentWidget(form.TbsPacote);
        ClientDataSet* p = form.CdsCli_ExComplPrePago;
        // Cancelled: the current package is back.
        log.answer(mbYes);
        // One button has two uses: the first click starts the new package and turns the button
        // into "Confirmar", the second saves it.
        form.BtnInPacote->click();
        EXPECT_EQ(form.BtnInPacote->text(), QStringLiteral("Confirmar"));
        form.BtnCancelaPacote->click();
        EXPECT_EQ(p->RecordCount(), 1);
        // No pending change may remain after the cancel. A delete of the old row left in the
        // dataset would be sent with the next apply.
        EXPECT_EQ(p->ChangeCount(), 0);
        EXPECT_EQ(p->FieldByName(QStringLiteral("Qtde_Mes"))->AsInteger(), 2);
        // Confirmed: the new one in its place.
        log.answer(mbYes);
        form.BtnInPacote->click();
        // The total belongs to the exam's record and the monthly limit to the package's, so both
        // datasets are filled. At 1 a month, 12 exams fit a validity of 12 months; the validity
        // itself is left to the form.
        form.CdsCli_ContrExCompl->FieldByName(QStringLiteral("Qtde_ExComplPrePago"))->SetAsInteger(12);
        p->FieldByName(QStringLiteral("Qtde_Mes"))->SetAsInteger(1);
        // Emptied before the confirming click, so a failure below prints only the messages of that
        // click.
        log.clear();
        form.BtnInPacote->click();
        EXPECT_EQ(form.BtnInPacote->text(), QStringLiteral("&Incluir")) << log.texts().join(u'|').toStdString();
        // Only the first ten characters are compared, the date as dd/MM/yyyy; anything the field
        // shows after it is ignored.
        EXPECT_EQ(form.EdDta_CadPacote->text().left(10), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        form.BtnFechar->click();
    });
    // One row, registered today, by the test user, nothing done, 1 a month. The old row would have
    // ended in 5 and 2, and two rows would begin with 2.
    EXPECT_EQ(registro("Cli_ExComplPrePago"), QStringLiteral("1|t|t|0|1"));

    mostraNoContrato<TFrmCadCli_ExMedPrePago>(fonte, [&](TFrmCadCli_ExMedPrePago& medicos) {
        log.answer(mbYes);
        medicos.BtnNovoPacote->click();
        // The clinical total is a column of the contract, so it is set on the dataset behind fonte
        // and not on the package's.
        contratos.FieldByName(QStringLiteral("Qtde_ExMedPrePago"))->SetAsInteger(6);
        ClientDataSet* p = medicos.CdsCli_ExMedPrePago;
        // The start date of the 2020 package must not be carried over; the new package waits for
        // one to be entered.
        EXPECT_TRUE(p->FieldByName(QStringLiteral("Dta_IniVigencia"))->IsNull());
        // Six months at 1 a month make the total of 6 set above, so the quantities agree and OK
        // can save.
        p->FieldByName(QStringLiteral("Vigencia"))->SetAsInteger(6);
        p->FieldByName(QStringLiteral("Dta_IniVigencia"))->SetValue(QDate::currentDate());
        p->FieldByName(QStringLiteral("Qtde_Mes"))->SetAsInteger(1);
        log.clear();
        medicos.Painel.BtnOk->click();
        // The form ends with mrOk only when the package was accepted; otherwise the messages
        // collected since the clear say why.
        EXPECT_EQ(medicos.result(), mrOk) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(registro("Cli_ExMedPrePago"), QStringLiteral("1|t|t|0|1"));
}

// Accredited clinics added to the contract's clinical exam: the list lands
// on the clinic current in the search, whichever was added last, also when
// it was listed already; the values typed then are that clinic's.
TEST_F(Fornecedores, AddedClinicsLeaveTheListOnTheClinicCurrentInTheSearch)
{
    for (int i = 0; i < 3; ++i) {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Parceiro, Status) VALUES (%1, 'Clínica Posição %2', 1, 0)")
                .arg(kClinicas[i])
                .arg(i + 1));
        sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada) VALUES (%1, 0)").arg(kClinicas[i]));
    }
    // The search: every clinic chosen, the cursor left on the one of index atual.
    const auto escolhe = [](int atual) {
        // The index is captured by value because the handler runs after escolhe has returned.
        return [atual](QDialog* d) {
            auto* pesquisa = dynamic_cast<TFrmPesquisa*>(d);
            if (!pesquisa)
                return int(mrCancel);
            // The text is the beginning shared by the names of the three clinics, so the search
            // finds all of them and SelectAll marks three.
            pesquisa->EdTextoPesquisa->setText(QStringLiteral("Clínica Posição"));
            pesquisa->BtnPesquisa->click();
            pesquisa->DBGridPesquisa->SelectAll();
            EXPECT_EQ(pesquisa->DBGridPesquisa->SelectedCount(), 3);
            // The cursor is moved after the selection is made: all three clinics stay chosen,
            // while the current one is the clinic the list is expected to land on.
            EXPECT_TRUE(DM1->CdsParceiros->Locate(QStringLiteral("ID_Pessoa"), kClinicas[atual]));
            pesquisa->BtnOk->click();
            return pesquisa->result();
        };
    };
    ClientDataSet contratos;
    abreProvedor(contratos, dm.DMClientes, QStringLiteral("DsplCli_Contratos"), {kCliente});
    DataSource fonte(&contratos);
    mostraNoContrato<TFrmCadCli_ExMedFor>(fonte, [&](TFrmCadCli_ExMedFor& form) {
        ClientDataSet* lista = form.CdsCli_ExMedFor;
        // In the first round all three clinics are new and the first is current, so stopping on
        // the last one added would fail. In the second all are listed already: the count stays at
        // 3 and the list still moves to the second clinic.
        for (const int atual : {0, 1}) {
            {
                // The inner scope lasts for this one click; the form's own handler would cancel
                // the search.
                ModalScope pesquisa(escolhe(atual));
                form.BtnIncluir->click();
            }
            EXPECT_EQ(lista->RecordCount(), 3);
            EXPECT_EQ(lista->FieldByName(QStringLiteral("ID_Fornecedor"))->AsInteger(), kClinicas[atual]) << atual;
        }
        lista->Edit();
        lista->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(70.0);
        form.BtnIncluir->click();
        form.BtnFechar->click();
    });
    // The clinic is looked up by the price, not the price by the clinic, so 70 stored on the wrong
    // row shows which clinic received it.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Fornecedor FROM Cli_ExMedFor WHERE ID_Contrato = %1 AND Vlr_Venda = 70")
                           .arg(kContrato))
                  .toInt(),
              kClinicas[1]);
}

// --- Suppliers ----------------------------------------------------------------------------------

TEST_F(Fornecedores, AFailingDetailApplyLeavesNoHalfSavedSupplier)
{
    // The person, its company row, its settings and a price list row whose
    // product does not exist: the last fails, nothing stays.
    ClientDataSet pessoa, juridica, cfg, exames;
    pessoa.setObjectName(QStringLiteral("pessoa"));
    // No person has the id -1, so the datasets open empty but with their fields, ready for Append.
    // The price list takes the company first and then the supplier.
    abreProvedor(pessoa, dm.DMFornecedores, QStringLiteral("DspFornecedores"), {-1});
    abreProvedor(juridica, dm.DMFornecedores, QStringLiteral("DspPess_Juridica"), {-1});
    abreProvedor(cfg, dm.DMFornecedores, QStringLiteral("DspFor_Cfg"), {-1});
    abreProvedor(exames, dm.DMFornecedores, QStringLiteral("DspFor_Exames"), {1, -1});
    // The refused round comes first and both rounds use the same id, so a row left by the failure
    // would show in the counts and be in the way of the valid save.
    for (const bool valido : {false, true}) {
        pessoa.Append();
        pessoa.FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(kFornecedor);
        pessoa.FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Laboratório Meio Salvo"));
        pessoa.FieldByName(QStringLiteral("Fornecedor"))->SetAsInteger(1);
        pessoa.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        pessoa.Post();
        juridica.Append();
        juridica.FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(kFornecedor);
        juridica.Post();
        cfg.Append();
        cfg.FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(kFornecedor);
        cfg.FieldByName(QStringLiteral("Laboratorio"))->SetAsInteger(0);
        cfg.Post();
        exames.Append();
        exames.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
        exames.FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(kFornecedor);
        // Only the product differs between the rounds. The price list is last in the apply, so the
        // person, the company row and the settings have gone before it when it fails.
        exames.FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(valido ? kExameA : 999999999);
        exames.FieldByName(QStringLiteral("Tipo_Produto"))->SetAsInteger(0);
        exames.Post();
        QString recusa;
        try {
            pAplicaJuntos({&pessoa, &juridica, &cfg, &exames});
        } catch (const Exception& e) {
            recusa = e.message();
        }
        EXPECT_EQ(recusa.isEmpty(), valido);
        const int esperado = valido ? 1 : 0;
        EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(kFornecedor)), esperado);
        EXPECT_EQ(linhas(QStringLiteral("Pess_Juridica"), QStringLiteral("ID_Pessoa = %1").arg(kFornecedor)), esperado);
        EXPECT_EQ(linhas(QStringLiteral("For_Cfg"), QStringLiteral("ID_Fornecedor = %1").arg(kFornecedor)), esperado);
        EXPECT_EQ(linhas(QStringLiteral("For_Produtos"), QStringLiteral("ID_Fornecedor = %1").arg(kFornecedor)), esperado);
        if (!valido) {
            // A failed apply leaves the new rows pending in all four datasets. Unless they are
            // cancelled, the second round would send them along with its own.
            for (ClientDataSet* d : {&pessoa, &juridica, &cfg, &exames})
                d->CancelUpdates();
        }
    }
}

TEST_F(Fornecedores, ThePriceListsAndProfessionalsAnswerToTheirResourceOnTheServer)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (%1, 'Engenharia Teste', 1, 0)")
            .arg(kFornecedor));
    const int u = vemo::testing::TestServer::testUserId();
    // le tells whether the list can be opened and inclui whether a new row is accepted; inclui is
    // looked at only when the list could be read.
    struct Caso {
        const char* provedor;
        int recurso;     // the resource of module 18 with a row
        int incluir;     // its insert flag (0 grants)
        bool le, inclui;
    };
    // The exams' price list answers to resource 2, the services' list and the professionals to
    // resource 1. Each is also tried with the other resource, where even reading fails, and the
    // second case shows that an insert flag of 1 stops the insert but not the reading.
    const Caso casos[] = {
        {"DspFor_Exames", 2, 0, true, true},   {"DspFor_Exames", 2, 1, true, false},
        {"DspFor_Exames", 1, 0, false, false}, {"DspFor_Servicos", 1, 0, true, true},
        {"DspFor_Servicos", 2, 0, false, false}, {"DspFor_Profissionais", 1, 0, true, true},
        {"DspFor_Profissionais", 2, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.provedor) + " recurso " + std::to_string(c.recurso) + " incluir "
                     + std::to_string(c.incluir));
        // An earlier case may have stored the very row this one inserts, so it is removed first;
        // otherwise a refusal could come from the duplicate and not from the rights.
        sql(QStringLiteral("DELETE FROM For_Produtos WHERE ID_Fornecedor = %1").arg(kFornecedor));
        sql(QStringLiteral("DELETE FROM For_Profissionais WHERE ID_Fornecedor = %1").arg(kFornecedor));
        limpaDireitos();
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(u));
        // The module itself grants everything, so a refusal below can only come from the resource.
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                           " Incluir, Excluir) VALUES (%1, 1, 18, 0, 0, 0, 0, 0)")
                .arg(u));
        sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA,"
                           " Consultar, Alterar, Incluir, Excluir) VALUES (%1, 1, 18, %2, 0, 0, 0, %3, 0)")
                .arg(u)
                .arg(c.recurso)
                .arg(c.incluir));
        // The connection is made again after the rights are written, so each case runs in a
        // session opened with its own rights.
        reconecta();
        const bool profissionais = QString::fromLatin1(c.provedor) == QLatin1String("DspFor_Profissionais");
        ClientDataSet lista;
        bool leu = true;
        try {
            // The professionals belong to the supplier alone, while a price list is kept per
            // company and supplier, hence the two sets of parameters.
            abreProvedor(lista, dm.DMFornecedores, QString::fromLatin1(c.provedor),
                         profissionais ? QVariantList{kFornecedor} : QVariantList{1, kFornecedor});
        } catch (const Exception&) {
            leu = false;
        }
        EXPECT_EQ(leu, c.le);
        if (!leu)
            continue;
        lista.Append();
        if (profissionais) {
            lista.FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(kFornecedor);
            lista.FieldByName(QStringLiteral("ID_Profissional"))->SetAsInteger(kProfissional);
        } else {
            lista.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
            lista.FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(kFornecedor);
            lista.FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(kExameA);
            // The type matches the list: 0 for the exams, 2 for the services. Both use the same
            // product id, since the case is about the right and not the product.
            lista.FieldByName(QStringLiteral("Tipo_Produto"))
                ->SetAsInteger(QString::fromLatin1(c.provedor) == QLatin1String("DspFor_Exames") ? 0 : 2);
        }
        lista.Post();
        EXPECT_EQ(aplicaComComando({&lista}, QString()).isEmpty(), c.inclui);
    }
}

TEST_F(Fornecedores, TheProfessionalsUsageCountsEachPlaceOnce)
{
    TDMFornecedoresClient servidor(dm.SQLConn);
    // A starting count of 0 shows that the seeded person is not in use, so every later number
    // comes from the rows added here.
    EXPECT_EQ(servidor.fUsoProfissional(kProfissional), 0);
    // A risk map naming it as LTCAT and PCMSO responsible is one place.
    sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_ProfLTCAT) VALUES (%1, %2, %3)")
            .arg(kMapa)
            .arg(kCliente)
            .arg(kProfissional));
    EXPECT_EQ(servidor.fUsoProfissional(kProfissional), 1);
    // The professional now appears twice, in the map's own row and among its PCMSO responsibles,
    // but it is the same map, so the count stays at 1.
    sql(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional) VALUES (%1, %2)")
            .arg(kMapa)
            .arg(kProfissional));
    EXPECT_EQ(servidor.fUsoProfissional(kProfissional), 1);
    // An absence whose certificates name it as their doctor is another
    // place, however many certificates name it.
    constexpr int kFuncionario = 990542;
    constexpr int kAfastamento = 990543;
    // The fixture's cleaning does not know the absence tables. The guard clears them before
    // TearDown deletes the client, certificates first and the employee's person last.
    const auto semAusencia = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Afast_InfoAtestado WHERE ID_Afastamento = %1").arg(kAfastamento));
        sql(QStringLiteral("DELETE FROM Afastamento WHERE ID_Afastamento = %1").arg(kAfastamento));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Funcionario = %1").arg(kFuncionario));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kFuncionario));
    });
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (%1, 'Funcionário Afastado', 0)")
            .arg(kFuncionario));
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)")
            .arg(kCliente)
            .arg(kFuncionario));
    sql(QStringLiteral("INSERT INTO Afastamento (ID_Afastamento, ID_Cliente, ID_Funcionario, dtIniAfast)"
                       " VALUES (%1, %2, %3, CURRENT_DATE)")
            .arg(kAfastamento)
            .arg(kCliente)
            .arg(kFuncionario));
    // Two certificates of one absence, numbered 990543 and 990544, name the same doctor. They add
    // one place and not two: the map and the absence make 2.
    sql(QStringLiteral("INSERT INTO Afast_InfoAtestado (ID_InfoAtestado, ID_Afastamento, dtAtendimento, qtdDiasAfast,"
                       " ASO_Externo, ID_Medico) VALUES (%1, %2, CURRENT_DATE, 3, 1, %3), (%4, %2, CURRENT_DATE, 2, 1, %3)")
            .arg(kAfastamento)
            .arg(kAfastamento)
            .arg(kProfissional)
            .arg(kAfastamento + 1));
    EXPECT_EQ(servidor.fUsoProfissional(kProfissional), 2);
    // This id, 990542, is the absent employee. Being the subject of an absence is not a use as a
    // professional, so the answer is 0.
    EXPECT_EQ(servidor.fUsoProfissional(kProfissional + 1), 0);
}

} // namespace

namespace {

// A doctor given "Completo" on the suppliers in the rights editor has the
// whole module: the laboratory and engineering boxes of the form, the
// laboratory's page and its price list on the server.
TEST_F(Fornecedores, CompletoOnTheSuppliersGivesTheirLaboratoryAndServicesResources)
{
    constexpr int kMedica = 990591;
    // The rights are given through the editor's own model and not by SQL, so the test covers what
    // "Completo" really writes. Menu 1 is marked before module 18 inside it.
    entraComoUsuario(kMedica, QStringLiteral("Médica Fornecedores"), 2, QStringLiteral("medica99"),
                     QStringLiteral("m3dica99"), [this] {
                         direitosDoEditor(kMedica, [](config::TModeloAcesso& m) {
                             marcaMenu(m, 1);
                             completo(m, 1, 18);
                         });
                     });
    // Closed before the new condition is set and opened after it, so the dataset loads only the
    // one laboratory the form will edit.
    dm.CdsFornecedores->Close();
    pSetDMModulo(18, QStringLiteral("P.ID_Pessoa = %1").arg(kLaboratorio), QString());
    dm.CdsFornecedores->Open();
    ASSERT_EQ(dm.CdsFornecedores->RecordCount(), 1);
    // The checks of the form stand in a function handed to comForm. If the form did not open they
    // would be skipped without a failure, so the flag proves that they ran.
    bool visto = false;
    comForm<TFrmCadFornecedores>(18, acEditar, [&](TFrmCadFornecedores& f) {
        visto = true;
        EXPECT_TRUE(f.DBCkbLaboratorio->isEnabled());
        EXPECT_TRUE(f.DBCkbEngenharia->isEnabled());
        EXPECT_TRUE(f.PgcFornecedor->isTabVisible(f.PgcFornecedor->indexOf(f.TbsExames)));
    }, log);
    EXPECT_TRUE(visto);
    // No message may have been shown: a form that opened but complained of a missing right would
    // fail here.
    EXPECT_EQ(log.texts(), QStringList());
    ClientDataSet exames;
    // The form's controls show only the client side. Opening the price list with the same login
    // shows that the server grants the resource as well.
    EXPECT_NO_THROW(abreProvedor(exames, dm.DMFornecedores, QStringLiteral("DspFor_Exames"), {1, kLaboratorio}));
}

} // namespace
