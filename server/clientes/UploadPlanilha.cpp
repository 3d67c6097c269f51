#include "UploadPlanilha.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/ServerMethods.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTime>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClientes = QStringLiteral("TDMClientes");
constexpr int kModuloLotacoes = 15;
constexpr int kModuloCargos = 16;
constexpr int kModuloMapRiscos = 301;
constexpr int kModuloFuncionarios = 160;

// One packet's rows by column name.
class Linhas {
public:
    Linhas(const Args& args, int i)
    {
        if (args.size() > i && !args[i].isNull() && !args[i].toPacketBytes().isEmpty())
            m_p = args[i].toPacket();
    }
    int count() const { return int(m_p.rows.size()); }
    QVariant valor(int linha, const char* coluna) const
    {
        const int c = m_p.fieldIndex(QString::fromLatin1(coluna));
        if (c < 0)
            return QVariant();
        const QVariant v = m_p.rows[size_t(linha)].value(c);
        return v.isNull() ? QVariant() : v;
    }
    QString texto(int linha, const char* coluna) const { return valor(linha, coluna).toString().trimmed(); }
    // Empty text travels as NULL.
    QVariant textoOuNulo(int linha, const char* coluna) const
    {
        const QString t = texto(linha, coluna);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }

private:
    DataPacket m_p;
};

void exigeOpcao(const Args& args, int i)
{
    if (argInt(args, i) != 0)
        raiseUserMessage(QStringLiteral("Opção de upload desconhecida: %1.").arg(argInt(args, i)));
}

int clienteExistente(Session& s, qint64 iCliente)
{
    const PgResult r = pgExec(s.database(), QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE ID_Pessoa = $1"
                                                           " AND Cliente = 1"),
                              {iCliente});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O cliente %1 não está cadastrado. Escolha o cliente novamente.").arg(iCliente));
    return int(iCliente);
}

Args fUpload_LotacoesPlanilha(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloLotacoes}, {opIncluir});
    exigeOpcao(args, 2);
    QSqlDatabase& db = s.database();
    const int cliente = clienteExistente(s, argInt(args, 0));
    const int usuario = s.user().id;
    const Linhas L(args, 3);
    for (int i = 0; i < L.count(); ++i) {
        const QString cod = L.texto(i, "codAmb");
        const int estab = L.valor(i, "ID_Estabelecimento").toInt();
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT ID_Lotacao FROM Cli_Lotacoes WHERE ID_Cliente = $1"
                                                 " AND Tipo_Lotacao = 2 AND COALESCE(ID_Estabelecimento, 0) = $2"
                                                 " AND vemo_chave_texto(codAmb) = vemo_chave_texto($3)"
                                                 " ORDER BY ID_Lotacao LIMIT 1"),
                                  {cliente, estab, cod});
        const QVariant s1060 = L.valor(i, "S1060");
        if (r.rowCount() > 0) {
            pgExec(db,
                   QStringLiteral("UPDATE Cli_Lotacoes SET Descricao = $2, localAmb = $3, S1060 = $4"
                                  " WHERE ID_Lotacao = $1"),
                   {r.value(0, 0), L.texto(i, "Descricao"), L.valor(i, "localAmb").toInt(), s1060});
        } else {
            pgExec(db,
                   QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb,"
                                  " localAmb, ID_Estabelecimento, S1060, Status, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                                  " VALUES ($1, $2, 2, $3, $4, $5, $6, $7, 0, CURRENT_DATE, LOCALTIME(0), $8)"),
                   {fNovoID(db, 0, QStringLiteral("ID_Lotacao")), cliente, L.texto(i, "Descricao"), cod,
                    L.valor(i, "localAmb").toInt(), estab, s1060, usuario});
        }
    }
    return {Value::boolean(true)};
}

