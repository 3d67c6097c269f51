#include "Caixa.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "server/comercial/RegrasFaturamento.h"
#include "server/financeiro/Financeiro.h"

#include "platform/data/Direitos.h"

#include <QRegularExpression>
#include <QSet>

namespace vemo::server {

namespace {

using remote::Value;

const QString kComercial = QStringLiteral("TDMComercial");
constexpr int kMenuCaixa = 4;
constexpr int kModuloCaixa = 327;
constexpr int kRecursoCancelar = 1;

// The attendance's display columns, shared by the list to pay and the day's
// receipts ($1 the company).
const QString kColunasAtendimento = QStringLiteral(
    " A.ID_Funcionario, COALESCE(A.ID_Local, 0) AS ID_Local, A.Tipo_Exame, A.Cod_Senha, A.Atendimento,"
    " CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Cod_Cliente,"
    " CAST(F.Nome AS varchar(100)) AS Nome_Funcionario,"
    " CAST(CLS.Descricao AS varchar(100)) AS Nome_Estab, CAST(CLS.codAmb AS varchar(15)) AS Cod_Estab,"
    " CAST(CL.Descricao AS varchar(100)) AS Dsc_Amb, CAST(CL.codAmb AS varchar(15)) AS codAmb,"
    " CAST(CG.Descricao AS varchar(80)) AS Dsc_Cargo, CAST(CG.Cod_Cargo AS varchar(15)) AS Cod_Cargo");
const QString kJuncoesAtendimento = QStringLiteral(
    " INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente"
    " INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
    " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local"
    " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo");

int proximoNumero(QSqlDatabase& db, qint64 iEmpresa, const QString& sCampo)
{
    return pgExec(db, QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES ($1, $2, 1)"
                                     " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo ="
                                     " Nro_Seq.ID_Campo + 1 RETURNING ID_Campo"),
                  {iEmpresa, sCampo})
        .value(0, 0)
        .toInt();
}

void exigeCaixa(Session& s)
{
    checkRight(s, kMenuCaixa, kModuloCaixa, opAcesso);
}

QString reais(qint64 centavos)
{
    return QStringLiteral("R$ %1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// The account a slip taken at the desk is drawn on: the company's first
// active bank account whose active wallet has the slip issued by the company.
// Without one no slip can be printed, so the payment is refused.
QVariant contaCobranca(QSqlDatabase& db, qint64 iEmpresa)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT CB.ID_CtaBancaria FROM Cta_Bancarias CB"
                                             " INNER JOIN Banc_Carteiras BC ON BC.ID_Carteira = CB.ID_Carteira"
                                             " AND BC.Cod_Banco = CB.Cod_Banco"
                                             " WHERE CB.ID_Correntista = $1 AND CB.Status = 0 AND CB.Tipo_CtaBancaria <> 0"
                                             " AND BC.Status = 0 AND BC.Impr_Boleto = 0"
                                             " ORDER BY CB.ID_CtaBancaria LIMIT 1"),
                              {iEmpresa});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("A unidade de atendimento não tem conta bancária de cobrança com carteira de "
                                        "boleto emitido pela empresa, e sem ela o boleto não pode ser impresso. "
                                        "Cadastre a conta em Contas Bancárias ou escolha outra forma de pagamento."));
    return r.value(0, 0);
}

// The desk's account, where the money taken at the desk enters: the
// company's first active cash account ("Conta Caixa").
QVariant contaCaixa(QSqlDatabase& db, qint64 iEmpresa)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_CtaBancaria FROM Cta_Bancarias WHERE ID_Correntista = $1"
                                             " AND Status = 0 AND Tipo_CtaBancaria = 0 ORDER BY ID_CtaBancaria LIMIT 1"),
                              {iEmpresa});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("A unidade de atendimento não tem conta caixa ativa, e sem ela o dinheiro recebido"
                                        " no caixa não entra no saldo. Cadastre a conta do tipo \"Conta Caixa\" em Contas"
                                        " Bancárias ou receba por boleto."));
    return r.value(0, 0);
}

// The desk's receivable settled at once with the money taken: its
// instalment on the desk's account and the day, a receipt number of the
// company, the movement and the balance of the account.
void baixaNoCaixa(QSqlDatabase& db, qint64 iEmpresa, int iTitulo, const QVariant& conta, const QDate& dia,
                  Currency valor, qint64 iUsuario)
{
    const int recibo = proximoNumero(db, iEmpresa, QStringLiteral("ID_Recibo"));
    pgExec(db, QStringLiteral("UPDATE Tit_Parcelas SET Status = 1, Dta_Baixa = $2, Vlr_Operacao = $3,"
                              " ID_CtaOperacao = $4, ID_Recibo = $5, ID_Usu_Baixa = $6 WHERE ID_Titulo = $1"),
           {iTitulo, dia, QVariant::fromValue(valor), conta, recibo, iUsuario});
    pgExec(db, QStringLiteral("UPDATE Titulos SET Status = 1 WHERE ID_Titulo = $1"), {iTitulo});
    pgExec(db, QStringLiteral("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao,"
                              " Vlr_Movimento, ID_Titulo, Parcela, ID_Recibo, ID_Usu_Cad)"
                              " VALUES ($1, $2, $3, '+', $4, $5, 1, $6, $7)"),
           {iEmpresa, conta, dia, QVariant::fromValue(valor), iTitulo, recibo, iUsuario});
    pMoveSaldoConta(db, iUsuario, conta.toInt(), dia, valor);
}

