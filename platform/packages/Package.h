#pragma once
// Loading and unloading run-time packages.
//
// A package is a shared library in the program's Packages folder. Its first
// load runs its static initialisers, which register its form classes
// (ClassRegistry.h); unloading it sets them aside, and a later load brings
// them back. The package's code stays mapped in the process after the unload:
// texts, fonts and exception objects a package hands out may outlive its
// forms (in message boxes, caches of the report engine and of Qt), and would
// point into nothing if its memory went away. Callers name packages with the
// file names the system has always used ("rpt_aso.bpl"); PackageFileName gives
// the file name on this platform.

#include "platform/data/Errors.h"

#include <QString>

namespace vemo {

// A package that cannot be loaded: "Can't load package <path>." and the
// loader's reason on the next line.
class PackageError : public Exception {
public:
    using Exception::Exception;
};

// The extension of package files on this platform, with its dot.
QString PackageFileExtension();
// The package file name on this platform: "rpt_aso.bpl" -> "rpt_aso.so". A
// name with another extension, or none, is kept.
QString PackageFileName(const QString& name);

using PackageHandle = void*;

// Loads the package with every symbol resolved; its classes are registered
// when this returns. Raises PackageError; nothing stays loaded then.
PackageHandle LoadPackage(const QString& path);
// Unloads it; its classes are unregistered. A null handle does nothing.
void UnloadPackage(PackageHandle handle);
// Whether the package file is loaded now (loaded and not yet unloaded).
bool PackageLoaded(const QString& path);

// A package loaded for the life of the object.
class LoadedPackage {
public:
    explicit LoadedPackage(const QString& path) : m_handle(LoadPackage(path)) { }
    ~LoadedPackage() { UnloadPackage(m_handle); }
    LoadedPackage(const LoadedPackage&) = delete;
    LoadedPackage& operator=(const LoadedPackage&) = delete;

private:
    PackageHandle m_handle;
};

} // namespace vemo