Args fUpload_CargosPlanilha(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloCargos}, {opIncluir});
    exigeOpcao(args, 2);
    QSqlDatabase& db = s.database();
    const int cliente = clienteExistente(s, argInt(args, 0));
    const int usuario = s.user().id;
    const Linhas L(args, 3);
    for (int i = 0; i < L.count(); ++i) {
        const QString cod = L.texto(i, "Cod_Cargo");
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT ID_Cargo FROM Cli_Cargos WHERE ID_Cliente = $1"
                                                 " AND vemo_chave_texto(Cod_Cargo) = vemo_chave_texto($2)"
                                                 " ORDER BY ID_Cargo LIMIT 1"),
                                  {cliente, cod});
        if (r.rowCount() > 0) {
            pgExec(db, QStringLiteral("UPDATE Cli_Cargos SET Descricao = $2 WHERE ID_Cargo = $1"),
                   {r.value(0, 0), L.texto(i, "Descricao")});
        } else {
            pgExec(db,
                   QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status,"
                                  " Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                                  " VALUES ($1, $2, $3, $4, 0, CURRENT_DATE, LOCALTIME(0), $5)"),
                   {fNovoID(db, 0, QStringLiteral("ID_Cargo")), cliente, L.texto(i, "Descricao"), cod, usuario});
        }
    }
    return {Value::boolean(true)};
}

// The risk map the structure or the occupations go to: the one named, else
// the place's map in force; it must be the client's.
int mapaDoLocal(Session& s, int cliente, qint64 local, qint64 mapa)
{
    QSqlDatabase& db = s.database();
    if (mapa <= 0) {
        const PgResult r = local == 0
            ? pgExec(db, QStringLiteral("SELECT ID_MapRisco FROM Cli_Ad WHERE ID_Cliente = $1"), {cliente})
            : pgExec(db,
                     QStringLiteral("SELECT CLS.ID_MapRisco FROM Cli_LotaSub CLS"
                                    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CLS.ID_Lotacao"
                                    " WHERE CLS.ID_Lotacao = $2 AND CL.ID_Cliente = $1"),
                     {cliente, local});
        mapa = r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toLongLong() : 0;
    }
    if (mapa <= 0)
        raiseUserMessage(QStringLiteral("O local escolhido não tem mapeamento de riscos. Cadastre o mapeamento antes "
                                        "do upload."));
    const PgResult r = pgExec(db, QStringLiteral("SELECT ID_Cliente FROM Cli_MapRiscos WHERE ID_MapRisco = $1"),
                              {mapa});
    if (r.rowCount() == 0 || r.value(0, 0).toInt() != cliente)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos %1 não pertence a este cliente.").arg(mapa));
    return int(mapa);
}

QVariant idCBO(QSqlDatabase& db, const QString& codigo)
{
    if (codigo.isEmpty())
        return QVariant();
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_CBO FROM CBO_Ocupacoes WHERE regexp_replace(Cod_CBO, '[^0-9]',"
                                             " '', 'g') = $1 ORDER BY ID_CBO LIMIT 1"),
                              {codigo});
    return r.rowCount() > 0 ? r.value(0, 0) : QVariant();
}

Args fUpload_EstrOrganizacionalPlanilha(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloMapRiscos}, {opAlterar});
    checkCompanyAccess(s, {argInt(args, 0)});
    exigeOpcao(args, 5);
    QSqlDatabase& db = s.database();
    const int cliente = clienteExistente(s, argInt(args, 1));
    const int mapa = mapaDoLocal(s, cliente, argInt(args, 2), argInt(args, 3));
    const int usuario = s.user().id;
    const Linhas L(args, 6);
    for (int i = 0; i < L.count(); ++i) {
        const int lotacao = L.valor(i, "ID_Lotacao").toInt();
        const int cargo = L.valor(i, "ID_Cargo").toInt();
        // Both must be the client's (the ids came from the workstation).
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT (SELECT COUNT(*) FROM Cli_Lotacoes WHERE ID_Lotacao = $2"
                                                 " AND ID_Cliente = $1), (SELECT COUNT(*) FROM Cli_Cargos"
                                                 " WHERE ID_Cargo = $3 AND ID_Cliente = $1)"),
                                  {cliente, lotacao, cargo});
        if (r.value(0, 0).toInt() == 0 || r.value(0, 1).toInt() == 0)
            raiseUserMessage(QStringLiteral("O ambiente %1 ou o cargo %2 não pertence a este cliente.")
                                 .arg(L.texto(i, "codAmb"), L.texto(i, "Cod_Cargo")));
        pgExec(db,
               QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                              " SELECT $1, $2, CURRENT_DATE, LOCALTIME(0), $3 WHERE NOT EXISTS (SELECT 1 FROM"
                              " Cli_MRLotacoes WHERE ID_MapRisco = $1 AND ID_Lotacao = $2)"),
               {mapa, lotacao, usuario});
        pgExec(db,
               QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_CBO, Dta_Cad, Hora_Cad,"
                              " ID_Usu_Cad) SELECT $1, $2, $3, $4, CURRENT_DATE, LOCALTIME(0), $5 WHERE NOT EXISTS"
                              " (SELECT 1 FROM Cli_MRCargos WHERE ID_MapRisco = $1 AND ID_Lotacao = $2"
                              " AND ID_Cargo = $3)"),
               {mapa, lotacao, cargo, idCBO(db, L.texto(i, "Cod_CBO")), usuario});
    }
    return {Value::boolean(true)};
}

