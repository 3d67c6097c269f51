/*
 * Prints the measured evaluation points of a risk map, or of one of its addenda, from a single
 * joined query. The constructor nests groups for agent, technique with equipment, and environment
 * with position around one detail band; pCarrega loads the rows, the page header and the
 * signature. While printing, each handler copies the current row of CdsAnexoIII into its labels,
 * so the query's sort order has to follow the group keys. The m_adendo flag selects the query
 * variant, the parameters and some texts.
 */
#include "UQR_PPRAAnexoIII.h"

#include "UAnexosProgramaRegras.h"
#include "UPPRAAnexoIRegras.h"

#include "packages/support/UFichaClinica.h"

#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"

namespace vemo::packs {

namespace {

// The points of the map (or of one addendum, bound as :ID_Adendo) by agent,
// technique, environment and position. A point belongs to its risk row (the
// whole key, survey included).
QString fSQLAnexoIII(bool bAdendo)
{
    // COALESCE puts environments and positions without a number behind the numbered ones: 2, null
    // and 1 print as 1, 2, null, since null counts as 9999. The risk row's limit and the point's
    // own limit need separate aliases because the detail line prints both.
    QString s = QStringLiteral(
        "SELECT CMR.ID_Empresa, CMR.ID_Cliente, CMR.ID_Local, CMR.ID_MapRisco, CMR.ID_PrestPPRA,"
        " CMRR.ID_Levantamento, CMRR.PPRA, CMRL.ID_Lotacao, CL.Descricao AS Dsc_Lotacao,"
        " COALESCE(CMRL.Posicao, 9999) AS Posicao_Lotacao, CMRC.ID_Cargo, CC.Descricao AS Dsc_Cargo,"
        " COALESCE(CMRC.Posicao, 9999) AS Posicao_Cargo, CMRR.ID_Risco,"
        " CASE CMRR.ID_Risco WHEN 1 THEN 'Físico' WHEN 2 THEN 'Químico' WHEN 3 THEN 'Biológico'"
        " WHEN 4 THEN 'Ergonômico' WHEN 5 THEN 'Acidentes' WHEN 6 THEN 'Sem Riscos' END AS Dsc_Risco,"
        " CMRR.ID_Agente, AG.Descricao AS Dsc_Agente, EQ.ID_Equipamento, EQ.Descricao AS Dsc_Equipamento,"
        " TU.ID_TecUtilizada, TU.Descricao AS Dsc_TecUtilizada, UM.Descricao AS Dsc_UniMedida, AG.Tipo_Limite,"
        " CASE AG.Tipo_Limite WHEN 0 THEN 'Máximo Permitido' WHEN 1 THEN 'Mínimo Exigido' END AS Dsc_Tipo_Limite,"
        " CMRR.Limite_Tolerancia AS Limite_Tolerancia_AGRisco, CMRPA.ID_LocalAvaliado,"
        " CMRPA.Descricao AS Dsc_PontoAvaliacao, CMRPA.Nivel_Obtido, CMRPA.Atenuacao, CMRPA.Corrigido,"
        " CMRPA.Limite_Tolerancia AS Limite_Tolerancia_PA, CMRPA.Exposicao_Diaria, CMRPA.Dose, CMRPA.Consideracao");
    if (bAdendo)
        s += QStringLiteral(", CMRADO.ID_Adendo, CMRADO.Dta_LevPPRA AS Dta_LevAdendoPPRA");
    s += QStringLiteral(" FROM Cli_MRPontosAvaliacao CMRPA");
    // For a point recorded in an addendum, ID_Levantamento holds the addendum's id. This join
    // therefore reaches the addendum's own row, whose date pCarrega needs for the page header.
    if (bAdendo)
        s += QStringLiteral(" INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CMRPA.ID_MapRisco"
                            " AND CMRADO.ID_Adendo = CMRPA.ID_Levantamento");
    // The inner joins drop a point whose risk row is absent or has PPRA other than 0.
    // ID_Levantamento must stay in the match: for an agent surveyed in 0 and again in 2, a join
    // without it would return each of its points twice. Equipment, technique and unit may be
    // absent, hence the left joins.
    s += QStringLiteral(
        " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRPA.ID_MapRisco"
        " INNER JOIN Cli_MRRiscos CMRR ON CMRR.PPRA = 0 AND CMRR.ID_MapRisco = CMRPA.ID_MapRisco"
        " AND CMRR.ID_Lotacao = CMRPA.ID_Lotacao AND CMRR.ID_Cargo = CMRPA.ID_Cargo"
        " AND CMRR.ID_Agente = CMRPA.ID_Agente AND CMRR.ID_Levantamento = CMRPA.ID_Levantamento"
        " INNER JOIN Agentes AG ON AG.ID_Risco = CMRR.ID_Risco AND AG.ID_Agente = CMRR.ID_Agente"
        " INNER JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRR.ID_MapRisco AND CMRC.ID_Lotacao = CMRR.ID_Lotacao"
        " AND CMRC.ID_Cargo = CMRR.ID_Cargo"
        " INNER JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRC.ID_Cargo"
        " INNER JOIN Cli_MRLotacoes CMRL ON CMRL.ID_MapRisco = CMRR.ID_MapRisco AND CMRL.ID_Lotacao = CMRR.ID_Lotacao"
        " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
        " LEFT JOIN Equipamentos EQ ON EQ.ID_Equipamento = CMRR.ID_Equipamento"
        " LEFT JOIN Tec_Utilizadas TU ON TU.ID_TecUtilizada = CMRR.ID_TecUtilizada"
        " LEFT JOIN Uni_Medida UM ON UM.ID_UniMedida = CMRR.ID_UniMedida"
        " WHERE CMRR.ID_MapRisco = :ID_MapRisco");
    if (bAdendo)
        s += QStringLiteral(" AND CMRPA.ID_Levantamento = :ID_Adendo AND CMRL.Opc_Adendo = 0");
    // A group breaks when its key changes from one row to the next, so rows of one key must be
    // adjacent or its heading would print again. The ids after the descriptions keep two
    // environments or positions of equal name apart.
    s += QStringLiteral(" ORDER BY CMRR.ID_Risco, Dsc_Agente, CMRR.ID_Agente, EQ.ID_Equipamento, TU.ID_TecUtilizada,"
                        " Posicao_Lotacao, Dsc_Lotacao, CMRL.ID_Lotacao, Posicao_Cargo, Dsc_Cargo, CMRC.ID_Cargo,"
                        " Dsc_PontoAvaliacao");
    return s;
}

// The columns of a point line: caption, cell name, width.
const struct {
    const char* titulo;
    const char* nome;
    // The nine widths add up to 1046; widening one column means narrowing another to keep that
    // total.
    double largura;
} kColunas[] = {
    {"Local Avaliado", "QRLbLocal", 250},
    {"Nível Obtido", "QRLbNivel", 100},
    {"Atenuação do EPI", "QRLbAtenuacao", 90},
    {"Valor Corrigido", "QRLbCorrigido", 90},
    {"Limite de Tolerância", "QRLbLimite", 100},
    {"Exposição Diária Hr's", "QRLbExposicao", 80},
    {"Limite Tolerância Hr's", "QRLbLimiteHoras", 80},
    {"Dose", "QRLbDose", 70},
    {"Consideração\nMonitoramento", "QRLbConsideracao", 186},
};

} // namespace

TQRFrm_PPRAAnexoIII::TQRFrm_PPRAAnexoIII(bool bAdendo)
  : TQRFrm_AnexoPrograma(bAdendo ? "QRFrm_PPRAAdendoAnexoIII" : "QRFrm_PPRAAnexoIII",
                         QStringLiteral("Vemo® q5 - ANEXO III PPRA"),
                         bAdendo ? QStringLiteral("PPRA - PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS")
                                 : QStringLiteral("PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS"),
                         bAdendo ? QStringLiteral("TABELA III - PONTOS DE AVALIAÇÃO") : QStringLiteral("PONTOS DE AVALIAÇÃO"),
                         bAdendo ? QString() : QStringLiteral("PPRA - TABELA III"), bAdendo),
    m_adendo(bAdendo)
{
    CdsAnexoIII = fCriaPrincipal("CdsAnexoIII", [this] { pCarrega(); });
    // Every pass starts the techniques' gaps afresh.
    const auto carrega = QuickRep1->BeforePrint;
    // The handler already installed is copied first and called from the new one, because the
    // assignment replaces it. Without the reset, a second pass would start with the last agent of
    // the pass before and could take its first technique for a further one of that agent.
    QuickRep1->BeforePrint = [this, carrega](Report& r, bool& imprime) {
        m_agenteTecnica = -1;
        carrega(r, imprime);
    };
    const double w = kLarguraPaisagem;

    // Agent: a page each.
    QRGroupAgRisco = QuickRep1->AddGroup(QStringLiteral("QRGroupAgRisco"), QStringLiteral("ID_Agente+Dsc_Agente"), 26);
    QRGroupAgRisco->SetForceNewPage(true);
    fRotuloAnexo(QRGroupAgRisco, QString(), 0, 4, 60, 18, QStringLiteral("Risco:"), 9, true);
    fRotuloAnexo(QRGroupAgRisco, QStringLiteral("QRLbRisco"), 60, 4, 200, 18, {}, 9);
    fRotuloAnexo(QRGroupAgRisco, QString(), 270, 4, 110, 18, QStringLiteral("Fator de Risco:"), 9, true);
    fRotuloAnexo(QRGroupAgRisco, QStringLiteral("QRLbAgente"), 380, 4, w - 380, 18, {}, 9);
    QRGroupAgRisco->BeforePrint = [this](Band&, bool&) { QRGroupAgRiscoBeforePrint(); };

    // Technique and equipment: the group's band is the gap before a later
    // technique of the same agent, its child the technique's line.
    QRGroupTecnicaUtilizada = QuickRep1->AddGroup(QStringLiteral("QRGroupTecnicaUtilizada"),
                                                  QStringLiteral("ID_Equipamento+ID_TecUtilizada"), 0);
    // The printed line sits in a child band so that the group's own band, created with height 0,
    // can be resized as a gap for each block without moving the labels.
    ChildBandTecnica = QRGroupTecnicaUtilizada->AddChild(QStringLiteral("ChildBandTecnica"), 22);
    fRotuloAnexo(ChildBandTecnica, QString(), 0, 2, 70, 18, QStringLiteral("Técnica: "), 9, true);
    fRotuloAnexo(ChildBandTecnica, QStringLiteral("QRLbTecnica"), 70, 2, 440, 18, {}, 9);
    fRotuloAnexo(ChildBandTecnica, QString(), 520, 2, 100, 18, QStringLiteral("Equipamento: "), 9, true);
    fRotuloAnexo(ChildBandTecnica, QStringLiteral("QRLbEquipamento"), 620, 2, w - 620, 18, {}, 9);
    QRGroupTecnicaUtilizada->BeforePrint = [this](Band&, bool&) { QRGroupTecnicaUtilizadaBeforePrint(); };

    // Environment and position, then the column headings under them.
    QRGroupLotacaoCargo = QuickRep1->AddGroup(QStringLiteral("QRGroupLotacaoCargo"),
                                              QStringLiteral("ID_Lotacao+Dsc_Lotacao+ID_Cargo+Dsc_Cargo"), 22);
    fRotuloAnexo(QRGroupLotacaoCargo, QString(), 0, 2, 150, 18, QStringLiteral("Ambiente de Trabalho:"), 9, true);
    fRotuloAnexo(QRGroupLotacaoCargo, QStringLiteral("QRLbLotacao"), 150, 2, 420, 18, {}, 9);
    fRotuloAnexo(QRGroupLotacaoCargo, QString(), 580, 2, 60, 18, QStringLiteral("Cargo:"), 9, true);
    fRotuloAnexo(QRGroupLotacaoCargo, QStringLiteral("QRLbCargo"), 640, 2, w - 640, 18, {}, 9);
    QRGroupLotacaoCargo->BeforePrint = [this](Band&, bool&) { QRGroupLotacaoCargoBeforePrint(); };
    QRGroupPontoAvaliado = QRGroupLotacaoCargo->AddChild(QStringLiteral("QRGroupPontoAvaliado"), 30);
    QRBandLocal = QuickRep1->AddBand(BandType::Detail, QStringLiteral("QRBandLocal"), 18);
    double x = 0;
    // Heading and value cell of a column are made together with the same x and width, which keeps
    // them aligned: the columns start at 0, 250, 350, 440 and so on. Only the first has x equal to
    // 0 and is aligned left.
    for (const auto& c : kColunas) {
        auto* t = fRotuloAnexo(QRGroupPontoAvaliado, QString(), x, 0, c.largura, 30, QString::fromUtf8(c.titulo), 8,
                               true, true, Qt::AlignHCenter);
        t->SetColor(QColor(0xE6, 0xE6, 0xE6));
        fRotuloAnexo(QRBandLocal, QLatin1String(c.nome), x, 0, c.largura, 18, {}, 8, false, true,
                     x == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
        x += c.largura;
    }
    QRBandLocal->BeforePrint = [this](Band&, bool&) { QRBandLocalBeforePrint(); };
}

// The dataset is closed before the data module is destroyed. findChild returns null when the form
// has no TDM1 as a direct child, and deleting null does nothing.
void TQRFrm_PPRAAnexoIII::FormClose()
{
    CursorEspera espera;
    CdsAnexoIII->Close();
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

// The points are loaded before the header because the header depends on them: without rows, the
// provider, client and addendum texts stay as pLimpaCabecalhoRodape left them. The signature is
// looked up in either case.
void TQRFrm_PPRAAnexoIII::pCarrega()
{
    pLimpaCabecalhoRodape();
    const QList<qint64> p = fParametros(m_adendo ? 2 : 1);
    QVariantMap parametros{{QStringLiteral("ID_MapRisco"), p[0]}};
    if (m_adendo)
        parametros.insert(QStringLiteral("ID_Adendo"), p[1]);
    DM1->pRetornaDataSetServer(CdsAnexoIII, fSQLAnexoIII(m_adendo), parametros);
    if (m_adendo && !CdsAnexoIII->IsEmpty())
        QRLbAdendo->SetCaption(fRotuloAdendo(valor(CdsAnexoIII, "ID_Adendo"), valor(CdsAnexoIII, "Dta_LevAdendoPPRA")));

    if (!CdsAnexoIII->IsEmpty()) {
        pCarregaPrestador("ID_PrestPPRA", p[0]);
        const QString local = pCarregaCliente(p[0], true);
        // A long site takes two lines (the map's own table only).
        pBlocoCliente(!m_adendo && local.size() > 65, 40, 150);
    }
    // The signature: the map's environmental responsible; for an addendum,
    // the addendum's professional, else the last of the map's PPRA
    // responsibles in the elaboration.
    pCarregaAssinatura(m_adendo ? QStringLiteral("COALESCE(ADO.ID_ProfPPRA, (SELECT MAX(R.ID_Profissional) FROM"
                                                 " Cli_RespPPRA R WHERE R.ID_MapRisco = MR.ID_MapRisco AND"
                                                 " R.Elaboracao = 0))")
                                : QStringLiteral("MR.ID_RespAmbPPP"),
                       "Ass_ProfTec", parametros, m_adendo);
}

// Besides its own labels, this blanks those of the technique's child band, so that nothing of the
// previous agent remains there until QRGroupTecnicaUtilizadaBeforePrint fills them.
void TQRFrm_PPRAAnexoIII::QRGroupAgRiscoBeforePrint()
{
    for (const char* n : {"QRLbAgente", "QRLbRisco"})
        rotulo(QRGroupAgRisco, n)->SetCaption(QString());
    for (const char* n : {"QRLbEquipamento", "QRLbTecnica"})
        rotulo(ChildBandTecnica, n)->SetCaption(QString());
    rotulo(QRGroupAgRisco, "QRLbRisco")->SetCaption(texto(CdsAnexoIII, "Dsc_Risco"));
    rotulo(QRGroupAgRisco, "QRLbAgente")->SetCaption(texto(CdsAnexoIII, "Dsc_Agente"));
}

// Fills the child band's labels before that band prints, then sizes the gap above it. The gap
// offered is 3 for an addendum and 15 for the map's table; m_agenteTecnica lets fAlturaTecnica
// tell a further technique of the same agent from the first one.
void TQRFrm_PPRAAnexoIII::QRGroupTecnicaUtilizadaBeforePrint()
{
    rotulo(ChildBandTecnica, "QRLbEquipamento")->SetCaption(texto(CdsAnexoIII, "Dsc_Equipamento"));
    rotulo(ChildBandTecnica, "QRLbTecnica")->SetCaption(texto(CdsAnexoIII, "Dsc_TecUtilizada"));
    QRGroupTecnicaUtilizada->SetHeight(
        fAlturaTecnica(m_agenteTecnica, valor(CdsAnexoIII, "ID_Agente").toLongLong(), m_adendo ? 3 : 15));
}

void TQRFrm_PPRAAnexoIII::QRGroupLotacaoCargoBeforePrint()
{
    rotulo(QRGroupLotacaoCargo, "QRLbLotacao")->SetCaption(texto(CdsAnexoIII, "Dsc_Lotacao"));
    rotulo(QRGroupLotacaoCargo, "QRLbCargo")->SetCaption(texto(CdsAnexoIII, "Dsc_Cargo"));
}

void TQRFrm_PPRAAnexoIII::QRBandLocalBeforePrint()
{
    ClientDataSet* a = CdsAnexoIII;
    Band* b = QRBandLocal;
    // Clearing matters most for the verdict: its label is written only when fConsideracaoPonto
    // returns a value, so a point without one would otherwise repeat the verdict of the line
    // above.
    for (const auto& c : kColunas)
        rotulo(b, c.nome)->SetCaption(QString());
    // The unit belongs to the risk row, so the level, attenuation, corrected value and limit of a
    // point share it; the times and the dose are formatted without it.
    const QString unidade = texto(a, "Dsc_UniMedida");
    rotulo(b, "QRLbLocal")->SetCaption(texto(a, "Dsc_PontoAvaliacao"));
    rotulo(b, "QRLbNivel")->SetCaption(fValorComUnidade(valor(a, "Nivel_Obtido"), unidade));
    rotulo(b, "QRLbAtenuacao")->SetCaption(fValorOuTraco(valor(a, "Atenuacao"), unidade));
    rotulo(b, "QRLbCorrigido")->SetCaption(fValorOuTraco(valor(a, "Corrigido"), unidade));
    // This limit, in the measured unit, comes from the risk row. The point's own limit goes two
    // columns further, formatted as a time beside the daily exposure.
    rotulo(b, "QRLbLimite")->SetCaption(fValorComUnidade(valor(a, "Limite_Tolerancia_AGRisco"), unidade));
    rotulo(b, "QRLbExposicao")->SetCaption(fHoraMinuto(valor(a, "Exposicao_Diaria")));
    rotulo(b, "QRLbLimiteHoras")->SetCaption(fHoraMinuto(valor(a, "Limite_Tolerancia_PA")));
    rotulo(b, "QRLbDose")->SetCaption(fDose(valor(a, "Dose")));
    ReportLabel* consideracao = rotulo(b, "QRLbConsideracao");
    // Tipo_Limite (0 for a maximum allowed, 1 for a minimum required) goes in with the stored
    // Consideracao to choose text and colour. A point without a verdict keeps the earlier colour,
    // unseen because its caption is blank.
    if (const auto c = fConsideracaoPonto(valor(a, "Tipo_Limite"), valor(a, "Consideracao"))) {
        consideracao->SetCaption(c->texto);
        consideracao->SetFontColor(c->cor);
    }
}

#ifdef VEMO_PACOTE_ADENDO
// The macro decides which of the two classes a build of this source registers, so each build
// offers one of the reports.
VEMO_REGISTER_CLASS(TQRFrm_PPRAAdendoAnexoIII);
#else
VEMO_REGISTER_CLASS(TQRFrm_PPRAAnexoIII);
#endif

} // namespace vemo::packs

#include "moc_UQR_PPRAAnexoIII.cpp"
