// The agenda's management row of a unit and day: the block's checks and the
// enabling of its boxes as tables, and the dialog on the scheduling form's
// dataset of a real server (provider DspAgendamento_Cfg): a new day's row
// with its defaults, the refusals of a block outside the company's hours or
// with equal or inverted times, a block saved and marked changed, the times
// put back when the block is switched off, an alert alone changing no block.

#include "../config/CadastrosTestSupport.h"
#include "../config/PercursoTestSupport.h"

#include "clinic/Clinica.h"
#include "clinic/UAgendamento_Cfg.h"
#include "clinic/UAgendamento_CfgRegras.h"

#include "core/UControlesCadastro.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/TagHint.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vemo;
using namespace vemo::clinic;
using namespace vemo::test;

// Each row gives fConfirmaBloqueio the block as the dialog showed it, the block as it stands now
// and the company's hours, then states the four results. The flags run backwards from a usual
// boolean: 0 means blocked or whole day, 1 means not. Times are whole numbers of hour times 100
// plus minutes, so 1730 is half past five in the afternoon.
TEST(Agendamento_CfgRegras, ConfirmChecksTheBlockAgainstTheCompanyHours)
{
    // Unblocked, not whole-day, 08:00 to 12:00: the same values that fPadroesAgendamento_Cfg gives
    // a new row.
    const BloqueioAgenda livre{1, 1, 800, 1200};
    // The leading 0 marks the block as on; diaInteiro defaults to 1, a block by hours rather than
    // for the whole day.
    const auto bloqueio = [](int ini, int fin, int diaInteiro = 1) { return BloqueioAgenda{0, diaInteiro, ini, fin}; };
    const QString invertido = QStringLiteral("O início do intervalo não pode ser maior que o termino.");
    const QString igual = QStringLiteral("O início e termino do intervalo não pode ser igual.");
    const QString fora = QStringLiteral("O intervalo de bloqueio está fora do horário de atendimento da empresa.");
    // The expected ini and fin are the times handed back. A refusal hands back the typed ones and
    // still reports a change: 700 to 1000 against 800 to 1700 gives fora, 700, 1000 and true. A
    // caller therefore has to look at sRecusa before acting on bAlterado. The hours are inclusive
    // at both ends, as the 800 to 1700 row shows.
    const struct {
        const char* caso;
        BloqueioAgenda mostrado, atual;
        int atendIni, atendFin;
        QString recusa;
        int ini, fin;
        bool alterado;
    } casos[] = {
        {"not blocked: nothing checked, nothing changed", livre, livre, 800, 1700, {}, 800, 1200, false},
        {"not blocked after the times changed: they go back", livre, {1, 1, 700, 1000}, 800, 1700, {}, 800, 1200, false},
        {"blocked, times as at show: no check", livre, bloqueio(800, 1200), 800, 1700, {}, 800, 1200, true},
        {"a block inside the hours", livre, bloqueio(1000, 1100), 800, 1700, {}, 1000, 1100, true},
        {"from the opening to the closing", livre, bloqueio(800, 1700), 800, 1700, {}, 800, 1700, true},
        {"before the opening", livre, bloqueio(700, 1000), 800, 1700, fora, 700, 1000, true},
        {"after the closing", livre, bloqueio(1600, 1730), 800, 1700, fora, 1600, 1730, true},
        {"equal", livre, bloqueio(800, 800), 800, 1700, igual, 800, 800, true},
        {"inverted, outside too: inverted first", livre, bloqueio(1000, 700), 800, 1700, invertido, 1000, 700, true},
        {"a company without hours checks nothing there", livre, bloqueio(600, 2300), -1, -1, {}, 600, 2300, true},
        {"only the whole-day box changed", bloqueio(800, 1200), bloqueio(800, 1200, 0), 800, 1700, {}, 800, 1200, true},
        {"a stored block unchanged", bloqueio(900, 1000), bloqueio(900, 1000), 800, 1700, {}, 900, 1000, false},
        {"a stored block outside the hours, unchanged: kept", bloqueio(700, 1000), bloqueio(700, 1000), 800, 1700, {},
         700, 1000, false},
    };
    // The rows use EXPECT, so one failing case doesn't stop the later ones, and the case text
    // tells which row failed.
    for (const auto& c : casos) {
        const ConfirmacaoBloqueio r = fConfirmaBloqueio(c.mostrado, c.atual, c.atendIni, c.atendFin);
        EXPECT_EQ(r.sRecusa, c.recusa) << c.caso;
        EXPECT_EQ(r.iHoraIni, c.ini) << c.caso;
        EXPECT_EQ(r.iHoraFin, c.fin) << c.caso;
        // The comparison covers the flags as well as the times: going from unblocked to blocked
        // with 800 to 1200 untouched is a change, and so is the whole-day flag going from 1 to 0.
        // Times edited while unblocked are not, since they have already been put back.
        EXPECT_EQ(r.bAlterado, c.alterado) << c.caso;
    }
}

