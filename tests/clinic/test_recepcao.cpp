// The reception desk on fixture attendances of a real server: the day lists
// as the desk asks for them (Filtro 0), the form's status filters and orders,
// the detail texts, the doctor filter, the calendar, and the road from the
// main window: module 52 opens, yesterday offers no "Novo Atendimento", a row
// opens the attendance record, "Novo Atendimento" asks for the registered
// new-attendance dialog; a new attendance joins the desk's list and the desk
// remembers its company; the desk of the accredited application.

#include "../config/PercursoTestSupport.h"
#include "PercursoClinicaSupport.h"

#include "clinic/UAtendimentos.h"
#include "clinic/UAbrirAtendimentoRegras.h"
#include "clinic/UNovoAtend.h"
#include "clinic/UNovoAtend_Recepcao.h"
#include "clinic/URecepcao.h"
#include "clinic/URecepcaoRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UPermissao.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/TagHint.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace vemo;
using namespace vemo::test;

namespace {

// Doctors, units, the client and the employees all become rows of Pessoas under these numbers, so
// no two of them may be equal. Lotações, cargos and attendances go to other tables but keep to the
// same range.
constexpr int kChefe = 972001;
constexpr int kMedico = 972002;
constexpr int kOutroMedico = 972003;
constexpr int kOutraUnidade = 972005;
constexpr int kCliente = 972010;
constexpr int kLocal = 972011;
constexpr int kAmbiente = 972012;
constexpr int kCargo = 972013;
constexpr int kFuncionario = 972020;
constexpr int kFuncionario2 = 972021;
// Today at the unit: the doctor's two (one released), the other doctor's
// one; one at another unit; one of yesterday.
constexpr int kA1 = 972101, kA2 = 972102, kA3 = 972103, kA4 = 972104, kA5 = 972105;
// Shared by the supervisor of the seed and the receptionists that the rights tests create, so each
// login below passes this one constant.
const QString kSenha = QStringLiteral("R3cep");

// Plain functions only, so this is a TEST and not a TEST_F: it runs without the fixture, its seed
// or a form.
TEST(RecepcaoRegras, StatusFilterAttendanceKindAndNewAttendanceDay)
{
    const struct {
        // The number is the position in the status combo, one more than the stored Status:
        // position 2 must filter on Status = 1. Mixing up the two scales would show the wrong half
        // of the day.
        int status;
        const char* filtro;
    } filtros[] = {{0, ""}, {1, "Status = 0"}, {2, "Status = 1"}};
    for (const auto& c : filtros)
        EXPECT_EQ(clinic::fFiltroStatusRecepcao(c.status), QString::fromLatin1(c.filtro)) << c.status;
    // Of these values 1 alone reads as "Avulso"; 0, 2 and a null column must all fall to
    // "Contrato", so a missing value never shows as a single attendance.
    const struct {
        QVariant atendimento;
        const char* texto;
    } tipos[] = {{1, "Avulso"}, {0, "Contrato"}, {2, "Contrato"}, {QVariant(), "Contrato"}};
    for (const auto& c : tipos)
        EXPECT_EQ(clinic::fTextoAtendimento(c.atendimento), QString::fromLatin1(c.texto)) << c.texto;
    // The rule takes both the day and today as arguments, so a fixed date makes the result
    // independent of the clock.
    const QDate hoje(2026, 5, 12);
    EXPECT_TRUE(clinic::fNovoAtendimentoPermitido(hoje, hoje));
    EXPECT_FALSE(clinic::fNovoAtendimentoPermitido(hoje.addDays(-1), hoje));
    // An invalid date is refused like a past day.
    EXPECT_FALSE(clinic::fNovoAtendimentoPermitido(QDate(), hoje));
    // The partner's doctors: the unit bound, never pasted.
    const clinic::ConsultaMedicos c = clinic::fConsultaMedicosRecepcao(true, 4321);
    // 4321 serves as a marker: it has to be absent from the SQL text and present among the bound
    // values. Without the partner flag the same number is passed and nothing is bound.
    EXPECT_FALSE(c.sSQL.contains(QStringLiteral("4321")));
    EXPECT_EQ(c.valores.value(QStringLiteral("ID_Empresa")).toInt(), 4321);
    EXPECT_TRUE(clinic::fConsultaMedicosRecepcao(false, 4321).valores.isEmpty());
}

// The fixture seeds its rows once and shares them between its tests, while each test opens its own
// form. Exact expectations such as {kA2, kA1, kA3} therefore hold only as long as no earlier test
// leaves another attendance of today at unit 1.
class Recepcao : public PercursoClinica {
protected:
    void SetUp() override
    {
        PercursoClinica::SetUp();
        // std::exchange returns the old value and stores true, so the first test gets false and
        // seeds, and later ones return early. The base SetUp stays above this check because it has
        // to run for every test. The flag goes up before the first insert, so a seeding that stops
        // half way is not tried again over existing rows.
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Rui Recepção"), QStringLiteral("rui72"), kSenha);
        fUnidadeComMedico(kMedico, QStringLiteral("Dra. Ana Recepção"));
        // The second unit is a row of Pessoas like the doctor; attendances point to it through
        // ID_UnidAtend.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (%1, 'Dr. Beto Balcão', 0),"
                           " (%2, 'Outra Unidade', 0)")
                .arg(kOutroMedico)
                .arg(kOutraUnidade));
        // The client's code 5581 differs from its key 972010, so a check can tell which of the two
        // a field shows.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cod_Cliente, Tipo_Pessoa, Cliente, Status) VALUES"
                           " (%1, 'Metalúrgica Balcão', 5581, 1, 1, 0)")
                .arg(kCliente));
        // Site and environment live in the same table and differ by Tipo_Lotacao: 1 for "Filial
        // Sul", 2 for "Prensas". The marker %3 stands twice and one arg() fills both places.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %3, 1, 1, 'Filial Sul', 'F-9', 0, 0),"
                           " (%2, %3, 2, 1, 'Prensas', 'AMB-3', 0, 0)")
                .arg(kLocal)
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Prensista', 'CG-3', 0)")
                .arg(kCargo)
                .arg(kCliente));
        // Each employee takes three rows: the person, the personal data and the link to the
        // client. In the link %2 fills both ID_Funcionario and Cod_Funcionario, which is why a
        // later test can type the key into the employee code field.
        for (const auto& [id, nome] : {std::pair{kFuncionario, "Lia Prensista"}, std::pair{kFuncionario2, "Ivo Soldador"}}) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Tipo_Pessoa, Funcionario, Status)"
                               " VALUES (%1, '%2', '12345678909', 0, 1, 0)")
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
            sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Foto) VALUES"
                               " (%1, '1988-07-09', 1, 1)")
                    .arg(id));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                               " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, %2, '%3', 1, 0, 0)")
                    .arg(kCliente)
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
        }
        // Times and tickets are set against each other so that the two orders differ. By time the
        // day at unit 1 runs kA2 08:00, kA1 08:30, kA3 09:00; by ticket it runs kA3 10, kA1 20,
        // kA2 30. kA4 at 08:10 would land between the first two if the unit were ignored. A local
        // of 0 means the client itself, and dias counts days back from today.
        const struct {
            int id, funcionario, tipo, atendimento, medico, unidade, local;
            const char* senha;
            const char* hora;
            int status, dias;
        } atendimentos[] = {
            {kA1, kFuncionario, 2, 0, kMedico, 1, 0, "20", "08:30", 0, 0},
            {kA2, kFuncionario2, 4, 1, kMedico, 1, kLocal, "30", "08:00", 1, 0},
            {kA3, kFuncionario2, 3, 0, kOutroMedico, 1, kLocal, "10", "09:00", 0, 0},
            {kA4, kFuncionario, 2, 0, kMedico, kOutraUnidade, 0, "40", "08:10", 0, 0},
            {kA5, kFuncionario, 6, 0, kMedico, 1, 0, "50", "10:00", 1, 1},
        };
        for (const auto& a : atendimentos) {
            // Each arg() fills the lowest marker still left, so the calls must follow the marker
            // numbers. %12 occurs twice and dates both the start and the registration: kA5 with
            // dias 1 gets yesterday at 10:00 and yesterday. The server's CURRENT_DATE dates the
            // rows and the client's date looks them up, so both clocks must show the same day.
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Cod_Senha, Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Medico, ID_Local,"
                               " ID_Lotacao, ID_Cargo, Dta_IniAtend, Status, Dta_Cad) VALUES (%1, 1, %2, %3, '%4', %5, %6, 0,"
                               " %7, %8, %9, %10, %11, (CURRENT_DATE - %12) + TIME '%13', %14, CURRENT_DATE - %12)")
                    .arg(a.id)
                    .arg(kCliente)
                    .arg(a.funcionario)
                    .arg(QLatin1String(a.senha))
                    .arg(a.tipo)
                    .arg(a.atendimento)
                    .arg(a.unidade)
                    .arg(a.medico)
                    .arg(a.local)
                    .arg(kAmbiente)
                    .arg(kCargo)
                    .arg(a.dias)
                    .arg(QLatin1String(a.hora))
                    .arg(a.status));
        }
    }

    // Collects one column in the dataset's current order and under its current filter, so a single
    // comparison checks both which rows are there and how they are sorted. An empty dataset gives
    // an empty list.
    static QList<int> ids(ClientDataSet* ds, const char* campo = "ID_Atendimento")
    {
        QList<int> r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QString::fromLatin1(campo))->AsInteger();
        // The walk moves the cursor the form's detail fields follow. It ends on the first row, not
        // on the one that was current before, so a test must Locate its row after calling this.
        ds->First();
        return r;
    }

    // The form is shown and not executed, so the test body keeps control and can drive the
    // handlers itself. The caller owns the form, which goes away at the end of the test.
    std::unique_ptr<TFrmRecepcao> recepcao()
    {
        auto f = std::make_unique<TFrmRecepcao>();
        f->show();
        return f;
    }
};

