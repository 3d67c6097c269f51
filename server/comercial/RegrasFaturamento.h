#pragma once
// The invoicing's rules without a database: the taxes of a bill (the same
// computation for the invoice the server writes and for the summary of the
// client's financial statement) and the dates of a billed period.
//
// Taxes of a bill (fCalculaImpostos):
// - the base is what the period charges (services, exams, linked orders);
// - the administrative fee is the wallet's fee of the contract's account, and
//   only when the client's Tx_Adm is above 0: Tx_Adm 1 puts it into the base
//   (taxed), 2 adds it to the net after the taxes, 0 charges no fee;
// - taxes only for a client billed with a service invoice (Recibo 1); none
//   for a receipt;
// - ISS at the company's rate on the base, or, with totals per service code,
//   each code's total at its own rate;
// - IR at Pct_IR, withheld only when it is above the company's IR threshold
//   (Vlr_IR; a value equal to it is not withheld; the exact value is
//   compared); per code, each code's IR in cents against the threshold on its
//   own;
// - PIS, COFINS and CSLL (PCC) only when the base (per code: the code's
//   total) reaches Vlr_Contrib;
// - INSS at Pct_INSS on the base;
// - a tax is withheld (and leaves the net) when the client's Deducao_ flag of
//   it is 0; any other flag makes it 0;
// - every amount is rounded to cents half away from zero as it is computed,
//   so that the net is the base less the withheld taxes as they are shown.

#include "platform/data/Currency.h"

#include "server/comum/Parcelas.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace vemo::server {

// The provider company's tax settings (Emp_Cfg), rates in percent.
struct TaxasEmpresa {
    double Pct_Aliquota = 0; // ISS of the company's service code
    double Pct_IR = 0;
    Currency Vlr_IR;         // IR threshold
    double Pct_PIS = 0;
    double Pct_Cofins = 0;
    double Pct_CSLL = 0;
    Currency Vlr_Contrib;    // PIS, COFINS and CSLL threshold
    double Pct_INSS = 0;
};

// The client's settings of the bill (Cli_AD); a Deducao_ flag of 0 withholds.
struct ImpostosCliente {
    int Recibo = 0; // 1: service invoice with taxes
    int Tx_Adm = 0; // 0 no fee, 1 fee taxed in the base, 2 fee added to the net
    int Deducao_ISS = 1;
    int Deducao_IR = 1;
    int Deducao_PCC = 1;
    int Deducao_INSS = 1;
};

// One service code's total of a statement charged per service code.
struct TotalCodServico {
    int ID_TabCodServico = 0;
    Currency Vlr_Total;
    double Pct_Aliquota = 0;
};

struct Impostos {
    Currency Vlr_TxAdm;   // the fee charged (0 unless Tx_Adm > 0 and the wallet has one)
    Currency Vlr_Base;    // the tax base: charges, plus the fee when Tx_Adm is 1
    Currency Vlr_Bruto;   // charges plus the fee ("Total Bruto")
    Currency Vlr_ISS, Vlr_IR, Vlr_PIS, Vlr_Cofins, Vlr_CSLL, Vlr_INSS;
    Currency Vlr_Deducoes; // the withheld taxes
    Currency Vlr_Liquido;
    bool comImpostos = false; // Recibo 1: the tax block applies
    Currency pcc() const { return Vlr_PIS + Vlr_Cofins + Vlr_CSLL; }
};

// The taxes of a bill whose charges add up to vlrCobrado, with the wallet's
// fee vlrTaxaCarteira (0: none). porCodigo: the totals per service code when
// the statement charges per code; empty: the company's rate on the base.
Impostos fCalculaImpostos(Currency vlrCobrado, Currency vlrTaxaCarteira, const ImpostosCliente& cliente,
                          const TaxasEmpresa& empresa, const QList<TotalCodServico>& porCodigo = {});

// pct percent of an amount, rounded to cents half away from zero (exact:
// no binary floating point between the amount and the cents).
Currency fPercentual(Currency valor, double pct);

// The day dia of the month of a date, capped at the month's last day (a day
// of 0 or less, or none, is the last day).
QDate fDiaDoMes(const QDate& mes, int dia);

// The instalments of a bill by a payment condition (its rows: days after
// the issue and percent of the total), each a share of whole cents (half
// away from zero) with the difference on the last one, due dates moved off
// non-working days as Cobr_DiaNaoUtil says (0 keep, 1 forward, 2 back). No
// rows: one instalment due on the issue date.
QList<ParcelaPlano> fParcelasCondicao(Currency total, const QDate& emissao, const QList<QPair<int, double>>& condicao,
                                      int iDiaNaoUtil);

