#include "bkRegistraBancos.h"

#include "bkCob001.h"
#include "bkCob104.h"
#include "bkCob237.h"
#include "bkCob341.h"
#include "bkCob748.h"
#include "bkCob756.h"

namespace vemo::cobranca {

void registraBancos()
{
    TbkBanco001::Registra();
    TbkBanco104::Registra();
    TbkBanco237::Registra();
    TbkBanco341::Registra();
    TbkBanco748::Registra();
    TbkBanco756::Registra();
}

} // namespace vemo::cobranca
