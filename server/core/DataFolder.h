#pragma once
// The data folder (docs/server.md, "Settings": the log, the file stores, the
// embedded cluster and cluster.ini, the secrets' key) holds the providers'
// documents, the log of every session and where the database lives: it is
// the server's system user's alone.

#include <QString>

namespace vemo::server {

// Run at the start of every command, before anything is written there: from
// then on what the process creates is its user's alone (umask 077); the data
// folder is made when missing and given mode 0700, and what it already holds
// loses every right of the group and of others (folders 0700, files 0600 when
// they were 0644). Entries of other users (the embedded cluster's files when
// the server runs as root: the postgres user's) are left as they are, and so
// is the embedded cluster's own folder, which PostgreSQL keeps private
// itself. Run as root with an embedded cluster (embeddedCluster), the data
// folder gives the postgres user's group the right to pass through it to the
// cluster's folder and nothing more (0710). Returns how many entries it
// changed.
int makeDataFolderPrivate(const QString& dataDir, bool embeddedCluster);

} // namespace vemo::server
