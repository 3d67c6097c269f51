/*
 * Fills the bank registry by calling the static Registra of each bank class in turn, and keeps no
 * state of its own. A new bank needs two steps here: its header among the includes and its
 * Registra call in registraBancos. Including the header alone does not make the call.
 */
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

#include "bkCob038.h"
#include "bkCob244.h"
#include "bkCob275.h"
#include "bkCob291.h"
#include "bkCob320.h"
#include "bkCob347.h"
#include "bkCob356.h"
#include "bkCob389.h"
#include "bkCob394.h"
#include "bkCob745.h"

namespace vemo::cobranca {

void registraBancos()
{
    // The blocks of calls follow the blocks of includes in the same order, so a class missing from
    // one list shows when the two are compared.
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

    TbkBanco038::Registra();
    TbkBanco244::Registra();
    TbkBanco275::Registra();
    TbkBanco291::Registra();
    TbkBanco320::Registra();
    TbkBanco347::Registra();
    TbkBanco356::Registra();
    TbkBanco389::Registra();
    TbkBanco394::Registra();
    TbkBanco745::Registra();
}

} // namespace vemo::cobranca
