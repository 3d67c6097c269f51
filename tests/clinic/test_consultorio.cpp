// The consulting room on fixture attendances of a real server: the queue's
// providers (a doctor's queue holds only his attendances of the unit and the
// day; the medical exam's result; the patient's columns; the history; the
// audiometries of a professional; a change applied through the queue), the
// form's status filter, heading, detail, order, calendar and the exam
// procedure form's hook, and the road from the main window: module 53, a
// patient chosen, "Atender Paciente" on the queue row, a change saved there
// through the queue's provider.

#include "../config/PercursoTestSupport.h"
#include "PercursoClinicaSupport.h"

#include "clinic/UAtend_Procedimentos.h"
#include "clinic/UAtendimentos.h"
#include "clinic/UConsultorio.h"
#include "clinic/UConsultorioRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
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

constexpr int kChefe = 969001;
constexpr int kMedico = 969002;
constexpr int kOutroMedico = 969003;
constexpr int kFono = 969004;
// A service unit is a Pessoas row like the people here; kA6 is placed at it so that the unit
// condition of the queue has an attendance to leave out.
constexpr int kOutraUnidade = 969005;
constexpr int kCliente = 969010;
// Both are Cli_Lotacoes rows of the same client: kLocal goes into an attendance's ID_Local,
// kAmbiente into its ID_Lotacao. An ID_Local of 0 stands for the client itself.
constexpr int kLocal = 969011;
constexpr int kAmbiente = 969012;
constexpr int kCargo = 969013;
constexpr int kFuncionario = 969020; // with a photo
constexpr int kFuncionario2 = 969021;
// Attendances: today at the unit, the doctor's: kinds 2 (exam open), 3
// (exam requested), 6 (exam normal), 8 (complementary, an audiometry); the
// other doctor's; at another unit; the first patient's of yesterday.
constexpr int kA1 = 969101, kA2 = 969102, kA3 = 969103, kA4 = 969104, kA5 = 969105, kA6 = 969106, kA7 = 969107;
// Used to create the supervisor and again to log in through the main window, so both places must
// keep the same constant.
const QString kSenha = QStringLiteral("Ch3fe");

