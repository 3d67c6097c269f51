#include "UQR_FAudio.h"

#include "UAudiogramaGrafico.h"
#include "UFichaAudio.h"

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
#include "platform/report/TextMeasure.h"
#include "platform/ui/TagHint.h"

#include <algorithm>

namespace vemo::packs {

namespace {

constexpr double kLargura = kLarguraFichaAudio;
constexpr int kLayoutAudio = 1;
constexpr double kTopoOrelhas = 206;
constexpr double kLarguraOrelha = 354;
// The audiograms as printed (the grid's picture is 356 x 250).
constexpr double kLarguraGrafico = 340;
constexpr double kAlturaGrafico = 239;
// The thresholds' table: the rows' captions, then one column per frequency.
constexpr double kColunaTabela = 100;
constexpr double kLarguraColuna = 31;
// The ears' frames without the observations, and what the observations add
// below them when they print with memos of their designed height.
constexpr double kAlturaOrelha = 382;
constexpr double kAlturaObservacoes = 70;
constexpr double kAlturaObsMemo = 48;
// The opinion's memo as designed.
constexpr double kAlturaParecer = 80;

// The exam with its employee, client, places, professional, audiometer and
// notes. Whether the attendance has a clinical examination (an exam 1 to 6)
// is asked by EXISTS, so that two such exams still give one row: the form
// prints once.
QString fSQLAudio(qint64 iAtendimento, qint64 iExame)
{
    return QStringLiteral("SELECT ") + QString::fromUtf8(kSQLColunasAudio)
           + QStringLiteral(", AA.*, E.Dta_Validade, AAAD.ObsOD AS OBSOD, AAAD.ObsOE AS OBSOE, AAAD.Parecer AS PARECER, "
                            "(CASE AE.Resultado WHEN 0 THEN '' WHEN 1 THEN 'Solicitado' WHEN 2 THEN 'Normal' "
                            "WHEN 3 THEN 'Alterado' END) AS Resultado, "
                            "(CASE WHEN EXISTS (SELECT 1 FROM Atend_Exames AEX WHERE AEX.ID_Atendimento = "
                            "AA.ID_Atendimento AND AEX.ID_Exame >= 1 AND AEX.ID_Exame <= 6) THEN 0 ELSE 1 END) "
                            "AS EXCLINICO ")
           + QString::fromUtf8(kSQLJuncoesAudio)
           + QStringLiteral("LEFT OUTER JOIN Atend_AudioAd AAAD ON AAAD.ID_Atendimento = AA.ID_Atendimento "
                            "AND AAAD.ID_Exame = AA.ID_Exame WHERE AA.ID_Atendimento = %1 AND AA.ID_Exame = %2")
                 .arg(iAtendimento)
                 .arg(iExame);
}

// The convoked employees' client, race and RG state, for every employee of
// the client (the form finds each one's row by client and employee).
QString fSQLConvocAudio()
{
    return QStringLiteral(
        "SELECT CF.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ_Cliente, CF.ID_Funcionario, FAD.Raca,"
        " PF.UF_RG FROM Cli_Funcionarios CF"
        " INNER JOIN Pessoas C ON C.ID_Pessoa = CF.ID_Cliente"
        " INNER JOIN Pessoas F ON F.ID_Pessoa = CF.ID_Funcionario"
        " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
        " INNER JOIN Func_Ad FAD ON FAD.ID_Funcionario = CF.ID_Funcionario"
        " WHERE CF.ID_Cliente = :ID_Cliente ORDER BY CF.ID_Cliente, CF.ID_Funcionario");
}

// The height a memo's lines take at its width.
double fAlturaTexto(const ReportMemo& m)
{
    const QString texto = m.Text();
    return texto.isEmpty() ? 0 : BreakText(texto, m.Font(), m.Width(), m.WordWrap()).size() * m.LineHeight();
}

QString fMeatoscopia(ClientDataSet* d, const char* campo)
{
    if (fNuloFicha(d, QLatin1String(campo)))
        return {};
    const int i = fValorFicha(d, QLatin1String(campo)).toInt();
    return i >= 0 && i < fItensMeatoscopia().size() ? fItensMeatoscopia()[i] : QString();
}


} // namespace

TQRFrm_FAudio::TQRFrm_FAudio()
{
    setObjectName(QStringLiteral("QRFrm_FAudio"));
    SetCaption(QStringLiteral("Vemo® q5 - Ficha de Avaliação Audiológica"));
    CdsAudio = fNovoCdsFicha(this, "CdsAudio");
    CdsConvocacao = fNovoCdsFicha(this, "CdsConvocacao");
    CdsConvocAudio = fNovoCdsFicha(this, "CdsConvocAudio");
    pCriaCamposConvocacao(CdsConvocacao);
    QuickRep1 = fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Ficha de Avaliação Audiológica"), CdsAudio);
    RotulosFicha& R = m_rotulos;
    const QFont normal = ReportFont(QStringLiteral("Arial"), 8);

    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 900);
    Band* d = DetailBand1;
    QRLbFicha = pCriaIdentificacaoAudio(R, d, QStringLiteral("FICHA DE AVALIAÇÃO AUDIOLÓGICA"));
    R.Legenda(d, "QRLbExameMedicoLB", 0, 131, 80, QStringLiteral("Exame Médico"));
    d->Add<ReportShape>(QStringLiteral("QRShpExameMedico"), 80, 128, 150, 19);
    R.Valor(d, "QRLbExameMedico", 84, 131, 142);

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
                                          kTopoOrelhas, kLarguraOrelha, kAlturaOrelha + kAlturaObservacoes);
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
                                        o.x + 6, kTopoOrelhas + 400, kLarguraOrelha - 12, kAlturaObsMemo);
        memo->SetFont(normal);
        memo->SetWordWrap(true);
        memo->SetAutoStretch(true);
        auto* obsMoldura = d->Add<ReportShape>(QString::fromLatin1(o.prefixo) + QStringLiteral("ObsMoldura"), o.x + 4,
                                               kTopoOrelhas + kAlturaOrelha, kLarguraOrelha - 8, 0);
        if (o.prefixo[1] == 'D')
            QRMemoObsOD = memo;
        else
            QRMemoObsOE = memo;
        m_observacoes << obsLB << memo << obsMoldura;
    }

    // The opinion, the classification and the result, then the signatures:
    // bands of their own after the ears, so that what the observations and
    // the opinion take moves them down, and the signatures keep together.
    ChildBandParecer = DetailBand1->AddChild(QStringLiteral("ChildBandParecer"), 0);
    Band* p = ChildBandParecer;
    R.Legenda(p, "QRLbParecerLB", 0, 5, 200, QStringLiteral("Parecer Audiológico"));
    p->Add<ReportShape>(QStringLiteral("QRShpParecer"), 0, 21, kLargura, 0);
    QRMemoParecer = p->Add<ReportMemo>(QStringLiteral("QRMemoParecer"), 4, 23, kLargura - 8, kAlturaParecer);
    QRMemoParecer->SetFont(normal);
    QRMemoParecer->SetWordWrap(true);
    QRMemoParecer->SetAutoStretch(true);
    R.Legenda(p, "QRLbClasSS", 0, 0, kLargura,
              QStringLiteral("Classificação da Perda Auditiva de acordo com o tipo (Silman e Silverman, 1997)."));
    R.Legenda(p, "QRLbClasLK", 0, 0, kLargura,
              QStringLiteral("Classificação da Perda Auditiva de acordo com o grau (Lloyd e Kaplan, 1978)."));
    R.Legenda(p, "QRLbResultadoLB", 0, 0, 70, QStringLiteral("Resultado:"));
    R.Valor(p, "QRLbResultado", 70, 0, 200);

    // The signatures.
    ChildBandAssinaturas = ChildBandParecer->AddChild(QStringLiteral("ChildBandAssinaturas"), 100);
    Band* a = ChildBandAssinaturas;
    ImgAssinatura = a->Add<ReportImage>(QStringLiteral("ImgAssinatura"), 40, 0, 220, 50);
    ImgAssinatura->SetStretch(true);
    ImgAssinatura->SetKeepAspect(true);
    ImgAssinatura->SetCenter(true);
    a->Add<ReportShape>(QStringLiteral("QRShpAssinatura"), 0, 52, 300, 1)->SetShape(ShapeType::HorLine);
    pCriaProfissionalAudio(R, a, 54);
    a->Add<ReportShape>(QStringLiteral("QRShpAssFuncionario"), 418, 52, 300, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(a, "QRLbAssFuncionario", 418, 54, 300, QStringLiteral("Funcionário(a)"))->SetAlignment(Qt::AlignHCenter);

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

// The lower part of the form, laid out for the texts the memos hold: the
// observations (when they print) and the opinion take the lines their texts
// need, their frames with them, and what follows moves down; without
// observations the opinion comes up below the ears.
void TQRFrm_FAudio::pPosicoes(bool bObservacoes)
{
    const double obs = std::max({kAlturaObsMemo, fAlturaTexto(*QRMemoObsOD), fAlturaTexto(*QRMemoObsOE)});
    const double desloca = bObservacoes ? kAlturaObservacoes + obs - kAlturaObsMemo : 0;
    for (ReportShape* s : {QRShape11, QRShape16})
        s->SetHeight(kAlturaOrelha + desloca);
    for (ReportControl* c : m_observacoes)
        c->SetEnabled(bObservacoes);
    for (ReportMemo* m : {QRMemoObsOD, QRMemoObsOE})
        m->SetHeight(obs);
    // Each observation's frame from 18 above its memo to 2 below.
    for (const char* moldura : {"ODObsMoldura", "OEObsMoldura"})
        DetailBand1->findChild<ReportShape*>(QLatin1String(moldura))->SetHeight(18 + obs + 2);
    DetailBand1->SetHeight(kTopoOrelhas + kAlturaOrelha + desloca);

    RotulosFicha& R = m_rotulos;
    const double parecer = std::max(kAlturaParecer, fAlturaTexto(*QRMemoParecer));
    QRMemoParecer->SetHeight(parecer);
    ChildBandParecer->findChild<ReportShape*>(QStringLiteral("QRShpParecer"))->SetHeight(parecer + 4);
    const double y = 23 + parecer;
    R["QRLbClasSS"]->SetTop(y + 7);
    R["QRLbClasLK"]->SetTop(y + 26);
    R["QRLbResultadoLB"]->SetTop(y + 47);
    R["QRLbResultado"]->SetTop(y + 47);
    ChildBandParecer->SetHeight(y + 69);
}

void TQRFrm_FAudio::QuickRep1BeforePrint(Report& r)
{
    if (Variante() == vdConvocacao) {
        pCarregaDados(r, CdsConvocAudio, [this] {
            const auto p = fParametrosInteiros(Hint(this), 1);
            if (!p)
                throw Exception(kErroRelatorio);
            pFiltraConvocacaoFicha(CdsConvocacao, QStringLiteral("Nome_Funcionario;ID_Funcionario"), 8);
            CdsConvocacao->First();
            QuickRep1->SetDataSet(CdsConvocacao);
            if (!CdsConvocacao->IsEmpty())
                DM1->pRetornaDataSetServer(
                    CdsConvocAudio, fSQLConvocAudio(),
                    {{QStringLiteral("ID_Cliente"), CdsConvocacao->FieldByName(QStringLiteral("ID_Cliente"))->Value()}});
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutAudio, int((*p)[0]));
            // One page per employee.
            QRSysDataNro_Pagina->OnPrint = [](TextControl&, QString& t) { t = QStringLiteral("Página 1 de 1"); };
        });
        if (CdsConvocacao->Active())
            CdsConvocacao->First();
        return;
    }
    if (Variante() != vdRegistro)
        return;
    pCarregaDados(r, CdsAudio, [this] {
        const auto p = fParametrosInteiros(Hint(this), 3);
        if (!p)
            throw Exception(kErroRelatorio);
        DM1->pRetornaDataSetServer(CdsAudio, fSQLAudio((*p)[1], (*p)[2]));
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
    pLimpaIdentificacaoAudio(R);
    for (const char* n : {"QRLbExameMedico", "QRLbMeatoOD", "QRLbMeatoOE", "QRLbResultado"})
        R.Texto(n, {});
    for (const QString& f : fFrequenciasVA())
        for (const char* o : {"OD", "OE"}) {
            for (const char* c : {"VA", "VO"})
                if (auto* l = DetailBand1->findChild<ReportLabel*>(QStringLiteral("QRLb%1%2%3")
                                                                       .arg(QLatin1String(o), QLatin1String(c), f)))
                    l->SetCaption({});
        }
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

    if (Variante() == vdConvocacao) {
        // A blank form: empty audiograms, tick boxes for the result.
        const LeitorAudio vazio = [](const QString&) { return QVariant(); };
        QRImage1->SetPicture(fImagemAudiograma(fMontaAudiograma(Orelha::Direita, vazio), 356, 250, kDpiAudiograma));
        QRImage2->SetPicture(fImagemAudiograma(fMontaAudiograma(Orelha::Esquerda, vazio), 356, 250, kDpiAudiograma));
        pPreencheConvocacaoAudio(R, CdsConvocacao, fReferenciaConvocacao(CdsConvocacao, CdsConvocAudio));
        R.Texto("QRLbResultado", QStringLiteral("Normal (   )  Alterado (   )"));
        return;
    }
    const bool comLinha = Variante() == vdRegistro && d->Active() && !d->IsEmpty();
    const LeitorAudio leitor = [d, comLinha](const QString& c) {
        return comLinha && !fNuloFicha(d, c) ? QVariant(fValorFicha(d, c).toInt()) : QVariant();
    };
    QRImage1->SetPicture(fImagemAudiograma(fMontaAudiograma(Orelha::Direita, leitor), 356, 250, kDpiAudiograma));
    QRImage2->SetPicture(fImagemAudiograma(fMontaAudiograma(Orelha::Esquerda, leitor), 356, 250, kDpiAudiograma));
    if (!comLinha)
        return;

    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    pPreencheIdentificacaoAudio(R, d);
    if (fInteiroFicha(d, "EXCLINICO", 1) != 0) {
        for (const char* n : {"QRLbExameMedicoLB", "QRLbExameMedico"})
            R[n]->SetEnabled(false);
        DetailBand1->findChild<ReportShape*>(QStringLiteral("QRShpExameMedico"))->SetEnabled(false);
    } else {
        R.Texto("QRLbExameMedico", v("Dsc_TipoExame"));
    }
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
    if (observacoes) {
        QRMemoObsOD->SetText(v("OBSOD"));
        QRMemoObsOE->SetText(v("OBSOE"));
    }
    QRMemoParecer->SetText(v("PARECER"));
    pPosicoes(observacoes);
    R["QRLbClasSS"]->SetEnabled(fInteiroFicha(d, "Clas_SS", 1) == 0);
    R["QRLbClasLK"]->SetEnabled(fInteiroFicha(d, "Clas_LK", 1) == 0);
    if (!v("Resultado").isEmpty())
        R.Texto("QRLbResultado", v("Resultado"));

    pPreencheProfissionalAudio(R, d, ImgAssinatura);
}

VEMO_REGISTER_CLASS(TQRFrm_FAudio);

} // namespace vemo::packs

#include "moc_UQR_FAudio.cpp"
