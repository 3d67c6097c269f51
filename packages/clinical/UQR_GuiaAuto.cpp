#include "UQR_GuiaAuto.h"

#include "UGuiaAutoRegras.h"
#include "UQR_Clinicos.h"

#include "core/rules/UTextos.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/TagHint.h"

#include <QTime>

namespace vemo::packs {

namespace {

// The booking with its client (C, municipality M, settings CA), employee
// (F, PF), creating user (U), workplace (CL), position (CG), site (CLS,
// CLSA, MS), attendance unit (UA, MUA) and the unit's person responsible
// for bookings (its Emp_Cfg's for an own unit, its Parc_Cfg's for a
// partner).
const char* const kSQLGuiaAuto =
    "SELECT Ag.ID_Agendamento, Ag.ID_Funcionario, Ag.ID_MapRisco, Ag.Dta_Agendamento, Ag.Hora_IniAgendamento,"
    " Ag.Tipo_Exame, Ag.Status, Ag.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ, C.Fantasia, C.Tipo_End,"
    " C.Endereco, C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio, M.Nome AS MUNICIPIO, C.UF, C.Cep,"
    " CA.Aproveit_Exame, F.Nome AS Nome_Funcionario, F.IE_RG AS RG, F.Nro_Docto AS CPF, PF.Dta_Nascimento,"
    " PF.Sexo AS Cod_Sexo, CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END AS SEXO,"
    " Ag.ID_Local, CLS.Descricao AS Nome_Local, CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End,"
    " CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro, CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro,"
    " CLSA.Cod_Municipio AS SCod_Municipio, MS.Nome AS SMunicipio, CLSA.UF AS SUF, CLSA.Cep AS SCep,"
    " Ag.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, Ag.ID_Cargo, CG.Descricao AS Dsc_Cargo,"
    " CASE Ag.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho'"
    " WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END AS Dsc_TipoExame,"
    " Ag.ID_UnidAtend, UA.Nome AS Nome_UnidAtend, UA.Fantasia AS UAFantasia, UA.Nro_Docto AS UACNPJ,"
    " UA.Tipo_End AS UATIPO_END, UA.Endereco AS UAENDERECO, UA.End_Nro AS UAEND_NRO,"
    " UA.Complemento AS UACOMPLEMENTO, UA.Bairro AS UABAIRRO, UA.Cod_Municipio AS UACOD_MUNICIPIO,"
    " MUA.Nome AS UAMUNICIPIO, UA.UF AS UAUF, UA.Cep AS UACEP, UA.Fone1 AS UAFone, Ag.Dta_Cad,"
    " U.Nome AS Nome_Usuario, Ag.Tipo_UnidAtend, RA.Nome AS Nome_Contato"
    " FROM Agendamento Ag"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = Ag.ID_Cliente"
    " INNER JOIN Pessoas F ON F.ID_Pessoa = Ag.ID_Funcionario"
    " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = Ag.ID_Funcionario"
    " LEFT JOIN Pessoas U ON U.ID_Pessoa = Ag.ID_Usu_Cad"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = Ag.ID_Cliente"
    " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = Ag.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = Ag.ID_Cargo"
    " LEFT JOIN Pessoas UA ON UA.ID_Pessoa = Ag.ID_UnidAtend"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
    " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = Ag.ID_Local"
    " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao"
    " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio"
    " LEFT JOIN Municipios MUA ON MUA.Cod_Municipio = UA.Cod_Municipio"
    " LEFT JOIN Emp_Cfg ECfg ON Ag.Tipo_UnidAtend = 0 AND ECfg.ID_Empresa = Ag.ID_UnidAtend"
    " LEFT JOIN Parc_Cfg PCfg ON Ag.Tipo_UnidAtend = 1 AND PCfg.ID_Parceiro = Ag.ID_UnidAtend"
    " LEFT JOIN Pessoas RA ON RA.ID_Pessoa = CASE WHEN Ag.Tipo_UnidAtend = 1 THEN PCfg.ID_RespAgendamento"
    " ELSE ECfg.ID_RespAgendamento END"
    " WHERE Ag.ID_Agendamento = :ID_Agendamento";

constexpr double kLarguraGuia = 718;
constexpr double kLinhaGuia = 16;
constexpr double kTopoExames = 290;

const std::initializer_list<const char*> kValoresGuia = {
    "QRLbNome_Cliente", "QRLbCNPJ", "QRLbFantasia", "QRLbEndereco", "QRLbEnd_Nro", "QRLbComplemento", "QRLbBairro",
    "QRLbMunicipio", "QRLbUF", "QRLbCep", "QRLbNome_Funcionario", "QRLbSexo", "QRLbIdade", "QRLbRG", "QRLbCPF",
    "QRLbDsc_Lotacao", "QRLbDsc_Cargo", "QRLbNome_UnidAtend", "QRLbUAFantasia", "QRLbUAFone", "QRLbUAEndereco",
    "QRLbUAEnd_Nro", "QRLbUAComplemento", "QRLbUABairro", "QRLbUAMunicipio", "QRLbUAUF", "QRLbUACep",
    "QRLbAgendado", "QRLbNome_Contato", "QRLbAssEmpresa", "QRLbAssFuncionario"};

// The address lines of pCriaEnderecoFicha with the prefix, from the columns
// of the same prefix (the client's without one, the unit's "UA"): "Tipo,
// Endereço" (the street alone without a type), the postal code masked.
void pPreencheEndereco(const RotulosFicha& R, ClientDataSet* c, const char* sPrefixo)
{
    const auto v = [c, sPrefixo](const char* campo) { return fValorFicha(c, QLatin1String(sPrefixo) + QLatin1String(campo)); };
    const auto texto = [&R, sPrefixo](const char* rotulo, const QString& t) {
        R.Texto((QByteArrayLiteral("QRLb") + sPrefixo + rotulo).constData(), t);
    };
    const QString tipo = v("Tipo_End");
    texto("Endereco", tipo.isEmpty() ? v("Endereco") : tipo + QStringLiteral(", ") + v("Endereco"));
    texto("End_Nro", v("End_Nro"));
    texto("Complemento", v("Complemento"));
    texto("Bairro", v("Bairro"));
    texto("Municipio", v("Municipio"));
    texto("UF", v("UF"));
    texto("Cep", fMascaraFicha(v("Cep"), kMascaraCEP));
}

ReportLabel* titulo(Band* b, const char* nome, double y, const QString& texto, double tamanho = 9)
{
    auto* l = b->Add<ReportLabel>(QLatin1String(nome), 0, y, kLarguraGuia, tamanho + 8);
    l->SetFont(ReportFont(QStringLiteral("Arial"), tamanho, fsBold));
    l->SetCaption(texto);
    return l;
}

void regua(Band* b, double y)
{
    b->Add<ReportShape>(QString(), 0, y, kLarguraGuia, 1)->SetShape(ShapeType::HorLine);
}

} // namespace

TQRFrm_GuiaAuto::TQRFrm_GuiaAuto()
  : m_rotulos(new RotulosFicha)
{
    setObjectName(QStringLiteral("QRFrm_GuiaAuto"));
    SetCaption(QStringLiteral("Vemo® q5 - Guia de Autorização de Exames"));
    CdsGuiaAuto = fNovoCdsFicha(this, "CdsGuiaAuto");
    CdsExames = fNovoCdsFicha(this, "CdsExames");
    m_exames = new ExamesVariantesASO(CdsExames);
    QuickRep1 = fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Guia de Autorização de Exames"), CdsGuiaAuto);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;
    RotulosFicha& R = *m_rotulos;
    const QFont valor = ReportFont(QStringLiteral("Arial"), 8);

    PageHeaderBand1 = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 20);
    QRLbDta_Cad = PageHeaderBand1->Add<ReportLabel>(QStringLiteral("QRLbDta_Cad"), 0, 2, 300, 14);
    QRLbDta_Cad->SetFont(valor);
    QRLbID_GuiaAuto = PageHeaderBand1->Add<ReportLabel>(QStringLiteral("QRLbID_GuiaAuto"), 418, 0, 300, 16);
    QRLbID_GuiaAuto->SetFont(ReportFont(QStringLiteral("Arial"), 10, fsBold));
    QRLbID_GuiaAuto->SetAlignment(Qt::AlignRight);

    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsGuiaAuto.ID_AGENDAMENTO"), 760);
    titulo(QRGroup1, "QRLbTitulo", 0, QStringLiteral("Guia de Autorização de Exames"), 12)->SetAlignment(Qt::AlignHCenter);

