/*
 * Decides which pages can be held against measurements and with which variables, which catalogue
 * parameters a fit may vary, and evaluates a page's curve at chosen points with chosen parameter
 * values. MeasurablePage reads the page state and either lists the variables with their x legend
 * or says why the page is unsupported. FittableParameters and the evaluators all go through it
 * before doing anything else. EvaluateWith puts the parameter values into copies of the set's
 * model object and lets EvaluatePage compute the curve, so the caller's inputs are never modified.
 * The condition helpers list a page's environment inputs other than x, read the set's values of
 * them, and carry each measured point's own values into the page points.
 */
#include "measure/MeasurePages.h"

#include "figures/EnergyFigures.h"
#include "figures/PageEvaluation.h"
#include "measure/MeasureFit.h"
#include "model/CXcatalog.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace cx {
namespace {

// Units shared by the photosynthesis pages' variables and the PPF condition.
const QString kUmolS = QStringLiteral("\u00b5mol / m2.s");
const QString kMolD = QStringLiteral("mol / m2.d");

// Inputs without options read from a default-constructed TCXoptions; it is static so the returned
// reference stays valid after the call.
const TCXoptions& OptionsOf(const TFigureInputs& in)
{
    static const TCXoptions fallback;
    return in.options ? *in.options : fallback;
}

// Sets are numbered 1 and 2; any other number, or a set without a model object, throws
// invalid_argument, which EvaluateWith passes on to its caller.
const TPcDay& PhysSet(const TFigureInputs& in, int set)
{
    if ((set != 1 && set != 2) || !in.phys[set - 1])
        throw std::invalid_argument("the inputs lack photosynthesis set " + std::to_string(set));
    return *in.phys[set - 1];
}

const TCX_Energy& EnergySet(const TFigureInputs& in, int set)
{
    if ((set != 1 && set != 2) || !in.energy[set - 1])
        throw std::invalid_argument("the inputs lack energy set " + std::to_string(set));
    return *in.energy[set - 1];
}

// Both energy balance pages evaluate the energy model; every other page evaluates the
// photosynthesis model, and this test picks between them throughout.
bool IsEnergyBalance(const QString& page)
{
    return page == QLatin1String(kEnergyInstPage) || page == QLatin1String(kEnergyDailyPage);
}

// ------------------------------------------------------------ parameters

// A catalogue entry as a parameter the fit can estimate: a plant or canopy
// parameter held as a number (the stomatal responses' on/off flags are not).
bool Fittable(const TCatalogEntry& e)
{
    return e.kind == TEntryKind::Parameter && e.type != TValueType::Flag;
}

// The last field is 2 for energy balance entries and 1 for photosynthesis ones.
TFitParameterInfo Info(const TCatalogEntry& e)
{
    return {QString::fromUtf8(e.id), QString::fromUtf8(e.caption), QString::fromUtf8(e.unit), e.lo, e.hi,
            e.scale, e.step, e.model == TModel::Energy ? 2 : 1};
}

// The fittable entry of a name, or nullptr.
const TCatalogEntry* FindAccess(const QString& name)
{
    // A name that is unknown, or that names a flag or a non-parameter entry, gives nullptr, so the
    // getters and setters below refuse it.
    const TCatalogEntry* e = FindEntry(name.toStdString());
    return e && Fittable(*e) ? e : nullptr;
}

// ------------------------------------------------------------ pages

const QStringList kPhysX{QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2"),
                         QStringLiteral("protein"), QStringLiteral("lai")};

// Any x not matched below, "ppf" included, gets the PPF legend.
QString PhysXLegend(const QString& x)
{
    if (x == QLatin1String("temperature"))
        return QStringLiteral("Temperature, \u00b0C");
    if (x == QLatin1String("co2"))
        return QStringLiteral("CO2, \u00b5mol / mol");
    if (x == QLatin1String("protein"))
        return QStringLiteral("Leaf protein, % mol C / mol C");
    if (x == QLatin1String("lai"))
        return QStringLiteral("Leaf area index");
    return QStringLiteral("PPF, \u00b5mol / m2.s");
}

struct TDayVar {
    const char* name;
    const char* caption;
};
// The daily carbon page's variables, in the order the page lists them; all are in mol / m2.d.
const TDayVar kDayVars[] = {
    {"dw", "Shoot growth rate"},          {"pnet", "Net photosynthesis"}, {"pgross", "Gross photosynthesis"},
    {"rday", "Respiration"},              {"rg", "Growth respiration"},   {"rm", "Maintenance respiration"},
};

// A state with no stored x takes the fallback; for example, a leaf page that never chose x is
// plotted against "ppf".
QString StateX(const TPageState& st, const QString& fallback)
{
    const QString x = st.Value(QStringLiteral("x"));
    return x.isEmpty() ? fallback : x;
}

} // namespace

