#include "MapasRiscos.h"

#include "UCadCli_MRCargos.h"
#include "UCadCli_MapRiscos.h"

#include "core/UCadastro.h"

#include <utility>

namespace vemo::riskmaps {

void registraForms()
{
    static bool registrados = false;
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmCadCli_MapRiscos>();
    RegistraForm<TFrmCadCli_MRCargos>();
}

} // namespace vemo::riskmaps
