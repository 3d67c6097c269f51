/*
 * Publishes the data of an occupational health attendance under one server class: the attendance
 * and its details, the employee's medical record, the referral slips and three remote methods.
 * registerAtendimentos wires it all, mostly from shared builders that take a statement, key fields
 * and a rights module or resource. Applied rows pass through a rule before they are written; the
 * rules for slips and their exams live here and both rest on statusGuia, which locks the slip so
 * that its status holds until the apply ends. The two query methods use the reader connection,
 * while the rules and the slip's removal work on the session's own database.
 */
#include "Atendimentos.h"

#include "ComandosAtendimento.h"
#include "DetalhesAtendimento.h"
#include "Audiometria.h"
#include "Procedimentos.h"
#include "Consultorio.h"
#include "ResultadoExames.h"

#include "server/catalogos/RegrasCatalogos.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <optional>

namespace vemo::server {

namespace {

// Everything registered directly in this file goes under this one class name, so provider and
// method names must not clash within it.
const QString kClasse = QStringLiteral("TDMAtendimentos");
constexpr int kModuloAtendimentos = 320;
constexpr int kModuloGuias = 321;
// Used only by fDiasAtrasoCliente, which names the appointment book's module beside the attendance
// one.
constexpr int kModuloAgendamento = 324;

// The registration stamp, marked read-only on the attendances, exams, medical records and their
// evolution, so a client's apply does not rewrite it.
const QStringList kCadastro = {QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};

// TDMAtendimentos.fCID_NTEPAtendimento(iID_Atendimento, sCod_CID10): see the
// header. One read: the attendance, its map's CNAE and the interval.
QList<remote::Value> fCID_NTEPAtendimento(Session& s, const QList<remote::Value>& args)
{
    checkModuleRights(s, {kModuloAtendimentos}, {opConsultar});
    const int atendimento = int(argInt(args, 0));
    // All joins are LEFT joins and the test on ID_MapRisco sits in the join, not in WHERE. An
    // attendance without a risk map or CNAE therefore still gives a row, with nulls, and only an
    // unknown attendance gives none. The interval's SQL is built around $1, the CID code, which is
    // why the attendance is $2.
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT NTEP.CAT1, NTEP.CAT2, NTEP.Cod_CNAE FROM Atendimentos A"
                                             " LEFT JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = A.ID_MapRisco"
                                             " AND A.ID_MapRisco > 0"
                                             " LEFT JOIN LATERAL (%1) NTEP ON CMR.ID_CNAE IS NOT NULL"
                                             " WHERE A.ID_Atendimento = $2")
                                  .arg(sqlIntervaloNtep(QStringLiteral("CMR.ID_CNAE"), QStringLiteral("$1"))),
                              {argText(args, 1).trimmed().toUpper(), atendimento});
    // No row can only mean that the attendance does not exist; a missing interval is handled
    // further down and is not an error.
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O atendimento nº %1 não foi encontrado. Feche o atendimento e abra-o"
                                        " novamente.")
                             .arg(atendimento));
    // The fields are declared before any row is added, so the caller gets the same three columns
    // even when the packet is empty.
    DataPacket p;
    p.fields = {FieldDef{QStringLiteral("CAT1"), FieldType::String, 3},
                FieldDef{QStringLiteral("CAT2"), FieldType::String, 3},
                FieldDef{QStringLiteral("Cod_CNAE"), FieldType::String, 7}};
    // A null CAT1 is the sign that no interval was found for the code and CNAE; the packet then
    // goes back with no rows.
    if (!r.isNull(0, 0))
        p.rows.push_back({r.text(0, 0), r.text(0, 1), r.text(0, 2)});
    return {remote::Value::packet(p)};
}

