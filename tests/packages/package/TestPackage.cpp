/*
 * Defines the forms and reports of a small package, registered at the end. A form gets its
 * parameters as text in its Hint and reads them when it is shown or printed, not when it is built.
 * The reports of TQRFrm_Teste share one layout from novoRelatorio, and their footer takes the page
 * total from the report's Tag, which must be set before printing. What happens is noted through
 * Anota in a property of the application object, so the sequence can still be read after a form is
 * gone.
 */
#include "TestPackage.h"

#include "packages/controls/DLV_Extenso.h"
#include "packages/controls/DLV_Justifica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/packages/ClassRegistry.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <QVBoxLayout>

namespace vemo::testpackage {

// The property hands out a copy of the list, so it has to be stored again after the append. It
// needs a running application object.
void Anota(const QString& text)
{
    QStringList log = qApp->property("vemoPackageLog").toStringList();
    log << text;
    qApp->setProperty("vemoPackageLog", log);
}

namespace {

const QString kTextoJustificado = QStringLiteral(
    "Este relatório de teste mostra o memo justificado dos controles de relatório: cada linha cheia se estende "
    "de uma margem à outra, espalhando o espaço que sobra pelos seus brancos, e a última linha do parágrafo fica "
    "alinhada à esquerda.\nUm segundo parágrafo começa na linha seguinte, sem linha em branco entre os dois.");

// A report of the form with a title, the justified memo, the rows and the
// page footer.
Report* novoRelatorio(QObject* form, const QString& name, const QString& titulo, ClientDataSet* ds)
{
    auto* r = new Report(form);
    r->setObjectName(name);
    r->SetReportTitle(QStringLiteral("Vemo® q5 - ") + titulo);
    r->SetDataSet(ds);

    Band* header = r->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 60);
    auto* caption = header->Add<ReportLabel>(QStringLiteral("QRLbTitulo"), 0, 10, 718, 26);
    caption->SetFont(ReportFont(QStringLiteral("Arial"), 14, fsBold));
    caption->SetAlignment(Qt::AlignHCenter);
    caption->SetCaption(titulo);
    auto* rule = header->Add<ReportShape>(QStringLiteral("QRShpLinha"), 0, 50, 718, 2);
    rule->SetShape(ShapeType::HorLine);

    Band* title = r->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 24);
    auto* memo = title->Add<dlv::TQRDLV_Memo>(QStringLiteral("QRDLVMemo1"), 0, 0, 718, 20);
    memo->SetText(kTextoJustificado);
    memo->SetFont(ReportFont(QStringLiteral("Arial"), 11));
    Band* amount = title->AddChild(QStringLiteral("ChildBand1"), 30);
    auto* valor = amount->Add<dlv::TQRDLV_ValorExtenso>(QStringLiteral("QRDLVValor1"), 0, 4, 718, 18);
    valor->SetValor(Currency::fromDouble(1234.56));

    if (ds) {
        Band* detail = r->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 24);
        auto* text = detail->Add<ReportDBText>(QStringLiteral("QRDBTexto"), 0, 2, 400, 20);
        text->SetDataSet(ds);
        text->SetDataField(QStringLiteral("Texto"));
        auto* check = detail->Add<dlv::TQRDLV_Check>(QStringLiteral("QRDLVCheck1"), 700, 4, 14, 14);
        check->SetChecked(true);
    }

    Band* footer = r->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 30);
    auto* page = footer->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), 518, 6, 200, 18);
    page->SetData(SysDataKind::PageNumber);
    page->SetAlignment(Qt::AlignRight);
    // The total is read from the Tag while printing, not when this handler is set: text "2" with
    // Tag 5 gives "Página 2 de 5".
    page->OnPrint = [r](TextControl&, QString& texto) {
        texto = QStringLiteral("Página ") + texto + QStringLiteral(" de ") + QString::number(Tag(r));
    };
    return r;
}

} // namespace

// --- TQRFrm_Teste -----------------------------------------------------------------------

TQRFrm_Teste::TQRFrm_Teste()
{
    Anota(QStringLiteral("create TQRFrm_Teste"));
    CdsRegistros = new ClientDataSet(this);
    CdsRegistros->setObjectName(QStringLiteral("CdsRegistros"));
    CdsRegistros->AddField(QStringLiteral("Texto"), FieldType::String, 40);

    QuickRep1 = novoRelatorio(this, QStringLiteral("QuickRep1"), QStringLiteral("Relatório de Teste"), CdsRegistros);
    // The Tags and the Hint are noted before anything is loaded. Data that is already open is
    // kept, so after FormShow the rows are not built a second time.
    QuickRep1->BeforePrint = [this](Report& r, bool&) {
        Anota(QStringLiteral("QuickRep1 BeforePrint form Tag %1, Hint %2, report Tag %3")
                  .arg(Tag(this))
                  .arg(Hint(this))
                  .arg(Tag(&r)));
        if (!CdsRegistros->Active())
            leParametros();
    };
    // The parameters are read first because they supply m_pdf, the name of the output file.
    QuickRep1->OnApplyPrinterSettings = [this](ReportBase&, QPrinter& printer, bool&) {
        leParametros();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdf);
    };
    QuickRep1->PreviewOptions().maximized = false;

    QuickRep2 = novoRelatorio(this, QStringLiteral("QuickRep2"), QStringLiteral("Anexo do Teste"), nullptr);
    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    // The parts are added only when the composite asks for them, and the rows are loaded before
    // QuickRep1 joins.
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) {
        Anota(QStringLiteral("QRCompositeReport1 AddReports report Tag %1").arg(Tag(&c)));
        if (!CdsRegistros->Active())
            leParametros();
        c.Add(QuickRep1);
        c.Add(QuickRep2);
    };
    qrcSimples = novoRelatorio(this, QStringLiteral("qrcSimples"), QStringLiteral("Simples"), nullptr);
    QRCErrado = novoRelatorio(this, QStringLiteral("QRCErrado"), QStringLiteral("Errado"), nullptr);
}

