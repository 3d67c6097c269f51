// The exam results' search on fixture exams of a real server: the company
// code (a client or a partner, anything else refused), the search without a
// filter (the chosen result, the medical exams left out unless asked for),
// the count, the filters locked until "Nova Pesquisa", the date filter's
// refusals and one day; a double click opens the exam procedure form on the
// exam read again (origin 2), the same exam twice read once, and a result
// saved there shows in the list's row; module 55 from the main window.

#include "../config/PercursoTestSupport.h"
#include "FuncionarioClinicaSupport.h"
#include "PercursoClinicaSupport.h"

#include "clinic/UAtend_Procedimentos.h"
#include "clinic/UResultadoExames.h"

#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/TagHint.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <set>
#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// Drives the real search form against rows that the first test's set-up writes once and that the
// later tests share. The fixture's helpers stand in for the user: they type a code, empty the
// dates, press the search button and read the listed exams back as a set of keys. One button both
// searches and resets, so a test has to call pesquisa and novaPesquisa in turn. Dialogs opened by
// the form are answered by a ModalScope handler, which must exist before the click that opens
// them. A test that changes a shared row puts it back before it ends.
constexpr int kChefe = 970001;
constexpr int kCliente = 970010;
constexpr int kParceiro = 970011;
constexpr int kFornecedor = 970012; // neither client nor partner
constexpr int kFuncionario = 970020;
constexpr int kFuncParceiro = 970021;
// Both ids lie above 7, the bound the search's statement uses to leave out the medical exams. The
// set-up's exam 2 falls below it, so 2 is hidden while 970201 and 970202 are listed.
constexpr int kHemograma = 970201;
constexpr int kRaioX = 970202;
// Attendances: the client's employee today and five days ago, the partner's
// employee today.
constexpr int kA1 = 970101, kA2 = 970102, kA3 = 970103;
const QString kSenha = QStringLiteral("Ch3fe");

using Chave = std::pair<int, int>; // ID_Atendimento, ID_Exame

