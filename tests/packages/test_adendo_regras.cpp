// What the addendum documents print from the data alone: the annex I's
// origin and status columns, its not-applicable rule, levels and frames;
// the base documents' section numbers (AlterarTexto), head-count block,
// title, objective and responsible (packages/programas UPPRAAnexoIRegras,
// UAdendoRegras).

#include "packages/programas/UAdendoRegras.h"
#include "packages/programas/UPPRAAnexoIRegras.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include <gtest/gtest.h>

#include <algorithm>

using namespace vemo::packs;

namespace {

const QVariant N; // null

TEST(AdendoAnexoIRegras, OriginAndStatusOfEnvironmentsPositionsAndRisks)
{
    const struct {
        const char* caso;
        QVariant lev, adendo, seq, opc;
        QString origemBloco, origemRisco, status;
    } blocos[] = {
        {"initial survey", 0, 0, 0, 0, "Levantamento Inicial", "Levantamento Inicial", "Incluído"},
        {"initial row kept by addendum 2", 0, 0, 2, 0, "Levantamento Inicial", "Levantamento Inicial", "Mantido"},
        {"created by addendum 3", 3, 3, 3, 0, "Adendo 3", "Adendo 3", "Incluído"},
        {"excluded by addendum 2", 0, 0, 2, 1, "Adendo 2", "Adendo 2", "Excluído"},
        {"risk without a taking-up survey", 4, 0, N, 0, "Adendo ", "Adendo 4", "Incluído"},
    };
    for (const auto& c : blocos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fOrigemBloco(c.lev, c.adendo, c.seq, c.opc), c.origemBloco);
        EXPECT_EQ(fOrigemRisco(c.lev, c.adendo, c.seq, c.opc), c.origemRisco);
        EXPECT_EQ(fStatusBloco(c.opc, c.lev, c.seq), c.status);
    }
    // A position without a taking-up survey shows the risk's; else the
    // environment's rule.
    EXPECT_EQ(fStatusCargo(0, 0, N, 5), QStringLiteral("5"));
    EXPECT_EQ(fStatusCargo(0, 0, 2, 5), QStringLiteral("Mantido"));
    EXPECT_EQ(fStatusCargo(1, 0, 2, 5), QStringLiteral("Excluído"));
    // A risk compares its survey with the position's taking-up survey.
    EXPECT_EQ(fStatusRisco(0, 0, 2), QStringLiteral("Mantido"));
    EXPECT_EQ(fStatusRisco(0, 2, 2), QStringLiteral("Incluído"));
    EXPECT_EQ(fStatusRisco(2, 2, 2), QStringLiteral("Excluído"));
    // A risk of the initial survey under a position (or environment) the
    // addendum excluded goes with it.
    EXPECT_EQ(fStatusRisco(0, 0, 2, true), QStringLiteral("Excluído"));

    // Within one display order the table sorts the status descending: kept,
    // included, excluded.
    QStringList estados{QStringLiteral("Excluído"), QStringLiteral("Mantido"), QStringLiteral("Incluído")};
    std::sort(estados.begin(), estados.end(), std::greater<QString>());
    EXPECT_EQ(estados, (QStringList{QStringLiteral("Mantido"), QStringLiteral("Incluído"), QStringLiteral("Excluído")}));
}

TEST(AdendoAnexoIRegras, FrequencyTypeAndDegreeAreNotApplicableByTechniqueUnitOrGroup)
{
    const struct {
        const char* caso;
        QVariant tecnica;
        const char* unidade;
        QVariant idUnidade, grupo;
        bool na;
    } casos[] = {
        {"technique 12, unit dB(A)", 12, "dB(A)", 3, 1, true},
        {"technique 12, Qualitativa in any case", 12, "qualitativa", 9, 1, false},
        {"technique 12, QUALITATIVA", 12, " QUALITATIVA ", 9, 1, false},
        {"technique and unit 0", 0, "", 0, 1, true},
        {"technique 0, a unit", 0, "dB(A)", 3, 1, false},
        {"group 6 whatever the rest", 4, "ppm", 5, 6, true},
        {"a measured agent", 4, "ppm", 5, 2, false},
        {"nothing filled", N, "", N, N, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fNaoAplicavelAdendo(c.tecnica, QString::fromUtf8(c.unidade), c.idUnidade, c.grupo), c.na);
    }
}

