#include "Agendamento.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/PesquisaModulos.h"

#include "platform/data/DataPacket.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace vemo::server {

namespace {

const QString kClasse = QStringLiteral("TDMAgendamento");
constexpr int kModuloAgendamento = 324;
constexpr int kUsuarioCliente = 3; // a client company's user

const QString kMsgOcupado = QStringLiteral("Horário já ocupado. Escolha outro horário na grade.");

// The user's kind as the database holds it (a user made a client
// company's user meanwhile is one from then on).
bool usuarioCliente(Session& s)
{
    return userRights(s).kind() == kUsuarioCliente;
}

// The condition that a booking (its client column) is one of the client
// company user's companies; TRUE for every other user.
QString condicaoPropria(Session& s, const QString& sColunaCliente)
{
    return usuarioCliente(s) ? fCondicaoEmpresasUsuario(s.user().id, sColunaCliente) : QStringLiteral("TRUE");
}

bool vazio(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The bookings with their display columns. The booking A0 gives what every
// user sees (time, kind, status, fit-in); A, joined again on the condition
// that the booking is the user's own, gives the client, the employee, the
// occupation and the exam, NULL for a booking the user may not see.
QString sqlAgendamentos(const QString& sPropria, bool bMedicos)
{
    QString s = QStringLiteral(
        "SELECT A0.ID_Agendamento, A0.ID_UnidAtend, A.ID_Cliente, A.ID_Funcionario, A.ID_MapRisco, A.ID_Local,"
        " A.ID_Lotacao, A.ID_Cargo, A0.ID_Medico, A0.Dta_Agendamento, A.Tipo_Exame, A0.Encaixe, A0.Tipo_UnidAtend,"
        " A0.Status, A0.Dta_Cad, A0.Hora_Cad, A0.ID_Usu_Cad, CAST(C.Nome AS varchar(100)) AS Nome_Cliente,"
        " A.ID_Cliente AS Cod_Cliente, CAST(F.Nome AS varchar(100)) AS Nome_Funcionario, CF.Cod_Funcionario,"
        " A0.Tipo_Agendamento, A0.Hora_IniAgendamento, A0.Hora_FinAgendamento, A.Orig_Registro,"
        " CAST(CASE WHEN A.ID_Local > 0 THEN LS.Descricao ELSE C.Nome END AS varchar(100)) AS Nome_Estab,"
        " CAST(CASE WHEN A.ID_Local > 0 THEN LS.codAmb WHEN A.ID_Cliente IS NOT NULL THEN '0' END AS varchar(15))"
        " AS Cod_Estab,"
        " CAST(LT.Descricao AS varchar(100)) AS Dsc_Amb, CAST(LT.codAmb AS varchar(15)) AS codAmb,"
        " CAST(CG.Descricao AS varchar(80)) AS Dsc_Cargo, CAST(CG.Cod_Cargo AS varchar(15)) AS Cod_Cargo,"
        " A.indEnvEmail, A.Dta_Email");
    if (bMedicos)
        s += QStringLiteral(", CAST(M.Nome AS varchar(60)) AS Nome_Medico");
    s += QStringLiteral(
             " FROM Agendamento A0"
             " LEFT JOIN Agendamento A ON A.ID_Agendamento = A0.ID_Agendamento AND %1"
             " LEFT JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente"
             " LEFT JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
             " LEFT JOIN Cli_Funcionarios CF ON CF.ID_Cliente = A.ID_Cliente AND CF.ID_Funcionario = A.ID_Funcionario"
             " LEFT JOIN Cli_Lotacoes LS ON LS.ID_Lotacao = A.ID_Local"
             " LEFT JOIN Cli_Lotacoes LT ON LT.ID_Lotacao = A.ID_Lotacao"
             " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo")
             .arg(sPropria);
    if (bMedicos)
        s += QStringLiteral(" LEFT JOIN Pessoas M ON M.ID_Pessoa = A0.ID_Medico"
                            " WHERE A0.ID_UnidAtend = :ID_UnidAtend AND A0.Dta_Agendamento = :Dta_Agendamento"
                            " ORDER BY A0.Hora_IniAgendamento, Nome_Medico, A0.ID_Agendamento");
    else
        s += QStringLiteral(" WHERE A0.ID_UnidAtend = :ID_UnidAtend AND A0.ID_Medico = :ID_Medico"
                            " AND A0.Dta_Agendamento = :Dta_Agendamento"
                            " ORDER BY A0.Hora_IniAgendamento, A0.ID_Agendamento");
    return s;
}

QString sqlNota(const QString& sPropria)
{
    return QStringLiteral("SELECT AD.ID_Agendamento, AD.Obs FROM Agendamento_Ad AD"
                          " WHERE AD.ID_Agendamento = :ID_Agendamento AND EXISTS (SELECT 1 FROM Agendamento A"
                          " WHERE A.ID_Agendamento = AD.ID_Agendamento AND %1)")
        .arg(sPropria);
}

// Whether the company is one of the client company user's own.
bool empresaPropria(Session& s, const QVariant& cliente)
{
    if (vazio(cliente))
        return false;
    return pgExec(s.database(),
                  QStringLiteral("SELECT 1 FROM Usu_Empresas WHERE ID_Usuario = $1 AND ID_Empresa = $2 AND Status = 0"),
                  {s.user().id, cliente.toInt()})
               .rowCount()
        > 0;
}

// The booking as stored, locked for the rest of the apply.
struct AgendamentoGravado {
    bool existe = false;
    QVariant cliente, status, tipo;
};

AgendamentoGravado gravado(Session& s, const QVariant& id)
{
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT ID_Cliente, Status, Tipo_Agendamento FROM Agendamento"
                                             " WHERE ID_Agendamento = $1 FOR UPDATE"),
                              {id});
    AgendamentoGravado g;
    if (r.rowCount() == 0)
        return g;
    g.existe = true;
    g.cliente = r.value(0, 0);
    g.status = r.value(0, 1);
    g.tipo = r.value(0, 2);
    return g;
}

