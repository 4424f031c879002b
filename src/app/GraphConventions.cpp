/*
 * Counts the plotted sets from the two Plot flags and styles each curve as solid and keyed, or as
 * dashed and unkeyed.
 */
#include "GraphConventions.h"

#include "OptionsAndGraph.h"

namespace cx {

int PlottedSetCount(const TCXoptions& options)
{
    return int(options.Plot[1]) + int(options.Plot[2]);
}

void SetCurveStyle(TKVGraph2& graph, int cn, bool first)
{
    graph.SetIncludeInKey(cn, first);
    graph.SetLineType(cn, first ? TLineType::Solid : TLineType::Dashed);
}

} // namespace cx
