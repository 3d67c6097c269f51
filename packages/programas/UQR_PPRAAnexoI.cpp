/*
 * Builds and fills the printed risk table of one map (the PPRA's "Tabela I"), or the same table
 * for one of its addenda when m_adendo is set. The constructor creates the datasets and lays out
 * three reports; the data is read later, when the composite asks for its reports and pCarregaAnexo
 * runs. CdsAnexoPPRA drives the main report, one row per environment, position and agent, and its
 * groups' BeforePrint handlers look up the matching details through row indexes built after the
 * load. Those handlers find controls by name and some bands by their place in the chain, so the
 * layout code and the handlers have to change together. Page header and footer are filled once on
 * the first report and copied to the others.
 */
#include "UQR_PPRAAnexoI.h"

#include "UTabelaAvaliacao.h"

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
#include "platform/report/ReportSysData.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// --- Queries ---------------------------------------------------------------------------------
// Every query reads one map, bound as :ID_MapRisco.

// The map, its client and the general opinion.
const char* const kSQLPPRA =
    "SELECT MR.ID_Empresa, MR.ID_Cliente, MR.ID_MapRisco, MR.ID_Local, MR.ID_CNAE, MR.Dta_IniPPRA, MR.Dta_FinPPRA,"
    " MR.Tipo_QtdeFunc, MR.ID_PrestPPRA, MR.ID_RespAmbPPP, AD.Conc_PPRA, P.Nome, P.Nro_Docto, P.Tipo_End,"
    " P.Endereco, P.End_Nro, P.Complemento, P.Bairro, P.Cep, P.UF"
    " FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = MR.ID_Cliente"
    " LEFT JOIN Cli_MRAd AD ON AD.ID_MapRisco = MR.ID_MapRisco"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

// The table's rows: environment × position × agent, outer joined so that an
// environment without positions and a position without risks still give a
// row.
const char* const kSQLAnexoPPRA =
    "SELECT ML.ID_MapRisco, ML.ID_Lotacao, MC.ID_Cargo, MRR.ID_Risco, MRR.ID_Agente, MRR.ID_Levantamento,"
    " COALESCE(ML.Posicao, 9999) AS POSICAO_Lotacao, COALESCE(MC.Posicao, 9999) AS POSICAO_Cargo,"
    " L.Descricao AS Dsc_Lotacao, L.codAmb, L.Cod_Setor, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo,"
    " R.Descricao AS DSC_RISCO, A.codFatRis, A.Descricao AS DSC_AGENTE, A.Tipo_Limite,"
    " ML.ID_GHE AS ID_GHELotacao, GL.Descricao AS DSC_GHELotacao, MC.ID_GHE AS ID_GHECargo,"
    " GC.Descricao AS DSC_GHECargo"
    " FROM Cli_MRLotacoes ML"
    " LEFT JOIN Cli_MRCargos MC ON MC.ID_MapRisco = ML.ID_MapRisco AND MC.ID_Lotacao = ML.ID_Lotacao"
    " LEFT JOIN Cli_MRRiscos MRR ON MRR.ID_MapRisco = MC.ID_MapRisco AND MRR.ID_Lotacao = MC.ID_Lotacao"
    " AND MRR.ID_Cargo = MC.ID_Cargo"
    " LEFT JOIN Cli_Lotacoes L ON L.ID_Lotacao = ML.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = MC.ID_Cargo"
    " LEFT JOIN Riscos R ON R.ID_Risco = MRR.ID_Risco"
    " LEFT JOIN Agentes A ON A.ID_Risco = MRR.ID_Risco AND A.ID_Agente = MRR.ID_Agente"
    " LEFT JOIN GHE GL ON GL.ID_GHE = ML.ID_GHE"
    " LEFT JOIN GHE GC ON GC.ID_GHE = MC.ID_GHE"
    " WHERE ML.ID_MapRisco = :ID_MapRisco AND (MRR.PPRA IS NULL OR MRR.PPRA = 0) AND ML.Status <> 2"
    " ORDER BY POSICAO_Lotacao, Dsc_Lotacao, ML.ID_Lotacao, POSICAO_Cargo, Dsc_Cargo, MC.ID_Cargo, MRR.ID_Risco,"
    " DSC_AGENTE, MRR.ID_Agente";

// The addendum's table (:ID_Adendo): the environments it took up, their
// positions taken up with them and their risks, with each level's survey,
// creation, last survey and option, for the origin and status texts; the
// kept environments first, then the included, then the excluded.
const char* const kSQLAnexoAdendo =
    "SELECT ML.ID_MapRisco, ML.ID_Lotacao, MC.ID_Cargo, MRR.ID_Risco, MRR.ID_Agente, MRR.ID_Levantamento,"
    " COALESCE(ML.Posicao, 9999) AS POSICAO_Lotacao, COALESCE(MC.Posicao, 9999) AS POSICAO_Cargo,"
    " L.Descricao AS Dsc_Lotacao, L.codAmb, L.Cod_Setor, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo,"
    " R.Descricao AS DSC_RISCO, A.codFatRis, A.Descricao AS DSC_AGENTE, A.Tipo_Limite,"
    " ML.ID_GHE AS ID_GHELotacao, GL.Descricao AS DSC_GHELotacao, MC.ID_GHE AS ID_GHECargo,"
    " GC.Descricao AS DSC_GHECargo, ML.ID_Adendo, CMRADO.Dta_LevPPRA AS Dta_LevAdendoPPRA,"
    " ML.ID_Levantamento AS ID_LevantamentoLotacao, ML.ID_Adendo AS ID_AdendoLotacao,"
    " ML.ID_AdendoSeq AS ID_AdendoSeqLotacao, ML.Opc_Adendo AS Opc_AdendoLotacao,"
    " MC.ID_Levantamento AS ID_LevantamentoCargo, MC.ID_Adendo AS ID_AdendoCargo,"
    " MC.ID_AdendoSeq AS ID_AdendoSeqCargo, MC.Opc_Adendo AS Opc_AdendoCargo,"
    " MRR.ID_Levantamento AS ID_LevantamentoRisco, MRR.ID_Adendo AS ID_AdendoRisco,"
    " MRR.ID_AdendoSeq AS ID_AdendoSeqRisco, MRR.Opc_Adendo AS Opc_AdendoRisco,"
    " CASE WHEN ML.Opc_Adendo <> 0 THEN 0 WHEN ML.ID_Levantamento < ML.ID_AdendoSeq THEN 2 ELSE 1 END"
    " AS Ordem_StatusLotacao"
    " FROM Cli_MRLotacoes ML"
    " LEFT JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = ML.ID_MapRisco AND CMRADO.ID_Adendo = ML.ID_AdendoSeq"
    " LEFT JOIN Cli_MRCargos MC ON MC.ID_MapRisco = ML.ID_MapRisco AND MC.ID_Lotacao = ML.ID_Lotacao"
    " AND MC.ID_AdendoSeq = ML.ID_AdendoSeq"
    " LEFT JOIN Cli_MRRiscos MRR ON MRR.ID_MapRisco = MC.ID_MapRisco AND MRR.ID_Lotacao = MC.ID_Lotacao"
    " AND MRR.ID_Cargo = MC.ID_Cargo"
    " LEFT JOIN Cli_Lotacoes L ON L.ID_Lotacao = ML.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = MC.ID_Cargo"
    " LEFT JOIN Riscos R ON R.ID_Risco = MRR.ID_Risco"
    " LEFT JOIN Agentes A ON A.ID_Risco = MRR.ID_Risco AND A.ID_Agente = MRR.ID_Agente"
    " LEFT JOIN GHE GL ON GL.ID_GHE = ML.ID_GHE"
    " LEFT JOIN GHE GC ON GC.ID_GHE = MC.ID_GHE"
    " WHERE ML.ID_MapRisco = :ID_MapRisco AND ML.ID_AdendoSeq = :ID_Adendo AND (MRR.PPRA IS NULL OR MRR.PPRA = 0)"
    " ORDER BY POSICAO_Lotacao, Ordem_StatusLotacao DESC, ML.ID_Lotacao, Dsc_Lotacao, POSICAO_Cargo, Dsc_Cargo,"
    " MC.ID_Cargo, MRR.ID_Risco, DSC_AGENTE, MRR.ID_Agente, MRR.ID_Levantamento";

// An addendum's professional for the footer: the map's environmental
// responsible when named, else the last elaborator of its PPRA.
const char* const kSQLProfRespAdendo =
    "SELECT P.ID_Pessoa, P.Nome, PC.Assinatura, PC.Img_Assinatura, CA.Ass_ProfTec"
    " FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = COALESCE(MR.ID_RespAmbPPP, (SELECT MAX(CR.ID_Profissional)"
    " FROM Cli_RespPPRA CR WHERE CR.ID_MapRisco = MR.ID_MapRisco AND CR.Elaboracao = 0))"
    " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = MR.ID_Cliente"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

// An addendum's environment and position measures: those of the survey the
// level came from (a kept level keeps its earlier survey).
const char* const kCondicaoMedLotacaoAdendo =
    " AND MC.ID_Levantamento = (SELECT ML.ID_Levantamento FROM Cli_MRLotacoes ML WHERE ML.ID_MapRisco = MC.ID_MapRisco"
    " AND ML.ID_Lotacao = MC.ID_Lotacao AND ML.ID_AdendoSeq = :ID_Adendo)";
