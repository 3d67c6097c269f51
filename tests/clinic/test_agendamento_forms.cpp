// The appointment book's forms on a real server, as a user would: a unit's
// doctor with hours 08:00-17:00, a break 12:00-13:00 and 15-minute slots;
// two employees booked on tomorrow's grid through the booking dialog, a
// second booking of the same employee that day refused, one booking
// rescheduled to the next day with a note (the old row "Remarcou", the new
// one with the note); the hour 15:00-16:00 blocked from "Gerenciamento"
// beside a booking; today, an employee fitted in beside a booking and the
// booking's authorization slip printed from the grid (the PDF read back); a
// client company's user seeing another company's bookings masked; and the
// windows' fit on a 1366x768 screen (VEMO_CAPTURAS: a folder for the
// pictures); a user holding only the appointment book books and prints a
// slip that lists the risk map's exams due.

#include "../config/PercursoTestSupport.h"
#include "FuncionarioClinicaSupport.h"
#include "PercursoImpressoesSupport.h"

#include "clinic/UAgendamento.h"
#include "clinic/UAgendamento_Cfg.h"
#include "clinic/UAgendamento_Det.h"
#include "clinic/UAgendamento_Rem.h"
#include "core/UPesquisa.h"
#include "employees/UPesquisaFuncionario.h"

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"
#include "server/core/UserRights.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <thread>

using namespace vemo;
using namespace vemo::test;

namespace {

// The ids used here start at 973001, and the employee code typed in the booking dialog is the id
// less 973000: kFuncionario (Lia) is code 3 and kFuncionario2 (Ivo) is code 4. The last test adds
// rows 973020 to 973023 in the same range, so a new constant has to keep clear of those too.
constexpr int kMedico = 973001;
constexpr int kCliente = 973002;
constexpr int kFuncionario = 973003;
constexpr int kFuncionario2 = 973004;
constexpr int kAmbiente = 973005;
constexpr int kCargo = 973006;
// A doctor who sees patients round the clock: today's grid has later hours
// whenever the suite runs.
constexpr int kMedicoDia = 973007;
// The company of the masked view's user. It has no employees and no bookings here, so whatever its
// user finds on the grid belongs to kCliente.
constexpr int kOutroCliente = 973008;
constexpr int kUsuarioRH = 973009;
constexpr int kAgendador = 973010;

// The tests share one set of rows and leave their bookings behind, so they are kept apart by date,
// counted from the form's today: 1 and 2 for booking and rescheduling, 3 for the block, 4 for the
// search links, 5 for the e-mail date, 6 for the second slip, 9 and 10 for deleting, 11 for the
// leave question, and today for the fit-in. A new test needs a day of its own, because the same
// employee twice on one day is refused and several checks count the bookings of a date.
class AgendamentoForms : public PercursoImpressoes {
protected:
    AgendamentoForms() : PercursoImpressoes("agendamento", QString(), QString(), QStringLiteral("Metalúrgica Agenda")) {}

