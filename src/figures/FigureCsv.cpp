#include "figures/FigureCsv.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cx {

std::string ShortestFloatText(float v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

namespace {

struct TLegendParts {
    QString name, unit;
    // The legend names several quantities of different units ("fp,0, % and
    // fp,n"): each curve's column takes its own.
    bool mixed = false;
};

// The unit of a quantity whose legend names none: a percentage, leaf area
// per ground area, or a pure number (a factor, a fraction, a function of
// CO2 without dimension), written "-".
QString ImpliedUnit(const QString& name)
{
    if (name.contains(QLatin1String("percent"), Qt::CaseInsensitive))
        return QStringLiteral("%");
    if (name.contains(QLatin1String("leaf area index"), Qt::CaseInsensitive) || name.contains(QLatin1String("LAI")))
        return QStringLiteral("m2/m2");
    return QStringLiteral("-");
}

// The figures' legends read "Name, unit"; the unit follows the last comma.
// What follows it may be a symbol instead ("CO2 function, fC(C)",
// "curvature, fp,n"): a unit has no parentheses and no comma. Every column
// gets a unit, implied where the legend gives none.
TLegendParts SplitLegend(const QString& legend)
{
    TLegendParts p{legend.trimmed(), {}};
    const qsizetype comma = legend.lastIndexOf(QStringLiteral(", "));
    if (comma >= 0) {
        const QString after = legend.mid(comma + 2).trimmed();
        if (after.contains(QLatin1String(" and "))) {
            p.name = legend.left(comma).trimmed();
            p.mixed = true;
        } else if (after.contains(QLatin1Char('(')) || after.contains(QLatin1Char(','))) {
            // "Name, symbol": the symbol is part of the name.
            const qsizetype first = legend.indexOf(QStringLiteral(", "));
            p.name = legend.left(first).trimmed() + QLatin1Char(' ') + legend.mid(first + 2).trimmed();
        } else {
            p.name = legend.left(comma).trimmed();
            p.unit = after;
        }
    }
    if (p.unit.isEmpty())
        p.unit = ImpliedUnit(p.name);
    p.unit.replace(QStringLiteral(" / "), QStringLiteral("/"));
    return p;
}

// A curve key that ends in its own unit ("fp,0 (%)").
bool KeyHasUnit(const QString& key)
{
    return key.endsWith(QLatin1Char(')')) && key.contains(QStringLiteral(" ("));
}

QString WithUnit(const QString& name, const QString& unit)
{
    return unit.isEmpty() ? name : name + QStringLiteral(" (") + unit + QLatin1Char(')');
}

// Points 0..noPts, or as many as the curve holds.
std::size_t PointCount(const TFigure& f, const TFigureCurve& c)
{
    const std::size_t n = std::size_t(std::max(f.noPts, 0)) + 1;
    return std::min({n, c.x.size(), c.y.size()});
}

bool SharedX(const TFigure& f)
{
    if (f.curves.isEmpty())
        return true;
    const TFigureCurve& first = f.curves.first();
    const std::size_t n = PointCount(f, first);
    for (const TFigureCurve& c : f.curves) {
        if (PointCount(f, c) != n || !std::equal(first.x.begin(), first.x.begin() + std::ptrdiff_t(n), c.x.begin()))
            return false;
    }
    return true;
}

QString XColumnName(const TFigure& f)
{
    return f.dateGraph ? QStringLiteral("Date") : LegendColumnName(f.xLegend);
}

QString CurveName(const TFigure& f, const TFigureCurve& c)
{
    const TLegendParts y = SplitLegend(f.yLegend);
    const QString name = c.key.trimmed().isEmpty() ? y.name : c.key.trimmed();
    return SetLabelOf(f.setNames, c.set) + QLatin1Char(' ') + name;
}

// A kept curve's column: its heading with the y legend's unit, unless the
// heading ends in a unit of its own.
QString KeptColumnName(const TFigure& f, const TFigureKept& k)
{
    const QString heading = k.heading.trimmed();
    if (KeyHasUnit(heading))
        return heading;
    const TLegendParts y = SplitLegend(f.yLegend);
    return WithUnit(heading, y.mixed ? QStringLiteral("-") : y.unit);
}

std::size_t KeptPointCount(const TFigureKept& k) { return std::min(k.x.size(), k.y.size()); }

// Whether the kept curves lie on the x values of the shared x column: each
// no longer than the first curve and on its x values.
bool KeptOnSharedX(const TFigure& f, const QList<TFigureKept>& kept)
{
    if (!SharedX(f) || f.curves.isEmpty())
        return false;
    const TFigureCurve& first = f.curves.first();
    const std::size_t n = PointCount(f, first);
    for (const TFigureKept& k : kept) {
        const std::size_t m = KeptPointCount(k);
        if (m > n || !std::equal(k.x.begin(), k.x.begin() + std::ptrdiff_t(m), first.x.begin()))
            return false;
    }
    return true;
}

QString CurveColumnName(const TFigure& f, const TFigureCurve& c)
{
    if (KeyHasUnit(c.key.trimmed()))
        return CurveName(f, c);
    const TLegendParts y = SplitLegend(f.yLegend);
    return WithUnit(CurveName(f, c), y.mixed ? QStringLiteral("-") : y.unit);
}

std::string XText(const TFigure& f, float x)
{
    if (!f.dateGraph)
        return ShortestFloatText(x);
    const QDate d = QDate(1899, 12, 30).addDays(qint64(std::floor(double(x))));
    return d.toString(Qt::ISODate).toStdString();
}

QByteArray Field(const QString& text)
{
    QByteArray b = text.toUtf8();
    if (b.contains(',') || b.contains('"') || b.contains('\n') || b.contains('\r')) {
        b.replace("\"", "\"\"");
        b = '"' + b + '"';
    }
    return b;
}

} // namespace

QString LegendColumnName(const QString& legend)
{
    const TLegendParts p = SplitLegend(legend);
    return WithUnit(p.name, p.unit);
}

QStringList FigureCsvHeader(const TFigure& f, const QList<TFigureKept>& kept)
{
    QStringList h;
    if (SharedX(f)) {
        h << XColumnName(f);
        for (const TFigureCurve& c : f.curves)
            h << CurveColumnName(f, c);
    } else {
        for (const TFigureCurve& c : f.curves)
            h << CurveName(f, c) + QStringLiteral(": ") + XColumnName(f) << CurveColumnName(f, c);
    }
    // The kept curves beside them: a column each on the shared x values,
    // otherwise each with its own x column.
    const bool keptShared = KeptOnSharedX(f, kept);
    for (const TFigureKept& k : kept) {
        if (!keptShared)
            h << k.heading.trimmed() + QStringLiteral(": ") + XColumnName(f);
        h << KeptColumnName(f, k);
    }
    return h;
}

QByteArray FigureCsv(const TFigure& f, const QList<TFigureKept>& kept)
{
    QByteArray out;
    const QStringList header = FigureCsvHeader(f, kept);
    for (qsizetype i = 0; i < header.size(); ++i)
        out += (i ? "," : "") + Field(header[i]);
    out += '\n';
    const bool shared = SharedX(f);
    const bool keptShared = KeptOnSharedX(f, kept);
    std::size_t rows = 0;
    for (const TFigureCurve& c : f.curves)
        rows = std::max(rows, PointCount(f, c));
    for (const TFigureKept& k : kept)
        rows = std::max(rows, KeptPointCount(k));
    for (std::size_t i = 0; i < rows; ++i) {
        std::string line;
        for (qsizetype k = 0; k < f.curves.size(); ++k) {
            const TFigureCurve& c = f.curves[k];
            const bool has = i < PointCount(f, c);
            if (shared) {
                if (k == 0)
                    line += XText(f, c.x[i]);
            } else {
                if (k > 0)
                    line += ',';
                if (has)
                    line += XText(f, c.x[i]);
            }
            line += ',';
            if (has)
                line += ShortestFloatText(c.y[i]);
        }
        for (const TFigureKept& k : kept) {
            const bool has = i < KeptPointCount(k);
            if (!keptShared) {
                line += ',';
                if (has)
                    line += XText(f, k.x[i]);
            }
            line += ',';
            if (has)
                line += ShortestFloatText(k.y[i]);
        }
        out += QByteArray::fromStdString(line);
        out += '\n';
    }
    // The measured points after the curves: an empty line, then per series
    // its name, a header and a row per point.
    for (const TFigureMeasured& m : f.measured) {
        out += '\n';
        out += Field(MeasuredSeriesName(f.setNames, m)) + '\n';
        out += "x,y,SD,set\n";
        const std::size_t n = std::min(m.x.size(), m.y.size());
        for (std::size_t i = 0; i < n; ++i) {
            std::string line = XText(f, m.x[i]) + ',' + ShortestFloatText(m.y[i]) + ',';
            if (i < m.sd.size() && !std::isnan(m.sd[i]))
                line += ShortestFloatText(m.sd[i]);
            line += ',' + std::to_string(m.set == 2 ? 2 : 1);
            out += QByteArray::fromStdString(line);
            out += '\n';
        }
    }
    return out;
}

} // namespace cx
