#include "Clientes.h"

#include "UCadClientes.h"
#include "UCadContatos.h"
#include "UCadProfissionais.h"

#include <utility>

namespace vemo::clients {

void registraForms()
{
    static bool registrados = false;
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmCadClientes>();
    RegistraForm<TFrmCadContatos>();
    RegistraForm<TFrmCadProfissionais>();
}

} // namespace vemo::clients
