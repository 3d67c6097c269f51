// The main window's search of the people modules against a real server: the
// window names a field and a kind, the server builds the statement from its
// own list of the module's fields and binds the typed text; the first page
// of a large answer, the note that more rows exist and the pages after it.

#include "../config/CadastrosTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisaServidor.h"
#include "core/UModulos.h"
#include "core/UPrincipal.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

using namespace vemo;
using namespace vemo::test;

namespace {

// Compares the ids that a people search returns with those of rows inserted under reserved ids.
// SetUp inserts six people, creates the main window and chooses the clients module; pesquisa then
// fills the window's controls, runs the search and reads the ids back from the shared clients
// dataset. Two of the tests also call the server search functions directly, to reach other modules
// and to send names the window does not offer. The searches themselves are not limited to the
// reserved ids, so the inserted names carry a surname that sets them apart.
const char* const kFaixa = "ID_Pessoa BETWEEN 931000 AND 932999";

// Each test starts with the window on the clients module and the same six rows; tests that need
// more people insert them within kFaixa, so that TearDown removes them as well.
class PesquisaPessoas : public CadastrosServidor {
protected:
    // Held by pointer so that SetUp can create the window after the rows exist and TearDown can
    // destroy it before they go.
    std::unique_ptr<TFrmPrincipal> frm;

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The range covers the six rows below, the names at 9311xx and the generated rows from
        // 932001 on.
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ") + QLatin1String(kFaixa));
        // Five of the six are clients. 931003 is a supplier and a contact instead, and 931002 is
        // also a professional. 931004 and 931005 differ only in "100%" against "1000", which shows
        // whether % is taken literally.
        sql(QStringLiteral(
            "INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Cliente, Fornecedor, Contato, Profissional)"
            " VALUES"
            " (931001, 'Ana Tibiriçá', 'Mercado Tibiriçá', '12345678000195', 1, 0, 0, 0),"
            " (931002, 'Bruno Tibiriçá Souza', NULL, '11144477735', 1, 0, 0, 1),"
            " (931003, 'Carla Tibiriçá', NULL, NULL, 0, 1, 1, 0),"
            " (931004, 'Loja 100% Tibiriçá', NULL, NULL, 1, 0, 0, 0),"
            " (931005, 'Loja 1000 Tibiriçá', NULL, NULL, 1, 0, 0, 0),"
            " (931006, 'Tibiriçá Comércio', NULL, NULL, 1, 0, 0, 0)"));
        frm = std::make_unique<TFrmPrincipal>();
        // Without the module no search can run, so a missing entry stops the setup here.
        ASSERT_TRUE(escolhe(QStringLiteral("Clientes - Empresas")));
        ASSERT_EQ(mainWindowState().CpgModulos.Tag, 24);
    }

    void TearDown() override
    {
        // The window goes first, while the data it shows and the base class's setup still exist.
        frm.reset();
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ") + QLatin1String(kFaixa));
        CadastrosServidor::TearDown();
    }

    // Looks for the caption in every list of the window and opens the first exact match; false
    // means no list has it. Setting the current item is not a click, so the click handler is
    // called explicitly.
    bool escolhe(const QString& legenda)
    {
        for (QListWidget* lv : frm->findChildren<QListWidget*>()) {
            const auto itens = lv->findItems(legenda, Qt::MatchExactly);
            if (itens.isEmpty())
                continue;
            lv->setCurrentItem(itens.first());
            Guard([&] { frm->LvClick(lv); });
            return true;
        }
        return false;
    }

    // This is the clients' dataset alone, so pesquisa is valid only while module 24 is chosen. The
    // test of the other modules asks each one for its own dataset.
    ClientDataSet* grade() const { return dm.CdsClientes; }

    // Searches as the user does: the field, the kind, the text, Enter.
    QList<int> pesquisa(const QString& rotulo, int tipo, const QString& texto)
    {
        const int i = frm->CmbDisplayLabel->findText(rotulo);
        EXPECT_GE(i, 0) << rotulo.toStdString();
        // The change handler runs only when the field really changes, as it would for a user. An
        // unknown label gives -1 and is reported by the check above.
        if (i != frm->CmbDisplayLabel->currentIndex()) {
            frm->CmbDisplayLabel->setCurrentIndex(i);
            Guard([&] { frm->CmbDisplayLabelChange(); });
        }
        frm->CmbTipoPesquisa->setCurrentIndex(tipo);
        frm->EdTextoPesquisa->setText(texto);
        Guard([&] { frm->BtnPesquisaClick(); });
        QList<int> ids;
        ClientDataSet* ds = grade();
        // A dataset that did not open gives an empty list, the same as a search that found
        // nothing.
        if (!ds->Active())
            return ids;
        // Reads the rows loaded so far, which for a large answer is the first page, and leaves the
        // dataset at its end.
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
        return ids;
    }
};

