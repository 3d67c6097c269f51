#include "UQR_ASO.h"

#include "UASORegras.h"

#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/TagHint.h"

#include <QDate>

#include <algorithm>
#include <tuple>

namespace vemo::packs {

namespace {

constexpr double kLargura = 718;
constexpr int kLayoutASO = 3;
constexpr int kLinhasTabela = 52;
constexpr int kLinhasColuna = 26;
constexpr double kLinha = 13;
constexpr double kTopoLinhas = 34;
constexpr double kColuna = 360;
const QString kSemData = QStringLiteral("Data: ___/___/_____");
const QString kTituloExames = QStringLiteral("Sendo submetido(a) aos seguintes procedimentos diagnósticos:");

// Widths and shifts of the workplace and employee columns with and without
// the photo.
constexpr double kLocalComFoto = 409;
constexpr double kLocalSemFoto = 546;
constexpr double kDesvioInscricao = 145;
constexpr double kDesvioPessoais = 30;
// Where the blocks at the foot stand, and where they go without a
// coordinator.
constexpr double kBlocoCoord = 0;
constexpr double kBlocoExam = 249;
constexpr double kBlocoFunc = 498;
constexpr double kBlocoExamSemCoord = 100;
constexpr double kBlocoFuncSemCoord = 400;
// The environment and position line: its labels, frame and band.
constexpr double kAlturaAmbiente = 14;
constexpr double kMolduraAmbiente = 22;
constexpr double kAlturaDados = 150;
constexpr double kAcrescimoAmbiente = 14;
constexpr int kAmbienteLongo = 39;

// The attendance, its client and site, employee, environment and position,
// verdict and the three physicians.
QString sqlAtendimento()
{
    return QStringLiteral(
               "SELECT A.ID_Atendimento, A.ID_Empresa, A.ID_Prestadora, A.Tipo_Exame, A.Dta_Atestado, A.Resultado, "
               "A.ID_Parecer, AP.Descricao AS Dsc_Parecer, AAD.Parecer_Medico, A.ID_Cliente, ")
           + fSQLColunasEmpresaLocal("A.ID_Local", "STipoPessoa")
           + QStringLiteral(
                 ", A.ID_Funcionario, F.Nome AS Nome_Funcionario, F.IE_RG AS RG, F.Nro_Docto AS CPF, "
                 "PF.Dta_Nascimento, PF.Foto, (CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END) AS Sexo, "
                 "PF.Est_Civil, FAD.Raca, FAD.Tipo_Sanguineo, "
                 // The framing as the employee form keeps it (Enq_Deficiencia
                 // holds the kind).
                 "(CASE FAD.Deficiencia WHEN 0 THEN 'Não Aplicável' WHEN 1 THEN 'Beneficiário Reabilitado' "
                 "WHEN 2 THEN 'Portador de Deficiência Habilitado' END) AS Deficiencia, "
                 "A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, A.ID_Cargo, CG.Descricao AS Dsc_Cargo, "
                 "CA.Ass_MedCoord, CA.Ass_MedExam, CA.ID_MapRisco, ")
           + fSQLColunasMedico("MC", "CFGMC", "MC")
           + QStringLiteral(", CFGMC.Assinatura AS Assinatura_MC, CFGMC.Img_Assinatura AS ImgAssinatura_MC, ")
           + fSQLColunasMedico("ME", "CFGME", "ME")
           + QStringLiteral(", CFGME.Assinatura AS Assinatura_ME, CFGME.Img_Assinatura AS ImgAssinatura_ME, ")
           + fSQLColunasMedico("RT", "CFGRT", "RT")
           + QStringLiteral(" FROM Atendimentos A "
                            "INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario "
                            "LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario "
                            "LEFT JOIN Func_Ad FAD ON FAD.ID_Funcionario = A.ID_Funcionario ")
           + fSQLJuncoesEmpresaLocal("A.ID_Cliente", "A.ID_Local")
           + QStringLiteral("LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao "
                            "LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo "
                            "LEFT JOIN Cli_Ad CA ON CA.ID_Cliente = A.ID_Cliente "
                            "LEFT JOIN Atend_Ad AAD ON AAD.ID_Atendimento = A.ID_Atendimento "
                            "LEFT JOIN Atend_Parecer AP ON AP.ID_Parecer = A.ID_Parecer "
                            "LEFT JOIN Pessoas MC ON MC.ID_Pessoa = A.ID_MedCoord "
                            "LEFT JOIN Prof_Cfg CFGMC ON CFGMC.ID_Profissional = A.ID_MedCoord "
                            "LEFT JOIN Pessoas ME ON ME.ID_Pessoa = A.ID_Medico "
                            "LEFT JOIN Prof_Cfg CFGME ON CFGME.ID_Profissional = A.ID_Medico "
                            "LEFT JOIN Pessoas RT ON RT.ID_Pessoa = A.ID_RespTecnico "
                            "LEFT JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = A.ID_RespTecnico "
                            "WHERE A.ID_Atendimento = :ID_Atendimento");
}

// The attendance's exams for the certificate, exams 1 to 7 first, then by
// name.
const char* const kSQLExames =
    "SELECT AE.ID_Exame, P.Descricao AS EXAME, P.procRealizado, AE.Dta_Exame, AE.Resultado AS RESULTADO, "
    "AE.Validade, (CASE WHEN AE.ID_Exame BETWEEN 1 AND 7 THEN 0 ELSE 1 END) AS Grupo "
    "FROM Atend_Exames AE "
    "INNER JOIN Produtos P ON P.ID_Produto = AE.ID_Exame "
    "WHERE AE.ID_Atendimento = :ID_Atendimento AND AE.ASO = 0 "
    "ORDER BY Grupo, P.Descricao";

// The attendance's risks shown on the certificate, by risk and agent.
const char* const kSQLRiscosAtendimento =
    "SELECT R.ID_Risco, R.Descricao AS Dsc_Risco, AG.ID_Agente, AG.Descricao AS Dsc_Agente "
    "FROM Atend_Riscos AR "
    "INNER JOIN Riscos R ON R.ID_Risco = AR.ID_Risco "
    "INNER JOIN Agentes AG ON AG.ID_Agente = AR.ID_Agente "
    "WHERE AR.ID_Atendimento = :ID_Atendimento AND AR.ASO = 0 "
    "ORDER BY R.ID_Risco, AG.ID_Agente";

// The map's risks of an environment and position for the certificate.
const char* const kSQLRiscosMapa =
    "SELECT DISTINCT R.ID_Risco, R.Descricao AS Dsc_Risco, AG.ID_Agente, AG.Descricao AS Dsc_Agente "
    "FROM Cli_MRRiscos CMR "
    "INNER JOIN Riscos R ON R.ID_Risco = CMR.ID_Risco "
    "INNER JOIN Agentes AG ON AG.ID_Agente = CMR.ID_Agente "
    "WHERE CMR.ID_MapRisco = :ID_MapRisco AND CMR.ID_Lotacao = :ID_Lotacao AND CMR.ID_Cargo = :ID_Cargo "
    "AND CMR.PCMSO = 0 AND CMR.ASO = 0 AND CMR.Status = 0 "
    "ORDER BY R.ID_Risco, AG.ID_Agente";

QFont fonte(double tamanho, bool negrito = false)
{
    return ReportFont(QStringLiteral("Arial"), tamanho, negrito ? fsBold : 0);
}

int inteiro(ClientDataSet* d, const char* campo, int padrao = 0)
{
    return fNuloFicha(d, QLatin1String(campo)) ? padrao : d->FieldByName(QLatin1String(campo))->AsInteger();
}

QDate dataCampo(ClientDataSet* d, const char* campo)
{
    return fNuloFicha(d, QLatin1String(campo)) ? QDate() : d->FieldByName(QLatin1String(campo))->AsDate();
}

// An inscription worth printing: a number other than zero.
bool inscricao(const QString& s)
{
    const QString digitos = fRemoveAllChar(s);
    return !digitos.isEmpty() && digitos.toULongLong() != 0;
}

} // namespace

void TQRFrm_ASO::Bloco::Move(double dEsquerda) const
{
    for (int i = 0; i < Controles.size(); ++i)
        Controles[i]->SetLeft(dEsquerda + Deslocamentos[i]);
}

TQRFrm_ASO::TQRFrm_ASO() : TQRFrm_Documento(true)
{
    setObjectName(QStringLiteral("QRFrm_ASO"));
    SetCaption(QStringLiteral("Vemo® q5 - Atestado de Saúde Ocupacional (ASO)"));
    const auto novoCds = [this](const char* nome) { return fNovoCdsFicha(this, nome); };
    CdsAtend = novoCds("CdsAtend");
    CdsConvocacao = novoCds("CdsConvocacao");
    CdsASOEmail = novoCds("CdsASOEmail");
    CdsMapRisco = novoCds("CdsMapRisco");
    CdsExames = novoCds("CdsExames");
    CdsExamesConvoc = novoCds("CdsExamesConvoc");
    CdsAgRisco = novoCds("CdsAgRisco");
    pCriaCamposConvocacao(CdsConvocacao);
    m_exames = std::make_unique<ExamesVariantesASO>(CdsExamesConvoc);

    QuickRep1 = fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Atestado de Saúde Ocupacional (ASO)"), CdsAtend);
    QuickRep1->SetPrintIfEmpty(false);
    RotulosFicha& R = m_rotulos;
    const QFont normal = fonte(8);
    const QFont negrito = fonte(8, true);
    const auto cap = [&](Band* b, double x, double y, double w, const QString& t) { return R.Legenda(b, x, y, w, t); };
    const auto capN = [&](Band* b, const char* nome, double x, double y, double w, const QString& t) {
        return R.Legenda(b, nome, x, y, w, t);
    };
    const auto val = [&](Band* b, const char* nome, double x, double y, double w) { return R.Valor(b, nome, x, y, w); };

    // Page header: the letterhead goes above; issue date and attendance number.
    PageHeaderBand1 = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 18);
    QRLbEmissao = capN(PageHeaderBand1, "QRLbEmissao", 0, 2, 50, QStringLiteral("Emissão:"));
    QRSysData1 = PageHeaderBand1->Add<ReportSysData>(QStringLiteral("QRSysData1"), 50, 2, 200, 14);
    QRSysData1->SetData(SysDataKind::DateTime);
    QRSysData1->SetFont(normal);
    capN(PageHeaderBand1, "QRLbAtendNro", 560, 2, 70, QStringLiteral("Atend. Nº:"));
    QRLbFicha = val(PageHeaderBand1, "QRLbFicha", 630, 2, 88);
    QRLbFicha->SetAlignment(Qt::AlignRight);
    PageHeaderBand1->BeforePrint = [this](Band&, bool&) { PageHeaderBand1BeforePrint(); };

