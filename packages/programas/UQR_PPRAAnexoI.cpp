#include "UQR_PPRAAnexoI.h"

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
    " MC.ID_Cargo, MRR.ID_Risco, DSC_AGENTE, MRR.ID_Agente";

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

// A statement with one more condition, before its ordering when it has one.
QString fComFiltro(const QString& sSQL, const QString& sFiltro)
{
    const int ordem = sSQL.lastIndexOf(QStringLiteral(" ORDER BY "));
    QString s = sSQL;
    s.insert(ordem < 0 ? s.size() : ordem, QStringLiteral(" AND ") + sFiltro);
    return s;
}

// An environment's construction, texts and photos.
const char* const kSQLLotacoesAD =
    "SELECT LA.ID_MapRisco, LA.ID_Lotacao, LA.Area, LA.PeDireito, CB.Descricao AS DSC_COBERTURA,"
    " ES.Descricao AS DSC_ESTRUTURA, JA.Descricao AS DSC_JANELA, PI.Descricao AS DSC_PISO,"
    " VE.Descricao AS DSC_VENTILACAO, IL.Descricao AS DSC_ILUMINACAO, LA.Compl_Ambiente, LA.Conc_LTCAT,"
    " ML.Insalubre, ML.InsalubrePct, ML.Periculoso, ML.PericulosoPct, LA.Foto_01, LA.Foto_02, LA.Foto_03,"
    " LA.Foto_04, LA.Foto_Legenda01, LA.Foto_Legenda02, LA.Foto_Legenda03, LA.Foto_Legenda04"
    " FROM Cli_MRLotacoesAd LA"
    " INNER JOIN Cli_MRLotacoes ML ON ML.ID_MapRisco = LA.ID_MapRisco AND ML.ID_Lotacao = LA.ID_Lotacao"
    " LEFT JOIN Coberturas CB ON CB.ID_Cobertura = LA.ID_Cobertura"
    " LEFT JOIN Estruturas ES ON ES.ID_Estrutura = LA.ID_Estrutura"
    " LEFT JOIN Janelas JA ON JA.ID_Janela = LA.ID_Janela"
    " LEFT JOIN Pisos PI ON PI.ID_Piso = LA.ID_Piso"
    " LEFT JOIN Ventilacoes VE ON VE.ID_Ventilacao = LA.ID_Ventilacao"
    " LEFT JOIN Iluminacoes IL ON IL.ID_Iluminacao = LA.ID_Iluminacao"
    " WHERE LA.ID_MapRisco = :ID_MapRisco";

// A position's activity, CBO, working time, head count and photos.
const char* const kSQLCargosAD =
    "SELECT MC.ID_MapRisco, MC.ID_Lotacao, MC.ID_Cargo, MC.Tipo_AtivLev, CA.Ativ_Lev, CF.Descr_Familia AS Ativ_CBO,"
    " CBO.Cod_CBO, MC.Qtde_FuncLev, MC.Tipo_Jornada, MC.Jornada_Diaria, MC.Tipo_Reveza, MC.RegRevezaX,"
    " MC.RegRevezaY, MC.Insalubre, MC.InsalubrePct, MC.Periculoso, MC.PericulosoPct, CA.Conc_LTCAT, CA.Foto_01,"
    " CA.Foto_02, CA.Foto_03, CA.Foto_04, CA.Foto_Legenda01, CA.Foto_Legenda02, CA.Foto_Legenda03,"
    " CA.Foto_Legenda04"
    " FROM Cli_MRCargos MC"
    " INNER JOIN Cli_MRCargosAd CA ON CA.ID_MapRisco = MC.ID_MapRisco AND CA.ID_Lotacao = MC.ID_Lotacao"
    " AND CA.ID_Cargo = MC.ID_Cargo"
    " LEFT JOIN CBO_Ocupacoes CBO ON CBO.ID_CBO = MC.ID_CBO"
    " LEFT JOIN CBO_Familia CF ON CF.Cod_Familia = substring(CBO.Cod_CBO from 1 for 4)"
    " WHERE MC.ID_MapRisco = :ID_MapRisco";

// A risk's evaluation and its technical opinion (the risks of the PPRA).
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
    " INNER JOIN Cli_MRRiscosAd RA ON RA.ID_MapRisco = R.ID_MapRisco AND RA.ID_Lotacao = R.ID_Lotacao"
    " AND RA.ID_Cargo = R.ID_Cargo AND RA.ID_Agente = R.ID_Agente AND RA.ID_Levantamento = R.ID_Levantamento"
    " WHERE R.ID_MapRisco = :ID_MapRisco AND R.PPRA = 0";

// A catalogue list of the map's risks: the map's rows of the list table with
// the catalogue's description, in its order.
QString fSQLListaRisco(const char* sTabela, const char* sCatalogo, const char* sChave, const char* sDescricao,
                       const char* sExtras = "")
{
    return QStringLiteral("SELECT X.ID_MapRisco, X.ID_Lotacao, X.ID_Cargo, X.ID_Agente, X.ID_Levantamento,"
                          " C.%4 AS DESCRICAO%5 FROM %1 X INNER JOIN %2 C ON C.%3 = X.%3"
                          " WHERE X.ID_MapRisco = :ID_MapRisco ORDER BY C.%4")
        .arg(QLatin1String(sTabela), QLatin1String(sCatalogo), QLatin1String(sChave), QLatin1String(sDescricao),
             QLatin1String(sExtras));
}

// The safety control measures of one level (2 environment, 3 position, 4 risk).
const char* const kSQLMedControle =
    "SELECT MC.ID_MapRisco, MC.ID_Lotacao, MC.ID_Cargo, MC.ID_Agente, MC.ID_Levantamento,"
    " M.Descricao AS DSC_MEDCONTROLE"
    " FROM Cli_MRMedControle MC"
    " INNER JOIN Med_Controle M ON M.ID_MedControle = MC.ID_MedControle"
    " WHERE MC.ID_MapRisco = :ID_MapRisco AND MC.ST = 0 AND MC.MR_Nivel = :MR_Nivel"
    " ORDER BY DSC_MEDCONTROLE";

// The measuring equipment of the map's risk rows (any PPRA value): the
// calibrations are the equipment's own date with its validity and the dated
// history (valid for twelve months less a day); per equipment the latest
// date and validity among those on or after the programme's start or on or
// before its end; the equipment's own dates when the map has no start.
const char* const kSQLEquipUtilizados =
    "WITH Afericoes AS ("
    " SELECT ID_Equipamento, Dta_Afericao, Dta_Validade FROM Equipamentos WHERE Dta_Afericao IS NOT NULL"
    " UNION"
    " SELECT ID_Equipamento, Dta_Afericao, (Dta_Afericao + make_interval(months => 12))::date - 1"
    " FROM Equip_Afericoes),"
    " Usados AS ("
    " SELECT R.ID_MapRisco, R.ID_Equipamento, MR.Dta_IniPPRA, MAX(A.Dta_Afericao) AS Dta_Afericao,"
    " MAX(A.Dta_Validade) AS Dta_Validade"
    " FROM Cli_MRRiscos R"
    " INNER JOIN Cli_MapRiscos MR ON MR.ID_MapRisco = R.ID_MapRisco"
    " LEFT JOIN Afericoes A ON A.ID_Equipamento = R.ID_Equipamento"
    " AND (A.Dta_Afericao >= MR.Dta_IniPPRA OR A.Dta_Afericao <= MR.Dta_FinPPRA)"
    " WHERE R.ID_MapRisco = :ID_MapRisco AND R.ID_Equipamento IS NOT NULL"
    " GROUP BY R.ID_MapRisco, R.ID_Equipamento, MR.Dta_IniPPRA)"
    " SELECT U.ID_Equipamento, E.Descricao AS DSC_EQUIPAMENTO, E.Fabricante, E.Modelo, E.Obs,"
    " CASE WHEN U.Dta_IniPPRA IS NOT NULL THEN U.Dta_Afericao ELSE E.Dta_Afericao END AS DTA_AFERICAO,"
    " CASE WHEN U.Dta_IniPPRA IS NOT NULL THEN U.Dta_Validade ELSE E.Dta_Validade END AS DTA_VALIDADE"
    " FROM Usados U INNER JOIN Equipamentos E ON E.ID_Equipamento = U.ID_Equipamento"
    " ORDER BY DSC_EQUIPAMENTO";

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