int inteiro(const QVariant& v, int padrao = 0)
{
    return vazio(v) ? padrao : v.toInt();
}

QString hhmm(int iHora)
{
    return QStringLiteral("%1:%2:00").arg(iHora / 100, 2, 10, QChar(u'0')).arg(iHora % 100, 2, 10, QChar(u'0'));
}

const QString kMsgIndisponivel = QStringLiteral("Horário indisponível. Escolha outro horário na grade.");

// The day locks of the agenda, held to the end of the apply. Always taken in
// this order (client, unit, doctor), so that two applies never wait on each
// other in a circle: the client's day guards his daily cap and his employees' bookings,
// the unit's day its block, the doctor's day his time at every unit.
void pTravaDia(QSqlDatabase& db, const char* sQuem, const QDate& dia, const QVariant& id)
{
    pgExec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext($1), $2)"),
           {QStringLiteral("Agendamento_%1;%2").arg(QLatin1String(sQuem), dia.toString(Qt::ISODate)), inteiro(id)});
}

// The condition that a stored booking's span overlaps the span from sIni to
// sFim (two statement parameters). A span runs from the start up to the end;
// a booking without a later end takes its start minute.
QString sqlSobrepoe(const QString& sIni, const QString& sFim)
{
    const auto fim = [](const QString& i, const QString& f) {
        return QStringLiteral("CASE WHEN %2 > %1 THEN %2 ELSE %1 + INTERVAL '1 minute' END").arg(i, f);
    };
    return QStringLiteral("Hora_IniAgendamento < %1 AND %2 < %3")
        .arg(fim(sIni + QStringLiteral("::time"), sFim + QStringLiteral("::time")), sIni + QStringLiteral("::time"),
             fim(QStringLiteral("Hora_IniAgendamento"), QStringLiteral("Hora_FinAgendamento")));
}

// "nº 12 às 08:00, nº 15 às 08:15": the live consults a statement lists
// (ID_Agendamento, Hora_IniAgendamento).
QString fListaAgendamentos(const PgResult& r)
{
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
        l << QStringLiteral("nº %1 às %2").arg(r.text(i, 0), r.value(i, 1).toTime().toString(QStringLiteral("HH:mm")));
    return l.join(QStringLiteral(", "));
}

