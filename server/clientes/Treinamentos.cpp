#include "Treinamentos.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/funcionarios/ComandoEvento.h"
#include "server/methods/ServerMethods.h"

namespace vemo::server {

namespace {

const QString kClasse = QStringLiteral("TDMClientes");
constexpr int kModulo = 24;
constexpr int kLiberado = 2;
constexpr int kReaberto = 1;

const QString kMsgLiberado = QStringLiteral(
    "O treinamento já foi liberado para a geração do evento S-2245 e não pode ser alterado. Para corrigi-lo,"
    " use \"Retificar Evento\".");

// The training's status as stored (locked for the apply), -1 when there is none.
int statusGravado(Session& s, const QVariant& treinamento)
{
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT Status FROM Cli_TreiCap WHERE ID_CliTreiCap = $1 FOR UPDATE"),
                              {treinamento});
    return r.rowCount() == 0 ? -1 : r.value(0, 0).toInt();
}

// A training changes its status only as the form moves it: a new one is not
// released (0), 0 and 1 go to 2 (the release), 2 goes back to 1 (reopened
// for a rectification) and nothing else of it changes while it is released.
void confereTreinamento(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Inserted) {
        if (l.inteiro("Status", 0) != 0)
            raiseUserMessage(QStringLiteral("Grave o treinamento antes de gerar o evento S-2245."));
        return;
    }
    const int gravado = statusGravado(s, l.chave("ID_CliTreiCap"));
    if (row.state == RowState::Deleted) {
        pExcluiEventosRegistro(s, QStringLiteral("Cli_TreiCap"), l.chave("ID_CliTreiCap").toInt());
        return;
    }
    if (gravado < 0)
        return; // the update finds no row and says so
    if (l.tem("Status") && row.oldValues.value(l.indice("Status")).toInt() != gravado)
        raiseUserMessage(QStringLiteral("O treinamento foi alterado por outro usuário. Feche e abra o cadastro"
                                        " novamente."));
    if (l.alterado("ID_Cliente"))
        raiseUserMessage(QStringLiteral("O treinamento não pode passar para outro cliente."));
    const int novo = l.inteiro("Status", gravado);
    if (gravado == kLiberado) {
        QStringList outros = l.alterados();
        outros.removeIf([](const QString& c) { return c.compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0; });
        if (novo != kReaberto || !outros.isEmpty())
            raiseUserMessage(kMsgLiberado);
        return;
    }
    if (novo != gravado && novo != kLiberado)
        raiseUserMessage(QStringLiteral("Operação não permitida: o treinamento só passa de liberado para reaberto."));
}

// After the trainings' rows: the events of each training released here.
void aposTreinamentos(Session& s, const QVariant&, const Delta& delta)
{
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Modified)
            continue;
        const LinhaDelta l(delta, row);
        if (l.alterado("Status") && l.inteiro("Status") == kLiberado)
            pGeraEventosS2245(s, l.chave("ID_CliTreiCap").toInt());
    }
}

