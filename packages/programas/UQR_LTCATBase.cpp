/*
 * Builds the LTCAT base document as eight reports joined in one composite. The constructor lays
 * out the pages once, with their data labels still blank and registered by name in m_rotulos. When
 * the composite asks for its reports, they are added first and the datasets are loaded after, so a
 * failed load still leaves pages to print. The hooks that run before reports 1, 3, 4 and 8 then
 * write the loaded fields into the labels and move the parts whose place depends on a photo or on
 * a long site name. Names are the link between layout and filling, so both sides must change
 * together.
 */
#include "UQR_LTCATBase.h"

#include "packages/controls/DLV_Justifica.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// Several columns below are literals that end at 718 (600 + 118, 380 + 338, two halves of 359) and
// do not follow this constant. A change of the page width needs those literals changed too.
constexpr double kLargura = kLarguraPrograma;




// The client, or the site the map evaluates.
QString fNome(ClientDataSet* c)
{
    // The pages make the same fComLocal test on ID_Lotacao before showing the site's texts, so the
    // name returned here agrees with the captions printed around it.
    return fComLocal(fCampoCds(c, "ID_Lotacao")) ? fTextoCds(c, "LocalNome") : fTextoCds(c, "SedeNome");
}

} // namespace

// Creates the datasets, the composite and the pages, but loads nothing; loading waits for
// OnAddReports, when the parameters are read from the form's hint.
TQRFrm_LTCATBase::TQRFrm_LTCATBase()
    : TQRFrm_Documento(true)
{
    setObjectName(QStringLiteral("QRFrm_LTCATBase"));
    SetCaption(kTituloRelatorioLTCAT);
    CdsCliente = fNovoCdsFicha(this, "CdsCliente");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    CdsProfRespAcomp = fNovoCdsFicha(this, "CdsProfRespAcomp");

    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(kTituloRelatorioLTCAT);
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->PreviewOptions().zoom = 100;
    // The reports must all exist before the pCria calls below, which index the list from zero:
    // report n is Relatorios[n - 1].
    for (int n = 1; n <= 8; ++n)
        Relatorios << fNovoRelatorio(n);
    pCriaCapa(Relatorios[0]);
    pCriaSumario(Relatorios[1]);
    pCriaEmpresa(Relatorios[2]);
    pCriaResponsavel(Relatorios[3]);
    const QList<QList<ItemTexto>>& textos = fTextosLTCATBase();
    // Text list i goes to report i + 5, so lists 0 to 2 fill reports 5 to 7. A fourth list would
    // land on the results page built below.
    for (int i = 0; i < textos.size(); ++i) {
        Band* ultima = Relatorios[4 + i]->AddBand(BandType::Title, QStringLiteral("TitleBand%1").arg(i + 5), 4);
        if (i == 0) {
            // The introduction names the client, so it cannot come from the fixed texts: its title
            // and an empty memo go in ahead of them, and QuickRep3BeforePrint fills the memo.
            pItensTexto(ultima, {{ItemTexto::Titulo, QStringLiteral("4. INTRODUÇÃO E OBJETIVO")}});
            QRMemoIntroducao = fProxima(ultima, 20)->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRMemoIntroducao"), 0, 2,
                                                                           kLargura, 14);
            QRMemoIntroducao->SetFont(fFonte(9));
            fProxima(ultima, 4);
        }
        pItensTexto(ultima, textos[i]);
    }
    pCriaResultados(Relatorios[7]);
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };
    // A run that follows another would start with the count the earlier one left, and the last
    // report's footer depends on counting from its own first page.
    QRCompositeReport1->OnStartReport = [this](CompositeReport&) {
        if (m_contador.Valor() > 0)
            m_contador.Zera();
    };
}

// Creates one report with the shared page frame. The address and contact are passed as pointers
// because pCarrega fills them long after the frame is built. The page text is made from the
// report's number, not from counted sheets: report 3 gets "Página 3 de 8", while reports 1 and 2
// get an empty text.
Report* TQRFrm_LTCATBase::fNovoRelatorio(int iNumero)
{
    auto* r = new Report(this);
    r->setObjectName(QStringLiteral("QuickRep%1").arg(iNumero));
    r->SetReportTitle(kTituloRelatorioLTCAT);
    // No dataset is attached to these reports, so without this they would count as empty and could
    // be left out of the print.
    r->SetPrintIfEmpty(true);
    // The last report's footer signs its first page only.
    const PaginaPrograma p = pCriaPaginaPrograma(r, iNumero, kTituloDocumentoLTCAT, kSubtituloLTCAT,
                                                 iNumero >= 3 ? QStringLiteral("Página %1 de 8").arg(iNumero) : QString(),
                                                 &m_endereco, &m_contato, iNumero == 8 ? &m_contador : nullptr);
    // A page may come back without a header or footer, so the lists hold just the images that
    // exist. pCarrega takes the first entry of m_logosCliente without a test, so at least one
    // report must have a header.
    if (p.Cabecalho.Banda) {
        m_logosPrestador << p.Cabecalho.LogoPrestador;
        m_logosCliente << p.Cabecalho.LogoCliente;
    }
    if (p.Rodape.Banda)
        m_assinaturas << p.Rodape.Assinatura;
    return r;
}

