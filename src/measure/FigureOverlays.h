#pragma once
// Kept curves and a page's figure: the curves a figure shows kept as an
// overlay (plain points, in the page's units), and the overlays that belong
// to a page's option state (its page and x quantity).

#include "document/Companion.h"
#include "figures/Figure.h"
#include "figures/FigureCsv.h"

#include <vector>

namespace cx {

// The figure's curves as an overlay named name, for the state's page and x
// quantity ("x=co2"; none on a page without an x option).
TOverlay OverlayOfFigure(const TFigure& f, const TPageState& state, const QString& name);

// Whether an overlay was kept on the state's page with the same x quantity.
bool OverlayMatches(const TOverlay& o, const TPageState& state);

// The companion's overlays for the state, in the order they were kept.
std::vector<TOverlay> OverlaysForState(const TCompanion& c, const TPageState& state);

// The heading of curve k of an overlay in the page's data: the overlay's
// name, followed by the curve's set and key where the overlay kept several
// curves ("Wheat at 550 ppm: Set 2 Net"). setNames: the sets' names
// ("Set 1", "Set 2" where empty).
QString KeptCurveHeading(const TOverlay& o, std::size_t k, const std::array<QString, 2>& setNames);

// The overlays' curves as a figure's kept curves (32-bit, as the page's own
// curves), each with its heading.
QList<TFigureKept> FigureKeptCurves(const std::vector<TOverlay>& overlays, const std::array<QString, 2>& setNames);

} // namespace cx
