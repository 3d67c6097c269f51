#include "bkRegistraBancos.h"

#include "bkCob001.h"
#include "bkCob104.h"
#include "bkCob237.h"
#include "bkCob341.h"
// banks 033/353, 151 and 021
#include "bkCob021.h"
#include "bkCob033.h"
#include "bkCob151.h"
#include "bkCob353.h"

namespace vemo::cobranca {

void registraBancos()
{
    TbkBanco001::Registra();
    TbkBanco104::Registra();
    TbkBanco237::Registra();
    TbkBanco341::Registra();
    // banks 033/353, 151 and 021
    TbkBanco021::Registra();
    TbkBanco033::Registra();
    TbkBanco151::Registra();
    TbkBanco353::Registra();
}

} // namespace vemo::cobranca