    // One certificate per group, each on a page of its own.
    QRGroupFunc = QuickRep1->AddGroup(QStringLiteral("QRGroupFunc"), QStringLiteral("CdsAtend.ID_ATENDIMENTO"), 0);
    QRGroupFunc->SetHeight(0);
    QRGroupFunc->SetForceNewPage(true);
    QRGroupFunc->BeforePrint = [this](Band&, bool&) { QRGroupFuncBeforePrint(); };
    QRBandFooterFunc = QRGroupFunc->AddFooter(QStringLiteral("QRBandFooterFunc"), 58);
    QRLbFicha2 = QRBandFooterFunc->Add<ReportLabel>(QStringLiteral("QRLbFicha2"), 0, 6, kLargura, 18);
    QRLbFicha2->SetFont(fonte(12, true));
    QRLbFicha2->SetAlignment(Qt::AlignHCenter);
    for (const auto& [nome, y, t] :
         {std::tuple{"QRLbLegal1", 28.0,
                     "Em cumprimento ao Capítulo V da CLT Lei 6.514/77 - artigo 168 § 1º e 3º e Portarias Nºs "
                     "3.214/78, 3.164/2, 24/94 e 8/96 NR-7"},
          std::tuple{"QRLbLegal2", 41.0, "do Ministério do Trabalho e Emprego foi emitido o:"}}) {
        auto* l = QRBandFooterFunc->Add<ReportLabel>(QLatin1String(nome), 0, y, kLargura, 13);
        l->SetFont(fonte(7));
        l->SetAlignment(Qt::AlignHCenter);
        l->SetCaption(QString::fromUtf8(t));
    }
    QRBandFooterFunc->BeforePrint = [this](Band&, bool&) { QRBandFooterFuncBeforePrint(); };

