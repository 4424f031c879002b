// The canopy figures: instantaneous canopy gross photosynthesis, the daily
// carbon balance with its derived variables, and the leaf protein profile.
// Sweeps run on copies of each set's model objects, so the leaf protein that
// the canopy sum sets layer by layer, and the swept driver, never reach the
// objects the figure is computed from.
#include "model/CXnumeric.h"
#include "settings/CXoptions.h"
#include "model/CXphys.h"
#include "settings/NumberText.h"
#include "figures/PhysFigureKit.h"
#include "figures/PhysFigures.h"

namespace cx::physfig {

namespace {

// ------------------------------------------------------------ instantaneous canopy

const QStringList kCanopyX{QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2"),
                           QStringLiteral("lai")};

TFigure CanopyFigure(const TFigureInputs& in, const TPageState& st)
{
    const QList<int>& sets = st.sets;
    TFigure f;
    enum Sweep { PPF, T, C, LAI };
    const Sweep sweep = Sweep(ChoiceIndex(st, "x", kCanopyX));
    static const char* const titles[] = {"Canopy gross photosynthesis vs PPF", "Canopy gross photosynthesis vs T",
                                         "Canopy gross photosynthesis vs CO2", "Canopy gross photosynthesis vs LAI"};
    const QString xLegends[] = {kPPF, kTemp, kCO2, kLAI};
    const double lo[] = {0, 0, 100, 0};
    const double hi[] = {2000, 40, 2000, 10};
    f.title = QString::fromLatin1(titles[sweep]);
    f.showTitle = true;
    f.xLegend = xLegends[sweep];
    f.yLegend = QStringLiteral("Canopy gross photosynthesis, \u00b5mol / m2.s");

    // The colour tells the sweep.
    TFigureCurves curves(f, OptionsOf(in));
    for (int s = 0; s < sets.size(); ++s)
        curves.Add(int(sweep) + 1, QString(), s == 0, sets[s]);
    for (int s = 0; s < sets.size(); ++s) {
        TPcInst inst = PhysOf(in, sets[s]).PcInst;
        TFigureCurve& c = curves.Curve(s + 1);
        for (int i = 0; i <= 50; ++i) {
            const float v = SweepValue(lo[sweep], hi[sweep], i);
            float x = v;
            if (sweep == LAI) {
                // The canopy keeps its LAI in whole layers: x is the LAI it took.
                inst.SetLAI(v);
                x = inst.GetLAI();
            } else {
                TPhys_env e = inst.GetEnv();
                (sweep == PPF ? e.PPF : sweep == T ? e.T : e.C) = v;
                inst.SetEnv(e);
            }
            c.x[i] = x;
            c.y[i] = inst.Get_Pg_canopy();
        }
    }
    curves.Finish(false);
    return f;
}

// ------------------------------------------------------------ daily carbon balance

const QStringList kDailyX{QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2"),
                          QStringLiteral("lai"), QStringLiteral("protein")};
const QStringList kDailyGroup{QStringLiteral("carbon"), QStringLiteral("derived")};
const QStringList kDerived{QStringLiteral("cue"), QStringLiteral("cqy"), QStringLiteral("m"), QStringLiteral("y")};

enum DaySweep { DPPF, DT, DC, DLAI, DFp };

struct TDayVar {
    const char* option;
    const char* key;
    int colour;
    float TPcDay_Vars::*field;
    const char* legend;
    double scale;
    unsigned replaceFor; // sweeps (bits) whose non-positive points take the next point
    float yRangeMn;
};

const TDayVar kCarbonVars[] = {
    {"dw", "dW/dt", 1, &TPcDay_Vars::dW, "Shoot growth rate, mol / m2.d", 1e-6, 0, 0},
    {"pnet", "Pnet", 2, &TPcDay_Vars::Pn_day, "Net photosynthesis, mol / m2.d", 1e-6, 0, 0},
    {"pgross", "Pgross", 3, &TPcDay_Vars::Pg_day, "Gross photosynthesis, mol / m2.d", 1e-6, 0, 0},
    {"rday", "Rday", 4, &TPcDay_Vars::Rd, "Respiration, mol / m2.d", 1e-6, 0, 0},
    {"rg", "Rg,day", 5, &TPcDay_Vars::Rg, "Growth respiration, mol / m2.d", 1e-6, 0, 0},
    {"rm", "Rm,day", 6, &TPcDay_Vars::Rm, "Maintenance respiration, mol / m2.d", 1e-6, 0, 0},
};
const TDayVar kDerivedVars[] = {
    {"cue", "", 1, &TPcDay_Vars::CUE, "Carbon use efficiency, %", 100, (1u << DC) | (1u << DLAI), 0},
    {"cqy", "", 2, &TPcDay_Vars::CQY, "Canopy quantum yield, mmol CO2 / mol absorbed photons", 1000,
     (1u << DPPF) | (1u << DLAI), 0},
    {"m", "", 3, &TPcDay_Vars::m_coeff, "Maintenance coefficient, % / d", 100, 1u << DLAI, 0},
    {"y", "", 4, &TPcDay_Vars::Y, "Growth efficiency, %", 100, 0, 100},
};

TFigure DailyCarbonFigure(const TFigureInputs& in, const TPageState& st)
{
    const QList<int>& sets = st.sets;
    TFigure f;
    const DaySweep sweep = DaySweep(ChoiceIndex(st, "x", kDailyX));
    static const char* const titles[] = {"Daily carbon flux vs PPF", "Daily carbon flux vs T", "Daily carbon flux vs CO2",
                                         "Daily carbon flux vs LAI", "Daily carbon flux vs protein"};
    const QString xLegends[] = {kPPF, QStringLiteral("Day and night temperature, \u00b0C"), kCO2, kLAI,
                                QStringLiteral("Protein at top fp,0, % mol C / mol C")};
    f.title = QString::fromLatin1(titles[sweep]);
    f.xLegend = xLegends[sweep];
    if (sweep == DT)
        f.xRangeMn = 40;

    const bool carbon = ChoiceIndex(st, "group", kDailyGroup) == 0;
    QList<const TDayVar*> shown;
    if (carbon) {
        for (const TDayVar& v : kCarbonVars)
            if (st.On(QString::fromLatin1(v.option)))
                shown << &v;
        f.yLegend = shown.size() == 1 ? QString::fromUtf8(shown[0]->legend) : QStringLiteral("Carbon flux, mol / m2.d");
    } else {
        shown << &kDerivedVars[ChoiceIndex(st, "derived", kDerived)];
        f.yLegend = QString::fromUtf8(shown[0]->legend);
        if (shown[0]->yRangeMn > 0)
            f.yRangeMn = shown[0]->yRangeMn;
    }

    TFigureCurves curves(f, OptionsOf(in));
    for (int s = 0; s < sets.size(); ++s)
        for (const TDayVar* v : shown)
            curves.Add(v->colour, QString::fromLatin1(v->key), s == 0, sets[s]);

    // Each set sweeps its own range: the temperature sweep ends at the
    // set's own limit, and each curve takes its own set's x values.
    struct Work {
        TPcDay day;
        double lo, hi;
    };
    QList<Work> work;
    for (int set : sets) {
        Work w{PhysOf(in, set), 0, 2000};
        if (sweep == DT)
            w.hi = MinS(40, w.day.PcInst.Pleaf.Get_Tmx_Pmx(w.day.GetEnv().C));
        else if (sweep == DC)
            w.lo = 100;
        else if (sweep == DLAI)
            w.hi = 10;
        else if (sweep == DFp)
            w.hi = 0.4;
        work << w;
    }
    const int m = int(shown.size());
    // From the upper end down, so that a point can repeat its right-hand
    // neighbour.
    for (int i = 50; i >= 0; --i) {
        for (int s = 0; s < work.size(); ++s) {
            TPcDay& d = work[s].day;
            const float v = SweepValue(work[s].lo, work[s].hi, i);
            float x = v;
            switch (sweep) {
            case DLAI:
                d.SetLAI(v);
                x = d.GetLAI();
                break;
            case DFp: {
                TPcInst_Params p = d.PcInst.GetParams();
                p.fp_0 = v;
                d.PcInst.SetParams(p);
                x = float(double(v) * 100.0);
                break;
            }
            default: {
                TPhys_env e = d.GetEnv();
                if (sweep == DPPF)
                    e.PPF = v;
                else if (sweep == DC)
                    e.C = v;
                else {
                    e.T = v;
                    e.Tnight = v;
                    x = float((double(e.T) + double(e.Tnight)) / 2.0);
                }
                d.SetEnv(e);
            }
            }
            const TPcDay_Vars r = d.GetVars();
            for (int j = 0; j < m; ++j) {
                const TDayVar& var = *shown[j];
                TFigureCurve& c = curves.Curve(s * m + j + 1);
                float y = float(double(r.*var.field) * var.scale);
                float xi = x;
                // A point where the quantity is undefined (0 or less) repeats
                // its right-hand neighbour; the last point keeps its own value.
                if (!carbon && y <= 0 && (var.replaceFor & (1u << sweep)) && i < 50) {
                    xi = c.x[std::size_t(i) + 1];
                    y = c.y[std::size_t(i) + 1];
                }
                c.x[i] = xi;
                c.y[i] = y;
            }
        }
    }

    const bool key = carbon && curves.KeyRule(int(sets.size()));
    f.showTitle = key;
    curves.Finish(key);

    // Headline: each plotted set's day at its environment as given, in the
    // units of the page's legends.
    QStringList headline;
    for (int set : sets) {
        TPcDay d = PhysOf(in, set);
        const TPcDay_Vars r = d.GetVars();
        headline << QStringLiteral("dW %1 mol / m2.d, CUE %2 %")
                        .arg(FormatByMagnitude(r.dW, 1e-6f).trimmed(), FormatByMagnitude(r.CUE, 100).trimmed());
    }
    f.headline = JoinSetTexts(sets, headline, in.setNames);
    return f;
}

// ------------------------------------------------------------ protein profile

TFigure ProteinProfileFigure(const TFigureInputs& in, const TPageState& st)
{
    const QList<int>& sets = st.sets;
    TFigure f;
    f.title = QStringLiteral("Protein vs leaf area index");
    f.showTitle = true;
    f.yLegend = QStringLiteral("Protein, % mol C / mol C");
    f.xLegend = kLAI;
    f.xRangeMn = 3;
    TFigureCurves curves(f, OptionsOf(in));
    for (int s = 0; s < sets.size(); ++s)
        curves.Add(1, QString(), s == 0, sets[s]);
    for (int s = 0; s < sets.size(); ++s) {
        const TPcInst& inst = PhysOf(in, sets[s]).PcInst;
        TFigureCurve& c = curves.Curve(s + 1);
        for (int i = 0; i <= 50; ++i) {
            const float L = SweepValue(0, inst.GetLAI(), i);
            c.x[i] = L;
            c.y[i] = float(100.0 * double(inst.Get_fp(L)));
        }
    }
    curves.Finish(false);
    return f;
}

} // namespace

TFigurePage CanopyPage()
{
    return {{physpage::Canopy, 1, QStringLiteral("Instantaneous canopy gross photosynthesis"),
             {Choice("x", kCanopyX, "Plot vs PPF, temperature, CO2 or leaf area index")}},
            CanopyFigure};
}

TFigurePage DailyCarbonPage()
{
    return {{physpage::DailyCarbon, 1, QStringLiteral("Daily canopy photosynthesis"),
             {Choice("x", kDailyX, "Plot vs PPF, mean temperature, CO2, LAI or protein at the top of the canopy"),
              Choice("group", kDailyGroup, "Carbon fluxes or a derived variable"),
              Check("dw", true, "Shoot growth rate"),
              Check("pnet", false, "Net photosynthesis"),
              Check("pgross", false, "Gross photosynthesis"),
              Check("rday", false, "Respiration"),
              Check("rg", false, "Growth respiration"),
              Check("rm", false, "Maintenance respiration"),
              Choice("derived", kDerived,
                     "Carbon use efficiency, canopy quantum yield, maintenance coefficient or growth efficiency")}},
            DailyCarbonFigure};
}

TFigurePage ProteinProfilePage()
{
    return {{physpage::ProteinProfile, 1, QStringLiteral("Protein vs leaf area index"),
             {}},
            ProteinProfileFigure};
}

} // namespace cx::physfig