// An unblocked row (1) disables all three groups whatever the whole-day flag holds. A blocked one
// (0) opens the whole-day box and the reason, and opens the hours just when the whole-day flag is
// 1, as a whole-day block has no use for them.
TEST(Agendamento_CfgRegras, BoxesEnabledByTheBlock)
{
    const struct {
        int horario, diaInteiro;
        bool diaInteiroHab, motivo, horas;
    } casos[] = {{1, 1, false, false, false}, {1, 0, false, false, false}, {0, 1, true, true, true}, {0, 0, true, true, false}};
    for (const auto& c : casos) {
        const HabilitaBloqueio h = fHabilitaBloqueio(c.horario, c.diaInteiro);
        EXPECT_EQ(h.bDiaInteiro, c.diaInteiroHab) << c.horario << c.diaInteiro;
        EXPECT_EQ(h.bMotivo, c.motivo) << c.horario << c.diaInteiro;
        EXPECT_EQ(h.bHoras, c.horas) << c.horario << c.diaInteiro;
    }
    // A new row starts unblocked (1) yet already carries times, so switching the block on starts
    // from 08:00 to 12:00 and not from empty fields.
    const QVariantMap p = fPadroesAgendamento_Cfg();
    EXPECT_EQ(p.value(QStringLiteral("Bloqueo_Horario")).toInt(), 1);
    EXPECT_EQ(p.value(QStringLiteral("Hora_IniBloqueo")).toInt(), 800);
    EXPECT_EQ(p.value(QStringLiteral("Hora_FinBloqueo")).toInt(), 1200);
    EXPECT_EQ(p.value(QStringLiteral("Bloqueo_DiaInteiro")).toInt(), 1);
    EXPECT_EQ(p.value(QStringLiteral("App_SESMT")).toInt(), 1);
}

namespace {

// All the dialog tests share this unit, so they keep their rows apart by day: 10, 11 and 12 days
// ahead.
constexpr int kUnidade = 1;

// Each test opens the day's row with abre, works the dialog through dialogo, then checks both the
// dataset's Tag and the stored row read by linha.
class Agendamento_Cfg : public CadastrosServidor {
protected:
    // This static hides the base class's one, so the base set-up has to be called by hand.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clinic::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The logged company opens 08:00 to 17:00.
        DataPacket empresa;
        // The hours use the same number form as the block's times; the refusal of 07:00 to 10:00
        // in the first dialog test depends on this row.
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Atend_Hora_Ini", FieldType::SmallInt},
                          FieldDef{"Atend_Hora_Fin", FieldType::SmallInt}};
        empresa.rows = {{1, 800, 1700}};
        dm.CdsEmpConn->SetData(empresa);
    }

    // The scheduling form's management dataset of the day, with its row
    // appended when the day has none.
    void abre(ClientDataSet& ds, const QDate& dia)
    {
        abreProvedor(ds, dm.DMAgendamento, QStringLiteral("DspAgendamento_Cfg"), {kUnidade, dia});
        // Append leaves the dataset in Insert state, which the new-row and cancel tests rely on.
        // Just the unit and day are filled in here, so the times a test sees in the dialog are not
        // set by this helper.
        if (ds.IsEmpty()) {
            ds.Append();
            ds.FieldByName(QStringLiteral("ID_UnidAtend"))->SetAsInteger(kUnidade);
            ds.FieldByName(QStringLiteral("Dta_Agendamento"))->SetValue(dia);
        }
        // Cleared last, so a Tag of 1 after the dialog comes from the dialog's run and not from
        // opening the row.
        ds.SetTag(0);
    }

    // The dialog shown on the dataset; fn works it and answers.
    int dialogo(ClientDataSet& ds, const std::function<void(TFrmAgendamento_Cfg&)>& fn)
    {
        // The dialog works on the caller's dataset through a pointer and dies when this function
        // returns, so fn must not keep the reference it receives.
        TFrmAgendamento_Cfg f(&ds);
        int resultado = -1;
        // The handler stands in for the user while ShowModal runs: it receives the dialog, lets fn
        // work it and returns the modal result. A dialog of another type is answered with
        // mrCancel.
        ModalScope modal([&](QDialog* d) {
            auto* dlg = dynamic_cast<TFrmAgendamento_Cfg*>(d);
            if (!dlg)
                return int(mrCancel);
            fn(*dlg);
            // If fn leaves the dialog open, for instance after an unexpected refusal, it is
            // cancelled here so that the test fails on its result instead of waiting. The Yes is
            // queued before the click because a question would be raised inside it.
            if (dlg->isVisible()) {
                log.answer(mbYes);
                dlg->BtnCancelar->click();
            }
            return dlg->result();
        });
        resultado = ShowModal(&f);
        return resultado;
    }

    // Selecting everything first makes the insert replace the old text, and dropping the focus
    // makes the edit see the user leaving it.
    static void digita(DBEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        e->insert(texto);
        e->clearFocus();
    }

    // Reads the table by SQL, past the dataset, so it shows what was really saved. The column name
    // goes into the statement as it is and must be a plain identifier.
    static QVariant linha(const QDate& dia, const char* coluna)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Agendamento_Cfg WHERE ID_UnidAtend = %2 AND Dta_Agendamento = '%3'")
                            .arg(QLatin1String(coluna))
                            .arg(kUnidade)
                            .arg(dia.toString(Qt::ISODate)));
    }
};

} // namespace

