// The instantaneous and the daily energy balance pages from one description:
// transpiration, canopy temperature (or its difference from the air) or the
// ticked energy fluxes of each plotted set against one swept environmental
// variable. The two differ in their sweeps, their units and, on the daily
// page, in each set's choice of the daylight, the dark or the whole day.
//
// The curves are the pages' evaluation (PageEvaluation.h) sampled on each
// set's grid; it runs on copies of the sets, so the inputs keep their
// environment and their stored results.
#include "figures/EnergyFigureParts.h"

#include "model/CXenergy.h"
#include "settings/CXoptions.h"
#include "figures/FigureCurves.h"
#include "figures/PageEvaluation.h"
#include "settings/NumberText.h"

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

// The grid of a plotted set's sweep over n + 1 points, in the model's units
// (fractions of humidity and cloud cover, J / m2.d of daily radiation, the
// day temperature of the daily transpiration sweep). On the daily
// temperature and energy plots (byPart) the air-temperature sweep runs over
// the set's part of the day; the vapour pressure runs up to saturation.
std::vector<TPagePoint> Grid(const TFigureInputs& in, int set, bool daily, int sw, int part, bool byPart, int n)
{
    const TCXoptions& o = FigureOptions(in);
    TCX_Energy e = EnergyInput(in, set);
    double rc = 0, rlow = 0;
    if (daily && sw == Js) {
        rc = e.fn_RS_clear();
        // The radiation at which the cloudiness factor of the longwave loss is zero.
        rlow = double(float(rc * 0.35 / 1.35));
    }
    const double evSat = !daily ? double(e.GetEnv_s().ev_sat)
                         : part == Night && byPart ? double(e.GetEnv_d().ev_sat_night)
                                                   : double(e.GetEnv_d().ev_sat_day);
    std::vector<TPagePoint> points(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        double v = daily ? 100.0 * i / n : 0;
        switch (sw) {
        case Js: v = daily ? rlow + (rc - rlow) * i / n : double(1000 * i) / n; break;
        case Ta:
            v = !daily ? 40.0 * i / n : byPart ? double(30 * i) / n : 5.0 + double(35 * i) / n;
            break;
        case Wind: v = double(o.Getu_mn()) + (double(o.Getu_mx()) - double(o.Getu_mn())) * i / n; break;
        case Rh: v = double(i) / n; break;
        case Vp: v = 0.1 + (evSat - 0.1) * i / n; break;
        case Cloud:
            if (!daily)
                v = double(i) / n;
            break;
        }
        points[std::size_t(i)].x = v;
        points[std::size_t(i)].modelX = v;
    }
    return points;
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
    // The k-th plotted set's variables over its sweep of n + 1 points into
    // its curves from curve number first on; a daily set's temperature and
    // fluxes are those of its part of the day.
    auto sweep = [&](int k, int n, const QStringList& variables, int first) {
        const TPageValues v = EvaluatePage(in, st, sets[k], variables,
                                           Grid(in, sets[k], daily, sw, parts[k], plot != Transpiration, n));
        for (int j = 0; j < int(variables.size()); ++j) {
            TFigureCurve& curve = c.Curve(first + j);
            curve.x = v.x;
            curve.y = v.y[std::size_t(j)];
        }
    };
    const auto ofPart = [&](const char* name, int k) {
        static const char* const suffix[] = {"-day", "-night", "-total"};
        return QString::fromLatin1(name) + (daily ? QString::fromLatin1(suffix[parts[k]]) : QString());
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
        for (int k = 0; k < int(sets.size()); ++k)
            sweep(k, f.noPts, {QStringLiteral("transpiration")}, k + 1);
        c.Finish(false);
    } else if (plot == Temperature) {
        f.title = (diff ? QStringLiteral("Canopy minus air temperature ") : QStringLiteral("Canopy temperature ")) + vs;
        f.yLegend = diff ? QStringLiteral("Canopy minus air temperature, \u00b0C") : QStringLiteral("Canopy temperature, \u00b0C");
        f.yRangeMn = 5;
        f.noPts = 200;
        for (int k = 0; k < int(sets.size()); ++k)
            c.Add(2, {}, k == 0, sets[k]);
        for (int k = 0; k < int(sets.size()); ++k)
            sweep(k, 200, {ofPart("temperature", k)}, k + 1);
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
        for (int k = 0; k < int(sets.size()); ++k) {
            QStringList names;
            for (int j : ticked)
                names << ofPart(fluxes[std::size_t(j)].option, k);
            sweep(k, 200, names, k * m + 1);
        }
        c.Finish(showKey);
    }
    f.headline = Headline(in, sets, daily);
    return f;
}

} // namespace cx
