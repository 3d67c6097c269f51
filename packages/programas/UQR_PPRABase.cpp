/*
 * Builds the multi-page PPRA base document as a composite of 29 reports, created once in the
 * constructor and filled with data when the composite is prepared. Constructor and pCria methods
 * lay out bands and empty labels; QRCompositeReport1AddReports then loads the data sets through
 * pCarrega, and BeforePrint handlers write captions, heights and pictures just ahead of printing.
 * Labels that handlers look up by name live in the shared map m_rotulos, so a name used in a
 * handler must match the one given at layout time. Handlers also share the record position of
 * CdsRespPPRA and the scratch set CdsAux, and some fill labels of later pages, so the printing
 * order of the reports matters.
 */
#include "UQR_PPRABase.h"

#include "UPPRABaseTextos.h"

#include "packages/controls/DLV_Justifica.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// Usable width of a page in report units. Centred items are derived from it: a box 300 wide starts
// at 209, because (718 - 300) / 2 = 209.
constexpr double kLargura = 718;

// The rows are the professionals with Elaboracao = 0 on one map. The inner join to Prof_Cfg drops
// a professional with no settings row, while the left join to Cli_AD keeps professionals whose
// client has no row there, leaving the three Ass_ columns null.
const char* const kSQLRespPPRA =
    "SELECT CR.ID_Profissional AS ID_PROFISSIONAL, CR.Elaboracao AS ELABORACAO, P.Nome AS NOME,"
    " PC.Eng_Seguranca AS ENG_SEGURANCA, PC.Nro_CREASeg AS NRO_CREASEG, PC.UF_CREASeg AS UF_CREASEG,"
    " PC.Tec_Seguranca AS TEC_SEGURANCA, PC.Nro_SSST AS NRO_SSST, PC.UF_SSST, PC.Tecnologo_Seg AS TECNOLOGO_SEG,"
    " PC.Nro_CRQ AS NRO_CRQ, PC.ID_Especialidade AS ID_ESPECIALIDADE, PC.Med_NroRegistro AS MED_NROREGISTRO,"
    " PC.UF_NroRegistro AS UF_NROREGISTRO, PC.Medico AS MEDICO, PC.Med_Coordenador AS MED_COORDENADOR,"
    " PC.Nro_CRM AS NRO_CRM, PC.UF_CRM, PC.Assinatura AS ASSINATURA, PC.Img_Assinatura AS IMG_ASSINATURA,"
    " PC.ideOCSeg, CA.Ass_MedCoord, CA.Ass_MedExam, CA.Ass_ProfTec"
    " FROM Cli_RespPPRA CR"
    " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CR.ID_MapRisco"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = CR.ID_Profissional"
    " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = CR.ID_Profissional"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = CMR.ID_Cliente"
    " WHERE CR.ID_MapRisco = :ID_MapRisco AND CR.Elaboracao = 0";

// Secondary activities of the client, sorted by code; DetailBand5BeforePrint lists them in this
// order and QuickRep2BeforePrint uses just their number.
const char* const kSQLCNAESecundario =
    "SELECT CN.Cod_CNAE, CN.Descricao, CN.Grau_Risco FROM Pess_CNAE PCN"
    " INNER JOIN CNAE CN ON CN.ID_CNAE = PCN.ID_CNAE WHERE PCN.ID_Pessoa = :ID_Cliente ORDER BY CN.Cod_CNAE";

// A map with no evaluation points has no group in the inner query, so the result is an empty set
// and not a row with Status 0. DetailBand3BeforePrint relies on this and passes on an invalid
// QVariant in that case.
const char* const kSQLPontosAvaliacao =
    "SELECT (CASE WHEN PontosAvaliacao IS NULL THEN 0 ELSE 1 END) AS Status FROM (SELECT COUNT(ID_MapRisco) AS"
    " PontosAvaliacao, ID_MapRisco FROM Cli_MRPontosAvaliacao GROUP BY ID_MapRisco) CMRR"
    " WHERE CMRR.ID_MapRisco = :ID_MapRisco";

// The inner join on ID_AcompPPRA means that a map with no companion returns no row at all.
const char* const kSQLAcompanhante =
    "SELECT CMR.ID_AcompPPRA, P.Nome, P.IE_RG, P.Nro_Docto FROM Cli_MapRiscos CMR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = CMR.ID_AcompPPRA WHERE CMR.ID_MapRisco = :ID_MapRisco";

// Reads a field that may be absent from the query: a missing column gives an invalid QVariant, the
// same kind of "no value" the rule functions receive when nothing was found.
QVariant fValor(ClientDataSet* c, const char* nome)
{
    const Field* f = c->FindField(QLatin1String(nome));
    return f ? f->Value() : QVariant();
}




// The flow chart of the programmes' actions: boxes joined by arrows.
void pFluxograma(Band* b, double y, ReportLabel** caixaEmpresa)
{
    // Draws a grey rectangle and, inset by 4 units on each side, a centred label that wraps. A box
    // 300 by 30 therefore leaves 292 by 22 for its text, which limits how long a caption can be.
    const auto caixa = [&](double x, double yy, double w, double h, const QString& texto, bool bNegrito = false) {
        fRetangulo(b, x, yy, w, h)->SetBrushColor(QColor(240, 240, 240));
        auto* l = fRotulo(b, QString(), x + 4, yy + 4, w - 8, h - 8, fFonte(8, bNegrito ? fsBold : 0), texto,
                          Qt::AlignHCenter);
        l->SetWordWrap(true);
        return l;
    };
    // A connector is a plain vertical line one unit wide from y1 down to y2, so y2 has to be the
    // larger value.
    const auto seta = [&](double x, double y1, double y2) {
        b->Add<ReportShape>(QString(), x, y1, 1, y2 - y1)->SetShape(ShapeType::VertLine);
    };
    *caixaEmpresa = caixa(209, y, 300, 36, QString(), true);
    (*caixaEmpresa)->setObjectName(QStringLiteral("QRLbCaixaEmpresa"));
    // 359 is the centre of the page and of the 300-wide boxes that start at 209. The gaps between
    // rows are 14 units, here from y + 36 to y + 50.
    seta(359, y + 36, y + 50);
    caixa(209, y + 50, 300, 30, QStringLiteral("Levantamento de riscos ambientais (antecipação e reconhecimento)"));
    seta(359, y + 80, y + 94);
    caixa(40, y + 94, 290, 30, QStringLiteral("PPRA - Tabela I: riscos por ambiente e cargo"));
    caixa(388, y + 94, 290, 30, QStringLiteral("PCMSO - exames por risco e cargo"));
    // The chart splits here into two columns. The boxes are 290 wide and start at 40 and 388, so
    // their centres are 185 and 533, and the horizontal line is 533 - 185 = 348 long. Moving a box
    // means recalculating these three numbers.
    b->Add<ReportShape>(QString(), 185, y + 88, 348, 1)->SetShape(ShapeType::HorLine);
    seta(185, y + 88, y + 94);
    seta(533, y + 88, y + 94);
    seta(185, y + 124, y + 138);
    seta(533, y + 124, y + 138);
    caixa(40, y + 138, 290, 30, QStringLiteral("Tabela II: cronograma anual de ações e metas"));
    caixa(388, y + 138, 290, 30, QStringLiteral("Exames, ASO e relatório anual"));
    // Joins the two columns again at y + 182, from where one central line leads to the last box.
    b->Add<ReportShape>(QString(), 185, y + 182, 348, 1)->SetShape(ShapeType::HorLine);
    seta(185, y + 168, y + 182);
    seta(533, y + 168, y + 182);
    seta(359, y + 182, y + 196);
    caixa(209, y + 196, 300, 30,
          QStringLiteral("Implantação das medidas de controle, monitoramento e avaliação anual"));
}

} // namespace

