#include "RegrasFaturamento.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"

#include <cmath>

namespace vemo::server {

namespace {

// pct percent of an amount, exact, in ten-billionths of a real (the amount
// in ten-thousandths times the rate in ten-thousandths of a percent).
__int128 percentualExato(Currency valor, double pct)
{
    return __int128(valor.raw()) * qint64(std::llround(pct * 10000.0));
}

// Whether pct percent of the amount, before any rounding, is above the limit.
bool percentualAcima(Currency valor, double pct, Currency limite)
{
    return percentualExato(valor, pct) > __int128(limite.raw()) * 1000000;
}

} // namespace

Currency fPercentual(Currency valor, double pct)
{
    const __int128 produto = percentualExato(valor, pct);
    const __int128 divisor = 100000000; // ten-billionths -> cents
    __int128 centavos = produto / divisor;
    const __int128 resto = produto % divisor;
    if (resto * 2 >= divisor)
        ++centavos;
    else if (resto * 2 <= -divisor)
        --centavos;
    return Currency::fromRaw(qint64(centavos) * 100);
}

Impostos fCalculaImpostos(Currency vlrCobrado, Currency vlrTaxaCarteira, const ImpostosCliente& cliente,
                          const TaxasEmpresa& empresa, const QList<TotalCodServico>& porCodigo)
{
    Impostos r;
    r.Vlr_Base = vlrCobrado;
    if (cliente.Tx_Adm > 0 && vlrTaxaCarteira > Currency()) {
        r.Vlr_TxAdm = vlrTaxaCarteira;
        if (cliente.Tx_Adm == 1)
            r.Vlr_Base += r.Vlr_TxAdm;
    }
    r.Vlr_Bruto = vlrCobrado + r.Vlr_TxAdm;
    r.comImpostos = cliente.Recibo == 1;
    if (r.comImpostos) {
        if (porCodigo.isEmpty()) {
            r.Vlr_ISS = fPercentual(r.Vlr_Base, empresa.Pct_Aliquota);
            if (percentualAcima(r.Vlr_Base, empresa.Pct_IR, empresa.Vlr_IR))
                r.Vlr_IR = fPercentual(r.Vlr_Base, empresa.Pct_IR);
            if (r.Vlr_Base >= empresa.Vlr_Contrib) {
                r.Vlr_PIS = fPercentual(r.Vlr_Base, empresa.Pct_PIS);
                r.Vlr_Cofins = fPercentual(r.Vlr_Base, empresa.Pct_Cofins);
                r.Vlr_CSLL = fPercentual(r.Vlr_Base, empresa.Pct_CSLL);
            }
        } else {
            for (const TotalCodServico& c : porCodigo) {
                r.Vlr_ISS += fPercentual(c.Vlr_Total, c.Pct_Aliquota);
                if (c.Vlr_Total >= empresa.Vlr_Contrib) {
                    r.Vlr_PIS += fPercentual(c.Vlr_Total, empresa.Pct_PIS);
                    r.Vlr_Cofins += fPercentual(c.Vlr_Total, empresa.Pct_Cofins);
                    r.Vlr_CSLL += fPercentual(c.Vlr_Total, empresa.Pct_CSLL);
                }
                const Currency ir = fPercentual(c.Vlr_Total, empresa.Pct_IR);
                if (ir > empresa.Vlr_IR)
                    r.Vlr_IR += ir;
            }
        }
        r.Vlr_INSS = fPercentual(r.Vlr_Base, empresa.Pct_INSS);
        // A tax the payer withholds leaves the net; any other is not charged.
        const auto deduz = [&](int flag, std::initializer_list<Currency*> impostos) {
            for (Currency* imposto : impostos) {
                if (flag == 0)
                    r.Vlr_Deducoes += *imposto;
                else
                    *imposto = Currency();
            }
        };
        deduz(cliente.Deducao_ISS, {&r.Vlr_ISS});
        deduz(cliente.Deducao_IR, {&r.Vlr_IR});
        deduz(cliente.Deducao_PCC, {&r.Vlr_PIS, &r.Vlr_Cofins, &r.Vlr_CSLL});
        deduz(cliente.Deducao_INSS, {&r.Vlr_INSS});
    }
    r.Vlr_Liquido = r.Vlr_Base - r.Vlr_Deducoes;
    if (cliente.Tx_Adm == 2)
        r.Vlr_Liquido += r.Vlr_TxAdm;
    return r;
}

QDate fDiaDoMes(const QDate& mes, int dia)
{
    const QDate primeiro(mes.year(), mes.month(), 1);
    if (dia <= 0 || dia > primeiro.daysInMonth())
        return QDate(mes.year(), mes.month(), primeiro.daysInMonth());
    return QDate(mes.year(), mes.month(), dia);
}

} // namespace vemo::server

