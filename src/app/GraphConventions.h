#pragma once
// Conventions shared by every graph page: which parameter sets are plotted,
// and how the curves of the first and second plotted set are told apart
// (solid and in the key for the first, dashed and out of the key for the
// second).

namespace cx {

class TCXoptions;
class TKVGraph2;

// 0 when neither set is plotted, 2 when both are, 1 otherwise.
int PlottedSetCount(const TCXoptions& options);

// Curve cn of the first plotted set is solid and in the key; of the second,
// dashed and left out of the key.
void SetCurveStyle(TKVGraph2& graph, int cn, bool first);

} // namespace cx
