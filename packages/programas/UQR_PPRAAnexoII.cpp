// The package's report form, registered by its class name for the launcher.
#include "UQR_PlanoAcao.h"

#include "platform/packages/ClassRegistry.h"

namespace vemo::packs {
VEMO_REGISTER_CLASS(TQRFrm_PPRAAnexoII);
}
