// The canopy figures: instantaneous canopy gross photosynthesis, the daily
// carbon balance with its derived variables, and the leaf protein profile.
// Sweeps run on copies of each set's model objects, so the leaf protein that
// the canopy sum sets layer by layer, and the swept driver, never reach the
// objects the figure is computed from; the canopy and daily carbon curves are
// their pages' evaluation (PageEvaluation.h) sampled on the sweep's grid.
#include "model/CXnumeric.h"
#include "settings/CXoptions.h"
#include "model/CXphys.h"
#include "settings/NumberText.h"
#include "figures/PageEvaluation.h"
#include "figures/PhysFigureKit.h"
#include "figures/PhysFigures.h"

namespace cx::physfig {

namespace {

// ------------------------------------------------------------ instantaneous canopy

const QStringList kCanopyX{QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2"),
                           QStringLiteral("lai")};

// Draws one curve per plotted set. kCanopyX lists the names in the enum's order, and a missing
// value gives PPF both here and in the evaluation, so both read the same sweep from the "x"
// option.
TFigure CanopyFigure(const TFigureInputs& in, const TPageState& st)
{
    const QList<int>& sets = st.sets;
    TFigure f;
    enum Sweep { PPF, T, C, LAI };
    const Sweep sweep = Sweep(ChoiceIndex(st, "x", kCanopyX));
    static const char* const titles[] = {"Canopy gross photosynthesis vs PPF", "Canopy gross photosynthesis vs T",
                                         "Canopy gross photosynthesis vs CO2", "Canopy gross photosynthesis vs LAI"};
    const QString xLegends[] = {kPPF, kTemp, kCO2, kLAI};
    // Sweep ranges in model units, indexed by the sweep: CO2 runs from 100 to 2000 and LAI from 0
    // to 10.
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
        // Each set is evaluated on the default 51-point sweep. The curve takes the evaluation's x,
        // which under the LAI sweep is the LAI the canopy kept.
        const TPageValues v = EvaluatePage(in, st, sets[s], {QStringLiteral("gross")}, SweepPoints(lo[sweep], hi[sweep]));
        TFigureCurve& c = curves.Curve(s + 1);
        c.x = v.x;
        c.y = v.y[0];
    }
    curves.Finish(false);
    return f;
}

// ------------------------------------------------------------ daily carbon balance

const QStringList kDailyX{QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2"),
                          QStringLiteral("lai"), QStringLiteral("protein")};
const QStringList kDailyGroup{QStringLiteral("carbon"), QStringLiteral("derived")};
const QStringList kDerived{QStringLiteral("cue"), QStringLiteral("cqy"), QStringLiteral("m"), QStringLiteral("y")};

// Kept in the order of kDailyX and of the evaluation's sweep names, so the ChoiceIndex result
// converts directly and also serves as the bit tested in replaceFor.
enum DaySweep { DPPF, DT, DC, DLAI, DFp };

struct TDayVar {
    const char* option;
    const char* key;
    int colour;
    const char* legend;
    unsigned replaceFor; // sweeps (bits) whose non-positive points take the next point
    // A lower bound for the y range, used only when positive; of the variables here only growth
    // efficiency sets one, 100.
    float yRangeMn;
};

const TDayVar kCarbonVars[] = {
    {"dw", "dW/dt", 1, "Shoot growth rate, mol / m2.d", 0, 0},
    {"pnet", "Pnet", 2, "Net photosynthesis, mol / m2.d", 0, 0},
    {"pgross", "Pgross", 3, "Gross photosynthesis, mol / m2.d", 0, 0},
    {"rday", "Rday", 4, "Respiration, mol / m2.d", 0, 0},
    {"rg", "Rg,day", 5, "Growth respiration, mol / m2.d", 0, 0},
    {"rm", "Rm,day", 6, "Maintenance respiration, mol / m2.d", 0, 0},
};
// The derived variables; the page shows one of them at a time. CUE repeats its neighbour under the
// CO2 and LAI sweeps, CQY under PPF and LAI, and m under LAI only.
const TDayVar kDerivedVars[] = {
    {"cue", "", 1, "Carbon use efficiency, %", (1u << DC) | (1u << DLAI), 0},
    {"cqy", "", 2, "Canopy quantum yield, mmol CO2 / mol absorbed photons", (1u << DPPF) | (1u << DLAI), 0},
    {"m", "", 3, "Maintenance coefficient, % / d", 1u << DLAI, 0},
    {"y", "", 4, "Growth efficiency, %", 0, 100},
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
    // In the carbon group the checked fluxes are shown, possibly none. Otherwise the one chosen
    // derived variable is shown, CUE by default.
    if (carbon) {
        for (const TDayVar& v : kCarbonVars)
            if (st.On(QString::fromLatin1(v.option)))
                shown << &v;
        // A single flux names the y axis; two or more share a general legend.
        f.yLegend = shown.size() == 1 ? QString::fromUtf8(shown[0]->legend) : QStringLiteral("Carbon flux, mol / m2.d");
    } else {
        shown << &kDerivedVars[ChoiceIndex(st, "derived", kDerived)];
        f.yLegend = QString::fromUtf8(shown[0]->legend);
        if (shown[0]->yRangeMn > 0)
            f.yRangeMn = shown[0]->yRangeMn;
    }

    TFigureCurves curves(f, OptionsOf(in));
    // Curves are numbered set by set: with m shown variables, variable j of set s is curve s * m +
    // j + 1, matching the fill loop.
    for (int s = 0; s < sets.size(); ++s)
        for (const TDayVar* v : shown)
            curves.Add(v->colour, QString::fromLatin1(v->key), s == 0, sets[s]);

    QStringList names;
    for (const TDayVar* v : shown)
        names << QString::fromLatin1(v->option);
    const int m = int(shown.size());
    for (int s = 0; s < sets.size(); ++s) {
        // Each set sweeps its own range: the temperature sweep ends at the
        // set's own limit, and each curve takes its own set's x values.
        const TPcDay& day = PhysOf(in, sets[s]);
        double lo = 0, hi = 2000;
        // The temperature sweep ends at the lesser of 40 and the set's Tmx_Pmx at its own CO2. The
        // protein sweep runs to 0.4 as a fraction, which plots as 40 %.
        if (sweep == DT)
            hi = MinS(40, day.PcInst.Pleaf.Get_Tmx_Pmx(day.GetEnv().C));
        else if (sweep == DC)
            lo = 100;
        else if (sweep == DLAI)
            hi = 10;
        else if (sweep == DFp)
            hi = 0.4;
        // The names passed are the shown options in order, so row j of v belongs to shown[j].
        const TPageValues v = EvaluatePage(in, st, sets[s], names, SweepPoints(lo, hi));
        // From the upper end down, so that a point can repeat its right-hand
        // neighbour.
        for (int j = 0; j < m; ++j) {
            const TDayVar& var = *shown[j];
            TFigureCurve& c = curves.Curve(s * m + j + 1);
            // The fixed 50 matches the default n of 50 in SweepPoints, which gives indices 0 to
            // 50.
            for (int i = 50; i >= 0; --i) {
                const std::size_t k = std::size_t(i);
                float y = v.y[std::size_t(j)][k];
                float xi = v.x[k];
                // A point where the quantity is undefined (0 or less) repeats
                // its right-hand neighbour; the last point keeps its own value.
                if (!carbon && y <= 0 && (var.replaceFor & (1u << sweep)) && i < 50) {
                    xi = c.x[k + 1];
                    y = c.y[k + 1];
                }
                c.x[k] = xi;
                c.y[k] = y;
            }
        }
    }

    // A key, and with it the title, is shown only for the carbon group and only when the curve
    // helper's rule allows it for this number of sets.
    const bool key = carbon && curves.KeyRule(int(sets.size()));
    f.showTitle = key;
    curves.Finish(key);

    // Headline: each plotted set's day at its environment as given, in the
    // units of the page's legends.
    QStringList headline;
    for (int set : sets) {
        // A copy of the set's day at its given environment, not a swept point. dW and CUE are
        // scaled by the evaluation's factors, 1e-6 and 100.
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
        // Uses 51 points from 0 to this set's own LAI, so sets with different LAI get different x
        // ranges. y is the protein fraction at L times 100.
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
    // The only option is x, which defaults to its first value, ppf.
    return {{physpage::Canopy, 1, QStringLiteral("Instantaneous canopy gross photosynthesis"),
             {Choice("x", kCanopyX, "Plot vs PPF, temperature, CO2 or leaf area index")}},
            CanopyFigure};
}

TFigurePage DailyCarbonPage()
{
    // Only dw is checked by default, so the carbon group opens with the growth rate alone.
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
    // The page has no options; the profile spans each set's own LAI.
    return {{physpage::ProteinProfile, 1, QStringLiteral("Protein vs leaf area index"),
             {}},
            ProteinProfileFigure};
}

} // namespace cx::physfig
