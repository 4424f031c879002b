#pragma once
// The photosynthesis model's graph pages as figures.
#include "Figure.h"

namespace cx {

QList<TFigurePage> PhysFigurePages();

} // namespace cx
