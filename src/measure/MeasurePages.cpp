#include "measure/MeasurePages.h"

#include "figures/EnergyFigures.h"
#include "figures/PageEvaluation.h"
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

int LeafSp(const TPcDay& d)
{
    return d.PcInst.Pleaf.GetParams().sp_type == 1 ? 1 : 0;
}

struct TParamAccess {
    TFitParameterInfo info;
    std::function<float(const TPcDay&)> getPhys;
    std::function<void(TPcDay&, float)> setPhys;
    std::function<float(const TCX_Energy&)> getEnergy;
    std::function<void(TCX_Energy&, float)> setEnergy;
};

// A species-dependent leaf parameter (the element of the set's species).
TParamAccess LeafSpParam(const char* name, const char* caption, const QString& unit, double lo, double hi, double scale,
                         double step, float (TPleaf_Params::*field)[2])
{
    TParamAccess a;
    a.info = {QString::fromLatin1(name), QString::fromUtf8(caption), unit, lo, hi, scale, step, 1};
    a.getPhys = [field](const TPcDay& d) { return (d.PcInst.Pleaf.GetParams().*field)[LeafSp(d)]; };
    a.setPhys = [field](TPcDay& d, float v) {
        TPleaf_Params p = d.PcInst.Pleaf.GetParams();
        (p.*field)[LeafSp(d)] = v;
        d.PcInst.Pleaf.SetParams(p);
    };
    return a;
}

TParamAccess LeafParam(const char* name, const char* caption, const QString& unit, double lo, double hi, double scale,
                       double step, float TPleaf_Params::*field)
{
    TParamAccess a;
    a.info = {QString::fromLatin1(name), QString::fromUtf8(caption), unit, lo, hi, scale, step, 1};
    a.getPhys = [field](const TPcDay& d) { return d.PcInst.Pleaf.GetParams().*field; };
    a.setPhys = [field](TPcDay& d, float v) {
        TPleaf_Params p = d.PcInst.Pleaf.GetParams();
        p.*field = v;
        d.PcInst.Pleaf.SetParams(p);
    };
    return a;
}

TParamAccess DayParam(const char* name, const char* caption, const QString& unit, double lo, double hi, double scale,
                      double step, float TPcDay_Params::*field)
{
    TParamAccess a;
    a.info = {QString::fromLatin1(name), QString::fromUtf8(caption), unit, lo, hi, scale, step, 1};
    a.getPhys = [field](const TPcDay& d) { return d.GetParams().*field; };
    a.setPhys = [field](TPcDay& d, float v) {
        TPcDay_Params p = d.GetParams();
        p.*field = v;
        d.SetParams(p);
    };
    return a;
}

TParamAccess EnergyParam(const char* name, const char* caption, const QString& unit, double lo, double hi,
                         double scale, double step, float TCX_E_params::*field)
{
    TParamAccess a;
    a.info = {QString::fromLatin1(name), QString::fromUtf8(caption), unit, lo, hi, scale, step, 2};
    a.getEnergy = [field](const TCX_Energy& e) { return e.GetParams().*field; };
    a.setEnergy = [field](TCX_Energy& e, float v) {
        TCX_E_params p = e.GetParams();
        p.*field = v;
        e.SetParams(p);
    };
    return a;
}

