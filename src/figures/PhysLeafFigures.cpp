// The light-interception and leaf response figures. Each sweeps a copy of a
// set's light-interception object or leaf, 51 points from the sweep's lower
// to its upper end; the curves of the first plotted set come first. The leaf
// fluxes are the leaf page's evaluation (PageEvaluation.h) sampled there.
#include "model/CXnumeric.h"
#include "settings/CXoptions.h"
#include "model/CXphys.h"
#include "figures/PageEvaluation.h"
#include "figures/PhysFigureKit.h"
#include "figures/PhysFigures.h"

namespace cx::physfig {

namespace {

// ------------------------------------------------------------ light interception

const QStringList kLIShow{QStringLiteral("irradiance"), QStringLiteral("lai")};

// The shape shared by the irradiance and LAI-part variables: option name, key text and colour.
struct TLIVar {
    const char* option;
    const char* key;
    int colour;
};
const TLIVar kIrradiance[] = {{"imean", "Imean", 1}, {"is", "Is", 2}, {"id", "Id", 3}, {"ils", "Ils", 4}, {"ild", "Ild", 5}};
const TLIVar kLAIParts[] = {{"sun", "Sun LAI", 1}, {"shade", "Shade LAI", 2}};

TFigure LightInterceptionFigure(const TFigureInputs& in, const TPageState& st)
{
    const TCXoptions& o = OptionsOf(in);
    const QList<int>& sets = st.sets;
    TFigure f;
    TFigureCurves curves(f, o);

    const bool irradiance = ChoiceIndex(st, "show", kLIShow) == 0;
    const bool percent = st.On(QStringLiteral("percent"));
    QList<int> shown; // indices into the group's variables
    if (irradiance) {
        // Checked variables are kept as indices into kIrradiance or kLAIParts, in table order.
        for (int j = 0; j < 5; ++j)
            if (st.On(QString::fromLatin1(kIrradiance[j].option)))
                shown << j;
        f.yLegend = kPPF;
    } else {
        for (int j = 0; j < 2; ++j)
            if (st.On(QString::fromLatin1(kLAIParts[j].option)))
                shown << j;
        f.yLegend = percent ? QStringLiteral("Leaf area index components, %") : QStringLiteral("Leaf area index components");
    }
    f.xLegend = kLAI;
    f.showTitle = false;

    QList<int> firstCurve; // first curve number of each plotted set
    for (int s = 0; s < sets.size(); ++s) {
        // Curves are numbered from 1 in the order they are added, so a set's first curve number is
        // the count so far plus one.
        firstCurve << curves.Count() + 1;
        for (int j : shown) {
            const TLIVar& v = irradiance ? kIrradiance[j] : kLAIParts[j];
            curves.Add(v.colour, QString::fromLatin1(v.key), s == 0, sets[s]);
        }
    }

    // All sets share one LAI range taken from the options, unlike the other figures here, which
    // use each set's own limits.
    const double maxLAI = o.GetMaxLAI();
    for (int s = 0; s < sets.size(); ++s) {
        // A copy of the set's light interception, evaluated at 51 depths from 0 to the options'
        // maximum LAI.
        TLightInterception li = PhysOf(in, sets[s]).PcInst.LI;
        for (int i = 0; i <= 50; ++i) {
            const float L = SweepValue(0, maxLAI, i);
            const TLI_vars v = li.GetVars(L);
            int cn = firstCurve[s];
            for (int j : shown) {
                float y = 0;
                if (irradiance) {
                    // Kept in the order of kIrradiance, so index j picks that variable's value.
                    const float ys[] = {v.I, v.I_s, v.I_d, v.Il_s, v.Il_d};
                    y = ys[j];
                } else if (!percent) {
                    y = j == 0 ? v.l_s : v.l_d;
                } else {
                    // Each layer's share of sunlit and shaded leaves; at the
                    // top, where no leaf lies yet, all of it is sunlit.
                    const double sum = double(v.l_s) + double(v.l_d);
                    // Each part is a percentage of the sum: l_s 1.5 and l_d 0.5 give 75 % and 25
                    // %.
                    if (sum > 0)
                        y = float(100.0 * double(j == 0 ? v.l_s : v.l_d) / sum);
                    else
                        y = j == 0 ? 100.0f : 0.0f;
                }
                // cn steps through the set's curves in the order they were added, one per shown
                // variable.
                TFigureCurve& c = curves.Curve(cn);
                c.x[i] = L;
                c.y[i] = y;
                ++cn;
            }
        }
    }
    // A key is shown only when the curve helper's rule allows it for this number of sets.
    curves.Finish(curves.KeyRule(int(sets.size())));
    return f;
}

// ------------------------------------------------------------ leaf fluxes

const QStringList kLeafX{QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2"),
                         QStringLiteral("protein")};

// Plots the leaf fluxes against the chosen driver. The "x" option is read here by its position in
// kLeafX and read again by name inside the evaluation, which matches the same four names, so both
// pick the same sweep.
TFigure LeafFigure(const TFigureInputs& in, const TPageState& st)
{
    const QList<int>& sets = st.sets;
    TFigure f;
    TFigureCurves curves(f, OptionsOf(in));

    struct Var {
        const char* option;
        const char* key;
        int colour;
        const char* name;
    };
    // The option names are the leaf evaluation's variable names, which is what lets EvaluatePage
    // accept the names list built below.
    static const Var vars[] = {{"gross", "Pg,leaf", 1, "Leaf gross photosynthesis"},
                               {"net", "Pn,leaf", 2, "Leaf net photosynthesis"},
                               {"respiration", "R,leaf", 3, "Leaf respiration"}};
    enum Sweep { PPF, T, C, Fp };
    const Sweep sweep = Sweep(ChoiceIndex(st, "x", kLeafX));
    static const char* const suffix[] = {" vs PPF", " vs temperature", " vs CO2", " vs protein"};
    static const char* const titles[] = {"Leaf carbon flux vs PPF", "Leaf carbon flux vs T", "Leaf carbon flux vs CO2",
                                         "Leaf carbon flux vs protein"};
    const QString xLegends[] = {kPPF, kTemp, kCO2, kProtein};

    QList<int> shown;
    for (int j = 0; j < 3; ++j)
        if (st.On(QString::fromLatin1(vars[j].option)))
            shown << j;
    // With exactly one flux shown, the title and axis name that flux; with none or several they
    // stay general.
    if (shown.size() == 1) {
        const QString name = QString::fromLatin1(vars[shown[0]].name);
        f.title = name + QString::fromLatin1(suffix[sweep]);
        f.yLegend = name + QStringLiteral(", \u00b5mol / m2.s");
    } else {
        f.title = QString::fromLatin1(titles[sweep]);
        f.yLegend = QStringLiteral("Carbon flux, \u00b5mol / m2.s");
    }
    f.showTitle = true;
    f.xLegend = xLegends[sweep];
    if (sweep == T)
        f.xRangeMn = 40;

    QList<int> firstCurve;
    for (int s = 0; s < sets.size(); ++s) {
        firstCurve << curves.Count() + 1;
        for (int j : shown)
            curves.Add(vars[j].colour, QString::fromLatin1(vars[j].key), s == 0, sets[s]);
    }

    QStringList names;
    for (int j : shown)
        names << QString::fromLatin1(vars[j].option);
    for (int s = 0; s < sets.size(); ++s) {
        const TPleaf& leaf = PhysOf(in, sets[s]).PcInst.Pleaf;
        double lo = 0, hi = 2000;
        // The temperature sweep ends where the leaf's Pmx is highest (C3)
        // or at 40 degrees C, the CO2 sweep starts at 100 umol/mol, the
        // protein sweep ends at 0.4 mol C / mol C.
        if (sweep == T)
            hi = MinS(leaf.Get_Tmx_Pmx(leaf.GetEnv().C), 40);
        else if (sweep == C)
            lo = 100;
        else if (sweep == Fp)
            hi = 0.4;
        // Each set gets its own sweep range and its own evaluation. x comes back from the
        // evaluation, so under the protein sweep it is already in percent.
        const TPageValues v = EvaluatePage(in, st, sets[s], names, SweepPoints(lo, hi));
        for (int j = 0; j < int(names.size()); ++j) {
            // Row j of the evaluation belongs to the j-th shown variable, which was added as curve
            // firstCurve[s] + j.
            TFigureCurve& c = curves.Curve(firstCurve[s] + j);
            c.x = v.x;
            c.y = v.y[std::size_t(j)];
        }
    }
    curves.Finish(curves.KeyRule(int(sets.size())));
    return f;
}

// ------------------------------------------------------------ CO2 function, Pm, PE

// One curve per plotted set in one colour, without a key; point(leaf, i, x,
// y) gives point i from the set's leaf copy.
template <typename F>
void OneCurvePerSet(TFigure& f, const TFigureInputs& in, const QList<int>& sets, int colour, F point)
{
    TFigureCurves curves(f, OptionsOf(in));
    for (int s = 0; s < sets.size(); ++s)
        curves.Add(colour, QString(), s == 0, sets[s]);
    for (int s = 0; s < sets.size(); ++s) {
        // One leaf copy per set is reused across its 51 points. Whatever a point sets on it
        // (temperature, CO2, protein) stays for the next point, and each caller overwrites that
        // before reading.
        TPleaf leaf = PhysOf(in, sets[s]).PcInst.Pleaf;
        TFigureCurve& c = curves.Curve(s + 1);
        // The callback writes x and y through references straight into the curve's slots.
        for (int i = 0; i <= 50; ++i)
            point(leaf, i, c.x[std::size_t(i)], c.y[std::size_t(i)]);
    }
    curves.Finish(false);
}

// Reads the leaf's environment, changes only the field the member pointer names and writes it
// back, so the other drivers keep their values.
void SetLeafEnv(TPleaf& leaf, float TPhys_env::*field, float v)
{
    TPhys_env e = leaf.GetEnv();
    e.*field = v;
    leaf.SetEnv(e);
}

TFigure LeafCO2FunctionFigure(const TFigureInputs& in, const TPageState& st)
{
    TFigure f;
    f.showTitle = false;
    f.xLegend = kCO2;
    f.yLegend = QStringLiteral("CO2 function, fC(C)");
    // The swept CO2 is both put into the leaf's environment and passed directly to Get_fC.
    OneCurvePerSet(f, in, st.sets, 1, [](TPleaf& leaf, int i, float& x, float& y) {
        x = SweepValue(100, 2000, i);
        SetLeafEnv(leaf, &TPhys_env::C, x);
        y = leaf.Get_fC(x);
    });
    return f;
}

const QStringList kPmX{QStringLiteral("temperature"), QStringLiteral("co2"), QStringLiteral("protein")};

TFigure LeafPmFigure(const TFigureInputs& in, const TPageState& st)
{
    TFigure f;
    f.yLegend = QStringLiteral("Leaf Pmx, \u00b5mol / m2.s");
    // The colour tells the sweep: 1 temperature, 2 CO2, 3 protein.
    const int colour = ChoiceIndex(st, "x", kPmX) + 1;
    // A state value not in kPmX gives index 0, so colour 1, the temperature sweep.
    if (colour == 2) {
        f.title = QStringLiteral("Leaf Pmx vs CO2");
        f.xLegend = kCO2;
    } else if (colour == 3) {
        f.title = QStringLiteral("Leaf Pmx vs protein");
        f.xLegend = kProtein;
    } else {
        f.title = QStringLiteral("Leaf Pmx vs temperature");
        f.xLegend = kTemp;
    }
    f.showTitle = true;
    OneCurvePerSet(f, in, st.sets, colour, [colour](TPleaf& leaf, int i, float& x, float& y) {
        if (colour == 1) {
            x = SweepValue(0, 40, i);
            SetLeafEnv(leaf, &TPhys_env::T, x);
        } else if (colour == 2) {
            x = SweepValue(100, 2000, i);
            SetLeafEnv(leaf, &TPhys_env::C, x);
        } else {
            // Protein is swept as a fraction from 0 to 0.4 and plotted as a percentage: 0.2 plots
            // at 20.
            const float fp = SweepValue(0, 0.4, i);
            leaf.Setfp(fp);
            x = float(double(fp) * 100.0);
        }
        y = leaf.Get_Pmx();
    });
    return f;
}

const QStringList kPEPlot{QStringLiteral("pe-temperature"), QStringLiteral("pe-co2"), QStringLiteral("topt-co2")};

TFigure LeafPEFigure(const TFigureInputs& in, const TPageState& st)
{
    TFigure f;
    // The colour tells the plot: 1 PE vs temperature, 2 PE vs CO2, 3 Topt vs CO2.
    const int colour = ChoiceIndex(st, "plot", kPEPlot) + 1;
    if (colour == 2) {
        f.title = QStringLiteral("Leaf PE vs CO2");
        f.xLegend = kCO2;
        f.yLegend = QStringLiteral("Leaf PE, mmol / mol");
    } else if (colour == 3) {
        f.title = QStringLiteral("Topt for leaf PE vs CO2");
        f.xLegend = kCO2;
        // The values are temperatures: the legend names the quantity and its unit.
        f.yLegend = QStringLiteral("Topt for leaf PE, \u00b0C");
    } else {
        f.title = QStringLiteral("Leaf PE vs temperature");
        f.xLegend = kTemp;
        f.yLegend = QStringLiteral("Leaf PE, mmol / mol");
    }
    f.showTitle = true;
    OneCurvePerSet(f, in, st.sets, colour, [colour](TPleaf& leaf, int i, float& x, float& y) {
        if (colour == 1) {
            x = SweepValue(0, 40, i);
            SetLeafEnv(leaf, &TPhys_env::T, x);
        } else {
            x = SweepValue(100, 2000, i);
            SetLeafEnv(leaf, &TPhys_env::C, x);
        }
        // Topt is plotted as returned; PE is scaled by 1000 into the legend's mmol / mol.
        y = colour == 3 ? leaf.Get_al_Topt() : float(double(leaf.Get_al()) * 1000.0);
    });
    return f;
}

} // namespace

TFigurePage LightInterceptionPage()
{
    // By default irradiance is shown with only mean irradiance checked, both LAI parts are
    // checked, and percent is off.
    return {{physpage::LightInterception, 1, QStringLiteral("Light interception"),
             {Choice("show", kLIShow, "Irradiance components or leaf area index components"),
              Check("imean", true, "Mean irradiance vs LAI"),
              Check("is", false, "Direct irradiance vs LAI"),
              Check("id", false, "Diffuse irradiance vs LAI"),
              Check("ils", false, "Sun leaf irradiance vs LAI"),
              Check("ild", false, "Diffuse leaf irradiance vs LAI"),
              Check("sun", true, "Sun LAI"),
              Check("shade", true, "Shade LAI"),
              Check("percent", false, "Leaf area index components as percent")}},
            LightInterceptionFigure};
}

TFigurePage LeafPage()
{
    // By default the sweep is ppf and only gross photosynthesis is checked.
    return {{physpage::Leaf, 1, QStringLiteral("Leaf photosynthesis"),
             {Choice("x", kLeafX, "Plot vs PPF, temperature, CO2 or protein content"),
              Check("gross", true, "Gross photosynthesis"), Check("net", false, "Net photosynthesis"),
              Check("respiration", false, "Respiration")}},
            LeafFigure};
}

TFigurePage LeafCO2FunctionPage()
{
    // The page has no options: one fC curve per set over CO2 from 100 to 2000.
    return {{physpage::LeafCO2Function, 1, QStringLiteral("CO2 response"),
             {}},
            LeafCO2FunctionFigure};
}

TFigurePage LeafPmPage()
{
    return {{physpage::LeafPm, 1, QStringLiteral("Light-saturated photosynthesis"),
             {Choice("x", kPmX, "Plot Pm vs temperature, CO2 or protein content")}},
            LeafPmFigure};
}

TFigurePage LeafPEPage()
{
    return {{physpage::LeafPE, 1, QStringLiteral("Photosynthetic efficiency"),
             {Choice("plot", kPEPlot, "Plot PE vs temperature, PE vs CO2 or Topt vs CO2")}},
            LeafPEFigure};
}

} // namespace cx::physfig
