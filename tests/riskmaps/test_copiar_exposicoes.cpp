// Copying a position's exposures or exams to other positions of the map
// being elaborated: the server's copy (what it copies, what it leaves at a
// destination, its refusals, one transaction) and the assistant opened from
// the editor's "Copiar Exposições" link, as a user goes (VEMO_CAPTURAS: a
// folder for the pictures).

#include "support/RecusaDireito.h"
#include "MapaRiscosTestSupport.h"

#include "core/UServerClasses.h"
#include "platform/data/Direitos.h"
#include "platform/ui/TagHint.h"
#include "riskmaps/UCadCli_MRCopiarExposicoes.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kMapa = 963480;
constexpr int kFundicao = 963481;
constexpr int kExpedicao = 963482;
constexpr int kForneiro = 963483;
constexpr int kMoldador = 963484;
constexpr int kRisco = 948;
constexpr int kRuido = 9481;
constexpr int kCalor = 9482;
constexpr int kMedida = 9481;
constexpr int kAudiometria = 963485;
constexpr int kEspirometria = 963486;
constexpr int kOutraEmpresa = 963487; // a provider company the user does not log in to
const char* const kPasta = "79";

class CopiarExposicoes : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        limpaCatalogo();
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (%1, 'Físico da cópia', 1)")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (%1, %3, 'Ruído da cópia'),"
                           " (%2, %3, 'Calor da cópia')")
                .arg(kRuido)
                .arg(kCalor)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (%1, 'Enclausurar da cópia')")
                .arg(kMedida));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (%1, 'Audiometria da cópia', 0, 0), (%2, 'Espirometria da cópia', 0, 0)")
                .arg(kAudiometria)
                .arg(kEspirometria));
        // The site's map with its PPRA and PCMSO in elaboration: the
        // "Fundição" and the "Expedição", each with a "Forneiro" and a
        // "Moldador"; the Expedição's Moldador already in force (Status 0).
        mapa(kMapa, kLocal, 1, 1);
        fundicaoComForneiro(kMapa, kLocal, kFundicao, kForneiro);
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Expedição', 'EXP', %3, 0)")
                .arg(kExpedicao)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Moldador', 'M01', 0)")
                .arg(kMoldador)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 3)")
                .arg(kMapa)
                .arg(kExpedicao));
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES"
                           " (%1, %2, %4, 3), (%1, %3, %4, 3), (%1, %3, %5, 0)")
                .arg(kMapa)
                .arg(kFundicao)
                .arg(kExpedicao)
                .arg(kMoldador)
                .arg(kForneiro));
        // The Fundição's Forneiro: the noise with its additional data, a
        // point and a control measure; the heat deactivated; the audiometry.
        risco(kFundicao, kForneiro, kRuido, 0, 92);
        risco(kFundicao, kForneiro, kCalor, 1, 30);
        sql(QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " Conc_PPRA) VALUES (%1, %2, %3, %4, 0, 'Ruído acima do nível de ação')")
                .arg(kMapa)
                .arg(kFundicao)
                .arg(kForneiro)
                .arg(kRuido));
        sql(QStringLiteral("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                           " ID_Levantamento, Descricao, Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria)"
                           " VALUES (%1, %2, %3, %4, 0, 'Forno', 92, 2, 90, 800)")
                .arg(kMapa)
                .arg(kFundicao)
                .arg(kForneiro)
                .arg(kRuido));
        sql(QStringLiteral("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_MedControle, MR_Nivel) VALUES (%1, %2, %3, %4, 0, %5, 4), (%1, %2, %3, 0, 0, %5, 3)")
                .arg(kMapa)
                .arg(kFundicao)
                .arg(kForneiro)
                .arg(kRuido)
                .arg(kMedida));
        exame(kFundicao, kForneiro, kAudiometria);
        // The Fundição's Moldador already has its own noise and audiometry.
        risco(kFundicao, kMoldador, kRuido, 0, 50);
        exame(kFundicao, kMoldador, kAudiometria);
    }

    void TearDown() override
    {
        limpa();
        limpaCatalogo();
        MapaRiscosServidor::TearDown();
    }

    static void limpaCatalogo()
    {
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa));
        sql(QStringLiteral("DELETE FROM Cli_MRMedControle WHERE ID_MedControle = %1").arg(kMedida));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente IN (%1, %2)").arg(kRuido).arg(kCalor));
        sql(QStringLiteral("DELETE FROM Riscos WHERE ID_Risco = %1").arg(kRisco));
        sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle = %1").arg(kMedida));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto IN (%1, %2)").arg(kAudiometria).arg(kEspirometria));
    }

    static void risco(int lotacao, int cargo, int agente, int opcAdendo, double nivel)
    {
        sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " ID_Adendo, ID_AdendoSeq, ID_Risco, Status, Opc_Adendo, Nivel_Obtido1, Orig_Registro, PPRA)"
                           " VALUES (%1, %2, %3, %4, 0, 0, 0, %5, 2, %6, %7, 1, 0)")
                .arg(kMapa)
                .arg(lotacao)
                .arg(cargo)
                .arg(agente)
                .arg(kRisco)
                .arg(opcAdendo)
                .arg(nivel));
    }

    static void exame(int lotacao, int cargo, int produto, int status = 2, int opcAdendo = 0)
    {
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, ID_Levantamento,"
                           " ID_Adendo, ID_AdendoSeq, Opc_Adendo, Status, Periodico) VALUES (%1, %2, %3, %4, 0, 0, 0, %6,"
                           " %5, 0)")
                .arg(kMapa)
                .arg(lotacao)
                .arg(cargo)
                .arg(produto)
                .arg(status)
                .arg(opcAdendo));
    }

    static remote::WirePacket destinos(const QList<QPair<int, int>>& pares)
    {
        DataPacket p;
        p.fields = {FieldDef{"Dsc_Cargo", FieldType::String, 60}, FieldDef{"ID_Cargo", FieldType::Integer},
                    FieldDef{"Dsc_Amb", FieldType::String, 60}, FieldDef{"ID_Lotacao", FieldType::Integer}};
        for (const auto& d : pares)
            p.rows.push_back({QString(), d.second, QString(), d.first});
        return remote::WirePacket::of(p);
    }

    // The messages the copy raised (empty: none).
    QString copia(int opcao, const QList<QPair<int, int>>& pares, int lotacao = kFundicao, int cargo = kForneiro,
                  int levantamento = 0)
    {
        log.clear();
        Guard([&] {
            TDMClientesClient(dm.SQLConn)
                .fMRCopiarExposicao(kMapa, levantamento, lotacao, cargo, 1, qint16(opcao), destinos(pares));
        });
        return log.texts().join(u'|');
    }

    // The position's rows of a table, "agent or exam:value" by id.
    static QString linhas(const char* tabela, int lotacao, int cargo, const char* item, const char* valor)
    {
        return valorSql(QStringLiteral("SELECT string_agg(%4 || ':' || COALESCE(CAST(%5 AS text), '-'), ',' ORDER BY %4)"
                                       " FROM %1 WHERE ID_MapRisco = %6 AND ID_Lotacao = %2 AND ID_Cargo = %3")
                            .arg(QString::fromLatin1(tabela))
                            .arg(lotacao)
                            .arg(cargo)
                            .arg(QString::fromLatin1(item), QString::fromLatin1(valor))
                            .arg(kMapa))
            .toString();
    }

    // Everything the map holds, to compare before and after a refusal.
    static QString foto()
    {
        QStringList t;
        for (const char* tabela : {"Cli_MRRiscos", "Cli_MRRiscosAd", "Cli_MRPontosAvaliacao", "Cli_MRMedControle",
                                   "Cli_MRExames"})
            t << valorSql(QStringLiteral("SELECT count(*) FROM %1 WHERE ID_MapRisco = %2")
                              .arg(QString::fromLatin1(tabela))
                              .arg(kMapa))
                     .toString();
        return t.join(u'/');
    }
};

