#pragma once
// The graph's pictures away from the screen: the copy that goes on the
// clipboard (SVG and PNG), and SVG, PNG and PDF of a graph or of a computed
// figure for files and the command line. Every one is the same drawing as the
// screen's (RenderGraphPicture: the drawing steps over a QPainter canvas),
// made for a copy: the frame is white unless CopyIncludeBorder.
//
// Sizes are logical pixels at 96 per inch, the unit of the graph's layout
// and of its font sizes (points at 96 per inch). Drawing text needs a
// QGuiApplication; the offscreen platform serves where there is no display.

#include "figures/Figure.h"
#include "figures/FigureCsv.h"
#include "graph/FigureStyle.h"
#include "graph/GraphData.h"

#include <QByteArray>
#include <QPicture>
#include <QRectF>
#include <QSize>
#include <functional>
#include <optional>

class QPainter;

namespace cx {

class TCXoptions;

// The graph options of a target (1: the screen, 2: the clipboard copy and
// files) on a graph: title, legend, number and key font sizes, the curves'
// line width and whether the axes run along the plot's edges.
void ApplyGraphOptions(TGraphData& g, const TCXoptions& o, int target);

// The logical size of a target's copy of a graph shown at screenSize: the
// screen size scaled by the target's width and height factors.
QSize GraphTargetSize(const TCXoptions& o, QSize screenSize, int target);

// A computed figure on a graph with the defaults of a page's graph, with
// the graph options of the target: what a page shows (target 1) or copies
// (target 2) for the figure.
TGraphData FigureGraphData(const TFigure& f, const TCXoptions& o, int target);

// The clipboard's copy of a graph: the picture, its SVG at the logical size
// and its PNG at the device pixel ratio (a 2x screen copies a 390 x 340
// graph as 780 x 680 pixels).
struct TGraphCopy {
    QByteArray Svg;
    QByteArray Png;
    QPicture Picture;
};
TGraphCopy RenderGraphCopy(TGraphData& g, QSize size, qreal devicePixelRatio,
                           std::function<void(const QString&)> onError = {});

// One output of a copy's drawing of g at size. The SVG's width, height and
// view box are the logical pixels. The PNG has size * dpi / 96 pixels (the
// fonts keep their size in points) and states dpi as its resolution. The PDF
// is one page of the graph's size at 96 pixels per inch (to the nearest
// point), in vectors. A PNG of more than kMaxPicturePixels pixels
// (graph/PictureLimits.h) is refused with a std::length_error saying so.
QByteArray GraphSvg(TGraphData& g, QSize size);
QByteArray GraphPng(TGraphData& g, QSize size, double dpi = 96);
QByteArray GraphPdf(TGraphData& g, QSize size);

// The same at a PNG's exact pixel size (the drawing scaled to fill it) and
// a PDF's exact page in points: a figure sized in millimetres.
QByteArray GraphPngPixels(TGraphData& g, QSize size, QSize pixels, double dpi);
QByteArray GraphPdfPage(TGraphData& g, QSize size, QSizeF pagePoints);

enum class TFigureFormat { Svg, Png, Pdf };

// g drawn with a style (applied here) in a format: the style's size, or
// pageSize (logical pixels) where the style leaves it open. A style sized
// in millimetres gives an SVG whose width and height are those millimetres
// (the view box in logical pixels) and a PDF page of them. A style with
// the options' look draws exactly as GraphSvg, GraphPng and GraphPdf do.
QByteArray StyledGraph(TGraphData& g, const TFigureStyle& s, TFigureFormat format, QSize pageSize);

struct TFigureOutput {
    TFigureFormat format = TFigureFormat::Svg;
    // The graph's size on the page; the copy is this size scaled by the
    // clipboard options' width and height factors.
    QSize size{390, 340};
    // Pixels per inch of a PNG.
    double dpi = 96;
};

// The copy's drawing of g at size, scaled to fit area of painter's device
// (its proportions kept, centred): a printed page.
void DrawGraphScaled(TGraphData& g, QSize size, QPainter& painter, const QRectF& area);

// The format a file's ending names (.svg, .png, .pdf, any case); nothing
// for another ending.
std::optional<TFigureFormat> FigureFormatOfPath(const QString& path);

// The points, texts and axis settings a graph shows, as a figure (for its
// data as CSV). set1 and set2: the parameter sets plotted. With both, the
// dashed curves are the second set's; with one, every curve is that set's.
// Curves kept for comparison are left to GraphKeptCurves.
TFigure GraphFigure(const TGraphData& g, bool set1, bool set2);

// The graph's curves kept for comparison, under their headings, for its
// data beside the figure's curves.
QList<TFigureKept> GraphKeptCurves(const TGraphData& g);

// The options of a saved or printed graph: the clipboard's (target 2) and
// the legend of the sets' line styles when the options ask for it.
void ApplyFileOptions(TGraphData& g, const TCXoptions& o);

// A figure on a graph as files draw it (the clipboard's options, the set
// legend as the options say).
TGraphData FigureFileGraph(const TFigure& f, const TCXoptions& o);

// A figure drawn as a saved copy of its page's graph: fonts, line width and
// size from the graph options of the clipboard (target 2), the set legend
// as the options say.
QByteArray DrawFigure(const TFigure& f, const TCXoptions& o, const TFigureOutput& out);

} // namespace cx
