#include "UQR_LTCATAnexo.h"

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
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

constexpr double kLargura = kLarguraPrograma;

const char* const kSQLLTCAT =
    "SELECT CMR.ID_MapRisco, CMR.ID_Cliente, CMR.ID_PrestLTCAT, CMRA.Conc_LTCAT"
    " FROM Cli_MapRiscos CMR LEFT JOIN Cli_MRAd CMRA ON CMRA.ID_MapRisco = CMR.ID_MapRisco"
    " WHERE CMR.ID_Cliente = :ID_Cliente AND CMR.ID_MapRisco = :ID_MapRisco";

// The table's rows: the map's environments that are not finished, their
// positions and the agents the LTCAT takes, all kept by the surveys.
const char* const kSQLAnexoLTCAT =
    "SELECT CMRL.ID_MapRisco, CMRL.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.codAmb,"
    " CMRLA.Compl_Ambiente, CMRLA.Conc_LTCAT AS Conc_Lotacao,"
    " CMRC.ID_Cargo, CC.Descricao AS Dsc_Cargo, CC.Cod_Cargo, CMRC.GFIP, CMRCA.Ativ_Lev,"
    " CMRCA.Conc_LTCAT AS Conc_Cargo,"
    " CMRR.ID_Agente, CMRR.ID_Levantamento, CMRR.ID_Risco, A.Descricao AS Dsc_Agente, A.codFatRis,"
    " R.Descricao AS Dsc_Risco, CMRR.Nivel_Obtido1, UM.Descricao AS Dsc_Unidade, CMRR.Insalubre,"
    " CMRR.InsalubrePct, CMRR.Periculoso, CMRR.indAposentEsp, CMRRA.Conc_LTCAT AS Conc_Risco"
    " FROM Cli_MRLotacoes CMRL"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
    " LEFT JOIN Cli_MRLotacoesAd CMRLA ON CMRLA.ID_MapRisco = CMRL.ID_MapRisco AND CMRLA.ID_Lotacao = CMRL.ID_Lotacao"
    " LEFT JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRL.ID_MapRisco AND CMRC.ID_Lotacao = CMRL.ID_Lotacao"
    " AND CMRC.Opc_Adendo = 0"
    " LEFT JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRC.ID_Cargo"
    " LEFT JOIN Cli_MRCargosAd CMRCA ON CMRCA.ID_MapRisco = CMRC.ID_MapRisco AND CMRCA.ID_Lotacao = CMRC.ID_Lotacao"
    " AND CMRCA.ID_Cargo = CMRC.ID_Cargo"
    " LEFT JOIN Cli_MRRiscos CMRR ON CMRR.ID_MapRisco = CMRC.ID_MapRisco AND CMRR.ID_Lotacao = CMRC.ID_Lotacao"
    " AND CMRR.ID_Cargo = CMRC.ID_Cargo AND CMRR.Opc_Adendo = 0 AND CMRR.LTCAT = 0"
    " LEFT JOIN Agentes A ON A.ID_Agente = CMRR.ID_Agente"
    " LEFT JOIN Riscos R ON R.ID_Risco = CMRR.ID_Risco"
    " LEFT JOIN Uni_Medida UM ON UM.ID_UniMedida = CMRR.ID_UniMedida"
    " LEFT JOIN Cli_MRRiscosAd CMRRA ON CMRRA.ID_MapRisco = CMRR.ID_MapRisco AND CMRRA.ID_Lotacao = CMRR.ID_Lotacao"
    " AND CMRRA.ID_Cargo = CMRR.ID_Cargo AND CMRRA.ID_Agente = CMRR.ID_Agente"
    " AND CMRRA.ID_Levantamento = CMRR.ID_Levantamento"
    " WHERE CMRL.ID_MapRisco = :ID_MapRisco AND CMRL.Opc_Adendo = 0 AND CMRL.Status <> 2"
    " ORDER BY CMRL.Posicao, CMRL.ID_Lotacao, CMRC.Posicao, CMRC.ID_Cargo, CMRR.ID_Risco, A.Descricao,"
    " CMRR.ID_Levantamento";