// --- Instalments and due dates --------------------------------------------------

namespace vemo::server {

QList<ParcelaPlano> fParcelasCondicao(Currency total, const QDate& emissao, const QList<QPair<int, double>>& condicao,
                                      int iDiaNaoUtil)
{
    QList<ParcelaPlano> plano;
    if (condicao.isEmpty()) {
        plano.append({1, fAjustaDiaUtil(emissao, iDiaNaoUtil), total});
        return plano;
    }
    Currency resto = total;
    for (qsizetype i = 0; i < condicao.size(); ++i) {
        ParcelaPlano p;
        p.iParcela = int(i) + 1;
        p.dVencimento = fAjustaDiaUtil(emissao.addDays(condicao[i].first), iDiaNaoUtil);
        p.vParcela = i + 1 < condicao.size() ? fPercentual(total, condicao[i].second) : resto;
        resto -= p.vParcela;
        plano.append(p);
    }
    return plano;
}

QDate fVencimentoContrato(const QDate& cobranca, int iDiaVencimento, const QDate& emissao, int iDiasVencimento,
                          int iDiaNaoUtil)
{
    QDate venc;
    if (iDiasVencimento > 0) {
        venc = emissao.addDays(iDiasVencimento);
    } else {
        venc = fDiaDoMes(cobranca, iDiaVencimento);
        if (venc <= cobranca)
            venc = fDiaDoMes(cobranca.addMonths(1), iDiaVencimento);
    }
    return fAjustaDiaUtil(venc, iDiaNaoUtil);
}

// --- Writing a bill ----------------------------------------------------------------

namespace {

Currency moeda(const PgResult& r, int linha, int coluna)
{
    if (r.isNull(linha, coluna))
        return {};
    return Currency::parse(r.text(linha, coluna)).value_or(Currency());
}

QVariant valor(const PgResult& r, int linha, int coluna)
{
    return r.isNull(linha, coluna) ? QVariant() : r.value(linha, coluna);
}

QVariant dinheiro(Currency c)
{
    return QVariant::fromValue(c);
}

} // namespace

EmpresaFaturamento fLeEmpresaFaturamento(QSqlDatabase& db, qint64 iEmpresa)
{
    const PgResult r = pgExec(
        db,
        QStringLiteral("SELECT ECfg.Pct_IR, ECfg.Vlr_IR, ECfg.Pct_CSLL, ECfg.Pct_PIS, ECfg.Pct_Cofins, ECfg.Vlr_Contrib,"
                       " ECfg.Pct_INSS, ECfg.ID_TabCodServico, CS.Pct_Aliquota, CS.ID_NatOperacao,"
                       " ECfg.ID_PlaContaContratos, COALESCE(ECfg.Tipo_NF, 0), COALESCE(PJ.Enquadramento, 0),"
                       " COALESCE((SELECT SCfg.Cobr_DiaNaoUtil FROM Vemo_Cfg SCfg WHERE SCfg.ID_Empresa = 1), 0)"
                       " FROM Emp_Cfg ECfg"
                       " LEFT JOIN Tab_CodServico CS ON CS.ID_TabCodServico = ECfg.ID_TabCodServico"
                       " LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = ECfg.ID_Empresa"
                       " WHERE ECfg.ID_Empresa = $1"),
        {iEmpresa});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("A empresa %1 não tem as configurações de faturamento. Preencha o cadastro da "
                                        "empresa e fature de novo.")
                             .arg(iEmpresa));
    EmpresaFaturamento e;
    e.ID_Empresa = iEmpresa;
    e.taxas.Pct_IR = r.text(0, 0).toDouble();
    e.taxas.Vlr_IR = moeda(r, 0, 1);
    e.taxas.Pct_CSLL = r.text(0, 2).toDouble();
    e.taxas.Pct_PIS = r.text(0, 3).toDouble();
    e.taxas.Pct_Cofins = r.text(0, 4).toDouble();
    e.taxas.Vlr_Contrib = moeda(r, 0, 5);
    e.taxas.Pct_INSS = r.text(0, 6).toDouble();
    e.ID_TabCodServico = valor(r, 0, 7);
    e.taxas.Pct_Aliquota = r.text(0, 8).toDouble();
    e.ID_NatOperacao = valor(r, 0, 9);
    e.ID_PlaContaContratos = valor(r, 0, 10);
    e.Tipo_NF = r.value(0, 11).toInt();
    e.Enquadramento = r.value(0, 12).toInt();
    e.Cobr_DiaNaoUtil = r.value(0, 13).toInt();
    return e;
}

