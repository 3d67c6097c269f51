// An employee's absence and work accident, from the main window as a user
// goes: the client record, its employees' list, the employee record's
// "Afastamento" tab: an absence of motive 01 with its medical certificate
// (the CID-10 typed through its mask, the NTEP question answered), its
// rectification to motive 03, the end of the rectification; the "CAT" tab: a
// notice with two injured body parts, a causing agent, the place and the
// attendance; and the S-2230 and S-2210 rows seen in the event editor.

#include "../config/PercursoTestSupport.h"
#include "PercursoAdmissaoSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "employees/Funcionarios.h"
#include "employees/UAfastInfoAtestado.h"
#include "employees/UAfastamento.h"
#include "employees/UCAT.h"
#include "employees/UCadFuncionarios.h"
#include "employees/UeSocial_Eventos.h"

#include "core/UControlesCadastro.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QCalendarWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

using namespace vemo;
using namespace vemo::test;

namespace {

// The rows SetUp writes, the windows and the closing queries meet through these fixed keys. They
// sit in a range of their own, so a new row needs a number not yet used here. kFuncionario is both
// the person in Pessoas and the employee in Cli_Funcionarios.
constexpr int kChefe = 962001;
constexpr int kCliente = 962100;
constexpr int kContrato = 962101;
constexpr int kFuncionario = 962102;
constexpr int kAdmissao = 962103;
constexpr int kAmbiente = 962104;
constexpr int kCargo = 962105;
// Its row goes in with ON CONFLICT DO NOTHING and TearDown leaves it there, so a later run finds
// it and goes on.
constexpr int kAcidente = 9621; // a kind of work accident (no public list ships)
const QString kSenha = QStringLiteral("Ch3fe");

// Rows are seeded directly by SQL up to the point where the employee has an admission and an
// occupation; from there on the test works through the windows and uses SQL to read back what they
// saved. The static helpers stand in for the user's hands, and the handlers from editor() and
// atestado() play a whole dialog.
class PercursoAfastamento : public CadastrosServidor {
protected:
    // Both modules' forms are registered once for the suite, after the base's own preparation and
    // before a test opens the main window.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
    }

