/*
 * Builds and prints the PPP form ("Perfil Profissiográfico Previdenciário") for one admission of
 * an employee. The constructor creates empty data sets and then the bands, with the value labels
 * left blank and named so that they can be found again later. No data is read until the report's
 * BeforePrint hook runs the statements below with the numbers taken from the form's hint. From
 * then on each band's BeforePrint handler copies the current record of its data set into the
 * labels. Tags on two data sets and a hint on one label carry state between rows and between
 * loads.
 */
#include "UQR_PPP.h"

#include "UPPPRegras.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/report/Units.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// --- Statements ------------------------------------------------------------------------------
// Every statement reads one admission, bound as :ID_Admissao; the activity
// source is bound as :Fonte.

// The admission of that client and employee with its current occupation,
// the client, the employee and the client's PPP settings.
const char* const kSQLPPP =
    "SELECT FA.ID_Admissao, FA.ID_Cliente, FA.ID_Funcionario, FA.Dta_Admissao, C.Nome AS Nome_Cliente,"
    " C.Nro_Docto AS CNPJ, CN.Cod_CNAE,"
    // The framing as the employee form keeps it (Deficiencia; Enq_Deficiencia
    // holds the kind).
    " CASE FAD.Deficiencia WHEN 0 THEN 'N/A' WHEN 1 THEN 'BR' WHEN 2 THEN 'PDH' END AS ENQ_DEFICIENCIA,"
    " F.Nome AS Nome_Funcionario, F.CCM_NIT AS NIT, PF.Dta_Nascimento,"
    " CASE PF.Sexo WHEN 0 THEN 'M' WHEN 1 THEN 'F' END AS SEXO, PF.Nro_CTPS, PF.Serie_CTPS, PF.UF_CTPS,"
    " FL.RegRevezaX, FL.RegRevezaY, CFG.Ex_Resultados, FAA.Obs_PPP"
    " FROM Func_Admissoes FA"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = FA.ID_Cliente"
    " INNER JOIN Pessoas F ON F.ID_Pessoa = FA.ID_Funcionario"
    " LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = FA.ID_Cliente"
    " LEFT JOIN CNAE CN ON CN.ID_CNAE = PJ.ID_CNAE"
    " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = FA.ID_Funcionario"
    " LEFT JOIN Func_Ad FAD ON FAD.ID_Funcionario = FA.ID_Funcionario"
    " LEFT JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao AND FL.ID_Ocupacao = FA.ID_Ocupacao"
    " LEFT JOIN Func_AdmissoesAd FAA ON FAA.ID_Admissao = FA.ID_Admissao"
    " LEFT JOIN Cli_PPPCfg CFG ON CFG.ID_Cliente = FA.ID_Cliente"
    " WHERE FA.ID_Cliente = :ID_Cliente AND FA.ID_Funcionario = :ID_Funcionario AND FA.ID_Admissao = :ID_Admissao";

// The occupations (section 13), only for a client with PPP settings.
const char* const kSQLLotacoes =
    "SELECT FL.ID_Ocupacao, FL.Dta_Inicio, FL.Dta_Final, C.Nro_Docto AS CNPJ, FL.ID_Local, LS.Nro_Docto AS SCNPJ,"
    " L.Descricao AS Dsc_Lotacao,"
    " CASE WHEN CAST(:Fonte AS integer) = 0 THEN CG.Descricao ELSE CBO.Nom_Ocup END AS DscCargo,"
    " CBO.Cod_CBO, FL.GFIP, FL.Cargo_Chefia"
    " FROM Func_Lotacoes FL"
    " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = FL.ID_Admissao"
    " INNER JOIN Cli_PPPCfg CFG ON CFG.ID_Cliente = FA.ID_Cliente"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = FA.ID_Cliente"
    " LEFT JOIN Cli_LotaSub LS ON LS.ID_Lotacao = FL.ID_Local"
    " LEFT JOIN Cli_Lotacoes L ON L.ID_Lotacao = FL.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = FL.ID_Cargo"
    " LEFT JOIN CBO_Ocupacoes CBO ON CBO.ID_CBO = FL.ID_CBO"
    " WHERE FL.ID_Admissao = :ID_Admissao"
    " ORDER BY FL.Dta_Inicio, FL.ID_Ocupacao";

// The order matters: pAdicionaCAT folds these rows two by two into CdsCAT, so the form reads left
// to right and then down by issue date, with the ID deciding between equal dates.
const char* const kSQLCATAux =
    "SELECT nrCat AS NrCAT, Dta_Emissao FROM CAT WHERE ID_Admissao = :ID_Admissao ORDER BY Dta_Emissao, ID_CAT";

// The activities (section 14); the CBO family is the one of the code's first four digits.
const char* const kSQLProfissiografia =
    "SELECT FL.ID_Ocupacao, FL.Dta_Inicio, FL.Dta_Final,"
    " CASE WHEN CAST(:Fonte AS integer) = 0 THEN FLA.Ativ_Lev ELSE CF.Descr_Familia END AS DscAtiv"
    " FROM Func_Lotacoes FL"
    " LEFT JOIN Func_LotacoesAd FLA ON FLA.ID_Ocupacao = FL.ID_Ocupacao"
    " LEFT JOIN CBO_Ocupacoes CBO ON CBO.ID_CBO = FL.ID_CBO"
    " LEFT JOIN CBO_Familia CF ON CF.Cod_Familia = substring(CBO.Cod_CBO from 1 for 4)"
    " WHERE FL.ID_Admissao = :ID_Admissao"
    " ORDER BY FL.Dta_Inicio, FL.ID_Ocupacao";

// The exposures marked for the PPP, one row per protective equipment (section 15).
const char* const kSQLRiscos =
    "SELECT FR.ID_OcupRisco, FR.ID_Agente, R.codFatRis, A.Descricao AS Dsc_Agente, FR.Dta_Inicio, FR.Dta_Final,"
    " FR.Nivel_Obtido1, FR.Nivel_Obtido2, U.Descricao AS UNIMEDIDA, T.Descricao AS TEC_UTILIZADA,"
    " CASE RE.Eficaz WHEN 0 THEN 'S' WHEN 1 THEN 'N' ELSE '' END AS EficazEPI,"
    " COALESCE(RE.Nro_CA, E.Nro_CA) AS Nro_CA,"
    " CASE FR.utilizEPC WHEN 2 THEN 'S' WHEN 1 THEN 'N' ELSE '' END AS EficazEPC"
    " FROM Func_LotaRiscos FR"
    " INNER JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = FR.ID_Ocupacao"
    " LEFT JOIN Func_LotaRiscosEPI RE ON RE.ID_OcupRisco = FR.ID_OcupRisco"
    " LEFT JOIN EPI E ON E.ID_EPI = RE.ID_EPI"
    " LEFT JOIN Agentes A ON A.ID_Agente = FR.ID_Agente"
    " LEFT JOIN Riscos R ON R.ID_Risco = FR.ID_Risco"
    " LEFT JOIN Uni_Medida U ON U.ID_UniMedida = FR.ID_UniMedida"
    " LEFT JOIN Tec_Utilizadas T ON T.ID_TecUtilizada = FR.ID_TecUtilizada"
    " WHERE FL.ID_Admissao = :ID_Admissao AND FR.PPP = 0"
    " ORDER BY FR.Dta_Inicio, FR.ID_Agente, FR.ID_OcupRisco, RE.ID_EPI";

// The EPI check-list of each occupation (item 15.9).
const char* const kSQLCheckList =
    "SELECT FL.ID_Ocupacao, FL.Dta_Inicio, FL.Dta_Final,"
    " CASE FL.ChkList1EPI WHEN 0 THEN '-' WHEN 1 THEN 'S' WHEN 2 THEN 'N' END AS ChkList1EPI,"
    " CASE FL.ChkList2EPI WHEN 0 THEN '-' WHEN 1 THEN 'S' WHEN 2 THEN 'N' END AS ChkList2EPI,"
    " CASE FL.ChkList3EPI WHEN 0 THEN '-' WHEN 1 THEN 'S' WHEN 2 THEN 'N' END AS ChkList3EPI,"
    " CASE FL.ChkList4EPI WHEN 0 THEN '-' WHEN 1 THEN 'S' WHEN 2 THEN 'N' END AS ChkList4EPI,"
    " CASE FL.ChkList5EPI WHEN 0 THEN '-' WHEN 1 THEN 'S' WHEN 2 THEN 'N' END AS ChkList5EPI"
    " FROM Func_Lotacoes FL WHERE FL.ID_Admissao = :ID_Admissao"
    " ORDER BY FL.Dta_Inicio, FL.ID_Ocupacao";