// The head count of a position from the employees' active allocations.
const char* const kSQLQtdeFunc =
    "SELECT COUNT(*) AS Qtde FROM Func_Admissoes FA"
    " INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao"
    " WHERE FL.ID_MapRisco = :ID_MapRisco AND FL.ID_Lotacao = :ID_Lotacao AND FL.ID_Cargo = :ID_Cargo"
    " AND FL.Status = 0";

// --- Layout ----------------------------------------------------------------------------------

constexpr double kLargura = 718;
const QColor kCorTitulo(0xE6, 0xE6, 0xE6);

QFont fonteTitulo()
{
    return ReportFont(QStringLiteral("Arial"), 8, fsBold);
}

QFont fonteValor()
{
    return ReportFont(QStringLiteral("Arial"), 8);
}

// A framed cell: a caption (bold, shaded) or a value.
ReportLabel* celula(Band* b, const QString& nome, double x, double y, double w, double h, const QString& texto = {},
                    bool titulo = false)
{
    auto* l = b->Add<ReportLabel>(nome, x, y, w, h);
    l->SetFont(titulo ? fonteTitulo() : fonteValor());
    l->SetCaption(texto);
    l->SetWordWrap(true);
    l->Frame().SetAll(true);
    if (titulo)
        l->SetColor(kCorTitulo);
    return l;
}

ReportLabel* legenda(Band* b, double x, double y, double w, double h, const QString& texto)
{
    return celula(b, QString(), x, y, w, h, texto, true);
}

ReportMemo* memo(Band* b, const QString& nome, double x, double y, double w, double h, bool justifica = false)
{
    auto* m = b->Add<ReportMemo>(nome, x, y, w, h);
    m->SetFont(fonteValor());
    m->SetWordWrap(true);
    m->SetAutoStretch(true);
    if (justifica)
        m->SetAlignment(Qt::AlignJustify);
    return m;
}

QString texto(ClientDataSet* c, const char* campo)
{
    return c->FieldByName(QLatin1String(campo))->AsString();
}

QVariant valor(ClientDataSet* c, const char* campo)
{
    return c->FieldByName(QLatin1String(campo))->Value();
}

qint64 inteiro(ClientDataSet* c, const char* campo)
{
    return c->FieldByName(QLatin1String(campo))->Value().toLongLong();
}

// The page header and footer of one of the composite's reports.
CabecalhoPrograma fCriaCabecalhoPrograma(Report* r, const QString& sTitulo, TQRFrm_Documento* Form,
                                         bool bAdendo = false)
{
    CabecalhoPrograma c;
    Band* cab = r->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 118);
    c.logoPrestador = cab->Add<ReportImage>(QStringLiteral("QRImgLogoPrestador"), 0, 0, 110, 60);
    c.logoCliente = cab->Add<ReportImage>(QStringLiteral("QRImgLogoCliente"), kLargura - 110, 0, 110, 60);
    for (ReportImage* i : {c.logoPrestador, c.logoCliente}) {
        i->SetStretch(true);
        i->SetKeepAspect(true);
        i->SetCenter(true);
    }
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
    centro(bAdendo ? "QRLbAdendo" : "QRLbTitulo", 40, 18, bAdendo ? QString() : sTitulo,
           ReportFont(QStringLiteral("Arial"), 11, fsBold));
    c.cliente = cab->Add<ReportLabel>(QStringLiteral("QRLbCliente"), 0, 66, kLargura - 130, 32);
    c.cliente->SetFont(fonteValor());
    c.cliente->SetWordWrap(true);
    auto* pagina = cab->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), kLargura - 128, 66, 128, 14);
    pagina->SetData(SysDataKind::PageNumber);
    pagina->SetFont(fonteValor());
    pagina->SetAlignment(Qt::AlignRight);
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

TQRFrm_PPRAAnexoI::TQRFrm_PPRAAnexoI(bool bAdendo) : m_adendo(bAdendo)
{
    setObjectName(bAdendo ? QStringLiteral("QRFrm_PPRAAdendoAnexoI") : QStringLiteral("QRFrm_PPRAAnexoI"));
    SetCaption(QStringLiteral("Vemo® q5 - Tabela I PPRA"));
    for (auto [cds, nome] : {std::pair{&CdsPPRA, "CdsPPRA"},
                             {&CdsAnexoPPRA, "CdsAnexoPPRA"},
                             {&CdsLotacoesAD, "CdsLotacoesAD"},
                             {&CdsLotacoes_MedControle, "CdsLotacoes_MedControle"},
                             {&CdsCargosAD, "CdsCargosAD"},
                             {&CdsCargos_MedControle, "CdsCargos_MedControle"},
                             {&CdsRiscosAD, "CdsRiscosAD"},
                             {&CdsFonGeradoras, "CdsFonGeradoras"},
                             {&CdsMeiPropagacao, "CdsMeiPropagacao"},
                             {&CdsViaPenetracao, "CdsViaPenetracao"},
                             {&CdsPosDanSaude, "CdsPosDanSaude"},
                             {&CdsEPI, "CdsEPI"},
                             {&CdsEPC, "CdsEPC"},
                             {&CdsRisco_MedControle, "CdsRisco_MedControle"},
                             {&CdsEquipUtilizados, "CdsEquipUtilizados"},
                             {&CdsProfResp, "CdsProfResp"},
                             {&CdsEmpresa, "CdsEmpresa"},
                             {&CdsCliente, "CdsCliente"},
                             {&CdsTmp, "CdsTmp"},
                             {&CdsFuncionariosTerceirizados, "CdsFuncionariosTerceirizados"}})
        *cds = fNovoCdsFicha(this, nome);

    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(QStringLiteral("Vemo® q5 - Tabela I PPRA"));
    QRCompositeReport1->PreviewOptions().maximized = true;
    QRCompositeReport1->PreviewOptions().zoom = 100;
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) { QRCompositeReport1AddReports(c); };

    CriaTabela();
    CriaEquipamentos();
    CriaTerceirizados();
}

void TQRFrm_PPRAAnexoI::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

// --- The table -------------------------------------------------------------------------------