// The fragment is appended to the WHERE of fSQLMedControle, so it relies on that query naming its
// measures table MC; the inner table takes the alias C to keep the two apart. The comparison is
// with a single value, so map, environment, position and addendum together must pick one row of
// Cli_MRCargos.
const char* const kCondicaoMedCargoAdendo =
    " AND MC.ID_Levantamento = (SELECT C.ID_Levantamento FROM Cli_MRCargos C WHERE C.ID_MapRisco = MC.ID_MapRisco"
    " AND C.ID_Lotacao = MC.ID_Lotacao AND C.ID_Cargo = MC.ID_Cargo AND C.ID_AdendoSeq = :ID_Adendo)";

// A risk's evaluation and its technical opinion, when it has one (the risks
// of the PPRA).
const char* const kSQLRiscosAD =
    "SELECT R.ID_MapRisco, R.ID_Lotacao, R.ID_Cargo, R.ID_Risco, R.ID_Agente, R.ID_Levantamento, R.Nivel_Obtido1,"
    " R.Nivel_Obtido2, R.Exposicao_Diaria, R.Limite_Tolerancia, R.ID_UniMedida, U.Descricao AS DSC_UNIMEDIDA,"
    " R.ID_Equipamento, E.Descricao AS DSC_EQUIPAMENTO, R.ID_TecUtilizada, T.Descricao AS DSC_TECUTILIZADA,"
    " R.Exp_Frequencia, R.Exp_Intensidade, R.Grau_Risco, R.Insalubre, R.InsalubrePct, R.Periculoso,"
    " R.PericulosoPct, RA.Conc_PPRA"
    " FROM Cli_MRRiscos R"
    " LEFT JOIN Uni_Medida U ON U.ID_UniMedida = R.ID_UniMedida"
    " LEFT JOIN Tec_Utilizadas T ON T.ID_TecUtilizada = R.ID_TecUtilizada"
    " LEFT JOIN Equipamentos E ON E.ID_Equipamento = R.ID_Equipamento"
    " LEFT JOIN Cli_MRRiscosAd RA ON RA.ID_MapRisco = R.ID_MapRisco AND RA.ID_Lotacao = R.ID_Lotacao"
    " AND RA.ID_Cargo = R.ID_Cargo AND RA.ID_Agente = R.ID_Agente AND RA.ID_Levantamento = R.ID_Levantamento"
    " WHERE R.ID_MapRisco = :ID_MapRisco AND R.PPRA = 0";

// The professional responsible for the environmental records, with the
// client's permission to print scanned signatures.
const char* const kSQLProfResp =
    "SELECT P.ID_Pessoa, P.Nome, PC.Assinatura, PC.Img_Assinatura, CA.Ass_ProfTec"
    " FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = MR.ID_RespAmbPPP"
    " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = MR.ID_Cliente"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

// The provider of the PPRA with its logo flag and municipality.
const char* const kSQLEmpresa =
    "SELECT E.ID_Pessoa, E.Nome, E.Tipo_End, E.Endereco, E.End_Nro, E.Complemento, E.Bairro,"
    " M.Nome AS MUNICIPIO, E.UF, E.Cep, E.Fone1, E.Email, E.Site, ECFG.Logotipop"
    " FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas E ON E.ID_Pessoa = MR.ID_PrestPPRA"
    " LEFT JOIN Emp_Cfg ECFG ON ECFG.ID_Empresa = E.ID_Pessoa"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = E.Cod_Municipio"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

// The client with its logo flag and the site the map evaluates (ID_Local,
// 0 for the head office).
const char* const kSQLCliente =
    "SELECT C.ID_Pessoa, C.Nome, CA.Logotipop, L.Descricao AS Dsc_Local"
    " FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = MR.ID_Cliente"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = C.ID_Pessoa"
    " LEFT JOIN Cli_Lotacoes L ON L.ID_Lotacao = MR.ID_Local AND MR.ID_Local <> 0"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

// --- Layout ----------------------------------------------------------------------------------

constexpr double kLargura = 718;
// Column names reach this helper in differing case: the query selects MR.ID_MapRisco while callers
// also ask for "ID_MAPRISCO". The lookup therefore depends on FieldByName ignoring case.
QString texto(ClientDataSet* c, const char* campo)
{
    return c->FieldByName(QLatin1String(campo))->AsString();
}

// Keeps the field as a QVariant, so a null stays distinguishable from 0 or an empty text. Index
// keys and the origin and status helpers are fed through this one for that reason.
QVariant valor(ClientDataSet* c, const char* campo)
{
    return c->FieldByName(QLatin1String(campo))->Value();
}

// A null or non-numeric value comes back as 0, because QVariant::toLongLong yields 0 when it
// cannot convert. Use valor where null must be told from 0.
qint64 inteiro(ClientDataSet* c, const char* campo)
{
    return c->FieldByName(QLatin1String(campo))->Value().toLongLong();
}

// The page header and footer of one of the composite's reports.
CabecalhoPrograma fCriaCabecalhoPrograma(Report* r, const QString& sTitulo, TQRFrm_Documento* Form,
                                         bool bAdendo = false)
{
    // The returned struct holds just the controls that pCabecalhoRodape fills after the load. The
    // heading labels are not in it, so code that needs one later has to find it by its object
    // name.
    CabecalhoPrograma c;
    Band* cab = r->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 118);
    c.logoPrestador = cab->Add<ReportImage>(QStringLiteral("QRImgLogoPrestador"), 0, 0, 110, 60);
    c.logoCliente = cab->Add<ReportImage>(QStringLiteral("QRImgLogoCliente"), kLargura - 110, 0, 110, 60);
    for (ReportImage* i : {c.logoPrestador, c.logoCliente}) {
        i->SetStretch(true);
        i->SetKeepAspect(true);
        i->SetCenter(true);
    }
    // The headings sit between the two logos: they start at 115 and are 718 - 230 = 488 wide, so
    // they end at 603. The left logo ends at 110 and the right one starts at 608, which leaves 5
    // units free on both sides.
    const auto centro = [&](const char* nome, double y, double h, const QString& t, const QFont& f) {
        auto* l = cab->Add<ReportLabel>(QLatin1String(nome), 115, y, kLargura - 230, h);
        l->SetFont(f);
        l->SetCaption(t);
        l->SetAlignment(Qt::AlignHCenter);
        return l;
    };
    // The addendum's table names its programme and table and, in place of
    // the title, the addendum (filled page by page).
    centro("QRLbPrograma", 4, 18,
           bAdendo ? QStringLiteral("PPRA - PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS")
                   : QStringLiteral("PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS"),
           ReportFont(QStringLiteral("Arial"), 11, fsBold));
    centro("QRLbAntecipacao", 22, 16,
           bAdendo ? QStringLiteral("TABELA I - ANTECIPAÇÃO, RECONHECIMENTO E AVALIAÇÃO DE RISCOS")
                   : QStringLiteral("ANTECIPAÇÃO, RECONHECIMENTO E AVALIAÇÃO DE RISCOS"),
           ReportFont(QStringLiteral("Arial"), 9, fsBold));
    // The object name changes with the mode, not just the text: CriaTabela looks up "QRLbAdendo"
    // to fill it page by page, and that name exists only when bAdendo is true. The caption starts
    // empty in that case.
    centro(bAdendo ? "QRLbAdendo" : "QRLbTitulo", 40, 18, bAdendo ? QString() : sTitulo,
           ReportFont(QStringLiteral("Arial"), 11, fsBold));
    // Wraps and is 32 high because the caption can hold the client and, after a line break, the
    // evaluated site. Its width of 588 stops 2 units short of the page number, which starts at
    // 590.
    c.cliente = cab->Add<ReportLabel>(QStringLiteral("QRLbCliente"), 0, 66, kLargura - 130, 32);
    c.cliente->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    c.cliente->SetWordWrap(true);
    auto* pagina = cab->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), kLargura - 128, 66, 128, 14);
    pagina->SetData(SysDataKind::PageNumber);
    pagina->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    pagina->SetAlignment(Qt::AlignRight);
    // The lambda keeps a bare pointer to the form. The report is created with that same form as
    // its owner, so the handler depends on the form living as long as the report does.
    pagina->OnPrint = [Form](TextControl& ctl, QString& t) { Form->QRSysDataNro_PaginaPrint(ctl, t); };
    cab->Add<ReportShape>(QString(), 0, 110, kLargura, 2)->SetShape(ShapeType::HorLine);

    Band* rod = r->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 92);
    rod->Add<ReportShape>(QString(), 0, 2, kLargura, 2)->SetShape(ShapeType::HorLine);
    c.assinatura = rod->Add<ReportImage>(QStringLiteral("QRImgAssinatura"), kLargura / 2 - 90, 6, 180, 50);
    c.assinatura->SetStretch(true);
    c.assinatura->SetKeepAspect(true);
    c.assinatura->SetCenter(true);
    c.endereco = rod->Add<ReportLabel>(QStringLiteral("QRLbEndereco"), 0, 58, kLargura, 14);
    c.contato = rod->Add<ReportLabel>(QStringLiteral("QRLbContato"), 0, 74, kLargura, 14);
    for (ReportLabel* l : {c.endereco, c.contato}) {
        l->SetFont(ReportFont(QStringLiteral("Arial"), 7));
        l->SetAlignment(Qt::AlignHCenter);
    }
    return c;
}

