/*
 * Holds the risk editor's rules as functions and fixed tables: combo values, required fields,
 * lookup statements, permissions, list buttons, measures and catalogue lists. Most take values and
 * return values; pExigeMedicao, pExcluiMedidasRisco and pIncluiItensCatalogo change the dataset
 * they receive and leave applying to the caller. The combo and catalogue tables are built once and
 * found by name, so one description serves both display and storage. Permissions rest on the modes
 * and on fCA_MapRisco of the elaboration editor.
 */
#include "UMRRiscosRegras.h"

#include "UMRPPRARegras.h"
#include "UMapaRiscosTabelas.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace vemo::riskmaps {

namespace {

bool semValor(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Null, 0 and negative ids all become -1, so the lookup statement stays valid SQL and is meant to
// find no row, instead of needing a separate case for "nothing chosen".
qint64 idOuNenhum(const QVariant& vID)
{
    const qint64 id = semValor(vID) ? 0 : vID.toLongLong();
    return id < 1 ? -1 : id;
}

} // namespace

// --- Combos ------------------------------------------------------------------------------

const QList<ComboRisco>& fCombosRisco()
{
    // The last number is the value stored by the first item: 1 for tpAval and the two percentages,
    // 0 for the rest. Reordering a list's items changes the meaning of values already stored.
    static const QList<ComboRisco> combos = {
        {"CmbtpAval", "tpAval", {QStringLiteral("Quantitativo"), QStringLiteral("Qualitativo")}, 1},
        {"CmbExp_Frequencia", "Exp_Frequencia", fItensExpFrequencia(), 0},
        {"CmbExp_Intensidade", "Exp_Intensidade", fItensExpIntensidade(), 0},
        {"CmbGrau_Risco", "Grau_Risco", fItensGrauRisco(), 0},
        {"CmbInsalubre", "Insalubre", fItensIdentificado(), 0},
        {"CmbInsalubrePct", "InsalubrePct", fItensInsalubrePct(), 1},
        {"CmbPericuloso", "Periculoso", fItensIdentificado(), 0},
        {"CmbPericulosoPct", "PericulosoPct", fItensPericulosoPct(), 1},
        {"CmbindAposentEsp", "indAposentEsp", fItensIdentificado(), 0},
        {"CmbutilizEPI", "utilizEPI", fItensUtilizacaoEP(), 0},
        {"CmbutilizEPC", "utilizEPC", fItensUtilizacaoEP(), 0},
    };
    return combos;
}

// The column must be in the table, spelled in the same case: reaching the end is undefined
// behaviour, not an error result. The reference stays valid because the table is static.
const ComboRisco& fComboRisco(const char* sCampo)
{
    for (const ComboRisco& c : fCombosRisco()) {
        if (QLatin1String(c.sCampo) == QLatin1String(sCampo))
            return c;
    }
    Q_UNREACHABLE();
}

int fItemCombo(const ComboRisco& c, const QVariant& vValor)
{
    if (semValor(vValor))
        return -1;
    bool ok = false;
    // For tpAval, whose first value is 1, a stored 1 gives item 0 and 2 gives item 1; a stored 3
    // gives 2, past the end, and so -1. Text that is not a number fails through ok.
    const int item = vValor.toInt(&ok) - c.iPrimeiro;
    return ok && item >= 0 && item < c.Itens.size() ? item : -1;
}

// The inverse of fItemCombo for a real item. There is no range check, so the caller must deal with
// "nothing selected" first: -1 on tpAval would give 0, which is no item's value.
int fValorCombo(const ComboRisco& c, int iItem)
{
    return iItem + c.iPrimeiro;
}

bool fPctHabilitado(bool bClassificacaoHabilitada, int iItemClassificacao)
{
    // The comparison is with the item's index; it equals the stored value here because these
    // classification combos start at 0.
    return bClassificacaoHabilitada && iItemClassificacao == kItemSim;
}

// --- Measuring fields --------------------------------------------------------------------

QStringList fCamposMedicao()
{
    return {QStringLiteral("Nivel_Obtido1"), QStringLiteral("ID_UniMedida"), QStringLiteral("ID_TecUtilizada")};
}

bool fMedicaoObrigatoria(const QVariant& vTpAval)
{
    // A risk with no evaluation kind yet requires no measurement, just like a qualitative one.
    return !semValor(vTpAval) && vTpAval.toInt() == kQuantitativo;
}

// The requirement is set on the fields once, from the row's present tpAval, so call this again
// when tpAval or the current row changes. It also lifts the requirement when the evaluation is not
// quantitative.
bool pExigeMedicao(ClientDataSet& Linha)
{
    const Field* tpAval = Linha.FieldByName(QStringLiteral("tpAval"));
    const bool obrigatorio = fMedicaoObrigatoria(tpAval->IsNull() ? QVariant() : tpAval->Value());
    for (const QString& c : fCamposMedicao())
        Linha.FieldByName(c)->SetRequired(obrigatorio);
    return obrigatorio;
}

namespace {

// A unit's text: its eSocial code in two digits, " - " and its description.
const char* const kTextoUnidade = "CAST(CASE WHEN unMed IS NOT NULL THEN right('00' || unMed::text, 2) || ' - ' ||"
                                  " COALESCE(Descricao, '') ELSE Descricao END AS varchar(85))";

} // namespace

QString fSqlUnidade(const QVariant& vID)
{
    // The text goes in as %1 before the id as %2. A unit with code 7 reads "07 - " and its
    // description.
    return QStringLiteral("SELECT ID_UniMedida, unMed, %1 AS Descricao FROM Uni_Medida WHERE ID_UniMedida = %2")
        .arg(QLatin1String(kTextoUnidade))
        .arg(idOuNenhum(vID));
}

QString fSqlListaUnidades()
{
    // ORDER BY 3 sorts by the composed text, so units with a code follow its two digits and those
    // without one their description.
    return QStringLiteral("SELECT ID_UniMedida, unMed, %1 AS Descricao FROM Uni_Medida WHERE Status = 0 ORDER BY 3")
        .arg(QLatin1String(kTextoUnidade));
}

QString fSqlEquipamento(const QVariant& vID)
{
    // Unlike the list below, the single row is not filtered by Status, so a risk that refers to an
    // item no longer active still shows its description.
    return QStringLiteral("SELECT ID_Equipamento, Descricao FROM Equipamentos WHERE ID_Equipamento = %1").arg(idOuNenhum(vID));
}

QString fSqlListaEquipamentos()
{
    return QStringLiteral("SELECT ID_Equipamento, Descricao FROM Equipamentos WHERE Status = 0 ORDER BY Descricao");
}

QString fSqlTecnica(const QVariant& vID)
{
    return QStringLiteral("SELECT ID_TecUtilizada, Descricao FROM Tec_Utilizadas WHERE ID_TecUtilizada = %1")
        .arg(idOuNenhum(vID));
}

QString fSqlListaTecnicas()
{
    return QStringLiteral("SELECT ID_TecUtilizada, Descricao FROM Tec_Utilizadas WHERE Status = 0 ORDER BY Descricao");
}

// --- What may change ---------------------------------------------------------------------

HabilitacaoRisco fHabilitacaoRisco(const RiscoEditor& r)
{
    HabilitacaoRisco h;
    const bool atual = r.ID_Levantamento == r.iLevantamento;
    // In mode 1 only a risk the LTCAT itself entered opens its survey data; one that came from the
    // PPRA keeps it closed.
    const bool ppra = r.iModo == kModoPPRA || r.iModo == kModoAdendoPPRA
        || (r.iModo == kModoLTCAT && r.Orig_Registro == 2);
    h.bE = r.Status != 1 && ppra && r.iEditavel >= 1 && atual;
    // The second half looks at neither the survey, the origin nor the risk's status. In mode 1
    // with mark 2, a risk of origin 1 therefore has bE false but its classification open.
    h.bClassificacao = h.bE || fCA_MapRisco(2, r.iModo, r.iEditavel);
    const bool ppraAberto = r.iModo == kModoPPRA && r.Status_PPRA < 2;
    const bool adendoPPRAAberto = r.iModo == kModoAdendoPPRA && atual && r.Status_PPRAAdendo < 2;
    const bool ltcatAberto = r.iModo == kModoLTCAT && r.Status_LTCAT < 2;
    // The origin limits the box in mode 0 only; an open addendum may change it for a risk of
    // either origin, provided it belongs to the current survey.
    h.bPPRA = (r.Orig_Registro == 1 && ppraAberto) || adendoPPRAAberto;
    // A risk of origin 2 passes the LTCAT's list filter whatever its flag, so the box is offered
    // for origin 1 alone.
    h.bLTCAT = r.Orig_Registro == 1 && (ppraAberto || ltcatAberto);
    h.bPPP = ppraAberto || adendoPPRAAberto || ltcatAberto;
    h.bPCMSO = (r.iModo == kModoPCMSO && r.Status_PCMSO < 2)
        || (r.iModo == kModoAdendoPCMSO && r.Status_PCMSOAdendo <= 1 && atual);
    // This goes by the editable mark, not by the programme's status as the document boxes do, and
    // needs the current survey in mode 0 too.
    h.bConcPPRA = (r.iModo == kModoPPRA || r.iModo == kModoAdendoPPRA) && r.iEditavel > 0 && atual;
    h.bConcLTCAT = ltcatAberto;
    return h;
}

bool fCmbLevantamentoRisco(int iModo, int iEditavel, int iLevantamento, int iCargoAdendoSeq, int iCargoOpc_Adendo,
                           int iStatus)
{
    // Status must be exactly 0, which is narrower than the test for bE in fHabilitacaoRisco, where
    // just 1 is excluded.
    return iModo == kModoAdendoPPRA && iEditavel > 0 && iCargoAdendoSeq == iLevantamento && iCargoOpc_Adendo != 1
        && iStatus == 0;
}

MudancaLevantamentoRisco fMudaLevantamentoRisco(int iItem, int iID_Levantamento, int iLevantamento)
{
    // An index of -1, nothing selected, counts as item 0. For a risk of survey 0 in current survey
    // 3, item 1 gives {3, 1} and item 0 gives {0, 0}; the 1 is also what makes fCorRisco paint the
    // row grey.
    if (iItem <= 0)
        return {iID_Levantamento, 0};
    return {iLevantamento, 1};
}

// --- The lists' buttons ------------------------------------------------------------------

BotoesEP fBotoesEPI(int iUtilizEPI, bool bLinhas)
{
    // bEficaz stays false: for PPE the effectiveness is not set through this button set.
    BotoesEP b;
    b.bIncluir = iUtilizEPI == kUtilizado;
    b.bEditar = b.bIncluir && bLinhas;
    b.bExcluir = b.bEditar;
    return b;
}

BotoesEP fBotoesEPC(int iUtilizEPC, bool bLinhas)
{
    BotoesEP b;
    b.bIncluir = iUtilizEPC == kUtilizado;
    b.bExcluir = b.bIncluir && bLinhas;
    b.bEficaz = b.bExcluir;
    return b;
}

QList<QPair<QString, QVariant>> fPadroesNovoEPI()
{
    QList<QPair<QString, QVariant>> v{{QStringLiteral("Eficaz"), 0}};
    // These are column names of the PPE list, which pIncluiItensCatalogo looks up one by one, so
    // they must match the dataset's fields.
    for (const char* nao : {"medProtecao", "condFuncto", "usoInint", "przValid", "periodicTroca", "higienizacao"})
        v.append({QString::fromLatin1(nao), 2});
    return v;
}

QList<QPair<QString, QVariant>> fPadroesNovoEPC()
{
    return {{QStringLiteral("Eficaz"), 0}};
}

// --- Measures ----------------------------------------------------------------------------

bool fMedidaRiscoEditavel(int iModo, int iEditavel, bool bLevantamentoAtual, bool bAbaSaude)
{
    // The survey and the mark are checked before the mode, so neither view opens for a risk of
    // another survey.
    if (!bLevantamentoAtual || iEditavel < 1)
        return false;
    if (iModo == kModoPPRA || iModo == kModoAdendoPPRA)
        return true;
    return (iModo == kModoPCMSO || iModo == kModoAdendoPCMSO) && bAbaSaude;
}

void pExcluiMedidasRisco(ClientDataSet& Lista, const QList<quint64>& Linhas)
{
    // The filter goes first because a bookmark may belong to a row that the present view hides.
    // Moving by bookmark also keeps the remaining choices right after each deletion, which row
    // numbers would not.
    Lista.SetFiltered(false);
    for (const quint64 b : Linhas) {
        Lista.GotoBookmark(b);
        Lista.Delete();
    }
}

QString fFiltroMedidasRisco(bool bAbaSaude)
{
    return bAbaSaude ? QStringLiteral("MedidasSaude") : QStringLiteral("MedidasSeguranca");
}

// --- Evaluation points -------------------------------------------------------------------

CabecalhoPontos fCabecalhoPontos(const QVariant& vUnMed)
{
    // A missing unit becomes -1, which matches no code and ends in the general heading without a
    // dose.
    const int un = semValor(vUnMed) ? -1 : vUnMed.toInt();
    if (un == 17)
        return {QStringLiteral("Níveis de Iluminamento Obtidos"), false};
    if (un == 1 || (un >= 19 && un <= 22))
        return {QStringLiteral("Níveis de Pressão Sonora Obtidos"), true};
    return {QStringLiteral("Avaliação Obtidos"), false};
}

QVariant fCorrigido(const QVariant& vNivel, const QVariant& vAtenuacao)
{
    // A missing side gives an invalid value, not 0, so an incomplete point is not taken for a
    // measured one. Otherwise 85.5 less 15 gives 70.5.
    if (semValor(vNivel) || semValor(vAtenuacao))
        return {};
    return vNivel.toDouble() - vAtenuacao.toDouble();
}

// --- Catalogue lists ---------------------------------------------------------------------

const QList<ListaCatalogoRisco>& fListasCatalogoRisco()
{
    // The order of the values is that of ListaCatalogoRisco. The PPE and collective lists differ
    // from the others: they take Descricao_Abrev and name a client filter, while an empty last
    // text means no filter.
    static const QList<ListaCatalogoRisco> listas = {
        {"Cli_MRFonGeradoras", "ID_FonGeradora", "Dsc_FonGeradora", 110, "Descricao", "Fontes Geradoras", "Descrição", ""},
        {"Cli_MRMeiPropagacao", "ID_MeiPropagacao", "Dsc_MeiPropagacao", 111, "Descricao", "Meios de Propagação",
         "Descrição", ""},
        {"Cli_MRViaPenetracao", "ID_ViaPenetracao", "Dsc_ViaPenetracao", 112, "Descricao", "Meios de Contato", "Descrição",
         ""},
        {"Cli_MRPosDanSaude", "ID_PosDanSaude", "Dsc_PosDanSaude", 113, "Descricao", "Possíveis Danos a Saúde",
         "Descrição", ""},
        {"Cli_MREPI", "ID_EPI", "Dsc_EPI", 7, "Descricao_Abrev", "Equipamentos de Proteção Individual - EPIs",
         "Nº do CA", "EPICliente"},
        {"Cli_MREPC", "ID_EPC", "Dsc_EPC", 8, "Descricao_Abrev", "Equipamentos de Proteção Coletiva - EPCs", "Descrição",
         "EPCCliente"},
    };
    return listas;
}

// As with fComboRisco, the table must be listed, in the same case; there is no result for an
// unknown one.
const ListaCatalogoRisco& fListaCatalogoRisco(const char* sTabela)
{
    for (const ListaCatalogoRisco& l : fListasCatalogoRisco()) {
        if (QLatin1String(l.sTabela) == QLatin1String(sTabela))
            return l;
    }
    Q_UNREACHABLE();
}

void pIncluiItensCatalogo(ClientDataSet& Lista, ClientDataSet& Escolhidas, const ListaCatalogoRisco& c)
{
    const bool epi = QLatin1String(c.sTabela) == QLatin1String("Cli_MREPI");
    const bool epc = QLatin1String(c.sTabela) == QLatin1String("Cli_MREPC");
    const QString chave = QString::fromLatin1(c.sChave);
    for (Escolhidas.First(); !Escolhidas.Eof(); Escolhidas.Next()) {
        const QVariant id = Escolhidas.FieldByName(chave)->Value();
        // The search runs on the list being filled, and each new row is posted before the next
        // search, so an item chosen twice is meant to be added once.
        if (Lista.Locate(chave, id))
            continue;
        Lista.Append();
        Lista.FieldByName(chave)->SetValue(id);
        Lista.FieldByName(QString::fromLatin1(c.sDescricao))
            ->SetAsString(Escolhidas.FieldByName(QString::fromLatin1(c.sOrigem))->AsString());
        // The certificate number is copied for PPE alone; the other lists are never asked for that
        // field.
        if (epi)
            Lista.FieldByName(QStringLiteral("Nro_CA"))->SetAsString(Escolhidas.FieldByName(QStringLiteral("Nro_CA"))->AsString());
        // Both functions return a list by value, and the range-for keeps that temporary alive
        // while its pairs are written.
        if (epi || epc)
            for (const auto& [campo, v] : epi ? fPadroesNovoEPI() : fPadroesNovoEPC())
                Lista.FieldByName(campo)->SetValue(v);
        Lista.Post();
    }
}

} // namespace vemo::riskmaps
