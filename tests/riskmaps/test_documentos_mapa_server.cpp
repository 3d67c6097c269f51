// A risk map's programme documents against a real server: the list of type 6
// (every document of the map), the withdrawal of a slot's copy with its
// command that empties the slot's link in the same transaction (and the
// refusals that leave both as they were), and the file store's checks of a
// copy's file by its name and content beside the contracts' documents.

#include "MapaRiscosTestSupport.h"

#include "clients/UContratosRegras.h"
#include "core/UFuncoes.h"
#include "core/rules/UCopiasMapa.h"
#include "riskmaps/UMapaRiscosRegras.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// The documents' ids below run without a gap from kCopia to kExameAdendo, because the clean-up
// deletes them as one range. A new document id must fall inside that range or the range must grow
// with it.
constexpr int kMapa = 963181;
constexpr int kMapaOutro = 963182; // a map of another client
constexpr int kCopia = 963191;     // the PPRA base's signed copy
constexpr int kAnexo = 963192;     // a manual attachment
constexpr int kLaudo = 963193;     // the LTCAT base's signed copy
// This is also the upper end of the range that estado() reads, so the addendum copies after it do
// not appear in that text.
constexpr int kCopiaOutro = 963194;
constexpr int kCopiaAdendo = 963195; // addendum 1's PPRA base copy
constexpr int kExameAdendo = 963196; // addendum 1's PCMSO annex I copy

// Each test starts from two maps: kMapa, with two linked copies and a manual attachment, and
// kMapaOutro, with one linked copy. Tests change documents through retira(), which returns the
// refusal text, and compare the stored state before and after as one string.
class DocumentosMapa : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        // Rows left behind by an interrupted run would collide with the inserts below, so they go
        // first.
        apagaDocumentos();
        mapa(kMapa, kLocal, 1, 0);
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, Status, Status_PPRA,"
                           " Status_LTCAT, Status_PCMSO) VALUES (%1, %2, 0, 1, 0, 1, 0, 0)")
                .arg(kMapaOutro)
                .arg(kEngenheiro));
        sql(QStringLiteral("INSERT INTO Cli_MRAd (ID_MapRisco, ID_DigPPRABase) VALUES (%1, %2)").arg(kMapaOutro).arg(kCopiaOutro));
        documento(kCopia, kCliente, kMapa, 2, 1);
        documento(kAnexo, kCliente, kMapa, 5, 0);
        documento(kLaudo, kCliente, kMapa, 3, 1);
        // The document is filed under kCliente although its map belongs to kEngenheiro. abre()
        // always asks for kCliente's documents, so this lets the row be found and the refusal come
        // from the map's client rather than from a failed search.
        documento(kCopiaOutro, kCliente, kMapaOutro, 2, 1);
        // The links of kMapa are set by an update, so its Cli_MRAd row must already exist at this
        // point; kMapaOutro gets its row by the insert above.
        sql(QStringLiteral("UPDATE Cli_MRAd SET ID_DigPPRABase = %1, ID_DigLTCATBase = %2 WHERE ID_MapRisco = %3")
                .arg(kCopia)
                .arg(kLaudo)
                .arg(kMapa));
    }

    // The rows that this fixture added go before the base class clears its own, and the link row
    // goes before the map that it refers to.
    void TearDown() override
    {
        apagaDocumentos();
        sql(QStringLiteral("DELETE FROM Cli_MRAd WHERE ID_MapRisco = %1").arg(kMapaOutro));
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapaOutro));
        limpa();
        MapaRiscosServidor::TearDown();
    }

    static void apagaDocumentos()
    {
        sql(QStringLiteral("DELETE FROM Doctos_Anexo WHERE ID_DoctoAnexo BETWEEN %1 AND %2").arg(kCopia).arg(kExameAdendo));
    }

    // The origin fills both Tipo_Registro and Orig_Registro: 1 for the signed copies, 0 for the
    // manual attachment. Every document starts with Status 0, and ID_RegFilho is not set here.
    static void documento(int id, int cliente, int mapa, int tipo, int origem)
    {
        sql(QStringLiteral("INSERT INTO Doctos_Anexo (ID_DoctoAnexo, ID_Cliente, ID_Registro, Descricao, Dta_Docto,"
                           " Tipo_Registro, Tipo_Docto, Orig_Registro, App_SESMT, Status, Extensao)"
                           " VALUES (%1, %2, %3, 'Documento %1', DATE '2024-03-15', %4, %5, %4, 0, 0, 'pdf')")
                .arg(id)
                .arg(cliente)
                .arg(mapa)
                .arg(origem)
                .arg(tipo));
    }

    void abre(ClientDataSet& ds, int tipo, int mapa)
    {
        ds.SetRemoteServer(dm.DMCadastros);
        ds.SetProviderName(QStringLiteral("DspDoctos_Anexo"));
        // The parameters are filled by position afterwards, so they have to be fetched from the
        // provider first. Their order is type, client, map.
        ds.FetchParams();
        ds.params()[0].value = tipo;
        ds.params()[1].value = kCliente;
        ds.params()[2].value = mapa;
        ds.Open();
    }

    // The withdrawal of a document of the map with the command; the refusal.
    QString retira(int id, int mapa, const QString& comando)
    {
        ClientDataSet ds;
        abre(ds, 6, mapa);
        // The text for a missing row is neither empty nor a refusal of the server, so a wrong
        // set-up cannot pass for a success or for an expected refusal.
        if (!ds.Locate(QStringLiteral("ID_DoctoAnexo"), id))
            return QStringLiteral("documento não encontrado");
        ds.Edit();
        // Withdrawing is an edit to Status 2, not a deletion, so the row stays in the table.
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
        ds.Post();
        // The edited row and the command go to the server in one call, and an empty result means
        // that both were accepted.
        return aplicaComComando({&ds}, comando);
    }

    // Puts document states and links into one text, so a single comparison shows any change. At
    // the start it reads 963191:0,963192:0,963193:0,963194:0/963191,963193/963194. COALESCE turns
    // an empty link into 0, since joining a NULL would make that whole part NULL.
    static QString estado()
    {
        return valorSql(QStringLiteral("SELECT string_agg(ID_DoctoAnexo || ':' || Status, ',' ORDER BY ID_DoctoAnexo)"
                                       " FROM Doctos_Anexo WHERE ID_DoctoAnexo BETWEEN %1 AND %2")
                            .arg(kCopia)
                            .arg(kCopiaOutro))
                   .toString()
            + u'/'
            + valorSql(QStringLiteral("SELECT COALESCE(ID_DigPPRABase, 0) || ',' || COALESCE(ID_DigLTCATBase, 0)"
                                      " FROM Cli_MRAd WHERE ID_MapRisco = %1")
                           .arg(kMapa))
                  .toString()
            + u'/'
            + valorSql(QStringLiteral("SELECT COALESCE(ID_DigPPRABase, 0) FROM Cli_MRAd WHERE ID_MapRisco = %1")
                           .arg(kMapaOutro))
                  .toString();
    }
};

