#include "Reajuste.h"

#include "server/core/DbErrors.h"
#include "server/core/FiltroPesquisa.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QStringList>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kMenuReajuste = 7;
constexpr int kModuloReajuste = 366;

bool marcado(const Params& pedido, const char* nome)
{
    const QVariant v = fValorFiltro(pedido, nome);
    return v.isValid() && v.toBool();
}

// The readjusted value of a column: $2 a decrease, $3 by rule of three, q the
// percentage (the contract's own when above 0, else $4, the company's).
QString valor(const QString& coluna, const QString& q)
{
    return QStringLiteral("CASE WHEN NOT $2 THEN %1 * (1 + %2 / 100) WHEN NOT $3 THEN %1 * ((100 - %2) / 100)"
                          " ELSE %1 / ((100 + %2) / 100) END")
        .arg(coluna, q);
}

// The SET list of a contract table's columns (alias a), each readjusted by the
// contract's own percentage or the company's.
QString atribuicoes(const QString& alias, const QStringList& colunas)
{
    const QString q = QStringLiteral("(CASE WHEN CC.Pct_Reajuste > 0 THEN CC.Pct_Reajuste::numeric ELSE $4::numeric END)");
    QStringList sets;
    for (const QString& c : colunas)
        sets << QStringLiteral(" %1 = %2").arg(c, valor(alias + u'.' + c, q));
    return sets.join(u',');
}

QStringList colunas(const char* prefixo)
{
    QStringList l{QStringLiteral("Vlr_Venda")};
    for (const char* o : {"Adm", "Per", "Ret", "Mud", "Dem"})
        l << QString::fromLatin1(prefixo) + QString::fromLatin1(o);
    return l;
}

