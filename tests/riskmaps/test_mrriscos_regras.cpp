// The risk editor's decisions, without a screen or a server: the combos'
// items and stored values, the measuring fields a quantitative evaluation
// requires, what may change by mode, origin, status and survey (flag E, the
// classification and the document boxes), the survey combo, the PPE and
// collective-protection buttons, the points' headings and corrected level,
// and the risk's measures in their two views (include and delete).

#include "riskmaps/UMRPPRARegras.h"
#include "riskmaps/UMRRiscosRegras.h"
#include "riskmaps/UMedidasMapa.h"
#include "riskmaps/UAcoesMapaRegras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::riskmaps;

// Each row runs a combo both ways: the stored value picks an item, then the item gives back the
// stored value. What matters is that the two numbers differ in some combos, so an item index must
// not be saved as it is.
TEST(MRRiscosRegras, EachComboShowsTheItemOfItsStoredValueAndStoresTheValueOfItsItem)
{
    const struct {
        const char* campo;
        // The offset depends on the combo. InsalubrePct stores 5 and shows item 4, tpAval stores 1
        // and shows item 0, while Grau_Risco stores 4 and shows item 4. A null or a value with no
        // item, such as 0 in tpAval or 5 in Grau_Risco, gives -1, so nothing is shown as selected.
        QVariant valor; // stored
        int item;       // shown (-1: none)
        const char* texto;
    } casos[] = {
        {"tpAval", 1, 0, "Quantitativo"},
        {"tpAval", 2, 1, "Qualitativo"},
        {"tpAval", 0, -1, nullptr},
        {"tpAval", QVariant(), -1, nullptr},
        {"Exp_Frequencia", 0, 0, "NA - Não Aplicável"},
        {"Exp_Frequencia", 3, 3, "Permanente"},
        {"Exp_Intensidade", 2, 2, "Média"},
        {"Grau_Risco", 4, 4, "Iminente"},
        {"Grau_Risco", 5, -1, nullptr},
        {"Insalubre", 1, 1, "Sim"},
        {"Insalubre", 2, 2, "Não"},
        {"InsalubrePct", 1, 0, "5% (grau mínimo)"},
        {"InsalubrePct", 5, 4, "10% (grau médio)"},
        {"InsalubrePct", 10, 9, "40% (grau máximo)"},
        {"Periculoso", 0, 0, "Não Identificado"},
        {"PericulosoPct", 2, 1, "30%"},
        {"indAposentEsp", 1, 1, "Sim"},
        {"utilizEPI", 2, 2, "Utilizado"},
        {"utilizEPC", 1, 1, "Não utilizado"},
    };
    for (const auto& c : casos) {
        const ComboRisco& combo = fComboRisco(c.campo);
        const int item = fItemCombo(combo, c.valor);
        EXPECT_EQ(item, c.item) << c.campo << " " << c.valor.toString().toStdString();
        // A row with no text expects item -1. The way back is skipped there, because no item
        // exists whose value could be compared with the stored one.
        if (c.texto) {
            EXPECT_EQ(combo.Itens.value(item), QString::fromUtf8(c.texto)) << c.campo;
            EXPECT_EQ(fValorCombo(combo, item), c.valor.toInt()) << c.campo;
        }
    }
    // The table above touches each of these eleven fields. A combo added to the list breaks this
    // count, a reminder to give it a row too.
    EXPECT_EQ(fCombosRisco().size(), 11);
    EXPECT_EQ(fComboRisco("InsalubrePct").Itens.size(), 10);
}

TEST(MRRiscosRegras, OnlyAQuantitativeEvaluationRequiresTheMeasuringFields)
{
    // The list comparison takes order into account, so moving a field fails here as well as adding
    // or dropping one.
    EXPECT_EQ(fCamposMedicao(),
              (QStringList{QStringLiteral("Nivel_Obtido1"), QStringLiteral("ID_UniMedida"), QStringLiteral("ID_TecUtilizada")}));
    EXPECT_TRUE(fMedicaoObrigatoria(kQuantitativo));
    EXPECT_FALSE(fMedicaoObrigatoria(kQualitativo));
    // A record whose evaluation type is still null does not demand the measuring fields; they
    // become required once the quantitative type is chosen.
    EXPECT_FALSE(fMedicaoObrigatoria(QVariant()));
}

