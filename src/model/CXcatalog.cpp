/*
 * Lists every parameter and environment value that the photosynthesis and energy-balance models
 * expose. Each entry carries its caption, symbol, unit, shown range and step, plus a pair of plain
 * function pointers that read or write one field on a TPcDay or a TCX_Energy. Catalogue builds the
 * list once, and FindEntry and Entries look entries up in it and hand out pointers into that one
 * vector. Values pass in shown units: Shown multiplies the stored value by the entry's scale,
 * SetShown divides by it and rounds through float before the setter runs, and StoredLo and
 * StoredHi convert the range the same way. DefaultShown reads an entry from a freshly made model
 * object, first choosing the species' element for species entries.
 */
#include "model/CXcatalog.h"

#include "model/CXenergy.h"
#include "model/CXnumeric.h"
#include "model/CXphys.h"

#include <cmath>
#include <limits>

namespace cx {

const char* ModelName(TModel m)
{
    // Every TModel value other than Energy is named "photosynthesis".
    return m == TModel::Energy ? "energy" : "photosynthesis";
}

namespace {

// Unit strings shared by many entries below; the escapes name the micro and degree signs.
constexpr const char* kUmolS = "\u00b5mol / m2.s";
constexpr const char* kDegC = "\u00b0C";
constexpr const char* kPpm = "\u00b5mol / mol";

// Species-dependent leaf parameters: the element of the set's species.
int Sp(const TPcDay& d)
{
    // Any sp_type other than 1 selects element 0, so the index is always 0 or 1, whatever the
    // record holds.
    return d.PcInst.Pleaf.GetParams().sp_type == 1 ? 1 : 0;
}

// Accessors of the records, each a captureless lambda so that an entry holds
// plain function pointers. F is the field's expression on the record r.
#define LEAF_SP(f)                                                                                                   \
    .getPhys = [](const TPcDay& d) { return double(d.PcInst.Pleaf.GetParams().f[Sp(d)]); },                          \
    .setPhys = [](TPcDay& d, double v) {                                                                             \
        TPleaf_Params r = d.PcInst.Pleaf.GetParams();                                                                \
        r.f[Sp(d)] = float(v);                                                                                       \
        d.PcInst.Pleaf.SetParams(r);                                                                                 \
    }
#define LEAF(f)                                                                                                      \
    .getPhys = [](const TPcDay& d) { return double(d.PcInst.Pleaf.GetParams().f); },                                 \
    .setPhys = [](TPcDay& d, double v) {                                                                             \
        TPleaf_Params r = d.PcInst.Pleaf.GetParams();                                                                \
        r.f = float(v);                                                                                              \
        d.PcInst.Pleaf.SetParams(r);                                                                                 \
    }
// The canopy's own parameter record on PcInst (the protein profile), read and written whole in the
// same way.
#define PROFILE(f)                                                                                                   \
    .getPhys = [](const TPcDay& d) { return double(d.PcInst.GetParams().f); },                                       \
    .setPhys = [](TPcDay& d, double v) {                                                                             \
        TPcInst_Params r = d.PcInst.GetParams();                                                                     \
        r.f = float(v);                                                                                              \
        d.PcInst.SetParams(r);                                                                                       \
    }
// The day object's own parameter record (growth, partitioning and maintenance), reached on d
// itself rather than through PcInst.
#define DAY(f)                                                                                                       \
    .getPhys = [](const TPcDay& d) { return double(d.GetParams().f); },                                              \
    .setPhys = [](TPcDay& d, double v) {                                                                             \
        TPcDay_Params r = d.GetParams();                                                                             \
        r.f = float(v);                                                                                              \
        d.SetParams(r);                                                                                              \
    }
// The environment records of the pages: the light interception's, the
// leaf's, the canopy's and the day's (each model object keeps its own).
#define ENV(obj, f)                                                                                                  \
    .getPhys = [](const TPcDay& d) { return double(d.obj GetEnv().f); },                                             \
    .setPhys = [](TPcDay& d, double v) {                                                                             \
        TPhys_env e = d.obj GetEnv();                                                                                \
        e.f = float(v);                                                                                              \
        d.obj SetEnv(e);                                                                                             \
    }
// Energy-balance parameters. The value is converted with decltype to the field's declared type, so
// the same macro serves whatever type each field has, the Flag entries included. For an integral
// field, that conversion truncates: 2.7 gives 2.
#define E_PARAM(f)                                                                                                   \
    .getEnergy = [](const TCX_Energy& x) { return double(x.GetParams().f); },                                        \
    .setEnergy = [](TCX_Energy& x, double v) {                                                                       \
        TCX_E_params r = x.GetParams();                                                                              \
        r.f = decltype(r.f)(v);                                                                                      \
        x.SetParams(r);                                                                                              \
    }
// The energy balance's instantaneous environment record; every field reached through this macro is
// set through float.
#define E_INST(f)                                                                                                    \
    .getEnergy = [](const TCX_Energy& x) { return double(x.GetEnv_s().f); },                                         \
    .setEnergy = [](TCX_Energy& x, double v) {                                                                       \
        TCX_E_env_s r = x.GetEnv_s();                                                                                \
        r.f = float(v);                                                                                              \
        x.SetEnv_s(r);                                                                                               \
    }
// The daily environment record, converted to each field's declared type, as E_PARAM does.
#define E_DAILY(f)                                                                                                   \
    .getEnergy = [](const TCX_Energy& x) { return double(x.GetEnv_d().f); },                                         \
    .setEnergy = [](TCX_Energy& x, double v) {                                                                       \
        TCX_E_env_d r = x.GetEnv_d();                                                                                \
        r.f = decltype(r.f)(v);                                                                                      \
        x.SetEnv_d(r);                                                                                               \
    }

using enum TModel;
using enum TEntryKind;
using enum TValueType;

// Builds the list in the order Entries later returns it. ENV's first argument is the path to the
// object with a trailing dot, or empty for the day itself: ENV(PcInst.LI., PPF) reads
// d.PcInst.LI.GetEnv().PPF, and ENV(, C) reads d.GetEnv().C. lo, hi and step are in shown units,
// that is, the stored value times scale. For example, a stored fp_0 of 0.2 shows as 20 %, and a
// day length stored as 0.5 of the day shows as 12 hours with scale 24.
std::vector<TCatalogEntry> MakeCatalogue()
{
    // FindEntry returns the first entry with a given id, so an id repeated here would leave the
    // later entry reachable only through Entries. Energy entries leave getPhys and setPhys empty,
    // and photosynthesis entries leave getEnergy and setEnergy empty. An entry handed the other
    // model's object therefore reads as NaN and refuses to be set.
    return {
        // ---------------------------------------------------- photosynthesis parameters
        // Light interception: PPF decays as exp(-k L) down the canopy.
        {.id = "k", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Extinction coefficient, k", .symbol = "k", .unit = "", .scale = 1,
         .lo = 0.1, .hi = 1, .step = 0.1, .species = false,
         .getPhys = [](const TPcDay& d) { return double(d.PcInst.LI.Getk()); },
         .setPhys = [](TPcDay& d, double v) { d.PcInst.LI.Setk(float(v)); }},
        // The leaf's light response, its CO2, temperature and protein responses.
        {.id = "Pm_ref", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Pmx at reference conditions", .symbol = "Pm,ref", .unit = kUmolS, .scale = 1,
         .lo = 0, .hi = 100, .step = 1, .species = true, LEAF_SP(Pm_ref)},
        {.id = "al_amb_15", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "PE at ambient CO2, 15 \u00b0C", .symbol = "\u03b1amb,15", .unit = "mmol / mol", .scale = 1000,
         .lo = 0, .hi = 100, .step = 1, .species = true, LEAF_SP(al_amb_15)},
        {.id = "th", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Curvature, \u03b8", .symbol = "\u03b8", .unit = "", .scale = 1,
         .lo = 0, .hi = 1, .step = 0.1, .species = false, LEAF(th)},
        {.id = "Rd_ref", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Respiration at reference", .symbol = "Rd,ref", .unit = kUmolS, .scale = 1,
         .lo = 0, .hi = 100, .step = 0.1, .species = true, LEAF_SP(Rd_ref)},
        {.id = "Q10_Rd", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Q10 of respiration", .symbol = "Q10,Rd", .unit = "", .scale = 1,
         .lo = 1, .hi = 3, .step = 0.1, .species = true, LEAF_SP(Q10_Rd)},
        {.id = "fC_2Ca", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "CO2 function at twice ambient, fC,2Ca", .symbol = "fC,2Ca", .unit = "", .scale = 1,
         .lo = 1.1, .hi = 1.9, .step = 0.1, .species = true, LEAF_SP(fC_2Ca)},
        // The control's range follows fC,2Ca, from fC,2Ca + 0.1 up to
        // fC,2Ca / (2 - fC,2Ca), where the CO2 function's curvature reaches 0:
        // at most 19. The C4 default (1.05) lies below the lower end of that
        // range, so the range from below is 1.
        {.id = "fC_mx", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "CO2 function at saturating CO2, fC,mx", .symbol = "fC,mx", .unit = "", .scale = 1,
         .lo = 1, .hi = 19, .step = 0.1, .species = true, LEAF_SP(fC_mx)},
        {.id = "T_Pm_mn", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Minimum temperature", .symbol = "TPm,mn", .unit = kDegC, .scale = 1,
         .lo = -10, .hi = 40, .step = 1, .species = true, LEAF_SP(T_Pm_mn)},
        {.id = "T_Pm_opt_amb", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Optimum temperature, ambient CO2", .symbol = "TPm,opt,amb", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 50, .step = 1, .species = true, LEAF_SP(T_Pm_opt_amb)},
        // q divides in the temperature response: it starts one step above 0.
        {.id = "q_Pm", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Temperature curvature, q", .symbol = "q", .unit = "", .scale = 1,
         .lo = 0.1, .hi = 10, .step = 0.1, .species = true, LEAF_SP(q_Pm)},
        {.id = "gam_Pm", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "CO2 shift of optimum, \u03b3", .symbol = "\u03b3", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 100, .step = 1, .species = true, LEAF_SP(gam_Pm)},
        {.id = "fp_Pm_mx", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Saturating protein content", .symbol = "fp,Pm,mx", .unit = "%", .scale = 100,
         .lo = 1, .hi = 60, .step = 1, .species = true, LEAF_SP(fp_Pm_mx)},
        {.id = "lam_al", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "PE temperature response, \u03bb", .symbol = "\u03bb", .unit = "/ \u00b0C", .scale = 1,
         .lo = 0, .hi = 0.03, .step = 0.001, .species = false, LEAF(lam_al)},
        // The protein profile through the canopy.
        {.id = "fp_0", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Protein at top, fp,0", .symbol = "fp,0", .unit = "%", .scale = 100,
         .lo = 0, .hi = 60, .step = 1, .species = false, PROFILE(fp_0)},
        {.id = "fp_b", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Minimum protein, fp,b", .symbol = "fp,b", .unit = "%", .scale = 100,
         .lo = 5, .hi = 60, .step = 1, .species = false, PROFILE(fp_b)},
        {.id = "fp_n", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Profile curvature, fp,n", .symbol = "fp,n", .unit = "", .scale = 1,
         .lo = 0.5, .hi = 50, .step = 0.1, .species = false, PROFILE(fp_n)},
        // Growth and respiration of the shoot. Maintenance respiration scales
        // with Q10 raised to (T - 20) / 10; a Q10 below 1 would make it fall
        // as it warms, so the range starts at 1, as that of leaf respiration.
        {.id = "sigma_ref", .model = Photosynthesis, .kind = Parameter, .type = Integer,
         .caption = "Specific leaf area, \u03c3ref", .symbol = "\u03c3ref", .unit = "m2 / kg", .scale = 1,
         .lo = 1, .hi = 100, .step = 1, .species = false, DAY(sigma_ref)},
        {.id = "rho_ref", .model = Photosynthesis, .kind = Parameter, .type = Integer,
         .caption = "Leaf fraction of shoot, \u03c1ref", .symbol = "\u03c1ref", .unit = "%", .scale = 100,
         .lo = 1, .hi = 100, .step = 1, .species = false, DAY(rho_ref)},
        {.id = "eta_ref", .model = Photosynthesis, .kind = Parameter, .type = Integer,
         .caption = "Shoot partitioning, \u03b7ref", .symbol = "\u03b7ref", .unit = "%", .scale = 100,
         .lo = 1, .hi = 100, .step = 1, .species = false, DAY(eta_ref)},
        {.id = "Yw", .model = Photosynthesis, .kind = Parameter, .type = Integer,
         .caption = "Wall growth efficiency, Yw", .symbol = "Yw", .unit = "%", .scale = 100,
         .lo = 10, .hi = 100, .step = 1, .species = false, DAY(Yw)},
        {.id = "Yp", .model = Photosynthesis, .kind = Parameter, .type = Integer,
         .caption = "Protein growth efficiency, Yp", .symbol = "Yp", .unit = "%", .scale = 100,
         .lo = 10, .hi = 100, .step = 1, .species = false, DAY(Yp)},
        {.id = "mu_ref", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Maintenance coefficient, \u00b5ref", .symbol = "\u00b5ref", .unit = "% / d", .scale = 100,
         .lo = 0, .hi = 50, .step = 0.1, .species = false, DAY(mu_ref)},
        {.id = "Q10_m", .model = Photosynthesis, .kind = Parameter, .type = Real,
         .caption = "Q10 of maintenance", .symbol = "Q10,m", .unit = "", .scale = 1,
         .lo = 1, .hi = 5, .step = 0.1, .species = false, DAY(Q10_m)},

        // ---------------------------------------------------- photosynthesis environment
        // Light interception may be drawn for brighter light than the
        // processes (PPF up to 10000).
        {.id = "light.PPF", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "PPF", .symbol = "I0", .unit = kUmolS, .scale = 1,
         .lo = 0, .hi = 10000, .step = 10, .species = false, ENV(PcInst.LI., PPF)},
        {.id = "light.fs", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "Direct fraction of PPF", .symbol = "fs", .unit = "%", .scale = 100,
         .lo = 0, .hi = 100, .step = 1, .species = false, ENV(PcInst.LI., fs)},
        {.id = "leaf.PPF", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "PPF", .symbol = "I", .unit = kUmolS, .scale = 1,
         .lo = 0, .hi = 5000, .step = 10, .species = false, ENV(PcInst.Pleaf., PPF)},
        {.id = "leaf.T", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "Temperature", .symbol = "T", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 50, .step = 1, .species = false, ENV(PcInst.Pleaf., T)},
        {.id = "leaf.C", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "CO2", .symbol = "C", .unit = kPpm, .scale = 1,
         .lo = 100, .hi = 5000, .step = 10, .species = false, ENV(PcInst.Pleaf., C)},
        {.id = "leaf.fp", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "Leaf protein", .symbol = "fp", .unit = "%", .scale = 100,
         .lo = 5, .hi = 80, .step = 1, .species = false,
         .getPhys = [](const TPcDay& d) { return double(d.PcInst.Pleaf.Getfp()); },
         .setPhys = [](TPcDay& d, double v) { d.PcInst.Pleaf.Setfp(float(v)); }},
        {.id = "canopy.PPF", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "PPF", .symbol = "I0", .unit = kUmolS, .scale = 1,
         .lo = 0, .hi = 5000, .step = 10, .species = false, ENV(PcInst., PPF)},
        {.id = "canopy.T", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "Temperature", .symbol = "T", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 50, .step = 1, .species = false, ENV(PcInst., T)},
        {.id = "canopy.C", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "CO2", .symbol = "C", .unit = kPpm, .scale = 1,
         .lo = 100, .hi = 5000, .step = 10, .species = false, ENV(PcInst., C)},
        {.id = "canopy.LAI", .model = Photosynthesis, .kind = Environment, .type = Real,
         .caption = "Leaf area index", .symbol = "L", .unit = "", .scale = 1,
         .lo = 0, .hi = 10, .step = 1, .species = false,
         .getPhys = [](const TPcDay& d) { return double(d.PcInst.GetLAI()); },
         .setPhys = [](TPcDay& d, double v) { d.PcInst.SetLAI(float(v)); }},
        {.id = "day.f_day", .model = Photosynthesis, .kind = Environment, .type = Real,
         .caption = "Day length", .symbol = "fday", .unit = "hours", .scale = 24,
         .lo = 0, .hi = 24, .step = 1, .species = false, ENV(, f_day)},
        {.id = "day.PPF", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "PPF", .symbol = "I0", .unit = kUmolS, .scale = 1,
         .lo = 0, .hi = 5000, .step = 10, .species = false, ENV(, PPF)},
        {.id = "day.T", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "Day temperature", .symbol = "Tday", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 50, .step = 1, .species = false, ENV(, T)},
        {.id = "day.Tnight", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "Night temperature", .symbol = "Tnight", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 50, .step = 1, .species = false, ENV(, Tnight)},
        {.id = "day.C", .model = Photosynthesis, .kind = Environment, .type = Integer,
         .caption = "CO2", .symbol = "C", .unit = kPpm, .scale = 1,
         .lo = 100, .hi = 5000, .step = 10, .species = false, ENV(, C)},
        {.id = "day.LAI", .model = Photosynthesis, .kind = Environment, .type = Real,
         .caption = "Leaf area index", .symbol = "L", .unit = "", .scale = 1,
         .lo = 0, .hi = 10, .step = 1, .species = false,
         .getPhys = [](const TPcDay& d) { return double(d.GetLAI()); },
         .setPhys = [](TPcDay& d, double v) { d.SetLAI(float(v)); }},

        // ---------------------------------------------------- energy balance parameters
        {.id = "alpha", .model = Energy, .kind = Parameter, .type = Integer,
         .caption = "Reflection coefficient", .symbol = "\u03b1", .unit = "%", .scale = 100,
         .lo = 0, .hi = 100, .step = 1, .species = false, E_PARAM(alpha)},
        // The energy balance's extinction coefficient; "k" names that of
        // the photosynthesis model.
        {.id = "k_E", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "Extinction coefficient", .symbol = "k", .unit = "", .scale = 1,
         .lo = 0.1, .hi = 1, .step = 0.1, .species = false, E_PARAM(k)},
        {.id = "hmx", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "Maximum canopy height", .symbol = "hmx", .unit = "m", .scale = 1,
         .lo = 0.01, .hi = 10, .step = 0.1, .species = false, E_PARAM(hmx)},
        {.id = "Lh", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "LAI at half maximum height", .symbol = "Lh", .unit = "", .scale = 1,
         .lo = 0.01, .hi = 10, .step = 0.1, .species = false, E_PARAM(Lh)},
        {.id = "fLlive", .model = Energy, .kind = Parameter, .type = Integer,
         .caption = "Live leaf fraction", .symbol = "fL,live", .unit = "%", .scale = 100,
         .lo = 0, .hi = 100, .step = 1, .species = false, E_PARAM(fLlive)},
        // The irradiance response J / (J + KJ) is half its high-light value
        // at J = KJ, and 0 / 0 in the dark when KJ is 0: KJ starts one step
        // above.
        {.id = "KJ", .model = Energy, .kind = Parameter, .type = Integer,
         .caption = "Half-saturation irradiance, KJ", .symbol = "KJ", .unit = "J / m2.s", .scale = 1,
         .lo = 10, .hi = 1000, .step = 10, .species = false, E_PARAM(KJ)},
        {.id = "gl_JS_implement", .model = Energy, .kind = Parameter, .type = Flag,
         .caption = "Irradiance response of the stomata", .symbol = "", .unit = "", .scale = 1,
         .lo = 0, .hi = 1, .step = 1, .species = false, E_PARAM(gl_JS_implement)},
        {.id = "RH_ymn", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "Scale factor at zero RH", .symbol = "yRH,mn", .unit = "", .scale = 1,
         .lo = 0, .hi = 1, .step = 0.1, .species = false, E_PARAM(RH_ymn)},
        {.id = "gl_RH_implement", .model = Energy, .kind = Parameter, .type = Flag,
         .caption = "Humidity response of the stomata", .symbol = "", .unit = "", .scale = 1,
         .lo = 0, .hi = 1, .step = 1, .species = false, E_PARAM(gl_RH_implement)},
        {.id = "C_ymn", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "Scale factor at high CO2", .symbol = "yC,mn", .unit = "", .scale = 1,
         .lo = 0, .hi = 1, .step = 0.1, .species = false, E_PARAM(C_ymn)},
        {.id = "gl_C_implement", .model = Energy, .kind = Parameter, .type = Flag,
         .caption = "CO2 response of the stomata", .symbol = "", .unit = "", .scale = 1,
         .lo = 0, .hi = 1, .step = 1, .species = false, E_PARAM(gl_C_implement)},
        // Conductances are stored in mol / m2.s; the pages show them in the
        // unit the options choose.
        {.id = "glv", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "Leaf stomatal conductance", .symbol = "gl", .unit = "mol / m2.s", .scale = 1,
         .lo = 0, .hi = 10, .step = 0.01, .species = false, E_PARAM(glv)},
        {.id = "ga0", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "Boundary-layer conductance at zero wind or height", .symbol = "ga0", .unit = "mol / m2.s",
         .scale = 1, .lo = 0, .hi = 100, .step = 0.1, .species = false, E_PARAM(ga0)},
        {.id = "ga_ref", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "Boundary-layer conductance at 2 m/s and 0.3 m height", .symbol = "ga,ref",
         .unit = "mol / m2.s", .scale = 1, .lo = 0, .hi = 100, .step = 0.1, .species = false, E_PARAM(ga_ref)},
        {.id = "L", .model = Energy, .kind = Parameter, .type = Real,
         .caption = "Leaf area index", .symbol = "L", .unit = "", .scale = 1,
         .lo = 1, .hi = 20, .step = 1, .species = false, E_PARAM(L)},

        // ---------------------------------------------------- energy balance environment
        {.id = "inst.JS", .model = Energy, .kind = Environment, .type = Real,
         .caption = "Solar radiation", .symbol = "JS", .unit = "J / m2.s", .scale = 1,
         .lo = 0, .hi = 2000, .step = 10, .species = false, E_INST(JS)},
        {.id = "inst.Ta", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "Air temperature", .symbol = "Ta", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 50, .step = 1, .species = false, E_INST(Ta)},
        {.id = "inst.Cconc", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "CO2 concentration", .symbol = "C", .unit = "ppm", .scale = 1,
         .lo = 300, .hi = 2000, .step = 10, .species = false, E_INST(Cconc)},
        // The vapour pressure deficit is divided by the air pressure, so the
        // pressure starts at 1 kPa. One pressure for the instant and the day.
        {.id = "P_a", .model = Energy, .kind = Environment, .type = Real,
         .caption = "Atmospheric pressure", .symbol = "Pa", .unit = "kPa", .scale = 1,
         .lo = 1, .hi = 500, .step = 1, .species = false,
         .getEnergy = [](const TCX_Energy& x) { return double(x.GetEnv_s().P_a); },
         .setEnergy = [](TCX_Energy& x, double v) {
             // The getter reads the pressure from the instantaneous record only, while the setter
             // writes both records so that the daily calculation gets the same pressure. A
             // different value already in the daily record is neither shown nor kept once this
             // setter runs.
             TCX_E_env_s s = x.GetEnv_s();
             s.P_a = float(v);
             x.SetEnv_s(s);
             TCX_E_env_d d = x.GetEnv_d();
             d.P_a = float(v);
             x.SetEnv_d(d);
         }},
        {.id = "inst.u", .model = Energy, .kind = Environment, .type = Real,
         .caption = "Windspeed", .symbol = "u", .unit = "m/s", .scale = 1,
         .lo = 1, .hi = 50, .step = 1, .species = false, E_INST(u)},
        {.id = "inst.ev_a", .model = Energy, .kind = Environment, .type = Real,
         .caption = "Vapour pressure", .symbol = "ea", .unit = "kPa", .scale = 1,
         .lo = 0.1, .hi = 10, .step = 0.1, .species = false, E_INST(ev_a)},
        {.id = "inst.RH", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "Relative humidity", .symbol = "RH", .unit = "%", .scale = 100,
         .lo = 0, .hi = 100, .step = 1, .species = false, E_INST(RH)},
        {.id = "inst.c_cover", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "Cloud cover", .symbol = "c", .unit = "%", .scale = 100,
         .lo = 0, .hi = 100, .step = 1, .species = false, E_INST(c_cover)},
        {.id = "daily.RS", .model = Energy, .kind = Environment, .type = Real,
         .caption = "Solar radiation", .symbol = "RS", .unit = "MJ / m2.d", .scale = 1e-6,
         .lo = 0, .hi = 100, .step = 1, .species = false, E_DAILY(RS)},
        {.id = "daily.Tday", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "Day temperature", .symbol = "Tday", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 50, .step = 1, .species = false, E_DAILY(Tday)},
        {.id = "daily.Tnight", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "Night temperature", .symbol = "Tnight", .unit = kDegC, .scale = 1,
         .lo = 0, .hi = 50, .step = 1, .species = false, E_DAILY(Tnight)},
        {.id = "daily.Cconc", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "CO2 concentration", .symbol = "C", .unit = "ppm", .scale = 1,
         .lo = 300, .hi = 2000, .step = 10, .species = false, E_DAILY(Cconc)},
        {.id = "daily.u", .model = Energy, .kind = Environment, .type = Real,
         .caption = "Windspeed", .symbol = "u", .unit = "m/s", .scale = 1,
         .lo = 1, .hi = 50, .step = 1, .species = false, E_DAILY(u)},
        {.id = "daily.ev_a", .model = Energy, .kind = Environment, .type = Real,
         .caption = "Vapour pressure", .symbol = "ea", .unit = "kPa", .scale = 1,
         .lo = 0.1, .hi = 10, .step = 0.1, .species = false, E_DAILY(ev_a)},
        {.id = "daily.RH_day", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "Day relative humidity", .symbol = "RHday", .unit = "%", .scale = 100,
         .lo = 0, .hi = 100, .step = 1, .species = false, E_DAILY(RH_day)},
        // The day's radiation is measured against the clear-sky radiation,
        // which a transmissivity of 0 makes 0: it starts one step above.
        {.id = "daily.tau", .model = Energy, .kind = Environment, .type = Real,
         .caption = "Atmospheric transmissivity, \u03c4", .symbol = "\u03c4", .unit = "", .scale = 1,
         .lo = 0.01, .hi = 1, .step = 0.01, .species = false, E_DAILY(tau)},
        {.id = "daily.lat", .model = Energy, .kind = Environment, .type = Integer,
         .caption = "Latitude", .symbol = "\u03c6", .unit = "\u00b0", .scale = 1,
         .lo = -60, .hi = 60, .step = 1, .species = false, E_DAILY(lat)},
    };
}

#undef LEAF_SP
#undef LEAF
#undef PROFILE
#undef DAY
#undef ENV
#undef E_PARAM
#undef E_INST
#undef E_DAILY

} // namespace

// Only Real entries get decimals, as many as DecimalsForStep gives for their step (λ's step of
// 0.001, for instance). Integer and Flag entries show whole numbers.
int TCatalogEntry::Decimals() const
{
    return type == Real ? DecimalsForStep(step) : 0;
}

// The lower end of the range in stored units, rounded through float just as SetShown rounds a
// value. A stored bound therefore equals what setting lo would store: fp_b's 5 % becomes
// float(0.05), about 0.0500000007, not the double 0.05.
double TCatalogEntry::StoredLo() const
{
    return double(float(lo / scale));
}

// The upper end, converted the same way: fC_mx's 19 with scale 1 stays 19, and daily.RS's 100 MJ
// with scale 1e-6 becomes 1e8 J.
double TCatalogEntry::StoredHi() const
{
    return double(float(hi / scale));
}

double TCatalogEntry::Shown(const TPcDay& d) const
{
    // NaN for an entry without a photosynthesis getter, which means an energy-balance entry.
    // Otherwise the result is the stored float times scale, so a stored leaf protein of 0.25 shows
    // as 25.
    return getPhys ? getPhys(d) * scale : std::numeric_limits<double>::quiet_NaN();
}

double TCatalogEntry::Shown(const TCX_Energy& e) const
{
    // The energy counterpart: NaN for a photosynthesis entry, otherwise the stored value times
    // scale, so a stored RH of 0.6 shows as 60.
    return getEnergy ? getEnergy(e) * scale : std::numeric_limits<double>::quiet_NaN();
}

bool TCatalogEntry::SetShown(TPcDay& d, double shown) const
{
    // An energy-balance entry has no photosynthesis setter, so the result is false and d is left
    // untouched.
    if (!setPhys)
        return false;
    // The shown value goes back to stored units and through float before the setter runs, so
    // setting day length to 12 hours stores 0.5. Nothing here checks the value against lo..hi.
    setPhys(d, double(float(shown / scale)));
    return true;
}

bool TCatalogEntry::SetShown(TCX_Energy& e, double shown) const
{
    if (!setEnergy)
        return false;
    // The same conversion for the energy balance: a cloud cover of 40 % stores float(0.4), and a
    // Flag entry with scale 1 stores the shown value as given.
    setEnergy(e, double(float(shown / scale)));
    return true;
}

const std::vector<TCatalogEntry>& Catalogue()
{
    // A function-local static is built on the first call only; the language makes that
    // initialisation run once even when several threads call. The vector never changes afterwards,
    // so the returned reference and every pointer that FindEntry and Entries hand out stay valid
    // for the rest of the program.
    static const std::vector<TCatalogEntry> c = MakeCatalogue();
    return c;
}

const TCatalogEntry* FindEntry(std::string_view id)
{
    // A linear search in catalogue order. An id that no entry has gives nullptr, so callers must
    // test the result before using it.
    for (const TCatalogEntry& e : Catalogue())
        if (id == e.id)
            return &e;
    return nullptr;
}

std::vector<const TCatalogEntry*> Entries(TModel model, TEntryKind kind)
{
    std::vector<const TCatalogEntry*> r;
    // Entries keep the catalogue's order, so a list built from them follows MakeCatalogue's order.
    // When no entry matches the model and kind, the result is an empty vector.
    for (const TCatalogEntry& e : Catalogue())
        if (e.model == model && e.kind == kind)
            r.push_back(&e);
    return r;
}

double DefaultShown(const TCatalogEntry& e, int sp)
{
    // Energy entries are read from a new TCX_Energy constructed with true; sp plays no part for
    // them.
    if (e.model == TModel::Energy)
        return e.Shown(TCX_Energy(true));
    // A default TPcDay is made anew on each call, so each default read costs one model
    // construction.
    TPcDay d;
    // Only species entries depend on sp: the leaf's parameter record is switched to the requested
    // species so that Sp picks its element. An sp of 1 selects element 1, and any other value, 2
    // or -1 included, selects element 0.
    if (e.species) {
        TPleaf_Params p = d.PcInst.Pleaf.GetParams();
        p.sp_type = sp == 1 ? 1 : 0;
        d.PcInst.Pleaf.SetParams(p);
    }
    // Non-species entries are read as the default object holds them, whatever sp is.
    return e.Shown(d);
}

} // namespace cx
