#include "UImpr_Documentacao.h"

#include "UAnexosProgramaRegras.h"
#include "UPPRAAnexoIRegras.h"
#include "UPPRABaseRegras.h"
#include "UPPRAComum.h"
#include "UPlanoAcaoRegras.h"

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
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"

#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

#include <algorithm>

namespace vemo::packs {

namespace {

const QString kErroDocumentacao = QStringLiteral("Ocorreu um erro ao gerar o documento. Verifique os dados do mapa "
                                                 "de riscos e tente novamente.");

// --- Statements: every one reads one map (bound :ID_MapRisco) --------------------------------

// The programme's own columns of the map and the client's flags.
const char* const kColunasDocumento =
    "CMR.tpLevFatRiscos, CMR.Dta_LevPPRA, CMR.Dta_IniPPRA, CMR.Dta_FinPPRA, CMR.Dta_LevLTCAT, CMR.Dta_IniPCMSO,"
    " CMR.Dta_FinPCMSO, CMR.ID_MedCoord, CMR.ID_ProfLTCAT, CMR.ID_RespAmbPPP, CMR.nrRevisao, CMR.Dta_Revisao,"
    " CMRA.Revisao, CMRA.Conc_PPRA, CMRA.Conc_LTCAT, CMRA.Conc_PCMSO, PJ.Pct_RAT AS Pct_RATPJ,"
    " (SELECT CA.Logotipop FROM Cli_AD CA WHERE CA.ID_Cliente = CMR.ID_Cliente) AS Logotipop_Cli,"
    " (SELECT CA.Ass_MedCoord FROM Cli_AD CA WHERE CA.ID_Cliente = CMR.ID_Cliente) AS Ass_MedCoord,"
    " (SELECT CA.Ass_MedExam FROM Cli_AD CA WHERE CA.ID_Cliente = CMR.ID_Cliente) AS Ass_MedExam,"
    " (SELECT CA.Ass_ProfTec FROM Cli_AD CA WHERE CA.ID_Cliente = CMR.ID_Cliente) AS Ass_ProfTec";

const char* const kSQLCNAESecundario =
    "SELECT CN.Cod_CNAE, CN.Descricao FROM Pess_CNAE PCN INNER JOIN CNAE CN ON CN.ID_CNAE = PCN.ID_CNAE"
    " WHERE PCN.ID_Pessoa = (SELECT ID_Cliente FROM Cli_MapRiscos WHERE ID_MapRisco = :ID_MapRisco)"
    " ORDER BY CN.Cod_CNAE";

// The responsible professionals; %1 the FROM and WHERE of the programme.
const char* const kSQLResp =
    "SELECT P.ID_Pessoa AS ID_PROFISSIONAL, P.Nome AS NOME, PC.Eng_Seguranca AS ENG_SEGURANCA,"
    " PC.Nro_CREASeg AS NRO_CREASEG, PC.UF_CREASeg AS UF_CREASEG, PC.Tec_Seguranca AS TEC_SEGURANCA,"
    " PC.Nro_SSST AS NRO_SSST, PC.UF_SSST, PC.Tecnologo_Seg AS TECNOLOGO_SEG, PC.Nro_CRQ AS NRO_CRQ,"
    " PC.ID_Especialidade AS ID_ESPECIALIDADE, E.Descricao AS DSC_ESPECIALIDADE,"
    " PC.Med_NroRegistro AS MED_NROREGISTRO, PC.UF_NroRegistro AS UF_NROREGISTRO, PC.Medico AS MEDICO,"
    " PC.Med_Coordenador AS MED_COORDENADOR, PC.Nro_CRM AS NRO_CRM, PC.UF_CRM, PC.Assinatura AS ASSINATURA,"
    " PC.Img_Assinatura AS IMG_ASSINATURA, PC.ideOCSeg, PC.ideOC"
    " %1"
    " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " LEFT JOIN Especialidades E ON E.ID_Especialidade = PC.ID_Especialidade"
    " ORDER BY NOME";

// The topics of the client's area and the area's font.
const char* const kSQLTopicos =
    "SELECT T.Titulo, T.Texto, T.Posicao, T.Ordem, T.NovaPagina, F.Fonte"
    " FROM Cfg_TopicoDoc T"
    " LEFT JOIN Cfg_DocFonte F ON F.ID_Registro = T.ID_AreaAtuacao AND F.tpDocumento = 1"
    " WHERE T.ID_AreaAtuacao = :ID_AreaAtuacao AND T.tpDocumento = :tpDocumento AND T.Status = 0"
    " ORDER BY T.Posicao, T.Ordem";

// The environments and their positions with their construction, texts and
// photos; an environment without positions gives one row (ID_Cargo 0).
const char* const kSQLAmbCargos =
    "SELECT ML.ID_Lotacao, COALESCE(MC.ID_Cargo, 0) AS ID_Cargo, L.Descricao AS Dsc_Ambiente, L.codAmb, L.codGHE,"
    " LA.Area, LA.PeDireito, JA.Descricao AS Dsc_Janela, PI.Descricao AS Dsc_Piso, CB.Descricao AS Dsc_Cobertura,"
    " VE.Descricao AS Dsc_Ventilacao, ES.Descricao AS Dsc_Estrutura, IL.Descricao AS Dsc_Iluminacao,"
    " LA.Compl_Ambiente, LA.Rec_PCMSO, LA.Conc_LTCAT AS ConcLTCATAmb,"
    " LA.Foto_01 AS Foto_01Ambiente, LA.Foto_02 AS Foto_02Ambiente, LA.Foto_03 AS Foto_03Ambiente,"
    " LA.Foto_04 AS Foto_04Ambiente, LA.Foto_Legenda01 AS Foto_Legenda01Ambiente,"
    " LA.Foto_Legenda02 AS Foto_Legenda02Ambiente, LA.Foto_Legenda03 AS Foto_Legenda03Ambiente,"
    " LA.Foto_Legenda04 AS Foto_Legenda04Ambiente,"
    " CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo, CBO.Cod_CBO, MC.Qtde_FuncLev, MC.Tipo_Jornada, MC.Jornada_Diaria,"
    " MC.Tipo_Reveza, MC.RegRevezaX, MC.RegRevezaY, MC.GFIP, CA.Ativ_Lev, CA.Conc_LTCAT AS ConcLTCATCargo,"
    " CA.Foto_01 AS Foto_01Cargo, CA.Foto_02 AS Foto_02Cargo, CA.Foto_03 AS Foto_03Cargo,"
    " CA.Foto_04 AS Foto_04Cargo, CA.Foto_Legenda01 AS Foto_Legenda01Cargo,"
    " CA.Foto_Legenda02 AS Foto_Legenda02Cargo, CA.Foto_Legenda03 AS Foto_Legenda03Cargo,"
    " CA.Foto_Legenda04 AS Foto_Legenda04Cargo"
    " FROM Cli_MRLotacoes ML"
    " INNER JOIN Cli_Lotacoes L ON L.ID_Lotacao = ML.ID_Lotacao"
    " LEFT JOIN Cli_MRLotacoesAd LA ON LA.ID_MapRisco = ML.ID_MapRisco AND LA.ID_Lotacao = ML.ID_Lotacao"
    " LEFT JOIN Janelas JA ON JA.ID_Janela = LA.ID_Janela"
    " LEFT JOIN Pisos PI ON PI.ID_Piso = LA.ID_Piso"
    " LEFT JOIN Coberturas CB ON CB.ID_Cobertura = LA.ID_Cobertura"
    " LEFT JOIN Ventilacoes VE ON VE.ID_Ventilacao = LA.ID_Ventilacao"
    " LEFT JOIN Estruturas ES ON ES.ID_Estrutura = LA.ID_Estrutura"
    " LEFT JOIN Iluminacoes IL ON IL.ID_Iluminacao = LA.ID_Iluminacao"
    " LEFT JOIN Cli_MRCargos MC ON MC.ID_MapRisco = ML.ID_MapRisco AND MC.ID_Lotacao = ML.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = MC.ID_Cargo"
    " LEFT JOIN Cli_MRCargosAd CA ON CA.ID_MapRisco = MC.ID_MapRisco AND CA.ID_Lotacao = MC.ID_Lotacao"
    " AND CA.ID_Cargo = MC.ID_Cargo"
    " LEFT JOIN CBO_Ocupacoes CBO ON CBO.ID_CBO = MC.ID_CBO"
    " WHERE ML.ID_MapRisco = :ID_MapRisco AND ML.Status <> 2"
    " ORDER BY COALESCE(ML.Posicao, 9999), L.Descricao, ML.ID_Lotacao, COALESCE(MC.Posicao, 9999), CG.Descricao,"
    " MC.ID_Cargo";

// The map's risks (every programme: the flags say which prints them); a
// risk without its additional row prints without its conclusions.
const char* const kSQLRiscos =
    "SELECT R.ID_Lotacao, R.ID_Cargo, R.ID_Risco, R.ID_Agente, R.ID_Levantamento, RI.Descricao AS Dsc_Risco,"
    " RI.codFatRis AS codFatRisRisco, A.Descricao AS Dsc_Agente, A.codFatRis AS codFatRisAgente, R.tpAval,"
    " R.Nivel_Obtido1, R.Exposicao_Diaria, R.Limite_Tolerancia, U.Descricao AS Dsc_UniMedida,"
    " T.Descricao AS Dsc_TecMedicao, R.Exp_Frequencia, R.Exp_Intensidade, R.Grau_Risco, R.indAposentEsp,"
    " R.eficEpc, R.PPRA, R.LTCAT, R.PCMSO, RA.Conc_PPRA, RA.Conc_LTCAT"
    " FROM Cli_MRRiscos R"
    " INNER JOIN Riscos RI ON RI.ID_Risco = R.ID_Risco"
    " INNER JOIN Agentes A ON A.ID_Risco = R.ID_Risco AND A.ID_Agente = R.ID_Agente"
    " LEFT JOIN Cli_MRRiscosAd RA ON RA.ID_MapRisco = R.ID_MapRisco AND RA.ID_Lotacao = R.ID_Lotacao"
    " AND RA.ID_Cargo = R.ID_Cargo AND RA.ID_Agente = R.ID_Agente AND RA.ID_Levantamento = R.ID_Levantamento"
    " LEFT JOIN Uni_Medida U ON U.ID_UniMedida = R.ID_UniMedida"
    " LEFT JOIN Tec_Utilizadas T ON T.ID_TecUtilizada = R.ID_TecUtilizada"
    " WHERE R.ID_MapRisco = :ID_MapRisco"
    " ORDER BY RI.codFatRis, RI.Descricao, A.codFatRis, A.Descricao";

// The lists of the risks, one statement: the kind (1 sources, 2 propagation,
// 3 contact, 4 damages, 5 PPE, 6 collective protection, 7 control measures)
// with the risk's key, the description and the PPE's certificate and
// efficacy.
const char* const kSQLListas =
    "SELECT 1 AS Tipo, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, C.Descricao, NULL AS Nro_CA, NULL::smallint AS Eficaz"
    " FROM Cli_MRFonGeradoras X INNER JOIN Fon_Geradoras C ON C.ID_FonGeradora = X.ID_FonGeradora"
    " WHERE X.ID_MapRisco = :ID_MapRisco"
    " UNION ALL SELECT 2, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, C.Descricao, NULL, NULL"
    " FROM Cli_MRMeiPropagacao X INNER JOIN Mei_Propagacao C ON C.ID_MeiPropagacao = X.ID_MeiPropagacao"
    " WHERE X.ID_MapRisco = :ID_MapRisco"
    " UNION ALL SELECT 3, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, C.Descricao, NULL, NULL"
    " FROM Cli_MRViaPenetracao X INNER JOIN Via_Penetracao C ON C.ID_ViaPenetracao = X.ID_ViaPenetracao"
    " WHERE X.ID_MapRisco = :ID_MapRisco"
    " UNION ALL SELECT 4, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, C.Descricao, NULL, NULL"
    " FROM Cli_MRPosDanSaude X INNER JOIN Pos_DanSaude C ON C.ID_PosDanSaude = X.ID_PosDanSaude"
    " WHERE X.ID_MapRisco = :ID_MapRisco"
    " UNION ALL SELECT 5, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, C.Descricao_Abrev, C.Nro_CA, X.Eficaz"
    " FROM Cli_MREPI X INNER JOIN EPI C ON C.ID_EPI = X.ID_EPI WHERE X.ID_MapRisco = :ID_MapRisco"
    " UNION ALL SELECT 6, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, C.Descricao_Abrev, NULL, X.Eficaz"
    " FROM Cli_MREPC X INNER JOIN EPC C ON C.ID_EPC = X.ID_EPC WHERE X.ID_MapRisco = :ID_MapRisco"
    " UNION ALL SELECT 7, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, M.Descricao, NULL, NULL"
    " FROM Cli_MRMedControle X INNER JOIN Med_Controle M ON M.ID_MedControle = X.ID_MedControle"
    " WHERE X.ID_MapRisco = :ID_MapRisco AND X.MR_Nivel = 4 AND M.Aplicacao < 2"
    " ORDER BY 1, 5";

// The equipment the map's risks were measured with.
const char* const kSQLEquipUtilizados =
    "SELECT E.Descricao AS Dsc_Equipamento, E.Fabricante, E.Modelo, E.Nro_Serie, E.Dta_Afericao, E.Dta_Validade"
    " FROM Equipamentos E"
    " WHERE E.ID_Equipamento IN (SELECT ID_Equipamento FROM Cli_MRRiscos WHERE ID_MapRisco = :ID_MapRisco)"
    " ORDER BY Dsc_Equipamento";

// The evaluation points of the programme's risks by environment, position
// and agent. %1 the position: the risk's own, or, by homogeneous group (the
// environment's risks, ID_Cargo 0), every position of the environment.
const char* const kSQLPontosAvaliacao =
    "SELECT CMRL.ID_Lotacao, CL.Descricao AS Dsc_Ambiente, COALESCE(CMRL.Posicao, 9999) AS PosicaoAmbiente,"
    " CMRC.ID_Cargo AS ID_CargoPonto, CC.Descricao AS Dsc_Cargo, COALESCE(CMRC.Posicao, 9999) AS PosicaoCargo,"
    " RI.Descricao AS Dsc_Risco, A.Descricao AS Dsc_Agente, A.codFatRis AS codFatRisAgente, A.Tipo_Limite,"
    " P.Descricao AS Dsc_PontoAvaliacao, P.Nivel_Obtido, P.Atenuacao, P.Corrigido,"
    " R.Limite_Tolerancia AS Limite_ToleranciaAval, P.Exposicao_Diaria, P.Limite_Tolerancia, P.Dose, P.Consideracao"
    " FROM Cli_MRPontosAvaliacao P"
    " INNER JOIN Cli_MRRiscos R ON R.ID_MapRisco = P.ID_MapRisco AND R.ID_Lotacao = P.ID_Lotacao"
    " AND R.ID_Cargo = P.ID_Cargo AND R.ID_Agente = P.ID_Agente AND R.ID_Levantamento = P.ID_Levantamento"
    " INNER JOIN Cli_MRLotacoes CMRL ON CMRL.ID_MapRisco = R.ID_MapRisco AND CMRL.ID_Lotacao = R.ID_Lotacao"
    " INNER JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = R.ID_MapRisco AND CMRC.ID_Lotacao = R.ID_Lotacao%1"
    " INNER JOIN Riscos RI ON RI.ID_Risco = R.ID_Risco"
    " INNER JOIN Agentes A ON A.ID_Risco = R.ID_Risco AND A.ID_Agente = R.ID_Agente"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
    " INNER JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRC.ID_Cargo"
    " WHERE P.ID_MapRisco = :ID_MapRisco AND R.PPRA = 0%2"
    " ORDER BY PosicaoAmbiente, Dsc_Ambiente, PosicaoCargo, Dsc_Cargo, CMRL.ID_Lotacao, ID_CargoPonto, codFatRisAgente,"
    " Dsc_PontoAvaliacao";

// The action plan: %1 the programme's column (ST safety, SO health), %2
// the programme's own condition (fFiltroAcoesMetas), %3 the measure's
// position (fCargoAcoesMetas).
const char* const kSQLAcoesMetas =
    "SELECT COALESCE(MC.Dsc_MedControle, M.Descricao) AS Dsc_MedControle, MC.MR_Nivel, L.Descricao AS Dsc_Ambiente,"
    " CG.Descricao AS Dsc_Cargo, A.Descricao AS Dsc_Agente, MC.Metodologia_%1 AS Metodologia,"
    " MC.Situacao_%1 AS Situacao, MC.Prioridade_%1 AS Prioridade"
    " FROM Cli_MRMedControle MC"
    " INNER JOIN Med_Controle M ON M.ID_MedControle = MC.ID_MedControle"
    " LEFT JOIN Cli_Lotacoes L ON L.ID_Lotacao = MC.ID_Lotacao AND MC.ID_Lotacao > 0%3"
    " LEFT JOIN Agentes A ON A.ID_Agente = MC.ID_Agente AND MC.ID_Agente > 0"
    " WHERE MC.ID_MapRisco = :ID_MapRisco AND MC.%1 = 0%2"
    " ORDER BY Dsc_MedControle";

// The position of a plan's measure: its own; in a PPRA by homogeneous group
// a group risk's measure (level 4 of position 0) stands for each position
// the map has in the group's environment.
QString fCargoAcoesMetas(ProgramaDocumento prog, int tpLevFatRiscos)
{
    if (prog == ProgramaDocumento::PPRA && tpLevFatRiscos == 1)
        return QStringLiteral(" LEFT JOIN Cli_MRCargos GP ON MC.MR_Nivel = 4 AND MC.ID_Cargo = 0"
                              " AND GP.ID_MapRisco = MC.ID_MapRisco AND GP.ID_Lotacao = MC.ID_Lotacao"
                              " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = COALESCE(GP.ID_Cargo, MC.ID_Cargo)"
                              " AND COALESCE(GP.ID_Cargo, MC.ID_Cargo) > 0");
    return QStringLiteral(" LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = MC.ID_Cargo AND MC.ID_Cargo > 0");
}

// The actions a programme's plan leaves out: the PCMSO those recorded for an
// environment alone; the PPRA by homogeneous group the measures of a
// position's own risk (the group's risks are the environment's).
QString fFiltroAcoesMetas(ProgramaDocumento prog, int tpLevFatRiscos)
{
    if (prog == ProgramaDocumento::PCMSO)
        return QStringLiteral(" AND (MC.ID_Cargo > 0 OR L.Descricao IS NULL)");
    if (prog == ProgramaDocumento::PPRA && tpLevFatRiscos == 1)
        return QStringLiteral(" AND (MC.ID_Cargo = 0 OR MC.MR_Nivel < 4)");
    return {};
}

// The exams of the PCMSO by environment and position.
const char* const kSQLMonExames =
    "SELECT X.ID_Lotacao, X.ID_Cargo, P.Descricao AS Dsc_Exame, X.Tipo_Convocacao, X.LimIdade1, X.Tipo_LimIdade1,"
    " X.RepIdade1, X.LimIdade2, X.RepLimInfIdade2, X.RepLimSupIdade2, X.LimInfIdade3, X.RepLimInfIdade3,"
    " X.RepLimInterIdade3, X.LimSupIdade3, X.RepLimSupIdade3, X.RepAposAdmissao, X.Admissional, X.Periodico,"
    " X.RetTrabalho, X.MudFuncao, X.Demissional, X.Exigencia"
    " FROM Cli_MRExames X INNER JOIN Produtos P ON P.ID_Produto = X.ID_Exame"
    " WHERE X.ID_MapRisco = :ID_MapRisco AND X.PCMSO = 0"
    " ORDER BY X.ID_Lotacao, X.ID_Cargo, Dsc_Exame";

// The active workers of the map's positions.
const char* const kSQLFuncionarios =
    "SELECT FL.ID_Lotacao, FL.ID_Cargo, P.Nome AS Nome_Funcionario"
    " FROM Func_Lotacoes FL"
    " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = FL.ID_Admissao"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = FA.ID_Funcionario"
    " WHERE FL.Status = 0 AND FL.ID_MapRisco = :ID_MapRisco"
    " ORDER BY Nome_Funcionario";

// --- Reading the datasets ---------------------------------------------------------------------

QString txt(ClientDataSet* c, const char* campo)
{
    return fTextoCds(c, campo).trimmed();
}

QVariant val(ClientDataSet* c, const char* campo)
{
    return fCampoCds(c, campo);
}

int num(ClientDataSet* c, const char* campo)
{
    const QVariant v = fCampoCds(c, campo);
    return v.isNull() ? 0 : v.toInt();
}

QString data(ClientDataSet* c, const char* campo)
{
    return fDataTextoCds(c, campo);
}

QString decimal(const QVariant& v, const QString& sufixo)
{
    if (v.isNull())
        return {};
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2) + sufixo;
}

// Rows of a dataset grouped by the key of environment, position and agent.
QString chave(const QVariant& lotacao, const QVariant& cargo, const QVariant& agente = {})
{
    return QStringLiteral("%1;%2;%3").arg(lotacao.toLongLong()).arg(cargo.toLongLong()).arg(agente.toLongLong());
}

// --- Blocks -------------------------------------------------------------------------------------

BlocoDocumento titulo(const QString& texto, int nivel = 1, bool novaPagina = false)
{
    BlocoDocumento b;
    b.tipo = BlocoDocumento::Titulo;
    b.texto = texto;
    b.nivel = nivel;
    b.novaPagina = novaPagina;
    return b;
}

BlocoDocumento campo(const QString& rotulo, const QString& valor)
{
    BlocoDocumento b;
    b.tipo = BlocoDocumento::Campo;
    b.texto = rotulo;
    b.valor = valor;
    return b;
}

// A name's row laid out by fLinhaNome.
BlocoDocumento nome(BlocoDocumento b, const LinhaNome& l)
{
    b.larguraRotulo = l.LarguraRotulo;
    b.esquerdaValor = l.EsquerdaValor;
    b.larguraValor = l.LarguraValor;
    b.linhas = l.Linhas;
    return b;
}

BlocoDocumento paragrafo(const QString& texto, bool negrito = false, Qt::Alignment alin = Qt::AlignJustify)
{
    BlocoDocumento b;
    b.tipo = BlocoDocumento::Paragrafo;
    b.texto = texto;
    b.negrito = negrito;
    b.alinhamento = alin;
    return b;
}

// A centred line in pt points (the paragraph's level holds the size).
BlocoDocumento centrado(const QString& texto, int pt, bool negrito = true)
{
    BlocoDocumento b = paragrafo(texto, negrito, Qt::AlignHCenter);
    b.nivel = pt;
    return b;
}

BlocoDocumento linha(const QStringList& celulas, const QList<double>& larguras, bool negrito = false)
{
    BlocoDocumento b;
    b.tipo = BlocoDocumento::Linha;
    b.celulas = celulas;
    b.larguras = larguras;
    b.negrito = negrito;
    return b;
}

BlocoDocumento espaco()
{
    BlocoDocumento b;
    b.tipo = BlocoDocumento::Espaco;
    return b;
}

// The rich text of a topic (RTF as the editor stores it, or plain text),
// a block per paragraph: pages break between paragraphs, and a paragraph
// longer than a page goes on over the pages it needs.
QList<BlocoDocumento> rico(const QString& texto)
{
    const RichDocument doc = IsRtf(texto)
                                 ? ReadRtf(texto)
                                 : RichDocument::FromPlainText(
                                       texto, RichCharFormat::FromFont(ReportFont(QStringLiteral("Times New Roman"), 11)),
                                       RichAlign::Justify);
    QList<BlocoDocumento> l;
    for (const RichParagraph& p : doc.paragraphs) {
        BlocoDocumento b;
        b.tipo = BlocoDocumento::Rico;
        b.rico.paragraphs << p;
        l << b;
    }
    return l;
}

// A long text: a block per line, so that it runs over pages.
QList<BlocoDocumento> paragrafos(const QString& texto)
{
    QList<BlocoDocumento> l;
    for (const QString& linha : texto.split(u'\n'))
        l << paragrafo(linha);
    return l;
}

constexpr int kMaxCelulas = 16;
constexpr double kLarguraRotulo = 215;

} // namespace

