// The single-table annexes of a risk map's programmes, loaded as the
// launcher loads them, on the real application server: the PPRA's
// evaluation points (rpt_ppra_annex3) and illumination (rpt_ppra_annex4),
// the PCMSO's exam table (rpt_pcmso_annex1) and NR-32 worker list
// (rpt_pcmso_annex2), and the addendum twins on a fixture addendum. Also
// the texts that depend on the data alone (verdicts and their colours,
// periodicities, the risk factors, the worker list's two columns).
//
// The fixture map: environment "Estamparia" (initial survey) with three
// positions, "Pintura" (left out by the addendum) and "Solda" (included by
// addendum 1); three agents with evaluation points, illumination readings,
// exams of every periodicity kind and active and ended workers.

#include "PacoteFormSupport.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include "packages/programas/UAnexosProgramaRegras.h"
#include "packages/programas/UAnexoPrograma.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/ReportExport.h"
#include "support/ImageTestSupport.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;
using namespace vemo::packs;
using namespace packagetest;

// --- Texts of the data alone -----------------------------------------------------------------

TEST(AnexosProgramaRegras, PeriodicityTexts)
{
    const auto faixas = [](int tipo, std::initializer_list<int> v) {
        FaixasConvocacao f;
        f.Tipo_Convocacao = tipo;
        const int* p = v.begin();
        const auto prox = [&] { return p != v.end() ? *p++ : 0; };
        switch (tipo) {
        case 1:
            f.LimIdade1 = prox();
            f.Tipo_LimIdade1 = prox();
            f.RepIdade1 = prox();
            break;
        case 2:
            f.LimIdade2 = prox();
            f.RepLimInfIdade2 = prox();
            f.RepLimSupIdade2 = prox();
            break;
        default:
            f.LimInfIdade3 = prox();
            f.LimSupIdade3 = prox();
            f.RepLimInfIdade3 = prox();
            f.RepLimInterIdade3 = prox();
            f.RepLimSupIdade3 = prox();
            f.RepAposAdmissao = prox();
        }
        return f;
    };
    const struct {
        FaixasConvocacao f;
        const char* antes; // the map's table
        const char* depois; // the addendum's
    } casos[] = {
        {faixas(0, {}), "Único", "Único"},
        {faixas(1, {45, 0, 12}), "Até 45 anos anual", "Até 45 anos anual"},
        {faixas(1, {45, 1, 24}), "A Partir de 45 anos bienal", "A Partir de 45 anos bienal"},
        {faixas(1, {45, 2, 12}), "", ""},
        // a repetition without a word ends the text after " anos "
        {faixas(1, {50, 0, 1}), "Até 50 anos ", "Até 50 anos "},
        {faixas(2, {40, 24, 12}), "Até 40 anos bienal e acima anual", "Até 40 anos bienal e acima anual"},
        {faixas(3, {18, 45, 12, 24, 12, 0}), "Menos de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual",
         "Menos de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual"},
        {faixas(3, {18, 45, 12, 24, 12, 6}),
         "6 meses após ADM e Menos de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual",
         "Menos de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual, após ADM semestral"},
        {faixas(3, {18, 45, 6, 6, 6, 3}), "3 meses após ADM e semestral", "semestral, após ADM trimestral"},
        {faixas(3, {18, 45, 120, 60, 36, 0}), "Menos de 18 anos decenal, de 18 à 45 quinquenal, maiores de 45 trienal",
         "Menos de 18 anos decenal, de 18 à 45 quinquenal, maiores de 45 trienal"},
        {faixas(7, {}), "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes);
        EXPECT_EQ(fTextoPeriodicidade(c.f, AposAdmissao::Antes), QString::fromUtf8(c.antes));
        EXPECT_EQ(fTextoPeriodicidade(c.f, AposAdmissao::Depois), QString::fromUtf8(c.depois));
    }
    // Words of 2, 4 and 48 months (the rest are above).
    EXPECT_EQ(fTextoPeriodicidade(faixas(2, {30, 2, 4})), QStringLiteral("Até 30 anos bimestral e acima quadrimestral"));
    EXPECT_EQ(fTextoPeriodicidade(faixas(1, {30, 0, 48})), QStringLiteral("Até 30 anos quadrienal"));
}

TEST(AnexosProgramaRegras, VerdictTextsAndColours)
{
    const QColor laranja(255, 128, 0);
    const struct {
        QVariant limite, consideracao;
        const char* texto; // null: no verdict, the cell keeps its colour
        QColor cor;
    } pontos[] = {
        {0, 0, "Abaixo do Limite de Tolerância", Qt::black},
        {0, 1, "Dentro do Limite de Tolerância", laranja},
        {0, 2, "Acima do Limite de Tolerância", Qt::red},
        {1, 0, "Acima do Minímo Exigido", Qt::black},
        {1, 1, "Dentro do Minímo Exigido", laranja},
        {1, 2, "Abaixo do Minímo Exigido", Qt::red},
        {QVariant(), 2, "Abaixo do Minímo Exigido", Qt::red}, // any kind but 0 is a minimum
        {0, 3, nullptr, {}},
        {0, QVariant(), nullptr, {}},
    };
    for (const auto& p : pontos) {
        SCOPED_TRACE(p.texto ? p.texto : "none");
        const auto c = fConsideracaoPonto(p.limite, p.consideracao);
        ASSERT_EQ(c.has_value(), p.texto != nullptr);
        if (c) {
            EXPECT_EQ(c->texto, QString::fromUtf8(p.texto));
            EXPECT_EQ(c->cor, p.cor);
        }
    }
    const struct {
        QVariant consideracao;
        const char* texto;
        QColor cor;
    } leituras[] = {
        {0, "Acima do Mínimo Exigido", Qt::black},
        {1, "Dentro do Mínimo Exigido", laranja},
        {2, "Abaixo do Mínimo Exigido", Qt::red},
        {5, nullptr, {}},
    };
    for (const auto& l : leituras) {
        const auto c = fConsideracaoIluminamento(l.consideracao);
        ASSERT_EQ(c.has_value(), l.texto != nullptr);
        if (c) {
            EXPECT_EQ(c->texto, QString::fromUtf8(l.texto));
            EXPECT_EQ(c->cor, l.cor);
        }
    }
}

TEST(AnexosProgramaRegras, PointCellsGapsAndAddendumLine)
{
    EXPECT_EQ(fValorComUnidade(92.5, QStringLiteral("dB(A)")), QStringLiteral("92,5 dB(A)"));
    EXPECT_EQ(fValorComUnidade(QVariant(), QStringLiteral("dB(A)")), QStringLiteral(" dB(A)"));
    EXPECT_EQ(fValorOuTraco(0, QStringLiteral("dB(A)")), QStringLiteral("0 dB(A)"));
    EXPECT_EQ(fValorOuTraco(QVariant(), QStringLiteral("dB(A)")), QStringLiteral("-"));
    EXPECT_EQ(fDose(150), QStringLiteral("150 %"));
    EXPECT_EQ(fDose(QVariant()), QStringLiteral("-"));

    // The first technique of each agent has no gap; a later one of the same agent has it.
    qint64 anterior = -1;
    const struct {
        qint64 agente;
        int altura;
    } blocos[] = {{9771, 0}, {9771, 15}, {9771, 15}, {9772, 0}, {9771, 0}};
    for (const auto& b : blocos)
        EXPECT_EQ(fAlturaTecnica(anterior, b.agente, 15), b.altura) << b.agente;

    EXPECT_EQ(fRotuloAdendo(2, QDate(2025, 3, 10)), QStringLiteral("NºADENDO: 2 – DATA ADENDO: 10/03/2025"));
    EXPECT_EQ(fRotuloAdendo(2, QVariant()), QStringLiteral("NºADENDO: 2"));
    EXPECT_EQ(fSexoExame(0), QStringLiteral("M"));
    EXPECT_EQ(fSexoExame(1), QStringLiteral("F"));
    EXPECT_EQ(fSexoExame(2), QStringLiteral("A"));
}

TEST(AnexosProgramaRegras, RiskFactorsOfAPosition)
{
    const QList<QPair<QVariant, QString>> riscos = {{1, QStringLiteral("Ruído")},
                                                     {2, QStringLiteral("Tolueno")},
                                                     {9, QStringLiteral("Outro tipo")},
                                                     {5, QStringLiteral("Prensagem")},
                                                     {6, QStringLiteral("Nenhum")}};
    EXPECT_EQ(fFatoresRisco(riscos, PrefixosRisco::TabelaExames),
              QStringLiteral("(F) Ruído; (Q) Tolueno; (A/M) Prensagem; (AFR) Nenhum"));
    EXPECT_EQ(fFatoresRisco(riscos, PrefixosRisco::TabelaExamesAdendo),
              QStringLiteral("(F) Ruído; (Q) Tolueno; (A/M) Prensagem; (SRE) Nenhum"));
    EXPECT_EQ(fFatoresRisco(riscos, PrefixosRisco::ListaNR32),
              QStringLiteral("(F) Ruído; (Q) Tolueno; (M) Prensagem; (0) Nenhum"));
    EXPECT_EQ(fFatoresRisco({{3, QStringLiteral("Vírus")}, {4, QStringLiteral("Postura")}}, PrefixosRisco::TabelaExames),
              QStringLiteral("(B) Vírus; (E) Postura"));
    EXPECT_EQ(fFatoresRisco({}, PrefixosRisco::TabelaExames), QString());
}

TEST(AnexosProgramaRegras, WorkerListInTwoColumns)
{
    const struct {
        int nomes;
        int primeira; // names in the first column
    } casos[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 4}, {9, 4}};
    for (const auto& c : casos) {
        QStringList nomes;
        for (int i = 0; i < c.nomes; ++i)
            nomes << QStringLiteral("Nome %1").arg(i + 1);
        const ColunasFuncionarios col = fColunasFuncionarios(nomes);
        EXPECT_EQ(col.primeira, nomes.mid(0, c.primeira)) << c.nomes;
        EXPECT_EQ(col.segunda, nomes.mid(c.primeira)) << c.nomes;
    }
}

