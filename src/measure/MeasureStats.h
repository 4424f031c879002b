#pragma once
// How well the model agrees with measurements: from the measured points and
// the model's values at the same x.
//
//   residual  r = y - model (measured minus model)
//   RSS       sum of r^2
//   RMSE      sqrt(RSS / n)
//   bias      mean of (model - y): positive when the model lies above the points
//   R^2       1 - RSS / TSS, TSS the sum of squares of y about its mean
//
// When every point has a standard deviation, the weighted forms are given
// beside them with weights w = 1 / sd^2: weighted RSS (chi-square) sum w r^2,
// and weighted R^2 = 1 - sum w r^2 / sum w (y - ybar_w)^2 with ybar_w the
// weighted mean. The unweighted figures are in the units of y, as the graph
// shows them; the fit minimises the weighted RSS when weights exist.
//
// NaN marks a figure that does not exist (no points; R^2 when all y are equal).

#include "document/Companion.h"

#include <cmath>
#include <limits>
#include <vector>

namespace cx {

struct TMeasureStats {
    int n = 0;
    double rss = std::numeric_limits<double>::quiet_NaN();
    double rmse = std::numeric_limits<double>::quiet_NaN();
    double bias = std::numeric_limits<double>::quiet_NaN();
    double r2 = std::numeric_limits<double>::quiet_NaN();
    // Every point has a standard deviation.
    bool weighted = false;
    double weightedRss = std::numeric_limits<double>::quiet_NaN();
    double weightedR2 = std::numeric_limits<double>::quiet_NaN();
};

// True when every point carries a standard deviation (and there is one).
inline bool AllPointsWeighted(const std::vector<TMeasuredPoint>& points)
{
    if (points.empty())
        return false;
    for (const TMeasuredPoint& p : points)
        if (!p.sd)
            return false;
    return true;
}

inline TMeasureStats ComputeStats(const std::vector<TMeasuredPoint>& points, const std::vector<double>& model)
{
    TMeasureStats s;
    const std::size_t n = std::min(points.size(), model.size());
    s.n = int(n);
    if (n == 0)
        return s;
    s.weighted = AllPointsWeighted(points);
    double sumY = 0, sumW = 0, sumWY = 0, rss = 0, wrss = 0, sumD = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double y = points[i].y;
        const double r = y - model[i];
        sumY += y;
        rss += r * r;
        sumD += model[i] - y;
        if (s.weighted) {
            const double w = 1.0 / (*points[i].sd * *points[i].sd);
            sumW += w;
            sumWY += w * y;
            wrss += w * r * r;
        }
    }
    const double meanY = sumY / double(n);
    double tss = 0, wtss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = points[i].y - meanY;
        tss += d * d;
        if (s.weighted) {
            const double dw = points[i].y - sumWY / sumW;
            wtss += dw * dw / (*points[i].sd * *points[i].sd);
        }
    }
    s.rss = rss;
    s.rmse = std::sqrt(rss / double(n));
    s.bias = sumD / double(n);
    if (tss > 0)
        s.r2 = 1.0 - rss / tss;
    if (s.weighted) {
        s.weightedRss = wrss;
        if (wtss > 0)
            s.weightedR2 = 1.0 - wrss / wtss;
    }
    return s;
}

} // namespace cx
