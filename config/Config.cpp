/*
 * Registers the configuration forms, together with the field layouts of several catalogues, the
 * products and the service codes, through a single function that does its work once per run of the
 * program.
 */
#include "Config.h"

#include "UCadCBO.h"
#include "UCadCNAE.h"
#include "UCadEPC.h"
#include "UCadEPI.h"
#include "UCadEPI_Fabricantes.h"
#include "UCadEnq_Legais.h"
#include "UCadUsuarios.h"
#include "UVemo_Cfg.h"
#include "UCadEquipamentos.h"
#include "UCadMed_Controle.h"
#include "UCamposCatalogos.h"
#include "UCadPadrao.h"
#include "UCadPadraoBasico.h"
#include "UCadTec_Utilizadas.h"
#include "UCadUni_Medida.h"
#include "UVemo_Perfis.h"
#include "UCadRiscos.h"
#include "UCadAgentes.h"
#include "UCamposProdutos.h"
#include "UCadExames.h"
#include "UCadVacinas.h"
#include "UCadVac_Fabricantes.h"
#include "UCadVac_Campanhas.h"
#include "UCadEmpresas.h"
#include "UCadPerg_Anamnese.h"
#include "UCadPerg_Grupos.h"
#include "UCfg_Anamnese.h"
#include "UCodServico.h"

#include <utility>

namespace vemo::config {

void registraForms()
{
    static bool registrados = false;
    // exchange sets the flag and returns its old value: the first call gets false and goes on, the
    // second gets true and leaves. As the flag is set before the registrations, a call made while
    // they run also returns at once. It is a plain bool, so calls must come from one thread.
    if (std::exchange(registrados, true))
        return;
    RegistraForm<TFrmCadPadrao>();
    RegistraForm<TFrmCadPadraoBasico>();
    RegistraForm<TFrmCadUni_Medida>();
    RegistraForm<TFrmCadTec_Utilizadas>();
    RegistraForm<TFrmCadEquipamentos>();
    RegistraForm<TFrmCadEPI>();
    RegistraForm<TFrmCadEPI_Fabricantes>();
    RegistraForm<TFrmCadEPC>();
    RegistraForm<TFrmCadMed_Controle>();
    RegistraForm<TFrmCadCBO>();
    RegistraForm<TFrmCadCNAE>();
    RegistraForm<TFrmCadEnq_Legais>();
    RegistraForm<TFrmCadRiscos>();
    RegistraForm<TFrmCadAgentes>();
    RegistraForm<TFrmCadExames>();
    RegistraForm<TFrmCadVacinas>();
    RegistraForm<TFrmCadVac_Fabricantes>();
    RegistraForm<TFrmCadVac_Campanhas>();
    RegistraForm<TFrmCadUsuarios>();
    RegistraForm<TFrmVemo_Cfg>();
    RegistraForm<TFrmCadEmpresas>();
    RegistraForm<TFrmCadPerg_Grupos>();
    RegistraForm<TFrmCadPerg_Anamnese>();
    RegistraForm<TFrmCfg_Anamnese>();
    // These calls register dataset fields, not forms, which is why CBO and CNAE appear both here
    // and among the forms above.
    pRegistraCamposCID10();
    pRegistraCamposCBO();
    pRegistraCamposCNAE();
    pRegistraCamposEnq_Legais();
    RegistraForm<TFrmVemo_Perfis>();
    pRegistraCamposProdutos();
    pRegistraCamposCodServico();
}

} // namespace vemo::config