// The ranges are those of the parameters' controls in the parameter pages.
const QList<TParamAccess>& Params()
{
    static const QList<TParamAccess> p = [] {
        QList<TParamAccess> l;
        l << LeafSpParam("Pm_ref", "Pmx at reference conditions", kUmolS, 0, 100, 1, 1, &TPleaf_Params::Pm_ref)
          << LeafSpParam("al_amb_15", "PE at ambient CO2, 15 \u00b0C", QStringLiteral("mmol / mol"), 0, 100, 1000, 1,
                         &TPleaf_Params::al_amb_15)
          << LeafParam("th", "Curvature, \u03b8", QString(), 0, 1, 1, 0.1, &TPleaf_Params::th)
          << LeafSpParam("Rd_ref", "Respiration at reference", kUmolS, 0, 100, 1, 0.1, &TPleaf_Params::Rd_ref)
          << LeafSpParam("Q10_Rd", "Q10 of respiration", QString(), 1, 3, 1, 0.1, &TPleaf_Params::Q10_Rd)
          << LeafSpParam("fC_2Ca", "CO2 function at twice ambient, fC,2Ca", QString(), 1.1, 1.9, 1, 0.1,
                         &TPleaf_Params::fC_2Ca)
          << LeafSpParam("T_Pm_opt_amb", "Optimum temperature, ambient CO2", QStringLiteral("\u00b0C"), 0, 50, 1, 1,
                         &TPleaf_Params::T_Pm_opt_amb)
          << LeafSpParam("q_Pm", "Temperature curvature, q", QString(), 0.1, 10, 1, 0.1, &TPleaf_Params::q_Pm)
          << LeafSpParam("fp_Pm_mx", "Saturating protein content", QStringLiteral("%"), 1, 60, 100, 1,
                         &TPleaf_Params::fp_Pm_mx)
          << LeafParam("lam_al", "PE temperature response, \u03bb", QStringLiteral("/ \u00b0C"), 0, 0.03, 1, 0.001,
                       &TPleaf_Params::lam_al);
        {
            TParamAccess k;
            k.info = {QStringLiteral("k"), QStringLiteral("Extinction coefficient, k"), QString(), 0.1, 1, 1, 0.1, 1};
            k.getPhys = [](const TPcDay& d) { return d.PcInst.LI.Getk(); };
            k.setPhys = [](TPcDay& d, float v) { d.PcInst.LI.Setk(v); };
            l << k;
        }
        l << DayParam("mu_ref", "Maintenance coefficient, \u00b5ref", QStringLiteral("% / d"), 0, 50, 100, 0.1,
                      &TPcDay_Params::mu_ref)
          << DayParam("Q10_m", "Q10 of maintenance", QString(), 1, 5, 1, 0.1, &TPcDay_Params::Q10_m)
          << DayParam("Yw", "Wall growth efficiency, Yw", QStringLiteral("%"), 10, 100, 100, 1, &TPcDay_Params::Yw)
          << DayParam("Yp", "Protein growth efficiency, Yp", QStringLiteral("%"), 10, 100, 100, 1, &TPcDay_Params::Yp)
          << EnergyParam("glv", "Leaf stomatal conductance", QStringLiteral("mol / m2.s"), 0, 10, 1, 0.01,
                         &TCX_E_params::glv)
          << EnergyParam("ga_ref", "Boundary-layer conductance at 2 m/s and 0.3 m height", QStringLiteral("mol / m2.s"),
                         0, 100, 1, 0.1, &TCX_E_params::ga_ref)
          << EnergyParam("alpha", "Reflection coefficient", QStringLiteral("%"), 0, 100, 100, 1, &TCX_E_params::alpha)
          << EnergyParam("k_E", "Extinction coefficient", QString(), 0.1, 1, 1, 0.1, &TCX_E_params::k);
        return l;
    }();
    return p;
}