// Fixture shared by all the tests below. Its rows are inserted once per process and stay in place
// between tests, so a test that changes a row another one reads has to put it back. The user seen
// by the form is replaced in the data module, while the connection to the server stays the
// suite's.
class Consultorio : public PercursoClinica {
protected:
    void SetUp() override
    {
        PercursoClinica::SetUp();
        static bool feito = false;
        // std::exchange returns the old value: false on the first test, which goes on to insert
        // the rows, and true afterwards, which leaves. The base SetUp stays above this line
        // because it has to run for each test; inserting twice would repeat the fixed ids.
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia69"), kSenha);
        sql(QStringLiteral("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (%1, 'Dra. Ana Lima', 0),"
                           " (%2, 'Dr. Beto Reis', 0), (%3, 'Fga. Carla Dias', 0), (%4, 'Outra Unidade', 0)")
                .arg(kMedico)
                .arg(kOutroMedico)
                .arg(kFono)
                .arg(kOutraUnidade));
        // Exam 8 may already be in the database, in which case its row is kept as it is. kA4 needs
        // it as its audiometry.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (8, 'Audiometria', 0, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cod_Cliente, Tipo_Pessoa, Cliente, Status) VALUES"
                           " (%1, 'Fundição Consultório', 4471, 1, 1, 0)")
                .arg(kCliente));
        // The client is the third argument but fills %3 in both rows. The codes F-2 and AMB-07
        // come back in parentheses in the form's detail, so changing them here changes the
        // expected texts there.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %3, 1, 1, 'Filial Norte', 'F-2', 0, 0),"
                           " (%2, %3, 2, 1, 'Moldagem', 'AMB-07', 0, 0)")
                .arg(kLocal)
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Moldador', 'CG-07', 0)")
                .arg(kCargo)
                .arg(kCliente));
        // The last element goes into Pess_Fisica.Foto, where 0 means yes: Rita has a photo and
        // Otto has none. Both get the same document number below, so a check of the CPF does not
        // tell them apart.
        for (const auto& [id, nome, foto] : {std::tuple{kFuncionario, "Rita Moldadora", 0},
                                             std::tuple{kFuncionario2, "Otto Fundidor", 1}}) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Tipo_Pessoa, Funcionario, Status)"
                               " VALUES (%1, '%2', '12345678909', 0, 1, 0)")
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
            sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Foto) VALUES"
                               " (%1, '1990-03-04', 1, %2)")
                    .arg(id)
                    .arg(foto));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                               " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, %2, '%3', 1, 0, 0)")
                    .arg(kCliente)
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
        }
        // Each row outside the doctor's queue misses it by one condition: kA5 by the doctor, kA6
        // by the unit, kA7 by the day. The hours rise with the ids, which makes the expected lists
        // easy to read. The passwords are texts of different lengths on purpose of the ordering
        // check: "9" sorts after "10" and "11".
        const struct {
            int id, funcionario, tipo, medico, unidade, local;
            const char* senha;
            const char* hora;
            int dias; // before today
        } atendimentos[] = {
            {kA1, kFuncionario, 2, kMedico, 1, 0, "10", "08:00", 0},
            {kA2, kFuncionario2, 3, kMedico, 1, kLocal, "9", "08:10", 0},
            {kA3, kFuncionario2, 6, kMedico, 1, kLocal, "11", "08:20", 0},
            {kA4, kFuncionario2, 8, kMedico, 1, kLocal, "12", "08:30", 0},
            {kA5, kFuncionario, 2, kOutroMedico, 1, 0, "13", "08:40", 0},
            {kA6, kFuncionario, 2, kMedico, kOutraUnidade, 0, "14", "08:50", 0},
            {kA7, kFuncionario, 3, kMedico, 1, 0, "15", "09:00", 1},
        };
        for (const auto& a : atendimentos) {
            // The day is counted back from the server's CURRENT_DATE: with dias 1 and hora 09:00,
            // kA7 starts yesterday at nine. The tests ask with the workstation's date, so both
            // clocks must be on the same day. QString::arg fills the lowest marker left and reads
            // %10 to %12 as two digits, so the calls must stay in the markers' order.
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Cod_Senha, Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Medico, ID_Local,"
                               " ID_Lotacao, ID_Cargo, Dta_IniAtend, Status, Dta_Cad) VALUES (%1, 1, %2, %3, '%4', %5, 0, 0,"
                               " %6, %7, %8, %9, %10, (CURRENT_DATE - %11) + TIME '%12', 0, CURRENT_DATE - %11)")
                    .arg(a.id)
                    .arg(kCliente)
                    .arg(a.funcionario)
                    .arg(QLatin1String(a.senha))
                    .arg(a.tipo)
                    .arg(a.unidade)
                    .arg(a.medico)
                    .arg(a.local)
                    .arg(kAmbiente)
                    .arg(kCargo)
                    .arg(a.dias)
                    .arg(QLatin1String(a.hora)));
        }
        // The medical exams the openings wrote, with their results; the
        // complementary attendance's audiometry, for the speech therapist.
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, ID_UnidAtend, ID_Profissional,"
                           " Dta_Cad) VALUES (%1, 2, 0, 1, NULL, CURRENT_DATE), (%2, 3, 1, 1, NULL, CURRENT_DATE),"
                           " (%3, 6, 2, 1, NULL, CURRENT_DATE), (%4, 8, 0, 1, %5, CURRENT_DATE),"
                           " (%6, 3, 2, 1, NULL, CURRENT_DATE - 1)")
                .arg(kA1)
                .arg(kA2)
                .arg(kA3)
                .arg(kA4)
                .arg(kFono)
                .arg(kA7));
    }

    // The logged user as the form reads him (the session stays the suite's).
    void usuario(int id, const QString& nome, const QVariant& medico, const QVariant& fono)
    {
        // One row replaces whatever the logged user's dataset held; the values must follow the
        // order of the fields. In Medico and Fonoaudiologo 0 means yes and 1 no, so a doctor is
        // passed as 0, 1 and a speech therapist as 1, 0. Call it before creating the form, whose
        // heading and list depend on it.
        DataPacket u;
        u.fields = {FieldDef{"ID_Usuario", FieldType::Integer}, FieldDef{"Tipo_Usuario", FieldType::SmallInt},
                    FieldDef{"Nome", FieldType::String, 100}, FieldDef{"Medico", FieldType::SmallInt},
                    FieldDef{"Fonoaudiologo", FieldType::SmallInt}};
        u.rows = {{id, 1, nome, medico, fono}};
        dm.CdsUsuConn->SetData(u);
    }

    // Reads one column of every row the dataset currently shows, so a filter or an order in force
    // is reflected in the result. It moves the cursor and leaves it on the first row: a caller
    // that needs a certain row must Locate it afterwards. Text columns holding digits come back as
    // integers.
    static QList<int> ids(ClientDataSet* ds, const char* campo = "ID_Atendimento")
    {
        QList<int> r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QString::fromLatin1(campo))->AsInteger();
        ds->First();
        return r;
    }

    // Shown without a modal loop, so the test goes on and drives the controls itself. The caller
    // owns the form, which is destroyed when the pointer leaves the test, even after a failed
    // ASSERT.
    std::unique_ptr<TFrmConsultorio> consultorio()
    {
        auto f = std::make_unique<TFrmConsultorio>();
        f->show();
        return f;
    }
};