// Shared settings of the three reports. Cds may be null, as it is for the outsourced employees,
// whose report is given no dataset. PrintIfEmpty is left to the caller, because the main report
// and the other two need opposite values.
Report* fNovoRelatorio(QObject* Dono, const char* sNome, ClientDataSet* Cds)
{
    auto* r = new Report(Dono);
    r->setObjectName(QLatin1String(sNome));
    r->SetReportTitle(QStringLiteral("Vemo® q5 - Tabela I PPRA"));
    r->SetDataSet(Cds);
    r->SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));
    r->PreviewOptions().maximized = true;
    r->PreviewOptions().zoom = 100;
    return r;
}

} // namespace

// The order matters: the datasets must exist before the Cria methods, which hand them to the
// reports, and m_listas must have its data before CriaTabela asks it for bands. No query runs
// here; m_adendo is fixed at construction and decides the layout, the SQL and the meaning of the
// parameters.
TQRFrm_PPRAAnexoI::TQRFrm_PPRAAnexoI(bool bAdendo) : m_adendo(bAdendo)
{
    setObjectName(bAdendo ? QStringLiteral("QRFrm_PPRAAdendoAnexoI") : QStringLiteral("QRFrm_PPRAAnexoI"));
    SetCaption(QStringLiteral("Vemo® q5 - Tabela I PPRA"));
    // Walks pairs of member address and object name so that one loop creates and assigns the
    // datasets. They are created with the form as owner, which is what lets
    // QRCompositeReport1AddReports find them again among the form's direct children when it has to
    // close them. A new dataset member must be added to this list, or its pointer stays unset.
    for (auto [cds, nome] : {std::pair{&CdsPPRA, "CdsPPRA"},
                             {&CdsAnexoPPRA, "CdsAnexoPPRA"},
                             {&CdsLotacoesAD, "CdsLotacoesAD"},
                             {&CdsLotacoes_MedControle, "CdsLotacoes_MedControle"},
                             {&CdsCargosAD, "CdsCargosAD"},
                             {&CdsCargos_MedControle, "CdsCargos_MedControle"},
                             {&CdsRiscosAD, "CdsRiscosAD"},
                             {&CdsEquipUtilizados, "CdsEquipUtilizados"},
                             {&CdsProfResp, "CdsProfResp"},
                             {&CdsEmpresa, "CdsEmpresa"},
                             {&CdsCliente, "CdsCliente"},
                             {&CdsTmp, "CdsTmp"},
                             {&CdsFuncionariosTerceirizados, "CdsFuncionariosTerceirizados"}})
        *cds = fNovoCdsFicha(this, nome);
    m_listas.CriaDados(this);

    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(QStringLiteral("Vemo® q5 - Tabela I PPRA"));
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->PreviewOptions().zoom = 100;
    // The load hangs on this callback, so building the form touches no data and needs no
    // parameters yet.
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };

    CriaTabela();
    CriaEquipamentos();
    CriaTerceirizados();
}

