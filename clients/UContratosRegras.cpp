#include "UContratosRegras.h"

#include "core/rules/UDatas.h"

#include <QFileInfo>

namespace vemo::clients {

QString fRotuloValorPerCapta()
{
    return QStringLiteral("Valor Per Capta");
}

QString fRotuloValorExameMedico()
{
    return QStringLiteral("Valor Exame Médico");
}

ServMedControles fServMedControles(const ServMedEstado& e)
{
    ServMedControles c;
    const bool porAtendimento = e.cobrServMed == 1;
    c.rotuloValor = e.servMed ? fRotuloValorPerCapta() : fRotuloValorExameMedico();
    c.cobrServMed = e.servMed;
    c.valorEditavel = e.cobrServMed == 0 || (!e.servMed && porAtendimento);
    c.perCapita = e.servMed && e.cobrServMed == 0;
    c.adicionaExcedente = c.perCapita && e.tipoTabDesc == 1;
    c.periodo = e.servMed && porAtendimento;
    if (e.porCombo) {
        c.cobradoAParte = !porAtendimento;
        c.cobradoAParteAdm = !porAtendimento;
    } else {
        c.cobradoAParte = e.servMed && !porAtendimento;
        c.cobradoAParteAdm = c.cobradoAParte && !e.periodo;
    }
    return c;
}

QList<PadraoContrato> fPadroesNovoContrato()
{
    return {
        {"ID_Local", 0},       {"ID_Empresa", 1},      {"Status", 0},          {"Tipo_Contrato", 0},
        {"Orig_Registro", 1},  {"Cobr_Periodo", 0},    {"Cobr_FuncDem", 0},    {"ServMed", 0},
        {"Cobr_ServMed", 0},   {"Pgto", 1},            {"Cobr_ExMedAdm", 1},   {"Cobr_ExMedPer", 1},
        {"Cobr_ExMedRet", 1},  {"Cobr_ExMedMud", 1},   {"Cobr_ExMedDem", 1},   {"Cob_ExComplAdm", 1},
        {"Cob_ExComplPer", 1}, {"Cob_ExComplRet", 1},  {"Cob_ExComplMud", 1},  {"Cob_ExComplDem", 1},
        {"Cobr_ExSemRes", 1},  {"ServMed_Periodo", 1}, {"Cobr_ExMedMes", 1},   {"Cobr_ExComplMes", 1},
        {"Tipo_TabDesc", 0},   {"AdExced_TabDesc", 1}, {"Reajuste", 1},
    };
}

QDate fFimContrato(const QDate& dInicio)
{
    return dInicio.isValid() ? dInicio.addMonths(12).addDays(-1) : QDate();
}

QDate fDataUltCobranca(int iAno, int iMes, int iDiaFechamento)
{
    const QDate primeiro(iAno, iMes, 1);
    if (!primeiro.isValid() || iDiaFechamento < 1)
        return {};
    return QDate(iAno, iMes, qMin(iDiaFechamento, primeiro.daysInMonth()));
}

QString fComandoUltCobranca(int iContrato, const QList<QPair<int, QDate>>& Cobrancas)
{
    if (Cobrancas.isEmpty())
        return {};
    QString comando = QStringLiteral("U%1;").arg(iContrato);
    for (const auto& [empresa, data] : Cobrancas)
        comando += QStringLiteral("%1;%2;").arg(empresa).arg(data.toString(Qt::ISODate));
    return comando;
}

bool fFaturamentoHabilitado(int iID_Local, int iTipo_Empresa, int iLocal_Fatura)
{
    return iID_Local == 0 || (iTipo_Empresa < 3 && iLocal_Fatura == 1);
}

bool fFaturamentoVerificado(int iID_Local, int iLocal_Fatura)
{
    return iID_Local == 0 || iLocal_Fatura == 1;
}

Recusa fRecusaFaturamento(const FaturamentoEstado& e)
{
    if (!e.habilitado)
        return {};
    const QString servMed = QStringLiteral(" que será gerada o faturamento dos serviços médicos ocupacionais.");
    const QString servMT = QStringLiteral(" que será gerada o faturamento dos serviços de medicina e segurança do trabalho.");
    if (e.empServMed <= 0)
        return {QStringLiteral("É obrigatório o preenchimento da empresa") + servMed, CampoFaturamento::EmpServMed, true};
    if (e.ctaServMed <= 0)
        return {QStringLiteral("É obrigatório o preenchimento da conta bancária") + servMed, CampoFaturamento::CtaServMed,
                true};
    if (e.empServMT <= 0)
        return {QStringLiteral("É obrigatório o preenchimento da empresa") + servMT, CampoFaturamento::EmpServMT, true};
    if (e.ctaServMT <= 0)
        return {QStringLiteral("É obrigatório o preenchimento da conta bancária") + servMT, CampoFaturamento::CtaServMT,
                true};
    if (e.empServMed == e.empServMT && e.ctaServMed != e.ctaServMT)
        return {QStringLiteral("A conta bancária usada para faturamento de serviços médicos deve ser a mesma para "
                               "faturamento de medicina e segurança do trabalho."),
                CampoFaturamento::CtaServMT};
    return {};
}

CadastroFaltante fCadastroFaturamento(CampoFaturamento Campo)
{
    if (Campo == CampoFaturamento::EmpServMed || Campo == CampoFaturamento::EmpServMT)
        return {QStringLiteral("uma empresa"), 200};
    return {QStringLiteral("uma conta bancária"), 20};
}

QString fComoEscolherUltCobranca(const QString& sRecusa, bool bDiaFechamento)
{
    if (bDiaFechamento)
        return sRecusa + QStringLiteral(" Clique em \"Alterar\" ao lado de \"Última Cobrança\" e escolha o mês.");
    return sRecusa
        + QStringLiteral(" Informe antes o dia de fechamento do cliente (\"Alterar\" na página \"Financeiro\" do"
                         " cadastro do cliente); depois clique em \"Alterar\" ao lado de \"Última Cobrança\" e"
                         " escolha o mês.");
}

QString fRecusaUltCobranca(bool bHabilitado, bool bVazio, const QDate& dData, const QDate& dHoje)
{
    if (bVazio)
        return QStringLiteral("É obrigatório o preenchimento do Mês e Ano da última cobrança.");
    if (bHabilitado && fUltCobrancaFutura(dData, dHoje))
        return QStringLiteral("A data da última cobrança não pode ser maior que a data do sistema.");
    return {};
}

QStringList fItensTipoCobranca()
{
    return {QStringLiteral("Coberto no Contrato"), QStringLiteral("Valor Fechado"), QStringLiteral("Per Capta"),
            QStringLiteral("Anual")};
}

QStringList fItensMeses()
{
    QStringList l;
    for (int m = 1; m <= 12; ++m)
        l << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return l;
}

bool fItemValorEditavel(int iTipoCobr)
{
    return iTipoCobr > 0;
}

bool fItemMesEditavel(int iTipoCobr)
{
    return iTipoCobr == 3;
}

RecusaItem fConfirmaItem(ItemContrato& Item)
{
    const auto nulo = [](const QVariant& v) { return !v.isValid() || v.isNull(); };
    if (Item.tipoCobr != 0 && (nulo(Item.vlrVenda) || Item.vlrVenda.toDouble() <= 0))
        return {QStringLiteral("É obrigatório o preenchimento do valor de venda."), CampoItem::VlrVenda};
    if (Item.tipoCobr == 3 && (nulo(Item.mesCobr) || Item.mesCobr.toInt() < 1 || Item.mesCobr.toInt() > 12))
        return {QStringLiteral("É obrigatório o preenchimento correto do mês da cobrança."), CampoItem::MesCobr};
    if (Item.tipoCobr == 0)
        Item.vlrVenda = 0.0;
    if (Item.tipoCobr != 3)
        Item.mesCobr = QVariant();
    Item.vlrCusto = 0.0;
    return {};
}

QString fPrefixoContrato(int iID_Contrato, int iID_DoctoAnexo)
{
    return QStringLiteral("Contrato_%1_%2").arg(iID_Contrato).arg(iID_DoctoAnexo);
}

QString fPastaDocumentos(int iID_Cliente)
{
    return QStringLiteral("Documentos\\ID_CLI%1\\Doctos_Anexo").arg(iID_Cliente);
}

QString fExtensaoDocumento(const QString& sArquivo)
{
    const QString ext = QFileInfo(sArquivo).suffix().toLower();
    return ext == QLatin1String("pdf") || ext == QLatin1String("jpg") ? ext : QString();
}

QString fNomeDocumento(const QString& sPrefixo, const QString& sExtensao)
{
    return sPrefixo + u'.' + sExtensao;
}

} // namespace vemo::clients
