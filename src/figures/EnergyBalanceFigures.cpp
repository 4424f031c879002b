// The instantaneous and the daily energy balance pages from one description:
// transpiration, canopy temperature (or its difference from the air) or the
// ticked energy fluxes of each plotted set against one swept environmental
// variable. The two differ in their sweeps, their units and, on the daily
// page, in each set's choice of the daylight, the dark or the whole day.
//
// Every sweep runs on copies of the sets, so the inputs keep their
// environment and their stored results.
#include "figures/EnergyFigureParts.h"

#include "model/CXenergy.h"
#include "settings/CXoptions.h"
#include "figures/FigureCurves.h"
#include "settings/NumberText.h"

#include <functional>
#include <vector>

namespace cx {

namespace {

enum TSweep { Js, Ta, Wind, Vp, Rh, Cloud };
enum TPlot { Transpiration, Temperature, Energy };
// A daily set's part of the day.
enum TPart { Day, Night, WholeDay };

const char* const kVs[] = {"vs solar rad", "vs air temperature", "vs windspeed",
                           "vs vapour pressure", "vs relative humidity", "vs cloud cover"};
const char* const kInstXLegend[] = {"Solar radiation, J / m2.s", "Air temperature, \u00b0C", "Windspeed, m/s",
                                    "Vapour pressure, kPa", "Relative humidity, %", "Cloud cover, %"};
// On the daily transpiration plot the air-temperature sweep moves the day
// and night temperatures 10 °C apart and plots their mean.
const char* const kDailyXLegend[] = {"Solar radiation, MJ / m2.d", "Mean of day and night temperature, \u00b0C",
                                     "Windspeed, m/s", "Vapour pressure, kPa", "Relative humidity, %", "Cloud cover, %"};

// On the daily temperature and energy plots the air-temperature sweep plots
// what each set's part sweeps: the day temperature, the night temperature
// or (whole day) their mean.
QString DailyXLegend(int sweep, const QList<int>& sets, const QList<int>& parts, const std::array<QString, 2>& setNames)
{
    if (sweep != Ta)
        return QString::fromUtf8(kDailyXLegend[sweep]);
    static const char* const names[] = {"Day temperature", "Night temperature", "Mean of day and night temperature"};
    if (!parts.isEmpty() && parts.count(parts[0]) == parts.size())
        return QString::fromLatin1(names[parts[0]]) + QStringLiteral(", \u00b0C");
    static const char* const words[] = {"day", "night", "mean of day and night"};
    QStringList texts;
    for (int k = 0; k < parts.size(); ++k)
        texts << SetLabelOf(setNames, sets[k]) + QLatin1Char(' ') + QString::fromLatin1(words[parts[k]]);
    if (texts.isEmpty())
        return QStringLiteral("Air temperature, \u00b0C");
    return QStringLiteral("Air temperature (") + texts.join(QStringLiteral(", ")) + QStringLiteral("), \u00b0C");
}

std::vector<TCX_Energy> Copies(const TFigureInputs& in, const QList<int>& sets)
{
    std::vector<TCX_Energy> e;
    for (int set : sets)
        e.push_back(EnergyInput(in, set));
    return e;
}

using TInstPoint = std::function<void(int, int, float, const TCX_E_vars_s&, const TCX_E_env_s&)>;
using TDailyPoint = std::function<void(int, int, float, const TCX_E_vars_d&, const TCX_E_env_d&)>;

// Sweeps each plotted set's instantaneous environment over n + 1 points;
// point(k, i, x, vars, env) receives the k-th plotted set's results.
void SweepInst(const TFigureInputs& in, const QList<int>& sets, int sw, int n, const TInstPoint& point)
{
    const TCXoptions& o = FigureOptions(in);
    std::vector<TCX_Energy> sweep = Copies(in, sets);
    for (int i = 0; i <= n; ++i) {
        for (int k = 0; k < int(sets.size()); ++k) {
            TCX_Energy& e = sweep[std::size_t(k)];
            TCX_E_env_s env = e.GetEnv_s();
            const bool pr = e.GetPrescribe_RH();
            float x = 0;
            switch (sw) {
            case Js: env.JS = float(double(1000 * i) / n); x = env.JS; break;
            case Ta: env.Ta = float(40.0 * i / n); x = env.Ta; break;
            case Wind: env.u = float(double(o.Getu_mn()) + (double(o.Getu_mx()) - double(o.Getu_mn())) * i / n); x = env.u; break;
            case Rh:
                e.SetPrescribe_RH(true);
                env.RH = float(double(i) / n);
                x = float(100.0 * double(env.RH));
                break;
            case Vp: {
                e.SetPrescribe_RH(false);
                const double s = e.GetEnv_s().ev_sat;
                env.ev_a = float(0.1 + (s - 0.1) * i / n);
                x = env.ev_a;
                break;
            }
            case Cloud: env.c_cover = float(double(i) / n); x = float(100.0 * double(env.c_cover)); break;
            }
            e.SetEnv_s(env);
            const TCX_E_vars_s v = e.GetVars_s();
            point(k, i, x, v, e.GetEnv_s());
            e.SetPrescribe_RH(pr);
        }
    }
}

// Sweeps each plotted set's daily environment over n + 1 points. On the
// temperature and energy plots (byPart) the air-temperature sweep follows
// the set's part of the day and keeps its day-night difference.
void SweepDaily(const TFigureInputs& in, const QList<int>& sets, const QList<int>& parts, int sw, int n, bool byPart,
                const TDailyPoint& point)
{
    const TCXoptions& o = FigureOptions(in);
    std::vector<TCX_Energy> sweep = Copies(in, sets);
    std::vector<double> dT, rc, rlow;
    for (TCX_Energy& e : sweep) {
        const TCX_E_env_d d = e.GetEnv_d();
        dT.push_back(double(d.Tday) - double(d.Tnight));
        // Also stores the day fraction that the daily balance needs.
        rc.push_back(e.fn_RS_clear());
        // The radiation at which the cloudiness factor of the longwave loss is zero.
        rlow.push_back(double(float(rc.back() * 0.35 / 1.35)));
    }
    for (int i = 0; i <= n; ++i) {
        for (int k = 0; k < int(sets.size()); ++k) {
            const std::size_t ks = std::size_t(k);
            TCX_Energy& e = sweep[ks];
            TCX_E_env_d env = e.GetEnv_d();
            const bool pr = e.GetPrescribe_RH();
            const int part = byPart ? parts[k] : Day;
            float x = float(100.0 * i / n);
            switch (sw) {
            case Js:
                env.RS = float(rlow[ks] + (rc[ks] - rlow[ks]) * i / n);
                x = float(double(env.RS) * 1e-6);
                break;
            case Ta:
                if (!byPart) {
                    env.Tday = float(5.0 + double(35 * i) / n);
                    env.Tnight = float(double(env.Tday) - 10.0);
                    x = float((double(env.Tday) + double(env.Tnight)) * 0.5);
                } else {
                    const double v = double(30 * i) / n;
                    const double h = dT[ks] / 2;
                    env.Tday = float(part != Day ? v + h : v);
                    env.Tnight = float(part == Night ? v : v - h);
                    x = float(v);
                }
                break;
            case Wind: env.u = float(double(o.Getu_mn()) + (double(o.Getu_mx()) - double(o.Getu_mn())) * i / n); x = env.u; break;
            case Rh:
                e.SetPrescribe_RH(true);
                env.RH_day = float(double(i) / n);
                x = float(100.0 * double(env.RH_day));
                break;
            case Vp: {
                e.SetPrescribe_RH(false);
                const TCX_E_env_d cur = e.GetEnv_d();
                const double s = part == Night ? cur.ev_sat_night : cur.ev_sat_day;
                env.ev_a = float(0.1 + (s - 0.1) * i / n);
                x = env.ev_a;
                break;
            }
            case Cloud: break; // not offered on the daily page
            }
            e.SetEnv_d(env);
            const TCX_E_vars_d v = e.GetVars_d();
            point(k, i, x, v, e.GetEnv_d());
            e.SetPrescribe_RH(pr);
        }
    }
}

// Transpiration and canopy temperature of each plotted set at its
// environment as given, in the transpiration unit of the page.
QString Headline(const TFigureInputs& in, const QList<int>& sets, bool daily)
{
    const TCXoptions& o = FigureOptions(in);
    QStringList texts;
    for (int set : sets) {
        TCX_Energy e = EnergyInput(in, set);
        if (!daily) {
            const bool mass = o.GetEs_mass();
            const TCX_E_vars_s v = e.GetVars_s();
            texts << QStringLiteral("E %1 %2, Tc %3 \u00b0C")
                         .arg(FormatByMagnitude(v.E, mass ? 18000.0f : 1000.0f).trimmed(),
                              mass ? QStringLiteral("mg / m2.s") : QStringLiteral("mmol / m2.s"),
                              FormatByMagnitude(v.Tc, 1).trimmed());
            continue;
        }
        // 18 g per mole of water: kg / m2.d, numerically mm / d.
        const bool moles = o.GetEd_moles();
        const QString unit = moles ? QStringLiteral("mol / m2.d") : o.GetEd_mass() ? QStringLiteral("kg / m2.d") : QStringLiteral("mm / d");
        // Also stores the day fraction that the daily balance needs.
        e.fn_RS_clear();
        const TCX_E_vars_d v = e.GetVars_d();
        texts << QStringLiteral("E %1 %2, Tc day %3 \u00b0C, night %4 \u00b0C")
                     .arg(FormatByMagnitude(v.E, moles ? 1.0f : 0.018f).trimmed(), unit,
                          FormatByMagnitude(v.Tc_day, 1).trimmed(), FormatByMagnitude(v.Tc_night, 1).trimmed());
    }
    return JoinSetTexts(sets, texts, in.setNames);
}

int IndexOf(const QStringList& values, const QString& v, int fallback)
{
    const qsizetype i = values.indexOf(v);
    return i < 0 ? fallback : int(i);
}

} // namespace

TFigure EnergyBalanceFigure(const TFigureInputs& in, const TPageState& st, bool daily)
{
    const TCXoptions& o = FigureOptions(in);
    const QList<int>& sets = st.sets;
    const int sw = IndexOf(EnergySweepValues(), st.Value(QStringLiteral("x")), Wind);
    const int plot = IndexOf(EnergyBalancePlots(), st.Value(QStringLiteral("plot")), Transpiration);
    const bool diff = st.On(QStringLiteral("diff"));
    // Each daily set's part of the day; the whole day only on the energy plot.
    QList<int> parts;
    for (int set : sets) {
        const QString v = st.Value(QStringLiteral("set%1").arg(set));
        parts << (!daily ? Day : v == QLatin1String("night") ? Night : (v == QLatin1String("total") && plot == Energy) ? WholeDay : Day);
    }

    TFigure f;
    // As the graph has them from the plot before, where this plot leaves them.
    bool ok = false;
    const float yrange = st.Value(QStringLiteral("yrange")).toFloat(&ok);
    if (plot != Temperature && ok && yrange > 0)
        f.yRangeMn = yrange;
    if (plot != Energy)
        f.showTitle = st.Value(QStringLiteral("title")) != QLatin1String("off");
    const QString vs = QString::fromLatin1(kVs[sw]);
    f.xLegend = !daily ? QString::fromUtf8(kInstXLegend[sw])
                : plot == Transpiration ? QString::fromUtf8(kDailyXLegend[sw])
                                        : DailyXLegend(sw, sets, parts, in.setNames);
    TFigureCurves c(f, o);
    // Both sweeps hand out (k, i, x, y...) through one of these.
    auto run = [&](int n, const std::function<void(int, int, float, const TCX_E_vars_s&, const TCX_E_env_s&)>& inst,
                   const std::function<void(int, int, float, const TCX_E_vars_d&, const TCX_E_env_d&)>& day) {
        if (daily)
            SweepDaily(in, sets, parts, sw, n, plot != Transpiration, day);
        else
            SweepInst(in, sets, sw, n, inst);
    };

    if (plot == Transpiration) {
        f.title = QStringLiteral("Transpiration ") + vs;
        const bool mass = o.GetEs_mass();
        const bool moles = o.GetEd_moles();
        f.yLegend = !daily ? (mass ? QStringLiteral("Transpiration, mg / m2.s") : QStringLiteral("Transpiration, mmol / m2.s"))
                    : moles ? QStringLiteral("Transpiration, mol / m2.d")
                    : o.GetEd_mass() ? QStringLiteral("Transpiration, kg / m2.d") : QStringLiteral("Transpiration, mm / d");
        const int points = st.Value(QStringLiteral("points")).toInt(&ok);
        f.noPts = ok && points > 0 ? points : 50;
        for (int k = 0; k < int(sets.size()); ++k)
            c.Add(3, {}, k == 0, sets[k]);
        run(f.noPts,
            [&](int k, int i, float x, const TCX_E_vars_s& v, const TCX_E_env_s&) {
                c.Curve(k + 1).x[std::size_t(i)] = x;
                c.Curve(k + 1).y[std::size_t(i)] = float(double(v.E) * (mass ? 18000.0 : 1000.0));
            },
            [&](int k, int i, float x, const TCX_E_vars_d& v, const TCX_E_env_d&) {
                c.Curve(k + 1).x[std::size_t(i)] = x;
                // 18 g per mole of water: kg / m2.d, numerically mm / d.
                c.Curve(k + 1).y[std::size_t(i)] = moles ? v.E : float(0.018 * double(v.E));
            });
        c.Finish(false);
    } else if (plot == Temperature) {
        f.title = (diff ? QStringLiteral("Canopy minus air temperature ") : QStringLiteral("Canopy temperature ")) + vs;
        f.yLegend = diff ? QStringLiteral("Canopy minus air temperature, \u00b0C") : QStringLiteral("Canopy temperature, \u00b0C");
        f.yRangeMn = 5;
        f.noPts = 200;
        for (int k = 0; k < int(sets.size()); ++k)
            c.Add(2, {}, k == 0, sets[k]);
        run(200,
            [&](int k, int i, float x, const TCX_E_vars_s& v, const TCX_E_env_s& env) {
                c.Curve(k + 1).x[std::size_t(i)] = x;
                c.Curve(k + 1).y[std::size_t(i)] = diff ? float(double(v.Tc) - double(env.Ta)) : v.Tc;
            },
            [&](int k, int i, float x, const TCX_E_vars_d& v, const TCX_E_env_d& env) {
                const bool day = parts[k] == Day;
                const float tc = day ? v.Tc_day : v.Tc_night;
                const float ta = day ? env.Tday : env.Tnight;
                c.Curve(k + 1).x[std::size_t(i)] = x;
                c.Curve(k + 1).y[std::size_t(i)] = diff ? float(double(tc) - double(ta)) : tc;
            });
        c.Finish(false);
    } else {
        f.title = QStringLiteral("Energy balance ") + vs;
        const QString unit = daily ? QStringLiteral("MJ / m2.d") : QStringLiteral("J / m2.s");
        const std::vector<TEnergyFigureFlux>& fluxes = EnergyFigureFluxes();
        QList<int> ticked;
        for (int j = 0; j < int(fluxes.size()); ++j)
            if (st.On(QString::fromLatin1(fluxes[std::size_t(j)].option)))
                ticked << j;
        f.yLegend = QStringLiteral("Energy, ") + unit;
        f.noPts = 200;
        for (int k = 0; k < int(sets.size()); ++k)
            for (int j : ticked)
                c.Add(fluxes[std::size_t(j)].colour, QString::fromUtf8(fluxes[std::size_t(j)].key), k == 0, sets[k]);
        bool showKey = true;
        // A single flux names itself in the y legend: no title, no key.
        if (ticked.size() == 1 && !sets.isEmpty()) {
            f.yLegend = QString::fromUtf8(fluxes[std::size_t(ticked.first())].legend) + QStringLiteral(", ") + unit;
            f.showTitle = false;
            showKey = false;
        }
        const int m = int(ticked.size());
        run(200,
            [&](int k, int i, float x, const TCX_E_vars_s& v, const TCX_E_env_s&) {
                const float flux[] = {v.Jn, v.SHloss, v.LHloss, v.JSa, v.JLa, v.JLe, v.JLn};
                int cn = k * m + 1;
                for (int j : ticked) {
                    c.Curve(cn).x[std::size_t(i)] = x;
                    c.Curve(cn).y[std::size_t(i)] = flux[j];
                    ++cn;
                }
            },
            [&](int k, int i, float x, const TCX_E_vars_d& v, const TCX_E_env_d&) {
                const float day[] = {v.Rn_day, v.SHloss_day, v.LHloss, v.RSa, v.RLa_day, v.RLe_day, v.RLn_day};
                const float night[] = {v.Rn_night, v.SHloss_night, 0, 0, v.RLa_night, v.RLe_night, v.RLn_night};
                const float total[] = {v.Rn, v.SHloss, v.LHloss, v.RSa, v.RLa, v.RLe, v.RLn};
                const float* flux = parts[k] == Night ? night : parts[k] == WholeDay ? total : day;
                int cn = k * m + 1;
                for (int j : ticked) {
                    c.Curve(cn).x[std::size_t(i)] = x;
                    c.Curve(cn).y[std::size_t(i)] = float(double(flux[j]) * 1e-6);
                    ++cn;
                }
            });
        c.Finish(showKey);
    }
    f.headline = Headline(in, sets, daily);
    return f;
}

} // namespace cx
