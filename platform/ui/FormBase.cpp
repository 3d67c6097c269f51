#include "FormBase.h"

#include "Dialogs.h"
#include "EventGuard.h"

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
}

} // namespace vemo

#include "moc_FormBase.cpp"
