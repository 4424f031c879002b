// What the window tells the user about the numbers: each spin edit's tooltip
// (quantity, unit, range, default), the status-bar note when leaving a box
// changed what was typed, and the headline results of the current page.

#include "AppFixture.h"
#include "energy/EnergyPageTables.h"
#include "controls/KVTranVal.h"
#include "test_page_rows.h"
#include "controls/SpinEditBase.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

namespace cx::test {
namespace {

// Fixture for the window's number feedback. Show starts the window and activates it. TypeAndLeave
// edits a spin box and then takes the focus away. The other helpers read the headline, list the
// plotted sets, format expected numbers and save optional pictures.
class StatusTest : public AppTest {
protected:
    // Start alone is not enough: keyboard focus only moves inside the active window, so the focus
    // ASSERTs in TypeAndLeave rely on this activation. The EXPECT reports a window that never
    // activates but lets the test go on.
    TFrmChlorvex& Show()
    {
        TFrmChlorvex& win = Start();
        QApplication::setActiveWindow(&win);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&win));
        return win;
    }
    // Finds the spin edit by object name among the workspace's children; the result is null when
    // no child has that name.
    TSpinEditBase* Spin(TWorkspace* ws, const QString& name) const
    {
        return ws->findChild<TSpinEditBase*>(name);
    }
    // Types into the box with the keyboard focus in it, then moves the focus
    // to the model tree, as a user leaves a box with the mouse.
    static void TypeAndLeave(TWorkspace* ws, TSpinEditBase* box, const QString& keys, bool paste = false)
    {
        // The box must really hold the focus, or the typed keys would go elsewhere and the later
        // focus change would check nothing.
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus());
        // Pasting delivers the whole text in one step instead of key by key; the energy test uses
        // it for "1e309".
        if (paste) {
            QApplication::clipboard()->setText(keys);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box, keys);
        }
        // Taking the focus away is what makes the box check its entry, so the tests read the text,
        // the status bar and the model only after this.
        ws->ModelTree()->setFocus(Qt::MouseFocusReason);
        ASSERT_FALSE(box->hasFocus());
    }
    QString Headline() const { return w->findChild<QLabel*>(QStringLiteral("Lbl_Headline"))->text(); }
    // Gives the sets 1 and 2 whose plot option is on, in ascending order, which is also the order
    // the expected headline parts are joined in.
    QList<int> Plotted() const
    {
        QList<int> sets;
        for (int k = 1; k <= 2; ++k)
            if (w->Options().GetPlot(k))
                sets << k;
        return sets;
    }
    // Formats v the way the headline does, with s as the scale argument (100 for a CUE in %),
    // trimmed of padding.
    static QString Num(float v, float s) { return FormatByMagnitude(v, s).trimmed(); }
    // Pictures to look at, when CHLORVEX_GRAB_DIR names a folder.
    static void Grab(QWidget* widget, const QString& name)
    {
        // Pictures are written only when the variable names a folder, so a normal run leaves no
        // files behind.
        const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR");
        if (!dir.isEmpty())
            widget->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    }
};

// Row captions are UTF-8 C strings; fromUtf8 keeps signs such as ° and – intact for the
// comparisons.
QString Str(const char* s)
{
    return QString::fromUtf8(s);
}

// Checks every spin edit under both workspaces. The counter proves the loops ran at all: with no
// boxes the per-box checks would pass without testing anything.
TEST_F(StatusTest, EverySpinEditOfBothWorkspacesNamesItsQuantityRangeAndDefault)
{
    TFrmChlorvex& win = Show();
    int boxes = 0;
    // Both workspaces are cast to their common base so the initializer list has a single element
    // type.
    for (TWorkspace* ws : {static_cast<TWorkspace*>(win.PhysWorkspace()), static_cast<TWorkspace*>(win.EnergyWorkspace())})
        for (TSpinEditBase* s : ws->findChildren<TSpinEditBase*>()) {
            ++boxes;
            const QString tip = s->toolTip();
            EXPECT_FALSE(s->Quantity().isEmpty()) << s->objectName().toStdString();
            EXPECT_FALSE(s->RangeText().isEmpty()) << s->objectName().toStdString();
            // Tooltip layout: the quantity first, then a "Range:" part and a "\nDefault:" line.
            EXPECT_TRUE(tip.startsWith(s->Quantity())) << s->objectName().toStdString();
            EXPECT_TRUE(tip.contains(QStringLiteral("Range: ") + s->RangeText())) << s->objectName().toStdString();
            // HasDefault is tested in the same EXPECT, so a box without a default fails even if
            // its tooltip happens to contain the text.
            EXPECT_TRUE(s->HasDefault() && tip.contains(QStringLiteral("\nDefault: "))) << s->objectName().toStdString();
        }
    EXPECT_GT(boxes, 0);
}

