// chlorvex-cli: the photosynthesis model.
#include "cli/CommandsPhys.h"

#include "cli/Commands.h"

namespace cli {

namespace {

// Instantaneous rates are per unit of leaf area for the leaf group and per unit of ground area for
// the canopy group. Daily totals use kDaily.
constexpr const char* kRateLeaf = "umol CO2/m2 leaf.s";
constexpr const char* kRateGround = "umol CO2/m2.s";
constexpr const char* kDaily = "umol C/m2.d";

// Appends eleven fields in a fixed order. Both the daily group of EvalPhysSet and the optimum
// group of OptimizePhysSet share it, so their daily fields line up name for name.
void AddDailyVars(Group& g, const cx::TPcDay_Vars& v)
{
    g.values.push_back({"W", v.W, "mol C/m2"});
    g.values.push_back({"Pg_day", v.Pg_day, kDaily});
    g.values.push_back({"Pn_day", v.Pn_day, kDaily});
    g.values.push_back({"dW", v.dW, kDaily});
    g.values.push_back({"Rm", v.Rm, kDaily});
    g.values.push_back({"Rg", v.Rg, kDaily});
    g.values.push_back({"Rd", v.Rd, kDaily});
    g.values.push_back({"Y", v.Y, "fraction"});
    g.values.push_back({"CUE", v.CUE, "fraction"});
    g.values.push_back({"CQY", v.CQY, "mol CO2/mol photons"});
    g.values.push_back({"m_coeff", v.m_coeff, "1/d"});
}

// Builds the copy by default construction followed by Assign from the source's address, not by a
// copy constructor.
cx::TPcDay CopyOf(const cx::TPcDay& set)
{
    cx::TPcDay copy;
    copy.Assign(&set);
    return copy;
}

// Runs perSet on two freshly default-constructed sets, one per loop pass; i is not used inside the
// loop. Each set is a non-const local, so a perSet that changes its set, such as OptimizePhysSet,
// leaves no trace between passes.
Report PhysDefaults(SetReport (*perSet)(cx::TPcDay&))
{
    Report r{"photosynthesis", {}, {}};
    for (int i = 1; i <= 2; ++i) {
        cx::TPcDay set;
        r.sets.push_back(perSet(set));
    }
    return r;
}

} // namespace

SetReport EvalPhysSet(const cx::TPcDay& set)
{
    SetReport rep;

    cx::TPcDay forLeaf = CopyOf(set);
    // leaf refers into forLeaf, so it lives only as long as that copy. Its own CO2 value C feeds
    // Get_fC, Get_Topt_Pmx and Get_Tmx_Pmx.
    const cx::TPleaf& leaf = forLeaf.PcInst.Pleaf;
    const float C = leaf.GetEnv().C;
    Group g1{"leaf", {}};
    g1.values.push_back({"Get_fC", leaf.Get_fC(C), "-"});
    g1.values.push_back({"Get_al_Topt", leaf.Get_al_Topt(), "degC"});
    g1.values.push_back({"Get_al", leaf.Get_al(), "mol CO2/mol photons"});
    g1.values.push_back({"Get_Topt_Pmx", leaf.Get_Topt_Pmx(C), "degC"});
    g1.values.push_back({"Get_Tmx_Pmx", leaf.Get_Tmx_Pmx(C), "degC"});
    g1.values.push_back({"Get_Pmx", leaf.Get_Pmx(), kRateLeaf});
    g1.values.push_back({"Get_Pg_leaf", leaf.Get_Pg_leaf(), kRateLeaf});
    g1.values.push_back({"Get_Rd_leaf", leaf.Get_Rd_leaf(), kRateLeaf});
    g1.values.push_back({"Get_Pn_leaf", leaf.Get_Pn_leaf(), kRateLeaf});
    rep.groups.push_back(g1);

    // A canopy has no layers until its leaf area is set.
    cx::TPcDay forCanopy = CopyOf(set);
    cx::TPcInst& canopy = forCanopy.PcInst;
    canopy.SetLAI(canopy.GetLAI());
    Group g2{"canopy", {}};
    g2.values.push_back({"Get_Pg_canopy", canopy.Get_Pg_canopy(), kRateGround});
    g2.values.push_back({"Get_fp_mean", canopy.Get_fp_mean(), "fraction"});
    rep.groups.push_back(g2);

    cx::TPcDay forDay = CopyOf(set);
    // The stored environment is applied again before PPF_day, Pleaf_top and the GetVars fields are
    // read from this copy.
    forDay.SetEnv(forDay.GetEnv());
    Group g3{"daily", {}};
    g3.values.push_back({"PPF_day", forDay.GetEnv().PPF_day, "umol photons/m2.d"});
    g3.values.push_back({"Pleaf_top", forDay.GetPleaf_top(), kRateLeaf});
    AddDailyVars(g3, forDay.GetVars());
    rep.groups.push_back(g3);
    return rep;
}

// Unlike EvalPhysSet, this works on the caller's set itself: it re-applies the environment, runs
// FindBest_fp, and leaves the set at the optimum it found.
SetReport OptimizePhysSet(cx::TPcDay& set)
{
    set.SetEnv(set.GetEnv());
    set.FindBest_fp();
    // The parameters are read only after FindBest_fp, so fp_0 and fp_n are the optimised values.
    const cx::TPcInst_Params p = set.PcInst.GetParams();
    Group g{"optimum", {}};
    g.values.push_back({"fp_0", p.fp_0, "fraction"});
    g.values.push_back({"fp_n", p.fp_n, "-"});
    AddDailyVars(g, set.GetVars());
    return SetReport{{g}};
}

// The lambda has no captures, so it converts to the plain function pointer that PhysDefaults
// takes. The set binds to EvalPhysSet's const reference.
Report EvalPhysDefaults()
{
    return PhysDefaults([](cx::TPcDay& set) { return EvalPhysSet(set); });
}

Report OptimizePhysDefaults()
{
    return PhysDefaults([](cx::TPcDay& set) { return OptimizePhysSet(set); });
}

} // namespace cli
