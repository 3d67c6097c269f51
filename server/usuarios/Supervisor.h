#pragma once
// The first supervisor of a new installation, created by the installer with
// `VemoServer create-supervisor --login LOGIN --name NAME`: the password is
// read from the standard input (asked twice, without echo, at a terminal),
// stored only as its hash, and flagged to be changed at the first login
// (Deve_AltSenha 0). The supervisor may log in to the provider company 1
// created with the schema. The command refuses to run when the installation
// already has a supervisor.

#include <QSqlDatabase>
#include <QString>

namespace vemo::server {

// Checks the values, then creates the person, its login settings, its user
// attributes and its link to company 1 in one transaction; returns the new
// user's id. Raises vemo::Exception with the reason for the installer.
int fCriaSupervisor(QSqlDatabase& db, const QString& sUsuario, const QString& sNome, const QString& sSenha);

// The password typed by the installer: at a terminal asked twice without
// echo (they must match), else the first line of the standard input.
QString fLeSenhaInstalador();

} // namespace vemo::server
