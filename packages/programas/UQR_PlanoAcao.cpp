#include "UQR_PlanoAcao.h"

#include "UPPRAComum.h"

#include "packages/controls/DLV_Justifica.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

constexpr double kLargura = 718;

// The measure rows of the map (one per row of Cli_MRMedControle that the
// plan selects), with the descriptions of their place and the programme's
// dates. %1 the programme's columns (ST or SO), %2 the map's and the
// catalogue's conditions, %3 the addendum's join and columns, %4 the
// addendum's condition, %5 the order.
QString fSQLAnexo(const MembroPlanoAcao& m)
{
    QString mapa, catalogo, adendoJoin, adendoColunas, adendoFiltro, ordem;
    switch (m.Plano) {
    case PlanoAcao::PPRA:
        mapa = QStringLiteral("CMRMC.ST = 0");
        catalogo = QStringLiteral("MC.Aplicacao < 2");
        ordem = QStringLiteral("CMRMC.ID_MapRisco, CMRMC.ID_Lotacao, CMRMC.ID_Cargo, A.ID_Risco, CMRMC.ID_Agente,"
                               " MC.Descricao");
        break;
    case PlanoAcao::PCMSO:
        mapa = QStringLiteral("CMRMC.SO = 0");
        catalogo = QStringLiteral("((MC.Aplicacao = 0 AND CMRMC.ST = 0) OR (MC.Aplicacao = 2 AND CMRMC.SO = 0))");
        ordem = QStringLiteral("CMRMC.ID_MapRisco, CMRMC.ID_Lotacao, CMRMC.ID_Cargo, CMRMC.ID_Agente, MC.Descricao");
        break;
    case PlanoAcao::PPRAAdendo:
        mapa = QStringLiteral("CMRMC.ST = 0");
        catalogo = QStringLiteral("MC.Aplicacao < 2");
        adendoJoin = QStringLiteral(" INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CMRMC.ID_MapRisco"
                                    " AND CMRADO.ID_Adendo = :ID_Adendo");
        adendoColunas = QStringLiteral(", CMRADO.ID_Adendo, CMRADO.Dta_LevPPRA AS DTA_ADENDO");
        // The measures of the environments, positions and risks that the
        // addendum took up.
        adendoFiltro = QStringLiteral(
            " AND (EXISTS (SELECT 1 FROM Cli_MRLotacoes CMRL WHERE CMRL.ID_MapRisco = CMRMC.ID_MapRisco"
            " AND CMRL.ID_Lotacao = CMRMC.ID_Lotacao AND CMRL.ID_AdendoSeq = :ID_Adendo)"
            " OR EXISTS (SELECT 1 FROM Cli_MRCargos CMRC WHERE CMRC.ID_MapRisco = CMRMC.ID_MapRisco"
            " AND CMRC.ID_Lotacao = CMRMC.ID_Lotacao AND CMRC.ID_Cargo = CMRMC.ID_Cargo"
            " AND CMRC.ID_AdendoSeq = :ID_Adendo)"
            " OR EXISTS (SELECT 1 FROM Cli_MRRiscos CMRR WHERE CMRR.ID_MapRisco = CMRMC.ID_MapRisco"
            " AND CMRR.ID_Lotacao = CMRMC.ID_Lotacao AND CMRR.ID_Cargo = CMRMC.ID_Cargo"
            " AND CMRR.ID_Agente = CMRMC.ID_Agente AND CMRR.ID_AdendoSeq = :ID_Adendo))");
        ordem = QStringLiteral("CMRMC.MR_Nivel DESC, CMRMC.ID_MapRisco, CMRMC.ID_Lotacao, CMRMC.ID_Cargo,"
                               " CMRMC.ID_MedControle");
        break;
    case PlanoAcao::PCMSOAdendo:
        mapa = QStringLiteral("CMRMC.SO = 0");
        catalogo = QStringLiteral("MC.Aplicacao <> 1");
        adendoJoin = QStringLiteral(" INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CMRMC.ID_MapRisco"
                                    " AND CMRADO.ID_Adendo = CMRMC.ID_Levantamento AND CMRMC.ID_Levantamento = :ID_Adendo");
        adendoColunas = QStringLiteral(", CMRADO.ID_Adendo, CMRADO.Dta_ElabPCMSO AS DTA_ADENDO");
        ordem = QStringLiteral("CMRMC.MR_Nivel DESC, CMRMC.ID_MapRisco, CMRMC.ID_Lotacao, CMRMC.ID_Cargo,"
                               " CMRMC.ID_MedControle");
        break;
    }
    return QStringLiteral(
               "SELECT CMR.ID_Empresa, CMR.ID_Cliente, CMR.ID_Local AS ID_LOCAL, CMRMC.ID_MapRisco AS ID_MAPRISCO,"
               " CMRMC.ID_Lotacao, CMRMC.ID_Cargo, CL.Descricao AS Dsc_Lotacao, CC.Descricao AS Dsc_Cargo,"
               " CMRMC.ID_Agente, A.ID_Risco AS ID_RISCO, CMRMC.ID_MedControle AS ID_MEDCONTROLE,"
               " A.Descricao AS DSC_AGENTE, R.Descricao AS DSC_RISCO, CMRMC.MR_Nivel,"
               " MC.Descricao AS DSC_MEDIDACONTROLE, CMRMC.Prioridade_%1 AS PRIORIDADE,"
               " CMRMC.Metodologia_%1 AS METODOLOGIA, CMRMC.Dta_Execucao_%1 AS DTA_EXECUCAO,"
               " CMRMC.Situacao_%1 AS SITUACAO, CMR.Dta_IniPPRA AS DTA_INIPPRA, CMR.Dta_FinPPRA AS DTA_FINPPRA,"
               " CMR.Dta_IniPCMSO AS DTA_INIPCMSO, CMR.Dta_FinPCMSO AS DTA_FINPCMSO, CMR.ID_PrestPCMSO%3"
               " FROM Cli_MRMedControle CMRMC"
               " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRMC.ID_MapRisco AND %2"
               " INNER JOIN Med_Controle MC ON MC.ID_MedControle = CMRMC.ID_MedControle AND %4%5"
               " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRMC.ID_Lotacao"
               " LEFT JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRMC.ID_Cargo"
               " LEFT JOIN Agentes A ON A.ID_Agente = CMRMC.ID_Agente"
               " LEFT JOIN Riscos R ON R.ID_Risco = A.ID_Risco"
               " WHERE CMRMC.ID_MapRisco = :ID_MapRisco%6"
               " ORDER BY %7")
        .arg(m.Sufixo, mapa, adendoColunas, catalogo, adendoJoin, adendoFiltro, ordem);
}

