#pragma once
// The reallocation of the employees whose occupation no longer matches the
// map (a renewed map put in force, or a PCMSO addendum), without a screen:
// the statements of the employee list and of the choice lists, the texts of
// the decisions, the checks before the validity and the reallocation packet
// (dLotaNova) the validity carries.

#include "platform/data/DataPacket.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vemo::riskmaps {

// The addenda window opens it for an addendum; the map window for a renewal.
enum class ModoRealocacao { Adendo, Renovacao };

// The employees of the client (:ID_Cliente) whose active occupation is on
// :ID_MapRiscoAtual (the map in force; on a renewal the previous map) and no
// longer matches: on an addendum the environment or the position is
// deactivated by it on that map; on a renewal the new map (:ID_MapRiscoNovo)
// has no active position for it.
QString fSqlFuncionariosDivergentes(ModoRealocacao Modo);
// The choice lists: the map's (:ID_MapRisco) environments, and the positions
// of one of them (:ID_Lotacao), an employee may go to: on an addendum those
// active once it is in force, on a renewal the new map's.
QString fSqlAmbientesRealocacao(ModoRealocacao Modo);
QString fSqlCargosRealocacao(ModoRealocacao Modo);

// "description - code", or the description alone without a code.
QString fDescricaoComCodigo(const QString& sDescricao, const QString& sCodigo);
// The heading of the employee list with the current employee's name.
QString fTituloFuncionarios(const QString& sNome);

// Decision states of an employee.
enum DecisaoRealocacao : int { decIndeciso = 0, decMudancaFuncao = 1, decRealocado = 2 };

// "Requer MF" clicked: 1 when it was not 1, else 0.
int fStatusCliqueMF(int iStatus);
// The decision's refusal before asking (empty: none): under "Não" (no
// change of function) the new environment and position are required.
QString fRecusaDecisao(bool bRequerMF, int iID_LotacaoNovo, int iID_CargoNovo);
// The confirmation asked for one employee (sNome) or several (iQtde > 1).
QString fPerguntaDecisao(bool bRequerMF, int iQtde, const QString& sNome);

// One employee of the list as the validity reads him.
struct FuncionarioRealocacao {
    int ID_Funcionario = 0;
    int Status = 0;
    int ID_LotacaoNovo = 0;
    int ID_CargoNovo = 0;
    int ID_Ocupacao = 0;
    int ID_Admissao = 0;
    QVariant ID_CBO, Tipo_Jornada, RegRevezaX, RegRevezaY, S2240;
    QVariant ChkListEPI[5]; // 1 to 5
};

// Why the validity cannot proceed yet (empty: it can): no employee listed,
// an undecided employee, or an employee for the change-of-function exam
// while the list was not printed since the last change.
QString fRecusaVigenciaRealocacao(const QList<FuncionarioRealocacao>& Funcionarios, bool bListaImpressa);
// The reallocation rows: one per reallocated employee (Status 2); those for
// the change-of-function exam keep their occupation.
DataPacket fPacoteRealocacao(const QList<FuncionarioRealocacao>& Funcionarios);

} // namespace vemo::riskmaps
