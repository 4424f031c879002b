#pragma once
// What a graph holds: the curve arrays, the per-curve attributes, the
// properties with their defaults, the scaled axes and the working fields of
// the last drawing. No drawing and no widget here, so the whole state can be
// copied, compared and tested on its own.

#include "graph/GraphTypes.h"
#include "settings/SetLabel.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace cx {

struct TGraphData {
    TGraphData();

    // Curve points and user data (measured points overlaid on the curves).
    TDataArray x, y, xUser, yUser;

    // Per-curve attributes, indexed by curve number 1 to 40 (index 0 unused).
    std::array<TColor, MaxCurves + 1> LineColor{};
    std::array<TLineType, MaxCurves + 1> FLineType{};
    std::array<bool, MaxCurves + 1> FIncludeInKey{};
    // Curves drawn in half the line width (at least a pixel), as a line
    // that summarises others is (a median over a band).
    std::array<bool, MaxCurves + 1> FThinLine{};
    int CurveLineWidth(int cn) const { return FThinLine[std::size_t(cn)] ? std::max(1, LineWidth / 2) : LineWidth; }
    std::array<float, MaxCurves + 1> RSSx{}, RSSy{};

    // Properties (defaults from SetDefaults / SetDefaultColors).
    bool Border3D = false;
    bool CopyIncludeBorder = false;
    TGraphType GraphType = TGraphType::Line;
    bool DateGraph = false;
    bool YearGraph = false;
    bool MonthGraph = false;
    bool ShowYear = true;
    bool ShowCentury = true;
    bool ShowDay = true;
    bool ShowXLegend = true;
    int NoPts = 50;
    QStringList DataSymbol;
    int NoCurves = 4;
    bool DepthGraph = false;
    bool XZeroOrigin = false;
    float XRangeMn = 0.1f;
    float YRangeMn = 0.1f;
    bool YZeroOrigin = false;
    TColor BorderColor = clBlack;
    TColor BackColor = clWhite;
    int LineWidth = 2;
    int PenWidth = 1;
    TColor PenColor = clBlack;
    QString Title;
    bool ShowTitle = true;
    TGraphFont TitleFont;
    QString XLegend;
    TGraphFont XLegendFont;
    QString YLegend;
    TGraphFont YLegendFont;
    TFontDrn YLegendDrn = TFontDrn::vertical;
    TGraphFont NumberFont;
    QStringList KeyText;
    TGraphFont KeyFont;
    bool ShowKey = true;
    bool KeyWidthFixed = false;
    int KeyWidth = 10;
    int Margin = 10;
    bool CalcRss = false;