// The order of the steps matters: the data sets must exist before pCriaRelatorios, because reports
// and sub-details are bound to them there. No query runs here, since the map's identifiers come
// from the form's hint, which a caller can set only after construction.
TQRFrm_PPRABase::TQRFrm_PPRABase()
{
    setObjectName(QStringLiteral("QRFrm_PPRABase"));
    SetCaption(QStringLiteral("QRFrm_PPRABase"));
    CdsPPRA = fNovoCdsFicha(this, "CdsPPRA");
    CdsRespPPRA = fNovoCdsFicha(this, "CdsRespPPRA");
    CdsProfResp = fNovoCdsFicha(this, "CdsProfResp");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    CdsCliente = fNovoCdsFicha(this, "CdsCliente");
    CdsCNAESecundario = fNovoCdsFicha(this, "CdsCNAESecundario");
    CdsCipaGrupo = fNovoCdsFicha(this, "CdsCipaGrupo");
    CdsAux = fNovoCdsFicha(this, "CdsAux");

    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(kTituloRelatorioPPRA);
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->PreviewOptions().zoom = 100;
    pCriaRelatorios();
    // Loading hangs on this event, so the database is first read when the composite asks for its
    // reports.
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };
    pZeraContadorAoIniciar(QRCompositeReport1);
}

// Creates one report with the common page frame and collects its address and contact labels in
// m_endereco and m_contato, to be filled together after loading. Cds may be null for pages of
// fixed text.
Report* TQRFrm_PPRABase::fNovoRelatorio(int iNumero, ClientDataSet* Cds)
{
    auto* r = new Report(this);
    r->setObjectName(QStringLiteral("QuickRep%1").arg(iNumero));
    r->SetReportTitle(kTituloRelatorioPPRA);
    r->SetDataSet(Cds);
    // Without this, the pages that have no data set or no rows could be left out of the document.
    r->SetPrintIfEmpty(true);
    // Number 16 is skipped in pCriaRelatorios, so later reports print a page number one lower than
    // their own: report 15 is page 15, report 17 is page 16 and report 29 is page 28.
    const int pagina = iNumero > 16 ? iNumero - 1 : iNumero;
    // Report 30 gets an empty page label in the frame, because pCriaAssinaturas puts the label for
    // page 29 in its group header. It is also the one report that hands over m_contador.
    const PaginaPrograma p =
        pCriaPaginaPrograma(r, iNumero, kTituloDocumentoPPRA, kSubtituloPPRA,
                            iNumero != 30 ? fRotuloPaginaPPRA(pagina) : QString(), &m_endereco, &m_contato,
                            iNumero == 30 ? &m_contador : nullptr);
    pGuardaPagina(p);
    // The signature picture in the footer of report 30 is kept in a member of its own, beside what
    // pGuardaPagina stores for the pages in general.
    if (iNumero == 30)
        QRImgAssinaturaRodape30 = p.Rodape.Assinatura;
    return r;
}

// Creates all the reports first and then lays them out, so the pCria methods can pick theirs from
// the list by number. The order of Relatorios is the order handed to the composite.
void TQRFrm_PPRABase::pCriaRelatorios()
{
    for (int n = 1; n <= 30; ++n) {
        if (n == 16)
            continue;
        // These five are the reports with a Detail band, which needs the map's record to print.
        // The others carry Title bands with fixed text or texts set by handlers and work with no
        // data set.
        const bool comDados = n == 1 || n == 4 || n == 5 || n == 29 || n == 30;
        Relatorios << fNovoRelatorio(n, comDados ? CdsPPRA : nullptr);
    }
    // Turns a report number into a list index, allowing for the missing 16: rel(15) is index 14,
    // rel(17) is index 15 and rel(30) is index 28. It must not be called with 16, which would give
    // index 15, the place of report 17.
    const auto rel = [this](int n) { return Relatorios[n > 16 ? n - 2 : n - 1]; };
    pCriaCapa(rel(1));
    pCriaSumario(rel(2), rel(3));
    pCriaIdentificacao(rel(4));
    pCriaResponsaveis(rel(5));
    pCriaTextos();
    pCriaEncerramento(rel(29));
    pCriaAssinaturas(rel(30));
}

void TQRFrm_PPRABase::pCriaCapa(Report* r)
{
    // The titles in the title band; the detail band's texts and picture move
    // by the facade photo under them.
    Band* t = r->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 200);
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 740);
    QRImgLogoCapa = t->Add<ReportImage>(QStringLiteral("QRImgLogoCapa"), 259, 0, 200, 90);
    QRImgLogoCapa->SetStretch(true);
    QRImgLogoCapa->SetKeepAspect(true);
    QRImgLogoCapa->SetCenter(true);
    fRotulo(t, QStringLiteral("QRLbPPRA"), 0, 100, kLargura, 40, fFonte(28, fsBold), QStringLiteral("PPRA"),
            Qt::AlignHCenter);
    fRotulo(t, QStringLiteral("QRLbTituloCapa"), 0, 146, kLargura, 22, fFonte(14, fsBold), kSubtituloPPRA,
            Qt::AlignHCenter);
    fRotulo(t, QStringLiteral("QRLbDocumentoBase"), 0, 174, kLargura, 20, fFonte(12, fsBold),
            QStringLiteral("DOCUMENTO BASE"), Qt::AlignHCenter);
    // The tops of this label, the years, the photo, the client and the site are provisional. As
    // laid out here the photo covers 314 to 534 and the client label 383 to 423, so they would
    // overlap if DetailBand1BeforePrint did not set the final tops from the map's data.
    QRLbVigenciaCapa = fRotulo(b, QStringLiteral("QRLbVigenciaCapa"), 0, 216, kLargura, 18, fFonte(11, fsBold),
                               QStringLiteral("VIGÊNCIA"), Qt::AlignHCenter);
    QRLbAnosVigencia = fRotulo(b, QStringLiteral("QRLbAnosVigencia"), 0, 243, kLargura, 18, fFonte(11), QString(),
                               Qt::AlignHCenter);
    QRImgFachada = b->Add<ReportImage>(QStringLiteral("QRImgFachada"), 209, 314, 300, 220);
    QRImgFachada->SetStretch(true);
    QRImgFachada->SetKeepAspect(true);
    QRImgFachada->SetCenter(true);
    QRLbCliente = fRotulo(b, QStringLiteral("QRLbCliente"), 0, 383, kLargura, 40, fFonte(13, fsBold), QString(),
                          Qt::AlignHCenter);
    QRLbCliente->SetWordWrap(true);
    QRLbLocal = fRotulo(b, QStringLiteral("QRLbLocal"), 0, 445, kLargura, 40, fFonte(11, fsBold), QString(),
                        Qt::AlignHCenter);
    QRLbLocal->SetWordWrap(true);
    fRotulo(b, QStringLiteral("QRLbElaboracao"), 0, 660, kLargura, 18, fFonte(11, fsBold),
            QStringLiteral("ELABORAÇÃO"), Qt::AlignHCenter);
    QRLbEmpresa = fRotulo(b, QStringLiteral("QRLbEmpresa"), 0, 684, kLargura, 18, fFonte(11), QString(),
                          Qt::AlignHCenter);
    QRLbLocalData = fRotulo(b, QStringLiteral("QRLbLocalData"), 0, 708, kLargura, 18, fFonte(10), QString(),
                            Qt::AlignHCenter);
    b->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

