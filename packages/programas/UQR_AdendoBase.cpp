/*
 * Builds and prints the addendum of a PPRA or a PCMSO as four reports joined in one composite,
 * with m_pcmso choosing the queries, wording and layout. The constructor only creates data sets,
 * bands and empty labels; the data is loaded when the composite asks for its reports, and the
 * BeforePrint handlers then write the values into the labels. Most value labels are reached by
 * name through m_rotulos, so a name used at creation must match the one used when filling. Page
 * 2's handler also fills labels of page 3, so the pages depend on being printed in order. CdsResp
 * is shared by the footer signature, page 3 and page 4, which move its cursor or change its
 * filter.
 */
#include "UQR_AdendoBase.h"

#include "UPCMSOBaseRegras.h"
#include "UPPRABaseRegras.h"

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
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

constexpr double kLargura = kLarguraPrograma;

// The rows come sorted by code because DetailBand5BeforePrint copies them to the memo in the order
// they arrive.
const char* const kSQLCNAESecundario =
    "SELECT CN.Cod_CNAE, CN.Descricao FROM Pess_CNAE PCN"
    " INNER JOIN CNAE CN ON CN.ID_CNAE = PCN.ID_CNAE WHERE PCN.ID_Pessoa = :ID_Cliente ORDER BY CN.Cod_CNAE";

// The map's columns of each programme, with its addendum's (the PPRA's
// head counts are the addendum's, the PCMSO's the map's, its total summed
// over the map's positions when no count by sex is given).
const char* const kColunasPPRA =
    "CMR.Dta_IniPPRA AS Dta_IniPrograma, CMR.Dta_FinPPRA AS Dta_FinPrograma, CMRADO.ID_Adendo,"
    " CMRADO.Descricao AS Revisao, CMRAA.Obs_PPRA AS Obs_Adendo, CMRADO.Dta_LevPPRA AS Dta_LevAdendoPPRA,"
    " CMRADO.Dta_ElabPPRA AS Dta_ElabAdendo, CMRADO.Qtde_FuncLev AS Qtde_FuncLevAdendo,"
    " CMRADO.Qtde_FuncLevM AS Qtde_FuncLevMAdendo, CMRADO.Qtde_FuncLevF AS Qtde_FuncLevFAdendo,"
    " CMRADO.Qtde_FuncLevT AS Qtde_FuncLevTAdendo";
// The inner join ties the map to one addendum, so a map without that addendum returns no row. The
// left join keeps the addendum when it has no row of its own in Cli_MRAdendosAd, and Obs_Adendo is
// then null.
const char* const kJuncoesPPRA =
    "INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CMR.ID_MapRisco AND CMRADO.ID_Adendo = :ID_Adendo"
    " LEFT JOIN Cli_MRAdendosAd CMRAA ON CMRAA.ID_MapRisco = CMRADO.ID_MapRisco AND CMRAA.ID_Adendo = CMRADO.ID_Adendo";
// The aliases shared with kColunasPPRA (Dta_IniPrograma, Dta_ElabAdendo, the Qtde_ ones and so on)
// must stay equal in both lists, because the band handlers read them without asking which
// programme is printed. For the total, men 0 and women 0 with positions of 3 and 5 people give 8,
// while men 2 and women 0 take the map's own Qtde_FuncLev.
const char* const kColunasPCMSO =
    "CMR.Dta_IniPCMSO AS Dta_IniPrograma, CMR.Dta_FinPCMSO AS Dta_FinPrograma, CMR.ID_MedCoord, CMRADO.ID_Adendo,"
    " CMRADO.Descricao AS Revisao, CMRAA.Obs_PCMSO AS Obs_Adendo, CMRADO.Dta_ElabPCMSO AS Dta_ElabAdendo,"
    " CASE WHEN (CMR.Qtde_FuncLevM = 0 AND CMR.Qtde_FuncLevF = 0)"
    " OR (CMR.Qtde_FuncLevM IS NULL AND CMR.Qtde_FuncLevF IS NULL)"
    " THEN (SELECT SUM(MC.Qtde_FuncLev) FROM Cli_MRCargos MC WHERE MC.ID_MapRisco = CMR.ID_MapRisco)"
    " ELSE CMR.Qtde_FuncLev END AS Qtde_FuncLevAdendo,"
    " CMR.Qtde_FuncLevM AS Qtde_FuncLevMAdendo, CMR.Qtde_FuncLevF AS Qtde_FuncLevFAdendo,"
    " CMR.Qtde_FuncLevT AS Qtde_FuncLevTAdendo";
const char* const kJuncoesPCMSO =
    "INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CMR.ID_MapRisco AND CMRADO.ID_Adendo = :ID_Adendo"
    " LEFT JOIN Cli_MRAdendosAd CMRAA ON CMRAA.ID_MapRisco = CMRADO.ID_MapRisco AND CMRAA.ID_Adendo = CMRADO.ID_Adendo";

// The PPRA addendum's professional with his qualifications and the client's
// permissions (CLIENTE_AD null: the client has none recorded).
const char* const kSQLRespPPRA =
    "SELECT CMRADO.ID_ProfPPRA AS ID_PROFISSIONAL, 0 AS ELABORACAO, P.Nome AS NOME,"
    " PC.Eng_Seguranca AS ENG_SEGURANCA, PC.Nro_CREASeg AS NRO_CREASEG, PC.UF_CREASeg AS UF_CREASEG,"
    " PC.Eng_Ambiental AS ENG_AMBIENTAL, PC.Nro_CREAAmb AS NRO_CREAAMB, PC.UF_CREAAmb AS UF_CREAAMB,"
    " PC.Tec_Seguranca AS TEC_SEGURANCA, PC.Nro_SSST AS NRO_SSST, PC.UF_SSST, PC.Tecnologo_Seg AS TECNOLOGO_SEG,"
    " PC.Nro_CRQ AS NRO_CRQ, PC.ID_Especialidade AS ID_ESPECIALIDADE, PC.Med_NroRegistro AS MED_NROREGISTRO,"
    " PC.UF_NroRegistro AS UF_NROREGISTRO, PC.Medico AS MEDICO, PC.Med_Coordenador AS MED_COORDENADOR,"
    " PC.Nro_CRM AS NRO_CRM, PC.UF_CRM, PC.Assinatura AS ASSINATURA, PC.Img_Assinatura AS IMG_ASSINATURA,"
    " CA.Ass_MedCoord, CA.Ass_MedExam, CA.Ass_ProfTec, CA.ID_Cliente AS CLIENTE_AD"
    " FROM Cli_MRAdendos CMRADO"
    " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRADO.ID_MapRisco"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = CMRADO.ID_ProfPPRA"
    " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = CMRADO.ID_ProfPPRA"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = CMR.ID_Cliente"
    " WHERE CMRADO.ID_MapRisco = :ID_MapRisco AND CMRADO.ID_Adendo = :ID_Adendo";

// This is passed to fSQLRespPCMSO and relies on the alias CRP being present in the statement built
// there. No column of CMRADO is selected here; the join serves to restrict the rows to maps that
// have the addendum.
const char* const kJuncaoRespPCMSO =
    "INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CRP.ID_MapRisco AND CMRADO.ID_Adendo = :ID_Adendo";

