// The packages' shared functions that need no server: address and contact
// lines, the registration label, identifiers, dates, fixed-width text,
// rounding, rich text, datasets and keyed scrambling.

#include "PackageTestSupport.h"

#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UQR_Documento.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/report/Report.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/ui/testing/MessageLog.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// One row of an address and contact, field names prefixed.
std::unique_ptr<ClientDataSet> pessoa(const QString& prefix, const QStringList& values)
{
    static const char* const names[] = {"Tipo_End", "Endereco", "End_Nro", "Complemento", "Bairro", "MUNICIPIO",
                                        "UF",       "Cep",      "Fone1",   "Fone2",       "Email",  "Site"};
    auto ds = std::make_unique<ClientDataSet>();
    for (const char* n : names)
        ds->AddField(prefix + QLatin1String(n), FieldType::String, 100);
    ds->FieldByName(prefix + "Cep")->SetEditMask("99999-999;0; ");
    ds->CreateDataSet();
    QVariantList row;
    for (const QString& v : values)
        row << (v.isEmpty() ? QVariant() : QVariant(v));
    while (row.size() < 12)
        row << QVariant();
    ds->AppendRecord(row);
    return ds;
}

} // namespace

TEST(FuncoesPacks, AddressLine)
{
    struct Row {
        const char* name;
        QStringList values;
        const char* line;
    } rows[] = {
        {"street, state and postal code only", {"", "Rua Augusta", "", "", "", "", "SP", "01310100"},
         "Rua Augusta/SP - CEP: 01310-100"},
        {"every part",
         {"Av.", "Paulista", "1000", "cj 12", "Bela Vista", "São Paulo", "SP", "01310100"},
         "Av. Paulista, Nº 1000 - cj 12 - Bela Vista - São Paulo/SP - CEP: 01310-100"},
        {"nothing but the street", {"", "Rua Sem Nome"}, "Rua Sem Nome"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fEnderecoCompleto(pessoa("", r.values).get(), ""), u8(r.line));
    }
    EXPECT_EQ(fEnderecoCompleto(pessoa("Cli_", {"", "Rua B", "5"}).get(), "Cli_"), u8("Rua B, Nº 5"));
}

TEST(FuncoesPacks, ContactLine)
{
    struct Row {
        const char* name;
        const char* fone1;
        const char* fone2;
        const char* email;
        const char* site;
        const char* line;
    } rows[] = {
        {"only an e-mail", "", "", "a@b.com.br", "", " - E-mail: a@b.com.br"},
        {"only a site", "", "", "", "www.b.com.br", " - Site: www.b.com.br"},
        {"both phones, e-mail and site", "1133334444", "11988887777", "a@b.com.br", "www.b.com.br",
         "Tel.: (11)3333-4444 - (11)98888-7777 - E-mail: a@b.com.br - Site: www.b.com.br"},
        {"second phone alone", "", "1133334444", "", "", "Tel.: (11)3333-4444"},
        {"nothing", "", "", "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto ds = pessoa("", {"", "", "", "", "", "", "", "", u8(r.fone1), u8(r.fone2), u8(r.email), u8(r.site)});
        EXPECT_EQ(fContatoCompleto(ds.get(), ""), u8(r.line));
    }
}

TEST(FuncoesPacks, AddressOfParts)
{
    EXPECT_EQ(fPreechTipoEndereco("Rua", "Augusta", "10", "fundos"), u8("Rua Augusta, 10, fundos"));
    EXPECT_EQ(fPreechTipoEndereco("", "Augusta", "", ""), u8("Augusta"));
    EXPECT_EQ(fPreechTipoEndereco("Av.", "Brasil", "", "sala 3"), u8("Av. Brasil, sala 3"));
}

TEST(FuncoesPacks, RegistrationLabelAndMask)
{
    struct Row {
        int kind;
        const char* caption;
        const char* mask;
    } rows[] = {
        {0, "CPF", "999.999.999-99;0; "},
        {1, "CNPJ", ">aa.aaa.aaa/aaaa-99;0; "},
        {2, "CAEPF", "999.999.999/999-99;0; "},
        {3, "CNO", "99.999.99999/99;0; "},
        {4, "antes", "antes"},
    };
    Report report;
    Band* band = report.AddBand(BandType::Detail, "DetailBand1", 20);
    auto* label = band->Add<ReportLabel>("QRLbTipo", 0, 0, 100, 20);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        ClientDataSet ds;
        ds.AddField("tpInsc", FieldType::Integer);
        ds.AddField("nrInsc", FieldType::String, 20);
        ds.CreateDataSet();
        ds.AppendRecord({r.kind, "1"});
        label->SetCaption("antes");
        ds.FieldByName("nrInsc")->SetEditMask("antes");
        pMasktpInscQR(ds.FieldByName("tpInsc"), ds.FieldByName("nrInsc"), label);
        EXPECT_EQ(label->Caption(), r.caption);
        EXPECT_EQ(ds.FieldByName("nrInsc")->EditMask(), r.mask);
    }
}