// Makes a label that receives data later and registers it under its name. Names must be unique
// across all the pages: a second insert replaces the first in the hash, and the earlier label
// would no longer be reachable by pTexto.
ReportLabel* TQRFrm_LTCATBase::fValor(Band* b, const QString& sNome, double x, double y, double w, double h)
{
    auto* l = fRotulo(b, sNome, x, y, w, h, fFonte(9));
    m_rotulos.insert(sNome, l);
    return l;
}

// The name must belong to a label made by fValor and match it letter by letter, since the lookup
// gives a null pointer for an unknown key.
void TQRFrm_LTCATBase::pTexto(const QString& sNome, const QString& sTexto)
{
    m_rotulos.value(sNome)->SetCaption(sTexto);
}

void TQRFrm_LTCATBase::pCriaCapa(Report* r)
{
    Band* b = r->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 900);
    // Both pictures are centred on x = 359: 259 + 200 / 2 for the logo and 209 + 300 / 2 for the
    // photo.
    QRImgLogoCapa = b->Add<ReportImage>(QStringLiteral("QRImgLogoCapa"), 259, 0, 200, 80);
    QRImgFachada = b->Add<ReportImage>(QStringLiteral("QRImgFachada"), 209, 314, 300, 210);
    for (ReportImage* i : {QRImgLogoCapa, QRImgFachada}) {
        i->SetStretch(true);
        i->SetKeepAspect(true);
        i->SetCenter(true);
    }
    fRotulo(b, QString(), 0, 84, kLargura, 34, fFonte(26, fsBold), QStringLiteral("LTCAT"), Qt::AlignHCenter);
    fRotulo(b, QString(), 0, 120, kLargura, 18, fFonte(12, fsBold),
            QStringLiteral("Laudo Técnico das Condições Ambientais do Trabalho"), Qt::AlignHCenter);
    fRotulo(b, QString(), 0, 140, kLargura, 16, fFonte(11, fsBold), QStringLiteral("DOCUMENTO BASE"), Qt::AlignHCenter);
    fValor(b, QStringLiteral("QRLbCapRealizacao"), 0, 216, kLargura, 16)->SetCaption(QStringLiteral("DATA DE REALIZAÇÃO"));
    // These three are created at the top of the band; their real positions depend on whether there
    // is a photo, so QuickRep1BeforePrint sets them. The same holds for the caption above them,
    // whose 216 is the position without a photo.
    for (const char* nome : {"QRLbDataRealizacao", "QRLbCliente", "QRLbLocal"}) {
        auto* l = fValor(b, QLatin1String(nome), 0, 0, kLargura, 40);
        l->SetAlignment(Qt::AlignHCenter);
        l->SetWordWrap(true);
        l->SetFont(fFonte(11, fsBold));
    }
    m_rotulos.value(QStringLiteral("QRLbCapRealizacao"))->SetAlignment(Qt::AlignHCenter);
    fRotulo(b, QString(), 0, 800, kLargura, 16, fFonte(11, fsBold), QStringLiteral("ELABORAÇÃO"), Qt::AlignHCenter);
    fValor(b, QStringLiteral("QRLbEmpresa"), 0, 820, kLargura, 16)->SetAlignment(Qt::AlignHCenter);
    fValor(b, QStringLiteral("QRLbLocalData"), 0, 840, kLargura, 16)->SetAlignment(Qt::AlignHCenter);
    r->BeforePrint = [this](Report&, bool&) { QuickRep1BeforePrint(); };
}

