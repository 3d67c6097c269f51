#include "UQR_FAudioAnamnese.h"

#include "UFichaAudio.h"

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
#include "platform/ui/TagHint.h"


namespace vemo::packs {

namespace {

constexpr double kLargura = kLarguraFichaAudio;
constexpr int kLayoutAnamnese = 3;

// One row per answer of the exam's anamnesis (joined outer, so that an exam
// without answers still prints its identification), with the exam's
// identification, professional and the attendance's technical responsible
// on every row.
QString fSQLAudioAnamnese(qint64 iAtendimento, qint64 iExame)
{
    return QStringLiteral("SELECT ") + QString::fromUtf8(kSQLColunasAudio)
           + QStringLiteral(", AA.ID_Atendimento, AA.ID_Exame, AA.ID_Audiometro, AAA.ID_PergGrupo, AAA.ID_Pergunta, "
                            "AAAOBS.Obs, AAA.Resposta, RT.Nome AS Nome_RT, CFGRT.Nro_CRM AS NroCRM_RT, "
                            "CFGRT.UF_CRM AS UFCRM_RT, CFGRT.Med_NroRegistro AS MedNroRegistro_RT, "
                            "CFGRT.UF_NroRegistro AS UFNroRegistro_RT, COALESCE(AAA.Pos_Grup, 9999) AS Pos_Grup, "
                            "COALESCE(AAA.Pos_Perg, 9999) AS Pos_Perg, PG.Descricao AS Grupo, PEA.Descricao AS Pergunta, "
                            "PEA.RespostaSim, PEA.RespostaNao ")
           + QString::fromUtf8(kSQLJuncoesAudio)
           + QStringLiteral("LEFT OUTER JOIN Pessoas RT ON RT.ID_Pessoa = A.ID_RespTecnico "
                            "LEFT OUTER JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = A.ID_RespTecnico "
                            "LEFT OUTER JOIN Atend_AudioAnam AAA ON AAA.ID_Atendimento = AA.ID_Atendimento "
                            "AND AAA.ID_Exame = AA.ID_Exame "
                            "LEFT OUTER JOIN Atend_AudioObs AAAOBS ON AAAOBS.ID_Atendimento = AAA.ID_Atendimento "
                            "AND AAAOBS.ID_Exame = AAA.ID_Exame AND AAAOBS.ID_PergGrupo = AAA.ID_PergGrupo "
                            "AND AAAOBS.ID_Pergunta = AAA.ID_Pergunta "
                            "LEFT OUTER JOIN Perg_Grupos PG ON PG.ID_PergGrupo = AAA.ID_PergGrupo "
                            "LEFT OUTER JOIN Perg_Anamnese PEA ON PEA.ID_Pergunta = AAA.ID_Pergunta "
                            "WHERE AA.ID_Atendimento = %1 AND AA.ID_Exame = %2 "
                            "ORDER BY ID_Funcionario, Pos_Grup, ID_PergGrupo, Pos_Perg, ID_Pergunta")
                 .arg(iAtendimento)
                 .arg(iExame);
}


// The questions of the audiometry anamnesis configuration of the risk map's
// client (Cli_Ad.ID_AnamAudio); none without one.
QString fSQLConvocQuestionario()
{
    return QStringLiteral(
        "SELECT PG.ID_PergGrupo, PEA.ID_Pergunta, PG.Descricao AS Grupo, PEA.Descricao AS Pergunta,"
        " PEA.RespostaSim, PEA.RespostaNao, CFGAI.Posicao FROM Cli_MapRiscos CMR"
        " INNER JOIN Cli_Ad CA ON CMR.ID_Cliente = CA.ID_Cliente"
        " LEFT OUTER JOIN Cfg_AnamItens CFGAI ON CA.ID_AnamAudio = CFGAI.ID_AnamCFG"
        " INNER JOIN Perg_Grupos PG ON CFGAI.ID_PergGrupo = PG.ID_PergGrupo"
        " INNER JOIN Perg_Anamnese PEA ON CFGAI.ID_Pergunta = PEA.ID_Pergunta"
        " WHERE CMR.ID_MapRisco = :ID_MapRisco ORDER BY PG.ID_PergGrupo, CFGAI.Posicao");
}

} // namespace

TQRFrm_FAudioAnamnese::TQRFrm_FAudioAnamnese()
{
    setObjectName(QStringLiteral("QRFrm_FAudioAnamnese"));
    SetCaption(QStringLiteral("Vemo® q5 - Anamnese da Avaliação Audiológica"));
    CdsAudioAnamnese = fNovoCdsFicha(this, "CdsAudioAnamnese");
    CdsAnamnese = fNovoCdsFicha(this, "CdsAnamnese");
    CdsConvocacao = fNovoCdsFicha(this, "CdsConvocacao");
    CdsConvocAudioAnamnese = fNovoCdsFicha(this, "CdsConvocAudioAnamnese");
    CdsConvocAudioProntAnamnese = fNovoCdsFicha(this, "CdsConvocAudioProntAnamnese");
    pCriaCamposConvocacao(CdsConvocacao);
    QuickRep1 =
        fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Anamnese da Avaliação Audiológica"), CdsAudioAnamnese);
    RotulosFicha& R = m_rotulos;

    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsAudioAnamnese.ID_Funcionario"), 206);
    QRGroup1->SetForceNewPage(true);
    Band* g = QRGroup1;
    QRLbFicha = pCriaIdentificacaoAudio(R, g, QStringLiteral("ANAMNESE DA AVALIAÇÃO AUDIOLÓGICA"));
    QRLbFicha->setObjectName(QStringLiteral("QRLbFicha"));
    R.Par(g, QStringLiteral("Exame Médico:"), "QRLbExameMedico", 0, 131, 240);
    g->Add<ReportShape>(QStringLiteral("QRShpIdentificacao"), 0, 176, kLargura, 1)->SetShape(ShapeType::HorLine);
    auto* titulo = R.Legenda(g, 0, 184, kLargura, QStringLiteral("Anamnese Audiológica"));
    titulo->SetAlignment(Qt::AlignHCenter);
    titulo->SetFont(ReportFont(QStringLiteral("Arial"), 10, fsBold));

    Anamnese = pCriaBandasAnamnese(QuickRep1, CdsAnamnese, kLargura);

    // The technical responsible's line takes two lines with the longest name.
    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 142);
    QRRichRespTecnico = rodape->Add<ReportRichText>(QStringLiteral("QRRichRespTecnico"), 0, 2, kLargura, 26);
    ImgAssinatura = rodape->Add<ReportImage>(QStringLiteral("ImgAssinatura"), 40, 32, 220, 50);
    ImgAssinatura->SetStretch(true);
    ImgAssinatura->SetKeepAspect(true);
    ImgAssinatura->SetCenter(true);
    rodape->Add<ReportShape>(QStringLiteral("QRShpAssinatura"), 0, 84, 300, 1)->SetShape(ShapeType::HorLine);
    pCriaProfissionalAudio(R, rodape, 86);
    rodape->Add<ReportShape>(QStringLiteral("QRShpAssFuncionario"), 418, 84, 300, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(rodape, 418, 86, 300, QStringLiteral("Assinatura do Funcionário"))->SetAlignment(Qt::AlignHCenter);
    QRSysDataNro_Pagina = rodape->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), 518, 126, 200, 14);
    QRSysDataNro_Pagina->SetData(SysDataKind::PageNumber);
    QRSysDataNro_Pagina->SetAlignment(Qt::AlignRight);
    QRSysDataNro_Pagina->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    QRSysDataNro_Pagina->OnPrint = [this](TextControl& c, QString& t) { QRSysDataNro_PaginaPrint(c, t); };

    QuickRep1->OnApplyPrinterSettings = [this](ReportBase&, QPrinter&, bool&) { SetTag(QuickRep1, 1); };
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
    Anamnese.Grupo->BeforePrint = [this](Band&, bool&) { QRSubDetailAnamneseGroupBeforePrint(); };
}