// The environmental responsibles of each occupation (section 16).
const char* const kSQLRespAmbiental =
    "SELECT FR.ID_Ocupacao, P.Nome AS Nome_Resposavel, P.CCM_NIT AS NIT, PC.Eng_Seguranca, PC.Nro_CREASeg,"
    " PC.UF_CREASeg, PC.ideOCSeg, PC.Eng_Ambiental, PC.Nro_CREAAmb, PC.UF_CREAAmb, PC.Tec_Seguranca, PC.Nro_SSST,"
    " PC.UF_SSST, PC.Medico, PC.Nro_CRM, PC.UF_CRM, PC.Enf_Trabalho, PC.Nro_COREN, PC.UF_COREN, FL.Dta_Inicio,"
    " FL.Dta_Final"
    " FROM Func_LotaResp FR"
    " INNER JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = FR.ID_Ocupacao"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = FR.ID_Responsavel"
    " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = FR.ID_Responsavel"
    " WHERE FL.ID_Admissao = :ID_Admissao"
    " ORDER BY FL.Dta_Inicio, FL.ID_Ocupacao, P.Nome";

// The results of the admission's exams marked for the PPP (section 17), when
// the system settings print exams in the PPP; a settings row of each
// provider company counts once.
const char* const kSQLExames =
    "SELECT AE.ID_Atendimento, AE.ID_Exame, AE.Dta_Exame,"
    " CASE A.Tipo_Exame WHEN 2 THEN 'A' WHEN 3 THEN 'P' WHEN 4 THEN 'R' WHEN 5 THEN 'M' WHEN 6 THEN 'D' END"
    " AS TIPO_EXAME,"
    " PR.Descricao AS Dsc_Exame, CASE WHEN AE.ordExame = 0 THEN 'R' ELSE 'S' END AS ordExame, AE.Resultado,"
    " AE.Estavel, AE.Ocupacional"
    " FROM Atend_Exames AE"
    " INNER JOIN Atendimentos A ON A.ID_Atendimento = AE.ID_Atendimento"
    " INNER JOIN Produtos PR ON PR.ID_Produto = AE.ID_Exame"
    " WHERE A.ID_Admissao = :ID_Admissao AND A.Tipo_Exame <> 7 AND AE.PPP = 0 AND AE.Resultado > 1"
    " AND EXISTS (SELECT 1 FROM Vemo_Cfg VC WHERE VC.PPP_Exames = 0)"
    " ORDER BY AE.Dta_Exame, AE.ID_Atendimento, PR.Descricao";

// The coordinating doctor of each occupation (section 18).
const char* const kSQLRespBiologico =
    "SELECT FL.ID_Ocupacao, P.Nome AS Nome_Resposavel, P.CCM_NIT AS NIT, PC.Nro_CRM, PC.UF_CRM, FL.Dta_Inicio,"
    " FL.Dta_Final"
    " FROM Func_Lotacoes FL"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = FL.ID_MedCoord"
    " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = FL.ID_MedCoord"
    " WHERE FL.ID_Admissao = :ID_Admissao"
    " ORDER BY FL.Dta_Inicio, FL.ID_Ocupacao";

// The legal representative (section 20): the one chosen in the admission's
// latest occupation that names one, else the client's PPP settings'.
const char* const kSQLRepresentante =
    "SELECT P.Nome AS Nome_Representante, P.CCM_NIT AS NIT FROM Pessoas P"
    " WHERE P.ID_Pessoa = COALESCE((SELECT FL.ID_ReprLegal FROM Func_Lotacoes FL"
    " WHERE FL.ID_Admissao = :ID_Admissao AND FL.ID_ReprLegal > 0"
    " ORDER BY FL.Dta_Inicio DESC, FL.ID_Ocupacao DESC LIMIT 1),"
    " (SELECT CFG.ID_ReprLegal FROM Cli_PPPCfg CFG WHERE CFG.ID_Cliente = :ID_Cliente))";

// Eleven digit places, so 12345678901 is laid out as 123.45678.90-1. Used for the employee's NIT
// in the administrative data.
const QString kMascaraNIT = QStringLiteral("999.99999.99-9;0; ");
// Six digit places, so 225142 is laid out as 2251-42.
const QString kMascaraCBO = QStringLiteral("9999-99;0; ");

// --- Layout ------------------------------------------------------------------------------------

constexpr double kLargura = 718;
// The default shade of titulo; the two subtitles in sections 15 and 17 replace it with white
// through the pointer titulo returns.
const QColor kCorTitulo(0xD9, 0xD9, 0xD9);

// The size is a double because several captions use 6.5 points. All text of the form takes its
// font from here, so the family is changed in this one place.
QFont fonte(double pontos, bool negrito = false)
{
    return ReportFont(QStringLiteral("Arial"), pontos, negrito ? fsBold : 0);
}

// The base of the other layout helpers. The name is what Rotulo and pTexto search for later, so a
// label that is filled at print time needs a unique one, while fixed texts may pass an empty name.
// The label belongs to the band; callers use the returned pointer only to adjust it.
ReportLabel* rotulo(Band* b, const QString& nome, double x, double y, double w, double h, const QString& texto = {},
                    const QFont& f = fonte(7))
{
    auto* l = b->Add<ReportLabel>(nome, x, y, w, h);
    l->SetFont(f);
    l->SetCaption(texto);
    l->SetWordWrap(true);
    return l;
}

// A shaded section title across the page.
ReportLabel* titulo(Band* b, double y, const QString& texto, double h = 14)
{
    // The title carries no name because its text is fixed. Callers that need another colour change
    // it on the returned label.
    ReportLabel* l = rotulo(b, QString(), 0, y, kLargura, h, texto, fonte(8, true));
    l->SetColor(kCorTitulo);
    l->Frame().SetAll(true);
    l->SetAlignment(Qt::AlignHCenter);
    return l;
}

// A framed column caption.
ReportLabel* legenda(Band* b, double x, double y, double w, double h, const QString& texto)
{
    ReportLabel* l = rotulo(b, QString(), x, y, w, h, texto, fonte(6.5, true));
    l->Frame().SetAll(true);
    return l;
}

// A framed field of the administrative data: caption on top, value below.
ReportLabel* campo(Band* b, const char* nome, double x, double y, double w, const QString& texto)
{
    // The box is 30 high and the value sits at 13 to 27 inside it, below the caption and clear of
    // the frame. Rows of fields are therefore placed 30 apart, as at 16, 46 and 76 in the
    // administrative data. The function returns the value label, not the caption.
    legenda(b, x, y, w, 30, texto);
    return rotulo(b, QLatin1String(nome), x + 3, y + 13, w - 6, 14, {}, fonte(8));
}

// The column captions of a sub-detail's header, side by side from x 0.
void colunas(Band* b, double y, double h, const QList<std::pair<QString, double>>& lista)
{
    // Each caption starts where the previous one ended, so widths of 120, 110 and 140 give
    // positions 0, 120 and 230. The widths of a full row must add up to kLargura (718), or the
    // table ends short of the titles or runs past them.
    double x = 0;
    for (const auto& [texto, w] : lista) {
        legenda(b, x, y, w, h, texto);
        x += w;
    }
}

