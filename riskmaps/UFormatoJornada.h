#pragma once

// The working time of a row (a map position's or an employee's occupation)
// shown as hh:mm and typed as hhmm while in hours (`Jornada_Diaria` always,
// the rotation X and Y with `Tipo_Reveza` 0), as the number otherwise.

namespace vemo {

class ClientDataSet;

void pFormatoJornada(ClientDataSet* Linha);
// Takes the texts off again when the form closes.
void pSemFormatoJornada(ClientDataSet* Linha);

} // namespace vemo