ClienteFaturamento fLeClienteFaturamento(QSqlDatabase& db, qint64 iCliente)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT COALESCE(Recibo, 0), COALESCE(Tx_Adm, 0), COALESCE(Deducao_ISS, 1),"
                                             " COALESCE(Deducao_IR, 1), COALESCE(Deducao_PCC, 1), COALESCE(Deducao_INSS, 1),"
                                             " Tributacao, COALESCE(Dia_Vencimento, 0) FROM Cli_AD WHERE ID_Cliente = $1"),
                              {iCliente});
    ClienteFaturamento c;
    if (r.rowCount() == 0)
        return c;
    c.impostos.Recibo = r.value(0, 0).toInt();
    c.impostos.Tx_Adm = r.value(0, 1).toInt();
    c.impostos.Deducao_ISS = r.value(0, 2).toInt();
    c.impostos.Deducao_IR = r.value(0, 3).toInt();
    c.impostos.Deducao_PCC = r.value(0, 4).toInt();
    c.impostos.Deducao_INSS = r.value(0, 5).toInt();
    c.Tributacao = valor(r, 0, 6);
    c.Dia_Vencimento = r.value(0, 7).toInt();
    return c;
}

int fProximoNumero(QSqlDatabase& db, qint64 iEmpresa, const QString& sCampo)
{
    return pgExec(db,
                  QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES ($1, $2, 1)"
                                 " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = Nro_Seq.ID_Campo + 1"
                                 " RETURNING ID_Campo"),
                  {iEmpresa, sCampo})
        .value(0, 0)
        .toInt();
}

void pGravaItensPedido(QSqlDatabase& db, qint64 iEmpresa, int iPedido, const QList<ItemFatura>& itens)
{
    int numero = 0;
    for (const ItemFatura& i : itens) {
        if (i.ID_Produto <= 0)
            raiseUserMessage(QStringLiteral("O item \"%1\" não tem produto cadastrado e não pode ser faturado. Cadastre "
                                            "o produto e fature de novo.")
                                 .arg(i.descricao));
        pgExec(db,
               QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Venda,"
                              " Vlr_Unitario, Vlr_SubTotal, Tipo_Item) VALUES ($1, $2, $3, $4, $5, $6, $6, $7, 1)"),
               {iEmpresa, iPedido, ++numero, i.ID_Produto, i.Qtde, dinheiro(i.Vlr_Unitario), dinheiro(i.Vlr_SubTotal)});
    }
}

