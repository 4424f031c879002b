#include "measure/MeasurePages.h"

#include "figures/EnergyFigures.h"
#include "measure/MeasureFit.h"
#include "model/CXcatalog.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace cx {
namespace {

const QString kUmolS = QStringLiteral("\u00b5mol / m2.s");
const QString kMolD = QStringLiteral("mol / m2.d");

const TCXoptions& OptionsOf(const TFigureInputs& in)
{
    static const TCXoptions fallback;
    return in.options ? *in.options : fallback;
}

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

TFitParameterInfo Info(const TCatalogEntry& e)
{
    return {QString::fromUtf8(e.id), QString::fromUtf8(e.caption), QString::fromUtf8(e.unit), e.lo, e.hi,
            e.scale, e.step, e.model == TModel::Energy ? 2 : 1};
}

// The fittable entry of a name, or nullptr.
const TCatalogEntry* FindAccess(const QString& name)
{
    const TCatalogEntry* e = FindEntry(name.toStdString());
    return e && Fittable(*e) ? e : nullptr;
}

// ------------------------------------------------------------ pages

const QStringList kPhysX{QStringLiteral("ppf"), QStringLiteral("temperature"), QStringLiteral("co2"),
                         QStringLiteral("protein"), QStringLiteral("lai")};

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
    float TPcDay_Vars::*field;
};
const TDayVar kDayVars[] = {
    {"dw", "Shoot growth rate", &TPcDay_Vars::dW},
    {"pnet", "Net photosynthesis", &TPcDay_Vars::Pn_day},
    {"pgross", "Gross photosynthesis", &TPcDay_Vars::Pg_day},
    {"rday", "Respiration", &TPcDay_Vars::Rd},
    {"rg", "Growth respiration", &TPcDay_Vars::Rg},
    {"rm", "Maintenance respiration", &TPcDay_Vars::Rm},
};

QString StateX(const TPageState& st, const QString& fallback)
{
    const QString x = st.Value(QStringLiteral("x"));
    return x.isEmpty() ? fallback : x;
}

bool DailyPart(const QString& variable, QString& base, int& part)
{
    // "temperature-day", "temperature-diff-night": the set's daylight or dark part.
    if (variable.endsWith(QLatin1String("-day"))) {
        base = variable.chopped(4);
        part = 0;
        return true;
    }
    if (variable.endsWith(QLatin1String("-night"))) {
        base = variable.chopped(6);
        part = 1;
        return true;
    }
    base = variable;
    part = 0;
    return false;
}

} // namespace

const TMeasureVariable* TMeasurePage::Variable(const QString& name) const
{
    for (const TMeasureVariable& v : variables)
        if (v.name == name)
            return &v;
    return nullptr;
}

TMeasurePage MeasurablePage(const TFigureInputs& inputs, const TPageState& st)
{
    TMeasurePage m;
    m.page = st.page;
    const QString& id = st.page;
    if (id == QLatin1String("leaf")) {
        const QString x = StateX(st, QStringLiteral("ppf"));
        m.xLegend = PhysXLegend(x);
        m.xOptions = QStringLiteral("x=") + x;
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
        m.variables << TMeasureVariable{QStringLiteral("gross"), QStringLiteral("Canopy gross photosynthesis"), kUmolS,
                                        true};
    } else if (id == QLatin1String("daily-carbon")) {
        const QString x = StateX(st, QStringLiteral("ppf"));
        if (st.Value(QStringLiteral("group")) == QLatin1String("derived")) {
            m.why = QStringLiteral("Measurements go with the carbon fluxes of this page, not with its derived variables.");
            return m;
        }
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
        const qsizetype xi = std::max<qsizetype>(0, EnergySweepValues().indexOf(x));
        m.xLegend = QString::fromUtf8(daily ? day[xi] : inst[xi]);
        const TCXoptions& o = OptionsOf(inputs);
        const bool diff = st.On(QStringLiteral("diff"));
        if (plot == QLatin1String("energy")) {
            m.why = QStringLiteral("Measurements go with transpiration or canopy temperature, not with the energy fluxes.");
            return m;
        }
        if (plot == QLatin1String("temperature")) {
            m.xOptions = QStringLiteral("plot=temperature x=%1 diff=%2").arg(x, diff ? QStringLiteral("on") : QStringLiteral("off"));
            const QString caption = diff ? QStringLiteral("Canopy minus air temperature") : QStringLiteral("Canopy temperature");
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
            const QString unit = !daily ? (o.GetEs_mass() ? QStringLiteral("mg / m2.s") : QStringLiteral("mmol / m2.s"))
                                 : o.GetEd_moles() ? QStringLiteral("mol / m2.d")
                                 : o.GetEd_mass()  ? QStringLiteral("kg / m2.d")
                                                   : QStringLiteral("mm / d");
            m.variables << TMeasureVariable{QStringLiteral("transpiration"), QStringLiteral("Transpiration"), unit, true};
        }
    } else {
        m.why = QStringLiteral("Measurements can be held against the leaf, canopy, daily carbon and energy balance "
                               "pages.");
        return m;
    }
    m.supported = true;
    return m;
}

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
    const TMeasurePage m = MeasurablePage(inputs, st);
    if (!m.supported || !m.Variable(variable) || set < 1 || set > 2)
        return {};
    // The curve is probed at every fifth point of the page's own curve of
    // this set: a parameter is offered when a small change of it changes the
    // curve there, at the set's values of everything else.
    TPageState one = st;
    one.sets = {set};
    std::vector<double> xs;
    std::vector<double> base;
    try {
        const TFigure f = ComputeFigure(inputs, one);
        if (f.curves.empty())
            return {};
        const auto& cx = f.curves[0].x;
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
        const double moved = v + h <= e->hi ? v + h : v - h;
        try {
            if (EvaluateWith(inputs, st, set, variable, xs, {name}, {moved}) != base)
                r << *FindFitParameter(name);
        } catch (const std::exception&) {
            // A value at which the model cannot compute this curve: the fit
            // could not move it there either.
        }
    }
    return r;
}

