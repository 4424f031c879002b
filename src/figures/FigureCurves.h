#pragma once
// The curve bookkeeping shared by the graph pages: curves are numbered in the
// order they are defined (all variables of the first plotted set, then those
// of the second), each with its key text, colour number and line style, and
// the key follows the common rule. The curves of the first plotted set are
// solid and in the key, those of the second dashed and out of it.

#include "settings/CXoptions.h"
#include "figures/Figure.h"

namespace cx {

class TFigureCurves {
public:
    TFigureCurves(TFigure& f, const TCXoptions& o)
        : m_f(f)
        , m_o(o)
    {
        m_f.curves.clear();
    }

    // A new curve of parameter set `set` with the options' colour number
    // colour; returns its curve number (1 for the first).
    int Add(int colour, const QString& key, bool first, int set)
    {
        TFigureCurve c;
        c.colour = m_o.GetLC(colour);
        c.key = key;
        c.dashed = !first;
        c.inKey = first;
        c.set = set;
        m_f.curves << c;
        return int(m_f.curves.size());
    }

    // Curve number cn (1-based), sized to hold points 0..noPts.
    TFigureCurve& Curve(int cn)
    {
        TFigureCurve& c = m_f.curves[cn - 1];
        const std::size_t n = std::size_t(m_f.noPts) + 1;
        if (c.x.size() < n) {
            c.x.resize(n, 0.0f);
            c.y.resize(n, 0.0f);
        }
        return c;
    }

    int Count() const { return int(m_f.curves.size()); }

    // A key only when a set has more than one curve.
    bool KeyRule(int plottedSets) const
    {
        return plottedSets == 2 ? Count() > 2 : Count() > 1;
    }

    void Finish(bool showKey)
    {
        m_f.showKey = showKey;
        m_f.lineWidth = m_o.GetGrLineWd(1);
    }

private:
    TFigure& m_f;
    const TCXoptions& m_o;
};

// Point i of n + 1 points from lo to hi.
inline float SweepValue(double lo, double hi, int i, int n = 50)
{
    return float(lo + double(i) * (hi - lo) / double(n));
}

} // namespace cx