TEST(MRRiscosRegras, APercentageChangesOnlyUnderYesOfAnEnabledClassification)
{
    // The second argument is the item shown in the yes/no combo. Both conditions must hold: item
    // 2, which reads "Não" in Insalubre, keeps the percentage closed, and so does a disabled
    // classification even under yes.
    EXPECT_TRUE(fPctHabilitado(true, kItemSim));
    EXPECT_FALSE(fPctHabilitado(true, 0));
    EXPECT_FALSE(fPctHabilitado(true, 2));
    EXPECT_FALSE(fPctHabilitado(false, kItemSim));
}

TEST(MRRiscosRegras, WhatTheRiskRecordLetsChangeByModeOriginStatusAndSurvey)
{
    // E: the survey data and the item lists; C: the classification; then the
    // documents' boxes and the two texts.
    struct Caso {
        // The name is printed with each failed check, since the eight booleans alone would not
        // tell which situation broke.
        const char* nome;
        RiscoEditor r;
        bool E, C, PPRA, LTCAT, PPP, PCMSO, ConcPPRA, ConcLTCAT;
    };
    // Builds the part of the case that belongs to the risk and the editor. Status here is the
    // risk's own; the documents' statuses are added by the next helper. The last two arguments are
    // the risk's survey and the survey being worked on, which the addendum cases compare.
    const auto risco = [](int modo, int editavel, int status, int orig, int lev, int atual) {
        RiscoEditor r;
        r.iModo = modo;
        r.iEditavel = editavel;
        r.Status = status;
        r.Orig_Registro = orig;
        r.ID_Levantamento = lev;
        r.iLevantamento = atual;
        return r;
    };
    // Takes the risk by value and returns the filled copy, so calls can be nested inside the
    // table. The addendum statuses default to 0 for the cases that have no addendum. In the rows
    // below, a document status of 1 is an open document and 2 a finished one.
    const auto com = [](RiscoEditor r, int ppra, int ltcat, int pcmso, int ppraAd = 0, int pcmsoAd = 0) {
        r.Status_PPRA = ppra;
        r.Status_LTCAT = ltcat;
        r.Status_PCMSO = pcmso;
        r.Status_PPRAAdendo = ppraAd;
        r.Status_PCMSOAdendo = pcmsoAd;
        return r;
    };
    // Neighbouring rows differ in little, which shows what decides. The two open LTCAT rows with
    // an unfinished risk differ in Orig_Registro: going from 1 to 2 turns E on and the LTCAT box
    // off, while the classification stays open. Finishing the risk in the PPRA (Status 2 to 1)
    // closes E and the classification, yet in the LTCAT the classification stays open.
    const Caso casos[] = {
        // The PPRA open: everything of the PPRA.
        {"PPRA aberto", com(risco(kModoPPRA, 2, 2, 1, 0, 0), 1, 0, 0), true, true, true, true, true, false, true, false},
        // A finished risk: the survey data read only; the boxes keep their rules.
        {"PPRA risco finalizado", com(risco(kModoPPRA, 2, 1, 1, 0, 0), 1, 0, 0), false, false, true, true, true, false, true,
         false},
        // The PPRA finished: nothing.
        {"PPRA finalizado", com(risco(kModoPPRA, 0, 2, 1, 0, 0), 2, 0, 0), false, false, false, false, false, false, false,
         false},
        // The LTCAT on a risk of the PPRA: read only but the classification.
        {"LTCAT risco do PPRA", com(risco(kModoLTCAT, 2, 2, 1, 0, 0), 2, 1, 0), false, true, false, true, true, false, false,
         true},
        // The LTCAT on its own risk: editable; not shown in the PPRA's box.
        {"LTCAT risco do LTCAT", com(risco(kModoLTCAT, 2, 2, 2, 0, 0), 2, 1, 0), true, true, false, false, true, false, false,
         true},
        // The LTCAT finished.
        {"LTCAT finalizado", com(risco(kModoLTCAT, 0, 2, 2, 0, 0), 2, 2, 0), false, false, false, false, false, false, false,
         false},
        // A finished risk in the open LTCAT keeps its classification.
        {"LTCAT risco finalizado", com(risco(kModoLTCAT, 2, 1, 1, 0, 0), 2, 1, 0), false, true, false, true, true, false,
         false, true},
        // The PCMSO: only its boxes.
        {"PCMSO aberto", com(risco(kModoPCMSO, 2, 2, 1, 0, 0), 2, 0, 1), false, false, false, false, false, true, false,
         false},
        {"PCMSO finalizado", com(risco(kModoPCMSO, 0, 2, 1, 0, 0), 2, 0, 2), false, false, false, false, false, false, false,
         false},
        // The PPRA addendum: its own survey's risks; an earlier survey's read only.
        {"Adendo PPRA do levantamento", com(risco(kModoAdendoPPRA, 2, 2, 1, 1, 1), 2, 2, 2, 1, 0), true, true, true, false,
         true, false, true, false},
        {"Adendo PPRA levantamento anterior", com(risco(kModoAdendoPPRA, 2, 2, 1, 0, 1), 2, 2, 2, 1, 0), false, false, false,
         false, false, false, false, false},
        {"Adendo PPRA finalizado", com(risco(kModoAdendoPPRA, 0, 2, 1, 1, 1), 2, 2, 2, 2, 0), false, false, false, false,
         false, false, false, false},
        // The PCMSO addendum: its boxes for its own survey's risks.
        {"Adendo PCMSO do levantamento", com(risco(kModoAdendoPCMSO, 0, 2, 1, 1, 1), 2, 2, 2, 0, 1), false, false, false,
         false, false, true, false, false},
        {"Adendo PCMSO levantamento anterior", com(risco(kModoAdendoPCMSO, 0, 2, 1, 0, 1), 2, 2, 2, 0, 1), false, false,
         false, false, false, false, false, false},
        {"Adendo PCMSO finalizado", com(risco(kModoAdendoPCMSO, 0, 2, 1, 1, 1), 2, 2, 2, 0, 2), false, false, false, false,
         false, false, false, false},
    };
    // In the addendum rows the risk's survey must equal the current one: with 1 and 1 the open
    // addendum allows its boxes, with 0 and 1 all eight flags are false. The PCMSO addendum rows
    // have iEditavel 0 even when the PCMSO box is open, so there the addendum's own status
    // decides: 1 opens it, 2 closes it.
    for (const Caso& c : casos) {
        const HabilitacaoRisco h = fHabilitacaoRisco(c.r);
        EXPECT_EQ(h.bE, c.E) << c.nome;
        EXPECT_EQ(h.bClassificacao, c.C) << c.nome;
        EXPECT_EQ(h.bPPRA, c.PPRA) << c.nome;
        EXPECT_EQ(h.bLTCAT, c.LTCAT) << c.nome;
        EXPECT_EQ(h.bPPP, c.PPP) << c.nome;
        EXPECT_EQ(h.bPCMSO, c.PCMSO) << c.nome;
        EXPECT_EQ(h.bConcPPRA, c.ConcPPRA) << c.nome;
        EXPECT_EQ(h.bConcLTCAT, c.ConcLTCAT) << c.nome;
    }
}

