/*
 * Registers the employee forms in the class registry and gives the attendance form the function
 * that lists the digitised record. A single call to registraForms does both.
 */
#include "Funcionarios.h"

#include "UCAT.h"
#include "UCadFunc_Desligamento.h"
#include "UCadFuncionarios.h"
#include "UCadFuncionarios_Basico.h"
#include "UPesquisaFuncionario.h"
#include "UPront_Anexo.h"
#include "USelec_Funcionarios.h"
#include "UeSocial_Eventos.h"
#include "UeSocial_Painel.h"

#include "clinic/UAtendimentos.h"
#include "core/UCadastro.h"

#include <utility>

namespace vemo::employees {

void registraForms()
{
    static bool registrados = false;
    // exchange sets the flag and returns its old value: the first call gets false and goes on, a
    // later one gets true and leaves before registering the forms twice.
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmeSocial_Eventos>();
    RegistraForm<TFrmCadFuncionarios_Basico>();
    RegistraForm<TFrmCadFuncionarios>();
    RegistraForm<TFrmCAT>();
    RegistraForm<TFrmPesquisaFuncionario>();
    RegistraForm<TFrmSelec_Funcionarios>();
    RegistraForm<TFrmCadFunc_Desligamento>();
    RegistraForm<TFrmeSocial_Painel>();
    RegistraForm<TFrmPront_Anexo>();
    // The attendance record's "Pront. Digitalizado" tab.
    TFrmAtendimentos::ListaProntuario() = fListaProntuario;
}

} // namespace vemo::employees
