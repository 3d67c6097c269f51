// The import of sectors and functions from another map of the client (one
// server call for the whole selection): what it adds under each option,
// what it leaves, its refusals and its one transaction.

#include "support/RecusaDireito.h"
#include "MapaRiscosTestSupport.h"

#include "core/UServerClasses.h"
#include "platform/data/Direitos.h"
#include "riskmaps/UCadCli_MRImport.h"
#include "riskmaps/UCadCli_MRImportFun.h"

#include <QCheckBox>
#include <array>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kOrigem = 963490;   // last year's map of the site, in force
constexpr int kDestino = 963491;  // this year's, its PPRA in elaboration
constexpr int kFundicao = 963492; // in both maps
constexpr int kExpedicao = 963493; // in the source only
constexpr int kForneiro = 963494;
constexpr int kMoldador = 963495;
constexpr int kRisco = 949;
constexpr int kRuido = 9491;
constexpr int kMedida = 9491;
const char* const kPasta = "79";

struct Opcoes {
    bool setGHE = true, setAmbiente = true, setRecPCMSO = true, setMedControle = true;
    bool funGHE = true, funCBO = true, funAmbiente = true, funMedControle = true, funGFIP = true;
    bool risConclusoes = false, risMedControle = true;
};

class ImportarMapa : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        limpaCatalogo();
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (%1, 'Físico da importação', 1)")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (%1, %2, 'Ruído da importação')")
                .arg(kRuido)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (%1, 'Enclausurar da importação')")
                .arg(kMedida));
        mapa(kOrigem, kLocal, 2, 2);
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1 WHERE ID_MapRisco = %1").arg(kOrigem));
        mapa(kDestino, kLocal, 1, 0);
        fundicaoComForneiro(kOrigem, kLocal, kFundicao, kForneiro);
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 3)")
                .arg(kDestino)
                .arg(kFundicao));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Expedição', 'EXP', %3, 0)")
                .arg(kExpedicao)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Moldador', 'M01', 0)")
                .arg(kMoldador)
                .arg(kCliente));
        sql(QStringLiteral("UPDATE Cli_MRLotacoes SET Status = 0, ID_GHE = 4 WHERE ID_MapRisco = %1").arg(kOrigem));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status, ID_GHE) VALUES (%1, %2, 0, 5)")
                .arg(kOrigem)
                .arg(kExpedicao));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area, Rec_PCMSO, Foto_01)"
                           " VALUES (%1, %2, 80, 'Protetor auricular', 0)")
                .arg(kOrigem)
                .arg(kExpedicao));
        sql(QStringLiteral("UPDATE Cli_MRCargos SET Status = 0, GFIP = 4, ID_GHE = 2 WHERE ID_MapRisco = %1")
                .arg(kOrigem));
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status, GFIP) VALUES"
                           " (%1, %2, %3, 0, 1)")
                .arg(kOrigem)
                .arg(kExpedicao)
                .arg(kMoldador));
        // The Forneiro's noise: kept in the initial survey, taken up again
        // by addendum 1 (the one imported), with its point and measure.
        for (int lev : {0, 1}) {
            sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_Adendo, ID_AdendoSeq, ID_Risco, Status, Opc_Adendo, Nivel_Obtido1) VALUES"
                               " (%1, %2, %3, %4, %5, %5, %5, %6, 0, 0, %7)")
                    .arg(kOrigem)
                    .arg(kFundicao)
                    .arg(kForneiro)
                    .arg(kRuido)
                    .arg(lev)
                    .arg(kRisco)
                    .arg(lev == 0 ? 80 : 88));
            sql(QStringLiteral("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                               " ID_Levantamento, Descricao, Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria)"
                               " VALUES (%1, %2, %3, %4, %5, 'Forno %5', 88, 0, 88, 800)")
                    .arg(kOrigem)
                    .arg(kFundicao)
                    .arg(kForneiro)
                    .arg(kRuido)
                    .arg(lev));
        }
        sql(QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " Conc_PPRA) VALUES (%1, %2, %3, %4, 1, 'Conclusão do levantamento')")
                .arg(kOrigem)
                .arg(kFundicao)
                .arg(kForneiro)
                .arg(kRuido));
        sql(QStringLiteral("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_MedControle, MR_Nivel) VALUES (%1, %2, %3, %4, 1, %5, 4), (%1, %6, 0, 0, 0, %5, 2)")
                .arg(kOrigem)
                .arg(kFundicao)
                .arg(kForneiro)
                .arg(kRuido)
                .arg(kMedida)
                .arg(kExpedicao));
    }

    void TearDown() override
    {
        limpa();
        limpaCatalogo();
        MapaRiscosServidor::TearDown();
    }

    static void limpaCatalogo()
    {
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco IN (%1, %2)").arg(kOrigem).arg(kDestino));
        sql(QStringLiteral("DELETE FROM Cli_MRMedControle WHERE ID_MedControle = %1").arg(kMedida));
        sql(QStringLiteral("DELETE FROM Age_Ad WHERE ID_Agente = %1").arg(kRuido));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente = %1").arg(kRuido));
        sql(QStringLiteral("DELETE FROM Riscos WHERE ID_Risco = %1").arg(kRisco));
        sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle = %1").arg(kMedida));
    }

    // The messages the import raised (empty: none).
    QString importa(const QList<QPair<int, int>>& selecao, const Opcoes& o = {}, int origem = kOrigem)
    {
        DataPacket p;
        p.fields = {FieldDef{"ID_Setor", FieldType::Integer}, FieldDef{"ID_Funcao", FieldType::Integer}};
        for (const auto& x : selecao)
            p.rows.push_back({x.first, x.second});
        log.clear();
        Guard([&] {
            TDMClientesClient(dm.SQLConn)
                .fImport_MRSelecao(origem, kDestino, 0, 1, o.setGHE, o.setAmbiente, o.setRecPCMSO, o.setMedControle,
                                   o.funGHE, o.funCBO, o.funAmbiente, o.funMedControle, o.funGFIP, o.risConclusoes,
                                   o.risMedControle, remote::WirePacket::of(p));
        });
        return log.texts().join(u'|');
    }

    // The functions import: rows (map, sector, function) into the
    // destination's environment setorD; the messages raised.
    QString importaFuncoes(const QList<std::array<int, 3>>& selecao, const Opcoes& o = {}, int setorD = kFundicao)
    {
        DataPacket p;
        p.fields = {FieldDef{"ID_MapRisco", FieldType::Integer}, FieldDef{"ID_Setor", FieldType::Integer},
                    FieldDef{"ID_Funcao", FieldType::Integer}};
        for (const auto& x : selecao)
            p.rows.push_back({x[0], x[1], x[2]});
        log.clear();
        Guard([&] {
            TDMClientesClient(dm.SQLConn)
                .fImport_MRFuncoesSelecao(kDestino, setorD, 0, 1, o.funGHE, o.funCBO, o.funAmbiente, o.funMedControle,
                                          o.funGFIP, o.risConclusoes, o.risMedControle, remote::WirePacket::of(p));
        });
        return log.texts().join(u'|');
    }

    // The functions search: "function@sector@map" of each row found, or the
    // messages raised.
    QString pesquisa(int tipo, const QString& texto, int cliente = kCliente)
    {
        log.clear();
        QStringList l;
        Guard([&] {
            ClientDataSet ds;
            ds.SetData(TDMClientesClient(dm.SQLConn)
                           .fPesq_MRFuncao(cliente, kDestino, kFundicao, qint16(tipo), texto)
                           .decode());
            for (ds.First(); !ds.Eof(); ds.Next())
                l << QStringLiteral("%1@%2@%3")
                         .arg(ds.FieldByName(QStringLiteral("DscFuncao"))->AsString(),
                              ds.FieldByName(QStringLiteral("DscSetor"))->AsString())
                         .arg(ds.FieldByName(QStringLiteral("ID_MapRisco"))->AsInteger());
        });
        return log.texts().isEmpty() ? l.join(u',') : log.texts().join(u'|');
    }

    static QString valor(const QString& s) { return valorSql(s).toString(); }

    static QString foto()
    {
        QStringList t;
        for (const char* tabela : {"Cli_MRLotacoes", "Cli_MRLotacoesAd", "Cli_MRCargos", "Cli_MRRiscos",
                                   "Cli_MRPontosAvaliacao", "Cli_MRMedControle"})
            t << valor(QStringLiteral("SELECT count(*) FROM %1 WHERE ID_MapRisco = %2")
                           .arg(QString::fromLatin1(tabela))
                           .arg(kDestino));
        return t.join(u'/');
    }
};

