// main() for the widget and window tests: one QApplication for the process,
// the offscreen platform unless the caller chose another, and a fixed "C"
// locale so that number and date formats do not depend on the machine.
// Built with CHLORVEX_TEST_GUI_ONLY for tests of layers without widgets: a
// QGuiApplication instead, so that they link no QtWidgets.
#ifdef CHLORVEX_TEST_GUI_ONLY
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
    TTestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
