// The admission and occupation rules without a screen: the period, the
// dismissal's decisions (the command sent once), the commands' texts, the
// PPP's parameters, the occupation's dates and refusals, the S-2240 switches
// and the main-occupation button.

#include "employees/UAdmissoesRegras.h"
#include "employees/ULotaRiscosRegras.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace vemo::employees;

namespace {

QDate d(int a, int m, int dia)
{
    return QDate(a, m, dia);
}

TEST(AdmissoesRegras, PeriodRunsToTheEndOrToToday)
{
    const QDate hoje = d(2026, 12, 15);
    EXPECT_EQ(fPeriodo(d(2023, 5, 10), QDate(), hoje), QStringLiteral("3/07"));
    EXPECT_EQ(fPeriodo(d(2023, 5, 10), d(2024, 5, 9), hoje), QStringLiteral("0/11")) << "to the dismissal";
    EXPECT_EQ(fPeriodo(QDate(), d(2024, 5, 9), hoje), QString()) << "no start, no period";
}

TEST(AdmissoesRegras, DismissalReactivationAndTheirSave)
{
    const QDate hoje = d(2026, 12, 15), digitada = d(2026, 12, 1);
    // The click: a typed date stays, none takes today's; a closed row reopens empty.
    struct Clique {
        int status;
        QDate data;
        int novo;
        QDate nova;
    } cliques[] = {
        {0, QDate(), 1, hoje},
        {0, digitada, 1, digitada},
        {1, digitada, 0, QDate()},
    };
    for (const Clique& c : cliques) {
        const MudancaStatus m = fAlternaStatus(c.status, c.data, hoje);
        EXPECT_EQ(m.status, c.novo) << c.status;
        EXPECT_EQ(m.data, c.nova) << c.status;
    }
    EXPECT_EQ(fLegendaDemissao(0), QStringLiteral("Demitir Funcionário"));
    EXPECT_EQ(fLegendaDemissao(1), QStringLiteral("Reativar Funcionário"));
    EXPECT_EQ(fLegendaFinalizacao(0), QStringLiteral("Finalizar Ocupação"));

    // The save against the status remembered at show (or at the last save).
    const QDate adm = d(2026, 1, 5);
    struct Salva {
        int mostrado, atual;
        QDate demissao;
        bool comando;
        const char* erro;
    } salvas[] = {
        {0, 1, hoje, true, ""},
        {0, 1, adm, true, ""}, // dismissed on the admission day
        {0, 1, QDate(), false, "É obrigatório o preenchimento da data de demissão."},
        {0, 1, d(2025, 12, 31), false, "A data de demissão não pode ser menor que a data de admissão."},
        // Saved already in this show (before a child form): no second "D".
        {1, 1, hoje, false, ""},
        {1, 0, QDate(), false, ""}, // a reactivation sends nothing
        {0, 0, QDate(), false, ""},
    };
    for (const Salva& s : salvas) {
        const SalvaAdmissao r = fSalvaAdmissao(s.mostrado, s.atual, adm, s.demissao);
        EXPECT_EQ(r.demissao, s.comando) << s.mostrado << "->" << s.atual;
        EXPECT_EQ(r.erro, QString::fromUtf8(s.erro)) << s.mostrado << "->" << s.atual;
    }
}

TEST(AdmissoesRegras, CommandsAndParametersCarryDatesAsDayMonthYear)
{
    // Whatever the workstation's locale.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(fComandoDemissao(7, 41, d(2026, 3, 9)), QStringLiteral("D7;41;09/03/2026;"));

    ValoresOcupacao v;
    v.empresa = 1;
    v.cliente = 7;
    v.local = 0;
    v.funcionario = 12;
    v.mapa = 30;
    v.ocupacao = 55;
    v.lotacao = 8;
    v.cargo = 9;
    v.data = d(2026, 2, 1);
    v.usuario = 3;
    EXPECT_EQ(fComandoInicioOcupacao(v), QStringLiteral("I1;7;0;30;55;8;9;01/02/2026;;3;"))
        << "the ninth value empty";
    v.data = d(2026, 11, 30);
    EXPECT_EQ(fComandoFinalOcupacao(v), QStringLiteral("F1;7;0;12;30;55;30/11/2026;3;"));
    v.mapa = 0;
    EXPECT_EQ(fComandoInicioOcupacao(v), QStringLiteral("I1;7;0;;55;8;9;30/11/2026;;3;")) << "no map: empty";
    EXPECT_EQ(fComandoFinalOcupacao(v), QStringLiteral("F1;7;0;12;;55;30/11/2026;3;"));

    EXPECT_EQ(fParametrosPPP(7, 12, 41, QDate()), QStringLiteral("7;12;41;0;"));
    EXPECT_EQ(fParametrosPPP(7, 12, 41, d(2026, 6, 30)), QStringLiteral("7;12;41;0;30/06/2026;"));
    EXPECT_EQ(fParametrosPPP(7, 12, 41, QDate(), 1), QStringLiteral("7;12;41;1;")) << "the CBO's activity";
    EXPECT_EQ(fParametrosPPP(7, 12, 41, d(2026, 6, 30), 1), QStringLiteral("7;12;41;1;30/06/2026;"));
    EXPECT_EQ(fParametrosReciboPPP(1, 7, 12), QStringLiteral("1;7;12;"));
    QLocale::setDefault(antes);
}

TEST(AdmissoesRegras, OccupationDateLines)
{
    const QDate adm = d(2026, 1, 10), dem = d(2026, 10, 31);
    const QString antesAdmissao = QStringLiteral("- A data início da Ocupação não pode ser menor que a data de admissão");
    const QString depoisDemissao = QStringLiteral("- A data final da Ocupação não pode ser maior que a data de demissão");
    const QString finalAntes = QStringLiteral("- A data final da Ocupação não pode ser menor que a data de início");
    struct Caso {
        QDate inicio, final, demissao;
        QStringList linhas;
    } casos[] = {
        {adm, QDate(), QDate(), {}},
        {adm, dem, dem, {}},
        {adm.addDays(-1), QDate(), QDate(), {antesAdmissao}},
        {adm, dem.addDays(1), dem, {depoisDemissao}},
        {adm, dem.addDays(1), QDate(), {}}, // no dismissal: no limit
        {d(2026, 5, 1), d(2026, 4, 30), QDate(), {finalAntes}},
        {adm.addDays(-5), adm.addDays(-6), d(2025, 1, 1), {antesAdmissao, depoisDemissao, finalAntes}},
        {QDate(), QDate(), QDate(), {}}, // an empty start is the required-field line's
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fLinhasDatasOcupacao(c.inicio, c.final, adm, c.demissao), c.linhas)
            << c.inicio.toString().toStdString() << " " << c.final.toString().toStdString();
}

TEST(AdmissoesRegras, NewOccupationRefusalsAndFinalisation)
{
    struct Caso {
        bool afastado;
        int atendimento, ocupacao;
        const char* recusa;
    } casos[] = {
        {false, 0, 0, ""},
        {true, 0, 0, "Funcionário encontra-se afastado. Feche o seu registro de afastamento para prosseguir."},
        {true, 15, 9, "Funcionário encontra-se afastado. Feche o seu registro de afastamento para prosseguir."},
        {false, 15, 9, "Existe atendimento em aberto neste estabelecimento. Atendimento nº: 15"},
        {false, 0, 9, "Já existe uma ocupação em aberto neste estabelecimento. 9"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fRecusaNovaOcupacao(c.afastado, c.atendimento, c.ocupacao), QString::fromUtf8(c.recusa));

    EXPECT_EQ(fErroFinalizacao(d(2026, 1, 1), QDate()),
              QStringLiteral("É obrigatório o preenchimento da data final da Ocupação."));
    EXPECT_EQ(fErroFinalizacao(d(2026, 1, 2), d(2026, 1, 1)),
              QStringLiteral("A data final não pode ser menor que a data de início da Ocupação."));
    EXPECT_EQ(fErroFinalizacao(d(2026, 1, 1), d(2026, 1, 1)), QString());
}

TEST(AdmissoesRegras, S2240AndMainOccupation)
{
    const QString s = QStringLiteral("0"), n = QStringLiteral("1");
    EXPECT_TRUE(fS2240Aberto(s, s));
    EXPECT_FALSE(fS2240Aberto(n, s));
    EXPECT_FALSE(fS2240Aberto(s, n));
    EXPECT_FALSE(fS2240Aberto(s, QString())) << "an unset client switch is not a yes";
    struct Aba {
        bool salva, aberto;
        int escolha;
        bool visivel;
    } abas[] = {
        {true, true, 3, true},  {true, true, 2, true},   {true, true, 1, false},
        {false, true, 3, false}, {true, false, 3, false}, {true, true, 0, false},
    };
    for (const Aba& a : abas)
        EXPECT_EQ(fAbaS2240Visivel(a.salva, a.aberto, a.escolha), a.visivel) << a.salva << a.aberto << a.escolha;

    EXPECT_TRUE(fLotacaoPrincipalHabilitada(55, 0, 0));
    EXPECT_TRUE(fLotacaoPrincipalHabilitada(55, 0, 54));
    EXPECT_FALSE(fLotacaoPrincipalHabilitada(0, 0, 0)) << "no id yet: nothing to make main";
    EXPECT_FALSE(fLotacaoPrincipalHabilitada(55, 0, 55)) << "already the main one";
    EXPECT_FALSE(fLotacaoPrincipalHabilitada(55, 1, 0)) << "a client without contract";
}

// --- An occupation's risk factors ---------------------------------------------------------------------------

TEST(LotaRiscosRegras, TheCombosStoreTheirIndexOrTheIndexPlusOne)
{
    // Each combo: the value its first and last items store.
    const struct {
        const char* campo;
        int itens, primeiro;
    } combos[] = {{"tpAval", 2, 1},        {"Insalubre", 3, 0},     {"InsalubrePct", 10, 1}, {"Periculoso", 3, 0},
                  {"PericulosoPct", 2, 1}, {"indAposentEsp", 3, 0}, {"utilizEPI", 3, 0},     {"utilizEPC", 3, 0}};
    const QList<vemo::riskmaps::ComboRisco> lista = fCombosLotaRisco();
    ASSERT_EQ(lista.size(), std::size(combos));
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const auto& c = lista[i];
        SCOPED_TRACE(c.sCampo);
        EXPECT_STREQ(c.sCampo, combos[i].campo);
        EXPECT_EQ(c.Itens.size(), combos[i].itens);
        EXPECT_EQ(fValorCombo(c, 0), combos[i].primeiro);
        EXPECT_EQ(fValorCombo(c, int(c.Itens.size()) - 1), combos[i].primeiro + combos[i].itens - 1);
        EXPECT_EQ(fItemCombo(c, combos[i].primeiro), 0) << "the stored value shows its item";
        EXPECT_EQ(fItemCombo(c, QVariant()), -1) << "an empty value shows none";
    }
    const auto& pct = lista[2];
    EXPECT_EQ(pct.Itens.first(), QStringLiteral("5% (grau mínimo)"));
    EXPECT_EQ(pct.Itens.last(), QStringLiteral("40% (grau máximo)"));
    EXPECT_EQ(lista[6].Itens, (QStringList{QStringLiteral("Não Aplicável"), QStringLiteral("Não utilizado"),
                                           QStringLiteral("Utilizado")}));
}

TEST(LotaRiscosRegras, RequirementsFollowTheEvaluationAndTheClassification)
{
    using namespace vemo::riskmaps;
    // tpAval: quantitative requires level, unit and technique; anything
    // else (qualitative, none) requires none of them.
    const struct {
        QVariant tpAval;
        bool obrigatorio;
    } avaliacoes[] = {{1, true}, {2, false}, {QVariant(), false}};
    for (const auto& a : avaliacoes)
        EXPECT_EQ(fMedicaoObrigatoria(a.tpAval), a.obrigatorio) << a.tpAval.toString().toStdString();
    EXPECT_EQ(fCamposMedicao(), (QStringList{QStringLiteral("Nivel_Obtido1"), QStringLiteral("ID_UniMedida"),
                                             QStringLiteral("ID_TecUtilizada")}));
    // The percentage only under "Sim" of an enabled classification.
    EXPECT_TRUE(fPctHabilitado(true, 1));
    EXPECT_FALSE(fPctHabilitado(true, 0));
    EXPECT_FALSE(fPctHabilitado(true, 2));
    EXPECT_FALSE(fPctHabilitado(false, 1));
    // PPE: included only while "Utilizado"; existing rows stay listed.
    EXPECT_FALSE(fBotoesEPI(1, true).bIncluir);
    EXPECT_FALSE(fBotoesEPI(1, true).bEditar);
    EXPECT_TRUE(fBotoesEPI(2, true).bEditar);
    EXPECT_FALSE(fBotoesEPI(2, false).bExcluir);
    EXPECT_TRUE(fBotoesEPC(2, true).bEficaz);
    EXPECT_FALSE(fBotoesEPC(0, true).bExcluir);
}

TEST(LotaRiscosRegras, ANewRowFromThePickerStartsQuantitativeWithNothingIdentified)
{
    const QList<QPair<QString, QVariant>> padroes = fPadroesRiscoOcupacao();
    QStringList texto;
    for (const auto& [campo, v] : padroes)
        texto << campo + u'=' + v.toString();
    EXPECT_EQ(texto.join(u' '), QStringLiteral("Orig_Registro=3 Insalubre=0 InsalubrePct=1 Periculoso=0 PericulosoPct=1"
                                               " tpAval=1 indAposentEsp=0 utilizEPI=0 utilizEPC=0 eficEpc=0"));
}

TEST(LotaRiscosRegras, TheExposureLiesWithinTheOccupation)
{
    const QString antes = QStringLiteral("- A data início da exposião não pode ser menor que a data de início da lotação");
    const QString invertida = QStringLiteral("- A data final da exposião não pode ser menor que a data de início");
    const QString depois = QStringLiteral("- A data final da exposião não pode ser maior que a data de final da lotação");
    const QDate inicioOcup = d(2025, 3, 1), finalOcup = d(2025, 12, 31);
    const struct {
        const char* caso;
        QDate inicio, final, finalOcupacao;
        QStringList linhas;
    } casos[] = {
        {"inside", d(2025, 3, 1), d(2025, 12, 31), finalOcup, {}},
        {"no end in a finished occupation", d(2025, 4, 1), QDate(), finalOcup, {}},
        {"starts before the occupation", d(2025, 2, 28), QDate(), finalOcup, {antes}},
        {"ends before it starts", d(2025, 5, 1), d(2025, 4, 30), finalOcup, {invertida}},
        {"ends after the occupation", d(2025, 5, 1), d(2026, 1, 1), finalOcup, {depois}},
        {"an open occupation has no end to pass", d(2025, 5, 1), d(2030, 1, 1), QDate(), {}},
        {"every rule broken, in order", d(2025, 2, 1), d(2025, 1, 1), d(2024, 12, 31), {antes, invertida, depois}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fLinhasDatasExposicao(c.inicio, c.final, inicioOcup, c.finalOcupacao), c.linhas) << c.caso;
}

// --- Stability periods ----------------------------------------------------------------------------------------

TEST(LotaRiscosRegras, StabilityRequirementsAndRefusals)
{
    // The end date: the CIPA type or a period being finished.
    EXPECT_TRUE(fFinalEstabilidadeObrigatorio(2, false));
    EXPECT_TRUE(fFinalEstabilidadeObrigatorio(1, true));
    EXPECT_FALSE(fFinalEstabilidadeObrigatorio(1, false));
    // The membership: the CIPA type of an open period.
    EXPECT_TRUE(fMembroCIPAHabilitado(2, true));
    EXPECT_FALSE(fMembroCIPAHabilitado(2, false));
    EXPECT_FALSE(fMembroCIPAHabilitado(1, true));

    const QString antes = QStringLiteral("A data final não pode ser menor que a data de início.");
    const QString membro = QStringLiteral("É obrigatório o preenchimento do membro da CIPA.");
    const struct {
        QDate inicio, final;
        int tipo, membroCIPA;
        QString mensagem;
        CampoEstabilidade campo;
    } casos[] = {
        {d(2025, 1, 1), d(2026, 1, 1), 2, 2, QString(), CampoEstabilidade::Nenhum},
        {d(2025, 1, 1), QDate(), 1, 0, QString(), CampoEstabilidade::Nenhum},
        {d(2025, 1, 1), d(2024, 12, 31), 1, 0, antes, CampoEstabilidade::DataFinal},
        {d(2025, 1, 1), d(2026, 1, 1), 2, 0, membro, CampoEstabilidade::MembroCIPA},
        {d(2025, 1, 1), d(2024, 1, 1), 2, 0, antes, CampoEstabilidade::DataFinal},
    };
    for (const auto& c : casos) {
        const RecusaEstabilidade r = fRecusaEstabilidade(c.inicio, c.final, c.tipo, c.membroCIPA);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
    // Leaving the CIPA type resets the membership; staying or arriving keeps it.
    EXPECT_EQ(fMembroCIPAGravado(2, 1, 3), 0);
    EXPECT_EQ(fMembroCIPAGravado(2, 2, 3), 3);
    EXPECT_EQ(fMembroCIPAGravado(0, 2, 1), 1);
    EXPECT_EQ(fLegendaAutorizacao(1), QStringLiteral("Autorizar Demissional"));
    EXPECT_EQ(fLegendaAutorizacao(0), QStringLiteral("Cancelar Autorização"));
}

} // namespace