// The legal framings of the current row's agent.
const char* const kSQLRiscosEnqLegal =
    "SELECT EL.Detalhamento AS DETALHAMENTO, O.Descricao AS ORGAO, O.Siglas AS SIGLA_ORGAO,"
    " E.Descricao AS ENQUADRAMENTO, RG.Descricao AS REGULAMENTACAO, RF.Descricao AS REFERENCIA"
    " FROM Cli_MRRiscos CMRR"
    " INNER JOIN Age_EnqLegais AEL ON AEL.ID_Agente = CMRR.ID_Agente"
    " INNER JOIN Enq_Legais EL ON EL.ID_EnqLegal = AEL.ID_EnqLegal AND EL.Status = 0"
    " LEFT JOIN Orgaos O ON O.ID_Orgao = EL.ID_Orgao"
    " LEFT JOIN Enquadramentos E ON E.ID_Enquadramento = EL.ID_Enquadramento"
    " LEFT JOIN Regulamentacoes RG ON RG.ID_Regulamentacao = EL.ID_Regulamentacao"
    " LEFT JOIN Referencias RF ON RF.ID_Referencia = EL.ID_Referencia"
    " WHERE CMRR.LTCAT = 0 AND CMRR.ID_MapRisco = :ID_MapRisco AND CMRR.ID_Lotacao = :ID_Lotacao"
    " AND CMRR.ID_Cargo = :ID_Cargo AND CMRR.ID_Agente = :ID_Agente AND CMRR.ID_Levantamento = :ID_Levantamento"
    " ORDER BY EL.ID_EnqLegal";

// The LTCAT's professional with the client's permission for his signature.
const char* const kSQLProfResp =
    "SELECT P.Nome, PC.Assinatura, PC.Img_Assinatura, CA.Ass_ProfTec FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = MR.ID_ProfLTCAT"
    " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = MR.ID_Cliente"
    " WHERE MR.ID_MapRisco = :ID_MapRisco";



QString fNumero(const QVariant& v)
{
    return v.isNull() ? QString() : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'g', 10);
}

} // namespace

TQRFrm_LTCATAnexo::TQRFrm_LTCATAnexo()
{
    setObjectName(QStringLiteral("QRFrm_LTCATAnexo"));
    SetCaption(QStringLiteral("Vemo® q5 - ANEXO LTCAT"));
    CdsLTCAT = fNovoCdsFicha(this, "CdsLTCAT");
    CdsAnexoLTCAT = fNovoCdsFicha(this, "CdsAnexoLTCAT");
    CdsRiscosEnqLegal = fNovoCdsFicha(this, "CdsRiscosEnqLegal");
    CdsProfResp = fNovoCdsFicha(this, "CdsProfResp");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    CdsCliente = fNovoCdsFicha(this, "CdsCliente");
    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(QStringLiteral("Vemo® q5 - ANEXO LTCAT"));
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->PreviewOptions().zoom = 100;
    pCriaRelatorio();
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };
}

ReportLabel* TQRFrm_LTCATAnexo::fValor(Band* b, const QString& sNome, double x, double y, double w, double h)
{
    auto* l = fRotulo(b, sNome, x, y, w, h, fFonte(8));
    l->SetWordWrap(true);
    m_rotulos.insert(sNome, l);
    return l;
}

dlv::TQRDLV_Memo* TQRFrm_LTCATAnexo::fMemo(Band* b, const QString& sNome)
{
    auto* m = b->Add<dlv::TQRDLV_Memo>(sNome, 4, 2, 583, 50);
    m->SetFont(ReportFont(QStringLiteral("Times New Roman"), 11));
    m->SetAlignment(dlv::taAllJustify);
    m->SetAutoStretch(false);
    m_memos.insert(sNome, m);
    return m;
}

void TQRFrm_LTCATAnexo::pTexto(const QString& sNome, const QString& sTexto)
{
    if (ReportLabel* l = m_rotulos.value(sNome))
        l->SetCaption(sTexto);
    else if (dlv::TQRDLV_Memo* m = m_memos.value(sNome))
        m->SetLines(sTexto.isEmpty() ? QStringList() : sTexto.split(u'\n'));
}

void TQRFrm_LTCATAnexo::AumentarTamanhoDaBanda(dlv::TQRDLV_Memo* Memo, Band* Banda, double dMemo, double dBanda)
{
    const TamanhoBanda t = fTamanhoBandaLTCAT(Memo->Lines(), dBanda, dMemo);
    Memo->SetHeight(t.Memo);
    Memo->SetWidth(t.Largura);
    Banda->SetHeight(t.Banda);
}

