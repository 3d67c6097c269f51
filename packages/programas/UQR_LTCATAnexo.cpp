/*
 * Builds the LTCAT annex, a printed table of a map's environments, positions and risk agents,
 * followed by the measuring equipment when there is some. The constructor creates the datasets and
 * bands; the data are read later, when the composite report asks for its reports. CdsAnexoLTCAT,
 * one joined and ordered dataset, drives three nested groups whose BeforePrint handlers write the
 * current row into labels and memos. Those controls are reached by name through m_rotulos and
 * m_memos. Extra environment and position data are loaded once and found by key through row
 * indexes, while the legal framings are queried again for each detail row.
 */
#include "UQR_LTCATAnexo.h"

#include "UAnexosProgramaRegras.h"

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
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// Titles, cells and table columns derive from this width, including the halves, quarters and
// fifths of the cell rows. The memos do not: fMemo gives them a fixed 583, so a change here leaves
// their starting width as it was.
constexpr double kLargura = kLarguraPrograma;

// The map has to belong to the client given: a mismatched pair returns no row and pCarrega stops
// there. The LEFT JOIN keeps a map that has no Cli_MRAd row, whose general conclusion then prints
// empty.
const char* const kSQLLTCAT =
    "SELECT CMR.ID_MapRisco, CMR.ID_Cliente, CMR.ID_PrestLTCAT, CMR.Tipo_QtdeFunc, CMRA.Conc_LTCAT"
    " FROM Cli_MapRiscos CMR LEFT JOIN Cli_MRAd CMRA ON CMRA.ID_MapRisco = CMR.ID_MapRisco"
    " WHERE CMR.ID_Cliente = :ID_Cliente AND CMR.ID_MapRisco = :ID_MapRisco";

// The table's rows: the map's environments that are not finished, their
// positions and the agents the LTCAT takes, all kept by the surveys, with
// what the risk block prints of each agent.
const char* const kSQLAnexoLTCAT =
    "SELECT CMRL.ID_MapRisco, CMRL.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.codAmb, GL.Descricao AS DSC_GHELotacao,"
    " CMRLA.Compl_Ambiente, CMRLA.Conc_LTCAT AS Conc_Lotacao,"
    " CMRC.ID_Cargo, CC.Descricao AS Dsc_Cargo, CC.Cod_Cargo, GC.Descricao AS DSC_GHECargo, CMRC.GFIP,"
    " CMRCA.Ativ_Lev, CMRCA.Conc_LTCAT AS Conc_Cargo,"
    " CMRR.ID_Agente, CMRR.ID_Levantamento, CMRR.ID_Risco, A.Descricao AS Dsc_Agente, A.codFatRis,"
    " R.Descricao AS Dsc_Risco, CMRR.Nivel_Obtido1, CMRR.Limite_Tolerancia, CMRR.Exposicao_Diaria,"
    " CMRR.ID_UniMedida, UM.Descricao AS Dsc_Unidade, CMRR.ID_TecUtilizada, T.Descricao AS DSC_TECUTILIZADA,"
    " E.Descricao AS DSC_EQUIPAMENTO, CMRR.Exp_Frequencia, CMRR.Exp_Intensidade, CMRR.Grau_Risco, CMRR.Insalubre,"
    " CMRR.InsalubrePct, CMRR.Periculoso, CMRR.indAposentEsp, CMRRA.Conc_LTCAT AS Conc_Risco"
    " FROM Cli_MRLotacoes CMRL"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
    " LEFT JOIN GHE GL ON GL.ID_GHE = CMRL.ID_GHE"
    " LEFT JOIN Cli_MRLotacoesAd CMRLA ON CMRLA.ID_MapRisco = CMRL.ID_MapRisco AND CMRLA.ID_Lotacao = CMRL.ID_Lotacao"
    " LEFT JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRL.ID_MapRisco AND CMRC.ID_Lotacao = CMRL.ID_Lotacao"
    " AND CMRC.Opc_Adendo = 0"
    " LEFT JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRC.ID_Cargo"
    " LEFT JOIN GHE GC ON GC.ID_GHE = CMRC.ID_GHE"
    " LEFT JOIN Cli_MRCargosAd CMRCA ON CMRCA.ID_MapRisco = CMRC.ID_MapRisco AND CMRCA.ID_Lotacao = CMRC.ID_Lotacao"
    " AND CMRCA.ID_Cargo = CMRC.ID_Cargo"
    " LEFT JOIN Cli_MRRiscos CMRR ON CMRR.ID_MapRisco = CMRC.ID_MapRisco AND CMRR.ID_Lotacao = CMRC.ID_Lotacao"
    " AND CMRR.ID_Cargo = CMRC.ID_Cargo AND CMRR.Opc_Adendo = 0 AND CMRR.LTCAT = 0"
    " LEFT JOIN Agentes A ON A.ID_Agente = CMRR.ID_Agente"
    " LEFT JOIN Riscos R ON R.ID_Risco = CMRR.ID_Risco"
    " LEFT JOIN Uni_Medida UM ON UM.ID_UniMedida = CMRR.ID_UniMedida"
    " LEFT JOIN Tec_Utilizadas T ON T.ID_TecUtilizada = CMRR.ID_TecUtilizada"
    " LEFT JOIN Equipamentos E ON E.ID_Equipamento = CMRR.ID_Equipamento"
    " LEFT JOIN Cli_MRRiscosAd CMRRA ON CMRRA.ID_MapRisco = CMRR.ID_MapRisco AND CMRRA.ID_Lotacao = CMRR.ID_Lotacao"
    " AND CMRRA.ID_Cargo = CMRR.ID_Cargo AND CMRRA.ID_Agente = CMRR.ID_Agente"
    " AND CMRRA.ID_Levantamento = CMRR.ID_Levantamento"
    " WHERE CMRL.ID_MapRisco = :ID_MapRisco AND CMRL.Opc_Adendo = 0 AND CMRL.Status <> 2"
    " ORDER BY CMRL.Posicao, CL.Descricao, CMRL.ID_Lotacao, CMRC.Posicao, CC.Descricao, CMRC.ID_Cargo, CMRR.ID_Risco,"
    " A.Descricao, CMRR.ID_Levantamento";

// The position measures of the positions the surveys kept.
const char* const kCondicaoMedCargo =
    " AND EXISTS (SELECT 1 FROM Cli_MRCargos C WHERE C.ID_MapRisco = MC.ID_MapRisco AND C.ID_Lotacao = MC.ID_Lotacao"
    " AND C.ID_Cargo = MC.ID_Cargo AND C.Opc_Adendo = 0)";

