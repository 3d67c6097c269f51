/*
 * Lays out and fills the landscape table of exams for a risk map, in two variants picked by one
 * constructor flag: the map itself or one of its addenda. The constructor creates the bands and
 * hooks their handlers, pCarrega then runs the statements and indexes the risk and observation
 * rows, and the handlers copy the main data set's current row into the labels while looking up
 * related rows through those indexes. Loading therefore has to come before printing, and the group
 * expressions rely on the sort order of the statements. In the addendum, a set of exams met and a
 * count of exams printed pass from the position heading to the detail lines and the footer.
 */
#include "UQR_PCMSOAnexoI.h"

#include "UAnexosProgramaRegras.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportRichText.h"

namespace vemo::packs {

namespace {

// Shared by both main statements, where arg() puts it in place of %1. It needs the aliases E, CMRE
// and AD in the FROM clause, and it ends without a comma: the map's statement goes straight on to
// FROM, while the addendum's writes its own comma after %1.
const char* const kColunasExame =
    " E.Descricao AS Dsc_Exame, E.Sexo, CMRE.Tipo_Convocacao, CMRE.LimIdade1, CMRE.Tipo_LimIdade1, CMRE.RepIdade1,"
    " CMRE.LimIdade2, CMRE.RepLimInfIdade2, CMRE.RepLimSupIdade2, CMRE.RepAposAdmissao, CMRE.LimInfIdade3,"
    " CMRE.RepLimInfIdade3, CMRE.RepLimInterIdade3, CMRE.LimSupIdade3, CMRE.RepLimSupIdade3, CMRE.Admissional,"
    " CMRE.Periodico, CMRE.RetTrabalho, CMRE.MudFuncao, CMRE.Demissional, CMRE.Exigencia, CMRE.PCMSO, AD.Conc_PCMSO";

// The exams of the PCMSO per position of each environment of the map.
const char* const kSQLAnexoI =
    "SELECT CMR.ID_Empresa, CMR.ID_Cliente, CMR.ID_Local, CMR.ID_MapRisco, CMR.ID_PrestPCMSO, CMRL.ID_Lotacao,"
    " CL.Descricao AS Dsc_Lotacao, COALESCE(CMRL.Posicao, 9999) AS POSICAO_Lotacao, CMRL.ID_GHE AS ID_GHELotacao,"
    " GL.Descricao AS Dsc_GHELotacao, CMRC.ID_Cargo, CC.Descricao AS Dsc_Cargo, CMRC.ID_GHE AS ID_GHECargo,"
    " COALESCE(CMRC.Posicao, 9999) AS POSICAO_Cargo, GC.Descricao AS Dsc_GHECargo,%1"
    " FROM Cli_MRLotacoes CMRL"
    " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRL.ID_MapRisco"
    " INNER JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRL.ID_MapRisco AND CMRC.ID_Lotacao = CMRL.ID_Lotacao"
    " INNER JOIN Cli_MRExames CMRE ON CMRE.ID_MapRisco = CMRC.ID_MapRisco AND CMRE.ID_Lotacao = CMRC.ID_Lotacao"
    " AND CMRE.ID_Cargo = CMRC.ID_Cargo"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
    " INNER JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRC.ID_Cargo"
    " INNER JOIN Produtos E ON E.ID_Produto = CMRE.ID_Exame"
    " LEFT JOIN Cli_MRAd AD ON AD.ID_MapRisco = CMRL.ID_MapRisco"
    " LEFT JOIN GHE GL ON GL.ID_GHE = CMRL.ID_GHE"
    " LEFT JOIN GHE GC ON GC.ID_GHE = CMRC.ID_GHE"
    " WHERE CMRE.PCMSO = 0 AND CMRL.ID_MapRisco = :ID_MapRisco"
    " ORDER BY POSICAO_Lotacao, Dsc_Lotacao, CMRL.ID_Lotacao, POSICAO_Cargo, Dsc_Cargo, CMRC.ID_Cargo, Dsc_Exame";

// Fetches the risks of the whole map at once; an index later narrows them to one position. PCMSO =
// 0 is the "yes" of this flag, as it is in pLinhaExame. The inner joins drop a risk row that has
// no matching risk or agent.
const char* const kSQLRiscos =
    "SELECT CMRR.ID_MapRisco, CMRR.ID_Lotacao, CMRR.ID_Cargo, CMRR.ID_Risco AS ID_RISCO, R.Tipo_Risco,"
    " R.Descricao AS DSC_RISCO, CMRR.PCMSO, A.Descricao AS DSC_AGENTE"
    " FROM Cli_MRRiscos CMRR"
    " INNER JOIN Riscos R ON R.ID_Risco = CMRR.ID_Risco"
    " INNER JOIN Agentes A ON A.ID_Agente = CMRR.ID_Agente"
    " WHERE CMRR.PCMSO = 0 AND CMRR.ID_MapRisco = :ID_MapRisco"
    " ORDER BY CMRR.ID_Risco, DSC_AGENTE";

// Read for the map's own table only. The environment's footer takes the first row found for its
// key, so a second row for the same environment would not be printed.
const char* const kSQLLotacoesAd =
    "SELECT ID_MapRisco, ID_Lotacao, Rec_PCMSO FROM Cli_MRLotacoesAd WHERE ID_MapRisco = :ID_MapRisco";

// Where a row of the addendum's tables comes from and what the addendum
// (bound as :ID_Adendo) did with it.
#define ORIGEM_LOTACAO(X)                                                                                           \
    " CASE WHEN " X ".ID_Levantamento = 0 AND " X ".ID_Adendo = 0 AND " X ".Opc_Adendo = 0"                         \
    " THEN 'Levantamento Inicial' ELSE 'Adendo ' || CASE WHEN " X ".ID_Levantamento = 0 THEN " X ".ID_AdendoSeq"   \
    " ELSE " X ".ID_Levantamento END END"
// X is the table alias as a string literal, pasted in by literal concatenation. With :ID_Adendo =
// 3, a row with ID_Levantamento 1 gives 'Mantido' and one with 3 gives 'Incluído'. The outer CASE
// at the places of use has already taken out the excluded rows.
#define MANTIDO_INCLUIDO(X) " CASE WHEN " X ".ID_Levantamento < :ID_Adendo THEN 'Mantido' ELSE 'Incluído' END"
// Needs the alias CMRR. ID_Levantamento 0 with Opc_Adendo 0 gives 'Levantamento Inicial';
// ID_Levantamento 0 with Opc_Adendo 1 and ID_AdendoSeq 4 gives 'Adendo 4'; ID_Levantamento 2 gives
// 'Adendo 2'.
#define ORIGEM_RISCO                                                                                                \
    " CASE WHEN CMRR.ID_Levantamento = 0 AND CMRR.Opc_Adendo = 0 THEN 'Levantamento Inicial'"                        \
    " ELSE 'Adendo ' || CASE WHEN CMRR.ID_Levantamento = 0 THEN CMRR.ID_AdendoSeq ELSE CMRR.ID_Levantamento END END"
// Needs both CMRR and CMRC, because a position with Status 2 makes its risks 'Excluído' whatever
// they hold themselves. Otherwise the row is compared with its own ID_Adendo, not with the bound
// one: ID_Levantamento 1 and ID_Adendo 3 give 'Mantido', 3 and 3 give 'Incluído'.
#define STATUS_RISCO                                                                                                \
    " CASE WHEN CMRR.Opc_Adendo = 0 AND CMRC.Status <> 2 AND CMRR.Status <> 1 THEN CASE WHEN CMRR.ID_Levantamento"  \
    " < CMRR.ID_Adendo THEN 'Mantido' ELSE 'Incluído' END ELSE 'Excluído' END"
// Has no case for the initial survey: the statement that uses it keeps only exams whose
// ID_AdendoSeq is :ID_Adendo, so for addendum 3 the text is 'Adendo 3'.
#define ORIGEM_EXAME " 'Adendo ' || CMRE.ID_AdendoSeq"
// The two words must stay spelled exactly as in STATUS_RISCO, since the report compares the two
// status texts to decide which exams go under which risks. A 'Mantido' risk has no exam status to
// match.
#define STATUS_EXAME " CASE WHEN CMRE.Opc_Adendo = 0 THEN 'Incluído' ELSE 'Excluído' END"

// Risks and exams are both joined to the position and not to each other, so a position with 2
// risks and 3 exams yields 6 rows; the detail band's handler removes the repeats. The last WHERE
// condition leaves out risks older than their own addendum, so Status_AdendoRisco is 'Incluído' or
// 'Excluído' here and not 'Mantido'.
const char* const kSQLAdendoAnexoI =
    "SELECT CMR.ID_Empresa, CMR.ID_Cliente, CMR.ID_Local, CMR.ID_MapRisco, CMRL.ID_Lotacao, CL.Descricao AS Dsc_Lotacao,"
    " CL.codAmb, COALESCE(CMRL.Posicao, 9999) AS POSICAO_Lotacao, CMRL.ID_GHE AS ID_GHELotacao,"
    " GL.Descricao AS Dsc_GHELotacao, CMRC.ID_Cargo, CC.Descricao AS Dsc_Cargo, CMRC.ID_GHE AS ID_GHECargo,"
    " COALESCE(CMRC.Posicao, 1) AS POSICAO_Cargo, GC.Descricao AS Dsc_GHECargo, CMRE.ID_Exame,%1,"
    " CMRL.ID_AdendoSeq AS ID_Adendo, CMRADO.Dta_ElabPCMSO AS Dta_ElabAdendoPCMSO,"
    ORIGEM_LOTACAO("CMRL") " AS Dsc_LevantamentoLotacao,"
    " CASE WHEN CMRL.Opc_Adendo = 0 THEN" MANTIDO_INCLUIDO("CMRL") " ELSE 'Excluído' END AS Status_AdendoLotacao,"
    " CMRL.Opc_Adendo AS Opc_AdendoLotacao, CMRL.ID_Levantamento AS ID_LevantamentoLotacao,"
    ORIGEM_LOTACAO("CMRC") " AS Dsc_LevantamentoCargo,"
    " CASE WHEN CMRC.Opc_Adendo = 0 AND CMRC.Status <> 2 THEN" MANTIDO_INCLUIDO("CMRC")
    " ELSE 'Excluído' END AS Status_AdendoCargo,"
    " CMRC.Opc_Adendo AS Opc_AdendoCargo, CMRC.ID_Levantamento AS ID_LevantamentoCargo, CMRR.ID_Agente,"
    ORIGEM_RISCO " AS Dsc_LevantamentoRisco," STATUS_RISCO " AS Status_AdendoRisco,"
    ORIGEM_EXAME " AS Dsc_LevantamentoExame," STATUS_EXAME " AS Status_AdendoExame"
    " FROM Cli_MRLotacoes CMRL"
    " INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CMRL.ID_MapRisco AND CMRL.ID_AdendoSeq = CMRADO.ID_Adendo"
    " INNER JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRL.ID_MapRisco AND CMRC.ID_Lotacao = CMRL.ID_Lotacao"
    " AND CMRC.ID_AdendoSeq = CMRL.ID_AdendoSeq"
    " INNER JOIN Cli_MRRiscos CMRR ON CMRR.ID_MapRisco = CMRC.ID_MapRisco AND CMRR.ID_Lotacao = CMRC.ID_Lotacao"
    " AND CMRR.ID_Cargo = CMRC.ID_Cargo AND CMRR.ID_AdendoSeq <= CMRL.ID_AdendoSeq"
    " INNER JOIN Cli_MRExames CMRE ON CMRE.ID_MapRisco = CMRC.ID_MapRisco AND CMRE.ID_Lotacao = CMRC.ID_Lotacao"
    " AND CMRE.ID_Cargo = CMRC.ID_Cargo"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
    " INNER JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRC.ID_Cargo"
    " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRL.ID_MapRisco"
    " INNER JOIN Produtos E ON E.ID_Produto = CMRE.ID_Exame"
    " LEFT JOIN Cli_MRAd AD ON AD.ID_MapRisco = CMRL.ID_MapRisco"
    " LEFT JOIN GHE GL ON GL.ID_GHE = CMRL.ID_GHE"
    " LEFT JOIN GHE GC ON GC.ID_GHE = CMRC.ID_GHE"
    " WHERE CMRE.ASO = 0 AND CMRL.ID_MapRisco = :ID_MapRisco AND CMRE.ID_AdendoSeq = :ID_Adendo"
    " AND CMRR.ID_Levantamento >= CMRR.ID_Adendo"
    " ORDER BY Dsc_Lotacao, CMRL.ID_Lotacao, CMRC.ID_Cargo, CMRR.ID_Risco, Status_AdendoRisco DESC";

// The join with the exams supplies Status_AdendoExame, which is part of the index key, but it also
// repeats an agent once per exam of the position. Both status columns use the same macros as the
// main statement, so that the texts in the key compare equal.
const char* const kSQLAdendoRiscos =
    "SELECT CMRR.ID_MapRisco, CMRR.ID_Lotacao, CMRR.ID_Cargo, CMRR.ID_Risco AS ID_RISCO, R.Tipo_Risco,"
    " R.Descricao AS DSC_RISCO, CMRR.PCMSO, A.Descricao AS DSC_AGENTE, CMRR.ID_Levantamento AS ID_LevantamentoRisco,"
    ORIGEM_RISCO " AS Dsc_LevantamentoRisco," STATUS_RISCO " AS Status_AdendoRisco,"
    " CMRR.Opc_Adendo AS Opc_AdendoRisco, CMRR.ID_Agente, CMRE.ID_Exame," STATUS_EXAME " AS Status_AdendoExame"
    " FROM Cli_MRRiscos CMRR"
    " INNER JOIN Cli_MRLotacoes CMRL ON CMRL.ID_MapRisco = CMRR.ID_MapRisco AND CMRL.ID_Lotacao = CMRR.ID_Lotacao"
    " AND CMRL.ID_AdendoSeq = CMRR.ID_AdendoSeq"
    " INNER JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRR.ID_MapRisco AND CMRC.ID_Lotacao = CMRR.ID_Lotacao"
    " AND CMRC.ID_Cargo = CMRR.ID_Cargo AND CMRC.ID_AdendoSeq = CMRL.ID_AdendoSeq"
    " INNER JOIN Cli_MRExames CMRE ON CMRE.ID_MapRisco = CMRR.ID_MapRisco AND CMRE.ID_Lotacao = CMRR.ID_Lotacao"
    " AND CMRE.ID_Cargo = CMRR.ID_Cargo"
    " INNER JOIN Riscos R ON R.ID_Risco = CMRR.ID_Risco"
    " INNER JOIN Agentes A ON A.ID_Agente = CMRR.ID_Agente"
    " WHERE CMRR.PCMSO = 0 AND CMRR.ID_MapRisco = :ID_MapRisco AND CMRE.ID_AdendoSeq = :ID_Adendo"
    " ORDER BY CMRR.ID_Lotacao, CMRR.ID_Cargo, CMRR.ID_Risco, Status_AdendoRisco DESC";

#undef ORIGEM_LOTACAO
#undef MANTIDO_INCLUIDO
#undef ORIGEM_RISCO
#undef STATUS_RISCO
#undef ORIGEM_EXAME
#undef STATUS_EXAME

// One entry per column, in print order. The name is the label that pLinhaExame looks up in the
// detail band, so a change here must be made there too. The widths add up to 1046, and a column
// starts where the one before it ends.
const struct {
    const char* titulo;
    const char* nome;
    double largura;
} kColunas[] = {
    {"Exame Ocupacional / Complementar", "QRLbExame", 280},
    {"Periodicidade", "QRLbPeriodicidade", 430},
    {"ADM", "QRLbADM", 45},
    {"PER", "QRLbPER", 45},
    {"DEM", "QRLbDEM", 45},
    {"RT", "QRLbRT", 45},
    {"MF", "QRLbMF", 45},
    {"Sexo", "QRLbSexo", 50},
    {"Exig.", "QRLbExigencia", 61},
};

const QColor kCinza(0xE6, 0xE6, 0xE6);

// Takes the full width of the band and leaves 4 free on both sides. The font set here also serves
// later, when plain text is turned into a document with the control's own font. Auto stretch lets
// the text outgrow the initial height of 16.
ReportRichText* fRico(Band* b, const QString& nome, double w)
{
    auto* r = b->Add<ReportRichText>(nome, 4, 2, w - 8, 16);
    r->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    r->SetAutoStretch(true);
    return r;
}

// An "ORIGEM" and "STATUS" pair of labels at x.
void pOrigemStatus(Band* b, const QString& sSufixo, double x, double y)
{
    // The four cells measure 60 + 130 + 60 + 90 = 340, which is why callers pass w - 340 to end
    // flush with the right edge. The suffix "Cargo" names the value labels QRLbOrigemCargo and
    // QRLbStatusCargo, the names the handlers look for.
    fRotuloAnexo(b, QString(), x, y, 60, 18, QStringLiteral("ORIGEM"), 8, true, true)->SetColor(kCinza);
    fRotuloAnexo(b, QStringLiteral("QRLbOrigem") + sSufixo, x + 60, y, 130, 18, {}, 8, false, true);
    fRotuloAnexo(b, QString(), x + 190, y, 60, 18, QStringLiteral("STATUS"), 8, true, true)->SetColor(kCinza);
    fRotuloAnexo(b, QStringLiteral("QRLbStatus") + sSufixo, x + 250, y, 90, 18, {}, 8, false, true);
}

} // namespace

// Creates the bands from the outside in: environment, position, risk factors, exam headings, exam
// line, conclusion. Outside the lambdas nothing here reads a field; they run while printing, when
// the current row is known.
TQRFrm_PCMSOAnexoI::TQRFrm_PCMSOAnexoI(bool bAdendo)
  : TQRFrm_AnexoPrograma(
        bAdendo ? "QRFrm_PCMSOAdendoAnexoI" : "QRFrm_PCMSOAnexoI", QStringLiteral("Vemo® q5 - ANEXO I PCMSO"),
        QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL"),
        QStringLiteral("PARÂMETROS PARA MONITORAÇÃO DAS EXPOSIÇÕES À RISCOS OCUPACIONAIS"),
        QStringLiteral("PCMSO - TABELA I"), bAdendo,
        {bAdendo ? QStringLiteral("F:  Físico    Q: Químico    B: Biológico    E: Ergonômico    A/M: Acidentes Mecânicos"
                                  "    SRE: Sem Riscos Específicos    |    GHE: Grupo Homogênio de Exposição     |    "
                                  "Exigência:  O: Obrigatório    S: Sugerido")
                 : QStringLiteral("F: Físico  Q: Químico  B: Biológico  E: Ergonômico  A/M: Acidentes Mecânicos  AFR: "
                                  "Ausência de Fatores de Risco  |  GHE: Grupo Homogênio de Exposição  |  Exigência:  "
                                  "O: Obrigatório  S: Sugerido"),
         QStringLiteral("ADM: Admissional    PER: Periódico    DEM: Demissional    RT: Retorno ao Trabalho    MF: "
                        "Mudança de Função    |    Sexo  M: Masculino    F: Feminino    A: Ambos")}),
    m_adendo(bAdendo)
{
    CdsPCMSO_AnexoI = fCriaPrincipal("CdsPCMSO_AnexoI", [this] { pCarrega(); });
    CdsRiscos = fNovoCdsFicha(this, "CdsRiscos");
    CdsLotacoesAd = fNovoCdsFicha(this, "CdsLotacoesAd");
    const double w = kLarguraPaisagem;
    const double meia = w / 2;
    // Members that only one variant creates start as null, because the class does not initialise
    // them itself. pCarrega tests QRGroupLotacao this way before touching it.
    QRGroupLotacao = nullptr;
    QRBandLotacao_Footer = ChildBandObservacoes = nullptr;
    QRRichObservacoes = nullptr;
    QRGroupRiscos = nullptr;
    ChildBandFatores = QRBandFooterExame = nullptr;

    // Environment (base): no heading; its footer prints the medical observations.
    if (!m_adendo) {
        // The group has height 0 and exists for its breaks. The position group below does not hold
        // the environment in its expression, so without this one a position that closes one
        // environment and opens the next would run on under a single heading.
        QRGroupLotacao = QuickRep1->AddGroup(QStringLiteral("QRGroupLotacao"),
                                             QStringLiteral("ID_Lotacao+Dsc_Lotacao+POSICAO_Lotacao"), 0);
        QRBandLotacao_Footer = QRGroupLotacao->AddFooter(QStringLiteral("QRBandLotacao_Footer"), 22);
        fRotuloAnexo(QRBandLotacao_Footer, QString(), 0, 4, w, 18, QStringLiteral("OBSERVAÇÕES MÉDICAS PARA A LOTAÇÃO"),
                     9, true, true)
            ->SetColor(kCinza);
        ChildBandObservacoes = QRBandLotacao_Footer->AddChild(QStringLiteral("ChildBandObservacoes"), 22);
        QRRichObservacoes = fRico(ChildBandObservacoes, QStringLiteral("QRRichObservacoes"), w);
        // The handler sits on the footer but also prepares its child band, setting the text and
        // both heights before the child's turn comes.
        QRBandLotacao_Footer->BeforePrint = [this](Band&, bool&) { QRBandLotacao_FooterBeforePrint(); };
    }

    // Position.
    QRGroupCargo = QuickRep1->AddGroup(
        QStringLiteral("QRGroupCargo"),
        m_adendo ? QStringLiteral("ID_Lotacao+ID_Cargo+Dsc_Cargo+POSICAO_Cargo+Status_AdendoRisco")
                 : QStringLiteral("ID_Cargo+Dsc_Cargo+POSICAO_Cargo"),
        m_adendo ? 52 : 50);
    // The addendum has no environment group, so its position expression carries ID_Lotacao itself.
    // It also carries the risk status: a position with 'Incluído' and 'Excluído' risks opens a
    // group for each run of a status, with its own heading and its own exam list.
    Band* c = QRGroupCargo;
    // In the addendum the value cell starts at 170 and ends 10 before the middle, leaving the
    // right half to the origin and status cells. The map's own table has no such cells, so there
    // the value runs to the right edge.
    const double wRotulo = m_adendo ? meia - 170 - 10 : w - 170;
    fRotuloAnexo(c, QString(), 0, 8, 170, 18,
                 m_adendo ? QStringLiteral("LOTAÇÃO") : QStringLiteral("AMBIENTE DE TRABALHO"), 9, true, true)
        ->SetColor(kCinza);
    fRotuloAnexo(c, QStringLiteral("QRLbLotacao"), 170, 8, wRotulo, 18, {}, 9, false, true);
    fRotuloAnexo(c, QString(), 0, 30, 170, 18, QStringLiteral("CARGO"), 9, true, true)->SetColor(kCinza);
    fRotuloAnexo(c, QStringLiteral("QRLbCargo"), 170, 30, wRotulo, 18, {}, 9, false, true);
    if (m_adendo) {
        pOrigemStatus(c, QStringLiteral("Lotacao"), w - 340, 8);
        pOrigemStatus(c, QStringLiteral("Cargo"), w - 340, 30);
    }
    QRGroupCargo->BeforePrint = [this](Band&, bool&) { QRGroupCargoBeforePrint(); };
    ChildBandFatoresTitulo = c->AddChild(QStringLiteral("ChildBandFatoresTitulo"), 22);
    fRotuloAnexo(ChildBandFatoresTitulo, QString(), 0, 4, w, 18, QStringLiteral("FATORES DE RISCO"), 9, true, true)
        ->SetColor(kCinza);

    // The risk factors: under the position (base) or per risk status (addendum).
    Band* fatores = nullptr;
    // fatores is the band that will carry the factors memo and, below it, the exam headings, so
    // the code after this choice serves both variants. In the addendum the same band also holds
    // the risk's origin and status, at y 20 under the memo.
    if (m_adendo) {
        QRGroupRiscos = QuickRep1->AddGroup(QStringLiteral("QRGroupRiscos"), QStringLiteral("Status_AdendoRisco"), 40);
        fatores = QRGroupRiscos;
        pOrigemStatus(QRGroupRiscos, QStringLiteral("Risco"), 0, 20);
        QRGroupRiscos->BeforePrint = [this](Band&, bool&) { QRGroupRiscosBeforePrint(); };
    } else {
        ChildBandFatores = ChildBandFatoresTitulo->AddChild(QStringLiteral("ChildBandFatores"), 18);
        fatores = ChildBandFatores;
    }
    QRMFatores_Risco = fatores->Add<ReportMemo>(QStringLiteral("QRMFatores_Risco"), 4, 2, w - 8, 14);
    QRMFatores_Risco->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    QRMFatores_Risco->SetWordWrap(true);
    QRMFatores_Risco->SetAutoStretch(true);

    // The exam headings and lines.
    QRGroupExames = fatores->AddChild(QStringLiteral("QRGroupExames"), 22);
    // The member is DetailBand1 in both variants although the band's own name differs, so code
    // should reach it through the member and not by name.
    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QLatin1String(m_adendo ? "QRBand1" : "DetailBand1"), 18);
    double x = 0;
    for (const auto& col : kColunas) {
        fRotuloAnexo(QRGroupExames, QString(), x, 4, col.largura, 18, QString::fromUtf8(col.titulo), 8, true, true,
                     Qt::AlignHCenter)
            ->SetColor(kCinza);
        // x is the left edge of the column. The first two start at 0 and 280 and are aligned left;
        // the third starts at 710, so it and the narrow ones after it are centred.
        fRotuloAnexo(DetailBand1, QLatin1String(col.nome), x, 0, col.largura, 18, {}, 8, false, true,
                     x < 700 ? Qt::AlignLeft : Qt::AlignHCenter);
        x += col.largura;
    }
    if (m_adendo) {
        // Setting imprime to false drops the band. The headings follow the same status test as the
        // lines, so they do not stand above exams that belong under another status.
        QRGroupExames->BeforePrint = [this](Band&, bool& imprime) {
            imprime = texto(CdsPCMSO_AnexoI, "Status_AdendoExame") == texto(CdsPCMSO_AnexoI, "Status_AdendoRisco");
        };
        DetailBand1->BeforePrint = [this](Band&, bool& imprime) {
            ClientDataSet* a = CdsPCMSO_AnexoI;
            const qint64 exame = valor(a, "ID_Exame").toLongLong();
            // The row is refused when its exam was already met in this group, when the exam's
            // status is not the risk's, or when the PCMSO flag is not 0. Null needs its own test
            // because toInt() turns it into 0, which would read as "yes".
            imprime = !m_examesVistos.contains(exame)
                      && texto(a, "Status_AdendoExame") == texto(a, "Status_AdendoRisco")
                      && valor(a, "PCMSO").toInt() == 0 && !valor(a, "PCMSO").isNull();
            // The exam is recorded even when its row is refused, so the first row met decides for
            // the exam until the next position heading clears the set.
            m_examesVistos.insert(exame);
            if (!imprime)
                return;
            pLinhaExame(true);
            // The footer's labels are filled from the detail line because the footer comes after
            // the lines. Which exam writes last does not matter: within a group the printed exams
            // share the status of the risk, and the statement limits them to one addendum.
            rotulo(QRBandFooterExame, "QRLbOrigemExame")->SetCaption(texto(a, "Dsc_LevantamentoExame"));
            rotulo(QRBandFooterExame, "QRLbStatusExame")->SetCaption(texto(a, "Status_AdendoExame"));
            ++m_examesImpressos;
        };
        // Created after the lambda above that uses it, which works because the lambda captures
        // this and reads the member only at print time. The footer is dropped when the group
        // printed no exam, as its labels would still hold the previous group's values.
        QRBandFooterExame = QRGroupCargo->AddFooter(QStringLiteral("QRBandFooterExame"), 22);
        pOrigemStatus(QRBandFooterExame, QStringLiteral("Exame"), w - 340, 2);
        QRBandFooterExame->BeforePrint = [this](Band&, bool& imprime) { imprime = m_examesImpressos > 0; };
    } else {
        // The column's heading and the legend promise the requirement: the
        // map's table prints it as the addendum's does.
        DetailBand1->BeforePrint = [this](Band&, bool&) { pLinhaExame(false); };
    }