QList<ItemFatura> fItensDaParcela(const QList<ItemFatura>& itensPedido, Currency vParcela)
{
    Currency totalPedido;
    for (const ItemFatura& i : itensPedido)
        totalPedido += i.Vlr_SubTotal;
    QList<ItemFatura> linhas;
    if (itensPedido.isEmpty() || totalPedido <= Currency())
        return linhas;
    Currency restante = vParcela.rounded(2);
    for (qsizetype n = 0; n < itensPedido.size(); ++n) {
        ItemFatura l = itensPedido[n];
        l.Vlr_SubTotal = n + 1 == itensPedido.size() ? restante : (l.Vlr_SubTotal * vParcela / totalPedido).rounded(2);
        restante -= l.Vlr_SubTotal;
        l.Qtde = qMax(1, l.Qtde);
        l.Vlr_Unitario = (l.Vlr_SubTotal / qint64(l.Qtde)).rounded(2);
        linhas.append(l);
    }
    return linhas;
}

NotaGravada fGravaNF(QSqlDatabase& db, const EmpresaFaturamento& empresa, const NotaFiscal& nf, int iUsuario)
{
    NotaGravada g;
    g.Cod_NF = fProximoNumero(db, empresa.ID_Empresa, QStringLiteral("Cod_NF"));
    const Impostos& i = nf.impostos;
    const ImpostosCliente& c = nf.cliente.impostos;
    const QVariant tributacao = nf.cliente.Tributacao.isValid() ? QVariant(nf.cliente.Tributacao.toString().left(1))
                                                                : QVariant();
    g.ID_NF = pgExec(db,
                     QStringLiteral(
                         "INSERT INTO NF (ID_Empresa, ID_LoteFatura, ID_Fatura, ID_Pedido, ID_Cliente, ID_Local, Cod_NF,"
                         " ID_NatOperacao, ID_TabCodServico, Pct_Aliquota, Vlr_ISS, Vlr_PIS, Vlr_Cofins, Vlr_CSLL,"
                         " Vlr_IR, Vlr_INSS, Vlr_TxAdm, Vlr_Total, Vlr_Liquido, Dta_Fatura, Enquadramento, Tributacao,"
                         " Deducao_PCC, Deducao_INSS, Deducao_IR, Deducao_ISS, Situacao, Status, Dta_Cad, Hora_Cad,"
                         " ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16,"
                         " $17, $18, $19, $20, $21, $22, $23, $24, $25, $26, 0, 0, CURRENT_DATE, LOCALTIME(0), $27)"
                         " RETURNING ID_NF"),
                     {empresa.ID_Empresa, nf.ID_LoteFatura, nf.ID_Fatura, nf.ID_Pedido > 0 ? QVariant(nf.ID_Pedido) : QVariant(),
                      nf.ID_Cliente, nf.ID_Local, g.Cod_NF, empresa.ID_NatOperacao, empresa.ID_TabCodServico,
                      empresa.taxas.Pct_Aliquota, dinheiro(i.Vlr_ISS), dinheiro(i.Vlr_PIS), dinheiro(i.Vlr_Cofins),
                      dinheiro(i.Vlr_CSLL), dinheiro(i.Vlr_IR), dinheiro(i.Vlr_INSS), dinheiro(i.Vlr_TxAdm),
                      dinheiro(i.Vlr_Base), dinheiro(i.Vlr_Liquido), nf.Dta_Fatura, empresa.Enquadramento, tributacao,
                      c.Deducao_PCC, c.Deducao_INSS, c.Deducao_IR, c.Deducao_ISS, iUsuario})
                 .value(0, 0)
                 .toInt();
    int numero = 0;
    for (const ItemFatura& item : nf.itens) {
        pgExec(db,
               QStringLiteral("INSERT INTO NF_Itens (ID_NF, ID_Item, ID_Pedido, ID_Produto, Qtde, Vlr_Unitario,"
                              " Vlr_SubTotal) VALUES ($1, $2, $3, $4, $5, $6, $7)"),
               {g.ID_NF, ++numero, nf.ID_Pedido > 0 ? QVariant(nf.ID_Pedido) : QVariant(), item.ID_Produto, item.Qtde,
                dinheiro(item.Vlr_Unitario), dinheiro(item.Vlr_SubTotal)});
    }
    return g;
}