TEST_F(Recepcao, TheDeskDayListsHoldTheUnitsDayWithFiltro0)
{
    const QDate hoje = QDate::currentDate();
    // The parameters are positional: Filtro, unit, then the doctor for the doctor's list, then the
    // day. Filtro 0 returns both statuses, as kA2 with Status 1 stands beside kA1 with 0; Filtro 2
    // returns nothing for the same unit and day.
    const struct {
        const char* provedor;
        QList<QVariant> params;
        QList<int> esperados;
    } casos[] = {
        {"DspAtendimentosDia", {0, 1, hoje}, {kA2, kA1, kA3}},
        {"DspAtendimentosDia", {0, 1, hoje.addDays(-1)}, {kA5}},
        {"DspAtendimentosDia", {0, kOutraUnidade, hoje}, {kA4}},
        {"DspAtendimentosDia", {2, 1, hoje}, {}},
        {"DspAtendimentosMed", {0, 1, kMedico, hoje}, {kA2, kA1}},
        {"DspAtendimentosMed", {0, 1, kOutroMedico, hoje}, {kA3}},
    };
    for (const auto& c : casos) {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMAtendimentos, QString::fromLatin1(c.provedor), c.params);
        EXPECT_EQ(ids(&ds), c.esperados) << c.provedor << ' ' << c.params.first().toInt();
    }
    ClientDataSet dia;
    abreProvedor(dia, dm.DMAtendimentos, QStringLiteral("DspAtendimentosDia"), {0, 1, hoje});
    // kA2 is the row of this unit and day that has a site and a Status of 1, so neither check can
    // pass on a zero. Atendimentos stores only keys here, so the names must come from the
    // provider's own query.
    ASSERT_TRUE(dia.Locate(QStringLiteral("ID_Atendimento"), kA2));
    EXPECT_EQ(texto(&dia, "Nome_Cliente"), QStringLiteral("Metalúrgica Balcão"));
    EXPECT_EQ(texto(&dia, "Cod_Cliente"), QStringLiteral("5581"));
    EXPECT_EQ(texto(&dia, "Nome_Funcionario"), QStringLiteral("Ivo Soldador"));
    EXPECT_EQ(texto(&dia, "Nome_Medico"), QStringLiteral("Dra. Ana Recepção"));
    EXPECT_EQ(texto(&dia, "Nome_Estab"), QStringLiteral("Filial Sul"));
    EXPECT_EQ(texto(&dia, "Status"), QStringLiteral("1"));
    EXPECT_EQ(texto(&dia, "Cod_Senha"), QStringLiteral("30"));
}