TEST(FuncoesPacks, IdentifiersWithAndWithoutMessage)
{
    using Validador = bool (*)(const QString&, bool);
    struct Row {
        const char* name;
        bool (*check)(const QString&, bool);
        const char* number;
        bool valid;
        const char* message;
    } rows[] = {
        {"valid cpf", Validador(&packs::fValidaCPF), "52998224725", true, ""},
        {"cpf with a wrong check digit", Validador(&packs::fValidaCPF), "52998224726", false, "Número do CPF inválido!"},
        {"cpf of letters", Validador(&packs::fValidaCPF), "5299822472a", false, "Número do CPF inválido!"},
        {"valid cnpj", Validador(&packs::fValidaCNPJ), "11222333000181", true, ""},
        {"cnpj with a wrong check digit", Validador(&packs::fValidaCNPJ), "11222333000182", false, "Número do CNPJ inválido!"},
        {"valid cnpj with letters", Validador(&packs::fValidaCNPJ), "12ABC34501DE35", true, ""},
        {"cnpj with letters, wrong check digit", Validador(&packs::fValidaCNPJ), "12ABC34501DE53", false,
         "Número do CNPJ inválido!"},
        {"valid pis with blanks around", Validador(&packs::fValidaPIS), " 12056412545 ", true, ""},
        {"pis with a wrong check digit", Validador(&packs::fValidaPIS), "12056412547", false, "Número do PIS inválido!"},
        {"pis too short", Validador(&packs::fValidaPIS), "1205641254", false, "Número do PIS inválido!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        vemo::testing::MessageLog log;
        EXPECT_EQ(r.check(u8(r.number), false), r.valid);
        EXPECT_EQ(log.count(), 0) << "no message without the flag";
        if (r.valid) {
            EXPECT_TRUE(r.check(u8(r.number), true));
        } else {
            EXPECT_THROW(r.check(u8(r.number), true), AbortException);
            EXPECT_EQ(log.texts(), QStringList{u8(r.message)});
        }
    }
}

TEST(FuncoesPacks, AllZeroNumbersAbortWhateverTheFlag)
{
    vemo::testing::MessageLog log;
    EXPECT_THROW(packs::fValidaCPF("00000000000", false), AbortException);
    EXPECT_THROW(packs::fValidaCNPJ("00000000000000", false), AbortException);
    EXPECT_EQ(log.texts(), QStringList({u8("Número do CPF inválido!"), u8("Número do CNPJ inválido!")}));
}

TEST(FuncoesPacks, DateText)
{
    vemo::testing::MessageLog log;
    EXPECT_EQ(fValidaData("31/12/2024"), QDate(2024, 12, 31));
    EXPECT_THROW(fValidaData("31/02/2024"), AbortException);
    EXPECT_EQ(log.texts(), QStringList{u8("Data inválida. Verifique o preenchimento.")});
}

TEST(FuncoesPacks, Dates)
{
    EXPECT_EQ(UltimoDiadoMes(2, 2024), 29);
    EXPECT_EQ(UltimoDiadoMes(2, 2023), 28);
    EXPECT_EQ(UltimoDiadoMes(12, 2024), 31);
    EXPECT_EQ(UltimoDiadoMes(4, 2024), 30);
    const QDate d(2024, 3, 5);
    EXPECT_EQ(Day(d), 5);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Year(d), 2024);

    struct Age {
        const char* name;
        QDate birth;
        QDate reference;
        const char* age;
    } ages[] = {
        {"a month borrowed and a year borrowed", QDate(1980, 3, 20), QDate(2015, 3, 10), "34a 11m"},
        {"months with a leading zero", QDate(1980, 1, 15), QDate(2015, 5, 20), "35a 04m"},
        {"January borrows from December", QDate(1990, 12, 20), QDate(2020, 1, 10), "29a 00m"},
        {"birthday", QDate(2000, 6, 1), QDate(2024, 6, 1), "24a 00m"},
    };
    for (const Age& a : ages) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(fIdade(a.birth, a.reference), u8(a.age));
    }

    EXPECT_EQ(CDow(d, 0), u8("5 de Março de 2024"));
    EXPECT_EQ(CDow(d, 1), u8("Terça-Feira"));
    EXPECT_EQ(CDow(d, 2), u8("Terça-Feira, 5 de Março de 2024"));
    EXPECT_EQ(CDow(d, 3), u8(""));
    EXPECT_EQ(CDow(QDate(2024, 3, 3), 1), u8("Domingo"));
    EXPECT_EQ(CDow(QDate(2024, 3, 9), 1), u8("Sábado"));

    const QList<QPair<int, const char*>> periods = {{2, "bimestral"},   {3, "trimestral"}, {4, "quadrimestral"},
                                                    {6, "semestral"},   {12, "anual"},     {24, "bienal"},
                                                    {36, "trienal"},    {48, "quadrienal"}, {60, "quinquenal"},
                                                    {120, "decenal"},   {5, ""},           {0, ""}};
    for (const auto& p : periods)
        EXPECT_EQ(fDsc_Periodicidade(qint16(p.first)), u8(p.second)) << p.first;
}

