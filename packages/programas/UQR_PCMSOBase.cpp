/*
 * Prints the PCMSO base document as eleven reports joined in one composite. The constructor lays
 * out bands and labels without data; the rows are fetched when the composite asks for its reports,
 * and BeforePrint handlers then write the field values into the labels. Labels with variable text
 * are mostly found by name in m_rotulos, so the name used at creation must match the one used at
 * filling. Pages 4, 10 and 11 share CdsRespPCMSO with its cursor and filter, so each sets the
 * filter it needs before it starts, and page 3 also fills labels that stand on page 4.
 */
#include "UQR_PCMSOBase.h"

#include "packages/controls/DLV_Justifica.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// Literal positions below assume a width of 718: the cover logo is centred as 259 + 200 + 259, and
// the right-hand columns end at 620 + 98 or 510 + 208. Changing the width means changing those
// numbers too.
constexpr double kLargura = kLarguraPrograma;

// The client is bound as :ID_Cliente in pCarrega. The order by code is the order in which the memo
// of page 3 lists the activities.
const char* const kSQLCNAESecundario =
    "SELECT CN.Cod_CNAE, CN.Descricao FROM Pess_CNAE PCN"
    " INNER JOIN CNAE CN ON CN.ID_CNAE = PCN.ID_CNAE WHERE PCN.ID_Pessoa = :ID_Cliente ORDER BY CN.Cod_CNAE";





// Adds one justified paragraph to a chain of bands and returns its memo so that the text can be
// set at print time. The caller's band pointer is taken by reference and passed on to fProxima, so
// the next block must be added with the same variable.
dlv::TQRDLV_Memo* fParagrafo(Band*& ultima, const QString& sNome)
{
    auto* m = fProxima(ultima, 20)->Add<dlv::TQRDLV_Memo>(sNome, 0, 2, kLargura, 14);
    m->SetFont(fFonte(9));
    // The result is dropped: the call is made for its effect on the chain, a gap of 4 below the
    // paragraph.
    fProxima(ultima, 4);
    return m;
}

} // namespace

// Builds the whole layout in a fixed order: datasets, composite, the eleven reports, then their
// bands. The datasets come first because the reports and sub-detail bands receive their pointers,
// and the reports must exist before the pCria methods index them. Nothing is queried here.
TQRFrm_PCMSOBase::TQRFrm_PCMSOBase()
{
    setObjectName(QStringLiteral("QRFrm_PCMSOBase"));
    SetCaption(kTituloRelatorioPCMSO);
    CdsPCMSO = fNovoCdsFicha(this, "CdsPCMSO");
    CdsRespPCMSO = fNovoCdsFicha(this, "CdsRespPCMSO");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    CdsCliente = fNovoCdsFicha(this, "CdsCliente");
    CdsCNAESecundario = fNovoCdsFicha(this, "CdsCNAESecundario");

    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(kTituloRelatorioPCMSO);
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->PreviewOptions().zoom = 100;

    // The reports in page order, with the component names of the form.
    const char* const nomes[] = {"QuickRep1", "QuickRep2", "QuickRep4", "QuickRep11", "QuickRep6", "QuickRep3",
                                 "QuickRep5", "QuickRep7", "QuickRep8", "QuickRep9", "QuickRep10"};
    for (int i = 0; i < 11; ++i) {
        const int pagina = i + 1;
        // Pages 1, 3, 4, 10 and 11 have a detail band and so are bound to the map's row. The
        // others consist of title bands and need no dataset. A page that gains a detail band must
        // be added to this test.
        const bool comDados = pagina == 1 || pagina == 3 || pagina == 4 || pagina == 10 || pagina == 11;
        Relatorios << fNovoRelatorio(nomes[i], pagina, comDados ? CdsPCMSO : nullptr);
    }
    pCriaCapa(Relatorios[0]);
    pCriaSumario(Relatorios[1]);
    pCriaEmpresa(Relatorios[2]);
    pCriaResponsaveis(Relatorios[3]);
    const QList<QList<ItemTexto>>& textos = fTextosPCMSOBase();
    // The fixed texts fill the reports from page 5 on: list 0 goes to Relatorios[4], with the band
    // TitleBand5. Pages 10 and 11 are built separately, so there is room for five lists, pages 5
    // to 9; a sixth would land on the page of the term.
    for (int i = 0; i < textos.size(); ++i) {
        Band* ultima = Relatorios[4 + i]->AddBand(BandType::Title, QStringLiteral("TitleBand%1").arg(i + 5), 4);
        pItensTexto(ultima, textos[i]);
    }
    pCriaTermo(Relatorios[9]);
    pCriaAssinaturas(Relatorios[10]);

    // Loading hangs on this event, not on the constructor, because pCarrega reads its parameters
    // from the form's hint.
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };
    pZeraContadorAoIniciar(QRCompositeReport1);
}

// Creates one page with the common header and footer. iPagina is the 1-based page number, one more
// than the index in Relatorios, and also selects the page label.
Report* TQRFrm_PCMSOBase::fNovoRelatorio(const char* sNome, int iPagina, ClientDataSet* Cds)
{
    auto* r = new Report(this);
    r->setObjectName(QLatin1String(sNome));
    r->SetReportTitle(kTituloRelatorioPCMSO);
    r->SetDataSet(Cds);
    // Pages without a dataset, and pages whose query brings no row, must still come out, or the
    // fixed page numbers of the summary would no longer match.
    r->SetPrintIfEmpty(true);
    // The signature page's footer signs its first page only.
    const PaginaPrograma p = pCriaPaginaPrograma(r, iPagina, kTituloDocumentoPCMSO, kSubtituloPCMSO,
                                                 fRotuloPaginaPCMSO(iPagina), &m_endereco, &m_contato,
                                                 iPagina == 11 ? &m_contador : nullptr);
    // The page is handed pointers to m_endereco and m_contato because it is built before any data
    // exists; pCarrega later passes the same two members to pCarregaPrestadorCliente.
    pGuardaPagina(p);
    return r;
}

