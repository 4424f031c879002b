/*
 * Copies each kept overlay's curves into the graph's free curve slots after its own, so the normal
 * drawing and data output treat them like any other curve. AddKeptCurves advances NoCurves as it
 * fills slots, rewrites KeyText, and turns the key and its line samples on. Each overlay gets one
 * palette colour and dash from KeptPaletteIndex, and only its first curve is named in the key.
 */
#include "graph/KeptCurves.h"

#include "graph/FigureStyle.h"

#include <algorithm>

namespace cx {

// Overlay 0 takes entry 2 and overlay 1 takes entry 3. The modulo wraps later overlays back to
// entries 0 and 1 once k + 2 reaches kPaletteSize.
int KeptPaletteIndex(int k) { return (k + 2) % kPaletteSize; }

void AddKeptCurves(TGraphData& g, const QList<TKeptOverlay>& overlays)
{
    if (overlays.isEmpty())
        return;
    QStringList keys = TGraphData::PaddedList(g.KeyText);
    // The key is forced on at the end. Without this step, a page that hid its key would suddenly
    // list its own curves in it. The clamp keeps the loop inside the array for any NoCurves.
    if (!g.ShowKey)
        for (int cn = 1; cn <= std::clamp(g.NoCurves, 0, MaxCurves); ++cn)
            g.FIncludeInKey[cn] = false;
    // Each kept curve fills indices 0..NoPts. For example, NoPts 100 gives n = 101.
    const int n = std::clamp(g.NoPts, 0, MaxPointIndex) + 1;
    for (qsizetype k = 0; k < overlays.size(); ++k) {
        const TPaletteEntry e = PaletteEntry(TStylePalette::ColourBlindSafe, KeptPaletteIndex(int(k)));
        bool first = true;
        for (const TKeptCurve& c : overlays[k].curves) {
            // If x and y differ in length, only the paired points are used.
            const int have = int(std::min(c.x.size(), c.y.size()));
            // Empty curves are skipped. Once all MaxCurves slots are taken, the remaining curves
            // are dropped, but the loop still runs to the end.
            if (have == 0 || g.NoCurves >= MaxCurves)
                continue;
            const int cn = ++g.NoCurves;
            for (int i = 0; i < n; ++i) {
                // With have 3 and n 5, the source indices are 0, 1, 2, 2, 2, so the last point is
                // repeated.
                const int from = std::min(i, have - 1);
                g.x[cn][i] = c.x[std::size_t(from)];
                g.y[cn][i] = c.y[std::size_t(from)];
            }
            // The column counts only the points actually copied. A 500-point curve on a 101-point
            // graph writes 101 rows.
            g.KeptColumns.push_back({c.heading.isEmpty() ? overlays[k].name : c.heading, std::min(have, n)});
            g.LineColor[cn] = e.colour;
            g.FLineType[cn] = e.line;
            g.FIncludeInKey[cn] = first;
            // The later curves of the same overlay get blank key text and are excluded from the
            // key, so each overlay appears once.
            keys[cn - 1] = first ? overlays[k].name : QString();
            first = false;
        }
    }
    g.KeyText = keys;
    g.ShowKey = true;
    g.KeyLineSamples = true;
}

} // namespace cx