QList<Value> fAbri_CaixaRecepcao(Session& s, const QList<Value>& args)
{
    exigeCaixa(s);
    const qint64 empresa = argInt(args, 0);
    checkCompanyAccess(s, {empresa});
    return {Value::packet(pgAnswerPacket(
        s, s.connection(DbRole::Reader),
        QStringLiteral("SELECT A.ID_Atendimento, A.ID_Cliente,") + kColunasAtendimento
            + QStringLiteral(", CAST(X.Vlr_Total AS numeric(32,2)) AS Vlr_Total FROM Atendimentos A"
                             " INNER JOIN (SELECT AE.ID_Atendimento, SUM(COALESCE(AE.Vlr_Exame, 0)) AS Vlr_Total"
                             " FROM Atend_Exames AE WHERE AE.Pgto = 1 AND AE.ID_Pedido IS NULL"
                             " GROUP BY AE.ID_Atendimento) X ON X.ID_Atendimento = A.ID_Atendimento")
            + kJuncoesAtendimento
            + QStringLiteral(" WHERE A.ID_Empresa = $1 AND NOT EXISTS (SELECT 1 FROM Ped_Caixa PC"
                             " WHERE PC.ID_Atendimento = A.ID_Atendimento AND PC.Situacao = 0)"
                             " ORDER BY A.ID_Atendimento"),
        {empresa}))};
}

struct Atendimento {
    qint64 iEmpresa = 0;
    qint64 iCliente = 0;
    qint64 iLocal = 0;
};

QString textoValor(Currency v)
{
    const qint64 c = (v.raw() + (v.raw() >= 0 ? 50 : -50)) / 100;
    return QString::number(c / 100) + u'.' + QStringLiteral("%1").arg(qAbs(c % 100), 2, 10, QLatin1Char('0'));
}

// The service invoice of a billed payment: the company's rates and the
// client's withholding flags give its taxes (the invoicing's computation);
// one line per exam paid. Answers the invoice and its taxes.
std::pair<int, Impostos> emiteNF(QSqlDatabase& db, const Atendimento& at, int pedido, int lote, int fatura,
                                 qint64 total, qint64 usuario)
{
    const PgResult e = pgExec(db,
                              QStringLiteral("SELECT COALESCE(CS.Pct_Aliquota, 0), COALESCE(EC.Pct_IR, 0),"
                                             " COALESCE(EC.Vlr_IR, 0), COALESCE(EC.Pct_PIS, 0), COALESCE(EC.Pct_Cofins, 0),"
                                             " COALESCE(EC.Pct_CSLL, 0), COALESCE(EC.Vlr_Contrib, 0),"
                                             " COALESCE(EC.Pct_INSS, 0), EC.ID_TabCodServico FROM Emp_Cfg EC"
                                             " LEFT JOIN Tab_CodServico CS ON CS.ID_TabCodServico = EC.ID_TabCodServico"
                                             " WHERE EC.ID_Empresa = $1"),
                              {at.iEmpresa});
    if (e.rowCount() == 0)
        raiseUserMessage(QStringLiteral("A empresa não tem as configurações de nota fiscal. Cadastre-as em Empresas ou "
                                        "marque \"Somente Recibo\"."));
    TaxasEmpresa taxas;
    taxas.Pct_Aliquota = e.value(0, 0).toDouble();
    taxas.Pct_IR = e.value(0, 1).toDouble();
    taxas.Vlr_IR = Currency::parse(e.text(0, 2)).value_or(Currency());
    taxas.Pct_PIS = e.value(0, 3).toDouble();
    taxas.Pct_Cofins = e.value(0, 4).toDouble();
    taxas.Pct_CSLL = e.value(0, 5).toDouble();
    taxas.Vlr_Contrib = Currency::parse(e.text(0, 6)).value_or(Currency());
    taxas.Pct_INSS = e.value(0, 7).toDouble();
    const PgResult c = pgExec(db,
                              QStringLiteral("SELECT COALESCE(Deducao_ISS, 1), COALESCE(Deducao_IR, 1),"
                                             " COALESCE(Deducao_PCC, 1), COALESCE(Deducao_INSS, 1) FROM Cli_AD"
                                             " WHERE ID_Cliente = $1"),
                              {at.iCliente});
    ImpostosCliente cliente;
    cliente.Recibo = 1;  // the payment asked for the invoice
    if (c.rowCount() > 0) {
        cliente.Deducao_ISS = c.value(0, 0).toInt();
        cliente.Deducao_IR = c.value(0, 1).toInt();
        cliente.Deducao_PCC = c.value(0, 2).toInt();
        cliente.Deducao_INSS = c.value(0, 3).toInt();
    }
    const Impostos i = fCalculaImpostos(Currency::fromRaw(total * 100), Currency(), cliente, taxas);
    const int cod = proximoNumero(db, at.iEmpresa, QStringLiteral("Cod_NF"));
    const PgResult nf = pgExec(
        db,
        QStringLiteral("INSERT INTO NF (ID_Empresa, ID_LoteFatura, ID_Fatura, ID_Pedido, ID_Cliente, ID_Local, Cod_NF,"
                       " ID_TabCodServico, Pct_Aliquota, Vlr_ISS, Vlr_PIS, Vlr_Cofins, Vlr_CSLL, Vlr_IR, Vlr_INSS,"
                       " Vlr_Total, Vlr_Liquido, Dta_Fatura, Dta_Emissao, Deducao_PCC, Deducao_INSS, Deducao_IR,"
                       " Deducao_ISS, Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10,"
                       " $11, $12, $13, $14, $15, $16, $17, CURRENT_DATE, CURRENT_DATE, $18, $19, $20, $21,"
                       " CURRENT_DATE, LOCALTIME(0), $22) RETURNING ID_NF"),
        {at.iEmpresa, lote, fatura, pedido, at.iCliente, at.iLocal, cod, e.value(0, 8), taxas.Pct_Aliquota,
         textoValor(i.Vlr_ISS), textoValor(i.Vlr_PIS), textoValor(i.Vlr_Cofins), textoValor(i.Vlr_CSLL),
         textoValor(i.Vlr_IR), textoValor(i.Vlr_INSS), textoValor(i.Vlr_Bruto), textoValor(i.Vlr_Liquido),
         cliente.Deducao_PCC, cliente.Deducao_INSS, cliente.Deducao_IR, cliente.Deducao_ISS, usuario});
    const int idNF = nf.value(0, 0).toInt();
    pgExec(db,
           QStringLiteral("INSERT INTO NF_Itens (ID_NF, ID_Item, ID_Pedido, ID_Produto, Qtde, Vlr_Unitario, Vlr_SubTotal)"
                          " SELECT $1, ROW_NUMBER() OVER (ORDER BY AE.ID_Exame), $2, AE.ID_Exame, 1,"
                          " COALESCE(AE.Vlr_Exame, 0), COALESCE(AE.Vlr_Exame, 0) FROM Atend_Exames AE"
                          " WHERE AE.ID_Pedido = $2 AND AE.ID_Atendimento IN (SELECT ID_Atendimento FROM Ped_Caixa"
                          " WHERE ID_Empresa = $3 AND ID_Pedido = $2)"),
           {idNF, pedido, at.iEmpresa});
    return {idNF, i};
}

