// Photosynthesis workspace: the option buttons and drawings of the canopy
// pages (instantaneous and daily canopy photosynthesis), the protein profile
// of the parameter page and the protein optimisation. The figures sweep
// copies of each set's model objects, so the leaf protein that the canopy sum
// sets layer by layer, and the swept driver, never reach the objects that the
// pages show.
#include "phys/PhysWorkspace.h"

#include "document/SimulationDocument.h"

#include "graph/widget/KVGraph2.h"
#include "controls/KVTranVal.h"
#include "figures/PhysFigures.h"
#include "workspace/PageLayout.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace cx {

namespace {

// The busy cursor for the life of the object.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

void TPhysWorkspace::BuildCanopyOptions()
{
    QWidget* inst = ModelPage(M_PcInst);
    OptionButtons(inst, physpage::Canopy, 12, inst->property("optionsTop").toInt(), {},
         {{"RB_P_PcInst_PPF", "Plot vs PPF", true, "x", "ppf"},
          {"RB_P_PcInst_T", "Plot vs temperature", false, "x", "temperature"},
          {"RB_P_PcInst_C", "Plot vs CO2", false, "x", "co2"},
          {"RB_P_PcInst_LAI", "Plot vs leaf area index", false, "x", "lai"}},
         true);

    QWidget* day = ModelPage(M_PcDay);
    const int top = day->property("optionsTop").toInt();
    QWidget* sweeps = OptionButtons(day, physpage::DailyCarbon, 12, top, QStringLiteral("Pan_P_Pday_sweep"),
                           {{"RB_P_Pday_PPF", "vs PPF", true, "x", "ppf"},
                            {"RB_P_Pday_T", "vs Tmean", false, "x", "temperature"},
                            {"RB_P_Pday_C", "vs CO2", false, "x", "co2"},
                            {"RB_P_Pday_LAI", "vs LAI", false, "x", "lai"},
                            {"RB_P_Pday_fp", "vs protein concentration", false, "x", "protein"}},
                           true);
    auto* atTop = new QLabel(QStringLiteral("at top of canopy"), day);
    atTop->setObjectName(QStringLiteral("Lbl_P_Pday_fp_top"));
    atTop->move(12 + 20, sweeps->y() + sweeps->height());
    atTop->adjustSize();

    // Under the sweeps, the choice of variable group; right of them, the
    // panel of the chosen group.
    const int gx = 12 + std::max(sweeps->width(), atTop->width() + 20) + 16;
    auto* carbon = new QRadioButton(QStringLiteral("Carbon"));
    auto* derived = new QRadioButton(QStringLiteral("Derived variables"));
    Reg(carbon, QStringLiteral("RB_P_Pd_group_carbon"));
    Reg(derived, QStringLiteral("RB_P_Pd_group_derived"));
    BindOption(carbon, physpage::DailyCarbon, "group", "carbon");
    BindOption(derived, physpage::DailyCarbon, "group", "derived");
    carbon->setChecked(true);
    ButtonColumn(day, 12, atTop->y() + atTop->height() + 8, QStringLiteral("Pan_P_Pd_group"), {carbon, derived});

    const int py = top;
    QWidget* pc = OptionButtons(day, physpage::DailyCarbon, gx, py, QStringLiteral("Pan_P_Pd_carbon"),
                       {{"ChB_P_Pday_dW", "Shoot growth rate", true, "dw"},
                        {"ChB_P_Pday_Pn", "Net photosynthesis", false, "pnet"},
                        {"ChB_P_Pday_Pg", "Gross photosynthesis", false, "pgross"},
                        {"ChB_P_Pday_Rd", "Respiration", false, "rday"},
                        {"ChB_P_Pday_Rg", "Growth respiration", false, "rg"},
                        {"ChB_P_Pday_Rm", "Maintenance respiration", false, "rm"}},
                       false);
    QWidget* pd = OptionButtons(day, physpage::DailyCarbon, gx, py, QStringLiteral("Pan_P_Pd_Derived"),
                       {{"RB_P_Pday_CUE", "Carbon use efficiency", true, "derived", "cue"},
                        {"RB_P_Pday_CQY", "Canopy quantum yield", false, "derived", "cqy"},
                        {"RB_P_Pday_m", "Maintenance coefficient", false, "derived", "m"},
                        {"RB_P_Pday_Y", "Growth efficiency", false, "derived", "y"}},
                       true);
    pd->hide();
    for (QRadioButton* rb : {carbon, derived})
        connect(rb, &QRadioButton::toggled, this, [this, day, pc, pd, carbon](bool on) {
            pc->setVisible(carbon->isChecked());
            pd->setVisible(!carbon->isChecked());
            OptionClicked(day, on, true);
        });
}

// ------------------------------------------------------------------ 124, 125

void TPhysWorkspace::DrawPcInstGraph()
{
    ShowPageFigure(QStringLiteral("Gr_PcInst"), physpage::Canopy);
}

void TPhysWorkspace::DrawPcDayGraph()
{
    // The whole sweep is scaled, never a window of its points.
    Ctl<TKVGraph2>(QStringLiteral("Gr_PcDay"))->LimitPoints = false;
    // The figure carries the page's headline.
    ShowPageFigure(QStringLiteral("Gr_PcDay"), physpage::DailyCarbon);
}

// ------------------------------------------------------------------ 114

void TPhysWorkspace::DrawFpGraph()
{
    // Also reached from the page's edits and the optimisation, not only
    // through the page dispatch: a failed drawing clears the graph here too.
    DrawPage(ParamsPage(P_PcInst), [this] { DrawFpGraphNow(); });
}

void TPhysWorkspace::DrawFpGraphNow()
{
    for (int set = 1; set <= 2; ++set)
        ShowValueInLabel(float(100.0 * double(Host().PcDay(set).PcInst.Get_fp_mean())),
                         *Ctl<QLabel>(QStringLiteral("Lbl_P_fp_mean_%1").arg(set)), 1);
    // Straight to the graph: the parameter page has no headline, and the
    // model page's headline stays.
    Ctl<TKVGraph2>(QStringLiteral("Gr_fp"))->ShowFigure(ComputeFigure(FigureInputs(), PageState(physpage::ProteinProfile)));
}

void TPhysWorkspace::Optimize()
{
    // Without a ticked set no search runs: the button keeps its colour,
    // because the profiles shown are still not the optimised ones.
    if (!Checked("ChB_P_DoOpt1") && !Checked("ChB_P_DoOpt2"))
        return;
    TBusyCursor busy;
    for (int set = 1; set <= 2; ++set) {
        if (!Checked(set == 1 ? "ChB_P_DoOpt1" : "ChB_P_DoOpt2"))
            continue;
        // The search drives the leaf layer by layer; only its result, the
        // protein profile, is taken over.
        TPcDay work = Host().PcDay(set);
        work.FindBest_fp();
        const TPcInst_Params best = work.PcInst.GetParams();
        Host().Document().Store(1, set, [&best](TPcDay& pc) { pc.PcInst.SetParams(best); });
    }
    Swop_pcinst_params(true);
    DrawFpGraph();
    RedrawModelGraph();
    Host().SetChanged(true);
    SetOptimizeStale(false);
}

} // namespace cx