void TQRFrm_PPRAAnexoI::CriaTabela()
{
    QuickRep1 = fNovoRelatorio(this, "QuickRep1", CdsAnexoPPRA);
    QuickRep1->SetPrintIfEmpty(true);
    m_cabecalhos[0] = fCriaCabecalhoPrograma(QuickRep1, QStringLiteral("PPRA - TABELA I"), this, m_adendo);
    if (m_adendo) {
        // PageHeaderBand2BeforePrint: the addendum of the page's row.
        auto* adendo = QuickRep1->findChild<ReportLabel*>(QStringLiteral("QRLbAdendo"));
        QuickRep1->findChild<Band*>(QStringLiteral("PageHeaderBand1"))->BeforePrint = [this, adendo](Band&, bool&) {
            adendo->SetCaption(CdsAnexoPPRA->Active() && !CdsAnexoPPRA->IsEmpty()
                                   ? fRotuloAdendoAnexo(valor(CdsAnexoPPRA, "ID_Adendo"),
                                                        valor(CdsAnexoPPRA, "Dta_LevAdendoPPRA"))
                                   : QString());
        };
    }
    // An origin and status row: "ORIGEM" and "STATUS" with their values.
    const auto origemStatus = [](Band* b, double y, const char* sOrigem, const char* sStatus) {
        legenda(b, 0, y, 150, 21, QStringLiteral("ORIGEM"));
        celula(b, QLatin1String(sOrigem), 150, y, kLargura / 2 - 150, 21);
        legenda(b, kLargura / 2, y, 150, 21, QStringLiteral("STATUS"));
        celula(b, QLatin1String(sStatus), kLargura / 2 + 150, y, kLargura / 2 - 150, 21);
    };

    // A list's title band (title, then the column captions) and its item band
    // with one stretching memo per column.
    const auto lista = [](Band* anterior, const QString& sNome, const QString& sItem, const QString& sTitulo,
                          const QList<std::pair<QString, double>>& colunas) {
        Lista l;
        l.titulo = anterior->AddChild(sNome, 36);
        legenda(l.titulo, 0, 0, kLargura, 18, sTitulo);
        double x = 0;
        for (const auto& [cap, w] : colunas) {
            legenda(l.titulo, x, 18, w, 18, cap);
            x += w;
        }
        l.itens = l.titulo->AddChild(sItem, 16);
        x = 0;
        int i = 0;
        for (const auto& [cap, w] : colunas) {
            l.memos << memo(l.itens, sItem + QStringLiteral("_Memo") + QString::number(++i), x + 2, 1, w - 4, 14);
            x += w;
        }
        return l;
    };
    const QList<std::pair<QString, double>> numeroDescricao = {{QStringLiteral("Nº"), 40},
                                                               {QStringLiteral("Descrição"), kLargura - 40}};
    const double meia = kLargura / 2;
    const QList<std::pair<QString, double>> duasColunas = {{QStringLiteral("Nº"), 30},
                                                           {QStringLiteral("Descrição"), meia - 30},
                                                           {QStringLiteral("Nº"), 30},
                                                           {QStringLiteral("Descrição"), meia - 30}};
    // Two photos side by side with their legends; the first band opens with the title.
    const auto fotos = [](Band* anterior, const char* nome, const char* prefixo, int primeira, double altura,
                          const QString& sTitulo = {}) {
        Band* b = anterior->AddChild(QLatin1String(nome), altura);
        const double topo = sTitulo.isEmpty() ? 4 : 25;
        if (!sTitulo.isEmpty())
            legenda(b, 0, 0, kLargura, 21, sTitulo);
        for (int i = 0; i < 2; ++i) {
            const double x = i * (kLargura / 2) + 4;
            const QString n = QString::number(primeira + i);
            auto* img = b->Add<ReportImage>(QStringLiteral("QRImg") + QLatin1String(prefixo) + n, x, topo,
                                            kLargura / 2 - 8, altura - topo - 26);
            img->SetStretch(true);
            img->SetKeepAspect(true);
            img->SetCenter(true);
            auto* l = b->Add<ReportLabel>(QStringLiteral("QRLbLegenda") + QLatin1String(prefixo) + n, x, altura - 22,
                                          kLargura / 2 - 8, 16);
            l->SetFont(fonteValor());
            l->SetAlignment(Qt::AlignHCenter);
        }
        return b;
    };

    // Environment.
    QRGroupLotacao = QuickRep1->AddGroup(QStringLiteral("QRGroupLotacao"),
                                         m_adendo ? QStringLiteral("ID_Lotacao+Dsc_Lotacao+POSICAO_Lotacao+Opc_AdendoLotacao")
                                                  : QStringLiteral("ID_Lotacao+Dsc_Lotacao+POSICAO_Lotacao"),
                                         40);
    QRGroupLotacao->SetForceNewPage(true);
    ChildBandLotacao_Titulo = QRGroupLotacao->AddChild(QStringLiteral("ChildBandLotacao_Titulo"), 22);
    legenda(ChildBandLotacao_Titulo, 0, 0, 150, 22, QStringLiteral("Ambiente de Trabalho"));
    celula(ChildBandLotacao_Titulo, QStringLiteral("QRLbLotacao"), 150, 0, kLargura - 150, 22);
    ChildBandGHE = ChildBandLotacao_Titulo->AddChild(QStringLiteral("ChildBandGHE"), 38);
    legenda(ChildBandGHE, 0, 8, 150, 22, QStringLiteral("GHE"));
    celula(ChildBandGHE, QStringLiteral("QRLbGHE"), 150, 8, kLargura - 150, 22);
    Band* antesArea = ChildBandGHE;
    if (m_adendo) {
        ChildBandOrigemAdendoLotacao = ChildBandGHE->AddChild(QStringLiteral("ChildBandOrigemAdendoLotacao"), 25);
        origemStatus(ChildBandOrigemAdendoLotacao, 2, "QRLbOrigemLotacao", "QRLbStatusLotacao");
        antesArea = ChildBandOrigemAdendoLotacao;
    }
    ChildBandAreaAproximada = antesArea->AddChild(QStringLiteral("ChildBandAreaAproximada"), 42);
    legenda(ChildBandAreaAproximada, 0, 0, kLargura, 21, QStringLiteral("Descrição do Ambiente"));
    legenda(ChildBandAreaAproximada, 0, 21, 150, 21, QStringLiteral("Área Aproximada (m²)"));
    celula(ChildBandAreaAproximada, QStringLiteral("QRLbArea"), 150, 21, kLargura - 150, 21);
    ChildBandDescricaoAmbiente = ChildBandAreaAproximada->AddChild(QStringLiteral("ChildBandDescricaoAmbiente"), 84);
    {
        const std::pair<const char*, const char*> campos[] = {
            {"Pé Direito (m)", "QRLbPeDireito"}, {"Cobertura", "QRLbCobertura"}, {"Estrutura", "QRLbEstrutura"},
            {"Janela", "QRLbJanela"},             {"Piso", "QRLbPiso"},           {"Ventilação", "QRLbVentilacao"},
            {"Iluminação", "QRLbIluminacao"},
        };
        for (int i = 0; i < 7; ++i) {
            const double x = (i % 2) * meia;
            const double y = (i / 2) * 21;
            legenda(ChildBandDescricaoAmbiente, x, y, 100, 21, QString::fromUtf8(campos[i].first));
            celula(ChildBandDescricaoAmbiente, QLatin1String(campos[i].second), x + 100, y, meia - 100, 21);
        }
    }
    ChildBandLotacao_Compl = ChildBandDescricaoAmbiente->AddChild(QStringLiteral("ChildBandLotacao_Compl"), 21);
    legenda(ChildBandLotacao_Compl, 0, 0, kLargura, 21, QStringLiteral("Complemento"));
    ChildBandLotacao_ComplTexto = ChildBandLotacao_Compl->AddChild(QStringLiteral("ChildBandLotacao_ComplTexto"), 40);
    memo(ChildBandLotacao_ComplTexto, QStringLiteral("QRRichCompl_Ambiente"), 4, 4, kLargura - 8, 16, true);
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
    ChildBandLotacao_MedControle = m_medLotacao.titulo;
    ChildBandLotacao_MedContoleItem = m_medLotacao.itens;
    QRGroupLotacao->BeforePrint = [this](Band&, bool&) { QRGroupLotacaoBeforePrint(); };

    // Position.
    QRGroupCargo = QuickRep1->AddGroup(QStringLiteral("QRGroupCargo"),
                                       m_adendo ? QStringLiteral("ID_Cargo+Dsc_Cargo+POSICAO_Cargo+Opc_AdendoCargo")
                                                : QStringLiteral("ID_Cargo+Dsc_Cargo+POSICAO_Cargo"),
                                       8);
    ChildBandCargo_Titulo = QRGroupCargo->AddChild(QStringLiteral("ChildBandCargo_Titulo"), 22);
    legenda(ChildBandCargo_Titulo, 0, 0, 150, 22, m_adendo ? QStringLiteral("CARGO") : QStringLiteral("Cargo"));
    celula(ChildBandCargo_Titulo, QStringLiteral("QRLbCargo"), 150, 0, kLargura - 150, 22);
    ChildBandGHECargo = ChildBandCargo_Titulo->AddChild(QStringLiteral("ChildBandGHECargo"), 23);
    legenda(ChildBandGHECargo, 0, 0, 150, 22, QStringLiteral("GHE"));
    celula(ChildBandGHECargo, QStringLiteral("QRLbGHECargo"), 150, 0, kLargura - 150, 22);
    Band* antesAtividade = ChildBandGHECargo;
    if (m_adendo) {
        ChildBandOrigemAdendoCargo = ChildBandGHECargo->AddChild(QStringLiteral("ChildBandOrigemAdendoCargo"), 25);
        origemStatus(ChildBandOrigemAdendoCargo, 2, "QRLbOrigemCargo", "QRLbStatusCargo");
        antesAtividade = ChildBandOrigemAdendoCargo;
    }
    Band* atividade = antesAtividade->AddChild(QStringLiteral("ChildBandCargo_Atividade"), 21);
    legenda(atividade, 0, 0, kLargura - 200, 21, QStringLiteral("Atividade"));
    legenda(atividade, kLargura - 200, 0, 60, 21, QStringLiteral("CBO"));
    celula(atividade, QStringLiteral("QRLbCBO"), kLargura - 140, 0, 140, 21);
    Band* atividadeTexto = atividade->AddChild(QStringLiteral("ChildBandCargo_AtividadeTexto"), 22);
    memo(atividadeTexto, QStringLiteral("QRRichAtividade"), 4, 3, kLargura - 8, 16, true);
    Band* jornada = atividadeTexto->AddChild(QStringLiteral("ChildBandCargo_JornadaTotal"), 42);
    legenda(jornada, 0, 0, meia, 21, QStringLiteral("Jornada de Trabalho (hh:mm)"));
    legenda(jornada, meia, 0, meia, 21, QStringLiteral("Total de Funcionários"));
    celula(jornada, QStringLiteral("QRLbJornada"), 0, 21, meia, 21);
    celula(jornada, QStringLiteral("QRLbQtdeFunc"), meia, 21, meia, 21);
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
    legenda(QRGroupRisco, 0, 8, kLargura, 21, QStringLiteral("Identificação do Fator de Risco"));
    const double topoRisco = m_adendo ? 50 : 29;
    if (m_adendo)
        origemStatus(QRGroupRisco, 29, "QRLbOrigemRisco", "QRLbStatusRisco");
    legenda(QRGroupRisco, 0, topoRisco, 150, 21, QStringLiteral("Risco"));
    celula(QRGroupRisco, QStringLiteral("QRLbRisco"), 150, topoRisco, kLargura - 150, 21);
    ChildBandRisco_Titulo = QRGroupRisco->AddChild(QStringLiteral("ChildBandRisco_Titulo"), 22);
    legenda(ChildBandRisco_Titulo, 0, 0, 150, 22, QStringLiteral("Fator de Risco"));
    celula(ChildBandRisco_Titulo, QStringLiteral("QRLbAgente"), 150, 0, kLargura - 150, 22);
    Band* niveis = ChildBandRisco_Titulo->AddChild(QStringLiteral("ChildBandNiveisObtidos"), 84);
    {
        const double w = kLargura / 4;
        const std::pair<const char*, const char*> campos[] = {
            {"Níveis Obtidos", "QRLbNivelObtido"},          {"Exposição Diária (hh:mm)", "QRLbExposicao"},
            {"", "QRLbLimite"},                             {"Técnica Utilizada", "QRLbTecnica"},
            {"Frequência de Exposição", "QRLbFrequencia"}, {"Tipo Exposição", "QRLbTipoExposicao"},
            {"Equipamento Utilizado", "QRLbEquipamento"},  {"Grau Risco", "QRLbGrauRisco"},
        };
        for (int i = 0; i < 8; ++i) {
            const double x = (i % 4) * w;
            const double y = (i / 4) * 42;
            ReportLabel* cap = legenda(niveis, x, y, w, 21, QString::fromUtf8(campos[i].first));
            if (i == 2)
                cap->setObjectName(QStringLiteral("QRLbTituloLimite"));
            celula(niveis, QLatin1String(campos[i].second), x, y + 21, w, 21);
        }
    }
    m_fontes = lista(niveis, QStringLiteral("ChildBandRisco_FonGeradora"), QStringLiteral("ChildBandRisco_FonGaradoraItem"),
                     QStringLiteral("Fontes Geradoras"), duasColunas);
    m_meios = lista(m_fontes.itens, QStringLiteral("ChildBandRisco_MeiPropagacao"),
                    QStringLiteral("ChildBandRisco_MeiPropagacaoItem"), QStringLiteral("Meios de Propagação"),
                    duasColunas);
    m_vias = lista(m_meios.itens, QStringLiteral("ChildBandRisco_ViaPenetracao"),
                   QStringLiteral("ChildBandRisco_ViaPenetracaoItem"), QStringLiteral("Meios de Contato"), duasColunas);
    m_danos = lista(m_vias.itens, QStringLiteral("ChildBandRisco_PosDanSaude"),
                    QStringLiteral("ChildBandRisco_PosDanSaudeItem"), QStringLiteral("Possíveis Danos a Saúde"),
                    numeroDescricao);
    m_epi = lista(m_danos.itens, QStringLiteral("ChildBandRisco_EPI"), QStringLiteral("ChildBandRisco_EPIItem"),
                  QStringLiteral("Equipamento de Proteção Individual Existente"),
                  {{QStringLiteral("EPI"), kLargura - 200}, {QStringLiteral("CA"), 100},
                   {QStringLiteral("Eficaz (S/N)"), 100}});
    m_epc = lista(m_epi.itens, QStringLiteral("ChildBandRisco_EPC"), QStringLiteral("ChildBandRisco_EPCItem"),
                  QStringLiteral("Equipamento de Proteção Coletiva Existente"),
                  {{QStringLiteral("EPC"), kLargura - 100}, {QStringLiteral("Eficaz (S/N)"), 100}});
    m_medRisco = lista(m_epc.itens, QStringLiteral("ChildBandRisco_MedControle"),
                       QStringLiteral("ChildBandRisco_MedControleItem"),
                       m_adendo ? QStringLiteral("Medidas de Controle Propostas do Fator de Risco")
                                : QStringLiteral("Medidas de Controle Proposta do Fator de Risco"),
                       numeroDescricao);
    QRBandRisco_Footer = QRGroupRisco->AddFooter(QStringLiteral("QRBandRisco_Footer"), 40);
    legenda(QRBandRisco_Footer, 0, 0, kLargura, 18, QStringLiteral("Parecer Técnico do Fator de Risco"));
    memo(QRBandRisco_Footer, QStringLiteral("QRRichConc_PPRA"), 4, 21, kLargura - 8, 16);
    QRGroupRisco->BeforePrint = [this](Band&, bool&) { QRGroupRiscoBeforePrint(); };

    // The general opinion.
    QRBand5 = QuickRep1->AddBand(BandType::Summary, QStringLiteral("QRBand5"), 25);
    legenda(QRBand5, 0, 4, kLargura, 21, QStringLiteral("Parecer Técnico Geral do PPRA"));
    ChildBandConc_PPRA = QRBand5->AddChild(QStringLiteral("ChildBandConc_PPRA"), 28);
    memo(ChildBandConc_PPRA, QStringLiteral("QRRichConc_PPRAGeral"), 4, 4, kLargura - 8, 16, true);
    ChildBand1 = ChildBandConc_PPRA->AddChild(QStringLiteral("ChildBand1"), 0);
    ChildBand1->BeforePrint = [this](Band& b, bool&) {
        b.SetForceNewPage(!CdsFuncionariosTerceirizados->IsEmpty() && CdsEquipUtilizados->IsEmpty());
    };
}