// The general paragraph of section 2, fixed for each programme. The sentence that depends on the
// client and the site is written separately into QRMemoObjetivo at print time.
QString fTextoObjetivo(bool bPCMSO)
{
    return bPCMSO
        ? QStringLiteral("O Programa de Controle Médico de Saúde Ocupacional, conforme a NR-7, deve ser planejado e "
                         "implantado com base nos riscos à saúde dos trabalhadores e revisto sempre que houver "
                         "alteração dos ambientes, dos processos ou das funções da empresa, cabendo ao empregador "
                         "comunicar ao médico coordenador as mudanças ocorridas.")
        : QStringLiteral("Conforme o item 9.1.1 da NR-9, o Programa de Prevenção de Riscos Ambientais visa à "
                         "preservação da saúde e da integridade dos trabalhadores, por meio da antecipação, "
                         "reconhecimento, avaliação e controle dos riscos ambientais existentes ou que venham a existir "
                         "no ambiente de trabalho. Cabe ao empregador informar as alterações de processo, de "
                         "instalações e da estrutura organizacional, para que o programa seja atualizado.");
}

// The text depends on the programme alone, which is why pCriaAssinaturas can set it once while
// building the page instead of in a handler.
QString fDeclaracaoAdendo(bool bPCMSO)
{
    return bPCMSO
        ? QStringLiteral("Declaramos ter recebido o ADENDO ao Programa de Controle Médico de Saúde Ocupacional (PCMSO) "
                         "e nos comprometemos a cumprir e fazer cumprir as suas disposições, comunicando ao médico "
                         "coordenador as novas alterações dos ambientes de trabalho, das funções e do quadro de "
                         "empregados.")
        : QStringLiteral("Declaro que recebi o ADENDO ao Documento Base do PPRA - Programa de Prevenção de Riscos "
                         "Ambientais desta empresa, que tomei conhecimento das modificações nele registradas e que me "
                         "comprometo a implantar as medidas de controle recomendadas e a comunicar ao elaborador as "
                         "novas alterações de processo, de instalações ou de quadro de funcionários.");
}

} // namespace

// The order matters: the data sets must exist before the reports, since fNovoRelatorio binds each
// report to CdsPrograma and pages 3 and 4 bind their sub-details to CdsResp. Nothing is queried
// here, because the parameters come from the form's hint, which is read only in pCarrega.
TQRFrm_AdendoBase::TQRFrm_AdendoBase(bool bPCMSO)
  : m_pcmso(bPCMSO), m_programa(bPCMSO ? QStringLiteral("PCMSO") : QStringLiteral("PPRA"))
{
    setObjectName(bPCMSO ? QStringLiteral("QRFrm_PCMSOAdendoBase") : QStringLiteral("QRFrm_PPRAAdendoBase"));
    const QString titulo = bPCMSO ? kTituloRelatorioPCMSO : kTituloRelatorioPPRA;
    SetCaption(titulo);
    // Only the object names differ between the programmes. The members are the same, so the rest
    // of the class works on one CdsPrograma and one CdsResp.
    CdsPrograma = fNovoCdsFicha(this, bPCMSO ? "CdsPCMSO" : "CdsPPRA");
    CdsResp = fNovoCdsFicha(this, bPCMSO ? "CdsRespPCMSO" : "CdsRespPPRA");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    CdsCliente = fNovoCdsFicha(this, "CdsCliente");
    CdsCNAESecundario = fNovoCdsFicha(this, "CdsCNAESecundario");
    CdsCipaGrupo = fNovoCdsFicha(this, "CdsCipaGrupo");

    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(titulo);
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->PreviewOptions().zoom = 100;

    // The position in Relatorios is the page number less one, and the calls below and
    // DetailBand1BeforePrint index the list on that basis. Changing the order here would put a
    // layout on the wrong page.
    Relatorios << fNovoRelatorio("QuickRep1", 1) << fNovoRelatorio("QuickRep4", 2)
               << fNovoRelatorio(bPCMSO ? "QuickRep11" : "QuickRep5", 3)
               << fNovoRelatorio(bPCMSO ? "QuickRep10" : "QuickRep30", 4);
    pCriaCapa(Relatorios[0]);
    pCriaEmpresa(Relatorios[1]);
    pCriaResponsaveis(Relatorios[2]);
    pCriaAssinaturas(Relatorios[3]);

    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };
    pZeraContadorAoIniciar(QRCompositeReport1);
}

// Asked for at print time by the subtitle of pages 2 to 4, because the number and date are unknown
// while the pages are built. Without a loaded row it gives an empty text, so the header prints
// without a title.
QString TQRFrm_AdendoBase::TituloAdendo() const
{
    if (!CdsPrograma->Active() || CdsPrograma->IsEmpty())
        return QString();
    return fTituloAdendo(fCampoCds(CdsPrograma, "ID_Adendo"), fDataCds(CdsPrograma, "Dta_ElabAdendo"));
}

// Creates one page bound to the programme's data set. The cover returns early and gets no header
// or footer; for the other pages the number also forms the names of the title and subtitle labels,
// such as QRLbTitulo2 and QRLbSubtitulo2, which are looked up again below.
Report* TQRFrm_AdendoBase::fNovoRelatorio(const char* sNome, int iPagina)
{
    auto* r = new Report(this);
    r->setObjectName(QLatin1String(sNome));
    r->SetReportTitle(m_pcmso ? kTituloRelatorioPCMSO : kTituloRelatorioPPRA);
    r->SetDataSet(CdsPrograma);
    // The page prints even when the programme's query returns no row, so the handlers must cope
    // with an empty CdsPrograma.
    r->SetPrintIfEmpty(true);
    if (iPagina == 1)
        return r;
    // Pages 2 to 4: the programme's name and the addendum's title between
    // the logos, the signature and the provider's lines in the footer; the
    // signature page signs its first page only.
    const PaginaPrograma p = pCriaPaginaPrograma(
        r, iPagina,
        m_pcmso ? QStringLiteral("PCMSO - ") + kSubtituloPCMSO : QStringLiteral("PPRA - ") + kSubtituloPPRA, QString(),
        QStringLiteral("Página %1 de 4").arg(iPagina), &m_endereco, &m_contato, iPagina == 4 ? &m_contador : nullptr,
        2);
    // The programme's name with its acronym is longer than the base
    // document's title: a smaller letter keeps it between the logos.
    p.Cabecalho.Banda->findChild<ReportLabel*>(QStringLiteral("QRLbTitulo%1").arg(iPagina))
        ->SetFont(ReportFont(QStringLiteral("Arial"), 10, fsBold));
    // The logos and footer signatures of pages 2 to 4 are gathered in lists so that loading can
    // set them together. The cover's logo is kept apart in QRImgLogoCapa.
    m_logosPrestador << p.Cabecalho.LogoPrestador;
    m_logosCliente << p.Cabecalho.LogoCliente;
    m_assinaturas << p.Rodape.Assinatura;
    // QRLbTituloAdendoPrint.
    p.Cabecalho.Banda->findChild<ReportLabel*>(QStringLiteral("QRLbSubtitulo%1").arg(iPagina))->OnPrint =
        [this](TextControl&, QString& t) { t = TituloAdendo(); };
    return r;
}

// --- Layout --------------------------------------------------------------------------------------

