// The sector assistant: the general register of each sector's functions and
// risks offered for the editor's environment, the server's two calls (a
// function as the client's position of its name, a risk once per position
// and survey, their refusals) and the assistant opened from the editor's
// link as a user goes (VEMO_CAPTURAS: a folder for the pictures).

#include "support/RecusaDireito.h"
#include "MapaRiscosTestSupport.h"

#include "core/UServerClasses.h"
#include "platform/data/Direitos.h"
#include "riskmaps/UCadCli_MRSetAssist.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kMapa = 963800;
constexpr int kFundicao = 963801;  // its sector has functions in the register
constexpr int kExpedicao = 963802; // none
constexpr int kForneiro = 963803;  // the client's position of the first function's name
constexpr int kFunForneiro = 963804;
constexpr int kFunVazador = 963805; // a function the client has no position of yet
constexpr int kCBOVazador = 963806;
constexpr int kRisco = 939;
constexpr int kRuido = 9391;  // the Forneiro's
constexpr int kCalor = 9392;  // the Vazador's
constexpr int kPoeira = 9393; // the whole sector's
const char* const kPasta = "82";

class SetorAssistente : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        limpaCatalogo();
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco, Cor) VALUES (%1, 'Físico do setor', 1,"
                           " 'clGreen')")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Limite_Tolerancia, PPRA, PCMSO)"
                           " VALUES (%1, %4, 'Ruído do setor', 85, 0, 0), (%2, %4, 'Calor do setor', NULL, 0, 0),"
                           " (%3, %4, 'Poeira do setor', NULL, 0, 1)")
                .arg(kRuido)
                .arg(kCalor)
                .arg(kPoeira)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup) VALUES (%1, '963806', 'Vazador (CBO)')")
                .arg(kCBOVazador));
        sql(QStringLiteral("INSERT INTO Funcoes (ID_Funcao, Descricao, Cod_CBO, Status) VALUES"
                           " (%1, 'FORNEIRO', '963807', 0), (%2, 'Vazador de metal', '963806', 0)")
                .arg(kFunForneiro)
                .arg(kFunVazador));
        // The site's map with its PPRA in elaboration: the Fundição with its
        // Forneiro, and the Expedição.
        mapa(kMapa, kLocal, 1, 0);
        fundicaoComForneiro(kMapa, kLocal, kFundicao, kForneiro);
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Expedição', 'EXP', %3, 0)")
                .arg(kExpedicao)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 3)")
                .arg(kMapa)
                .arg(kExpedicao));
        // The register: the Fundição's two functions, each with a risk of its
        // own, and the dust of the whole sector.
        sql(QStringLiteral("INSERT INTO Set_Funcoes (ID_Setor, ID_Funcao, Cod_CBO) VALUES (%1, %2, '963807'),"
                           " (%1, %3, '963806')")
                .arg(kFundicao)
                .arg(kFunForneiro)
                .arg(kFunVazador));
        sql(QStringLiteral("INSERT INTO Set_FunRiscos (ID_Setor, ID_Funcao, ID_Risco, ID_Agente) VALUES"
                           " (%1, %2, %4, %5), (%1, %3, %4, %6)")
                .arg(kFundicao)
                .arg(kFunForneiro)
                .arg(kFunVazador)
                .arg(kRisco)
                .arg(kRuido)
                .arg(kCalor));
        sql(QStringLiteral("INSERT INTO Set_Riscos (ID_Setor, ID_Risco, ID_Agente) VALUES (%1, %2, %3)")
                .arg(kFundicao)
                .arg(kRisco)
                .arg(kPoeira));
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
        sql(QStringLiteral("DELETE FROM Set_Riscos WHERE ID_Agente BETWEEN %1 AND %2").arg(kRuido).arg(kPoeira));
        sql(QStringLiteral("DELETE FROM Set_Funcoes WHERE ID_Funcao IN (%1, %2)").arg(kFunForneiro).arg(kFunVazador));
        sql(QStringLiteral("DELETE FROM Funcoes WHERE ID_Funcao IN (%1, %2)").arg(kFunForneiro).arg(kFunVazador));
        sql(QStringLiteral("DELETE FROM CBO_Ocupacoes WHERE ID_CBO = %1").arg(kCBOVazador));
        sql(QStringLiteral("DELETE FROM Age_Ad WHERE ID_Agente BETWEEN %1 AND %2").arg(kRuido).arg(kPoeira));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente BETWEEN %1 AND %2").arg(kRuido).arg(kPoeira));
        sql(QStringLiteral("DELETE FROM Riscos WHERE ID_Risco = %1").arg(kRisco));
    }

    // The messages a call raised (empty: none).
    QString chama(const std::function<void(TDMClientesClient&)>& fn)
    {
        log.clear();
        Guard([&] {
            TDMClientesClient c(dm.SQLConn);
            fn(c);
        });
        return log.texts().join(u'|');
    }
    QString cargo(int funcao, int levantamento = 0, int mapa = kMapa, int setor = kFundicao)
    {
        return chama([&](TDMClientesClient& c) {
            c.fInCli_MRCargos(mapa, setor, funcao, 1, qint16(levantamento), qint16(levantamento), QString());
        });
    }
    QString risco(int funcao, int agente, int setor = kFundicao)
    {
        return chama([&](TDMClientesClient& c) {
            c.fInCli_MRRiscos(0, kMapa, setor, funcao, 1, qint16(kRisco), qint16(agente), 0, 0);
        });
    }

    // The map's positions of the Fundição (position name:status:GFIP:CBO).
    static QString cargos()
    {
        return valorSql(QStringLiteral("SELECT string_agg(CG.Descricao || ':' || C.Status || ':'"
                                       " || COALESCE(CAST(C.GFIP AS text), '-') || ':'"
                                       " || COALESCE(CAST(C.ID_CBO AS text), '-'), ',' ORDER BY CG.Descricao)"
                                       " FROM Cli_MRCargos C INNER JOIN Cli_Cargos CG ON CG.ID_Cargo = C.ID_Cargo"
                                       " WHERE C.ID_MapRisco = %1 AND C.ID_Lotacao = %2")
                            .arg(kMapa)
                            .arg(kFundicao))
            .toString();
    }
    // The map's risks of the Fundição (position name:agent, by both).
    static QString riscos()
    {
        return valorSql(QStringLiteral("SELECT string_agg(CG.Descricao || ':' || A.Descricao, ',' ORDER BY CG.Descricao,"
                                       " A.Descricao) FROM Cli_MRRiscos R INNER JOIN Cli_Cargos CG ON CG.ID_Cargo ="
                                       " R.ID_Cargo INNER JOIN Agentes A ON A.ID_Agente = R.ID_Agente"
                                       " WHERE R.ID_MapRisco = %1 AND R.ID_Lotacao = %2")
                            .arg(kMapa)
                            .arg(kFundicao))
            .toString();
    }

    static ContextoSetorAssist contexto(int setor = kFundicao)
    {
        ContextoSetorAssist c;
        c.iMapa = kMapa;
        c.iSetor = setor;
        c.sSetor = QStringLiteral("Fundição");
        return c;
    }
    static QStringList coluna(ClientDataSet* ds, const char* campo)
    {
        QStringList l;
        for (ds->First(); !ds->Eof(); ds->Next())
            l << ds->FieldByName(QString::fromLatin1(campo))->AsString();
        ds->First();
        return l;
    }
};