void TQRFrm_PPRAAnexoI::CriaEquipamentos()
{
    QuickRepEquipUtilizados = fNovoRelatorio(this, "QuickRepEquipUtilizados", CdsEquipUtilizados);
    QuickRepEquipUtilizados->SetPrintIfEmpty(false);
    m_cabecalhos[1] = fCriaCabecalhoPrograma(
        QuickRepEquipUtilizados, m_adendo ? QStringLiteral("PPRA - TABELA I") : QStringLiteral("PPRA - TABELA I - 2"), this);
    DetailBandEquip_Utilizados =
        QuickRepEquipUtilizados->AddBand(BandType::Detail, QStringLiteral("DetailBandEquip_Utilizados"), 72);
    Band* d = DetailBandEquip_Utilizados;
    legenda(d, 0, 8, kLargura, 21, QStringLiteral("Equipamentos Utilizados nas Avaliações"));
    const double w[] = {218, 150, 150, 100, 100};
    const char* caps[] = {"Equipamento", "Fabricante / Marca", "Modelo", "Última Calibragem", "Vencimento"};
    const char* nomes[] = {"QRLbEquip_Descricao", "QRLbEquip_Fabricante", "QRLbEquip_Modelo", "QRLbEquip_Afericao",
                           "QRLbEquip_Validade"};
    double x = 0;
    for (int i = 0; i < 5; ++i) {
        legenda(d, x, 29, w[i], 21, QString::fromUtf8(caps[i]));
        celula(d, QLatin1String(nomes[i]), x, 50, w[i], 21);
        x += w[i];
    }
    d->BeforePrint = [this](Band&, bool&) { DetailBandEquip_UtilizadosBeforePrint(); };
    ChildBandEquipUtilizado_Especificacoes = d->AddChild(QStringLiteral("ChildBandEquipUtilizado_Especificacoes"), 21);
    legenda(ChildBandEquipUtilizado_Especificacoes, 0, 0, kLargura, 21, QStringLiteral("Especificações"));
    ChildBandEquipUtilizado_EspecificacoesItem =
        ChildBandEquipUtilizado_Especificacoes->AddChild(QStringLiteral("ChildBandEquipUtilizado_EspecificacoesItem"), 22);
    memo(ChildBandEquipUtilizado_EspecificacoesItem, QStringLiteral("QRRichEquip_Obs"), 4, 3, kLargura - 8, 16, true);
    QRBand8 = QuickRepEquipUtilizados->AddBand(BandType::Summary, QStringLiteral("QRBand8"), 0);
    QRBand8->BeforePrint = [this](Band& b, bool&) { b.SetForceNewPage(!CdsFuncionariosTerceirizados->IsEmpty()); };
}