TEST_F(ImportarMapa, ASectorAlreadyInTheMapKeepsItsRowAndGetsItsTickedFunctions)
{
    ASSERT_EQ(importa({{kFundicao, 0}, {kFundicao, kForneiro}, {kExpedicao, 0}, {kExpedicao, kMoldador}}), QString());
    // The Fundição stays as it was (Status 3, no GHE); the Expedição comes
    // in progress with its GHE, its data (photos not copied) and measure.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Lotacao || ':' || concat_ws('/', Status, COALESCE(ID_GHE, -1),"
                                   " COALESCE(ID_Usu_Cad, -1)), ',' ORDER BY ID_Lotacao) FROM Cli_MRLotacoes"
                                   " WHERE ID_MapRisco = %1")
                        .arg(kDestino)),
              QStringLiteral("%1:3/-1/-1,%2:3/5/%3").arg(kFundicao).arg(kExpedicao).arg(vemo::testing::TestServer::testUserId()));
    EXPECT_EQ(valor(QStringLiteral("SELECT Area || '/' || Rec_PCMSO || '/' || Foto_01 FROM Cli_MRLotacoesAd"
                                   " WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("80/Protetor auricular/1"));
    // Both functions, in progress, with their GFIP and GHE.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Cargo || ':' || concat_ws('/', Status, GFIP, COALESCE(ID_GHE, -1)),"
                                   " ',' ORDER BY ID_Cargo) FROM Cli_MRCargos WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("%1:3/4/2,%2:3/1/-1").arg(kForneiro).arg(kMoldador));
    // The noise of the addendum that took it up, with its point, its
    // measure and the survey's conclusion, in the destination's survey.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Agente || ':' || Nivel_Obtido1 || '/' || ID_Levantamento || '/'"
                                   " || Status, ',') FROM Cli_MRRiscos WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("%1:88/0/2").arg(kRuido));
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(Descricao, ',') FROM Cli_MRPontosAvaliacao WHERE ID_MapRisco = %1")
                        .arg(kDestino)),
              QStringLiteral("Forno 1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Conc_PPRA FROM Cli_MRRiscosAd WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("Conclusão do levantamento"));
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(MR_Nivel || '/' || ID_Levantamento, ',' ORDER BY MR_Nivel)"
                                   " FROM Cli_MRMedControle WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("2/0,4/0"));
    // Imported again: nothing is doubled.
    const QString antes = foto();
    ASSERT_EQ(importa({{kFundicao, 0}, {kFundicao, kForneiro}, {kExpedicao, 0}, {kExpedicao, kMoldador}}), QString());
    EXPECT_EQ(foto(), antes);
}

TEST_F(ImportarMapa, EachOptionLeftOutLeavesItsPartBehind)
{
    Opcoes o;
    o.setGHE = o.setAmbiente = o.setRecPCMSO = o.setMedControle = false;
    o.funGHE = o.funCBO = o.funGFIP = o.funMedControle = o.risMedControle = false;
    o.risConclusoes = true; // the general register's conclusions: not the survey's
    sql(QStringLiteral("UPDATE Cli_MRCargos SET ID_CBO = (SELECT min(ID_CBO) FROM CBO_Ocupacoes) WHERE ID_MapRisco = %1")
            .arg(kOrigem));
    ASSERT_EQ(importa({{kExpedicao, 0}, {kFundicao, 0}, {kFundicao, kForneiro}}, o), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_GHE FROM Cli_MRLotacoes WHERE ID_MapRisco = %1 AND ID_Lotacao = %2")
                        .arg(kDestino)
                        .arg(kExpedicao)),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MRLotacoesAd WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT GFIP || '/' || ID_GHE || '/' || COALESCE(ID_CBO, -1) FROM Cli_MRCargos"
                                   " WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("99/0/-1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MRMedControle WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MRRiscos WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("1"));
    // The agent has no conclusions in the general register: the risk gets
    // its additional row all the same, empty.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || ':' || count(Conc_PPRA) FROM Cli_MRRiscosAd WHERE ID_MapRisco = %1"
                                   " AND ID_Agente = %2 AND ID_Levantamento = 0")
                        .arg(kDestino)
                        .arg(kRuido)),
              QStringLiteral("1:0"));
}

