#include "UQR_FAcuidade.h"

#include "UQR_Clinicos.h"

#include "packages/support/UFuncoes_Packs.h"

#include "core/rules/UAcuidadeVisual.h"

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
#include "platform/report/TextControl.h"
#include "platform/ui/TagHint.h"

#include <QDate>

namespace vemo::packs {

namespace {

constexpr double kLargura = 718;
constexpr int kLayoutAcuidade = 1;
constexpr int kEspecialidadeEnfermagem = 29;
// The far and the near tables side by side, centred together; without the
// near test the far one moves by kDeslocamento and is centred alone.
constexpr double kLarguraTabela = 160;
constexpr double kLongeX = 189;
constexpr double kPertoX = 369;
constexpr double kDeslocamento = 90;
constexpr double kAlturaCores = 113;
constexpr double kAlturaParecer = 96;

const QString kSemData = QStringLiteral("____/____/________");
const QString kResultadoVazio = QStringLiteral("(     ) Normal       (     ) Alterado");
const QString kCoresVazio = QStringLiteral("Resultado do Teste para Cores:    (     ) Normal       (     ) Alterado");

const QStringList kEstadoCivil = {QStringLiteral("Não Informado"), QStringLiteral("Solteiro(a)"),
                                  QStringLiteral("Casado(a)"),     QStringLiteral("Viúvo(a)"),
                                  QStringLiteral("Seperado(a)"),   QStringLiteral("Divorciado(a)"),
                                  QStringLiteral("Outro")};
const QStringList kRaca = {QStringLiteral("Não Informado"), QStringLiteral("Branca"), QStringLiteral("Negra"),
                           QStringLiteral("Parda"), QStringLiteral("Amarela")};
const QStringList kTipoSanguineo = {QStringLiteral("Não Informado"), QStringLiteral("A+"), QStringLiteral("A-"),
                                    QStringLiteral("B+"), QStringLiteral("B-"), QStringLiteral("O+"),
                                    QStringLiteral("O-"), QStringLiteral("AB+"), QStringLiteral("AB-")};

// The text of a code of the table; a value without an entry prints nothing.
QString fTabela(const QStringList& Tabela, ClientDataSet* Cds, const char* sCampo)
{
    const QString v = fValorFicha(Cds, QLatin1String(sCampo));
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok && i >= 0 && i < Tabela.size() ? Tabela[i] : QString();
}

QString fInscricao(const QString& sNumero)
{
    return fMascaraFicha(sNumero, sNumero.size() == 11 ? kMascaraCPF : kMascaraCNPJ);
}

QString fRg(ClientDataSet* Linha, ClientDataSet* Referencia)
{
    const QString uf = fValorFicha(Referencia, QStringLiteral("UF_RG"));
    const QString rg = fValorFicha(Linha, QStringLiteral("RG"));
    return uf.isEmpty() ? rg : rg + QStringLiteral(" / ") + uf;
}

} // namespace

QString fSQLFichaAcuidade()
{
    return QStringLiteral(
        "SELECT A.ID_Empresa, A.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ_Cliente, A.ID_Funcionario,"
        " F.Nome AS Nome_Funcionario, F.IE_RG AS RG, PF.Dta_Nascimento AS DTA_NASCIMENTO,"
        " CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END AS SEXO, PF.Est_Civil, FAD.Raca,"
        " FAD.Tipo_Sanguineo, PF.Dta_ExpedicaoRG, PF.Orgao_EmissorRG, PF.UF_RG, F.Nro_Docto AS CPF,"
        " CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho'"
        " WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END AS Dsc_TipoExame,"
        " AE.Dta_Exame AS DTA_EXAME,"
        " CASE AE.ordExame WHEN 1 THEN 'Referencial' WHEN 2 THEN 'Sequencial' END AS EX_REFERENCIAL,"
        " AE.ID_Profissional, P.Nome AS Nome_Profissional, PCFG.Nro_CRM, PCFG.UF_CRM, PCFG.Assinatura,"
        " PCFG.Img_Assinatura, CLIAD.Ass_MedExam, A.ID_Local, A.ID_Lotacao, PCFG.ID_Especialidade,"
        " PCFG.Med_NroRegistro AS Nro_RQE, PCFG.UF_NroRegistro AS UF_RQE,"
        " CASE AA.ResultCores WHEN 1 THEN 'Alterado' WHEN 0 THEN 'Normal' END AS RESULTCORES,"
        " CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, A.ID_Cargo, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo,"
        " AA.ID_Atendimento, AA.ID_Exame, AA.Oculos AS OCULOS, AA.Lente AS LENTE, AA.TesteCorrecao AS TESTECORRECAO,"
        " AA.ACOD_Longe, AA.ACOE_Longe, AA.ACOD_Perto, AA.ACOE_Perto, AA.Teste_Perto, AA.TesteCores AS TESTECORES,"
        " AA.Rec_Verde AS REC_VERDE, AA.Rec_Amarelo AS REC_AMARELO, AA.Rec_Vermelho AS REC_VERMELHO,"
        " AA.Rec_Azul AS REC_AZUL, RT.Nome AS Nome_RT, CFGRT.Nro_CRM AS NroCRM_RT, CFGRT.UF_CRM AS UFCRM_RT,"
        " CFGRT.Med_NroRegistro AS MedNroRegistro_RT, CFGRT.UF_NroRegistro AS UFNroRegistro_RT,"
        " AAAD.Parecer AS PARECER, AAAD.ObsOD AS OBSOD, AAAD.ObsOE AS OBSOE,"
        " CASE AE.Resultado WHEN 0 THEN 'Não Realizado' WHEN 1 THEN 'Solicitado' WHEN 2 THEN 'Normal'"
        " WHEN 3 THEN 'Alterado' END AS Resultado,"
        // Whether the attendance holds a clinical exam: a yes or no, so that
        // two clinical exams do not print the form twice.
        " CASE WHEN EXISTS (SELECT 1 FROM Atend_Exames AEX WHERE AEX.ID_Atendimento = A.ID_Atendimento"
        " AND AEX.ID_Exame BETWEEN 1 AND 6) THEN 0 ELSE 1 END AS EXCLINICO"
        " FROM Atend_AcVisual AA"
        " INNER JOIN Atendimentos A ON A.ID_Atendimento = AA.ID_Atendimento"
        " INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = AA.ID_Atendimento AND AE.ID_Exame = AA.ID_Exame"
        " INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente"
        " INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
        " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario"
        " INNER JOIN Func_Ad FAD ON FAD.ID_Funcionario = A.ID_Funcionario"
        " LEFT JOIN Cli_AD CLIAD ON CLIAD.ID_Cliente = A.ID_Cliente"
        " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
        " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo"
        " LEFT JOIN Pessoas P ON P.ID_Pessoa = AE.ID_Profissional"
        " LEFT JOIN Prof_Cfg PCFG ON PCFG.ID_Profissional = AE.ID_Profissional"
        " LEFT JOIN Pessoas RT ON RT.ID_Pessoa = A.ID_RespTecnico"
        " LEFT JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = A.ID_RespTecnico"
        " LEFT JOIN Atend_ACVisualAD AAAD ON AAAD.ID_Atendimento = AA.ID_Atendimento AND AAAD.ID_Exame = AA.ID_Exame"
        " WHERE AA.ID_Atendimento = :ID_Atendimento"
        " ORDER BY AA.ID_Exame");
}

QString fSQLConvocAcuidade()
{
    return fSQLConvocacaoFicha();
}

TQRFrm_FAcuidade::TQRFrm_FAcuidade()
{
    setObjectName(QStringLiteral("QRFrm_FAcuidade"));
    SetCaption(QStringLiteral("Vemo® q5 - Ficha de Acuidade Visual"));
    CdsAcuidade = fNovoCdsFicha(this, "CdsAcuidade");
    CdsConvocacao = fNovoCdsFicha(this, "CdsConvocacao");
    CdsConvocAcuidade = fNovoCdsFicha(this, "CdsConvocAcuidade");
    pCriaCamposConvocacao(CdsConvocacao);
    QuickRep1 = fNovoRelatorioClinico(this, QStringLiteral("Vemo® q5 - Ficha de Acuidade Visual"), CdsAcuidade);

    const QFont normal = ReportFont(QStringLiteral("Arial"), 8);
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 8, fsBold);
    RotulosFicha& R = m_rotulos;
    const auto cap = [&](Band* b, double x, double y, double w, const QString& texto, bool bNegrito = true) {
        return R.Legenda(b, x, y, w, texto, bNegrito);
    };
    const auto val = [&](Band* b, const char* nome, double x, double y, double w) { return R.Valor(b, nome, x, y, w); };
    const auto par = [&](Band* b, const QString& titulo, const char* nome, double x, double y, double w) {
        return R.Par(b, titulo, nome, x, y, w);
    };

