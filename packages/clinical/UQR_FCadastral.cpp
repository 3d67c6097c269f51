#include "UQR_FCadastral.h"

#include "UQR_Clinicos.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// The employee at the client with one row per occupation of each of his
// admissions there (one row with empty occupation columns without any);
// the code tables are the server's.
const char* const kSQLFCadastral =
    "SELECT CliF.ID_Funcionario, F.Nome AS Nome_Funcionario, F.Fantasia AS APELIDO, CliF.Cod_Funcionario, PF.Foto,"
    " F.Email, F.Fone1, PF.Dta_Nascimento AS DTA_NASCIMENTO,"
    " CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END AS SEXO,"
    " CASE PF.Est_Civil WHEN 0 THEN 'Não Informado' WHEN 1 THEN 'Solteiro(a)' WHEN 2 THEN 'Casado(a)'"
    " WHEN 3 THEN 'Viúvo(a)' WHEN 4 THEN 'Seperado(a)' WHEN 5 THEN 'Divorciado(a)' WHEN 6 THEN 'Outro' END"
    " AS Est_Civil,"
    " CASE FAD.Raca WHEN 0 THEN 'Não Informado' WHEN 1 THEN 'Branca' WHEN 2 THEN 'Negra' WHEN 3 THEN 'Parda'"
    " WHEN 4 THEN 'Amarela' END AS Raca,"
    " CASE FAD.Tipo_Sanguineo WHEN 0 THEN 'Não Informado' WHEN 1 THEN 'A+' WHEN 2 THEN 'A-' WHEN 3 THEN 'B+'"
    " WHEN 4 THEN 'B-' WHEN 5 THEN 'O+' WHEN 6 THEN 'O-' WHEN 7 THEN 'AB+' WHEN 8 THEN 'AB-' END AS Tipo_Sanguineo,"
    // As the employee form keeps them: Deficiencia the framing (none,
    // rehabilitated, disabled), Enq_Deficiencia the kind, which a person
    // without a disability does not have.
    " CASE FAD.Deficiencia WHEN 0 THEN 'Não Aplicável' WHEN 1 THEN 'Beneficiário Reabilitado'"
    " WHEN 2 THEN 'Portador de Deficiência Habilitado' END AS ENQ_DEFICIENCIA,"
    " CASE WHEN FAD.Deficiencia > 0 THEN CASE FAD.Enq_Deficiencia WHEN 0 THEN 'Física' WHEN 1 THEN 'Auditiva'"
    " WHEN 2 THEN 'Visual' WHEN 3 THEN 'Mental' WHEN 4 THEN 'Múltipla' END END AS TIPO_DEFICIENCIA,"
    " CASE PF.Cod_Pais WHEN 105 THEN 'Brasileiro(a)' WHEN 999 THEN 'Estrangeiro(a)' END AS NACIONALIDADE,"
    " FAD.Cod_Municipio AS COD_MUNICIPIONATURAL, MF.Nome AS NATURALDE, F.IE_RG, PF.Dta_ExpedicaoRG,"
    " PF.Orgao_EmissorRG, PF.UF_RG, F.Nro_Docto AS CPF, F.CCM_NIT, PF.Nro_CTPS, PF.Dta_ExpedicaoCTPS, PF.Serie_CTPS,"
    " PF.UF_CTPS, FOBS.Obs, F.Tipo_End, F.Endereco, F.End_Nro, F.Complemento, F.Bairro, F.Cod_Municipio,"
    " M.Nome AS MUNICIPIO, F.UF, F.Cep, FA.ID_Admissao, FA.Dta_Admissao, FA.Matricula,"
    " CASE WHEN CliF.codCateg IS NULL THEN 'Funcionário' WHEN CliF.codCateg = 901 THEN 'Estagiário'"
    " WHEN CliF.codCateg = 902 THEN 'Médico Residente'"
    " WHEN CliF.codCateg = 903 THEN 'Bolsista, nos termos da lei 8958/1994'"
    " WHEN CliF.codCateg = 904 THEN 'Participante de curso de formação, como etapa de concurso público, sem vínculo"
    " de emprego/estatutário'"
    " WHEN CliF.codCateg = 905 THEN 'Atleta não profissional em formação que receba bolsa' END AS Tipo_Funcionario,"
    " CASE CliF.Afastado WHEN 0 THEN 'Sim' WHEN 1 THEN 'Não' END AS AFASTADO,"
    " FL.ID_Local, FL.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, FL.ID_Cargo, CG.Descricao AS Dsc_Cargo,"
    " CG.Cod_Cargo, FL.Dta_Inicio, FL.Dta_Final, CBO.Cod_CBO, CBO.Nom_Ocup AS NOM_OCUP, CLS.Descricao AS Nome_Local,"
    " CLSA.Nro_Docto AS SCNPJ, C.Nome AS Nome_Cliente, C.Fantasia, C.Nro_Docto AS CNPJ"
    " FROM Cli_Funcionarios CliF"
    " INNER JOIN Pessoas F ON F.ID_Pessoa = CliF.ID_Funcionario"
    " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = CliF.ID_Funcionario"
    " INNER JOIN Func_Ad FAD ON FAD.ID_Funcionario = CliF.ID_Funcionario"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = CliF.ID_Cliente"
    " LEFT JOIN Func_Admissoes FA ON FA.ID_Cliente = CliF.ID_Cliente AND FA.ID_Funcionario = CliF.ID_Funcionario"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = F.Cod_Municipio"
    " LEFT JOIN Func_Obs FOBS ON FOBS.ID_Funcionario = CliF.ID_Funcionario"
    " LEFT JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao"
    " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = FL.ID_Cargo"
    " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = FL.ID_Local"
    " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao"
    " LEFT JOIN CBO_Ocupacoes CBO ON CBO.ID_CBO = FL.ID_CBO"
    " LEFT JOIN Municipios MF ON MF.Cod_Municipio = FAD.Cod_Municipio"
    " WHERE CliF.ID_Cliente = :ID_Cliente AND CliF.ID_Funcionario = :ID_Funcionario";

