#include "UQR_Prontuario.h"

#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

#include <QDate>

namespace vemo::packs {

namespace {

constexpr double kLargura = 718;
constexpr int kLayoutProntuario = 1;

// The record of the attendance's employee with the client: one row per
// stored answer (joined outer, so that a record without answers still
// prints), with the attendance, company, site, employee, physicians and the
// last three jobs on every row.
const char* const kSQLProntuario =
    "SELECT A.ID_Empresa, MC.Nome AS Nome_MC, CFGMC.Nro_CRM AS NroCRM_MC, CFGMC.UF_CRM AS UFCRM_MC, "
    "CFGMC.Med_NroRegistro AS MedNroRegistro_MC, CFGMC.UF_NroRegistro AS UFNroRegistro_MC, FAD.Tipo_Sanguineo, "
    "FAD.Raca, A.ID_Atendimento, A.ID_Cliente, C.Nome AS Nome_Cliente, C.Fantasia, CLSA.Tipo_Pessoa AS STipo_Pessoa, "
    "C.Tipo_Pessoa AS CTipo_Pessoa, C.Nro_Docto AS CNPJ, C.Tipo_End, C.Endereco, C.End_Nro, C.Complemento, C.Bairro, "
    "C.Cod_Municipio, M.Nome AS Municipio, C.UF, C.Cep, A.ID_Funcionario, F.Nome AS Nome_Funcionario, F.IE_RG, "
    "F.Nro_Docto AS CPF, PF.Dta_Nascimento, "
    "(CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END) AS Sexo, "
    "A.ID_Local, CLS.Descricao AS Nome_Local, CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End, "
    "CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro, CLSA.Complemento AS SComplemento, "
    "CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio, MS.Nome AS SMunicipio, CLSA.UF AS SUF, "
    "CLSA.Cep AS SCEP, A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, A.ID_Cargo, CG.Descricao AS Dsc_Cargo, "
    "(CASE AREF.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho' "
    "WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END) "
    "AS Dsc_TipoExameReferencial, "
    "(CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho' "
    "WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END) AS Dsc_TipoExame, "
    "CFGME.UF_CRM AS UFCRM_ME, CFGME.Nro_CRM AS NroCRM_ME, ME.Nome AS Nome_ME, A.ID_Medico, PA.ID_PergGrupo, "
    "PA.ID_Pergunta, PAOBS.Obs, PA.Resposta, CLIAD.Ass_MedExam, CFGME.Assinatura AS Assinatura_ME, "
    "CFGME.Img_Assinatura AS ImgAssinatura_ME, COALESCE(PA.Pos_Grup, 9999) AS Pos_Grup, "
    "COALESCE(PA.Pos_Perg, 9999) AS Pos_Perg, COALESCE(AE.Dta_Exame, A.Dta_Atestado, A.Dta_Cad) AS Dta_Exame, "
    "PG.Descricao AS Grupo, PEA.Descricao AS Pergunta, PEA.RespostaSim, PEA.RespostaNao, PE.Obs AS Evolucao, "
    "P.Empresa1, P.Tempo1, P.Cargo1, P.UsoEPI1, P.Empresa2, P.Tempo2, P.Cargo2, P.UsoEPI2, P.Empresa3, P.Tempo3, "
    "P.Cargo3, P.UsoEPI3, PF.Est_Civil, RT.Nome AS Nome_RT, CFGRT.Nro_CRM AS NroCRM_RT, CFGRT.UF_CRM AS UFCRM_RT, "
    "CFGRT.Med_NroRegistro AS MedNroRegistro_RT, CFGRT.UF_NroRegistro AS UFNroRegistro_RT, P.ID_Prontuario, "
    "CLSA.ID_MapRisco AS ID_MAPRISCOLotaSub, A.ID_MapRisco, CG.Cod_Cargo "
    "FROM Atendimentos A "
    "LEFT JOIN Atend_Exames AE ON AE.ID_Atendimento = A.ID_Atendimento AND AE.ID_Exame = A.Tipo_Exame "
    "INNER JOIN Cli_Ad CLIAD ON CLIAD.ID_Cliente = A.ID_Cliente "
    "LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local "
    "LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao "
    "LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio "
    "INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente "
    "LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio "
    "INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario "
    "INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario "
    "INNER JOIN Func_Ad FAD ON FAD.ID_Funcionario = A.ID_Funcionario "
    "LEFT JOIN Pessoas ME ON ME.ID_Pessoa = A.ID_Medico "
    "LEFT JOIN Prof_Cfg CFGME ON CFGME.ID_Profissional = A.ID_Medico "
    "LEFT JOIN Pessoas MC ON MC.ID_Pessoa = A.ID_MedCoord "
    "LEFT JOIN Prof_Cfg CFGMC ON CFGMC.ID_Profissional = A.ID_MedCoord "
    "LEFT JOIN Pessoas RT ON RT.ID_Pessoa = A.ID_RespTecnico "
    "LEFT JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = A.ID_RespTecnico "
    "LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao "
    "LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo "
    "INNER JOIN Prontuarios P ON P.ID_Cliente = A.ID_Cliente AND P.ID_Funcionario = A.ID_Funcionario "
    "LEFT JOIN Pront_Evolucao PE ON PE.ID_Atendimento = A.ID_Atendimento AND PE.ID_Prontuario = P.ID_Prontuario "
    "LEFT JOIN Pront_Anamnese PA ON PA.ID_Prontuario = P.ID_Prontuario "
    "LEFT JOIN Pront_AnamObs PAOBS ON PAOBS.ID_Prontuario = P.ID_Prontuario "
    "AND PAOBS.ID_PergGrupo = PA.ID_PergGrupo AND PAOBS.ID_Pergunta = PA.ID_Pergunta "
    "LEFT JOIN Perg_Grupos PG ON PG.ID_PergGrupo = PA.ID_PergGrupo "
    "LEFT JOIN Perg_Anamnese PEA ON PEA.ID_Pergunta = PA.ID_Pergunta "
    "LEFT JOIN Cfg_AnamItens CFGAI ON CFGAI.ID_AnamCFG = CLIAD.ID_AnamProntuario "
    "AND CFGAI.ID_PergGrupo = PA.ID_PergGrupo AND CFGAI.ID_Pergunta = PA.ID_Pergunta "
    "LEFT JOIN Atendimentos AREF ON AREF.ID_Atendimento = P.ID_Atendimento "
    "WHERE A.ID_Atendimento = %1 "
    "ORDER BY ID_Prontuario, ID_PergGrupo, Pos_Grup, Pos_Perg";

// The evolution notes of the record up to the attendance printed.
const char* const kSQLEvolucao =
    "SELECT PE.ID_Prontuario, PE.ID_Atendimento, PE.Obs, AE.Dta_Exame, "
    "(CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho' "
    "WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END) AS Dsc_TipoExame "
    "FROM Pront_Evolucao PE "
    "LEFT JOIN Atend_Exames AE ON AE.ID_Atendimento = PE.ID_Atendimento AND AE.ID_Exame <= 7 "
    "INNER JOIN Atendimentos A ON A.ID_Atendimento = PE.ID_Atendimento "
    "WHERE PE.ID_Prontuario = %1 AND PE.ID_Atendimento <= %2 "
    "ORDER BY ID_Atendimento, Dta_Exame";

const char* const kBlocoDados[] = {
    "QRLbNroProntuario", "QRLbNome_Funcionario", "QRLbRG",       "QRLbCPF",     "QRLbIdade",   "QRLbSexo",
    "QRLbTipoSanguineo", "QRLbDsc_Lotacao",      "QRLbDsc_Cargo", "QRLbEmpresa1", "QRLbCargo1", "QRLbTempo1",
    "QRLbUsoEPI1",       "QRLbEmpresa2",         "QRLbCargo2",   "QRLbTempo2",  "QRLbUsoEPI2", "QRLbEmpresa3",
    "QRLbCargo3",        "QRLbTempo3",           "QRLbUsoEPI3",  "QRLbNomeMedExam", "QRLbCRMMedExam",
};

} // namespace

TQRFrm_Prontuario::TQRFrm_Prontuario()
{
    setObjectName(QStringLiteral("QRFrm_Prontuario"));
    SetCaption(QStringLiteral("Vemo® q5 - Prontuário Clínico"));
    const auto novoCds = [this](const char* nome) { return fNovoCdsFicha(this, nome); };
    CdsProntuario = novoCds("CdsProntuario");
    CdsProntAnamnese = novoCds("CdsProntAnamnese");
    CdsEvolucao = novoCds("CdsEvolucao");
    CdsConvocacao = novoCds("CdsConvocacao");
    CdsConvocProntuario = novoCds("CdsConvocProntuario");
    CdsConvocProntAnamnese = novoCds("CdsConvocProntAnamnese");
    CdsProntEmail = novoCds("CdsProntEmail");
    // The convocation's rows, filled by the host.
    pCriaCamposConvocacao(CdsConvocacao);

    QuickRep1 = fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Prontuário Clínico"), CdsProntuario);
    RotulosFicha& R = m_rotulos;
    const QFont normal = ReportFont(QStringLiteral("Arial"), 8);
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 8, fsBold);

