/*
 * Serves the general settings and the tables kept beside them, and sends the test message.
 * registerVemoCfg ties it together: a provider made by provedor checks the user's right for a
 * changed row and then runs its own rule, if it has one. The settings row passes regrasVemoCfg
 * before it is written and depoisVemoCfg afterwards. The SMTP password is sealed in depoisVemoCfg
 * and opened in fSmtpInstalacao, while the settings query shows a marker in its place. One query
 * of the addenda in progress feeds both the rule that blocks the documentation switch and the
 * method that lists them.
 */
#include "Vemo_Cfg.h"

#include "core/rules/UAdendosMapa.h"

#include "server/catalogos/RegrasCatalogos.h"
#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/ProviderEngine.h"
#include "server/core/Registry.h"
#include "server/core/Secrets.h"
#include "server/core/ServerContext.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/mail/SmtpClient.h"
#include "server/config/Cadastros.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClasse = QStringLiteral("TDMVemo_Cfg");
// Both the row writes and the test message are checked against this module's rights.
constexpr int kModuloCfg = 203;

// Every column of the settings row but the password, which goes out as the
// marker of a stored one.
QString sqlVemoCfg()
{
    // A null and an empty password both read as empty text. The alias keeps the column's name, so
    // a password typed by the user comes back in the delta as Senha_SMTP, where depoisVemoCfg
    // looks for it.
    return QStringLiteral(
        "SELECT ID_Empresa, Servidor_SMTP, Autent_SMTP, Porta_SMTP, Login_SMTP,"
        " CAST(CASE WHEN COALESCE(Senha_SMTP, '') <> '' THEN '%1' ELSE '' END AS varchar(60)) AS Senha_SMTP,"
        " Email_Gestor, Email_Compromisso, Lemb_Compromisso, Lemb_MinAnt, Comp_MinAnt, Lemb_CliInativos,"
        " Contratos_DiasAnt, PPRA_DiasAnt, PCMAT_DiasAnt, LTCAT_DiasAnt, PCMSO_DiasAnt, CroAcoesMetas_DiasAnt,"
        " CIPA_DiasAnt, Vacinas_DiasAnt, Servicos_DiasAnt, ConvCli_DiasAnt, ExMedPer_DiasAnt, Map_PedSenha,"
        " Atend_Avulso, Atend_SemMR, Atend_AltMR, Atend_Alterar, PPP_Exames, ASO_ExSemRes, ASO_ExAlt,"
        " ASO_ImprExSemRes, Val_DemReint, Val_ExCompl, Pesq_CEP, NroDocto_Obrig, NroCPF_Obrig, CA_CadGeral,"
        " Tipo_RetImpostos, Cobr_BaseVenc, Cobr_DiaNaoUtil, BloqCli_Inadimpl, Dias_BloqCli, Cml_ValProposta,"
        " Cml_AltVlrUnitario, Exibe_Desconto, gerEveSocial, Nro_AcessoCli, Nro_AcessoCred, tpLevFatRiscos,"
        " tpDocumentacao, ProntAnexo, RetTrabConvoca, RepLimInfIdade, RepLimInterIdade, RepLimSupIdade,"
        " Cml_VdrCarteira, Cml_VdrRegioes, Cml_AltComissao, ID_FrmProposta, ID_FrmContrato, ID_FrmOS,"
        " ID_PlaContaContratos, ID_PlaContaPedVendas, ID_PlaContaCaixa"
        " FROM Vemo_Cfg WHERE ID_Empresa = 1")
        .arg(fMarcaSenhaSMTP());
}

