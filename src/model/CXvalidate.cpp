/*
 * Checks a photosynthesis or energy parameter set by serialising a copy of it with SwopTofStream
 * into a memory stream, then walking those bytes against a static layout table. The stream is read
 * as a run of blocks, each an int32 byte count followed by that many bytes. The table lists the
 * blocks and their fields in that same order, so a change to what SwopTofStream writes needs the
 * matching change here. Limits of edited fields come from the control catalogue through Cat. Walk
 * stops at the first non-finite number, out-of-range input or impossible energy date and returns
 * it as a TFieldFault.
 */
#include "model/CXvalidate.h"

#include "model/CXcatalog.h"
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

// One stored field. kind fixes its byte width, and ranged with lo and hi gives limits in stored
// units. label is the caption reported in a fault, and padBytes counts only for K::Pad.
struct TField {
    std::string name;
    K kind;
    bool ranged = false; // checked against lo..hi by the range check
    double lo = 0, hi = 0;
    const char* label = "";
    int padBytes = 0;
};

// One length-prefixed record of the stream; name is what a fault reports, and fields are listed in
// stored order.
struct TBlock {
    const char* name;
    std::vector<TField> fields;
};

// A result or derived float, checked for finiteness only.
TField Result(const char* name) { return {name, K::F32}; }
// A float input whose limits are given here rather than taken from the catalogue.
TField In(const char* name, double lo, double hi, const char* label) { return {name, K::F32, true, lo, hi, label}; }
// A 32-bit integer held to lo..hi, compared as a double.
TField Int(const char* name, double lo, double hi, const char* label) { return {name, K::I32, true, lo, hi, label}; }
// A one-byte flag, which Walk skips.
TField Flag(const char* name) { return {name, K::B8}; }

// A field that a control edits: its limits and label are those of the
// catalogue entry (in stored units).
TField Cat(const std::string& name, const char* id, K kind = K::F32)
{
    // Catalogue limits are divided by the entry's scale to reach stored units: an entry with lo 10
    // and scale 1000 would give a stored lower limit of 0.01.
    const TCatalogEntry* e = FindEntry(id);
    if (!e)
        return {name, kind}; // an id the catalogue lacks: finiteness only (a test walks every id)
    return {name, kind, true, e->lo / e->scale, e->hi / e->scale, e->caption};
}
// Skips n bytes; each Pad here follows one-byte flags and brings the offset back to a multiple of
// 4 (a flag at offset 48 ends at 49, and Pad(3) gives 52).
TField Pad(int n) { return {"", K::Pad, false, 0, 0, "", n}; }

// The byte width by which Walk advances its offset; a zero from the final return would leave the
// offset where it was.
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
// object does not use or derives, need only be finite. page names the
// catalogue's entries of that page ("leaf": "leaf.T", ...).
enum TEnvUse { kLight = 1, kLeaf = 2, kDay = 4 };

// Builds the seven environment fields in stored order, and use picks which are held to the
// catalogue entries of page. Any nonzero use ranges PPF against page.PPF and fs against light.fs;
// kLeaf or kDay also ranges T and C; kDay also ranges Tnight and f_day; PPF_day is never ranged.
// PhysEnv(kLeaf, "leaf") thus ranges leaf.PPF, light.fs, leaf.T and leaf.C. PhysEnv(0, "") ranges
// nothing, so its empty page is never looked up.
std::vector<TField> PhysEnv(int use, const std::string& page)
{
    // The day model also uses the leaf quantities, so leaf tests both bits.
    const bool leaf = use & (kLeaf | kDay), day = use & kDay;
    const auto in = [&](bool ranged, const char* name, const std::string& id) {
        return ranged ? Cat(name, id.c_str()) : Result(name);
    };
    return {in(use != 0, "PPF", page + ".PPF"),
            in(use != 0, "fs", "light.fs"),
            in(leaf, "T", page + ".T"),
            in(day, "Tnight", page + ".Tnight"),
            in(leaf, "C", page + ".C"),
            in(day, "f_day", page + ".f_day"),
            Result("PPF_day")};
}

// Species-dependent leaf parameters: a C3 and a C4 value, one control for both.
void Pair(std::vector<TField>& f, const char* name)
{
    // C3 before C4, as the stream holds them; both fields share the one catalogue entry named
    // name.
    for (const char* sp : {"[C3]", "[C4]"})
        f.push_back(Cat(std::string(name) + sp, name));
}

// The same two names as Pair, checked for finiteness only.
void Unranged(std::vector<TField>& f, const char* name)
{
    for (const char* sp : {"[C3]", "[C4]"})
        f.push_back({std::string(name) + sp, K::F32});
}

// A canopy of the largest leaf area index (10) in layers of 0.1.
constexpr double kMaxLayers = 100;

