// Reading a company's A1 certificate (.pfx) when it is chosen: a certificate
// authority and a certificate it issued are made with openssl at test time.

#include "PfxTestSupport.h"

#include "core/UCertificadoLogo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Checks how fLeCertificadoA1 reads a PFX from its bytes, a password and the moment it is judged
// against. The suite makes one certificate, valid for 30 days, and keeps its bytes in s_pfx, which
// both tests read without changing. An empty sRecusa means the certificate was accepted; otherwise
// it holds the message for the user.
class CertificadoA1 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QString erro;
        const QString arquivo = teste::fGeraPfx(s_dir->path(), QStringLiteral("Contabilidade Exata Ltda:12345678000199"),
                                                QStringLiteral("s3gredo"), 30, &erro);
        ASSERT_FALSE(arquivo.isEmpty()) << erro.toStdString();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        s_pfx = f.readAll();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static inline QTemporaryDir* s_dir = nullptr;
    static inline QByteArray s_pfx;
};

TEST_F(CertificadoA1, AValidCertificateTellsWhoItIsForAndWhenItHolds)
{
    const QDateTime agora = QDateTime::currentDateTime();
    const LeituraCertificado l = fLeCertificadoA1(s_pfx, QStringLiteral("s3gredo"), agora);
    EXPECT_TRUE(l.sRecusa.isEmpty()) << l.sRecusa.toStdString();
    EXPECT_EQ(l.sEmitidoPara, QStringLiteral("Contabilidade Exata Ltda:12345678000199"));
    EXPECT_EQ(l.sEmitidoPor, QStringLiteral("AC Teste Vemo"));
    EXPECT_LE(l.dValidoDe, agora);
    // daysTo counts calendar days, so this matches the 30 passed to fGeraPfx whatever the time of
    // day.
    EXPECT_EQ(l.dValidoDe.daysTo(l.dValidoAte), 30);
}

TEST_F(CertificadoA1, AWrongPasswordOtherBytesOrAnExpiredCertificateAreRefused)
{
    const QDateTime agora = QDateTime::currentDateTime();
    // A wrong password and bytes that are no PFX at all share this one text, so two rows below
    // expect it.
    const QString senhaErrada = QStringLiteral(
        "Não foi possível abrir o certificado: a senha não confere ou o arquivo não é um certificado A1 (*.pfx). "
        "Confira a Senha do Certificado e selecione o arquivo novamente.");
    struct Caso {
        QByteArray pfx;
        QString senha;
        QDateTime agora;
        QString recusa;
    };
    // The end of validity comes from the certificate itself, so the last two rows fall exactly 60
    // seconds after and before it, whenever the suite runs.
    const QDateTime fim = fLeCertificadoA1(s_pfx, QStringLiteral("s3gredo"), agora).dValidoAte;
    // An empty password has its own message, apart from the one for a wrong password. The last row
    // expects no refusal.
    const Caso casos[] = {
        {s_pfx, QString(), agora, QStringLiteral("Digite a Senha do Certificado antes de selecionar o arquivo *.pfx.")},
        {s_pfx, QStringLiteral("outra"), agora, senhaErrada},
        {QByteArray("não é um certificado"), QStringLiteral("s3gredo"), agora, senhaErrada},
        {s_pfx, QStringLiteral("s3gredo"), fim.addSecs(60),
         QStringLiteral("O certificado selecionado venceu em %1. Selecione um certificado A1 dentro da validade.")
             .arg(fim.toString(QStringLiteral("dd/MM/yyyy")))},
        {s_pfx, QStringLiteral("s3gredo"), fim.addSecs(-60), QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fLeCertificadoA1(c.pfx, c.senha, c.agora).sRecusa, c.recusa) << c.senha.toStdString();
}

} // namespace
