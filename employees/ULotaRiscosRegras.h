#pragma once
// The decisions of an occupation's risk factor (TFrmCadFunc_LotaRiscos) and
// of an admission's stability period (TFrmCadFunc_Estabilidade), without a
// screen. The risk factor shares the risk editor's combos, measuring fields
// and protection buttons (riskmaps/UMRRiscosRegras.h); what is its own is here.

#include "riskmaps/UMRRiscosRegras.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::employees {

// --- Risk factors of an occupation ---------------------------------------------------------------

// The combos of the risk factor, by column, as the risk editor encodes them:
// tpAval, Insalubre, InsalubrePct, Periculoso, PericulosoPct, indAposentEsp,
// utilizEPI, utilizEPC.
QList<riskmaps::ComboRisco> fCombosLotaRisco();

// A row added from the risk picker: its origin and starting classification.
constexpr int kOrigemSeletorRiscos = 3;
QList<QPair<QString, QVariant>> fPadroesRiscoOcupacao();

// The date lines of a risk factor's validation against its occupation, in
// their order (an exposure without end date always fits).
QStringList fLinhasDatasExposicao(const QDate& inicio, const QDate& final, const QDate& inicioOcupacao,
                                  const QDate& finalOcupacao);

// --- Stability periods -----------------------------------------------------------------------------

constexpr int kTipoEstabilidadePadrao = 1; // a new period's type
constexpr int kTipoEstabilidadeCIPA = 2;   // the CIPA member's stability

// The end date is required for the CIPA type and for a period being finished.
bool fFinalEstabilidadeObrigatorio(int iTipo, bool bFinalizar);
// "Membro da CIPA" may change only for the CIPA type of an open period.
bool fMembroCIPAHabilitado(int iTipo, bool bAberta);
// The authorisation button's caption by AutDemissional (1: not authorised).
QString fLegendaAutorizacao(int iAutDemissional); // "Autorizar Demissional" / "Cancelar Autorização"

// The refusals of a period's save, in their order (empty: accepted), with
// the control to focus.
enum class CampoEstabilidade { Nenhum, DataFinal, MembroCIPA };
struct RecusaEstabilidade {
    QString mensagem;
    CampoEstabilidade campo = CampoEstabilidade::Nenhum;
};
RecusaEstabilidade fRecusaEstabilidade(const QDate& inicio, const QDate& final, int iTipo, int iMembroCIPA);
// MembroCIPA at the save: reset to 0 when the period leaves the CIPA type.
int fMembroCIPAGravado(int iTipoMostrado, int iTipo, int iMembroCIPA);

} // namespace vemo::employees

namespace vemo::employees {

// The type lookup's statements: the chosen type only until the list drops
// down; the active types by name then.
QString fSqlTipoEstabilidade(int iTipo);
QString fSqlListaTiposEstabilidade();

} // namespace vemo::employees