QList<Value> fPgto_Caixa(Session& s, const QList<Value>& args)
{
    exigeCaixa(s);
    const qint64 empresa = argInt(args, 0);
    checkCompanyAccess(s, {empresa});
    const qint64 cliente = argInt(args, 1);
    const qint64 atendimento = argInt(args, 2);
    const qint64 local = argInt(args, 3);
    const int tipoFatura = int(argInt(args, 7));
    const int tipoPgto = int(argInt(args, 8));
    if (tipoPgto < 0 || tipoPgto > 3)
        raiseUserMessage(QStringLiteral("Forma de pagamento desconhecida (%1).").arg(tipoPgto));
    if (tipoFatura != 0 && tipoFatura != 1)
        raiseUserMessage(QStringLiteral("Tipo de faturamento desconhecido (%1).").arg(tipoFatura));
    const std::optional<TextoPgtoCaixa> texto = fLeTextoPgtoCaixa(tipoPgto, argText(args, 6));
    if (!texto)
        raiseUserMessage(QStringLiteral("Os dados da forma de pagamento estão incompletos ou inválidos. Confira o "
                                        "cartão ou o cheque e confirme novamente."));
    const std::optional<qint64> valor = fCentavosPgto(argText(args, 5));
    if (!valor)
        raiseUserMessage(QStringLiteral("O valor do pagamento (%1) não é um valor válido.").arg(argText(args, 5)));

    QSqlDatabase& db = s.database(DbRole::Server);
    // Under the attendance's lock: one payment at a time.
    const PgResult a = pgExec(db,
                              QStringLiteral("SELECT ID_Empresa, ID_Cliente, COALESCE(ID_Local, 0) FROM Atendimentos"
                                             " WHERE ID_Atendimento = $1 FOR UPDATE"),
                              {atendimento});
    if (a.rowCount() == 0 || a.value(0, 0).toLongLong() != empresa)
        raiseUserMessage(QStringLiteral("O atendimento nº %1 não existe nesta unidade de atendimento.").arg(atendimento));
    const Atendimento at{a.value(0, 0).toLongLong(), a.value(0, 1).toLongLong(), a.value(0, 2).toLongLong()};
    if (at.iCliente != cliente || at.iLocal != local)
        raiseUserMessage(QStringLiteral("O cliente ou o estabelecimento do atendimento nº %1 não são os mostrados no "
                                        "caixa. Clique em Atualizar Caixa e confira o atendimento.")
                             .arg(atendimento));
    const PgResult pago = pgExec(db,
                                 QStringLiteral("SELECT PC.ID_Recibo FROM Ped_Caixa PC WHERE PC.ID_Atendimento = $1"
                                                " AND PC.Situacao = 0"),
                                 {atendimento});
    if (pago.rowCount() > 0)
        raiseUserMessage(QStringLiteral("O atendimento nº %1 já foi pago no caixa (recibo nº %2). Clique em Atualizar "
                                        "Caixa; o recibo está em Movimento do Caixa.")
                             .arg(atendimento)
                             .arg(pago.text(0, 0)));
    const PgResult exames = pgExec(db,
                                   QStringLiteral("SELECT COUNT(*), CAST(ROUND(COALESCE(SUM(COALESCE(Vlr_Exame, 0)), 0)"
                                                  " * 100) AS bigint) FROM Atend_Exames WHERE ID_Atendimento = $1"
                                                  " AND Pgto = 1 AND ID_Pedido IS NULL"),
                                   {atendimento});
    if (exames.value(0, 0).toInt() == 0)
        raiseUserMessage(QStringLiteral("O atendimento nº %1 não tem exames a pagar no caixa.").arg(atendimento));
    const qint64 total = exames.value(0, 1).toLongLong();
    if (total != *valor)
        raiseUserMessage(QStringLiteral("O valor do atendimento nº %1 é %2, não %3. Clique em Atualizar Caixa e "
                                        "confirme o pagamento novamente.")
                             .arg(atendimento)
                             .arg(reais(total), reais(*valor)));

    const QVariant conta = tipoPgto == 1 ? contaCobranca(db, empresa) : contaCaixa(db, empresa);

    const int pedido = proximoNumero(db, empresa, QStringLiteral("ID_Pedido"));
    const int recibo = proximoNumero(db, empresa, QStringLiteral("ID_ReciboCaixa"));
    const int lote = proximoNumero(db, empresa, QStringLiteral("ID_LoteFatura"));
    const int fatura = proximoNumero(db, empresa, QStringLiteral("ID_Fatura"));
    const QString vTotal = QString::number(total / 100) + u'.' + QStringLiteral("%1").arg(total % 100, 2, 10, QLatin1Char('0'));
    const qint64 usuario = s.user().id;
    pgExec(db,
           QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Vlr_Total, Vlr_TotalCalc,"
                          " Tipo_Pedido, Tipo_Fatura, Situacao, Status, Orig_Registro, ID_Fatura, Dta_Fatura,"
                          " Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $5, 4, 0, 0, 3, 2, $6,"
                          " CURRENT_DATE, CURRENT_DATE, LOCALTIME(0), $7)"),
           {empresa, pedido, at.iCliente, at.iLocal, vTotal, fatura, usuario});
    if (tipoFatura == 1)
        pgExec(db, QStringLiteral("UPDATE Pedidos SET Tipo_Pedido = 2, Tipo_Fatura = 1 WHERE ID_Empresa = $1"
                                  " AND ID_Pedido = $2"),
               {empresa, pedido});
    pgExec(db,
           QStringLiteral("INSERT INTO Ped_Caixa (ID_Empresa, ID_Pedido, ID_Atendimento, ID_Recibo, Tipo_Pgto,"
                          " Tipo_Fatura, Cheq_Banco, Cheq_Numero, Cartao_Bandeira, Cartao_Pgto, Cartao_Parcelas,"
                          " Cartao_Aut, Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9,"
                          " $10, $11, $12, CURRENT_DATE, LOCALTIME(0), $13)"),
           {empresa, pedido, atendimento, recibo, tipoPgto, tipoFatura,
            tipoPgto == 3 ? QVariant(texto->sBanco) : QVariant(),
            tipoPgto == 3 ? QVariant(texto->sCheque) : QVariant(),
            tipoPgto == 2 ? QVariant(texto->iBandeira) : QVariant(),
            tipoPgto == 2 ? QVariant(texto->iOperacao) : QVariant(),
            tipoPgto == 2 ? QVariant(texto->iParcelas) : QVariant(),
            tipoPgto == 2 ? QVariant(texto->dAutorizacao) : QVariant(), usuario});
    pgExec(db,
           QStringLiteral("UPDATE Atend_Exames SET ID_Pedido = $2 WHERE ID_Atendimento = $1 AND Pgto = 1"
                          " AND ID_Pedido IS NULL"),
           {atendimento, pedido});
    pgExec(db,
           QStringLiteral("INSERT INTO Ped_CaixaExames (ID_Empresa, ID_Pedido, ID_Atendimento, ID_Exame, Vlr_Exame)"
                          " SELECT $1, $2, ID_Atendimento, ID_Exame, Vlr_Exame FROM Atend_Exames"
                          " WHERE ID_Atendimento = $3 AND ID_Pedido = $2"),
           {empresa, pedido, atendimento});
    pgExec(db,
           QStringLiteral("INSERT INTO Ped_Fatura (ID_Empresa, ID_Fatura, ID_Pedido, ID_LoteFatura, Tipo_Fatura, Parcela,"
                          " Dta_Cad, Hora_Cad, ID_Usu_Cad) VALUES ($1, $2, $3, $4, 0, 1, CURRENT_DATE, LOCALTIME(0),"
                          " $5)"),
           {empresa, fatura, pedido, lote, usuario});
    // A billed payment: its invoice; the title is of the net amount.
    QString vTitulo = vTotal;
    if (tipoFatura == 1) {
        const auto [idNF, impostos] = emiteNF(db, at, pedido, lote, fatura, total, usuario);
        pgExec(db, QStringLiteral("UPDATE Ped_Fatura SET ID_NF = $3, Tipo_Fatura = 1 WHERE ID_Empresa = $1"
                                  " AND ID_Fatura = $2"),
               {empresa, fatura, idNF});
        vTitulo = textoValor(impostos.Vlr_Liquido);
    }
    {
        // The receivable title of the payment, due today, in the batch of the
        // order's billing (the slip is found through Ped_Fatura): a slip's
        // instalment is drawn on the company's collecting account; the money
        // taken at the desk (cash, card, cheque) settles it at once on the
        // desk's account.
        const QDate hoje = pgExec(db, QStringLiteral("SELECT CURRENT_DATE")).value(0, 0).toDate();
        TituloReceber t;
        t.ID_Empresa = empresa;
        t.ID_Cliente = at.iCliente;
        t.ID_Local = int(at.iLocal);
        t.Nro_Docto = recibo;
        t.Dta_Emissao = hoje;
        t.ID_CtaBancaria = conta;
        t.ID_LoteFatura = lote;
        t.parcelas = {{1, hoje, Currency::parse(vTitulo).value_or(Currency())}};
        const int titulo = fGravaTituloReceber(db, t, int(usuario));
        if (tipoPgto != 1)
            baixaNoCaixa(db, empresa, titulo, conta, hoje, Currency::fromRaw(total * 100), usuario);
    }
    return {Value::int32(pedido)};
}