// The outsourced employees: its bands and dataset are in place, but nothing
// selects its rows, so the report has none and prints nothing.
void TQRFrm_PPRAAnexoI::CriaTerceirizados()
{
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
    c->CreateDataSet();

    QuickRepFuncionariosTerceirizados = fNovoRelatorio(this, "QuickRepFuncionariosTerceirizados", nullptr);
    QuickRepFuncionariosTerceirizados->SetPrintIfEmpty(false);
    m_cabecalhos[2] =
        fCriaCabecalhoPrograma(QuickRepFuncionariosTerceirizados, QStringLiteral("PPRA - TABELA I - 3"), this);
    Band* t = QuickRepFuncionariosTerceirizados->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 29);
    legenda(t, 0, 8, kLargura, 21, QStringLiteral("FUNCIONÁRIOS TERCEIRIZADOS"));
    Band* d = QuickRepFuncionariosTerceirizados->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 21);
    const double w[] = {198, 100, 140, 140, 70, 70};
    const char* caps[] = {"Nome", "CPF", "Setor", "Cargo", "Admissão", "Demissão"};
    double x = 0;
    for (int i = 0; i < 6; ++i) {
        legenda(d, x, 0, w[i], 21, QString::fromUtf8(caps[i]));
        x += w[i];
    }
}

// --- Loading ---------------------------------------------------------------------------------

void TQRFrm_PPRAAnexoI::QRCompositeReport1AddReports(CompositeReport& c)
{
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
            throw AbortException();
        }
    });
    c.Clear();
    c.Add(QuickRep1);
    if (!CdsEquipUtilizados->IsEmpty())
        c.Add(QuickRepEquipUtilizados);
    if (!m_adendo)
        c.Add(QuickRepFuncionariosTerceirizados);
}

void TQRFrm_PPRAAnexoI::pCarregaAnexo()
{
    const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
    // The map's table: ID_Cliente;ID_MapRisco; the addendum's: ID_MapRisco;ID_Adendo.
    DM1->pRetornaDataSetServer(CdsPPRA, QString::fromUtf8(kSQLPPRA),
                               {{QStringLiteral("ID_MapRisco"), m_adendo ? (*p)[0] : (*p)[1]}});
    if (CdsPPRA->IsEmpty())
        throw Exception(QStringLiteral("O mapa de riscos não foi encontrado."));
    QVariantMap mapa{{QStringLiteral("ID_MapRisco"), inteiro(CdsPPRA, "ID_MAPRISCO")}};
    if (m_adendo)
        mapa.insert(QStringLiteral("ID_Adendo"), (*p)[1]);
    const auto nivel = [&mapa](int i) {
        QVariantMap v = mapa;
        v.insert(QStringLiteral("MR_Nivel"), i);
        return v;
    };
    // The addendum reads its own rows of each table (the condition given).
    const auto sql = [this](const QString& s, const char* sFiltro) {
        return m_adendo ? fComFiltro(s, QLatin1String(sFiltro)) : s;
    };
    const char* const levantamento = "X.ID_Levantamento = :ID_Adendo";
    const QString medidas = sql(QString::fromUtf8(kSQLMedControle), "MC.ID_Levantamento = :ID_Adendo");
    DM1->pRetornaDataSetServer(CdsAnexoPPRA, QString::fromUtf8(m_adendo ? kSQLAnexoAdendo : kSQLAnexoPPRA), mapa);
    DM1->pRetornaDataSetServer(CdsLotacoesAD, sql(QString::fromUtf8(kSQLLotacoesAD), "ML.ID_AdendoSeq = :ID_Adendo"),
                               mapa);
    DM1->pRetornaDataSetServer(CdsLotacoes_MedControle, medidas, nivel(2));
    DM1->pRetornaDataSetServer(CdsCargosAD, sql(QString::fromUtf8(kSQLCargosAD), "MC.ID_AdendoSeq = :ID_Adendo"), mapa);
    DM1->pRetornaDataSetServer(CdsCargos_MedControle, medidas, nivel(3));
    DM1->pRetornaDataSetServer(CdsRiscosAD, sql(QString::fromUtf8(kSQLRiscosAD), "R.ID_Adendo = :ID_Adendo"), mapa);
    DM1->pRetornaDataSetServer(
        CdsFonGeradoras,
        sql(fSQLListaRisco("Cli_MRFonGeradoras", "Fon_Geradoras", "ID_FonGeradora", "Descricao"), levantamento), mapa);
    DM1->pRetornaDataSetServer(
        CdsMeiPropagacao,
        sql(fSQLListaRisco("Cli_MRMeiPropagacao", "Mei_Propagacao", "ID_MeiPropagacao", "Descricao"), levantamento),
        mapa);
    DM1->pRetornaDataSetServer(
        CdsViaPenetracao,
        sql(fSQLListaRisco("Cli_MRViaPenetracao", "Via_Penetracao", "ID_ViaPenetracao", "Descricao"), levantamento),
        mapa);
    DM1->pRetornaDataSetServer(
        CdsPosDanSaude, sql(fSQLListaRisco("Cli_MRPosDanSaude", "Pos_DanSaude", "ID_PosDanSaude", "Descricao"), levantamento),
        mapa);
    DM1->pRetornaDataSetServer(
        CdsEPI, sql(fSQLListaRisco("Cli_MREPI", "EPI", "ID_EPI", "Descricao_Abrev", ", C.Nro_CA, X.Eficaz"), levantamento),
        mapa);
    DM1->pRetornaDataSetServer(
        CdsEPC, sql(fSQLListaRisco("Cli_MREPC", "EPC", "ID_EPC", "Descricao_Abrev", ", X.Eficaz"), levantamento), mapa);
    DM1->pRetornaDataSetServer(CdsRisco_MedControle, medidas, nivel(4));
    QString equipamentos = QString::fromUtf8(kSQLEquipUtilizados);
    if (m_adendo)
        equipamentos.replace(QStringLiteral("R.ID_Equipamento IS NOT NULL"),
                             QStringLiteral("R.ID_Equipamento IS NOT NULL AND R.ID_Levantamento = :ID_Adendo"));
    DM1->pRetornaDataSetServer(CdsEquipUtilizados, equipamentos, mapa);
    const QVariantMap soMapa{{QStringLiteral("ID_MapRisco"), mapa.value(QStringLiteral("ID_MapRisco"))}};
    DM1->pRetornaDataSetServer(CdsProfResp, QString::fromUtf8(m_adendo ? kSQLProfRespAdendo : kSQLProfResp), soMapa);
    DM1->pRetornaDataSetServer(CdsEmpresa, QString::fromUtf8(kSQLEmpresa), soMapa);
    DM1->pRetornaDataSetServer(CdsCliente, QString::fromUtf8(kSQLCliente), soMapa);

    const QString lotacao = QStringLiteral("ID_MapRisco;ID_Lotacao");
    const QString cargo = QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo");
    const QString risco = QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo;ID_Agente;ID_Levantamento");
    m_ixLotacoesAD = IndiceLinhas(CdsLotacoesAD, lotacao);
    m_ixLotacoesMed = IndiceLinhas(CdsLotacoes_MedControle, lotacao);
    m_ixCargosAD = IndiceLinhas(CdsCargosAD, cargo);
    m_ixCargosMed = IndiceLinhas(CdsCargos_MedControle, cargo);
    m_ixRiscosAD = IndiceLinhas(CdsRiscosAD, risco);
    m_ixFon = IndiceLinhas(CdsFonGeradoras, risco);
    m_ixMei = IndiceLinhas(CdsMeiPropagacao, risco);
    m_ixVia = IndiceLinhas(CdsViaPenetracao, risco);
    m_ixPos = IndiceLinhas(CdsPosDanSaude, risco);
    m_ixEPI = IndiceLinhas(CdsEPI, risco);
    m_ixEPC = IndiceLinhas(CdsEPC, risco);
    m_ixRiscoMed = IndiceLinhas(CdsRisco_MedControle, risco);

    pCabecalhoRodape();

    // The general opinion, or neither its title nor its text.
    auto* geral = ChildBandConc_PPRA->findChild<ReportMemo*>(QStringLiteral("QRRichConc_PPRAGeral"));
    const QString conclusao = texto(CdsPPRA, "Conc_PPRA");
    geral->SetText(conclusao.trimmed());
    QRBand5->SetHeight(conclusao.trimmed().isEmpty() ? 0 : 25);
    ChildBandConc_PPRA->SetHeight(conclusao.trimmed().isEmpty() ? 0 : 28);
    ChildBand1->SetHeight(0);
    QRBand8->SetHeight(0);
}