    // The client company.
    ChildBandEmpresa = QRBandFooterFunc->AddChild(QStringLiteral("ChildBandEmpresa"), 31);
    cap(ChildBandEmpresa, 0, 8, 55, QStringLiteral("Empresa:"));
    val(ChildBandEmpresa, "QRLbNome_Cliente", 55, 8, 405);
    capN(ChildBandEmpresa, "QRLbCnpjLB", 470, 8, 40, QStringLiteral("CNPJ:"));
    val(ChildBandEmpresa, "QRLbCNPJ", 510, 8, 208);

    // Workplace, employee and photo: captions over their values.
    Band* bd = ChildBandDadosEmpresa = ChildBandEmpresa->AddChild(QStringLiteral("ChildBandDadosEmpresa"), kAlturaDados);
    capN(bd, "QRLbLocalLB", 0, 4, 200, QStringLiteral("Local de Trabalho"));
    val(bd, "QRLbNome_Local", 0, 17, kLocalComFoto);
    m_colunasInscricao << capN(bd, "QRLbSCnpjLB", 420, 4, 110, QStringLiteral("CNPJ"))
                       << val(bd, "QRLbSCNPJ", 420, 17, 110);
    cap(bd, 0, 34, 100, QStringLiteral("Endereço"));
    val(bd, "QRLbEndereco", 0, 47, 580);
    cap(bd, 0, 64, 100, QStringLiteral("Funcionário"));
    val(bd, "QRLbNome_Funcionario", 0, 77, kLocalComFoto);
    m_colunasInscricao << cap(bd, 420, 64, 110, QStringLiteral("CPF")) << val(bd, "QRLbCPF", 420, 77, 110);
    cap(bd, 0, 94, 100, QStringLiteral("RG"));
    val(bd, "QRLbRG", 0, 107, 100);
    const struct {
        const char* legenda;
        const char* nomeLegenda;
        const char* nome;
        double x;
        double w;
    } pessoais[] = {
        {"Idade", nullptr, "QRLbIdade", 110, 70},
        {"Nascimento", nullptr, "QRLbDta_Nascimento", 185, 75},
        {"Sexo", nullptr, "QRLbSexo", 265, 70},
        {"Estado Civil", "QRLbEstCivilLB", "QRLbEst_Civil", 340, 85},
        {"Tipo Sanguíneo", "QRLbTpSangLB", "QRLbTipo_Sanguineo", 430, 85},
    };
    for (const auto& p : pessoais) {
        ReportLabel* l = p.nomeLegenda ? capN(bd, p.nomeLegenda, p.x, 94, p.w, QString::fromUtf8(p.legenda))
                                       : cap(bd, p.x, 94, p.w, QString::fromUtf8(p.legenda));
        m_colunasPessoais << l << val(bd, p.nome, p.x, 107, p.w);
    }
    auto* moldura = bd->Add<ReportShape>(QStringLiteral("QRShapeAmbiente"), 0, 124, 580, kMolduraAmbiente);
    moldura->SetShape(ShapeType::Rectangle);
    cap(bd, 4, 128, 60, QStringLiteral("Ambiente:"));
    val(bd, "QRLbDsc_Lotacao", 64, 128, 220)->SetWordWrap(true);
    cap(bd, 290, 128, 40, QStringLiteral("Cargo:"));
    val(bd, "QRLbDsc_Cargo", 330, 128, 245)->SetWordWrap(true);
    QRShapeFoto = bd->Add<ReportShape>(QStringLiteral("QRShapeFoto"), 600, 4, 118, 140);
    QRShapeFoto->SetShape(ShapeType::Rectangle);
    QRImgFoto = bd->Add<ReportImage>(QStringLiteral("QRImgFoto"), 602, 6, 114, 136);
    QRImgFoto->SetStretch(true);
    QRImgFoto->SetKeepAspect(true);
    QRImgFoto->SetCenter(true);

    // Risks.
    ChildBand3 = ChildBandDadosEmpresa->AddChild(QStringLiteral("ChildBand3"), 36);
    capN(ChildBand3, "QRLbRiscosLB", 0, 4, 300, QStringLiteral("Riscos Ocupacionais:"));
    QRRichRiscos = ChildBand3->Add<ReportRichText>(QStringLiteral("QRRichRiscos"), 0, 18, kLargura, 14);
    QRRichRiscos->SetAutoStretch(true);

    // The exam table.
    ChildBandExames = ChildBand3->AddChild(QStringLiteral("ChildBandExames"), kTopoLinhas + kLinha);
    m_tabelas << criaTabela(ChildBandExames, 1);
    QRLbExame = m_rotulos["QRLbExame"];

    // Verdict and signatures.
    Band* p = ChildBandParecer = ChildBandExames->AddChild(QStringLiteral("ChildBandParecer"), 190);
    cap(p, 0, 4, 200, QStringLiteral("Sendo Considerado"));
    const QString apto = QStringLiteral("Apto  (     )");
    const QString inapto = QStringLiteral("Inapto  (     )");
    const double xApto = TextMetrics::Width(normal, QStringLiteral("Apto  ("));
    const double xInapto = TextMetrics::Width(normal, QStringLiteral("Inapto  ("));
    const double larguraX = TextMetrics::Width(normal, QStringLiteral("     "));
    cap(p, 0, 20, 70, apto)->SetFont(normal);
    val(p, "QRLbAptoX", xApto, 20, larguraX)->SetAlignment(Qt::AlignHCenter);
    val(p, "QRLbParecerApto", 75, 20, 280);
    cap(p, 360, 20, 80, inapto)->SetFont(normal);
    val(p, "QRLbInaptoX", 360 + xInapto, 20, larguraX)->SetAlignment(Qt::AlignHCenter);
    val(p, "QRLbParecerInapto", 445, 20, 273);
    lb("QRLbAptoX")->SetFont(negrito);
    lb("QRLbInaptoX")->SetFont(negrito);
    capN(p, "QRLbParecerMedLB", 0, 40, 90, QStringLiteral("Parecer Médico:"));
    val(p, "QRLbParecer_Medico", 90, 40, 628)->SetWordWrap(true);
    lb("QRLbParecer_Medico")->SetHeight(28);
    QRLbDtaExame = val(p, "QRLbDtaExame", 0, 72, 250);