// Holds the shared rows and the steps of a search. The tests compare exams by the pair of
// attendance and exam, since the same exam occurs in more than one attendance: kHemograma is in
// kA1 and kA2.
class ResultadoExames : public PercursoClinica {
protected:
    void SetUp() override
    {
        // The base set-up runs for each test; what follows it runs for the first one alone.
        PercursoClinica::SetUp();
        static bool feito = false;
        // exchange returns the old value, false on the first call and true afterwards, so the
        // inserts with fixed ids are not repeated against rows that already exist.
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia70"), kSenha);
        // Each person has one of the three flags Cliente, Parceiro and Fornecedor set, so a
        // refusal or a match in the company test can come from that flag alone. The codes typed in
        // the tests are ID_Pessoa values such as 970010, not Cod_Cliente values such as 5101.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cod_Cliente, Tipo_Pessoa, Cliente, Parceiro,"
                           " Fornecedor, Status) VALUES (%1, 'Fundição Resultado', 5101, 1, 1, 0, 0, 0),"
                           " (%2, 'Parceira Resultado', 5102, 1, 0, 1, 0, 0),"
                           " (%3, 'Fornecedor Resultado', 5103, 1, 0, 0, 1, 0)")
                .arg(kCliente)
                .arg(kParceiro)
                .arg(kFornecedor));
        // The last argument is the employee's short code, the one typed in the form: 970020 % 1000
        // gives 20 and 970021 % 1000 gives 21.
        for (const auto& [id, cliente, nome] : {std::tuple{kFuncionario, kCliente, "Rita Resultado"},
                                                std::tuple{kFuncParceiro, kParceiro, "Otto Resultado"}})
            fFuncionarioClinica(id, cliente, QString::fromUtf8(nome), id % 1000);
        // Exam 2 may already be in the database, hence the ON CONFLICT clause; the two exams
        // inserted next have ids of this fixture and need none.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (2, 'Exame Clínico', 0, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (%1, 'Hemograma Resultado', 0, 0), (%2, 'Raio X Resultado', 0, 0)")
                .arg(kHemograma)
                .arg(kRaioX));
        // dias counts days back from the server's CURRENT_DATE, so kA2 with 5 stays five days old
        // whatever day the tests run.
        const struct {
            int id, cliente, funcionario, dias;
        } atendimentos[] = {{kA1, kCliente, kFuncionario, 0}, {kA2, kCliente, kFuncionario, 5},
                            {kA3, kParceiro, kFuncParceiro, 0}};
        for (const auto& a : atendimentos)
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Cod_Senha, Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status,"
                               " Orig_Registro, Dta_IniAtend, Dta_Cad) VALUES (%1, 1, %2, %3, '7', 3, %4, 0, 1, 0, 0, 1,"
                               " CURRENT_DATE - %5, CURRENT_DATE - %5)")
                    .arg(a.id)
                    .arg(a.cliente)
                    .arg(a.funcionario)
                    .arg(a.cliente == kParceiro ? 2 : 0)
                    .arg(a.dias));
        // Exams: without result (the medical exam among them), one of them
        // owing a report; one requested; the older attendance's.
        const struct {
            // deveLaudo is 0 for an exam that owes a report and 1 for one that does not. The one
            // row with 0 is kA1 with kHemograma, which is what the "Deve Laudo" search must find.
            // dias goes into the exam's own Dta_Cad, the column the date filter compares, so it
            // repeats the age of the attendance.
            int atendimento, exame, resultado, deveLaudo, dias;
        } exames[] = {
            {kA1, 2, 0, 1, 0},          {kA1, kHemograma, 0, 0, 0}, {kA1, kRaioX, 1, 1, 0},
            {kA2, kHemograma, 0, 1, 5}, {kA3, kRaioX, 0, 1, 0},
        };
        for (const auto& e : exames)
            sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Tipo_UnidAtend, ID_UnidAtend,"
                               " Resultado, Status, Cobrado, Estavel, Ocupacional, ordExame, indRecusa, DeveLaudo,"
                               " ID_Usu_Cad, Dta_Cad) VALUES (%1, %2, 0, 1, %3, 0, 1, 1, 0, 2, 1, %4, 1,"
                               " CURRENT_DATE - %5)")
                    .arg(e.atendimento)
                    .arg(e.exame)
                    .arg(e.resultado)
                    .arg(e.deveLaudo)
                    .arg(e.dias));
    }

    // The caller owns the form, and it is shown without a modal loop, so the test goes on driving
    // it directly.
    std::unique_ptr<TFrmResultadoExames> formulario()
    {
        auto f = std::make_unique<TFrmResultadoExames>();
        f->show();
        return f;
    }

    // The code typed and the edit left.
    static void codigo(QLineEdit* e, const QString& texto)
    {
        // Typing alone does not finish the edit: QLineEdit emits editingFinished on Return or on
        // losing the focus, so the signal is emitted here by hand to run the lookup.
        digita(e, texto);
        Q_EMIT e->editingFinished();
    }

    // Both dates emptied ("Selecione »").
    static void semDatas(TFrmResultadoExames& f)
    {
        // A new form starts with today in both dates, which would hide the five-day-old exam of
        // kA2. Tests that expect it must empty the dates first.
        for (DBDataPicker* p : {f.DtpDta_Inicial, f.DtpDta_Final}) {
            p->setFocus();
            QTest::keyClick(p, Qt::Key_Delete);
            EXPECT_EQ(p->text(), QStringLiteral("Selecione »"));
        }
    }

    // The exams listed; the list back on its first row.
    static std::set<Chave> listados(ClientDataSet* ds)
    {
        std::set<Chave> r;
        // A closed list counts as no exams, so a refused search can be checked as an empty set
        // instead of failing on the read.
        if (!ds->Active())
            return r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r.insert({fInteiroCampo(ds, "ID_Atendimento"), fInteiroCampo(ds, "ID_Exame")});
        // The walk leaves the dataset past its last row. Going back matters to a test that double
        // clicks straight after a search, without locating a row.
        ds->First();
        return r;
    }

    // "Pesquisa", then the exams found (the form left on "Nova Pesquisa").
    std::set<Chave> pesquisa(TFrmResultadoExames& f)
    {
        // Messages of earlier steps are dropped, so whatever the log holds afterwards comes from
        // this search.
        log.clear();
        f.BtnPesquisa->click();
        return listados(f.CdsExames);
    }

    // Frees the form for the next search. The caption is checked before the click because on
    // "Pesquisa" the same click would start a search instead of clearing one. A failed ASSERT
    // leaves this helper, not the test that called it.
    static void novaPesquisa(TFrmResultadoExames& f)
    {
        ASSERT_EQ(f.BtnPesquisa->text(), QStringLiteral("Nova Pesquisa"));
        f.BtnPesquisa->click();
    }

    // The widgets a search must lock and a reset must free, the two lookup labels included, since
    // a click on them could otherwise change the filter under a finished search.
    static QList<QWidget*> filtros(TFrmResultadoExames& f)
    {
        return {f.EdID_Cliente, f.LbPesqEmpresa, f.EdCod_Funcionario, f.LbPesqFuncionario, f.DtpDta_Inicial,
                f.DtpDta_Final, f.RgpResutado, f.CkbExMedico, f.CkbDeveLaudo};
    }

    static void resultado(TFrmResultadoExames& f, int i)
    {
        // The index is the button's place among the group's radio buttons; here 0 selects result 0
        // and 1 selects result 1. click() acts as the user does, so the form's own handlers run.
        f.RgpResutado->findChildren<QRadioButton*>().at(i)->click();
    }
};