void TQRFrm_PPRAAnexoI::FormClose()
{
    // The search stops at direct children, so a data module owned by something deeper is left
    // alone. With none found, findChild returns null and delete does nothing; otherwise the
    // destructor also takes the object out of the form's child list.
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

// --- The table -------------------------------------------------------------------------------

void TQRFrm_PPRAAnexoI::CriaTabela()
{
    // Bands are chained: a band added with AddChild prints after the one it was added to, so the
    // order of these calls is the order on paper. Three nested groups follow, environment,
    // position and risk, whose expressions match the sort order of the table's query. Without that
    // order one environment or position would be split into several blocks.
    QuickRep1 = fNovoRelatorio(this, "QuickRep1", CdsAnexoPPRA);
    // A map whose query gives no rows still prints, which keeps the header and the general opinion
    // on paper. The handlers tied to this report must therefore cope with an empty CdsAnexoPPRA.
    QuickRep1->SetPrintIfEmpty(true);
    m_cabecalhos[0] = fCriaCabecalhoPrograma(QuickRep1, QStringLiteral("PPRA - TABELA I"), this, m_adendo);
    if (m_adendo) {
        // PageHeaderBand2BeforePrint: the addendum of the page's row.
        auto* adendo = QuickRep1->findChild<ReportLabel*>(QStringLiteral("QRLbAdendo"));
        // The addendum's number and date come from whichever row is current when the page begins.
        // The test for an active, non-empty dataset is needed because this report also prints
        // without rows; the label is then blanked instead of keeping an earlier text.
        QuickRep1->findChild<Band*>(QStringLiteral("PageHeaderBand1"))->BeforePrint = [this, adendo](Band&, bool&) {
            adendo->SetCaption(CdsAnexoPPRA->Active() && !CdsAnexoPPRA->IsEmpty()
                                   ? fRotuloAdendoAnexo(valor(CdsAnexoPPRA, "ID_Adendo"),
                                                        valor(CdsAnexoPPRA, "Dta_LevAdendoPPRA"))
                                   : QString());
        };
    }
    // An origin and status row: "ORIGEM" and "STATUS" with their values.
    const auto origemStatus = [](Band* b, double y, const char* sOrigem, const char* sStatus) {
        // The row is cut into two halves of 359: a 150 wide caption and a value of 209 in both.
        // The names are passed in because the same layout serves the environment, the position and
        // the risk, and their handlers find the value cells by those names.
        fLegendaTabela(b, 0, y, 150, 21, QStringLiteral("ORIGEM"));
        fCelulaTabela(b, QLatin1String(sOrigem), 150, y, kLargura / 2 - 150, 21);
        fLegendaTabela(b, kLargura / 2, y, 150, 21, QStringLiteral("STATUS"));
        fCelulaTabela(b, QLatin1String(sStatus), kLargura / 2 + 150, y, kLargura / 2 - 150, 21);
    };

    const auto lista = [](Band* anterior, const QString& sNome, const QString& sItem, const QString& sTitulo,
                          const ColunasLista& colunas) {
        return fNovaListaTabela(anterior, sNome, sItem, sTitulo, colunas);
    };
    const ColunasLista numeroDescricao = fColunasNumeroDescricao(kLargura);
    const double meia = kLargura / 2;
    // The number passed as primeira is where the band's photo numbering starts: the first band of
    // a level begins at 1 and the second at 3. The two bands share one prefix, so pFotosTabela can
    // treat them as a single run of photos.
    const auto fotos = [](Band* anterior, const char* nome, const char* prefixo, int primeira, double altura,
                          const QString& sTitulo = {}) {
        return fFotosTabela(anterior, nome, prefixo, primeira, altura, kLargura, sTitulo);
    };

    // Environment.
    QRGroupLotacao = QuickRep1->AddGroup(QStringLiteral("QRGroupLotacao"),
                                         m_adendo ? QStringLiteral("ID_Lotacao+Dsc_Lotacao+POSICAO_Lotacao+Opc_AdendoLotacao")
                                                  : QStringLiteral("ID_Lotacao+Dsc_Lotacao+POSICAO_Lotacao"),
                                         40);
    // A new environment starts a new page. In the addendum the group expression also holds
    // Opc_AdendoLotacao, so rows of one environment that differ in that option open separate
    // blocks, each with its own origin and status, instead of being merged under the first.
    QRGroupLotacao->SetForceNewPage(true);
    ChildBandLotacao_Titulo = QRGroupLotacao->AddChild(QStringLiteral("ChildBandLotacao_Titulo"), 22);
    fLegendaTabela(ChildBandLotacao_Titulo, 0, 0, 150, 22, QStringLiteral("Ambiente de Trabalho"));
    fCelulaTabela(ChildBandLotacao_Titulo, QStringLiteral("QRLbLotacao"), 150, 0, kLargura - 150, 22);
    ChildBandGHE = ChildBandLotacao_Titulo->AddChild(QStringLiteral("ChildBandGHE"), 38);
    fLegendaTabela(ChildBandGHE, 0, 8, 150, 22, QStringLiteral("GHE"));
    fCelulaTabela(ChildBandGHE, QStringLiteral("QRLbGHE"), 150, 8, kLargura - 150, 22);
    // Remembers the band the description has to hang from. The addendum slips the origin and
    // status band in between, so the next AddChild must start from that one; hanging it from
    // ChildBandGHE in both modes would break the single chain.
    Band* antesArea = ChildBandGHE;
    if (m_adendo) {
        ChildBandOrigemAdendoLotacao = ChildBandGHE->AddChild(QStringLiteral("ChildBandOrigemAdendoLotacao"), 25);
        origemStatus(ChildBandOrigemAdendoLotacao, 2, "QRLbOrigemLotacao", "QRLbStatusLotacao");
        antesArea = ChildBandOrigemAdendoLotacao;
    }
    ChildBandAreaAproximada = antesArea->AddChild(QStringLiteral("ChildBandAreaAproximada"), 42);
    fLegendaTabela(ChildBandAreaAproximada, 0, 0, kLargura, 21, QStringLiteral("Descrição do Ambiente"));
    fLegendaTabela(ChildBandAreaAproximada, 0, 21, 150, 21, QStringLiteral("Área Aproximada (m²)"));
    fCelulaTabela(ChildBandAreaAproximada, QStringLiteral("QRLbArea"), 150, 21, kLargura - 150, 21);
    ChildBandDescricaoAmbiente = fConstrucaoTabela(ChildBandAreaAproximada, kLargura);
    ChildBandLotacao_Compl = ChildBandDescricaoAmbiente->AddChild(QStringLiteral("ChildBandLotacao_Compl"), 21);
    fLegendaTabela(ChildBandLotacao_Compl, 0, 0, kLargura, 21, QStringLiteral("Complemento"));
    ChildBandLotacao_ComplTexto = ChildBandLotacao_Compl->AddChild(QStringLiteral("ChildBandLotacao_ComplTexto"), 40);
    fMemoTabela(ChildBandLotacao_ComplTexto, QStringLiteral("QRRichCompl_Ambiente"), 4, 4, kLargura - 8, 16, true);
    // The height is decided in its own handler instead of the group's, because it depends on how
    // many lines the memo holds once the group's handler has given it the text.
    ChildBandLotacao_ComplTexto->BeforePrint = [this](Band& b, bool&) { ChildBandLotacao_ComplTextoBeforePrint(b); };
    ChildBandLotacao_Fotos = fotos(ChildBandLotacao_ComplTexto, "ChildBandLotacao_Fotos", "FotoLotacao", 1, 260,
                                    m_adendo ? QStringLiteral("Fotos da Lotação") : QStringLiteral("Fotos do Ambiente"));
    ChildBandLotacao_Fotos2 = fotos(ChildBandLotacao_Fotos, "ChildBandLotacao_Fotos2", "FotoLotacao", 3, 235);
    m_medLotacao = lista(ChildBandLotacao_Fotos2, QStringLiteral("ChildBandLotacao_MedControle"),
                         QStringLiteral("ChildBandLotacao_MedContoleItem"),
                         m_adendo ? QStringLiteral("Medidas de Controle Propostas ao Ambiente de Trabalho")
                                  : QStringLiteral("Medidas de Controle Propostas ao Ambiente"),
                         numeroDescricao);
    m_medLotacao.memos[0]->SetWidth(kLargura - 4);
    // The title and item bands of the list are also kept as members of the form, while
    // m_medLotacao keeps the whole structure that pListaMedidas fills for each environment.
    ChildBandLotacao_MedControle = m_medLotacao.titulo;
    ChildBandLotacao_MedContoleItem = m_medLotacao.itens;
    QRGroupLotacao->BeforePrint = [this](Band&, bool&) { QRGroupLotacaoBeforePrint(); };

    // Position.
    QRGroupCargo = QuickRep1->AddGroup(QStringLiteral("QRGroupCargo"),
                                       m_adendo ? QStringLiteral("ID_Cargo+Dsc_Cargo+POSICAO_Cargo+Opc_AdendoCargo")
                                                : QStringLiteral("ID_Cargo+Dsc_Cargo+POSICAO_Cargo"),
                                       8);
    ChildBandCargo_Titulo = QRGroupCargo->AddChild(QStringLiteral("ChildBandCargo_Titulo"), 22);
    fLegendaTabela(ChildBandCargo_Titulo, 0, 0, 150, 22, m_adendo ? QStringLiteral("CARGO") : QStringLiteral("Cargo"));
    fCelulaTabela(ChildBandCargo_Titulo, QStringLiteral("QRLbCargo"), 150, 0, kLargura - 150, 22);
    ChildBandGHECargo = ChildBandCargo_Titulo->AddChild(QStringLiteral("ChildBandGHECargo"), 23);
    fLegendaTabela(ChildBandGHECargo, 0, 0, 150, 22, QStringLiteral("GHE"));
    fCelulaTabela(ChildBandGHECargo, QStringLiteral("QRLbGHECargo"), 150, 0, kLargura - 150, 22);
    // Same device as for the environment: the activity band hangs from the origin band in the
    // addendum and from the GHE band otherwise. QRGroupCargoBeforePrint repeats this choice to
    // find the activity band again.
    Band* antesAtividade = ChildBandGHECargo;
    if (m_adendo) {
        ChildBandOrigemAdendoCargo = ChildBandGHECargo->AddChild(QStringLiteral("ChildBandOrigemAdendoCargo"), 25);
        origemStatus(ChildBandOrigemAdendoCargo, 2, "QRLbOrigemCargo", "QRLbStatusCargo");
        antesAtividade = ChildBandOrigemAdendoCargo;
    }
    // This band and the next two are not stored in members. QRGroupCargoBeforePrint reaches them
    // by stepping through ChildBand() from the band before, in the order activity, text, working
    // hours. A band inserted among them shifts that walk, and the lookups by name would then
    // search the wrong band.
    Band* atividade = antesAtividade->AddChild(QStringLiteral("ChildBandCargo_Atividade"), 21);
    fLegendaTabela(atividade, 0, 0, kLargura - 200, 21, QStringLiteral("Atividade"));
    fLegendaTabela(atividade, kLargura - 200, 0, 60, 21, QStringLiteral("CBO"));
    fCelulaTabela(atividade, QStringLiteral("QRLbCBO"), kLargura - 140, 0, 140, 21);
    Band* atividadeTexto = atividade->AddChild(QStringLiteral("ChildBandCargo_AtividadeTexto"), 22);
    fMemoTabela(atividadeTexto, QStringLiteral("QRRichAtividade"), 4, 3, kLargura - 8, 16, true);
    Band* jornada = atividadeTexto->AddChild(QStringLiteral("ChildBandCargo_JornadaTotal"), 42);
    fLegendaTabela(jornada, 0, 0, meia, 21, QStringLiteral("Jornada de Trabalho (hh:mm)"));
    fLegendaTabela(jornada, meia, 0, meia, 21, QStringLiteral("Total de Funcionários"));
    fCelulaTabela(jornada, QStringLiteral("QRLbJornada"), 0, 21, meia, 21);
    fCelulaTabela(jornada, QStringLiteral("QRLbQtdeFunc"), meia, 21, meia, 21);
    ChildBandCargo_Fotos = fotos(jornada, "ChildBandCargo_Fotos", "FotoCargo", 1, 261, QStringLiteral("Fotos do Cargo"));
    ChildBandCargo_Fotos2 = fotos(ChildBandCargo_Fotos, "ChildBandCargo_Fotos2", "FotoCargo", 3, 235);
    m_medCargo = lista(ChildBandCargo_Fotos2, QStringLiteral("ChildBandCargo_MedControle"),
                       QStringLiteral("ChildBandCargo_MedContoleItem"),
                       QStringLiteral("Medidas de Controle Propostas ao Cargo"), numeroDescricao);
    m_medCargo.memos[0]->SetWidth(kLargura - 4);
    ChildBandCargo_MedControle = m_medCargo.titulo;
    ChildBandCargo_MedContoleItem = m_medCargo.itens;
    QRGroupCargo->BeforePrint = [this](Band&, bool&) { QRGroupCargoBeforePrint(); };

    // Risk.
    QRGroupRisco = QuickRep1->AddGroup(QStringLiteral("QRGroupRisco"),
                                       m_adendo ? QStringLiteral("ID_Risco+DSC_AGENTE+ID_Agente+Opc_AdendoRisco")
                                                : QStringLiteral("ID_Risco+DSC_AGENTE+ID_Agente"),
                                       m_adendo ? 71 : 50);
    fLegendaTabela(QRGroupRisco, 0, 8, kLargura, 21, QStringLiteral("Identificação do Fator de Risco"));
    // Where the risk row starts decides the group's height. In the table it is 8 + 21 = 29, and
    // with the row itself 29 + 21 = 50; the addendum's origin row takes 29 to 50, so the risk
    // starts at 50 and the group is 71 high.
    const double topoRisco = m_adendo ? 50 : 29;
    if (m_adendo)
        origemStatus(QRGroupRisco, 29, "QRLbOrigemRisco", "QRLbStatusRisco");
    fLegendaTabela(QRGroupRisco, 0, topoRisco, 150, 21, QStringLiteral("Risco"));
    fCelulaTabela(QRGroupRisco, QStringLiteral("QRLbRisco"), 150, topoRisco, kLargura - 150, 21);
    ChildBandRisco_Titulo = QRGroupRisco->AddChild(QStringLiteral("ChildBandRisco_Titulo"), 22);
    fLegendaTabela(ChildBandRisco_Titulo, 0, 0, 150, 22, QStringLiteral("Fator de Risco"));
    fCelulaTabela(ChildBandRisco_Titulo, QStringLiteral("QRLbAgente"), 150, 0, kLargura - 150, 22);
    // Kept in a local variable only: QRGroupRiscoBeforePrint finds it as the child band of
    // ChildBandRisco_Titulo, so it has to remain the direct child of that band.
    Band* niveis = ChildBandRisco_Titulo->AddChild(QStringLiteral("ChildBandNiveisObtidos"), 84);
    {
        // Starts from two fresh rows, since the loop below appends to their lists.
        // pAjustaLinhasCelulas later receives them to fit captions and values row by row.
        m_linhasNiveis = {LinhaCelulas(), LinhaCelulas()};
        const double w = kLargura / 4;
        const std::pair<const char*, const char*> campos[] = {
            {"Níveis Obtidos", "QRLbNivelObtido"},          {"Exposição Diária (hh:mm)", "QRLbExposicao"},
            {"", "QRLbLimite"},                             {"Técnica Utilizada", "QRLbTecnica"},
            {"Frequência de Exposição", "QRLbFrequencia"}, {"Tipo Exposição", "QRLbTipoExposicao"},
            {"Equipamento Utilizado", "QRLbEquipamento"},  {"Grau Risco", "QRLbGrauRisco"},
        };
        // Eight cells in two rows of four, each 718 / 4 = 179.5 wide. For i = 5 the column is 5 %
        // 4 = 1, so x = 179.5, and the row is 5 / 4 = 1 by integer division, so y = 42: the
        // caption takes 42 to 63 and the value 63 to 84, the band's full height.
        for (int i = 0; i < 8; ++i) {
            const double x = (i % 4) * w;
            const double y = (i / 4) * 42;
            ReportLabel* cap = fLegendaTabela(niveis, x, y, w, 21, QString::fromUtf8(campos[i].first));
            // The third caption is blank in the table above because it depends on the agent's kind
            // of limit. It gets a name so that the risk handler can find it and write the caption
            // for the current row.
            if (i == 2)
                cap->setObjectName(QStringLiteral("QRLbTituloLimite"));
            m_linhasNiveis[i / 4].legendas << cap;
            m_linhasNiveis[i / 4].valores << fCelulaTabela(niveis, QLatin1String(campos[i].second), x, y + 21, w, 21);
        }
    }
    // The lists of the risk take over the chain from here: m_listas adds its own bands below this
    // one and fills them later from the key given to Preenche.
    m_listas.CriaBandas(niveis->AddChild(QStringLiteral("ChildBandRisco_FonGeradora"), 36), kLargura,
                        m_adendo ? QStringLiteral("Medidas de Controle Propostas do Fator de Risco")
                                 : QStringLiteral("Medidas de Controle Proposta do Fator de Risco"));
    // The opinion stands in the group's footer so that it follows the lists of its risk. Its text
    // and whether it prints are settled earlier, in the group's BeforePrint, while the risk's row
    // is current.
    QRBandRisco_Footer = QRGroupRisco->AddFooter(QStringLiteral("QRBandRisco_Footer"), 40);
    fLegendaTabela(QRBandRisco_Footer, 0, 0, kLargura, 18, QStringLiteral("Parecer Técnico do Fator de Risco"));
    fMemoTabela(QRBandRisco_Footer, QStringLiteral("QRRichConc_PPRA"), 4, 21, kLargura - 8, 16);
    QRGroupRisco->BeforePrint = [this](Band&, bool&) { QRGroupRiscoBeforePrint(); };

    // The general opinion.
    QRBand5 = QuickRep1->AddBand(BandType::Summary, QStringLiteral("QRBand5"), 25);
    // The heights given to this band and to the next are the ones for a map with an opinion.
    // pCarregaAnexo sets them again after the load, to the same 25 and 28 or to 0, so a change
    // here must be repeated there.
    fLegendaTabela(QRBand5, 0, 4, kLargura, 21, QStringLiteral("Parecer Técnico Geral do PPRA"));
    ChildBandConc_PPRA = QRBand5->AddChild(QStringLiteral("ChildBandConc_PPRA"), 28);
    fMemoTabela(ChildBandConc_PPRA, QStringLiteral("QRRichConc_PPRAGeral"), 4, 4, kLargura - 8, 16, true);
    ChildBand1 = ChildBandConc_PPRA->AddChild(QStringLiteral("ChildBand1"), 0);
    // A band of no height that carries a page break. It breaks only when the outsourced employees
    // have rows and the equipment report has none; when there is equipment, QRBand8 closes that
    // report and decides the break instead.
    ChildBand1->BeforePrint = [this](Band& b, bool&) {
        b.SetForceNewPage(!CdsFuncionariosTerceirizados->IsEmpty() && CdsEquipUtilizados->IsEmpty());
    };
}

void TQRFrm_PPRAAnexoI::CriaEquipamentos()
{
    QuickRepEquipUtilizados = fNovoRelatorio(this, "QuickRepEquipUtilizados", CdsEquipUtilizados);
    // With no equipment this report yields no pages. QRCompositeReport1AddReports also leaves it
    // out in that case, so the composite does not hold an empty part.
    QuickRepEquipUtilizados->SetPrintIfEmpty(false);
    // The addendum flag is not passed on, so this header has the plain programme name and a
    // "QRLbTitulo" label in both modes; just the title text varies. No page handler is needed
    // here, since the label is not filled from the rows.
    m_cabecalhos[1] = fCriaCabecalhoPrograma(
        QuickRepEquipUtilizados, m_adendo ? QStringLiteral("PPRA - TABELA I") : QStringLiteral("PPRA - TABELA I - 2"), this);
    m_equipamento = fBandasEquipamento(QuickRepEquipUtilizados, kLargura);
    m_equipamento.Detalhe->BeforePrint = [this](Band&, bool&) { DetailBandEquip_UtilizadosBeforePrint(); };
    QRBand8 = QuickRepEquipUtilizados->AddBand(BandType::Summary, QStringLiteral("QRBand8"), 0);
    // Counterpart of the break in ChildBand1, for the case where the equipment report comes
    // between the table and the outsourced employees.
    QRBand8->BeforePrint = [this](Band& b, bool&) { b.SetForceNewPage(!CdsFuncionariosTerceirizados->IsEmpty()); };
}

// The outsourced employees: its bands and dataset are in place, but nothing
// selects its rows, so the report has none and prints nothing.
void TQRFrm_PPRAAnexoI::CriaTerceirizados()
{
    // The fields are declared in code because no query supplies them. They have to be added before
    // CreateDataSet, which opens the dataset with this structure and no rows.
    ClientDataSet* c = CdsFuncionariosTerceirizados;
    c->AddField(QStringLiteral("ID_Cliente"), FieldType::Integer);
    c->AddField(QStringLiteral("ID_Funcionario"), FieldType::Integer);
    c->AddField(QStringLiteral("Nome"), FieldType::String, 100);
    c->AddField(QStringLiteral("Nro_Docto"), FieldType::String, 14);
    c->AddField(QStringLiteral("ID_Local"), FieldType::Integer);
    c->AddField(QStringLiteral("ID_Lotacao"), FieldType::Integer);
    c->AddField(QStringLiteral("Dsc_Lotacao"), FieldType::String, 80);
    c->AddField(QStringLiteral("ID_Cargo"), FieldType::Integer);
    c->AddField(QStringLiteral("Dsc_Cargo"), FieldType::String, 80);
    c->AddField(QStringLiteral("Dta_Admissao"), FieldType::Date);
    c->AddField(QStringLiteral("Dta_Demissao"), FieldType::Date);
    // Leaves the dataset open, so the page-break handlers can ask it for IsEmpty while printing.
    // That is also why the clean-up after a failed load skips it: pCarregaAnexo would not open it
    // again.
    c->CreateDataSet();

    QuickRepFuncionariosTerceirizados = fNovoRelatorio(this, "QuickRepFuncionariosTerceirizados", nullptr);
    QuickRepFuncionariosTerceirizados->SetPrintIfEmpty(false);
    m_cabecalhos[2] =
        fCriaCabecalhoPrograma(QuickRepFuncionariosTerceirizados, QStringLiteral("PPRA - TABELA I - 3"), this);
    Band* t = QuickRepFuncionariosTerceirizados->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 29);
    fLegendaTabela(t, 0, 8, kLargura, 21, QStringLiteral("FUNCIONÁRIOS TERCEIRIZADOS"));
    Band* d = QuickRepFuncionariosTerceirizados->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 21);
    // The six widths add up to the report's full width: 198 + 100 + 140 + 140 + 70 + 70 = 718. The
    // loop places a cell where the previous one ended, so "Setor" starts at 198 + 100 = 298.
    // Widening one column means narrowing another.
    const double w[] = {198, 100, 140, 140, 70, 70};
    const char* caps[] = {"Nome", "CPF", "Setor", "Cargo", "Admissão", "Demissão"};
    double x = 0;
    for (int i = 0; i < 6; ++i) {
        fLegendaTabela(d, x, 0, w[i], 21, QString::fromUtf8(caps[i]));
        x += w[i];
    }
}

