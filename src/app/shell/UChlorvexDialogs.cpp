// Main window: the graph options, help, documentation and about commands.
#include "shell/UChlorvex.h"

#include "workspace/OptionsAndGraph.h"
#include "ui/Platform.h"
#include "dialogs/UAbout.h"
#include "dialogs/UDocPath.h"
#include "dialogs/UGraphOptions.h"
#include "dialogs/UHelp.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

namespace cx {

void TFrmChlorvex::ConnectDialogCommands()
{
    auto connectItem = [this](const char* name, void (TFrmChlorvex::*slot)()) {
        if (QAction* a = menuBar()->findChild<QAction*>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
    };
    connectItem("mnu_graphs", &TFrmChlorvex::GraphOptions);
    connectItem("mnu_help_docs", &TFrmChlorvex::Documentation);
    connectItem("mnu_help_about", &TFrmChlorvex::About);

    // F1: help on the page being looked at.
    auto* f1 = new QAction(QStringLiteral("Help on this page"), this);
    f1->setObjectName(QStringLiteral("act_help_page"));
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    addAction(f1);
    connect(f1, &QAction::triggered, this, &TFrmChlorvex::HelpOnCurrentPage);
}

void TFrmChlorvex::GraphOptions()
{
    TFrmGraphOptions dlg(this);
    if (dlg.execute(*CXoptions))
        GraphOptionsChanged();
}

int TFrmChlorvex::HelpContext() const
{
    // The context of the page selected last in the panel shown; the window's own otherwise.
    const TWorkspace* w = Workspace(CurrentModel());
    return w ? w->HelpContext() : TFrmHelp::ContentsContext;
}

void TFrmChlorvex::HelpContents()
{
    TFrmHelp::Open(this, TFrmHelp::ContentsContext);
}

void TFrmChlorvex::HelpOnCurrentPage()
{
    TFrmHelp::Open(this, HelpContext());
}

void TFrmChlorvex::Documentation()
{
    TCXoptions& o = *CXoptions;
    // The manual printed from the help comes with the program: use it until
    // the user names another copy.
    if (!QFileInfo(o.GetDocPath()).isFile()) {
        const QString installed = TFrm_docPath::InstalledManual(
            m_manualFoldersSet ? m_manualFolders : TFrm_docPath::ManualFolders(QCoreApplication::applicationDirPath()));
        if (!installed.isEmpty())
            o.SetDocPath(installed);
    }
    if (!QFileInfo(o.GetDocPath()).isFile()) {
        TFrm_docPath dlg(m_platform, this);
        dlg.execute(o);
    }
    const QString path = o.GetDocPath();
    if (!QFileInfo(path).isFile()) {
        m_platform.ShowError(this, QStringLiteral("Can't find Chlorvex.pdf "));
        return;
    }
    if (m_platform.OpenDocument(path)) {
        o.SetDocPathSet(true);
        return;
    }
    // The next time the file is missing the dialog starts from the first-use texts.
    o.SetDocPathSet(false);
    // The desktop found no program for PDF files (or the one it found would
    // not start). The manual is there: say where, so that the user can open
    // it with a program of their choice, and offer the help instead.
    const bool help = m_platform.AskYesNo(
        this,
        QStringLiteral("The manual could not be opened: no application on this system opens PDF files.\n\n"
                       "Show the help topics instead?"),
        QStringLiteral("The manual is %1").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    if (help)
        HelpContents();
}

void TFrmChlorvex::About()
{
    TFrm_About dlg(this);
    dlg.execute();
}

} // namespace cx