TEST_F(DocumentosMapa, TypeSixListsEveryDocumentOfTheMapAndNoOther)
{
    ClientDataSet ds;
    abre(ds, 6, kMapa);
    QList<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.FieldByName(QStringLiteral("ID_DoctoAnexo"))->AsInteger();
    // The test is about which documents are listed, not their order, so the ids are sorted before
    // the comparison.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{kCopia, kAnexo, kLaudo}));
    ClientDataSet laudos;
    abre(laudos, 3, kMapa);
    EXPECT_EQ(laudos.RecordCount(), 1) << "a single type reads only its own";
}

TEST_F(DocumentosMapa, AWithdrawnCopyEmptiesItsSlotLinkInTheSameTransactionAndRefusalsChangeNothing)
{
    const QString antes = estado();
    // A command is L, the map, the addendum (0 for the map itself) and the column, each of the
    // three closed by a semicolon, as in L963181;0;ID_DigPPRABase;. The malformed case lacks only
    // the last semicolon.
    const struct {
        const char* caso;
        int documento;
        int mapa;
        QString comando;
    } recusas[] = {
        {"malformed", kCopia, kMapa, QStringLiteral("L%1;0;ID_DigPPRABase").arg(kMapa)},
        {"SQL in place of the column", kCopia, kMapa, QStringLiteral("L%1;0;ID_DigPPRABase = NULL;").arg(kMapa)},
        {"a column outside the list", kCopia, kMapa, QStringLiteral("L%1;0;Status;").arg(kMapa)},
        {"a column of the other type", kCopia, kMapa, QStringLiteral("L%1;0;ID_DigLTCATBase;").arg(kMapa)},
        {"a column that names another copy", kCopia, kMapa, QStringLiteral("L%1;0;ID_DigPPRAAnexoI;").arg(kMapa)},
        {"another map than the document's", kCopia, kMapa, QStringLiteral("L%1;0;ID_DigPPRABase;").arg(kMapaOutro)},
        {"another client's map", kCopiaOutro, kMapaOutro, QStringLiteral("L%1;0;ID_DigPPRABase;").arg(kMapaOutro)},
        {"an addendum", kCopia, kMapa, QStringLiteral("L%1;1;ID_DigPPRABase;").arg(kMapa)},
        {"a manual attachment", kAnexo, kMapa, QStringLiteral("L%1;0;ID_DigPPRABase;").arg(kMapa)},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        const QString recusa = retira(r.documento, r.mapa, r.comando);
        // The prefix shows that the command's own check refused it, not some other failure. The
        // state is compared after each case, so a half-applied refusal is caught where it happens.
        EXPECT_TRUE(recusa.contains(QStringLiteral("Remoção da cópia assinada recusada: "))) << recusa.toStdString();
        EXPECT_EQ(estado(), antes);
    }

    // The LTCAT's copy, as the map form sends it.
    EXPECT_EQ(retira(kLaudo, kMapa, fComandoRemoveCopia(kMapa, 0, QStringLiteral("ID_DigLTCATBase"))), QString());
    // Only the LTCAT copy's state turns to 2 and only its link turns to 0:
    // 963191:0,963192:0,963193:2,963194:0/963191,0/963194.
    EXPECT_EQ(estado(), QStringLiteral("%1:0,%2:0,%3:2,%4:0/%1,0/%4").arg(kCopia).arg(kAnexo).arg(kLaudo).arg(kCopiaOutro));
    // A manual attachment goes without a command and leaves the links.
    EXPECT_EQ(retira(kAnexo, kMapa, QString()), QString());
    EXPECT_EQ(estado(), QStringLiteral("%1:0,%2:2,%3:2,%4:0/%1,0/%4").arg(kCopia).arg(kAnexo).arg(kLaudo).arg(kCopiaOutro));
}

