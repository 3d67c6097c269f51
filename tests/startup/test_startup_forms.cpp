// The splash and About box, the arrow-key hook and the single-instance lock.

#include "core/UAbertura.h"
#include "core/UAplicacao.h"
#include "core/UAppMessage.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Drives the forms, the key hook and the lock in process, sending Qt key events and reading back
// visibility, position, text and focus. TFrmAbertura serves two roles: left untagged it acts as
// the splash, and with tag 1, set before show(), as the About box. The arrow tests share one form
// holding several kinds of control. The lock tests share a name unique to each test, and TearDown
// releases the lock before it removes the file.
TEST(Abertura, TheSplashCannotBeClosedByTheUser)
{
    TFrmAbertura splash;
    splash.show();
    EXPECT_FALSE(splash.Image_Vemoq5_Entrada->pixmap().isNull());
    EXPECT_FALSE(splash.Image_vizidedaziz->pixmap().isNull());
    EXPECT_TRUE(splash.LbUpdate->isVisible());
    EXPECT_TRUE(splash.ProgressBar1->isVisible());
    EXPECT_FALSE(splash.BtnOk->isVisible());
    EXPECT_EQ(splash.size(), QSize(879, 540));

    QTest::keyClick(&splash, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(splash.isVisible());
    splash.reject(); // Esc or the window's close button
    EXPECT_TRUE(splash.isVisible());
}

TEST(Abertura, TheAboutBoxShowsTheVersionAndClosesWithAltF4)
{
    TFrmAbertura sobre;
    SetTag(&sobre, 1);
    // Both positions are read before show(), because showing the About box moves these widgets up
    // by 30; a y of 400 would become 370.
    const int yEmpresa = sobre.LbNome_Empresa->y();
    const int yLogo = sobre.Image_vizidedaziz->y();
    sobre.show();
    EXPECT_TRUE(sobre.LbVersao_Software->isVisible());
    EXPECT_EQ(sobre.LbVersao_Software->text(), QStringLiteral("Vemo® q5 Versão 3.6.2.0"));
    EXPECT_TRUE(sobre.BtnOk->isVisible());
    EXPECT_FALSE(sobre.LbUpdate->isVisible());
    EXPECT_FALSE(sobre.ProgressBar1->isVisible());
    EXPECT_EQ(sobre.LbNome_Empresa->y(), yEmpresa - 30);
    EXPECT_EQ(sobre.Image_vizidedaziz->y(), yLogo - 30);
    EXPECT_EQ(sobre.windowTitle(), QStringLiteral("Vemo® q5 - Tessel™"));

    QTest::keyClick(&sobre, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(sobre.isVisible());
}

TEST(Abertura, TheAboutBoxLinesNeitherOverlapNorLeaveALargeGap)
{
    TFrmAbertura sobre;
    SetTag(&sobre, 1);
    sobre.show();
    // What shows under the picture's band (which ends at y = 320 on the
    // left), top to bottom.
    QList<QWidget*> partes;
    // isVisible() drops what the About box hides. The picture is left out because the gap check
    // below accounts for its band by starting at 320.
    for (QWidget* w : sobre.findChildren<QWidget*>())
        if (w->isVisible() && w != sobre.Image_Vemoq5_Entrada)
            partes << w;
    std::sort(partes.begin(), partes.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    // With too few parts the loops below would pass without checking anything.
    ASSERT_GE(partes.size(), 5);
    for (int i = 0; i < partes.size(); ++i) {
        SCOPED_TRACE(partes[i]->objectName().toStdString());
        EXPECT_TRUE(sobre.rect().contains(partes[i]->geometry()));
        // Starting at i + 1 compares each pair once and never a widget with itself.
        for (int j = i + 1; j < partes.size(); ++j)
            EXPECT_FALSE(partes[i]->geometry().intersects(partes[j]->geometry())) << partes[j]->objectName().toStdString();
        if (auto* l = qobject_cast<QLabel*>(partes[i]); l && !l->text().isEmpty()) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << "the whole text shows";
            EXPECT_LE(l->fontMetrics().height(), l->height());
        }
    }
    // fim is the lowest bottom edge reached so far, which needs the sort by y. After a widget
    // ending at 369, one starting at 400 leaves 31 and passes; one at 410 leaves 41 and fails.
    int fim = 320;
    for (QWidget* w : partes) {
        EXPECT_LE(w->y() - fim, 40) << "empty band above " << w->objectName().toStdString();
        // The maximum keeps a short widget from pulling the edge back up when a taller one stands
        // beside it.
        fim = std::max(fim, w->geometry().bottom());
    }
    EXPECT_LE(sobre.height() - fim, 40) << "empty band at the bottom";
}

TEST(Abertura, StatusTextGoesToTheSplashOfTheStartUp)
{
    TFrmAbertura splash;
    // The global points at a local object, so it is cleared before splash goes out of scope; the
    // last call then runs with no splash.
    FrmAbertura = &splash;
    pMostraStatusAbertura(QStringLiteral("Atualizando seu Sistema. Aguarde...    rpt_aso.so"));
    FrmAbertura = nullptr;
    EXPECT_EQ(splash.LbUpdate->text(), QStringLiteral("Atualizando seu Sistema. Aguarde...    rpt_aso.so"));
    pMostraStatusAbertura(QStringLiteral("sem splash")); // nothing to write into
}

// The controls are created and laid out in the same order, which decides the neighbour each arrow
// test expects.
class Setas : public ::testing::Test {
protected:
    QWidget form;
    QLineEdit* a = new QLineEdit(&form);
    QLineEdit* b = new QLineEdit(&form);
    QComboBox* combo = new QComboBox(&form);
    QCheckBox* check = new QCheckBox(&form);
    QPlainTextEdit* memo = new QPlainTextEdit(&form);
    QPushButton* botao = new QPushButton(QStringLiteral("Ok"), &form);

    void SetUp() override
    {
        pInstalaAppMessage();
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(combo),
                           static_cast<QWidget*>(check), static_cast<QWidget*>(memo), static_cast<QWidget*>(botao)})
            layout->addWidget(w);
        combo->addItems({QStringLiteral("um"), QStringLiteral("dois")});
        form.show();
        QApplication::setActiveWindow(&form);
        // Without an active window QApplication::focusWidget() would be null and the focus checks
        // would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Returns the widget that has the focus once the key has been handled; keyClick delivers the
    // events before it returns.
    QWidget* depoisDe(QWidget* w, Qt::Key key)
    {
        w->setFocus();
        QTest::keyClick(w, key);
        return QApplication::focusWidget();
    }
};

TEST_F(Setas, MoveTheFocusInPlainEditsAndCheckBoxes)
{
    EXPECT_EQ(depoisDe(a, Qt::Key_Down), b);
    EXPECT_EQ(depoisDe(b, Qt::Key_Up), a);
    EXPECT_EQ(depoisDe(check, Qt::Key_Down), memo);
}

TEST_F(Setas, KeepTheirMeaningInCombosMemosAndButtons)
{
    // Starting at 0 leaves an item below, so the move to 1 shows that the combo itself received
    // the key.
    combo->setCurrentIndex(0);
    EXPECT_EQ(depoisDe(combo, Qt::Key_Down), combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(depoisDe(memo, Qt::Key_Up), memo);
    // A button handles its arrows itself; the hook leaves them to it.
    botao->setFocus();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // The hook is called directly and the button never gets the event, so false and the unchanged
    // focus are the hook's result alone.
    EXPECT_FALSE(pAppMessage(botao, &up));
    EXPECT_EQ(QApplication::focusWidget(), botao);
}

class InstanciaUnica : public ::testing::Test {
protected:
    // The random part keeps parallel runs and an installed copy from sharing this lock.
    const QString nome = QStringLiteral("VemoQ5-teste-") + QUuid::createUuid().toString(QUuid::Id128);

    void TearDown() override
    {
        pLiberaInstanciaUnica();
        QFile::remove(fArquivoInstanciaUnica(nome));
    }
};

TEST_F(InstanciaUnica, ASecondCopyIsRefusedUntilTheFirstLetsGo)
{
    ASSERT_TRUE(fIniciaInstanciaUnica(nome));
    QLockFile outra(fArquivoInstanciaUnica(nome));
    // Zero turns off expiry by age, so only a release or a dead owner frees the lock.
    outra.setStaleLockTime(0);
    EXPECT_FALSE(outra.tryLock(0));
    pLiberaInstanciaUnica();
    EXPECT_TRUE(outra.tryLock(0));
    outra.unlock();
}

TEST_F(InstanciaUnica, ALockLeftByACrashedCopyIsTakenOver)
{
    // The lock of a process that no longer runs, on this machine.
    QProcess morto;
    morto.start(QStringLiteral("true"), {});
    ASSERT_TRUE(morto.waitForStarted());
    // Read before waitForFinished(), since QProcess reports 0 once the process has ended.
    const qint64 pid = morto.processId();
    ASSERT_TRUE(morto.waitForFinished());
    QFile lock(fArquivoInstanciaUnica(nome));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Follows QLockFile's layout of process id, application name and host name, one per line; the
    // host name lets the id be checked on this machine.
    lock.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
               + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();

    EXPECT_TRUE(fIniciaInstanciaUnica(nome));
}

} // namespace