Currency fTaxaCarteira(QSqlDatabase& db, const QVariant& iCtaBancaria)
{
    if (!iCtaBancaria.isValid() || iCtaBancaria.isNull())
        return {};
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT BC.Vlr_TxAdm FROM Cta_Bancarias CB"
                                             " INNER JOIN Banc_Carteiras BC ON BC.ID_Carteira = CB.ID_Carteira"
                                             " WHERE CB.ID_CtaBancaria = $1"),
                              {iCtaBancaria});
    return r.rowCount() > 0 ? moeda(r, 0, 0) : Currency();
}

int fGravaTituloReceber(QSqlDatabase& db, const TituloReceber& t, int iUsuario)
{
    const int titulo = fProximoNumero(db, 0, QStringLiteral("ID_Titulo"));
    Currency total;
    for (const ParcelaPlano& p : t.parcelas)
        total += p.vParcela;
    pgExec(db,
           QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, ID_Local, Nro_Docto, Dta_Emissao,"
                          " ID_PlaConta, Vlr_Titulo, Tipo_Titulo, Operacao, Orig_Registro, Status, Dta_Cad, Hora_Cad,"
                          " ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 1, 1, 1, 0, CURRENT_DATE, LOCALTIME(0), $9)"),
           {t.ID_Empresa, titulo, t.ID_Cliente, t.ID_Local, t.Nro_Docto, t.Dta_Emissao, t.ID_PlaConta, dinheiro(total),
            iUsuario});
    for (const ParcelaPlano& p : t.parcelas) {
        // The fee rides on the first instalment inside what it charges: the
        // net value is the principal plus the fee, as an edit of the
        // instalment computes it.
        const Currency taxa = p.iParcela == 1 ? t.Vlr_TxAdm : Currency();
        const Currency principal = p.vParcela - taxa;
        pgExec(db,
               QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela,"
                              " Vlr_TxAdm, Vlr_Liquido, ID_CtaOrigem, ID_Carteira, ID_EspecieDocumento, ID_LoteFatura,"
                              " Orig_Registro, Situacao, Status, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                              " SELECT $1, $2, $3, $4, $5, $6, $10, CB.ID_CtaBancaria, CB.ID_Carteira,"
                              " BC.ID_EspecieDocumento, $8, 1, 1, 0, CURRENT_DATE, LOCALTIME(0), $9"
                              " FROM (SELECT 1) X"
                              " LEFT JOIN Cta_Bancarias CB ON CB.ID_CtaBancaria = $7"
                              " LEFT JOIN Banc_Carteiras BC ON BC.ID_Carteira = CB.ID_Carteira"),
               {titulo, p.iParcela, t.Dta_Emissao, p.dVencimento, dinheiro(principal), dinheiro(taxa), t.ID_CtaBancaria,
                t.ID_LoteFatura, iUsuario, dinheiro(principal + taxa)});
    }
    return titulo;
}

namespace {

// The instalments of the titles of a billing ($1 company, $2 ID_Fatura): the
// client's titles numbered by the billing's invoice (its order without one),
// in its batch. The instalments of an order invoiced per instalment carry the
// batch of their own invoice once invoiced (the order's Ped_Fatura row of that
// instalment says which).
const QString kParcelasDaFatura = QStringLiteral(
    " FROM Ped_Fatura PF"
    " INNER JOIN Pedidos Ped ON Ped.ID_Empresa = PF.ID_Empresa AND Ped.ID_Pedido = PF.ID_Pedido"
    " LEFT JOIN NF ON NF.ID_NF = PF.ID_NF"
    " INNER JOIN Titulos T ON T.ID_Empresa = PF.ID_Empresa AND T.Tipo_Titulo = 1 AND T.ID_Pessoa = Ped.ID_Cliente"
    " AND T.Nro_Docto = COALESCE(NF.Cod_NF, PF.ID_Pedido)"
    " INNER JOIN Tit_Parcelas TP ON TP.ID_Titulo = T.ID_Titulo AND (TP.ID_LoteFatura = PF.ID_LoteFatura"
    " OR (PF.Tipo_Fatura = 2 AND PF.ID_NF IS NULL AND EXISTS (SELECT 1 FROM Ped_Fatura PP"
    " WHERE PP.ID_Empresa = PF.ID_Empresa AND PP.ID_Pedido = PF.ID_Pedido AND PP.Parcela = TP.Parcela"
    " AND PP.ID_LoteFatura = TP.ID_LoteFatura)))"
    " WHERE PF.ID_Empresa = $1 AND PF.ID_Fatura = $2 AND PF.Parcela IS NULL"
    " AND NOT EXISTS (SELECT 1 FROM Ped_Caixa PC WHERE PC.ID_Empresa = PF.ID_Empresa AND PC.ID_Pedido = PF.ID_Pedido)");

} // namespace

