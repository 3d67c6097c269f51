/*
 * Keeps form factories in one process-wide list and finds them by name. Registering appends an
 * entry, and lookup walks from the end, so the newest available one wins. Entries that carry the
 * same module pointer are hidden or shown together but stay in the list, so they keep their number
 * and their place in the order.
 */
#include "ClassRegistry.h"

#include "platform/ui/FormBase.h"

#include <QList>

#include <dlfcn.h>
#include <link.h>

namespace vemo {

namespace {

struct Entry {
    int id;
    QString name;
    FormFactory create;
    const void* module;
    bool available = true;
};

// Never destroyed: packages register and unregister from their static
// objects, whose destruction order at exit is not ours to fix.
QList<Entry>& entries()
{
    static auto* list = new QList<Entry>;
    return *list;
}

// Counts up and is never set back, so a removed registration's number is not given out again.
int& lastId()
{
    static int id = 0;
    return id;
}

// The pointer goes into the list: use it before anything is added or removed.
const Entry* find(const QString& name)
{
    const QList<Entry>& list = entries();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].available && list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return &list[i];
    return nullptr;
}

} // namespace

int RegisterClass(const QString& name, FormFactory create, const void* module)
{
    // Numbers start at 1, so 0 can mean that nothing was registered.
    if (!create)
        return 0;
    const int id = ++lastId();
    entries().append({id, name, std::move(create), module});
    return id;
}

void UnRegisterClass(int registration)
{
    QList<Entry>& list = entries();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].id == registration) {
            list.removeAt(i);
            return;
        }
    }
}

FormFactory GetClass(const QString& name)
{
    const Entry* e = find(name);
    return e ? e->create : FormFactory();
}

bool ClassRegistered(const QString& name)
{
    return find(name) != nullptr;
}

std::unique_ptr<FormBase> CreateClass(const QString& name)
{
    // Works on its own copy of the factory, so a constructor that changes the registry cannot pull
    // it away.
    const FormFactory create = GetClass(name);
    return create ? std::unique_ptr<FormBase>(create()) : nullptr;
}

QStringList RegisteredClasses()
{
    QStringList names;
    for (const Entry& e : entries())
        if (e.available)
            names << e.name;
    return names;
}

const void* CodeModule(const void* address)
{
    Dl_info info{};
    link_map* module = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP))
        return nullptr;
    return module;
}

void SetModuleClassesAvailable(const void* module, bool available)
{
    for (Entry& e : entries())
        if (e.module && e.module == module)
            e.available = available;
}

} // namespace vemo
