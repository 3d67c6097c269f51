#include "Pessoas.h"

#include "server/core/PgQuery.h"
#include "server/core/ProviderSecrets.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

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

} // namespace

ProviderDef certificadoPessoa(ProviderDef p)
{
    return comSegredo(std::move(p), "Senha",
                      "ID_Pessoa, Tipo_Certificado, Nome_Arquivo, Arquivo, EmitidoPara, EmitidoPor, Dta_Validode,"
                      " Dta_Validoate, Dta_Cad, ID_Usu_Cad",
                      "FROM Pess_Certs WHERE ID_Pessoa = :ID_Pessoa");
}

void registerPessoas(Registry& registry)
{
    const QString pessoas = QStringLiteral("SELECT ") + kColunas + QStringLiteral(" FROM Pessoas P");
    registry.addProvider(
        QStringLiteral("TDMClientes"),
        provedor(QStringLiteral("DspClientes"), 24,
                 QStringLiteral("SELECT ") + kColunas
                     + QStringLiteral(", CAd.Atendimento, CAd.Bloqueado, CC.Status AS Status_CC FROM Pessoas P"
                                      " LEFT JOIN Cli_AD CAd ON CAd.ID_Cliente = P.ID_Pessoa"
                                      " LEFT JOIN Cli_Contratos CC ON CC.ID_Contrato = CAd.ID_Contrato"),
                 {QStringLiteral("Atendimento"), QStringLiteral("Bloqueado"), QStringLiteral("Status_CC")},
                 {QStringLiteral("Nro_Docto")}));
    const struct {
        const char* classe;
        const char* provedor;
        int modulo;
    } simples[] = {
        {"TDMFornecedores", "DspFornecedores", 18}, {"TDMParceiros", "DspParceiros", 19},
        {"TDMProspects", "DspProspects", 40},       {"TDMContatos", "DspContatos", 116},
        {"TDMProfissionais", "DspProfissionais", 117},
    };
    for (const auto& m : simples)
        registry.addProvider(QString::fromLatin1(m.classe),
                             provedor(QString::fromLatin1(m.provedor), m.modulo, pessoas));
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
    for (const auto& t : satelites)
        registry.addProvider(QStringLiteral("TDMClientes"), satelite(t.nome, t.tabela, t.chave));
    registry.addProvider(QStringLiteral("TDMClientes"),
                         certificadoPessoa(satelite("DspPess_Certs", "Pess_Certs", "ID_Pessoa")));
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fNormalizaDocumento"), fNormalizaDocumento);
}

} // namespace vemo::server