// --- Loading ---------------------------------------------------------------------------------

void TQRFrm_PPRAAnexoI::QRCompositeReport1AddReports(CompositeReport& c)
{
    // The whole load is passed as a callback, with CdsPPRA as the dataset that stands for it. The
    // list of reports below is put together after this call because it depends on what was read.
    pCarregaSemGuarda(c, CdsPPRA, [this] {
        try {
            pCarregaAnexo();
        } catch (const std::exception&) {
            // No half document: what was read goes, the message says so and nothing prints.
            for (ClientDataSet* cds : findChildren<ClientDataSet*>(QString(), Qt::FindDirectChildrenOnly))
                if (cds != CdsFuncionariosTerceirizados)
                    cds->Close();
            MessageRequest caixa;
            caixa.plainDialog = true;
            caixa.text = kErroPPRAAnexoI;
            ShowMessage(caixa);
            // Thrown instead of returning, so that pCarregaSemGuarda sees a failed load rather
            // than a finished one. The user has already been given the message at this point.
            throw AbortException();
        }
    });
    // The list is emptied first, so being asked for the reports again rebuilds it instead of
    // adding the same ones twice. The order of the Add calls is the printing order, and the two
    // page-break handlers count on it.
    c.Clear();
    c.Add(QuickRep1);
    if (!CdsEquipUtilizados->IsEmpty())
        c.Add(QuickRepEquipUtilizados);
    // The addendum leaves out the outsourced employees, although the form creates that report in
    // both modes and pCabecalhoRodape still fills its header.
    if (!m_adendo)
        c.Add(QuickRepFuncionariosTerceirizados);
}