// The page numbers are typed in, not computed. When a section moves to another report or a text
// grows onto another page, this table must be edited by hand.
void TQRFrm_LTCATBase::pCriaSumario(Report* r)
{
    Band* b = r->AddBand(BandType::Title, QStringLiteral("DetailBand2"), 480);
    fRotulo(b, QString(), 0, 10, kLargura, 22, fFonte(14, fsBold), QStringLiteral("SUMÁRIO"), Qt::AlignHCenter);
    const char* const itens[][3] = {
        {"1", "Sumário", "Pág. 2"},
        {"2", "Identificação da Empresa", "Pág. 3"},
        {"3", "Responsável pela Avaliação", "Pág. 4"},
        {"4", "Introdução e Objetivo", "Pág. 5"},
        {"4.1", "Agentes Físicos", "Pág. 5"},
        {"4.2", "Agentes Químicos", "Pág. 5"},
        {"4.3", "Agentes Biológicos", "Pág. 5"},
        {"5", "Técnicas e Metodologias das Avaliações Realizadas", "Pág. 5 e 6"},
        {"6", "Fundamentos Legais", "Pág. 6"},
        {"6.1", "Trabalhista", "Pág. 6"},
        {"6.2", "Previdenciário", "Pág. 7"},
        {"7", "Orientações", "Pág. 7"},
        {"8", "Resultados das Avaliações por Função", "Pág. 8"},
        {"9", "Encerramento", "Pág. 8"},
    };
    // The 14 entries take 24 each, so y ends at 386 and the note at 396 ends at 410. In a band of
    // 480 there is room for two more entries.
    double y = 50;
    for (const auto& i : itens) {
        // A dot in the number marks a subsection: "4.1" is indented by 30 and printed in normal
        // weight, while "4" starts at the margin in bold.
        const bool sub = QLatin1String(i[0]).contains(u'.');
        fRotulo(b, QString(), sub ? 30 : 0, y, 40, 14, fFonte(9, sub ? 0 : fsBold), QLatin1String(i[0]));
        fRotulo(b, QString(), sub ? 70 : 40, y, 520, 14, fFonte(9, sub ? 0 : fsBold), QString::fromUtf8(i[1]));
        fRotulo(b, QString(), 600, y, 118, 14, fFonte(9), QString::fromUtf8(i[2]), Qt::AlignRight);
        y += 24;
    }
    fRotulo(b, QString(), 0, y + 10, kLargura, 14, fFonte(9), QStringLiteral("* Consultar a (s) Tabela (s) anexada (s) a este Laudo."));
}

// Lays out three chained bands: the company, the evaluated site and the remaining data. The site
// has a band of its own so that QuickRep3BeforePrint can resize it or switch it off without
// touching the company's frame.
void TQRFrm_LTCATBase::pCriaEmpresa(Report* r)
{
    Band* b = r->AddBand(BandType::Title, QStringLiteral("TitleBand3"), 64);
    // Returns the label so that a caption that has to move later can be given an object name, as
    // the site's CNPJ caption is.
    const auto legenda = [](Band* banda, double x, double y, double w, const QString& t) {
        return fRotulo(banda, QString(), x, y, w, 14, fFonte(9, fsBold), t);
    };
    fRotulo(b, QString(), 0, 4, kLargura, 18, fFonte(12, fsBold), QStringLiteral("2. IDENTIFICAÇÃO DA EMPRESA"));
    fRetangulo(b, 0, 26, kLargura, 38);
    fValor(b, QStringLiteral("QRLbCapEmpresa"), 4, 30, 110)->SetFont(fFonte(9, fsBold));
    fValor(b, QStringLiteral("QRLbSede"), 118, 30, 596);
    legenda(b, 4, 46, 100, QStringLiteral("Nome Fantasia"));
    fValor(b, QStringLiteral("QRLbSedeFantasia"), 108, 46, 300);
    legenda(b, 420, 46, 50, QStringLiteral("CNPJ"));
    fValor(b, QStringLiteral("QRLbSedeNro_Docto"), 474, 46, 240);
    // The site: its name's frame over the document's; a long name takes two
    // lines and pushes the document down (QuickRep3BeforePrint).
    Band* local = b->AddChild(QStringLiteral("ChildBandLocal"), 42);
    // The two frames are not in m_rotulos; their object names are what QuickRep3BeforePrint
    // searches for to resize them.
    fRetangulo(local, 0, 0, kLargura, 22)->setObjectName(QStringLiteral("QRShpLocalNome"));
    fRetangulo(local, 0, 22, kLargura, 20)->setObjectName(QStringLiteral("QRShpLocalDocto"));
    legenda(local, 4, 4, 110, QStringLiteral("Local Avaliado"));
    fValor(local, QStringLiteral("QRLbNome"), 118, 4, 596, 16)->SetWordWrap(true);
    legenda(local, 4, 25, 50, QStringLiteral("CNPJ"))->setObjectName(QStringLiteral("QRLbCapLocalDocto"));
    fValor(local, QStringLiteral("QRLbNro_Docto"), 58, 25, 300);
    Band* d = local->AddChild(QStringLiteral("ChildBandDados"), 200);
    // Most names here are "QRLb" followed by the dataset's field name, and QuickRep3BeforePrint
    // builds them that way, so a renamed label must keep that pattern or be filled separately.
    const char* const campos[][2] = {
        {"Inscrição Estadual", "QRLbIE"}, {"Endereço", "QRLbEndereco"},     {"Bairro", "QRLbBairro"},
        {"Cidade", "QRLbMunicipio"},      {"Cep", "QRLbCep"},               {"Estado", "QRLbUF"},
        {"Contato", "QRLbContato"},       {"E-mail", "QRLbEmail"},          {"Telefone", "QRLbFone1"},
        {"Telefone 2", "QRLbFone2"},      {"CNAE", "QRLbCod_CNAE"},         {"Ramo de Atividade", "QRLbDsc_CNAE"},
        {"Grau de Risco", "QRLbGrau_Risco"}, {"Data de Realização", "QRLbDta_LevLTCAT"},
        {"Nº de Funcionários", "QRLbQtde_FuncLev"},
    };
    double y = 4;
    int i = 0;
    for (const auto& c : campos) {
        // Even entries go in the left column and odd ones in the right, with y advancing after
        // each pair: entry 0 is at (0, 4), entry 1 at (359, 4), entry 2 at (0, 22). The 15 entries
        // take eight rows, the last at y = 130.
        const double x = (i % 2) * 359;
        legenda(d, x + 4, y, 120, QString::fromUtf8(c[0]));
        fValor(d, QLatin1String(c[1]), x + 128, y, 227);
        if (++i % 2 == 0)
            y += 18;
    }
    r->BeforePrint = [this](Report&, bool&) { QuickRep3BeforePrint(); };
}

