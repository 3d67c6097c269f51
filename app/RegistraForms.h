#pragma once
// Every subsystem's forms, registered by class name as the program starts:
// the main window, the dispatcher (core/UManutencao.h) and the forms that
// open a window of another subsystem make them by that name.

#include "clients/Clientes.h"
#include "clinic/Clinica.h"
#include "commercial/Comercial.h"
#include "config/Config.h"
#include "core/UCompromissos.h"
#include "employees/Funcionarios.h"
#include "finance/Financeiro.h"
#include "riskmaps/MapasRiscos.h"

namespace vemo {

inline void pRegistraFormsPrograma()
{
    config::registraForms();
    pRegistraCompromissos();
    clients::registraForms();
    clinic::registraForms();
    commercial::registraForms();
    employees::registraForms();
    finance::registraForms();
    riskmaps::registraForms();
}

} // namespace vemo
