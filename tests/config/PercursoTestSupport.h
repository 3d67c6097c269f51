#pragma once
// What the walk-throughs share: the main window shown with its login answered,
// the entries chosen by caption, and pictures of the windows on the way when
// VEMO_CAPTURAS names a folder (run under Xvfb with QT_QPA_PLATFORM=xcb for
// pictures as the screen shows them).

#include "CadastrosTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UConfir_Usuario.h"
#include "core/UControlesCadastro.h"
#include "core/ULogin.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "core/UControlesCadastro.h"
#include "platform/ui/DBGrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace vemo::test {

// Saves a picture of the window as VEMO_CAPTURAS/pasta/nome.png.
inline void captura(QWidget* w, const char* pasta, const char* nome)
{
    const QString raiz = qEnvironmentVariable("VEMO_CAPTURAS");
    if (raiz.isEmpty() || !w)
        return;
    const QString dir = raiz + u'/' + QString::fromLatin1(pasta);
    QDir().mkpath(dir);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    w->grab().save(dir + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png"));
}

// Answers the search dialog: searches the text, chooses every row found
// (expecting iLinhas of them), saves its picture as sCaptura in sPasta when
// given, and confirms.
inline std::function<int(QDialog*)> fEscolheTodos(const QString& sTexto, const char* sPasta, const char* sCaptura,
                                                  int iLinhas)
{
    return [sTexto, sPasta, sCaptura, iLinhas](QDialog* p) {
        auto* pesquisa = dynamic_cast<TFrmPesquisa*>(p);
        if (!pesquisa)
            return int(mrCancel);
        pesquisa->EdTextoPesquisa->setText(sTexto);
        pesquisa->BtnPesquisa->click();
        pesquisa->DBGridPesquisa->SelectAll();
        EXPECT_EQ(pesquisa->DBGridPesquisa->SelectedCount(), iLinhas) << sTexto.toStdString();
        if (sCaptura)
            captura(pesquisa, sPasta, sCaptura);
        pesquisa->BtnOk->click();
        return pesquisa->result();
    };
}

// The login dialog of a program start: types the user, password and company;
// a first login's password change, when asked, gets the new password twice.
struct RespostaLogin {
    QString usuario;
    QString senha;
    int empresa = 1;
    QString novaSenha;          // the password change's answer
    const char* pasta = nullptr; // pictures of the dialogs
    QStringList janelas;        // the dialogs seen, in order
};

inline int fRespondeLogin(QDialog* d, RespostaLogin& r)
{
    r.janelas << d->objectName();
    if (auto* troca = qobject_cast<TFrmAltera_Senha*>(d)) {
        troca->EdNovaSenha->setText(r.novaSenha);
        troca->EdConfirmaSenha->setText(r.novaSenha);
        if (r.pasta)
            captura(troca, r.pasta, "02-troca-de-senha");
        troca->BtnOk->click();
        return troca->result();
    }
    auto* login = qobject_cast<TFrmLogin*>(d);
    if (!login)
        return int(mrCancel);
    login->EdUsuario->setText(r.usuario);
    login->EdSenha->setText(r.senha);
    login->DBLkpCmbEmpConn->setCurrentIndex(login->DBLkpCmbEmpConn->findData(r.empresa));
    if (r.pasta)
        captura(login, r.pasta, "01-login");
    login->BtnOk->click();
    return login->result();
}

// A user of the kind (1 supervisor, 2 "Normal (Interno)") as a supervisor
// makes him: his login, password and company 1, and no rights row.
inline void fCriaUsuario(int id, const QString& nome, const QString& login, const QString& senha, int tipo)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, '%2', %3, 0)")
            .arg(id)
            .arg(nome)
            .arg(tipo));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Deve_AltSenha) VALUES (%1, '%2', 1)").arg(id).arg(login));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(id));
    sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2')").arg(id).arg(server::fHashSenha(senha)));
    sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, 1, 0, 0)").arg(id));
}

// A supervisor who logs in to company 1 with his password, his rights as the
// rights editor seeds them (the search dialog reaches only the modules a
// user's rights list, a supervisor's too).
inline void fCriaSupervisor(int id, const QString& nome, const QString& login, const QString& senha)
{
    fCriaUsuario(id, nome, login, senha, 1);
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA, Atalho) SELECT %1, ID_Menu, 0, 1 FROM Vemo_Menus")
            .arg(id));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir, Atalho) SELECT %1, ID_Menu, ID_Modulo, 1, 1, 1, 1, 1, 1 FROM Vemo_Modulos")
            .arg(id));
}

// A normal user with no right until the rights editor's ticks give him some
// (CadastrosServidor::direitosDoEditor).
inline void fCriaUsuarioNormal(int id, const QString& nome, const QString& login, const QString& senha)
{
    fCriaUsuario(id, nome, login, senha, 2);
}

// Text typed into an edit (the signal of typing included).
inline void digita(QLineEdit* e, const QString& texto)
{
    e->setText(texto);
    Q_EMIT e->textEdited(texto);
}

// Text typed into an edit and the edit left (its editing finished).
inline void digitaConfirma(QLineEdit* e, const QString& texto)
{
    digita(e, texto);
    Q_EMIT e->editingFinished();
}