// Each case is one search with the ids it must find. "tibirica" as initials finds only 931006, as
// the other names begin with another word. "100%" must not find "Loja 1000", which it would if %
// were a pattern, and "lo_a" would find both Loja rows if _ were one.
TEST_F(PesquisaPessoas, EachKindFindsTheRowsWithoutCaseOrAccentsAndTheTextIsOnlyAValue)
{
    const struct {
        const char* nome;
        const char* rotulo;
        int tipo;
        const char* texto;
        QList<int> esperados; // in the grid's order
    } casos[] = {
        {"initials, another case, no accents", "Nome", tpIniciais, "ANA TIBIRICA", {931001}},
        {"initials are the start only", "Nome", tpIniciais, "tibirica", {931006}},
        {"anywhere: every client, no supplier", "Nome", tpQualquerParte, "tibiriçá",
         {931001, 931002, 931004, 931005, 931006}},
        {"exact, typed without accents", "Nome", tpExata, "ana tibirica", {931001}},
        {"exact is the whole text", "Nome", tpExata, "ana tibiri", {}},
        {"% is a letter, not a pattern", "Nome", tpQualquerParte, "100%", {931004}},
        {"_ is a letter, not a pattern", "Nome", tpQualquerParte, "lo_a", {}},
        {"quote and comment are letters", "Nome", tpQualquerParte, "x' OR 1=1 --", {}},
        {"quote and comment, exact", "Nome", tpExata, "x' OR 1=1 --", {}},
        {"another field", "Fantasia", tpQualquerParte, "MERCADO", {931001}},
        {"document initials", "Nº CNPJ", tpIniciais, "111444", {931002}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<int> achados = pesquisa(QString::fromUtf8(c.rotulo), c.tipo, QString::fromUtf8(c.texto));
        // The order of names is the database's collation's; the rows are ours.
        if (c.tipo == tpQualquerParte)
            std::sort(achados.begin(), achados.end());
        EXPECT_EQ(achados, c.esperados);
    }
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
    // All six rows are still there after the texts that contain quotes and SQL.
    EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QString::fromLatin1(kFaixa)), 6) << "nothing written";
}