// The header and footer of the three reports: the signature of the
// professional responsible for the environmental records, the provider's
// labels and logo, the client's label (and the evaluated site) and logo.
void TQRFrm_PPRAAnexoI::pCabecalhoRodape()
{
    CabecalhoPrograma& c = m_cabecalhos[0];
    if (!CdsProfResp->IsEmpty())
        pAssinatura(CdsProfResp, texto(CdsProfResp, "Ass_ProfTec"), c.assinatura);
    if (!CdsEmpresa->IsEmpty()) {
        CdsEmpresa->FieldByName(QStringLiteral("CEP"))->SetEditMask(kMascaraCEP);
        c.endereco->SetCaption(fEnderecoCabecalho(CdsEmpresa));
        c.contato->SetCaption(fContatoCabecalho(CdsEmpresa));
        pLogoPrestador(int(inteiro(CdsEmpresa, "ID_Pessoa")), texto(CdsEmpresa, "Logotipop"), c.logoPrestador);
    }
    if (!CdsCliente->IsEmpty()) {
        c.cliente->SetCaption(
            fRotuloCliente(texto(CdsCliente, "Nome"), texto(CdsCliente, "Dsc_Local"), QStringLiteral("\r")));
        pLogoCliente(int(inteiro(CdsCliente, "ID_Pessoa")), texto(CdsCliente, "Logotipop"), c.logoCliente);
    }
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
    QVariantList valores;
    for (const char* const* k = Chaves; *k; ++k)
        valores << valor(CdsAnexoPPRA, *k);
    const QList<int> linhas = Indice.Linhas(valores);
    if (linhas.isEmpty())
        return false;
    Cds->SetRecNo(linhas.first());
    return true;
}

QList<int> TQRFrm_PPRAAnexoI::fLinhasRisco(const IndiceLinhas& Indice) const
{
    QVariantList valores;
    for (const char* k : {"ID_MapRisco", "ID_Lotacao", "ID_Cargo", "ID_Agente", "ID_Levantamento"})
        valores << valor(CdsAnexoPPRA, k);
    return Indice.Linhas(valores);
}

namespace {

const char* const kChavesLotacao[] = {"ID_MapRisco", "ID_Lotacao", nullptr};
const char* const kChavesCargo[] = {"ID_MapRisco", "ID_Lotacao", "ID_Cargo", nullptr};
const char* const kChavesRisco[] = {"ID_MapRisco", "ID_Lotacao", "ID_Cargo", "ID_Agente", "ID_Levantamento", nullptr};

template <typename T>
T* controle(Band* b, const char* nome)
{
    return b->findChild<T*>(QLatin1String(nome));
}

ReportLabel* rotulo(Band* b, const char* nome)
{
    return controle<ReportLabel>(b, nome);
}

// The photos of an environment or position: the first band shows photos 1
// and 2 when either is stored, the second photos 3 and 4; each stored photo
// is fetched with its legend, the others are left out.
void pFotos(ClientDataSet* Cds, bool bTemLinha, Band* Fotos, Band* Fotos2, double dAltura1, double dAltura2,
            const char* sPrefixo, qint64 iID_Cliente, qint64 iID_MapRisco, qint64 iID_Lotacao, qint64 iID_Cargo)
{
    Fotos->SetHeight(0);
    Fotos2->SetHeight(0);
    for (int n = 1; n <= 4; ++n) {
        Band* b = n <= 2 ? Fotos : Fotos2;
        auto* img = controle<ReportImage>(b, (QByteArray("QRImg") + sPrefixo + QByteArray::number(n)).constData());
        auto* leg = controle<ReportLabel>(
            b, (QByteArray("QRLbLegenda") + sPrefixo + QByteArray::number(n)).constData());
        img->Clear();
        img->SetEnabled(false);
        leg->SetCaption(QString());
        if (!bTemLinha)
            continue;
        const QByteArray sufixo = QByteArray::number(n).rightJustified(2, '0');
        if (!fFotoGuardada(Cds->FieldByName(QStringLiteral("Foto_") + QLatin1String(sufixo))->Value()))
            continue;
        b->SetHeight(n <= 2 ? dAltura1 : dAltura2);
        img->SetEnabled(true);
        fExcDownLoadJpgServer(fPastaFotos(iID_Cliente, iID_MapRisco), fArquivoFoto(iID_Lotacao, iID_Cargo, n), img);
        leg->SetCaption(Cds->FieldByName(QStringLiteral("Foto_Legenda") + QLatin1String(sufixo))->AsString());
    }
}

// A numbered list in one column: number and description.
void pListaNumerada(ClientDataSet* Cds, const char* sCampo, const QList<int>& linhas, Band* titulo, Band* itens,
                    const QList<ReportMemo*>& memos)
{
    for (ReportMemo* m : memos)
        m->Lines().clear();
    int n = 0;
    for (int l : linhas) {
        Cds->SetRecNo(l);
        ++n;
        memos[0]->Lines() << fNumeroItem(n);
        memos[1]->Lines() << texto(Cds, sCampo);
    }
    titulo->SetEnabled(n > 0);
    itens->SetEnabled(n > 0);
}

} // namespace

