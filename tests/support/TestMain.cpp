// Entry point of every test executable: the Qt application object the suite
// needs (with widgets, the program's look of disabled links and its typing of
// dates), Qt's test mode for standard paths, then GoogleTest.
#include <QStandardPaths>
#include <gtest/gtest.h>

#ifdef VEMO_TEST_GUI
#include "platform/ui/DateTyping.h"
#include "platform/ui/LinkLook.h"

#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
#ifdef VEMO_TEST_GUI
    vemo::InstallLinkLook();
    vemo::InstallDateTyping();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