void TQRFrm_AdendoBase::pCriaCapa(Report* r)
{
    // The title band holds the names of the document and the detail band the frame, photo and
    // author. Both layouts below must fit the height of 196: the last label ends at 190 for the
    // PCMSO and at 192 for the PPRA.
    Band* t = r->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 196);
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 740);
    QRImgLogoCapa = t->Add<ReportImage>(QStringLiteral("QRImgLogoCapa"), 259, 0, 200, 90);
    QRImgFachada = b->Add<ReportImage>(QStringLiteral("QRImgFachada"), 209, 370, 300, 220);
    // Logo and photo come in unknown sizes, so each is scaled into its box with its proportions
    // kept and then centred there.
    for (ReportImage* i : {QRImgLogoCapa, QRImgFachada}) {
        i->SetStretch(true);
        i->SetKeepAspect(true);
        i->SetCenter(true);
    }
    // Each label spans the full page width and centres its text, so no left position has to be
    // worked out for texts of different lengths.
    const auto centro = [](Band* banda, const char* nome, double y, double h, const QFont& f, const QString& texto) {
        return fRotulo(banda, QLatin1String(nome), 0, y, kLargura, h, f, texto, Qt::AlignHCenter);
    };
    // The PCMSO prints the word ADENDO under the programme's name, the PPRA above it, so the two
    // branches use different heights for the same label names.
    if (m_pcmso) {
        centro(t, "QRLbPCMSO", 96, 40, fFonte(28, fsBold), QStringLiteral("PCMSO"));
        centro(t, "QRLbTituloCapa", 140, 20, fFonte(12, fsBold), kSubtituloPCMSO);
        centro(t, "QRLbAdendo", 166, 24, fFonte(16, fsBold), QStringLiteral("ADENDO"));
    } else {
        centro(t, "QRLbAdendo", 94, 24, fFonte(16, fsBold), QStringLiteral("ADENDO"));
        centro(t, "QRLbPPRA", 118, 36, fFonte(26, fsBold), QStringLiteral("PPRA"));
        centro(t, "QRLbTituloCapa", 156, 36, fFonte(11, fsBold),
               QStringLiteral("PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS DOCUMENTO BASE"))
            ->SetWordWrap(true);
    }
    // The number and dates of the addendum, four captions over their values.
    const QString legendas[4] = {QStringLiteral("Número do Adendo"), QStringLiteral("Data do Adendo"),
                                 QStringLiteral("Data Início do ") + m_programa,
                                 QStringLiteral("Data Final do ") + m_programa};
    const char* const valores[4] = {"QRLbNroAdendo", "QRLbDtaAdendo", "QRLbDtaIniPrograma", "QRLbDtaFinPrograma"};
    auto* quadro = fRetangulo(b, 59, 0, 600, 56);
    quadro->setObjectName(QStringLiteral("QRShpAdendoCapa"));
    // Four columns of 145 at a step of 149 start at 63, 212, 361 and 510. The last ends at 655,
    // inside the frame that runs from 59 to 659. The captions are numbered from 1 so that
    // DetailBand1BeforePrint can find them by name.
    for (int i = 0; i < 4; ++i) {
        fRotulo(b, QStringLiteral("QRLbCapAdendo%1").arg(i + 1), 63 + 149 * i, 3, 145, 16, fFonte(9, fsBold), legendas[i],
                Qt::AlignHCenter);
        fRotuloValor(b, valores[i], 63 + 149 * i, 31, 145, 16)->SetAlignment(Qt::AlignHCenter);
    }
    // Both labels start at the top of the band only as a placeholder: DetailBand1BeforePrint
    // places them according to whether the addendum concerns a site, and writes their texts.
    for (const char* nome : {"QRLbCliente", "QRLbLocal"}) {
        auto* l = fRotuloValor(b, nome, 0, 0, kLargura, 40);
        l->SetFont(fFonte(12, fsBold));
        l->SetAlignment(Qt::AlignHCenter);
        l->SetWordWrap(true);
    }
    // The author's block has a fixed place at the foot of the band: its last line ends at 726 of
    // 740. The photo above it is the part that moves.
    fRotulo(b, QStringLiteral("QRLbElaboracao"), 0, 660, kLargura, 18, fFonte(11, fsBold),
            QStringLiteral("ELABORAÇÃO"), Qt::AlignHCenter);
    fRotuloValor(b, "QRLbEmpresa", 0, 684, kLargura, 18)->SetAlignment(Qt::AlignHCenter);
    fRotuloValor(b, "QRLbLocalData", 0, 708, kLargura, 18)->SetAlignment(Qt::AlignHCenter);
    b->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

