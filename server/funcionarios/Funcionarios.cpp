#include "Funcionarios.h"

#include "Admissoes.h"
#include "ComandoEvento.h"
#include "EventoAtendimento.h"

#include "server/config/Cadastros.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ProviderEngine.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "core/rules/UEventosESocial.h"
#include "platform/data/Direitos.h"

#include <QDateTime>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// The event rows: one by its id, or those of a source row by code, source
// and second key. An attendance's S-2220 and S-2221 rows belong to the
// attendance alone: they store its exam kind (or 17) as second key, which
// its tab does not ask by, and are listed whatever second key is asked.
const QString kEventos = QStringLiteral("SELECT EE.*, U.Usuario AS Usu_Cad, EL.protocoloEnvio, EL.dtGeracao, "
                                        "EL.hrGeracao, UG.Usuario AS Usu_Ger,"
                                        " CAST(CASE EL.tpAmb WHEN 1 THEN 'Produção' WHEN 2 THEN 'Produção "
                                        "Restrita' END AS varchar(17)) AS Amb_eSocial,"
                                        " CAST(CASE EL.AppGeracao WHEN 1 THEN 'Mensageria' WHEN 2 THEN 'SMA1' WHEN "
                                        "3 THEN 'WebService' END"
                                        " AS varchar(10)) AS AppGeracao,"
                                        " EL.dhRecepcao, EL.cdResposta AS cdRespostaLote, EL.descResposta AS "
                                        "descRespostaLote, EL.nmTrm, EL.nrInscTrm,"
                                        " EL.Evento_XML, EL.Protocolo_XML, EL.Retorno_XML,"
                                        " CAST(CASE EE.tpOperacao WHEN 1 THEN 'Início/Inclusão' WHEN 2 THEN "
                                        "'Alteração' WHEN 3 THEN 'Término'"
                                        " WHEN 4 THEN 'Exclusão (S-3000)' END AS varchar(21)) AS Dsc_tpOperacao,"
                                        " CAST(CASE EE.Status WHEN 0 THEN 'Em Andamento' WHEN 1 THEN 'Disponível' "
                                        "WHEN 2 THEN 'Gerado XML'"
                                        " WHEN 3 THEN 'Reenviar' WHEN 4 THEN 'Enviado' WHEN 5 THEN 'Erro' WHEN 6 "
                                        "THEN 'Processado' END"
                                        " AS varchar(12)) AS Dsc_Status"
                                        " FROM eSocial_Eventos EE"
                                        " LEFT JOIN eSocial_Lotes EL ON EL.ID_LoteEvento = EE.ID_LoteEvento"
                                        " LEFT JOIN Usu_Cfg U ON U.ID_Usuario = EE.ID_Usu_Cad"
                                        " LEFT JOIN Usu_Cfg UG ON UG.ID_Usuario = EL.ID_Usu_Cad"
                                        " WHERE EE.ID_EveSocial = CAST(:ID_EveSocial AS integer)"
                                        " OR (CAST(:ID_EveSocial AS integer) <= 0 AND (COALESCE(EE.ID_RegFilho, 0) "
                                        "= CAST(:ID_RegFilho AS integer) OR EE.codEvento IN (2220, 2221))"
                                        " AND EE.codEvento = CAST(:codEvento AS integer) AND EE.ID_Registro = "
                                        "CAST(:ID_Registro AS integer))"
                                        " ORDER BY EE.ID_EveSocial");

