/*
 * Shows a small window for the activity on the CNAE form's current row and previews a report of
 * the disease chapters the server links to it. The constructor builds the window and the report
 * layout once. Each showing then refills CdsNTEP, the edit box and the two cached strings, and
 * printing just previews what they hold. The report's callbacks read those same values at print
 * time, so FormShow has to run before a preview.
 */
#include "UCID10_CNAE.h"

#include "core/UCabecalhoImpressao.h"
#include "core/UDM1.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

QString texto(const ClientDataSet* ds, const char* campo)
{
    return ds->FieldByName(QString::fromLatin1(campo))->AsString();
}

} // namespace

// The report is laid out last because pMontaRelatorio binds bands to CdsNTEP and writes into
// RelNTEP, so both must already exist. All objects have the form as parent and are freed with it.
TFrmCID10_CNAE::TFrmCID10_CNAE(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCID10_CNAE"));
    SetCaption(QStringLiteral("Doenças relacionadas com o trabalho - NTEP"));
    EdCNAE = MakeNamed<QLineEdit>(this, "EdCNAE");
    EdCNAE->setReadOnly(true);
    BtnImprimir = MakeButton(this, "BtnImprimir", QStringLiteral("Imprimir demonstrativo"));
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&OK"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnImprimir);
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EdCNAE);
    layout->addLayout(botoes);
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });

    CdsNTEP = new ClientDataSet(this);
    CdsNTEP->setObjectName(QStringLiteral("CdsNTEP"));
    RelNTEP = new Report(this);
    RelNTEP->setObjectName(QStringLiteral("RelNTEP"));
    pMontaRelatorio();
    resize(560, 110);
}

TFrmCID10_CNAE::~TFrmCID10_CNAE() = default;

// Called once, from the constructor, when no activity is known yet. Fixed texts are therefore set
// as captions, while anything that depends on the activity or the company is filled by an OnPrint
// callback.
void TFrmCID10_CNAE::pMontaRelatorio()
{
    Report& r = *RelNTEP;
    r.SetReportTitle(QStringLiteral("Doenças relacionadas com o trabalho - NTEP"));
    r.SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));
    r.SetFirstPageHeader(true);
    r.SetLastPageFooter(true);
    r.SetPrintIfEmpty(true);
    r.SetDataSet(CdsNTEP);
    // The usable width is the paper less the two 10 mm side margins set above: a sheet 210 mm wide
    // leaves 190 mm. A change to the side margins must be repeated here.
    const double largura = r.Page().PaperSize().width() - FromMm(20);
    const QFont titulo = ReportFont(QStringLiteral("Arial"), 12, fsBold);
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 10, fsBold);

    Band* cabecalho = r.AddBand(BandType::PageHeader, QStringLiteral("BandCabecalho"), 80);
    // The logged company's logo on the left, read from the file store once,
    // when the report is first prepared.
    auto* logo = cabecalho->Add<ReportImage>(QStringLiteral("imgLogo"), 0, 2, 127, 76);
    logo->SetStretch(true);
    logo->SetKeepAspect(true);
    logo->SetCenter(true);
    r.BeforePrint = [this, logo](Report&, bool&) {
        if (m_logoLido)
            return;
        // Set before the logo is read, so a read that throws is not tried again on later previews
        // of this form.
        m_logoLido = true;
        logo->SetPicture(fLogoEmpresaLogada());
    };
    const char* const linhas[] = {"Doenças relacionadas com o trabalho - NTEP",
                                  "Nexo Técnico Epidemiológico Previdenciário",
                                  "Decreto nº 6.042, de 12 de Fevereiro de 2007."};
    // The tops fall at 4, 26 and 48 and each label is 20 high, so the last one ends at 68, inside
    // the band's 80. The first line alone takes the larger title font.
    for (int i = 0; i < 3; ++i) {
        auto* l = cabecalho->Add<ReportLabel>(QStringLiteral("QRLabelTitulo%1").arg(i + 1), 0, 4 + 22 * i, largura, 20);
        l->SetCaption(QString::fromUtf8(linhas[i]));
        l->SetAlignment(Qt::AlignHCenter);
        if (i == 0)
            l->SetFont(titulo);
    }

    Band* titulo2 = r.AddBand(BandType::Title, QStringLiteral("BandTitulo"), 90);
    auto* atividade = titulo2->Add<ReportLabel>(QStringLiteral("QRLabelAtividade"), 0, 4, largura, 20);
    atividade->SetFont(negrito);
    atividade->OnPrint = [this](TextControl&, QString& t) { t = EdCNAE->text(); };
    auto* grau = titulo2->Add<ReportLabel>(QStringLiteral("QRLabelGrauRisco"), 0, 28, largura / 2, 20);
    // An empty m_grauRisco leaves the caption with nothing after it, which is how a grade of zero
    // or less is printed.
    grau->OnPrint = [this](TextControl&, QString& t) { t = QStringLiteral("GRAU DE RISCO: ") + m_grauRisco; };
    auto* rat = titulo2->Add<ReportLabel>(QStringLiteral("QRLabelRAT"), largura / 2, 28, largura / 2, 20);
    rat->OnPrint = [this](TextControl&, QString& t) { t = QStringLiteral("% RAT: ") + m_rat; };
    auto* doencas = titulo2->Add<ReportLabel>(QStringLiteral("QRLabelDoencas"), 0, 60, largura, 20);
    doencas->SetCaption(QStringLiteral("Doenças relacionadas com o trabalho"));
    doencas->SetFont(negrito);

    // One row per chapter: its name, then its intervals.
    Band* detalhe = r.AddBand(BandType::Detail, QStringLiteral("BandCapitulo"), 48);
    auto* capitulo = detalhe->Add<ReportLabel>(QStringLiteral("QRLabelCapitulo"), 0, 2, largura, 20);
    capitulo->SetFont(negrito);
    capitulo->SetWordWrap(true);
    capitulo->SetAutoStretch(true);
    // Evaluated for the dataset's current row. The chapter code is trimmed so that padding does
    // not open a gap: a CAP of "X  " prints as "(GRUPO X DA CID-10)".
    capitulo->OnPrint = [this](TextControl&, QString& t) {
        t = texto(CdsNTEP, "DESCRICAO") + QStringLiteral(" (GRUPO ") + texto(CdsNTEP, "CAP").trimmed()
            + QStringLiteral(" DA CID-10)");
    };
    auto* intervalos = detalhe->Add<ReportDBText>(QStringLiteral("QRDBTextIntervalos"), 0, 24, largura, 20);
    intervalos->SetDataSet(CdsNTEP);
    intervalos->SetDataField(QStringLiteral("INTERVALOS"));
    intervalos->SetWordWrap(true);
    intervalos->SetAutoStretch(true);

    Band* resumo = r.AddBand(BandType::Summary, QStringLiteral("BandResumo"), 90);
    auto* atenciosamente = resumo->Add<ReportLabel>(QStringLiteral("QRLabelAtenciosamente"), 0, 20, largura, 20);
    atenciosamente->SetCaption(QStringLiteral("Atenciosamente,"));
    auto* empresa = resumo->Add<ReportLabel>(QStringLiteral("QRLabelEmpresa"), 0, 50, largura, 20);
    // The company dataset may be closed or lack a field, so each part is looked up on its own and
    // left out when absent. With a name and no document the dash is dropped too, because it
    // belongs to the document part.
    empresa->OnPrint = [](TextControl&, QString& t) {
        const ClientDataSet* e = DM1->CdsEmpConn;
        const Field* nome = e->Active() ? e->FindField(QStringLiteral("Nome")) : nullptr;
        const Field* doc = e->Active() ? e->FindField(QStringLiteral("Nro_Docto")) : nullptr;
        t = (nome ? nome->AsString() : QString()) + (doc ? QStringLiteral(" - ") + doc->AsString() : QString());
    };
}

