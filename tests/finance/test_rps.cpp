// The RPS batch file and the municipality's return file: records checked field
// by field against their positions, the refusals, and the reading of a return.

#include "core/rules/UDocumentos.h"
#include "core/rules/UNotaFiscal.h"
#include "finance/URPS.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::finance;

namespace {

Currency valor(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto)).value();
}

// A field of a record, positions counted from 1 as the layout does.
QString pos(const QString& linha, int de, int ate)
{
    return linha.mid(de - 1, ate - de + 1);
}

EmpresaRPS empresa()
{
    EmpresaRPS e;
    e.ID_Empresa = 7;
    // As the company form stores it when typed as the municipality prints it.
    e.CCM_NIT = fCCMArmazenado(QStringLiteral("1.234.567-8"));
    e.Enquadramento = 0;
    return e;
}

RPS rps()
{
    RPS r;
    r.Cod_NF = 1234;
    r.Dta_Cad = QDate(2026, 3, 10);
    r.Tributacao = 0;
    r.Vlr_Total = valor("1000");
    r.Vlr_Liquido = valor("953.50");
    r.Vlr_PIS = valor("6.50");
    r.Vlr_Cofins = valor("30");
    r.Vlr_CSLL = valor("10");
    r.Vlr_IR = valor("15");
    r.Vlr_INSS = valor("110");
    r.Deducao_ISS = 1;
    r.Deducao_PCC = 0;
    r.Deducao_IR = 0;
    r.Deducao_INSS = 1;
    r.Cod_Servico = QStringLiteral("4030");
    r.PCT_ISS = 5;
    r.TF_Codigo = QStringLiteral("1.0401");
    r.TF_PctFederal = 13.45;
    r.TF_Fonte = QStringLiteral("IBPT");
    r.Nome_Cliente = QStringLiteral("Metalúrgica São João Ltda");
    r.Tipo_Pessoa = 1;
    r.Nro_Docto = QStringLiteral("12345678000195");
    r.IE_RG = QStringLiteral("110.042.490.114");
    r.CCM_NIT = QStringLiteral("9.876.543-2");
    r.Cod_Municipio = kMunicipioSaoPaulo;
    r.Tipo_End = QStringLiteral("R");
    r.Endereco = QStringLiteral("Rua da Consolação");
    r.End_Nro = QStringLiteral("100");
    r.Complemento = QStringLiteral("Sala 2");
    r.Bairro = QStringLiteral("Centro");
    r.Municipio = QStringLiteral("São Paulo");
    r.UF = QStringLiteral("SP");
    r.Cep = QStringLiteral("01302000");
    r.Email = QStringLiteral("rh@saojoao.com.br");
    r.Itens = {{valor("2"), QStringLiteral("Exame Admissional"), valor("1250.5"), valor("2501")},
               {valor("1"), QStringLiteral("Audiometria"), valor("40"), valor("40")}};
    return r;
}