// The value labels of a row, at the columns' positions, named.
void celulas(Band* b, double h, const QList<std::pair<const char*, double>>& lista)
{
    // The position is advanced in the same way as in colunas, so a list with the same widths falls
    // exactly under its captions. Labels are inset by 2 on each side to stay off the column edges.
    double x = 0;
    for (const auto& [nome, w] : lista) {
        // A null name leaves the column without a label but still counts its width, which lets the
        // caller put a memo there. Section 17 does this for the exam's description.
        if (nome)
            rotulo(b, QLatin1String(nome), x + 2, 1, w - 4, h - 2, {}, fonte(7))->SetAutoStretch(true);
        x += w;
    }
    // The rule lies on the last unit of the row and closes it across the page. Its name is derived
    // from the band's, so it differs from band to band.
    b->Add<ReportShape>(b->objectName() + QStringLiteral("Linha"), 0, h - 1, kLargura, 1)->SetShape(ShapeType::HorLine);
}

// Short form for reading a field as text; numbers, flags and dates that need their null state go
// through bruto instead.
QString valor(ClientDataSet* c, const char* campo)
{
    return fValorFicha(c, QLatin1String(campo));
}

// A null field becomes an invalid QVariant. Qt then converts it to 0 with toInt or toLongLong and
// to an invalid QDate with toDate, and the handlers rely on these results, for example to treat a
// missing ID_Local as none.
QVariant bruto(ClientDataSet* c, const char* campo)
{
    return fNuloFicha(c, QLatin1String(campo)) ? QVariant() : c->FieldByName(QLatin1String(campo))->Value();
}

// A null date arrives as an invalid QDate, so the period functions can tell an occupation or
// exposure without a final date from one that has ended.
QDate dataCampo(ClientDataSet* c, const char* campo)
{
    return bruto(c, campo).toDate();
}

// Works for any data set that has Dta_Inicio and Dta_Final; sections 13, 14, 16 and 18 share it.
// Sections 15 and 15.9 use their own functions because they also take the final exposure date from
// the parameters.
QString periodo(ClientDataSet* c)
{
    return fPeriodoPPP(dataCampo(c, "Dta_Inicio"), dataCampo(c, "Dta_Final"));
}

// The five questions of item 15.9.
const char* const kPerguntasEPI[5] = {
    "Foi tentada a implementação de medidas de proteção coletiva, de caráter administrativo ou de organização do "
    "trabalho, optando-se pelo EPI por inviabilidade técnica, insuficiência ou interinidade, ou ainda em caráter "
    "complementar ou emergencial.",
    "Foram observadas as condições de funcionamento e do uso ininterrupto do EPI ao longo do tempo, conforme "
    "especificação técnica do fabricante, ajustada às condições de campo.",
    "Foi observado o prazo de validade, conforme Certificado de Aprovação-CA do MTE.",
    "Foi observada a periodicidade de troca definida pelos programas ambientais, comprovada mediante recibo assinado "
    "pelo usuário em época própria.",
    "Foi observada a higienização.",
};

// The text holds accented letters in a plain char literal, so it has to be turned into a QString
// with fromUtf8. QLatin1String, used here for the names, would garble it. The same goes for the
// questions of 15.9 and the exam note.
const char* const kDeclaracao =
    "Declaramos, para todos os fins de direito, que as informações prestadas neste documento são verídicas e foram "
    "transcritas fielmente dos registros administrativos, das demonstrações ambientais e dos programas médicos de "
    "responsabilidade da empresa. É de nosso conhecimento que a prestação de informações falsas neste documento "
    "constitui crime de falsificação de documento público, nos termos do artigo 297 do Código Penal e, também, que "
    "tais informações são de caráter privativo do trabalhador, constituindo crime, nos termos da Lei nº 9.029, de 13 "
    "de abril de 1995, práticas discriminatórias decorrentes de sua exigibilidade por outrem, bem como de sua "
    "divulgação para terceiros, ressalvado quando exigida pelos órgãos públicos competentes.";

const char* const kNotaExames =
    "* Conforme resolução CFM Nº 1715 de 08/01/2004 e memo-circular conjunto INSS Nº 2 INSS/DIBEN/DIREP de "
    "15/01/2004  as informações médicas serão disponibilizadas para a pericia médica do INSS quando necessárias.";

// Both the height with which the remarks box is created and the base value given to
// fAlturaObservacaoPPP when the box is sized to its text.
constexpr double kAlturaObs = 90;

} // namespace

// Order matters here: the data sets come first because the report and its sub-details receive
// their pointers, and the report comes before the Cria methods because they add bands to it.
// Nothing reads the parameters at this point, so the hint may still be set after construction, as
// long as that happens before printing.
TQRFrm_PPP::TQRFrm_PPP()
{
    setObjectName(QStringLiteral("QRFrm_PPP"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Perfil Profissiográfico Previdenciário - PPP");
    SetCaption(sTitulo);
    // Pairs the address of each data set member with its object name, so creating and naming them
    // takes one loop. A new data set must be added to this list before it is used, or its pointer
    // stays unset.
    for (auto [cds, nome] : {std::pair{&CdsPPP, "CdsPPP"},
                             {&CdsLotacoes, "CdsLotacoes"},
                             {&CdsCATAux, "CdsCATAux"},
                             {&CdsCAT, "CdsCAT"},
                             {&CdsProfissiografia, "CdsProfissiografia"},
                             {&CdsRiscos, "CdsRiscos"},
                             {&CdsCheckList, "CdsCheckList"},
                             {&CdsRespAmbiental, "CdsRespAmbiental"},
                             {&CdsExames, "CdsExames"},
                             {&CdsRespBiologico, "CdsRespBiologico"},
                             {&CdsRepresentante, "CdsRepresentante"}})
        *cds = fNovoCdsFicha(this, nome);
    // This data set is filled by pAdicionaCAT and not by a statement, so its fields have to be
    // declared by hand. One row holds two CATs, matching the two pairs of columns in section 12.
    pCriaCamposFicha(CdsCAT,
                     {{"Nro_CAT1", FieldType::String, 40},
                      {"Dta_CAT1", FieldType::Date, 0},
                      {"Nro_CAT2", FieldType::String, 40},
                      {"Dta_CAT2", FieldType::Date, 0}},
                     QString());

    QuickRep1 = fNovoRelatorioFicha(this, sTitulo, CdsPPP);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;
    // Loading is tied to the print hook, so it happens again if the report is prepared again. Code
    // reached from here must therefore bear being run more than once; the tags of CdsRiscos and
    // CdsCATAux exist for that.
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };

    CriaCabecalho();
    CriaDadosAdministrativos();
    CriaSubDetalhes();
    CriaResumo();
}

// Only a direct child of the form is looked for. If there is none, findChild gives null and the
// delete does nothing; once deleted, the child leaves its parent's list, so a second call is
// harmless.
void TQRFrm_PPP::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

// The search descends through the report's bands, so labels are found wherever they sit, and with
// equal names only one of them would be reached. An unknown name gives null. Names must be plain
// ASCII because of QLatin1String.
ReportLabel* TQRFrm_PPP::Rotulo(const char* sNome) const
{
    return QuickRep1->findChild<ReportLabel*>(QLatin1String(sNome));
}

// The label is used without a null test, so the name must be that of one created in the Cria
// methods. Renaming a label means changing its handler as well, and the compiler does not notice a
// mismatch.
void TQRFrm_PPP::pTexto(const char* sNome, const QString& sTexto) const
{
    Rotulo(sNome)->SetCaption(sTexto);
}

// The guard at the top of the sub-detail handlers. Without a current record it clears the given
// labels, and the memo if there is one, and returns true so that the handler stops before reading
// fields. The clearing is needed because the same labels serve all rows and loads and would
// otherwise keep old text. A handler must list each label it fills.
bool TQRFrm_PPP::fLinhaEmBranco(ClientDataSet* Cds, std::initializer_list<const char*> rotulos, ReportMemo* memo) const
{
    if (Cds->Active() && !Cds->IsEmpty())
        return false;
    for (const char* n : rotulos)
        pTexto(n, QString());
    if (memo)
        memo->SetText(QString());
    return true;
}

// --- Bands -------------------------------------------------------------------------------------

void TQRFrm_PPP::CriaCabecalho()
{
    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 62);
    // The centred lines run from 110 to 608, which leaves the right-hand corner, from 610 on, to
    // the page number. Word wrap is turned off again because rotulo turns it on and these lines
    // are only 14 high.
    const auto centro = [cab](const char* nome, double y, const QString& texto, const QFont& f) {
        ReportLabel* l = rotulo(cab, QLatin1String(nome), 110, y, kLargura - 220, 14, texto, f);
        l->SetAlignment(Qt::AlignHCenter);
        l->SetWordWrap(false);
    };
    centro("QRLbAnexo", 2, QStringLiteral("ANEXO I"), fonte(8, true));
    centro("QRLbInstrucao", 16, QStringLiteral("INSTRUÇÃO NORMATIVA Nº 85 /PRES/INSS, DE 18 DE FEVEREIRO DE 2016"),
           fonte(7));
    centro("QRLbTituloPPP", 32, QStringLiteral("PERFIL PROFISSIOGRÁFICO PREVIDENCIÁRIO - PPP"), fonte(11, true));
    pCriaNroPagina(cab, kLargura - 108, 2, 108, 7);
    cab->Add<ReportShape>(QString(), 0, 56, kLargura, 2)->SetShape(ShapeType::HorLine);
}