TEST_F(Consultorio, TheQueueProvidersHoldTheUnitsDayAndTheMedicalExamsResult)
{
    const QDate hoje = QDate::currentDate();
    ClientDataSet med;
    // The parameters are positional and end with the doctor and the day. Of the seven attendances,
    // four remain: kA5 has another doctor, kA6 another unit and kA7 another day.
    abreProvedor(med, dm.DMAtendimentos, QStringLiteral("DspAtendimentosMed"), {1, 1, kMedico, hoje});
    EXPECT_EQ(ids(&med), (QList<int>{kA1, kA2, kA3, kA4}));
    QList<QVariant> resultados;
    for (med.First(); !med.Eof(); med.Next())
        resultados << med.FieldByName(QStringLiteral("RExMedico"))->Value();
    // kA4 has an exam row with result 0, but that is the audiometry and not a medical exam, so its
    // column is null. Null and 0 must stay apart: 0 is an open medical exam, null is none at all.
    EXPECT_EQ(resultados, (QList<QVariant>{0, 1, 2, QVariant()}));
    // The loop above ended past the last row, so the cursor has to be placed before the columns
    // are read.
    ASSERT_TRUE(med.Locate(QStringLiteral("ID_Atendimento"), kA1));
    EXPECT_EQ(texto(&med, "Nome_Cliente"), QStringLiteral("Fundição Consultório"));
    EXPECT_EQ(texto(&med, "Cod_Cliente"), QStringLiteral("4471"));
    EXPECT_EQ(texto(&med, "Nome_Funcionario"), QStringLiteral("Rita Moldadora"));
    EXPECT_EQ(texto(&med, "Foto"), QStringLiteral("0"));
    EXPECT_EQ(texto(&med, "CPF"), QStringLiteral("12345678909"));
    EXPECT_EQ(texto(&med, "Dsc_Amb"), QStringLiteral("Moldagem"));
    EXPECT_EQ(texto(&med, "Cod_Cargo"), QStringLiteral("CG-07"));
    EXPECT_EQ(texto(&med, "Nome_Medico"), QStringLiteral("Dra. Ana Lima"));
    // kA1 has ID_Local 0, which matches no site and must still leave the attendance in the list;
    // kA2, at kLocal, brings the site's name.
    EXPECT_TRUE(med.FieldByName(QStringLiteral("Nome_Estab"))->IsNull());
    ASSERT_TRUE(med.Locate(QStringLiteral("ID_Atendimento"), kA2));
    EXPECT_EQ(texto(&med, "Nome_Estab"), QStringLiteral("Filial Norte"));
    EXPECT_EQ(texto(&med, "Foto"), QStringLiteral("1"));

    ClientDataSet dia;
    // Without the doctor among the parameters kA5 joins the list, while the unit still keeps kA6
    // out and the day kA7.
    abreProvedor(dia, dm.DMAtendimentos, QStringLiteral("DspAtendimentosDia"), {1, 1, hoje});
    EXPECT_EQ(ids(&dia), (QList<int>{kA1, kA2, kA3, kA4, kA5}));
    ClientDataSet ontem;
    abreProvedor(ontem, dm.DMAtendimentos, QStringLiteral("DspAtendimentosDia"), {1, 1, hoje.addDays(-1)});
    EXPECT_EQ(ids(&ontem), QList<int>{kA7});

    ClientDataSet hist;
    // The day given is an upper limit that is itself excluded: Rita's attendances of today (kA1,
    // kA5, kA6) are left out and yesterday's kA7 remains.
    abreProvedor(hist, dm.DMAtendimentos, QStringLiteral("DspAtendimentosHist"), {kCliente, kFuncionario, hoje});
    EXPECT_EQ(ids(&hist), QList<int>{kA7});

    ClientDataSet fono;
    // Here the person is the professional of the exam row, not the doctor of the attendance. kA4
    // shows the difference: its attendance belongs to kMedico and its audiometry to kFono, so the
    // same query with kMedico finds nothing.
    abreProvedor(fono, dm.DMAtendimentos, QStringLiteral("DspAtend_ExamesMed"), {1, 8, kFono, hoje});
    EXPECT_EQ(ids(&fono), QList<int>{kA4});
    EXPECT_EQ(texto(&fono, "StatusAtend"), QStringLiteral("0"));
    EXPECT_EQ(texto(&fono, "Cod_Senha"), QStringLiteral("12"));
    EXPECT_EQ(texto(&fono, "Nome_Medico"), QStringLiteral("Fga. Carla Dias"));
    ClientDataSet outroFono;
    abreProvedor(outroFono, dm.DMAtendimentos, QStringLiteral("DspAtend_ExamesMed"), {1, 8, kMedico, hoje});
    EXPECT_TRUE(outroFono.IsEmpty());

    // A change of the queue row reaches the attendance; the joined columns
    // are not written.
    ASSERT_TRUE(med.Locate(QStringLiteral("ID_Atendimento"), kA3));
    med.Edit();
    med.FieldByName(QStringLiteral("Cod_Senha"))->SetAsString(QStringLiteral("77"));
    med.FieldByName(QStringLiteral("Nome_Funcionario"))->SetAsString(QStringLiteral("Outro Nome"));
    med.Post();
    // The argument allows no errors and the return value counts them, so 0 means that the server
    // accepted the row.
    EXPECT_EQ(med.ApplyUpdates(0), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_Senha FROM Atendimentos WHERE ID_Atendimento = %1").arg(kA3)).toString(),
              QStringLiteral("77"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(kFuncionario2)).toString(),
              QStringLiteral("Otto Fundidor"));
    // The rows are not inserted again for the next test, and the check of the password order
    // expects 10, 11, 9; with 77 left here it would read 10, 77, 9.
    sql(QStringLiteral("UPDATE Atendimentos SET Cod_Senha = '11' WHERE ID_Atendimento = %1").arg(kA3));
}