// The link rows of a client with the open admission of each employee and the
// person's death flag (the lists' colours read it). The caller adds the
// condition.
const QString kVinculos = QStringLiteral("SELECT CF.*, C.Nome AS Nome_Cliente, FA.Matricula, FA.Dta_Admissao, "
                                         "FA.Dta_Demissao, COALESCE(FAd.Obito, 1) AS Obito"
                                         " FROM Cli_Funcionarios CF"
                                         " INNER JOIN Pessoas C ON C.ID_Pessoa = CF.ID_Cliente"
                                         " LEFT JOIN Func_Ad FAd ON FAd.ID_Funcionario = CF.ID_Funcionario"
                                         " LEFT JOIN Func_Admissoes FA ON FA.ID_Admissao = (SELECT A.ID_Admissao "
                                         "FROM Func_Admissoes A"
                                         " WHERE A.ID_Cliente = CF.ID_Cliente AND A.ID_Funcionario = "
                                         "CF.ID_Funcionario"
                                         " ORDER BY A.Status, A.Dta_Admissao DESC, A.ID_Admissao DESC LIMIT 1)");

// The employee lists (a client's, the searches'): those rows with the
// position of each employee's current occupation (the link's, else the main
// one of the admission shown), Dsc_Cargo.
const QString kVinculosLista =
    QString(kVinculos).replace(QStringLiteral(" FROM Cli_Funcionarios CF"),
                               QStringLiteral(", CG.Descricao AS Dsc_Cargo FROM Cli_Funcionarios CF"))
    + QStringLiteral(" LEFT JOIN Func_Lotacoes FLC ON FLC.ID_Ocupacao = COALESCE(CF.ID_Ocupacao, FA.ID_Ocupacao)"
                     " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = FLC.ID_Cargo");

const QStringList kVinculosJuntados = {QStringLiteral("Nome_Cliente"), QStringLiteral("Matricula"),
                                       QStringLiteral("Dta_Admissao"), QStringLiteral("Dta_Demissao"),
                                       QStringLiteral("Obito"),        QStringLiteral("Dsc_Cargo")};

Args fVinculo(Session& s, const Args& args)
{
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              kVinculosLista + QStringLiteral(" WHERE CF.ID_Cliente = $1 AND CF.ID_Funcionario = $2"),
                              {argInt(args, 0), argInt(args, 1)});
    return {Value::packet(pgPacket(r))};
}

// The link row with its current occupation (the link's, else the main one
// of its admission): site, environment and position with their names and
// codes, and the map it follows.
Args fDet_Funcionario(Session& s, const Args& args)
{
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT V.*, FL.ID_Local, FL.ID_Lotacao, FL.ID_Cargo, FL.ID_MapRisco,"
                                             " FL.Dta_Inicio AS Dta_InicioOcupacao, %1"
                                             " FROM (%2 WHERE CF.ID_Cliente = $1 AND CF.ID_Funcionario = $2) V"
                                             " LEFT JOIN Func_Admissoes FAV ON FAV.ID_Admissao = V.ID_Admissao"
                                             " LEFT JOIN Func_Lotacoes FL"
                                             " ON FL.ID_Ocupacao = COALESCE(V.ID_Ocupacao, FAV.ID_Ocupacao)%3")
                                  .arg(fColunasOcupacao(), kVinculos, fJuncoesOcupacao(QStringLiteral("V.ID_Cliente"))),
                              {argInt(args, 0), argInt(args, 1)});
    return {Value::packet(pgPacket(r))};
}

Args fStatus_Funcionario(Session& s, const Args& args)
{
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT FA.Status, COALESCE(FAd.Obito, 1) AS Obito, CF.Afastado, "
                                             "FA.ID_Admissao, FA.Dta_Admissao,"
                                             " COALESCE(CF.ID_EstabCIPA, 0) AS ID_Estabilidade,"
                                             " COALESCE(FL.ID_Lotacao, 0) AS ID_Lotacao"
                                             " FROM Func_Admissoes FA"
                                             " INNER JOIN Cli_Funcionarios CF ON CF.ID_Cliente = FA.ID_Cliente"
                                             " AND CF.ID_Funcionario = FA.ID_Funcionario"
                                             " LEFT JOIN Func_Ad FAd ON FAd.ID_Funcionario = FA.ID_Funcionario"
                                             " LEFT JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = CF.ID_Ocupacao"
                                             " AND FL.ID_Admissao = FA.ID_Admissao AND FL.Status = 0"
                                             " WHERE FA.ID_Cliente = $1 AND FA.ID_Funcionario = $2"
                                             " ORDER BY FA.Status, FA.Dta_Admissao DESC, FA.ID_Admissao DESC "
                                             "LIMIT 1"),
                              {argInt(args, 0), argInt(args, 1)});
    return {Value::packet(pgPacket(r))};
}

