/*
 * Builds and fills the printed prescription of one attendance. The constructor lays out the bands
 * and hooks their BeforePrint events, while the query waits until the report starts. The report
 * handler then loads CdsReceitMed and fills the header and footer, the group handler writes the
 * attendance number and identification, and the detail handler writes one medicine. The handlers
 * share that dataset and read the row the report has reached.
 */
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
    // The first arg() replaces %1, then the two-argument call replaces %2 and %3 in a single pass,
    // so a percent sign in the inserted SQL is not taken for a marker. Both dosage columns are
    // called Posologia in their tables, hence the aliases. The group key ID_Atendimento is not
    // listed here and has to come from fSQLColunasIdentificacao().
    return QStringLiteral("SELECT A.ID_Empresa, %2, AM.ID_Medicamento, AM.Posologia AS Posologia_AM,"
                          " MED.Descricao AS Dsc_Med, MED.Posologia AS Posologia_Med"
                          " FROM Atendimentos A %3"
                          " LEFT JOIN Atend_Medicamentos AM ON AM.ID_Atendimento = A.ID_Atendimento"
                          " LEFT JOIN Medicamentos MED ON MED.ID_Medicamento = AM.ID_Medicamento"
                          " WHERE A.ID_ATENDIMENTO = %1")
        .arg(iID_Atendimento)
        .arg(fSQLColunasIdentificacao(), fSQLJuncoesIdentificacao());
}

// Top of the identification block, below the title that ends at 4 + 20 = 24. The group height and
// the block both start from it, so they move together.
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

    // The name ends at 20 and the dosage at 37, which leaves 5 free before the next medicine; a
    // long dosage wraps and stretches.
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
        // p[0] is the company and p[1] the attendance. The header comes after the query because
        // fEmpresaCarregada() is given the loaded dataset along with the company parameter.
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
    // The dosage written for this attendance wins; one that is empty or only spaces gives way to
    // the medicine's registered dosage. With "  " prescribed and "1 ao dia" registered, the line
    // reads "Posologia: 1 ao dia". Trimming serves the test only, and the text prints as stored.
    const QString propria = texto("Posologia_AM");
    QRLbPosologia->SetCaption(QStringLiteral("Posologia: ")
                              + (propria.trimmed().isEmpty() ? texto("Posologia_Med") : propria));
}

VEMO_REGISTER_CLASS(TQRFrm_ReceitMed);

} // namespace vemo::packs

#include "moc_UQR_ReceitMed.cpp"