    Band* ph = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 18);
    R.Par(ph, QStringLiteral("Prontuário Nº:"), "QRLbNroProntuario", 0, 2, 250);
    R.Legenda(ph, "QRLbEmissao", 520, 2, 50, QStringLiteral("Emissão:"));
    QRSysData1 = ph->Add<ReportSysData>(QStringLiteral("QRSysData1"), 570, 2, 148, 14);
    QRSysData1->SetData(SysDataKind::DateTime);
    QRSysData1->SetFont(normal);
    QRSysData1->OnPrint = [this](TextControl&, QString& texto) {
        if (Variante() == vdConvocacao)
            texto.clear();
    };

    QRGroupFunc = QuickRep1->AddGroup(QStringLiteral("QRGroupFunc"), QStringLiteral("CdsProntuario.ID_PRONTUARIO"), 60);
    QRGroupFunc->SetForceNewPage(true);
    QRLbFicha = QRGroupFunc->Add<ReportLabel>(QStringLiteral("QRLbFicha"), 0, 2, kLargura, 18);
    QRLbFicha->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    QRLbFicha->SetAlignment(Qt::AlignHCenter);
    QRLbFicha->SetCaption(QStringLiteral("PRONTUÁRIO CLÍNICO"));
    pCriaEmpresaFicha(R, QRGroupFunc, 26);
    ChildBandLocal = QRGroupFunc->AddChild(QStringLiteral("ChildBandLocal"), 24);
    pCriaLocalFicha(R, ChildBandLocal);

    Band* dados = ChildBandLocal->AddChild(QStringLiteral("ChildBandDadosEmpresa"), 186);
    R.Par(dados, QStringLiteral("Funcionário:"), "QRLbNome_Funcionario", 0, 0, 440);
    R.Par(dados, QStringLiteral("Sexo:"), "QRLbSexo", 450, 0, 120);
    R.Par(dados, QStringLiteral("Idade:"), "QRLbIdade", 580, 0, 138);
    R.Par(dados, QStringLiteral("RG:"), "QRLbRG", 0, 16, 170);
    R.Par(dados, QStringLiteral("CPF:"), "QRLbCPF", 180, 16, 170);
    R.Par(dados, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 360, 16, 358);
    R.Par(dados, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 0, 32, 560);
    m_tipoSanguineoLB = R.Legenda(dados, "QRLbTipoSanguineoLB", 572, 32, 90, QStringLiteral("Tipo Sanguíneo"));
    m_tipoSanguineoMoldura = dados->Add<ReportShape>(QStringLiteral("QRShpTipoSanguineo"), 664, 30, 54, 18);
    R.Valor(dados, "QRLbTipoSanguineo", 666, 32, 50)->SetAlignment(Qt::AlignHCenter);
    pCriaEnderecoFicha(R, dados, 52);
    R.Legenda(dados, 0, 92, 300, QStringLiteral("      ●  Últimos 3 Empregos"));
    R.Legenda(dados, 30, 108, 250, QStringLiteral("Empresa"));
    R.Legenda(dados, 290, 108, 250, QStringLiteral("Cargo"));
    R.Legenda(dados, 550, 108, 80, QStringLiteral("Tempo"));
    R.Legenda(dados, 640, 108, 78, QStringLiteral("Usava EPI"));
    const char* const emprego[3][4] = {{"QRLbEmpresa1", "QRLbCargo1", "QRLbTempo1", "QRLbUsoEPI1"},
                                       {"QRLbEmpresa2", "QRLbCargo2", "QRLbTempo2", "QRLbUsoEPI2"},
                                       {"QRLbEmpresa3", "QRLbCargo3", "QRLbTempo3", "QRLbUsoEPI3"}};
    for (int i = 0; i < 3; ++i) {
        const double y = 124 + 16 * i;
        R.Legenda(dados, 0, y, 28, QStringLiteral("%1º").arg(i + 1));
        R.Valor(dados, emprego[i][0], 30, y, 250);
        R.Valor(dados, emprego[i][1], 290, y, 250);
        R.Valor(dados, emprego[i][2], 550, y, 80);
        R.Valor(dados, emprego[i][3], 640, y, 78);
    }
    auto* titulo = R.Legenda(dados, 0, 174, kLargura, QStringLiteral("Anamnese"));
    titulo->SetAlignment(Qt::AlignHCenter);

    Anamnese = pCriaBandasAnamnese(QuickRep1, CdsProntAnamnese, kLargura);

    QRSubDetailEvolucao = QuickRep1->AddSubDetail(QStringLiteral("QRSubDetailEvolucao"), CdsEvolucao, 30);
    QRSubDetailEvolucao->SetPrintIfEmpty(false);
    R.Valor(QRSubDetailEvolucao, "QRLbEvolucao", 0, 2, kLargura)->SetFont(negrito);
    m_evolucao = QRSubDetailEvolucao->Add<ReportMemo>(QStringLiteral("QRMemoEvolucao"), 10, 16, kLargura - 10, 14);
    m_evolucao->SetFont(normal);
    m_evolucao->SetWordWrap(true);
    m_evolucao->SetAutoStretch(true);

    Band* assinaturas = QRGroupFunc->AddFooter(QStringLiteral("QRBandGroupFooter1"), 150);
    ImgAssinaturaME = assinaturas->Add<ReportImage>(QStringLiteral("ImgAssinaturaME"), 40, 6, 200, 50);
    ImgAssinaturaME->SetStretch(true);
    ImgAssinaturaME->SetKeepAspect(true);
    ImgAssinaturaME->SetCenter(true);
    assinaturas->Add<ReportShape>(QStringLiteral("QRShpAssinaturaME"), 0, 58, 300, 1)->SetShape(ShapeType::HorLine);
    R.Valor(assinaturas, "QRLbNomeMedExam", 0, 60, 300)->SetAlignment(Qt::AlignHCenter);
    R.Valor(assinaturas, "QRLbCRMMedExam", 0, 74, 300)->SetAlignment(Qt::AlignHCenter);
    R.Legenda(assinaturas, 0, 88, 300, QStringLiteral("Médico(a) Examinador(a)"))->SetAlignment(Qt::AlignHCenter);
    assinaturas->Add<ReportShape>(QStringLiteral("QRShpAssinaturaFunc"), 418, 58, 300, 1)->SetShape(ShapeType::HorLine);
    auto* autorizo = assinaturas->Add<ReportLabel>(QStringLiteral("QRLbAssFuncionario"), 418, 60, 300, 28);
    autorizo->SetFont(normal);
    autorizo->SetAlignment(Qt::AlignHCenter);
    autorizo->SetWordWrap(true);
    R.Legenda(assinaturas, 418, 90, 300, QStringLiteral("Declaro que as informações prestadas são verdadeiras"), false)
        ->SetAlignment(Qt::AlignHCenter);
    R.Valor(assinaturas, "QRLbDtaExame", 0, 106, 200);
    // The coordinator's block: the role's line, then the name and
    // registrations on one or two more.
    QRRichMedCoord = assinaturas->Add<ReportRichText>(QStringLiteral("QRRichMedCoord"), 0, 122, kLargura, 26);
    QRRichMedCoord->SetAutoStretch(true);

    // The technical responsible's line takes two lines with the longest name.
    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 62);
    QRRichRespTecnico = rodape->Add<ReportRichText>(QStringLiteral("QRRichRespTecnico"), 0, 2, kLargura, 26);
    auto* arquivo = R.Legenda(rodape, 0, 30, 560,
                              QStringLiteral("Este documento deve ser arquivado no Departamento Médico da Empresa ou "
                                             "do serviço contratado, na ficha do funcionário."),
                              false);
    arquivo->SetFont(ReportFont(QStringLiteral("Arial"), 7));
    QRSysDataNro_Pagina = pCriaNroPaginaFicha(rodape, 568, 30, 150);

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    // The record number stands in the page header, which prints before the
    // group of its page: it is read from the row the page starts with.
    ph->BeforePrint = [this](Band&, bool&) {
        ClientDataSet* d = this->dados();
        m_rotulos.Texto("QRLbNroProntuario",
                        fNuloFicha(d, QStringLiteral("ID_Funcionario"))
                            ? QString()
                            : QStringLiteral("%1").arg(fValorFicha(d, QStringLiteral("ID_Funcionario")).toLongLong(), 7,
                                                       10, QLatin1Char('0')));
    };
    QRGroupFunc->BeforePrint = [this](Band&, bool&) { QRGroupFuncBeforePrint(); };
    Anamnese.Grupo->BeforePrint = [this](Band&, bool&) { QRSubDetailAnamneseGroupBeforePrint(); };
    QRSubDetailEvolucao->BeforePrint = [this](Band&, bool&) { QRSubDetailEvolucaoBeforePrint(); };
}

