#pragma once
// An employee's admissions and occupations (TDMFuncionarios; docs/server-methods.md,
// "Admissions and occupations"):
//
//   DspFunc_Admissoes (ID_Cliente, ID_Funcionario)  the employee's admissions;
//                           the dismissal command "D" (ComandosAdmissao.h);
//                           an admission with occupations or stability
//                           periods is not deleted
//   DspFunc_AdmissoesAd (ID_Admissao)      the admission's PPP observation
//   DspFunc_Lotacoes (ID_Cliente, ID_Admissao)  the admission's occupations
//                           with the site's, environment's and position's
//                           names and codes (read only); the commands "I"
//                           and "F"; a deleted occupation takes its S-2240
//                           rows while each is still available
//   DspFunc_LotacoesAd (ID_Lotacao: the occupation id)  the descriptive row
//   DspFunc_LotaAtivPI, DsFunc_LotaResp, DspFunc_LotaRiscos (ID_Ocupacao)
//                           activities, responsibles, risk factors (with
//                           the risk group's and agent's names, the group's
//                           type and colour, read only)
//   DspFunc_LotaRiscosEPI, DspFunc_LotaRiscosEPC (ID_OcupRisco)  a risk
//                           factor's protection
//   DspFunc_Estabilidade (ID_Admissao)     the admission's stability periods;
//                           one with its dismissal authorisation or a
//                           dismissal exam recorded is not deleted, any
//                           other only with another user's release
//   fLotacoes_Funcionario(iID_Cliente, iID_Funcionario, iID_Admissao)
//                           -> the admission's active occupations, the main
//                           one first
//
// All answer to module 160; the occupation and its lists to its edit right,
// at module level and on resource 1 ("Registros de Admissões"), whatever
// the change. After every apply of admissions or occupations the link rows
// of the employees touched (Cli_Funcionarios) show the current admission
// (open first, then the latest) and its current occupation (its main one
// while active, else its latest active one).

#include <QList>
#include <QString>

class QSqlDatabase;

namespace vemo::server {

class Registry;

// The display columns of an occupation FL (Nome_Estab, Cod_Estab, Dsc_Amb,
// codAmb, Dsc_Cargo, Cod_Cargo) and the joins they need, the client given
// by the SQL expression sCliente.
QString fColunasOcupacao();
QString fJuncoesOcupacao(const QString& sCliente);

// The link row of the client's employee shows his current admission and
// occupation (see above); pAtualizaVinculos: those of many employees in one
// statement.
void pAtualizaVinculo(QSqlDatabase& db, int iCliente, int iFuncionario);
void pAtualizaVinculos(QSqlDatabase& db, int iCliente, const QList<int>& funcionarios);

// Integers as a PostgreSQL array literal ("{1,2,3}"), bound as text and cast
// in the statement ($1::integer[]).
QString fTextoArray(const QList<int>& valores);

void registerAdmissoes(Registry& registry);

} // namespace vemo::server