// The employee has one booking a day at the client. A new booking finds any
// other of the day, whatever its status; a rescheduling or a change of
// employee only the live ones, the booking it replaces left out.
void pVerificaDuplicado(Session& s, const LinhaDelta& l, bool bQualquerStatus, int iRemarcado)
{
    const QVariant cliente = l.valor("ID_Cliente");
    const QVariant funcionario = l.valor("ID_Funcionario");
    const QDate dia = l.valor("Dta_Agendamento").toDate();
    if (vazio(cliente) || vazio(funcionario) || !dia.isValid())
        return;
    QSqlDatabase& db = s.database();
    pTravaDia(db, "Cliente", dia, cliente);
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_Agendamento FROM Agendamento WHERE ID_Cliente = $1"
                                             " AND ID_Funcionario = $2 AND Dta_Agendamento = $3 AND Tipo_Agendamento = 0"
                                             " AND ID_Agendamento <> $4 AND ID_Agendamento <> $5 AND ($6 OR Status < 3)"
                                             " ORDER BY ID_Agendamento LIMIT 1"),
                              {cliente, funcionario, dia, l.chave("ID_Agendamento"), iRemarcado, bQualquerStatus});
    if (r.rowCount() > 0)
        raiseUserMessage(QStringLiteral("Já existe um agendamento para este funcionário nesta mesma data e empresa."
                                        " Agendamento nº: %1")
                             .arg(r.text(0, 0)));
}

// The unit's block of the day (Agendamento_Cfg) and the doctor's reserved
// and blocked ranges at every unit leave no room for a consult: the block
// takes the start times from its start to its end, a range the times from
// its start up to its end.
void pVerificaBloqueios(QSqlDatabase& db, const LinhaDelta& l)
{
    const QVariant hora = l.valor("Hora_IniAgendamento");
    if (vazio(hora))
        return;
    const QTime ini = hora.toTime();
    const QDate dia = l.valor("Dta_Agendamento").toDate();
    const PgResult b = pgExec(db,
                              QStringLiteral("SELECT 1 FROM Agendamento_Cfg WHERE ID_UnidAtend = $1"
                                             " AND Dta_Agendamento = $2 AND Bloqueo_Horario = 0 AND (Bloqueo_DiaInteiro = 0"
                                             " OR $3::time BETWEEN make_time(Hora_IniBloqueo / 100, Hora_IniBloqueo % 100, 0)"
                                             " AND make_time(Hora_FinBloqueo / 100, Hora_FinBloqueo % 100, 0))"),
                              {l.valor("ID_UnidAtend"), dia, ini});
    if (b.rowCount() > 0)
        raiseUserMessage(kMsgIndisponivel);
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT 1 FROM Agendamento WHERE ID_Medico = $1 AND Dta_Agendamento = $2"
                                             " AND Tipo_Agendamento > 0 AND Status < 3 AND ID_Agendamento <> $3 AND %1")
                                  .arg(sqlSobrepoe(QStringLiteral("$4"), QStringLiteral("$5"))),
                              {l.valor("ID_Medico"), dia, l.chave("ID_Agendamento"), ini, l.valor("Hora_FinAgendamento")});
    if (r.rowCount() > 0)
        raiseUserMessage(kMsgIndisponivel);
}

