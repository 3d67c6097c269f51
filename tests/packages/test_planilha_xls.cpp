// The upload's workbook reader: a defined name's range of an Excel 97-2003
// workbook, read as the upload reads it.
#include "XlsFixtureSupport.h"

#include "packages/tools/UPlanilhaXls.h"

#include <QTemporaryDir>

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
    EXPECT_EQ(erro, QStringLiteral("A planilha não tem o nome definido Funcionarios."));

    const QString texto = pasta.filePath("texto.xls");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("AMBIENTE_DE_TRABALHO;CODIGO_AMBIENTE\n");
    f.close();
    EXPECT_FALSE(fLeNomeDefinidoXls(texto, "Cargos", t, &erro));
    EXPECT_FALSE(fLeNomeDefinidoXls(pasta.filePath("nenhum.xls"), "Cargos", t, &erro));
}
