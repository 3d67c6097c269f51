/*
 * Prints the physical examination form from one of three sources: a recorded attendance, employees
 * called for a periodic exam, or an appointment. Variante() selects the source, carrega loads it
 * and points the report and its groups at the right dataset, and dados() gives the handlers that
 * same dataset. The page header, the two groups and the detail then read the current row as the
 * report advances. QRGroup1 starts a sheet per person or attendance and QRGroup2 a heading per
 * question group, so rows of one group must arrive together. limpa resets the shared labels before
 * a sheet is filled.
 */
#include "UQR_ExFisico.h"

#include "core/UConvocacaoCampos.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/TextMeasure.h"
#include "platform/data/Errors.h"
#include "platform/ui/TagHint.h"

#include <QDate>

namespace vemo::packs {

namespace {

// Stands in a date label that has no value, leaving something to write on by hand.
const QString kSemData = QStringLiteral("___/___/_____");
// Right edge of the layout; positions plus widths of the rightmost labels come to this figure, for
// example 630 + 88.
constexpr double kLargura = 718;
constexpr int kLayoutExFisico = 2;

// The attendance's form: its physical examination, habits and measurements,
// the answers of its physical-exam questionnaire and the physicians. The
// answers are joined outer, so that an attendance without them still prints.
const char* const kSQLExFisico =
    "SELECT A.ID_Empresa, A.ID_Atendimento, AEX.PAS, AEX.PAD, "
    "(CASE AEX.Class_PA WHEN 0 THEN 'Sem Classificação' WHEN 1 THEN 'Pressão Baixa Hipotensão' "
    "WHEN 2 THEN 'Pressão Ótima' WHEN 3 THEN 'Pressão Normal' WHEN 4 THEN 'Pressão Limítrofe' "
    "WHEN 5 THEN 'Hipertensão Estagio 1' WHEN 6 THEN 'Hipertensão Estagio 2' WHEN 7 THEN 'Hipertensão Estagio 3' "
    "WHEN 8 THEN 'Hipertensão Sistólica Isolada' END) AS CLASS_PA, "
    "AEX.Freq_Cardiaca, AEX.Freq_Resp, AEX.Temperatura, AEX.Ativ_Fisica, AEX.Tipo_AtivFisica, AEX.Freq_AtivFisica, "
    "AEX.Beb_Alcoolica, AEX.Temp_BebAlcoolica, "
    "(CASE AEX.Freq_BebAlcoolica WHEN 0 THEN 'Nenhuma' WHEN 1 THEN 'Moderada' WHEN 2 THEN 'Exagerada' END) "
    "AS Freq_BebAlcoolica, "
    "AEX.Fumante, AEX.Temp_Fumante, AEX.Freq_Fumante, AEX.Usou_Droga, AEX.Tipo_Droga, AEX.Dta_IniDroga, "
    "AEX.Dta_FinDroga, AEX.Peso, AEX.Altura, AEX.IMC, "
    "(CASE AEX.Class_IMC WHEN 0 THEN 'Sem Classificação' WHEN 1 THEN 'Peso Abaixo do Normal' WHEN 2 THEN 'Normal' "
    "WHEN 3 THEN 'Pré-Obesidade' WHEN 4 THEN 'Obesidade Classe I' WHEN 5 THEN 'Obesidade Classe II' "
    "WHEN 6 THEN 'Obesidade Classe III' END) AS CLASS_IMC, "
    "(CASE AEX.Biotipo WHEN 0 THEN 'Misto' WHEN 1 THEN 'Endomorfo' WHEN 2 THEN 'Mesomorfo' WHEN 3 THEN 'Ectomorfo' "
    "END) AS BIOTIPO, "
    "AEX.Circ_Abdomen, AEX.Circ_Cintura, AEX.Circ_Quadril, AEX.Rel_CintQuadril, AEX.Dta_DUM, "
    "(CASE AEX.Class_DCV WHEN 0 THEN 'Nenhuma' WHEN 1 THEN 'Baixo' WHEN 2 THEN 'Médio' WHEN 3 THEN 'Alto' "
    "WHEN 4 THEN 'Iminente' END) AS CLASS_DCV, "
    "A.ID_Cliente, C.Nome AS Nome_Cliente, C.Tipo_Pessoa, C.Fantasia, C.Nro_Docto AS CNPJ, C.Tipo_End, C.Endereco, "
    "C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio, M.Nome AS Municipio, C.UF, C.Cep, "
    "A.ID_Funcionario, F.Nome AS Nome_Funcionario, F.IE_RG, F.Nro_Docto AS CPF, PF.Dta_Nascimento AS DTA_NASCIMENTO, "
    "(CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END) AS SEXO, "
    "A.ID_Local, CLS.Descricao AS Nome_Local, CLSA.Tipo_Pessoa AS STipo_Pessoa, CLSA.Nro_Docto AS SCNPJ, "
    "CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro, "
    "CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio, "
    "MS.Nome AS SMunicipio, CLSA.UF AS SUF, CLSA.Cep AS SCep, "
    "A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, A.ID_Cargo, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo, "
    "(CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho' "
    "WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END) AS Dsc_TipoExame, "
    "A.ID_Medico, ME.Nome AS Nome_ME, CFGME.Nro_CRM AS NroCRM_ME, CFGME.UF_CRM AS UFCRM_ME, CLIAD.Ass_MedExam, "
    "CFGME.Assinatura, CFGME.Img_Assinatura, "
    "RT.Nome AS Nome_RT, CFGRT.Nro_CRM AS NroCRM_RT, CFGRT.UF_CRM AS UFCRM_RT, "
    "CFGRT.Med_NroRegistro AS MedNroRegistro_RT, CFGRT.UF_NroRegistro AS UFNroRegistro_RT, "
    "AEFA.ID_PergGrupo, PG.Descricao AS GRUPO, AEFA.ID_Pergunta, PA.Descricao AS PERGUNTA, AEFAOBS.Obs, "
    "AEFA.Resposta, PA.RespostaSim, PA.RespostaNao, COALESCE(AEFA.Pos_Grup, 9999) AS Pos_Grup, "
    "COALESCE(AEFA.Pos_Perg, 9999) AS Pos_Perg, AE.Dta_Exame AS DTA_EXAME "
    "FROM Atendimentos A "
    "LEFT JOIN Atend_Exames AE ON AE.ID_Atendimento = A.ID_Atendimento AND AE.ID_Exame = A.Tipo_Exame "
    "INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente "
    "LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio "
    "INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario "
    "INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario "
    "INNER JOIN Cli_Ad CLIAD ON CLIAD.ID_Cliente = A.ID_Cliente "
    "LEFT JOIN Pessoas ME ON ME.ID_Pessoa = A.ID_Medico "
    "LEFT JOIN Prof_Cfg CFGME ON CFGME.ID_Profissional = A.ID_Medico "
    "LEFT JOIN Pessoas RT ON RT.ID_Pessoa = A.ID_RespTecnico "
    "LEFT JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = A.ID_RespTecnico "
    "LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao "
    "LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo "
    "LEFT JOIN Atend_ExFisAnam AEFA ON AEFA.ID_Atendimento = A.ID_Atendimento "
    "LEFT JOIN Perg_Grupos PG ON PG.ID_PergGrupo = AEFA.ID_PergGrupo "
    "LEFT JOIN Perg_Anamnese PA ON PA.ID_Pergunta = AEFA.ID_Pergunta "
    "LEFT JOIN Atend_ExFisico AEX ON AEX.ID_Atendimento = A.ID_Atendimento "
    "LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local "
    "LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao "
    "LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio "
    "LEFT JOIN Atend_ExFisObs AEFAOBS ON AEFAOBS.ID_Atendimento = A.ID_Atendimento "
    "AND AEFAOBS.ID_PergGrupo = AEFA.ID_PergGrupo AND AEFAOBS.ID_Pergunta = AEFA.ID_Pergunta "
    "WHERE A.ID_Atendimento = %1 "
    "ORDER BY A.ID_Atendimento, AEFA.Pos_Grup NULLS FIRST, AEFA.Pos_Perg NULLS FIRST";

QString sql(const char* texto)
{
    // Decoded as UTF-8 because the query holds accented texts that are printed, such as
    // 'Periódico'. The result is a QString so that arg can put the attendance in place of %1.
    return QString::fromUtf8(texto);
}

} // namespace

// Draws one layout for the three variants, at first bound to CdsExFisico. Pointers are kept to the
// controls that carrega later hides, retitles or binds to another dataset.
TQRFrm_ExFisico::TQRFrm_ExFisico()
{
    setObjectName(QStringLiteral("QRFrm_ExFisico"));
    SetCaption(QStringLiteral("Vemo® q5 - Exame Físico"));
    const auto novoCds = [this](const char* nome) { return fNovoCdsFicha(this, nome); };
    CdsExFisico = novoCds("CdsExFisico");
    CdsMapRisco = novoCds("CdsMapRisco");
    CdsExFisicoConv = novoCds("CdsExFisicoConv");
    CdsExFisicoConvAnamnese = novoCds("CdsExFisicoConvAnamnese");
    CdsExFisicoEmail = novoCds("CdsExFisicoEmail");
    // The convocation's rows, filled by the host.
    pDefineCamposExFisicoConv(*CdsExFisicoConv);
    // Builds the empty dataset from the field definitions made just before, so these must come
    // first. The rows are put in from outside before printing; the load step does not query this
    // dataset.
    CdsExFisicoConv->CreateDataSet();
    // Keeps an employee's rows side by side, as the group break needs. The id follows the name so
    // that two employees called Maria Silva, 10 and 25, do not have their questions mixed. Within
    // an employee the order is question group, then position.
    CdsExFisicoConv->SetIndexFieldNames(QStringLiteral("Nome_Funcionario;ID_Funcionario;ID_PergGrupo;Pos_Grup;Pos_Perg"));

    QuickRep1 = fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Exame Físico"), CdsExFisico);

    const QFont normal = ReportFont(QStringLiteral("Arial"), 8);
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 8, fsBold);
    RotulosFicha& R = m_rotulos;
    // Only the weight of the font passed is used; Legenda receives it as a flag. Giving a font of
    // another size here has no effect.
    const auto cap = [&](Band* b, double x, double y, double w, const QString& texto, const QFont& f) {
        return R.Legenda(b, x, y, w, texto, f.bold());
    };
    const auto val = [&](Band* b, const char* nome, double x, double y, double w) { return R.Valor(b, nome, x, y, w); };
    const auto par = [&](Band* b, const QString& titulo, const char* nome, double x, double y, double w) {
        return R.Par(b, titulo, nome, x, y, w);
    };