const QString kMascaraNIT = QStringLiteral("999.99999.99-9;0; ");
const QString kMascaraCBO = QStringLiteral("9999-99;0; ");

// The personal labels the group band fills (all emptied first).
const std::initializer_list<const char*> kPessoais = {
    "QRLbNome_Funcionario", "QRLbApelido", "QRLbNro_Funcionario", "QRLbDta_Nascimento", "QRLbIdade", "QRLbSexo",
    "QRLbEst_Civil", "QRLbRaca", "QRLbTipo_Sanguineo", "QRLbGrau_Instrucao", "QRLbNacionalidade", "QRLbNaturalDe",
    "QRLbIE_RG", "QRLbOrgao_EmissorRG", "QRLbUF_RG", "QRLbCPF", "QRLbNro_CTPS", "QRLbSerie_CTPS", "QRLbUF_CTPS",
    "QRLbCCM_NIT", "QRLbEnq_Deficiencia", "QRLbTipo_Deficiencia", "QRLbTipo_Funcionario", "QRLbAfastado",
    "QRLbEndereco", "QRLbEnd_Nro", "QRLbComplemento", "QRLbBairro", "QRLbMunicipio", "QRLbUF", "QRLbCep",
    "QRLbFone1", "QRLbEmail"};

const std::initializer_list<const char*> kOcupacao = {"QRLbEmpresa_Lotacao", "QRLbFantasia", "QRLbCNPJ",
                                                      "QRLbDsc_Lotacao", "QRLbDsc_Cargo", "QRLbCBO",
                                                      "QRLbDta_Inicio"};

constexpr double kLinhaFicha = 18;

} // namespace

