/*
 * Binds four proxies to their server data modules: each constructor passes ServerProxy the
 * connection and the module's name as a literal, which the compiler cannot check for spelling.
 */
#include "UServerClasses_Packs.h"

namespace vemo::packs {

TDMEx_AvaliacaoClient::TDMEx_AvaliacaoClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMEx_Avaliacao"))
{
}
TDMAbsenteismoClient::TDMAbsenteismoClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMAbsenteismo")) { }
TDMAtendimentosClient::TDMAtendimentosClient(RemoteConnection* c)
    : ServerProxy(c, QStringLiteral("TDMAtendimentos"))
{
}
TDMAgendamentoClient::TDMAgendamentoClient(RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMAgendamento")) { }

} // namespace vemo::packs