    // Page header: the letterhead goes above; issue date and attendance number.
    Band* ph = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 18);
    cap(ph, 0, 2, 50, QStringLiteral("Emissão:"), negrito);
    auto* emissao = ph->Add<ReportSysData>(QStringLiteral("QRSysData1"), 50, 2, 200, 14);
    emissao->SetData(SysDataKind::DateTime);
    emissao->SetFont(normal);
    // The caption and the number are kept as members because a convocation hides them both.
    QRLbAtendNro = R.Legenda(ph, "QRLbAtendNro", 560, 2, 70, QStringLiteral("Atend. Nº:"));
    QRLbIDAtend = val(ph, "QRLbIDAtend", 630, 2, 88);
    QRLbIDAtend->SetAlignment(Qt::AlignRight);
    Band* cb1 = ph->AddChild(QStringLiteral("ChildBand1"), 26);
    // Besides the title, this label carries the print mode in its Tag: carrega stores it there,
    // and fSemResultado and the page header read it back.
    QRLbFicha = cb1->Add<ReportLabel>(QStringLiteral("QRLbFicha"), 0, 4, kLargura, 18);
    QRLbFicha->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    QRLbFicha->SetAlignment(Qt::AlignHCenter);
    QRLbFicha->SetCaption(QStringLiteral("EXAME FÍSICO"));

    // The attendance (employee, appointment): a page each.
    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsExFisico.ID_Atendimento"), 34);
    // Starts a new page at a group break, so the sheets of two people never share one.
    QRGroup1->SetForceNewPage(true);
    pCriaEmpresaFicha(R, QRGroup1, 2);
    // The height of 32 appears again in the pPreencheEmpresaFicha call of QRGroup1BeforePrint.
    // Change both together.
    ChildBandLocal = QRGroup1->AddChild(QStringLiteral("ChildBandLocal"), 32);
    pCriaLocalFicha(R, ChildBandLocal);

    // Hangs from ChildBandLocal, so the printing order is client, work site, then the employee
    // with the measurements. The last caption starts at 298, within the 318 given here.
    Band* cb2 = ChildBandLocal->AddChild(QStringLiteral("ChildBand2"), 318);
    par(cb2, QStringLiteral("Funcionário:"), "QRLbNome_Funcionario", 0, 0, 440);
    par(cb2, QStringLiteral("Sexo:"), "QRLbSexo", 450, 0, 120);
    par(cb2, QStringLiteral("Idade:"), "QRLbIdade", 580, 0, 138);
    par(cb2, QStringLiteral("RG:"), "QRLbRG", 0, 16, 170);
    par(cb2, QStringLiteral("CPF:"), "QRLbCPF", 180, 16, 170);
    par(cb2, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 360, 16, 358);
    par(cb2, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 0, 32, 718);
    pCriaEnderecoFicha(R, cb2, 48);

    cap(cb2, 0, 86, 300, QStringLiteral("      ●  Sinais Vitais"), negrito);
    par(cb2, QStringLiteral("PA (mmHg):"), "QRLbPA", 0, 102, 170);
    par(cb2, QStringLiteral("Classificação PA:"), "QRLbClassPA", 180, 102, 290);
    par(cb2, QStringLiteral("Temperatura:"), "QRLbTemperatura", 480, 102, 238);
    par(cb2, QStringLiteral("Frequência Cardíaca (bpm):"), "QRLbFreqCardiaca", 0, 118, 230);
    par(cb2, QStringLiteral("FR (m/m):"), "QRLbFreqResp", 240, 118, 200);

    cap(cb2, 0, 140, 300, QStringLiteral("      ●  Qualidade de Vida"), negrito);
    // Prints "( )" as three labels so that the mark in the middle can be set to X or emptied
    // alone. The marca argument is the name under which QRGroup1BeforePrint finds it.
    const auto habito = [&](double y, const char* marca, const QString& titulo) {
        cap(cb2, 0, y, 8, QStringLiteral("("), normal);
        auto* x = val(cb2, marca, 8, y, 10);
        x->SetAlignment(Qt::AlignHCenter);
        x->SetFont(negrito);
        cap(cb2, 18, y, 8, QStringLiteral(")"), normal);
        cap(cb2, 28, y, 120, titulo, normal);
    };
    habito(156, "QRLbAtivFisicaX", QStringLiteral("Atividade Física"));
    par(cb2, QStringLiteral("Tipo:"), "QRLbTipoAtivFisica", 160, 156, 230);
    par(cb2, QStringLiteral("Frequência:"), "QRLbFreqAtivFisica", 400, 156, 318);
    habito(172, "QRLbBebAlcoolicaX", QStringLiteral("Bebida Alcoólica"));
    par(cb2, QStringLiteral("Tempo:"), "QRLbTempBebAlcoolica", 160, 172, 230);
    par(cb2, QStringLiteral("Frequência:"), "QRLbFreqBebAlcoolica", 400, 172, 318);
    habito(188, "QRLbFumanteX", QStringLiteral("Fumante"));
    par(cb2, QStringLiteral("Tempo:"), "QRLbTempFumante", 160, 188, 230);
    par(cb2, QStringLiteral("Frequência:"), "QRLbFreqFumante", 400, 188, 318);
    habito(204, "QRLbDrogaX", QStringLiteral("Drogas"));
    par(cb2, QStringLiteral("Tipo:"), "QRLbTipoDroga", 160, 204, 230);
    par(cb2, QStringLiteral("Início:"), "QRLbDtaIniDroga", 400, 204, 150);
    par(cb2, QStringLiteral("Término:"), "QRLbDtaFinDroga", 560, 204, 158);

    par(cb2, QStringLiteral("Peso (kg):"), "QRLbPeso", 0, 226, 170);
    par(cb2, QStringLiteral("Altura (mt):"), "QRLbAltura", 180, 226, 170);
    par(cb2, QStringLiteral("IMC:"), "QRLbIMC", 360, 226, 110);
    par(cb2, QStringLiteral("Classificação:"), "QRLbClassIMC", 480, 226, 238);
    par(cb2, QStringLiteral("Biótipo:"), "QRLbBiotipo", 0, 242, 170);
    par(cb2, QStringLiteral("Abdômen (cm):"), "QRLbCircAbdomen", 180, 242, 170);
    par(cb2, QStringLiteral("Cintura (cm):"), "QRLbCircCintura", 360, 242, 170);
    par(cb2, QStringLiteral("Quadril (cm):"), "QRLbCircQuadril", 540, 242, 178);
    par(cb2, QStringLiteral("Relação Cintura / Quadril:"), "QRLbRelCintQuadril", 0, 258, 290);
    par(cb2, QStringLiteral("Classificação de Risco de DCV:"), "QRLbClassDCV", 300, 258, 418);
    // Caption, value and underline are three controls that are shown or hidden together; limpa
    // shows them and the masculino lambda hides them.
    R.Legenda(cb2, "QRLbDUMLB", 0, 274, 45, QStringLiteral("D.U.M.:"));
    val(cb2, "QRLbDUM", 45, 274, 120);
    m_dumLinha = cb2->Add<ReportShape>(QStringLiteral("QRShpDUM"), 45, 287, 120, 1);
    m_dumLinha->SetShape(ShapeType::HorLine);
    auto* anamnese = cap(cb2, 0, 298, kLargura, QStringLiteral("Anamnese Física"), negrito);
    anamnese->SetAlignment(Qt::AlignHCenter);

    // Breaks when the question group changes within a sheet. Its expression names the dataset, so
    // carrega replaces it whenever another dataset is bound.
    QRGroup2 = QuickRep1->AddGroup(QStringLiteral("QRGroup2"), QStringLiteral("CdsExFisico.ID_PergGrupo"), 16);
    val(QRGroup2, "QRLbGrupoPerg", 0, 1, kLargura)->SetFont(negrito);

    Band* detalhe = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 15);
    val(detalhe, "QRLbPergunta", 10, 0, 330);
    val(detalhe, "QRLbResposta", 345, 0, 200);
    val(detalhe, "QRLbOBS", 550, 0, 168);

    // A footer of QRGroup1, not of the page: the exam date and signature close the sheet after the
    // person's last question.
    Band* rodapeGrupo = QRGroup1->AddFooter(QStringLiteral("QRBandGroupFooter1"), 110);
    par(rodapeGrupo, QStringLiteral("Data do Exame:"), "QRLbDtaExame", 0, 40, 200);
    // Centred over the signature rule: 420 + 200 / 2 and 370 + 300 / 2 are both 520. It ends at
    // 54, just above the rule at 56.
    ImgAssinatura_MedExaminador =
        rodapeGrupo->Add<ReportImage>(QStringLiteral("ImgAssinatura_MedExaminador"), 420, 4, 200, 50);
    // Stretching together with the kept aspect fits a signature of another size into the box
    // without distorting it, and centring places what remains.
    ImgAssinatura_MedExaminador->SetStretch(true);
    ImgAssinatura_MedExaminador->SetKeepAspect(true);
    ImgAssinatura_MedExaminador->SetCenter(true);
    rodapeGrupo->Add<ReportShape>(QStringLiteral("QRShpAssinatura"), 370, 56, 300, 1)->SetShape(ShapeType::HorLine);
    val(rodapeGrupo, "QRLbNomeMedExam", 370, 58, 300)->SetAlignment(Qt::AlignHCenter);
    val(rodapeGrupo, "QRLbCRMMedExam", 370, 72, 300)->SetAlignment(Qt::AlignHCenter);
    cap(rodapeGrupo, 370, 86, 300, QStringLiteral("Médico(a) Examinador(a)"), negrito)->SetAlignment(Qt::AlignHCenter);

    // Given a height here, then reduced to zero and disabled by carrega, so it takes no room at
    // the end of the report.
    SummaryBand1 = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 20);

    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 46);
    QRRichRespTecnico = rodape->Add<ReportRichText>(QStringLiteral("QRRichRespTecnico"), 0, 2, kLargura, 26);
    QRSysDataNro_Pagina = pCriaNroPaginaFicha(rodape, 568, 30, 150);

    // Handlers are bound last, once the controls they use exist. Only the detail handler gets the
    // print flag, because it is the one that leaves out rows.
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QuickRep1->OnApplyPrinterSettings = [this](ReportBase& r, QPrinter&, bool& cancela) {
        QuickRep1ApplyPrinterSettings(r, cancela);
    };
    ph->BeforePrint = [this](Band&, bool&) { PageHeaderBand1BeforePrint(); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
    QRGroup2->BeforePrint = [this](Band&, bool&) { QRGroup2BeforePrint(); };
    detalhe->BeforePrint = [this](Band&, bool& imprime) { DetailBand1BeforePrint(imprime); };
}

