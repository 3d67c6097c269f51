#include "UClique.h"

#include "platform/ui/EventGuard.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vemo {

namespace {

class Clique : public QObject {
public:
    Clique(QObject* Pai, std::function<void()> fn) : QObject(Pai), m_fn(std::move(fn)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            Guard(m_fn);
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_fn;
};

} // namespace

void pAoClicar(QWidget* Controle, std::function<void()> fn)
{
    Controle->installEventFilter(new Clique(Controle, std::move(fn)));
}

} // namespace vemo
