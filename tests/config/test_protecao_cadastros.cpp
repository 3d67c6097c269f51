// Protective equipment against a real server, through the dispatcher: the
// personal equipment with its code lookups (typed code, unknown code, the
// search link) and its CA number unique only when changed, its makers with
// a CNPJ that may hold letters and is unique when changed, collective
// equipment with its first-save duplicate rule; and the kit's choose-only
// lookup list.

#include "CadastrosTestSupport.h"

#include "config/UCadEPC.h"
#include "config/UCadEPI.h"
#include "config/UCadEPI_Fabricantes.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// Field names are plain ASCII, so Latin-1 is enough for them; the value comes as a QString because
// it may hold accents.
void defineTexto(ClientDataSet* ds, const char* campo, const QString& valor)
{
    ds->FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
}

class Protecao : public CadastrosServidor {
protected:
    // This hides the base class's static function of the same name, so the base setup runs only
    // because it is called here, and it must come before the inserts. Google Test runs it once for
    // the suite, not once for each test.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        sql(QStringLiteral("INSERT INTO EPI_Tipos (ID_EPITipo, Descricao) VALUES (81, 'Protetor auditivo')"));
        sql(QStringLiteral("INSERT INTO EPI_Fabricantes (ID_EPIFabricante, Nome, Nro_CNPJ) VALUES"
                           " (81, 'Acústica Brasil Ltda', '12ABC34501DE35'), (82, 'Protege Indústria', NULL)"));
        // 801 has a type, a maker and a CA, and serves as the record that others collide with. 802
        // has neither type nor maker and holds a different CA, so it can try to take the one of
        // 801.
        sql(QStringLiteral("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev, Descricao, ID_EPITipo, ID_EPIFabricante,"
                           " Natureza) VALUES (801, '12345', 'Protetor auricular', 'Protetor auricular tipo concha',"
                           " 81, 81, 1), (802, '55555', 'Abafador', 'Abafador de ruído', NULL, NULL, 0)"));
        // The search dialog reaches only the modules the user's rights list.
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 1, 0) ON CONFLICT DO NOTHING"));
        // ON CONFLICT DO NOTHING leaves a rights row that already exists as it is, so the setup
        // also works where user 1 already has these modules. Module 106 is the makers' catalogue
        // used below.
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (1, 1, 106, 0, 0, 0, 0, 0), (1, 1, 107, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO EPC (ID_EPC, Descricao_Abrev) VALUES (81, 'Enclausuramento acústico')"));
    }

    // Puts dm.CdsEPI on one row. Call it before comForm with acEditar, which edits the row already
    // open; a new record does not need it.
    void abreEPI(int id) { pAbreCadastro(dm.CdsEPI, 7, id, QStringLiteral("ID_EPI"), false); }
};

// --- Personal equipment ------------------------------------------------------------------------------

