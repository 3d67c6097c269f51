// The elaboration editor's structure on a real server: an environment's
// delete takes its rows in the apply's transaction and, once committed, only
// its photos (another environment's and the facade stay); the commands of
// the environment, position, risk and exam applies read strictly (malformed,
// another client's map, a row that is not the one deleted or added); an
// exam's include priced by the server; the clinical exam never deleted and a
// finished PCMSO's exams unchanged; a finished programme's structure not
// included into nor deleted from; the S-1060 refusal; the searches of a
// map's environments and positions, of the exams and of the map's actions.

#include "MapaRiscosTestSupport.h"

#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisaServidor.h"
#include "riskmaps/UAcoesMapaRegras.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UMRExamesRegras.h"
#include "riskmaps/UMRPPRARegras.h"
#include "platform/ui/TagHint.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// The fixture inserts its rows under fixed ids and clears them by the same ids, so each number
// must stay free in the test database for the table it is used in.
constexpr int kAmbiente1 = 963120;
constexpr int kAmbiente2 = 963121;
// An environment of the same client with ID_Estabelecimento 0, not the map's site. It serves as
// the row to include and as the one the map's search must leave out.
constexpr int kAmbienteOutroLocal = 963122;
constexpr int kCargo1 = 963130;
constexpr int kCargo2 = 963131;
// A position with Status 1 that no map uses; the search of positions has to skip it.
constexpr int kCargoInativo = 963132;
constexpr int kRisco = 962;
// This agent is already on the map in both environments after SetUp. kAgente2 exists in the
// catalogue but has no risk there, so the tests can include it and count its rows from zero.
constexpr int kAgente = 9621;
constexpr int kAgente2 = 9622;
constexpr int kExame = 963140;
// SetUp creates kExame alone. This exam and kExame3 are inserted by the tests that need them, with
// the flags and status each one wants, while limpaCatalogo removes them for all.
constexpr int kExame2 = 963141;
constexpr int kExame3 = 963142;
constexpr int kMedida = 9621;
constexpr int kMapa = 963173;
// The other client and its map let a command be consistent in itself and still belong to somebody
// else, which separates the ownership refusals from the refusals about the wrong row.
constexpr int kOutroCliente = 963190;
constexpr int kMapaOutro = 963174;
// The user is asked for at run time, hence const and not constexpr. An include command must carry
// this id; the tests send kUsuario + 1 to be refused.
const int kUsuario = vemo::testing::TestServer::testUserId();