void TQRFrm_AdendoBase::pCriaEmpresa(Report* r)
{
    // Captions made here have no object name, so they cannot be looked up later. A caption whose
    // text changes needs a name and an entry in m_rotulos, as done for QRLbCapEmpresa just below.
    const auto legenda = [](Band* banda, double x, double y, double w, const QString& t) {
        return fRotulo(banda, QString(), x, y, w, 14, fFonte(9, fsBold), t);
    };
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand5"), 84);
    fRotulo(b, QString(), 0, 4, kLargura, 18, fFonte(12, fsBold), QStringLiteral("1. DADOS DA EMPRESA"));
    fRotulo(b, QString(), 0, 26, kLargura, 14, fFonte(10, fsBold), QStringLiteral("1.1 - IDENTIFICAÇÃO DA EMPRESA"));
    fRetangulo(b, 0, 42, kLargura, 42);
    ReportLabel* capEmpresa = legenda(b, 4, 46, 110, QStringLiteral("Empresa"));
    capEmpresa->setObjectName(QStringLiteral("QRLbCapEmpresa"));
    // This caption is registered by hand because DetailBand5BeforePrint switches its text between
    // "Sede" and "Empresa / Sede".
    m_rotulos.insert(QStringLiteral("QRLbCapEmpresa"), capEmpresa);
    fRotuloValor(b, "QRLbSedeNome", 118, 46, 596);
    legenda(b, 4, 64, 60, QStringLiteral("Fantasia"));
    fRotuloValor(b, "QRLbSedeFantasia", 68, 64, 330);
    legenda(b, 420, 64, 50, QStringLiteral("CNPJ"));
    fRotuloValor(b, "QRLbSedeNro_Docto", 474, 64, 240);

    // From here each band is added as a child of the one before, and that chain sets the printing
    // order: site, CNAE, the PPRA's CIPA sizing, secondary CNAEs, location with head count, and
    // history. The site band is a separate one so that it can be collapsed when the addendum has
    // no site.
    ChildBandLocal = b->AddChild(QStringLiteral("ChildBandLocal"), 43);
    fRetangulo(ChildBandLocal, 0, 0, kLargura, 43);
    legenda(ChildBandLocal, 4, 4, 110, QStringLiteral("Local Avaliado"));
    fRotuloValor(ChildBandLocal, "QRLbLocalNome", 118, 4, 596);
    legenda(ChildBandLocal, 4, 24, 60, QStringLiteral("CNPJ"));
    fRotuloValor(ChildBandLocal, "QRLbLocalNro_Docto", 68, 24, 300);

    Band* cnae = ChildBandLocal->AddChild(QStringLiteral("ChildBandCNAE"), 44);
    fRetangulo(cnae, 0, 0, kLargura, 44);
    legenda(cnae, 4, 4, 100, QStringLiteral("CNAE Principal"));
    fRotuloValor(cnae, "QRLbCod_CNAE", 108, 4, 90);
    legenda(cnae, 204, 4, 120, QStringLiteral("Ramo de Atividade"));
    fRotuloValor(cnae, "QRLbDsc_CNAE", 324, 4, 390);
    legenda(cnae, 4, 24, 100, QStringLiteral("Grau de Risco"));
    fRotuloValor(cnae, "QRLbGrau_Risco", 108, 24, 60);
    // The PCMSO names the CIPA group; the PPRA prints its NR-5 sizing.
    Band* antesSecundarios = cnae;
    if (m_pcmso) {
        legenda(cnae, 204, 24, 120, QStringLiteral("Grupo de Cipa"));
        fRotuloValor(cnae, "QRLbCod_CIPAGrupo", 324, 24, 120);
    } else {
        // The sizing band is placed between the CNAE and the secondary CNAEs, so the next child
        // must hang from it and no longer from cnae. Its group label is registered under the same
        // name the PCMSO uses.
        m_cipa = pCriaBandaCIPA(cnae);
        m_rotulos.insert(QStringLiteral("QRLbCod_CIPAGrupo"), m_cipa.Grupo);
        antesSecundarios = m_cipa.Banda;
    }

    ChildBandCNAESec = antesSecundarios->AddChild(QStringLiteral("ChildBandCNAESec"), 30);
    legenda(ChildBandCNAESec, 0, 4, 300, QStringLiteral("CNAE's Secundários"));
    QRMemoCNAESec = ChildBandCNAESec->Add<ReportMemo>(QStringLiteral("QRMemoCNAESec"), 0, 20, kLargura, 12);
    QRMemoCNAESec->SetFont(fFonte(8));
    // The memo receives one line for each secondary activity, so its height is known only once the
    // data is there.
    QRMemoCNAESec->SetAutoStretch(true);

    // Location, then the head count by sex.
    ChildBandLocalizacao = ChildBandCNAESec->AddChild(QStringLiteral("ChildBandLocalizacao"), 220);
    Band* loc = ChildBandLocalizacao;
    pCriaLocalizacaoPrograma(loc, m_rotulos, false);
    // The head count is split into three lists because DetailBand5BeforePrint shows them
    // separately: the title, frame and total, then the row by sex, then the outsourced row. A new
    // control of this block must go into the list it should appear and vanish with.
    m_quadro << fRotulo(loc, QStringLiteral("QRLbTituloQuadro"), 0, 70, kLargura, 14, fFonte(10, fsBold),
                        QStringLiteral("1.3 - QUADRO DE FUNCIONÁRIOS"))
             << fRetangulo(loc, 0, 86, kLargura, 118);
    m_quadroSexo << fRetangulo(loc, 2, 92, kLargura - 4, 22) << fRotuloValor(loc, "QRLbMasculinos", 8, 96, 300)
                 << fRotuloValor(loc, "QRLbFemininos", 360, 96, 300);
    // The total stands between the row by sex and the outsourced row. When the head count asks for
    // it, DetailBand5BeforePrint lowers it to 181, the line of the outsourced label.
    m_quadro << fRotuloValor(loc, "QRLbTotal", 8, 141, 300);
    m_quadroTerceirizados << fRetangulo(loc, 2, 177, kLargura - 4, 22) << fRotuloValor(loc, "QRLbTerceirizados", 8, 181, 300);

    // History (PPRA) or validity (PCMSO).
    Band* hist = ChildBandLocalizacao->AddChild(QStringLiteral("ChildBandHistorico"), 72);
    fRotuloValor(hist, "QRLbTituloHistorico", 0, 6, kLargura, 14)->SetFont(fFonte(10, fsBold));
    // The PPRA's history: the addendum's number and date over the
    // programme's dates; the PCMSO's validity: its dates alone.
    const double topoDatas = m_pcmso ? 25 : 43;
    // One row of dates fits a frame of 22, and the PPRA's two rows, at 25 and 43, need 40.
    fRetangulo(hist, 0, 22, kLargura, m_pcmso ? 22 : 40);
    // One caption with its value beside it. A caption that ends in a space is completed with the
    // programme's acronym in the loop below, so that trailing space is significant.
    struct Campo {
        const char* legenda;
        const char* valor;
        double x, y;
    };
    QList<Campo> campos = {{"Data Início do ", "QRLbHistDtaIni", 4, topoDatas},
                           {"Data Final do ", "QRLbHistDtaFin", 360, topoDatas}};
    if (!m_pcmso)
        campos << Campo{"Número Adendo", "QRLbHistNroAdendo", 4, 25} << Campo{"Data do Adendo", "QRLbHistDtaAdendo", 360, 25};
    for (const Campo& c : campos) {
        // "Data Início do " becomes "Data Início do PCMSO" or "Data Início do PPRA", while "Número
        // Adendo" has no trailing space and stays as it is. The text is decoded as UTF-8 because
        // the struct holds plain char strings with accents.
        QString cap = QString::fromUtf8(c.legenda);
        if (cap.endsWith(u' '))
            cap += m_programa;
        m_rotulos.insert(QLatin1String(c.valor) + QStringLiteral("Cap"), legenda(hist, c.x, c.y, 150, cap));
        fRotuloValor(hist, c.valor, c.x + 152, c.y, 190);
    }
    b->BeforePrint = [this](Band&, bool&) { DetailBand5BeforePrint(); };
}

// Builds page 3 from a provider block, one row per responsible person and the texts on the
// revision. The provider block and the title of the list are filled by page 2's
// DetailBand5BeforePrint; this page's own handlers cover only the rows and the closing texts.
void TQRFrm_AdendoBase::pCriaResponsaveis(Report* r)
{
    const auto legenda = [](Band* banda, double x, double y, double w, const QString& t) {
        return fRotulo(banda, QString(), x, y, w, 14, fFonte(9, fsBold), t);
    };
    Band* b = r->AddBand(BandType::Detail, QStringLiteral("DetailBand6"), 110);
    fRetangulo(b, 0, 4, kLargura, 62);
    legenda(b, 4, 8, 70, QStringLiteral("Prestador"));
    fRotuloValor(b, "QRLbPrestador", 76, 8, 638);
    legenda(b, 4, 26, 70, QStringLiteral("Endereço"));
    fRotuloValor(b, "QRLbPrestadorEndereco", 76, 26, 638);
    legenda(b, 4, 44, 70, QStringLiteral("Telefone"));
    fRotuloValor(b, "QRLbPrestadorFone", 76, 44, 120);
    legenda(b, 200, 44, 50, QStringLiteral("E-mail"));
    fRotuloValor(b, "QRLbPrestadorEmail", 252, 44, 220);
    legenda(b, 480, 44, 34, QStringLiteral("Site"));
    fRotuloValor(b, "QRLbPrestadorSite", 516, 44, 198);
    fRotuloValor(b, "QRLbTituloResp", 0, 74, kLargura, 14)->SetFont(fFonte(10, fsBold));
    // The four captions use the same left positions as the value labels of the sub-detail below
    // (0, 190, 390 and 565). Moving a column means changing both places.
    legenda(b, 0, 94, 190, QStringLiteral("Profissional"));
    legenda(b, 190, 94, 200, QStringLiteral("Reg.Classe"));
    legenda(b, 390, 94, 175, QStringLiteral("Cargo"));
    legenda(b, 565, 94, 153, QStringLiteral("Responsabilidade"));

    auto* s = r->AddSubDetail(QStringLiteral("QRSubDetailResp"), CdsResp, 18);
    // With no responsible person the list prints no blank row, unlike the page itself, which
    // prints even without data.
    s->SetPrintIfEmpty(false);
    fRotuloValor(s, "QRLbRespNome", 0, 2, 188);
    fRotuloValor(s, "QRLbRespRegistro", 190, 2, 198);
    fRotuloValor(s, "QRLbRespCargo", 390, 2, 173);
    fRotuloValor(s, "QRLbRespResponsabilidade", 565, 2, 153);
    // This loop must come after the four labels are created, since it takes them from m_rotulos
    // without checking that they are there.
    for (const char* n : {"QRLbRespNome", "QRLbRespRegistro", "QRLbRespCargo", "QRLbRespResponsabilidade"})
        m_rotulos.value(QLatin1String(n))->SetFont(fFonte(8));
    s->BeforePrint = [this](Band&, bool&) { QRSubDetailRespBeforePrint(); };

    // The objective, the revision and its detail (a band of its own, so the
    // detail runs over pages).
    Band* QRBand33 = r->AddBand(BandType::Summary, QStringLiteral("QRBand33"), 8);
    // The variable ultima is handed to each helper that appends a band, so the order of the calls
    // below is the order in which objective, revision and detail are printed.
    Band* ultima = QRBand33;
    pItensTexto(ultima, {{ItemTexto::Titulo, QStringLiteral("2. OBJETIVO DO ADENDO")},
                         {ItemTexto::Paragrafo, fTextoObjetivo(m_pcmso)}});
    QRMemoObjetivo = fProxima(ultima, 20)->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRMemoObjetivo"), 0, 2, kLargura, 14);
    QRMemoObjetivo->SetFont(fFonte(9));
    Band* revisao = fProxima(ultima, 52);
    fRotulo(revisao, QString(), 0, 8, kLargura, 14, fFonte(10, fsBold), QStringLiteral("2.1 - REVISÃO"));
    fRetangulo(revisao, 0, 26, kLargura, 22);
    legenda(revisao, 4, 30, 70, QStringLiteral("Descrição"));
    fRotuloValor(revisao, "QRLbRevisao", 76, 30, 638);
    fRotulo(fProxima(ultima, 26), QString(), 0, 8, kLargura, 14, fFonte(10, fsBold),
            QStringLiteral("2.2 - DETALHAMENTO DA REVISÃO"));
    QRMemoDetalhamento =
        fProxima(ultima, 20)->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRMemoDetalhamento"), 0, 2, kLargura, 14);
    QRMemoDetalhamento->SetFont(fFonte(9));
    // The handler sits on the first of these bands although it fills the memos of the later ones:
    // their texts must be in place before those bands are reached.
    QRBand33->BeforePrint = [this](Band&, bool&) { QRBand33BeforePrint(); };
}

