#include "FormBase.h"

#include "Dialogs.h"
#include "EventGuard.h"

#include <QScreen>
#include <QShowEvent>

namespace vemo {

FormBase::FormBase(QWidget* parent) : QDialog(parent) {}

QString FormBase::TitlePrefix()
{
    return QStringLiteral("Vemo® q5 - ");
}

void FormBase::SetCaption(const QString& text)
{
    setWindowTitle(text.startsWith(TitlePrefix()) ? text : TitlePrefix() + text);
}

bool FormBase::FormCloseQuery()
{
    return true;
}

void FormBase::FormShow() {}

void FormBase::FormClose() {}

void FormBase::done(int result)
{
    bool mayClose = false;
    Guard([&] { mayClose = FormCloseQuery(); });
    if (!mayClose)
        return;
    Guard([this] { FormClose(); });
    QDialog::done(result);
}

void FormBase::accept()
{
    done(mrOk);
}

void FormBase::reject()
{
    done(mrCancel);
}

void FormBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    Guard([this] { FormShow(); });
    // FormShow may have grown the form after it was placed: keep it, title
    // bar included, on its screen.
    KeepOnScreen();
}

void FormBase::KeepOnScreen()
{
    const QScreen* tela = screen();
    if (!tela || isMaximized() || isFullScreen())
        return;
    const QRect area = tela->availableGeometry();
    const QRect moldura = frameGeometry();
    QPoint desvio;
    if (moldura.right() > area.right())
        desvio.rx() = area.right() - moldura.right();
    if (moldura.bottom() > area.bottom())
        desvio.ry() = area.bottom() - moldura.bottom();
    // A form larger than the screen shows its title bar and its left side.
    desvio.rx() = qMax(desvio.x(), area.left() - moldura.left());
    desvio.ry() = qMax(desvio.y(), area.top() - moldura.top());
    if (!desvio.isNull())
        move(pos() + desvio);
}

} // namespace vemo

#include "moc_FormBase.cpp"