TEST_F(Protecao, NewEquipmentTakesTypeAndMakerByCodeAndBySearch)
{
    comForm<TFrmCadEPI>(7, acIncluir, [&](TFrmCadEPI& f) {
        ClientDataSet* ds = f.Cadastro();
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Vemo® q5 - Equipamentos de Proteção Individual - EPI - Incluindo novo registro"));
        // The test has set nothing yet, so these zeros are defaults given to a new record.
        for (const char* campo : {"Natureza", "Protecao", "Status"})
            EXPECT_EQ(ds->FieldByName(QString::fromLatin1(campo))->AsString(), QStringLiteral("0")) << campo;
        EXPECT_EQ(f.CmbNatureza->currentIndex(), 0);
        EXPECT_EQ(f.LbPesquisarFabricante->text().contains(QStringLiteral("Pesquisar")), true);

        // A typed code shows its name on leaving the edit; an unknown one is refused.
        ds->FieldByName(QStringLiteral("ID_EPITipo"))->SetAsInteger(81);
        // The code was put straight into the field, with no typing in the edit, so the signal that
        // starts the lookup has to be emitted by hand.
        Q_EMIT f.DBEdID_EPITipo->editingFinished();
        EXPECT_EQ(f.LbDsc_EPITipos->text(), QStringLiteral("Protetor auditivo"));
        // Only makers 81 and 82 are seeded, so 99 has no name to show.
        ds->FieldByName(QStringLiteral("ID_EPIFabricante"))->SetAsInteger(99);
        Q_EMIT f.DBEdID_EPIFabricante->editingFinished();
        // value(0) returns an empty string when the log is empty, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Código não encontrado. Favor digitar novamente!"));
        EXPECT_TRUE(f.LbNome_Fabricante->text().isEmpty());

        // The search link: the chosen maker's id and name, its dataset closed again.
        bool pesquisado = false;
        {
            // The inner block limits this handler to the dialog opened by the link; it is gone
            // again before the equipment form is confirmed.
            ModalScope pesquisa([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmPesquisa*>(d);
                if (!p)
                    return int(mrCancel);
                pesquisado = true;
                EXPECT_EQ(p->windowTitle().contains(QStringLiteral("Fabricantes de EPIs")), true)
                    << p->windowTitle().toStdString();
                EXPECT_EQ(p->CmbDisplayLabel->currentText(), QStringLiteral("Razão Social"));
                // Of the seeded makers only 'Protege Indústria' matches, so the single hit accepts
                // the dialog with maker 82.
                p->EdTextoPesquisa->setText(QStringLiteral("protege"));
                p->BtnPesquisa->click();
                return p->DsPesquisa->DataSet()->RecordCount() == 1 ? int(mrOk) : int(mrCancel);
            });
            // The search dialog opens and closes inside this emit, so its outcome can be checked
            // right after the block.
            Q_EMIT f.LbPesquisarFabricante->linkActivated(QStringLiteral("#"));
        }
        EXPECT_TRUE(pesquisado);
        // The choice replaces the refused 99 that was still in the field.
        EXPECT_EQ(ds->FieldByName(QStringLiteral("ID_EPIFabricante"))->AsInteger(), 82);
        EXPECT_EQ(f.LbNome_Fabricante->text(), QStringLiteral("Protege Indústria"));
        EXPECT_FALSE(dm.CdsEPI_Fabricantes->Active());

        // The same short description as another equipment is accepted.
        defineTexto(ds, "Descricao_Abrev", QStringLiteral("Protetor auricular"));
        defineTexto(ds, "Nro_CA", QStringLiteral("67890"));
        f.CmbNatureza->setFocus();
        // Qt emits activated only for a choice made by the user, not when code sets the index, so
        // the test emits it itself. Index 1 is what must reach the Natureza column.
        Q_EMIT f.CmbNatureza->activated(1);
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'|').toStdString();
    }, log);
    // The four values are joined as type/maker/Natureza/Protecao. In SQL a NULL in one part makes
    // the whole text NULL, so one comparison also shows that none is missing. Protecao keeps its
    // default 0.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_EPITipo || '/' || ID_EPIFabricante || '/' || Natureza || '/' || Protecao"
                                      " FROM EPI WHERE Nro_CA = '67890'"))
                  .toString(),
              QStringLiteral("81/82/1/0"));
    dm.CdsEPI->Close();
}

TEST_F(Protecao, ExistingEquipmentShowsTheNamesReadWithTheRow)
{
    abreEPI(801);
    comForm<TFrmCadEPI>(7, acEditar, [&](TFrmCadEPI& f) {
        // Opening the form for editing does not put the dataset into edit state; tests that change
        // an existing record call Edit() themselves.
        EXPECT_EQ(f.Cadastro()->State(), DataSetState::Browse);
        // No editingFinished is emitted here, so both names must already be shown when the form
        // opens.
        EXPECT_EQ(f.LbDsc_EPITipos->text(), QStringLiteral("Protetor auditivo"));
        EXPECT_EQ(f.LbNome_Fabricante->text(), QStringLiteral("Acústica Brasil Ltda"));
        EXPECT_EQ(f.CmbNatureza->currentIndex(), 1);
        // The CNPJ is stored with the maker, yet the equipment's dataset carries it for the
        // current row.
        EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("Nro_CNPJ"))->AsString(), QStringLiteral("12ABC34501DE35"));
    }, log);
    dm.CdsEPI->Close();
}

