// The exam form against a real server: a new exam's defaults and its rows
// saved with it, the eSocial procedure found by part of its name, one name
// for one product of any kind, the AMB question, and the price page.

#include "CadastrosTestSupport.h"

#include "core/rules/UExamesSistema.h"
#include "config/UCadExames.h"
#include "core/UCadastro.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisaServidor.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSemPrecos = 905; // a user who may not see the price tables

// Fixture for module 4's exam form. Products, a price table and the restricted user's rights are
// inserted once for the suite, and tests add further rows under ids of their own. To edit, a test
// first loads a record into the shared dm.CdsProdutos and then opens the form, which works on that
// record; results are checked with SQL on the server and with the messages kept in log.
class Exames : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the base's, so the base's set-up runs only because it is called
        // here, and it must come before the first sql.
        CadastrosServidor::SetUpTestSuite();
        // 9801 is a product of another kind (Tipo_Produto 1), there for the name clash; 9802 is an
        // exam (0) whose AMB code the second test reuses. ON CONFLICT DO NOTHING lets the inserts
        // run again over rows left in the database.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Cod_AMB, Obrig_Dem, Sexo) VALUES"
                           " (9801, 'Vacina contra hepatite B', 1, NULL, 1, 0),"
                           " (9802, 'Espirometria ocupacional', 0, '40103072', 1, 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao) VALUES (98, 'Tabela Convênios')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda, Pct_Comissao)"
                           " VALUES (1, 98, 9802, 45.00, 5) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 3, 0) ON CONFLICT DO NOTHING")
                .arg(kSemPrecos));

        // Do not read these 1s as rights granted: with this row in place the price test expects
        // the page to stay hidden from the user.
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (%1, 3, 42, 0, 1, 1, 1, 1) ON CONFLICT DO NOTHING").arg(kSemPrecos));
    }

    // Goes before comForm with acEditar, which receives the module and the action but no id.
    void abreExame(int id) { pAbreCadastro(dm.CdsProdutos, 4, id, QStringLiteral("ID_Produto"), false); }
};