QStringList fParcelasBaixadasDaFatura(QSqlDatabase& db, qint64 iEmpresa, int iFatura)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT DISTINCT T.ID_Titulo, TP.Parcela") + kParcelasDaFatura
                                  + QStringLiteral(" AND TP.Status = 1 ORDER BY T.ID_Titulo, TP.Parcela"),
                              {iEmpresa, iFatura});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
        l << QStringLiteral("parcela %1 do título %2").arg(r.value(i, 1).toInt()).arg(r.value(i, 0).toInt());
    return l;
}

void pDesfazFaturamento(QSqlDatabase& db, qint64 iEmpresa, int iFatura, const QDate& dCanc, int iUsuario)
{
    const QList<QVariant> fatura{iEmpresa, iFatura};
    pgExec(db,
           QStringLiteral("UPDATE Tit_Parcelas SET Status = 2, Dta_Canc = $3, ID_Usu_Canc = $4"
                          " WHERE Status = 0 AND (ID_Titulo, Parcela) IN (SELECT TP.ID_Titulo, TP.Parcela")
               + kParcelasDaFatura + QStringLiteral(")"),
           {iEmpresa, iFatura, dCanc, iUsuario});
    pgExec(db,
           QStringLiteral("UPDATE Titulos SET Status = 1 WHERE Status = 0 AND ID_Titulo IN (SELECT T.ID_Titulo")
               + kParcelasDaFatura
               + QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM Tit_Parcelas P WHERE P.ID_Titulo = Titulos.ID_Titulo"
                                " AND P.Status = 0)"),
           fatura);
    const PgResult periodo = pgExec(db,
                                    QStringLiteral("DELETE FROM Cli_Cobrancas WHERE ID_Empresa = $1 AND ID_Fatura = $2"
                                                   " RETURNING ID_Cliente, ID_Local, Dta_Inicio, Dta_Cobranca"),
                                    fatura);
    if (periodo.rowCount() == 0)
        return;
    // The last charge goes back to the day before the freed period when it
    // was that period.
    for (int i = 0; i < periodo.rowCount(); ++i)
        pgExec(db,
               QStringLiteral("UPDATE Cli_Controle SET Dta_UltCobranca = CAST($4 AS date) - 1 WHERE ID_Cliente = $1"
                              " AND ID_Local = $2 AND ID_Empresa = $3 AND Dta_UltCobranca = $5"),
               {periodo.value(i, 0), periodo.value(i, 1), iEmpresa, periodo.value(i, 2), periodo.value(i, 3)});
    pgExec(db,
           QStringLiteral("UPDATE Atend_Exames AE SET Cobrado = 1 FROM Cli_CobrExames K WHERE K.ID_Empresa = $1"
                          " AND K.ID_Fatura = $2 AND AE.ID_Atendimento = K.ID_Atendimento AND AE.ID_Exame = K.ID_Exame"
                          " AND AE.Cobrado = 0"),
           fatura);
    // A linked order's instalment comes back while it is its last billed.
    pgExec(db,
           QStringLiteral("UPDATE Pedidos P SET Parc_Faturada = K.Parcela - 1,"
                          " Status = CASE WHEN K.Parcela > 1 THEN 2 ELSE 1 END"
                          " FROM Cli_CobrPedidos K WHERE K.ID_Empresa = $1 AND K.ID_Fatura = $2"
                          " AND P.ID_Empresa = K.ID_Empresa AND P.ID_Pedido = K.ID_Pedido AND P.Parc_Faturada = K.Parcela"
                          " AND P.Situacao = 0"),
           fatura);
}

} // namespace vemo::server