// Builds page 4: the signatures, two columns to a row, and then the client's declaration with
// lines to be completed by hand. The title, the filter and the signature columns are settled by
// this page's own handlers.
void TQRFrm_AdendoBase::pCriaAssinaturas(Report* r)
{
    Band* t = r->AddBand(BandType::Title, QStringLiteral("QRBand77"), 30);
    fRotuloValor(t, "QRLbTituloAssinaturas", 0, 6, 500, 16)->SetFont(fFonte(11, fsBold));
    // The detail has no height of its own; what is printed under the title comes from the
    // sub-detail over CdsResp.
    r->AddBand(BandType::Detail, QStringLiteral("DetailBand30"), 0);
    QRSubDetailAssinatura = r->AddSubDetail(QStringLiteral("QRSubDetailAssinatura"), CdsResp, 112);
    QRSubDetailAssinatura->SetPrintIfEmpty(false);
    Band* s = QRSubDetailAssinatura;
    // The suffixes E and D are joined to each label name, giving QRLbNomeE and QRLbNomeD.
    // QRSubDetailAssinaturaBeforePrint rebuilds the same names to fill a side, so suffixes and
    // names must change in both places.
    pCriaColunasAssinatura(s, {QStringLiteral("E"), QStringLiteral("D")},
                           {QStringLiteral("QRLbNome"), QStringLiteral("QRLbCargo"), QStringLiteral("QRLbRegistro"),
                            QStringLiteral("QRLbResponsabilidade")},
                           m_rotulos);
    s->BeforePrint = [this](Band&, bool&) { QRSubDetailAssinaturaBeforePrint(); };

    Band* d = r->AddBand(BandType::Summary, QStringLiteral("ChildBand2"), 330);
    fRotulo(d, QString(), 0, 16, kLargura, 18, fFonte(12, fsBold), QStringLiteral("DECLARAÇÃO"), Qt::AlignHCenter);
    auto* dec = d->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRMemoDeclaracao"), 0, 44, kLargura, 70);
    dec->SetFont(fFonte(9));
    dec->SetLines({fDeclaracaoAdendo(m_pcmso)});
    fRotuloValor(d, "QRLbDataAssinatura", 0, 130, kLargura, 14)->SetAlignment(Qt::AlignRight);
    fRotuloValor(d, "QRLbEmpresaDecl", 0, 160, kLargura, 14)->SetFont(fFonte(9, fsBold));
    fRotuloValor(d, "QRLbSublocacao", 0, 178, kLargura, 14)->SetFont(fFonte(9, fsBold));
    fRotulo(d, QString(), 0, 230, 60, 14, fFonte(9, fsBold), QStringLiteral("Nome:"));
    // The lines to write on lie 12 below the top of their captions (242 for the name at 230, 272
    // for the CPF at 260), close to the foot of the letters.
    d->Add<ReportShape>(QString(), 40, 242, 340, 1)->SetShape(ShapeType::HorLine);
    fRotulo(d, QString(), 0, 260, 60, 14, fFonte(9, fsBold), QStringLiteral("CPF:"));
    d->Add<ReportShape>(QString(), 40, 272, 200, 1)->SetShape(ShapeType::HorLine);
    d->Add<ReportShape>(QStringLiteral("QRShpAssinaturaEmpresa"), 418, 270, 300, 1)->SetShape(ShapeType::HorLine);
    fRotulo(d, QString(), 418, 274, 300, 28, fFonte(8), QStringLiteral("Assinatura do Responsável pela Empresa"),
            Qt::AlignHCenter);
    d->BeforePrint = [this](Band&, bool&) { ChildBand2BeforePrint(); };
    // This hook belongs to the report and not to a band, because the filter on CdsResp and the
    // page title must be settled before the sub-detail starts walking the rows.
    r->BeforePrint = [this](Report&, bool&) { QuickRepAssinaturasBeforePrint(); };
}

// --- Loading -------------------------------------------------------------------------------------

void TQRFrm_AdendoBase::QRCompositeReport1AddReports(CompositeReport& c)
{
    // The list of reports is rebuilt on each request, but an active CdsPrograma means that the
    // data is already there, so asking for the reports again does not repeat the queries.
    pReiniciaComposicao(c, Relatorios);
    if (CdsPrograma->Active())
        return;
    // The programmes differ on failure: a PCMSO loading error goes on to the caller as it is,
    // while a PPRA one is handed to pAbortaCargaPrograma with the data sets involved.
    if (m_pcmso) {
        pCarrega();
        return;
    }
    try {
        pCarrega();
    } catch (const AbortException&) {
        // An abort already under way is passed on unchanged, so the general handler below does not
        // treat it as a loading failure.
        throw;
    } catch (const std::exception&) {
        pAbortaCargaPrograma({CdsPrograma, CdsResp, CdsEmpresa, CdsCliente, CdsCNAESecundario});
    }
}

// Reads the parameters, runs the queries and sets the images. The responsible persons must be
// loaded before pAssinaturaRodape, which reads CdsResp, and CdsPrograma is opened first because
// its active state marks the load as done.
void TQRFrm_AdendoBase::pCarrega()
{
    // The hint must yield four whole numbers; position 1 is the client, 2 the risk map and 3 the
    // addendum. Anything else ends in the exception below, which the PPRA's caller turns into its
    // abort.
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 4);
    if (!p)
        throw std::runtime_error("parâmetros inválidos");
    const qint64 cliente = (*p)[1];
    // The same pair serves both the programme's query and the responsible persons' query, so both
    // statements must keep the parameter names ID_MapRisco and ID_Adendo.
    const QVariantMap adendo{{QStringLiteral("ID_MapRisco"), (*p)[2]}, {QStringLiteral("ID_Adendo"), (*p)[3]}};
    DM1->pRetornaDataSetServer(CdsPrograma,
                               fSQLMapaPrograma(QLatin1String(m_pcmso ? kColunasPCMSO : kColunasPPRA),
                                                QLatin1String(m_pcmso ? kJuncoesPCMSO : kJuncoesPPRA)),
                               adendo);
    DM1->pRetornaDataSetServer(CdsCNAESecundario, QString::fromUtf8(kSQLCNAESecundario),
                               {{QStringLiteral("ID_Cliente"), cliente}});
    DM1->pRetornaDataSetServer(CdsResp, m_pcmso ? fSQLRespPCMSO(QLatin1String(kJuncaoRespPCMSO))
                                                : QString::fromUtf8(kSQLRespPPRA),
                               adendo);
    pAssinaturaRodape();

    // The m_endereco and m_contato passed here are the same members whose addresses fNovoRelatorio
    // gave to pages 2 to 4, so these members must live as long as the reports.
    pCarregaPrestadorCliente(CdsEmpresa, m_pcmso ? fSQLEmpresaPrograma(QStringLiteral("ID_PrestPCMSO")) : kSQLEmpresaPPRA,
                             {{QStringLiteral("ID_MapRisco"), (*p)[2]}}, CdsCliente, cliente, QRImgLogoCapa,
                             m_logosPrestador, m_logosCliente, &m_endereco, &m_contato);
}