void TQRFrm_PPP::CriaDadosAdministrativos()
{
    DetailBdFunciona = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBdFunciona"), 158);
    Band* b = DetailBdFunciona;
    // Boxes are laid out in rows whose widths add up to 718, for instance 170 + 448 + 100 in the
    // first. Widening one field means narrowing another in its row.
    titulo(b, 0, QStringLiteral("DADOS ADMINISTRATIVOS"));
    campo(b, "QRLbCNPJ", 0, 16, 170, QStringLiteral("1 - CNPJ do Domicílio Tributário/CEI"));
    campo(b, "QRLbNome_Cliente", 170, 16, 448, QStringLiteral("2 - Nome Empresa"));
    campo(b, "QRLbCNAE", 618, 16, 100, QStringLiteral("3 - CNAE"));
    campo(b, "QRLbNome_Funcionario", 0, 46, 448, QStringLiteral("4 - Nome do Trabalhador"));
    campo(b, "QRLbEnq_Deficiencia", 448, 46, 100, QStringLiteral("5 - BR/PDH"));
    campo(b, "QRLbNIT", 548, 46, 170, QStringLiteral("6 - NIT"));
    campo(b, "QRLbDta_Nascimento", 0, 76, 110, QStringLiteral("7 - Data do Nascimento"));
    campo(b, "QRLbSexo", 110, 76, 80, QStringLiteral("8 - Sexo (F/M)"));
    campo(b, "QRLbCTPS", 190, 76, 218, QStringLiteral("9 - CTPS (Nº, Série e UF)"));
    campo(b, "QRLbDta_Admissao", 408, 76, 110, QStringLiteral("10 - Data de Admissão"));
    campo(b, "QRLbRevezamento", 518, 76, 200, QStringLiteral("11 - Regime Revezamento"));
    titulo(b, 112, QStringLiteral("12 - CAT REGISTRADA"));
    const double meia = kLargura / 2;
    // Two CATs share a row, each with half the page: 110 for the date and 359 - 110 = 249 for the
    // number.
    colunas(b, 126, 16,
            {{QStringLiteral("12.1 - Data do Registro"), 110}, {QStringLiteral("12.2 - Número da CAT"), meia - 110},
             {QStringLiteral("12.1 - Data do Registro"), 110}, {QStringLiteral("12.2 - Número da CAT"), meia - 110}});
    // The captions of section 12 end at 126 + 16 = 142. Cutting the band there lets the CAT rows,
    // which belong to a separate sub-detail, follow their captions without a gap.
    b->SetHeight(142);
    b->BeforePrint = [this](Band&, bool&) { DetailBdFuncionaBeforePrint(); };
}

