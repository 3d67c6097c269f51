#include "Pessoas.h"

#include "server/config/Cadastros.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ProviderEngine.h"
#include "server/core/ProviderSecrets.h"
#include "server/core/Registry.h"
#include "server/core/Secrets.h"
#include "server/core/ServerContext.h"

#include "core/rules/UDocumentos.h"

#include "platform/data/Direitos.h"
#include "platform/remote/CertificadoA1.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// The people datasets read every column of Pessoas; the client's field lists
// name the columns each one keeps.
const QString kColunas = QStringLiteral("P.*");

ProviderDef provedor(const QString& nome, int modulo, const QString& selectFrom,
                     const QStringList& somenteLeitura = {}, const QStringList& unicos = {})
{
    ProviderDef p;
    p.name = nome;
    p.modules = {modulo};
    p.selectFrom = selectFrom;
    p.statement = selectFrom + QStringLiteral(" WHERE P.ID_Pessoa = :ID_Pessoa");
    p.updateTable = QStringLiteral("Pessoas");
    p.keyFields = {QStringLiteral("ID_Pessoa")};
    p.readOnlyFields = somenteLeitura;
    p.uniqueFields = unicos;
    return p;
}

Args fPesq_UsuarioCPF(Session& s, const Args& args)
{
    const QString cpf = argText(args, 0);
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT ") + kColunas
                                  + QStringLiteral(", CFG.Usuario AS Usuario_Login FROM Pessoas P"
                                                   " LEFT JOIN Usu_Cfg CFG ON CFG.ID_Usuario = P.ID_Pessoa"
                                                   " WHERE P.Nro_Docto = $1 AND P.NroDocto_Obrig = 0"
                                                   " ORDER BY P.ID_Pessoa"),
                              {cpf});
    return {Value::packet(pgPacket(r))};
}

// A number whose principal holder changed its document: when one row alone
// still holds it, that row becomes the principal holder again.
Args fNormalizaDocumento(Session& s, const Args& args)
{
    const QString numero = argText(args, 0);
    if (numero.trimmed().isEmpty())
        return {Value::int32(0)};
    const PgResult r = pgExec(s.connection(DbRole::Client),
                              QStringLiteral("UPDATE Pessoas SET NroDocto_Obrig = 0 WHERE Nro_Docto = $1"
                                             " AND NroDocto_Obrig <> 0"
                                             " AND (SELECT count(*) FROM Pessoas WHERE Nro_Docto = $1) = 1"),
                              {numero});
    return {Value::int32(int(r.affectedRows()))};
}

// A satellite of the client record: the row of its key, applied with the
// client's row under the rights of the clients module.
ProviderDef satelite(const char* nome, const char* tabela, const char* chave)
{
    return satelliteProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), QString::fromLatin1(chave), 24);
}

// The person's rows that every role's record shows and writes.
const QStringList kTabelasDaPessoa = {QStringLiteral("Pess_Fisica"), QStringLiteral("Pess_Juridica"),
                                      QStringLiteral("Pess_Obs"), QStringLiteral("Pess_Certs")};

// The roles the person holds as stored, in the order of fPapeisPessoa()
// (none when there is no such row).
QList<bool> papeisGravados(QSqlDatabase& db, const QVariant& pessoa)
{
    const QList<PapelPessoa>& papeis = fPapeisPessoa();
    QStringList colunas;
    for (const PapelPessoa& p : papeis)
        colunas << QStringLiteral("COALESCE(%1, 0) <> 0").arg(QLatin1String(p.coluna));
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT %1 FROM Pessoas WHERE ID_Pessoa = $1")
                                  .arg(colunas.join(QStringLiteral(", "))),
                              {pessoa});
    QList<bool> gravados(papeis.size(), false);
    for (qsizetype i = 0; r.rowCount() > 0 && i < papeis.size(); ++i)
        gravados[i] = r.value(0, int(i)).toBool();
    return gravados;
}

// A supervisor may do everything; a server without logged users checks no
// rights (as the applies' own check).
bool semConferencia(Session& s)
{
    return s.user().kind == 1 || !s.registry().userLoginRequired();
}