TEST_F(Consultorio, TheDoctorsQueueFiltersOrdersAndTakesTheProcedureResult)
{
    usuario(kMedico, QStringLiteral("Dra. Ana Lima"), 0, 1);
    auto f = consultorio();
    EXPECT_EQ(f->LbConsultorio->text(), QStringLiteral("Consultório - Dr(a). Dra. Ana Lima"));
    EXPECT_TRUE(f->CmbAtendimento->isEnabled());
    ClientDataSet* l = f->Lista();
    ASSERT_EQ(l, f->CdsAtendimentosMed);
    EXPECT_EQ(f->DsGrade->DataSet(), l);
    // No filter until a status is chosen: the complementary one shows.
    EXPECT_EQ(ids(l), (QList<int>{kA1, kA2, kA3, kA4}));
    EXPECT_TRUE(f->BtnAtender->isEnabled());
    EXPECT_TRUE(f->LbEdFuncionario->isEnabled());
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), kAlturaSobBarra);

    // The change handler is called directly, so the list is filtered before it is read, whether or
    // not setting the index triggers it.
    const auto status = [&](int i) {
        f->CmbEStatus->setCurrentIndex(i);
        f->CmbEStatusChange();
        return ids(l);
    };
    // Index 1 keeps result 0 and index 2 keeps result 2. Index 0 comes last because the filter
    // stays on for the rest of the test: it drops kA4, whose result is null, and so the password
    // check further down expects three values.
    EXPECT_EQ(status(1), QList<int>{kA1});
    EXPECT_EQ(status(2), QList<int>{kA3});
    // "Solicitado" is in neither list, but shows the released mark under "Todos".
    EXPECT_EQ(status(0), (QList<int>{kA1, kA2, kA3}));
    ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA2));
    EXPECT_EQ(clinic::fMarcaStatus(l->FieldByName(QStringLiteral("RExMedico"))->Value()), clinic::MarcaStatus::Liberado);

    // The detail: a site's name and code; the client itself as " (0)".
    EXPECT_EQ(f->EdEstabelecimento->text(), QStringLiteral("Filial Norte (F-2)"));
    EXPECT_EQ(f->EdAmbiente->text(), QStringLiteral("Moldagem (AMB-07)"));
    EXPECT_EQ(f->EdCargo->text(), QStringLiteral("Moldador (CG-07)"));
    EXPECT_EQ(f->EdMedico->text(), QStringLiteral("Dra. Ana Lima"));
    // Moving the cursor is enough to refresh the detail and the history; no other call is made
    // between this line and the checks.
    ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA1));
    EXPECT_EQ(f->EdEstabelecimento->text(), QStringLiteral("Fundição Consultório (0)"));
    EXPECT_EQ(f->EdTipoExame->text(), QStringLiteral("Admissional"));
    // The patient's history: his attendance of yesterday.
    EXPECT_EQ(f->DsHistorico->DataSet(), f->CdsAtendimentosHist);
    EXPECT_EQ(ids(f->CdsAtendimentosHist), QList<int>{kA7});

    // "Senha" chosen by the user: its column first, the passwords as text.
    f->CmbOrdem->setFocus();
    f->CmbOrdem->setCurrentIndex(1);
    f->CmbOrdemChange(true);
    EXPECT_EQ(Hint(f->LbOrdem), QStringLiteral("Senha"));
    QHeaderView* cab = f->DBGridGrade->horizontalHeader();
    // logicalIndex(0) finds the column displayed first, wherever it stands in the model, so the
    // check also holds when the header moves the column and the model keeps its order.
    EXPECT_EQ(f->DBGridGrade->model()->headerData(cab->logicalIndex(0), Qt::Horizontal).toString(), QStringLiteral("Senha"));
    // Compared as text, "10" and "11" come before "9"; a numeric order would give 9, 10, 11.
    EXPECT_EQ(ids(l, "Cod_Senha"), (QList<int>{10, 11, 9}));

    // The exam procedure form's result goes into the current queue row.
    ASSERT_TRUE(static_cast<bool>(TFrmAtend_Procedimentos::pAtualizaFila()));
    // The hook writes into whichever row is current, so the row is chosen first. It is located
    // again after the call because the check must not depend on where the cursor was left.
    ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA1));
    TFrmAtend_Procedimentos::pAtualizaFila()(2);
    ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA1));
    EXPECT_EQ(l->FieldByName(QStringLiteral("RExMedico"))->AsInteger(), 2);
    // The result shown in the queue must not count as a pending change, or a later save through
    // the queue would try to send it.
    EXPECT_EQ(l->ChangeCount(), 0);

    // The calendar: never after today; an earlier day is consulted.
    const QDate hoje = f->Hoje();
    // Tomorrow is brought back to today, and the button keeps the text for attending.
    f->MonthCalendar1Click(hoje.addDays(1));
    EXPECT_EQ(f->DiaGrade(), hoje);
    EXPECT_EQ(f->BtnAtender->text(), QStringLiteral("Atender Paciente"));
    EXPECT_EQ(f->MonthCalendar1->maximumDate(), hoje);
    f->MonthCalendar1Click(hoje.addDays(-1));
    EXPECT_EQ(f->DiaGrade(), hoje.addDays(-1));
    EXPECT_EQ(f->BtnAtender->text(), QStringLiteral("Consultar Resultado"));
    EXPECT_EQ(Hint(f->LbGradeAtendimento), hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(ids(f->Lista()), QList<int>{kA7});

    f->close();
    // The hook is static and outlives the form, so closing must clear it; otherwise a later exam
    // procedure would call into a form already destroyed.
    EXPECT_FALSE(static_cast<bool>(TFrmAtend_Procedimentos::pAtualizaFila()));
}

