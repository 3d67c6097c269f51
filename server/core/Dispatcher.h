#pragma once
// Serves one request of a session: Hello checks the transport credentials and
// opens the session; Method runs the registered handler and Provider the
// provider engine, each inside a transaction on the session's connection,
// committed when the call returns normally and rolled back otherwise; Bye
// ends the session. Failures become error answers with their message.

#include "ServerSession.h"

#include "platform/remote/Protocol.h"

namespace vemo::server {

struct DispatchResult {
    remote::Answer answer;
    bool closeSession = false; // after sending the answer
};

DispatchResult dispatch(ServerSession& session, const remote::Request& request);

} // namespace vemo::server
