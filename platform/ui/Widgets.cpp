#include "Widgets.h"

#include <QLabel>
#include <QPushButton>

namespace vemo {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = MakeNamed<QLabel>(parent, name);
    l->setText(text);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = MakeNamed<QPushButton>(parent, name);
    b->setText(text);
    b->setAutoDefault(false);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    QLabel* l = MakeLabel(parent, name, text);
    l->setGeometry(geometry);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    QPushButton* b = MakeButton(parent, name, text);
    b->setGeometry(geometry);
    return b;
}

} // namespace vemo
