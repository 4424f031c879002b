#include "phys/PhysPageTables.h"

#include "phys/PhysWorkspace.h"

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

float fCmxLow(float fC_2Ca)
{
    return float(double(fC_2Ca) + 0.1);
}

float fCmxHigh(float fC_2Ca)
{
    return float(double(fC_2Ca) / (2.0 - double(fC_2Ca)));
}

namespace {

// Species-dependent leaf parameters: the element of the set's species.
int Sp(const TPhysSetVals& v)
{
    return v.leaf.sp_type == 1 ? 1 : 0;
}

#define LEAF_SP(f) [](TPhysSetVals& v) -> float& { return v.leaf.f[Sp(v)]; }
#define FIELD(expr) [](TPhysSetVals& v) -> float& { return v.expr; }

// Page codes.
using Ws = TPhysWorkspace;

std::vector<TPhysPageTable> MakeTables()
{
    std::vector<TPhysPageTable> t;

    t.push_back({.swop = TPhysSwop::Irrad,
                 .rows = {
                     {.name = "SSE_P_k", .label = "Extinction coefficient, k", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0.1f, .mx = 1, .step = 0.1f,
                      .field = FIELD(k), .page = Ws::P_LI, .block = 0, .tag = 0},
                     {.name = "ISE_P_fs", .label = "Direct fraction of PPF", .unit = "%",
                      .kind = TPhysCtl::Int, .scale = 100, .mn = 0, .mx = 100, .step = 1,
                      .field = FIELD(liEnv.fs), .page = Ws::P_LI, .block = 0, .tag = 0},
                     {.name = "ISE_P_PPF_LI", .label = "PPF", .unit = "\u00b5mol / m2.s",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 10000, .step = 10,
                      .field = FIELD(liEnv.PPF), .page = Ws::M_LI, .block = 0, .tag = 11},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.LI.Setk(v.k);
                     pc.PcInst.LI.SetEnv(v.liEnv);
                 }});

    // fC_2Ca before fC_mx: the range of fC_mx follows the fC_2Ca shown. The
    // temperature curvature q divides in the temperature response, so it
    // starts at one step above 0.
    t.push_back({.swop = TPhysSwop::LpParams,
                 .rows = {
                     {.name = "SSE_P_Pm_ref", .label = "Pmx at reference conditions", .unit = "\u00b5mol / m2.s",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0, .mx = 100, .step = 1,
                      .field = LEAF_SP(Pm_ref), .page = Ws::P_Leaf, .block = 0, .tag = 0},
                     {.name = "SSE_P_al_amb_15", .label = "PE at ambient CO2, 15 \u00b0C", .unit = "mmol / mol",
                      .kind = TPhysCtl::Real, .scale = 1000, .mn = 0, .mx = 100, .step = 1,
                      .field = LEAF_SP(al_amb_15), .page = Ws::P_Leaf, .block = 0, .tag = 0},
                     {.name = "SSE_P_th", .label = "Curvature, \u03b8", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0, .mx = 1, .step = 0.1f,
                      .field = FIELD(leaf.th), .page = Ws::P_Leaf, .block = 0, .tag = 0},
                     {.name = "SSE_P_Rd_ref", .label = "Respiration at reference", .unit = "\u00b5mol / m2.s",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0, .mx = 100, .step = 0.1f,
                      .field = LEAF_SP(Rd_ref), .page = Ws::P_Leaf, .block = 0, .tag = 0},
                     {.name = "SSE_P_Q10_Rd", .label = "Q10 of respiration", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 1, .mx = 3, .step = 0.1f,
                      .field = LEAF_SP(Q10_Rd), .page = Ws::P_Leaf, .block = 0, .tag = 0},
                     {.name = "SSE_P_fC_2Ca", .label = "CO2 function at twice ambient, fC,2Ca", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 1.1f, .mx = 1.9f, .step = 0.1f,
                      .field = LEAF_SP(fC_2Ca), .page = Ws::P_CO2, .block = 0, .tag = 0,
                      .handler = TPhysHandler::CO2Function, .fCmxRangeFollows = true},
                     {.name = "SSE_P_fC_mx", .label = "CO2 function at saturating CO2, fC,mx", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 1, .mx = 10, .step = 0.1f,
                      .field = LEAF_SP(fC_mx), .page = Ws::P_CO2, .block = 0, .tag = 0,
                      .handler = TPhysHandler::CO2Function},
                     {.name = "SSE_P_T_Pm_mn", .label = "Minimum temperature", .unit = "\u00b0C",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = -10, .mx = 40, .step = 1,
                      .field = LEAF_SP(T_Pm_mn), .page = Ws::P_Pmx, .block = 0, .tag = 0},
                     {.name = "SSE_P_T_Pm_opt_amb", .label = "Optimum temperature, ambient CO2", .unit = "\u00b0C",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0, .mx = 50, .step = 1,
                      .field = LEAF_SP(T_Pm_opt_amb), .page = Ws::P_Pmx, .block = 0, .tag = 0},
                     {.name = "SSE_P_q_Pm", .label = "Temperature curvature, q", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0.1f, .mx = 10, .step = 0.1f,
                      .field = LEAF_SP(q_Pm), .page = Ws::P_Pmx, .block = 0, .tag = 0,
                      .typedLength = 1},
                     {.name = "SSE_P_gam_Pm", .label = "CO2 shift of optimum, \u03b3", .unit = "\u00b0C",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0, .mx = 100, .step = 1,
                      .field = LEAF_SP(gam_Pm), .page = Ws::P_Pmx, .block = 0, .tag = 0},
                     {.name = "SSE_P_fp_Pm_mx", .label = "Saturating protein content", .unit = "%",
                      .kind = TPhysCtl::Real, .scale = 100, .mn = 1, .mx = 60, .step = 1,
                      .field = LEAF_SP(fp_Pm_mx), .page = Ws::P_Pmx, .block = 0, .tag = 0},
                     {.name = "SSE_P_lam_al", .label = "PE temperature response, \u03bb", .unit = "/ \u00b0C",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0, .mx = 0.03f, .step = 0.001f,
                      .field = FIELD(leaf.lam_al), .page = Ws::P_PE, .block = 0, .tag = 0},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.Pleaf.SetParams(v.leaf); }});

    t.push_back({.swop = TPhysSwop::LpModel,
                 .rows = {
                     {.name = "ISE_P_PPF_Pleaf", .label = "PPF", .unit = "\u00b5mol / m2.s",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 5000, .step = 10,
                      .field = FIELD(leafEnv.PPF), .page = Ws::M_Leaf, .block = 0, .tag = 12},
                     {.name = "ISE_P_T_Pleaf", .label = "Temperature", .unit = "\u00b0C",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1,
                      .field = FIELD(leafEnv.T), .page = Ws::M_Leaf, .block = 0, .tag = 12},
                     {.name = "ISE_P_C_Pleaf", .label = "CO2", .unit = "\u00b5mol / mol",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 100, .mx = 5000, .step = 10,
                      .field = FIELD(leafEnv.C), .page = Ws::M_Leaf, .block = 0, .tag = 12},
                     {.name = "ISE_P_fp_Pleaf", .label = "Leaf protein", .unit = "%",
                      .kind = TPhysCtl::Int, .scale = 100, .mn = 5, .mx = 80, .step = 1,
                      .field = FIELD(leafFp), .page = Ws::M_Leaf, .block = 0, .tag = 12},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.Pleaf.SetEnv(v.leafEnv);
                     pc.PcInst.Pleaf.Setfp(v.leafFp);
                 }});

    t.push_back({.swop = TPhysSwop::PmxModel,
                 .rows = {
                     {.name = "ISE_P_T_Pm", .label = "Temperature", .unit = "\u00b0C",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1,
                      .field = FIELD(leafEnv.T), .page = Ws::M_Pmx, .block = 0, .tag = 14},
                     {.name = "ISE_P_C_Pm", .label = "CO2", .unit = "\u00b5mol / mol",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 100, .mx = 5000, .step = 10,
                      .field = FIELD(leafEnv.C), .page = Ws::M_Pmx, .block = 0, .tag = 14},
                     {.name = "ISE_P_fp_Pm", .label = "Leaf protein", .unit = "%",
                      .kind = TPhysCtl::Int, .scale = 100, .mn = 5, .mx = 80, .step = 1,
                      .field = FIELD(leafFp), .page = Ws::M_Pmx, .block = 0, .tag = 14},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.Pleaf.SetEnv(v.leafEnv);
                     pc.PcInst.Pleaf.Setfp(v.leafFp);
                 }});

    t.push_back({.swop = TPhysSwop::AlModel,
                 .rows = {
                     {.name = "ISE_P_T_al", .label = "Temperature", .unit = "\u00b0C",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1,
                      .field = FIELD(leafEnv.T), .page = Ws::M_PE, .block = 0, .tag = 15},
                     {.name = "ISE_P_C_al", .label = "CO2", .unit = "\u00b5mol / mol",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 100, .mx = 5000, .step = 10,
                      .field = FIELD(leafEnv.C), .page = Ws::M_PE, .block = 0, .tag = 15},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.Pleaf.SetEnv(v.leafEnv); }});

    t.push_back({.swop = TPhysSwop::PcInstParams,
                 .rows = {
                     {.name = "SSE_P_fp_0_PcInst", .label = "Protein at top, fp,0", .unit = "%",
                      .kind = TPhysCtl::Real, .scale = 100, .mn = 0, .mx = 60, .step = 1,
                      .field = FIELD(inst.fp_0), .page = Ws::P_PcInst, .block = 0, .tag = 0,
                      .handler = TPhysHandler::Protein},
                     {.name = "SSE_P_fp_b_PcInst", .label = "Minimum protein, fp,b", .unit = "%",
                      .kind = TPhysCtl::Real, .scale = 100, .mn = 5, .mx = 60, .step = 1,
                      .field = FIELD(inst.fp_b), .page = Ws::P_PcInst, .block = 0, .tag = 0,
                      .handler = TPhysHandler::Protein},
                     {.name = "SSE_P_fp_n_PcInst", .label = "Profile curvature, fp,n", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0.5f, .mx = 50, .step = 0.1f,
                      .field = FIELD(inst.fp_n), .page = Ws::P_PcInst, .block = 0, .tag = 0,
                      .handler = TPhysHandler::Protein, .fixedWhenExponential = true},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.SetParams(v.inst); }});

    t.push_back({.swop = TPhysSwop::PcInstModel,
                 .rows = {
                     {.name = "ISE_P_PPF_PcInst", .label = "PPF", .unit = "\u00b5mol / m2.s",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 5000, .step = 10,
                      .field = FIELD(instEnv.PPF), .page = Ws::M_PcInst, .block = 0, .tag = 16},
                     {.name = "ISE_P_T_PcInst", .label = "Temperature", .unit = "\u00b0C",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1,
                      .field = FIELD(instEnv.T), .page = Ws::M_PcInst, .block = 0, .tag = 16},
                     {.name = "ISE_P_C_PcInst", .label = "CO2", .unit = "\u00b5mol / mol",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 100, .mx = 5000, .step = 10,
                      .field = FIELD(instEnv.C), .page = Ws::M_PcInst, .block = 0, .tag = 16},
                     {.name = "SSE_P_LAI_PcInst", .label = "Leaf area index", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0, .mx = 10, .step = 1,
                      .field = FIELD(instLAI), .page = Ws::M_PcInst, .block = 0, .tag = 116},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.SetEnv(v.instEnv);
                     pc.PcInst.SetLAI(v.instLAI);
                 }});

    // Maintenance respiration scales with Q10 raised to (T - 20) / 10, which
    // 0 cannot be below 20 °C; a Q10 below 1 would make respiration fall as
    // it warms, so the range starts at 1, as that of leaf respiration does.
    t.push_back({.swop = TPhysSwop::PcDayParams,
                 .rows = {
                     {.name = "ISE_P_sigma_ref_Pday", .label = "Specific leaf area, \u03c3ref", .unit = "m2 / kg",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 1, .mx = 100, .step = 1,
                      .field = FIELD(day.sigma_ref), .page = Ws::P_PcDay, .block = 0, .tag = 0},
                     {.name = "ISE_P_rho_ref_Pday", .label = "Leaf fraction of shoot, \u03c1ref", .unit = "%",
                      .kind = TPhysCtl::Int, .scale = 100, .mn = 1, .mx = 100, .step = 1,
                      .field = FIELD(day.rho_ref), .page = Ws::P_PcDay, .block = 0, .tag = 0},
                     {.name = "ISE_P_eta_ref_Pday", .label = "Shoot partitioning, \u03b7ref", .unit = "%",
                      .kind = TPhysCtl::Int, .scale = 100, .mn = 1, .mx = 100, .step = 1,
                      .field = FIELD(day.eta_ref), .page = Ws::P_PcDay, .block = 0, .tag = 0},
                     {.name = "ISE_P_Yw_Pday", .label = "Wall growth efficiency, Yw", .unit = "%",
                      .kind = TPhysCtl::Int, .scale = 100, .mn = 10, .mx = 100, .step = 1,
                      .field = FIELD(day.Yw), .page = Ws::P_PcDay, .block = 1, .tag = 0},
                     {.name = "ISE_P_Yp_Pday", .label = "Protein growth efficiency, Yp", .unit = "%",
                      .kind = TPhysCtl::Int, .scale = 100, .mn = 10, .mx = 100, .step = 1,
                      .field = FIELD(day.Yp), .page = Ws::P_PcDay, .block = 1, .tag = 0},
                     {.name = "SSE_P_mu_ref_Pday", .label = "Maintenance coefficient, \u00b5ref", .unit = "% / d",
                      .kind = TPhysCtl::Real, .scale = 100, .mn = 0, .mx = 50, .step = 0.1f,
                      .field = FIELD(day.mu_ref), .page = Ws::P_PcDay, .block = 1, .tag = 0},
                     {.name = "SSE_P_Q10_m_Pday", .label = "Q10 of maintenance", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 1, .mx = 5, .step = 0.1f,
                      .field = FIELD(day.Q10_m), .page = Ws::P_PcDay, .block = 1, .tag = 0},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) { pc.SetParams(v.day); }});

    t.push_back({.swop = TPhysSwop::PcDayModel,
                 .rows = {
                     {.name = "SSE_P_fday_PcDay", .label = "Day length", .unit = "hours",
                      .kind = TPhysCtl::Real, .scale = 24, .mn = 0, .mx = 24, .step = 1,
                      .field = FIELD(dayEnv.f_day), .page = Ws::M_PcDay, .block = 0, .tag = 17},
                     {.name = "ISE_P_PPF_PcDay", .label = "PPF", .unit = "\u00b5mol / m2.s",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 5000, .step = 10,
                      .field = FIELD(dayEnv.PPF), .page = Ws::M_PcDay, .block = 0, .tag = 17},
                     {.name = "ISE_P_Tday_PcDay", .label = "Day temperature", .unit = "\u00b0C",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1,
                      .field = FIELD(dayEnv.T), .page = Ws::M_PcDay, .block = 0, .tag = 17},
                     {.name = "ISE_P_Tnight_PcDay", .label = "Night temperature", .unit = "\u00b0C",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1,
                      .field = FIELD(dayEnv.Tnight), .page = Ws::M_PcDay, .block = 0, .tag = 17},
                     {.name = "ISE_P_C_PcDay", .label = "CO2", .unit = "\u00b5mol / mol",
                      .kind = TPhysCtl::Int, .scale = 1, .mn = 100, .mx = 5000, .step = 10,
                      .field = FIELD(dayEnv.C), .page = Ws::M_PcDay, .block = 0, .tag = 17},
                     {.name = "SSE_P_LAI_PcDay", .label = "Leaf area index", .unit = "",
                      .kind = TPhysCtl::Real, .scale = 1, .mn = 0, .mx = 10, .step = 1,
                      .field = FIELD(dayLAI), .page = Ws::M_PcDay, .block = 0, .tag = 117},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.SetEnv(v.dayEnv);
                     pc.SetLAI(v.dayLAI);
                 }});
    return t;
}

#undef LEAF_SP
#undef FIELD

} // namespace

const std::vector<TPhysPageTable>& PhysPageTables()
{
    static const std::vector<TPhysPageTable> tables = MakeTables();
    return tables;
}

const TPhysPageTable& PhysPageTable(TPhysSwop swop)
{
    return PhysPageTables()[std::size_t(swop)];
}

} // namespace cx