// The professional who signs the plan, by member: %1 the professional's id.
// The addendum versions fall back on the last elaborator of the map's PPRA.
QString fSQLProfResp(const MembroPlanoAcao& m)
{
    const QString reserva = QStringLiteral(
        "(SELECT MAX(CR.ID_Profissional) FROM Cli_RespPPRA CR WHERE CR.ID_MapRisco = MR.ID_MapRisco"
        " AND CR.Elaboracao = 0)");
    QString prof, adendo;
    switch (m.Plano) {
    case PlanoAcao::PPRA:
        prof = QStringLiteral("MR.ID_RespAmbPPP");
        break;
    case PlanoAcao::PCMSO:
        prof = QStringLiteral("MR.ID_MedCoord");
        break;
    case PlanoAcao::PPRAAdendo:
        prof = QStringLiteral("COALESCE(AD.ID_ProfPPRA, %1)").arg(reserva);
        adendo = QStringLiteral(" INNER JOIN Cli_MRAdendos AD ON AD.ID_MapRisco = MR.ID_MapRisco"
                                " AND AD.ID_Adendo = :ID_Adendo");
        break;
    case PlanoAcao::PCMSOAdendo:
        prof = QStringLiteral("COALESCE(MR.ID_MedCoord, %1)").arg(reserva);
        adendo = QStringLiteral(" INNER JOIN Cli_MRAdendos AD ON AD.ID_MapRisco = MR.ID_MapRisco"
                                " AND AD.ID_Adendo = :ID_Adendo");
        break;
    }
    return QStringLiteral("SELECT P.Nome AS ProfResp, PC.Nro_CRM, PC.UF_CRM, PC.Med_NroRegistro, PC.Assinatura,"
                          " PC.Img_Assinatura, CA.Ass_ProfTec, CA.Ass_MedCoord,"
                          " (SELECT PM.Medico FROM Prof_Cfg PM WHERE PM.ID_Profissional = MR.ID_MedCoord) AS Medico"
                          " FROM Cli_MapRiscos MR%2"
                          " INNER JOIN Pessoas P ON P.ID_Pessoa = %1"
                          " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
                          " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = MR.ID_Cliente"
                          " WHERE MR.ID_MapRisco = :ID_MapRisco")
        .arg(prof, adendo);
}