ClientDataSet* TQRFrm_Prontuario::dados() const
{
    return DadosVariante(CdsProntuario, CdsConvocacao, CdsProntEmail);
}

ClientDataSet* TQRFrm_Prontuario::empresa() const
{
    return Variante() == vdConvocacao ? CdsConvocProntuario : dados();
}

void TQRFrm_Prontuario::QuickRep1BeforePrint(Report& r)
{
    SetTag(Anamnese.QRLbGrupoPerg, 0);
    switch (Variante()) {
    case vdRegistro:
        pCarregaDados(r, CdsProntuario, [this] {
            const auto p = fParametrosInteiros(Hint(this), 4);
            if (!p)
                throw Exception(kErroRelatorio);
            SetTag(QRLbFicha, int((*p)[3]));
            DM1->pRetornaDataSetServer(CdsProntuario, QString::fromUtf8(kSQLProntuario).arg((*p)[1]));
            // The answers become the anamnesis lines; the record prints from
            // its first row.
            CdsProntAnamnese->SetData(CdsProntuario->Data());
            CdsProntuario->Last();
            while (CdsProntuario->RecordCount() > 1)
                CdsProntuario->Delete();
            CdsProntuario->First();
            const int prontuario = CdsProntuario->FieldByName(QStringLiteral("ID_Prontuario"))->AsInteger();
            DM1->pRetornaDataSetServer(CdsEvolucao, QString::fromUtf8(kSQLEvolucao).arg(prontuario).arg((*p)[1]));
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutProntuario,
                                     CdsProntuario->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
        });
        break;
    case vdConvocacao:
        pCarregaDados(r, CdsConvocProntuario, [this] {
            SetTag(QRLbFicha, 1);
            const auto p = fParametrosInteiros(Hint(this), 1);
            if (!p)
                throw Exception(kErroRelatorio);
            // One record per employee, by name.
            CdsConvocacao->SetIndexFieldNames(QStringLiteral("Nome_Funcionario;ID_Funcionario"));
            pDistinctClientDataset(CdsConvocacao, QStringLiteral("ID_Funcionario"));
            QuickRep1->SetDataSet(CdsConvocacao);
            QRGroupFunc->SetExpression(QStringLiteral("CdsConvocacao.Nome_Funcionario + CdsConvocacao.ID_Funcionario"));
            DM1->pRetornaDataSetServer(CdsConvocProntuario, fSQLMapRiscoFicha((*p)[0], 0));
            CdsConvocProntuario->FieldByName(QStringLiteral("CNPJ"))->SetEditMask(kMascaraCNPJ);
            CdsConvocProntuario->FieldByName(QStringLiteral("Cep"))->SetEditMask(kMascaraCEP);
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutProntuario,
                                     CdsConvocProntuario->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
            QRSysDataNro_Pagina->SetEnabled(false);
            m_rotulos["QRLbEmissao"]->SetEnabled(false);
        });
        break;
    case vdAgendamento:
        pCarregaSemGuarda(r, CdsProntEmail, [this] {
            const auto p = fParametrosInteiros(Hint(this), 2);
            if (!p)
                throw Exception(kErroRelatorio);
            DM1->pRetornaDataSetServer(CdsProntEmail, fSQLAgendamentoFicha((*p)[1]));
            QuickRep1->SetDataSet(CdsProntEmail);
            QRGroupFunc->SetExpression(QStringLiteral("CdsProntEmail.ID_Funcionario"));
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutProntuario, int((*p)[0]));
        });
        break;
    default:
        break;
    }
    // The anamnesis lines: the record's answers, or the questionnaire.
    Anamnese.Grupo->SetDataSet(Variante() == vdRegistro ? CdsProntAnamnese : CdsConvocProntAnamnese);
    // The first page's header reads the first record.
    if (dados()->Active())
        dados()->First();
}