TEST_F(Exames, NewExamTakesItsDefaultsAndProcedureAndSavesItsRowsWithIt)
{
    comForm<TFrmCadExames>(4, acIncluir, [&](TFrmCadExames& f) {
        ClientDataSet* ds = f.Cadastro();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Procedimento Diagnóstico - Incluindo novo registro"));
        // None of these fields is set by the test, so the values come from opening the form to
        // include. Sexo 2 is the one shown as "Ambos" just below.
        for (const auto& [campo, valor] : {std::pair{"Tipo_Produto", 0}, std::pair{"Sexo", 2}, std::pair{"Obrig_Dem", 1},
                                           std::pair{"Status", 0}})
            EXPECT_EQ(ds->FieldByName(QString::fromLatin1(campo))->AsInteger(), valor) << campo;
        EXPECT_EQ(f.CmbSexo->currentText(), QStringLiteral("Ambos"));
        EXPECT_TRUE(f.DBCkbObrig_Dem->isEnabled()); // a supervisor's choice
        EXPECT_FALSE(f.PrecosVisiveis()); // a new exam has no prices yet

        // Part of the procedure's name lists it; choosing it stores its code.
        f.CmbProcedimento->setEditText(QStringLiteral("tonal ocup"));
        f.pPesquisaProcedimento(QStringLiteral("tonal ocup"));
        ASSERT_EQ(f.CmbProcedimento->count(), 1);
        EXPECT_EQ(f.CmbProcedimento->itemText(0), QStringLiteral("0281 - Audiometria tonal ocupacional"));
        // Takes a position in the list of the last search, not a code, so a search must come
        // before it. The code is kept as text, with its leading zero: "0281".
        f.pEscolheProcedimento(0);
        EXPECT_EQ(texto(ds, "procRealizado"), QStringLiteral("0281"));
        // Accents and case do not matter; a code finds its procedure.
        f.pPesquisaProcedimento(QStringLiteral("ESPIROMETRIA"));
        EXPECT_GT(f.CmbProcedimento->count(), 0);
        // The audiometry's code is the shipped audiometry's: a second product with it is refused, naming it.
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Audiometria ocupacional de referência"));
        // Typed before the save that is refused and not typed again: the Prod_Ad check further
        // down proves that the refusal did not lose it.
        f.CdsProd_Ad->FieldByName(QStringLiteral("Preparo"))->SetAsString(QStringLiteral("Jejum de 4 horas"));
        log.clear();
        // The search for "ESPIROMETRIA" listed procedures but none was chosen, so the record still
        // holds 0281 and the save is refused. The form has to stay open for the correction.
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts(), QStringList{fMsgProcedimentoExclusivo(QStringLiteral("0281"), 8,
                                                                     QStringLiteral("Audiometria Ocupacional"))});
        f.pPesquisaProcedimento(QStringLiteral("0693"));
        ASSERT_EQ(f.CmbProcedimento->count(), 1);
        EXPECT_TRUE(f.CmbProcedimento->itemText(0).startsWith(QStringLiteral("0693 - Hemograma")));
        f.pEscolheProcedimento(0);

        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Hemograma de referência"));
        log.clear();
        // With procedure 0693 in place of 0281 the same form saves, so a refusal leaves the record
        // editable and a second OK is enough.
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    }, log);
    // The server refuses the second audiometry code too.
    {
        // Writes through the provider without the form, so the form's own check plays no part and
        // the refusal must come from the server.
        OutraEstacao estacao(QStringLiteral("TDMProdutos"));
        int erros = 0;
        try {
            erros = estacao.grava(QStringLiteral("DspProdutos"),
                                  {{QStringLiteral("ID_Produto"), 9899},
                                   {QStringLiteral("Descricao"), QStringLiteral("Outra audiometria")},
                                   {QStringLiteral("Tipo_Produto"), 0}, {QStringLiteral("procRealizado"), QStringLiteral("0281")}});
        } catch (const vemo::Exception&) {
            // The refusal may arrive as an error count or as an exception; both end as a positive
            // erros, and the row count then confirms that nothing was stored.
            erros = 1;
        }
        EXPECT_GT(erros, 0);
        EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("ID_Produto = 9899")), 0);
    }
    // The defaults and the procedure are part of the condition, so finding an id already proves
    // that they were saved; a wrong one gives an empty id.
    const QString id = valorSql(QStringLiteral("SELECT ID_Produto FROM Produtos WHERE Descricao = 'Hemograma de referência'"
                                               " AND Tipo_Produto = 0 AND Sexo = 2 AND Obrig_Dem = 1"
                                               " AND procRealizado = '0693'")).toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_GT(id.toInt(), 7); // the users' products come after the system's
    // The test sets nothing for the company, so this row was created along with the exam.
    EXPECT_EQ(linhas(QStringLiteral("Prod_Emp"), QStringLiteral("ID_Produto = %1 AND ID_Empresa = 1 AND Tipo_Valor = 0").arg(id)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Prod_Ad"), QStringLiteral("ID_Produto = %1 AND Preparo = 'Jejum de 4 horas'")
                                                    .arg(id)),
              1);

    // The server keeps the supervisor's choice to supervisors (the suite's
    // user is a normal user on the server).
    abreExame(id.toInt());
    log.clear();
    // Edits the dataset directly, because the form would judge the user by its own check before
    // the server was asked.
    Guard([&] {
        dm.CdsProdutos->Edit();
        dm.CdsProdutos->FieldByName(QStringLiteral("Obrig_Dem"))->SetAsInteger(0);
        dm.CdsProdutos->Post();
        pAplicaJuntos({dm.CdsProdutos});
    });
    // value(0) gives an empty string when nothing was logged, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(log.texts().value(0), QStringLiteral("Somente o Supervisor pode alterar \"Obrigatório no Demissional\"."));
    // dm.CdsProdutos is shared with the form and the other tests, so the refused change is thrown
    // away and not left pending there.
    pDescartaLinha(dm.CdsProdutos);
    EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("ID_Produto = %1 AND Obrig_Dem = 1").arg(id)), 1);
}