namespace {

// ------------------------------------------------------------ evaluation

std::vector<double> EvalLeaf(const TPcDay& day, const QString& x, const QString& variable, const std::vector<double>& xs)
{
    const int var = variable == QLatin1String("gross") ? 0 : variable == QLatin1String("net") ? 1 : 2;
    std::vector<double> y;
    y.reserve(xs.size());
    for (double xv : xs) {
        // As the page's sweep: one driver of a copy of the set's leaf set
        // to x, the others as the set has them.
        TPleaf leaf = day.PcInst.Pleaf;
        if (x == QLatin1String("protein")) {
            leaf.Setfp(float(xv / 100.0));
        } else {
            TPhys_env e = leaf.GetEnv();
            (x == QLatin1String("temperature") ? e.T : x == QLatin1String("co2") ? e.C : e.PPF) = float(xv);
            leaf.SetEnv(e);
        }
        y.push_back(double(var == 0 ? leaf.Get_Pg_leaf() : var == 1 ? leaf.Get_Pn_leaf() : leaf.Get_Rd_leaf()));
    }
    return y;
}

std::vector<double> EvalCanopy(const TPcDay& day, const QString& x, const std::vector<double>& xs)
{
    std::vector<double> y;
    y.reserve(xs.size());
    for (double xv : xs) {
        TPcInst inst = day.PcInst;
        if (x == QLatin1String("lai")) {
            inst.SetLAI(float(xv));
        } else {
            TPhys_env e = inst.GetEnv();
            (x == QLatin1String("temperature") ? e.T : x == QLatin1String("co2") ? e.C : e.PPF) = float(xv);
            inst.SetEnv(e);
        }
        y.push_back(double(inst.Get_Pg_canopy()));
    }
    return y;
}

std::vector<double> EvalDaily(const TPcDay& day, const QString& x, const QString& variable, const std::vector<double>& xs)
{
    const TDayVar* var = nullptr;
    for (const TDayVar& v : kDayVars)
        if (variable == QLatin1String(v.name))
            var = &v;
    if (!var)
        throw std::invalid_argument("the daily carbon page has no variable " + variable.toStdString());
    std::vector<double> y;
    y.reserve(xs.size());
    for (double xv : xs) {
        TPcDay d = day;
        const float v = float(xv);
        if (x == QLatin1String("lai")) {
            d.SetLAI(v);
        } else if (x == QLatin1String("protein")) {
            TPcInst_Params p = d.PcInst.GetParams();
            p.fp_0 = float(xv / 100.0);
            d.PcInst.SetParams(p);
        } else {
            TPhys_env e = d.GetEnv();
            if (x == QLatin1String("temperature")) {
                e.T = v;
                e.Tnight = v;
            } else if (x == QLatin1String("co2")) {
                e.C = v;
            } else {
                e.PPF = v;
            }
            d.SetEnv(e);
        }
        const TPcDay_Vars r = d.GetVars();
        y.push_back(double(float(double(r.*(var->field)) * 1e-6)));
    }
    return y;
}

std::vector<double> EvalEnergy(const TCX_Energy& energy, const TFigureInputs& in, const TPageState& st,
                               const QString& variable, const std::vector<double>& xs)
{
    const TCXoptions& o = OptionsOf(in);
    const bool daily = st.page == QLatin1String(kEnergyDailyPage);
    const QString x = StateX(st, QStringLiteral("wind"));
    const bool diff = st.On(QStringLiteral("diff"));
    QString base;
    int part = 0;
    DailyPart(variable, base, part);
    const bool transpiration = base == QLatin1String("transpiration");
    if (!transpiration && base != QLatin1String("temperature"))
        throw std::invalid_argument("the energy balance pages have no variable " + variable.toStdString());
    std::vector<double> y;
    y.reserve(xs.size());
    for (double xv : xs) {
        TCX_Energy e = energy;
        if (!daily) {
            TCX_E_env_s env = e.GetEnv_s();
            if (x == QLatin1String("solar"))
                env.JS = float(xv);
            else if (x == QLatin1String("temperature"))
                env.Ta = float(xv);
            else if (x == QLatin1String("humidity")) {
                e.SetPrescribe_RH(true);
                env.RH = float(xv / 100.0);
            } else if (x == QLatin1String("vapour")) {
                e.SetPrescribe_RH(false);
                env.ev_a = float(xv);
            } else if (x == QLatin1String("cloud"))
                env.c_cover = float(xv / 100.0);
            else
                env.u = float(xv);
            e.SetEnv_s(env);
            const TCX_E_vars_s v = e.GetVars_s();
            if (transpiration)
                y.push_back(double(float(double(v.E) * (o.GetEs_mass() ? 18000.0 : 1000.0))));
            else
                y.push_back(double(diff ? float(double(v.Tc) - double(e.GetEnv_s().Ta)) : v.Tc));
            continue;
        }
        const TCX_E_env_d d0 = e.GetEnv_d();
        // Also stores the day fraction that the daily balance needs.
        e.fn_RS_clear();
        TCX_E_env_d env = e.GetEnv_d();
        if (x == QLatin1String("solar"))
            env.RS = float(xv * 1e6);
        else if (x == QLatin1String("temperature")) {
            if (transpiration) {
                // Day and night 10 degrees apart, x their mean.
                env.Tday = float(xv + 5.0);
                env.Tnight = float(double(env.Tday) - 10.0);
            } else {
                // x is the temperature of the part of the day; the set's
                // day-night difference is kept.
                const double h = (double(d0.Tday) - double(d0.Tnight)) / 2;
                env.Tday = float(part != 0 ? xv + h : xv);
                env.Tnight = float(part == 1 ? xv : xv - h);
            }
        } else if (x == QLatin1String("humidity")) {
            e.SetPrescribe_RH(true);
            env.RH_day = float(xv / 100.0);
        } else if (x == QLatin1String("vapour")) {
            e.SetPrescribe_RH(false);
            env.ev_a = float(xv);
        } else
            env.u = float(xv);
        e.SetEnv_d(env);
        const TCX_E_vars_d v = e.GetVars_d();
        if (transpiration) {
            y.push_back(double(o.GetEd_moles() ? v.E : float(0.018 * double(v.E))));
        } else {
            const TCX_E_env_d de = e.GetEnv_d();
            const float tc = part == 0 ? v.Tc_day : v.Tc_night;
            const float ta = part == 0 ? de.Tday : de.Tnight;
            y.push_back(double(diff ? float(double(tc) - double(ta)) : tc));
        }
    }
    return y;
}

} // namespace

