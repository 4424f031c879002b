// Energy workspace: the daily balance pages (transpiration, canopy
// temperature, energy totals) on the graph Gr_E_d. The Temperature and
// Energy pages show, per set, the daylight part, the dark part or (Energy
// only) the whole day.
#include "EnergyWorkspace.h"

#include "KVTranVal.h"
#include "PhysGraphs.h"
#include "WorkspaceHost.h"

namespace cx {

namespace {

// On the Transpiration page the air-temperature sweep moves the day and
// night temperatures 10 °C apart and plots their mean.
const char* const kXLegend[] = {"Solar radiation, MJ / m2.d", "Mean of day and night temperature, \u00b0C",
                                "Windspeed, m/s", "Vapour pressure, kPa", "Relative humidity, %", "Cloud cover, %"};

// On the Temperature and Energy pages the air-temperature sweep plots what
// each set's choice sweeps: the day temperature, the night temperature or
// (whole day) their mean. choices: 0 day, 1 night, 2 whole day, per plotted set.
QString DailyXLegend(int sweep, const QList<int>& sets, const QList<int>& choices)
{
    const int airTemperature = 1;
    if (sweep != airTemperature)
        return QString::fromUtf8(kXLegend[sweep]);
    static const char* const names[] = {"Day temperature", "Night temperature", "Mean of day and night temperature"};
    if (!choices.isEmpty() && choices.count(choices[0]) == choices.size())
        return QString::fromLatin1(names[choices[0]]) + QStringLiteral(", \u00b0C");
    static const char* const words[] = {"day", "night", "mean of day and night"};
    QStringList parts;
    for (int k = 0; k < choices.size(); ++k)
        parts << QStringLiteral("Set %1 %2").arg(sets[k]).arg(QString::fromLatin1(words[choices[k]]));
    if (parts.isEmpty())
        return QStringLiteral("Air temperature, \u00b0C");
    return QStringLiteral("Air temperature (") + parts.join(QStringLiteral(", ")) + QStringLiteral("), \u00b0C");
}

} // namespace

int TEnergyWorkspace::DailyChoice(int set) const
{
    const QString s = QStringLiteral("_%1").arg(set);
    if (Checked(qPrintable(QStringLiteral("RB_E_model_night") + s)))
        return 1;
    if (SelectedModelCode() == M_DailyEnergy && Checked(qPrintable(QStringLiteral("RB_E_model_total") + s)))
        return 2;
    return 0;
}

// Sweeps each plotted set's daily environment over n + 1 points. On the
// Temperature and Energy pages (tempOrEnergy) the air-temperature sweep
// follows the set's day / night / total choice and keeps its day-night
// difference. Each set gets back its environment and prescription after.
void TEnergyWorkspace::SweepDaily(int n, bool tempOrEnergy,
                                  const std::function<void(int, int, float, const TCX_E_vars_d&, const TCX_E_env_d&)>& point)
{
    Swop_E_env_d(false);
    double dT[3] = {};
    for (int set = 1; set <= 2; ++set) {
        const TCX_E_env_d d = Host().CX_Energy(set).GetEnv_d();
        dT[set] = double(d.Tday) - double(d.Tnight);
    }
    Swop_E_params(false);
    const TCXoptions& o = Host().Options();
    const QList<int> sets = PlottedSets();
    const TSweep sw = Sweep();
    double rc[3] = {}, rlow[3] = {};
    TCX_E_env_d saved[3];
    for (int set = 1; set <= 2; ++set) {
        TCX_Energy& e = Host().CX_Energy(set);
        saved[set] = e.GetEnv_d();
        // Also stores the day fraction that the daily balance needs.
        rc[set] = e.fn_RS_clear();
        // The radiation at which the cloudiness factor of the longwave loss is zero.
        rlow[set] = double(float(rc[set] * 0.35 / 1.35));
    }
    for (int i = 0; i <= n; ++i) {
        for (int k = 0; k < sets.size(); ++k) {
            const int set = sets[k];
            TCX_Energy& e = Host().CX_Energy(set);
            TCX_E_env_d env = e.GetEnv_d();
            const bool pr = e.GetPrescribe_RH();
            const int choice = tempOrEnergy ? DailyChoice(set) : 0;
            float x = float(100.0 * i / n);
            switch (sw) {
            case TSweep::Js:
                env.RS = float(rlow[set] + (rc[set] - rlow[set]) * i / n);
                x = float(double(env.RS) * 1e-6);
                break;
            case TSweep::Ta:
                if (!tempOrEnergy) {
                    env.Tday = float(5.0 + double(35 * i) / n);
                    env.Tnight = float(double(env.Tday) - 10.0);
                    x = float((double(env.Tday) + double(env.Tnight)) * 0.5);
                } else {
                    const double v = double(30 * i) / n;
                    const double h = dT[set] / 2;
                    env.Tday = float(choice != 0 ? v + h : v);
                    env.Tnight = float(choice == 1 ? v : v - h);
                    x = float(v);
                }
                break;
            case TSweep::u: env.u = float(double(o.Getu_mn()) + (double(o.Getu_mx()) - double(o.Getu_mn())) * i / n); x = env.u; break;
            case TSweep::rh:
                e.SetPrescribe_RH(true);
                env.RH_day = float(double(i) / n);
                x = float(100.0 * double(env.RH_day));
                break;
            case TSweep::vp: {
                e.SetPrescribe_RH(false);
                const TCX_E_env_d cur = e.GetEnv_d();
                const double s = choice == 1 ? cur.ev_sat_night : cur.ev_sat_day;
                env.ev_a = float(0.1 + (s - 0.1) * i / n);
                x = env.ev_a;
                break;
            }
            case TSweep::c: break; // not offered on the daily pages
            }
            e.SetEnv_d(env);
            const TCX_E_vars_d v = e.GetVars_d();
            point(k, i, x, v, e.GetEnv_d());
            e.SetPrescribe_RH(pr);
        }
    }
    for (int set = 1; set <= 2; ++set)
        Host().CX_Energy(set).SetEnv_d(saved[set]);
}

void TEnergyWorkspace::DrawDailyTranspiration()
{
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_d"));
    const TCXoptions& o = Host().Options();
    const TSweep sw = Sweep();
    g.SetTitle(QStringLiteral("Transpiration ") + SweepTitle(sw));
    g.SetXLegend(QString::fromUtf8(kXLegend[int(sw)]));
    const bool moles = o.GetEd_moles();
    g.SetYLegend(moles ? QStringLiteral("Transpiration, mol / m2.d")
                       : o.GetEd_mass() ? QStringLiteral("Transpiration, kg / m2.d") : QStringLiteral("Transpiration, mm / d"));
    TPhysCurves c(g, o);
    for (int k = 0; k < PlottedSetCount(o); ++k)
        c.Add(3, {}, k == 0);
    SweepDaily(g.NoPts, false, [&](int k, int i, float x, const TCX_E_vars_d& v, const TCX_E_env_d&) {
        g.x[k + 1][i] = x;
        // 18 g per mole of water: kg / m2.d, numerically mm / d.
        g.y[k + 1][i] = moles ? v.E : float(0.018 * double(v.E));
    });
    c.Finish(false);
    DailyHeadline();
}

void TEnergyWorkspace::DrawDailyTemperature()
{
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_d"));
    const TCXoptions& o = Host().Options();
    const TSweep sw = Sweep();
    const bool diff = Checked("ChB_E_Tdiff");
    g.SetTitle((diff ? QStringLiteral("Canopy minus air temperature ") : QStringLiteral("Canopy temperature ")) + SweepTitle(sw));
    QList<int> choices;
    for (int set : PlottedSets())
        choices << DailyChoice(set);
    g.SetXLegend(DailyXLegend(int(sw), PlottedSets(), choices));
    g.SetYLegend(diff ? QStringLiteral("Canopy minus air temperature, \u00b0C") : QStringLiteral("Canopy temperature, \u00b0C"));
    g.SetYRangeMn(5);
    g.SetNoPts(200);
    TPhysCurves c(g, o);
    for (int k = 0; k < PlottedSetCount(o); ++k)
        c.Add(2, {}, k == 0);
    const QList<int> sets = PlottedSets();
    SweepDaily(200, true, [&](int k, int i, float x, const TCX_E_vars_d& v, const TCX_E_env_d& env) {
        const bool day = DailyChoice(sets[k]) == 0;
        const float tc = day ? v.Tc_day : v.Tc_night;
        const float ta = day ? env.Tday : env.Tnight;
        g.x[k + 1][i] = x;
        g.y[k + 1][i] = diff ? float(double(tc) - double(ta)) : tc;
    });
    c.Finish(false);
    DailyHeadline();
}

void TEnergyWorkspace::DrawDailyEnergy()
{
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_d"));
    const TSweep sw = Sweep();
    g.SetTitle(QStringLiteral("Energy balance ") + SweepTitle(sw));
    QList<int> choices;
    for (int set : PlottedSets())
        choices << DailyChoice(set);
    g.SetXLegend(DailyXLegend(int(sw), PlottedSets(), choices));
    const QList<int> ticked = DefineFluxCurves(g, QStringLiteral("MJ / m2.d"));
    const int m = int(ticked.size());
    const QList<int> sets = PlottedSets();
    SweepDaily(200, true, [&](int k, int i, float x, const TCX_E_vars_d& v, const TCX_E_env_d&) {
        const int choice = DailyChoice(sets[k]);
        const float day[] = {v.Rn_day, v.SHloss_day, v.LHloss, v.RSa, v.RLa_day, v.RLe_day, v.RLn_day};
        const float night[] = {v.Rn_night, v.SHloss_night, 0, 0, v.RLa_night, v.RLe_night, v.RLn_night};
        const float total[] = {v.Rn, v.SHloss, v.LHloss, v.RSa, v.RLa, v.RLe, v.RLn};
        const float* f = choice == 1 ? night : choice == 2 ? total : day;
        int cn = k * m + 1;
        for (int j : ticked) {
            g.x[cn][i] = x;
            g.y[cn][i] = float(double(f[j]) * 1e-6);
            ++cn;
        }
    });
    g.SetLineWidth(Host().Options().GetGrLineWd(1));
    g.DrawGraph(0);
    DailyHeadline();
}

void TEnergyWorkspace::DailyHeadline()
{
    // Each set's day as its controls give it, in the daily transpiration
    // unit of the pages (18 g per mole of water: kg / m2.d, numerically mm / d).
    const TCXoptions& o = Host().Options();
    const bool moles = o.GetEd_moles();
    const QString unit = moles ? QStringLiteral("mol / m2.d") : o.GetEd_mass() ? QStringLiteral("kg / m2.d") : QStringLiteral("mm / d");
    const QList<int> sets = PlottedSets();
    QStringList texts;
    for (int set : sets) {
        TCX_Energy e = Host().CX_Energy(set);
        // Also stores the day fraction that the daily balance needs.
        e.fn_RS_clear();
        const TCX_E_vars_d v = e.GetVars_d();
        texts << QStringLiteral("E %1 %2, Tc day %3 \u00b0C, night %4 \u00b0C")
                     .arg(FormatByMagnitude(v.E, moles ? 1.0f : 0.018f).trimmed(), unit,
                          FormatByMagnitude(v.Tc_day, 1).trimmed(), FormatByMagnitude(v.Tc_night, 1).trimmed());
    }
    SetHeadline(JoinSets(sets, texts));
}

} // namespace cx
