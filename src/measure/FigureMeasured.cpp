/*
 * Turns measurement series into measured-point overlays on a figure. Each series must belong to a
 * plotted set and match the page state. SeriesMatches requires the same page and every
 * "name=value" pair in xOptions to equal the state's value. AddMeasuredPoints gives each match a
 * curve colour from SeriesColour and a symbol by set, then copies its points.
 */
#include "measure/FigureMeasured.h"

#include <limits>

namespace cx {

bool SeriesMatches(const TMeasurementSeries& series, const TPageState& state)
{
    if (series.page != state.page)
        return false;
    // Pairs are separated by spaces, so an empty xOptions matches any state of the page.
    const QStringList pairs = series.xOptions.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        // eq <= 0 catches a pair with no '=' or an empty name, and such a pair fails the whole
        // series.
        if (eq <= 0 || state.Value(pair.left(eq)) != pair.mid(eq + 1))
            return false;
    }
    return true;
}

namespace {

// The colour of the set's curve of the variable: the curve whose key names
// it, else the set's curve at the variable's place among the shown ones,
// else the set's first curve.
TColorRef SeriesColour(const TFigure& f, const TMeasurementSeries& s, const QStringList& shown)
{
    QList<const TFigureCurve*> ofSet;
    for (const TFigureCurve& c : f.curves) {
        if (c.set != s.set)
            continue;
        if (c.key.compare(s.variable, Qt::CaseInsensitive) == 0)
            return c.colour;
        ofSet << &c;
    }
    const qsizetype k = shown.indexOf(s.variable);
    // The variable's place among the shown variables selects the set's curve in the same position.
    if (k >= 0 && k < ofSet.size())
        return ofSet[k]->colour;
    // A set with no curves gives colour 0.
    return ofSet.isEmpty() ? TColorRef(0) : ofSet.front()->colour;
}

} // namespace

void AddMeasuredPoints(TFigure& f, const TPageState& state, const std::vector<TMeasurementSeries>& measurements,
                       const QStringList& shownVariables)
{
    for (const TMeasurementSeries& s : measurements) {
        if (!state.sets.contains(s.set) || !SeriesMatches(s, state))
            continue;
        TFigureMeasured m;
        m.set = s.set;
        m.variable = s.variable;
        m.colour = SeriesColour(f, s, shownVariables);
        m.symbol = s.set == 1 ? QStringLiteral("circle") : QStringLiteral("circle-open");
        m.x.reserve(s.points.size());
        m.y.reserve(s.points.size());
        bool anySd = false;
        for (const TMeasuredPoint& p : s.points) {
            m.x.push_back(float(p.x));
            m.y.push_back(float(p.y));
            // NaN fills in for points without an sd, keeping sd aligned with x and y. The whole
            // list is cleared when no point has one.
            m.sd.push_back(p.sd ? float(*p.sd) : std::numeric_limits<float>::quiet_NaN());
            anySd = anySd || p.sd.has_value();
        }
        if (!anySd)
            m.sd.clear();
        f.measured << m;
    }
}

} // namespace cx