    void SetUp() override
    {
        PercursoImpressoes::SetUp();
        dm.SQLConnQRTN->SetTag(1);
        // The connected unit is put in memory as a one-row dataset, with the ID_Empresa 1 that the
        // doctors' hours below refer to. It is set again for every test, ahead of the early
        // return, because the delete test changes ID_Empresa to 973099.
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 60},
                          FieldDef{"Cons_Agen_Prz", FieldType::SmallInt}};
        // The row's values are matched to the columns by position: id, name and term first, then
        // these seven in this order. The empty string is Complemento. A column added here needs
        // its value at the same place in the row.
        for (const char* c : {"Tipo_End", "Endereco", "End_Nro", "Complemento", "Municipio", "UF", "Fone1"})
            empresa.fields.append(FieldDef{QString::fromLatin1(c), FieldType::String, 60});
        empresa.rows = {{1, QStringLiteral("Clínica Vemo Centro"), 5, QStringLiteral("Rua"), QStringLiteral("das Flores"),
                         QStringLiteral("120"), QString(), QStringLiteral("São Paulo"), QStringLiteral("SP"),
                         QStringLiteral("1133334444")}};
        dm.CdsEmpConn->SetData(empresa);
        // The rows below go into the database once per process. std::exchange gives back the old
        // value, so the first test gets false and inserts, and later ones get true and return; a
        // second insert would repeat the same ids.
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fUnidadeComMedico(kMedico, QStringLiteral("Dra. Helena Prado"));
        sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, 1, 0, 0)")
                .arg(kMedico));
        // Hours are integers in HHMM form: 800 is 08:00 and 1300 is 13:00. generate_series writes
        // one row for each weekday from 1 to 7, so the doctor has the same hours on whatever
        // weekday a test's date falls.
        sql(QStringLiteral("INSERT INTO Usu_MedHorario (ID_Usuario, ID_Empresa, Dia_Semana, Atende, Atend_Hora_Ini,"
                           " Atend_Inter_Ini, Atend_Inter_Fin, Atend_Hora_Fin, Atend_Intervalo, Atend_Max_Manha,"
                           " Atend_Max_Tarde, Encaixes) SELECT %1, 1, d, 0, 800, 1200, 1300, 1700, 15, 10, 10, 2"
                           " FROM generate_series(1, 7) d")
                .arg(kMedico));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES"
                           " (%1, 'Metalúrgica Agenda', 1, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Atend_Max_Dia) VALUES (%1, 20)").arg(kCliente));
        // The workplace and the position below are what agenda() looks up by key in the dialog's
        // combos. Without these rows findData would give -1 and the booking would have neither.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Usinagem', 'AMB-1', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Torneiro', 'CG-1', 0)")
                .arg(kCargo)
                .arg(kCliente));
        // The last argument is the employee's code within the company, 3 for Lia and 4 for Ivo,
        // which the tests type instead of the id.
        for (const auto& [id, nome] : {std::pair{kFuncionario, "Lia Torneira"}, std::pair{kFuncionario2, "Ivo Fresador"}})
            fFuncionarioClinica(id, kCliente, QString::fromUtf8(nome), id - 973000);
        fUnidadeComMedico(kMedicoDia, QStringLiteral("Dra. Vera Plantão"));
        sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, 1, 0, 0)")
                .arg(kMedicoDia));
        // In HHMM form again, 1 is 00:01 and 2346 is 23:46, with a break from 12:00 to 12:15. The
        // larger limits of 40 go with a day that has many more quarter-hour slots than the other
        // doctor's.
        sql(QStringLiteral("INSERT INTO Usu_MedHorario (ID_Usuario, ID_Empresa, Dia_Semana, Atende, Atend_Hora_Ini,"
                           " Atend_Inter_Ini, Atend_Inter_Fin, Atend_Hora_Fin, Atend_Intervalo, Atend_Max_Manha,"
                           " Atend_Max_Tarde, Encaixes) SELECT %1, 1, d, 0, 1, 1200, 1215, 2346, 15, 40, 40, 2"
                           " FROM generate_series(1, 7) d")
                .arg(kMedicoDia));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES"
                           " (%1, 'Tecelagem Vizinha', 1, 1, 0)")
                .arg(kOutroCliente));
    }

    // Books the employee (by his code) on the grid's current row.
    std::function<int(QDialog*)> agenda(int iCodFuncionario, bool* visto = nullptr)
    {
        // The handler runs later, when the form opens its dialog, so it captures by value:
        // agenda() has returned by then and its parameters are gone. A dialog of another class is
        // answered with mrCancel and leaves visto untouched, which is how a caller can tell that
        // the booking dialog did not come up.
        return [this, iCodFuncionario, visto](QDialog* d) {
            auto* det = dynamic_cast<TFrmAgendamento_Det*>(d);
            if (!det)
                return int(mrCancel);
            if (visto)
                *visto = true;
            // Setting the text from code moves no focus, so the exit handlers are called by hand
            // to look the code up. The company goes first because the employee's code is looked up
            // within it.
            det->EdCod_Cliente->setText(QString::number(kCliente));
            Guard([det] { det->EdCod_ClienteExit(); });
            det->EdCod_Funcionario->setText(QString::number(iCodFuncionario));
            Guard([det] { det->EdCod_FuncionarioExit(); });
            // No admission: the company itself as the site, its workplace
            // and position.
            EXPECT_TRUE(det->DBLkpCmbLocais->isEnabled());
            // Site, workplace and position are chosen in that order, each followed by its change
            // handler before the next combo is touched. The key 0 is the company itself, and the
            // other two keys are the rows that SetUp inserted.
            det->DBLkpCmbLocais->setCurrentIndex(det->DBLkpCmbLocais->findData(0));
            Guard([det] { det->DBLkpCmbLocaisChange(); });
            det->DBLkpCmbLotacoes->setCurrentIndex(det->DBLkpCmbLotacoes->findData(kAmbiente));
            Guard([det] { det->DBLkpCmbLotacoesChange(); });
            det->DBLkpCmbCargos->setCurrentIndex(det->DBLkpCmbCargos->findData(kCargo));
            Guard([det] { det->DBLkpCmbCargosChange(); });
            confereTela(det);
            captura(det, "agendamento", "detalhe");
            // The button is clicked rather than its handler called, so the dialog has to have it
            // enabled. The result is read afterwards and passes on what the dialog decided,
            // whether the booking was kept or refused.
            det->BtnConfirmar->click();
            return det->result();
        };
    }

    static void confereTela(QWidget* w)
    {
        // The height is held to the same constant the tests resize the main form to, so a dialog
        // may be no taller than the form that opens it.
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), kAlturaSobBarra);
    }

    // The form shown on the unit's doctor's grid iDias days from today.
    static QDate naGrade(TFrmAgendamento& f, int iDias)
    {
        // The date is counted from the form's own dDta_Hoje, not from the clock of the machine
        // running the test. No doctor is chosen here: the form has to settle on kMedico by itself,
        // and the check fails if it opens on another one. The date is returned for the SQL checks.
        f.resize(kLarguraTela, kAlturaSobBarra);
        f.show();
        const QDate dia = f.dDta_Hoje.addDays(iDias);
        Guard([&] { f.MonthCalendar1Click(dia); });
        EXPECT_EQ(f.DBLkpCmbMedico->KeyValue().toInt(), kMedico);
        return dia;
    }

    static int linhaDe(const TFrmAgendamento& f, const QTime& hora)
    {
        // Gives the zero-based index of the first row at that hour, passing over unavailable ones,
        // or -1 if there is none. After a fit-in two rows share an hour and this finds the earlier
        // one. Code that indexes Grade() with the result needs the hour to be on the grid.
        const QList<clinic::LinhaGrade>& g = f.Grade();
        for (int i = 0; i < g.size(); ++i)
            if (g[i].tHora == hora && g[i].iStatus != clinic::kGradeIndisponivel)
                return i;
        return -1;
    }

    static void vaiPara(TFrmAgendamento& f, const QTime& hora)
    {
        const int i = linhaDe(f, hora);
        // ASSERT_GE leaves this function alone, not the test that called it, and needs a void
        // return type. A missing hour is therefore reported with its time, and the grid stays on
        // the row it was on.
        ASSERT_GE(i, 0) << hora.toString().toStdString();
        // Record numbers start at 1 and Grade() at 0: 08:00 at index 0 is record 1, and 08:15 is
        // record 2. This depends on the dataset holding its rows in the order of Grade().
        f.CdsGrade->SetRecNo(i + 1);
    }
};

} // namespace

