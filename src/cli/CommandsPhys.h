#pragma once
// Reports of one photosynthesis parameter set, for chlorvex-cli's eval and
// optimize commands and for anything else that evaluates a set (a file).

#include "model/CXphys.h"
#include "cli/Report.h"

namespace cli {

// Three groups, each computed on an untouched copy of the set, so that no
// group depends on another's side effects:
//   leaf:   the leaf as it stands (Get_fC at its C, Get_al_Topt, Get_al,
//           Get_Topt_Pmx, Get_Tmx_Pmx, Get_Pmx, Get_Pg_leaf, Get_Rd_leaf, Get_Pn_leaf);
//   canopy: SetLAI(GetLAI()) on the canopy, then Get_Pg_canopy and Get_fp_mean;
//   daily:  SetEnv(GetEnv()), then PPF_day, Pleaf_top and the GetVars fields.
SetReport EvalPhysSet(const cx::TPcDay& set);

// SetEnv(GetEnv()) and FindBest_fp on the set itself, then one group
// "optimum" with fp_0, fp_n and the GetVars fields at the result.
SetReport OptimizePhysSet(cx::TPcDay& set);

} // namespace cli
