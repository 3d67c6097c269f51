// The upload's workbook reader: a defined name's range of an Excel 97-2003
// workbook, read as the upload reads it; damaged and altered files refused
// without a read past their end or an endless chain.
#include "XlsFixtureSupport.h"

#include "packages/tools/UPlanilhaXls.h"
#include "support/PrintTexts.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace vemo::packs;

TEST(PlanilhaXls, ReadsTheRangeOfADefinedName)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("lotacoes.xls");
    // The range starts below a title and right of a margin column.
    const QList<QVariantList> celulas = {
        {"Planilha de lotações"},
        {QVariant(), "AMBIENTE_DE_TRABALHO", "CODIGO_AMBIENTE", "TIPO_ESTABELECIMENTO", "S1060"},
        {QVariant(), QStringLiteral("Escritório"), "ADM", 1.0, 12.0},
        {QVariant(), QStringLiteral("Pátio"), 7.0, 2.5, QVariant()},
        {},
        {QVariant(), "Oficina", "OF", 3.0, 52998224725.0},
    };
    ASSERT_TRUE(xlsteste::fGravaPastaXls(arquivo, celulas,
                                         {{"Outro", 0, 0, 0, 0}, {"Lotacoes", 1, 6, 1, 4}}));

    TabelaXls t;
    QString erro;
    ASSERT_TRUE(fLeNomeDefinidoXls(arquivo, "LOTACOES", t, &erro)) << erro.toStdString();
    EXPECT_EQ(t.cabecalhos,
              (QStringList{"AMBIENTE_DE_TRABALHO", "CODIGO_AMBIENTE", "TIPO_ESTABELECIMENTO", "S1060"}));
    // Whole numbers without decimals, the blank row and the rows past the
    // sheet's end left out.
    ASSERT_EQ(t.linhas.size(), 3);
    EXPECT_EQ(t.linhas[0], (QStringList{QStringLiteral("Escritório"), "ADM", "1", "12"}));
    EXPECT_EQ(t.linhas[1], (QStringList{QStringLiteral("Pátio"), "7", "2.5", ""}));
    EXPECT_EQ(t.linhas[2], (QStringList{"Oficina", "OF", "3", "52998224725"}));

    ASSERT_TRUE(fLeNomeDefinidoXls(arquivo, "Outro", t, &erro));
    EXPECT_EQ(t.cabecalhos, QStringList{QStringLiteral("Planilha de lotações")});
    EXPECT_TRUE(t.linhas.isEmpty());
}