TEST_F(Recepcao, StatusFiltersOrdersDetailsAndTheDoctorFilter)
{
    auto f = recepcao();
    ClientDataSet* l = f->Lista();
    // Lista() answers with whichever dataset the grid shows. The pointer l is the day list and
    // stays so, which is why the checks after the doctor filter ask Lista() again.
    ASSERT_EQ(l, f->CdsAtendimentosDia);
    EXPECT_EQ(f->DsGrade->DataSet(), l);
    EXPECT_EQ(ids(l), (QList<int>{kA2, kA1, kA3}));
    EXPECT_TRUE(f->BtnNovoAtendimento->isEnabled());
    EXPECT_TRUE(f->LbEdFuncionario->isEnabled());
    EXPECT_EQ(f->MonthCalendar1->maximumDate(), f->Hoje());

    // Status filters as a table; "Todos" clears the filter.
    const struct {
        // Position 0 comes last on purpose: it brings back all three rows that the order checks
        // below expect.
        int status;
        QList<int> esperados;
    } status[] = {{1, {kA1, kA3}}, {2, {kA2}}, {0, {kA2, kA1, kA3}}};
    for (const auto& c : status) {
        f->CmbEStatus->setCurrentIndex(c.status);
        // The handler is called by hand after the index is set, so the check does not depend on
        // which combo signal the form listens to.
        f->CmbEStatusChange();
        EXPECT_EQ(ids(l), c.esperados) << c.status;
    }

    // Orders as a table: by the user the column of the order word moves first.
    const struct {
        int ordem;
        const char* palavra;
        QList<int> esperados;
    } ordens[] = {{1, "Senha", {kA3, kA1, kA2}}, {0, "Hora", {kA2, kA1, kA3}}};
    QHeaderView* cab = f->DBGridGrade->horizontalHeader();
    for (const auto& c : ordens) {
        f->CmbOrdem->setCurrentIndex(c.ordem);
        f->CmbOrdemChange(true);
        EXPECT_EQ(Hint(f->LbOrdem), QString::fromLatin1(c.palavra));
        EXPECT_EQ(ids(l), c.esperados) << c.palavra;
        // Dragging a section changes its visual place and leaves the model's column number alone.
        // logicalIndex(0) turns the leftmost place into the model column whose title headerData
        // can give.
        EXPECT_EQ(f->DBGridGrade->model()->headerData(cab->logicalIndex(0), Qt::Horizontal).toString(),
                  QString::fromLatin1(c.palavra));
    }

    // The detail: a site's name and code, a single attendance; the client
    // itself as " (0)", a contract one.
    ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA2));
    // Nothing refreshes the panel here: moving the dataset's cursor with Locate must be enough to
    // fill the fields.
    EXPECT_EQ(f->EdEmpresa->text(), QStringLiteral("Metalúrgica Balcão"));
    EXPECT_EQ(f->EdFuncionario->text(), QStringLiteral("Ivo Soldador"));
    EXPECT_EQ(f->EdAtendimento->text(), QStringLiteral("Avulso"));
    EXPECT_EQ(f->EdEstabelecimento->text(), QStringLiteral("Filial Sul (F-9)"));
    EXPECT_EQ(f->EdAmbiente->text(), QStringLiteral("Prensas (AMB-3)"));
    EXPECT_EQ(f->EdCargo->text(), QStringLiteral("Prensista (CG-3)"));
    EXPECT_EQ(f->EdNome_Medico->text(), QStringLiteral("Dra. Ana Recepção"));
    // kA1 was seeded with ID_Local 0, so the establishment falls back to the client's name
    // followed by 0 in place of a site code.
    ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA1));
    EXPECT_EQ(f->EdEstabelecimento->text(), QStringLiteral("Metalúrgica Balcão (0)"));
    EXPECT_EQ(f->EdAtendimento->text(), QStringLiteral("Contrato"));
    EXPECT_EQ(f->EdTipoExame->text(), QStringLiteral("Admissional"));

    // A status filter of the day list is not carried to the doctor's list;
    // the first doctor of the list is the one shown.
    f->CmbEStatus->setCurrentIndex(2);
    f->CmbEStatusChange();
    f->CkbFiltrarMedico->click();
    ASSERT_EQ(f->Lista(), f->CdsAtendimentosMed);
    EXPECT_EQ(f->DsGrade->DataSet(), f->CdsAtendimentosMed);
    // isVisibleTo asks whether the widget would show if the form did, so the answer does not
    // depend on the form really being on a screen.
    EXPECT_FALSE(f->EdNome_Medico->isVisibleTo(f.get()));
    EXPECT_TRUE(f->DBLkpCmbMedico->isVisibleTo(f.get()));
    EXPECT_EQ(f->DBLkpCmbMedico->KeyValue().toInt(), kMedico);
    EXPECT_EQ(ids(f->Lista()), (QList<int>{kA2, kA1}));
    f->CkbFiltrarMedico->click();
    EXPECT_EQ(f->Lista(), f->CdsAtendimentosDia);

    // The calendar: never after today; a past day offers no new attendance.
    const QDate hoje = f->Hoje();
    // A click on tomorrow falls back to today, so DiaGrade() never holds a day the calendar does
    // not offer.
    f->MonthCalendar1Click(hoje.addDays(1));
    EXPECT_EQ(f->DiaGrade(), hoje);
    f->MonthCalendar1Click(hoje.addDays(-1));
    EXPECT_EQ(f->DiaGrade(), hoje.addDays(-1));
    EXPECT_FALSE(f->BtnNovoAtendimento->isEnabled());
    // kA5 has Status 1, so it passes whether or not the status choice made above still applies to
    // this day.
    EXPECT_EQ(ids(f->Lista()), QList<int>{kA5});
    // Nothing was seeded two days back. An empty list has to clear and disable the detail, or it
    // would keep showing the person of the day before.
    f->MonthCalendar1Click(hoje.addDays(-2));
    EXPECT_TRUE(f->Lista()->IsEmpty());
    EXPECT_FALSE(f->LbEdFuncionario->isEnabled());
    EXPECT_TRUE(f->EdEmpresa->text().isEmpty());
    f->MonthCalendar1Click(hoje);
    EXPECT_TRUE(f->BtnNovoAtendimento->isEnabled());
}