// The active legal framings of the agents of the LTCAT's risk rows of the
// current row's environment, narrowed by the position, the risk group and
// the agent the row has. Each framing once, though the agent be on several
// risk rows (surveys) of the position.
QString fSQLRiscosEnqLegal(bool bCargo, bool bRisco, bool bAgente)
{
    // Each flag adds one condition and with it one parameter, so the caller must put the same key
    // in its parameter map under the same flag, as DetailBand1BeforePrint does. The base condition
    // repeats the LTCAT = 0 filter of the main statement, so that an agent left out of the table
    // brings no framings.
    QString condicao = QStringLiteral("CMRR.LTCAT = 0 AND CMRR.ID_MapRisco = :ID_MapRisco AND CMRR.ID_Lotacao = :ID_Lotacao");
    if (bCargo)
        condicao += QStringLiteral(" AND CMRR.ID_Cargo = :ID_Cargo");
    if (bRisco)
        condicao += QStringLiteral(" AND CMRR.ID_Risco = :ID_Risco");
    if (bAgente)
        condicao += QStringLiteral(" AND CMRR.ID_Agente = :ID_Agente");
    // The inner GROUP BY is what removes the repetition: an agent on two surveys of a position
    // with three framings would join to six rows and comes out as three. EL.Status = 0 is part of
    // an INNER JOIN and so drops inactive framings, while the LEFT JOINs keep a framing that lacks
    // its body, regulation or reference.
    return QStringLiteral(
               "SELECT EL.Detalhamento AS DETALHAMENTO, O.Descricao AS ORGAO, O.Siglas AS SIGLA_ORGAO,"
               " E.Descricao AS ENQUADRAMENTO, RG.Descricao AS REGULAMENTACAO, RF.Descricao AS REFERENCIA"
               " FROM (SELECT CMRR.ID_Lotacao, CMRR.ID_Cargo, CMRR.ID_Risco, AEL.ID_Agente, AEL.ID_EnqLegal"
               " FROM Cli_MRRiscos CMRR INNER JOIN Age_EnqLegais AEL ON AEL.ID_Agente = CMRR.ID_Agente WHERE %1"
               " GROUP BY CMRR.ID_Lotacao, CMRR.ID_Cargo, CMRR.ID_Risco, AEL.ID_Agente, AEL.ID_EnqLegal) X"
               " INNER JOIN Enq_Legais EL ON EL.ID_EnqLegal = X.ID_EnqLegal AND EL.Status = 0"
               " LEFT JOIN Orgaos O ON O.ID_Orgao = EL.ID_Orgao"
               " LEFT JOIN Enquadramentos E ON E.ID_Enquadramento = EL.ID_Enquadramento"
               " LEFT JOIN Regulamentacoes RG ON RG.ID_Regulamentacao = EL.ID_Regulamentacao"
               " LEFT JOIN Referencias RF ON RF.ID_Referencia = EL.ID_Referencia"
               " ORDER BY X.ID_Lotacao, X.ID_Cargo, X.ID_Risco, X.ID_Agente, EL.ID_EnqLegal")
        .arg(condicao);
}

// The LTCAT's professional with the client's permission for his signature.
const char* const kSQLProfResp =
    "SELECT P.Nome, PC.Assinatura, PC.Img_Assinatura, CA.Ass_ProfTec FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = MR.ID_ProfLTCAT"
    " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = MR.ID_Cliente"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";

// The order matters. fChave takes the first 2, 3 or 5 of these names as the key of an environment,
// a position or a surveyed agent, and the indexes built in pCarrega list their fields in the same
// order. The agent group uses the five together.
const char* const kChaves[] = {"ID_MapRisco", "ID_Lotacao", "ID_Cargo", "ID_Agente", "ID_Levantamento"};

// Places the title at the left edge. Callers that need it elsewhere move it afterwards with
// SetLeft, as the CBO title and the cells of the agent's levels do.
ReportLabel* fTitulo(Band* b, double y, const QString& t, double w = kLargura, double h = 16)
{
    return fLegendaTabela(b, 0, y, w, h, t);
}

} // namespace

// The datasets come first because the reports and the sub-detail receive their pointers while the
// bands are built. Nothing is read here: loading waits for OnAddReports, so band code that needs
// loaded values has to take them at print time.
TQRFrm_LTCATAnexo::TQRFrm_LTCATAnexo()
{
    setObjectName(QStringLiteral("QRFrm_LTCATAnexo"));
    SetCaption(QStringLiteral("Vemo® q5 - ANEXO LTCAT"));
    // Each pair holds the address of a member, so the loop assigns the member itself and gives the
    // dataset the same name. Only the first pair spells its type; the other braces take theirs
    // from it.
    for (auto [cds, nome] : {std::pair{&CdsLTCAT, "CdsLTCAT"},
                             {&CdsAnexoLTCAT, "CdsAnexoLTCAT"},
                             {&CdsLotacoesAD, "CdsLotacoesAD"},
                             {&CdsLotacoes_MedControle, "CdsLotacoes_MedControle"},
                             {&CdsCargosAD, "CdsCargosAD"},
                             {&CdsCargos_MedControle, "CdsCargos_MedControle"},
                             {&CdsEquipUtilizados, "CdsEquipUtilizados"},
                             {&CdsRiscosEnqLegal, "CdsRiscosEnqLegal"},
                             {&CdsProfResp, "CdsProfResp"},
                             {&CdsEmpresa, "CdsEmpresa"},
                             {&CdsCliente, "CdsCliente"},
                             {&CdsTmp, "CdsTmp"}})
        *cds = fNovoCdsFicha(this, nome);
    m_listas.CriaDados(this);
    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(QStringLiteral("Vemo® q5 - ANEXO LTCAT"));
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->PreviewOptions().zoom = 100;
    pCriaRelatorio();
    pCriaEquipamentos();
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };
}

// Creates a cell and files it under its name, which is how pTexto finds it later. Names must be
// unique over both reports: if two cells shared one, pTexto would reach only the one filed last.
ReportLabel* TQRFrm_LTCATAnexo::fValor(Band* b, const QString& sNome, double x, double y, double w, double h)
{
    auto* l = fCelulaTabela(b, sNome, x, y, w, h);
    m_rotulos.insert(sNome, l);
    return l;
}

// Auto-stretch is off because the band's height has to follow the memo's, and the handlers compute
// the two together from the text. A caller that wants another position or a self-growing memo
// changes it after the call, as the general conclusion does.
dlv::TQRDLV_Memo* TQRFrm_LTCATAnexo::fMemo(Band* b, const QString& sNome)
{
    auto* m = b->Add<dlv::TQRDLV_Memo>(sNome, 4, 2, 583, 50);
    m->SetFont(ReportFont(QStringLiteral("Times New Roman"), 11));
    m->SetAlignment(dlv::taAllJustify);
    m->SetAutoStretch(false);
    m_memos.insert(sNome, m);
    return m;
}

// Looks for a label first and then for a memo. A name found in neither is ignored without an
// error, so a misspelt one shows up only as text that never changes. Memo text is cut at line
// breaks, "a\nb" giving two lines; empty text becomes an empty list, since splitting an empty
// string would give one blank line.
void TQRFrm_LTCATAnexo::pTexto(const QString& sNome, const QString& sTexto)
{
    if (ReportLabel* l = m_rotulos.value(sNome))
        l->SetCaption(sTexto);
    else if (dlv::TQRDLV_Memo* m = m_memos.value(sNome))
        m->SetLines(sTexto.isEmpty() ? QStringList() : sTexto.split(u'\n'));
}

// Measures the lines the memo already holds, so pTexto has to run before it. dMemo and dBanda are
// the base heights for the calculation, and they go to fTamanhoBandaLTCAT in the reverse order,
// band first.
void TQRFrm_LTCATAnexo::AumentarTamanhoDaBanda(dlv::TQRDLV_Memo* Memo, Band* Banda, double dMemo, double dBanda)
{
    const TamanhoBanda t = fTamanhoBandaLTCAT(Memo->Lines(), dBanda, dMemo);
    Memo->SetHeight(t.Memo);
    Memo->SetWidth(t.Largura);
    Banda->SetHeight(t.Banda);
}