    const auto bloco = [&](Bloco& b, double esquerda, const QList<ReportControl*>& controles) {
        for (ReportControl* c : controles) {
            b.Controles << c;
            b.Deslocamentos << c->Left() - esquerda;
        }
    };
    const auto assinatura = [&](const char* nome, double esquerda) {
        auto* i = p->Add<ReportImage>(QLatin1String(nome), esquerda + 30, 92, 160, 48);
        i->SetStretch(true);
        i->SetKeepAspect(true);
        i->SetCenter(true);
        return i;
    };
    const auto linha = [&](const char* nome, double esquerda) {
        auto* s = p->Add<ReportShape>(QLatin1String(nome), esquerda, 141, 220, 1);
        s->SetShape(ShapeType::HorLine);
        return s;
    };
    const auto centro = [&](const char* nome, double esquerda, double y) {
        ReportLabel* l = val(p, nome, esquerda, y, 220);
        l->SetAlignment(Qt::AlignHCenter);
        return l;
    };
    ImgAssinatura_MedCoord = assinatura("ImgAssinatura_MedCoord", kBlocoCoord);
    auto* coordLB = capN(p, "QRLbCoordLB", kBlocoCoord, 170, 220, QStringLiteral("Médico(a) do Trabalho - Coord. do PCMSO"));
    coordLB->SetAlignment(Qt::AlignHCenter);
    bloco(m_blocoCoord, kBlocoCoord,
          {ImgAssinatura_MedCoord, linha("QRShapeLinhaMC", kBlocoCoord), centro("QRLbNomeMedCoord", kBlocoCoord, 144),
           centro("QRLbCRMMedCoord", kBlocoCoord, 157), coordLB});
    ImgAssinatura_MedExam = assinatura("ImgAssinatura_MedExam", kBlocoExam);
    bloco(m_blocoExam, kBlocoExam,
          {ImgAssinatura_MedExam, linha("QRShapeLinhaME", kBlocoExam), centro("QRLbNomeMedExam", kBlocoExam, 144),
           centro("QRLbCRMMedExam", kBlocoExam, 157)});
    ReportLabel* recibo = centro("QRLbRecibo", kBlocoFunc, 144);
    recibo->SetWordWrap(true);
    recibo->SetHeight(42);
    bloco(m_blocoFunc, kBlocoFunc, {linha("QRShapeLinhaFunc", kBlocoFunc), recibo});

    // Page footer: the contact line of the letterhead goes above.
    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 60);
    auto* arquivo = rodape->Add<ReportLabel>(QStringLiteral("QRLbArquivo"), 0, 2, kLargura, 13);
    arquivo->SetFont(fonte(7));
    arquivo->SetAlignment(Qt::AlignHCenter);
    arquivo->SetCaption(QStringLiteral("Este documento deve ser arquivado no Departamento Médico da Empresa ou do "
                                       "serviço contratado, na ficha do funcionário."));
    // The technical responsible's line takes two lines with the longest name.
    QRRichRespTecnico = rodape->Add<ReportRichText>(QStringLiteral("QRRichRespTecnico"), 0, 16, kLargura, 26);
    QRSysDataNro_Pagina = pCriaNroPaginaFicha(rodape, 618, 44, 100);

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
}

TQRFrm_ASO::~TQRFrm_ASO() = default;

ReportLabel* TQRFrm_ASO::lb(const char* nome) const
{
    return m_rotulos[nome];
}

void TQRFrm_ASO::texto(const char* nome, const QString& valor) const
{
    m_rotulos.Texto(nome, valor);
}

ClientDataSet* TQRFrm_ASO::dados() const
{
    return DadosVariante(CdsAtend, CdsConvocacao, CdsASOEmail);
}

ClientDataSet* TQRFrm_ASO::empresaMedicos() const
{
    return Variante() == vdConvocacao ? CdsMapRisco : dados();
}

// --- The exam table -------------------------------------------------------------------------

TQRFrm_ASO::Tabela TQRFrm_ASO::criaTabela(Band* Banda, int iPrimeira)
{
    Tabela t{Banda, {}};
    const bool principal = iPrimeira == 1;
    const QByteArray titulo = principal ? QByteArray("QRLbExame")
                                        : "QRLbExameCont" + QByteArray::number((iPrimeira - 1) / kLinhasTabela);
    m_rotulos.Legenda(Banda, titulo.constData(), 0, 4, kLargura, kTituloExames);
    // A name of 46 characters holds on one row.
    const QFont cabecalho = fonte(6.5, true);
    for (int c = 0; c < 2; ++c) {
        const double x = c * kColuna;
        m_rotulos.Legenda(Banda, x, 20, 240, QStringLiteral("Procedimentos Realizados"))->SetFont(cabecalho);
        m_rotulos.Legenda(Banda, x + 242, 20, 62, QStringLiteral("Data Realizada"))->SetFont(cabecalho);
        m_rotulos.Legenda(Banda, x + 306, 20, 52, QStringLiteral("Validade"))->SetFont(cabecalho);
    }
    const QFont f = fonte(6.5);
    for (int i = 0; i < kLinhasTabela; ++i) {
        const int n = iPrimeira + i;
        const double x = (i / kLinhasColuna) * kColuna;
        const double y = kTopoLinhas + (i % kLinhasColuna) * kLinha;
        const auto rotulo = [&](const char* prefixo, double dx, double w) {
            auto* l = Banda->Add<ReportLabel>(QLatin1String(prefixo) + QString::number(n), x + dx, y, w, kLinha);
            l->SetFont(f);
            return l;
        };
        LinhaTabela linha{rotulo("QRLbDscExam", 0, 240), rotulo("QRLbDtaExam", 242, 62), rotulo("QRLbValidExam", 306, 52)};
        linha.Procedimento->SetWordWrap(true);
        t.Linhas << linha;
    }
    return t;
}

