// The PPRA's two documents from the main window as a user prints them: a
// site's map in elaboration with its dates, responsibles, CNAE and CIPA
// group, three environments (the first with its four photos in the file
// store), a position in each and risks of three groups with their sources
// and PPE. On the PPRA tab "Documento Base" and "Tabela I (Avaliação)" open
// their previews; each preview is printed to a PDF whose text is read back.
// With VEMO_CAPTURAS the windows, the previews' pages and the PDFs are kept.

#include "MapaRiscosTestSupport.h"
#include "../packages/PackageConnectionSupport.h"

#include "core/UPacotes.h"
#include "packages/support/VOSystem.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportPreview.h"
#include "support/PdfTexts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>
#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 963411;
constexpr int kMapa = 963189;
const QString kSenha = QStringLiteral("Ppr4!s");
const char* const kPasta = "71";

// The map's environments, each with its position and its risk.
const struct {
    int ambiente;
    const char* nomeAmbiente;
    const char* codAmb;
    int cargo;
    const char* nomeCargo;
    const char* codCargo;
    int agente;
    int risco; // the group: 1 physical, 2 chemical, 4 ergonomic
    const char* nomeAgente;
    const char* codFatRis;
    const char* fonte;
    const char* epi;
} kLinhas[] = {
    {963121, "Fundição", "A01", 963131, "Forneiro", "C01", 30701, 1, "Ruído contínuo ou intermitente", "0201001",
     "Forno de indução", "Protetor auricular tipo concha"},
    {963122, "Usinagem", "A02", 963132, "Torneiro Mecânico", "C02", 30702, 2, "Névoas de óleo mineral", "0101900",
     "Torno convencional", "Luva nitrílica"},
    {963123, "Expedição", "A03", 963133, "Auxiliar de Expedição", "C03", 30703, 4,
     "Levantamento e transporte manual de cargas", "", "Carregamento de caminhões", "Calçado de segurança"},
};

// A JPEG with a caption, as a photo taken on the site would be.
QByteArray foto(const QString& texto)
{
    QImage i(320, 240, QImage::Format_RGB32);
    i.fill(QColor(200, 190, 170));
    QPainter p(&i);
    p.setPen(Qt::black);
    p.drawText(i.rect(), Qt::AlignCenter, texto);
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "JPG");
    return bytes;
}

// What a slot's button showed.
struct Impressao {
    QStringList titulos; // the previews' window titles
    int paginasPrevia = 0;
    QStringList pdf; // the printed PDF's pages
};

