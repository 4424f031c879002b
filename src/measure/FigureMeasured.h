#pragma once
// Measured points on a page's figure: the series of a simulation's
// companion that belong to the page and its x quantity, for the plotted
// sets, as symbols in the colour of the set's curve of the variable they
// measure (set 1 filled circles, set 2 open circles, as set 2's curves are
// dashed).

#include "document/Companion.h"
#include "figures/Figure.h"

#include <vector>

namespace cx {

// Whether a series belongs to a page state: the same page, and each
// "name=value" of its x options holds in the state.
bool SeriesMatches(const TMeasurementSeries& series, const TPageState& state);

// Adds to f the series of measurements that belong to state and whose set
// is plotted. shownVariables: the names of the variables the page draws,
// in the order of each set's curves (the k-th shown variable is the set's
// k-th curve); a series of another variable takes the set's first colour.
void AddMeasuredPoints(TFigure& f, const TPageState& state, const std::vector<TMeasurementSeries>& measurements,
                       const QStringList& shownVariables = {});

} // namespace cx