// The document of a client, supplier or partner is saved with its check
// digits right, as the person pre-check and the record forms judge it: a
// number edited after the pre-check, or sent by another program, is checked
// here (a CAEPF has no test; an empty number is the record forms' to refuse).
void confereDocumento(QSqlDatabase& db, const Delta& delta, const DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    if (row.state != RowState::Inserted && !l.alterado("Nro_Docto") && !l.alterado("Tipo_Pessoa")
        && !l.alterado("Cliente") && !l.alterado("Fornecedor") && !l.alterado("Parceiro"))
        return;
    bool papel = false;
    const QList<bool> gravados = row.state == RowState::Inserted ? QList<bool>() : papeisGravados(db, l.chave("ID_Pessoa"));
    const QList<PapelPessoa>& papeis = fPapeisPessoa();
    for (qsizetype i = 0; i < papeis.size(); ++i) {
        const QLatin1String coluna(papeis[i].coluna);
        if (coluna != QLatin1String("Cliente") && coluna != QLatin1String("Fornecedor")
            && coluna != QLatin1String("Parceiro"))
            continue;
        if (l.tem(papeis[i].coluna) && (row.state == RowState::Inserted || l.alterado(papeis[i].coluna)))
            papel = papel || l.inteiro(papeis[i].coluna) != 0;
        else
            papel = papel || gravados.value(i);
    }
    if (!papel)
        return;
    QString numero = l.valor("Nro_Docto").toString().trimmed();
    int tipo = l.inteiro("Tipo_Pessoa", -1);
    if (!l.tem("Nro_Docto") || !l.tem("Tipo_Pessoa")) {
        const PgResult r = pgExec(db, QStringLiteral("SELECT Nro_Docto, Tipo_Pessoa FROM Pessoas WHERE ID_Pessoa = $1"),
                                  {l.chave("ID_Pessoa")});
        if (r.rowCount() > 0) {
            if (!l.tem("Nro_Docto"))
                numero = r.text(0, 0).trimmed();
            if (!l.tem("Tipo_Pessoa"))
                tipo = r.isNull(0, 1) ? -1 : r.value(0, 1).toInt();
        }
    }
    if (numero.isEmpty())
        return;
    if (tipo == 0 && !fCPFValido(numero))
        raiseUserMessage(QStringLiteral("Número do CPF inválido!"));
    if (tipo == 1 && !fCNPJValido(numero))
        raiseUserMessage(QStringLiteral("Número do CNPJ inválido!"));
}

void conferePessoa(Session& s, QSqlDatabase& db, const Delta& delta, const DeltaRow& row)
{
    const QList<PapelPessoa>& papeis = fPapeisPessoa();
    const LinhaDelta l(delta, row);
    const QList<bool> antes = row.state == RowState::Inserted ? QList<bool>(papeis.size(), false)
                                                              : papeisGravados(db, l.chave("ID_Pessoa"));
    for (qsizetype i = 0; i < papeis.size(); ++i) {
        bool depois = antes[i];
        if (row.state == RowState::Deleted) {
            depois = false;
        } else if (l.alterado(papeis[i].coluna)) {
            const QVariant v = l.novo(papeis[i].coluna);
            depois = v.isValid() && !v.isNull() && v.toInt() != 0;
        }
        const int operacao = antes[i] && depois ? opAlterar : depois ? opIncluir : antes[i] ? opExcluir : 0;
        if (operacao != 0)
            checkModuleRights(s, {papeis[i].modulo}, {operacao});
    }
}

void confereDaPessoa(Session& s, QSqlDatabase& db, const QList<int>& proprios, const Delta& delta,
                     const DeltaRow& row)
{
    const QList<PapelPessoa>& papeis = fPapeisPessoa();
    const LinhaDelta l(delta, row);
    QList<QVariant> pessoas = {l.chave("ID_Pessoa")};
    if (row.state == RowState::Modified && l.alterado("ID_Pessoa"))
        pessoas << l.novo("ID_Pessoa"); // the row moves to another person
    for (const QVariant& pessoa : pessoas) {
        const QList<bool> gravados = papeisGravados(db, pessoa);
        for (qsizetype i = 0; i < papeis.size(); ++i) {
            if (gravados[i] && !proprios.contains(papeis[i].modulo))
                checkModuleRights(s, {papeis[i].modulo}, {opAlterar});
        }
    }
}

} // namespace

const QList<PapelPessoa>& fPapeisPessoa()
{
    static const QList<PapelPessoa> papeis = {
        {"Cliente", 24},     {"Funcionario", 160}, {"Contato", 116},  {"Profissional", 117}, {"Usuario", 201},
        {"Empresa", 200},    {"Fornecedor", 18},   {"Parceiro", 19},  {"Cli_Parceiro", 155}, {"Prospect", 40},
    };
    return papeis;
}

