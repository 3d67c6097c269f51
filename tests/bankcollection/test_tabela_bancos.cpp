// The table of bank classes: every bank code resolves through the registry
// to a class with its name and the six operations, and a bank that
// exchanges no files refuses both file operations.

#include "BancosTeste.h"

#include "bankcollection/bancos/bkRegistraBancos.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::u8;

namespace {

struct Banco {
    const char* codigo;
    const char* nome;
    bool arquivos; // writes remittances and reads returns
};

const Banco kTabela[] = {
    {"001", "Banco do Brasil", true}, {"021", "BANESTES", true},          {"033", "Banco Santander", true},
    {"038", "BANESTADO", false},      {"041", "BANRISUL", true},          {"104", "Caixa Econ. Federal", true},
    {"151", "Nossa Caixa", true},     {"237", "BRADESCO", true},          {"244", "Banco Cidade", false},
    {"275", "Banco Real S.A.", true}, {"291", "BCN", true},               {"320", "BICBANCO", true},
    {"341", "Banco Itaú SA", true},   {"347", "SUDAMERIS", false},        {"353", "Banco Santander", true},
    {"356", "Banco Real S.A.", true}, {"389", "Banco Mercantil Brasil", true}, {"394", "BMC", true},
    {"399", "HSBC", true},            {"409", "UNIBANCO", true},          {"422", "Banco Safra", true},
    {"479", "Bank Boston", true},     {"745", "CITIBANK", true},          {"748", "SICREDI", true},
    {"756", "SICOOB", true},
};

TEST(TabelaBancos, EveryCodeResolvesToItsClassWithItsOperations)
{
    registraBancos();
    const QStringList operacoes = {"GetNomeBanco", "CalcularDigitoNossoNumero", "GetCampoLivreCodigoBarra",
                                   "FormatarBoleto", "GerarRemessa", "LerRetorno"};
    for (const Banco& b : kTabela) {
        SCOPED_TRACE(b.codigo);
        const QString codigo = QString::fromLatin1(b.codigo);
        const TbkClasseBanco* classe = fClasseBanco(QStringLiteral("TbkBanco") + codigo);
        ASSERT_NE(classe, nullptr);
        for (const QString& op : operacoes)
            EXPECT_TRUE(classe->Publica(op)) << op.toStdString();
        EXPECT_EQ(fBancoComOperacao(codigo, QStringLiteral("GetNomeBanco")).GetNomeBanco(), u8(b.nome));
        if (!b.arquivos) {
            TbkCobranca c;
            QStringList linhas;
            EXPECT_TRUE(erroDe([&] { classe->GerarRemessa(c, linhas); }).startsWith(u8("Geração de arquivo remessa")));
            EXPECT_TRUE(erroDe([&] { classe->LerRetorno(c, linhas); }).startsWith(u8("Processamento de arquivo retorno")));
        }
    }
    EXPECT_EQ(int(std::size(kTabela)), 25);
}

} // namespace
