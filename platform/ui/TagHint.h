#pragma once
// Tag and Hint of forms, controls and any other object (menu items, labels,
// panels, data sources).
//
// Tag is an integer and Hint a text that forms use as storage: a form keeps
// its mode in its own Tag, labels remember ids and flags, and the main
// window's panel hint carries data from one form to the next. Both live here
// and nowhere else, as dynamic properties of the object; an object that never
// got one reads 0 and an empty text.
//
// A hint is not shown by storing it. SetShowHint makes a widget mirror its
// hint into its tool tip from then on.

#include <QString>

class QObject;
class QWidget;

namespace vemo {

int Tag(const QObject* object);
void SetTag(QObject* object, int tag);

QString Hint(const QObject* object);
void SetHint(QObject* object, const QString& hint);

bool ShowHint(const QWidget* widget);
void SetShowHint(QWidget* widget, bool show);

} // namespace vemo
