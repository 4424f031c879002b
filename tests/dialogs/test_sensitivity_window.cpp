// The sensitivity and uncertainty windows on the default sets: the tornado
// of the daily page for both sets, Sobol indices on worker threads whose
// Cancel keeps the results shown, the band of a curve, and what Save graph,
// Save data and Print write.
#include "MeasureSets.h"
#include "ScriptedPlatform.h"
#include "dialogs/USensitivity.h"
#include "dialogs/UUncertainty.h"
#include "graph/widget/KVGraph2.h"
#include "measure/MeasureFit.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace cx {
namespace {

// The shared default sets are changed in one entry of the second day set only. The later check
// that the tornado's two series are not equal depends on this difference.
struct Sets : test::Sets {
    Sets()
    {
        // Set 2 a little more light-efficient, so that the tornado's two
        // sets differ.
        FindEntry("al_amb_15")->SetShown(day[1], 60);
    }
};

// The page is looked up by its identifier and the result is dereferenced without a check, so the
// name passed must be a page that exists. The page's default state is returned.
TPageState State(const char* page)
{
    return DefaultPageState(FindFigurePage(QString::fromLatin1(page))->info);
}

template <class W>
bool WaitIdle(const W& w, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (w.Running() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !w.Running();
}

// Tick only the named parameters of a window's table.
void Tick(QTableWidget* t, const QStringList& ids)
{
    // Column 0 holds the check box and column 1 carries the parameter identifier under
    // Qt::UserRole + 1. Every row not in the list is unchecked, so afterwards the ticked set is
    // exactly the list.
    for (int r = 0; r < t->rowCount(); ++r)
        t->item(r, 0)->setCheckState(ids.contains(t->item(r, 1)->data(Qt::UserRole + 1).toString()) ? Qt::Checked
                                                                                                    : Qt::Unchecked);
}

QString Shots()
{
    // Callers save pictures only when this is non-empty, so the window tests behave the same with
    // or without the folder.
    const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS");
    return dir.isEmpty() ? QString() : dir;
}

TEST(SensitivityWindow, TornadoOfTheDailyPageForBothSets)
{
    const Sets s;
    TScriptedPlatform platform;
    TFrmSensitivity w(platform, s.In(), State("daily-carbon"));
    w.show();
    w.SetOutput(QStringLiteral("dw"));
    w.Run();
    const TBarChartData& c = w.Chart();
    ASSERT_EQ(c.series.size(), 2u);
    // p is the photosynthesis model's count of analysis parameters. The chart must have one label
    // per parameter, and the results table one row per parameter.
    const std::size_t p = AnalysisParameters(TModel::Photosynthesis).size();
    ASSERT_EQ(std::size_t(c.labels.size()), p);
    // Largest first, zeros at the end; the sets differ where they differ.
    const auto mag = [&](int i) {
        // For each bar, the larger magnitude of the two sets is taken, so the ordering checked
        // below ranks the bars over both series together.
        return std::max(std::abs(c.series[0].value[std::size_t(i)]), std::abs(c.series[1].value[std::size_t(i)]));
    };
    for (int i = 1; i < int(p); ++i)
        EXPECT_GE(mag(i - 1), mag(i));
    // The last bar is exactly zero, so at least one parameter has no effect at all on dw.
    EXPECT_EQ(mag(int(p) - 1), 0.0);
    EXPECT_NE(c.series[0].value, c.series[1].value);
    auto* table = w.findChild<QTableWidget*>("Tbl_sens_results");
    ASSERT_EQ(table->rowCount(), int(p));
    EXPECT_TRUE(w.findChild<QLabel*>("Lbl_sens_evaluations")->text().contains("49 model evaluations"));
    // Every control is named.
    for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(child->objectName().isEmpty()) << child->metaObject()->className();
    if (!Shots().isEmpty())
        w.grab().save(Shots() + "/sensitivity_tornado.png");
}

TEST(SensitivityWindow, SobolOnThreadsAndCancelKeepsTheResults)
{
    const Sets s;
    TScriptedPlatform platform;
    TFrmSensitivity w(platform, s.In(), State("daily-carbon"));
    w.show();
    w.SetMethod(TFrmSensitivity::Sobol);
    auto* params = w.findChild<QTableWidget*>("Tbl_sens_params");
    // Five parameters are ticked, and Rd_ref is among them so that one parameter is expected to
    // have no share.
    Tick(params, {"Pm_ref", "al_amb_15", "th", "mu_ref", "Rd_ref"});
    w.findChild<QSpinBox*>("SE_sens_n")->setValue(256);
    w.findChild<QSpinBox*>("SE_sens_threads")->setValue(2);
    // With five parameters ticked, p + 2 = 7, and 7 x 256 = 1,792, which is the text shown.
    EXPECT_EQ(w.EvaluationsText(), "(p + 2) N = 7 x 256 = 1,792 model evaluations");
    w.Run();
    ASSERT_TRUE(WaitIdle(w));
    const TBarChartData first = w.Chart();
    ASSERT_EQ(first.labels.size(), 5);
    ASSERT_EQ(first.series.size(), 2u);
    // The parameter the daily growth ignores comes last with no share.
    EXPECT_EQ(first.labels.last(), QString::fromUtf8(FindEntry("Rd_ref")->symbol));
    EXPECT_NEAR(first.series[1].value.back(), 0, 1e-12);
    // With five parameters ticked there are five lower bounds for the first series, one per bar.
    EXPECT_EQ(first.series[0].lo.size(), 5u);
    if (!Shots().isEmpty())
        w.grab().save(Shots() + "/sensitivity_sobol.png");
    // The exported CSV is kept before the cancelled run, so the later comparison shows that the
    // cancel replaced neither the chart nor the data export.
    const QString csv = w.DataCsv();

    // A long run cancelled at once: the results shown stay as they were.
    Tick(params, {"Pm_ref", "al_amb_15", "th", "mu_ref", "Rd_ref", "k", "Yw"});
    // 1 << 18 = 262144 samples with seven parameters ticked gives (7 + 2) x 262144 = 2,359,296
    // evaluations. That is long enough that the run is still going when Cancel comes right after
    // Run.
    w.findChild<QSpinBox*>("SE_sens_n")->setValue(1 << 18);
    w.Run();
    // Run returns while the work goes on; the cancel below depends on this.
    ASSERT_TRUE(w.Running());
    w.Runner()->Cancel();
    ASSERT_TRUE(WaitIdle(w));
    // Seven parameters were ticked for this run, so labels equal to the earlier five show that the
    // cancelled run left nothing of its own in the chart.
    EXPECT_EQ(w.Chart().labels, first.labels);
    EXPECT_EQ(w.Chart().series[0].value, first.series[0].value);
    EXPECT_EQ(w.DataCsv(), csv);
    EXPECT_TRUE(w.findChild<QLabel*>("Lbl_sens_message")->text().startsWith("Cancelled"));
}

TEST(SensitivityWindow, SavesGraphDataAndPrints)
{
    const Sets s;
    TScriptedPlatform platform;
    // This window is never shown; saving and printing are checked on it without showing it.
    TFrmSensitivity w(platform, s.In(), State("energy-inst"));
    w.SetOutput(QStringLiteral("tc-ta"));
    w.Run();
    QTemporaryDir dir;
    struct Case {
        const char* file;
        QByteArray start;
    } pictures[] = {{"t.svg", "<?xml"}, {"t.pdf", "%PDF"}, {"t.png", "\x89PNG"}};
    for (const Case& c : pictures) {
        SCOPED_TRACE(c.file);
        // The path is queued on the scripted platform before SaveGraph, and the file is then read
        // from that path, so the two steps must stay in this order.
        platform.QueueSave(dir.filePath(c.file));
        w.SaveGraph();
        QFile f(dir.filePath(c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.start));
    }
    platform.QueueSave(dir.filePath("t.csv"));
    w.SaveData();
    QFile csv(dir.filePath("t.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // The header names the columns of set 1 first.
    EXPECT_TRUE(lines[0].startsWith("Parameter,Caption,Set 1 value,Set 1 elasticity"));
    // The expected line count is tied to the energy model's parameter count, so adding a parameter
    // to the analysis changes this number.
    EXPECT_EQ(lines.size(), qsizetype(AnalysisParameters(TModel::Energy).size()) + 2);
    if (!Shots().isEmpty()) {
        platform.QueueSave(Shots() + "/sensitivity_chart_file.png");
        w.SaveGraph();
    }
    platform.QueuePrintToPdf(dir.filePath("print.pdf"));
    // The printer output is sent to a PDF at the queued path, and the file's first bytes show that
    // a PDF was written there.
    w.Print();
    QFile printed(dir.filePath("print.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

TEST(UncertaintyWindow, BandOfTheDailyCurveFromRangesAndFromAFit)
{
    const Sets s;
    TScriptedPlatform platform;
    TFrmUncertainty w(platform, s.In(), State("daily-carbon"));
    w.show();
    // The sample count set here reappears in the exported CSV as the number of draws.
    w.findChild<QSpinBox*>("SE_unc_samples")->setValue(200);
    w.Run();
    ASSERT_TRUE(WaitIdle(w));
    const TFigure& f = w.Figure();
    ASSERT_EQ(f.curves.size(), 4);
    // The four curves are taken in the order base, median, lower bound and upper bound; the checks
    // below depend on this order.
    const std::vector<float>&base = f.curves[0].y, &median = f.curves[1].y, &lo = f.curves[2].y, &hi = f.curves[3].y;
    for (std::size_t i = 0; i < base.size(); ++i) {
        EXPECT_LE(lo[i], median[i]);
        EXPECT_LE(median[i], hi[i]);
    }
    // A band wider than 0.01 at the last point shows that the parameter ranges really spread the
    // output.
    EXPECT_GT(hi.back() - lo.back(), 0.01f);
    if (!Shots().isEmpty())
        w.grab().save(Shots() + "/uncertainty_band.png");
    QTemporaryDir dir;
    platform.QueueSave(dir.filePath("band.csv"));
    w.SaveData();
    QFile csv(dir.filePath("band.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.contains("Median of 200 draws"));
    EXPECT_TRUE(text.contains("97.5 %"));

    // After a fit: its estimates with their covariance.
    TFitResult fit;
    // A fit is built by hand: two parameters at their shown values in set 1, with standard errors
    // of 5 % of each estimate and a correlation of -0.5 between them.
    fit.ok = true;
    fit.page = QStringLiteral("daily-carbon");
    for (const char* name : {"Pm_ref", "mu_ref"}) {
        TFitParameterResult p;
        p.name = QString::fromLatin1(name);
        p.estimate = FindEntry(name)->Shown(s.day[0]);
        p.se = 0.05 * p.estimate;
        fit.parameters << p;
    }
    fit.correlation = {{1, -0.5}, {-0.5, 1}};
    // The fit is stored before the second window is built, so that window can take it as its
    // source.
    SetLastAcceptedFit(fit);
    TFrmUncertainty after(platform, s.In(), State("daily-carbon"));
    after.SetSource(TFrmUncertainty::Fit);
    after.Run();
    ASSERT_TRUE(WaitIdle(after));
    ASSERT_EQ(after.Figure().curves.size(), 4);
    // With the fit as source, the band at the last point lies below and above the base curve.
    EXPECT_LT(after.Figure().curves[2].y.back(), after.Figure().curves[0].y.back());
    EXPECT_GT(after.Figure().curves[3].y.back(), after.Figure().curves[0].y.back());
}

} // namespace
} // namespace cx
