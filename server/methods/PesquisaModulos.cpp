#include "PesquisaModulos.h"

#include "DataModules.h"

#include "platform/data/Errors.h"
#include "server/core/Database.h"
#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/ProviderEngine.h"
#include "server/core/ProviderSecrets.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include <QList>
#include <QPair>

#include <algorithm>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// A filter a caller may name: its condition over the provider's statement,
// %1 the filter's value (a number the server reads).
struct Filtro {
    const char* nome;
    const char* condicao;
};

// The filter that keeps the module's condition and only active rows.
const QLatin1String kAtivos("Ativos");

// A people module's search: the condition each of its searches keeps, the
// prefix of its statement's columns, the key that orders rows of the same
// value, the fields it offers besides the person's (a field whose column is
// not the prefix and the field's name) and its named filters.
struct PesquisaPessoa {
    int modulo;
    const char* condicao;
    const char* prefixo;
    const char* chave;
    QList<QPair<const char*, const char*>> outrasColunas;
    QList<Filtro> filtros;
};

// The people modules: a Pessoas row per person, whatever its roles.
const char* const kCamposPessoa[] = {"ID_Pessoa", "Nome", "Fantasia", "Nro_Docto", "Cod_Cliente"};

const QList<PesquisaPessoa>& pesquisasPessoas()
{
    static const QList<PesquisaPessoa> lista = {
        {18, "P.Fornecedor = 1", "P.", "ID_Pessoa", {},
         {// suppliers marked as laboratories (a contract's exams are done there)
          {"Laboratorios", "P.ID_Pessoa IN (SELECT FC.ID_Fornecedor FROM For_Cfg FC"
                           " WHERE FC.ID_Fornecedor = P.ID_Pessoa AND FC.Laboratorio = 0)"},
          // whom a payable title may pay: any registered person
          {"Favorecidos", "(P.Usuario = 1 OR P.Empresa = 1 OR P.Prospect = 1 OR P.Cliente = 1 OR P.Fornecedor = 1"
                          " OR P.Parceiro = 1 OR P.Cli_Parceiro = 1 OR P.Profissional = 1)"}}},
        {19, "P.Parceiro = 1", "P.", "ID_Pessoa", {},
         {// partners that are accredited clinics or accounting offices
          {"Credenciadas", "P.ID_Pessoa IN (SELECT PC.ID_Parceiro FROM Parc_Cfg PC"
                           " WHERE PC.ID_Parceiro = P.ID_Pessoa AND PC.Credenciada = 0)"},
          {"Contabilidades", "P.ID_Pessoa IN (SELECT PC.ID_Parceiro FROM Parc_Cfg PC"
                             " WHERE PC.ID_Parceiro = P.ID_Pessoa AND PC.Contabilidade = 0)"},
          // clients that are a head office
          {"Matrizes", "P.Cliente = 1 AND P.ID_Pessoa IN (SELECT CA.ID_Cliente FROM Cli_AD CA"
                       " WHERE CA.Tipo_Empresa = 1)"},
          // who may transmit a client's eSocial events: an accounting office
          // or a provider company holding a certificate
          {"TransmissorContador", "P.ID_Pessoa IN (SELECT PC.ID_Pessoa FROM Pess_Certs PC INNER JOIN Parc_Cfg PCfg"
                                  " ON PCfg.ID_Parceiro = PC.ID_Pessoa AND PCfg.Contabilidade = 0)"},
          {"TransmissorPrestador", "P.Empresa = 1 AND P.ID_Pessoa IN (SELECT PC.ID_Pessoa FROM Pess_Certs PC)"}}},
        {24, "P.Cliente = 1", "P.", "ID_Pessoa", {},
         {// the commercial desk's parties: clients, prospects and partners
          {"Comercial", "(P.Cliente = 1 OR P.Prospect = 1 OR P.Parceiro = 1)"},
          // the provider's clients and its partners' clients (the employee search's companies)
          {"ClientesEParceiros", "(P.Cliente = 1 OR P.Cli_Parceiro = 1)"},
          // whom a receivable title is drawn on: clients and partners
          {"ClientesOuParceiros", "(P.Cliente = 1 OR P.Parceiro = 1)"},
          // the readjustment's clients: those with a contract readjusted by hand
          {"ReajusteManual", "P.Cliente = 1 AND P.ID_Pessoa IN (SELECT CA.ID_Cliente FROM Cli_AD CA"
                             " INNER JOIN Cli_Contratos CC ON CC.ID_Contrato = CA.ID_Contrato WHERE CC.Reajuste = 1)"},
          // the reception's companies: the provider's clients, or its partners' clients
          {"ClientesProprios", "P.Cliente = 1"},
          {"ClientesDeParceiros", "P.Cli_Parceiro = 1"},
          // the employers of the eSocial panel: clients with eSocial switched on
          {"EmpregadoreSocial", "P.Cliente = 1 AND P.ID_Pessoa IN (SELECT CAd.ID_Cliente FROM Cli_AD CAd"
                                " WHERE CAd.ID_Cliente = P.ID_Pessoa AND CAd.eSocial = 0)"}}},
        // a provider partner's client companies (%1 the partner)
        {155, "P.Cli_Parceiro = 1", "P.", "ID_Pessoa", {},
         {{"Parceiro", "P.ID_Pessoa IN (SELECT CP.ID_Cliente FROM Cli_Parceiros CP WHERE CP.ID_Parceiro = %1)"}}},
        {40, "P.Prospect = 1", "P.", "ID_Pessoa", {}, {}},
        {116, "P.Contato = 1", "P.", "ID_Pessoa", {}, {}},
        {117, "P.Profissional = 1", "P.", "ID_Pessoa", {},
         {// who may be named among a risk map's responsibles: the PCMSO's
          // physicians among the users; the PPRA's safety engineers,
          // environmental engineers, physicians, safety technicians and
          // technologists, among the users when the PPRA is made in house
          {"MedicosPCMSO", "P.Usuario IN (1, 2) AND P.Profissional = 1 AND P.ID_Pessoa IN (SELECT PCfg.ID_Profissional"
                           " FROM Prof_Cfg PCfg WHERE PCfg.ID_Profissional = P.ID_Pessoa AND PCfg.Medico = 0)"},
          {"PPRATerceirizado", "P.Profissional = 1 AND P.ID_Pessoa IN (SELECT PCfg.ID_Profissional FROM Prof_Cfg PCfg"
                               " WHERE PCfg.ID_Profissional = P.ID_Pessoa AND ((PCfg.Eng_Seguranca = 0)"
                               " OR (PCfg.Eng_Ambiental = 0) OR (PCfg.Medico = 0) OR (PCfg.Tec_Seguranca = 0)"
                               " OR (PCfg.Tecnologo_Seg = 0)))"},
          {"PPRAProprio", "P.Usuario IN (1, 2) AND P.Profissional = 1 AND P.ID_Pessoa IN (SELECT PCfg.ID_Profissional"
                          " FROM Prof_Cfg PCfg WHERE PCfg.ID_Profissional = P.ID_Pessoa AND ((PCfg.Eng_Seguranca = 0)"
                          " OR (PCfg.Eng_Ambiental = 0) OR (PCfg.Medico = 0) OR (PCfg.Tec_Seguranca = 0)"
                          " OR (PCfg.Tecnologo_Seg = 0)))"},
          // who may have given a client's (%1) training: a person marked as
          // responsible for trainings who is a registered professional or an
          // employee of that client
          {"ResponsaveisTreinamento", "P.ID_Pessoa IN (SELECT PF.ID_Pessoa FROM Pess_Fisica PF"
                                      " LEFT JOIN Prof_Cfg PRF ON PRF.ID_Profissional = PF.ID_Pessoa"
                                      " LEFT JOIN Cli_Funcionarios CF ON CF.ID_Cliente = %1"
                                      " AND CF.ID_Funcionario = PF.ID_Pessoa WHERE PF.indTreiCapProf = 0"
                                      " AND (PRF.ID_Profissional IS NOT NULL OR CF.ID_Funcionario IS NOT NULL))"}}},
        {200, "Empresa = 1", "", "ID_Pessoa", {}, {{"Pessoa", "ID_Pessoa = %1"}}},
        {201, "P.Usuario > 0", "P.", "ID_Pessoa", {{"Usuario_Login", "CFG.Usuario"}}, {}},
    };
    return lista;
}

