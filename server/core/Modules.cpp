/*
 * Fills the caller's registry with server methods first, then with data modules.
 */
#include "Modules.h"

#include "server/methods/DataModules.h"
#include "server/methods/ServerMethods.h"

namespace vemo::server {

void registerAll(Registry& registry)
{
    registerServerMethods(registry);
    registerDataModules(registry);
}

} // namespace vemo::server