// --- What a pass prints ---------------------------------------------------------------------------
// Each member report walks its section's blocks through OnNeedData; the one
// detail band shows the controls of the current block's kind.
struct TFrmImpr_Documentacao::Impressao {
    struct Membro {
        Report* relatorio = nullptr;
        const PaginaDocumento* pagina = nullptr;
        int proximo = 0;
        const BlocoDocumento* atual = nullptr;
        Band* detalhe = nullptr;
        ReportLabel* titulo = nullptr;
        ReportLabel* rotulo = nullptr;
        ReportMemo* valor = nullptr;
        ReportMemo* texto = nullptr;
        ReportRichText* rico = nullptr;
        ReportImage* fotos[2] = {nullptr, nullptr};
        ReportLabel* legendas[2] = {nullptr, nullptr};
        QList<ReportMemo*> celulas;
    };
    QList<std::shared_ptr<Membro>> membros;
};

TFrmImpr_Documentacao::TFrmImpr_Documentacao() : m_impressao(std::make_unique<Impressao>())
{
    setObjectName(QStringLiteral("FrmImpr_Documentacao"));
    SetCaption(QStringLiteral("Vemo® q5 - Documentação"));
    for (auto [cds, nome] : {std::pair{&CdsDoc, "CdsDoc"},
                             {&CdsEmpresa, "CdsEmpresa"},
                             {&CdsCNAESecundario, "CdsCNAESecundario"},
                             {&CdsResp, "CdsResp"},
                             {&CdsTopicos, "CdsTopicos"},
                             {&CdsAmbCargos, "CdsAmbCargos"},
                             {&CdsRiscos, "CdsRiscos"},
                             {&CdsListas, "CdsListas"},
                             {&CdsEquipUtilizados, "CdsEquipUtilizados"},
                             {&CdsPontosAvaliacao, "CdsPontosAvaliacao"},
                             {&CdsAcoesMetas, "CdsAcoesMetas"},
                             {&CdsMonExames, "CdsMonExames"},
                             {&CdsFuncionarios, "CdsFuncionarios"}})
        *cds = fNovoCdsFicha(this, nome);
    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(QStringLiteral("Vemo® q5 - Documentação"));
    QRCompositeReport1->SetTwoPass(true);
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };
    pMontaAbas();
}

// --- The form's own tabs --------------------------------------------------------------------------