void TQRFrm_FAudioAnamnese::QuickRep1BeforePrint(Report& r)
{
    SetTag(Anamnese.QRLbGrupoPerg, 0);
    if (Variante() == vdConvocacao) {
        SetTag(QRLbFicha, 1);
        // A failure reaches the batch print, which reports it.
        pCarregaSemGuarda(r, CdsConvocAudioAnamnese, [this] {
            const auto p = fParametrosInteiros(Hint(this), 1);
            if (!p)
                throw Exception(kErroRelatorio);
            pFiltraConvocacaoFicha(CdsConvocacao, QStringLiteral("ID_Funcionario;Nome_Funcionario"), 8);
            const QVariantMap mapa{{QStringLiteral("ID_MapRisco"), (*p)[0]}};
            DM1->pRetornaDataSetServer(CdsConvocAudioAnamnese, fSQLConvocacaoFicha(), mapa);
            DM1->pRetornaDataSetServer(CdsConvocAudioProntAnamnese, fSQLConvocQuestionario(), mapa);
            QuickRep1->SetDataSet(CdsConvocacao);
            QRGroup1->SetExpression(QStringLiteral("CdsConvocacao.ID_Funcionario"));
            Anamnese.Grupo->SetDataSet(CdsConvocAudioProntAnamnese);
            pPreencheCabecalhoRodape(*QuickRep1, kLayoutAnamnese, fInteiroFicha(CdsConvocAudioAnamnese, "ID_Empresa", 1));
            QRSysDataNro_Pagina->SetEnabled(false);
        });
        if (CdsConvocacao->Active())
            CdsConvocacao->First();
        return;
    }
    if (Variante() != vdRegistro)
        return;
    SetTag(QRLbFicha, 0);
    pCarregaDados(r, CdsAudioAnamnese, [this] {
        const auto p = fParametrosInteiros(Hint(this), 3);
        if (!p)
            throw Exception(kErroRelatorio);
        DM1->pRetornaDataSetServer(CdsAudioAnamnese, fSQLAudioAnamnese((*p)[1], (*p)[2]));
        // The answers become the anamnesis lines (an exam without answers
        // has none); the identification prints from the first row.
        CdsAnamnese->SetData(CdsAudioAnamnese->Data());
        for (CdsAnamnese->First(); !CdsAnamnese->Eof();) {
            if (fNuloFicha(CdsAnamnese, QStringLiteral("ID_PergGrupo")))
                CdsAnamnese->Delete();
            else
                CdsAnamnese->Next();
        }
        CdsAnamnese->First();
        CdsAudioAnamnese->Last();
        while (CdsAudioAnamnese->RecordCount() > 1)
            CdsAudioAnamnese->Delete();
        CdsAudioAnamnese->First();
        pPreencheCabecalhoRodape(*QuickRep1, kLayoutAnamnese, fInteiroFicha(CdsAudioAnamnese, "ID_Empresa", int((*p)[0])));
    });
    if (CdsAudioAnamnese->Active())
        CdsAudioAnamnese->First();
}