// The addendum's rows numbered by environment when no position order was kept.
TEST(AnexosProgramaRegras, AddendumRowsNumberedByEnvironment)
{
    const auto dados = [](const QList<std::pair<int, int>>& linhas) {
        auto c = std::make_unique<ClientDataSet>();
        c->AddField(QStringLiteral("ID_Lotacao"), FieldType::Integer);
        c->AddField(QStringLiteral("POSICAO_Cargo"), FieldType::Integer);
        c->CreateDataSet();
        for (const auto& [lotacao, posicao] : linhas) {
            c->Append();
            c->FieldByName(QStringLiteral("ID_Lotacao"))->SetAsInteger(lotacao);
            c->FieldByName(QStringLiteral("POSICAO_Cargo"))->SetAsInteger(posicao);
            c->Post();
        }
        return c;
    };
    const auto posicoes = [](ClientDataSet* c) {
        QList<int> l;
        for (c->First(); !c->Eof(); c->Next())
            l << c->FieldByName(QStringLiteral("POSICAO_Cargo"))->AsInteger();
        return l;
    };
    auto c = dados({{10, 1}, {10, 1}, {20, 1}, {30, 1}, {30, 7}});
    EXPECT_TRUE(pNumeraCargosPorLotacao(c.get()));
    EXPECT_EQ(posicoes(c.get()), (QList<int>{1, 1, 2, 3, 3}));
    c = dados({{10, 1}, {10, 2}, {20, 1}});
    EXPECT_FALSE(pNumeraCargosPorLotacao(c.get())) << "an order was kept";
    EXPECT_EQ(posicoes(c.get()), (QList<int>{1, 2, 1}));
    c = dados({{10, 1}});
    EXPECT_FALSE(pNumeraCargosPorLotacao(c.get()));
}

// --- The packages on the server --------------------------------------------------------------