TEST_F(Protecao, CANumberIsCheckedOnlyWhenTypedOrChanged)
{
    // Each case writes the same short description, so the rows saved can be counted at the end.
    // The third case saves 801 with that description, yet the fourth still expects 'Protetor
    // auricular tipo concha', because the message quotes Descricao and not Descricao_Abrev.
    const struct {
        const char* nome;
        int id; // 0: a new equipment
        const char* ca;
        const char* mensagem; // "": saved
    } casos[] = {
        {"new without CA", 0, "", ""},
        {"new with the CA of another", 0, "12345", "Número do CA já está cadastrado para o EPI Protetor auricular tipo concha"},
        {"existing, its own CA kept", 801, "12345", ""},
        {"existing, the CA of another", 802, "12345", "Número do CA já está cadastrado para o EPI Protetor auricular tipo concha"},
        {"existing, CA cleared", 802, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        log.clear();
        if (c.id)
            abreEPI(c.id);
        comForm<TFrmCadEPI>(7, c.id ? acEditar : acIncluir, [&](TFrmCadEPI& f) {
            ClientDataSet* ds = f.Cadastro();
            if (c.id)
                ds->Edit();
            defineTexto(ds, "Descricao_Abrev", QStringLiteral("Abafador tipo plugue"));
            // An empty CA in the table means a cleared field, set to null rather than to an empty
            // string.
            if (qstrlen(c.ca) > 0)
                defineTexto(ds, "Nro_CA", QString::fromLatin1(c.ca));
            else
                ds->FieldByName(QStringLiteral("Nro_CA"))->Clear();
            f.BtnOk->click();
            // A form still visible after OK has refused the record; one that saved has closed.
            EXPECT_EQ(f.isVisible(), qstrlen(c.mensagem) > 0);
        }, log);
        if (qstrlen(c.mensagem) > 0) {
            EXPECT_EQ(log.texts().value(0), QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        }
        // Closed after each case so that the next one opens on its own row or starts a new record.
        dm.CdsEPI->Close();
    }
    // The saved cases are the first, third and fifth: one new row, 801 and 802, which makes 3. The
    // two refused cases leave no row with this description.
    EXPECT_EQ(linhas(QStringLiteral("EPI"), QStringLiteral("Descricao_Abrev = 'Abafador tipo plugue'")), 3);
    // Only 801 still holds this CA: the refused new record was not stored and 802 did not take it.
    EXPECT_EQ(linhas(QStringLiteral("EPI"), QStringLiteral("Nro_CA = '12345'")), 1);
}

// --- Makers ------------------------------------------------------------------------------------------

TEST_F(Protecao, MakerCNPJMayHoldLettersAndBelongsToOneMaker)
{
    // The first case is refused, so its name is still free for the third. The second differs from
    // maker 81 only in case, which shows that names are compared without regard to it. A repeated
    // CNPJ is reported with the other maker's name, a repeated name with its code.
    const struct {
        const char* nome;
        const char* razao;
        const char* cnpj; // typed into the masked edit
        const char* mensagem;
    } casos[] = {
        {"CNPJ of another maker", "Segurança Total", "12abc34501de35",
         "Número do CNPJ já está cadastrado para o fabricante Acústica Brasil Ltda"},
        {"name of another maker", "ACÚSTICA BRASIL LTDA", "", "Razão social já está cadastrado para o código 81"},
        {"new name and CNPJ", "Segurança Total", "9xyz8765000112", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        log.clear();
        comForm<TFrmCadEPI_Fabricantes>(106, acIncluir, [&](TFrmCadEPI_Fabricantes& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Fabricantes de EPIs - Incluindo novo registro"));
            defineTexto(f.Cadastro(), "Nome", QString::fromUtf8(c.razao));
            if (qstrlen(c.cnpj) > 0) {
                // The CNPJ is typed key by key so that it passes through the edit's mask. Typing
                // starts where the cursor stands, so the cursor is first moved to the beginning;
                // false means without selecting text.
                f.DBEdNro_CNPJ->setFocus();
                f.DBEdNro_CNPJ->home(false);
                QTest::keyClicks(f.DBEdNro_CNPJ, QString::fromLatin1(c.cnpj));
            }
            f.BtnOk->click();
            EXPECT_EQ(f.isVisible(), qstrlen(c.mensagem) > 0);
        }, log);
        if (qstrlen(c.mensagem) > 0) {
            EXPECT_EQ(log.texts().value(0), QString::fromUtf8(c.mensagem));
        }
    }
    // Typed as 9xyz8765000112 and stored in capitals, without any mask characters.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_CNPJ FROM EPI_Fabricantes WHERE Nome = 'Segurança Total'")).toString(),
              QStringLiteral("9XYZ8765000112"));

    // A maker that keeps its CNPJ changes its name freely.
    pAbreCadastro(dm.CdsEPI_Fabricantes, 106, 81, QStringLiteral("ID_EPIFabricante"), false);
    // The log is emptied so that the check below covers this edit alone.
    log.clear();
    comForm<TFrmCadEPI_Fabricantes>(106, acEditar, [&](TFrmCadEPI_Fabricantes& f) {
        f.Cadastro()->Edit();
        defineTexto(f.Cadastro(), "Nome", QStringLiteral("Acústica Brasil S.A."));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk);
    }, log);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nome FROM EPI_Fabricantes WHERE ID_EPIFabricante = 81")).toString(),
              QStringLiteral("Acústica Brasil S.A."));
    dm.CdsEPI_Fabricantes->Close();
}

// --- Collective equipment ----------------------------------------------------------------------------