TEST(FuncoesPacks, FixedWidthText)
{
    struct Row {
        const char* name;
        const char* text;
        int width;
        bool left;
        char fill;
        const char* result;
    } rows[] = {
        {"accents removed, left aligned, digit fill", "ação", 6, true, '0', "ACAO00"},
        {"a sign as fill becomes a blank", "abc", 5, false, '-', "  ABC"},
        {"characters outside the set blanked", "çÑ€x", 6, true, 'x', "CN XXX"},
        {"right aligned keeps the last characters", "123456789", 4, false, '0', "6789"},
        {"left aligned keeps the first characters", "123456789", 4, true, '0', "1234"},
        {"allowed signs kept, text trimmed", "  a-b/c.d  ", 9, true, 'z', "A-B/C.DZZ"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fFormatar(u8(r.text), r.width, r.left, QLatin1Char(r.fill)), u8(r.result));
    }
    EXPECT_EQ(fAlinhamentoAll(5, "0", "12", "E"), "00012");
    EXPECT_EQ(fAlinhamentoAll(5, "0", "12", "D"), "12000");
    EXPECT_EQ(fAlinhamentoAll(5, "0", "1234567", "D"), "12345");
    EXPECT_EQ(fAlinhamentoAll(5, "0", "12", "X"), "");
    EXPECT_EQ(fRemoveAllChar("(11) 3333-4444"), "1133334444");
    EXPECT_EQ(fRemoveZeroEsquerda("000120"), "120");
    EXPECT_EQ(fRemoveZeroEsquerda("000"), "");
}

TEST(FuncoesPacks, RoundTo5)
{
    struct Row {
        const char* name;
        double value;
        int digits;
        double result;
    } rows[] = {
        {"five goes up", 1.235, -2, 1.24},
        {"below five goes down", 1.234, -2, 1.23},
        {"nothing dropped", 1.2, -2, 1.2},
        {"no decimals", 12, -2, 12},
        {"up is toward plus infinity", -1.235, -2, -1.23},
        {"to whole units", 2.5, 0, 3},
        {"halves above the dropped place", 0.12549, -3, 0.125},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_DOUBLE_EQ(RoundTo5(r.value, r.digits), r.result);
    }
}

