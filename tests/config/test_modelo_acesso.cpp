// The rules of the access rights editor over a small set of rows: implied
// view, the menu group's box, "Completo"/"Nenhum" and the resources that a
// module's row opens and closes, with what each change writes.

#include "config/UModeloAcesso.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;
using namespace vemo::config;

namespace {

using C = CaixaAcesso;

FieldDef campo(const char* nome, FieldType tipo = FieldType::Integer)
{
    return FieldDef{QString::fromLatin1(nome), tipo};
}

// Menu 1 with module 24 (four boxes, two four-box resources); menu 2 with
// module 301 (four boxes, 14 enable-box resources) and 302 (enable box);
// menu 4 with module 327 (enable box, two enable-box resources).
// Flags: CA, Consultar, Alterar, Incluir, Excluir.
DataPacket linhas(int caMenu1 = 0, int consultar24 = 1, int ca327 = 1)
{
    DataPacket p;
    p.fields = {campo("ID_Menu"),  campo("ID_Modulo"), campo("ID_Recurso"), campo("Descricao", FieldType::String),
                campo("Habilita"), campo("CA"),        campo("Consultar"),  campo("Alterar"),
                campo("Incluir"),  campo("Excluir")};
    auto l = [&](int menu, int mod, int rec, const char* dsc, int hab, int ca, int c, int a, int i, int e) {
        p.rows.push_back({menu, mod, rec, QString::fromUtf8(dsc), hab, ca, c, a, i, e});
    };
    l(1, 0, 0, "Cadastros", 0, caMenu1, 0, 0, 0, 0);
    l(1, 24, 0, "Clientes - Empresas", 0, 1, consultar24, 1, 1, 1);
    l(1, 24, 1, "Aba Comercial", 0, 1, 1, 1, 1, 1);
    l(1, 24, 2, "Aba Financeiro", 0, 1, 1, 1, 1, 1);
    l(2, 0, 0, "Medicina e Segurança do Trabalho", 0, 0, 0, 0, 0, 0);
    l(2, 301, 0, "Mapeamentos de Riscos", 0, 1, 1, 1, 1, 1);
    for (int r = 1; r <= 14; ++r)
        l(2, 301, r, "Recurso", 1, 1, 1, 1, 1, 1);
    l(2, 302, 0, "PPP", 1, 1, 1, 1, 1, 1);
    l(4, 0, 0, "Atendimento", 0, 0, 0, 0, 0, 0);
    l(4, 327, 0, "Caixa Recepção", 1, ca327, 1, 1, 1, 1);
    l(4, 327, 1, "Cancelar Pagamento", 1, 1, 1, 1, 1, 1);
    l(4, 327, 2, "Imprimir Fechamento", 1, 1, 1, 1, 1, 1);
    return p;
}

TModeloAcesso modelo(const DataPacket& p = linhas(), bool editavel = true)
{
    TModeloAcesso m;
    m.Carrega(p);
    m.SetEditavel(editavel);
    return m;
}

// The (checked, enabled) state of a box as two letters: "Xe" checked and
// enabled, "-d" unchecked and disabled.
QString estado(const TModeloAcesso& m, int linha, C caixa)
{
    const EstadoCaixa e = m.Estado(linha, caixa);
    return QString(e.marcado ? u'X' : u'-') + QString(e.habilitado ? u'e' : u'd');
}

// The four boxes of a row: view, edit, insert, delete.
QString quatro(const TModeloAcesso& m, int linha)
{
    return QStringList{estado(m, linha, C::Consultar), estado(m, linha, C::Alterar), estado(m, linha, C::Incluir),
                       estado(m, linha, C::Excluir)}
        .join(u' ');
}

} // namespace

TEST(ModeloAcesso, RowsKeysAndResourceCountsComeFromTheRows)
{
    const TModeloAcesso m = modelo();
    EXPECT_EQ(m.Menus(), (QList<int>{1, 2, 4}));
    const int i301 = m.Indice(2, 301);
    ASSERT_GE(i301, 0);
    EXPECT_EQ(m.Linhas()[i301].recursos, 14);
    EXPECT_EQ(m.Linhas()[m.Indice(1, 24)].recursos, 2);
    EXPECT_EQ(m.Linhas()[m.Indice(2, 302)].recursos, 0);
    EXPECT_EQ(m.Linhas()[m.Indice(2, 301, 12)].chave(), QStringLiteral("230112R"));
    EXPECT_EQ(m.Linhas()[i301].chave(), QStringLiteral("2301"));
    // An enable-box row has no four boxes, a four-box row no enable box.
    EXPECT_EQ(estado(m, m.Indice(2, 302), C::Consultar), QStringLiteral("-d"));
    EXPECT_EQ(estado(m, m.Indice(1, 24), C::Habilitar), QStringLiteral("-d"));
    EXPECT_FALSE(m.Alterado());
}