// Lays out the cover. The vertical positions of the period, the client, the place and the photo
// are provisional: DetailBand1BeforePrint replaces them once it knows which texts and photo there
// are.
void TQRFrm_PCMSOBase::pCriaCapa(Report* r)
{
    Band* t = r->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 200);
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 740);
    QRImgLogoCapa = t->Add<ReportImage>(QStringLiteral("QRImgLogoCapa"), 259, 0, 200, 90);
    for (ReportImage* i : {QRImgLogoCapa}) {
        i->SetStretch(true);
        i->SetKeepAspect(true);
        i->SetCenter(true);
    }
    fRotulo(t, QStringLiteral("QRLbPCMSO"), 0, 100, kLargura, 40, fFonte(28, fsBold), QStringLiteral("PCMSO"),
            Qt::AlignHCenter);
    fRotulo(t, QStringLiteral("QRLbDocumentoBase"), 0, 144, kLargura, 20, fFonte(12, fsBold),
            QStringLiteral("DOCUMENTO BASE"), Qt::AlignHCenter);
    fRotulo(t, QStringLiteral("QRLbTituloCapa1"), 0, 166, kLargura, 16, fFonte(12, fsBold),
            QStringLiteral("PROGRAMA DE CONTROLE MÉDICO "), Qt::AlignHCenter);
    fRotulo(t, QStringLiteral("QRLbTituloCapa2"), 0, 182, kLargura, 16, fFonte(12, fsBold),
            QStringLiteral("DE SAÚDE OCUPACIONAL"), Qt::AlignHCenter);
    fRotulo(b, QStringLiteral("QRLbVigenciaCapa"), 0, 220, kLargura, 18, fFonte(11, fsBold),
            QStringLiteral("VIGÊNCIA"), Qt::AlignHCenter);
    fRotuloValor(b, "QRLbAnosVigencia", 0, 250, kLargura, 18)->SetAlignment(Qt::AlignHCenter);
    QRImgFachada = b->Add<ReportImage>(QStringLiteral("QRImgFachada"), 209, 314, 300, 220);
    QRImgFachada->SetStretch(true);
    QRImgFachada->SetKeepAspect(true);
    QRImgFachada->SetCenter(true);
    // Both labels start at 0, 0 and would overlap there; DetailBand1BeforePrint gives each its
    // real top. Word wrap lets long names use the height of 40.
    for (const char* nome : {"QRLbCliente", "QRLbLocal"}) {
        auto* l = fRotuloValor(b, nome, 0, 0, kLargura, 40);
        l->SetFont(fFonte(12, fsBold));
        l->SetAlignment(Qt::AlignHCenter);
        l->SetWordWrap(true);
    }
    fRotulo(b, QStringLiteral("QRLbElaboracao"), 0, 660, kLargura, 18, fFonte(11, fsBold),
            QStringLiteral("ELABORAÇÃO"), Qt::AlignHCenter);
    fRotuloValor(b, "QRLbEmpresa", 0, 684, kLargura, 18)->SetAlignment(Qt::AlignHCenter);
    fRotuloValor(b, "QRLbLocalData", 0, 708, kLargura, 18)->SetAlignment(Qt::AlignHCenter);
    b->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

// Lays out the table of contents from a fixed table. The page numbers are literal text, except the
// one for item 1.5, so moving a section to another page means editing this table as well.
void TQRFrm_PCMSOBase::pCriaSumario(Report* r)
{
    Band* b = r->AddBand(BandType::Title, QStringLiteral("DetailBand2"), 560);
    fRotulo(b, QStringLiteral("QRLbSumario"), 0, 10, kLargura, 22, fFonte(14, fsBold), QStringLiteral("SUMÁRIO"),
            Qt::AlignHCenter);
    const struct {
        const char* num;
        const char* texto;
        const char* pag;
    } itens[] = {
        {"1.", "Dados da Empresa", "Pág. 3"},
        {"1.5", "Responsáveis pela Elaboração e Coordenação do PCMSO", ""},
        {"2.", "Objetivo", "Pág. 4"},
        {"3.", "Diretrizes", "Pág. 4"},
        {"4.", "Elaboração e Implementação do PCMSO", "Pág. 4"},
        {"5.", "Responsabilidades", "Pág. 5"},
        {"6.", "Risco Ocupacional", "Pág. 6"},
        {"7.", "Desenvolvimento do PCMSO", "Pág. 7"},
        {"8.", "Exames Realizados", "Pág. 7"},
        {"9.", "Exames Complementares", "Pág. 8"},
        {"10.", "Atestado de Saúde Ocupacional", "Pág. 8"},
        {"11.", "Relatório Anual", "Pág. 9"},
        {"12.", "Procedimentos de Primeiros Socorros", "Pág. 9"},
        {"13.", "Termo de Responsabilidade", "Pág. 10"},
        {"14.", "Assinatura dos Responsáveis", "Pág. 11"},
    };
    double y = 50;
    for (const auto& i : itens) {
        // A number with a dot that is not at its end marks a sub-item: "1.5" is indented by 30 and
        // set in normal weight, while "1." and "10." end in the dot and stay bold at the margin.
        const bool sub = QLatin1String(i.num).contains(u'.') && !QLatin1String(i.num).endsWith(u'.');
        fRotulo(b, QString(), sub ? 30 : 0, y, 40, 14, fFonte(9, sub ? 0 : fsBold), QString::fromUtf8(i.num));
        fRotulo(b, QString(), sub ? 70 : 40, y, 520, 14, fFonte(9, sub ? 0 : fsBold), QString::fromUtf8(i.texto));
        auto* pag = fRotulo(b, QString(), 620, y, 98, 14, fFonte(9), QString::fromUtf8(i.pag), Qt::AlignRight);
        // The page label of the sub-item is registered by hand because fRotulo, unlike
        // fRotuloValor, leaves it out of m_rotulos. The table has a single sub-item; a second
        // would take over the same key.
        if (sub) {
            pag->setObjectName(QStringLiteral("QRLbPagResponsaveis"));
            m_rotulos.insert(QStringLiteral("QRLbPagResponsaveis"), pag);
        }
        y += 24;
    }
    // The page of item 1.5 depends on how many secondary activities the client has, which is known
    // only after loading. A query that is not open counts as 0.
    r->BeforePrint = [this](Report&, bool&) {
        pTexto("QRLbPagResponsaveis",
               fPaginaResponsaveisPCMSO(CdsCNAESecundario->Active() ? CdsCNAESecundario->RecordCount() : 0));
    };
}