// "O funcionário Nome (ID n)" as stored.
QString nomeFuncionario(QSqlDatabase& db, int iFuncionario)
{
    const PgResult r = pgExec(db, QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = $1"), {iFuncionario});
    const QString nome = r.rowCount() > 0 ? r.value(0, 0).toString().trimmed() : QString();
    return nome.isEmpty() ? QStringLiteral("O funcionário ID %1").arg(iFuncionario)
                          : QStringLiteral("O funcionário %1 (ID %2)").arg(nome).arg(iFuncionario);
}

// An employee taken off a training (reopened for a rectification) did not
// attend it: his S-2245 events still available for sending are cancelled
// (they stay as his history), so that none goes out; one the transmission
// component took, sent or had processed refuses the removal, since only an
// exclusion event withdraws it from eSocial.
void retiraDoTreinamento(Session& s, int iTreinamento, int iFuncionario)
{
    QSqlDatabase& db = s.database();
    // Locked, so that the transmission component cannot take one of them
    // between the check and the cancellation.
    const PgResult eventos = pgExec(db,
                                    QStringLiteral("SELECT %1 FROM eSocial_Eventos WHERE codEvento = 2245"
                                                   " AND ID_Registro = $1 AND ID_RegFilho = $2 AND Situacao = 1"
                                                   " FOR UPDATE")
                                        .arg(fEventoDisponivel()),
                                    {iTreinamento, iFuncionario});
    for (int i = 0; i < eventos.rowCount(); ++i) {
        if (!eventos.value(i, 0).toBool())
            raiseUserMessage(QStringLiteral("%1 não pode ser retirado do treinamento: o evento S-2245 dele já foi"
                                            " gerado ou enviado ao eSocial. Para retirá-lo do eSocial, envie um evento"
                                            " de exclusão (S-3000) desse evento.")
                                 .arg(nomeFuncionario(db, iFuncionario)));
    }
    if (eventos.rowCount() > 0)
        pgExec(db,
               QStringLiteral("UPDATE eSocial_Eventos SET Situacao = 2 WHERE codEvento = 2245 AND ID_Registro = $1"
                              " AND ID_RegFilho = $2 AND Situacao = 1"),
               {iTreinamento, iFuncionario});
}

// A list of a released training does not change; an employee added is one
// of the training's client, a professional one who may give trainings there;
// an employee taken off has his events dealt with (retiraDoTreinamento).
BeforeUpdateRow regraLista(bool bFuncionarios)
{
    return [bFuncionarios](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        const LinhaDelta l(delta, row);
        QList<QVariant> treinamentos = {l.chave("ID_CliTreiCap")};
        if (row.state == RowState::Modified && l.alterado("ID_CliTreiCap"))
            treinamentos << l.novo("ID_CliTreiCap");
        for (const QVariant& t : treinamentos) {
            if (statusGravado(s, t) == kLiberado)
                raiseUserMessage(kMsgLiberado);
        }
        if (bFuncionarios && row.state == RowState::Deleted)
            retiraDoTreinamento(s, l.chave("ID_CliTreiCap").toInt(), l.chave("ID_Funcionario").toInt());
        if (row.state != RowState::Inserted)
            return;
        QSqlDatabase& db = s.database();
        if (bFuncionarios) {
            if (pgExec(db,
                       QStringLiteral("SELECT 1 FROM Cli_TreiCap T JOIN Cli_Funcionarios CF ON CF.ID_Cliente = T.ID_Cliente"
                                      " WHERE T.ID_CliTreiCap = $1 AND CF.ID_Funcionario = $2"),
                       {l.valor("ID_CliTreiCap"), l.valor("ID_Funcionario")})
                    .rowCount()
                == 0)
                raiseUserMessage(QStringLiteral("O funcionário %1 não é funcionário do cliente deste treinamento."
                                                " Escolha-o na pesquisa de funcionários do cliente.")
                                     .arg(l.inteiro("ID_Funcionario")));
            return;
        }
        // Marked as responsible for trainings, and a registered professional
        // or an employee of the client.
        if (pgExec(db,
                   QStringLiteral("SELECT 1 FROM Cli_TreiCap T JOIN Pess_Fisica PF ON PF.ID_Pessoa = $2"
                                  " LEFT JOIN Prof_Cfg PRF ON PRF.ID_Profissional = PF.ID_Pessoa"
                                  " LEFT JOIN Cli_Funcionarios CF ON CF.ID_Cliente = T.ID_Cliente"
                                  " AND CF.ID_Funcionario = PF.ID_Pessoa"
                                  " WHERE T.ID_CliTreiCap = $1 AND PF.indTreiCapProf = 0"
                                  " AND (PRF.ID_Profissional IS NOT NULL OR CF.ID_Funcionario IS NOT NULL)"),
                   {l.valor("ID_CliTreiCap"), l.valor("ID_Profissional")})
                .rowCount()
            == 0)
            raiseUserMessage(QStringLiteral("A pessoa %1 não é responsável por treinamentos deste cliente (profissional"
                                            " ou funcionário marcado como responsável por treinamentos).")
                                 .arg(l.inteiro("ID_Profissional")));
    };
}

} // namespace

