#include "bkRegistraBancos.h"

#include "bkCob001.h"
#include "bkCob104.h"
#include "bkCob237.h"
#include "bkCob341.h"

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
    TbkBanco001::Registra();
    TbkBanco104::Registra();
    TbkBanco237::Registra();
    TbkBanco341::Registra();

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