// A column the delta does not carry has a negative index and reads as an invalid value, which
// inteiro turns into 0.
QVariant valorNovo(const DeltaRow& row, int campo)
{
    return campo >= 0 ? row.newValues.value(campo) : QVariant();
}
QVariant valorAntigo(const DeltaRow& row, int campo)
{
    return campo >= 0 ? row.oldValues.value(campo) : QVariant();
}
// Null and missing values count as 0, so a null tpDocumentacao is treated as not customised.
int inteiro(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// The addenda in progress (ID_MapRisco, Nome_Cliente, Nome_Local,
// Nro_Docto).
PgResult adendosAndamento(QSqlDatabase& db)
{
    // An ID_Local above 0 takes the name and document from the location; otherwise the client's
    // own are used. The location joins are LEFT so that an addendum without a location stays in
    // the list. The caller picks the connection: regrasVemoCfg passes the session's database,
    // fAdendosAndamento the reader's.
    return pgExec(db, QStringLiteral(
                          "SELECT CMRAde.ID_MapRisco, C.Nome AS Nome_Cliente,"
                          " (CASE WHEN CMR.ID_Local > 0 THEN CLS.Descricao ELSE C.Nome END) AS Nome_Local,"
                          " (CASE WHEN CMR.ID_Local > 0 THEN CLSS.Nro_Docto ELSE C.Nro_Docto END) AS Nro_Docto"
                          " FROM Cli_MRAdendos CMRAde"
                          " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRAde.ID_MapRisco"
                          " INNER JOIN Pessoas C ON C.ID_Pessoa = CMR.ID_Cliente"
                          " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Cliente = CMR.ID_Cliente AND CLS.ID_Lotacao = CMR.ID_Local"
                          " LEFT JOIN Cli_LotaSub CLSS ON CLSS.ID_Lotacao = CLS.ID_Lotacao"
                          " WHERE CMRAde.Status = 0"));
}

QString fMsgDocumentacaoPermanente()
{
    return QStringLiteral("A Documentação Personalizada é permanente e não pode voltar a ser a Documentação Padrão "
                          "do Vemo® q5.");
}

// The documentation kind moves one way only: customised stays customised;
// the switch waits for the addenda in progress, which were prepared with the
// standard documentation.
void regrasVemoCfg(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const int tp = delta.fieldIndex(QStringLiteral("tpDocumentacao"));
    // A delta without the column, or a deleted row, has no documentation kind to judge.
    if (tp < 0 || (row.state != RowState::Modified && row.state != RowState::Inserted))
        return;
    const bool mudou = row.state == RowState::Inserted || row.changed(tp);
    if (!mudou)
        return;
    // A new row has no earlier kind, so it starts from 0: inserted with 1 it goes through the
    // addenda check below, inserted with 0 it passes both tests.
    const int antigo = row.state == RowState::Inserted ? 0 : inteiro(valorAntigo(row, tp));
    const int novo = inteiro(valorNovo(row, tp));
    // From 1, any other value is refused, a cleared one too, since null reads as 0.
    if (antigo == 1 && novo != 1)
        raiseUserMessage(fMsgDocumentacaoPermanente());
    if (antigo != 1 && novo == 1) {
        const PgResult r = adendosAndamento(s.database());
        QList<AdendoAndamento> lista;
        // Column 0, ID_MapRisco, is left out: the message is built from the client, the location
        // and the document only.
        for (int i = 0; i < r.rowCount(); ++i)
            lista.append({r.text(i, 1), r.text(i, 2), r.text(i, 3)});
        if (!lista.isEmpty())
            raiseUserMessage(fMsgAdendosAndamento(lista));
    }
}

// After the settings row was written, in the same transaction: a changed
// password is sealed and stored (blank: none stored); a switch to the
// customised documentation caps the control measures' priorities at 12
// (the customised documents schedule them by month, up to a year).
void depoisVemoCfg(Session& s, const QVariant&, const Delta& delta)
{
    const int senha = delta.fieldIndex(QStringLiteral("Senha_SMTP"));
    const int tp = delta.fieldIndex(QStringLiteral("tpDocumentacao"));
    const int chave = delta.fieldIndex(QStringLiteral("ID_Empresa"));
    for (const DeltaRow& row : delta.rows) {
        if (row.state != RowState::Modified && row.state != RowState::Inserted)
            continue;
        // A new row has its key among the new values; a modified one is identified by its old
        // value.
        const QVariant id = row.state == RowState::Inserted ? valorNovo(row, chave) : valorAntigo(row, chave);
        // A row that returns the marker untouched skips this block; without the test the marker
        // itself would be sealed over the stored password.
        if (senha >= 0 && row.changed(senha)) {
            const QString texto = valorNovo(row, senha).toString();
            // Trimming only decides whether the text is blank. Otherwise it is sealed as typed,
            // with any spaces at its ends, because they may belong to the password.
            const QString selado = texto.trimmed().isEmpty() ? QString() : SelaSegredo(s.settings(), texto);
            pgExec(s.database(), QStringLiteral("UPDATE Vemo_Cfg SET Senha_SMTP = $1 WHERE ID_Empresa = $2"),
                   {selado, id});
        }
        // The same transition as in regrasVemoCfg, from anything but 1 to 1, so saving other
        // settings later does not run the update again. It covers the whole table: a priority of
        // 24 becomes 12, one of 6 stays.
        if (tp >= 0 && row.changed(tp) && inteiro(valorNovo(row, tp)) == 1
            && (row.state == RowState::Inserted || inteiro(valorAntigo(row, tp)) != 1))
            pgExec(s.database(), QStringLiteral("UPDATE Med_Controle SET Prioridade = 12 WHERE Prioridade > 12"));
    }
}

// The settings window is no module dataset: its providers' rows are written
// with the user's right on the settings (module 203), then the provider's
// own rule.
BeforeUpdateRow comDireitoCfg(BeforeUpdateRow regra = {})
{
    // The rule is captured by value because the returned hook outlives this call.
    return [regra](Session& s, const QVariant& dono, const Delta& delta, DeltaRow& row) {
        const int op = row.state == RowState::Inserted ? opIncluir
            : row.state == RowState::Deleted           ? opExcluir
                                                       : opAlterar;
        // An unmodified row needs no right, though op falls to opAlterar for it; the rule below
        // still sees the row.
        if (row.state != RowState::Unmodified)
            checkModuleRights(s, {kModuloCfg}, {op});
        if (regra)
            regra(s, dono, delta, row);
    };
}

// Only the maintenance user changes the rows, and rows are neither added
// nor removed by anyone.
void somenteManutencao(Session& s, const QVariant&, const Delta&, DeltaRow& row)
{
    // comDireitoCfg runs first, so the maintenance user too must pass the check of the settings
    // right before reaching this test.
    if (s.user().id != kIdUsuarioManutencao || row.state != RowState::Modified)
        raiseUserMessage(fMsgOperacaoNaoPermitida());
}

// The common shape of this class's providers. The client cannot replace the statement, and the
// rights check sits in beforeUpdateRow, wrapped around the given rule; assigning that hook again
// afterwards would drop the check.
ProviderDef provedor(const char* nome, const char* tabela, QStringList chaves, const QString& sql,
                     BeforeUpdateRow regra = {})
{
    ProviderDef p;
    p.name = QString::fromLatin1(nome);
    p.updateTable = QString::fromLatin1(tabela);
    p.keyFields = std::move(chaves);
    p.statement = sql;
    p.allowCommandText = false;
    p.beforeUpdateRow = comDireitoCfg(std::move(regra));
    return p;
}

// --- Methods ---------------------------------------------------------------------------------

Args fEnviaEmailTeste(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloCfg}, {opAlterar});
    // Raises the user's message when the settings row is missing, so nothing is composed or sent
    // in that case.
    const mail::SmtpSettings smtp = fSmtpInstalacao(s);

    const QString para = argText(args, 0).trimmed();
    mail::Message m;
    // The account sends; an account that is not an address sends as the
    // recipient.
    m.from = mail::Address(mail::IsValidAddress(smtp.user) ? smtp.user : para, QStringLiteral("Vemo® q5"));
    m.to = {mail::Address(para)};
    m.subject = QStringLiteral("Vemo® q5 - Mensagem de teste");
    m.body = QStringLiteral("Esta é uma mensagem de teste enviada pelas Configurações Gerais do Vemo® q5.\n"
                            "Se você a recebeu, o envio de e-mails está configurado corretamente.");
    const mail::SendResult enviado = mail::Send(smtp, m);
    // A failed delivery is returned as text instead of raised, so the caller must look at the
    // result: empty means sent.
    return {Value::text(enviado.Ok() ? QString() : enviado.message)};
}

