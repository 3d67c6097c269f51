#pragma once
// A pie gauge: a disc whose slice, from twelve o'clock clockwise, shows a
// value from 0 to 100, with the value's percentage written in its middle.

#include <QWidget>

namespace vemo {

class TGaugePizza : public QWidget {
    Q_OBJECT
public:
    explicit TGaugePizza(QWidget* parent = nullptr);

    int value() const { return m_valor; }
    // Values outside 0..100 are held at the nearest end.
    void setValue(int iValor);
    // "40%".
    QString text() const;
    // The slice's span in QPainter's sixteenths of a degree (negative:
    // clockwise).
    int spanAngle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_valor = 0;
};

} // namespace vemo