// The steps build on one another: Lia's booking at 08:00 is the one that makes the second booking
// a duplicate, and then the one that is moved to the following day. Changing the first hour or
// employee changes what the later checks must expect.
TEST_F(AgendamentoForms, BookTwoRefuseADuplicateAndRescheduleWithANote)
{
    TFrmAgendamento f;
    // Before any doctor fills the grid, its columns already have their titles.
    const auto titulos = [](const DBGrid* g) {
        QStringList t;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            t << g->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    const QStringList esperados = {QStringLiteral("Hora"), QStringLiteral("Funcionário"), QStringLiteral("Tipo Exame"),
                                   QStringLiteral("Status")};
    EXPECT_EQ(titulos(f.DBGridGrade), esperados);
    f.resize(kLarguraTela, kAlturaSobBarra);
    f.show();
    const QDate amanha = f.dDta_Hoje.addDays(1);
    Guard([&] { f.MonthCalendar1Click(amanha); });
    EXPECT_EQ(f.DBLkpCmbMedico->KeyValue().toInt(), kMedico);
    ASSERT_EQ(f.Grade().size(), 34) << "16 morning slots, the two break rows, 16 afternoon slots";
    // Indexes 0 to 15 are 08:00 to 11:45, so the break opens at 16. Its closing row carries 12:59,
    // a minute before the first afternoon slot, so a search for 13:00 lands on the slot at index
    // 18 and not on the break.
    EXPECT_EQ(f.Grade()[16].sNome, QStringLiteral("Início de Intervalo"));
    EXPECT_EQ(f.Grade()[17].tHora, QTime(12, 59));
    EXPECT_TRUE(f.BtnInAgendamento->isEnabled());

    // Two employees at 08:00 and 08:15.
    for (const auto& [hora, codigo] : {std::pair{QTime(8, 0), 3}, std::pair{QTime(8, 15), 4}}) {
        // The scripted dialog has to be in place before the click, because the click handler
        // returns only after the dialog has closed. By then visto tells whether it opened, and an
        // empty log tells that no message refused the booking.
        vaiPara(f, hora);
        bool visto = false;
        ModalScope modal(agenda(codigo, &visto));
        Guard([&] { f.BtnInAgendamentoClick(); });
        EXPECT_TRUE(visto);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"),
                     QStringLiteral("ID_Medico = %1 AND Dta_Agendamento = '%2' AND Status = 0")
                         .arg(kMedico)
                         .arg(amanha.toString(Qt::ISODate))),
              2);
    // Taken as a copy, so the checks do not depend on the form's list staying unchanged.
    const clinic::LinhaGrade oito = f.Grade()[linhaDe(f, QTime(8, 0))];
    EXPECT_EQ(oito.sNome, QStringLiteral("Lia Torneira"));
    // On the grid 0 is a free slot, and a booking shows its stored Status plus one. The Status 0
    // counted in the table above is 1 here, and the 3 stored by the reschedule further down is 4
    // on the grid.
    EXPECT_EQ(oito.iStatus, 1);
    EXPECT_EQ(oito.iTipoExame, 2) << "no admission: Admissional";
    vaiPara(f, QTime(8, 0));
    // Moving the record is enough to fill the name field and set the buttons; nothing is clicked
    // on the grid.
    EXPECT_EQ(f.EdNome_Funcionario->text(), QStringLiteral("Lia Torneira"));
    EXPECT_TRUE(f.BtnRemarcar->isEnabled());
    EXPECT_TRUE(f.BtnExAgendamento->isEnabled());
    captura(&f, "agendamento", "grade");

    // The same employee again that day.
    vaiPara(f, QTime(9, 0));
    {
        ModalScope modal(agenda(3));
        Guard([&] { f.BtnInAgendamentoClick(); });
    }
    // last() may not be called on an empty list, so the test stops here if no message came. The
    // text is compared by its beginning because the number of the existing booking follows it.
    ASSERT_FALSE(log.texts().isEmpty());
    EXPECT_TRUE(log.texts().last().startsWith(
        QStringLiteral("Já existe um agendamento para este funcionário nesta mesma data e empresa. Agendamento nº:")))
        << log.texts().last().toStdString();
    EXPECT_EQ(f.Grade()[linhaDe(f, QTime(9, 0))].iStatus, 0) << "nothing kept";

    // Lia's booking to the next day at 09:00, with a note.
    vaiPara(f, QTime(8, 0));
    // The id is taken before the reschedule so that the old booking can be looked up afterwards.
    // Rescheduling does not move the row: the old one stays with Status 3, and a second one is
    // written for the new date.
    const int antigo = f.Grade()[linhaDe(f, QTime(8, 0))].iID;
    bool remarcou = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* rem = dynamic_cast<TFrmAgendamento_Rem*>(d);
            if (!rem)
                return int(mrCancel);
            remarcou = true;
            EXPECT_EQ(rem->EdFuncionario->text(), QStringLiteral("Lia Torneira"));
            Guard([&] { rem->MonthCalendar1Click(amanha.addDays(1)); });
            // The reschedule dialog has a grid of its own, also numbered from 1: 08:00 is record
            // 1, so four quarter hours later, 09:00 is record 5. The label has to follow the move
            // without a click.
            rem->CdsGrade->SetRecNo(5); // 09:00
            EXPECT_TRUE(rem->LbNovaConsulta->text().endsWith(QStringLiteral(" as 09:00")))
                << rem->LbNovaConsulta->text().toStdString();
            rem->MemoObs->setPlainText(QStringLiteral("Pediu outro dia"));
            confereTela(rem);
            captura(rem, "agendamento", "remarcar");
            rem->BtnConfirmar->click();
            return rem->result();
        });
        Guard([&] { f.BtnRemarcarClick(); });
    }
    EXPECT_TRUE(remarcou);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Agendamento WHERE ID_Agendamento = %1").arg(antigo)).toInt(), 3);
    // The new booking's id is not handed back to the test, so it is found by employee, date and
    // hour. With no such row toInt gives 0, which the next check rejects before the note is
    // compared.
    const int novo = valorSql(QStringLiteral("SELECT ID_Agendamento FROM Agendamento WHERE ID_Funcionario = %1"
                                             " AND Dta_Agendamento = '%2' AND Hora_IniAgendamento = '09:00'")
                                  .arg(kFuncionario)
                                  .arg(amanha.addDays(1).toString(Qt::ISODate)))
                          .toInt();
    EXPECT_GT(novo, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Obs FROM Agendamento_Ad WHERE ID_Agendamento = %1").arg(novo)).toString(),
              QStringLiteral("Pediu outro dia"));
    EXPECT_EQ(f.Grade()[linhaDe(f, QTime(8, 0))].iStatus, 4) << "the old row shows \"Remarcou\"";
    confereTela(&f);
}

