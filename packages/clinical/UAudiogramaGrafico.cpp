/*
 * Draws one ear's audiogram as a chart with hidden axes, over which two child items paint the grid
 * and the symbols. Both items turn axis values into coordinates through fPosicao, so grid, curves
 * and symbols stay aligned at whatever size the chart has. pDesenha keeps a copy of the audiogram,
 * loads the line series from it and asks for a repaint; the symbol item reads that copy when it
 * paints. The same chart class serves the on-screen view and the off-screen picture.
 */
#include "UAudiogramaGrafico.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

namespace vemo::packs {

namespace {

const QColor kVermelho(Qt::red);
const QColor kAzul(Qt::blue);
const QColor kCorGrade(150, 150, 150);

// The left axis keeps room beyond 0 and 120 dB, so that -10 and 130 fall
// inside the plot with their symbols.
constexpr double kTopoEixo = -14;
constexpr double kBaseEixo = 134;

// The grid's vertical lines: solid at 250, 500, 1000, 2000, 4000 and 8000
// Hz, dashed at 3000 and 6000 Hz and midway between 500 and 1000 and
// between 1000 and 2000 Hz.
constexpr double kLinhasCheias[] = {1394, 2310, 3226, 4132, 5048, 5956};
constexpr double kLinhasTracejadas[] = {2768, 3679, 4600, 5496};

// A child of the chart, so it paints in the chart's coordinates and can use fPosicao's results as
// they are. The chart deletes its child items, so m_grafico stays valid for the item's whole life.
class GradeAudiograma : public QGraphicsItem {
public:
    GradeAudiograma(GraficoAudiograma* grafico, bool legendas) : QGraphicsItem(grafico), m_grafico(grafico), m_legendas(legendas)
    {
    }
    // The whole chart rather than the plot area, because the frequency captions can reach above
    // the plot.
    QRectF boundingRect() const override { return m_grafico->rect(); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        p->save();
        const double esquerda = m_grafico->fPosicao(0, 0).x();
        const double direita = m_grafico->fPosicao(7000, 0).x();
        const double topo = m_grafico->fPosicao(0, -10).y();
        const double base = m_grafico->fPosicao(0, 130).y();
        const double altura = m_grafico->plotArea().height();
        QFont fonte(QStringLiteral("Liberation Sans"));
        // The figures grow with the plot, a height of 240 giving 10 pixels, but don't go below 7.
        fonte.setPixelSize(std::max(7, int(std::lround(altura / 24))));
        p->setFont(fonte);
        QPen pen(kCorGrade, 0.8);
        p->setPen(pen);
        // Starts at axis position 1394 - 260 = 1134, which leaves the strip from 0 to there for
        // the dB figures.
        const double inicio = m_grafico->fPosicao(kLinhasCheias[0] - 260, 0).x();
        for (int db = -10; db <= 130; db += 10) {
            const double y = m_grafico->fPosicao(0, db).y();
            // The lines stop at 92% of the axis, position 6440, a little past the 8000 Hz line at
            // 5956.
            p->drawLine(QPointF(inicio, y), QPointF(direita - (direita - esquerda) * 0.08, y));
            // The lines at -10 and 130 get no figure. Text takes the painter's pen, so it turns
            // black for the figure and back to grey for the next line.
            if (db >= 0 && db <= 120) {
                p->setPen(Qt::black);
                p->drawText(QRectF(esquerda, y - 8, inicio - esquerda - 3, 16), Qt::AlignRight | Qt::AlignVCenter,
                            QString::number(db));
                p->setPen(pen);
            }
        }
        for (double x : kLinhasCheias) {
            const double px = m_grafico->fPosicao(x, 0).x();
            p->drawLine(QPointF(px, topo), QPointF(px, base));
        }
        QPen tracejada(kCorGrade, 0.8, Qt::DashLine);
        p->setPen(tracejada);
        for (double x : kLinhasTracejadas) {
            const double px = m_grafico->fPosicao(x, 0).x();
            p->drawLine(QPointF(px, topo), QPointF(px, base));
        }
        if (m_legendas) {
            p->setPen(Qt::black);
            static const char* legendas[] = {"250", "500", "1k", "2k", "3k", "4k", "6k", "8k"};
            for (int i = 0; i < 8; ++i) {
                // The right ear's air positions serve whichever ear the chart shows, so the
                // captions stand alike on both. Captions and fFrequenciasVA() are paired by index
                // and must keep the same order.
                const double px =
                    m_grafico->fPosicao(fPosicaoFrequencia(fFrequenciasVA()[i], Orelha::Direita, Conducao::Aerea), 0).x();
                p->drawText(QRectF(px - 20, topo - 18, 40, 16), Qt::AlignCenter, QString::fromLatin1(legendas[i]));
            }
        }
        p->restore();
    }

private:
    GraficoAudiograma* m_grafico;
    bool m_legendas;
};

// Holds no points of its own: it reads the chart's audiogram at each paint, so update() is enough
// after the data changes.
class SimbolosAudiograma : public QGraphicsItem {
public:
    explicit SimbolosAudiograma(GraficoAudiograma* grafico) : QGraphicsItem(grafico), m_grafico(grafico) {}
    QRectF boundingRect() const override { return m_grafico->rect(); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // Later series over earlier ones, each point centred on its place.
        const double lado = std::clamp(m_grafico->plotArea().width() / 25.0, 9.0, 16.0);
        for (const QList<PontoAudiograma>& serie : m_grafico->Audiograma().series)
            for (const PontoAudiograma& ponto : serie)
                pDesenhaSimbolo(p, m_grafico->fPosicao(ponto.x, ponto.limiar), ponto.codigo, lado);
    }

private:
    GraficoAudiograma* m_grafico;
};

} // namespace

void pDesenhaSimbolo(QPainter* Painter, const QPointF& c, int iCodigo, double d)
{
    if (iCodigo < 0 || iCodigo > 15)
        iCodigo = 0;
    // The code is four bits: 8 no response, 4 left ear, 2 masked, 1 bone conduction. Code 13 = 8 +
    // 4 + 1 is thus a blue ">" with an arrow.
    const bool semResposta = iCodigo & 8;
    const bool esquerda = iCodigo & 4;
    const bool mascara = iCodigo & 2;
    const bool ossea = iCodigo & 1;
    // One unit is kept free on each side for the pen's width: d = 16 gives r = 7 with a pen of
    // 1.6.
    const double r = d / 2 - 1;
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(esquerda ? kAzul : kVermelho, std::max(1.2, d / 10));
    Painter->setPen(pen);
    Painter->setBrush(Qt::NoBrush);
    const QRectF caixa(c.x() - r, c.y() - r, 2 * r, 2 * r);
    if (!ossea) {
        if (!esquerda && !mascara) {
            Painter->drawEllipse(caixa); // circle
        } else if (!esquerda) {
            QPolygonF t; // triangle
            t << QPointF(c.x(), c.y() - r) << QPointF(c.x() + r, c.y() + r) << QPointF(c.x() - r, c.y() + r);
            Painter->drawPolygon(t);
        } else if (!mascara) {
            Painter->drawLine(caixa.topLeft(), caixa.bottomRight()); // X
            Painter->drawLine(caixa.topRight(), caixa.bottomLeft());
        } else {
            Painter->drawRect(caixa.adjusted(1, 1, -1, -1)); // square
        }
    } else {
        QPolygonF l;
        if (!mascara) {
            // "<" right, ">" left
            const double s = esquerda ? 1 : -1;
            // The sign s mirrors one set of points: at -1 the tip lies at c.x - r/2 and the open
            // ends at c.x + r/2.
            l << QPointF(c.x() - s * r / 2, c.y() - r) << QPointF(c.x() + s * r / 2, c.y())
              << QPointF(c.x() - s * r / 2, c.y() + r);
            Painter->drawPolyline(l);
        } else {
            // "[" right, "]" left
            const double s = esquerda ? 1 : -1;
            l << QPointF(c.x() + s * r / 3, c.y() - r) << QPointF(c.x() + s * r * 0.8, c.y() - r)
              << QPointF(c.x() + s * r * 0.8, c.y() + r) << QPointF(c.x() + s * r / 3, c.y() + r);
            Painter->drawPolyline(l);
        }
    }
    if (semResposta) {
        // An arrow from the lower corner pointing down and outwards.
        const double s = esquerda ? 1 : -1;
        const QPointF inicio(c.x() + s * r * 0.7, c.y() + r * 0.7);
        // The tip ends 1.6r from the centre both across and down, 11.2 for d = 16, so the arrow
        // reaches outside the symbol's own square.
        const QPointF fim(inicio.x() + s * r * 0.9, inicio.y() + r * 0.9);
        Painter->drawLine(inicio, fim);
        const double a = r * 0.5;
        Painter->drawLine(fim, QPointF(fim.x() - s * a, fim.y()));
        Painter->drawLine(fim, QPointF(fim.x(), fim.y() - a));
    }
    Painter->restore();
}

GraficoAudiograma::GraficoAudiograma(Orelha eOrelha, bool bLegendas, QGraphicsItem* parent)
    : QChart(parent), m_orelha(eOrelha), m_legendas(bLegendas)
{
    legend()->hide();
    // The top margin of 18 makes room for the captions, which start 18 above the -10 dB line.
    setMargins(QMargins(0, bLegendas ? 18 : 0, 0, 0));
    setBackgroundVisible(false);
    setPlotAreaBackgroundVisible(false);
    setBackgroundRoundness(0);
    setDropShadowEnabled(false);
    auto* x = new QValueAxis(this);
    x->setRange(0, 7000);
    auto* y = new QValueAxis(this);
    y->setRange(kTopoEixo, kBaseEixo);
    y->setReverse(true);
    for (QValueAxis* a : {x, y}) {
        // Hidden axes still scale the series, and fPosicao depends on that scaling.
        a->setVisible(false);
        a->setGridLineVisible(false);
    }
    addAxis(x, Qt::AlignBottom);
    addAxis(y, Qt::AlignLeft);
    for (int i = 0; i < 10; ++i) {
        auto* s = new QLineSeries(this);
        addSeries(s);
        // A series has to be in the chart before an axis can be attached to it. The call to
        // fRetornaSerie below is made only to set the pen.
        s->attachAxis(x);
        s->attachAxis(y);
        m_series[i] = s;
        fRetornaSerie(i + 1);
    }
    m_grade = new GradeAudiograma(this, bLegendas);
    m_grade->setZValue(2.5);
    m_simbolos = new SimbolosAudiograma(this);
    m_simbolos->setZValue(100);
    m_audiograma.orelha = eOrelha;
    // Both items place everything from the plot area, so they must be repainted whenever the
    // layout moves or resizes it.
    connect(this, &QChart::plotAreaChanged, this, [this] {
        m_grade->update();
        m_simbolos->update();
    });
}

QLineSeries* GraficoAudiograma::fRetornaSerie(int n)
{
    if (n < 1 || n > 10)
        return nullptr;
    QLineSeries* s = m_series[n - 1];
    const bool esquerda = m_orelha == Orelha::Esquerda;
    QPen pen(esquerda ? kAzul : kVermelho, 1.5, esquerda ? Qt::DotLine : Qt::SolidLine);
    if (n == 10)
        pen.setStyle(Qt::NoPen); // the bone symbols are never joined
    s->setPen(pen);
    s->setColor(pen.color());
    return s;
}

void GraficoAudiograma::pDesenha(const AudiogramaOrelha& Audiograma)
{
    // The line colour and style keep following m_orelha, fixed at construction, not the orelha of
    // the audiogram passed in.
    m_audiograma = Audiograma;
    for (int i = 0; i < 10; ++i) {
        QLineSeries* s = fRetornaSerie(i + 1);
        QList<QPointF> pontos;
        for (const PontoAudiograma& p : Audiograma.series[i])
            pontos << QPointF(p.x, p.limiar);
        // Replacing with an empty list clears the series, so no point of an earlier audiogram
        // remains.
        s->replace(pontos);
    }
    m_simbolos->update();
}

QPointF GraficoAudiograma::fPosicao(double x, double dB) const
{
    // mapToPosition isn't a const method in Qt, hence the cast. Any series attached to both axes
    // would do; the first exists from construction on.
    return const_cast<GraficoAudiograma*>(this)->mapToPosition(QPointF(x, dB), m_series[0]);
}

QImage fImagemAudiograma(const AudiogramaOrelha& Audiograma, double dLargura, double dAltura, int iDpi)
{
    // Sizes are given at 96 dots per inch: 300 x 200 at 192 dpi makes a 600 x 400 picture. With
    // the device pixel ratio set, the painting below goes on in the unscaled units.
    const double escala = iDpi / 96.0;
    QImage imagem(QSize(int(std::ceil(dLargura * escala)), int(std::ceil(dAltura * escala))),
                  QImage::Format_ARGB32_Premultiplied);
    imagem.setDevicePixelRatio(escala);
    imagem.fill(Qt::white);
    QGraphicsScene cena;
    auto* grafico = new GraficoAudiograma(Audiograma.orelha, false);
    // The scene takes ownership of the chart and deletes it on return.
    cena.addItem(grafico);
    grafico->setGeometry(QRectF(0, 0, dLargura, dAltura));
    // No event loop runs between here and the rendering, so the layout is forced now; otherwise
    // the plot area might not yet match the geometry just set.
    if (grafico->layout())
        grafico->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    grafico->pDesenha(Audiograma);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    cena.render(&p, QRectF(0, 0, dLargura, dAltura), QRectF(0, 0, dLargura, dAltura));
    return imagem;
}

TChartAudiograma::TChartAudiograma(Orelha eOrelha, QWidget* parent)
    : QChartView(parent), m_grafico(new GraficoAudiograma(eOrelha, true))
{
    // The view takes ownership of the chart; m_grafico only gives access to it.
    setChart(m_grafico);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::transparent);
    setFixedSize(400, 270);
}

} // namespace vemo::packs