// TDMAtendimentos.fDiasAtrasoCliente(iID_Cliente): see the header.
QList<remote::Value> fDiasAtrasoCliente(Session& s, const QList<remote::Value>& args)
{
    checkModuleRights(s, {kModuloAtendimentos, kModuloAgendamento}, {opConsultar});
    // Takes the open instalment with the earliest due date among the client's open titles.
    // Subtracting two dates in PostgreSQL gives whole days: due on the 10th and read on the 15th
    // answers 5, due on the 20th answers -5, so a negative number means nothing is late yet.
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT CURRENT_DATE - TP.Dta_Vencimento::date FROM Tit_Parcelas TP"
                                             " INNER JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
                                             " WHERE T.ID_Pessoa = $1 AND T.Tipo_Titulo = 1 AND T.Status = 0"
                                             " AND TP.Status = 0 ORDER BY TP.Dta_Vencimento LIMIT 1"),
                              {argInt(args, 0)});
    // Empty text means no open instalment with a due date, which the caller must tell apart from
    // "0", an instalment due today.
    return {remote::Value::text(r.rowCount() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QString())};
}

// The refusal of any change to a concluded slip.
[[noreturn]] void recusaGuiaConcluida(int iGuia)
{
    // Shared by regraGuia and regraExameGuia, so that a slip and its exams are refused with the
    // same words. It does not return, so the callers need no exit after it.
    raiseUserMessage(QStringLiteral("A guia de encaminhamento nº %1 já foi concluída: ela e os seus exames não podem"
                                    " mais ser alterados nem excluídos.")
                         .arg(iGuia));
}

// The stored slip, locked for the rest of the apply: its status, or none
// when there is no such slip.
std::optional<int> statusGuia(Session& s, int iGuia)
{
    // FOR UPDATE makes another transaction that wants to change or lock this slip wait. Without
    // it, the slip could be concluded between this check and the write that relies on it.
    const PgResult r =
        pgExec(s.database(), QStringLiteral("SELECT Status FROM Guia_Enc WHERE ID_GuiaEnc = $1 FOR UPDATE"), {iGuia});
    if (r.rowCount() == 0)
        return std::nullopt;
    // A null status counts as 0, an open slip, the same reading as the COALESCE in
    // pDescartaGuiaNova. Keep the two in step.
    return r.isNull(0, 0) ? 0 : r.text(0, 0).toInt();
}

// A slip's number is one the server's counter "ID_GuiaEnc" (company 0) has
// handed out; a concluded slip changes no more and is not deleted. A slip
// names, when it names one, an attendance of its own client's employee.
void regraGuia(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    // The checks run in a fixed order: the number of a new slip, or the state of a stored one,
    // comes first, and the attendance is looked at last, for inserts and modifications only.
    const LinhaDelta l(delta, row);
    const int guia = l.chave("ID_GuiaEnc").toInt();
    if (row.state == RowState::Inserted) {
        // The counter holds the last number handed out. With 120 stored, slip 120 passes and 121
        // is refused; when the counter row is missing or null, the limit is 0 and every number is
        // refused.
        const PgResult n = pgExec(s.database(),
                                  QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_GuiaEnc'"));
        const qint64 emitido = n.rowCount() == 0 || n.isNull(0, 0) ? 0 : n.text(0, 0).toLongLong();
        if (guia <= 0 || guia > emitido)
            raiseUserMessage(QStringLiteral("O número %1 da guia de encaminhamento não foi gerado pelo servidor. Feche a"
                                            " tela e inclua a guia novamente.")
                                 .arg(guia));
    } else {
        // The status is the stored one, not the one in the delta, so the change that concludes a
        // slip still passes: before it, the stored status is open. The next change finds 1 and is
        // refused.
        const std::optional<int> status = statusGuia(s, guia);
        if (status && *status == 1)
            recusaGuiaConcluida(guia);
        // A deletion stops here, after the concluded test, since the remaining checks concern only
        // values that are about to be stored.
        if (row.state == RowState::Deleted)
            return;
        // The slip's exams are tied to it by this number, so a renumbered slip would leave them
        // behind under the old one.
        if (l.alterado("ID_GuiaEnc"))
            raiseUserMessage(QStringLiteral("O número da guia de encaminhamento nº %1 não pode ser alterado.").arg(guia));
    }
    // The attendance is optional: null, invalid, zero or negative all mean that the slip names
    // none, and there is nothing to compare.
    const QVariant atendimento = l.valor("ID_Atendimento");
    if (atendimento.isNull() || !atendimento.isValid() || atendimento.toInt() <= 0)
        return;
    // Attendance, client and employee are matched in one query, so an attendance that does not
    // exist and one that belongs to someone else end in the same refusal. The check runs on
    // modifications too, which covers a slip whose client or employee changes while its attendance
    // stays.
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT 1 FROM Atendimentos WHERE ID_Atendimento = $1 AND ID_Cliente = $2"
                                             " AND ID_Funcionario = $3"),
                              {atendimento.toInt(), l.valor("ID_Cliente"), l.valor("ID_Funcionario")});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O atendimento nº %1 não é deste funcionário nesta empresa. Informe um"
                                        " atendimento do funcionário.")
                             .arg(atendimento.toInt()));
}