void TQRFrm_LTCATAnexo::pCriaRelatorio()
{
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->SetReportTitle(QStringLiteral("Vemo® q5 - ANEXO LTCAT"));
    QuickRep1->SetDataSet(CdsAnexoLTCAT);
    QuickRep1->SetPrintIfEmpty(true);
    QuickRep1->SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));

    const CabecalhoPrograma c = pCriaCabecalhoPrograma(QuickRep1, QStringLiteral("1"),
                                                       QStringLiteral("LAUDO TÉCNICO DAS CONDIÇÕES AMBIENTAIS DO TRABALHO"),
                                                       QStringLiteral("IDENTIFICAÇÃO E DOCUMENTAÇÃO DAS EXPOSIÇÕES AOS "
                                                                      "AGENTES NOCIVOS"));
    m_logoPrestador = c.LogoPrestador;
    m_logoCliente = c.LogoCliente;
    c.Banda->SetHeight(104);
    fRotulo(c.Banda, QStringLiteral("QRLbTitulo"), 125, 50, kLargura - 250, 14, fFonte(10, fsBold),
            QStringLiteral("LTCAT - TABELA"), Qt::AlignHCenter);
    fValor(c.Banda, QStringLiteral("QRLbCliente"), 0, 72, kLargura - 140, 28);
    auto* pagina = c.Banda->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), kLargura - 138, 72, 138, 14);
    pagina->SetData(SysDataKind::PageNumber);
    pagina->SetFont(fFonte(8));
    pagina->SetAlignment(Qt::AlignRight);
    pagina->OnPrint = [this](TextControl& ctl, QString& t) { QRSysDataNro_PaginaPrint(ctl, t); };
    const RodapePrograma f = pCriaRodapePrograma(QuickRep1, QStringLiteral("1"));
    m_assinatura = f.Assinatura;
    f.Endereco->OnPrint = [this](TextControl&, QString& t) { t = m_endereco; };
    f.Contato->OnPrint = [this](TextControl&, QString& t) { t = m_contato; };

    const auto titulo = [](Band* b, double y, const QString& t, double w = kLargura) {
        auto* l = fRotulo(b, QString(), 0, y, w, 16, fFonte(8, fsBold), t);
        l->SetColor(QColor(0xE6, 0xE6, 0xE6));
        l->Frame().SetAll(true);
        return l;
    };
    // The environment.
    QRGroupLotacao = QuickRep1->AddGroup(QStringLiteral("QRGroupLotacao"), QStringLiteral("ID_Lotacao"), 44);
    titulo(QRGroupLotacao, 4, QStringLiteral("Ambiente de Trabalho"), 140);
    fValor(QRGroupLotacao, QStringLiteral("QRLbLotacao"), 144, 6, kLargura - 144, 36)->SetFont(fFonte(9, fsBold));
    QRGroupLotacao->BeforePrint = [this](Band&, bool&) { QRGroupLotacaoBeforePrint(); };
    ChildBandConc_AmbienteTrabalho = QRGroupLotacao->AddChild(QStringLiteral("ChildBandConc_AmbienteTrabalho"), 20);
    titulo(ChildBandConc_AmbienteTrabalho, 2, QStringLiteral("Conclusão do Ambiente de Trabalho"));
    ChildBandConc_AmbienteTrabalhoTexto =
        ChildBandConc_AmbienteTrabalho->AddChild(QStringLiteral("ChildBandConc_AmbienteTrabalhoTexto"), 80);
    fMemo(ChildBandConc_AmbienteTrabalhoTexto, QStringLiteral("QRMemoConc_Lotacao"));
    Band* complemento = ChildBandConc_AmbienteTrabalhoTexto->AddChild(QStringLiteral("ChildBandLotacao_Compl"), 20);
    titulo(complemento, 2, QStringLiteral("Complemento"));
    ChildBandLotacao_ComplTexto = complemento->AddChild(QStringLiteral("ChildBandLotacao_ComplTexto"), 60);
    fMemo(ChildBandLotacao_ComplTexto, QStringLiteral("QRMemoCompl"));

    // The position.
    QRGroupCargo = QuickRep1->AddGroup(QStringLiteral("QRGroupCargo"), QStringLiteral("ID_Lotacao+ID_Cargo"), 44);
    QRGroupCargo->KeyFunction = [this] {
        return QVariant(fTextoCds(CdsAnexoLTCAT, "ID_Lotacao") + u';' + fTextoCds(CdsAnexoLTCAT, "ID_Cargo"));
    };
    titulo(QRGroupCargo, 4, QStringLiteral("CARGO"), 140);
    fValor(QRGroupCargo, QStringLiteral("QRLbCargo"), 144, 6, kLargura - 144, 16)->SetFont(fFonte(9, fsBold));
    titulo(QRGroupCargo, 24, QStringLiteral("GFIP"), 140);
    fValor(QRGroupCargo, QStringLiteral("QRLbGFIP"), 144, 26, kLargura - 144, 16);
    QRGroupCargo->BeforePrint = [this](Band&, bool&) { QRGroupCargoBeforePrint(); };
    Band* ativ = QRGroupCargo->AddChild(QStringLiteral("ChildBandCargo_Atividade"), 20);
    titulo(ativ, 2, QStringLiteral("Descrição das Atividades Desenvolvidas"));
    ChildBandCargo_AtividadeTexto = ativ->AddChild(QStringLiteral("ChildBandCargo_AtividadeTexto"), 60);
    fMemo(ChildBandCargo_AtividadeTexto, QStringLiteral("QRMemoAtividade"));
    ChildBandCargo_DescricaoAtividade =
        ChildBandCargo_AtividadeTexto->AddChild(QStringLiteral("ChildBandCargo_DescricaoAtividade"), 20);
    titulo(ChildBandCargo_DescricaoAtividade, 2, QStringLiteral("Conclusão das Atividades"));
    ChildBandCargo_DescricaoAtividadeTexto =
        ChildBandCargo_DescricaoAtividade->AddChild(QStringLiteral("ChildBandCargo_DescricaoAtividadeTexto"), 60);
    fMemo(ChildBandCargo_DescricaoAtividadeTexto, QStringLiteral("QRMemoConc_Cargo"));

    // The agent and its findings.
    QRGroupRisco = QuickRep1->AddGroup(QStringLiteral("QRGroupRisco"), QStringLiteral("ID_Agente"), 22);
    QRGroupRisco->KeyFunction = [this] {
        return QVariant(fTextoCds(CdsAnexoLTCAT, "ID_Lotacao") + u';' + fTextoCds(CdsAnexoLTCAT, "ID_Cargo") + u';'
                        + fTextoCds(CdsAnexoLTCAT, "ID_Agente") + u';' + fTextoCds(CdsAnexoLTCAT, "ID_Levantamento"));
    };
    titulo(QRGroupRisco, 2, QStringLiteral("Fator de Risco"), 140);
    fValor(QRGroupRisco, QStringLiteral("QRLbAgente"), 144, 2, kLargura - 144, 18)->SetFont(fFonte(9, fsBold));
    QRGroupRisco->BeforePrint = [this](Band&, bool&) { QRGroupRiscoBeforePrint(); };
    ChildBandRisco_Niveis = QRGroupRisco->AddChild(QStringLiteral("ChildBandRisco_Niveis"), 40);
    const char* const niveis[][2] = {{"Limite de Tolerância", "QRLbLimite"}, {"Insalubre", "QRLbInsalubre"},
                                     {"% Adicional", "QRLbInsalubrePct"},  {"Periculoso", "QRLbPericuloso"},
                                     {"% Adicional", "QRLbPericulosoPct"}, {"Aposentadoria Especial", "QRLbAposentEsp"}};
    const double larg = kLargura / 6;
    for (int i = 0; i < 6; ++i) {
        auto* cap = titulo(ChildBandRisco_Niveis, 2, QString::fromUtf8(niveis[i][0]), larg);
        cap->SetLeft(i * larg);
        auto* v = fValor(ChildBandRisco_Niveis, QLatin1String(niveis[i][1]), i * larg, 18, larg, 18);
        v->Frame().SetAll(true);
        v->SetAlignment(Qt::AlignHCenter);
    }
    QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 0)->BeforePrint = [this](Band&, bool&) {
        DetailBand1BeforePrint();
    };

    // The agent's legal framings, then its conclusion.
    SubDetailBandRisco_EnqLegal =
        QuickRep1->AddSubDetail(QStringLiteral("SubDetailBandRisco_EnqLegal"), CdsRiscosEnqLegal, 92);
    SubDetailBandRisco_EnqLegal->SetPrintIfEmpty(true);
    QRChildBandRisco_EnqLegal = SubDetailBandRisco_EnqLegal->AddHeader(QStringLiteral("QRChildBandRisco_EnqLegal"), 24);
    titulo(QRChildBandRisco_EnqLegal, 4, QStringLiteral("Enquadramento Legal do Fator de Risco"));
    const char* const campos[][2] = {{"Órgão: ", "QRLbOrgao"}, {"Enquadramento: ", "QRLbEnquadramento"},
                                     {"Regulamentação: ", "QRLbRegulamentacao"}, {"Referência:  ", "QRLbReferencia"}};
    for (int i = 0; i < 4; ++i) {
        fRotulo(SubDetailBandRisco_EnqLegal, QString(), 4, 4 + 22 * i, 110, 16, fFonte(8, fsBold),
                QString::fromUtf8(campos[i][0]));
        fValor(SubDetailBandRisco_EnqLegal, QLatin1String(campos[i][1]), 116, 4 + 22 * i, kLargura - 120, 16);
    }
    SubDetailBandRisco_EnqLegal->BeforePrint = [this](Band&, bool&) { SubDetailBandRisco_EnqLegalBeforePrint(); };
    ChildBandDetalhamento_EnqLegal =
        SubDetailBandRisco_EnqLegal->AddChild(QStringLiteral("ChildBandDetalhamento_EnqLegal"), 80);
    fMemo(ChildBandDetalhamento_EnqLegal, QStringLiteral("QRMemoDetalhamento"));
    QRBandRisco_Footer = SubDetailBandRisco_EnqLegal->AddFooter(QStringLiteral("QRBandRisco_Footer"), 85);
    titulo(QRBandRisco_Footer, 2, QStringLiteral("Conclusão do Fator de Risco"));
    fMemo(QRBandRisco_Footer, QStringLiteral("QRMemoConc_Risco"))->SetTop(22);

    Band* resumo = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 90);
    titulo(resumo, 6, QStringLiteral("Conclusão Geral do LTCAT"));
    fMemo(resumo, QStringLiteral("QRMemoConc_LTCAT"))->SetTop(26);
    m_memos.value(QStringLiteral("QRMemoConc_LTCAT"))->SetAutoStretch(true);
}

