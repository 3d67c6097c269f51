#pragma once
// A save sent whose outcome no one can tell: its answer was lost on the way
// back (RemoteConnection: an apply sent whole whose answer never came), or
// the server lost the database while it committed (the server's commit).
// Either message holds this text, which the program shows as it is, keeping
// what the form holds (core/UExcecoes.h).

#include <QString>

namespace vemo::remote {

inline const QString kSaveNotConfirmed =
    QStringLiteral("não foi possível confirmar se a gravação foi concluída; reabra o registro para conferir");

} // namespace vemo::remote