// A slip's exams change only while their slip is open (the slip before
// this apply's own change of it: the editor applies the exams ahead of the
// slip that concludes them).
void regraExameGuia(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    // An exam moved between slips touches both. Moving one from slip 10 to slip 12 puts 10 and 12
    // in the list, so it can neither leave a concluded slip nor enter one.
    QList<int> guias{l.chave("ID_GuiaEnc").toInt()};
    if (row.state == RowState::Modified && l.alterado("ID_GuiaEnc"))
        guias.append(l.novo("ID_GuiaEnc").toInt());
    for (int guia : guias) {
        // This also locks each slip, so none of them can be concluded by someone else while its
        // exams are being written.
        const std::optional<int> status = statusGuia(s, guia);
        // An exam needs a stored slip to belong to, so a missing slip is an error here, whereas
        // statusGuia itself only reports it.
        if (!status)
            raiseUserMessage(QStringLiteral("A guia de encaminhamento nº %1 não foi encontrada. Feche a tela e abra a"
                                            " guia novamente.")
                                 .arg(guia));
        if (*status == 1)
            recusaGuiaConcluida(guia);
    }
}

// TDMAtendimentos.pDescartaGuiaNova(iID_GuiaEnc): a new slip whose editor
// was cancelled. The slip is stored before its editor opens; cancelled, the
// open slip this user stored goes with the exams added to it, so that no
// empty slip is left "Em Aberto". The right asked is the one that stored it
// (including in module 321). A slip that is no longer new (concluded, or
// another user's) stays. Answers whether a slip was removed.
QList<remote::Value> pDescartaGuiaNova(Session& s, const QList<remote::Value>& args)
{
    checkModuleRights(s, {kModuloGuias}, {opIncluir});
    // The number comes from the caller and is not trusted by itself: the query below decides
    // whether this slip may go.
    const int guia = int(argInt(args, 0));
    QSqlDatabase& db = s.database();
    // The deletes below are plain SQL and do not pass through regraGuia or regraExameGuia, so this
    // query has to make their check itself: still open, no conclusion date and stored by this
    // user. FOR UPDATE keeps that true until the deletes are done.
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT 1 FROM Guia_Enc WHERE ID_GuiaEnc = $1 AND COALESCE(Status, 0) = 0"
                                             " AND Dta_Conclusao IS NULL AND ID_Usu_Cad = $2 FOR UPDATE"),
                              {guia, s.user().id});
    // Not an error: a slip already gone, concluded or stored by another user is left as it is, and
    // the caller learns it from the false.
    if (r.rowCount() == 0)
        return {remote::Value::boolean(false)};
    // The exams go first, while their slip still exists; the other order would leave rows without
    // a slip or break on a foreign key, if there is one.
    pgExec(db, QStringLiteral("DELETE FROM GuiaEnc_Exames WHERE ID_GuiaEnc = $1"), {guia});
    pgExec(db, QStringLiteral("DELETE FROM Guia_Enc WHERE ID_GuiaEnc = $1"), {guia});
    return {remote::Value::boolean(true)};
}