    // Page header: the letterhead goes above; the issue and the attendance.
    Band* ph = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 44);
    QRLbEmissao = R.Legenda(ph, "QRLbEmissao", 0, 2, 50, QStringLiteral("Emissão:"));
    QRSysDataEmissao = ph->Add<ReportSysData>(QStringLiteral("QRSysData1"), 50, 2, 200, 14);
    QRSysDataEmissao->SetData(SysDataKind::DateTime);
    QRSysDataEmissao->SetFont(normal);
    R.Legenda(ph, "QRLbAtendNro", 560, 2, 70, QStringLiteral("Atend. Nº:"));
    QRLbIDAtend = val(ph, "QRLbIDAtend", 630, 2, 88);
    QRLbIDAtend->SetAlignment(Qt::AlignRight);
    QRLbFicha = ph->Add<ReportLabel>(QStringLiteral("QRLbFicha"), 0, 20, kLargura, 20);
    QRLbFicha->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    QRLbFicha->SetAlignment(Qt::AlignHCenter);
    QRLbFicha->SetCaption(QStringLiteral("FICHA DE ACUIDADE VISUAL"));

    // The attendance's number, read from the row the page starts with.
    ph->BeforePrint = [this](Band&, bool&) {
        const QString id = Variante() == vdRegistro ? fValorFicha(CdsAcuidade, QStringLiteral("ID_Atendimento")) : QString();
        QRLbIDAtend->SetCaption(id.isEmpty() ? id : id.rightJustified(7, u'0'));
    };

    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsAcuidade.ID_Funcionario"), 0);
    QRGroup1->SetForceNewPage(true);

    // The form: identification, exam, glasses, the acuity tables, the eyes' notes.
    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 500);
    Band* d = DetailBand1;
    par(d, QStringLiteral("Empresa:"), "QRLbNome_Cliente", 0, 2, 500);
    par(d, QStringLiteral("CNPJ/CPF:"), "QRLbCNPJ", 510, 2, 208);
    par(d, QStringLiteral("Funcionário:"), "QRLbNome_Funcionario", 0, 18, 500);
    par(d, QStringLiteral("CPF:"), "QRLbCPF", 510, 18, 208);
    par(d, QStringLiteral("RG:"), "QRLbRG", 0, 34, 200);
    par(d, QStringLiteral("Sexo:"), "QRLbSexo", 210, 34, 130);
    par(d, QStringLiteral("Idade:"), "QRLbIdade", 350, 34, 150);
    par(d, QStringLiteral("Estado Civil:"), "QRLbEst_Civil", 510, 34, 208);
    par(d, QStringLiteral("Raça:"), "QRLbRaca", 0, 50, 200);
    par(d, QStringLiteral("Tipo Sanguíneo:"), "QRLbTipo_Sanguineo", 210, 50, 290);
    par(d, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 0, 66, 359);
    par(d, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 359, 66, 359);
    d->Add<ReportShape>(QString(), 0, 84, kLargura, 1)->SetShape(ShapeType::HorLine);

    // The exam's kind and sequence, its date and result.
    auto* molduraExame = d->Add<ReportShape>(QStringLiteral("QRShpExameMedico"), 0, 90, 250, 18);
    molduraExame->SetShape(ShapeType::Rectangle);
    auto* capExame = R.Legenda(d, "QRLbCapExameMedico", 4, 92, 80, QStringLiteral("Exame Médico:"));
    auto* exame = val(d, "QRLbDsc_TipoExame", 84, 92, 162);
    m_exameMedico = {molduraExame, capExame, exame};
    val(d, "QRLbEx_Referencial", 260, 92, 150);
    par(d, QStringLiteral("Data do Exame:"), "QRLbDtaExame", 420, 92, 298);
    par(d, QStringLiteral("Resultado:"), "QRLbResultado", 0, 114, 400);

    // Glasses, lens, correction: "X" in the yes or the no box.
    const auto simNao = [&](double y, const QString& pergunta, const char* sim, const char* nao) {
        cap(d, 0, y, 200, pergunta);
        cap(d, 200, y, 8, QStringLiteral("("), false);
        val(d, sim, 208, y, 10)->SetAlignment(Qt::AlignHCenter);
        cap(d, 218, y, 40, QStringLiteral(") Sim"), false);
        cap(d, 262, y, 8, QStringLiteral("("), false);
        val(d, nao, 270, y, 10)->SetAlignment(Qt::AlignHCenter);
        cap(d, 280, y, 40, QStringLiteral(") Não"), false);
    };
    simNao(136, QStringLiteral("Usa óculos com graus?"), "QRLbOculosS", "QRLbOculosN");
    simNao(152, QStringLiteral("Usa lente corretiva?"), "QRLbLenteS", "QRLbLenteN");
    simNao(168, QStringLiteral("Teste com correção?"), "QRLbCorrecaoS", "QRLbCorrecaoN");

    // The two acuity tables: a title, "OD" and "OE", eight Snellen lines.
    const auto tabela = [&](double x, const QString& titulo, int primeira, QList<ReportControl*>& controles) {
        const double y = 192;
        auto* t = d->Add<ReportLabel>(QString(), x, y, kLarguraTabela, 14);
        t->SetFont(negrito);
        t->SetAlignment(Qt::AlignHCenter);
        t->SetCaption(titulo);
        auto* moldura = d->Add<ReportShape>(QString(), x, y + 16, kLarguraTabela, 18 + 8 * 15);
        moldura->SetShape(ShapeType::Rectangle);
        controles << t << moldura;
        for (const auto& [col, texto] : {std::pair{0, QStringLiteral("OD")}, std::pair{1, QStringLiteral("OE")}}) {
            auto* c = d->Add<ReportLabel>(QString(), x + 70 + col * 45, y + 19, 40, 14);
            c->SetFont(negrito);
            c->SetAlignment(Qt::AlignHCenter);
            c->SetCaption(texto);
            controles << c;
        }
        for (int linha = 0; linha < 8; ++linha) {
            const double yl = y + 35 + linha * 15;
            auto* s = d->Add<ReportLabel>(QString(), x + 6, yl, 60, 14);
            s->SetFont(normal);
            s->SetCaption(fCaptionsSnellen()[linha]);
            controles << s;
            for (int col = 0; col < 2; ++col) {
                auto* abre = d->Add<ReportLabel>(QString(), x + 76 + col * 45, yl, 28, 14);
                abre->SetFont(normal);
                abre->SetCaption(QStringLiteral("(       )"));
                auto* marca = d->Add<ReportLabel>(
                    QStringLiteral("QRLb%1%2%3").arg(titulo.endsWith(QLatin1String("Longe")) ? QStringLiteral("Longe")
                                                                                               : QStringLiteral("Perto"),
                                                     col == 0 ? QStringLiteral("OD") : QStringLiteral("OE"))
                        .arg(linha + 1),
                    x + 76 + col * 45, yl, 28, 14);
                marca->SetFont(negrito);
                marca->SetAlignment(Qt::AlignHCenter);
                m_marcas[primeira + col][linha] = marca;
                controles << abre << marca;
            }
        }
        for (int col = 0; col < 2; ++col) {
            auto* r = d->Add<ReportLabel>(
                QStringLiteral("QRLbResultado%1%2")
                    .arg(titulo.endsWith(QLatin1String("Longe")) ? QStringLiteral("Longe") : QStringLiteral("Perto"),
                         col == 0 ? QStringLiteral("OD") : QStringLiteral("OE")),
                x - 10, y + 162 + col * 15, kLarguraTabela + 20, 14);
            r->SetFont(normal);
            m_resultados[primeira + col] = r;
            controles << r;
        }
    };
    tabela(kLongeX, QStringLiteral("Teste para Longe"), 0, m_longe);
    tabela(kPertoX, QStringLiteral("Teste para Perto"), 2, m_perto);
    for (ReportControl* c : m_longe)
        m_longeX << c->Left();

    cap(d, 0, 400, 350, QStringLiteral("Observação Olho Direito:"));
    cap(d, 368, 400, 350, QStringLiteral("Observação Olho Esquerdo:"));
    m_obsOD = d->Add<ReportMemo>(QStringLiteral("QRMemoObsOD"), 0, 416, 350, 80);
    m_obsOE = d->Add<ReportMemo>(QStringLiteral("QRMemoObsOE"), 368, 416, 350, 80);
    // The observations and the opinion end their bands: a longer text
    // stretches its band and prints whole.
    for (ReportMemo* m : {m_obsOD, m_obsOE}) {
        m->SetFont(normal);
        m->SetWordWrap(true);
        m->SetAutoStretch(true);
    }

    // The colour test.
    ChildBandTesteCores = DetailBand1->AddChild(QStringLiteral("ChildBandTesteCores"), kAlturaCores);
    Band* c = ChildBandTesteCores;
    c->Add<ReportShape>(QString(), 0, 4, kLargura, 1)->SetShape(ShapeType::HorLine);
    auto* tituloCores = cap(c, 0, 10, kLargura, QStringLiteral("TESTE PARA PERCEPÇÃO DE CORES"));
    tituloCores->SetAlignment(Qt::AlignHCenter);
    cap(c, 0, 34, 100, QStringLiteral("Não reconhece:"));
    const std::tuple<const char*, const char*> cores[] = {{"QRLbVerde", "Verde"},
                                                          {"QRLbAmarelo", "Amarelo"},
                                                          {"QRLbVermelho", "Vermelho"},
                                                          {"QRLbAzul", "Azul"}};
    double x = 110;
    for (const auto& [nome, texto] : cores) {
        cap(c, x, 34, 8, QStringLiteral("("), false);
        val(c, nome, x + 8, 34, 12)->SetAlignment(Qt::AlignHCenter);
        cap(c, x + 20, 34, 80, QStringLiteral(") ") + QLatin1String(texto), false);
        x += 110;
    }
    val(c, "QRLbResultCores", 0, 60, kLargura);

    // The ophthalmological opinion.
    ChildBandParecer = ChildBandTesteCores->AddChild(QStringLiteral("ChildBandParecer"), kAlturaParecer);
    cap(ChildBandParecer, 0, 4, 300, QStringLiteral("Parecer Oftalmológico:"));
    m_parecer = ChildBandParecer->Add<ReportMemo>(QStringLiteral("QRMemoParecer"), 0, 20, kLargura, 72);
    m_parecer->SetFont(normal);
    m_parecer->SetWordWrap(true);
    m_parecer->SetAutoStretch(true);

    // Page footer: the examining professional, the technical responsible, the page.
    Band* rodape = QuickRep1->findChild<Band*>(QStringLiteral("PageFooterBand1"));
    rodape->SetHeight(150);
    ImgAssinatura = rodape->Add<ReportImage>(QStringLiteral("ImgAssinatura"), 259, 2, 200, 50);
    ImgAssinatura->SetStretch(true);
    ImgAssinatura->SetKeepAspect(true);
    ImgAssinatura->SetCenter(true);
    rodape->Add<ReportShape>(QStringLiteral("QRShpAssinatura"), 209, 54, 300, 1)->SetShape(ShapeType::HorLine);
    val(rodape, "QRLbNomeExaminador", 209, 56, 300)->SetAlignment(Qt::AlignHCenter);
    val(rodape, "QRLbRegistroExaminador", 209, 70, 300)->SetAlignment(Qt::AlignHCenter);
    R.Legenda(rodape, "QRLbPapelExaminador", 209, 84, 300, QStringLiteral("Médico(a) Examinador(a)"))
        ->SetAlignment(Qt::AlignHCenter);
    QRRichRespTecnico = rodape->Add<ReportRichText>(QStringLiteral("QRRichRespTecnico"), 0, 102, kLargura, 26);
    QRSysDataNro_Pagina = rodape->findChild<ReportSysData*>(QStringLiteral("QRSysDataNro_Pagina"));
    QRSysDataNro_Pagina->SetTop(132);

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QuickRep1->OnApplyPrinterSettings = [this](ReportBase& r, QPrinter&, bool& cancela) {
        QuickRep1ApplyPrinterSettings(r, cancela);
    };
    DetailBand1->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