void registerPapeisPessoa(Registry& registry)
{
    registry.forEachProvider([](const QString&, ProviderDef& p) {
        const bool pessoa = p.updateTable.compare(QLatin1String("Pessoas"), Qt::CaseInsensitive) == 0;
        if (!pessoa && !kTabelasDaPessoa.contains(p.updateTable, Qt::CaseInsensitive))
            return;
        const DbRole papel = p.applyRole;
        const QList<int> proprios = p.modules + p.rightsModules;
        BeforeUpdateRow regra = std::move(p.beforeUpdateRow);
        p.beforeUpdateRow = [pessoa, papel, proprios, regra](Session& s, const QVariant& dono, const Delta& delta,
                                                             DeltaRow& row) {
            if (pessoa && (row.state == RowState::Inserted || row.state == RowState::Modified))
                confereDocumento(s.database(papel), delta, row);
            if (!semConferencia(s) && row.state != RowState::Unmodified) {
                QSqlDatabase& db = s.database(papel);
                if (pessoa)
                    conferePessoa(s, db, delta, row);
                else
                    confereDaPessoa(s, db, proprios, delta, row);
            }
            if (regra)
                regra(s, dono, delta, row);
            // A person is never deleted, by anyone: his record is deactivated
            // through its Status, and what points at him stays whole.
            if (pessoa && row.state == RowState::Deleted)
                raiseUserMessage(fMsgOperacaoNaoPermitida());
        };
    });
}

void registraContatosEContas(Registry& registry, const QString& sClasse, qint16 iModulo)
{
    registry.addProvider(sClasse, provedorContatos(iModulo));
    registry.addProvider(sClasse,
                         detailProvider(QStringLiteral("DspPess_CtaBancarias"), QStringLiteral("Pess_CtaBancarias"),
                                        QStringLiteral("SELECT * FROM Pess_CtaBancarias WHERE ID_Pessoa = :ID_Pessoa"
                                                       " ORDER BY ID_CtaPessoa"),
                                        {QStringLiteral("ID_CtaPessoa")}, iModulo));
}

// An A1 certificate is saved only with the password that opens its file:
// a password typed again after the file was chosen would otherwise be
// stored unchecked, and every signature would fail later. Runs before the
// password is sealed; a password or file the row does not change is the
// stored one.
void confereCertificadoA1(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state != RowState::Inserted && row.state != RowState::Modified)
        return;
    const LinhaDelta l(delta, row);
    if (l.inteiro("Tipo_Certificado") != 1)
        return;
    const bool novo = row.state == RowState::Inserted;
    const bool senhaNova = l.tem("Senha") && (novo || l.alterado("Senha")) && l.novo("Senha").toString() != kMarcaSegredo;
    const bool arquivoNovo = l.tem("Arquivo") && (novo || l.alterado("Arquivo"));
    if (!senhaNova && !arquivoNovo && !l.alterado("Tipo_Certificado"))
        return;
    QString senha = senhaNova ? l.novo("Senha").toString() : QString();
    QByteArray pfx = arquivoNovo ? l.novo("Arquivo").toByteArray() : QByteArray();
    if (!senhaNova || !arquivoNovo) {
        const PgResult r = pgExec(s.database(DbRole::Client),
                                  QStringLiteral("SELECT Senha, Arquivo FROM Pess_Certs WHERE ID_Pessoa = $1"),
                                  {l.chave("ID_Pessoa")});
        if (r.rowCount() > 0) {
            if (!senhaNova && !r.isNull(0, 0) && !r.text(0, 0).isEmpty())
                senha = AbreSegredo(s.settings(), r.text(0, 0));
            if (!arquivoNovo && !r.isNull(0, 1))
                pfx = r.value(0, 1).toByteArray();
        }
    }
    const LeituraCertificado leitura = fLeCertificadoA1(pfx, senha, QDateTime());
    if (!leitura.sRecusa.isEmpty())
        raiseUserMessage(leitura.sRecusa);
}

ProviderDef certificadoPessoa(ProviderDef p)
{
    p = comSegredo(std::move(p), "Senha",
                   "ID_Pessoa, Tipo_Certificado, Nome_Arquivo, Arquivo, EmitidoPara, EmitidoPor, Dta_Validode,"
                   " Dta_Validoate, Dta_Cad, ID_Usu_Cad",
                   "FROM Pess_Certs WHERE ID_Pessoa = :ID_Pessoa");
    BeforeUpdateRow sela = std::move(p.beforeUpdateRow);
    p.beforeUpdateRow = [sela](Session& s, const QVariant& dono, const Delta& delta, DeltaRow& row) {
        confereCertificadoA1(s, dono, delta, row);
        sela(s, dono, delta, row);
    };
    return p;
}

