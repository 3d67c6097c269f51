#include "UQR_FAudio.h"

#include "UAudiogramaGrafico.h"

#include "packages/support/UFuncoes_Packs.h"

#include "core/rules/UAudiograma.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

#include <QDate>

namespace vemo::packs {

namespace {

constexpr double kLargura = 718;
constexpr int kLayoutAudio = 1;
constexpr double kTopoOrelhas = 206;
constexpr double kLarguraOrelha = 354;
// The audiograms as printed (the grid's picture is 356 x 250).
constexpr double kLarguraGrafico = 340;
constexpr double kAlturaGrafico = 239;
// The thresholds' table: the rows' captions, then one column per frequency.
constexpr double kColunaTabela = 100;
constexpr double kLarguraColuna = 31;
// What the observations add below the ears' frames when they print.
constexpr double kAlturaObservacoes = 70;

// The exam with its employee, client, places, professional, audiometer and
// notes. Whether the attendance has a clinical examination (an exam 1 to 6)
// is asked by EXISTS, so that two such exams still give one row: the form
// prints once.
const char* const kSQLAudio =
    "SELECT A.ID_Empresa, A.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ_Cliente, A.ID_Funcionario, "
    "F.Nome AS Nome_Funcionario, F.IE_RG AS RG, PF.Dta_Nascimento AS DTA_NASCIMENTO, "
    "(CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END) AS SEXO, PF.Est_Civil, FAD.Raca, "
    "FAD.Tipo_Sanguineo, PF.Dta_ExpedicaoRG, PF.Orgao_EmissorRG, PF.UF_RG, F.Nro_Docto AS CPF, "
    "(CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho' "
    "WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END) AS Dsc_TipoExame, "
    "AE.Dta_Exame AS DTA_EXAME, "
    "(CASE AA.Ex_Referencial WHEN 0 THEN 'Referencial' WHEN 1 THEN 'Sequencial' END) AS EX_REFERENCIAL, "
    "AE.ID_Profissional, P.Nome AS Nome_Profissional, PCFG.Medico, PCFG.Fonoaudiologo, PCFG.Nro_CRM, PCFG.UF_CRM, "
    "PCFG.Nro_CRFa, PCFG.UF_CRFa, CA.Ass_ProfTec, PCFG.Assinatura, PCFG.Img_Assinatura, "
    "A.ID_Local, A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, A.ID_Cargo, CG.Descricao AS Dsc_Cargo, "
    "CG.Cod_Cargo, AA.*, E.Descricao AS Equipamento, E.Fabricante AS FABRICANTE, E.Modelo AS MODELO, "
    "E.Dta_Afericao AS DTA_AFERICAO, E.Dta_Validade, AAAD.ObsOD AS OBSOD, AAAD.ObsOE AS OBSOE, "
    "AAAD.Parecer AS PARECER, "
    "(CASE AE.Resultado WHEN 0 THEN '' WHEN 1 THEN 'Solicitado' WHEN 2 THEN 'Normal' WHEN 3 THEN 'Alterado' END) "
    "AS Resultado, "
    "(CASE WHEN EXISTS (SELECT 1 FROM Atend_Exames AEX WHERE AEX.ID_Atendimento = AA.ID_Atendimento "
    "AND AEX.ID_Exame >= 1 AND AEX.ID_Exame <= 6) THEN 0 ELSE 1 END) AS EXCLINICO "
    "FROM Atend_Audio AA "
    "INNER JOIN Atendimentos A ON A.ID_Atendimento = AA.ID_Atendimento "
    "INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = AA.ID_Atendimento AND AE.ID_Exame = AA.ID_Exame "
    "INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente "
    "INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario "
    "LEFT OUTER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao "
    "LEFT OUTER JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo "
    "INNER JOIN Cli_Ad CA ON A.ID_Cliente = CA.ID_Cliente "
    "INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario "
    "INNER JOIN Func_Ad FAD ON FAD.ID_Funcionario = A.ID_Funcionario "
    "LEFT OUTER JOIN Atend_AudioAd AAAD ON AAAD.ID_Atendimento = AA.ID_Atendimento AND AAAD.ID_Exame = AA.ID_Exame "
    "LEFT OUTER JOIN Equipamentos E ON E.ID_Equipamento = AA.ID_Audiometro "
    "LEFT OUTER JOIN Pessoas P ON P.ID_Pessoa = AE.ID_Profissional "
    "LEFT OUTER JOIN Prof_Cfg PCFG ON PCFG.ID_Profissional = AE.ID_Profissional "
    "WHERE AA.ID_Atendimento = %1 AND AA.ID_Exame = %2";

const char* const kRotulosBloco[] = {
    "QRLbNro",        "QRLbNome_Cliente", "QRLbCNPJ",         "QRLbNome_Funcionario", "QRLbRG",
    "QRLbEstCivil",   "QRLbRaca",         "QRLbTipoSanguineo", "QRLbSexo",            "QRLbIdade",
    "QRLbCPF",        "QRLbDsc_Lotacao",  "QRLbDsc_Cargo",    "QRLbExameMedico",      "QRLbTipoAudio",
    "QRLbAudiometro", "QRLbMeatoOD",      "QRLbMeatoOE",      "QRLbRegistro",         "QRLbResultado",
};

QString fEstadoCivilAudio(int i)
{
    return i == 0 ? QStringLiteral("Não Informado") : fEstadoCivilFicha(i);
}

QString fRacaAudio(int i)
{
    static const char* const racas[] = {"Não Informado", "Branca", "Negra", "Parda", "Amarela"};
    return i >= 0 && i < 5 ? QString::fromUtf8(racas[i]) : QString();
}

QString fTipoSanguineoAudio(int i)
{
    return i == 0 ? QStringLiteral("Não Informado") : fTipoSanguineoFicha(i);
}

QString fMeatoscopia(ClientDataSet* d, const char* campo)
{
    static const char* const itens[] = {"Adequada para a realização do exame.",
                                        "Visualização parcial da membrana timpânica.",
                                        "Membrana timpânica não visualizada.", "Alterado na presente data."};
    if (fNuloFicha(d, QLatin1String(campo)))
        return {};
    const int i = fValorFicha(d, QLatin1String(campo)).toInt();
    return i >= 0 && i < 4 ? QString::fromUtf8(itens[i]) : QString();
}

int fInteiroFicha(ClientDataSet* d, const char* campo, int iPadrao = 0)
{
    return fNuloFicha(d, QLatin1String(campo)) ? iPadrao : fValorFicha(d, QLatin1String(campo)).toInt();
}

} // namespace

TQRFrm_FAudio::TQRFrm_FAudio()
{
    setObjectName(QStringLiteral("QRFrm_FAudio"));
    SetCaption(QStringLiteral("Vemo® q5 - Ficha de Avaliação Audiológica"));
    CdsAudio = fNovoCdsFicha(this, "CdsAudio");
    QuickRep1 = fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Ficha de Avaliação Audiológica"), CdsAudio);
    RotulosFicha& R = m_rotulos;
    const QFont normal = ReportFont(QStringLiteral("Arial"), 8);
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 8, fsBold);

    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 900);
    Band* d = DetailBand1;
    QRLbFicha = d->Add<ReportLabel>(QStringLiteral("QRLbTitulo"), 0, 0, kLargura, 20);
    QRLbFicha->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    QRLbFicha->SetAlignment(Qt::AlignHCenter);
    QRLbFicha->SetCaption(QStringLiteral("FICHA DE AVALIAÇÃO AUDIOLÓGICA"));
    R.Par(d, QStringLiteral("Nº:"), "QRLbNro", 600, 4, 118);

    // Identification.
    R.Par(d, QStringLiteral("Empresa:"), "QRLbNome_Cliente", 0, 32, 480);
    R.Par(d, QStringLiteral("CNPJ:"), "QRLbCNPJ", 490, 32, 228);
    R.Par(d, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 0, 56, 360);
    R.Par(d, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 370, 56, 348);
    R.Par(d, QStringLiteral("Funcionário:"), "QRLbNome_Funcionario", 0, 80, 400);
    R.Par(d, QStringLiteral("RG:"), "QRLbRG", 410, 80, 170);
    R.Par(d, QStringLiteral("CPF:"), "QRLbCPF", 590, 80, 128);
    R.Par(d, QStringLiteral("Idade:"), "QRLbIdade", 0, 104, 120);
    R.Par(d, QStringLiteral("Sexo:"), "QRLbSexo", 130, 104, 110);
    R.Par(d, QStringLiteral("Estado Civil:"), "QRLbEstCivil", 250, 104, 160);
    R.Par(d, QStringLiteral("Raça "), "QRLbRaca", 420, 104, 120);
    R.Par(d, QStringLiteral("Tipo Sanguíneo"), "QRLbTipoSanguineo", 550, 104, 168);
    R.Legenda(d, "QRLbExameMedicoLB", 0, 131, 80, QStringLiteral("Exame Médico"));
    auto* moldura = d->Add<ReportShape>(QStringLiteral("QRShpExameMedico"), 80, 128, 150, 19);
    moldura->setObjectName(QStringLiteral("QRShpExameMedico"));
    R.Valor(d, "QRLbExameMedico", 84, 131, 142);
    R.Par(d, QStringLiteral("Data da Audiometria:"), "QRLbDtaAudio", 250, 131, 200);
    R.Par(d, QStringLiteral("Tipo Audiometria:"), "QRLbTipoAudio", 470, 131, 248);
    R.Par(d, QStringLiteral("Audiômetro:"), "QRLbAudiometro", 0, 158, kLargura);

    // The two ears side by side.
    const struct {
        double x;
        const char* titulo;
        QColor cor;
        const char* meato;
        const char* prefixo;
    } orelhas[] = {{0, "Medição Orelha Direita", Qt::red, "QRLbMeatoOD", "OD"},
                   {kLargura - kLarguraOrelha, "Medição Orelha Esquerda", Qt::blue, "QRLbMeatoOE", "OE"}};
    for (const auto& o : orelhas) {
        auto* frame = d->Add<ReportShape>(QString::fromLatin1(o.prefixo[1] == 'D' ? "QRShape11" : "QRShape16"), o.x,
                                          kTopoOrelhas, kLarguraOrelha, 382 + kAlturaObservacoes);
        if (o.prefixo[1] == 'D')
            QRShape11 = frame;
        else
            QRShape16 = frame;
        auto* t = R.Legenda(d, o.x + 4, kTopoOrelhas + 4, kLarguraOrelha - 8, QString::fromUtf8(o.titulo));
        t->SetAlignment(Qt::AlignHCenter);
        t->SetFontColor(o.cor);
        R.Par(d, QStringLiteral("Meatoscopia:"), o.meato, o.x + 6, kTopoOrelhas + 22, kLarguraOrelha - 12);
        const double gx = o.x + (kLarguraOrelha - kLarguraGrafico) / 2;
        static const char* const legendas[] = {"250", "500", "1K", "2K", "3K", "4K", "6K", "8K"};
        for (int i = 0; i < 8; ++i) {
            // The frequency captions over the audiogram, at their positions.
            const double px =
                gx + kLarguraGrafico * fPosicaoFrequencia(fFrequenciasVA()[i], Orelha::Direita, Conducao::Aerea) / 7000.0;
            auto* l = R.Legenda(d, px - 15, kTopoOrelhas + 40, 30, QString::fromLatin1(legendas[i]));
            l->SetAlignment(Qt::AlignHCenter);
            // The table below: one column per frequency after the rows'
            // captions, the bone row under 500 Hz to 4 kHz.
            const double cx = o.x + kColunaTabela + i * kLarguraColuna;
            auto* c = R.Legenda(d, cx, kTopoOrelhas + 300, kLarguraColuna, QString::fromLatin1(legendas[i]), false);
            c->SetAlignment(Qt::AlignHCenter);
            const QByteArray va = QByteArray("QRLb") + o.prefixo + "VA" + fFrequenciasVA()[i].toLatin1();
            auto* v = d->Add<ReportLabel>(QString::fromLatin1(va), cx, kTopoOrelhas + 316, kLarguraColuna, 14);
            v->SetFont(normal);
            v->SetAlignment(Qt::AlignHCenter);
            if (fFrequenciasVO().contains(fFrequenciasVA()[i])) {
                const QByteArray vo = QByteArray("QRLb") + o.prefixo + "VO" + fFrequenciasVA()[i].toLatin1();
                auto* b = d->Add<ReportLabel>(QString::fromLatin1(vo), cx, kTopoOrelhas + 332, kLarguraColuna, 14);
                b->SetFont(normal);
                b->SetAlignment(Qt::AlignHCenter);
            }
        }
        auto* imagem = d->Add<ReportImage>(QString::fromLatin1(o.prefixo[1] == 'D' ? "QRImage1" : "QRImage2"), gx,
                                           kTopoOrelhas + 56, kLarguraGrafico, kAlturaGrafico);
        imagem->SetStretch(true);
        if (o.prefixo[1] == 'D')
            QRImage1 = imagem;
        else
            QRImage2 = imagem;
        R.Legenda(d, o.x + 6, kTopoOrelhas + 300, 90, QStringLiteral("Frequência (Hz)"));
        R.Legenda(d, o.x + 6, kTopoOrelhas + 316, 60, QStringLiteral("Via Aérea"));
        R.Legenda(d, o.x + 6, kTopoOrelhas + 332, 60, QStringLiteral("Via Óssea"));
        d->Add<ReportShape>(QString::fromLatin1(o.prefixo) + QStringLiteral("Tabela"), o.x + 4, kTopoOrelhas + 296,
                            kLarguraOrelha - 8, 54);
        // The ear's observation.
        auto* obsLB = R.Legenda(d, o.x + 6, kTopoOrelhas + 384, kLarguraOrelha - 12,
                                QString::fromUtf8(o.prefixo[1] == 'D' ? "Observação Orelha Direita:"
                                                                      : "Observação Orelha Esquerda:"));
        auto* memo = d->Add<ReportMemo>(QString::fromLatin1(o.prefixo[1] == 'D' ? "QRMemoObsOD" : "QRMemoObsOE"),
                                        o.x + 6, kTopoOrelhas + 400, kLarguraOrelha - 12, 48);
        memo->SetFont(normal);
        memo->SetWordWrap(true);
        auto* obsMoldura = d->Add<ReportShape>(QString::fromLatin1(o.prefixo) + QStringLiteral("ObsMoldura"), o.x + 4,
                                               kTopoOrelhas + 382, kLarguraOrelha - 8, 68);
        if (o.prefixo[1] == 'D')
            QRMemoObsOD = memo;
        else
            QRMemoObsOE = memo;
        m_observacoes << obsLB << memo << obsMoldura;
    }

    R.Legenda(d, "QRLbParecerLB", 0, 0, 200, QStringLiteral("Parecer Audiológico"));
    d->Add<ReportShape>(QStringLiteral("QRShpParecer"), 0, 0, kLargura, 84);
    QRMemoParecer = d->Add<ReportMemo>(QStringLiteral("QRMemoParecer"), 4, 0, kLargura - 8, 80);
    QRMemoParecer->SetFont(normal);
    QRMemoParecer->SetWordWrap(true);
    R.Legenda(d, "QRLbClasSS", 0, 0, kLargura,
              QStringLiteral("Classificação da Perda Auditiva de acordo com o tipo (Silman e Silverman, 1997)."));
    R.Legenda(d, "QRLbClasLK", 0, 0, kLargura,
              QStringLiteral("Classificação da Perda Auditiva de acordo com o grau (Lloyd e Kaplan, 1978)."));
    R.Legenda(d, "QRLbResultadoLB", 0, 0, 70, QStringLiteral("Resultado:"));
    R.Valor(d, "QRLbResultado", 70, 0, 200);

    // The signatures.
    ImgAssinatura = d->Add<ReportImage>(QStringLiteral("ImgAssinatura"), 40, 0, 220, 50);
    ImgAssinatura->SetStretch(true);
    ImgAssinatura->SetKeepAspect(true);
    ImgAssinatura->SetCenter(true);
    d->Add<ReportShape>(QStringLiteral("QRShpAssinatura"), 0, 0, 300, 1)->SetShape(ShapeType::HorLine);
    R.Valor(d, "QRLbTipoProfissional", 0, 0, 300)->SetAlignment(Qt::AlignHCenter);
    R.Valor(d, "QRLbNomeProfissional", 0, 0, 300)->SetAlignment(Qt::AlignHCenter);
    R.Valor(d, "QRLbRegistro", 0, 0, 300)->SetAlignment(Qt::AlignHCenter);
    d->Add<ReportShape>(QStringLiteral("QRShpAssFuncionario"), 418, 0, 300, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(d, "QRLbAssFuncionario", 418, 0, 300, QStringLiteral("Funcionário(a)"))->SetAlignment(Qt::AlignHCenter);
    for (const char* n : {"QRLbTipoProfissional", "QRLbNomeProfissional"})
        R[n]->SetFont(negrito);

    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 20);
    QRSysDataNro_Pagina = rodape->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), 518, 2, 200, 14);
    QRSysDataNro_Pagina->SetData(SysDataKind::PageNumber);
    QRSysDataNro_Pagina->SetAlignment(Qt::AlignRight);
    QRSysDataNro_Pagina->SetFont(normal);
    QRSysDataNro_Pagina->OnPrint = [this](TextControl& c, QString& t) { QRSysDataNro_PaginaPrint(c, t); };

    pPosicoes(true);
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    DetailBand1->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

