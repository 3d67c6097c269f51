#include "MapasRiscos.h"

#include "UCadCli_MRCargos.h"
#include "UCadCli_MRNovo.h"
#include "UCadIncluirRiscos.h"
#include "platform/packages/ClassRegistry.h"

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
    RegistraForm<TFrmCadCli_MRNovo>();
    // The risk picker, for the openers outside this subsystem (a partner's
    // client's PCMSO structure).
    RegisterClass(QStringLiteral("TFrmCadIncluirRiscos"), [] { return new TFrmCadIncluirRiscos(); });
}

} // namespace vemo::riskmaps