// The booking is made first and the block laid over the same day afterwards, so the test shows
// that the grid combines the two. The outcome is read twice, from the configuration table and from
// the form's rows.
TEST_F(AgendamentoForms, TheManagementBlocksAnHourBesideABooking)
{
    TFrmAgendamento f;
    f.resize(kLarguraTela, kAlturaSobBarra);
    f.show();
    const QDate dia = f.dDta_Hoje.addDays(3);
    Guard([&] { f.MonthCalendar1Click(dia); });
    ASSERT_EQ(f.DBLkpCmbMedico->KeyValue().toInt(), kMedico);

    // A booking of the morning keeps its row when the afternoon hour is blocked.
    vaiPara(f, QTime(10, 0));
    {
        ModalScope modal(agenda(3));
        Guard([&] { f.BtnInAgendamentoClick(); });
    }
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();

    // The hour 15:00-16:00 blocked for the day.
    bool bloqueou = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* cfg = dynamic_cast<TFrmAgendamento_Cfg*>(d);
            if (!cfg)
                return int(mrCancel);
            bloqueou = true;
            // The box is clicked as a user would click it. Checked is stored as 0, which is why
            // the query below looks for Bloqueo_Horario = 0.
            cfg->DBCkbBloqueo_Horario->click();
            for (const auto& [e, texto] : {std::pair{cfg->DBEdHora_IniBloqueo, "1500"},
                                           std::pair{cfg->DBEdHora_FinBloqueo, "1600"}}) {
                // The digits are typed without a colon. insert() replaces the selected text and
                // passes through the field's own input checks, and clearing the focus ends the
                // edit the way leaving the field does, before the next field or the button is
                // used.
                e->setFocus();
                e->selectAll();
                e->insert(QString::fromLatin1(texto));
                e->clearFocus();
            }
            cfg->DBMemoObs_Bloqueo->setPlainText(QStringLiteral("Reunião clínica"));
            confereTela(cfg);
            captura(cfg, "agendamento", "gerenciamento");
            cfg->BtnConfirmar->click();
            return cfg->result();
        });
        Guard([&] { f.LbGerenciamentoClick(); });
    }
    EXPECT_TRUE(bloqueou);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    // Both ends are compared as one number: 1500 * 10000 + 1600 = 15001600. No row, or either hour
    // stored differently, gives another value.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Hora_IniBloqueo * 10000 + Hora_FinBloqueo FROM Agendamento_Cfg"
                                      " WHERE ID_UnidAtend = 1 AND Dta_Agendamento = '%1' AND Bloqueo_Horario = 0")
                           .arg(dia.toString(Qt::ISODate)))
                  .toInt(),
              15001600);
    // The block takes in both of its ends, so five rows become unavailable: 15:00, 15:15, 15:30,
    // 15:45 and 16:00. The slots on either side, 14:45 and 16:15, must stay free, which catches a
    // block that is one row too wide.
    for (const clinic::LinhaGrade& l : f.Grade()) {
        if (l.tHora == QTime(10, 0))
            EXPECT_EQ(l.sNome, QStringLiteral("Lia Torneira")) << "the booking stays on its row";
        else if (l.tHora >= QTime(15, 0) && l.tHora <= QTime(16, 0)) // both ends inside the block
            EXPECT_EQ(l.iStatus, clinic::kGradeIndisponivel) << l.tHora.toString().toStdString();
        else if (l.tHora == QTime(16, 15) || l.tHora == QTime(14, 45))
            EXPECT_EQ(l.iStatus, 0) << l.tHora.toString().toStdString();
    }
    captura(&f, "agendamento", "bloqueio");
}

