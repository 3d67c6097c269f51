#include "Empresas.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ProviderSecrets.h"
#include "server/pessoas/Pessoas.h"
#include "server/core/ProviderEngine.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/Direitos.h"
#include "platform/data/Empresas.h"

#include <QRegularExpression>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kEmpresas = QStringLiteral("TDMEmpresas");
const QString kAnamnese = QStringLiteral("TDMCfg_Anamnese");

// A detail table of the company form: its row of the company (":<key>"),
// written under the rights of module 200.
ProviderDef detalheEmpresa(const char* nome, const char* tabela, const char* chave)
{
    ProviderDef p = tableProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), QString::fromLatin1(chave));
    p.rightsModules = {200};
    p.allowCommandText = false;
    // The register of the companies themselves writes a new company's rows
    // before any user is linked to it.
    p.companyFields = {};
    return p;
}

// The first save of a company ("I<id>;" with its apply): its counters.
void afterApplyEmpresa(Session& s, const QVariant& ownerData, const Delta&)
{
    const int id = fEmpresaNovaOwnerData(ownerData.isNull() ? QString() : ownerData.toString());
    if (id <= 0)
        return;
    QSqlDatabase& db = s.database();
    if (pgExec(db, QStringLiteral("SELECT 1 FROM Pessoas WHERE ID_Pessoa = $1 AND Empresa = 1"), {id}).rowCount() == 0)
        raiseUserMessage(QStringLiteral("A empresa %1 não está cadastrada.").arg(id));
    for (const QString& campo : contadoresEmpresa())
        pgExec(db, QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES ($1, $2, 0)"
                                  " ON CONFLICT (ID_Empresa, Campo) DO NOTHING"),
               {id, campo});
}

// The counter of a company's last service invoice (DspNro_NF), saved with
// the company form: only the number of an existing 'Cod_NF' row changes, to
// a whole number from 0 to the counter's largest, never below the company's
// last invoice number already given.
void regrasNro_NF(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const int campo = delta.fieldIndex(QStringLiteral("Campo"));
    const int numero = delta.fieldIndex(QStringLiteral("ID_Campo"));
    const auto alterado = [&row](int i) { return i >= 0 && row.changed(i); };
    bool soNumero = row.state == RowState::Modified && campo >= 0 && numero >= 0
        && row.oldValues.value(campo).toString() == QLatin1String("Cod_NF");
    for (int i = 0; soNumero && i < int(delta.fields.size()); ++i)
        soNumero = i == numero || !alterado(i);
    if (!soNumero)
        raiseUserMessage(QStringLiteral("Somente o número da última nota fiscal pode ser alterado aqui."));
    const QVariant novo = alterado(numero) ? row.newValues.value(numero) : row.oldValues.value(numero);
    bool ok = !novo.isNull();
    const qint64 valor = ok ? novo.toLongLong(&ok) : -1;
    if (!ok || !fNumeroNotaFiscalValido(valor))
        raiseUserMessage(fMsgNumeroNotaFiscal());
    const int empresa = delta.fieldIndex(QStringLiteral("ID_Empresa"));
    const qint64 usado = pgExec(s.database(), QStringLiteral("SELECT COALESCE(max(Cod_NF), 0) FROM NF WHERE ID_Empresa = $1"),
                                {row.oldValues.value(empresa)})
                             .value(0, 0)
                             .toLongLong();
    if (valor < usado)
        raiseUserMessage(QStringLiteral("O número da última nota fiscal não pode ser menor que %1, número já usado pela"
                                        " empresa. Informe %1 ou um número maior.")
                             .arg(usado));
}

