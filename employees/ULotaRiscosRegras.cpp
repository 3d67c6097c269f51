/*
 * Answers what a risk factor's or a stability period's form has to settle, from plain values and
 * without any screen or data set. An invalid QDate stands for a date not filled in and switches
 * off each comparison that needs it. An empty list or message means there is nothing to refuse, so
 * the caller has to test for that before going on with a save. The functions share no state and
 * can be called in any order.
 */
#include "ULotaRiscosRegras.h"

namespace vemo::employees {

QList<riskmaps::ComboRisco> fCombosLotaRisco()
{
    QList<riskmaps::ComboRisco> combos;
    for (const char* campo : {"tpAval", "Insalubre", "InsalubrePct", "Periculoso", "PericulosoPct", "indAposentEsp",
                              "utilizEPI", "utilizEPC"})
        combos << riskmaps::fComboRisco(campo);
    return combos;
}

QList<QPair<QString, QVariant>> fPadroesRiscoOcupacao()
{
    return {{QStringLiteral("Orig_Registro"), kOrigemSeletorRiscos},
            {QStringLiteral("Insalubre"), 0},
            {QStringLiteral("InsalubrePct"), 1},
            {QStringLiteral("Periculoso"), 0},
            {QStringLiteral("PericulosoPct"), 1},
            {QStringLiteral("tpAval"), riskmaps::kQuantitativo},
            {QStringLiteral("indAposentEsp"), 0},
            {QStringLiteral("utilizEPI"), 0},
            {QStringLiteral("utilizEPC"), 0},
            {QStringLiteral("eficEpc"), 0}};
}

QStringList fLinhasDatasExposicao(const QDate& inicio, const QDate& final, const QDate& inicioOcupacao,
                                  const QDate& finalOcupacao)
{
    // Lines are collected, not stopped at the first, and equal dates pass. For an occupation from
    // 01/03 to 30/06, an exposure from 28/02 to 01/07 yields the first and the third line.
    QStringList linhas;
    if (inicio.isValid() && inicioOcupacao.isValid() && inicio < inicioOcupacao)
        linhas << QStringLiteral("- A data início da exposião não pode ser menor que a data de início da lotação");
    if (final.isValid() && inicio.isValid() && final < inicio)
        linhas << QStringLiteral("- A data final da exposião não pode ser menor que a data de início");
    if (final.isValid() && finalOcupacao.isValid() && final > finalOcupacao)
        linhas << QStringLiteral("- A data final da exposião não pode ser maior que a data de final da lotação");
    return linhas;
}

bool fFinalEstabilidadeObrigatorio(int iTipo, bool bFinalizar)
{
    return iTipo == kTipoEstabilidadeCIPA || bFinalizar;
}

bool fMembroCIPAHabilitado(int iTipo, bool bAberta)
{
    return iTipo == kTipoEstabilidadeCIPA && bAberta;
}

QString fLegendaAutorizacao(int iAutDemissional)
{
    return iAutDemissional == 0 ? QStringLiteral("Cancelar Autorização") : QStringLiteral("Autorizar Demissional");
}

RecusaEstabilidade fRecusaEstabilidade(const QDate& inicio, const QDate& final, int iTipo, int iMembroCIPA)
{
    // Only the first refusal is returned, dates before member, since the result carries one field
    // to focus. A period that ends on its start day passes.
    if (inicio.isValid() && final.isValid() && final < inicio)
        return {QStringLiteral("A data final não pode ser menor que a data de início."), CampoEstabilidade::DataFinal};
    if (iTipo == kTipoEstabilidadeCIPA && iMembroCIPA == 0)
        return {QStringLiteral("É obrigatório o preenchimento do membro da CIPA."), CampoEstabilidade::MembroCIPA};
    return {};
}

int fMembroCIPAGravado(int iTipoMostrado, int iTipo, int iMembroCIPA)
{
    // With type 2 shown and type 1 chosen, member 3 becomes 0; with type 1 before and after, it
    // stays 3.
    return iTipoMostrado == kTipoEstabilidadeCIPA && iTipo != kTipoEstabilidadeCIPA ? 0 : iMembroCIPA;
}

} // namespace vemo::employees

namespace vemo::employees {

QString fSqlTipoEstabilidade(int iTipo)
{
    // There is no Status filter here, unlike the list below, so a period whose type is no longer
    // active still finds its description.
    return QStringLiteral("SELECT CAST(ID_TipoEstabilidade AS SMALLINT) AS ID_TipoEstabilidade,"
                          " Descricao AS Dsc_TipoEstabilidade FROM Tipo_Estabilidade WHERE ID_TipoEstabilidade = %1")
        .arg(iTipo);
}

QString fSqlListaTiposEstabilidade()
{
    return QStringLiteral("SELECT CAST(ID_TipoEstabilidade AS SMALLINT) AS ID_TipoEstabilidade,"
                          " Descricao AS Dsc_TipoEstabilidade FROM Tipo_Estabilidade WHERE Status = 0"
                          " ORDER BY Descricao");
}

} // namespace vemo::employees