TEST_F(CopiarExposicoes, ExposuresGoWithTheirListsToEachDestinationThatLacksTheAgent)
{
    ASSERT_EQ(copia(0, {{kFundicao, kMoldador}, {kExpedicao, kMoldador}}), QString());
    // The Expedição's Moldador gets the noise (the deactivated heat stays
    // behind), new in the survey and in progress, by the logged user.
    EXPECT_EQ(linhas("Cli_MRRiscos", kExpedicao, kMoldador, "ID_Agente",
                     "Nivel_Obtido1 || '/' || Status || '/' || Opc_Adendo || '/' || ID_Usu_Cad"),
              QStringLiteral("%1:92/2/0/%2").arg(kRuido).arg(vemo::testing::TestServer::testUserId()));
    EXPECT_EQ(linhas("Cli_MRRiscosAd", kExpedicao, kMoldador, "ID_Agente", "Conc_PPRA"),
              QStringLiteral("%1:Ruído acima do nível de ação").arg(kRuido));
    EXPECT_EQ(linhas("Cli_MRPontosAvaliacao", kExpedicao, kMoldador, "ID_Agente", "Descricao || '/' || Corrigido"),
              QStringLiteral("%1:Forno/90").arg(kRuido));
    // The risk's own measure only, not the position's.
    EXPECT_EQ(linhas("Cli_MRMedControle", kExpedicao, kMoldador, "ID_Agente", "MR_Nivel"),
              QStringLiteral("%1:4").arg(kRuido));
    // The Fundição's Moldador keeps its own noise; nothing is added to it.
    EXPECT_EQ(linhas("Cli_MRRiscos", kFundicao, kMoldador, "ID_Agente", "Nivel_Obtido1"),
              QStringLiteral("%1:50").arg(kRuido));
    EXPECT_EQ(linhas("Cli_MRPontosAvaliacao", kFundicao, kMoldador, "ID_Agente", "Descricao"), QString());
    // The origin is as it was, and no exam moved.
    EXPECT_EQ(linhas("Cli_MRRiscos", kFundicao, kForneiro, "ID_Agente", "Opc_Adendo"),
              QStringLiteral("%1:0,%2:1").arg(kRuido).arg(kCalor));
    EXPECT_EQ(linhas("Cli_MRExames", kExpedicao, kMoldador, "ID_Exame", "Status"), QString());
}

