#pragma once
// The eSocial events of an attendance (the employees' event rows that an
// attendance's certificate and toxicological exam give rise to).

namespace vemo {
struct Delta;
struct DeltaRow;
}

namespace vemo::server {

class Session;

// DspeSocial_Eventos, before an inserted row of an attendance's S-2220 or
// S-2221 event: the attendance (locked) must be concluded, of the row's
// client and employee, with no active row of the code; then its ID_EvS2220
// or ID_EvS2221 names the new row, in the same transaction. Other codes
// pass.
void pRegraEventoAtendimento(Session& s, const Delta& delta, const DeltaRow& row);

} // namespace vemo::server