TEST(MRRiscosRegras, TheSurveyComboTakesTheRiskIntoTheAddendumOrGivesItBack)
{
    // The first row meets all the conditions. The next four each change one value of it, so each
    // proves that its condition alone is enough to disable the combo.
    const struct {
        int modo, editavel, levantamento, cargoSeq, cargoOpc, status;
        bool habilitado;
    } casos[] = {
        {kModoAdendoPPRA, 2, 1, 1, 0, 0, true},
        {kModoAdendoPPRA, 0, 1, 1, 0, 0, false},  // the addendum finished
        {kModoAdendoPPRA, 2, 1, 0, 0, 0, false},  // the position not taken up
        {kModoAdendoPPRA, 2, 1, 1, 1, 0, false},  // the position deactivated
        {kModoAdendoPPRA, 2, 1, 1, 0, 2, false},  // the risk not active
        {kModoPPRA, 2, 0, 0, 0, 0, false},        // only in the addendum
    };
    for (const auto& c : casos)
        EXPECT_EQ(fCmbLevantamentoRisco(c.modo, c.editavel, c.levantamento, c.cargoSeq, c.cargoOpc, c.status), c.habilitado)
            << c.modo << c.editavel << c.cargoSeq << c.cargoOpc << c.status;
    // Item 0: back to its own survey, active; the addendum deactivates it.
    const MudancaLevantamentoRisco volta = fMudaLevantamentoRisco(0, 0, 2);
    // Under item 0 the addendum number passed last, 2, is not taken: the sequence and the option
    // both go back to 0.
    EXPECT_EQ(volta.ID_AdendoSeq, 0);
    EXPECT_EQ(volta.Opc_Adendo, 0);
    const MudancaLevantamentoRisco adendo = fMudaLevantamentoRisco(1, 0, 2);
    // Under item 1 the same number 2 becomes the risk's addendum sequence, and the option changes
    // to 1 with it. The two fields must be stored together, or the risk would point to an addendum
    // without its matching option.
    EXPECT_EQ(adendo.ID_AdendoSeq, 2);
    EXPECT_EQ(adendo.Opc_Adendo, 1);
}