TQRFrm_ASO::Tabela& TQRFrm_ASO::tabela(int iIndice)
{
    // Continuation tables are added at the end of the certificate's chain,
    // each starting a page.
    while (m_tabelas.size() <= iIndice) {
        Band* ultima = m_tabelas.size() > 1 ? m_tabelas.last().Banda : ChildBandParecer;
        const int k = int(m_tabelas.size());
        Band* b = ultima->AddChild(QStringLiteral("ChildBandExamesCont%1").arg(k), kTopoLinhas + kLinha);
        b->SetForceNewPage(true);
        m_tabelas << criaTabela(b, k * kLinhasTabela + 1);
    }
    return m_tabelas[iIndice];
}

void TQRFrm_ASO::limpaExames()
{
    for (Tabela& t : m_tabelas)
        for (const LinhaTabela& l : t.Linhas) {
            l.Procedimento->SetCaption({});
            l.Procedimento->SetHeight(kLinha);
            l.Data->SetCaption({});
            l.Validade->SetCaption({});
        }
    SetTag(QRLbExame, 1);
}

void TQRFrm_ASO::poeExame(const LinhaExameASO& Linha)
{
    const int n = Tag(QRLbExame);
    const LinhaTabela& l = tabela((n - 1) / kLinhasTabela).Linhas[(n - 1) % kLinhasTabela];
    const int linhas = fLinhasExameASO(Linha.Nome);
    l.Procedimento->SetCaption(Linha.Procedimento);
    l.Procedimento->SetHeight(linhas * kLinha);
    l.Data->SetCaption(Linha.Data);
    l.Validade->SetCaption(Linha.Validade);
    SetTag(QRLbExame, n + linhas);
}

// Each table as high as its rows in use; continuations print only when
// they hold rows.
void TQRFrm_ASO::ajustaTabelas()
{
    for (int k = 0; k < m_tabelas.size(); ++k) {
        const Tabela& t = m_tabelas[k];
        double fundo = kTopoLinhas + kLinha;
        bool usada = false;
        for (const LinhaTabela& l : t.Linhas)
            if (!l.Procedimento->Caption().isEmpty() || !l.Data->Caption().isEmpty()) {
                usada = true;
                fundo = std::max(fundo, l.Procedimento->Top() + l.Procedimento->Height());
            }
        t.Banda->SetHeight(fundo + 4);
        if (k > 0)
            t.Banda->SetEnabled(usada);
    }
}

// --- Loading --------------------------------------------------------------------------------

void TQRFrm_ASO::QuickRep1BeforePrint(Report& r)
{
    switch (Variante()) {
    case vdRegistro:
        pCarregaDados(r, CdsAtend, [this] { carregaAtendimento(); });
        break;
    case vdConvocacao:
        pCarregaSemGuarda(r, nullptr, [this] { carregaConvocacao(); });
        break;
    case vdAgendamento:
        pCarregaSemGuarda(r, CdsASOEmail, [this] { carregaAgendamento(); });
        break;
    default:
        break;
    }
}

void TQRFrm_ASO::carregaAtendimento()
{
    const auto p = fParametrosInteiros(Hint(this), 3);
    if (!p)
        throw Exception(kErroRelatorio);
    const QVariantMap atendimento{{QStringLiteral("ID_Atendimento"), (*p)[1]}};
    DM1->pRetornaDataSetServer(CdsAtend, sqlAtendimento(), atendimento);
    SetTag(QRLbFicha, int((*p)[2]));
    DM1->pRetornaDataSetServer(CdsExames, QString::fromUtf8(kSQLExames), atendimento);
    DM1->pRetornaDataSetServer(CdsAgRisco, QString::fromUtf8(kSQLRiscosAtendimento), atendimento);
    const int prestadora = inteiro(CdsAtend, "ID_Prestadora");
    pPreencheCabecalhoRodape(*QuickRep1, kLayoutASO, prestadora > 0 ? prestadora : inteiro(CdsAtend, "ID_Empresa"),
                             EstiloCabecalho::FichaEstilizada);
}

void TQRFrm_ASO::carregaConvocacao()
{
    if (Tag(QRLbFicha) != 0)
        return;
    // The exam date is text, and may be empty: only the map and the doctor
    // must be numbers.
    const auto p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        throw Exception(kErroRelatorio);
    int posicao = 1;
    QString valor;
    for (int i = 0; i < 3; ++i)
        pLerSQL_Where(posicao, valor, Hint(this));
    SetTag(CdsMapRisco, int((*p)[0]));
    SetHint(QRLbDtaExame, valor.trimmed());
    m_exames->Limpa();
    m_riscos.clear();
    CdsConvocacao->AddIndex(QStringLiteral("IX_Convocacao_01"), QStringLiteral("Nome_Funcionario;ID_Funcionario;ID_Exame"));
    CdsConvocacao->SetIndexName(QStringLiteral("IX_Convocacao_01"));
    QuickRep1->SetDataSet(CdsConvocacao);
    QRGroupFunc->SetExpression(QStringLiteral("CdsConvocacao.Nome_Funcionario + CdsConvocacao.ID_Funcionario"));
    CdsConvocacao->FieldByName(QStringLiteral("CPF"))->SetEditMask(kMascaraCPF);
    DM1->pRetornaDataSetServer(CdsMapRisco, fSQLMapRiscoFichaParams(),
                               {{QStringLiteral("ID_MapRisco"), (*p)[0]}, {QStringLiteral("ID_Medico"), (*p)[1]}});
    CdsMapRisco->FieldByName(QStringLiteral("CNPJ"))->SetEditMask(kMascaraCNPJ);
    CdsMapRisco->FieldByName(QStringLiteral("Cep"))->SetEditMask(kMascaraCEP);
    pPreencheCabecalhoRodape(*QuickRep1, kLayoutASO, inteiro(CdsMapRisco, "ID_Empresa"),
                             EstiloCabecalho::FichaEstilizada);
    QRLbEmissao->SetEnabled(false);
    QRSysData1->SetEnabled(false);
    SetTag(QRLbFicha, 1);
}

