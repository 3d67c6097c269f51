#include "RegrasFaturamento.h"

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