TEST(PlanilhaXls, RefusesAMissingNameAndAFileThatIsNoWorkbook)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("cargos.xls");
    ASSERT_TRUE(xlsteste::fGravaPastaXls(arquivo, {{"DESCRICAO_CARGO", "CODIGO_CARGO"}}, {{"Cargos", 0, 0, 0, 1}}));
    TabelaXls t;
    QString erro;
    EXPECT_FALSE(fLeNomeDefinidoXls(arquivo, "Funcionarios", t, &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível abrir a planilha com esse nome definido."));

    const QString texto = pasta.filePath("texto.xls");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("AMBIENTE_DE_TRABALHO;CODIGO_AMBIENTE\n");
    f.close();
    EXPECT_FALSE(fLeNomeDefinidoXls(texto, "Cargos", t, &erro));
    EXPECT_EQ(erro, QStringLiteral("O arquivo %1 está danificado ou em formato não suportado. Abra-o no Excel, "
                                   "salve-o como Pasta de Trabalho do Excel 97-2003 (*.xls) e tente novamente.")
                        .arg(texto));
    EXPECT_FALSE(fLeNomeDefinidoXls(pasta.filePath("nenhum.xls"), "Cargos", t, &erro));
}

namespace {

QString danificado(const QString& arquivo)
{
    return QStringLiteral("O arquivo %1 está danificado ou em formato não suportado. Abra-o no Excel, salve-o "
                          "como Pasta de Trabalho do Excel 97-2003 (*.xls) e tente novamente.")
        .arg(arquivo);
}

// Two worksheets of positions; "Cargos" of the workbook covers Plan1's
// table, "Outros" Plan2's.
const QList<xlsteste::PlanilhaXls> kPlanilhasCargos = {
    {{"DESCRICAO_CARGO", "CODIGO_CARGO"}, {"Soldador", "SOL"}, {"Pintor", 12.0}},
    {{"DESCRICAO_CARGO", "CODIGO_CARGO"}, {"Caldeireiro", "CAL"}},
};

void poeU16(QByteArray& b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void poeU32(QByteArray& b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Where the first record of the type starts in a workbook stream.
qsizetype registroXls(const QByteArray& fluxo, quint16 tipo)
{
    for (qsizetype p = 0; p + 4 <= fluxo.size(); p += 4 + qFromLittleEndian<quint16>(fluxo.constData() + p + 2))
        if (qFromLittleEndian<quint16>(fluxo.constData() + p) == tipo)
            return p;
    return -1;
}

} // namespace

TEST(PlanilhaXls, TakesTheWorkbooksNameOverASheetLocalOne)
{
    QTemporaryDir pasta;
    const xlsteste::NomeXls daPasta{"Cargos", 0, 2, 0, 1, 0, -1};
    const xlsteste::NomeXls daPlan2{"cargos", 0, 1, 0, 1, 1, 1};
    // The workbook's name wins whichever is written first.
    for (const auto& nomes : {QList<xlsteste::NomeXls>{daPasta, daPlan2}, QList<xlsteste::NomeXls>{daPlan2, daPasta}}) {
        const QString arquivo = pasta.filePath("cargos.xls");
        ASSERT_TRUE(xlsteste::fGravaBytes(arquivo, xlsteste::fPastaXlsPlanilhas(kPlanilhasCargos, nomes)));
        TabelaXls t;
        QString erro;
        ASSERT_TRUE(fLeNomeDefinidoXls(arquivo, "Cargos", t, &erro)) << erro.toStdString();
        EXPECT_EQ(t.linhas, (QList<QStringList>{{"Soldador", "SOL"}, {"Pintor", "12"}}));
    }
}

TEST(PlanilhaXls, TakesAnOnlySheetLocalNameAndRefusesTwo)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("cargos.xls");
    ASSERT_TRUE(xlsteste::fGravaBytes(
        arquivo, xlsteste::fPastaXlsPlanilhas(kPlanilhasCargos, {{"Cargos", 0, 1, 0, 1, 1, 1}})));
    TabelaXls t;
    QString erro;
    ASSERT_TRUE(fLeNomeDefinidoXls(arquivo, "Cargos", t, &erro)) << erro.toStdString();
    EXPECT_EQ(t.linhas, (QList<QStringList>{{"Caldeireiro", "CAL"}}));

    ASSERT_TRUE(xlsteste::fGravaBytes(
        arquivo, xlsteste::fPastaXlsPlanilhas(kPlanilhasCargos,
                                              {{"Cargos", 0, 2, 0, 1, 0, 0}, {"Cargos", 0, 1, 0, 1, 1, 1}})));
    EXPECT_FALSE(fLeNomeDefinidoXls(arquivo, "Cargos", t, &erro));
    EXPECT_EQ(erro, QStringLiteral("O nome definido Cargos existe em mais de uma planilha e não na pasta de "
                                   "trabalho. Defina-o uma única vez, no escopo Pasta de Trabalho, e tente "
                                   "novamente."));
    EXPECT_TRUE(t.cabecalhos.isEmpty() && t.linhas.isEmpty());
}

// Each file is the fixture workbook with one fault: the reader refuses it as
// damaged, reading nothing outside it and building nothing out of measure.
TEST(PlanilhaXls, RefusesDamagedFiles)
{
    const QList<xlsteste::NomeXls> nomes = {{"Cargos", 0, 2, 0, 1}, {"Outros", 0, 1, 0, 1, 1}};
    const QByteArray fluxo = xlsteste::detalhe::fluxoWorkbook(kPlanilhasCargos, nomes);
    const qsizetype nome = registroXls(fluxo, 0x0018) + 4, referencias = registroXls(fluxo, 0x0017) + 4;
    const qsizetype dimensao = registroXls(fluxo, 0x0200) + 4, texto = registroXls(fluxo, 0x0204) + 4;
    ASSERT_GT(nome, 4);
    ASSERT_GT(referencias, 4);
    ASSERT_GT(dimensao, 4);
    ASSERT_GT(texto, 4);
    // The fixture's layout: the header, the FAT in sector 0 (at 512), the
    // directory in sector 1 (its second entry the stream's) and the
    // stream from sector 2 on.
    constexpr qsizetype kFat = 512, kEntrada = 1024 + 128, kFluxo = 1536;
    const auto noArquivo = [&](const std::function<void(QByteArray&)>& altera) {
        QByteArray a = xlsteste::fArquivoComposto(fluxo);
        altera(a);
        return a;
    };
    const auto noFluxo = [&](const std::function<void(QByteArray&)>& altera) {
        QByteArray f = fluxo;
        altera(f);
        return xlsteste::fArquivoComposto(f);
    };
    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"only the header", noArquivo([](QByteArray& a) { a.truncate(512); })},
        {"cut inside the stream", noArquivo([&](QByteArray& a) { a.truncate(kFluxo + 300); })},
        {"sectors of 2^200 bytes", noArquivo([](QByteArray& a) { poeU16(a, 0x1E, 200); })},
        {"a FAT sector past the end", noArquivo([](QByteArray& a) { poeU32(a, 0x4C, 5000); })},
        // The stream's last sector (9, padding) as a DIFAT sector that
        // names itself as the next one.
        {"a DIFAT sector chained to itself", noArquivo([](QByteArray& a) {
             poeU32(a, 0x44, 9);
             poeU32(a, 10 * 512 + 508, 9);
         })},
        {"a stream chain in a circle", noArquivo([&](QByteArray& a) { poeU32(a, kFat + 4 * 3, 2); })},
        {"a stream longer than the file", noArquivo([&](QByteArray& a) { poeU32(a, kEntrada + 0x78, 0x7FFFFFFF); })},
        {"a record longer than the stream", noFluxo([](QByteArray& f) { poeU16(f, 4 + 16 + 2, 0xFFFF); })},
        {"a workbook of Excel 5.0", noFluxo([](QByteArray& f) { poeU16(f, 4, 0x0500); })},
        {"a name of 255 wide characters", noFluxo([&](QByteArray& f) {
             f[nome + 3] = char(255);
             f[nome + 14] = char(1);
         })},
        {"a name's formula past its record", noFluxo([&](QByteArray& f) { poeU16(f, nome + 4, 4000); })},
        {"a name's area cut short", noFluxo([&](QByteArray& f) { poeU16(f, nome + 4, 5); })},
        {"a name local to a missing sheet", noFluxo([&](QByteArray& f) { poeU16(f, nome + 8, 9); })},
        {"a name over columns past IV", noFluxo([&](QByteArray& f) { poeU16(f, nome + 15 + 6 + 9, 0x3FFF); })},
        {"a name of a missing reference", noFluxo([&](QByteArray& f) { poeU16(f, nome + 15 + 6 + 1, 7); })},
        {"references past their record", noFluxo([&](QByteArray& f) { poeU16(f, referencias, 60000); })},
        // What the cell reader takes on trust: a sheet's size, its cells'
        // places, their texts' lengths.
        {"a sheet wider than IV", noFluxo([&](QByteArray& f) { poeU16(f, dimensao + 10, 300); })},
        {"a cell below the sheet's last row", noFluxo([&](QByteArray& f) { poeU16(f, texto, 500); })},
        {"a text longer than its record", noFluxo([&](QByteArray& f) { poeU16(f, texto + 6, 4000); })},
    };
    QTemporaryDir pasta;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = pasta.filePath("danificado.xls");
        ASSERT_TRUE(xlsteste::fGravaBytes(arquivo, c.bytes));
        TabelaXls t;
        QString erro;
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_FALSE(fLeNomeDefinidoXls(arquivo, "Cargos", t, &erro));
        EXPECT_EQ(erro, danificado(arquivo));
        EXPECT_TRUE(t.cabecalhos.isEmpty() && t.linhas.isEmpty());
        EXPECT_LT(relogio.elapsed(), 2000);
        EXPECT_FALSE(fNomesDefinidosXls(c.bytes).has_value());
    }
}