// A company's service code is one of its codes only once: checked whenever a
// row takes a code (a new row, or a code changed), the code bound and
// compared as the duplicate checks compare texts. Its NCM / NBS code, which
// the RPS file needs, is required as the form requires it.
void codigoServicoUnico(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state == RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    if ((row.state == RowState::Inserted || l.alterado("TF_Codigo")) && l.valor("TF_Codigo").toString().trimmed().isEmpty())
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento do campo Código NCM / NBS."));
    if (row.state == RowState::Modified && !l.alterado("Cod_Servico") && !l.alterado("ID_Empresa"))
        return;
    const PgResult outro = pgExec(s.database(),
                                  QStringLiteral("SELECT Cod_Servico FROM Tab_CodServico WHERE ID_Empresa = $1"
                                                 " AND vemo_chave_texto(Cod_Servico) = vemo_chave_texto($2::varchar)"
                                                 " AND ID_TabCodServico <> $3 LIMIT 1"),
                                  {l.valor("ID_Empresa"), l.valor("Cod_Servico").toString(), l.chave("ID_TabCodServico")});
    if (outro.rowCount() > 0)
        raiseUserMessage(QStringLiteral("Código Serviço já está cadastrado para o ID %1").arg(outro.text(0, 0)));
}

} // namespace

const QStringList& contadoresEmpresa()
{
    static const QStringList contadores = {QStringLiteral("Cod_NF")};
    return contadores;
}

