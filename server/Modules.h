#pragma once
// Registers every server class of VemoServer.

namespace vemo::server {

class Registry;

void registerAll(Registry& registry);

} // namespace vemo::server
