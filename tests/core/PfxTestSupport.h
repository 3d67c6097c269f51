#pragma once
// An A1 certificate for the tests, made with openssl in a folder: a
// certificate authority "AC Teste Vemo" and a certificate it issued to sPara
// for iDias days, exported as a .pfx under sSenha. Returns the .pfx path
// (empty, with the failing step in *pErro, when openssl failed).

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace vemo::teste {

inline QString fGeraPfx(const QString& sPasta, const QString& sPara, const QString& sSenha, int iDias,
                        QString* pErro = nullptr)
{
    const QString d = QDir(sPasta).absolutePath() + u'/';
    const QString ec = QStringLiteral("ec:") + d + QStringLiteral("curva.pem");
    const QList<QStringList> passos = {
        {"ecparam", "-name", "prime256v1", "-out", d + "curva.pem"},
        {"req", "-x509", "-newkey", ec, "-nodes", "-keyout", d + "ac.key", "-out", d + "ac.pem", "-days", "60", "-subj",
         "/CN=AC Teste Vemo"},
        {"req", "-newkey", ec, "-nodes", "-keyout", d + "cert.key", "-out", d + "cert.csr", "-subj", "/CN=" + sPara},
        {"x509", "-req", "-in", d + "cert.csr", "-CA", d + "ac.pem", "-CAkey", d + "ac.key", "-CAcreateserial", "-out",
         d + "cert.pem", "-days", QString::number(iDias)},
        {"pkcs12", "-export", "-in", d + "cert.pem", "-inkey", d + "cert.key", "-out", d + "cert.pfx", "-passout",
         "pass:" + sSenha},
    };
    for (const QStringList& passo : passos) {
        QProcess p;
        p.start(QStringLiteral("openssl"), passo);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            if (pErro)
                *pErro = passo.join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
            return {};
        }
    }
    return d + QStringLiteral("cert.pfx");
}

} // namespace vemo::teste