// The signature prints when every flag the member tests reads yes (0).
bool fAssinaturaPlano(const MembroPlanoAcao& m, ClientDataSet* Cds)
{
    const auto valor = [Cds](const char* nome) { return Cds->FieldByName(QLatin1String(nome))->Value(); };
    if (!fSim(valor("Assinatura")))
        return false;
    switch (m.Plano) {
    case PlanoAcao::PPRA:
    case PlanoAcao::PPRAAdendo:
        return fSim(valor("Ass_ProfTec"));
    case PlanoAcao::PCMSO:
        return fSim(valor("Ass_MedCoord"));
    case PlanoAcao::PCMSOAdendo: {
        // Without a coordinating doctor his physician flag counts as yes.
        const QVariant medico = valor("Medico");
        return fSim(valor("Ass_MedCoord")) && (medico.isNull() || fSim(medico));
    }
    }
    return false;
}

dlv::TQRDLV_Memo* fMemo(Band* b, const QString& nome, double y, double h, bool bEstica)
{
    auto* m = b->Add<dlv::TQRDLV_Memo>(nome, 120, y, 583, h);
    m->SetFont(fFonte(8));
    m->SetAlignment(dlv::taAllJustify);
    m->SetAutoStretch(bEstica);
    return m;
}

QDate fData(ClientDataSet* c, const QString& campo)
{
    const Field* f = c->FindField(campo);
    return f && !f->IsNull() ? f->Value().toDate() : QDate();
}

} // namespace

TQRFrm_PlanoAcao::TQRFrm_PlanoAcao(PlanoAcao Plano)
    : m_membro(fMembroPlanoAcao(Plano))
{
    setObjectName(QStringLiteral("QRFrm_PlanoAcao"));
    SetCaption(m_membro.TituloRelatorio);
    CdsAnexo = fNovoCdsFicha(this, "CdsAnexo");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    CdsCliente = fNovoCdsFicha(this, "CdsCliente");
    CdsProfResp = fNovoCdsFicha(this, "CdsProfResp");
    pCriaRelatorio();
}