// The due date of a contract's bill: the client's due day (Dia_Vencimento,
// capped at the month's last day) in the month of the billing date when it
// falls after it, else in the next month; by period (iDiasVencimento above
// 0) that many days after the issue. Moved off non-working days.
QDate fVencimentoContrato(const QDate& cobranca, int iDiaVencimento, const QDate& emissao, int iDiasVencimento,
                          int iDiaNaoUtil);

// --- Writing a bill (inside the caller's transaction, as the server) --------

// The provider company's invoicing settings.
struct EmpresaFaturamento {
    qint64 ID_Empresa = 0;
    TaxasEmpresa taxas;
    QVariant ID_TabCodServico;
    QVariant ID_NatOperacao;
    QVariant ID_PlaContaContratos;
    int Tipo_NF = 0;      // 1: statements charged per service code
    int Enquadramento = 0;
    int Cobr_DiaNaoUtil = 0;
};
// Raises when the company has no settings (Emp_Cfg).
EmpresaFaturamento fLeEmpresaFaturamento(QSqlDatabase& db, qint64 iEmpresa);

// The client's billing settings (Cli_AD).
struct ClienteFaturamento {
    ImpostosCliente impostos;
    QVariant Tributacao;
    int Dia_Vencimento = 0;
};
ClienteFaturamento fLeClienteFaturamento(QSqlDatabase& db, qint64 iCliente);

// The next number of a counter of Nro_Seq (as fRetornaID hands it out).
int fProximoNumero(QSqlDatabase& db, qint64 iEmpresa, const QString& sCampo);

// A line billed (an order item, an invoice line).
struct ItemFatura {
    int ID_Produto = 0;
    int Qtde = 1;
    Currency Vlr_Unitario;
    Currency Vlr_SubTotal;
    QString descricao; // named in a refusal
};

// The lines of the invoice of one instalment of an order: the order's items
// with their share of the instalment (each subtotal in proportion to the
// order's, in cents, the last line taking the remainder so that the lines
// add up to vParcela; the unit price is the subtotal over the quantity).
QList<ItemFatura> fItensDaParcela(const QList<ItemFatura>& itensPedido, Currency vParcela);

// Writes the order's items (numbered from 1, Tipo_Item 1); a line without
// a product is refused.
void pGravaItensPedido(QSqlDatabase& db, qint64 iEmpresa, int iPedido, const QList<ItemFatura>& itens);

struct NotaFiscal {
    int ID_LoteFatura = 0;
    int ID_Fatura = 0;
    int ID_Pedido = 0;
    qint64 ID_Cliente = 0;
    int ID_Local = 0;
    QDate Dta_Fatura;
    Impostos impostos;
    ClienteFaturamento cliente;
    QList<ItemFatura> itens; // its lines (may be empty)
};
struct NotaGravada {
    int ID_NF = 0;
    int Cod_NF = 0;
};
// Writes the invoice numbered by the company's 'Cod_NF' counter with its
// taxes and lines.
NotaGravada fGravaNF(QSqlDatabase& db, const EmpresaFaturamento& empresa, const NotaFiscal& nf, int iUsuario);

struct TituloReceber {
    qint64 ID_Empresa = 0;
    qint64 ID_Cliente = 0;
    int ID_Local = 0;
    double Nro_Docto = 0;
    QDate Dta_Emissao;
    QVariant ID_PlaConta;
    QVariant ID_CtaBancaria; // the account the instalments are drawn on
    int ID_LoteFatura = 0;
    Currency Vlr_TxAdm;      // on the first instalment
    QList<ParcelaPlano> parcelas; // each with what it charges (the first with the fee)
};
// Writes the receivable title (numbered by the counter 'ID_Titulo' across
// companies) and its open instalments (Situacao 1), each carrying the batch,
// the account, its wallet and the wallet's document species. Returns its id.
int fGravaTituloReceber(QSqlDatabase& db, const TituloReceber& t, int iUsuario);

// The wallet's administrative fee of an account (0: none).
Currency fTaxaCarteira(QSqlDatabase& db, const QVariant& iCtaBancaria);

// --- Undoing a billing ---------------------------------------------------------------------------

// The settled instalments of the receivable titles a billing (company,
// ID_Fatura) of the order or contract invoicing made, as "parcela P do título
// T"; empty when none. An invoice of one instalment of an order, and the cash
// desk's billings, make no title of their own.
QStringList fParcelasBaixadasDaFatura(QSqlDatabase& db, qint64 iEmpresa, int iFatura);

// What a cancelled billing gives back: the open instalments of its titles
// are cancelled on dCanc (the titles closed), and the contract period it
// billed is free again, with the exams and the linked orders' instalments it
// charged.
void pDesfazFaturamento(QSqlDatabase& db, qint64 iEmpresa, int iFatura, const QDate& dCanc, int iUsuario);

} // namespace vemo::server
