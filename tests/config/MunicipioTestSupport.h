#pragma once
// A code box of a record form filled as a user fills it: a name typed where
// the code goes, the box left by a click, Tab or Enter, and the search dialog
// the name opens answered in its own event loop, as the program runs it.

#include "CadastrosTestSupport.h"

#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>

namespace vemo::test {

// How a user leaves a code box: a click on another field, Tab or Enter.
enum class SaidaCodigo { Clique, Tab, Enter };

inline std::string fNomeSaida(SaidaCodigo sai, bool duploClique)
{
    const char* saida = sai == SaidaCodigo::Clique ? "click" : sai == SaidaCodigo::Tab ? "Tab" : "Enter";
    return std::string("leaves by ") + saida + ", chooses by " + (duploClique ? "double click" : "keyboard");
}

// A name typed in a code box of the shown window and the box left as the
// user leaves it; the search dialog runs its own loop, as in the program, and
// is answered as a user answers it: the one row found chosen by a double click
// or clicked and "Confirmar" pressed from the keyboard (the dialog has no
// default button: the space bar presses it); any further search is
// cancelled. Then the user goes on to the other field. Returns how many
// searches opened; a choice that did not close its dialog fails the test.
inline int fMunicipioPorNome(QWidget& janela, DBEdit* codigo, QWidget* outro, const QString& nome, SaidaCodigo sai,
                             bool duploClique, vemo::testing::MessageLog& log)
{
    ModalScope semResposta(nullptr);
    int buscas = 0;
    int espera = 0;      // ticks the answered search stayed open
    bool aberta = false; // a search shown and answered, not closed yet
    QStringList naoFechou;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* p = qobject_cast<TFrmPesquisa*>(QApplication::activeModalWidget());
        if (!p || !p->isVisible()) {
            aberta = false;
            return;
        }
        if (std::exchange(aberta, true)) {
            if (++espera > 50) {
                naoFechou << p->EdTextoPesquisa->text();
                p->BtnCancelar->click();
            }
            return;
        }
        espera = 0;
        ++buscas;
        DBGrid* grade = p->DBGridPesquisa;
        if (buscas > 1 || grade->model()->rowCount() != 1) {
            p->BtnCancelar->click();
            return;
        }
        const QRect linha = grade->visualRect(grade->model()->index(0, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, linha.center());
        if (duploClique) {
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, linha.center());
        } else {
            p->BtnOk->setFocus(Qt::TabFocusReason);
            QTest::keyClick(p->BtnOk, Qt::Key_Space);
        }
    });
    vigia.start();
    // The box's page shown, the window active, the box clicked.
    for (QWidget* w = codigo; w && w != &janela; w = w->parentWidget()) {
        if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            abas && abas->indexOf(w) >= 0)
            abas->setCurrentWidget(w);
    }
    janela.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::mouseClick(codigo, Qt::LeftButton);
    codigo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    log.clear();
    codigo->selectAll();
    QTest::keyClicks(codigo, nome);
    switch (sai) {
    case SaidaCodigo::Clique:
        QTest::mouseClick(outro, Qt::LeftButton);
        break;
    case SaidaCodigo::Tab:
        QTest::keyClick(codigo, Qt::Key_Tab);
        break;
    case SaidaCodigo::Enter:
        QTest::keyClick(codigo, Qt::Key_Return);
        break;
    }
    QTest::qWait(200);
    QTest::mouseClick(outro, Qt::LeftButton);
    outro->setFocus(Qt::MouseFocusReason);
    QTest::qWait(200);
    vigia.stop();
    EXPECT_TRUE(naoFechou.isEmpty()) << naoFechou.join(u'|').toStdString();
    return buscas;
}


// Botucatu typed by its name in the municipality box of the shown record
// form, the box left and the search answered as fMunicipioPorNome does: one
// search, the municipality and its state in the row, nothing left pending
// and no message.
inline void pEscolheBotucatu(QWidget& janela, DBEdit* codigo, QWidget* outro, ClientDataSet* ds, SaidaCodigo sai,
                             bool duploClique, vemo::testing::MessageLog& log)
{
    const int botucatu = valorSql(QStringLiteral("SELECT Cod_Municipio FROM Municipios WHERE Nome = 'Botucatu'")).toInt();
    ASSERT_GT(botucatu, 0);
    EXPECT_EQ(fMunicipioPorNome(janela, codigo, outro, QStringLiteral("Botucatu"), sai, duploClique, log), 1);
    EXPECT_FALSE(codigo->pending());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), botucatu);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("UF"))->AsString(), QStringLiteral("SP"));
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

} // namespace vemo::test
