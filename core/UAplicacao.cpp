#include "UAplicacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace vemo {

namespace {

std::unique_ptr<QLockFile>& instancia()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString& pastaDefinida()
{
    static QString pasta;
    return pasta;
}

bool& terminada()
{
    static bool flag = false;
    return flag;
}

} // namespace

QString fArquivoInstanciaUnica(const QString& sNome)
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    return QDir(pasta).filePath(sNome + QStringLiteral(".lock"));
}

bool fIniciaInstanciaUnica(const QString& sNome)
{
    auto lock = std::make_unique<QLockFile>(fArquivoInstanciaUnica(sNome));
    // A lock never goes stale by age: only when its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    instancia() = std::move(lock);
    return true;
}

void pLiberaInstanciaUnica()
{
    instancia().reset();
}

void pTerminaAplicacao()
{
    terminada() = true;
    QCoreApplication::exit(0);
}

bool fAplicacaoTerminada()
{
    return terminada();
}

QString fPastaPrograma()
{
    const QString& definida = pastaDefinida();
    if (!definida.isEmpty())
        return QDir(definida).absolutePath() + u'/';
    return QCoreApplication::applicationDirPath() + u'/';
}

void pDefinePastaPrograma(const QString& sPasta)
{
    pastaDefinida() = sPasta;
}

} // namespace vemo
