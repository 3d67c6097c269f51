/*
 * Opens a PKCS#12 container with Qt and reports the certificate's holder, issuer and validity
 * dates. The checks run in order: password given, container opened, expiry. The first two refusals
 * return with names and dates empty, while an expired certificate still has them filled in.
 */
#include "CertificadoA1.h"

#include <QBuffer>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

namespace vemo {

LeituraCertificado fLeCertificadoA1(const QByteArray& Pfx, const QString& sSenha, const QDateTime& dAgora)
{
    LeituraCertificado l;
    if (sSenha.isEmpty()) {
        l.sRecusa = QStringLiteral("Digite a Senha do Certificado antes de selecionar o arquivo *.pfx.");
        return l;
    }
    QBuffer dados;
    dados.setData(Pfx);
    dados.open(QIODevice::ReadOnly);
    QSslKey chave;
    QSslCertificate certificado;
    // The import reports only success or failure, so one text covers a wrong password and a wrong
    // file. The key has to be taken out too, but is not used further.
    if (!QSslCertificate::importPkcs12(&dados, &chave, &certificado, nullptr, sSenha.toUtf8())
        || certificado.isNull()) {
        l.sRecusa = QStringLiteral("Não foi possível abrir o certificado: a senha não confere ou o arquivo não é um "
                                   "certificado A1 (*.pfx). Confira a Senha do Certificado e selecione o arquivo "
                                   "novamente.");
        return l;
    }
    // A name may hold several common names or none: the first is taken, else the display name.
    const auto nome = [](const QStringList& partes, const QString& sResto) {
        return partes.isEmpty() ? sResto : partes.first();
    };
    l.sEmitidoPara = nome(certificado.subjectInfo(QSslCertificate::CommonName), certificado.subjectDisplayName());
    l.sEmitidoPor = nome(certificado.issuerInfo(QSslCertificate::CommonName), certificado.issuerDisplayName());
    l.dValidoDe = certificado.effectiveDate().toLocalTime();
    l.dValidoAte = certificado.expiryDate().toLocalTime();
    if (dAgora.isValid() && l.dValidoAte < dAgora)
        l.sRecusa = QStringLiteral("O certificado selecionado venceu em %1. Selecione um certificado A1 dentro da "
                                   "validade.")
                        .arg(l.dValidoAte.toString(QStringLiteral("dd/MM/yyyy")));
    return l;
}

} // namespace vemo