// An integer column of a delta's values; -1 when NULL or absent.
int inteiroDelta(const Delta& delta, const Row& valores, const char* campo)
{
    const int i = delta.fieldIndex(QString::fromLatin1(campo));
    const QVariant v = i >= 0 ? valores.value(i) : QVariant();
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

// --- The rights of the event rows ----------------------------------------------------------------

// The code of a stored event; 0 when there is no such event.
int codigoEvento(QSqlDatabase& db, const QVariant& evento)
{
    if (!evento.isValid() || evento.isNull())
        return 0;
    const PgResult r = pgExec(db, QStringLiteral("SELECT codEvento FROM eSocial_Eventos WHERE ID_EveSocial = $1"),
                              {evento});
    return r.rowCount() > 0 ? r.value(0, 0).toInt() : 0;
}

// The event rows of a code answer to the rights of their source's module
// (the absence's, the notice's): the form that opens the event editor.
void confereModuloEvento(Session& s, int iCodEvento, int iOperacao)
{
    if (s.user().kind == 1 || !s.registry().userLoginRequired())
        return;
    const int modulo = fModuloEvento(iCodEvento);
    if (modulo == 0)
        raiseUserMessage(QStringLiteral("Os eventos S-%1 não pertencem a nenhum módulo deste servidor: somente o"
                                        " supervisor pode abri-los ou alterá-los.")
                             .arg(iCodEvento));
    checkModuleRights(s, {modulo}, {iOperacao});
}

// The value bound to a parameter of a provider's statement.
QVariant parametro(const QStringList& nomes, const QList<QVariant>& valores, const QString& nome)
{
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0)
            return valores.value(i);
    }
    return {};
}

