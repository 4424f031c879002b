/*
 * Appends each band as three curves after the graph's own: the median as a thin solid line and the
 * lower and upper limits as dotted lines. Each curve is copied onto point indices 0..NoPts and
 * gets its key row at index cn - 1 of the padded key list. The key is then switched on with line
 * samples.
 */
#include "graph/BandCurves.h"

#include <algorithm>

namespace cx {

QList<TBandCurveNumbers> AddBandCurves(TGraphData& g, const QList<TBandCurves>& bands)
{
    QList<TBandCurveNumbers> numbers;
    if (bands.isEmpty())
        return numbers;
    QStringList keys = TGraphData::PaddedList(g.KeyText);
    // Runs before ShowKey is forced on at the end, so that a page without a key shows only the
    // band rows in it.
    if (!g.ShowKey)
        for (int cn = 1; cn <= std::clamp(g.NoCurves, 0, MaxCurves); ++cn)
            g.FIncludeInKey[cn] = false;
    const int n = std::clamp(g.NoPts, 0, MaxPointIndex) + 1;
    const auto add = [&](const std::vector<float>& x, const std::vector<float>& y, TColor colour, TLineType line,
                         bool thin, const QString& key) {
        const int have = int(std::min(x.size(), y.size()));
        // Returning 0 is what TBandCurveNumbers records as not added: this happens for an empty x
        // or limit vector as well as for a full graph.
        if (have == 0 || g.NoCurves >= MaxCurves)
            return 0;
        const int cn = ++g.NoCurves;
        for (int i = 0; i < n; ++i) {
            // A shorter curve repeats its last point: with have = 3 and n = 5 the indices read are
            // 0, 1, 2, 2, 2.
            const int from = std::min(i, have - 1);
            g.x[cn][i] = x[std::size_t(from)];
            g.y[cn][i] = y[std::size_t(from)];
        }
        g.LineColor[cn] = colour;
        g.FLineType[cn] = line;
        g.FThinLine[cn] = thin;
        g.FIncludeInKey[cn] = !key.isEmpty();
        keys[cn - 1] = key;
        return cn;
    };
    for (const TBandCurves& b : bands) {
        TBandCurveNumbers c;
        c.median = add(b.x, b.median, b.colour, TLineType::Solid, true, b.label + QStringLiteral(" median"));
        c.lo = add(b.x, b.lo, b.colour, TLineType::Dotted, false, b.label + QStringLiteral(" 95 % band"));
        // An empty key turns FIncludeInKey off, so the upper limit adds no row of its own to the
        // key.
        c.hi = add(b.x, b.hi, b.colour, TLineType::Dotted, false, QString());
        numbers << c;
    }
    g.KeyText = keys;
    g.ShowKey = true;
    g.KeyLineSamples = true;
    return numbers;
}

} // namespace cx
