#pragma once
// The system's exams that have forms of their own (the audiometry's
// evaluation and audiogram, the visual acuity's evaluation): known by their
// procedure code of Tabela 27 as well as by the id they ship with, and a
// code only one product holds.

#include <QString>

namespace vemo {

inline constexpr int kIDAudiometria = 8;
inline constexpr int kIDAcuidadeVisual = 10;
// The system's service that bills a contract's per-capita occupational
// services ("Serviços Médicos Ocupacionais"), at the id it ships with.
inline constexpr int kIDServicosPerCapita = 30;

enum class ExameSistema { Nenhum, Audiometria, AcuidadeVisual };

// The system's exam a product is: the procedure code 0281 the audiometry,
// 0296 the visual acuity; a product without a code, by its shipped id (8,
// 10). A product of another code is none of them, whatever its id.
ExameSistema fExameSistema(int iID_Produto, const QString& sProcRealizado);

// Whether the code is one that only one product may hold (0281, 0296).
bool fProcedimentoExclusivo(const QString& sProcRealizado);

// The refusal of a second product with such a code, naming the product that
// has it.
QString fMsgProcedimentoExclusivo(const QString& sProcRealizado, int iID_Produto, const QString& sDescricao);

} // namespace vemo
