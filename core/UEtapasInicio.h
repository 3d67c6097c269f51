#pragma once
// The stages of the program's start, for measuring it: each is logged in the
// category "vemo.inicio" (off unless the environment turns it on, e.g.
// QT_LOGGING_RULES="vemo.inicio.info=true") as "inicio <ms> <stage>", the
// milliseconds counted from the first stage (the program's main).
//
// Stages: "programa" (main), "versao conferida" (the release check done),
// "arquivo baixado <file>" (a release file fetched), "servidor conectado"
// (the application server's session open), "janela de login" (the login
// window ready for the user).

#include <QLoggingCategory>

namespace vemo {

Q_DECLARE_LOGGING_CATEGORY(lcInicio)

void pEtapaInicio(const QString& sEtapa);

} // namespace vemo