TEST(ArquivoRPS, DetailRecordFieldByField)
{
    QString erro;
    const QString l = fRegistroDetalheRPS(empresa(), rps(), QDate(2026, 3, 10), &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    const QString desc = QStringLiteral("2   Exame Admissional - 1.250,50 Cada = 2.501,00|1   Audiometria - 40,00 Cada = "
                                        "40,00||Valor Liquido: R$ 953,50");
    struct Campo {
        int de, ate;
        QString esperado;
    };
    const QList<Campo> campos = {
        {1, 1, "6"},
        {2, 6, "RPS  "},
        {7, 11, "     "},
        {12, 23, "000000001234"},
        {24, 31, "20260310"},
        {32, 32, "T"},
        {33, 47, "000000000100000"}, // R$ 1.000,00 in cents
        {48, 62, "000000000000000"},
        {63, 67, "04030"},
        {68, 71, "0500"},
        {72, 72, "2"},
        {73, 73, "2"},
        {74, 87, "12345678000195"},
        {88, 95, "98765432"},
        {96, 107, "110042490114"},
        {108, 182, QStringLiteral("Metalúrgica São João Ltda").leftJustified(75)},
        {183, 185, "R  "},
        {186, 235, QStringLiteral("Rua da Consolação").leftJustified(50)},
        {236, 245, "100       "},
        {246, 275, QStringLiteral("Sala 2").leftJustified(30)},
        {276, 305, QStringLiteral("Centro").leftJustified(30)},
        {306, 355, QStringLiteral("São Paulo").leftJustified(50)},
        {356, 357, "SP"},
        {358, 365, "01302000"},
        {366, 440, QStringLiteral("rh@saojoao.com.br").leftJustified(75)},
        {441, 455, "000000000000650"}, // PIS withheld
        {456, 470, "000000000003000"}, // COFINS withheld
        {471, 485, "000000000000000"}, // INSS not withheld (Deducao_INSS 1)
        {486, 500, "000000000001500"}, // IR withheld
        {501, 515, "000000000001000"}, // CSLL withheld
        {516, 530, "000000000013450"}, // 13,45 % of R$ 1.000,00 = R$ 134,50
        {531, 535, "01345"},
        {536, 545, "IBPT      "},
        {546, 557, "000000000000"},
        {558, 569, QString(12, u' ')},
        {570, 576, "0000000"},
        {577, 786, QString(210, u' ')},
    };
    for (const Campo& c : campos)
        EXPECT_EQ(pos(l, c.de, c.ate), c.esperado) << "positions " << c.de << "-" << c.ate;
    EXPECT_EQ(l.mid(786), desc);
}

TEST(ArquivoRPS, DetailVariants)
{
    struct Caso {
        const char* nome;
        std::function<void(RPS&)> muda;
        int de, ate;
        QString esperado;
    };
    const QList<Caso> casos = {
        {"company kind 2: document kind 3, fourteen zeros", [](RPS& r) { r.Tipo_Pessoa = 2; }, 73, 87,
         "3" + QString(14, u'0')},
        {"individual: document kind 1", [](RPS& r) { r.Tipo_Pessoa = 0; r.Nro_Docto = "12345678909"; }, 73, 87,
         "100012345678909"},
        {"municipal registration outside Sao Paulo", [](RPS& r) { r.Cod_Municipio = 3304557; }, 88, 95, "00000000"},
        {"no state registration", [](RPS& r) { r.IE_RG.clear(); }, 96, 107, "000000000000"},
        {"taxed outside: client's municipality", [](RPS& r) { r.Tributacao = 1; r.Cod_Municipio = 3304557; }, 570, 576,
         "3304557"},
        {"long name cut to 75", [](RPS& r) { r.Nome_Cliente = QString(80, u'X'); }, 108, 182, QString(75, u'X')},
        {"ISS not withheld", [](RPS& r) { r.Deducao_ISS = 0; }, 72, 72, "1"},
        {"PCC exception: no PIS", [](RPS& r) { r.ExcFiscal_PCC = 0; }, 441, 455, QString(15, u'0')},
        {"IR exception", [](RPS& r) { r.ExcFiscal_IR = 0; }, 486, 500, QString(15, u'0')},
        {"INSS withheld", [](RPS& r) { r.Deducao_INSS = 0; }, 471, 485, "000000000011000"},
        {"rate 2 percent", [](RPS& r) { r.PCT_ISS = 2; }, 68, 71, "0200"},
        {"burden half a cent rounds away from zero", [](RPS& r) { r.TF_PctFederal = 13.455; r.Vlr_Total = valor("10"); },
         516, 530, "000000000000135"},
        {"burden 8,99 % of R$ 0,50 is 0,04495: 4 cents, rounded once",
         [](RPS& r) { r.TF_PctFederal = 8.99; r.Vlr_Total = valor("0,50"); }, 516, 530, "000000000000004"},
        {"burden just under half a cent beyond four decimals: 11,49995 cents",
         [](RPS& r) { r.TF_PctFederal = 1.015; r.Vlr_Total = valor("11,33"); }, 516, 530, "000000000000011"},
        {"burden of exactly 11,5 cents", [](RPS& r) { r.TF_PctFederal = 1.15; r.Vlr_Total = valor("10"); }, 516, 530,
         "000000000000012"},
        {"burden 13,45 % of R$ 2.501,00", [](RPS& r) { r.TF_PctFederal = 13.45; r.Vlr_Total = valor("2501"); }, 516,
         530, "000000000033638"},
        {"character outside the code page", [](RPS& r) { r.Bairro = QStringLiteral("Bairro \u4e2d"); }, 276, 305,
         QStringLiteral("Bairro ?").leftJustified(30)},
    };
    for (const Caso& c : casos) {
        RPS r = rps();
        c.muda(r);
        QString erro;
        const QString l = fRegistroDetalheRPS(empresa(), r, r.Dta_Cad, &erro);
        EXPECT_TRUE(erro.isEmpty()) << c.nome;
        EXPECT_EQ(pos(l, c.de, c.ate), c.esperado) << c.nome;
    }
}

TEST(ArquivoRPS, TaxationLetter)
{
    struct Caso {
        int trib, empresa, cliente, exc;
        char letra;
    } casos[] = {
        {1, 2, 0, 1, 'B'}, {1, 0, 0, 1, 'F'}, {1, 0, 0, 0, 'B'}, {0, 1, 2, 0, 'A'},
        {0, 1, 2, 1, 'T'}, {0, 1, 0, 0, 'T'}, {0, 0, 2, 0, 'T'},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fLetraTributacao(c.trib, c.empresa, c.cliente, c.exc), QChar(c.letra))
            << c.trib << c.empresa << c.cliente << c.exc;
}

TEST(ArquivoRPS, Description)
{
    RPS r = rps();
    r.Tipo_ExibeItens = 1;
    r.Descricao_Simpl = QStringLiteral("Serviços de medicina do trabalho");
    r.Obs = QStringLiteral("Contrato 12\r\nMarço");
    r.Vlr_TxAdm = valor("25");
    EXPECT_EQ(fDescricaoRPS(r), QStringLiteral("Taxas Administrativas - R$ 25,00 / Serviços de medicina do trabalho"
                                               "Contrato 12|Março||Valor Liquido: R$ 953,50"));
    // A lone LF (text pasted from elsewhere) breaks the line as CR LF does:
    // it is no "?" in the file.
    r.Obs = QStringLiteral("Contrato 12\nMarço\r\nAbril");
    EXPECT_TRUE(fDescricaoRPS(r).contains(QStringLiteral("Contrato 12|Março|Abril||")));
    EXPECT_FALSE(fRegistroDetalheRPS(empresa(), r, r.Dta_Cad).contains(u'?'));
    r.Vlr_TxAdm = Currency();
    r.Tipo_ExibeItens = 0;
    r.Obs.clear();
    r.Itens = QList<ItemRPS>(40, ItemRPS{valor("1"), QString(30, u'A'), valor("1"), valor("1")});
    const QString longa = fDescricaoRPS(r);
    EXPECT_EQ(longa.size(), 1000);
}

TEST(ArquivoRPS, WholeFileWithOwnDates)
{
    RPS a = rps(), b = rps();
    b.Cod_NF = 1233;
    b.Dta_Cad = QDate(2026, 3, 2);
    b.Vlr_Total = valor("50.25");
    const ArquivoRPS arq = fGeraArquivoRPS(empresa(), {a, b}, fDataEmissaoPadraoRPS());
    ASSERT_TRUE(arq.Ok()) << arq.Erro.toStdString();
    const QList<QByteArray> linhas = arq.Conteudo.split('\n');
    ASSERT_EQ(linhas.size(), 5); // header, 2 details, trailer, empty after the last CR LF
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(linhas[i].endsWith('\r')) << i;
    EXPECT_EQ(linhas[0], QByteArray("1002123456782026030220260310\r"));
    // ascending RPS number, each with its own registration date
    EXPECT_EQ(linhas[1].mid(11, 20), QByteArray("00000000123320260302"));
    EXPECT_EQ(linhas[2].mid(11, 20), QByteArray("00000000123420260310"));
    // accents in Windows-1252
    EXPECT_EQ(linhas[1].mid(107, 11), QByteArray("Metal\xfargica"));
    EXPECT_EQ(linhas[3], QByteArray("9" "0000002" "000000000105025" "000000000000000" "\r"));
    EXPECT_EQ(arq.Qtde, 2);
}

TEST(ArquivoRPS, PickedDateGoesEverywhere)
{
    const ArquivoRPS arq = fGeraArquivoRPS(empresa(), {rps()}, QDate(2026, 4, 1));
    ASSERT_TRUE(arq.Ok());
    const QList<QByteArray> linhas = arq.Conteudo.split('\n');
    EXPECT_EQ(linhas[0].mid(12, 16), QByteArray("2026040120260401"));
    EXPECT_EQ(linhas[1].mid(23, 8), QByteArray("20260401"));
}

TEST(ArquivoRPS, Refusals)
{
    struct Caso {
        const char* nome;
        std::function<void(RPS&)> muda;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {"RPS number of 13 digits", [](RPS& r) { r.Cod_NF = 1234567890123; }, "O RPS número 1234567890123: o campo Número RPS"},
        {"service code of 6 digits", [](RPS& r) { r.Cod_Servico = "123456"; }, "O RPS número 1234: o campo Código do Serviço"},
        {"document of 15 digits", [](RPS& r) { r.Nro_Docto = "123456789012345"; }, "O RPS número 1234: o campo CPF/CNPJ"},
        {"no NCM/NBS", [](RPS& r) { r.TF_Codigo.clear(); },
         "Operação abortada. Codigo NCM / NBS não encontrado. Preencha o campo \"Código NCM / NBS\" do código de serviço 4030"
         " na Tabela de Códigos de Serviço."},
        {"no items", [](RPS& r) { r.Itens.clear(); },
         "O RPS número 1234 do cliente Metalúrgica São João Ltda está sem itens, é obrigatório o preenchimento dos mesmos."},
    };
    for (const Caso& c : casos) {
        RPS r = rps();
        c.muda(r);
        const ArquivoRPS arq = fGeraArquivoRPS(empresa(), {rps(), r}, fDataEmissaoPadraoRPS());
        EXPECT_FALSE(arq.Ok()) << c.nome;
        EXPECT_TRUE(arq.Erro.startsWith(c.mensagem)) << c.nome << ": " << arq.Erro.toStdString();
        EXPECT_TRUE(arq.Conteudo.isEmpty()) << c.nome;
    }
    EmpresaRPS e = empresa();
    e.CCM_NIT = QStringLiteral("123456789");
    EXPECT_TRUE(fGeraArquivoRPS(e, {rps()}, fDataEmissaoPadraoRPS()).Erro.startsWith("A inscrição municipal da empresa"));
}

TEST(ArquivoRPS, MissingClientData)
{
    RPS r = rps();
    r.Nro_Docto = QStringLiteral("00000000000000");
    r.Bairro.clear();
    r.UF = QStringLiteral(" ");
    EXPECT_EQ(fPendenciasRPS({rps(), r}),
              QStringList({"O CNPJ do cliente Metalúrgica São João Ltda está em branco é necessário cadastrar!",
                           "É necessário informar o bairro do cliente Metalúrgica São João Ltda",
                           "É necessário informar a UF do cliente Metalúrgica São João Ltda"}));
}

TEST(ArquivoRPS, FileName)
{
    EXPECT_EQ(fNomeArquivoRPS(QDateTime(QDate(2026, 3, 9), QTime(14, 5)), 7), "RPS_202603_202603091405_7.TXT");
}

// --- Return file ------------------------------------------------------------------------------

// A return line "2" with the fields the reader takes.
QByteArray linhaRetorno(const QString& nfe, const QString& emissao, const QString& rps, const QString& dataRps,
                        char canc, const QString& dataCanc, const QString& servico = "000000000100000")
{
    QString l(622, u' ');
    const auto poe = [&l](int de, const QString& v) { l.replace(de - 1, v.size(), v); };
    poe(1, "2");
    poe(2, nfe);
    poe(10, emissao);
    poe(24, "AB12CD34");
    poe(32, "RPS  ");
    poe(42, rps);
    poe(54, dataRps);
    poe(419, QString(QChar::fromLatin1(canc)));
    poe(420, dataCanc);
    poe(448, servico);
    poe(463, "000000000000000");
    poe(478, "04030");
    poe(487, "000000000005000");
    poe(502, "000000000001500");
    poe(518, "2");
    poe(519, "12345678000195");
    poe(553, QStringLiteral("Metalúrgica São João Ltda"));
    return fTextoWindows1252(l.trimmed()) + "\r\n";
}

TEST(RetornoRPS, ReadsLinesAndTrailer)
{
    QByteArray f = "1001123456782026030120260331\r\n";
    f += linhaRetorno("00000321", "20260311093015", "000000001234", "20260310", ' ', "");
    f += linhaRetorno("00000322", "00000000000000", "000000000000", "", 'C', "00000000");
    f += "9" "0000002" "000000000100000" "000000000000000" "000000000100000" "000000000003000" "\r\n\r\nlixo";
    const RetornoRPS r = fLeRetornoRPS(f, QStringLiteral("12345678"));
    ASSERT_TRUE(r.Ok()) << r.Erro.toStdString();
    ASSERT_EQ(r.Notas.size(), 2);
    const NFeRetorno& a = r.Notas[0];
    EXPECT_EQ(a.Cod_NFe, 321);
    EXPECT_EQ(a.Dta_Emissao, QDate(2026, 3, 11));
    EXPECT_EQ(a.Hora_Emissao, QTime(9, 30, 15));
    EXPECT_EQ(a.Cod_Verificador, "AB12CD34");
    EXPECT_EQ(a.Cod_NF, 1234);
    EXPECT_EQ(a.Dta_Cad, QDate(2026, 3, 10));
    EXPECT_EQ(a.Situacao, 0);
    EXPECT_EQ(a.Vlr_Servico, valor("1000"));
    EXPECT_EQ(a.Vlr_ISS, valor("50"));
    EXPECT_EQ(a.Vlr_Credito, valor("15"));
    EXPECT_EQ(a.Cod_Servico, "04030");
    EXPECT_EQ(a.Tipo_Pessoa, 2);
    EXPECT_EQ(a.Nome_Cliente, QStringLiteral("Metalúrgica São João Ltda"));
    // no RPS, no emission; cancelled without a date
    const NFeRetorno& b = r.Notas[1];
    EXPECT_EQ(b.Cod_NF, 0);
    EXPECT_FALSE(b.Dta_Emissao.isValid());
    EXPECT_EQ(b.Situacao, 1);
    EXPECT_FALSE(b.Dta_Canc.isValid());
    EXPECT_TRUE(r.TemRodape);
    EXPECT_EQ(r.TotalServicos, valor("1000"));
    EXPECT_EQ(r.TotalISS, valor("1000"));
}

TEST(RetornoRPS, Refusals)
{
    const QByteArray cab = "1001123456782026030120260331\r\n";
    const QByteArray boa = linhaRetorno("00000321", "20260311093015", "000000001234", "20260310", ' ', "");
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        QString ccm;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {"another CCM", cab + boa, "87654321", "Operação abortada. Seu número da inscrição municipal não confere"},
        {"cut before its trailer", cab + boa, "12345678",
         "Operação abortada. O arquivo de retorno NF-e está incompleto"},
        {"letters in the NF-e number", cab + boa + linhaRetorno("0000X323", "", "", "", ' ', ""), "12345678",
         "Operação abortada. A linha 3 do arquivo de retorno NF-e é inválida: o número da NF-e \"0000X323\""},
        {"an impossible date", cab + linhaRetorno("00000321", "20261399093015", "", "", ' ', ""), "12345678",
         "Operação abortada. A linha 2 do arquivo de retorno NF-e é inválida: a data de emissão"},
        {"a cut line", cab + boa + "200000324\r\n", "12345678", "Operação abortada. A linha 3 do arquivo"},
        {"a malformed trailer", cab + boa + "9000000100000000010000x\r\n", "12345678",
         "Operação abortada. A linha 3 do arquivo de retorno NF-e é inválida: o total dos serviços"},
    };
    for (const Caso& c : casos) {
        const RetornoRPS r = fLeRetornoRPS(c.arquivo, c.ccm);
        EXPECT_FALSE(r.Ok()) << c.nome;
        EXPECT_TRUE(r.Erro.startsWith(c.mensagem)) << c.nome << ": " << r.Erro.toStdString();
        EXPECT_TRUE(r.Notas.isEmpty()) << c.nome; // nothing read is kept to be applied
    }
}