// "Cadastro Geral": the imported risks take the agent's conclusions from the
// general register (the medical recommendation only when the agent adds it
// to the PCMSO), never the survey's; "Avaliação Realizada" the survey's.
TEST_F(ImportarMapa, TheImportedRisksTakeTheConclusionsOfTheChosenSource)
{
    sql(QStringLiteral("INSERT INTO Age_Ad (ID_Agente, Conc_PPRA, Conc_LTCAT, Conc_PCMAT, Rec_PCMSO, Tipo_RecPCMSO) VALUES"
                       " (%1, 'Parecer do cadastro', 'Conclusão LTCAT do cadastro', 'PCMAT do cadastro',"
                       " 'Audiometria semestral', 1)")
            .arg(kRuido));
    const auto conclusoes = [] {
        return valor(QStringLiteral("SELECT string_agg(ID_Cargo || ':' || concat_ws('/', COALESCE(Conc_PPRA, '-'),"
                                    " COALESCE(Conc_LTCAT, '-'), COALESCE(Rec_PCMSO, '-'), COALESCE(Conc_PCMAT, '-')), ','"
                                    " ORDER BY ID_Cargo) FROM Cli_MRRiscosAd WHERE ID_MapRisco = %1 AND ID_Levantamento = 0")
                         .arg(kDestino));
    };
    const auto esvazia = [] {
        for (const char* t : {"Cli_MRPontosAvaliacao", "Cli_MRMedControle", "Cli_MRRiscosAd", "Cli_MRRiscos", "Cli_MRCargos"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_MapRisco = %2").arg(QString::fromLatin1(t)).arg(kDestino));
    };
    Opcoes geral;
    geral.risConclusoes = true;
    ASSERT_EQ(importaFuncoes({{kOrigem, kFundicao, kForneiro}}, geral), QString());
    EXPECT_EQ(conclusoes(), QStringLiteral("%1:Parecer do cadastro/Conclusão LTCAT do cadastro/-/PCMAT do cadastro")
                                .arg(kForneiro));
    // The agent that adds its recommendation to the PCMSO.
    sql(QStringLiteral("UPDATE Age_Ad SET Tipo_RecPCMSO = 0 WHERE ID_Agente = %1").arg(kRuido));
    esvazia();
    ASSERT_EQ(importa({{kFundicao, 0}, {kFundicao, kForneiro}}, geral), QString());
    EXPECT_EQ(conclusoes(),
              QStringLiteral("%1:Parecer do cadastro/Conclusão LTCAT do cadastro/Audiometria semestral/PCMAT do cadastro")
                  .arg(kForneiro));
    // The survey's.
    esvazia();
    ASSERT_EQ(importa({{kFundicao, 0}, {kFundicao, kForneiro}}), QString());
    EXPECT_EQ(conclusoes(), QStringLiteral("%1:Conclusão do levantamento/-/-/-").arg(kForneiro));
}

TEST_F(ImportarMapa, TheServerRefusesAnotherClientsMapAMapNotInElaborationAndAStrangeSelection)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES (963496, 'Outro', 1, 1, 0)"));
    sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, Status) VALUES"
                       " (963497, 963496, 0, 1, 1)"));
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = 963497"));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = 963496"));
    });
    const QString antes = foto();
    const struct {
        const char* caso;
        const char* preparo;
        const char* desfaz;
        std::function<QString()> chamada;
        const char* trecho;
    } casos[] = {
        {"another client's map", nullptr, nullptr, [this] { return importa({{kExpedicao, 0}}, {}, 963497); },
         "não é outro mapeamento deste cliente"},
        {"the map itself", nullptr, nullptr, [this] { return importa({{kFundicao, 0}}, {}, kDestino); },
         "não é outro mapeamento deste cliente"},
        {"a source of a company the user does not log in to",
         "UPDATE Cli_MapRiscos SET ID_Empresa = 963498 WHERE ID_MapRisco = 963490",
         "UPDATE Cli_MapRiscos SET ID_Empresa = 1 WHERE ID_MapRisco = 963490",
         [this] { return importa({{kExpedicao, 0}}); }, "963498"},
        {"the destination's PPRA finished", "UPDATE Cli_MapRiscos SET Status_PPRA = 2 WHERE ID_MapRisco = 963491",
         "UPDATE Cli_MapRiscos SET Status_PPRA = 1 WHERE ID_MapRisco = 963491",
         [this] { return importa({{kExpedicao, 0}}); }, "não está em elaboração"},
        {"no sector", nullptr, nullptr, [this] { return importa({{kFundicao, kForneiro}}); },
         "É obrigatório selecionar um ou mais setores."},
        {"a sector not in the source", nullptr, nullptr, [this] { return importa({{963499, 0}}); },
         "não está no mapeamento de riscos de origem"},
        {"a function not in the source", nullptr, nullptr,
         [this] { return importa({{kExpedicao, 0}, {kExpedicao, kForneiro}}); }, "não está no mapeamento de riscos de origem"},
        {"a function without its sector", nullptr, nullptr,
         [this] { return importa({{kFundicao, 0}, {kExpedicao, kMoldador}}); }, "que não foi selecionado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.preparo)
            sql(QString::fromLatin1(c.preparo));
        const QString msg = c.chamada();
        if (c.desfaz)
            sql(QString::fromLatin1(c.desfaz));
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << msg.toStdString();
        EXPECT_EQ(foto(), antes);
    }
    entraComo(963403, "semincluir", 0, 0, 1, 0);
    EXPECT_TRUE(importa({{kExpedicao, 0}}).contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(foto(), antes);
}

TEST_F(ImportarMapa, AnImportFailingMidwayLeavesNothing)
{
    // The database refuses the last function's point: the sectors and the
    // function imported before it go back with it.
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION vemo_teste_recusa_ponto() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$BEGIN IF NEW.ID_MapRisco = %1 THEN RAISE EXCEPTION 'ponto recusado'; END IF; RETURN NEW; END$$")
            .arg(kDestino));
    sql(QStringLiteral("CREATE TRIGGER vemo_teste_recusa_ponto BEFORE INSERT ON Cli_MRPontosAvaliacao FOR EACH ROW"
                       " EXECUTE FUNCTION vemo_teste_recusa_ponto()"));
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DROP TRIGGER IF EXISTS vemo_teste_recusa_ponto ON Cli_MRPontosAvaliacao"));
        sql(QStringLiteral("DROP FUNCTION IF EXISTS vemo_teste_recusa_ponto()"));
    });
    const QString antes = foto();
    EXPECT_FALSE(importa({{kExpedicao, 0}, {kExpedicao, kMoldador}, {kFundicao, 0}, {kFundicao, kForneiro}}).isEmpty());
    EXPECT_EQ(foto(), antes);
}

