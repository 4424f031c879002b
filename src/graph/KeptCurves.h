#pragma once
// Curves kept for comparison drawn with a page's own: each kept set of
// curves (an overlay, "Wheat at 550 ppm") in a colour and dash of the
// colour-blind-safe palette of its own, named once in the key with a sample
// of its line. The points are plain data, as they were when kept.

#include "graph/GraphData.h"

#include <QList>
#include <QString>
#include <vector>

namespace cx {

struct TKeptCurve {
    std::vector<float> x, y;
    // The heading of its column in the graph's data; empty: the overlay's
    // name.
    QString heading;
};

struct TKeptOverlay {
    QString name;
    std::vector<TKeptCurve> curves;
};

// The palette entry of overlay k (0 the first): the palette from its third
// entry on, so that the overlays do not take the solid and dashed lines of
// the page's two sets (the seventh and eighth overlay do, in their own
// colours).
int KeptPaletteIndex(int k);

// Appends the overlays' curves after the graph's own (as many as the graph
// holds, MaxCurves), each on the graph's point indices 0..NoPts (a shorter
// curve repeats its last point, a longer one is cut). The key lists each
// overlay by name with its line; a page that showed no key keeps its own
// curves out of it. The graph's data write each kept curve as a column of
// its own under its heading (KeptColumns).
void AddKeptCurves(TGraphData& g, const QList<TKeptOverlay>& overlays);

} // namespace cx