// A CCM typed as the municipality prints it goes out in the batch's header and
// comes back in the return's: the stored CCM reads the return it sent.
TEST(RetornoRPS, ACCMTypedWithPunctuationReadsItsOwnReturn)
{
    const QString guardado = fCCMArmazenado(QStringLiteral(" 1.234.567-8 "));
    EXPECT_EQ(guardado, QStringLiteral("12345678"));
    EmpresaRPS e = empresa();
    e.CCM_NIT = guardado;
    const ArquivoRPS enviado = fGeraArquivoRPS(e, {rps()}, fDataEmissaoPadraoRPS());
    ASSERT_TRUE(enviado.Ok()) << enviado.Erro.toStdString();
    const QByteArray ccmEnviado = enviado.Conteudo.mid(4, 8);
    EXPECT_EQ(ccmEnviado, QByteArray("12345678"));
    QByteArray retorno = "1001" + ccmEnviado + "2026030120260331\r\n";
    retorno += linhaRetorno("00000321", "20260311093015", "000000001234", "20260310", ' ', "");
    retorno += "9" "0000001" "000000000100000" "000000000000000" "000000000005000" "000000000001500" "\r\n";
    const RetornoRPS lido = fLeRetornoRPS(retorno, guardado);
    ASSERT_TRUE(lido.Ok()) << lido.Erro.toStdString();
    ASSERT_EQ(lido.Notas.size(), 1);
    EXPECT_EQ(lido.Notas[0].Cod_NF, 1234);
    // A 12-digit RPS number is read whole.
    QByteArray grande = "1001" + ccmEnviado + "2026030120260331\r\n";
    grande += linhaRetorno("00000321", "", "123456789012", "20260310", ' ', "");
    grande += "9" "0000001" "000000000100000" "000000000000000" "000000000005000" "000000000001500" "\r\n";
    const RetornoRPS doze = fLeRetornoRPS(grande, guardado);
    ASSERT_TRUE(doze.Ok()) << doze.Erro.toStdString();
    EXPECT_EQ(doze.Notas[0].Cod_NF, Q_INT64_C(123456789012));
    EXPECT_EQ(fCCMArmazenado(QStringLiteral("ISENTO")), QStringLiteral("ISENTO")) << "letters stay";
    // A CCM of 7 digits goes out zero-filled to 8 and its return is read;
    // another company's CCM is refused.
    e.CCM_NIT = fCCMArmazenado(QStringLiteral("123.456-7"));
    const ArquivoRPS curto = fGeraArquivoRPS(e, {rps()}, fDataEmissaoPadraoRPS());
    ASSERT_TRUE(curto.Ok()) << curto.Erro.toStdString();
    EXPECT_EQ(curto.Conteudo.mid(4, 8), QByteArray("01234567"));
    QByteArray retornoCurto = "1001" + curto.Conteudo.mid(4, 8) + "2026030120260331\r\n";
    retornoCurto += linhaRetorno("00000321", "", "000000001234", "20260310", ' ', "");
    retornoCurto += "9" "0000001" "000000000100000" "000000000000000" "000000000005000" "000000000001500" "\r\n";
    EXPECT_TRUE(fLeRetornoRPS(retornoCurto, e.CCM_NIT).Ok());
    EXPECT_FALSE(fLeRetornoRPS(retornoCurto, QStringLiteral("1234568")).Ok());
}

