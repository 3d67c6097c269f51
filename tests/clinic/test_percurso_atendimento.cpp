// Opening an attendance from the employee record, as a user goes from the
// main window: the client record, its employees' list, the employee record's
// "Atendimentos" tab. An employee of a client without contract is refused;
// an employee of a contract client gets an admissional attendance (the
// record opens as a new one, unit and doctor chosen, Confirmar), which is
// reopened from the tab; a complementary attendance is refused at closing
// without exams. Two workstations opening at once: the later apply is
// refused by the server and leaves no row in the list.

#include "../config/PercursoTestSupport.h"
#include "PercursoClinicaSupport.h"
#include "../employees/PercursoAdmissaoSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "clinic/Clinica.h"
#include "clinic/UAtendimentos.h"
#include "clinic/UNovoAtend.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFuncionarios.h"
#include "riskmaps/MapasRiscos.h"

#include "core/UControlesCadastro.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QCalendarWidget>
#include <QFocusEvent>

#include <utility>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QRadioButton>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// These ids are fixed numbers that the SQL below and the checks share. The last two digits of the
// three employee ids also become their employee codes, so they must stay different: 951120, 951121
// and 951122 give 20, 21 and 22.
constexpr int kChefe = 951001;
constexpr int kMedico = 951002;
constexpr int kSemContrato = 951100;
constexpr int kCliente = 951110;
constexpr int kContrato = 951111;
constexpr int kAmbiente = 951112;
constexpr int kCargo = 951113;
constexpr int kAmbienteSem = 951114;
constexpr int kCargoSem = 951115;
constexpr int kFuncSem = 951120;
constexpr int kFuncionario = 951121;
constexpr int kFuncCorrida = 951122;
const QString kSenha = QStringLiteral("Ch3fe");

