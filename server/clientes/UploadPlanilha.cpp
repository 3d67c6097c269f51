#include "UploadPlanilha.h"

#include "server/core/DbErrors.h"
#include "server/funcionarios/Admissoes.h"
#include "server/funcionarios/ComandosAdmissao.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/ServerMethods.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include "core/rules/UTextos.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTime>

#include <algorithm>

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

// What the employees' upload does with one row of the packet.
struct Plano {
    enum Acao { Inclui, Vincula, Readmite, Atualiza, Ignora };
    Acao acao = Inclui;
    QVariant lotacao, cargo;
    int pessoa = 0;      // the person found; 0 for a new one
    int admissao = 0;    // Atualiza: the open admission
    int ocupacao = 0;    // Atualiza: its open occupation (0 none)
    bool novaOcupacao = false;
    QString como;        // how the person was found, or why the row is skipped
};

QString dataBR(const QVariant& d)
{
    return d.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A name as it identifies a person: no accents, no case, single spaces.
QString chaveNome(const QString& nome)
{
    return fRemoveAcentos(nome).toUpper().simplified();
}

// The person's record with the row's values: what the sheet leaves empty
// (or at the rules' default: no licence category, marital status not
// informed, country 105, no disability) keeps what the record holds.
void gravaPessoa(QSqlDatabase& db, const Linhas& L, int i, int pessoa, bool bNova, int usuario)
{
    const auto codigo = [&](const char* coluna, int padrao) {
        const QVariant v = L.valor(i, coluna);
        return !v.isValid() || v.toInt() == padrao ? QVariant() : QVariant(v.toInt());
    };
    const QList<QVariant> pessoas = {pessoa,
                                     L.texto(i, "Nome"),
                                     L.textoOuNulo(i, "CPF"),
                                     L.textoOuNulo(i, "RG"),
                                     L.textoOuNulo(i, "NIT"),
                                     L.textoOuNulo(i, "Cep"),
                                     L.textoOuNulo(i, "End_Nro"),
                                     L.textoOuNulo(i, "Complemento"),
                                     L.textoOuNulo(i, "Fone"),
                                     L.textoOuNulo(i, "Email")};
    if (bNova)
        pgExec(db,
               QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, CCM_NIT, Cep,"
                              " End_Nro, Complemento, Fone1, Email, Funcionario, Status, Dta_Cad, Hora_Cad,"
                              " ID_Usu_Cad) VALUES ($1, $2, 0, $3, $4, $5, $6, $7, $8, $9, $10, 1, 0,"
                              " CURRENT_DATE, LOCALTIME(0), $11)"),
               pessoas + QList<QVariant>{usuario});
    else
        pgExec(db,
               QStringLiteral("UPDATE Pessoas SET Nome = $2, Nro_Docto = COALESCE($3, Nro_Docto), IE_RG = COALESCE($4,"
                              " IE_RG), CCM_NIT = COALESCE($5, CCM_NIT), Cep = COALESCE($6, Cep), End_Nro = COALESCE($7,"
                              " End_Nro), Complemento = COALESCE($8, Complemento), Fone1 = COALESCE($9, Fone1),"
                              " Email = COALESCE($10, Email), Funcionario = 1 WHERE ID_Pessoa = $1"),
               pessoas);
    // A sex the sheet did not say stays empty on a new record. A new person
    // has no row yet (a plain insert, as quick as the upload of thousands of
    // new employees needs); a person on file may have one.
    QString sql = QStringLiteral("INSERT INTO Pess_Fisica AS PF (ID_Pessoa, Dta_Nascimento, Dta_ExpedicaoRG,"
                                 " Orgao_EmissorRG, UF_RG, Nro_CTPS, Serie_CTPS, UF_CTPS, Dta_ExpedicaoCTPS, Nro_RIC,"
                                 " Orgao_EmissorRIC, Dta_ExpedicaoRIC, Nro_CNH, Orgao_EmissorCNH, Dta_ExpedicaoCNH,"
                                 " Dta_ValidadeCNH, CategoriaCNH, Sexo, Est_Civil, Cod_Pais) VALUES ($1, $2, $3, $4, $5,"
                                 " $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, COALESCE($17, 0), $18,"
                                 " COALESCE($19, 0), COALESCE($20, 105))");
    if (!bNova)
        sql += QStringLiteral(" ON CONFLICT (ID_Pessoa) DO UPDATE SET Dta_Nascimento = COALESCE($2, PF.Dta_Nascimento),"
                          " Dta_ExpedicaoRG = COALESCE($3, PF.Dta_ExpedicaoRG), Orgao_EmissorRG = COALESCE($4,"
                          " PF.Orgao_EmissorRG), UF_RG = COALESCE($5, PF.UF_RG), Nro_CTPS = COALESCE($6, PF.Nro_CTPS),"
                          " Serie_CTPS = COALESCE($7, PF.Serie_CTPS), UF_CTPS = COALESCE($8, PF.UF_CTPS),"
                          " Dta_ExpedicaoCTPS = COALESCE($9, PF.Dta_ExpedicaoCTPS), Nro_RIC = COALESCE($10, PF.Nro_RIC),"
                          " Orgao_EmissorRIC = COALESCE($11, PF.Orgao_EmissorRIC), Dta_ExpedicaoRIC = COALESCE($12,"
                          " PF.Dta_ExpedicaoRIC), Nro_CNH = COALESCE($13, PF.Nro_CNH), Orgao_EmissorCNH = COALESCE($14,"
                          " PF.Orgao_EmissorCNH), Dta_ExpedicaoCNH = COALESCE($15, PF.Dta_ExpedicaoCNH),"
                          " Dta_ValidadeCNH = COALESCE($16, PF.Dta_ValidadeCNH), CategoriaCNH = COALESCE($17,"
                          " PF.CategoriaCNH), Sexo = COALESCE($18, PF.Sexo), Est_Civil = COALESCE($19, PF.Est_Civil),"
                          " Cod_Pais = COALESCE($20, PF.Cod_Pais)");
    pgExec(db, sql,
           {pessoa, L.valor(i, "Dta_Nascimento"), L.valor(i, "Dta_ExpedicaoRG"), L.textoOuNulo(i, "Orgao_EmissorRG"),
            L.textoOuNulo(i, "UF_RG"), L.textoOuNulo(i, "Nro_CTPS"), L.textoOuNulo(i, "Serie_CTPS"),
            L.textoOuNulo(i, "UF_CTPS"), L.valor(i, "Dta_ExpedicaoCTPS"), L.valor(i, "Nro_RIC"),
            L.textoOuNulo(i, "Orgao_EmissorRIC"), L.valor(i, "Dta_ExpedicaoRIC"), L.valor(i, "Nro_CNH"),
            L.textoOuNulo(i, "Orgao_EmissorCNH"), L.valor(i, "Dta_ExpedicaoCNH"), L.valor(i, "Dta_ValidadeCNH"),
            codigo("CategoriaCNH", 0), L.valor(i, "Sexo").isValid() ? QVariant(L.valor(i, "Sexo").toInt()) : QVariant(),
            codigo("Est_Civil", 0), codigo("Cod_Pais", 105)});
    // The disability, when the sheet gives one (with its kind).
    const QVariant deficiencia = codigo("Deficiencia", 0);
    if (!deficiencia.isValid())
        return;
    const QVariant tipo = L.valor(i, "Enq_Deficiencia").toInt();
    pgExec(db,
           QStringLiteral("INSERT INTO Func_Ad AS FAd (ID_Funcionario, Deficiencia, Enq_Deficiencia)"
                          " VALUES ($1, COALESCE($2, 0), COALESCE($3, 0)) ON CONFLICT (ID_Funcionario) DO UPDATE"
                          " SET Deficiencia = COALESCE($2, FAd.Deficiencia), Enq_Deficiencia = COALESCE($3,"
                          " FAd.Enq_Deficiencia)"),
           {pessoa, deficiencia, tipo});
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
    std::vector<Plano> planos(size_t(L.count()));
    QHash<QString, QVariant> lotacoes, cargos;
    QSet<QString> pares;

    // The people of the packet's CPFs, in one statement (the CPFs bound as
    // one JSON array): for each CPF the client's employee when one holds it
    // (two people may share a CPF), else the first person.
    QSet<QString> cpfs;
    QJsonArray lista;
    bool semCPF = false;
    for (int i = 0; i < L.count(); ++i) {
        const QString cpf = L.texto(i, "CPF");
        semCPF = semCPF || cpf.isEmpty();
        if (!cpf.isEmpty() && !cpfs.contains(cpf)) {
            cpfs.insert(cpf);
            lista.append(cpf);
        }
    }
    QHash<QString, std::pair<int, bool>> pessoas;
    if (!lista.isEmpty()) {
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT DISTINCT ON (P.Nro_Docto) P.Nro_Docto, P.ID_Pessoa,"
                                                 " CF.ID_Funcionario IS NOT NULL FROM Pessoas P"
                                                 " LEFT JOIN Cli_Funcionarios CF ON CF.ID_Cliente = $1"
                                                 " AND CF.ID_Funcionario = P.ID_Pessoa"
                                                 " WHERE P.Tipo_Pessoa = 0 AND P.Nro_Docto IN"
                                                 " (SELECT jsonb_array_elements_text(CAST($2 AS jsonb)))"
                                                 " ORDER BY P.Nro_Docto, CF.ID_Funcionario IS NULL, P.ID_Pessoa"),
                                  {cliente, QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact))});
        for (int k = 0; k < r.rowCount(); ++k)
            pessoas.insert(r.value(k, 0).toString(), {r.value(k, 1).toInt(), r.value(k, 2).toBool()});
    }
    // Rows without a CPF (allowed when the CPF is not compulsory) are the
    // client's employees of the same registration number, else of the same
    // name and birth date.
    QHash<QString, int> porMatricula, porNome;
    if (semCPF) {
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT CF.ID_Funcionario, P.Nome, PF.Dta_Nascimento,"
                                                 " (SELECT string_agg(btrim(FA.Matricula), chr(31) ORDER BY"
                                                 " FA.ID_Admissao DESC) FROM Func_Admissoes FA"
                                                 " WHERE FA.ID_Cliente = CF.ID_Cliente AND FA.ID_Funcionario ="
                                                 " CF.ID_Funcionario AND btrim(COALESCE(FA.Matricula, '')) <> '')"
                                                 " FROM Cli_Funcionarios CF JOIN Pessoas P ON P.ID_Pessoa = CF.ID_Funcionario"
                                                 " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
                                                 " WHERE CF.ID_Cliente = $1 ORDER BY CF.ID_Funcionario"),
                                  {cliente});
        for (int k = 0; k < r.rowCount(); ++k) {
            const int id = r.value(k, 0).toInt();
            for (const QString& m : r.value(k, 3).toString().split(QChar(31), Qt::SkipEmptyParts))
                if (!porMatricula.contains(m))
                    porMatricula.insert(m, id);
            if (!r.isNull(k, 2))
                porNome.insert(chaveNome(r.value(k, 1).toString()) + u'|' + dataBR(r.value(k, 2)), id);
        }
    }

    QHash<QString, QString> vistos; // the packet's person keys, with the name of their first row
    int novasPessoas = 0, novasAdmissoes = 0, novasOcupacoes = 0;
    for (int i = 0; i < L.count(); ++i) {
        Plano& p = planos[size_t(i)];
        const QString nome = L.texto(i, "Nome");
        const QString cpf = L.texto(i, "CPF");
        const QString matricula = L.texto(i, "Matricula");
        const QString amb = L.texto(i, "codAmb");
        const QString codCargo = L.texto(i, "Cod_Cargo");
        const auto recusa = [&](const QString& motivo) {
            raiseUserMessage(QStringLiteral("Funcionário %1 (linha %2): %3 Nenhum funcionário foi gravado.")
                                 .arg(nome).arg(i + 1).arg(motivo));
        };
        auto lot = lotacoes.find(amb);
        if (lot == lotacoes.end()) {
            const PgResult r = pgExec(db,
                                      QStringLiteral("SELECT ID_Lotacao, Status FROM Cli_Lotacoes WHERE ID_Cliente = $1"
                                                     " AND Tipo_Lotacao = 2 AND COALESCE(ID_Estabelecimento, 0) = $2"
                                                     " AND vemo_chave_texto(codAmb) = vemo_chave_texto($3)"
                                                     " ORDER BY Status <> 0, ID_Lotacao LIMIT 1"),
                                      {cliente, local, amb});
            if (r.rowCount() > 0 && r.value(0, 1).toInt() != 0)
                recusa(QStringLiteral("o ambiente de código %1 está inativo. Reative-o ou corrija o código na planilha.")
                           .arg(amb));
            lot = lotacoes.insert(amb, r.rowCount() > 0 ? r.value(0, 0) : QVariant());
        }
        if (!lot->isValid())
            recusa(QStringLiteral("o ambiente de código %1 não está cadastrado no local escolhido.").arg(amb));
        auto car = cargos.find(codCargo);
        if (car == cargos.end()) {
            const PgResult r = pgExec(db,
                                      QStringLiteral("SELECT ID_Cargo, Status FROM Cli_Cargos WHERE ID_Cliente = $1"
                                                     " AND vemo_chave_texto(Cod_Cargo) = vemo_chave_texto($2)"
                                                     " ORDER BY Status <> 0, ID_Cargo LIMIT 1"),
                                      {cliente, codCargo});
            if (r.rowCount() > 0 && r.value(0, 1).toInt() != 0)
                recusa(QStringLiteral("o cargo de código %1 está inativo. Reative-o ou corrija o código na planilha.")
                           .arg(codCargo));
            car = cargos.insert(codCargo, r.rowCount() > 0 ? r.value(0, 0) : QVariant());
        }
        if (!car->isValid())
            recusa(QStringLiteral("o cargo de código %1 não está cadastrado.").arg(codCargo));
        // The pair must be in the risk map the employee is placed in: without
        // it he would have no risks and no exams.
        const QString par = lot->toString() + u'|' + car->toString();
        if (!pares.contains(par)) {
            const PgResult r = pgExec(db,
                                      QStringLiteral("SELECT 1 FROM Cli_MRCargos WHERE ID_MapRisco = $1"
                                                     " AND ID_Lotacao = $2 AND ID_Cargo = $3"),
                                      {mapa, *lot, *car});
            if (r.rowCount() == 0)
                recusa(QStringLiteral("o ambiente %1 com o cargo %2 não está no mapeamento de riscos do local escolhido."
                                      " Inclua-os na Estrutura Organizacional (3ª fase) antes.")
                           .arg(amb, codCargo));
            pares.insert(par);
        }
        p.lotacao = *lot;
        p.cargo = *car;

        // The person: by CPF; without one, the client's employee of the same
        // registration number, else of the same name and birth date.
        QString chave;
        if (!cpf.isEmpty()) {
            chave = QStringLiteral("CPF ") + cpf;
            if (const auto achada = pessoas.constFind(cpf); achada != pessoas.cend()) {
                p.pessoa = achada->first;
                p.acao = achada->second ? Plano::Atualiza : Plano::Vincula;
                p.como = QStringLiteral("encontrado pelo CPF %1").arg(cpf);
            }
        } else if (!matricula.isEmpty() && porMatricula.contains(matricula)) {
            chave = QStringLiteral("matrícula ") + matricula;
            p.pessoa = porMatricula.value(matricula);
            p.acao = Plano::Atualiza;
            p.como = QStringLiteral("sem CPF, encontrado pela matrícula %1").arg(matricula);
        } else {
            const QString nascimento = dataBR(L.valor(i, "Dta_Nascimento"));
            chave = matricula.isEmpty() ? chaveNome(nome) + u'|' + nascimento : QStringLiteral("matrícula ") + matricula;
            if (const int id = porNome.value(chaveNome(nome) + u'|' + nascimento)) {
                p.pessoa = id;
                p.acao = Plano::Atualiza;
                p.como = QStringLiteral("sem CPF, encontrado pelo nome e data de nascimento (%1)").arg(nascimento);
            }
        }
        const auto repetida = vistos.constFind(chave);
        if (repetida != vistos.cend()) {
            p.acao = Plano::Ignora;
            p.como = QStringLiteral("repete o funcionário %1 (%2) da mesma planilha.").arg(*repetida, chave);
            continue;
        }
        vistos.insert(chave, nome);
        // The sheet has no dismissal date: a dismissed employee cannot be
        // stored as one.
        if (L.valor(i, "Status").toInt() == 1) {
            p.acao = Plano::Ignora;
            p.como = QStringLiteral("inativo ou demitido na planilha, que não traz a data de demissão. Registre a"
                                    " demissão na admissão do funcionário.");
            continue;
        }
        if (p.acao == Plano::Atualiza) {
            // The employment as it is: the current admission and its open occupation.
            const PgResult r = pgExec(db,
                                      QStringLiteral("SELECT FA.ID_Admissao, FA.Status, FA.Dta_Demissao, FL.ID_Ocupacao,"
                                                     " FL.ID_Local, FL.ID_Lotacao, FL.ID_Cargo FROM Cli_Funcionarios CF"
                                                     " LEFT JOIN Func_Admissoes FA ON FA.ID_Admissao = CF.ID_Admissao"
                                                     " LEFT JOIN LATERAL (SELECT * FROM Func_Lotacoes L"
                                                     " WHERE L.ID_Admissao = FA.ID_Admissao AND L.Status = 0"
                                                     " ORDER BY L.Dta_Inicio DESC, L.ID_Ocupacao DESC LIMIT 1) FL ON true"
                                                     " WHERE CF.ID_Cliente = $1 AND CF.ID_Funcionario = $2"),
                                      {cliente, p.pessoa});
            if (r.isNull(0, 0)) {
                p.acao = Plano::Readmite;
            } else if (r.value(0, 1).toInt() == 1) {
                if (r.isNull(0, 2) || L.valor(i, "Dta_Admissao").toDate() <= r.value(0, 2).toDate()) {
                    p.acao = Plano::Ignora;
                    p.como = QStringLiteral("demitido no cadastro em %1; a admissão da planilha (%2) não é posterior à"
                                            " demissão. Corrija a admissão na planilha ou no cadastro.")
                                 .arg(dataBR(r.value(0, 2)), dataBR(L.valor(i, "Dta_Admissao")));
                    continue;
                }
                p.acao = Plano::Readmite;
            } else {
                p.admissao = r.value(0, 0).toInt();
                p.ocupacao = r.isNull(0, 3) ? 0 : r.value(0, 3).toInt();
                p.novaOcupacao = p.ocupacao == 0 || r.value(0, 4).toLongLong() != local
                                 || r.value(0, 5).toLongLong() != p.lotacao.toLongLong()
                                 || r.value(0, 6).toLongLong() != p.cargo.toLongLong();
                if (p.novaOcupacao)
                    ++novasOcupacoes;
            }
        }
        if (p.pessoa == 0)
            ++novasPessoas;
        if (p.acao != Plano::Atualiza) {
            ++novasAdmissoes;
            ++novasOcupacoes;
        }
    }
    int proximaPessoa = novasPessoas > 0 ? fNovosIDs(db, 0, QStringLiteral("ID_Pessoa"), novasPessoas) : 0;
    int proximaAdmissao = novasAdmissoes > 0 ? fNovosIDs(db, 0, QStringLiteral("ID_Admissao"), novasAdmissoes) : 0;
    int proximaOcupacao = novasOcupacoes > 0 ? fNovosIDs(db, 0, QStringLiteral("ID_Ocupacao"), novasOcupacoes) : 0;

    const auto novaOcupacao = [&](int i, const Plano& p, int admissao, const QVariant& inicio) {
        const int ocupacao = proximaOcupacao++;
        pgExec(db,
               QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                              " ID_MapRisco, Dta_Inicio, Status, GFIP, S2240, ID_Usu_Cad) VALUES ($1, $2, $3, $4,"
                              " $5, $6, $7, 0, $8, $9, $10)"),
               {admissao, ocupacao, local, p.lotacao, p.cargo, mapa, inicio,
                L.valor(i, "GFIP").isValid() ? L.valor(i, "GFIP").toInt() : 99, L.valor(i, "S2240"), usuario});
        return ocupacao;
    };

    // The copies the client's employee row keeps, and its bond.
    const auto atualizaVinculo = [&](int i, int pessoa) {
        pgExec(db,
               QStringLiteral("UPDATE Cli_Funcionarios SET Nome_Funcionario = $3, CPF = COALESCE($4, CPF),"
                              " RG = COALESCE($5, RG), NIT = COALESCE($6, NIT), Dta_Nascimento = $7, Vinculo = $8,"
                              " codCateg = $9 WHERE ID_Cliente = $1 AND ID_Funcionario = $2"),
               {cliente, pessoa, L.texto(i, "Nome"), L.textoOuNulo(i, "CPF"), L.textoOuNulo(i, "RG"),
                L.textoOuNulo(i, "NIT"), L.valor(i, "Dta_Nascimento"), L.valor(i, "Vinculo").toInt(),
                L.valor(i, "CodCateg")});
    };

    QStringList relato;
    int incluidos = 0, atualizados = 0, ignorados = 0;
    QList<int> mudados;
    for (int i = 0; i < L.count(); ++i) {
        const Plano& p = planos[size_t(i)];
        const QString nome = L.texto(i, "Nome");
        if (p.acao == Plano::Ignora) {
            ++ignorados;
            relato << QStringLiteral("%1: não gravado: %2").arg(nome, p.como);
            continue;
        }
        QStringList notas;
        if (!p.como.isEmpty())
            notas << p.como;
        if (!L.valor(i, "Sexo").isValid())
            notas << (p.pessoa == 0 ? QStringLiteral("o sexo da planilha não é F nem M e ficou em branco")
                                    : QStringLiteral("o sexo da planilha não é F nem M; ficou o do cadastro"));
        const int pessoa = p.pessoa > 0 ? p.pessoa : proximaPessoa++;
        gravaPessoa(db, L, i, pessoa, p.pessoa == 0, usuario);

        if (p.acao == Plano::Atualiza) {
            ++atualizados;
            atualizaVinculo(i, pessoa);
            pgExec(db,
                   QStringLiteral("UPDATE Func_Admissoes SET Matricula = COALESCE($2, Matricula) WHERE ID_Admissao = $1"),
                   {p.admissao, L.textoOuNulo(i, "Matricula")});
            if (p.novaOcupacao) {
                // The occupation changes from today: the open one ends the day
                // before (or on its own start), with its open risk factors.
                const PgResult r = pgExec(db,
                                          QStringLiteral("SELECT GREATEST(CURRENT_DATE - 1, COALESCE((SELECT Dta_Inicio"
                                                         " FROM Func_Lotacoes WHERE ID_Ocupacao = $1), CURRENT_DATE)),"
                                                         " GREATEST(CURRENT_DATE, (SELECT Dta_Admissao FROM"
                                                         " Func_Admissoes WHERE ID_Admissao = $2))"),
                                          {p.ocupacao, p.admissao});
                const QVariant fim = r.value(0, 0), inicio = r.value(0, 1);
                if (p.ocupacao > 0) {
                    pgExec(db,
                           QStringLiteral("UPDATE Func_Lotacoes SET Status = 1, Dta_Final = $2 WHERE ID_Ocupacao = $1"),
                           {p.ocupacao, fim});
                    pEncerraRiscosOcupacao(s, p.ocupacao, fim.toDate());
                }
                novaOcupacao(i, p, p.admissao, inicio);
                mudados << pessoa;
                notas << QStringLiteral("nova ocupação no ambiente %1, cargo %2, desde %3")
                             .arg(L.texto(i, "codAmb"), L.texto(i, "Cod_Cargo"), dataBR(inicio));
            }
            relato << QStringLiteral("%1: atualizado (%2).").arg(nome, notas.join(QStringLiteral("; ")));
            continue;
        }

        ++incluidos;
        const int admissao = proximaAdmissao++;
        if (p.acao == Plano::Readmite) {
            atualizaVinculo(i, pessoa);
            notas << QStringLiteral("já era funcionário do cliente; nova admissão em %1")
                         .arg(dataBR(L.valor(i, "Dta_Admissao")));
        } else {
            if (p.acao == Plano::Vincula)
                notas << QStringLiteral("pessoa já cadastrada, agora funcionário deste cliente");
            pgExec(db,
                   QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Status,"
                                  " Vinculo, codCateg, Nome_Funcionario, CPF, RG, NIT, Dta_Nascimento, ID_Admissao,"
                                  " ID_Ocupacao, ID_Usu_Cad) VALUES ($1, $2, $3, 0, $4, $5, $6, $7, $8, $9, $10, $11,"
                                  " $12, $13)"),
                   {cliente, pessoa, L.valor(i, "Cod_Funcionario"), L.valor(i, "Vinculo").toInt(),
                    L.valor(i, "CodCateg"), nome, L.textoOuNulo(i, "CPF"), L.textoOuNulo(i, "RG"),
                    L.textoOuNulo(i, "NIT"), L.valor(i, "Dta_Nascimento"), admissao, proximaOcupacao, usuario});
        }
        pgExec(db,
               QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                              " Matricula, ID_Ocupacao, Status, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, 0, $7)"),
               {admissao, cliente, pessoa, L.valor(i, "Dta_Admissao"), L.texto(i, "Matricula"), proximaOcupacao,
                usuario});
        novaOcupacao(i, p, admissao, L.valor(i, "Dta_Admissao"));
        if (p.acao == Plano::Readmite)
            mudados << pessoa;
        relato << (notas.isEmpty() ? QStringLiteral("%1: incluído.").arg(nome)
                                   : QStringLiteral("%1: incluído (%2).").arg(nome, notas.join(QStringLiteral("; "))));
    }
    // The current admission and occupation of those whose employment changed.
    pAtualizaVinculos(db, cliente, mudados);

    // After the answer an older program reads, what was done with each row:
    // the counts, then one line per row.
    relato.prepend(QStringLiteral("Funcionários incluídos: %1; atualizados: %2; não gravados: %3.")
                       .arg(incluidos)
                       .arg(atualizados)
                       .arg(ignorados));
    return {Value::boolean(true), Value::text(relato.join(u'\n'))};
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
