#include "UCta_PagarRegras.h"

namespace vemo::finance {

QStringList fItensTipoNominal()
{
    return {QStringLiteral("Em Branco"), QStringLiteral("Ao Títular"), QStringLiteral("À Terceiro")};
}

std::optional<RecusaCheque> fValidaEmissaoCheque(const ChequeDigitado& c)
{
    if (c.iID_CtaOperacao <= 0)
        return RecusaCheque{CampoCheque::Conta, QStringLiteral("É obrigatório o preenchimento da conta da baixa.")};
    if (c.vOperacao <= Currency())
        return RecusaCheque{CampoCheque::ValorPago, QStringLiteral("É obrigatório o preenchimento do valor pago.")};
    if (c.iImpr_Cheque == 1 && c.iNro_Cheque <= 0)
        return RecusaCheque{CampoCheque::Numero, QStringLiteral("É obrigatório o preenchimento do número do cheque.")};
    if (c.iTipo_Nominal == kNominalTerceiro && c.sNominal.trimmed().isEmpty())
        return RecusaCheque{CampoCheque::Nominal, QStringLiteral("É obrigatório o preenchimento do nominal.")};
    return std::nullopt;
}

QString fPerguntaCheque(Currency vOperacao, Currency vDescontoBx, Currency vLiquido)
{
    if (fBaixaIntegral(vOperacao, Currency(), vDescontoBx, vLiquido))
        return QStringLiteral("Deseja realmente imprimir o cheque?");
    return QStringLiteral("O valor pago é inferior ao valor líquido da parcela. Para baixá-la será necessário gerar uma"
                          " nova parcela com a diferença. Deseja realmente imprimir o cheque com esse valor?");
}

QString fMsgSemNumeroCheque()
{
    return QStringLiteral("O sistema não conseguiu gerar o número do cheque. Para mais informação, consulte o Suporte"
                          " Técnico.");
}

ControlesCheque fControlesCheque(int iID_OperFinanceira, int iStatusParcela, int iStatusCheque, int iImpr_Cheque,
                                 int iTipo_Nominal, bool bRecursoCheque)
{
    ControlesCheque c;
    const bool cheque = iID_OperFinanceira == kOperacaoCheque;
    const bool emitido = cheque && iStatusCheque == 1;
    c.bTipoNominal = cheque && !emitido;
    c.bNumero = c.bTipoNominal && iImpr_Cheque == 1;
    c.bNominal = c.bTipoNominal && iTipo_Nominal == kNominalTerceiro;
    c.bBotao = cheque && iStatusParcela == 0 && bRecursoCheque;
    c.sBotao = emitido ? QStringLiteral("Cancelar Cheque") : QStringLiteral("Emitir o Cheque");
    c.bParcelaEditavel = iStatusParcela == 0 && !emitido;
    return c;
}

} // namespace vemo::finance