class PercursoDocumentosPPRA : public MapaRiscosServidor {
protected:
    QDate hoje;
    QTemporaryDir pasta;
    QString appPath;
    QString impresso; // the file the PDF printer writes

    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        ASSERT_TRUE(pasta.isValid());
        static bool criado = false;
        if (!std::exchange(criado, true))
            fCriaSupervisor(kChefe, QStringLiteral("Paula Programas"), QStringLiteral("paula71"), kSenha);
        hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        // The packages of this build, on the suite's server.
        appPath = packs::gsAppPath;
        packs::gsAppPath = pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        packagetest::writeConnectionFile(packs::gsAppPath,
                                         {{QStringLiteral("HostPack"), server.host()},
                                          {QStringLiteral("PortPack"), QString::number(server.port())}});
        // The printer: a PDF file.
        SetPrinterSource(PrinterSource{[] { return QStringList{QStringLiteral("PDF")}; },
                                       [] { return QStringLiteral("PDF"); },
                                       [this](QPrinter& printer, const QString&) {
                                           printer.setOutputFormat(QPrinter::PdfFormat);
                                           printer.setOutputFileName(impresso);
                                       }});
    }

    void TearDown() override
    {
        SetPrinterSource({}, {});
        packs::gsAppPath = appPath;
        limpaMapa();
        MapaRiscosServidor::TearDown();
    }

    static void limpaMapa()
    {
        for (const char* t : {"Cli_MRPontosAvaliacao", "Cli_MRIluminamento", "Cli_MRExames", "Func_Lotacoes", "Cli_MREPI",
                              "Cli_MRFonGeradoras", "Cli_MRRiscosAd", "Cli_MRRiscos", "Cli_MRCargosAd", "Cli_MRCargos",
                              "Cli_MRLotacoesAd", "Cli_MRLotacoes"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_MapRisco = %2").arg(QLatin1String(t)).arg(kMapa));
    }

    // The site's map in elaboration, its content as the elaboration left it.
    void mapaDoLocal()
    {
        limpaMapa();
        mapa(kMapa, kLocal, 1, 0);
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET ID_CNAE = (SELECT ID_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'),"
                           " ID_CIPAGrupo = (SELECT ID_CIPAGrupo FROM CIPA_Grupos WHERE Cod_CIPAGrupo = 'G04'),"
                           " Dta_LevPPRA = '%2', Dta_IniPPRA = '%3', Dta_FinPPRA = '%4', ID_PrestPPRA = 1,"
                           " ID_RespAmbPPP = %5, Qtde_FuncLev = 148, Tipo_QtdeFunc = 0 WHERE ID_MapRisco = %1")
                .arg(kMapa)
                .arg(hoje.addDays(-40).toString(Qt::ISODate), hoje.addDays(-30).toString(Qt::ISODate),
                     hoje.addDays(334).toString(Qt::ISODate))
                .arg(kEngenheiro));
        sql(QStringLiteral("UPDATE Prof_Cfg SET ideOCSeg = 1, Nro_CREASeg = '5061234567', UF_CREASeg = 'MG'"
                           " WHERE ID_Profissional = %1")
                .arg(kEngenheiro));
        sql(QStringLiteral("UPDATE Prof_Cfg SET Nro_SSST = '0012345', UF_SSST = 'MG' WHERE ID_Profissional = %1")
                .arg(kTecnico));
        sql(QStringLiteral("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional, Elaboracao) VALUES (%1, %2, 0),"
                           " (%1, %3, 0)")
                .arg(kMapa)
                .arg(kEngenheiro)
                .arg(kTecnico));

        // The catalogues' rows of the three risks.
        sql(QStringLiteral("INSERT INTO Uni_Medida (ID_UniMedida, Descricao) VALUES (9801, 'dB(A)')"
                           " ON CONFLICT DO NOTHING"));
        int n = 0;
        for (const auto& l : kLinhas) {
            ++n;
            sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (%1, %2, '%3', '%4')"
                               " ON CONFLICT DO NOTHING")
                    .arg(l.agente)
                    .arg(l.risco)
                    .arg(QString::fromUtf8(l.nomeAgente), QString::fromLatin1(l.codFatRis)));
            sql(QStringLiteral("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao) VALUES (%1, '%2')"
                               " ON CONFLICT DO NOTHING")
                    .arg(9800 + n)
                    .arg(QString::fromUtf8(l.fonte)));
            sql(QStringLiteral("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev) VALUES (%1, '%1', '%2')"
                               " ON CONFLICT DO NOTHING")
                    .arg(98000 + n)
                    .arg(QString::fromUtf8(l.epi)));

            // The environment, its position and the risk on the map.
            sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                               " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, '%3', '%4', %5, 0)")
                    .arg(l.ambiente)
                    .arg(kCliente)
                    .arg(QString::fromUtf8(l.nomeAmbiente), QString::fromLatin1(l.codAmb))
                    .arg(kLocal));
            sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                               " (%1, %2, '%3', '%4', 0)")
                    .arg(l.cargo)
                    .arg(kCliente)
                    .arg(QString::fromUtf8(l.nomeCargo), QString::fromLatin1(l.codCargo)));
            sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Posicao, Status) VALUES (%1, %2, %3, 0)")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(n));
            const bool fotos = n == 1;
            sql(QStringLiteral("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area, PeDireito, Compl_Ambiente,"
                               " Foto_01, Foto_02, Foto_03, Foto_04, Foto_Legenda01, Foto_Legenda02, Foto_Legenda03,"
                               " Foto_Legenda04) VALUES (%1, %2, %3, 6, 'Galpão de alvenaria com cobertura metálica.',"
                               " %4, %4, %4, %4, %5)")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(100 * n)
                    .arg(fotos ? 0 : 1)
                    .arg(fotos ? QStringLiteral("'Forno', 'Vazamento', 'Exaustão', 'Moldagem'")
                               : QStringLiteral("NULL, NULL, NULL, NULL")));
            sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Qtde_FuncLev, Tipo_Jornada,"
                               " Jornada_Diaria, Tipo_AtivLev, Posicao, Status) VALUES (%1, %2, %3, %4, 0, 800, 0, 1, 0)")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(l.cargo)
                    .arg(10 * n));
            sql(QStringLiteral("INSERT INTO Cli_MRCargosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, Ativ_Lev) VALUES"
                               " (%1, %2, %3, 'Executa as tarefas do posto de %4.')")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(l.cargo)
                    .arg(QString::fromUtf8(l.nomeCargo)));
            const bool ruido = l.risco == 1;
            sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_Risco, Nivel_Obtido1, ID_UniMedida, Limite_Tolerancia, Exposicao_Diaria,"
                               " Exp_Frequencia, Exp_Intensidade, Grau_Risco, PPRA) VALUES (%1, %2, %3, %4, 1, %5, %6,"
                               " 2, 2, 2, 0)")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(l.cargo)
                    .arg(l.agente)
                    .arg(l.risco)
                    .arg(ruido ? QStringLiteral("92.5, 9801, 85, 800") : QStringLiteral("NULL, NULL, NULL, NULL")));
            const QString chave = QStringLiteral("%1, %2, %3, %4, 1").arg(kMapa).arg(l.ambiente).arg(l.cargo).arg(l.agente);
            sql(QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)"
                               " VALUES (%1)")
                    .arg(chave));
            sql(QStringLiteral("INSERT INTO Cli_MRFonGeradoras (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                               " ID_Levantamento, ID_FonGeradora) VALUES (%1, %2)")
                    .arg(chave)
                    .arg(9800 + n));
            sql(QStringLiteral("INSERT INTO Cli_MREPI (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_EPI, Eficaz) VALUES (%1, %2, 0)")
                    .arg(chave)
                    .arg(98000 + n));
        }

        // The first environment's four photos in the file store.
        const QString fotos = vemo::testing::TestServer::shared().dataDir()
                              + QStringLiteral("/files/Documentos/ID_CLI%1/PPRA/ID_MR%2").arg(kCliente).arg(kMapa);
        ASSERT_TRUE(QDir().mkpath(fotos));
        for (int i = 1; i <= 4; ++i) {
            QFile f(fotos + QStringLiteral("/LT%1_0%2.jpg").arg(kLinhas[0].ambiente).arg(i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(foto(QStringLiteral("Foto %1 da fundição").arg(i)));
        }
    }

    // The map's PCMSO in elaboration and what the annexes print: evaluation
    // points and an illumination reading of the first risk, the exams of the
    // first two positions and three workers of the first.
    void anexosDoMapa()
    {
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PCMSO = 1, ID_PrestPCMSO = 1, ID_MedCoord = %2"
                           " WHERE ID_MapRisco = %1")
                .arg(kMapa)
                .arg(kMedico));
        sql(QStringLiteral("UPDATE Cli_MRRiscos SET PCMSO = 0 WHERE ID_MapRisco = %1").arg(kMapa));
        const auto& l0 = kLinhas[0];
        const QString risco = QStringLiteral("%1, %2, %3, %4, 1").arg(kMapa).arg(l0.ambiente).arg(l0.cargo).arg(l0.agente);
        sql(QStringLiteral("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " Descricao, Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria, Limite_Tolerancia, Dose,"
                           " Consideracao) VALUES (%1, 'Posto do forneiro', 92.5, 10, 82.5, 830, 800, 150, 2),"
                           " (%1, 'Vazamento da panela', 84, 0, 84, 200, 800, NULL, 0)")
                .arg(risco));
        sql(QStringLiteral("UPDATE Cli_MRRiscosAd SET Conc_PPRA = 'Reforçar a iluminação do painel.' WHERE ID_MapRisco = %1"
                           " AND ID_Agente = %2")
                .arg(kMapa)
                .arg(l0.agente));
        sql(QStringLiteral("INSERT INTO Cli_MRIluminamento (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " Descricao, Nivel_Obtido, Exposicao_Diaria, Min_Exigido, Consideracao) VALUES"
                           " (%1, 'Painel do forno', 250, 800, 300, 2)")
                .arg(risco));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Sexo) VALUES (963901, 'Audiometria tonal', 2),"
                           " (963902, 'Espirometria', 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Tipo_Convocacao,"
                           " LimInfIdade3, LimSupIdade3, RepLimInfIdade3, RepLimInterIdade3, RepLimSupIdade3, RepAposAdmissao,"
                           " Admissional, Periodico, Demissional, Exigencia, PCMSO) VALUES"
                           " (%1, %2, %3, 963901, 3, 18, 45, 12, 24, 12, 6, 0, 0, 0, 0, 0),"
                           " (%1, %4, %5, 963902, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0, 0)")
                .arg(kMapa)
                .arg(l0.ambiente)
                .arg(l0.cargo)
                .arg(kLinhas[1].ambiente)
                .arg(kLinhas[1].cargo));
        const char* const nomes[] = {"Caio Forneiro", "Lia Forneira", "Rui Forneiro"};
        for (int i = 0; i < 3; ++i) {
            const int id = 963601 + i;
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status) VALUES"
                               " (%1, '%2', 0, 1, 0) ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(QString::fromUtf8(nomes[i])));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status,"
                               " Vinculo) VALUES (%1, %2, '%3', 1, 0, 0) ON CONFLICT DO NOTHING")
                    .arg(kCliente)
                    .arg(id)
                    .arg(QString::fromUtf8(nomes[i])));
            sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao) VALUES"
                               " (%1, %2, %1, '2020-01-01') ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(kCliente));
            sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                               " ID_MapRisco, Dta_Inicio, Status) VALUES (%1, %1, %2, %3, %4, %5, '2020-01-01', 0)")
                    .arg(id)
                    .arg(kLocal)
                    .arg(l0.ambiente)
                    .arg(l0.cargo)
                    .arg(kMapa));
        }
    }

    std::unique_ptr<TFrmPrincipal> inicia()
    {
        RespostaLogin chefe;
        chefe.usuario = QStringLiteral("paula71");
        chefe.senha = kSenha;
        auto frm = fIniciaPrograma(chefe);
        mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
        fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
        Guard([&] { frm->BtnPesquisaClick(); });
        EXPECT_EQ(dm.CdsClientes->RecordCount(), 1);
        return frm;
    }

    // No message but the question to save before printing.
    bool soPerguntaSalvar() const
    {
        for (const QString& t : log.texts())
            if (t != QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"))
                return false;
        return true;
    }

    // A slot's button clicked (the save asked before answered Yes): its
    // preview pictured as sCaptura, its pages kept in VEMO_CAPTURAS, printed
    // to sCaptura.pdf and the PDF read back.
    Impressao imprime(TFrmCadCli_MapRiscos& f, const QString& legenda, const char* sCaptura, int iPrograma = 0)
    {
        Impressao r;
        QPushButton* botao = nullptr;
        for (const ControlesDocto& c : f.Documentos[iPrograma].Slots)
            if (c.Btn->text() == legenda)
                botao = c.Btn;
        EXPECT_NE(botao, nullptr) << legenda.toStdString();
        if (!botao)
            return r;
        previa(r, sCaptura, [botao] { botao->click(); });
        return r;
    }

    // What the action shows in its preview: pictured as sCaptura, its pages
    // kept in VEMO_CAPTURAS, printed to sCaptura.pdf and the PDF read back.
    void previa(Impressao& r, const char* sCaptura, const std::function<void()>& acao)
    {
        const QString capturas = qEnvironmentVariable("VEMO_CAPTURAS");
        const QString dir = capturas.isEmpty() ? pasta.path() : capturas + u'/' + QLatin1String(kPasta);
        QDir().mkpath(dir);
        impresso = dir + u'/' + QLatin1String(sCaptura) + QStringLiteral(".pdf");
        QFile::remove(impresso);
        {
            ModalScope previa([&](QDialog* d) {
                auto* v = qobject_cast<ReportPreview*>(d);
                if (!v)
                    return int(mrCancel);
                r.titulos << v->windowTitle();
                r.paginasPrevia = v->Pages().size();
                v->show();
                v->resize(1366, 738);
                captura(v, kPasta, sCaptura);
                v->hide();
                v->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
                return int(mrCancel);
            });
            log.clear();
            log.answer(mbYes);
            acao();
        }
        if (QFile::exists(impresso))
            r.pdf = PaginasPdf(impresso);
    }
};

