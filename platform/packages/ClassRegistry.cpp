#include "ClassRegistry.h"

#include <QList>

#include <dlfcn.h>
#include <link.h>

namespace vemo {

namespace {

struct Entry {
    QString name;
    FormFactory create;
    const void* module;
    bool available = true;
};

// Never destroyed: packages and the program register and unregister from
// their static objects, whose destruction order at exit is not ours to fix.
QList<Entry>& entries()
{
    static auto* list = new QList<Entry>;
    return *list;
}

} // namespace

void RegisterClass(const QString& name, FormFactory create)
{
    if (create)
        entries().append({name, create, ClassModule(create)});
}

void UnRegisterClass(const QString& name, FormFactory create)
{
    QList<Entry>& list = entries();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].create == create && list[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            return;
        }
    }
}

FormFactory GetClass(const QString& name)
{
    const QList<Entry>& list = entries();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].available && list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return list[i].create;
    return nullptr;
}

QStringList RegisteredClasses()
{
    QStringList names;
    for (const Entry& e : entries())
        if (e.available)
            names << e.name;
    return names;
}

const void* ClassModule(FormFactory create)
{
    Dl_info info{};
    link_map* module = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(create), &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP))
        return nullptr;
    return module;
}

void SetModuleClassesAvailable(const void* module, bool available)
{
    for (Entry& e : entries())
        if (e.module == module)
            e.available = available;
}

} // namespace vemo
