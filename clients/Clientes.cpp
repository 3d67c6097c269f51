#include "Clientes.h"

#include "UCadClientes.h"

#include <utility>

namespace vemo::clients {

void registraForms()
{
    static bool registrados = false;
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmCadClientes>();
}

} // namespace vemo::clients