void TQRFrm_LTCATAnexo::pCriaCabecalhoRodape(Report* r, const QString& sSufixo)
{
    // Suffix "1" is the table's report and uses index 0 of the logo and signature arrays; another
    // suffix uses index 1, the equipment's. pCarrega fills index 0 and copies the logos to index
    // 1.
    const int i = sSufixo == u"1" ? 0 : 1;
    const CabecalhoPrograma c = pCriaCabecalhoPrograma(r, sSufixo, QStringLiteral("LAUDO TÉCNICO DAS CONDIÇÕES AMBIENTAIS DO TRABALHO"),
                                                       QStringLiteral("IDENTIFICAÇÃO E DOCUMENTAÇÃO DAS EXPOSIÇÕES AOS "
                                                                      "AGENTES NOCIVOS"));
    m_logoPrestador[i] = c.LogoPrestador;
    m_logoCliente[i] = c.LogoCliente;
    // Room for the client's label, which starts at 72 and is 28 high, ending at 100 with 4 to
    // spare. The label is 140 narrower than the page because the page number beside it takes the
    // last 138.
    c.Banda->SetHeight(104);
    fRotulo(c.Banda, QStringLiteral("QRLbTitulo"), 125, 50, kLargura - 250, 14, fFonte(10, fsBold),
            QStringLiteral("LTCAT - TABELA"), Qt::AlignHCenter);
    auto* cliente = fRotulo(c.Banda, QStringLiteral("QRLbCliente"), 0, 72, kLargura - 140, 28, fFonte(8));
    cliente->SetWordWrap(true);
    // The control has the same name in both reports, so the suffix is added to the map's key.
    // Without it the second header would take the first one's place and the table's header would
    // stay without the client.
    m_rotulos.insert(QStringLiteral("QRLbCliente") + sSufixo, cliente);
    auto* pagina = c.Banda->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), kLargura - 138, 72, 138, 14);
    pagina->SetData(SysDataKind::PageNumber);
    pagina->SetFont(fFonte(8));
    pagina->SetAlignment(Qt::AlignRight);
    pagina->OnPrint = [this](TextControl& ctl, QString& t) { QRSysDataNro_PaginaPrint(ctl, t); };
    const RodapePrograma f = pCriaRodapePrograma(r, sSufixo);
    m_assinatura[i] = f.Assinatura;
    // The address and contact are still empty while the bands are built, since pCarrega sets them
    // later. Reading the members at print time gives both reports the loaded text with no copy
    // into each footer.
    f.Endereco->OnPrint = [this](TextControl&, QString& t) { t = m_endereco; };
    f.Contato->OnPrint = [this](TextControl&, QString& t) { t = m_contato; };
}

void TQRFrm_LTCATAnexo::pCriaRelatorio()
{
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->SetReportTitle(QStringLiteral("Vemo® q5 - ANEXO LTCAT"));
    QuickRep1->SetDataSet(CdsAnexoLTCAT);
    // The main statement returns no rows when the map has no environment that is unfinished and
    // kept by the surveys. The report is still produced then, unlike the equipment's, which is
    // left out when empty.
    QuickRep1->SetPrintIfEmpty(true);
    QuickRep1->SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));
    pCriaCabecalhoRodape(QuickRep1, QStringLiteral("1"));
    // The groups are added from the outermost to the innermost: environment, position, agent. The
    // ORDER BY of the main statement follows the same nesting; sorting by something else first
    // would break a block into pieces and print its title again.
    pCriaAmbiente();
    pCriaCargo();
    pCriaRisco();

    Band* resumo = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 90);
    fTitulo(resumo, 6, QStringLiteral("Conclusão Geral do LTCAT"));
    fMemo(resumo, QStringLiteral("QRMemoConc_LTCAT"))->SetTop(26);
    // The map has a single general conclusion, written once by pCarrega. No handler measures it,
    // so this memo grows by itself.
    m_memos.value(QStringLiteral("QRMemoConc_LTCAT"))->SetAutoStretch(true);
}

// The environment: its title and label, exposure group, area and
// construction, conclusion, complement, photos and measures.
void TQRFrm_LTCATAnexo::pCriaAmbiente()
{
    // The sections form a chain in which each band is the child of the one before, and the order
    // of creation is the printing order. To insert a section, make it a child of its predecessor
    // and hang the next section from the new band.
    QRGroupLotacao = QuickRep1->AddGroup(QStringLiteral("QRGroupLotacao"), QStringLiteral("ID_Lotacao"), 44);
    QRGroupLotacao->SetForceNewPage(true);
    fTitulo(QRGroupLotacao, 4, QStringLiteral("Ambiente de Trabalho"), 150, 22);
    fValor(QRGroupLotacao, QStringLiteral("QRLbLotacao"), 150, 4, kLargura - 150, 22)->SetFont(fFonte(9, fsBold));
    QRGroupLotacao->BeforePrint = [this](Band&, bool&) { QRGroupLotacaoBeforePrint(); };
    ChildBandGHE = QRGroupLotacao->AddChild(QStringLiteral("ChildBandGHE"), 38);
    fTitulo(ChildBandGHE, 8, QStringLiteral("GHE"), 150, 22);
    fValor(ChildBandGHE, QStringLiteral("QRLbGHE"), 150, 8, kLargura - 150, 22);
    ChildBandAreaAproximada = ChildBandGHE->AddChild(QStringLiteral("ChildBandAreaAproximada"), 40);
    fTitulo(ChildBandAreaAproximada, 0, QStringLiteral("Descrição do Ambiente"), kLargura, 20);
    fTitulo(ChildBandAreaAproximada, 20, QStringLiteral("Área Aproximada (m²)"), 150, 20);
    fValor(ChildBandAreaAproximada, QStringLiteral("QRLbArea"), 150, 20, kLargura - 150, 20);
    ChildBandDescricaoAmbiente = fConstrucaoTabela(ChildBandAreaAproximada, kLargura);
    ChildBandConc_AmbienteTrabalho = ChildBandDescricaoAmbiente->AddChild(QStringLiteral("ChildBandConc_AmbienteTrabalho"), 20);
    fTitulo(ChildBandConc_AmbienteTrabalho, 2, QStringLiteral("Conclusão do Ambiente de Trabalho"));
    ChildBandConc_AmbienteTrabalhoTexto =
        ChildBandConc_AmbienteTrabalho->AddChild(QStringLiteral("ChildBandConc_AmbienteTrabalhoTexto"), 80);
    fMemo(ChildBandConc_AmbienteTrabalhoTexto, QStringLiteral("QRMemoConc_Lotacao"));
    ChildBandLotacao_Compl = ChildBandConc_AmbienteTrabalhoTexto->AddChild(QStringLiteral("ChildBandLotacao_Compl"), 20);
    fTitulo(ChildBandLotacao_Compl, 2, QStringLiteral("Complemento"));
    ChildBandLotacao_ComplTexto = ChildBandLotacao_Compl->AddChild(QStringLiteral("ChildBandLotacao_ComplTexto"), 60);
    fMemo(ChildBandLotacao_ComplTexto, QStringLiteral("QRMemoCompl"));
    // The heights 260 and 235 are given again to pFotosTabela in QRGroupLotacaoBeforePrint, and
    // the position's photo bands repeat them in the same way. Change them in both places.
    ChildBandLotacao_Fotos = fFotosTabela(ChildBandLotacao_ComplTexto, "ChildBandLotacao_Fotos", "FotoLotacao", 1, 260,
                                          kLargura, QStringLiteral("Fotos do Ambiente de Trabalho"));
    ChildBandLotacao_Fotos2 =
        fFotosTabela(ChildBandLotacao_Fotos, "ChildBandLotacao_Fotos2", "FotoLotacao", 3, 235, kLargura);
    m_medLotacao = fNovaListaTabela(ChildBandLotacao_Fotos2, QStringLiteral("ChildBandLotacao_MedControle"),
                                    QStringLiteral("ChildBandLotacao_MedContoleItem"),
                                    QStringLiteral("Medidas de Controle Propostas ao Ambiente de Trabalho"),
                                    fColunasNumeroDescricao(kLargura));
}

