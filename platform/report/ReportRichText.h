#pragma once
// A rich-text control: formatted paragraphs (fonts, sizes, styles, colours,
// alignment including justified) wrapped at the control's width. The content
// comes from RTF text, a RichDocument, plain text (in the control's font), or
// a field of a dataset holding either. With AutoStretch the control grows to
// hold every line.

#include "ReportControl.h"
#include "RichText.h"

#include <memory>

class QTextLayout;

namespace vemo {

class ClientDataSet;

class ReportRichText : public ReportControl {
    Q_OBJECT
public:
    explicit ReportRichText(Band* band);
    ~ReportRichText() override;

    void SetRtf(const QString& rtf);
    void SetRtf(const QByteArray& rtf);
    void SetPlainText(const QString& text);
    void SetDocument(const RichDocument& document);
    const RichDocument& Document() const { return m_document; }
    void Clear() { m_document = {}; m_plain = false; }

    // A field holding RTF or plain text; while set, it is the content.
    ClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(ClientDataSet* dataSet) { m_dataSet = dataSet; }
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& field) { m_dataField = field; }

    bool AutoStretch() const { return m_autoStretch; }
    void SetAutoStretch(bool on) { m_autoStretch = on; }

    // The content the control prints now, as plain lines (one per paragraph).
    QStringList Lines() const;
    // The content the control prints now.
    RichDocument Content() const;

    double PrintHeight(PrintContext& ctx) override;
    void Print(PrintContext& ctx, const QRectF& box) override;

private:
    struct Paragraph {
        std::shared_ptr<QTextLayout> layout;
        QList<RichRun> runs;
        RichCharFormat markFormat;
        bool justified = false;
        double top = 0; // from the control's top, report pixels
    };

    RichDocument m_document;
    bool m_plain = false; // the document came from plain text: it follows the control's font
    QString m_plainText;
    ClientDataSet* m_dataSet = nullptr;
    QString m_dataField;
    bool m_autoStretch = false;
    QList<Paragraph> m_laid;
    double m_laidHeight = 0;
};

} // namespace vemo