// Builds a provider over an employee's slips, with regraGuia attached to each one. The condition
// is pasted into the statement right after the employee's filter, so it must be empty or begin
// with " AND", and any parameter it names becomes one more that the caller has to supply.
ProviderDef guias(const char* nome, const QString& condicao)
{
    ProviderDef p = detailProvider(QString::fromLatin1(nome), QStringLiteral("Guia_Enc"),
                                   QStringLiteral("SELECT * FROM Guia_Enc WHERE ID_Cliente = :ID_Cliente"
                                                  " AND ID_Funcionario = :ID_Funcionario%1 ORDER BY ID_GuiaEnc")
                                       .arg(condicao),
                                   {QStringLiteral("ID_GuiaEnc")}, kModuloGuias);
    p.readOnlyFields = {QStringLiteral("Hora_Cad")};
    p.beforeUpdateRow = regraGuia;
    return p;
}

} // namespace

// Assembles an attendance provider from the caller's name and statement, so that differently
// filtered lists share the same table, key, rights module and rules. The statement must return
// ID_Atendimento, the key by which a changed row is located.
ProviderDef fProvedorAtendimentos(const QString& nome, const QString& statement)
{
    ProviderDef atendimentos;
    atendimentos.name = nome;
    atendimentos.modules = {kModuloAtendimentos};
    atendimentos.statement = statement;
    atendimentos.updateTable = QStringLiteral("Atendimentos");
    atendimentos.keyFields = {QStringLiteral("ID_Atendimento")};
    // Who released the certificate is the server's to write (pDepoisAtendimentos).
    atendimentos.readOnlyFields = kCadastro + QStringList{QStringLiteral("ID_Usu_Lib")};
    atendimentos.allowCommandText = false;
    // One hook runs for a row before it is written and the other after the apply; a provider over
    // Atendimentos built by hand would miss both.
    atendimentos.beforeUpdateRow = pRegraAtendimento;
    atendimentos.afterApply = pDepoisAtendimentos;
    return atendimentos;
}

// Does for the attendance's exams what fProvedorAtendimentos does for attendances: the caller
// chooses the name and the rows, while key, resource 4, row rule and the step after the apply stay
// fixed.
ProviderDef fProvedorExames(const QString& nome, const QString& statement)
{
    // The builder gets an empty name only because the real one is a QString, assigned just below;
    // the provider must not be registered before that.
    ProviderDef exames = listaComRecurso("", "Atend_Exames", statement,
                                         {QStringLiteral("ID_Atendimento"), QStringLiteral("ID_Exame")}, 4, pRegraExame);
    exames.name = nome;
    exames.readOnlyFields = kCadastro;
    exames.afterApply = pProcedimentoDoProduto;
    return exames;
}