// Fixture whose helpers nest: naFichaDe opens an employee record and runs a callback inside it,
// and that callback calls inclui, which answers the dialogs its click brings up. The rows are
// shared by the suite, so the tests keep apart by employee: Caio and Rita belong to the first,
// Otto to the second.
class PercursoAtendimento : public PercursoClinica {
protected:
    void SetUp() override
    {
        // The base set-up stands before the guard so that it runs for each test, while the inserts
        // below run for the first one.
        PercursoClinica::SetUp();
        // The fixture's rows, once for the suite's database.
        static bool feito = false;
        // std::exchange returns the old value and stores true in one step: the first test gets
        // false and goes on, a later one gets true and leaves. The flag is set before the inserts,
        // so a set-up that fails halfway is not repeated.
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia"), kSenha);
        // The provider company is the own attendance unit; a doctor of its own.
        fUnidadeComMedico(kMedico, QStringLiteral("Dra. Helena Martins"));
        // The scanned record tab off; defaulting clients blocked: the receivables are read (the finance
        // tables are not kept yet: no instalment, nothing refused).
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ProntAnexo = 0, BloqCli_Inadimpl = 0, Dias_BloqCli = 5"
                           " WHERE ID_Empresa = 1"));
        // A contract client without contract, and one with a contract.
        for (const auto& [id, nome, contrato] :
             {std::tuple{kSemContrato, "Padaria Sem Contrato Ltda", 0}, std::tuple{kCliente, "Fundição Atlas Ltda", kContrato}}) {
            // The name is placed between quotes in the SQL text, not bound as a parameter, so a
            // name added to this list must not contain an apostrophe.
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Cliente, Status)"
                               " VALUES (%1, '%2', '', 1, 1, 0)")
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
            // A contract id of 0 in the list means no contract: the Cli_Contratos row is left out
            // here and the Cli_AD row below gets NULL.
            if (contrato)
                sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status)"
                                   " VALUES (%1, %2, 1, 0)")
                        .arg(contrato)
                        .arg(id));
            // Both clients get this row, so they differ by the contract alone. The contract id
            // goes in as text because a number could not produce the word NULL.
            sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento) VALUES (%1, %2, 1, 0)")
                    .arg(id)
                    .arg(contrato ? QString::number(contrato) : QStringLiteral("NULL")));
        }
        // Both clients get a workplace and a position with the same names and codes, under ids of
        // their own. That lets escolheLugar serve either client, and it leaves the missing
        // contract as the reason for the first client's refusal once a place is chosen.
        for (const auto& [cliente, ambiente, cargo] : {std::tuple{kSemContrato, kAmbienteSem, kCargoSem},
                                                      std::tuple{kCliente, kAmbiente, kCargo}}) {
            sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                               " codAmb, ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Moldagem', 'AMB-07', 0, 0)")
                    .arg(ambiente)
                    .arg(cliente));
            sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                               " (%1, %2, 'Moldador', 'CG-07', 0)")
                    .arg(cargo)
                    .arg(cliente));
        }
        for (const auto& [id, cliente, nome] : {std::tuple{kFuncSem, kSemContrato, "Caio Padeiro"},
                                                std::tuple{kFuncionario, kCliente, "Rita Moldadora"},
                                                std::tuple{kFuncCorrida, kCliente, "Otto Corrida"}}) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status)"
                               " VALUES (%1, '%2', 0, 1, 0)")
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
            sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1990-03-04', 1)")
                    .arg(id));
            // QString::arg fills the lowest numbered placeholder left, so the values go in as
            // client, id, name and code although %4 stands before %3 in the text. For Rita the
            // code is 951121 % 100 = 21.
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                               " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, %4, '%3', 1, 0, 0)")
                    .arg(cliente)
                    .arg(id)
                    .arg(QString::fromUtf8(nome))
                    .arg(id % 100));
        }
    }

    // The employee record of the client's employee, from the main window;
    // naFicha runs inside it, on its attendances tab.
    void naFichaDe(TFrmPrincipal& frm, const QString& cliente, const QString& funcionario,
                   const std::function<void(TFrmCadFuncionarios&)>& naFicha)
    {
        fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm.EdTextoPesquisa->setText(cliente);
        Guard([&] { frm.BtnPesquisaClick(); });
        // The search text has to match exactly one client, or the employee looked up next could
        // belong to another one. A failed ASSERT leaves this helper alone: naFicha is then not
        // run, but the calling test goes on after the call.
        ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
        const bool visto = fNaFichaDoFuncionario(frm, funcionario, [&](TFrmCadFuncionarios& func) {
            func.PgcFuncionario->setCurrentWidget(func.TabShtAtendimentos);
            naFicha(func);
        });
        // False means that the employee's record was not reached, so naFicha's checks did not run.
        // The logged messages are printed to show what the program said instead.
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }

    // "Incluir" on the tab: the dialog answered by naNovo, then the record by naFicha.
    void inclui(TFrmCadFuncionarios& func, const std::function<void(TFrmNovoAtend&)>& naNovo,
                const std::function<void(TFrmAtendimentos&)>& noRegistro)
    {
        // One handler serves both dialogs and tells them apart by type, since an accepted opening
        // dialog is followed by the record within the same click. It must be in place before the
        // click, and its return value is the answer given for the dialog.
        ModalScope modal([&](QDialog* d) {
            if (auto* n = dynamic_cast<TFrmNovoAtend*>(d)) {
                naNovo(*n);
                // A result other than 0 means naNovo finished the dialog and is passed on
                // unchanged: 1 when accepted, 2 when closed by an open attendance. With 0 the
                // dialog is still open, so Cancel is pressed to end it.
                return n->result() ? n->result() : (n->BtnCancelar->click(), n->result());
            }
            if (auto* a = dynamic_cast<TFrmAtendimentos*>(d)) {
                noRegistro(*a);
                return a->result();
            }
            // A dialog of neither type is cancelled.
            return int(mrCancel);
        });
        // The tests read the database and the list straight after inclui, so they count on this
        // click returning once the dialogs are done.
        func.BtnInAtendimentos->click();
    }

    // In Qt setChecked emits toggled but not clicked, so the signal is sent by hand to reach code
    // that listens for a user's click.
    static void escolheTipo(TFrmNovoAtend& n, QRadioButton* b)
    {
        b->setChecked(true);
        Q_EMIT b->clicked(true);
    }

    // Site, workplace and position as a user picks them.
    static void escolheLugar(TFrmNovoAtend& n)
    {
        // The texts are made of the fixture's description and code: 'Moldagem' with 'AMB-07' is
        // listed as "Moldagem (AMB-07)". Changing either one in SetUp means changing it here.
        escolhe(n.DBLkpCmbLotacoes, QStringLiteral("Moldagem (AMB-07)"));
        escolhe(n.DBLkpCmbCargos, QStringLiteral("Moldador (CG-07)"));
    }

    // Asks the database and not the window's dataset, and counts attendances of whatever kind and
    // status, so a row stored by mistake shows up too.
    int contaAtendimentos(int funcionario)
    {
        return valorSql(QStringLiteral("SELECT COUNT(*) FROM Atendimentos WHERE ID_Funcionario = %1").arg(funcionario))
            .toInt();
    }
};