void registerPessoas(Registry& registry)
{
    const QString pessoas = QStringLiteral("SELECT ") + kColunas + QStringLiteral(" FROM Pessoas P");
    ProviderDef clientes =
        provedor(QStringLiteral("DspClientes"), 24,
                 QStringLiteral("SELECT ") + kColunas
                     + QStringLiteral(", CAd.Atendimento, CAd.Bloqueado, CC.Status AS Status_CC FROM Pessoas P"
                                      " LEFT JOIN Cli_AD CAd ON CAd.ID_Cliente = P.ID_Pessoa"
                                      " LEFT JOIN Cli_Contratos CC ON CC.ID_Contrato = CAd.ID_Contrato"),
                 {QStringLiteral("Atendimento"), QStringLiteral("Bloqueado"), QStringLiteral("Status_CC")},
                 {QStringLiteral("Nro_Docto")});
    // The convocation (403) picks the company it convokes; a receivable
    // (363) the client it is drawn on.
    clientes.readModules = {403, 363};
    registry.addProvider(QStringLiteral("TDMClientes"), clientes);
    const struct {
        const char* classe;
        const char* provedor;
        int modulo;
        QList<int> leitores; // the modules whose windows pick its rows
    } simples[] = {
        // A payable (362) picks whom it pays among the registered people.
        {"TDMFornecedores", "DspFornecedores", 18, {362}},
        {"TDMParceiros", "DspParceiros", 19, {}},
        {"TDMProspects", "DspProspects", 40, {}},
        {"TDMContatos", "DspContatos", 116, {}},
        // A risk map (301) picks its PPRA's responsibles and its PCMSO's
        // physicians among the professionals.
        {"TDMProfissionais", "DspProfissionais", 117, {301}},
    };
    for (const auto& m : simples) {
        ProviderDef p = provedor(QString::fromLatin1(m.provedor), m.modulo, pessoas, {}, {QStringLiteral("Nro_Docto")});
        p.readModules = m.leitores;
        registry.addProvider(QString::fromLatin1(m.classe), p);
    }
    // A partner's client, with the partner its link names (the partner
    // record lists its clients by it).
    registry.addProvider(QStringLiteral("TDMCli_Parceiros"),
                         provedor(QStringLiteral("DspPar_Clientes"), 155,
                                  QStringLiteral("SELECT ") + kColunas
                                      + QStringLiteral(", CP.ID_Parceiro FROM Pessoas P"
                                                       " LEFT JOIN Cli_Parceiros CP ON CP.ID_Cliente = P.ID_Pessoa"),
                                  {QStringLiteral("ID_Parceiro")}, {QStringLiteral("Nro_Docto")}));
    registry.addMethod(QStringLiteral("TDMUsuarios"), QStringLiteral("fPesq_UsuarioCPF"), fPesq_UsuarioCPF);
    const struct {
        const char* nome;
        const char* tabela;
        const char* chave;
    } satelites[] = {
        {"DspPess_Juridica", "Pess_Juridica", "ID_Pessoa"}, {"DspPess_Obs", "Pess_Obs", "ID_Pessoa"},
        {"DspCli_Ad", "Cli_AD", "ID_Cliente"},              {"DspCli_Obs", "Cli_Obs", "ID_Cliente"},
        {"DspCli_PPPCfg", "Cli_PPPCfg", "ID_Cliente"},
    };
    for (const auto& t : satelites) {
        ProviderDef p = satelite(t.nome, t.tabela, t.chave);
        // The client's map in force changes only with a PCMSO put in force
        // (server/clientes/CicloMapas.h), never through the client's record.
        if (p.name == QStringLiteral("DspCli_Ad"))
            p.readOnlyFields << QStringLiteral("ID_MapRisco");
        registry.addProvider(QStringLiteral("TDMClientes"), p);
    }
    registry.addProvider(QStringLiteral("TDMClientes"),
                         certificadoPessoa(satelite("DspPess_Certs", "Pess_Certs", "ID_Pessoa")));
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fNormalizaDocumento"), fNormalizaDocumento);
}

} // namespace vemo::server