// Lays out page 3 as a chain of three bands: the company frame, the secondary activities and the
// location with the period. Captions are fixed, while the values are named labels that
// DetailBand5BeforePrint fills.
void TQRFrm_PCMSOBase::pCriaEmpresa(Report* r)
{
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand5"), 150);
    const auto legenda = [](Band* banda, double x, double y, double w, const QString& t) {
        return fRotulo(banda, QString(), x, y, w, 14, fFonte(9, fsBold), t);
    };
    fRotulo(b, QString(), 0, 4, kLargura, 18, fFonte(12, fsBold), QStringLiteral("1. DADOS DA EMPRESA"));
    fRotulo(b, QString(), 0, 26, kLargura, 14, fFonte(10, fsBold), QStringLiteral("1.1 - IDENTIFICAÇÃO DA EMPRESA"));
    fRetangulo(b, 0, 42, kLargura, 104);
    auto* cap = legenda(b, 4, 46, 110, QStringLiteral("Empresa"));
    // This caption is named and registered although it looks fixed, since its text changes to
    // "Empresa / Sede" when the map belongs to a place apart from the head office.
    cap->setObjectName(QStringLiteral("QRLbCapEmpresa"));
    m_rotulos.insert(QStringLiteral("QRLbCapEmpresa"), cap);
    fRotuloValor(b, "QRLbSedeNome", 118, 46, 596);
    legenda(b, 4, 64, 60, QStringLiteral("Fantasia"));
    fRotuloValor(b, "QRLbSedeFantasia", 68, 64, 330);
    legenda(b, 420, 64, 50, QStringLiteral("CNPJ"));
    fRotuloValor(b, "QRLbSedeNro_Docto", 474, 64, 240);
    legenda(b, 4, 82, 110, QStringLiteral("Local Avaliado"));
    fRotuloValor(b, "QRLbLocalNome", 118, 82, 596)->SetWordWrap(true);
    legenda(b, 4, 100, 100, QStringLiteral("CNAE Principal"));
    fRotuloValor(b, "QRLbCod_CNAE", 108, 100, 90);
    legenda(b, 204, 100, 120, QStringLiteral("Ramo de Atividade"));
    fRotuloValor(b, "QRLbDsc_CNAE", 324, 100, 390);
    legenda(b, 4, 118, 100, QStringLiteral("Grau de Risco"));
    fRotuloValor(b, "QRLbGrau_Risco", 108, 118, 60);
    legenda(b, 204, 118, 120, QStringLiteral("Grupo de Cipa"));
    fRotuloValor(b, "QRLbCod_CIPAGrupo", 324, 118, 120);

    ChildBandCNAESec = b->AddChild(QStringLiteral("ChildBandCNAESec"), 30);
    legenda(ChildBandCNAESec, 0, 4, 300, QStringLiteral("CNAE's Secundários"));
    QRMemoCNAESec = ChildBandCNAESec->Add<ReportMemo>(QStringLiteral("QRMemoCNAESec"), 0, 20, kLargura, 12);
    QRMemoCNAESec->SetFont(fFonte(8));
    // The memo is created one line high and grows with the number of activities. The location band
    // is a child of this one, so it comes after the list and not at a fixed position.
    QRMemoCNAESec->SetAutoStretch(true);

    Band* loc = ChildBandCNAESec->AddChild(QStringLiteral("ChildBandLocalizacao"), 170);
    // The labels created here go into m_rotulos, and pPreencheLocalizacaoPrograma receives the
    // same map when the page prints.
    pCriaLocalizacaoPrograma(loc, m_rotulos);
    fRotulo(loc, QString(), 0, 116, kLargura, 14, fFonte(10, fsBold), QStringLiteral("1.4 - VIGÊNCIA"));
    fRetangulo(loc, 0, 132, kLargura, 22);
    legenda(loc, 4, 136, 150, QStringLiteral("Data Início do PCMSO"));
    fRotuloValor(loc, "QRLbDta_IniPCMSO", 156, 136, 120);
    legenda(loc, 360, 136, 150, QStringLiteral("Data Final do PCMSO"));
    fRotuloValor(loc, "QRLbDta_FinPCMSO", 512, 136, 120);
    b->BeforePrint = [this](Band&, bool&) { DetailBand5BeforePrint(); };
}