Args fAdendosAndamento(Session& s, const Args&)
{
    DataPacket p;
    // The fields follow the column order of adendosAndamento, since the rows below are filled by
    // position; a change to that query's columns must be repeated here and in regrasVemoCfg.
    p.fields = {FieldDef{QStringLiteral("ID_MapRisco"), FieldType::Integer},
                FieldDef{QStringLiteral("Nome_Cliente"), FieldType::String, 100},
                FieldDef{QStringLiteral("Nome_Local"), FieldType::String, 100},
                FieldDef{QStringLiteral("Nro_Docto"), FieldType::String, 20}};
    const PgResult r = adendosAndamento(s.connection(DbRole::Reader));
    for (int i = 0; i < r.rowCount(); ++i)
        p.rows.push_back({r.value(i, 0).toInt(), r.text(i, 1), r.text(i, 2), r.text(i, 3)});
    return {Value::packet(p)};
}

} // namespace

mail::SmtpSettings fSmtpInstalacao(Session& s)
{
    const PgResult r = pgExec(s.connection(DbRole::Server),
                              QStringLiteral("SELECT Servidor_SMTP, Porta_SMTP, Autent_SMTP, Login_SMTP, Senha_SMTP,"
                                             " Nro_AcessoCred FROM Vemo_Cfg WHERE ID_Empresa = 1"));
    // Without the settings row there is no server to send through, so callers get an error and
    // never half-filled settings.
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("As configurações gerais não foram encontradas."));
    // Null columns take the given default. A null port becomes 0; a null Autent_SMTP or
    // Nro_AcessoCred becomes 1, which makes its comparison with 0 false, so each of these flags is
    // true only where a 0 is stored.
    const auto inteiroDe = [&r](int coluna, int padrao) { return r.isNull(0, coluna) ? padrao : r.value(0, coluna).toInt(); };
    mail::SmtpSettings smtp = mail::SettingsFromCfg(r.text(0, 0).trimmed(), inteiroDe(1, 0), inteiroDe(2, 1) == 0,
                                                    r.text(0, 3).trimmed(), AbreSegredo(s.settings(), r.text(0, 4)),
                                                    inteiroDe(5, 1) == 0);
    // The certificates' file comes from the server's own settings, not from the row users edit.
    smtp.caFile = s.settings().mailCaFile;
    return smtp;
}

