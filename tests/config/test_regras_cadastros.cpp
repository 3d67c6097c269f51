// Each catalogue's own rules, through the dispatcher against a real server:
// the generic forms by module (captions, memo field, locked rows of 137 and
// 138, absence reasons' defaults and the maintenance user's eSocial flag),
// units, techniques and equipment (required code, unique-if-changed
// abbreviation and serial number, the calibration history in the close
// guard and in Incluir), and the combos that only a user's choice stores.

#include "CadastrosTestSupport.h"

#include "config/UCadEquipamentos.h"
#include "config/UCadPadrao.h"
#include "config/UCadPadraoBasico.h"
#include "config/UCadTec_Utilizadas.h"
#include "config/UCadUni_Medida.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UPrincipal.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QCalendarWidget>
#include <QWheelEvent>
#include <QTest>

#include <string>

using namespace vemo;
using namespace vemo::test;

namespace {

// The tests compare this question with the logged message character for character, so a change of
// wording in the form must be repeated here, and the text is kept exactly as the form shows it.
const QString kPergunta = QStringLiteral(
    "Exitem informações sendo inseridas ou alteradas. Portanto, se você sair da tela sem pressionar "
    "\"Confirmar\", os dados digitados nesta tela serão perdidos. Deseja realmente sair?");

// --- Generic forms -----------------------------------------------------------------------------------

TEST_F(CadastrosServidor, GenericFormsShowTheirModulesCaptionAndMemo)
{
    // The loop walks the application's own table of modules, so a module added there is checked
    // here without a new test. The trace names the module, since the same expectations fail alike
    // for each one.
    for (const CadastroPadrao& c : fCadastrosPadrao()) {
        SCOPED_TRACE(c.modulo);
        comForm<TFrmCadPadrao>(c.modulo, acIncluir, [&](TFrmCadPadrao& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titulo) + QStringLiteral(" - Incluindo novo registro"));
            EXPECT_EQ(f.LbObs->text(), QString::fromUtf8(c.rotuloMemo));
            EXPECT_EQ(f.DBMemoObs->dataField(), QString::fromLatin1(c.campoMemo));
            // The ID box must be bound to the key column that the module registry gives, so the
            // two tables, read through c and fModulo, have to agree on the module.
            EXPECT_EQ(f.DBEdID->dataField(), QString::fromLatin1(fModulo(c.modulo)->chave));
            // Both values are read before anything is typed, so they are what the new row starts
            // with and not something filled in on saving.
            EXPECT_EQ(texto(f.Cadastro(), "Status"), QStringLiteral("0"));
            EXPECT_EQ(texto(f.Cadastro(), "ID_Usu_Cad"), QStringLiteral("1"));
        }, log);
    }
    for (const CadastroPadraoBasico& c : fCadastrosPadraoBasico()) {
        SCOPED_TRACE(c.modulo);
        comForm<TFrmCadPadraoBasico>(c.modulo, acIncluir, [&](TFrmCadPadraoBasico& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titulo) + QStringLiteral(" - Incluindo novo registro"));
            // isVisibleTo asks whether the control would show whenever the form does, so the
            // answer does not depend on the form being on screen at that moment. The code box and
            // the type group belong to module 135 alone; the other modules sharing this form must
            // hide them.
            EXPECT_EQ(f.DBEdCodigo->isVisibleTo(&f), c.modulo == 135);
            EXPECT_EQ(f.DBRgptpMotAfast->isVisibleTo(&f), c.modulo == 135);
            // Whether the description is required comes from the module's table entry and is set
            // on the field itself, which the dataset of each module has to carry once the form is
            // open.
            EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->Required(), c.descricaoObrigatoria);
        }, log);
    }
}

TEST_F(CadastrosServidor, EmptyDescriptionIsListedAsRequired)
{
    // Nothing is typed before the click, so the description is the one field reported and the form
    // has to stay open.
    comForm<TFrmCadPadrao>(113, acIncluir, [&](TFrmCadPadrao& f) {
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
    }, log);
    // The check is an ASSERT because the next line indexes the first message; with an empty log it
    // would read past the end.
    ASSERT_FALSE(log.texts().isEmpty());
    EXPECT_EQ(log.texts()[0], QStringLiteral("Preencha os campos obrigatórios:\n\n- Descrição\n"));
}

// One row to open and whether it may be changed. The single flag drives the expectations on the
// form: edit mode, read-only look, check box and click.
struct FixaCase {
    qint16 modulo;
    int id;
    bool editavel;
};