TEST_F(StatusTest, ToolTipsOfASampleGiveTheRowsCaptionUnitRangeAndTheFreshSetsValue)
{
    TFrmChlorvex& win = Show();
    // Reference defaults come from freshly built models: a new TPcDay, and an energy model built
    // with the window's current gmoles option.
    const TPhysSetVals fresh = ReadPhysSetVals(TPcDay());
    const TCX_Energy freshE(win.Options().Getgmoles());
    TWorkspace* phys = win.PhysWorkspace();
    TWorkspace* energy = win.EnergyWorkspace();

    const TPhysRow* k = FindPhysRow("SSE_P_k");
    // A quantity without a unit: the caption alone, a range with an en dash and the default with
    // two decimals, with no unit after it.
    EXPECT_EQ(Spin(phys, QStringLiteral("SSE_P_k_2"))->toolTip(),
              Str(k->label) + QStringLiteral("\nRange: 0.1\u20131\nDefault: ") + QString::number(double(fresh.k), 'f', 2));
    const TPhysRow* t = FindPhysRow("ISE_P_T_Pleaf");
    // A temperature carries its unit after a comma in the caption and after the range and the
    // default; the default is rounded to a whole degree.
    EXPECT_EQ(Spin(phys, QStringLiteral("ISE_P_T_Pleaf_1"))->toolTip(),
              Str(t->label) + QStringLiteral(", \u00b0C\nRange: 0\u201350 \u00b0C\nDefault: ") +
                  QString::number(qRound(fresh.leafEnv.T)) + QStringLiteral(" \u00b0C"));
    const TPhysRow* mu = FindPhysRow("SSE_P_mu_ref_Pday");
    // mu_ref is held as a fraction per day and shown in % / d. It is multiplied by 100 in double
    // and narrowed to float before formatting; a stored 0.05 would read 5.00.
    EXPECT_EQ(Spin(phys, QStringLiteral("SSE_P_mu_ref_Pday_1"))->toolTip(),
              Str(mu->label) + QStringLiteral(", % / d\nRange: 0\u201350 % / d\nDefault: ") +
                  QString::number(double(float(double(fresh.day.mu_ref) * 100.0)), 'f', 2) + QStringLiteral(" % / d"));
    const TEnergyRow* ta = FindEnergyRow("ISE_E_s_Tair");
    EXPECT_EQ(Spin(energy, QStringLiteral("ISE_E_s_Tair_2"))->toolTip(),
              Str(ta->label) + QStringLiteral(", \u00b0C\nRange: 0\u201350 \u00b0C\nDefault: ") +
                  QString::number(qRound(freshE.GetEnv_s().Ta)) + QStringLiteral(" \u00b0C"));
    // Only the range and default lines are compared, since section(1) drops the caption line.
    EXPECT_EQ(Spin(energy, QStringLiteral("ISE_E_d_lat_1"))->toolTip().section(QLatin1Char('\n'), 1),
              QStringLiteral("Range: -60 \u2013 60 \u00b0\nDefault: ") + QString::number(freshE.GetEnv_d().lat) +
                  QStringLiteral(" \u00b0"));

    // A unit at the end of the caption is the unit; conductances follow the
    // unit option, their default in it.
    TSpinEditBase* js = Spin(energy, QStringLiteral("SSE_E_s_Js_1"));
    EXPECT_EQ(js->Unit(), QStringLiteral("J / m2.s"));
    EXPECT_FALSE(js->Quantity().contains(QLatin1Char(',')));
    TSpinEditBase* ga0 = Spin(energy, QStringLiteral("SSE_ga0_1"));
    // Each pass flips the gmoles box. The expected default is a fresh model's ga0 times that
    // option's ConductanceFactor, formatted by the box's own ValueText, so the box's rounding
    // matches.
    for (bool gm : {false, true}) {
        win.EnergyWorkspace()->findChild<QAbstractButton*>(QStringLiteral("ChB_E_gmoles"))->setChecked(gm);
        const TCX_Energy fresh(gm);
        const float f = ConductanceFactor(gm);
        EXPECT_EQ(ga0->Unit(), gm ? QStringLiteral("mol/m2.s") : QStringLiteral("mm/s"));
        EXPECT_TRUE(ga0->toolTip().endsWith(QStringLiteral("Default: ") +
                                            ga0->ValueText(double(float(double(fresh.GetParams().ga0) * double(f)))) +
                                            QStringLiteral(" ") + ga0->Unit()))
            << ga0->toolTip().toStdString();
    }

    // A species parameter gives the default of the species the set has.
    win.PhysWorkspace()->SelectParamsCode(TPhysWorkspace::P_Leaf);
    win.PhysWorkspace()->findChild<QRadioButton*>(QStringLiteral("RB_P_SPtype_C4_1"))->click();
    TSpinEditBase* pm = Spin(phys, QStringLiteral("SSE_P_Pm_ref_1"));
    EXPECT_TRUE(pm->toolTip().endsWith(QStringLiteral("Default: ") + pm->ValueText(fresh.leaf.Pm_ref[1]) +
                                       QStringLiteral(" \u00b5mol / m2.s")))
        << pm->toolTip().toStdString();
    EXPECT_NE(fresh.leaf.Pm_ref[0], fresh.leaf.Pm_ref[1]);
}