    // The client company.
    titulo(QRGroup1, "QRLbEmpresa", 26, QStringLiteral("Empresa"));
    R.Par(QRGroup1, QStringLiteral("Empresa:"), "QRLbNome_Cliente", 0, 44, 500);
    R.Par(QRGroup1, QStringLiteral("CNPJ:"), "QRLbCNPJ", 500, 44, 218);
    R.Par(QRGroup1, QStringLiteral("Fantasia:"), "QRLbFantasia", 0, 44 + kLinhaGuia, 718);
    pCriaEnderecoFicha(R, QRGroup1, 44 + 2 * kLinhaGuia);
    regua(QRGroup1, 112);

    // The employee.
    R.Par(QRGroup1, QStringLiteral("Funcionário:"), "QRLbNome_Funcionario", 0, 118, 500);
    R.Par(QRGroup1, QStringLiteral("Sexo:"), "QRLbSexo", 500, 118, 218);
    R.Par(QRGroup1, QStringLiteral("RG:"), "QRLbRG", 0, 118 + kLinhaGuia, 200);
    R.Par(QRGroup1, QStringLiteral("CPF:"), "QRLbCPF", 200, 118 + kLinhaGuia, 220);
    R.Par(QRGroup1, QStringLiteral("Idade:"), "QRLbIdade", 420, 118 + kLinhaGuia, 298);
    R.Par(QRGroup1, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 0, 118 + 2 * kLinhaGuia, 359);
    R.Par(QRGroup1, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 359, 118 + 2 * kLinhaGuia, 359);
    regua(QRGroup1, 170);

