#include "shell/ChlorvexApp.h"

#include "document/ExceptionText.h"
#include "ui/Platform.h"

#include <QWidget>

#include <cstdio>

namespace cx {

TChlorvexApp::TChlorvexApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Chlorvex"));
    // No display name: the platform would append it to every window title,
    // and the caption already begins with the program's name.
    setOrganizationName(QStringLiteral("Orsek"));
    setDesktopFileName(QStringLiteral("chlorvex"));
}

bool TChlorvexApp::notify(QObject* receiver, QEvent* event)
{
    return GuardedNotify(*this, receiver, event, m_platform);
}

bool TChlorvexApp::GuardedNotify(QApplication& app, QObject* receiver, QEvent* event, IPlatform* platform)
{
    try {
        return app.QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = CurrentExceptionText();
        if (platform)
            platform->ShowError(QApplication::activeWindow(), text);
        else
            std::fprintf(stderr, "Chlorvex: %s\n", qPrintable(text));
        return false;
    }
}

} // namespace cx