// Lays out page 4: a heading band, one line per professional, and a summary band from which the
// provider's data and sections 2 to 4 run on. The texts are in the summary so that they start
// after the last professional, however many there are.
void TQRFrm_PCMSOBase::pCriaResponsaveis(Report* r)
{
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand11"), 44);
    fRotuloValor(b, "QRLbTitulo15", 0, 6, kLargura, 14)->SetFont(fFonte(10, fsBold));
    const auto legenda = [](Band* banda, double x, double y, double w, const QString& t) {
        return fRotulo(banda, QString(), x, y, w, 14, fFonte(9, fsBold), t);
    };
    legenda(b, 0, 26, 190, QStringLiteral("Profissional"));
    legenda(b, 190, 26, 120, QStringLiteral("Cargo"));
    legenda(b, 310, 26, 200, QStringLiteral("Reg.Classe"));
    legenda(b, 510, 26, 208, QStringLiteral("Responsabilidade"));
    auto* s = r->AddSubDetail(QStringLiteral("QRSubDetail4"), CdsRespPCMSO, 18);
    // With no professional recorded, no empty line is printed; the column headings belong to the
    // detail band and still appear.
    s->SetPrintIfEmpty(false);
    fRotuloValor(s, "QRLbRespNome", 0, 2, 188);
    fRotuloValor(s, "QRLbRespCargo", 190, 2, 118);
    fRotuloValor(s, "QRLbRespRegistro", 310, 2, 198);
    fRotuloValor(s, "QRLbRespResponsabilidade", 510, 2, 208);
    // The fonts are reduced through m_rotulos, which works because fRotuloValor has already
    // registered the four labels. A misspelt name would give a null pointer here.
    for (const char* n : {"QRLbRespNome", "QRLbRespCargo", "QRLbRespRegistro", "QRLbRespResponsabilidade"})
        m_rotulos.value(QLatin1String(n))->SetFont(fFonte(8));
    s->BeforePrint = [this](Band&, bool&) { QRSubDetail4BeforePrint(); };

    // The provider, the objective, the guidelines and the elaboration.
    Band* ultima = r->AddBand(BandType::Summary, QStringLiteral("QRBand5"), 80);
    fRetangulo(ultima, 0, 10, kLargura, 62);
    legenda(ultima, 4, 14, 70, QStringLiteral("Prestador"));
    fRotuloValor(ultima, "QRLbPrestador", 76, 14, 638);
    legenda(ultima, 4, 32, 70, QStringLiteral("Endereço"));
    fRotuloValor(ultima, "QRLbPrestadorEndereco", 76, 32, 638);
    legenda(ultima, 4, 50, 70, QStringLiteral("Telefone"));
    fRotuloValor(ultima, "QRLbPrestadorFone", 76, 50, 120);
    legenda(ultima, 200, 50, 50, QStringLiteral("E-mail"));
    fRotuloValor(ultima, "QRLbPrestadorEmail", 252, 50, 220);
    legenda(ultima, 480, 50, 34, QStringLiteral("Site"));
    fRotuloValor(ultima, "QRLbPrestadorSite", 516, 50, 198);
    pItensTexto(ultima, {{ItemTexto::Titulo, QStringLiteral("2. Objetivo")}});
    QRMemoObjetivo = fParagrafo(ultima, QStringLiteral("QRMemoObjetivo"));
    pItensTexto(ultima, {{ItemTexto::Titulo, QStringLiteral("3. Diretrizes")}});
    QRMemoDiretrizes = fParagrafo(ultima, QStringLiteral("QRMemoDiretrizes"));
    pItensTexto(ultima, kElaboracaoPCMSO);
    r->BeforePrint = [this](Report&, bool&) {
        // Page 11 leaves its filter switched on in this shared dataset. Without this line,
        // composing the document a second time would list only the filtered professionals here.
        CdsRespPCMSO->SetFiltered(false);
        const QString empresa = fEmpresaPCMSO(fCampoCds(CdsPCMSO, "ID_Lotacao"), fTextoCds(CdsPCMSO, "SedeNome"),
                                              fTextoCds(CdsPCMSO, "LocalNome"));
        // The two paragraphs name the company, so they are written at print time. The name is
        // worked out from the map's ID_Lotacao and the names of the head office and the place.
        QRMemoObjetivo->SetLines({fObjetivoPCMSO(empresa)});
        QRMemoDiretrizes->SetLines({fDiretrizesPCMSO(empresa)});
    };
}