void TQRFrm_PPP::CriaSubDetalhes()
{
    // The sub-details are created in the order of the form's numbering, from 12 to 18. Each one
    // gets its data set, a header with title and captions, its value labels and a handler; section
    // 12 has no header of its own because its captions stand in the detail band.
    const double meia = kLargura / 2;

    // 12: the CAT rows.
    QRSubDetCAT = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetCAT"), CdsCAT, 16);
    celulas(QRSubDetCAT, 16, {{"QRLbDta_CAT1", 110}, {"QRLbNro_CAT1", meia - 110}, {"QRLbDta_CAT2", 110},
                              {"QRLbNro_CAT2", meia - 110}});
    QRSubDetCAT->BeforePrint = [this](Band&, bool&) { QRSubDetCATBeforePrint(); };

    // 13: environments and positions.
    const QList<std::pair<const char*, double>> lotacoes = {
        {"QRLbPeriodoLotacao", 120}, {"QRLbCNPJLotacao", 110}, {"QRLbSetor", 140}, {"QRLbCargo", 140},
        {"QRLbFuncao", 60},          {"QRLbCBO", 60},          {"QRLbGFIP", 88}};
    QRSubDetLotacoes = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetLotacoes"), CdsLotacoes, 18);
    // Headers share one pattern: 8 units of space above, the title from 8 to 22, then the captions
    // down to the bottom edge, here 22 + 24 = 46. A change in caption height has to be made in the
    // band's height too.
    Band* h = QRSubDetLotacoes->AddHeader(QStringLiteral("QRBandLotacoesCab"), 46);
    titulo(h, 8, QStringLiteral("13 - AMBIENTE DE TRABALHO E ATRIBUIÇÃO"));
    colunas(h, 22, 24,
            {{QStringLiteral("13.1 - Período"), 120}, {QStringLiteral("13.2 - CNPJ/CEI"), 110},
             {QStringLiteral("13.3 - Setor"), 140}, {QStringLiteral("13.4 - Cargo"), 140},
             {QStringLiteral("13.5 - Função"), 60}, {QStringLiteral("13.6 - CBO"), 60},
             {QStringLiteral("13.7 - GFIP"), 88}});
    celulas(QRSubDetLotacoes, 18, lotacoes);
    QRSubDetLotacoes->BeforePrint = [this](Band&, bool&) { QRSubDetLotacoesBeforePrint(); };

    // 14: the activities.
    QRSubDetProfissio = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetProfissio"), CdsProfissiografia, 18);
    h = QRSubDetProfissio->AddHeader(QStringLiteral("QRBandProfissioCab"), 40);
    titulo(h, 8, QStringLiteral("14 - PROFISSIOGRAFIA"));
    colunas(h, 22, 18,
            {{QStringLiteral("14.1 - Período"), 120}, {QStringLiteral("14.2 - Descrição das Atividades"), kLargura - 120}});
    // Only the period is a label. The description can be long, so it goes into a memo that starts
    // at 120 + 2, takes the rest of the width and stretches with its text.
    celulas(QRSubDetProfissio, 18, {{"QRLbPeriodoProfissio", 120}});
    QRMemoAtividade = QRSubDetProfissio->Add<ReportMemo>(QStringLiteral("QRMemoAtividade"), 122, 1, kLargura - 124, 16);
    QRMemoAtividade->SetFont(fonte(7));
    QRMemoAtividade->SetWordWrap(true);
    QRMemoAtividade->SetAutoStretch(true);
    QRMemoAtividade->SetAlignment(Qt::AlignJustify);
    QRSubDetProfissio->BeforePrint = [this](Band&, bool&) { QRSubDetProfissioBeforePrint(); };

    // 15: exposures to risk factors, one row per protective equipment.
    const QList<std::pair<QString, double>> riscos = {
        {QStringLiteral("15.1 - Período"), 118},        {QStringLiteral("15.2 -\nTipo"), 36},
        {QStringLiteral("15.3 - Fator de Risco"), 200}, {QStringLiteral("15.4 - Intens.\nConcentrac."), 100},
        {QStringLiteral("15.5 - Técnica Utilizada"), 112}, {QStringLiteral("15.6 - EPC\nEficaz(S/N)"), 52},
        {QStringLiteral("15.7 - EPI\nEficaz(S/N)"), 52}, {QStringLiteral("15.8 -\nCA EPI"), 48}};
    // This row does not use celulas because it has vertical rules and a height that changes from
    // record to record. The sizes given here are only starting values; pAlturaLinhaRisco sets them
    // again for each row.
    QRSubDetRiscos = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetRiscos"), CdsRiscos, FromMm(3.9) + 2);
    h = QRSubDetRiscos->AddHeader(QStringLiteral("QRBandRiscosCab"), 64);
    titulo(h, 8, QStringLiteral("15 - REGISTRO AMBIENTAIS"));
    titulo(h, 22, QStringLiteral("EXPOSIÇÃO A FATORES DE RISCOS"), 14)->SetColor(Qt::white);
    colunas(h, 36, 28, riscos);
    {
        // The names must stand in the same order as the captions in riscos, because both are read
        // with the same index. The efficacy of the EPC comes before that of the EPI.
        const char* nomes[] = {"QRLbPeriodoRisco", "QRLbTipoRisco", "QRLbAgente", "QRLbIntensidade", "QRLbTecnica",
                               "QRLbEficazEPC", "QRLbEficazEPI", "QRLbCA"};
        double x = 0;
        for (int i = 0; i < 8; ++i) {
            rotulo(QRSubDetRiscos, QLatin1String(nomes[i]), x + 2, 1, riscos[i].second - 4, FromMm(7.4), {}, fonte(7));
            x += riscos[i].second;
            // Eight columns need seven inner rules, so none is drawn after the last. The first
            // stands at 118, the end of the period column. The pointers are kept because
            // pAlturaLinhaRisco resizes the rules with the row.
            if (i < 7) {
                m_regrasRisco[i] = QRSubDetRiscos->Add<ReportShape>(QStringLiteral("QRShapeHFunSTFC%1").arg(i + 1), x,
                                                                    0, 1, FromMm(3.9));
                m_regrasRisco[i]->SetShape(ShapeType::VertLine);
            }
        }
        QRSubDetRiscos->Add<ReportShape>(QStringLiteral("QRShapeRiscoBase"), 0, FromMm(3.9) + 1, kLargura, 1)
            ->SetShape(ShapeType::HorLine);
    }
    QRSubDetRiscos->BeforePrint = [this](Band&, bool&) { QRSubDetRiscosBeforePrint(); };

    // 15.9: the EPI check-list of each occupation.
    QRSubDetCHKLISTEPI = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetCHKLISTEPI"), CdsCheckList, 140);
    {
        Band* b = QRSubDetCHKLISTEPI;
        titulo(b, 6, QStringLiteral("Atendimento aos requisitos das NR-06 e NR-09 do MTE pelos EPI informados"));
        rotulo(b, QStringLiteral("QRLbPeriodoChk"), 2, 22, 300, 14, {}, fonte(7, true));
        legenda(b, kLargura - 60, 22, 60, 14, QStringLiteral("(S/N)"))->SetAlignment(Qt::AlignHCenter);
        for (int i = 0; i < 5; ++i) {
            // Questions start at 38, 58, 78, 98 and 118, and the last ends at 138, inside the
            // band's height of 140. A sixth question would need a taller band, besides a new
            // label, field and loop limit.
            const double y = 38 + i * 20;
            rotulo(b, QString(), 2, y, kLargura - 66, 20, QString::fromUtf8(kPerguntasEPI[i]), fonte(6.5));
            // Named QRLbChk1 to QRLbChk5, matching the fields ChkList1EPI to ChkList5EPI, so that
            // the handler can derive both names from one number.
            ReportLabel* r = rotulo(b, QStringLiteral("QRLbChk%1").arg(i + 1), kLargura - 60, y, 60, 20, {}, fonte(8));
            r->SetAlignment(Qt::AlignHCenter);
            r->Frame().SetAll(true);
        }
    }
    QRSubDetCHKLISTEPI->BeforePrint = [this](Band&, bool&) { QRSubDetCHKLISTEPIBeforePrint(); };

    // 16 and 18: the responsibles.
    const QList<std::pair<QString, double>> resp16 = {
        {QStringLiteral("16.1 - Período"), 130}, {QStringLiteral("16.2 - NIT"), 110},
        {QStringLiteral("16.3 - Reg. Conselho de Classe"), 150},
        {QStringLiteral("16.4 - Nome de Profissional Legalmente Habilitado"), 328}};
    QRSubDetCliEngen = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetCliEngen"), CdsRespAmbiental, 18);
    h = QRSubDetCliEngen->AddHeader(QStringLiteral("QRBandCliEngenCab"), 40);
    titulo(h, 8, QStringLiteral("16 - RESPONSÁVEL PELOS REGISTROS AMBIENTAIS"));
    colunas(h, 22, 18, resp16);
    celulas(QRSubDetCliEngen, 18,
            {{"QRLbPeriodoEngen", 130}, {"QRLbNITEngen", 110}, {"QRLbRegEngen", 150}, {"QRLbNomeEngen", 328}});
    QRSubDetCliEngen->BeforePrint = [this](Band&, bool&) { QRSubDetCliEngenBeforePrint(); };

    // 17: exam results.
    QRSubDetExameAso = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetExameAso"), CdsExames, 28);
    h = QRSubDetExameAso->AddHeader(QStringLiteral("QRBandExamesCab"), 64);
    titulo(h, 8, QStringLiteral("17 - RESULTADOS DE MONITORAÇÃO BIOLÓGICA"));
    titulo(h, 22, QStringLiteral("EXAMES MÉDICOS CLÍNICOS E COMPLEMENTARES"))->SetColor(Qt::white);
    colunas(h, 36, 28,
            {{QStringLiteral("17.1 - Data"), 70}, {QStringLiteral("17.2 -\nTipo"), 40},
             {QStringLiteral("17.3 - Natureza"), 240}, {QStringLiteral("17.4 -\nExame"), 40},
             {QStringLiteral("17.5 - Indicação de Resultados"), 328}});
    celulas(QRSubDetExameAso, 28,
            {{"QRLbDta_Exame", 70}, {"QRLbTipo_Exame", 40}, {nullptr, 240}, {"QRLbOrdExame", 40}});
    // Fills the column skipped by the null name above: it starts at 70 + 40 + 2 = 112 and its
    // width is 240 - 4 = 236.
    QRMemoExame = QRSubDetExameAso->Add<ReportMemo>(QStringLiteral("QRMemoExame"), 112, 1, 236, 26);
    QRMemoExame->SetFont(fonte(7));
    QRMemoExame->SetWordWrap(true);
    // The six marks fill three columns of two lines, downwards first: 1 and 2 at x 392, 3 and 4 at
    // 500, 5 and 6 at 608. The order must agree with that of the list returned by fMarcasExamePPP.
    for (int i = 0; i < 6; ++i)
        rotulo(QRSubDetExameAso, QStringLiteral("QRLbMarca%1").arg(i + 1), 392 + (i / 2) * 108, 1 + (i % 2) * 13, 106,
               13, {}, fonte(6.5));
    Band* notaExames = QRSubDetExameAso->AddFooter(QStringLiteral("QRBandExamesRod"), 26);
    rotulo(notaExames, QStringLiteral("QRLbNotaExames"), 0, 2, kLargura, 24, QString::fromUtf8(kNotaExames), fonte(6.5));
    QRSubDetExameAso->BeforePrint = [this](Band&, bool&) { QRSubDetExameAsoBeforePrint(); };

    QRSubDetCliMedRe = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetCliMedRe"), CdsRespBiologico, 18);
    h = QRSubDetCliMedRe->AddHeader(QStringLiteral("QRBandCliMedReCab"), 40);
    titulo(h, 8, QStringLiteral("18 - RESPONSÁVEL PELA MONITORAÇÃO BIOLÓGICA"));
    colunas(h, 22, 18,
            {{QStringLiteral("18.1 - Período"), 130}, {QStringLiteral("18.2 - NIT"), 110},
             {QStringLiteral("18.3 - Reg. Conselho de Classe"), 150},
             {QStringLiteral("18.4 - Nome de Profissional Legalmente Habilitado"), 328}});
    celulas(QRSubDetCliMedRe, 18,
            {{"QRLbPeriodoMedRe", 130}, {"QRLbNITMedRe", 110}, {"QRLbRegMedRe", 150}, {"QRLbNomeMedRe", 328}});
    // The declaration is the footer of section 18 and so comes after its last row and ahead of the
    // summary band with the signatures. The text ends at 24 + 62 = 86, within the band's 88.
    Band* declaracao = QRSubDetCliMedRe->AddFooter(QStringLiteral("QRBandDeclaracao"), 88);
    titulo(declaracao, 8, QStringLiteral("RESPONSÁVEIS PELAS INFORMAÇÕES"));
    ReportLabel* d = rotulo(declaracao, QStringLiteral("QRLbDeclaracao"), 2, 24, kLargura - 4, 62,
                            QString::fromUtf8(kDeclaracao), fonte(7));
    d->SetAlignment(Qt::AlignJustify);
    QRSubDetCliMedRe->BeforePrint = [this](Band&, bool&) { QRSubDetCliMedReBeforePrint(); };

    // The official form keeps every section's table: a section without rows
    // prints one blank row under its headings.
    for (SubDetailBand* sub : {QRSubDetCAT, QRSubDetLotacoes, QRSubDetProfissio, QRSubDetRiscos, QRSubDetCHKLISTEPI,
                               QRSubDetCliEngen, QRSubDetExameAso, QRSubDetCliMedRe})
        sub->SetBlankRowIfEmpty(true);
}

