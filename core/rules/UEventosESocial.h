#pragma once
// The life of an eSocial event row (eSocial_Eventos) as the program may
// change it. The program creates a row available for sending (Status 1,
// Situacao 1); it may cancel it (Situacao 2, for good) only while the row is
// not yet taken by the transmission component (Status 0 or 1), and set it
// to be sent again (Status 3) when its processing failed (5) or it was sent
// with a response entry recorded (4 with ID_TabResposta > 0). Every other
// status comes from the transmission component. The event editor decides
// its controls by these rules and the application server refuses any other
// change a client sends.

#include <QString>

namespace vemo {

// An event counts as open while it is active (Situacao 1) and not yet sent
// (Status below 4).
bool fEventoAberto(int iSituacao, int iStatus);
// "Reenviar Evento": an event whose processing failed, or one sent with a
// response entry recorded.
bool fPodeReenviar(int iStatus, int iID_TabResposta);
// "Cancelado": an active event the transmission component has not taken.
bool fPodeCancelarEvento(int iStatus, int iSituacao);

// A new row as the program creates it (a NULL column, -1 here, takes the
// table's default, 1).
bool fNovoEventoPermitido(int iStatus, int iSituacao);

// The stored row and the one a client sends back.
struct SituacaoEvento {
    int status = 1;
    int situacao = 1;
};
// Whether the program may turn the stored row (with its response entry)
// into the one sent: unchanged, cancelled, or set to be resent, one at a
// time.
bool fMudancaEventoPermitida(const SituacaoEvento& Gravado, int iID_TabResposta, const SituacaoEvento& Novo);

// The rectification mark (indRetif) of a stored event: while it is not
// processed (Status below 6), when the editor created it (Orig_Registro 2),
// for any code but S-1060 and any operation but the exclusion (4).
bool fPodeRetificarEvento(int iStatus, int iOrig_Registro, int icodEvento, int itpOperacao);
// The receipt a stored event rectifies or excludes (nrReciboRetif): while
// it is not processed, on an event that may be marked as a rectification or
// on an exclusion.
bool fPodeAlterarReciboEvento(int iStatus, int iOrig_Registro, int icodEvento, int itpOperacao);
// The columns of a stored event the program may change at all: the status
// and the situation (fMudancaEventoPermitida), the rectification mark and
// the receipt (above). Every other column keeps what was sent or accepted.
bool fColunaEventoAlteravel(const QString& sColuna);

// Whether a work environment's S-1060 state forbids deleting it from a risk
// map (the user must first end the environment in the system so that its end
// reaches eSocial): bComEvento, an event row is linked to the environment;
// iS1060 the environment's S-1060 state code; iOperacao and iStatus those of
// the linked event (-1 for an empty value).
bool fS1060ImpedeExclusao(bool bComEvento, int iS1060, int iOperacao, int iStatus);

} // namespace vemo