TEST(MRRiscosRegras, ProtectionIsIncludedOnlyWhileUsedAndANewPPEStartsEffectiveWithNoToItsQuestions)
{
    // Including needs just the stored value 2, "Utilizado", so the first item can be added to an
    // empty list. Editing and deleting also need a row to act on. With 1 or 0 all the buttons are
    // off, even if rows remain.
    const struct {
        int utiliz;
        bool linhas;
        bool in, ed, ex;
    } epi[] = {{2, true, true, true, true}, {2, false, true, false, false}, {1, true, false, false, false},
               {0, true, false, false, false}};
    for (const auto& c : epi) {
        const BotoesEP b = fBotoesEPI(c.utiliz, c.linhas);
        EXPECT_EQ(b.bIncluir, c.in) << c.utiliz << c.linhas;
        EXPECT_EQ(b.bEditar, c.ed) << c.utiliz << c.linhas;
        EXPECT_EQ(b.bExcluir, c.ex) << c.utiliz << c.linhas;
    }
    // Collective protection follows the same rule for including and deleting, but has no editing.
    const struct {
        int utiliz;
        bool linhas;
        bool in, ex;
    } epc[] = {{2, true, true, true}, {2, false, true, false}, {1, true, false, false}};
    for (const auto& c : epc) {
        const BotoesEP b = fBotoesEPC(c.utiliz, c.linhas);
        EXPECT_EQ(b.bIncluir, c.in) << c.utiliz << c.linhas;
        EXPECT_EQ(b.bExcluir, c.ex) << c.utiliz << c.linhas;
        // The effectiveness button acts on an existing row, so it is expected to follow the delete
        // button: on with value 2 and rows, off otherwise.
        EXPECT_EQ(b.bEficaz, c.ex) << c.utiliz << c.linhas;
        EXPECT_FALSE(b.bEditar);
    }
    // The defaults are joined into one string, so a single comparison covers the fields, their
    // values and their order. Eficaz starts at 0 and the six questions at 2.
    QStringList respostas;
    for (const auto& [campo, v] : fPadroesNovoEPI())
        respostas << campo + u'=' + v.toString();
    EXPECT_EQ(respostas.join(u','), QStringLiteral("Eficaz=0,medProtecao=2,condFuncto=2,usoInint=2,przValid=2,"
                                                   "periodicTroca=2,higienizacao=2"));
}