    // The attendance unit.
    QRLbUnidAtend = titulo(QRGroup1, "QRLbUnidAtend", 176, QStringLiteral("Local de Atendimento - Rede Própria"));
    R.Par(QRGroup1, QStringLiteral("Unidade de Atendimento:"), "QRLbNome_UnidAtend", 0, 194, 500);
    R.Par(QRGroup1, QStringLiteral("Telefone:"), "QRLbUAFone", 500, 194, 218);
    R.Par(QRGroup1, QStringLiteral("Fantasia:"), "QRLbUAFantasia", 0, 194 + kLinhaGuia, 718);
    pCriaEnderecoFicha(R, QRGroup1, 194 + 2 * kLinhaGuia, "UA");
    R.Par(QRGroup1, QStringLiteral("Contato:"), "QRLbNome_Contato", 0, 194 + 4 * kLinhaGuia, 400);
    R.Par(QRGroup1, QStringLiteral("Agendado para:"), "QRLbAgendado", 400, 194 + 4 * kLinhaGuia, 318);
    regua(QRGroup1, 276);

    // The exams: two columns of fifteen lines.
    titulo(QRGroup1, "QRLbExames", 280, QStringLiteral("Exames Clínicos e Complementares"));
    for (int i = 0; i < kLinhasGuiaAuto; ++i) {
        const double x = i < 15 ? 0 : 363;
        const double y = kTopoExames + 8 + (i % 15) * kLinhaGuia;
        QRLbDscExam[i] = QRGroup1->Add<ReportLabel>(QStringLiteral("QRLbDscExam%1").arg(i + 1), x, y, 355, 14);
        QRLbDscExam[i]->SetFont(valor);
    }
    const double fimExames = kTopoExames + 8 + 15 * kLinhaGuia + 4;
    regua(QRGroup1, fimExames);

    QRGroup1->SetHeight(fimExames + 8);