// Lays out page 10: the text of the term, one block with name and registration per professional,
// and a closing sentence.
void TQRFrm_PCMSOBase::pCriaTermo(Report* r)
{
    Band* t = r->AddBand(BandType::Title, QStringLiteral("QRBand18"), 4);
    Band* ultima = t;
    pItensTexto(ultima, {{ItemTexto::Titulo, QStringLiteral("13. Termo de Responsabilidade")},
                         {ItemTexto::Paragrafo, kTermoResponsabilidadePCMSO}});
    // The detail band has no height and prints nothing itself; it stands for the map's row, under
    // which the professionals are listed.
    r->AddBand(BandType::Detail, QStringLiteral("DetailBand9"), 0);
    QRSubDetail2 = r->AddSubDetail(QStringLiteral("QRSubDetail2"), CdsRespPCMSO, 40);
    QRSubDetail2->SetPrintIfEmpty(false);
    fRotulo(QRSubDetail2, QString(), 0, 6, 60, 14, fFonte(9, fsBold), QStringLiteral("Nome"));
    fRotuloValor(QRSubDetail2, "QRLbTermoNome", 64, 6, 654);
    fRotulo(QRSubDetail2, QString(), 0, 22, 150, 14, fFonte(9, fsBold), QStringLiteral("Registro Profissional"));
    fRotuloValor(QRSubDetail2, "QRLbTermoCRM", 154, 22, 564);
    QRSubDetail2->BeforePrint = [this](Band&, bool&) { QRSubDetail2BeforePrint(); };
    // The closing sentence, once after the last doctor.
    QRBandFraseTermo = r->AddBand(BandType::Summary, QStringLiteral("QRBandFraseTermo"), 40);
    fRotuloValor(QRBandFraseTermo, "QRLbFraseTermo", 0, 10, kLargura, 28)->SetWordWrap(true);
    r->BeforePrint = [this](Report&, bool&) {
        CdsRespPCMSO->SetFiltered(false);
        m_iRegistro = 0;
        // The closing sentence depends on the roles of the whole group, so the Elaboracao and
        // Coordenacao values of each row are collected before the first block prints. The filter
        // has to be off by then, or some professionals would be missing from the list.
        QList<QPair<QVariant, QVariant>> papeis;
        for (CdsRespPCMSO->First(); !CdsRespPCMSO->Eof(); CdsRespPCMSO->Next())
            papeis << qMakePair(fCampoCds(CdsRespPCMSO, "Elaboracao"), fCampoCds(CdsRespPCMSO, "Coordenacao"));
        // The loop leaves the dataset at its end; the sub-detail must start from the first
        // professional again.
        CdsRespPCMSO->First();
        pTexto("QRLbFraseTermo", fFraseTermo(papeis));
    };
}

// Lays out page 11: signature blocks two to a row, then the client's declaration with blank lines
// for name, CPF and signature. The declaration is in a summary band, so it follows the last row of
// signatures.
void TQRFrm_PCMSOBase::pCriaAssinaturas(Report* r)
{
    Band* t = r->AddBand(BandType::Title, QStringLiteral("QRBand77"), 30);
    fRotuloValor(t, "QRLbTitulo14", 0, 6, 500, 16)->SetFont(fFonte(11, fsBold));
    r->AddBand(BandType::Detail, QStringLiteral("DetailBand10"), 0);
    QRSubDetail3 = r->AddSubDetail(QStringLiteral("QRSubDetail3"), CdsRespPCMSO, 112);
    QRSubDetail3->SetPrintIfEmpty(false);
    Band* s = QRSubDetail3;
    // The suffixes E and C name the left and right columns: QRLbNome becomes QRLbNomeE and
    // QRLbNomeC. QRSubDetail3BeforePrint rebuilds these names, so prefixes and suffixes must be
    // the same in both places.
    pCriaColunasAssinatura(s, {QStringLiteral("E"), QStringLiteral("C")},
                           {QStringLiteral("QRLbNome"), QStringLiteral("QRLbRegistro"), QStringLiteral("QRLbEspecialidade"),
                            QStringLiteral("QRLbResponsabilidade")},
                           m_rotulos);
    s->BeforePrint = [this](Band&, bool&) { QRSubDetail3BeforePrint(); };

    ChildBand2 = r->AddBand(BandType::Summary, QStringLiteral("ChildBand2"), 330);
    Band* d = ChildBand2;
    fRotulo(d, QString(), 0, 16, kLargura, 18, fFonte(12, fsBold), QStringLiteral("DECLARAÇÃO"), Qt::AlignHCenter);
    auto* dec = d->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRMemoDeclaracao"), 0, 44, kLargura, 70);
    dec->SetFont(fFonte(9));
    dec->SetLines({kDeclaracaoClientePCMSO});
    fRotuloValor(d, "QRLbDataAssinatura", 0, 130, kLargura, 14)->SetAlignment(Qt::AlignRight);
    fRotuloValor(d, "QRLbEmpresaDecl", 0, 160, kLargura, 14)->SetFont(fFonte(9, fsBold));
    fRotuloValor(d, "QRLbSublocacao", 0, 178, 400, 14)->SetFont(fFonte(9, fsBold));
    m_rotulos.value(QStringLiteral("QRLbSublocacao"))->SetWordWrap(true);
    fRotulo(d, QString(), 0, 230, 60, 14, fFonte(9, fsBold), QStringLiteral("Nome:"));
    d->Add<ReportShape>(QString(), 40, 242, 340, 1)->SetShape(ShapeType::HorLine);
    fRotulo(d, QString(), 0, 260, 60, 14, fFonte(9, fsBold), QStringLiteral("CPF:"));
    d->Add<ReportShape>(QString(), 40, 272, 200, 1)->SetShape(ShapeType::HorLine);
    d->Add<ReportShape>(QString(), 418, 270, 300, 1)->SetShape(ShapeType::HorLine);
    fRotulo(d, QString(), 418, 274, 300, 28, fFonte(8), QStringLiteral("Assinatura do Responsável pela Empresa"),
            Qt::AlignHCenter);
    d->BeforePrint = [this](Band&, bool&) { ChildBand2BeforePrint(); };
    r->BeforePrint = [this](Report&, bool&) {
        // Keeps the rows in which at least one of the two flags is 0: a row with 0 and 1 stays, a
        // row with 1 and 1 is left out. The filter remains on after this page, which is why pages
        // 4 and 10 switch it off.
        CdsRespPCMSO->SetFilter(QStringLiteral("Elaboracao = 0 Or Coordenacao = 0"));
        CdsRespPCMSO->SetFiltered(true);
        CdsRespPCMSO->First();
        m_iColunas = 0;
        // When the filter leaves nobody, the title goes blank together with the signature rows,
        // and the declaration still has its own band.
        pTexto("QRLbTitulo14", CdsRespPCMSO->IsEmpty() ? QString() : QStringLiteral("14. Assinatura dos Responsáveis"));
    };
}