TEST_F(StatusTest, LeavingABoxThatChangedTheEntryTellsTheStatusBarAndTheModelHoldsWhatIsShown)
{
    TFrmChlorvex& win = Show();
    QStatusBar* bar = win.statusBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("StatusBar"));

    TPhysWorkspace* phys = win.PhysWorkspace();
    phys->SelectModelCode(TPhysWorkspace::M_Leaf);
    TSpinEditBase* t = Spin(phys, QStringLiteral("ISE_P_T_Pleaf_1"));
    // 99 is above the 0–50 range, so the box shows 50, the status bar names the limit, and the
    // model holds 50.
    TypeAndLeave(phys, t, QStringLiteral("99"));
    EXPECT_EQ(t->text(), QStringLiteral("50"));
    EXPECT_EQ(bar->currentMessage(),
              Str(FindPhysRow("ISE_P_T_Pleaf")->label) + QStringLiteral(" limited to 50 \u00b0C (range 0\u201350)"));
    EXPECT_EQ(win.PcDay(1).PcInst.Pleaf.GetEnv().T, 50.0f);

    // A value within the range says nothing more.
    bar->clearMessage();
    TypeAndLeave(phys, t, QStringLiteral("25"));
    EXPECT_EQ(bar->currentMessage(), QString());
    EXPECT_EQ(win.PcDay(1).PcInst.Pleaf.GetEnv().T, 25.0f);

    // A text that is no number in the curvature box: the lower limit, shown,
    // stored and saved.
    phys->SelectParamsCode(TPhysWorkspace::P_Leaf);
    TSpinEditBase* th = Spin(phys, QStringLiteral("SSE_P_th_2"));
    // "1.5.5" does not parse as a number, so the box falls back to its lower limit, 0.00. The
    // model's value for set 2 is read after SwopAll(false).
    TypeAndLeave(phys, th, QStringLiteral("1.5.5"));
    EXPECT_EQ(th->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(bar->currentMessage().contains(QStringLiteral("is not a number, set to 0.00"))) << bar->currentMessage().toStdString();
    phys->SwopAll(false);
    EXPECT_EQ(win.PcDay(2).PcInst.Pleaf.GetParams().th, 0.0f);

    // An over-long number pasted in an energy box is clamped to the maximum.
    win.SwitchModel(2);
    TEnergyWorkspace* energy = win.EnergyWorkspace();
    energy->SelectModelCode(TEnergyWorkspace::M_InstTransp);
    TSpinEditBase* js = Spin(energy, QStringLiteral("SSE_E_s_Js_1"));
    // 1e309 overflows a double and is pasted in one step; it ends up at the maximum, 2000.00, with
    // a "limited to" note.
    TypeAndLeave(energy, js, QStringLiteral("1e309"), true);
    EXPECT_EQ(js->text(), QStringLiteral("2000.00"));
    EXPECT_TRUE(bar->currentMessage().endsWith(QStringLiteral(" limited to 2000.00 J / m2.s (range 0\u20132000)")))
        << bar->currentMessage().toStdString();
    EXPECT_EQ(win.CX_Energy(1).GetEnv_s().JS, 2000.0f);
    Grab(&win, QStringLiteral("status_note"));
    QToolTip::showText(js->mapToGlobal(QPoint(10, 10)), js->toolTip(), js);
    // The shown tooltip is a top-level widget of class QTipLabel, so it is found by class name to
    // be grabbed.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            Grab(top, QStringLiteral("status_tooltip"));
}

