#pragma once
// An A1 certificate (.pfx) opened with its password: read by the program when
// one is chosen, and by the server again when the pair is saved.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vemo {

// What an A1 certificate (.pfx) says of itself, read with its password.
struct LeituraCertificado {
    QString sRecusa; // empty: read and in force
    QString sEmitidoPara;
    QString sEmitidoPor;
    QDateTime dValidoDe;
    QDateTime dValidoAte;
};
// Opens the .pfx bytes with the password: an empty password, a wrong one or
// bytes that are no certificate, and a certificate already expired at
// dAgora, each give its refusal in sRecusa (an invalid dAgora checks no
// expiry: the server's check of a saved pair).
LeituraCertificado fLeCertificadoA1(const QByteArray& Pfx, const QString& sSenha, const QDateTime& dAgora);

} // namespace vemo