TEST_F(SetorAssistente, AFunctionBecomesThePositionOfItsNameAndARiskIsAddedOncePerPosition)
{
    // The Forneiro is the client's position of that name (without regard to
    // case); the Vazador a new position of the client; both on the map with
    // a new position's values and the register's CBO; again, nothing more.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(cargo(kFunForneiro), QString());
        EXPECT_EQ(cargo(kFunVazador), QString());
    }
    EXPECT_EQ(cargos(), QStringLiteral("Forneiro:3:-:-,Vazador de metal:3:99:%1").arg(kCBOVazador));
    EXPECT_EQ(linhas(QStringLiteral("Cli_Cargos"),
                     QStringLiteral("ID_Cliente = %1 AND Descricao = 'Vazador de metal' AND Status = 0").arg(kCliente)),
              1);
    // The noise's conclusions in the general register; the heat's medical
    // recommendation is not one the agent adds to the PCMSO.
    sql(QStringLiteral("INSERT INTO Age_Ad (ID_Agente, Conc_PPRA, Conc_LTCAT, Rec_PCMSO, Tipo_RecPCMSO) VALUES"
                       " (%1, 'parecer do ruído', 'conclusão do ruído', 'audiometria', 0),"
                       " (%2, NULL, NULL, 'hidratação', 1)")
            .arg(kRuido)
            .arg(kCalor));
    // The sector's dust under both positions, the function's own risk under
    // its position; each once, however often asked, in progress in the
    // initial survey with the agent's values and the register's conclusions.
    for (int vez = 0; vez < 2; ++vez) {
        for (const auto& [funcao, agente] : {std::pair{kFunForneiro, kPoeira}, std::pair{kFunForneiro, kRuido},
                                             std::pair{kFunVazador, kPoeira}, std::pair{kFunVazador, kCalor}})
            EXPECT_EQ(risco(funcao, agente), QString()) << funcao << ' ' << agente;
    }
    EXPECT_EQ(riscos(), QStringLiteral("Forneiro:Poeira do setor,Forneiro:Ruído do setor,Vazador de metal:Calor do setor,"
                                       "Vazador de metal:Poeira do setor"));
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscos"),
                     QStringLiteral("ID_MapRisco = %1 AND Status = 2 AND ID_Levantamento = 0 AND Orig_Registro = 1"
                                    " AND Exposicao_Diaria = 800 AND PPRA = 0 AND ID_Risco = %2")
                         .arg(kMapa)
                         .arg(kRisco)),
              4);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Limite_Tolerancia FROM Cli_MRRiscos WHERE ID_MapRisco = %1"
                                      " AND ID_Agente = %2")
                           .arg(kMapa)
                           .arg(kRuido))
                  .toDouble(),
              85.0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(R.ID_Agente || ':' || COALESCE(AD.Conc_PPRA, '-') || '/'"
                                      " || COALESCE(AD.Conc_LTCAT, '-') || '/' || COALESCE(AD.Rec_PCMSO, '-'), ','"
                                      " ORDER BY R.ID_Cargo, R.ID_Agente) FROM Cli_MRRiscos R LEFT JOIN Cli_MRRiscosAd AD"
                                      " ON AD.ID_MapRisco = R.ID_MapRisco AND AD.ID_Lotacao = R.ID_Lotacao"
                                      " AND AD.ID_Cargo = R.ID_Cargo AND AD.ID_Agente = R.ID_Agente"
                                      " AND AD.ID_Levantamento = R.ID_Levantamento WHERE R.ID_MapRisco = %1"
                                      " AND R.ID_Cargo = %2")
                           .arg(kMapa)
                           .arg(kForneiro))
                  .toString(),
              QStringLiteral("%1:parecer do ruído/conclusão do ruído/audiometria,%2:-/-/-").arg(kRuido).arg(kPoeira));
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRRiscosAd"), QStringLiteral("ID_MapRisco = %1 AND (Rec_PCMSO IS NULL)").arg(kMapa)),
              3)
        << "every risk with its additional row; the heat without the recommendation the PCMSO does not take";
}

