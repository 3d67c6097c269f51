#pragma once
// The class registry: the form classes of the run-time packages (and of the
// program) by name, so that a launcher creates a form from a class name held
// as text.
//
// A package registers its classes while it is first loaded, through a static
// ClassRegistration object per class (VEMO_REGISTER_CLASS). The classes of a
// package are found only while it is loaded: unloading it sets them aside,
// loading it again brings them back (Package.h). Names compare without
// regard to case. A name registered again hides the earlier registration
// until the later one is removed.

#include <QString>
#include <QStringList>

namespace vemo {

class PackageForm;

using FormFactory = PackageForm* (*)();

void RegisterClass(const QString& name, FormFactory create);
// Removes the registration of that name with that factory; anything else
// registered under the name stays.
void UnRegisterClass(const QString& name, FormFactory create);
// The factory registered last under the name; null when there is none.
FormFactory GetClass(const QString& name);
// The names that can be found now, in registration order.
QStringList RegisteredClasses();

// The module (shared library or program) whose code holds the factory.
const void* ClassModule(FormFactory create);
// Sets the classes of a module aside (a package being unloaded) or brings
// them back (the package loaded again).
void SetModuleClassesAvailable(const void* module, bool available);

template <class T>
PackageForm* CreateFormOf()
{
    return new T();
}

// Keeps T registered under the name while it lives.
template <class T>
class ClassRegistration {
public:
    explicit ClassRegistration(const char* name) : m_name(QString::fromLatin1(name))
    {
        RegisterClass(m_name, &CreateFormOf<T>);
    }
    ~ClassRegistration() { UnRegisterClass(m_name, &CreateFormOf<T>); }
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

private:
    QString m_name;
};

} // namespace vemo

// Registers the form class T under its own name; written once, at namespace
// scope beside the class's definition.
#define VEMO_REGISTER_CLASS(T) static const ::vemo::ClassRegistration<T> vemoClassRegistration_##T(#T)
