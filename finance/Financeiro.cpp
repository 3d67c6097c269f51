/*
 * Hands the form classes of the finance subsystem to the form registry and has the bank classes
 * registered in the same single pass.
 */
#include "Financeiro.h"

#include "UBoletos_Lote.h"
#include "UCadBancos.h"
#include "UCaixaRecepcao.h"
#include "UCadCond_Pgto.h"
#include "UCadCta_Bancarias.h"
#include "UCadHist_Titulo.h"
#include "UCadPla_Contas.h"
#include "UCadTabCodServico.h"
#include "UCta_Pagar.h"
#include "UGera_CNAB.h"
#include "UGera_Boleto.h"
#include "UModCta_Receber.h"
#include "UModMov_Financeiro.h"
#include "UModNF_Emitidas.h"

#include "bankcollection/bancos/bkRegistraBancos.h"

#include <utility>

namespace vemo::finance {

void registraForms()
{
    static bool registrados = false;
    // std::exchange stores true and returns the old value, so the first call goes on and a later
    // one leaves here. The flag is set before the work starts, so a nested call during the
    // registration would also return at once.
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmCadBancos>();
    RegistraForm<TFrmCadCta_Bancarias>();
    RegistraForm<TFrmCadCond_Pgto>();
    RegistraForm<TFrmCadPla_Contas>();
    RegistraForm<TFrmCadHist_Titulo>();
    RegistraForm<TFrmCadTabCodServico>();
    RegistraForm<TFrmModCta_Receber>();
    RegistraForm<TFrmModMov_Financeiro>();
    RegistraForm<TFrmModCta_Pagar>();
    RegistraForm<TFrmGera_CNAB>();
    RegistraForm<TFrmGera_Boleto>();
    RegistraForm<TFrmBoletos_Lote>();
    // The slips and the CNAB files ask the bank classes for their fields.
    cobranca::registraBancos();
    RegistraForm<TFrmCaixaRecepcao>();
    RegistraForm<TFrmModNF_Emitidas>();
}

} // namespace vemo::finance
