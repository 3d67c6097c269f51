#pragma once
// Rules of the provider companies shared by the program (the company form)
// and VemoServer (which checks what the form's providers write): the number
// of a company's last service invoice.

#include <QString>

#include <optional>

namespace vemo {

// The number typed for the last service invoice: digits only, a whole
// number from 0 to 2147483647 (blanks around it aside); nothing otherwise.
std::optional<int> fNumeroNotaFiscal(const QString& sTexto);
// Whether a stored number is one the counter may hold.
bool fNumeroNotaFiscalValido(qint64 iNumero);
// The refusal of any other: "Número da última nota fiscal inválido: informe
// um número inteiro de 0 a 2147483647."
QString fMsgNumeroNotaFiscal();

} // namespace vemo