    // The order of the inserts matters where one reads or updates another's rows. The employee and
    // its admission name an occupation that is written after them, and the admission gets its
    // ID_Ocupacao by an UPDATE once that row exists.
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia"), kSenha);
        // The provider reports to eSocial; postal codes are looked up on the server.
        sql(QStringLiteral("UPDATE Vemo_Cfg SET gerEveSocial = 0, Pesq_CEP = 1 WHERE ID_Empresa = 1"));
        // Tipo_Pessoa 1 goes with the 14 digits of a company's document, 0 with the 11 digits of a
        // person's, as for the employee below.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Hospital Bom Retiro Ltda', 'Bom Retiro', 1, '11444777000161', 1, 0)")
                .arg(kCliente));
        // The CNAE key is looked up by its code. If the CNAE list had no 8610101, the SELECT would
        // give no row and nothing would be inserted, without an error; the NTEP answer would then
        // lack the activity it depends on.
        sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE)"
                           " SELECT %1, ID_CNAE FROM CNAE WHERE Cod_CNAE = '8610101'")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        // The client's own eSocial switches. As with the provider's gerEveSocial, 0 is the value
        // that goes with the S-2230 rows expected further down.
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, gerEvS2230) VALUES (%1, %2, 0, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Rita Enfermeira', 0, '52998224725', 1, 0)")
                .arg(kFuncionario));
        // The admission and its occupation (at the head office, without a
        // risk map), written here as their records leave them.
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, CPF, Cliente, Status, Vinculo, ID_Admissao, ID_Ocupacao)"
                           " VALUES (%1, %2, 1, 'Rita Enfermeira', '52998224725', 1, 0, 0, %3, 1)")
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kAdmissao));
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                           " Matricula) VALUES (%1, %2, %3, '2024-02-01', 'E-17')")
                .arg(kAdmissao)
                .arg(kCliente)
                .arg(kFuncionario));
        // ID_Estabelecimento 0 here and ID_Local 0 in Func_Lotacoes are the head office.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, ID_Estabelecimento)"
                           " VALUES (%1, %2, 2, 'Enfermaria', 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) VALUES (%1, %2, 'Enfermeira')")
                .arg(kCargo)
                .arg(kCliente));
        // The occupation number 1 is written as a literal in Cli_Funcionarios, here and in the
        // UPDATE that follows; the three must agree. The start date repeats the admission's,
        // 2024-02-01.
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                           " Dta_Inicio) VALUES (%1, 1, 0, %2, %3, '2024-02-01')")
                .arg(kAdmissao)
                .arg(kAmbiente)
                .arg(kCargo));
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = 1 WHERE ID_Admissao = %1").arg(kAdmissao));
        // The NTEP list ships empty: an interval of the hospital's CNAE class.
        sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE = '8610'"));
        // Cod_CNAE holds the first four digits of the client's 8610101. The interval M40 to M54
        // takes in both codes the test types, M545 and M540, since their first three characters
        // are M54; that is why both certificates expect "Sim".
        sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('8610', 'M40', 'M54')"));
        // So do the kinds of accident: the test's own kind.
        sql(QStringLiteral("INSERT INTO CodAcidTrab (ID_CodAcidTrab, tpAcid, Descricao) VALUES (%1, '1.0.01',"
                           " 'Típico') ON CONFLICT DO NOTHING")
                .arg(kAcidente));
    }

    // The NTEP interval and the provider's switch are not tied to the test's client, so they would
    // reach other tests if left. The switch is set to a fixed 1, not to a value read beforehand.
    // The base goes last, the reverse of SetUp.
    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE = '8610'"));
        sql(QStringLiteral("UPDATE Vemo_Cfg SET gerEveSocial = 1 WHERE ID_Empresa = 1"));
        CadastrosServidor::TearDown();
    }

    static void tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    // Types into a data-aware edit as the keyboard does (through its mask),
    // then leaves it with Enter.
    static void escreve(DBEdit* e, const QString& texto)
    {
        e->setFocus();
        // What is typed replaces the selected text; without the selection it would be mixed into
        // the value already shown.
        e->selectAll();
        bool ascii = true;
        // One character from 128 up is enough to leave the keyboard path: "das Acácias" goes in as
        // text because of its á, "Centro" is typed key by key.
        for (QChar c : texto)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(e, texto);
        } else {
            // Accented letters come as text (the test keyboard has none).
            e->setText(texto);
            // QLineEdit emits textEdited for a user's edits but not for setText, so the signal is
            // sent by hand to whoever listens for typing.
            Q_EMIT e->textEdited(texto);
        }
        // Callers read the masked text and the looked-up descriptions right after this call, so
        // the field has to be left before it returns.
        tecla(e, Qt::Key_Return);
    }

    // A date chosen in the picker's calendar.
    template <class T>
    static T* filho(QWidget* w, const char* nome)
    {
        // The search goes by object name through all levels below w. A missing widget is reported
        // with EXPECT because googletest's ASSERT macros cannot be used in a function that returns
        // a value.
        auto* c = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The event editor on the list's current row: what it shows.
    static std::function<int(QDialog*)> editor(const char* pasta, const char* nome, QString& evento)
    {
        // evento is held by reference, so the caller's string must outlive the ModalScope that
        // runs this handler. The two names are bare pointers and are meant for string literals.
        return [pasta, nome, &evento](QDialog* d) {
            auto* e = dynamic_cast<TFrmeSocial_Eventos*>(d);
            // A dialog of another class is turned away with mrCancel; the caller's evento then
            // stays empty and its check fails there.
            if (!e)
                return int(mrCancel);
            evento = e->EdcodEvento->text();
            captura(e, pasta, nome);
            // The editor is left by its cancel button, as the visit is for reading the event code
            // and taking the picture.
            e->BtnCancelar->click();
            return e->result();
        };
    }

    // A certificate typed in its dialog; the NTEP question is answered sim.
    std::function<int(QDialog*)> atestado(const char* pasta, const char* nome, const QString& cid, QString& dscCID)
    {
        // cid is copied into the handler, which runs after atestado() has returned; dscCID is a
        // reference and belongs to the caller.
        return [this, pasta, nome, cid, &dscCID](QDialog* d) {
            auto* a = dynamic_cast<TFrmAfastInfoAtestado*>(d);
            if (!a)
                return int(mrCancel);
            // The attendance falls on the first day of the absence, also five days back.
            digitaData(a->DtpdtAtendimento, QDate::currentDate().addDays(-5));
            escreve(a->DBEdqtdDiasAfast, QStringLiteral("15"));
            // The answer is queued before the code is typed, because the NTEP question comes up
            // while escreve leaves the field.
            log.answer(mbYes);
            escreve(a->DBEdcodCID, cid);
            // The description is read once the field has been left; the test later checks that the
            // first certificate brought one.
            dscCID = a->EdDscCID->text();
            // "m545" becomes "M545" and, with a dot put in at position 3, "M54.5". toUpper gives a
            // new string, so cid itself is not changed. The database keeps the code without the
            // dot.
            EXPECT_EQ(a->DBEdcodCID->text(), cid.toUpper().insert(3, u'.')) << "shown through its mask";
            EXPECT_EQ(a->EdCID_Nexo->text(), QStringLiteral("Sim"));
            // Ticked before the doctor's name, number and state are filled in by hand; the name is
            // later read back from Nome_Medico.
            a->CkbASO_Externo->click();
            escreve(a->DBEdnmEmit, QStringLiteral("Dra. Clara Externa"));
            escreve(a->DBEdnrOc, QStringLiteral("98765"));
            a->CmbufOC->setCurrentIndex(a->CmbufOC->findText(QStringLiteral("SP")));
            // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the
            // choice is announced by hand.
            Q_EMIT a->CmbufOC->activated(a->CmbufOC->currentIndex());
            captura(a, pasta, nome);
            a->BtnOk->click();
            return a->result();
        };
    }

    // Gives the query's value as text, which lets a test compare several columns joined by
    // concat_ws in one go.
    QString valor(const QString& texto) { return valorSql(texto).toString(); }
};