namespace {

constexpr int kCliente = 977100;
constexpr int kMapa = 97701;
constexpr int kMapaVazio = 97702;

void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QList<const PageItem*> itens(const QList<ReportPage>& paginas, const char* nome)
{
    QList<const PageItem*> l;
    for (const ReportPage& p : paginas)
        for (const PageItem* i : p.ItemsOf(QString::fromLatin1(nome)))
            if (i->kind == PageItemKind::Text && !i->text.isEmpty()) // a cell's frame is an item of its own
                l << i;
    return l;
}

QStringList textos(const QList<ReportPage>& paginas, const char* nome)
{
    QStringList t;
    for (const PageItem* i : itens(paginas, nome))
        t << i->text;
    return t;
}

class AnexosPrograma : public PacoteServidor {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES"
             " (977100, 'Metalúrgica Anexos Ltda', 1, '22333444000181', 1, 0)");
        exec("INSERT INTO Cli_AD (ID_Cliente, Ass_ProfTec, Ass_MedCoord, Logotipop) VALUES (977100, 0, 0, 1)");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (977400, 'Renata Responsável', 1, 0)");
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Assinatura, Img_Assinatura) VALUES"
                            " (977400, 0, decode('%1', 'hex'))")
                 .arg(QString::fromLatin1(vemo::test::JpegBytes(150, 40).toHex())));
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status) VALUES"
             " (977190, 977100, 1, 1, 'Unidade Betim', 0)");
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, ID_Estabelecimento,"
             " Status) VALUES (977110, 977100, 2, 1, 'Estamparia', 977190, 0), (977120, 977100, 2, 1, 'Pintura', 977190, 0),"
             " (977130, 977100, 2, 1, 'Solda', 977190, 0)");
        exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES (977111, 977100, 'Prensista T3', 0),"
             " (977112, 977100, 'Operador de Ponte T3', 0), (977113, 977100, 'Almoxarife T3', 0),"
             " (977121, 977100, 'Pintor T3', 0), (977131, 977100, 'Soldador T3', 0)");
        exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Tipo_Limite) VALUES (9771, 1, 'Ruído T3', 0),"
             " (9772, 1, 'Iluminância T3', 1), (9773, 2, 'Tolueno T3', 0), (9774, 2, 'Fumos metálicos T3', 0)");
        exec("INSERT INTO Uni_Medida (ID_UniMedida, Descricao) VALUES (9771, 'dB(A)'), (9772, 'Lux')");
        exec("INSERT INTO Tec_Utilizadas (ID_TecUtilizada, Descricao) VALUES (9771, 'Dosimetria T3'),"
             " (9772, 'Medição pontual T3')");
        exec("INSERT INTO Equipamentos (ID_Equipamento, Descricao) VALUES (9771, 'Dosímetro T3'),"
             " (9772, 'Decibelímetro T3'), (9773, 'Luxímetro T3')");
        exec("INSERT INTO Produtos (ID_Produto, Descricao, Sexo) VALUES (977901, 'Audiometria T3', 2),"
             " (977902, 'Hemograma T3', 0), (977903, 'Acuidade visual T3', 1), (977904, 'Raio X T3', 2)");

        for (int mapa : {kMapa, kMapaVazio})
            exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, ID_PrestPPRA,"
                                " ID_PrestPCMSO, ID_RespAmbPPP, ID_MedCoord) VALUES (%1, 977100, 977190, 1, 1, 1, 977400,"
                                " 977400)")
                     .arg(mapa));
        exec("INSERT INTO Cli_MRAd (ID_MapRisco, Conc_PCMSO) VALUES (97701, 'O PCMSO atende aos riscos levantados.')");
        exec("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional, Elaboracao) VALUES (97701, 977400, 0)");
        exec("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Dta_LevPPRA, Dta_ElabPCMSO) VALUES"
             " (97701, 1, '2025-03-10', '2025-03-12')");
        // Estamparia: the initial survey, taken up by addendum 1; Pintura:
        // left out by the addendum; Solda: included by it.
        exec("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Posicao, Opc_Adendo, ID_Levantamento, ID_Adendo,"
             " ID_AdendoSeq) VALUES (97701, 977110, 1, 0, 0, 0, 1), (97701, 977120, 2, 1, 0, 0, 0),"
             " (97701, 977130, 3, 0, 1, 1, 1)");
        exec("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Rec_PCMSO) VALUES"
             " (97701, 977110, 'Audiometria semestral para quem opera prensa.'), (97701, 977120, NULL)");
        exec("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Levantamento, ID_Adendo, ID_AdendoSeq)"
             " VALUES (97701, 977110, 977111, 0, 0, 1), (97701, 977110, 977112, 0, 0, 1), (97701, 977110, 977113, 0, 0, 1),"
             " (97701, 977120, 977121, 0, 0, 0), (97701, 977130, 977131, 1, 1, 1)");
        exec("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco,"
             " ID_UniMedida, ID_TecUtilizada, ID_Equipamento, Limite_Tolerancia, PPRA, PCMSO, ID_Adendo, ID_AdendoSeq,"
             " Opc_Adendo) VALUES"
             " (97701, 977110, 977111, 9771, 0, 1, 9771, 9771, 9771, 85, 0, 0, 0, 1, 0),"
             " (97701, 977110, 977111, 9772, 0, 1, 9772, 9772, 9773, 500, 0, 0, 0, 1, 1),"
             " (97701, 977110, 977111, 9771, 1, 1, 9771, 9771, 9771, 85, 0, 1, 1, 1, 0),"
             " (97701, 977110, 977112, 9771, 0, 1, 9771, 9772, 9772, 85, 0, 0, 0, 0, 0),"
             " (97701, 977110, 977112, 9772, 0, 1, 9772, 9772, 9773, 500, 1, 0, 0, 0, 0),"
             " (97701, 977120, 977121, 9773, 0, 2, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0),"
             " (97701, 977120, 977121, 9773, 1, 2, NULL, NULL, NULL, 20, 0, 1, 1, 1, 0),"
             " (97701, 977130, 977131, 9774, 1, 2, NULL, NULL, NULL, NULL, 1, 0, 1, 1, 0)");
        exec("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Descricao,"
             " Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria, Limite_Tolerancia, Dose, Consideracao) VALUES"
             " (97701, 977110, 977111, 9771, 0, 'Prensa 1', 92.5, 15, 77.5, 830, 800, 150, 2),"
             " (97701, 977110, 977111, 9771, 0, 'Prensa 2', 80, 0, 80, 400, 800, NULL, 0),"
             " (97701, 977110, 977111, 9771, 1, 'Prensa 3 adendo', 88, 3, 85, 800, 800, 98, 1),"
             " (97701, 977110, 977112, 9771, 0, 'Ponte', 86, 0, 86, 600, 800, 80, 5),"
             " (97701, 977110, 977111, 9772, 0, 'Bancada', 300, 0, 300, 800, 800, NULL, 2),"
             " (97701, 977120, 977121, 9773, 1, 'Cabine adendo', 12, 0, 12, 400, 800, NULL, NULL)");
        // Illumination: a place with a conclusion and then one without in
        // the first position; one with a conclusion in the second.
        exec("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Conc_PPRA) VALUES"
             " (97701, 977110, 977111, 9771, 0, 'Ruído também medido no corredor.'),"
             " (97701, 977110, 977111, 9772, 0, NULL),"
             " (97701, 977110, 977112, 9772, 0, 'Iluminação adequada na ponte.')");
        exec("INSERT INTO Cli_MRIluminamento (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Descricao,"
             " Nivel_Obtido, Exposicao_Diaria, Min_Exigido, Consideracao) VALUES"
             " (97701, 977110, 977111, 9771, 0, 'Corredor', 150, 100, 100, 5),"
             " (97701, 977110, 977111, 9772, 0, 'Bancada', 300, 830, 500, 2),"
             " (97701, 977110, 977112, 9772, 0, 'Ponte rolante', 600, 800, 500, 0)");
        // Exams: every periodicity kind; one outside the PCMSO.
        exec("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Tipo_Convocacao, LimIdade1,"
             " Tipo_LimIdade1, RepIdade1, LimIdade2, RepLimInfIdade2, RepLimSupIdade2, LimInfIdade3, LimSupIdade3,"
             " RepLimInfIdade3, RepLimInterIdade3, RepLimSupIdade3, RepAposAdmissao, Admissional, Periodico,"
             " Demissional, RetTrabalho, MudFuncao, Exigencia, PCMSO, ASO, ID_AdendoSeq, Opc_Adendo) VALUES"
             " (97701, 977110, 977111, 977901, 3, NULL, NULL, NULL, NULL, NULL, NULL, 18, 45, 12, 24, 12, 6, 0, 0, 0, 1, 1,"
             " 0, 0, 0, 1, 0),"
             " (97701, 977110, 977111, 977902, 1, 45, 0, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0,"
             " 1, 0, 0, 1, 0, 0, 1, 1),"
             " (97701, 977110, 977111, 977904, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
             " 0, 0, 0, 0, 0, 0, 1, 0, 0, 0),"
             " (97701, 977110, 977112, 977903, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0),"
             " (97701, 977110, 977113, 977902, 2, NULL, NULL, NULL, 40, 24, 12, NULL, NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0),"
             " (97701, 977120, 977121, 977902, 1, 45, 1, 24, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0),"
             " (97701, 977130, 977131, 977902, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 1, 0)");
        // Workers: five active in the press (and one whose allocation ended),
        // one in each of three other positions, none in the paint shop.
        const struct {
            int id;
            const char* nome;
            int cargo;
            int status;
        } funcionarios[] = {
            {977501, "Elisa T3", 977111, 0}, {977502, "Ana T3", 977111, 0},   {977503, "Carla T3", 977111, 0},
            {977504, "Bruno T3", 977111, 0}, {977505, "Diego T3", 977111, 0}, {977506, "Fábio T3", 977111, 1},
            {977507, "Gil T3", 977112, 0},   {977508, "Hugo T3", 977113, 0},  {977509, "Ivo T3", 977131, 0},
        };
        for (const auto& f : funcionarios) {
            const int lotacao = f.cargo == 977131 ? 977130 : 977110;
            exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status) VALUES"
                                " (%1, '%2', 0, 1, 0)")
                     .arg(f.id)
                     .arg(QString::fromUtf8(f.nome)));
            exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente,"
                                " Status, Vinculo) VALUES (977100, %1, '%2', 1, 0, 0)")
                     .arg(f.id)
                     .arg(QString::fromUtf8(f.nome)));
            exec(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao)"
                                " VALUES (%1, 977100, %1, '2020-01-01')")
                     .arg(f.id));
            exec(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                                " ID_MapRisco, Dta_Inicio, Status) VALUES (%1, %1, 977190, %2, %3, 97701, '2020-01-01',"
                                " %4)")
                     .arg(f.id)
                     .arg(lotacao)
                     .arg(f.cargo)
                     .arg(f.status));
        }
    }
};

