// Every window a supervisor opens from the main window at 1366 x 768: each
// entry of the module lists (its caption whole in its list), the record
// form of each module with a form (opened to include a new record, its
// person pre-check answered) and the windows of the
// configuration entries. Each window fits the screen under its title bar,
// every tab caption is whole and no label's text is wider than the label.

#include "PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "core/UExcecoes.h"
#include "employees/Funcionarios.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTextDocument>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 960911;

class PercursoJanelas : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        if (linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(kSupervisor)) == 0)
            fCriaSupervisor(kSupervisor, QStringLiteral("Olga Janelas"), QStringLiteral("olga"), QStringLiteral("Olg4"));
    }
};

// The text a label shows, its markup aside; the widest of its lines.
int larguraTexto(const QLabel* l)
{
    QString texto = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto))) {
        QTextDocument doc;
        doc.setHtml(texto);
        texto = doc.toPlainText();
    }
    int largura = 0;
    for (const QString& linha : texto.split(u'\n'))
        largura = qMax(largura, l->fontMetrics().horizontalAdvance(linha));
    return largura;
}

// A window that fits a 1366x768 screen with its taskbar (fForaDaTela), its
// shown labels as wide as their texts, its tab captions whole.
void confereJanela(QWidget* janela, const QString& nome, QStringList& falhas)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    for (const QString& f : fForaDaTela(janela))
        falhas << QStringLiteral("%1: %2").arg(nome, f);
    for (const QLabel* l : janela->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(janela) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const int largura = larguraTexto(l);
        if (largura > l->contentsRect().width() + 1)
            falhas << QStringLiteral("%1: \"%2\" (%3) %4 > %5")
                          .arg(nome, l->text(), l->objectName())
                          .arg(largura)
                          .arg(l->contentsRect().width());
    }
    for (const QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(janela) || b->text().isEmpty() || qobject_cast<const QToolButton*>(b))
            continue;
        const int largura = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&'));
        if (largura > b->width())
            falhas << QStringLiteral("%1: button \"%2\" %3 > %4").arg(nome, b->text()).arg(largura).arg(b->width());
    }
    // Nothing drawn over something else: the shown controls of one parent
    // apart from each other.
    QList<const QWidget*> controles;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->isVisibleTo(janela) && !w->isWindow()
            && (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
                || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
                || qobject_cast<const QTabWidget*>(w) || qobject_cast<const QGroupBox*>(w)))
            controles << w;
    }
    for (qsizetype i = 0; i < controles.size(); ++i) {
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
            const QWidget* a = controles[i];
            const QWidget* b = controles[j];
            if (a->parentWidget() != b->parentWidget() || !a->geometry().intersects(b->geometry()))
                continue;
            falhas << QStringLiteral("%1: %2 over %3").arg(nome, a->objectName(), b->objectName());
        }
    }
    for (const QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
        if (!abas->isVisibleTo(janela))
            continue;
        const QTabBar* barra = abas->tabBar();
        for (int t = 0; t < barra->count(); ++t) {
            if (abas->isTabVisible(t) && barra->tabRect(t).width() <= barra->fontMetrics().horizontalAdvance(barra->tabText(t)))
                falhas << QStringLiteral("%1: tab \"%2\"").arg(nome, barra->tabText(t));
            if (abas->isTabVisible(t) && !barra->rect().contains(barra->tabRect(t)))
                falhas << QStringLiteral("%1: tab \"%2\" out of its bar").arg(nome, barra->tabText(t));
        }
    }
}

TEST_F(PercursoJanelas, EveryWindowOfTheMainWindowFitsTheScreenWithItsCaptionsWhole)
{
    auto termina = acoesAplicacao().Termina;
    acoesAplicacao().Termina = [] {};
    const auto restaura = qScopeGuard([&] { acoesAplicacao().Termina = termina; });
    RespostaLogin olga{QStringLiteral("olga"), QStringLiteral("Olg4")};
    auto frm = fIniciaPrograma(olga);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kSupervisor);

    QStringList falhas;
    // Each entry's caption is whole in its list.
    for (TCategoryPanel* p : frm->Paineis) {
        p->SetCollapsed(false);
        QCoreApplication::processEvents();
        if (p->Cabecalho->width() < p->Cabecalho->sizeHint().width())
            falhas << QStringLiteral("panel \"%1\": %2 < %3")
                          .arg(p->Cabecalho->text())
                          .arg(p->Cabecalho->width())
                          .arg(p->Cabecalho->sizeHint().width());
        QListWidget* lista = p->Lista;
        for (int i = 0; i < lista->count(); ++i) {
            const QListWidgetItem* item = lista->item(i);
            const int largura = lista->fontMetrics().horizontalAdvance(item->text())
                + (item->icon().isNull() ? 0 : lista->iconSize().width() + 4) + 8;
            if (largura > lista->viewport()->width())
                falhas << QStringLiteral("entry \"%1\": %2 > %3").arg(item->text()).arg(largura).arg(lista->viewport()->width());
        }
        p->SetCollapsed(true);
    }

    // Each window an entry opens, and the record form it includes with.
    QSet<QString> vistas;
    ModalScope modal([&](QDialog* d) {
        const QString classe = QString::fromLatin1(d->metaObject()->className()).section(u':', -1);
        if (!vistas.contains(classe)) {
            vistas.insert(classe);
            confereJanela(d, classe, falhas);
        }
        if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
            // A valid number of the kind the module asks (CPF or CNPJ) that
            // no other test keeps: the pre-check finds nobody, asks nothing
            // and the record form opens.
            const auto botoes = pre->GboxTipoPessoa->findChildren<QRadioButton*>();
            const bool cnpj = botoes.size() > 1 && botoes[1]->isChecked();
            const int antes = log.count();
            const int r = fPreCadastro(cnpj ? QStringLiteral("47381529000166") : QStringLiteral("31845206762"))(pre);
            if (log.count() > antes)
                falhas << QStringLiteral("pre-check: %1").arg(log.texts().mid(antes).join(u'|'));
            if (pre->isVisible())
                pre->BtnCancelar->click();
            return r == int(mrOk) ? r : int(mrCancel);
        }
        if (auto* cancela = d->findChild<QPushButton*>(QStringLiteral("BtnCancelar"))) {
            log.answer(mbYes);
            cancela->click();
        }
        return int(mrCancel);
    });
    for (const EntradaModulo& e : fEntradasModulos()) {
        if (e.tipo != TipoEntrada::Grade && e.tipo != TipoEntrada::Manutencao && e.tipo != TipoEntrada::Janela)
            continue;
        SCOPED_TRACE(e.legenda);
        QListWidget* lista = frm->findChild<QListWidget*>(QString::fromLatin1(e.lista));
        ASSERT_NE(lista, nullptr);
        fEscolheEntrada(*frm, lista, QString::fromUtf8(e.legenda));
        if (e.tipo == TipoEntrada::Grade && frm->BtnIncluir->isEnabled())
            Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    EXPECT_GE(vistas.size(), 20) << QStringList(vistas.values()).join(u' ').toStdString();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

} // namespace
