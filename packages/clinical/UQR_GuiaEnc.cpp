#include "UQR_GuiaEnc.h"

#include "UQRGuiaEncRegras.h"
#include "UQR_Clinicos.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/TagHint.h"

#include <QDate>

namespace vemo::packs {

namespace {

// One row per exam of the slip, with the slip, its client, employee,
// workplace and position (a vanished workplace or position, or a slip
// without exams, gives no row), the exam's preparation, the site and the
// attendance unit with their addresses; the exams in their ids' order.
const char* const kSQLGuiaEnc =
    "SELECT CMR.ID_Empresa, GE.ID_GuiaEnc, GEE.ID_Exame, E.Descricao AS Dsc_Exame, GEE.Status AS Realizado,"
    " EAD.Preparo, GE.ID_Cliente, C.Nome AS Nome_Cliente, C.Tipo_Pessoa, C.Nro_Docto AS CNPJ, C.Fantasia AS FANTASIA,"
    " C.Tipo_End, C.Endereco, C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio, M.Nome AS MUNICIPIO, C.UF, C.Cep,"
    " GE.ID_Funcionario, F.Nome AS Nome_Funcionario, F.IE_RG, F.Nro_Docto AS CPF, PF.Dta_Nascimento AS DTA_NASCIMENTO,"
    " CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END AS SEXO,"
    " GE.ID_Local, CLS.Descricao AS Nome_Local, CLSA.Tipo_Pessoa AS STipo_Pessoa, CLSA.Nro_Docto AS SCNPJ,"
    " CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro,"
    " CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio,"
    " MS.Nome AS SMunicipio, CLSA.UF AS SUF, CLSA.Cep AS SCep,"
    " GE.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, GE.ID_Cargo, CG.Descricao AS Dsc_Cargo,"
    " GE.ID_Atendimento, GE.Tipo_Exame,"
    " GE.ID_UnidAtend, UA.Nome AS Nome_UA, UA.Nro_Docto AS UACNPJ, UA.Tipo_End AS UATIPO_END,"
    " UA.Endereco AS UAENDERECO, UA.End_Nro AS UAEND_NRO, UA.Complemento AS UACOMPLEMENTO, UA.Bairro AS UABAIRRO,"
    " UA.Cod_Municipio AS UACOD_MUNICIPIO, MUA.Nome AS UAMUNICIPIO, UA.UF AS UAUF, UA.Cep AS UACEP, UA.Fone1,"
    " UA.Fone2, GE.Dta_Conclusao, GE.Status, GE.Dta_Cad AS DTA_CAD, GE.ID_MapRisco,"
    " CLSA.ID_MapRisco AS ID_MapRiscoLotaSub, GE.Orig_Registro"
    " FROM Guia_Enc GE"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = GE.ID_Cliente"
    " INNER JOIN Pessoas F ON F.ID_Pessoa = GE.ID_Funcionario"
    " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = F.ID_Pessoa"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = GE.ID_Lotacao"
    " INNER JOIN Cli_Cargos CG ON CG.ID_Cargo = GE.ID_Cargo"
    " INNER JOIN GuiaEnc_Exames GEE ON GEE.ID_GuiaEnc = GE.ID_GuiaEnc"
    " INNER JOIN Produtos E ON E.ID_Produto = GEE.ID_Exame"
    " LEFT JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = GE.ID_MapRisco"
    " LEFT JOIN Prod_Ad EAD ON EAD.ID_Produto = E.ID_Produto"
    " LEFT JOIN Pessoas UA ON UA.ID_Pessoa = GE.ID_UnidAtend"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
    " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = GE.ID_Local"
    " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao"
    " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio"
    " LEFT JOIN Municipios MUA ON MUA.Cod_Municipio = UA.Cod_Municipio"
    " WHERE GE.ID_GuiaEnc = :ID_GuiaEnc ORDER BY GEE.ID_Exame";

// The labels the slip's header fills (all emptied first).
const std::initializer_list<const char*> kCabecalho = {
    "QRLbID_GuiaEnc",   "QRLbDta_Cad",      "QRLbDsc_TipoExame", "QRLbID_Cliente",  "QRLbNome_UA",
    "QRLbUAEndereco",   "QRLbUAEnd_Nro",    "QRLbUAComplemento", "QRLbUABairro",    "QRLbUAMunicipio",
    "QRLbUAUF",         "QRLbUACep",        "QRLbUAFone",        "QRLbNome_Funcionario", "QRLbSexo",
    "QRLbIdade",        "QRLbIE_RG",        "QRLbCPF",           "QRLbDsc_Lotacao", "QRLbDsc_Cargo",
    "QRLbCanhotoNumero", "QRLbCanhotoUnidade", "QRLbCanhotoData", "QRLbCanhotoTipo"};

constexpr double kLargura = 718;
constexpr double kLinhaGuia = 16;
constexpr double kTopoQuadro = 80;      // the stub's exam frame
constexpr double kLinhaCanhoto = 12;    // a row of the stub's grid
constexpr double kColunaCanhoto = 180;  // a column of it

QFont fonteCanhoto(bool bNegrito = false)
{
    return ReportFont(QStringLiteral("Arial"), 7, bNegrito ? fsBold : 0);
}

} // namespace

TQRFrm_GuiaEnc::TQRFrm_GuiaEnc() : m_rotulos(new RotulosFicha)
{
    setObjectName(QStringLiteral("QRFrm_GuiaEnc"));
    SetCaption(QStringLiteral("Vemo® q5 - Guia de Encaminhamento"));
    CdsGuiaEnc = fNovoCdsFicha(this, "CdsGuiaEnc");
    QuickRep1 = fNovoRelatorioClinico(this, QStringLiteral("Vemo® q5 - Guia de Encaminhamento"), CdsGuiaEnc);
    RotulosFicha& R = *m_rotulos;

    // The slip's header.
    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsGuiaEnc.ID_GuiaEnc"), 140);
    auto* titulo = QRGroup1->Add<ReportLabel>(QStringLiteral("QRLbTitulo"), 0, 4, kLargura, 20);
    titulo->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    titulo->SetAlignment(Qt::AlignHCenter);
    titulo->SetCaption(QStringLiteral("GUIA DE ENCAMINHAMENTO"));
    R.Par(QRGroup1, QStringLiteral("Nº:"), "QRLbID_GuiaEnc", 598, 8, 120);
    R.Par(QRGroup1, QStringLiteral("Data:"), "QRLbDta_Cad", 0, 30, 150);
    R.Par(QRGroup1, QStringLiteral("Exame:"), "QRLbDsc_TipoExame", 150, 30, 300);
    R.Legenda(QRGroup1, "QRLbCapCliente", 560, 30, 50, QStringLiteral("Cliente:"));
    R.Valor(QRGroup1, "QRLbID_Cliente", 610, 30, 108);
    pCriaEmpresaFicha(R, QRGroup1, 30 + kLinhaGuia + 4);
    QRGroup1->Add<ReportShape>(QString(), 0, 86, kLargura, 1)->SetShape(ShapeType::HorLine);
    R.Par(QRGroup1, QStringLiteral("Unidade de Atendimento:"), "QRLbNome_UA", 0, 90, 560);
    R.Par(QRGroup1, QStringLiteral("Telefone:"), "QRLbUAFone", 560, 90, 158);
    R.Par(QRGroup1, QStringLiteral("Endereço:"), "QRLbUAEndereco", 0, 90 + kLinhaGuia, 410);
    R.Par(QRGroup1, QStringLiteral("Número:"), "QRLbUAEnd_Nro", 420, 90 + kLinhaGuia, 100);
    R.Par(QRGroup1, QStringLiteral("Complemento:"), "QRLbUAComplemento", 530, 90 + kLinhaGuia, 188);
    R.Par(QRGroup1, QStringLiteral("Bairro:"), "QRLbUABairro", 0, 90 + 2 * kLinhaGuia, 250);
    R.Par(QRGroup1, QStringLiteral("Cidade:"), "QRLbUAMunicipio", 260, 90 + 2 * kLinhaGuia, 230);
    R.Par(QRGroup1, QStringLiteral("UF:"), "QRLbUAUF", 500, 90 + 2 * kLinhaGuia, 60);
    R.Par(QRGroup1, QStringLiteral("CEP:"), "QRLbUACep", 570, 90 + 2 * kLinhaGuia, 148);
    QRGroup1->Add<ReportShape>(QStringLiteral("QRShapeUnidade"), 0, 138, kLargura, 1)->SetShape(ShapeType::HorLine);

    ChildBandLocal = QRGroup1->AddChild(QStringLiteral("ChildBandLocal"), 22);
    pCriaLocalFicha(R, ChildBandLocal);
    ChildBandEnderecoEmpresa = ChildBandLocal->AddChild(QStringLiteral("ChildBandEnderecoEmpresa"), 44);
    pCriaEnderecoFicha(R, ChildBandEnderecoEmpresa, 2);

    ChildBand3 = ChildBandEnderecoEmpresa->AddChild(QStringLiteral("ChildBand3"), 82);
    ChildBand3->Add<ReportShape>(QString(), 0, 1, kLargura, 1)->SetShape(ShapeType::HorLine);
    R.Par(ChildBand3, QStringLiteral("Funcionário:"), "QRLbNome_Funcionario", 0, 6, 470);
    R.Par(ChildBand3, QStringLiteral("Sexo:"), "QRLbSexo", 480, 6, 110);
    R.Par(ChildBand3, QStringLiteral("Idade:"), "QRLbIdade", 590, 6, 128);
    R.Par(ChildBand3, QStringLiteral("RG:"), "QRLbIE_RG", 0, 6 + kLinhaGuia, 240);
    R.Par(ChildBand3, QStringLiteral("CPF:"), "QRLbCPF", 240, 6 + kLinhaGuia, 240);
    R.Par(ChildBand3, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 0, 6 + 2 * kLinhaGuia, 359);
    R.Par(ChildBand3, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 359, 6 + 2 * kLinhaGuia, 359);
    ChildBand3->Add<ReportShape>(QString(), 0, 60, kLargura, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(ChildBand3, 0, 63, 300, QStringLiteral("Exame"));
    R.Legenda(ChildBand3, 470, 63, 90, QStringLiteral("Realizado"));
    R.Legenda(ChildBand3, 580, 63, 138, QStringLiteral("Data de Realização"));
    ChildBand3->Add<ReportShape>(QString(), 0, 80, kLargura, 1)->SetShape(ShapeType::HorLine);

    // One exam, its preparation and, after the last one, the signatures.
    QRGroup2 = QuickRep1->AddGroup(QStringLiteral("QRGroup2"), QStringLiteral("CdsGuiaEnc.ID_Exame"), 18);
    R.Valor(QRGroup2, "QRLbDsc_Exame", 0, 2, 460);
    R.Valor(QRGroup2, "QRLbRealizado", 480, 2, 80);
    auto* data = R.Valor(QRGroup2, "QRLbData_Realizacao", 580, 2, 138);
    data->SetCaption(QStringLiteral("____/____/______"));
    ChildBand1 = QRGroup2->AddChild(QStringLiteral("ChildBand1"), 19);
    R.Legenda(ChildBand1, 0, 1, 200, QStringLiteral("Preparo Antes da Realização: "));
    R.Valor(ChildBand1, "QRLbPreparo", 0, 1, kLargura);
    ChildBand2 = ChildBand1->AddChild(QStringLiteral("ChildBand2"), 140);
    ChildBand2->Add<ReportShape>(QString(), 0, 60, 330, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(ChildBand2, 0, 63, 330, QStringLiteral("Carimbo/Assinatura"));
    ChildBand2->Add<ReportShape>(QString(), 388, 60, 330, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(ChildBand2, 388, 63, 330, QStringLiteral("Assinatura do Funcionário"));
    R.Legenda(ChildBand2, 0, 100, 200, QStringLiteral("Data: ____/____/______"));
    ChildBand2->Add<ReportShape>(QString(), 388, 115, 330, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(ChildBand2, 388, 118, 330, QStringLiteral("Autorização"));

    // The stub: cut off and kept by the unit. As designed it holds all 30
    // slots; each slip sizes it to its own exams (QRBand1BeforePrint).
    const double quadro = *fAlturaQuadroCanhoto(kSlotsCanhoto);
    QRBand1 = QRGroup1->AddFooter(QStringLiteral("QRBand1"), kTopoQuadro + quadro + 65);
    auto* corte = QRBand1->Add<ReportShape>(QStringLiteral("QRShapeCorte"), 0, 4, kLargura, 1);
    corte->SetShape(ShapeType::HorLine);
    corte->SetPenStyle(Qt::DashLine);
    R.Valor(QRBand1, "QRLbCanhotoNumero", 0, 12, 200)->SetFont(ReportFont(QStringLiteral("Arial"), 9, fsBold));
    R.Par(QRBand1, QStringLiteral("Unidade de Atendimento:"), "QRLbCanhotoUnidade", 200, 12, 518);
    R.Par(QRBand1, QStringLiteral("Data:"), "QRLbCanhotoData", 0, 30, 200);
    R.Par(QRBand1, QStringLiteral("Exame:"), "QRLbCanhotoTipo", 200, 30, 518);
    QRShapeEsquerda = QRBand1->Add<ReportShape>(QStringLiteral("QRShapeEsquerda"), 0, kTopoQuadro - 8, 70, quadro + 17);
    QRShapeEsquerda->SetShape(ShapeType::Rectangle);
    auto* exames = QRBand1->Add<ReportLabel>(QStringLiteral("QRLbCanhotoExames"), 4, kTopoQuadro - 4, 62, 12);
    exames->SetFont(fonteCanhoto(true));
    exames->SetCaption(QStringLiteral("Exames"));
    QRShapeExames = QRBand1->Add<ReportShape>(QStringLiteral("QRShapeExames"), 74, kTopoQuadro, 3 * kColunaCanhoto, quadro);
    QRShapeExames->SetShape(ShapeType::Rectangle);
    QRShapeDireita = QRBand1->Add<ReportShape>(QStringLiteral("QRShapeDireita"), 78 + 3 * kColunaCanhoto,
                                               kTopoQuadro - 8, kLargura - 78 - 3 * kColunaCanhoto, quadro + 17);
    QRShapeDireita->SetShape(ShapeType::Rectangle);
    for (int i = 0; i < kSlotsCanhoto; ++i) {
        const double x = 76 + (i % kColunasCanhoto) * kColunaCanhoto;
        const double y = kTopoQuadro + 1 + (i / kColunasCanhoto) * kLinhaCanhoto;
        auto* exame = QRBand1->Add<ReportLabel>(QStringLiteral("QRLbExame%1").arg(i + 1), x, y, kColunaCanhoto - 40, 12);
        exame->SetFont(fonteCanhoto());
        auto* marca = QRBand1->Add<ReportLabel>(QStringLiteral("QRLbMarca%1").arg(i + 1), x + kColunaCanhoto - 40, y, 36, 12);
        marca->SetFont(fonteCanhoto());
        QRLbExames << exame;
        QRLbMarcas << marca;
    }
    QRShapeAssinatura = QRBand1->Add<ReportShape>(QStringLiteral("QRShapeAssinatura"), 200, kTopoQuadro + quadro + 39, 318, 1);
    QRShapeAssinatura->SetShape(ShapeType::HorLine);
    QRLbAssinatura = QRBand1->Add<ReportLabel>(QStringLiteral("QRLbAssinatura"), 200, kTopoQuadro + quadro + 43, 318, 12);
    QRLbAssinatura->SetFont(fonteCanhoto(true));
    QRLbAssinatura->SetAlignment(Qt::AlignHCenter);
    QRLbAssinatura->SetCaption(QStringLiteral("Assinatura do Responsável Laboratório"));

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
    QRGroup2->BeforePrint = [this](Band&, bool&) { QRGroup2BeforePrint(); };
    QRBand1->BeforePrint = [this](Band&, bool&) { QRBand1BeforePrint(); };
}

TQRFrm_GuiaEnc::~TQRFrm_GuiaEnc()
{
    delete m_rotulos;
}

void TQRFrm_GuiaEnc::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsGuiaEnc, [this] {
        const QList<qint64> p = fParametrosForm(Hint(this), 2);
        DM1->pRetornaDataSetServer(CdsGuiaEnc, QString::fromUtf8(kSQLGuiaEnc), {{QStringLiteral("ID_GuiaEnc"), p[1]}});
        m_contador = 1;
        pPreencheCabecalhoRodape(*QuickRep1, 3, fEmpresaCarregada(CdsGuiaEnc, int(p[0])));
    });
}

void TQRFrm_GuiaEnc::QRGroup1BeforePrint()
{
    ClientDataSet* c = CdsGuiaEnc;
    const RotulosFicha& R = *m_rotulos;
    const auto v = [c](const char* campo) { return fValorFicha(c, QLatin1String(campo)); };
    R.Limpa(kCabecalho);
    for (int i = 0; i < kSlotsCanhoto; ++i) {
        QRLbExames[i]->SetCaption(QString());
        QRLbMarcas[i]->SetCaption(QString());
    }

    // The attendance unit.
    R.Texto("QRLbNome_UA", v("Nome_UA"));
    R.Texto("QRLbUAEndereco", (v("UATIPO_END") + QLatin1Char(' ') + v("UAENDERECO")).trimmed());
    R.Texto("QRLbUAEnd_Nro", v("UAEND_NRO"));
    if (!v("UACOMPLEMENTO").isEmpty())
        R.Texto("QRLbUAComplemento", v("UACOMPLEMENTO"));
    R.Texto("QRLbUABairro", v("UABAIRRO"));
    R.Texto("QRLbUAMunicipio", v("UAMUNICIPIO"));
    R.Texto("QRLbUAUF", v("UAUF"));
    R.Texto("QRLbUACep", fMascaraFicha(v("UACEP"), kMascaraCEP));
    if (!v("Fone1").isEmpty())
        R.Texto("QRLbUAFone", fMascaraFicha(v("Fone1"), fMaskTelefone(v("Fone1"))));

    // The client's number, on a slip made from an attendance.
    const bool doAtendimento = c->FieldByName(QStringLiteral("Orig_Registro"))->AsInteger() != 0;
    R["QRLbCapCliente"]->SetEnabled(doAtendimento);
    R["QRLbID_Cliente"]->SetEnabled(doAtendimento);
    if (doAtendimento)
        R.Texto("QRLbID_Cliente", QStringLiteral("%1").arg(c->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger(), 6,
                                                             10, QLatin1Char('0')));
    const QString numero =
        QStringLiteral("%1").arg(c->FieldByName(QStringLiteral("ID_GuiaEnc"))->AsInteger(), 6, 10, QLatin1Char('0'));
    R.Texto("QRLbID_GuiaEnc", numero);
    R.Texto("QRLbCanhotoNumero", QStringLiteral("Guia Nº ") + numero);
    const QString tipo = fDscTipoExameGuia(c->FieldByName(QStringLiteral("Tipo_Exame"))->Value());
    R.Texto("QRLbDta_Cad", fDataFicha(c, QStringLiteral("DTA_CAD")));
    R.Texto("QRLbDsc_TipoExame", tipo);

    // The company, the establishment and the address: a slip made from an
    // attendance prints neither of the last two.
    pPreencheEmpresaFicha(R, c, ChildBandLocal, 22, QStringLiteral("Tipo_Pessoa"), QStringLiteral("STipo_Pessoa"));
    QRGroup1->findChild<ReportShape*>(QStringLiteral("QRShapeUnidade"))->SetEnabled(!doAtendimento);
    if (doAtendimento) {
        ChildBandEnderecoEmpresa->SetHeight(0);
        ChildBandLocal->SetHeight(0);
    } else {
        ChildBandEnderecoEmpresa->SetHeight(44);
    }

    // The employee.
    R.Texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    R.Texto("QRLbSexo", v("SEXO"));
    if (!fNuloFicha(c, QStringLiteral("DTA_NASCIMENTO")))
        R.Texto("QRLbIdade", fIdade(c->FieldByName(QStringLiteral("DTA_NASCIMENTO"))->AsDate(), QDate::currentDate()));
    R.Texto("QRLbIE_RG", v("IE_RG"));
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));

    // The stub repeats the unit, the date and the kind.
    R.Texto("QRLbCanhotoUnidade", v("Nome_UA"));
    R.Texto("QRLbCanhotoData", fDataFicha(c, QStringLiteral("DTA_CAD")));
    R.Texto("QRLbCanhotoTipo", tipo);
}

void TQRFrm_GuiaEnc::pPreencheDscExam(const QString& sExame, const QString& sMarca)
{
    if (m_contador >= 1 && m_contador <= kSlotsCanhoto) {
        QRLbExames[m_contador - 1]->SetCaption(sExame);
        QRLbMarcas[m_contador - 1]->SetCaption(sMarca);
    }
}

void TQRFrm_GuiaEnc::QRGroup2BeforePrint()
{
    ClientDataSet* c = CdsGuiaEnc;
    const RotulosFicha& R = *m_rotulos;
    const QString exame = fValorFicha(c, QStringLiteral("Dsc_Exame"));
    const QString marca = fMarcaRealizado(c->FieldByName(QStringLiteral("Realizado"))->Value());
    R.Texto("QRLbDsc_Exame", exame);
    R.Texto("QRLbRealizado", marca);
    pPreencheDscExam(exame, marca);
    ++m_contador;

    const QString preparo = fTextoPreparo(fValorFicha(c, QStringLiteral("Preparo")));
    ChildBand1->SetHeight(preparo.isEmpty() ? 0 : 19);
    R.Texto("QRLbPreparo", preparo);
    ChildBand2->SetHeight(c->RecNo() == c->RecordCount() ? 140 : 0);
}

void TQRFrm_GuiaEnc::QRBand1BeforePrint()
{
    // With n exams the counter stands at n + 1.
    if (const std::optional<double> altura = fAlturaQuadroCanhoto(m_contador - 1)) {
        const double h = *altura;
        QRShapeExames->SetHeight(h);
        QRShapeEsquerda->SetHeight(h + 17);
        QRShapeDireita->SetHeight(h + 17);
        QRShapeAssinatura->SetTop(kTopoQuadro + h + 39);
        QRLbAssinatura->SetTop(kTopoQuadro + h + 43);
        QRBand1->SetHeight(kTopoQuadro + h + 65);
    }
    m_contador = 1;
}

VEMO_REGISTER_CLASS(TQRFrm_GuiaEnc);

} // namespace vemo::packs

#include "moc_UQR_GuiaEnc.cpp"