TEST_F(StatusTest, HeadlinesAreTheModelsValuesOfThePageInFront)
{
    TFrmChlorvex& win = Show();
    TPhysWorkspace* phys = win.PhysWorkspace();
    phys->SelectModelCode(TPhysWorkspace::M_PcDay);
    // Builds the expected day headline from the plotted sets' day results: dW scaled by 1e-6 and
    // CUE by 100, with the parts joined by "  |  ".
    auto dayHeadline = [&] {
        QStringList parts;
        for (int set : Plotted()) {
            TPcDay d = win.PcDay(set);
            const TPcDay_Vars r = d.GetVars();
            parts << QStringLiteral("Set %1: dW %2 mol / m2.d, CUE %3 %").arg(set).arg(Num(r.dW, 1e-6f), Num(r.CUE, 100));
        }
        return parts.join(QStringLiteral("  |  "));
    };
    EXPECT_EQ(Headline(), dayHeadline());
    EXPECT_TRUE(Headline().startsWith(QStringLiteral("Set 1: dW "))) << Headline().toStdString();
    // After an edit, the new day.
    TypeAndLeave(phys, Spin(phys, QStringLiteral("ISE_P_PPF_PcDay_2")), QStringLiteral("300"));
    EXPECT_EQ(win.PcDay(2).GetEnv().PPF, 300.0f);
    EXPECT_EQ(Headline(), dayHeadline());
    Grab(&win, QStringLiteral("status_headline_day"));
    // A page without headline results shows none.
    phys->SelectModelCode(TPhysWorkspace::M_Leaf);
    EXPECT_EQ(Headline(), QString());

    win.SwitchModel(2);
    TEnergyWorkspace* energy = win.EnergyWorkspace();
    // Both instantaneous pages share one headline layout. E is scaled by 18000 in mg / m2.s when
    // the mass option is on, else by 1000 in mmol / m2.s.
    for (int code : {int(TEnergyWorkspace::M_InstTransp), int(TEnergyWorkspace::M_InstTemp)}) {
        energy->SelectModelCode(code);
        TypeAndLeave(energy, Spin(energy, QStringLiteral("ISE_E_s_Tair_1")), QStringLiteral("31"));
        const bool mass = win.Options().GetEs_mass();
        QStringList parts;
        for (int set : Plotted()) {
            TCX_Energy e = win.CX_Energy(set);
            const TCX_E_vars_s v = e.GetVars_s();
            parts << QStringLiteral("Set %1: E %2 %3, Tc %4 \u00b0C")
                         .arg(set)
                         .arg(Num(v.E, mass ? 18000.0f : 1000.0f), mass ? QStringLiteral("mg / m2.s") : QStringLiteral("mmol / m2.s"),
                              Num(v.Tc, 1));
        }
        EXPECT_EQ(win.CX_Energy(1).GetEnv_s().Ta, 31.0f);
        EXPECT_EQ(Headline(), parts.join(QStringLiteral("  |  ")));
    }
    energy->SelectModelCode(TEnergyWorkspace::M_DailyTemp);
    QStringList parts;
    for (int set : Plotted()) {
        TCX_Energy e = win.CX_Energy(set);
        // The expectation calls fn_RS_clear on each set's copy before reading its daily results.
        e.fn_RS_clear();
        const TCX_E_vars_d v = e.GetVars_d();
        const bool moles = win.Options().GetEd_moles();
        parts << QStringLiteral("Set %1: E %2 %3, Tc day %4 \u00b0C, night %5 \u00b0C")
                     .arg(set)
                     .arg(Num(v.E, moles ? 1.0f : 0.018f),
                          moles ? QStringLiteral("mol / m2.d") : win.Options().GetEd_mass() ? QStringLiteral("kg / m2.d") : QStringLiteral("mm / d"),
                          Num(v.Tc_day, 1), Num(v.Tc_night, 1));
    }
    EXPECT_EQ(Headline(), parts.join(QStringLiteral("  |  ")));
    // The status message is cleared so the picture shows only the headline.
    win.statusBar()->clearMessage();
    Grab(&win, QStringLiteral("status_headline_energy"));
    // Back to the other model: its page's headline.
    win.SwitchModel(1);
    EXPECT_EQ(Headline(), QString());
}

} // namespace
} // namespace cx::test