// "Excluir" only on a selected booking: not on an empty slot, not on the
// all-doctors view of a day without bookings (clicked anyway, it asks
// nothing), not while the unit has no doctor; on a booking of the
// all-doctors view it deletes that booking.
TEST_F(AgendamentoForms, DeleteIsOffWhileNoBookingIsSelected)
{
    {
        // The inner scope closes this form before the unit is changed below, so the second form
        // opens with the new unit from the start.
        TFrmAgendamento f;
        // Both this day and the next must be free of other tests' bookings: the all-doctors view
        // is expected to hold exactly one record here and none on the day after.
        const QDate dia = naGrade(f, 9);
        vaiPara(f, QTime(10, 0));
        EXPECT_FALSE(f.BtnExAgendamento->isEnabled()) << "an empty slot";
        {
            ModalScope modal(agenda(4));
            Guard([&] { f.BtnInAgendamentoClick(); });
        }
        ASSERT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        vaiPara(f, QTime(10, 0));
        EXPECT_TRUE(f.BtnExAgendamento->isEnabled()) << "the booking";
        vaiPara(f, QTime(10, 15));
        EXPECT_FALSE(f.BtnExAgendamento->isEnabled()) << "the next, empty slot";

        // The all-doctors view: on the day's booking, then on an empty day.
        f.CkbTodosMedicos->click();
        // The checkbox puts another dataset behind the grid. CdsAgendamentoG has a record per
        // booking and none for free slots, so its count is 1 where the doctor's own grid would
        // list the whole day, and a day without bookings leaves it empty.
        ASSERT_EQ(f.DsGrade->DataSet(), f.CdsAgendamentoG);
        ASSERT_EQ(f.CdsAgendamentoG->RecordCount(), 1);
        EXPECT_TRUE(f.BtnExAgendamento->isEnabled());
        Guard([&] { f.MonthCalendar1Click(dia.addDays(1)); });
        EXPECT_TRUE(f.CdsAgendamentoG->IsEmpty());
        EXPECT_FALSE(f.BtnExAgendamento->isEnabled());
        log.clear();
        // The handler is called directly because click() does nothing on a disabled button. This
        // shows that the handler itself stops when there is no booking, without even asking.
        Guard([&] { f.BtnExAgendamentoClick(); });
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();

        // Back on the booking's day, deleted from the all-doctors view.
        Guard([&] { f.MonthCalendar1Click(dia); });
        ASSERT_TRUE(f.BtnExAgendamento->isEnabled());
        // The answer is set before the click, since the question is asked and answered while the
        // click is still running. Comparing the whole list shows that this one question was the
        // only message.
        log.answer(mbYes);
        f.BtnExAgendamento->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir este compromisso?")});
        // The count has no condition on Status, so the row has to be gone from the table; a
        // booking merely marked as deleted would still be counted.
        EXPECT_EQ(linhas(QStringLiteral("Agendamento"),
                         QStringLiteral("ID_Medico = %1 AND Dta_Agendamento = '%2'")
                             .arg(kMedico)
                             .arg(dia.toString(Qt::ISODate))),
                  0);
    }

    // A unit without doctors: an empty grid, nothing to delete.
    dm.CdsEmpConn->Edit();
    // SetUp gives no doctor to unit 973099. The change stays in the in-memory dataset, and the
    // next test's SetUp puts unit 1 back.
    dm.CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(973099);
    dm.CdsEmpConn->Post();
    TFrmAgendamento f;
    f.show();
    EXPECT_FALSE(f.DBLkpCmbMedico->isEnabled());
    EXPECT_FALSE(f.BtnExAgendamento->isEnabled());
    log.clear();
    Guard([&] { f.BtnExAgendamentoClick(); });
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

// The booking dialog left as the grid's slot filled it (a new booking, an
// existing one) closes without the leave question; the company chosen on a
// new booking is a change, and leaving asks.
TEST_F(AgendamentoForms, AnUntouchedBookingClosesWithoutTheLeaveQuestion)
{
    TFrmAgendamento f;
    const QDate dia = naGrade(f, 11);
    // Opens the booking dialog on the current row, picks the company if asked to, cancels, and
    // returns the messages shown. The log is cleared just before opening, so the list belongs to
    // this one visit and an empty list means that no question was asked.
    const auto fecha = [&](bool bEscolheEmpresa) {
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* det = dynamic_cast<TFrmAgendamento_Det*>(d);
            if (!det)
                return int(mrCancel);
            visto = true;
            if (bEscolheEmpresa) {
                det->EdCod_Cliente->setText(QString::number(kCliente));
                Guard([det] { det->EdCod_ClienteExit(); });
                // Yes to the leave question, set ahead of the cancel click. Without the question
                // the dialog would close just the same, so the callers compare the returned
                // messages.
                log.answer(mbYes);
            }
            det->BtnCancelar->click();
            EXPECT_FALSE(det->isVisible());
            return det->result();
        });
        log.clear();
        Guard([&] { f.BtnInAgendamentoClick(); });
        EXPECT_TRUE(visto);
        return log.texts();
    };
    vaiPara(f, QTime(10, 0));
    EXPECT_EQ(fecha(false), QStringList{}) << "a new booking, nothing typed";
    vaiPara(f, QTime(10, 0));
    const QStringList perguntas = fecha(true);
    ASSERT_EQ(perguntas.size(), 1) << perguntas.join(u'|').toStdString();
    EXPECT_TRUE(perguntas[0].startsWith(QStringLiteral("Exitem informações sendo inseridas ou alteradas.")));
    // The company was chosen and then abandoned, so the day must still have no booking. This has
    // to be checked before the next step, which does book the same hour.
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), QStringLiteral("ID_Medico = %1 AND Dta_Agendamento = '%2'")
                                                       .arg(kMedico)
                                                       .arg(dia.toString(Qt::ISODate))),
              0);

    // An existing booking opened with "Editar" and closed.
    vaiPara(f, QTime(10, 0));
    log.clear();
    {
        // This booking is kept, so that "Editar" has something to open. Its slot was left free by
        // the two cancelled visits above.
        ModalScope modal(agenda(3));
        Guard([&] { f.BtnInAgendamentoClick(); });
    }
    ASSERT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    vaiPara(f, QTime(10, 0));
    ASSERT_TRUE(f.BtnEdAgendamento->isEnabled());
    bool editado = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* det = dynamic_cast<TFrmAgendamento_Det*>(d);
            if (!det)
                return int(mrCancel);
            editado = true;
            det->BtnCancelar->click();
            EXPECT_FALSE(det->isVisible());
            return det->result();
        });
        Guard([&] { f.BtnEdAgendamentoClick(); });
    }
    EXPECT_TRUE(editado);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

// An existing booking shows when its record went out by e-mail
// ("Prontuário Enviado Em").
TEST_F(AgendamentoForms, TheBookingShowsWhenTheRecordWasSentByEmail)
{
    TFrmAgendamento f;
    f.resize(kLarguraTela, kAlturaSobBarra);
    f.show();
    const QDate dia = f.dDta_Hoje.addDays(5);
    Guard([&] { f.MonthCalendar1Click(dia); });
    vaiPara(f, QTime(8, 0));
    {
        ModalScope modal(agenda(3));
        Guard([&] { f.BtnInAgendamentoClick(); });
    }
    const int id = f.Grade()[linhaDe(f, QTime(8, 0))].iID;
    // The id is 0 or less if the booking was not made; stopping here shows the form's message
    // instead of updating no row and failing later on the date.
    ASSERT_GT(id, 0) << log.texts().join(u'|').toStdString();
    // The date is written straight into the table because no e-mail is sent in this test. The day
    // is then clicked again so that the form reads its bookings after the change.
    sql(QStringLiteral("UPDATE Agendamento SET Dta_Email = '2026-12-16 14:30' WHERE ID_Agendamento = %1").arg(id));
    Guard([&] { f.MonthCalendar1Click(dia); });
    vaiPara(f, QTime(8, 0));
    // A text the field cannot hold, so a failure tells a dialog that did not open from one that
    // opened with an empty date.
    QString enviado = QStringLiteral("<não aberto>");
    {
        ModalScope modal([&](QDialog* d) {
            auto* det = dynamic_cast<TFrmAgendamento_Det*>(d);
            if (!det)
                return int(mrCancel);
            enviado = det->EdDta_Email->text();
            EXPECT_TRUE(det->EdDta_Email->isReadOnly());
            det->BtnCancelar->click();
            return det->result();
        });
        Guard([&] { f.BtnEdAgendamentoClick(); });
    }
    EXPECT_EQ(enviado, QStringLiteral("16/12/2026 14:30"));
}

