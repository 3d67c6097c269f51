#pragma once
// The referral slip's print rules that depend on the data alone: the
// performed mark, the preparation line, the exam kind's text and the stub's
// slots and sizing.

#include <QString>
#include <QVariant>

#include <optional>

namespace vemo::packs {

// The stub holds the first 30 exams, three a row.
inline constexpr int kSlotsCanhoto = 30;
inline constexpr int kColunasCanhoto = 3;

// "(  X  )" for an exam performed (the slip exam's Status 0), else "(      )".
QString fMarcaRealizado(const QVariant& Realizado);
// The preparation text after its caption: 53 blanks, then the text; empty
// without one.
QString fTextoPreparo(const QString& sPreparo);
// The exam kind's text of a slip: 2 "Admissional" ... 7 "Consulta Médica",
// 8 "Complementares"; empty for another value.
QString fDscTipoExameGuia(const QVariant& Tipo_Exame);
// The height of the stub's exam frame for n exams (15 for one row, 12 more
// a row, rows of three); none for no exam or more than 30 (the sizes stay
// as they were).
std::optional<double> fAlturaQuadroCanhoto(int nExames);

} // namespace vemo::packs