TEST(FuncoesPacks, RichText)
{
    QTextEdit edit;
    edit.setPlainText("Risco de queda.\nOutro risco: RISCO alto.");
    QTextCursor caret(edit.document());
    caret.setPosition(3);
    edit.setTextCursor(caret);
    JustifyRichEdit(&edit, false);
    EXPECT_EQ(edit.document()->firstBlock().blockFormat().alignment(), Qt::AlignJustify);
    EXPECT_NE(edit.document()->lastBlock().blockFormat().alignment(), Qt::AlignJustify);
    EXPECT_EQ(edit.textCursor().position(), 3) << "the selection is kept";
    JustifyRichEdit(&edit, true);
    EXPECT_EQ(edit.document()->lastBlock().blockFormat().alignment(), Qt::AlignJustify);

    pTextoNegrito("risco", &edit);
    QStringList bold;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() == QFont::Bold)
                bold << it.fragment().text();
    EXPECT_EQ(bold, QStringList({"Risco", "risco", "RISCO"}));
    EXPECT_EQ(edit.textCursor().position(), 0);
}

TEST(FuncoesPacks, DistinctRowsOfAnOrderedDataset)
{
    ClientDataSet ds;
    ds.AddField("ID", FieldType::Integer);
    ds.CreateDataSet();
    for (int v : {0, 0, 1, 1, 2, 3, 3, 3})
        ds.AppendRecord({v});
    pDistinctClientDataset(&ds, "ID");
    QList<int> left;
    for (ds.First(); !ds.Eof(); ds.Next())
        left << ds.FieldByName("ID")->AsInteger();
    EXPECT_EQ(left, QList<int>({1, 2, 3}));
    EXPECT_EQ(ds.Tag(), 3);
}