QString mapa()
{
    return QStringLiteral("%1;").arg(kMapa);
}
QString clienteMapa()
{
    return QStringLiteral("%1;%2;").arg(kCliente).arg(kMapa);
}
QString mapaAdendo()
{
    return QStringLiteral("%1;1;").arg(kMapa);
}

} // namespace

// Table III: an agent a page, its techniques with the gap before a later
// one, the point cells and the verdicts in their colours.
TEST_F(AnexosPrograma, EvaluationPointsByAgentAndTechnique)
{
    Formulario a("rpt_ppra_annex3.bpl", "TQRFrm_PPRAAnexoIII", mapa());
    ASSERT_NE(a.form(), nullptr);
    EXPECT_EQ(a.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - ANEXO III PPRA"));
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();

    ASSERT_EQ(paginas.size(), 3) << "every agent on a page of its own";
    EXPECT_EQ(textos(paginas, "QRLbAgente"),
              (QStringList{QStringLiteral("Iluminância T3"), QStringLiteral("Ruído T3"), QStringLiteral("Tolueno T3")}));
    EXPECT_EQ(textos(paginas, "QRLbRisco"),
              (QStringList{QStringLiteral("Físico"), QStringLiteral("Físico"), QStringLiteral("Químico")}));
    EXPECT_EQ(textos(paginas, "QRLbTecnica"),
              (QStringList{QStringLiteral("Medição pontual T3"), QStringLiteral("Dosimetria T3"),
                           QStringLiteral("Medição pontual T3")}));
    EXPECT_EQ(textos(paginas, "QRLbLocal"),
              (QStringList{QStringLiteral("Bancada"), QStringLiteral("Prensa 1"), QStringLiteral("Prensa 2"),
                           QStringLiteral("Prensa 3 adendo"), QStringLiteral("Ponte"), QStringLiteral("Cabine adendo")}))
        << "the map's table prints the points of every survey";
    EXPECT_EQ(textos(paginas, "QRLbCargo"),
              (QStringList{QStringLiteral("Prensista T3"), QStringLiteral("Prensista T3"),
                           QStringLiteral("Operador de Ponte T3"), QStringLiteral("Pintor T3")}));
    EXPECT_EQ(textos(paginas, "QRLbNivel").mid(0, 2),
              (QStringList{QStringLiteral("300 Lux"), QStringLiteral("92,5 dB(A)")}));
    EXPECT_EQ(textos(paginas, "QRLbNivel").last(), QStringLiteral("12")) << "a risk without a unit";
    EXPECT_EQ(textos(paginas, "QRLbLimite").mid(0, 2), (QStringList{QStringLiteral("500 Lux"), QStringLiteral("85 dB(A)")}));
    EXPECT_EQ(textos(paginas, "QRLbExposicao").mid(1, 2), (QStringList{QStringLiteral("08:30"), QStringLiteral("04:00")}));
    EXPECT_EQ(textos(paginas, "QRLbLimiteHoras")[1], QStringLiteral("08:00"));
    EXPECT_EQ(textos(paginas, "QRLbDose"),
              (QStringList{QStringLiteral("-"), QStringLiteral("150 %"), QStringLiteral("-"), QStringLiteral("98 %"),
                           QStringLiteral("80 %"), QStringLiteral("-")}));
    EXPECT_EQ(textos(paginas, "QRLbAtenuacao")[1], QStringLiteral("15 dB(A)"));

    // Verdicts by the agent's limit kind; 5 and a null print nothing.
    const QList<const PageItem*> v = itens(paginas, "QRLbConsideracao");
    ASSERT_EQ(v.size(), 4);
    const struct {
        const char* texto;
        QColor cor;
    } esperado[] = {{"Abaixo do Minímo Exigido", Qt::red},
                    {"Acima do Limite de Tolerância", Qt::red},
                    {"Abaixo do Limite de Tolerância", Qt::black},
                    {"Dentro do Limite de Tolerância", QColor(255, 128, 0)}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i]->text, QString::fromUtf8(esperado[i].texto));
        EXPECT_EQ(v[i]->color, esperado[i].cor) << esperado[i].texto;
    }

    // The gap: none under the agent's heading, 15 before the second technique.
    const PageItem* agente = itens({paginas[1]}, "QRLbAgente").first();
    const QList<const PageItem*> tecnicas = itens({paginas[1]}, "QRLbTecnica");
    ASSERT_EQ(tecnicas.size(), 2);
    EXPECT_NEAR(tecnicas[0]->rect.top() - agente->rect.top(), 26 - 4 + 2, 0.5);
    const PageItem* prensa3 = itens({paginas[1]}, "QRLbLocal")[2];
    EXPECT_NEAR(tecnicas[1]->rect.top() - prensa3->rect.top(), 18 + 15 + 2, 0.5);

    // Header and footer.
    EXPECT_EQ(textos(paginas, "QRLbNome_Cliente").first(),
              QStringLiteral("EMPRESA / SEDE: METALÚRGICA ANEXOS LTDA - LOCAL AVALIADO: UNIDADE BETIM"));
    EXPECT_EQ(textos(paginas, "QRLbRotuloTabela").first(), QStringLiteral("PPRA - TABELA III"));
    EXPECT_EQ(textos(paginas, "QRSysDataNro_Pagina"),
              (QStringList{QStringLiteral("Página 1 de 3"), QStringLiteral("Página 2 de 3"), QStringLiteral("Página 3 de 3")}));
    const PageItem* assinatura = paginas[2].FindItem(QStringLiteral("QRImgAssinatura"));
    ASSERT_NE(assinatura, nullptr);
    EXPECT_EQ(assinatura->image.size(), QSize(150, 40));
}

