// The rows of the bank slips: fPesq_Titulos option 9 (Boletos.h).

#include "Boletos.h"
#include "Financeiro.h"

#include "server/core/DbErrors.h"
#include "server/core/FiltroPesquisa.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

#include <QSqlDatabase>

namespace vemo::server {

namespace {

// A number of the invoice written with at least seven digits (longer ones
// whole).
QString numeroNota(const char* coluna)
{
    const QString c = QString::fromLatin1(coluna) + QStringLiteral("::text");
    return QStringLiteral("lpad(%1, greatest(7, length(%1)), '0')").arg(c);
}

// Every column of a slip row. The payer's company address when it has one,
// else his own (a payer without company data keeps his slip); the service
// invoices of the instalment's batch and document as "RPS: 0000012, NFe:
// 0000345, "; the batch items as "Qtde - product" lines, one per item of
// each order of the batch's invoice.
QString sqlBoletos()
{
    const auto endereco = [](const char* coluna) {
        return QStringLiteral("CASE WHEN COALESCE(PJ.Endereco, '') <> '' THEN PJ.%1 ELSE S.%1 END")
            .arg(QLatin1String(coluna));
    };
    return QStringLiteral(
               "SELECT T.ID_Empresa, T.ID_Titulo, T.Nro_Docto, TP.Dta_Emissao, TP.Dta_Vencimento, TP.Parcela,"
               " TP.ID_EspecieDocumento, TP.Nosso_Numero, TP.Vlr_Parcela, TP.Vlr_Juros, TP.Vlr_Multa, TP.Vlr_TxAdm,"
               " TP.Vlr_Desconto, TP.Vlr_Liquido, TP.Orig_Registro, TP.ID_LoteFatura,"
               " BC.Cod_Carteira, BC.Cod_Variacao, BC.Com_Registro, BC.Aceite_Docto, BC.Impr_Boleto,"
               " CAST(S.Nome AS varchar(60)) AS Nome_Sacado, S.Nro_Docto AS SCNPJ, S.Tipo_Pessoa AS STipo_Pessoa,"
               " S.Fone1 AS SFone, ")
        + endereco("Tipo_End") + QStringLiteral(" AS STipo_End, ") + endereco("Endereco")
        + QStringLiteral(" AS SEndereco, ") + endereco("End_Nro") + QStringLiteral(" AS SEnd_Nro, ")
        + endereco("Bairro") + QStringLiteral(" AS SBairro, ") + endereco("Complemento")
        + QStringLiteral(" AS SComplemento, ") + endereco("Cep") + QStringLiteral(" AS SCep, ") + endereco("UF")
        + QStringLiteral(" AS SUF, CASE WHEN COALESCE(PJ.Endereco, '') <> '' THEN MJ.Nome ELSE MS.Nome END AS SMunicipio,"
                         " COALESCE(NULLIF(PJ.Email, ''), S.Email) AS SEmail, CObs.Email_Financeiro AS SEmail_Copia,"
                         " CB.Cod_Banco, CB.Ag_Codigo, CB.Ag_Digito, CB.Cta_Numero, CB.Cta_Digito, CB.Ced_Codigo,"
                         " CB.Ced_Digito, CB.Tipo_CtaBancaria, CB.Nro_Contrato,"
                         " B.Abat_Ate, B.Uni_AbatAte, B.Dias_AbatAte, B.Abat_AteVenc, B.Uni_AbatAteVenc, B.Desc_AteVenc,"
                         " B.Uni_DescAteVenc, B.Multa_AposVenc, B.Uni_MultaAposVenc, B.Juros_DiaAtraso,"
                         " B.Uni_JurosDiaAtraso, B.Dias_Protestar,"
                         " CFG.Local_Pgto, CFG.Instrucao1, CFG.Instrucao2, CFG.Instrucao3,"
                         " CAST(C.Nome AS varchar(60)) AS Nome_Cedente, C.Nro_Docto AS CCNPJ, C.Tipo_Pessoa AS CTipo_Pessoa,"
                         " C.Tipo_End AS CTipo_End, C.Endereco AS CEndereco, C.End_Nro AS CEnd_Nro, C.Bairro AS CBairro,"
                         " C.Cep AS CCep, C.UF AS CUF, MC.Nome AS CMunicipio, C.Fone1 AS CFone, C.Email AS CEmail,"
                         " TPO.Obs_Boleto,"
                         " COALESCE((SELECT string_agg(CASE WHEN N.Cod_NFe IS NULL THEN 'RPS: ' || ")
        + numeroNota("N.Cod_NF") + QStringLiteral(" ELSE 'NFe: ' || ") + numeroNota("N.Cod_NFe")
        + QStringLiteral(
               " END || ', ', '' ORDER BY N.Cod_NF) FROM NF N WHERE N.ID_Empresa = T.ID_Empresa"
               " AND N.ID_Fatura = T.Nro_Docto AND N.ID_LoteFatura = TP.ID_LoteFatura), '') AS Cod_NFes,"
               " CASE WHEN TP.Orig_Registro > 0 THEN (SELECT string_agg(I.Qtde::text || ' - ' || COALESCE(I.Dsc, ''),"
               " E'\\n' ORDER BY I.ID_Pedido, I.ID_Item) FROM (SELECT PI.ID_Pedido, PI.ID_Item, MAX(PI.Qtde) AS Qtde,"
               " MAX(Pr.Descricao) AS Dsc FROM Pedidos P"
               " JOIN Ped_Fatura PF ON PF.ID_Empresa = P.ID_Empresa AND PF.ID_Pedido = P.ID_Pedido"
               " JOIN Ped_Itens PI ON PI.ID_Empresa = P.ID_Empresa AND PI.ID_Pedido = P.ID_Pedido"
               " JOIN Produtos Pr ON Pr.ID_Produto = PI.ID_Produto"
               " WHERE PF.ID_Empresa = T.ID_Empresa AND PF.ID_LoteFatura = TP.ID_LoteFatura"
               " AND PF.ID_Fatura = T.Nro_Docto GROUP BY PI.ID_Pedido, PI.ID_Item) I) END AS Itens_Boleto"
               " FROM Tit_Parcelas TP"
               " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
               " JOIN Pessoas S ON S.ID_Pessoa = T.ID_Pessoa"
               " LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = T.ID_Pessoa"
               " JOIN Cta_Bancarias CB ON CB.ID_CtaBancaria = TP.ID_CtaOrigem"
               " JOIN Bancos B ON B.Cod_Banco = CB.Cod_Banco"
               " JOIN Banc_Carteiras BC ON BC.Cod_Banco = CB.Cod_Banco AND BC.ID_Carteira = TP.ID_Carteira"
               " JOIN Pessoas C ON C.ID_Pessoa = CB.ID_Correntista"
               " LEFT JOIN Tit_ParcObs TPO ON TPO.ID_Titulo = TP.ID_Titulo AND TPO.Parcela = TP.Parcela"
               " LEFT JOIN Cli_Obs CObs ON CObs.ID_Cliente = T.ID_Pessoa"
               " LEFT JOIN Cta_BancCfg CFG ON CFG.ID_CtaBancaria = TP.ID_CtaOrigem"
               " LEFT JOIN Municipios MS ON MS.Cod_Municipio = S.Cod_Municipio"
               " LEFT JOIN Municipios MJ ON MJ.Cod_Municipio = PJ.Cod_Municipio"
               " LEFT JOIN Municipios MC ON MC.Cod_Municipio = C.Cod_Municipio"
               " WHERE T.ID_Empresa = $1 AND T.Tipo_Titulo = 1 AND ");
}

// Numbers the selected instalments that lack a bank reference number and
// whose slip the company issues, in the list's order.
void pNumeraBoletos(QSqlDatabase& db, const QString& sOnde, const QString& sOrdem, const QList<QVariant>& valores)
{
    const PgResult sem = pgExec(
        db,
        QStringLiteral("SELECT TP.ID_Titulo, TP.Parcela, TP.ID_CtaOrigem FROM Tit_Parcelas TP"
                       " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
                       " JOIN Pessoas S ON S.ID_Pessoa = T.ID_Pessoa"
                       " JOIN Cta_Bancarias CB ON CB.ID_CtaBancaria = TP.ID_CtaOrigem"
                       " JOIN Banc_Carteiras BC ON BC.Cod_Banco = CB.Cod_Banco AND BC.ID_Carteira = TP.ID_Carteira"
                       " WHERE T.ID_Empresa = $1 AND T.Tipo_Titulo = 1 AND ")
            + sOnde
            + QStringLiteral(" AND COALESCE(TP.Nosso_Numero, 0) = 0 AND TP.Situacao > 0 AND COALESCE(BC.Impr_Boleto, 0) <> 1 ")
            + sOrdem + QStringLiteral(" FOR UPDATE OF TP"),
        valores);
    for (int i = 0; i < sem.rowCount(); ++i)
        pgExec(db, QStringLiteral("UPDATE Tit_Parcelas SET Nosso_Numero = CASE WHEN $3 > 0 THEN $3::bigint END"
                                  " WHERE ID_Titulo = $1 AND Parcela = $2"),
               {sem.value(i, 0), sem.value(i, 1), fProximoNossoNumero(db, sem.value(i, 2).toInt())});
}

} // namespace

void confereDireitoBoletos(Session& s)
{
    if (!fPermissaoModulos(s, {363}, opConsultar))
        checkRight(s, 5, 342, opAcesso);
}

QList<remote::Value> fPesquisaBoletos(Session& s, const Params& filtro)
{
    confereDireitoBoletos(s);
    const QVariant empresa = fValorFiltro(filtro, "ID_Empresa");
    checkCompanyAccess(s, {empresa.toLongLong()});
    QList<QVariant> valores = {empresa.toLongLong()};
    QString onde, ordem;
    if (const QVariant lote = fValorFiltro(filtro, "ID_LoteFatura"); lote.isValid()) {
        bool ok = false;
        valores << lote.toString().trimmed().toLongLong(&ok);
        if (!ok)
            raiseUserMessage(QStringLiteral("Lote de fatura inválido: %1. Informe só o número do lote.")
                                 .arg(lote.toString()));
        onde = QStringLiteral("TP.ID_LoteFatura = $2");
        ordem = QStringLiteral("ORDER BY S.Nome, T.Nro_Docto, TP.Parcela");
    } else {
        const QVariant titulo = fValorFiltro(filtro, "ID_Titulo");
        const QVariant parcela = fValorFiltro(filtro, "Parcela");
        if (!titulo.isValid() || !parcela.isValid())
            raiseUserMessage(QStringLiteral("Informe o lote de fatura, ou o título e a parcela do boleto."));
        valores << titulo.toLongLong() << parcela.toLongLong();
        onde = QStringLiteral("TP.ID_Titulo = $2 AND TP.Parcela = $3");
    }
    QSqlDatabase& db = s.database();
    pNumeraBoletos(db, onde, ordem, valores);
    return {remote::Value::packet(pgAnswerPacket(s, db, sqlBoletos() + onde + QLatin1Char(' ') + ordem, valores))};
}

} // namespace vemo::server
