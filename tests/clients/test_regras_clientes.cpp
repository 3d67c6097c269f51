// What the client record's tabs decide without a screen: the seller lock of
// the commercial data, the copy list of financial e-mails, the months, what
// the contract choice enables, the transmitter, and the links beside the
// e-mail and the site.

#include "clients/UPessoaRegras.h"
#include "clients/URegrasClientes.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::clients;

namespace {

TEST(RegrasClientes, ASellerChangesOnlyHisOwnClientsCommercialData)
{
    const int gerente = 50;
    struct Caso {
        const char* nome;
        int vendedorCliente;
        bool usuarioVendedor;
        int usuario;
        bool bloqueado;
    } casos[] = {
        {"another seller's client", 10, true, 11, true},
        {"the client's own seller", 10, true, 10, false},
        {"the commercial manager, also a seller", 10, true, gerente, false},
        {"a user who is no seller", 10, false, 11, false},
        {"a client without a seller", 0, true, 11, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(fComercialBloqueado(c.vendedorCliente, c.usuarioVendedor, c.usuario, gerente), c.bloqueado);
    }
}

TEST(RegrasClientes, CopyListIsSplitAtSemicolonsAndEveryPartMustBeAnAddress)
{
    struct Caso {
        const char* lista;
        std::optional<QString> recusada;
    } casos[] = {
        {"", std::nullopt},
        {"ana@empresa.com", std::nullopt},
        {"ana@empresa.com;bia@empresa.com", std::nullopt},
        // Line breaks are removed before the split.
        {"ana@empresa.com;\r\nbia@empresa.com", std::nullopt},
        // A ";" at the very end stays with the last address.
        {"ana@empresa.com;bia@empresa.com;", QStringLiteral("bia@empresa.com;")},
        // A blank after the ";" belongs to the next address.
        {"ana@empresa.com; bia@empresa.com", QStringLiteral(" bia@empresa.com")},
        // Empty parts fail.
        {";ana@empresa.com", QString()},
        {"ana@empresa.com;;bia@empresa.com", QString()},
        // The first part that fails is the one shown.
        {"ana@b.co;bia@empresa", QStringLiteral("ana@b.co")},
        {"ana@empresa.com,bia@empresa.com", QStringLiteral("ana@empresa.com,bia@empresa.com")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        const std::optional<QString> r = fCopiaEmailInvalida(QString::fromUtf8(c.lista));
        ASSERT_EQ(r.has_value(), c.recusada.has_value());
        if (r)
            EXPECT_EQ(*r, *c.recusada);
    }
}

TEST(RegrasClientes, MonthsAreEmptyOrOneToTwelve)
{
    for (const char* bom : {"", "1", "06", "12"})
        EXPECT_TRUE(fMesValido(QString::fromLatin1(bom))) << bom;
    for (const char* ruim : {"0", "13", "99", "-1", "x"})
        EXPECT_FALSE(fMesValido(QString::fromLatin1(ruim))) << ruim;
}

TEST(RegrasClientes, TheContractChoiceAndTheRightsEnableTheFinancialControls)
{
    struct Caso {
        const char* nome;
        bool direito, desprotegido;
        int atendimento, tipoEmpresa;
        HabFinanceiro h;
    } casos[] = {
        {"with contract, head office", true, true, 0, 1, {true, true, true, false}},
        {"with contract, branch", true, false, 0, 2, {true, false, true, true}},
        {"without contract", true, true, 1, 3, {true, true, false, false}},
        {"without the right", false, true, 0, 2, {false, false, false, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const HabFinanceiro h = fHabFinanceiro(c.direito, c.desprotegido, c.atendimento, c.tipoEmpresa);
        EXPECT_EQ(h.contrato, c.h.contrato);
        EXPECT_EQ(h.fiscais, c.h.fiscais);
        EXPECT_EQ(h.comContrato, c.h.comContrato);
        EXPECT_EQ(h.matriz, c.h.matriz);
    }
}

TEST(RegrasClientes, AProxyTransmitterNeedsItsIdAndName)
{
    EXPECT_EQ(fFaltaTransmissor(trEmpregador, true, true), QString());
    EXPECT_EQ(fFaltaTransmissor(trPrestador, false, false), QString());
    EXPECT_EQ(fFaltaTransmissor(trPrestador, true, true), QStringLiteral("- Prestador de SST - Procurador\r"));
    EXPECT_EQ(fFaltaTransmissor(trContador, false, true), QStringLiteral("- Contador - Procurador\r"));
}

TEST(RegrasClientes, LinksOpenTheMailProgramAndTheSite)
{
    EXPECT_EQ(fUrlEmail(QStringLiteral(" ana@empresa.com ")).toString(), QStringLiteral("mailto:ana@empresa.com"));
    EXPECT_EQ(fUrlSite(QStringLiteral("www.empresa.com.br")).toString(), QStringLiteral("http://www.empresa.com.br"));
    EXPECT_EQ(fUrlSite(QStringLiteral("https://empresa.com.br/a")).toString(), QStringLiteral("https://empresa.com.br/a"));
    // Only a web site opens: no file, program or other scheme, nothing without a host.
    for (const char* endereco : {"file:///etc/passwd", "/etc/passwd", "C:\\Windows\\notepad.exe", "javascript:alert(1)",
                                 "ftp://empresa.com.br", "mailto:ana@empresa.com", "http://", ""}) {
        SCOPED_TRACE(endereco);
        EXPECT_TRUE(fUrlSite(QString::fromLatin1(endereco)).isEmpty()) << fUrlSite(QString::fromLatin1(endereco)).toString().toStdString();
    }
}

} // namespace