void TQRFrm_FAcuidade::QuickRep1BeforePrint(Report& r)
{
    QRGroup1->SetHeight(0);
    if (Variante() == vdConvocacao) {
        // The host copies the convoked employees in before every print.
        pCarregaSemGuarda(r, CdsConvocAcuidade, [this] {
            SetTag(QRLbFicha, 1);
            const auto p = fParametrosInteiros(Hint(this), 1);
            if (!p)
                throw Exception(kErroRelatorio);
            SetTag(CdsConvocAcuidade, int((*p)[0]));
            pFiltraConvocacaoFicha(CdsConvocacao, QStringLiteral("Nome_Funcionario;ID_Funcionario"), 10);
            DM1->pRetornaDataSetServer(CdsConvocAcuidade, fSQLConvocAcuidade(),
                                       {{QStringLiteral("ID_MapRisco"), (*p)[0]}});
            QuickRep1->SetDataSet(CdsConvocacao);
            QRGroup1->SetExpression(QStringLiteral("CdsConvocacao.ID_Funcionario"));
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutAcuidade, fEmpresaCarregada(CdsConvocAcuidade, 1));
            QRLbEmissao->SetEnabled(false);
            QRSysDataEmissao->SetEnabled(false);
            // One page per employee.
            QRSysDataNro_Pagina->OnPrint = [](TextControl&, QString& t) { t = QStringLiteral("Página 1 de 1"); };
        });
    } else {
        pCarregaDados(r, CdsAcuidade, [this] {
            const auto p = fParametrosInteiros(Hint(this), 2);
            if (!p)
                throw Exception(kErroRelatorio);
            const QStringList campos = Hint(this).split(u';');
            SetTag(QRLbFicha, campos.size() > 2 ? campos[2].trimmed().toInt() : 0);
            DM1->pRetornaDataSetServer(CdsAcuidade, fSQLFichaAcuidade(), {{QStringLiteral("ID_Atendimento"), (*p)[1]}});
            QRGroup1->SetExpression(QStringLiteral("CdsAcuidade.ID_Funcionario"));
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutAcuidade, fEmpresaCarregada(CdsAcuidade, int((*p)[0])));
        });
    }
    ClientDataSet* dados = Variante() == vdConvocacao ? CdsConvocacao : CdsAcuidade;
    if (dados->Active())
        dados->First();
}