std::vector<double> EvaluateWith(const TFigureInputs& inputs, const TPageState& st, int set, const QString& variable,
                                 const std::vector<double>& x, const QStringList& names,
                                 const std::vector<double>& values)
{
    const TMeasurePage m = MeasurablePage(inputs, st);
    if (!m.supported || !m.Variable(variable))
        throw std::invalid_argument("the page " + st.page.toStdString() + " has no measurable variable "
                                    + variable.toStdString());
    if (IsEnergyBalance(st.page)) {
        TCX_Energy e = EnergySet(inputs, set);
        for (qsizetype i = 0; i < names.size() && std::size_t(i) < values.size(); ++i)
            if (!SetParameter(e, names[i], values[std::size_t(i)]))
                throw std::invalid_argument("not an energy balance parameter: " + names[i].toStdString());
        return EvalEnergy(e, inputs, st, variable, x);
    }
    TPcDay d = PhysSet(inputs, set);
    for (qsizetype i = 0; i < names.size() && std::size_t(i) < values.size(); ++i)
        if (!SetParameter(d, names[i], values[std::size_t(i)]))
            throw std::invalid_argument("not a photosynthesis parameter: " + names[i].toStdString());
    const QString xs = StateX(st, QStringLiteral("ppf"));
    if (st.page == QLatin1String("leaf"))
        return EvalLeaf(d, xs, variable, x);
    if (st.page == QLatin1String("canopy"))
        return EvalCanopy(d, xs, x);
    return EvalDaily(d, xs, variable, x);
}

std::vector<double> EvaluateAt(const TFigureInputs& inputs, const TPageState& state, int set, const QString& variable,
                               const std::vector<double>& x)
{
    return EvaluateWith(inputs, state, set, variable, x, {}, {});
}

} // namespace cx