TEST_F(CadastrosServidor, SystemRowsOf137And138AreReadOnlyOnTheFormAndOnTheServer)
{
    // Rows 1 and 2 are the locked ones of this module and 3 is the first free one, so the cases
    // below test both sides of the limit.
    sql(QStringLiteral("INSERT INTO Mot_CancTit (ID_MotCancTit, Descricao, Status) VALUES"
                       " (1, 'Pagamento em duplicidade', 0), (2, 'Renegociação', 0), (3, 'Desistência', 0)"));
    sql(QStringLiteral("INSERT INTO Tipos_Compromisso (ID_TipoCompromisso, Descricao, Status) VALUES"
                       " (6, 'Visita', 0), (7, 'Reunião', 0)"));
    // For 137 the lock covers rows 1 and 2 but not 3; for 138 it covers 1 and 6 but not 7. Row 1
    // of 138 is not inserted above, so the test relies on the database already having it.
    const FixaCase casos[] = {{137, 1, false}, {137, 2, false}, {137, 3, true},
                              {138, 1, false}, {138, 6, false}, {138, 7, true}};
    for (const FixaCase& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 row %2").arg(c.modulo).arg(c.id).toStdString());
        const Modulo* m = fModulo(c.modulo);
        ClientDataSet* ds = m->dataSet(dm);
        // The dataset is opened on the wanted key before the form is created, because in edit mode
        // the form works on the row it finds open.
        pAbreCadastro(ds, c.modulo, c.id, QString::fromLatin1(m->chave), false);
        comForm<TFrmCadPadraoBasico>(c.modulo, acEditar, [&](TFrmCadPadraoBasico& f) {
            EXPECT_EQ(f.DsPadrao->AutoEdit(), c.editavel);
            EXPECT_EQ(f.DBEdDescricao->isReadOnly(), !c.editavel);
            // Two truths are compared, not two colours: the background must equal the read-only
            // colour exactly when the row is locked, so an editable box painted as locked fails
            // too.
            EXPECT_EQ(f.DBEdDescricao->palette().color(QPalette::Base) == ReadOnlyColor(), !c.editavel);
            EXPECT_EQ(f.DBCkbStatus->isEnabled(), c.editavel);
            f.DBCkbStatus->click(); // a click on a locked row changes nothing
            EXPECT_EQ(ds->IsEditing(), c.editavel);
            // On a free row the click has started an edit. Cancelling it leaves nothing pending,
            // so the OK below closes the form without writing to the row.
            if (ds->IsEditing())
                ds->Cancel();
            // OK must work as a plain close on a locked row as well; with nothing changed there is
            // nothing to refuse.
            f.BtnOk->click();
            EXPECT_EQ(f.result(), mrOk);
        }, log);
        // The next case may use the same dataset with another key, so it is closed before being
        // opened again.
        ds->Close();
    }

    // A client that writes anyway is refused by the server.
    OutraEstacao outra(QStringLiteral("TDMCadastros"));
    // This dataset is tied to the provider directly and has no form, so none of the form's locks
    // apply and only the server can stop the write.
    ClientDataSet ds;
    remote::RemoteProviderConnection provedores(dm.SQLConn, QStringLiteral("TDMCadastros"));
    ds.SetRemoteServer(&provedores);
    ds.SetProviderName(QStringLiteral("DspMot_CancTit"));
    // The parameters come from the provider, so they must be fetched before the first one can be
    // given a value, and that value must be set before Open runs the query.
    ds.FetchParams();
    ds.params()[0].value = 1;
    ds.Open();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Outro"));
    ds.Post();
    QString erro;
    // The handler has to be in place before ApplyUpdates, which calls it while sending the change.
    // Post alone only records the change locally, so no refusal can appear earlier.
    ds.OnReconcileError = [&](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) { erro = e.message; };
    // The result is the number of updates refused: one row was changed, so 1 means that the server
    // turned it down.
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_TRUE(erro.contains(QStringLiteral("Não é possível efetuar esta operação."))) << erro.toStdString();
    // The row is read back by SQL, apart from the dataset, whose own copy holds the new text
    // whatever the server did.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Descricao FROM Mot_CancTit WHERE ID_MotCancTit = 1")).toString(),
              QStringLiteral("Pagamento em duplicidade"));
}

