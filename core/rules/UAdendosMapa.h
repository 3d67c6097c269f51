#pragma once
// The life cycle of a risk map's addendum, as the addenda window and the
// application server both read it. An addendum has a situation (Status: 0
// open, 1 concluded, 2 consult only) and its two parts (Status_PPRA,
// Status_PCMSO: 0 not started, 1 in elaboration, 2 finished / in force).
//
// A change of the stored states is one step: the PPRA part starts (0 -> 1,
// resource 10) and is finished (1 -> 2, resource 11); the PCMSO part starts
// once the PPRA part is finished (0 -> 1, resource 12). The PCMSO part is put
// in force (1 -> 2) and the addendum concluded only by the validity call
// (fVigenciaPCMSOAdendo, resource 13); nothing goes back.

#include <QList>
#include <QString>

namespace vemo {

// An addendum in progress (Status 0) as the general settings list it when
// they refuse the switch to the customised documentation.
struct AdendoAndamento {
    QString cliente;
    QString local; // the site; the client's name when the risk map has none
    QString documento;
};
// The information text that refuses the switch while addenda are in
// progress: the heading, an empty line and, per addendum, its client, site
// and CNPJ lines followed by an empty line.
QString fMsgAdendosAndamento(const QList<AdendoAndamento>& Adendos);

struct EstadosAdendo {
    int iStatus = 0;
    int iPPRA = 0;
    int iPCMSO = 0;
};

struct PassoAdendo {
    QString sRecusa; // empty: the step is allowed
    int iRecurso = 0; // the maps' module resource the step needs (0: none)
};

// The step from the stored states to the new ones made by a change of the
// addendum row (not by the validity call).
PassoAdendo fPassoAdendo(const EstadosAdendo& gravado, const EstadosAdendo& novo);

// Why the addendum's PCMSO part cannot be put in force (empty: it can):
// the addendum open with its PPRA finished and its PCMSO in elaboration.
QString fRecusaVigenciaAdendo(int iAdendo, const EstadosAdendo& gravado);

// The caption of a programme's (or an addendum part's) state: "Não Iniciado", "Em Andamento", "Finalizado".
QString fTextoEstadoPrograma(int iEstado);

} // namespace vemo
