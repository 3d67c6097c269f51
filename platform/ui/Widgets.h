#pragma once
// Builders of named widgets: a form creates each control with its object
// name in one call (tests find controls by that name), instead of a private
// helper per file.
//
//     LbID = MakeLabel(this, "LbID", "ID");
//     BtnOk = MakeButton(this, "BtnOk", "&Confirmar");
//     DBEdDescricao = MakeNamed<DBEdit>(this, "DBEdDescricao");

#include <QString>

class QLabel;
class QRect;
class QPushButton;
class QScrollArea;
class QWidget;

namespace vemo {

// A new widget of type W, child of parent, with the object name.
template <class W>
W* MakeNamed(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text);
// A push button that is never the dialog's default button (Enter in an edit
// does not press it).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);
// The same, placed at a fixed geometry (forms laid out by position).
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry);

// Moves what the widget lays out into a scroll area inside it (named after
// the widget, "...Rolagem"): the widget keeps its place (a tab's page stays
// the page) and its contents scroll up and down once the window is lower
// than they need, as wide as they need.
QScrollArea* MakeScrolling(QWidget* widget);

} // namespace vemo