// The slot and the caps of a live consult (Status below 3) the apply writes,
// checked under the locks of the client's, the unit's and the doctor's day:
// a second workstation's apply waits for this one to end and then counts
// what it wrote. iRemarcado: the booking a rescheduling replaces, which still
// counts as live until the apply marks it.
void pVerificaVagas(Session& s, const LinhaDelta& l, int iRemarcado)
{
    QSqlDatabase& db = s.database();
    const QVariant id = l.chave("ID_Agendamento");
    const QVariant unidade = l.valor("ID_UnidAtend");
    const QVariant medico = l.valor("ID_Medico");
    const QDate dia = l.valor("Dta_Agendamento").toDate();
    const QVariant hora = l.valor("Hora_IniAgendamento");
    const QVariant cliente = l.valor("ID_Cliente");
    const int encaixe = l.inteiro("Encaixe", 1);
    if (!vazio(cliente))
        pTravaDia(db, "Cliente", dia, cliente);
    pTravaDia(db, "Unidade", dia, unidade);
    pTravaDia(db, "Medico", dia, medico);

    // The doctor's other bookings of the day, this one and the rescheduled
    // one left out.
    const QString outros = QStringLiteral(
        "SELECT count(*) FROM Agendamento WHERE ID_UnidAtend = $1 AND ID_Medico = $2 AND Dta_Agendamento = $3"
        " AND ID_Agendamento <> $4 AND ID_Agendamento <> $5");
    const QList<QVariant> dia5 = {unidade, medico, dia, id, iRemarcado};
    auto conta = [&](const QString& condicao, const QList<QVariant>& mais = {}) {
        return pgExec(db, outros + QStringLiteral(" AND ") + condicao, dia5 + mais).value(0, 0).toInt();
    };

    pVerificaBloqueios(db, l);
    // The doctor's regular consults at every unit: one whose time overlaps
    // this one's holds it (also one booked on a slot of another length).
    if (encaixe == 1 && !vazio(hora)
        && pgExec(db,
                  QStringLiteral("SELECT 1 FROM Agendamento WHERE ID_Medico = $1 AND Dta_Agendamento = $2"
                                 " AND Tipo_Agendamento = 0 AND Status < 3 AND Encaixe = 1 AND ID_Agendamento <> $3"
                                 " AND ID_Agendamento <> $4 AND %1")
                      .arg(sqlSobrepoe(QStringLiteral("$5"), QStringLiteral("$6"))),
                  {medico, dia, id, iRemarcado, hora, l.valor("Hora_FinAgendamento")})
                   .rowCount()
               > 0)
        raiseUserMessage(kMsgOcupado);

    const PgResult h = pgExec(db,
                              QStringLiteral("SELECT Atend_Inter_Ini, Atend_Inter_Fin, Atend_Max_Manha, Atend_Max_Tarde,"
                                             " Encaixes FROM Usu_MedHorario WHERE ID_Usuario = $1 AND ID_Empresa = $2"
                                             " AND Dia_Semana = $3 AND Atende = 0"),
                              {medico, unidade, dia.dayOfWeek() % 7 + 1});
    if (h.rowCount() > 0 && !vazio(hora)) {
        const int interIni = inteiro(h.value(0, 0));
        const int interFin = inteiro(h.value(0, 1));
        const int maxManha = inteiro(h.value(0, 2));
        const int maxTarde = inteiro(h.value(0, 3));
        const int encaixes = inteiro(h.value(0, 4));
        if (interIni > 0) {
            const QTime t = hora.toTime();
            const QTime inicioIntervalo = QTime::fromString(hhmm(interIni), QStringLiteral("HH:mm:ss"));
            if (t <= inicioIntervalo) {
                if (maxManha > 0
                    && conta(QStringLiteral("Hora_IniAgendamento <= $6 AND Status < 3"), {hhmm(interIni)}) >= maxManha)
                    raiseUserMessage(QStringLiteral("O número máximo de atendimentos (%1) no período da manhã foi"
                                                    " excedido.")
                                         .arg(maxManha));
            } else if (maxTarde > 0
                       && conta(QStringLiteral("Hora_IniAgendamento >= $6 AND Status < 3"), {hhmm(interFin)})
                           >= maxTarde) {
                raiseUserMessage(QStringLiteral("O número máximo de atendimentos (%1) no período da tarde foi excedido.")
                                     .arg(maxTarde));
            }
        }
        if (encaixe == 0 && encaixes > 0 && conta(QStringLiteral("Encaixe = 0")) >= encaixes)
            raiseUserMessage(QStringLiteral("O número máximo (%1) de encaixes no dia foi excedido.").arg(encaixes));
    }

    if (!vazio(cliente)) {
        const int maxDia = inteiro(
            pgExec(db, QStringLiteral("SELECT Atend_Max_Dia FROM Cli_AD WHERE ID_Cliente = $1"), {cliente}).value(0, 0));
        if (maxDia > 0) {
            const int doDia = pgExec(db,
                                     QStringLiteral("SELECT count(*) FROM Agendamento WHERE ID_Cliente = $1"
                                                    " AND Dta_Agendamento = $2 AND Status < 3"
                                                    " AND ID_Agendamento <> $3 AND ID_Agendamento <> $4"),
                                     {cliente, dia, id, iRemarcado})
                                  .value(0, 0)
                                  .toInt();
            if (doDia >= maxDia)
                raiseUserMessage(
                    QStringLiteral("O número máximo (%1) de agendamentos no dia foi excedido.").arg(maxDia));
        }
    }
}

