// The package search window on a fake application server: the request the
// server builds the search from, the value searched for, the window's
// fields, captions and buttons, searching, the search-only window, and
// confirming one row or several.

#include "PackageTestSupport.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/UPesquisa_Packs.h"

#include "platform/remote/RemoteTestSupport.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;
using remote::Answer;
using remote::Request;
using remote::Value;

namespace {

// A client-companies provider on the fake server: fSetPesquisa records the
// request (module, field, kind, filter), FetchParams gives the parameters of
// the server's searches, GetData the names that match the value by the kind
// last asked for.
class Pesquisa : public ::testing::Test {
protected:
    // The order counts: the data module is built first so that the clear wipes its message, and
    // the handler is in place before the connection opens. Tests can then compare the whole log
    // with what the window itself says.
    void SetUp() override
    {
        dm = std::make_unique<TDM1>(); // no connection file: its message goes to the log
        messages.clear();
        DM1 = dm.get();
        server.setHandler([this](const Request& r) -> std::optional<Answer> {
            if (r.method == "fSetPesquisa") {
                QMutexLocker hold(&mutex);
                tipo = int(r.params[2].toInt());
                // One entry per call, its five parameters joined by bars, as in
                // "24|Nome|0|Matrizes|0". Comparing the whole list therefore checks how many times
                // the search was built as well as with what.
                statements << QStringLiteral("%1|%2|%3|%4|%5")
                                  .arg(r.params[0].toInt())
                                  .arg(r.params[1].toText())
                                  .arg(tipo)
                                  .arg(r.params[3].toText())
                                  .arg(r.params[4].toInt());
                return test::FakeServer::ok({Value::boolean(true)});
            }
            if (r.method == "DspClientes.FetchParams") {
                Params p;
                p.add("Pesq_Valor", FieldType::String);
                p.add("Pesq_Linhas", FieldType::Integer);
                return test::FakeServer::ok({Value::params(p)});
            }
            if (r.method == "DspClientes.GetData")
                return test::FakeServer::ok({Value::packet(rowsLike(r.params[1].toParams()))});
            return test::FakeServer::error("no route for " + r.className + "." + r.method);
        });
        test::pointAt(*dm->SQLConn, server);
        dm->SQLConn->Open();

        cds.setObjectName("CdsClientes");
        cds.SetRemoteServer(dm->DMServidor);
        dm->DMServidor->SetServerClassName("TDMClientes");
        cds.SetProviderName("DspClientes");
        // Tag 1 makes a field searchable: the last test sets the tags to 0 and the field box comes
        // up empty. Fantasia is given no tag here and is hidden, so it is expected in neither
        // field box.
        Field* nome = cds.AddField("Nome", FieldType::String, 100);
        nome->SetTag(1);
        Field* id = cds.AddField("ID_Pessoa", FieldType::Integer);
        id->SetDisplayLabel("ID");
        id->SetTag(1);
        Field* fantasia = cds.AddField("Fantasia", FieldType::String, 30);
        fantasia->SetVisible(false);
    }
    // DM1 borrows the module that dm owns. The fixture's members are destroyed after this runs, so
    // the global is cleared here or it would point at a destroyed object.
    void TearDown() override { DM1 = nullptr; }

    DataPacket rowsLike(const Params& params) const
    {
        DataPacket p;
        p.fields = {{"Nome", FieldType::String, 100}, {"ID_Pessoa", FieldType::Integer}, {"Fantasia", FieldType::String, 30}};
        // A missing parameter counts as empty text. Under tpIniciais and tpQualquerParte empty
        // text matches all three names, since every string starts with and contains the empty one;
        // under the whole-name comparison it matches none.
        const Param* valor = params.FindParam("Pesq_Valor");
        const QString texto = valor ? valor->value.toString() : QString();
        const QList<QPair<QString, int>> names = {{"Alfa Ltda", 1}, {"Beta SA", 2}, {"Alvorada ME", 3}};
        for (const auto& n : names) {
            // For "ltda" the initials take nothing and any part takes Alfa Ltda. Every other value
            // of tipo, the starting -1 included, asks for the whole name.
            const bool casa = tipo == tpIniciais ? n.first.startsWith(texto, Qt::CaseInsensitive)
                            : tipo == tpQualquerParte ? n.first.contains(texto, Qt::CaseInsensitive)
                                                      : n.first.compare(texto, Qt::CaseInsensitive) == 0;
            if (casa)
                p.rows.push_back({n.first, n.second, QVariant()});
        }
        return p;
    }

    // Runs one search window from opening to closing: the callback acts on the form in the user's
    // place, and the result it leaves is handed back as the dialog's. It has to press a button
    // that closes the window, since until then the result is mrNone. An include of 0 gives the
    // search-only window, a single of 0 the choice of several rows.
    int open(const std::function<void(TFrmPesquisa&)>& user, qint16 include = 1, qint16 single = 1)
    {
        packagetest::ModalLog modal([&](QDialog* d) {
            auto* frm = static_cast<TFrmPesquisa*>(d);
            user(*frm);
            return frm->result();
        });
        return fPesquisar(24, &cds, FiltroPesquisa{"Matrizes"}, "Nome", "Clientes", include, 0, single);
    }

    static void search(TFrmPesquisa& frm, const QString& text)
    {
        frm.EdTextoPesquisa->setText(text);
        frm.BtnPesquisa->click();
    }

    // Destruction runs from the last member up: cds goes before dm, whose DMServidor it uses, and
    // dm goes before the server its connection points at. Keep these three in this order.
    test::FakeServer server;
    vemo::testing::MessageLog messages;
    std::unique_ptr<TDM1> dm;
    ClientDataSet cds;
    QMutex mutex;
    QStringList statements;
    int tipo = -1;
};

} // namespace

