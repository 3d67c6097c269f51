#include "bkRegistraBancos.h"

#include "bkCob001.h"
#include "bkCob104.h"
#include "bkCob237.h"
#include "bkCob341.h"
#include "bkCob748.h"
#include "bkCob756.h"

#include "bkCob041.h"
#include "bkCob399.h"
#include "bkCob409.h"
#include "bkCob422.h"
#include "bkCob479.h"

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
    TbkBanco748::Registra();
    TbkBanco756::Registra();

    TbkBanco041::Registra();
    TbkBanco399::Registra();
    TbkBanco409::Registra();
    TbkBanco422::Registra();
    TbkBanco479::Registra();

    TbkBanco021::Registra();
    TbkBanco033::Registra();
    TbkBanco151::Registra();
    TbkBanco353::Registra();
}

} // namespace vemo::cobranca