// Builds one map with two environments of equal shape and offers helpers that each make a single
// change in a client dataset and apply it with a command. The helpers return the server's refusal,
// or an empty string when the change was accepted, so a test compares texts and then counts the
// stored rows.
class EstruturaMapa : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        // Clearing first removes what an interrupted run may have left, since the inserts below
        // reuse the same ids.
        limpaCatalogo();
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (%1, 'Físico de estrutura', 1)")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (%1, %3, 'Ruído de estrutura'),"
                           " (%2, %3, 'Calor de estrutura')")
                .arg(kAgente)
                .arg(kAgente2)
                .arg(kRisco));
        // The exam gets no row in Prod_Emp, so it has no sale value unless a test gives it one.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (%1, 'Audiometria de estrutura', 0, 0)")
                .arg(kExame));
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (%1, 'Isolar de estrutura')")
                .arg(kMedida));
        // The first two environments belong to the site kLocal and the third has establishment 0.
        // A numbered marker may repeat: the single argument for %4 puts the client into all three
        // rows.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                           " ID_Estabelecimento, Status) VALUES (%1, %4, 2, 1, 'Fundição', %5, 0),"
                           " (%2, %4, 2, 1, 'Expedição', %5, 0), (%3, %4, 2, 1, 'Escritório', 0, 0)")
                .arg(kAmbiente1)
                .arg(kAmbiente2)
                .arg(kAmbienteOutroLocal)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES"
                           " (%1, %4, 'Forneiro', 0), (%2, %4, 'Moldador', 0), (%3, %4, 'Fundidor antigo', 1)")
                .arg(kCargo1)
                .arg(kCargo2)
                .arg(kCargoInativo)
                .arg(kCliente));
        // Another client with a map of its own.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES"
                           " (%1, 'Outra Cliente', 1, 1, 0)")
                .arg(kOutroCliente));
        // This map is stored with ID_Local 0 and belongs to the other client, so a command that
        // names both this map and that client agrees with the database and can only fail on the
        // row it is sent with.
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, Status,"
                           " Status_PPRA) VALUES (%1, %2, 0, 1, 0, 1)")
                .arg(kMapaOutro)
                .arg(kOutroCliente));
        // The map: two environments, each with a position, its risk with a
        // source and a measure, an exam and the environment's own measure.
        mapa(kMapa, kLocal, 1, 0);
        // Both environments get the same set of rows, so after a delete in the first the second
        // shows what an untouched one looks like.
        for (auto [ambiente, cargo] : {std::pair{kAmbiente1, kCargo1}, std::pair{kAmbiente2, kCargo2}}) {
            sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 3)")
                    .arg(kMapa)
                    .arg(ambiente));
            sql(QStringLiteral("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area) VALUES (%1, %2, 120)")
                    .arg(kMapa)
                    .arg(ambiente));
            sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES"
                               " (%1, %2, %3, 3)")
                    .arg(kMapa)
                    .arg(ambiente)
                    .arg(cargo));
            // The five key values shared by the risk, its additional row and its measure, for the
            // first environment "963173, 963120, 963130, 9621, 0". The last is the survey, 0 for
            // the initial one. The text goes into the statements as one argument, which works
            // because it holds no marker of its own.
            const QString risco = QStringLiteral("%1, %2, %3, %4, 0").arg(kMapa).arg(ambiente).arg(cargo).arg(kAgente);
            sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_Risco, Status) VALUES (%1, %2, 2)")
                    .arg(risco)
                    .arg(kRisco));
            sql(QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                               " ID_Levantamento, Conc_PPRA) VALUES (%1, 'parecer')")
                    .arg(risco));
            // Two measures per environment: level 4 under the risk with the full key, and level 2
            // with position, agent and survey at 0, which is the environment's own. A position's
            // delete must take the first and leave the second.
            sql(QStringLiteral("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                               " ID_Levantamento, ID_MedControle, MR_Nivel) VALUES (%1, %2, 4),"
                               " (%3, %4, 0, 0, 0, %2, 2)")
                    .arg(risco)
                    .arg(kMedida)
                    .arg(kMapa)
                    .arg(ambiente));
            sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Status) VALUES"
                               " (%1, %2, %3, %4, 2)")
                    .arg(kMapa)
                    .arg(ambiente)
                    .arg(cargo)
                    .arg(kExame));
        }
        // The map's own measure stays whatever is deleted.
        sql(QStringLiteral("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_MedControle, MR_Nivel) VALUES (%1, 0, 0, 0, 0, %2, 1)")
                .arg(kMapa)
                .arg(kMedida));
    }

    // Runs in the reverse order of SetUp: the catalogue and the map, then the other client's map
    // before the client it refers to, and the base class last.
    void TearDown() override
    {
        limpaCatalogo();
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapaOutro));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kOutroCliente));
        MapaRiscosServidor::TearDown();
    }

    // Called at both ends of a test, so it must work on an empty catalogue as well as on a full
    // one. Rows that refer to an exam, such as contract entries, map exams, agent exams and sale
    // values, go before the product itself.
    static void limpaCatalogo()
    {
        const QString exames = QStringLiteral("%1, %2, %3").arg(kExame).arg(kExame2).arg(kExame3);
        sql(QStringLiteral("DELETE FROM Cli_ContrExCompl WHERE ID_Exame IN (%1)").arg(exames));
        sql(QStringLiteral("DELETE FROM Cli_MRExames WHERE ID_Exame IN (%1)").arg(exames));
        sql(QStringLiteral("DELETE FROM Age_Exames WHERE ID_Exame IN (%1)").arg(exames));
        sql(QStringLiteral("DELETE FROM Prod_Emp WHERE ID_Produto IN (%1)").arg(exames));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto IN (%1, %2)").arg(kExame2).arg(kExame3));
        sql(QStringLiteral("DELETE FROM Cli_MRAd WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente IN (%1, %2)").arg(kAgente).arg(kAgente2));
        sql(QStringLiteral("DELETE FROM Riscos WHERE ID_Risco = %1").arg(kRisco));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = %1").arg(kExame));
        sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle = %1").arg(kMedida));
    }

    // The folder comes from the application's own function, so the pictures the tests store lie
    // where the deletes under test look for them.
    static QString pasta() { return riskmaps::fPastaFotosMapa(kCliente, kMapa); }

    // Stores a small picture under the name in the map's folder.
    static void foto(const QString& nome)
    {
        // The upload takes its picture from a label, so a tiny pixmap is wrapped in one; the tests
        // look at whether the file is there and not at its content.
        QLabel imagem;
        QPixmap p(8, 6);
        p.fill(Qt::darkGreen);
        imagem.setPixmap(p);
        // A failed ASSERT leaves this helper and not the calling test, which goes on but is
        // already marked as failed.
        ASSERT_TRUE(fExcUpLoadJpgServer(pasta(), nome, &imagem)) << nome.toStdString();
    }

    // Asks by downloading the picture: Ok counts as present, and every other result reads as
    // false.
    static bool existe(const QString& nome)
    {
        QLabel imagem;
        return fDownLoadJpgServer(pasta(), nome, &imagem) == DownloadJpg::Ok;
    }

    // A dataset of a working table of the map.
    void abre(ClientDataSet& ds, const char* tabela, const QVariantList& parametros)
    {
        // The provider is found by name, so "Cli_MRCargos" opens DspCli_MRCargos. The parameters
        // narrow the rows from the map to the environment and then to the position, as far as the
        // table needs.
        abreProvedor(ds, dm.DMClientes, QStringLiteral("Dsp") + QString::fromLatin1(tabela), parametros);
    }

    // The row to delete and the command are separate arguments on purpose, so that a test can let
    // them disagree. A row that is not found gives a text of its own, which makes a test that
    // expects success fail instead of passing with nothing done.
    QString excluiAmbiente(int ambiente, const QString& comando)
    {
        ClientDataSet ds;
        abre(ds, "Cli_MRLotacoes", {kMapa});
        if (!ds.Locate(QStringLiteral("ID_Lotacao"), ambiente))
            return QStringLiteral("ambiente não encontrado");
        ds.Delete();
        return aplicaComComando({&ds}, comando);
    }

    // Same path as the environment's delete, but the dataset is opened for one environment, so a
    // position that also exists in another one is not touched.
    QString excluiCargo(int ambiente, int cargo, const QString& comando)
    {
        ClientDataSet ds;
        abre(ds, "Cli_MRCargos", {kMapa, ambiente});
        if (!ds.Locate(QStringLiteral("ID_Cargo"), cargo))
            return QStringLiteral("cargo não encontrado");
        ds.Delete();
        return aplicaComComando({&ds}, comando);
    }

    // A new risk of the first position in the survey (levantamento), entered
    // by the PPRA (Orig_Registro 1) or the LTCAT (2).
    QString incluiRisco(int agente, const QString& comando, int levantamento = 0, int origem = 1)
    {
        // The key is always the first environment and position; the caller varies the agent, the
        // survey and the origin, and these decide which programme the server judges the row on.
        ClientDataSet ds;
        abre(ds, "Cli_MRRiscos", {kMapa, kAmbiente1, kCargo1});
        ds.Append();
        ds.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(kMapa);
        ds.FieldByName(QStringLiteral("ID_Lotacao"))->SetAsInteger(kAmbiente1);
        ds.FieldByName(QStringLiteral("ID_Cargo"))->SetAsInteger(kCargo1);
        ds.FieldByName(QStringLiteral("ID_Agente"))->SetAsInteger(agente);
        // Survey 0 is the initial one and a higher number is the addendum with that number, so 2
        // stands for a risk of addendum 2.
        ds.FieldByName(QStringLiteral("ID_Levantamento"))->SetAsInteger(levantamento);
        // Both agents of the fixture belong to this risk, so the value fits whichever agent is
        // passed.
        ds.FieldByName(QStringLiteral("ID_Risco"))->SetAsInteger(kRisco);
        ds.FieldByName(QStringLiteral("Orig_Registro"))->SetAsInteger(origem);
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
        return aplicaComComando({&ds}, comando);
    }

    // The first position's row of the table found by the keys changed (fn on
    // it) or deleted, applied with the command.
    QString mudaLinha(const char* tabela, const QString& chaves, const QVariantList& valores,
                      const std::function<void(ClientDataSet&)>& fn, const QString& comando)
    {
        // Reads the rows afresh for each call, so a change never starts from a row that an earlier
        // call altered or had refused.
        ClientDataSet ds;
        abre(ds, tabela, {kMapa, kAmbiente1, kCargo1});
        if (!ds.Locate(chaves, valores))
            return QStringLiteral("linha não encontrada");
        // An empty function means delete; callers pass {} for it.
        if (fn) {
            ds.Edit();
            fn(ds);
            ds.Post();
        } else {
            ds.Delete();
        }
        return aplicaComComando({&ds}, comando);
    }

    // The first position's risk of the agent in the initial survey changed
    // (fn on its row) or deleted.
    QString mudaRisco(int agente, const std::function<void(ClientDataSet&)>& fn)
    {
        // The survey is part of the search because an agent can have one row per survey under the
        // same position; 0 picks the initial one. The command is empty because edits and deletes
        // of a risk are sent without one, unlike an include.
        return mudaLinha("Cli_MRRiscos", QStringLiteral("ID_Agente;ID_Levantamento"), {agente, 0}, fn, QString());
    }

    // A new exam of the first position, ObrigDem_Exame as the client says.
    QString incluiExame(int exame, const QString& comando, int obrigDemExame = 1)
    {
        ClientDataSet ds;
        abre(ds, "Cli_MRExames", {kMapa, kAmbiente1, kCargo1});
        ds.Append();
        ds.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(kMapa);
        ds.FieldByName(QStringLiteral("ID_Lotacao"))->SetAsInteger(kAmbiente1);
        ds.FieldByName(QStringLiteral("ID_Cargo"))->SetAsInteger(kCargo1);
        ds.FieldByName(QStringLiteral("ID_Exame"))->SetAsInteger(exame);
        // The remaining fields take the application's defaults for a new exam. obrigDemExame goes
        // in there, so a test can send a flag that contradicts the product's and see which of the
        // two is stored.
        for (const auto& [campo, v] : riskmaps::fPadroesNovoExame(1, obrigDemExame))
            ds.FieldByName(campo)->SetValue(v);
        return aplicaComComando({&ds}, comando);
    }

    // The exam of the first position changed (fn on its row) or deleted.
    QString mudaExame(int exame, const std::function<void(ClientDataSet&)>& fn, const QString& comando = {})
    {
        // An exam is normally changed or deleted without a command; the parameter exists for the
        // tests that send one and expect to be refused.
        return mudaLinha("Cli_MRExames", QStringLiteral("ID_Exame"), {exame}, fn, comando);
    }

    // The rows of the environment in the map's tables, in a fixed order.
    static QString linhasAmbiente(int ambiente)
    {
        QStringList n;
        // The counts come in this order: environment, its additional row, positions, risks, their
        // additional rows, exams, measures. An untouched environment of the fixture gives
        // "1,1,1,1,1,1,2", the 2 being the risk's measure and its own.
        for (const char* t : {"Cli_MRLotacoes", "Cli_MRLotacoesAd", "Cli_MRCargos", "Cli_MRRiscos", "Cli_MRRiscosAd",
                              "Cli_MRExames", "Cli_MRMedControle"})
            n << QString::number(linhas(QString::fromLatin1(t),
                                        QStringLiteral("ID_MapRisco = %1 AND ID_Lotacao = %2").arg(kMapa).arg(ambiente)));
        return n.join(u',');
    }
};