// The booking dialog's two "Pesquisar" links fill company and employee as if
// typed; leaving with a typed note asks first, and No keeps the dialog open.
TEST_F(AgendamentoForms, TheSearchLinksFillTheBookingAndClosingAsksBeforeLosingIt)
{
    // The search dialog offers only modules the user's rights name: the
    // companies (24) and the employees (160).
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 1, 0) ON CONFLICT DO NOTHING"));
    // ON CONFLICT DO NOTHING lets the inserts pass if user 1 already has these rows. They are
    // written before reconnecting and logging in again, so the new session starts with the rights
    // in place.
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (1, 1, 24, 0, 0, 0, 0, 0), (1, 1, 160, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
    reconecta();
    logado(1, 1);
    TFrmAgendamento f;
    f.resize(kLarguraTela, kAlturaSobBarra);
    f.show();
    // Four days ahead, not tomorrow: the last check counts the bookings of this date for any
    // doctor and expects none, so the day must not be shared with another test.
    const QDate amanha = f.dDta_Hoje.addDays(4);
    Guard([&] { f.MonthCalendar1Click(amanha); });
    vaiPara(f, QTime(10, 0));
    bool visto = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* det = dynamic_cast<TFrmAgendamento_Det*>(d);
            if (!det)
                return int(mrCancel);
            visto = true;
            EXPECT_TRUE(det->LbPesqEmpresa->isEnabled());
            EXPECT_FALSE(det->LbPesqFuncionario->isEnabled()) << "no company yet";
            // An unknown company code is refused once, not again at the next exit.
            det->EdCod_Cliente->setText(QStringLiteral("971199"));
            Guard([det] { det->EdCod_ClienteExit(); });
            Guard([det] { det->EdCod_ClienteExit(); });
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
            EXPECT_TRUE(det->EdNome_Empresa->text().isEmpty());
            log.clear();
            {
                // A second scope inside the first one's handler: the booking dialog is still open
                // while the search dialog runs over it. The braces end this scope before the
                // employee search, which brings its own handler.
                ModalScope pesquisa([&](QDialog* p) {
                    auto* s = dynamic_cast<TFrmPesquisa*>(p);
                    if (!s)
                        return int(mrCancel);
                    EXPECT_TRUE(s->windowTitle().contains(QStringLiteral("Empresas")));
                    s->EdTextoPesquisa->setText(QStringLiteral("Metalúrgica Agenda"));
                    s->BtnPesquisa->click();
                    s->BtnOk->click();
                    return s->result();
                });
                // Emitting the label's signal stands for the click on the link. It returns after
                // the search dialog has closed, so the fields can be checked straight away.
                Q_EMIT det->LbPesqEmpresa->linkActivated(QStringLiteral("#"));
            }
            EXPECT_EQ(det->EdCod_Cliente->text(), QString::number(kCliente));
            EXPECT_EQ(det->EdNome_Empresa->text(), QStringLiteral("Metalúrgica Agenda"));
            EXPECT_TRUE(det->LbPesqFuncionario->isEnabled());
            {
                // The search of module 160 over the booking's company's employees.
                ModalScope pesquisa([&](QDialog* p) {
                    auto* s = dynamic_cast<TFrmPesquisa*>(p);
                    if (!s)
                        return int(mrCancel);
                    EXPECT_TRUE(s->windowTitle().contains(QStringLiteral("Funcionários (Metalúrgica Agenda)")))
                        << s->windowTitle().toStdString();
                    s->EdTextoPesquisa->setText(QStringLiteral("Ivo"));
                    s->BtnPesquisa->click();
                    // The search text matches one of the company's two employees, so the single
                    // record is the one that OK takes.
                    EXPECT_EQ(s->DsPesquisa->DataSet()->RecordCount(), 1);
                    s->BtnOk->click();
                    return s->result();
                });
                Q_EMIT det->LbPesqFuncionario->linkActivated(QStringLiteral("#"));
            }
            EXPECT_EQ(det->EdCod_Funcionario->text(), QStringLiteral("4"));
            EXPECT_EQ(det->EdNome_Funcionario->text(), QStringLiteral("Ivo Fresador"));
            // The visible field has the code 4 while the booking's record has the id 973004. Both
            // are checked because the search must fill the one and store the other.
            EXPECT_EQ(det->DsAgendamento->DataSet()->FieldByName(QStringLiteral("ID_Funcionario"))->AsInteger(), kFuncionario2);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();

            // Leaving: No keeps the dialog and what was typed; Yes lets it go.
            det->DBMemoObs->setPlainText(QStringLiteral("Trazer exames anteriores"));
            // The log is not cleared between the two attempts, so its count goes from 1 to 2: the
            // question is asked again after a No, and what was typed is still there to be lost.
            log.answer(mbNo);
            det->BtnCancelar->click();
            EXPECT_EQ(log.count(), 1);
            EXPECT_TRUE(log.last().text.startsWith(QStringLiteral("Exitem informações sendo inseridas ou alteradas.")));
            EXPECT_TRUE(det->isVisible());
            EXPECT_EQ(det->EdNome_Funcionario->text(), QStringLiteral("Ivo Fresador"));
            log.answer(mbYes);
            det->BtnCancelar->click();
            EXPECT_EQ(log.count(), 2);
            EXPECT_FALSE(det->isVisible());
            return det->result();
        });
        Guard([&] { f.BtnInAgendamentoClick(); });
    }
    EXPECT_TRUE(visto);
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), QStringLiteral("Dta_Agendamento = '%1'").arg(amanha.toString(Qt::ISODate))),
              0)
        << "nothing written";
    EXPECT_EQ(f.Grade()[linhaDe(f, QTime(10, 0))].iStatus, 0);
}

