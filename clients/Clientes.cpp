/*
 * Makes the client, contract and partner forms known to the program, along with the fields that
 * TListasCliente registers. All of it goes through registraForms(), whose one local flag lets the
 * work run a single time.
 */
#include "Clientes.h"

#include "UCadCli_Cargos.h"
#include "UCadCli_Cobrancas.h"
#include "UCadCli_ContrItens.h"
#include "UCadCli_Contratos.h"
#include "UCadCli_InfoEP.h"
#include "UCadCli_Lotacoes.h"
#include "UCadClientes.h"
#include "UCadContatos.h"
#include "UCadFornecedores.h"
#include "UCadParceiros.h"
#include "UCadCli_Parceiros.h"
#include "UCadProfissionais.h"
#include "UCliListas.h"
#include "UDoctos_Anexo.h"

#include <utility>

namespace vemo::clients {

void registraForms()
{
    static bool registrados = false;
    // exchange sets the flag and returns its old value: false on the first call, which goes on,
    // true on the second, which leaves.
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmCadClientes>();
    RegistraForm<TFrmCadContatos>();
    RegistraForm<TFrmCadFornecedores>();
    RegistraForm<TFrmCadParceiros>();
    RegistraForm<TFrmCadCli_Parceiros>();
    RegistraForm<TFrmCadProfissionais>();
    RegistraForm<TFrmCadCli_Lotacoes>();
    RegistraForm<TFrmCadCli_Cargos>();
    RegistraForm<TFrmCadCli_InfoEP>();
    RegistraForm<TFrmCadCli_Contratos>();
    RegistraForm<TFrmCadCli_ContrItens>();
    RegistraForm<TFrmCadCli_Cobrancas>();
    RegistraForm<TFrmDoctos_Anexo>();
    TListasCliente::RegistraCampos();
}

} // namespace vemo::clients