// The first seven rows describe the professional and the person who accompanied the survey, the
// other six the provider's address. Thirteen rows of 20 put the last at y = 270, ending at 284; a
// fourteenth would run past the band's 300.
void TQRFrm_LTCATBase::pCriaResponsavel(Report* r)
{
    Band* b = r->AddBand(BandType::Title, QStringLiteral("TitleBand4"), 300);
    fRotulo(b, QString(), 0, 4, kLargura, 18, fFonte(12, fsBold), QStringLiteral("3. RESPONSÁVEL PELA AVALIAÇÃO"));
    const char* const campos[][2] = {
        {"Nome", "QRLbProfResp"},       {"Profissão", "QRLbProf"},      {"Documento", "QRLbDocumento"},
        {"E-mail", "QRLbProfEmail"},    {"Data da Avaliação", "QRLbDtaAvaliacao"},
        {"Acompanhante", "QRLbAcompResp"}, {"CPF", "QRLbAcompRespCPF"},
        {"Endereço", "QRLbPrestEndereco"}, {"Bairro", "QRLbPrestBairro"}, {"Cidade", "QRLbPrestCidade"},
        {"Cep", "QRLbPrestCep"},        {"Estado", "QRLbPrestUF"},      {"Telefone", "QRLbPrestFone"},
    };
    double y = 30;
    for (const auto& c : campos) {
        fRotulo(b, QString(), 4, y, 130, 14, fFonte(9, fsBold), QString::fromUtf8(c[0]));
        fValor(b, QLatin1String(c[1]), 138, y, 576);
        y += 20;
    }
    r->BeforePrint = [this](Report&, bool&) { QuickRep4BeforePrint(); };
}

namespace {
// Where page 8's lines for handwriting ("Nome:", its line, "CPF:", its line)
// are designed.
constexpr double kTopoMaos[] = {200, 212, 230, 242};
} // namespace

// The fixed texts come first and the signature block follows in its own band, with the
// professional in the left column and the client's side from x = 380.
void TQRFrm_LTCATBase::pCriaResultados(Report* r)
{
    Band* ultima = r->AddBand(BandType::Title, QStringLiteral("TitleBand8"), 4);
    pItensTexto(ultima, {{ItemTexto::Titulo, QStringLiteral("8. RESULTADOS DAS AVALIAÇÕES POR FUNÇÃO")},
                         {ItemTexto::Paragrafo, kResultadosLTCAT},
                         {ItemTexto::Titulo, QStringLiteral("9. ENCERRAMENTO")},
                         {ItemTexto::Paragrafo, kEncerramentoLTCAT}});
    Band* b = fProxima(ultima, 330);
    fValor(b, QStringLiteral("QRLbDataLocal"), 0, 10, kLargura, 14)->SetAlignment(Qt::AlignRight);
    fRotulo(b, QString(), 0, 40, 340, 14, fFonte(9, fsBold), QStringLiteral("Responsável pela elaboração do LTCAT:"));
    QRImgAssinatura8 = b->Add<ReportImage>(QStringLiteral("QRImgAssinatura8"), 60, 58, 200, 46);
    QRImgAssinatura8->SetStretch(true);
    QRImgAssinatura8->SetKeepAspect(true);
    QRImgAssinatura8->SetCenter(true);
    b->Add<ReportShape>(QString(), 0, 106, 330, 1)->SetShape(ShapeType::HorLine);
    // QRLbProfResp8 carries the page number because page 4 already registers QRLbProfResp, and a
    // repeated name would take that label out of the hash. pCarrega fills these five rows, not the
    // page's own hook.
    const char* const linhas[] = {"QRLbNomeResp", "QRLbProfResp8", "QRLbRegistroResp", "QRLbProf2", "QRLbRegistro2"};
    double y = 110;
    for (const char* n : linhas) {
        // Only the first row, the name at y = 110, is bold; the others follow at 124, 138, 152 and
        // 166.
        fValor(b, QLatin1String(n), 0, y, 330, 13)->SetFont(fFonte(8, y == 110 ? fsBold : 0));
        y += 14;
    }
    fRotulo(b, QString(), 380, 40, 338, 14, fFonte(9, fsBold),
            QStringLiteral("Responsável pelo Controle dos Riscos Ocupacionais:"));
    fValor(b, QStringLiteral("QRLbEmpresaResp"), 380, 110, 338)->SetFont(fFonte(8, fsBold));
    auto* sub = fValor(b, QStringLiteral("QRLbSublocacao"), 380, 126, 338, 14);
    sub->SetFont(fFonte(8, fsBold));
    sub->SetWordWrap(true);
    // These captions and lines carry no data, but they need object names because
    // QuickRep8BeforePrint moves them. The last line is designed at 242 in a band of 330, which
    // leaves room for the move.
    fRotulo(b, QStringLiteral("QRLbCapNomeResp"), 380, kTopoMaos[0], 60, 14, fFonte(9, fsBold), QStringLiteral("Nome:"));
    b->Add<ReportShape>(QStringLiteral("QRShpNomeResp"), 420, kTopoMaos[1], 298, 1)->SetShape(ShapeType::HorLine);
    fRotulo(b, QStringLiteral("QRLbCapCPFResp"), 380, kTopoMaos[2], 60, 14, fFonte(9, fsBold), QStringLiteral("CPF:"));
    b->Add<ReportShape>(QStringLiteral("QRShpCPFResp"), 420, kTopoMaos[3], 200, 1)->SetShape(ShapeType::HorLine);
    r->BeforePrint = [this](Report&, bool&) { QuickRep8BeforePrint(); };
}