TEST_F(Exames, NameOfAProductOfAnyKindIsRefusedAndAnAmbCodeInUseIsAskedAbout)
{
    // A vaccine's name, in another case, for a new exam.
    comForm<TFrmCadExames>(4, acIncluir, [&](TFrmCadExames& f) {
        // Differs from product 9801 in case and in kind only, so the comparison must ignore both
        // for the message to name 9801.
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("VACINA CONTRA HEPATITE B"));
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Descrição já está cadastrado para o código 9801")});
    }, log);

    // Another exam's AMB code: asked, and No saves nothing.
    comForm<TFrmCadExames>(4, acIncluir, [&](TFrmCadExames& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Espirometria com broncodilatador"));
        ds->FieldByName(QStringLiteral("Cod_AMB"))->SetAsString(QStringLiteral("40103072"));
        log.clear();
        // The answer has to be queued before the click, since the question is asked while the
        // click is being handled.
        log.answer(mbNo);
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        // The code is typed as plain digits and shown with its mask: 40103072 becomes 40.10.307-2.
        // The text is compared whole, so any change to the form's message must be repeated here.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Informamos que este código AMB 40.10.307-2 já consta no Sistema. "
                                                          "Confima a gravação deste exame com esse mesmo código AMB?")});
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("Descricao = 'Espirometria com broncodilatador'")), 0);

    // The exam's own unchanged code asks nothing.
    abreExame(9802);
    comForm<TFrmCadExames>(4, acEditar, [&](TFrmCadExames& f) {
        f.Cadastro()->Edit();
        // Gives the form something to save without touching Cod_AMB. The digits equal the AMB code
        // on purpose: they sit in another field and must not raise the question.
        f.Cadastro()->FieldByName(QStringLiteral("codTUSS"))->SetAsString(QStringLiteral("40103072"));
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk));
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }, log);
}