// A cancelled receipt voids its payment in the cancellation's transaction:
// the attendance's exams go back to the desk (the receipt keeps the list of
// what it paid) and the open instalments of the payment's title are
// cancelled; the invoice of a billed payment stays, it has its own
// cancellation. A slip already paid and settled is not cancelled, and the
// settlement of money taken at the desk is reversed first (regrasCancelamento).
void pAnulaPagamento(QSqlDatabase& db, const QVariant& empresa, const QVariant& pedido, qint64 usuario)
{
    pgExec(db, QStringLiteral("UPDATE Ped_Caixa SET Situacao = 1 WHERE ID_Empresa = $1 AND ID_Pedido = $2"),
           {empresa, pedido});
    pgExec(db,
           QStringLiteral("UPDATE Atend_Exames AE SET ID_Pedido = NULL FROM Ped_Caixa PC WHERE PC.ID_Empresa = $1"
                          " AND PC.ID_Pedido = $2 AND AE.ID_Atendimento = PC.ID_Atendimento AND AE.ID_Pedido = $2"),
           {empresa, pedido});
    const PgResult titulos = pgExec(
        db,
        QStringLiteral("UPDATE Tit_Parcelas TP SET Status = 2, Dta_Canc = CURRENT_DATE, ID_Usu_Canc = $3"
                       " FROM Titulos T WHERE T.ID_Titulo = TP.ID_Titulo AND T.ID_Empresa = $1 AND T.Tipo_Titulo = 1"
                       " AND TP.Status = 0 AND TP.ID_LoteFatura IN (SELECT PF.ID_LoteFatura FROM Ped_Fatura PF"
                       " WHERE PF.ID_Empresa = $1 AND PF.ID_Pedido = $2) RETURNING TP.ID_Titulo"),
        {empresa, pedido, usuario});
    QSet<int> feitos;
    for (int i = 0; i < titulos.rowCount(); ++i) {
        const int t = titulos.value(i, 0).toInt();
        if (feitos.contains(t))
            continue;
        feitos.insert(t);
        pgExec(db, QStringLiteral("UPDATE Titulos SET Status = CASE WHEN EXISTS (SELECT 1 FROM Tit_Parcelas"
                                  " WHERE ID_Titulo = $1 AND Status = 0) THEN 0 ELSE 1 END WHERE ID_Titulo = $1"),
               {t});
    }
}

