#pragma once
// Figure styles: how a graph leaves the program for a paper, a slide or the
// screen. A style gives the picture's size (millimetres, or logical pixels
// of 1/96 inch), its resolution, the font family and sizes (points), the
// curves' line width (logical pixels: 1 is 0.75 pt, a journal's thinnest
// usual line), the palette, where the axes and the key stand, and whether
// measured points carry error bars.
//
// "Screen" is the program's own look: the graph options' fonts and sizes and
// the page's graph size, drawn exactly as before styles existed. The other
// presets are fixed; the user's own styles are kept in the options store,
// one a line in the text form below.

#include "graph/GraphData.h"

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

namespace cx {

// The curves' colours: the program's own, a palette colour-blind readers
// tell apart (eight colours, each with its own dash pattern), or greys with
// a dash pattern each for print without colour.
enum class TStylePalette { Program, ColourBlindSafe, Greyscale };

struct TPaletteEntry {
    TColor colour;
    TLineType line;
};
inline constexpr int kPaletteSize = 8;

// The eight entries of a palette in the order curves take them; the
// program's palette gives the colour-blind-safe one (the program's own
// colours are only kept where a figure already has them).
const std::array<TPaletteEntry, kPaletteSize>& PaletteEntries(TStylePalette p);
// Entry k of a palette, the entries repeating after the eighth.
TPaletteEntry PaletteEntry(TStylePalette p, int k);

struct TFigureStyle {
    QString name;
    // The graph options' look and size, untouched (the "Screen" preset).
    bool optionsLook = false;
    // The size: millimetres when both are above 0, otherwise logical
    // pixels when both are above 0, otherwise the page's graph size.
    double widthMm = 0, heightMm = 0;
    int widthPx = 0, heightPx = 0;
    // Pixels per inch of a PNG.
    int dpi = 96;
    QString fontFamily = QStringLiteral("Arial");
    // Font sizes in points: title, axis legends, axis numbers, key.
    int titleSize = 12, legendSize = 10, numberSize = 9, keySize = 8;
    int lineWidth = 2;
    TStylePalette palette = TStylePalette::Program;
    // Axes along the plot's edges (otherwise crossing at the origins).
    bool axesAtEdges = false;
    TKeyPlace keyPlace = TKeyPlace::Right;
    bool showTitle = true;
    bool errorBars = false;
    // Science notation in the title, axis legends and key: CO2 as CO with a
    // subscript 2, Pg,leaf as P with the subscript g,leaf.
    bool scienceText = true;
    bool operator==(const TFigureStyle&) const = default;
};

// The presets in the order a list offers them: "Screen", "Journal, one
// column (85 mm)", "Journal, two columns (170 mm)", "Slide 16:9",
// "Greyscale".
const QList<TFigureStyle>& FigureStylePresets();

// The style of that name among the presets and then the user's styles (the
// options store's text); names match in any letter case.
std::optional<TFigureStyle> FindFigureStyle(const QString& name, const QString& userStyles = {});

// The user's styles in the options store's text, and back. A line that is
// not a style is skipped; a user style cannot take a preset's name.
QList<TFigureStyle> UserFigureStyles(const QString& text);
QString UserFigureStylesText(const QList<TFigureStyle>& styles);

// One style as one line: "name=...;width-mm=85;...", and back (nothing for
// a line without a name or with a value out of range).
QString FigureStyleToText(const TFigureStyle& s);
std::optional<TFigureStyle> FigureStyleFromText(const QString& line);

// The logical size of a styled figure (millimetres at 96 pixels per inch,
// to the nearest pixel), pageSize when the style leaves the size open.
QSize StyleLogicalSize(const TFigureStyle& s, QSize pageSize);
// The pixels of its PNG: millimetres x dpi / 25.4 to the nearest pixel (an
// 85 x 60 mm figure at 600 dpi is 2008 x 1417), otherwise the logical size
// scaled by dpi / 96.
QSize StylePixelSize(const TFigureStyle& s, QSize pageSize);
// The PDF page in points (1/72 inch): exact millimetres, or 0.75 points a
// logical pixel.
QSizeF StylePagePoints(const TFigureStyle& s, QSize pageSize);

// The style on a graph: fonts, line width, axes, key place, error bars and
// the palette. The program's palette leaves the colours; the
// colour-blind-safe one gives each distinct curve colour its palette colour
// (the second set stays dashed); greyscale gives every distinct curve (its
// colour and line) a grey and dash pattern of its own, names the sets in a
// key with line samples, and turns every other colour of the graph grey.
// A style with the options' look changes nothing.
void ApplyFigureStyle(TGraphData& g, const TFigureStyle& s);

// A label with its science notation marked for the drawing: "_{...}" a
// subscript, "^{...}" a superscript (the painter's canvas draws them smaller,
// below or above the line). CO2, H2O and O2 take their subscript digits;
// Pg,leaf, Pn,leaf and R,leaf, Pmx and Topt their subscript qualifiers.
QString ScienceLabel(const QString& text);
// The label without the marks ("CO_{2}" is "CO2"), for text that is not
// drawn: an SVG's title, data files.
QString PlainLabel(const QString& text);

// A colour as grey of the same luminance (Rec. 601 weights).
TColor GreyOf(TColor c);

} // namespace cx
