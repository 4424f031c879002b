// Every page of both energy trees as the user sees it: drawn without an
// error at the designed size, every control inside its page, and, when
// CHLORVEX_GRAB_DIR names a folder, saved there as PNG to be looked at.
#include "test_energy_fixture.h"

#include <QDir>
#include <QPixmap>

namespace cx::test {
namespace {

TEST_F(EnergyTest, EveryPageDrawsAndFitsTheDesignedPanel)
{
    Plot(true, true);
    const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR");
    auto fits = [](QWidget* page, int code) {
        for (QWidget* c : page->findChildren<QWidget*>()) {
            if (c->isVisibleTo(page)) {
                EXPECT_TRUE(page->rect().contains(QRect(c->mapTo(page, QPoint(0, 0)), c->size())))
                    << code << " " << c->objectName().toStdString();
            }
        }
    };
    for (const TPageNode& n : TEnergyWorkspace::ParamsNodes()) {
        Params(n.code);
        fits(ws->ParamsPage(n.code), n.code);
        if (!dir.isEmpty())
            ws->grab().save(QDir(dir).filePath(QStringLiteral("eparams_%1.png").arg(n.code)));
    }
    for (const TPageNode& n : TEnergyWorkspace::ModelNodes()) {
        Model(n.code);
        fits(ws->ModelPage(n.code), n.code);
        if (!dir.isEmpty())
            ws->grab().save(QDir(dir).filePath(QStringLiteral("emodel_%1.png").arg(n.code)));
    }
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).empty());
}

} // namespace
} // namespace cx::test