TQRFrm_FCadastral::TQRFrm_FCadastral()
  : m_rotulos(new RotulosFicha)
{
    setObjectName(QStringLiteral("QRFrm_FCadastral"));
    SetCaption(QStringLiteral("Vemo® q5 - Ficha Cadastral"));
    CdsFCadastral = fNovoCdsFicha(this, "CdsFCadastral");
    QuickRep1 = fNovoRelatorioClinico(this, QStringLiteral("Vemo® q5 - Ficha Cadastral"), CdsFCadastral);
    RotulosFicha& R = *m_rotulos;

    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsFCadastral.ID_FUNCIONARIO"), 286);
    auto* titulo = QRGroup1->Add<ReportLabel>(QStringLiteral("QRLbTitulo"), 0, 4, 718, 20);
    titulo->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    titulo->SetAlignment(Qt::AlignHCenter);
    titulo->SetCaption(QStringLiteral("FICHA CADASTRAL"));
    R.Par(QRGroup1, QStringLiteral("Nº:"), "QRLbNro_Funcionario", 598, 8, 120);

    QRGroup1->Add<ReportShape>(QStringLiteral("QRShapeFoto"), 600, 30, 118, 140)->SetShape(ShapeType::Rectangle);
    QRImgFoto = QRGroup1->Add<ReportImage>(QStringLiteral("QRImgFoto"), 602, 32, 114, 136);
    QRImgFoto->SetStretch(true);
    QRImgFoto->SetKeepAspect(true);

    const auto y = [](int linha) { return 32 + linha * kLinhaFicha; };
    R.Par(QRGroup1, QStringLiteral("Nome:"), "QRLbNome_Funcionario", 0, y(0), 590);
    R.Par(QRGroup1, QStringLiteral("Apelido:"), "QRLbApelido", 0, y(1), 590);
    R.Par(QRGroup1, QStringLiteral("Nascimento:"), "QRLbDta_Nascimento", 0, y(2), 150);
    R.Par(QRGroup1, QStringLiteral("Idade:"), "QRLbIdade", 150, y(2), 150);
    R.Par(QRGroup1, QStringLiteral("Sexo:"), "QRLbSexo", 300, y(2), 120);
    R.Par(QRGroup1, QStringLiteral("Estado Civil:"), "QRLbEst_Civil", 420, y(2), 170);
    R.Par(QRGroup1, QStringLiteral("Raça:"), "QRLbRaca", 0, y(3), 190);
    R.Par(QRGroup1, QStringLiteral("Tipo Sanguíneo:"), "QRLbTipo_Sanguineo", 190, y(3), 180);
    R.Par(QRGroup1, QStringLiteral("Grau de Instrução:"), "QRLbGrau_Instrucao", 370, y(3), 220);
    R.Par(QRGroup1, QStringLiteral("Nacionalidade:"), "QRLbNacionalidade", 0, y(4), 220);
    R.Par(QRGroup1, QStringLiteral("Natural de:"), "QRLbNaturalDe", 220, y(4), 370);
    R.Par(QRGroup1, QStringLiteral("RG:"), "QRLbIE_RG", 0, y(5), 170);
    R.Par(QRGroup1, QStringLiteral("Órgão Emissor:"), "QRLbOrgao_EmissorRG", 170, y(5), 140);
    R.Par(QRGroup1, QStringLiteral("UF:"), "QRLbUF_RG", 310, y(5), 60);
    R.Par(QRGroup1, QStringLiteral("CPF:"), "QRLbCPF", 370, y(5), 220);
    R.Par(QRGroup1, QStringLiteral("CTPS:"), "QRLbNro_CTPS", 0, y(6), 170);
    R.Par(QRGroup1, QStringLiteral("Série:"), "QRLbSerie_CTPS", 170, y(6), 140);
    R.Par(QRGroup1, QStringLiteral("UF:"), "QRLbUF_CTPS", 310, y(6), 60);
    R.Par(QRGroup1, QStringLiteral("NIT:"), "QRLbCCM_NIT", 370, y(6), 220);
    R.Par(QRGroup1, QStringLiteral("Enquadramento:"), "QRLbEnq_Deficiencia", 0, y(7), 330);
    R.Par(QRGroup1, QStringLiteral("Deficiência:"), "QRLbTipo_Deficiencia", 330, y(7), 260);
    R.Par(QRGroup1, QStringLiteral("Categoria:"), "QRLbTipo_Funcionario", 0, y(8), 450);
    R.Par(QRGroup1, QStringLiteral("Afastado:"), "QRLbAfastado", 450, y(8), 140);
    R.Par(QRGroup1, QStringLiteral("Endereço:"), "QRLbEndereco", 0, y(9) + 6, 450);
    R.Par(QRGroup1, QStringLiteral("Nº:"), "QRLbEnd_Nro", 450, y(9) + 6, 100);
    R.Par(QRGroup1, QStringLiteral("Compl.:"), "QRLbComplemento", 550, y(9) + 6, 168);
    R.Par(QRGroup1, QStringLiteral("Bairro:"), "QRLbBairro", 0, y(10) + 6, 250);
    R.Par(QRGroup1, QStringLiteral("Município:"), "QRLbMunicipio", 250, y(10) + 6, 290);
    R.Par(QRGroup1, QStringLiteral("UF:"), "QRLbUF", 540, y(10) + 6, 60);
    R.Par(QRGroup1, QStringLiteral("CEP:"), "QRLbCep", 600, y(10) + 6, 118);
    R.Par(QRGroup1, QStringLiteral("Telefone:"), "QRLbFone1", 0, y(11) + 6, 250);
    R.Par(QRGroup1, QStringLiteral("E-mail:"), "QRLbEmail", 250, y(11) + 6, 468);
    auto* lotacoes = QRGroup1->Add<ReportLabel>(QStringLiteral("QRLbLotacoes"), 0, 262, 718, 16);
    lotacoes->SetFont(ReportFont(QStringLiteral("Arial"), 10, fsBold));
    lotacoes->SetCaption(QStringLiteral("Lotações em Atividade do Funcionário"));
    QRGroup1->Add<ReportShape>(QString(), 0, 280, 718, 1)->SetShape(ShapeType::HorLine);

    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 62);
    R.Legenda(DetailBand1, "QRLbCapEmpresa", 0, 4, 80, QStringLiteral("Empresa"));
    R.Valor(DetailBand1, "QRLbEmpresa_Lotacao", 80, 4, 300);
    R.Par(DetailBand1, QStringLiteral("Fantasia:"), "QRLbFantasia", 380, 4, 190);
    R.Valor(DetailBand1, "QRLbCNPJ", 570, 4, 148);
    R.Par(DetailBand1, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 0, 22, 359);
    R.Par(DetailBand1, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 359, 22, 359);
    R.Par(DetailBand1, QStringLiteral("CBO:"), "QRLbCBO", 0, 40, 570);
    R.Par(DetailBand1, QStringLiteral("Início:"), "QRLbDta_Inicio", 570, 40, 148);
    DetailBand1->Add<ReportShape>(QString(), 0, 60, 718, 1)->SetShape(ShapeType::HorLine);

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
    DetailBand1->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