void TQRFrm_PPRAAnexoI::QRGroupLotacaoBeforePrint()
{
    ClientDataSet* a = CdsAnexoPPRA;
    const QString rotuloLotacao = fRotuloCodigo(texto(a, "Dsc_Lotacao"), texto(a, "codAmb"));
    rotulo(ChildBandLotacao_Titulo, "QRLbLotacao")->SetCaption(rotuloLotacao);
    ChildBandLotacao_Titulo->SetHeight(fAlturaRotuloBloco(rotuloLotacao));
    for (ReportControl* c : ChildBandLotacao_Titulo->Controls())
        c->SetHeight(ChildBandLotacao_Titulo->Height());

    const QString ghe = texto(a, "DSC_GHELotacao");
    rotulo(ChildBandGHE, "QRLbGHE")->SetCaption(ghe);
    QRGroupLotacao->SetHeight(ghe.isEmpty() ? 40 : 36);
    ChildBandGHE->SetHeight(ghe.isEmpty() ? 0 : m_adendo ? 19 : 38);
    if (m_adendo) {
        rotulo(ChildBandOrigemAdendoLotacao, "QRLbOrigemLotacao")
            ->SetCaption(fOrigemBloco(valor(a, "ID_LevantamentoLotacao"), valor(a, "ID_AdendoLotacao"),
                                      valor(a, "ID_AdendoSeqLotacao"), valor(a, "Opc_AdendoLotacao")));
        rotulo(ChildBandOrigemAdendoLotacao, "QRLbStatusLotacao")
            ->SetCaption(fStatusBloco(valor(a, "Opc_AdendoLotacao"), valor(a, "ID_LevantamentoLotacao"),
                                      valor(a, "ID_AdendoSeqLotacao")));
    }

    const bool temAD = fPosicionaDetalhe(CdsLotacoesAD, m_ixLotacoesAD, kChavesLotacao);
    ClientDataSet* d = CdsLotacoesAD;
    const auto campo = [&](const char* nome) { return temAD ? texto(d, nome) : QString(); };
    rotulo(ChildBandAreaAproximada, "QRLbArea")->SetCaption(campo("AREA"));
    ChildBandAreaAproximada->SetHeight(campo("AREA").isEmpty() ? 21 : 42);
    const std::pair<const char*, const char*> construcao[] = {
        {"QRLbPeDireito", "PEDIREITO"},         {"QRLbCobertura", "DSC_COBERTURA"},   {"QRLbEstrutura", "DSC_ESTRUTURA"},
        {"QRLbJanela", "DSC_JANELA"},           {"QRLbPiso", "DSC_PISO"},             {"QRLbVentilacao", "DSC_VENTILACAO"},
        {"QRLbIluminacao", "DSC_ILUMINACAO"},
    };
    for (const auto& [nome, f] : construcao)
        rotulo(ChildBandDescricaoAmbiente, nome)->SetCaption(campo(f));

    const QString complemento = campo("COMPL_AMBIENTE").trimmed();
    ChildBandLotacao_Compl->SetEnabled(!complemento.isEmpty());
    ChildBandLotacao_ComplTexto->SetEnabled(!complemento.isEmpty());
    controle<ReportMemo>(ChildBandLotacao_ComplTexto, "QRRichCompl_Ambiente")->SetText(complemento);

    pFotos(d, temAD, ChildBandLotacao_Fotos, ChildBandLotacao_Fotos2, 260, 235, "FotoLotacao",
           inteiro(CdsPPRA, "ID_CLIENTE"), inteiro(CdsPPRA, "ID_MAPRISCO"), inteiro(a, "ID_Lotacao"), 0);

    ClientDataSet* m = CdsLotacoes_MedControle;
    QVariantList chave{valor(a, "ID_MapRisco"), valor(a, "ID_Lotacao")};
    int n = 0;
    m_medLotacao.memos[1]->Lines().clear();
    m_medLotacao.memos[0]->Lines().clear();
    for (int l : m_ixLotacoesMed.Linhas(chave)) {
        m->SetRecNo(l);
        m_medLotacao.memos[0]->Lines() << fLinhaMedida(++n, texto(m, "DSC_MEDCONTROLE"));
    }
    ChildBandLotacao_MedControle->SetEnabled(n > 0);
    ChildBandLotacao_MedContoleItem->SetEnabled(n > 0);
}

void TQRFrm_PPRAAnexoI::ChildBandLotacao_ComplTextoBeforePrint(Band& b)
{
    auto* m = controle<ReportMemo>(&b, "QRRichCompl_Ambiente");
    // A longer text stretches the band with its memo.
    if (m && m->Lines().size() < 2)
        b.SetHeight(m_adendo ? fAlturaComplementoAdendo(int(m->Lines().size()), 0) : 40);
}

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
        QRGroupCargo->SetHeight(ghe.isEmpty() ? 44 : 36);
        rotulo(ChildBandOrigemAdendoCargo, "QRLbOrigemCargo")
            ->SetCaption(fOrigemBloco(valor(a, "ID_LevantamentoCargo"), valor(a, "ID_AdendoCargo"),
                                      valor(a, "ID_AdendoSeqCargo"), valor(a, "Opc_AdendoCargo")));
        rotulo(ChildBandOrigemAdendoCargo, "QRLbStatusCargo")
            ->SetCaption(fStatusCargo(valor(a, "Opc_AdendoCargo"), valor(a, "ID_LevantamentoCargo"),
                                      valor(a, "ID_AdendoSeqCargo"), valor(a, "ID_AdendoSeqRisco")));
    }

    const bool temAD = fPosicionaDetalhe(CdsCargosAD, m_ixCargosAD, kChavesCargo);
    ClientDataSet* d = CdsCargosAD;
    Band* atividade = (m_adendo ? ChildBandOrigemAdendoCargo : ChildBandGHECargo)->ChildBand();
    Band* atividadeTexto = atividade->ChildBand();
    Band* jornada = atividadeTexto->ChildBand();
    rotulo(atividade, "QRLbCBO")->SetCaption(temAD ? fCodigoCBO(texto(d, "Cod_CBO")) : QString());
    controle<ReportMemo>(atividadeTexto, "QRRichAtividade")
        ->SetText(temAD ? fAtividadeCargo(valor(d, "TIPO_ATIVLEV"), texto(d, "ATIV_LEV"), texto(d, "Ativ_CBO")).trimmed()
                        : QString());
    rotulo(jornada, "QRLbJornada")
        ->SetCaption(temAD ? fJornadaCargo(valor(d, "TIPO_JORNADA"), valor(d, "Jornada_Diaria"), valor(d, "Tipo_Reveza"),
                                           valor(d, "REGREVEZAX"), valor(d, "REGREVEZAY"))
                           : QString());

    // Head count: as surveyed, or counted from the active allocations.
    QString qtde;
    if (valor(CdsPPRA, "TIPO_QTDEFUNC").toInt() == 0 && !valor(CdsPPRA, "TIPO_QTDEFUNC").isNull()) {
        qtde = temAD ? texto(d, "QTDE_FUNCLEV") : QString();
    } else {
        DM1->pRetornaDataSetServer(CdsTmp, QString::fromUtf8(kSQLQtdeFunc),
                                   {{QStringLiteral("ID_MapRisco"), valor(a, "ID_MapRisco")},
                                    {QStringLiteral("ID_Lotacao"), valor(a, "ID_Lotacao")},
                                    {QStringLiteral("ID_Cargo"), valor(a, "ID_Cargo")}});
        qtde = texto(CdsTmp, "Qtde");
        CdsTmp->Close();
    }
    rotulo(jornada, "QRLbQtdeFunc")->SetCaption(qtde);

    pFotos(d, temAD, ChildBandCargo_Fotos, ChildBandCargo_Fotos2, 261, 235, "FotoCargo",
           inteiro(CdsPPRA, "ID_CLIENTE"), inteiro(CdsPPRA, "ID_MAPRISCO"), inteiro(a, "ID_Lotacao"),
           inteiro(a, "ID_Cargo"));

    ClientDataSet* m = CdsCargos_MedControle;
    int n = 0;
    m_medCargo.memos[0]->Lines().clear();
    m_medCargo.memos[1]->Lines().clear();
    for (int l : m_ixCargosMed.Linhas({valor(a, "ID_MapRisco"), valor(a, "ID_Lotacao"), valor(a, "ID_Cargo")})) {
        m->SetRecNo(l);
        m_medCargo.memos[0]->Lines() << fLinhaMedida(++n, texto(m, "DSC_MEDCONTROLE"));
    }
    ChildBandCargo_MedControle->SetEnabled(n > 0);
    ChildBandCargo_MedContoleItem->SetEnabled(n > 0);
}