// Runs the whole road with real modal windows. Each click that opens one returns only when it is
// closed, so the answers are set up beforehand as ModalScope handlers, the inner ones created
// inside the handler of the desk.
TEST_F(Recepcao, FromTheMainWindowYesterdaysRowOpensTheRecordAndTodayAsksForTheNewAttendanceDialog)
{
    // A stand-in for the new-attendance dialog: shows that the desk asks for
    // it by its registered name, and closes.
    bool pedido = false;
    // The factory holds a reference to the local flag, so the registration must not outlive this
    // test.
    const int registro = RegisterClass(QStringLiteral("TFrmNovoAtend_Recepcao"), [&pedido] {
        pedido = true;
        auto* d = new FormBase();
        d->setObjectName(QStringLiteral("FrmNovoAtendSubstituto"));
        return d;
    });
    // Declared after the flag and therefore destroyed before it. It also gives the name back to
    // the real dialog, which a later test opens through the same button, and does so even when the
    // test leaves early.
    const auto fim = qScopeGuard([registro] { UnRegisterClass(registro); });

    RespostaLogin chefe{QStringLiteral("rui72"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    // Expectations inside a handler are silently skipped if its window never opens. These flags,
    // checked at the end, prove that each handler was reached.
    bool visto = false, ficha = false, novo = false;
    ModalScope modal([&](QDialog* d) {
        // Any other dialog is cancelled, so an unexpected message cannot leave the test waiting;
        // the flag then stays false and reports it.
        auto* r = dynamic_cast<TFrmRecepcao*>(d);
        if (!r)
            return int(mrCancel);
        visto = true;
        EXPECT_EQ(Tag(r->LbUnid_Atendimento), 1);
        EXPECT_EQ(ids(r->Lista()), (QList<int>{kA2, kA1, kA3}));
        ModalScope noNovo([&](QDialog* d2) {
            if (d2->objectName() != QLatin1String("FrmNovoAtendSubstituto"))
                return int(mrCancel);
            novo = true;
            EXPECT_EQ(d2->parentWidget(), r);
            return int(mrCancel);
        });
        r->BtnNovoAtendimento->click();
        r->MonthCalendar1Click(r->Hoje().addDays(-1));
        EXPECT_FALSE(r->BtnNovoAtendimento->isEnabled());
        // Has to exist before the double click, which blocks until the record is closed. Being the
        // newest scope, it answers in place of the one for the new attendance.
        ModalScope noRegistro([&](QDialog* d2) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d2);
            if (!a)
                return int(mrCancel);
            ficha = true;
            // The record works on the desk's own dataset and not on a copy, so it opens on the
            // desk's current row. Yesterday has a single row, hence kA5.
            EXPECT_EQ(a->DsAtendimentos->DataSet(), r->CdsAtendimentosDia);
            EXPECT_EQ(Tag(a->DsAtendimentos), 1);
            EXPECT_EQ(Tag(a->LbFuncionario), 1);
            EXPECT_EQ(fInteiroCampo(a->Atendimento(), "ID_Atendimento"), kA5);
            EXPECT_EQ(a->EdNome_Empresa->text(), QStringLiteral("Metalúrgica Balcão"));
            // The field shows the client's code, not the key 972010.
            EXPECT_EQ(a->EdID_Empresa->text(), QStringLiteral("5581"));
            EXPECT_EQ(a->EdCod_Local->text(), QStringLiteral("0"));
            return int(mrCancel);
        });
        Q_EMIT r->DBGridGrade->dblClicked();
        // The desk is closed before its result is read, so the handler hands back the result the
        // form itself settled on.
        r->close();
        return r->result();
    });
    // Blocks until the desk closes, so the handler above must already be in place. If the desk
    // does not open, the logged messages are printed as the likely reason.
    fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Recepção"));
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(pedido);
    EXPECT_TRUE(novo);
    EXPECT_TRUE(ficha) << log.texts().join(u'|').toStdString();
}

} // namespace

