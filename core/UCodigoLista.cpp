#include "UCodigoLista.h"

#include "core/UControlesCadastro.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QScopeGuard>

#include <utility>

namespace vemo {

SaidaCodigo fSaidaCodigo(bool bEditando, const QString& sDigitado, const QString& sUltimoAceito)
{
    if (!bEditando || sDigitado == sUltimoAceito)
        return SaidaCodigo::Nada;
    return sDigitado.isEmpty() ? SaidaCodigo::Limpa : SaidaCodigo::Procura;
}

bool fCarregaCatalogo(bool bAberto, int iLinhas)
{
    return !bAberto || iLinhas <= 1;
}

void pEnterVolta(QLineEdit* Edit)
{
    pLigaEnterSaiEVolta({Edit});
}

void pBotoesConfirmar(QDialog* Dialogo, QBoxLayout* Layout, QPushButton*& BtnOk, QPushButton*& BtnCancelar,
                      std::function<void()> pConfirmar)
{
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    BtnOk = MakeButton(Dialogo, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(Dialogo, "BtnCancelar", QStringLiteral("C&ancelar"));
    rodape->addWidget(BtnOk);
    rodape->addWidget(BtnCancelar);
    Layout->addLayout(rodape);
    QObject::connect(BtnOk, &QPushButton::clicked, Dialogo, [pConfirmar = std::move(pConfirmar)] { Guard(pConfirmar); });
    QObject::connect(BtnCancelar, &QPushButton::clicked, Dialogo, [Dialogo] { Dialogo->done(mrCancel); });
}

CodigoLista::CodigoLista(CodigoListaDef def, QObject* parent) : QObject(parent), m_def(std::move(def))
{
    DBEdit* edit = m_def.Edit;
    connect(edit, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCodigo(); }); });
    pEnterVolta(edit);
    m_def.Lista->installEventFilter(this);
    connect(m_def.Lista, &DBLookupComboBox::dropDown, this, [this] { pAbreLista(); });
    // After the list's own handler has written the chosen id.
    connect(m_def.Lista, &QComboBox::activated, this, [this] { Guard([this] { pEscolheu(); }); });
    if (QLabel* link = m_def.Cadastro) {
        link->setText(QStringLiteral("<a href=\"#\">Cadastro</a>"));
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(link, &QLabel::linkActivated, this, [this] { Guard([this] { pCadastro(); }); });
    }
}

bool CodigoLista::CatalogoCarregado() const
{
    return m_def.Lista->ListDataSet() == m_def.Catalogo && m_def.Catalogo->Active();
}

void CodigoLista::pGaranteCatalogo()
{
    ClientDataSet* catalogo = m_def.Catalogo;
    if (m_def.Lista->ListDataSet() == catalogo && !fCarregaCatalogo(catalogo->Active(), catalogo->RecordCount()))
        return;
    if (fCarregaCatalogo(catalogo->Active(), catalogo->RecordCount()))
        m_def.pCarregaCatalogo();
    m_def.Lista->SetListDataSet(catalogo);
}

void CodigoLista::pEdita()
{
    if (!m_def.Registro->IsEditing())
        m_def.Registro->Edit();
}

void CodigoLista::pMudou()
{
    if (m_def.pMudou)
        m_def.pMudou();
}

void CodigoLista::pCopia(const ClientDataSet& Origem, const QString& sDescricao)
{
    ClientDataSet* r = m_def.Registro;
    r->FieldByName(m_def.sCampoID)->SetValue(Origem.FieldByName(m_def.sCampoID)->Value());
    r->FieldByName(m_def.sCampoCodigo)->SetValue(Origem.FieldByName(m_def.sCampoCodigo)->Value());
    r->FieldByName(m_def.sCampoDescricao)->SetValue(Origem.FieldByName(sDescricao)->Value());
}

void CodigoLista::pSaiCodigo()
{
    ClientDataSet* r = m_def.Registro;
    const bool editando = r->IsEditing();
    // The dependent fields follow the code on every exit while editing,
    // also when the lookup below aborts.
    const auto depois = qScopeGuard([this, editando] {
        if (editando)
            pMudou();
    });
    m_def.Edit->commit();
    const QString codigo = m_def.Edit->text().trimmed();
    switch (fSaidaCodigo(editando, codigo, m_ultimo)) {
    case SaidaCodigo::Nada:
        return;
    case SaidaCodigo::Limpa:
        r->FieldByName(m_def.sCampoID)->Clear();
        r->FieldByName(m_def.sCampoDescricao)->Clear();
        m_ultimo.clear();
        return;
    case SaidaCodigo::Procura:
        break;
    }
    pGaranteCatalogo();
    ClientDataSet* catalogo = m_def.Catalogo;
    if (!catalogo->Locate(m_def.sCampoCodigo, codigo)) {
        m_def.Edit->setFocus();
        m_ultimo.clear();
        r->FieldByName(m_def.sCampoID)->Clear();
        r->FieldByName(m_def.sCampoDescricao)->Clear();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    pCopia(*catalogo, m_def.sCampoDescricao);
    m_ultimo = codigo;
}

void CodigoLista::pAbreLista()
{
    Guard([this] {
        pGaranteCatalogo();
        m_idAberto = m_def.Registro->FieldByName(m_def.sCampoID)->Value();
    });
}

void CodigoLista::pEscolheu()
{
    ClientDataSet* r = m_def.Registro;
    const QVariant id = r->FieldByName(m_def.sCampoID)->Value();
    if (id == m_idAberto || id.isNull())
        return;
    m_idAberto = id;
    ClientDataSet* catalogo = m_def.Catalogo;
    if (!catalogo->Locate(m_def.sCampoID, id))
        return;
    pEdita();
    pCopia(*catalogo, m_def.sCampoDescricao);
    m_ultimo = m_def.Edit->text().trimmed();
    pMudou();
}

void CodigoLista::pApaga()
{
    pEdita();
    ClientDataSet* r = m_def.Registro;
    r->FieldByName(m_def.sCampoID)->Clear();
    r->FieldByName(m_def.sCampoCodigo)->Clear();
    r->FieldByName(m_def.sCampoDescricao)->Clear();
    m_ultimo.clear();
    m_idAberto = QVariant();
    pMudou();
}

void CodigoLista::pCadastro()
{
    ClientDataSet* pesquisa = m_def.CdsPesquisa;
    if (!pesquisa)
        return;
    const auto fecha = qScopeGuard([pesquisa] { pesquisa->Close(); });
    if (fPesquisar(m_def.iModulo, pesquisa, {}, m_def.sCampoPadrao, m_def.sTitulo, 0, 1, 1) != mrOk)
        return;
    pEdita();
    pCopia(*pesquisa, m_def.sDescricaoPesquisa);
    // The list shows the chosen row from the catalogue.
    pGaranteCatalogo();
    m_ultimo = m_def.Registro->FieldByName(m_def.sCampoCodigo)->AsString();
    m_idAberto = m_def.Registro->FieldByName(m_def.sCampoID)->Value();
    pMudou();
}

bool CodigoLista::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        Guard([this] { pApaga(); });
        return true;
    }
    // The list is only chosen from: typed characters are ignored.
    const QString texto = key->text();
    return !texto.isEmpty() && texto.at(0).isPrint();
}

} // namespace vemo

#include "moc_UCodigoLista.cpp"