// Linear search; the pointer points into this page's list and is valid only while the page lives.
// Unknown names give nullptr.
const TMeasureVariable* TMeasurePage::Variable(const QString& name) const
{
    for (const TMeasureVariable& v : variables)
        if (v.name == name)
            return &v;
    return nullptr;
}

// supported is set only at the very end, so every early return leaves it false with why explaining
// the reason.
TMeasurePage MeasurablePage(const TFigureInputs& inputs, const TPageState& st)
{
    TMeasurePage m;
    m.page = st.page;
    const QString& id = st.page;
    if (id == QLatin1String("leaf")) {
        const QString x = StateX(st, QStringLiteral("ppf"));
        m.xLegend = PhysXLegend(x);
        m.xOptions = QStringLiteral("x=") + x;
        // Each leaf variable is shown or hidden as the state has switched it.
        m.variables << TMeasureVariable{QStringLiteral("gross"), QStringLiteral("Leaf gross photosynthesis"), kUmolS,
                                        st.On(QStringLiteral("gross"))}
                    << TMeasureVariable{QStringLiteral("net"), QStringLiteral("Leaf net photosynthesis"), kUmolS,
                                        st.On(QStringLiteral("net"))}
                    << TMeasureVariable{QStringLiteral("respiration"), QStringLiteral("Leaf respiration"), kUmolS,
                                        st.On(QStringLiteral("respiration"))};
    } else if (id == QLatin1String("canopy")) {
        const QString x = StateX(st, QStringLiteral("ppf"));
        m.xLegend = PhysXLegend(x);
        m.xOptions = QStringLiteral("x=") + x;
        // The canopy page has a single variable, always shown.
        m.variables << TMeasureVariable{QStringLiteral("gross"), QStringLiteral("Canopy gross photosynthesis"), kUmolS,
                                        true};
    } else if (id == QLatin1String("daily-carbon")) {
        const QString x = StateX(st, QStringLiteral("ppf"));
        // The derived group shares the page with the carbon fluxes but cannot take measurements.
        if (st.Value(QStringLiteral("group")) == QLatin1String("derived")) {
            m.why = QStringLiteral("Measurements go with the carbon fluxes of this page, not with its derived variables.");
            return m;
        }
        // Temperature and protein get daily-carbon-specific legends; other x values fall back to
        // the leaf legends.
        m.xLegend = x == QLatin1String("temperature") ? QStringLiteral("Day and night temperature, \u00b0C")
                    : x == QLatin1String("protein")   ? QStringLiteral("Protein at top fp,0, % mol C / mol C")
                                                      : PhysXLegend(x);
        m.xOptions = QStringLiteral("x=") + x;
        for (const TDayVar& v : kDayVars)
            m.variables << TMeasureVariable{QString::fromLatin1(v.name), QString::fromLatin1(v.caption), kMolD,
                                            st.On(QString::fromLatin1(v.name))};
    } else if (IsEnergyBalance(id)) {
        const bool daily = id == QLatin1String(kEnergyDailyPage);
        const QString plot = st.Value(QStringLiteral("plot"));
        const QString x = StateX(st, QStringLiteral("wind"));
        static const char* const inst[] = {"Solar radiation, J / m2.s", "Air temperature, \u00b0C", "Windspeed, m/s",
                                           "Vapour pressure, kPa", "Relative humidity, %", "Cloud cover, %"};
        static const char* const day[] = {"Solar radiation, MJ / m2.d", "Mean of day and night temperature, \u00b0C",
                                          "Windspeed, m/s", "Vapour pressure, kPa", "Relative humidity, %",
                                          "Cloud cover, %"};
        // An x that is not in EnergySweepValues gives -1, which is clamped to 0, so its legend is
        // that of the first entry.
        const qsizetype xi = std::max<qsizetype>(0, EnergySweepValues().indexOf(x));
        m.xLegend = QString::fromUtf8(daily ? day[xi] : inst[xi]);
        const TCXoptions& o = OptionsOf(inputs);
        const bool diff = st.On(QStringLiteral("diff"));
        if (plot == QLatin1String("energy")) {
            m.why = QStringLiteral("Measurements go with transpiration or canopy temperature, not with the energy fluxes.");
            return m;
        }
        if (plot == QLatin1String("temperature")) {
            // The options text records diff as well as x, because diff changes what the variable
            // means.
            m.xOptions = QStringLiteral("plot=temperature x=%1 diff=%2").arg(x, diff ? QStringLiteral("on") : QStringLiteral("off"));
            const QString caption = diff ? QStringLiteral("Canopy minus air temperature") : QStringLiteral("Canopy temperature");
            // The instantaneous page gives a single canopy temperature; the daily page splits it
            // into a day variable and a night variable.
            if (!daily) {
                m.variables << TMeasureVariable{QStringLiteral("temperature"), caption, QStringLiteral("\u00b0C"), true};
            } else {
                if (x == QLatin1String("temperature"))
                    m.xLegend = QStringLiteral("Air temperature of the part of the day, \u00b0C");
                m.variables << TMeasureVariable{QStringLiteral("temperature-day"), caption + QStringLiteral(" by day"),
                                                QStringLiteral("\u00b0C"), true}
                            << TMeasureVariable{QStringLiteral("temperature-night"),
                                                caption + QStringLiteral(" by night"), QStringLiteral("\u00b0C"), true};
            }
        } else {
            m.xOptions = QStringLiteral("plot=transpiration x=%1").arg(x);
            // The instantaneous unit depends only on the mass option; the daily unit checks moles
            // before mass. For example, with both daily options on, the unit is mol / m2.d.
            const QString unit = !daily ? (o.GetEs_mass() ? QStringLiteral("mg / m2.s") : QStringLiteral("mmol / m2.s"))
                                 : o.GetEd_moles() ? QStringLiteral("mol / m2.d")
                                 : o.GetEd_mass()  ? QStringLiteral("kg / m2.d")
                                                   : QStringLiteral("mm / d");
            m.variables << TMeasureVariable{QStringLiteral("transpiration"), QStringLiteral("Transpiration"), unit, true};
        }
    } else {
        // Every page not matched above is unsupported.
        m.why = QStringLiteral("Measurements can be held against the leaf, canopy, daily carbon and energy balance "
                               "pages.");
        return m;
    }
    m.supported = true;
    return m;
}

