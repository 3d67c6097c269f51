/*
 * Registers the clinic's form classes through RegistraForm, one call per class, so that they can
 * be reached through the class registry. A static flag lets the list run once per process.
 */
#include "Clinica.h"

#include "UAgendamento.h"
#include "UAgendamento_Det.h"
#include "UAgendamento_Rem.h"
#include "UAgendamento_Cfg.h"
#include "UAtend_AcVisual.h"
#include "UAtend_Procedimentos.h"
#include "UAtendimentos.h"
#include "UConsultorio.h"
#include "UNovoAtend.h"
#include "UPrinc_Convocacao.h"
#include "UNovoAtend_Recepcao.h"
#include "URecepcao.h"
#include "UResultadoExames.h"
#include "USelec_UnidAtend.h"

#include "core/UCadastro.h"

#include <utility>

namespace vemo::clinic {

void registraForms()
{
    static bool registrados = false;
    // exchange sets the flag and returns its old value: the first call gets false and goes on,
    // later calls get true and leave without registering twice.
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmNovoAtend>();
    RegistraForm<TFrmNovoAtend_Recepcao>();
    RegistraForm<TFrmAtendimentos>();
    RegistraForm<TFrmAtend_Procedimentos>();
    RegistraForm<TFrmAtend_AcVisual>();
    RegistraForm<TFrmConsultorio>();
    RegistraForm<TFrmRecepcao>();
    RegistraForm<TFrmResultadoExames>();
    RegistraForm<TFrmAgendamento>();
    RegistraForm<TFrmAgendamento_Rem>();
    RegistraForm<TFrmAgendamento_Det>();
    RegistraForm<TFrmSelec_UnidAtend>();
    RegistraForm<TFrmAgendamento_Cfg>();
    RegistraForm<TFrmPrinc_Convocacao>();
}

} // namespace vemo::clinic