TEST_F(EstruturaMapa, AnEnvironmentsDeleteTakesItsRowsAndOnlyItsPhotos)
{
    // An environment's photos are named LT, its id and a number, as in LT963120_01.jpg; a
    // position's add CG and the position's id, as in LT963120CG963130_02.jpg. Both kinds must go
    // with the environment.
    const QStringList fotos1{QStringLiteral("LT%1_01.jpg").arg(kAmbiente1), QStringLiteral("LT%1_04.jpg").arg(kAmbiente1),
                             QStringLiteral("LT%1CG%2_02.jpg").arg(kAmbiente1).arg(kCargo1)};
    // These lie in the same folder and must survive, so the delete has to select by name and
    // cannot simply empty the folder.
    const QStringList fotos2{QStringLiteral("LT%1_01.jpg").arg(kAmbiente2),
                             QStringLiteral("LT%1CG%2_01.jpg").arg(kAmbiente2).arg(kCargo2),
                             QStringLiteral("Fachada.jpg")};
    for (const QString& f : fotos1 + fotos2)
        foto(f);
    EXPECT_EQ(linhasAmbiente(kAmbiente1), QStringLiteral("1,1,1,1,1,1,2"));

    // Refused: nothing deleted, no photo touched.
    EXPECT_FALSE(excluiAmbiente(kAmbiente1, riskmaps::fComandoExcluiAmbiente(kMapa, kAmbiente2, kCliente)).isEmpty());
    // The command named the second environment while the deleted row was the first. The counts
    // show that the refusal left the rows the delete would have taken along.
    EXPECT_EQ(linhasAmbiente(kAmbiente1), QStringLiteral("1,1,1,1,1,1,2"));
    for (const QString& f : fotos1)
        EXPECT_TRUE(existe(f)) << f.toStdString();

    // The same row as before, now with the command that names it; the environment's id in the
    // command is the only difference from the refused call.
    EXPECT_EQ(excluiAmbiente(kAmbiente1, riskmaps::fComandoExcluiAmbiente(kMapa, kAmbiente1, kCliente)), QString());
    EXPECT_EQ(linhasAmbiente(kAmbiente1), QStringLiteral("0,0,0,0,0,0,0"));
    EXPECT_EQ(linhasAmbiente(kAmbiente2), QStringLiteral("1,1,1,1,1,1,2"));
    // Counted apart because the map's own measure has environment 0 and does not appear in
    // linhasAmbiente.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRMedControle"), QStringLiteral("ID_MapRisco = %1 AND MR_Nivel = 1").arg(kMapa)),
              1);
    for (const QString& f : fotos1)
        EXPECT_FALSE(existe(f)) << f.toStdString();
    for (const QString& f : fotos2)
        EXPECT_TRUE(existe(f)) << f.toStdString();
}

TEST_F(EstruturaMapa, ThePositionsDeleteTakesItsRisksExamsMeasuresAndPhotos)
{
    // Both names begin with LT963120. The delete of the position must take the one with the CG
    // part and leave the environment's.
    foto(QStringLiteral("LT%1CG%2_03.jpg").arg(kAmbiente1).arg(kCargo1));
    foto(QStringLiteral("LT%1_01.jpg").arg(kAmbiente1));
    EXPECT_EQ(excluiCargo(kAmbiente1, kCargo1, riskmaps::fComandoExcluiCargo(kMapa, kAmbiente1, kCargo1, kCliente)),
              QString());
    // From "1,1,1,1,1,1,2" the environment and its additional row remain, the position and what
    // hangs on it fall to 0, and the measures drop from 2 to 1.
    EXPECT_EQ(linhasAmbiente(kAmbiente1), QStringLiteral("1,1,0,0,0,0,1")) << "the environment's own measure stays";
    EXPECT_FALSE(existe(QStringLiteral("LT%1CG%2_03.jpg").arg(kAmbiente1).arg(kCargo1)));
    EXPECT_TRUE(existe(QStringLiteral("LT%1_01.jpg").arg(kAmbiente1)));
}

