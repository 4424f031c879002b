#pragma once
// The application object. Every event passes through notify; an exception
// that escapes an event handler (a model's math error, a file that cannot be
// read, a store that cannot be written) is shown in an error box with its
// text, and the program goes on with the next event.

#include <QApplication>

namespace cx {

class IPlatform;

class TChlorvexApp : public QApplication {
    Q_OBJECT
public:
    TChlorvexApp(int& argc, char** argv);

    // Where the error boxes go (the main window's platform).
    void SetPlatform(IPlatform* platform) { m_platform = platform; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers one event through app's own notify, reporting any exception
    // to platform (or stderr without one). Returns false for a failed event.
    static bool GuardedNotify(QApplication& app, QObject* receiver, QEvent* event, IPlatform* platform);

private:
    IPlatform* m_platform = nullptr;
};

} // namespace cx