TEST_F(Exames, PricePageShowsTheCompanysPricesToWhoMaySeeThemAndEditsOnlyTheirValues)
{
    abreExame(9802);
    comForm<TFrmCadExames>(4, acEditar, [&](TFrmCadExames& f) {
        ASSERT_TRUE(f.PrecosVisiveis());
        ClientDataSet* precos = f.CdsTab_PrecosProd;
        // The one price seeded for 9802: company 1, table 98, 45.00.
        ASSERT_EQ(precos->RecordCount(), 1);
        EXPECT_EQ(texto(precos, "Dsc_TabPreco"), QStringLiteral("Tabela Convênios"));
        // No row is added or removed here.
        Guard([&] { precos->Append(); });
        Guard([&] { precos->Delete(); });
        EXPECT_EQ(precos->RecordCount(), 1);
        EXPECT_FALSE(precos->IsEditing());
        // A value changes and is saved with the exam.
        precos->Edit();
        // Only the price row is edited, not the exam itself, so OK must save a change made in this
        // dataset alone.
        precos->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(52.5);
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_Produto = 9802 AND ID_TabPreco = 98 AND Vlr_Venda = 52.50")),
              1);

    // A user without the view right of the price tables does not see it;
    // nor, not being a supervisor, may he change "Obrigatório no Demissional".
    logado(kSemPrecos, 2);
    abreExame(9802);
    comForm<TFrmCadExames>(4, acEditar, [&](TFrmCadExames& f) {
        EXPECT_FALSE(f.PrecosVisiveis());
        EXPECT_FALSE(f.DBCkbObrig_Dem->isEnabled());
        // Hiding the page is not enough: the dataset must stay closed, so that the prices are not
        // even loaded for this user.
        EXPECT_FALSE(f.CdsTab_PrecosProd->Active());
    }, log);
}

// The exam search reads, for each exam, the sale value of the price table in
// the Tag of CdsEmpConn (none or not positive: table 1) and the logged
// company's cost; another company's rows and an exam without a row give NULL.
TEST_F(Exames, SearchCarriesTheSaleValueOfThePriceTableAndTheCompanysCost)
{
    sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao) VALUES (1, 'Tabela Padrão'),"
                       " (2, 'Tabela Especial') ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Obrig_Dem, Sexo) VALUES"
                       " (9811, 'Preçário teste glicemia', 0, 1, 2), (9812, 'Preçário teste ureia', 0, 1, 2),"
                       " (9813, 'Preçário teste creatinina', 0, 1, 2) ON CONFLICT DO NOTHING"));
    // Company 2's rows are crossed with company 1's: 9812 has 99.00 in table 1 and 9811 has 98.00
    // in table 2, just where company 1 has no price. A search that forgot the company would show
    // them where NULL is expected.
    sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                       " (1, 1, 9811, 30.00), (1, 2, 9812, 41.50), (2, 1, 9812, 99.00), (2, 2, 9811, 98.00)"
                       " ON CONFLICT DO NOTHING"));
    // The same trap for the cost: 9812 has one only in company 2, so 77.00 must not appear.
    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Custo) VALUES (1, 9811, 12.50),"
                       " (2, 9812, 77.00) ON CONFLICT DO NOTHING"));

    ClientDataSet* ds = dm.CdsProdutos;
    // Runs one search with the given price table and returns what it found for each exam. The
    // table travels in the Tag of CdsEmpConn, so it must be set before the search is opened.
    const auto pesquisa = [&](int tabela) {
        dm.CdsEmpConn->SetTag(tabela);
        ds->SetTag(4);
        // The order matters: the dataset is closed, the search is set, FetchParams brings its
        // parameters and only then is Pesq_Valor filled, as FindParam's result is used without a
        // check for null.
        ds->Close();
        EXPECT_TRUE(fSetPesquisaModulo(4, QStringLiteral("Descricao"), tpQualquerParte));
        ds->FetchParams();
        // In lower case while the rows begin with a capital, so the search must ignore case to
        // find the three exams.
        ds->params().FindParam(QStringLiteral("Pesq_Valor"))->value = QStringLiteral("preçário teste");
        fAbrePaginas(ds, 50);
        // Each exam's values, by id: "venda/custo", "-" for NULL.
        QMap<int, QString> valores;
        const auto valor = [&](const char* campo) {
            Field* f = ds->FieldByName(QString::fromLatin1(campo));
            // NULL is tested first so that a missing value is told from a price of 0.00.
            return f->IsNull() ? QStringLiteral("-") : QString::number(f->AsFloat(), 'f', 2);
        };
        // Keyed by id, so the order of the rows does not matter, while an exam too many or too few
        // still makes the maps differ.
        for (ds->First(); !ds->Eof(); ds->Next())
            valores[ds->FieldByName(QStringLiteral("ID_Produto"))->AsInteger()] = valor("Vlr_Venda") + u'/' + valor("Vlr_Custo");
        return valores;
    };
    // Table 1 gives 9811 its 30.00 and table 2 gives 9812 its 41.50; 0 and -3 must give the same
    // as table 1. The cost does not depend on the table: 9811 keeps 12.50 in all four cases, and
    // 9813, with no rows, stays "-/-".
    const struct {
        int tabela;
        QMap<int, QString> esperado;
    } casos[] = {
        {1, {{9811, "30.00/12.50"}, {9812, "-/-"}, {9813, "-/-"}}},
        {2, {{9811, "-/12.50"}, {9812, "41.50/-"}, {9813, "-/-"}}},
        {0, {{9811, "30.00/12.50"}, {9812, "-/-"}, {9813, "-/-"}}},
        {-3, {{9811, "30.00/12.50"}, {9812, "-/-"}, {9813, "-/-"}}},
    };
    for (const auto& c : casos) {
        // Adds the table number to a failure, as the four cases share one line of comparison.
        SCOPED_TRACE(c.tabela);
        EXPECT_EQ(pesquisa(c.tabela), c.esperado);
    }

    // The record still reads and writes Produtos alone: the values never
    // reach the price or company tables.
    abreExame(9811);
    // Saves through the same dataset that has just carried the joined prices and costs, now
    // reloaded by abreExame as a single record.
    Guard([&] {
        ds->Edit();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Preçário teste glicemia em jejum"));
        ds->Post();
        pAplicaJuntos({ds});
    });
    // The log is not cleared in this test, so a message from the searches would fail here as well.
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Produtos"), QStringLiteral("ID_Produto = 9811 AND Descricao = 'Preçário teste glicemia em jejum'")),
              1);
    // Both prices of 9811, company 1's 30.00 and company 2's 98.00, must still be there, hence 2.
    EXPECT_EQ(linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_Produto = 9811 AND Vlr_Venda IN (30.00, 98.00)")), 2);
    EXPECT_EQ(linhas(QStringLiteral("Prod_Emp"), QStringLiteral("ID_Produto = 9811 AND ID_Empresa = 1 AND Vlr_Custo = 12.50")), 1);
}

