#include "TagHint.h"

#include <QVariant>
#include <QWidget>

namespace vemo {

namespace {

constexpr const char* kTag = "_vemo_tag";
constexpr const char* kHint = "_vemo_hint";
constexpr const char* kShowHint = "_vemo_showHint";

} // namespace

int Tag(const QObject* object)
{
    return object ? object->property(kTag).toInt() : 0;
}

void SetTag(QObject* object, int tag)
{
    if (object)
        object->setProperty(kTag, tag);
}

QString Hint(const QObject* object)
{
    return object ? object->property(kHint).toString() : QString();
}

void SetHint(QObject* object, const QString& hint)
{
    if (!object)
        return;
    object->setProperty(kHint, hint);
    if (auto* widget = qobject_cast<QWidget*>(object); widget && ShowHint(widget))
        widget->setToolTip(hint);
}

bool ShowHint(const QWidget* widget)
{
    return widget && widget->property(kShowHint).toBool();
}

void SetShowHint(QWidget* widget, bool show)
{
    if (!widget)
        return;
    widget->setProperty(kShowHint, show);
    widget->setToolTip(show ? Hint(widget) : QString());
}

} // namespace vemo