TEST_F(ImportarMapa, FromTheEditorTheUserImportsASectorAndTwoFunctionsFromLastYearsMap)
{
    auto frm = fPrincipalNoCliente(963489, "regina79i");
    ASSERT_TRUE(frm);

    bool visto = false;
    noEditorDoMapa(*frm, kLocal, kDestino, &TFrmCadCli_MapRiscos::TbsPPRA, &TFrmCadCli_MapRiscos::BtnElaborarPPRA,
                   [&](TFrmCadCli_MRPPRA& f) {
        EXPECT_EQ(f.CdsCli_MRLotacoes->RecordCount(), 1);
        ModalScope assistente([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRImport*>(d);
            if (!a)
                return int(mrCancel);
            visto = true;
            EXPECT_EQ(a->windowTitle(),
                      QStringLiteral("Vemo® q5 -  Elaboração do PPRA - Assistente de Importação (Unidade Contagem)"));
            EXPECT_EQ(a->EdNome_Cliente->text(), QStringLiteral("Fundição Gama Ltda"));
            // Nothing ticked: refused.
            log.clear();
            a->BtnConfirmar->click();
            EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("É obrigatório selecionar um ou mais setores."));
            // Last year's map (the map itself is not offered): its sectors
            // arrive unticked.
            EXPECT_EQ(a->CdsLocais->RecordCount(), 1);
            escolhe(a->DBLkpCmbLocalLev, QStringLiteral("Unidade Contagem"));
            EXPECT_EQ(a->CdsSetores->RecordCount(), 2);
            // The Expedição with its Moldador, the Fundição's Forneiro (the
            // Fundição is in the map already: it stays as it is).
            for (auto [setor, funcao] : {std::pair{kExpedicao, kMoldador}, std::pair{kFundicao, kForneiro}}) {
                EXPECT_TRUE(a->CdsSetores->Locate(QStringLiteral("ID_Setor"), setor));
                Q_EMIT a->DBGridSetores->checkClicked(QStringLiteral("Status"));
                EXPECT_EQ(a->CdsFuncoes->RecordCount(), 1);
                EXPECT_EQ(a->CdsFuncoes->FieldByName(QStringLiteral("ID_Funcao"))->AsInteger(), funcao);
                Q_EMIT a->DBGridFuncoes->checkClicked(QStringLiteral("Status"));
            }
            // Back on the Expedição its tick is still there.
            EXPECT_TRUE(a->CdsSetores->Locate(QStringLiteral("ID_Setor"), kExpedicao));
            EXPECT_EQ(a->CdsFuncoes->FieldByName(QStringLiteral("Status"))->AsInteger(), 0);
            EXPECT_TRUE(a->CkbFuncoes->isChecked());
            captura(a, kPasta, "03-importar-setores");
            // The GFIP code is left out.
            a->PgcImport->setCurrentIndex(1);
            a->CkbFun_GFIP->setChecked(false);
            captura(a, kPasta, "04-importar-opcoes");
            log.clear();
            log.answer(mbYes);
            a->BtnConfirmar->click();
            EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("Deseja realmente importar os dados selecionados?"));
            return a->result();
        });
        Q_EMIT f.LbImportarLotacoes->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(f.CdsCli_MRLotacoes->RecordCount(), 2);
        captura(&f, kPasta, "05-editor-importado");
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Cargo || ':' || GFIP, ',' ORDER BY ID_Cargo) FROM Cli_MRCargos"
                                   " WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("%1:99,%2:99").arg(kForneiro).arg(kMoldador));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MRRiscos WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("1"));
}

