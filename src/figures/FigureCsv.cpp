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
};

// The figures' legends read "Name, unit"; the unit follows the last comma.
TLegendParts SplitLegend(const QString& legend)
{
    const qsizetype comma = legend.lastIndexOf(QStringLiteral(", "));
    if (comma < 0)
        return {legend.trimmed(), {}};
    QString unit = legend.mid(comma + 2).trimmed();
    unit.replace(QStringLiteral(" / "), QStringLiteral("/"));
    return {legend.left(comma).trimmed(), unit};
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

QString CurveColumnName(const TFigure& f, const TFigureCurve& c)
{
    return WithUnit(CurveName(f, c), SplitLegend(f.yLegend).unit);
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

QStringList FigureCsvHeader(const TFigure& f)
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
    return h;
}

QByteArray FigureCsv(const TFigure& f)
{
    QByteArray out;
    const QStringList header = FigureCsvHeader(f);
    for (qsizetype i = 0; i < header.size(); ++i)
        out += (i ? "," : "") + Field(header[i]);
    out += '\n';
    const bool shared = SharedX(f);
    std::size_t rows = 0;
    for (const TFigureCurve& c : f.curves)
        rows = std::max(rows, PointCount(f, c));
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