void TQRFrm_PlanoAcao::pCriaRelatorio()
{
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->SetReportTitle(m_membro.TituloRelatorio);
    QuickRep1->SetDataSet(CdsAnexo);
    QuickRep1->SetPrintIfEmpty(true);
    QuickRep1->SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;
    QuickRep1->BeforePrint = [this](Report&, bool&) { QuickRep1BeforePrint(); };

    // Page header: the logos, the three title lines, the page number, the
    // client (and the addendum).
    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"),
                                   m_membro.Adendo ? 118 : 104);
    imgLogoEmp1 = cab->Add<ReportImage>(QStringLiteral("imgLogoEmp1"), 0, 0, 110, 60);
    imgLogoCli1 = cab->Add<ReportImage>(QStringLiteral("imgLogoCli1"), kLargura - 110, 0, 110, 60);
    for (ReportImage* i : {imgLogoEmp1, imgLogoCli1}) {
        i->SetStretch(true);
        i->SetKeepAspect(true);
        i->SetCenter(true);
    }
    for (int i = 0; i < 3; ++i)
        fRotulo(cab, QStringLiteral("QRLbTitulo%1").arg(i + 1), 115, 4 + 18 * i, kLargura - 230, 16,
                fFonte(i == 1 ? 9 : 11, fsBold), m_membro.Titulos[i], Qt::AlignHCenter);
    QRLbNome_Cliente = fRotulo(cab, QStringLiteral("QRLbNome_Cliente"), 0, 62, kLargura - 140, 30, fFonte(8));
    QRLbNome_Cliente->SetWordWrap(true);
    auto* pagina = cab->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), kLargura - 138, 62, 138, 14);
    pagina->SetData(SysDataKind::PageNumber);
    pagina->SetFont(fFonte(8));
    pagina->SetAlignment(Qt::AlignRight);
    pagina->OnPrint = [this](TextControl& c, QString& t) { QRSysDataNro_PaginaPrint(c, t); };
    if (m_membro.Adendo)
        QRLbAdendo = fRotulo(cab, QStringLiteral("QRLbAdendo"), 0, 94, kLargura, 14, fFonte(9, fsBold));
    cab->Add<ReportShape>(QString(), 0, cab->Height() - 4, kLargura, 2)->SetShape(ShapeType::HorLine);

    Band* titulo = QuickRep1->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 26);
    QRLbPeriodo = fRotulo(titulo, QStringLiteral("QRLbPeriodo"), 0, 4, kLargura, 18, fFonte(10, fsBold),
                          m_membro.RotuloPeriodo, Qt::AlignHCenter);

    // One block per measure.
    QRGroupAcoes = QuickRep1->AddGroup(QStringLiteral("QRGroupAcoes"),
                                       QStringLiteral("ID_Lotacao+ID_Cargo+ID_Agente+ID_MEDCONTROLE"), 50);
    const auto legenda = [](Band* b, double y, const QString& t) {
        auto* l = fRotulo(b, QString(), 0, y, 116, 16, fFonte(8, fsBold), t);
        l->SetWordWrap(true);
        return l;
    };
    QRGroupAcoes->Add<ReportShape>(QString(), 0, 2, kLargura, 1)->SetShape(ShapeType::HorLine);
    legenda(QRGroupAcoes, 8, QStringLiteral("Ações Planejadas"));
    QRMemoAcoes = fMemo(QRGroupAcoes, QStringLiteral("QRMemoAcoes"), 8, 20, !m_membro.CresceBandas);
    QRGroupAcoes->KeyFunction = [this] {
        QStringList chave;
        for (const char* campo : {"ID_Lotacao", "ID_Cargo", "ID_Agente", "ID_MEDCONTROLE"})
            chave << CdsAnexo->FieldByName(QLatin1String(campo))->AsString();
        return QVariant(chave.join(u';'));
    };
    QRGroupAcoes->BeforePrint = [this](Band&, bool&) { QRGroupAcoesBeforePrint(); };

    ChildBand1 = QRGroupAcoes->AddChild(QStringLiteral("ChildBand1"), 24);
    legenda(ChildBand1, 2, QStringLiteral("Local"));
    QRMemoLocal = fMemo(ChildBand1, QStringLiteral("QRMemoLocal"), 2, 20, !m_membro.CresceBandas);
    if (m_membro.CresceBandas)
        ChildBand1->BeforePrint = [this](Band&, bool&) { ChildBand1BeforePrint(); };

    ChildBand2 = ChildBand1->AddChild(QStringLiteral("ChildBand2"), 24);
    legenda(ChildBand2, 2, QStringLiteral("Metodologia Aplicada"));
    QRMemoMetodologia = fMemo(ChildBand2, QStringLiteral("QRMemoMetodologia"), 2, 20, true);

    Band* meses = ChildBand2->AddChild(QStringLiteral("ChildBand3"), 62);
    legenda(meses, 4, QStringLiteral("Meses de Competência e Prioridades"))->SetWidth(kLargura);
    const double celula = 52, x0 = kLargura - 12 * celula;
    for (int i = 0; i < 12; ++i) {
        auto* mes = fRotulo(meses, QStringLiteral("QRLbMes%1").arg(i + 1), x0 + i * celula, 22, celula, 14,
                            fFonte(7, fsBold), QString(), Qt::AlignHCenter);
        mes->Frame().SetAll(true);
        auto* acao = fRotulo(meses, QStringLiteral("QRLbAcaoMes%1").arg(i + 1), x0 + i * celula, 36, celula, 16,
                             fFonte(8), QString(), Qt::AlignHCenter);
        acao->Frame().SetAll(true);
        QRLbMes << mes;
        QRLbAcaoMes << acao;
    }
    fRotulo(meses, QString(), 0, 22, x0 - 4, 14, fFonte(8, fsBold), QStringLiteral("Data Execução"));
    QRLbDtaExecucao = fRotulo(meses, QStringLiteral("QRLbDtaExecucao"), 0, 38, x0 - 4, 14, fFonte(8),
                              kDataExecucaoEmBranco);
    QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 0);

    // Page footer: the signature, the provider's address and contact, the legend.
    Band* rod = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 118);
    ImgAssinatura_MedResponsavel = rod->Add<ReportImage>(QStringLiteral("ImgAssinatura_MedResponsavel"),
                                                         kLargura / 2 - 90, 0, 180, 40);
    ImgAssinatura_MedResponsavel->SetStretch(true);
    ImgAssinatura_MedResponsavel->SetKeepAspect(true);
    ImgAssinatura_MedResponsavel->SetCenter(true);
    rod->Add<ReportShape>(QString(), 0, 42, kLargura, 1)->SetShape(ShapeType::HorLine);
    QRLbEmpresaEndereco = fRotulo(rod, QStringLiteral("QRLbEmpresaEndereco"), 0, 44, kLargura, 12, fFonte(7), QString(),
                                  Qt::AlignHCenter);
    QRLbEmpresaTelefone = fRotulo(rod, QStringLiteral("QRLbEmpresaTelefone"), 0, 56, kLargura, 12, fFonte(7), QString(),
                                  Qt::AlignHCenter);
    fRotulo(rod, QString(), 0, 70, kLargura, 11, fFonte(7, fsBold), QStringLiteral("Legenda"));
    fRotulo(rod, QString(), 0, 81, kLargura, 11, fFonte(7), kLegendaSituacao);
    fRotulo(rod, QStringLiteral("QRLbPrioridades"), 0, 92, kLargura, 11, fFonte(7), m_membro.LinhaPrioridades);
    fRotulo(rod, QString(), 0, 103, kLargura, 11, fFonte(7), kLegendaFrequencia);
}