// --- Loading -----------------------------------------------------------------------------------

void TQRFrm_PCMSOBase::QRCompositeReport1AddReports(CompositeReport& c)
{
    pReiniciaComposicao(c, Relatorios);
    // The data is fetched once. Composing again, for instance to print after a preview, uses the
    // rows already loaded; new parameters take effect only if CdsPCMSO has been closed first.
    if (!CdsPCMSO->Active())
        pCarrega();
}

// Reads the parameters and fills the datasets, then the signature images, logos and provider data
// of the pages. CdsPCMSO must be loaded before the signature step, which takes the coordinator
// from it.
void TQRFrm_PCMSOBase::pCarrega()
{
    // Three integers are expected, in the order of the hint: the second is the client and the
    // third the risk map. The first has to be present, but it is not used here.
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 3);
    if (!p)
        throw std::runtime_error("parâmetros inválidos");
    const qint64 cliente = (*p)[1];
    const QVariantMap mapa{{QStringLiteral("ID_MapRisco"), (*p)[2]}};
    DM1->pRetornaDataSetServer(
        CdsPCMSO, fSQLMapaPrograma(QStringLiteral("CMR.ID_PrestPCMSO, CMR.Dta_IniPCMSO, CMR.Dta_FinPCMSO, CMR.ID_MedCoord")),
        mapa);
    DM1->pRetornaDataSetServer(CdsCNAESecundario, QString::fromUtf8(kSQLCNAESecundario),
                               {{QStringLiteral("ID_Cliente"), cliente}});
    DM1->pRetornaDataSetServer(CdsRespPCMSO, kSQLRespPCMSO, mapa);

    // The footer's signature: the coordinating doctor's.
    QImage assinatura;
    const QVariant coordenador = fCampoCds(CdsPCMSO, "ID_MedCoord");
    // The order of the tests matters: Locate moves to the coordinator's row, and the two flags and
    // the image are then read from that row. If there is no coordinator, the row is not found or
    // the flags do not allow it, the image stays null.
    if (!coordenador.isNull()
        && CdsRespPCMSO->Locate(QStringLiteral("ID_Profissional"), coordenador)
        && fAssinaturaCoordenador(fCampoCds(CdsRespPCMSO, "Ass_MedCoordCliente"), fCampoCds(CdsRespPCMSO, "Ass_MedCoord"),
                                  !fCampoCds(CdsRespPCMSO, "Img_Assinatura").isNull()))
        assinatura = fImagemAssinatura(CdsRespPCMSO, QStringLiteral("Img_Assinatura"));
    // Locate may have moved the cursor, so it goes back to the first professional.
    CdsRespPCMSO->First();
    for (ReportImage* i : m_assinaturas)
        i->SetPicture(assinatura);

    pCarregaPrestadorCliente(CdsEmpresa, fSQLEmpresaPrograma(QStringLiteral("ID_PrestPCMSO")), mapa, CdsCliente, cliente,
                             QRImgLogoCapa, m_logosPrestador, m_logosCliente, &m_endereco, &m_contato);
}

// --- Bands -------------------------------------------------------------------------------------

void TQRFrm_PCMSOBase::DetailBand1BeforePrint()
{
    DadosCapa d;
    d.FotoFachada = fCampoCds(CdsPCMSO, "Foto_Fachada");
    d.ID_Lotacao = fCampoCds(CdsPCMSO, "ID_Lotacao");
    d.SedeNome = fTextoCds(CdsPCMSO, "SedeNome");
    d.LocalNome = fTextoCds(CdsPCMSO, "LocalNome");
    d.NomeEmpresa = fTextoCds(CdsEmpresa, "NOME_EMPRESA");
    d.MunicipioEmpresa = fTextoCds(CdsEmpresa, "MUNICIPIO");
    d.DtaIni = fDataCds(CdsPCMSO, "Dta_IniPCMSO");
    d.DtaFin = fDataCds(CdsPCMSO, "Dta_FinPCMSO");
    const TextosCapa t = fTextosCapa(d, fPosicoesCapaPCMSO());
    // The photo is downloaded only while the image is empty, so printing again does not fetch it
    // twice. For client 12 and map 34 the folder is Documentos\ID_CLI12\PPRA\ID_MR34; the PPRA
    // folder is used although this is the PCMSO.
    if (t.BaixaFachada && QRImgFachada->Picture().isNull())
        fExcDownLoadJpgServer(QStringLiteral("Documentos\\ID_CLI") + fTextoCds(CdsPCMSO, "ID_Cliente")
                                  + QStringLiteral("\\PPRA\\ID_MR") + fTextoCds(CdsPCMSO, "ID_MapRisco"),
                              QStringLiteral("Fachada.jpg"), QRImgFachada);
    m_rotulos.value(QStringLiteral("QRLbAnosVigencia"))->SetTop(t.TopoAnos);
    // This label was made with fRotulo and is not in m_rotulos, hence the search by object name.
    Relatorios[0]->findChild<ReportLabel*>(QStringLiteral("QRLbVigenciaCapa"))->SetTop(t.TopoVigencia);
    auto* cliente = m_rotulos.value(QStringLiteral("QRLbCliente"));
    auto* local = m_rotulos.value(QStringLiteral("QRLbLocal"));
    cliente->SetTop(t.TopoCliente);
    local->SetTop(t.TopoLocal);
    // A place name longer than kTamanhoNomeLocal characters gets a height of 74 in place of 40,
    // leaving room for more wrapped lines.
    local->SetHeight(d.LocalNome.size() > kTamanhoNomeLocal ? 74 : 40);
    QRImgFachada->SetTop(t.TopoFoto);
    cliente->SetCaption(t.Cliente);
    local->SetCaption(t.Local);
    pTexto("QRLbEmpresa", t.Elaboracao);
    pTexto("QRLbLocalData", t.LocalData);
    pTexto("QRLbAnosVigencia", t.Vigencia);
}