// The position: its title and label, exposure group, activity with the CBO
// and the GFIP, working time and head count, conclusion, photos and
// measures.
void TQRFrm_LTCATAnexo::pCriaCargo()
{
    QRGroupCargo = QuickRep1->AddGroup(QStringLiteral("QRGroupCargo"), QStringLiteral("ID_Lotacao+ID_Cargo"), 44);
    // The separator keeps different pairs apart: environment 1 with position 23 gives "1;23" and
    // environment 12 with position 3 gives "12;3", where plain joining would give "123" for both.
    // The environment is part of the key so that a position found in two consecutive environments
    // opens a new block in the second.
    QRGroupCargo->KeyFunction = [this] {
        return QVariant(fTextoCds(CdsAnexoLTCAT, "ID_Lotacao") + u';' + fTextoCds(CdsAnexoLTCAT, "ID_Cargo"));
    };
    fTitulo(QRGroupCargo, 4, QStringLiteral("CARGO"), 150, 22);
    fValor(QRGroupCargo, QStringLiteral("QRLbCargo"), 150, 4, kLargura - 150, 22)->SetFont(fFonte(9, fsBold));
    // The handler's result decides whether the title band prints. It is false for an environment
    // without positions, whose single row comes from the LEFT JOIN with a null ID_Cargo.
    QRGroupCargo->BeforePrint = [this](Band&, bool& imprime) { imprime = QRGroupCargoBeforePrint(); };
    ChildBandGHECargo = QRGroupCargo->AddChild(QStringLiteral("ChildBandGHECargo"), 26);
    fTitulo(ChildBandGHECargo, 2, QStringLiteral("GHE"), 150, 22);
    fValor(ChildBandGHECargo, QStringLiteral("QRLbGHECargo"), 150, 2, kLargura - 150, 22);
    Band* ativ = ChildBandGHECargo->AddChild(QStringLiteral("ChildBandCargo_Atividade"), 42);
    fTitulo(ativ, 0, QStringLiteral("Descrição das Atividades Desenvolvidas"), kLargura - 200, 21);
    fTitulo(ativ, 0, QStringLiteral("CBO"), 60, 21)->SetLeft(kLargura - 200);
    fValor(ativ, QStringLiteral("QRLbCBO"), kLargura - 140, 0, 140, 21);
    fTitulo(ativ, 21, QStringLiteral("GFIP"), 150, 21);
    fValor(ativ, QStringLiteral("QRLbGFIP"), 150, 21, kLargura - 150, 21);
    ChildBandCargo_AtividadeTexto = ativ->AddChild(QStringLiteral("ChildBandCargo_AtividadeTexto"), 60);
    fMemo(ChildBandCargo_AtividadeTexto, QStringLiteral("QRMemoAtividade"));
    Band* jornada = ChildBandCargo_AtividadeTexto->AddChild(QStringLiteral("ChildBandCargo_JornadaTotal"), 42);
    const double meia = kLargura / 2;
    fTitulo(jornada, 0, QStringLiteral("Jornada de Trabalho (hh:mm)"), meia, 21);
    fTitulo(jornada, 0, QStringLiteral("Total de Funcionários"), meia, 21)->SetLeft(meia);
    fValor(jornada, QStringLiteral("QRLbJornada"), 0, 21, meia, 21);
    fValor(jornada, QStringLiteral("QRLbQtdeFunc"), meia, 21, meia, 21);
    ChildBandCargo_DescricaoAtividade = jornada->AddChild(QStringLiteral("ChildBandCargo_DescricaoAtividade"), 20);
    fTitulo(ChildBandCargo_DescricaoAtividade, 2, QStringLiteral("Conclusão das Atividades"));
    ChildBandCargo_DescricaoAtividadeTexto =
        ChildBandCargo_DescricaoAtividade->AddChild(QStringLiteral("ChildBandCargo_DescricaoAtividadeTexto"), 24);
    // The conclusion prints in the rich text; the band's memo stays hidden.
    fMemo(ChildBandCargo_DescricaoAtividadeTexto, QStringLiteral("QRMemoConc_Cargo"))->SetEnabled(false);
    // The rich text takes 16 of the band's 24, with 4 above and 4 below, and grows with its
    // document. That is why QRGroupCargoBeforePrint computes no height for this band, as it does
    // for the memo bands.
    QRRichConc_Cargo = ChildBandCargo_DescricaoAtividadeTexto->Add<ReportRichText>(QStringLiteral("QRRichConc_Cargo"), 4,
                                                                                   4, kLargura - 8, 16);
    QRRichConc_Cargo->SetFont(ReportFont(QStringLiteral("Times New Roman"), 11));
    QRRichConc_Cargo->SetAutoStretch(true);
    ChildBandCargo_Fotos = fFotosTabela(ChildBandCargo_DescricaoAtividadeTexto, "ChildBandCargo_Fotos", "FotoCargo", 1,
                                        260, kLargura, QStringLiteral("Fotos do Cargo"));
    ChildBandCargo_Fotos2 = fFotosTabela(ChildBandCargo_Fotos, "ChildBandCargo_Fotos2", "FotoCargo", 3, 235, kLargura);
    m_medCargo = fNovaListaTabela(ChildBandCargo_Fotos2, QStringLiteral("ChildBandCargo_MedControle"),
                                  QStringLiteral("ChildBandCargo_MedContoleItem"),
                                  QStringLiteral("Medidas de Controle Propostas ao Cargo"),
                                  fColunasNumeroDescricao(kLargura));
}

