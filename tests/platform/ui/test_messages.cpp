// The message routines: the boxes' texts, titles, icons and buttons, the
// silent abort after MsgBoxAbort and the guards, the unsaved-changes guard
// and the two required-field guards.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PendingQuestion.h"
#include "platform/ui/testing/MessageLog.h"

#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QCalendarWidget>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;
using vemo::testing::MessageLog;

namespace {

const QString kPendingQuestion = QStringLiteral(
    "Exitem informações sendo inseridas ou alteradas. Portanto, se você sair da tela sem pressionar "
    "\"Confirmar\", os dados digitados nesta tela serão perdidos. Deseja realmente sair?");

void fillPeople(ClientDataSet& ds)
{
    ds.FieldDefs() << FieldDef{"ID", FieldType::Integer} << FieldDef{"Nome", FieldType::String, 30};
    ds.CreateDataSet();
    ds.AppendRecord({1, "Ana"});
    ds.MergeChangeLog();
}

// Shows the real box of the request (no responder), hands it to `sees` and
// clicks its last button.
void showAndAnswer(const MessageRequest& request, const std::function<void(QMessageBox&)>& sees)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        sees(*box);
        box->buttons().last()->click();
    });
    poll.start(10);
    ShowMessage(request);
}

} // namespace

TEST(MsgBox, ShowsTheTextUnchangedUnderAtencaoWithOneOkButton)
{
    MessageLog log;
    MsgBox("Linha 1\nLinha 2");
    ASSERT_EQ(log.count(), 1);
    const MessageRequest r = log.last();
    EXPECT_EQ(r.title, "Atenção !");
    EXPECT_EQ(r.text, "Linha 1\nLinha 2");
    EXPECT_EQ(int(r.icon), int(MsgIcon::Information));
    EXPECT_EQ(r.buttons, int(mbOK));
    EXPECT_FALSE(r.plainDialog);
}

TEST(MsgBoxAbort, ShowsTheSameBoxThenAbortsSilently)
{
    MessageLog log;
    EXPECT_THROW(MsgBoxAbort("Digite o que deseja pesquisar."), AbortException);
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().title, "Atenção !");
    EXPECT_EQ(log.last().text, "Digite o que deseja pesquisar.");
    EXPECT_EQ(int(log.last().icon), int(MsgIcon::Information));
}

TEST(Confirma, AsksYesNoWithNoAsTheDefaultButton)
{
    MessageLog log; // no scripted answer: the default button, as Enter at once
    EXPECT_FALSE(Confirma("Deseja excluir?"));
    ASSERT_EQ(log.count(), 1);
    const MessageRequest r = log.last();
    EXPECT_EQ(r.title, "Atenção !");
    EXPECT_EQ(r.text, "Deseja excluir?");
    EXPECT_EQ(int(r.icon), int(MsgIcon::Question));
    EXPECT_EQ(r.buttons, mbYes | mbNo);
    EXPECT_EQ(r.defaultButton, int(mbNo));

    log.answer(mbYes);
    EXPECT_TRUE(Confirma("Deseja excluir?"));
}

// --- fVerificaAlteracoes --------------------------------------------------------

namespace {

enum class Pending { Closed, Clean, Editing, Unapplied };

struct GuardCase {
    const char* name;
    Pending pending;
    bool abortFlag;
    int answer;     // 0: no question expected
    int expected;   // 0 false, 1 true, -1 aborts
};

void PrintTo(const GuardCase& c, std::ostream* os)
{
    *os << c.name;
}

class VerificaAlteracoes : public ::testing::TestWithParam<GuardCase> {};

} // namespace