// A reserved or blocked range of the doctor leaves his live consults of any
// unit where they are: a range over one of them is refused, naming them.
void pVerificaIntervalo(Session& s, const LinhaDelta& l)
{
    QSqlDatabase& db = s.database();
    const QDate dia = l.valor("Dta_Agendamento").toDate();
    const QVariant ini = l.valor("Hora_IniAgendamento");
    if (vazio(ini) || !dia.isValid())
        return;
    pTravaDia(db, "Unidade", dia, l.valor("ID_UnidAtend"));
    pTravaDia(db, "Medico", dia, l.valor("ID_Medico"));
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_Agendamento, Hora_IniAgendamento FROM Agendamento"
                                             " WHERE ID_Medico = $1 AND Dta_Agendamento = $2 AND Tipo_Agendamento = 0"
                                             " AND Status < 3 AND ID_Agendamento <> $3 AND %1"
                                             " ORDER BY Hora_IniAgendamento, ID_Agendamento")
                                  .arg(sqlSobrepoe(QStringLiteral("$4"), QStringLiteral("$5"))),
                              {l.valor("ID_Medico"), dia, l.chave("ID_Agendamento"), ini.toTime(),
                               l.valor("Hora_FinAgendamento")});
    if (r.rowCount() > 0)
        raiseUserMessage(QStringLiteral("O intervalo cobre agendamentos já marcados do(a) médico(a): %1. Remarque ou"
                                        " cancele esses agendamentos e grave o intervalo novamente.")
                             .arg(fListaAgendamentos(r)));
}

void regraAgendamento(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    const QVariant id = l.chave("ID_Agendamento");
    const AgendamentoGravado g = row.state == RowState::Inserted ? AgendamentoGravado{} : gravado(s, id);
    if (row.state != RowState::Inserted && !g.existe)
        raiseUserMessage(QStringLiteral("O agendamento nº %1 não existe mais. Feche a agenda e abra-a novamente.")
                             .arg(inteiro(id)));

    if (row.state == RowState::Deleted) {
        if (usuarioCliente(s))
            raiseUserMessage(QStringLiteral("Exclusão não permitida. Para desmarcar a consulta altere o status para"
                                            " \"Cancelado\"."));
        if (inteiro(g.tipo) == 0 && inteiro(g.status) != 0)
            raiseUserMessage(QStringLiteral("Não é possível excluir o agendamento nº %1: ele não está mais"
                                            " \"Agendado\". Altere o status para \"Cancelado\".")
                                 .arg(inteiro(id)));
        pgExec(s.database(), QStringLiteral("DELETE FROM Agendamento_Ad WHERE ID_Agendamento = $1"), {id});
        return;
    }

    if (usuarioCliente(s)) {
        if (l.inteiro("Tipo_Agendamento", 0) != 0)
            raiseUserMessage(QStringLiteral("Somente a clínica pode reservar ou bloquear horários."));
        if ((g.existe && !empresaPropria(s, g.cliente)) || !empresaPropria(s, l.valor("ID_Cliente")))
            raiseUserMessage(g.existe && !empresaPropria(s, g.cliente)
                                 ? kMsgOcupado
                                 : QStringLiteral("Só é possível agendar funcionários das empresas do seu usuário."));
    }

    if (l.inteiro("Status", 0) >= 3)
        return;
    const bool novaVaga = row.state == RowState::Inserted || inteiro(g.status) >= 3;
    if (l.inteiro("Tipo_Agendamento", 0) != 0) {
        bool mudou = novaVaga;
        for (const char* campo : {"ID_UnidAtend", "ID_Medico", "Dta_Agendamento", "Hora_IniAgendamento",
                                  "Hora_FinAgendamento", "Tipo_Agendamento"})
            mudou = mudou || l.alterado(campo);
        if (mudou)
            pVerificaIntervalo(s, l);
        return;
    }
    const std::optional<ComandoRemarcacao> c = fLeComandoRemarcacao(ownerData.toString());
    const int iRemarcado = c ? c->iAntigo : 0;
    bool mudou = novaVaga;
    for (const char* campo : {"ID_UnidAtend", "ID_Medico", "Dta_Agendamento", "Hora_IniAgendamento",
                              "Hora_FinAgendamento", "Encaixe", "ID_Cliente"})
        mudou = mudou || l.alterado(campo);
    if (mudou)
        pVerificaVagas(s, l, iRemarcado);
    // One booking of the employee a day. The new booking of a rescheduling is
    // checked once the command has marked the old one.
    const bool novoDaRemarcacao = c && row.state == RowState::Inserted && (c->iNovo == 0 || c->iNovo == inteiro(id));
    if (row.state == RowState::Inserted && !novoDaRemarcacao)
        pVerificaDuplicado(s, l, true, 0);
    else if (row.state == RowState::Modified
             && (novaVaga || l.alterado("ID_Cliente") || l.alterado("ID_Funcionario") || l.alterado("Dta_Agendamento")))
        pVerificaDuplicado(s, l, false, 0);
}

