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

#include <QDate>
#include <QList>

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

} // namespace vemo::server
