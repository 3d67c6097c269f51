// The PPRA base document's texts and layout choices that depend on the data
// alone (packages/programas UPPRABaseRegras, UPPRAComum).

#include "packages/programas/UPCMSOBaseRegras.h"
#include "packages/programas/UPPRABaseRegras.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include <gtest/gtest.h>

using namespace vemo::packs;

TEST(PPRABaseRegras, CoverTextsAndPositions)
{
    DadosCapa d;
    d.SedeNome = QStringLiteral("Fundição Atlas Ltda");
    d.LocalNome = QStringLiteral("Filial Norte");
    d.NomeEmpresa = QStringLiteral("Clínica Exemplo");
    d.MunicipioEmpresa = QStringLiteral("São Paulo");
    d.DtaIni = QDate(2011, 11, 15);
    d.DtaFin = QDate(2012, 11, 14);
    d.FotoFachada = 0;
    d.ID_Lotacao = 953120;
    TextosCapa t = fTextosCapa(d);
    EXPECT_TRUE(t.BaixaFachada);
    EXPECT_EQ(QList<double>({t.TopoVigencia, t.TopoAnos, t.TopoCliente, t.TopoLocal, t.TopoFoto}),
              QList<double>({160, 187, 217, 277, 354}));
    EXPECT_EQ(t.Cliente, QStringLiteral("Empresa / Sede: Fundição Atlas Ltda"));
    EXPECT_EQ(t.Local, QStringLiteral("Local Avaliado - Sublocação: Filial Norte"));
    EXPECT_EQ(t.LocalData, QStringLiteral("São Paulo, 15 de Novembro de 2011"));
    EXPECT_EQ(t.Vigencia, QStringLiteral("2011 / 2012"));

    for (const QVariant& foto : {QVariant(1), QVariant()}) {
        d.FotoFachada = foto;
        d.ID_Lotacao = QVariant();
        d.DtaFin = QDate();
        t = fTextosCapa(d);
        EXPECT_FALSE(t.BaixaFachada);
        EXPECT_EQ(QList<double>({t.TopoVigencia, t.TopoAnos, t.TopoCliente, t.TopoLocal, t.TopoFoto}),
                  QList<double>({216, 243, 383, 445, 314}));
        EXPECT_EQ(t.Cliente, d.SedeNome);
        EXPECT_TRUE(t.Local.isEmpty());
        EXPECT_EQ(t.Vigencia, kVigenciaEmBranco);
    }
    d.DtaIni = QDate();
    EXPECT_EQ(fTextosCapa(d).LocalData, QStringLiteral("São Paulo, ___________________________"));
}