    // The company's authorization, whole whatever the length of its name:
    // its band grows and what follows moves down.
    Band* autoriza = QRGroup1->AddChild(QStringLiteral("ChildBandAutoriza"), 52);
    QRRichAutoriza = autoriza->Add<ReportRichText>(QStringLiteral("QRRichAutoriza"), 0, 0, kLarguraGuia, 44);
    QRRichAutoriza->SetAutoStretch(true);
    Band* pagamento = autoriza->AddChild(QStringLiteral("ChildBandPagamento"), 170);
    titulo(pagamento, "QRLbPagamento", 0, QStringLiteral("Pagamento"));
    R.Legenda(pagamento, 0, 20, 350, QStringLiteral("(   ) Fatura Juntamente com o Contrato"), false);
    R.Legenda(pagamento, 363, 20, 355, QStringLiteral("(   ) Pagamento na Recepção"), false);
    R.Legenda(pagamento, 0, 52, 400, QStringLiteral("Data da Autorização:  ____/____/______"), true);

    // The signatures: the company's (with its stamp) and the employee's.
    const double assinatura = 130;
    pagamento->Add<ReportShape>(QString(), 10, assinatura, 330, 1)->SetShape(ShapeType::HorLine);
    pagamento->Add<ReportShape>(QString(), 378, assinatura, 330, 1)->SetShape(ShapeType::HorLine);
    R.Valor(pagamento, "QRLbAssEmpresa", 10, assinatura + 4, 330)->SetAlignment(Qt::AlignHCenter);
    R.Valor(pagamento, "QRLbAssFuncionario", 378, assinatura + 4, 330)->SetAlignment(Qt::AlignHCenter);
    R.Legenda(pagamento, 10, assinatura + 20, 330, QStringLiteral("Assinatura e Carimbo"), false)
        ->SetAlignment(Qt::AlignHCenter);

    PageFooterBand1 = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 18);
    QRLbUsuario = PageFooterBand1->Add<ReportLabel>(QStringLiteral("QRLbUsuario"), 0, 2, 400, 14);
    QRLbUsuario->SetFont(valor);

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
}

TQRFrm_GuiaAuto::~TQRFrm_GuiaAuto()
{
    delete m_exames;
    delete m_rotulos;
}

void TQRFrm_GuiaAuto::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsGuiaAuto, [this] {
        const QList<qint64> p = fParametrosForm(Hint(this), 2);
        DM1->pRetornaDataSetServer(CdsGuiaAuto, QString::fromUtf8(kSQLGuiaAuto),
                                   {{QStringLiteral("ID_Agendamento"), p[1]}});
        pPreencheCabecalhoRodape(*QuickRep1, 3, int(p[0]));
    });
}

void TQRFrm_GuiaAuto::QRGroup1BeforePrint()
{
    ClientDataSet* c = CdsGuiaAuto;
    const RotulosFicha& R = *m_rotulos;
    const auto v = [c](const char* campo) { return fValorFicha(c, QLatin1String(campo)); };
    R.Limpa(kValoresGuia);

    QRLbDta_Cad->SetCaption(QStringLiteral("Data ") + fDataFicha(c, QStringLiteral("Dta_Cad")));
    QRLbID_GuiaAuto->SetCaption(fNroGuiaAuto(c->FieldByName(QStringLiteral("ID_Agendamento"))->AsLargeInt()));

    R.Texto("QRLbNome_Cliente", v("Nome_Cliente"));
    R.Texto("QRLbFantasia", v("Fantasia"));
    R.Texto("QRLbCNPJ", fMascaraFicha(v("CNPJ"), kMascaraCNPJ));
    pPreencheEndereco(R, c, "");

    R.Texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    R.Texto("QRLbSexo", v("SEXO"));
    R.Texto("QRLbRG", v("RG"));
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));

    QRLbUnidAtend->SetCaption(v("Tipo_UnidAtend") == QLatin1String("1")
                                  ? QStringLiteral("Local de Atendimento - Rede Credenciada")
                                  : QStringLiteral("Local de Atendimento - Rede Própria"));
    R.Texto("QRLbNome_UnidAtend", v("Nome_UnidAtend"));
    R.Texto("QRLbUAFantasia", v("UAFantasia"));
    const QString fone = v("UAFone");
    R.Texto("QRLbUAFone", fMascaraFicha(fone, fMaskTelefone(fone)));
    pPreencheEndereco(R, c, "UA");
    const Field* hora = c->FindField(QStringLiteral("Hora_IniAgendamento"));
    const QString inicio = hora && !hora->IsNull() ? hora->AsTime().toString(QStringLiteral("hh:mm")) : QString();
    R.Texto("QRLbAgendado", fDataFicha(c, QStringLiteral("Dta_Agendamento")) + QStringLiteral(" às ") + inicio);
    R.Texto("QRLbNome_Contato", v("Nome_Contato"));

    pLimpaExames();
    pExamesGuiaAuto();

    // The company's authorization, its name in bold.
    const QString cliente = v("Nome_Cliente");
    QRRichAutoriza->SetDocument(fDocumentoNegrito(
        QStringLiteral("A empresa ") + cliente
            + QStringLiteral(", autoriza a realização dos exames clínicos e complementares acima marcados, de")
            + QStringLiteral(" acordo com o PCMSO - Programa de Controle Médico de Saúde Ocupacional vigente. "),
        QStringList{cliente}, RichAlign::Justify, QStringLiteral("Arial"), 9));

    R.Texto("QRLbAssEmpresa", cliente);
    R.Texto("QRLbAssFuncionario", v("Nome_Funcionario"));
    QRLbUsuario->SetCaption(QStringLiteral("Quem Incluiu :") + v("Nome_Usuario"));
}