// --- Loading -----------------------------------------------------------------------------------

void TQRFrm_LTCATBase::QRCompositeReport1AddReports(CompositeReport& c)
{
    m_contador.Zera();
    // The composite can ask for its reports more than once; without clearing, each request would
    // append the same eight again.
    c.Clear();
    for (Report* r : Relatorios)
        c.Add(r);
    // The reports are already in the composite at this point, so an ordinary failure shows a
    // message and the document goes on with whatever was loaded.
    try {
        pCarrega();
    } catch (const AbortException&) {
        // A cancellation is passed on to the caller instead of being reported as a load error,
        // which is why this handler stands before the general one.
        throw;
    } catch (const std::exception&) {
        MessageRequest caixa;
        caixa.plainDialog = true;
        caixa.text = kErroRelatorio;
        ShowMessage(caixa);
    }
}

// Each dataset is loaded only while closed, so a repeated pass reuses the rows and, after a
// failure, fetches just what is still missing. The client goes first because its ID_PrestLTCAT is
// needed to find the provider's logo.
void TQRFrm_LTCATBase::pCarrega()
{
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 3);
    if (!p)
        throw std::runtime_error("parâmetros inválidos");
    // Of the three parameters the first is not used: with 7, 12 and 345, the client is 12 and the
    // map is 345. Fewer usable values end in the exception above, which the caller turns into the
    // error message.
    const qint64 cliente = (*p)[1];
    const QVariantMap mapa{{QStringLiteral("ID_MapRisco"), (*p)[2]}};
    if (!CdsCliente->Active())
        DM1->pRetornaDataSetServer(CdsCliente, fSQLMapaPrograma(QStringLiteral("CMR.ID_PrestLTCAT, CMR.Dta_LevLTCAT")),
                                   mapa);
    if (!CdsEmpresa->Active()) {
        DM1->pRetornaDataSetServer(CdsEmpresa, fSQLEmpresaPrograma(QStringLiteral("ID_PrestLTCAT")), mapa);
        // Without a provider row the header's address and contact stay empty and no logo is
        // fetched.
        if (!CdsEmpresa->IsEmpty()) {
            pMascarasEmpresaPrograma(CdsEmpresa);
            m_endereco = fEnderecoCabecalho(CdsEmpresa);
            m_contato = fContatoCabecalho(CdsEmpresa);
            // The logo is loaded once into the cover's image and copied from there to each header,
            // so it is not fetched again per page.
            if (pLogoPrestador(fCampoCds(CdsCliente, "ID_PrestLTCAT").toInt(), fTextoCds(CdsEmpresa, "Logotipop"),
                               QRImgLogoCapa))
                for (ReportImage* i : m_logosPrestador)
                    i->SetPicture(QRImgLogoCapa->Picture());
        }
    }
    // The client's logo, read in every pass as the client's row says.
    if (!CdsCliente->IsEmpty() && m_logosCliente.first()->Picture().isNull()) {
        // This block runs while the first header still has no picture, so a client without a logo
        // is queried again in each pass. The dataset is local because nothing but the logo's type
        // is taken from it.
        ClientDataSet logo;
        DM1->pRetornaDataSetServer(&logo, kSQLClientePrograma, {{QStringLiteral("ID_Cliente"), cliente}});
        if (!logo.IsEmpty() && pLogoCliente(int(cliente), fTextoCds(&logo, "Logotipop"), m_logosCliente.first()))
            for (ReportImage* i : m_logosCliente)
                i->SetPicture(m_logosCliente.first()->Picture());
    }
    if (!CdsProfRespAcomp->Active()) {
        DM1->pRetornaDataSetServer(CdsProfRespAcomp, kSQLProfRespAcomp, mapa);
        pTexto(QStringLiteral("QRLbNomeResp"), fTextoCds(CdsProfRespAcomp, "ProfResp"));
        pTexto(QStringLiteral("QRLbProfResp8"), fTextoCds(CdsProfRespAcomp, "Prof"));
        // Page 8 joins the registration's parts with "/" and page 4 with " / "; the two texts are
        // built separately for that reason.
        pTexto(QStringLiteral("QRLbRegistroResp"),
               fRegistroLTCAT(fTextoCds(CdsProfRespAcomp, "Tipo_CRC"), fTextoCds(CdsProfRespAcomp, "Nro_CRC"),
                              fTextoCds(CdsProfRespAcomp, "CRC_UF"), QStringLiteral("/")));
        // The second professional is optional. An empty name blanks the registration too, so that
        // no registration prints without its owner.
        const QString prof2 = fTextoCds(CdsProfRespAcomp, "Prof2");
        pTexto(QStringLiteral("QRLbProf2"), prof2);
        pTexto(QStringLiteral("QRLbRegistro2"),
               prof2.isEmpty() ? QString()
                               : fRegistroLTCAT(fTextoCds(CdsProfRespAcomp, "Tipo_CRC2"), fTextoCds(CdsProfRespAcomp, "Nro_CRC2"),
                                                fTextoCds(CdsProfRespAcomp, "CRC_UF2"), QStringLiteral("/")));
        // The signature stays a null image unless both flags are set and the row holds a picture.
        // The null image is still assigned below, so page 8 and the footers print with an empty
        // space there.
        QImage assinatura;
        if (fSim(fCampoCds(CdsProfRespAcomp, "Ass_ProfTec")) && fSim(fCampoCds(CdsProfRespAcomp, "Assinatura"))
            && !fCampoCds(CdsProfRespAcomp, "Img_Assinatura").isNull())
            assinatura = fImagemAssinatura(CdsProfRespAcomp, QStringLiteral("Img_Assinatura"));
        QRImgAssinatura8->SetPicture(assinatura);
        for (ReportImage* i : m_assinaturas)
            i->SetPicture(assinatura);
    }
}