// An item of a list chosen as the user does: the list drops down (it loads
// what it offers) and the item is activated.
inline void escolhe(QComboBox* c, const QString& texto)
{
    c->showPopup();
    c->hidePopup();
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

// A date picked in the picker's calendar, as the user does.
inline void calendario(DBDataPicker* p, const QDate& data)
{
    p->setFocus();
    QFocusEvent entra(QEvent::FocusIn);
    QCoreApplication::sendEvent(p, &entra);
    p->calendarWidget()->setSelectedDate(data);
    Q_EMIT p->calendarWidget()->clicked(data);
}

// A date typed at the keyboard as a user does: a click at the start of the
// date edit's text (a record picker or a plain date edit), the date's digits
// as its mask shows them, then the edit left for the next control.
inline void digitaData(QDateEdit* p, const QDate& data)
{
    p->setFocus();
    QFocusEvent entra(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(p, &entra);
    if (auto* texto = p->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(2, texto->height() / 2));
    QString digitos = data.toString(p->displayFormat());
    digitos.remove(u'/');
    QTest::keyClicks(p, digitos);
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(p, &sai);
}

// The release dialog answered with a login and password.
inline std::function<int(QDialog*)> libera(const QString& login, const QString& senha)
{
    return [login, senha](QDialog* d) {
        auto* c = qobject_cast<TFrmConfir_Usuario*>(d);
        if (!c)
            return int(mrCancel);
        c->EdUsuario->setText(login);
        c->EdSenha->setText(senha);
        c->BtnOk->click();
        return c->result();
    };
}

// A program start: the main window at 1366 x 768, its login answered by r.
inline std::unique_ptr<TFrmPrincipal> fIniciaPrograma(RespostaLogin& r)
{
    ModalScope modal([&](QDialog* d) { return fRespondeLogin(d, r); });
    auto frm = std::make_unique<TFrmPrincipal>();
    frm->resize(1366, 768);
    frm->show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    return frm;
}

// Chooses the entry of a list by its caption, its panel opened.
inline void fEscolheEntrada(TFrmPrincipal& frm, QListWidget* lista, const QString& legenda)
{
    for (TCategoryPanel* p : frm.Paineis)
        p->SetCollapsed(!p->isAncestorOf(lista));
    const auto itens = lista->findItems(legenda, Qt::MatchExactly);
    ASSERT_EQ(itens.size(), 1) << legenda.toStdString();
    lista->setCurrentItem(itens[0]);
    Guard([&] { frm.LvClick(lista); });
}

// A 1366x768 screen less its taskbar leaves a window 700 pixels with its
// title bar (about 30 of them).
constexpr int kLarguraTela = 1366;
constexpr int kAlturaSobBarra = 700 - 30;

// The buttons a user sees in the window that lie, even in part, outside it:
// those of a scrolling area are reached by scrolling and left out.
inline QStringList botoesFora(const QWidget* janela)
{
    QStringList fora;
    for (const QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != janela)
            continue;
        bool rola = false;
        for (const QWidget* p = b->parentWidget(); p && p != janela && !rola; p = p->parentWidget())
            rola = qobject_cast<const QAbstractScrollArea*>(p) != nullptr;
        if (rola)
            continue;
        const QRect r(b->mapTo(janela, QPoint(0, 0)), b->size());
        if (!janela->rect().contains(r))
            fora << (b->text().isEmpty() ? b->objectName() : b->text());
    }
    return fora;
}

// The size a window takes on the screen: a maximized one what it needs at
// least, any other its own or what it needs at least when that is more.
inline QSize fTamanhoNaTela(const QWidget* janela)
{
    return janela->isMaximized() ? janela->minimumSizeHint() : janela->size().expandedTo(janela->minimumSizeHint());
}

// What keeps the window from fitting a 1366x768 screen with its taskbar:
// its size beyond 1366 x 670 under its title bar, the buttons it shows
// outside it. Empty when it fits.
inline QStringList fForaDaTela(const QWidget* janela)
{
    QStringList falhas;
    const QSize tamanho = fTamanhoNaTela(janela);
    if (tamanho.width() > kLarguraTela || tamanho.height() > kAlturaSobBarra)
        falhas << QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height());
    if (const QStringList fora = botoesFora(janela); !fora.isEmpty())
        falhas << QStringLiteral("buttons outside the window: %1").arg(fora.join(QStringLiteral(", ")));
    return falhas;
}

// A window that fits the screen (fForaDaTela).
inline void confereNaTela(const QWidget* janela)
{
    const QStringList fora = fForaDaTela(janela);
    EXPECT_TRUE(fora.isEmpty()) << janela->metaObject()->className() << ": "
                                << fora.join(QStringLiteral("; ")).toStdString();
}

// A window as if maximized on a 1366x768 screen (the test's screen is
// larger): shown normal at the size a maximized one gets there.
inline void fNaTela(QWidget* janela)
{
    janela->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    janela->resize(kLarguraTela, kAlturaSobBarra);
    QCoreApplication::processEvents();
}

// A record window that fits the screen with every caption of its tab bar
// whole: no scroll arrows, nothing elided.
inline void confereCabeNaTela(const QWidget* janela, const QTabWidget* paginas)
{
    confereNaTela(janela);
    const QTabBar* barra = paginas->tabBar();
    for (int t = 0; t < barra->count(); ++t) {
        if (!paginas->isTabVisible(t))
            continue;
        EXPECT_TRUE(barra->rect().contains(barra->tabRect(t))) << barra->tabText(t).toStdString();
        EXPECT_GT(barra->tabRect(t).width(), barra->fontMetrics().horizontalAdvance(barra->tabText(t)))
            << barra->tabText(t).toStdString();
    }
    for (const QToolButton* seta : barra->findChildren<QToolButton*>())
        EXPECT_FALSE(seta->isVisible());
}

} // namespace vemo::test