// Every other module's condition and filters, over its provider's statement;
// a module whose search lists other rows than its record names the provider
// of those rows (of the module's class).
struct CondicoesModulo {
    int modulo;
    const char* condicao;
    QList<Filtro> filtros;
    const char* provedor = nullptr;
};

const QList<CondicoesModulo>& condicoesModulos()
{
    static const QList<CondicoesModulo> lista = {
        {4, "Prd.Tipo_Produto = 0",
         {{"ExamesComplementares", "Prd.Tipo_Produto = 0 AND Prd.ID_Produto > 7"},
          // the exams a partner's price lists take (every exam but the clinical one)
          {"ExamesParceiro", "Prd.Tipo_Produto = 0 AND Prd.ID_Produto > 1"},
          // the active complementary exams a position of a PCMSO requests
          {"ExamesPCMSO", "Prd.Tipo_Produto = 0 AND Prd.ID_Produto > 7 AND Prd.Status = 0"},
          {"Servicos", "Prd.Tipo_Produto = 2"},
          {"ServicosAtivos", "Prd.Status = 0 AND Prd.Tipo_Produto = 2"},
          // what a price table's lists and a referral slip add: active
          // exams; active vaccines
          {"ExamesAtivos", "Prd.Tipo_Produto = 0 AND Prd.Status = 0 AND Prd.ID_Produto > 0"},
          {"VacinasAtivas", "Prd.Tipo_Produto = 1 AND Prd.Status = 0"},
          // what a quote adds: every active product; a package's components:
          // any product but a package
          {"ProdutosAtivos", "Prd.Status = 0"},
          {"ProdutosSemPacotes", "Prd.Tipo_Produto <> 4"},
          // what a package's items add: the active products but packages
          {"ProdutosAtivosSemPacotes", "Prd.Status = 0 AND Prd.Tipo_Produto <> 4"}}},
        {5, "Prd.Tipo_Produto = 1", {}},
        // the active preventive and corrective actions of a map's safety
        // goals (applied to safety) and of its health actions
        // the PPE and the collective protection a client registered, active
        // and valid on the server's date (no validity date: always valid),
        // %1 the client: what a risk of the client's map may take
        {7, "",
         {{"EPICliente", "EPI.ID_EPI IN (SELECT EP.ID_EP FROM Cli_InfoEP EP WHERE EP.ID_Cliente = %1 AND EP.tpEP = 1"
                         " AND EP.Status = 0 AND (EP.Dta_Validade IS NULL OR EP.Dta_Validade >= CURRENT_DATE))"}}},
        {8, "",
         {{"EPCCliente", "EPC.ID_EPC IN (SELECT EP.ID_EP FROM Cli_InfoEP EP WHERE EP.ID_Cliente = %1 AND EP.tpEP = 2"
                         " AND EP.Status = 0 AND (EP.Dta_Validade IS NULL OR EP.Dta_Validade >= CURRENT_DATE))"}}},
        // the active evaluation instruments (not the audiometers)
        {11, "", {{"EquipamentosAvaliacao", "Tipo_Equipamento = 1 AND Status = 0"}}},
        {12, "Tipo_Medida = 0",
         {{"AcoesSeguranca", "Tipo_Medida = 0 AND Aplicacao IN (0, 1) AND Status = 0"},
          {"AcoesSaude", "Tipo_Medida = 0 AND Aplicacao IN (0, 2) AND Status = 0"}}},
        {13, "Tipo_Medida = 1",
         {// the active safety measures an environment or a position of a risk map takes
          {"MedidasSeguranca", "Tipo_Medida = 1 AND Aplicacao IN (0, 1) AND Status = 0"},
          // the active health measures a risk of a map takes
          {"MedidasSaude", "Tipo_Medida = 1 AND Aplicacao IN (0, 2) AND Status = 0"}}},
        // a client's sites and environments, positions and employees (%1 the client)
        {15, "", {{"Postos", "CL.ID_Cliente = %1 AND CL.Tipo_Lotacao = 1"},
                  {"Ambientes", "CL.ID_Cliente = %1 AND CL.Tipo_Lotacao = 2"},
                  // the active environments a risk map (%1) may take: of its
                  // client and its site (none: 0), with a group code when the
                  // map is surveyed by groups
                  {"AmbientesMapa", "CL.Status = 0 AND CL.Tipo_Lotacao = 2 AND EXISTS (SELECT 1 FROM Cli_MapRiscos MR"
                                    " WHERE MR.ID_MapRisco = %1 AND MR.ID_Cliente = CL.ID_Cliente"
                                    " AND CL.ID_Estabelecimento = COALESCE(MR.ID_Local, 0)"
                                    " AND (COALESCE(MR.tpLevFatRiscos, 0) <> 1 OR CL.codGHE <> ''))"}}},
        // a client's positions; the active ones of a risk map's (%1) client
        {16, "", {{"Cliente", "ID_Cliente = %1"},
                  {"CargosMapa", "Status = 0 AND ID_Cliente IN (SELECT MR.ID_Cliente FROM Cli_MapRiscos MR"
                                 " WHERE MR.ID_MapRisco = %1)"}}},
        {17, "Prd.Tipo_Produto > 1", {{"Servicos", "Prd.Tipo_Produto = 2"}}},
        // the logged company's accounts (%1 the company), and the banks'
        {20, "CB.Status = 0 AND CB.ID_CtaBancaria IN (SELECT CBi.ID_CtaBancaria FROM Cta_Bancarias CBi"
             " INNER JOIN Pessoas E ON E.ID_Pessoa = CBi.ID_Correntista AND LEFT(E.Nro_Docto, 10) ="
             " (SELECT LEFT(Em.Nro_Docto, 10) FROM Pessoas Em WHERE Em.ID_Pessoa = %1)"
             " WHERE CBi.ID_Correntista = %1 OR CBi.Cod_Banco <> '000')",
         {}},
        {42, "ID_TabPreco NOT IN (2, 3)", {}},
        {100, "", {{"Tipo", "Tipo_AnamCFG = %1"}}},
        // the histories a receivable (or payable) title, or a movement, may take
        {136, "", {{"Receber", "Cta_Receber = 0"}, {"Pagar", "Cta_Pagar = 0"}, {"Movimento", "Mov_Financeiro = 0"}}},
        {103, "", {{"Sexo", "Sexo = %1"}}},
        // the employees are searched by their link rows to the clients
        {160, "", {{"Cliente", "CF.ID_Cliente = %1"},
                   // a search across companies that leaves the partners' clients out
                   {"SemParceiros", "C.Cli_Parceiro = 0"}},
         "DspCli_Funcionarios"},
        {204, "", {{"Empresa", "ID_Empresa = %1"}}},
    };
    return lista;
}

