#include "ReportPreview.h"

#include "PageRenderer.h"
#include "Printers.h"
#include "Units.h"

#include "platform/data/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vemo {

class ReportPreview::PageView : public QWidget {
public:
    using QWidget::QWidget;

    void setPage(const ReportPage* page, double scale)
    {
        m_page = page;
        m_scale = scale;
        const QSizeF size = page ? page->size * scale : QSizeF(0, 0);
        setFixedSize(qCeil(size.width()), qCeil(size.height()));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_page)
            RenderPage(painter, *m_page, m_scale);
    }

private:
    const ReportPage* m_page = nullptr;
    double m_scale = 1;
};

namespace {

// Zoom choices: fit the width, the whole page, then fixed percentages.
constexpr int kFitWidth = -1;
constexpr int kWholePage = -2;
constexpr int kZoomChoices[] = {kFitWidth, kWholePage, 50, 75, 100, 150, 200};

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

} // namespace

ReportPreview::ReportPreview(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmPreview"));
    SetCaption(QStringLiteral("Visualização"));
    m_first = button(this, "BtnPrimeira", QStringLiteral("|<"), QStringLiteral("Primeira página"));
    m_prior = button(this, "BtnAnterior", QStringLiteral("<"), QStringLiteral("Página anterior"));
    m_next = button(this, "BtnProxima", QStringLiteral(">"), QStringLiteral("Próxima página"));
    m_last = button(this, "BtnUltima", QStringLiteral(">|"), QStringLiteral("Última página"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("LbPagina"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("CbZoom"));
    m_zoomBox->addItems({QStringLiteral("Largura da página"), QStringLiteral("Página inteira"), QStringLiteral("50%"),
                         QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                         QStringLiteral("200%")});
    m_zoomBox->setCurrentIndex(4);
    m_print = button(this, "BtnImprimir", QStringLiteral("Imprimir"));
    m_save = button(this, "BtnSalvar", QStringLiteral("Salvar"));
    QPushButton* close = button(this, "BtnFechar", QStringLiteral("Fechar"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_prior),
                       static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_last), static_cast<QWidget*>(m_zoomBox)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(m_save);
    bar->addWidget(close);

    m_view = new PageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollPagina"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    resize(900, kMaxFormHeight);

    ConnectGuarded(m_first, &QPushButton::clicked, this, [this] { SetPageIndex(0); });
    ConnectGuarded(m_prior, &QPushButton::clicked, this, [this] { SetPageIndex(m_index - 1); });
    ConnectGuarded(m_next, &QPushButton::clicked, this, [this] { SetPageIndex(m_index + 1); });
    ConnectGuarded(m_last, &QPushButton::clicked, this, [this] { SetPageIndex(int(m_pages.size()) - 1); });
    ConnectGuarded(m_print, &QPushButton::clicked, this, [this] { printPages(); });
    ConnectGuarded(m_save, &QPushButton::clicked, this, [this] { savePages(); });
    ConnectGuarded(close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(m_zoomBox, &QComboBox::activated, this, [this](int index) { zoomChosen(index); });
    updatePage();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::SetPages(const QList<ReportPage>& pages, const QString& title)
{
    m_pages = pages;
    m_title = title;
    if (!title.isEmpty())
        SetCaption(title);
    m_index = 0;
    updatePage();
}

void ReportPreview::SetPageIndex(int index)
{
    m_index = std::clamp(index, 0, std::max(0, int(m_pages.size()) - 1));
    updatePage();
}

void ReportPreview::SetZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 800);
    const auto* it = std::find(std::begin(kZoomChoices), std::end(kZoomChoices), m_zoom);
    if (it != std::end(kZoomChoices))
        m_zoomBox->setCurrentIndex(int(it - std::begin(kZoomChoices)));
    updatePage();
}

void ReportPreview::SetSaveVisible(bool visible)
{
    m_saveVisible = visible;
    m_save->setVisible(visible);
}

void ReportPreview::SetPrintVisible(bool visible)
{
    m_printVisible = visible;
    m_print->setVisible(visible);
}

void ReportPreview::updatePage()
{
    const int count = int(m_pages.size());
    m_pageLabel->setText(count ? QStringLiteral("Página %1 de %2").arg(m_index + 1).arg(count)
                               : QStringLiteral("Nenhuma página"));
    m_first->setEnabled(m_index > 0);
    m_prior->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < count);
    m_last->setEnabled(m_index + 1 < count);
    m_print->setEnabled(count > 0);
    m_save->setEnabled(count > 0);
    m_view->setPage(count ? &m_pages[m_index] : nullptr, m_zoom / 100.0);
}

void ReportPreview::zoomChosen(int index)
{
    if (index < 0 || index >= int(std::size(kZoomChoices)) || m_pages.isEmpty())
        return;
    const int choice = kZoomChoices[index];
    const QSizeF page = m_pages[m_index].size;
    const QSize area = m_scroll->viewport()->size() - QSize(8, 8);
    if (choice == kFitWidth)
        m_zoom = std::max(10, int(area.width() * 100 / page.width()));
    else if (choice == kWholePage)
        m_zoom = std::max(10, int(std::min(area.width() / page.width(), area.height() / page.height()) * 100));
    else
        m_zoom = choice;
    updatePage();
}

void ReportPreview::printPages()
{
    QPrinter printer(QPrinter::HighResolution);
    SelectPrinter(printer, m_printerName);
    const QString unavailable = PrinterUnavailableMessage(printer.printerName());
    try {
        PrintPages(m_pages, printer, m_title);
    } catch (const Exception& e) {
        if (e.message() != unavailable)
            throw;
        // No printer to reach: the document shown can still be kept.
        if (Confirma(PrinterUnavailableQuestion(printer.printerName())))
            savePages();
    }
}

void ReportPreview::savePages()
{
    QFileDialog dialog(this, QStringLiteral("Salvar"), QString(), QStringLiteral("Arquivo PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("DlgSalvar"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ShowModal(&dialog) != mrOk || dialog.selectedFiles().isEmpty())
        return;
    WritePdf(m_pages, dialog.selectedFiles().first(), m_title);
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: SetPageIndex(m_index + 1); break;
    case Qt::Key_PageUp: SetPageIndex(m_index - 1); break;
    case Qt::Key_Home: SetPageIndex(0); break;
    case Qt::Key_End: SetPageIndex(int(m_pages.size()) - 1); break;
    default: FormBase::keyPressEvent(event); return;
    }
}

void SetPreviewSaveButtonsVisible(bool visible)
{
    // By class name: packages carry their own copy of this class.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("vemo::ReportPreview"))
            QMetaObject::invokeMethod(w, "SetSaveVisible", Q_ARG(bool, visible));
}

} // namespace vemo

#include "moc_ReportPreview.cpp"
