#include "UQR_ReceitMed.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// The attendance with one row per medicine (one row without medicine when
// none was prescribed).
QString fSQLReceitMed(qint64 iID_Atendimento)
{
    return QStringLiteral(
               "SELECT A.ID_Empresa, A.ID_Cliente AS ID_CLIENTE, C.Nome AS Nome_Cliente, C.Fantasia, C.Nro_Docto AS CNPJ,"
               " C.Tipo_End, C.Endereco, C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio, C.Cep,"
               " M.Nome AS MUNICIPIO, C.UF,"
               " A.ID_Funcionario, F.Nome AS Nome_Funcionario, F.IE_RG, F.Nro_Docto AS CPF,"
               " PF.Dta_Nascimento AS DTA_NASCIMENTO, PF.Sexo AS SEXO,"
               " A.ID_Atendimento, A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, A.ID_Cargo,"
               " CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo, COALESCE(A.ID_Local, 0) AS ID_LOCAL, CLS.Descricao AS Nome_Local,"
               " CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro,"
               " CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio,"
               " CLSA.Cep AS SCep, MS.Nome AS SMunicipio, CLSA.UF AS SUF, %2,"
               " AM.ID_Medicamento, AM.Posologia AS Posologia_AM, MED.Descricao AS Dsc_Med,"
               " MED.Posologia AS Posologia_Med, CA.ID_MapRisco, CLSA.ID_MapRisco AS ID_MapRiscoLotaSub"
               " FROM Atendimentos A"
               " INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente"
               " INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
               " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario"
               " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
               " INNER JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo"
               " INNER JOIN Cli_AD CA ON CA.ID_Cliente = A.ID_Cliente"
               " LEFT JOIN Atend_Medicamentos AM ON AM.ID_Atendimento = A.ID_Atendimento"
               " LEFT JOIN Medicamentos MED ON MED.ID_Medicamento = AM.ID_Medicamento"
               " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
               " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local"
               " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = A.ID_Local"
               " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio"
               " WHERE A.ID_ATENDIMENTO = %1")
        .arg(iID_Atendimento)
        .arg(fSQLDscTipoExame());
}

constexpr double kTopoIdentificacao = 30;

} // namespace

TQRFrm_ReceitMed::TQRFrm_ReceitMed()
{
    setObjectName(QStringLiteral("QRFrm_ReceitMed"));
    SetCaption(QStringLiteral("Vemo® q5 - Receituário Médico"));
    CdsReceitMed = new ClientDataSet(this);
    CdsReceitMed->setObjectName(QStringLiteral("CdsReceitMed"));
    QuickRep1 = fNovoRelatorioClinico(this, QStringLiteral("Vemo® q5 - Receituário Médico"), CdsReceitMed);

    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsReceitMed.ID_Atendimento"),
                                   fFimIdentificacao(kTopoIdentificacao) + 10);
    QRLbFicha = QRGroup1->Add<ReportLabel>(QStringLiteral("QRLbFicha"), 0, 4, 718, 20);
    QRLbFicha->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    QRLbFicha->SetAlignment(Qt::AlignHCenter);
    QRLbFicha->SetCaption(QStringLiteral("RECEITUÁRIO MÉDICO"));
    QRLbNro_Atendimento = QRGroup1->Add<ReportLabel>(QStringLiteral("QRLbNro_Atendimento"), 578, 8, 140, 16);
    QRLbNro_Atendimento->SetFont(ReportFont(QStringLiteral("Arial"), 9, fsBold));
    QRLbNro_Atendimento->SetAlignment(Qt::AlignRight);
    Identificacao = pMontaIdentificacao(QRGroup1, kTopoIdentificacao);

    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 42);
    QRLbDsc_Med = DetailBand1->Add<ReportLabel>(QStringLiteral("QRLbDsc_Med"), 10, 4, 698, 16);
    QRLbDsc_Med->SetFont(ReportFont(QStringLiteral("Arial"), 10, fsBold));
    QRLbPosologia = DetailBand1->Add<ReportLabel>(QStringLiteral("QRLbPosologia"), 24, 21, 684, 16);
    QRLbPosologia->SetFont(ReportFont(QStringLiteral("Arial"), 10));
    QRLbPosologia->SetWordWrap(true);
    QRLbPosologia->SetAutoStretch(true);

    Band* assinatura = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 60);
    assinatura->SetAlignToBottom(true);
    auto* linha = assinatura->Add<ReportShape>(QString(), 209, 30, 300, 1);
    linha->SetShape(ShapeType::HorLine);
    auto* campo = assinatura->Add<ReportLabel>(QStringLiteral("QRLbAssinatura"), 209, 33, 300, 16);
    campo->SetFont(ReportFont(QStringLiteral("Arial"), 9));
    campo->SetAlignment(Qt::AlignHCenter);
    campo->SetCaption(QStringLiteral("Assinatura/Carimbo do Médico"));

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
    DetailBand1->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

void TQRFrm_ReceitMed::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsReceitMed, [this] {
        const QList<qint64> p = fParametrosForm(Hint(this), 2);
        DM1->pRetornaDataSetServer(CdsReceitMed, fSQLReceitMed(p[1]));
        pPreencheCabecalhoRodape(*QuickRep1, 3, fEmpresaCarregada(CdsReceitMed, int(p[0])));
    });
}

void TQRFrm_ReceitMed::QRGroup1BeforePrint()
{
    QRLbNro_Atendimento->SetCaption(fNroAtendimento(CdsReceitMed));
    // The age on the day of printing.
    pPreencheIdentificacao(Identificacao, CdsReceitMed, QDate::currentDate(), false);
}

void TQRFrm_ReceitMed::DetailBand1BeforePrint()
{
    const auto texto = [this](const char* campo) { return CdsReceitMed->FieldByName(QLatin1String(campo))->AsString(); };
    QRLbDsc_Med->SetCaption(texto("Dsc_Med"));
    const QString propria = texto("Posologia_AM");
    QRLbPosologia->SetCaption(QStringLiteral("Posologia: ")
                              + (propria.trimmed().isEmpty() ? texto("Posologia_Med") : propria));
}

VEMO_REGISTER_CLASS(TQRFrm_ReceitMed);

} // namespace vemo::packs

#include "moc_UQR_ReceitMed.cpp"