namespace {

// Goes twice through the same button: the first pass saves an attendance, the second only looks at
// what the dialog starts with.
TEST_F(Recepcao, ANewAttendanceJoinsTheDesksListAndTheDeskRemembersItsCompanyForTheNext)
{
    auto r = recepcao();
    ASSERT_EQ(r->Lista()->RecordCount(), 3);
    bool aberto = false, registro = false;
    {
        // One handler serves two windows: the dialog opened by the button, and the attendance
        // record that follows once the dialog is confirmed.
        ModalScope responde([&](QDialog* d) {
            if (auto* a = dynamic_cast<TFrmAtendimentos*>(d)) {
                registro = true;
                EXPECT_EQ(a->DsAtendimentos->DataSet(), r->CdsAtendimentosDia);
                EXPECT_EQ(fInteiroCampo(a->Atendimento(), "ID_Funcionario"), kFuncionario2);
                return int(mrCancel);
            }
            auto* n = dynamic_cast<TFrmNovoAtend_Recepcao*>(d);
            if (!n)
                return int(mrCancel);
            aberto = true;
            EXPECT_TRUE(n->EdID_Cliente->text().isEmpty()) << "nothing remembered yet";
            // setText does not emit editingFinished, so the signal is sent by hand to start the
            // lookup. The company goes first because an employee's code belongs to a client.
            n->EdID_Cliente->setText(QString::number(kCliente));
            Q_EMIT n->EdID_Cliente->editingFinished();
            n->EdCod_Funcionario->setText(QString::number(kFuncionario2));
            Q_EMIT n->EdCod_Funcionario->editingFinished();
            n->RBtnComplementares->click();
            n->BtnOk->click();
            // Returns what the dialog decided and not a fixed OK, so a refused entry is not passed
            // on as confirmed.
            return n->result();
        });
        r->BtnNovoAtendimento->click();
    }
    ASSERT_TRUE(aberto);
    EXPECT_TRUE(registro) << log.texts().join(u'|').toStdString();
    // The row is the desk's list's current one, shown without a reload, and
    // the company code is remembered.
    ClientDataSet* l = r->Lista();
    EXPECT_EQ(l->RecordCount(), 4);
    // Read straight from the cursor. A call to ids() before this point would move to the first row
    // and hide whether the new one was made current.
    EXPECT_EQ(fInteiroCampo(l, "ID_Funcionario"), kFuncionario2);
    EXPECT_EQ(texto(l, "Nome_Funcionario"), QStringLiteral("Ivo Soldador"));
    EXPECT_EQ(r->EdFuncionario->text(), QStringLiteral("Ivo Soldador"));
    EXPECT_EQ(r->EdTipoExame->text(), QStringLiteral("Complementares"));
    EXPECT_EQ(Hint(r->LbCliente), QString::number(kCliente));
    // The exam type 8 keeps out the employee's seeded rows of today, which have 4 and 3. concat_ws
    // skips nulls, so an empty column would shorten the text and fail the comparison. The expected
    // text reads as exam type 8, unit 1 and Orig_Registro 0.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Tipo_Exame, ID_UnidAtend, Orig_Registro) FROM Atendimentos"
                                      " WHERE ID_Funcionario = %1 AND Dta_Cad = CURRENT_DATE AND Tipo_Exame = 8")
                           .arg(kFuncionario2))
                  .toString(),
              QStringLiteral("8|1|0"));

    // The next new attendance starts on that company.
    bool proximo = false;
    {
        // This handler cancels, so the second pass stores no further attendance.
        ModalScope responde([&](QDialog* d) {
            auto* n = dynamic_cast<TFrmNovoAtend_Recepcao*>(d);
            if (!n)
                return int(mrCancel);
            proximo = true;
            EXPECT_EQ(n->EdID_Cliente->text(), QString::number(kCliente));
            EXPECT_EQ(n->EdNome_Empresa->text(), QStringLiteral("Metalúrgica Balcão"));
            EXPECT_FALSE(n->EdCod_Funcionario->isReadOnly());
            return int(mrCancel);
        });
        r->BtnNovoAtendimento->click();
    }
    EXPECT_TRUE(proximo);
}

