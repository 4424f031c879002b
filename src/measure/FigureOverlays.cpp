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
    const int n = std::max(0, f.noPts) + 1;
    for (const TFigureCurve& c : f.curves) {
        TKeptCurvePoints k;
        k.key = c.key;
        k.set = c.set == 2 ? 2 : 1;
        const std::size_t m = std::min({c.x.size(), c.y.size(), std::size_t(n)});
        k.x.assign(c.x.begin(), c.x.begin() + std::ptrdiff_t(m));
        k.y.assign(c.y.begin(), c.y.begin() + std::ptrdiff_t(m));
        if (m > 0)
            o.curves.push_back(std::move(k));
    }
    return o;
}

bool OverlayMatches(const TOverlay& o, const TPageState& state)
{
    if (o.page != state.page)
        return false;
    for (const QString& pair : o.xOptions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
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

} // namespace cx
