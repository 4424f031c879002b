/*
 * Describes, for each model page, which numeric controls edit which model values, and moves those
 * values between a set's model objects and one flat record. ReadPhysSetVals gathers all values of
 * one set into a TPhysSetVals. Each table row carries an accessor returning a reference to one
 * field of that record, and each table's apply function writes its part of the record back into
 * the TPcDay. The tables are built on first use and are found either by swop kind or by control
 * name.
 */
#include "PhysPageTables.h"

#include <cstring>

namespace cx {

TPhysSetVals ReadPhysSetVals(const TPcDay& pc)
{
    TPhysSetVals v;
    const TPcInst& inst = pc.PcInst;
    // Values come from the light-interception, leaf, instantaneous-canopy and day levels, so one
    // record holds everything any table reads or writes.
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

// fC_2Ca 1.5 gives 1.6.
float fCmxLow(float fC_2Ca)
{
    return float(double(fC_2Ca) + 0.1);
}

// fC_2Ca 1.5 gives 3.0. Over the control's range of 1.1 to 1.9 the divisor runs from 0.9 down to
// 0.1, so the result runs from about 1.22 to 19 and stays above fCmxLow.
float fCmxHigh(float fC_2Ca)
{
    return float(double(fC_2Ca) / (2.0 - double(fC_2Ca)));
}

namespace {

// Species-dependent leaf parameters: the element of the set's species.
int Sp(const TPhysSetVals& v)
{
    // sp_type 1 selects element 1; any other value, 0 included, selects element 0.
    return v.leaf.sp_type == 1 ? 1 : 0;
}

// LEAF_SP reaches the array element for the set's species, so the same control edits a different
// slot when sp_type changes; FIELD reaches a plain member of the record.
#define LEAF_SP(f) [](TPhysSetVals& v) -> float& { return v.leaf.f[Sp(v)]; }
#define FIELD(expr) [](TPhysSetVals& v) -> float& { return v.expr; }

constexpr TPhysCtl I = TPhysCtl::Int;
constexpr TPhysCtl R = TPhysCtl::Real;

// Each row holds the control name, caption, unit, kind, the factor from stored to shown value (100
// for %, 1000 for mmol / mol, 24 for hours), the minimum, maximum and step in shown units, the
// accessor, and three further numbers. PhysPageTable indexes this vector by the TPhysSwop value,
// so each table must be pushed at its enum position.
std::vector<TPhysPageTable> MakeTables()
{
    std::vector<TPhysPageTable> t;

    t.push_back({TPhysSwop::Irrad, "Swop_irrad",
                 {
                     {"SSE_P_k", "Extinction coefficient, k", "", R, 1, 0.1f, 1, 0.1f, FIELD(k), 112, 0, 0},
                     {"ISE_P_fs", "Direct fraction of PPF", "%", I, 100, 0, 100, 1, FIELD(liEnv.fs), 112, 0, 0},
                     {"ISE_P_PPF_LI", "PPF", "\u00b5mol / m2.s", I, 1, 0, 10000, 10, FIELD(liEnv.PPF), 122, 0, 11},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) {
                     // Whole structs are written back, so fields of liEnv without a row here keep
                     // whatever value the record held.
                     pc.PcInst.LI.Setk(v.k);
                     pc.PcInst.LI.SetEnv(v.liEnv);
                 }});

    // fC_2Ca before fC_mx: the range of fC_mx follows the fC_2Ca shown. The
    // temperature curvature q divides in the temperature response, so it
    // starts at one step above 0.
    t.push_back({TPhysSwop::LpParams, "Swop_lp_params",
                 {
                     {"SSE_P_Pm_ref", "Pmx at reference conditions", "\u00b5mol / m2.s", R, 1, 0, 100, 1, LEAF_SP(Pm_ref), 113, 0, 0},
                     {"SSE_P_al_amb_15", "PE at ambient CO2, 15 \u00b0C", "mmol / mol", R, 1000, 0, 100, 1, LEAF_SP(al_amb_15), 113, 0, 0},
                     {"SSE_P_th", "Curvature, \u03b8", "", R, 1, 0, 1, 0.1f, FIELD(leaf.th), 113, 0, 0},
                     {"SSE_P_Rd_ref", "Respiration at reference", "\u00b5mol / m2.s", R, 1, 0, 100, 0.1f, LEAF_SP(Rd_ref), 113, 0, 0},
                     {"SSE_P_Q10_Rd", "Q10 of respiration", "", R, 1, 1, 3, 0.1f, LEAF_SP(Q10_Rd), 113, 0, 0},
                     {"SSE_P_fC_2Ca", "CO2 function at twice ambient, fC,2Ca", "", R, 1, 1.1f, 1.9f, 0.1f, LEAF_SP(fC_2Ca), 1131, 0, 0},
                     {"SSE_P_fC_mx", "CO2 function at saturating CO2, fC,mx", "", R, 1, 1, 10, 0.1f, LEAF_SP(fC_mx), 1131, 0, 0},
                     {"SSE_P_T_Pm_mn", "Minimum temperature", "\u00b0C", R, 1, -10, 40, 1, LEAF_SP(T_Pm_mn), 1132, 0, 0},
                     {"SSE_P_T_Pm_opt_amb", "Optimum temperature, ambient CO2", "\u00b0C", R, 1, 0, 50, 1, LEAF_SP(T_Pm_opt_amb), 1132, 0, 0},
                     {"SSE_P_q_Pm", "Temperature curvature, q", "", R, 1, 0.1f, 10, 0.1f, LEAF_SP(q_Pm), 1132, 0, 0},
                     {"SSE_P_gam_Pm", "CO2 shift of optimum, \u03b3", "\u00b0C", R, 1, 0, 100, 1, LEAF_SP(gam_Pm), 1132, 0, 0},
                     {"SSE_P_fp_Pm_mx", "Saturating protein content", "%", R, 100, 1, 60, 1, LEAF_SP(fp_Pm_mx), 1132, 0, 0},
                     {"SSE_P_lam_al", "PE temperature response, \u03bb", "/ \u00b0C", R, 1, 0, 0.03f, 0.001f, FIELD(leaf.lam_al), 1133, 0, 0},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.Pleaf.SetParams(v.leaf); }});

    // Fractions shown in percent use the factor 100: a leaf protein of 0.2 shows as 20 on the 5 to
    // 80 range.
    t.push_back({TPhysSwop::LpModel, "Swop_lp_model",
                 {
                     {"ISE_P_PPF_Pleaf", "PPF", "\u00b5mol / m2.s", I, 1, 0, 5000, 10, FIELD(leafEnv.PPF), 123, 0, 12},
                     {"ISE_P_T_Pleaf", "Temperature", "\u00b0C", I, 1, 0, 50, 1, FIELD(leafEnv.T), 123, 0, 12},
                     {"ISE_P_C_Pleaf", "CO2", "\u00b5mol / mol", I, 1, 100, 5000, 10, FIELD(leafEnv.C), 123, 0, 12},
                     {"ISE_P_fp_Pleaf", "Leaf protein", "%", I, 100, 5, 80, 1, FIELD(leafFp), 123, 0, 12},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.Pleaf.SetEnv(v.leafEnv);
                     pc.PcInst.Pleaf.Setfp(v.leafFp);
                 }});

    // This page has no PPF row but writes the whole leaf environment, so PPF takes the value the
    // record held.
    t.push_back({TPhysSwop::PmxModel, "Swop_pmx_model",
                 {
                     {"ISE_P_T_Pm", "Temperature", "\u00b0C", I, 1, 0, 50, 1, FIELD(leafEnv.T), 1232, 0, 14},
                     {"ISE_P_C_Pm", "CO2", "\u00b5mol / mol", I, 1, 100, 5000, 10, FIELD(leafEnv.C), 1232, 0, 14},
                     {"ISE_P_fp_Pm", "Leaf protein", "%", I, 100, 5, 80, 1, FIELD(leafFp), 1232, 0, 14},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.Pleaf.SetEnv(v.leafEnv);
                     pc.PcInst.Pleaf.Setfp(v.leafFp);
                 }});

    // There is no protein row here, so only the environment is written back and fp is left alone.
    t.push_back({TPhysSwop::AlModel, "Swop_al_model",
                 {
                     {"ISE_P_T_al", "Temperature", "\u00b0C", I, 1, 0, 50, 1, FIELD(leafEnv.T), 1233, 0, 15},
                     {"ISE_P_C_al", "CO2", "\u00b5mol / mol", I, 1, 100, 5000, 10, FIELD(leafEnv.C), 1233, 0, 15},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.Pleaf.SetEnv(v.leafEnv); }});

    t.push_back({TPhysSwop::PcInstParams, "Swop_pcinst_params",
                 {
                     {"SSE_P_fp_0_PcInst", "Protein at top, fp,0", "%", R, 100, 0, 60, 1, FIELD(inst.fp_0), 114, 0, 0},
                     {"SSE_P_fp_b_PcInst", "Minimum protein, fp,b", "%", R, 100, 5, 60, 1, FIELD(inst.fp_b), 114, 0, 0},
                     {"SSE_P_fp_n_PcInst", "Profile curvature, fp,n", "", R, 1, 0.5f, 50, 0.1f, FIELD(inst.fp_n), 114, 0, 0},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) { pc.PcInst.SetParams(v.inst); }});

    // The environment and LAI go back through separate setters, in that order.
    t.push_back({TPhysSwop::PcInstModel, "Swop_pcinst_model",
                 {
                     {"ISE_P_PPF_PcInst", "PPF", "\u00b5mol / m2.s", I, 1, 0, 5000, 10, FIELD(instEnv.PPF), 124, 0, 16},
                     {"ISE_P_T_PcInst", "Temperature", "\u00b0C", I, 1, 0, 50, 1, FIELD(instEnv.T), 124, 0, 16},
                     {"ISE_P_C_PcInst", "CO2", "\u00b5mol / mol", I, 1, 100, 5000, 10, FIELD(instEnv.C), 124, 0, 16},
                     {"SSE_P_LAI_PcInst", "Leaf area index", "", R, 1, 0, 10, 1, FIELD(instLAI), 124, 0, 116},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) {
                     pc.PcInst.SetEnv(v.instEnv);
                     pc.PcInst.SetLAI(v.instLAI);
                 }});

    // Maintenance respiration scales with Q10 raised to (T - 20) / 10, which
    // 0 cannot be below 20 °C; a Q10 below 1 would make respiration fall as
    // it warms, so the range starts at 1, as that of leaf respiration does.
    t.push_back({TPhysSwop::PcDayParams, "Swop_pcday_params",
                 {
                     {"ISE_P_sigma_ref_Pday", "Specific leaf area, \u03c3ref", "m2 / kg", I, 1, 1, 100, 1, FIELD(day.sigma_ref), 115, 0, 0},
                     {"ISE_P_rho_ref_Pday", "Leaf fraction of shoot, \u03c1ref", "%", I, 100, 1, 100, 1, FIELD(day.rho_ref), 115, 0, 0},
                     {"ISE_P_eta_ref_Pday", "Shoot partitioning, \u03b7ref", "%", I, 100, 1, 100, 1, FIELD(day.eta_ref), 115, 0, 0},
                     {"ISE_P_Yw_Pday", "Wall growth efficiency, Yw", "%", I, 100, 10, 100, 1, FIELD(day.Yw), 115, 1, 0},
                     {"ISE_P_Yp_Pday", "Protein growth efficiency, Yp", "%", I, 100, 10, 100, 1, FIELD(day.Yp), 115, 1, 0},
                     {"SSE_P_mu_ref_Pday", "Maintenance coefficient, \u00b5ref", "% / d", R, 100, 0, 50, 0.1f, FIELD(day.mu_ref), 115, 1, 0},
                     {"SSE_P_Q10_m_Pday", "Q10 of maintenance", "", R, 1, 1, 5, 0.1f, FIELD(day.Q10_m), 115, 1, 0},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) { pc.SetParams(v.day); }});

    // Day length is kept as a fraction of the day and shown in hours through the factor 24: 0.5
    // shows as 12.
    t.push_back({TPhysSwop::PcDayModel, "Swop_pcday_model",
                 {
                     {"SSE_P_fday_PcDay", "Day length", "hours", R, 24, 0, 24, 1, FIELD(dayEnv.f_day), 125, 0, 17},
                     {"ISE_P_PPF_PcDay", "PPF", "\u00b5mol / m2.s", I, 1, 0, 5000, 10, FIELD(dayEnv.PPF), 125, 0, 17},
                     {"ISE_P_Tday_PcDay", "Day temperature", "\u00b0C", I, 1, 0, 50, 1, FIELD(dayEnv.T), 125, 0, 17},
                     {"ISE_P_Tnight_PcDay", "Night temperature", "\u00b0C", I, 1, 0, 50, 1, FIELD(dayEnv.Tnight), 125, 0, 17},
                     {"ISE_P_C_PcDay", "CO2", "\u00b5mol / mol", I, 1, 100, 5000, 10, FIELD(dayEnv.C), 125, 0, 17},
                     {"SSE_P_LAI_PcDay", "Leaf area index", "", R, 1, 0, 10, 1, FIELD(dayLAI), 125, 0, 117},
                 },
                 [](TPcDay& pc, const TPhysSetVals& v) {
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
    // Built on the first call only; every caller gets the same vector, so row pointers from
    // FindPhysRow remain valid for the rest of the run.
    static const std::vector<TPhysPageTable> tables = MakeTables();
    return tables;
}

const TPhysPageTable& PhysPageTable(TPhysSwop swop)
{
    // The integer value of swop is the index; it must be one of the kinds whose table was pushed.
    return PhysPageTables()[std::size_t(swop)];
}

const TPhysRow* FindPhysRow(const char* name)
{
    // Linear search over every row of every table, in table order; the first name match is
    // returned, and nullptr when there is none.
    for (const TPhysPageTable& t : PhysPageTables())
        for (const TPhysRow& r : t.rows)
            if (std::strcmp(r.name, name) == 0)
                return &r;
    return nullptr;
}

} // namespace cx
