// Start-up choices of the desktop program: the splash can be left out, and
// the window carries the program's icon.
#include "AppFixture.h"
#include "dialogs/USplash.h"


namespace cx::test {
namespace {

class StartupOptions : public AppTest {};

TEST_F(StartupOptions, NoSplashStartsWithoutTheSplashOrItsWait)
{
    // With the splash the start waits for it (the scripted clock says so);
    // without, nothing waits and no splash is ever made.
    for (bool show : {true, false}) {
        platform.waits.clear();
        int splashesSeen = 0;
        platform.onWait = [&] { splashesSeen += int(w->findChildren<TFrmSplash*>().size()); };
        w = std::make_unique<TFrmChlorvex>(platform, StorePath(), false);
        w->SetShowSplash(show);
        w->Start();
        EXPECT_EQ(!platform.waits.isEmpty(), show) << show;
        EXPECT_EQ(splashesSeen > 0, show) << show;
        EXPECT_TRUE(w->findChildren<TFrmSplash*>().isEmpty());
        EXPECT_TRUE(w->isVisible());
        w.reset();
    }
    platform.onWait = {};
}

TEST_F(StartupOptions, TheWindowHasTheProgramsIcon)
{
    TFrmChlorvex& win = Start();
    EXPECT_FALSE(win.windowIcon().isNull());
    EXPECT_FALSE(win.windowIcon().pixmap(32, 32).isNull());
}

} // namespace
} // namespace cx::test