namespace {

// The option boxes of a tab in fOpcoesDocumentacao's order: name and
// default; the first nIncluir are "Incluir no Documento", the rest
// "Quebra de Página".
struct CaixaOpcao {
    const char* nome;
    bool marcada;
};
struct OpcoesAba {
    const char* titulo;
    int nIncluir;
    QList<CaixaOpcao> caixas;
};
const OpcoesAba& fOpcoesAba(ProgramaDocumento p)
{
    static const OpcoesAba abas[] = {
        {"PPRA", 5,
         {{"CkbCronAcoesMetasPPRA", true}, {"CkbPontAvaliacao", false}, {"CkbFichaEntregaEPI", false},
          {"CkbFichaEntrExtintores", false}, {"CkbTermoRecebimentoPPRA", false}, {"CkbIdentEmpresaPPRA", true},
          {"CkbRespPPRA", true}, {"CkbAmbTrabalhoPPRA", false}, {"CkbCargoPPRA", false}, {"CkbParTecnicoPPRA", false},
          {"CkbEquipUtilizadosPPRA", true}}},
        {"LTCAT", 1,
         {{"CkbTermoRecebimentoLTCAT", false}, {"CkbIdentEmpresaLTCAT", true}, {"CkbRespLTCAT", true},
          {"CkbAmbTrabalhoLTCAT", false}, {"CkbCargoLTCAT", false}, {"CkbConcGeralLTCAT", false}}},
        {"PCMSO", 3,
         {{"CkbNR32PCMSO", false}, {"CkbAcaoSaudePCMSO", true}, {"CkbTermoRecebimentoPCMSO", false},
          {"CkbIdentEmpresaPCMSO", true}, {"CkbRespPCMSO", true}, {"CkbConcGeralPCMSO", false}}},
    };
    return abas[int(p)];
}

QLabel* subtitulo(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLineEdit* edicao(QWidget* pai, QFormLayout* f, const char* nome, const QString& rotulo)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), e));
    e->setMaximumWidth(120);
    f->addRow(rotulo, e);
    return e;
}

QButtonGroup* radios(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens, int colunas,
                     int padrao)
{
    auto* g = MakeNamed<QGroupBox>(pai, nome);
    g->setTitle(titulo);
    auto* l = new QGridLayout(g);
    auto* grupo = new QButtonGroup(g);
    grupo->setObjectName(QString::fromLatin1(nome));
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], g);
        grupo->addButton(r, i);
        l->addWidget(r, i / colunas, i % colunas);
    }
    grupo->button(padrao)->setChecked(true);
    return grupo;
}

} // namespace