void TQRFrm_GuiaAuto::pLimpaExames()
{
    for (ReportLabel* l : QRLbDscExam)
        l->SetCaption(QString());
}

void TQRFrm_GuiaAuto::pPreencheDscExam(int iLinha)
{
    if (iLinha < 1 || iLinha > kLinhasGuiaAuto)
        return;
    QRLbDscExam[iLinha - 1]->SetCaption(Hint(QRLbDscExam[0]));
}

void TQRFrm_GuiaAuto::pExamesGuiaAuto()
{
    ClientDataSet* c = CdsGuiaAuto;
    const RotulosFicha& R = *m_rotulos;
    const auto inteiro = [c](const char* campo) {
        const Field* f = c->FindField(QLatin1String(campo));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    const Field* nascimento = c->FindField(QStringLiteral("Dta_Nascimento"));
    if (nascimento && !nascimento->IsNull())
        R.Texto("QRLbIdade", fIdade(nascimento->AsDate(), QDate::currentDate()));

    AgendamentoGuia ag;
    ag.Tipo_Exame = inteiro("Tipo_Exame");
    ag.Sexo = inteiro("Cod_Sexo");
    ag.Dta_Nascimento = nascimento && !nascimento->IsNull() ? nascimento->AsDate() : QDate();
    ag.Dta_Agendamento = c->FieldByName(QStringLiteral("Dta_Agendamento"))->AsDate();
    ag.Aproveita = inteiro("Aproveit_Exame") == 0;
    // Kinds 2 to 6 of a booking with a risk map list the map's exams.
    QStringList exames;
    const int mapa = inteiro("ID_MapRisco");
    if (ag.Tipo_Exame >= 2 && ag.Tipo_Exame <= 6 && mapa > 0) {
        m_exames->Limpa();
        const QList<ExamesVariantesASO::ExameMapa>& linhas =
            m_exames->fExamesMapa(mapa, inteiro("ID_Lotacao"), inteiro("ID_Cargo"));
        QHash<int, ExamesVariantesASO::ResultadoAnterior> anteriores;
        if (ag.Aproveita && !linhas.isEmpty())
            anteriores = m_exames->fResultadosAnteriores(inteiro("ID_Cliente"), inteiro("ID_Funcionario"),
                                                         inteiro("ID_Local"), ag.Dta_Agendamento);
        exames = fExamesGuiaAuto(linhas, ag, anteriores);
    }
    const QStringList textos = fLinhasGuiaAuto(fValorFicha(c, QStringLiteral("Dsc_TipoExame")), exames);
    for (int i = 0; i < textos.size(); ++i) {
        SetHint(QRLbDscExam[0], textos[i]);
        pPreencheDscExam(i + 1);
    }
    SetTag(CdsExames, int(textos.size()));
    CdsExames->Close();
}

VEMO_REGISTER_CLASS(TQRFrm_GuiaAuto);

} // namespace vemo::packs

#include "moc_UQR_GuiaAuto.cpp"