TEST(PPRABaseRegras, SummaryIdentificationAndLayout)
{
    EXPECT_EQ(fPaginaResponsaveis(7), QStringLiteral("Pág. 4"));
    EXPECT_EQ(fPaginaResponsaveis(8), QStringLiteral("Pág. 5"));
    EXPECT_FALSE(fMostraPontosAvaliacao(QVariant()));
    EXPECT_TRUE(fMostraPontosAvaliacao(1));
    const std::pair<QVariant, const char*> docs[] = {{0, "CPF"}, {1, "CNPJ"}, {2, "CAEPF"}, {3, "CNO"}, {4, "CNPJ"},
                                                     {QVariant(), "CNPJ"}};
    for (const auto& [tipo, rotulo] : docs)
        EXPECT_EQ(fRotuloDocumento(tipo), QLatin1String(rotulo));
    const QString nome65(65, u'x'), nome66(66, u'x');
    EXPECT_EQ(fLayoutLocal(true, nome65).Banda, 43);
    const LayoutLocal longo = fLayoutLocal(true, nome66);
    EXPECT_EQ(QList<double>({longo.Banda, longo.AlturaNome, longo.TopoDocumento}), QList<double>({61, 44, 43}));
    EXPECT_EQ(fLayoutLocal(false, nome66).Banda, 0);
    const LinhaSublocacao s65 = fLinhaSublocacao(true, nome65, 14, 400), s66 = fLinhaSublocacao(true, nome66, 14, 400);
    EXPECT_EQ(QList<double>({s65.Altura, s65.Largura, s66.Altura, s66.Largura}), QList<double>({14, 400, 44, 585}));
    EXPECT_FALSE(fLinhaSublocacao(false, nome65, 14, 400).Visivel);
    EXPECT_EQ(fCNAEFormatado(QStringLiteral("2451200")), QStringLiteral("2451-2-00"));
    // Secondary activities: headquarters map with the client's principal CNAE only.
    EXPECT_TRUE(fMostraCNAESecundarios(2, 0, QStringLiteral("2451200"), QStringLiteral("2451200")));
    EXPECT_FALSE(fMostraCNAESecundarios(2, 0, QStringLiteral("2451200"), QStringLiteral("1091101")));
    EXPECT_FALSE(fMostraCNAESecundarios(2, 953120, QStringLiteral("2451200"), QStringLiteral("2451200")));
    EXPECT_FALSE(fMostraCNAESecundarios(0, 0, QStringLiteral("2451200"), QStringLiteral("2451200")));
    EXPECT_EQ(fCaixaEmpresaFluxo(QVariant(), QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("A"));
    EXPECT_EQ(fCaixaEmpresaFluxo(5, QStringLiteral("A"), QStringLiteral("B")),
              QStringLiteral("Sede: A, Local Avaliado: B"));
}

TEST(PPRABaseRegras, CipaTableFillsBracketsByRowNumber)
{
    QList<LinhaCIPA> linhas;
    for (int i = 1; i <= 14; ++i)
        linhas << LinhaCIPA{i, i, i + 100, 50, 60};
    const TabelaCIPA t = fTabelaCIPA(linhas);
    for (int i = 0; i < kFaixasCIPA; ++i) {
        EXPECT_EQ(t.Efetivos[i], QString::number(i + 1));
        EXPECT_EQ(t.Suplentes[i], QString::number(i + 101));
    }
    EXPECT_EQ(t.Efetivos[kFaixasCIPA], QStringLiteral("50")) << "only row 13 fills the last column";
    const TabelaCIPA parcial = fTabelaCIPA({LinhaCIPA{3, 2, 1, 9, 9}});
    EXPECT_EQ(parcial.Efetivos, QStringList({"0", "0", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(fTabelaCIPA({}).Suplentes, QStringList(14, QStringLiteral("0")));
}

TEST(PPRABaseRegras, ResponsiblesRolesAndSignatures)
{
    ProfissionalPPRA eng;
    eng.Nome = QStringLiteral("Ana Engenheira");
    eng.EngSeguranca = 0;
    eng.IdeOCSeg = 1;
    eng.NroCreaSeg = QStringLiteral("123");
    eng.UfCreaSeg = QStringLiteral("SP");
    eng.Elaboracao = 0;
    eng.Flags.Assinatura = 0;
    eng.Flags.AssProfTec = 0;
    eng.Flags.Imagem = true;
    EXPECT_EQ(fCargoRegistroLista(eng).Cargo, QStringLiteral("Engenheiro de Seg. do Trab."));
    EXPECT_EQ(fCargoRegistroLista(eng).Registro, QStringLiteral("CREA: 123/SP"));
    eng.IdeOCSeg = 2;
    EXPECT_EQ(fCargoRegistroLista(eng).Registro, QStringLiteral("CAU: 123/SP"));
    ColunaAssinatura c = fColunaAssinatura(eng, false);
    EXPECT_EQ(c.Cargo, QStringLiteral("Engenheiro de Segurança do Trabalho"));
    EXPECT_EQ(c.Responsabilidade, QStringLiteral("Responsável pela Elaboração do PPRA"));
    EXPECT_TRUE(c.Assinatura);
    EXPECT_TRUE(c.Linha);

    ProfissionalPPRA med;
    med.Nome = QStringLiteral("Rui Médico");
    med.MedCoordenador = 0;
    med.NroCRM = QStringLiteral("555");
    med.UfCRM = QStringLiteral("RJ");
    med.MedNroRegistro = QStringLiteral("77");
    med.UfNroRegistro = QStringLiteral("RJ");
    EXPECT_EQ(fCargoRegistroLista(med).Registro, QStringLiteral("CRM: 555/RJ - RQE: 77/RJ"));
    EXPECT_EQ(fColunaAssinatura(med, false).Cargo, QStringLiteral("Médico do Trabalho"));
    EXPECT_FALSE(fColunaAssinatura(med, false).Assinatura);

    ProfissionalPPRA outro;
    outro.Nome = QStringLiteral("Sem Cargo");
    EXPECT_TRUE(fColunaAssinatura(outro, false).Nome.isEmpty());
    EXPECT_EQ(fColunaAssinatura(outro, true).Nome, QStringLiteral("Sem Cargo")) << "the right column's name";

    const QList<QPair<int, int>> tres = fParesAssinatura(3);
    ASSERT_EQ(tres.size(), 2);
    EXPECT_EQ(tres[1], qMakePair(2, -1));

    // Footer signature: the environmental responsible decides when present.
    FlagsAssinatura amb;
    amb.AssProfTec = 1;
    amb.Assinatura = 0;
    amb.Imagem = true;
    EXPECT_EQ(fOrigemAssinaturaRodape(amb, eng.Flags), OrigemAssinatura::Nenhuma);
    amb.AssProfTec = 0;
    EXPECT_EQ(fOrigemAssinaturaRodape(amb, eng.Flags), OrigemAssinatura::RespAmbiental);
    eng.Flags.EngSeguranca = 0;
    EXPECT_EQ(fOrigemAssinaturaRodape(std::nullopt, eng.Flags), OrigemAssinatura::PrimeiroResponsavel);
    EXPECT_EQ(fOrigemAssinaturaRodape(std::nullopt, std::nullopt), OrigemAssinatura::Nenhuma);
}

TEST(PPRABaseRegras, ClosingParagraphsAndFooterCounter)
{
    const QString visita = fParagrafoVisita(QDate(2024, 3, 5), QStringLiteral("João"), QStringLiteral("12345678909"));
    EXPECT_TRUE(visita.contains(QStringLiteral("na data 05/03/2024 e teve como acompanhante o(a) Senhor(a) João CPF Nº. "
                                               "12345678909, representante")))
        << "the document as stored";
    EXPECT_TRUE(fParagrafoEncerramento(QStringLiteral("Ana")).startsWith(
        QStringLiteral("O presente PPRA - Programa de Prevenção de Riscos Ambientais foi elaborado por Ana, ")));
    ContadorRodapeAssinatura c;
    EXPECT_TRUE(c.AntesImprimir());
    EXPECT_TRUE(c.DepoisImprimir());
    EXPECT_FALSE(c.AntesImprimir());
    EXPECT_FALSE(c.DepoisImprimir());
    EXPECT_TRUE(c.AntesImprimir()) << "4: the second pass without a reset";
    EXPECT_EQ(fRotuloPaginaPPRA(3), QString());
    EXPECT_EQ(fRotuloPaginaPPRA(29), QStringLiteral("Página 29 de 29"));
}

// --- The PCMSO base document (UPCMSOBaseRegras) ----------------------------------------------

TEST(PCMSOBaseRegras, CoverPositionsAndValidityWithoutBlanks)
{
    DadosCapa d;
    d.SedeNome = QStringLiteral("Fundição Atlas Ltda");
    d.LocalNome = QStringLiteral("Filial Norte");
    d.DtaIni = QDate(2024, 4, 1);
    d.DtaFin = QDate(2025, 3, 31);
    const struct {
        QVariant foto, lotacao;
        QList<double> topos; // caption, years, client, site, photo
    } casos[] = {
        {0, 953120, {188, 218, 245, 291, 362}},
        {0, QVariant(), {188, 218, 245, 291, 314}},
        {1, 953120, {220, 250, 389, 446, 362}},
        {QVariant(), 0, {220, 250, 389, 446, 314}},
    };
    for (const auto& c : casos) {
        d.FotoFachada = c.foto;
        d.ID_Lotacao = c.lotacao;
        const TextosCapa t = fTextosCapa(d, fPosicoesCapaPCMSO());
        EXPECT_EQ(QList<double>({t.TopoVigencia, t.TopoAnos, t.TopoCliente, t.TopoLocal, t.TopoFoto}), c.topos);
        EXPECT_EQ(t.Vigencia, QStringLiteral("2024/2025"));
    }
    d.DtaFin = QDate();
    EXPECT_EQ(fTextosCapa(d, fPosicoesCapaPCMSO()).Vigencia, QStringLiteral("____/____/______  /  ____/____/______"));
}

TEST(PCMSOBaseRegras, SummaryHeadingAndCompanyTexts)
{
    EXPECT_EQ(fPaginaResponsaveisPCMSO(13), QStringLiteral("Pág. 3"));
    EXPECT_EQ(fPaginaResponsaveisPCMSO(14), QStringLiteral("Pág. 4"));
    EXPECT_EQ(fTituloResponsaveisPCMSO(true), QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO E COORDENAÇÃO DO PCMSO"));
    EXPECT_EQ(fTituloResponsaveisPCMSO(false), QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO DO PCMSO"));
    EXPECT_EQ(fRotuloPaginaPCMSO(2), QString());
    EXPECT_EQ(fRotuloPaginaPCMSO(3), QStringLiteral("Página 3 de 11"));
    EXPECT_EQ(fRotuloPaginaPCMSO(11), QStringLiteral("Página 11 de 11"));
    const QString sede = QStringLiteral("Fundição Atlas Ltda"), local = QStringLiteral("Filial Norte");
    EXPECT_EQ(fEmpresaPCMSO(0, sede, local), sede);
    EXPECT_EQ(fEmpresaPCMSO(QVariant(), sede, local), sede);
    EXPECT_EQ(fEmpresaPCMSO(7, sede, local), QStringLiteral("Fundição Atlas Ltda, Local avaliado Filial Norte"));
    EXPECT_TRUE(fObjetivoPCMSO(sede).startsWith(QStringLiteral("O PCMSO da empresa Fundição Atlas Ltda foi elaborado")));
    EXPECT_TRUE(fDiretrizesPCMSO(sede).contains(QStringLiteral("iniciativas da empresa Fundição Atlas Ltda no campo")));
}

// The term's closing sentence after the doctors' roles (0: the role).
TEST(PCMSOBaseRegras, TheTermsClosingSentenceFollowsTheRoles)
{
    using Papel = QPair<QVariant, QVariant>; // Elaboracao, Coordenacao
    const struct {
        QList<Papel> papeis;
        QString frase;
    } casos[] = {
        {{}, kTermoCoordenadores},
        {{{0, 0}}, kTermoCoordenadores},
        {{{1, 0}}, kTermoCoordenadores},
        {{{0, 1}}, kTermoElaboradores},
        {{{0, 1}, {0, 0}}, kTermoElaboradores}, // a coordinator after leaves it
        {{{1, 1}}, QString()},
        {{{1, 1}, {0, 1}}, kTermoElaboradores},
        {{{0, 1}, {1, 1}}, QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fFraseTermo(c.papeis), c.frase);
    EXPECT_TRUE(fAssinaturaCoordenador(0, 0, true));
    EXPECT_FALSE(fAssinaturaCoordenador(1, 0, true));
    EXPECT_FALSE(fAssinaturaCoordenador(0, QVariant(), true));
    EXPECT_FALSE(fAssinaturaCoordenador(0, 0, false));
}
