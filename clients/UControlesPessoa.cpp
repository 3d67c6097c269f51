#include "UControlesPessoa.h"

#include "core/UCEP.h"
#include "core/UDM1.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"

#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QUrl>

namespace vemo::clients {

namespace {

QString valor(const DBEdit* Edit)
{
    const Field* f = Edit->field();
    return f ? f->AsString() : QString();
}

void pMascaraFone(DBEdit* Fone)
{
    if (Field* f = Fone->field())
        f->SetEditMask(fMaskTelefone(f->AsString()));
}

} // namespace

void ControlesPessoa::pLigaFones(const QList<DBEdit*>& Fones)
{
    for (DBEdit* fone : Fones) {
        m_fones << fone;
        fone->installEventFilter(this);
        connect(fone, &QLineEdit::editingFinished, this, [fone] { pMascaraFone(fone); });
    }
}

void ControlesPessoa::pMascaraFones()
{
    for (DBEdit* fone : m_fones)
        pMascaraFone(fone);
}

void ControlesPessoa::pLimpaMascaraFones()
{
    for (DBEdit* fone : m_fones) {
        if (Field* f = fone->field())
            f->SetEditMask(QString());
    }
}

bool ControlesPessoa::eventFilter(QObject* watched, QEvent* event)
{
    auto* fone = qobject_cast<DBEdit*>(watched);
    if (fone && m_fones.contains(fone)) {
        if (event->type() == QEvent::FocusIn) {
            if (Field* f = fone->field())
                f->SetEditMask(QString());
        } else if (event->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(event);
            const QString t = tecla->text();
            if (!t.isEmpty() && tecla->key() != Qt::Key_Backspace && !(t.size() == 1 && t.at(0).isDigit())
                && t.at(0).isPrint())
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ControlesPessoa::pLigaCep(const ControlesEndereco& Endereco)
{
    m_endereco = Endereco;
    connect(Endereco.Cep, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCep(); }); });
}

void ControlesPessoa::pSaiCep()
{
    const QString cep = valor(m_endereco.Cep);
    if (cep.isEmpty() || cep == m_cep)
        return;
    pPreencheEndereco(cep);
}

void ControlesPessoa::pPreencheEndereco(const QString& sCep)
{
    const Field* pesquisa =
        DM1->CdsCfgConn->Active() ? DM1->CdsCfgConn->FindField(QStringLiteral("Pesq_CEP")) : nullptr;
    const auto consulta = pesquisa && pesquisa->AsInteger() == 1 ? fPesquisaCEP : fPesquisaCEPWeb;
    const ControlesEndereco& e = m_endereco;
    consulta(sCep, e.Tipo_End, e.UF, e.Endereco, e.Bairro, e.Cod_Municipio, e.Nome_Municipio);
    m_cep = sCep;
}

void ControlesPessoa::pLigaEmail(DBEdit* Email, QLabel* LbEnviar)
{
    connect(Email, &QLineEdit::editingFinished, this, [this, Email] { Guard([this, Email] { pSaiEmail(Email); }); });
    m_links << Link{Email, LbEnviar};
    connect(LbEnviar, &QLabel::linkActivated, this, [Email] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + valor(Email)));
    });
    connect(Email, &QLineEdit::textChanged, this, [this] { pHabilitaLinks(); });
}

void ControlesPessoa::pSaiEmail(DBEdit* Email)
{
    const QString email = valor(Email);
    if (email.isEmpty() || fValidaEmail(email))
        return;
    Email->setFocus();
    MsgBoxAbort(QStringLiteral("E-mail inválido."));
}

void ControlesPessoa::pLigaSite(DBEdit* Site, QLabel* LbAbrir)
{
    m_links << Link{Site, LbAbrir};
    connect(LbAbrir, &QLabel::linkActivated, this,
            [Site] { QDesktopServices::openUrl(QUrl::fromUserInput(valor(Site))); });
    connect(Site, &QLineEdit::textChanged, this, [this] { pHabilitaLinks(); });
}

void ControlesPessoa::pHabilitaLinks()
{
    for (const Link& l : m_links)
        l.Label->setEnabled(!l.Edit->text().trimmed().isEmpty());
}

} // namespace vemo::clients