// The reversal of a settlement of a desk payment's instalment: the
// movement that booked it is answered by its opposite on the same account
// and day, the balance moves back, and the instalment is open again (the
// payment's cancellation then cancels it).
void estornaBaixaDoCaixa(QSqlDatabase& db, qint64 iEmpresa, int iTitulo, int iParcela, const QVariant& recibo,
                         qint64 iUsuario)
{
    const PgResult m = pgExec(db, QStringLiteral("SELECT ID_CtaBancaria, Dta_Movimento, Vlr_Movimento FROM Cta_BancMovimentos"
                                                 " WHERE ID_Titulo = $1 AND Parcela = $2 AND ID_Recibo = $3"
                                                 " AND Operacao = '+' ORDER BY ID_Movimento DESC LIMIT 1"),
                              {iTitulo, iParcela, recibo});
    if (m.rowCount() == 0)
        raiseUserMessage(QStringLiteral("A baixa da parcela %1 do título %2 não foi encontrada nos movimentos da conta."
                                        " Estorne a baixa em Contas a Receber e cancele o recibo de novo.")
                             .arg(iParcela)
                             .arg(iTitulo));
    const Currency valor = m.value(0, 2).value<Currency>();
    pgExec(db, QStringLiteral("INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao,"
                              " Vlr_Movimento, ID_Titulo, Parcela, ID_Recibo, ID_Usu_Cad)"
                              " VALUES ($1, $2, $3, '-', $4, $5, $6, $7, $8)"),
           {iEmpresa, m.value(0, 0), m.value(0, 1), QVariant::fromValue(valor), iTitulo, iParcela, recibo, iUsuario});
    pMoveSaldoConta(db, iUsuario, m.value(0, 0).toInt(), m.value(0, 1).toDate(), -valor);
    pgExec(db, QStringLiteral("UPDATE Tit_Parcelas SET Status = 0, ID_Recibo = NULL, ID_Usu_Baixa = NULL,"
                              " ID_CtaOperacao = NULL, Dta_Baixa = NULL, Vlr_Operacao = 0 WHERE ID_Titulo = $1"
                              " AND Parcela = $2"),
           {iTitulo, iParcela});
}

