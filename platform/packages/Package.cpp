#include "Package.h"

#include "ClassRegistry.h"

#include <QFile>
#include <QHash>

#include <dlfcn.h>
#include <link.h>

namespace vemo {

namespace {

const QLatin1StringView kOriginalExtension(".bpl");

QString loaderError()
{
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}

const void* moduleOf(void* handle)
{
    link_map* module = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &module) != 0)
        return nullptr;
    return module;
}

// Loads of each package module not yet matched by an unload.
QHash<const void*, int>& loadCounts()
{
    static QHash<const void*, int> counts;
    return counts;
}

} // namespace

QString PackageFileExtension()
{
    return QStringLiteral(".so");
}

QString PackageFileName(const QString& name)
{
    if (!name.endsWith(kOriginalExtension, Qt::CaseInsensitive))
        return name;
    return name.left(name.size() - kOriginalExtension.size()) + PackageFileExtension();
}

PackageHandle LoadPackage(const QString& path)
{
    // Local symbols: each package keeps its own; only the shared libraries it
    // links are shared with the program. The code stays mapped after the
    // unload (RTLD_NODELETE): texts, fonts and exceptions that a package hands
    // out may live on in the program's and the libraries' caches.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        throw PackageError(QStringLiteral("Can't load package %1.\n%2").arg(path, loaderError()));
    const void* module = moduleOf(handle);
    ++loadCounts()[module];
    SetModuleClassesAvailable(module, true);
    return handle;
}

void UnloadPackage(PackageHandle handle)
{
    if (!handle)
        return;
    const void* module = moduleOf(handle);
    auto it = loadCounts().find(module);
    if (it != loadCounts().end() && --it.value() <= 0) {
        loadCounts().erase(it);
        SetModuleClassesAvailable(module, false);
    }
    dlclose(handle);
}

bool PackageLoaded(const QString& path)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    const bool loaded = loadCounts().value(moduleOf(handle)) > 0;
    dlclose(handle);
    return loaded;
}

} // namespace vemo