// Each of the ten lists that hang on a risk goes with the noise to the
// destination, on the destination's position, agent and survey.
TEST_F(CopiarExposicoes, EveryListHangingOnTheRiskGoesWithIt)
{
    constexpr int kItem = 9483; // one item of each catalogue a risk's lists name
    const auto semItens = qScopeGuard([] {
        limpa();
        limpaCatalogo();
        limpaItensListas(kItem);
    });
    listasDoRisco(kMapa, kFundicao, kForneiro, kRuido, kItem);

    ASSERT_EQ(copia(0, {{kExpedicao, kMoldador}}), QString());
    const struct {
        const char* tabela;
        const char* valor; // what the destination's row keeps of the source's
        QString esperado;
    } listas[] = {
        {"Cli_MRRiscosAd", "Conc_PPRA", QStringLiteral("Ruído acima do nível de ação")},
        {"Cli_MRPontosAvaliacao", "Descricao", QStringLiteral("Forno")},
        {"Cli_MRIluminamento", "Descricao || '/' || Nivel_Obtido", QStringLiteral("Bancada/300")},
        {"Cli_MRFonGeradoras", "ID_FonGeradora", QString::number(kItem)},
        {"Cli_MRMeiPropagacao", "ID_MeiPropagacao", QString::number(kItem)},
        {"Cli_MRViaPenetracao", "ID_ViaPenetracao", QString::number(kItem)},
        {"Cli_MRPosDanSaude", "ID_PosDanSaude", QString::number(kItem)},
        {"Cli_MREPI", "ID_EPI || '/' || Eficaz", QStringLiteral("%1/0").arg(kItem)},
        {"Cli_MREPC", "ID_EPC || '/' || Eficaz", QStringLiteral("%1/0").arg(kItem)},
        {"Cli_MRMedControle", "ID_MedControle || '/' || MR_Nivel", QStringLiteral("%1/4").arg(kMedida)},
    };
    for (const auto& l : listas) {
        EXPECT_EQ(linhas(l.tabela, kExpedicao, kMoldador, "ID_Agente || '/' || ID_Levantamento", l.valor),
                  QStringLiteral("%1/0:").arg(kRuido) + l.esperado)
            << l.tabela;
        // The origin keeps its own row.
        EXPECT_EQ(linhas(l.tabela, kFundicao, kForneiro, "ID_Agente", l.valor).count(u','),
                  QString::fromLatin1(l.tabela) == QLatin1String("Cli_MRMedControle") ? 1 : 0)
            << l.tabela;
    }
}

