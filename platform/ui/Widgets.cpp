#include "Widgets.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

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

QScrollArea* MakeScrolling(QWidget* widget)
{
    const QString nome = widget->objectName();
    auto* rolagem = new QScrollArea(widget);
    rolagem->setObjectName(nome + QStringLiteral("Rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = new QWidget;
    conteudo->setObjectName(nome + QStringLiteral("Conteudo"));
    // The layout goes with the widgets it places.
    if (QLayout* layout = widget->layout())
        conteudo->setLayout(layout);
    rolagem->setWidget(conteudo);
    rolagem->setMinimumWidth(conteudo->minimumSizeHint().width() + rolagem->verticalScrollBar()->sizeHint().width());
    auto* fora = new QVBoxLayout(widget);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(rolagem);
    return rolagem;
}

} // namespace vemo