// After a reopen the initial survey's environments and positions may be
// deleted again, but not while a finished addendum recorded something under
// them: the refusal names the addendum and nothing goes.
TEST_F(EstruturaMapa, AnInitialSurveysRowUnderWhichAFinishedAddendumRecordedStays)
{
    // Addendum 1 is finished, with both programmes at 2, and addendum 2 is still in elaboration.
    // The cases below record rows under one or the other.
    sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status, Status_PPRA, Status_PCMSO) VALUES"
                       " (%1, 1, 1, 2, 2), (%1, 2, 0, 1, 0)")
            .arg(kMapa));
    // These two helpers always send the right command for the row, so a refusal here comes from
    // the addendum's records and not from the reading of the command.
    const auto excluiAmb = [&](int ambiente) {
        return excluiAmbiente(ambiente, riskmaps::fComandoExcluiAmbiente(kMapa, ambiente, kCliente));
    };
    const auto excluiFuncao = [&](int ambiente, int cargo) {
        return excluiCargo(ambiente, cargo, riskmaps::fComandoExcluiCargo(kMapa, ambiente, cargo, kCliente));
    };
    // Marker %5 fills the survey, the addendum and its sequence with one number: passing 1 records
    // the risk wholly under addendum 1, passing 2 under addendum 2.
    const QString risco1 = QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                                          " ID_Levantamento, ID_Adendo, ID_AdendoSeq, ID_Risco, Status) VALUES"
                                          " (%1, %2, %3, %4, %5, %5, %5, %6, 0)");
    // The case that is accepted stands last because it really deletes the first environment; a
    // case after it would find no rows to work on.
    const struct {
        const char* caso;
        QString registro; // what the addendum recorded under the first environment's position
        bool recusa;
    } casos[] = {
        {"a risk the finished addendum added",
         risco1.arg(kMapa).arg(kAmbiente1).arg(kCargo1).arg(kAgente2).arg(1).arg(kRisco), true},
        {"the position's exam the finished addendum took up",
         QStringLiteral("UPDATE Cli_MRExames SET ID_AdendoSeq = 1, Opc_Adendo = 1 WHERE ID_MapRisco = %1"
                        " AND ID_Cargo = %2")
             .arg(kMapa)
             .arg(kCargo1),
         true},
        {"a risk of the addendum still in elaboration",
         risco1.arg(kMapa).arg(kAmbiente1).arg(kCargo1).arg(kAgente2).arg(2).arg(kRisco), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(c.registro);
        // Counted after the addendum's row is in place, so the expected text includes it: with the
        // added risk it is "1,1,1,2,1,1,2".
        const QString registros = linhasAmbiente(kAmbiente1);
        // The position is tried before its environment. When both are accepted, the environment's
        // delete then runs on one that has already lost its position and must still succeed.
        const QString cargo = excluiFuncao(kAmbiente1, kCargo1);
        const QString ambiente = excluiAmb(kAmbiente1);
        if (c.recusa) {
            // The two refusals are told apart by what they name, the position or the environment,
            // and both must cite Adendo 01.
            EXPECT_TRUE(cargo.contains(QStringLiteral("excluir esta função: o Adendo 01, já finalizado")))
                << cargo.toStdString();
            EXPECT_TRUE(ambiente.contains(QStringLiteral("excluir este ambiente de trabalho: o Adendo 01")))
                << ambiente.toStdString();
            EXPECT_EQ(linhasAmbiente(kAmbiente1), registros);
        } else {
            EXPECT_EQ(cargo, QString());
            EXPECT_EQ(ambiente, QString());
        }
        // Takes the recorded risk away again and, below, resets the exam's addendum fields, so the
        // next case starts without traces of this one.
        sql(QStringLiteral("DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = %1 AND ID_Agente = %2").arg(kMapa).arg(kAgente2));
        sql(QStringLiteral("UPDATE Cli_MRExames SET ID_AdendoSeq = 0, Opc_Adendo = 0 WHERE ID_MapRisco = %1").arg(kMapa));
    }

    // A position the finished addendum created keeps its environment.
    sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Levantamento, ID_Adendo,"
                       " ID_AdendoSeq, Status) VALUES (%1, %2, %3, 1, 1, 1, 0)")
            .arg(kMapa)
            .arg(kAmbiente2)
            .arg(kCargo1));
    EXPECT_TRUE(excluiAmb(kAmbiente2).contains(QStringLiteral("o Adendo 01, já finalizado")));
    // The count of positions is 2, the fixture's and the one the addendum created: the refused
    // delete took neither.
    EXPECT_EQ(linhasAmbiente(kAmbiente2), QStringLiteral("1,1,2,1,1,1,2"));
    // Without such rows the initial survey's structure goes as before.
    EXPECT_EQ(excluiFuncao(kAmbiente2, kCargo2), QString());
}

TEST_F(EstruturaMapa, TheCommandsAreReadStrictly)
{
    // Two valid commands, used as raw material: one gets a statement appended, and each is sent
    // with the other kind of row.
    const QString e = riskmaps::fComandoExcluiAmbiente(kMapa, kAmbiente1, kCliente);
    const QString c = riskmaps::fComandoExcluiCargo(kMapa, kAmbiente1, kCargo1, kCliente);
    const QString outroCliente = QString::number(kOutroCliente);
    // Three kinds of refusal are told apart by their text. "deve informar" answers a command whose
    // form is not accepted, "não pertence a este cliente" a map that is not the named client's,
    // and "não é o do" a well-formed command that speaks of another row.
    const struct {
        const char* caso;
        std::function<QString()> aplica;
        const char* recusa;
    } casos[] = {
        {"environment without command", [&] { return excluiAmbiente(kAmbiente1, QString()); }, "deve informar"},
        {"environment, folder missing",
         [&] { return excluiAmbiente(kAmbiente1, QStringLiteral("E%1;%2;").arg(kMapa).arg(kAmbiente1)); }, "deve informar"},
        {"environment, statement appended",
         [&] { return excluiAmbiente(kAmbiente1, e + QStringLiteral("DELETE FROM Cli_MRLotacoes;")); }, "deve informar"},
        {"environment, a path that leaves the folder",
         [&] {
             // The folder begins with the map's own path and then climbs out with "..", so a check
             // of the beginning alone would let it through.
             return excluiAmbiente(kAmbiente1, QStringLiteral("E%1;%2;Documentos\\ID_CLI%3\\PPRA\\ID_MR%1\\..\\;")
                                                   .arg(kMapa)
                                                   .arg(kAmbiente1)
                                                   .arg(kCliente));
         },
         "deve informar"},
        {"environment of another client's map",
         [&] { return excluiAmbiente(kAmbiente1, riskmaps::fComandoExcluiAmbiente(kMapa, kAmbiente1, kOutroCliente)); },
         "não pertence a este cliente"},
        {"environment, another row",
         [&] { return excluiAmbiente(kAmbiente1, riskmaps::fComandoExcluiAmbiente(kMapa, kAmbiente2, kCliente)); },
         "não é o do ambiente"},
        {"environment, another map", [&] {
             // Map and client agree with each other here, so the ownership test passes and the
             // refusal must come from comparing the command with the deleted row.
             return excluiAmbiente(kAmbiente1, riskmaps::fComandoExcluiAmbiente(kMapaOutro, kAmbiente1, kOutroCliente));
         },
         "não é o do ambiente"},
        {"position without command", [&] { return excluiCargo(kAmbiente1, kCargo1, QString()); }, "deve informar"},
        {"position, condition widened",
         [&] {
             // The condition starts as the right one and is widened with OR 1 = 1. The command
             // must therefore be matched as a whole and not by its opening part.
             return excluiCargo(kAmbiente1, kCargo1,
                                QStringLiteral("EID_MapRisco = %1 AND ID_Lotacao = %2 AND ID_Cargo = %3 OR 1 = 1;"
                                               "Documentos\\ID_CLI%4\\PPRA\\ID_MR%1\\ST%2FC%3;")
                                    .arg(kMapa)
                                    .arg(kAmbiente1)
                                    .arg(kCargo1)
                                    .arg(kCliente));
         },
         "deve informar"},
        {"position of another client's map",
         [&] {
             return excluiCargo(kAmbiente1, kCargo1,
                                riskmaps::fComandoExcluiCargo(kMapa, kAmbiente1, kCargo1, kOutroCliente));
         },
         "não pertence a este cliente"},
        {"position, another row",
         [&] {
             // Environment and position are both the second ones, a pair that exists on this map,
             // so the command is valid except that another row is being deleted.
             return excluiCargo(kAmbiente1, kCargo1, riskmaps::fComandoExcluiCargo(kMapa, kAmbiente2, kCargo2, kCliente));
         },
         "não é o do cargo"},
        {"position, the environment's command", [&] { return excluiCargo(kAmbiente1, kCargo1, e); }, "deve informar"},
        {"environment, the position's command", [&] { return excluiAmbiente(kAmbiente1, c); }, "deve informar"},
        {"risk without command", [&] { return incluiRisco(kAgente2, QString()); }, "deve informar"},
        {"risk, malformed", [&] { return incluiRisco(kAgente2, QStringLiteral("I1;%1;%2;").arg(kContratoLocal).arg(kAgente2)); },
         "deve informar"},
        {"risk, another company",
         [&] { return incluiRisco(kAgente2, riskmaps::fComandoRiscoIncluido(2, kContratoLocal, kAgente2, kUsuario)); },
         "não são os do mapeamento"},
        {"risk, the client's contract on a site map",
         [&] { return incluiRisco(kAgente2, riskmaps::fComandoRiscoIncluido(1, kContratoCliente, kAgente2, kUsuario)); },
         "não são os do mapeamento"},
        {"risk, another agent",
         [&] { return incluiRisco(kAgente2, riskmaps::fComandoRiscoIncluido(1, kContratoLocal, kAgente, kUsuario)); },
         "não é o do risco"},
        {"risk, another user",
         [&] { return incluiRisco(kAgente2, riskmaps::fComandoRiscoIncluido(1, kContratoLocal, kAgente2, kUsuario + 1)); },
         "não é o usuário"},
    };
    for (const auto& k : casos) {
        // The cases share one set of rows, so each has to be refused for the next to find its row;
        // the counts after the loop confirm that nothing was changed.
        const QString recusa = k.aplica();
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(k.recusa))) << k.caso << ": " << recusa.toStdString();
    }
    EXPECT_EQ(linhasAmbiente(kAmbiente1), QStringLiteral("1,1,1,1,1,1,2"));
    // Counts the agent on whatever map it might have landed, since the fixture gives it no risk at
    // all.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"), QStringLiteral("ID_Agente = %1").arg(kAgente2)), 0);
    // The risk as the editor sends it.
    EXPECT_EQ(incluiRisco(kAgente2, riskmaps::fComandoRiscoIncluido(1, kContratoLocal, kAgente2, kUsuario)), QString());
    // The accepted include shows that the refusals above were due to their commands and not to the
    // row the helper builds.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"), QStringLiteral("ID_Agente = %1").arg(kAgente2)), 1);
}

