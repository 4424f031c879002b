/*
 * Builds the photosynthesis pages' tables once and serves them. There is one TPhysPageTable per
 * TPhysSwop, pushed in the enum's order, because PhysPageTable indexes the vector by the
 * enumerator's value. Each row is written with its control name, catalogue entry, field accessor,
 * page, column block and environment tag. A final pass then copies caption, unit, kind, scale,
 * range and step from the row's catalogue entry, so none of these is written by hand. Each table's
 * store writes a set's values back into the TPcDay model objects, and the two free functions give
 * the range that fC_2Ca allows fC_mx.
 */
#include "phys/PhysPageTables.h"

#include "phys/PhysWorkspace.h"

#include "model/CXcatalog.h"

#include <stdexcept>

namespace cx {

// Adds 0.1 in double and narrows the sum to float; for fC_2Ca = 1.5 the lower bound is 1.6.
float fCmxLow(float fC_2Ca)
{
    return float(double(fC_2Ca) + 0.1);
}

// Divides in double and narrows the quotient to float; for fC_2Ca = 1.5 the upper bound is 1.5 /
// 0.5 = 3, and it grows without limit as fC_2Ca nears 2.
float fCmxHigh(float fC_2Ca)
{
    return float(double(fC_2Ca) / (2.0 - double(fC_2Ca)));
}

namespace {

// Species-dependent leaf parameters: the element of the set's species.
int Sp(const TPhysSetVals& v)
{
    // Species-dependent leaf parameters are two-element arrays; sp_type 1 picks element 1, and
    // every other value picks element 0.
    return v.leaf.sp_type == 1 ? 1 : 0;
}

// Both macros make captureless lambdas that return a reference into the set values, so they
// convert to the row's plain function pointer; adding a capture would stop that conversion.
// LEAF_SP adds the species index, while FIELD takes a member path as it stands.
#define LEAF_SP(f) [](TPhysSetVals& v) -> float& { return v.leaf.f[Sp(v)]; }
#define FIELD(expr) [](TPhysSetVals& v) -> float& { return v.expr; }

// Page codes.
using Ws = TPhysWorkspace;
using Env = TPhysEnvironment;

std::vector<TPhysPageTable> MakeTables()
{
    // The push_backs below follow TPhysSwop, Irrad first and PcDayModel ninth; adding, removing or
    // reordering one without changing the enum shifts every PhysPageTable lookup after it.
    std::vector<TPhysPageTable> t;

    // Only the PPF row changes an environment (Light); k and fs are tagged as parameters, with k
    // stored through Setk and fs stored inside liEnv.
    t.push_back({.swop = TPhysSwop::Irrad,
                 .rows = {
                     {.name = "SSE_P_k", .entry = "k",
                      .field = FIELD(k), .page = Ws::P_LI, .block = 0, .tag = Env::None},
                     {.name = "ISE_P_fs", .entry = "light.fs",
                      .field = FIELD(liEnv.fs), .page = Ws::P_LI, .block = 0, .tag = Env::None},
                     {.name = "ISE_P_PPF_LI", .entry = "light.PPF",
                      .field = FIELD(liEnv.PPF), .page = Ws::M_LI, .block = 0, .tag = Env::Light},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.LI.Setk(v.k);
                     pc.PcInst.LI.SetEnv(v.liEnv);
                 }});

    // fC_2Ca before fC_mx: the range of fC_mx follows the fC_2Ca shown.
    t.push_back({.swop = TPhysSwop::LpParams,
                 .rows = {
                     {.name = "SSE_P_Pm_ref", .entry = "Pm_ref",
                      .field = LEAF_SP(Pm_ref), .page = Ws::P_Leaf, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_al_amb_15", .entry = "al_amb_15",
                      .field = LEAF_SP(al_amb_15), .page = Ws::P_Leaf, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_th", .entry = "th",
                      .field = FIELD(leaf.th), .page = Ws::P_Leaf, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_Rd_ref", .entry = "Rd_ref",
                      .field = LEAF_SP(Rd_ref), .page = Ws::P_Leaf, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_Q10_Rd", .entry = "Q10_Rd",
                      .field = LEAF_SP(Q10_Rd), .page = Ws::P_Leaf, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_fC_2Ca", .entry = "fC_2Ca",
                      .field = LEAF_SP(fC_2Ca), .page = Ws::P_CO2, .block = 0, .tag = Env::None,
                      .handler = TPhysHandler::CO2Function, .fCmxRangeFollows = true},
                     {.name = "SSE_P_fC_mx", .entry = "fC_mx",
                      .field = LEAF_SP(fC_mx), .page = Ws::P_CO2, .block = 0, .tag = Env::None,
                      .handler = TPhysHandler::CO2Function},
                     {.name = "SSE_P_T_Pm_mn", .entry = "T_Pm_mn",
                      .field = LEAF_SP(T_Pm_mn), .page = Ws::P_Pmx, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_T_Pm_opt_amb", .entry = "T_Pm_opt_amb",
                      .field = LEAF_SP(T_Pm_opt_amb), .page = Ws::P_Pmx, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_q_Pm", .entry = "q_Pm",
                      .field = LEAF_SP(q_Pm), .page = Ws::P_Pmx, .block = 0, .tag = Env::None,
                      .typedLength = 1},
                     {.name = "SSE_P_gam_Pm", .entry = "gam_Pm",
                      .field = LEAF_SP(gam_Pm), .page = Ws::P_Pmx, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_fp_Pm_mx", .entry = "fp_Pm_mx",
                      .field = LEAF_SP(fp_Pm_mx), .page = Ws::P_Pmx, .block = 0, .tag = Env::None},
                     {.name = "SSE_P_lam_al", .entry = "lam_al",
                      .field = FIELD(leaf.lam_al), .page = Ws::P_PE, .block = 0, .tag = Env::None},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.Pleaf.SetParams(v.leaf); }});

    // LpModel, PmxModel and AlModel edit the same leafEnv fields from three pages, under different
    // control names and tags. Each store writes the whole leafEnv, so an edit on any of these
    // pages reaches the model along with the other leaf fields as the set holds them.
    t.push_back({.swop = TPhysSwop::LpModel,
                 .rows = {
                     {.name = "ISE_P_PPF_Pleaf", .entry = "leaf.PPF",
                      .field = FIELD(leafEnv.PPF), .page = Ws::M_Leaf, .block = 0, .tag = Env::Leaf},
                     {.name = "ISE_P_T_Pleaf", .entry = "leaf.T",
                      .field = FIELD(leafEnv.T), .page = Ws::M_Leaf, .block = 0, .tag = Env::Leaf},
                     {.name = "ISE_P_C_Pleaf", .entry = "leaf.C",
                      .field = FIELD(leafEnv.C), .page = Ws::M_Leaf, .block = 0, .tag = Env::Leaf},
                     {.name = "ISE_P_fp_Pleaf", .entry = "leaf.fp",
                      .field = FIELD(leafFp), .page = Ws::M_Leaf, .block = 0, .tag = Env::Leaf},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.Pleaf.SetEnv(v.leafEnv);
                     pc.PcInst.Pleaf.Setfp(v.leafFp);
                 }});

    t.push_back({.swop = TPhysSwop::PmxModel,
                 .rows = {
                     {.name = "ISE_P_T_Pm", .entry = "leaf.T",
                      .field = FIELD(leafEnv.T), .page = Ws::M_Pmx, .block = 0, .tag = Env::LeafPmx},
                     {.name = "ISE_P_C_Pm", .entry = "leaf.C",
                      .field = FIELD(leafEnv.C), .page = Ws::M_Pmx, .block = 0, .tag = Env::LeafPmx},
                     {.name = "ISE_P_fp_Pm", .entry = "leaf.fp",
                      .field = FIELD(leafFp), .page = Ws::M_Pmx, .block = 0, .tag = Env::LeafPmx},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.Pleaf.SetEnv(v.leafEnv);
                     pc.PcInst.Pleaf.Setfp(v.leafFp);
                 }});

    // Only temperature and CO2 appear on this page, and its store sets the leaf environment but
    // not fp, unlike the two tables above.
    t.push_back({.swop = TPhysSwop::AlModel,
                 .rows = {
                     {.name = "ISE_P_T_al", .entry = "leaf.T",
                      .field = FIELD(leafEnv.T), .page = Ws::M_PE, .block = 0, .tag = Env::LeafPE},
                     {.name = "ISE_P_C_al", .entry = "leaf.C",
                      .field = FIELD(leafEnv.C), .page = Ws::M_PE, .block = 0, .tag = Env::LeafPE},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.Pleaf.SetEnv(v.leafEnv); }});

    // The three profile rows run the Protein handler, which redraws the profile's graph before the
    // model page. Of the three, only fp_n is flagged to be fixed at 1 when the profile is
    // exponential.
    t.push_back({.swop = TPhysSwop::PcInstParams,
                 .rows = {
                     {.name = "SSE_P_fp_0_PcInst", .entry = "fp_0",
                      .field = FIELD(inst.fp_0), .page = Ws::P_PcInst, .block = 0, .tag = Env::None,
                      .handler = TPhysHandler::Protein},
                     {.name = "SSE_P_fp_b_PcInst", .entry = "fp_b",
                      .field = FIELD(inst.fp_b), .page = Ws::P_PcInst, .block = 0, .tag = Env::None,
                      .handler = TPhysHandler::Protein},
                     {.name = "SSE_P_fp_n_PcInst", .entry = "fp_n",
                      .field = FIELD(inst.fp_n), .page = Ws::P_PcInst, .block = 0, .tag = Env::None,
                      .handler = TPhysHandler::Protein, .fixedWhenExponential = true},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.SetParams(v.inst); }});

    // LAI has its own tag, CanopyLAI, apart from the Canopy tag of PPF, T and C, and its store
    // calls SetLAI after SetEnv.
    t.push_back({.swop = TPhysSwop::PcInstModel,
                 .rows = {
                     {.name = "ISE_P_PPF_PcInst", .entry = "canopy.PPF",
                      .field = FIELD(instEnv.PPF), .page = Ws::M_PcInst, .block = 0, .tag = Env::Canopy},
                     {.name = "ISE_P_T_PcInst", .entry = "canopy.T",
                      .field = FIELD(instEnv.T), .page = Ws::M_PcInst, .block = 0, .tag = Env::Canopy},
                     {.name = "ISE_P_C_PcInst", .entry = "canopy.C",
                      .field = FIELD(instEnv.C), .page = Ws::M_PcInst, .block = 0, .tag = Env::Canopy},
                     {.name = "SSE_P_LAI_PcInst", .entry = "canopy.LAI",
                      .field = FIELD(instLAI), .page = Ws::M_PcInst, .block = 0, .tag = Env::CanopyLAI},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.SetEnv(v.instEnv);
                     pc.PcInst.SetLAI(v.instLAI);
                 }});

    // Block 0 holds the first three rows and block 1 the four rows from Yw on, giving the page two
    // column blocks.
    t.push_back({.swop = TPhysSwop::PcDayParams,
                 .rows = {
                     {.name = "ISE_P_sigma_ref_Pday", .entry = "sigma_ref",
                      .field = FIELD(day.sigma_ref), .page = Ws::P_PcDay, .block = 0, .tag = Env::None},
                     {.name = "ISE_P_rho_ref_Pday", .entry = "rho_ref",
                      .field = FIELD(day.rho_ref), .page = Ws::P_PcDay, .block = 0, .tag = Env::None},
                     {.name = "ISE_P_eta_ref_Pday", .entry = "eta_ref",
                      .field = FIELD(day.eta_ref), .page = Ws::P_PcDay, .block = 0, .tag = Env::None},
                     {.name = "ISE_P_Yw_Pday", .entry = "Yw",
                      .field = FIELD(day.Yw), .page = Ws::P_PcDay, .block = 1, .tag = Env::None},
                     {.name = "ISE_P_Yp_Pday", .entry = "Yp",
                      .field = FIELD(day.Yp), .page = Ws::P_PcDay, .block = 1, .tag = Env::None},
                     {.name = "SSE_P_mu_ref_Pday", .entry = "mu_ref",
                      .field = FIELD(day.mu_ref), .page = Ws::P_PcDay, .block = 1, .tag = Env::None},
                     {.name = "SSE_P_Q10_m_Pday", .entry = "Q10_m",
                      .field = FIELD(day.Q10_m), .page = Ws::P_PcDay, .block = 1, .tag = Env::None},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) { pc.SetParams(v.day); }});

    // f_day, PPF, T, Tnight and C share the Day tag; LAI again has a tag of its own, DayLAI.
    t.push_back({.swop = TPhysSwop::PcDayModel,
                 .rows = {
                     {.name = "SSE_P_fday_PcDay", .entry = "day.f_day",
                      .field = FIELD(dayEnv.f_day), .page = Ws::M_PcDay, .block = 0, .tag = Env::Day},
                     {.name = "ISE_P_PPF_PcDay", .entry = "day.PPF",
                      .field = FIELD(dayEnv.PPF), .page = Ws::M_PcDay, .block = 0, .tag = Env::Day},
                     {.name = "ISE_P_Tday_PcDay", .entry = "day.T",
                      .field = FIELD(dayEnv.T), .page = Ws::M_PcDay, .block = 0, .tag = Env::Day},
                     {.name = "ISE_P_Tnight_PcDay", .entry = "day.Tnight",
                      .field = FIELD(dayEnv.Tnight), .page = Ws::M_PcDay, .block = 0, .tag = Env::Day},
                     {.name = "ISE_P_C_PcDay", .entry = "day.C",
                      .field = FIELD(dayEnv.C), .page = Ws::M_PcDay, .block = 0, .tag = Env::Day},
                     {.name = "SSE_P_LAI_PcDay", .entry = "day.LAI",
                      .field = FIELD(dayLAI), .page = Ws::M_PcDay, .block = 0, .tag = Env::DayLAI},
                 },
                 .store = [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.SetEnv(v.dayEnv);
                     pc.SetLAI(v.dayLAI);
                 }});
    // What each control shows and allows is its catalogue entry's.
    for (TPhysPageTable& page : t)
        for (TPhysRow& r : page.rows) {
            // A row whose entry is not in the catalogue throws logic_error naming both the entry
            // and the control. Because this runs inside the static initialiser of PhysPageTables,
            // the exception leaves the first call, and by C++ rules the next call tries the
            // initialisation again.
            const TCatalogEntry* e = FindEntry(r.entry);
            if (!e)
                throw std::logic_error(std::string("no catalogue entry ") + r.entry + " for " + r.name);
            r.label = e->caption;
            r.unit = e->unit;
            // Any value type other than Integer gives a real box.
            r.kind = e->type == TValueType::Integer ? TPhysCtl::Int : TPhysCtl::Real;
            // Scale, range and step are converted to float; every row is assigned here, so the
            // zeros the header gives mn, mx and step never reach a caller.
            r.scale = float(e->scale);
            r.mn = float(e->lo);
            r.mx = float(e->hi);
            r.step = float(e->step);
        }
    return t;
}

#undef LEAF_SP
#undef FIELD

} // namespace

const std::vector<TPhysPageTable>& PhysPageTables()
{
    // A function-local static is built on the first call, with initialisation that C++ makes
    // thread-safe, and later calls return the same vector by reference.
    static const std::vector<TPhysPageTable> tables = MakeTables();
    return tables;
}

const TPhysPageTable& PhysPageTable(TPhysSwop swop)
{
    // Indexes by the enumerator's value with no bounds check, relying on MakeTables pushing
    // exactly one table per TPhysSwop in declaration order.
    return PhysPageTables()[std::size_t(swop)];
}

} // namespace cx