// The agent: its title, levels and findings; the legal framings (a
// sub-detail whose footer chain carries the lists); the conclusion in the
// group's footer.
void TQRFrm_LTCATAnexo::pCriaRisco()
{
    QRGroupRisco = QuickRep1->AddGroup(QStringLiteral("QRGroupRisco"), QStringLiteral("ID_Agente"), 22);
    // Takes the five key fields, not the agent alone. An agent surveyed twice in one position
    // gives keys that differ in the last field and gets two blocks, each with its own levels.
    // Keyed by agent alone, two neighbouring positions exposed to the same agent would also share
    // a key.
    QRGroupRisco->KeyFunction = [this] {
        QString chave;
        for (const char* c : kChaves)
            chave += fTextoCds(CdsAnexoLTCAT, c) + u';';
        return QVariant(chave);
    };
    fTitulo(QRGroupRisco, 0, QStringLiteral("Fator de Risco"), 150, 22);
    fValor(QRGroupRisco, QStringLiteral("QRLbAgente"), 150, 0, kLargura - 150, 22)->SetFont(fFonte(9, fsBold));
    QRGroupRisco->BeforePrint = [this](Band&, bool& imprime) { imprime = QRGroupRiscoBeforePrint(); };
    ChildBandRisco_Niveis = QRGroupRisco->AddChild(QStringLiteral("ChildBandRisco_Niveis"), 126);
    const char* const niveis[][2] = {
        {"Níveis Obtidos", "QRLbNivelObtido"},          {"Exposição Diária (hh:mm)", "QRLbExposicao"},
        {"Limite de Tolerância", "QRLbLimite"},         {"Técnica Utilizada", "QRLbTecnica"},
        {"Frequência de Exposição", "QRLbFrequencia"}, {"Tipo Exposição", "QRLbTipoExposicao"},
        {"Equipamento Utilizado", "QRLbEquipamento"},  {"Grau Risco", "QRLbGrauRisco"},
    };
    // One entry for each row of cells: two rows of levels and one of findings.
    // QRGroupRiscoBeforePrint hands them to pAjustaLinhasCelulas once the values are known, so a
    // cell added to the band must be added here too.
    m_linhasNiveis = {LinhaCelulas(), LinhaCelulas(), LinhaCelulas()};
    const double w4 = kLargura / 4;
    // Four cells to a row, each a title of 21 above a value of 21, so rows are 42 apart. For i = 5
    // the column is 1 and the row is 1: the title is at y 42 and the value at 63.
    for (int i = 0; i < 8; ++i) {
        const double x = (i % 4) * w4;
        const double y = (i / 4) * 42;
        ReportLabel* legenda = fTitulo(ChildBandRisco_Niveis, y, QString::fromUtf8(niveis[i][0]), w4, 21);
        legenda->SetLeft(x);
        ReportLabel* valor = fValor(ChildBandRisco_Niveis, QLatin1String(niveis[i][1]), x, y + 21, w4, 21);
        valor->SetAlignment(Qt::AlignHCenter);
        m_linhasNiveis[i / 4].legendas << legenda;
        m_linhasNiveis[i / 4].valores << valor;
    }
    const char* const achados[][2] = {{"Insalubre", "QRLbInsalubre"},        {"% Adicional", "QRLbInsalubrePct"},
                                      {"Periculoso", "QRLbPericuloso"},      {"% Adicional", "QRLbPericulosoPct"},
                                      {"Aposentadoria Especial", "QRLbAposentEsp"}};
    // The five findings form the third row, with titles at 84 and values at 105, which ends at the
    // band's height of 126. Two cells share the title "% Adicional" and are told apart only by
    // their control names.
    const double w5 = kLargura / 5;
    for (int i = 0; i < 5; ++i) {
        ReportLabel* legenda = fTitulo(ChildBandRisco_Niveis, 84, QString::fromUtf8(achados[i][0]), w5, 21);
        legenda->SetLeft(i * w5);
        ReportLabel* valor = fValor(ChildBandRisco_Niveis, QLatin1String(achados[i][1]), i * w5, 105, w5, 21);
        valor->SetAlignment(Qt::AlignHCenter);
        m_linhasNiveis[2].legendas << legenda;
        m_linhasNiveis[2].valores << valor;
    }
    // This band has no height and prints nothing itself. Its handler runs for each row and
    // prepares what comes after it: the framings of the sub-detail, the agent's lists and the
    // conclusion in the group's footer.
    QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 0)->BeforePrint = [this](Band&, bool&) {
        DetailBand1BeforePrint();
    };

    SubDetailBandRisco_EnqLegal =
        QuickRep1->AddSubDetail(QStringLiteral("SubDetailBandRisco_EnqLegal"), CdsRiscosEnqLegal, 92);
    // The agent's lists hang from this sub-detail's footer, so the sub-detail has to run for an
    // agent without framings too. Otherwise its sources and control measures would vanish with the
    // framings.
    SubDetailBandRisco_EnqLegal->SetPrintIfEmpty(true);
    QRChildBandRisco_EnqLegal = SubDetailBandRisco_EnqLegal->AddHeader(QStringLiteral("QRChildBandRisco_EnqLegal"), 24);
    fTitulo(QRChildBandRisco_EnqLegal, 4, QStringLiteral("Enquadramento Legal do Fator de Risco"));
    const char* const campos[][2] = {{"Órgão: ", "QRLbOrgao"}, {"Enquadramento: ", "QRLbEnquadramento"},
                                     {"Regulamentação: ", "QRLbRegulamentacao"}, {"Referência:  ", "QRLbReferencia"}};
    // Rows are 22 apart: the last one starts at 70 and ends at 86, inside the band's 92. These
    // values come from fRotulo and not fValor, so they have to be put in m_rotulos by hand for
    // pTexto to find them.
    for (int i = 0; i < 4; ++i) {
        fRotulo(SubDetailBandRisco_EnqLegal, QString(), 4, 4 + 22 * i, 110, 16, fFonte(8, fsBold),
                QString::fromUtf8(campos[i][0]));
        auto* v = fRotulo(SubDetailBandRisco_EnqLegal, QLatin1String(campos[i][1]), 116, 4 + 22 * i, kLargura - 120, 16,
                          fFonte(8));
        m_rotulos.insert(QLatin1String(campos[i][1]), v);
    }
    SubDetailBandRisco_EnqLegal->BeforePrint = [this](Band&, bool&) { SubDetailBandRisco_EnqLegalBeforePrint(); };
    ChildBandDetalhamento_EnqLegal =
        SubDetailBandRisco_EnqLegal->AddChild(QStringLiteral("ChildBandDetalhamento_EnqLegal"), 80);
    fMemo(ChildBandDetalhamento_EnqLegal, QStringLiteral("QRMemoDetalhamento"));

    // The sub-detail's footer is the sources' title: the lists print once per
    // agent, after its framings.
    m_listas.CriaBandas(SubDetailBandRisco_EnqLegal->AddFooter(QStringLiteral("ChildBandRisco_FonGeradora"), 36),
                        kLargura, QStringLiteral("Medidas de Controle Propostas do Fator de Risco"));

    QRBandRisco_Footer = QRGroupRisco->AddFooter(QStringLiteral("QRBandRisco_Footer"), 85);
    fTitulo(QRBandRisco_Footer, 2, QStringLiteral("Conclusão do Fator de Risco"));
    // Moved down to 22 to clear the title, which occupies 2 to 18. DetailBand1BeforePrint adds the
    // same 22 to the height it computes for this footer, so the two numbers go together.
    fMemo(QRBandRisco_Footer, QStringLiteral("QRMemoConc_Risco"))->SetTop(22);
}

// The measuring equipment, with the same page header and footer.
void TQRFrm_LTCATAnexo::pCriaEquipamentos()
{
    QuickRepEquipUtilizados = new Report(this);
    QuickRepEquipUtilizados->setObjectName(QStringLiteral("QuickRepEquipUtilizados"));
    QuickRepEquipUtilizados->SetReportTitle(QStringLiteral("Vemo® q5 - ANEXO LTCAT"));
    QuickRepEquipUtilizados->SetDataSet(CdsEquipUtilizados);
    QuickRepEquipUtilizados->SetPrintIfEmpty(false);
    QuickRepEquipUtilizados->SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));
    pCriaCabecalhoRodape(QuickRepEquipUtilizados, QStringLiteral("2"));
    m_equipamento = fBandasEquipamento(QuickRepEquipUtilizados, kLargura);
    m_equipamento.Detalhe->BeforePrint = [this](Band&, bool&) { pEquipamentoTabela(CdsEquipUtilizados, m_equipamento); };
    // QRBand3: the signature reaches the equipment's footer at print time.
    m_assinatura[1]->ParentBand()->BeforePrint = [this](Band&, bool&) {
        // When this handler is created the first report's signature has not been loaded, so the
        // picture cannot be copied while building. If the professional has no signature, the empty
        // picture is copied just the same.
        m_assinatura[1]->SetPicture(m_assinatura[0]->Picture());
    };
}

// --- Loading -----------------------------------------------------------------------------------

void TQRFrm_LTCATAnexo::QRCompositeReport1AddReports(CompositeReport& c)
{
    // The load has to come before the choice of reports, because whether the equipment is printed
    // depends on the rows it brings. pCarrega signals bad parameters and a map without data by
    // throwing.
    pCarregaDados(c, CdsAnexoLTCAT, [this] { pCarrega(); });
    // The list is rebuilt on each call; without this a second call would add the same reports
    // again.
    c.Clear();
    c.Add(QuickRep1);
    // The equipment is one of the later datasets pCarrega opens, so a load that stopped early can
    // leave it closed. Active is therefore tested before IsEmpty.
    if (CdsEquipUtilizados->Active() && !CdsEquipUtilizados->IsEmpty())
        c.Add(QuickRepEquipUtilizados);
}

