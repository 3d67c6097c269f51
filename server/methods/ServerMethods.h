#pragma once
// TServerMethods: the general server methods of the application server (SQL
// reads and batches, single values, new identifiers, the server's date,
// postal codes and the file store).

namespace vemo::server {

class Registry;

void registerServerMethods(Registry& registry);

} // namespace vemo::server