// The release of a record reopens the queue's list under the record: the
// queue's "Hora" keeps its hh:nn afterwards.
TEST_F(Consultorio, TheQueueKeepsItsTimeFormatAfterARecordIsClosed)
{
    usuario(kMedico, QStringLiteral("Dra. Ana Lima"), 0, 1);
    auto f = consultorio();
    ClientDataSet* l = f->Lista();
    // Reads the text the grid displays in its first row, not the field's value, since the format
    // is what is being checked. The column is looked up by field name because the user's order can
    // move it.
    const auto hora = [&] {
        const int coluna = f->DBGridGrade->ColumnOf(QStringLiteral("Dta_IniAtend"));
        return f->DBGridGrade->model()->index(0, coluna).data(Qt::DisplayRole).toString();
    };
    ASSERT_EQ(ids(l).value(0), kA1);
    EXPECT_EQ(hora(), QStringLiteral("08:00"));
    bool registro = false;
    {
        // The handler receives each dialog opened while the scope lives and answers one it does
        // not expect with a cancel, so a stray message cannot block the test. The flag set inside
        // proves that the record really opened.
        ModalScope modal([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d);
            if (!a)
                return int(mrCancel);
            registro = true;
            // The record works on the queue's own dataset and not on a copy, which is why
            // reopening it from the record reaches the grid's columns.
            EXPECT_EQ(a->Atendimento(), l);
            pReabreDataSet(a->Atendimento());
            a->BtnCancelar->click();
            return int(mrCancel);
        });
        ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA1));
        f->BtnAtender->click();
    }
    ASSERT_TRUE(registro) << log.texts().join(u'|').toStdString();
    ASSERT_EQ(ids(l).value(0), kA1);
    EXPECT_EQ(hora(), QStringLiteral("08:00"));
}

