#pragma once
// The energy balance model's graph pages as figures: the instantaneous and
// the daily balance (transpiration, canopy temperature or the energy fluxes
// of each plotted set against one swept environmental variable) and the
// graphs of the parameter pages (water vapour, potential solar radiation,
// canopy structure, stomatal and boundary-layer conductance).
//
// The page identifiers and option names below are what the energy workspace
// reads its controls into and what the command line names.
#include "figures/Figure.h"

#include <vector>

namespace cx {

inline constexpr char kEnergyInstPage[] = "energy-inst";
inline constexpr char kEnergyDailyPage[] = "energy-daily";
inline constexpr char kEnergyHumidityPage[] = "energy-humidity";
inline constexpr char kEnergyVapourPressurePage[] = "energy-vapour-pressure";
inline constexpr char kEnergySolarPage[] = "energy-solar";
inline constexpr char kEnergyCoverPage[] = "energy-cover";
inline constexpr char kEnergyStomatalPage[] = "energy-conductance-stomatal";
inline constexpr char kEnergyBoundaryLayerPage[] = "energy-conductance-boundary";

// A flux of the energy balance pages: its option (a check box), key text,
// colour number and the head of its long y legend (the unit follows).
struct TEnergyFigureFlux {
    const char* option;
    const char* key;
    int colour;
    const char* legend;
};
// Net radiation, sensible heat, latent heat, absorbed solar, absorbed,
// emitted and net outgoing longwave, in the order of the check boxes.
const std::vector<TEnergyFigureFlux>& EnergyFigureFluxes();

// Values of the balance pages' "plot" option, in the order of the model tree.
const QStringList& EnergyBalancePlots();
// Values of the balance pages' "x" option (the swept variable) in the order
// of the sweep buttons; the daily page has all but the last (cloud cover).
const QStringList& EnergySweepValues();

QList<TFigurePage> EnergyFigurePages();

} // namespace cx