// Built on the first call by a function-local static, which C++ initialises once even when first
// calls overlap.
const std::vector<TBlock>& PhysBlocks()
{
    static const std::vector<TBlock> blocks = [] {
        // The leaf parameter record: sp_type, lam_al, gam_al, th, then each paired parameter as
        // its [C3] and [C4] fields.
        std::vector<TField> leaf{Int("sp_type", 0, 1, "Species type"), Cat("lam_al", "lam_al"), {"gam_al", K::F32},
                                 Cat("th", "th")};
        Unranged(leaf, "fp_ref");
        Unranged(leaf, "T_ref");
        for (const char* p : {"al_amb_15", "Pm_ref", "T_Pm_mn", "T_Pm_opt_amb", "q_Pm", "gam_Pm", "fp_Pm_mx", "fC_mx",
                              "fC_2Ca", "Rd_ref", "Q10_Rd"})
            Pair(leaf, p);
        // Blocks are listed in the order the stream holds them; a block out of place would read
        // another record's bytes as its own fields.
        return std::vector<TBlock>{
            {"TPcDay.FEnv", PhysEnv(kDay, "day")},
            {"TPcDay.FEnv_growth", PhysEnv(0, "")},
            {"TPcDay.FParams",
             {Cat("Yw", "Yw"), Cat("Yp", "Yp"), Cat("mu_ref", "mu_ref"), Cat("Q10_m", "Q10_m"),
              Cat("sigma_ref", "sigma_ref"), Cat("rho_ref", "rho_ref"), Cat("eta_ref", "eta_ref")}},
            {"TPcDay.FVars",
             {Result("W"), Result("Pg_day"), Result("Pn_day"), Result("dW"), Result("Rm"), Result("Rg"),
              Result("Rd"), Result("Y"), Result("CUE"), Result("CQY"), Result("m_coeff")}},
            {"TPcDay.FLAI", {Cat("FLAI", "day.LAI")}},
            {"TPcDay.Pleaf_top", {Result("Pleaf_top")}},
            {"TPcDay.FNoLayers", {Int("FNoLayers", 0, kMaxLayers, "Number of canopy layers")}},
            {"TPcInst.FEnv", PhysEnv(kLeaf, "canopy")},
            {"TPcInst.FParams",
             {In("fsugar", 0, 1, "Sugar fraction of new growth"), Cat("fp_0", "fp_0"),
              Cat("fp_b", "fp_b"), Cat("fp_n", "fp_n"), Flag("fp_exp"),
              Pad(3)}},
            {"TPcInst.NoLayers", {Int("NoLayers", 0, kMaxLayers, "Number of canopy layers")}},
            {"TPcInst.FLAI", {Cat("FLAI", "canopy.LAI")}},
            {"TPleaf.FEnv", PhysEnv(kLeaf, "leaf")},
            {"TPleaf.FParams", leaf},
            {"TPleaf.Ffp", {Cat("Ffp", "leaf.fp")}},
            {"TLightInterception.FEnv", PhysEnv(kLight, "light")},
            {"TLightInterception.Fk", {Cat("Fk", "k")}},
        };
    }();
    return blocks;
}