    // User data and the point window.
    int NoUserDataPts = 0;
    int NoUserDataSets = 1;
    bool ShowUserData = false;
    // User data that are measurements from a figure: each user set is drawn
    // in its own colour (UserColor) with its marker (DataSymbol), the axes
    // take in every point, and only a NaN is a missing point (a measured 0,
    // such as net photosynthesis at the compensation point, is drawn).
    // Without it, a y within 1e-4 of 0 stands for a missing point and user
    // set s takes the colour of curve s.
    bool MeasuredUserData = false;
    std::array<TColor, MaxCurves + 1> UserColor{};
    // Of each measured user set: the standard deviations of its y values
    // (NaN: none), its parameter set (1 or 2) and the variable it measures,
    // for the data the graph writes beside its curves.
    TDataArray sdUser;
    std::array<int, MaxCurves + 1> UserSet{};
    QStringList UserVariable;
    // Both axes along the plot's lower and left edges whatever the data's
    // sign, the x numbers below the plot; the labelled ticks include 0 when
    // 0 lies in the range.
    bool AxesAtEdges = false;
    bool LimitPoints = false;
    int MinPoint = 0, MaxPoint = 0;
    // Axis limits set by the user (a zoom or typed limits), honoured by the
    // scaling only while the flag is set; a step of 0 takes a 1-2-5 step for
    // the span. The x limits are not used on calendar axes.
    bool FixedXLimits = false;
    float FixedXMn = 0, FixedXMx = 1, FixedXIncr = 0;
    bool FixedYLimits = false;
    float FixedYMn = 0, FixedYMx = 1, FixedYIncr = 0;
    // More rows under the key, one per plotted parameter set in plotting
    // order: the first set's label with a solid line sample, the second's
    // with a dashed one (the curves' styles). No texts, no rows.
    bool ShowSetLegend = false;
    // The names of the two sets (empty: "Set 1", "Set 2").
    std::array<QString, 2> SetNames;
    QString SetLegendText(int set) const { return SetLabelOf(SetNames, set); }
    // The plotted sets' numbers in plotting order (the first solid).
    QList<int> PlottedSets;
    // The key's box is drawn for the curves' key, or for the set legend
    // alone when the page shows no key.
    bool KeyBoxShown() const { return ShowKey || (ShowSetLegend && !PlottedSets.isEmpty()); }
    // Where the key's box stands.
    TKeyPlace KeyPlace = TKeyPlace::Right;
    // Each key row starts with a sample of its curve's line (colour and
    // pattern), for figures whose curves differ by their dashes as well.
    bool KeyLineSamples = false;
    // Measured points with a standard deviation get a bar from y - SD to
    // y + SD, capped at both ends, in the series' colour.
    bool ShowErrorBars = false;
    // Logarithmic axes (base 10): the axis runs from a power of ten to a
    // power of ten with a labelled tick at every decade. Only for values
    // above zero; a drawing with a value at or below zero on a log axis
    // draws that axis linear (the outputs refuse such a figure beforehand).
    bool LogX = false, LogY = false;
    // Curves, measured points and error bars at fractions of a pixel: a
    // figure made with many device pixels to the logical pixel (a journal's
    // 600 dpi) shows a smooth curve instead of steps of 1/96 inch. The
    // screen and its copies keep whole pixels.
    bool FinePositions = false;
    // The last curves of the graph that are kept for comparison (drawn with
    // the page's own): each one's heading in the data and the points it
    // holds. A figure applied to the graph has none.
    struct TKeptColumn {
        QString Heading;
        int Points = 0;
        bool operator==(const TKeptColumn&) const = default;
    };
    QList<TKeptColumn> KeptColumns;
    int NoKeptCurves() const { return std::clamp(int(KeptColumns.size()), 0, std::clamp(NoCurves, 0, MaxCurves)); }

    // Axes after scaling (kept from the last drawing).
    float xMn = 0, xMx = 0, xIncr = 0, xOrigin = 0;
    int xPrec = 0;
    float yMn = 0, yMx = 0, yIncr = 0, yOrigin = 0;
    int yPrec = 0;
    float xMn_old = 0, xMx_old = 0;
    // The axes the last scaling drew logarithmic (LogX, LogY where every
    // value was above zero).
    bool xLogScaled = false, yLogScaled = false;

    // Working fields, recomputed by every drawing.
    int NoCurvesInKey = 0;
    TPixRect GraphRect, KeyRect;
    TxAxisPosn XAxisPosn = TxAxisPosn::XAxisBottom;
    TyAxisPosn YAxisPosn = TyAxisPosn::YAxisLeft;
    int xTickLen = 0, yTickLen = 0;
    int yLegendWd = 0, YNumbersWidth = 0;
    bool DateMonthInc = false;
    bool ShowAllNumbers_x = true, ShowAllNumbers_y = true;
    double BarTh = 0, GapTh = 0;

    // Property defaults, 40 solid curves in the key, key texts "Line 1" to
    // "Line 40", symbols "*", user data and residuals zero.
    void SetDefaults();
    // The ten curve colours (repeated for curves 11 to 20), white background,
    // black pen and fonts.
    void SetDefaultColors();
    // Demonstration curves: hyperbolas rising from 0 towards 50.
    void SetDefaultData();

    // Property side effects (the widget's setters call these).
    void ApplyBorder3D(bool v);
    void ApplyPenColor(TColor c);
    void ApplyTitle(const QString& t);
    // Lists are padded with empty entries to 41 entries before they are taken.
    static QStringList PaddedList(QStringList l);

    // Linear interpolation on curve cn: x at a given y, y at a given x; 0
    // when no segment of the curve brackets the value.
    float x_of_y(int cn, float yi) const;
    float y_of_x(int cn, float xi) const;

    int CountCurvesInKey() const;

    // The curve points as tab-separated text for a spreadsheet (header x1,
    // y1, x2, ...; one CRLF-separated line per point index). Measured user
    // data follow the curves, after an empty line, one block per series:
    // its name, a header x, y, SD, set and a line per point.
    QString DataText() const;
};

// A float as the data text writes it: widened to double, at most 15
// significant digits, fixed notation from 1e-5 up to 15 integer digits,
// otherwise scientific (1.5E-6); decSep is the decimal separator.
QString FormatDataValue(float v, QChar decSep = QLatin1Char('.'));

} // namespace cx