// --- Reports -----------------------------------------------------------------------------------

void TQRFrm_LTCATBase::QuickRep1BeforePrint()
{
    const bool foto = fSim(fCampoCds(CdsCliente, "Foto_Fachada"));
    // A photo already in place is not downloaded again. For client 12 and map 345 the folder is
    // Documentos\ID_CLI12\PPRA\ID_MR345.
    if (foto && QRImgFachada->Picture().isNull())
        fExcDownLoadJpgServer(QStringLiteral("Documentos\\ID_CLI") + fTextoCds(CdsCliente, "ID_Cliente")
                                  + QStringLiteral("\\PPRA\\ID_MR") + fTextoCds(CdsCliente, "ID_MapRisco"),
                              QStringLiteral("Fachada.jpg"), QRImgFachada);
    // The first value of each pair applies when the map has a front photo: the texts move up to
    // leave the middle of the cover to it. Without one, the client and the site drop to 383 and
    // 445.
    const double topos[4] = {foto ? 160. : 216., foto ? 187. : 243., foto ? 217. : 383., foto ? 277. : 445.};
    const char* const nomes[] = {"QRLbCapRealizacao", "QRLbDataRealizacao", "QRLbCliente", "QRLbLocal"};
    for (int i = 0; i < 4; ++i)
        m_rotulos.value(QLatin1String(nomes[i]))->SetTop(topos[i]);
    const bool local = fComLocal(fCampoCds(CdsCliente, "ID_Lotacao"));
    const QString nome = fNome(CdsCliente);
    // With a site, the client line names the headquarters and the next line the site. Without one,
    // nome is already the headquarters' name and the site line is blank.
    pTexto(QStringLiteral("QRLbCliente"), local ? QStringLiteral("Empresa / Sede: ") + fTextoCds(CdsCliente, "SedeNome") : nome);
    pTexto(QStringLiteral("QRLbLocal"), local ? QStringLiteral("Local Avaliado - Sublocação: ") + nome : QString());
    // With a photo the site line starts at 277, so the taller box ends at 277 + 73 = 350, just
    // above the photo, which is moved to 354 when there is a site.
    m_rotulos.value(QStringLiteral("QRLbLocal"))->SetHeight(local && nome.size() > kTamanhoNomeLocal ? 73 : 40);
    QRImgFachada->SetTop(local ? 354 : 314);
    const QDate levantamento = fDataCds(CdsCliente, "Dta_LevLTCAT");
    pTexto(QStringLiteral("QRLbEmpresa"), fTextoCds(CdsEmpresa, "NOME_EMPRESA"));
    pTexto(QStringLiteral("QRLbLocalData"), fLocalData(fTextoCds(CdsEmpresa, "MUNICIPIO"), levantamento));
    // Without a valid survey date, blanks are printed so that it can be filled in by hand.
    pTexto(QStringLiteral("QRLbDataRealizacao"),
           levantamento.isValid() ? levantamento.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("____/____/______"));
}

