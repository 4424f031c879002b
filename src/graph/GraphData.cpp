/*
 * Holds a graph's settings, curve colours, sample curves and measured points, and turns the curve
 * table into tab-separated text. The constructor resets settings, then colours, then sample data,
 * and the sample data reads the point count, curve count and graph kind that the settings step
 * leaves behind. x_of_y and y_of_x share one interpolating walk along a curve's points. DataText
 * writes every value through FormatDataValue with the locale's decimal separator.
 */
#include "graph/GraphData.h"

#include "model/CXnumeric.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

namespace cx {

namespace {

// The ten curve colours, 0x00BBGGRR.
constexpr std::array<TColor, 10> DefaultCurveColors = {
    0x996633, 0x333399, 0x338033, 0x993366, 0xFFCC00,
    0x3399FF, 0x66CC66, 0x800080, 0xFF0000, 0xC0C0C0,
};

TGraphFont MakeFont(int size)
{
    TGraphFont f;
    f.Name = QStringLiteral("Arial");
    f.Size = size;
    f.Color = clBlack;
    return f;
}

} // namespace

TGraphData::TGraphData()
{
    // SetDefaultData reads NoPts, NoCurves, MonthGraph, DateGraph and DepthGraph, so SetDefaults
    // must run before it.
    SetDefaults();
    SetDefaultColors();
    SetDefaultData();
}

void TGraphData::SetDefaults()
{
    Border3D = false;
    CopyIncludeBorder = false;
    GraphType = TGraphType::Line;
    DateGraph = false;
    YearGraph = false;
    MonthGraph = false;
    ShowYear = true;
    ShowCentury = true;
    ShowDay = true;
    ShowXLegend = true;
    NoPts = 50;
    NoCurves = 4;
    DepthGraph = false;
    XZeroOrigin = false;
    XRangeMn = 0.1f;
    YRangeMn = 0.1f;
    YZeroOrigin = false;
    BorderColor = clBlack;
    BackColor = clWhite;
    LineWidth = 2;
    PenWidth = 1;
    PenColor = clBlack;
    Title = QStringLiteral("KVGraph");
    ShowTitle = true;
    TitleFont = MakeFont(12);
    XLegend = QStringLiteral("X axis");
    XLegendFont = MakeFont(9);
    YLegend = QStringLiteral("Y axis");
    YLegendFont = MakeFont(9);
    YLegendDrn = TFontDrn::vertical;
    NumberFont = MakeFont(8);
    KeyFont = MakeFont(8);
    ShowKey = true;
    KeyWidthFixed = false;
    KeyWidth = 10;
    Margin = 10;
    CalcRss = false;

    // Both lists end up with one entry per curve 1..MaxCurves, read at index cn - 1.
    DataSymbol.clear();
    KeyText.clear();
    for (int cn = 1; cn <= MaxCurves; ++cn) {
        FLineType[cn] = TLineType::Solid;
        FIncludeInKey[cn] = true;
        FThinLine[cn] = false;
        DataSymbol.append(QStringLiteral("*"));
        KeyText.append(QStringLiteral("Line %1").arg(cn));
        RSSx[cn] = 0;
        RSSy[cn] = 0;
    }
    xUser.Fill(0);
    yUser.Fill(0);
    NoUserDataSets = 1;
    MeasuredUserData = false;
    UserColor.fill(clBlack);
    // NaN marks a point with no SD: DataText leaves its SD column empty.
    sdUser.Fill(std::numeric_limits<float>::quiet_NaN());
    UserSet.fill(1);
    UserVariable.clear();
}

void TGraphData::SetDefaultColors()
{
    // Curves 11 to 20 reuse the ten colours in order; for example curve 13 takes index 2, like
    // curve 3. Curves above 20 are black.
    for (int cn = 1; cn <= MaxCurves; ++cn)
        LineColor[cn] = cn <= 20 ? DefaultCurveColors[(cn - 1) % 10] : clBlack;
    BackColor = clWhite;
    PenColor = clBlack;
    for (TGraphFont* f : {&TitleFont, &XLegendFont, &YLegendFont, &NumberFont, &KeyFont})
        f->Color = clBlack;
}

void TGraphData::SetDefaultData()
{
    double a = 0, b = 50;
    // Eleven steps from 1 to 12 give x = 1, 2, ..., 12, because points run from j = 0 to NoPts
    // inclusive.
    if (MonthGraph) {
        NoPts = 11;
        a = 1;
        b = 12;
    } else if (DateGraph) {
        a = EncodeDate(1996, 1, 1);
        b = EncodeDate(1997, 1, 1);
    }
    for (int cn = 1; cn <= NoCurves; ++cn)
        for (int j = 0; j <= NoPts; ++j) {
            const double xv = a + (b - a) * j / NoPts;
            // Rises from 0 at x = a towards 50, reaching 25 where cn * (x - a) = 50; for curve 2
            // at x - a = 25 this gives 2 * 25 * 50 / 100 = 25.
            double yv = cn * (xv - a) * 50.0 / (cn * (xv - a) + 50.0);
            if (DepthGraph)
                yv = -yv;
            x[cn][j] = float(xv);
            y[cn][j] = float(yv);
        }
}

void TGraphData::ApplyBorder3D(bool v)
{
    Border3D = v;
    // A 3D border is drawn in the background colour.
    BorderColor = v ? BackColor : clBlack;
}

void TGraphData::ApplyPenColor(TColor c)
{
    PenColor = c;
    TitleFont.Color = c;
    XLegendFont.Color = c;
    YLegendFont.Color = c;
    NumberFont.Color = c;
}

void TGraphData::ApplyTitle(const QString& t)
{
    Title = t;
    // An empty title hides the title, but a non-empty one does not show it again.
    if (t.isEmpty())
        ShowTitle = false;
}

QStringList TGraphData::PaddedList(QStringList l)
{
    // Pads to MaxCurves + 1 entries and never shortens a longer list.
    while (l.size() < MaxCurves + 1)
        l.append(QString());
    return l;
}

namespace {

// Shared walk of x_of_y and y_of_x: search the curve's "along" values for the
// first segment that brackets v and interpolate the "result" values.
float Interpolate(const float* along, const float* result, int noPts, float v)
{
    // Reads along[i + 1] up to index noPts, so both arrays need noPts + 1 values.
    for (int i = 0; i < noPts; ++i) {
        const float a0 = along[i], a1 = along[i + 1];
        if ((a0 <= v && v <= a1) || (a0 >= v && v >= a1)) {
            const double da = double(a1) - a0;
            // Only a rising segment is interpolated. A falling or flat one that brackets v, such
            // as along 4 to 2 with v = 3, gives the mean of its two results.
            if (da > 0)
                return float(result[i] + (double(result[i + 1]) - result[i]) * (double(v) - a0) / da);
            // Falling or flat segment: the mean of its two ends.
            return float((double(result[i]) + result[i + 1]) / 2);
        }
    }
    // A value no segment brackets gives 0.
    return 0.0f;
}

} // namespace

float TGraphData::x_of_y(int cn, float yi) const { return Interpolate(y[cn], x[cn], NoPts, yi); }

float TGraphData::y_of_x(int cn, float xi) const { return Interpolate(x[cn], y[cn], NoPts, xi); }

int TGraphData::CountCurvesInKey() const
{
    int n = 0;
    for (int cn = 1; cn <= NoCurves; ++cn)
        if (FIncludeInKey[cn])
            ++n;
    return n;
}

QString FormatDataValue(float v, QChar decSep)
{
    const double d = v;
    if (d == 0 || !std::isfinite(d))
        return d == 0 ? QStringLiteral("0") : QString::number(d);
    // 15 significant digits, correctly rounded from the exact binary value.
    char buf[40];
    // One digit before the point and 14 after: 0.1f becomes "1.00000001490116e-01", giving the
    // digits 100000001490116 and exponent -1.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(d));
    QString digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.append(QLatin1Char(*p));
    const int exp = std::atoi(p + 1);
    // For example, 2.5 keeps the digits "25" with exponent 0.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString s = d < 0 ? QStringLiteral("-") : QString();
    // Exponents -5 to 14 are written plainly. Exponent 0 with digits 25 gives "2.5", exponent 2
    // with digits 15 is padded to "150", and exponent -1 gives "0.100000001490116".
    if (exp >= -5 && exp < 15) {
        if (exp >= 0) {
            QString intPart = digits.left(exp + 1);
            while (intPart.size() < exp + 1)
                intPart.append(QLatin1Char('0'));
            s += intPart;
            const QString frac = digits.mid(exp + 1);
            if (!frac.isEmpty())
                s += decSep + frac;
        } else {
            s += QLatin1Char('0') + QString(decSep) + QString(-exp - 1, QLatin1Char('0')) + digits;
        }
    } else {
        // Outside that range the form is mantissa, then E and the exponent; 1e20 gives "1E20".
        s += digits.left(1);
        if (digits.size() > 1)
            s += decSep + digits.mid(1);
        s += QLatin1Char('E') + QString::number(exp);
    }
    return s;
}

QString TGraphData::DataText() const
{
    const QChar sep = QLocale().decimalPoint().at(0);
    QString t;
    // Kept curves are headed by their name in place of yN.
    const int own = NoCurves - NoKeptCurves();
    for (int cn = 1; cn <= NoCurves; ++cn) {
        if (cn > 1)
            t += QLatin1Char('\t');
        t += cn <= own ? QStringLiteral("x%1\ty%1").arg(cn)
                       : QStringLiteral("x%1\t").arg(cn) + KeptColumns[cn - own - 1].Heading;
    }
    // Rows run from 0 to NoPts inclusive, one row per point.
    for (int i = 0; i <= NoPts; ++i) {
        t += QStringLiteral("\r\n");
        for (int cn = 1; cn <= NoCurves; ++cn) {
            if (cn > 1)
                t += QLatin1Char('\t');
            t += FormatDataValue(x[cn][i], sep) + QLatin1Char('\t') + FormatDataValue(y[cn][i], sep);
        }
    }
    if (!MeasuredUserData || !ShowUserData)
        return t;
    for (int s = 1; s <= std::min(NoUserDataSets, MaxCurves); ++s) {
        // Any set number other than 2 is written as set 1.
        const int set = UserSet[s] == 2 ? 2 : 1;
        const QString& what = UserVariable.value(s - 1);
        const QString setLabel = SetLegendText(set);
        t += QStringLiteral("\r\n\r\nMeasured ") + (what.isEmpty() ? QString() : what + QLatin1Char(' ')) +
             QLatin1Char('(') + setLabel + QLatin1Char(')');
        t += QStringLiteral("\r\nx\ty\tSD\tset");
        for (int p = 0; p < NoUserDataPts; ++p) {
            const float xu = xUser[s][p], yu = yUser[s][p], sd = sdUser[s][p];
            if (std::isnan(xu) || std::isnan(yu))
                continue; // past the end of a shorter series
            t += QStringLiteral("\r\n") + FormatDataValue(xu, sep) + QLatin1Char('\t') + FormatDataValue(yu, sep) +
                 QLatin1Char('\t') + (std::isnan(sd) ? QString() : FormatDataValue(sd, sep)) + QLatin1Char('\t') +
                 QString::number(set);
        }
    }
    return t;
}

} // namespace cx