void TQRFrm_Prontuario::QRGroupFuncBeforePrint()
{
    RotulosFicha& R = m_rotulos;
    ClientDataSet* d = dados();
    ClientDataSet* e = empresa();
    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    for (const char* nome : kBlocoDados)
        if (qstrcmp(nome, "QRLbNroProntuario") != 0)
            R.Texto(nome, {});
    R.Texto("QRLbDtaExame", QStringLiteral("Data: ___/___/_____"));
    m_tipoSanguineoLB->SetCaption(QStringLiteral("Tipo Sanguíneo"));
    m_tipoSanguineoMoldura->SetEnabled(true);
    if (auto* a = QuickRep1->findChild<ReportLabel*>(QStringLiteral("QRLbAssFuncionario")))
        a->SetCaption(QStringLiteral("Autorizo a divulgação dos dados e\nresultados para empresa contratante."));
    ImgAssinaturaME->Clear();

    pPreencheEmpresaFicha(R, e, ChildBandLocal, 24,
                          Variante() == vdRegistro ? QStringLiteral("CTipo_Pessoa") : QStringLiteral("Tipo_Pessoa"),
                          Variante() == vdConvocacao ? QStringLiteral("STipoPessoa") : QStringLiteral("STipo_Pessoa"));
    if (Variante() == vdConvocacao) {
        // The site is the injected row's.
        const bool local = !fNuloFicha(d, QStringLiteral("ID_Local"))
                           && d->FieldByName(QStringLiteral("ID_Local"))->AsInteger() != 0;
        ChildBandLocal->SetHeight(local ? 24 : 0);
    }

    R.Texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    R.Texto("QRLbRG", Variante() == vdRegistro ? v("IE_RG") : v("RG"));
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbDsc_Lotacao", Variante() == vdRegistro ? v("Dsc_Lotacao") : v("Dsc_Amb"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    const int sangue = fNuloFicha(d, QStringLiteral("Tipo_Sanguineo"))
                           ? 0
                           : d->FieldByName(QStringLiteral("Tipo_Sanguineo"))->AsInteger();
    R.Texto("QRLbTipoSanguineo", fTipoSanguineoFicha(sangue));
    if (sangue == 0) {
        m_tipoSanguineoLB->SetCaption({});
        m_tipoSanguineoMoldura->SetEnabled(false);
    }
    if (!fNuloFicha(d, QStringLiteral("Dta_Nascimento"))) {
        QDate referencia = QDate::currentDate();
        if (Variante() == vdRegistro && !fNuloFicha(d, QStringLiteral("Dta_Exame")))
            referencia = d->FieldByName(QStringLiteral("Dta_Exame"))->AsDate();
        R.Texto("QRLbIdade", fIdade(d->FieldByName(QStringLiteral("Dta_Nascimento"))->AsDate(), referencia));
    }
    int sexo = -1;
    if (Variante() == vdRegistro) {
        R.Texto("QRLbSexo", v("Sexo"));
    } else {
        sexo = fNuloFicha(d, QStringLiteral("Sexo")) ? -1 : d->FieldByName(QStringLiteral("Sexo"))->AsInteger();
        R.Texto("QRLbSexo", sexo == 0 ? QStringLiteral("Masculino") : sexo == 1 ? QStringLiteral("Feminino") : QString());
    }

    if (Variante() == vdRegistro) {
        QRLbFicha->SetCaption(QStringLiteral("PRONTUÁRIO CLÍNICO - ") + v("Dsc_TipoExame").toUpper());
        if (!fSemResultado(QRLbFicha)) {
            for (int i = 1; i <= 3; ++i) {
                const QByteArray n = QByteArray::number(i);
                const QString empresaAnterior = v(("Empresa" + n).constData());
                R.Texto(("QRLbEmpresa" + n).constData(), empresaAnterior);
                R.Texto(("QRLbCargo" + n).constData(), v(("Cargo" + n).constData()));
                R.Texto(("QRLbTempo" + n).constData(), v(("Tempo" + n).constData()));
                if (!empresaAnterior.isEmpty())
                    R.Texto(("QRLbUsoEPI" + n).constData(),
                            v(("UsoEPI" + n).constData()) == QLatin1String("0") ? QStringLiteral("Sim")
                                                                                 : QStringLiteral("Não"));
            }
            if (!fNuloFicha(d, QStringLiteral("Dta_Exame")))
                R.Texto("QRLbDtaExame", QStringLiteral("Data: ") + fDataFicha(d, QStringLiteral("Dta_Exame")));
            if (!v("Nome_ME").isEmpty()) {
                R.Texto("QRLbNomeMedExam", QStringLiteral("Dr(a). ") + v("Nome_ME"));
                R.Texto("QRLbCRMMedExam", QStringLiteral("CRM: ") + v("NroCRM_ME") + QStringLiteral("/") + v("UFCRM_ME"));
                const Field* imagem = d->FindField(QStringLiteral("ImgAssinatura_ME"));
                pImagemAssinatura(RegraAssinatura::Prontuario, v("Ass_MedExam"), v("Assinatura_ME"),
                                  imagem && !imagem->IsNull() ? imagem->AsBytes() : QByteArray(), true,
                                  ImgAssinaturaME);
            }
        }
    } else {
        // The questionnaire of the employee's sex.
        const int empresaPrestadora = fValorFicha(e, QStringLiteral("ID_Empresa")).toInt();
        DM1->pRetornaDataSetServer(CdsConvocProntAnamnese,
                                   fSQLQuestionarioFicha(QStringLiteral("ID_AnamProntuario"), empresaPrestadora,
                                                         sexo < 0 ? 2 : sexo));
    }
    pAssinaturaMedicos(e, QRRichMedCoord, QRRichRespTecnico);
}