void TQRFrm_ASO::carregaAgendamento()
{
    const auto p = fParametrosInteiros(Hint(this), 2);
    if (!p)
        throw Exception(kErroRelatorio);
    m_exames->Limpa();
    m_riscos.clear();
    DM1->pRetornaDataSetServer(CdsASOEmail, fSQLAgendamentoFichaParams(), {{QStringLiteral("ID_Agendamento"), (*p)[1]}});
    SetTag(CdsMapRisco, inteiro(CdsASOEmail, "ID_MapRisco"));
    QuickRep1->SetDataSet(CdsASOEmail);
    QRGroupFunc->SetExpression(QStringLiteral("CdsASOEmail.ID_Funcionario"));
    pPreencheCabecalhoRodape(*QuickRep1, kLayoutASO, int((*p)[0]), EstiloCabecalho::FichaEstilizada);
}

// --- Printing -------------------------------------------------------------------------------

void TQRFrm_ASO::PageHeaderBand1BeforePrint()
{
    const bool numero = Variante() == vdRegistro && !fNuloFicha(CdsAtend, QStringLiteral("ID_Atendimento"));
    QRLbFicha->SetCaption(numero ? QStringLiteral("%1").arg(inteiro(CdsAtend, "ID_Atendimento"), 7, 10, QLatin1Char('0'))
                                 : QString());
}

void TQRFrm_ASO::QRGroupFuncBeforePrint()
{
    if (Variante() == vdConvocacao || Variante() == vdAgendamento)
        limpaExames();
}

void TQRFrm_ASO::limpa()
{
    static const char* const rotulos[] = {
        "QRLbNome_Cliente", "QRLbCNPJ",      "QRLbNome_Local",   "QRLbSCNPJ",          "QRLbEndereco",
        "QRLbNome_Funcionario", "QRLbCPF",   "QRLbRG",           "QRLbIdade",          "QRLbDta_Nascimento",
        "QRLbSexo",         "QRLbEst_Civil", "QRLbTipo_Sanguineo", "QRLbDsc_Lotacao",  "QRLbDsc_Cargo",
        "QRLbAptoX",        "QRLbInaptoX",   "QRLbParecerApto",  "QRLbParecerInapto",  "QRLbParecer_Medico",
        "QRLbNomeMedCoord", "QRLbCRMMedCoord", "QRLbNomeMedExam", "QRLbCRMMedExam",     "QRLbRecibo",
    };
    for (const char* nome : rotulos)
        texto(nome, {});
    QRRichRiscos->Clear();
    QRRichRespTecnico->Clear();
    QRLbDtaExame->SetCaption(kSemData);
    ImgAssinatura_MedCoord->Clear();
    ImgAssinatura_MedExam->Clear();
    QRImgFoto->Clear();
    lb("QRLbSCnpjLB")->SetEnabled(true);
    lb("QRLbEstCivilLB")->SetCaption(QStringLiteral("Estado Civil"));
    lb("QRLbTpSangLB")->SetCaption(QStringLiteral("Tipo Sanguíneo"));
    lb("QRLbCoordLB")->SetCaption(QStringLiteral("Médico(a) do Trabalho - Coord. do PCMSO"));
    for (const char* nome : {"QRShapeLinhaMC", "QRShapeLinhaME"})
        ChildBandParecer->findChild<ReportShape*>(QLatin1String(nome))->SetEnabled(true);
    ImgAssinatura_MedCoord->SetEnabled(true);
    m_blocoCoord.Move(kBlocoCoord);
    m_blocoExam.Move(kBlocoExam);
    m_blocoFunc.Move(kBlocoFunc);
    // The environment line back to one line.
    for (const char* nome : {"QRLbDsc_Lotacao", "QRLbDsc_Cargo"})
        lb(nome)->SetHeight(kAlturaAmbiente);
    ChildBandDadosEmpresa->findChild<ReportShape*>(QStringLiteral("QRShapeAmbiente"))->SetHeight(kMolduraAmbiente);
    ChildBandDadosEmpresa->SetHeight(kAlturaDados);
    // The title band with its legal lines.
    QRBandFooterFunc->SetHeight(58);
    for (const char* nome : {"QRLbLegal1", "QRLbLegal2"})
        QRBandFooterFunc->findChild<ReportLabel*>(QLatin1String(nome))->SetEnabled(true);
}

void TQRFrm_ASO::QRBandFooterFuncBeforePrint()
{
    ClientDataSet* d = dados();
    limpa();
    // Title.
    const int tipo = Variante() == vdConvocacao ? 3 : inteiro(d, "Tipo_Exame");
    QRLbFicha2->SetCaption(fTituloASO(Variante(), tipo));
    if (Variante() != vdConvocacao && tipo == 7) {
        for (const char* nome : {"QRLbLegal1", "QRLbLegal2"})
            QRBandFooterFunc->findChild<ReportLabel*>(QLatin1String(nome))->SetEnabled(false);
        QRBandFooterFunc->SetHeight(27);
    }
    empresa(empresaMedicos());
    funcionario(d);
    pcarregaFotoFuncionario(d);
    pRiscos(d);
    pExames(d);
    if (Variante() != vdRegistro && !Hint(QRLbDtaExame).isEmpty())
        QRLbDtaExame->SetCaption(QStringLiteral("Data: ") + Hint(QRLbDtaExame));
    if (Variante() == vdRegistro)
        pParecer(d);
    pMedicoExaminador(empresaMedicos());
    pAssinaturaMedicos(empresaMedicos());
}

