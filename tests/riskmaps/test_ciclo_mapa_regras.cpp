// The life cycle's decisions without a screen: the missing items of each
// step in their order (dates equal to a limit pass; only the first missing
// PCMSO copy is listed), the validity mode with the previous map and the
// renewal's period, the buttons by the states, the addenda's include; the
// working tables' code texts and the defaults of a new risk and exam.

#include "riskmaps/UCicloMapaRegras.h"
#include "riskmaps/UMapaRiscosTabelas.h"

#include <gtest/gtest.h>

using namespace vemo::riskmaps;

namespace {

// The validity used across these tests, 1 March 2024 to 28 February 2025. Both days count as
// inside it, so the cases step one day outside to get a refusal.
const QDate kIni(2024, 3, 1);
const QDate kFim(2025, 2, 28);

// A record with nothing missing. The cases each start from it and spoil a few fields, so a new
// mandatory field in the rule must also be filled here or every case gains an extra line.
DadosFinalizarPPRA ppraCompleto()
{
    DadosFinalizarPPRA d;
    d.dIniPPRA = kIni;
    d.dFinPPRA = kFim;
    d.dLevPPRA = kIni;
    d.bQtdeFuncLev = true;
    d.iResponsaveis = 2;
    d.bRespRegistros = true;
    d.bPrestadora = d.bPrincipalResp = d.bRepresentante = true;
    // The first value 1 means the document is not generated, so no slot asks for a copy although
    // none has one.
    d.Slots = {SlotDocumento{1, false}, SlotDocumento{1, false}, SlotDocumento{1, false}, SlotDocumento{1, false}};
    return d;
}

// The rule gathers all the missing items instead of stopping at the first, and the order of the
// list is part of what is tested.
TEST(CicloMapa, FinishingAPPRAListsWhatIsMissingInOrder)
{
    const struct {
        const char* caso;
        std::function<void(DadosFinalizarPPRA&)> muda;
        QStringList esperado;
    } casos[] = {
        {"complete", [](DadosFinalizarPPRA&) {}, {}},
        {"revision dated on the end passes",
         [](DadosFinalizarPPRA& d) {
             // Type 2 turns on the checks of the revision. With type 1 its date and reason are
             // ignored, as a later case shows.
             d.Tipo_LevPPRA = 2;
             d.sMotivo = QStringLiteral("Mudança de layout");
             d.dRevisao = kFim;
         },
         {}},
        {"revision dated on the start passes",
         [](DadosFinalizarPPRA& d) {
             // The reason is left empty here and is still not reported, because bMotivoVisivel is
             // false.
             d.Tipo_LevPPRA = 2;
             d.dRevisao = kIni;
         },
         {}},
        {"revision after the end, reason visible and empty",
         [](DadosFinalizarPPRA& d) {
             // With the reason visible, its absence is listed ahead of the date, which is 1 March
             // 2025, one day past the end.
             d.Tipo_LevPPRA = 2;
             d.bMotivoVisivel = true;
             d.dRevisao = kFim.addDays(1);
         },
         {QStringLiteral("- Motivo da Revisão"), QStringLiteral("- Data da Revisão maior que a Data Final")}},
        {"revision before the start",
         [](DadosFinalizarPPRA& d) {
             // One day before the start is 29 February 2024, so the date is refused as too early.
             d.Tipo_LevPPRA = 2;
             d.dRevisao = kIni.addDays(-1);
         },
         {QStringLiteral("- Data da Revisão menor que a Data do PPRA")}},
        {"revision without a date",
         [](DadosFinalizarPPRA& d) { d.Tipo_LevPPRA = 2; },
         {QStringLiteral("- Data da Revisão")}},
        {"a renewal does not look at the revision",
         [](DadosFinalizarPPRA& d) { d.Tipo_LevPPRA = 1; },
         {}},
        {"nothing filled",
         [](DadosFinalizarPPRA& d) { d = DadosFinalizarPPRA{}; },
         {QStringLiteral("- Responsáveis pela Elaboração PPRA"), QStringLiteral("- Data do Levantamento"),
          QStringLiteral("- Data do PPRA"), QStringLiteral("- Quantidade de Funcionários"),
          QStringLiteral("- Prestadora Responsável pela Elaboração"),
          QStringLiteral("- Principal Responsável pelos Registros Ambientais"),
          QStringLiteral("- Responsável pelos Registros Ambientais (PPP)"),
          QStringLiteral("- Representante Designado(a) pelo Empregador")}},
        {"responsibles, none for the records",
         [](DadosFinalizarPPRA& d) { d.bRespRegistros = false; },
         {QStringLiteral("- Responsável pelos Registros Ambientais (PPP)")}},
        {"two standard copies missing: both",
         [](DadosFinalizarPPRA& d) {
             // Slots 0 and 3 need a copy and have none, slot 1 has its copy, and slot 2 keeps the
             // choice that needs none. Both missing ones must be listed.
             d.Slots[0] = SlotDocumento{0, false};
             d.Slots[1] = SlotDocumento{0, true};
             d.Slots[3] = SlotDocumento{0, false};
         },
         {QStringLiteral("- Upload do Documento Base)"), QStringLiteral("- Upload do Documento Pontos de Avaliação")}},
        {"customised: the base only",
         [](DadosFinalizarPPRA& d) {
             // With customised documentation only slot 0 counts, and under another text. Slot 1
             // lacks its copy too but is not listed.
             d.tpDocumentacao = 1;
             d.Slots[0] = SlotDocumento{0, false};
             d.Slots[1] = SlotDocumento{0, false};
         },
         {QStringLiteral("- Upload do PPRA Personalizado")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets its own complete record, so no change carries over.
        DadosFinalizarPPRA d = ppraCompleto();
        c.muda(d);
        // The whole list is compared, so an extra item or a different order fails as well.
        EXPECT_EQ(fFaltasFinalizarPPRA(d), c.esperado);
    }
}

TEST(CicloMapa, FinishingALTCATListsItsItemsAndEveryMissingCopy)
{
    // Nothing but the slots is filled, so every item of the LTCAT is expected, followed by both
    // missing copies.
    DadosFinalizarLTCAT d;
    d.Slots = {SlotDocumento{0, false}, SlotDocumento{0, false}};
    EXPECT_EQ(fFaltasFinalizarLTCAT(d),
              (QStringList{QStringLiteral("- Data de Realização do LTCAT"),
                           QStringLiteral("- Prestadora Responsável pela Elaboração"),
                           QStringLiteral("- Profissional Técnico Responsável pelo Elaboração"),
                           QStringLiteral("- Representante Designado(a) pelo Empregador"),
                           QStringLiteral("- Upload do Documento Base"), QStringLiteral("- Upload da Tabela (Avaliação)")}));
    // The items are filled but the slots still lack their copies. Customised documentation reduces
    // the two upload lines to one, for slot 0.
    d.dLevLTCAT = kIni;
    d.bPrestadora = d.bProfissional = d.bRepresentante = true;
    d.tpDocumentacao = 1;
    EXPECT_EQ(fFaltasFinalizarLTCAT(d), QStringList{QStringLiteral("- Upload do LTCAT Personalizado")});
    // Slot 0 now needs no copy. Slot 1 still lacks its own, which would be reported under the
    // standard documentation.
    d.Slots = {SlotDocumento{1, false}, SlotDocumento{0, false}};
    EXPECT_TRUE(fFaltasFinalizarLTCAT(d).isEmpty()) << "customised: the table is not looked at";
}

// Unlike the PPRA and the LTCAT, the copies here stop at the first one missing, while the other
// items are still all listed.
TEST(CicloMapa, PuttingThePCMSOInForceChecksTheStartAndOnlyTheFirstMissingCopy)
{
    // Today falls inside the PPRA's validity, so a start later than today can be tested without
    // also passing the validity's end.
    const QDate hoje(2024, 6, 10);
    // Only the start date varies between the cases; everything else is complete except the copies.
    const auto dados = [&](const QDate& inicio) {
        DadosVigenciaPCMSO d;
        d.dIniPCMSO = inicio;
        d.dHoje = hoje;
        d.dIniPPRA = kIni;
        d.dFinPPRA = kFim;
        d.bPrestadora = true;
        d.iResponsaveis = 1;
        // Slot 0 needs no copy, slot 1 has one, and slots 2 and 3 both lack theirs. Only slot 2
        // may appear in the list.
        d.Slots = {SlotDocumento{1, false}, SlotDocumento{0, true}, SlotDocumento{0, false}, SlotDocumento{0, false}};
        return d;
    };
    const QString copia = QStringLiteral("- upload da Tabela II (NR32)");
    // The missing copy is expected in every case, which shows that a refused date does not end the
    // check. A null date gives only its own line and is not compared with the limits.
    const struct {
        QDate inicio;
        QStringList esperado;
    } casos[] = {
        {hoje, {copia}},                // today passes
        {kIni, {copia}},                // the PPRA's start passes
        {hoje.addDays(1), {QStringLiteral("- Data Início maior que a Data de Hoje"), copia}},
        {kIni.addDays(-1), {QStringLiteral("- Data Início menor que a Data Vigência do PPRA"), copia}},
        {QDate(), {QStringLiteral("- Data Início da Vigência do PCMSO"), copia}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(fFaltasVigenciaPCMSO(dados(c.inicio)), c.esperado);
    }
    // The PPRA's end passes as start; after it, not.
    DadosVigenciaPCMSO d = dados(kFim);
    // Today is moved to 30 March 2025, otherwise a start on the validity's last day would be
    // refused as later than today.
    d.dHoje = kFim.addDays(30);
    EXPECT_EQ(fFaltasVigenciaPCMSO(d), QStringList{copia});
    // 1 March 2025 is still before that today, so the only date refusal left is the one for the
    // PPRA's end.
    d.dIniPCMSO = kFim.addDays(1);
    EXPECT_EQ(fFaltasVigenciaPCMSO(d), (QStringList{QStringLiteral("- Data Início maior que a Data Vigência do PPRA"), copia}));
    // Customised documentation: no copy is looked at; the rest in order.
    d = dados(hoje);
    // Slots 2 and 3 still lack their copies, but with customised documentation no upload line is
    // expected.
    d.tpDocumentacao = 1;
    d.bPrestadora = false;
    d.iResponsaveis = 0;
    EXPECT_EQ(fFaltasVigenciaPCMSO(d), (QStringList{QStringLiteral("- Prestadora Responsável pela Elaboração"),
                                                     QStringLiteral("- Os Responsáveis pela Elaboração")}));
}

// The mode combines two facts: whether there is a site and whether an older map is in force. The
// previous map is filled only in the second case.
TEST(CicloMapa, TheValidityModeAndThePreviousMapFollowTheMapInForce)
{
    // A site adds 1 and an older map in force adds 2, so site 7 with map 50 and map 40 in force
    // gives mode 3. Older means a lower id: 50 against itself or against 60 is not a renewal.
    const struct {
        int local, mapa, vigente, modo, anterior;
    } casos[] = {
        {0, 50, 0, 0, 0},   // the client company, none in force
        {7, 50, 0, 1, 0},   // a site, none in force
        {0, 50, 40, 2, 40}, // the client's older map: a renewal
        {7, 50, 40, 3, 40}, // the site's older map
        {7, 50, 50, 1, 0},  // itself
        {7, 50, 60, 1, 0},  // a newer one is no previous map
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.local << "/" << c.mapa << "/" << c.vigente);
        const ModoVigencia m = fModoVigencia(c.local, c.mapa, c.vigente);
        EXPECT_EQ(m.iModo, c.modo);
        EXPECT_EQ(m.iMapaAnterior, c.anterior);
        // Renovacao must agree with the mode: true for 2 and 3, false for 0 and 1.
        EXPECT_EQ(m.Renovacao(), c.modo >= 2);
    }
    const QDate revisao(2024, 8, 1);
    const QDate fimAnterior(2024, 12, 31);
    // With type 2 the period shrinks to the revision's day, 1 August 2024 for both ends, and the
    // other two dates are not used.
    const PeriodoRenovacao r = fPeriodoRenovacao(2, revisao, kIni, fimAnterior);
    EXPECT_EQ(r.dInicio, revisao);
    EXPECT_EQ(r.dFinal, revisao);
    // With type 1 the revision's date is ignored, and the period runs from 1 March 2024 to the
    // previous map's end, 31 December 2024.
    const PeriodoRenovacao n = fPeriodoRenovacao(1, revisao, kIni, fimAnterior);
    EXPECT_EQ(n.dInicio, kIni);
    EXPECT_EQ(n.dFinal, fimAnterior);
}

// The buttons are worked out from the states alone. After the first check a single record is
// carried through the stages, so each block depends on the values set before it.
TEST(CicloMapa, TheButtonsFollowTheStoredStates)
{
    // A map not yet saved: only the caption for starting the PPRA is ready, and the later steps
    // stay disabled.
    EstadoCiclo novo;
    BotoesCiclo b = fBotoesCiclo(novo);
    EXPECT_EQ(b.sElaborarPPRA, QStringLiteral("Elaborar PPRA"));
    EXPECT_FALSE(b.bFinalizarPPRA || b.bElaborarLTCAT || b.bElaborarPCMSO || b.bReabrirMR || b.bIncluirAdendo);

    EstadoCiclo e;
    e.bGravado = true;
    e.Status_PPRA = 1;
    e.Status_PCMSO = 1; // as a reopened map leaves it
    b = fBotoesCiclo(e);
    EXPECT_TRUE(b.bFinalizarPPRA);
    EXPECT_FALSE(b.bElaborarLTCAT);
    EXPECT_FALSE(b.bVigenciaPCMSO) << "the PCMSO goes in force only after the PPRA is finished";

    // Finishing the PPRA is what opens the LTCAT and the PCMSO. Both are at 1 here, so each can be
    // elaborated and also closed by its own step.
    e.Status_PPRA = 2;
    e.Status_LTCAT = 1;
    e.Status_PCMSO = 1;
    b = fBotoesCiclo(e);
    EXPECT_EQ(b.sElaborarPPRA, QStringLiteral("Consultar PPRA"));
    EXPECT_EQ(b.sElaborarLTCAT, QStringLiteral("Elaborar LTCAT"));
    EXPECT_TRUE(b.bElaborarLTCAT && b.bFinalizarLTCAT && b.bElaborarPCMSO && b.bVigenciaPCMSO);
    EXPECT_TRUE(b.bReabrirMR) << "an open map with its PPRA finished";
    EXPECT_FALSE(b.bReabrirPCMSO);
    // Visible and enabled are separate answers: the states enable the reopening, while
    // bReabrirPermitido decides whether it is shown.
    EXPECT_FALSE(b.bReabrirVisivel) << "resource 14 not held";

    // Concluded, not (or no longer) the map in force: nothing reopens, no addendum.
    e.Status = 1;
    // bVigente is still false at this point, which is why even the finished PCMSO can't be
    // reopened.
    e.Status_PCMSO = 2;
    b = fBotoesCiclo(e);
    EXPECT_EQ(b.sElaborarPCMSO, QStringLiteral("Consultar PCMSO"));
    EXPECT_FALSE(b.bVigenciaPCMSO || b.bReabrirMR || b.bReabrirPCMSO || b.bIncluirAdendo);
    // Being the map in force enables the reopenings and the new addendum of a concluded map.
    e.bVigente = true;
    e.bReabrirPermitido = true;
    b = fBotoesCiclo(e);
    EXPECT_TRUE(b.bReabrirMR && b.bReabrirPCMSO && b.bIncluirAdendo && b.bReabrirVisivel);
}

// The last addendum's states are its status, PPRA part and PCMSO part, checked as PPRA, then
// PCMSO, then status. So {0, 1, 1} is refused for the PPRA although all three are unfinished, and
// {0, 2, 2} only for being open.
TEST(CicloMapa, ANewAddendumWaitsForTheLastOne)
{
    const struct {
        bool tem;
        UltimoAdendo ultimo;
        QString esperado;
    } casos[] = {
        {false, {}, {}},
        {true, {1, 2, 2}, {}},
        {true, {1, 1, 0}, QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo do PPRA em andamento.")},
        {true, {1, 2, 1}, QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo do PCMSO em andamento.")},
        {true, {0, 2, 2}, QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo em aberto.")},
        {true, {0, 1, 1}, QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo do PPRA em andamento.")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fRecusaNovoAdendo(c.tem, c.ultimo), c.esperado);
}

TEST(TabelasMapa, CodeTextsAndTheDefaultsOfANewRiskAndExam)
{
    // Sequence 0 is the initial survey and has its own text; a later one is shown as an addendum
    // padded to two digits.
    EXPECT_EQ(fTextoLevantamento(0), QStringLiteral("Inicial"));
    EXPECT_EQ(fTextoLevantamento(3), QStringLiteral("Adendo 03"));
    EXPECT_EQ(fTextoItem(fItensStatusAmbiente(), 3), QStringLiteral("Em Andamento"));
    EXPECT_EQ(fTextoItem(fItensInsalubrePct(), 10, 1), QStringLiteral("40% (grau máximo)"));
    EXPECT_EQ(fTextoItem(fItensPericulosoPct(), 3, 1), QString()) << "outside the list";
    EXPECT_EQ(fTextoItem(fItensConsideracao(1), 2), QStringLiteral("Abaixo do Mínimo Exigido"));
    EXPECT_EQ(fItensPrioridade().size(), 14);
    EXPECT_EQ(fItensPrioridade().value(13), QStringLiteral("Todos os Meses"));
    // The code is padded to two digits, but 0 stands for no code and gives an empty text, not
    // "00".
    EXPECT_EQ(fTextoGFIP(4), QStringLiteral("04"));
    EXPECT_EQ(fTextoGFIP(0), QString());

    // The agent has a tolerance limit but no unit of measure, so the defaults can be checked both
    // with and without a value.
    AgenteEscolhido a;
    a.ID_Risco = 1;
    a.ID_Agente = 12;
    a.Limite_Tolerancia = 85.0;
    a.PPRA = 0;
    a.LTCAT = 0;
    // A field that is not among the defaults gives an invalid QVariant, which tells a field left
    // out from one set to 0.
    const auto valor = [](const QList<QPair<QString, QVariant>>& v, const char* campo) {
        for (const auto& [c, x] : v)
            if (c == QLatin1String(campo))
                return x;
        return QVariant();
    };
    const auto ppra = fPadroesNovoRisco(a, 2, false, 7);
    EXPECT_EQ(valor(ppra, "ID_AdendoSeq").toInt(), 2);
    EXPECT_EQ(valor(ppra, "Exposicao_Diaria").toInt(), 800);
    EXPECT_EQ(valor(ppra, "Limite_Tolerancia").toDouble(), 85.0);
    // The unit must be left out of the defaults altogether, not written as 0.
    EXPECT_FALSE(valor(ppra, "ID_UniMedida").isValid()) << "the agent has none";
    EXPECT_EQ(valor(ppra, "tpAval").toInt(), 1);
    EXPECT_EQ(valor(ppra, "Orig_Registro").toInt(), 1);
    EXPECT_EQ(valor(ppra, "PPRA").toInt(), 0);
    EXPECT_EQ(valor(ppra, "Status").toInt(), 2);
    // The same agent, added from the LTCAT: the origin changes from 1 to 2 and PPRA becomes 1,
    // although the agent itself carries 0.
    const auto ltcat = fPadroesNovoRisco(a, 0, true, 7);
    EXPECT_EQ(valor(ltcat, "Orig_Registro").toInt(), 2);
    EXPECT_EQ(valor(ltcat, "PPRA").toInt(), 1) << "an LTCAT risk is not the PPRA's";

    const auto exame = fPadroesNovoExame(0, 1);
    EXPECT_EQ(valor(exame, "Tipo_Convocacao").toInt(), 3);
    EXPECT_EQ(valor(exame, "LimSupIdade3").toInt(), 45);
    EXPECT_EQ(valor(exame, "Status").toInt(), 2);
    // Obrig_Dem and ObrigDem_Exame are two fields with similar names and different defaults, 0 and
    // 1, so both are checked.
    EXPECT_EQ(valor(exame, "Obrig_Dem").toInt(), 0);
    EXPECT_EQ(valor(exame, "ObrigDem_Exame").toInt(), 1);
}

} // namespace