TEST_F(Agendamento_Cfg, NewDayOpensUnblockedAndRefusesBlocksOutsideTheHours)
{
    const QDate dia = QDate::currentDate().addDays(10);
    ClientDataSet ds;
    abre(ds, dia);
    const int r = dialogo(ds, [&](TFrmAgendamento_Cfg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Gerenciamento da Agenda - Incluindo novo registro"));
        EXPECT_FALSE(f.DBCkbBloqueo_Horario->isChecked());
        EXPECT_EQ(f.DBEdHora_IniBloqueo->text(), QStringLiteral("08:00"));
        EXPECT_EQ(f.DBEdHora_FinBloqueo->text(), QStringLiteral("12:00"));
        EXPECT_TRUE(f.DBEdHora_IniBloqueo->isReadOnly());
        EXPECT_FALSE(f.DBCkbDiaInteiro->isEnabled());
        EXPECT_EQ(Tag(&f), 0);

        f.DBCkbBloqueo_Horario->click();
        EXPECT_TRUE(f.DBCkbDiaInteiro->isEnabled());
        EXPECT_FALSE(f.DBEdHora_IniBloqueo->isReadOnly());
        const struct {
            const char *ini, *fin, *recusa;
        } recusas[] = {
            {"0700", "1000", "O intervalo de bloqueio está fora do horário de atendimento da empresa."},
            {"0800", "0800", "O início e termino do intervalo não pode ser igual."},
            {"1100", "1000", "O início do intervalo não pode ser maior que o termino."},
        };
        // One dialog serves all the rounds, so each starts from the times the last one left. In
        // the third, typing 1100 briefly gives 11:00 to 08:00; the log must still hold a single
        // message, which means leaving a field may not raise one of its own.
        for (const auto& c : recusas) {
            log.clear();
            digita(f.DBEdHora_IniBloqueo, QLatin1String(c.ini));
            digita(f.DBEdHora_FinBloqueo, QLatin1String(c.fin));
            f.BtnConfirmar->click();
            EXPECT_EQ(log.texts(), QStringList{QString::fromUtf8(c.recusa)}) << c.ini << "-" << c.fin;
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(ds.State(), DataSetState::Insert) << "the row stays in edit";
        }
        log.clear();
        // Inside 08:00 to 17:00 and different from the 08:00 to 12:00 shown at first, so it is
        // accepted and counts as a change.
        digita(f.DBEdHora_IniBloqueo, QStringLiteral("1500"));
        digita(f.DBEdHora_FinBloqueo, QStringLiteral("1600"));
        f.DBMemoObs_Bloqueo->setPlainText(QStringLiteral("Reunião clínica"));
        // Taken before the confirm, which closes the dialog.
        captura(&f, "gerenciamento", "01-bloqueio");
        f.BtnConfirmar->click();
        EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(ds.Tag(), 1) << "the block changed";
    EXPECT_EQ(linha(dia, "Bloqueo_Horario").toInt(), 0);
    EXPECT_EQ(linha(dia, "Hora_IniBloqueo").toInt(), 1500);
    EXPECT_EQ(linha(dia, "Hora_FinBloqueo").toInt(), 1600);
    EXPECT_EQ(linha(dia, "Obs_Bloqueo").toString(), QStringLiteral("Reunião clínica"));
    EXPECT_GT(linha(dia, "ID_Usu_Cad").toInt(), 0) << "the server writes the session's user";
    EXPECT_EQ(linha(dia, "App_SESMT").toInt(), 1);
}

// Two dialogs run in turn on one stored row; the second needs the first to have left the 09:00 to
// 10:00 block as it was.
TEST_F(Agendamento_Cfg, SwitchingTheBlockOffKeepsTheTimesAndAnAlertAloneChangesNoBlock)
{
    const QDate dia = QDate::currentDate().addDays(11);
    // Written straight to the table so that abre finds a row and appends none. The 0 and 1 mean
    // blocked, but not for the whole day.
    sql(QStringLiteral("INSERT INTO Agendamento_Cfg (ID_UnidAtend, Dta_Agendamento, Bloqueo_Horario, Bloqueo_DiaInteiro,"
                       " Hora_IniBloqueo, Hora_FinBloqueo, ID_Usu_Cad, Dta_Cad, Hora_Cad) VALUES (%1, '%2', 0, 1, 900,"
                       " 1000, 1, '2026-12-01', '10:20:30')")
            .arg(kUnidade)
            .arg(dia.toString(Qt::ISODate)));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (1, 'supervisor') ON CONFLICT DO NOTHING"));
    ClientDataSet ds;
    abre(ds, dia);
    EXPECT_EQ(dialogo(ds,
                      [&](TFrmAgendamento_Cfg& f) {
                          EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Gerenciamento da Agenda"));
                          EXPECT_EQ(Tag(&f), 1);
                          EXPECT_EQ(f.EdDta_Cad->text(), QStringLiteral("01/12/2026 10:20:30"));
                          EXPECT_FALSE(f.EdUsu_Cad->text().isEmpty());
                          EXPECT_TRUE(f.DBCkbBloqueo_Horario->isChecked());
                          // The alert alone, shown to the client companies too.
                          f.DBMemoAlerta->setPlainText(QStringLiteral("Médico em congresso à tarde."));
                          f.DBCkbApp_SESMT->click();
                          f.BtnConfirmar->click();
                      }),
              mrOk);
    // The row is saved although the Tag stays 0: the Tag speaks of the block's own values, not of
    // the alert or its box.
    EXPECT_EQ(ds.Tag(), 0) << "an alert alone keeps the grid";
    EXPECT_EQ(linha(dia, "Alerta").toString(), QStringLiteral("Médico em congresso à tarde."));
    EXPECT_EQ(linha(dia, "App_SESMT").toInt(), 0);

    // Times changed, then the block switched off: the times as they were.
    ClientDataSet ds2;
    abre(ds2, dia);
    EXPECT_EQ(dialogo(ds2,
                      [&](TFrmAgendamento_Cfg& f) {
                          // Typed before the click, since switching the block off makes the field
                          // read-only. 07:00 lies before the opening, yet the confirm accepts it
                          // because an unblocked row isn't checked.
                          digita(f.DBEdHora_IniBloqueo, QStringLiteral("0700"));
                          f.DBCkbBloqueo_Horario->click();
                          EXPECT_TRUE(f.DBEdHora_IniBloqueo->isReadOnly());
                          f.BtnConfirmar->click();
                      }),
              mrOk);
    // The flag going from 0 to 1 is the change; the start typed as 700 is back at 900 in the
    // table.
    EXPECT_EQ(ds2.Tag(), 1) << "the block was switched off";
    EXPECT_EQ(linha(dia, "Bloqueo_Horario").toInt(), 1);
    EXPECT_EQ(linha(dia, "Hora_IniBloqueo").toInt(), 900);
    EXPECT_EQ(linha(dia, "Hora_FinBloqueo").toInt(), 1000);
}

TEST_F(Agendamento_Cfg, CancelDiscardsTheNewRow)
{
    const QDate dia = QDate::currentDate().addDays(12);
    ClientDataSet ds;
    abre(ds, dia);
    EXPECT_EQ(dialogo(ds,
                      [&](TFrmAgendamento_Cfg& f) {
                          f.DBCkbBloqueo_Horario->click();
                          // Queued ahead of the click, which asks its question before it returns.
                          log.answer(mbYes);
                          f.BtnCancelar->click();
                      }),
              mrCancel);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_NE(ds.State(), DataSetState::Insert);
    // Counts by day alone, so a row saved under another unit would show up too.
    EXPECT_EQ(linhas(QStringLiteral("Agendamento_Cfg"),
                     QStringLiteral("Dta_Agendamento = '%1'").arg(dia.toString(Qt::ISODate))),
              0);
}