// The doctor, in the record of a queue row, gives another exam than the
// medical exam a result and closes the record without releasing it: the
// queue still shows the attendance open, as stored (its medical exam
// without a result).
TEST_F(Consultorio, AfterTheRecordTheQueueShowsTheStoredMedicalExamResult)
{
    sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, Tipo_UnidAtend, ID_UnidAtend,"
                       " Status, Dta_Exame, Dta_Cad) VALUES (%1, 8, 0, 0, 1, 0, CURRENT_DATE, CURRENT_DATE)")
            .arg(kA1));
    // The guard also runs when an ASSERT leaves the test early, so the extra exam does not remain
    // on kA1 for the other tests.
    const auto limpa = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Atend_Exames WHERE ID_Atendimento = %1 AND ID_Exame = 8").arg(kA1));
    });
    usuario(kMedico, QStringLiteral("Dra. Ana Lima"), 0, 1);
    auto f = consultorio();
    ClientDataSet* l = f->Lista();
    ASSERT_TRUE(l->Locate(QStringLiteral("ID_Atendimento"), kA1));
    ASSERT_EQ(l->FieldByName(QStringLiteral("RExMedico"))->AsInteger(), 0);
    bool registro = false, procedimento = false;
    {
        // One handler serves two nested dialogs: clicking BtnEdExames in the record's branch opens
        // the exam procedure, which enters this handler again through the first branch before the
        // record goes on to BtnCancelar.
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* p = dynamic_cast<TFrmAtend_Procedimentos*>(d)) {
                procedimento = true;
                EXPECT_EQ(p->DBEdID->text(), QStringLiteral("8"));
                p->Exame()->Edit();
                // The value differs from the medical exam's stored 0, so a result of exam 8 left
                // in the queue row would show as 2 in the checks below.
                p->Exame()->FieldByName(QStringLiteral("Resultado"))->SetAsInteger(2);
                p->BtnOk->click();
                return p->result();
            }
            auto* a = dynamic_cast<TFrmAtendimentos*>(d);
            if (!a)
                return int(mrCancel);
            registro = true;
            EXPECT_EQ(a->Atendimento(), l);
            a->PgcAtendimento->setCurrentWidget(a->TabShtProcedimentos);
            EXPECT_TRUE(a->CdsAtend_Exames->Locate(QStringLiteral("ID_Exame"), 8));
            a->BtnEdExames->click();
            a->BtnCancelar->click();
            return a->result();
        });
        f->BtnAtender->click();
    }
    ASSERT_TRUE(registro) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(procedimento) << log.texts().join(u'|').toStdString();
    // The exam procedure stores its own result: 2 is in the table although the record was closed
    // with BtnCancelar.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Resultado FROM Atend_Exames WHERE ID_Atendimento = %1 AND ID_Exame = 8")
                           .arg(kA1))
                  .toInt(),
              2)
        << log.texts().join(u'|').toStdString();
    EXPECT_EQ(fInteiroCampo(l, "ID_Atendimento"), kA1) << "the queue stays on the attendance";
    // The medical exam of kA1 is exam 2, still stored with result 0, and that is what the row must
    // show once the record is closed.
    EXPECT_EQ(l->FieldByName(QStringLiteral("RExMedico"))->AsInteger(), 0);
    EXPECT_EQ(clinic::fMarcaStatus(l->FieldByName(QStringLiteral("RExMedico"))->Value()), clinic::MarcaStatus::EmAberto);
    EXPECT_EQ(l->ChangeCount(), 0);
}

