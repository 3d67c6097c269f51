#include "UCta_ReceberRegras.h"

#include "UFinanceiroRegras.h"

namespace vemo::finance {

namespace {

QString dataComando(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString valorComando(Currency v)
{
    return v.rounded(2).toFixed(2);
}

QString opcional(const std::optional<int>& v)
{
    return v ? QString::number(*v) : QString();
}

// A positive whole number typed in a field.
int inteiroDigitado(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

QString fComandoI1(const GeracaoParcelas& g)
{
    const QStringList v = {QString::number(g.iID_Titulo),
                           dataComando(g.dEmissao),
                           valorComando(g.vTitulo),
                           QString::number(g.iParcelas),
                           QString::number(g.iDiasPrimeira),
                           g.sDiaFixo,
                           g.sIntervalo.trimmed(),
                           QString::number(g.iID_CtaBancaria),
                           opcional(g.iID_Carteira),
                           opcional(g.iID_EspecieDocumento),
                           QString::number(g.iCobr_DiaNaoUtil),
                           QString::number(g.iID_Usuario)};
    return QStringLiteral("I1") + v.join(u';') + u';';
}

QString fComandoBaixa(const BaixaParcela& b)
{
    const QStringList v = {QString::number(b.iID_Titulo), QString::number(b.iParcela), QString::number(b.iID_CtaOperacao),
                           opcional(b.iID_Carteira),      opcional(b.iID_EspecieDocumento),
                           valorComando(b.vLiquido),      valorComando(b.vDescontoBx),
                           valorComando(b.vOperacao),     dataComando(b.dBaixa),
                           QStringLiteral("1"),           QStringLiteral("+"),
                           opcional(b.iID_Cheque),        QString::number(b.iID_Usuario)};
    return u'B' + v.join(u';') + u';';
}

QString fComandoEstorno(int iID_Titulo, int iParcela, int iID_CtaOperacao, Currency vOperacao, const QDate& dBaixa,
                        std::optional<int> iID_Cheque)
{
    const QStringList v = {QString::number(iID_Titulo), QString::number(iParcela), QString::number(iID_CtaOperacao),
                           valorComando(vOperacao),     dataComando(dBaixa),       QStringLiteral("0"),
                           QStringLiteral("-"),         opcional(iID_Cheque)};
    return u'E' + v.join(u';') + u';';
}

bool fFixarDiasOferecido(int iParcelas)
{
    return iParcelas > 1;
}

bool fIntervaloHabilitado(int iParcelas, bool bFixarDias)
{
    return fFixarDiasOferecido(iParcelas) && !bFixarDias;
}

QString fFlagDiaFixo(int iParcelas, bool bFixarDias)
{
    return fFixarDiasOferecido(iParcelas) && bFixarDias ? QStringLiteral("0") : QStringLiteral("1");
}

std::optional<RecusaCampo> fValidaTitulo(const TituloDigitado& t)
{
    const auto recusa = [](CampoTitulo c, const char* m) { return RecusaCampo{c, QString::fromUtf8(m)}; };
    if (t.sNro_Docto.trimmed().isEmpty())
        return recusa(CampoTitulo::Nro_Docto, "É obrigatório o preenchimento do número do documento.");
    if (!t.dEmissao.isValid())
        return recusa(CampoTitulo::Dta_Emissao, "É obrigatório o preenchimento da data de emissão.");
    if (t.vTitulo <= Currency())
        return recusa(CampoTitulo::Vlr_Titulo, "É obrigatório o preenchimento do valor do documento.");
    if (t.iID_Pessoa <= 0 || t.sNomeCliente.trimmed().isEmpty())
        return recusa(CampoTitulo::Cliente, "É obrigatório o preenchimento do cliente.");
    if (t.iID_PlaConta <= 0 || t.sPlaConta.trimmed().isEmpty())
        return recusa(CampoTitulo::PlaConta, "É obrigatório o preenchimento do plano de conta.");
    const int parcelas = inteiroDigitado(t.sParcelas);
    if (parcelas <= 0)
        return recusa(CampoTitulo::Parcelas, "É obrigatório o preenchimento do número de parcelas.");
    if (inteiroDigitado(t.sDiasVencimento) <= 0)
        return recusa(CampoTitulo::DiasVencimento,
                      "É obrigatório o preenchimento do número de dias para o vencimento da 1ª parcela.");
    if (fIntervaloHabilitado(parcelas, t.bFixarDias) && inteiroDigitado(t.sIntervalo) <= 0)
        return recusa(CampoTitulo::Intervalo,
                      "É obrigatório o preenchimento do número do intervalo de dias entre as parcelas.");
    if (!t.bSalvo && t.iID_CtaBancaria <= 0)
        return recusa(CampoTitulo::Conta, "É obrigatório o preenchimento da conta.");
    return std::nullopt;
}

Currency fValorLiquido(Currency vParcela, Currency vJuros, Currency vMulta, Currency vTxAdm, Currency vDesconto)
{
    return vParcela + vJuros + vMulta + vTxAdm - vDesconto;
}

Atraso fCalculaAtraso(int iStatus, const QDate& dVencimento, const QDate& dBaixa, const QDate& dTrabalho,
                      Currency vParcela, Currency vTxAdm, const std::optional<TaxasBanco>& taxas)
{
    Atraso a;
    if (!dVencimento.isValid())
        return a;
    if (iStatus != 0) {
        a.iDias = dBaixa.isValid() ? int(dVencimento.daysTo(dBaixa)) : 0;
        a.sPainel = QStringLiteral("<- Pago com %1 %2").arg(a.iDias).arg(a.iDias < 2 ? QStringLiteral("Dia de Atraso")
                                                                                      : QStringLiteral("Dias de Atraso"));
    } else {
        const QDate base = dBaixa.isValid() ? dBaixa : dTrabalho;
        a.iDias = base.isValid() ? int(dVencimento.daysTo(base)) : 0;
        a.sPainel = QStringLiteral("<- %1 %2").arg(a.iDias).arg(a.iDias < 2 ? QStringLiteral("Dia Atrasado")
                                                                            : QStringLiteral("Dias Atrasados"));
        if (a.iDias > 0 && taxas) {
            const Currency principal = vParcela + vTxAdm;
            const Currency cem = Currency::fromInt(100);
            // One rounding, on the whole product: 110,00 x 0,5 % x 4 days = 2,20.
            a.vJuros = (principal * taxas->pJurosDia * qint64(a.iDias) / cem).rounded(2);
            a.vMulta = (principal * taxas->pMulta / cem).rounded(2);
        }
    }
    a.bVisivel = a.iDias > 0;
    return a;
}

bool fBaixaIntegral(Currency vOperacao, Currency vTxBancoBx, Currency vDescontoBx, Currency vLiquido)
{
    return vOperacao + vTxBancoBx + vDescontoBx >= vLiquido;
}

std::optional<RecusaBaixa> fValidaBaixa(const BaixaDigitada& b)
{
    const auto recusa = [](CampoBaixa c, const QString& m) { return RecusaBaixa{c, m}; };
    const QString minimo = QStringLiteral("Devido o atraso e com base nos parâmetros bancário, é obrigatório o"
                                          " preenchimento do valor mínimo de %1 que deverá ser cobrado %2.");
    if (b.bCheque && b.iStatusCheque == 0)
        return recusa(CampoBaixa::Cheque,
                      QStringLiteral("É obrigatório executar o processo de emissão do cheque antes de efetuar a baixa."));
    if (b.iID_CtaOperacao <= 0)
        return recusa(CampoBaixa::Conta, QStringLiteral("É obrigatório o preenchimento da conta da baixa."));
    if (b.vJuros.rounded(2) < b.vJurosMinimo.rounded(2))
        return recusa(CampoBaixa::Juros, minimo.arg(QStringLiteral("juros de mora"), fTextoMoeda(b.vJurosMinimo)));
    if (b.vMulta.rounded(2) < b.vMultaMinima.rounded(2))
        return recusa(CampoBaixa::Multa, minimo.arg(QStringLiteral("multa"), fTextoMoeda(b.vMultaMinima)));
    if (b.vOperacao <= Currency())
        return recusa(CampoBaixa::ValorRecebido, QStringLiteral("É obrigatório o preenchimento do valor recebido."));
    if (!b.dBaixa.isValid())
        return recusa(CampoBaixa::DataBaixa, QStringLiteral("É obrigatório o preenchimento da data da baixa."));
    if (b.dTrabalho.isValid() && b.dBaixa > b.dTrabalho)
        return recusa(CampoBaixa::DataBaixa, QStringLiteral("A data da baixa não pode ser maior que a data do sistema."));
    if (b.dEmissao.isValid() && b.dEmissao > b.dBaixa)
        return recusa(CampoBaixa::DataEmissao, QStringLiteral("A data da baixa não pode ser menor que a data de emissão."));
    return std::nullopt;
}

QString fPerguntaBaixa(Currency vOperacao, Currency vTxBancoBx, Currency vDescontoBx, Currency vLiquido)
{
    if (fBaixaIntegral(vOperacao, vTxBancoBx, vDescontoBx, vLiquido))
        return QStringLiteral("Deseja realmente efetuar a baixa dessa parcela?");
    return QStringLiteral("O valor recebido é inferior ao valor líquido da parcela. Para baixá-la será necessário gerar"
                          " uma nova parcela com a diferença. Deseja realmente efetuar a baixa e gerar uma nova parcela"
                          " com a diferença?");
}

Currency fValorParcelaNova(Currency vTitulo, Currency vSomaLiquidos)
{
    const Currency resto = vTitulo - vSomaLiquidos;
    return resto > Currency() ? resto : Currency();
}

} // namespace vemo::finance
