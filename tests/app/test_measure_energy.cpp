// Measurements on the energy panel: canopy temperatures against air
// temperature imported on the instantaneous temperature page, drawn, their
// agreement shown, and nothing to import on the energy-flux plot.
#include "figures/EnergyFigures.h"
#include "shell/Measurements.h"
#include "test_energy_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace cx::test {
namespace {

class MeasureEnergy : public EnergyTest {
protected:
    bool ImportEnabled()
    {
        w->Measurements()->UpdateMenu();
        return w->menuBar()->findChild<QAction*>(QStringLiteral("mnu_measure_import"))->isEnabled();
    }
};

TEST_F(MeasureEnergy, CanopyTemperaturesOnTheTemperaturePage)
{
    Model(TEnergyWorkspace::M_InstEnergy);
    EXPECT_FALSE(ImportEnabled());
    Model(TEnergyWorkspace::M_InstTemp);
    auto st = ws->PageState(QString::fromLatin1(kEnergyInstPage));
    st.Set(QStringLiteral("x"), QStringLiteral("temperature"));
    st.SetOn(QStringLiteral("diff"), false);
    ws->ApplyPageState(st);
    ASSERT_TRUE(ImportEnabled());

    QFile f(QStringLiteral(CHLORVEX_EXAMPLES_DIR "/canopy-temperature.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QApplication::clipboard()->setText(QString::fromUtf8(f.readAll()).section('\n', 5));
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QPushButton*>(QStringLiteral("Btn_measure_paste"))->click();
        d->findChild<QDialogButtonBox*>(QStringLiteral("BB_measure"))->button(QDialogButtonBox::Ok)->click();
    });
    w->menuBar()->findChild<QAction*>(QStringLiteral("mnu_measure_import"))->trigger();

    const auto& series = w->Document().Companion(2).measurements;
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].variable, "temperature");
    EXPECT_TRUE(series[0].sdColumn == "sd");
    TKVGraph2& g = G(QStringLiteral("Gr_E_s"));
    EXPECT_TRUE(g.ShowUserData);
    EXPECT_EQ(g.NoUserDataPts, int(series[0].points.size()));
    const QString stats = ws->Headline();
    EXPECT_TRUE(stats.contains(QStringLiteral("Set 1, canopy temperature: n = %1").arg(series[0].points.size())))
        << stats.toStdString();
    // The model at its defaults follows the rise of the synthetic points
    // (made with other conductances, so not exactly).
    const TMeasureStats agreement = w->Measurements()->SeriesStats(series[0], ws->PageState(QString::fromLatin1(kEnergyInstPage)));
    EXPECT_GT(agreement.r2, 0.9);
    EXPECT_TRUE(w->Dirty(2));
}

} // namespace
} // namespace cx::test