TQRFrm_FCadastral::~TQRFrm_FCadastral()
{
    delete m_rotulos;
}

void TQRFrm_FCadastral::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsFCadastral, [this] {
        const QList<qint64> p = fParametrosForm(Hint(this), 3);
        DM1->pRetornaDataSetServer(CdsFCadastral, QString::fromUtf8(kSQLFCadastral),
                                   {{QStringLiteral("ID_Cliente"), p[1]}, {QStringLiteral("ID_Funcionario"), p[2]}});
        pPreencheCabecalhoRodape(*QuickRep1, 3, int(p[0]));
    });
}

void TQRFrm_FCadastral::QRGroup1BeforePrint()
{
    ClientDataSet* c = CdsFCadastral;
    const RotulosFicha& R = *m_rotulos;
    const auto v = [c](const char* campo) { return fValorFicha(c, QLatin1String(campo)); };
    R.Limpa(kPessoais);
    QRImgFoto->Clear();

    const std::pair<const char*, const char*> textos[] = {
        {"QRLbNome_Funcionario", "Nome_Funcionario"},
        {"QRLbApelido", "APELIDO"},
        {"QRLbIE_RG", "IE_RG"},
        {"QRLbOrgao_EmissorRG", "Orgao_EmissorRG"},
        {"QRLbUF_RG", "UF_RG"},
        {"QRLbNro_CTPS", "Nro_CTPS"},
        {"QRLbSerie_CTPS", "Serie_CTPS"},
        {"QRLbUF_CTPS", "UF_CTPS"},
        {"QRLbSexo", "SEXO"},
        {"QRLbEst_Civil", "Est_Civil"},
        {"QRLbRaca", "Raca"},
        {"QRLbTipo_Sanguineo", "Tipo_Sanguineo"},
        {"QRLbEndereco", "Endereco"},
        {"QRLbEnd_Nro", "End_Nro"},
        {"QRLbComplemento", "Complemento"},
        {"QRLbBairro", "Bairro"},
        {"QRLbMunicipio", "MUNICIPIO"},
        {"QRLbUF", "UF"},
        {"QRLbEmail", "Email"},
        {"QRLbEnq_Deficiencia", "ENQ_DEFICIENCIA"},
        {"QRLbTipo_Deficiencia", "TIPO_DEFICIENCIA"},
        {"QRLbNacionalidade", "NACIONALIDADE"},
        {"QRLbNaturalDe", "NATURALDE"},
        {"QRLbTipo_Funcionario", "Tipo_Funcionario"},
    };
    for (const auto& [rotulo, campo] : textos)
        R.Texto(rotulo, v(campo));
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbCCM_NIT", fMascaraFicha(v("CCM_NIT"), kMascaraNIT));
    R.Texto("QRLbCep", fMascaraFicha(v("Cep"), kMascaraCEP));
    const QString fone = v("Fone1");
    R.Texto("QRLbFone1", fMascaraFicha(fone, fMaskTelefone(fone)));
    R.Texto("QRLbDta_Nascimento", fDataFicha(c, QStringLiteral("DTA_NASCIMENTO")));
    if (!fNuloFicha(c, QStringLiteral("DTA_NASCIMENTO")))
        R.Texto("QRLbIdade",
                fIdade(c->FieldByName(QStringLiteral("DTA_NASCIMENTO"))->AsDate(), QDate::currentDate()));

    const QString id = v("ID_Funcionario");
    if (v("Foto") == QLatin1String("0"))
        fExcDownLoadJpgServer(QStringLiteral("Funcionarios\\ID_Func") + id, QStringLiteral("Foto.jpg"), QRImgFoto);
    R.Texto("QRLbNro_Funcionario", id.rightJustified(7, QLatin1Char('0')));
}

