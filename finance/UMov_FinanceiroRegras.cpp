#include "UMov_FinanceiroRegras.h"

#include <QStringList>

namespace vemo::finance {

namespace {

QString sinal(int iOperacao, bool bEstorno)
{
    return (iOperacao == 1) != bEstorno ? QStringLiteral("+") : QStringLiteral("-");
}

// A period of a filter: both dates or none; the refusal otherwise.
bool periodo(FiltroTitulos& f, const QDate& dInicio, const QDate& dFinal)
{
    if (!dInicio.isValid() && !dFinal.isValid())
        return false;
    if (!dInicio.isValid() || !dFinal.isValid()) {
        f.sErro = dInicio.isValid() ? QStringLiteral("É obrigatório o preenchimento da data final do filtro.")
                                    : QStringLiteral("É obrigatório o preenchimento da data do início do filtro.");
        f.foco = dInicio.isValid() ? FocoPesquisa::DataFinal : FocoPesquisa::DataInicial;
        return false;
    }
    if (dFinal < dInicio) {
        f.sErro = QStringLiteral("A data início do filtro não pode ser maior que a data final.");
        f.foco = FocoPesquisa::DataInicial;
        return false;
    }
    f.filtro.add(QStringLiteral("Dta_Inicio"), FieldType::String, fDataComando(dInicio));
    f.filtro.add(QStringLiteral("Dta_Final"), FieldType::String, fDataComando(dFinal));
    return true;
}

} // namespace

QString fComandoI2(const MovimentoConta& m)
{
    const QStringList v = {QString::number(m.iID_Titulo), fValorComando(m.vValor), QString::number(m.iID_CtaBancaria),
                           fDataComando(m.dData), sinal(m.iOperacao, false), QString::number(m.iID_Usuario)};
    return QStringLiteral("I2") + v.join(u';') + u';';
}

QString fComandoE2(const MovimentoConta& m)
{
    const QStringList v = {QString::number(m.iID_Titulo), fValorComando(m.vValor), QString::number(m.iID_CtaBancaria),
                           fDataComando(m.dData), sinal(m.iOperacao, true)};
    return QStringLiteral("E2") + v.join(u';') + u';';
}

QString fComandoI3(const Transferencia& t)
{
    QStringList v = {QString::number(t.iID_Titulo),       fValorComando(t.vValor),
                     QString::number(t.iID_CtaDebito),    fDataComando(t.dData),
                     QString::number(t.iID_Usuario),      QString::number(t.iID_Correntista),
                     QString::number(t.iID_TituloCredito), QString::number(t.iID_CtaCredito)};
    if (!t.sObs.isEmpty())
        v << QString(t.sObs).replace(u';', u':');
    return QStringLiteral("I3") + v.join(u';') + u';';
}

QString fComandoE3(const Transferencia& t)
{
    const QStringList v = {QString::number(t.iID_Titulo),       fValorComando(t.vValor),
                           QString::number(t.iID_CtaDebito),    fDataComando(t.dData),
                           QString::number(t.iID_TituloCredito), QString::number(t.iID_CtaCredito)};
    return QStringLiteral("E3") + v.join(u';') + u';';
}

std::optional<RecusaMovimento> fValidaMovimento(const MovimentoDigitado& m)
{
    if (m.dData > m.dHoje)
        return RecusaMovimento{CampoMovimento::Data,
                               QStringLiteral("A data do lançamento não pode ser maior que a data do sistema.")};
    if (m.vValor <= Currency())
        return RecusaMovimento{CampoMovimento::Valor, QStringLiteral("É obrigatório o preenchimento do valor.")};
    if (!m.bConta)
        return RecusaMovimento{CampoMovimento::Conta, m.bTransferencia
                                                          ? QStringLiteral("É obrigatório o preenchimento da conta de débito.")
                                                          : QStringLiteral("É obrigatório o preenchimento da conta.")};
    if (m.bTransferencia && !m.bContaCredito)
        return RecusaMovimento{CampoMovimento::ContaCredito,
                               QStringLiteral("É obrigatório o preenchimento da conta de crédito.")};
    if (!m.bTransferencia && !m.bPlaConta)
        return RecusaMovimento{CampoMovimento::PlaConta, QStringLiteral("É obrigatório o preenchimento do plano de conta.")};
    return std::nullopt;
}

Currency fSaldoAposMovimento(Currency vSaldo, Currency vValor, int iOperacao, bool bEstorno)
{
    return (iOperacao == 1) != bEstorno ? vSaldo + vValor : vSaldo - vValor;
}

TotaisMovimento fTotaisMovimento(const QList<std::pair<int, Currency>>& Linhas)
{
    TotaisMovimento t;
    for (const auto& [operacao, valor] : Linhas) {
        if (operacao != 0) {
            t.vCredito += valor;
            ++t.iCreditos;
        } else {
            t.vDebito += valor;
            ++t.iDebitos;
        }
    }
    return t;
}

QStringList fItensOperacao()
{
    return {QStringLiteral("Todos"), QStringLiteral("Débitos"), QStringLiteral("Créditos")};
}

FiltroTitulos fFiltroMovimentos(const PesquisaMovimentos& p)
{
    FiltroTitulos f;
    f.iOpcao = 1;
    Params& r = f.filtro;
    r.add(QStringLiteral("ID_Empresa"), FieldType::Integer, p.iID_Empresa);
    if (p.iID_CtaBancaria > 0)
        r.add(QStringLiteral("ID_CtaOperacao"), FieldType::Integer, p.iID_CtaBancaria);
    if (p.bCalendario) {
        r.add(QStringLiteral("Dta_Calendario"), FieldType::String, fDataComando(p.dCalendario));
        return f;
    }
    bool algum = false;
    if (p.iOperacao == 1 || p.iOperacao == 2) {
        r.add(QStringLiteral("Operacao"), FieldType::Integer, p.iOperacao == 1 ? 0 : 1);
        algum = true;
        if (p.iID_PlaConta > 0)
            r.add(QStringLiteral("ID_PlaConta"), FieldType::Integer, p.iID_PlaConta);
        if (p.iID_HistTitulo > 0)
            r.add(QStringLiteral("ID_HistTitulo"), FieldType::Integer, p.iID_HistTitulo);
    }
    algum = periodo(f, p.dInicio, p.dFinal) || algum;
    if (!f.sErro.isEmpty())
        return f;
    if (!algum) {
        f.sErro = QStringLiteral("Informe o que deseja pesquisar.");
        f.foco = FocoPesquisa::DataInicial;
    }
    return f;
}

FiltroTitulos fFiltroConciliacao(int iID_Empresa, int iID_CtaBancaria, const QDate& dInicio, const QDate& dFinal)
{
    FiltroTitulos f;
    f.iOpcao = 3;
    f.filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, iID_Empresa);
    if (iID_CtaBancaria <= 0) {
        f.sErro = QStringLiteral("É obrigatório o preenchimento da conta em operação.");
        f.foco = FocoPesquisa::Conta;
        return f;
    }
    f.filtro.add(QStringLiteral("ID_CtaOperacao"), FieldType::Integer, iID_CtaBancaria);
    if (!dInicio.isValid() || !dFinal.isValid()) {
        f.sErro = QStringLiteral("É obrigatório o preenchimento da data inicial e final do filtro.");
        f.foco = dInicio.isValid() ? FocoPesquisa::DataFinal : FocoPesquisa::DataInicial;
        return f;
    }
    periodo(f, dInicio, dFinal);
    return f;
}

} // namespace vemo::finance
