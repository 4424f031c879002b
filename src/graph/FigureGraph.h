#pragma once
// A computed figure placed in a graph's data: curves, their colours, styles
// and key texts, title, legends and the page's axis settings. Fonts, colours
// of the frame and the options' font sizes stay as the graph has them.

#include "figures/Figure.h"
#include "graph/GraphData.h"

namespace cx {

void ApplyFigure(TGraphData& g, const TFigure& f);
// A graph for a file: when the sets have names, the key shows them under
// its curves (solid line, dashed line), so that a reader of the file knows
// which set is which.
void ShowSetNamesInKey(TGraphData& g);

} // namespace cx