TEST_F(PercursoDocumentosPPRA, TheBaseDocumentAndTableIPrintFromTheMapsPPRATab)
{
    mapaDoLocal();
    auto frm = inicia();
    ASSERT_TRUE(frm);

    Impressao base, tabela;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
        captura(&f, kPasta, "01-ppra");
        base = imprime(f, QStringLiteral("Documento Base"), "02-documento-base");
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        tabela = imprime(f, QStringLiteral("Tabela I (Avaliação)"), "03-tabela-i");
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
    });

    // The base document: its 29 pages, the client, the CNAE and the CIPA's
    // members by head count (NR-5, risk degree 4).
    EXPECT_EQ(base.titulos, QStringList{QStringLiteral("Vemo® q5 - Programa de Prevenção de Riscos Ambientais")});
    EXPECT_EQ(base.paginasPrevia, 29);
    ASSERT_EQ(base.pdf.size(), 29);
    const QString dados = base.pdf[3];
    for (const char* esperado : {"Fundição Gama Ltda", "Unidade Contagem", "2451-2-00", "Fundição de ferro e aço", "G04", "148",
                                 // the brackets up to 500 employees, then the rest (effective and substitute rows)
                                 "0 1 2 3 3 4 4 4 0 1 1 2 2 2 2 3", "5 6 9 11 13 2 4 5 7 8 10 2"})
        EXPECT_TRUE(dados.contains(QString::fromUtf8(esperado))) << esperado << "\n" << dados.toStdString();
    EXPECT_TRUE(base.pdf[0].contains(QStringLiteral("Fundição Gama Ltda"))) << base.pdf[0].toStdString();
    EXPECT_TRUE(base.pdf[28].contains(QStringLiteral("Página 29 de 29")));

    // Table I: the three environments, their positions and agents in their groups.
    EXPECT_EQ(tabela.titulos, QStringList{QStringLiteral("Vemo® q5 - Tabela I PPRA")});
    ASSERT_FALSE(tabela.pdf.isEmpty());
    EXPECT_EQ(tabela.paginasPrevia, tabela.pdf.size());
    const QString anexo = tabela.pdf.join(u' ');
    EXPECT_TRUE(anexo.contains(QStringLiteral("Fundição Gama Ltda")));
    for (const auto& l : kLinhas) {
        for (const QString& esperado :
             {QStringLiteral("%1 (%2)").arg(QString::fromUtf8(l.nomeAmbiente), QString::fromLatin1(l.codAmb)),
              QStringLiteral("%1 (%2)").arg(QString::fromUtf8(l.nomeCargo), QString::fromLatin1(l.codCargo)),
              QString::fromUtf8(l.nomeAgente), QString::fromUtf8(l.fonte), QString::fromUtf8(l.epi)})
            EXPECT_TRUE(anexo.contains(esperado)) << esperado.toStdString();
    }
    // The groups and the first environment's photo legends.
    for (const char* grupo : {"Físico", "Químico", "Ergonômico/Psicossocial", "Vazamento", "Moldagem"})
        EXPECT_TRUE(anexo.contains(QString::fromUtf8(grupo))) << grupo;
}