// The functions search: by kind over the client's maps (the text's % a
// letter), but the positions already in the current environment; its
// refusals.
TEST_F(ImportarMapa, TheFunctionsSearchComparesByKindOverTheClientsMaps)
{
    // The destination's Fundição has its own Forneiro: not offered again.
    sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES (%1, %2, %3, 3)")
            .arg(kDestino)
            .arg(kFundicao)
            .arg(kForneiro));
    const QString forneiro = QStringLiteral("Forneiro@Fundição@%1").arg(kOrigem);
    const QString moldador = QStringLiteral("Moldador@Expedição@%1").arg(kOrigem);
    const struct {
        int tipo;
        const char* texto;
        QString esperado;
    } casos[] = {
        {0, "mold", moldador},
        {0, "old", QString()},
        {1, "OLD", moldador},
        {1, "o", forneiro + u',' + moldador},
        {2, "forneiro", forneiro},
        {2, "Forn", QString()},
        {1, "%", QString()},
        {0, "fornéiro", forneiro},
        {1, "FORNEIRO", forneiro},
    };
    for (const auto& c : casos)
        EXPECT_EQ(pesquisa(c.tipo, QString::fromUtf8(c.texto)), c.esperado) << c.tipo << " " << c.texto;

    ClientDataSet ds;
    ds.SetData(TDMClientesClient(dm.SQLConn).fPesq_MRFuncao(kCliente, kDestino, kFundicao, 0, QStringLiteral("Mold")).decode());
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NomeLocal"))->AsString(), QStringLiteral("Unidade Contagem"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID_Setor"))->AsInteger(), kExpedicao);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("GFIP"))->AsInteger(), 1);

    EXPECT_TRUE(pesquisa(0, QStringLiteral("forn"), 963496).contains(QStringLiteral("Somente os mapeamentos de riscos do "
                                                                                   "próprio cliente")));
    EXPECT_EQ(pesquisa(0, QStringLiteral("  ")), QStringLiteral("Digite o que deseja pesquisar."));
    EXPECT_TRUE(pesquisa(3, QStringLiteral("forn")).contains(QStringLiteral("Tipo de pesquisa desconhecido")));
    entraComo(963403, "semincluir", 0, 0, 1, 0);
    EXPECT_EQ(vemo::test::fSemNomeDireito(pesquisa(0, QStringLiteral("forn"))), fMsgSemPermissao());
}