void TQRFrm_PPP::CriaResumo()
{
    // The initial height covers the fixed part, the remarks box and a margin;
    // SummaryBand1BeforePrint replaces it once the length of the remarks is known.
    SummaryBand1 = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 120 + kAlturaObs + 4);
    Band* b = SummaryBand1;
    legenda(b, 0, 0, 120, 30, QStringLiteral("19 - Data Emissão PPP"));
    rotulo(b, QStringLiteral("QRLbDta_Emissao"), 3, 13, 114, 14, {}, fonte(8));
    legenda(b, 120, 0, kLargura - 120, 14, QStringLiteral("20 - REPRESENTANTE LEGAL DA EMPRESA"));
    campo(b, "QRLbNITRepresentante", 120, 14, 150, QStringLiteral("20.1 - NIT"));
    campo(b, "QRLbNomeRepresentante", 270, 14, kLargura - 270, QStringLiteral("20.2 - Nome"));
    legenda(b, 0, 44, kLargura / 2, 56, QString());
    legenda(b, kLargura / 2, 44, kLargura / 2, 56, QString());
    // Each half of the page is 359 wide. The words stand at 86 to 98, just above the lower edge of
    // the boxes, which end at 44 + 56 = 100, leaving the room above free for stamp and signature.
    for (const auto& [texto, x] : {std::pair{"(Carimbo)", 0.0}, std::pair{"(Assinatura)", kLargura / 2}})
        rotulo(b, QString(), x, 86, kLargura / 2, 12, QLatin1String(texto), fonte(7))->SetAlignment(Qt::AlignHCenter);
    titulo(b, 104, QStringLiteral("OBSERVAÇÕES"));
    // The rectangle and the memo are kept as members because their heights depend on the text. The
    // memo lies 4 inside on the left and right and 2 below the top edge.
    QRShape78 = b->Add<ReportShape>(QStringLiteral("QRShape78"), 0, 118, kLargura, kAlturaObs);
    QRShape78->SetShape(ShapeType::Rectangle);
    QRMemoObs = b->Add<ReportMemo>(QStringLiteral("QRMemoObs"), 4, 120, kLargura - 8, kAlturaObs - 4);
    QRMemoObs->SetFont(fonte(7));
    QRMemoObs->SetWordWrap(true);
    QRMemoObs->SetAlignment(Qt::AlignJustify);
    b->BeforePrint = [this](Band&, bool&) { SummaryBand1BeforePrint(); };
}

// --- Loading -----------------------------------------------------------------------------------

void TQRFrm_PPP::QuickRep1BeforePrint(Report& r)
{
    // Forgets the agent of the last row printed in an earlier pass. Otherwise a first row with the
    // same agent and start date would be taken for a continuation and lose its period, agent and
    // intensity.
    SetTag(CdsRiscos, 0);
    pCarregaDados(r, CdsPPP, [this] { pCarregaPPP(); });
}

void TQRFrm_PPP::pCarregaPPP()
{
    // The parameters are checked before the first statement runs, so a malformed string ends in an
    // exception and not in a form with empty sections.
    const std::optional<ParametrosPPP> p = fParametrosPPP(Hint(this));
    if (!p)
        throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
    const QVariantMap admissao{{QStringLiteral("ID_Admissao"), p->admissao}};
    // A copy with one more entry, for the two statements that name :Fonte. With 0 they take the
    // client's own job title and the activities recorded for the occupation; with another value
    // they take the CBO's occupation name and family description.
    QVariantMap fonte = admissao;
    fonte.insert(QStringLiteral("Fonte"), p->fonteAtividade);
    // The three IDs must belong together: the statement filters on client, employee and admission
    // at once, so an admission of someone else gives no row. The settings are joined with LEFT
    // JOIN, so a client without them still gets the administrative data.
    DM1->pRetornaDataSetServer(CdsPPP, QString::fromUtf8(kSQLPPP),
                               {{QStringLiteral("ID_Cliente"), p->cliente},
                                {QStringLiteral("ID_Funcionario"), p->funcionario},
                                {QStringLiteral("ID_Admissao"), p->admissao}});
    DM1->pRetornaDataSetServer(CdsLotacoes, QString::fromUtf8(kSQLLotacoes), fonte);
    DM1->pRetornaDataSetServer(CdsCATAux, QString::fromUtf8(kSQLCATAux), admissao);
    // CdsCAT is only appended to and is not emptied here, so filling it on each load would repeat
    // the CATs when the report is prepared again. The tag records that it has been filled; the
    // rows stay valid only while this form serves the same admission.
    if (Tag(CdsCATAux) == 0) {
        pAdicionaCAT();
        SetTag(CdsCATAux, 1);
    }
    DM1->pRetornaDataSetServer(CdsProfissiografia, QString::fromUtf8(kSQLProfissiografia), fonte);
    // An exposure with two pieces of equipment comes as two rows, and one without any as a single
    // row with those fields null. The statement's order by start date and agent keeps such rows
    // next to each other, which QRSubDetRiscosBeforePrint depends on.
    DM1->pRetornaDataSetServer(CdsRiscos, QString::fromUtf8(kSQLRiscos), admissao);
    DM1->pRetornaDataSetServer(CdsCheckList, QString::fromUtf8(kSQLCheckList), admissao);
    DM1->pRetornaDataSetServer(CdsRespAmbiental, QString::fromUtf8(kSQLRespAmbiental), admissao);
    // No rows come back when no settings row has PPP_Exames at 0, and section 17 then prints its
    // blank row. Exams whose Resultado is null, 0 or 1 are left out as well.
    DM1->pRetornaDataSetServer(CdsExames, QString::fromUtf8(kSQLExames), admissao);
    DM1->pRetornaDataSetServer(CdsRespBiologico, QString::fromUtf8(kSQLRespBiologico), admissao);
    // Both IDs are needed, the admission for the occupations and the client for the fallback. If
    // neither names a representative, the comparison is with null and no row matches, so item 20
    // stays blank.
    DM1->pRetornaDataSetServer(CdsRepresentante, QString::fromUtf8(kSQLRepresentante),
                               {{QStringLiteral("ID_Cliente"), p->cliente},
                                {QStringLiteral("ID_Admissao"), p->admissao}});
}

// Turns the list of CATs into rows of two. With three CATs the first pass stores 1 and 2, the
// second stores 3 and leaves the right-hand fields null, and the loop ends. With none, CdsCAT
// stays empty and section 12 prints its blank row.
void TQRFrm_PPP::pAdicionaCAT()
{
    CdsCATAux->First();
    while (!CdsCATAux->Eof()) {
        CdsCAT->Append();
        CdsCAT->FieldByName(QStringLiteral("Nro_CAT1"))->SetValue(bruto(CdsCATAux, "NrCAT"));
        CdsCAT->FieldByName(QStringLiteral("Dta_CAT1"))->SetValue(bruto(CdsCATAux, "Dta_Emissao"));
        // The right-hand half is filled only if this step finds another record; without the Eof
        // test an odd last CAT could be printed twice.
        CdsCATAux->Next();
        if (!CdsCATAux->Eof()) {
            CdsCAT->FieldByName(QStringLiteral("Nro_CAT2"))->SetValue(bruto(CdsCATAux, "NrCAT"));
            CdsCAT->FieldByName(QStringLiteral("Dta_CAT2"))->SetValue(bruto(CdsCATAux, "Dta_Emissao"));
        }
        CdsCAT->Post();
        CdsCATAux->Next();
    }
    // Appending leaves the cursor on the last row, so it is put back to the start before the
    // sub-detail reads the data set.
    CdsCAT->First();
}

