#pragma once
// Everything of one photosynthesis set that the user edits, read from the
// model objects in one go: the parameter and environment records of the
// light interception, the leaf, the canopy and the day. The pages move
// their rows in and out of it; a set rebuilt from it alone carries what the
// user edits and none of the results a drawing leaves in the objects.

#include "model/CXphys.h"

namespace cx {

struct TPhysSetVals {
    float k = 0;          // extinction coefficient
    TPhys_env liEnv;      // light interception
    TPleaf_Params leaf;   // leaf parameters (both species)
    TPhys_env leafEnv;
    float leafFp = 0;     // leaf protein content, fraction
    TPcInst_Params inst;  // protein profile
    TPhys_env instEnv;
    float instLAI = 0;
    TPcDay_Params day;
    TPhys_env dayEnv;
    float dayLAI = 0;
};

TPhysSetVals ReadPhysSetVals(const TPcDay& pc);

// Writes every record into the set's objects, in the order of the pages
// (light interception, leaf, canopy, day), as the pages store them.
void WritePhysSetVals(TPcDay& pc, const TPhysSetVals& v);

} // namespace cx