TEST_P(VerificaAlteracoes, AsksOnlyWhenWorkIsPending)
{
    const GuardCase& c = GetParam();
    ClientDataSet ds;
    fillPeople(ds);
    switch (c.pending) {
    case Pending::Closed:
        ds.Close();
        break;
    case Pending::Clean:
        break;
    case Pending::Editing:
        ds.Edit();
        break;
    case Pending::Unapplied:
        ds.Edit();
        ds.FieldByName("Nome")->SetAsString("Bia");
        ds.Post();
        ASSERT_EQ(ds.State(), DataSetState::Browse);
        ASSERT_EQ(ds.ChangeCount(), 1);
        break;
    }
    MessageLog log(c.answer ? QList<int>{c.answer} : QList<int>{});
    if (c.expected < 0) {
        EXPECT_THROW(fVerificaAlteracoes(&ds, c.abortFlag), AbortException);
    } else {
        EXPECT_EQ(fVerificaAlteracoes(&ds, c.abortFlag), c.expected == 1);
    }
    if (c.answer) {
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.last().text, kPendingQuestion);
        EXPECT_EQ(log.last().defaultButton, int(mbNo));
    } else {
        EXPECT_EQ(log.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Guard, VerificaAlteracoes,
    ::testing::Values(GuardCase{"closed_without_abort_gives_true", Pending::Closed, false, 0, 1},
                      GuardCase{"closed_with_abort_gives_false", Pending::Closed, true, 0, 0},
                      GuardCase{"clean_browse_with_abort_gives_false", Pending::Clean, true, 0, 0},
                      GuardCase{"editing_yes_gives_true", Pending::Editing, true, mbYes, 1},
                      GuardCase{"editing_no_without_abort_gives_false", Pending::Editing, false, mbNo, 0},
                      GuardCase{"editing_no_with_abort_aborts", Pending::Editing, true, mbNo, -1},
                      GuardCase{"browse_with_unapplied_change_asks", Pending::Unapplied, false, mbYes, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- fAlteracoesPendentes, NovosMostrados -----------------------------------------

// What leaving would lose, row by row: an untouched row (put in edit, or new
// with its defaults only) loses nothing; a value that differs, or the change
// log, does. The new row's defaults are those remembered once the form
// showed it; without them any value set since the row began counts.
TEST(AlteracoesPendentes, OnlyAChangedRowOrTheChangeLogIsWorkToLose)
{
    const struct {
        const char* caso;
        std::function<void(ClientDataSet&)> antes;  // before the form remembers its new rows
        std::function<void(ClientDataSet&)> depois; // what the user does
        bool lembra;
        bool esperado;
    } casos[] = {
        {"browse", {}, {}, true, false},
        {"edit, nothing typed", {}, [](ClientDataSet& d) { d.Edit(); }, true, false},
        {"edit, the same value typed", {},
         [](ClientDataSet& d) {
             d.Edit();
             d.FieldByName("Nome")->SetAsString("Ana");
         },
         true, false},
        {"edit, another value", {},
         [](ClientDataSet& d) {
             d.Edit();
             d.FieldByName("Nome")->SetAsString("Bia");
         },
         true, true},
        {"posted, not applied", {},
         [](ClientDataSet& d) {
             d.Edit();
             d.FieldByName("Nome")->SetAsString("Bia");
             d.Post();
         },
         true, true},
        {"new row with its defaults, as shown",
         [](ClientDataSet& d) {
             d.Append();
             d.FieldByName("ID")->SetAsInteger(2);
         },
         {}, true, false},
        {"new row, a name typed",
         [](ClientDataSet& d) {
             d.Append();
             d.FieldByName("ID")->SetAsInteger(2);
         },
         [](ClientDataSet& d) { d.FieldByName("Nome")->SetAsString("Caio"); }, true, true},
        {"new row begun after the show, nothing set", {}, [](ClientDataSet& d) { d.Append(); }, true, false},
        {"new row begun after the show, a value set", {},
         [](ClientDataSet& d) {
             d.Append();
             d.FieldByName("ID")->SetAsInteger(3);
         },
         true, true},
        {"new row with defaults, never remembered",
         [](ClientDataSet& d) {
             d.Append();
             d.FieldByName("ID")->SetAsInteger(2);
         },
         {}, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ClientDataSet ds;
        fillPeople(ds);
        if (c.antes)
            c.antes(ds);
        NovosMostrados novos;
        if (c.lembra)
            novos.pLembra({&ds});
        if (c.depois)
            c.depois(ds);
        EXPECT_EQ(novos.fAlterado(&ds), c.esperado);
    }
    ClientDataSet fechado;
    EXPECT_FALSE(NovosMostrados().fAlterado(&fechado));
    EXPECT_FALSE(NovosMostrados().fAlterado(nullptr));
}

// --- Required fields ------------------------------------------------------------

TEST(MsgCamposObrigatorios, EmptyListReturnsWithoutABox)
{
    MessageLog log;
    QStringList lines;
    EXPECT_NO_THROW(pMsgCamposObrigatorios(lines));
    EXPECT_EQ(log.count(), 0);
    EXPECT_TRUE(lines.isEmpty());
}

TEST(MsgCamposObrigatorios, ShowsTheLinesUnderTheHeadingThenAborts)
{
    SetApplicationTitle("Vemo q5");
    MessageLog log;
    QStringList lines{"- Unidade de Atendimento", "- Data do Exame"};
    EXPECT_THROW(pMsgCamposObrigatorios(lines), AbortException);
    EXPECT_EQ(lines, (QStringList{"Preencha os campos obrigatórios ou inválidos:", "", "- Unidade de Atendimento",
                                  "- Data do Exame"}));
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().text,
              "Preencha os campos obrigatórios ou inválidos:\n\n- Unidade de Atendimento\n- Data do Exame\n");
    EXPECT_TRUE(log.last().plainDialog);
    EXPECT_EQ(log.last().title, "Vemo q5");
    EXPECT_EQ(log.last().buttons, int(mbOK));
    SetApplicationTitle(QString());
}

namespace {

struct RequiredCase {
    const char* name;
    QVariant date;
    QVariant amount;
    QVariant time;
    QString missing; // the box's text; empty: no box
};

void PrintTo(const RequiredCase& c, std::ostream* os)
{
    *os << c.name;
}

class ValidaCamposObrigatorios : public ::testing::TestWithParam<RequiredCase> {};

} // namespace

TEST_P(ValidaCamposObrigatorios, ReportsEmptyRequiredFieldsInFieldOrder)
{
    const RequiredCase& c = GetParam();
    ClientDataSet ds;
    ds.AddField("Nome", FieldType::String, 30)->SetRequired(false);
    Field* date = ds.AddField("Dta_Exame", FieldType::Date);
    date->SetRequired(true);
    date->SetDisplayLabel("Data do Exame");
    date->SetEditMask("!99/99/9999;1; ");
    Field* amount = ds.AddField("Valor", FieldType::Currency);
    amount->SetRequired(true);
    amount->SetDisplayFormat("#,##0.00");
    Field* time = ds.AddField("Hora", FieldType::Time);
    time->SetRequired(true);
    time->SetDisplayLabel("Hora do Exame");
    ds.CreateDataSet();
    ds.Append();
    date->SetValue(c.date);
    amount->SetValue(c.amount);
    time->SetValue(c.time);

    MessageLog log;
    if (c.missing.isEmpty()) {
        EXPECT_TRUE(pValidaCamposObrigatorios(&ds));
        EXPECT_EQ(log.count(), 0);
    } else {
        EXPECT_THROW(pValidaCamposObrigatorios(&ds), AbortException);
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.last().text, c.missing);
        EXPECT_TRUE(log.last().plainDialog);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Required, ValidaCamposObrigatorios,
    ::testing::Values(
        RequiredCase{"null_date_and_zero_amount_are_missing", QVariant(), QVariant::fromValue(Currency()),
                     QTime(8, 30),
                     "Preencha os campos obrigatórios:\n\n- Data do Exame\n- Valor\n"},
        RequiredCase{"one_cent_and_a_date_are_filled", QDate(2026, 12, 13),
                     QVariant::fromValue(Currency::fromRaw(100)), QTime(8, 30), ""},
        RequiredCase{"midnight_time_is_missing", QDate(2026, 12, 13), QVariant::fromValue(Currency::fromInt(5)),
                     QTime(0, 0), "Preencha os campos obrigatórios:\n\n- Hora do Exame\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValidaCamposObrigatorios, DataSetWithoutRequiredFieldsPassesSilently)
{
    ClientDataSet ds;
    ds.AddField("Nome", FieldType::String, 30);
    ds.CreateDataSet();
    ds.Append();
    MessageLog log;
    EXPECT_TRUE(pValidaCamposObrigatorios(&ds));
    EXPECT_EQ(log.count(), 0);
}

TEST(MessageBoxes, StandardButtonsReadPortugueseWithTheProgramsTranslations)
{
    ASSERT_TRUE(InstallTranslations()) << "Qt's pt_BR translations are not installed";
    const auto remove = qScopeGuard([] {
        if (auto* t = qApp->findChild<QTranslator*>(QStringLiteral("vemoQtTranslations"))) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    });
    EXPECT_TRUE(InstallTranslations()) << "a second call keeps the loaded translations";

    // The real box of the message-box entry (no responder): its buttons'
    // captions, then the last button clicked.
    const auto captions = [](int buttons, int defaultButton) {
        QStringList texts;
        MessageRequest request;
        request.title = QStringLiteral("Atenção !");
        request.text = QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?");
        request.icon = MsgIcon::Question;
        request.buttons = buttons;
        request.defaultButton = defaultButton;
        showAndAnswer(request, [&](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons())
                texts << b->text().remove(u'&');
            texts << QStringLiteral("default: ") + box.defaultButton()->text().remove(u'&');
        });
        texts.sort();
        return texts;
    };
    EXPECT_EQ(captions(mbYes | mbNo, mbNo), (QStringList{"Não", "Sim", "default: Não"}));
    EXPECT_EQ(captions(mbOK | mbCancel, mbOK), (QStringList{"Cancelar", "OK", "default: OK"}));

    // A calendar made afterwards names its months and days in Portuguese.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().monthName(12), QStringLiteral("dezembro"));
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("seg."));
}

TEST(MessageBoxes, ABoxShownFromARecordFormBelongsToThatFormWhateverWindowIsActive)
{
    QMainWindow main;
    main.show();
    QDialog form(&main);
    form.setModal(true);
    form.show();
    // The window system may leave no window active over the form.
    QApplication::setActiveWindow(nullptr);

    QWidget* owner = nullptr;
    MessageRequest request;
    request.title = QStringLiteral("Atenção !");
    request.text = QStringLiteral("Preencha os campos obrigatórios.");
    showAndAnswer(request, [&](QMessageBox& box) { owner = box.parentWidget(); });
    EXPECT_EQ(owner, &form);

    // Without a modal form the box belongs to the window in use.
    form.hide();
    QApplication::setActiveWindow(&main);
    EXPECT_EQ(MessageOwner(), &main);
}