// Runs at each showing, so the window follows whichever activity the CNAE form is on at that
// moment.
void TFrmCID10_CNAE::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the normal cursor back on every way out, including an exception from the server call.
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Closed first so that rows of an earlier showing are not offered when the CNAE form is not
    // open and the block below is skipped.
    CdsNTEP->Close();
    if (DM1->fFormAberto(QStringLiteral("FrmCadCNAE"))) {
        const ClientDataSet* cnae = DM1->CdsCNAE;
        const Field* codigo = cnae->FieldByName(QStringLiteral("Cod_CNAE"));
        EdCNAE->setText(codigo->DisplayText() + QStringLiteral(" - ") + texto(cnae, "Descricao"));
        const int grau = cnae->FieldByName(QStringLiteral("Grau_Risco"))->AsInteger();
        m_grauRisco = grau > 0 ? QString::number(grau) : QString();
        const Field* rat = cnae->FieldByName(QStringLiteral("Pct_RAT"));
        // A null rate is kept apart from a rate of zero: null prints as blank, zero prints as the
        // field displays it.
        m_rat = rat->IsNull() ? QString() : rat->DisplayText();
        TDMCNAEClient proxy(DM1->SQLConn);
        // The server gets the stored code from AsString, while the edit box shows DisplayText,
        // which may carry a display format.
        CdsNTEP->SetData(proxy.fNTEP_CNAE(codigo->AsString()).decode());
    }
    // The report itself accepts an empty dataset, so this is what keeps an activity without linked
    // chapters from being printed.
    BtnImprimir->setEnabled(CdsNTEP->Active() && !CdsNTEP->IsEmpty());
}

void TFrmCID10_CNAE::BtnImprimirClick()
{
    RelNTEP->Preview();
}

} // namespace vemo

#include "moc_UCID10_CNAE.cpp"