void pGeraEventosS2245(Session& s, int iTreinamento)
{
    QSqlDatabase& db = s.database();
    const PgResult t = pgExec(db, QStringLiteral("SELECT ID_Cliente FROM Cli_TreiCap WHERE ID_CliTreiCap = $1"),
                              {iTreinamento});
    if (t.rowCount() == 0)
        return;
    const int cliente = t.value(0, 0).toInt();
    const PgResult funcionarios = pgExec(db,
                                         QStringLiteral("SELECT ID_Funcionario FROM Cli_TreiCapFunc"
                                                        " WHERE ID_CliTreiCap = $1 ORDER BY ID_Funcionario FOR UPDATE"),
                                         {iTreinamento});
    const bool semProfissionais =
        pgExec(db, QStringLiteral("SELECT 1 FROM Cli_TreiCapProf WHERE ID_CliTreiCap = $1"), {iTreinamento})
            .rowCount()
        == 0;
    if (funcionarios.rowCount() == 0 || semProfissionais)
        raiseUserMessage(QStringLiteral("O evento S-2245 precisa dos funcionários que participaram do treinamento e"
                                        " dos profissionais responsáveis. Inclua-os e gere o evento novamente."));
    // An event sent and awaiting its return has no receipt yet: the release
    // waits for it, since a new event now would be a second original one.
    const PgResult aguardando = pgExec(db,
                                       QStringLiteral("SELECT DISTINCT EE.ID_RegFilho FROM eSocial_Eventos EE"
                                                      " JOIN Cli_TreiCapFunc TF ON TF.ID_CliTreiCap = EE.ID_Registro"
                                                      " AND TF.ID_Funcionario = EE.ID_RegFilho"
                                                      " WHERE EE.codEvento = 2245 AND EE.ID_Registro = $1"
                                                      " AND EE.Situacao = 1 AND EE.Status = 4"
                                                      " AND COALESCE(EE.nrRecibo, '') = '' ORDER BY EE.ID_RegFilho"),
                                       {iTreinamento});
    if (aguardando.rowCount() > 0)
        raiseUserMessage(QStringLiteral("%1 tem o evento S-2245 enviado e aguardando o retorno do eSocial. Aguarde o"
                                        " retorno e gere o evento novamente.")
                             .arg(nomeFuncionario(db, aguardando.value(0, 0).toInt())));
    const int empresa = fEmpresaCliente(s, cliente);
    for (int i = 0; i < funcionarios.rowCount(); ++i) {
        const int funcionario = funcionarios.value(i, 0).toInt();
        const PgResult ultimo = pgExec(db,
                                       QStringLiteral("SELECT ID_EveSocial, Situacao = 1 AND Status < 4,"
                                                      " COALESCE(nrRecibo, '') FROM eSocial_Eventos"
                                                      " WHERE codEvento = 2245 AND ID_Registro = $1 AND ID_RegFilho = $2"
                                                      " ORDER BY ID_EveSocial DESC LIMIT 1 FOR UPDATE"),
                                       {iTreinamento, funcionario});
        const QString recibo = ultimo.rowCount() > 0 ? ultimo.value(0, 2).toString() : QString();
        int evento = 0;
        if (ultimo.rowCount() > 0 && recibo.isEmpty() && ultimo.value(0, 1).toBool()) {
            evento = ultimo.value(0, 0).toInt(); // still open: the one to send
        } else {
            evento = fNovoID(db, 0, QStringLiteral("ID_EveSocial"));
            pgExec(db,
                   QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Situacao, Status,"
                                  " indRetif, nrReciboRetif, Orig_Registro, ID_Empresa, ID_Cliente, ID_Local,"
                                  " ID_Funcionario, ID_Registro, ID_RegFilho, ID_Usu_Cad)"
                                  " VALUES ($1, 2245, 1, 1, 1, $2, NULLIF($3, ''), 1, $4, $5, 0, $6, $7, $6, $8)"),
                   {evento, recibo.isEmpty() ? 1 : 2, recibo, empresa, cliente, funcionario, iTreinamento,
                    s.user().id});
        }
        pgExec(db,
               QStringLiteral("UPDATE Cli_TreiCapFunc TF SET ID_EvS2245 = EE.ID_EveSocial,"
                              " tpOperacaoS2245 = EE.tpOperacao, SituacaoS2245 = EE.Situacao, StatusS2245 = EE.Status"
                              " FROM eSocial_Eventos EE WHERE EE.ID_EveSocial = $1"
                              " AND TF.ID_CliTreiCap = $2 AND TF.ID_Funcionario = $3"),
               {evento, iTreinamento, funcionario});
    }
}

