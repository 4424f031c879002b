// The graphs of the energy parameter pages. Each shows one parameter group's
// effect directly, without the full energy balance: relative humidity and
// vapour pressure against temperature at each set's vapour pressure, the
// clear-sky solar radiation through the year, light interception, the
// stomatal scale factors and the canopy height or boundary-layer conductance
// against leaf area index.
#include "figures/EnergyFigureParts.h"

#include "model/CXenergy.h"
#include "model/CXnumeric.h"
#include "settings/CXoptions.h"
#include "figures/FigureCurves.h"

namespace cx {

namespace {

// A parameter graph shows no title.
TFigure Untitled()
{
    // Both the text and the flag are cleared, so no title is shown even where a figure sets
    // showTitle from elsewhere.
    TFigure f;
    f.title.clear();
    f.showTitle = false;
    return f;
}

} // namespace

TFigure EnergyVapourFigure(const TFigureInputs& in, const TPageState& st, bool rh)
{
    const TCXoptions& o = FigureOptions(in);
    const QList<int>& sets = st.sets;
    TFigure f = Untitled();
    // The temperature axis runs from 0 to 40 °C in 400 steps, so 401 points.
    f.xRangeMn = 3;
    f.noPts = 400;
    f.xLegend = QStringLiteral("Temperature, \u00b0C");
    f.yLegend = rh ? QStringLiteral("Relative humidity, %") : QStringLiteral("Vapour pressure, kPa");
    TFigureCurves c(f, o);
    for (int k = 0; k < int(sets.size()); ++k) {
        if (rh) {
            c.Add(1, {}, k == 0, sets[k]);
        } else {
            // The first set's pair is in the key.
            c.Add(2, QStringLiteral("Sat vp"), c.Count() + 1 < 3, sets[k]);
            c.Add(3, QStringLiteral("vp deficit"), c.Count() + 1 < 3, sets[k]);
        }
    }
    const int n = f.noPts;
    for (int i = 0; i <= n; ++i) {
        // T = 40·i/n; for example, i = 200 of 400 gives 20 °C.
        const float T = float(double(40 * i) / double(n));
        const std::size_t p = std::size_t(i);
        for (int k = 0; k < int(sets.size()); ++k) {
            const TCX_Energy& e = EnergyInput(in, sets[k]);
            // Only the saturated pressure varies with T; each set's actual vapour pressure stays
            // at its instantaneous environment.
            const float ea = e.GetEnv_s().ev_a;
            const float es = e.fn_ev_sat(T);
            if (rh) {
                c.Curve(k + 1).x[p] = T;
                // Relative humidity is ea/es capped at 1, then turned into a percent. With ea =
                // 1.0 and es = 2.0 kPa it is 50 %; where es falls below ea the curve stays at 100
                // %.
                c.Curve(k + 1).y[p] = float(100.0 * double(MinS(float(double(ea) / double(es)), 1.0f)));
            } else {
                c.Curve(2 * k + 1).x[p] = T;
                c.Curve(2 * k + 1).y[p] = es;
                c.Curve(2 * k + 2).x[p] = T;
                // The deficit is floored at zero, for the same temperatures where the cap above
                // applies.
                c.Curve(2 * k + 2).y[p] = MaxS(float(double(es) - double(ea)), 0.0f);
            }
        }
    }
    // Only the vapour pressure plot gets a key, and only when it has curves.
    c.Finish(!rh && c.Count() > 0);
    return f;
}

TFigure EnergySolarFigure(const TFigureInputs& in, const TPageState& st)
{
    const TCXoptions& o = FigureOptions(in);
    const QList<int>& sets = st.sets;
    const bool noon = st.Value(QStringLiteral("plot")) != QLatin1String("daily");
    // Sweep-only copies made as a fresh set of the conductance unit takes
    // the records: the inputs never see the dates swept here.
    std::vector<TCX_Energy> copy;
    for (int set : sets) {
        copy.emplace_back(o.Getgmoles());
        // The conductance unit is passed to the constructor before the set's records are assigned.
        copy.back().Assign(&EnergyInput(in, set));
    }
    TFigure f = Untitled();
    // Dates through one year; a date axis labels itself.
    f.xZeroOrigin = false;
    f.dateGraph = true;
    f.showYear = false;
    f.xLegend = QStringLiteral("X axis");
    f.noPts = 364;
    if (noon) {
        f.yLegend = QStringLiteral("Potential solar rad, J / m2.s");
        f.yRangeMn = 1200;
    } else {
        f.yLegend = QStringLiteral("Clear-sky daily solar rad, MJ / m2.d");
        f.yRangeMn = 31;
        // The longer legend one point smaller, to fit the graph's height.
        f.yLegendFontSize = o.GetGrLegendFontSize(1) - 1;
    }
    TFigureCurves c(f, o);
    for (int k = 0; k < int(sets.size()); ++k) {
        if (noon) {
            c.Add(1, QStringLiteral("Noon"), k == 0, sets[k]);
            c.Add(2, QStringLiteral("Mean"), k == 0, sets[k]);
        } else {
            c.Add(5, {}, k == 0, sets[k]);
        }
    }
    const TDateTime jan1 = EncodeDate(2001, 1, 1);
    // Covers 365 consecutive days from the first of the year, so noPts (364 steps) matches.
    for (int i = 0; i <= 364; ++i) {
        const TDateTime date = jan1 + i;
        const std::size_t p = std::size_t(i);
        for (int k = 0; k < int(sets.size()); ++k) {
            TCX_Energy& e = copy[std::size_t(k)];
            TCX_E_env_d env = e.GetEnv_d();
            env.dt = date;
            e.SetEnv_d(env);
            if (noon) {
                // Read after the new date is set, so it is that date's daylight fraction.
                const float fDay = e.GetVars_d().fDay;
                const int cn = 2 * k + 1;
                c.Curve(cn).x[p] = float(date);
                c.Curve(cn).y[p] = e.fn_Ip_noon();
                c.Curve(cn + 1).x[p] = float(date);
                // The mean irradiance spreads the clear-sky daily total over the daylight seconds.
                // For example, 20 MJ/m2.d with fDay 0.5 gives 20e6 / 43200 ≈ 463 J/m2.s.
                c.Curve(cn + 1).y[p] = float(double(e.fn_RS_clear()) / (86400.0 * double(fDay)));
            } else {
                c.Curve(k + 1).x[p] = float(date);
                // J/m2.d is converted to MJ/m2.d, the unit of the y legend.
                c.Curve(k + 1).y[p] = float(double(e.fn_RS_clear()) * 1e-6);
            }
        }
    }
    c.Finish(noon);
    return f;
}

TFigure EnergyCoverFigure(const TFigureInputs& in, const TPageState& st)
{
    const TCXoptions& o = FigureOptions(in);
    const QList<int>& sets = st.sets;
    TFigure f = Untitled();
    f.xZeroOrigin = false;
    f.yRangeMn = 100;
    f.noPts = 100;
    f.xLegend = QStringLiteral("Leaf area index");
    f.yLegend = QStringLiteral("Percent light interception");
    TFigureCurves c(f, o);
    for (int k = 0; k < int(sets.size()); ++k)
        c.Add(3, {}, k == 0, sets[k]);
    for (int i = 0; i <= 100; ++i) {
        // Leaf area index runs from 0 to 5 in steps of 0.05.
        const float L = float(double(5 * i) / 100.0);
        for (int k = 0; k < int(sets.size()); ++k) {
            c.Curve(k + 1).x[std::size_t(i)] = L;
            c.Curve(k + 1).y[std::size_t(i)] = float(100.0 * double(EnergyInput(in, sets[k]).fn_cover(L)));
        }
    }
    c.Finish(false);
    return f;
}

TFigure EnergyStomatalFigure(const TFigureInputs& in, const TPageState& st)
{
    const TCXoptions& o = FigureOptions(in);
    const QList<int>& sets = st.sets;
    const QString x = st.Value(QStringLiteral("x"));
    // Any value other than humidity or co2 plots the irradiance factor.
    const int choice = x == QLatin1String("humidity") ? 1 : x == QLatin1String("co2") ? 2 : 0;
    static const char* const xl[] = {"Irradiance, J/m2.s", "Relative humidity, %", "CO2 concentration, ppm"};
    static const char* const yl[] = {"Irradiance scale factor", "RH scale factor", "CO2 scale factor"};
    static const int colour[] = {6, 1, 5};
    TFigure f = Untitled();
    f.xZeroOrigin = false;
    f.yRangeMn = 1;
    f.noPts = 100;
    f.xLegend = QString::fromUtf8(xl[choice]);
    f.yLegend = QString::fromUtf8(yl[choice]);
    TFigureCurves c(f, o);
    for (int k = 0; k < int(sets.size()); ++k)
        c.Add(colour[choice], {}, k == 0, sets[k]);
    // fn_gl stores the humidity exponent it derives: copies.
    std::vector<TCX_Energy> e;
    for (int set : sets)
        e.push_back(EnergyInput(in, set));
    for (int i = 0; i <= 100; ++i) {
        for (int k = 0; k < int(sets.size()); ++k) {
            TCX_Energy& m = e[std::size_t(k)];
            // The parameters are read from the copy at each point, so the reference values come
            // from that set.
            const TCX_E_params p = m.GetParams();
            // The other two at the reference irradiance and humidity and 380 ppm.
            float J = p.JS_ref, RH = p.RH_ref, C = 380, v = 0;
            switch (choice) {
            // Irradiance runs from 0 to 1000 J/m2.s in steps of 10.
            case 0: J = float(double(1000 * i) / 100.0); v = J; break;
            // Humidity goes to the model as a fraction from 0 to 1, while x shows it as a percent.
            case 1: RH = float(double(i) / 100.0); v = float(100.0 * double(RH)); break;
            // CO2 runs from 300 to 2000 ppm in steps of 17; for example, i = 100 gives 2000.
            default: C = float(300.0 + double(1700 * i) / 100.0); v = C; break;
            }
            c.Curve(k + 1).x[std::size_t(i)] = v;
            // Called on the copy, so the exponent that fn_gl stores never reaches the input.
            c.Curve(k + 1).y[std::size_t(i)] = m.fn_gl(J, RH, C);
        }
    }
    c.Finish(false);
    return f;
}

TFigure EnergyBoundaryLayerFigure(const TFigureInputs& in, const TPageState& st)
{
    const TCXoptions& o = FigureOptions(in);
    const QList<int>& sets = st.sets;
    const bool gm = o.Getgmoles();
    // Any plot value other than "conductance" shows canopy height.
    const bool height = st.Value(QStringLiteral("plot")) != QLatin1String("conductance");
    TFigure f = Untitled();
    f.xZeroOrigin = false;
    f.yRangeMn = 0.5f;
    f.noPts = 100;
    f.xLegend = QStringLiteral("Leaf area index");
    f.yLegend = height ? QStringLiteral("Canopy height, m")
                : gm   ? QStringLiteral("Boundary layer conductance, mol/m2.s")
                       : QStringLiteral("Boundary layer conductance, mm/s");
    TFigureCurves c(f, o);
    for (int k = 0; k < int(sets.size()); ++k)
        c.Add(height ? 6 : 4, {}, k == 0, sets[k]);
    for (int i = 0; i <= 100; ++i) {
        // Leaf area index runs from 0.1 to 5.0 in steps of 0.049, so the axis starts above zero.
        const float L = float(0.1 + 4.9 * double(i) / 100.0);
        for (int k = 0; k < int(sets.size()); ++k) {
            const TCX_Energy& e = EnergyInput(in, sets[k]);
            // The height is either the plotted value or the input to the conductance.
            const float h = e.fn_h(L);
            float y = h;
            if (!height) {
                // The wind speed comes from the set's instantaneous environment and is the same at
                // every point.
                y = e.fn_ga(h, e.GetEnv_s().u);
                // mol/m2.s to mm/s at 41.6 mol/m3.
                if (!gm)
                    y = float(double(y) * 1000.0 / 41.6);
            }
            c.Curve(k + 1).x[std::size_t(i)] = L;
            c.Curve(k + 1).y[std::size_t(i)] = y;
        }
    }
    c.Finish(false);
    return f;
}

} // namespace cx