// The name is compared as the database keeps it for the searches (lower
// case, without accents, in a column of its own): each kind finds the rows,
// in the order, that comparing the name itself that way finds; a name
// changed is found by its new text at once.
TEST_F(PesquisaPessoas, TheNameIsComparedAsKeptWithoutCaseOrAccentsInTheSameOrder)
{
    // The last two rows must stay out of every result: 931107 has a matching name but is no
    // client, and 931108 has no name. Josefa and Josué check that "jose tibiri" does not match a
    // longer or different first name.
    sql(QStringLiteral(
        "INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Fornecedor) VALUES"
        " (931101, 'José Tibiriçá', 1, 0),"
        " (931102, 'JOSE TIBIRIÇA NETO', 1, 0),"
        " (931103, 'Josefa Tibiriça', 1, 0),"
        " (931104, 'Maria José Tibiriça', 1, 0),"
        " (931105, 'jose tibirica', 1, 0),"
        " (931106, 'Zé Josué Tibiriçá', 1, 0),"
        " (931107, 'José Tibiriçá', 0, 1),"
        " (931108, NULL, 1, 0)"));
    // The rows of the clients whose name, lowered and unaccented, compares.
    const auto comparandoONome = [](const QString& comparacao, const QString& valor) {
        // The reference for the comparison: it computes the lowered, unaccented name while
        // querying instead of using the kept column. Only the operator text is joined into the
        // statement; the value is bound.
        QSqlQuery q(vemo::testing::TestServer::shared().database());
        // 931101 and 931105 both become "jose tibirica", so the id has to break the tie for the
        // order to be fixed.
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE ID_Pessoa BETWEEN 931100 AND 931199"
                                             " AND Cliente = 1 AND vemo_unaccent(lower(CAST(Nome AS text))) ")
                              + comparacao
                              + QStringLiteral(" ORDER BY vemo_unaccent(lower(CAST(Nome AS text))), ID_Pessoa")));
        q.addBindValue(valor);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    };
    const struct {
        const char* nome;
        int tipo;
        const char* texto;
        QList<int> esperados; // sorted
    } casos[] = {
        {"anywhere, no accents", tpQualquerParte, "jose tibiri", {931101, 931102, 931104, 931105}},
        {"anywhere, capitals and accents", tpQualquerParte, "JOSÉ TIBIRIÇ", {931101, 931102, 931104, 931105}},
        {"anywhere, part of a word", tpQualquerParte, "sefa tib", {931103}},
        {"initials", tpIniciais, "jose tib", {931101, 931102, 931105}},
        {"initials, capitals and accents", tpIniciais, "JOSÉ TIBIRIÇÁ", {931101, 931102, 931105}},
        {"exact", tpExata, "jose tibirica", {931101, 931105}},
        {"exact, capitals and accents", tpExata, "JOSÉ TIBIRIÇÁ", {931101, 931105}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto = QString::fromUtf8(c.texto);
        const QList<int> achados = pesquisa(QStringLiteral("Nome"), c.tipo, texto);
        // A sorted copy is compared with the expected ids, while achados keeps the order of the
        // grid for the second comparison.
        QList<int> ordenados = achados;
        std::sort(ordenados.begin(), ordenados.end());
        EXPECT_EQ(ordenados, c.esperados);
        const QString padrao = QStringLiteral("vemo_unaccent(lower(?))");
        // Builds the comparison for each kind around the same lowered and unaccented value:
        // equality, LIKE with % after it, or LIKE with % on both sides. The texts of the cases
        // hold no % or _, so they need no escaping here.
        const QString comparacao = c.tipo == tpExata ? QStringLiteral("= ") + padrao
                                   : c.tipo == tpIniciais ? QStringLiteral("LIKE ") + padrao + QStringLiteral(" || '%'")
                                                          : QStringLiteral("LIKE '%' || ") + padrao + QStringLiteral(" || '%'");
        EXPECT_EQ(achados, comparandoONome(comparacao, texto));
    }
    // The name is changed by SQL and not through the window, so the kept column has to follow the
    // table itself. 931105 leaves the exact matches, where 931101 remains, and is found under
    // Joana.
    sql(QStringLiteral("UPDATE Pessoas SET Nome = 'Joana Tibiriçá' WHERE ID_Pessoa = 931105"));
    EXPECT_EQ(pesquisa(QStringLiteral("Nome"), tpExata, QStringLiteral("jose tibirica")), QList<int>{931101});
    EXPECT_EQ(pesquisa(QStringLiteral("Nome"), tpIniciais, QStringLiteral("JOANA TIBI")), QList<int>{931105});
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
}

TEST_F(PesquisaPessoas, EachPeopleModuleFindsItsOwnRoleOnly)
{
    // A person with several roles is listed by each of its modules and by
    // no other: the supplier is also a contact, a client a professional.
    const struct {
        // The module numbers are the ones the search functions take. 931003 has two roles and
        // appears under 18 and 116, 931002 appears under 24 and 117, and the modules with an empty
        // list match none of the six.
        qint16 modulo;
        QList<int> esperados;
    } casos[] = {
        {18, {931003}},  {19, {}},        {24, {931001, 931002, 931004, 931005, 931006}}, {40, {}},
        {116, {931003}}, {117, {931002}}, {200, {}}, {201, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        ClientDataSet* ds = fModulo(c.modulo)->dataSet(dm);
        ASSERT_TRUE(ds);
        // The dataset is shared and may still be open from an earlier search; it is closed before
        // its search is replaced.
        ds->Close();
        // The order matters: the search is set on the server first, then the parameters are
        // fetched, and only then can Pesq_Valor be found and filled. The dataset is opened last.
        ASSERT_TRUE(fSetPesquisaModulo(c.modulo, QStringLiteral("Nome"), tpQualquerParte));
        ds->FetchParams();
        ASSERT_TRUE(fPesquisaServidor(ds));
        ds->ParamByName(QStringLiteral("Pesq_Valor")).value = QStringLiteral("TIBIRICA");
        fAbrePaginas(ds, kLinhasPagina);
        QList<int> ids;
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.esperados);
    }
}