TEST_F(CopiarExposicoes, ExamsGoToTheDestinationsThatLackThem)
{
    exame(kFundicao, kForneiro, kEspirometria);
    ASSERT_EQ(copia(1, {{kFundicao, kMoldador}, {kExpedicao, kMoldador}}), QString());
    EXPECT_EQ(linhas("Cli_MRExames", kExpedicao, kMoldador, "ID_Exame", "Periodico || '/' || Status"),
              QStringLiteral("%1:0/2,%2:0/2").arg(kAudiometria).arg(kEspirometria));
    // The Moldador's own audiometry stays; the spirometry is added.
    EXPECT_EQ(linhas("Cli_MRExames", kFundicao, kMoldador, "ID_Exame", "Periodico"),
              QStringLiteral("%1:0,%2:0").arg(kAudiometria).arg(kEspirometria));
    EXPECT_EQ(linhas("Cli_MRRiscos", kExpedicao, kMoldador, "ID_Agente", "Status"), QString());
}

// The exams copied are those active as the editor shows them: a finished
// exam stays behind, one an addendum took up again goes.
TEST_F(CopiarExposicoes, ExamsCopiedAreTheOnesActiveInTheSurvey)
{
    sql(QStringLiteral("UPDATE Cli_MRExames SET Status = 1 WHERE ID_MapRisco = %1 AND ID_Lotacao = %2 AND ID_Cargo = %3")
            .arg(kMapa)
            .arg(kFundicao)
            .arg(kForneiro));
    exame(kFundicao, kForneiro, kEspirometria, 1, 1);
    ASSERT_EQ(copia(1, {{kExpedicao, kMoldador}}), QString());
    EXPECT_EQ(linhas("Cli_MRExames", kExpedicao, kMoldador, "ID_Exame", "Periodico"),
              QStringLiteral("%1:0").arg(kEspirometria));
}