// The chosen functions come into the current environment whatever their
// sector in the source, with the exposures of their own sector; a missing
// GFIP code comes as 0 when the code is asked for; nothing doubles.
TEST_F(ImportarMapa, TheChosenFunctionsComeIntoTheCurrentEnvironment)
{
    sql(QStringLiteral("UPDATE Cli_MRCargos SET GFIP = NULL WHERE ID_MapRisco = %1 AND ID_Cargo = %2")
            .arg(kOrigem)
            .arg(kMoldador));
    ASSERT_EQ(importaFuncoes({{kOrigem, kExpedicao, kMoldador}, {kOrigem, kFundicao, kForneiro}}), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Lotacao || ':' || ID_Cargo || ':' || concat_ws('/', Status, GFIP,"
                                   " COALESCE(ID_GHE, -1)), ',' ORDER BY ID_Cargo) FROM Cli_MRCargos WHERE ID_MapRisco = %1")
                        .arg(kDestino)),
              QStringLiteral("%1:%2:3/4/2,%1:%3:3/0/-1").arg(kFundicao).arg(kForneiro).arg(kMoldador));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cli_MRLotacoes WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("1"))
        << "the source's Expedição does not come with its function";
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Lotacao || ':' || ID_Cargo || ':' || Nivel_Obtido1, ',')"
                                   " FROM Cli_MRRiscos WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("%1:%2:88").arg(kFundicao).arg(kForneiro));
    const QString antes = foto();
    ASSERT_EQ(importaFuncoes({{kOrigem, kFundicao, kForneiro}}), QString());
    EXPECT_EQ(foto(), antes);

    // Without the GFIP option the code is 99.
    sql(QStringLiteral("DELETE FROM Cli_MRCargos WHERE ID_MapRisco = %1 AND ID_Cargo = %2").arg(kDestino).arg(kMoldador));
    Opcoes o;
    o.funGFIP = false;
    ASSERT_EQ(importaFuncoes({{kOrigem, kExpedicao, kMoldador}}, o), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT GFIP FROM Cli_MRCargos WHERE ID_MapRisco = %1 AND ID_Cargo = %2")
                        .arg(kDestino)
                        .arg(kMoldador)),
              QStringLiteral("99"));
}