void TQRFrm_FAcuidade::pLimpa()
{
    const RotulosFicha& R = m_rotulos;
    R.Limpa({"QRLbNome_Cliente", "QRLbCNPJ", "QRLbNome_Funcionario", "QRLbCPF", "QRLbRG", "QRLbSexo",
             "QRLbIdade", "QRLbEst_Civil", "QRLbRaca", "QRLbTipo_Sanguineo", "QRLbDsc_Lotacao", "QRLbDsc_Cargo",
             "QRLbDsc_TipoExame", "QRLbEx_Referencial", "QRLbOculosS", "QRLbOculosN", "QRLbLenteS", "QRLbLenteN",
             "QRLbCorrecaoS", "QRLbCorrecaoN", "QRLbVerde", "QRLbAmarelo", "QRLbVermelho", "QRLbAzul",
             "QRLbNomeExaminador", "QRLbRegistroExaminador"});
    for (auto& tabela : m_marcas)
        for (ReportLabel* m : tabela)
            m->SetCaption({});
    for (ReportMemo* m : {m_obsOD, m_obsOE, m_parecer})
        m->SetLines({});
    ImgAssinatura->Clear();
    R.Texto("QRLbDtaExame", kSemData);
    R.Texto("QRLbResultado", kResultadoVazio);
    R.Texto("QRLbResultCores", kCoresVazio);
    R.Texto("QRLbPapelExaminador", QStringLiteral("Médico(a) Examinador(a)"));
    R.Texto("QRLbNomeExaminador", QStringLiteral("Assinatura e Carimbo"));
    for (int i = 0; i < 4; ++i)
        m_resultados[i]->SetCaption(i % 2 == 0 ? QStringLiteral("Resultado Olho Direito: ")
                                               : QStringLiteral("Resultado Olho Esquerdo: "));
    for (int i = 0; i < m_longe.size(); ++i)
        m_longe[i]->SetLeft(m_longeX[i]);
    for (ReportControl* c : m_perto)
        c->SetEnabled(true);
    for (ReportControl* c : m_exameMedico)
        c->SetEnabled(true);
    ChildBandTesteCores->SetHeight(kAlturaCores);
}