TEST_F(Recepcao, InTheAccreditedApplicationTheDeskIsThePartnersUnitWithItsOwnDoctors)
{
    constexpr int kMedicoCredenciado = 972030;
    // Three rows make the partner's doctor: the person as a professional user, the doctor's
    // settings and the link to the unit. The doctor list further down is expected to hold him
    // alone.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional, Status) VALUES"
                       " (%1, 'Dr. Caio Credenciado', 4, 1, 0)")
            .arg(kMedicoCredenciado));
    sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (%1, 0)").arg(kMedicoCredenciado));
    sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, %2, 0, 0)")
            .arg(kMedicoCredenciado)
            .arg(kOutraUnidade));
    // The connection's tag and the user's row must both be set before the form is created, because
    // the desk settles its unit while opening.
    dm.SQLConnQRTN->SetTag(3);
    DataPacket u;
    u.fields = {FieldDef{"ID_Usuario", FieldType::Integer}, FieldDef{"Tipo_Usuario", FieldType::SmallInt},
                FieldDef{"ID_Credenciado", FieldType::Integer}};
    // Values match the fields by position: the user's key, the user type 4 and the partner's unit.
    // They take the place of the connected user's data.
    u.rows = {{vemo::testing::TestServer::testUserId(), 4, kOutraUnidade}};
    dm.CdsUsuConn->SetData(u);

    auto r = recepcao();
    // The unit is the user's accredited partner; the label names no unit.
    EXPECT_EQ(Tag(r->LbUnid_Atendimento), kOutraUnidade);
    EXPECT_TRUE(r->LbUnid_Atendimento->text().isEmpty());
    // kA4 is the one attendance seeded at this unit; the three of unit 1 must not appear.
    EXPECT_EQ(ids(r->Lista()), QList<int>{kA4});
    EXPECT_TRUE(r->BtnNovoAtendimento->isEnabled());
    // Its doctors are the partner's doctor users of the unit.
    r->CkbFiltrarMedico->click();
    ASSERT_EQ(r->Lista(), r->CdsAtendimentosMed);
    EXPECT_EQ(ids(r->CdsMedicos, "ID_Medico"), QList<int>{kMedicoCredenciado});
    EXPECT_EQ(r->DBLkpCmbMedico->KeyValue().toInt(), kMedicoCredenciado);
    // kA4 belongs to kMedico, so the partner's own doctor has an empty day.
    EXPECT_TRUE(r->Lista()->IsEmpty());
}

} // namespace