// Lays out the table of contents over two pages. The page references are literal texts, except the
// one for item 1.5 and the enabling of item 20, which depend on the loaded data. Adding a page or
// moving a section means editing these literals by hand.
void TQRFrm_PPRABase::pCriaSumario(Report* r2, Report* r3)
{
    // Writes one line of the contents and returns the label with the page reference, so the caller
    // can keep it when the text is known only later. Sub-items are indented by 30 units and not
    // bold.
    const auto item = [](Band* b, double y, const QString& num, const QString& texto, const QString& pag,
                         bool sub = false) {
        fRotulo(b, QString(), sub ? 30 : 0, y, 40, 14, fFonte(9, sub ? 0 : fsBold), num);
        fRotulo(b, QString(), sub ? 70 : 40, y, 520, 14, fFonte(9, sub ? 0 : fsBold), texto);
        return fRotulo(b, QString(), 620, y, 98, 14, fFonte(9), pag, Qt::AlignRight);
    };
    Band* b2 = r2->AddBand(BandType::Title, QStringLiteral("DetailBand2"), 700);
    fRotulo(b2, QStringLiteral("QRLbSumario"), 0, 10, kLargura, 22, fFonte(14, fsBold), QStringLiteral("SUMÁRIO"),
            Qt::AlignHCenter);
    struct Item {
        const char* num;
        const char* texto;
        const char* pag;
        bool sub;
    };
    const Item itens2[] = {
        {"1.", "Dados da Empresa", "Pág. 4", false},
        {"1.1", "Identificação da Empresa", "Pág. 4", true},
        {"1.2", "Localização", "Pág. 4", true},
        {"1.3", "Quadro de Funcionários", "Pág. 4", true},
        {"1.4", "Vigência", "Pág. 4", true},
        {"1.5", "Responsáveis pela Elaboração e Implantação", "", true},
        {"2.", "Fluxograma de Gerenciamento das Ações dos Programas", "Pág. 5", false},
        {"3.", "Introdução", "Pág. 6", false},
        {"4.", "Conceitos Básicos", "Pág. 6", false},
        {"5.", "Agente de Risco", "Pág. 6", false},
        {"5.1", "Riscos Físicos - I", "Pág. 7", true},
        {"5.2", "Riscos Químicos - II", "Pág. 13", true},
        {"5.3", "Riscos Biológicos - III", "Pág. 14", true},
        {"5.4", "Riscos Ergonômicos - IV", "Pág. 15", true},
        {"5.5", "Risco de Acidentes - V", "Pág. 16", true},
        {"6.", "Tipos de Exposição", "Pág. 16", false},
        {"7.", "Grau de Risco", "Pág. 16", false},
        {"8.", "Limites de Tolerância", "Pág. 17", false},
        {"9.", "Atividades e Operações Insalubres", "Pág. 17", false},
        {"10.", "Nexo Causal", "Pág. 17", false},
    };
    double y = 50;
    for (const Item& i : itens2) {
        ReportLabel* l = item(b2, y, QString::fromUtf8(i.num), QString::fromUtf8(i.texto), QString::fromUtf8(i.pag), i.sub);
        // Item 1.5 has no literal page, so its label is kept for QuickRep2BeforePrint. The test
        // compares the text of the number, so renumbering this item in the table requires changing
        // it here too.
        if (QLatin1String(i.num) == QLatin1String("1.5")) {
            QRLbPagResponsaveis = l;
            l->setObjectName(QStringLiteral("QRLbPagResponsaveis"));
        }
        y += 24;
    }
    r2->BeforePrint = [this](Report&, bool&) { QuickRep2BeforePrint(); };

    Band* b3 = r3->AddBand(BandType::Title, QStringLiteral("DetailBand3"), 420);
    const Item itens3[] = {
        {"11.", "Metodologia", "Pág. 18", false},
        {"12.", "Da Estrutura do PPRA", "Pág. 20", false},
        {"13.", "Do Desenvolvimento do PPRA", "Pág. 21", false},
        {"14.", "Recomendações Gerais", "Pág. 22", false},
        {"15.", "Das Responsabilidades", "Pág. 28", false},
        {"16.", "Encerramento", "Pág. 28", false},
        {"17.", "Assinatura dos Responsáveis", "Pág. 29", false},
        {"18.", "Antecipação, Reconhecimento e Avaliação de Riscos", "Tabela I", false},
        {"19.", "Cronograma Anual de Ações e Metas", "Tabela II", false},
    };
    y = 10;
    for (const Item& i : itens3) {
        item(b3, y, QString::fromUtf8(i.num), QString::fromUtf8(i.texto), QString::fromUtf8(i.pag), i.sub);
        y += 24;
    }
    // Shrinks the band to its content so that item 20, in the child band, follows at the same
    // spacing. With nine items y ends at 10 + 9 * 24 = 226 and the height becomes 230.
    b3->SetHeight(y + 4);
    // Item 20 sits in a band of its own because it can be switched off without leaving a gap.
    ChildBandItem20 = b3->AddChild(QStringLiteral("ChildBandItem20"), 24);
    item(ChildBandItem20, 0, QStringLiteral("20."), QStringLiteral("Pontos de Avaliação"), QStringLiteral("Tabela III"))
        ->setObjectName(QStringLiteral("QRLbItem20"));
    b3->BeforePrint = [this](Band&, bool&) { DetailBand3BeforePrint(); };
}