void TQRFrm_PPRAAnexoI::QRGroupRiscoBeforePrint()
{
    ClientDataSet* a = CdsAnexoPPRA;
    rotulo(QRGroupRisco, "QRLbRisco")->SetCaption(texto(a, "DSC_RISCO"));
    const QString agente = fRotuloCodigo(texto(a, "DSC_AGENTE"), texto(a, "codFatRis"));
    const double alturaAgente = m_adendo ? fAlturaAgenteAdendo(agente) : fAlturaRotuloAgente(agente).altura;
    ChildBandRisco_Titulo->SetHeight(alturaAgente);
    for (ReportControl* c : ChildBandRisco_Titulo->Controls())
        c->SetHeight(alturaAgente);
    if (m_adendo) {
        rotulo(QRGroupRisco, "QRLbOrigemRisco")
            ->SetCaption(fOrigemRisco(valor(a, "ID_LevantamentoRisco"), valor(a, "ID_AdendoRisco"),
                                      valor(a, "ID_AdendoSeqRisco"), valor(a, "Opc_AdendoRisco")));
        rotulo(QRGroupRisco, "QRLbStatusRisco")
            ->SetCaption(fStatusRisco(valor(a, "Opc_AdendoRisco"), valor(a, "ID_LevantamentoRisco"),
                                      valor(a, "ID_AdendoSeqCargo")));
    }
    rotulo(ChildBandRisco_Titulo, "QRLbAgente")->SetCaption(agente);

    Band* niveis = ChildBandRisco_Titulo->ChildBand();
    const bool temAD = fPosicionaDetalhe(CdsRiscosAD, m_ixRiscosAD, kChavesRisco);
    ClientDataSet* d = CdsRiscosAD;
    const auto v = [&](const char* nome) { return temAD ? valor(d, nome) : QVariant(); };
    const auto t = [&](const char* nome) { return temAD ? texto(d, nome) : QString(); };
    rotulo(niveis, "QRLbNivelObtido")
        ->SetCaption(m_adendo ? fNivelObtidoAdendo(v("NIVEL_OBTIDO1"), v("NIVEL_OBTIDO2"), t("DSC_UNIMEDIDA"))
                              : fValorUnidade(v("NIVEL_OBTIDO1"), t("DSC_UNIMEDIDA")));
    const QString exposicao = fHoraMinuto(v("EXPOSICAO_DIARIA"));
    rotulo(niveis, "QRLbExposicao")->SetCaption(exposicao.isEmpty() ? QStringLiteral("N/A") : exposicao);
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

    // Sources, propagation and contact: numbered, read across two columns.
    for (auto [cds, ix, l] : {std::tuple{CdsFonGeradoras, &m_ixFon, &m_fontes},
                              {CdsMeiPropagacao, &m_ixMei, &m_meios},
                              {CdsViaPenetracao, &m_ixVia, &m_vias}}) {
        QStringList descricoes;
        for (int linha : fLinhasRisco(*ix)) {
            cds->SetRecNo(linha);
            descricoes << texto(cds, "DESCRICAO");
        }
        const ListaDuasColunas colunas = fListaDuasColunas(descricoes);
        l->memos[0]->SetLines(colunas.numerosEsquerda);
        l->memos[1]->SetLines(colunas.descricoesEsquerda);
        l->memos[2]->SetLines(colunas.numerosDireita);
        l->memos[3]->SetLines(colunas.descricoesDireita);
        l->titulo->SetEnabled(!descricoes.isEmpty());
        l->itens->SetEnabled(!descricoes.isEmpty());
    }
    pListaNumerada(CdsPosDanSaude, "DESCRICAO", fLinhasRisco(m_ixPos), m_danos.titulo, m_danos.itens, m_danos.memos);
    pListaNumerada(CdsRisco_MedControle, "DSC_MEDCONTROLE", fLinhasRisco(m_ixRiscoMed), m_medRisco.titulo,
                   m_medRisco.itens, m_medRisco.memos);

    // Protective equipment with its efficacy.
    for (auto [cds, ix, l, comCA] : {std::tuple{CdsEPI, &m_ixEPI, &m_epi, true}, {CdsEPC, &m_ixEPC, &m_epc, false}}) {
        for (ReportMemo* memoEP : l->memos)
            memoEP->Lines().clear();
        const QList<int> linhas = fLinhasRisco(*ix);
        for (int linha : linhas) {
            cds->SetRecNo(linha);
            int col = 0;
            l->memos[col++]->Lines() << texto(cds, "DESCRICAO");
            if (comCA)
                l->memos[col++]->Lines() << texto(cds, "Nro_CA");
            l->memos[col]->Lines() << fEficaz(valor(cds, "EFICAZ"));
        }
        l->titulo->SetEnabled(!linhas.isEmpty());
        l->itens->SetEnabled(!linhas.isEmpty());
    }

    // The risk's technical opinion in the group's footer.
    const QString parecer = t("CONC_PPRA").trimmed();
    QRBandRisco_Footer->SetEnabled(!parecer.isEmpty());
    controle<ReportMemo>(QRBandRisco_Footer, "QRRichConc_PPRA")->SetText(parecer);
}

void TQRFrm_PPRAAnexoI::DetailBandEquip_UtilizadosBeforePrint()
{
    ClientDataSet* e = CdsEquipUtilizados;
    Band* d = DetailBandEquip_Utilizados;
    rotulo(d, "QRLbEquip_Descricao")->SetCaption(texto(e, "DSC_EQUIPAMENTO"));
    rotulo(d, "QRLbEquip_Fabricante")->SetCaption(texto(e, "FABRICANTE"));
    rotulo(d, "QRLbEquip_Modelo")->SetCaption(texto(e, "MODELO"));
    const auto data = [e](const char* nome) {
        const Field* f = e->FieldByName(QLatin1String(nome));
        return f->IsNull() ? QString() : f->Value().toDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    rotulo(d, "QRLbEquip_Afericao")->SetCaption(data("DTA_AFERICAO"));
    rotulo(d, "QRLbEquip_Validade")->SetCaption(data("DTA_VALIDADE"));
    const QString obs = texto(e, "OBS").trimmed();
    ChildBandEquipUtilizado_Especificacoes->SetEnabled(!obs.isEmpty());
    ChildBandEquipUtilizado_EspecificacoesItem->SetEnabled(!obs.isEmpty());
    controle<ReportMemo>(ChildBandEquipUtilizado_EspecificacoesItem, "QRRichEquip_Obs")->SetText(obs);
}

#ifdef VEMO_PACOTE_ADENDO
VEMO_REGISTER_CLASS(TQRFrm_PPRAAdendoAnexoI);
#else
VEMO_REGISTER_CLASS(TQRFrm_PPRAAnexoI);
#endif

} // namespace vemo::packs

#include "moc_UQR_PPRAAnexoI.cpp"