void TQRFrm_FAcuidade::pIdentificacao(ClientDataSet* Linha, ClientDataSet* Referencia)
{
    const RotulosFicha& R = m_rotulos;
    const auto v = [](ClientDataSet* c, const char* campo) { return fValorFicha(c, QLatin1String(campo)); };
    R.Texto("QRLbNome_Cliente", v(Referencia, "Nome_Cliente"));
    R.Texto("QRLbCNPJ", fInscricao(v(Referencia, "CNPJ_Cliente")));
    R.Texto("QRLbNome_Funcionario", v(Linha, "Nome_Funcionario"));
    R.Texto("QRLbRG", fRg(Linha, Referencia));
    R.Texto("QRLbRaca", fTabela(kRaca, Referencia, "Raca"));
    R.Texto("QRLbEst_Civil", fTabela(kEstadoCivil, Linha, "Est_Civil"));
    R.Texto("QRLbTipo_Sanguineo", fTabela(kTipoSanguineo, Linha, "Tipo_Sanguineo"));
    R.Texto("QRLbCPF", fInscricao(v(Linha, "CPF")));
}

void TQRFrm_FAcuidade::pAcuidade(ReportLabel* const* Marcas, ReportLabel* Resultado, const QString& sTitulo,
                                 const QVariant& Valor)
{
    Resultado->SetCaption(sTitulo + fTextoAcuidade(Valor));
    const int linha = fLinhaSnellen(Valor);
    if (linha >= 0)
        Marcas[linha]->SetCaption(QStringLiteral("X"));
}