// Four visits to the same employee record, each building on the rows the previous one saved:
// absence, rectification, its end, accident notice. After each visit the tables are read, and the
// keys found there serve the following steps, so the visits cannot be reordered.
TEST_F(PercursoAfastamento, AnAbsenceIsCertifiedRectifiedAndEndedAndANoticeNamesTwoBodyParts)
{
    const char* pasta = "25";
    const QDate inicio = QDate::currentDate().addDays(-5);
    RespostaLogin chefe{QStringLiteral("sonia"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    // Ensures that the session belongs to the supervisor created in SetUp before anything is
    // opened.
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Hospital Bom"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // Exactly one client must be found, since the employee record is reached from the search
    // result's current row.
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
    captura(frm.get(), pasta, "01-clientes");

    // What the employee record does: the functions below run inside it.
    std::function<void(TFrmCadFuncionarios&)> naFicha;
    // naFicha is captured by reference. Each phase assigns it a new body and then calls abreFicha,
    // which runs the body assigned last; calling it before an assignment would invoke an empty
    // function.
    const auto abreFicha = [&] {
        const bool visto = fNaFichaDoFuncionario(
            *frm, QStringLiteral("Rita"), [&](TFrmCadFuncionarios& f) { naFicha(f); },
            [&](TFrmCadClientes& c) {
                EXPECT_EQ(DM1->CdsCli_Funcionarios->RecordCount(), 1);
                captura(&c, pasta, "02-cliente-funcionarios");
            },
            [&] { log.answer(mbYes); });
        // This ASSERT leaves the lambda, not the test. The checks on the keys read after the
        // visits are what stop the test itself.
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    };

    // --- The absence with its certificate ---
    QString dscCID;
    naFicha = [&](TFrmCadFuncionarios& f) {
        f.PgcFuncionario->setCurrentWidget(f.TabShtAfastamento);
        captura(&f, pasta, "03-funcionario-afastamentos");
        confereCabeNaTela(&f, f.PgcFuncionario);
        // The handler has to be in place before BtnInAfastamento is clicked below, because the
        // click comes back after the dialog has been played and closed.
        ModalScope modal([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmAfastamento*>(d);
            if (!a)
                return int(mrCancel);
            // The employee has no earlier absence, so the form must open as a first record and not
            // as a rectification.
            EXPECT_FALSE(a->Retificacao());
            digitaData(a->DtpdtIniAfast, inicio);
            // Typing the code must also move the lookup combo, whose text is checked next.
            escreve(a->DBEdcodMotAfast, QStringLiteral("01"));
            EXPECT_TRUE(a->DBLkpCmbMotAfast->currentText().contains(QStringLiteral("trabalho")))
                << a->DBLkpCmbMotAfast->currentText().toStdString();
            captura(a, pasta, "04-afastamento-novo");
            {
                // The certificate opens on top of the absence, so its handler lives in an inner
                // block and is gone again before the absence is saved.
                ModalScope certificado(atestado(pasta, "05-atestado", QStringLiteral("m545"), dscCID));
                a->BtnInAtestado->click();
            }
            // The certificate is at this point a row of the absence dialog's own dataset; the
            // saved row is checked by SQL after the visit.
            EXPECT_EQ(a->CdsAfast_InfoAtestado->RecordCount(), 1);
            captura(a, pasta, "06-afastamento-com-atestado");
            // Emptied just before OK, so that a failure prints the messages of the saving and not
            // earlier ones.
            log.clear();
            a->BtnOk->click();
            EXPECT_EQ(a->result(), mrOk) << log.texts().join(u'|').toStdString();
            return a->result();
        });
        filho<QPushButton>(f.TabShtAfastamento, "BtnInAfastamento")->click();
        captura(&f, pasta, "07-funcionario-afastamento-gravado");
    };
    abreFicha();
    // Shared by the absence and the notice queries, whose tables both carry the client and the
    // employee.
    const QString doFuncionario = QStringLiteral("ID_Cliente = %1 AND ID_Funcionario = %2").arg(kCliente).arg(kFuncionario);
    // The employee has a single absence at this moment, so no further condition is needed. Once
    // the rectification exists there are two, and the later query adds tpRegistro.
    const int afastamento = valorSql(QStringLiteral("SELECT ID_Afastamento FROM Afastamento WHERE ") + doFuncionario)
                                .toInt();
    // No row or a null turns into 0 through toInt, so a positive number proves that the absence
    // was saved.
    ASSERT_GT(afastamento, 0);
    EXPECT_FALSE(dscCID.isEmpty());
    // concat_ws leaves nulls out together with their bar, so a missing value shifts the text and
    // fails the comparison. Nexo 0 is the "Sim" seen in the dialog, and M545 is the code without
    // its mask.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', AF.dtIniAfast, MA.codMotAfast, AF.Status, AF.eSocial,"
                                   " AI.codCID, AI.Nexo, AI.qtdDiasAfast, AI.Nome_Medico, AI.nrOc, AI.ufOC)"
                                   " FROM Afastamento AF JOIN MotAfast MA ON MA.ID_MotAfast = AF.ID_MotAfast"
                                   " JOIN Afast_InfoAtestado AI ON AI.ID_Afastamento = AF.ID_Afastamento"
                                   " WHERE AF.ID_Afastamento = %1")
                        .arg(afastamento)),
              QStringLiteral("%1|01|0|0|M545|0|15|Dra. Clara Externa|98765|SP").arg(inicio.toString(Qt::ISODate)));

    // --- Its rectification to motive 03 ---
    naFicha = [&](TFrmCadFuncionarios& f) {
        f.PgcFuncionario->setCurrentWidget(f.TabShtAfastamento);
        // The same button now leads to TFrmAfastRetif instead of TFrmAfastamento, after the Yes
        // queued further down.
        ModalScope modal([&](QDialog* d) {
            auto* r = dynamic_cast<TFrmAfastRetif*>(d);
            if (!r)
                return int(mrCancel);
            // No motive is typed in this handler: the first absence had 01 and the form comes up
            // with the description of 03 by itself.
            EXPECT_EQ(r->EdDsc_MotAfast->text(), QStringLiteral("Acidente/Doença não relacionada ao trabalho"));
            EXPECT_EQ(r->DtpdtIniAfastAnt->date(), inicio);
            {
                QString dsc;
                // M54.0 also lies within the seeded interval M40 to M54, so the checks inside
                // atestado() hold for this code too. The description is not looked at this time,
                // but dsc must still outlive the handler.
                ModalScope certificado(atestado(pasta, "09-retificacao-atestado", QStringLiteral("m540"), dsc));
                r->BtnInAtestado->click();
            }
            captura(r, pasta, "10-retificacao");
            log.clear();
            r->BtnOk->click();
            EXPECT_EQ(r->result(), mrOk) << log.texts().join(u'|').toStdString();
            return r->result();
        });
        // Queued ahead of the click, as the question is asked before the rectification form opens.
        log.answer(mbYes); // "Deseja incluir um Registro de Retificação ...?"
        filho<QPushButton>(f.TabShtAfastamento, "BtnInAfastamento")->click();
        captura(&f, pasta, "11-funcionario-retificacao-gravada");
    };
    abreFicha();
    // tpRegistro 2 picks the rectification out of the employee's two records.
    const int retificacao = valorSql(QStringLiteral("SELECT ID_Afastamento FROM Afastamento WHERE tpRegistro = 2 AND ")
                                     + doFuncionario)
                                .toInt();
    ASSERT_GT(retificacao, 0);
    // R is the rectification and A the absence it points back to through ID_RegAnt. The expected
    // text reads: the first absence's key, motive 03, the rectification in Status 0 and the
    // rectified absence in Status 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', R.ID_RegAnt, MA.codMotAfast, R.Status, A.Status)"
                                   " FROM Afastamento R JOIN MotAfast MA ON MA.ID_MotAfast = R.ID_MotAfast"
                                   " JOIN Afastamento A ON A.ID_Afastamento = R.ID_RegAnt WHERE R.ID_Afastamento = %1")
                        .arg(retificacao)),
              QStringLiteral("%1|03|0|2").arg(afastamento))
        << "the rectified absence is deactivated";

    // --- The end of the rectification, then its S-2230 rows in the editor ---
    naFicha = [&](TFrmCadFuncionarios& f) {
        f.PgcFuncionario->setCurrentWidget(f.TabShtAfastamento);
        // The edit button works on the current row, and the list now holds two records.
        ASSERT_TRUE(DM1->CdsAfastamento->Locate(QStringLiteral("ID_Afastamento"), retificacao));
        {
            // The block ends this handler before the next one is set: the same button opens the
            // same form twice, first to enter the end date and then to look at the events.
            ModalScope modal([&](QDialog* d) {
                auto* r = dynamic_cast<TFrmAfastRetif*>(d);
                if (!r)
                    return int(mrCancel);
                digitaData(r->DtpdtTermAfast, QDate::currentDate());
                captura(r, pasta, "12-retificacao-termino");
                log.clear();
                r->BtnOk->click();
                EXPECT_EQ(r->result(), mrOk) << log.texts().join(u'|').toStdString();
                return r->result();
            });
            filho<QPushButton>(f.TabShtAfastamento, "BtnEdAfastamento")->click();
        }
        // The row is located anew, so the second opening does not depend on where the saving left
        // the dataset.
        ASSERT_TRUE(DM1->CdsAfastamento->Locate(QStringLiteral("ID_Afastamento"), retificacao));
        ModalScope modal([&](QDialog* d) {
            auto* r = dynamic_cast<TFrmAfastRetif*>(d);
            if (!r)
                return int(mrCancel);
            EXPECT_TRUE(r->SomenteLeitura()) << "an ended absence is only shown";
            r->PgcAfastamento->setCurrentWidget(r->TabShteSocial);
            // The list is limited to the rectification: the client has three S-2230 rows by now,
            // and the first absence's one is not among these two.
            EXPECT_EQ(DM1->CdseSocial_Eventos->RecordCount(), 2) << "its start and its end";
            captura(r, pasta, "13-retificacao-eventos-s2230");
            QString evento;
            {
                ModalScope ed(editor(pasta, "14-editor-s2230", evento));
                r->BtnEdeSocial->click();
            }
            EXPECT_EQ(evento, QStringLiteral("S-2230"));
            r->BtnOk->click();
            return r->result();
        });
        filho<QPushButton>(f.TabShtAfastamento, "BtnEdAfastamento")->click();
    };
    abreFicha();
    // Each row reads as operation:record, in the order of creation. With keys 7 and 8 the text
    // would be "1:7 1:8 3:8": a start for each record, then operation 3 for the end. The single
    // arg for %2 fills both of its places.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(E.tpOperacao || ':' || E.ID_Registro, ' ' ORDER BY E.ID_EveSocial)"
                                   " FROM eSocial_Eventos E WHERE E.codEvento = 2230 AND E.ID_Cliente = %1")
                        .arg(kCliente)),
              QStringLiteral("1:%1 1:%2 3:%2").arg(afastamento).arg(retificacao))
        << "the absence's start, the rectification's start and its end";
    // With the end date saved, the rectification has gone from Status 0 to 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Status, dtTermAfast) FROM Afastamento WHERE ID_Afastamento = %1")
                        .arg(retificacao)),
              QStringLiteral("1|%1").arg(QDate::currentDate().toString(Qt::ISODate)));

    // --- A work-accident notice with two injured body parts ---
    naFicha = [&](TFrmCadFuncionarios& f) {
        f.PgcFuncionario->setCurrentWidget(f.TabShtCAT);
        ModalScope modal([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmCAT*>(d);
            if (!c)
                return int(mrCancel);
            digitaData(c->DtpDta_Emissao, QDate::currentDate());
            digitaData(c->DtpdtAcid, QDate::currentDate().addDays(-1));
            c->TmehrAcid->setTime(QTime(9, 40));
            c->EdhrsTrabAntesAcid->setFocus();
            // The cursor is taken to the first place of the mask, so that the four digits 0230
            // fill it from the left and read 02:30.
            tecla(c->EdhrsTrabAntesAcid, Qt::Key_Home);
            QTest::keyClicks(c->EdhrsTrabAntesAcid, QStringLiteral("0230"));
            EXPECT_EQ(c->EdhrsTrabAntesAcid->text(), QStringLiteral("02:30"));
            // This is the tpAcid of the kind of accident seeded under kAcidente.
            escreve(c->DBEdtpAcid, QStringLiteral("1.0.01"));
            escreve(c->DBEdcodSitGeradora, QStringLiteral("200004300"));
            {
                ModalScope busca([&](QDialog* b) {
                    auto* p = dynamic_cast<TFrmPesquisa*>(b);
                    if (!p)
                        return int(mrCancel);
                    p->EdTextoPesquisa->setText(QStringLiteral("Braço ("));
                    p->BtnPesquisa->click();
                    // At least two body parts must be found, since rows 0 and 1 are both selected
                    // below.
                    EXPECT_GE(p->DsPesquisa->DataSet()->RecordCount(), 2);
                    p->DBGridPesquisa->selectRow(0);
                    // selectRow replaces the selection, while Select without a Clear flag adds to
                    // it; so row 1 joins row 0 and OK brings back two parts.
                    p->DBGridPesquisa->selectionModel()->select(
                        p->DBGridPesquisa->model()->index(1, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    captura(p, pasta, "15-pesquisa-partes-do-corpo");
                    p->BtnOk->click();
                    return p->result();
                });
                c->BtnInParteAtiginda->click();
            }
            EXPECT_EQ(c->CdsCAT_ParteAtiginda->RecordCount(), 2);
            c->PgcListas->setCurrentWidget(c->TabShtAgentes);
            {
                ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, QStringLiteral("Calçada")); });
                c->BtnInAgenteCausador->click();
            }
            EXPECT_EQ(c->CdsCAT_AgenteCausador->RecordCount(), 1);
            // Back to the first list, so that the picture shows it and not the agents.
            c->PgcListas->setCurrentIndex(0);
            captura(c, pasta, "16-cat-acidente");

            c->PgcCAT->setCurrentWidget(c->TabShtLocal);
            c->CmbTipo_End->setCurrentIndex(c->CmbTipo_End->findText(QStringLiteral("R")));
            Q_EMIT c->CmbTipo_End->activated(c->CmbTipo_End->currentIndex());
            escreve(c->DBEddscLograd, QStringLiteral("das Acácias"));
            escreve(c->DBEdnrLograd, QStringLiteral("120"));
            escreve(c->DBEdbairro, QStringLiteral("Centro"));
            // The municipality is typed as a code, and leaving the field must bring its name.
            escreve(c->DBEdcodMunic, QStringLiteral("3550308"));
            EXPECT_EQ(c->EdNomeMunicipio->text(), QStringLiteral("São Paulo"));
            // The digits go in bare and are shown with the mask; the table is later expected to
            // hold the 14 digits alone.
            escreve(c->DBEdnrInscLocalAcid, QStringLiteral("11444777000161"));
            EXPECT_EQ(c->DBEdnrInscLocalAcid->text(), QStringLiteral("11.444.777/0001-61"));
            captura(c, pasta, "17-cat-local");

            c->PgcCAT->setCurrentWidget(c->TabShtAtestado);
            digitaData(c->DtpdtAtendimento, QDate::currentDate().addDays(-1));
            c->TmehrAtendimento->setTime(QTime(10, 15));
            // As in the certificate dialog, the answer must be waiting before the code's field is
            // left.
            log.answer(mbYes);
            escreve(c->DBEdcodCID, QStringLiteral("m545"));
            EXPECT_EQ(c->DBEdcodCID->text(), QStringLiteral("M54.5"));
            EXPECT_EQ(c->EdCID_Nexo->text(), QStringLiteral("Sim"));
            captura(c, pasta, "18-cat-atestado");
            log.clear();
            c->BtnOk->click();
            // The notice is taken as saved when the form has closed itself; the messages collected
            // since the clear explain a refusal.
            EXPECT_FALSE(c->isVisible()) << log.texts().join(u'|').toStdString();
            return c->result();
        });
        filho<QPushButton>(f.TabShtCAT, "BtnInCAT")->click();
        captura(&f, pasta, "19-funcionario-cat-gravada");

        // Reopened: its S-2210 row in the editor.
        ModalScope reaberta([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmCAT*>(d);
            if (!c)
                return int(mrCancel);
            c->PgcCAT->setCurrentWidget(c->TabShtEvento);
            EXPECT_EQ(DM1->CdseSocial_Eventos->RecordCount(), 1);
            captura(c, pasta, "20-cat-evento-s2210");
            QString evento;
            {
                ModalScope ed(editor(pasta, "21-editor-s2210", evento));
                // The handler for the editor is set while the notice stays open beneath it, and
                // fills evento before the click returns.
                c->BtnEdEvento->click();
            }
            EXPECT_EQ(evento, QStringLiteral("S-2210"));
            // The reopened notice is cancelled, so this visit adds no further saving to the one
            // checked below.
            c->BtnCancelar->click();
            return c->result();
        });
        filho<QPushButton>(f.TabShtCAT, "BtnEdCAT")->click();
    };
    abreFicha();
    const int cat = valorSql(QStringLiteral("SELECT ID_CAT FROM CAT WHERE ") + doFuncionario).toInt();
    ASSERT_GT(cat, 0);
    // The hours worked before the accident are kept as a number made of hours and minutes: 02:30
    // is stored as 230, not as 150 minutes.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', hrAcid, hrsTrabAntesAcid, codCID, Nexo, eSocial) FROM CAT"
                                   " WHERE ID_CAT = %1")
                        .arg(cat)),
              QStringLiteral("09:40:00|230|M545|0|0"));
    EXPECT_EQ(linhas(QStringLiteral("CAT_ParteAtiginda"), QStringLiteral("ID_CAT = %1").arg(cat)), 2);
    // The place of the accident is read from CAT_Ad, a table beside CAT under the same ID_CAT.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', dscLograd, codMunic, nrInscLocalAcid) FROM CAT_Ad"
                                   " WHERE ID_CAT = %1")
                        .arg(cat)),
              QStringLiteral("das Acácias|3550308|11444777000161"));
    // One event row with operation 1 must point to the notice; a second one would mean that it had
    // been reported twice.
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"),
                     QStringLiteral("codEvento = 2210 AND tpOperacao = 1 AND ID_Registro = %1").arg(cat)),
              1);
}

} // namespace