TEST_F(CopiarExposicoes, TheServerRefusesAMapNotBeingElaboratedAStrangeOriginOrDestinationAndAUserWithoutTheRight)
{
    const QString antes = foto();
    const struct {
        const char* caso;
        const char* preparo; // SQL run first (%1 the map), undone after the case
        const char* desfaz;
        std::function<QString()> chamada;
        const char* trecho;
    } casos[] = {
        {"a map of a company the user does not log in to", "UPDATE Cli_MapRiscos SET ID_Empresa = 963487 WHERE ID_MapRisco = %1",
         "UPDATE Cli_MapRiscos SET ID_Empresa = 1 WHERE ID_MapRisco = %1",
         [this] { return copia(0, {{kExpedicao, kMoldador}}); }, "963487"},
        {"a map in force", "UPDATE Cli_MapRiscos SET Status = 1 WHERE ID_MapRisco = %1",
         "UPDATE Cli_MapRiscos SET Status = 0 WHERE ID_MapRisco = %1",
         [this] { return copia(0, {{kExpedicao, kMoldador}}); }, "não está em elaboração"},
        {"the PPRA finished", "UPDATE Cli_MapRiscos SET Status_PPRA = 2 WHERE ID_MapRisco = %1",
         "UPDATE Cli_MapRiscos SET Status_PPRA = 1 WHERE ID_MapRisco = %1",
         [this] { return copia(0, {{kExpedicao, kMoldador}}); }, "PPRA do mapeamento"},
        {"exams with the PCMSO not started", "UPDATE Cli_MapRiscos SET Status_PCMSO = 0 WHERE ID_MapRisco = %1",
         "UPDATE Cli_MapRiscos SET Status_PCMSO = 1 WHERE ID_MapRisco = %1",
         [this] { return copia(1, {{kExpedicao, kMoldador}}); }, "PCMSO do mapeamento"},
        {"an addendum's survey the map does not have", nullptr, nullptr,
         [this] { return copia(0, {{kExpedicao, kMoldador}}, kFundicao, kForneiro, 1); },
         "adendo 1"},
        {"a map that does not exist", "UPDATE Cli_MRAd SET ID_MapRisco = ID_MapRisco WHERE ID_MapRisco = %1", nullptr,
         [this] {
             log.clear();
             Guard([&] {
                 TDMClientesClient(dm.SQLConn).fMRCopiarExposicao(963499, 0, kFundicao, kForneiro, 1, 0,
                                                                     destinos({{kExpedicao, kMoldador}}));
             });
             return log.texts().join(u'|');
         },
         "não existe mais"},
        {"an origin not in the map", nullptr, nullptr,
         [this] { return copia(0, {{kExpedicao, kMoldador}}, kExpedicao, 963499); },
         "não é um cargo deste mapeamento"},
        {"the origin among the destinations", nullptr, nullptr,
         [this] { return copia(0, {{kExpedicao, kMoldador}, {kFundicao, kForneiro}}); },
         "ou é a própria origem"},
        {"a destination in force", nullptr, nullptr,
         [this] { return copia(0, {{kExpedicao, kForneiro}}); }, "não é um cargo em andamento"},
        {"a destination of another map", nullptr, nullptr,
         [this] { return copia(0, {{963499, kMoldador}}); }, "não é um cargo em andamento"},
        {"no destination", nullptr, nullptr, [this] { return copia(0, {}); },
         "É obrigatório selecionar o(s) destino(s)."},
        {"an unknown kind", nullptr, nullptr, [this] { return copia(2, {{kExpedicao, kMoldador}}); },
         "desconhecido: 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.preparo)
            sql(QString::fromLatin1(c.preparo).arg(kMapa));
        const QString msg = c.chamada();
        if (c.desfaz)
            sql(QString::fromLatin1(c.desfaz).arg(kMapa));
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << msg.toStdString();
        EXPECT_EQ(foto(), antes);
    }
    entraComo(963403, "semincluir", 0, 0, 1, 0);
    EXPECT_TRUE(copia(0, {{kExpedicao, kMoldador}}).contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(foto(), antes);
}

TEST_F(CopiarExposicoes, ACopyFailingMidwayLeavesNothingAtAnyDestination)
{
    // The database refuses the control measure's copy, the last list
    // written: the risks, points and additional data written before it go
    // back with it.
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION vemo_teste_recusa_medida() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$BEGIN IF NEW.ID_Lotacao = %1 THEN RAISE EXCEPTION 'medida recusada'; END IF; RETURN NEW; END$$")
            .arg(kExpedicao));
    sql(QStringLiteral("CREATE TRIGGER vemo_teste_recusa_medida BEFORE INSERT ON Cli_MRMedControle FOR EACH ROW"
                       " EXECUTE FUNCTION vemo_teste_recusa_medida()"));
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DROP TRIGGER IF EXISTS vemo_teste_recusa_medida ON Cli_MRMedControle"));
        sql(QStringLiteral("DROP FUNCTION IF EXISTS vemo_teste_recusa_medida()"));
    });
    const QString antes = foto();
    EXPECT_FALSE(copia(0, {{kFundicao, kMoldador}, {kExpedicao, kMoldador}}).isEmpty());
    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(linhas("Cli_MRRiscos", kExpedicao, kMoldador, "ID_Agente", "Status"), QString());
}