int fEmpresaNovaOwnerData(const QString& ownerData)
{
    static const QRegularExpression comando(QStringLiteral("^I([0-9]{1,9});$"));
    const QRegularExpressionMatch m = comando.match(ownerData);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void registerEmpresas(Registry& registry)
{
    // The company row first: it serves module 200 (the searches and SetSQL).
    ProviderDef empresas = tableProvider(QStringLiteral("DspEmpresas"), QStringLiteral("Pessoas"),
                                         QStringLiteral("ID_Pessoa"), {200});
    empresas.afterApply = afterApplyEmpresa;
    // The form checks a CNPJ typed there against the other people's.
    empresas.uniqueFields = {QStringLiteral("Nro_Docto")};
    registry.addProvider(kEmpresas, empresas);

    registry.addProvider(kEmpresas, detalheEmpresa("DspPess_Juridica", "Pess_Juridica", "ID_Pessoa"));
    registry.addProvider(kEmpresas, detalheEmpresa("DspPess_Obs", "Pess_Obs", "ID_Pessoa"));
    registry.addProvider(kEmpresas, detalheEmpresa("DspEmp_Cfg", "Emp_Cfg", "ID_Empresa"));

    registry.addProvider(kEmpresas, certificadoPessoa(detalheEmpresa("DspPess_Certs", "Pess_Certs", "ID_Pessoa")));
    registry.addProvider(kEmpresas, comSegredo(detalheEmpresa("DspEmp_NFE", "Emp_NFE", "ID_Empresa"), "Senha_NFe",
                                               "ID_Empresa, App_NFe, Tipo_Geracao, Tipo_Arquivo, Web_Service,"
                                               " Login_NFe, Email_Auto, Cod_LoteRPS, Qtde_Max_NFe",
                                               "FROM Emp_NFE WHERE ID_Empresa = :ID_Pessoa"));

    // The company's counter of its last service invoice.
    ProviderDef nroNF;
    nroNF.name = QStringLiteral("DspNro_NF");
    nroNF.statement = QStringLiteral("SELECT ID_Empresa, Campo, ID_Campo FROM Nro_Seq"
                                     " WHERE ID_Empresa = :ID_Pessoa AND Campo = 'Cod_NF'");
    nroNF.updateTable = QStringLiteral("Nro_Seq");
    nroNF.keyFields = {QStringLiteral("ID_Empresa"), QStringLiteral("Campo")};
    nroNF.rightsModules = {200};
    nroNF.allowCommandText = false;
    nroNF.beforeUpdateRow = regrasNro_NF;
    nroNF.companyFields = {};
    registry.addProvider(kEmpresas, nroNF);

    // The companies' service codes (module 204): searched and picked from the
    // company and product forms.
    ProviderDef codigos = tableProvider(QStringLiteral("DspTab_CodServico"), QStringLiteral("Tab_CodServico"),
                                        QStringLiteral("ID_TabCodServico"), {204});
    codigos.uniqueFields = {QStringLiteral("Cod_Servico")};
    codigos.beforeUpdateRow = codigoServicoUnico;
    registry.addProvider(QStringLiteral("TDMCadastros"), codigos);
}

void registerAnamnese(Registry& registry)
{
    auto catalogo = [](const char* nome, int modulo, const char* tabela, const char* chave) {
        ProviderDef p = tableProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), QString::fromLatin1(chave),
                                      {modulo});
        p.uniqueFields = {QStringLiteral("Descricao")};
        return p;
    };
    // The module providers first: they serve the modules' searches.
    // A questionnaire that a company or a client uses is deactivated, never
    // deleted: their attendances would ask nothing.
    const auto usos = [](const char* tabela) {
        return QStringLiteral("SELECT 1 FROM %1 WHERE $1 IN (ID_AnamProntuario, ID_AnamExFisico, ID_AnamAudio) LIMIT 1")
            .arg(QLatin1String(tabela));
    };
    registry.addProvider(
        kAnamnese,
        refusingDeletesInUse(
            catalogo("DspCfg_Anamnese", 100, "Cfg_Anamnese", "ID_AnamCFG"),
            {{usos("Emp_Cfg"), QStringLiteral("Exclusão não permitida: o questionário é o padrão de uma empresa."
                                              " Você deve desativar o cadastro.")},
             {usos("Cli_AD"), QStringLiteral("Exclusão não permitida: o questionário é usado por clientes."
                                             " Você deve desativar o cadastro.")}}));
    registry.addProvider(kAnamnese, catalogo("DspPerg_Grupos", 101, "Perg_Grupos", "ID_PergGrupo"));
    registry.addProvider(kAnamnese, catalogo("DspPerg_Anamnese", 103, "Perg_Anamnese", "ID_Pergunta"));

    // The groups of a questionnaire and the questions of a group, with the
    // catalogue's description (and the group's sex) beside them; written
    // under the rights of module 100. A group's questions go with it (the
    // table's cascade, in the same statement).
    ProviderDef grupos;
    grupos.name = QStringLiteral("DspCfg_AnamGrupos");
    grupos.rightsModules = {100};
    grupos.statement = QStringLiteral(
        "SELECT CG.*, PG.Descricao, PG.Sexo FROM Cfg_AnamGrupos CG"
        " INNER JOIN Perg_Grupos PG ON PG.ID_PergGrupo = CG.ID_PergGrupo"
        " WHERE CG.ID_AnamCFG = :ID_AnamCFG ORDER BY CG.Posicao, CG.ID_PergGrupo");
    grupos.updateTable = QStringLiteral("Cfg_AnamGrupos");
    grupos.keyFields = {QStringLiteral("ID_AnamCFG"), QStringLiteral("ID_PergGrupo")};
    grupos.readOnlyFields = {QStringLiteral("Descricao"), QStringLiteral("Sexo")};
    grupos.allowCommandText = false;
    registry.addProvider(kAnamnese, grupos);

    ProviderDef itens;
    itens.name = QStringLiteral("DspCfg_AnamItens");
    itens.rightsModules = {100};
    itens.statement = QStringLiteral(
        "SELECT CI.*, PA.Descricao FROM Cfg_AnamItens CI"
        " INNER JOIN Perg_Anamnese PA ON PA.ID_Pergunta = CI.ID_Pergunta"
        " WHERE CI.ID_AnamCFG = :ID_AnamCFG AND CI.ID_PergGrupo = :ID_PergGrupo ORDER BY CI.Posicao, CI.ID_Pergunta");
    itens.updateTable = QStringLiteral("Cfg_AnamItens");
    itens.keyFields = {QStringLiteral("ID_AnamCFG"), QStringLiteral("ID_PergGrupo"), QStringLiteral("ID_Pergunta")};
    itens.readOnlyFields = {QStringLiteral("Descricao")};
    itens.allowCommandText = false;
    registry.addProvider(kAnamnese, itens);
}

} // namespace vemo::server