// The biological materials ship empty: the register list opens them and a
// supervisor fills them, the module's rights checked on the server.
TEST_F(CadastrosServidor, BiologicalMaterialsAreFilledFromTheRegisterList)
{
    // The flag is carried through the whole loop with an or, so it ends true if at least one entry
    // puts module 104 in that list.
    bool naLista = false;
    for (const EntradaModulo& e : fEntradasModulos())
        naLista = naLista || (QLatin1String(e.lista) == QLatin1String("LvCadastro") && e.modulo == 104);
    EXPECT_TRUE(naLista);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Descricao FROM Vemo_Modulos WHERE ID_Menu = 1 AND ID_Modulo = 104")).toString(),
              QStringLiteral("Materiais Biológicos"));
    EXPECT_TRUE(fPermissao(1, 104, 0, nivModulo, opIncluir, false, false));
    comForm<TFrmCadPadraoBasico>(104, acIncluir, [&](TFrmCadPadraoBasico& f) {
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Sangue total"));
        // The log is emptied just before the click, so the failure text below holds only what this
        // confirmation raised.
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Mat_Biologicos"), QStringLiteral("Descricao = 'Sangue total'")), 1);
}

TEST_F(CadastrosServidor, NewAbsenceReasonStartsOccupationalWithTheESocialFlag)
{
    // The same form is opened once for an ordinary user and once for the maintenance user. The
    // defaults must be equal; only the right to change the flag differs.
    for (const int usuario : {1, kID_UsuarioManutencao}) {
        SCOPED_TRACE(usuario);
        // The login is switched before the form is created, so the form is built under the user
        // being tested.
        logado(usuario, 1);
        comForm<TFrmCadPadraoBasico>(135, acIncluir, [&](TFrmCadPadraoBasico& f) {
            ClientDataSet* ds = f.Cadastro();
            // The stored type is one more than the position in the radio group: value 1 is item 0
            // here, and the test that clicks the second button, item 1, finds 2 in the table.
            EXPECT_EQ(texto(ds, "tpMotAfast"), QStringLiteral("1"));
            EXPECT_EQ(texto(ds, "tabeSocial"), QStringLiteral("1"));
            EXPECT_EQ(f.DBRgptpMotAfast->ItemIndex(), 0);
            EXPECT_EQ(f.DBRgptpMotAfast->Items(), fItensTpMotAfast());
            EXPECT_EQ(f.DBCkbeSocial->checkState(), Qt::Checked);
            EXPECT_EQ(f.DBCkbeSocial->isEnabled(), usuario == kID_UsuarioManutencao)
                << "only the maintenance user changes the eSocial flag";
        }, log);
    }
}

// What a client sends straight to the provider: the eSocial flag of an
// absence reason is the maintenance user's, on the server too.
TEST_F(CadastrosServidor, OnlyTheMaintenanceUserSetsTheESocialFlagOfAnAbsenceReason)
{
    remote::RemoteProviderConnection provedores(dm.SQLConn, QStringLiteral("TDMCadastros"));
    // Opens the reason (-1: none, to insert one), changes it, applies it;
    // the server's refusal, empty when it saved.
    const auto aplica = [&](int id, const std::function<void(ClientDataSet&)>& muda) {
        // Each call builds a new dataset, so a change refused in one case cannot stay pending and
        // be sent again with the next.
        ClientDataSet ds;
        ds.SetRemoteServer(&provedores);
        ds.SetProviderName(QStringLiteral("DspMotAfast"));
        ds.FetchParams();
        // A key of -1 finds no row and the dataset opens empty, which is all an Append needs.
        ds.params()[0].value = id;
        ds.Open();
        // The callback must leave the dataset in edit or insert mode, because Post follows at
        // once.
        muda(ds);
        ds.Post();
        QString erro;
        ds.OnReconcileError = [&](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            erro = e.message;
        };
        ds.ApplyUpdates(0);
        // The text is set only inside the handler, so an empty result means that no refusal came
        // back.
        return erro;
    };
    // The inner function copies the field name pointer and the value, because it runs later, after
    // this outer call has returned. Capturing them by reference would leave them dangling.
    const auto altera = [](const char* campo, const QVariant& valor) {
        return [=](ClientDataSet& ds) {
            ds.Edit();
            ds.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        };
    };
    const auto novo = [](const char* codigo, int flag) {
        return [=](ClientDataSet& ds) {
            ds.Append();
            // The key is requested from the server and put in the row before Post, as the form is
            // not there to supply it.
            ds.FieldByName(QStringLiteral("ID_MotAfast"))->SetAsInteger(
                fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_MotAfast")));
            ds.FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QString::fromLatin1(codigo));
            ds.FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Motivo próprio ") + codigo);
            ds.FieldByName(QStringLiteral("tabeSocial"))->SetAsInteger(flag);
        };
    };
    const QString recusa = QStringLiteral("Não é permitido qualquer manutenção nos cadastros base e legal");
    // The order matters. The last case logs in as the maintenance user and nothing in the loop
    // switches back, so a case for another user must come before it. Reason 3 is also shared: it
    // is renamed in the fourth case and marked in the fifth, and the final query expects both
    // changes together.
    const struct {
        const char* nome;
        bool manutencao;
        int id;
        std::function<void(ClientDataSet&)> muda;
        bool aceito;
    } casos[] = {
        {"another user marks a reason as the table's", false, 3, altera("tabeSocial", 0), false},
        {"another user adds a reason marked as the table's", false, -1, novo("91", 0), false},
        {"another user adds his own reason", false, -1, novo("92", 1), true},
        {"another user renames a reason", false, 3, altera("Descricao", QStringLiteral("Motivo renomeado")), true},
        {"the maintenance user marks a reason as the table's", true, 3, altera("tabeSocial", 0), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.manutencao)
            manutencao();
        const QString erro = aplica(c.id, c.muda);
        if (c.aceito)
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        else
            EXPECT_TRUE(erro.contains(recusa)) << erro.toStdString();
    }
    // Code 91 was refused and 92 accepted, so exactly one of the two may exist.
    EXPECT_EQ(linhas(QStringLiteral("MotAfast"), QStringLiteral("codMotAfast IN ('91', '92')")), 1);
    // The 0 comes from the maintenance user's change and the new name from the other user's. The
    // first case tried to store the same 0, but its refusal is checked in the loop, as this query
    // could not tell the two apart.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT tabeSocial || '/' || Descricao FROM MotAfast WHERE ID_MotAfast = 3"))
                  .toString(),
              QStringLiteral("0/Motivo renomeado"));
}