// The searches an accredited partner's user (kinds 4 and 5) makes reach only
// the companies his Usu_Empresas rows give him while active (Status 0): the
// employees of those companies, and those companies among the employee
// search's. A filter nullptr: every search of the module; the column is the
// company's id in the search's statement.
struct RestricaoCredenciado {
    int modulo;
    const char* filtro;
    const char* empresa;
};

constexpr RestricaoCredenciado kRestricoesCredenciado[] = {
    {160, nullptr, "CF.ID_Cliente"},
    {24, "ClientesEParceiros", "P.ID_Pessoa"},
    {24, "ClientesProprios", "P.ID_Pessoa"},
    {24, "ClientesDeParceiros", "P.ID_Pessoa"},
    {24, "ClientesOuParceiros", "P.ID_Pessoa"},
};

// The search's condition with the accredited user's restriction, when one
// applies to him.
QString condicaoDoUsuario(Session& s, int modulo, const QString& filtro, const QString& condicao)
{
    const int tipo = s.user().kind;
    if (tipo != 4 && tipo != 5)
        return condicao;
    for (const RestricaoCredenciado& r : kRestricoesCredenciado) {
        if (r.modulo != modulo || (r.filtro && filtro.compare(QLatin1String(r.filtro), Qt::CaseInsensitive) != 0))
            continue;
        const QString empresas = fCondicaoEmpresasUsuario(s.user().id, QLatin1String(r.empresa));
        return condicao.isEmpty() ? empresas : u'(' + condicao + QStringLiteral(") AND ") + empresas;
    }
    return condicao;
}

