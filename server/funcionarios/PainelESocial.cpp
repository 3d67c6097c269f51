#include "PainelESocial.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/PesquisaModulos.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kMenuESocial = 10;
constexpr int kModuloPainel = 410;

void exigeAcesso(Session& s)
{
    checkRight(s, kMenuESocial, kModuloPainel, opAcesso);
}

// A user tied to client companies (fUsuarioEmpresasCliente) and an
// accredited partner's user (kinds 4 and 5) reach only their companies'
// events; a supervisor every event.
QString restricaoEmpresas(Session& s, const QString& sColuna)
{
    const SessionUser& u = s.user();
    if (u.kind == 1)
        return QString();
    const bool restrito = u.kind == 4 || u.kind == 5 || fUsuarioEmpresasCliente(s.connection(DbRole::Reader), u.id);
    return restrito ? fCondicaoEmpresasUsuario(u.id, sColuna) : QString();
}

const QString kColunas = QStringLiteral(
    "SELECT EE.ID_EveSocial, EE.ID_LoteEvento, EE.ID_TabResposta, EE.ID_Empresa, EE.ID_Cliente, EE.ID_Local,"
    " CAST('S-' || EE.codEvento AS varchar(6)) AS codEvento, EE.tpOperacao, EE.ID_Registro, EE.ID_RegFilho, EE.Id,"
    " EE.nrRecibo, EE.Status, EE.Dta_Cad, EE.Hora_Cad, EE.ID_Usu_Cad,"
    " EL.protocoloEnvio, EL.dtGeracao, EL.hrGeracao, EL.dhRecepcao,"
    " CAST(CASE WHEN octet_length(EL.Evento_XML) > 0 THEN 1 ELSE 0 END AS smallint) AS visEvento_XML,"
    " CAST(CASE WHEN octet_length(EL.Protocolo_XML) > 0 THEN 1 ELSE 0 END AS smallint) AS visProtocolo_XML,"
    " CAST(CASE WHEN octet_length(EL.Retorno_XML) > 0 THEN 1 ELSE 0 END AS smallint) AS visRetorno_XML,"
    " CAST(UG.Nome AS varchar(100)) AS Usu_Ger, TR.cdResposta,"
    " CAST(SUBSTRING(TR.descResposta FROM 1 FOR 100) AS varchar(100)) AS descResposta,"
    " CAST(Emp.Nome AS varchar(100)) AS Nome_Empregador, CAST(Tra.Nome AS varchar(100)) AS Nome_Trabalhador,"
    " CAST(Tra.Nro_Docto AS varchar(15)) AS CPF_Trabalhador,"
    " CAST(CASE EE.tpOperacao WHEN 1 THEN 'Início/Inclusão' WHEN 2 THEN 'Alteração' WHEN 3 THEN 'Término'"
    " WHEN 4 THEN 'Exclusão' END AS varchar(15)) AS Dsc_tpOperacao,"
    " CAST(CASE EE.Status WHEN 0 THEN 'Em Andamento' WHEN 1 THEN 'Disponível' WHEN 2 THEN 'Gerado XML'"
    " WHEN 3 THEN 'Reenviar' WHEN 4 THEN 'Enviado' WHEN 5 THEN 'Erro' WHEN 6 THEN 'Processado' END"
    " AS varchar(12)) AS Dsc_Status,"
    " CAST(CASE EL.AppGeracao WHEN 1 THEN 'Mensageria' WHEN 2 THEN 'SMA1' WHEN 3 THEN 'WebService' END"
    " AS varchar(10)) AS AppGeracao,"
    " CAST(CASE EL.tpAmb WHEN 1 THEN 'Produção' WHEN 2 THEN 'Produção Restrita' END AS varchar(17)) AS Amb_eSocial"
    " FROM eSocial_Eventos EE"
    " LEFT JOIN eSocial_Lotes EL ON EL.ID_LoteEvento = EE.ID_LoteEvento"
    " INNER JOIN Pessoas Emp ON Emp.ID_Pessoa = EE.ID_Cliente"
    " LEFT JOIN Pessoas Tra ON Tra.ID_Pessoa = EE.ID_Funcionario"
    " LEFT JOIN eSocial_TabResposta TR ON TR.ID_TabResposta = EL.ID_TabResposta"
    " LEFT JOIN Pessoas UG ON UG.ID_Pessoa = EL.ID_Usu_Cad");

QDate argData(const Args& args, int i)
{
    return i < args.size() && !args[i].isNull() ? args[i].toDateTime().date() : QDate();
}