// Chooses one signature image from the first row of CdsResp and puts it in the footers of pages 2
// to 4. Each programme has its own rule for whether the signature may appear; when it may not, the
// image stays empty.
void TQRFrm_AdendoBase::pAssinaturaRodape()
{
    QImage assinatura;
    CdsResp->First();
    if (m_pcmso) {
        // The first doctor in list order, only when the map names a
        // coordinating doctor (ResPCMSO 0).
        if (!CdsResp->IsEmpty() && fSim(fCampoCds(CdsResp, "ResPCMSO"))
            && fAssinaturaCoordenador(fCampoCds(CdsResp, "Ass_MedCoordCliente"), fCampoCds(CdsResp, "Ass_MedCoord"),
                                      !fCampoCds(CdsResp, "Img_Assinatura").isNull()))
            assinatura = fImagemAssinatura(CdsResp, QStringLiteral("Img_Assinatura"));
    } else if (!CdsResp->IsEmpty()) {
        // The addendum's professional: under the client's technical
        // permission when the client has its permissions recorded, else by
        // his role.
        const FlagsAssinatura f = fFlagsAssinatura(CdsResp);
        // Exactly one of the two is filled, and which one tells fOrigemAssinaturaRodape whether
        // the client has permissions recorded. The flags themselves are the same in both cases.
        std::optional<FlagsAssinatura> comCliente, semCliente;
        if (fCampoCds(CdsResp, "CLIENTE_AD").isNull())
            semCliente = f;
        else
            comCliente = f;
        if (fOrigemAssinaturaRodape(comCliente, semCliente) != OrigemAssinatura::Nenhuma)
            assinatura = fImagemAssinatura(CdsResp, QStringLiteral("IMG_ASSINATURA"));
    }
    // This also runs with an empty image, so a footer does not keep a picture that no rule has
    // granted.
    for (ReportImage* i : m_assinaturas)
        i->SetPicture(assinatura);
}

// --- Bands ---------------------------------------------------------------------------------------

void TQRFrm_AdendoBase::DetailBand1BeforePrint()
{
    // fCapaAdendo decides the cover's positions and texts from the photo, the site and the two
    // names; the rest of the handler only applies its answer. A change to the layout therefore
    // belongs there and not in the lines below.
    const CapaAdendo c = fCapaAdendo(m_pcmso, fCampoCds(CdsPrograma, "Foto_Fachada"), fCampoCds(CdsPrograma, "ID_Lotacao"),
                                     fTextoCds(CdsPrograma, "SedeNome"), fTextoCds(CdsPrograma, "LocalNome"));
    // The picture test avoids fetching the photo again when the cover is printed a second time.
    // For client 12 and map 34 the folder is Documentos\ID_CLI12\PPRA\ID_MR34, and it is the same
    // for both programmes.
    if (c.BaixaFachada && QRImgFachada->Picture().isNull())
        fExcDownLoadJpgServer(QStringLiteral("Documentos\\ID_CLI") + fTextoCds(CdsPrograma, "ID_Cliente")
                                  + QStringLiteral("\\PPRA\\ID_MR") + fTextoCds(CdsPrograma, "ID_MapRisco"),
                              QStringLiteral("Fachada.jpg"), QRImgFachada);
    Band* b = Relatorios[0]->findChild<Band*>(QStringLiteral("DetailBand1"));
    // The frame and the captions are not looked up in m_rotulos as the value labels are, so they
    // are found by object name inside the band.
    b->findChild<ReportShape*>(QStringLiteral("QRShpAdendoCapa"))->SetTop(c.TopoQuadro);
    for (int i = 1; i <= 4; ++i)
        b->findChild<ReportLabel*>(QStringLiteral("QRLbCapAdendo%1").arg(i))->SetTop(c.TopoLegendas);
    for (const char* n : {"QRLbNroAdendo", "QRLbDtaAdendo", "QRLbDtaIniPrograma", "QRLbDtaFinPrograma"})
        m_rotulos.value(QLatin1String(n))->SetTop(c.TopoValores);
    m_rotulos.value(QStringLiteral("QRLbCliente"))->SetTop(c.TopoCliente);
    m_rotulos.value(QStringLiteral("QRLbLocal"))->SetTop(c.TopoLocal);
    QRImgFachada->SetTop(c.TopoFoto);
    pTexto("QRLbCliente", c.Cliente);
    pTexto("QRLbLocal", c.Local);
    pTexto("QRLbNroAdendo", fTextoCds(CdsPrograma, "ID_Adendo"));
    pTexto("QRLbDtaAdendo", fDataTextoCds(CdsPrograma, "Dta_ElabAdendo"));
    pTexto("QRLbDtaIniPrograma", fDataTextoCds(CdsPrograma, "Dta_IniPrograma"));
    pTexto("QRLbDtaFinPrograma", fDataTextoCds(CdsPrograma, "Dta_FinPrograma"));
    pTexto("QRLbEmpresa", fTextoCds(CdsEmpresa, "NOME_EMPRESA"));
    // The city is the provider's, and the date is the day the addendum was drawn up, not the day
    // of printing. The declaration on page 4 uses the same pair.
    pTexto("QRLbLocalData", fLocalData(fTextoCds(CdsEmpresa, "MUNICIPIO"), fDataCds(CdsPrograma, "Dta_ElabAdendo")));
}