// The lower part of the form: below the observations when they print, moved
// up when they do not.
void TQRFrm_FAudio::pPosicoes(bool bObservacoes)
{
    const double desloca = bObservacoes ? kAlturaObservacoes : 0;
    for (ReportShape* s : {QRShape11, QRShape16})
        s->SetHeight(382 + desloca);
    for (ReportControl* c : m_observacoes)
        c->SetEnabled(bObservacoes);
    RotulosFicha& R = m_rotulos;
    R["QRLbParecerLB"]->SetTop(593 + desloca);
    DetailBand1->findChild<ReportShape*>(QStringLiteral("QRShpParecer"))->SetTop(609 + desloca);
    QRMemoParecer->SetTop(611 + desloca);
    R["QRLbClasSS"]->SetTop(698 + desloca);
    R["QRLbClasLK"]->SetTop(717 + desloca);
    R["QRLbResultadoLB"]->SetTop(738 + desloca);
    R["QRLbResultado"]->SetTop(738 + desloca);
    const double a = 760 + desloca;
    ImgAssinatura->SetTop(a);
    DetailBand1->findChild<ReportShape*>(QStringLiteral("QRShpAssinatura"))->SetTop(a + 52);
    R["QRLbTipoProfissional"]->SetTop(a + 54);
    R["QRLbNomeProfissional"]->SetTop(a + 68);
    R["QRLbRegistro"]->SetTop(a + 82);
    DetailBand1->findChild<ReportShape*>(QStringLiteral("QRShpAssFuncionario"))->SetTop(a + 52);
    R["QRLbAssFuncionario"]->SetTop(a + 54);
    DetailBand1->SetHeight(a + 100);
}