// --- Invoice cancellation ----------------------------------------------------------------------

TEST(CancelamentoNF, MonthAndYearOfEmission)
{
    const QDate hoje(2026, 3, 20);
    struct Caso {
        const char* nome;
        int situacao, status;
        QDate emissao;
        bool pode;
    } casos[] = {
        {"numbered, same month", 0, 2, QDate(2026, 3, 1), true},
        {"numbered, same month last year", 0, 2, QDate(2025, 3, 20), false},
        {"numbered, later month", 0, 3, QDate(2026, 2, 28), false},
        {"numbered, no emission date", 0, 2, QDate(), false},
        {"sent, not numbered, earlier month", 0, 1, QDate(2025, 12, 1), true},
        {"already cancelled", 1, 0, QDate(2026, 3, 1), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(rules::fPodeCancelarNF(c.situacao, c.status, c.emissao, hoje), c.pode) << c.nome;
}

TEST(CancelamentoNF, CommandBothWays)
{
    rules::ComandoCancelaNF c;
    c.iEmpresa = 1;
    c.iPedido = 52;
    c.iNF = 310;
    c.dCancelamento = QDate(2026, 3, 9);
    c.iTipoPedido = 1;
    c.iTipoFatura = 2;
    c.iPosicao = 2;
    c.bCancelaVenda = true;
    c.iUsuario = 7;
    EXPECT_EQ(rules::fComandoCancelaNF(c), "C1;52;310;;09/03/2026;1;2;2;0;7;");
    const auto lido = rules::fLeComandoCancelaNF("C1;52;310;44;09/03/2026;1;2;2;1;7;");
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->sFatura, "44");
    EXPECT_FALSE(lido->bCancelaVenda);
    for (const char* ruim : {"C1;52;310;;09/03/2026;1;2;2;0;7", "C1;52;310;;31/02/2026;1;2;2;0;7;",
                             "C1;52;x;;09/03/2026;1;2;2;0;7;", "C1;52;310;;09/03/2026;1;2;2;2;7;", "I1;2;"})
        EXPECT_FALSE(rules::fLeComandoCancelaNF(QString::fromLatin1(ruim))) << ruim;
}

} // namespace
