#include "Comercial.h"

#include "UCadCtg_Produtos.h"
#include "UCadPacotes.h"
#include "UCadProdutos.h"
#include "UCadProspects.h"
#include "UModComercial.h"
#include "UFatContratos.h"
#include "UFatPedidos.h"
#include "UOS.h"
#include "UReaj_Contratos.h"
#include "UTab_Precos.h"

#include "core/UCadastro.h"
#include "commercial/UPedidos.h"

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
    RegistraForm<TFrmCadTipoNovo>();
    RegistraForm<TFrmCadProdutos>();
    RegistraForm<TFrmCadPacotes>();
    RegistraForm<TFrmCadCtg_Produtos>();
    RegistraForm<TFrmCadProspects>();
    RegistraForm<TFrmOS>();
    RegistraForm<TFrmReaj_Contratos>();
    RegistraForm<TFrmFatPedidos>();
    RegistraForm<TFrmFatContratos>();
}

} // namespace vemo::commercial
