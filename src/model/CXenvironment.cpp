/*
 * Makes one edited environment every copy's: the photosynthesis version takes the edited object's
 * record, fills the fields that page does not show from the light interception and the day, and
 * writes it into all four objects; the energy version copies temperature, wind, humidity and
 * pressure between the instantaneous and daily records.
 */
#include "model/CXenvironment.h"

#include "model/CXenergy.h"
#include "model/CXphys.h"

namespace cx {

void ShareEnvironment(TPcDay& pc, TPhysEnvironment edited)
{
    TPcInst& inst = pc.PcInst;
    TPhys_env e;
    switch (edited) {
    case TPhysEnvironment::Light: e = inst.LI.GetEnv(); break;
    case TPhysEnvironment::Leaf:
    case TPhysEnvironment::LeafPmx:
    case TPhysEnvironment::LeafPE: e = inst.Pleaf.GetEnv(); break;
    case TPhysEnvironment::Canopy: e = inst.GetEnv(); break;
    case TPhysEnvironment::Day: e = pc.GetEnv(); break;
    case TPhysEnvironment::None:
    case TPhysEnvironment::CanopyLAI:
    // These tags carry no environment record, so nothing is copied.
    case TPhysEnvironment::DayLAI: return;
    }
    // Read before any SetEnv below, so these are the day's values from before this edit.
    const TPhys_env day = pc.GetEnv();
    e.fs = inst.LI.GetEnv().fs;
    if (edited != TPhysEnvironment::Day) {
        e.Tnight = day.Tnight;
        e.f_day = day.f_day;
    }
    if (edited == TPhysEnvironment::Light) {
        e.T = day.T;
        e.C = day.C;
    }
    if (edited == TPhysEnvironment::LeafPmx || edited == TPhysEnvironment::LeafPE)
        e.PPF = day.PPF;
    inst.LI.SetEnv(e);
    inst.Pleaf.SetEnv(e);
    inst.SetEnv(e);
    pc.SetEnv(e);
}

void ShareLeafAreaIndex(TPcDay& pc, float lai)
{
    pc.SetLAI(lai);
}

void ShareEnvironment(TCX_Energy& e, TEnergyEnvironment edited)
{
    TCX_E_env_s s = e.GetEnv_s();
    TCX_E_env_d d = e.GetEnv_d();
    if (edited == TEnergyEnvironment::Instant) {
        d.Tday = s.Ta;
        d.u = s.u;
        d.ev_a = s.ev_a;
        d.RH_day = s.RH;
        d.P_a = s.P_a;
        e.SetEnv_d(d);
    } else {
        s.Ta = d.Tday;
        s.u = d.u;
        s.ev_a = d.ev_a;
        s.RH = d.RH_day;
        s.P_a = d.P_a;
        // SetEnv_s re-derives ev_sat and, by the prescribe flag, recomputes either the copied ev_a
        // or the copied RH.
        e.SetEnv_s(s);
    }
}

} // namespace cx