// Lays out page 4 as a chain in which each band is a child of the one before: company, site, CNAE,
// CIPA, secondary CNAEs, location. When a band changes height, those below it follow, which is why
// optional parts have separate bands.
void TQRFrm_PPRABase::pCriaIdentificacao(Report* r)
{
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand5"), 84);
    // Creates an empty value label and registers it in m_rotulos under its object name, which is
    // how DetailBand5BeforePrint finds it.
    const auto valor = [this](Band* banda, const char* nome, double x, double y, double w, double h = 14) {
        auto* l = fRotulo(banda, QLatin1String(nome), x, y, w, h, fFonte(9));
        m_rotulos.insert(QLatin1String(nome), l);
        return l;
    };
    const auto legenda = [](Band* banda, double x, double y, double w, const QString& t) {
        return fRotulo(banda, QString(), x, y, w, 14, fFonte(9, fsBold), t);
    };
    fRotulo(b, QString(), 0, 4, kLargura, 18, fFonte(12, fsBold), QStringLiteral("1. DADOS DA EMPRESA"));
    fRotulo(b, QString(), 0, 26, kLargura, 14, fFonte(10, fsBold), QStringLiteral("1.1 - IDENTIFICAÇÃO DA EMPRESA"));
    fRetangulo(b, 0, 42, kLargura, 42);
    QRLbCapEmpresa = legenda(b, 4, 46, 110, QStringLiteral("Empresa"));
    QRLbCapEmpresa->setObjectName(QStringLiteral("QRLbCapEmpresa"));
    valor(b, "QRLbSedeNome", 118, 46, 596);
    legenda(b, 4, 64, 60, QStringLiteral("Fantasia"));
    valor(b, "QRLbSedeFantasia", 68, 64, 330);
    auto* capDoc = legenda(b, 420, 64, 50, QStringLiteral("CNPJ"));
    capDoc->setObjectName(QStringLiteral("QRLbCapDoctoSede"));
    // This caption is registered by hand because its text changes with the type of person. Its
    // QRLbCap prefix exempts it from the clearing loop in DetailBand5BeforePrint.
    m_rotulos.insert(QStringLiteral("QRLbCapDoctoSede"), capDoc);
    valor(b, "QRLbSedeNro_Docto", 474, 64, 240);

    // The site ("Local Avaliado").
    ChildBandLocal = b->AddChild(QStringLiteral("ChildBandLocal"), 43);
    // The frame is kept in a list because its height has to follow the band's height, which varies
    // with the site's name.
    QRShpMolduraLocal << fRetangulo(ChildBandLocal, 0, 0, kLargura, 43);
    legenda(ChildBandLocal, 4, 4, 110, QStringLiteral("Local Avaliado"));
    QRLbNomeLocal = valor(ChildBandLocal, "QRLbLocalNome", 118, 4, 596, 18);
    QRLbNomeLocal->SetWordWrap(true);
    QRShpLocal = ChildBandLocal->Add<ReportShape>(QStringLiteral("QRShpLocal"), 0, 22, kLargura, 1);
    QRShpLocal->SetShape(ShapeType::HorLine);
    QRLbCapDoctoLocal = legenda(ChildBandLocal, 4, 24, 60, QStringLiteral("CNPJ"));
    QRLbCapDoctoLocal->setObjectName(QStringLiteral("QRLbCapDoctoLocal"));
    QRLbDoctoLocal = valor(ChildBandLocal, "QRLbLocalNro_Docto", 68, 24, 300);

    // CNAE.
    Band* cnae = ChildBandLocal->AddChild(QStringLiteral("ChildBandCNAE"), 44);
    fRetangulo(cnae, 0, 0, kLargura, 44);
    legenda(cnae, 4, 4, 100, QStringLiteral("CNAE Principal"));
    valor(cnae, "QRLbCod_CNAE", 108, 4, 90);
    legenda(cnae, 204, 4, 120, QStringLiteral("Ramo de Atividade"));
    valor(cnae, "QRLbDsc_CNAE", 324, 4, 390);
    legenda(cnae, 4, 24, 100, QStringLiteral("Grau de Risco"));
    valor(cnae, "QRLbGrau_Risco", 108, 24, 60);
    legenda(cnae, 204, 24, 40, QStringLiteral("RAT"));
    valor(cnae, "QRLbPct_RAT", 248, 24, 80);

    // CIPA sizing (NR-5).
    m_cipa = pCriaBandaCIPA(cnae);
    m_rotulos.insert(QStringLiteral("QRLbCod_CIPAGrupo"), m_cipa.Grupo);
    ChildBandCNAESec = m_cipa.Banda->AddChild(QStringLiteral("ChildBandCNAESec"), 30);
    legenda(ChildBandCNAESec, 0, 4, 300, QStringLiteral("CNAE's Secundários"));
    QRMemoCNAESec = ChildBandCNAESec->Add<ReportMemo>(QStringLiteral("QRMemoCNAESec"), 0, 20, kLargura, 12);
    QRMemoCNAESec->SetFont(fFonte(8));
    // The memo grows with the number of activities listed, pushing the location band down,
    // possibly over to the next page.
    QRMemoCNAESec->SetAutoStretch(true);

    // Location, head count, validity.
    Band* loc = ChildBandCNAESec->AddChild(QStringLiteral("ChildBandLocalizacao"), 170);
    pCriaLocalizacaoPrograma(loc, m_rotulos);
    fRotulo(loc, QString(), 0, 116, kLargura, 14, fFonte(10, fsBold), QStringLiteral("1.4 - VIGÊNCIA"));
    fRetangulo(loc, 0, 132, kLargura, 22);
    legenda(loc, 4, 136, 130, QStringLiteral("Data do Levantamento"));
    valor(loc, "QRLbDta_LevPPRA", 136, 136, 90);
    legenda(loc, 240, 136, 130, QStringLiteral("Data Início do PPRA"));
    valor(loc, "QRLbDta_IniPPRA", 372, 136, 90);
    legenda(loc, 476, 136, 130, QStringLiteral("Data Final do PPRA"));
    valor(loc, "QRLbDta_FinPPRA", 608, 136, 106);
    b->BeforePrint = [this](Band&, bool&) { DetailBand5BeforePrint(); };
}

// Lays out page 5: the provider's block, one line per responsible professional and the flow chart.
// The provider's labels and the 1.5 title are filled by DetailBand5BeforePrint on page 4, while
// the professional lines have their own handler, which runs for each record.
void TQRFrm_PPRABase::pCriaResponsaveis(Report* r)
{
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand6"), 110);
    const auto valor = [this](Band* banda, const char* nome, double x, double y, double w) {
        auto* l = fRotulo(banda, QLatin1String(nome), x, y, w, 14, fFonte(9));
        m_rotulos.insert(QLatin1String(nome), l);
        return l;
    };
    const auto legenda = [](Band* banda, double x, double y, double w, const QString& t) {
        return fRotulo(banda, QString(), x, y, w, 14, fFonte(9, fsBold), t);
    };
    fRetangulo(b, 0, 4, kLargura, 62);
    legenda(b, 4, 8, 70, QStringLiteral("Prestador"));
    valor(b, "QRLbPrestador", 76, 8, 638);
    legenda(b, 4, 26, 70, QStringLiteral("Endereço"));
    valor(b, "QRLbPrestadorEndereco", 76, 26, 638);
    legenda(b, 4, 44, 70, QStringLiteral("Telefone"));
    valor(b, "QRLbPrestadorFone", 76, 44, 120);
    legenda(b, 200, 44, 50, QStringLiteral("E-mail"));
    valor(b, "QRLbPrestadorEmail", 252, 44, 220);
    legenda(b, 480, 44, 34, QStringLiteral("Site"));
    valor(b, "QRLbPrestadorSite", 516, 44, 198);
    auto* titulo = fRotulo(b, QStringLiteral("QRLbTitulo15"), 0, 74, kLargura, 14, fFonte(10, fsBold),
                           QStringLiteral("1.5 - RESPONSÁVEIS"));
    m_rotulos.insert(QStringLiteral("QRLbTitulo15"), titulo);
    legenda(b, 0, 94, 190, QStringLiteral("Profissional"));
    legenda(b, 190, 94, 200, QStringLiteral("Reg.Classe"));
    legenda(b, 390, 94, 175, QStringLiteral("Cargo"));
    legenda(b, 565, 94, 153, QStringLiteral("Responsabilidade"));

    QRSubDetail2 = r->AddSubDetail(QStringLiteral("QRSubDetail2"), CdsRespPPRA, 18);
    // Keeps the line under the column headings even when no professional is registered for the
    // map.
    QRSubDetail2->SetPrintIfEmpty(true);
    valor(QRSubDetail2, "QRLbRespNome", 0, 2, 188);
    valor(QRSubDetail2, "QRLbRespRegistro", 190, 2, 198);
    valor(QRSubDetail2, "QRLbRespCargo", 390, 2, 173);
    valor(QRSubDetail2, "QRLbRespResponsabilidade", 565, 2, 153);
    QRSubDetail2->BeforePrint = [this](Band&, bool&) { QRSubDetail2BeforePrint(); };

    // The chart starts at 40 and its last box ends at 40 + 196 + 30 = 266, which fits the 280 of
    // this band. A taller chart needs a taller band.
    Band* fluxo = r->AddBand(BandType::Summary, QStringLiteral("SummaryBand5"), 280);
    fRotulo(fluxo, QString(), 0, 14, kLargura, 16, fFonte(10, fsBold),
            QStringLiteral("2. FLUXOGRAMA DE GERENCIAMENTO DAS AÇÕES DOS PROGRAMAS"));
    pFluxograma(fluxo, 40, &QRLbCaixaEmpresa);
    r->BeforePrint = [this](Report&, bool&) { QuickRep5BeforePrint(); };
}