TQRFrm_Teste::~TQRFrm_Teste()
{
    Anota(QStringLiteral("destroy TQRFrm_Teste"));
}

// The Hint holds the number of rows and then the PDF's path; posicao carries the place reached
// from one read to the next, so their order matters. "3" gives Registro 1 to Registro 3, while
// text that is not a number gives no rows.
void TQRFrm_Teste::leParametros()
{
    int posicao = 1;
    QString linhas;
    pLerSQL_Where(posicao, linhas, Hint(this));
    pLerSQL_Where(posicao, m_pdf, Hint(this));
    // Closing and creating the dataset anew makes repeated calls start from no rows instead of
    // adding to the old ones.
    CdsRegistros->Close();
    CdsRegistros->CreateDataSet();
    for (int i = 1; i <= linhas.toInt(); ++i)
        CdsRegistros->AppendRecord({QStringLiteral("Registro %1").arg(i)});
    // Appending leaves the dataset on its last row; the report has to start from the first.
    CdsRegistros->First();
}

void TQRFrm_Teste::FormShow()
{
    Anota(QStringLiteral("FormShow TQRFrm_Teste"));
    leParametros();
    // Prepare's result is the total that the footer prints, so it must be in the Tag before the
    // export runs.
    SetTag(QuickRep1, QuickRep1->Prepare());
    ExportPDF(*QuickRep1, m_pdf);
}

// --- TQRFrm_Erro --------------------------------------------------------------------------

TQRFrm_Erro::TQRFrm_Erro()
{
    Anota(QStringLiteral("create TQRFrm_Erro"));
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    // Fails during printing, whereas FormShow below fails on showing; the two messages tell which
    // one was reached.
    QuickRep1->BeforePrint = [](Report&, bool&) { throw Exception(QStringLiteral("Falha ao gerar o relatório")); };
}

TQRFrm_Erro::~TQRFrm_Erro()
{
    Anota(QStringLiteral("destroy TQRFrm_Erro"));
}

void TQRFrm_Erro::FormShow()
{
    throw Exception(QStringLiteral("Falha no envio"));
}

// --- TFrmPrinc_Ferramenta -----------------------------------------------------------------

TFrmPrinc_Ferramenta::TFrmPrinc_Ferramenta()
{
    Anota(QStringLiteral("create TFrmPrinc_Ferramenta"));
    SetCaption(QStringLiteral("Ferramenta de Teste"));
    LbParametros = new QLabel(this);
    LbParametros->setObjectName(QStringLiteral("LbParametros"));
    (new QVBoxLayout(this))->addWidget(LbParametros);
}

TFrmPrinc_Ferramenta::~TFrmPrinc_Ferramenta()
{
    Anota(QStringLiteral("destroy TFrmPrinc_Ferramenta"));
}

void TFrmPrinc_Ferramenta::FormShow()
{
    // Done on showing because the constructor takes no parameters and the Hint can only be set
    // afterwards.
    LbParametros->setText(Hint(this));
}

// --- TQRFrm_CEP --------------------------------------------------------------------------

TQRFrm_CEP::TQRFrm_CEP()
{
    CdsCEP = new ClientDataSet(this);
    CdsCEP->setObjectName(QStringLiteral("CdsCEP"));
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->SetDataSet(CdsCEP);
    Band* detail = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 24);
    auto* rua = detail->Add<ReportDBText>(QStringLiteral("QRDBLogradouro"), 0, 0, 400, 20);
    rua->SetDataSet(CdsCEP);
    rua->SetDataField(QStringLiteral("Logradouro"));
    Band* footer = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 24);
    auto* page = footer->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), 500, 0, 200, 20);
    page->OnPrint = [this](TextControl& c, QString& t) { QRSysDataNro_PaginaPrint(c, t); };

    QuickRep1->BeforePrint = [this](Report& r, bool&) {
        // The loading step is handed over as a function, together with the report and its dataset,
        // so pCarregaDados controls how it is run.
        pCarregaDados(r, CdsCEP, [this] {
            int posicao = 1;
            QString cep;
            // The postal code is the Hint's first parameter, and it is compared as quoted text.
            pLerSQL_Where(posicao, cep, Hint(this));
            packs::DM1->pRetornaDataSetServer(
                CdsCEP, QStringLiteral("SELECT Cep, Logradouro FROM CEP WHERE Cep = ") + QuotedStr(cep));
            // Noted after the query, so the log shows how many rows came back, 0 for an unknown
            // code.
            Anota(QStringLiteral("loaded %1 row(s)").arg(CdsCEP->RecordCount()));
        });
    };
}

// All four form classes defined above are registered here; a new one needs its own line.
VEMO_REGISTER_CLASS(TQRFrm_Teste);
VEMO_REGISTER_CLASS(TQRFrm_Erro);
VEMO_REGISTER_CLASS(TFrmPrinc_Ferramenta);
VEMO_REGISTER_CLASS(TQRFrm_CEP);

} // namespace vemo::testpackage

#include "moc_TestPackage.cpp"