TEST_F(SetorAssistente, TheServerRefusesWhatTheRegisterDoesNotKeepAClosedMapAndAUserWithoutTheRight)
{
    ASSERT_EQ(cargo(kFunForneiro), QString());
    const struct {
        const char* caso;
        std::function<QString()> chamada;
        const char* trecho;
    } casos[] = {
        {"a function of another sector", [&] { return cargo(kFunForneiro, 0, kMapa, kExpedicao); },
         "não está no cadastro geral do setor"},
        {"an environment not on the map", [&] { return cargo(kFunForneiro, 0, kMapa, kLocal); }, "não está no mapeamento"},
        {"another function's risk", [&] { return risco(kFunForneiro, kCalor); }, "não está no cadastro geral da função"},
        {"a risk before its function", [&] { return risco(kFunVazador, kCalor); }, "inclua a função antes dos seus riscos"},
        {"an addendum's survey not in elaboration", [&] { return cargo(kFunVazador, 1); }, "não está em elaboração"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_TRUE(c.chamada().contains(QString::fromUtf8(c.trecho))) << log.texts().join(u'|').toStdString();
    }
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2 WHERE ID_MapRisco = %1").arg(kMapa));
    EXPECT_TRUE(cargo(kFunVazador).contains(QStringLiteral("não está em elaboração")));
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 1 WHERE ID_MapRisco = %1").arg(kMapa));
    entraComo(963403, "semincluir", 0, 0, 1, 1);
    EXPECT_TRUE(cargo(kFunVazador).contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(cargos().count(u','), 0) << cargos().toStdString();
    EXPECT_EQ(riscos(), QString());
}

TEST_F(SetorAssistente, TheTicksOfTheListsAndWhatTheConfirmationAdds)
{
    // Every function ticked: each with its own risk and the sector's dust.
    {
        TFrmCadCli_MRSetAssist a(contexto());
        EXPECT_EQ(a.windowTitle(), QStringLiteral("Vemo® q5 -  Elaboração do PPRA - Assistente de Setor"));
        ASSERT_TRUE(a.TemFuncoes());
        EXPECT_EQ(coluna(a.CdsFuncoes, "Descricao"), (QStringList{QStringLiteral("FORNEIRO"), QStringLiteral("Vazador de metal")}));
        EXPECT_EQ(coluna(a.CdsFuncoes, "Status"), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        EXPECT_EQ(a.GrbRiscos->title(), QStringLiteral("Riscos Pré-Existentes (FORNEIRO)"));
        EXPECT_EQ(coluna(a.CdsRiscos, "DscAgente"),
                  (QStringList{QStringLiteral("Poeira do setor"), QStringLiteral("Ruído do setor")}));
        captura(&a, kPasta, "01-assistente-setor");
        log.clear();
        log.answer(mbYes);
        a.BtnConfirmar->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente incluir os dados selecionados?")});
        EXPECT_EQ(a.result(), int(mrOk));
    }
    EXPECT_EQ(riscos(), QStringLiteral("Forneiro:Poeira do setor,Forneiro:Ruído do setor,Vazador de metal:Calor do setor,"
                                       "Vazador de metal:Poeira do setor"));
    sql(QStringLiteral("DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = %1").arg(kMapa));

    // The Vazador cleared takes its risks' ticks; ticked again they stay
    // cleared; the Forneiro's ruído cleared by hand: only the Forneiro's
    // dust goes, with the Vazador's position.
    {
        TFrmCadCli_MRSetAssist a(contexto());
        ASSERT_TRUE(a.CdsFuncoes->Locate(QStringLiteral("ID_Funcao"), kFunVazador));
        EXPECT_EQ(a.GrbRiscos->title(), QStringLiteral("Riscos Pré-Existentes (Vazador de metal)"));
        a.pAlternaFuncao();
        ASSERT_TRUE(a.CdsFuncoes->Locate(QStringLiteral("ID_Funcao"), kFunVazador));
        EXPECT_EQ(coluna(a.CdsRiscos, "Status"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
        a.pAlternaFuncao();
        ASSERT_TRUE(a.CdsFuncoes->Locate(QStringLiteral("ID_Funcao"), kFunVazador));
        EXPECT_EQ(coluna(a.CdsFuncoes, "Status"), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        ASSERT_TRUE(a.CdsFuncoes->Locate(QStringLiteral("ID_Funcao"), kFunVazador));
        EXPECT_EQ(coluna(a.CdsRiscos, "Status"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
        ASSERT_TRUE(a.CdsFuncoes->Locate(QStringLiteral("ID_Funcao"), kFunForneiro));
        ASSERT_TRUE(a.CdsRiscos->Locate(QStringLiteral("ID_Agente"), kRuido));
        a.pAlternaRisco();
        log.answer(mbYes);
        a.BtnConfirmar->click();
        EXPECT_EQ(a.result(), int(mrOk));
    }
    EXPECT_EQ(riscos(), QStringLiteral("Forneiro:Poeira do setor"));
    EXPECT_TRUE(cargos().contains(QStringLiteral("Vazador de metal:3:99:"))) << cargos().toStdString();
    sql(QStringLiteral("DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = %1").arg(kMapa));

    // "Todos" cleared clears every function and risk: the confirmation
    // calls nothing and still closes with OK.
    {
        TFrmCadCli_MRSetAssist a(contexto());
        a.CkbFuncoes->click();
        EXPECT_FALSE(a.CkbRiscos->isChecked());
        EXPECT_EQ(coluna(a.CdsFuncoes, "Status"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
        log.answer(mbYes);
        a.BtnConfirmar->click();
        EXPECT_EQ(a.result(), int(mrOk));
    }
    EXPECT_EQ(riscos(), QString());

    // An environment whose sector the register does not keep.
    TFrmCadCli_MRSetAssist vazio(contexto(kExpedicao));
    EXPECT_FALSE(vazio.TemFuncoes());
}

TEST_F(SetorAssistente, FromTheEditorTheLinkShowsForASectorOfTheRegisterAndAddsItsFunctions)
{
    auto frm = fPrincipalNoCliente(963808, "regina82");
    ASSERT_TRUE(frm);
    bool visto = false;
    noEditorDoMapa(*frm, kLocal, kMapa, &TFrmCadCli_MapRiscos::TbsPPRA, &TFrmCadCli_MapRiscos::BtnElaborarPPRA,
                   [&](TFrmCadCli_MRPPRA& f) {
        ASSERT_TRUE(f.CdsCli_MRLotacoes->Locate(QStringLiteral("ID_Lotacao"), kExpedicao));
        EXPECT_FALSE(f.LbAssistenteSetor->isVisible());
        ASSERT_TRUE(f.CdsCli_MRLotacoes->Locate(QStringLiteral("ID_Lotacao"), kFundicao));
        ASSERT_TRUE(f.LbAssistenteSetor->isVisible());
        ModalScope assistente([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRSetAssist*>(d);
            if (!a)
                return int(mrCancel);
            visto = true;
            EXPECT_EQ(a->LbSetor->text(), QStringLiteral("Setor: Fundição (ID %1)").arg(kFundicao));
            log.clear();
            log.answer(mbYes);
            a->BtnConfirmar->click();
            return a->result();
        });
        f.LbAssistenteSetor->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(f.CdsCli_MRCargos->RecordCount(), 2) << "the positions read again";
        captura(&f, kPasta, "02-editor-depois");
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(riscos(), QStringLiteral("Forneiro:Poeira do setor,Forneiro:Ruído do setor,Vazador de metal:Calor do setor,"
                                       "Vazador de metal:Poeira do setor"));
}

} // namespace