void TQRFrm_PPRABase::pCriaTextos()
{
    // The list holds one entry per text page plus a last one for the responsibilities. The loop
    // stops before that last entry, which pCriaEncerramento uses.
    const QList<QList<ItemTexto>>& paginas = fTextosPPRABase();
    // Pages 6 to 27 are reports 6 to 15 and 17 to 28; page 28 (report 29)
    // holds the responsibilities.
    for (int i = 0; i + 1 < paginas.size(); ++i) {
        // Index 5 is report 6, and from i = 10 the index 15 is report 17. The 22 text pages end at
        // index 26, so a further entry in the list would land on report 29.
        Report* r = Relatorios[5 + i];
        // Cutting the 8 letters of "QuickRep" leaves the report's number, so QuickRep17 gets
        // TitleBand17.
        Band* ultima = r->AddBand(BandType::Title, QStringLiteral("TitleBand") + r->objectName().mid(8), 4);
        pItensTexto(ultima, paginas[i]);
    }
}

void TQRFrm_PPRABase::pCriaEncerramento(Report* r)
{
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("QRBand74"), 4);
    // b stays on the first band, because the BeforePrint handler is attached to it below, while
    // ultima is the variable passed to the helpers that append further bands.
    Band* ultima = b;
    pItensTexto(ultima, fTextosPPRABase().last());
    QRMemoResponsabilidades = fProxima(ultima, 20)->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRMemoResponsabilidades"),
                                                                          0, 2, kLargura, 14);
    Band* titulo16 = fProxima(ultima, 28);
    fRotulo(titulo16, QString(), 0, 10, kLargura, 16, fFonte(11, fsBold), QStringLiteral("16. Encerramento"));
    QRMemoEncerramento = fProxima(ultima, 20)->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRMemoEncerramento"), 0, 2,
                                                                     kLargura, 14);
    for (dlv::TQRDLV_Memo* m : {QRMemoResponsabilidades, QRMemoEncerramento})
        m->SetFont(fFonte(9));
    // The handler hangs on the first band although both memos sit further down, so their text is
    // set before their own bands are printed and measured.
    b->BeforePrint = [this](Band&, bool&) { QRBand74BeforePrint(); };
}

void TQRFrm_PPRABase::pCriaAssinaturas(Report* r)
{
    // Groups on ID_MapRisco, so CdsPPRA has to return a field of that name. The group header
    // carries the page label that fNovoRelatorio leaves out of the frame of report 30.
    auto* grupo = r->AddGroup(QStringLiteral("QRGroup30"), QStringLiteral("ID_MapRisco"), 30);
    fRotulo(grupo, QString(), 0, 6, 500, 16, fFonte(11, fsBold), QStringLiteral("17. Assinatura dos Responsáveis"));
    fRotulo(grupo, QStringLiteral("QRLbPagina30"), kLargura - 150, 8, 150, 12, fFonte(7), fRotuloPaginaPPRA(29),
            Qt::AlignRight);
    // An empty Detail band of height 0: it takes no space, and the signatures come from the
    // sub-detail that follows.
    r->AddBand(BandType::Detail, QStringLiteral("DetailBand30"), 0);

    SubDetailAssinaturaProfissional =
        r->AddSubDetail(QStringLiteral("SubDetailAssinaturaProfissional"), CdsRespPPRA, 112);
    Band* s = SubDetailAssinaturaProfissional;
    // Builds two signature columns whose label names end in E and D, such as QRLbNomeE and
    // QRLbNomeD. SubDetailAssinaturaProfissionalBeforePrint puts the names together from the same
    // stems and suffixes.
    pCriaColunasAssinatura(s, {QStringLiteral("E"), QStringLiteral("D")},
                           {QStringLiteral("QRLbNome"), QStringLiteral("QRLbCargo"), QStringLiteral("QRLbRegistro"),
                            QStringLiteral("QRLbResponsabilidade")},
                           m_rotulos);
    s->BeforePrint = [this](Band&, bool&) { SubDetailAssinaturaProfissionalBeforePrint(); };

    Band* d = r->AddBand(BandType::Summary, QStringLiteral("SummaryBand30"), 400);
    fRotulo(d, QString(), 0, 16, kLargura, 18, fFonte(12, fsBold), QStringLiteral("DECLARAÇÃO"), Qt::AlignHCenter);
    auto* dec = d->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRMemoDeclaracao"), 0, 44, kLargura, 90);
    dec->SetFont(fFonte(9));
    dec->SetLines({kDeclaracaoClientePPRA});
    m_rotulos.insert(QStringLiteral("QRLbDataAssinatura"),
                     fRotulo(d, QStringLiteral("QRLbDataAssinatura"), 0, 150, kLargura, 14, fFonte(9), QString(),
                             Qt::AlignRight));
    m_rotulos.insert(QStringLiteral("QRLbEmpresaDecl"),
                     fRotulo(d, QStringLiteral("QRLbEmpresaDecl"), 0, 180, kLargura, 14, fFonte(9, fsBold)));
    // QuickRep30BeforePrint resets visibility, height, width and caption of this label. The 400 by
    // 14 used here are the same base measures it passes to fLinhaSublocacao, so change them in
    // both places.
    QRLbSublocacao = fRotulo(d, QStringLiteral("QRLbSublocacao"), 0, 198, 400, 14, fFonte(9, fsBold));
    QRLbSublocacao->SetWordWrap(true);
    fRotulo(d, QString(), 0, 250, 60, 14, fFonte(9, fsBold), QStringLiteral("Nome:"));
    d->Add<ReportShape>(QString(), 40, 262, 340, 1)->SetShape(ShapeType::HorLine);
    fRotulo(d, QString(), 0, 280, 60, 14, fFonte(9, fsBold), QStringLiteral("CPF:"));
    d->Add<ReportShape>(QString(), 40, 292, 200, 1)->SetShape(ShapeType::HorLine);
    d->Add<ReportShape>(QString(), 418, 290, 300, 1)->SetShape(ShapeType::HorLine);
    fRotulo(d, QString(), 418, 294, 300, 28, fFonte(8), QStringLiteral("Assinatura do Responsável - Controle de Riscos "
                                                                      "Ocupacionais"),
            Qt::AlignHCenter)
        ->SetWordWrap(true);
    r->BeforePrint = [this](Report&, bool&) { QuickRep30BeforePrint(); };
}

