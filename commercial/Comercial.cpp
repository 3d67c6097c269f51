#include "Comercial.h"

#include "UModComercial.h"
#include "UOS.h"
#include "UTab_Precos.h"

#include "core/UCadastro.h"
#include "orders/UPedidos.h"

#include <utility>

namespace vemo::commercial {

void registraForms()
{
    static bool registrados = false;
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmTab_Precos>();
    RegistraForm<TFrmModComercial>();
    RegistraForm<TFrmPedidos>();
    RegistraForm<TFrmOS>();
}

} // namespace vemo::commercial