// The day's receipts: only the cancellation of an issued receipt is written.
void regrasCancelamento(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state != RowState::Modified)
        raiseUserMessage(QStringLiteral("Os recibos do caixa são emitidos pelo pagamento e não são incluídos nem "
                                        "excluídos; um recibo só pode ser cancelado."));
    checkResourceRights(s, kMenuCaixa, kModuloCaixa, kRecursoCancelar, opAcesso);
    const LinhaDelta l(delta, row);
    QSqlDatabase& db = s.database(DbRole::Server);
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT P.Situacao, PC.ID_Recibo FROM Pedidos P INNER JOIN Ped_Caixa PC"
                                             " ON PC.ID_Empresa = P.ID_Empresa AND PC.ID_Pedido = P.ID_Pedido"
                                             " WHERE P.ID_Empresa = $1 AND P.ID_Pedido = $2 FOR UPDATE OF P"),
                              {l.chave("ID_Empresa"), l.chave("ID_Pedido")});
    if (r.rowCount() == 0)
        raiseUserMessage(fMsgRegistroAlterado());
    if (r.value(0, 0).toInt() != 0)
        raiseUserMessage(QStringLiteral("O recibo nº %1 já está cancelado.").arg(r.text(0, 1)));
    for (const QString& campo : l.alterados()) {
        if (campo.compare(QStringLiteral("Situacao"), Qt::CaseInsensitive) != 0
            && campo.compare(QStringLiteral("ID_Usu_Canc"), Qt::CaseInsensitive) != 0
            && campo.compare(QStringLiteral("Dta_Canc"), Qt::CaseInsensitive) != 0)
            raiseUserMessage(QStringLiteral("Um recibo do caixa só pode ser cancelado (campo %1).").arg(campo));
    }
    if (l.inteiro("Situacao") != 1)
        raiseUserMessage(QStringLiteral("Um recibo do caixa só pode ser cancelado."));
    const auto define = [&](const char* campo, const QVariant& v) {
        const int i = l.indice(campo);
        if (i < 0)
            raiseUserMessage(QStringLiteral("O cancelamento do recibo não trouxe o campo %1.").arg(QLatin1String(campo)));
        row.newValues[i] = v;
    };
    // The money of a slip already paid at the bank and settled is in the
    // account: the receipt stays until that settlement is reversed, or the
    // attendance would go back to the desk to be charged again. The money a
    // desk payment took leaves the desk's account with the cancellation.
    const PgResult baixadas = pgExec(
        db,
        QStringLiteral("SELECT TP.ID_Titulo, TP.Parcela, TP.ID_Recibo, PC.Tipo_Pgto FROM Tit_Parcelas TP"
                       " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo"
                       " JOIN Ped_Caixa PC ON PC.ID_Empresa = T.ID_Empresa AND PC.ID_Pedido = $2"
                       " WHERE T.ID_Empresa = $1 AND T.Tipo_Titulo = 1 AND TP.Status = 1 AND TP.ID_LoteFatura IN"
                       " (SELECT PF.ID_LoteFatura FROM Ped_Fatura PF WHERE PF.ID_Empresa = $1 AND PF.ID_Pedido = $2)"
                       " ORDER BY TP.ID_Titulo, TP.Parcela FOR UPDATE OF TP"),
        {l.chave("ID_Empresa"), l.chave("ID_Pedido")});
    for (int i = 0; i < baixadas.rowCount(); ++i) {
        if (baixadas.value(i, 3).toInt() == 1)
            raiseUserMessage(QStringLiteral("O recibo nº %1 não pode ser cancelado: a parcela %2 do título %3, deste"
                                            " pagamento, já foi paga e baixada. Estorne a baixa da parcela em Contas a"
                                            " Receber e cancele o recibo de novo.")
                                 .arg(r.text(0, 1), baixadas.text(i, 1), baixadas.text(i, 0)));
        estornaBaixaDoCaixa(db, l.chave("ID_Empresa").toLongLong(), baixadas.value(i, 0).toInt(),
                            baixadas.value(i, 1).toInt(), baixadas.value(i, 2), s.user().id);
    }
    define("ID_Usu_Canc", s.user().id);
    define("Dta_Canc", pgExec(db, QStringLiteral("SELECT CURRENT_DATE")).value(0, 0));
    pAnulaPagamento(db, l.chave("ID_Empresa"), l.chave("ID_Pedido"), s.user().id);
}

} // namespace

std::optional<TextoPgtoCaixa> fLeTextoPgtoCaixa(int iTipo_Pgto, const QString& sTexto)
{
    TextoPgtoCaixa t;
    if (iTipo_Pgto == 0 || iTipo_Pgto == 1) {
        if (!sTexto.isEmpty())
            return std::nullopt;
        return t;
    }
    if (iTipo_Pgto == 2) {
        static const QRegularExpression re(QStringLiteral("^([1-9]);([01]);([0-9]{1,3});([0-9]{1,15});$"));
        const QRegularExpressionMatch m = re.match(sTexto);
        if (!m.hasMatch() || m.captured(3).toInt() < 1)
            return std::nullopt;
        t.iBandeira = m.captured(1).toInt();
        t.iOperacao = m.captured(2).toInt();
        t.iParcelas = m.captured(3).toInt();
        t.dAutorizacao = m.captured(4).toDouble();
        return t;
    }
    if (iTipo_Pgto == 3) {
        static const QRegularExpression re(QStringLiteral("^([^;]{1,3});([^;]{1,10});$"));
        const QRegularExpressionMatch m = re.match(sTexto);
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty() || m.captured(2).trimmed().isEmpty())
            return std::nullopt;
        t.sBanco = m.captured(1).trimmed();
        t.sCheque = m.captured(2).trimmed();
        return t;
    }
    return std::nullopt;
}

std::optional<qint64> fCentavosPgto(const QString& sValor)
{
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,11})(?:[.,]([0-9]{1,2}))?$"));
    const QRegularExpressionMatch m = re.match(sValor.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString dec = m.captured(2);
    while (dec.size() < 2)
        dec += u'0';
    return m.captured(1).toLongLong() * 100 + dec.toInt();
}

