#pragma once
// TBoleto: the printed bank slip, one A4 page per title: the payer's receipt
// ("Recibo do Pagador") at the top and the bank's compensation part ("Ficha
// de Compensação") below the cut line, with the digitable line and the bars
// of the barcode. The fields keep the names of the slip form; PrepararBoleto
// (bkBoleto.h) fills them from a title.

#include "platform/report/Report.h"
#include "platform/report/ReportControl.h"

namespace vemo::cobranca {

class TbkTitulo;

// The bars of an interleaved 2 of 5 pattern ("0" narrow, "1" wide, from a
// bar), stretched over the control and drawn as filled rectangles, so that
// they stay sharp on paper and in PDF files. "Erro" prints the word instead.
class TbkBarras : public ReportControl {
    Q_OBJECT
public:
    explicit TbkBarras(Band* band) : ReportControl(band) {}
    QString Padrao;
    void Print(PrintContext& ctx, const QRectF& box) override;
};

class TBoleto : public Report {
    Q_OBJECT
public:
    explicit TBoleto(QObject* parent = nullptr);

    Band* bandDetalhe = nullptr;

    // The title the form prints: each pass asks for one row and fills the
    // form from it (QuickRepNeedData).
    void SetTitulo(TbkTitulo* titulo) { m_titulo = titulo; }
    TbkTitulo* Titulo() const { return m_titulo; }

    // The control of that name; null when the form has none.
    ReportControl* Campo(const QString& nome) const;

private:
    void QuickRepNeedData(bool& moreData);

    TbkTitulo* m_titulo = nullptr;
    bool m_entregue = false;
};

} // namespace vemo::cobranca