    // The PCMSO's conclusion.
    QRSummaryConcPCMSO = QuickRep1->AddBand(BandType::Summary, QStringLiteral("QRSummaryConcPCMSO"), 48);
    fRotuloAnexo(QRSummaryConcPCMSO, QString(), 0, 8, w, 18, QStringLiteral("CONCLUSÃO DO PCMSO"), 9, true, true)
        ->SetColor(kCinza);
    QRRichConclusao = QRSummaryConcPCMSO->Add<ReportRichText>(QStringLiteral("QRRichConclusao"), 4, 30, w - 8, 16);
    QRRichConclusao->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    QRRichConclusao->SetAutoStretch(true);
    QRSummaryConcPCMSO->BeforePrint = [this](Band&, bool&) { QRSummaryConcPCMSOBeforePrint(); };
}

// Closes the data sets while the data module still exists, then deletes the module that is a
// direct child of this form. findChild gives null when there is none, and deleting null does
// nothing.
void TQRFrm_PCMSOAnexoI::FormClose()
{
    CursorEspera espera;
    for (ClientDataSet* c : {CdsPCMSO_AnexoI, CdsRiscos, CdsLotacoesAd})
        c->Close();
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

void TQRFrm_PCMSOAnexoI::pCarrega()
{
    // Null in the addendum, which has no environment group.
    if (QRGroupLotacao)
        QRGroupLotacao->SetHeight(0);
    pLimpaCabecalhoRodape();
    // The base's first value is the client, which the statements do not need.
    const QList<qint64> p = fParametros(2);
    // The two variants order their values differently: "12;345;" is client 12 and map 345 for the
    // map's table, while "345;3;" is map 345 and addendum 3.
    const qint64 mapa = m_adendo ? p[0] : p[1];
    QVariantMap parametros{{QStringLiteral("ID_MapRisco"), mapa}};
    // Copied before the addendum is added, so it keeps only the map. The signature's expression at
    // the end names no :ID_Adendo, and the later insert does not alter this copy.
    const QVariantMap soMapa = parametros;
    if (m_adendo)
        parametros.insert(QStringLiteral("ID_Adendo"), p[1]);
    if (m_adendo) {
        // Read as UTF-8 because the statement holds accented words such as 'Incluído'. These texts
        // come back as status values and are compared, so a wrong decoding would also end up on
        // paper.
        DM1->pRetornaDataSetServer(CdsPCMSO_AnexoI,
                                   QString::fromUtf8(kSQLAdendoAnexoI).arg(QLatin1String(kColunasExame)), parametros);
        DM1->pRetornaDataSetServer(CdsRiscos, QString::fromUtf8(kSQLAdendoRiscos), parametros);
        // Must follow the loading of CdsRiscos, and its fields must stay in the order in which
        // fChaveRiscos lists the values.
        m_ixRiscos = IndiceLinhas(CdsRiscos, QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo;Status_AdendoRisco;"
                                                            "Status_AdendoExame"));
        pNumeraCargosPorLotacao(CdsPCMSO_AnexoI);
        // The number and date of the addendum come from the first row, so with no rows the caption
        // is left empty.
        QRLbAdendo->SetCaption(CdsPCMSO_AnexoI->IsEmpty()
                                   ? QString()
                                   : fRotuloAdendo(valor(CdsPCMSO_AnexoI, "ID_Adendo"),
                                                   valor(CdsPCMSO_AnexoI, "Dta_ElabAdendoPCMSO")));
    } else {
        DM1->pRetornaDataSetServer(CdsPCMSO_AnexoI, QString::fromUtf8(kSQLAnexoI).arg(QLatin1String(kColunasExame)),
                                   parametros);
        DM1->pRetornaDataSetServer(CdsRiscos, QString::fromLatin1(kSQLRiscos), parametros);
        DM1->pRetornaDataSetServer(CdsLotacoesAd, QString::fromLatin1(kSQLLotacoesAd), parametros);
        m_ixRiscos = IndiceLinhas(CdsRiscos, QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo"));
        m_ixLotacoesAd = IndiceLinhas(CdsLotacoesAd, QStringLiteral("ID_MapRisco;ID_Lotacao"));
    }
    // The provider and client blocks are filled only when there is something to list. The
    // signature further down depends on the map alone and is loaded in either case.
    if (!CdsPCMSO_AnexoI->IsEmpty()) {
        pCarregaPrestador("ID_PrestPCMSO", mapa);
        // The returned text decides the layout of the block: 65 characters still count as short,
        // 66 as long.
        const QString local = pCarregaCliente(mapa, true);
        // A long site takes two lines (the map's own table only).
        pBlocoCliente(!m_adendo && local.size() > 65, 44, 151);
    }
    // The coordinating doctor; for an addendum without one, the last of the
    // map's PCMSO responsibles in the elaboration.
    pCarregaAssinatura(m_adendo ? QStringLiteral("COALESCE(MR.ID_MedCoord, (SELECT MAX(R.ID_Profissional) FROM"
                                                 " Cli_RespPCMSO R WHERE R.ID_MapRisco = MR.ID_MapRisco AND"
                                                 " R.Elaboracao = 0))")
                                : QStringLiteral("MR.ID_MedCoord"),
                       "Ass_MedCoord", soMapa, false);
}

// Builds the lookup key from the main data set's current row. In the addendum the two status texts
// narrow the result to risks of the group's status, paired with exams of the current row's status.
QVariantList TQRFrm_PCMSOAnexoI::fChaveRiscos() const
{
    ClientDataSet* a = CdsPCMSO_AnexoI;
    QVariantList chave{valor(a, "ID_MapRisco"), valor(a, "ID_Lotacao"), valor(a, "ID_Cargo")};
    if (m_adendo)
        chave << valor(a, "Status_AdendoRisco") << valor(a, "Status_AdendoExame");
    return chave;
}

void TQRFrm_PCMSOAnexoI::QRGroupCargoBeforePrint()
{
    ClientDataSet* a = CdsPCMSO_AnexoI;
    rotulo(QRGroupCargo, "QRLbLotacao")->SetCaption(texto(a, "Dsc_Lotacao"));
    rotulo(QRGroupCargo, "QRLbCargo")->SetCaption(texto(a, "Dsc_Cargo"));
    if (m_adendo) {
        rotulo(QRGroupCargo, "QRLbOrigemLotacao")->SetCaption(texto(a, "Dsc_LevantamentoLotacao"));
        rotulo(QRGroupCargo, "QRLbStatusLotacao")->SetCaption(texto(a, "Status_AdendoLotacao"));
        rotulo(QRGroupCargo, "QRLbOrigemCargo")->SetCaption(texto(a, "Dsc_LevantamentoCargo"));
        rotulo(QRGroupCargo, "QRLbStatusCargo")->SetCaption(texto(a, "Status_AdendoCargo"));
        // The heading comes before the group's exam lines, which makes it the place to restart the
        // set and the counter. Without this, an exam printed for one position would be missing
        // from the next.
        m_examesVistos.clear();
        m_examesImpressos = 0;
        // The addendum's factors depend on the risk status and are filled by
        // QRGroupRiscosBeforePrint.
        return;
    }
    QList<QPair<QVariant, QString>> riscos;
    for (int l : m_ixRiscos.Linhas(fChaveRiscos())) {
        // Moves only the cursor of the risks; the main data set, which drives the report, stays on
        // its row.
        CdsRiscos->SetRecNo(l);
        riscos.append({valor(CdsRiscos, "Tipo_Risco"), texto(CdsRiscos, "DSC_AGENTE")});
    }
    // Called with an empty list too, so a position without risks does not keep the factors of the
    // one before.
    QRMFatores_Risco->SetLines({fFatoresRisco(riscos, PrefixosRisco::TabelaExames)});
}

void TQRFrm_PCMSOAnexoI::QRGroupRiscosBeforePrint()
{
    ClientDataSet* a = CdsPCMSO_AnexoI;
    rotulo(QRGroupRiscos, "QRLbOrigemRisco")->SetCaption(texto(a, "Dsc_LevantamentoRisco"));
    rotulo(QRGroupRiscos, "QRLbStatusRisco")->SetCaption(texto(a, "Status_AdendoRisco"));
    // Each agent once: its first row.
    QList<QPair<QVariant, QString>> riscos;
    // The agents repeat because the statement joins the exams: with 3 exams of the same status,
    // one agent arrives in 3 rows. They are told apart by ID and not by description.
    QSet<qint64> agentes;
    for (int l : m_ixRiscos.Linhas(fChaveRiscos())) {
        CdsRiscos->SetRecNo(l);
        const qint64 agente = valor(CdsRiscos, "ID_Agente").toLongLong();
        if (agentes.contains(agente))
            continue;
        agentes.insert(agente);
        riscos.append({valor(CdsRiscos, "Tipo_Risco"), texto(CdsRiscos, "DSC_AGENTE")});
    }
    QRMFatores_Risco->SetLines({fFatoresRisco(riscos, PrefixosRisco::TabelaExamesAdendo)});
}

void TQRFrm_PCMSOAnexoI::pLinhaExame(bool bExigencia)
{
    ClientDataSet* a = CdsPCMSO_AnexoI;
    Band* b = DetailBand1;
    // Emptied first because the labels keep their text from line to line. Below, only the
    // occasions that apply are written, so an old "X" would otherwise remain.
    for (const auto& c : kColunas)
        rotulo(b, c.nome)->SetCaption(QString());
    // Leaves the line blank for an exam outside the PCMSO. The WHERE of the map's statement and
    // the detail handler of the addendum already keep such rows away.
    if (valor(a, "PCMSO").isNull() || valor(a, "PCMSO").toInt() != 0)
        return;
    rotulo(b, "QRLbExame")->SetCaption(texto(a, "Dsc_Exame"));
    rotulo(b, "QRLbPeriodicidade")
        ->SetCaption(fTextoPeriodicidade(fFaixasConvocacao(a),
                                         m_adendo ? AposAdmissao::Depois : AposAdmissao::Antes));
    // Pairs the field of the occasion with its cell. As with the other flags, 0 means yes:
    // Admissional = 0 puts an "X" under ADM, while 1 or null leaves the cell empty.
    const std::pair<const char*, const char*> ocasioes[] = {{"Admissional", "QRLbADM"}, {"Periodico", "QRLbPER"},
                                                            {"Demissional", "QRLbDEM"}, {"RetTrabalho", "QRLbRT"},
                                                            {"MudFuncao", "QRLbMF"}};
    for (const auto& [campo, celula] : ocasioes) {
        const QVariant v = valor(a, campo);
        if (!v.isNull() && v.toInt() == 0)
            rotulo(b, celula)->SetCaption(QStringLiteral("X"));
    }
    rotulo(b, "QRLbSexo")->SetCaption(fSexoExame(valor(a, "Sexo")));
    // Only an explicit 0 prints "O" (Obrigatório); another value or null prints "S" (Sugerido).
    const QVariant exigencia = valor(a, "Exigencia");
    rotulo(b, "QRLbExigencia")
        ->SetCaption(!exigencia.isNull() && exigencia.toInt() == 0 ? QStringLiteral("O") : QStringLiteral("S"));
    Q_UNUSED(bExigencia);
}

void TQRFrm_PCMSOAnexoI::QRBandLotacao_FooterBeforePrint()
{
    QRRichObservacoes->Clear();
    QString observacoes;
    // The values follow the field order of m_ixLotacoesAd: map, then environment.
    const QList<int> linhas = m_ixLotacoesAd.Linhas({valor(CdsPCMSO_AnexoI, "ID_MapRisco"),
                                                     valor(CdsPCMSO_AnexoI, "ID_Lotacao")});
    if (!linhas.isEmpty()) {
        CdsLotacoesAd->SetRecNo(linhas.first());
        observacoes = texto(CdsLotacoesAd, "Rec_PCMSO").trimmed();
    }
    // With no text both bands shrink to 0, so neither the title nor a gap is printed. The 22 has
    // to be set again as well, since an environment with observations may follow one without.
    QRBandLotacao_Footer->SetHeight(observacoes.isEmpty() ? 0 : 22);
    ChildBandObservacoes->SetHeight(observacoes.isEmpty() ? 0 : 22);
    // The stored text may be RTF or plain. RTF keeps its own formatting, while plain text takes
    // the font of the control.
    if (!observacoes.isEmpty())
        QRRichObservacoes->SetDocument(IsRtf(observacoes) ? ReadRtf(observacoes)
                                                          : RichDocument::FromPlainText(
                                                                observacoes, RichCharFormat::FromFont(
                                                                                 QRRichObservacoes->Font())));
}

void TQRFrm_PCMSOAnexoI::QRSummaryConcPCMSOBeforePrint()
{
    QRRichConclusao->Clear();
    // The text is joined by the map alone, so it does not depend on the position or exam at which
    // the data set stands when the summary prints. The checks avoid reading a field from a closed
    // or empty data set.
    const QString conclusao = CdsPCMSO_AnexoI->Active() && !CdsPCMSO_AnexoI->IsEmpty()
                                  ? texto(CdsPCMSO_AnexoI, "Conc_PCMSO").trimmed()
                                  : QString();
    // Without a conclusion the whole band goes, title included.
    QRSummaryConcPCMSO->SetEnabled(!conclusao.isEmpty());
    if (!conclusao.isEmpty())
        QRRichConclusao->SetDocument(fTextoJustificado(conclusao, QRRichConclusao->Font()));
}

#ifdef VEMO_PACOTE_ADENDO
// One source serves two packages. Both classes exist in either build, but only the one chosen here
// is registered, so a package offers a single variant.
VEMO_REGISTER_CLASS(TQRFrm_PCMSOAdendoAnexoI);
#else
VEMO_REGISTER_CLASS(TQRFrm_PCMSOAnexoI);
#endif

} // namespace vemo::packs

#include "moc_UQR_PCMSOAnexoI.cpp"
