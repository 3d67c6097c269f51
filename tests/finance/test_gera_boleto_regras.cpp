// The slip runs' rules without a screen or a server: the slip row onto the
// bank title (a natural-person payer, the payer's copy address, species 10
// and 11, abatement and protest dates, the batch items and the invoices'
// message), the PDF's place whatever the payer's name holds, the launcher's
// parameters and the report of a run's outcomes.

#include "finance/UGera_BoletoRegras.h"

#include "platform/data/Currency.h"

#include <QVariantMap>

#include <QDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::cobranca;
using namespace vemo::finance;

namespace {

// A call of a function named u8, not the u8 string prefix, because a parenthesis and not a quote
// follows the name. Accented text goes through it so that both the rows and the expected values
// are decoded as UTF-8.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// A slip row of a natural-person payer at his own address, as the server
// sends it.
QVariantMap linhaPessoaFisica()
{
    // The values are picked so that each rule shows in the result: punctuated CPF and CNPJ, an
    // empty street type, a document number sent as a double, an empty second instruction between
    // two filled ones, and null for the copy address, observation and items. RowVariantsOnTheTitle
    // starts from this same row, so a change here moves the expected values of both tests.
    return {
        {"ID_Empresa", 1}, {"ID_Titulo", 1534}, {"Nro_Docto", 1000880.0}, {"Parcela", 2},
        {"Dta_Emissao", QDate(2024, 2, 5)}, {"Dta_Vencimento", QDate(2024, 3, 5)}, {"ID_EspecieDocumento", 13},
        {"Nosso_Numero", 123456}, {"Vlr_Liquido", QVariant::fromValue(*Currency::parse(QStringLiteral("1234,56")))},
        {"Orig_Registro", 0}, {"Cod_Carteira", "17"}, {"Cod_Variacao", "019"}, {"Aceite_Docto", 1},
        {"Impr_Boleto", 0}, {"Nome_Sacado", u8("João da Silva")}, {"SCNPJ", "123.456.789-09"}, {"STipo_Pessoa", 0},
        {"STipo_End", ""}, {"SEndereco", "Rua das Flores"}, {"SEnd_Nro", "12"}, {"SBairro", "Centro"},
        {"SComplemento", "ap 3"}, {"SCep", "01001-000"}, {"SUF", "SP"}, {"SMunicipio", u8("São Paulo")},
        {"SEmail", "joao@exemplo.com.br"}, {"SEmail_Copia", QVariant()}, {"Cod_Banco", "1"}, {"Ag_Codigo", "1234"},
        {"Ag_Digito", "5"}, {"Cta_Numero", "98765"}, {"Cta_Digito", "4"}, {"Ced_Codigo", "445566"},
        {"Ced_Digito", "7"}, {"Nro_Contrato", 1234567}, {"Abat_Ate", 0.0}, {"Uni_AbatAte", 0}, {"Dias_AbatAte", 0},
        {"Abat_AteVenc", 2.5}, {"Uni_AbatAteVenc", 0}, {"Desc_AteVenc", 1.0}, {"Uni_DescAteVenc", 1},
        {"Multa_AposVenc", 2.0}, {"Uni_MultaAposVenc", 0}, {"Juros_DiaAtraso", 0.033}, {"Uni_JurosDiaAtraso", 0},
        {"Dias_Protestar", 0}, {"Local_Pgto", u8("Pagável em qualquer banco")}, {"Instrucao1", u8("Não receber após 30 dias")},
        {"Instrucao2", ""}, {"Instrucao3", "Multa de 2%"}, {"Nome_Cedente", u8("Clínica Modelo Ltda")},
        {"CCNPJ", "11.222.333/0001-81"}, {"CTipo_Pessoa", 1}, {"CTipo_End", "Av."}, {"CEndereco", "Paulista"},
        {"CEnd_Nro", "1000"}, {"CBairro", "Bela Vista"}, {"CCep", "01310100"}, {"CUF", "SP"},
        {"CMunicipio", u8("São Paulo")}, {"CEmail", "financeiro@clinica.com.br"}, {"Obs_Boleto", QVariant()},
        {"Cod_NFes", ""}, {"Itens_Boleto", QVariant()},
    };
}

CampoBoleto campos(const QVariantMap& linha)
{
    // The lambda holds its own copy of the row, so it stays valid when the argument is a
    // temporary, as in campos(linhaPessoaFisica()). A column missing from the row comes back as an
    // invalid QVariant, not as an error.
    return [linha](const char* nome) { return linha.value(QString::fromLatin1(nome)); };
}

// Fills one title from the unchanged base row and checks each group of its fields: payer,
// beneficiary, numbers, dates, codes and text lists.
TEST(RegrasBoleto, NaturalPersonPayerFillsTheTitle)
{
    TbkTitulo t;
    // The three lists start with a line from an earlier slip, so the test proves that filling a
    // title replaces them. If they were merely appended to, a title reused within a run would
    // carry one payer's text onto the next slip.
    t.Instrucoes << QStringLiteral("da corrida anterior");
    t.Itens << QStringLiteral("da corrida anterior");
    t.Mensagem << QStringLiteral("da corrida anterior");
    pPreencheTituloBoleto(t, campos(linhaPessoaFisica()));

    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    // The document number is reduced to its digits: 123.456.789-09 becomes 12345678909. The postal
    // code and the beneficiary's CNPJ below follow the same rule.
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, QStringLiteral("12345678909"));
    EXPECT_EQ(t.Sacado.Nome, u8("João da Silva"));
    EXPECT_EQ(t.Sacado.Endereco.Rua, QStringLiteral("Rua das Flores")); // no type: the street alone
    EXPECT_EQ(t.Sacado.Endereco.CEP.Texto(), QStringLiteral("01001000"));
    EXPECT_EQ(t.Sacado.Endereco.Cidade, u8("São Paulo"));
    EXPECT_EQ(t.Sacado.Endereco.EMail, QStringLiteral("joao@exemplo.com.br"));

    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.TipoInscricaoSacador, tiPessoaJuridica);  // the kind the slip prints the document by
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("11222333000181"));
    EXPECT_EQ(t.Cedente.Endereco.Rua, QStringLiteral("Av. Paulista"));
    // The row has the bank as "1"; the title must give the three-digit form, padded with zeros on
    // the left.
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("001"));
    // The code goes in without its check digit: Ced_Digito is 7 in the row and must not be joined
    // to 445566.
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("445566"));
    EXPECT_EQ(t.NumeroConvenio, QStringLiteral("1234567"));

    // Built from the title's ID and the instalment, 1534 and 2, behind a Q. NumeroDocumento below
    // uses the document number instead, so the two differ for the same slip.
    EXPECT_EQ(t.SeuNumero, QStringLiteral("Q1534-2"));
    // Nro_Docto arrives as the double 1000880.0 and must print as a plain integer, with no
    // decimals or exponent, before the instalment is added.
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("1000880-2"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("123456"));
    EXPECT_EQ(t.ValorDocumento, *Currency::parse(QStringLiteral("1234,56")));
    EXPECT_EQ(t.DataDocumento, QDate(2024, 2, 5));
    // The processing date repeats the issue date of the row and not the day of the run, which also
    // keeps this test independent of the clock.
    EXPECT_EQ(t.DataProcessamento, QDate(2024, 2, 5));
    EXPECT_EQ(t.DataVencimento, QDate(2024, 3, 5));
    // The column runs opposite to what its number suggests: 1 gives adNao, and 0 gives adSim, as
    // the bank-issued case of the next test shows.
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.EspecieDocumento, edDuplicataServico);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    // The daily interest has three decimals, so the amount must not be rounded to cents on its way
    // to the title: 0.033 would become 0.03.
    EXPECT_EQ(t.ValorMoraJuros, *Currency::parse(QStringLiteral("0,033")));
    // Uni_DescAteVenc is the one unit column set to 1 in the base row, so taking the unit from a
    // neighbouring column would give 0 here.
    EXPECT_EQ(t.UniValorDesconto, 1);
    EXPECT_EQ(t.LocalPagamento, u8("Pagável em qualquer banco"));
    // The empty Instrucao2 leaves no blank line: the third instruction moves up to second place.
    EXPECT_EQ(t.Instrucoes, (QStringList{u8("Não receber após 30 dias"), QStringLiteral("Multa de 2%")}));
    EXPECT_TRUE(t.Itens.isEmpty());
    EXPECT_TRUE(t.Mensagem.isEmpty());
}

