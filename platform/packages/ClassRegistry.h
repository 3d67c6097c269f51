#pragma once
// The class registry: the one list of form classes by name, from which the
// module dispatcher, the main window and the package launcher create a form
// whose class name they hold as text. A class name means one thing
// everywhere.
//
// The program's subsystems register their forms explicitly, from one
// registration function per subsystem that the program calls at start
// (config::registraForms(), ...): a library linked at build time is not
// guaranteed to run its static objects. A run-time package registers its
// classes while it is first loaded, through a static ClassRegistration
// object per class (VEMO_REGISTER_CLASS, which only compiles inside a
// package); unloading the package sets its classes aside, loading it again
// brings them back (Package.h).
//
// Names compare without regard to case. A name registered again hides the
// earlier registration until the later one is removed.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vemo {

class FormBase;

// Creates a new form of the class, without a parent (the caller owns it).
using FormFactory = std::function<FormBase*()>;

// Registers the factory under the name and returns the registration's
// number (for UnRegisterClass). module: the code module (shared library or
// program) whose classes are set aside together when it unloads; null for
// classes that stay.
int RegisterClass(const QString& name, FormFactory create, const void* module = nullptr);
// Removes one registration; anything else registered under its name stays.
void UnRegisterClass(int registration);
// The factory registered last under the name; empty when there is none.
FormFactory GetClass(const QString& name);
bool ClassRegistered(const QString& name);
// A new form of the class; null when none is registered.
std::unique_ptr<FormBase> CreateClass(const QString& name);
// The names that can be found now, in registration order.
QStringList RegisteredClasses();

// The code module (shared library or program) that holds an address.
const void* CodeModule(const void* address);
// Sets the classes of a module aside (a package being unloaded) or brings
// them back (the package loaded again).
void SetModuleClassesAvailable(const void* module, bool available);

template <class T>
FormBase* CreateFormOf()
{
    return new T();
}

// Registers the form class T under the name, as a class of the module that
// holds T's code.
template <class T>
int RegisterFormClass(const QString& name)
{
    FormBase* (*create)() = &CreateFormOf<T>;
    return RegisterClass(name, create, CodeModule(reinterpret_cast<const void*>(create)));
}

// Keeps T registered under the name while it lives.
template <class T>
class ClassRegistration {
public:
    explicit ClassRegistration(const char* name) : m_registration(RegisterFormClass<T>(QString::fromLatin1(name))) { }
    ~ClassRegistration() { UnRegisterClass(m_registration); }
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

private:
    int m_registration;
};

} // namespace vemo

// Registers the form class T of a run-time package under its own name;
// written once, at namespace scope beside the class's definition. Packages
// are built with VEMO_PACKAGE defined (vemo_add_package); anywhere else a
// static object would depend on the linker keeping it, so the macro refuses
// to compile there: register through the subsystem's registration function.
#ifdef VEMO_PACKAGE
#define VEMO_REGISTER_CLASS(T) static const ::vemo::ClassRegistration<T> vemoClassRegistration_##T(#T)
#else
#define VEMO_REGISTER_CLASS(T)                                                                                     \
    static_assert(sizeof(T) == 0, "VEMO_REGISTER_CLASS is for run-time packages; program forms register through " \
                                  "their subsystem's registration function")
#endif