TEST_F(ImportarMapa, TheFunctionsImportRefusesWhatDoesNotFitAndLeavesNothingHalfDone)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES (963496, 'Outro', 1, 1, 0)"));
    sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, Status) VALUES"
                       " (963497, 963496, 0, 1, 1)"));
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = 963497"));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = 963496"));
    });
    const QString antes = foto();
    const struct {
        const char* caso;
        const char* preparo;
        const char* desfaz;
        std::function<QString()> chamada;
        const char* trecho;
    } casos[] = {
        {"an environment not in the map", nullptr, nullptr,
         [this] { return importaFuncoes({{kOrigem, kFundicao, kForneiro}}, {}, kExpedicao); }, "não está no mapeamento de riscos ID"},
        {"another client's map", nullptr, nullptr, [this] { return importaFuncoes({{963497, kFundicao, kForneiro}}); },
         "não é um mapeamento deste cliente"},
        {"no function", nullptr, nullptr, [this] { return importaFuncoes({}); },
         "É obrigatório selecionar uma ou mais funções."},
        {"the destination's PPRA finished", "UPDATE Cli_MapRiscos SET Status_PPRA = 2 WHERE ID_MapRisco = 963491",
         "UPDATE Cli_MapRiscos SET Status_PPRA = 1 WHERE ID_MapRisco = 963491",
         [this] { return importaFuncoes({{kOrigem, kFundicao, kForneiro}}); }, "não está em elaboração"},
        {"a good function, then one the source lacks", nullptr, nullptr,
         [this] { return importaFuncoes({{kOrigem, kFundicao, kForneiro}, {kOrigem, kFundicao, kMoldador}}); },
         "não está no mapeamento de riscos de origem"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.preparo)
            sql(QString::fromLatin1(c.preparo));
        const QString msg = c.chamada();
        if (c.desfaz)
            sql(QString::fromLatin1(c.desfaz));
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << msg.toStdString();
        EXPECT_EQ(foto(), antes);
    }
    entraComo(963403, "semincluir", 0, 0, 1, 0);
    EXPECT_TRUE(importaFuncoes({{kOrigem, kFundicao, kForneiro}}).contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(foto(), antes);
}

