// What every bank's remittance writer keeps through the shared record
// writer: a number or an amount that does not fit its field, a negative
// amount and a due date before the due factor's first day stop the file
// with a message that names the title; a value at the field's limit is
// written whole.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkRegistraBancos.h"

#include <cstring>

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::u8;

namespace {

class RemessaCampos : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

// The worked title moved to the bank, with a number of its own.
void tituloDoBanco(TbkTitulo& t, const char* banco)
{
    test::pTituloExemplo(t);
    test::pTituloDoBanco(t, QString::fromLatin1(banco));
    t.SeuNumero = QStringLiteral("123");
}

QString naoCabe(const char* valor, const char* nosso, int digitos, int posicao)
{
    return QStringLiteral("O valor %1 do título (Seu número: 123 / Nosso número: %2 / Documento: 1234/1) não cabe "
                          "nos %3 dígitos do campo da posição %4 do arquivo remessa. O arquivo não foi gerado; "
                          "corrija o título e gere a remessa de novo.")
        .arg(QString::fromLatin1(valor), QString::fromLatin1(nosso))
        .arg(digitos)
        .arg(posicao);
}

QString negativo(const char* valor, const char* nosso, int posicao)
{
    return QStringLiteral("O valor %1 do título (Seu número: 123 / Nosso número: %2 / Documento: 1234/1) é "
                          "negativo e não pode ser escrito no campo da posição %3 do arquivo remessa. O arquivo não "
                          "foi gerado; corrija o título e gere a remessa de novo.")
        .arg(QString::fromLatin1(valor), QString::fromLatin1(nosso))
        .arg(posicao);
}

QString vencimento(const char* nosso)
{
    return u8("O vencimento 06/10/1997 do título (Seu número: 123 / Nosso número: %1 / Documento: 1234/1) é "
              "anterior a 07/10/1997, a data mais antiga que a cobrança bancária aceita. Corrija o vencimento do "
              "título.")
        .arg(QString::fromLatin1(nosso));
}

TEST_F(RemessaCampos, AValueThatDoesNotFitStopsTheFileNamingTheTitle)
{
    struct Caso {
        const char* banco;
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        QString mensagem; // empty: written, and the detail holds esperado at inicio
        int inicio;
        const char* esperado;
    } casos[] = {
        {"237", "a fine of 150,00 in four digits", [](TbkTitulo& t) { t.ValorMulta = Currency::fromInt(150); },
         naoCabe("150,00", "2", 4, 67), 0, ""},
        {"237", "a fine of 99,99 fills the four digits",
         [](TbkTitulo& t) { t.ValorMulta = Currency::fromRaw(999900); }, {}, 66, "29999"},
        {"237", "120 protest days", [](TbkTitulo& t) { t.DiasParaProtesto = 120; }, naoCabe("120", "2", 2, 159), 0, ""},
        {"237", "99 protest days", [](TbkTitulo& t) { t.DiasParaProtesto = 99; }, {}, 157, "0699"},
        {"001", "120 protest days", [](TbkTitulo& t) { t.DiasParaProtesto = 120; }, naoCabe("120", "12", 2, 392), 0, ""},
        {"341", "120 protest days", [](TbkTitulo& t) { t.DiasParaProtesto = 120; },
         naoCabe("120", "12345678", 2, 392), 0, ""},
        {"237", "a nosso número of twelve digits",
         [](TbkTitulo& t) { t.NossoNumero = QStringLiteral("123456789012"); },
         naoCabe("123456789012", "123456789012", 11, 71), 0, ""},
        {"237", "leading zeros are no digits of the number",
         [](TbkTitulo& t) { t.NossoNumero = QStringLiteral("000012345678901"); }, {}, 71, "12345678901"},
        // Past the agreement's range: refused as a number used up, never cut.
        {"001", "a nosso número of eleven digits, seven-digit agreement",
         [](TbkTitulo& t) { t.NossoNumero = QStringLiteral("12345678901"); },
         u8("Os nossos números que o banco 001 - Banco do Brasil dá a esta conta acabaram: o número 12345678901 do"
            " título (Seu número: 123 / Nosso número: 12345678901 / Documento: 1234/1) passa de 9999999999, o último da"
            " faixa, e o boleto não foi emitido (cortado, o número repetiria o de outro título). Peça ao banco um novo"
            " convênio e cadastre-o na conta de cobrança."),
         0, ""},
        {"001", "a value of 100.000.000.000,00", [](TbkTitulo& t) { t.ValorDocumento = Currency::fromInt(100000000000); },
         naoCabe("100.000.000.000,00", "12", 13, 127), 0, ""},
        {"001", "a negative value", [](TbkTitulo& t) { t.ValorDocumento = Currency::fromInt(-1); },
         negativo("-1,00", "12", 127), 0, ""},
        {"341", "a negative discount", [](TbkTitulo& t) { t.ValorDesconto = Currency::fromRaw(-500); },
         negativo("-0,05", "12345678", 180), 0, ""},
        {"237", "negative protest days are no protest", [](TbkTitulo& t) { t.DiasParaProtesto = -3; }, {}, 157,
         "0000"},
        {"001", "negative protest days", [](TbkTitulo& t) { t.DiasParaProtesto = -3; }, negativo("-3", "12", 392), 0,
         ""},
        {"001", "due before 07/10/1997", [](TbkTitulo& t) { t.DataVencimento = QDate(1997, 10, 6); },
         vencimento("12"), 0, ""},
        {"237", "due before 07/10/1997", [](TbkTitulo& t) { t.DataVencimento = QDate(1997, 10, 6); },
         vencimento("2"), 0, ""},
        {"341", "due before 07/10/1997", [](TbkTitulo& t) { t.DataVencimento = QDate(1997, 10, 6); },
         vencimento("12345678"), 0, ""},
        {"341", "due on 07/10/1997", [](TbkTitulo& t) { t.DataVencimento = QDate(1997, 10, 7); }, {}, 121, "071097"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + ": " + c.nome);
        QTemporaryDir pasta;
        TbkCobranca cobranca;
        cobranca.LayoutArquivo = laCNAB400;
        cobranca.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        TbkTitulo t;
        tituloDoBanco(t, c.banco);
        c.muda(t);
        cobranca.Titulos.Add(t);
        EXPECT_EQ(erroDe([&] { cobranca.GerarRemessa(); }), c.mensagem);
        EXPECT_EQ(QFile::exists(cobranca.NomeArquivo), c.mensagem.isEmpty());
        if (c.mensagem.isEmpty()) {
            const QStringList linhas = test::fLinhasRemessa(cobranca);
            ASSERT_GE(linhas.size(), 2);
            EXPECT_EQ(linhas[1].mid(c.inicio - 1, int(strlen(c.esperado))), QString::fromLatin1(c.esperado));
        }
    }
}

} // namespace