// An editor left open on another workstation writes nothing into a finished
// programme: an include or delete of the structure is judged on the
// programme of the row's survey as stored; an edit is left to the editors.
TEST_F(EstruturaMapa, AFinishedProgrammesStructureStaysWhateverAnEditorSends)
{
    // Addendum 1 has its PPRA finished and addendum 2 has it in elaboration; rows of survey 1 and
    // 2 are judged on these and not on the map's own status.
    sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status, Status_PPRA) VALUES"
                       " (%1, 1, 1, 2), (%1, 2, 0, 1)")
            .arg(kMapa));
    // Returns a function to be called later in the loop. The survey and origin are captured by
    // value because they are parameters that end with this outer call. The command is always
    // valid, so the programme's status alone decides.
    const auto risco = [&](int levantamento, int origem) {
        return [this, levantamento, origem] {
            return incluiRisco(kAgente2, riskmaps::fComandoRiscoIncluido(1, kContratoLocal, kAgente2, kUsuario),
                               levantamento, origem);
        };
    };
    // The order matters: the LTCAT's risk that one case includes is the row that the next tries to
    // delete. Origin 1 is judged on the PPRA and origin 2 on the LTCAT, so with statuses 2 and 1
    // the same agent and survey are refused for the first and accepted for the second.
    const struct {
        const char* caso;
        int ppra, ltcat; // the map's programmes as stored
        std::function<QString()> aplica;
        bool aceita;
    } casos[] = {
        {"an environment included", 2, 0,
         [&] {
             // An environment is included without a command, so the refusal expected here is the
             // one about the finished programme and not one about a missing command.
             ClientDataSet ds;
             abre(ds, "Cli_MRLotacoes", {kMapa});
             ds.Append();
             ds.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(kMapa);
             ds.FieldByName(QStringLiteral("ID_Lotacao"))->SetAsInteger(kAmbienteOutroLocal);
             return aplicaComComando({&ds}, QString());
         },
         false},
        {"an environment deleted", 2, 0,
         [&] { return excluiAmbiente(kAmbiente2, riskmaps::fComandoExcluiAmbiente(kMapa, kAmbiente2, kCliente)); }, false},
        {"a position deleted", 2, 0,
         [&] { return excluiCargo(kAmbiente2, kCargo2, riskmaps::fComandoExcluiCargo(kMapa, kAmbiente2, kCargo2, kCliente)); },
         false},
        {"a PPRA risk included", 2, 1, risco(0, 1), false},
        {"a PPRA risk deleted", 2, 1, [&] { return mudaRisco(kAgente, {}); }, false},
        {"a risk's classification changed by the LTCAT", 2, 1,
         [&] { return mudaRisco(kAgente, [](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("Insalubre"))->SetAsInteger(1); }); },
         true},
        {"the LTCAT's own risk included", 2, 1, risco(0, 2), true},
        {"the LTCAT's own risk deleted, the LTCAT finished", 2, 2, [&] { return mudaRisco(kAgente2, {}); }, false},
        {"a risk of a finished addendum", 2, 2, risco(1, 1), false},
        {"a risk of the addendum in elaboration", 2, 2, risco(2, 1), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The statuses are stored directly before each case, as if the programme had been finished
        // elsewhere while the editor stayed open.
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = %2, Status_LTCAT = %3 WHERE ID_MapRisco = %1")
                .arg(kMapa)
                .arg(c.ppra)
                .arg(c.ltcat));
        const QString r = c.aplica();
        // Refused cases must show the text of the finished programme. Checking merely for some
        // refusal would also accept one raised for another reason.
        if (c.aceita)
            EXPECT_EQ(r, QString());
        else
            EXPECT_TRUE(r.contains(QStringLiteral("Somente consulta"))) << r.toStdString();
    }
    EXPECT_EQ(linhasAmbiente(kAmbiente2), QStringLiteral("1,1,1,1,1,1,2"));
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRLotacoes"), QStringLiteral("ID_Lotacao = %1").arg(kAmbienteOutroLocal)), 0);
    // The edit of the classification was accepted with the PPRA finished, and here it proves to be
    // stored as well.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"), QStringLiteral("ID_MapRisco = %1 AND ID_Agente = %2 AND Insalubre = 1")
                                                         .arg(kMapa)
                                                         .arg(kAgente)),
              1);
    // Each row reads survey:origin. "0:2" is the LTCAT's risk, still there after its refused
    // delete, and "2:1" the one of the open addendum; survey 1 is absent because addendum 1 is
    // finished.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Levantamento || ':' || Orig_Registro, ',' ORDER BY"
                                      " ID_Levantamento) FROM Cli_MRRiscos WHERE ID_MapRisco = %1 AND ID_Agente = %2")
                           .arg(kMapa)
                           .arg(kAgente2))
                  .toString(),
              QStringLiteral("0:2,2:1"));
}

