#include "model/CXvalidate.h"

#include "model/CXenergy.h"
#include "model/CXnumeric.h"
#include "model/CXphys.h"
#include "model/CXstream.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cx {

namespace {

// Field kinds of the stored records.
enum class K { F32, I32, B8, F64, U16, Pad };

struct TField {
    std::string name;
    K kind;
    bool ranged = false; // checked against lo..hi by the range check
    double lo = 0, hi = 0;
    bool loOpen = false; // lo itself is not allowed
    const char* label = "";
    int padBytes = 0;
};

struct TBlock {
    const char* name;
    std::vector<TField> fields;
};

TField Result(const char* name) { return {name, K::F32}; }
TField In(const char* name, double lo, double hi, const char* label) { return {name, K::F32, true, lo, hi, false, label}; }
TField Above(const char* name, double lo, double hi, const char* label)
{
    return {name, K::F32, true, lo, hi, true, label};
}
TField Int(const char* name, double lo, double hi, const char* label) { return {name, K::I32, true, lo, hi, false, label}; }
TField Flag(const char* name) { return {name, K::B8}; }
TField Pad(int n) { return {"", K::Pad, false, 0, 0, false, "", n}; }

int KindSize(const TField& f)
{
    switch (f.kind) {
    case K::F32: case K::I32: return 4;
    case K::B8: return 1;
    case K::F64: return 8;
    case K::U16: return 2;
    case K::Pad: return f.padBytes;
    }
    return 0;
}

// The photosynthesis environment. Each model object keeps its own copy, and
// only the quantities that its page edits are held to that control's range
// (the light-interception page allows PPF up to 10000); the rest, which the
// object does not use or derives, need only be finite.
enum TEnvUse { kLight = 1, kLeaf = 2, kDay = 4 };

std::vector<TField> PhysEnv(int use)
{
    const bool light = use & kLight, leaf = use & (kLeaf | kDay), day = use & kDay;
    const auto in = [](bool ranged, const char* name, double lo, double hi, const char* label) {
        return ranged ? In(name, lo, hi, label) : Result(name);
    };
    return {in(use != 0, "PPF", 0, light ? 10000 : 5000, "PPF"),
            in(use != 0, "fs", 0, 1, "Direct PPF"),
            in(leaf, "T", 0, 50, "Temperature"),
            in(day, "Tnight", 0, 50, "Night temperature"),
            in(leaf, "C", 100, 5000, "CO2"),
            in(day, "f_day", 0, 1, "Day length"),
            Result("PPF_day")};
}

// Species-dependent leaf parameters: a C3 and a C4 value, one control for both.
void Pair(std::vector<TField>& f, const char* name, bool ranged, double lo, double hi, const char* label)
{
    for (const char* sp : {"[C3]", "[C4]"})
        f.push_back({std::string(name) + sp, K::F32, ranged, lo, hi, false, label});
}

// A canopy of the largest leaf area index (10) in layers of 0.1.
constexpr double kMaxLayers = 100;

const std::vector<TBlock>& PhysBlocks()
{
    static const std::vector<TBlock> blocks = [] {
        std::vector<TField> leaf{Int("sp_type", 0, 1, "Species type"),
                                 In("lam_al", 0, 0.03, "PE temperature response"),
                                 {"gam_al", K::F32},
                                 In("th", 0, 1, "Curvature")};
        Pair(leaf, "fp_ref", false, 0, 0, "");
        Pair(leaf, "T_ref", false, 0, 0, "");
        Pair(leaf, "al_amb_15", true, 0, 0.1, "PE at ambient CO2, 15 degC");
        Pair(leaf, "Pm_ref", true, 0, 100, "Pmx at reference conditions");
        Pair(leaf, "T_Pm_mn", true, -10, 40, "Minimum temperature");
        Pair(leaf, "T_Pm_opt_amb", true, 0, 50, "Optimum temperature, ambient CO2");
        Pair(leaf, "q_Pm", true, 0, 10, "Temperature curvature");
        Pair(leaf, "gam_Pm", true, 0, 100, "CO2 shift of optimum");
        Pair(leaf, "fp_Pm_mx", true, 0.01, 0.6, "Saturating protein content");
        // The control's range follows fC,2Ca (from fC,2Ca + 0.1 to fC,2Ca / (2 - fC,2Ca), at most 19);
        // the C4 default lies below its lower end, so the bound from below is 1.
        Pair(leaf, "fC_mx", true, 1, 19, "CO2 function at saturating CO2");
        Pair(leaf, "fC_2Ca", true, 1.1, 1.9, "CO2 function at twice ambient");
        Pair(leaf, "Rd_ref", true, 0, 100, "Respiration at reference");
        Pair(leaf, "Q10_Rd", true, 1, 3, "Q10 of respiration");
        return std::vector<TBlock>{
            {"TPcDay.FEnv", PhysEnv(kDay)},
            {"TPcDay.FEnv_growth", PhysEnv(0)},
            {"TPcDay.FParams",
             {In("Yw", 0.1, 1, "Wall growth efficiency"), In("Yp", 0.1, 1, "Protein growth efficiency"),
              In("mu_ref", 0, 0.5, "Maintenance coefficient"), Above("Q10_m", 0, 5, "Q10 of maintenance"),
              In("sigma_ref", 1, 100, "Specific leaf area"), In("rho_ref", 0.01, 1, "Leaf fraction of shoot"),
              In("eta_ref", 0.01, 1, "Shoot partitioning")}},
            {"TPcDay.FVars",
             {Result("W"), Result("Pg_day"), Result("Pn_day"), Result("dW"), Result("Rm"), Result("Rg"),
              Result("Rd"), Result("Y"), Result("CUE"), Result("CQY"), Result("m_coeff")}},
            {"TPcDay.FLAI", {In("FLAI", 0, 10, "Leaf area index")}},
            {"TPcDay.Pleaf_top", {Result("Pleaf_top")}},
            {"TPcDay.FNoLayers", {Int("FNoLayers", 0, kMaxLayers, "Number of canopy layers")}},
            {"TPcInst.FEnv", PhysEnv(kLeaf)},
            {"TPcInst.FParams",
             {In("fsugar", 0, 1, "Sugar fraction of new growth"), In("fp_0", 0, 0.6, "Protein at top"),
              In("fp_b", 0.05, 0.6, "Minimum protein"), In("fp_n", 0.5, 50, "Profile curvature"), Flag("fp_exp"),
              Pad(3)}},
            {"TPcInst.NoLayers", {Int("NoLayers", 0, kMaxLayers, "Number of canopy layers")}},
            {"TPcInst.FLAI", {In("FLAI", 0, 10, "Leaf area index")}},
            {"TPleaf.FEnv", PhysEnv(kLeaf)},
            {"TPleaf.FParams", leaf},
            {"TPleaf.Ffp", {In("Ffp", 0.05, 0.8, "Leaf protein")}},
            {"TLightInterception.FEnv", PhysEnv(kLight)},
            {"TLightInterception.Fk", {In("Fk", 0.1, 1, "Extinction coefficient")}},
        };
    }();
    return blocks;
}

const std::vector<TBlock>& EnergyBlocks()
{
    static const std::vector<TBlock> blocks = [] {
        return std::vector<TBlock>{
            {"FEnv_s",
             {In("JS", 0, 2000, "Solar radiation"), In("Ta", 0, 50, "Air temperature"),
              In("Cconc", 300, 2000, "CO2 concentration"), In("c_cover", 0, 1, "Cloud cover"),
              In("u", 1, 50, "Windspeed"), Result("ev_a"), Result("ev_sat"), Result("RH"), Above("P_a", 0, 500, "Atmospheric pressure")}},
            {"FEnv_d",
             {In("RS", 0, 100e6, "Solar radiation"), In("Tday", 0, 50, "Day temperature"),
              In("Tnight", 0, 50, "Night temperature"), In("Cconc", 300, 2000, "CO2 concentration"),
              In("u", 1, 50, "Windspeed"), Result("ev_a"), Result("ev_sat_day"), Result("ev_sat_night"),
              Result("RH_day"), Result("RH_night"),
              Above("tau", 0, 1, "Atmospheric transmissivity"), Above("P_a", 0, 500, "Atmospheric pressure"),
              {"dt", K::F64}, {"dy", K::U16}, {"mn", K::U16}, Int("lat", -60, 60, "Latitude")}},
            {"FParams",
             {In("L", 1, 20, "Leaf area index"), In("k", 0.1, 1, "Extinction coefficient"),
              In("alpha", 0, 1, "Reflection coefficient"), In("fLlive", 0, 1, "Live leaf fraction"),
              In("hmx", 0.01, 10, "Maximum canopy height"), In("Lh", 0.01, 10, "LAI at half maximum height"),
              In("glv", 0, 10, "Leaf conductance"), Result("z_u"), Result("eps_LW"), Result("rho"),
              In("ga0", 0, 100, "Boundary-layer conductance at zero wind"),
              In("ga_ref", 0, 100, "Boundary-layer conductance at reference"), Flag("full_cover"), Pad(3),
              Result("JS_ref"), In("KJ", 0, 1000, "Irradiance curvature"), Result("RH_ref"),
              In("RH_ymn", 0, 1, "Scale factor at zero RH"), Result("RH_al"),
              In("C_ymn", 0, 1, "Scale factor at high CO2"), Result("Cmin"), Flag("gl_JS_implement"),
              Flag("gl_RH_implement"), Flag("gl_C_implement"), Pad(1)}},
            {"FVars_s",
             {Result("E"), Result("Tc"), Result("SHloss"), Result("LHloss"), Result("JLe"), Result("JLn"),
              Result("JSa"), Result("JLn_isoth"), Result("JLa"), Result("Jn")}},
            {"FVars_d",
             {Result("E"), Result("Tc_day"), Result("Tc_night"), Result("SHloss_day"), Result("SHloss_night"),
              Result("SHloss"), Result("LHloss"), Result("RLe_day"), Result("RLe_night"), Result("RLe"),
              Result("RLn_day"), Result("RLn_night"), Result("RLn"), Result("RSa"), Result("RLn_isoth_day"),
              Result("RLn_isoth_night"), Result("RLn_isoth"), Result("RLa_day"), Result("RLa_night"),
              Result("RLa"), Result("Rn_day"), Result("Rn_night"), Result("Rn"), Result("fDay")}},
            {"FPrescribe_RH", {Flag("FPrescribe_RH")}},
        };
    }();
    return blocks;
}

std::string Num(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

std::string Limits(const TField& f)
{
    return (f.loOpen ? "above " + Num(f.lo) + " up to " : Num(f.lo) + " to ") + Num(f.hi);
}

std::optional<TFieldFault> Walk(const std::vector<std::uint8_t>& bytes, const std::vector<TBlock>& blocks,
                                TSetCheck how)
{
    TMemoryStream s(bytes);
    for (const TBlock& b : blocks) {
        const std::int32_t n = s.ReadInt32();
        std::vector<std::uint8_t> rec(std::size_t(n > 0 ? n : 0));
        s.ReadBuffer(rec.data(), rec.size());
        int off = 0;
        std::uint16_t day = 0, month = 0;
        for (const TField& f : b.fields) {
            const int size = KindSize(f);
            if (f.kind == K::F64)
                off = (off + 7) / 8 * 8; // the date is aligned to 8 bytes
            if (off + size > n)
                break;
            const std::uint8_t* p = rec.data() + off;
            off += size;
            double v = 0;
            switch (f.kind) {
            case K::F32: { float x; std::memcpy(&x, p, 4); v = x; break; }
            case K::F64: { std::memcpy(&v, p, 8); break; }
            case K::I32: { std::int32_t x; std::memcpy(&x, p, 4); v = x; break; }
            case K::U16: {
                std::uint16_t x;
                std::memcpy(&x, p, 2);
                (f.name == "dy" ? day : month) = x;
                continue;
            }
            case K::B8: case K::Pad: continue;
            }
            if (!std::isfinite(v))
                return TFieldFault{b.name, f.name, f.label, Num(v), {}};
            if (how == TSetCheck::Ranges && f.ranged
                && (v < f.lo || v > f.hi || (f.loOpen && v == f.lo)))
                return TFieldFault{b.name, f.name, f.label, Num(v), Limits(f)};
        }
        // The day and month place the energy model's day in its fixed year.
        if (std::strcmp(b.name, "FEnv_d") == 0 && !IsValidDate(kSolarYear, month, day)) {
            static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};
            const std::string date = month >= 1 && month <= 12
                ? std::to_string(day) + " " + kMonths[month - 1]
                : "day " + std::to_string(day) + " of month " + std::to_string(month);
            return TFieldFault{b.name, "dy, mn", "Date", date,
                               "a date of " + std::to_string(kSolarYear) + ", the model's year"};
        }
    }
    return std::nullopt;
}

} // namespace

std::string TFieldFault::Message() const
{
    const std::string where = block + (block.size() >= field.size()
                                               && block.compare(block.size() - field.size(), field.size(), field) == 0
                                           ? ""
                                           : "." + field);
    const std::string name = label.empty() ? where : label + " (" + where + ")";
    if (limits.empty())
        return name + " is not a finite number (" + value + ")";
    return name + " is " + value + ", outside its limits: " + limits;
}

std::optional<TFieldFault> CheckSet(const TPcDay& set, TSetCheck how)
{
    TPcDay copy;
    copy.Assign(&set);
    TMemoryStream s;
    copy.SwopTofStream(s, true);
    return Walk(s.Data(), PhysBlocks(), how);
}

std::optional<TFieldFault> CheckSet(const TCX_Energy& set, TSetCheck how)
{
    TCX_Energy copy = set;
    TMemoryStream s;
    copy.SwopTofStream(s, true);
    return Walk(s.Data(), EnergyBlocks(), how);
}

} // namespace cx
