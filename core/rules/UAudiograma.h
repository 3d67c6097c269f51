#pragma once
// The audiogram of one ear as data: which points the chart's series hold
// and the symbol of each, built from an audiometry row's thresholds and
// marks. The screen (the audiometry exam form) and the print (the
// audiometry form) draw the same series from this one builder.
//
// Columns of the row: ear (OD right, OE left), conduction (VA air, VO
// bone), an optional mark (MC masking, AR no response) and the frequency
// (250, 500, 1k, 2k, 3k, 4k, 6k, 8k; bone only 500 to 4k): ODVA250,
// OEVOMC1k, ODVAAR8k. A mark is 0 when the threshold was masked or drew no
// response, 1 when not; a NULL threshold was not measured.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

namespace vemo {

enum class Orelha { Direita = 0, Esquerda = 1 };
enum class Conducao { Aerea = 0, Ossea = 1 };

// The meatoscopy list of both ears (the stored value is the item's index).
const QStringList& fItensMeatoscopia();

// The air frequencies in the curve's order, and the bone ones.
const QStringList& fFrequenciasVA();
const QStringList& fFrequenciasVO();

// The column of a threshold ("ODVA250") or of its mark, sMarca "MC" or "AR"
// ("ODVAMC250").
QString fColunaAudio(Orelha eOrelha, Conducao eConducao, const QString& sFrequencia, const QString& sMarca = {});

// Where a frequency stands on the chart's bottom axis (0 to 7000): air
// 250 Hz 1394 ... 8 kHz 5956; bone 140 left of the air position for the
// right ear, 140 right of it for the left ear. -1 for a frequency the
// conduction does not have.
int fPosicaoFrequencia(const QString& sFrequencia, Orelha eOrelha, Conducao eConducao);

// The symbol's code: 8 x no response + 4 x left ear + 2 x masked + 1 x
// bone, from the marks (0 yes, 1 no); -1 (no symbol stored) when a mark is
// neither 0 nor 1.
int fCodigoSimbolo(Orelha eOrelha, const QVariant& vAusencia, const QVariant& vMascara, Conducao eConducao);

struct PontoAudiograma {
    int x = 0;       // position on the bottom axis
    int limiar = 0;  // hearing level, dB (0 at the top, 120 at the bottom)
    int codigo = -1; // symbol code, -1 none

    bool operator==(const PontoAudiograma&) const = default;
};

// The ten series of one ear: series[0] to series[8] the air curve in pieces
// (the chart's series 1 to 9, or 11 to 19 for the left ear), each joined by
// one line; series[9] the bone symbols (series 10 or 20), never joined.
struct AudiogramaOrelha {
    Orelha orelha = Orelha::Direita;
    std::array<QList<PontoAudiograma>, 10> series;
};

// Reads a column of the row by name (NULL for a missing column).
using LeitorAudio = std::function<QVariant(const QString& sColuna)>;

// Builds the audiogram of one ear. The air thresholds go in frequency
// order: consecutive responding thresholds are joined by one line; a
// no-response threshold stands alone, joined neither to the point before
// nor to the point after; an empty frequency is skipped, its neighbours
// joined across it unless its own no-response mark is 0 (a new line
// starts). 250 Hz is always the first point of the curve, 8 kHz the last.
AudiogramaOrelha fMontaAudiograma(Orelha eOrelha, const LeitorAudio& fValor);

} // namespace vemo
