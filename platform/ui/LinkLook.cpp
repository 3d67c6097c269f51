#include "LinkLook.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

namespace vemo {

namespace {

// The anchored text a disabled link had, the text shown in its place, and
// whether it showed the pointing hand.
constexpr char kTexto[] = "vemoLinkTexto";
constexpr char kSemAncora[] = "vemoLinkSemAncora";
constexpr char kMao[] = "vemoLinkMao";

bool temAncora(const QLabel* l)
{
    return l->textFormat() != Qt::PlainText && l->text().contains(QLatin1String("<a "), Qt::CaseInsensitive);
}

void desabilita(QLabel* l)
{
    if (temAncora(l)) {
        static const QRegularExpression ancora(QStringLiteral("</?a(\\s[^>]*)?>"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QString texto = l->text();
        QString semAncora = texto;
        semAncora.remove(ancora);
        l->setProperty(kTexto, texto);
        l->setProperty(kSemAncora, semAncora);
        l->setText(semAncora);
    }
    if (l->testAttribute(Qt::WA_SetCursor) && l->cursor().shape() == Qt::PointingHandCursor) {
        l->setProperty(kMao, true);
        l->unsetCursor();
    }
}

void habilita(QLabel* l)
{
    const QVariant texto = l->property(kTexto);
    if (texto.isValid()) {
        // A text the form set meanwhile is kept.
        if (l->text() == l->property(kSemAncora).toString())
            l->setText(texto.toString());
        l->setProperty(kTexto, QVariant());
        l->setProperty(kSemAncora, QVariant());
    }
    if (l->property(kMao).toBool()) {
        l->setProperty(kMao, QVariant());
        l->setCursor(Qt::PointingHandCursor);
    }
}

class Aparencia : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type tipo = e->type();
        if (tipo != QEvent::EnabledChange && tipo != QEvent::Paint)
            return false;
        auto* l = qobject_cast<QLabel*>(o);
        if (!l)
            return false;
        if (l->isEnabled()) {
            if (tipo == QEvent::EnabledChange)
                habilita(l);
        } else if (tipo == QEvent::EnabledChange || temAncora(l)) {
            // Also a link given its text, or shown, while disabled.
            desabilita(l);
        }
        return false;
    }
};

} // namespace

void InstallLinkLook()
{
    static QPointer<Aparencia> instalada;
    if (instalada || !qApp)
        return;
    instalada = new Aparencia(qApp);
    qApp->installEventFilter(instalada);
}

} // namespace vemo