void TQRFrm_AdendoBase::DetailBand5BeforePrint()
{
    // A filled ID_Lotacao is what fComLocal judges by, and its answer drives the caption, the site
    // band and the site's texts together so that they cannot disagree.
    const bool comLocal = fComLocal(fCampoCds(CdsPrograma, "ID_Lotacao"));
    pTexto("QRLbCapEmpresa", comLocal ? QStringLiteral("Empresa / Sede") : QStringLiteral("Sede"));
    pTexto("QRLbSedeNome", fTextoCds(CdsPrograma, "SedeNome"));
    pTexto("QRLbSedeFantasia", fTextoCds(CdsPrograma, "SedeFantasia"));
    pTexto("QRLbSedeNro_Docto", fTextoCds(CdsPrograma, "SedeNro_Docto"));
    // The band is given no height as well as being disabled, so that it leaves no gap. The height
    // is set again on each run, so a later print with a site gets its 43 back.
    ChildBandLocal->SetHeight(comLocal ? 43 : 0);
    ChildBandLocal->SetEnabled(comLocal);
    pTexto("QRLbLocalNome", comLocal ? fTextoCds(CdsPrograma, "LocalNome") : QString());
    pTexto("QRLbLocalNro_Docto", comLocal ? fTextoCds(CdsPrograma, "LocalNro_Docto") : QString());
    pTexto("QRLbCod_CNAE", fCNAEFormatado(fCampoCds(CdsPrograma, "Cod_CNAE")));
    pTexto("QRLbDsc_CNAE", fTextoCds(CdsPrograma, "Dsc_CNAE"));
    pTexto("QRLbGrau_Risco", fTextoCds(CdsPrograma, "Grau_Risco"));
    if (m_pcmso) {
        // A null group is printed in words as "Não Há", so the field does not look forgotten.
        const QVariant grupo = fCampoCds(CdsPrograma, "Cod_CIPAGrupo");
        pTexto("QRLbCod_CIPAGrupo", grupo.isNull() ? QStringLiteral("Não Há") : grupo.toString());
    } else {
        pPreencheBandaCIPA(m_cipa, CdsPrograma, CdsCipaGrupo);
    }

    // A data set that was never opened counts as zero rows, so the loop below is not entered on
    // the strength of a count it cannot give.
    const int secundarios = CdsCNAESecundario->Active() ? CdsCNAESecundario->RecordCount() : 0;
    QStringList l;
    const QVariant idLocal = fCampoCds(CdsPrograma, "ID_Local");
    const QVariant cnae = fCampoCds(CdsPrograma, "Cod_CNAE");
    const QVariant principal = fCampoCds(CdsPrograma, "COD_CNAEPrincipal");
    // Each programme has its own rule for showing the secondary activities, fed with the same
    // count and codes. When the rule says no, the list stays empty and the band collapses just
    // below.
    if (m_pcmso ? fMostraCNAESecundarios(secundarios, idLocal, cnae, principal)
                : fMostraCNAESecundariosAdendo(secundarios, idLocal, cnae, principal))
        for (CdsCNAESecundario->First(); !CdsCNAESecundario->Eof(); CdsCNAESecundario->Next())
            l << fTextoCds(CdsCNAESecundario, "Cod_CNAE") + QStringLiteral(" - ") + fTextoCds(CdsCNAESecundario, "Descricao");
    ChildBandCNAESec->SetHeight(l.isEmpty() ? 0 : 30);
    ChildBandCNAESec->SetEnabled(!l.isEmpty());
    QRMemoCNAESec->SetLines(l);

    pPreencheLocalizacaoPrograma(CdsPrograma, m_rotulos);
    // The head count: the PPRA hides the block without a count and numbers
    // the next sections after it (AlterarTexto).
    const QuadroFuncionarios q = fQuadroFuncionarios(
        fCampoCds(CdsPrograma, "Qtde_FuncLevAdendo"), fCampoCds(CdsPrograma, "Qtde_FuncLevMAdendo"),
        fCampoCds(CdsPrograma, "Qtde_FuncLevFAdendo"), fCampoCds(CdsPrograma, "Qtde_FuncLevTAdendo"), !m_pcmso);
    // The PCMSO keeps the full height at which the band was built, while the PPRA takes the height
    // from the result, which is how the band shrinks when the head count is left out.
    ChildBandLocalizacao->SetHeight(m_pcmso ? 220 : q.AlturaBanda);
    for (ReportControl* c : m_quadro)
        c->SetEnabled(q.Bloco);
    // Bloco is tested again here and for the outsourced row, so hiding the block hides its inner
    // rows whatever their own flags say.
    for (ReportControl* c : m_quadroSexo)
        c->SetEnabled(q.Bloco && q.MostraSexo);
    for (ReportControl* c : m_quadroTerceirizados)
        c->SetEnabled(q.Bloco && q.MostraTerceirizados);
    pTexto("QRLbMasculinos", q.Masculinos);
    pTexto("QRLbFemininos", q.Femininos);
    pTexto("QRLbTerceirizados", q.Terceirizados);
    pTexto("QRLbTotal", q.Total);
    // The total is placed on both outcomes and not only when it moves, so a second print does not
    // inherit the position of the first.
    m_rotulos.value(QStringLiteral("QRLbTotal"))->SetTop(q.TotalMovido ? 181 : 141);

    // The numbering follows from whether the head count section was left out: without it the later
    // PPRA sections take other numbers, and these feed the titles of the history here and of the
    // professional on page 3.
    const NumeracaoAdendo n = fAlterarTexto(!q.Bloco);
    if (m_pcmso) {
        pTexto("QRLbTituloHistorico", QStringLiteral("1.4 - VIGÊNCIA"));
        pTexto("QRLbTituloResp", fTituloResponsaveisPCMSO(!fCampoCds(CdsPrograma, "ID_MedCoord").isNull()));
    } else {
        pTexto("QRLbTituloHistorico", n.Historico + QStringLiteral(" HISTÓRICO"));
        pTexto("QRLbTituloResp", n.Responsavel + QStringLiteral(" ASSINATURA DO RESPONSÁVEL PELA ELABORAÇÃO DO ADENDO"));
    }
    // These two labels are created only for the PPRA in pCriaEmpresa; the PCMSO's validity block
    // has no counterpart to fill.
    if (!m_pcmso) {
        pTexto("QRLbHistNroAdendo", fTextoCds(CdsPrograma, "ID_Adendo"));
        pTexto("QRLbHistDtaAdendo", fDataTextoCds(CdsPrograma, "Dta_ElabAdendo"));
    }
    pTexto("QRLbHistDtaIni", fDataTextoCds(CdsPrograma, "Dta_IniPrograma"));
    pTexto("QRLbHistDtaFin", fDataTextoCds(CdsPrograma, "Dta_FinPrograma"));

    // The provider block of page 3.
    const bool prestador = CdsEmpresa->Active() && !CdsEmpresa->IsEmpty();
    pTexto("QRLbPrestador", fTextoCds(CdsEmpresa, "NOME_EMPRESA"));
    // Address and phone are read from the data set only when it holds a row. The phone uses the
    // field's display text and not its raw value, so any formatting set on the field is kept.
    pTexto("QRLbPrestadorEndereco", prestador ? fEnderecoCompleto(CdsEmpresa, QString()) : QString());
    pTexto("QRLbPrestadorFone", prestador ? CdsEmpresa->FieldByName(QStringLiteral("FONE1"))->DisplayText() : QString());
    pTexto("QRLbPrestadorEmail", fTextoCds(CdsEmpresa, "EMAIL"));
    pTexto("QRLbPrestadorSite", fTextoCds(CdsEmpresa, "SITE"));
}

// Runs for each row of CdsResp and reads the current record without moving the cursor, which is
// left to the sub-detail. The PCMSO's texts come ready from the query, while the PPRA's register
// and position are worked out from the professional's qualifications.
void TQRFrm_AdendoBase::QRSubDetailRespBeforePrint()
{
    if (m_pcmso) {
        pTexto("QRLbRespNome", fTextoCds(CdsResp, "Nome_Med"));
        pTexto("QRLbRespCargo", fTextoCds(CdsResp, "Dsc_Especialidade"));
        pTexto("QRLbRespRegistro", fTextoCds(CdsResp, "CRM"));
        pTexto("QRLbRespResponsabilidade", fTextoCds(CdsResp, "Dsc_Resp"));
        return;
    }
    ProfissionalAdendo p;
    // Base holds what the programmes' base document also uses. The environmental engineer's three
    // columns are copied separately because they belong to the addendum's own structure.
    p.Base = fProfissionalCds(CdsResp);
    p.EngAmbiental = fCampoCds(CdsResp, "ENG_AMBIENTAL");
    p.NroCreaAmb = fTextoCds(CdsResp, "NRO_CREAAMB");
    p.UfCreaAmb = fTextoCds(CdsResp, "UF_CREAAMB");
    const CargoRegistro c = fCargoRegistroAdendo(p);
    pTexto("QRLbRespNome", p.Base.Nome);
    pTexto("QRLbRespRegistro", c.Registro);
    pTexto("QRLbRespCargo", c.Cargo);
    pTexto("QRLbRespResponsabilidade", fResponsabilidadeAdendo(p.Base.Elaboracao));
}