TEST_F(ImportarMapa, FromTheEditorTheUserImportsTwoFunctionsIntoTheFundicao)
{
    auto frm = fPrincipalNoCliente(963488, "regina79f");
    ASSERT_TRUE(frm);

    bool visto = false;
    noEditorDoMapa(*frm, kLocal, kDestino, &TFrmCadCli_MapRiscos::TbsPPRA, &TFrmCadCli_MapRiscos::BtnElaborarPPRA,
                   [&](TFrmCadCli_MRPPRA& f) {
        EXPECT_TRUE(f.LbImportarCargos->isHidden()) << "the link stays hidden";
        EXPECT_EQ(f.CdsCli_MRCargos->RecordCount(), 0);
        ModalScope assistente([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRImportFun*>(d);
            if (!a)
                return int(mrCancel);
            visto = true;
            EXPECT_EQ(a->windowTitle(),
                      QStringLiteral("Vemo® q5 -  Elaboração do PPRA - Assistente de Importação de Funções (Fundição)"));
            EXPECT_EQ(a->EdNome_Cliente->text(), QStringLiteral("Fundição Gama Ltda"));
            EXPECT_EQ(a->CmbTipoPesquisa->currentText(), QStringLiteral("Pelas Iniciais"));
            EXPECT_FALSE(a->LbSel_Registro->isEnabled());
            log.clear();
            a->BtnConfirmar->click();
            EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("É obrigatório selecionar uma ou mais funções."));
            log.clear();
            Q_EMIT a->EdTextoPesquisa->returnPressed();
            EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("Digite o que deseja pesquisar."));
            // Anywhere in the name: both functions of last year's map.
            a->CmbTipoPesquisa->setCurrentIndex(1);
            a->EdTextoPesquisa->setText(QStringLiteral("o"));
            Q_EMIT a->EdTextoPesquisa->returnPressed();
            EXPECT_EQ(a->CdsFuncoes->RecordCount(), 2);
            EXPECT_TRUE(a->LbSel_Registro->isEnabled());
            EXPECT_TRUE(a->LbSel_Todos->isEnabled());
            EXPECT_FALSE(a->LbRem_Todos->isEnabled());
            // Every one, then the current again: each once.
            Q_EMIT a->LbSel_Todos->linkActivated(QStringLiteral("#"));
            a->CdsFuncoes->First();
            Q_EMIT a->LbSel_Registro->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(a->CdsFun_Selecionadas->RecordCount(), 2);
            EXPECT_TRUE(a->LbRem_Todos->isEnabled());
            Q_EMIT a->LbRem_Todos->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(a->CdsFun_Selecionadas->RecordCount(), 0);
            EXPECT_FALSE(a->LbRem_Registro->isEnabled());
            Q_EMIT a->LbSel_Todos->linkActivated(QStringLiteral("#"));
            captura(a, kPasta, "06-importar-funcoes");
            log.clear();
            log.answer(mbYes);
            a->BtnConfirmar->click();
            EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("Deseja realmente importar os dados selecionados?"));
            return a->result();
        });
        Q_EMIT f.LbImportarCargos->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(f.CdsCli_MRCargos->RecordCount(), 2) << "the Fundição's positions read again";
        captura(&f, kPasta, "07-editor-funcoes-importadas");
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Lotacao || ':' || ID_Cargo, ',' ORDER BY ID_Cargo) FROM Cli_MRCargos"
                                   " WHERE ID_MapRisco = %1").arg(kDestino)),
              QStringLiteral("%1:%2,%1:%3").arg(kFundicao).arg(kForneiro).arg(kMoldador));
}

} // namespace