TEST_F(CadastrosServidor, AbsenceReasonNeedsItsCodeAndTakesTheKeyAfterTheSystemRows)
{
    // The highest key is read before the form inserts anything, since the expected key is worked
    // out from it: the new row must take the next one.
    const int ultimo = valorSql(QStringLiteral("SELECT max(ID_MotAfast) FROM MotAfast")).toInt();
    // On an empty table max gives null, which toInt turns into 0; the check stops the test there
    // instead of letting it pass without the system rows.
    ASSERT_GT(ultimo, 2);
    comForm<TFrmCadPadraoBasico>(135, acIncluir, [&](TFrmCadPadraoBasico& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Afastamento para curso externo"));
        // The description is already filled, so the message may list the code only. The form stays
        // open after the refusal, and the same form is completed and confirmed below.
        f.BtnOk->click();
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Preencha os campos obrigatórios:\n\n- Código\n"));
        ds->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QStringLiteral("90"));
        f.DBRgptpMotAfast->findChildren<QAbstractButton*>().value(1)->click();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk);
    }, log);
    // Key, type and flag are joined into one text. With a highest key of 40, for example, it must
    // be 41/2/1: the next key, the second button's type and the flag's untouched default.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_MotAfast || '/' || tpMotAfast || '/' || tabeSocial FROM MotAfast"
                                      " WHERE codMotAfast = '90'"))
                  .toString(),
              QStringLiteral("%1/2/1").arg(ultimo + 1));
}

// --- Units, techniques, equipment ----------------------------------------------------------------------

