#pragma once
// The colours of the risk catalogue: the text a risk group keeps its colour
// in, and the colour a risk row of a list is drawn in by its group.

#include "core/UConversoes.h"

#include <QString>

class QFrame;
class QWidget;

#include <optional>

namespace vemo {

// A colour as a risk group keeps it: the name of a standard colour
// ("clRed") or "$" and the colour value in eight hexadecimal digits
// ("$00BBGGRR": 00, blue, green, red).
QString fCorParaTexto(TColor cor);
// The colour of such a text (a name in any case, "$" and up to eight
// hexadecimal digits, or a decimal number); none when it is neither.
std::optional<TColor> fTextoParaCor(const QString& sTexto);

// The fixed yellow of the risks of type 4 (ergonomic).
constexpr TColor kCorRiscoTipo4 = 909810;
// The font colour of a risk row from its group's colour text (CorRisco) and
// type (Tipo_Risco): none without a colour text; the fixed yellow for type
// 4, whatever its group's colour; else the colour the text names (none when
// it names none).
std::optional<TColor> fCorGrupoRisco(const QString& sCorRisco, int iTipo_Risco);

// The small framed mark a risk's form shows its group's colour on, and its
// painting: the colour the text names, white without one.
QFrame* fMarcaCorRisco(QWidget* Pai);
void pPintaCorRisco(QFrame* Marca, const QString& sCorRisco);

} // namespace vemo