TEST_F(CopiarExposicoes, FromTheEditorTheUserCopiesTheForneirosExposuresToTwoPositions)
{
    auto frm = fPrincipalNoCliente(963488, "regina79");
    ASSERT_TRUE(frm);

    bool visto = false;
    noEditorDoMapa(*frm, kLocal, kMapa, &TFrmCadCli_MapRiscos::TbsPPRA, &TFrmCadCli_MapRiscos::BtnElaborarPPRA,
                   [&](TFrmCadCli_MRPPRA& f) {
        ASSERT_TRUE(f.LbCopiarExposicoes->isVisible());
        ModalScope assistente([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRCopiarExposicoes*>(d);
            if (!a)
                return int(mrCancel);
            visto = true;
            EXPECT_EQ(a->windowTitle(), QStringLiteral("Vemo® q5 - Assistente para Copiar Exposições"));
            EXPECT_EQ(a->GboxLotacoesDis->title(),
                      QStringLiteral("Selecione os destinos para onde deseja copiar as Exposições"));
            // Confirming without an origin is refused.
            log.clear();
            a->BtnConfirmar->click();
            EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("É obrigatório selecionar a origem das exposições."));
            // The origin chosen: every position in progress but itself is
            // offered (the Expedição's Forneiro is in force).
            escolhe(a->DBLkpCmbLotacao, QStringLiteral("Fundição"));
            escolhe(a->DBLkpCmbCargo, QStringLiteral("Forneiro"));
            EXPECT_EQ(a->CdsLotacoesDisp->RecordCount(), 2);
            EXPECT_FALSE(a->LbRem_Registro->isEnabled());
            // The Expedição's Moldador found by its name and added, then
            // every row: the first stays once.
            a->EdTextoPesquisa->setText(QStringLiteral("Mold"));
            Q_EMIT a->LbSel_Registro->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(a->CdsLotacoesSelec->RecordCount(), 1);
            EXPECT_FALSE(a->DBLkpCmbLotacao->isEnabled());
            EXPECT_FALSE(a->DBLkpCmbCargo->isEnabled());
            Q_EMIT a->LbSel_Todos->linkActivated(QStringLiteral("#"));
            EXPECT_EQ(a->CdsLotacoesSelec->RecordCount(), 2);
            EXPECT_TRUE(a->LbRem_Todos->isEnabled());
            captura(a, kPasta, "01-copiar-exposicoes");
            log.clear();
            log.answer(mbYes);
            a->BtnConfirmar->click();
            EXPECT_EQ(log.texts().join(u'|'),
                      QStringLiteral("Deseja realmente copiar as exposições para os Ambientes de Trabalho selecionados?"));
            return a->result();
        });
        f.LbCopiarExposicoes->linkActivated(QStringLiteral("#"));
        captura(&f, kPasta, "02-editor-depois");
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(linhas("Cli_MRRiscos", kExpedicao, kMoldador, "ID_Agente", "Nivel_Obtido1"),
              QStringLiteral("%1:92").arg(kRuido));
    EXPECT_EQ(linhas("Cli_MRRiscos", kFundicao, kMoldador, "ID_Agente", "Nivel_Obtido1"),
              QStringLiteral("%1:50").arg(kRuido));
}

} // namespace