void TQRFrm_PPRAAnexoI::pCarregaAnexo()
{
    // Both modes take two whole numbers, but their meaning shifts. With 12 and 345, the table
    // reads map 345, while the addendum reads addendum 345 of map 12. An absent value means the
    // hint could not be read that way, and the load ends before any query runs.
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
    // The map's table: ID_Cliente;ID_MapRisco; the addendum's: ID_MapRisco;ID_Adendo.
    DM1->pRetornaDataSetServer(CdsPPRA, QString::fromUtf8(kSQLPPRA),
                               {{QStringLiteral("ID_MapRisco"), m_adendo ? (*p)[0] : (*p)[1]}});
    // Checked before the other queries, since they all hang on this map and the handlers read the
    // client and the head-count type from its row.
    if (CdsPPRA->IsEmpty())
        throw Exception(QStringLiteral("O mapa de riscos não foi encontrado."));
    // The shared parameters of the queries below. ID_Adendo is added just in the addendum, because
    // in the table no statement contains :ID_Adendo.
    QVariantMap mapa{{QStringLiteral("ID_MapRisco"), inteiro(CdsPPRA, "ID_MAPRISCO")}};
    if (m_adendo)
        mapa.insert(QStringLiteral("ID_Adendo"), (*p)[1]);
    // Returns a copy of the shared parameters with the level added, so mapa itself stays free of
    // MR_Nivel for the queries that do not use it. The level is 2 for the environment's measures
    // and 3 for the position's. It reads mapa by reference, so it must be called after ID_Adendo
    // has been inserted.
    const auto nivel = [&mapa](int i) {
        QVariantMap v = mapa;
        v.insert(QStringLiteral("MR_Nivel"), i);
        return v;
    };
    // The addendum reads its own rows of each table.
    const auto condicao = [this](const char* sCondicao) {
        return m_adendo ? QLatin1String(sCondicao) : QString();
    };
    // This is the dataset the main report steps through. Its columns differ by mode: the Opc_,
    // origin and sequence columns exist in the addendum's query alone, so code that reads them has
    // to stay behind m_adendo.
    DM1->pRetornaDataSetServer(CdsAnexoPPRA, QString::fromUtf8(m_adendo ? kSQLAnexoAdendo : kSQLAnexoPPRA), mapa);
    DM1->pRetornaDataSetServer(CdsLotacoesAD, fSQLLotacoesAD(condicao(" AND ML.ID_AdendoSeq = :ID_Adendo")), mapa);
    // An environment or position the addendum kept keeps the survey it came
    // from: its measures are those of its own survey.
    DM1->pRetornaDataSetServer(CdsLotacoes_MedControle,
                               fSQLMedControle(true, condicao(kCondicaoMedLotacaoAdendo)), nivel(2));
    DM1->pRetornaDataSetServer(CdsCargosAD, fSQLCargosAD(condicao(" AND MC.ID_AdendoSeq = :ID_Adendo")), mapa);
    DM1->pRetornaDataSetServer(CdsCargos_MedControle, fSQLMedControle(true, condicao(kCondicaoMedCargoAdendo)),
                               nivel(3));
    // Every risk the table lists prints its own evaluation and lists: the
    // addendum's table lists the risks it kept too, evaluated in earlier
    // surveys; the lists are matched by the risk's own survey.
    DM1->pRetornaDataSetServer(CdsRiscosAD, QString::fromUtf8(kSQLRiscosAD),
                               {{QStringLiteral("ID_MapRisco"), mapa.value(QStringLiteral("ID_MapRisco"))}});
    // Bound to the map alone, like the risks above. Which survey's lists belong to a risk is
    // settled while printing, by the ID_Levantamento in the key given to Preenche.
    m_listas.Carrega(DM1, {{QStringLiteral("ID_MapRisco"), mapa.value(QStringLiteral("ID_MapRisco"))}});
    DM1->pRetornaDataSetServer(
        CdsEquipUtilizados,
        fSQLEquipUtilizados("Dta_IniPPRA", "Dta_FinPPRA", condicao(" AND R.ID_Levantamento = :ID_Adendo")), mapa);
    // The remaining statements contain no :ID_Adendo, so they get a map without it. The addendum's
    // choice of professional still depends on the map alone.
    const QVariantMap soMapa{{QStringLiteral("ID_MapRisco"), mapa.value(QStringLiteral("ID_MapRisco"))}};
    DM1->pRetornaDataSetServer(CdsProfResp, QString::fromUtf8(m_adendo ? kSQLProfRespAdendo : kSQLProfResp), soMapa);
    DM1->pRetornaDataSetServer(CdsEmpresa, QString::fromUtf8(kSQLEmpresa), soMapa);
    DM1->pRetornaDataSetServer(CdsCliente, QString::fromUtf8(kSQLCliente), soMapa);

    // The three keys join the details to the table's rows. The risk's key leaves out ID_Risco and
    // includes ID_Levantamento, since one agent may have been evaluated in several surveys of the
    // map. The fields and their order must match the kChaves lists, whose values are looked up by
    // position.
    const QString lotacao = QStringLiteral("ID_MapRisco;ID_Lotacao");
    const QString cargo = QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo");
    const QString risco = QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo;ID_Agente;ID_Levantamento");
    // Built after the queries, because an index refers to rows by number: loading or reordering a
    // dataset later would leave its index pointing at the wrong rows. They spare the handlers a
    // search through the dataset for every band printed.
    m_ixLotacoesAD = IndiceLinhas(CdsLotacoesAD, lotacao);
    m_ixLotacoesMed = IndiceLinhas(CdsLotacoes_MedControle, lotacao);
    m_ixCargosAD = IndiceLinhas(CdsCargosAD, cargo);
    m_ixCargosMed = IndiceLinhas(CdsCargos_MedControle, cargo);
    m_ixRiscosAD = IndiceLinhas(CdsRiscosAD, risco);

    // Needs the professional, provider and client datasets, so it comes after their queries.
    pCabecalhoRodape();

    // The general opinion, or neither its title nor its text.
    auto* geral = ChildBandConc_PPRA->findChild<ReportMemo*>(QStringLiteral("QRRichConc_PPRAGeral"));
    // Blank characters alone count as no opinion, hence the trim before each test. A height of 0
    // hides the title and the text, and the full heights are written back otherwise, so a band
    // hidden by an earlier load shows again.
    const QString conclusao = texto(CdsPPRA, "Conc_PPRA");
    geral->SetText(conclusao.trimmed());
    QRBand5->SetHeight(conclusao.trimmed().isEmpty() ? 0 : 25);
    ChildBandConc_PPRA->SetHeight(conclusao.trimmed().isEmpty() ? 0 : 28);
    // These two bands exist for their page break and take up no room on the page.
    ChildBand1->SetHeight(0);
    QRBand8->SetHeight(0);
}

// The header and footer of the three reports: the signature of the
// professional responsible for the environmental records, the provider's
// labels and logo, the client's label (and the evaluated site) and logo.
void TQRFrm_PPRAAnexoI::pCabecalhoRodape()
{
    // The first report's controls are filled from the datasets and then serve as the source for
    // the other two, so signature and logos are fetched once. A dataset without a row leaves its
    // controls as they were created, and that state is copied along too.
    CabecalhoPrograma& c = m_cabecalhos[0];
    if (!CdsProfResp->IsEmpty())
        pAssinatura(CdsProfResp, texto(CdsProfResp, "Ass_ProfTec"), c.assinatura);
    if (!CdsEmpresa->IsEmpty()) {
        // The masks go on before the address and contact texts are composed from this dataset, so
        // that those can pick up the formatted values. The telephone's mask is chosen from the
        // number itself, while the postal code has a fixed one.
        CdsEmpresa->FieldByName(QStringLiteral("CEP"))->SetEditMask(kMascaraCEP);
        Field* fone = CdsEmpresa->FieldByName(QStringLiteral("FONE1"));
        fone->SetEditMask(fMaskTelefone(fone->AsString()));
        c.endereco->SetCaption(fEnderecoCabecalho(CdsEmpresa));
        c.contato->SetCaption(fContatoCabecalho(CdsEmpresa));
        pLogoPrestador(int(inteiro(CdsEmpresa, "ID_Pessoa")), texto(CdsEmpresa, "Logotipop"), c.logoPrestador);
    }
    if (!CdsCliente->IsEmpty()) {
        // The carriage return separates the client from the evaluated site, which puts the site on
        // a second line of the wrapped label. For the head office Dsc_Local is empty, because the
        // query's join leaves out ID_Local 0.
        c.cliente->SetCaption(
            fRotuloCliente(texto(CdsCliente, "Nome"), texto(CdsCliente, "Dsc_Local"), QStringLiteral("\r")));
        pLogoCliente(int(inteiro(CdsCliente, "ID_Pessoa")), texto(CdsCliente, "Logotipop"), c.logoCliente);
    }
    // Starts at 1 because index 0 is the source. The bound of 3 matches the three headers made by
    // the Cria methods.
    for (int i = 1; i < 3; ++i) {
        CabecalhoPrograma& o = m_cabecalhos[i];
        o.assinatura->SetPicture(c.assinatura->Picture());
        o.logoPrestador->SetPicture(c.logoPrestador->Picture());
        o.endereco->SetCaption(c.endereco->Caption());
        o.contato->SetCaption(c.contato->Caption());
        o.cliente->SetCaption(c.cliente->Caption());
    }
    // The client's logo goes to the equipment report only.
    m_cabecalhos[1].logoCliente->SetPicture(c.logoCliente->Picture());
}

// --- Band handlers ---------------------------------------------------------------------------