// --- Printing ----------------------------------------------------------------------------------

void TQRFrm_PPP::DetailBdFuncionaBeforePrint()
{
    ClientDataSet* c = CdsPPP;
    pTexto("QRLbCNPJ", fMascaraFicha(valor(c, "CNPJ"), kMascaraCNPJ));
    pTexto("QRLbNome_Cliente", valor(c, "Nome_Cliente"));
    pTexto("QRLbCNAE", valor(c, "Cod_CNAE"));
    pTexto("QRLbNome_Funcionario", valor(c, "Nome_Funcionario"));
    pTexto("QRLbEnq_Deficiencia", valor(c, "ENQ_DEFICIENCIA"));
    pTexto("QRLbNIT", fMascaraFicha(valor(c, "NIT"), kMascaraNIT));
    pTexto("QRLbDta_Nascimento", fDataFicha(c, QStringLiteral("Dta_Nascimento")));
    pTexto("QRLbSexo", valor(c, "SEXO"));
    pTexto("QRLbCTPS", fCTPSPPP(valor(c, "Nro_CTPS"), valor(c, "Serie_CTPS"), valor(c, "UF_CTPS")));
    pTexto("QRLbDta_Admissao", fDataFicha(c, QStringLiteral("Dta_Admissao")));
    pTexto("QRLbRevezamento", fRevezamentoPPP(bruto(c, "RegRevezaX"), bruto(c, "RegRevezaY")));
}

void TQRFrm_PPP::QRSubDetCATBeforePrint()
{
    if (fLinhaEmBranco(CdsCAT, {"QRLbDta_CAT1", "QRLbNro_CAT1", "QRLbDta_CAT2", "QRLbNro_CAT2"}))
        return;
    pTexto("QRLbDta_CAT1", fDataFicha(CdsCAT, QStringLiteral("Dta_CAT1")));
    pTexto("QRLbNro_CAT1", valor(CdsCAT, "Nro_CAT1"));
    pTexto("QRLbDta_CAT2", fDataFicha(CdsCAT, QStringLiteral("Dta_CAT2")));
    pTexto("QRLbNro_CAT2", valor(CdsCAT, "Nro_CAT2"));
}

void TQRFrm_PPP::QRSubDetLotacoesBeforePrint()
{
    ClientDataSet* c = CdsLotacoes;
    if (fLinhaEmBranco(c, {"QRLbPeriodoLotacao", "QRLbCNPJLotacao", "QRLbSetor", "QRLbCargo", "QRLbFuncao", "QRLbCBO",
                           "QRLbGFIP"}))
        return;
    pTexto("QRLbPeriodoLotacao", periodo(c));
    // A missing ID_Local converts to 0 and counts as no sub-location, so the row shows the
    // client's own CNPJ. With an ID of 1 or more it shows the document number found in Cli_LotaSub
    // for that place.
    const bool semLocal = bruto(c, "ID_Local").toLongLong() < 1;
    pTexto("QRLbCNPJLotacao", fMascaraFicha(valor(c, semLocal ? "CNPJ" : "SCNPJ"), kMascaraCNPJ));
    pTexto("QRLbSetor", valor(c, "Dsc_Lotacao"));
    pTexto("QRLbCargo", valor(c, "DscCargo"));
    pTexto("QRLbFuncao", fFuncaoPPP(bruto(c, "Cargo_Chefia")));
    pTexto("QRLbCBO", fMascaraFicha(valor(c, "Cod_CBO"), kMascaraCBO));
    // An empty result is written out as "Em branco", so the reader can tell a considered blank
    // from a forgotten field. The blank row of an empty section does not get this text, since the
    // handler has returned by then.
    const QString gfip = fGFIPPPP(bruto(c, "GFIP"));
    pTexto("QRLbGFIP", gfip.isEmpty() ? QStringLiteral("Em branco") : gfip);
}

void TQRFrm_PPP::QRSubDetProfissioBeforePrint()
{
    if (fLinhaEmBranco(CdsProfissiografia, {"QRLbPeriodoProfissio"}, QRMemoAtividade))
        return;
    pTexto("QRLbPeriodoProfissio", periodo(CdsProfissiografia));
    QRMemoAtividade->SetText(valor(CdsProfissiografia, "DscAtiv"));
}

void TQRFrm_PPP::QRSubDetRiscosBeforePrint()
{
    ClientDataSet* c = CdsRiscos;
    const QDate finalExposicao = fFinalExposicaoPPP(Hint(this));
    // The labels still hold the previous row's text. They are cleared first because a continuation
    // row fills only the efficacy and CA columns and must leave the rest empty.
    for (const char* n : {"QRLbPeriodoRisco", "QRLbTipoRisco", "QRLbAgente", "QRLbIntensidade", "QRLbTecnica",
                          "QRLbEficazEPI", "QRLbCA"})
        pTexto(n, QString());
    // The dash is the default for an exposure without an answer on collective protection. It has
    // to be set before the blank-row test, which removes it again when the section has no data.
    pTexto("QRLbEficazEPC", QStringLiteral("-"));
    if (fLinhaEmBranco(c, {"QRLbEficazEPC"})) {
        // The height is set here too, because a tall row from an earlier pass would otherwise
        // leave its size on the blank one.
        pAlturaLinhaRisco(fAlturaLinhaRiscoMm(QString()));
        return;
    }
    ReportLabel* periodoRisco = Rotulo("QRLbPeriodoRisco");
    const int agente = bruto(c, "ID_Agente").toInt();
    const QString inicio = fDataFicha(c, QStringLiteral("Dta_Inicio"));
    const QString cA = valor(c, "Nro_CA");
    // Overwrites a column only when the record has an answer, so a missing one leaves the dash for
    // the EPC and an empty cell for the EPI. Both branches below need it, hence the lambda.
    const auto eficacia = [this, c] {
        if (!valor(c, "EficazEPC").isEmpty())
            pTexto("QRLbEficazEPC", valor(c, "EficazEPC"));
        if (!valor(c, "EficazEPI").isEmpty())
            pTexto("QRLbEficazEPI", valor(c, "EficazEPI"));
    };
    // The tag holds the agent and the label's hint the start date of the last exposure printed in
    // full. Two rows with agent 12 and the same start date thus give one full row and one with
    // only efficacy and CA. A tag of 0 means nothing printed yet, so a row without an agent is
    // always printed in full.
    if (Tag(c) != 0 && Tag(c) == agente && Hint(periodoRisco) == inicio) {
        // A further protective equipment of the exposure printed above.
        eficacia();
        pTexto("QRLbCA", cA.isEmpty() ? QStringLiteral("NA") : cA);
    } else {
        // Both marks are set together for the next row to compare with. The hint is kept as
        // formatted text, so the comparison must go on using the same fDataFicha result.
        SetTag(c, agente);
        SetHint(periodoRisco, inicio);
        periodoRisco->SetCaption(fPeriodoRiscoPPP(dataCampo(c, "Dta_Inicio"), dataCampo(c, "Dta_Final"), finalExposicao));
        pTexto("QRLbTipoRisco", fTipoRiscoPPP(valor(c, "codFatRis")));
        pTexto("QRLbAgente", valor(c, "Dsc_Agente"));
        pTexto("QRLbIntensidade",
               fIntensidadePPP(bruto(c, "Nivel_Obtido1"), bruto(c, "Nivel_Obtido2"), valor(c, "UNIMEDIDA")));
        const QString tecnica = valor(c, "TEC_UTILIZADA");
        pTexto("QRLbTecnica", tecnica.isEmpty() ? QStringLiteral("NA") : tecnica);
        eficacia();
        pTexto("QRLbCA", cA.isEmpty() ? QStringLiteral("NA") : cA);
    }
    // Measured from the record and not from the labels, so a continuation row, whose agent and
    // technique are left empty, gets the same height as the full row above it.
    pAlturaLinhaRisco(fAlturaLinhaRiscoMm(valor(c, "Dsc_Agente"), valor(c, "TEC_UTILIZADA")));
}