void TQRFrm_FAudio::QuickRep1BeforePrint(Report& r)
{
    if (Variante() != vdRegistro)
        return;
    pCarregaDados(r, CdsAudio, [this] {
        const auto p = fParametrosInteiros(Hint(this), 3);
        if (!p)
            throw Exception(kErroRelatorio);
        DM1->pRetornaDataSetServer(CdsAudio, QString::fromUtf8(kSQLAudio).arg((*p)[1]).arg((*p)[2]));
        CdsAudio->FieldByName(QStringLiteral("CNPJ_Cliente"))->SetEditMask(kMascaraCNPJ);
        CdsAudio->FieldByName(QStringLiteral("CPF"))->SetEditMask(kMascaraCPF);
        pPreencheCabecalhoRodape(*QuickRep1, kLayoutAudio,
                                 fInteiroFicha(CdsAudio, "ID_Empresa", int((*p)[0])));
    });
}

void TQRFrm_FAudio::DetailBand1BeforePrint()
{
    RotulosFicha& R = m_rotulos;
    ClientDataSet* d = CdsAudio;
    for (const char* n : kRotulosBloco)
        R.Texto(n, {});
    for (const QString& f : fFrequenciasVA())
        for (const char* o : {"OD", "OE"}) {
            for (const char* c : {"VA", "VO"})
                if (auto* l = DetailBand1->findChild<ReportLabel*>(QStringLiteral("QRLb%1%2%3")
                                                                       .arg(QLatin1String(o), QLatin1String(c), f)))
                    l->SetCaption({});
        }
    R.Texto("QRLbDtaAudio", QStringLiteral("___/___/____"));
    R.Texto("QRLbTipoProfissional", QStringLiteral("Profissional Examinador(a)"));
    R.Texto("QRLbNomeProfissional", QStringLiteral("Assinatura e Carimbo"));
    QRMemoObsOD->SetText({});
    QRMemoObsOE->SetText({});
    QRMemoParecer->SetText({});
    R["QRLbClasSS"]->SetEnabled(false);
    R["QRLbClasLK"]->SetEnabled(false);
    ImgAssinatura->Clear();
    for (const char* n : {"QRLbExameMedicoLB", "QRLbExameMedico"})
        R[n]->SetEnabled(true);
    DetailBand1->findChild<ReportShape*>(QStringLiteral("QRShpExameMedico"))->SetEnabled(true);
    pPosicoes(true);

    const bool comLinha = Variante() == vdRegistro && d->Active() && !d->IsEmpty();
    const LeitorAudio leitor = [d, comLinha](const QString& c) {
        return comLinha && !fNuloFicha(d, c) ? QVariant(fValorFicha(d, c).toInt()) : QVariant();
    };
    QRImage1->SetPicture(fImagemAudiograma(fMontaAudiograma(Orelha::Direita, leitor), 356, 250, kDpiAudiograma));
    QRImage2->SetPicture(fImagemAudiograma(fMontaAudiograma(Orelha::Esquerda, leitor), 356, 250, kDpiAudiograma));
    if (!comLinha)
        return;

    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    R.Texto("QRLbNro", v("ID_Atendimento"));
    R.Texto("QRLbNome_Cliente", v("Nome_Cliente"));
    R.Texto("QRLbCNPJ", fMascaraFicha(v("CNPJ_Cliente"), kMascaraCNPJ));
    R.Texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    R.Texto("QRLbRG", v("Orgao_EmissorRG").isEmpty() ? v("RG") : v("RG") + QStringLiteral(" / ") + v("Orgao_EmissorRG"));
    R.Texto("QRLbEstCivil", fEstadoCivilAudio(fInteiroFicha(d, "Est_Civil", -1)));
    R.Texto("QRLbRaca", fRacaAudio(fInteiroFicha(d, "Raca", -1)));
    R.Texto("QRLbTipoSanguineo", fTipoSanguineoAudio(fInteiroFicha(d, "Tipo_Sanguineo", -1)));
    R.Texto("QRLbSexo", v("SEXO"));
    if (!fNuloFicha(d, QStringLiteral("DTA_NASCIMENTO"))) {
        const QDate nascimento = d->FieldByName(QStringLiteral("DTA_NASCIMENTO"))->AsDate();
        const QDate referencia = fNuloFicha(d, QStringLiteral("DTA_EXAME"))
                                     ? QDate::currentDate()
                                     : d->FieldByName(QStringLiteral("DTA_EXAME"))->AsDate();
        R.Texto("QRLbIdade", fIdade(nascimento, referencia));
    }
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    if (fInteiroFicha(d, "EXCLINICO", 1) != 0) {
        for (const char* n : {"QRLbExameMedicoLB", "QRLbExameMedico"})
            R[n]->SetEnabled(false);
        DetailBand1->findChild<ReportShape*>(QStringLiteral("QRShpExameMedico"))->SetEnabled(false);
    } else {
        R.Texto("QRLbExameMedico", v("Dsc_TipoExame"));
    }
    if (!fNuloFicha(d, QStringLiteral("DTA_EXAME")))
        R.Texto("QRLbDtaAudio", fDataFicha(d, QStringLiteral("DTA_EXAME")));
    R.Texto("QRLbTipoAudio", v("EX_REFERENCIAL"));
    QString audiometro = v("Equipamento");
    if (!fNuloFicha(d, QStringLiteral("DTA_AFERICAO")))
        audiometro += QStringLiteral(" - (Últ. Aferição: ") + fDataFicha(d, QStringLiteral("DTA_AFERICAO")) + u')';
    if (!fNuloFicha(d, QStringLiteral("Dta_Validade")))
        audiometro += QStringLiteral(" (Validade: ") + fDataFicha(d, QStringLiteral("Dta_Validade")) + u')';
    R.Texto("QRLbAudiometro", audiometro);
    R.Texto("QRLbMeatoOD", fMeatoscopia(d, "MeatoscopiaOD"));
    R.Texto("QRLbMeatoOE", fMeatoscopia(d, "MeatoscopiaOE"));
    for (const char* o : {"OD", "OE"})
        for (const char* c : {"VA", "VO"})
            for (const QString& f : fFrequenciasVA()) {
                const QString coluna = QLatin1String(o) + QLatin1String(c) + f;
                if (auto* l = DetailBand1->findChild<ReportLabel*>(QStringLiteral("QRLb") + coluna))
                    l->SetCaption(v(coluna.toLatin1().constData()));
            }

    const bool observacoes = !v("OBSOD").isEmpty() || !v("OBSOE").isEmpty();
    pPosicoes(observacoes);
    if (observacoes) {
        QRMemoObsOD->SetText(v("OBSOD"));
        QRMemoObsOE->SetText(v("OBSOE"));
    }
    QRMemoParecer->SetText(v("PARECER"));
    R["QRLbClasSS"]->SetEnabled(fInteiroFicha(d, "Clas_SS", 1) == 0);
    R["QRLbClasLK"]->SetEnabled(fInteiroFicha(d, "Clas_LK", 1) == 0);
    if (!v("Resultado").isEmpty())
        R.Texto("QRLbResultado", v("Resultado"));

    const int profissional = fInteiroFicha(d, "ID_Profissional");
    if (fInteiroFicha(d, "Medico", 1) == 0 && profissional > 0) {
        R.Texto("QRLbTipoProfissional", QStringLiteral("Médico(a) Examinador(a)"));
        if (!v("Nome_Profissional").isEmpty())
            R.Texto("QRLbNomeProfissional", v("Nome_Profissional"));
        if (!v("Nro_CRM").isEmpty())
            R.Texto("QRLbRegistro", QStringLiteral("CRM: ") + v("Nro_CRM") + u'/' + v("UF_CRM"));
    } else if (fInteiroFicha(d, "Fonoaudiologo", 1) == 0 && profissional > 0) {
        R.Texto("QRLbTipoProfissional", QStringLiteral("Fonoaudiólogo (a)"));
        if (!v("Nome_Profissional").isEmpty())
            R.Texto("QRLbNomeProfissional", v("Nome_Profissional"));
        if (!v("Nro_CRFa").isEmpty())
            R.Texto("QRLbRegistro", QStringLiteral("CRFa: ") + v("Nro_CRFa") + u'/' + v("UF_CRFa"));
    }
    if (v("Ass_ProfTec") == QLatin1String("0") && v("Assinatura") == QLatin1String("0")
        && !fNuloFicha(d, QStringLiteral("Img_Assinatura")))
        ImgAssinatura->LoadFromData(d->FieldByName(QStringLiteral("Img_Assinatura"))->AsBytes());
}

VEMO_REGISTER_CLASS(TQRFrm_FAudio);

} // namespace vemo::packs

#include "moc_UQR_FAudio.cpp"
