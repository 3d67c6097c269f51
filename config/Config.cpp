#include "Config.h"

#include <utility>

namespace vemo::config {

void registraForms()
{
    static bool registrados = false;
    if (std::exchange(registrados, true))
        return;
}

} // namespace vemo::config
