#pragma once
// The preview window: the prepared pages of a report, one at a time, with
// page navigation, zoom, and (unless hidden) buttons that print them on the
// report's printer and save them as a PDF file. A print that cannot reach a
// printer offers to save the document as a PDF instead. Reports show it
// modally through ShowModal, maximised by default.
//
// Controls by object name: BtnPrimeira, BtnAnterior, BtnProxima, BtnUltima,
// LbPagina, CbZoom, BtnImprimir, BtnSalvar, BtnFechar.

#include "ReportPage.h"

#include "platform/ui/FormBase.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vemo {

class ReportPreview : public FormBase {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    void SetPages(const QList<ReportPage>& pages, const QString& title);
    const QList<ReportPage>& Pages() const { return m_pages; }

    // Page shown, from 0.
    int PageIndex() const { return m_index; }
    void SetPageIndex(int index);
    // Zoom in percent (100: one report pixel per screen pixel).
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);

    bool SaveVisible() const { return m_saveVisible; }
    Q_INVOKABLE void SetSaveVisible(bool visible);
    bool PrintVisible() const { return m_printVisible; }
    void SetPrintVisible(bool visible);
    void SetPrinterName(const QString& name) { m_printerName = name; }

private:
    class PageView;

    void updatePage();
    void printPages();
    void savePages();
    void zoomChosen(int index);
    void keyPressEvent(QKeyEvent* event) override;

    QList<ReportPage> m_pages;
    QString m_title;
    QString m_printerName;
    int m_index = 0;
    int m_zoom = 100;
    PageView* m_view;
    QScrollArea* m_scroll;
    QLabel* m_pageLabel;
    QComboBox* m_zoomBox;
    QPushButton* m_print;
    QPushButton* m_save;
    QPushButton* m_first;
    QPushButton* m_prior;
    QPushButton* m_next;
    QPushButton* m_last;
    bool m_saveVisible = true;
    bool m_printVisible = true;
};

// Shows or hides the save button of every open preview window.
void SetPreviewSaveButtonsVisible(bool visible);

} // namespace vemo