// --- Loading -----------------------------------------------------------------------------------

void TQRFrm_LTCATAnexo::QRCompositeReport1AddReports(CompositeReport& c)
{
    c.Clear();
    c.Add(QuickRep1);
    pCarregaDados(c, CdsAnexoLTCAT, [this] { pCarrega(); });
}

void TQRFrm_LTCATAnexo::pCarrega()
{
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        throw std::runtime_error("parâmetros inválidos");
    DM1->pRetornaDataSetServer(CdsLTCAT, QString::fromUtf8(kSQLLTCAT),
                               {{QStringLiteral("ID_Cliente"), (*p)[0]}, {QStringLiteral("ID_MapRisco"), (*p)[1]}});
    if (CdsLTCAT->IsEmpty())
        throw std::runtime_error("mapa sem dados");
    // Every later statement takes the map from the map's row.
    const QVariantMap mapa{{QStringLiteral("ID_MapRisco"), fCampoCds(CdsLTCAT, "ID_MapRisco")}};
    DM1->pRetornaDataSetServer(CdsAnexoLTCAT, QString::fromUtf8(kSQLAnexoLTCAT), mapa);
    pTexto(QStringLiteral("QRMemoConc_LTCAT"), fTextoCds(CdsLTCAT, "Conc_LTCAT"));

    DM1->pRetornaDataSetServer(CdsEmpresa, fSQLEmpresaPrograma(QStringLiteral("ID_PrestLTCAT")), mapa);
    if (!CdsEmpresa->IsEmpty()) {
        pMascarasEmpresaPrograma(CdsEmpresa);
        m_endereco = fEnderecoCabecalho(CdsEmpresa);
        m_contato = fContatoCabecalho(CdsEmpresa);
        pLogoPrestador(fCampoCds(CdsLTCAT, "ID_PrestLTCAT").toInt(), fTextoCds(CdsEmpresa, "Logotipop"), m_logoPrestador);
    }
    DM1->pRetornaDataSetServer(CdsCliente, kSQLClienteMapa, mapa);
    if (!CdsCliente->IsEmpty()) {
        pTexto(QStringLiteral("QRLbCliente"),
               fRotuloCliente(fTextoCds(CdsCliente, "Nome_Cliente"),
                              fCampoCds(CdsCliente, "ID_Lotacao").isNull() ? QString() : fTextoCds(CdsCliente, "Nome_Lotacao"),
                              QStringLiteral("\n")));
        pLogoCliente(fCampoCds(CdsCliente, "ID_Cliente").toInt(), fTextoCds(CdsCliente, "Logotipop"), m_logoCliente);
    }
    DM1->pRetornaDataSetServer(CdsProfResp, QString::fromUtf8(kSQLProfResp), mapa);
    m_assinatura->SetPicture(QImage());
    if (!CdsProfResp->IsEmpty())
        pAssinatura(CdsProfResp, QStringLiteral("Ass_ProfTec"), m_assinatura);
}