bool TQRFrm_PPRAAnexoI::fPosicionaDetalhe(ClientDataSet* Cds, const IndiceLinhas& Indice, const char* const* Chaves)
{
    // Takes the key's values from the current row of CdsAnexoPPRA, up to the list's null end, and
    // moves Cds to the first row the index gives for them. With no match it returns false and
    // leaves Cds where it was, on the detail of some earlier block, so callers must test the
    // result before reading a field or they would print another block's data.
    QVariantList valores;
    for (const char* const* k = Chaves; *k; ++k)
        valores << valor(CdsAnexoPPRA, *k);
    const QList<int> linhas = Indice.Linhas(valores);
    if (linhas.isEmpty())
        return false;
    Cds->SetRecNo(linhas.first());
    return true;
}

namespace {

// The null pointer marks the end for the loops that walk these lists; without it they would run
// past the array.
const char* const kChavesLotacao[] = {"ID_MapRisco", "ID_Lotacao", nullptr};
const char* const kChavesCargo[] = {"ID_MapRisco", "ID_Lotacao", "ID_Cargo", nullptr};
// Used twice: to find the risk's evaluation and to build the key for m_listas. The survey comes
// from the row's own ID_Levantamento, so a risk kept from an earlier survey finds the evaluation
// made then.
const char* const kChavesRisco[] = {"ID_MapRisco", "ID_Lotacao", "ID_Cargo", "ID_Agente", "ID_Levantamento", nullptr};

// Finds a control by its object name and type below the band and returns null when there is none.
// Most callers use the result at once without a test, so a name changed in CriaTabela has to be
// changed in the handlers as well.
template <typename T>
T* controle(Band* b, const char* nome)
{
    return b->findChild<T*>(QLatin1String(nome));
}

ReportLabel* rotulo(Band* b, const char* nome)
{
    return controle<ReportLabel>(b, nome);
}

} // namespace

// Fills the blocks of the environment from the first row of its group and from its detail row, if
// there is one. It runs before the group's child bands print, so the heights and switches set here
// apply to them. Values stay in the controls from one group to the next, which is why empty cases
// are written out too instead of being skipped.
void TQRFrm_PPRAAnexoI::QRGroupLotacaoBeforePrint()
{
    ClientDataSet* a = CdsAnexoPPRA;
    const QString rotuloLotacao = fRotuloCodigo(texto(a, "Dsc_Lotacao"), texto(a, "codAmb"));
    rotulo(ChildBandLotacao_Titulo, "QRLbLotacao")->SetCaption(rotuloLotacao);
    // A long name needs a taller band, and the loop stretches the caption and the value cell with
    // it so that their boxes end at the same line.
    ChildBandLotacao_Titulo->SetHeight(fAlturaRotuloBloco(rotuloLotacao));
    for (ReportControl* c : ChildBandLotacao_Titulo->Controls())
        c->SetHeight(ChildBandLotacao_Titulo->Height());

    const QString ghe = texto(a, "DSC_GHELotacao");
    rotulo(ChildBandGHE, "QRLbGHE")->SetCaption(ghe);
    QRGroupLotacao->SetHeight(ghe.isEmpty() ? 40 : 36);
    // Without a GHE the band shrinks to nothing; with one it is 19 high in the addendum and 38 in
    // the table. The group's own height changes along with it, 40 without and 36 with, so the two
    // lines belong together.
    ChildBandGHE->SetHeight(ghe.isEmpty() ? 0 : m_adendo ? 19 : 38);
    if (m_adendo) {
        rotulo(ChildBandOrigemAdendoLotacao, "QRLbOrigemLotacao")
            ->SetCaption(fOrigemBloco(valor(a, "ID_LevantamentoLotacao"), valor(a, "ID_AdendoLotacao"),
                                      valor(a, "ID_AdendoSeqLotacao"), valor(a, "Opc_AdendoLotacao")));
        rotulo(ChildBandOrigemAdendoLotacao, "QRLbStatusLotacao")
            ->SetCaption(fStatusBloco(valor(a, "Opc_AdendoLotacao"), valor(a, "ID_LevantamentoLotacao"),
                                      valor(a, "ID_AdendoSeqLotacao")));
    }

    // The flag guards the reads from CdsLotacoesAD below: without a detail row the lambda gives
    // empty texts, and the helpers receive the flag to do likewise.
    const bool temAD = fPosicionaDetalhe(CdsLotacoesAD, m_ixLotacoesAD, kChavesLotacao);
    ClientDataSet* d = CdsLotacoesAD;
    const auto campo = [&](const char* nome) { return temAD ? texto(d, nome) : QString(); };
    rotulo(ChildBandAreaAproximada, "QRLbArea")->SetCaption(campo("AREA"));
    // The band has two rows of 21: the heading of the description and the area. Without an area
    // just the heading's 21 remain, and the area row is cut off.
    ChildBandAreaAproximada->SetHeight(campo("AREA").isEmpty() ? 21 : 42);
    pConstrucaoTabela(ChildBandDescricaoAmbiente, d, temAD);

    const QString complemento = campo("COMPL_AMBIENTE").trimmed();
    // Title and text go together. They are switched in both directions, since a band disabled for
    // one environment would otherwise stay off for the next.
    ChildBandLotacao_Compl->SetEnabled(!complemento.isEmpty());
    ChildBandLotacao_ComplTexto->SetEnabled(!complemento.isEmpty());
    controle<ReportMemo>(ChildBandLotacao_ComplTexto, "QRRichCompl_Ambiente")->SetText(complemento);

    // The heights 260 and 235 are those the two bands were created with, so they can be restored
    // after an environment without photos. The final 0 stands where the position's call passes
    // ID_Cargo.
    pFotosTabela(d, temAD, ChildBandLotacao_Fotos, ChildBandLotacao_Fotos2, 260, 235, "FotoLotacao",
           inteiro(CdsPPRA, "ID_CLIENTE"), inteiro(CdsPPRA, "ID_MAPRISCO"), inteiro(a, "ID_Lotacao"), 0);

    // Passes all the rows the index finds, not just the first as fPosicionaDetalhe does, because
    // an environment can have several measures.
    pListaMedidas(CdsLotacoes_MedControle, m_ixLotacoesMed.Linhas({valor(a, "ID_MapRisco"), valor(a, "ID_Lotacao")}),
                  m_medLotacao);
}

void TQRFrm_PPRAAnexoI::ChildBandLotacao_ComplTextoBeforePrint(Band& b)
{
    // By now QRGroupLotacaoBeforePrint has put the text in the memo, so its line count can be
    // used. With no line or one line the height is set here, which also undoes the stretch left by
    // a longer text of an earlier environment.
    auto* m = controle<ReportMemo>(&b, "QRRichCompl_Ambiente");
    // A longer text stretches the band with its memo.
    if (m && m->Lines().size() < 2)
        b.SetHeight(m_adendo ? fAlturaComplementoAdendo(int(m->Lines().size()), 0) : 40);
}