TEST_F(CadastrosServidor, UnitWithoutCodeIsRefusedAndItsComboStoresOnlyTheUsersChoice)
{
    comForm<TFrmCadUni_Medida>(9, acIncluir, [&](TFrmCadUni_Medida& f) {
        ClientDataSet* ds = f.Cadastro();
        EXPECT_EQ(f.CmbTipo_Unidade->currentIndex(), 0);
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Decibel"));
        f.BtnOk->click();
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Preencha os campos obrigatórios:\n\n- Código\n"));
        ds->FieldByName(QStringLiteral("unMed"))->SetAsInteger(7);
        // Qt sends activated when a user picks an item, not when code sets the index, so the
        // signal is raised by hand to stand for the choice. It does not move the combo; the 2
        // checked next comes from the signal's argument.
        Q_EMIT f.CmbTipo_Unidade->activated(2);
        EXPECT_EQ(texto(ds, "Tipo_Unidade"), QStringLiteral("2"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk);
    }, log);
    // toInt gives 0 when the query finds no row, so the check that follows also proves that the
    // unit was saved.
    const int id = valorSql(QStringLiteral("SELECT ID_UniMedida FROM Uni_Medida WHERE Descricao = 'Decibel'")).toInt();
    ASSERT_GT(id, 0);

    // Opening the saved unit sets the combo without putting the row in edit.
    ClientDataSet* ds = dm.CdsUni_Medida;
    pAbreCadastro(ds, 9, id, QStringLiteral("ID_UniMedida"), false);
    comForm<TFrmCadUni_Medida>(9, acEditar, [&](TFrmCadUni_Medida& f) {
        EXPECT_EQ(f.CmbTipo_Unidade->currentIndex(), 2);
        EXPECT_EQ(ds->State(), DataSetState::Browse);
        // The code was stored as the number 7 and is shown with two digits, so the padding belongs
        // to the display and not to the value.
        EXPECT_EQ(f.DBEdunMed->text(), QStringLiteral("07"));
        // The key goes straight to the combo, without needing focus. Were it to clear the choice,
        // the row would leave browse mode.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(f.CmbTipo_Unidade, &tecla);
        EXPECT_EQ(ds->State(), DataSetState::Browse) << "Delete is ignored";
    }, log);
    ds->Close();
}

TEST_F(CadastrosServidor, TechniquesShareEmptyAbbreviationsButNotOthers)
{
    // Row 702 has no abbreviation on purpose: without it, the empty case below would have nothing
    // to collide with and would prove nothing.
    sql(QStringLiteral("INSERT INTO Tec_Utilizadas (ID_TecUtilizada, Descricao, Descricao_Abrev) VALUES"
                       " (701, 'Dosimetria', 'DOS'), (702, 'Amostragem', NULL)"));
    // The typed values differ in case from the stored ones, dos against DOS and DOSIMETRIA against
    // Dosimetria, so both refusals also show that the comparison ignores case. The messages differ
    // in what they name: the abbreviation's gives the other technique's description, the name's
    // gives its code.
    const struct {
        const char* nome;
        const char* descricao;
        const char* abreviacao;
        const char* mensagem; // "" : saved
    } casos[] = {
        {"empty abbreviation again", "Medição Pontual", "", ""},
        {"abbreviation of another technique", "Dosimetria Individual", "dos",
         "Descrição Abreviada já está cadastrado para a Técnica Dosimetria"},
        {"name of another technique", "DOSIMETRIA", "DX", "Descrição já está cadastrado para o código 701"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        log.clear();
        comForm<TFrmCadTec_Utilizadas>(10, acIncluir, [&](TFrmCadTec_Utilizadas& f) {
            ClientDataSet* ds = f.Cadastro();
            ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QString::fromUtf8(c.descricao));
            // With no abbreviation the field is left untouched, as when the user skips the box,
            // instead of being assigned an empty text.
            if (qstrlen(c.abreviacao) > 0)
                ds->FieldByName(QStringLiteral("Descricao_Abrev"))->SetAsString(QString::fromUtf8(c.abreviacao));
            f.BtnOk->click();
            // A form still visible after OK means a refusal, so visibility must match whether a
            // message is expected.
            EXPECT_EQ(f.isVisible(), qstrlen(c.mensagem) > 0);
        }, log);
        if (qstrlen(c.mensagem) > 0)
            EXPECT_EQ(log.texts().value(0), QString::fromUtf8(c.mensagem));
    }
    // A technique that keeps its own abbreviation is not refused by it.
    ClientDataSet* ds = dm.CdsTec_Utilizadas;
    // Only the description changes while DOS stays as it was. A check that looked for the
    // abbreviation without regard to the row being edited would find 701 itself and refuse it.
    pAbreCadastro(ds, 10, 701, QStringLiteral("ID_TecUtilizada"), false);
    log.clear();
    comForm<TFrmCadTec_Utilizadas>(10, acEditar, [&](TFrmCadTec_Utilizadas& f) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Dosimetria de Ruído"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk);
    }, log);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    ds->Close();
}

// The two rows are opposites: 601 has a serial number, a last calibration date and one history
// row, while 602 has none of these. They are inserted once and shared by the suite, so a test that
// saves history, as the one on 602 does, leaves it there for the others.
class Equipamentos : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the base one and the framework calls only the derived version,
        // so the base setup must be called explicitly, and first, before any SQL is run.
        CadastrosServidor::SetUpTestSuite();
        sql(QStringLiteral("INSERT INTO Equipamentos (ID_Equipamento, Descricao, Nro_Serie, Dta_Afericao) VALUES"
                           " (601, 'Decibelímetro DEC-5', 'SN-100', '2025-06-01'), (602, 'Luxímetro', NULL, NULL)"));
        sql(QStringLiteral("INSERT INTO Equip_Afericoes (ID_Equipamento, Dta_Afericao) VALUES (601, '2024-06-01')"));
    }
    // Opens the shared equipment dataset on one row, ready for a form in edit mode. The tests that
    // call it close the dataset at the end.
    void abre(int id) { pAbreCadastro(dm.CdsEquipamentos, 11, id, QStringLiteral("ID_Equipamento"), false); }
};