void TQRFrm_FAudioAnamnese::QRGroup1BeforePrint()
{
    RotulosFicha& R = m_rotulos;
    ClientDataSet* d = CdsAudioAnamnese;
    pLimpaIdentificacaoAudio(R);
    R.Texto("QRLbExameMedico", {});
    if (Variante() == vdConvocacao) {
        // Every employee's questionnaire opens with its first group's title.
        SetTag(Anamnese.QRLbGrupoPerg, 0);
        ClientDataSet* referencia = fReferenciaConvocacao(CdsConvocacao, CdsConvocAudioAnamnese);
        pPreencheConvocacaoAudio(R, CdsConvocacao, referencia);
        pAssinaturaMedicos(referencia, nullptr, QRRichRespTecnico);
        return;
    }
    if (Variante() != vdRegistro || !d->Active() || d->IsEmpty())
        return;
    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    pPreencheIdentificacaoAudio(R, d);
    R.Texto("QRLbExameMedico", v("Dsc_TipoExame"));
    QString audiometro = v("MODELO");
    if (!v("FABRICANTE").isEmpty())
        audiometro += QStringLiteral(" - ") + v("FABRICANTE");
    if (!fNuloFicha(d, QStringLiteral("DTA_AFERICAO")))
        audiometro += QStringLiteral(" - (Última Aferição - ") + fDataFicha(d, QStringLiteral("DTA_AFERICAO")) + u')';
    R.Texto("QRLbAudiometro", audiometro);
    pPreencheProfissionalAudio(R, d, ImgAssinatura);
    pAssinaturaMedicos(d, nullptr, QRRichRespTecnico);
}

void TQRFrm_FAudioAnamnese::QRSubDetailAnamneseGroupBeforePrint()
{
    if (Variante() == vdConvocacao)
        pPreencheAnamnese(CdsConvocAudioProntAnamnese, Anamnese, true, false, true);
    else if (Variante() == vdRegistro)
        pPreencheAnamnese(CdsAnamnese, Anamnese, fSemResultado(QRLbFicha), true, true);
}

VEMO_REGISTER_CLASS(TQRFrm_FAudioAnamnese);

} // namespace vemo::packs

#include "moc_UQR_FAudioAnamnese.cpp"