// The energy layout, built once. In FEnv_d, dt is the F64 that Walk aligns, dy and mn are kept for
// the date check, and lat is an integer ranged by its catalogue entry.
const std::vector<TBlock>& EnergyBlocks()
{
    static const std::vector<TBlock> blocks = [] {
        return std::vector<TBlock>{
            {"FEnv_s",
             {Cat("JS", "inst.JS"), Cat("Ta", "inst.Ta"), Cat("Cconc", "inst.Cconc"), Cat("c_cover", "inst.c_cover"),
              Cat("u", "inst.u"), Result("ev_a"), Result("ev_sat"), Result("RH"), Cat("P_a", "P_a")}},
            {"FEnv_d",
             {Cat("RS", "daily.RS"), Cat("Tday", "daily.Tday"), Cat("Tnight", "daily.Tnight"),
              Cat("Cconc", "daily.Cconc"), Cat("u", "daily.u"), Result("ev_a"), Result("ev_sat_day"),
              Result("ev_sat_night"), Result("RH_day"), Result("RH_night"), Cat("tau", "daily.tau"), Cat("P_a", "P_a"),
              {"dt", K::F64}, {"dy", K::U16}, {"mn", K::U16}, Cat("lat", "daily.lat", K::I32)}},
            {"FParams",
             {Cat("L", "L"), Cat("k", "k_E"), Cat("alpha", "alpha"), Cat("fLlive", "fLlive"), Cat("hmx", "hmx"),
              Cat("Lh", "Lh"), Cat("glv", "glv"), Result("z_u"), Result("eps_LW"), Result("rho"), Cat("ga0", "ga0"),
              Cat("ga_ref", "ga_ref"), Flag("full_cover"), Pad(3), Result("JS_ref"), Cat("KJ", "KJ"),
              Result("RH_ref"), Cat("RH_ymn", "RH_ymn"), Result("RH_al"), Cat("C_ymn", "C_ymn"), Result("Cmin"),
              Flag("gl_JS_implement"),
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

// Nine significant digits tell any float apart from its neighbours, so a value just outside a
// limit does not print as the limit itself.
std::string Num(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

std::string Limits(const TField& f)
{
    return Num(f.lo) + " to " + Num(f.hi);
}

// Reads each block's whole record before looking at its fields, so the stream always lands on the
// next block's count, whatever the table lists. Fields past the record's stored length go
// unchecked, and record bytes past the listed fields are ignored.
std::optional<TFieldFault> Walk(const std::vector<std::uint8_t>& bytes, const std::vector<TBlock>& blocks,
                                TSetCheck how)
{
    TMemoryStream s(bytes);
    for (const TBlock& b : blocks) {
        // A negative count is taken as an empty record.
        const std::int32_t n = s.ReadInt32();
        std::vector<std::uint8_t> rec(std::size_t(n > 0 ? n : 0));
        s.ReadBuffer(rec.data(), rec.size());
        int off = 0;
        std::uint16_t day = 0, month = 0;
        for (const TField& f : b.fields) {
            const int size = KindSize(f);
            if (f.kind == K::F64)
                off = (off + 7) / 8 * 8; // the date is aligned to 8 bytes
            // A field that would run past the record ends this block's checks; the later fields of
            // the table stay unchecked.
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
            // limits stays empty, which Message takes as the non-finite case.
            if (!std::isfinite(v))
                return TFieldFault{b.name, f.name, f.label, Num(v), {}};
            // A 32-bit field is held to its limits as 32-bit values: a control
            // at its lower end of 0.01 stores float(0.01), just below 0.01.
            const double lo = f.kind == K::F32 ? double(float(f.lo)) : f.lo;
            // A lower limit of 0.01 becomes about 0.0099999998 here, so a stored float(0.01)
            // passes; I32 and F64 values keep the double limits.
            const double hi = f.kind == K::F32 ? double(float(f.hi)) : f.hi;
            // Integrity skips the limits, and unranged fields are never held to them.
            if (how == TSetCheck::Ranges && f.ranged && (v < lo || v > hi))
                return TFieldFault{b.name, f.name, f.label, Num(v), Limits(f)};
        }
        // The day and month place the energy model's day in its fixed year.
        if (std::strcmp(b.name, "FEnv_d") == 0 && !IsValidDate(kSolarYear, month, day)) {
            // The date is checked after all of the block's fields, under Integrity as well as
            // Ranges.
            static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};
            // A month outside 1..12 cannot index the names, so its number is shown instead: day 30
            // of month 2 reads "30 February", and day 5 of month 13 reads "day 5 of month 13".
            const std::string date = month >= 1 && month <= 12
                ? std::to_string(day) + " " + kMonths[month - 1]
                : "day " + std::to_string(day) + " of month " + std::to_string(month);
            // This fault's limits text is not empty, so Message words it as a value outside its
            // limits.
            return TFieldFault{b.name, "dy, mn", "Date", date,
                               "a date of " + std::to_string(kSolarYear) + ", the model's year"};
        }
    }
    return std::nullopt;
}

} // namespace

// The field name is appended unless the block already ends with it. Block "TPcDay.FLAI" with field
// "FLAI" gives "TPcDay.FLAI"; block "FParams" with field "Q10_m" gives "FParams.Q10_m". The test
// compares characters only, so any block whose name ends in the field's text drops the field.
std::string TFieldFault::Message() const
{
    const std::string where = block + (block.size() >= field.size()
                                               && block.compare(block.size() - field.size(), field.size(), field) == 0
                                           ? ""
                                           : "." + field);
    // With a label the result reads "label (where)"; results have no label and show only where.
    const std::string name = label.empty() ? where : label + " (" + where + ")";
    if (limits.empty())
        return name + " is not a finite number (" + value + ")";
    return name + " is " + value + ", outside its limits: " + limits;
}

std::optional<TFieldFault> CheckSet(const TPcDay& set, TSetCheck how)
{
    // Serialises a copy made with Assign rather than the set itself, so the stream write leaves
    // the caller's set untouched.
    TPcDay copy;
    copy.Assign(&set);
    TMemoryStream s;
    copy.SwopTofStream(s, true);
    return Walk(s.Data(), PhysBlocks(), how);
}

std::optional<TFieldFault> CheckSet(const TCX_Energy& set, TSetCheck how)
{
    // As above, with the energy class copied by its copy constructor.
    TCX_Energy copy = set;
    TMemoryStream s;
    copy.SwopTofStream(s, true);
    return Walk(s.Data(), EnergyBlocks(), how);
}

} // namespace cx
