#include "EventoAtendimento.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"

#include "platform/data/DataPacket.h"

namespace vemo::server {

void pRegraEventoAtendimento(Session& s, const Delta& delta, const DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    const int codigo = l.inteiro("codEvento");
    if (row.state != RowState::Inserted || (codigo != 2220 && codigo != 2221))
        return;
    const int atendimento = l.inteiro("ID_Registro");
    QSqlDatabase& db = s.database();
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT Status, ID_Cliente, ID_Funcionario FROM Atendimentos"
                                             " WHERE ID_Atendimento = $1 FOR UPDATE"),
                              {atendimento});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O atendimento nº %1 do evento S-%2 não foi encontrado. Feche o atendimento e"
                                        " abra-o novamente.")
                             .arg(atendimento)
                             .arg(codigo));
    if (r.value(0, 0).toInt() != 1)
        raiseUserMessage(QStringLiteral("O evento S-%1 só é gerado para um atendimento concluído. Libere o atestado"
                                        " do atendimento nº %2 antes de incluir o evento.")
                             .arg(codigo)
                             .arg(atendimento));
    if (r.value(0, 1).toInt() != l.inteiro("ID_Cliente") || r.value(0, 2).toInt() != l.inteiro("ID_Funcionario"))
        raiseUserMessage(QStringLiteral("O atendimento nº %1 não é deste funcionário nesta empresa. Inclua o evento"
                                        " pelo atendimento do funcionário.")
                             .arg(atendimento));
    // The attendance is locked: two workstations including at once are
    // served one after the other, and the second finds the first one's row.
    // An exclusion (S-3000) or a rectification answers an event already
    // active: it is refused only while another row of the attendance is
    // still open (not yet sent), which it would duplicate.
    const bool resposta = l.inteiro("tpOperacao") == 4 || l.inteiro("indRetif") == 2;
    const PgResult ativo = pgExec(db,
                                  QStringLiteral("SELECT ID_EveSocial FROM eSocial_Eventos WHERE codEvento = $1"
                                                 " AND ID_Registro = $2 AND Situacao = 1 AND (NOT $3 OR Status < 4)"
                                                 " ORDER BY ID_EveSocial LIMIT 1"),
                                  {codigo, atendimento, resposta});
    if (ativo.rowCount() > 0)
        raiseUserMessage(QStringLiteral("Já existe um evento S-%1 ativo para o atendimento nº %2 (ID interno %3)."
                                        " Edite o evento existente.")
                             .arg(codigo)
                             .arg(atendimento)
                             .arg(ativo.value(0, 0).toInt()));
    pgExec(db,
           QStringLiteral("UPDATE Atendimentos SET %1 = $1 WHERE ID_Atendimento = $2")
               .arg(codigo == 2220 ? QStringLiteral("ID_EvS2220") : QStringLiteral("ID_EvS2221")),
           {l.valor("ID_EveSocial"), atendimento});
}

} // namespace vemo::server