// Each case: changes on a fresh model (menu 1 granted, module 24 refused),
// then the four boxes of module 24 and the lines the confirmation writes.
struct CasoModulo {
    const char* nome;
    std::function<void(TModeloAcesso&, int)> acao;
    const char* caixas24;
    const char* grava;
};

class ModuloQuatroCaixas : public ::testing::TestWithParam<CasoModulo> { };

TEST_P(ModuloQuatroCaixas, WritesAndEnables)
{
    TModeloAcesso m = modelo();
    const int i = m.Indice(1, 24);
    GetParam().acao(m, i);
    EXPECT_EQ(quatro(m, i), QString::fromUtf8(GetParam().caixas24));
    EXPECT_EQ(m.Alteracoes(), QString::fromUtf8(GetParam().grava));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ModuloQuatroCaixas,
    ::testing::Values(
        CasoModulo{"Loaded", [](TModeloAcesso&, int) {}, "-e -e -e -e", ""},
        // Edit granted writes view too, checks it and locks it.
        CasoModulo{"EditImpliesView", [](TModeloAcesso& m, int i) { m.Marca(i, C::Alterar, true); },
                   "Xd Xe -e -e", "1;24;0;1;0;0;1;1\n"},
        // Edit, insert and delete taken away again: view unlocked, still granted.
        CasoModulo{"ViewStaysWhenTheOthersGo",
                   [](TModeloAcesso& m, int i) {
                       m.Marca(i, C::Alterar, true);
                       m.Marca(i, C::Incluir, true);
                       m.Marca(i, C::Alterar, false);
                       EXPECT_EQ(estado(m, i, C::Consultar), QStringLiteral("Xd"));
                       m.Marca(i, C::Incluir, false);
                   },
                   "Xe -e -e -e", "1;24;0;1;0;1;1;1\n"},
        // The locked view box cannot be unchecked.
        CasoModulo{"LockedViewRefused",
                   [](TModeloAcesso& m, int i) {
                       m.Marca(i, C::Excluir, true);
                       EXPECT_FALSE(m.Marca(i, C::Consultar, false));
                   },
                   "Xd -e -e Xe", "1;24;0;1;0;1;1;0\n"},
        // "Completo" is the whole module: its resources' boxes and access too.
        CasoModulo{"Completo", [](TModeloAcesso& m, int i) { EXPECT_TRUE(m.Completo(i)); }, "Xd Xe Xe Xe",
                   "1;24;0;1;0;0;0;0\n1;24;1;0;0;0;0;0\n1;24;2;0;0;0;0;0\n"},
        // "Nenhum" after "Completo": nothing changed in the end.
        CasoModulo{"NenhumAfterCompleto",
                   [](TModeloAcesso& m, int i) {
                       m.Completo(i);
                       m.Nenhum(i);
                   },
                   "-e -e -e -e", ""},
        // The menu group refused: everything disabled, and no change takes.
        CasoModulo{"MenuRefused",
                   [](TModeloAcesso& m, int i) {
                       m.MarcaMenu(1, false);
                       EXPECT_FALSE(m.Marca(i, C::Alterar, true));
                       EXPECT_FALSE(m.Completo(i));
                       EXPECT_FALSE(m.BotoesHabilitados(i));
                   },
                   "-d -d -d -d", "1;0;0;1;0;0;0;0\n"},
        // Refused and granted again: a view box locked by edit stays locked.
        CasoModulo{"MenuBackKeepsTheLockedView",
                   [](TModeloAcesso& m, int i) {
                       m.Marca(i, C::Alterar, true);
                       m.MarcaMenu(1, false);
                       EXPECT_EQ(quatro(m, i), QStringLiteral("Xd Xd -d -d"));
                       m.MarcaMenu(1, true);
                   },
                   "Xd Xe -e -e", "1;24;0;1;0;0;1;1\n"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ModeloAcesso, CompletoOnAModuleGrantsItsFourteenResourcesAndNenhumRefusesThem)
{
    TModeloAcesso m = modelo();
    const int i301 = m.Indice(2, 301);
    // The resources that may be changed, and those checked.
    auto conta = [&](bool EstadoCaixa::*qual) {
        int n = 0;
        for (int r = 1; r <= 14; ++r)
            n += m.Estado(m.Indice(2, 301, r), C::Habilitar).*qual ? 1 : 0;
        return n;
    };
    EXPECT_EQ(conta(&EstadoCaixa::habilitado), 0);
    ASSERT_TRUE(m.Completo(i301));
    EXPECT_EQ(conta(&EstadoCaixa::habilitado), 14);
    EXPECT_EQ(conta(&EstadoCaixa::marcado), 14);
    // Each enable box grants its action whole: its access and the four flags.
    EXPECT_TRUE(m.Alteracoes().contains(QStringLiteral("2;301;14;0;0;0;0;0\n")));
    EXPECT_EQ(m.Alteracoes().count(u'\n'), 15);
    // One of them taken away again: its row is as loaded.
    EXPECT_TRUE(m.Marca(m.Indice(2, 301, 3), C::Habilitar, false));
    EXPECT_EQ(m.Alteracoes().count(u'\n'), 14);
    EXPECT_FALSE(m.Alteracoes().contains(QStringLiteral("2;301;3;")));
    ASSERT_TRUE(m.Nenhum(i301));
    EXPECT_EQ(conta(&EstadoCaixa::habilitado), 0);
    EXPECT_EQ(conta(&EstadoCaixa::marcado), 0);
    EXPECT_FALSE(m.Alterado());
}

// A four-box resource's access follows its view box: ticking any of its
// boxes grants it, and it goes with the view.
TEST(ModeloAcesso, AFourBoxResourcesAccessFollowsItsBoxes)
{
    TModeloAcesso m = modelo(linhas(0, 0));
    const int r1 = m.Indice(1, 24, 1);
    ASSERT_TRUE(m.Marca(r1, C::Alterar, true));
    EXPECT_EQ(m.Alteracoes(), QStringLiteral("1;24;1;0;0;0;1;1\n"));
    ASSERT_TRUE(m.Marca(r1, C::Alterar, false));
    EXPECT_EQ(m.Alteracoes(), QStringLiteral("1;24;1;0;0;1;1;1\n")) << "view stays, and so does the access";
    ASSERT_TRUE(m.Marca(r1, C::Consultar, false));
    EXPECT_EQ(m.Alteracoes(), QString());
    ASSERT_TRUE(m.Completo(m.Indice(1, 24, 2)));
    EXPECT_EQ(m.Alteracoes(), QStringLiteral("1;24;2;0;0;0;0;0\n"));
    ASSERT_TRUE(m.Nenhum(m.Indice(1, 24, 2)));
    EXPECT_EQ(m.Alteracoes(), QString());
}

// Which resources may be changed, at load and after a change of the
// module's row.
TEST(ModeloAcesso, ReachableAtLoadAndOpenAfterAChange)
{
    const struct {
        const char* nome;
        DataPacket dados;
        bool recurso24; // a four-box module's resource: open when the module grants view
        bool recurso327; // an enable-box module's resource: open at load whatever the module's access
    } casos[] = {
        {"ModulesRefused", linhas(0, 1, 1), false, true},
        {"ModulesGranted", linhas(0, 0, 0), true, true},
        {"MenuRefused", linhas(1, 0, 0), false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const TModeloAcesso m = modelo(c.dados);
        EXPECT_EQ(m.Estado(m.Indice(1, 24, 1), C::Alterar).habilitado, c.recurso24);
        EXPECT_EQ(m.Estado(m.Indice(4, 327, 2), C::Habilitar).habilitado, c.recurso327);
    }
    // After a change of the enable-box module its resources follow its box.
    TModeloAcesso m = modelo(linhas(0, 1, 1));
    const int i327 = m.Indice(4, 327);
    ASSERT_TRUE(m.Marca(i327, C::Habilitar, true));
    EXPECT_TRUE(m.Estado(m.Indice(4, 327, 1), C::Habilitar).habilitado);
    ASSERT_TRUE(m.Marca(i327, C::Habilitar, false));
    EXPECT_FALSE(m.Estado(m.Indice(4, 327, 1), C::Habilitar).habilitado);
    // A four-box module's view opens its resources; the buttons follow.
    const int i24 = m.Indice(1, 24);
    ASSERT_TRUE(m.Marca(i24, C::Consultar, true));
    EXPECT_TRUE(m.BotoesHabilitados(m.Indice(1, 24, 2)));
    EXPECT_TRUE(m.Completo(m.Indice(1, 24, 2)));
    EXPECT_EQ(estado(m, m.Indice(1, 24, 2), C::Consultar), QStringLiteral("Xd"));
}

TEST(ModeloAcesso, NothingChangesWhenNotEditable)
{
    TModeloAcesso m = modelo(linhas(), false);
    const int i = m.Indice(1, 24);
    EXPECT_EQ(quatro(m, i), QStringLiteral("-d -d -d -d"));
    EXPECT_FALSE(m.Menu(1).habilitado);
    EXPECT_TRUE(m.Menu(1).marcado);
    EXPECT_FALSE(m.MarcaMenu(1, false));
    EXPECT_FALSE(m.Completo(i));
    EXPECT_TRUE(m.Alteracoes().isEmpty());
}

TEST(ModeloAcesso, WrittenChangesAreTheNewBase)
{
    TModeloAcesso m = modelo();
    m.MarcaMenu(2, false);
    EXPECT_TRUE(m.Alterado(1));
    m.Gravado();
    EXPECT_FALSE(m.Alterado());
    EXPECT_TRUE(m.Alteracoes().isEmpty());
    EXPECT_FALSE(m.Menu(2).marcado);
}
