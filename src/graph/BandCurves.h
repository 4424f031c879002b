#pragma once
// The uncertainty band of a set's curve drawn with a page's own curves: the
// median of the drawn curves as a thin line and the 2.5 % and 97.5 % limits
// as two dotted lines, all in the colour of the set's curve, named in the key
// "Set 1 median" and "Set 1 95 % band" (the upper limit shares the lower's
// key row).

#include "graph/GraphData.h"

#include <QList>
#include <QString>
#include <vector>

namespace cx {

struct TBandCurves {
    // The set's label ("Set 1" or the name the user gave it).
    QString label;
    TColor colour = clBlack;
    std::vector<float> x, median, lo, hi;
};

// Where a band's curves went on the graph: curve numbers of the median, the
// lower and the upper limit (0: not added, the graph was full).
struct TBandCurveNumbers {
    int median = 0, lo = 0, hi = 0;
};

// Appends the bands' curves after the graph's own (as many as the graph
// holds, MaxCurves), each on the graph's point indices 0..NoPts (a shorter
// curve repeats its last point, a longer one is cut). A page that showed no
// key keeps its own curves out of it.
QList<TBandCurveNumbers> AddBandCurves(TGraphData& g, const QList<TBandCurves>& bands);

} // namespace cx
