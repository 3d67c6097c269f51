// What the contact and professional records decide without a screen: the CPF
// typed on a person and its principal flag, the fields each profession
// opens, the captions that follow the councils, and the checks of a
// professional responsible for trainings.

#include "clients/UPessoaFisicaRegras.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::clients;

namespace {

const QString kCPF = QStringLiteral("52998224725");
const QString kOutroCPF = QStringLiteral("11144477735");

TEST(PessoaFisica, TheCPFTypedDecidesItsPrincipalFlag)
{
    struct Caso {
        const char* nome;
        QString nro, mostrado;
        int obrig;
        bool outroPrincipal;
        const char* recusa;
        int obrigDepois;
    } casos[] = {
        {"unchanged number keeps its flag", kCPF, kCPF, 1, false, "", 1},
        {"empty number keeps its flag", QString(), kCPF, 1, false, "", 1},
        {"a number no one holds becomes principal", kCPF, QString(), 1, false, "", 0},
        {"a number another person holds stays a duplicate", kCPF, QString(), 1, true, "", 1},
        {"a principal typing another's number becomes a duplicate", kOutroCPF, QString(), 0, true, "", 1},
        {"bad check digits are refused", QStringLiteral("52998224724"), QString(), 1, false,
         "Número do CPF inválido!", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList perguntados;
        const DecisaoCPF d = fDecisaoCPF(c.nro, c.mostrado, c.obrig, [&](const QString& n) {
            perguntados << n;
            return c.outroPrincipal;
        });
        EXPECT_EQ(d.recusa, QString::fromUtf8(c.recusa));
        EXPECT_EQ(d.nroDoctoObrig, c.obrigDepois);
        // The server is asked only about a changed, valid number.
        EXPECT_EQ(perguntados.size(), c.nro != c.mostrado && !c.nro.isEmpty() && d.recusa.isEmpty() ? 1 : 0);
    }
}

TEST(Profissional, EachProfessionOpensItsOwnFields)
{
    const auto campos = [](std::initializer_list<const char*> marcados) {
        QSet<QString> m;
        for (const char* c : marcados)
            m.insert(QString::fromLatin1(c));
        return fCamposHabilitados([&](const QString& flag) { return m.contains(flag) ? 0 : 1; });
    };
    const auto conjunto = [](std::initializer_list<const char*> nomes) {
        QSet<QString> s;
        for (const char* n : nomes)
            s.insert(QString::fromLatin1(n));
        return s;
    };
    struct Caso {
        const char* nome;
        QSet<QString> abertos, esperados;
    } casos[] = {
        {"none ticked", campos({}), {}},
        {"physician", campos({"Medico"}),
         conjunto({"Nro_CRM", "UF_CRM", "ideOC", "ID_Especialidade", "Med_NroRegistro", "UF_NroRegistro",
                   "Med_Coordenador"})},
        {"safety engineer: council and chemistry number", campos({"Eng_Seguranca"}),
         conjunto({"Nro_CREASeg", "UF_CREASeg", "ideOCSeg", "Nro_CRQ"})},
        {"environmental engineer", campos({"Eng_Ambiental"}), conjunto({"Nro_CREAAmb", "UF_CREAAmb", "Nro_CRQ"})},
        {"technologist: only the chemistry number", campos({"Tecnologo_Seg"}), conjunto({"Nro_CRQ"})},
        {"technician", campos({"Tec_Seguranca"}), conjunto({"Nro_SSST", "UF_SSST"})},
        {"ergonomist and firefighter", campos({"Ergonomista", "Bombeiro"}),
         conjunto({"Nro_CREFITO", "Nro_CNBC", "UF_CNBC"})},
        {"speech therapist and nurse", campos({"Fonoaudiologo", "Enf_Trabalho"}),
         conjunto({"Nro_CRFa", "UF_CRFa", "Nro_COREN", "UF_COREN"})},
        {"scanned signature", campos({"Assinatura"}), conjunto({"Img_Assinatura"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.abertos, c.esperados);
    }
}

TEST(Profissional, CaptionsFollowTheSpecialtyAndTheCouncil)
{
    EXPECT_EQ(fRotuloRegistro(1), QStringLiteral("Registro MTb"));
    for (int especialidade : {0, 3, 17})
        EXPECT_EQ(fRotuloRegistro(especialidade), QStringLiteral("Registro RQE")) << especialidade;
    EXPECT_EQ(fRotuloNumeroSeg(1), QStringLiteral("Número CREA"));
    EXPECT_EQ(fRotuloNumeroSeg(2), QStringLiteral("Número CAU"));
    EXPECT_EQ(fItensIdeOC(), (QStringList{QStringLiteral("CRM"), QStringLiteral("CRO"), QStringLiteral("RMS")}));
}

TEST(Profissional, ATrainerNeedsOccupationBackgroundAndNationalityInThatOrder)
{
    const QString cbo = QStringLiteral("É obrigatório o preenchimento do CBO Classificação Brasileira de Ocupaçôes");
    const QString formacao = QStringLiteral("É obrigatório o preenchimento da formação do profissional responsável "
                                            "pelo treinamento e capacitação.");
    const QString pais = QStringLiteral("É obrigatório o preenchimento da nacionalidade do profissional responsável "
                                        "pelo treinamento e capacitação.");
    struct Caso {
        const char* nome;
        bool responsavel;
        int idCBO;
        QString formacao;
        int pais;
        QString mensagem;
        FocoFormacao foco;
    } casos[] = {
        {"not a trainer: nothing asked", false, 0, QString(), 0, QString(), FocoFormacao::Nenhum},
        {"no occupation first", true, 0, QString(), 0, cbo, FocoFormacao::CBO},
        {"then the background", true, 12, QStringLiteral("   "), 0, formacao, FocoFormacao::Formacao},
        {"then the nationality", true, 12, QStringLiteral("Engenharia"), 0, pais, FocoFormacao::Pais},
        {"complete", true, 12, QStringLiteral("Engenharia"), 105, QString(), FocoFormacao::Nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const RecusaFormacao r = fValidaResponsavelTreinamento(c.responsavel, c.idCBO, c.formacao, c.pais);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.foco, c.foco);
    }
}

} // namespace