int inteiroOuZero(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// DspeSocial_Eventos' read: one event (ID_EveSocial above 0, its code as
// stored) or the events of a code's source row.
void leituraEventos(Session& s, const QStringList& nomes, const QList<QVariant>& valores)
{
    const QVariant evento = parametro(nomes, valores, QStringLiteral("ID_EveSocial"));
    if (!evento.isValid() || evento.isNull())
        return; // the statement reads no row
    const int codigo = evento.toInt() > 0
        ? codigoEvento(s.connection(DbRole::Reader), evento)
        : inteiroOuZero(parametro(nomes, valores, QStringLiteral("codEvento")));
    if (codigo != 0)
        confereModuloEvento(s, codigo, opConsultar);
}

// DspeSocial_EventosAd: the additional data of an event answers to the
// event's module, read or written.
void leituraEventoAd(Session& s, const QStringList& nomes, const QList<QVariant>& valores)
{
    if (const int codigo =
            codigoEvento(s.connection(DbRole::Reader), parametro(nomes, valores, QStringLiteral("ID_EveSocial"))))
        confereModuloEvento(s, codigo, opConsultar);
}

int operacaoDaLinha(RowState estado)
{
    return estado == RowState::Inserted ? opIncluir : estado == RowState::Deleted ? opExcluir : opAlterar;
}

void gravacaoEventoAd(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    QList<QVariant> eventos = {l.chave("ID_EveSocial")};
    if (row.state == RowState::Modified && l.alterado("ID_EveSocial"))
        eventos << l.novo("ID_EveSocial");
    for (const QVariant& evento : eventos) {
        if (const int codigo = codigoEvento(s.database(), evento))
            confereModuloEvento(s, codigo, operacaoDaLinha(row.state));
    }
}

// The columns of an event row the client shows and never writes.
const QStringList kEventosSomenteLeitura = {
    QStringLiteral("Dta_Cad"),        QStringLiteral("Hora_Cad"),         QStringLiteral("Id"),
    QStringLiteral("nrRecibo"),       QStringLiteral("cdRespostaEvento"), QStringLiteral("descRespostaEvento"),
    QStringLiteral("ID_TabResposta"), QStringLiteral("ID_LoteEvento"),    QStringLiteral("Usu_Cad"),
    QStringLiteral("protocoloEnvio"), QStringLiteral("dtGeracao"),        QStringLiteral("hrGeracao"),
    QStringLiteral("Usu_Ger"),        QStringLiteral("Amb_eSocial"),      QStringLiteral("AppGeracao"),
    QStringLiteral("dhRecepcao"),     QStringLiteral("cdRespostaLote"),   QStringLiteral("descRespostaLote"),
    QStringLiteral("nmTrm"),          QStringLiteral("nrInscTrm"),        QStringLiteral("Evento_XML"),
    QStringLiteral("Protocolo_XML"),  QStringLiteral("Retorno_XML"),      QStringLiteral("Dsc_tpOperacao"),
    QStringLiteral("Dsc_Status")};

const QString kMsgEventoGravado = QStringLiteral(
    "Um evento eSocial gravado guarda o que foi gerado e enviado: dele só mudam a retificação e o recibo"
    " (enquanto não processado), o cancelamento e o reenvio. Para corrigir um evento processado, inclua um"
    " evento de retificação ou de exclusão (S-3000).");

// What a client may change of a stored event row is what the event editor
// offers: a cancellation while the transmission component has not taken
// the row, a resend of a failed or answered one, and the rectification mark
// with its receipt while the row is not processed. The stored row is read
// (and locked) in the apply's transaction: a client that shows an older
// status is told so, and whatever the client says the row was, only the
// change the rules allow from the stored row is written. The operation, the
// origin, the source row and its people never change, so the row keeps
// saying what was sent or accepted. Event rows are never deleted.
void guardaEvento(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state == RowState::Deleted)
        raiseUserMessage(fMsgOperacaoNaoPermitida());
    // The right of the source's module: the code as stored, and the one a
    // change would give the row.
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Inserted) {
        confereModuloEvento(s, inteiroDelta(delta, row.newValues, "codEvento"), opIncluir);
    } else if (row.state == RowState::Modified) {
        if (const int gravado = codigoEvento(s.database(), l.chave("ID_EveSocial")))
            confereModuloEvento(s, gravado, opAlterar);
        if (l.alterado("codEvento"))
            confereModuloEvento(s, inteiroDelta(delta, row.newValues, "codEvento"), opAlterar);
    }
    if (row.state == RowState::Inserted) {
        if (!fNovoEventoPermitido(inteiroDelta(delta, row.newValues, "Status"),
                                  inteiroDelta(delta, row.newValues, "Situacao")))
            raiseUserMessage(fMsgOperacaoNaoPermitida());
        // An attendance's S-2220 and S-2221 rows: checked and linked to it.
        pRegraEventoAtendimento(s, delta, row);
        return;
    }
    if (row.state != RowState::Modified)
        return;
    // The columns the apply would write (the shown ones are never written).
    QStringList alterados;
    for (qsizetype i = 0; i < delta.fields.size(); ++i) {
        const FieldDef& f = delta.fields[i];
        if (row.changed(int(i)) && (f.providerFlags & pfInUpdate)
            && !kEventosSomenteLeitura.contains(f.name, Qt::CaseInsensitive))
            alterados << f.name;
    }
    for (const QString& c : alterados) {
        if (!fColunaEventoAlteravel(c))
            raiseUserMessage(kMsgEventoGravado);
    }
    if (alterados.isEmpty())
        return;
    const PgResult r = pgExec(s.database(DbRole::Client),
                              QStringLiteral("SELECT Status, Situacao, COALESCE(ID_TabResposta, 0),"
                                             " COALESCE(Orig_Registro, 0), COALESCE(codEvento, 0),"
                                             " COALESCE(tpOperacao, 0) FROM eSocial_Eventos"
                                             " WHERE ID_EveSocial = $1 FOR UPDATE"),
                              {inteiroDelta(delta, row.oldValues, "ID_EveSocial")});
    if (r.rowCount() == 0)
        return; // the update finds no row and says so
    const SituacaoEvento gravado{r.text(0, 0).toInt(), r.text(0, 1).toInt()};
    const int origem = r.text(0, 3).toInt();
    const int codigo = r.text(0, 4).toInt();
    const int operacao = r.text(0, 5).toInt();
    const auto muda = [&alterados](const char* c) { return alterados.contains(QLatin1String(c), Qt::CaseInsensitive); };
    if ((muda("indRetif") && !fPodeRetificarEvento(gravado.status, origem, codigo, operacao))
        || (muda("nrReciboRetif") && !fPodeAlterarReciboEvento(gravado.status, origem, codigo, operacao)))
        raiseUserMessage(kMsgEventoGravado);
    const bool mudaStatus = muda("Status");
    const bool mudaSituacao = muda("Situacao");
    if (!mudaStatus && !mudaSituacao)
        return;
    // The row as the client read it must still be the stored one.
    if ((l.tem("Status") && inteiroDelta(delta, row.oldValues, "Status") != gravado.status)
        || (l.tem("Situacao") && inteiroDelta(delta, row.oldValues, "Situacao") != gravado.situacao))
        raiseUserMessage(QStringLiteral("O status do evento já foi alterado. Operação abortada."));
    const SituacaoEvento novo{mudaStatus ? inteiroDelta(delta, row.newValues, "Status") : gravado.status,
                              mudaSituacao ? inteiroDelta(delta, row.newValues, "Situacao") : gravado.situacao};
    if (!fMudancaEventoPermitida(gravado, r.text(0, 2).toInt(), novo))
        raiseUserMessage(fMsgOperacaoNaoPermitida());
}

