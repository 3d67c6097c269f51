// The partner record's and the web-service access's decisions, without a
// screen: which kinds may be ticked and which pages they show, when a save
// publishes the partner at the gateway, what the web-service form writes,
// and the partner's copy list of financial e-mails.

#include "clients/UParceirosRegras.h"
#include "clients/URegrasClientes.h"

#include <gtest/gtest.h>

using namespace vemo::clients;

namespace {

TEST(ParceirosRegras, TheKindsAreEnabledByTheOtherKindsTheRightsAndTheGateway)
{
    struct Caso {
        TiposParceiro marcados;
        DireitosParceiro direitos;
        TiposParceiro esperado;
    };
    const DireitosParceiro todos{true, true, true};
    const Caso casos[] = {
        // nothing ticked, every right and the file's gateway: all three
        {{false, false, false}, todos, {true, true, true}},
        // an accounting office: neither of the other two
        {{false, false, true}, todos, {false, false, true}},
        // accredited or provider ticked: no accounting office
        {{true, false, false}, todos, {true, true, false}},
        {{false, true, false}, todos, {true, true, false}},
        // "Credenciado" needs its resource and the connection file's gateway
        {{false, false, false}, {false, true, true}, {false, true, true}},
        {{false, false, false}, {true, true, false}, {false, true, true}},
        // "Prestador" needs its resource
        {{false, false, false}, {true, false, true}, {true, false, true}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.marcados.credenciado << c.marcados.prestador << c.marcados.contabilidade
                                        << " direitos " << c.direitos.credenciamento << c.direitos.prestadora
                                        << c.direitos.gatewayArquivo);
        const TiposParceiro h = fTiposHabilitados(c.marcados, c.direitos);
        EXPECT_EQ(h.credenciado, c.esperado.credenciado);
        EXPECT_EQ(h.prestador, c.esperado.prestador);
        EXPECT_EQ(h.contabilidade, c.esperado.contabilidade);
    }
}

TEST(ParceirosRegras, APageShowsForItsEnabledTickedKindAndESocialOnlyForAnExistingPerson)
{
    const TiposParceiro tudo{true, true, true};
    const TiposParceiro contabilidade{false, false, true};
    // The accounting page waits for a brand-new person's first save.
    EXPECT_FALSE(fPaginasParceiro(0, contabilidade, tudo).eSocial);
    EXPECT_TRUE(fPaginasParceiro(2, contabilidade, tudo).eSocial);
    EXPECT_TRUE(fPaginasParceiro(1, contabilidade, tudo).eSocial);
    // A ticked box that is disabled shows nothing.
    const PaginasParceiro p = fPaginasParceiro(1, {true, true, false}, {false, true, true});
    EXPECT_FALSE(p.credenciamento);
    EXPECT_TRUE(p.prestador);
    EXPECT_FALSE(p.eSocial);
}

TEST(ParceirosRegras, ASavePublishesWhenTheAccreditedOrAccountingValueLeftItsShowTimeValue)
{
    struct Caso {
        int modo;
        int credenciadaAoMostrar, contabilidadeAoMostrar; // Parc_Cfg when shown (0 yes)
        int credenciada, contabilidade;                    // when saved
        bool publica;
    };
    const Caso casos[] = {
        // a brand-new partner with the defaults (accredited ticked) counts as not accredited
        {0, 0, 1, 0, 1, true},
        // ... and one with neither ticked is not published
        {0, 0, 1, 1, 1, false},
        // a person becoming a partner with the defaults is not published ...
        {2, 0, 1, 0, 1, false},
        // ... unless "Credenciado" or "Contabilidade" changed
        {2, 0, 1, 1, 1, true},
        {2, 0, 1, 1, 0, true},
        // an existing partner: only a change publishes
        {1, 0, 1, 0, 1, false},
        {1, 1, 1, 0, 1, true},
        {1, 1, 0, 1, 1, true},
        {1, 1, 1, 1, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "modo " << c.modo << " mostrado " << c.credenciadaAoMostrar
                                        << c.contabilidadeAoMostrar << " gravado " << c.credenciada << c.contabilidade);
        const ValoresMostrados m = fValoresMostrados(c.modo, c.credenciadaAoMostrar, c.contabilidadeAoMostrar);
        EXPECT_EQ(fPublicaParceiro(m, c.credenciada, c.contabilidade), c.publica);
    }
}

TEST(ParceirosRegras, TheWebServiceFormWritesANewAccessOnlyWithSimAndAnExistingOneOnlyOnAChange)
{
    struct Caso {
        int carregado; // -1 no access
        int escolhido; // 0 "Sim", 1 "Não"
        GravacaoWebService esperado;
    };
    const Caso casos[] = {
        {-1, 0, GravacaoWebService::Inclui}, {-1, 1, GravacaoWebService::Nada},  {0, 0, GravacaoWebService::Nada},
        {0, 1, GravacaoWebService::Status},  {1, 0, GravacaoWebService::Status}, {1, 1, GravacaoWebService::Nada},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fGravacaoWebService(c.carregado, c.escolhido), c.esperado) << c.carregado << " " << c.escolhido;
    // The provider's document: the logged company's when it is company 1.
    EXPECT_EQ(fDoctoPrestador(1, QStringLiteral("11111111000191"), QStringLiteral("22222222000191")),
              QStringLiteral("11111111000191"));
    EXPECT_EQ(fDoctoPrestador(7, QStringLiteral("11111111000191"), QStringLiteral("22222222000191")),
              QStringLiteral("22222222000191"));
}

TEST(ParceirosRegras, APartnersCopyListFailsOnItsEmptyLastPartWhereAClientsKeepsTheSemicolon)
{
    const QString lista = QStringLiteral("a@exemplo.com.br;b@exemplo.com.br;");
    const std::optional<QString> parceiro = fCopiaEmailInvalida(lista, false);
    ASSERT_TRUE(parceiro.has_value());
    EXPECT_EQ(*parceiro, QString());
    EXPECT_EQ(fCopiaEmailInvalida(QStringLiteral("a@exemplo.com.br;b@exemplo.com.br"), false), std::nullopt);
    EXPECT_EQ(fCopiaEmailInvalida(QString(), false), std::nullopt);
    EXPECT_EQ(fCopiaEmailInvalida(QStringLiteral("a@exemplo.com.br;nada"), false), QStringLiteral("nada"));
    // The client record's list keeps the final ";" with the last address.
    EXPECT_EQ(fCopiaEmailInvalida(lista), QStringLiteral("b@exemplo.com.br;"));
}

} // namespace