void TQRFrm_ASO::empresa(ClientDataSet* e)
{
    const auto v = [e](const char* c) { return fValorFicha(e, QLatin1String(c)); };
    const auto inscreve = [e](const char* tipo, const char* numero, ReportLabel* rotulo) {
        Field* n = e->FieldByName(QLatin1String(numero));
        if (!fNuloFicha(e, QLatin1String(tipo)))
            pMasktpInscQR(e->FieldByName(QLatin1String(tipo)), n, rotulo);
        return n->AsString().trimmed().isEmpty() ? QString() : n->DisplayText();
    };
    if (!e || !e->Active() || e->IsEmpty())
        return;
    for (const char* cep : {"Cep", "SCep"})
        if (Field* f = e->FindField(QLatin1String(cep)))
            f->SetEditMask(kMascaraCEP);
    const bool local = inteiro(e, "ID_Local") != 0;
    const bool clienteInscrito = inscricao(v("CNPJ"));
    if (local) {
        texto("QRLbNome_Cliente", v("Nome_Cliente"));
        texto("QRLbCNPJ", inscreve("Tipo_Pessoa", "CNPJ", lb("QRLbCnpjLB")));
        texto("QRLbLocalLB", Variante() == vdRegistro ? QStringLiteral("Local de Trabalho") : QStringLiteral("Local"));
        texto("QRLbNome_Local", v("Nome_Local"));
        // The site's person kind: STipoPessoa of the attendance and the map,
        // STipo_Pessoa of the appointment.
        const char* tipoLocal = e->FindField(QStringLiteral("STipoPessoa")) ? "STipoPessoa" : "STipo_Pessoa";
        if (inscricao(v("SCNPJ")))
            texto("QRLbSCNPJ", inscreve(tipoLocal, "SCNPJ", lb("QRLbSCnpjLB")));
        else
            lb("QRLbSCnpjLB")->SetEnabled(false);
        texto("QRLbEndereco", fEnderecoCompleto(e, QStringLiteral("S")));
        ChildBandEmpresa->SetHeight(Variante() != vdRegistro || clienteInscrito ? 31 : 0);
    } else {
        ChildBandEmpresa->SetHeight(0);
        texto("QRLbLocalLB", QStringLiteral("Empresa"));
        texto("QRLbNome_Local", v("Nome_Cliente"));
        texto("QRLbSCNPJ", inscreve("Tipo_Pessoa", "CNPJ", lb("QRLbSCnpjLB")));
        texto("QRLbEndereco", fEnderecoCompleto(e, QString()));
    }
}

