// The decisions every person record form makes, without a screen: the
// protected fields and their link, a changed document, the billing address
// copy, and the client record's opening mode and checks.

#include "clients/UPessoaRegras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::clients;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(Protecao, StatesOfTheFieldsAndTheLink)
{
    struct Caso {
        const char* nome;
        bool existente, liberado;
        bool somenteLeitura, link;
        const char* texto;
        const char* dica;
    } casos[] = {
        {"new record: open, no link", false, false, false, false, "Libera alteração",
         "Libera os campos protegidos para alteração."},
        {"existing record: locked", true, false, true, true, "Libera alteração",
         "Libera os campos protegidos para alteração."},
        {"existing record released", true, true, false, true, "Proteger Campos",
         "Protege os campos liberados para alteração."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const EstadoProtecao e = fEstadoProtecao(c.existente, c.liberado);
        EXPECT_EQ(e.somenteLeitura, c.somenteLeitura);
        EXPECT_EQ(e.linkHabilitado, c.link);
        EXPECT_EQ(e.textoLink, u8(c.texto));
        EXPECT_EQ(e.dica, u8(c.dica));
    }
}

TEST(Protecao, OnlyAnAuthorisingUserUnlocksAndProtectingAsksNoOne)
{
    int perguntas = 0;
    auto autoriza = [&](int usuario) {
        return [&perguntas, usuario] {
            ++perguntas;
            return usuario;
        };
    };
    EXPECT_TRUE(fAlternaProtecao(false, autoriza(7)));
    EXPECT_FALSE(fAlternaProtecao(false, autoriza(0))); // the login box cancelled
    EXPECT_EQ(perguntas, 2);
    EXPECT_FALSE(fAlternaProtecao(true, autoriza(7)));
    EXPECT_EQ(perguntas, 2);
}

TEST(Documento, DecisionOnAChangedNumber)
{
    struct Caso {
        const char* nome;
        const char* mostrado;
        const char* atual;
        int obrig;
        int resposta; // of the duplicate test
        const char* docto;
        int obrigFinal;
        const char* lembrado;
    } casos[] = {
        {"unchanged: nothing decided", "11222333000181", "11222333000181", 1, 1, "11222333000181", 1, ""},
        {"no other principal holder", "11222333000181", "11444777000161", 1, 0, "11444777000161", 0,
         "11222333000181"},
        {"another holder, the user goes on", "11222333000181", "11444777000161", 0, 1, "11444777000161", 1, ""},
        {"another holder, the user declines", "11222333000181", "11444777000161", 0, 2, "11222333000181", 0, ""},
        {"a document typed where there was none", "", "11444777000161", 1, 0, "11444777000161", 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const DecisaoDocumento d = fDecisaoDocumento(u8(c.mostrado), u8(c.atual), c.obrig, c.resposta);
        EXPECT_EQ(d.nroDocto, u8(c.docto));
        EXPECT_EQ(d.nroDoctoObrig, c.obrigFinal);
        EXPECT_EQ(d.antigoLembrado, u8(c.lembrado));
    }
}

ClientDataSet* pessoa(QObject* dono)
{
    auto* ds = new ClientDataSet(dono);
    for (const char* c : {"Tipo_End", "Endereco", "End_Nro", "Complemento", "Bairro", "Cep", "UF", "Nro_Docto"})
        ds->AddField(QString::fromLatin1(c), FieldType::String, 50);
    for (const char* c : {"Cod_Municipio", "ID_Regiao", "Tipo_Pessoa", "NroDocto_Obrig"})
        ds->AddField(QString::fromLatin1(c), FieldType::Integer, 0);
    ds->CreateDataSet();
    ds->Append();
    return ds;
}

TEST(Documento, TheRowTakesTheDecisionAndAnUnchangedNumberIsNotTested)
{
    QObject dono;
    ClientDataSet* ds = pessoa(&dono);
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(QStringLiteral("11444777000161"));
    ds->FieldByName(QStringLiteral("Tipo_Pessoa"))->SetAsInteger(1);
    ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->SetAsInteger(0);
    ds->Post();

    QList<int> tipos;
    auto responde = [&](int resposta) {
        return [&tipos, resposta](const QString&, int tipo) {
            tipos << tipo;
            return resposta;
        };
    };
    EXPECT_EQ(pMudancaDocumento(ds, QStringLiteral("11444777000161"), responde(1)), QString());
    EXPECT_TRUE(tipos.isEmpty());

    // Declined: the old number comes back.
    EXPECT_EQ(pMudancaDocumento(ds, QStringLiteral("11222333000181"), responde(2)), QString());
    EXPECT_EQ(tipos, QList<int>{1});
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString(), QStringLiteral("11222333000181"));

    // Taken as a duplicate of another principal row.
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(QStringLiteral("11444777000161"));
    EXPECT_EQ(pMudancaDocumento(ds, QStringLiteral("11222333000181"), responde(1)), QString());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->AsInteger(), 1);
}

