// The elaboration editor's decisions without a screen: the modes, the marks
// and which part of the map may change, the S-1060 state that forbids an
// environment's delete, the structure actions' guards by mode, what an
// agent chosen in the picker does by survey, the rows' colours, the buttons
// of the lists and the command texts of the applies.

#include "riskmaps/UMRPPRARegras.h"

#include "platform/data/ClientDataSet.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::riskmaps;

namespace {

// Nine table rows run fModoEditor over the modes 0 to 5 and 9 with the LTCAT's status beside each.
// A value it does not know is not refused: it gets mode 0's title and filter, and bValido false is
// what sets it apart.
TEST(EditorElaboracao, EachModeHasItsTitleRisksFilterAndTabs)
{
    const struct {
        int modo;
        int statusLTCAT;
        const char* titulo;
        const char* filtro;
        // concLTCAT needs both a mode that looks at the LTCAT and a status other than 0. Mode 1
        // gives false with status 0 and true with status 1, while mode 0 stays false even with
        // status 1.
        bool exames, concLTCAT, valido;
    } casos[] = {
        {0, 1, "Vemo® q5 - Elaboração do Programa de Prevenção de Riscos Ambientais - PPRA",
         "Orig_Registro = 1  OR PPRA = 0", false, false, true},
        {1, 0, "Vemo® q5 - Elaboração Laudo Técnico das Condições Ambientais do Trabalho - LTCAT",
         "Orig_Registro = 2  OR LTCAT = 0", false, false, true},
        {1, 1, "Vemo® q5 - Elaboração Laudo Técnico das Condições Ambientais do Trabalho - LTCAT",
         "Orig_Registro = 2  OR LTCAT = 0", false, true, true},
        {2, 0, "Vemo® q5 - Elaboração Programa de Controle Médico de Saúde Ocupacional - PCMSO", "", true, false, true},
        {2, 2, "Vemo® q5 - Elaboração Programa de Controle Médico de Saúde Ocupacional - PCMSO", "", true, true, true},
        {4, 1, "Vemo® q5 - Elaboração do Adendo PPRA - (Revisões)", "Orig_Registro = 1  OR PPRA = 0", false, true,
         true},
        {5, 0, "Vemo® q5 - Elaboração do Adendo PCMSO - (Revisões)", "", true, false, true},
        // 3 and any other value: read only under the PPRA's title
        {3, 1, "Vemo® q5 - Elaboração do Programa de Prevenção de Riscos Ambientais - PPRA",
         "Orig_Registro = 1  OR PPRA = 0", false, false, false},
        {9, 1, "Vemo® q5 - Elaboração do Programa de Prevenção de Riscos Ambientais - PPRA",
         "Orig_Registro = 1  OR PPRA = 0", false, false, false},
    };
    for (const auto& c : casos) {
        const ModoEditor m = fModoEditor(c.modo, c.statusLTCAT);
        SCOPED_TRACE(c.modo);
        // The titles hold accents and the ® sign, so the literals are read as UTF-8; read as
        // Latin-1, each of those characters would become two and the comparison would fail.
        EXPECT_EQ(m.sTitulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(m.sFiltroRiscos, QString::fromUtf8(c.filtro));
        EXPECT_EQ(m.bExames, c.exames);
        EXPECT_EQ(m.bConcLTCAT, c.concLTCAT);
        EXPECT_EQ(m.bValido, c.valido);
    }
}

// The marks are numbers, not booleans: 2 when changes are allowed and 0 when they are not. Each
// mode is judged by the status of its own programme, and the two addendum modes by the addenda's
// own statuses.
TEST(EditorElaboracao, TheEditableMarkFollowsTheProgrammeElaborated)
{
    EstadosEditor aberto;
    // Status 1 stands for a programme still open. The addendum statuses are left at their
    // defaults, and modes 4 and 5 must still come out open, so those defaults have to count as not
    // finished.
    aberto.Status_PPRA = aberto.Status_LTCAT = aberto.Status_PCMSO = 1;
    EstadosEditor finalizado;
    finalizado.Status_PPRA = finalizado.Status_LTCAT = finalizado.Status_PCMSO = 2;
    finalizado.Status_PPRAAdendo = finalizado.Status_PCMSOAdendo = 2;
    // Used with modes 1 and 2, which must both keep the mark 2: a finished PPRA closes neither the
    // LTCAT nor the PCMSO.
    EstadosEditor soPPRA = aberto;
    soPPRA.Status_PPRA = 2; // a finished PPRA does not close the LTCAT
    const struct {
        int modo;
        EstadosEditor e;
        int editavel, exames;
    } casos[] = {
        {0, aberto, 2, 0},   {0, finalizado, 0, 0}, {1, soPPRA, 2, 0}, {1, finalizado, 0, 0},
        {2, soPPRA, 2, 0},   {2, finalizado, 0, 0}, {4, aberto, 2, 0}, {4, finalizado, 0, 0},
        // mode 5: never editable; only its exams' mark
        {5, aberto, 0, 2},   {5, finalizado, 0, 0}, {3, aberto, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        EXPECT_EQ(fMarcaEditavel(c.modo, c.e), c.editavel);
        // Both functions run for every row, so the table also holds that the exams' mark stays 0
        // outside mode 5, even when everything is open.
        EXPECT_EQ(fMarcaExamesAdendo(c.modo, c.e), c.exames);
    }
}

// Modes and options number the programmes differently: mode 1 is the LTCAT but its option is 2,
// and mode 2 is the PCMSO but its option is 1. Passing a mode where an option belongs would open
// the wrong part of the map.
TEST(EditorElaboracao, WhichPartOfTheMapMayChange)
{
    // fCA_MapRisco(iOpc) for each mode, editable: PPRA (0), PCMSO (1), LTCAT (2), other (3).
    const struct {
        int modo;
        bool ppra, pcmso, ltcat;
    } casos[] = {
        {0, true, false, false}, {1, false, false, true}, {2, false, true, false},
        {4, true, false, false}, {5, false, true, false}, {3, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        // The last argument is the mark. For mode 5 fMarcaEditavel gives 0, so the 2 passed here
        // matches what fMarcaExamesAdendo gives for that mode.
        EXPECT_EQ(fCA_MapRisco(0, c.modo, 2), c.ppra);
        EXPECT_EQ(fCA_MapRisco(1, c.modo, 2), c.pcmso);
        EXPECT_EQ(fCA_MapRisco(2, c.modo, 2), c.ltcat);
        EXPECT_FALSE(fCA_MapRisco(3, c.modo, 2));
        // Without the mark no mode opens any part, so the mark is a condition on top of the mode
        // and not an alternative to it.
        for (int opc = 0; opc < 3; ++opc)
            EXPECT_FALSE(fCA_MapRisco(opc, c.modo, 0)) << "not editable";
    }
}

// A true result means the environment counts as existing in eSocial and its delete must be
// refused. Without an event the second value decides alone; with one, the kind of event and how
// far it got decide.
TEST(EditorElaboracao, AnEnvironmentsS1060StateForbidsItsDelete)
{
    const QVariant nulo;
    const struct {
        const char* caso;
        // The values are given by position: the event's id, a state used when there is no event,
        // the kind of event (1 inclusion, 2 change, 3 end) and its progress. Example: {77, 2, 1,
        // 0} is a waiting inclusion and counts as existing, but the same row with 4 at the end is
        // an error and does not. The row with id 0 carries 3 and 4, an end with an error, and
        // still gives true because they are ignored.
        EstadoS1060 e;
        bool existe;
    } casos[] = {
        {"no event, sent for inclusion", {nulo, 2, nulo, nulo}, true},
        {"no event, never sent", {nulo, 0, nulo, nulo}, false},
        {"event id 0 is no event", {0, 2, 3, 4}, true},
        {"nothing known", {nulo, nulo, nulo, nulo}, false},
        {"transmitted inclusion", {77, 1, 1, 5}, true},
        {"transmitted change", {77, 1, 2, 5}, true},
        {"transmitted end", {77, 1, 3, 5}, false},
        {"change waiting", {77, 3, 2, 0}, true},
        {"end waiting", {77, 3, 3, 0}, false},
        {"inclusion waiting", {77, 2, 1, 0}, true},
        {"inclusion with an error", {77, 2, 1, 4}, false},
        {"event not transmitted yet", {77, 1, 1, 1}, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fExisteEveSocial(c.e), c.existe) << c.caso;
}

// fGuardaEstrutura answers with a reason, not a yes or no: Nenhuma lets the action go on,
// SomenteConsulta means the row can only be read, and InformeAdendo is the answer for adding under
// a row that the addendum has not taken up yet.
TEST(EditorElaboracao, TheStructureActionsGuardsByMode)
{
    using A = AcaoEstrutura;
    const Recusa N = Recusa::Nenhuma, C = Recusa::SomenteConsulta, I = Recusa::InformeAdendo;
    const LinhaLevantamento tomadoPeloAdendo{0, 0, 1, 1};      // taken up by addendum 1
    const LinhaLevantamento inicial{0, 0, 0, 0};               // of the initial survey
    // Differs from the row taken up only in its second value, which is enough to turn the answer
    // for a new position from Nenhuma into SomenteConsulta.
    const LinhaLevantamento desativadoPeloAdendo{0, 1, 1, 1};  // deactivated by addendum 1
    const LinhaLevantamento emAndamento{3, 0, 0, 0};
    const struct {
        const char* caso;
        A acao;
        // The mark and the addendum's status move together here: an addendum in progress is 2 and
        // 1, a finished one 0 and 2. A finished addendum refuses even on a row it took up, so
        // being closed outweighs the state of the row.
        int modo, editavel, levantamento, statusAdendo;
        // What the row means depends on the action. Under the same initial row in an open
        // addendum, a new environment passes, a new position or risk gives InformeAdendo, and a
        // delete gives SomenteConsulta, since an addendum may delete only what is its own.
        LinhaLevantamento linha;
        Recusa esperado;
    } casos[] = {
        {"PPRA: include environment", A::IncluirAmbiente, 0, 2, 0, 0, emAndamento, N},
        {"PPRA finished: include environment", A::IncluirAmbiente, 0, 0, 0, 0, emAndamento, C},
        {"PPRA: delete risk", A::ExcluirRisco, 0, 2, 0, 0, emAndamento, N},
        {"PPRA finished: delete position", A::ExcluirCargo, 0, 0, 0, 0, emAndamento, C},
        {"PCMSO: include risk", A::IncluirRisco, 2, 2, 0, 0, emAndamento, C},
        {"PCMSO addendum: delete environment", A::ExcluirAmbiente, 5, 0, 1, 0, tomadoPeloAdendo, C},
        {"LTCAT: include environment", A::IncluirAmbiente, 1, 2, 0, 0, emAndamento, C},
        {"LTCAT: include position", A::IncluirCargo, 1, 2, 0, 0, emAndamento, C},
        {"LTCAT: delete environment", A::ExcluirAmbiente, 1, 2, 0, 0, emAndamento, C},
        {"LTCAT: include risk", A::IncluirRisco, 1, 2, 0, 0, emAndamento, N},
        {"LTCAT finished: include risk", A::IncluirRisco, 1, 0, 0, 0, emAndamento, C},
        {"LTCAT: delete risk", A::ExcluirRisco, 1, 2, 0, 0, emAndamento, N},
        {"addendum: include environment", A::IncluirAmbiente, 4, 2, 1, 1, inicial, N},
        {"addendum finished: include environment", A::IncluirAmbiente, 4, 0, 1, 2, inicial, C},
        {"addendum: position under a row it took up", A::IncluirCargo, 4, 2, 1, 1, tomadoPeloAdendo, N},
        {"addendum: position under a row it did not take up", A::IncluirCargo, 4, 2, 1, 1, inicial, I},
        {"addendum: position under a row it deactivated", A::IncluirCargo, 4, 2, 1, 1, desativadoPeloAdendo, C},
        {"addendum finished: include position", A::IncluirCargo, 4, 0, 1, 2, tomadoPeloAdendo, C},
        {"addendum: risk under a position it did not take up", A::IncluirRisco, 4, 2, 1, 1, inicial, I},
        {"addendum: delete its own row", A::ExcluirCargo, 4, 2, 1, 1, tomadoPeloAdendo, N},
        {"addendum: delete a row of the initial survey", A::ExcluirRisco, 4, 2, 1, 1, inicial, C},
        {"addendum finished: delete its own row", A::ExcluirAmbiente, 4, 0, 1, 2, tomadoPeloAdendo, C},
        {"unknown mode", A::IncluirAmbiente, 7, 2, 0, 0, emAndamento, C},
    };
    for (const auto& c : casos) {
        // A fresh context for each case, so no value from the case before can leak into the next
        // decision.
        ContextoGuarda g;
        g.iModo = c.modo;
        g.iEditavel = c.editavel;
        g.iLevantamento = c.levantamento;
        g.iStatus_PPRAAdendo = c.statusAdendo;
        g.Linha = c.linha;
        EXPECT_EQ(fGuardaEstrutura(c.acao, g), c.esperado) << c.caso;
    }
}

// In the initial survey an agent the position already has is never added twice: it is shown again
// or left alone. In an addendum an active one is refused instead, and one no longer active is
// added as a new row.
TEST(EditorElaboracao, AnAgentFromThePickerBySurvey)
{
    const QVariant nenhuma;
    const struct {
        const char* caso;
        int modo, levantamento;
        bool ativo;
        // The flag of the programme being elaborated: 1 means the row is hidden from it, 0 that it
        // is shown, and null that there is no row. The addendum cases give the same answer for 0
        // and null, so there only ativo counts.
        QVariant flag;
        DecisaoAgente decisao;
        // Names the flag to change when a row is shown again, so it is filled only for Reativa and
        // must be empty for the other decisions.
        const char* campo;
    } casos[] = {
        {"new agent in the PPRA", 0, 0, false, nenhuma, DecisaoAgente::Inclui, ""},
        {"PPRA row hidden from the PPRA shown again", 0, 0, true, 1, DecisaoAgente::Reativa, "PPRA"},
        {"PPRA row already shown", 0, 0, true, 0, DecisaoAgente::Mantem, ""},
        {"LTCAT takes up a PPRA agent", 1, 0, true, 1, DecisaoAgente::Reativa, "LTCAT"},
        {"LTCAT agent already shown", 1, 0, true, 0, DecisaoAgente::Mantem, ""},
        {"new agent in the LTCAT", 1, 0, false, nenhuma, DecisaoAgente::Inclui, ""},
        {"addendum: agent still active", 4, 2, true, 0, DecisaoAgente::JaAtivo, ""},
        {"addendum: agent not active", 4, 2, false, 0, DecisaoAgente::Inclui, ""},
        {"addendum: agent never there", 4, 2, false, nenhuma, DecisaoAgente::Inclui, ""},
    };
    for (const auto& c : casos) {
        const InclusaoAgente d = fInclusaoAgente(c.modo, c.levantamento, c.ativo, c.flag);
        EXPECT_EQ(d.Decisao, c.decisao) << c.caso;
        EXPECT_EQ(d.sCampo, QString::fromLatin1(c.campo)) << c.caso;
    }
    EXPECT_EQ(fMsgAgenteAtivo(QStringLiteral("Ruído")),
              QStringLiteral("Não é possível incluir um novo agente (Ruído), sem antes desativar o anterior."));
    // Both arguments have to be 1 for the refusal; changing either one lifts it.
    EXPECT_TRUE(fRecusaExcluirRiscoLTCAT(1, 1));
    EXPECT_FALSE(fRecusaExcluirRiscoLTCAT(1, 2));
    EXPECT_FALSE(fRecusaExcluirRiscoLTCAT(0, 1));
}

// The picker's selection as the dialog hands it (its order kept), decided
// against the position's rows.
TEST(EditorElaboracao, ThePickersSelectionAgentByAgent)
{
    // A data set built in memory stands in for the dialog's. Four calls below read it, so
    // fDecideSelecao has to go through it from the first row each time, wherever the cursor was
    // left.
    ClientDataSet sel;
    sel.AddField(QStringLiteral("Dsc_Agente"), FieldType::String, 260);
    for (const char* campo : {"ID_Risco", "ID_Agente", "ID_UniMedida", "PPRA", "LTCAT", "PCMSO", "ASO", "PPP", "S2240"})
        sel.AddField(QString::fromLatin1(campo), FieldType::SmallInt);
    sel.AddField(QStringLiteral("Limite_Tolerancia"), FieldType::Float);
    sel.CreateDataSet();
    const auto agente = [&](const char* nome, int risco, int id, QVariant limite, int ltcat) {
        sel.Append();
        sel.FieldByName(QStringLiteral("Dsc_Agente"))->SetAsString(QString::fromUtf8(nome));
        sel.FieldByName(QStringLiteral("ID_Risco"))->SetAsInteger(risco);
        sel.FieldByName(QStringLiteral("ID_Agente"))->SetAsInteger(id);
        for (const char* f : {"PPRA", "PCMSO", "ASO", "PPP", "S2240"})
            sel.FieldByName(QString::fromLatin1(f))->SetAsInteger(0);
        sel.FieldByName(QStringLiteral("LTCAT"))->SetAsInteger(ltcat);
        // An agent without a limit leaves the field unset instead of writing 0, because a limit of
        // 0 would be a real value and the check on Tolueno below could not tell the two apart.
        if (limite.isValid())
            sel.FieldByName(QStringLiteral("Limite_Tolerancia"))->SetValue(limite);
        sel.Post();
    };
    agente("Ruído", 2, 501, 85.0, 0);
    agente("Tolueno", 1, 502, QVariant(), 1);
    agente("Calor", 2, 503, QVariant(), 0);

    // The position has Ruído hidden from the PPRA (an LTCAT row) and Calor
    // shown, both of the initial survey.
    QList<RiscoExistente> existentes{{501, 0, 2, 0, 1, 0}, {503, 0, 2, 0, 0, 0}};
    QList<AgenteDecidido> d = fDecideSelecao(sel, existentes, 0, 0);
    // Stops the test here if the size is wrong, since the lines below index the list directly.
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[0].sDescricao, QStringLiteral("Ruído"));
    EXPECT_EQ(d[0].Inclusao.Decisao, DecisaoAgente::Reativa);
    EXPECT_EQ(d[0].Inclusao.sCampo, QStringLiteral("PPRA"));
    EXPECT_EQ(d[1].Inclusao.Decisao, DecisaoAgente::Inclui);
    EXPECT_EQ(d[1].Agente.ID_Risco, 1);
    EXPECT_EQ(d[1].Agente.ID_Agente, 502);
    EXPECT_FALSE(d[1].Agente.Limite_Tolerancia.isValid()) << "no limit: none given to the new row";
    EXPECT_EQ(d[2].Inclusao.Decisao, DecisaoAgente::Mantem);
    EXPECT_DOUBLE_EQ(d[0].Agente.Limite_Tolerancia.toDouble(), 85.0);

    // The LTCAT reads its own flag: Ruído is shown there already.
    d = fDecideSelecao(sel, existentes, 1, 0);
    EXPECT_EQ(d[0].Inclusao.Decisao, DecisaoAgente::Mantem);

    // In addendum 2 an agent still active is refused, the others added.
    existentes = {{501, 0, 0, 0, 0, 0}, {503, 0, 0, 1, 0, 0}};
    d = fDecideSelecao(sel, existentes, 4, 2);
    EXPECT_EQ(d[0].Inclusao.Decisao, DecisaoAgente::JaAtivo);
    EXPECT_EQ(d[1].Inclusao.Decisao, DecisaoAgente::Inclui);
    EXPECT_EQ(d[2].Inclusao.Decisao, DecisaoAgente::Inclui) << "deactivated before: added again";

    // Tolueno added by this addendum before (in progress, Status 2): refused
    // with the same message, the other agents of the selection go on.
    existentes = {{502, 2, 2, 0, 0, 0}, {503, 1, 2, 0, 0, 0}};
    d = fDecideSelecao(sel, existentes, 4, 2);
    EXPECT_EQ(d[0].Inclusao.Decisao, DecisaoAgente::Inclui);
    EXPECT_EQ(d[1].Inclusao.Decisao, DecisaoAgente::JaAtivo);
    EXPECT_EQ(d[2].Inclusao.Decisao, DecisaoAgente::Inclui) << "a row of another addendum in progress is not this one's";
}

TEST(EditorElaboracao, RowColours)
{
    // An empty optional means the row gets no colour of its own and keeps the list's default,
    // which differs from returning some particular colour.
    const std::optional<TColor> padrao;
    const TColor cinza = 12632256;
    // The option changes which status is greyed: with 0 it is status 2, with 1 it is 0 and 1.
    // Status 3 keeps the default under both.
    const struct {
        int status, opc;
        std::optional<TColor> esperado;
    } estrutura[] = {
        {2, 0, cinza}, {0, 1, cinza}, {1, 1, cinza}, {0, 0, padrao}, {3, 0, padrao}, {3, 1, padrao}, {2, 1, padrao},
    };
    for (const auto& c : estrutura) {
        EXPECT_EQ(fCorAmbienteCargo(c.status, c.opc), c.esperado) << c.status << "/" << c.opc;
    }
    // Grey for a finished or deactivated risk wins over the group's colour. Status 2 with option
    // 0, grey for an environment or position, is not grey here and lets the group's colour
    // through.
    const struct {
        const char* caso;
        int status, opc;
        const char* cor;
        int tipo;
        // TColor keeps red in the low byte, so 0x0000FF is red and "$0000FF00" is green. For type
        // 4, clYellow is replaced by 909810 instead of the standard 0x00FFFF; an empty colour
        // stays without one even for that type.
        std::optional<TColor> esperado;
    } riscos[] = {
        {"finished", 1, 0, "clRed", 1, cinza},
        {"deactivated", 0, 1, "clRed", 1, cinza},
        {"group colour by name", 0, 0, "clRed", 1, TColor(0x0000FF)},
        {"group colour by value", 2, 0, "$0000FF00", 2, TColor(0x00FF00)},
        {"ergonomic in yellow", 0, 0, "clYellow", 4, TColor(909810)},
        {"no colour", 0, 0, "", 4, padrao},
    };
    for (const auto& c : riscos)
        EXPECT_EQ(fCorRisco(c.status, c.opc, QString::fromLatin1(c.cor), c.tipo), c.esperado) << c.caso;
    EXPECT_EQ(fCorExame(1, 0), cinza);
    EXPECT_EQ(fCorExame(0, 1), cinza);
    EXPECT_EQ(fCorExame(2, 0), padrao);
    // Exams differ from environments and positions here: status 1 with option 1 keeps the default,
    // where fCorAmbienteCargo gives grey.
    EXPECT_EQ(fCorExame(1, 1), padrao);
}

// Opened outside an addendum, the combo offers the initial survey, plus the current addendum if
// there is one, and selects the entry the record belongs to. Inside an addendum it offers that
// addendum alone.
TEST(EditorElaboracao, TheSurveyComboOfARecordEditor)
{
    const struct {
        int adendo, seq, atual;
        // The 0 in front is fixed text, not padding to two digits: addendum 3 gives "Adendo 03"
        // and addendum 12 gives "Adendo 012".
        QStringList itens;
        int selecionado;
    } casos[] = {
        {0, 0, 0, {QStringLiteral("Inicial")}, 0},
        {0, 3, 3, {QStringLiteral("Inicial"), QStringLiteral("Adendo 03")}, 1},
        {0, 0, 3, {QStringLiteral("Inicial"), QStringLiteral("Adendo 03")}, 0},
        {12, 12, 12, {QStringLiteral("Adendo 012")}, 0},
    };
    for (const auto& c : casos) {
        const ItensLevantamento r = fItensLevantamento(c.adendo, c.seq, c.atual);
        EXPECT_EQ(r.Itens, c.itens);
        EXPECT_EQ(r.iSelecionado, c.selecionado);
    }
}

TEST(EditorElaboracao, TheListsButtons)
{
    // The same state is changed step by step, so each check rests on all the values set before it;
    // moving or removing a step changes what the later ones test.
    EstadoListas e;
    e.iModo = 0;
    e.bAmbientesAbertos = true;
    e.bAmbientesVazio = true;
    BotoesListas b = fBotoesListas(e);
    EXPECT_FALSE(b.bEdAmbiente || b.bInCargo || b.bInInferior);

    e.bAmbientesVazio = false;
    // The list of positions is open, but bCargosVazio is still at its default, which has to count
    // as empty for the next checks to hold.
    e.bCargosAbertos = true;
    b = fBotoesListas(e);
    EXPECT_TRUE(b.bEdAmbiente && b.bExAmbiente && b.bInCargo);
    EXPECT_FALSE(b.bEdCargo || b.bInInferior) << "no position yet: no risk";

    // a group map in the PPRA: the group's risks hang on the environment
    e.bGrupo = true;
    b = fBotoesListas(e);
    EXPECT_TRUE(b.bInInferior);
    EXPECT_FALSE(b.bEdInferior);
    e.bInferiorAberto = true;
    e.bInferiorVazio = false;
    b = fBotoesListas(e);
    EXPECT_TRUE(b.bEdInferior && b.bExInferior);

    // the same map in the LTCAT: by position again
    e.iModo = 1;
    b = fBotoesListas(e);
    EXPECT_FALSE(b.bInInferior || b.bEdInferior);
    // One position is enough to bring the risk buttons back, as the list below it was already open
    // and filled.
    e.bCargosVazio = false;
    b = fBotoesListas(e);
    EXPECT_TRUE(b.bEdCargo && b.bInInferior && b.bEdInferior);
}

TEST(EditorElaboracao, TheCommandsOfTheApplies)
{
    // The client's id comes last in the call but lands inside the folder path: map 150,
    // environment 31 and client 7 give the two ids first and then the map's folder under ID_CLI7.
    EXPECT_EQ(fComandoExcluiAmbiente(150, 31, 7), QStringLiteral("E150;31;Documentos\\ID_CLI7\\PPRA\\ID_MR150\\;"));
    // Deleting a position sends a whole condition in place of bare ids, and its path ends in
    // ST31FC42, built from environment 31 and position 42, with no closing backslash.
    EXPECT_EQ(fComandoExcluiCargo(150, 31, 42, 7),
              QStringLiteral("EID_MapRisco = 150 AND ID_Lotacao = 31 AND ID_Cargo = 42;"
                             "Documentos\\ID_CLI7\\PPRA\\ID_MR150\\ST31FC42;"));
    EXPECT_EQ(fComandoRiscoIncluido(1, 963102, 55, 9), QStringLiteral("I1;963102;55;9;"));
}

} // namespace
