#pragma once
// The rules of the payable instalment form that the receivable side has not:
// the issue of a cheque (its checks in order, its question, the cheque
// controls the instalment allows) and the payee kinds.

#include "UCta_ReceberRegras.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vemo::finance {

constexpr int kOperacaoCheque = 3;

// "Em Branco", "Ao Títular", "À Terceiro": Tipo_Nominal 0, 1, 2.
QStringList fItensTipoNominal();
constexpr int kNominalTerceiro = 2;

// What the instalment form holds when it issues a cheque.
struct ChequeDigitado {
    int iID_CtaOperacao = 0;
    Currency vOperacao;
    Currency vDescontoBx;
    Currency vLiquido;
    int iImpr_Cheque = 0;  // 1: the user types the number; 0: the server gives it
    int iNro_Cheque = 0;
    int iTipo_Nominal = 1;
    QString sNominal;
};

enum class CampoCheque { Nenhum, Conta, ValorPago, Numero, Nominal };

struct RecusaCheque {
    CampoCheque campo = CampoCheque::Nenhum;
    QString sMensagem;
};

// The first refusal of a cheque's issue, in the form's order; nullopt when
// it may go on to its question.
std::optional<RecusaCheque> fValidaEmissaoCheque(const ChequeDigitado& c);

// The question before the issue: plain when paid + discount reach the net
// value, the remainder's when not.
QString fPerguntaCheque(Currency vOperacao, Currency vDescontoBx, Currency vLiquido);

// The refusal when the server gave no cheque number: the issue stops there.
QString fMsgSemNumeroCheque();

// The cheque controls of an instalment: operation, instalment status, the
// cheque's status (0 not issued, 1 issued), the payment account's
// Impr_Cheque, the payee kind and the cheque resource.
struct ControlesCheque {
    bool bTipoNominal = false;  // payee kind and "Bom Para"
    bool bNumero = false;       // "Número do Cheque" typed
    bool bNominal = false;      // "Nominal à" typed
    bool bBotao = false;        // the cheque button and "Data Entrega"
    QString sBotao;             // "Emitir o Cheque" / "Cancelar Cheque"
    bool bParcelaEditavel = false;
};
ControlesCheque fControlesCheque(int iID_OperFinanceira, int iStatusParcela, int iStatusCheque, int iImpr_Cheque,
                                 int iTipo_Nominal, bool bRecursoCheque);

} // namespace vemo::finance