namespace {

// The exam kind as the receipt and the closing spell it.
const QString kDscTipoExame = QStringLiteral(
    "CAST(CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho'"
    " WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END AS varchar(19))"
    " AS Dsc_TipoExame");
const QString kTipoPgtoTexto = QStringLiteral(
    "CAST(CASE PC.Tipo_Pgto WHEN 0 THEN 'Dinheiro' WHEN 1 THEN 'Boleto' WHEN 2 THEN 'Cartão' WHEN 3 THEN 'Cheque' END"
    " AS varchar(8)) AS TIPO_PGTO, CAST(CASE PC.Cartao_Pgto WHEN 0 THEN 'Crédito' WHEN 1 THEN 'Débito' END"
    " AS varchar(7)) AS Cartao_Pgto");
const QString kColunasNF = QStringLiteral(
    " COALESCE(NF.ID_NF, 0) AS ID_NF, NF.Cod_NF, NF.Vlr_ISS, NF.Vlr_IR, NF.Vlr_INSS, NF.Vlr_PIS, NF.Vlr_Cofins,"
    " NF.Vlr_CSLL, NF.Vlr_Liquido, NF.Deducao_ISS, NF.Deducao_IR, NF.Deducao_INSS, NF.Deducao_PCC");
// The order with its payment, attendance, the exams it paid and its billing.
const QString kOrigemRecibo = QStringLiteral(
    " FROM Pedidos P"
    " INNER JOIN Ped_Caixa PC ON PC.ID_Empresa = P.ID_Empresa AND PC.ID_Pedido = P.ID_Pedido"
    " INNER JOIN Atendimentos A ON A.ID_Atendimento = PC.ID_Atendimento"
    " INNER JOIN Ped_CaixaExames PCE ON PCE.ID_Empresa = P.ID_Empresa AND PCE.ID_Pedido = P.ID_Pedido"
    " INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = PCE.ID_Atendimento AND AE.ID_Exame = PCE.ID_Exame"
    " INNER JOIN Ped_Fatura PFT ON PFT.ID_Empresa = P.ID_Empresa AND PFT.ID_Pedido = P.ID_Pedido"
    " LEFT JOIN NF ON NF.ID_NF = PFT.ID_NF"
    " INNER JOIN Produtos E ON E.ID_Produto = AE.ID_Exame"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente"
    " INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
    " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario"
    " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
    " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local"
    " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao"
    " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio");

ProviderDef leitura(const QString& nome, const QString& sql)
{
    ProviderDef p;
    p.name = nome;
    p.modules = {kModuloCaixa};
    p.statement = sql;
    p.allowCommandText = false;
    p.beforeUpdateRow = [](Session&, const QVariant&, const Delta&, DeltaRow&) {
        raiseUserMessage(QStringLiteral("Os dados dos recibos do caixa são somente para leitura."));
    };
    return p;
}

} // namespace