void TQRFrm_LTCATAnexo::pCarrega()
{
    // The parameters come from the object's hint as integers: first the client, then the map. A
    // hint that does not give them returns no value, and the load ends before any statement runs.
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        throw std::runtime_error("parâmetros inválidos");
    DM1->pRetornaDataSetServer(CdsLTCAT, QString::fromUtf8(kSQLLTCAT),
                               {{QStringLiteral("ID_Cliente"), (*p)[0]}, {QStringLiteral("ID_MapRisco"), (*p)[1]}});
    if (CdsLTCAT->IsEmpty())
        throw std::runtime_error("mapa sem dados");
    // Every later statement takes the map from the map's row.
    const QVariantMap mapa{{QStringLiteral("ID_MapRisco"), fCampoCds(CdsLTCAT, "ID_MapRisco")}};
    // Copies the map's parameter and adds the level, leaving the original for the statements that
    // take the map alone. Level 2 reads the measures of environments and level 3 those of
    // positions.
    const auto nivel = [&mapa](int i) {
        QVariantMap v = mapa;
        v.insert(QStringLiteral("MR_Nivel"), i);
        return v;
    };
    DM1->pRetornaDataSetServer(CdsAnexoLTCAT, QString::fromUtf8(kSQLAnexoLTCAT), mapa);
    DM1->pRetornaDataSetServer(CdsLotacoesAD, fSQLLotacoesAD(QStringLiteral(" AND ML.Opc_Adendo = 0")), mapa);
    DM1->pRetornaDataSetServer(CdsLotacoes_MedControle, fSQLMedControle(false), nivel(2));
    DM1->pRetornaDataSetServer(CdsCargosAD, fSQLCargosAD(QStringLiteral(" AND MC.Opc_Adendo IN (0, 2)")), mapa);
    DM1->pRetornaDataSetServer(CdsCargos_MedControle, fSQLMedControle(false, QString::fromUtf8(kCondicaoMedCargo)),
                               nivel(3));
    m_listas.Carrega(DM1, mapa);
    DM1->pRetornaDataSetServer(CdsEquipUtilizados, fSQLEquipUtilizados("Dta_IniLTCAT", "Dta_FinLTCAT"), mapa);

    const QString lotacao = QStringLiteral("ID_MapRisco;ID_Lotacao");
    const QString cargo = QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo");
    // The indexes turn a key into row numbers, so they can only be built once the datasets are
    // loaded and must be rebuilt whenever one is loaded again. The field order has to match
    // kChaves, because fChave supplies the values in that order.
    m_ixLotacoesAD = IndiceLinhas(CdsLotacoesAD, lotacao);
    m_ixLotacoesMed = IndiceLinhas(CdsLotacoes_MedControle, lotacao);
    m_ixCargosAD = IndiceLinhas(CdsCargosAD, cargo);
    m_ixCargosMed = IndiceLinhas(CdsCargos_MedControle, cargo);
    pTexto(QStringLiteral("QRMemoConc_LTCAT"), fTextoCds(CdsLTCAT, "Conc_LTCAT"));

    DM1->pRetornaDataSetServer(CdsEmpresa, fSQLEmpresaPrograma(QStringLiteral("ID_PrestLTCAT")), mapa);
    if (!CdsEmpresa->IsEmpty()) {
        pMascarasEmpresaPrograma(CdsEmpresa);
        m_endereco = fEnderecoCabecalho(CdsEmpresa);
        m_contato = fContatoCabecalho(CdsEmpresa);
        // The logo is fetched once, into the table's header, and its picture copied to the
        // equipment's. The client's logo below is treated the same way.
        pLogoPrestador(fCampoCds(CdsLTCAT, "ID_PrestLTCAT").toInt(), fTextoCds(CdsEmpresa, "Logotipop"), m_logoPrestador[0]);
        m_logoPrestador[1]->SetPicture(m_logoPrestador[0]->Picture());
    }
    DM1->pRetornaDataSetServer(CdsCliente, kSQLClienteMapa, mapa);
    if (!CdsCliente->IsEmpty()) {
        // The client's environment joins the label only when the client row has one; a null
        // ID_Lotacao passes empty text in its place. The same label goes to both headers through
        // their suffixed names.
        const QString cliente = fRotuloCliente(
            fTextoCds(CdsCliente, "Nome_Cliente"),
            fCampoCds(CdsCliente, "ID_Lotacao").isNull() ? QString() : fTextoCds(CdsCliente, "Nome_Lotacao"),
            QStringLiteral("\n"));
        pTexto(QStringLiteral("QRLbCliente1"), cliente);
        pTexto(QStringLiteral("QRLbCliente2"), cliente);
        pLogoCliente(fCampoCds(CdsCliente, "ID_Cliente").toInt(), fTextoCds(CdsCliente, "Logotipop"), m_logoCliente[0]);
        m_logoCliente[1]->SetPicture(m_logoCliente[0]->Picture());
    }
    DM1->pRetornaDataSetServer(CdsProfResp, QString::fromUtf8(kSQLProfResp), mapa);
    // Cleared first, so that a map without a technical professional does not keep the signature of
    // an earlier load. When there is one, pAssinatura also receives the client's permission field,
    // Ass_ProfTec.
    m_assinatura[0]->SetPicture(QImage());
    if (!CdsProfResp->IsEmpty())
        pAssinatura(CdsProfResp, QStringLiteral("Ass_ProfTec"), m_assinatura[0]);
}

// --- Bands -------------------------------------------------------------------------------------

QVariantList TQRFrm_LTCATAnexo::fChave(int iChaves) const
{
    // Reads the current row of CdsAnexoLTCAT, so the result is good only until that dataset moves.
    // iChaves must not exceed the five names of kChaves.
    QVariantList valores;
    for (int i = 0; i < iChaves; ++i)
        valores << fCampoCds(CdsAnexoLTCAT, kChaves[i]);
    return valores;
}

// Moves Cds to the first row with the current key; further rows with the same key are ignored.
// When there is none it returns false and leaves the cursor where it was, on another environment's
// or position's row, so callers must test the result before reading fields.
bool TQRFrm_LTCATAnexo::fPosicionaDetalhe(ClientDataSet* Cds, const IndiceLinhas& Indice, int iChaves)
{
    const QList<int> linhas = Indice.Linhas(fChave(iChaves));
    if (linhas.isEmpty())
        return false;
    Cds->SetRecNo(linhas.first());
    return true;
}

namespace {

// The title frame of an environment or position by its label, and the
// group band that holds it: with an exposure group dComGHE, else 44.
void pTituloBloco(GroupBand* Grupo, ReportLabel* Rotulo, const QString& sRotulo, bool bGHE, double dComGHE)
{
    const double altura = fAlturaRotuloBloco(sRotulo);
    // The title's frame and the label's are separate controls side by side; giving both the same
    // height keeps their borders level when a long label needs more room.
    for (ReportControl* c : Grupo->Controls())
        c->SetHeight(altura);
    Rotulo->SetCaption(sRotulo);
    // The base height already allows for a label of 22, so only the excess is added. A label 40
    // high gives 44 + 40 - 22 = 62 without an exposure group and 36 + 18 = 54 with one.
    Grupo->SetHeight((bGHE ? dComGHE : 44) + altura - 22);
}

} // namespace

void TQRFrm_LTCATAnexo::QRGroupLotacaoBeforePrint()
{
    ClientDataSet* a = CdsAnexoLTCAT;
    const QString ghe = fTextoCds(a, "DSC_GHELotacao");
    pTituloBloco(QRGroupLotacao, m_rotulos.value(QStringLiteral("QRLbLotacao")),
                 fRotuloCodigo(fTextoCds(a, "Dsc_Lotacao"), fTextoCds(a, "codAmb")), !ghe.isEmpty(), 36);
    pTexto(QStringLiteral("QRLbGHE"), ghe);
    // Both cases set the height, because the band keeps what the previous environment left: after
    // one without an exposure group, the next would otherwise stay at 0.
    ChildBandGHE->SetHeight(ghe.isEmpty() ? 0 : 38);

    // temAD goes along with the dataset to the construction and photo calls below. When it is
    // false, CdsLotacoesAD still stands on some other environment's row, whose data must not be
    // printed here.
    const bool temAD = fPosicionaDetalhe(CdsLotacoesAD, m_ixLotacoesAD, 2);
    const QString area = temAD ? CdsLotacoesAD->FieldByName(QStringLiteral("AREA"))->AsString() : QString();
    pTexto(QStringLiteral("QRLbArea"), area);
    // The band's first 20 hold the title "Descrição do Ambiente" and the next 20 the area. Without
    // an area the lower half is cut off and the title still heads the construction data that
    // follow.
    ChildBandAreaAproximada->SetHeight(area.isEmpty() ? 20 : 40);
    pConstrucaoTabela(ChildBandDescricaoAmbiente, CdsLotacoesAD, temAD);

    const QString conclusao = fTextoCds(a, "Conc_Lotacao");
    pTexto(QStringLiteral("QRMemoConc_Lotacao"), conclusao);
    // Text made only of blanks counts as no conclusion, and the title is switched off together
    // with its text so that it does not print alone.
    ChildBandConc_AmbienteTrabalho->SetEnabled(!conclusao.trimmed().isEmpty());
    ChildBandConc_AmbienteTrabalhoTexto->SetEnabled(!conclusao.trimmed().isEmpty());
    AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoConc_Lotacao")), ChildBandConc_AmbienteTrabalhoTexto, 70,
                           80);
    const QString complemento = fTextoCds(a, "Compl_Ambiente");
    pTexto(QStringLiteral("QRMemoCompl"), complemento);
    ChildBandLotacao_Compl->SetEnabled(!complemento.trimmed().isEmpty());
    ChildBandLotacao_ComplTexto->SetEnabled(!complemento.trimmed().isEmpty());
    if (!complemento.trimmed().isEmpty())
        AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoCompl")), ChildBandLotacao_ComplTexto, 50, 60);

    pFotosTabela(CdsLotacoesAD, temAD, ChildBandLotacao_Fotos, ChildBandLotacao_Fotos2, 260, 235, "FotoLotacao",
                 fCampoCds(CdsLTCAT, "ID_Cliente").toLongLong(), fCampoCds(a, "ID_MapRisco").toLongLong(),
                 fCampoCds(a, "ID_Lotacao").toLongLong(), 0);
    pListaNumerada(CdsLotacoes_MedControle, "DSC_MEDCONTROLE", m_ixLotacoesMed.Linhas(fChave(2)), m_medLotacao);
}