// A risk included brings its agent's active exams into the map's contract,
// at the exam's sale value; what the contract lists already stays as it is.
TEST_F(EstruturaMapa, ARiskIncludedEntersItsAgentsExamsInTheContract)
{
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                       " (%1, 'Espirometria de estrutura', 0, 0), (%2, 'Raio X de estrutura', 0, 0)")
            .arg(kExame2)
            .arg(kExame3));
    // The sale values of the map's company, and another company's.
    const int empresa = valorSql(QStringLiteral("SELECT ID_Empresa FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa)).toInt();
    // The second company sells kExame2 at 99 against 55 in the map's company, so a price taken
    // from the wrong company shows up in the result.
    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Venda) VALUES (%1, %3, 55), (%1, %4, 80),"
                       " (%2, %3, 99)")
            .arg(empresa)
            .arg(empresa + 1)
            .arg(kExame2)
            .arg(kExame3));
    // One link for each outcome: kExame is already in the contract, kExame2 is new to it, and
    // kExame3 has an inactive link and must not enter although it has a price.
    sql(QStringLiteral("INSERT INTO Age_Exames (ID_Agente, ID_Exame, Status) VALUES (%1, %2, 0), (%1, %3, 0), (%1, %4, 1)")
            .arg(kAgente2)
            .arg(kExame)
            .arg(kExame2)
            .arg(kExame3));
    // The listed value of 10 differs from anything the include could bring, so an overwritten
    // entry would be noticed.
    sql(QStringLiteral("INSERT INTO Cli_ContrExCompl (ID_Contrato, ID_Exame, Vlr_Venda) VALUES (%1, %2, 10)")
            .arg(kContratoLocal)
            .arg(kExame));
    // One entry per exam: id, value, then Cob_ExCompl, Status and the registering user. The
    // COALESCE calls are needed because joining a null makes the whole entry null, and string_agg
    // would drop that exam without a sign.
    const auto exames = [] {
        return valorSql(QStringLiteral("SELECT string_agg(ID_Exame || '=' || COALESCE(Vlr_Venda::text, '-') || '/'"
                                       " || Cob_ExCompl || Status || COALESCE(ID_Usu_Cad::text, '-'), ',' ORDER BY ID_Exame)"
                                       " FROM Cli_ContrExCompl WHERE ID_Contrato = %1")
                            .arg(kContratoLocal))
            .toString();
    };
    const QString antes = exames();
    // Compares just the beginning, because the fields after the value come from the table's
    // defaults and not from this test.
    EXPECT_TRUE(antes.startsWith(QStringLiteral("%1=10.00/").arg(kExame))) << antes.toStdString();
    // A refused include brings nothing.
    EXPECT_FALSE(incluiRisco(kAgente2, riskmaps::fComandoRiscoIncluido(1, kContratoLocal, kAgente2, kUsuario + 1)).isEmpty());
    // The command named another user. The exams belong to the include, so with the risk refused
    // the contract must read exactly as before.
    EXPECT_EQ(exames(), antes);

    EXPECT_EQ(incluiRisco(kAgente2, riskmaps::fComandoRiscoIncluido(1, kContratoLocal, kAgente2, kUsuario)), QString());
    // Just one entry is added: kExame2 at 55.00, with Cob_ExCompl 1, Status 0 and the user's id.
    // It lands at the end because the list is ordered by exam; kExame keeps its 10.00 and kExame3
    // stays out.
    EXPECT_EQ(exames(), antes + QStringLiteral(",%1=55.00/10%2").arg(kExame2).arg(kUsuario));
}

TEST_F(EstruturaMapa, AnEnvironmentWhoseS1060StateForbidsItStays)
{
    // An inclusion sent to eSocial without an event row of its own, then a
    // transmitted inclusion.
    sql(QStringLiteral("UPDATE Cli_Lotacoes SET S1060 = 2 WHERE ID_Lotacao = %1").arg(kAmbiente1));
    // One valid command serves all three states, so the S-1060 columns of the environment alone
    // make the difference.
    const QString comando = riskmaps::fComandoExcluiAmbiente(kMapa, kAmbiente1, kCliente);
    // The message is compared whole, with the INI and FIM marks that enclose a refusal's text.
    EXPECT_EQ(excluiAmbiente(kAmbiente1, comando),
              QStringLiteral("INIEvento já transmitido ao eSocial. Você deve desativar o Ambiente de Trabalho no sistema para "
                             "que seja possível efetuar a exclusão do mesmo no eSocial.FIM"));
    sql(QStringLiteral("UPDATE Cli_Lotacoes SET S1060 = 1, ID_EvS1060 = 77, tpOperacaoS1060 = 1, StatusS1060 = 5"
                       " WHERE ID_Lotacao = %1")
            .arg(kAmbiente1));
    EXPECT_FALSE(excluiAmbiente(kAmbiente1, comando).isEmpty());
    // Both refusals left the environment's rows in place, which the last step needs in order to
    // delete it.
    EXPECT_EQ(linhasAmbiente(kAmbiente1), QStringLiteral("1,1,1,1,1,1,2"));
    // Its end transmitted: it goes.
    sql(QStringLiteral("UPDATE Cli_Lotacoes SET tpOperacaoS1060 = 3 WHERE ID_Lotacao = %1").arg(kAmbiente1));
    // StatusS1060 is still 5 as in the refused call; changing the operation from 1 to 3 is what
    // lets the delete through.
    EXPECT_EQ(excluiAmbiente(kAmbiente1, comando), QString());
}

TEST_F(EstruturaMapa, TheSearchesOfAMapsEnvironmentsAndPositions)
{
    // The search text is empty, so the filter and the map decide the result on their own. The
    // map's id travels beside the filter, which therefore stays the same for any map.
    const auto busca = [&](int modulo, ClientDataSet* ds, const QString& filtro, const char* chave) {
        return fIdsPesquisa(modulo, ds, QStringLiteral("Descricao"), FiltroPesquisa{filtro, kMapa}, QString(), chave);
    };
    // The site's environments, not the head office's.
    EXPECT_EQ(busca(15, dm.CdsCli_Lotacoes, riskmaps::fFiltroAmbientesMapa(), "ID_Lotacao"),
              (QList<int>{kAmbiente1, kAmbiente2}));
    // The active positions of the map's client.
    EXPECT_EQ(busca(16, dm.CdsCli_Cargos, riskmaps::fFiltroCargosMapa(), "ID_Cargo"), (QList<int>{kCargo1, kCargo2}));
    // A map surveyed by groups: only environments with a group code.
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET tpLevFatRiscos = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    // kAmbiente1 keeps no group code. The filter is unchanged from the first search, so the
    // shorter result comes from the map's tpLevFatRiscos as stored.
    sql(QStringLiteral("UPDATE Cli_Lotacoes SET codGHE = 'GHE-01' WHERE ID_Lotacao = %1").arg(kAmbiente2));
    EXPECT_EQ(busca(15, dm.CdsCli_Lotacoes, riskmaps::fFiltroAmbientesMapa(), "ID_Lotacao"), QList<int>{kAmbiente2});
}