// Refused and accepted codes alternate, so a refusal after a match also proves that the earlier
// company's name is wiped: 970999 follows kParceiro and must leave the name empty. The second half
// checks that the employee depends on the company and that both reach the search.
TEST_F(ResultadoExames, TheCompanyCodeTakesAClientOrAPartnerOnly)
{
    auto f = formulario();
    EXPECT_TRUE(f->EdCod_Funcionario->isReadOnly()) << "no employee before a company";
    const struct {
        int codigo;
        const char* nome; // empty: not found
    } casos[] = {
        {kFornecedor, ""},
        {kParceiro, "Parceira Resultado"},
        {970999, ""},
        {kCliente, "Fundição Resultado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        log.clear();
        codigo(f->EdID_Cliente, QString::number(c.codigo));
        const QString nome = QString::fromUtf8(c.nome);
        EXPECT_EQ(f->EdNome_Empresa->text(), nome);
        if (nome.isEmpty()) {
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
            EXPECT_TRUE(f->EdCod_Funcionario->isReadOnly());
        } else {
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            // The label's Tag carries the chosen company's id, while the edit beside it shows the
            // name.
            EXPECT_EQ(Tag(f->LbID_Cliente), c.codigo);
            EXPECT_FALSE(f->EdCod_Funcionario->isReadOnly());
        }
    }
    // The employee's code of the chosen company; another company empties it.
    codigo(f->EdCod_Funcionario, QString::number(kFuncionario % 1000));
    EXPECT_EQ(f->EdNome_Funcionario->text(), QStringLiteral("Rita Resultado"));
    // The short code 20 was typed, but the Tag holds the person's full id, 970020.
    EXPECT_EQ(Tag(f->LbFuncionario), kFuncionario);
    codigo(f->EdID_Cliente, QString::number(kParceiro));
    EXPECT_TRUE(f->EdCod_Funcionario->text().isEmpty());
    EXPECT_TRUE(f->EdNome_Funcionario->text().isEmpty());
    // Text and Tag must both go. A Tag left at 970020 would keep an employee of the former company
    // behind an empty edit.
    EXPECT_EQ(Tag(f->LbFuncionario), 0);
    // The partner's search lists its attendance's exams only.
    semDatas(*f);
    EXPECT_EQ(pesquisa(*f), (std::set<Chave>{{kA3, kRaioX}}));
    novaPesquisa(*f);
    // The code emptied: no company, every company's exams.
    codigo(f->EdID_Cliente, QString());
    EXPECT_TRUE(f->EdNome_Empresa->text().isEmpty());
    EXPECT_EQ(Tag(f->LbID_Cliente), 0);
    EXPECT_TRUE(f->EdCod_Funcionario->isReadOnly());
    // With no company the employee edit is locked again and the search spans both companies: two
    // exams of the client and one of the partner, all with result 0.
    EXPECT_EQ(pesquisa(*f), (std::set<Chave>{{kA1, kHemograma}, {kA2, kHemograma}, {kA3, kRaioX}}));
}

// Runs several searches on one form, undoing each filter before trying the next, so every expected
// set follows from the filter just changed.
TEST_F(ResultadoExames, TheSearchListsTheChosenResultAndLocksItsFiltersUntilANewSearch)
{
    auto f = formulario();
    // The dates start at the working date, the result at "Não Realizado".
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(f->DtpDta_Inicial->text(), hoje);
    EXPECT_EQ(f->DtpDta_Final->text(), hoje);
    EXPECT_EQ(fInteiroCampo(f->CdsFiltro, "Resultado", -1), 0);
    EXPECT_EQ(f->LbQtde->text(), QStringLiteral("Quantidade: 0"));

    // Without any filter: every exam without result, but the medical exams.
    semDatas(*f);
    const std::set<Chave> semResultado{{kA1, kHemograma}, {kA2, kHemograma}, {kA3, kRaioX}};
    EXPECT_EQ(pesquisa(*f), semResultado);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    // The label also guards what the set cannot show: a row listed twice would collapse in the set
    // but raise this count above 3.
    EXPECT_EQ(f->LbQtde->text(), QStringLiteral("Quantidade: 3"));
    EXPECT_EQ(f->BtnPesquisa->text(), QStringLiteral("Nova Pesquisa"));
    EXPECT_EQ(f->DBGridExames->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Exame"));
    for (QWidget* w : filtros(*f))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // "Nova Pesquisa" clears the list and frees the filters.
    novaPesquisa(*f);
    EXPECT_FALSE(f->CdsExames->Active());
    EXPECT_EQ(f->LbQtde->text(), QStringLiteral("Quantidade: 0"));
    EXPECT_EQ(f->BtnPesquisa->text(), QStringLiteral("Pesquisa"));
    for (QWidget* w : filtros(*f))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // "Incluir Exame Médico" adds them; "Deve Laudo" keeps the exams owing a report.
    f->CkbExMedico->click();
    // The one addition is exam 2 of kA1, which has result 0 like the others, so the count goes
    // from 3 to 4.
    std::set<Chave> comMedico = semResultado;
    comMedico.insert({kA1, 2});
    EXPECT_EQ(pesquisa(*f), comMedico);
    EXPECT_EQ(f->LbQtde->text(), QStringLiteral("Quantidade: 4"));
    novaPesquisa(*f);
    // The medical exams are switched off again first, so that "Deve Laudo" is tested alone.
    f->CkbExMedico->click();
    f->CkbDeveLaudo->click();
    EXPECT_EQ(pesquisa(*f), (std::set<Chave>{{kA1, kHemograma}}));
    novaPesquisa(*f);
    f->CkbDeveLaudo->click();
    // Another result.
    resultado(*f, 1);
    EXPECT_EQ(pesquisa(*f), (std::set<Chave>{{kA1, kRaioX}}));
    novaPesquisa(*f);
    // Back to result 0, which the date searches below rely on when they expect semResultado again.
    resultado(*f, 0);

    // The dates: each refusal searches nothing; equal dates are one day.
    const QDate d = QDate::currentDate();
    // An invalid QDate stands for a date left empty.
    const struct {
        QDate inicial, final;
        const char* recusa;
    } datas[] = {
        {d, d.addDays(-1), "A data início do filtro não pode ser maior que a data final."},
        {d, QDate(), "É obrigatório o preenchimento da data final do filtro ou limpar a data início."},
        {QDate(), d, "É obrigatório o preenchimento da data do início do filtro ou limpar a data final."},
    };
    for (const auto& c : datas) {
        SCOPED_TRACE(c.recusa);
        // Both dates are emptied for each case, or a date chosen in the case before would fill the
        // side that is meant to be missing.
        semDatas(*f);
        if (c.inicial.isValid())
            calendario(f->DtpDta_Inicial, c.inicial);
        if (c.final.isValid())
            calendario(f->DtpDta_Final, c.final);
        EXPECT_TRUE(pesquisa(*f).empty());
        EXPECT_EQ(log.texts(), QStringList{QString::fromUtf8(c.recusa)});
        // After a refusal the button still says "Pesquisa" and the filters stay free, so the next
        // case can search without a reset in between.
        EXPECT_EQ(f->BtnPesquisa->text(), QStringLiteral("Pesquisa"));
        EXPECT_TRUE(f->DtpDta_Inicial->isEnabled());
    }
    calendario(f->DtpDta_Inicial, d.addDays(-5));
    calendario(f->DtpDta_Final, d.addDays(-5));
    EXPECT_EQ(pesquisa(*f), (std::set<Chave>{{kA2, kHemograma}}));
    novaPesquisa(*f);
    // The start stays five days back, so the range now runs from then to today and takes in both
    // ends: kA2 at the start, kA1 and kA3 at the end.
    calendario(f->DtpDta_Final, d);
    EXPECT_EQ(pesquisa(*f), semResultado);
}

// Counts the openings of the detail dataset apart from the openings of the form, which shows when
// the form is reopened on data already read.
TEST_F(ResultadoExames, ADoubleClickOpensTheProcedureFormOnTheExamReadOnceForTheSameExam)
{
    auto f = formulario();
    semDatas(*f);
    codigo(f->EdID_Cliente, QString::number(kCliente));
    ASSERT_EQ(pesquisa(*f), (std::set<Chave>{{kA1, kHemograma}, {kA2, kHemograma}}));
    int leituras = 0;
    // AfterOpen fires once for each opening of the dataset, so the counter is the number of reads.
    // It is set after the search, before the first double click.
    f->CdsAtend_ExamesResut->AfterOpen = [&](ClientDataSet&) { ++leituras; };
    QList<Chave> abertos;
    ModalScope modal([&](QDialog* d) {
        auto* p = dynamic_cast<TFrmAtend_Procedimentos*>(d);
        // Any other dialog is cancelled, so an unexpected one cannot hold up the test; it shows as
        // a missing entry in abertos.
        if (!p)
            return int(mrCancel);
        EXPECT_EQ(Tag(p->DsAtend_Exames), 2);
        // One dataset serves as both the exam and the attendance of the procedure form, so its row
        // has to carry the fields of both.
        EXPECT_EQ(p->Exame(), f->CdsAtend_ExamesResut);
        EXPECT_EQ(p->Atendimento(), f->CdsAtend_ExamesResut);
        EXPECT_EQ(p->CdsExamesLista, f->CdsExames);
        EXPECT_EQ(p->EdDsc_Exame->text(), QStringLiteral("Hemograma Resultado"));
        EXPECT_TRUE(p->DBRgpResultado->isEnabled()) << "an open attendance's exam is editable";
        abertos << Chave{fInteiroCampo(p->Exame(), "ID_Atendimento"), fInteiroCampo(p->Exame(), "ID_Exame")};
        // Cancelling leaves the exam unsaved, so the same row can be opened again with its data as
        // they were.
        p->BtnCancelar->click();
        return p->result();
    });
    const auto duploClique = [&](int atendimento) {
        // The attendance alone identifies the row, because this list holds one exam for each of
        // the client's two attendances.
        ASSERT_TRUE(f->CdsExames->Locate(QStringLiteral("ID_Atendimento"), atendimento));
        Q_EMIT f->DBGridExames->dblClicked();
    };
    duploClique(kA1);
    EXPECT_EQ(leituras, 1);
    duploClique(kA1);
    EXPECT_EQ(leituras, 1) << "the same exam is not read again";
    duploClique(kA2);
    EXPECT_EQ(leituras, 2);
    // Three forms opened from two reads: the second form on kA1 used the data read for the first.
    EXPECT_EQ(abertos, (QList<Chave>{{kA1, kHemograma}, {kA1, kHemograma}, {kA2, kHemograma}}))
        << log.texts().join(u'|').toStdString();

    // An exam no longer there opens nothing.
    sql(QStringLiteral("UPDATE Atend_Exames SET ID_Atendimento = %1 WHERE ID_Atendimento = %2 AND ID_Exame = %3")
            .arg(kA3)
            .arg(kA1)
            .arg(kHemograma));
    // The list was not searched again, so it still shows the moved exam and Locate finds it. The
    // last exam read was kA2's, so kA1 needs a new read, which raises the count to 3 and finds no
    // row.
    duploClique(kA1);
    // The exam goes back to kA1, since the other tests expect it there.
    sql(QStringLiteral("UPDATE Atend_Exames SET ID_Atendimento = %1 WHERE ID_Atendimento = %2 AND ID_Exame = %3")
            .arg(kA1)
            .arg(kA3)
            .arg(kHemograma));
    EXPECT_EQ(leituras, 3);
    EXPECT_EQ(abertos.size(), 3);
}

// Follows a saved result to the two places it must reach: the database and the row of the list
// that is already open.
TEST_F(ResultadoExames, AResultSavedInTheProcedureFormShowsInTheListsRow)
{
    auto f = formulario();
    semDatas(*f);
    resultado(*f, 1);
    ASSERT_EQ(pesquisa(*f), (std::set<Chave>{{kA1, kRaioX}}));
    // Without this flag the test would pass over the handler's checks unnoticed if the form never
    // opened.
    bool visto = false;
    ModalScope modal([&](QDialog* d) {
        auto* p = dynamic_cast<TFrmAtend_Procedimentos*>(d);
        if (!p)
            return int(mrCancel);
        visto = true;
        ClientDataSet* e = p->Exame();
        // The values are set on the form's dataset, not through its widgets; the OK button then
        // saves them by the form's own path.
        e->Edit();
        e->FieldByName(QStringLiteral("Resultado"))->SetAsInteger(2);
        e->FieldByName(QStringLiteral("Dta_Exame"))->SetValue(QDate::currentDate());
        log.clear();
        p->BtnOk->click();
        EXPECT_EQ(p->result(), mrOk) << log.texts().join(u'|').toStdString();
        return p->result();
    });
    Q_EMIT f->DBGridExames->dblClicked();
    ASSERT_TRUE(visto);
    // Read straight from the table, so it proves the save and not just a change in the dataset's
    // memory.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Resultado FROM Atend_Exames WHERE ID_Atendimento = %1 AND ID_Exame = %2")
                           .arg(kA1)
                           .arg(kRaioX))
                  .toInt(),
              2);
    // The list is not read again: its row takes the new result.
    EXPECT_EQ(f->CdsExames->RecordCount(), 1);
    // The search asked for result 1, yet the row stays with result 2. A new search would have
    // dropped it, which is how these checks tell an updated row from a reread list.
    EXPECT_EQ(fInteiroCampo(f->CdsExames, "Resultado", -1), 2);
    EXPECT_EQ(fInteiroCampo(f->CdsExames, "ResultadoCalc", -1), 1) << "the mark of an exam with result";
    EXPECT_EQ(f->LbQtde->text(), QStringLiteral("Quantidade: 1"));
    // Restores the exam as the set-up wrote it, with result 1 and no exam date; the search for
    // result 1 in the other tests depends on it.
    sql(QStringLiteral("UPDATE Atend_Exames SET Resultado = 1, Dta_Exame = NULL WHERE ID_Atendimento = %1"
                       " AND ID_Exame = %2")
            .arg(kA1)
            .arg(kRaioX));
}

// Logs in as the supervisor created by the set-up and reaches the form through its menu entry,
// which checks that the entry opens this form and that it works when shown modally.
TEST_F(ResultadoExames, FromTheMainWindowItIsModule55)
{
    RespostaLogin chefe{QStringLiteral("sonia70"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    bool visto = false;
    ModalScope modal([&](QDialog* d) {
        auto* r = dynamic_cast<TFrmResultadoExames*>(d);
        if (!r)
            return int(mrCancel);
        visto = true;
        EXPECT_EQ(r->windowTitle(), QStringLiteral("Vemo® q5 - Resultado de Exames"));
        codigo(r->EdID_Cliente, QString::number(kParceiro));
        EXPECT_EQ(r->EdNome_Empresa->text(), QStringLiteral("Parceira Resultado"));
        semDatas(*r);
        EXPECT_EQ(pesquisa(*r), (std::set<Chave>{{kA3, kRaioX}})) << log.texts().join(u'|').toStdString();
        // Closing ends the modal loop; without it the choice of the entry below would not return.
        r->close();
        return r->result();
    });
    // The handler runs inside this call, so visto is already settled when the next line reads it.
    fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Resultado de Exames"));
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
}

} // namespace