TEST(MRRiscosRegras, ThePointsHeadingFollowsTheUnitAndTheCorrectedLevelIsTheLevelLessTheAttenuation)
{
    // The unit's id picks both the heading and the dose flag. Ids 1, 19 and 22 give the sound
    // pressure heading with the dose, 17 gives the lighting heading without it, and the other
    // units, or none, fall back to the general heading without a dose.
    const struct {
        QVariant unMed;
        const char* titulo;
        bool dose;
    } casos[] = {
        {17, "Níveis de Iluminamento Obtidos", false}, {1, "Níveis de Pressão Sonora Obtidos", true},
        {19, "Níveis de Pressão Sonora Obtidos", true}, {22, "Níveis de Pressão Sonora Obtidos", true},
        {23, "Avaliação Obtidos", false},              {18, "Avaliação Obtidos", false},
        {QVariant(), "Avaliação Obtidos", false},
    };
    for (const auto& c : casos) {
        const CabecalhoPontos cab = fCabecalhoPontos(c.unMed);
        EXPECT_EQ(cab.sTitulo, QString::fromUtf8(c.titulo)) << c.unMed.toString().toStdString();
        EXPECT_EQ(cab.bDose, c.dose) << c.unMed.toString().toStdString();
    }
    // 92.5 less 15 is 77.5, and an attenuation of 0 leaves 85 as it was.
    EXPECT_DOUBLE_EQ(fCorrigido(92.5, 15).toDouble(), 77.5);
    EXPECT_DOUBLE_EQ(fCorrigido(85, 0).toDouble(), 85);
    // A level not yet measured stays null. Treating it as zero would show -15 as if it were a
    // result.
    EXPECT_TRUE(fCorrigido(QVariant(), 15).isNull());
}