TEST(FuncoesPacks, ScrambledTextComesBackOnlyWithItsKey)
{
    const QString texto = QStringLiteral("Senha do certificado: ação 123");
    const QString a = fCrypt(QStringLiteral("E"), texto, QStringLiteral("chave"));
    const QString b = fCrypt(QStringLiteral("e"), texto, QStringLiteral("chave"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b); // a fresh nonce each time
    EXPECT_FALSE(a.contains(QStringLiteral("Senha")));
    EXPECT_EQ(fCrypt(QStringLiteral("D"), a, QStringLiteral("chave")), texto);
    EXPECT_EQ(fCrypt(QStringLiteral("D"), b.toLower(), QStringLiteral("chave")), texto);
    EXPECT_EQ(fCrypt(QStringLiteral("D"), fCrypt(QStringLiteral("E"), QString(), QStringLiteral("k")), QStringLiteral("k")),
              QString());

    // Wrong key, a changed digit, text that is not hexadecimal, an unknown mode.
    EXPECT_EQ(fCrypt(QStringLiteral("D"), a, QStringLiteral("Chave")), QString());
    QString alterado = a;
    alterado[alterado.size() - 1] = alterado.back() == u'0' ? u'1' : u'0';
    EXPECT_EQ(fCrypt(QStringLiteral("D"), alterado, QStringLiteral("chave")), QString());
    EXPECT_EQ(fCrypt(QStringLiteral("D"), QStringLiteral("XYZ"), QStringLiteral("chave")), QString());
    EXPECT_EQ(fCrypt(QStringLiteral("D"), QStringLiteral("ABCD"), QStringLiteral("chave")), QString());
    EXPECT_EQ(fCrypt(QStringLiteral("X"), texto, QStringLiteral("chave")), QString());
}

TEST(FuncoesPacks, ScratchDatasetClosedEmptyAndUnfiltered)
{
    ClientDataSet ds;
    ds.FieldDefs().append({"A", FieldType::String, 10});
    ds.CreateDataSet();
    ds.AppendRecord({"x"});
    ds.SetFilter("A = 'x'");
    ds.SetFiltered(true);
    pFechaCDSTmp(&ds);
    EXPECT_FALSE(ds.Active());
    EXPECT_TRUE(ds.FieldDefs().isEmpty());
    EXPECT_EQ(ds.Filter(), "");
    EXPECT_FALSE(ds.Filtered());
}

// --- Header and footer of the programme documents ---------------------------------------------

namespace {

std::unique_ptr<ClientDataSet> prestador(const QStringList& values)
{
    static const char* const names[] = {"TIPO_END", "ENDERECO", "END_NRO", "COMPLEMENTO", "BAIRRO", "MUNICIPIO",
                                        "UF",       "CEP",      "FONE1",   "EMAIL",       "SITE"};
    auto ds = std::make_unique<ClientDataSet>();
    for (const char* n : names)
        ds->AddField(QLatin1String(n), FieldType::String, 100);
    ds->FieldByName("CEP")->SetEditMask("99999-999;0; ");
    ds->FieldByName("FONE1")->SetEditMask("(99)9999-9999;0; ");
    ds->CreateDataSet();
    QVariantList row;
    for (const QString& v : values)
        row << (v.isEmpty() ? QVariant() : QVariant(v));
    while (row.size() < 11)
        row << QVariant();
    ds->AppendRecord(row);
    return ds;
}

} // namespace

TEST(DocumentoCabecalho, AddressAndContactOfTheProvider)
{
    auto full = prestador({"Rua", "das Flores", "12", "sala 3", "Centro", "Campinas", "SP", "13010000", "1933334444",
                           "contato@clinica.com.br", "www.clinica.com.br"});
    EXPECT_EQ(fEnderecoCabecalho(full.get()),
              u8("Rua das Flores, 12, sala 3 - Centro - Campinas - SP - CEP: 13010-000"));
    EXPECT_EQ(fContatoCabecalho(full.get()),
              u8("Tel: (19)3333-4444 - Email: contato@clinica.com.br - Site: www.clinica.com.br"));
    auto bare = prestador({"", "das Flores", "", "", "", "", "SP", "", "", "", "www.clinica.com.br"});
    EXPECT_EQ(fEnderecoCabecalho(bare.get()), u8("das Flores - SP"));
    EXPECT_EQ(fContatoCabecalho(bare.get()), u8(" - Site: www.clinica.com.br"));
}

TEST(DocumentoCabecalho, ClientLabel)
{
    EXPECT_EQ(fRotuloCliente("Indústria Alfa", "", "\n"), u8("Indústria Alfa"));
    EXPECT_EQ(fRotuloCliente("Indústria Alfa", "Galpão 2", " - "),
              u8("Empresa / Sede: Indústria Alfa - Local Avaliado: Galpão 2"));
}

TEST(DocumentoCabecalho, ScannedSignatureOnlyWithBothFlagsAndAnImage)
{
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    struct Row {
        const char* name;
        const char* clientFlag;
        const char* ownFlag;
        bool withImage;
        bool shown;
    } rows[] = {
        {"both flags 0 and an image", "0", "0", true, true},
        {"client flag 1", "1", "0", true, false},
        {"professional flag 1", "0", "1", true, false},
        {"no image", "0", "0", false, false},
    };
    Report report;
    Band* band = report.AddBand(BandType::Summary, "SummaryBand1", 40);
    auto* image = band->Add<ReportImage>("QRImgAssinatura", 0, 0, 120, 40);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ClientDataSet ds;
        ds.AddField("Assinatura", FieldType::String, 1);
        ds.AddField("Img_Assinatura", FieldType::Blob);
        ds.CreateDataSet();
        ds.AppendRecord({r.ownFlag, r.withImage ? QVariant(png) : QVariant()});
        image->SetPicture(picture); // what an earlier row left
        EXPECT_EQ(pAssinatura(&ds, r.clientFlag, image), r.shown);
        EXPECT_EQ(image->Picture().isNull(), !r.shown);
    }
}