// The stages build on each other and cannot be reordered: Rita's admissional is created, reopened,
// then left open so that it blocks a second one, and is still there after the complementary
// attendance is deleted.
TEST_F(PercursoAtendimento, OpensAnAdmissionalAttendanceAndRefusesClosingWithoutExams)
{
    const char* pasta = "51";
    RespostaLogin chefe{QStringLiteral("sonia"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    dm.SQLConnQRTN->SetTag(1); // the provider's application, as the program's start sets it
    // The login is confirmed first because the stored attendance is later expected to carry this
    // user's id in ID_Usu_Cad.
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    // Builds the text the unit's box should show from the provider's own row: the name alone when
    // Fantasia is null or blank, otherwise both, so a Nome of X with a Fantasia of Y gives "X
    // (Y)".
    const QString unidade = valorSql(QStringLiteral("SELECT CASE WHEN COALESCE(TRIM(Fantasia), '') = '' THEN Nome"
                                                    " ELSE Nome || ' (' || TRIM(Fantasia) || ')' END FROM Pessoas"
                                                    " WHERE ID_Pessoa = 1"))
                                .toString();

    // --- A client without contract: refused, nothing opened ---
    naFichaDe(*frm, QStringLiteral("Padaria Sem Contrato"), QStringLiteral("Caio"), [&](TFrmCadFuncionarios& func) {
        captura(&func, pasta, "01-funcionario-atendimentos");
        inclui(
            func,
            [&](TFrmNovoAtend& n) {
                EXPECT_TRUE(n.RBtnAdmissional->isChecked());
                EXPECT_FALSE(n.RBtnPeriodico->isEnabled()) << "no active admission";
                EXPECT_TRUE(n.RBtnComplementares->isEnabled());
                EXPECT_EQ(n.DBLkpCmbLocais->currentText(), QStringLiteral("Padaria Sem Contrato Ltda"))
                    << "the head office named by the client";
                // The log is emptied before each OK so that the comparison sees the messages of
                // that click alone. The first click has no workplace and is stopped there; the
                // contract is complained about once the place is filled in.
                log.clear();
                n.BtnOk->click();
                EXPECT_EQ(log.texts(),
                          QStringList{QStringLiteral("É obrigatório o preenchimento do ambiente de trabalho.")});
                escolheLugar(n);
                captura(&n, pasta, "02-novo-sem-contrato");
                log.clear();
                n.BtnOk->click();
                EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Estabelecimento sem contrato comercial.")});
                EXPECT_EQ(n.result(), 0) << "the dialog stays open";
                n.BtnCancelar->click();
            },
            [&](TFrmAtendimentos&) { ADD_FAILURE() << "no record without contract"; });
        // Neither refusal may have stored a row.
        EXPECT_EQ(contaAtendimentos(kFuncSem), 0);
    });

    // --- A contract client's employee: an admissional, its record, reopened ---
    int id = 0;
    naFichaDe(*frm, QStringLiteral("Fundição Atlas"), QStringLiteral("Rita"), [&](TFrmCadFuncionarios& func) {
        inclui(
            func,
            [&](TFrmNovoAtend& n) {
                escolheLugar(n);
                captura(&n, pasta, "03-novo-admissional");
                log.clear();
                n.BtnOk->click();
                EXPECT_EQ(n.result(), 1) << log.texts().join(u'|').toStdString();
            },
            [&](TFrmAtendimentos& a) {
                EXPECT_TRUE(a.Caption().endsWith(QStringLiteral(" - Incluindo novo registro"))) << a.Caption().toStdString();
                EXPECT_FALSE(a.PgcAtendimento->isTabVisible(a.PgcAtendimento->indexOf(a.TabShteSocial)));
                EXPECT_FALSE(a.PgcAtendimento->isTabVisible(a.PgcAtendimento->indexOf(a.TabShtPont_Anexo)));
                EXPECT_EQ(a.LbModulo->text(), QStringLiteral("Admissional"));
                EXPECT_EQ(a.EdNome_Funcionario->text(), QStringLiteral("Rita Moldadora"));
                EXPECT_TRUE(a.ImageFoto->pixmap().isNull()) << "no photo: not the placeholder";
                EXPECT_EQ(a.EdDsc_Lotacao->text(), QStringLiteral("Moldagem"));
                id = fInteiroCampo(a.Atendimento(), "ID_Atendimento", 0);
                // The number is padded with zeros to ten digits in base 10, so an id of 37 would
                // read "nº 0000000037".
                EXPECT_EQ(a.LbID_Atendimento->text(), QStringLiteral("nº %1").arg(id, 10, 10, QLatin1Char('0')));
                escolhe(a.DBLkpCmbUnidAtend, unidade);
                escolhe(a.DBLkpCmbMedico, QStringLiteral("Dra. Helena Martins"));
                captura(&a, pasta, "04-registro-novo");
                confereCabeNaTela(&a, a.PgcAtendimento);
                log.clear();
                a.BtnOk->click();
                EXPECT_EQ(a.result(), mrOk) << log.texts().join(u'|').toStdString();
            });
        // The id starts at 0 and is set inside the record's callback, so this also stops the stage
        // when the record never opened.
        ASSERT_GT(id, 0);
        // concat_ws leaves out NULL values, so a column that was not filled makes the text shorter
        // and the comparison fails. The expected text works out as
        // 2|1|0|1|951002|951112|951113|1|951001.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Tipo_Exame, ordExame, Status, ID_UnidAtend, ID_Medico,"
                                          " ID_Lotacao, ID_Cargo, Orig_Registro, ID_Usu_Cad) FROM Atendimentos"
                                          " WHERE ID_Atendimento = %1")
                               .arg(id))
                      .toString(),
                  QStringLiteral("2|1|0|1|%1|%2|%3|1|%4").arg(kMedico).arg(kAmbiente).arg(kCargo).arg(kChefe));
        // The tab's dataset must hold the new row already when inclui returns, as the test does
        // not reload it.
        EXPECT_EQ(DM1->CdsAtendimentos->RecordCount(), 1);
        {
            // The tab's list: number, kind, certificate date and when it was registered.
            const QStringList titulos{QStringLiteral("Número"), QStringLiteral("Tipo"), QStringLiteral("Data Atestado"),
                                      QStringLiteral("Cadastro"), QStringLiteral("Hora")};
            const QStringList campos{QStringLiteral("ID_Atendimento"), QStringLiteral("Tipo_Exame"),
                                     QStringLiteral("Dta_Atestado"), QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};
            QAbstractItemModel* m = func.GridAtendimentos->model();
            QStringList vistos;
            for (int c = 0; c < m->columnCount(); ++c)
                vistos << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // This is an ASSERT because the loop below uses the same column numbers for the grid's
            // fields, which needs the counts to agree.
            ASSERT_EQ(vistos, titulos);
            for (int c = 0; c < titulos.size(); ++c) {
                EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titulos[c]);
                ASSERT_NE(func.GridAtendimentos->ColumnField(c), nullptr) << campos[c].toStdString();
                EXPECT_EQ(func.GridAtendimentos->ColumnField(c)->FieldName().compare(campos[c], Qt::CaseInsensitive), 0);
            }
            // The kind is stored as the number 2 and must appear as its name.
            EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("Admissional"));
            EXPECT_EQ(m->data(m->index(0, 3)).toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_FALSE(m->data(m->index(0, 4)).toString().isEmpty()) << "the registration time";
        }
        captura(&func, pasta, "05-funcionario-com-atendimento");

        // Reopened from the tab: an existing attendance, the chosen names shown
        // and the photo the employee record shows.
        QPixmap foto(40, 50);
        // The fixture stores no photo, so one is put straight on the employee form. The reopened
        // record has to take it from there, and the two pictures are compared as images.
        foto.fill(Qt::darkCyan);
        func.ImageFoto->setPixmap(foto);
        func.LbExFoto->setEnabled(true);
        {
            // Editing opens the record without the opening dialog, so it has a handler of its own.
            // The enclosing block ends it before inclui sets up the next one.
            ModalScope registro([&](QDialog* d) {
                auto* a = dynamic_cast<TFrmAtendimentos*>(d);
                if (!a)
                    return int(mrCancel);
                EXPECT_FALSE(a->Caption().endsWith(QStringLiteral(" - Incluindo novo registro")));
                EXPECT_TRUE(a->PgcAtendimento->isTabVisible(a->PgcAtendimento->indexOf(a->TabShteSocial)));
                EXPECT_EQ(a->DBLkpCmbMedico->currentText(), QStringLiteral("Dra. Helena Martins"));
                EXPECT_EQ(a->DBLkpCmbUnidAtend->currentText(), unidade);
                EXPECT_EQ(a->ImageFoto->pixmap().toImage(), foto.toImage());
                confereCabeNaTela(a, a->PgcAtendimento);
                // The wheel steps the physical examination page by its bar's
                // step, over the page or anywhere on the form; elsewhere it does not.
                a->PgcAtendimento->setCurrentWidget(a->TabShtExFisico);
                // The forced height makes the page overflow whatever the window's size, and
                // processing events lets the layout update the bar's range before it is read. Two
                // steps have to fit, or the exact positions below would be cut off at the end.
                a->ScbExMedico->widget()->setMinimumHeight(3000);
                QCoreApplication::processEvents();
                QScrollBar* barra = a->ScbExMedico->verticalScrollBar();
                EXPECT_GT(barra->maximum(), 2 * barra->singleStep());
                // Sends one wheel notch, 120 units in Qt, at the widget's centre; a negative delta
                // scrolls down. sendEvent returns after delivery, so the bar can be checked on the
                // next line.
                const auto roda = [](QWidget* w, int delta) {
                    const QPointF p(w->width() / 2.0, w->height() / 2.0);
                    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                    QCoreApplication::sendEvent(w, &e);
                };
                roda(a->ScbExMedico->viewport(), -120);
                // With a step of s the bar goes to s, then 2s, then back to 0 after two notches
                // up. The exact values would also expose a notch handled twice, by the page and
                // again by the form.
                EXPECT_EQ(barra->value(), barra->singleStep());
                roda(a, -120);
                EXPECT_EQ(barra->value(), 2 * barra->singleStep());
                roda(a, 120);
                roda(a, 120);
                EXPECT_EQ(barra->value(), 0);
                barra->setValue(barra->maximum());
                roda(a, -120);
                EXPECT_EQ(barra->value(), barra->maximum()) << "the bottom stays the bottom";
                // The bar starts from the top and the wheel turns down, because a turn up at 0
                // would leave it at 0 even if the page did react.
                barra->setValue(0);
                a->PgcAtendimento->setCurrentWidget(a->TabShtASO);
                roda(a, -120);
                EXPECT_EQ(barra->value(), 0) << "another page ignores the wheel";

                // The ASO tab's certificate date only shows the row's date.
                a->PgcAtendimento->setCurrentWidget(a->TabShtASO);
                Field* atestado = a->Atendimento()->FieldByName(QStringLiteral("Dta_Atestado"));
                DBDataPicker* dtp = a->DtpDta_Atestado;
                EXPECT_TRUE(dtp->isReadOnly());
                EXPECT_EQ(dtp->text(), QStringLiteral("Selecione »"));
                dtp->setFocus();
                // setFocus may deliver no event when the window is not the active one, so the
                // focus event is also sent directly.
                QFocusEvent entra(QEvent::FocusIn);
                QCoreApplication::sendEvent(dtp, &entra);
                EXPECT_EQ(dtp->text(), QStringLiteral("Selecione »")) << "entering a read-only picker changes nothing";
                // The date is set through the dataset, to show that the picker follows the field.
                // The row stays in edit state during the key presses, so it is the picker that has
                // to ignore them and not a row closed to changes.
                a->Atendimento()->Edit();
                atestado->SetValue(QDate(2026, 3, 9));
                EXPECT_EQ(dtp->text(), QStringLiteral("09/03/2026"));
                QTest::keyClick(dtp, Qt::Key_Delete);
                EXPECT_EQ(atestado->AsDate(), QDate(2026, 3, 9)) << "Delete clears nothing here";
                QTest::keyClicks(dtp, QStringLiteral("12"));
                EXPECT_EQ(atestado->AsDate(), QDate(2026, 3, 9));
                // Drops the trial date, which empties the picker again and leaves the row as it
                // was stored.
                a->Atendimento()->Cancel();
                EXPECT_EQ(dtp->text(), QStringLiteral("Selecione »"));
                a->PgcAtendimento->setCurrentWidget(a->TabShtComplementos);
                captura(a, pasta, "05b-registro-complementos");
                // The stored codes are shown as words here: Orig_Registro 1 as "Cadastro", and the
                // user's id as the login name.
                EXPECT_EQ(a->EdOrig_Registro->text(), QStringLiteral("Cadastro"));
                EXPECT_EQ(a->EdUsu_Cad->text(), QStringLiteral("sonia"));
                // The digitised record lists its documents under their titles.
                a->PgcAtendimento->setTabVisible(a->PgcAtendimento->indexOf(a->TabShtPont_Anexo), true);
                // This page is hidden by the fixture's ProntAnexo = 0, so the test shows its tab
                // by hand before reading the titles.
                a->PgcAtendimento->setCurrentWidget(a->TabShtPont_Anexo);
                QStringList titulos;
                for (int i = 0; i < a->GridAnexos->model()->columnCount(); ++i)
                    titulos << a->GridAnexos->model()->headerData(i, Qt::Horizontal).toString();
                EXPECT_EQ(titulos, (QStringList{"Descrição", "Data", "Tipo", "Arquivo", "Cadastro", "Hora"}));
                a->BtnCancelar->click();
                return a->result();
            });
            func.BtnEdAtendimentos->click();
        }

        // A second occupational attendance while this one is open: the box, the dialog closes.
        inclui(
            func,
            [&](TFrmNovoAtend& n) {
                escolheLugar(n);
                log.clear();
                n.BtnOk->click();
                EXPECT_EQ(log.texts(),
                          QStringList{QStringLiteral("Existe atendimento em aberto. Atendimento nº: %1").arg(id)});
                // Here the dialog closes itself with 2, unlike the refusal for a missing contract,
                // which leaves it open with 0. The message gives the number without the padding
                // used on the record.
                EXPECT_EQ(n.result(), 2);
            },
            [&](TFrmAtendimentos&) { ADD_FAILURE() << "no record after an open attendance"; });

        // --- A complementary attendance: no site needed, refused at closing without exams ---
        inclui(
            func,
            [&](TFrmNovoAtend& n) {
                // No place is chosen, and Rita's open admissional does not stand in the way of
                // this kind.
                escolheTipo(n, n.RBtnComplementares);
                log.clear();
                n.BtnOk->click();
                EXPECT_EQ(n.result(), 1) << log.texts().join(u'|').toStdString();
            },
            [&](TFrmAtendimentos& a) {
                EXPECT_EQ(a.LbModulo->text(), QStringLiteral("Complementares"));
                EXPECT_FALSE(a.PgcAtendimento->isTabVisible(a.PgcAtendimento->indexOf(a.TabShtASO)));
                EXPECT_TRUE(a.PgcAtendimento->isTabVisible(a.PgcAtendimento->indexOf(a.TabShtProcedimentos)));
                a.PgcAtendimento->setCurrentWidget(a.TabShtComplementos);
                EXPECT_TRUE(a.DtpDta_Conclusao->isVisibleTo(&a));
                EXPECT_FALSE(a.DBLkpCmbRespTecnico->isVisibleTo(&a));
                // The closing date is what this stage adds before OK, and with no exams on the
                // attendance the record must refuse to close.
                digitaData(a.DtpDta_Conclusao, QDate::currentDate());
                captura(&a, pasta, "06-complementar-fechamento");
                log.clear();
                a.BtnOk->click();
                EXPECT_EQ(log.texts(),
                          QStringList{QStringLiteral("É obrigatório informar o(s) procedimento(s) realizado(s).")});
                EXPECT_EQ(a.result(), 0) << "the record stays open";
                EXPECT_EQ(fInteiroCampo(a.Atendimento(), "Status", 1), 0);
                // The answer has to be queued before the click that raises the question.
                log.answer(mbYes); // leave without saving
                a.BtnCancelar->click();
            });
        // The row was stored when the opening dialog was accepted, so leaving the record without
        // saving does not remove it. A NULL Dta_Atestado is skipped by concat_ws together with its
        // separator, which gives "0" and not "0|".
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, Dta_Atestado) FROM Atendimentos"
                                          " WHERE ID_Funcionario = %1 AND Tipo_Exame = 8")
                               .arg(kFuncionario))
                      .toString(),
                  QStringLiteral("0")) << "stored open, without closing date";

        // "Excluir" on the open complementary attendance (the list's newest, its current row).
        ASSERT_TRUE(DM1->CdsAtendimentos->Locate(QStringLiteral("Tipo_Exame"), 8));
        log.clear();
        log.answer(mbYes); // "Deseja realmente excluir ( Deletar ) este registro ?"
        func.BtnExAtendimentos->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")});
        EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM Atendimentos WHERE ID_Funcionario = %1"
                                          " AND Tipo_Exame = 8")
                               .arg(kFuncionario))
                      .toInt(),
                  0);
        EXPECT_EQ(DM1->CdsAtendimentos->RecordCount(), 1) << "the admissional stays";
    });
}