const TParamAccess* FindAccess(const QString& name)
{
    for (const TParamAccess& a : Params())
        if (a.info.name == name)
            return &a;
    return nullptr;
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

const QList<TFitParameterInfo>& AllFitParameters()
{
    static const QList<TFitParameterInfo> l = [] {
        QList<TFitParameterInfo> r;
        for (const TParamAccess& a : Params())
            r << a.info;
        return r;
    }();
    return l;
}

const TFitParameterInfo* FindFitParameter(const QString& name)
{
    const TParamAccess* a = FindAccess(name);
    return a ? &a->info : nullptr;
}

QList<TFitParameterInfo> FittableParameters(const TFigureInputs& inputs, const TPageState& st, int set,
                                            const QString& variable)
{
    const TMeasurePage m = MeasurablePage(inputs, st);
    if (!m.supported || !m.Variable(variable))
        return {};
    QStringList names;
    const QString x = StateX(st, IsEnergyBalance(st.page) ? QStringLiteral("wind") : QStringLiteral("ppf"));
    const bool T = x == QLatin1String("temperature");
    bool c3 = true;
    if (st.page == QLatin1String("leaf") || st.page == QLatin1String("canopy") || st.page == QLatin1String("daily-carbon"))
        if (set >= 1 && set <= 2 && inputs.phys[set - 1])
            c3 = LeafSp(*inputs.phys[set - 1]) == 0;
    // The light response: saturated rate, initial slope and curvature.
    const QStringList light{QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15"), QStringLiteral("th")};
    if (st.page == QLatin1String("leaf")) {
        QStringList photo = light;
        QStringList resp{QStringLiteral("Rd_ref")};
        if (T) {
            photo << QStringLiteral("T_Pm_opt_amb") << QStringLiteral("q_Pm");
            if (c3)
                photo << QStringLiteral("lam_al");
            resp << QStringLiteral("Q10_Rd");
        } else if (x == QLatin1String("co2")) {
            photo << QStringLiteral("fC_2Ca");
        } else if (x == QLatin1String("protein")) {
            photo << QStringLiteral("fp_Pm_mx");
            resp << QStringLiteral("fp_Pm_mx");
        }
        if (variable == QLatin1String("gross"))
            names = photo;
        else if (variable == QLatin1String("respiration"))
            names = resp;
        else {
            names = photo;
            for (const QString& r : resp)
                if (!names.contains(r))
                    names << r;
        }
    } else if (st.page == QLatin1String("canopy")) {
        names = light;
        names << QStringLiteral("k");
        if (T)
            names << QStringLiteral("T_Pm_opt_amb") << QStringLiteral("q_Pm");
        else if (x == QLatin1String("co2"))
            names << QStringLiteral("fC_2Ca");
    } else if (st.page == QLatin1String("daily-carbon")) {
        const QStringList photo{QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15"), QStringLiteral("th"),
                                QStringLiteral("k")};
        QStringList maint{QStringLiteral("mu_ref")};
        if (T)
            maint << QStringLiteral("Q10_m");
        const QStringList growth{QStringLiteral("Yw"), QStringLiteral("Yp")};
        if (variable == QLatin1String("pgross"))
            names = photo;
        else if (variable == QLatin1String("rm"))
            names = maint;
        else if (variable == QLatin1String("rg"))
            names = photo + growth;
        else
            names = photo + maint + growth;
    } else if (IsEnergyBalance(st.page)) {
        QString base;
        int part = 0;
        DailyPart(variable, base, part);
        // In the dark the stomata are shut and no sunlight is reflected:
        // the night's balance depends on the boundary layer alone.
        if (st.page == QLatin1String(kEnergyDailyPage) && part == 1)
            names << QStringLiteral("ga_ref");
        else
            names << QStringLiteral("glv") << QStringLiteral("ga_ref") << QStringLiteral("alpha");
    }
    QList<TFitParameterInfo> r;
    for (const QString& n : names)
        if (const TFitParameterInfo* p = FindFitParameter(n))
            r << *p;
    return r;
}

bool GetParameter(const TPcDay& day, const QString& name, double& value)
{
    const TParamAccess* a = FindAccess(name);
    if (!a || !a->getPhys)
        return false;
    value = double(a->getPhys(day)) * a->info.scale;
    return true;
}

bool GetParameter(const TCX_Energy& energy, const QString& name, double& value)
{
    const TParamAccess* a = FindAccess(name);
    if (!a || !a->getEnergy)
        return false;
    value = double(a->getEnergy(energy)) * a->info.scale;
    return true;
}

bool SetParameter(TPcDay& day, const QString& name, double value)
{
    const TParamAccess* a = FindAccess(name);
    if (!a || !a->setPhys)
        return false;
    a->setPhys(day, float(value / a->info.scale));
    return true;
}

bool SetParameter(TCX_Energy& energy, const QString& name, double value)
{
    const TParamAccess* a = FindAccess(name);
    if (!a || !a->setEnergy)
        return false;
    a->setEnergy(energy, float(value / a->info.scale));
    return true;
}

double ParameterValue(const TFigureInputs& inputs, int set, const QString& name)
{
    double v = std::numeric_limits<double>::quiet_NaN();
    const TParamAccess* a = FindAccess(name);
    if (!a || set < 1 || set > 2)
        return v;
    if (a->info.model == 1 && inputs.phys[set - 1])
        GetParameter(*inputs.phys[set - 1], name, v);
    else if (a->info.model == 2 && inputs.energy[set - 1])
        GetParameter(*inputs.energy[set - 1], name, v);
    return v;
}

// ------------------------------------------------------------ evaluation

std::vector<double> EvaluateWith(const TFigureInputs& inputs, const TPageState& st, int set, const QString& variable,
                                 const std::vector<double>& x, const QStringList& names,
                                 const std::vector<double>& values)
{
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
        for (qsizetype i = 0; i < names.size() && std::size_t(i) < values.size(); ++i)
            if (!SetParameter(*energy, names[i], values[std::size_t(i)]))
                throw std::invalid_argument("not an energy balance parameter: " + names[i].toStdString());
        in.energy[set - 1] = &*energy;
    } else {
        day = PhysSet(inputs, set);
        for (qsizetype i = 0; i < names.size() && std::size_t(i) < values.size(); ++i)
            if (!SetParameter(*day, names[i], values[std::size_t(i)]))
                throw std::invalid_argument("not a photosynthesis parameter: " + names[i].toStdString());
        in.phys[set - 1] = &*day;
    }
    const TPageValues v = EvaluatePage(in, st, set, {variable}, PagePoints(x));
    return std::vector<double>(v.y[0].begin(), v.y[0].end());
}

std::vector<double> EvaluateAt(const TFigureInputs& inputs, const TPageState& state, int set, const QString& variable,
                               const std::vector<double>& x)
{
    return EvaluateWith(inputs, state, set, variable, x, {}, {});
}

} // namespace cx
