/*
 * Builds the texts, SQL, input formats, checks and command strings that finance forms use, each
 * from its arguments alone: no form, dataset or server is touched. The percentage functions chain:
 * fTotalPercentual gives the exact sum, and the display, the red warning and the refusal each
 * round it to two decimals, so they agree with one another. The chart functions form a round trip:
 * fTextoNoPlano writes a node's text, fCodigoDoNo reads the bare code back, and the command
 * builders send such codes.
 */
#include "UFinanceiroRegras.h"

#include "platform/data/Format.h"

namespace vemo::finance {

QString fTextoMoeda(Currency v)
{
    return QStringLiteral("R$ ") + formatFloat(QStringLiteral("#,##0.00"), v.rounded(2));
}

QString fSQLContasCondicao()
{
    // The text has no WHERE and no trailing space, so an appended clause must begin with a space
    // and can use the aliases B and CB. The inner join is what leaves out accounts without a
    // matching bank.
    return QStringLiteral("SELECT B.Cod_Banco, B.Nome || '  ' || CB.Cta_Numero || ' - ' || CB.Cta_Digito AS DscConta,"
                          " CB.ID_CtaBancaria FROM Bancos B INNER JOIN Cta_Bancarias CB ON B.Cod_Banco = CB.Cod_Banco");
}

QStringList fItensUnidade()
{
    return {QStringLiteral("%"), QStringLiteral("R$")};
}

QStringList fItensSimNao()
{
    return {QStringLiteral("Sim"), QStringLiteral("Não")};
}

QStringList fItensEmissaoBoleto()
{
    return {QStringLiteral("Empresa"), QStringLiteral("Banco")};
}

QStringList fItensEspecieDocumento()
{
    // Position plus one is the id: "Duplicata Mercantil - DM" is at index 10 and has id 11.
    // Inserting, removing or sorting entries would shift the ids after them.
    return {QStringLiteral("Aluguel - AL"),
            QStringLiteral("Apólice de seguro - AS"),
            QStringLiteral("Cheque - CH"),
            QStringLiteral("Contrato - C"),
            QStringLiteral("Contribuição Confederativa - CC"),
            QStringLiteral("Contribuição/Seguros - CS"),
            QStringLiteral("Dívida Ativa do Estado - DAE"),
            QStringLiteral("Dívida Ativa do Município - DAM"),
            QStringLiteral("Dívida Ativa da União - DAU"),
            QStringLiteral("Duplicata Mercantil/Indicação - DMI"),
            QStringLiteral("Duplicata Mercantil - DM"),
            QStringLiteral("Duplicata Rural - DR"),
            QStringLiteral("Duplicata de Serviço - DS"),
            QStringLiteral("Duplicata de Serviço/Indicação - DSI"),
            QStringLiteral("Fatura - F"),
            QStringLiteral("Letra de Câmbio - LC"),
            QStringLiteral("Mensalidade Escolar - ME"),
            QStringLiteral("Nota de Crédito Comercial - NCC"),
            QStringLiteral("Nota de Crédito de Exportação - NCE"),
            QStringLiteral("Nota de Crédito Insdustrial - NCI"),
            QStringLiteral("Nota de Crédito Rural - NCR"),
            QStringLiteral("Nota de Débito - NT"),
            QStringLiteral("Nota Promissória - NP"),
            QStringLiteral("Nota Promissória Rural "),
            QStringLiteral("Nota de Seguro - NS"),
            QStringLiteral("Outros "),
            QStringLiteral("Parcela de Consórcio - PC"),
            QStringLiteral("Recibo - RC"),
            QStringLiteral("Triplicata Mercantil - TM"),
            QStringLiteral("Triplicata de Serviço -TS"),
            QStringLiteral("Warrant - W")};
}

QStringList fItensTipoOperacao()
{
    return {QStringLiteral("Não Aplicável"), QStringLiteral("Entrada "), QStringLiteral("Liquidação"),
            QStringLiteral("Baixa"), QStringLiteral("Rejeitado")};
}

AbatimentosEditaveis fAbatimentosEditaveis(Currency vAbat_Ate, int iDias_AbatAte, Currency vAbat_AteVenc)
{
    // The days alone are enough to lock the due-date abatement: amount 0 with 5 days gives
    // bVencimento false, while bAntecipado still depends only on vAbat_AteVenc.
    return {vAbat_AteVenc.isZero(), vAbat_Ate.isZero() && iDias_AbatAte < 1};
}

bool fVariacaoObrigatoria(const QString& sCod_Banco)
{
    return sCod_Banco.trimmed() == QLatin1String("001");
}

bool fCaracterCodigoBanco(QChar c)
{
    // Explicit ranges instead of Qt's letter test, which would also accept accented letters such
    // as "ç".
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString fCaptionOcorrencia(int iTipo)
{
    return iTipo == 2 ? QStringLiteral("Ocorrências Bancária - Retorno") : QStringLiteral("Ocorrências Bancária - Remessa");
}

QStringList fItensTipoConta()
{
    return {QStringLiteral("Conta Caixa"),    QStringLiteral("Conta Corrente"), QStringLiteral("Conta Aplicação Financeira"),
            QStringLiteral("Conta Poupança"), QStringLiteral("CDB"),            QStringLiteral("Outro")};
}

bool fContaCaixa(int iTipo)
{
    // A negative kind, such as the -1 of a combo box with nothing selected, counts as a cash
    // account too.
    return iTipo <= 0;
}

FormatoTaxa fFormatoTaxa(int iUnidade)
{
    // Only unit 1 is an amount; any other value falls back to the percentage formats.
    if (iUnidade == 1)
        return {QStringLiteral("#,##0.00"), QStringLiteral("0.00")};
    return {QStringLiteral("##0.000%"), QStringLiteral("##0.000")};
}

bool fAgenciaComDigito(const QString& sCod_Banco)
{
    // The banks whose slips and files carry the agency's check digit; the
    // others' agencies have none (341, the cooperatives of 748, ...).
    static const QStringList comDigito = {QStringLiteral("001"), QStringLiteral("033"), QStringLiteral("104"),
                                          QStringLiteral("151"), QStringLiteral("237"), QStringLiteral("291"),
                                          QStringLiteral("353"), QStringLiteral("409"), QStringLiteral("422"),
                                          QStringLiteral("756")};
    // The comparison is on text after trimming, so the leading zeros matter: " 001 " is found, "1"
    // is not.
    return comDigito.contains(sCod_Banco.trimmed());
}

QStringList fItensLayoutArquivo()
{
    return {QStringLiteral("400 Posições"), QStringLiteral("240 Posições")};
}

QString fComandoContaNova(int iID_CtaBancaria, const QDate& dSaldo, Currency vSaldo)
{
    // The date pattern is fixed rather than taken from the locale. An invalid date becomes an
    // empty field, but its separator stays, so the field positions hold.
    return QStringLiteral("I%1;%2;%3;")
        .arg(iID_CtaBancaria)
        .arg(dSaldo.toString(QStringLiteral("dd/MM/yyyy")), vSaldo.rounded(2).toFixed(2));
}

Currency fTotalPercentual(const QList<Currency>& Percentuais)
{
    Currency total;
    // The parts are added unrounded: three of 33,3333 make 99,9999, shown as 100,00. Rounding each
    // part first would give 99,99 and the condition would be refused.
    for (const Currency p : Percentuais)
        total += p;
    return total;
}

QString fTotalPercentualTexto(Currency vTotal)
{
    return vTotal.rounded(2).toFixed(2);
}

bool fTotalAcima(Currency vTotal)
{
    // Rounded before comparing, so 100,004 is not above 100 but 100,006, shown as 100,01, is.
    return vTotal.rounded(2) > Currency::fromInt(100);
}

QString fMsgTotalParcelas(int iParcelas, Currency vTotal)
{
    // The count is tested first, since an empty list would otherwise be reported as a total below
    // 100%.
    if (iParcelas == 0)
        return QStringLiteral("Obrigatório o preenchimento das parcelas.");
    const Currency mostrado = vTotal.rounded(2);
    if (mostrado > Currency::fromInt(100))
        return QStringLiteral("Percentual total superior a 100%.");
    if (mostrado < Currency::fromInt(100))
        return QStringLiteral("Percentual total menor que 100%.");
    return QString();
}

int fNivelPlano(const QString& sCodigo)
{
    // Only the length is looked at, so the code must come without points: "0102" is level 2, but
    // "01.02" has five characters and gives 0.
    switch (sCodigo.trimmed().size()) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 7:
        return 3;
    default:
        return 0;
    }
}

QString fMascaraPlano(int iNivel)
{
    switch (iNivel) {
    case 2:
        return QStringLiteral("99.99;0; ");
    case 3:
        return QStringLiteral("99.99.999;0; ");
    default:
        return QStringLiteral("99;0; ");
    }
}

QString fTextoNoPlano(const QString& sCodigo, const QString& sDescricao)
{
    return fCodigoPlanoExibido(sCodigo) + QStringLiteral(" - ") + sDescricao;
}

QString fCodigoDoNo(const QString& sTexto, int iProfundidade)
{
    // The depth starts at 0 where the level starts at 1, and the lengths count the points: at
    // depth 1, "01.02 - Vendas" is cut to "01.02" and becomes "0102". The depth must match the
    // node, or the cut takes in part of the separator or loses digits.
    const int tamanho = iProfundidade <= 0 ? 2 : iProfundidade == 1 ? 5 : 9;
    return sTexto.left(tamanho).remove(u'.').trimmed();
}

QString fComandoRecodificaPlano(int iNivel, const QString& sAntigo, const QString& sNovo)
{
    // Both codes are filled in by one arg call, so a percent sign in the first is not taken for a
    // placeholder of the second.
    return QStringLiteral("A%1;%2;%3;").arg(iNivel).arg(sAntigo.trimmed(), sNovo.trimmed());
}

QString fComandoNovoPlano(int iNivel, const QString& sPai)
{
    // A group has no parent, which leaves its field empty but present: "N1;;".
    return QStringLiteral("N%1;%2;").arg(iNivel).arg(sPai.trimmed());
}

QString fComandoExcluiPlano(int iNivel, const QString& sCodigo)
{
    return QStringLiteral("E%1;%2;").arg(iNivel).arg(sCodigo.trimmed());
}

} // namespace vemo::finance