void TQRFrm_FCadastral::DetailBand1BeforePrint()
{
    ClientDataSet* c = CdsFCadastral;
    const RotulosFicha& R = *m_rotulos;
    const auto v = [c](const char* campo) { return fValorFicha(c, QLatin1String(campo)); };
    R.Limpa(kOcupacao);
    const QString local = v("ID_Local");
    if (!local.isEmpty() && local != QLatin1String("0")) {
        R.Texto("QRLbCapEmpresa", QStringLiteral("Local Lotação"));
        R.Texto("QRLbEmpresa_Lotacao", v("Nome_Local"));
        R.Texto("QRLbCNPJ", fMascaraFicha(v("SCNPJ"), kMascaraCNPJ));
    } else {
        R.Texto("QRLbCapEmpresa", QStringLiteral("Empresa"));
        R.Texto("QRLbEmpresa_Lotacao", v("Nome_Cliente") + QStringLiteral(" (Sede)"));
        R.Texto("QRLbCNPJ", fMascaraFicha(v("CNPJ"), kMascaraCNPJ));
    }
    R.Texto("QRLbFantasia", v("Fantasia"));
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    R.Texto("QRLbCBO", fMascaraFicha(v("Cod_CBO"), kMascaraCBO) + QStringLiteral(" - ") + v("NOM_OCUP"));
    R.Texto("QRLbDta_Inicio", fDataFicha(c, QStringLiteral("Dta_Inicio")));
}

VEMO_REGISTER_CLASS(TQRFrm_FCadastral);

} // namespace vemo::packs

#include "moc_UQR_FCadastral.cpp"