// Fits the whole risk row to one height given in millimetres: the rules, the texts, the band and
// the closing line. They must change together, or the rules would no longer meet the line below
// them.
void TQRFrm_PPP::pAlturaLinhaRisco(double dAlturaMm)
{
    const double altura = FromMm(dAlturaMm);
    for (ReportShape* s : m_regrasRisco)
        s->SetHeight(altura);
    // The row's texts as tall as the row: a long technique is not cut.
    for (const char* n : {"QRLbPeriodoRisco", "QRLbTipoRisco", "QRLbAgente", "QRLbIntensidade", "QRLbTecnica",
                          "QRLbEficazEPC", "QRLbEficazEPI", "QRLbCA"})
        Rotulo(n)->SetHeight(qMax(altura, FromMm(7.4)));
    // With the band at the height plus 2 and the closing line at the height plus 1, the line, 1
    // thick, lies on the band's last unit.
    QRSubDetRiscos->SetHeight(altura + 2);
    QuickRep1->findChild<ReportShape*>(QStringLiteral("QRShapeRiscoBase"))->SetTop(altura + 1);
}

void TQRFrm_PPP::QRSubDetCHKLISTEPIBeforePrint()
{
    ClientDataSet* c = CdsCheckList;
    if (fLinhaEmBranco(c, {"QRLbPeriodoChk", "QRLbChk1", "QRLbChk2", "QRLbChk3", "QRLbChk4", "QRLbChk5"}))
        return;
    pTexto("QRLbPeriodoChk",
           fPeriodoCheckListPPP(dataCampo(c, "Dta_Inicio"), dataCampo(c, "Dta_Final"), fFinalExposicaoPPP(Hint(this))));
    // One number builds both the label's and the field's name, so question 3 goes from ChkList3EPI
    // to QRLbChk3. The statement has already turned the stored codes into "-", "S" or "N".
    for (int i = 1; i <= 5; ++i)
        QuickRep1->findChild<ReportLabel*>(QStringLiteral("QRLbChk%1").arg(i))
            ->SetCaption(fValorFicha(c, QStringLiteral("ChkList%1EPI").arg(i)));
}

void TQRFrm_PPP::QRSubDetCliEngenBeforePrint()
{
    ClientDataSet* c = CdsRespAmbiental;
    if (fLinhaEmBranco(c, {"QRLbPeriodoEngen", "QRLbNITEngen", "QRLbNomeEngen", "QRLbRegEngen"}))
        return;
    pTexto("QRLbPeriodoEngen", periodo(c));
    pTexto("QRLbNITEngen", valor(c, "NIT"));
    pTexto("QRLbNomeEngen", valor(c, "Nome_Resposavel"));
    // Collects the flags and registration numbers of all the professions, since a person may have
    // several. The flags are passed raw to keep null apart from 0, and fRegistroConselhoPPP
    // decides which registration is printed.
    ProfissionalPPP p;
    p.engSeguranca = bruto(c, "Eng_Seguranca");
    p.ideOCSeg = bruto(c, "ideOCSeg");
    p.engAmbiental = bruto(c, "Eng_Ambiental");
    p.tecSeguranca = bruto(c, "Tec_Seguranca");
    p.medico = bruto(c, "Medico");
    p.enfTrabalho = bruto(c, "Enf_Trabalho");
    p.nroCREASeg = valor(c, "Nro_CREASeg");
    p.ufCREASeg = valor(c, "UF_CREASeg");
    p.nroCREAAmb = valor(c, "Nro_CREAAmb");
    p.ufCREAAmb = valor(c, "UF_CREAAmb");
    p.nroSSST = valor(c, "Nro_SSST");
    p.ufSSST = valor(c, "UF_SSST");
    p.nroCRM = valor(c, "Nro_CRM");
    p.ufCRM = valor(c, "UF_CRM");
    p.nroCOREN = valor(c, "Nro_COREN");
    p.ufCOREN = valor(c, "UF_COREN");
    pTexto("QRLbRegEngen", fRegistroConselhoPPP(p));
}

void TQRFrm_PPP::QRSubDetExameAsoBeforePrint()
{
    ClientDataSet* c = CdsExames;
    if (fLinhaEmBranco(c, {"QRLbDta_Exame", "QRLbTipo_Exame", "QRLbOrdExame", "QRLbMarca1", "QRLbMarca2", "QRLbMarca3",
                           "QRLbMarca4", "QRLbMarca5", "QRLbMarca6"},
                       QRMemoExame))
        return;
    pTexto("QRLbDta_Exame", fDataFicha(c, QStringLiteral("Dta_Exame")));
    pTexto("QRLbTipo_Exame", valor(c, "TIPO_EXAME"));
    QRMemoExame->SetText(valor(c, "Dsc_Exame"));
    pTexto("QRLbOrdExame", valor(c, "ordExame"));
    // The wording setting belongs to the client and so comes from CdsPPP, while the result comes
    // from the exam's own row. The loop below reads entries 0 to 5, so the list must have at least
    // six.
    const QStringList marcas = fMarcasExamePPP(valor(CdsPPP, "Ex_Resultados"), bruto(c, "Resultado"),
                                               bruto(c, "Estavel"), bruto(c, "Ocupacional"));
    for (int i = 0; i < 6; ++i)
        QuickRep1->findChild<ReportLabel*>(QStringLiteral("QRLbMarca%1").arg(i + 1))->SetCaption(marcas[i]);
}

void TQRFrm_PPP::QRSubDetCliMedReBeforePrint()
{
    ClientDataSet* c = CdsRespBiologico;
    if (fLinhaEmBranco(c, {"QRLbPeriodoMedRe", "QRLbNITMedRe", "QRLbRegMedRe", "QRLbNomeMedRe"}))
        return;
    pTexto("QRLbPeriodoMedRe", periodo(c));
    pTexto("QRLbNITMedRe", valor(c, "NIT"));
    // Number and state are joined directly, so 12345 and SP print as "CRM: 12345/SP". No choice of
    // council is needed as in section 16, because this section lists only the coordinating
    // doctors.
    pTexto("QRLbRegMedRe", QStringLiteral("CRM: ") + valor(c, "Nro_CRM") + u'/' + valor(c, "UF_CRM"));
    pTexto("QRLbNomeMedRe", valor(c, "Nome_Resposavel"));
}

void TQRFrm_PPP::SummaryBand1BeforePrint()
{
    // The issue date is the day on which the band is printed, not a stored one, so printing the
    // form again on another day changes it.
    pTexto("QRLbDta_Emissao", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The summary band has no blank-row guard of its own, so both data sets are tested here before
    // their fields are read.
    const bool representante = CdsRepresentante->Active() && !CdsRepresentante->IsEmpty();
    pTexto("QRLbNITRepresentante", representante ? valor(CdsRepresentante, "NIT") : QString());
    pTexto("QRLbNomeRepresentante", representante ? valor(CdsRepresentante, "Nome_Representante") : QString());
    const QString obs = CdsPPP->Active() && !CdsPPP->IsEmpty() ? valor(CdsPPP, "Obs_PPP") : QString();
    QRMemoObs->SetText(obs);
    // The box grows with the text and everything below follows from its height. At 90 the
    // rectangle runs from 118 to 208, the memo is 86 high and ends at 206, and the band is 210
    // high; at 150 the memo is 146 and the band 270.
    const double altura = fAlturaObservacaoPPP(obs, kAlturaObs);
    QRShape78->SetHeight(altura);
    QRMemoObs->SetHeight(altura - 4);
    SummaryBand1->SetHeight(118 + altura + 2);
}

VEMO_REGISTER_CLASS(TQRFrm_PPP);

} // namespace vemo::packs

#include "moc_UQR_PPP.cpp"
