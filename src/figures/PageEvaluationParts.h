#pragma once
// The evaluations of the photosynthesis and the energy balance pages, one
// file per model. Private to the figures layer.
#include "figures/PageEvaluation.h"

namespace cx::pageeval {

// x as the model takes it: the point's own full-precision value, or x
// turned into the model's units (a percentage into a fraction, ...).
template <typename F>
double ModelX(const TPagePoint& p, F fromX)
{
    return p.modelX ? *p.modelX : fromX(p.x);
}
inline double ModelX(const TPagePoint& p)
{
    return p.modelX ? *p.modelX : p.x;
}

TPageValues EvaluateLeaf(const TFigureInputs& in, const TPageState& st, int set, const QStringList& variables,
                         const std::vector<TPagePoint>& points);
TPageValues EvaluateCanopy(const TFigureInputs& in, const TPageState& st, int set, const QStringList& variables,
                           const std::vector<TPagePoint>& points);
TPageValues EvaluateDailyCarbon(const TFigureInputs& in, const TPageState& st, int set, const QStringList& variables,
                                const std::vector<TPagePoint>& points);
TPageValues EvaluateEnergy(const TFigureInputs& in, const TPageState& st, int set, const QStringList& variables,
                           const std::vector<TPagePoint>& points, bool daily);

} // namespace cx::pageeval
