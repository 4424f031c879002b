/*
 * Supplies what the energy pages share: the flux list, the plot and sweep values of the balance
 * pages, checked access to a set's energy model and to the options, and each page's description of
 * options. EnergyFigurePages pairs each description with the function that computes its figure.
 * The two balance pages share one description builder and one compute function, told apart by the
 * daily flag. The order of the flux, plot and sweep lists matters: the balance figure and its
 * evaluation index them by position, so a flux's place in the list decides which model value its
 * check box plots.
 */
#include "figures/EnergyFigureParts.h"

#include "model/CXenergy.h"
#include "settings/CXoptions.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace cx {

const std::vector<TEnergyFigureFlux>& EnergyFigureFluxes()
{
    // Built once on the first call and returned by reference. The colour number also sets the
    // default: BalancePage ticks every flux with colour 3 or less, so net, sensible and latent
    // heat start on.
    static const std::vector<TEnergyFigureFlux> f = {
        {"net", "Net rad bal", 1, "Net radiation balance"},
        {"sensible", "Sensible heat", 2, "Sensible heat flux"},
        {"latent", "Latent heat", 3, "Latent heat flux"},
        {"solar", "Absorbed solar", 4, "Absorbed solar radiation"},
        {"lw-absorbed", "Absorbed LW", 5, "Absorbed longwave radiation"},
        {"lw-emitted", "Emitted LW", 6, "Emitted longwave radiation"},
        {"lw-net", "Net outgoing LW", 7, "Net outgoing longwave radiation"},
    };
    return f;
}

const QStringList& EnergyBalancePlots()
{
    // The position is the plot's number: EnergyBalanceFigure maps a value's index onto
    // Transpiration, Temperature and Energy in this order, and falls back to transpiration for a
    // value not listed.
    static const QStringList p{QStringLiteral("transpiration"), QStringLiteral("temperature"), QStringLiteral("energy")};
    return p;
}

const QStringList& EnergySweepValues()
{
    // The positions match the balance figure's sweep numbers (solar 0 … cloud 5). Cloud cover must
    // stay last, because the daily page drops it with removeLast.
    static const QStringList v{QStringLiteral("solar"),  QStringLiteral("temperature"), QStringLiteral("wind"),
                               QStringLiteral("vapour"), QStringLiteral("humidity"),    QStringLiteral("cloud")};
    return v;
}

const TCX_Energy& EnergyInput(const TFigureInputs& in, int set)
{
    // A set number other than 1 or 2 gives a null pointer, so it throws instead of indexing past
    // the pair. For example, set 3 fails with "... of set 3".
    const TCX_Energy* e = (set == 1 || set == 2) ? in.energy[set - 1] : nullptr;
    if (!e)
        throw std::invalid_argument("the energy balance pages need the energy model of set " + std::to_string(set));
    return *e;
}

const TCXoptions& FigureOptions(const TFigureInputs& in)
{
    // Throws instead of using default options, so a balance or parameter figure is only drawn with
    // the options the caller supplied.
    if (!in.options)
        throw std::invalid_argument("the energy balance pages need the options");
    return *in.options;
}