TEST_F(Consultorio, TheSpeechTherapistSeesOnlyHerAudiometries)
{
    usuario(kFono, QStringLiteral("Fga. Carla Dias"), 1, 0);
    auto f = consultorio();
    EXPECT_EQ(f->LbConsultorio->text(), QStringLiteral("Consultório - Dr(a). Fga. Carla Dias"));
    EXPECT_EQ(f->CmbAtendimento->currentText(), QStringLiteral("Audiometria"));
    EXPECT_FALSE(f->CmbAtendimento->isEnabled());
    EXPECT_EQ(f->Lista(), f->CdsAtend_ExamesMed);
    EXPECT_EQ(ids(f->Lista()), QList<int>{kA4});
    EXPECT_EQ(f->DsHistorico->DataSet(), f->CdsAtend_ExamesHist);
    // Index 2 asks for result 2 and her audiometry has 0, so the list becomes empty and there is
    // no row left to attend.
    f->CmbEStatus->setCurrentIndex(2);
    f->CmbEStatusChange();
    EXPECT_TRUE(f->Lista()->IsEmpty());
    EXPECT_FALSE(f->BtnAtender->isEnabled());
}

TEST_F(Consultorio, FromTheMainWindowTheQueueRowIsAttendedAndSavedThroughTheQueue)
{
    RespostaLogin chefe{QStringLiteral("sonia69"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    bool visto = false, registro = false;
    // This handler drives the consulting room, opened modally from the main window. The flags are
    // captured by reference and checked at the end, because a dialog that never opened would
    // otherwise let the test pass.
    ModalScope modal([&](QDialog* d) {
        auto* c = dynamic_cast<TFrmConsultorio*>(d);
        if (!c)
            return int(mrCancel);
        visto = true;
        // Neither doctor nor speech therapist: the day's whole queue.
        EXPECT_EQ(Tag(c->LbConsultorio), 1);
        c->CkbFiltrarTodos->click();
        EXPECT_EQ(c->Lista(), c->CdsAtendimentosDia);
        // kA5 belongs to the other doctor, so finding it shows that the list is not limited to one
        // doctor's patients.
        EXPECT_TRUE(c->Lista()->Locate(QStringLiteral("ID_Atendimento"), kA5));
        EXPECT_EQ(c->EdMedico->text(), QStringLiteral("Dr. Beto Reis"));
        // The record opens on top of the consulting room, so its own handler must be in place
        // before BtnAtender is clicked and ends with the outer one.
        ModalScope noRegistro([&](QDialog* d2) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d2);
            if (!a)
                return int(mrCancel);
            registro = true;
            EXPECT_EQ(a->DsAtendimentos->DataSet(), c->CdsAtendimentosDia);
            EXPECT_EQ(Tag(a->DsAtendimentos), 1);
            EXPECT_EQ(Tag(a->LbFuncionario), 1);
            EXPECT_EQ(a->EdNome_Empresa->text(), QStringLiteral("Fundição Consultório"));
            EXPECT_EQ(a->EdID_Empresa->text(), QStringLiteral("4471"));
            // kA5 has ID_Local 0, so the place shown is the client itself, with 0 as its code
            // instead of 4471.
            EXPECT_EQ(a->EdNome_Local->text(), QStringLiteral("Fundição Consultório"));
            EXPECT_EQ(a->EdCod_Local->text(), QStringLiteral("0"));
            EXPECT_EQ(fInteiroCampo(a->Atendimento(), "ID_Atendimento"), kA5);
            digita(a->DBEdCod_Senha, QStringLiteral("88"));
            a->BtnOk->click();
            return a->result();
        });
        c->BtnAtender->click();
        c->close();
        return c->result();
    });
    // The consulting room is opened and closed within this call, so the flags and the stored
    // password can be checked right after it.
    fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Consultório"));
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(registro) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_Senha FROM Atendimentos WHERE ID_Atendimento = %1").arg(kA5)).toString(),
              QStringLiteral("88"));
}

} // namespace