TEST_F(Exames, SuppliersPageListsWhoPerformsTheExamAndTheDefaultIsChosenAmongLaboratories)
{
    // Two suppliers perform the exam; only the first is a laboratory.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fone1, Fornecedor) VALUES"
                       " (9811, 'Laboratório Central', '1133334444', 1), (9812, 'Clínica Parceira', '1155556666', 1)"
                       " ON CONFLICT DO NOTHING"));
    // In this column 0 marks a laboratory and 1 does not: 9811 is offered as default supplier
    // below and 9812 is left out.
    sql(QStringLiteral("INSERT INTO For_Cfg (ID_Fornecedor, Laboratorio) VALUES (9811, 0), (9812, 1) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO For_Produtos (ID_Empresa, ID_Fornecedor, ID_Produto, DscExame, Vlr_Custo, Vlr_Venda,"
                       " Tipo_Produto) VALUES (1, 9811, 9802, 'Espirometria ocupacional', 20.00, 35.00, 0),"
                       " (1, 9812, 9802, 'Espirometria ocupacional', 25.00, 40.00, 0) ON CONFLICT DO NOTHING"));
    // The logged company's service codes, and one of another company.
    sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                       " VALUES (981, 1, '04.03', 'Clínicas e laboratórios', 2), (982, 1, '04.02', 'Análises clínicas',"
                       " 5), (983, 2, '17.01', 'Assessoria', 3) ON CONFLICT DO NOTHING"));
    abreExame(9802);
    comForm<TFrmCadExames>(4, acEditar, [&](TFrmCadExames& f) {
        EXPECT_EQ(f.LcbCodServico->count(), 0) << "no service code stored yet";
        Q_EMIT f.LcbCodServico->dropDown();
        QStringList codigos;
        for (int i = 0; i < f.LcbCodServico->count(); ++i)
            codigos << f.LcbCodServico->itemText(i);
        // In order of code, although 04.03 was inserted first, and without company 2's 17.01. The
        // rate is part of the text, with a comma and two decimals: 5 becomes 5,00%.
        EXPECT_EQ(codigos, (QStringList{"04.02 Alíquota :5,00%", "04.03 Alíquota :2,00%"}));
        const int clinicas = f.LcbCodServico->findText(QStringLiteral("04.03 Alíquota :2,00%"));
        f.LcbCodServico->setCurrentIndex(clinicas);
        // Sent by hand because setCurrentIndex does not emit it; this stands for the user's pick,
        // which must reach Prod_Emp as 981.
        Q_EMIT f.LcbCodServico->activated(clinicas);

        // The page is shown before its data is checked, as a user would reach it.
        f.PgcProduto->setCurrentWidget(f.TbsFornecedores);
        ClientDataSet* fornecedores = f.CdsFornecedores;
        ASSERT_TRUE(fornecedores->Active());
        EXPECT_EQ(fornecedores->RecordCount(), 2);
        ASSERT_TRUE(fornecedores->Locate(QStringLiteral("Nome_Fornecedor"), QStringLiteral("Clínica Parceira")));
        // Stored as digits and masked only for display: 1155556666 becomes (11)5555-6666.
        EXPECT_EQ(fornecedores->FieldByName(QStringLiteral("Fone1"))->DisplayText(), QStringLiteral("(11)5555-6666"));
        EXPECT_EQ(fornecedores->FieldByName(QStringLiteral("Vlr_Venda"))->AsFloat(), 40.0);
        // No default yet: one empty choice until the list drops down, which
        // offers the laboratories only.
        EXPECT_EQ(f.CdsForPadrao->RecordCount(), 1);
        // The empty choice is a record of its own, which is why the count is 1 and not 0 with no
        // supplier chosen.
        EXPECT_TRUE(f.CdsForPadrao->FieldByName(QStringLiteral("ID_ForPadrao"))->IsNull());
        Q_EMIT f.LcbForPadrao->dropDown();
        ASSERT_GE(f.LcbForPadrao->findText(QStringLiteral("Laboratório Central")), 0);
        // findText gives -1 when the text is absent, so the clinic must not be listed although it
        // performs the exam.
        EXPECT_LT(f.LcbForPadrao->findText(QStringLiteral("Clínica Parceira")), 0);
        const int laboratorio = f.LcbForPadrao->findText(QStringLiteral("Laboratório Central"));
        f.LcbForPadrao->setCurrentIndex(laboratorio);
        Q_EMIT f.LcbForPadrao->activated(laboratorio);
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    }, log);
    // Joining with || gives NULL if either side is NULL, so the text matches only when both
    // choices were saved: supplier 9811 and service code 981, the row of 04.03.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_ForPadrao || '/' || ID_TabCodServico FROM Prod_Emp"
                                      " WHERE ID_Empresa = 1 AND ID_Produto = 9802"))
                  .toString(),
              QStringLiteral("9811/981"));

    // Opened again, each list holds only the stored choice, shown by name;
    // Delete empties the default supplier.
    abreExame(9802);
    comForm<TFrmCadExames>(4, acEditar, [&](TFrmCadExames& f) {
        // One record although the company has two codes: the full list is read only on dropping
        // down, and the stored code is enough to show its text.
        EXPECT_EQ(f.CdsTab_CodServico->RecordCount(), 1);
        EXPECT_EQ(f.LcbCodServico->currentText(), QStringLiteral("04.03 Alíquota :2,00%"));
        f.PgcProduto->setCurrentWidget(f.TbsFornecedores);
        EXPECT_EQ(f.CdsForPadrao->RecordCount(), 1);
        EXPECT_EQ(f.LcbForPadrao->currentText(), QStringLiteral("Laboratório Central"));
        QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent delivers the key before it returns and needs no focus, so the field can be
        // checked on the next line.
        QCoreApplication::sendEvent(f.LcbForPadrao, &apaga);
        EXPECT_TRUE(f.CdsProd_Emp->FieldByName(QStringLiteral("ID_ForPadrao"))->IsNull());
        f.BtnOk->click();
    }, log);
    // Read from the server, so the emptied default is known to be saved and not just cleared in
    // the form.
    EXPECT_TRUE(valorSql(QStringLiteral("SELECT ID_ForPadrao FROM Prod_Emp WHERE ID_Empresa = 1 AND ID_Produto = 9802"))
                    .isNull());
}

} // namespace