void TQRFrm_FAcuidade::pResultados(ClientDataSet* Cds)
{
    const RotulosFicha& R = m_rotulos;
    const auto v = [Cds](const char* campo) { return fValorFicha(Cds, QLatin1String(campo)); };
    const auto valor = [Cds](const char* campo) {
        return fNuloFicha(Cds, QLatin1String(campo)) ? QVariant() : Cds->FieldByName(QLatin1String(campo))->Value();
    };
    if (!fNuloFicha(Cds, QStringLiteral("DTA_EXAME")))
        R.Texto("QRLbDtaExame", fDataFicha(Cds, QStringLiteral("DTA_EXAME")));
    R.Texto("QRLbResultado", v("Resultado"));
    const auto marca = [&](const char* campo, const char* sim, const char* nao) {
        R.Texto(v(campo) != QLatin1String("0") ? nao : sim, QStringLiteral("X"));
    };
    marca("OCULOS", "QRLbOculosS", "QRLbOculosN");
    marca("LENTE", "QRLbLenteS", "QRLbLenteN");
    marca("TESTECORRECAO", "QRLbCorrecaoS", "QRLbCorrecaoN");
    pAcuidade(m_marcas[0], m_resultados[0], QStringLiteral("Resultado Olho Direito: "), valor("ACOD_Longe"));
    pAcuidade(m_marcas[1], m_resultados[1], QStringLiteral("Resultado Olho Esquerdo: "), valor("ACOE_Longe"));
    if (v("Teste_Perto") != QLatin1String("0")) {
        // Not carried out: no near table, the far one centred.
        for (ReportControl* c : m_perto)
            c->SetEnabled(false);
        for (int i = 0; i < m_longe.size(); ++i)
            m_longe[i]->SetLeft(m_longeX[i] + kDeslocamento);
    } else {
        pAcuidade(m_marcas[2], m_resultados[2], QStringLiteral("Resultado Olho Direito: "), valor("ACOD_Perto"));
        pAcuidade(m_marcas[3], m_resultados[3], QStringLiteral("Resultado Olho Esquerdo: "), valor("ACOE_Perto"));
    }
    m_obsOD->SetText(v("OBSOD"));
    m_obsOE->SetText(v("OBSOE"));
    m_parecer->SetText(v("PARECER"));
    if (!v("Nome_Profissional").isEmpty()) {
        QByteArray imagem;
        if (!fNuloFicha(Cds, QStringLiteral("Img_Assinatura")))
            imagem = Cds->FieldByName(QStringLiteral("Img_Assinatura"))->AsBytes();
        // The scanned signature only when the client and the professional allow it.
        pImagemAssinatura(RegraAssinatura::Prontuario, v("Ass_MedExam"), v("Assinatura"), imagem, false, ImgAssinatura);
        if (v("ID_Especialidade") == QString::number(kEspecialidadeEnfermagem)) {
            R.Texto("QRLbPapelExaminador", QStringLiteral("Enfermeiro(a) do Trabalho"));
            R.Texto("QRLbNomeExaminador", v("Nome_Profissional"));
            R.Texto("QRLbRegistroExaminador",
                    QStringLiteral("COREN: ") + v("Nro_RQE") + QStringLiteral("  UF: ") + v("UF_RQE"));
        } else {
            R.Texto("QRLbNomeExaminador", QStringLiteral("Dr(a). ") + v("Nome_Profissional"));
            R.Texto("QRLbRegistroExaminador", QStringLiteral("CRM: ") + v("Nro_CRM"));
        }
    }
}