// --- The link's histories -------------------------------------------------------------------------

// A link row is deleted only while no history names it: a row of a table
// whose foreign key references Cli_Funcionarios (the admissions, absences
// and notices; a later history table counts once its migration declares
// that foreign key, ON DELETE RESTRICT) or an eSocial event row of the
// client's employee. The key the foreign keys reference is
// (ID_Cliente, ID_Funcionario), bound as $1 and $2.
void confereExclusaoVinculo(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state != RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    QSqlDatabase& db = s.database();
    const PgResult historicos = pgExec(db, QStringLiteral(
        "SELECT format('EXISTS (SELECT 1 FROM %s WHERE %s)', c.conrelid::regclass,"
        " string_agg(format('%I = $%s', f.attname, CASE WHEN p.attname = 'id_cliente' THEN 1 ELSE 2 END), ' AND '))"
        " FROM pg_constraint c"
        " CROSS JOIN LATERAL unnest(c.conkey, c.confkey) AS k (filho, pai)"
        " JOIN pg_attribute f ON f.attrelid = c.conrelid AND f.attnum = k.filho"
        " JOIN pg_attribute p ON p.attrelid = c.confrelid AND p.attnum = k.pai"
        " WHERE c.contype = 'f' AND c.confrelid = 'cli_funcionarios'::regclass"
        " GROUP BY c.oid, c.conrelid"));
    QStringList existe = {
        QStringLiteral("EXISTS (SELECT 1 FROM eSocial_Eventos WHERE ID_Cliente = $1 AND ID_Funcionario = $2)")};
    for (int i = 0; i < historicos.rowCount(); ++i)
        existe << historicos.text(i, 0);
    const PgResult r = pgExec(db, QStringLiteral("SELECT ") + existe.join(QStringLiteral(" OR ")),
                              {l.chave("ID_Cliente"), l.chave("ID_Funcionario")});
    if (r.value(0, 0).toBool())
        raiseUserMessage(QStringLiteral("Exclusão não permitida: o funcionário possui registros vinculados."));
}

