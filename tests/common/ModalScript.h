#pragma once
// Drives a modal dialog from inside its own event loop: the script runs on
// the first turn of the loop with the dialog that is then modal, and must
// close it (accept, reject or a button click).

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace cx::test {

// Schedules script to run once the next modal dialog is up.
inline void WhenModal(std::function<void(QDialog&)> script)
{
    QTimer::singleShot(0, [script] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        script(*dlg);
        // A script that forgot to close the dialog must not hang the test.
        if (dlg->isVisible())
            dlg->reject();
    });
}

} // namespace cx::test