namespace {

// The desk given alone in the rights editor (without the attendances' view)
// reads no list and says, once, which right is missing; with the
// attendances' view ticked too it lists the day. Either way no other
// refusal comes.
TEST_F(Recepcao, TheDeskWithoutTheAttendancesViewNamesTheMissingRightAndReadsNoList)
{
    using C = config::CaixaAcesso;
    const struct {
        int id;
        const char* login;
        bool ver;
    } casos[] = {{972041, "sorecep72", false}, {972042, "recepver72", true}};
    // Built with the application's own message function, so the check covers which function and
    // which right are named and not a copy of the wording.
    const QString falta = fMsgSemDireito(QStringLiteral("Atendimento"),
                                         QStringLiteral("Atendimentos (Exame Ocupacional ou Exame Médico)"),
                                         QStringLiteral("Consultar"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.login);
        // The supervisor's session gives the rights.
        dm.SQLConn->Close();
        // The first case leaves the connection with a user of few rights, so the second needs a
        // fresh session before it can create a user and grant anything.
        conecta(*dm.SQLConn);
        entraComoUsuario(c.id, QStringLiteral("Recepção %1").arg(c.id), 2, QString::fromLatin1(c.login), kSenha, [&] {
            direitosDoEditor(c.id, [&](config::TModeloAcesso& m) {
                marcaMenu(m, 4);
                marca(m, 4, 325, 0, {C::Habilitar});
                // The single difference between the two users: 325 is the desk, ticked for both,
                // and 320 is the attendances' view.
                if (c.ver)
                    marca(m, 4, 320, 0, {C::Consultar});
            });
        });
        // Drops whatever was logged while the user was created and logged in, so that only the
        // desk's own messages are compared.
        log.clear();
        auto r = recepcao();
        // Without the right the dataset must stay closed; an open but empty one would look like a
        // day without attendances.
        EXPECT_EQ(r->Lista()->Active(), c.ver);
        // Changing the day asks for the list a second time. Comparing the whole log afterwards
        // shows that the message came once and was not repeated here.
        r->MonthCalendar1Click(r->Hoje().addDays(-1));
        EXPECT_EQ(log.texts(), c.ver ? QStringList() : QStringList{falta});
        if (c.ver)
            EXPECT_EQ(ids(r->Lista()), QList<int>{kA5});
        r->close();
    }
}

// The block of a defaulting client asks the server for the client's days
// overdue: a receptionist given the attendances in the rights editor is told
// them (and the client is blocked) although she reads no finance table; a
// user given neither the attendances nor the booking is refused.
TEST_F(Recepcao, AReceptionistIsToldADefaultingClientsDaysOverdueWithoutReadingTheFinanceTables)
{
    using C = config::CaixaAcesso;
    constexpr int kTitulo = 972301;
    // Set up before the inserts, so it also clears a half-made title. The instalments go first
    // because they refer to the title.
    const auto limpa = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Tit_Parcelas WHERE ID_Titulo = %1").arg(kTitulo));
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = %1").arg(kTitulo));
    });
    // An open receivable of the client: one instalment 10 days overdue, the
    // next one not yet due.
    sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo,"
                       " Tipo_Titulo, Operacao, Status) VALUES (1, %1, %2, 9723, CURRENT_DATE - 40, 200, 1, 1, 0)")
            .arg(kTitulo)
            .arg(kCliente));
    sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela,"
                       " Vlr_Liquido, Status) VALUES (%1, 1, CURRENT_DATE - 40, CURRENT_DATE - 10, 100, 100, 0),"
                       " (%1, 2, CURRENT_DATE - 40, CURRENT_DATE + 20, 100, 100, 0)")
            .arg(kTitulo));
    // Reads the instalments directly, as the desk must not. It is expected to throw for both
    // users, which shows that the days overdue come by another way.
    const auto leTitulos = [] {
        fExisteServer(QStringLiteral("SELECT ID_Titulo FROM Tit_Parcelas WHERE ID_Titulo = %1").arg(kTitulo),
                      QStringLiteral("ID_Titulo"), QString());
    };
    const struct {
        int id;
        const char* login;
        bool atendimentos;
    } casos[] = {{972051, "atraso72", true}, {972052, "semclinica72", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.login);
        dm.SQLConn->Close();
        conecta(*dm.SQLConn);
        entraComoUsuario(c.id, QStringLiteral("Recepção %1").arg(c.id), 2, QString::fromLatin1(c.login), kSenha, [&] {
            direitosDoEditor(c.id, [&](config::TModeloAcesso& m) {
                marcaMenu(m, 4);
                marca(m, 4, 325, 0, {C::Habilitar});
                if (c.atendimentos)
                    marca(m, 4, 320, 0, {C::Consultar, C::Alterar, C::Incluir});
            });
        });
        EXPECT_THROW(leTitulos(), Exception) << "the finance tables stay closed to her";
        if (c.atendimentos) {
            // The first instalment fell due 10 days ago and gives the 10; the second, due in 20
            // days, adds nothing. With a limit of 5 days, 10 is enough to block the client.
            EXPECT_EQ(fDiasAtrasoCliente(kCliente), std::optional<int>(10));
            EXPECT_TRUE(clinic::fBloqueioInadimplencia(fDiasAtrasoCliente(kCliente), 5));
            // No receivables gives an empty optional and not 0.
            EXPECT_EQ(fDiasAtrasoCliente(kFuncionario), std::nullopt) << "a person without receivables";
        } else {
            // Caught by hand because the text of the refusal matters as well as the throw.
            // ADD_FAILURE only records and does not throw, so the catch below cannot swallow it.
            try {
                fDiasAtrasoCliente(kCliente);
                ADD_FAILURE() << "told without the attendances or the booking";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("Você não tem permissão"))) << e.message().toStdString();
            }
        }
    }
}

} // namespace