// The facade tab of a map whose row says a photo is stored: a file the store
// does not have clears the mark; a file that is there but unreadable leaves it.
TEST_F(EstruturaMapa, TheFacadeMarkIsClearedOnlyWhenTheStoreHasNoFile)
{
    ClientDataSet mapas;
    abreProvedor(mapas, dm.DMClientes, QStringLiteral("DspCli_MapRiscos"), {kCliente, kLocal});
    // The editor receives a pointer to this dataset, so it has to stand on the map's row before
    // the editor opens.
    ASSERT_TRUE(mapas.Locate(QStringLiteral("ID_MapRisco"), kMapa));
    // Opens the editor, goes to the facade tab and closes again. It builds a new form on each
    // call, so the second visit reads the store anew and keeps nothing from the first.
    const auto entraFachada = [&] {
        TFrmCadCli_MRPPRA f;
        SetTag(&f, riskmaps::kModoPPRA);
        ContextoElaboracao ctx;
        ctx.CdsMapa = &mapas;
        ctx.sLocal = QStringLiteral("Unidade Contagem");
        f.pAbreSobre(ctx);
        // Answers the dialogs that would otherwise wait for a user: one that is not the editor is
        // cancelled, while the editor is driven to its tab and closed with mrOk.
        ModalScope m([&](QDialog* d) {
            if (d != &f)
                return int(mrCancel);
            // Entering the tab is the step under test, since it is there that the photo is looked
            // for.
            f.PgcPrincipal->setCurrentWidget(f.TbsFachada);
            f.done(mrOk);
            return f.result();
        });
        // Cleared after the form is prepared, so the messages counted later are those of the visit
        // itself.
        log.clear();
        ShowModal(&f);
    };
    // Reads the mark from the database and not from the form. The values run against intuition: 0
    // says that a photo is stored and 1 that there is none.
    const auto marca = [] {
        return valorSql(QStringLiteral("SELECT Foto_Fachada FROM Cli_MRAd WHERE ID_MapRisco = %1").arg(kMapa)).toInt();
    };
    // The unreadable file is tried first because it leaves the mark at 0, which is also the state
    // the second half needs to start from.
    sql(QStringLiteral("UPDATE Cli_MRAd SET Foto_Fachada = 0 WHERE ID_MapRisco = %1").arg(kMapa));
    // A file that is not a picture: the error is shown, the mark stays.
    QTemporaryDir dir;
    const QString lixo = dir.filePath(QStringLiteral("lixo.jpg"));
    {
        // The inner block ends the file's life before the upload; its destructor closes it and so
        // writes the buffered text to disk.
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // Uploaded as a plain file, since the picture upload takes a pixmap and could not store
    // something that is not a picture.
    ASSERT_TRUE(fExcUpLoadFileServer(lixo, pasta(), QStringLiteral("Fachada.jpg")));
    entraFachada();
    EXPECT_EQ(marca(), 0);
    // Exactly one message: the user learns of the unreadable file, and once only.
    EXPECT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
    // The file gone: the mark is cleared, nothing shown.
    ASSERT_TRUE(fExcDelFileServer(pasta(), QStringLiteral("Fachada.jpg")));
    entraFachada();
    EXPECT_EQ(marca(), 1);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

// A new exam comes with its command, read strictly; it enters the map's
// contract at the price of the client's price table (else the company's sale
// value), never at the price the command carries; ObrigDem_Exame is the
// product's whatever the client sends, on a new row and on a change.
TEST_F(EstruturaMapa, AnExamIncludedIsPricedByTheServerAndKeepsTheProductsDismissalFlag)
{
    // The two exams carry opposite dismissal flags, 0 and 1, so that each can later be sent with
    // the wrong one.
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status, Obrig_Dem) VALUES"
                       " (%1, 'Espirometria de estrutura', 0, 0, 0), (%2, 'Raio X de estrutura', 0, 0, 1)")
            .arg(kExame2)
            .arg(kExame3));
    const int empresa = valorSql(QStringLiteral("SELECT ID_Empresa FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa)).toInt();
    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Venda) VALUES (%1, %2, 55), (%1, %3, 80)")
            .arg(empresa)
            .arg(kExame2)
            .arg(kExame3));
    // The client's price table prices the first exam only.
    sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao) VALUES (97, 'Tabela do mapa')"
                       " ON CONFLICT DO NOTHING"));
    // The table asks 70 for kExame2, where the company's sale value is 55. kExame3 is left out of
    // the table and has to fall back to its 80.
    sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES (%1, 97, %2, 70)")
            .arg(empresa)
            .arg(kExame2));
    sql(QStringLiteral("UPDATE Cli_AD SET ID_TabPreco = 97 WHERE ID_Cliente = %1").arg(kCliente));
    // Restores the client and removes the price table even if an assertion ends the test early;
    // the fixture's cleanup does not know these rows. The client is released from the table before
    // the table is deleted.
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("UPDATE Cli_AD SET ID_TabPreco = NULL WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Tab_PrecosProd WHERE ID_TabPreco = 97"));
        sql(QStringLiteral("DELETE FROM Tab_Precos WHERE ID_TabPreco = 97"));
    });
    const auto contrato = [] {
        return valorSql(QStringLiteral("SELECT string_agg(ID_Exame || '=' || COALESCE(Vlr_Venda::text, '-'), ','"
                                       " ORDER BY ID_Exame) FROM Cli_ContrExCompl WHERE ID_Contrato = %1")
                            .arg(kContratoLocal))
            .toString();
    };
    // The price of 1.0 matches neither the table's 70 nor the company's 55, so it would be
    // recognised at once if the server took it over.
    const QString editor = riskmaps::fComandoExameIncluido(kContratoLocal, kExame2, 1.0, kUsuario);
    const struct {
        const char* caso;
        QString comando;
        const char* recusa;
    } casos[] = {
        {"without command", QString(), "deve informar"},
        {"the price slot missing", QStringLiteral("I%1;%2;%3;").arg(kContratoLocal).arg(kExame2).arg(kUsuario),
         "deve informar"},
        {"a statement for a price",
         QStringLiteral("I%1;%2;0);DELETE FROM Cli_ContrExCompl;--;%3;").arg(kContratoLocal).arg(kExame2).arg(kUsuario),
         "deve informar"},
        // (read as an exam's: its second number is no contract of the map)
        {"the risk's command", riskmaps::fComandoRiscoIncluido(1, kContratoLocal, kExame2, kUsuario),
         "não é o do mapeamento"},
        {"the client's contract on a site map",
         riskmaps::fComandoExameIncluido(kContratoCliente, kExame2, QVariant(), kUsuario), "não é o do mapeamento"},
        {"another exam", riskmaps::fComandoExameIncluido(kContratoLocal, kExame3, QVariant(), kUsuario),
         "não é o do exame"},
        {"another user", riskmaps::fComandoExameIncluido(kContratoLocal, kExame2, QVariant(), kUsuario + 1),
         "não é o usuário"},
    };
    for (const auto& c : casos) {
        const QString recusa = incluiExame(kExame2, c.comando);
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << c.caso << ": " << recusa.toStdString();
    }
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRExames"), QStringLiteral("ID_Exame = %1").arg(kExame2)), 0);
    // The fixture puts no exam into this contract, so an empty text means that none of the refused
    // commands left an entry.
    EXPECT_EQ(contrato(), QString());

    // As the editor sends it, with a price of 1,00 and the product's flag
    // turned around: the table's price, the product's flag.
    EXPECT_EQ(incluiExame(kExame2, editor, 1), QString());
    // The price of the client's table wins over both the sale value of 55 and the 1.00 in the
    // command.
    EXPECT_EQ(contrato(), QStringLiteral("%1=70.00").arg(kExame2));
    const auto obrigDemExame = [](int exame) {
        return valorSql(QStringLiteral("SELECT ObrigDem_Exame FROM Cli_MRExames WHERE ID_MapRisco = %1 AND ID_Cargo = %2"
                                       " AND ID_Exame = %3")
                            .arg(kMapa)
                            .arg(kCargo1)
                            .arg(exame))
            .toInt();
    };
    // The client sent 1 and the product has 0: the stored flag is the product's.
    EXPECT_EQ(obrigDemExame(kExame2), 0);
    // Without a price in the table: the company's sale value.
    EXPECT_EQ(incluiExame(kExame3, riskmaps::fComandoExameIncluido(kContratoLocal, kExame3, QVariant(), kUsuario), 0),
              QString());
    // With no table price the sale value of 80 applies. The command carried no price at all this
    // time, which is accepted.
    EXPECT_EQ(contrato(), QStringLiteral("%1=70.00,%2=80.00").arg(kExame2).arg(kExame3));
    // The reverse of the first exam: 0 was sent and the product's 1 is stored, so the server does
    // not simply write a fixed value.
    EXPECT_EQ(obrigDemExame(kExame3), 1);
    // A change cannot turn the product's flag either, nor carry a command.
    EXPECT_EQ(mudaExame(kExame2, [](ClientDataSet& ds) {
                  // The change is accepted as a whole and not refused for the flag; the server
                  // quietly keeps the product's 0, as the check after it shows.
                  ds.FieldByName(QStringLiteral("ObrigDem_Exame"))->SetAsInteger(1);
                  ds.FieldByName(QStringLiteral("Periodico"))->SetAsInteger(0);
              }),
              QString());
    EXPECT_EQ(obrigDemExame(kExame2), 0);
    // The command is the valid one for including this exam, so the refusal is about sending it
    // with an edit.
    EXPECT_TRUE(mudaExame(kExame2, [](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("ASO"))->SetAsInteger(1); },
                          editor)
                    .contains(QStringLiteral("somente a inclusão")));
}