// A page of an employee's digitised record: never removed (Status 2 marks
// it deleted, stamped with the server's user and time, and a deleted page
// stays deleted); its employee, client and id never change; the creating
// user is the one logged.
void regrasProntAnexo(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Deleted)
        raiseUserMessage(QStringLiteral("As páginas do prontuário digitalizado não são excluídas do cadastro: use "
                                        "\"Excluir\" na lista, que as mantém no histórico."));
    const auto carimba = [&](const char* campo, const QVariant& valor) {
        if (const int i = l.indice(campo); i >= 0)
            row.newValues[i] = valor;
    };
    if (row.state == RowState::Inserted) {
        if (l.inteiro("Status") != 0)
            raiseUserMessage(QStringLiteral("Uma página nova do prontuário digitalizado começa ativa."));
        carimba("ID_Usu_Cad", s.user().id);
        return;
    }
    if (row.state != RowState::Modified)
        return;
    for (const char* campo : {"ID_ProntAnexo", "ID_Cliente", "ID_Funcionario"}) {
        if (l.tem(campo) && l.alterado(campo))
            raiseUserMessage(QStringLiteral("O funcionário e o cliente de uma página do prontuário digitalizado não "
                                            "podem ser alterados."));
    }
    if (l.tem("ID_Usu_Cad") && l.alterado("ID_Usu_Cad"))
        carimba("ID_Usu_Cad", s.user().id);
    if (const int status = l.indice("Status"); status >= 0 && l.alterado("Status")) {
        const int antes = row.oldValues.value(status).toInt();
        const int depois = row.newValues.value(status).toInt();
        if (antes >= 2 || depois != 2)
            raiseUserMessage(QStringLiteral("Uma página excluída do prontuário digitalizado não volta a ficar ativa."));
        carimba("ID_Usu_Exc", s.user().id);
        carimba("Dta_Exclusao", QDateTime::currentDateTime());
    }
}

// A row of the employee record, applied under the rights of module 160.
ProviderDef registro(const char* nome, const char* tabela, const QString& statement, QStringList chaves)
{
    return detailProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), statement, std::move(chaves), 160);
}

ProviderDef porChave(const char* nome, const char* tabela, const char* chave)
{
    return satelliteProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), QString::fromLatin1(chave), 160);
}

} // namespace