// --- Bands -------------------------------------------------------------------------------------

void TQRFrm_LTCATAnexo::QRGroupLotacaoBeforePrint()
{
    pTexto(QStringLiteral("QRLbLotacao"), fTextoCds(CdsAnexoLTCAT, "Dsc_Lotacao") + QStringLiteral(" (")
                                              + fTextoCds(CdsAnexoLTCAT, "codAmb") + u')');
    const QString conclusao = fTextoCds(CdsAnexoLTCAT, "Conc_Lotacao");
    pTexto(QStringLiteral("QRMemoConc_Lotacao"), conclusao);
    ChildBandConc_AmbienteTrabalho->SetEnabled(!conclusao.trimmed().isEmpty());
    ChildBandConc_AmbienteTrabalhoTexto->SetEnabled(!conclusao.trimmed().isEmpty());
    AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoConc_Lotacao")), ChildBandConc_AmbienteTrabalhoTexto, 70,
                           80);
    const QString complemento = fTextoCds(CdsAnexoLTCAT, "Compl_Ambiente");
    pTexto(QStringLiteral("QRMemoCompl"), complemento);
    if (!complemento.trimmed().isEmpty())
        AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoCompl")), ChildBandLotacao_ComplTexto, 50, 60);
}

void TQRFrm_LTCATAnexo::QRGroupCargoBeforePrint()
{
    const bool cargo = !fCampoCds(CdsAnexoLTCAT, "ID_Cargo").isNull();
    QRGroupCargo->SetEnabled(cargo);
    pTexto(QStringLiteral("QRLbCargo"), fTextoCds(CdsAnexoLTCAT, "Dsc_Cargo") + QStringLiteral(" (")
                                            + fTextoCds(CdsAnexoLTCAT, "Cod_Cargo") + u')');
    pTexto(QStringLiteral("QRLbGFIP"), fGFIP(fCampoCds(CdsAnexoLTCAT, "GFIP")));
    const QString atividade = fTextoCds(CdsAnexoLTCAT, "Ativ_Lev");
    pTexto(QStringLiteral("QRMemoAtividade"), atividade);
    if (!atividade.trimmed().isEmpty())
        AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoAtividade")), ChildBandCargo_AtividadeTexto, 50, 60);
    const QString conclusao = fTextoCds(CdsAnexoLTCAT, "Conc_Cargo");
    pTexto(QStringLiteral("QRMemoConc_Cargo"), conclusao);
    ChildBandCargo_DescricaoAtividade->SetEnabled(cargo && !conclusao.trimmed().isEmpty());
    ChildBandCargo_DescricaoAtividadeTexto->SetEnabled(cargo && !conclusao.trimmed().isEmpty());
    AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoConc_Cargo")), ChildBandCargo_DescricaoAtividadeTexto, 50,
                           60);
}