namespace {

// The values of every check-box option.
const QStringList kOnOff{QStringLiteral("on"), QStringLiteral("off")};

TPageOption Option(const char* name, const QStringList& values, const QString& def, const char* description)
{
    // Names are taken as Latin-1 and descriptions as UTF-8.
    return {QString::fromLatin1(name), values, def, QString::fromUtf8(description)};
}

// The instantaneous and the daily balance page: the same variables, fluxes
// and temperature choice; the daily page sweeps no cloud cover and plots
// each set's day, night or (energy only) whole-day values.
TPageInfo BalancePage(bool daily)
{
    TPageInfo p;
    p.id = QString::fromLatin1(daily ? kEnergyDailyPage : kEnergyInstPage);
    p.model = 2;
    p.caption = daily ? QStringLiteral("Daily energy balance") : QStringLiteral("Instantaneous energy balance");
    QStringList sweeps = EnergySweepValues();
    // This drops "cloud" from the copy, so the page's own list of values is the only one that
    // loses it.
    if (daily)
        sweeps.removeLast();
    p.options << Option("plot", EnergyBalancePlots(), QStringLiteral("transpiration"),
                        "Transpiration, canopy temperature or the energy fluxes")
              << Option("x", sweeps, QStringLiteral("wind"), "The swept environmental variable")
              << Option("diff", kOnOff, QStringLiteral("off"), "Temperature: canopy minus air temperature");
    const std::vector<TEnergyFigureFlux>& fluxes = EnergyFigureFluxes();
    // Every flux in EnergyFigureFluxes gets its own on/off option, named by its option text, which
    // the balance figure tests to decide what to plot.
    for (std::size_t j = 0; j < fluxes.size(); ++j)
        p.options << Option(fluxes[j].option, kOnOff, fluxes[j].colour <= 3 ? QStringLiteral("on") : QStringLiteral("off"),
                            "Energy: plot this flux");
    // Only the daily page has the per-set part of the day. The figure treats "total" as "day"
    // except on the energy plot.
    if (daily)
        for (const char* set : {"set1", "set2"})
            p.options << Option(set, {QStringLiteral("day"), QStringLiteral("night"), QStringLiteral("total")},
                                QStringLiteral("day"), "Temperature and energy: the set's daylight, dark or (energy) whole-day part");
    // What a plot leaves as the graph has it from the plot before: the point
    // count of the transpiration curves, the least y range of the
    // transpiration and energy plots, the title's display of the
    // transpiration and temperature plots.
    p.options << Option("points", {}, QStringLiteral("50"),
                        "Transpiration: the steps along x (the curve has one point more)")
              << Option("yrange", {}, QStringLiteral("0.1"),
                        "Transpiration and energy: the least span of the y axis, in the plot's units")
              << Option("title", kOnOff, QStringLiteral("on"), "Transpiration and temperature: draw the title above the graph");
    return p;
}

// A parameter page may have no options; the empty default is for those pages.
TPageInfo ParamPage(const char* id, const char* caption, const QList<TPageOption>& options = {})
{
    TPageInfo p;
    p.id = QString::fromLatin1(id);
    p.model = 2;
    p.caption = QString::fromUtf8(caption);
    p.options = options;
    return p;
}

} // namespace

QList<TFigurePage> EnergyFigurePages()
{
    using S = const TPageState&;
    using I = const TFigureInputs&;
    // The list's order is the order of the pages. The balance and vapour entries wrap the shared
    // function in lambdas that fix its flag; the other compute functions already have the page
    // signature and are passed as they are.
    return {
        {BalancePage(false), [](I in, S st) { return EnergyBalanceFigure(in, st, false); }},
        {BalancePage(true), [](I in, S st) { return EnergyBalanceFigure(in, st, true); }},
        {ParamPage(kEnergyHumidityPage, "Relative humidity against temperature"),
         [](I in, S st) { return EnergyVapourFigure(in, st, true); }},
        {ParamPage(kEnergyVapourPressurePage, "Saturated vapour pressure and deficit against temperature"),
         [](I in, S st) { return EnergyVapourFigure(in, st, false); }},
        {ParamPage(kEnergySolarPage, "Potential solar radiation through the year",
                   {Option("plot", {QStringLiteral("noon"), QStringLiteral("daily")}, QStringLiteral("noon"),
                           "Noon and mean irradiance, or the clear-sky daily total")}),
         EnergySolarFigure},
        {ParamPage(kEnergyCoverPage, "Light interception against leaf area index"), EnergyCoverFigure},
        {ParamPage(kEnergyStomatalPage, "Stomatal conductance scale factors",
                   {Option("x", {QStringLiteral("irradiance"), QStringLiteral("humidity"), QStringLiteral("co2")},
                           QStringLiteral("irradiance"), "The variable of the scale factor")}),
         EnergyStomatalFigure},
        {ParamPage(kEnergyBoundaryLayerPage, "Canopy height or boundary-layer conductance against leaf area index",
                   {Option("plot", {QStringLiteral("height"), QStringLiteral("conductance")}, QStringLiteral("height"),
                           "Canopy height or boundary-layer conductance")}),
         EnergyBoundaryLayerFigure},
    };
}

} // namespace cx