// The rescheduling command, once the new booking is written.
void pExecComandoRemarcacao(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const std::optional<ComandoRemarcacao> c = fLeComandoRemarcacao(ownerData.toString());
    if (!c)
        return;
    auto recusa = [](const QString& motivo) {
        raiseUserMessage(QStringLiteral("Comando de remarcação recusado: %1").arg(motivo));
    };
    int novo = c->iNovo;
    if (novo == 0) {
        const int i = delta.fieldIndex(QStringLiteral("ID_Agendamento"));
        for (const DeltaRow& row : delta.rows) {
            if (row.state != RowState::Inserted)
                continue;
            if (novo != 0)
                recusa(QStringLiteral("a remarcação grava um agendamento só."));
            novo = row.newValues.value(i).toInt();
        }
    }
    if (novo == 0 || !fGravadoNoDelta(delta, QStringLiteral("ID_Agendamento"), novo, true))
        recusa(QStringLiteral("o novo agendamento deve ser gravado junto com o comando."));
    QSqlDatabase& db = s.database();
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT A.Status, A.Tipo_Agendamento, A.ID_Cliente = N.ID_Cliente AND"
                                             " A.ID_Funcionario = N.ID_Funcionario AND A.ID_UnidAtend = N.ID_UnidAtend"
                                             " FROM Agendamento A, Agendamento N"
                                             " WHERE A.ID_Agendamento = $1 AND N.ID_Agendamento = $2 FOR UPDATE OF A"),
                              {c->iAntigo, novo});
    if (r.rowCount() == 0)
        recusa(QStringLiteral("o agendamento nº %1 não existe.").arg(c->iAntigo));
    if (inteiro(r.value(0, 1)) != 0 || inteiro(r.value(0, 0)) > 1)
        recusa(QStringLiteral("o agendamento nº %1 não está mais agendado nem aguardando. Feche a agenda e abra-a"
                              " novamente.")
                   .arg(c->iAntigo));
    if (!r.value(0, 2).toBool())
        recusa(QStringLiteral("o novo agendamento deve ser do mesmo funcionário, empresa e unidade de atendimento."));
    pgExec(db, QStringLiteral("UPDATE Agendamento SET Status = 3 WHERE ID_Agendamento = $1"), {c->iAntigo});
    // The employee's other live bookings of the day, the old one now marked.
    const int iNovoDelta = novo;
    for (const DeltaRow& row : delta.rows) {
        const LinhaDelta l(delta, row);
        if (row.state == RowState::Inserted && inteiro(l.chave("ID_Agendamento")) == iNovoDelta)
            pVerificaDuplicado(s, l, false, c->iAntigo);
    }
    if (!c->sObs.isEmpty())
        pgExec(db,
               QStringLiteral("INSERT INTO Agendamento_Ad (ID_Agendamento, Obs) VALUES ($1, $2)"
                              " ON CONFLICT (ID_Agendamento) DO UPDATE SET Obs = EXCLUDED.Obs"),
               {novo, c->sObs});
}

// A note belongs to a booking the user may reach.
void regraNota(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (!usuarioCliente(s))
        return;
    const LinhaDelta l(delta, row);
    const AgendamentoGravado g = gravado(s, l.chave("ID_Agendamento"));
    if (g.existe && !empresaPropria(s, g.cliente))
        raiseUserMessage(kMsgOcupado);
}