TEST(AdendoAnexoIRegras, LevelsFramesAndTheAddendumLabel)
{
    EXPECT_EQ(fNivelObtidoAdendo(10, 15, QStringLiteral("dB(A)")), QStringLiteral("10 à 15 dB(A)"));
    EXPECT_EQ(fNivelObtidoAdendo(10, N, QStringLiteral("dB(A)")), QStringLiteral("10 dB(A)"));
    EXPECT_EQ(fNivelObtidoAdendo(N, N, QStringLiteral("dB(A)")), QStringLiteral("N/A"));
    const struct {
        int tamanho, altura;
    } agentes[] = {{61, 22}, {62, 44}, {100, 44}, {122, 44}, {123, 66}, {10, 22}};
    for (const auto& a : agentes)
        EXPECT_EQ(fAlturaAgenteAdendo(QString(a.tamanho, u'x')), a.altura) << a.tamanho;
    EXPECT_EQ(fRotuloAdendoAnexo(3, QDate(2026, 5, 4)), QStringLiteral("NºADENDO: 3 – DATA ADENDO: 04/05/2026"));
    EXPECT_EQ(fRotuloAdendoAnexo(0, QDate(2026, 5, 4)), QString());
    EXPECT_EQ(fRotuloAdendoAnexo(3, N), QString());
    EXPECT_EQ(fAlturaComplementoAdendo(1, 60), 28);
    EXPECT_EQ(fAlturaComplementoAdendo(3, 60), 55);
}

TEST(AdendoBaseRegras, AlterarTextoRenumbersTheSectionsAfterTheHeadCount)
{
    EXPECT_EQ(fAlterarTexto(true).Historico, QStringLiteral("1.3 - "));
    EXPECT_EQ(fAlterarTexto(true).Responsavel, QStringLiteral("1.4 - "));
    EXPECT_EQ(fAlterarTexto(false).Historico, QStringLiteral("1.4 - "));
    EXPECT_EQ(fAlterarTexto(false).Responsavel, QStringLiteral("1.5 - "));
}

