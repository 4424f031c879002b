/*
 * Copies a day set's edited parameter, environment and LAI records, including those of its canopy,
 * leaf and light interception, into a TPhysSetVals and back, through the objects' getters and
 * setters.
 */
#include "model/CXphysSetVals.h"

namespace cx {

TPhysSetVals ReadPhysSetVals(const TPcDay& pc)
{
    TPhysSetVals v;
    const TPcInst& inst = pc.PcInst;
    v.k = inst.LI.Getk();
    v.liEnv = inst.LI.GetEnv();
    v.leaf = inst.Pleaf.GetParams();
    v.leafEnv = inst.Pleaf.GetEnv();
    v.leafFp = inst.Pleaf.Getfp();
    v.inst = inst.GetParams();
    v.instEnv = inst.GetEnv();
    v.instLAI = inst.GetLAI();
    v.day = pc.GetParams();
    v.dayEnv = pc.GetEnv();
    v.dayLAI = pc.GetLAI();
    return v;
}

void WritePhysSetVals(TPcDay& pc, const TPhysSetVals& v)
{
    pc.PcInst.LI.Setk(v.k);
    pc.PcInst.LI.SetEnv(v.liEnv);
    pc.PcInst.Pleaf.SetParams(v.leaf);
    pc.PcInst.Pleaf.SetEnv(v.leafEnv);
    pc.PcInst.Pleaf.Setfp(v.leafFp);
    pc.PcInst.SetParams(v.inst);
    pc.PcInst.SetEnv(v.instEnv);
    pc.PcInst.SetLAI(v.instLAI);
    // Order matters: the day's SetEnv and SetLAI pass their values down, overwriting the canopy
    // environment and LAI and the leaf and light-interception fields written above.
    pc.SetParams(v.day);
    pc.SetEnv(v.dayEnv);
    pc.SetLAI(v.dayLAI);
}

} // namespace cx