void registerCaixa(Registry& registry)
{
    registry.addMethod(kComercial, QStringLiteral("fAbri_CaixaRecepcao"), fAbri_CaixaRecepcao);
    registry.addMethod(kComercial, QStringLiteral("fPgto_Caixa"), fPgto_Caixa);

    ProviderDef dia;
    dia.name = QStringLiteral("DspPed_CaixaDia");
    dia.modules = {kModuloCaixa};
    dia.statement = QStringLiteral(
        "SELECT P.ID_Empresa, P.ID_Pedido, PC.ID_Atendimento, PC.ID_Recibo, PC.Tipo_Pgto, PC.Cheq_Banco,"
        " PC.Cheq_Numero, PC.Cartao_Bandeira, PC.Cartao_Operadora, PC.Cartao_Pgto, PC.Cartao_Parcelas, PC.Cartao_Aut,"
        " P.Vlr_Total, P.Dta_Cad, P.Hora_Cad,")
        + kColunasAtendimento
        + QStringLiteral(", CAST(UC.Usuario AS varchar(30)) AS Usuario_Cad, CAST(UX.Usuario AS varchar(30))"
                         " AS Usuario_Canc, P.Situacao, PC.Tipo_Fatura, P.ID_Usu_Canc, P.Dta_Canc"
                         " FROM Pedidos P"
                         " INNER JOIN Ped_Caixa PC ON PC.ID_Empresa = P.ID_Empresa AND PC.ID_Pedido = P.ID_Pedido"
                         " INNER JOIN Atendimentos A ON A.ID_Atendimento = PC.ID_Atendimento")
        + kJuncoesAtendimento
        + QStringLiteral(" LEFT JOIN Usu_Cfg UC ON UC.ID_Usuario = P.ID_Usu_Cad"
                         " LEFT JOIN Usu_Cfg UX ON UX.ID_Usuario = P.ID_Usu_Canc"
                         " WHERE P.ID_Empresa = :ID_Empresa AND P.Dta_Cad = :Dta_Cad AND P.Orig_Registro = 2"
                         " ORDER BY PC.ID_Recibo");
    dia.updateTable = QStringLiteral("Pedidos");
    dia.keyFields = {QStringLiteral("ID_Empresa"), QStringLiteral("ID_Pedido")};
    dia.readOnlyFields = {QStringLiteral("Vlr_Total"), QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};
    dia.applyOperation = opAlterar;
    dia.allowCommandText = false;
    dia.applyRole = DbRole::Server;
    dia.beforeUpdateRow = regrasCancelamento;
    registry.addProvider(kComercial, dia);

    ProviderDef pgto;
    pgto.name = QStringLiteral("DspPed_Caixa");
    pgto.modules = {kModuloCaixa};
    pgto.statement = QStringLiteral("SELECT PC.ID_Empresa, PC.ID_Pedido, PC.ID_Atendimento, PC.ID_Recibo, PC.Tipo_Pgto,"
                                    " PC.Cheq_Banco, PC.Cheq_Numero, PC.Cartao_Bandeira, PC.Cartao_Operadora,"
                                    " PC.Cartao_Pgto, PC.Cartao_Parcelas, PC.Cartao_Aut,"
                                    // The title billed in the batch of the order's billing (the slip's).
                                    " COALESCE((SELECT MIN(T.ID_Titulo) FROM Titulos T INNER JOIN Tit_Parcelas TP"
                                    " ON TP.ID_Titulo = T.ID_Titulo WHERE T.ID_Empresa = PC.ID_Empresa"
                                    " AND TP.ID_LoteFatura IN (SELECT PF.ID_LoteFatura FROM Ped_Fatura PF"
                                    " WHERE PF.ID_Empresa = PC.ID_Empresa AND PF.ID_Pedido = PC.ID_Pedido)), 0)"
                                    " AS ID_Titulo FROM Ped_Caixa PC"
                                    " WHERE PC.ID_Empresa = :ID_Empresa AND PC.ID_Pedido = :ID_Pedido");
    pgto.allowCommandText = false;
    registry.addProvider(kComercial, pgto);

    // The cash receipt of one order (rpt_cash_receipt), a row per exam.
    registry.addProvider(
        kComercial,
        leitura(QStringLiteral("DspRecibo_Caixa"),
                QStringLiteral("SELECT P.ID_Empresa, P.ID_Pedido, P.ID_Cliente, P.Vlr_Total, P.Dta_Cad, PC.ID_Recibo, ")
                    + kTipoPgtoTexto
                    + QStringLiteral(", PC.Cheq_Banco, PC.Cheq_Numero, PC.Cartao_Bandeira, PC.Cartao_Operadora,"
                                     " PC.Cartao_Pgto AS Cartao_Pgto_1, PC.Cartao_Parcelas, PC.Cartao_Aut,"
                                     " CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Fantasia, C.Nro_Docto AS CNPJ,"
                                     " C.Tipo_End, C.Endereco, C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio,"
                                     " C.Cep, M.Nome AS Municipio, C.UF, A.ID_Funcionario,"
                                     " CAST(F.Nome AS varchar(100)) AS Nome_Funcionario, F.IE_RG, F.Nro_Docto AS CPF,"
                                     " PF.Dta_Nascimento, CAST(CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN"
                                     " 'Feminino' END AS varchar(9)) AS Sexo, A.ID_Lotacao,"
                                     " CL.Descricao AS Dsc_Lotacao, CL.codAmb, A.ID_Cargo, CG.Descricao AS Dsc_Cargo,"
                                     " CG.Cod_Cargo, COALESCE(A.ID_Local, 0) AS ID_Local, CLS.Descricao AS Nome_Local, CLS.localAmb,"
                                     " CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco,"
                                     " CLSA.End_Nro AS SEnd_Nro, CLSA.Complemento AS SComplemento,"
                                     " CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio, CLSA.Cep AS SCep,"
                                     " MS.Nome AS SMunicipio, CLSA.UF AS SUF, ")
                    + kDscTipoExame
                    + QStringLiteral(", AE.ID_Atendimento, AE.ID_Exame, CAST(E.Descricao AS varchar(100)) AS EXAME,"
                                     " AE.Pgto, PCE.Vlr_Exame, AE.Cobrado, A.Cod_Senha,")
                    + kColunasNF + kOrigemRecibo
                    + QStringLiteral(" WHERE P.ID_Empresa = :ID_Empresa AND P.ID_Pedido = :ID_Pedido"
                                     " ORDER BY AE.ID_Exame")));
    // The closing of a day (rpt_cash_closing): the day's cash-desk orders, a
    // row per exam, issued receipts first and the cancelled ones after them.
    registry.addProvider(
        kComercial,
        leitura(QStringLiteral("DspFecha_Caixa"),
                QStringLiteral("SELECT PC.ID_Recibo, P.Dta_Cad, P.Vlr_Total, P.Situacao, ") + kTipoPgtoTexto
                    + QStringLiteral(", PC.Cheq_Numero, PC.Cartao_Parcelas, P.ID_Cliente,"
                                     " CAST(C.Nome AS varchar(100)) AS Nome_Cliente, C.Fantasia, C.Nro_Docto AS CNPJ,"
                                     " A.ID_Funcionario, CAST(F.Nome AS varchar(100)) AS Nome_Funcionario, F.IE_RG,"
                                     " F.Nro_Docto AS CPF, PF.Dta_Nascimento, A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao,"
                                     " A.ID_Cargo, CG.Descricao AS Dsc_Cargo, COALESCE(A.ID_Local, 0) AS ID_Local,"
                                     " CLS.Descricao AS Nome_Local, CLS.localAmb, CLSA.Nro_Docto AS LCNPJ, ")
                    + kDscTipoExame
                    + QStringLiteral(", AE.ID_Atendimento, AE.ID_Exame, AE.Dta_Exame,"
                                     " CAST(E.Descricao AS varchar(100)) AS Dsc_Exame, AE.Pgto, PCE.Vlr_Exame, AE.Cobrado,")
                    + kColunasNF + kOrigemRecibo
                    + QStringLiteral(" WHERE P.ID_Empresa = :ID_Empresa AND P.Tipo_Pedido IN (2, 4)"
                                     " AND P.Orig_Registro = 2 AND P.Dta_Cad = :Dta_Cad"
                                     " ORDER BY CASE WHEN P.Situacao = 0 THEN 0 ELSE 1 END, PC.ID_Recibo,"
                                     " AE.ID_Exame")));
}

} // namespace vemo::server