// A row without a position (an environment without any) prints no position
// block; the group band stays enabled so that its handler runs for the next
// row.
bool TQRFrm_LTCATAnexo::QRGroupCargoBeforePrint()
{
    ClientDataSet* a = CdsAnexoLTCAT;
    const bool cargo = !fCampoCds(a, "ID_Cargo").isNull();
    // Walks the whole chain below the group and switches it on or off. It must come before the
    // conclusion's own SetEnabled calls further down, or it would turn an empty conclusion back
    // on.
    for (Band* b = QRGroupCargo->ChildBand(); b; b = b->ChildBand())
        b->SetEnabled(cargo);
    const QString ghe = fTextoCds(a, "DSC_GHECargo");
    pTituloBloco(QRGroupCargo, m_rotulos.value(QStringLiteral("QRLbCargo")),
                 fRotuloCodigo(fTextoCds(a, "Dsc_Cargo"), fTextoCds(a, "Cod_Cargo")), !ghe.isEmpty(), 36);
    pTexto(QStringLiteral("QRLbGHECargo"), ghe);
    ChildBandGHECargo->SetHeight(cargo && !ghe.isEmpty() ? 26 : 0);
    pTexto(QStringLiteral("QRLbGFIP"), fGFIP(fCampoCds(a, "GFIP")));

    // Without a position the key would hold a null, so the lookup is skipped. From here on, temAD
    // stands for "CdsCargosAD is on this position's row".
    const bool temAD = cargo && fPosicionaDetalhe(CdsCargosAD, m_ixCargosAD, 3);
    ClientDataSet* d = CdsCargosAD;
    // Gives a null value when the position has no row of its own, so that the working time is not
    // taken from the row where the cursor was left.
    const auto v = [&](const char* nome) { return temAD ? fCampoCds(d, nome) : QVariant(); };
    pTexto(QStringLiteral("QRLbCBO"), temAD ? fCodigoCBO(fTextoCds(d, "Cod_CBO")) : QString());
    // The surveyed activity or the CBO family's, by the position's choice.
    const QString atividade =
        temAD ? fAtividadeCargo(v("TIPO_ATIVLEV"), fTextoCds(d, "ATIV_LEV"), fTextoCds(d, "Ativ_CBO")).trimmed() : QString();
    pTexto(QStringLiteral("QRMemoAtividade"), atividade);
    if (!atividade.trimmed().isEmpty())
        AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoAtividade")), ChildBandCargo_AtividadeTexto, 50, 60);
    else
        ChildBandCargo_AtividadeTexto->SetHeight(60);
    pTexto(QStringLiteral("QRLbJornada"), temAD ? fJornadaCargo(v("TIPO_JORNADA"), v("Jornada_Diaria"), v("Tipo_Reveza"),
                                                                v("REGREVEZAX"), v("REGREVEZAY"))
                                                : QString());
    pTexto(QStringLiteral("QRLbQtdeFunc"),
           cargo ? fQtdeFuncTabela(DM1, CdsTmp, fCampoCds(CdsLTCAT, "Tipo_QtdeFunc"), d, temAD, fCampoCds(a, "ID_MapRisco"),
                                   fCampoCds(a, "ID_Lotacao"), fCampoCds(a, "ID_Cargo"))
                 : QString());

    const QString conclusao = fTextoCds(a, "Conc_Cargo");
    const bool comConclusao = cargo && !conclusao.trimmed().isEmpty();
    pTexto(QStringLiteral("QRMemoConc_Cargo"), conclusao);
    // The document is replaced even when there is no conclusion, with empty text, so that the
    // previous position's text does not stay in the control.
    QRRichConc_Cargo->SetDocument(fTextoJustificado(comConclusao ? conclusao : QString(), QRRichConc_Cargo->Font()));
    ChildBandCargo_DescricaoAtividade->SetEnabled(comConclusao);
    ChildBandCargo_DescricaoAtividadeTexto->SetEnabled(comConclusao);

    pFotosTabela(d, temAD, ChildBandCargo_Fotos, ChildBandCargo_Fotos2, 260, 235, "FotoCargo",
                 fCampoCds(CdsLTCAT, "ID_Cliente").toLongLong(), fCampoCds(a, "ID_MapRisco").toLongLong(),
                 fCampoCds(a, "ID_Lotacao").toLongLong(), fCampoCds(a, "ID_Cargo").toLongLong());
    // With no position the list is filled from no rows, which keeps the measures of the position
    // before it from being printed again.
    pListaNumerada(CdsCargos_MedControle, "DSC_MEDCONTROLE", cargo ? m_ixCargosMed.Linhas(fChave(3)) : QList<int>(),
                   m_medCargo);
    return cargo;
}