Args fUpload_FuncionariosPlanilha(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloFuncionarios}, {opIncluir});
    checkCompanyAccess(s, {argInt(args, 0)});
    exigeOpcao(args, 5);
    QSqlDatabase& db = s.database();
    const int cliente = clienteExistente(s, argInt(args, 1));
    const qint64 local = argInt(args, 2);
    const int mapa = mapaDoLocal(s, cliente, local, argInt(args, 3));
    const int usuario = s.user().id;
    const Linhas L(args, 6);

    // PostgreSQL keeps the plan of a key check for the life of the
    // connection: planned while a table was small (a young database), it
    // scans the whole table, and each of thousands of rows added here made
    // every later check slower. Within this transaction each check is
    // planned for the table as it is.
    pgExec(db, QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan"));

    // First every row's environment, position and person, so that the new
    // identifiers are taken in one step per counter (one update of a counter
    // row per employee left as many versions of it within the transaction,
    // and a 20,000-row upload took minutes). Environments and positions
    // repeat over the rows: each code is looked up once.
    struct Plano {
        QVariant lotacao, cargo;
        int pessoa = 0;       // the person who has the CPF; 0: a new one
        bool pula = false;    // already an employee of the client
    };
    std::vector<Plano> planos(size_t(L.count()));
    QHash<QString, QVariant> lotacoes, cargos;

    // The people of the packet's CPFs, in one statement (the CPFs bound as
    // one JSON array): the first person of each CPF and whether he is an
    // employee of the client already.
    QSet<QString> cpfs;
    QJsonArray lista;
    for (int i = 0; i < L.count(); ++i) {
        const QString cpf = L.texto(i, "CPF");
        if (!cpf.isEmpty() && !cpfs.contains(cpf)) {
            cpfs.insert(cpf);
            lista.append(cpf);
        }
    }
    QHash<QString, std::pair<int, bool>> pessoas;
    if (!lista.isEmpty()) {
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT DISTINCT ON (P.Nro_Docto) P.Nro_Docto, P.ID_Pessoa,"
                                                 " EXISTS (SELECT 1 FROM Cli_Funcionarios CF WHERE CF.ID_Cliente = $1"
                                                 " AND CF.ID_Funcionario = P.ID_Pessoa) FROM Pessoas P"
                                                 " WHERE P.Tipo_Pessoa = 0 AND P.Nro_Docto IN"
                                                 " (SELECT jsonb_array_elements_text(CAST($2 AS jsonb)))"
                                                 " ORDER BY P.Nro_Docto, P.ID_Pessoa"),
                                  {cliente, QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact))});
        for (int k = 0; k < r.rowCount(); ++k)
            pessoas.insert(r.value(k, 0).toString(), {r.value(k, 1).toInt(), r.value(k, 2).toBool()});
    }

    cpfs.clear();
    int novasPessoas = 0, novasAdmissoes = 0;
    for (int i = 0; i < L.count(); ++i) {
        Plano& p = planos[size_t(i)];
        const QString nome = L.texto(i, "Nome");
        const QString cpf = L.texto(i, "CPF");
        const QString amb = L.texto(i, "codAmb");
        const QString codCargo = L.texto(i, "Cod_Cargo");
        const auto recusa = [&](const QString& motivo) {
            raiseUserMessage(QStringLiteral("Funcionário %1 (linha %2): %3 Nenhum funcionário foi gravado.")
                                 .arg(nome).arg(i + 1).arg(motivo));
        };
        auto lot = lotacoes.find(amb);
        if (lot == lotacoes.end()) {
            const PgResult r = pgExec(db,
                                      QStringLiteral("SELECT ID_Lotacao FROM Cli_Lotacoes WHERE ID_Cliente = $1"
                                                     " AND Tipo_Lotacao = 2 AND COALESCE(ID_Estabelecimento, 0) = $2"
                                                     " AND vemo_chave_texto(codAmb) = vemo_chave_texto($3)"
                                                     " ORDER BY ID_Lotacao LIMIT 1"),
                                      {cliente, local, amb});
            lot = lotacoes.insert(amb, r.rowCount() > 0 ? r.value(0, 0) : QVariant());
        }
        if (!lot->isValid())
            recusa(QStringLiteral("o ambiente de código %1 não está cadastrado no local escolhido.").arg(amb));
        auto car = cargos.find(codCargo);
        if (car == cargos.end()) {
            const PgResult r = pgExec(db,
                                      QStringLiteral("SELECT ID_Cargo FROM Cli_Cargos WHERE ID_Cliente = $1"
                                                     " AND vemo_chave_texto(Cod_Cargo) = vemo_chave_texto($2)"
                                                     " ORDER BY ID_Cargo LIMIT 1"),
                                      {cliente, codCargo});
            car = cargos.insert(codCargo, r.rowCount() > 0 ? r.value(0, 0) : QVariant());
        }
        if (!car->isValid())
            recusa(QStringLiteral("o cargo de código %1 não está cadastrado.").arg(codCargo));
        p.lotacao = *lot;
        p.cargo = *car;

        // The person: the one with this CPF, else a new one. A CPF seen on an
        // earlier row is that row's employee already.
        if (!cpf.isEmpty()) {
            if (cpfs.contains(cpf)) {
                p.pula = true;
                continue;
            }
            cpfs.insert(cpf);
            const auto achada = pessoas.constFind(cpf);
            if (achada != pessoas.cend()) {
                p.pessoa = achada->first;
                p.pula = achada->second;
            }
        }
        if (p.pessoa == 0)
            ++novasPessoas;
        if (!p.pula)
            ++novasAdmissoes;
    }
    int proximaPessoa = novasPessoas > 0 ? fNovosIDs(db, 0, QStringLiteral("ID_Pessoa"), novasPessoas) : 0;
    int proximaAdmissao = novasAdmissoes > 0 ? fNovosIDs(db, 0, QStringLiteral("ID_Admissao"), novasAdmissoes) : 0;
    int proximaOcupacao = novasAdmissoes > 0 ? fNovosIDs(db, 0, QStringLiteral("ID_Ocupacao"), novasAdmissoes) : 0;

    for (int i = 0; i < L.count(); ++i) {
        const Plano& p = planos[size_t(i)];
        if (p.pula)
            continue;
        const QString nome = L.texto(i, "Nome");
        int pessoa = p.pessoa;
        if (pessoa > 0) {
            pgExec(db, QStringLiteral("UPDATE Pessoas SET Funcionario = 1 WHERE ID_Pessoa = $1"), {pessoa});
        } else {
            pessoa = proximaPessoa++;
            pgExec(db,
                   QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, CCM_NIT, Cep,"
                                  " End_Nro, Complemento, Fone1, Email, Funcionario, Status, Dta_Cad, Hora_Cad,"
                                  " ID_Usu_Cad) VALUES ($1, $2, 0, $3, $4, $5, $6, $7, $8, $9, $10, 1, 0,"
                                  " CURRENT_DATE, LOCALTIME(0), $11)"),
                   {pessoa, nome, L.textoOuNulo(i, "CPF"), L.textoOuNulo(i, "RG"), L.textoOuNulo(i, "NIT"),
                    L.textoOuNulo(i, "Cep"), L.textoOuNulo(i, "End_Nro"), L.textoOuNulo(i, "Complemento"),
                    L.textoOuNulo(i, "Fone"), L.textoOuNulo(i, "Email"), usuario});
            pgExec(db,
                   QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Dta_ExpedicaoRG,"
                                  " Orgao_EmissorRG, UF_RG, Nro_CTPS, Serie_CTPS, UF_CTPS, Dta_ExpedicaoCTPS, Nro_RIC,"
                                  " Orgao_EmissorRIC, Dta_ExpedicaoRIC, Nro_CNH, Orgao_EmissorCNH, Dta_ExpedicaoCNH,"
                                  " Dta_ValidadeCNH, CategoriaCNH, Sexo, Est_Civil, Cod_Pais) VALUES ($1, $2, $3,"
                                  " $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20)"),
                   {pessoa, L.valor(i, "Dta_Nascimento"), L.valor(i, "Dta_ExpedicaoRG"),
                    L.textoOuNulo(i, "Orgao_EmissorRG"), L.textoOuNulo(i, "UF_RG"), L.textoOuNulo(i, "Nro_CTPS"),
                    L.textoOuNulo(i, "Serie_CTPS"), L.textoOuNulo(i, "UF_CTPS"), L.valor(i, "Dta_ExpedicaoCTPS"),
                    L.valor(i, "Nro_RIC"), L.textoOuNulo(i, "Orgao_EmissorRIC"), L.valor(i, "Dta_ExpedicaoRIC"),
                    L.valor(i, "Nro_CNH"), L.textoOuNulo(i, "Orgao_EmissorCNH"), L.valor(i, "Dta_ExpedicaoCNH"),
                    L.valor(i, "Dta_ValidadeCNH"), L.valor(i, "CategoriaCNH").toInt(), L.valor(i, "Sexo").toInt(),
                    L.valor(i, "Est_Civil").toInt(),
                    L.valor(i, "Cod_Pais").isValid() ? L.valor(i, "Cod_Pais").toInt() : 105});
        }
        const int admissao = proximaAdmissao++;
        const int ocupacao = proximaOcupacao++;
        pgExec(db,
               QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Status,"
                              " Vinculo, codCateg, Nome_Funcionario, CPF, RG, NIT, Dta_Nascimento, ID_Admissao,"
                              " ID_Ocupacao, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12,"
                              " $13, $14)"),
               {cliente, pessoa, L.valor(i, "Cod_Funcionario"), L.valor(i, "Status").toInt(),
                L.valor(i, "Vinculo").toInt(), L.valor(i, "CodCateg"), nome, L.textoOuNulo(i, "CPF"),
                L.textoOuNulo(i, "RG"), L.textoOuNulo(i, "NIT"), L.valor(i, "Dta_Nascimento"), admissao, ocupacao,
                usuario});
        pgExec(db,
               QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                              " Matricula, ID_Ocupacao, Status, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"),
               {admissao, cliente, pessoa, L.valor(i, "Dta_Admissao"), L.texto(i, "Matricula"), ocupacao,
                L.valor(i, "Status").toInt(), usuario});
        pgExec(db,
               QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                              " ID_MapRisco, Dta_Inicio, Status, GFIP, S2240, ID_Usu_Cad) VALUES ($1, $2, $3, $4,"
                              " $5, $6, $7, 0, $8, $9, $10)"),
               {admissao, ocupacao, local, p.lotacao, p.cargo, mapa, L.valor(i, "Dta_Admissao"),
                L.valor(i, "GFIP").isValid() ? L.valor(i, "GFIP").toInt() : 99, L.valor(i, "S2240"), usuario});
    }
    return {Value::boolean(true)};
}

} // namespace

void registerUploadPlanilha(Registry& registry)
{
    registry.addMethod(kClientes, QStringLiteral("fUpload_LotacoesPlanilha"), fUpload_LotacoesPlanilha);
    registry.addMethod(kClientes, QStringLiteral("fUpload_CargosPlanilha"), fUpload_CargosPlanilha);
    registry.addMethod(kClientes, QStringLiteral("fUpload_EstrOrganizacionalPlanilha"),
                       fUpload_EstrOrganizacionalPlanilha);
    registry.addMethod(kClientes, QStringLiteral("fUpload_FuncionariosPlanilha"), fUpload_FuncionariosPlanilha);
}

} // namespace vemo::server
