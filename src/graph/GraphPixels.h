#pragma once
// Helpers shared by the drawing steps: the measuring texts and the mapping of
// data values to the pixels of the plotting area.

#include "graph/AxisScaling.h"
#include "graph/GraphData.h"

#include <QString>
#include <cmath>

namespace cx::graph_pixels {

// wM/hM are measured on "M", wN/hN on "5".
inline const QString M = QStringLiteral("M");
inline const QString Five = QStringLiteral("5");

inline int PX(const TGraphData& g, double v) { return XToPixel(v, g.xMn, g.xMx, g.GraphRect); }
inline int PY(const TGraphData& g, double v) { return YToPixel(v, g.yMn, g.yMx, g.GraphRect); }

inline int Round(double v) { return int(std::nearbyint(v)); }

} // namespace cx::graph_pixels