const PesquisaPessoa* pesquisaPessoa(int modulo)
{
    for (const PesquisaPessoa& p : pesquisasPessoas()) {
        if (p.modulo == modulo)
            return &p;
    }
    return nullptr;
}

[[noreturn]] void recusaFiltro(const QString& filtro)
{
    raiseUserMessage(QStringLiteral("O filtro \"%1\" não existe neste módulo.").arg(filtro));
}

[[noreturn]] void recusaCampo(const QString& campo)
{
    raiseUserMessage(QStringLiteral("O campo \"%1\" não pode ser pesquisado neste módulo.").arg(campo));
}

// The condition of a search: the module's own, or the named filter's with
// its value.
QString condicaoFiltro(const char* propria, const QList<Filtro>& filtros, const QString& filtro, qint64 valor)
{
    QString texto;
    if (filtro.isEmpty() || filtro.compare(kAtivos, Qt::CaseInsensitive) == 0) {
        texto = QLatin1String(propria);
    } else {
        const auto f = std::find_if(filtros.begin(), filtros.end(), [&](const Filtro& x) {
            return filtro.compare(QLatin1String(x.nome), Qt::CaseInsensitive) == 0;
        });
        if (f == filtros.end())
            recusaFiltro(filtro);
        texto = QLatin1String(f->condicao);
    }
    return texto.contains(QLatin1String("%1")) ? texto.arg(valor) : texto;
}

