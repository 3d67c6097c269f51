#pragma once
// The audiogram chart of one ear, drawn the same on the screen (the
// audiometry exam form) and on paper (the audiometry form): a chart whose
// bottom axis runs from 0 to 7000 (the frequency positions) and whose left
// axis from 0 dB at the top to 120 dB at the bottom, with room for -10 and
// 130; the audiogram grid over the plot; ten line series, the first nine
// the air curve in pieces (red solid lines for the right ear, blue dotted
// for the left), the tenth the bone symbols without a line; and, over
// them, each point's symbol (UAudiograma.h's code).

#include "core/rules/UAudiograma.h"

#include <QImage>
#include <QtCharts/QChartView>

#include <array>

class QPainter;
class QGraphicsItem;
class QLineSeries;

namespace vemo::packs {

class GraficoAudiograma;

// Draws symbol iCodigo (0 to 15; anything else as 0) centred on the point,
// dLado wide (16 at screen size).
void pDesenhaSimbolo(QPainter* Painter, const QPointF& Centro, int iCodigo, double dLado = 16);

// The chart of one ear. bLegendas: the frequency captions above the plot
// (the screen's chart; the printed form prints its own).
class GraficoAudiograma : public QChart {
    Q_OBJECT
public:
    GraficoAudiograma(Orelha eOrelha, bool bLegendas, QGraphicsItem* parent = nullptr);

    Orelha Ouvido() const { return m_orelha; }
    // The chart's series n (1 to 10), with its colour and line style set.
    QLineSeries* fRetornaSerie(int n);
    // Clears the ten series and fills them from the audiogram.
    void pDesenha(const AudiogramaOrelha& Audiograma);
    const AudiogramaOrelha& Audiograma() const { return m_audiograma; }
    // Where a point (bottom-axis position, dB) falls in the chart's
    // coordinates.
    QPointF fPosicao(double x, double dB) const;

private:
    Orelha m_orelha;
    bool m_legendas;
    std::array<QLineSeries*, 10> m_series{};
    AudiogramaOrelha m_audiograma;
    QGraphicsItem* m_grade = nullptr;
    QGraphicsItem* m_simbolos = nullptr;
};

// The chart drawn off-screen into a picture of dLargura x dAltura report
// pixels at iDpi dots per inch, on a white background.
QImage fImagemAudiograma(const AudiogramaOrelha& Audiograma, double dLargura, double dAltura, int iDpi);

// The chart on the screen.
class TChartAudiograma : public QChartView {
    Q_OBJECT
public:
    TChartAudiograma(Orelha eOrelha, QWidget* parent = nullptr);
    GraficoAudiograma* Grafico() const { return m_grafico; }

private:
    GraficoAudiograma* m_grafico;
};

} // namespace vemo::packs
