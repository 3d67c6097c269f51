#pragma once
// The reception cash desk on the server (TDMComercial):
//
// - fAbri_CaixaRecepcao(ID_UnidAtend): the attendances of that company with
//   exams left to the cash desk (Atend_Exames.Pgto 1) that no order paid yet,
//   with their total;
// - fPgto_Caixa: one payment of one attendance, in the call's transaction:
//   the cash-desk order (Pedidos, kind 4, origin 2), its Ped_Caixa row with
//   the receipt number, the exams' link to the order, the billing link
//   (Ped_Fatura), for a billed payment the service invoice (NF, its lines and
//   its taxes by the invoicing's computation), and the receivable title
//   (the net amount of a billed payment): a slip's instalment is printed by
//   the slip, and money taken at the desk (cash, card, cheque) settles it at
//   once on the company's cash account ("Conta Caixa"), with its movement and
//   balance; without such an account only a slip is taken. The attendance's
//   row is locked first, so two
//   workstations paying the same attendance are served one after the other
//   and the second is refused with the first one's receipt; the amount the
//   desk showed must still be the exams' total;
// - DspPed_CaixaDia: a day's receipts; an apply only cancels an issued
//   receipt (resource 1 of the desk's rights), recording the logged user and
//   the server's date: the settlement of the money taken at the desk is
//   reversed on the cash account, and a receipt whose slip the bank already
//   paid is refused until that settlement is reversed;
// - DspPed_Caixa: one payment's row (read only), with the title of its
//   slip (ID_Titulo, 0 when none).

#include <QString>

#include <optional>

namespace vemo::server {

class Registry;

void registerCaixa(Registry& registry);

// What the payment text of a kind carries: for a card "brand;operation;
// instalments;authorisation;", for a cheque "bank;number;", nothing for cash
// and slip. Nothing when the text does not fit the kind.
struct TextoPgtoCaixa {
    int iBandeira = 0;
    int iOperacao = 0;
    int iParcelas = 0;
    double dAutorizacao = 0;
    QString sBanco;
    QString sCheque;
};
std::optional<TextoPgtoCaixa> fLeTextoPgtoCaixa(int iTipo_Pgto, const QString& sTexto);

// An amount in cents from "1234.50" or "1234,50" (at most two decimals, no
// thousands separator, not negative); nothing for any other text.
std::optional<qint64> fCentavosPgto(const QString& sValor);

} // namespace vemo::server