// The column of a field a people module offers; empty when it offers none.
QString coluna(const PesquisaPessoa& p, const QString& campo)
{
    for (const char* c : kCamposPessoa) {
        if (campo.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QLatin1String(p.prefixo) + QLatin1String(c);
    }
    for (const auto& [nome, col] : p.outrasColunas) {
        if (campo.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return QLatin1String(col);
    }
    return QString();
}

bool numerico(const QString& campo)
{
    return campo.compare(QLatin1String("ID_Pessoa"), Qt::CaseInsensitive) == 0
           || campo.compare(QLatin1String("Cod_Cliente"), Qt::CaseInsensitive) == 0;
}

// The typed value as the comparison reads it: without case and accents, and
// for LIKE with its own %, _ and the escape character taken as letters.
const QString kValor = QStringLiteral("vemo_unaccent(lower(:Pesq_Valor))");
// A code the catalogue keeps without the points it is printed with (the
// CID-10's "M54.5" is kept as M545) is compared without them.
const QString kValorSemPontos = QStringLiteral("replace(") + kValor + QStringLiteral(", '.', '')");

bool codigoSemPontos(const ProviderDef& provider, const QString& sCampo)
{
    return provider.name == QLatin1String("DspCID10") && sCampo.compare(QLatin1String("Cod_CID10"), Qt::CaseInsensitive) == 0;
}

// The comparison of a text with the value (sValor, the typed value as
// compared) by the kind.
QString comparacao(int iTipoPesquisa, const QString& sValor = kValor)
{
    const QString valorLike = QStringLiteral("replace(replace(replace(") + sValor
                              + QStringLiteral(", '!', '!!'), '%', '!%'), '_', '!_')");
    switch (iTipoPesquisa) {
    case 0:
        return QStringLiteral(" LIKE ") + valorLike + QStringLiteral(" || '%' ESCAPE '!'");
    case 1:
        return QStringLiteral(" LIKE '%' || ") + valorLike + QStringLiteral(" || '%' ESCAPE '!'");
    case 2:
        return QStringLiteral(" = ") + sValor;
    default:
        raiseUserMessage(QStringLiteral("Tipo de pesquisa desconhecido."));
    }
}

QString textoComparado(const QString& coluna)
{
    return QStringLiteral("vemo_unaccent(lower(CAST(%1 AS text)))").arg(coluna);
}

// The compared text of a person's field: the name's is kept by the database
// in Nome_Pesquisa (the same text, read from the indexes as it is stored).
QString textoComparadoPessoa(const PesquisaPessoa& p, const QString& sCampo, const QString& col)
{
    if (sCampo.compare(QLatin1String("Nome"), Qt::CaseInsensitive) == 0)
        return QLatin1String(p.prefixo) + QStringLiteral("Nome_Pesquisa");
    return textoComparado(col);
}

QString sqlPessoas(const QString& sSelectFrom, const PesquisaPessoa& p, const QString& sCampo, int iTipoPesquisa,
                   const QString& sCondicao)
{
    const QString col = coluna(p, sCampo);
    if (col.isEmpty())
        recusaCampo(sCampo);
    const QString compara = comparacao(iTipoPesquisa);
    // Texts in the order of what is compared (case and accents aside),
    // numbers in their own.
    const QString texto = textoComparadoPessoa(p, sCampo, col);
    const QString ordem = QStringLiteral(" ORDER BY %1, %2%3")
                              .arg(numerico(sCampo) ? col : texto, QLatin1String(p.prefixo), QLatin1String(p.chave));
    const QString chave = QLatin1String(p.prefixo) + QLatin1String(p.chave);
    // The keys of the page first, over the module's own tables: an index in
    // the order of the name finds them without reading every person whose
    // name matches; then the page's rows.
    const QString selectFrom = sSelectFrom.trimmed();
    QString chaves = QStringLiteral("SELECT ") + chave
                     + selectFrom.mid(selectFrom.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive))
                     + QStringLiteral(" WHERE ");
    if (!sCondicao.isEmpty())
        chaves += u'(' + sCondicao + QStringLiteral(") AND ");
    chaves += texto + compara + ordem + QStringLiteral(" LIMIT :Pesq_Linhas");
    return selectFrom + QStringLiteral(" WHERE ") + chave + QStringLiteral(" IN (") + chaves + u')' + ordem;
}

// Any other module: its provider's rows (sSelectFrom, its statement as the
// session reads it) under the condition, searched by one of the columns the
// provider returns (the client reads them all already). A
// column that keeps a secret is not offered, and its rows carry it only as
// the marker of a stored one, as the provider's own statement gives it.
QString sqlModulo(Session& s, const ProviderDef& provider, const QString& sSelectFrom, const QString& sCampo,
                  int iTipoPesquisa, const QString& sCondicao, bool bAtivos)
{
    const QString compara = comparacao(iTipoPesquisa, codigoSemPontos(provider, sCampo) ? kValorSemPontos : kValor);
    QString interno = sSelectFrom.trimmed();
    if (!sCondicao.isEmpty())
        interno += QStringLiteral(" WHERE ") + sCondicao;
    const QString fonte = QStringLiteral(" FROM (") + interno + QStringLiteral(") AS Pesq");
    const PgResult colunas = pgExec(s.connection(DbRole::Reader), QStringLiteral("SELECT *") + fonte
                                                                      + QStringLiteral(" LIMIT 0"));
    const auto colunaDe = [&](const QString& campo) -> QString {
        const int i = colunas.columnIndex(campo);
        return i < 0 ? QString() : QStringLiteral("Pesq.") + quoteIdentifier(colunas.columnName(i));
    };
    const QString col = colunaDe(sCampo);
    if (col.isEmpty() || provider.secretFields.contains(sCampo, Qt::CaseInsensitive))
        recusaCampo(sCampo);
    QString lista = QStringLiteral("*");
    if (!provider.secretFields.isEmpty()) {
        QStringList campos;
        for (int i = 0; i < colunas.columnCount(); ++i) {
            const QString nome = quoteIdentifier(colunas.columnName(i));
            campos << (provider.secretFields.contains(colunas.columnName(i), Qt::CaseInsensitive)
                           ? fColunaSegredo(QStringLiteral("Pesq.") + nome, nome)
                           : QStringLiteral("Pesq.") + nome);
        }
        lista = campos.join(QStringLiteral(", "));
    }
    QString sql = QStringLiteral("SELECT ") + lista + fonte + QStringLiteral(" WHERE ");
    if (bAtivos) {
        const QString status = colunaDe(QStringLiteral("Status"));
        if (status.isEmpty())
            recusaFiltro(kAtivos);
        sql += status + QStringLiteral(" = 0 AND ");
    }
    // A text the database keeps as compared (lower case, without accents) in
    // a column of its own, <field>_Pesquisa, is compared and ordered as
    // stored: its indexes serve the search.
    const QString guardado = colunaDe(sCampo + QStringLiteral("_Pesquisa"));
    const QString ordem = guardado.isEmpty() ? col : guardado;
    sql += (guardado.isEmpty() ? textoComparado(col) : guardado) + compara + QStringLiteral(" ORDER BY ") + ordem;
    const QString chave = provider.keyFields.isEmpty() ? QString() : colunaDe(provider.keyFields.first());
    if (!chave.isEmpty() && chave != ordem)
        sql += QStringLiteral(", ") + chave;
    return sql + QStringLiteral(" LIMIT :Pesq_Linhas");
}

Args fSetPesquisa(Session& s, const Args& args)
{
    const int modulo = int(argInt(args, 0));
    const QString campo = argText(args, 1);
    const int tipo = int(argInt(args, 2));
    const QString filtro = argText(args, 3).trimmed();
    const qint64 valor = argInt(args, 4);
    // The value names a company in the bank accounts' own condition (the
    // logged company's accounts). The service codes' company filter is the
    // company register's, which sets a company up before anyone is linked to
    // it (as its own providers): that one is not checked.
    const bool propria = filtro.isEmpty() || filtro.compare(kAtivos, Qt::CaseInsensitive) == 0;
    if (modulo == 20 && propria)
        checkCompanyAccess(s, {valor});
    const auto [className, proprio] = s.registry().findModule(modulo);
    const PesquisaPessoa* p = pesquisaPessoa(modulo);
    const auto c = std::find_if(condicoesModulos().begin(), condicoesModulos().end(),
                                [&](const CondicoesModulo& x) { return x.modulo == modulo; });
    const CondicoesModulo nenhuma{modulo, "", {}};
    const CondicoesModulo& m = c == condicoesModulos().end() ? nenhuma : *c;
    const ProviderDef* provider =
        proprio && !p && m.provedor ? s.registry().findProvider(className, QLatin1String(m.provedor)) : proprio;
    if (!provider || provider->selectFrom.trimmed().isEmpty())
        throw DatabaseError(fMsgProvedorNaoExportado(QStringLiteral("módulo %1").arg(modulo)));
    QString sql;
    if (p) {
        if (filtro.compare(kAtivos, Qt::CaseInsensitive) == 0)
            recusaFiltro(filtro);
        sql = sqlPessoas(provider->selectFrom, *p, campo, tipo,
                         condicaoDoUsuario(s, modulo, filtro, condicaoFiltro(p->condicao, p->filtros, filtro, valor)));
    } else {
        sql = sqlModulo(s, *provider, fSelectFromSessao(s, className, *provider), campo, tipo,
                        condicaoDoUsuario(s, modulo, filtro, condicaoFiltro(m.condicao, m.filtros, filtro, valor)),
                        filtro.compare(kAtivos, Qt::CaseInsensitive) == 0);
    }
    setProviderStatement(s, className, provider->name, sql, StatementOrigin::Server);
    return {Value::boolean(true)};
}

} // namespace