void TFrmImpr_Documentacao::pMontaAbas()
{
    auto* v = new QVBoxLayout(this);
    PgcDocumentacao = MakeNamed<QTabWidget>(this, "PgcDocumentacao");
    v->addWidget(PgcDocumentacao);
    TbsPPRA = fAba(ProgramaDocumento::PPRA, BtnImprPPRAPersonalizado);
    TbsLTCAT = fAba(ProgramaDocumento::LTCAT, BtnImprLTCATPersonalizado);
    TbsPCMSO = fAba(ProgramaDocumento::PCMSO, BtnImprPCMSOPersonalizado);

    // The PPRA's tab holds the parameters of all three.
    auto* parametros = new QWidget(TbsPPRA);
    auto* p = new QVBoxLayout(parametros);
    p->addWidget(subtitulo(QStringLiteral("PARÂMENTROS"), parametros));
    auto* f = new QFormLayout;
    EdID_Empresa = edicao(parametros, f, "EdID_Empresa", QStringLiteral("ID Empresa"));
    EdID_MapRisco = edicao(parametros, f, "EdID_MapRisco", QStringLiteral("ID Mapeamento"));
    EdID_Cliente = edicao(parametros, f, "EdID_Cliente", QStringLiteral("ID Cliente"));
    EdID_AreaAtuacao = edicao(parametros, f, "EdID_AreaAtuacao", QStringLiteral("ID Área de Atuação"));
    p->addLayout(f);
    RgpRevisao = radios(parametros, "RgpRevisao", QStringLiteral("Revisão"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                        2, 1);
    p->addWidget(RgpRevisao->buttons().first()->parentWidget());
    RgptpLevFatRiscos = radios(parametros, "RgptpLevFatRiscos", QStringLiteral("Levantamento de Fatores de Riscos"),
                               {QStringLiteral("Ambiente de Trabalho e Cargos"),
                                QStringLiteral("Grupo Homogêneo de Exposição")},
                               1, 0);
    p->addWidget(RgptpLevFatRiscos->buttons().first()->parentWidget());
    p->addStretch();
    static_cast<QHBoxLayout*>(TbsPPRA->layout())->insertWidget(1, parametros);

    const auto caixa = [this](const char* nome) { return findChild<QCheckBox*>(QString::fromLatin1(nome)); };
    CkbPontAvaliacao = caixa("CkbPontAvaliacao");
    CkbEquipUtilizadosPPRA = caixa("CkbEquipUtilizadosPPRA");
    CkbCargoPPRA = caixa("CkbCargoPPRA");
    CkbCargoLTCAT = caixa("CkbCargoLTCAT");
    ConnectGuarded(BtnImprPPRAPersonalizado, &QPushButton::clicked, this, [this] { BtnImprPPRAPersonalizadoClick(); });
    ConnectGuarded(BtnImprLTCATPersonalizado, &QPushButton::clicked, this, [this] { BtnImprLTCATPersonalizadoClick(); });
    ConnectGuarded(BtnImprPCMSOPersonalizado, &QPushButton::clicked, this, [this] { BtnImprPCMSOPersonalizadoClick(); });
    ConnectGuarded(RgptpLevFatRiscos, &QButtonGroup::idClicked, this, [this] { RgptpLevFatRiscosClick(); });
    ConnectGuarded(CkbPontAvaliacao, &QCheckBox::clicked, this, [this] { CkbPontAvaliacaoClick(); });
}

QWidget* TFrmImpr_Documentacao::fAba(ProgramaDocumento p, QPushButton*& Botao)
{
    const OpcoesAba& o = fOpcoesAba(p);
    const QString titulo = QString::fromLatin1(o.titulo);
    auto* aba = MakeNamed<QWidget>(PgcDocumentacao, ("Tbs" + QByteArray(o.titulo)).constData());
    PgcDocumentacao->addTab(aba, titulo);
    auto* h = new QHBoxLayout(aba);
    auto* geracao = MakeNamed<QGroupBox>(aba, ("GrbGeracao" + QByteArray(o.titulo)).constData());
    geracao->setTitle(QStringLiteral("Geração"));
    auto* g = new QVBoxLayout(geracao);
    const QStringList textos = fOpcoesDocumentacao(p);
    for (int i = 0; i < o.caixas.size(); ++i) {
        if (i == 0)
            g->addWidget(subtitulo(QStringLiteral("Incluir no Documento"), geracao));
        if (i == o.nIncluir)
            g->addWidget(subtitulo(QStringLiteral("Quebra de Página"), geracao));
        auto* c = MakeNamed<QCheckBox>(geracao, o.caixas[i].nome);
        c->setText(textos.value(i));
        c->setChecked(o.caixas[i].marcada);
        g->addWidget(c);
        Opcoes[int(p)] << c;
    }
    g->addSpacing(8);
    Botao = MakeButton(geracao, ("BtnImpr" + QByteArray(o.titulo) + "Personalizado").constData(),
                       titulo + QStringLiteral(" Personalizado"));
    g->addWidget(Botao);
    g->addStretch();
    auto* versao = MakeNamed<QLabel>(geracao, ("LbVersao" + QByteArray(o.titulo)).constData());
    versao->setText(QStringLiteral("V 3.6.2"));
    g->addWidget(versao, 0, Qt::AlignRight);
    h->addWidget(geracao);
    h->addStretch();
    return aba;
}

OpcoesDocumentacao TFrmImpr_Documentacao::fOpcoesTela(ProgramaDocumento p) const
{
    OpcoesDocumentacao o;
    o.Programa = p;
    o.ID_Empresa = EdID_Empresa->text().toInt();
    o.ID_MapRisco = EdID_MapRisco->text().toInt();
    o.ID_Cliente = EdID_Cliente->text().toInt();
    o.ID_AreaAtuacao = EdID_AreaAtuacao->text().toInt();
    o.bRevisao = RgpRevisao->checkedId() == 0;
    o.tpLevFatRiscos = RgptpLevFatRiscos->checkedId() == 1 ? 1 : 0;
    // "Cargo" counts only while enabled; any other box by its tick (the
    // equipment's is disabled while "Pontos de Avaliação" keeps it ticked).
    for (const QCheckBox* c : Opcoes[int(p)])
        o.Marcadas << (c->isChecked() && (c->isEnabled() || (c != CkbCargoPPRA && c != CkbCargoLTCAT)));
    return o;
}

void TFrmImpr_Documentacao::RgptpLevFatRiscosClick()
{
    CkbCargoPPRA->setEnabled(RgptpLevFatRiscos->checkedId() == 0);
}

void TFrmImpr_Documentacao::CkbPontAvaliacaoClick()
{
    if (CkbPontAvaliacao->isChecked())
        CkbEquipUtilizadosPPRA->setChecked(true);
    CkbEquipUtilizadosPPRA->setEnabled(!CkbPontAvaliacao->isChecked());
}

void TFrmImpr_Documentacao::BtnImprPPRAPersonalizadoClick()
{
    pGera(ProgramaDocumento::PPRA);
}

void TFrmImpr_Documentacao::BtnImprLTCATPersonalizadoClick()
{
    pGera(ProgramaDocumento::LTCAT);
}

void TFrmImpr_Documentacao::BtnImprPCMSOPersonalizadoClick()
{
    pGera(ProgramaDocumento::PCMSO);
}

void TFrmImpr_Documentacao::pGera(ProgramaDocumento p)
{
    // The launcher's way: Tag and Hint, then prepare (the page count into
    // the report's Tag) and preview; a previous document's data goes first.
    SetTag(this, int(p));
    SetHint(this, fParametrosDocumentacao(fOpcoesTela(p)));
    for (ClientDataSet* cds : findChildren<ClientDataSet*>(QString(), Qt::FindDirectChildrenOnly))
        cds->Close();
    SetTag(QRCompositeReport1, 0);
    SetTag(QRCompositeReport1, QRCompositeReport1->Prepare());
    QRCompositeReport1->Preview();
}

TFrmImpr_Documentacao::~TFrmImpr_Documentacao() = default;

void TFrmImpr_Documentacao::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

void TFrmImpr_Documentacao::QRCompositeReport1AddReports(CompositeReport& c)
{
    pCarregaSemGuarda(c, CdsDoc, [this] {
        try {
            pCarrega();
        } catch (const AbortException&) {
            throw;
        } catch (const std::exception&) {
            for (ClientDataSet* cds : findChildren<ClientDataSet*>(QString(), Qt::FindDirectChildrenOnly))
                cds->Close();
            MessageRequest caixa;
            caixa.plainDialog = true;
            caixa.text = kErroDocumentacao;
            ShowMessage(caixa);
            throw AbortException();
        }
    });
    c.Clear();
    for (const auto& m : m_impressao->membros) {
        m->proximo = 0;
        c.Add(m->relatorio);
    }
}

// --- Loading ----------------------------------------------------------------------------------

void TFrmImpr_Documentacao::pCarrega()
{
    if (!fLeParametrosDocumentacao(Hint(this), Tag(this), m_opcoes))
        throw Exception(QStringLiteral("Parâmetros do documento inválidos."));
    const QVariantMap mapa{{QStringLiteral("ID_MapRisco"), m_opcoes.ID_MapRisco}};
    DM1->pRetornaDataSetServer(CdsDoc, fSQLMapaPrograma(QString::fromUtf8(kColunasDocumento)), mapa);
    if (CdsDoc->IsEmpty())
        throw Exception(QStringLiteral("O mapa de riscos não foi encontrado."));
    const ProgramaDocumento prog = m_opcoes.Programa;
    DM1->pRetornaDataSetServer(CdsEmpresa,
                               fSQLEmpresaPrograma(prog == ProgramaDocumento::PCMSO ? QStringLiteral("ID_PrestPCMSO")
                                                                                    : QStringLiteral("ID_PrestPPRA")),
                               mapa);
    pMascarasEmpresaPrograma(CdsEmpresa);
    DM1->pRetornaDataSetServer(CdsCNAESecundario, QString::fromUtf8(kSQLCNAESecundario), mapa);
    QString origem;
    switch (prog) {
    case ProgramaDocumento::PPRA:
        origem = QStringLiteral("FROM Cli_RespPPRA CR INNER JOIN Pessoas P ON P.ID_Pessoa = CR.ID_Profissional"
                                " AND CR.ID_MapRisco = :ID_MapRisco");
        break;
    case ProgramaDocumento::LTCAT:
        origem = QStringLiteral("FROM Cli_MapRiscos CMR INNER JOIN Pessoas P ON P.ID_Pessoa = CMR.ID_ProfLTCAT"
                                " AND CMR.ID_MapRisco = :ID_MapRisco");
        break;
    case ProgramaDocumento::PCMSO:
        origem = QStringLiteral("FROM Cli_RespPCMSO CR INNER JOIN Pessoas P ON P.ID_Pessoa = CR.ID_Profissional"
                                " AND CR.ID_MapRisco = :ID_MapRisco");
        break;
    }
    DM1->pRetornaDataSetServer(CdsResp, QString::fromUtf8(kSQLResp).arg(origem), mapa);
    int tipo = 3;
    if (prog == ProgramaDocumento::PPRA)
        tipo = m_opcoes.bRevisao ? 2 : 1;
    else if (prog == ProgramaDocumento::PCMSO)
        tipo = m_opcoes.bRevisao ? 6 : 5;
    DM1->pRetornaDataSetServer(CdsTopicos, QString::fromUtf8(kSQLTopicos),
                               {{QStringLiteral("ID_AreaAtuacao"), m_opcoes.ID_AreaAtuacao},
                                {QStringLiteral("tpDocumento"), tipo}});
    DM1->pRetornaDataSetServer(CdsAmbCargos, QString::fromUtf8(kSQLAmbCargos), mapa);
    DM1->pRetornaDataSetServer(CdsRiscos, QString::fromUtf8(kSQLRiscos), mapa);
    if (prog == ProgramaDocumento::PCMSO) {
        DM1->pRetornaDataSetServer(CdsMonExames, QString::fromUtf8(kSQLMonExames), mapa);
        if (m_opcoes.Marcada(QStringLiteral("NR-32 Item 32.2.3.1 (c)")))
            DM1->pRetornaDataSetServer(CdsFuncionarios, QString::fromUtf8(kSQLFuncionarios), mapa);
    } else {
        DM1->pRetornaDataSetServer(CdsListas, QString::fromUtf8(kSQLListas), mapa);
        DM1->pRetornaDataSetServer(CdsEquipUtilizados, QString::fromUtf8(kSQLEquipUtilizados), mapa);
    }
    CdsPontosAvaliacao->Close();
    if (prog == ProgramaDocumento::PPRA && m_opcoes.Marcada(QStringLiteral("Pontos de Avaliação"))) {
        const bool ghe = m_opcoes.tpLevFatRiscos == 1;
        DM1->pRetornaDataSetServer(CdsPontosAvaliacao,
                                   QString::fromUtf8(kSQLPontosAvaliacao)
                                       .arg(ghe ? QString() : QStringLiteral(" AND CMRC.ID_Cargo = R.ID_Cargo"),
                                            ghe ? QStringLiteral(" AND R.ID_Cargo = 0") : QString()),
                                   mapa);
    }
    if (prog != ProgramaDocumento::LTCAT)
        DM1->pRetornaDataSetServer(CdsAcoesMetas,
                                   QString::fromUtf8(kSQLAcoesMetas)
                                       .arg(prog == ProgramaDocumento::PPRA ? QStringLiteral("ST") : QStringLiteral("SO"),
                                            fFiltroAcoesMetas(prog, m_opcoes.tpLevFatRiscos),
                                            fCargoAcoesMetas(prog, m_opcoes.tpLevFatRiscos)),
                                   mapa);

    // The frame's texts and pictures.
    m_endereco = fEnderecoCabecalho(CdsEmpresa);
    m_contato = fContatoCabecalho(CdsEmpresa);
    m_logoPrestador = QImage();
    m_logoCliente = QImage();
    if (txt(CdsEmpresa, "Logotipop") == QLatin1String("0"))
        fExcDownLoadJpgServer(QStringLiteral("Documentos\\IMG"),
                              QStringLiteral("LogoTipo") + QString::number(num(CdsEmpresa, "ID_PESSOA")) + QStringLiteral(".jpg"),
                              m_logoPrestador);
    if (txt(CdsDoc, "Logotipop_Cli") == QLatin1String("0"))
        fExcDownLoadJpgServer(QStringLiteral("Documentos\\ID_CLI") + QString::number(num(CdsDoc, "ID_Cliente")),
                              QStringLiteral("LogoTipoP.jpg"), m_logoCliente);
    // The font of the documents: the first topic's.
    m_fonte.clear();
    if (!CdsTopicos->IsEmpty()) {
        CdsTopicos->First();
        m_fonte = txt(CdsTopicos, "Fonte");
    }

    m_paginas.clear();
    m_indice.Zera();
    pMonta();
    // The contents: every heading of the sections, in print order (the
    // contents page itself is the second section).
    for (const PaginaDocumento& p : m_paginas)
        for (const BlocoDocumento& b : p.blocos)
            if (b.tipo == BlocoDocumento::Titulo)
                m_indice.pAddIndice(b.texto, b.nivel);
    // Headings print numbered as the contents list them.
    int i = 0;
    for (PaginaDocumento& p : m_paginas)
        for (BlocoDocumento& b : p.blocos)
            if (b.tipo == BlocoDocumento::Titulo)
                b.texto = m_indice.Linhas()[i++].Dsc_Indice;
    PaginaDocumento& sumario = m_paginas[1];
    for (const LinhaIndice& l : m_indice.Linhas()) {
        BlocoDocumento b;
        b.tipo = BlocoDocumento::Campo;
        b.nivel = l.Nivel;
        b.texto = l.Dsc_Indice;
        b.valor = QStringLiteral("#indice");
        sumario.blocos << b;
    }

    qDeleteAll(m_relatorios);
    m_relatorios.clear();
    m_impressao->membros.clear();
    for (int n = 0; n < m_paginas.size(); ++n)
        m_relatorios << fRelatorio(m_paginas[n], n);
    if (!m_fonte.isEmpty())
        for (Report* r : m_relatorios)
            r->SetFontFamily(m_fonte);
}

// --- Assembly -------------------------------------------------------------------------------------

namespace {

struct Montagem {
    ClientDataSet* doc;
    ClientDataSet* empresa;
    ClientDataSet* resp;
    ClientDataSet* topicos;
    ProgramaDocumento prog;
    const OpcoesDocumentacao* opcoes;
};

ProfissionalDocumento profissional(ClientDataSet* c)
{
    ProfissionalDocumento p;
    p.Nome = txt(c, "NOME");
    p.EngSeguranca = val(c, "ENG_SEGURANCA");
    p.TecSeguranca = val(c, "TEC_SEGURANCA");
    p.TecnologoSeg = val(c, "TECNOLOGO_SEG");
    p.Medico = val(c, "MEDICO");
    p.MedCoordenador = val(c, "MED_COORDENADOR");
    p.ID_Especialidade = val(c, "ID_ESPECIALIDADE");
    p.Dsc_Especialidade = txt(c, "DSC_ESPECIALIDADE");
    p.ideOCSeg = fConselhoSeguranca(val(c, "ideOCSeg"));
    p.ideOC = fConselhoMedico(val(c, "ideOC"));
    p.NroCreaSeg = txt(c, "NRO_CREASEG");
    p.UfCreaSeg = txt(c, "UF_CREASEG");
    p.NroSSST = txt(c, "NRO_SSST");
    p.UfSSST = txt(c, "UF_SSST");
    p.NroCRQ = txt(c, "NRO_CRQ");
    p.NroCRM = txt(c, "NRO_CRM");
    p.UfCRM = txt(c, "UF_CRM");
    p.MedNroRegistro = txt(c, "MED_NROREGISTRO");
    p.UfNroRegistro = txt(c, "UF_NROREGISTRO");
    return p;
}

// Whether the client and the professional allow the scanned signature of
// the current row of the responsible professionals.
bool assinaturaPermitida(ClientDataSet* resp, ClientDataSet* doc)
{
    if (!fSim(val(resp, "ASSINATURA")))
        return false;
    if (fSim(val(resp, "MED_COORDENADOR")))
        return fSim(val(doc, "Ass_MedCoord"));
    if (fSim(val(resp, "MEDICO")))
        return fSim(val(doc, "Ass_MedExam"));
    if (fSim(val(resp, "ENG_SEGURANCA")) || fSim(val(resp, "TEC_SEGURANCA")) || fSim(val(resp, "TECNOLOGO_SEG")))
        return fSim(val(doc, "Ass_ProfTec"));
    return false;
}

QString tituloDocumento(ProgramaDocumento p)
{
    switch (p) {
    case ProgramaDocumento::LTCAT: return QStringLiteral("LAUDO TÉCNICO DAS CONDIÇÕES AMBIENTAIS DO TRABALHO");
    case ProgramaDocumento::PCMSO: return QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL");
    case ProgramaDocumento::PPRA: break;
    }
    return QStringLiteral("PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS");
}

PaginaDocumento pagina(const QString& nome, bool continua = false)
{
    PaginaDocumento p;
    p.nome = nome;
    p.continua = continua;
    return p;
}

PaginaDocumento capa(const Montagem& m)
{
    PaginaDocumento p = pagina(QStringLiteral("PageCapa"));
    p.moldura = false;
    ClientDataSet* d = m.doc;
    const char* siglas[] = {"PPRA", "LTCAT", "PCMSO"};
    p.blocos << espaco() << espaco() << centrado(QString::fromLatin1(siglas[int(m.prog)]), 40);
    const BlocoDocumento t = centrado(tituloDocumento(m.prog), 16);
    p.blocos << t << espaco();
    const auto centro = [](const QString& s, bool negrito = false, int pt = 12) { return centrado(s, pt, negrito); };
    QDate data;
    if (m.prog == ProgramaDocumento::LTCAT) {
        data = fDataCds(d, "Dta_LevLTCAT");
        p.blocos << centro(QStringLiteral("DATA DE REALIZAÇÃO"), true, 14)
                 << centro(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("____/____/______"));
    } else {
        const bool pcmso = m.prog == ProgramaDocumento::PCMSO;
        const QDate ini = fDataCds(d, pcmso ? "Dta_IniPCMSO" : "Dta_IniPPRA");
        const QDate fim = fDataCds(d, pcmso ? "Dta_FinPCMSO" : "Dta_FinPPRA");
        data = pcmso ? ini : fDataCds(d, "Dta_LevPPRA");
        p.blocos << centro(fTituloVigencia(num(d, "nrRevisao"), fDataCds(d, "Dta_Revisao")), true, 14)
                 << centro(fPeriodoVigencia(ini, fim));
    }
    p.blocos << espaco() << centro(txt(d, "SedeNome"), true, 14);
    if (num(d, "ID_Local") > 0)
        p.blocos << centro(QStringLiteral("Estabelecimento : ") + txt(d, "LocalNome"));
    if (txt(d, "Foto_Fachada") == QLatin1String("0")) {
        BlocoDocumento f;
        f.tipo = BlocoDocumento::Fotos;
        QImage fachada;
        fExcDownLoadJpgServer(fPastaFotos(num(d, "ID_Cliente"), num(d, "ID_MapRisco")), QStringLiteral("Fachada.jpg"),
                              fachada);
        f.imagens = {fachada};
        f.legendas = {QString()};
        p.blocos << f;
    }
    p.blocos << espaco() << centro(QStringLiteral("ELABORAÇÃO"), true) << centro(txt(m.empresa, "NOME_EMPRESA"), true)
             << espaco();
    const QString municipio = txt(m.empresa, "MUNICIPIO");
    p.blocos << centro(data.isValid() ? municipio + QStringLiteral(", ") + CDow(data, 0)
                                      : municipio + QStringLiteral("___________________________"));
    if (m.prog != ProgramaDocumento::LTCAT && num(d, "nrRevisao") > 0 && !txt(d, "Revisao").isEmpty())
        p.blocos << centro(txt(d, "Revisao"));
    return p;
}

PaginaDocumento sumario()
{
    PaginaDocumento p = pagina(QStringLiteral("PageIndice"));
    const BlocoDocumento t = centrado(QStringLiteral("SUMÁRIO"), 14);
    p.blocos << t << espaco();
    return p;
}

PaginaDocumento identificacao(const Montagem& m)
{
    ClientDataSet* d = m.doc;
    PaginaDocumento p = pagina(QStringLiteral("PageIdentEmpresa"));
    const bool ppra = m.prog == ProgramaDocumento::PPRA;
    const auto rotuloDocto = [ppra](const QVariant& tipo) {
        const QString r = fRotuloDocumento(tipo);
        return ppra ? r + u':' : r;
    };
    p.blocos << titulo(QStringLiteral("IDENTIFICAÇÃO DA EMPRESA"));
    p.blocos << nome(campo(QStringLiteral("Razão Social:"), txt(d, "SedeNome")), fLinhaNome(txt(d, "SedeNome"), false))
             << campo(QStringLiteral("Nome Fantasia:"), txt(d, "SedeFantasia"))
             << campo(rotuloDocto(val(d, "SedeTipo_Pessoa")), txt(d, "SedeNro_Docto"));
    if (num(d, "ID_Local") > 0)
        p.blocos << campo(QStringLiteral("Estabelecimento:"), txt(d, "LocalNome"))
                 << campo(rotuloDocto(val(d, "LocalTipo_Pessoa")), txt(d, "LocalNro_Docto"));
    // The company's own RAT, when it has one, in place of its activity's.
    const QVariant ratPJ = val(d, "Pct_RATPJ");
    const QString rat = !ratPJ.isNull() && ratPJ.toDouble() > 0 ? txt(d, "Pct_RATPJ") : txt(d, "Pct_RAT");
    p.blocos << campo(QStringLiteral("Endereço:"), fPreechTipoEndereco(txt(d, "Tipo_End"), txt(d, "Endereco"),
                                                                        txt(d, "End_Nro"), txt(d, "Complemento")))
             << campo(QStringLiteral("Bairro:"), txt(d, "Bairro")) << campo(QStringLiteral("Cidade:"), txt(d, "Municipio"))
             << campo(QStringLiteral("Estado:"), txt(d, "UF")) << campo(QStringLiteral("Telefone:"), txt(d, "Fone1"))
             << campo(QStringLiteral("CEP:"), txt(d, "Cep"))
             << campo(QStringLiteral("Nº de Trabalhadores:"), txt(d, "Qtde_FuncLev"))
             << campo(QStringLiteral("CNAE Principal:"), fCNAEFormatado(val(d, "Cod_CNAE")))
             << campo(QStringLiteral("Ramo de Atividade:"), txt(d, "Dsc_CNAE"))
             << campo(QStringLiteral("Grau de Risco:"), txt(d, "Grau_Risco")) << campo(QStringLiteral("RAT:"), rat)
             << campo(QStringLiteral("Grupo CIPA:"), txt(d, "Cod_CIPAGrupo"));
    return p;
}

void cnaes(PaginaDocumento& p, ClientDataSet* c)
{
    if (c->IsEmpty())
        return;
    bool primeiro = true;
    for (c->First(); !c->Eof(); c->Next()) {
        p.blocos << campo(primeiro ? QStringLiteral("CNAE's Secundários:") : QString(),
                          fCNAEFormatado(val(c, "Cod_CNAE")) + QStringLiteral(" - ") + txt(c, "Descricao"));
        primeiro = false;
    }
}

PaginaDocumento responsaveis(const Montagem& m, bool continua)
{
    static const char* const titulos[] = {"RESPONSÁVEL PELA ELABORAÇÃO DO PPRA", "RESPONSÁVEL PELA AVALIAÇÃO DO LTCAT",
                                          "RESPONSÁVEIS PELA ELABORAÇÃO E COORDENAÇÃO DO PCMSO"};
    const char* const nomes[] = {"PageRespPPRA", "PageRespLTCAT", "PageRespPCMSO"};
    PaginaDocumento p = pagina(QString::fromLatin1(nomes[int(m.prog)]), continua);
    ClientDataSet* e = m.empresa;
    p.blocos << titulo(QString::fromUtf8(titulos[int(m.prog)]));
    p.blocos << campo(QStringLiteral("Razão Social:"), txt(e, "NOME_EMPRESA"))
             << campo(QStringLiteral("Nome Fantasia:"), txt(e, "FANTASIA"))
             << campo(QStringLiteral("CNPJ:"), txt(e, "NRO_DOCTO"))
             << campo(QStringLiteral("Endereço:"), fPreechTipoEndereco(txt(e, "TIPO_END"), txt(e, "ENDERECO"),
                                                                        txt(e, "END_NRO"), txt(e, "COMPLEMENTO")))
             << campo(QStringLiteral("Bairro:"), txt(e, "BAIRRO")) << campo(QStringLiteral("Cidade:"), txt(e, "MUNICIPIO"))
             << campo(QStringLiteral("Estado:"), txt(e, "UF")) << campo(QStringLiteral("CEP:"), txt(e, "CEP"))
             << campo(QStringLiteral("Telefone:"), txt(e, "FONE1")) << campo(QStringLiteral("Site:"), txt(e, "SITE"))
             << campo(QStringLiteral("E-mail:"), txt(e, "EMAIL"));
    const LinhaNome linhaNome = fLinhaNome(txt(e, "NOME_EMPRESA"), true);
    p.blocos[1] = nome(p.blocos[1], linhaNome);
    bool primeiro = true;
    for (m.resp->First(); !m.resp->Eof(); m.resp->Next()) {
        const FormacaoRegistro f = fFormacaoRegistro(profissional(m.resp), false);
        p.blocos << campo(primeiro ? QStringLiteral("Responsabilidade:") : QString(), txt(m.resp, "NOME"));
        if (!f.Formacao.isEmpty())
            p.blocos << campo(QString(), f.Formacao);
        if (!f.Registro.isEmpty())
            p.blocos << campo(QString(), f.Registro);
        primeiro = false;
    }
    // A provider's name that narrows the captions narrows all of them.
    if (linhaNome.LarguraRotulo > 0)
        for (BlocoDocumento& b : p.blocos)
            if (b.tipo == BlocoDocumento::Campo)
                b = nome(b, linhaNome);
    return p;
}

// The topics of one position (0 before the evaluation, 1 after); a topic
// whose NovaPagina is 0 ends its page. quebra says the next block starts a
// new page.
PaginaDocumento topicos(const Montagem& m, int posicao, bool continua, bool& quebra)
{
    PaginaDocumento p = pagina(posicao == 0 ? QStringLiteral("PageTopico1") : QStringLiteral("PageTopico2"),
                               continua && !quebra);
    ClientDataSet* t = m.topicos;
    for (t->First(); !t->Eof(); t->Next()) {
        if (num(t, "Posicao") != posicao)
            continue;
        p.blocos << titulo(txt(t, "Titulo"), 1, quebra && !p.blocos.isEmpty());
        p.blocos << rico(fTextoCds(t, "Texto"));
        quebra = num(t, "NovaPagina") == 0;
    }
    return p;
}

QString quebra(const OpcoesDocumentacao& o, const char* opcao)
{
    const bool caixaCargo = QLatin1String(opcao) == QLatin1String("Cargo");
    // "Cargo" counts only in the survey by environment and position.
    if (caixaCargo && o.tpLevFatRiscos == 1)
        return QStringLiteral("1");
    return fQuebraPagina(o.Marcada(QString::fromUtf8(opcao)));
}

} // namespace

namespace {

// The four photos of an environment (cargo 0) or a position: two rows of
// two, a row only when one of its photos is stored.
void fotos(QList<BlocoDocumento>& blocos, ClientDataSet* c, const char* sufixo, qint64 lotacao, qint64 cargo,
           const QString& pasta)
{
    for (int linha = 0; linha < 2; ++linha) {
        BlocoDocumento b;
        b.tipo = BlocoDocumento::Fotos;
        bool alguma = false;
        for (int k = 1; k <= 2; ++k) {
            const int n = linha * 2 + k;
            const QByteArray flag = "Foto_0" + QByteArray::number(n) + sufixo;
            const QByteArray legenda = "Foto_Legenda0" + QByteArray::number(n) + sufixo;
            QImage img;
            if (txt(c, flag.constData()) == QLatin1String("0")) {
                alguma = true;
                fExcDownLoadJpgServer(pasta, fArquivoFoto(lotacao, cargo, n), img);
            }
            b.imagens << img;
            b.legendas << txt(c, legenda.constData());
        }
        if (alguma)
            blocos << b;
    }
}

// The agents of one place (environment and position, or the environment
// of a GHE) for the PPRA or the LTCAT.
void riscos(QList<BlocoDocumento>& blocos, ClientDataSet* r, const QHash<QString, QList<int>>& porLugar,
            ClientDataSet* listas, const QHash<QString, QList<int>>& listasPorAgente, const QString& lugar,
            ProgramaDocumento prog, bool ghe)
{
    const bool ltcat = prog == ProgramaDocumento::LTCAT;
    // An EPC's efficacy: the row's own, but in the PPRA by environment and
    // position, where the agent's answer covers all its EPCs.
    const bool eficaciaDaLinha = ltcat || ghe;
    int riscoAnterior = -1;
    for (int row : porLugar.value(lugar)) {
        r->SetRecNo(row + 1);
        const int risco = num(r, "ID_Risco");
        if (risco != riscoAnterior) {
            blocos << paragrafo(QStringLiteral("Risco: ") + txt(r, "Dsc_Risco"), true, Qt::AlignLeft);
            riscoAnterior = risco;
        }
        const QString codigo = txt(r, "codFatRisAgente");
        blocos << campo(QStringLiteral("Fator de Risco:"),
                        txt(r, "Dsc_Agente") + (codigo.isEmpty() ? QString() : QStringLiteral(" (") + codigo + u')'));
        const QVariant nivel = val(r, "Nivel_Obtido1");
        blocos << campo(QStringLiteral("Intensidade/Concentração:"),
                        nivel.isNull() ? (ltcat ? QStringLiteral("N/A") : QString()) : fNumero(nivel))
               << campo(QStringLiteral("Técnica de Medição:"), txt(r, "Dsc_TecMedicao"))
               << campo(QStringLiteral("Unid.:"), txt(r, "Dsc_UniMedida"));
        const int exposicao = num(r, "Exposicao_Diaria");
        blocos << campo(QStringLiteral("Exposição Diária:"), exposicao > 0 ? fHoraMinuto(exposicao) : QStringLiteral("N/A"));
        const QVariant limite = val(r, "Limite_Tolerancia");
        blocos << campo(QStringLiteral("Limite de Tolerância:"),
                        !limite.isNull() && limite.toDouble() > 0 ? fNumero(limite) : QStringLiteral("N/A"));
        if (!ltcat || num(r, "tpAval") == 1)
            blocos << campo(QStringLiteral("Frequência de Exposição:"), fFrequenciaExposicao(val(r, "Exp_Frequencia")))
                   << campo(QStringLiteral("Tipo de Exposição:"), fIntensidadeExposicao(val(r, "Exp_Intensidade")))
                   << campo(QStringLiteral("Grau de Risco:"), fGrauRisco(val(r, "Grau_Risco")));
        if (ltcat) {
            const int apos = num(r, "indAposentEsp");
            blocos << campo(QStringLiteral("Aposentadoria Especial:"),
                            apos == 1 ? QStringLiteral("Sim") : apos == 2 ? QStringLiteral("Não") : QStringLiteral("Não Identificado"));
        }
        // The lists of the agent, one line per item.
        static const char* const rotulos[] = {"Fonte Geradora:", "Meio de Propagação:", "Meio de Contato:",
                                              "Possíveis Danos a Saúde:", "EPI Utilizado:", "EPC Existente:",
                                              "Medidas de Controle:"};
        const QString agente = chave(val(r, "ID_Lotacao"), val(r, "ID_Cargo"), val(r, "ID_Agente"));
        QStringList itens[7];
        for (int l : listasPorAgente.value(agente)) {
            listas->SetRecNo(l + 1);
            const int tipo = num(listas, "Tipo");
            if (tipo < 1 || tipo > 7)
                continue;
            QString item = txt(listas, "Descricao");
            if (tipo == 5)
                item += QStringLiteral("   Nº CA: ") + txt(listas, "Nro_CA") + QStringLiteral("   Eficaz: ")
                        + (num(listas, "Eficaz") == 1 ? QStringLiteral("Não") : QStringLiteral("Sim"));
            else if (tipo == 6) {
                const QVariant eficaz = eficaciaDaLinha ? val(listas, "Eficaz") : val(r, "eficEpc");
                item += QStringLiteral("   Eficaz: ")
                        + (!eficaz.isNull() && eficaz.toInt() == 1 ? QStringLiteral("Não") : QStringLiteral("Sim"));
            }
            itens[tipo - 1] << item;
        }
        for (int i = 0; i < 7; ++i)
            if (!itens[i].isEmpty())
                blocos << campo(QString::fromUtf8(rotulos[i]), itens[i].join(u'\n'));
        const QString parecer = txt(r, ltcat ? "Conc_LTCAT" : "Conc_PPRA");
        if (!parecer.isEmpty())
            blocos << campo(ltcat ? QStringLiteral("Conclusão do Fator de Risco:") : QStringLiteral("Parecer Técnico:"),
                            parecer);
        blocos << espaco();
    }
}

// The environments, positions and risk factors of the PPRA or the LTCAT.
PaginaDocumento ambientes(const Montagem& m, ClientDataSet* a, ClientDataSet* r, ClientDataSet* listas, bool continua)
{
    const OpcoesDocumentacao& o = *m.opcoes;
    const bool ltcat = m.prog == ProgramaDocumento::LTCAT;
    const bool ghe = o.tpLevFatRiscos == 1;
    PaginaDocumento p = pagina(QStringLiteral("PageAmbCargo"), continua);
    // The risks the programme prints, by place; the lists by agent.
    QHash<QString, QList<int>> porLugar, porAgente;
    for (int i = 0; i < r->RecordCount(); ++i) {
        r->SetRecNo(i + 1);
        if (num(r, ltcat ? "LTCAT" : "PPRA") != 0)
            continue;
        porLugar[chave(val(r, "ID_Lotacao"), val(r, "ID_Cargo"))] << i;
    }
    for (int i = 0; i < listas->RecordCount(); ++i) {
        listas->SetRecNo(i + 1);
        porAgente[chave(val(listas, "ID_Lotacao"), val(listas, "ID_Cargo"), val(listas, "ID_Agente"))] << i;
    }
    const QString pasta = fPastaFotos(num(m.doc, "ID_Cliente"), num(m.doc, "ID_MapRisco"));
    const bool novoAmbiente = quebra(o, "Ambiente de Trabalho") == QLatin1String("0");
    const bool novoCargo = quebra(o, "Cargo") == QLatin1String("0");
    // The rows in order: an environment's positions follow it.
    QList<QList<int>> grupos;
    qint64 anterior = -1;
    for (int i = 0; i < a->RecordCount(); ++i) {
        a->SetRecNo(i + 1);
        const qint64 lot = num(a, "ID_Lotacao");
        if (lot != anterior)
            grupos.append(QList<int>());
        grupos.last() << i;
        anterior = lot;
    }
    bool primeiro = true;
    for (const QList<int>& linhas : grupos) {
        a->SetRecNo(linhas.first() + 1);
        const qint64 lot = num(a, "ID_Lotacao");
        // The positions that print: every one in a GHE survey, else those
        // with risks of the programme.
        QList<int> cargos;
        for (int i : linhas) {
            a->SetRecNo(i + 1);
            const qint64 cargo = num(a, "ID_Cargo");
            if (cargo == 0)
                continue;
            if (ghe || porLugar.contains(chave(lot, cargo)))
                cargos << i;
        }
        if (!ghe && cargos.isEmpty())
            continue;
        a->SetRecNo(linhas.first() + 1);
        if (primeiro)
            p.blocos << titulo(ltcat ? QStringLiteral("AMBIENTES, CARGOS, RECONHECIMENTO DE FATORES DE RISCOS E CONCLUSÕES")
                                     : QStringLiteral("AMBIENTES, CARGOS E RECONHECIMENTO DE FATORES DE RISCOS"));
        p.blocos << titulo(txt(a, "Dsc_Ambiente"), 2, novoAmbiente && !primeiro);
        primeiro = false;
        p.blocos << campo(QStringLiteral("Código do Ambiente:"), txt(a, "codAmb"));
        if (ghe)
            p.blocos << campo(QStringLiteral("GRUPO HOMOGÊNEO:"), txt(a, "codGHE"));
        p.blocos << campo(QStringLiteral("Área Aproximada:"), decimal(val(a, "Area"), QStringLiteral("m²")))
                 << campo(QStringLiteral("Janela:"), txt(a, "Dsc_Janela"))
                 << campo(QStringLiteral("Pé-direito:"), decimal(val(a, "PeDireito"), QStringLiteral("m")))
                 << campo(QStringLiteral("Piso:"), txt(a, "Dsc_Piso")) << campo(QStringLiteral("Cobertura:"), txt(a, "Dsc_Cobertura"))
                 << campo(QStringLiteral("Ventilação:"), txt(a, "Dsc_Ventilacao"))
                 << campo(QStringLiteral("Estrutura:"), txt(a, "Dsc_Estrutura"))
                 << campo(QStringLiteral("Iluminação:"), txt(a, "Dsc_Iluminacao"));
        if (!txt(a, "Compl_Ambiente").isEmpty())
            p.blocos << campo(QStringLiteral("Detalhamento:"), txt(a, "Compl_Ambiente"));
        fotos(p.blocos, a, "Ambiente", lot, 0, pasta);
        if (ltcat && !txt(a, "ConcLTCATAmb").isEmpty())
            p.blocos << campo(QStringLiteral("Conclusão para o Ambiente:"), txt(a, "ConcLTCATAmb"));
        bool primeiroCargo = true;
        for (int i : cargos) {
            a->SetRecNo(i + 1);
            const qint64 cargo = num(a, "ID_Cargo");
            p.blocos << titulo(txt(a, "Dsc_Cargo"), 3, novoCargo && !primeiroCargo);
            primeiroCargo = false;
            p.blocos << campo(QStringLiteral("Código do Cargo:"), txt(a, "Cod_Cargo"))
                     << campo(QStringLiteral("Jornada de Trabalho:"),
                              fJornadaCargo(val(a, "Tipo_Jornada"), val(a, "Jornada_Diaria"), val(a, "Tipo_Reveza"),
                                            val(a, "RegRevezaX"), val(a, "RegRevezaY")))
                     << campo(QStringLiteral("CBO:"), txt(a, "Cod_CBO"));
            if (num(a, "Qtde_FuncLev") > 0)
                p.blocos << campo(QStringLiteral("Nº de Trabalhadores:"), txt(a, "Qtde_FuncLev"));
            if (ltcat)
                p.blocos << campo(QStringLiteral("Código GFIP:"), num(a, "GFIP") > 0
                                                                      ? QStringLiteral("%1").arg(num(a, "GFIP"), 2, 10, QLatin1Char('0'))
                                                                      : QStringLiteral("Em Branco"));
            if (!txt(a, "Ativ_Lev").isEmpty())
                p.blocos << campo(QStringLiteral("Descrição das atividades:"), txt(a, "Ativ_Lev"));
            fotos(p.blocos, a, "Cargo", lot, cargo, pasta);
            if (ltcat && !txt(a, "ConcLTCATCargo").isEmpty())
                p.blocos << campo(QStringLiteral("Conclusão Previdênciária:"), txt(a, "ConcLTCATCargo"));
            if (!ghe)
                riscos(p.blocos, r, porLugar, listas, porAgente, chave(lot, cargo), m.prog, ghe);
        }
        if (ghe)
            riscos(p.blocos, r, porLugar, listas, porAgente, chave(lot, 0), m.prog, ghe);
    }
    // The general opinion or conclusion.
    const QString conclusao = txt(m.doc, ltcat ? "Conc_LTCAT" : "Conc_PPRA");
    if (!conclusao.isEmpty()) {
        const bool nova = quebra(o, ltcat ? "Conclusão Geral do LTCAT" : "Parecer Técnico Geral do PPRA")
                          == QLatin1String("0");
        p.blocos << titulo(ltcat ? QStringLiteral("CONCLUSÃO GERAL DO LTCAT") : QStringLiteral("PARECER TÉCNICO GERAL"), 1,
                           nova && !p.blocos.isEmpty())
                 << paragrafos(conclusao);
    }
    return p;
}

// The evaluation points (landscape): a group per environment and position,
// within it a group per agent with the columns' titles, a row per point.
PaginaDocumento pontosAvaliacao(ClientDataSet* a)
{
    PaginaDocumento p = pagina(QStringLiteral("PagePontoAvaliacao"));
    p.orientacao = QPageLayout::Landscape;
    p.blocos << titulo(QStringLiteral("PONTOS DE AVALIAÇÃO"))
             << paragrafo(QStringLiteral("Foram realizadas medições por Ponto de Avaliação nos Ambientes de Trabalho "
                                         "descritos abaixo:"));
    const QList<double> larguras{200, 105, 80, 80, 95, 85, 85, 70, 240};
    const QStringList titulos{QStringLiteral("Local de Avaliação"),
                              QStringLiteral("Intensidade, Concentração ou Dose"),
                              QStringLiteral("Atenuação do EPI"),
                              QStringLiteral("Valor Corrigido"),
                              QStringLiteral("Limite de Tolerância"),
                              QStringLiteral("Exposição Diária Hr's"),
                              QStringLiteral("Limite Tolerância Hr's"),
                              QStringLiteral("Dose"),
                              QStringLiteral("Consideração (Monitoramento)")};
    QString grupo, agente;
    for (a->First(); !a->Eof(); a->Next()) {
        const QString g = chave(val(a, "ID_Lotacao"), val(a, "ID_CargoPonto"));
        if (g != grupo) {
            p.blocos << espaco() << campo(QStringLiteral("Ambiente de Trabalho:"), txt(a, "Dsc_Ambiente"))
                     << campo(QStringLiteral("Cargo:"), txt(a, "Dsc_Cargo"));
            grupo = g;
            agente.clear();
        }
        if (txt(a, "codFatRisAgente") + u'|' + txt(a, "Dsc_Agente") != agente) {
            agente = txt(a, "codFatRisAgente") + u'|' + txt(a, "Dsc_Agente");
            QString fator = txt(a, "Dsc_Agente");
            if (!txt(a, "codFatRisAgente").isEmpty())
                fator += QStringLiteral(" - ") + txt(a, "codFatRisAgente");
            p.blocos << campo(QStringLiteral("Risco:"), txt(a, "Dsc_Risco"))
                     << campo(QStringLiteral("Fator de Risco:"), fator) << linha(titulos, larguras, true);
        }
        const std::optional<Consideracao> c = fConsideracaoPonto(val(a, "Tipo_Limite"), val(a, "Consideracao"));
        BlocoDocumento l = linha({txt(a, "Dsc_PontoAvaliacao"), fNumero(val(a, "Nivel_Obtido")),
                                  fNumero(val(a, "Atenuacao")), fNumero(val(a, "Corrigido")),
                                  fNumero(val(a, "Limite_ToleranciaAval")), fHoraMinuto(val(a, "Exposicao_Diaria")),
                                  fNumero(val(a, "Limite_Tolerancia")), fDosePonto(val(a, "Dose")),
                                  c ? c->texto : QString()},
                                 larguras);
        l.cores = QList<QColor>(8) << (c ? c->cor : QColor());
        p.blocos << l;
    }
    return p;
}

PaginaDocumento equipamentos(ClientDataSet* e, bool continua)
{
    PaginaDocumento p = pagina(QStringLiteral("PageEquipUtilizado"), continua);
    p.blocos << titulo(QStringLiteral("EQUIPAMENTOS UTILIZADOS NAS AVALIAÇÕES"));
    for (e->First(); !e->Eof(); e->Next())
        p.blocos << campo(QStringLiteral("Equipamento:"), txt(e, "Dsc_Equipamento"))
                 << campo(QStringLiteral("Fabricante / Marca:"), txt(e, "Fabricante"))
                 << campo(QStringLiteral("Modelo:"), txt(e, "Modelo"))
                 << campo(QStringLiteral("Número de Série:"), txt(e, "Nro_Serie"))
                 << campo(QStringLiteral("Última Calibragem:"), data(e, "Dta_Afericao"))
                 << campo(QStringLiteral("Validade:"), data(e, "Dta_Validade")) << espaco();
    return p;
}

PaginaDocumento assinaturas(const Montagem& m)
{
    PaginaDocumento p = pagina(QStringLiteral("PageAssinatura"));
    p.blocos << titulo(QStringLiteral("ASSINATURA DO(S) RESPONSÁVEL(IS)"));
    ClientDataSet* c = m.resp;
    for (c->First(); !c->Eof(); c->Next()) {
        BlocoDocumento f;
        f.tipo = BlocoDocumento::Fotos;
        f.imagens = {assinaturaPermitida(c, m.doc) ? fImagemAssinatura(c, QStringLiteral("IMG_ASSINATURA")) : QImage()};
        f.legendas = {QStringLiteral("_____________________________________________")};
        const FormacaoRegistro fr = fFormacaoRegistro(profissional(c), true);
        p.blocos << espaco() << f << paragrafo(txt(c, "NOME"), true, Qt::AlignHCenter)
                 << paragrafo(fr.Formacao, false, Qt::AlignHCenter) << paragrafo(fr.Registro, false, Qt::AlignHCenter);
    }
    return p;
}

// The annual action plan (landscape).
PaginaDocumento acoes(const Montagem& m, ClientDataSet* a)
{
    PaginaDocumento p = pagina(QStringLiteral("PageAcaoMeta"));
    p.orientacao = QPageLayout::Landscape;
    const bool pcmso = m.prog == ProgramaDocumento::PCMSO;
    const BlocoDocumento t = centrado(pcmso ? QStringLiteral("CRONOGRAMA ANUAL DE AÇÕES DE SAÚDE")
                                             : QStringLiteral("CRONOGRAMA ANUAL DE AÇÕES E METAS"),
                                       14);
    p.blocos << t
             << paragrafo(QStringLiteral("Legenda: (P) Programado   (X) Realizado   (R) Reprogramado   "), false, Qt::AlignLeft)
             << paragrafo(txt(m.doc, "SedeNome") + QStringLiteral(" - ") + txt(m.doc, "SedeNro_Docto"), true, Qt::AlignLeft);
    if (!txt(m.doc, "LocalNome").isEmpty())
        p.blocos << paragrafo(QStringLiteral("Estabelecimento: ") + txt(m.doc, "LocalNome") + QStringLiteral(" - ")
                                  + txt(m.doc, "LocalNro_Docto"),
                              true, Qt::AlignLeft);
    p.blocos << paragrafo(QStringLiteral("PLANEJAMENTO ANUAL DE AÇÕES PREVENTIVAS / CORRETIVAS"), true, Qt::AlignHCenter);
    QList<double> larguras{236, 140, 160};
    for (int i = 0; i < 12; ++i)
        larguras << 42;
    const QStringList meses = fMesesCronograma(fDataCds(m.doc, pcmso ? "Dta_IniPCMSO" : "Dta_IniPPRA"));
    p.blocos << linha(QStringList{QStringLiteral("AÇÕES PLANEJADAS"), QStringLiteral("Local"), QStringLiteral("Meta / Objetivo")}
                          + meses,
                      larguras, true);
    for (a->First(); !a->Eof(); a->Next()) {
        const int nivel = num(a, "MR_Nivel");
        QString local = QStringLiteral("Geral");
        if (nivel == 2)
            local = txt(a, "Dsc_Ambiente");
        else if (nivel == 3)
            local = txt(a, "Dsc_Ambiente") + QStringLiteral("/ ") + txt(a, "Dsc_Cargo");
        else if (nivel >= 4)
            local = txt(a, "Dsc_Ambiente") + QStringLiteral("/ ") + txt(a, "Dsc_Cargo") + QStringLiteral("/ ") + txt(a, "Dsc_Agente");
        QStringList celulas{txt(a, "Dsc_MedControle"), local, txt(a, "Metodologia")};
        const QString letra = fLetraSituacao(val(a, "Situacao"));
        const QList<int> marcados = fMesesMarcados(val(a, "Prioridade"));
        for (int i = 1; i <= 12; ++i)
            celulas << (marcados.contains(i) ? letra : QString());
        p.blocos << linha(celulas, larguras);
    }
    return p;
}

PaginaDocumento fichaEPI()
{
    PaginaDocumento p = pagina(QStringLiteral("PageFichaEntregaEPI"));
    const BlocoDocumento t = centrado(QStringLiteral("Ficha de Entrega de Equipamento de Proteção Individual - EPI"), 13);
    const QList<double> dois{359, 359};
    p.blocos << t << paragrafo(QStringLiteral("Identificação da Empresa e Funcionário"), true, Qt::AlignLeft)
             << linha({QStringLiteral("Razão Social:"), QStringLiteral("CNPJ:")}, dois)
             << linha({QStringLiteral("Nome:"), QStringLiteral("Registro Nº:")}, dois)
             << linha({QStringLiteral("Ambiente de Trabalho:"), QStringLiteral("Cargo:")}, dois) << espaco()
             << paragrafo(QStringLiteral("Ficha de Controle e Equipamentos"), true, Qt::AlignLeft);
    const QList<double> colunas{90, 200, 50, 60, 70, 90, 158};
    p.blocos << linha({QStringLiteral("Data Entrega"), QStringLiteral("Descrição do EPI"), QStringLiteral("Quant."),
                       QStringLiteral("Nº Tam."), QStringLiteral("C.A."), QStringLiteral("Data Devolução"),
                       QStringLiteral("Assinatura")},
                      colunas, true);
    for (int i = 0; i < 14; ++i)
        p.blocos << linha(QStringList(7, QString()), colunas);
    p.blocos << espaco()
             << paragrafo(QStringLiteral(
                    "Declaro, para todos os efeitos legais, que recebi da empresa os Equipamentos de Proteção Individual "
                    "(EPI) acima relacionados, em perfeito estado de conservação e funcionamento, conforme a NR-6, "
                    "subitem 6.7.1, comprometendo-me a: I) usá-los apenas para a finalidade a que se destinam; II) "
                    "responsabilizar-me por sua guarda e conservação; III) comunicar ao empregador qualquer alteração "
                    "que os torne impróprios para uso. Estou ciente de que o extravio ou dano por uso inadequado "
                    "poderá ser descontado de meu salário, nos termos do artigo 462, § 1º, da CLT."))
             << espaco()
             << paragrafo(QStringLiteral("Ciente: Data ____/____/______   Assinatura: ______________________________________"),
                          false, Qt::AlignLeft);
    return p;
}

PaginaDocumento fichaExtintor()
{
    PaginaDocumento p = pagina(QStringLiteral("PageFichaControleExtintor"));
    const BlocoDocumento t = centrado(QStringLiteral("Ficha de Controle e Monitoramento de Extintores de Incêndio"), 13);
    const QList<double> dois{359, 359};
    p.blocos << t << paragrafo(QStringLiteral("Identificação da Empresa"), true, Qt::AlignLeft)
             << linha({QStringLiteral("Razão Social:"), QStringLiteral("CNPJ:")}, dois) << espaco()
             << paragrafo(QStringLiteral("Ficha Individual de Extintores"), true, Qt::AlignLeft)
             << linha({QStringLiteral("Marca:"), QStringLiteral("Tipo:")}, dois)
             << linha({QStringLiteral("Extintor Nº:"), QStringLiteral("ABNT Nº:")}, dois)
             << linha({QStringLiteral("Abreviação:"), QStringLiteral("Ativo Fixo:")}, dois)
             << linha({QStringLiteral("Capacidade:"), QStringLiteral("Teste Hidrostático:")}, dois)
             << linha({QStringLiteral("Ambiente de Trabalho:"), QStringLiteral("Localização:")}, dois) << espaco()
             << paragrafo(QStringLiteral("Histórico"), true, Qt::AlignLeft);
    const QList<double> colunas{70, 70, 70, 70, 70, 90, 150, 128};
    p.blocos << linha({QStringLiteral("Data"), QStringLiteral("Recarga"), QStringLiteral("Próxima"), QStringLiteral("Inspeção"),
                       QStringLiteral("Incêndio"), QStringLiteral("Código Reparado"),
                       QStringLiteral("Responsável pela Inspeção"), QStringLiteral("Observações")},
                      colunas, true);
    for (int i = 0; i < 12; ++i)
        p.blocos << linha(QStringList(8, QString()), colunas);
    p.blocos << espaco() << paragrafo(QStringLiteral("Códigos e Reparos"), true, Qt::AlignLeft);
    const char* const codigos[] = {"Substituição de Gatilho", "Substituição de Difusor", "Mangote", "Válvula de Segurança",
                                   "Válvula Completa", "Válvula Cilindro Adicional", "Pintura", "Manômetro",
                                   "Teste Hidrostático", "Recarregado", "Usado em Incêndio", "Usando em Instrução",
                                   "Diversos"};
    QStringList itens;
    for (int i = 0; i < 13; ++i)
        itens << QStringLiteral("%1. ").arg(i + 1) + QString::fromUtf8(codigos[i]);
    p.blocos << paragrafo(itens.join(QStringLiteral("   ")), false, Qt::AlignLeft);
    return p;
}

PaginaDocumento termo(ProgramaDocumento prog)
{
    PaginaDocumento p = pagina(QStringLiteral("PageTermoRecebimento"));
    const QString sigla = prog == ProgramaDocumento::PPRA ? QStringLiteral("PPRA")
                        : prog == ProgramaDocumento::LTCAT ? QStringLiteral("LTCAT") : QStringLiteral("PCMSO");
    const BlocoDocumento t = centrado(QStringLiteral("TERMO DE RECEBIMENTO DO ") + sigla, 14);
    const QString cronogramas = prog == ProgramaDocumento::PCMSO
                                    ? QStringLiteral(", das medidas de controle, do cronograma de ações de saúde e do "
                                                     "cronograma de exames")
                                    : QStringLiteral(", das medidas de controle e do plano de ação");
    p.blocos << t << espaco()
             << paragrafo(QStringLiteral("Declaramos ter recebido o presente documento (") + sigla
                          + QStringLiteral("), bem como ter sido orientados sobre os fatores de risco existentes nos "
                                           "ambientes de trabalho")
                          + cronogramas + u'.')
             << espaco()
             << paragrafo(QStringLiteral("Declaramos ainda estar cientes de que a implantação do ") + sigla
                          + QStringLiteral(" é de responsabilidade da empresa, como atividade permanente, e de que "
                                           "seus registros devem ser mantidos pelo período legal mínimo de vinte anos."))
             << espaco() << espaco()
             << paragrafo(QStringLiteral("___________________________,    ____/____/__________"), false, Qt::AlignHCenter)
             << espaco() << espaco()
             << paragrafo(QStringLiteral("_____________________________________________"), false, Qt::AlignHCenter)
             << paragrafo(QStringLiteral("Carimbo e Assinatura"), false, Qt::AlignHCenter);
    return p;
}

} // namespace

namespace {

// The positions of the map with what the PCMSO monitors in each.
struct CargoMonitorado {
    qint64 lotacao = 0, cargo = 0;
    QString ambiente, dscCargo, recomendacao;
    QStringList tipos, fatores, exames;
    QList<ExameMonitorado> monitorados;
};

QList<CargoMonitorado> cargosMonitorados(ClientDataSet* a, ClientDataSet* r, ClientDataSet* x)
{
    QList<CargoMonitorado> l;
    QHash<QString, int> onde;
    for (int i = 0; i < a->RecordCount(); ++i) {
        a->SetRecNo(i + 1);
        if (num(a, "ID_Cargo") == 0)
            continue;
        CargoMonitorado c;
        c.lotacao = num(a, "ID_Lotacao");
        c.cargo = num(a, "ID_Cargo");
        c.ambiente = txt(a, "Dsc_Ambiente");
        c.dscCargo = txt(a, "Dsc_Cargo");
        c.recomendacao = txt(a, "Rec_PCMSO");
        onde.insert(chave(c.lotacao, c.cargo), int(l.size()));
        l << c;
    }
    // Risks in code order: the kind once per run of one risk, every agent.
    QString ultimo;
    for (int i = 0; i < r->RecordCount(); ++i) {
        r->SetRecNo(i + 1);
        if (num(r, "PCMSO") != 0 || num(r, "ID_Cargo") <= 0)
            continue;
        const QString k = chave(val(r, "ID_Lotacao"), val(r, "ID_Cargo"));
        if (!onde.contains(k))
            continue;
        CargoMonitorado& c = l[onde[k]];
        const QString tipo = txt(r, "Dsc_Risco");
        if (c.tipos.isEmpty() || c.tipos.last() != tipo)
            c.tipos << tipo;
        c.fatores << fDsc_TipoRisco(txt(r, "codFatRisRisco")) + u' ' + txt(r, "Dsc_Agente");
    }
    for (int i = 0; i < x->RecordCount(); ++i) {
        x->SetRecNo(i + 1);
        const QString k = chave(val(x, "ID_Lotacao"), val(x, "ID_Cargo"));
        if (!onde.contains(k))
            continue;
        CargoMonitorado& c = l[onde[k]];
        ExameMonitorado e;
        e.Dsc_Exame = txt(x, "Dsc_Exame");
        e.Faixas = fFaixasConvocacao(x);
        e.Exigencia = val(x, "Exigencia");
        e.Admissional = val(x, "Admissional");
        e.Periodico = val(x, "Periodico");
        e.RetTrabalho = val(x, "RetTrabalho");
        e.MudFuncao = val(x, "MudFuncao");
        e.Demissional = val(x, "Demissional");
        c.exames << e.Dsc_Exame;
        c.monitorados << e;
    }
    return l;
}

// The periodicity column as rich text: the lists' titles in bold.
BlocoDocumento periodicidade(const QList<ExameMonitorado>& exames)
{
    BlocoDocumento b;
    b.tipo = BlocoDocumento::Rico;
    RichCharFormat normal = RichCharFormat::FromFont(ReportFont(QStringLiteral("Times New Roman"), 10));
    RichCharFormat negrito = normal;
    negrito.bold = true;
    for (QString l : fPeriodicidadeExames(exames).split(u'\n')) {
        RichParagraph p;
        p.markFormat = normal;
        const bool titulo = l.startsWith(QLatin1String("<b>"));
        if (titulo)
            l = l.mid(3, l.size() - 7);
        p.runs << RichRun{l, titulo ? negrito : normal};
        b.rico.paragraphs << p;
    }
    return b;
}

PaginaDocumento monitoracao(const Montagem& m, const QList<CargoMonitorado>& cargos, bool continua)
{
    PaginaDocumento p = pagina(QStringLiteral("PageMonitora"), continua);
    p.blocos << titulo(QStringLiteral("PARÂMETROS PARA MONITORAÇÃO DAS EXPOSIÇÕES À RISCOS AMBIENTAIS"));
    qint64 ambiente = -1;
    for (int i = 0; i < cargos.size(); ++i) {
        const CargoMonitorado& c = cargos[i];
        if (c.lotacao != ambiente)
            p.blocos << campo(QStringLiteral("Ambiente de Trabalho:"), c.ambiente);
        ambiente = c.lotacao;
        p.blocos << campo(QStringLiteral("Cargo:"), c.dscCargo);
        if (!c.tipos.isEmpty())
            p.blocos << campo(QStringLiteral("Tipo de Risco:"), c.tipos.join(u'\n'))
                     << campo(QStringLiteral("Fator de Risco:"), c.fatores.join(u'\n'));
        if (!c.exames.isEmpty()) {
            p.blocos << campo(QStringLiteral("Procedimentos Diagnósticos:"), c.exames.join(u'\n'))
                     << campo(QStringLiteral("Periodicidade:"), QString()) << periodicidade(c.monitorados);
        }
        const bool fimAmbiente = i + 1 == cargos.size() || cargos[i + 1].lotacao != c.lotacao;
        if (fimAmbiente && !c.recomendacao.isEmpty())
            p.blocos << paragrafo(QStringLiteral("Recomendações Médicas para o Ambiente ") + c.ambiente, true, Qt::AlignLeft)
                     << paragrafos(c.recomendacao);
        p.blocos << espaco();
    }
    const QString conclusao = txt(m.doc, "Conc_PCMSO");
    if (!conclusao.isEmpty())
        p.blocos << titulo(QStringLiteral("CONCLUSÃO DO PCMSO"), 1,
                           quebra(*m.opcoes, "Conclusão Geral do PCMSO") == QLatin1String("0"))
                 << paragrafos(conclusao);
    return p;
}

// The NR-32 list of workers (landscape); rows without workers are left out.
PaginaDocumento nr32(const QList<CargoMonitorado>& cargos, ClientDataSet* f)
{
    PaginaDocumento p = pagina(QStringLiteral("PageNR32"));
    p.orientacao = QPageLayout::Landscape;
    p.blocos << paragrafo(QStringLiteral("NR-32 - Item 32.2.3.1 (c) - Relação nominal dos trabalhadores, sua função, o "
                                         "local em que desempenham suas atividades e o risco a que estão expostos."),
                          true, Qt::AlignLeft);
    const QList<double> larguras{200, 250, 120, 200, 277};
    p.blocos << linha({QStringLiteral("Ambiente de Trabalho"), QStringLiteral("Funcionário"), QStringLiteral("Tipo de Risco"),
                       QStringLiteral("Cargo"), QStringLiteral("Fator de Risco")},
                      larguras, true);
    QHash<QString, QStringList> nomes;
    for (f->First(); !f->Eof(); f->Next())
        nomes[chave(val(f, "ID_Lotacao"), val(f, "ID_Cargo"))] << txt(f, "Nome_Funcionario");
    qint64 ambiente = -1;
    for (const CargoMonitorado& c : cargos) {
        const QStringList n = nomes.value(chave(c.lotacao, c.cargo));
        if (n.isEmpty())
            continue;
        p.blocos << linha({c.lotacao != ambiente ? c.ambiente : QString(), n.join(u'\n'), c.tipos.join(u'\n'), c.dscCargo,
                           c.fatores.join(u'\n')},
                          larguras);
        ambiente = c.lotacao;
    }
    return p;
}

} // namespace

void TFrmImpr_Documentacao::pMonta()
{
    const ProgramaDocumento prog = m_opcoes.Programa;
    const Montagem m{CdsDoc, CdsEmpresa, CdsResp, CdsTopicos, prog, &m_opcoes};
    const OpcoesDocumentacao& o = m_opcoes;
    const auto continua = [&o](const char* opcao) { return quebra(o, opcao) == QLatin1String("1"); };
    m_paginas << capa(m) << sumario();
    PaginaDocumento ident = identificacao(m);
    cnaes(ident, CdsCNAESecundario);
    m_paginas << ident << responsaveis(m, continua("Identificação da Empresa"));
    bool quebraTopico = false;
    PaginaDocumento t1 = topicos(m, 0, continua("Responsável pela Elaboração"), quebraTopico);
    if (!t1.blocos.isEmpty())
        m_paginas << t1;
    QList<CargoMonitorado> cargos;
    if (prog == ProgramaDocumento::PCMSO) {
        cargos = cargosMonitorados(CdsAmbCargos, CdsRiscos, CdsMonExames);
        m_paginas << monitoracao(m, cargos, false);
    } else {
        PaginaDocumento amb =
            ambientes(m, CdsAmbCargos, CdsRiscos, CdsListas, continua("Ambiente de Trabalho") && !quebraTopico);
        if (!amb.blocos.isEmpty())
            m_paginas << amb;
        if (CdsPontosAvaliacao->Active() && !CdsPontosAvaliacao->IsEmpty())
            m_paginas << pontosAvaliacao(CdsPontosAvaliacao);
        // The LTCAT's equipment always starts a page.
        if (!CdsEquipUtilizados->IsEmpty())
            m_paginas << equipamentos(CdsEquipUtilizados, prog == ProgramaDocumento::PPRA
                                                              && continua("Equipamentos Utilizados nas Avaliações"));
    }
    quebraTopico = false;
    PaginaDocumento t2 = topicos(m, 1, false, quebraTopico);
    if (!t2.blocos.isEmpty())
        m_paginas << t2;
    m_paginas << assinaturas(m);
    if (prog == ProgramaDocumento::PPRA) {
        if (o.Marcada(QStringLiteral("Cronograma Anual de Ações e Metas")) && !CdsAcoesMetas->IsEmpty())
            m_paginas << acoes(m, CdsAcoesMetas);
        if (o.Marcada(QStringLiteral("Ficha de Entrega de EPI")))
            m_paginas << fichaEPI();
        if (o.Marcada(QStringLiteral("Ficha de Controle de Extintores")))
            m_paginas << fichaExtintor();
    } else if (prog == ProgramaDocumento::PCMSO) {
        if (o.Marcada(QStringLiteral("Ações de Saúde")) && !CdsAcoesMetas->IsEmpty())
            m_paginas << acoes(m, CdsAcoesMetas);
        if (o.Marcada(QStringLiteral("NR-32 Item 32.2.3.1 (c)")) && CdsFuncionarios->Active()
            && !CdsFuncionarios->IsEmpty())
            m_paginas << nr32(cargos, CdsFuncionarios);
    }
    if (o.Marcada(QStringLiteral("Termo de Recebimento")))
        m_paginas << termo(prog);
    // The initials in the footer: the environmental responsible's (PPRA), the
    // LTCAT's professional's or the coordinating doctor's (PCMSO).
    pRubrica(num(CdsDoc, prog == ProgramaDocumento::PPRA    ? "ID_RespAmbPPP"
                         : prog == ProgramaDocumento::LTCAT ? "ID_ProfLTCAT"
                                                            : "ID_MedCoord"));
}

void TFrmImpr_Documentacao::pRubrica(int iID_Preferido)
{
    // The preferred professional (the environmental responsible, the LTCAT's
    // professional or the coordinating doctor) when he is among the
    // responsibles and his signature may print; else the first responsible
    // whose signature may print.
    m_rubrica = QImage();
    ClientDataSet* c = CdsResp;
    const auto imagem = [this, c]() {
        return assinaturaPermitida(c, CdsDoc) ? fImagemAssinatura(c, QStringLiteral("IMG_ASSINATURA")) : QImage();
    };
    if (iID_Preferido > 0)
        for (c->First(); !c->Eof(); c->Next())
            if (num(c, "ID_PROFISSIONAL") == iID_Preferido) {
                m_rubrica = imagem();
                if (!m_rubrica.isNull())
                    return;
            }
    for (c->First(); !c->Eof() && m_rubrica.isNull(); c->Next())
        m_rubrica = imagem();
}

// --- The member reports ---------------------------------------------------------------------------

Report* TFrmImpr_Documentacao::fRelatorio(const PaginaDocumento& p, int i)
{
    auto m = std::make_shared<Impressao::Membro>();
    m->pagina = &p;
    auto* r = new Report(this);
    m->relatorio = r;
    r->setObjectName(p.nome);
    r->SetReportTitle(QRCompositeReport1->ReportTitle());
    r->SetOrientation(p.orientacao);
    r->SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));
    r->SetFont(ReportFont(QStringLiteral("Times New Roman"), 11));
    r->SetContinuePrevious(p.continua);
    const double largura = r->Page().PaperSize().width() - 2 * FromMm(10);
    const QString sufixo = QString::number(i);
    if (p.moldura) {
        const CabecalhoPrograma cab = pCriaCabecalhoPrograma(r, sufixo, tituloDocumento(m_opcoes.Programa), QString());
        cab.LogoPrestador->SetPicture(m_logoPrestador);
        cab.LogoCliente->SetPicture(m_logoCliente);
        auto* pag = cab.Banda->Add<ReportSysData>(QStringLiteral("QRSysDataPagina") + sufixo, 0, 42, kLarguraPrograma, 16);
        pag->SetData(SysDataKind::PageNumber);
        pag->SetText(QStringLiteral("Pág. "));
        pag->SetAlignment(Qt::AlignHCenter);
        pag->SetFont(ReportFont(QStringLiteral("Arial"), 9));
        const RodapePrograma rod = pCriaRodapePrograma(r, sufixo);
        rod.Assinatura->SetPicture(m_rubrica);
        rod.Endereco->SetCaption(m_endereco);
        rod.Contato->SetCaption(m_contato);
    }

    Band* d = r->AddBand(BandType::Detail, QStringLiteral("MasterData") + sufixo, 18);
    m->detalhe = d;
    m->titulo = d->Add<ReportLabel>(QStringLiteral("MemoTitulo") + sufixo, 0, 6, largura, 20);
    m->titulo->SetAnchor(true);
    m->titulo->SetWordWrap(true);
    m->titulo->SetAutoStretch(true);
    m->rotulo = d->Add<ReportLabel>(QStringLiteral("MemoRotulo") + sufixo, 0, 0, kLarguraRotulo, 17);
    m->rotulo->SetFont(ReportFont(QStringLiteral("Times New Roman"), 10, fsBold));
    m->rotulo->SetWordWrap(true);
    m->rotulo->SetAutoStretch(true);
    m->valor = d->Add<ReportMemo>(QStringLiteral("MemoValor") + sufixo, kLarguraRotulo + 4, 0, largura - kLarguraRotulo - 4, 17);
    m->valor->SetFont(ReportFont(QStringLiteral("Times New Roman"), 10));
    m->valor->SetWordWrap(true);
    m->valor->SetAutoStretch(true);
    m->texto = d->Add<ReportMemo>(QStringLiteral("MemoTexto") + sufixo, 0, 0, largura, 17);
    m->texto->SetWordWrap(true);
    m->texto->SetAutoStretch(true);
    m->rico = d->Add<ReportRichText>(QStringLiteral("RichTexto") + sufixo, 0, 0, largura, 17);
    m->rico->SetAutoStretch(true);
    for (int k = 0; k < 2; ++k) {
        m->fotos[k] = d->Add<ReportImage>(QStringLiteral("PictureFoto%1_").arg(k + 1) + sufixo, 0, 4, 300, 200);
        m->fotos[k]->SetStretch(true);
        m->fotos[k]->SetKeepAspect(true);
        m->fotos[k]->SetCenter(true);
        m->legendas[k] = d->Add<ReportLabel>(QStringLiteral("MemoLegenda%1_").arg(k + 1) + sufixo, 0, 206, 300, 16);
        m->legendas[k]->SetAlignment(Qt::AlignHCenter);
        m->legendas[k]->SetFont(ReportFont(QStringLiteral("Times New Roman"), 9));
    }
    for (int k = 0; k < kMaxCelulas; ++k) {
        auto* c = d->Add<ReportMemo>(QStringLiteral("MemoCelula%1_").arg(k) + sufixo, 0, 0, 10, 17);
        c->SetWordWrap(true);
        c->SetFont(ReportFont(QStringLiteral("Times New Roman"), 9));
        c->Frame().SetAll(true);
        c->Frame().width = 0.5;
        m->celulas << c;
    }
    // The contents' page numbers: the page where the line's heading printed
    // in the first pass.
    auto* pagina = d->Add<ReportLabel>(QStringLiteral("MemoPaginaIndice") + sufixo, largura - 60, 0, 60, 17);
    pagina->SetAlignment(Qt::AlignRight);
    pagina->SetFont(ReportFont(QStringLiteral("Times New Roman"), 10));
    Impressao::Membro* mp = m.get();
    pagina->OnPrintContext = [mp](TextControl&, PrintContext& ctx, QString& texto) {
        texto = mp->atual ? QString::number(ctx.AnchorPage(mp->atual->texto)) : QString();
    };

    r->BeforePrint = [mp](Report&, bool&) {
        mp->proximo = 0;
        mp->atual = nullptr;
    };
    r->OnNeedData = [mp](Report&, bool& more) {
        more = mp->proximo < mp->pagina->blocos.size();
        mp->atual = more ? &mp->pagina->blocos[mp->proximo++] : nullptr;
    };
    // The area's font, or the documents' own.
    const QString familia = m_fonte.isEmpty() ? QStringLiteral("Times New Roman") : m_fonte;
    d->BeforePrint = [mp, pagina, largura, familia](Band& band, bool& print) {
        const BlocoDocumento* b = mp->atual;
        if (!b) {
            print = false;
            return;
        }
        for (ReportControl* c : band.Controls())
            c->SetEnabled(false);
        band.SetForceNewPage(b->novaPagina);
        switch (b->tipo) {
        case BlocoDocumento::Titulo: {
            mp->titulo->SetEnabled(true);
            mp->titulo->SetCaption(b->texto);
            const int estilo = b->nivel == 3 ? fsBold | fsItalic : fsBold;
            mp->titulo->SetFont(ReportFont(familia, b->nivel == 1 ? 12 : 11, estilo));
            band.SetHeight(b->nivel == 1 ? 32 : 28);
            break;
        }
        case BlocoDocumento::Campo:
            mp->rotulo->SetEnabled(true);
            if (b->valor == QLatin1String("#indice")) {
                // A line of the contents, indented by its level.
                const double recuo = (b->nivel - 1) * 20;
                mp->rotulo->SetLeft(recuo);
                mp->rotulo->SetWidth(largura - 70 - recuo);
                mp->rotulo->SetFont(ReportFont(familia, 10, b->nivel == 1 ? fsBold : 0));
                mp->rotulo->SetCaption(b->texto);
                pagina->SetEnabled(true);
            } else {
                mp->rotulo->SetFont(ReportFont(familia, 10, fsBold));
                // The narrowed columns only when every caption they hold
                // fits in the document's font; else the page keeps its own.
                const QFont fonte = mp->rotulo->Font();
                const bool estreita =
                    b->larguraRotulo > 0
                    && std::all_of(mp->pagina->blocos.begin(), mp->pagina->blocos.end(), [&](const BlocoDocumento& x) {
                           return x.tipo != BlocoDocumento::Campo || x.larguraRotulo <= 0
                               || TextMetrics::Width(fonte, x.texto) <= x.larguraRotulo;
                       });
                const double rotulo = estreita ? b->larguraRotulo : kLarguraRotulo;
                const double esquerda = estreita && b->esquerdaValor > 0 ? b->esquerdaValor : kLarguraRotulo + 4;
                const double resto = largura - esquerda;
                mp->rotulo->SetLeft(0);
                mp->rotulo->SetWidth(rotulo);
                mp->rotulo->SetCaption(b->texto);
                mp->valor->SetEnabled(true);
                mp->valor->SetLeft(esquerda);
                mp->valor->SetWidth(b->larguraValor > 0 ? std::min(b->larguraValor, resto) : resto);
                mp->valor->SetHeight(17.0 * std::max(1, b->linhas));
                mp->valor->SetText(b->valor);
            }
            band.SetHeight(18 + 17.0 * (std::max(1, b->linhas) - 1));
            break;
        case BlocoDocumento::Paragrafo: {
            mp->texto->SetEnabled(true);
            const int pt = b->nivel > 1 ? b->nivel : 11;
            mp->texto->SetFont(ReportFont(familia, pt, b->negrito ? fsBold : 0));
            mp->texto->SetAlignment(b->alinhamento);
            mp->texto->SetText(b->texto);
            mp->texto->SetHeight(TextMetrics::LineHeight(mp->texto->Font()));
            band.SetHeight(mp->texto->Height() + 4);
            break;
        }
        case BlocoDocumento::Rico:
            mp->rico->SetEnabled(true);
            mp->rico->SetDocument(b->rico);
            band.SetHeight(17);
            break;
        case BlocoDocumento::Fotos: {
            const int n = int(b->imagens.size());
            for (int k = 0; k < n && k < 2; ++k) {
                const double x = n == 1 ? (largura - 300) / 2 : (k == 0 ? largura / 2 - 310 : largura / 2 + 10);
                mp->fotos[k]->SetLeft(x);
                mp->fotos[k]->SetPicture(b->imagens[k]);
                mp->fotos[k]->SetEnabled(!b->imagens[k].isNull());
                mp->legendas[k]->SetLeft(x);
                mp->legendas[k]->SetCaption(b->legendas.value(k));
                mp->legendas[k]->SetEnabled(!b->legendas.value(k).isEmpty());
            }
            band.SetHeight(226);
            break;
        }
        case BlocoDocumento::Linha: {
            double x = 0;
            double altura = 17;
            for (int k = 0; k < b->celulas.size() && k < kMaxCelulas; ++k) {
                ReportMemo* c = mp->celulas[k];
                c->SetFont(ReportFont(familia, 8, b->negrito ? fsBold : 0));
                c->SetFontColor(b->cores.value(k).isValid() ? b->cores.value(k) : QColor(Qt::black));
                c->SetLeft(x);
                c->SetWidth(b->larguras.value(k, 60));
                c->SetText(b->celulas[k]);
                const qsizetype linhas = BreakText(b->celulas[k], c->Font(), c->Width() - 4, true).size();
                altura = std::max(altura, linhas * TextMetrics::LineHeight(c->Font()) + 2);
                x += c->Width();
            }
            for (int k = 0; k < b->celulas.size() && k < kMaxCelulas; ++k) {
                mp->celulas[k]->SetHeight(altura);
                mp->celulas[k]->SetEnabled(true);
            }
            band.SetHeight(altura);
            break;
        }
        case BlocoDocumento::Espaco: band.SetHeight(10); break;
        }
    };
    m_impressao->membros << m;
    return r;
}

VEMO_REGISTER_CLASS(TFrmImpr_Documentacao);

} // namespace vemo::packs

#include "moc_UImpr_Documentacao.cpp"