void TQRFrm_LTCATAnexo::QRGroupRiscoBeforePrint()
{
    const bool agente = !fCampoCds(CdsAnexoLTCAT, "ID_Agente").isNull();
    QRGroupRisco->SetEnabled(agente);
    const QString titulo = fTextoCds(CdsAnexoLTCAT, "Dsc_Agente") + QStringLiteral(" (") + fTextoCds(CdsAnexoLTCAT, "codFatRis")
                           + QStringLiteral(") - ") + fTextoCds(CdsAnexoLTCAT, "Dsc_Risco");
    const FrameAgente f = fFrameAgenteLTCAT(titulo);
    QRGroupRisco->SetHeight(f.Altura);
    m_rotulos.value(QStringLiteral("QRLbAgente"))->SetHeight(f.Altura - 4);
    pTexto(QStringLiteral("QRLbAgente"), titulo);
    const QVariant nivel = fCampoCds(CdsAnexoLTCAT, "Nivel_Obtido1");
    pTexto(QStringLiteral("QRLbLimite"),
           nivel.isNull() ? QStringLiteral("N/A") : fNumero(nivel) + u' ' + fTextoCds(CdsAnexoLTCAT, "Dsc_Unidade"));
    const QVariant insalubre = fCampoCds(CdsAnexoLTCAT, "Insalubre");
    const QVariant periculoso = fCampoCds(CdsAnexoLTCAT, "Periculoso");
    pTexto(QStringLiteral("QRLbInsalubre"), fAchadoLTCAT(insalubre));
    pTexto(QStringLiteral("QRLbInsalubrePct"), fAdicionalInsalubre(insalubre, fCampoCds(CdsAnexoLTCAT, "InsalubrePct")));
    pTexto(QStringLiteral("QRLbPericuloso"), fAchadoLTCAT(periculoso));
    pTexto(QStringLiteral("QRLbPericulosoPct"), fAdicionalPericuloso(periculoso));
    pTexto(QStringLiteral("QRLbAposentEsp"), fAchadoLTCAT(fCampoCds(CdsAnexoLTCAT, "indAposentEsp")));
}

