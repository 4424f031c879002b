#include "graph/GraphDrawing.h"

#include "graph/AxisScaling.h"
#include "model/CXnumeric.h"
#include "graph/GraphPixels.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cx {

namespace {

using namespace graph_pixels;

// Restores the border colour that a clipboard drawing changed, also when a
// drawing step throws.
class BorderColorRestore {
public:
    explicit BorderColorRestore(TGraphData& g) : m_g(g), m_saved(g.BorderColor) {}
    ~BorderColorRestore() { m_g.BorderColor = m_saved; }
    BorderColorRestore(const BorderColorRestore&) = delete;
    BorderColorRestore& operator=(const BorderColorRestore&) = delete;

private:
    TGraphData& m_g;
    TColor m_saved;
};

void Tick(TGraphCanvas& c, int x0, int y0, int x1, int y1)
{
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
}

// Text centred horizontally on x with its top at y.
void TextCentred(TGraphCanvas& c, int x, int y, const QString& s) { c.TextOut(x - c.TextWidth(s) / 2, y, s); }

// The box a text takes on the canvas, right and bottom excluded.
struct TTextBox {
    int Left, Top, Right, Bottom;
    bool Overlaps(const TTextBox& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
};

// Where the axis lines run: through the origins, or along the plot's edges
// when the axes sit there.
double XAxisLineValue(const TGraphData& g)
{
    if (!g.AxesAtEdges)
        return g.yOrigin;
    return g.XAxisPosn == TxAxisPosn::XAxisTop ? g.yMx : g.yMn;
}
double YAxisLineValue(const TGraphData& g) { return g.AxesAtEdges ? g.xMn : g.xOrigin; }

// Whether the first tick of an axis carries a number when only every other
// tick does: the first one, except that with the axes at the edges the tick
// at 0 must be among the labelled ones when 0 lies inside the range.
bool FirstTickLabelled(const TGraphData& g, float mn, float mx, float incr, bool showAll)
{
    if (showAll || !g.AxesAtEdges || !(mn < 0 && mx > 0) || !(incr > 0))
        return true;
    const long k = std::lround(-double(mn) / incr);
    return k % 2 == 0;
}

// One tick of the y axis with its number (empty when the tick is unlabelled)
// and the number's box, as DrawYAxis writes it; the canvas font must be the
// number font.
struct TYTick {
    int Y;
    QString Text;
    TTextBox Box;
};

std::vector<TYTick> YTicks(const TGraphData& g, TGraphCanvas& c)
{
    const int wN = c.TextWidth(Five), hN = c.TextHeight(Five);
    std::vector<TYTick> ticks;
    // Numbers always stand left of the plotting area, ending wN before it.
    auto add = [&](double v, int Y, bool show) {
        TYTick t{Y, {}, {}};
        if (show) {
            t.Text = g.yLogScaled ? DecadeLabel(v) : FormatAxisNumber(g.DepthGraph ? -v : v, g.yPrec);
            const int left = g.GraphRect.Left - c.TextWidth(t.Text) - wN;
            t.Box = {left, Y - hN / 2, left + c.TextWidth(t.Text), Y - hN / 2 + c.TextHeight(t.Text)};
        }
        ticks.push_back(t);
    };
    bool show = FirstTickLabelled(g, g.yMn, g.yMx, g.yIncr, g.ShowAllNumbers_y);
    const TAxisTicks axisTicks = g.yLogScaled ? LogAxisTicks(g.yMn, g.yMx) : LinearAxisTicks(g.yMn, g.yMx, g.yIncr);
    for (float v : axisTicks.Inner) {
        add(v, PY(g, v), show);
        show = g.ShowAllNumbers_y || !show;
    }
    add(g.yMx, PY(g, g.yMx), show);
    return ticks;
}

// Writes an x-axis number centred on x, clear of the y-axis numbers. The
// first x number and the y number beside it can meet and read as one
// ("0.00.0"), where the x axis crosses inside the plot and at its lower left
// corner: numbers that touch count as meeting (half a digit must stay free
// beside a number, a pixel above and below). The y numbers keep their
// places; the x number moves right until it is clear, as long as it still
// stands over its tick, and is left out otherwise.
void XNumber(TGraphCanvas& c, int x, int y, const QString& s, const std::vector<TYTick>& yTicks)
{
    const int w = c.TextWidth(s), h = c.TextHeight(s), gap = c.TextWidth(Five) / 2;
    int left = x - w / 2;
    for (const TYTick& t : yTicks) {
        if (t.Text.isEmpty())
            continue;
        const TTextBox clearance{left - gap, y - 1, left + w + gap, y + h + 1};
        if (clearance.Overlaps(t.Box))
            left = std::max(left, t.Box.Right + gap);
    }
    if (left > x)
        return; // no longer over its tick
    c.TextOut(left, y, s);
}

// The unlabelled ticks of a log axis between its decades: 2 to 9 times each
// decade, half as long as the decade ticks.
std::vector<float> LogMinorTicks(float Mn, float Mx)
{
    std::vector<float> v;
    for (float d : LogAxisTicks(Mn, Mx).Inner)
        for (int m = 2; m <= 9; ++m)
            if (double(d) * m < Mx)
                v.push_back(float(double(d) * m));
    return v;
}

} // namespace

void RenderGraph(TGraphData& g, TGraphCanvas& c, int W, int H, int grDevice)
{
    BorderColorRestore restore(g);
    // A copy pasted onto a white page shows no frame unless asked for.
    if (grDevice == 1)
        g.BorderColor = g.CopyIncludeBorder ? clBlack : clWhite;
    g.NoCurvesInKey = g.CountCurvesInKey();
    BeginCanvas(g, c, W, H);

    ScaleGraph(g);
    c.SetFont(g.NumberFont);
    g.YNumbersWidth = c.TextWidth(FormatAxisNumber(g.DepthGraph ? -double(g.yMx) : double(g.yMx), g.yPrec));
    if (g.yLogScaled)
        g.YNumbersWidth = std::max(c.TextWidth(DecadeLabel(g.yMn)), c.TextWidth(DecadeLabel(g.yMx)));

    LayoutGraph(g, c, W, H);
    if (g.DateGraph)
        DrawDateXAxis(g, c, W, H);
    else
        DrawXAxis(g, c, W, H);
    DrawYAxis(g, c);
    DrawYLegend(g, c);
    if (g.GraphType == TGraphType::Line)
        DrawCurves(g, c);
    else
        DrawBars(g, c);
    if (g.ShowUserData)
        DrawUserData(g, c);
    if (g.KeyBoxShown())
        DrawKey(g, c);
    DrawTitle(g, c, W);
}

void BeginCanvas(const TGraphData& g, TGraphCanvas& c, int W, int H)
{
    c.FillRect(0, 0, W + 1, H + 1, g.BackColor);
    c.SetBrushClear();
    if (g.Border3D) {
        // Engraved: grey outer line, white inner line offset by one pixel.
        c.SetPen(clGray, 1);
        c.Rectangle(0, 0, W, H);
        c.SetPen(clWhite, 1);
        c.Rectangle(1, 1, W + 1, H + 1);
    } else {
        // All four sides inside the W x H picture.
        c.SetPen(g.BorderColor, 1);
        c.Rectangle(0, 0, W, H);
    }
}

void LayoutGraph(TGraphData& g, TGraphCanvas& c, int W, int H)
{
    if (g.KeyBoxShown()) {
        c.SetFont(g.KeyFont);
        const int wM = c.TextWidth(M), hM = c.TextHeight(M);
        const int KR = W - g.Margin;
        int KL;
        if (g.KeyWidthFixed) {
            KL = KR - g.KeyWidth * wM;
        } else {
            // Wide enough for every curve's text, keyed or not.
            int T = 0;
            // A line sample takes five M widths before the text.
            const int sample = g.KeyLineSamples ? 5 * wM : 0;
            if (g.ShowKey)
                for (int cn = 1; cn <= g.NoCurves; ++cn)
                    T = std::max(T, c.TextWidth(g.KeyText.value(cn - 1)) + 2 * wM + sample);
            if (g.ShowSetLegend)
                for (int set : g.PlottedSets)
                    T = std::max(T, c.TextWidth(g.SetLegendText(set)) + 7 * wM);
            KL = std::min(KR - wM, KR - T);
        }
        const int rows = (g.ShowKey ? g.NoCurvesInKey : 0) + (g.ShowSetLegend ? int(g.PlottedSets.size()) : 0);
        const int KH = (3 * rows + 1) * hM / 2;
        g.KeyRect = {KL, (H - KH) / 2, KR, (H + KH) / 2};
        if (g.KeyPlace == TKeyPlace::Right)
            c.Rectangle(g.KeyRect.Left, g.KeyRect.Top, g.KeyRect.Right, g.KeyRect.Bottom);
    }
    // A key inside the plot leaves the plot its whole width.
    const bool keyAtRight = g.KeyBoxShown() && g.KeyPlace == TKeyPlace::Right;

    c.SetFont(g.YLegendFont);
    const int wM = c.TextWidth(M), hM = c.TextHeight(M);
    g.yLegendWd = g.YLegendDrn == TFontDrn::vertical ? 3 * wM : c.TextWidth(g.YLegend) + 3 * wM / 2;

    c.SetFont(g.NumberFont);
    const int hN = c.TextHeight(Five), wN = c.TextWidth(Five);

    int T = g.Margin, B = H - g.Margin;
    switch (g.XAxisPosn) {
    case TxAxisPosn::XAxisTop:
        B = H - g.Margin;
        T = g.DateGraph ? g.Margin + hN : g.Margin + hM + hN;
        break;
    case TxAxisPosn::XAxisMiddle:
        T = g.Margin;
        B = H - g.Margin - (g.DateGraph ? 0 : 3 * hM / 2);
        break;
    case TxAxisPosn::XAxisBottom:
        T = g.Margin;
        B = H - g.Margin - 3 * hN / 2;
        if (g.ShowXLegend && !g.MonthGraph && !g.DateGraph && !g.XLegend.isEmpty())
            B -= hN;
        break;
    }

    int R;
    if (keyAtRight) {
        c.SetFont(g.KeyFont);
        R = g.KeyRect.Left - 7 * c.TextWidth(M) / 4;
    } else {
        R = W - g.Margin - 8 - (g.DateGraph ? Round(0.75 * g.Margin) : 0);
    }
    const int L = g.Margin + g.yLegendWd + g.YNumbersWidth + wN;

    if (g.ShowTitle) {
        c.SetFont(g.TitleFont);
        T += 3 * c.TextHeight(M) / 2;
    }
    g.GraphRect = {L, T, R, B};
    if (g.KeyBoxShown() && !keyAtRight) {
        // The key's box moved into a corner of the plot, clear of the axes
        // by half an M.
        c.SetFont(g.KeyFont);
        const int kw = g.KeyRect.Right - g.KeyRect.Left, kh = g.KeyRect.Bottom - g.KeyRect.Top;
        const int gap = c.TextWidth(M) / 2 + std::max(0, Round(std::max(W, H) / 50.0));
        if (g.KeyPlace == TKeyPlace::InsideTopLeft)
            g.KeyRect = {L + gap, T + gap, L + gap + kw, T + gap + kh};
        else
            g.KeyRect = {R - gap - kw, B - gap - kh, R - gap, B - gap};
    }

    // Ticks point from the axes into the plotting area.
    const int t = std::min(Round(std::max(W, H) / 50.0), 6);
    g.xTickLen = -t;
    g.yTickLen = t;
}

QString MonthInitial(int m)
{
    static const char* const initials[12] = {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
    int k = m % 12;
    if (k <= 0)
        k += 12;
    return QString::fromLatin1(initials[k - 1]);
}

void DrawXAxis(TGraphData& g, TGraphCanvas& c, int W, int H)
{
    (void)W;
    c.SetPen(g.PenColor, g.PenWidth);
    c.SetFont(g.XLegendFont);
    const int hL = c.TextHeight(M);
    c.SetFont(g.NumberFont);
    const int hN = c.TextHeight(Five);
    const std::vector<TYTick> yTicks = YTicks(g, c);

    const int y0 = PY(g, XAxisLineValue(g));
    c.MoveTo(PX(g, g.xMn), y0);
    c.LineTo(PX(g, g.xMx), y0);

    int NY = 0, LY = 0;
    switch (g.XAxisPosn) {
    case TxAxisPosn::XAxisTop: {
        g.xTickLen = -g.xTickLen;
        const int k = g.ShowXLegend ? 5 : 3;
        NY = g.GraphRect.Top - k * hN / 4;
        LY = NY - k * hL / 4;
        break;
    }
    case TxAxisPosn::XAxisMiddle:
        LY = H - g.Margin - hL;
        NY = y0 + hN / 2;
        break;
    case TxAxisPosn::XAxisBottom:
        LY = H - g.Margin - hL;
        NY = (!g.XLegend.isEmpty() && g.ShowXLegend && !g.MonthGraph) ? LY - hN : LY;
        break;
    }

    if (g.GraphType == TGraphType::Bar) {
        g.GapTh = 3;
        g.BarTh = g.NoPts - 3 > 0 ? double(PX(g, g.xMx) - PX(g, g.xMn)) / g.NoPts - g.GapTh : 5;
    }

    const TAxisTicks ticks = g.xLogScaled ? LogAxisTicks(g.xMn, g.xMx) : LinearAxisTicks(g.xMn, g.xMx, g.xIncr);
    auto label = [&](float v) { return g.xLogScaled ? DecadeLabel(v) : FormatAxisNumber(v, g.xPrec); };
    bool show = FirstTickLabelled(g, g.xMn, g.xMx, g.xIncr, g.ShowAllNumbers_x);
    for (float v : ticks.Inner) {
        const int X = PX(g, v);
        Tick(c, X, y0, X, y0 + g.xTickLen);
        if (g.MonthGraph)
            TextCentred(c, X, NY, MonthInitial(Round(v)));
        else if (show)
            XNumber(c, X, NY, label(v), yTicks);
        show = g.ShowAllNumbers_x || !show;
    }
    if (g.xLogScaled)
        for (float v : LogMinorTicks(g.xMn, g.xMx))
            Tick(c, PX(g, v), y0, PX(g, v), y0 + g.xTickLen / 2);
    const float v = ticks.Last;
    const int XE = PX(g, g.xMx);
    Tick(c, XE, y0, XE, y0 + g.xTickLen);
    if (g.MonthGraph)
        TextCentred(c, PX(g, v), NY, MonthInitial(Round(v)));
    else if (show)
        XNumber(c, XE, NY, label(v), yTicks);

    if (g.ShowXLegend && !g.MonthGraph) {
        c.SetFont(g.XLegendFont);
        c.TextOut((g.GraphRect.Left + g.GraphRect.Right - c.TextWidth(g.XLegend)) / 2, LY, g.XLegend);
    }
}

QString ShortDateFormat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // The labels are trimmed on the assumption of a four-digit year.
    if (f.contains(QLatin1String("yy")) && !f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QChar DateSeparator(const QString& format)
{
    for (QChar ch : format)
        if (!ch.isLetter() && ch != QLatin1Char('\''))
            return ch;
    return QLatin1Char('/');
}

QString TrimDateLabel(QString text, bool showYear, bool showDay, QChar dateSep)
{
    auto dropCentury = [&] {
        if (text.size() >= 4)
            text.remove(text.size() - 4, 2);
    };
    if (showYear && showDay) {
        dropCentury();
        return text;
    }
    if (!showYear) {
        const int k = text.lastIndexOf(dateSep);
        if (k >= 0)
            text.truncate(k);
    }
    if (!showDay) {
        if (showYear)
            dropCentury();
        const int k = text.indexOf(dateSep);
        text.remove(0, k + 1);
    }
    return text;
}

QString DateLabel(double day, bool showYear, bool showDay)
{
    const QString fmt = ShortDateFormat();
    const QDate d = QDate(1899, 12, 30).addDays(qint64(std::floor(day)));
    return TrimDateLabel(QLocale().toString(d, fmt), showYear, showDay, DateSeparator(fmt));
}

void DrawDateXAxis(TGraphData& g, TGraphCanvas& c, int W, int H)
{
    (void)W;
    c.SetPen(g.PenColor, g.PenWidth);
    c.SetFont(g.NumberFont);
    const int hN = c.TextHeight(Five);
    const std::vector<TYTick> yTicks = YTicks(g, c);

    const int y0 = PY(g, XAxisLineValue(g));
    c.MoveTo(PX(g, g.xMn), y0);
    c.LineTo(PX(g, g.xMx), y0);

    int NY = 0;
    switch (g.XAxisPosn) {
    case TxAxisPosn::XAxisTop:
        g.xTickLen = -g.xTickLen;
        NY = g.GraphRect.Top - 3 * hN / 2;
        break;
    case TxAxisPosn::XAxisMiddle:
        NY = y0 + hN / 2;
        break;
    case TxAxisPosn::XAxisBottom:
        NY = H - g.Margin - hN;
        break;
    }

    if (g.GraphType == TGraphType::Bar && g.NoCurves > 0) {
        g.GapTh = 3;
        g.BarTh = (PX(g, g.xMx_old) - PX(g, g.xMn_old) - g.GapTh * g.NoPts) / ((g.NoPts + 1.0) * g.NoCurves);
    }

    XNumber(c, PX(g, g.xMn), NY, DateLabel(g.xMn, g.ShowYear, g.ShowDay), yTicks);

    int Y0, M0, D0;
    DecodeDate(g.xMn, Y0, M0, D0);
    double prev = g.xMn;
    // The count is bounded so that dates that can never be formed cannot
    // keep the loop going.
    for (int cnt = 1; prev < g.xMx && cnt <= 10000; ++cnt) {
        const int n = Round(cnt * double(g.xIncr));
        double date;
        try {
            if (g.DateMonthInc) {
                const int s = M0 + n;
                if (s % 12 == 0) {
                    date = EncodeDate(Y0 + (s - 1) / 12, 12, D0);
                } else {
                    const int m = s % 12;
                    date = EncodeDate(Y0 + s / 12, m, std::min(D0, DaysInMonth(1999, std::uint16_t(m))));
                }
            } else {
                date = EncodeDate(Y0 + n, M0, D0);
            }
        } catch (const std::exception&) {
            c.ReportError(QStringLiteral("Graph error"));
            date = prev;
        }
        const int X = PX(g, date);
        Tick(c, X, y0, X, y0 + g.xTickLen);
        XNumber(c, X, NY, DateLabel(date, g.ShowYear, g.ShowDay), yTicks);
        prev = date;
    }
}

void DrawYAxis(TGraphData& g, TGraphCanvas& c)
{
    c.SetPen(g.PenColor, g.PenWidth);
    c.SetFont(g.NumberFont);

    const int x0 = PX(g, YAxisLineValue(g));
    c.MoveTo(x0, PY(g, g.yMn));
    c.LineTo(x0, PY(g, g.yMx));

    for (const TYTick& t : YTicks(g, c)) {
        Tick(c, x0, t.Y, x0 + g.yTickLen, t.Y);
        if (!t.Text.isEmpty())
            c.TextOut(t.Box.Left, t.Box.Top, t.Text);
    }
    if (g.yLogScaled)
        for (float v : LogMinorTicks(g.yMn, g.yMx))
            Tick(c, x0, PY(g, v), x0 + g.yTickLen / 2, PY(g, v));
}

void DrawYLegend(TGraphData& g, TGraphCanvas& c)
{
    c.SetFont(g.YLegendFont);
    if (g.YLegendDrn == TFontDrn::vertical) {
        const int w = c.TextWidth(g.YLegend);
        c.TextOutUp(g.Margin, (g.GraphRect.Top + g.GraphRect.Bottom + w) / 2, g.YLegend);
    } else {
        const int hM = c.TextHeight(M);
        c.TextOut(g.Margin, (g.GraphRect.Top + g.GraphRect.Bottom - hM) / 2, g.YLegend);
    }
}

void DrawTitle(TGraphData& g, TGraphCanvas& c, int W)
{
    c.SetFont(g.TitleFont);
    c.TextOut((W - c.TextWidth(g.Title)) / 2, g.Margin, g.ShowTitle ? g.Title : QString());
}

} // namespace cx