// An addendum's copy: its row carries the addendum's states and links, the
// command names the addendum, and the withdrawal empties the addendum's link
// only, keeping the row in the history; commands that do not fit the row
// change nothing.
TEST_F(DocumentosMapa, AWithdrawnAddendumCopyEmptiesTheAddendumsLink)
{
    // The two states differ, 2 and 1, so the checks on the list's row below would notice swapped
    // columns.
    sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Descricao, Status, Status_PPRA, Status_PCMSO)"
                       " VALUES (%1, 1, 'Pintura', 0, 2, 1)")
            .arg(kMapa));
    sql(QStringLiteral("INSERT INTO Cli_MRAdendosAd (ID_MapRisco, ID_Adendo, ID_DigPPRABase, ID_DigPCMSOAnexoI)"
                       " VALUES (%1, 1, %2, %3)")
            .arg(kMapa)
            .arg(kCopiaAdendo)
            .arg(kExameAdendo));
    documento(kCopiaAdendo, kCliente, kMapa, 2, 1);
    documento(kExameAdendo, kCliente, kMapa, 2, 1);
    // ID_RegFilho ties a document to its addendum, here number 1. Without it both copies would
    // count as the map's own.
    sql(QStringLiteral("UPDATE Doctos_Anexo SET ID_RegFilho = 1 WHERE ID_DoctoAnexo IN (%1, %2)").arg(kCopiaAdendo).arg(kExameAdendo));
    // Gives the addendum's two links, the map's PPRA link and the states of both copies. The join
    // needs all four rows, so a document deleted instead of marked would leave the text empty.
    const auto links = [] {
        return valorSql(QStringLiteral("SELECT COALESCE(A.ID_DigPPRABase, 0) || ',' || COALESCE(A.ID_DigPCMSOAnexoI, 0)"
                                       " || '/' || COALESCE(M.ID_DigPPRABase, 0) || '/' || D.Status || ',' || E.Status"
                                       " FROM Cli_MRAdendosAd A, Cli_MRAd M, Doctos_Anexo D, Doctos_Anexo E"
                                       " WHERE A.ID_MapRisco = %1 AND A.ID_Adendo = 1 AND M.ID_MapRisco = %1"
                                       " AND D.ID_DoctoAnexo = %2 AND E.ID_DoctoAnexo = %3")
                            .arg(kMapa)
                            .arg(kCopiaAdendo)
                            .arg(kExameAdendo))
            .toString();
    };
    const QString antes = links();
    // The set-up is asserted first, because the refusals below only prove something if the links
    // were really filled: 963195,963196/963191/0,0.
    ASSERT_EQ(antes, QStringLiteral("%1,%2/%3/0,0").arg(kCopiaAdendo).arg(kExameAdendo).arg(kCopia));

    // The list's row of the copy carries its addendum, and the map form's
    // rule finds the slot among the row's own links.
    ClientDataSet ds;
    abre(ds, 6, kMapa);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID_DoctoAnexo"), kExameAdendo));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Status_PPRAAd"))->AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Status_PCMSOAd"))->AsInteger(), 1);
    // Both addendum copies have type 2, so the type alone cannot tell the slot; the id has to be
    // matched against the links. The reader takes values from the current row, so the Locate above
    // must come first.
    EXPECT_EQ(riskmaps::fColunaDaCopia(2, kExameAdendo,
                                       [&ds](const QString& c) { return ds.FieldByName(c)->Value(); }),
              QStringLiteral("ID_DigPCMSOAnexoI"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID_DoctoAnexo"), kCopia));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("StatusAd"))->IsNull()) << "a copy of the map has no addendum";

    // The row's addendum and the command's must agree in both directions, and the column must be
    // one that addenda have and that holds this very document.
    const struct {
        const char* caso;
        int documento;
        QString comando;
    } recusas[] = {
        {"the map's command for an addendum's copy", kCopiaAdendo, fComandoRemoveCopia(kMapa, 0, QStringLiteral("ID_DigPPRABase"))},
        {"another addendum than the row's", kCopiaAdendo, fComandoRemoveCopia(kMapa, 2, QStringLiteral("ID_DigPPRABase"))},
        {"an addendum's command for the map's copy", kCopia, fComandoRemoveCopia(kMapa, 1, QStringLiteral("ID_DigPPRABase"))},
        {"an LTCAT column, which addenda lack", kCopiaAdendo, fComandoRemoveCopia(kMapa, 1, QStringLiteral("ID_DigLTCATBase"))},
        {"a column that names the other copy", kCopiaAdendo, fComandoRemoveCopia(kMapa, 1, QStringLiteral("ID_DigPCMSOAnexoI"))},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        const QString recusa = retira(r.documento, kMapa, r.comando);
        EXPECT_TRUE(recusa.contains(QStringLiteral("Remoção da cópia assinada recusada: "))) << recusa.toStdString();
        EXPECT_EQ(links(), antes);
    }

    // Only the second link and the second state change, giving 963195,0/963191/0,2.
    EXPECT_EQ(retira(kExameAdendo, kMapa, fComandoRemoveCopia(kMapa, 1, QStringLiteral("ID_DigPCMSOAnexoI"))), QString());
    EXPECT_EQ(links(), QStringLiteral("%1,0/%2/0,2").arg(kCopiaAdendo).arg(kCopia))
        << "the addendum's other link, the map's link and the withdrawn row stay";
}

TEST_F(DocumentosMapa, TheStoreTakesACopysFileOnlyForAStoredCopyOfTheMapAndByItsContent)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Writes a file in the temporary folder and returns its path; the file is closed on return, so
    // its bytes are on disk before the store reads them. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    const auto arquivo = [&](const char* nome, const QByteArray& bytes) {
        const QString caminho = pasta.path() + u'/' + QString::fromLatin1(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    };
    const QString pdf = arquivo("copia.pdf", QByteArray("%PDF-1.4\n%%EOF\n"));
    // A .pdf name over 64 zero bytes, so only a look at the content can tell it from a PDF.
    const QString vazio = arquivo("vazio.pdf", QByteArray(64, '\0'));
    const QString destino = clients::fPastaDocumentos(kCliente);
    // Each refused case has one thing wrong. The non-PDF uses kLaudo, whose row exists, and the
    // other refusals send the valid PDF. The contract's name is accepted with the same zero bytes,
    // so the content check depends on the map copy's form of name.
    const struct {
        const char* caso;
        QString local;
        QString nome;
        bool gravado;
    } casos[] = {
        {"the copy of the map", pdf, fPrefixoCopiaMapa(kMapa, kCopia) + QStringLiteral(".pdf"), true},
        {"not a PDF", vazio, fPrefixoCopiaMapa(kMapa, kLaudo) + QStringLiteral(".pdf"), false},
        {"no such row", pdf, fPrefixoCopiaMapa(kMapa, 963199) + QStringLiteral(".pdf"), false},
        {"the row of another map", pdf, fPrefixoCopiaMapa(kMapa, kCopiaOutro) + QStringLiteral(".pdf"), false},
        {"a name out of form", pdf, QStringLiteral("MR_%1_x.pdf").arg(kMapa), false},
        {"a contract's document, as before", vazio, clients::fPrefixoContrato(1, 2) + QStringLiteral(".pdf"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The log is printed when a case fails, so it is emptied to hold that case's messages
        // alone.
        log.clear();
        EXPECT_EQ(fExcUpLoadFileServer(c.local, destino, c.nome), c.gravado) << log.texts().join(u'|').toStdString();
    }
    // A withdrawn copy takes no file any more.
    sql(QStringLiteral("UPDATE Doctos_Anexo SET Status = 2 WHERE ID_DoctoAnexo = %1").arg(kCopia));
    log.clear();
    EXPECT_FALSE(fExcUpLoadFileServer(pdf, destino, fPrefixoCopiaMapa(kMapa, kCopia) + QStringLiteral(".pdf")));
}

} // namespace