void registerTreinamentos(Registry& registry)
{
    ProviderDef treinamentos =
        detailProvider(QStringLiteral("DspCli_TreiCap"), QStringLiteral("Cli_TreiCap"),
                       QStringLiteral("SELECT * FROM Cli_TreiCap WHERE ID_Cliente = :ID_Cliente"
                                      " ORDER BY dtTreiCap DESC, ID_CliTreiCap DESC"),
                       {QStringLiteral("ID_CliTreiCap")}, kModulo);
    treinamentos.readOnlyFields = {QStringLiteral("S2245"), QStringLiteral("dtValidade")};
    treinamentos.beforeUpdateRow = confereTreinamento;
    treinamentos.afterApply = aposTreinamentos;
    registry.addProvider(kClasse, treinamentos);

    // The event's columns are the current event's as the transmission
    // component left it (the copy the server wrote when it is gone).
    ProviderDef funcionarios = detailProvider(
        QStringLiteral("DspCli_TreiCapFunc"), QStringLiteral("Cli_TreiCapFunc"),
        QStringLiteral("SELECT TF.ID_CliTreiCap, TF.ID_Funcionario, P.Nome AS Nome_Funcionario, P.Nro_Docto AS CPF,"
                       " TF.ID_EvS2245, COALESCE(EE.tpOperacao, TF.tpOperacaoS2245) AS tpOperacaoS2245,"
                       " COALESCE(EE.Situacao, TF.SituacaoS2245) AS SituacaoS2245,"
                       " COALESCE(EE.Status, TF.StatusS2245) AS StatusS2245"
                       " FROM Cli_TreiCapFunc TF JOIN Pessoas P ON P.ID_Pessoa = TF.ID_Funcionario"
                       " LEFT JOIN eSocial_Eventos EE ON EE.ID_EveSocial = TF.ID_EvS2245"
                       " WHERE TF.ID_CliTreiCap = :ID_CliTreiCap ORDER BY P.Nome, TF.ID_Funcionario"),
        {QStringLiteral("ID_CliTreiCap"), QStringLiteral("ID_Funcionario")}, kModulo);
    funcionarios.readOnlyFields = {QStringLiteral("Nome_Funcionario"), QStringLiteral("CPF"),
                                   QStringLiteral("ID_EvS2245"),       QStringLiteral("tpOperacaoS2245"),
                                   QStringLiteral("SituacaoS2245"),    QStringLiteral("StatusS2245")};
    funcionarios.beforeUpdateRow = regraLista(true);
    registry.addProvider(kClasse, funcionarios);

    ProviderDef profissionais = detailProvider(
        QStringLiteral("DspCli_TreiCapProf"), QStringLiteral("Cli_TreiCapProf"),
        QStringLiteral("SELECT TP.ID_CliTreiCap, TP.ID_Profissional, P.Nome AS Nome_Profissional, P.Nro_Docto AS CPF,"
                       " TP.tpProf FROM Cli_TreiCapProf TP JOIN Pessoas P ON P.ID_Pessoa = TP.ID_Profissional"
                       " WHERE TP.ID_CliTreiCap = :ID_CliTreiCap ORDER BY P.Nome, TP.ID_Profissional"),
        {QStringLiteral("ID_CliTreiCap"), QStringLiteral("ID_Profissional")}, kModulo);
    profissionais.readOnlyFields = {QStringLiteral("Nome_Profissional"), QStringLiteral("CPF")};
    profissionais.beforeUpdateRow = regraLista(false);
    registry.addProvider(kClasse, profissionais);
}

} // namespace vemo::server
