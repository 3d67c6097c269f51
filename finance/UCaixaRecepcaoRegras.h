#pragma once
// The rules of the reception cash desk and its payment dialog, without a
// screen: the texts of exam types and payment kinds, the checks of a payment
// by kind, the payment text and amount the server reads, and the day's
// summary of receipts (in cents, so that a cancellation moves it exactly).

#include "platform/data/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vemo::finance {

// "Admissional" ... "Complemetares" for 2 to 8; empty for any other code.
QString fTipoExameCaixa(int iTipo_Exame);
// "Dinheiro", "Boleto", "Cartão", "Cheque" for 0 to 3; empty otherwise.
QString fTipoPgtoCaixa(int iTipo_Pgto);
// The brand combo's items (Cartao_Bandeira = position + 1) and the
// operation combo's (Cartao_Pgto = position).
QStringList fBandeirasCartao();
QStringList fOperacoesCartao();

enum TipoPgtoCaixa { tpDinheiro = 0, tpBoleto = 1, tpCartao = 2, tpCheque = 3 };

// What the dialog's controls hold for a payment.
struct PgtoCaixa {
    int iTipo_Pgto = tpDinheiro;
    int iBandeira = 1;        // Cartao_Bandeira
    int iOperacao = 0;        // Cartao_Pgto
    QString sParcelas;        // "Número Parcelas" as typed (empty: none)
    QString sAutorizacao;     // "Número Autorização" as typed
    QString sBanco;           // "Código Banco"
    QString sCheque;          // "Número Cheque"
};

// The first missing item of the kind: its message and the name of the
// control that takes the focus; nothing when the payment may be sent.
struct ErroPgtoCaixa {
    QString sMensagem;
    QString sControle;
};
std::optional<ErroPgtoCaixa> fValidaPgtoCaixa(const PgtoCaixa& p);

// sTexto of fPgto_Caixa: card "brand;operation;instalments;authorisation;",
// cheque "bank;number;", empty for cash and slip.
QString fTextoPgtoCaixa(const PgtoCaixa& p);

// sVlr_Pgto of fPgto_Caixa: the amount with a point and two decimals,
// whatever the workstation's regional settings ("1234.50").
QString fValorPgtoCaixa(Currency v);
// An amount in cents, rounded half away from zero.
qint64 fCentavos(Currency v);
// "R$ 1.234,50" (two decimals, the Brazilian form).
QString fMoedaCaixa(qint64 iCentavos);

// One receipt of the day as the summary counts it.
struct ReciboDia {
    int iSituacao = 0;        // 0 issued, any other value cancelled
    qint64 iCentavos = 0;
};
// "Emitidos": every receipt of the day; "Cancelados": the cancelled ones;
// "Total": the issued ones.
struct ResumoCaixa {
    int iQtdEmitidos = 0;
    qint64 iVlrEmitidos = 0;
    int iQtdCancelados = 0;
    qint64 iVlrCancelados = 0;
    int iQtdTotal = 0;
    qint64 iVlrTotal = 0;
};
ResumoCaixa fResumoCaixa(const QList<ReciboDia>& recibos);
// A receipt of the summary cancelled: it moves from "Total" to
// "Cancelados"; "Emitidos" stays.
void pCancelaNoResumo(ResumoCaixa& r, qint64 iCentavos);

// A key typed in the desk's search text: while the chosen search field is
// the first of the page (a number), the decimal key filter applies (digits,
// backspace and ',' pass, '.' becomes ','; the null character: dropped);
// any other field takes the key as it is.
QChar fTeclaPesquisaCaixa(int iCampo, QChar cTecla);
// The value to look for in a number field: the digits before the decimal
// comma (an empty or unreadable text: nothing).
std::optional<qint64> fNumeroPesquisaCaixa(const QString& sTexto);

} // namespace vemo::finance