// --- Loading -----------------------------------------------------------------------------------

void TQRFrm_PPRABase::QRCompositeReport1AddReports(CompositeReport& c)
{
    pReiniciaComposicao(c, Relatorios);
    // An active CdsPPRA marks the data as loaded, so a second pass reuses it without new queries.
    if (CdsPPRA->Active())
        return;
    try {
        pCarrega();
    } catch (const AbortException&) {
        throw;
    } catch (const std::exception&) {
        // CdsPPRA has to be in this list because its Active state is the loaded mark tested above:
        // left open after a half-finished load, it would make the next pass skip loading.
        pAbortaCargaPrograma({CdsPPRA, CdsRespPPRA, CdsProfResp, CdsEmpresa, CdsCliente, CdsCNAESecundario});
    }
}

// Loads what the handlers need, beginning with the map itself, and then chooses the footer
// signature and fills the page headers. Failures are reported by exception to
// QRCompositeReport1AddReports.
void TQRFrm_PPRABase::pCarrega()
{
    // Expects three integers in the form's hint. The second is the client and the third the map;
    // for example 1, 20, 300 means client 20 and map 300. Anything that does not parse stops the
    // load.
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 3);
    if (!p)
        throw std::runtime_error("parâmetros inválidos");
    const qint64 cliente = (*p)[1];
    const qint64 mapa = (*p)[2];
    const auto mapaParam = [mapa] { return QVariantMap{{QStringLiteral("ID_MapRisco"), mapa}}; };
    DM1->pRetornaDataSetServer(CdsPPRA,
                               fSQLMapaPrograma(QStringLiteral("CMR.Dta_LevPPRA, CMR.Dta_IniPPRA, CMR.Dta_FinPPRA,"
                                                               " CMR.ID_MedCoord, CMR.ID_AcompPPRA")),
                               mapaParam());
    // Without the map's record no page can be filled, so the load ends here before the remaining
    // queries.
    if (CdsPPRA->IsEmpty())
        throw std::runtime_error("mapa sem dados");
    DM1->pRetornaDataSetServer(CdsRespPPRA, QString::fromUtf8(kSQLRespPPRA), mapaParam());
    DM1->pRetornaDataSetServer(CdsCNAESecundario, QString::fromUtf8(kSQLCNAESecundario),
                               {{QStringLiteral("ID_Cliente"), cliente}});
    DM1->pRetornaDataSetServer(CdsProfResp, kSQLProfRespPrograma, mapaParam());

    // The footer signature.
    std::optional<FlagsAssinatura> ambiental, primeiro;
    if (!CdsProfResp->IsEmpty()) {
        FlagsAssinatura a = fFlagsAssinatura(CdsProfResp);
        ambiental = a;
    }
    // The candidate is the first row, so the cursor must be there both for reading the flags and
    // for fetching the image below.
    CdsRespPPRA->First();
    if (!CdsRespPPRA->IsEmpty())
        primeiro = fFlagsAssinatura(CdsRespPPRA);
    QImage assinatura;
    switch (fOrigemAssinaturaRodape(ambiental, primeiro)) {
    case OrigemAssinatura::RespAmbiental:
        assinatura = fImagemAssinatura(CdsProfResp, QStringLiteral("Img_Assinatura"));
        break;
    case OrigemAssinatura::PrimeiroResponsavel:
        assinatura = fImagemAssinatura(CdsRespPPRA, QStringLiteral("IMG_ASSINATURA"));
        break;
    case OrigemAssinatura::Nenhuma:
        break;
    }
    // The same picture goes to all the collected footers. With no source the image is null, which
    // leaves the footers blank and removes any picture set before.
    for (ReportImage* i : m_assinaturas)
        i->SetPicture(assinatura);

    pCarregaPrestadorCliente(CdsEmpresa, kSQLEmpresaPPRA, mapaParam(), CdsCliente, cliente, QRImgLogoCapa,
                             m_logosPrestador, m_logosCliente, &m_endereco, &m_contato);
}

// --- Bands -------------------------------------------------------------------------------------

void TQRFrm_PPRABase::DetailBand1BeforePrint()
{
    DadosCapa d;
    d.FotoFachada = fValor(CdsPPRA, "Foto_Fachada");
    d.ID_Lotacao = fValor(CdsPPRA, "ID_Lotacao");
    d.SedeNome = fTextoCds(CdsPPRA, "SedeNome");
    d.LocalNome = fTextoCds(CdsPPRA, "LocalNome");
    // The provider's set may be closed or empty, in which case the name and the town go in as
    // empty texts.
    d.NomeEmpresa = CdsEmpresa->Active() && !CdsEmpresa->IsEmpty() ? fTextoCds(CdsEmpresa, "NOME_EMPRESA") : QString();
    d.MunicipioEmpresa = CdsEmpresa->Active() && !CdsEmpresa->IsEmpty() ? fTextoCds(CdsEmpresa, "MUNICIPIO") : QString();
    d.DtaIni = fDataCds(CdsPPRA, "Dta_IniPPRA");
    d.DtaFin = fDataCds(CdsPPRA, "Dta_FinPPRA");
    const TextosCapa t = fTextosCapa(d);
    // The photo is fetched only while the picture is still null, so printing after a preview does
    // not download it again. For client 20 and map 300 the folder is
    // Documentos\ID_CLI20\PPRA\ID_MR300.
    if (t.BaixaFachada && QRImgFachada->Picture().isNull())
        fExcDownLoadJpgServer(QStringLiteral("Documentos\\ID_CLI") + fTextoCds(CdsPPRA, "ID_Cliente")
                                  + QStringLiteral("\\PPRA\\ID_MR") + fTextoCds(CdsPPRA, "ID_MapRisco"),
                              QStringLiteral("Fachada.jpg"), QRImgFachada);
    QRLbVigenciaCapa->SetTop(t.TopoVigencia);
    QRLbAnosVigencia->SetTop(t.TopoAnos);
    QRLbCliente->SetTop(t.TopoCliente);
    QRLbLocal->SetTop(t.TopoLocal);
    QRImgFachada->SetTop(t.TopoFoto);
    QRLbCliente->SetCaption(t.Cliente);
    QRLbLocal->SetCaption(t.Local);
    QRLbEmpresa->SetCaption(t.Elaboracao);
    QRLbLocalData->SetCaption(t.LocalData);
    QRLbAnosVigencia->SetCaption(t.Vigencia);
}