void TQRFrm_LTCATBase::QuickRep3BeforePrint()
{
    const bool local = fComLocal(fCampoCds(CdsCliente, "ID_Lotacao"));
    const QString nome = fNome(CdsCliente);
    Band* banda = Relatorios[2]->findChild<Band*>(QStringLiteral("ChildBandLocal"));
    // The frames, the name and the document line all follow these measures and must move together.
    // With Nome 22, Documento 22 and Banda 42 the result is the designed layout: a name label of
    // 16, a document frame of 20 and its texts at y = 25.
    const BandaLocalLTCAT l = fBandaLocalLTCAT(local, nome);
    banda->SetHeight(l.Banda);
    banda->SetEnabled(local);
    banda->findChild<ReportShape*>(QStringLiteral("QRShpLocalNome"))->SetHeight(l.Nome);
    m_rotulos.value(QStringLiteral("QRLbNome"))->SetHeight(l.Nome - 6);
    auto* docto = banda->findChild<ReportShape*>(QStringLiteral("QRShpLocalDocto"));
    docto->SetTop(l.Documento);
    docto->SetHeight(l.Banda - l.Documento);
    banda->findChild<ReportLabel*>(QStringLiteral("QRLbCapLocalDocto"))->SetTop(l.Documento + 3);
    m_rotulos.value(QStringLiteral("QRLbNro_Docto"))->SetTop(l.Documento + 3);
    pTexto(QStringLiteral("QRLbCapEmpresa"), local ? QStringLiteral("Empresa / Sede") : QStringLiteral("Razão Social"));
    pTexto(QStringLiteral("QRLbSede"), fTextoCds(CdsCliente, "SedeNome"));
    pTexto(QStringLiteral("QRLbSedeFantasia"), fTextoCds(CdsCliente, "SedeFantasia"));
    pTexto(QStringLiteral("QRLbSedeNro_Docto"), fTextoCds(CdsCliente, "SedeNro_Docto"));
    pTexto(QStringLiteral("QRLbNome"), local ? nome : QString());
    pTexto(QStringLiteral("QRLbNro_Docto"), local ? fTextoCds(CdsCliente, "LocalNro_Docto") : QString());
    pTexto(QStringLiteral("QRLbIE"), fTextoCds(CdsCliente, "IE"));
    pTexto(QStringLiteral("QRLbEndereco"), fPreechTipoEndereco(fTextoCds(CdsCliente, "Tipo_End"), fTextoCds(CdsCliente, "Endereco"),
                                                             fTextoCds(CdsCliente, "End_Nro"), fTextoCds(CdsCliente, "Complemento")));
    // Each string serves both as the field to read and as the label's suffix, so "Cep" fills
    // QRLbCep. A field added here needs a label registered with that exact spelling.
    for (const char* c : {"Bairro", "Municipio", "Cep", "UF", "Email", "Fone1", "Fone2", "Dsc_CNAE", "Grau_Risco",
                          "Qtde_FuncLev"})
        pTexto(QStringLiteral("QRLb") + QLatin1String(c), fTextoCds(CdsCliente, c));
    // The contact is the person who accompanied the survey, taken from the professional's dataset
    // and not from the client's row.
    pTexto(QStringLiteral("QRLbContato"), fTextoCds(CdsProfRespAcomp, "AcompResp"));
    pTexto(QStringLiteral("QRLbCod_CNAE"), fCNAEFormatado(fCampoCds(CdsCliente, "Cod_CNAE")));
    const QDate levantamento = fDataCds(CdsCliente, "Dta_LevLTCAT");
    pTexto(QStringLiteral("QRLbDta_LevLTCAT"), levantamento.isValid() ? CDow(levantamento, 0) : QString());
    // The memo belongs to report 5 but is filled here, as report 3 comes earlier in the composite.
    // Without a client row it is emptied, so no introduction prints with a blank name.
    QRMemoIntroducao->SetLines(CdsCliente->Active() && !CdsCliente->IsEmpty() ? QStringList{fIntroducaoLTCAT(nome)}
                                                                             : QStringList());
}

