#include "Desligamento.h"

#include "Admissoes.h"
#include "ComandosAdmissao.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kModuloFuncionarios = 160;

[[noreturn]] void recusa(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Desligamento não realizado: %1 Nenhum funcionário foi desligado.").arg(motivo));
}

QString nomeFuncionario(const QString& nome, int id)
{
    return nome.trimmed().isEmpty() ? QStringLiteral("o funcionário ID %1").arg(id)
                                    : QStringLiteral("o funcionário %1 (ID %2)").arg(nome.trimmed()).arg(id);
}

// The batch as the client sends it: each employee once, with his own date
// or the common one.
struct Pedido {
    int iFuncionario = 0;
    QDate dData;
};

QList<Pedido> lePedidos(const Args& args, const QDate& comum)
{
    if (args.size() <= 5 || args[5].isNull() || args[5].toPacketBytes().isEmpty())
        raiseUserMessage(QStringLiteral("Nenhum funcionário foi informado para o desligamento. Selecione os "
                                        "funcionários e tente novamente."));
    const DataPacket lote = args[5].toPacket();
    const int iFuncionario = lote.fieldIndex(QStringLiteral("ID_Funcionario"));
    const int iData = lote.fieldIndex(QStringLiteral("Dta_Desligamento"));
    if (iFuncionario < 0)
        raiseUserMessage(QStringLiteral("O lote de desligamento não traz a coluna ID_Funcionario. Atualize o programa"
                                        " e tente novamente."));
    QList<Pedido> pedidos;
    QSet<int> vistos;
    for (const Row& linha : lote.rows) {
        Pedido p;
        p.iFuncionario = linha.value(iFuncionario).toInt();
        const QVariant propria = iData >= 0 ? linha.value(iData) : QVariant();
        p.dData = propria.isValid() && !propria.isNull() ? propria.toDate() : comum;
        if (!p.dData.isValid())
            recusa(QStringLiteral("%1 não tem data de desligamento, nem foi informada a data comum do lote.")
                       .arg(nomeFuncionario(QString(), p.iFuncionario)));
        if (vistos.contains(p.iFuncionario))
            recusa(QStringLiteral("%1 aparece mais de uma vez no lote.").arg(nomeFuncionario(QString(), p.iFuncionario)));
        vistos.insert(p.iFuncionario);
        pedidos << p;
    }
    if (pedidos.isEmpty())
        raiseUserMessage(QStringLiteral("Nenhum funcionário foi informado para o desligamento. Selecione os "
                                        "funcionários e tente novamente."));
    return pedidos;
}