// Fills page 3 and also the title of item 1.5 and the provider's frame, whose labels stand on page
// 4. It therefore has to run before page 4 prints, which the order of Relatorios ensures.
void TQRFrm_PCMSOBase::DetailBand5BeforePrint()
{
    m_iRegistro = 0;
    m_iColunas = 0;
    const bool comLocal = fComLocal(fCampoCds(CdsPCMSO, "ID_Lotacao"));
    pTexto("QRLbCapEmpresa", comLocal ? QStringLiteral("Empresa / Sede") : QStringLiteral("Empresa"));
    pTexto("QRLbSedeNome", fTextoCds(CdsPCMSO, "SedeNome"));
    pTexto("QRLbSedeFantasia", fTextoCds(CdsPCMSO, "SedeFantasia"));
    pTexto("QRLbSedeNro_Docto", fTextoCds(CdsPCMSO, "SedeNro_Docto"));
    // Without a separate place the line stays blank, so that the head office is not repeated as
    // the place assessed.
    pTexto("QRLbLocalNome", comLocal ? fTextoCds(CdsPCMSO, "LocalNome") : QString());
    pTexto("QRLbCod_CNAE", fCNAEFormatado(fCampoCds(CdsPCMSO, "Cod_CNAE")));
    pTexto("QRLbDsc_CNAE", fTextoCds(CdsPCMSO, "Dsc_CNAE"));
    pTexto("QRLbGrau_Risco", fTextoCds(CdsPCMSO, "Grau_Risco"));
    const QVariant grupo = fCampoCds(CdsPCMSO, "Cod_CIPAGrupo");
    pTexto("QRLbCod_CIPAGrupo", grupo.isNull() ? QStringLiteral("Não Há") : grupo.toString());

    const int secundarios = CdsCNAESecundario->Active() ? CdsCNAESecundario->RecordCount() : 0;
    QStringList l;
    // The list is built only if fMostraCNAESecundarios agrees, given the count, the place and the
    // two main activity codes. Otherwise it stays empty and the band is removed below.
    if (fMostraCNAESecundarios(secundarios, fCampoCds(CdsPCMSO, "ID_Local"), fCampoCds(CdsPCMSO, "Cod_CNAE"),
                               fCampoCds(CdsPCMSO, "COD_CNAEPrincipal")))
        for (CdsCNAESecundario->First(); !CdsCNAESecundario->Eof(); CdsCNAESecundario->Next())
            l << fTextoCds(CdsCNAESecundario, "Cod_CNAE") + QStringLiteral(" - ") + fTextoCds(CdsCNAESecundario, "Descricao");
    // An empty list takes away the band's height as well as its printing, so the caption leaves no
    // gap. The height of 30 is the one given at creation and must be changed in both places.
    ChildBandCNAESec->SetHeight(l.isEmpty() ? 0 : 30);
    ChildBandCNAESec->SetEnabled(!l.isEmpty());
    QRMemoCNAESec->SetLines(l);

    pPreencheLocalizacaoPrograma(CdsPCMSO, m_rotulos);
    pTexto("QRLbDta_IniPCMSO", fDataTextoCds(CdsPCMSO, "Dta_IniPCMSO"));
    pTexto("QRLbDta_FinPCMSO", fDataTextoCds(CdsPCMSO, "Dta_FinPCMSO"));
    pTexto("QRLbTitulo15", fTituloResponsaveisPCMSO(!fCampoCds(CdsPCMSO, "ID_MedCoord").isNull()));

    // The telephone is read straight from the field to keep its display format, so this test must
    // come first: the field is not touched when the provider's query is closed or has no row.
    const bool prestador = CdsEmpresa->Active() && !CdsEmpresa->IsEmpty();
    pTexto("QRLbPrestador", prestador ? fTextoCds(CdsEmpresa, "NOME_EMPRESA") : QString());
    pTexto("QRLbPrestadorEndereco", prestador ? fEnderecoCompleto(CdsEmpresa, QString()) : QString());
    pTexto("QRLbPrestadorFone", prestador ? CdsEmpresa->FieldByName(QStringLiteral("FONE1"))->DisplayText() : QString());
    pTexto("QRLbPrestadorEmail", fTextoCds(CdsEmpresa, "EMAIL"));
    pTexto("QRLbPrestadorSite", fTextoCds(CdsEmpresa, "SITE"));
}