void TQRFrm_PPRABase::QuickRep2BeforePrint()
{
    // The contents page prints before page 4, so the page of section 1.5 is worked out from the
    // number of secondary activities and not read from the finished layout. A closed set counts as
    // zero.
    QRLbPagResponsaveis->SetCaption(fPaginaResponsaveis(CdsCNAESecundario->Active() ? CdsCNAESecundario->RecordCount() : 0));
}

void TQRFrm_PPRABase::DetailBand3BeforePrint()
{
    // Stays invalid when the query returns no row, which is how a map without evaluation points
    // reaches fMostraPontosAvaliacao.
    QVariant status;
    DM1->pRetornaDataSetServer(CdsAux, QString::fromUtf8(kSQLPontosAvaliacao),
                               {{QStringLiteral("ID_MapRisco"), fValor(CdsPPRA, "ID_MapRisco")}});
    if (!CdsAux->IsEmpty())
        status = fValor(CdsAux, "Status");
    // CdsAux is shared with QRBand74BeforePrint, so it is closed as soon as its value has been
    // copied.
    CdsAux->Close();
    // Done in the parent band's handler, so the choice is made before the child band's turn to
    // print.
    ChildBandItem20->SetEnabled(fMostraPontosAvaliacao(status));
}

// Fills page 4 and also the provider's block and title of page 5, so report 4 has to print before
// report 5. The order inside matters too: everything is cleared first, and heights are set before
// the child bands print.
void TQRFrm_PPRABase::DetailBand5BeforePrint()
{
    // Clears the registered labels of all pages, not just this one, so nothing stays from an
    // earlier pass. Labels named QRLbCap are spared. A new registered label with fixed text needs
    // that prefix, or its text must be written again after this loop, as is done for QRLbTitulo15.
    for (ReportLabel* l : m_rotulos)
        if (l->objectName().startsWith(QLatin1String("QRLb")) && !l->objectName().startsWith(QLatin1String("QRLbCap")))
            l->SetCaption(QString());
    // The name must have been registered during layout: a lookup of an unknown name gives a null
    // pointer, which is used at once.
    const auto texto = [this](const char* nome, const QString& t) { m_rotulos.value(QLatin1String(nome))->SetCaption(t); };
    const QVariant lotacao = fValor(CdsPPRA, "ID_Lotacao");
    const bool comLocal = fComLocal(lotacao);
    QRLbCapEmpresa->SetCaption(comLocal ? QStringLiteral("Empresa / Sede") : QStringLiteral("Empresa"));
    texto("QRLbSedeNome", fTextoCds(CdsPPRA, "SedeNome"));
    texto("QRLbSedeFantasia", fTextoCds(CdsPPRA, "SedeFantasia"));
    texto("QRLbCapDoctoSede", fRotuloDocumento(fValor(CdsPPRA, "SedeTipo_Pessoa")));
    texto("QRLbSedeNro_Docto", fTextoCds(CdsPPRA, "SedeNro_Docto"));

    const QString localNome = fTextoCds(CdsPPRA, "LocalNome");
    // The rule function returns the height of the band, that of the name and the top of the
    // document row, depending on whether there is a site and on its name. Frame, line and labels
    // are then moved together to match.
    const LayoutLocal lay = fLayoutLocal(comLocal, localNome);
    ChildBandLocal->SetHeight(lay.Banda);
    for (ReportShape* s : QRShpMolduraLocal)
        s->SetHeight(lay.Banda);
    QRLbNomeLocal->SetHeight(lay.AlturaNome);
    // The document texts sit 2 units below the dividing line, as in the layout, where the line is
    // at 22 and the texts at 24.
    QRLbCapDoctoLocal->SetTop(lay.TopoDocumento + 2);
    QRLbDoctoLocal->SetTop(lay.TopoDocumento + 2);
    QRShpLocal->SetTop(lay.TopoDocumento);
    if (comLocal) {
        QRLbNomeLocal->SetCaption(localNome);
        QRLbCapDoctoLocal->SetCaption(fRotuloDocumento(fValor(CdsPPRA, "LocalTipo_Pessoa")));
        QRLbDoctoLocal->SetCaption(fTextoCds(CdsPPRA, "LocalNro_Docto"));
    }

    texto("QRLbCod_CNAE", fCNAEFormatado(fValor(CdsPPRA, "Cod_CNAE")));
    texto("QRLbDsc_CNAE", fTextoCds(CdsPPRA, "Dsc_CNAE"));
    texto("QRLbGrau_Risco", fTextoCds(CdsPPRA, "Grau_Risco"));
    QString rat = fTextoCds(CdsPPRA, "Pct_RAT");
    // Swaps the decimal point for a comma and adds the sign, so 2.5 prints as 2,5%. The
    // replacement changes the string in place, which is why rat is not const.
    texto("QRLbPct_RAT", rat.replace(u'.', u',') + u'%');

    pPreencheBandaCIPA(m_cipa, CdsPPRA, CdsCipaGrupo);

    const int secundarios = CdsCNAESecundario->Active() ? CdsCNAESecundario->RecordCount() : 0;
    if (fMostraCNAESecundarios(secundarios, fValor(CdsPPRA, "ID_Local"), fValor(CdsPPRA, "Cod_CNAE"),
                               fValor(CdsPPRA, "COD_CNAEPrincipal"))) {
        // The height is restored explicitly because an earlier pass may have set it to 0 in the
        // other branch.
        ChildBandCNAESec->SetHeight(30);
        QStringList l;
        // The loop leaves the cursor at the end of the set, so it must begin with First to give
        // the full list on a second pass.
        for (CdsCNAESecundario->First(); !CdsCNAESecundario->Eof(); CdsCNAESecundario->Next())
            l << fTextoCds(CdsCNAESecundario, "Cod_CNAE") + QStringLiteral(" - ") + fTextoCds(CdsCNAESecundario, "Descricao");
        QRMemoCNAESec->SetLines(l);
    } else {
        // With height 0 and no lines the section vanishes, and the location band moves up into its
        // place.
        ChildBandCNAESec->SetHeight(0);
        QRMemoCNAESec->SetLines({});
    }

    pPreencheLocalizacaoPrograma(CdsPPRA, m_rotulos);
    texto("QRLbDta_LevPPRA", fDataTextoCds(CdsPPRA, "Dta_LevPPRA"));
    texto("QRLbDta_IniPPRA", fDataTextoCds(CdsPPRA, "Dta_IniPPRA"));
    texto("QRLbDta_FinPPRA", fDataTextoCds(CdsPPRA, "Dta_FinPPRA"));

    // The provider block of page 5.
    if (CdsEmpresa->Active() && !CdsEmpresa->IsEmpty()) {
        texto("QRLbPrestador", fTextoCds(CdsEmpresa, "NOME_EMPRESA"));
        texto("QRLbPrestadorEndereco", fEnderecoCompleto(CdsEmpresa, QString()));
        // Uses the field's display text, so a display format set on the field is kept in the
        // printed phone number.
        texto("QRLbPrestadorFone", CdsEmpresa->FieldByName(QStringLiteral("FONE1"))->DisplayText());
        texto("QRLbPrestadorEmail", fTextoCds(CdsEmpresa, "EMAIL"));
        texto("QRLbPrestadorSite", fTextoCds(CdsEmpresa, "SITE"));
    }
    // Needed on each pass, because the clearing loop above also blanks this title.
    texto("QRLbTitulo15", QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO DO PPRA"));
}

// The company box of the flow chart shows data of the map, so its caption waits until the report
// on page 5 starts.
void TQRFrm_PPRABase::QuickRep5BeforePrint()
{
    QRLbCaixaEmpresa->SetCaption(
        fCaixaEmpresaFluxo(fValor(CdsPPRA, "ID_Lotacao"), fTextoCds(CdsPPRA, "SedeNome"), fTextoCds(CdsPPRA, "LocalNome")));
}

// Runs for each professional and reads the current record of CdsRespPPRA. It must not move the
// cursor, since the sub-detail steps through the same set.
void TQRFrm_PPRABase::QRSubDetail2BeforePrint()
{
    const ProfissionalPPRA p = fProfissionalCds(CdsRespPPRA);
    const CargoRegistro c = fCargoRegistroLista(p);
    m_rotulos.value(QStringLiteral("QRLbRespNome"))->SetCaption(p.Nome);
    m_rotulos.value(QStringLiteral("QRLbRespRegistro"))->SetCaption(c.Registro);
    m_rotulos.value(QStringLiteral("QRLbRespCargo"))->SetCaption(c.Cargo);
    m_rotulos.value(QStringLiteral("QRLbRespResponsabilidade"))->SetCaption(fResponsabilidadeLista(p.Elaboracao));
}

// Writes the visit paragraph and the closing paragraph of page 28. The companion is queried here
// and not in pCarrega, since it is used nowhere else.
void TQRFrm_PPRABase::QRBand74BeforePrint()
{
    DM1->pRetornaDataSetServer(CdsAux, QString::fromUtf8(kSQLAcompanhante),
                               {{QStringLiteral("ID_MapRisco"), fValor(CdsPPRA, "ID_MapRisco")}});
    QRMemoResponsabilidades->SetLines(
        {fParagrafoVisita(fDataCds(CdsPPRA, "Dta_LevPPRA"), fTextoCds(CdsAux, "Nome"),
                          fMascaraFicha(fTextoCds(CdsAux, "Nro_Docto"), kMascaraCPF))});
    CdsAux->Close();
    QString elaborador;
    if (!CdsRespPPRA->IsEmpty()) {
        // The sub-detail of page 5 has already walked through this set, so the cursor goes back to
        // the first row, whose name is the one given as author.
        CdsRespPPRA->First();
        elaborador = fTextoCds(CdsRespPPRA, "NOME");
    }
    QRMemoEncerramento->SetLines({fParagrafoEncerramento(elaborador)});
}

// Fills the client's declaration on the last page. The date line joins the provider's town with
// the start date of the PPRA, so it does not depend on the day of printing.
void TQRFrm_PPRABase::QuickRep30BeforePrint()
{
    const QString municipio = CdsEmpresa->Active() && !CdsEmpresa->IsEmpty() ? fTextoCds(CdsEmpresa, "MUNICIPIO") : QString();
    m_rotulos.value(QStringLiteral("QRLbDataAssinatura"))->SetCaption(fLocalData(municipio, fDataCds(CdsPPRA, "Dta_IniPPRA")));
    m_rotulos.value(QStringLiteral("QRLbEmpresaDecl"))->SetCaption(QStringLiteral("Empresa: ") + fTextoCds(CdsPPRA, "SedeNome"));
    const QString localNome = fTextoCds(CdsPPRA, "LocalNome");
    // The base height of 14 and width of 400 go in, and the rule function returns the size to use
    // for this site's name. Without a visible line the caption is emptied as well.
    const LinhaSublocacao l = fLinhaSublocacao(fComLocal(fValor(CdsPPRA, "ID_Lotacao")), localNome, 14, 400);
    QRLbSublocacao->SetEnabled(l.Visivel);
    QRLbSublocacao->SetHeight(l.Altura);
    QRLbSublocacao->SetWidth(l.Largura);
    QRLbSublocacao->SetCaption(l.Visivel ? QStringLiteral("Sublocação: ") + localNome : QString());
}

// Prints two professionals per band by moving the cursor itself: the left column takes the current
// record and the right one the next. With three professionals the first band shows 1 and 2, and
// the second shows 3 with an empty right column.
void TQRFrm_PPRABase::SubDetailAssinaturaProfissionalBeforePrint()
{
    // Fills one column, with lado being the suffix E or D. The picture and the line are found by
    // object name among the children of the band, so those names must match what
    // pCriaColunasAssinatura creates.
    const auto preenche = [this](const QString& lado, const ColunaAssinatura& c, const QImage& img) {
        m_rotulos.value(QStringLiteral("QRLbNome") + lado)->SetCaption(c.Nome);
        m_rotulos.value(QStringLiteral("QRLbCargo") + lado)->SetCaption(c.Cargo);
        m_rotulos.value(QStringLiteral("QRLbRegistro") + lado)->SetCaption(c.Registro);
        m_rotulos.value(QStringLiteral("QRLbResponsabilidade") + lado)->SetCaption(c.Responsabilidade);
        auto* imagem = SubDetailAssinaturaProfissional->findChild<ReportImage*>(QStringLiteral("QRImgAssinatura") + lado);
        // An empty image is set when the signature is not to be shown, since the band is reused
        // and would otherwise keep the previous professional's picture.
        imagem->SetPicture(c.Assinatura ? img : QImage());
        SubDetailAssinaturaProfissional->findChild<ReportShape*>(QStringLiteral("QRShpAssinatura") + lado)
            ->SetEnabled(c.Linha);
    };
    // The left column must be read before Next, while the cursor is still on its record.
    preenche(QStringLiteral("E"), fColunaAssinatura(fProfissionalCds(CdsRespPPRA), false),
             fImagemAssinatura(CdsRespPPRA, QStringLiteral("IMG_ASSINATURA")));
    // These defaults remain when the number of professionals is odd, and they blank whatever the
    // right column showed in the band before.
    ColunaAssinatura direita;
    QImage imgDireita;
    // This step consumes the second record of the pair. The sub-detail then advances from there to
    // the next pair, so removing it would print professionals twice.
    CdsRespPPRA->Next();
    if (!CdsRespPPRA->Eof()) {
        direita = fColunaAssinatura(fProfissionalCds(CdsRespPPRA), true);
        imgDireita = fImagemAssinatura(CdsRespPPRA, QStringLiteral("IMG_ASSINATURA"));
    }
    preenche(QStringLiteral("D"), direita, imgDireita);
    // The line between the columns appears only when there is a name on the right.
    SubDetailAssinaturaProfissional->findChild<ReportShape*>(QStringLiteral("QRShpSeparador"))
        ->SetEnabled(!direita.Nome.isEmpty());
}

VEMO_REGISTER_CLASS(TQRFrm_PPRABase);

} // namespace vemo::packs

#include "moc_UQR_PPRABase.cpp"