void TQRFrm_ASO::funcionario(ClientDataSet* d)
{
    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    texto("QRLbRG", v("RG"));
    texto("QRLbCPF", fMascaraFicha(fRemoveAllChar(v("CPF")), kMascaraCPF));
    const QDate nascimento = dataCampo(d, "Dta_Nascimento");
    QDate referencia = QDate::currentDate();
    if (Variante() == vdRegistro && dataCampo(d, "Dta_Atestado").isValid())
        referencia = dataCampo(d, "Dta_Atestado");
    if (nascimento.isValid()) {
        texto("QRLbIdade", fIdade(nascimento, referencia));
        texto("QRLbDta_Nascimento", nascimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (Variante() == vdRegistro) {
        texto("QRLbSexo", v("Sexo"));
    } else {
        const int sexo = inteiro(d, "Sexo", -1);
        texto("QRLbSexo", sexo == 0 ? QStringLiteral("Masculino") : sexo == 1 ? QStringLiteral("Feminino") : QString());
    }
    const int estado = inteiro(d, "Est_Civil");
    texto("QRLbEst_Civil", fEstadoCivilFicha(estado));
    if (fEstadoCivilFicha(estado).isEmpty())
        lb("QRLbEstCivilLB")->SetCaption({});
    const int sangue = inteiro(d, "Tipo_Sanguineo");
    texto("QRLbTipo_Sanguineo", fTipoSanguineoFicha(sangue));
    if (fTipoSanguineoFicha(sangue).isEmpty())
        lb("QRLbTpSangLB")->SetCaption({});
    const QString ambiente = Variante() == vdRegistro ? v("Dsc_Lotacao") : v("Dsc_Amb");
    texto("QRLbDsc_Lotacao", ambiente);
    texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    if (Variante() == vdRegistro && ambiente.size() >= kAmbienteLongo) {
        for (const char* nome : {"QRLbDsc_Lotacao", "QRLbDsc_Cargo"})
            lb(nome)->SetHeight(2 * kAlturaAmbiente);
        ChildBandDadosEmpresa->findChild<ReportShape*>(QStringLiteral("QRShapeAmbiente"))
            ->SetHeight(kMolduraAmbiente + kAcrescimoAmbiente);
        ChildBandDadosEmpresa->SetHeight(kAlturaDados + kAcrescimoAmbiente);
    }
}

void TQRFrm_ASO::pcarregaFotoFuncionario(ClientDataSet* d)
{
    const bool foto = inteiro(d, "Foto", 1) == 0;
    QRShapeFoto->SetEnabled(foto);
    QRImgFoto->SetEnabled(foto);
    if (foto)
        fExcDownLoadJpgServer(QStringLiteral("Funcionarios\\ID_Func") + QString::number(inteiro(d, "ID_Funcionario")),
                              QStringLiteral("Foto.jpg"), QRImgFoto);
    // The columns take the photo's room once, and give it back when a later
    // certificate has a photo.
    if (foto == !m_semFoto)
        return;
    m_semFoto = !foto;
    const double sinal = m_semFoto ? 1 : -1;
    lb("QRLbNome_Local")->SetWidth(m_semFoto ? kLocalSemFoto : kLocalComFoto);
    for (ReportControl* c : m_colunasInscricao)
        c->SetLeft(c->Left() + sinal * kDesvioInscricao);
    for (ReportControl* c : m_colunasPessoais)
        c->SetLeft(c->Left() + sinal * kDesvioPessoais);
}

void TQRFrm_ASO::pRiscos(ClientDataSet* d)
{
    const auto le = [this] {
        QList<RiscoAgenteASO> riscos;
        for (CdsAgRisco->First(); !CdsAgRisco->Eof(); CdsAgRisco->Next())
            riscos << RiscoAgenteASO{fValorFicha(CdsAgRisco, QStringLiteral("Dsc_Risco")),
                                     fValorFicha(CdsAgRisco, QStringLiteral("Dsc_Agente"))};
        return fTextoRiscosASO(riscos);
    };
    QString sTexto;
    if (Variante() == vdRegistro) {
        sTexto = le();
    } else {
        // Read once per map, environment and position for the whole run.
        const int mapa = Tag(CdsMapRisco);
        const int lotacao = inteiro(d, "ID_Lotacao");
        const int cargo = inteiro(d, "ID_Cargo");
        const QString chave = QStringLiteral("%1;%2;%3").arg(mapa).arg(lotacao).arg(cargo);
        auto achado = m_riscos.constFind(chave);
        if (achado == m_riscos.constEnd()) {
            DM1->pRetornaDataSetServer(CdsAgRisco, QString::fromUtf8(kSQLRiscosMapa),
                                       {{QStringLiteral("ID_MapRisco"), mapa},
                                        {QStringLiteral("ID_Lotacao"), lotacao},
                                        {QStringLiteral("ID_Cargo"), cargo}});
            achado = m_riscos.insert(chave, le());
        }
        sTexto = *achado;
    }
    QRRichRiscos->SetDocument(
        fDocumentoNegrito(sTexto, fRiscosNegritoASO(sTexto), RichAlign::Left, QStringLiteral("Arial"), 8));
}

void TQRFrm_ASO::pExames(ClientDataSet* d)
{
    limpaExames();
    switch (Variante()) {
    case vdRegistro: {
        const bool semResultado = fSemResultado(QRLbFicha);
        const bool datado = dataCampo(d, "Dta_Atestado").isValid();
        const int tipo = inteiro(d, "Tipo_Exame");
        for (CdsExames->First(); !CdsExames->Eof(); CdsExames->Next()) {
            const int resultado = inteiro(CdsExames, "RESULTADO");
            const QString nome = fValorFicha(CdsExames, QStringLiteral("EXAME"));
            const std::optional<int> validade =
                fNuloFicha(CdsExames, QStringLiteral("Validade")) ? std::nullopt
                                                                  : std::optional<int>(inteiro(CdsExames, "Validade"));
            poeExame({fProcedimentoExameASO(fValorFicha(CdsExames, QStringLiteral("procRealizado")), nome, 15),
                      fDataExameASO(resultado, dataCampo(CdsExames, "Dta_Exame"), datado, semResultado),
                      fValidadeExameASO(validade, resultado, tipo, inteiro(CdsExames, "ID_Exame")), nome});
        }
        break;
    }
    case vdConvocacao:
        for (const LinhaExameASO& l :
             m_exames->fConvocacao(Tag(CdsMapRisco), inteiro(d, "ID_Lotacao"), inteiro(d, "ID_Cargo"),
                                   dataCampo(d, "Dta_Nascimento"), QDate::currentDate(), Hint(QRLbDtaExame)))
            poeExame(l);
        break;
    case vdAgendamento:
        for (const LinhaExameASO& l : m_exames->fAgendamento(CdsASOEmail, Hint(QRLbDtaExame)))
            poeExame(l);
        break;
    default:
        break;
    }
    ajustaTabelas();
}

void TQRFrm_ASO::pParecer(ClientDataSet* d)
{
    const int resultado = inteiro(d, "Resultado", -1);
    const QString parecer = fValorFicha(d, QStringLiteral("Dsc_Parecer"));
    if (resultado == 0)
        texto("QRLbParecerApto", parecer);
    else if (resultado == 1)
        texto("QRLbParecerInapto", parecer);
    texto("QRLbParecer_Medico", fValorFicha(d, QStringLiteral("Parecer_Medico")));
    if (fSemResultado(QRLbFicha))
        return;
    const QDate atestado = dataCampo(d, "Dta_Atestado");
    if (!atestado.isValid())
        return;
    if (resultado == 0)
        texto("QRLbAptoX", QStringLiteral("X"));
    else if (resultado == 1)
        texto("QRLbInaptoX", QStringLiteral("X"));
    QRLbDtaExame->SetCaption(QStringLiteral("Data: ") + atestado.toString(QStringLiteral("dd/MM/yyyy")));
}

void TQRFrm_ASO::pMedicoExaminador(ClientDataSet* e)
{
    // The attendance's doctor prints with its results; the convocation's
    // when one was chosen; the appointment's certificate leaves it blank.
    if (Variante() == vdAgendamento || (Variante() == vdRegistro && fSemResultado(QRLbFicha)))
        return;
    const auto v = [e](const char* c) { return fValorFicha(e, QLatin1String(c)); };
    if (v("Nome_ME").isEmpty())
        return;
    texto("QRLbNomeMedExam", QStringLiteral("Dr(a). ") + v("Nome_ME"));
    texto("QRLbCRMMedExam", fCRMMedicoASO(v("NroCRM_ME"), v("UFCRM_ME"), v("MedNroRegistro_ME"), v("UFNroRegistro_ME"),
                                          Variante() == vdRegistro));
    const Field* imagem = e->FindField(QStringLiteral("ImgAssinatura_ME"));
    pImagemAssinatura(RegraAssinatura::Prontuario, v("Ass_MedExam"), v("Assinatura_ME"),
                      imagem && !imagem->IsNull() ? imagem->AsBytes() : QByteArray(), false, ImgAssinatura_MedExam);
}

void TQRFrm_ASO::pAssinaturaMedicos(ClientDataSet* e)
{
    const auto v = [e](const char* c) { return fValorFicha(e, QLatin1String(c)); };
    if (!v("Nome_MC").isEmpty()) {
        texto("QRLbNomeMedCoord", QStringLiteral("Dr(a). ") + v("Nome_MC"));
        texto("QRLbCRMMedCoord",
              fCRMMedicoASO(v("NroCRM_MC"), v("UFCRM_MC"), v("MedNroRegistro_MC"), v("UFNroRegistro_MC"), true));
        const Field* imagem = e->FindField(QStringLiteral("ImgAssinatura_MC"));
        if (!pImagemAssinatura(RegraAssinatura::Prontuario, v("Ass_MedCoord"), v("Assinatura_MC"),
                               imagem && !imagem->IsNull() ? imagem->AsBytes() : QByteArray(), false,
                               ImgAssinatura_MedCoord))
            ChildBandParecer->findChild<ReportShape*>(QStringLiteral("QRShapeLinhaMC"))->SetEnabled(false);
    } else {
        ImgAssinatura_MedCoord->SetEnabled(false);
        ChildBandParecer->findChild<ReportShape*>(QStringLiteral("QRShapeLinhaMC"))->SetEnabled(false);
        lb("QRLbCoordLB")->SetCaption({});
        m_blocoExam.Move(kBlocoExamSemCoord);
        m_blocoFunc.Move(kBlocoFuncSemCoord);
    }
    texto("QRLbRecibo", fTextoReciboASO());
    packs::pAssinaturaMedicos(e, nullptr, QRRichRespTecnico);
}

VEMO_REGISTER_CLASS(TQRFrm_ASO);

} // namespace vemo::packs

#include "moc_UQR_ASO.cpp"