void TQRFrm_AdendoBase::QRBand33BeforePrint()
{
    // Page 4 filters this shared data set for the PCMSO; a filter that is still set is dropped
    // here.
    CdsResp->SetFiltered(false);
    QRMemoObjetivo->SetLines({fObjetivoAdendo(m_programa, fCampoCds(CdsPrograma, "ID_Lotacao"),
                                              fTextoCds(CdsPrograma, "SedeNome"), fTextoCds(CdsPrograma, "LocalNome"))});
    pTexto("QRLbRevisao", fTextoCds(CdsPrograma, "Revisao"));
    QRMemoDetalhamento->SetLines({fTextoCds(CdsPrograma, "Obs_Adendo")});
}

// Prepares CdsResp for the signatures. For the PCMSO only the rows with Elaboracao or Coordenacao
// equal to 0 remain, where 0 stands for yes, so a doctor with neither role gets no column.
void TQRFrm_AdendoBase::QuickRepAssinaturasBeforePrint()
{
    if (m_pcmso) {
        CdsResp->SetFilter(QStringLiteral("Elaboracao = 0 Or Coordenacao = 0"));
        CdsResp->SetFiltered(true);
    }
    // The cursor was left elsewhere by page 3 and the filter changes which row is first. The
    // emptiness test comes after both, so it speaks of the rows that will really be signed.
    CdsResp->First();
    const bool vazio = !CdsResp->Active() || CdsResp->IsEmpty();
    // With nobody to sign, the title is left blank too, so no heading stands over an empty space.
    // The section number is 14 for the PCMSO and 3 for the PPRA.
    pTexto("QRLbTituloAssinaturas", vazio ? QString()
                                          : (m_pcmso ? QStringLiteral("14.") : QStringLiteral("3."))
                                                + QStringLiteral(" Assinatura dos Responsáveis"));
}

// Fills the two signature columns of one printed row. The PPRA uses the left one only; the PCMSO
// takes up to two records of CdsResp per row and therefore moves the cursor itself.
void TQRFrm_AdendoBase::QRSubDetailAssinaturaBeforePrint()
{
    Band* s = QRSubDetailAssinatura;
    const auto preenche = [this, s](const QString& lado, const ColunaAssinatura& c, const QImage& img) {
        // The temporary byte array lives until the end of the full call, so the pointer from
        // constData is valid inside pTexto. It must not be kept in a variable for later use.
        pTexto((QStringLiteral("QRLbNome") + lado).toLatin1().constData(), c.Nome);
        pTexto((QStringLiteral("QRLbCargo") + lado).toLatin1().constData(), c.Cargo);
        pTexto((QStringLiteral("QRLbRegistro") + lado).toLatin1().constData(), c.Registro);
        pTexto((QStringLiteral("QRLbResponsabilidade") + lado).toLatin1().constData(), c.Responsabilidade);
        // Setting an empty image when the signature is not allowed matters because the same
        // control serves every row and would otherwise keep the previous person's signature.
        s->findChild<ReportImage*>(QStringLiteral("QRImgAssinatura") + lado)->SetPicture(c.Assinatura ? img : QImage());
        s->findChild<ReportShape*>(QStringLiteral("QRShpAssinatura") + lado)->SetEnabled(c.Linha);
    };
    // A PCMSO doctor's column: name, register, specialty and role.
    const auto medico = [this]() {
        ColunaAssinatura c;
        c.Nome = fTextoCds(CdsResp, "Nome_Med");
        c.Registro = fTextoCds(CdsResp, "CRM");
        c.Cargo = fTextoCds(CdsResp, "Dsc_Especialidade");
        c.Responsabilidade = fTextoCds(CdsResp, "Dsc_Resp");
        c.Assinatura = fAssinaturaCoordenador(fCampoCds(CdsResp, "Ass_MedCoordCliente"), fCampoCds(CdsResp, "Ass_MedCoord"),
                                              !fCampoCds(CdsResp, "Img_Assinatura").isNull());
        // A doctor's column keeps its line even when no image may be printed, which leaves room to
        // sign by hand.
        c.Linha = true;
        return c;
    };
    if (!m_pcmso) {
        ProfissionalAdendo p;
        p.Base = fProfissionalCds(CdsResp);
        p.EngAmbiental = fCampoCds(CdsResp, "ENG_AMBIENTAL");
        p.NroCreaAmb = fTextoCds(CdsResp, "NRO_CREAAMB");
        p.UfCreaAmb = fTextoCds(CdsResp, "UF_CREAAMB");
        preenche(QStringLiteral("E"), fColunaAssinaturaAdendo(p), fImagemAssinatura(CdsResp, QStringLiteral("IMG_ASSINATURA")));
        // The right side is cleared explicitly with an empty column, and the separator goes with
        // it, since there is nobody to set apart.
        preenche(QStringLiteral("D"), ColunaAssinatura(), QImage());
        s->findChild<ReportShape*>(QStringLiteral("QRShpSeparador"))->SetEnabled(false);
        return;
    }
    // Two doctors a row: the left one, then the next when it is another.
    preenche(QStringLiteral("E"), medico(), fImagemAssinatura(CdsResp, QStringLiteral("Img_Assinatura")));
    // The left doctor's id has to be taken before Next, because afterwards the fields belong to
    // the following record. For the same reason the left column is filled first.
    const QVariant esquerda = fCampoCds(CdsResp, "ID_Profissional");
    // Moving on here uses up the record shown on the right, so it is not printed again on the left
    // of the next row: doctors A, B and C give A with B, then C alone. If the next record is the
    // same doctor again, the right side stays empty.
    CdsResp->Next();
    const bool direita = !CdsResp->Eof() && fCampoCds(CdsResp, "ID_Profissional") != esquerda;
    preenche(QStringLiteral("D"), direita ? medico() : ColunaAssinatura(),
             direita ? fImagemAssinatura(CdsResp, QStringLiteral("Img_Assinatura")) : QImage());
    s->findChild<ReportShape*>(QStringLiteral("QRShpSeparador"))->SetEnabled(direita);
}

// Fills the declaration's closing lines. QRLbSublocacao is handled on both outcomes, hidden and
// emptied when there is no site to name, so nothing remains from an earlier print.
void TQRFrm_AdendoBase::ChildBand2BeforePrint()
{
    pTexto("QRLbDataAssinatura", fLocalData(fTextoCds(CdsEmpresa, "MUNICIPIO"), fDataCds(CdsPrograma, "Dta_ElabAdendo")));
    pTexto("QRLbEmpresaDecl", QStringLiteral("Empresa: ") + fTextoCds(CdsPrograma, "SedeNome"));
    // The PPRA's declaration names the site; the PCMSO's never does.
    const bool local = !m_pcmso && fComLocal(fCampoCds(CdsPrograma, "ID_Lotacao"));
    ReportLabel* sub = m_rotulos.value(QStringLiteral("QRLbSublocacao"));
    sub->SetEnabled(local);
    sub->SetCaption(local ? QStringLiteral("Sublocação: ") + fTextoCds(CdsPrograma, "LocalNome") : QString());
}

#ifdef VEMO_ADENDO_PCMSO
// The define settles which of the two classes this build registers, so each package built from
// this source offers only the addendum of its own programme.
VEMO_REGISTER_CLASS(TQRFrm_PCMSOAdendoBase);
#else
VEMO_REGISTER_CLASS(TQRFrm_PPRAAdendoBase);
#endif

} // namespace vemo::packs

#include "moc_UQR_AdendoBase.cpp"