// Linear search of the fittable catalogue entries; names that are unknown or not fittable give
// nullptr.
const TFitParameterInfo* FindFitParameter(const QString& name)
{
    // One description per entry, made once: callers keep the pointer.
    static const QList<TFitParameterInfo> all = [] {
        QList<TFitParameterInfo> l;
        for (const TCatalogEntry& e : Catalogue())
            if (Fittable(e))
                l << Info(e);
        return l;
    }();
    for (const TFitParameterInfo& p : all)
        if (p.name == name)
            return &p;
    return nullptr;
}

bool GetParameter(const TPcDay& day, const QString& name, double& value)
{
    // On false, value is left as it was.
    const TCatalogEntry* a = FindAccess(name);
    if (!a || !a->getPhys)
        return false;
    value = a->Shown(day);
    return true;
}

bool GetParameter(const TCX_Energy& energy, const QString& name, double& value)
{
    const TCatalogEntry* a = FindAccess(name);
    if (!a || !a->getEnergy)
        return false;
    value = a->Shown(energy);
    return true;
}

// False for a name that is not fittable, or when the entry's SetShown refuses the value or the
// model.
bool SetParameter(TPcDay& day, const QString& name, double value)
{
    const TCatalogEntry* a = FindAccess(name);
    return a && a->SetShown(day, value);
}

bool SetParameter(TCX_Energy& energy, const QString& name, double value)
{
    const TCatalogEntry* a = FindAccess(name);
    return a && a->SetShown(energy, value);
}

// Gives NaN for an unfittable name, a set outside 1..2, or a set without the parameter's model
// object; callers test with isfinite.
double ParameterValue(const TFigureInputs& inputs, int set, const QString& name)
{
    const TCatalogEntry* a = FindAccess(name);
    if (!a || set < 1 || set > 2)
        return std::numeric_limits<double>::quiet_NaN();
    if (a->model == TModel::Photosynthesis && inputs.phys[set - 1])
        return a->Shown(*inputs.phys[set - 1]);
    if (a->model == TModel::Energy && inputs.energy[set - 1])
        return a->Shown(*inputs.energy[set - 1]);
    return std::numeric_limits<double>::quiet_NaN();
}

