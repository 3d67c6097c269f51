/*
 * A title is turned into the finished texts of its bank slip, keyed by the field names of the
 * form. fTextosBoleto drives the work: it prepares default texts, lets the bank class replace some
 * of them, then builds the addresses and documents and fills the Campos hash. fInstrucoesBoleto,
 * fDescontoBoleto and fEspecieBoleto supply single fields and can be called on their own. The
 * bank's formatting has to come before the fields are filled, because nosso número, carteira and
 * agency code are copied from the variables it changes.
 */
#include "bkBoletoTextos.h"

#include "bkBancos.h"

#include "platform/data/Format.h"

namespace vemo::cobranca {

namespace {

QString reais(Currency v)
{
    return QStringLiteral("R$ ") + formatFloat(QStringLiteral("#,##0.00"), v);
}

// Any casas other than 3 gives two decimals.
QString decimal(Currency v, int casas)
{
    return formatFloat(casas == 3 ? QStringLiteral("#,##0.000") : QStringLiteral("#,##0.00"), v);
}

QString data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Only the two known kinds get a mask; for any other kind the number goes out as it was stored.
// cnpjEscapado selects the company mask whose separators are escaped with backslashes and has no
// effect on a person's number.
QString documento(TTipoInscricao tipo, const QString& numero, bool cnpjEscapado)
{
    switch (tipo) {
    case tiPessoaFisica:
        return FormatarMascara(QStringLiteral("!000.000.000-00;0; "), numero);
    case tiPessoaJuridica:
        return FormatarMascara(cnpjEscapado ? QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; ")
                                            : QStringLiteral("!00.000.000/0000-00;0; "),
                               numero);
    default:
        return numero;
    }
}

} // namespace

// Each amount that is zero leaves its line out, so a title without conditions yields just its own
// Instrucoes. A unit of 1 means reais and any other value means a percentage: a fine of 2 with
// UniValorMulta 1 is printed as an amount with "R$ ", with UniValorMulta 2 as a percentage. Fine
// and interest percentages carry three decimals, discount and abatement two.
QStringList fInstrucoesBoleto(const TbkTitulo& t)
{
    QStringList r;
    // Starts with a space and ends with the full stop, so it is appended directly after the
    // amount.
    const QString ateVencimento = QStringLiteral(" para pagamento até o vencimento.");
    if (!t.ValorDesconto.isZero())
        r << QStringLiteral("Conceder desconto de ")
                + (t.UniValorDesconto == 1 ? reais(t.ValorDesconto) : decimal(t.ValorDesconto, 2) + QLatin1Char('%'))
                + ateVencimento;
    if (!t.ValorAbatimento.isZero()) {
        const QString quanto =
            t.UniValorAbatimento == 1 ? reais(t.ValorAbatimento) : decimal(t.ValorAbatimento, 2) + QLatin1Char('%');
        // An abatement may have a deadline of its own; without a valid DataAbatimento it falls
        // back to the due date wording.
        r << QStringLiteral("Conceder abatimento de ") + quanto
                + (t.DataAbatimento.isValid() ? QStringLiteral(" para pagamento até ") + data(t.DataAbatimento)
                                              : ateVencimento);
    }
    if (!t.ValorMulta.isZero())
        r << QStringLiteral("Cobrar multa por atraso de ")
                + (t.UniValorMulta == 1 ? reais(t.ValorMulta) + QLatin1Char('.')
                                        : decimal(t.ValorMulta, 3) + QStringLiteral("%."));
    if (!t.ValorMoraJuros.isZero())
        r << QStringLiteral("Cobrar juros de mora de ")
                + (t.UniValorMoraJuros == 1 ? reais(t.ValorMoraJuros) : decimal(t.ValorMoraJuros, 3) + QLatin1Char('%'))
                + QStringLiteral(" ao dia.");
    if (t.DataProtesto.isValid())
        r << QStringLiteral("Protestar no dia ") + data(t.DataProtesto);
    r << t.Instrucoes;
    return r;
}

// Percentages are left out, since they cannot be added to amounts in reais: a discount of 10 reais
// with an abatement of 5 percent gives 10. They still appear in the instruction lines.
Currency fDescontoBoleto(const TbkTitulo& t)
{
    Currency total;
    if (t.UniValorDesconto == 1)
        total += t.ValorDesconto;
    if (!t.ValorAbatimento.isZero() && t.UniValorAbatimento == 1)
        total += t.ValorAbatimento;
    return total;
}

QString fEspecieBoleto(const QString& codigoBanco, TEspecieDocumento especie)
{
    // The code is fitted to 3 digits before the comparison, so callers may pass it as stored or
    // already fitted.
    if (fCodigoBanco3(codigoBanco) == QLatin1String("399"))
        return {};
    switch (especie) {
    case edDuplicataMercantil: return QStringLiteral("DM");
    case edDuplicataMercantialIndicacao: return QStringLiteral("DMI");
    case edDuplicataServico: return QStringLiteral("DS");
    case edLetraCambio: return QStringLiteral("LC");
    case edNotaDebito: return QStringLiteral("ND");
    case edNotaPromissoria: return QStringLiteral("NP");
    case edNotaSeguro: return QStringLiteral("NS");
    case edOutros: return QStringLiteral("Outros");
    case edRecibo: return QStringLiteral("REC");
    // Any kind without a case of its own is printed as "DP".
    default: return QStringLiteral("DP");
    }
}

TbkTextosBoleto fTextosBoleto(const TbkTitulo& t)
{
    TbkTextosBoleto r;
    const TbkBanco& banco = t.Cedente.ContaBancaria.Banco;
    r.CodigoBanco = fCodigoBanco3(banco.Codigo());

    // These are the defaults that FormatarBoleto expects on entry and may overwrite through its
    // references. They reach the slip unchanged when the bank has no such operation, and the
    // agency code then stays empty.
    QString nossoNumero = t.NossoNumero + QLatin1Char('-') + t.DigitoNossoNumero();
    QString carteira = t.Carteira;
    QString agenciaCodigo;
    QString especieBanco;
    // Looked up with fClasseBanco because the operation is optional: fBancoComOperacao would raise
    // a message for a missing one, while here the defaults simply stand.
    if (const TbkClasseBanco* classe = fClasseBanco(QStringLiteral("TbkBanco") + r.CodigoBanco);
        classe && classe->FormatarBoleto)
        classe->FormatarBoleto(t, agenciaCodigo, nossoNumero, carteira, especieBanco);

    const QString nomeBanco = banco.Nome();
    r.Titulo = QStringLiteral("Cobrança - ") + nomeBanco + QStringLiteral(" - Sacado: ") + t.Sacado.Nome;
    // Kept in the result because both the bars and the digitable line come from it;
    // txtLinhaDigitavel3 is derived from this same object further down, so the two agree.
    r.CodigoBarras = t.CodigoBarra();

    const TbkEndereco& ec = t.Cedente.Endereco;
    const TbkEndereco& es = t.Sacado.Endereco;
    const QString docCedente =
        documento(t.Cedente.TipoInscricaoSacador, t.Cedente.NumeroCPFCGC, true);
    // The complement brings its own " - ", so an empty one leaves no stray separator: "Rua A",
    // "10" and no complement start the text as "Rua A,10 - B. ".
    const QString enderecoCedente = ec.Rua + QLatin1Char(',') + ec.Numero
        + (ec.Complemento.isEmpty() ? QString() : QStringLiteral(" - ") + ec.Complemento) + QStringLiteral(" - B. ")
        + ec.Bairro + QStringLiteral(" - ") + ec.Cidade + QLatin1Char('/') + ec.Estado.Texto() + QStringLiteral(" - ")
        + ec.CEP.Texto();
    const QString docSacado = documento(t.Sacado.TipoInscricao, t.Sacado.NumeroCPFCGC, false);
    // Has the same two cases as documento, so a number printed without a mask gets no "CPF: " or
    // "CNPJ: " either. The prefix goes into txtSacadoCPFCGC3 only; txtDocumento3 shows the
    // formatted number alone.
    const QString prefixoSacado = t.Sacado.TipoInscricao == tiPessoaFisica     ? QStringLiteral("CPF: ")
        : t.Sacado.TipoInscricao == tiPessoaJuridica                           ? QStringLiteral("CNPJ: ")
                                                                               : QString();
    const QString cepSacado = FormatarMascara(QStringLiteral("00000-000;0; "), es.CEP);
    const QString valorDocumento = formatFloat(QStringLiteral("#,##0.00"), t.ValorDocumento);
    const QString ruaSacado = (es.Rua + QStringLiteral(", ") + es.Numero + QStringLiteral("   ") + es.Complemento).toUpper();

    // The keys must match the control names of the form, as the texts are handed over by name.
    // Inserting a key twice replaces the earlier text.
    QHash<QString, QString>& c = r.Campos;
    // The same text in several fields of the slip.
    const auto poe = [&c](std::initializer_list<const char*> nomes, const QString& texto) {
        for (const char* nome : nomes)
            c.insert(QString::fromLatin1(nome), texto);
    };
    poe({"txtDataVencimento2", "txtDataVencimento3"}, data(t.DataVencimento));
    c[QStringLiteral("txtNomeCedente2")] = t.Cedente.Nome.toUpper();
    poe({"txtEnderecoCedente", "txtEnderecoCedente3"}, enderecoCedente);
    c[QStringLiteral("txtCpfCnpjCedente")] = QStringLiteral("CPF/CNPJ do Beneficiário: ") + docCedente
        + QStringLiteral(" - Agência/Código do Beneficiário: ") + agenciaCodigo;
    poe({"txtDataDocumento2", "txtDataDocumento3"}, data(t.DataDocumento));
    poe({"txtNumeroDocumento2", "txtNumeroDocumento3"}, t.NumeroDocumento);
    // Uses the text as the bank class left it, so the receipt, the compensation part and the
    // write-off field show the same number.
    poe({"txtNossoNumero2", "txtNossoNumero3", "txtCodigoBaixa3"}, nossoNumero);
    poe({"txtValorDocumento2", "txtValorDocumento3"}, valorDocumento);
    c[QStringLiteral("txtValorDescontoAbatimento2")] = formatFloat(QStringLiteral("#,##0.00"), fDescontoBoleto(t));
    poe({"txtValorCobrado2", "txtValorCobrado"}, valorDocumento);
    poe({"txtNomeSacado3", "txtSacadoNome3"}, t.Sacado.Nome.toUpper());
    c[QStringLiteral("txtDocumento3")] = docSacado;
    c[QStringLiteral("txtSacadoCPFCGC3")] = prefixoSacado + docSacado;
    c[QStringLiteral("txtCEP3")] = cepSacado;
    poe({"txtEnderecoSacado3", "txtSacadoRuaNumeroComplemento3"}, ruaSacado);
    c[QStringLiteral("txtBairro3")] = es.Bairro.toUpper();
    c[QStringLiteral("txtMunicipio3")] = es.Cidade.toUpper();
    c[QStringLiteral("txtUF3")] = es.Estado.Texto().toUpper();
    c[QStringLiteral("txtSacadoCEPBairroCidadeEstado3")] =
        (cepSacado + QStringLiteral("    ") + es.Bairro + QStringLiteral("    ") + es.Cidade + QStringLiteral("    ")
         + es.Estado.Texto())
            .toUpper();
    c[QStringLiteral("txtNomeBanco3")] = nomeBanco;
    // The printed code is the one stored in the bank, while the special case is decided on the
    // fitted code. Bank 748 prints "X" in place of its stored digit, giving "748-X".
    c[QStringLiteral("txtCodigoBanco3")] =
        banco.Codigo() + QLatin1Char('-') + (r.CodigoBanco == QLatin1String("748") ? QStringLiteral("X") : banco.Digito());
    // Bank 151 names its own agencies as the payment place.
    c[QStringLiteral("txtLocalPagamento3")] = (r.CodigoBanco == QLatin1String("151")
                                                   ? QStringLiteral("Pague preferencialmente na Nossa Caixa")
                                                   : t.LocalPagamento)
                                                  .toUpper();
    c[QStringLiteral("txtNomeCedente3")] = t.Cedente.Nome.toUpper() + QStringLiteral(" - ") + docCedente;
    c[QStringLiteral("txtAgenciaCodigoCedente3")] = agenciaCodigo;
    c[QStringLiteral("txtEspecieDocumento3")] = fEspecieBoleto(r.CodigoBanco, t.EspecieDocumento);
    // This fills a label, not a value: bank 104 has a different caption for the document kind.
    c[QStringLiteral("lblEspecieDocumento3")] =
        r.CodigoBanco == QLatin1String("104") ? QStringLiteral("Espécie doc") : QStringLiteral("PD");
    // Any acceptance value other than adSim prints "N".
    c[QStringLiteral("txtAceite3")] = t.AceiteDocumento == adSim ? QStringLiteral("S") : QStringLiteral("N");
    c[QStringLiteral("txtDataProcessamento3")] = data(t.DataProcessamento);
    poe({"txtUsoBanco3", "txtQuantidadeMoeda3", "txtValorMoeda3"}, QString());
    c[QStringLiteral("txtCarteira3")] = carteira;
    c[QStringLiteral("txtEspecieMoeda3")] = QStringLiteral("R$");
    c[QStringLiteral("txtInstrucoes3")] = fInstrucoesBoleto(t).join(QLatin1Char('\n'));
    c[QStringLiteral("txtItens")] = t.Itens.join(QLatin1Char('\n'));
    c[QStringLiteral("txtMensagem")] = t.Mensagem.join(QLatin1Char('\n'));
    // The compensation part gets these boxes as empty texts, while the discount sum is shown on
    // the receipt in txtValorDescontoAbatimento2.
    poe({"txtValorDescontoAbatimento3", "txtValorDescontoAbatimentoB3", "txtValorMoraMulta3", "txtValorMoraMultaB3",
         "txtValorCobrado3"},
        QString());
    c[QStringLiteral("txtLinhaDigitavel3")] = r.CodigoBarras.LinhaDigitavel();
    return r;
}

} // namespace vemo::cobranca