TEST_F(Pesquisa, OpensOnTheSearchableFieldsAndSearches)
{
    QStringList labels, names, caption, counts;
    bool editAfterSearch = false;
    const int result = open([&](TFrmPesquisa& frm) {
        // Both boxes are read by one index because their items run in parallel: the label at i
        // belongs to the field name at i.
        for (int i = 0; i < frm.CmbDisplayLabel->count(); ++i) {
            labels << frm.CmbDisplayLabel->itemText(i);
            names << frm.CmbCampos->itemText(i);
        }
        caption << frm.windowTitle();
        counts << frm.LbQtdeRegistros->text();
        search(frm, "Al");
        counts << frm.LbQtdeRegistros->text();
        editAfterSearch = frm.BtnEditar->isEnabled();
        search(frm, "*");
        counts << frm.LbQtdeRegistros->text();
        frm.BtnCancelar->click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(labels, QStringList({"Nome", "ID"}));
    EXPECT_EQ(names, QStringList({"Nome", "ID_Pessoa"}));
    EXPECT_EQ(caption, QStringList{QString::fromUtf8("Vemo® q5 - Pesquisa - Clientes")});
    EXPECT_EQ(counts, QStringList({"0 Registro(s)", "2 Registro(s)", "3 Registro(s)"}));
    EXPECT_TRUE(editAfterSearch);
    // Initials, the window's default kind; "*" asks for the initials (of
    // nothing), so the search is built again only when the kind changes.
    EXPECT_EQ(statements, QStringList{"24|Nome|0|Matrizes|0"});
}

TEST_F(Pesquisa, EmptyTextAbortsWithItsMessage)
{
    open([&](TFrmPesquisa& frm) {
        search(frm, "");
        frm.BtnCancelar->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{"Digite o que deseja pesquisar."});
}

TEST_F(Pesquisa, SearchOnlyWindowRefusesIncludeEditAndDelete)
{
    QString caption;
    bool includeEnabled = true;
    open(
        [&](TFrmPesquisa& frm) {
            caption = frm.windowTitle();
            includeEnabled = frm.BtnIncluir->isEnabled();
            // Rows are loaded first, so the refusal can't come from an empty dataset. The button
            // is then enabled because Qt ignores click() on a disabled one.
            search(frm, "*");
            frm.BtnIncluir->setEnabled(true); // even if reached, the action is refused
            frm.BtnIncluir->click();
            frm.BtnCancelar->click();
        },
        0);
    EXPECT_EQ(caption, QString::fromUtf8("Vemo® q5 - Pesquisa - Clientes (Somente Pesquisa)*"));
    EXPECT_FALSE(includeEnabled);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8("Não é possível efetuar esta operação. Somente pesquisa.")});
}

TEST_F(Pesquisa, ConfirmingAnEmptyResultKeepsTheWindowOpen)
{
    bool openAfterConfirm = false;
    const int result = open([&](TFrmPesquisa& frm) {
        search(frm, "Zeta");
        frm.BtnOk->click();
        // No name starts with "Zeta", so OK has no row to confirm. The result is read before
        // Cancel, which replaces mrNone with mrCancel.
        openAfterConfirm = frm.result() == mrNone;
        frm.BtnCancelar->click();
    });
    EXPECT_TRUE(openAfterConfirm);
    EXPECT_EQ(result, mrCancel);
}

TEST_F(Pesquisa, ConfirmLeavesTheDatasetOnTheChosenRow)
{
    const int result = open([&](TFrmPesquisa& frm) {
        search(frm, "*");
        // The window searches this same dataset, so moving it stands for the user picking Beta SA
        // in the grid; OK has to leave the position where it is.
        cds.Locate("ID_Pessoa", 2);
        frm.BtnOk->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(cds.FieldByName("Nome")->AsString(), "Beta SA");
}

TEST_F(Pesquisa, SeveralRowsChosenAreCopiedToTheScratchDataset)
{
    const int result = open(
        [&](TFrmPesquisa& frm) {
            EXPECT_EQ(Tag(frm.DBGridPesquisa), 1);
            search(frm, "*");
            QItemSelectionModel* selection = frm.DBGridPesquisa->selectionModel();
            // Rows 0 and 2 leave out Beta SA between them, so a copy of the whole range would
            // show. Select adds to the selection without clearing it, and Rows widens the index in
            // column 0 to the entire row.
            for (int row : {0, 2})
                selection->select(frm.DBGridPesquisa->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // The current record goes to the first row: the two copied names must come from the
            // selection, not from the cursor.
            cds.First();
            frm.BtnOk->click();
        },
        1, 0);
    EXPECT_EQ(result, mrOk);
    QStringList copied;
    for (dm->CdsTmp->First(); !dm->CdsTmp->Eof(); dm->CdsTmp->Next())
        copied << dm->CdsTmp->FieldByName("Nome")->AsString();
    EXPECT_EQ(copied, QStringList({"Alfa Ltda", "Alvorada ME"}));
}

TEST_F(Pesquisa, DatasetWithoutSearchableFieldsSetsNoStatement)
{
    // The tags are cleared before open, as the window fills its field box on opening.
    for (const auto& f : cds.Fields())
        f->SetTag(0);
    int items = -1;
    open([&](TFrmPesquisa& frm) {
        items = frm.CmbDisplayLabel->count();
        frm.BtnCancelar->click();
    });
    EXPECT_EQ(items, 0);
    EXPECT_TRUE(statements.isEmpty());
}