void registerFuncionarios(Registry& registry)
{
    ProviderDef eventos;
    eventos.name = QStringLiteral("DspeSocial_Eventos");
    eventos.statement = kEventos;
    eventos.updateTable = QStringLiteral("eSocial_Eventos");
    eventos.keyFields = {QStringLiteral("ID_EveSocial")};
    eventos.readOnlyFields = kEventosSomenteLeitura;
    eventos.allowCommandText = false;
    eventos.beforeRead = leituraEventos;
    eventos.beforeUpdateRow = guardaEvento;
    registry.addProvider(QStringLiteral("TDMCadastros"), eventos);
    ProviderDef adicional = tableProvider(QStringLiteral("DspeSocial_EventosAd"), QStringLiteral("eSocial_EventosAd"),
                                          QStringLiteral("ID_EveSocial"));
    adicional.selectFrom.clear();
    adicional.allowCommandText = false;
    adicional.beforeRead = leituraEventoAd;
    adicional.beforeUpdateRow = gravacaoEventoAd;
    registry.addProvider(QStringLiteral("TDMCadastros"), adicional);

    const QString classe = QStringLiteral("TDMFuncionarios");
    ProviderDef pessoas;
    pessoas.name = QStringLiteral("DspFuncionarios");
    pessoas.modules = {160, 161};
    pessoas.selectFrom = QStringLiteral("SELECT P.* FROM Pessoas P");
    pessoas.statement = pessoas.selectFrom + QStringLiteral(" WHERE P.ID_Pessoa = :ID_Pessoa");
    pessoas.updateTable = QStringLiteral("Pessoas");
    pessoas.keyFields = {QStringLiteral("ID_Pessoa")};
    pessoas.uniqueFields = {QStringLiteral("Nro_Docto")};
    registry.addProvider(classe, pessoas);

    ProviderDef vinculos = registro("DspCli_Funcionarios", "Cli_Funcionarios",
                                    kVinculosLista
                                        + QStringLiteral(" WHERE CF.ID_Cliente = :ID_Cliente"
                                                         " ORDER BY CF.Nome_Funcionario"),
                                    {QStringLiteral("ID_Cliente"), QStringLiteral("ID_Funcionario")});
    vinculos.readOnlyFields = kVinculosJuntados + QStringList{QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};
    vinculos.beforeUpdateRow = confereExclusaoVinculo;
    // The employee searches run over the link rows (module 160's search).
    vinculos.selectFrom = kVinculosLista;
    registry.addProvider(classe, vinculos);
    ProviderDef vinculo = vinculos;
    vinculo.selectFrom.clear();
    vinculo.name = QStringLiteral("DspCli_Funcionario");
    vinculo.statement = kVinculos
                        + QStringLiteral(" WHERE CF.ID_Cliente = :ID_Cliente AND "
                                         "CF.ID_Funcionario = :ID_Funcionario");
    registry.addProvider(classe, vinculo);
    registry.addProvider(classe, porChave("DpsPess_Fisica", "Pess_Fisica", "ID_Pessoa"));
    registry.addProvider(classe, porChave("DspPess_Obs", "Pess_Obs", "ID_Pessoa"));
    registry.addProvider(classe, porChave("DspFunc_Ad", "Func_Ad", "ID_Funcionario"));
    registry.addProvider(classe, porChave("DspFunc_Obs", "Func_Obs", "ID_Funcionario"));
    registry.addProvider(classe, registro("DspCli_FuncObs", "Cli_FuncObs",
                                          QStringLiteral("SELECT * FROM Cli_FuncObs WHERE ID_Cliente = :ID_Cliente"
                                                         " AND ID_Funcionario = :ID_Funcionario"),
                                          {QStringLiteral("ID_Cliente"), QStringLiteral("ID_Funcionario")}));
    // The digitised record of an employee at a client; Tipo_Docto 0: every kind.
    ProviderDef prontuario = registro("DspPront_Anexo", "Pront_Anexo",
                                      QStringLiteral("SELECT PA.*, CAST(U.Usuario AS varchar(30)) AS Usuario"
                                                     " FROM Pront_Anexo PA"
                                                     " LEFT JOIN Usu_Cfg U ON U.ID_Usuario = PA.ID_Usu_Cad"
                                                     " WHERE (CAST(:Tipo_Docto AS integer) = 0"
                                                     " OR PA.Tipo_Docto = CAST(:Tipo_Docto AS integer))"
                                                     " AND PA.ID_Cliente = :ID_Cliente"
                                                     " AND PA.ID_Funcionario = :ID_Funcionario"
                                                     " ORDER BY PA.Dta_Docto, PA.ID_ProntAnexo"),
                                      {QStringLiteral("ID_ProntAnexo")});
    prontuario.readOnlyFields = {QStringLiteral("Usuario"), QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};
    prontuario.beforeUpdateRow = regrasProntAnexo;
    registry.addProvider(classe, prontuario);
    registry.addMethod(classe, QStringLiteral("fPesq_Funcionario"), fVinculo);
    registry.addMethod(classe, QStringLiteral("fDet_Funcionario"), fDet_Funcionario);
    registry.addMethod(classe, QStringLiteral("fStatus_Funcionario"), fStatus_Funcionario);
}

} // namespace vemo::server