// The evaluation points from the PPRA tab, the exam table and the NR-32
// list from the PCMSO tab; table IV, which no button offers, through the
// launcher by its class.
TEST_F(PercursoDocumentosPPRA, TheAnnexesOfTheMapPrintFromTheirTabs)
{
    mapaDoLocal();
    anexosDoMapa();
    auto frm = inicia();
    ASSERT_TRUE(frm);

    Impressao pontos, exames, nr32, iluminamento;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
        pontos = imprime(f, QStringLiteral("Pontos de Avaliação"), "04-pontos-de-avaliacao");
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPCMSO);
        captura(&f, kPasta, "05-pcmso");
        exames = imprime(f, QStringLiteral("Tabela I Quad. de Exames"), "06-tabela-i-exames", 2);
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        nr32 = imprime(f, QStringLiteral("Tabela II (NR32)"), "07-tabela-ii-nr32", 2);
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
    });
    previa(iluminamento, "08-tabela-iv-iluminamento", [] {
        pExecutaPacote(QStringLiteral("rpt_ppra_annex4.bpl"), QStringLiteral("TQRFrm_PPRAAnexoIV"),
                       QStringLiteral("QuickRep1"), QStringLiteral("%1;").arg(kMapa), mpPreparaPreview, 0);
    });

    EXPECT_EQ(pontos.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO III PPRA")});
    ASSERT_EQ(pontos.pdf.size(), 1);
    EXPECT_EQ(pontos.paginasPrevia, 1);
    for (const char* esperado : {"PONTOS DE AVALIAÇÃO", "PPRA - TABELA III", "FUNDIÇÃO GAMA LTDA", "UNIDADE CONTAGEM",
                                 "Ruído contínuo ou intermitente", "Posto do forneiro", "92,5 dB(A)", "08:30", "150 %",
                                 "Acima do Limite de Tolerância", "Vazamento da panela", "Abaixo do Limite de Tolerância",
                                 "Página 1 de 1"})
        EXPECT_TRUE(pontos.pdf[0].contains(QString::fromUtf8(esperado))) << esperado << "\n" << pontos.pdf[0].toStdString();

    EXPECT_EQ(exames.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO I PCMSO")});
    ASSERT_FALSE(exames.pdf.isEmpty());
    const QString tabelaI = exames.pdf.join(u' ');
    for (const char* esperado : {"PCMSO - TABELA I", "Forneiro", "Torneiro Mecânico", "(F) Ruído contínuo ou intermitente",
                                 "(Q) Névoas de óleo mineral", "Audiometria tonal",
                                 "6 meses após ADM e Menos de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual",
                                 "Espirometria", "Único", "AFR: Ausência de Fatores de Risco"})
        EXPECT_TRUE(tabelaI.contains(QString::fromUtf8(esperado))) << esperado << "\n" << tabelaI.toStdString();

    EXPECT_EQ(nr32.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO II PCMSO")});
    ASSERT_FALSE(nr32.pdf.isEmpty());
    const QString tabelaII = nr32.pdf.join(u' ');
    for (const char* esperado : {"PCMSO - TABELA II", "NR-32 - Item 32.2.3.1 (c)", "Forneiro", "Caio Forneiro",
                                 "Lia Forneira", "Rui Forneiro", "(F) Ruído contínuo ou intermitente"})
        EXPECT_TRUE(tabelaII.contains(QString::fromUtf8(esperado))) << esperado << "\n" << tabelaII.toStdString();
    EXPECT_FALSE(tabelaII.contains(QStringLiteral("Torneiro Mecânico"))) << "a position without workers";

    EXPECT_EQ(iluminamento.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO IV PPRA")});
    ASSERT_EQ(iluminamento.pdf.size(), 1);
    for (const char* esperado : {"TABELA DE NÍVEIS OBTIDOS DE ILUMINAMENTO", "PPRA - TABELA IV", "Painel do forno",
                                 "Abaixo do Mínimo Exigido", "Reforçar a iluminação do painel.", "Fundição Gama Ltda"})
        EXPECT_TRUE(iluminamento.pdf[0].contains(QString::fromUtf8(esperado)))
            << esperado << "\n" << iluminamento.pdf[0].toStdString();
}

} // namespace