QList<TFitParameterInfo> FittableParameters(const TFigureInputs& inputs, const TPageState& st, int set,
                                            const QString& variable)
{
    // Returns an empty list when the page or variable is unsupported, the set is invalid, or the
    // page's figure cannot be computed.
    const TMeasurePage m = MeasurablePage(inputs, st);
    if (!m.supported || !m.Variable(variable) || set < 1 || set > 2)
        return {};
    // The curve is probed at every fifth point of the page's own curve of
    // this set: a parameter is offered when a small change of it changes the
    // curve there, at the set's values of everything else.
    TPageState one = st;
    // With only this set shown, curve 0 of the figure belongs to it.
    one.sets = {set};
    std::vector<double> xs;
    std::vector<double> base;
    try {
        const TFigure f = ComputeFigure(inputs, one);
        if (f.curves.empty())
            return {};
        const auto& cx = f.curves[0].x;
        // For example, a 101-point curve gives 21 probes, at indices 0, 5, …, 100.
        for (std::size_t i = 0; i < std::size_t(cx.size()); i += 5)
            xs.push_back(double(cx[i]));
        base = EvaluateAt(inputs, st, set, variable, xs);
    } catch (const std::exception&) {
        return {};
    }
    const TModel model = IsEnergyBalance(st.page) ? TModel::Energy : TModel::Photosynthesis;
    QList<TFitParameterInfo> r;
    for (const TCatalogEntry* e : Entries(model, TEntryKind::Parameter)) {
        if (!Fittable(*e))
            continue;
        const QString name = QString::fromUtf8(e->id);
        const double v = ParameterValue(inputs, set, name);
        if (!std::isfinite(v))
            continue;
        // The fit's own finite-difference step, inward from an end of the range.
        const double h = FitStep(v);
        // For example, v = 2 with hi = 2 gives h = 0.002 and moved = 1.998, because stepping up
        // would leave the range.
        const double moved = v + h <= e->hi ? v + h : v - h;
        try {
            // An exact comparison: a change at any probe, however small, offers the parameter.
            // FindFitParameter cannot return nullptr here, because the entry has already passed
            // Fittable.
            if (EvaluateWith(inputs, st, set, variable, xs, {name}, {moved}) != base)
                r << *FindFitParameter(name);
        } catch (const std::exception&) {
            // A value at which the model cannot compute this curve: the fit
            // could not move it there either.
        }
    }
    return r;
}


// ------------------------------------------------------------ evaluation

std::vector<double> EvaluateWith(const TFigureInputs& inputs, const TPageState& st, int set, const QString& variable,
                                 const std::vector<double>& x, const QStringList& names,
                                 const std::vector<double>& values)
{
    // Plain x values become page points without conditions of their own.
    return EvaluateWith(inputs, st, set, variable, PagePoints(x), names, values);
}

std::vector<double> EvaluateWith(const TFigureInputs& inputs, const TPageState& st, int set, const QString& variable,
                                 const std::vector<TPagePoint>& points, const QStringList& names,
                                 const std::vector<double>& values)
{
    // Throws invalid_argument for an unsupported page or variable before any model object is
    // copied.
    const TMeasurePage m = MeasurablePage(inputs, st);
    if (!m.supported || !m.Variable(variable))
        throw std::invalid_argument("the page " + st.page.toStdString() + " has no measurable variable "
                                    + variable.toStdString());
    // The parameter values go into copies of the set's model objects, which
    // the page then evaluates as it computes its curve.
    TFigureInputs in = inputs;
    std::optional<TCX_Energy> energy;
    std::optional<TPcDay> day;
    if (IsEnergyBalance(st.page)) {
        energy = EnergySet(inputs, set);
        // Names and values pair up by index; if one list is longer, its extra entries are ignored.
        // A name belonging to the other model throws.
        for (qsizetype i = 0; i < names.size() && std::size_t(i) < values.size(); ++i)
            if (!SetParameter(*energy, names[i], values[std::size_t(i)]))
                throw std::invalid_argument("not an energy balance parameter: " + names[i].toStdString());
        // This points into a local optional; it is valid because EvaluatePage uses it before the
        // function returns.
        in.energy[set - 1] = &*energy;
    } else {
        day = PhysSet(inputs, set);
        for (qsizetype i = 0; i < names.size() && std::size_t(i) < values.size(); ++i)
            if (!SetParameter(*day, names[i], values[std::size_t(i)]))
                throw std::invalid_argument("not a photosynthesis parameter: " + names[i].toStdString());
        in.phys[set - 1] = &*day;
    }
    // Only the first variable's values come back, one per point.
    const TPageValues v = EvaluatePage(in, st, set, {variable}, points);
    return std::vector<double>(v.y[0].begin(), v.y[0].end());
}