ReportLabel* TQRFrm_ExFisico::lb(const char* nome) const
{
    // Finds a label by the name it was registered with in the constructor. The name is plain text,
    // so a misspelling is not caught at compile time.
    return m_rotulos[nome];
}

void TQRFrm_ExFisico::texto(const char* nome, const QString& valor) const
{
    m_rotulos.Texto(nome, valor);
}

// The one place where the handlers learn which dataset is in force. The choice has to agree with
// the SetDataSet calls in carrega, or the labels would show rows other than those the report walks
// through.
ClientDataSet* TQRFrm_ExFisico::dados() const
{
    return DadosVariante(CdsExFisico, CdsExFisicoConv, CdsExFisicoEmail);
}

void TQRFrm_ExFisico::QuickRep1BeforePrint(Report& r)
{
    // Loading comes before the move to the first row. The convocation's dataset is filled outside
    // this class, so its cursor may stand anywhere; the Active test covers a dataset that is not
    // open after the load.
    carrega(r);
    // The first page's header reads the first row.
    if (dados()->Active())
        dados()->First();
}

// Loads the data of the current variant, fills the letterhead and, for the two variants that do
// not use CdsExFisico, binds the report and both groups to another dataset.
void TQRFrm_ExFisico::carrega(Report& r)
{
    // Collapsed as well as disabled, whatever the variant.
    SummaryBand1->SetHeight(0);
    SummaryBand1->SetEnabled(false);
    switch (Variante()) {
    case vdRegistro:
        pCarregaDados(
            r, CdsExFisico,
            [this] {
                // Four values are required though two are used: the second is the attendance and
                // the fourth the print mode. With too few or unreadable values the result tests
                // false and the load stops with an exception.
                const auto p = fParametrosInteiros(Hint(this), 4);
                if (!p)
                    throw Exception(kErroRelatorioUm);
                // The id has already been read as an integer, so it goes into the text without
                // quotes, at the single %1 of the query.
                DM1->pRetornaDataSetServer(CdsExFisico, sql(kSQLExFisico).arg((*p)[1]));
                // Comes after the query because the company of the letterhead is read from the
                // loaded row.
                pPreencheCabecalhoRodape(*QuickRep1, kLayoutExFisico,
                                         CdsExFisico->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
                // Has to be stored before the bands print: fSemResultado reads it to decide
                // between recorded results and a form to fill in by hand.
                SetTag(QRLbFicha, int((*p)[3]));
            },
            kErroRelatorioUm);
        break;
    case vdConvocacao:
        // No dataset is handed over, because the rows to print are already in CdsExFisicoConv.
        // This step fetches only what surrounds them: company data and question texts.
        pCarregaSemGuarda(r, nullptr, [this] {
            const auto p = fParametrosInteiros(Hint(this), 2);
            if (!p)
                throw Exception(kErroRelatorioUm);
            // Supplies what is common to the called employees: client, work site, examiner and
            // responsible physician. QRGroup1BeforePrint reads it beside the employee's own row.
            DM1->pRetornaDataSetServer(CdsMapRisco, fSQLMapRiscoFicha((*p)[0], (*p)[1]));
            CdsMapRisco->FieldByName(QStringLiteral("CNPJ"))->SetEditMask(kMascaraCNPJ);
            CdsMapRisco->FieldByName(QStringLiteral("Cep"))->SetEditMask(kMascaraCEP);
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutExFisico,
                                     CdsMapRisco->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
            // Dataset and expressions change together, since the expressions set in the
            // constructor name CdsExFisico and would not follow the rows now being printed.
            QuickRep1->SetDataSet(CdsExFisicoConv);
            // Name joined with id, so namesakes get separate sheets: Ana with id 12 gives "Ana12"
            // and Ana with id 30 gives "Ana30". It agrees with the first two fields of the index.
            QRGroup1->SetExpression(QStringLiteral("CdsExFisicoConv.Nome_Funcionario + CdsExFisicoConv.ID_Funcionario"));
            QRGroup2->SetExpression(QStringLiteral("CdsExFisicoConv.ID_PergGrupo"));
            // The number label gets no value in a convocation, so its caption goes too. The page
            // number is hidden along with them.
            QRLbAtendNro->SetEnabled(false);
            QRLbIDAtend->SetEnabled(false);
            QRSysDataNro_Pagina->SetEnabled(false);
            // Set once here, because the page header handler has no case for the convocation and
            // leaves the title as it finds it.
            QRLbFicha->SetCaption(QStringLiteral("EXAME FÍSICO - PERIÓDICO"));
            // Holds the wording of the yes and no answers, which the detail looks up per question.
            // It needs the company from CdsMapRisco, so it must follow that query.
            DM1->pRetornaDataSetServer(
                CdsExFisicoConvAnamnese,
                fSQLQuestionarioFicha(QStringLiteral("ID_AnamExFisico"),
                                      CdsMapRisco->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger()));
        });
        break;
    case vdAgendamento:
        // Here the first value is the company of the letterhead and the second selects the
        // appointment data.
        pCarregaSemGuarda(r, CdsExFisicoEmail, [this] {
            const auto p = fParametrosInteiros(Hint(this), 2);
            if (!p)
                throw Exception(kErroRelatorioUm);
            DM1->pRetornaDataSetServer(CdsExFisicoEmail, fSQLAgendamentoFicha((*p)[1], QStringLiteral("ID_AnamExFisico")));
            // As in the convocation, the dataset and both group expressions have to be switched as
            // one.
            QuickRep1->SetDataSet(CdsExFisicoEmail);
            QRGroup1->SetExpression(
                QStringLiteral("CdsExFisicoEmail.Nome_Funcionario + CdsExFisicoEmail.ID_Funcionario"));
            QRGroup2->SetExpression(QStringLiteral("CdsExFisicoEmail.ID_PergGrupo"));
            // The company comes from the parameters in this variant, not from a loaded row as in
            // the other two.
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutExFisico, int((*p)[0]));
        });
        break;
    default:
        break;
    }
}

