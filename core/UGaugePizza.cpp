#include "UGaugePizza.h"

#include <QPainter>

namespace vemo {

TGaugePizza::TGaugePizza(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(40, 40);
}

void TGaugePizza::setValue(int iValor)
{
    const int valor = qBound(0, iValor, 100);
    if (valor == m_valor)
        return;
    m_valor = valor;
    update();
}

QString TGaugePizza::text() const
{
    return QStringLiteral("%1%").arg(m_valor);
}

int TGaugePizza::spanAngle() const
{
    return -m_valor * 360 * 16 / 100;
}

QSize TGaugePizza::sizeHint() const
{
    return {48, 48};
}

void TGaugePizza::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int lado = qMin(width(), height()) - 2;
    const QRect disco((width() - lado) / 2, (height() - lado) / 2, lado, lado);
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(disco);
    if (m_valor > 0) {
        p.setBrush(palette().color(QPalette::Highlight));
        p.drawPie(disco, 90 * 16, spanAngle());
    }
    p.setPen(palette().color(QPalette::Text));
    p.drawText(disco, Qt::AlignCenter, text());
}

} // namespace vemo

#include "moc_UGaugePizza.cpp"