// The position's counterpart of QRGroupLotacaoBeforePrint, with the same order of work: labels of
// the row, then the detail row, photos and measures. An environment without positions still has a
// row, with null position columns, so this also runs with nothing to show and has to blank the
// cells.
void TQRFrm_PPRAAnexoI::QRGroupCargoBeforePrint()
{
    ClientDataSet* a = CdsAnexoPPRA;
    const QString rotuloCargo = fRotuloCodigo(texto(a, "Dsc_Cargo"), texto(a, "Cod_Cargo"));
    rotulo(ChildBandCargo_Titulo, "QRLbCargo")->SetCaption(rotuloCargo);
    ChildBandCargo_Titulo->SetHeight(fAlturaRotuloBloco(rotuloCargo));
    for (ReportControl* c : ChildBandCargo_Titulo->Controls())
        c->SetHeight(ChildBandCargo_Titulo->Height());
    const QString ghe = texto(a, "DSC_GHECargo");
    rotulo(ChildBandGHECargo, "QRLbGHECargo")->SetCaption(ghe);
    ChildBandGHECargo->SetHeight(ghe.isEmpty() ? 0 : 23);
    if (m_adendo) {
        // The group's own height is changed in the addendum alone; in the table it keeps the 8
        // units it was created with.
        QRGroupCargo->SetHeight(ghe.isEmpty() ? 44 : 36);
        rotulo(ChildBandOrigemAdendoCargo, "QRLbOrigemCargo")
            ->SetCaption(fOrigemBloco(valor(a, "ID_LevantamentoCargo"), valor(a, "ID_AdendoCargo"),
                                      valor(a, "ID_AdendoSeqCargo"), valor(a, "Opc_AdendoCargo")));
        // Besides the position's own columns the status takes ID_AdendoSeqRisco from the current
        // row, which is the first of the group. It is null when the position has no risk, because
        // the risks are outer joined.
        rotulo(ChildBandOrigemAdendoCargo, "QRLbStatusCargo")
            ->SetCaption(fStatusCargo(valor(a, "Opc_AdendoCargo"), valor(a, "ID_LevantamentoCargo"),
                                      valor(a, "ID_AdendoSeqCargo"), valor(a, "ID_AdendoSeqRisco")));
    }

    const bool temAD = fPosicionaDetalhe(CdsCargosAD, m_ixCargosAD, kChavesCargo);
    ClientDataSet* d = CdsCargosAD;
    // Walks down the chain laid by CriaTabela, starting from the band that precedes the activity
    // in this mode. Starting from ChildBandGHECargo in the addendum would land on the origin band,
    // which has no "QRLbCBO", and the lookup would return null.
    Band* atividade = (m_adendo ? ChildBandOrigemAdendoCargo : ChildBandGHECargo)->ChildBand();
    Band* atividadeTexto = atividade->ChildBand();
    Band* jornada = atividadeTexto->ChildBand();
    rotulo(atividade, "QRLbCBO")->SetCaption(temAD ? fCodigoCBO(texto(d, "Cod_CBO")) : QString());
    // Both texts are handed over, the surveyed one and the CBO's, and TIPO_ATIVLEV tells
    // fAtividadeCargo which to use. Without a detail row the memo is emptied, so the previous
    // position's activity does not show.
    controle<ReportMemo>(atividadeTexto, "QRRichAtividade")
        ->SetText(temAD ? fAtividadeCargo(valor(d, "TIPO_ATIVLEV"), texto(d, "ATIV_LEV"), texto(d, "Ativ_CBO")).trimmed()
                        : QString());
    rotulo(jornada, "QRLbJornada")
        ->SetCaption(temAD ? fJornadaCargo(valor(d, "TIPO_JORNADA"), valor(d, "Jornada_Diaria"), valor(d, "Tipo_Reveza"),
                                           valor(d, "REGREVEZAX"), valor(d, "REGREVEZAY"))
                           : QString());

    // Head count: as surveyed, or counted from the active allocations.
    rotulo(jornada, "QRLbQtdeFunc")
        ->SetCaption(fQtdeFuncTabela(DM1, CdsTmp, valor(CdsPPRA, "TIPO_QTDEFUNC"), d, temAD, valor(a, "ID_MapRisco"),
                                     valor(a, "ID_Lotacao"), valor(a, "ID_Cargo")));

    // The first band is 261 high here, not 260 as for the environment, matching its creation.
    // ID_Cargo completes the key, which keeps the position's photos apart from the environment's.
    pFotosTabela(d, temAD, ChildBandCargo_Fotos, ChildBandCargo_Fotos2, 261, 235, "FotoCargo",
           inteiro(CdsPPRA, "ID_CLIENTE"), inteiro(CdsPPRA, "ID_MAPRISCO"), inteiro(a, "ID_Lotacao"),
           inteiro(a, "ID_Cargo"));

    pListaMedidas(CdsCargos_MedControle,
                  m_ixCargosMed.Linhas({valor(a, "ID_MapRisco"), valor(a, "ID_Lotacao"), valor(a, "ID_Cargo")}),
                  m_medCargo);
}

// Fills the risk block from the table's row, its evaluation in CdsRiscosAD and the lists in
// m_listas. The evaluation is matched by agent and survey, so two agents of one kind of risk print
// as separate blocks with their own values.
void TQRFrm_PPRAAnexoI::QRGroupRiscoBeforePrint()
{
    ClientDataSet* a = CdsAnexoPPRA;
    rotulo(QRGroupRisco, "QRLbRisco")->SetCaption(texto(a, "DSC_RISCO"));
    const QString agente = fRotuloCodigo(texto(a, "DSC_AGENTE"), texto(a, "codFatRis"));
    // The two modes measure the label differently, and the result applies to the band and its
    // cells alike, so the boxes stay level.
    const double alturaAgente = m_adendo ? fAlturaAgenteAdendo(agente) : fAlturaRotuloAgente(agente).altura;
    ChildBandRisco_Titulo->SetHeight(alturaAgente);
    for (ReportControl* c : ChildBandRisco_Titulo->Controls())
        c->SetHeight(alturaAgente);
    if (m_adendo) {
        rotulo(QRGroupRisco, "QRLbOrigemRisco")
            ->SetCaption(fOrigemRisco(valor(a, "ID_LevantamentoRisco"), valor(a, "ID_AdendoRisco"),
                                      valor(a, "ID_AdendoSeqRisco"), valor(a, "Opc_AdendoRisco")));
        // The sequence compared here is the position's, not the risk's. The query ties
        // MC.ID_AdendoSeq to the addendum being printed, but joins the risks without that
        // condition, so a risk's own sequence may belong to another addendum. The last argument is
        // true when the environment's or the position's option is not 0; a null option counts as
        // 0.
        rotulo(QRGroupRisco, "QRLbStatusRisco")
            ->SetCaption(fStatusRisco(valor(a, "Opc_AdendoRisco"), valor(a, "ID_LevantamentoRisco"),
                                      valor(a, "ID_AdendoSeqCargo"),
                                      // Excluded with the environment or the position that holds it.
                                      valor(a, "Opc_AdendoLotacao").toInt() != 0
                                          || valor(a, "Opc_AdendoCargo").toInt() != 0));
    }
    rotulo(ChildBandRisco_Titulo, "QRLbAgente")->SetCaption(agente);

    Band* niveis = ChildBandRisco_Titulo->ChildBand();
    const bool temAD = fPosicionaDetalhe(CdsRiscosAD, m_ixRiscosAD, kChavesRisco);
    ClientDataSet* d = CdsRiscosAD;
    // Both lambdas shield the reads from CdsRiscosAD: without an evaluation they give a null value
    // or an empty text, because the cursor would still be on another risk's row.
    const auto v = [&](const char* nome) { return temAD ? valor(d, nome) : QVariant(); };
    const auto t = [&](const char* nome) { return temAD ? texto(d, nome) : QString(); };
    // The addendum shows both measured levels, the table just the first, each with the unit of the
    // evaluation.
    rotulo(niveis, "QRLbNivelObtido")
        ->SetCaption(m_adendo ? fNivelObtidoAdendo(v("NIVEL_OBTIDO1"), v("NIVEL_OBTIDO2"), t("DSC_UNIMEDIDA"))
                              : fValorUnidade(v("NIVEL_OBTIDO1"), t("DSC_UNIMEDIDA")));
    // An exposure that formats to an empty text is shown as "N/A", so the cell is not left blank.
    const QString exposicao = fHoraMinuto(v("EXPOSICAO_DIARIA"));
    rotulo(niveis, "QRLbExposicao")->SetCaption(exposicao.isEmpty() ? QStringLiteral("N/A") : exposicao);
    // The kind of limit belongs to the agent and comes with the table's row, not with the
    // evaluation, so the caption is right even when CdsRiscosAD has no match.
    rotulo(niveis, "QRLbTituloLimite")->SetCaption(fTituloLimite(valor(a, "Tipo_Limite")));
    rotulo(niveis, "QRLbLimite")->SetCaption(fValorUnidade(v("LIMITE_Tolerancia"), t("DSC_UNIMEDIDA")));
    rotulo(niveis, "QRLbEquipamento")->SetCaption(fOuNA(t("DSC_EQUIPAMENTO")));
    rotulo(niveis, "QRLbTecnica")->SetCaption(fOuNA(t("DSC_TECUTILIZADA")));
    // The addendum's not-applicable rule: the three codes print "N/A".
    const bool na = m_adendo
                    && fNaoAplicavelAdendo(v("ID_TECUTILIZADA"), t("DSC_UNIMEDIDA"), v("ID_UNIMEDIDA"), valor(a, "ID_RISCO"));
    const QString sNA = QStringLiteral("N/A");
    rotulo(niveis, "QRLbFrequencia")->SetCaption(na ? sNA : fFrequenciaExposicao(v("EXP_FREQUENCIA")));
    rotulo(niveis, "QRLbTipoExposicao")->SetCaption(na ? sNA : fIntensidadeExposicao(v("EXP_INTENSIDADE")));
    rotulo(niveis, "QRLbGrauRisco")->SetCaption(na ? sNA : fGrauRisco(v("GRAU_RISCO")));
    // Must follow the last SetCaption on these cells, since the rows are fitted to the texts they
    // hold. The 21 is the height the cells were created with.
    pAjustaLinhasCelulas(niveis, m_linhasNiveis, 21);

    // Sources, propagation and contact: numbered, read across two columns.
    QVariantList chave;
    // Builds the key in the order of kChavesRisco, the same five values used to find the
    // evaluation, so the lists printed belong to the same survey as the levels above.
    for (const char* const* k = kChavesRisco; *k; ++k)
        chave << valor(a, *k);
    m_listas.Preenche(chave);

    // The risk's technical opinion in the group's footer.
    const QString parecer = t("CONC_PPRA").trimmed();
    // Switched on or off for each risk, because the band keeps its state from the previous one.
    // Without an opinion the whole footer goes, title included.
    QRBandRisco_Footer->SetEnabled(!parecer.isEmpty());
    controle<ReportMemo>(QRBandRisco_Footer, "QRRichConc_PPRA")->SetText(parecer);
}

// Runs once for each equipment row, with CdsEquipUtilizados on the row to print; m_equipamento
// holds the controls that fBandasEquipamento created for it.
void TQRFrm_PPRAAnexoI::DetailBandEquip_UtilizadosBeforePrint()
{
    pEquipamentoTabela(CdsEquipUtilizados, m_equipamento);
}

#ifdef VEMO_PACOTE_ADENDO
// The macro decides which of the two forms this build registers, so the same source can serve the
// addendum's package and the table's without both classes being registered together.
VEMO_REGISTER_CLASS(TQRFrm_PPRAAdendoAnexoI);
#else
VEMO_REGISTER_CLASS(TQRFrm_PPRAAnexoI);
#endif

} // namespace vemo::packs

#include "moc_UQR_PPRAAnexoI.cpp"