// Two workstations opening at once: the other one's attendance is stored
// after this one's checks passed; the server refuses this apply and the list
// keeps no row of it.
TEST_F(PercursoAtendimento, TheLaterOfTwoOpeningsIsRefusedAndLeavesNoRow)
{
    RespostaLogin chefe{QStringLiteral("sonia"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    dm.SQLConnQRTN->SetTag(1); // the provider's application, as the program's start sets it
    naFichaDe(*frm, QStringLiteral("Fundição Atlas"), QStringLiteral("Otto"), [&](TFrmCadFuncionarios& func) {
        ClientDataSet* a = DM1->CdsAtendimentos;
        // The dataset belongs to DM1 and not to this window, so its handler is kept to be put back
        // after the click.
        const auto antes = a->AfterPost;
        // AfterPost runs when the row is posted locally but not yet sent to the server, which is
        // the gap in which the other workstation has to get in. The fixed number 951900 lets the
        // refusal's message be compared exactly.
        a->AfterPost = [](ClientDataSet&) {
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                               " Status) VALUES (951900, %1, %2, 3, 0)")
                    .arg(kCliente)
                    .arg(kFuncCorrida));
        };
        inclui(
            func,
            [&](TFrmNovoAtend& n) {
                escolheLugar(n);
                log.clear();
                n.BtnOk->click();
                // Restored straight after the click and before the checks, so that a later post
                // does not insert 951900 again.
                a->AfterPost = antes;
                EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Existe atendimento em aberto. Atendimento nº: 951900")});
                // The message is the one given when an open attendance is found beforehand, but
                // there the dialog closes with 2, while a refusal at the apply keeps it open.
                EXPECT_EQ(n.result(), 0) << "the dialog stays open";
                // No pending change may remain, or the refused row could be sent again with a
                // later apply.
                EXPECT_EQ(a->ChangeCount(), 0);
                EXPECT_EQ(a->RecordCount(), 0) << "no posted row in the list";
                n.BtnCancelar->click();
            },
            [&](TFrmAtendimentos&) { ADD_FAILURE() << "no record after a refused opening"; });
        EXPECT_EQ(contaAtendimentos(kFuncCorrida), 1) << "only the other workstation's";
    });
}

} // namespace