// Returns the sheet to its blank state. The variants fill only what they have, so without this a
// value of the previous person could remain on the next sheet.
void TQRFrm_ExFisico::limpa()
{
    // Within this function the array hides the method dados(). A value label added to the sheet
    // should be listed here too, unless it needs a fallback text or is cleared by another handler.
    static const char* const dados[] = {
        "QRLbNome_Cliente",     "QRLbCNPJ",          "QRLbFantasia",      "QRLbNome_Local",
        "QRLbSCNPJ",         "QRLbNome_Funcionario", "QRLbSexo",          "QRLbIdade",         "QRLbRG",
        "QRLbCPF",           "QRLbDsc_Lotacao",      "QRLbDsc_Cargo",     "QRLbEndereco",      "QRLbEnd_Nro",
        "QRLbComplemento",   "QRLbBairro",           "QRLbMunicipio",     "QRLbUF",            "QRLbCep",
        "QRLbPA",            "QRLbClassPA",          "QRLbTemperatura",   "QRLbFreqCardiaca",  "QRLbFreqResp",
        "QRLbAtivFisicaX",   "QRLbTipoAtivFisica",   "QRLbFreqAtivFisica", "QRLbBebAlcoolicaX", "QRLbTempBebAlcoolica",
        "QRLbFreqBebAlcoolica", "QRLbFumanteX",      "QRLbTempFumante",   "QRLbFreqFumante",   "QRLbDrogaX",
        "QRLbTipoDroga",     "QRLbPeso",             "QRLbAltura",        "QRLbIMC",           "QRLbClassIMC",
        "QRLbBiotipo",       "QRLbCircAbdomen",      "QRLbCircCintura",   "QRLbCircQuadril",   "QRLbRelCintQuadril",
        "QRLbClassDCV",      "QRLbCRMMedExam",
    };
    for (const char* nome : dados)
        texto(nome, {});
    // Dates fall back to the writing line instead of an empty text, so a sheet without results can
    // be completed by hand.
    for (const char* nome : {"QRLbDtaIniDroga", "QRLbDtaFinDroga", "QRLbDUM", "QRLbDtaExame"})
        texto(nome, kSemData);
    texto("QRLbNomeMedExam", QStringLiteral("Assinatura e Carimbo"));
    // Undoes the hiding done for a man; otherwise a woman printed after him would lose the line.
    for (ReportControl* c : std::initializer_list<ReportControl*>{lb("QRLbDUMLB"), lb("QRLbDUM"), m_dumLinha})
        c->SetEnabled(true);
    // The image and the rich text keep their content between groups just as the labels do, so a
    // physician's signature must be removed before the next sheet.
    ImgAssinatura_MedExaminador->Clear();
    QRRichRespTecnico->SetDocument({});
}