void TQRFrm_LTCATAnexo::DetailBand1BeforePrint()
{
    // The current agent's framings; a row without an agent has none.
    CdsRiscosEnqLegal->Close();
    const bool agente = !fCampoCds(CdsAnexoLTCAT, "ID_Agente").isNull();
    if (agente) {
        QVariantMap chave;
        for (const char* c : {"ID_MapRisco", "ID_Lotacao", "ID_Cargo", "ID_Agente", "ID_Levantamento"})
            chave.insert(QLatin1String(c), fCampoCds(CdsAnexoLTCAT, c));
        DM1->pRetornaDataSetServer(CdsRiscosEnqLegal, QString::fromUtf8(kSQLRiscosEnqLegal), chave);
    } else {
        CdsRiscosEnqLegal->CreateDataSet();
    }
    const bool framings = CdsRiscosEnqLegal->Active() && !CdsRiscosEnqLegal->IsEmpty();
    QRChildBandRisco_EnqLegal->SetHeight(framings ? 24 : 0);
    QRChildBandRisco_EnqLegal->SetEnabled(framings);
    // The conclusion prints unless it is the empty text (a null prints it empty).
    const QVariant conclusao = fCampoCds(CdsAnexoLTCAT, "Conc_Risco");
    QRBandRisco_Footer->SetEnabled(agente && !(!conclusao.isNull() && conclusao.toString().isEmpty()));
    pTexto(QStringLiteral("QRMemoConc_Risco"), conclusao.toString());
    if (!conclusao.toString().trimmed().isEmpty()) {
        dlv::TQRDLV_Memo* m = m_memos.value(QStringLiteral("QRMemoConc_Risco"));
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
    const QString detalhe = QStringLiteral("Detalhamento: ") + fTextoCds(CdsRiscosEnqLegal, "DETALHAMENTO");
    pTexto(QStringLiteral("QRMemoDetalhamento"), detalhe);
    AumentarTamanhoDaBanda(m_memos.value(QStringLiteral("QRMemoDetalhamento")), ChildBandDetalhamento_EnqLegal, 50, 60);
}

VEMO_REGISTER_CLASS(TQRFrm_LTCATAnexo);

} // namespace vemo::packs

#include "moc_UQR_LTCATAnexo.cpp"