std::vector<double> EvaluateAt(const TFigureInputs& inputs, const TPageState& state, int set, const QString& variable,
                               const std::vector<double>& x)
{
    // Without names, the set's own parameter values are used.
    return EvaluateWith(inputs, state, set, variable, x, {}, {});
}

// ------------------------------------------------------------ conditions

QStringList ConditionInputs(const TPageState& st)
{
    // Pages other than leaf, canopy and daily carbon have no conditions.
    QStringList inputs;
    if (st.page == QLatin1String("leaf"))
        inputs = {QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2"), QStringLiteral("protein")};
    else if (st.page == QLatin1String("canopy") || st.page == QLatin1String("daily-carbon"))
        inputs = {QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2")};
    // The x input is not a condition; for example, a leaf page with x = temperature gives ppf, co2
    // and protein.
    inputs.removeAll(StateX(st, QStringLiteral("ppf")));
    return inputs;
}

QString ConditionCaption(const QString& input)
{
    if (input == QLatin1String("ppf"))
        return QStringLiteral("PPF");
    if (input == QLatin1String("temperature"))
        return QStringLiteral("Temperature");
    if (input == QLatin1String("co2"))
        return QStringLiteral("CO2");
    if (input == QLatin1String("protein"))
        return QStringLiteral("Leaf protein");
    return input;
}

QString ConditionUnit(const QString& input)
{
    if (input == QLatin1String("ppf"))
        return kUmolS;
    if (input == QLatin1String("temperature"))
        return QStringLiteral("\u00b0C");
    if (input == QLatin1String("co2"))
        return QStringLiteral("\u00b5mol / mol");
    if (input == QLatin1String("protein"))
        return QStringLiteral("% mol C / mol C");
    return {};
}

double SetConditionValue(const TFigureInputs& inputs, const TPageState& st, int set, const QString& input)
{
    // NaN for an input that is not one of the page's conditions (x included), a set outside 1..2,
    // or a set without a photosynthesis object.
    if (!ConditionInputs(st).contains(input) || set < 1 || set > 2 || !inputs.phys[set - 1])
        return std::numeric_limits<double>::quiet_NaN();
    const TPcDay& day = *inputs.phys[set - 1];
    // The model holds protein as a fraction; the condition is shown in percent, and
    // MeasuredPagePoints divides by 100 again.
    if (input == QLatin1String("protein"))
        return double(day.PcInst.Pleaf.Getfp()) * 100.0;
    // Each page evaluates on its own model object's environment.
    const TPhys_env e = st.page == QLatin1String("leaf")     ? day.PcInst.Pleaf.GetEnv()
                        : st.page == QLatin1String("canopy") ? day.PcInst.GetEnv()
                                                             : day.GetEnv();
    // Only ppf, temperature and co2 can reach this line, so every other input reads CO2.
    return input == QLatin1String("ppf") ? double(e.PPF) : input == QLatin1String("temperature") ? double(e.T) : double(e.C);
}

// A point sets only the conditions it carries, converted to float; the rest keep TPagePoint's
// defaults.
std::vector<TPagePoint> MeasuredPagePoints(const std::vector<TMeasuredPoint>& points)
{
    std::vector<TPagePoint> r(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TMeasuredPoint& p = points[i];
        r[i].x = p.x;
        if (p.at.ppf)
            r[i].env.ppf = float(*p.at.ppf);
        if (p.at.temperature)
            r[i].env.temperature = float(*p.at.temperature);
        if (p.at.co2)
            r[i].env.co2 = float(*p.at.co2);
        if (p.at.protein)
            r[i].env.protein = float(*p.at.protein / 100.0);
    }
    return r;
}

// Evaluates at each point's own x and conditions, with the set's current parameter values.
std::vector<double> EvaluateMeasured(const TFigureInputs& inputs, const TPageState& state, int set,
                                     const QString& variable, const std::vector<TMeasuredPoint>& points)
{
    return EvaluateWith(inputs, state, set, variable, MeasuredPagePoints(points), {}, {});
}

} // namespace cx