Args fFunc_Desligamento(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloFuncionarios}, {opAlterar});
    const int iCliente = int(argInt(args, 1));
    const QString textoComum = argText(args, 3).trimmed();
    const QDate comum = QDate::fromString(textoComum, QStringLiteral("dd/MM/yyyy"));
    if (!textoComum.isEmpty() && !comum.isValid())
        raiseUserMessage(QStringLiteral("Data de desligamento inválida: %1. Informe a data no formato dd/mm/aaaa.")
                             .arg(textoComum));
    if (argInt(args, 4) != 0)
        raiseUserMessage(QStringLiteral("Opção de desligamento desconhecida: %1.").arg(argInt(args, 4)));
    const QList<Pedido> pedidos = lePedidos(args, comum);

    QList<int> ids;
    QStringList datas;
    for (const Pedido& p : pedidos) {
        ids << p.iFuncionario;
        datas << p.dData.toString(Qt::ISODate);
    }
    QSqlDatabase& db = s.database();
    // Each employee: his link with the client, his open admission there and
    // whether he is on leave.
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT L.Func, CF.ID_Funcionario IS NOT NULL, CF.Nome_Funcionario,"
                                             " (SELECT FA.ID_Admissao FROM Func_Admissoes FA WHERE FA.ID_Cliente = $1"
                                             " AND FA.ID_Funcionario = L.Func AND FA.Status = 0"
                                             " ORDER BY FA.Dta_Admissao DESC, FA.ID_Admissao DESC LIMIT 1),"
                                             " CF.Afastado"
                                             " FROM unnest($2::integer[]) WITH ORDINALITY AS L (Func, Ordem)"
                                             " LEFT JOIN Cli_Funcionarios CF ON CF.ID_Cliente = $1"
                                             " AND CF.ID_Funcionario = L.Func"
                                             " ORDER BY L.Ordem"),
                              {iCliente, fTextoArray(ids)});
    QList<Desligamento> lista;
    QHash<int, QString> nomes;
    for (int i = 0; i < r.rowCount(); ++i) {
        const int id = r.value(i, 0).toInt();
        if (!r.value(i, 1).toBool())
            recusa(QStringLiteral("%1 não é funcionário do cliente %2.").arg(nomeFuncionario(QString(), id)).arg(iCliente));
        nomes.insert(id, r.value(i, 2).toString());
        if (r.isNull(i, 3))
            recusa(QStringLiteral("%1 não tem admissão em aberto neste cliente.").arg(nomeFuncionario(nomes[id], id)));
        // On leave (Afastado 0), perhaps since the list was loaded.
        if (r.value(i, 4).toInt() == 0)
            recusa(QStringLiteral("%1 encontra-se afastado. Retire-o do lote ou feche o seu registro de afastamento e"
                                  " tente novamente.")
                       .arg(nomeFuncionario(nomes[id], id)));
        lista << Desligamento{id, r.value(i, 3).toInt(), pedidos[i].dData};
    }
    // Within a stability period whose dismissal another user has not
    // authorised, as the dismissal exam of one is refused.
    QList<int> admissoes;
    for (const Desligamento& d : lista)
        admissoes << d.iAdmissao;
    const PgResult estaveis = pgExec(db,
                                     QStringLiteral("SELECT L.Adm FROM unnest($1::integer[]) WITH ORDINALITY AS L (Adm, Ordem)"
                                                    " WHERE EXISTS (SELECT 1 FROM Func_Estabilidade E"
                                                    " WHERE E.ID_Admissao = L.Adm AND E.Status = 0"
                                                    " AND E.AutDemissional <> 0) ORDER BY L.Ordem LIMIT 1"),
                                     {fTextoArray(admissoes)});
    if (estaveis.rowCount() > 0) {
        const int admissao = estaveis.value(0, 0).toInt();
        const auto d = std::find_if(lista.cbegin(), lista.cend(),
                                    [admissao](const Desligamento& x) { return x.iAdmissao == admissao; });
        recusa(QStringLiteral("%1 está dentro de um período de estabilidade e só pode ser demitido com a autorização"
                              " para demitir dentro dela, dada por outro usuário na admissão (aba \"Estabilidade\")."
                              " Retire-o do lote ou autorize a demissão e tente novamente.")
                   .arg(nomeFuncionario(nomes.value(d->iFuncionario), d->iFuncionario)));
    }
    if (const auto aberto = fAtendimentoAberto(db, iCliente, ids)) {
        const int id = aberto->iFuncionario;
        recusa(QStringLiteral("%1 tem um atendimento em aberto neste cliente. Conclua o atendimento antes do"
                              " desligamento.")
                   .arg(nomeFuncionario(nomes.value(id), id)));
    }
    pDesligaAdmissoes(s, iCliente, lista, [&nomes](const Desligamento& d, const QString& motivo) {
        recusa(QStringLiteral("%1: %2").arg(nomeFuncionario(nomes.value(d.iFuncionario), d.iFuncionario), motivo));
    });
    return {Value::boolean(true)};
}

// The client's employees that can be dismissed: an open current admission,
// not on leave (Afastado 1), no open attendance at the client; with the
// current occupation's site, environment and position, and EmEstabilidade
// 1 for those within a stability period whose dismissal is not authorised
// (the batch refuses them; the form leaves them out and names them).
Args fCandidatos_Desligamento(Session& s, const Args& args)
{
    checkModuleRights(s, {kModuloFuncionarios}, {opConsultar});
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT CF.ID_Cliente, CF.ID_Funcionario, CF.ID_Admissao, CF.Cobrar, CF.Afastado,"
                       " CAST(CF.Nome_Funcionario AS varchar(100)) AS Nome_Funcionario, CF.CPF,"
                       " CAST(FA.Matricula AS varchar(15)) AS Matricula, FA.Dta_Admissao, FL.ID_Local, FL.S2240, %1,"
                       " CAST(CASE WHEN EXISTS (SELECT 1 FROM Func_Estabilidade E WHERE E.ID_Admissao = FA.ID_Admissao"
                       " AND E.Status = 0 AND E.AutDemissional <> 0) THEN 1 ELSE 0 END AS smallint) AS EmEstabilidade"
                       " FROM Cli_Funcionarios CF"
                       " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = CF.ID_Admissao"
                       " LEFT JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = (SELECT MAX(L.ID_Ocupacao) FROM Func_Lotacoes L"
                       " WHERE L.ID_Admissao = FA.ID_Admissao AND L.Status = 0)%2"
                       " WHERE CF.ID_Cliente = $1 AND FA.Status = 0 AND CF.Afastado = 1"
                       " AND NOT EXISTS (SELECT 1 FROM Atendimentos A WHERE A.ID_Cliente = CF.ID_Cliente"
                       " AND A.ID_Funcionario = CF.ID_Funcionario AND A.Status = 0)"
                       " ORDER BY CF.Nome_Funcionario, CF.ID_Funcionario")
            .arg(fColunasOcupacao(), fJuncoesOcupacao(QStringLiteral("CF.ID_Cliente"))),
        {argInt(args, 0)}))};
}

} // namespace

void registerDesligamento(Registry& registry)
{
    registry.addMethod(QStringLiteral("TDMFuncionarios"), QStringLiteral("fCandidatos_Desligamento"),
                       fCandidatos_Desligamento);
    registry.addMethod(QStringLiteral("TDMFuncionarios"), QStringLiteral("fFunc_Desligamento"), fFunc_Desligamento);
}

} // namespace vemo::server
