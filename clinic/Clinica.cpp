#include "Clinica.h"

#include "UAtendimentos.h"
#include "UNovoAtend.h"
#include "UResultadoExames.h"

#include "core/UCadastro.h"

#include <utility>

namespace vemo::clinic {

void registraForms()
{
    static bool registrados = false;
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmNovoAtend>();
    RegistraForm<TFrmAtendimentos>();
    RegistraForm<TFrmResultadoExames>();
}

} // namespace vemo::clinic