void TQRFrm_PCMSOBase::QRSubDetail4BeforePrint()
{
    pTexto("QRLbRespNome", fTextoCds(CdsRespPCMSO, "Nome_Med"));
    // The column headed "Cargo" shows the professional's specialty.
    pTexto("QRLbRespCargo", fTextoCds(CdsRespPCMSO, "Dsc_Especialidade"));
    pTexto("QRLbRespRegistro", fTextoCds(CdsRespPCMSO, "CRM"));
    pTexto("QRLbRespResponsabilidade", fTextoCds(CdsRespPCMSO, "Dsc_Resp"));
}

void TQRFrm_PCMSOBase::QRSubDetail2BeforePrint()
{
    ++m_iRegistro;
    pTexto("QRLbTermoNome", fTextoCds(CdsRespPCMSO, "Nome_Med"));
    pTexto("QRLbTermoCRM", fTextoCds(CdsRespPCMSO, "CRM"));
}

// Fills one row of signatures with up to two professionals and moves the cursor itself for the
// second. With professionals 7, 8 and 9, the first row shows 7 and 8; the report then advances to
// 9, and the second row shows 9 with the right column blank.
void TQRFrm_PCMSOBase::QRSubDetail3BeforePrint()
{
    // Writes one column from the current row. A hidden column is written as well, with empty texts
    // and a null image, because the same labels are reused in each row and would keep the previous
    // professional.
    const auto preenche = [this](const QString& lado, bool bMostra) {
        m_rotulos.value(QStringLiteral("QRLbNome") + lado)->SetCaption(bMostra ? fTextoCds(CdsRespPCMSO, "Nome_Med") : QString());
        m_rotulos.value(QStringLiteral("QRLbRegistro") + lado)->SetCaption(bMostra ? fTextoCds(CdsRespPCMSO, "CRM") : QString());
        m_rotulos.value(QStringLiteral("QRLbEspecialidade") + lado)
            ->SetCaption(bMostra ? fTextoCds(CdsRespPCMSO, "Dsc_Especialidade") : QString());
        m_rotulos.value(QStringLiteral("QRLbResponsabilidade") + lado)
            ->SetCaption(bMostra ? fTextoCds(CdsRespPCMSO, "Dsc_Resp") : QString());
        // The scanned signature appears only if the flags of this row allow it and an image is
        // stored; otherwise the line is left for signing by hand.
        const bool assina = bMostra
                            && fAssinaturaCoordenador(fCampoCds(CdsRespPCMSO, "Ass_MedCoordCliente"),
                                                      fCampoCds(CdsRespPCMSO, "Ass_MedCoord"),
                                                      !fCampoCds(CdsRespPCMSO, "Img_Assinatura").isNull());
        QRSubDetail3->findChild<ReportImage*>(QStringLiteral("QRImgAssinatura") + lado)
            ->SetPicture(assina ? fImagemAssinatura(CdsRespPCMSO, QStringLiteral("Img_Assinatura")) : QImage());
        QRSubDetail3->findChild<ReportShape*>(QStringLiteral("QRShpAssinatura") + lado)->SetEnabled(bMostra);
        if (bMostra)
            ++m_iColunas;
    };
    preenche(QStringLiteral("E"), true);
    // The identity is saved before Next, since afterwards the dataset shows another row.
    const QVariant esquerda = fCampoCds(CdsRespPCMSO, "ID_Profissional");
    CdsRespPCMSO->Next();
    // The right column stays blank at the end of the data, and also when the next row is the same
    // professional again. That repeated row has already been passed, so it is not printed in the
    // following band either.
    const bool direita = !CdsRespPCMSO->Eof() && fCampoCds(CdsRespPCMSO, "ID_Profissional") != esquerda;
    preenche(QStringLiteral("C"), direita);
    QRSubDetail3->findChild<ReportShape*>(QStringLiteral("QRShpSeparador"))->SetEnabled(direita);
}

void TQRFrm_PCMSOBase::ChildBand2BeforePrint()
{
    // The date is the start of the PCMSO period, not the day of printing, so a later reprint
    // carries the same date.
    pTexto("QRLbDataAssinatura", fLocalData(fTextoCds(CdsEmpresa, "MUNICIPIO"), fDataCds(CdsPCMSO, "Dta_IniPCMSO")));
    pTexto("QRLbEmpresaDecl", QStringLiteral("Empresa: ") + fTextoCds(CdsPCMSO, "SedeNome"));
    const QString localNome = fTextoCds(CdsPCMSO, "LocalNome");
    // The 14 and 400 are the label's height and width at creation. Passing them as constants, not
    // the current size, keeps the result the same when the band is printed again.
    const LinhaSublocacao l = fLinhaSublocacao(fComLocal(fCampoCds(CdsPCMSO, "ID_Lotacao")), localNome, 14, 400);
    ReportLabel* sub = m_rotulos.value(QStringLiteral("QRLbSublocacao"));
    sub->SetEnabled(l.Visivel);
    sub->SetHeight(l.Altura);
    sub->SetWidth(l.Largura);
    sub->SetCaption(l.Visivel ? QStringLiteral("Sublocação: ") + localNome : QString());
}

VEMO_REGISTER_CLASS(TQRFrm_PCMSOBase);

} // namespace vemo::packs

#include "moc_UQR_PCMSOBase.cpp"