void TQRFrm_LTCATBase::QuickRep4BeforePrint()
{
    const QDate levantamento = fDataCds(CdsCliente, "Dta_LevLTCAT");
    // The registration and the evaluation date depend on a professional being found: without that
    // row both stay blank, even when the client's row has a survey date.
    const bool resp = CdsProfRespAcomp->Active() && !CdsProfRespAcomp->IsEmpty();
    pTexto(QStringLiteral("QRLbProfResp"), fTextoCds(CdsProfRespAcomp, "ProfResp"));
    pTexto(QStringLiteral("QRLbProf"), fTextoCds(CdsProfRespAcomp, "Prof"));
    pTexto(QStringLiteral("QRLbDocumento"),
           resp ? fRegistroLTCAT(fTextoCds(CdsProfRespAcomp, "Tipo_CRC"), fTextoCds(CdsProfRespAcomp, "Nro_CRC"),
                                 fTextoCds(CdsProfRespAcomp, "CRC_UF"), QStringLiteral(" / "))
                : QString());
    pTexto(QStringLiteral("QRLbProfEmail"), fTextoCds(CdsProfRespAcomp, "Email"));
    pTexto(QStringLiteral("QRLbDtaAvaliacao"),
           resp && levantamento.isValid() ? levantamento.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    pTexto(QStringLiteral("QRLbAcompResp"), fTextoCds(CdsProfRespAcomp, "AcompResp"));
    // The 0 after the semicolon tells the mask that the stored text has no punctuation:
    // 12345678901 prints as 123.456.789-01. The postal code below works the same way, 12345678
    // becoming 12345-678.
    pTexto(QStringLiteral("QRLbAcompRespCPF"),
           EditMask::formatMaskText(QStringLiteral("999.999.999-99;0"), fTextoCds(CdsProfRespAcomp, "AcompRespCPF")));
    pTexto(QStringLiteral("QRLbPrestEndereco"),
           fPreechTipoEndereco(fTextoCds(CdsEmpresa, "TIPO_END"), fTextoCds(CdsEmpresa, "ENDERECO"), fTextoCds(CdsEmpresa, "END_NRO"),
                               fTextoCds(CdsEmpresa, "COMPLEMENTO")));
    pTexto(QStringLiteral("QRLbPrestBairro"), fTextoCds(CdsEmpresa, "BAIRRO"));
    pTexto(QStringLiteral("QRLbPrestCidade"), fTextoCds(CdsEmpresa, "MUNICIPIO"));
    pTexto(QStringLiteral("QRLbPrestCep"), EditMask::formatMaskText(QStringLiteral("99999-999;0"), fTextoCds(CdsEmpresa, "CEP")));
    pTexto(QStringLiteral("QRLbPrestUF"), fTextoCds(CdsEmpresa, "UF"));
    const QString fone = fTextoCds(CdsEmpresa, "FONE1");
    // The mask is chosen from the number itself, so the same text goes to both calls.
    pTexto(QStringLiteral("QRLbPrestFone"), EditMask::formatMaskText(fMaskTelefone(fone), fone));
}

void TQRFrm_LTCATBase::QuickRep8BeforePrint()
{
    // The place here is the client's city, while the cover's place and date line uses the
    // provider's.
    pTexto(QStringLiteral("QRLbDataLocal"), fLocalData(fTextoCds(CdsCliente, "Municipio"), fDataCds(CdsCliente, "Dta_LevLTCAT")));
    pTexto(QStringLiteral("QRLbEmpresaResp"), QStringLiteral("Empresa: ") + fTextoCds(CdsCliente, "SedeNome"));
    const QString nome = fNome(CdsCliente);
    // The 14 and 338 are the line's designed height and column width; the result says whether the
    // line shows and how much space the name needs.
    const LinhaSublocacao l = fLinhaSublocacao(fComLocal(fCampoCds(CdsCliente, "ID_Lotacao")), nome, 14, 338);
    ReportLabel* sub = m_rotulos.value(QStringLiteral("QRLbSublocacao"));
    sub->SetEnabled(l.Visivel);
    sub->SetHeight(l.Altura);
    // The column ends at the page's margin: a long name wraps in it.
    sub->SetWidth(std::min(l.Largura, kLargura - sub->Left()));
    sub->SetCaption(l.Visivel ? QStringLiteral("Sublocação: ") + nome : QString());
    // The lines left for handwriting go down under a long name.
    const double desce = l.Altura > 14 ? l.Altura - 14 : 0;
    const char* const maos[] = {"QRLbCapNomeResp", "QRShpNomeResp", "QRLbCapCPFResp", "QRShpCPFResp"};
    for (int i = 0; i < 4; ++i)
        Relatorios[7]->findChild<ReportControl*>(QLatin1String(maos[i]))->SetTop(kTopoMaos[i] + desce);
}

VEMO_REGISTER_CLASS(TQRFrm_LTCATBase);

} // namespace vemo::packs

#include "moc_UQR_LTCATBase.cpp"
