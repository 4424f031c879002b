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

// On a logarithmic axis the pixel follows log10 of the value; a value at or
// below zero (an error bar's lower end) lands far below the axis's start.
inline double LogOf(double v) { return v > 0 ? std::log10(v) : -40.0; }
inline int PX(const TGraphData& g, double v)
{
    if (g.xLogScaled)
        return XToPixel(LogOf(v), float(LogOf(g.xMn)), float(LogOf(g.xMx)), g.GraphRect);
    return XToPixel(v, g.xMn, g.xMx, g.GraphRect);
}
inline int PY(const TGraphData& g, double v)
{
    if (g.yLogScaled)
        return YToPixel(LogOf(v), float(LogOf(g.yMn)), float(LogOf(g.yMx)), g.GraphRect);
    return YToPixel(v, g.yMn, g.yMx, g.GraphRect);
}

// The same positions before rounding, for a graph drawn with fine positions.
inline double PXF(const TGraphData& g, double v)
{
    if (g.xLogScaled)
        return XToPixelF(LogOf(v), float(LogOf(g.xMn)), float(LogOf(g.xMx)), g.GraphRect);
    return XToPixelF(v, g.xMn, g.xMx, g.GraphRect);
}
inline double PYF(const TGraphData& g, double v)
{
    if (g.yLogScaled)
        return YToPixelF(LogOf(v), float(LogOf(g.yMn)), float(LogOf(g.yMx)), g.GraphRect);
    return YToPixelF(v, g.yMn, g.yMx, g.GraphRect);
}

inline int Round(double v) { return int(std::nearbyint(v)); }

} // namespace cx::graph_pixels
