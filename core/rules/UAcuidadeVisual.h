#pragma once
// The Snellen scale of the visual acuity exam, shared by the exam's form and
// its printed form: eight lines from 20/200 to 20/20, each stored as its
// decimal fraction and shown with a decimal comma.

#include <QStringList>
#include <QVariant>

namespace vemo {

// The lines' captions "20/200" ... "20/20", in order.
const QStringList& fCaptionsSnellen();
// The values stored for each line, as texts of the field (decimal point):
// "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.8", "1".
const QStringList& fValoresSnellen();
// The same values as the forms show them: "0,1" ... "0,8", "1".
const QStringList& fTextosSnellen();

// A stored acuity as the forms show it: the decimal comma, no trailing zeros
// ("0,8", "1", "0,7"); NULL gives empty text.
QString fTextoAcuidade(const QVariant& Valor);
// The line of a stored acuity (0 for 20/200 ... 7 for 20/20); -1 for NULL
// and for a value that is none of the eight.
int fLinhaSnellen(const QVariant& Valor);

} // namespace vemo
