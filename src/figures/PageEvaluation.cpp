// The photosynthesis pages evaluated at chosen points. Each point starts
// from a fresh copy of the set's leaf, canopy or day: the canopy sum sets
// the leaf protein layer by layer and the sweep sets the driver, and neither
// may carry over to the next point or back to the set.
#include "figures/PageEvaluationParts.h"

#include "figures/EnergyFigures.h"
#include "figures/FigureCurves.h"
#include "figures/PhysFigureKit.h"
#include "figures/PhysFigures.h"
#include "model/CXphys.h"

#include <stdexcept>

namespace cx {

namespace pageeval {

namespace {

// The drivers a photosynthesis page sweeps, in the order of the daily
// carbon page's x option.
enum TPhysSweep { PPF, T, C, LAI, Fp };

// The state's sweep among those the page offers; the first (PPF) for any
// other value, as the page's choice reads it.
TPhysSweep SweepOf(const TPageState& st, std::initializer_list<TPhysSweep> offered)
{
    // Indexed by the enumerator's value, so the strings must stay in the enum's order: names[LAI]
    // is "lai" and names[Fp] is "protein".
    static const char* const names[] = {"ppf", "temperature", "co2", "lai", "protein"};
    const QString x = st.Value(QStringLiteral("x"));
    // Only the offered sweeps are matched. On the leaf page, which offers PPF, T, C and Fp, an x
    // of "lai" finds no match and falls back to PPF, as does an unset or unknown value.
    for (TPhysSweep s : offered)
        if (x == QLatin1String(names[s]))
            return s;
    return PPF;
}

// The point's own environment put over the set's.
void PutPointEnv(TPhys_env& e, const TPointEnv& p, bool daily)
{
    // A field is overwritten only when the point sets it, so every unset one keeps the set's value
    // already in e.
    if (p.ppf)
        e.PPF = *p.ppf;
    if (p.temperature) {
        e.T = *p.temperature;
        // On the daily model the point's temperature also becomes the night temperature, so one
        // value sets both halves of the day.
        if (daily)
            e.Tnight = *p.temperature;
    }
    if (p.co2)
        e.C = *p.co2;
}

// The swept environmental driver set to v.
void PutSweep(TPhys_env& e, TPhysSweep sweep, float v)
{
    (sweep == T ? e.T : sweep == C ? e.C : e.PPF) = v;
}

// Gives the position of variable in names, which callers use as a code (on the daily page, an
// index into kDayVars). It throws std::invalid_argument naming the page when the variable is
// absent, so one unknown variable fails the whole evaluation before any point is computed.
int IndexOf(const QString& variable, std::initializer_list<const char*> names, const char* page)
{
    int i = 0;
    for (const char* n : names) {
        if (variable == QLatin1String(n))
            return i;
        ++i;
    }
    throw std::invalid_argument(std::string("the ") + page + " page has no variable " + variable.toStdString());
}

// Builds an empty result shaped for the request: one empty y row per variable, in the variables'
// order, each with room for n values. A duplicated variable gets a row of its own.
TPageValues Sized(const QStringList& variables, std::size_t n)
{
    TPageValues r;
    r.x.reserve(n);
    r.y.assign(std::size_t(variables.size()), {});
    for (std::vector<float>& row : r.y)
        row.reserve(n);
    return r;
}

// A daily-carbon variable: its field and the factor into the page's units.
struct TDayVar {
    const char* name;
    // A member pointer into the daily results, read as vals.*field.
    float TPcDay_Vars::*field;
    // The multiplier into the page's unit: a CUE of 0.6 times 100 is 60 %, and a dW of 250000
    // times 1e-6 is 0.25.
    double scale;
};
// Kept in the same order as the name list in EvaluateDailyCarbon, whose IndexOf result indexes
// this table; reordering one without the other puts the wrong field under a name.
const TDayVar kDayVars[] = {
    {"dw", &TPcDay_Vars::dW, 1e-6},        {"pnet", &TPcDay_Vars::Pn_day, 1e-6}, {"pgross", &TPcDay_Vars::Pg_day, 1e-6},
    {"rday", &TPcDay_Vars::Rd, 1e-6},      {"rg", &TPcDay_Vars::Rg, 1e-6},       {"rm", &TPcDay_Vars::Rm, 1e-6},
    {"cue", &TPcDay_Vars::CUE, 100},       {"cqy", &TPcDay_Vars::CQY, 1000},     {"m", &TPcDay_Vars::m_coeff, 100},
    {"y", &TPcDay_Vars::Y, 100},
};

} // namespace

// Each point starts from a fresh copy of the set's leaf, so a protein or environment set for one
// point cannot leak into the next. The variables are resolved before the loop to 0 gross, 1 net
// and 2 respiration.
TPageValues EvaluateLeaf(const TFigureInputs& in, const TPageState& st, int set, const QStringList& variables,
                         const std::vector<TPagePoint>& points)
{
    const TPleaf& source = physfig::PhysOf(in, set).PcInst.Pleaf;
    const TPhysSweep sweep = SweepOf(st, {PPF, T, C, Fp});
    std::vector<int> vars;
    for (const QString& v : variables)
        vars.push_back(IndexOf(v, {"gross", "net", "respiration"}, "leaf"));
    TPageValues r = Sized(variables, points.size());
    for (const TPagePoint& p : points) {
        TPleaf leaf = source;
        // The protein sweep is in percent, the leaf's content a fraction.
        const float v = float(sweep == Fp ? ModelX(p, [](double x) { return x / 100.0; }) : ModelX(p));
        float x = v;
        // For the protein sweep only the point's own environment goes in, then the fraction. The
        // result's x is reported as a percentage, so a model x of 0.25 plots at 25.
        if (sweep == Fp) {
            if (!p.env.Empty()) {
                TPhys_env e = leaf.GetEnv();
                PutPointEnv(e, p.env, false);
                leaf.SetEnv(e);
            }
            leaf.Setfp(v);
            x = float(double(v) * 100.0);
        } else {
            // For the other sweeps the point's own inputs go in first and the swept driver after
            // them, so the sweep overrides a point's own PPF when PPF is swept. A point's own
            // protein is applied last.
            TPhys_env e = leaf.GetEnv();
            PutPointEnv(e, p.env, false);
            PutSweep(e, sweep, v);
            leaf.SetEnv(e);
            if (p.env.protein)
                leaf.Setfp(*p.env.protein);
        }
        r.x.push_back(x);
        // Row j follows the caller's j-th variable, and each value is read only after all of the
        // point's inputs are in.
        for (std::size_t j = 0; j < vars.size(); ++j)
            r.y[j].push_back(vars[j] == 0 ? leaf.Get_Pg_leaf() : vars[j] == 1 ? leaf.Get_Pn_leaf() : leaf.Get_Rd_leaf());
    }
    return r;
}

// Only "gross" is accepted. IndexOf is called here just to reject other names, and every row
// receives the same canopy gross value.
TPageValues EvaluateCanopy(const TFigureInputs& in, const TPageState& st, int set, const QStringList& variables,
                           const std::vector<TPagePoint>& points)
{
    const TPcInst& source = physfig::PhysOf(in, set).PcInst;
    const TPhysSweep sweep = SweepOf(st, {PPF, T, C, LAI});
    for (const QString& v : variables)
        IndexOf(v, {"gross"}, "canopy");
    TPageValues r = Sized(variables, points.size());
    for (const TPagePoint& p : points) {
        TPcInst inst = source;
        const float v = float(ModelX(p));
        float x = v;
        if (sweep == LAI) {
            // For the LAI sweep the point's inputs go in only when the point has any, and the LAI
            // is set after them.
            if (!p.env.Empty()) {
                TPhys_env e = inst.GetEnv();
                PutPointEnv(e, p.env, false);
                inst.SetEnv(e);
            }
            // The canopy keeps its LAI in whole layers: x is the LAI it took.
            inst.SetLAI(v);
            x = inst.GetLAI();
        } else {
            TPhys_env e = inst.GetEnv();
            PutPointEnv(e, p.env, false);
            PutSweep(e, sweep, v);
            inst.SetEnv(e);
        }
        r.x.push_back(x);
        // Computed once per point and pushed into each row, so asking for "gross" twice yields two
        // identical rows.
        const float y = inst.Get_Pg_canopy();
        for (std::vector<float>& row : r.y)
            row.push_back(y);
    }
    return r;
}

// Each point works on a fresh copy of the set's day. Variables are mapped through kDayVars, so
// each row is read from its own field and scaled.
TPageValues EvaluateDailyCarbon(const TFigureInputs& in, const TPageState& st, int set, const QStringList& variables,
                                const std::vector<TPagePoint>& points)
{
    const TPcDay& source = physfig::PhysOf(in, set);
    const TPhysSweep sweep = SweepOf(st, {PPF, T, C, LAI, Fp});
    std::vector<const TDayVar*> vars;
    for (const QString& v : variables)
        vars.push_back(&kDayVars[IndexOf(v, {"dw", "pnet", "pgross", "rday", "rg", "rm", "cue", "cqy", "m", "y"},
                                         "daily carbon")]);
    TPageValues r = Sized(variables, points.size());
    for (const TPagePoint& p : points) {
        TPcDay d = source;
        const float v = float(sweep == Fp ? ModelX(p, [](double x) { return x / 100.0; }) : ModelX(p));
        float x = v;
        // For the LAI and protein sweeps this is the only environment change. For PPF, temperature
        // and CO2 the point's environment is applied in the last branch, just before the sweep.
        if ((sweep == LAI || sweep == Fp) && !p.env.Empty()) {
            TPhys_env e = d.GetEnv();
            PutPointEnv(e, p.env, true);
            d.SetEnv(e);
        }
        if (sweep == LAI) {
            d.SetLAI(v);
            x = d.GetLAI();
        } else if (sweep == Fp) {
            // The protein content at the top of the canopy.
            TPcInst_Params ip = d.PcInst.GetParams();
            // The protein is set as the canopy-top value in the instant model's parameters, not on
            // the leaf, and x is reported in percent: 0.3 plots at 30.
            ip.fp_0 = v;
            d.PcInst.SetParams(ip);
            x = float(double(v) * 100.0);
        } else {
            TPhys_env e = d.GetEnv();
            PutPointEnv(e, p.env, true);
            if (sweep == T) {
                // Day and night at one temperature: x is their mean.
                e.T = v;
                e.Tnight = v;
                x = float((double(e.T) + double(e.Tnight)) / 2.0);
            } else {
                PutSweep(e, sweep, v);
            }
            d.SetEnv(e);
        }
        r.x.push_back(x);
        // Read once, after all inputs are in. Each requested field is widened to double for the
        // scaling and narrowed back to float.
        const TPcDay_Vars vals = d.GetVars();
        for (std::size_t j = 0; j < vars.size(); ++j)
            r.y[j].push_back(float(double(vals.*(vars[j]->field)) * vars[j]->scale));
    }
    return r;
}

} // namespace pageeval

// These points carry only x and leave modelX unset, so the evaluation converts x itself (a protein
// percentage is divided by 100).
std::vector<TPagePoint> PagePoints(const std::vector<double>& x)
{
    std::vector<TPagePoint> p(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        p[i].x = x[i];
    return p;
}

std::vector<TPagePoint> SweepPoints(double lo, double hi, int n)
{
    // Builds n + 1 points for i = 0..n. x and modelX get the same float, and the evaluation uses
    // it as is in model units. Under the protein sweep it is therefore a fraction until the
    // evaluation reports x in percent.
    std::vector<TPagePoint> p(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float v = SweepValue(lo, hi, i, n);
        p[std::size_t(i)].x = v;
        p[std::size_t(i)].modelX = v;
    }
    return p;
}

bool HasPageEvaluation(const QString& page)
{
    // Lists the same pages that EvaluatePage dispatches.
    return page == physpage::Leaf || page == physpage::Canopy || page == physpage::DailyCarbon
           || page == QLatin1String(kEnergyInstPage) || page == QLatin1String(kEnergyDailyPage);
}

TPageValues EvaluatePage(const TFigureInputs& inputs, const TPageState& state, int set, const QStringList& variables,
                         const std::vector<TPagePoint>& points)
{
    using namespace pageeval;
    const QString& page = state.page;
    if (page == physpage::Leaf)
        return EvaluateLeaf(inputs, state, set, variables, points);
    // A point's own protein content is rejected up front for the canopy and daily pages, before
    // any point is computed; only the leaf page takes it.
    if (page == physpage::Canopy || page == physpage::DailyCarbon)
        for (const TPagePoint& p : points)
            if (p.env.protein)
                throw std::invalid_argument("the " + page.toStdString()
                                            + " page takes no leaf protein content of a point's own");
    if (page == physpage::Canopy)
        return EvaluateCanopy(inputs, state, set, variables, points);
    if (page == physpage::DailyCarbon)
        return EvaluateDailyCarbon(inputs, state, set, variables, points);
    if (page == QLatin1String(kEnergyInstPage) || page == QLatin1String(kEnergyDailyPage))
        return EvaluateEnergy(inputs, state, set, variables, points, page == QLatin1String(kEnergyDailyPage));
    // Every other page ends here, including the photosynthesis pages that have no evaluation.
    throw std::invalid_argument("the page " + page.toStdString() + " has no evaluation at chosen points");
}

} // namespace cx
