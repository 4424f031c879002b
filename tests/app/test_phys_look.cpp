// Every page of both photosynthesis trees as the user sees it: drawn
// without an error at the designed size, and, when CHLORVEX_GRAB_DIR names a
// folder, saved there as PNG to be looked at.
#include "test_phys_fixture.h"

#include <QDir>
#include <QPixmap>

namespace cx::test {
namespace {

TEST_F(PhysTest, EveryPageDrawsAndFitsTheDesignedPanel)
{
    Plot(true, true);
    const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR");
    for (const TPageNode& n : TPhysWorkspace::ParamsNodes()) {
        Params(n.code);
        QWidget* page = ws->ParamsPage(n.code);
        for (QWidget* c : page->findChildren<QWidget*>()) {
            if (c->isVisibleTo(page)) {
                EXPECT_TRUE(page->rect().contains(c->mapTo(page, c->rect().bottomRight())))
                    << n.code << " " << c->objectName().toStdString();
            }
        }
        if (!dir.isEmpty())
            ws->grab().save(QDir(dir).filePath(QStringLiteral("params_%1.png").arg(n.code)));
    }
    for (const TPageNode& n : TPhysWorkspace::ModelNodes()) {
        Model(n.code);
        // The optimal-profile page's sweep may end after the drawing returns.
        ASSERT_TRUE(ws->WaitForOptimalSweep());
        QWidget* page = ws->ModelPage(n.code);
        for (QWidget* c : page->findChildren<QWidget*>()) {
            if (c->isVisibleTo(page)) {
                EXPECT_TRUE(page->rect().contains(c->mapTo(page, c->rect().bottomRight())))
                    << n.code << " " << c->objectName().toStdString();
            }
        }
        if (!dir.isEmpty())
            ws->grab().save(QDir(dir).filePath(QStringLiteral("model_%1.png").arg(n.code)));
    }
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).empty());
}

} // namespace
} // namespace cx::test