// The management of the agenda is the clinic's. A block, new or changed, is
// saved under the unit's day lock and leaves the live consults of the unit
// where they are: a block over one of them is refused, naming them.
void regraGerenciamento(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (usuarioCliente(s))
        raiseUserMessage(QStringLiteral("Somente a clínica pode gerenciar a agenda."));
    if (row.state == RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    if (l.inteiro("Bloqueo_Horario", 1) != 0)
        return;
    bool mudou = row.state == RowState::Inserted;
    for (const char* campo : {"ID_UnidAtend", "Dta_Agendamento", "Bloqueo_Horario", "Bloqueo_DiaInteiro",
                              "Hora_IniBloqueo", "Hora_FinBloqueo"})
        mudou = mudou || l.alterado(campo);
    const QDate dia = l.valor("Dta_Agendamento").toDate();
    if (!mudou || !dia.isValid())
        return;
    QSqlDatabase& db = s.database();
    pTravaDia(db, "Unidade", dia, l.valor("ID_UnidAtend"));
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_Agendamento, Hora_IniAgendamento FROM Agendamento"
                                             " WHERE ID_UnidAtend = $1 AND Dta_Agendamento = $2 AND Tipo_Agendamento = 0"
                                             " AND Status < 3 AND ($3 = 0 OR Hora_IniAgendamento BETWEEN"
                                             " make_time($4 / 100, $4 % 100, 0) AND make_time($5 / 100, $5 % 100, 0))"
                                             " ORDER BY Hora_IniAgendamento, ID_Agendamento"),
                              {l.valor("ID_UnidAtend"), dia, l.inteiro("Bloqueo_DiaInteiro", 1),
                               l.inteiro("Hora_IniBloqueo"), l.inteiro("Hora_FinBloqueo")});
    if (r.rowCount() > 0)
        raiseUserMessage(QStringLiteral("O bloqueio cobre agendamentos já marcados: %1. Remarque ou cancele esses"
                                        " agendamentos e bloqueie novamente.")
                             .arg(fListaAgendamentos(r)));
}

ProviderDef provedor(const char* nome, const char* tabela, const QString& statement, const char* chave)
{
    ProviderDef p;
    p.name = QString::fromLatin1(nome);
    p.statement = statement;
    p.updateTable = QString::fromLatin1(tabela);
    p.keyFields = QString::fromLatin1(chave).split(u',');
    p.rightsModules = {kModuloAgendamento};
    p.allowCommandText = false;
    // Units are own units or accredited partners, not only the companies the
    // user logs in to.
    p.companyFields = {};
    return p;
}

ProviderDef agendamentos(const char* nome, bool bMedicos)
{
    ProviderDef p = provedor(nome, "Agendamento", sqlAgendamentos(QStringLiteral("TRUE"), bMedicos), "ID_Agendamento");
    p.sessionStatement = [bMedicos](Session& s) {
        return sqlAgendamentos(condicaoPropria(s, QStringLiteral("A0.ID_Cliente")), bMedicos);
    };
    p.readOnlyFields = {QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};
    p.beforeUpdateRow = regraAgendamento;
    p.afterApply = pExecComandoRemarcacao;
    return p;
}

} // namespace

std::optional<ComandoRemarcacao> fLeComandoRemarcacao(const QString& sComando)
{
    if (sComando.isEmpty())
        return std::nullopt;
    static const QRegularExpression forma(QStringLiteral("^R(\\d{1,9});(\\d{1,9});(.*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forma.match(sComando);
    if (!m.hasMatch() || m.captured(1).toInt() <= 0)
        raiseUserMessage(QStringLiteral("Comando de remarcação recusado: o comando não tem a forma esperada."));
    return ComandoRemarcacao{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)};
}

void registerAgendamento(Registry& registry)
{
    registry.addProvider(kClasse, agendamentos("DspAgendamento", false));
    registry.addProvider(kClasse, agendamentos("DspAgendamentoG", true));

    ProviderDef nota = provedor("DspAgendamento_Ad", "Agendamento_Ad", sqlNota(QStringLiteral("TRUE")), "ID_Agendamento");
    nota.sessionStatement = [](Session& s) { return sqlNota(condicaoPropria(s, QStringLiteral("A.ID_Cliente"))); };
    nota.beforeUpdateRow = regraNota;
    registry.addProvider(kClasse, nota);

    ProviderDef cfg = provedor("DspAgendamento_Cfg", "Agendamento_Cfg",
                               QStringLiteral("SELECT * FROM Agendamento_Cfg WHERE ID_UnidAtend = :ID_UnidAtend"
                                              " AND Dta_Agendamento = :Dta_Agendamento"),
                               "ID_UnidAtend,Dta_Agendamento");
    cfg.readOnlyFields = {QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};
    cfg.beforeUpdateRow = regraGerenciamento;
    registry.addProvider(kClasse, cfg);
}

} // namespace vemo::server
