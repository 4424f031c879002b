/*
 * Turns a figure's curves into an overlay tagged with its page and x option, picks a companion's
 * overlays for a page state, and turns overlays back into headed kept curves. The "x=value" string
 * OverlayOfFigure writes is what OverlayMatches splits into space-separated name=value pairs, so
 * the two must agree on that format.
 */
#include "measure/FigureOverlays.h"

#include <algorithm>

namespace cx {

TOverlay OverlayOfFigure(const TFigure& f, const TPageState& state, const QString& name)
{
    TOverlay o;
    o.page = state.page;
    if (state.values.contains(QStringLiteral("x")))
        o.xOptions = QStringLiteral("x=") + state.Value(QStringLiteral("x"));
    o.name = name;
    // Each curve is cut to noPts + 1 points, and to at least one: with noPts 10 a kept curve holds
    // at most 11 points, fewer if x or y is shorter.
    const int n = std::max(0, f.noPts) + 1;
    for (const TFigureCurve& c : f.curves) {
        TKeptCurvePoints k;
        k.key = c.key;
        // Any set other than 2 is kept as set 1.
        k.set = c.set == 2 ? 2 : 1;
        const std::size_t m = std::min({c.x.size(), c.y.size(), std::size_t(n)});
        k.x.assign(c.x.begin(), c.x.begin() + std::ptrdiff_t(m));
        k.y.assign(c.y.begin(), c.y.begin() + std::ptrdiff_t(m));
        // Empty curves are dropped, so an overlay can end with no curves.
        if (m > 0)
            o.curves.push_back(std::move(k));
    }
    return o;
}

bool OverlayMatches(const TOverlay& o, const TPageState& state)
{
    if (o.page != state.page)
        return false;
    // An empty xOptions gives no pairs, so only the page must match.
    for (const QString& pair : o.xOptions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // A pair with no "=", or one starting with it, rejects the overlay.
        if (eq <= 0 || state.Value(pair.left(eq)) != pair.mid(eq + 1))
            return false;
    }
    return true;
}

std::vector<TOverlay> OverlaysForState(const TCompanion& c, const TPageState& state)
{
    std::vector<TOverlay> l;
    for (const TOverlay& o : c.overlays)
        if (OverlayMatches(o, state))
            l.push_back(o);
    return l;
}

QString KeptCurveHeading(const TOverlay& o, std::size_t k, const std::array<QString, 2>& setNames)
{
    // A one-curve overlay, or an index past the end, is headed by the overlay's name alone.
    if (o.curves.size() <= 1 || k >= o.curves.size())
        return o.name;
    const TKeptCurvePoints& c = o.curves[k];
    QString what = SetLabelOf(setNames, c.set == 2 ? 2 : 1);
    if (!c.key.trimmed().isEmpty())
        what += QLatin1Char(' ') + c.key.trimmed();
    return o.name + QStringLiteral(": ") + what;
}

QList<TFigureKept> FigureKeptCurves(const std::vector<TOverlay>& overlays, const std::array<QString, 2>& setNames)
{
    QList<TFigureKept> kept;
    for (const TOverlay& o : overlays)
        for (std::size_t k = 0; k < o.curves.size(); ++k) {
            const TKeptCurvePoints& c = o.curves[k];
            TFigureKept f;
            f.heading = KeptCurveHeading(o, k, setNames);
            const std::size_t n = std::min(c.x.size(), c.y.size());
            f.x.assign(c.x.begin(), c.x.begin() + std::ptrdiff_t(n));
            f.y.assign(c.y.begin(), c.y.begin() + std::ptrdiff_t(n));
            // A curve with no paired points adds no kept curve, though its overlay may add others.
            if (n > 0)
                kept << f;
        }
    return kept;
}

} // namespace cx