void TQRFrm_FAcuidade::DetailBand1BeforePrint()
{
    const RotulosFicha& R = m_rotulos;
    pLimpa();
    if (Variante() == vdConvocacao) {
        ClientDataSet* c = CdsConvocacao;
        if (!c->Active() || c->IsEmpty())
            return;
        ClientDataSet* ref = CdsConvocAcuidade;
        const bool achou = ref->Active()
                           && ref->Locate(QStringLiteral("ID_Cliente;ID_Funcionario"),
                                          QVariantList{c->FieldByName(QStringLiteral("ID_Cliente"))->Value(),
                                                       c->FieldByName(QStringLiteral("ID_Funcionario"))->Value()});
        ClientDataSet* referencia = achou ? ref : nullptr;
        pIdentificacao(c, referencia);
        R.Texto("QRLbSexo", fValorFicha(c, QStringLiteral("Sexo")) == QLatin1String("0") ? QStringLiteral("Masculino")
                                                                                         : QStringLiteral("Feminino"));
        if (!fNuloFicha(c, QStringLiteral("Dta_Nascimento")))
            R.Texto("QRLbIdade", fIdade(c->FieldByName(QStringLiteral("Dta_Nascimento"))->AsDate(), QDate::currentDate()));
        R.Texto("QRLbDsc_Lotacao", fValorFicha(c, QStringLiteral("Dsc_Amb")));
        R.Texto("QRLbDsc_Cargo", fValorFicha(c, QStringLiteral("Dsc_Cargo")));
        R.Texto("QRLbDsc_TipoExame", QStringLiteral("Periódico"));
        R.Texto("QRLbEx_Referencial", QStringLiteral("Ref. (  )  Seq. (  )"));
        pAssinaturaMedicos(referencia, nullptr, QRRichRespTecnico);
        return;
    }
    ClientDataSet* a = CdsAcuidade;
    if (!a->Active() || a->IsEmpty()) {
        pAssinaturaMedicos(a, nullptr, QRRichRespTecnico);
        return;
    }
    const auto v = [a](const char* campo) { return fValorFicha(a, QLatin1String(campo)); };
    pIdentificacao(a, a);
    R.Texto("QRLbSexo", v("SEXO"));
    if (!fNuloFicha(a, QStringLiteral("DTA_NASCIMENTO"))) {
        const QDate ate = fNuloFicha(a, QStringLiteral("DTA_EXAME")) ? QDate::currentDate()
                                                                      : a->FieldByName(QStringLiteral("DTA_EXAME"))->AsDate();
        R.Texto("QRLbIdade", fIdade(a->FieldByName(QStringLiteral("DTA_NASCIMENTO"))->AsDate(), ate));
    }
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    if (v("EXCLINICO") != QLatin1String("0")) {
        for (ReportControl* c : m_exameMedico)
            c->SetEnabled(false);
    } else {
        R.Texto("QRLbDsc_TipoExame", v("Dsc_TipoExame"));
    }
    R.Texto("QRLbEx_Referencial", v("EX_REFERENCIAL"));
    if (!fSemResultado(QRLbFicha))
        pResultados(a);
    if (v("TESTECORES") != QLatin1String("0")) {
        ChildBandTesteCores->SetHeight(0);
    } else if (!fSemResultado(QRLbFicha)) {
        for (const auto& [campo, rotulo] : {std::pair{"REC_VERDE", "QRLbVerde"}, std::pair{"REC_AMARELO", "QRLbAmarelo"},
                                            std::pair{"REC_VERMELHO", "QRLbVermelho"}, std::pair{"REC_AZUL", "QRLbAzul"}})
            if (v(campo) == QLatin1String("1"))
                R.Texto(rotulo, QStringLiteral("X"));
        R.Texto("QRLbResultCores", QStringLiteral("Resultado do Teste para Cores: ") + v("RESULTCORES"));
    }
    pAssinaturaMedicos(a, nullptr, QRRichRespTecnico);
}

VEMO_REGISTER_CLASS(TQRFrm_FAcuidade);

} // namespace vemo::packs

#include "moc_UQR_FAcuidade.cpp"