// A real workbook with a few bytes changed at random (a fixed seed, bounded
// in count and time): whatever the reader answers, it answers without a
// crash, and a range it does read is whole.
TEST(PlanilhaXls, SurvivesRandomlyChangedBytes)
{
    QList<xlsteste::PlanilhaXls> planilhas = kPlanilhasCargos;
    for (int l = 0; l < 40; ++l)
        planilhas[0] << QVariantList{QStringLiteral("Função %1").arg(l), double(l) + 0.5};
    const QByteArray original = xlsteste::fPastaXlsPlanilhas(
        planilhas, {{"Cargos", 0, 42, 0, 1}, {"Outros", 0, 1, 0, 1, 1}, {"Cargos", 0, 1, 0, 1, 1, 1}});
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("alterado.xls");
    QRandomGenerator sorte(20261217);
    QElapsedTimer relogio;
    relogio.start();
    int lidos = 0, vezes = 0;
    for (; vezes < 4000 && relogio.elapsed() < 10000; ++vezes) {
        QByteArray a = original;
        const int trocas = 1 + int(sorte.bounded(6));
        for (int i = 0; i < trocas; ++i) {
            // Half of the changes fall on the header, FAT, directory and
            // the workbook's globals, where the lengths and counts are.
            const int ate = sorte.bounded(2) ? 1536 + 400 : int(a.size());
            a[sorte.bounded(ate)] = char(sorte.bounded(256));
        }
        if (sorte.bounded(10) == 0)
            a.truncate(sorte.bounded(int(a.size())));
        SCOPED_TRACE(vezes);
        (void)fNomesDefinidosXls(a);
        ASSERT_TRUE(xlsteste::fGravaBytes(arquivo, a));
        TabelaXls t;
        QString erro;
        if (fLeNomeDefinidoXls(arquivo, "Cargos", t, &erro)) {
            ++lidos;
            ASSERT_LE(t.cabecalhos.size(), 256);
            for (const QStringList& linha : t.linhas)
                ASSERT_EQ(linha.size(), t.cabecalhos.size());
        } else {
            ASSERT_FALSE(erro.isEmpty());
            ASSERT_TRUE(t.cabecalhos.isEmpty() && t.linhas.isEmpty());
        }
    }
    EXPECT_GT(vezes, 100);
    // Most changes fall on cells or padding: the reader still reads those.
    EXPECT_GT(lidos, vezes / 10);
}
