#include "Log.h"

#include "platform/data/Errors.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <cstdio>
#include <memory>

namespace vemo::server {

namespace {

QMutex g_mutex;
std::unique_ptr<QFile> g_file;

char levelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 'D';
    case QtInfoMsg: return 'I';
    case QtWarningMsg: return 'W';
    case QtCriticalMsg: return 'E';
    case QtFatalMsg: return 'F';
    }
    return '?';
}

void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const QByteArray line = QStringLiteral("%1 %2 %3\n")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                     QString(QLatin1Char(levelLetter(type))), message)
                                .toUtf8();
    QMutexLocker lock(&g_mutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (g_file) {
        g_file->write(line);
        g_file->flush();
    }
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void installLog()
{
    qInstallMessageHandler(handler);
}

void logToFile(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("cannot open the log file %1: %2").arg(path, file->errorString()));
    QMutexLocker lock(&g_mutex);
    g_file = std::move(file);
}

} // namespace vemo::server