TEST(RegrasBoleto, RowVariantsOnTheTitle)
{
    // Each case lists just the columns that differ from the base row and a check on the resulting
    // title, so a new rule needs one entry and no new fixture.
    struct Caso {
        const char* nome;
        QVariantMap mudancas;
        std::function<void(const TbkTitulo&)> confere;
    } casos[] = {
        {"the payer's finance copy joins his address",
         {{"SEmail_Copia", "nfe@ex.com.br; contas@ex.com.br"}},
         [](const TbkTitulo& t) {
             // The copy text is appended after one semicolon and otherwise left as typed,
             // including the space after its own separator.
             EXPECT_EQ(t.Sacado.Endereco.EMail, QStringLiteral("joao@exemplo.com.br;nfe@ex.com.br; contas@ex.com.br"));
         }},
        {"a company payer with a street type",
         {{"STipo_Pessoa", 1}, {"STipo_End", "R."}},
         [](const TbkTitulo& t) {
             EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaJuridica);
             // The street type and the street are joined by one space; the base row, with an empty
             // type, must give the street with no leading space.
             EXPECT_EQ(t.Sacado.Endereco.Rua, QStringLiteral("R. Rua das Flores"));
         }},
        {"species 10 is DMI", {{"ID_EspecieDocumento", 10}},
         [](const TbkTitulo& t) { EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantialIndicacao); }},
        {"species 11 is DM", {{"ID_EspecieDocumento", 11}},
         [](const TbkTitulo& t) { EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil); }},
        {"species 31 is the warrant", {{"ID_EspecieDocumento", 31}},
         [](const TbkTitulo& t) { EXPECT_EQ(t.EspecieDocumento, edWarrant); }},
        {"an unknown species is others", {{"ID_EspecieDocumento", 0}},
         [](const TbkTitulo& t) { EXPECT_EQ(t.EspecieDocumento, edOutros); }},
        {"early abatement with days: its date before the due date",
         {{"Abat_Ate", 3.0}, {"Uni_AbatAte", 1}, {"Dias_AbatAte", 5}},
         [](const TbkTitulo& t) {
             // With days given, the early abatement wins over the due-date one: the value is 3
             // from Abat_Ate and not 2.5 from Abat_AteVenc, and the unit must come from the same
             // set of columns.
             EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(3));
             EXPECT_EQ(t.UniValorAbatimento, 1);
             // Five days back from 5 March 2024 is 29 February, since 2024 is a leap year; plain
             // calendar days are counted.
             EXPECT_EQ(t.DataAbatimento, QDate(2024, 2, 29));
         }},
        {"early abatement without days: the due-date one, no date",
         {{"Abat_Ate", 3.0}, {"Dias_AbatAte", 0}},
         [](const TbkTitulo& t) {
             // Zero days switch the early abatement off even though Abat_Ate holds 3, so the value
             // falls back to Abat_AteVenc, 2.5, and the date stays invalid.
             EXPECT_EQ(t.ValorAbatimento, *Currency::parse(QStringLiteral("2,5")));
             EXPECT_FALSE(t.DataAbatimento.isValid());
         }},
        {"protest days give the protest date", {{"Dias_Protestar", 10}},
         [](const TbkTitulo& t) {
             EXPECT_EQ(t.DiasParaProtesto, 10);
             // Counted forward from the due date, not from the issue date: 5 March plus 10 days.
             EXPECT_EQ(t.DataProtesto, QDate(2024, 3, 15));
         }},
        {"a wallet the bank issues", {{"Impr_Boleto", 1}, {"Aceite_Docto", 0}},
         [](const TbkTitulo& t) {
             EXPECT_EQ(t.EmissaoBoleto, ebBancoEmite);
             EXPECT_EQ(t.AceiteDocumento, adSim);
         }},
        {"a batch instalment carries its items",
         {{"Orig_Registro", 1}, {"Itens_Boleto", u8("2 - Exame admissional\n1 - Audiometria")}},
         [](const TbkTitulo& t) {
             // The items come as one text and are split at the line breaks, keeping their order.
             // Orig_Registro must be 1 for this; the next case sends items with 0 and expects
             // none.
             EXPECT_EQ(t.Itens, (QStringList{u8("2 - Exame admissional"), QStringLiteral("1 - Audiometria")}));
         }},
        {"items of an instalment not from a batch are ignored",
         {{"Orig_Registro", 0}, {"Itens_Boleto", "2 - Exame"}},
         [](const TbkTitulo& t) { EXPECT_TRUE(t.Itens.isEmpty()); }},
        {"the invoices and the observation make the message",
         {{"Cod_NFes", "RPS: 0000012, NFe: 0000345, "}, {"Obs_Boleto", u8("Referente a março")}},
         [](const TbkTitulo& t) {
             // The trailing comma and space of the invoice list are cut off, and the invoices come
             // before the observation, each on its own line.
             EXPECT_EQ(t.Mensagem, (QStringList{QStringLiteral("RPS: 0000012, NFe: 0000345"), u8("Referente a março")}));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QVariantMap linha = linhaPessoaFisica();
        // The changes overwrite a fresh copy of the base row, and the title below is new too, so
        // no case sees what another one left behind. A misspelt column name would be added
        // silently and the base value would stay in force.
        for (auto it = c.mudancas.cbegin(); it != c.mudancas.cend(); ++it)
            linha[it.key()] = it.value();
        TbkTitulo t;
        pPreencheTituloBoleto(t, campos(linha));
        c.confere(t);
    }
}