// The clinical exam is never deleted; a finished PCMSO's exams do not change
// (an open addendum's do).
TEST_F(EstruturaMapa, TheClinicalExamStaysAndAFinishedPCMSOsExamsDoNotChange)
{
    // Product 1 is the clinical exam, which the test database may already hold. It is created only
    // when missing, and criado remembers this so that a row that was there before is not removed
    // at the end.
    const bool criado = valorSql(QStringLiteral("SELECT COUNT(*) FROM Produtos WHERE ID_Produto = 1")).toInt() == 0;
    if (criado)
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (1, 'Exame Clínico', 0, 0)"));
    // The exam's row on the map goes before the product it refers to. criado is captured by value,
    // so the guard does not depend on the variable when it runs.
    const auto fim = qScopeGuard([criado] {
        sql(QStringLiteral("DELETE FROM Cli_MRExames WHERE ID_MapRisco = %1 AND ID_Exame = 1").arg(kMapa));
        if (criado)
            sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = 1"));
    });
    sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Status) VALUES"
                       " (%1, %2, %3, 1, 2)")
            .arg(kMapa)
            .arg(kAmbiente1)
            .arg(kCargo1));
    // The refusal must be the application's own message for this case, complete and enclosed in
    // the INI and FIM marks.
    EXPECT_EQ(mudaExame(1, {}), QStringLiteral("INI%1FIM").arg(riskmaps::fMsgExcluirExameClinico()));
    EXPECT_TRUE(mudaExame(kExame, {}, QStringLiteral("E1;")).contains(QStringLiteral("não leva comando")));
    // The fixture's exam and the clinical one are both still there after the two refused deletes.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRExames"), QStringLiteral("ID_MapRisco = %1 AND ID_Cargo = %2").arg(kMapa).arg(kCargo1)),
              2);

    // From here on the map's PCMSO is finished, while the exam still belongs to the initial
    // survey, so it is judged on this status.
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PCMSO = 2 WHERE ID_MapRisco = %1").arg(kMapa));
    const auto periodico = [](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("Periodico"))->SetAsInteger(0); };
    EXPECT_TRUE(mudaExame(kExame, periodico).contains(QStringLiteral("Somente consulta")));
    EXPECT_TRUE(mudaExame(kExame, {}).contains(QStringLiteral("Somente consulta")));
    // An open addendum takes the exam up: its change goes.
    sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status, Status_PPRA, Status_PCMSO) VALUES"
                       " (%1, 1, 0, 0, 1)")
            .arg(kMapa));
    // The edit itself writes ID_AdendoSeq 1, which ties the exam to the open addendum. That makes
    // it acceptable although the map's PCMSO is finished.
    EXPECT_EQ(mudaExame(kExame,
                        [](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("ID_AdendoSeq"))->SetAsInteger(1); }),
              QString());
    // The exam now belongs to addendum 1, so finishing the addendum's PCMSO closes it again.
    sql(QStringLiteral("UPDATE Cli_MRAdendos SET Status_PCMSO = 2 WHERE ID_MapRisco = %1").arg(kMapa));
    EXPECT_TRUE(mudaExame(kExame, periodico).contains(QStringLiteral("Somente consulta")));
    // Both attempts to set Periodico to 0 were refused, so no row of the exam may hold that value.
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRExames"), QStringLiteral("ID_MapRisco = %1 AND ID_Exame = %2 AND Periodico = 0")
                                                         .arg(kMapa)
                                                         .arg(kExame)),
              0);
}

// The exams search offers the active complementary exams; the map's
// actions' searches the active preventive and corrective actions of their
// view.
TEST_F(EstruturaMapa, TheSearchesOfTheExamsAndOfTheMapsActions)
{
    // Status 1 makes this exam inactive. Its description contains the searched text too, so the
    // filter alone can keep it out of the result.
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                       " (%1, 'Espirometria de estrutura', 0, 1)")
            .arg(kExame2));
    // The first three differ in Aplicacao, 0, 1 and 2, and the last two must not be found at all:
    // 9625 has Status 1 and 9626 has Tipo_Medida 1. The common word in the descriptions keeps
    // other measures of the database out of the search.
    sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Aplicacao, Status) VALUES"
                       " (9622, 'Ambas acaomapa', 0, 0, 0), (9623, 'Segurança acaomapa', 0, 1, 0),"
                       " (9624, 'Saúde acaomapa', 0, 2, 0), (9625, 'Inativa acaomapa', 0, 0, 1),"
                       " (9626, 'Proposta acaomapa', 1, 0, 0)"));
    // The range starts after kMedida, 9621, which the fixture removes itself.
    const auto fim = qScopeGuard([] { sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle BETWEEN 9622 AND 9626")); });
    const auto busca = [&](int modulo, ClientDataSet* ds, const QString& filtro, const char* chave, const char* texto) {
        return fIdsPesquisa(modulo, ds, QStringLiteral("Descricao"), FiltroPesquisa{filtro}, QString::fromUtf8(texto), chave);
    };
    SetTag(dm.CdsProdutos, 4);
    EXPECT_EQ(busca(4, dm.CdsProdutos, riskmaps::fFiltroExamesPCMSO(), "ID_Produto", "de estrutura"), QList<int>{kExame});
    // With false the search gives the actions of Aplicacao 0 and 1, with true those of 0 and 2;
    // 9622, with 0, appears in both views.
    EXPECT_EQ(busca(12, dm.CdsMed_Controle, riskmaps::fFiltroCatalogoAcoes(false), "ID_MedControle", "acaomapa"),
              (QList<int>{9622, 9623}));
    EXPECT_EQ(busca(12, dm.CdsMed_Controle, riskmaps::fFiltroCatalogoAcoes(true), "ID_MedControle", "acaomapa"),
              (QList<int>{9622, 9624}));
}

} // namespace