Args fPesq_eSocialPainel(Session& s, const Args& args)
{
    exigeAcesso(s);
    const qint64 cliente = argInt(args, 0);
    const qint64 codEvento = argInt(args, 1);
    const qint64 processo = argInt(args, 2);
    const qint64 status = argInt(args, 3);
    const qint64 respostaEvento = argInt(args, 4);
    const qint64 respostaLote = argInt(args, 5);
    const qint64 tipoData = argInt(args, 6);
    const QDate inicial = argData(args, 7);
    const QDate final = argData(args, 8);
    const qint64 ambiente = argInt(args, 9);
    const qint64 aplicacao = argInt(args, 10);
    if (!inicial.isValid() || !final.isValid())
        raiseUserMessage(QStringLiteral("Informe a data inicial e a data final do filtro."));
    if (final < inicial)
        raiseUserMessage(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
    if (processo < 0 || processo > 2 || tipoData < 0 || tipoData > 2 || status < 0 || status > 6)
        raiseUserMessage(QStringLiteral("Filtro do painel eSocial inválido. Atualize o programa e tente novamente."));

    QStringList condicoes;
    QList<QVariant> valores;
    const auto valor = [&valores](const QVariant& v) {
        valores << v;
        return QStringLiteral("$%1").arg(valores.size());
    };
    if (codEvento > 0)
        condicoes << QStringLiteral("EE.codEvento = %1").arg(valor(codEvento));
    if (processo == 0) {
        if (status > 0)
            condicoes << QStringLiteral("EE.Status = %1").arg(valor(status));
        if (respostaEvento > 0)
            condicoes << QStringLiteral("EE.ID_TabResposta = %1").arg(valor(respostaEvento));
    } else {
        condicoes << (processo == 1 ? QStringLiteral("EE.Status = 3") : QStringLiteral("EE.Status > 3"));
        if (respostaLote > 0)
            condicoes << QStringLiteral("EL.ID_TabResposta = %1").arg(valor(respostaLote));
    }
    if (cliente > 0)
        condicoes << QStringLiteral("EE.ID_Cliente = %1").arg(valor(cliente));
    if (const QString restricao = restricaoEmpresas(s, QStringLiteral("EE.ID_Cliente")); !restricao.isEmpty())
        condicoes << restricao;
    static const char* const colunasData[] = {"EE.Dta_Cad", "EL.dtGeracao", "EL.dhRecepcao"};
    const QString coluna = QLatin1String(colunasData[tipoData]);
    if (tipoData == 2) {
        // A reception time on the final day is inside the range.
        condicoes << QStringLiteral("%1 >= %2").arg(coluna, valor(inicial.startOfDay()))
                  << QStringLiteral("%1 < %2").arg(coluna, valor(final.addDays(1).startOfDay()));
    } else {
        condicoes << QStringLiteral("%1 >= %2").arg(coluna, valor(inicial))
                  << QStringLiteral("%1 <= %2").arg(coluna, valor(final));
    }
    if (ambiente > 0)
        condicoes << QStringLiteral("EL.tpAmb = %1").arg(valor(ambiente));
    if (aplicacao > 0)
        condicoes << QStringLiteral("EL.AppGeracao = %1").arg(valor(aplicacao));
    const QString sql = kColunas + QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "))
                        + QStringLiteral(" ORDER BY %1, EE.ID_EveSocial").arg(coluna);
    return {Value::packet(pgAnswerPacket(s, s.connection(DbRole::Reader), sql, valores))};
}

Args fXML_eSocialPainel(Session& s, const Args& args)
{
    exigeAcesso(s);
    const qint64 evento = argInt(args, 0);
    static const char* const documentos[] = {"Evento_XML", "Protocolo_XML", "Retorno_XML"};
    const qint64 documento = argInt(args, 1);
    if (documento < 1 || documento > 3)
        raiseUserMessage(QStringLiteral("Documento do lote eSocial desconhecido: %1.").arg(documento));
    QString sql = QStringLiteral("SELECT EL.%1 FROM eSocial_Eventos EE"
                                 " LEFT JOIN eSocial_Lotes EL ON EL.ID_LoteEvento = EE.ID_LoteEvento"
                                 " WHERE EE.ID_EveSocial = $1")
                      .arg(QLatin1String(documentos[documento - 1]));
    if (const QString restricao = restricaoEmpresas(s, QStringLiteral("EE.ID_Cliente")); !restricao.isEmpty())
        sql += QStringLiteral(" AND ") + restricao;
    const PgResult r = pgExec(s.connection(DbRole::Reader), sql, {evento});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O evento eSocial %1 não foi encontrado. Faça a pesquisa novamente.").arg(evento));
    return {Value::bytes(r.isNull(0, 0) ? QByteArray() : r.value(0, 0).toByteArray())};
}

Args fEmpregadores_eSocialPainel(Session& s, const Args&)
{
    exigeAcesso(s);
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT 0 AS ID_Cliente, CAST('Todos' AS varchar(100)) AS Nome_Cliente,"
                       " CAST('' AS varchar(20)) AS CNPJ, 0 AS Ordem"
                       " UNION ALL SELECT E.ID_Pessoa, CAST(E.Nome AS varchar(100)), CAST(E.Nro_Docto AS varchar(20)), 1"
                       " FROM Usu_Empresas UE INNER JOIN Pessoas E ON E.ID_Pessoa = UE.ID_Empresa"
                       " WHERE UE.ID_Usuario = $1 AND UE.Tipo_Empresa = 1 AND UE.Status = 0"
                       " ORDER BY Ordem, Nome_Cliente"),
        {s.user().id}))};
}

} // namespace

void registerPainelESocial(Registry& registry)
{
    const QString classe = QStringLiteral("TDMFuncionarios");
    registry.addMethod(classe, QStringLiteral("fPesq_eSocialPainel"), fPesq_eSocialPainel);
    registry.addMethod(classe, QStringLiteral("fXML_eSocialPainel"), fXML_eSocialPainel);
    registry.addMethod(classe, QStringLiteral("fEmpregadores_eSocialPainel"), fEmpregadores_eSocialPainel);
}

} // namespace vemo::server