TEST(Cobranca, CopiesTheMainAddressOnlyIntoAnEmptyBillingAddress)
{
    struct Caso {
        const char* nome;
        const char* ruaPrincipal;
        const char* campoCobranca; // a billing field already filled; null: none
        bool copia;
    } casos[] = {
        {"empty billing address", "Rua das Flores", nullptr, true},
        {"only the billing complement filled", "Rua das Flores", "Complemento", true},
        {"no main street", "", nullptr, false},
        {"billing street filled", "Rua das Flores", "Endereco", false},
        {"billing district filled", "Rua das Flores", "Bairro", false},
        {"billing postal code filled", "Rua das Flores", "Cep", false},
        {"billing municipality filled", "Rua das Flores", "Cod_Municipio", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QObject dono;
        ClientDataSet* principal = pessoa(&dono);
        const QVariantMap endereco{{"Tipo_End", "R"},      {"Endereco", u8(c.ruaPrincipal)}, {"End_Nro", "12"},
                                   {"Complemento", "sl 3"}, {"Bairro", "Centro"},             {"Cep", "01001000"},
                                   {"UF", "SP"},            {"Cod_Municipio", 3550308},      {"ID_Regiao", 4}};
        for (auto it = endereco.begin(); it != endereco.end(); ++it)
            principal->FieldByName(it.key())->SetValue(it.value());
        principal->Post();
        ClientDataSet* cobranca = pessoa(&dono);
        if (c.campoCobranca)
            cobranca->FieldByName(QString::fromLatin1(c.campoCobranca))->SetValue(QStringLiteral("9"));
        cobranca->Post();

        EXPECT_EQ(pCopiaEnderecoCobranca(principal, cobranca), c.copia);
        if (c.copia) {
            for (auto it = endereco.begin(); it != endereco.end(); ++it)
                EXPECT_EQ(cobranca->FieldByName(it.key())->AsString(), it.value().toString()) << it.key().toStdString();
        } else if (!c.campoCobranca) {
            EXPECT_TRUE(cobranca->FieldByName(QStringLiteral("Tipo_End"))->AsString().isEmpty());
        } else {
            EXPECT_EQ(cobranca->FieldByName(QString::fromLatin1(c.campoCobranca))->AsString(), QStringLiteral("9"));
            EXPECT_TRUE(cobranca->FieldByName(QStringLiteral("Tipo_End"))->AsString().isEmpty());
        }
    }
}

TEST(Cliente, OpeningMode)
{
    EXPECT_EQ(fModoCliente(false, 0), 1);
    EXPECT_EQ(fModoCliente(false, 1), 1);
    EXPECT_EQ(fModoCliente(true, 1), 2);
    EXPECT_EQ(fModoCliente(true, 0), 0);
}

TEST(Cliente, ChecksInTheirOrder)
{
    const DadosValidacaoCliente bom{QStringLiteral("8630501"), QStringLiteral("Clínica"), QString(), QString(),
                                    QStringLiteral("11222333000181"), u8("Nº CNPJ"), 31, 10};
    const QString cnae = u8("Na aba geral, é obrigatório o preenchimento da Classificação Nacional de Atividade "
                            "Econômica - CNAE");
    const QString copia = u8("Na aba financeiro, é obrigatório o preenchimento do e-mail principal do financeiro "
                             "para que seja possível enviar copia do mesmo.");
    const QString dias = u8("Na aba financeira, é obrigatório preenchimento correto do dia do fechamento e "
                            "vencimento da fatura.");
    struct Caso {
        const char* nome;
        std::function<void(DadosValidacaoCliente&)> muda;
        QString mensagem;
    } casos[] = {
        {"everything right", [](auto&) {}, QString()},
        {"no CNAE code", [](auto& d) { d.codCNAE.clear(); }, cnae},
        {"CNAE code without description", [](auto& d) { d.dscCNAE = QStringLiteral(" "); }, cnae},
        {"copy list without the main e-mail", [](auto& d) { d.copiaEmailFinanceiro = QStringLiteral("a@bcde.com"); },
         copia},
        {"copy list with the main e-mail",
         [](auto& d) {
             d.copiaEmailFinanceiro = QStringLiteral("a@bcde.com");
             d.emailFinanceiro = QStringLiteral("f@bcde.com");
         },
         QString()},
        {"no document", [](auto& d) { d.nroDocto.clear(); }, u8("É obrigatório o preenchimento do Nº CNPJ")},
        {"closing day 0", [](auto& d) { d.diaFechamento = 0; }, dias},
        {"negative due day", [](auto& d) { d.diaVencimento = -1; }, dias},
        {"CNAE comes before the days", [](auto& d) {
             d.codCNAE.clear();
             d.diaFechamento = 0;
         }, cnae},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosValidacaoCliente d = bom;
        c.muda(d);
        EXPECT_EQ(fValidaCliente(d), c.mensagem);
    }
}

} // namespace