TEST_F(Equipamentos, CalibrationRowsAreAskedAboutBeforeClosing)
{
    abre(601);
    comForm<TFrmCadEquipamentos>(11, acEditar, [&](TFrmCadEquipamentos& f) {
        EXPECT_EQ(f.CdsEquip_Afericoes->RecordCount(), 1);
        EXPECT_TRUE(f.BtnExcluir->isEnabled());
        f.BtnIncluir->click();
        // The date offered is the equipment's own last calibration, 2025-06-01, and not the one in
        // the history row, 2024-06-01. The two were seeded differently so that they can be told
        // apart.
        EXPECT_EQ(f.CdsEquip_Afericoes->FieldByName(QStringLiteral("Dta_Afericao"))->AsDate(), QDate(2025, 6, 1))
            << "a new calibration starts from the last one";
        EXPECT_EQ(f.DBGridAfericoes->verticalHeader()->count(), 2) << "the grid shows the new row";
        EXPECT_EQ(f.Cadastro()->State(), DataSetState::Browse) << "the equipment itself is unchanged";
        // The reply is set before the click because the question is asked and answered while the
        // click is being handled.
        log.answer(mbNo);
        f.BtnCancelar->click();
        EXPECT_TRUE(f.isVisible()) << "No keeps the form open";
        log.answer(mbYes);
        f.BtnCancelar->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.CdsEquip_Afericoes->Active()) << "the history is closed with the form";
    }, log);
    // Each press of Cancelar asked once, and nothing else was logged on the way.
    EXPECT_EQ(log.texts(), (QStringList{kPergunta, kPergunta}));
    // Only the seeded row is left: the calibration added in the form was dropped with the
    // confirmed exit.
    EXPECT_EQ(linhas(QStringLiteral("Equip_Afericoes"), QStringLiteral("ID_Equipamento = 601")), 1);
    dm.CdsEquipamentos->Close();
}

TEST_F(Equipamentos, CalibrationOfAnEquipmentWithoutLastDateStartsEmptyAndMustBeTyped)
{
    abre(602);
    comForm<TFrmCadEquipamentos>(11, acEditar, [&](TFrmCadEquipamentos& f) {
        // Without history rows there is nothing to delete, unlike 601, where the button is
        // enabled.
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        f.BtnIncluir->click();
        EXPECT_EQ(f.DBGridAfericoes->verticalHeader()->count(), 1) << "the grid shows the new row";
        EXPECT_FALSE(f.DBGridAfericoes->isRowHidden(0));
        EXPECT_TRUE(f.CdsEquip_Afericoes->FieldByName(QStringLiteral("Dta_Afericao"))->IsNull());
        EXPECT_TRUE(f.DtpDta_Afericao->Vazio()) << "an empty date shows Selecione »";
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible()) << "the empty date stops Confirmar";
        // The date is set on the field, not typed, since what is tested is that the same form can
        // be confirmed once the date exists.
        f.CdsEquip_Afericoes->FieldByName(QStringLiteral("Dta_Afericao"))->SetValue(QDate(2026, 3, 2));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk);
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Equip_Afericoes"), QStringLiteral("ID_Equipamento = 602")), 1);
    EXPECT_TRUE(valorSql(QStringLiteral("SELECT Dta_Afericao FROM Equipamentos WHERE ID_Equipamento = 602")).isNull())
        << "the history does not change the equipment's own dates";
    dm.CdsEquipamentos->Close();
}

TEST_F(Equipamentos, SerialNumberOfAnotherEquipmentIsRefused)
{
    comForm<TFrmCadEquipamentos>(11, acIncluir, [&](TFrmCadEquipamentos& f) {
        EXPECT_EQ(f.CmbTipo_Equipamento->currentIndex(), 0);
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Dosímetro"));
        // The stored number is SN-100, so typing it in small letters checks that the comparison
        // ignores case.
        ds->FieldByName(QStringLiteral("Nro_Serie"))->SetAsString(QStringLiteral("sn-100"));
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
    }, log);
    EXPECT_EQ(log.texts().value(0),
              QStringLiteral("Número de Série já está cadastrado para o equipamento Decibelímetro DEC-5"));
}

} // namespace