QString fMarcaSenhaSMTP()
{
    // sqlVemoCfg places this text inside a quoted SQL literal cast to varchar(60), so it must hold
    // no single quote and stay within 60 characters.
    return QStringLiteral("********");
}

void registerVemoCfg(Registry& registry)
{
    // The two hooks split the work: regrasVemoCfg can still refuse the row before it is written,
    // while depoisVemoCfg does the updates that depend on it having been accepted.
    ProviderDef cfg = provedor("DspVemo_Cfg", "Vemo_Cfg", {QStringLiteral("ID_Empresa")}, sqlVemoCfg(), regrasVemoCfg);
    cfg.afterApply = depoisVemoCfg;
    // The installation's settings (the one row 1), and its print layouts
    // below: no one company's.
    cfg.companyFields = {};
    registry.addProvider(kClasse, cfg);

    registry.addProvider(kClasse, provedor("DspGR_Cfg", "GR_Cfg", {QStringLiteral("Grau_Risco")},
                                           QStringLiteral("SELECT * FROM GR_Cfg ORDER BY Grau_Risco"), somenteManutencao));

    // No rule of its own: holidays may be added, changed and removed by a user who holds the
    // matching right on the settings.
    registry.addProvider(kClasse, provedor("DspFeriados", "Feriados", {QStringLiteral("Cod_Feriado")},
                                           QStringLiteral("SELECT * FROM Feriados ORDER BY Cod_Feriado")));
    // An area of activity in use stays: its topics print the customised
    // documents of the clients that name it.
    registry.addProvider(
        kClasse,
        refusingDeletesInUse(
            provedor("DspAreas_Atuacao", "Areas_Atuacao", {QStringLiteral("ID_AreaAtuacao")},
                     QStringLiteral("SELECT * FROM Areas_Atuacao ORDER BY Descricao")),
            {{QStringLiteral("SELECT 1 FROM Cfg_TopicoDoc WHERE ID_AreaAtuacao = $1 LIMIT 1"),
              QStringLiteral("Exclusão não permitida: a área possui tópicos.")},
             {QStringLiteral("SELECT 1 FROM Cli_AD WHERE ID_AreaAtuacao = $1 LIMIT 1"),
              QStringLiteral("Exclusão não permitida: a área é usada por clientes. Você deve desativar o cadastro.")}}));
    // ID_TopicoDoc settles the order of topics that share the same Ordem.
    registry.addProvider(
        kClasse, provedor("DspCfg_TopicoDoc", "Cfg_TopicoDoc", {QStringLiteral("ID_TopicoDoc")},
                          QStringLiteral("SELECT * FROM Cfg_TopicoDoc WHERE ID_AreaAtuacao = :ID_AreaAtuacao"
                                         " AND tpDocumento = :tpDocumento ORDER BY Ordem, ID_TopicoDoc")));
    // The key column is ID_Registro, but the parameter is named :ID_AreaAtuacao as in the topics'
    // query, so the same pair of area and document kind opens both.
    registry.addProvider(
        kClasse, provedor("DspCfg_DocFonte", "Cfg_DocFonte", {QStringLiteral("ID_Registro"), QStringLiteral("tpDocumento")},
                          QStringLiteral("SELECT * FROM Cfg_DocFonte WHERE ID_Registro = :ID_AreaAtuacao"
                                         " AND tpDocumento = :tpDocumento")));

    // The print layouts and their seven items: one provider per item, as
    // the layout window opens them; saved together.
    ProviderDef impressao = provedor("DspVemo_Impressao", "Vemo_Impressao",
                                     {QStringLiteral("ID_Empresa"), QStringLiteral("ID_Impressao")},
                                     QStringLiteral("SELECT * FROM Vemo_Impressao WHERE ID_Empresa = 1"
                                                    " ORDER BY ID_Impressao"),
                                     somenteManutencao);
    impressao.companyFields = {};
    registry.addProvider(kClasse, impressao);
    // The seven providers share one table and one statement and differ only in name;
    // :ID_Formatacao selects the item, so each dataset must be opened with its own value.
    for (const char* item : {"DspVemo_ForLogo", "DspVemo_ForTitulo", "DspVemo_ForEmpresa", "DspVemo_ForEndereco",
                             "DspVemo_ForContato", "DspVemo_ForData", "DspVemo_ForNroPag"}) {
        registry.addProvider(kClasse, provedor(item, "Vemo_Formatacao",
                                               {QStringLiteral("ID_Impressao"), QStringLiteral("ID_Formatacao")},
                                               QStringLiteral("SELECT * FROM Vemo_Formatacao WHERE ID_Impressao = :ID_Impressao"
                                                              " AND ID_Formatacao = :ID_Formatacao"),
                                               somenteManutencao));
    }

    registry.addMethod(kClasse, QStringLiteral("fEnviaEmailTeste"), fEnviaEmailTeste);
    registry.addMethod(kClasse, QStringLiteral("fAdendosAndamento"), fAdendosAndamento);
}

} // namespace vemo::server