// Adds the providers and methods to the registry, building each definition completely before it is
// handed over. Changes to a ProviderDef belong before its addProvider call.
void registerAtendimentos(Registry& registry)
{
    registry.addProvider(kClasse,
                         fProvedorAtendimentos(QStringLiteral("DspAtendimentos"),
                                               QStringLiteral("SELECT * FROM Atendimentos WHERE ID_Cliente = :ID_Cliente"
                                                              " AND ID_Funcionario = :ID_Funcionario"
                                                              " ORDER BY ID_Atendimento DESC")));

    // Serves as the whole key of the one-row details and as the first part of the key in the
    // lists, joined with the field that tells their rows apart.
    const QStringList atendimento = {QStringLiteral("ID_Atendimento")};
    registry.addProvider(kClasse, detalheAtendimento("DspAtend_Ad", "Atend_Ad",
                                          QStringLiteral("SELECT * FROM Atend_Ad WHERE ID_Atendimento = :ID_Atendimento"),
                                          atendimento));
    registry.addProvider(kClasse,
                         detalheAtendimento("DspAtend_ExFisico", "Atend_ExFisico",
                                 QStringLiteral("SELECT * FROM Atend_ExFisico WHERE ID_Atendimento = :ID_Atendimento"),
                                 atendimento));
    // A questionnaire's answer is identified by group and question together, so with the
    // attendance its key has three fields. The medical record's questionnaire reuses this pair
    // further down.
    const QStringList pergunta = {QStringLiteral("ID_PergGrupo"), QStringLiteral("ID_Pergunta")};
    ProviderDef exFisAnam = detalheAtendimento("DspAtend_ExFisAnam", "Atend_ExFisAnam",
                                    questionario("Atend_ExFisAnam", "ID_Atendimento"), atendimento + pergunta);
    // The fields in kTextosQuestionario are there for display beside the answers and are kept out
    // of what an apply writes.
    exFisAnam.readOnlyFields = kTextosQuestionario;
    registry.addProvider(kClasse, exFisAnam);
    registry.addProvider(kClasse, detalheAtendimento("DspAtend_ExFisObs", "Atend_ExFisObs",
                                          QStringLiteral("SELECT * FROM Atend_ExFisObs"
                                                         " WHERE ID_Atendimento = :ID_Atendimento"
                                                         " ORDER BY ID_PergGrupo, ID_Pergunta"),
                                          atendimento + pergunta));

    // The descriptions come through LEFT joins, so a risk row still shows, with empty texts, when
    // its risk or agent is not found. The key is attendance and agent, without the risk: one agent
    // appears once per attendance, whatever risk it is filed under.
    ProviderDef riscos = listaComRecurso("DspAtend_Riscos", "Atend_Riscos",
                                         QStringLiteral("SELECT AR.*, RG.Descricao AS Dsc_Risco, AG.Descricao AS Dsc_Agente,"
                                                        " RG.Tipo_Risco, RG.Cor AS CorRisco FROM Atend_Riscos AR"
                                                        " LEFT JOIN Riscos RG ON RG.ID_Risco = AR.ID_Risco"
                                                        " LEFT JOIN Agentes AG ON AG.ID_Agente = AR.ID_Agente"
                                                        " WHERE AR.ID_Atendimento = :ID_Atendimento"
                                                        " ORDER BY AR.ID_Risco, AG.Descricao, AR.ID_Agente"),
                                         atendimento + QStringList{QStringLiteral("ID_Agente")}, 3);
    // These four come from the joined Riscos and Agentes tables, so they must stay out of any
    // update of Atend_Riscos.
    riscos.readOnlyFields = {QStringLiteral("Dsc_Risco"), QStringLiteral("Dsc_Agente"), QStringLiteral("Tipo_Risco"),
                             QStringLiteral("CorRisco")};
    registry.addProvider(kClasse, riscos);
    registry.addProvider(kClasse, fProvedorExames(QStringLiteral("DspAtend_Exames"),
                                                  QStringLiteral("SELECT * FROM Atend_Exames"
                                                                 " WHERE ID_Atendimento = :ID_Atendimento ORDER BY ID_Exame")));
    registerResultadoExames(registry);
    // The CID code completes the key, so the same diagnosis cannot be told apart twice in one
    // attendance. Resource 9 governs this list and resource 12 the medicines below.
    registry.addProvider(kClasse, listaComRecurso("DspAtend_DoencasDiag", "Atend_DoencasDiag",
                                                  QStringLiteral("SELECT * FROM Atend_DoencasDiag"
                                                                 " WHERE ID_Atendimento = :ID_Atendimento"
                                                                 " ORDER BY Cod_CID10"),
                                                  atendimento + QStringList{QStringLiteral("Cod_CID10")}, 9));
    registry.addProvider(kClasse, listaComRecurso("DspAtend_Medicamentos", "Atend_Medicamentos",
                                                  QStringLiteral("SELECT * FROM Atend_Medicamentos"
                                                                 " WHERE ID_Atendimento = :ID_Atendimento"
                                                                 " ORDER BY DscMedicamento, ID_Medicamento"),
                                                  atendimento + QStringList{QStringLiteral("ID_Medicamento")}, 12));

    // From here on the rows hang on the employee's medical record instead of on one attendance, so
    // the key changes to ID_Prontuario.
    const QStringList prontuario = {QStringLiteral("ID_Prontuario")};
    // Opened by client and employee but keyed by ID_Prontuario. The last two arguments replace the
    // builder's defaults: the field that identifies the owner and pRecusaProntuarioLiberado as the
    // row rule, in place of the attendance's.
    ProviderDef prontuarios = detalheAtendimento("DspProntuarios", "Prontuarios",
                                      QStringLiteral("SELECT * FROM Prontuarios WHERE ID_Cliente = :ID_Cliente"
                                                     " AND ID_Funcionario = :ID_Funcionario"),
                                      prontuario, "ID_Prontuario", pRecusaProntuarioLiberado);
    prontuarios.readOnlyFields = kCadastro;
    registry.addProvider(kClasse, prontuarios);
    // Same questionnaire builder as the physical exam's, here owned by the medical record, with
    // the same refusal rule as the record itself.
    ProviderDef anamnese = detalheAtendimento("DspPront_Anamnese", "Pront_Anamnese", questionario("Pront_Anamnese", "ID_Prontuario"),
                                   prontuario + pergunta, "ID_Prontuario", pRecusaProntuarioLiberado);
    anamnese.readOnlyFields = kTextosQuestionario;
    registry.addProvider(kClasse, anamnese);
    registry.addProvider(kClasse, detalheAtendimento("DspPront_AnamObs", "Pront_AnamObs",
                                          QStringLiteral("SELECT * FROM Pront_AnamObs WHERE ID_Prontuario = :ID_Prontuario"
                                                         " ORDER BY ID_PergGrupo, ID_Pergunta"),
                                          prontuario + pergunta, "ID_Prontuario", pRecusaProntuarioLiberado));
    // The evolution belongs to both a record and an attendance, and its key holds both. It passes
    // no owner field or rule of its own, so it follows the builder's defaults, as the attendance
    // details do, and not the medical record's rule.
    ProviderDef evolucao = detalheAtendimento("DspPront_Evolucao", "Pront_Evolucao",
                                   QStringLiteral("SELECT * FROM Pront_Evolucao WHERE ID_Prontuario = :ID_Prontuario"
                                                  " AND ID_Atendimento = :ID_Atendimento"),
                                   prontuario + atendimento);
    evolucao.readOnlyFields = kCadastro;
    registry.addProvider(kClasse, evolucao);

    // The employee's full list, with no extra condition. Module 321 is set as the provider's own
    // module and rightsModules is emptied, unlike the attendance's list below, which keeps what
    // detailProvider gave it.
    ProviderDef guiasFuncionario = guias("DspGuia_Enc", QString());
    guiasFuncionario.rightsModules.clear();
    guiasFuncionario.modules = {kModuloGuias};
    registry.addProvider(kClasse, guiasFuncionario);
    // The same slips narrowed to one attendance; client and employee remain parameters, so all
    // three must be supplied.
    registry.addProvider(kClasse, guias("DspGuia_EncAtend", QStringLiteral(" AND ID_Atendimento = :ID_Atendimento")));
    ProviderDef exames = detailProvider(QStringLiteral("DspGuiaEnc_Exames"), QStringLiteral("GuiaEnc_Exames"),
                                        QStringLiteral("SELECT * FROM GuiaEnc_Exames WHERE ID_GuiaEnc = :ID_GuiaEnc"
                                                       " ORDER BY DscExame, ID_Exame"),
                                        {QStringLiteral("ID_GuiaEnc"), QStringLiteral("ID_Exame")}, kModuloGuias);
    // Adding or removing an exam counts as altering the slip, so applies here go by the edit
    // operation and not by the kind of change made to the row.
    exames.applyOperation = opAlterar;
    // Needed besides regraGuia, because an exam can be applied without any change to the slip's
    // own row.
    exames.beforeUpdateRow = regraExameGuia;
    registry.addProvider(kClasse, exames);
    // The text is the name by which the method is called remotely, so renaming the C++ function
    // must leave it unchanged.
    registry.addMethod(kClasse, QStringLiteral("fCID_NTEPAtendimento"), fCID_NTEPAtendimento);
    registry.addMethod(kClasse, QStringLiteral("pDescartaGuiaNova"), pDescartaGuiaNova);
    registry.addMethod(kClasse, QStringLiteral("fDiasAtrasoCliente"), fDiasAtrasoCliente);
    // These areas register their own providers and methods; without the calls they would be absent
    // from the server, with no error at this point.
    registerProcedimentos(registry);
    registerAudiometria(registry);
    registerConsultorio(registry);
}

} // namespace vemo::server