TEST(AdendoBaseRegras, HeadCountBlockOfThePPRAAndPCMSOAddenda)
{
    const struct {
        const char* caso;
        QVariant total, m, f, t;
        bool ppra;
        bool bloco;
        double banda;
        QString totalTexto;
        bool sexo, terceirizados, movido;
    } casos[] = {
        {"PPRA without a count: no block", 0, 5, 7, 1, true, false, 135, {}, false, false, false},
        {"PPRA with a null count: no block", N, 5, 7, 1, true, false, 135, {}, false, false, false},
        {"men and women make the total", 99, 5, 7, 0, true, true, 220, "Total Próprio: 12", true, true, false},
        {"no sex given: the count", 12, 0, 0, 3, true, true, 220, "Total Próprio: 12", false, true, false},
        {"only the total: moved", 12, 0, 0, 0, true, true, 220, "Total Próprio: 12", false, false, true},
        {"PCMSO never hides the block", 0, 0, 0, 0, false, true, 0, "Total Próprio: 0", false, false, true},
        {"PCMSO: the positions' total", 9, N, N, 2, false, true, 0, "Total Próprio: 9", false, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QuadroFuncionarios q = fQuadroFuncionarios(c.total, c.m, c.f, c.t, c.ppra);
        EXPECT_EQ(q.Bloco, c.bloco);
        EXPECT_EQ(q.AlturaBanda, c.banda);
        EXPECT_EQ(q.Total, c.totalTexto);
        EXPECT_EQ(q.MostraSexo, c.sexo);
        EXPECT_EQ(q.MostraTerceirizados, c.terceirizados);
        EXPECT_EQ(q.TotalMovido, c.movido);
        // The section numbers follow the block.
        EXPECT_EQ(fAlterarTexto(!q.Bloco).Historico, q.Bloco ? QStringLiteral("1.4 - ") : QStringLiteral("1.3 - "));
    }
    const QuadroFuncionarios q = fQuadroFuncionarios(15, 5, 7, 3, true);
    EXPECT_EQ(q.Masculinos, QStringLiteral("Masculinos: 5"));
    EXPECT_EQ(q.Femininos, QStringLiteral("Femininos: 7"));
    EXPECT_EQ(q.Terceirizados, QStringLiteral("Terceirizados: 3"));
}

TEST(AdendoBaseRegras, TitleObjectiveAndResponsible)
{
    EXPECT_EQ(fTituloAdendo(2, QDate(2026, 8, 10)), QStringLiteral("Nº ADENDO: 2 – DATA ADENDO: 10/08/2026"));
    EXPECT_EQ(fObjetivoAdendo(QStringLiteral("PPRA"), 0, QStringLiteral("Fundição Gama"), QStringLiteral("Filial")),
              QStringLiteral("O objetivo deste ADENDO é de informar as modificações sofridas na estrutura organizacional "
                             "da empresa Fundição Gama, atualizando assim o seu PPRA em vigência."));
    EXPECT_EQ(fObjetivoAdendo(QStringLiteral("PCMSO"), 7, QStringLiteral("Fundição Gama"), QStringLiteral("Filial")),
              QStringLiteral("O objetivo deste ADENDO é de informar as modificações sofridas na estrutura organizacional "
                             "da empresa Sede: Fundição Gama, Local Avaliado: Filial, atualizando assim o seu PCMSO em "
                             "vigência."));
    EXPECT_EQ(fResponsabilidadeAdendo(0), QStringLiteral("Elaboração do Adendo"));
    EXPECT_EQ(fResponsabilidadeAdendo(1), QStringLiteral("Implantação do Adendo"));

    ProfissionalAdendo p;
    p.Base.NroCreaSeg = QStringLiteral("1234");
    p.Base.UfCreaSeg = QStringLiteral("SP");
    p.Base.IdeOCSeg = 2; // the base document would print "CAU: "
    p.NroCreaAmb = QStringLiteral("987");
    p.UfCreaAmb = QStringLiteral("MG");
    p.Base.NroSSST = QStringLiteral("55");
    p.Base.UfSSST = QStringLiteral("RJ");
    const struct {
        const char* caso;
        QVariant seg, amb, tec;
        QString cargo, registro;
    } casos[] = {
        {"safety engineer: always CREA", 0, 0, 0, "Engenheiro de Seg. do Trab.", "CREA: 1234/SP"},
        {"environmental engineer", 1, 0, 0, "Engenheiro Ambiental.", "CREA: 987/MG"},
        {"safety technician", 1, 1, 0, "Técnico de Seg. do Trabalho", "SST-MTB: 55/RJ"},
        {"none", 1, 1, 1, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        p.Base.EngSeguranca = c.seg;
        p.EngAmbiental = c.amb;
        p.Base.TecSeguranca = c.tec;
        const CargoRegistro r = fCargoRegistroAdendo(p);
        EXPECT_EQ(r.Cargo, c.cargo);
        EXPECT_EQ(r.Registro, c.registro);
    }
}

// The signature page's column: the safety engineer always "CREA: ", the
// environmental engineer after him and before the technician, each signing
// only when the client allows the technical signature, he allows his and
// his image exists.
TEST(AdendoBaseRegras, SignatureColumnOfTheAddendumsProfessional)
{
    ProfissionalAdendo p;
    p.Base.Nome = QStringLiteral("Ana Lima");
    p.Base.NroCreaSeg = QStringLiteral("1234");
    p.Base.UfCreaSeg = QStringLiteral("SP");
    p.Base.IdeOCSeg = 2;
    p.NroCreaAmb = QStringLiteral("987");
    p.UfCreaAmb = QStringLiteral("MG");
    p.Base.Elaboracao = 0;
    p.Base.Flags.Assinatura = 0;
    p.Base.Flags.Imagem = true;
    const struct {
        const char* caso;
        QVariant seg, amb, tec, assProfTec;
        QString cargo, registro;
        bool assina;
    } casos[] = {
        {"safety engineer", 0, 0, 1, 0, "Engenheiro de Segurança do Trabalho", "CREA: 1234/SP", true},
        {"environmental engineer before the technician", 1, 0, 0, 0, "Engenheiro Ambiental", "CREA: 987/MG", true},
        {"environmental engineer, client forbids", 1, 0, 1, 1, "Engenheiro Ambiental", "CREA: 987/MG", false},
        {"environmental engineer, client without permissions", 1, 0, 1, N, "Engenheiro Ambiental", "CREA: 987/MG", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        p.Base.EngSeguranca = c.seg;
        p.EngAmbiental = c.amb;
        p.Base.TecSeguranca = c.tec;
        p.Base.Flags.EngSeguranca = c.seg;
        p.Base.Flags.TecSeguranca = c.tec;
        p.Base.Flags.AssProfTec = c.assProfTec;
        const ColunaAssinatura col = fColunaAssinaturaAdendo(p);
        EXPECT_EQ(col.Nome, QStringLiteral("Ana Lima"));
        EXPECT_EQ(col.Cargo, c.cargo);
        EXPECT_EQ(col.Registro, c.registro);
        EXPECT_EQ(col.Responsabilidade, QStringLiteral("Responsável pela Elaboração do Adendo"));
        EXPECT_EQ(col.Assinatura, c.assina);
    }
}

// Unlike the base document, the PPRA addendum lists the secondary activities
// of a site's map only.
TEST(AdendoBaseRegras, SecondaryActivitiesOfASitesMapOnly)
{
    const struct {
        int linhas;
        QVariant local;
        QString cnae;
        bool lista;
    } casos[] = {
        {3, 17, "2451200", true}, {3, 0, "2451200", false}, {3, N, "2451200", false},
        {3, 17, "2539001", false}, {0, 17, "2451200", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fMostraCNAESecundariosAdendo(c.linhas, c.local, c.cnae, QStringLiteral("2451200")), c.lista)
            << c.linhas << " " << c.local.toString().toStdString() << " " << c.cnae.toStdString();
}

} // namespace
