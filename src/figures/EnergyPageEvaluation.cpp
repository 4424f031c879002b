// The instantaneous and the daily energy balance pages evaluated at chosen
// points, each point on a fresh copy of the set's energy object so that the
// inputs keep their environment, their humidity prescription and their
// stored results.
#include "figures/PageEvaluationParts.h"

#include "figures/EnergyFigureParts.h"
#include "model/CXenergy.h"
#include "settings/CXoptions.h"

#include <map>
#include <stdexcept>

namespace cx::pageeval {

namespace {

enum TSweep { Js, Ta, Wind, Vp, Rh, Cloud };
// A daily variable's part of the day; Mean is the transpiration's
// temperature sweep (day and night 10 °C apart around x).
enum TPart { Day, Night, WholeDay, Mean };

struct TEnergyVar {
    enum { Transpiration, Temperature, Flux } kind = Transpiration;
    int flux = 0; // index into EnergyFigureFluxes()
    int part = Day;
};

// "transpiration", "temperature" or a flux's option name; on the daily page
// the temperature and the fluxes may end in their part of the day: "-day"
// (also without an ending), "-night" or (fluxes) "-total".
TEnergyVar ParseVariable(const QString& name, bool daily)
{
    QString base = name;
    TEnergyVar v;
    static const char* const suffix[] = {"-day", "-night", "-total"};
    for (int p = 0; daily && p < 3; ++p)
        if (name.endsWith(QLatin1String(suffix[p]))) {
            base = name.chopped(qsizetype(qstrlen(suffix[p])));
            v.part = p;
        }
    bool known = true;
    if (base == QLatin1String("transpiration")) {
        v.kind = TEnergyVar::Transpiration;
        known = base == name;
        v.part = daily ? Mean : Day;
    } else if (base == QLatin1String("temperature")) {
        v.kind = TEnergyVar::Temperature;
        known = v.part != WholeDay;
    } else {
        v.kind = TEnergyVar::Flux;
        const std::vector<TEnergyFigureFlux>& fluxes = EnergyFigureFluxes();
        v.flux = -1;
        for (std::size_t j = 0; j < fluxes.size(); ++j)
            if (base == QLatin1String(fluxes[j].option))
                v.flux = int(j);
        known = v.flux >= 0;
    }
    if (!known)
        throw std::invalid_argument("the energy balance pages have no variable " + name.toStdString());
    return v;
}

const TCXoptions& OptionsOr(const TFigureInputs& in)
{
    static const TCXoptions defaults;
    return in.options ? *in.options : defaults;
}

// One point of the instantaneous balance: x as the curve draws it, the
// results and the environment they were computed at.
struct TInstPoint {
    float x = 0;
    TCX_E_vars_s vars;
    TCX_E_env_s env;
};

TInstPoint InstPoint(const TCX_Energy& source, int sweep, const TPagePoint& p)
{
    const auto percent = [](double x) { return x / 100.0; };
    TCX_Energy e = source;
    TCX_E_env_s env = e.GetEnv_s();
    TInstPoint r;
    switch (sweep) {
    case Js: env.JS = float(ModelX(p)); r.x = env.JS; break;
    case Ta: env.Ta = float(ModelX(p)); r.x = env.Ta; break;
    case Rh:
        e.SetPrescribe_RH(true);
        env.RH = float(ModelX(p, percent));
        r.x = float(100.0 * double(env.RH));
        break;
    case Vp:
        e.SetPrescribe_RH(false);
        env.ev_a = float(ModelX(p));
        r.x = env.ev_a;
        break;
    case Cloud:
        env.c_cover = float(ModelX(p, percent));
        r.x = float(100.0 * double(env.c_cover));
        break;
    default: env.u = float(ModelX(p)); r.x = env.u; break;
    }
    e.SetEnv_s(env);
    r.vars = e.GetVars_s();
    r.env = e.GetEnv_s();
    return r;
}

struct TDailyPoint {
    float x = 0;
    TCX_E_vars_d vars;
    TCX_E_env_d env;
};

// On the air-temperature sweep the part decides what x is: the day or the
// night temperature with the set's day-night difference kept, their mean
// (whole day) or, for transpiration, the mean of a day and night 10 °C
// apart.
TDailyPoint DailyPoint(const TCX_Energy& source, int sweep, int part, const TPagePoint& p)
{
    TCX_Energy e = source;
    const TCX_E_env_d d0 = e.GetEnv_d();
    // Also stores the day fraction that the daily balance needs.
    e.fn_RS_clear();
    TCX_E_env_d env = e.GetEnv_d();
    TDailyPoint r;
    switch (sweep) {
    case Js:
        env.RS = float(ModelX(p, [](double x) { return x * 1e6; }));
        r.x = float(double(env.RS) * 1e-6);
        break;
    case Ta:
        if (part == Mean) {
            // The model's x is the day temperature.
            env.Tday = float(ModelX(p, [](double x) { return x + 5.0; }));
            env.Tnight = float(double(env.Tday) - 10.0);
            r.x = float((double(env.Tday) + double(env.Tnight)) * 0.5);
        } else {
            const double v = ModelX(p);
            const double h = (double(d0.Tday) - double(d0.Tnight)) / 2;
            env.Tday = float(part != Day ? v + h : v);
            env.Tnight = float(part == Night ? v : v - h);
            r.x = float(v);
        }
        break;
    case Rh:
        e.SetPrescribe_RH(true);
        env.RH_day = float(ModelX(p, [](double x) { return x / 100.0; }));
        r.x = float(100.0 * double(env.RH_day));
        break;
    case Vp:
        e.SetPrescribe_RH(false);
        env.ev_a = float(ModelX(p));
        r.x = env.ev_a;
        break;
    case Cloud:
        // The daily balance has no cloud cover: the set's day as it is.
        r.x = float(ModelX(p));
        break;
    default: env.u = float(ModelX(p)); r.x = env.u; break;
    }
    e.SetEnv_d(env);
    r.vars = e.GetVars_d();
    r.env = e.GetEnv_d();
    return r;
}

} // namespace

TPageValues EvaluateEnergy(const TFigureInputs& in, const TPageState& st, int set, const QStringList& variables,
                           const std::vector<TPagePoint>& points, bool daily)
{
    const TCX_Energy& source = EnergyInput(in, set);
    const TCXoptions& o = OptionsOr(in);
    const QStringList& sweeps = EnergySweepValues();
    const qsizetype si = sweeps.indexOf(st.Value(QStringLiteral("x")));
    const int sweep = si < 0 ? Wind : int(si);
    const bool diff = st.On(QStringLiteral("diff"));
    std::vector<TEnergyVar> vars;
    for (const QString& v : variables)
        vars.push_back(ParseVariable(v, daily));
    for (const TPagePoint& p : points)
        if (!p.env.Empty())
            throw std::invalid_argument("the energy balance pages take no environment of a point's own");

    TPageValues r;
    r.y.assign(vars.size(), std::vector<float>(points.size()));
    r.x.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!daily) {
            const TInstPoint pt = InstPoint(source, sweep, points[i]);
            r.x[i] = pt.x;
            const TCX_E_vars_s& v = pt.vars;
            for (std::size_t j = 0; j < vars.size(); ++j) {
                float& y = r.y[j][i];
                if (vars[j].kind == TEnergyVar::Transpiration)
                    y = float(double(v.E) * (o.GetEs_mass() ? 18000.0 : 1000.0));
                else if (vars[j].kind == TEnergyVar::Temperature)
                    y = diff ? float(double(v.Tc) - double(pt.env.Ta)) : v.Tc;
                else {
                    const float flux[] = {v.Jn, v.SHloss, v.LHloss, v.JSa, v.JLa, v.JLe, v.JLn};
                    y = flux[vars[j].flux];
                }
            }
            continue;
        }
        // Only the air-temperature sweep depends on the part: one daily
        // balance per part asked for there, one for all otherwise.
        std::map<int, TDailyPoint> byPart;
        const auto at = [&](int part) -> const TDailyPoint& {
            const int key = sweep == Ta ? part : Day;
            auto it = byPart.find(key);
            if (it == byPart.end())
                it = byPart.emplace(key, DailyPoint(source, sweep, key, points[i])).first;
            return it->second;
        };
        // The x of the first variable's part (all parts take the same x
        // but for the mean of the transpiration sweep).
        r.x[i] = at(vars.empty() ? Day : vars[0].part).x;
        for (std::size_t j = 0; j < vars.size(); ++j) {
            const TDailyPoint& pt = at(vars[j].part);
            const TCX_E_vars_d& v = pt.vars;
            const int part = vars[j].part;
            float& y = r.y[j][i];
            if (vars[j].kind == TEnergyVar::Transpiration) {
                // 18 g per mole of water: kg / m2.d, numerically mm / d.
                y = o.GetEd_moles() ? v.E : float(0.018 * double(v.E));
            } else if (vars[j].kind == TEnergyVar::Temperature) {
                const float tc = part == Night ? v.Tc_night : v.Tc_day;
                const float ta = part == Night ? pt.env.Tnight : pt.env.Tday;
                y = diff ? float(double(tc) - double(ta)) : tc;
            } else {
                const float day[] = {v.Rn_day, v.SHloss_day, v.LHloss, v.RSa, v.RLa_day, v.RLe_day, v.RLn_day};
                const float night[] = {v.Rn_night, v.SHloss_night, 0, 0, v.RLa_night, v.RLe_night, v.RLn_night};
                const float total[] = {v.Rn, v.SHloss, v.LHloss, v.RSa, v.RLa, v.RLe, v.RLn};
                const float* flux = part == Night ? night : part == WholeDay ? total : day;
                y = float(double(flux[vars[j].flux]) * 1e-6);
            }
        }
    }
    return r;
}

} // namespace cx::pageeval
