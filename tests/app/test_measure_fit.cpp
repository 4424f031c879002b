// Fitting a page's parameters from the window: the parameters offered with
// their controls' ranges as bounds, the fit in a worker thread, Accept
// writing the estimates as the controls show them into controls, model and
// saved file, Revert giving the old values back, Cancel changing nothing.
#include "ModalScript.h"
#include "dialogs/UFitParameters.h"
#include "dialogs/UMeasureImport.h"
#include "graph/widget/KVGraph2.h"
#include "figures/PhysFigures.h"
#include "measure/MeasurePages.h"
#include "shell/Measurements.h"
#include "test_phys_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace cx::test {
namespace {

const QStringList kLeafFit{QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15"), QStringLiteral("th")};

class MeasureFit : public PhysTest {
protected:
    void SetUp() override
    {
        PhysTest::SetUp();
        Model(TPhysWorkspace::M_Leaf);
        const auto st = PageStateFromText(FindFigurePage(physpage::Leaf)->info,
                                          QStringLiteral("sets=1 x=ppf gross=on net=off respiration=off"));
        Plot(true, false);
        ws->ApplyPageState(*st);
    }
    void Trigger(const char* name)
    {
        w->Measurements()->UpdateMenu();
        QAction* a = w->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    // A table pasted into the import dialog (columns ppf, gross), set 1.
    void Paste(const QString& table)
    {
        QApplication::clipboard()->setText(table);
        WhenModal([](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("Btn_measure_paste"))->click();
            d.findChild<QDialogButtonBox*>(QStringLiteral("BB_measure"))->button(QDialogButtonBox::Ok)->click();
        });
        Trigger("mnu_measure_import");
    }
    void PasteExample()
    {
        QFile f(QStringLiteral(CHLORVEX_EXAMPLES_DIR "/leaf-light-response.csv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Without its comment lines: the header row comes first.
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        Paste(lines.mid(5).join('\n'));
        ASSERT_EQ(w->Document().Companion(1).measurements.size(), 1u);
    }
    // Runs the fit dialog: ticks names, fits, then finish(dialog).
    void Fit(const QStringList& names, std::function<void(TFrmFitParameters&)> finish)
    {
        bool ran = false;
        WhenModal([&](QDialog& d) {
            auto& f = static_cast<TFrmFitParameters&>(d);
            ran = true;
            for (const QString& n : names)
                f.SetTicked(n, true);
            f.findChild<QPushButton*>(QStringLiteral("Btn_fit_run"))->click();
            EXPECT_TRUE(f.Running());
            // The window goes on while the worker fits.
            for (int i = 0; i < 600 && f.Running(); ++i)
                QTest::qWait(100);
            ASSERT_FALSE(f.Running());
            finish(f);
        });
        Trigger("mnu_measure_fit");
        EXPECT_TRUE(ran);
    }
    double ModelValue(const QString& name) const
    {
        double v = 0;
        EXPECT_TRUE(GetParameter(w->PcDay(1), name, v));
        return v;
    }
    QString Ctl(const QString& name) const { return QStringLiteral("SSE_P_%1_1").arg(name); }
};

TEST_F(MeasureFit, OffersTheCurvesParametersWithTheirControlsRanges)
{
    PasteExample();
    bool ran = false;
    WhenModal([&](QDialog& d) {
        ran = true;
        auto& f = static_cast<TFrmFitParameters&>(d);
        QStringList offered;
        for (const TFitParameterInfo& p : f.Offered()) {
            offered << p.name;
            auto* c = qobject_cast<TSSpinEdit*>(ws->Control(Ctl(p.name)));
            if (!c)
                continue;
            EXPECT_FLOAT_EQ(float(p.lower), c->MinValue()) << p.name.toStdString();
            EXPECT_FLOAT_EQ(float(p.upper), c->MaxValue()) << p.name.toStdString();
        }
        for (const QString& n : kLeafFit)
            EXPECT_TRUE(offered.contains(n)) << n.toStdString();
    });
    Trigger("mnu_measure_fit");
    EXPECT_TRUE(ran);
}

TEST_F(MeasureFit, AcceptWritesTheValuesTheControlsShowRevertGivesTheOldOnesBack)
{
    PasteExample();
    w->SetChanged(false);
    QMap<QString, double> before;
    for (const QString& n : kLeafFit)
        before[n] = Value(Ctl(n));

    TFitResult result;
    std::vector<double> accepted;
    TMeasureStats roundedStats;
    Fit(kLeafFit, [&](TFrmFitParameters& f) {
        result = f.Result();
        accepted = f.AcceptedValues();
        roundedStats = f.RoundedStats();
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_TRUE(result.converged);
        f.findChild<QPushButton*>(QStringLiteral("Btn_fit_accept"))->click();
    });
    ASSERT_EQ(accepted.size(), 3u);
    EXPECT_TRUE(w->Dirty(1));
    // The synthetic data were made with Pm_ref 32, al_amb_15 42, th 0.82.
    EXPECT_NEAR(result.parameters[0].estimate, 32, 3 * result.parameters[0].se + 1);
    for (int k = 0; k < 3; ++k) {
        const QString& n = result.parameters[k].name;
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(accepted[std::size_t(k)],
                  TFrmFitParameters::RoundToControl(result.parameters[k].estimate, FindFitParameter(n)->step));
        // Control, model and the next drawing all hold the reported value.
        EXPECT_FLOAT_EQ(float(Value(Ctl(n))), float(accepted[std::size_t(k)]));
        EXPECT_NEAR(ModelValue(n), accepted[std::size_t(k)], 1e-6 * std::max(1.0, accepted[std::size_t(k)]));
    }
    // The agreement under the graph is the one reported at the shown values.
    const QString label = ws->Headline();
    EXPECT_TRUE(label.contains(QStringLiteral("RSS = %1").arg(QString::number(roundedStats.rss, 'g', 4))))
        << label.toStdString();

    // Saved and read back: the same values.
    const QString sim = Sims("fitted.cxp");
    platform.QueueSave(sim);
    w->SaveAs();
    Type(Ctl(QStringLiteral("Pm_ref")), QStringLiteral("10"));
    w->SetChanged(false);
    platform.QueueOpen(sim);
    w->Open();
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(float(Value(Ctl(result.parameters[k].name))), float(accepted[std::size_t(k)]));

    // Revert: an Accept of this session only (the file was reopened), so
    // fit and accept again, then revert to the values before.
    for (const QString& n : kLeafFit)
        Type(Ctl(n), QString::number(before[n]));
    Fit(kLeafFit, [](TFrmFitParameters& f) { f.findChild<QPushButton*>(QStringLiteral("Btn_fit_accept"))->click(); });
    Trigger("mnu_measure_revert");
    for (const QString& n : kLeafFit) {
        EXPECT_FLOAT_EQ(float(Value(Ctl(n))), float(before[n])) << n.toStdString();
        EXPECT_NEAR(ModelValue(n), before[n], 1e-6 * std::max(1.0, before[n]));
    }

    // An Accept is a step of the Edit menu's history as well.
    Fit(kLeafFit, [](TFrmFitParameters& f) { f.findChild<QPushButton*>(QStringLiteral("Btn_fit_accept"))->click(); });
    QAction* undo = w->findChild<QAction*>(QStringLiteral("mnu_undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->text().contains(QStringLiteral("Fit"))) << undo->text().toStdString();
    undo->trigger();
    for (const QString& n : kLeafFit)
        EXPECT_FLOAT_EQ(float(Value(Ctl(n))), float(before[n])) << n.toStdString();
}

TEST_F(MeasureFit, CancelChangesNothing)
{
    PasteExample();
    w->SetChanged(false);
    const double pm = Value(Ctl(QStringLiteral("Pm_ref")));
    Fit(kLeafFit, [](TFrmFitParameters& f) { f.findChild<QPushButton*>(QStringLiteral("Btn_fit_cancel"))->click(); });
    EXPECT_EQ(Value(Ctl(QStringLiteral("Pm_ref"))), pm);
    EXPECT_FALSE(w->Dirty(1));
    w->Measurements()->UpdateMenu();
    EXPECT_FALSE(w->menuBar()->findChild<QAction*>(QStringLiteral("mnu_measure_revert"))->isEnabled());
}

TEST_F(MeasureFit, FewerPointsThanParametersIsSaidAndNothingCanBeAccepted)
{
    Paste(QStringLiteral("ppf,gross\n100,5\n400,14\n"));
    Fit(kLeafFit, [](TFrmFitParameters& f) {
        EXPECT_FALSE(f.Result().ok);
        const QString text = f.findChild<QLabel*>(QStringLiteral("Lbl_fit_summary"))->text();
        EXPECT_TRUE(text.contains(QStringLiteral("needs at least 4 points"))) << text.toStdString();
        EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("Btn_fit_accept"))->isEnabled());
    });
}


// Before the first fit the residual plot has no points and no curve, only
// its axes: the page's x and the residual.
TEST_F(MeasureFit, ResidualPlotBeforeTheFirstFitIsEmptyWithItsAxes)
{
    PasteExample();
    bool ran = false;
    WhenModal([&](QDialog& d) {
        ran = true;
        auto* g = d.findChild<TKVGraph2*>(QStringLiteral("Gr_fit_residuals"));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->NoCurves, 0);
        EXPECT_FALSE(g->ShowUserData);
        EXPECT_EQ(g->Title, QStringLiteral("Residuals"));
        TFigureInputs in;
        in.phys[0] = &w->PcDay(1);
        in.phys[1] = &w->PcDay(2);
        in.options = &w->Options();
        const TMeasurePage page = MeasurablePage(in, ws->PageState(physpage::Leaf));
        EXPECT_EQ(g->XLegend, page.xLegend);
        EXPECT_EQ(g->YLegend, QStringLiteral("Measured - model"));
        if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty())
            d.grab().save(dir + QStringLiteral("/fit-before.png"));
        d.reject();
    });
    Trigger("mnu_measure_fit");
    EXPECT_TRUE(ran);
}

// Points that cannot tell the parameters apart (no light: no parameter
// changes the gross rate) give estimates without standard errors; the
// dialog says why, as the command line does.
TEST_F(MeasureFit, StandardErrorsThatCannotBeComputedAreExplained)
{
    Paste(QStringLiteral("ppf,gross\n0,0.1\n0,0.2\n0,-0.1\n0,0.05\n0,0\n"));
    Fit(kLeafFit, [](TFrmFitParameters& f) {
        ASSERT_TRUE(f.Result().ok) << f.Result().message.toStdString();
        const QString why = QStringLiteral("The standard errors cannot be computed");
        ASSERT_TRUE(f.Result().message.contains(why)) << f.Result().message.toStdString();
        const QString summary = f.findChild<QLabel*>(QStringLiteral("Lbl_fit_summary"))->text();
        EXPECT_TRUE(summary.contains(why)) << summary.toStdString();
        auto* reason = f.findChild<QLabel*>(QStringLiteral("Lbl_fit_corr_reason"));
        EXPECT_TRUE(reason->isVisible());
        EXPECT_TRUE(reason->text().contains(why)) << reason->text().toStdString();
        auto* params = f.findChild<QTableWidget*>(QStringLiteral("Tbl_fit_params"));
        for (int r = 0; r < params->rowCount(); ++r)
            if (params->item(r, 7)->text() == QLatin1String("-")) {
                EXPECT_TRUE(params->item(r, 7)->toolTip().contains(why));
            }
        if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty())
            f.grab().save(dir + QStringLiteral("/fit-no-se.png"));
        f.findChild<QPushButton*>(QStringLiteral("Btn_fit_cancel"))->click();
    });
}

} // namespace
} // namespace cx::test
