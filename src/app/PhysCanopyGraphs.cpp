// Photosynthesis workspace: the canopy pages (instantaneous and daily canopy
// photosynthesis), the protein profile of the parameter page and the
// protein optimisation. Sweeps run on copies of each set's model object, so
// the leaf protein that the canopy sum sets layer by layer, and the swept
// driver, never reach the objects that the pages show.
#include "PhysWorkspace.h"

#include "CXnumeric.h"
#include "KVTranVal.h"
#include "PhysGraphs.h"
#include "PhysLayout.h"
#include "WorkspaceHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace cx {

namespace {

// Axis legends shared by several sweeps on the canopy and protein graphs.
const QString kPPF = QStringLiteral("PPF, \u00b5mol / m2.s");
const QString kTemp = QStringLiteral("Temperature, \u00b0C");
const QString kCO2 = QStringLiteral("CO2, \u00b5mol / mol");
const QString kLAI = QStringLiteral("Leaf area index");

// The busy cursor for the life of the object.
class TBusyCursor {
public:
    // setOverrideCursor stacks, so each object pushes once and its destructor pops once, even on
    // an early return. Copying is barred so that no cursor is restored twice.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

void TPhysWorkspace::BuildCanopyOptions()
{
    QWidget* inst = ModelPage(M_PcInst);
    // The third element of each entry marks the button that starts checked. The trailing flag is
    // true for the groups named as radio buttons and false for the carbon check boxes.
    OptionButtons(inst, 12, inst->property("optionsTop").toInt(), {},
         {{"RB_P_PcInst_PPF", "Plot vs PPF", true},
          {"RB_P_PcInst_T", "Plot vs temperature", false},
          {"RB_P_PcInst_C", "Plot vs CO2", false},
          {"RB_P_PcInst_LAI", "Plot vs leaf area index", false}},
         true);

    QWidget* day = ModelPage(M_PcDay);
    const int top = day->property("optionsTop").toInt();
    QWidget* sweeps = OptionButtons(day, 12, top, QStringLiteral("Pan_P_Pday_sweep"),
                           {{"RB_P_Pday_PPF", "vs PPF", true},
                            {"RB_P_Pday_T", "vs Tmean", false},
                            {"RB_P_Pday_C", "vs CO2", false},
                            {"RB_P_Pday_LAI", "vs LAI", false},
                            {"RB_P_Pday_fp", "vs protein concentration", false}},
                           true);
    auto* atTop = new QLabel(QStringLiteral("at top of canopy"), day);
    atTop->setObjectName(QStringLiteral("Lbl_P_Pday_fp_top"));
    // The label is indented 20 pixels and sits directly under the sweep column.
    atTop->move(12 + 20, sweeps->y() + sweeps->height());
    atTop->adjustSize();

    // Under the sweeps, the choice of variable group; right of them, the
    // panel of the chosen group.
    const int gx = 12 + std::max(sweeps->width(), atTop->width() + 20) + 16;
    auto* carbon = new QRadioButton(QStringLiteral("Carbon"));
    auto* derived = new QRadioButton(QStringLiteral("Derived variables"));
    Reg(carbon, QStringLiteral("RB_P_Pd_group_carbon"));
    Reg(derived, QStringLiteral("RB_P_Pd_group_derived"));
    carbon->setChecked(true);
    ButtonColumn(day, 12, atTop->y() + atTop->height() + 8, QStringLiteral("Pan_P_Pd_group"), {carbon, derived});

    const int py = top;
    // The carbon and derived panels occupy the same spot, and only one is visible at a time. The
    // derived panel starts hidden to match the checked Carbon button.
    QWidget* pc = OptionButtons(day, gx, py, QStringLiteral("Pan_P_Pd_carbon"),
                       {{"ChB_P_Pday_dW", "Shoot growth rate", true},
                        {"ChB_P_Pday_Pn", "Net photosynthesis", false},
                        {"ChB_P_Pday_Pg", "Gross photosynthesis", false},
                        {"ChB_P_Pday_Rd", "Respiration", false},
                        {"ChB_P_Pday_Rg", "Growth respiration", false},
                        {"ChB_P_Pday_Rm", "Maintenance respiration", false}},
                       false);
    QWidget* pd = OptionButtons(day, gx, py, QStringLiteral("Pan_P_Pd_Derived"),
                       {{"RB_P_Pday_CUE", "Carbon use efficiency", true},
                        {"RB_P_Pday_CQY", "Canopy quantum yield", false},
                        {"RB_P_Pday_m", "Maintenance coefficient", false},
                        {"RB_P_Pday_Y", "Growth efficiency", false}},
                       true);
    pd->hide();
    for (QRadioButton* rb : {carbon, derived})
        connect(rb, &QRadioButton::toggled, this, [this, day, pc, pd, carbon](bool on) {
            pc->setVisible(carbon->isChecked());
            pd->setVisible(!carbon->isChecked());
            OptionClicked(day, on, true);
        });
}

// ------------------------------------------------------------------ 124

void TPhysWorkspace::DrawPcInstGraph()
{
    Swop_all_phys(false);
    Swop_pcinst_model(false);
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_PcInst"));
    const QList<int> sets = PlottedSets();

    // With none of the other radios checked, the sweep stays on PPF. The sweep index also selects
    // the title, legend, range and curve colour (index + 1).
    enum Sweep { PPF, T, C, LAI } sweep = PPF;
    if (Checked("RB_P_PcInst_T"))
        sweep = T;
    else if (Checked("RB_P_PcInst_C"))
        sweep = C;
    else if (Checked("RB_P_PcInst_LAI"))
        sweep = LAI;
    static const char* const titles[] = {"Canopy gross photosynthesis vs PPF", "Canopy gross photosynthesis vs T",
                                         "Canopy gross photosynthesis vs CO2", "Canopy gross photosynthesis vs LAI"};
    const QString xLegends[] = {kPPF, kTemp, kCO2, kLAI};
    const double lo[] = {0, 0, 100, 0};
    const double hi[] = {2000, 40, 2000, 10};
    g.SetTitle(QString::fromLatin1(titles[sweep]));
    g.SetShowTitle(true);
    g.SetXLegend(xLegends[sweep]);
    g.SetYLegend(QStringLiteral("Canopy gross photosynthesis, \u00b5mol / m2.s"));

    TPhysCurves curves(g, Host().Options());
    for (int s = 0; s < sets.size(); ++s)
        curves.Add(int(sweep) + 1, QString(), s == 0);
    for (int s = 0; s < sets.size(); ++s) {
        // Each set sweeps a copy of its instantaneous model, so the set's own PcInst keeps its
        // environment.
        TPcInst inst = Host().PcDay(sets[s]).PcInst;
        const int cn = s + 1;
        for (int i = 0; i <= 50; ++i) {
            const float v = SweepValue(lo[sweep], hi[sweep], i);
            float x = v;
            if (sweep == LAI) {
                inst.SetLAI(v);
                // The point is plotted at the LAI that the model reports after SetLAI, which need
                // not equal the value requested.
                x = inst.GetLAI();
            } else {
                TPhys_env e = inst.GetEnv();
                (sweep == PPF ? e.PPF : sweep == T ? e.T : e.C) = v;
                inst.SetEnv(e);
            }
            g.x[cn][i] = x;
            g.y[cn][i] = inst.Get_Pg_canopy();
        }
    }
    curves.Finish(false);
}

// ------------------------------------------------------------------ 125

void TPhysWorkspace::DrawPcDayGraph()
{
    Swop_all_phys(false);
    Swop_pcday_model(false);
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_PcDay"));
    const QList<int> sets = PlottedSets();
    // The y legend is specific when exactly one carbon flux is ticked. Otherwise it is the shared
    // flux legend.
    g.LimitPoints = false;
    g.SetXRangeMn(0.1f);
    g.SetYRangeMn(0.1f);

    enum Sweep { PPF, T, C, LAI, Fp } sweep = PPF;
    if (Checked("RB_P_Pday_T"))
        sweep = T;
    else if (Checked("RB_P_Pday_C"))
        sweep = C;
    else if (Checked("RB_P_Pday_LAI"))
        sweep = LAI;
    else if (Checked("RB_P_Pday_fp"))
        sweep = Fp;
    static const char* const titles[] = {"Daily carbon flux vs PPF", "Daily carbon flux vs T", "Daily carbon flux vs CO2",
                                         "Daily carbon flux vs LAI", "Daily carbon flux vs protein"};
    const QString xLegends[] = {kPPF, QStringLiteral("Day and night temperature, \u00b0C"), kCO2, kLAI,
                                QStringLiteral("Protein at top fp,0, % mol C / mol C")};
    g.SetTitle(QString::fromLatin1(titles[sweep]));
    g.SetXLegend(xLegends[sweep]);
    if (sweep == T)
        g.SetXRangeMn(40);

    struct Var {
        const char* box;
        const char* key;
        int colour;
        // field is a member pointer into TPcDay_Vars, and scale converts it into the legend's
        // unit. replaceFor holds one bit per sweep index. For example, CUE's (1 << C) | (1 << LAI)
        // equals 4 | 8 = 12.
        float TPcDay_Vars::*field;
        const char* legend;
        double scale;
        unsigned replaceFor; // sweeps (bits) whose non-positive points take the next point
        float yRangeMn;
    };
    static const Var carbonVars[] = {
        {"ChB_P_Pday_dW", "dW/dt", 1, &TPcDay_Vars::dW, "Shoot growth rate, mol / m2.d", 1e-6, 0, 0},
        {"ChB_P_Pday_Pn", "Pnet", 2, &TPcDay_Vars::Pn_day, "Net photosynthesis, mol / m2.d", 1e-6, 0, 0},
        {"ChB_P_Pday_Pg", "Pgross", 3, &TPcDay_Vars::Pg_day, "Gross photosynthesis, mol / m2.d", 1e-6, 0, 0},
        {"ChB_P_Pday_Rd", "Rday", 4, &TPcDay_Vars::Rd, "Respiration, mol / m2.d", 1e-6, 0, 0},
        {"ChB_P_Pday_Rg", "Rg,day", 5, &TPcDay_Vars::Rg, "Growth respiration, mol / m2.d", 1e-6, 0, 0},
        {"ChB_P_Pday_Rm", "Rm,day", 6, &TPcDay_Vars::Rm, "Maintenance respiration, mol / m2.d", 1e-6, 0, 0},
    };
    static const Var derivedVars[] = {
        {"RB_P_Pday_CUE", "", 1, &TPcDay_Vars::CUE, "Carbon use efficiency, %", 100, (1u << C) | (1u << LAI), 0},
        {"RB_P_Pday_CQY", "", 2, &TPcDay_Vars::CQY, "Canopy quantum yield, mmol CO2 / mol absorbed photons", 1000,
         (1u << PPF) | (1u << LAI), 0},
        {"RB_P_Pday_m", "", 3, &TPcDay_Vars::m_coeff, "Maintenance coefficient, % / d", 100, 1u << LAI, 0},
        {"RB_P_Pday_Y", "", 4, &TPcDay_Vars::Y, "Growth efficiency, %", 100, 0, 100},
    };

    const bool carbon = Checked("RB_P_Pd_group_carbon");
    QList<const Var*> shown;
    if (carbon) {
        for (const Var& v : carbonVars)
            if (Checked(v.box))
                shown << &v;
        g.SetYLegend(shown.size() == 1 ? QString::fromUtf8(shown[0]->legend) : QStringLiteral("Carbon flux, mol / m2.d"));
    } else {
        for (const Var& v : derivedVars)
            if (Checked(v.box))
                shown << &v;
        // With no derived variable checked, carbon use efficiency is plotted.
        if (shown.isEmpty())
            shown << &derivedVars[0];
        g.SetYLegend(QString::fromUtf8(shown[0]->legend));
        // Only growth efficiency sets a lower bound on the y range, at 100.
        if (shown[0]->yRangeMn > 0)
            g.SetYRangeMn(shown[0]->yRangeMn);
    }

    TPhysCurves curves(g, Host().Options());
    for (int s = 0; s < sets.size(); ++s)
        for (const Var* v : shown)
            curves.Add(v->colour, QString::fromLatin1(v->key), s == 0);

    // Each set sweeps its own range: the temperature sweep ends at the
    // set's own limit, and each curve takes its own set's x values.
    struct Work {
        TPcDay day;
        double lo, hi;
    };
    QList<Work> work;
    for (int set : sets) {
        // Each work item copies the set's daily model, so the sweep never changes it. The range
        // defaults to 0 to 2000.
        Work w{Host().PcDay(set), 0, 2000};
        if (sweep == T)
            w.hi = MinS(40, w.day.PcInst.Pleaf.Get_Tmx_Pmx(w.day.GetEnv().C));
        else if (sweep == C)
            w.lo = 100;
        else if (sweep == LAI)
            w.hi = 10;
        else if (sweep == Fp)
            w.hi = 0.4;
        work << w;
    }
    const int m = shown.size();
    // The sweep runs from the top point down, so point i + 1 is already written when point i has
    // to copy it.
    for (int i = 50; i >= 0; --i) {
        for (int s = 0; s < work.size(); ++s) {
            TPcDay& d = work[s].day;
            const float v = SweepValue(work[s].lo, work[s].hi, i);
            float x = v;
            switch (sweep) {
            case LAI:
                d.SetLAI(v);
                x = d.GetLAI();
                break;
            case Fp: {
                TPcInst_Params p = d.PcInst.GetParams();
                p.fp_0 = v;
                d.PcInst.SetParams(p);
                x = float(double(v) * 100.0);
                break;
            }
            default: {
                TPhys_env e = d.GetEnv();
                if (sweep == PPF)
                    e.PPF = v;
                else if (sweep == C)
                    e.C = v;
                else {
                    e.T = v;
                    e.Tnight = v;
                    // Day and night are set to the same value, so their mean, the plotted x,
                    // equals v.
                    x = float((double(e.T) + double(e.Tnight)) / 2.0);
                }
                d.SetEnv(e);
            }
            }
            const TPcDay_Vars r = d.GetVars();
            for (int j = 0; j < m; ++j) {
                const Var& var = *shown[j];
                // With m variables shown, set s uses curves s*m + 1 to s*m + m. For example, with
                // m = 3, the second set's first variable is curve 4.
                const int cn = s * m + j + 1;
                float y = float(double(r.*var.field) * var.scale);
                float xi = x;
                // A point where the quantity is undefined (0 or less) repeats
                // its right-hand neighbour; the last point keeps its own value.
                if (!carbon && y <= 0 && (var.replaceFor & (1u << sweep)) && i < 50) {
                    xi = g.x[cn][i + 1];
                    y = g.y[cn][i + 1];
                }
                g.x[cn][i] = xi;
                g.y[cn][i] = y;
            }
        }
    }

    // Only the carbon group can show a key, and the title is shown exactly when the key is.
    const bool key = carbon && curves.KeyRule(sets.size());
    g.SetShowTitle(key);
    curves.Finish(key);

    // Headline: each plotted set's day at its environment as shown, in the
    // units of the page's legends.
    QStringList headline;
    for (int set : sets) {
        // The headline reads fresh copies of the sets' models, not the swept ones, so it reports
        // each set's own environment.
        TPcDay d = Host().PcDay(set);
        const TPcDay_Vars r = d.GetVars();
        headline << QStringLiteral("dW %1 mol / m2.d, CUE %2 %")
                        .arg(FormatByMagnitude(r.dW, 1e-6f).trimmed(), FormatByMagnitude(r.CUE, 100).trimmed());
    }
    SetHeadline(JoinSets(sets, headline));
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
    Swop_all_phys(false);
    Swop_pcinst_model(false);
    // The mean protein labels are filled for both sets, whether or not a set is plotted.
    for (int set = 1; set <= 2; ++set)
        ShowValueInLabel(float(100.0 * double(Host().PcDay(set).PcInst.Get_fp_mean())),
                         *Ctl<QLabel>(QStringLiteral("Lbl_P_fp_mean_%1").arg(set)), 1);

    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_fp"));
    const QList<int> sets = PlottedSets();
    g.SetTitle(QStringLiteral("Protein vs leaf area index"));
    g.SetShowTitle(true);
    g.SetYLegend(QStringLiteral("Protein, % mol C / mol C"));
    g.SetXLegend(kLAI);
    g.SetXRangeMn(3);
    TPhysCurves curves(g, Host().Options());
    for (int s = 0; s < sets.size(); ++s)
        curves.Add(1, QString(), s == 0);
    // Each set's profile runs from 0 to its own leaf area index. The model is only read here, so
    // no copy is made.
    for (int s = 0; s < sets.size(); ++s) {
        const TPcInst& inst = Host().PcDay(sets[s]).PcInst;
        for (int i = 0; i <= 50; ++i) {
            const float L = SweepValue(0, inst.GetLAI(), i);
            g.x[s + 1][i] = L;
            g.y[s + 1][i] = float(100.0 * double(inst.Get_fp(L)));
        }
    }
    curves.Finish(false);
}

void TPhysWorkspace::Optimize()
{
    // Without a ticked set no search runs: the button keeps its colour,
    // because the profiles shown are still not the optimised ones.
    if (!Checked("ChB_P_DoOpt1") && !Checked("ChB_P_DoOpt2"))
        return;
    TBusyCursor busy;
    // Every page, not only the protein and daily pages: a leaf parameter
    // edited since the last drawing takes part too.
    Swop_all_phys(false);
    for (int set = 1; set <= 2; ++set) {
        if (!Checked(set == 1 ? "ChB_P_DoOpt1" : "ChB_P_DoOpt2"))
            continue;
        // The search drives the leaf layer by layer; only its result, the
        // protein profile, is taken over.
        TPcDay& pc = Host().PcDay(set);
        // The search runs on a copy, so only the protein parameters are written back to the set's
        // model.
        TPcDay work = pc;
        work.FindBest_fp();
        pc.PcInst.SetParams(work.PcInst.GetParams());
    }
    // The new parameters go to the controls before the protein and model graphs are redrawn from
    // them. After that, the work is marked changed and the optimisation is no longer stale.
    Swop_pcinst_params(true);
    DrawFpGraph();
    RedrawModelGraph();
    Host().SetChanged(true);
    SetOptimizeStale(false);
}

} // namespace cx