namespace {

// A date typed that does not exist is refused when the picker is left or
// Enter confirms it; the field keeps the date it had (none stored in its
// place); a date that exists is stored.
TEST_F(Equipamentos, AnImpossibleDateTypedInAPickerIsRefusedAndNothingIsStored)
{
    // The digits are day, month and year without separators: 31021980 is 31/02/1980. 29 February
    // is tried in 1981, which has no such day, and in 1980, which divides by 4 and has it, so a
    // check on the day and month alone would fail one of the two.
    const struct {
        const char* nome;
        const char* digitado;
        bool enter;
        QDate guardada; // invalid: the field stays empty
        bool recusada;
    } casos[] = {
        {"31 February, left", "31021980", false, {}, true},
        {"31 April, Enter", "31042021", true, {}, true},
        {"29 February of a common year, Enter", "29021981", true, {}, true},
        {"29 February of a leap year", "29021980", false, QDate(1980, 2, 29), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case opens a new record, so the date field starts empty and a refused date must
        // leave it null.
        comForm<TFrmCadEquipamentos>(11, acIncluir, [&](TFrmCadEquipamentos& f) {
            DBDataPicker* picker = f.DtpDta_Fabricacao;
            Field* campo = f.Cadastro()->FieldByName(QStringLiteral("Dta_Fabricacao"));
            picker->setFocus();
            // setFocus delivers no event while the window is inactive, as can happen in a test
            // run, so the picker is also told directly that it was entered.
            QFocusEvent entra(QEvent::FocusIn);
            QCoreApplication::sendEvent(picker, &entra);
            // Starting at the day makes the eight digits fill day, month and year in turn,
            // whatever section had been selected.
            picker->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(picker, QString::fromLatin1(c.digitado));
            // The log is cleared after the typing, so the one message counted below comes from
            // leaving or confirming.
            log.clear();
            if (c.enter) {
                QTest::keyClick(picker, Qt::Key_Return);
            } else {
                QFocusEvent sai(QEvent::FocusOut);
                QCoreApplication::sendEvent(picker, &sai);
            }
            if (c.recusada) {
                // Inside this function an ASSERT leaves only the function, so the remaining cases
                // still run. It also guards the calls to first() below.
                ASSERT_EQ(log.texts().size(), 1) << picker->text().toStdString();
                EXPECT_TRUE(log.texts().first().startsWith(QStringLiteral("A data ")));
                EXPECT_TRUE(log.texts().first().endsWith(QStringLiteral(" não existe. Digite uma data válida (dia/mês/ano).")));
                EXPECT_TRUE(campo->IsNull()) << campo->AsString().toStdString();
            } else {
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                EXPECT_EQ(campo->AsDate(), c.guardada);
            }
        }, log);
    }
}

// A date typed at the keyboard into the record picker, as the user does: a
// click into the text, the digits as the mask shows them, then the picker
// left. Typed into an empty picker or over a stored date, with or without the
// separators, Backspace erasing digits: what is seen is what is stored.
TEST_F(Equipamentos, ADateTypedAtTheKeyboardIsTheDateStored)
{
    // The stored date is shown as 10/10/2020, so cursor 3 stands at the start of the month and 10
    // at the end of the text. Typing 04 at 3 gives 10/04/2020; four Backspaces from 10 remove the
    // year; eight remove the digits of all three parts, the separators not counting.
    const QDate fabricada(2020, 10, 10);
    const struct {
        const char* nome;
        QDate antes;       // invalid: the field empty
        int cursor;        // where the click put the cursor
        const char* teclas; // "<" is Backspace
        QDate guardada;    // invalid: the field empty
        const char* mostrada;
    } casos[] = {
        {"into an empty picker", {}, 0, "15031990", QDate(1990, 3, 15), "15/03/1990"},
        {"the separators typed too", {}, 0, "15/03/1990", QDate(1990, 3, 15), "15/03/1990"},
        {"over a stored date", fabricada, 0, "15031990", QDate(1990, 3, 15), "15/03/1990"},
        {"over the month only", fabricada, 3, "04", QDate(2020, 4, 10), "10/04/2020"},
        {"the year erased and typed again", fabricada, 10, "<<<<1999", QDate(1999, 10, 10), "10/10/1999"},
        {"every digit erased empties the field", fabricada, 10, "<<<<<<<<", {}, "Selecione »"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        comForm<TFrmCadEquipamentos>(11, acIncluir, [&](TFrmCadEquipamentos& f) {
            DBDataPicker* picker = f.DtpDta_Fabricacao;
            Field* campo = f.Cadastro()->FieldByName(QStringLiteral("Dta_Fabricacao"));
            // The old date is stored before the picker is entered, so the typing meets it as an
            // existing value. An invalid date in the table means that the field is left empty.
            if (c.antes.isValid())
                campo->SetValue(c.antes);
            picker->setFocus();
            // The focus reason is the mouse, to match a click into the text, as opposed to
            // arriving by Tab.
            QFocusEvent entra(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(picker, &entra);
            // Only direct children are searched, because a calendar popup has an edit box of its
            // own, for the year, that a deeper search could return.
            auto* texto = picker->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
            // The cursor is placed after the focus event, since entering the picker may move it.
            texto->setCursorPosition(c.cursor);
            for (const char k : std::string(c.teclas)) {
                if (k == '<')
                    QTest::keyClick(picker, Qt::Key_Backspace);
                else
                    QTest::keyClick(picker, k);
            }
            log.clear();
            QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(picker, &sai);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            // A null field is turned into an invalid date, the same value the table uses for
            // empty, so one comparison serves both outcomes.
            EXPECT_EQ(campo->IsNull() ? QDate() : campo->AsDate(), c.guardada);
            EXPECT_EQ(picker->text(), QString::fromUtf8(c.mostrada));
        }, log);
    }
}

TEST_F(Equipamentos, DatePickerShowsSelecioneUntilADateIsChosenAndDeleteClearsIt)
{
    comForm<TFrmCadEquipamentos>(11, acIncluir, [&](TFrmCadEquipamentos& f) {
        DBDataPicker* picker = f.DtpDta_Fabricacao;
        Field* campo = f.Cadastro()->FieldByName(QStringLiteral("Dta_Fabricacao"));
        EXPECT_EQ(picker->text(), QStringLiteral("Selecione »"));
        picker->setFocus();
        QFocusEvent entra(QEvent::FocusIn);
        QCoreApplication::sendEvent(picker, &entra);
        EXPECT_EQ(picker->text(), QStringLiteral("Selecione »")) << "entering shows no date it has not stored";
        QTest::keyClicks(picker, QStringLiteral("10"));
        // Two digits are enough to store a date. Only the day is checked, as month and year depend
        // on when the test runs, and 10 is a day that every month has.
        EXPECT_EQ(campo->AsDate().day(), 10) << picker->text().toStdString();
        EXPECT_EQ(picker->text().left(2), QStringLiteral("10"));
        QTest::keyClick(picker, Qt::Key_Delete);
        EXPECT_TRUE(campo->IsNull());
        EXPECT_EQ(picker->text(), QStringLiteral("Selecione »"));

        // The server's own day typed, or an arrow from it: the date shown is stored.
        const QDate hoje = fDtaDBServer().date();
        // The picker counts from the server's day, so typing that same day is the edge case:
        // QDateTimeEdit signals only a date that changes, yet the field must still be filled.
        QTest::keyClicks(picker, hoje.toString(QStringLiteral("dd")));
        QTest::keyClick(picker, Qt::Key_Return);
        EXPECT_EQ(campo->AsDate(), hoje) << picker->text().toStdString();
        QTest::keyClick(picker, Qt::Key_Delete);
        // From empty, the arrow steps from the server's date and not from some fixed one, so the
        // result is the day after it.
        QTest::keyClick(picker, Qt::Key_Up);
        EXPECT_EQ(campo->AsDate(), hoje.addDays(1)) << picker->text().toStdString();
        EXPECT_EQ(picker->text(), hoje.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
        QTest::keyClick(picker, Qt::Key_Delete);

        // The calendar of an empty picker: the server's month, days before
        // today to choose from; closed without a pick, nothing is stored.
        QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
        // The press was made four pixels from the right edge, at half height, where the drop-down
        // button lies. The calendar is fetched afterwards and must be open for the checks below to
        // mean anything.
        QCalendarWidget* calendario = picker->calendarWidget();
        ASSERT_TRUE(calendario->isVisible());
        EXPECT_EQ(calendario->monthShown(), hoje.month());
        EXPECT_LT(calendario->minimumDate(), hoje.addYears(-100));
        EXPECT_TRUE(campo->IsNull());
        // Escape is sent to the calendar's own window, since it is the popup that has to close,
        // not the picker.
        QTest::keyClick(calendario->window(), Qt::Key_Escape);
        ASSERT_FALSE(calendario->isVisible());
        EXPECT_TRUE(campo->IsNull());
        EXPECT_EQ(picker->text(), QStringLiteral("Selecione »"));
        // A day forty days back, clicked in that calendar, is stored.
        Q_EMIT calendario->clicked(hoje.addDays(-40));
        // No month has forty days, so the day picked lies outside the month first shown. The
        // signal is raised by hand after the popup has closed, and the field must take the date
        // all the same.
        EXPECT_EQ(campo->AsDate(), hoje.addDays(-40));

        // The wheel over an empty picker changes nothing.
        QTest::keyClick(picker, Qt::Key_Delete);
        // An angle of 120 is one notch of the wheel, which would move an ordinary date edit by one
        // step.
        QWheelEvent roda(QPointF(5, 5), picker->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(picker, &roda);
        EXPECT_TRUE(campo->IsNull());
        EXPECT_EQ(picker->text(), QStringLiteral("Selecione »"));
    }, log);
}

} // namespace
