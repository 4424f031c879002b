#pragma once
// The curve bookkeeping shared by the photosynthesis graph pages: curves are
// numbered in the order they are defined (all variables of the first plotted
// set, then those of the second), each with its key text, colour number and
// line style, and the key follows the common rule.

#include "GraphConventions.h"
#include "OptionsAndGraph.h"

#include <QStringList>

namespace cx {

class TPhysCurves {
public:
    TPhysCurves(TKVGraph2& g, const TCXoptions& o)
        : m_g(g)
        , m_o(o)
    {
        m_g.SetNoCurves(0);
    }

    // A new curve with the options' colour number colour; returns its number.
    int Add(int colour, const QString& key, bool first)
    {
        const int cn = m_g.NoCurves + 1;
        m_g.SetNoCurves(cn);
        m_keys << key;
        m_g.SetLineColor(cn, m_o.GetLC(colour));
        SetCurveStyle(m_g, cn, first);
        return cn;
    }

    // A key only when a set has more than one curve.
    bool KeyRule(int plottedSets) const
    {
        return plottedSets == 2 ? m_g.NoCurves > 2 : m_g.NoCurves > 1;
    }

    void Finish(bool showKey)
    {
        m_g.SetKeyText(m_keys);
        m_g.SetShowKey(showKey);
        m_g.SetLineWidth(m_o.GetGrLineWd(1));
        m_g.DrawGraph(0);
    }

private:
    TKVGraph2& m_g;
    const TCXoptions& m_o;
    QStringList m_keys;
};

// Point i of n + 1 points from lo to hi.
inline float SweepValue(double lo, double hi, int i, int n = 50)
{
    return float(lo + double(i) * (hi - lo) / double(n));
}

} // namespace cx
