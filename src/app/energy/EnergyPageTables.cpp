/*
 * Builds the energy pages' row tables once and serves them read-only. Each row ties a control name
 * to a catalogue entry, a field accessor of TEnergySetVals, an environment tag and a handler.
 * After the rows are listed, each row's caption, unit, control kind, scale, range and step are
 * filled in from its catalogue entry. EnergyPageTables keeps the result in a function-local
 * static. EnergyPageTable indexes it by TEnergySwop, and FindEnergyRow searches it by control
 * name. The unit-button lists and the month names are further fixed tables for the parameter page
 * and the date boxes.
 */
#include "energy/EnergyPageTables.h"

#include "energy/EnergyWorkspace.h"

#include "model/CXcatalog.h"

#include <deque>
#include <stdexcept>
#include <string>

#include <cstring>

namespace cx {

namespace {

// The field of a row, as a typed accessor of the set's values.
#define F(expr) [](TEnergySetVals& v) -> auto& { return v.expr; }

using enum TEnergyHandler;
// Short aliases of the workspace's environment tags. Rows with tag 0, such as the pressure and
// most parameters, belong to neither environment.
constexpr int TagInst = TEnergyWorkspace::TagInst;
constexpr int TagDaily = TEnergyWorkspace::TagDaily;
constexpr int TagSolar = TEnergyWorkspace::TagSolar;

// If any row names an entry the catalogue lacks, this throws std::logic_error. The first call of
// EnergyPageTables then fails instead of handing out a row with zero limits.
std::vector<TEnergyPageTable> MakeTables()
{
    // The tables must be pushed in TEnergySwop order (EnvS, EnvD, Params), because EnergyPageTable
    // uses the enum's value as the vector index.
    std::vector<TEnergyPageTable> t;
    // The humidity inputs (SSE_E_s_vp, ISE_E_s_rh) follow the pressure and
    // wind speed, the cloud cover comes last.
    t.push_back({.swop = TEnergySwop::EnvS,
                 .rows = {
                     {.name = "SSE_E_s_Js", .entry = "inst.JS", .mx2 = 0, .unitInCaption = true,
                      .field = F(s.JS), .tag = TagInst, .handler = Energy},
                     {.name = "ISE_E_s_Tair", .entry = "inst.Ta", .mx2 = 0,
                      .field = F(s.Ta), .tag = TagInst, .handler = EnvMoist},
                     {.name = "ISE_E_s_Cconc", .entry = "inst.Cconc", .mx2 = 0,
                      .field = F(s.Cconc), .tag = TagInst, .handler = EnvMoist},
                     {.name = "SSE_E_Pa", .entry = "P_a", .mx2 = 0,
                      .field = F(s.P_a), .tag = 0, .handler = Energy},
                     {.name = "SSE_E_s_u", .entry = "inst.u", .mx2 = 0,
                      .field = F(s.u), .tag = TagInst, .handler = Energy},
                     {.name = "ISE_E_s_cloud", .entry = "inst.c_cover", .mx2 = 0,
                      .field = F(s.c_cover), .tag = TagInst, .handler = Energy, .before = TEnergyAlso::Humidity},
                 }});
    // The date, the humidity inputs and the night humidity label are moved
    // by the transfer itself, between the latitude and the end.
    t.push_back({.swop = TEnergySwop::EnvD,
                 .rows = {
                     {.name = "SSE_E_d_Rs", .entry = "daily.RS", .mx2 = 0, .unitInCaption = true,
                      .field = F(d.RS), .tag = TagDaily, .handler = Energy, .after = TEnergyAlso::Pressure},
                     {.name = "ISE_E_d_Tday", .entry = "daily.Tday", .mx2 = 0,
                      .field = F(d.Tday), .tag = TagDaily, .handler = EnvMoist},
                     {.name = "ISE_E_d_Tnight", .entry = "daily.Tnight", .mx2 = 0,
                      .field = F(d.Tnight), .tag = TagDaily, .handler = EnvMoist},
                     {.name = "ISE_E_d_Cconc", .entry = "daily.Cconc", .mx2 = 0,
                      .field = F(d.Cconc), .tag = TagDaily, .handler = EnvMoist},
                     {.name = "SSE_E_d_u", .entry = "daily.u", .mx2 = 0,
                      .field = F(d.u), .tag = TagDaily, .handler = Energy},
                     {.name = "SSE_E_d_tau", .entry = "daily.tau", .mx2 = 0,
                      .field = F(d.tau), .tag = TagSolar, .handler = Solar, .before = TEnergyAlso::Date},
                     {.name = "ISE_E_d_lat", .entry = "daily.lat", .mx2 = 0,
                      .field = F(d.lat), .tag = TagSolar, .handler = Solar},
                 }});
    // Only the leaf-area row sets mx2 (50). Every other row leaves it at 0, so set 2 shares the
    // row's catalogue maximum.
    t.push_back({.swop = TEnergySwop::Params,
                 .rows = {
                     {.name = "ISE_E_alpha", .entry = "alpha", .mx2 = 0,
                      .field = F(p.alpha), .tag = 0, .handler = Params},
                     {.name = "SSE_E_k", .entry = "k_E", .mx2 = 0,
                      .field = F(p.k), .tag = 0, .handler = Params},
                     {.name = "SSE_E_hmx", .entry = "hmx", .mx2 = 0,
                      .field = F(p.hmx), .tag = 0, .handler = Params},
                     {.name = "SSE_Lh", .entry = "Lh", .mx2 = 0,
                      .field = F(p.Lh), .tag = 0, .handler = Params},
                     {.name = "ISE_E_fLlive", .entry = "fLlive", .mx2 = 0,
                      .field = F(p.fLlive), .tag = 0, .handler = Params},
                     {.name = "ISE_E_KJ", .entry = "KJ", .mx2 = 0,
                      .field = F(p.KJ), .tag = 0, .handler = Params},
                     {.name = "ChB_gl_JS_implement", .entry = "gl_JS_implement", .mx2 = 0,
                      .field = F(p.gl_JS_implement), .tag = 0, .handler = None},
                     {.name = "SSE_E_RH_ymn", .entry = "RH_ymn", .mx2 = 0,
                      .field = F(p.RH_ymn), .tag = 0, .handler = Params},
                     {.name = "ChB_gl_RH_implement", .entry = "gl_RH_implement", .mx2 = 0,
                      .field = F(p.gl_RH_implement), .tag = 0, .handler = None},
                     {.name = "SSE_E_C_ymn", .entry = "C_ymn", .mx2 = 0,
                      .field = F(p.C_ymn), .tag = 0, .handler = Params},
                     {.name = "ChB_gl_C_implement", .entry = "gl_C_implement", .mx2 = 0,
                      .field = F(p.gl_C_implement), .tag = 0, .handler = None},
                     // Conductances: shown in either unit.
                     {.name = "SSE_glv", .entry = "glv", .mx2 = 0,
                      .field = F(p.glv), .tag = 0, .handler = Params,
                      .conductance = TEnergyConductance::Leaf, .captionName = "Lbl_leaf_cond"},
                     {.name = "SSE_ga0", .entry = "ga0", .mx2 = 0,
                      .field = F(p.ga0), .tag = 0, .handler = Params,
                      .conductance = TEnergyConductance::Basal, .captionName = "Lbl_BLcond_basal_units"},
                     {.name = "SSE_ga_ref", .entry = "ga_ref", .mx2 = 0,
                      .field = F(p.ga_ref), .tag = 0, .handler = Params,
                      .conductance = TEnergyConductance::Reference, .captionName = "Lbl_BLcond_ref_units"},
                     {.name = "SSE_E_L", .entry = "L", .mx2 = 50,
                      .field = F(p.L), .tag = TagDaily, .handler = Energy},
                 }});
    // What each control shows and allows is its catalogue entry's.
    static std::deque<std::string> captions; // captions that carry their unit, kept for the rows' pointers
    // This second pass overwrites the derived members, so the defaults in TEnergyRow hold only
    // until here.
    for (TEnergyPageTable& page : t)
        for (TEnergyRow& r : page.rows) {
            const TCatalogEntry* e = FindEntry(r.entry);
            if (!e)
                throw std::logic_error(std::string("no catalogue entry ") + r.entry + " for " + r.name);
            // The first match decides the kind. A Flag entry becomes a check box. Otherwise a row
            // whose accessor returns int& is IntField whatever the entry type. Otherwise an
            // Integer entry gets an integer control over a float field, and anything else is Real.
            r.kind = e->type == TValueType::Flag                               ? TEnergyCtl::Flag
                     : std::holds_alternative<TEnergyIntField>(r.field)        ? TEnergyCtl::IntField
                     : e->type == TValueType::Integer                          ? TEnergyCtl::Int
                                                                               : TEnergyCtl::Real;
            // The catalogue values are narrowed to float, the type the spin edits and the model
            // fields use.
            r.scale = float(e->scale);
            r.mn = float(e->lo);
            r.mx = float(e->hi);
            r.step = float(e->step);
            r.label = e->caption;
            r.unit = e->unit;
            // With unitInCaption, a caption "Solar radiation" and unit "J / m2.s" become the label
            // "Solar radiation, J / m2.s". The unit column is then left empty.
            if (r.unitInCaption) {
                // A deque keeps each stored string at a fixed address when more are added, so the
                // c_str pointers held in the rows stay valid. A vector could move them on growth.
                r.label = captions.emplace_back(std::string(e->caption) + ", " + e->unit).c_str();
                r.unit = "";
            }
            // Check boxes have no range or step, so these are zeroed. Their label is replaced by
            // one fixed caption.
            if (r.kind == TEnergyCtl::Flag) {
                // A check box switches its response on beside that response's row.
                r.label = "Implement";
                r.mn = r.mx = r.step = 0;
            }
            // A scale of 0 marks a conductance, whose display factor comes from the unit option
            // (see ConductanceFactor). Its limits stay as read, in mol/m2.s. Its caption comes
            // from the label named by captionName.
            if (r.conductance != TEnergyConductance::None) {
                // Captioned by a label of its own, in the unit the options choose.
                r.label = r.unit = "";
                r.scale = 0;
            }
        }
    return t;
}

#undef F

} // namespace

// Initialised on the first call only. Later calls return the same vector, so row pointers handed
// out stay valid for the program's life.
const std::vector<TEnergyPageTable>& EnergyPageTables()
{
    static const std::vector<TEnergyPageTable> tables = MakeTables();
    return tables;
}

const TEnergyPageTable& EnergyPageTable(TEnergySwop swop)
{
    // There is no bounds check. The index is valid only because MakeTables pushes exactly one
    // table per enumerator, in order.
    return EnergyPageTables()[std::size_t(swop)];
}

// This is a linear strcmp search across all three tables. If a name appeared twice, the first row
// found would win. It returns nullptr when no row matches.
const TEnergyRow* FindEnergyRow(const char* name)
{
    for (const TEnergyPageTable& t : EnergyPageTables())
        for (const TEnergyRow& r : t.rows)
            if (std::strcmp(r.name, name) == 0)
                return &r;
    return nullptr;
}

const std::vector<TEnergyUnitButton>& EnergyInstUnitButtons()
{
    // Each button pairs its caption with a bool member of TCXoptions. This lets the caller read or
    // set the chosen unit through the member pointer.
    static const std::vector<TEnergyUnitButton> b = {
        {.name = "RB_E_params_Es_moles", .caption = "mmol / m2.s", .option = &TCXoptions::Es_moles},
        {.name = "RB_E_params_Es_mass", .caption = "mg / m2.s", .option = &TCXoptions::Es_mass},
    };
    return b;
}

const std::vector<TEnergyUnitButton>& EnergyDailyUnitButtons()
{
    // These are the three daily units in button order: moles, mass, then depth of water per day.
    static const std::vector<TEnergyUnitButton> b = {
        {.name = "RB_E_params_Ed_moles", .caption = "mol / m2.d", .option = &TCXoptions::Ed_moles},
        {.name = "RB_E_params_Ed_mass", .caption = "kg / m2.d", .option = &TCXoptions::Ed_mass},
        {.name = "RB_E_params_Ed_mm", .caption = "mm / d", .option = &TCXoptions::Ed_mm},
    };
    return b;
}

// The array has exactly 12 entries, with index 0 for January. Callers must keep their index within
// 0 to 11.
const char* const* MonthNames()
{
    // The abbreviations are uneven on purpose to match the boxes' texts, for example "Sept" but
    // "Aug", and "March" in full.
    static const char* const names[12] = {"Jan",  "Feb",  "March", "April", "May", "June",
                                          "July", "Aug",  "Sept",  "Oct",   "Nov", "Dec"};
    return names;
}

} // namespace cx