// The addendum's table: the points of that addendum in the environments it keeps, the addendum line,
// the gap of 3 and the signature of the last PPRA responsible.
TEST_F(AnexosPrograma, EvaluationPointsOfAnAddendum)
{
    Formulario a("rpt_ppra_addendum_annex3.bpl", "TQRFrm_PPRAAdendoAnexoIII", mapaAdendo());
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(textos(paginas, "QRLbLocal"), QStringList{QStringLiteral("Prensa 3 adendo")})
        << "the paint shop's point: the addendum leaves that environment out";
    EXPECT_EQ(textos(paginas, "QRLbAdendo"), QStringList{QStringLiteral("NºADENDO: 1 – DATA ADENDO: 10/03/2025")});
    EXPECT_TRUE(textos(paginas, "QRLbTabela").contains(QStringLiteral("TABELA III - PONTOS DE AVALIAÇÃO")));
    EXPECT_NE(paginas[0].FindItem(QStringLiteral("QRImgAssinatura")), nullptr);
}

// The PPRA's table I of addendum 1: the environment it took up (the paint
// shop it left out and the welding whose only risk is outside the PPRA do
// not print), each level's origin and status, the risk it excluded and the
// one it included.
TEST_F(AnexosPrograma, EvaluationTableOfAnAddendum)
{
    Formulario a("rpt_ppra_addendum_annex1.bpl", "TQRFrm_PPRAAdendoAnexoI", mapaAdendo());
    ASSERT_NE(a.form(), nullptr);
    auto* composto = a.form()->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1"));
    SetTag(composto, composto->Prepare());
    composto->Prepare();
    const QList<ReportPage> paginas = composto->Pages();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_FALSE(paginas.isEmpty());
    EXPECT_EQ(textos(paginas, "QRLbLotacao"), QStringList{QStringLiteral("Estamparia ()")});
    EXPECT_EQ(textos(paginas, "QRLbOrigemLotacao"), QStringList{QStringLiteral("Levantamento Inicial")});
    EXPECT_EQ(textos(paginas, "QRLbStatusLotacao"), QStringList{QStringLiteral("Mantido")});
    EXPECT_EQ(textos(paginas, "QRLbCargo"), (QStringList{QStringLiteral("Almoxarife T3 ()"),
                                                         QStringLiteral("Operador de Ponte T3 ()"),
                                                         QStringLiteral("Prensista T3 ()")}));
    EXPECT_EQ(textos(paginas, "QRLbStatusCargo"),
              (QStringList{QStringLiteral("Mantido"), QStringLiteral("Mantido"), QStringLiteral("Mantido")}));
    // The storekeeper has no risk; the press operator's noise of the initial
    // survey and of the addendum print as one agent.
    EXPECT_EQ(textos(paginas, "QRLbAgente"), (QStringList{QStringLiteral(" ()"), QStringLiteral("Ruído T3 ()"),
                                                          QStringLiteral("Iluminância T3 ()"), QStringLiteral("Ruído T3 ()")}));
    const QStringList origens = textos(paginas, "QRLbOrigemRisco");
    const QStringList status = textos(paginas, "QRLbStatusRisco");
    ASSERT_EQ(origens.size(), 4);
    ASSERT_EQ(status.size(), 4);
    EXPECT_EQ(origens.mid(1), (QStringList{QStringLiteral("Levantamento Inicial"), QStringLiteral("Adendo 1"),
                                           QStringLiteral("Levantamento Inicial")}));
    EXPECT_EQ(status.mid(1), (QStringList{QStringLiteral("Mantido"), QStringLiteral("Excluído"), QStringLiteral("Mantido")}));
    // Every measured risk prints the evaluation in force, the kept ones too.
    // (The storekeeper has none.)
    EXPECT_EQ(textos(paginas, "QRLbLimite"), (QStringList{QStringLiteral("N/A"), QStringLiteral("85 dB(A)"),
                                                          QStringLiteral("500 Lux"), QStringLiteral("85 dB(A)")}));
    EXPECT_EQ(textos(paginas, "QRLbTecnica"),
              (QStringList{QStringLiteral("N/A"), QStringLiteral("Medição pontual T3"), QStringLiteral("Medição pontual T3"),
                           QStringLiteral("Dosimetria T3")}));
    EXPECT_TRUE(textos(paginas, "QRLbAdendo").isEmpty()) << "the kept environment was not created by an addendum";
    QStringList cabecalho;
    for (const PageItem& i : paginas[0].items)
        cabecalho << i.text;
    for (const char* t : {"PPRA - PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS",
                          "TABELA I - ANTECIPAÇÃO, RECONHECIMENTO E AVALIAÇÃO DE RISCOS"})
        EXPECT_TRUE(cabecalho.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(cabecalho.contains(QStringLiteral("PPRA - TABELA I"))) << "the addendum's label takes the title's place";
}

// What the addendum kept keeps the survey it came from: the kept
// environment's and position's measures and the kept noise's lists, all of
// the initial survey, print in the addendum's table.
TEST_F(AnexosPrograma, EvaluationTableOfAnAddendumPrintsTheKeptRowsLists)
{
    exec("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao) VALUES (9775, 'Prensa excêntrica T3')");
    exec("INSERT INTO EPI (ID_EPI, Descricao_Abrev, Nro_CA) VALUES (9775, 'Protetor tipo concha T3', '12345')");
    exec("INSERT INTO Med_Controle (ID_MedControle, Descricao) VALUES (9775, 'Enclausuramento das prensas T3'),"
         " (9776, 'Rodízio de prensistas T3'), (9777, 'Manutenção das matrizes T3')");
    exec("INSERT INTO Cli_MRFonGeradoras (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_FonGeradora)"
         " VALUES (97701, 977110, 977111, 9771, 0, 9775)");
    exec("INSERT INTO Cli_MREPI (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_EPI, Eficaz)"
         " VALUES (97701, 977110, 977111, 9771, 0, 9775, 0)");
    exec("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_MedControle,"
         " MR_Nivel, ST) VALUES (97701, 977110, 0, 0, 0, 9775, 2, 0), (97701, 977110, 977111, 0, 0, 9776, 3, 0),"
         " (97701, 977110, 977111, 9771, 0, 9777, 4, 0)");
    const auto volta = qScopeGuard([] {
        exec("DELETE FROM Cli_MRMedControle WHERE ID_MedControle IN (9775, 9776, 9777)");
        exec("DELETE FROM Cli_MREPI WHERE ID_EPI = 9775");
        exec("DELETE FROM Cli_MRFonGeradoras WHERE ID_FonGeradora = 9775");
        exec("DELETE FROM Med_Controle WHERE ID_MedControle IN (9775, 9776, 9777)");
        exec("DELETE FROM EPI WHERE ID_EPI = 9775");
        exec("DELETE FROM Fon_Geradoras WHERE ID_FonGeradora = 9775");
    });
    Formulario a("rpt_ppra_addendum_annex1.bpl", "TQRFrm_PPRAAdendoAnexoI", mapaAdendo());
    ASSERT_NE(a.form(), nullptr);
    auto* composto = a.form()->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1"));
    SetTag(composto, composto->Prepare());
    composto->Prepare();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    QTemporaryDir pasta;
    ExportPDF(*composto, pasta.path() + QStringLiteral("/adendo.pdf"));
    const QString pdf = PaginasPdf(pasta.path() + QStringLiteral("/adendo.pdf")).join(u' ');
    for (const char* t : {"Prensa excêntrica T3", "Protetor tipo concha T3", "Enclausuramento das prensas T3",
                          "Rodízio de prensistas T3", "Manutenção das matrizes T3"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(pdf.count(QStringLiteral("Prensa excêntrica T3")), 1) << "only under the initial survey's noise";
}

// Table IV: the places by environment and position, the verdicts, and the
// conclusion of the group's last place.
TEST_F(AnexosPrograma, IlluminationTable)
{
    Formulario a("rpt_ppra_annex4.bpl", "TQRFrm_PPRAAnexoIV", mapa());
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(a.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - ANEXO IV PPRA"));
    EXPECT_EQ(textos(paginas, "QRLbCargo"),
              (QStringList{QStringLiteral("Prensista T3"), QStringLiteral("Operador de Ponte T3")}));
    EXPECT_EQ(textos(paginas, "QRLbLocal"),
              (QStringList{QStringLiteral("Corredor"), QStringLiteral("Bancada"), QStringLiteral("Ponte rolante")}));
    EXPECT_EQ(textos(paginas, "QRLbExposicao"),
              (QStringList{QStringLiteral("01:00"), QStringLiteral("08:30"), QStringLiteral("08:00")}));
    EXPECT_EQ(textos(paginas, "QRLbMinimo"), (QStringList{QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("500")}));
    const QList<const PageItem*> v = itens(paginas, "QRLbConsideracao");
    ASSERT_EQ(v.size(), 2) << "verdict 5 leaves its cell empty";
    EXPECT_EQ(v[0]->text, QStringLiteral("Abaixo do Mínimo Exigido"));
    EXPECT_EQ(v[0]->color, QColor(Qt::red));
    EXPECT_EQ(v[1]->text, QStringLiteral("Acima do Mínimo Exigido"));
    EXPECT_EQ(v[1]->color, QColor(Qt::black));
    EXPECT_EQ(textos(paginas, "QRMemoConclusao"), QStringList{QStringLiteral("Iluminação adequada na ponte.")})
        << "the press's last place has no conclusion, though its first one has";
    EXPECT_EQ(textos(paginas, "QRLbNome_Cliente"), QStringList{QStringLiteral("Metalúrgica Anexos Ltda")});
    EXPECT_EQ(paginas[0].FindItem(QStringLiteral("QRImgLogoCliente")), nullptr) << "the client has no logo";
}

// A measured place whose risk has no conclusion row still prints.
TEST_F(AnexosPrograma, IlluminationPlaceWithoutItsRisksConclusion)
{
    exec("INSERT INTO Cli_MRIluminamento (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Descricao,"
         " Nivel_Obtido, Exposicao_Diaria, Min_Exigido, Consideracao) VALUES"
         " (97701, 977120, 977121, 9773, 1, 'Cabine de pintura', 250, 400, 300, 2)");
    const auto volta = qScopeGuard([] { exec("DELETE FROM Cli_MRIluminamento WHERE Descricao = 'Cabine de pintura'"); });
    Formulario a("rpt_ppra_annex4.bpl", "TQRFrm_PPRAAnexoIV", mapa());
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(textos(paginas, "QRLbLocal"), (QStringList{QStringLiteral("Corredor"), QStringLiteral("Bancada"),
                                                         QStringLiteral("Ponte rolante"), QStringLiteral("Cabine de pintura")}));
    EXPECT_TRUE(textos(paginas, "QRLbCargo").contains(QStringLiteral("Pintor T3")));
    const QString pdf = textoPdf(*a.relatorio(), "iluminamento_sem_conclusao").join(u' ');
    EXPECT_TRUE(pdf.contains(QStringLiteral("Cabine de pintura"))) << pdf.toStdString();
}

// A map without rows: one page with its frame and the signature.
TEST_F(AnexosPrograma, AMapWithoutRowsPrintsItsFrame)
{
    const struct {
        const char *pacote, *classe;
        QString parametros;
    } anexos[] = {
        {"rpt_ppra_annex4.bpl", "TQRFrm_PPRAAnexoIV", QStringLiteral("%1;").arg(kMapaVazio)},
        {"rpt_pcmso_annex2.bpl", "TQRFrm_PCMSOAnexoII", QStringLiteral("%1;%2;").arg(kCliente).arg(kMapaVazio)},
        {"rpt_pcmso_annex1.bpl", "TQRFrm_PCMSOAnexoI", QStringLiteral("%1;%2;").arg(kCliente).arg(kMapaVazio)},
    };
    for (const auto& x : anexos) {
        SCOPED_TRACE(x.pacote);
        Formulario a(x.pacote, x.classe, x.parametros);
        ASSERT_NE(a.form(), nullptr);
        const QList<ReportPage> paginas = a.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_NE(paginas[0].FindItem(QStringLiteral("QRImgAssinatura")), nullptr);
        EXPECT_EQ(paginas[0].FindItem(QStringLiteral("QRImgLogoCliente")), nullptr);
        EXPECT_TRUE(textos(paginas, "QRLbNome_Cliente").isEmpty());
        EXPECT_TRUE(textos(paginas, "QRRichConclusao").isEmpty()) << "no conclusion band without rows";
    }
}

// A parameter string that is not numbers reaches no statement: the message with its reason, and no page.
TEST_F(AnexosPrograma, AMalformedParameterStringReachesNoStatement)
{
    Formulario a("rpt_ppra_annex3.bpl", "TQRFrm_PPRAAnexoIII", QStringLiteral("97701 OR 1=1;"));
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(kErroAnexoPrograma + QStringLiteral(":\n")));
    EXPECT_TRUE(paginas.isEmpty()) << "no empty frame is offered";
}

// Table I of the PCMSO: positions in the environments' order, their risk
// factors, the exams with periodicity, occasions and sex; the observations
// and the conclusion.
TEST_F(AnexosPrograma, ExamTable)
{
    Formulario a("rpt_pcmso_annex1.bpl", "TQRFrm_PCMSOAnexoI", clienteMapa());
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(a.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - ANEXO I PCMSO"));
    EXPECT_EQ(textos(paginas, "QRLbCargo"),
              (QStringList{QStringLiteral("Almoxarife T3"), QStringLiteral("Operador de Ponte T3"),
                           QStringLiteral("Prensista T3"), QStringLiteral("Pintor T3"), QStringLiteral("Soldador T3")}))
        << "a position with two exams prints once";
    EXPECT_EQ(textos(paginas, "QRMFatores_Risco"),
              (QStringList{QStringLiteral("(F) Iluminância T3; (F) Ruído T3"),
                           QStringLiteral("(F) Iluminância T3; (F) Ruído T3"), QStringLiteral("(Q) Tolueno T3"),
                           QStringLiteral("(Q) Fumos metálicos T3")}))
        << "risks outside the PCMSO left out; the store room has none";
    EXPECT_EQ(textos(paginas, "QRLbExame"),
              (QStringList{QStringLiteral("Hemograma T3"), QStringLiteral("Acuidade visual T3"),
                           QStringLiteral("Audiometria T3"), QStringLiteral("Hemograma T3"), QStringLiteral("Hemograma T3"),
                           QStringLiteral("Hemograma T3")}))
        << "the exam outside the PCMSO is left out";
    EXPECT_EQ(textos(paginas, "QRLbPeriodicidade"),
              (QStringList{QStringLiteral("Até 40 anos bienal e acima anual"), QStringLiteral("Único"),
                           QStringLiteral("6 meses após ADM e Menos de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual"),
                           QStringLiteral("Até 45 anos anual"), QStringLiteral("A Partir de 45 anos bienal"),
                           QStringLiteral("Único")}));
    EXPECT_EQ(textos(paginas, "QRLbSexo"),
              (QStringList{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("A"), QStringLiteral("M"),
                           QStringLiteral("M"), QStringLiteral("M")}));
    EXPECT_EQ(textos(paginas, "QRLbADM").size(), 2);
    EXPECT_EQ(textos(paginas, "QRLbDEM").size(), 1) << "the audiometry only";
    EXPECT_EQ(textos(paginas, "QRLbRT").size(), 1) << "the blood count only";
    EXPECT_EQ(textos(paginas, "QRLbExigencia"),
              (QStringList{QStringLiteral("O"), QStringLiteral("O"), QStringLiteral("O"), QStringLiteral("S"),
                           QStringLiteral("O"), QStringLiteral("O")}))
        << "the requirement of each exam, as the column's heading and legend promise";
    EXPECT_EQ(textos(paginas, "QRRichObservacoes"),
              QStringList{QStringLiteral("Audiometria semestral para quem opera prensa.")})
        << "environments without observations print no footer";
    EXPECT_EQ(textos(paginas, "QRRichConclusao"), QStringList{QStringLiteral("O PCMSO atende aos riscos levantados.")});
    const QString rodape = paginas.last().Texts().join(u'\n');
    EXPECT_TRUE(rodape.contains(QStringLiteral("AFR: Ausência de Fatores de Risco")));
    EXPECT_TRUE(rodape.contains(QStringLiteral("RT: Retorno ao Trabalho")));
}

// The addendum's exam table: origin and status of each row, an exam once per position and risk status,
// only under risks of its own status.
TEST_F(AnexosPrograma, ExamTableOfAnAddendum)
{
    Formulario a("rpt_pcmso_addendum_annex1.bpl", "TQRFrm_PCMSOAdendoAnexoI", mapaAdendo());
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(textos(paginas, "QRLbAdendo").first(), QStringLiteral("NºADENDO: 1 – DATA ADENDO: 12/03/2025"));
    EXPECT_EQ(textos(paginas, "QRLbCargo"),
              (QStringList{QStringLiteral("Prensista T3"), QStringLiteral("Prensista T3"), QStringLiteral("Soldador T3")}));
    EXPECT_EQ(textos(paginas, "QRLbOrigemLotacao"),
              (QStringList{QStringLiteral("Levantamento Inicial"), QStringLiteral("Levantamento Inicial"),
                           QStringLiteral("Adendo 1")}));
    EXPECT_EQ(textos(paginas, "QRLbStatusLotacao"),
              (QStringList{QStringLiteral("Mantido"), QStringLiteral("Mantido"), QStringLiteral("Incluído")}));
    EXPECT_EQ(textos(paginas, "QRLbStatusRisco"),
              (QStringList{QStringLiteral("Incluído"), QStringLiteral("Excluído"), QStringLiteral("Incluído")}));
    EXPECT_EQ(textos(paginas, "QRLbExame"),
              (QStringList{QStringLiteral("Audiometria T3"), QStringLiteral("Hemograma T3"), QStringLiteral("Hemograma T3")}))
        << "the audiometry met under two included risks prints once; the excluded blood count under the excluded risk";
    EXPECT_EQ(textos(paginas, "QRLbPeriodicidade").first(),
              QStringLiteral("Menos de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual, após ADM semestral"));
    EXPECT_EQ(textos(paginas, "QRLbExigencia"),
              (QStringList{QStringLiteral("O"), QStringLiteral("S"), QStringLiteral("O")}));
    EXPECT_EQ(textos(paginas, "QRLbStatusExame"),
              (QStringList{QStringLiteral("Incluído"), QStringLiteral("Excluído"), QStringLiteral("Incluído")}));
    EXPECT_EQ(textos(paginas, "QRMFatores_Risco"),
              (QStringList{QStringLiteral("(F) Ruído T3"), QStringLiteral("(F) Iluminância T3"),
                           QStringLiteral("(Q) Fumos metálicos T3")}))
        << "an agent surveyed twice is listed once";
    EXPECT_TRUE(paginas.last().Texts().join(u'\n').contains(QStringLiteral("SRE: Sem Riscos Específicos")));
    // Numbered by environment: no position order was kept.
    ClientDataSet* d = a.dados("CdsPCMSO_AnexoI");
    QList<int> posicoes;
    for (d->First(); !d->Eof(); d->Next())
        posicoes << d->FieldByName(QStringLiteral("POSICAO_Cargo"))->AsInteger();
    EXPECT_EQ(posicoes.first(), 1);
    EXPECT_EQ(posicoes.last(), 2);
}

// Table II of the PCMSO: the positions with active workers, their risk factors and the names in two columns.
// The press operator also in the welding shop, where the addendum excluded
// his risk, with the same print position in both: the welding shop's rows
// are a group of their own under their own environment.
TEST_F(AnexosPrograma, ExamTableOfAnAddendumGroupsByEnvironmentAndPosition)
{
    exec("UPDATE Cli_MRCargos SET Posicao = 2 WHERE ID_MapRisco = 97701 AND ID_Cargo = 977111");
    exec("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Levantamento, ID_Adendo, ID_AdendoSeq,"
         " Posicao) VALUES (97701, 977130, 977111, 1, 1, 1, 2)");
    exec("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco, PPRA, PCMSO,"
         " ID_Adendo, ID_AdendoSeq, Opc_Adendo) VALUES (97701, 977130, 977111, 9774, 1, 2, 0, 0, 1, 1, 1)");
    exec("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Tipo_Convocacao, Exigencia, PCMSO, ASO,"
         " ID_AdendoSeq, Opc_Adendo) VALUES (97701, 977130, 977111, 977904, 0, 0, 0, 0, 1, 1)");
    const auto volta = qScopeGuard([] {
        exec("DELETE FROM Cli_MRExames WHERE ID_MapRisco = 97701 AND ID_Lotacao = 977130 AND ID_Cargo = 977111");
        exec("DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = 97701 AND ID_Lotacao = 977130 AND ID_Cargo = 977111");
        exec("DELETE FROM Cli_MRCargos WHERE ID_MapRisco = 97701 AND ID_Lotacao = 977130 AND ID_Cargo = 977111");
        exec("UPDATE Cli_MRCargos SET Posicao = NULL WHERE ID_MapRisco = 97701 AND ID_Cargo = 977111");
    });
    Formulario a("rpt_pcmso_addendum_annex1.bpl", "TQRFrm_PCMSOAdendoAnexoI", mapaAdendo());
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(textos(paginas, "QRLbCargo"), (QStringList{QStringLiteral("Prensista T3"), QStringLiteral("Prensista T3"),
                                                         QStringLiteral("Prensista T3"), QStringLiteral("Soldador T3")}));
    const QStringList lotacoes = textos(paginas, "QRLbLotacao");
    ASSERT_EQ(lotacoes.size(), 4) << lotacoes.join(u'|').toStdString();
    EXPECT_TRUE(lotacoes[0].startsWith(QStringLiteral("Estamparia"))) << lotacoes[0].toStdString();
    EXPECT_TRUE(lotacoes[2].startsWith(QStringLiteral("Solda"))) << lotacoes[2].toStdString();
    const QString pdf = textoPdf(*a.relatorio(), "pcmso_adendo_grupos").join(u' ');
    EXPECT_TRUE(pdf.contains(QStringLiteral("Raio X T3"))) << pdf.toStdString();
    EXPECT_LT(pdf.indexOf(QStringLiteral("Solda")), pdf.indexOf(QStringLiteral("Raio X T3")));
}

TEST_F(AnexosPrograma, WorkerList)
{
    Formulario a("rpt_pcmso_annex2.bpl", "TQRFrm_PCMSOAnexoII", clienteMapa());
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(a.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - ANEXO II PCMSO"));
    EXPECT_EQ(textos(paginas, "QRLbCargo"),
              (QStringList{QStringLiteral("Prensista T3"), QStringLiteral("Operador de Ponte T3"),
                           QStringLiteral("Almoxarife T3"), QStringLiteral("Soldador T3")}))
        << "once each, however many exams; the painter has no active worker and prints nothing";
    EXPECT_EQ(textos(paginas, "QRMFatores_Risco"),
              (QStringList{QStringLiteral("(F) Iluminância T3; (F) Ruído T3"),
                           QStringLiteral("(F) Iluminância T3; (F) Ruído T3"), QStringLiteral("(Q) Fumos metálicos T3")}))
        << "the store room has workers and no risks: no risk section";
    EXPECT_EQ(textos(paginas, "QRMFuncionarios1"),
              (QStringList{QStringLiteral("Ana T3"), QStringLiteral("Bruno T3"), QStringLiteral("Gil T3"),
                           QStringLiteral("Hugo T3"), QStringLiteral("Ivo T3")}));
    EXPECT_EQ(textos(paginas, "QRMFuncionarios2"),
              (QStringList{QStringLiteral("Carla T3"), QStringLiteral("Diego T3"), QStringLiteral("Elisa T3")}))
        << "five names: two and three; the ended allocation is left out";
    EXPECT_EQ(textos(paginas, "QRLbNome_Cliente").first(),
              QStringLiteral("EMPRESA / SEDE: METALÚRGICA ANEXOS LTDA - LOCAL AVALIADO: UNIDADE BETIM"));
}

TEST_F(AnexosPrograma, WorkerListOfAnAddendum)
{
    Formulario a("rpt_pcmso_addendum_annex2.bpl", "TQRFrm_PCMSOAdendoAnexoII", mapaAdendo());
    ASSERT_NE(a.form(), nullptr);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(textos(paginas, "QRLbCargo"), QStringList{QStringLiteral("Soldador T3")})
        << "the environment the addendum included";
    EXPECT_EQ(textos(paginas, "QRMFatores_Risco"), QStringList{QStringLiteral("(Q) Fumos metálicos T3")});
    EXPECT_EQ(textos(paginas, "QRMFuncionarios1"), QStringList{QStringLiteral("Ivo T3")});
    EXPECT_EQ(textos(paginas, "QRLbAdendo"), QStringList{QStringLiteral("NºADENDO: 1 – DATA ADENDO: 12/03/2025")});
    EXPECT_TRUE(paginas[0].Texts().contains(QStringLiteral("LOTAÇÂO")));
}