TEST(RegrasBoleto, MessageLines)
{
    // The trailing separator must go without touching the rest of the text, and a part that is
    // empty or just spaces adds no line. With nothing to say the list is empty, not a list holding
    // one empty string.
    struct Caso {
        const char* notas;
        const char* obs;
        QStringList esperado;
    } casos[] = {
        {"RPS: 0000012, NFe: 0000345, ", "", {QStringLiteral("RPS: 0000012, NFe: 0000345")}},
        {"NFe: 12345678, ", "", {QStringLiteral("NFe: 12345678")}},
        {"", "Obs", {QStringLiteral("Obs")}},
        {"", "  ", {}},
        {"", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.notas);
        EXPECT_EQ(fMensagemBoleto(QString::fromUtf8(c.notas), QString::fromUtf8(c.obs)), c.esperado);
    }
}

// The PDF lies in BOLETOS/mmyyyy of the program folder whatever the payer's
// name holds: separators, drive letters, dots and wildcards go.
TEST(RegrasBoleto, PdfFileNameStaysInItsFolder)
{
    // This folder ends in a slash, while the last check of the test passes one without it; both
    // must give exactly one slash before BOLETOS.
    const QString pasta = QStringLiteral("/opt/vemo/");
    const QString inicio = QStringLiteral("/opt/vemo/BOLETOS/032024/Boleto_");
    struct Caso {
        // The payer's name and the expected tail of the path after "Boleto_". Dots do stay, as in
        // "Ltda."; with the separators removed, "../../etc/passwd" turns into the single name
        // "....etcpasswd". Tabs and line breaks are dropped as well.
        const char* nome;
        const char* arquivo;
    } casos[] = {
        {"João da Silva", "João da Silva_12345678909_Venc_05032024.pdf"},
        {"A/B\\C Ltda.", "ABC Ltda._12345678909_Venc_05032024.pdf"},
        {"../../etc/passwd", "....etcpasswd_12345678909_Venc_05032024.pdf"},
        {"C:\\Windows\\x", "CWindowsx_12345678909_Venc_05032024.pdf"},
        {"Nome*?\"<>|:", "Nome_12345678909_Venc_05032024.pdf"},
        {"Tab\there\nnova", "Tabherenova_12345678909_Venc_05032024.pdf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo =
            fArquivoPdfBoleto(pasta, QString::fromUtf8(c.nome), QStringLiteral("123.456.789-09"), QDate(2024, 3, 5));
        EXPECT_EQ(arquivo, inicio + QString::fromUtf8(c.arquivo));
        // Two slashes belong to /opt/vemo, one each leads to BOLETOS, the month folder and the
        // file. A sixth would mean that the name opened a folder of its own.
        EXPECT_EQ(arquivo.count(QLatin1Char('/')), 5);
    }
    EXPECT_EQ(fArquivoPdfBoleto(QStringLiteral("/opt/vemo"), QStringLiteral("X"), QStringLiteral("1"), QDate(2025, 12, 31)),
              QStringLiteral("/opt/vemo/BOLETOS/122025/Boleto_X_1_Venc_31122025.pdf"));
}

// A payer's second slip due on the same day gets its own file; a third too.
TEST(RegrasBoleto, SameNameInOneRunGetsTheDocument)
{
    // Carries the names already given out from call to call. The caller must keep one set for the
    // whole run, since a new one would hand out the same name again.
    QSet<QString> usados;
    const QString nome = QStringLiteral("/p/BOLETOS/032024/Boleto_X_1_Venc_05032024.pdf");
    EXPECT_EQ(fArquivoPdfUnico(nome, QStringLiteral("7002-1"), usados), nome);
    // The document goes before the extension, so the file is still a .pdf.
    EXPECT_EQ(fArquivoPdfUnico(nome, QStringLiteral("7002-2"), usados),
              QStringLiteral("/p/BOLETOS/032024/Boleto_X_1_Venc_05032024_7002-2.pdf"));
    // The document is cleaned like a payer's name: the slash of 7003/1 is dropped, which would
    // otherwise split the path.
    EXPECT_EQ(fArquivoPdfUnico(nome, QStringLiteral("7003/1"), usados),
              QStringLiteral("/p/BOLETOS/032024/Boleto_X_1_Venc_05032024_70031.pdf"));
    // The names with a suffix are recorded too, not just the first plain one, so a later slip
    // can't be given one of them.
    EXPECT_EQ(usados.size(), 3);
}

TEST(RegrasBoleto, LauncherParameters)
{
    struct Caso {
        const char* texto;
        bool ok;
        // In the order of the text: company, title, instalment. "1;1534;2;" reads as 1, 1534 and
        // 2.
        ParametrosBoleto p;
    } casos[] = {
        {"1;1534;2;", true, {1, 1534, 2}},
        {"7;10;1", false, {}},  // the last value is closed by ";"
        {"1;abc;2;", false, {}},
        {"", false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ParametrosBoleto p;
        EXPECT_EQ(fLeParametrosBoleto(QString::fromLatin1(c.texto), p), c.ok);
        // After a refusal just the false result is checked; what the output then holds is not
        // pinned down here.
        if (c.ok) {
            EXPECT_EQ(p.iEmpresa, c.p.iEmpresa);
            EXPECT_EQ(p.iTitulo, c.p.iTitulo);
            EXPECT_EQ(p.iParcela, c.p.iParcela);
        }
    }
}

TEST(RegrasBoleto, RunReportNamesEachFailedSlip)
{
    // Each result gives the document, the payer and the error, where an empty error means success.
    // The file path is left out, so the PDF message below has no folder line.
    const QList<ResultadoBoleto> certos = {{"1-1", "A", ""}, {"2-1", "B", ""}};
    EXPECT_EQ(fResumoBoletos(mbEmail, certos), QStringLiteral("E-mail enviado com sucesso!"));
    EXPECT_EQ(fResumoBoletos(mbPdf, certos), QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 2"));
    // Printing and viewing report nothing when every slip went well.
    EXPECT_TRUE(fResumoBoletos(mbImprimir, certos).isEmpty());
    EXPECT_TRUE(fResumoBoletos(mbVisualizar, certos).isEmpty());

    // One slip: its reason alone.
    EXPECT_EQ(fResumoBoletos(mbEmail, {{"1-1", "A", u8("O e-mail do sacado não foi informado.")}}),
              u8("O e-mail do sacado não foi informado."));

    const QList<ResultadoBoleto> mistos = {{"1-1", "A", ""},
                                           {"2-1", "B", u8("O e-mail do sacado não foi informado.")},
                                           {"3-2", "C", ""},
                                           {"4-1", "D", QStringLiteral("Falha no servidor")}};
    const QString resumo = fResumoBoletos(mbEmail, mistos);
    // With several slips and some failures the report opens with the successes out of the total,
    // here 2 of 4, and then names each failed document with its payer and reason.
    EXPECT_TRUE(resumo.startsWith(QStringLiteral("2 de 4 boleto(s) enviado(s) por e-mail.")));
    EXPECT_TRUE(resumo.contains(u8("Documento 2-1 - B: O e-mail do sacado não foi informado.")));
    EXPECT_TRUE(resumo.contains(QStringLiteral("Documento 4-1 - D: Falha no servidor")));
    EXPECT_FALSE(resumo.contains(QStringLiteral("Documento 1-1")));

    QList<ResultadoBoleto> muitos;
    for (int i = 1; i <= 20; ++i)
        muitos << ResultadoBoleto{QString::number(i) + QStringLiteral("-1"), QStringLiteral("S"), QStringLiteral("erro")};
    // The last argument caps the failures listed: of 20, 15 are named and the closing line counts
    // the other 5.
    const QString longo = fResumoBoletos(mbPdf, muitos, 15);
    EXPECT_EQ(longo.count(QStringLiteral("Documento ")), 15);
    EXPECT_TRUE(longo.endsWith(u8("... e mais 5 boleto(s) não gerado(s).")));
    EXPECT_TRUE(longo.startsWith(QStringLiteral("0 de 20 boleto(s) salvo(s) em PDF.")));
}

// Saved as PDF, the end message says in which folder the files went: one
// folder, or each of them in the order written; a failed slip adds none.
TEST(RegrasBoleto, SavedAsPdfTheMessageNamesTheFolders)
{
    const QString marco = QStringLiteral("/opt/vemo/BOLETOS/032024");
    const QString abril = QStringLiteral("/opt/vemo/BOLETOS/042024");
    // Two files in the same folder: it must be named once, under the singular "Pasta".
    const QList<ResultadoBoleto> um = {{"1-1", "A", "", marco + QStringLiteral("/Boleto_A_1_Venc_05032024.pdf")},
                                       {"1-2", "A", "", marco + QStringLiteral("/Boleto_A_1_Venc_05032024_1-2.pdf")}};
    EXPECT_EQ(fResumoBoletos(mbPdf, um),
              QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 2\nPasta: ") + QDir::toNativeSeparators(marco));
    // April is written before March on purpose: sorted names would put 032024 first, so the check
    // below tells writing order from sorting. The failed slip has no path and must not leave an
    // empty entry.
    const QList<ResultadoBoleto> dois = {{"1-1", "A", "", abril + QStringLiteral("/a.pdf")},
                                         {"2-1", "B", "", marco + QStringLiteral("/b.pdf")},
                                         {"3-1", "C", u8("Sem carteira."), QString()}};
    const QString resumo = fResumoBoletos(mbPdf, dois);
    EXPECT_TRUE(resumo.startsWith(QStringLiteral("2 de 3 boleto(s) salvo(s) em PDF."))) << resumo.toStdString();
    // The folders close the message, after the failure lines, joined by a semicolon and a space.
    // The expected text uses toNativeSeparators because the slashes shown depend on the platform.
    EXPECT_TRUE(resumo.endsWith(QStringLiteral("\nPastas: ") + QDir::toNativeSeparators(abril) + QStringLiteral("; ")
                                + QDir::toNativeSeparators(marco)))
        << resumo.toStdString();
}

} // namespace