// Today: Lia booked on a later hour, Ivo fitted in beside her, the slip of
// Lia's booking printed from the grid; then a client company's user of
// another company sees both rows taken but not whose they are.
TEST_F(AgendamentoForms, TodayAFitInTheSlipFromTheGridAndTheClientCompanysMaskedView)
{
    TFrmAgendamento f;
    f.resize(kLarguraTela, kAlturaSobBarra);
    f.show();
    Guard([&] { f.MonthCalendar1Click(f.dDta_Hoje); });
    // The form opens on the other doctor. Setting the key from code does not run the combo's
    // close-up handler, so it is called by hand to load this doctor's grid.
    f.DBLkpCmbMedico->SetKeyValue(kMedicoDia);
    Guard([&] { f.DBLkpCmbMedicoCloseUp(); });
    ASSERT_EQ(f.DBLkpCmbMedico->KeyValue().toInt(), kMedicoDia);
    // The first free hour at least half an hour ahead (a fit-in takes no
    // hour already gone).
    const QTime agora = QTime::currentTime();
    QTime hora;
    // The second comparison with the clock is there for late evening. addSecs wraps at midnight:
    // at 23:40 the limit becomes 00:10, and the first comparison alone would accept the hours of
    // the day already gone. At 14:10 the limit is 14:40 and the second comparison changes nothing.
    for (const clinic::LinhaGrade& l : f.Grade())
        if (l.iStatus == 0 && l.tHora > agora.addSecs(30 * 60) && l.tHora > agora) {
            hora = l.tHora;
            break;
        }
    // A default QTime is invalid, so hora is still invalid if the loop found no row. Late at night
    // that is no failure, and the test is skipped.
    if (!hora.isValid())
        GTEST_SKIP() << "no hour of today is left to book";

    vaiPara(f, hora);
    {
        ModalScope modal(agenda(3));
        Guard([&] { f.BtnInAgendamentoClick(); });
    }
    ASSERT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    // "Encaixe" is checked with the grid on a slot already taken, which is why Lia is booked first
    // and the row is selected again.
    vaiPara(f, hora);
    EXPECT_TRUE(f.BtnEncaixe->isEnabled());
    bool encaixou = false;
    {
        ModalScope modal(agenda(4, &encaixou));
        Guard([&] { f.BtnEncaixeClick(); });
    }
    EXPECT_TRUE(encaixou);
    ASSERT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    // The condition common to the three queries below: this doctor, today and the chosen hour.
    // Each of them adds its own employee.
    const QString doDia = QStringLiteral("ID_Medico = %1 AND Dta_Agendamento = '%2' AND Hora_IniAgendamento = '%3'")
                              .arg(kMedicoDia)
                              .arg(f.dDta_Hoje.toString(Qt::ISODate), hora.toString(QStringLiteral("HH:mm")));
    // Encaixe reads the opposite of what one may expect: 1 is the ordinary booking, Lia's, and 0
    // the one fitted in, Ivo's.
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), doDia + QStringLiteral(" AND Encaixe = 1 AND ID_Funcionario = %1")
                                                        .arg(kFuncionario)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), doDia + QStringLiteral(" AND Encaixe = 0 AND ID_Funcionario = %1")
                                                        .arg(kFuncionario2)),
              1)
        << "Ivo fitted in on the same hour";
    // Names are collected from every row of the hour, because the fit-in gets a row of its own and
    // linhaDe would find just the first of the two.
    QStringList nomes;
    for (const clinic::LinhaGrade& l : f.Grade())
        if (l.tHora == hora)
            nomes << l.sNome;
    EXPECT_TRUE(nomes.contains(QStringLiteral("Lia Torneira")) && nomes.contains(QStringLiteral("Ivo Fresador")))
        << nomes.join(u'|').toStdString();
    captura(&f, "agendamento", "encaixe");

    // Lia's slip, from the grid's print button (the packages of this build).
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    dm.SQLConnQRTN->SetTag(1);
    vaiPara(f, hora);
    // Two rows now share the hour, so the name is checked before printing; on Ivo's row the slip
    // would carry his name and another number.
    ASSERT_EQ(f.EdNome_Funcionario->text(), QStringLiteral("Lia Torneira"));
    ASSERT_TRUE(f.BtnGuiaAutorizacao->isEnabled());
    const int idLia = valorSql(QStringLiteral("SELECT ID_Agendamento FROM Agendamento WHERE ") + doDia +
                               QStringLiteral(" AND ID_Funcionario = %1").arg(kFuncionario))
                          .toInt();
    const ImpressaoVista guia = imprimeBotao(f.BtnGuiaAutorizacao, "guia");
    EXPECT_TRUE(guia.mensagens.isEmpty()) << guia.mensagens.join(u'|').toStdString();
    // The number is padded with zeros to seven digits: id 42 would print as "Guia nº 0000042".
    EXPECT_TRUE(guia.pdf.contains(QStringLiteral("Guia nº %1").arg(idLia, 7, 10, QLatin1Char('0'))))
        << guia.pdf.toStdString();
    // The name may be printed as stored or in capitals, so either form is accepted.
    for (const char* t : {"Lia Torneira", "Metalúrgica Agenda"})
        EXPECT_TRUE(guia.pdf.contains(QString::fromUtf8(t)) || guia.pdf.contains(QString::fromUtf8(t).toUpper()))
            << t;
    EXPECT_TRUE(guia.pdf.contains(hora.toString(QStringLiteral("HH:mm")))) << "the booked hour";

    // A user who holds only the appointment book, with its resource to print
    // the slip (a user without a row for a resource has no right to it),
    // books and prints.
    entraComoUsuario(kAgendador, QStringLiteral("Recepção da Agenda"), 2, QStringLiteral("agenda973"),
                     QStringLiteral("Ag#enda973"), [] { direitosModulo(kAgendador, 4, 324, {}, 1, {}); });
    // The server may go on using rights it has already read for up to kRightsMaxAgeSeconds.
    // Waiting that long plus 200 ms makes sure that the new user's rights are the ones applied
    // below.
    std::this_thread::sleep_for(std::chrono::milliseconds(server::kRightsMaxAgeSeconds * 1000 + 200));
    log.clear();
    {
        TFrmAgendamento a;
        a.resize(kLarguraTela, kAlturaSobBarra);
        a.show();
        // Back to the first doctor and on a day of its own, because Ivo already has a booking
        // today and another tomorrow when the first test has run.
        Guard([&] { a.MonthCalendar1Click(a.dDta_Hoje.addDays(6)); });
        ASSERT_EQ(a.DBLkpCmbMedico->KeyValue().toInt(), kMedico);
        vaiPara(a, QTime(11, 0));
        {
            ModalScope modal(agenda(4));
            Guard([&] { a.BtnInAgendamentoClick(); });
        }
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        // The slip lists the exams the company's risk map asks of the
        // position, past Ivo's results still valid.
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa) VALUES"
                           " (973020, %1, 0, 1)")
                .arg(kCliente));
        // The map is tied to kAmbiente, and its exams below to kAmbiente and kCargo, the workplace
        // and position that agenda() chose. Other keys would leave the booking without exams to
        // list.
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (973020, %1)").arg(kAmbiente));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Sexo, Obrig_Dem) VALUES"
                           " (973021, 'Audiometria Agenda', 2, 1), (973022, 'Espirometria Agenda', 2, 1)"));
        // The two exams are asked for on the same terms. What sets them apart is the result
        // inserted below for 973022 alone, so that result explains why one is printed and the
        // other is not.
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Admissional, Status,"
                           " Tipo_Convocacao) VALUES (973020, %1, %2, 973021, 0, 0, 0), (973020, %1, %2, 973022, 0, 0, 0)")
                .arg(kAmbiente)
                .arg(kCargo));
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                           " ID_Local, ID_Lotacao, ID_Cargo) VALUES (973023, 1, %1, %2, 3, 0, %3, %4)")
                .arg(kCliente)
                .arg(kFuncionario2)
                .arg(kAmbiente)
                .arg(kCargo));
        // The result is 30 days old and valid for 24 months, so it still holds on the day of the
        // booking, six days from now. The date is counted from CURRENT_DATE, so the case does not
        // expire.
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Validade) VALUES"
                           " (973023, 973022, CURRENT_DATE - 30, 2, 24)"));
        // The booking was made before the map existed, so the map is attached to it here, ahead of
        // printing. The condition takes in Ivo's other bookings with this doctor as well.
        sql(QStringLiteral("UPDATE Agendamento SET ID_MapRisco = 973020 WHERE ID_Funcionario = %1 AND ID_Medico = %2")
                .arg(kFuncionario2)
                .arg(kMedico));
        vaiPara(a, QTime(11, 0));
        const ImpressaoVista guia2 = imprimeBotao(a.BtnGuiaAutorizacao, "guia-agenda");
        EXPECT_TRUE(guia2.mensagens.isEmpty()) << guia2.mensagens.join(u'|').toStdString();
        EXPECT_TRUE(guia2.pdf.contains(QStringLiteral("Ivo Fresador"))) << guia2.pdf.toStdString();
        EXPECT_TRUE(guia2.pdf.contains(QStringLiteral("Audiometria Agenda"))) << guia2.pdf.toStdString();
        EXPECT_FALSE(guia2.pdf.contains(QStringLiteral("Espirometria Agenda"))) << "valid for 24 months";
    }

    // A client company's user of another company: both rows taken, nobody
    // named.
    entraComoUsuario(kUsuarioRH, QStringLiteral("RH da Tecelagem"), 2, QStringLiteral("rhtec973"),
                     QStringLiteral("Rh#tec973"), [] {
                         direitosModulo(kUsuarioRH, 4, 324, {});
                         // Tipo_Empresa 1 ties the user to a client company, where the doctors'
                         // rows in SetUp use 0 to tie them to the unit.
                         sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status)"
                                            " VALUES (%1, %2, 1, 0)")
                                 .arg(kUsuarioRH)
                                 .arg(kOutroCliente));
                     });
    // The same user type, 3, is stored here and passed to logado below, so that server and client
    // treat the user alike. It is written before the wait, which gives the server time to drop
    // what it had read.
    sql(QStringLiteral("UPDATE Pessoas SET Usuario = 3 WHERE ID_Pessoa = %1").arg(kUsuarioRH));
    std::this_thread::sleep_for(std::chrono::milliseconds(server::kRightsMaxAgeSeconds * 1000 + 200));
    logado(kUsuarioRH, 3);
    DataPacket cfg;
    cfg.fields = {FieldDef{"ID_Cliente", FieldType::Integer}};
    cfg.rows = {{kOutroCliente}};
    // The client side's record of which company the user belongs to. It names kOutroCliente while
    // the bookings belong to kCliente, and that difference is what makes them another company's.
    dm.CdsCli_Cfg->SetData(cfg);
    log.clear();
    TFrmAgendamento rh;
    rh.resize(kLarguraTela, kAlturaSobBarra);
    rh.show();
    Guard([&] { rh.MonthCalendar1Click(rh.dDta_Hoje); });
    rh.DBLkpCmbMedico->SetKeyValue(kMedicoDia);
    Guard([&] { rh.DBLkpCmbMedicoCloseUp(); });
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    // The rows are counted because the checks inside the loop say nothing if no row matches. Two
    // are expected: the booking and the fit-in are both hidden in content but not left out.
    int vistas = 0;
    for (const clinic::LinhaGrade& l : rh.Grade())
        if (l.tHora == hora) {
            ++vistas;
            EXPECT_EQ(l.sNome, QStringLiteral("Agendado"));
            // For the unit's own staff a booking made this way has exam type 2, as in the first
            // test; here it has to come through as 0.
            EXPECT_EQ(l.iTipoExame, 0) << "no exam type either";
            EXPECT_GT(l.iStatus, 0) << "the slot is taken";
        }
    EXPECT_EQ(vistas, 2);
    vaiPara(rh, hora);
    // The field beside the grid follows the selected row, so it is checked too: masking the list
    // alone would still show the name here.
    EXPECT_TRUE(rh.EdNome_Funcionario->text().isEmpty()) << rh.EdNome_Funcionario->text().toStdString();
    captura(&rh, "agendamento", "empresa-cliente");
    confereTela(&rh);
}