QString fSQLPesquisaModulo(const QString& sSelectFrom, int iModulo, const QString& sCampo, int iTipoPesquisa,
                           const QString& sCondicao)
{
    const PesquisaPessoa* p = pesquisaPessoa(iModulo);
    return p ? sqlPessoas(sSelectFrom, *p, sCampo, iTipoPesquisa, sCondicao) : QString();
}

QString fSQLPesquisaModulo(const QString& sSelectFrom, int iModulo, const QString& sCampo, int iTipoPesquisa)
{
    const PesquisaPessoa* p = pesquisaPessoa(iModulo);
    return p ? sqlPessoas(sSelectFrom, *p, sCampo, iTipoPesquisa, QLatin1String(p->condicao)) : QString();
}

QString fCondicaoEmpresasUsuario(int iUsuario, const QString& sColunaEmpresa)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM Usu_Empresas UE WHERE UE.ID_Usuario = %1"
                          " AND UE.ID_Empresa = %2 AND UE.Status = 0)")
        .arg(iUsuario)
        .arg(sColunaEmpresa);
}

bool fUsuarioEmpresasCliente(QSqlDatabase& db, int iUsuario)
{
    return pgExec(db, QStringLiteral("SELECT 1 FROM Usu_Empresas WHERE ID_Usuario = $1 AND Tipo_Empresa = 1 LIMIT 1"),
                  {iUsuario})
               .rowCount()
        > 0;
}

QString fComparacaoPesquisa(const QString& sColuna, int iTipoPesquisa, const QString& sValor)
{
    return textoComparado(sColuna) + comparacao(iTipoPesquisa, QStringLiteral("vemo_unaccent(lower(%1))").arg(sValor));
}

void registerPesquisaModulos(Registry& registry)
{
    registry.addMethod(QStringLiteral("TServerMethods"), QStringLiteral("fSetPesquisa"), fSetPesquisa);
}

} // namespace vemo::server
