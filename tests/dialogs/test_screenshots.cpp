// Pictures of the dialogs for a person to look at: written only when
// CHLORVEX_SHOTS names a folder.
#include "settings/CXoptions.h"
#include "ScriptedPlatform.h"
#include "dialogs/UAbout.h"
#include "dialogs/UDocPath.h"
#include "dialogs/UGraphOptions.h"
#include "dialogs/UHelp.h"

#include <QDir>
#include <QRadioButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace cx::test {
namespace {

TEST(DialogPictures, WrittenOnRequest)
{
    // The folder comes only from the environment; when it is unset the test is skipped rather than
    // failed, so ordinary runs write no files.
    const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set CHLORVEX_SHOTS to a folder to write the pictures";
    QDir().mkpath(dir);
    // One options object is shared by every block below, and the blocks run in order: the second
    // doc-path picture depends on the flag and path set just before it.
    TCXoptions o;
    {
        TFrmGraphOptions d;
        // The options are loaded before the first picture, so the dialog shows the options' state
        // rather than its own starting values.
        d.LoadSets(o);
        d.grab().save(dir + "/graph_options_screen.png");
        d.findChild<QRadioButton*>("RB_Clipboard")->click();
        d.grab().save(dir + "/graph_options_clipboard.png");
    }
    {
        TScriptedPlatform platform;
        TFrm_docPath d(platform);
        d.Prepare(o);
        d.grab().save(dir + "/docpath_first.png");
    }
    {
        // Only the shared options change between the two doc-path blocks, with a path now set, so
        // any difference between the two pictures comes from Prepare.
        o.SetDocPathSet(true);
        o.SetDocPath("/home/user/Documents/Chlorvex.pdf");
        TScriptedPlatform platform;
        TFrm_docPath d(platform);
        d.Prepare(o);
        d.grab().save(dir + "/docpath_problem.png");
    }
    {
        TFrm_About d;
        d.grab().save(dir + "/about.png");
    }
    for (int c : {10, 111, 206}) {
        TFrmHelp h;
        h.ShowTopic(c);
        h.show();
        // Each topic number gives two files, for example topic 10 gives help_10.png at the shown
        // size and help_10_full.png after the resize.
        h.grab().save(dir + QStringLiteral("/help_%1.png").arg(c));
        // The whole page at once, to read the equations and tables.
        h.resize(760, 2600);
        h.grab().save(dir + QStringLiteral("/help_%1_full.png").arg(c));
    }
}

} // namespace
} // namespace cx::test
