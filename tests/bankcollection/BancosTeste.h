#pragma once
// Bank classes of the suites: a bank 001 whose free field is the one of the
// worked slip (bank 001, due 27/11/2007, R$ 1,00), and banks 104, 399 and
// 748 with their names, for the slip's bank rules. The banks' own classes
// come with their units; these stand in for them.

#include "bankcollection/cobranca/bkBancos.h"
#include "platform/data/Errors.h"
#include "support/PrintTexts.h"

#include <functional>

namespace vemo::test {

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// The message of the error fn raises; empty when it raises none.
inline QString erroDe(const std::function<void()>& fn)
{
    // Only vemo::Exception is caught; another type passes through to the test. An exception with
    // an empty message looks the same as no error.
    try {
        fn();
    } catch (const vemo::Exception& e) {
        return e.message();
    }
    return QString();
}

inline const QString kCampoLivreExemplo = QStringLiteral("0500940144816060680935031");

inline cobranca::TbkClasseBanco fBancoTeste(const char* codigo, const char* nome)
{
    cobranca::TbkClasseBanco c;
    c.NomeClasse = QStringLiteral("TbkBanco") + QString::fromLatin1(codigo);
    const QString n = QString::fromUtf8(nome);
    // The name is captured by value, because the callback outlives this call and its local n.
    c.GetNomeBanco = [n] { return n; };
    // Non-digits are dropped before the modulus 11, so punctuation in the number does not affect
    // the check digit.
    c.CalcularDigitoNossoNumero = [](const cobranca::TbkTitulo& t) {
        return cobranca::DigitoModulo11(cobranca::SomenteDigitos(t.NossoNumero));
    };
    c.GetCampoLivreCodigoBarra = [](const cobranca::TbkTitulo&) { return kCampoLivreExemplo; };
    return c;
}

inline void pRegistraBancosTeste()
{
    // std::pair deduces const char* for both members, which gives names of different lengths the
    // one type a braced list needs.
    for (const auto& [codigo, nome] : {std::pair{"001", "Banco do Brasil"}, std::pair{"104", "Caixa Econ. Federal"},
                                       std::pair{"399", "HSBC"}, std::pair{"748", "SICREDI"}}) {
        cobranca::TbkClasseBanco c = fBancoTeste(codigo, nome);
        // Only 001 gets a FormatarBoleto here; for the other three this function leaves it as
        // fBancoTeste does, unset. The comparison goes through QLatin1String because codigo is a
        // bare pointer and == would compare addresses.
        if (QLatin1String(codigo) == QLatin1String("001"))
            c.FormatarBoleto = [](const cobranca::TbkTitulo& t, QString& agencia, QString& nosso, QString& carteira,
                                  QString&) {
                // The worked title gives "0094-6/01448-1".
                agencia = t.Cedente.ContaBancaria.CodigoAgencia + QLatin1Char('-')
                    + t.Cedente.ContaBancaria.DigitoAgencia + QLatin1Char('/')
                    + t.Cedente.ContaBancaria.NumeroConta + QLatin1Char('-') + t.Cedente.ContaBancaria.DigitoConta;
                // Plain joining without padding: "0500940" and "6060680935" give
                // "05009406060680935".
                nosso = t.NumeroConvenio + t.NossoNumero;
                carteira = cobranca::AjustarCampo(t.Carteira, 2, false, QLatin1Char('0'));
            };
        // Registered last, with FormatarBoleto already in place, since c is gone after this pass
        // of the loop.
        cobranca::RegistraClasseBanco(c);
    }
}

// The worked title: bank 001, due 27/11/2007, R$ 1,00, with a beneficiary
// and a payer as the slip screen fills them.
inline void pTituloExemplo(cobranca::TbkTitulo& t)
{
    using namespace cobranca;
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("1"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0094");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("6");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("01448");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("1");
    t.Cedente.Nome = QStringLiteral("Clínica Exemplo Saúde Ocupacional Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.TipoInscricaoSacador = tiPessoaJuridica;
    // Bare digits; kCnpjCedenteTeste and kCnpjSacadoTeste in CNABTeste.h hold this number and the
    // payer's with punctuation.
    t.Cedente.NumeroCPFCGC = QStringLiteral("11222333000181");
    t.Cedente.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Cedente.Endereco.Numero = QStringLiteral("100");
    t.Cedente.Endereco.Bairro = QStringLiteral("Centro");
    t.Cedente.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Cedente.Endereco.Estado = QStringLiteral("SP");
    t.Cedente.Endereco.CEP = QStringLiteral("01001000");
    t.Cedente.Endereco.EMail = QStringLiteral("cobranca@clinica.exemplo.com.br");
    t.Sacado.Nome = QStringLiteral("Indústria Modelo S.A.");
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("44555666000199");
    t.Sacado.Endereco.Rua = QStringLiteral("Av. Brasil");
    t.Sacado.Endereco.Numero = QStringLiteral("2000");
    t.Sacado.Endereco.Complemento = QStringLiteral("Galpão 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Distrito Industrial");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campinas");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    t.Sacado.Endereco.CEP = QStringLiteral("13050000");
    t.Sacado.Endereco.EMail = QStringLiteral("financeiro@modelo.exemplo.com.br");
    // pTituloBancoTeste keeps this number, the agreement and the wallet wherever a suite gives
    // null for them, so a change here reaches those suites too.
    t.NossoNumero = QStringLiteral("6060680935");
    t.NumeroConvenio = QStringLiteral("0500940");
    t.NumeroDocumento = QStringLiteral("1234/1");
    t.Carteira = QStringLiteral("18");
    t.EspecieDocumento = edDuplicataServico;
    // Fixed dates, so what is derived from them does not depend on the day the tests run.
    t.DataDocumento = QDate(2007, 11, 12);
    t.DataProcessamento = QDate(2007, 11, 12);
    t.DataVencimento = QDate(2007, 11, 27);
    // One whole real, not one cent; the item text below repeats the amount and has to be changed
    // with it.
    t.ValorDocumento = Currency::fromInt(1);
    t.Itens = QStringList{QStringLiteral("Exame admissional - 1 x R$ 1,00")};
    t.Mensagem = QStringList{QStringLiteral("Obrigado pela preferência.")};
}

// The worked title moved to one of the banks' library (001 with a seven-digit
// agreement, 104 wallet 01 and beneficiary code 200456, 237 wallet 9, 341
// agency 0057 and wallet 109, 748 agency 010102 and wallet 01, 756 agency 4321 and wallet 01).
inline void pTituloDoBanco(cobranca::TbkTitulo& t, const QString& banco)
{
    // The code is matched as three-digit text. "1" instead of "001" matches no branch and ends
    // with the values of the last one.
    cobranca::TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(banco);
    // Set for whichever bank is given. Banks 399 and 104 replace the code further down but keep
    // the digit 7.
    t.Cedente.CodigoCedente = QStringLiteral("12345");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
    // Banks 041 (agency 123, account 12345, nosso número 264), 399 (CNR, code
    // 1234567), 409, 422 (wallet 1) and 479: nosso número 12345 but for 041.
    if (QStringList{"041", "399", "409", "422", "479"}.contains(banco)) {
        // For 409 and 479 this is the last change: agency 0094, account 01448-1 and wallet 18 stay
        // from the worked title.
        t.NossoNumero = QStringLiteral("12345");
        if (banco == QLatin1String("041")) {
            conta.CodigoAgencia = QStringLiteral("123");
            conta.NumeroConta = QStringLiteral("12345");
            t.Carteira = QStringLiteral("1");
            t.NossoNumero = QStringLiteral("264");
        } else if (banco == QLatin1String("399")) {
            t.Cedente.CodigoCedente = QStringLiteral("1234567");
        } else if (banco == QLatin1String("422")) {
            t.Carteira = QStringLiteral("1");
        }
        // Without this return the final else would overwrite the title with agency 0057, account
        // 12345-7 and wallet 109.
        return;
    }
    // Banks 033 and 353 wallet 101, 151 (modality 03) and 021 wallet 2.
    if (banco == QLatin1String("033") || banco == QLatin1String("353")) {
        // Agency and account stay as the worked title has them; only the wallet and the number
        // change.
        t.Carteira = QStringLiteral("101");
        t.NossoNumero = QStringLiteral("1234567");
        return;
    }
    if (banco == QLatin1String("151")) {
        // The modality 03 is the first two digits of the account number.
        conta.NumeroConta = QStringLiteral("03123456");
        conta.DigitoConta = QStringLiteral("7");
        // The wallet is a word here, so code that reads it cannot assume digits.
        t.Carteira = QStringLiteral("COBSIM");
        t.NossoNumero = QStringLiteral("12345678");
        return;
    }
    if (banco == QLatin1String("021")) {
        // The account's check digit is not set and stays 1 from the worked title.
        conta.NumeroConta = QStringLiteral("1234567890");
        t.Carteira = QStringLiteral("2");
        t.NossoNumero = QStringLiteral("12345678");
        return;
    }
    if (banco == QLatin1String("001")) {
        t.NumeroConvenio = QStringLiteral("1234567");
        t.NossoNumero = QStringLiteral("12");
        t.Carteira = QStringLiteral("18");
    } else if (banco == QLatin1String("104")) {
        conta.CodigoAgencia = QStringLiteral("1234");
        t.Cedente.CodigoCedente = QStringLiteral("200456");
        t.Carteira = QStringLiteral("01");
        t.NossoNumero = QStringLiteral("123");
    } else if (banco == QLatin1String("237")) {
        conta.CodigoAgencia = QStringLiteral("1234");
        // The worked account without its leading zero; its digit 1 stays.
        conta.NumeroConta = QStringLiteral("1448");
        t.Carteira = QStringLiteral("9");
        t.NossoNumero = QStringLiteral("2");
    } else if (banco == QLatin1String("748")) {
        // Agency 0101, branch 02.
        conta.CodigoAgencia = QStringLiteral("010102");
        t.Carteira = QStringLiteral("01");
        t.NossoNumero = QStringLiteral("123");
    } else if (banco == QLatin1String("756")) {
        conta.CodigoAgencia = QStringLiteral("4321");
        t.Carteira = QStringLiteral("01");
        t.NossoNumero = QStringLiteral("46");
    } else {
        // Reached by 341 and by any code not named above, so a bank added without its own branch
        // silently gets these values.
        conta.CodigoAgencia = QStringLiteral("0057");
        conta.NumeroConta = QStringLiteral("12345");
        conta.DigitoConta = QStringLiteral("7");
        t.Carteira = QStringLiteral("109");
        t.NossoNumero = QStringLiteral("12345678");
    }
}

// The worked title moved to one of banks 038, 244, 275, 291, 320, 347, 356,
// 389, 394 and 745: agency 0057, account 1448-1, beneficiary code 123456-7,
// wallet 1, nosso número 123.
inline void pTituloDosBancosRestantes(cobranca::TbkTitulo& t, const QString& banco)
{
    // The values are the same for each code, so differences between two banks' results come from
    // their classes. The code is not checked against kBancosRestantes, and the agency digit 6 and
    // the agreement stay from the worked title.
    cobranca::TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(banco);
    conta.CodigoAgencia = QStringLiteral("0057");
    conta.NumeroConta = QStringLiteral("1448");
    conta.DigitoConta = QStringLiteral("1");
    t.Cedente.CodigoCedente = QStringLiteral("123456");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
    t.Carteira = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("123");
}

// The codes that pTituloDosBancosRestantes is meant for, kept as text so that "038" does not lose
// its zero.
inline const QStringList kBancosRestantes = {"038", "244", "275", "291", "320", "347", "356", "389", "394", "745"};

} // namespace vemo::test
