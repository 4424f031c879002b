#pragma once
// chlorvex-cli's evaluation of one energy parameter set.

#include "model/CXenergy.h"
#include "cli/Report.h"

namespace cli {

// Two groups, each computed on its own copy of the set so that neither sees
// the other's side effects:
//   "inst":  GetVars_s as the set stands (ten fields);
//   "daily": fn_Ip_noon, fn_RS_clear (which stores the day fraction), then
//            GetVars_d (twenty-four fields).
// The environments are taken as stored; no setter is re-applied.
SetReport EvalEnergySet(const cx::TCX_Energy& set);

} // namespace cli