TEST_F(PesquisaPessoas, TheServerRefusesAFieldOrKindTheModuleDoesNotOffer)
{
    // A field that is not offered, a piece of SQL, a name with a table prefix, and a kind beyond
    // the three known ones. The first three are refused for the field, the last for the kind, with
    // another message.
    const struct {
        const char* campo;
        int tipo;
    } recusados[] = {
        {"Senha", tpIniciais},
        {"Nome) OR (1=1", tpQualquerParte},
        {"P.Nome", tpExata},
        {"Nome", 3},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.campo);
        try {
            fSetPesquisaModulo(24, QString::fromLatin1(r.campo), r.tipo);
            // Reached only when the call did not throw, which means the name was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(r.tipo == 3 ? QStringLiteral("Tipo de pesquisa desconhecido")
                                                                          : QStringLiteral("não pode ser pesquisado")))
                << e.what();
        }
    }
    // A filter is a name the server knows for the module, never a condition.
    for (const char* filtro : {"Inexistente", "P.Cliente = 1", "Matrizes"}) {
        // "Matrizes" looks like an ordinary filter name, yet module 24 refuses it with the same
        // message as an invented one or a condition.
        SCOPED_TRACE(filtro);
        try {
            fSetPesquisaModulo(24, QStringLiteral("Nome"), tpIniciais, FiltroPesquisa{QString::fromLatin1(filtro)});
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("não existe neste módulo"))) << e.what();
        }
    }
    // The refusals left the module's search as it was.
    EXPECT_EQ(pesquisa(QStringLiteral("Nome"), tpIniciais, QStringLiteral("bruno")), QList<int>{931002});
}

TEST_F(PesquisaPessoas, ALargeAnswerComesInPagesAndSaysMoreRowsExist)
{
    // With pages of 200 rows this makes 405: two full pages and a last one of 5.
    const int total = 2 * kLinhasPagina + 5;
    // The number is padded to four digits so that the order of the names equals the order of the
    // ids; unpadded, 10 would come before 2.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente)"
                       " SELECT 932000 + g, 'Paginação Tibiriçá ' || lpad(g::text, 4, '0'), 1"
                       " FROM generate_series(1, %1) g").arg(total));
    QList<int> primeira = pesquisa(QStringLiteral("Nome"), tpIniciais, QStringLiteral("paginacao"));
    ASSERT_EQ(primeira.size(), kLinhasPagina);
    EXPECT_EQ(primeira.first(), 932001);
    EXPECT_EQ(primeira.last(), 932000 + kLinhasPagina) << "the first rows in the order of the name";
    EXPECT_TRUE(fHaMaisLinhas(grade()));
    // The window has not been shown yet, so isVisible would be false for any label; isVisibleTo
    // tells whether the label would show together with the window.
    EXPECT_TRUE(frm->LbMaisRegistros->isVisibleTo(frm.get()));
    EXPECT_EQ(frm->LbQtdeRegistros->text(), QStringLiteral("200 Registro(s)"));

    // The link reads the next page and stays on the row the user was on.
    grade()->SetRecNo(150);
    // The second page is added to the first, 400 rows in all, and row 150 stays current although
    // more rows were loaded after it.
    Guard([&] { frm->pProximaPagina(); });
    EXPECT_EQ(grade()->RecordCount(), 2 * kLinhasPagina);
    EXPECT_EQ(grade()->RecNo(), 150);
    EXPECT_TRUE(frm->LbMaisRegistros->isVisibleTo(frm.get()));

    // Scrolling to the end of the grid reads the last page.
    ModalScope semLogin([](QDialog*) { return int(mrCancel); }); // the first show's login
    // The grid needs a real size and a finished layout before its scroll bar has a range; with a
    // maximum of 0 the scrolling below would move nothing.
    frm->resize(1280, 800);
    frm->show();
    QCoreApplication::processEvents();
    ASSERT_GT(frm->DBGridPrincipal->verticalScrollBar()->maximum(), 0);
    // triggerAction moves the bar as a user's action would, and the remaining 5 rows must be there
    // as soon as it returns.
    frm->DBGridPrincipal->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grade()->RecordCount(), total);
    EXPECT_FALSE(fHaMaisLinhas(grade()));
    EXPECT_FALSE(frm->LbMaisRegistros->isVisibleTo(frm.get()));
    EXPECT_EQ(frm->LbQtdeRegistros->text(), QString::number(total) + QStringLiteral(" Registro(s)"));
    // The last row is 932405, so the pages were appended in order with none skipped or repeated.
    grade()->Last();
    EXPECT_EQ(grade()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), 932000 + total);

    // A new search starts again at its first page.
    EXPECT_EQ(pesquisa(QStringLiteral("Nome"), tpQualquerParte, QStringLiteral("tibirica")).size(), kLinhasPagina);
    // At least 410 clients match, the five of SetUp and the 405 generated, so a single page of 200
    // again leaves more to read.
    EXPECT_TRUE(fHaMaisLinhas(grade()));
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
}

} // namespace
