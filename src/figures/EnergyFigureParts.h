#pragma once
// The compute functions of the energy pages, one file per group, and the
// helpers they share.
#include "figures/EnergyFigures.h"

namespace cx {

class TCX_Energy;
class TCXoptions;

// Set 1 or 2 of the inputs; std::invalid_argument when the inputs lack it.
const TCX_Energy& EnergyInput(const TFigureInputs& in, int set);
const TCXoptions& FigureOptions(const TFigureInputs& in);

// Instantaneous (daily false) or daily balance page.
TFigure EnergyBalanceFigure(const TFigureInputs& in, const TPageState& st, bool daily);
// Water vapour page: relative humidity (rh) or saturated pressure and deficit.
TFigure EnergyVapourFigure(const TFigureInputs& in, const TPageState& st, bool rh);
TFigure EnergySolarFigure(const TFigureInputs& in, const TPageState& st);
TFigure EnergyCoverFigure(const TFigureInputs& in, const TPageState& st);
TFigure EnergyStomatalFigure(const TFigureInputs& in, const TPageState& st);
TFigure EnergyBoundaryLayerFigure(const TFigureInputs& in, const TPageState& st);

} // namespace cx