void TQRFrm_PlanoAcao::QuickRep1BeforePrint()
{
    pCarregaDados(*QuickRep1, CdsAnexo, [this] { pCarrega(); }, m_membro.Erro);
}

void TQRFrm_PlanoAcao::pCarrega()
{
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), m_membro.Adendo ? 2 : 1);
    if (!p)
        throw std::runtime_error("parâmetros inválidos");
    QVariantMap params{{QStringLiteral("ID_MapRisco"), (*p)[0]}};
    if (m_membro.Adendo)
        params.insert(QStringLiteral("ID_Adendo"), (*p)[1]);
    DM1->pRetornaDataSetServer(CdsAnexo, fSQLAnexo(m_membro), params);
    QRLbEmpresaEndereco->SetCaption(QString());
    QRLbEmpresaTelefone->SetCaption(QString());
    QRLbNome_Cliente->SetCaption(QString());
    if (QRLbAdendo) {
        const bool linha = !CdsAnexo->IsEmpty();
        const QDate data = linha ? fData(CdsAnexo, QStringLiteral("DTA_ADENDO")) : QDate();
        QRLbAdendo->SetCaption(QStringLiteral("NºADENDO: ")
                               + (linha ? CdsAnexo->FieldByName(QStringLiteral("ID_Adendo"))->AsString() : QString())
                               + QStringLiteral(" – DATA ADENDO: ")
                               + (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString()));
    }
    if (CdsAnexo->IsEmpty())
        return;
    const QVariantMap mapa{{QStringLiteral("ID_MapRisco"), (*p)[0]}};

    // The provider that signs the programme.
    const bool pcmso = m_membro.Plano == PlanoAcao::PCMSO || m_membro.Plano == PlanoAcao::PCMSOAdendo;
    DM1->pRetornaDataSetServer(CdsEmpresa, fSQLEmpresaPrograma(pcmso ? QStringLiteral("ID_PrestPCMSO")
                                                                     : QStringLiteral("ID_PrestPPRA")),
                               mapa);
    if (!CdsEmpresa->IsEmpty()) {
        pMascarasEmpresaPrograma(CdsEmpresa);
        QRLbEmpresaEndereco->SetCaption(fEnderecoCabecalho(CdsEmpresa));
        QRLbEmpresaTelefone->SetCaption(fContatoCabecalho(CdsEmpresa));
        const int prestador = m_membro.Plano == PlanoAcao::PCMSO
                                  ? CdsAnexo->FieldByName(QStringLiteral("ID_PrestPCMSO"))->AsInteger()
                                  : CdsEmpresa->FieldByName(QStringLiteral("ID_PESSOA"))->AsInteger();
        pLogoPrestador(prestador, CdsEmpresa->FieldByName(QStringLiteral("Logotipop"))->AsString(), imgLogoEmp1);
    }

    // The client, with the site the map evaluates.
    DM1->pRetornaDataSetServer(CdsCliente, kSQLClienteMapa, mapa);
    if (!CdsCliente->IsEmpty()) {
        const Field* local = CdsCliente->FieldByName(QStringLiteral("ID_Lotacao"));
        QRLbNome_Cliente->SetCaption(fRotuloCliente(CdsCliente->FieldByName(QStringLiteral("Nome_Cliente"))->AsString(),
                                                    local->IsNull() ? QString()
                                                                    : CdsCliente->FieldByName(QStringLiteral("Nome_Lotacao"))->AsString(),
                                                    QStringLiteral("\n")));
        pLogoCliente(CdsCliente->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger(),
                     CdsCliente->FieldByName(QStringLiteral("Logotipop"))->AsString(), imgLogoCli1);
    }

    // The signature.
    QVariantMap prof = mapa;
    if (m_membro.Adendo)
        prof.insert(QStringLiteral("ID_Adendo"), (*p)[1]);
    DM1->pRetornaDataSetServer(CdsProfResp, fSQLProfResp(m_membro), prof);
    ImgAssinatura_MedResponsavel->SetPicture(
        !CdsProfResp->IsEmpty() && fAssinaturaPlano(m_membro, CdsProfResp)
            ? fImagemAssinatura(CdsProfResp, QStringLiteral("Img_Assinatura"))
            : QImage());

    // The period and the months of the programme.
    CdsAnexo->First();
    const QDate inicio = fData(CdsAnexo, m_membro.CampoInicio);
    QRLbPeriodo->SetCaption(fRotuloPeriodo(m_membro.RotuloPeriodo, inicio, fData(CdsAnexo, m_membro.CampoFim)));
    const QStringList meses = fCabecalhoMeses(inicio);
    for (int i = 0; i < 12; ++i)
        QRLbMes[i]->SetCaption(meses[i]);
}