TEST_F(Protecao, CollectiveEquipmentRefusesARepeatedDescriptionAndCancelLeavesNoRow)
{
    // Counted first, so the checks below depend on the change in the number of rows and not on how
    // many the table already had.
    const int antes = linhas(QStringLiteral("EPC"));
    comForm<TFrmCadEPC>(8, acIncluir, [&](TFrmCadEPC& f) {
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Vemo® q5 - Equipamentos de Proteção Coletiva - EPC - Incluindo novo registro"));
        // Same words as the seeded row 81 in different case, which must still count as a repeat.
        defineTexto(f.Cadastro(), "Descricao_Abrev", QStringLiteral("enclausuramento ACÚSTICO"));
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        // The refusal has to come before a key is given to the record, so ID_EPC is still null
        // while the form stays open.
        EXPECT_TRUE(f.Cadastro()->FieldByName(QStringLiteral("ID_EPC"))->IsNull()) << "no key taken";
    }, log);
    EXPECT_EQ(log.texts().value(0), QStringLiteral("Descrição já está cadastrado para o código 81"));
    EXPECT_EQ(linhas(QStringLiteral("EPC")), antes);

    comForm<TFrmCadEPC>(8, acIncluir, [&](TFrmCadEPC& f) {
        defineTexto(f.Cadastro(), "Descricao_Abrev", QStringLiteral("Exaustão localizada"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk);
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM EPC WHERE Descricao_Abrev = 'Exaustão localizada'")).toInt(), 0);
    EXPECT_EQ(linhas(QStringLiteral("EPC")), antes + 1);
}

// --- The choose-only lookup list -----------------------------------------------------------------------

TEST(ListaEscolha, LoadsTheWholeListOnceAndOnlyChoosesOrClears)
{
    ClientDataSet linha;
    linha.FieldDefs() << FieldDef{"ID", FieldType::Integer} << FieldDef{"ID_EPIFabricante", FieldType::SmallInt};
    linha.CreateDataSet();
    linha.AppendRecord({1, 81});
    linha.MergeChangeLog();
    ClientDataSet lista;
    lista.FieldDefs() << FieldDef{"ID_EPIFabricante", FieldType::SmallInt} << FieldDef{"Nome", FieldType::String, 50};
    lista.CreateDataSet();
    lista.AppendRecord({81, "Acústica"}); // the current value only
    lista.MergeChangeLog();
    DataSource fonte(&linha);

    // The window owns the combo box and is declared after the datasets and the data source, so it
    // is destroyed before them and the combo box never outlives what it is bound to.
    QWidget janela;
    auto* cmb = new DBLookupComboBox(&janela);
    // The list side supplies the rows to choose from, the data side the row being edited. They
    // meet through ID_EPIFabricante, which has the same name in both datasets.
    cmb->SetListDataSet(&lista);
    cmb->SetKeyField(QStringLiteral("ID_EPIFabricante"));
    cmb->SetListField(QStringLiteral("Nome"));
    cmb->setDataSource(&fonte);
    cmb->setDataField(QStringLiteral("ID_EPIFabricante"));
    int cargas = 0;
    // The loader adds to the list and does not replace it, so 1 + 2 gives 3 entries. A second run
    // would append makers 82 and 83 again, which is why it may run only once.
    pListaEscolha(cmb, [&] {
        ++cargas;
        lista.AppendRecord({82, "Protege"});
        lista.AppendRecord({83, "Segurança"});
        lista.MergeChangeLog();
    });
    janela.show();
    // Showing the window must not load the list; that waits for the first popup.
    EXPECT_EQ(cmb->count(), 1);

    cmb->showPopup();
    cmb->hidePopup();
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(cmb->count(), 3);
    cmb->showPopup();
    cmb->hidePopup();
    EXPECT_EQ(cargas, 1) << "the whole list is loaded once";

    cmb->setFocus();
    // "Pro" is the start of 'Protege', which a plain combo box would select by keyboard search.
    // Here the row must keep 81 and not change to 82.
    QTest::keyClicks(cmb, QStringLiteral("Pro"));
    EXPECT_EQ(linha.State(), DataSetState::Browse) << "typing chooses nothing";
    EXPECT_EQ(linha.FieldByName(QStringLiteral("ID_EPIFabricante"))->AsInteger(), 81);

    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the result can be checked at once. Delete
    // clears the field to null and takes the row out of Browse, leaving the change still to be
    // posted.
    QCoreApplication::sendEvent(cmb, &tecla);
    EXPECT_NE(linha.State(), DataSetState::Browse);
    EXPECT_TRUE(linha.FieldByName(QStringLiteral("ID_EPIFabricante"))->IsNull());
}

} // namespace