TEST(MRRiscosRegras, TheRisksMeasuresChangeOnTheViewsTheModeAllows)
{
    // Three things must agree: the record is editable, atual is true, and the mode owns the view.
    // The PPRA changes measures on both views, the PCMSO and its addendum on the health view, and
    // the LTCAT on neither, even when the other two conditions hold.
    const struct {
        int modo, editavel;
        bool atual, saude, pode;
    } casos[] = {
        {kModoPPRA, 2, true, false, true},        {kModoPPRA, 2, true, true, true},
        {kModoPPRA, 0, true, false, false},       {kModoPPRA, 2, false, false, false},
        {kModoAdendoPPRA, 2, true, false, true},  {kModoPCMSO, 2, true, true, true},
        {kModoPCMSO, 2, true, false, false},      {kModoPCMSO, 2, false, true, false},
        {kModoAdendoPCMSO, 2, true, true, true},  {kModoLTCAT, 2, true, false, false},
        {kModoLTCAT, 2, true, true, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fMedidaRiscoEditavel(c.modo, c.editavel, c.atual, c.saude), c.pode)
            << c.modo << " " << c.editavel << " " << c.atual << " " << c.saude;
    EXPECT_EQ(fFiltroMedidasRisco(false), QStringLiteral("MedidasSeguranca"));
    EXPECT_EQ(fFiltroMedidasRisco(true), QStringLiteral("MedidasSaude"));
}

namespace {

// Builds the in-memory set that stands for the measures picked from the catalogue. The fields must
// be defined before CreateDataSet, which makes the set from them.
void catalogo(ClientDataSet& ds)
{
    ds.FieldDefs() << FieldDef{"ID_MedControle", FieldType::SmallInt} << FieldDef{"Descricao", FieldType::String, 100}
                   << FieldDef{"Aplicacao", FieldType::SmallInt} << FieldDef{"Prioridade", FieldType::SmallInt};
    ds.CreateDataSet();
}

// Builds the risk's list of measures. One row serves both views: ST and SO say where it shows,
// with 0 for shown and 1 for hidden, and the priority, situation and methodology columns are kept
// in pairs for the two sides.
void medidas(ClientDataSet& ds)
{
    ds.FieldDefs() << FieldDef{"ID_MapRisco", FieldType::Integer} << FieldDef{"ID_Lotacao", FieldType::Integer}
                   << FieldDef{"ID_Cargo", FieldType::Integer} << FieldDef{"ID_Agente", FieldType::SmallInt}
                   << FieldDef{"ID_Levantamento", FieldType::SmallInt} << FieldDef{"ID_MedControle", FieldType::SmallInt}
                   << FieldDef{"Dsc_MedControle", FieldType::String, 100} << FieldDef{"MR_Nivel", FieldType::SmallInt}
                   << FieldDef{"ST", FieldType::SmallInt} << FieldDef{"SO", FieldType::SmallInt}
                   << FieldDef{"Prioridade_ST", FieldType::SmallInt} << FieldDef{"Prioridade_SO", FieldType::SmallInt}
                   << FieldDef{"Situacao_ST", FieldType::SmallInt} << FieldDef{"Situacao_SO", FieldType::SmallInt}
                   << FieldDef{"Metodologia_ST", FieldType::Memo} << FieldDef{"Metodologia_SO", FieldType::Memo}
                   << FieldDef{"Status", FieldType::SmallInt} << FieldDef{"ID_Usu_Cad", FieldType::Integer};
    ds.CreateDataSet();
}

// The ids a view shows, in the list's order.
QList<int> vista(ClientDataSet& ds, bool saude)
{
    // Uses the application's own filter, so the tests read ST and SO through the same rule as the
    // screen rather than repeating it here.
    ds.SetFilter(fFiltroAcoesMapa(saude));
    ds.SetFiltered(true);
    QList<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.FieldByName(QStringLiteral("ID_MedControle"))->AsInteger();
    // The filter is turned off before returning, so later steps see the whole list again. The
    // cursor has moved by then, and a filter the caller had on is no longer active.
    ds.SetFiltered(false);
    return ids;
}

} // namespace

TEST(MRRiscosRegras, AMeasureChosenOnEitherViewShowsWhereItAppliesAndADeleteTakesItFromBoth)
{
    // The include (the one rule for every level, a risk's measure shown again
    // on the view it is chosen on): the views a measure shows on after being
    // chosen on a view, by its application and by what the list held.
    enum Antes { Nenhuma, SoSeguranca, SoSaude };
    // For a measure not yet in the list, the safety view shares it out by application: 0 to both
    // views, 1 to safety, 2 to health. On the health view, applications 0 and 2 both show on
    // health alone. A measure already listed gains the view it is chosen on and keeps the one it
    // had, so application 0 chosen again on safety does not spread to health.
    const struct {
        const char* nome;
        Antes antes;
        int aplicacao;
        bool saude;
        bool naSeguranca, naSaude;
    } casos[] = {
        {"aplicação 0 na segurança", Nenhuma, 0, false, true, true},
        {"aplicação 1 na segurança", Nenhuma, 1, false, true, false},
        {"aplicação 2 na segurança", Nenhuma, 2, false, false, true},
        {"aplicação 0 na saúde", Nenhuma, 0, true, false, true},
        {"aplicação 2 na saúde", Nenhuma, 2, true, false, true},
        {"já na segurança, escolhida na saúde", SoSeguranca, 1, true, true, true},
        {"já na saúde, escolhida na segurança", SoSaude, 0, false, true, true},
        {"já na segurança, escolhida de novo", SoSeguranca, 0, false, true, false},
    };
    for (const auto& c : casos) {
        // Both sets are new for each case, so a row left by one case cannot pass for the earlier
        // row of the next.
        ClientDataSet lista, escolhidas;
        medidas(lista);
        catalogo(escolhidas);
        // The target carries the keys of the risk, which a newly included row receives. The four
        // ids differ so that a mix-up between two of them would show.
        DestinoMedida d;
        d.ID_MapRisco = 5;
        d.ID_Lotacao = 6;
        d.ID_Cargo = 7;
        d.ID_Agente = 8;
        d.MR_Nivel = kNivelRisco;
        if (c.antes != Nenhuma) {
            lista.Append();
            lista.FieldByName(QStringLiteral("ID_MedControle"))->SetAsInteger(31);
            // Zero means shown, so SoSeguranca writes ST 0 and SO 1, and SoSaude the reverse.
            lista.FieldByName(QStringLiteral("ST"))->SetAsInteger(c.antes == SoSeguranca ? 0 : 1);
            lista.FieldByName(QStringLiteral("SO"))->SetAsInteger(c.antes == SoSaude ? 0 : 1);
            lista.Post();
        }
        escolhidas.Append();
        escolhidas.FieldByName(QStringLiteral("ID_MedControle"))->SetAsInteger(31);
        escolhidas.FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Enclausuramento"));
        escolhidas.FieldByName(QStringLiteral("Aplicacao"))->SetAsInteger(c.aplicacao);
        escolhidas.Post();
        d.bAbaSaude = c.saude;
        fIncluiMedidas(&lista, &escolhidas, d, true);
        // The count stays at one whether the measure was new or already there: choosing it again
        // updates its row instead of adding a second one with the same id.
        EXPECT_EQ(lista.RecordCount(), 1) << c.nome;
        EXPECT_EQ(vista(lista, false).contains(31), c.naSeguranca) << c.nome;
        EXPECT_EQ(vista(lista, true).contains(31), c.naSaude) << c.nome;
        // Reading the views moved the cursor, so it goes back to the single row before its fields
        // are read.
        lista.First();
        // The earlier row was prepared without an agent and still reads 0, which proves it was
        // reused and its keys were not rewritten. A new row takes the 8 of the target.
        EXPECT_EQ(lista.FieldByName(QStringLiteral("ID_Agente"))->AsInteger(), c.antes == Nenhuma ? 8 : 0) << c.nome;
        if (c.antes == Nenhuma) {
            EXPECT_EQ(lista.FieldByName(QStringLiteral("MR_Nivel"))->AsInteger(), kNivelRisco) << c.nome;
        }
    }

    // The delete: the rows chosen on a view (the current one, or several)
    // are gone from both views; the others stay.
    const struct {
        // The ids to delete are those visible on the chosen view, and the two lists after them are
        // what each view must show afterwards, in order.
        bool saude;
        QList<int> escolhidas;
        QList<int> seguranca, saudeDepois;
    } exclusoes[] = {
        {false, {41}, {42}, {43}},          // on both views
        {true, {41}, {42}, {43}},
        {false, {41, 42}, {}, {43}},        // several at once
        {true, {43}, {41, 42}, {41}},       // only on the health view
    };
    for (const auto& e : exclusoes) {
        ClientDataSet lista;
        medidas(lista);
        // Each row is the id, ST and SO: 41 shows on both views, 42 on safety alone and 43 on
        // health alone. Deleting 41 from either view therefore leaves 42 on one and 43 on the
        // other.
        const int linhas[][3] = {{41, 0, 0}, {42, 0, 1}, {43, 1, 0}};
        for (const auto& l : linhas) {
            lista.Append();
            lista.FieldByName(QStringLiteral("ID_MedControle"))->SetAsInteger(l[0]);
            lista.FieldByName(QStringLiteral("ST"))->SetAsInteger(l[1]);
            lista.FieldByName(QStringLiteral("SO"))->SetAsInteger(l[2]);
            lista.Post();
        }
        // The view's filter is on while the rows are located and deleted, as when the user chooses
        // them from that view.
        lista.SetFilter(fFiltroAcoesMapa(e.saude));
        lista.SetFiltered(true);
        QList<quint64> marcas;
        for (int id : e.escolhidas) {
            // A row that is not found ends the test at once, since the bookmark taken next would
            // belong to some other row and the wrong measure would be deleted.
            ASSERT_TRUE(lista.Locate(QStringLiteral("ID_MedControle"), id)) << id;
            marcas << lista.GetBookmark();
        }
        // All the bookmarks are collected before the first delete, because deleting moves the
        // current row. For 41 and 42 together, safety ends empty and health keeps 43.
        pExcluiMedidasRisco(lista, marcas);
        EXPECT_EQ(vista(lista, false), e.seguranca) << e.saude << e.escolhidas.size();
        EXPECT_EQ(vista(lista, true), e.saudeDepois) << e.saude << e.escolhidas.size();
    }
    // For a single row the question carries the measure's name, so the user can see which one is
    // about to go.
    EXPECT_EQ(fPerguntaExcluirAcoes(false, 1, QStringLiteral("Enclausuramento")),
              QStringLiteral("Deseja realmente excluir ( Deletar ) este registro (Enclausuramento) ?"));
}