// A row without an agent prints no risk block.
bool TQRFrm_LTCATAnexo::QRGroupRiscoBeforePrint()
{
    ClientDataSet* a = CdsAnexoLTCAT;
    const bool agente = !fCampoCds(a, "ID_Agente").isNull();
    ChildBandRisco_Niveis->SetEnabled(agente);
    // Reads as description (code) - risk group. An agent without a code keeps the empty
    // parentheses.
    const QString titulo = fTextoCds(a, "Dsc_Agente") + QStringLiteral(" (") + fTextoCds(a, "codFatRis")
                           + QStringLiteral(") - ") + fTextoCds(a, "Dsc_Risco");
    const FrameAgente f = fFrameAgenteLTCAT(titulo);
    QRGroupRisco->SetHeight(f.Altura);
    for (ReportControl* c : QRGroupRisco->Controls())
        c->SetHeight(f.Altura);
    pTexto(QStringLiteral("QRLbAgente"), titulo);

    for (const char* c : {"QRLbNivelObtido", "QRLbExposicao", "QRLbLimite", "QRLbTecnica", "QRLbFrequencia",
                          "QRLbTipoExposicao", "QRLbEquipamento", "QRLbGrauRisco", "QRLbInsalubre", "QRLbInsalubrePct",
                          "QRLbPericuloso", "QRLbPericulosoPct", "QRLbAposentEsp"})
        pTexto(QLatin1String(c), QString());
    const QString unidade = fTextoCds(a, "Dsc_Unidade");
    pTexto(QStringLiteral("QRLbNivelObtido"), fValorUnidade(fCampoCds(a, "Nivel_Obtido1"), unidade));
    const QString exposicao = fHoraMinuto(fCampoCds(a, "Exposicao_Diaria"));
    pTexto(QStringLiteral("QRLbExposicao"), exposicao.isEmpty() ? QStringLiteral("N/A") : exposicao);
    pTexto(QStringLiteral("QRLbLimite"), fValorUnidade(fCampoCds(a, "Limite_Tolerancia"), unidade));
    pTexto(QStringLiteral("QRLbTecnica"), fOuNA(fTextoCds(a, "DSC_TECUTILIZADA")));
    pTexto(QStringLiteral("QRLbEquipamento"), fOuNA(fTextoCds(a, "DSC_EQUIPAMENTO")));
    // One answer decides three cells: frequency, type of exposure and risk grade become "N/A"
    // together. The technique, the equipment and the daily exposure each fall back to "N/A" on
    // their own empty value.
    const bool na = fNaoAplicavelAdendo(fCampoCds(a, "ID_TecUtilizada"), unidade, fCampoCds(a, "ID_UniMedida"),
                                        fCampoCds(a, "ID_Risco"));
    const QString naoAplicavel = QStringLiteral("N/A");
    pTexto(QStringLiteral("QRLbFrequencia"), na ? naoAplicavel : fFrequenciaExposicao(fCampoCds(a, "Exp_Frequencia")));
    pTexto(QStringLiteral("QRLbTipoExposicao"),
           na ? naoAplicavel : fIntensidadeExposicao(fCampoCds(a, "Exp_Intensidade")));
    pTexto(QStringLiteral("QRLbGrauRisco"), na ? naoAplicavel : fGrauRisco(fCampoCds(a, "Grau_Risco")));

    // Each finding feeds two cells, the answer and its percentage. The unhealthiness percentage
    // also needs the row's InsalubrePct, while the hazard percentage is worked out from the
    // finding alone.
    const QVariant insalubre = fCampoCds(a, "Insalubre");
    const QVariant periculoso = fCampoCds(a, "Periculoso");
    pTexto(QStringLiteral("QRLbInsalubre"), fAchadoLTCAT(insalubre));
    pTexto(QStringLiteral("QRLbInsalubrePct"), fAdicionalInsalubre(insalubre, fCampoCds(a, "InsalubrePct")));
    pTexto(QStringLiteral("QRLbPericuloso"), fAchadoLTCAT(periculoso));
    pTexto(QStringLiteral("QRLbPericulosoPct"), fAdicionalPericuloso(periculoso));
    pTexto(QStringLiteral("QRLbAposentEsp"), fAchadoLTCAT(fCampoCds(a, "indAposentEsp")));
    // Has to stay after the last pTexto, since the row heights depend on the texts just written;
    // 21 is the normal height of a cell.
    pAjustaLinhasCelulas(ChildBandRisco_Niveis, m_linhasNiveis, 21);
    return agente;
}

void TQRFrm_LTCATAnexo::DetailBand1BeforePrint()
{
    ClientDataSet* a = CdsAnexoLTCAT;
    // The current row's framings; a row without an agent has none (its
    // statement asks for agent 0, so the dataset keeps its fields).
    const bool agente = !fCampoCds(a, "ID_Agente").isNull();
    const bool cargo = !fCampoCds(a, "ID_Cargo").isNull();
    const bool risco = fCampoCds(a, "ID_Risco").toInt() > 0;
    // Three cases. A null agent asks for agent 0; an agent such as 7 asks for 7; an agent stored
    // as 0 adds no agent condition, and the framings then follow the environment, position and
    // risk group alone.
    const bool comAgente = !agente || fCampoCds(a, "ID_Agente").toInt() > 0;
    QVariantMap chave{{QStringLiteral("ID_MapRisco"), fCampoCds(a, "ID_MapRisco")},
                      {QStringLiteral("ID_Lotacao"), fCampoCds(a, "ID_Lotacao")}};
    if (cargo)
        chave.insert(QStringLiteral("ID_Cargo"), fCampoCds(a, "ID_Cargo"));
    if (risco)
        chave.insert(QStringLiteral("ID_Risco"), fCampoCds(a, "ID_Risco"));
    if (comAgente)
        chave.insert(QStringLiteral("ID_Agente"), agente ? fCampoCds(a, "ID_Agente") : QVariant(0));
    // The three flags that built the parameter map also build the statement. A flag changed on one
    // side only would leave a placeholder without a value or a value without a placeholder.
    DM1->pRetornaDataSetServer(CdsRiscosEnqLegal, fSQLRiscosEnqLegal(cargo, risco, comAgente), chave);
    const bool framings = CdsRiscosEnqLegal->Active() && !CdsRiscosEnqLegal->IsEmpty();
    // Without framings the bands are reduced to height 0, and the sub-detail itself is not
    // disabled, because its footer still has to print the lists. Both heights are set each time,
    // to undo what the previous row left.
    QRChildBandRisco_EnqLegal->SetHeight(framings ? 24 : 0);
    QRChildBandRisco_EnqLegal->SetEnabled(framings);
    SubDetailBandRisco_EnqLegal->SetHeight(framings ? 92 : 0);
    ChildBandDetalhamento_EnqLegal->SetHeight(framings ? 80 : 0);

    // The agent's lists, printed after its framings.
    m_listas.Preenche(agente ? fChave(5) : QVariantList{});

    // The conclusion prints unless it is the empty text (a null prints it empty).
    const QVariant conclusao = fCampoCds(a, "Conc_Risco");
    // The footer is prepared here, while the agent's row is current. A null conclusion gives the
    // title over an empty space, "" gives no footer, and a text of blanks prints at the default
    // height of 85.
    QRBandRisco_Footer->SetEnabled(agente && !(!conclusao.isNull() && conclusao.toString().isEmpty()));
    pTexto(QStringLiteral("QRMemoConc_Risco"), conclusao.toString());
    QRBandRisco_Footer->SetHeight(85);
    if (!conclusao.toString().trimmed().isEmpty()) {
        dlv::TQRDLV_Memo* m = m_memos.value(QStringLiteral("QRMemoConc_Risco"));
        // Does the work of AumentarTamanhoDaBanda, with one difference: this memo starts 22 below
        // the top, under the title, so the footer needs that much more. A computed band of 100
        // makes a footer of 122.
        const TamanhoBanda t = fTamanhoBandaLTCAT(m->Lines(), 85, 50);
        m->SetHeight(t.Memo);
        m->SetWidth(t.Largura);
        QRBandRisco_Footer->SetHeight(t.Banda + 22);
    }
}

void TQRFrm_LTCATAnexo::SubDetailBandRisco_EnqLegalBeforePrint()
{
    pTexto(QStringLiteral("QRLbOrgao"),
           fTextoCds(CdsRiscosEnqLegal, "ORGAO") + QStringLiteral(" (") + fTextoCds(CdsRiscosEnqLegal, "SIGLA_ORGAO") + u')');
    pTexto(QStringLiteral("QRLbEnquadramento"), fTextoCds(CdsRiscosEnqLegal, "ENQUADRAMENTO"));
    pTexto(QStringLiteral("QRLbRegulamentacao"), fTextoCds(CdsRiscosEnqLegal, "REGULAMENTACAO"));
    pTexto(QStringLiteral("QRLbReferencia"), fTextoCds(CdsRiscosEnqLegal, "REFERENCIA"));
    // Because of this prefix the memo is never empty, so its height is computed without the test
    // for blank text that the other memos need.
    const QString detalhe = QStringLiteral("Detalhamento: ") + fTextoCds(CdsRiscosEnqLegal, "DETALHAMENTO");
    pTexto(QStringLiteral("QRMemoDetalhamento"), detalhe);
    AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoDetalhamento")), ChildBandDetalhamento_EnqLegal, 50, 60);
}

// Enters the class in the class registry; nothing in this unit creates an instance.
VEMO_REGISTER_CLASS(TQRFrm_LTCATAnexo);

} // namespace vemo::packs

#include "moc_UQR_LTCATAnexo.cpp"