void TQRFrm_Prontuario::QRSubDetailAnamneseGroupBeforePrint()
{
    ClientDataSet* d = Anamnese.Grupo->DataSet();
    const bool registro = Variante() == vdRegistro;
    pPreencheAnamnese(d, Anamnese, fSemResultado(QRLbFicha), registro,
                      Tag(QRLbFicha) == 0 || Tag(QRLbFicha) == 1);
    // The evolution notes follow the record's last answer.
    const bool ultima = registro && (d->Eof() || d->RecNo() == d->RecordCount());
    QRSubDetailEvolucao->SetHeight(ultima && !fSemResultado(QRLbFicha)
                                           && !fValorFicha(CdsEvolucao, QStringLiteral("Obs")).isEmpty()
                                       ? 30
                                       : 0);
}

void TQRFrm_Prontuario::QRSubDetailEvolucaoBeforePrint()
{
    const QString data = fNuloFicha(CdsEvolucao, QStringLiteral("Dta_Exame"))
                             ? QStringLiteral("_____/____/_______")
                             : fDataFicha(CdsEvolucao, QStringLiteral("Dta_Exame"));
    m_rotulos.Texto("QRLbEvolucao", QStringLiteral("      ●  Evolução Clínica - Atendimento ")
                                        + fValorFicha(CdsEvolucao, QStringLiteral("ID_Atendimento")) + QStringLiteral(" (")
                                        + fValorFicha(CdsEvolucao, QStringLiteral("Dsc_TipoExame")).toUpper()
                                        + QStringLiteral(") - Realizado em: ") + data);
    m_evolucao->SetText(fValorFicha(CdsEvolucao, QStringLiteral("Obs")));
}

VEMO_REGISTER_CLASS(TQRFrm_Prontuario);

} // namespace vemo::packs

#include "moc_UQR_Prontuario.cpp"
