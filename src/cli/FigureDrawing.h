#pragma once
// chlorvex-cli's drawing of a computed figure to SVG, PNG or PDF, the same
// drawing as the window's copy of the graph, on Qt's offscreen platform (no
// display and no widgets). Present where the graph is built
// (CHLORVEX_CLI_DRAWS).

#ifdef CHLORVEX_CLI_DRAWS

#include "figures/Figure.h"
#include "graph/FigureOutput.h"

#include <QByteArray>
#include <optional>
#include <string>

namespace cli {

// Makes the application object that drawing text needs, on the offscreen
// platform, unless the process already has one.
void EnsureDrawingApplication();

// The format named by "svg", "png" or "pdf"; nothing for any other name.
std::optional<cx::TFigureFormat> FigureFormat(const std::string& name);

// The figure drawn with the clipboard's graph options of the system
// defaults, at out.size (logical pixels) and, for PNG, out.dpi.
QByteArray DrawFigureBytes(const cx::TFigure& f, const cx::TFigureOutput& out);

} // namespace cli

#endif