// The title and the attendance number stand in the page header, which
// prints before the group of its page: they are read from the row the page
// starts with.
void TQRFrm_ExFisico::PageHeaderBand1BeforePrint()
{
    ClientDataSet* d = dados();
    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    texto("QRLbIDAtend", {});
    switch (Variante()) {
    case vdRegistro:
        // Without an attendance there is neither a type nor a number to show; the title keeps its
        // present text and the number stays empty.
        if (fNuloFicha(d, QStringLiteral("ID_Atendimento")))
            break;
        QRLbFicha->SetCaption(QStringLiteral("EXAME FÍSICO - ") + v("Dsc_TipoExame").toUpper());
        // Padded with zeros to seven digits: 1234 prints as "Nº 0001234". Seven is a minimum, so a
        // longer number is printed whole.
        texto("QRLbIDAtend",
              QStringLiteral("Nº ") + QStringLiteral("%1").arg(v("ID_Atendimento").toLongLong(), 7, 10, QLatin1Char('0')));
        break;
    case vdAgendamento:
        // Resets the title before the switch adds the type. The handler runs on each page, and
        // appending to the previous page's title would make it grow.
        if (Tag(QRLbFicha) == 0)
            QRLbFicha->SetCaption(QStringLiteral("EXAME FÍSICO "));
        // The codes match the Tipo_Exame cases of kSQLExFisico. Types 2 to 6 add a suffix, 7
        // replaces the title, and another value leaves it without a type.
        switch (v("Tipo_Exame").toInt()) {
        case 2:
            QRLbFicha->SetCaption(QRLbFicha->Caption() + QStringLiteral(" - ADMISSIONAL"));
            break;
        case 3:
            QRLbFicha->SetCaption(QRLbFicha->Caption() + QStringLiteral(" - PERIÓDICO"));
            break;
        case 4:
            QRLbFicha->SetCaption(QRLbFicha->Caption() + QStringLiteral(" - RETORNO AO TRABALHO"));
            break;
        case 5:
            QRLbFicha->SetCaption(QRLbFicha->Caption() + QStringLiteral(" - MUDANÇA DE FUNÇÃO"));
            break;
        case 6:
            QRLbFicha->SetCaption(QRLbFicha->Caption() + QStringLiteral(" - DEMISSIONAL"));
            break;
        case 7:
            QRLbFicha->SetCaption(QStringLiteral("ATESTADO DE SAÚDE"));
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void TQRFrm_ExFisico::QRGroup1BeforePrint()
{
    // First of all, because everything after it sets labels only where there is a value and relies
    // on the rest being blank.
    limpa();
    ClientDataSet* d = dados();
    // In a convocation the company data come from CdsMapRisco; in the other variants a single row
    // holds both. Below, v reads the person's row and e the company's.
    ClientDataSet* empresa = Variante() == vdConvocacao ? CdsMapRisco : d;
    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    const auto e = [empresa](const char* c) { return fValorFicha(empresa, QLatin1String(c)); };
    // True for a sheet to be filled in by hand. The recorded branch then leaves out the exam date,
    // the classifications and the examiner.
    const bool semResultado = fSemResultado(QRLbFicha);

    // Client and work site: the site's band and address when there is one.
    pPreencheEmpresaFicha(m_rotulos, empresa, ChildBandLocal, 32, QStringLiteral("Tipo_Pessoa"),
                          Variante() == vdConvocacao ? QStringLiteral("STipoPessoa") : QStringLiteral("STipo_Pessoa"));

    // Hides the line for the last menstruation. limpa shows it again at the start of the next
    // sheet.
    const auto masculino = [this] {
        for (ReportControl* c : std::initializer_list<ReportControl*>{lb("QRLbDUMLB"), lb("QRLbDUM"), m_dumLinha})
            c->SetEnabled(false);
    };

    switch (Variante()) {
    case vdRegistro: {
        if (!semResultado && !fNuloFicha(d, QStringLiteral("DTA_EXAME")))
            texto("QRLbDtaExame", fDataFicha(d, QStringLiteral("DTA_EXAME")));
        texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
        texto("QRLbSexo", v("SEXO"));
        // The age counts up to the exam date, so a later reprint shows the same age. Today is used
        // when the exam has no date, and without a birth date the label stays empty.
        if (!fNuloFicha(d, QStringLiteral("DTA_NASCIMENTO"))) {
            const QDate ref = fNuloFicha(d, QStringLiteral("DTA_EXAME"))
                                  ? QDate::currentDate()
                                  : d->FieldByName(QStringLiteral("DTA_EXAME"))->AsDate();
            texto("QRLbIdade", fIdade(d->FieldByName(QStringLiteral("DTA_NASCIMENTO"))->AsDate(), ref));
        }
        texto("QRLbRG", v("IE_RG"));
        texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
        texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
        texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
        // CLASS_PA is also NULL when the stored code is outside 0 to 8. Leaving here skips the
        // rest of the branch, including the examiner, the signature and the responsible physician.
        if (fNuloFicha(d, QStringLiteral("CLASS_PA")))
            break; // no physical examination recorded: the clinical section stays empty
        // Stored 0 means yes. NULL is tested first because it would read as 0 and tick a habit
        // nobody answered. The result tells the caller whether to print the details.
        const auto habito = [&](const char* flag, const char* marca) {
            const bool sim = !fNuloFicha(d, QLatin1String(flag)) && d->FieldByName(QLatin1String(flag))->AsInteger() == 0;
            if (sim)
                texto(marca, QStringLiteral("X"));
            return sim;
        };
        // Type and frequency are printed only beside a tick, so details left in the row of someone
        // who answered no do not appear.
        if (habito("Ativ_Fisica", "QRLbAtivFisicaX")) {
            texto("QRLbTipoAtivFisica", v("Tipo_AtivFisica"));
            texto("QRLbFreqAtivFisica", v("Freq_AtivFisica"));
        }
        if (habito("Beb_Alcoolica", "QRLbBebAlcoolicaX")) {
            texto("QRLbTempBebAlcoolica", v("Temp_BebAlcoolica"));
            texto("QRLbFreqBebAlcoolica", v("Freq_BebAlcoolica"));
        }
        if (habito("Fumante", "QRLbFumanteX")) {
            texto("QRLbTempFumante", v("Temp_Fumante"));
            texto("QRLbFreqFumante", v("Freq_Fumante"));
        }
        if (habito("Usou_Droga", "QRLbDrogaX")) {
            texto("QRLbTipoDroga", v("Tipo_Droga"));
            // A missing start or end keeps the writing line from limpa, so one date can be known
            // and the other left open.
            if (!fNuloFicha(d, QStringLiteral("Dta_IniDroga")))
                texto("QRLbDtaIniDroga", fDataFicha(d, QStringLiteral("Dta_IniDroga")));
            if (!fNuloFicha(d, QStringLiteral("Dta_FinDroga")))
                texto("QRLbDtaFinDroga", fDataFicha(d, QStringLiteral("Dta_FinDroga")));
        }
        // Diastolic first, then systolic.
        if (!v("PAD").isEmpty() && !v("PAS").isEmpty())
            texto("QRLbPA", v("PAD") + QStringLiteral(" X ") + v("PAS"));
        if (!semResultado)
            texto("QRLbClassPA", v("CLASS_PA"));
        // Tested for NULL so that the unit is not printed without a figure.
        if (!fNuloFicha(d, QStringLiteral("Temperatura")))
            texto("QRLbTemperatura", fNumeroFicha(d, QStringLiteral("Temperatura")) + QStringLiteral(" ºC"));
        texto("QRLbFreqCardiaca", v("Freq_Cardiaca"));
        texto("QRLbFreqResp", v("Freq_Resp"));
        texto("QRLbPeso", fNumeroFicha(d, QStringLiteral("Peso")));
        texto("QRLbAltura", fNumeroFicha(d, QStringLiteral("Altura")));
        texto("QRLbIMC", fNumeroFicha(d, QStringLiteral("IMC")));
        texto("QRLbClassIMC", v("CLASS_IMC"));
        if (!semResultado) {
            texto("QRLbBiotipo", v("BIOTIPO"));
            texto("QRLbClassDCV", v("CLASS_DCV"));
        }
        texto("QRLbCircAbdomen", fNumeroFicha(d, QStringLiteral("Circ_Abdomen")));
        texto("QRLbCircCintura", fNumeroFicha(d, QStringLiteral("Circ_Cintura")));
        texto("QRLbCircQuadril", fNumeroFicha(d, QStringLiteral("Circ_Quadril")));
        texto("QRLbRelCintQuadril", fNumeroFicha(d, QStringLiteral("Rel_CintQuadril")));
        // Compares with the text made by the CASE in the query, not with the stored code. Changing
        // 'Masculino' there would stop the line from being hidden. A woman without a date keeps
        // the blank to write on.
        if (v("SEXO") == QLatin1String("Masculino"))
            masculino();
        else if (!fNuloFicha(d, QStringLiteral("Dta_DUM")))
            texto("QRLbDUM", fDataFicha(d, QStringLiteral("Dta_DUM")));
        // Without an examiner, or on a sheet to fill in by hand, the name label keeps "Assinatura
        // e Carimbo" and the council number stays empty.
        if (!semResultado && !v("Nome_ME").isEmpty()) {
            texto("QRLbNomeMedExam", QStringLiteral("Dr(a). ") + v("Nome_ME"));
            texto("QRLbCRMMedExam", QStringLiteral("CRM: ") + v("NroCRM_ME") + QStringLiteral("/") + v("UFCRM_ME"));
        }
        // FindField gives null for an absent column, so a missing column and a NULL image both end
        // as an empty byte array.
        const Field* imagem = d->FindField(QStringLiteral("Img_Assinatura"));
        pImagemAssinatura(RegraAssinatura::ExameFisico, v("Ass_MedExam"), v("Assinatura"),
                          imagem && !imagem->IsNull() ? imagem->AsBytes() : QByteArray(), semResultado,
                          ImgAssinatura_MedExaminador);
        pAssinaturaMedicos(d, nullptr, QRRichRespTecnico);
        break;
    }
    case vdConvocacao: {
        texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
        texto("QRLbSexo", v("SEXO"));
        // A convocation has no exam date yet, so the age is that of the day of printing.
        if (!fNuloFicha(d, QStringLiteral("Dta_Nascimento")))
            texto("QRLbIdade",
                  fIdade(d->FieldByName(QStringLiteral("Dta_Nascimento"))->AsDate(), QDate::currentDate()));
        texto("QRLbRG", v("RG"));
        texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
        texto("QRLbDsc_Lotacao", v("Dsc_Amb"));
        texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
        // Examiner and responsible physician come from the company's row, so they are the same on
        // the sheets of the whole convocation.
        if (!e("Nome_ME").isEmpty()) {
            texto("QRLbNomeMedExam", QStringLiteral("Dr(a). ") + e("Nome_ME"));
            texto("QRLbCRMMedExam", QStringLiteral("CRM: ") + e("NroCRM_ME") + QStringLiteral("/") + e("UFCRM_ME"));
        }
        pAssinaturaMedicos(CdsMapRisco, nullptr, QRRichRespTecnico);
        break;
    }
    case vdAgendamento: {
        texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
        // Here the stored code is read directly. NULL becomes -1 because it would otherwise read
        // as 0, which is Masculino, and also hide the line below. With -1 the label is empty.
        const int sexo = fNuloFicha(d, QStringLiteral("Sexo")) ? -1 : d->FieldByName(QStringLiteral("Sexo"))->AsInteger();
        texto("QRLbSexo", sexo == 0 ? QStringLiteral("Masculino") : sexo == 1 ? QStringLiteral("Feminino") : QString());
        // The age is that on the day of the appointment, so both dates are needed; without either
        // one the label stays empty.
        if (!fNuloFicha(d, QStringLiteral("Dta_Nascimento")) && !fNuloFicha(d, QStringLiteral("Dta_Agendamento")))
            texto("QRLbIdade", fIdade(d->FieldByName(QStringLiteral("Dta_Nascimento"))->AsDate(),
                                      d->FieldByName(QStringLiteral("Dta_Agendamento"))->AsDate()));
        texto("QRLbRG", v("RG"));
        texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
        texto("QRLbDsc_Lotacao", v("Dsc_Amb"));
        texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
        // The appointment's date is printed as the exam date.
        texto("QRLbDtaExame", fDataFicha(d, QStringLiteral("Dta_Agendamento")));
        if (sexo == 0)
            masculino();
        pAssinaturaMedicos(d, nullptr, QRRichRespTecnico);
        break;
    }
    default:
        break;
    }
}

void TQRFrm_ExFisico::QRGroup2BeforePrint()
{
    ClientDataSet* d = dados();
    // The appointment query names the column Grupo, while the other two datasets are read as
    // GRUPO.
    const QString grupo = fValorFicha(d, Variante() == vdAgendamento ? QStringLiteral("Grupo") : QStringLiteral("GRUPO"));
    // A row without a question (an attendance without answers) has no group.
    texto("QRLbGrupoPerg", fNuloFicha(d, QStringLiteral("ID_PergGrupo")) ? QString() : QStringLiteral("      ●  ") + grupo);
}

void TQRFrm_ExFisico::DetailBand1BeforePrint(bool& imprime)
{
    texto("QRLbPergunta", {});
    texto("QRLbResposta", {});
    texto("QRLbOBS", {});
    ClientDataSet* d = dados();
    // An attendance without answers still yields one row through the outer joins. Clearing the
    // flag suppresses just this line; the sheet with its measurements and signature is printed by
    // the group's own bands.
    if (fNuloFicha(d, QStringLiteral("ID_Pergunta"))) {
        imprime = false;
        return;
    }
    // Builds the two boxes to tick, with Sim and Não where the question has no wording of its own.
    // An empty yes and "Nunca" for no give "(    ) Sim   -   (    ) Nunca".
    const auto caixas = [](const QString& sim, const QString& nao) {
        return QStringLiteral("(    ) ") + (sim.isEmpty() ? QStringLiteral("Sim") : sim) + QStringLiteral("   -   (    ) ")
               + (nao.isEmpty() ? QStringLiteral("Não") : nao);
    };
    switch (Variante()) {
    case vdRegistro: {
        texto("QRLbPergunta", fValorFicha(d, QStringLiteral("PERGUNTA")));
        const QString sim = fValorFicha(d, QStringLiteral("RespostaSim"));
        const QString nao = fValorFicha(d, QStringLiteral("RespostaNao"));
        // On a sheet to fill in by hand both boxes are printed whatever was recorded, and the
        // break also leaves out the remark.
        if (fSemResultado(QRLbFicha)) {
            texto("QRLbResposta", caixas(sim, nao));
            break;
        }
        // 0 is yes and 1 is no. NULL becomes -1 so that an unanswered question is not printed as
        // yes; with -1 or another value the answer stays blank.
        const int resposta = fNuloFicha(d, QStringLiteral("Resposta")) ? -1 : d->FieldByName(QStringLiteral("Resposta"))->AsInteger();
        if (resposta == 0)
            texto("QRLbResposta", sim.isEmpty() ? QStringLiteral("Sim") : sim);
        else if (resposta == 1)
            texto("QRLbResposta", nao.isEmpty() ? QStringLiteral("Não") : nao);
        texto("QRLbOBS", fValorFicha(d, QStringLiteral("Obs")));
        break;
    }
    case vdConvocacao: {
        texto("QRLbPergunta", fValorFicha(d, QStringLiteral("PERGUNTA")));
        // Moves the questionnaire's cursor to this question, as the two calls below read the
        // wording from its current row. The order of the calls matters.
        CdsExFisicoConvAnamnese->Locate(QStringLiteral("ID_Pergunta"),
                                        d->FieldByName(QStringLiteral("ID_Pergunta"))->AsInteger());
        texto("QRLbResposta", caixas(fValorFicha(CdsExFisicoConvAnamnese, QStringLiteral("RespostaSim")),
                                     fValorFicha(CdsExFisicoConvAnamnese, QStringLiteral("RespostaNao"))));
        break;
    }
    case vdAgendamento:
        texto("QRLbPergunta", fValorFicha(d, QStringLiteral("Pergunta")));
        // Appointments print the plain pair; no wording per question is read in this variant.
        texto("QRLbResposta", QStringLiteral("(    ) Sim   -   (    ) Não"));
        break;
    default:
        break;
    }
}

VEMO_REGISTER_CLASS(TQRFrm_ExFisico);

} // namespace vemo::packs

#include "moc_UQR_ExFisico.cpp"