void TQRFrm_PlanoAcao::pCresce(dlv::TQRDLV_Memo* Memo, Band* Banda, double dBanda, double dMemo)
{
    const TamanhoBanda t = fAumentarTamanhoDaBanda(Memo->Lines(), dBanda, dMemo);
    Memo->SetHeight(t.Memo);
    Banda->SetHeight(t.Banda);
    Memo->SetWidth(t.Largura > 0 ? t.Largura : 583);
}

void TQRFrm_PlanoAcao::QRGroupAcoesBeforePrint()
{
    const auto texto = [this](const char* campo) { return CdsAnexo->FieldByName(QLatin1String(campo))->AsString(); };
    for (ReportLabel* c : QRLbAcaoMes)
        c->SetCaption(QString());
    QRLbDtaExecucao->SetCaption(fDataExecucao(fData(CdsAnexo, QStringLiteral("DTA_EXECUCAO"))));
    const QString medida = texto("DSC_MEDIDACONTROLE");
    QRMemoAcoes->SetLines({medida});
    if (m_membro.CresceBandas) {
        if (!medida.trimmed().isEmpty())
            pCresce(QRMemoAcoes, QRGroupAcoes, 50, 20);
    }
    QRMemoLocal->SetLines({fLocalMedida(CdsAnexo->FieldByName(QStringLiteral("MR_Nivel"))->Value(), texto("Dsc_Lotacao"),
                                        texto("Dsc_Cargo"), texto("DSC_RISCO"), texto("DSC_AGENTE"))});
    const QString metodologia = texto("METODOLOGIA");
    QRMemoMetodologia->SetLines(metodologia.isEmpty() ? QStringList() : metodologia.split(u'\n'));
    const QStringList marcas = fMarcasMeses(CdsAnexo->FieldByName(QStringLiteral("SITUACAO"))->Value(),
                                            CdsAnexo->FieldByName(QStringLiteral("PRIORIDADE"))->Value());
    for (int i = 0; i < 12; ++i)
        QRLbAcaoMes[i]->SetCaption(marcas[i]);
}

void TQRFrm_PlanoAcao::ChildBand1BeforePrint()
{
    if (!QRMemoLocal->Text().trimmed().isEmpty())
        pCresce(QRMemoLocal, ChildBand1, 50, 20);
}

} // namespace vemo::packs

#include "moc_UQR_PlanoAcao.cpp"
