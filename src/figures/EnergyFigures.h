#pragma once
// The energy balance model's graph pages as figures.
#include "Figure.h"

namespace cx {

QList<TFigurePage> EnergyFigurePages();

} // namespace cx