Args fReajuste(Session& s, const Args& args)
{
    checkRight(s, kMenuReajuste, kModuloReajuste, opAcesso);
    if (args.isEmpty() || args[0].kind() != remote::ValueKind::Params)
        raiseUserMessage(QStringLiteral("O pedido de reajuste deste programa não é aceito pelo servidor. Atualize o "
                                        "programa e tente novamente."));
    const Params pedido = args[0].toParams();
    const QVariant empresa = fValorFiltro(pedido, "ID_Empresa");
    if (!empresa.isValid())
        raiseUserMessage(QStringLiteral("A empresa do reajuste não foi informada."));
    checkCompanyAccess(s, {empresa.toLongLong()});
    QSqlDatabase& db = s.database(DbRole::Client);
    const PgResult cfg = pgExec(db, QStringLiteral("SELECT CAST(CAST(Pct_Reajuste AS numeric) AS text) FROM Emp_Cfg"
                                                   " WHERE ID_Empresa = $1 AND Pct_Reajuste > 0"),
                                {empresa});
    if (cfg.rowCount() == 0)
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento do percentual padrão de reajuste de contratos."));
    const QString pct = cfg.value(0, 0).toString();
    const bool decrescimo = marcado(pedido, "Decrescimo");
    const bool regraTres = decrescimo && marcado(pedido, "RegraTres");
    qint64 linhas = 0;

    if (marcado(pedido, "Tabelas")) {
        const QVariant tabela = fValorFiltro(pedido, "ID_TabPreco");
        if (!tabela.isValid() || tabela.toInt() < 0)
            raiseUserMessage(QStringLiteral("É obrigatório o preenchimento da tabela de preço."));
        const PgResult r = pgExec(
            db,
            QStringLiteral("UPDATE Tab_PrecosProd SET Vlr_Venda = %1 WHERE ID_Empresa = $1 AND ($5 = 0 OR ID_TabPreco = $5)")
                .arg(valor(QStringLiteral("Vlr_Venda"), QStringLiteral("$4::numeric"))),
            {empresa, decrescimo, regraTres, pct, tabela.toInt()});
        return {Value::int32(int(r.affectedRows()))};
    }

    // The contracts, chosen before anything changes.
    const bool porCliente = marcado(pedido, "PorCliente");
    const QVariant cliente = fValorFiltro(pedido, "ID_Cliente");
    if (porCliente && (!cliente.isValid() || cliente.toLongLong() <= 0))
        raiseUserMessage(QStringLiteral("É obrigatório o preenchimento do cliente."));
    const QDate inicio = fDataFiltro(pedido, "Dta_Inicio");
    const QDate fim = fDataFiltro(pedido, "Dta_Final");
    const PgResult contratos = pgExec(
        db,
        QStringLiteral("SELECT CC.ID_Contrato FROM Cli_Contratos CC WHERE CC.ID_Empresa = $1 AND"
                       " CASE WHEN $2 THEN CC.ID_Cliente = $3"
                       " ELSE CC.Status = 0 AND CC.Reajuste = 0"
                       " AND ($4::date IS NULL OR CC.Dta_FinContrato::date >= $4::date)"
                       " AND ($5::date IS NULL OR CC.Dta_FinContrato::date <= $5::date) END"
                       " ORDER BY CC.ID_Contrato FOR UPDATE"),
        {empresa, porCliente, porCliente ? QVariant(cliente.toLongLong()) : QVariant(0),
         inicio.isValid() ? QVariant(inicio) : QVariant(), fim.isValid() ? QVariant(fim) : QVariant()});
    if (contratos.rowCount() == 0)
        return {Value::int32(0)};
    QStringList ids;
    for (int i = 0; i < contratos.rowCount(); ++i)
        ids << QString::number(contratos.value(i, 0).toLongLong());
    const QString lista = u'{' + ids.join(u',') + u'}';
    const QList<QVariant> valores{lista, decrescimo, regraTres, pct};
    auto executa = [&](const QString& sql) {
        // A statement that only moves the end dates reads the list alone.
        linhas += pgExec(db, sql, sql.contains(QStringLiteral("$2")) ? valores : valores.mid(0, 1)).affectedRows();
    };
    // A list of the chosen contracts, readjusted.
    auto atualizaLista = [&](const char* tabela, const char* alias, const QStringList& cols, const QString& extra) {
        const QString a = QString::fromLatin1(alias);
        executa(QStringLiteral("UPDATE %1 %2 SET%3 FROM Cli_Contratos CC WHERE CC.ID_Contrato = %2.ID_Contrato"
                               " AND CC.ID_Contrato = ANY($1::integer[])%4")
                    .arg(QString::fromLatin1(tabela), a, atribuicoes(a, cols), extra));
    };
    if (marcado(pedido, "ExMedFor"))
        atualizaLista("Cli_ExMedFor", "CCE", colunas("Vlr_ExMed"), QString());
    if (marcado(pedido, "TabDesc"))
        atualizaLista("Cli_ContrTabDesc", "CCT", {QStringLiteral("Vlr_ServMed")}, QStringLiteral(" AND CCT.Vlr_ServMed > 0"));
    if (marcado(pedido, "ExCompl"))
        atualizaLista("Cli_ContrExCompl", "CCE", colunas("Vlr_ExCompl"), QString());
    if (marcado(pedido, "ExComplFor"))
        atualizaLista("Cli_ExComplFor", "CCE", colunas("Vlr_ExCompl"), QString());
    const bool valoresBase = marcado(pedido, "ValoresBase");
    if (valoresBase)
        atualizaLista("Cli_ContrItens", "CCI", {QStringLiteral("Vlr_Venda")}, QStringLiteral(" AND CCI.Tipo_Cobr > 0"));
    // The contract's own row last: its end date may move.
    QStringList sets;
    if (valoresBase) {
        QStringList cols{QStringLiteral("Vlr_ServMed"), QStringLiteral("Vlr_Consulta")};
        cols << colunas("Vlr_ExMed").mid(1);
        sets << atribuicoes(QStringLiteral("CC"), cols);
    }
    if (marcado(pedido, "MoveData"))
        sets << QStringLiteral(" Dta_FinContrato = CC.Dta_FinContrato + make_interval(months => 12)");
    if (!sets.isEmpty()) {
        executa(QStringLiteral("UPDATE Cli_Contratos CC SET%1 WHERE CC.ID_Contrato = ANY($1::integer[])")
                    .arg(sets.join(u',')));
    }
    return {Value::int32(int(linhas))};
}

} // namespace

void registerReajuste(Registry& registry)
{
    registry.addMethod(QStringLiteral("TDMComercial"), QStringLiteral("fReajuste"), fReajuste);
}

} // namespace vemo::server
