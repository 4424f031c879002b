#include "energy/EnergyPageTables.h"

#include "energy/EnergyWorkspace.h"

#include <cstring>

namespace cx {

namespace {

// The field of a row, as a typed accessor of the set's values.
#define F(expr) [](TEnergySetVals& v) -> auto& { return v.expr; }

using enum TEnergyHandler;
constexpr int TagInst = TEnergyWorkspace::TagInst;
constexpr int TagDaily = TEnergyWorkspace::TagDaily;
constexpr int TagSolar = TEnergyWorkspace::TagSolar;

std::vector<TEnergyPageTable> MakeTables()
{
    std::vector<TEnergyPageTable> t;
    // The humidity inputs (SSE_E_s_vp, ISE_E_s_rh) follow the pressure and
    // wind speed, the cloud cover comes last. The vapour pressure deficit is
    // divided by the air pressure, so the pressure starts at 1 kPa.
    t.push_back({.swop = TEnergySwop::EnvS,
                 .rows = {
                     {.name = "SSE_E_s_Js", .label = "Solar radiation, J / m2.s", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 0, .mx = 2000, .step = 10, .mx2 = 0,
                      .field = F(s.JS), .tag = TagInst, .handler = Energy},
                     {.name = "ISE_E_s_Tair", .label = "Air temperature", .unit = "\u00b0C",
                      .kind = TEnergyCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1, .mx2 = 0,
                      .field = F(s.Ta), .tag = TagInst, .handler = EnvMoist},
                     {.name = "ISE_E_s_Cconc", .label = "CO2 concentration", .unit = "ppm",
                      .kind = TEnergyCtl::Int, .scale = 1, .mn = 300, .mx = 2000, .step = 10, .mx2 = 0,
                      .field = F(s.Cconc), .tag = TagInst, .handler = EnvMoist},
                     {.name = "SSE_E_Pa", .label = "Atmospheric pressure", .unit = "kPa",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 1, .mx = 500, .step = 1, .mx2 = 0,
                      .field = F(s.P_a), .tag = 0, .handler = Energy},
                     {.name = "SSE_E_s_u", .label = "Windspeed", .unit = "m/s",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 1, .mx = 50, .step = 1, .mx2 = 0,
                      .field = F(s.u), .tag = TagInst, .handler = Energy},
                     {.name = "ISE_E_s_cloud", .label = "Cloud cover", .unit = "%",
                      .kind = TEnergyCtl::Int, .scale = 100, .mn = 0, .mx = 100, .step = 1, .mx2 = 0,
                      .field = F(s.c_cover), .tag = TagInst, .handler = Energy, .before = TEnergyAlso::Humidity},
                 }});
    // The date, the humidity inputs and the night humidity label are moved
    // by the transfer itself, between the latitude and the end. The day's
    // radiation is measured against the clear-sky radiation, which a
    // transmissivity of 0 makes 0: it starts at one step above.
    t.push_back({.swop = TEnergySwop::EnvD,
                 .rows = {
                     {.name = "SSE_E_d_Rs", .label = "Solar radiation, MJ / m2.d", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 1e-6f, .mn = 0, .mx = 100, .step = 1, .mx2 = 0,
                      .field = F(d.RS), .tag = TagDaily, .handler = Energy, .after = TEnergyAlso::Pressure},
                     {.name = "ISE_E_d_Tday", .label = "Day temperature", .unit = "\u00b0C",
                      .kind = TEnergyCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1, .mx2 = 0,
                      .field = F(d.Tday), .tag = TagDaily, .handler = EnvMoist},
                     {.name = "ISE_E_d_Tnight", .label = "Night temperature", .unit = "\u00b0C",
                      .kind = TEnergyCtl::Int, .scale = 1, .mn = 0, .mx = 50, .step = 1, .mx2 = 0,
                      .field = F(d.Tnight), .tag = TagDaily, .handler = EnvMoist},
                     {.name = "ISE_E_d_Cconc", .label = "CO2 concentration", .unit = "ppm",
                      .kind = TEnergyCtl::Int, .scale = 1, .mn = 300, .mx = 2000, .step = 10, .mx2 = 0,
                      .field = F(d.Cconc), .tag = TagDaily, .handler = EnvMoist},
                     {.name = "SSE_E_d_u", .label = "Windspeed", .unit = "m/s",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 1, .mx = 50, .step = 1, .mx2 = 0,
                      .field = F(d.u), .tag = TagDaily, .handler = Energy},
                     {.name = "SSE_E_d_tau", .label = "Atmospheric transmissivity, \u03c4", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 0.01f, .mx = 1, .step = 0.01f, .mx2 = 0,
                      .field = F(d.tau), .tag = TagSolar, .handler = Solar, .before = TEnergyAlso::Date},
                     {.name = "ISE_E_d_lat", .label = "Latitude", .unit = "\u00b0",
                      .kind = TEnergyCtl::IntField, .scale = 1, .mn = -60, .mx = 60, .step = 1, .mx2 = 0,
                      .field = F(d.lat), .tag = TagSolar, .handler = Solar},
                 }});
    t.push_back({.swop = TEnergySwop::Params,
                 .rows = {
                     {.name = "ISE_E_alpha", .label = "Reflection coefficient", .unit = "%",
                      .kind = TEnergyCtl::Int, .scale = 100, .mn = 0, .mx = 100, .step = 1, .mx2 = 0,
                      .field = F(p.alpha), .tag = 0, .handler = Params},
                     {.name = "SSE_E_k", .label = "Extinction coefficient", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 0.1f, .mx = 1, .step = 0.1f, .mx2 = 0,
                      .field = F(p.k), .tag = 0, .handler = Params},
                     {.name = "SSE_E_hmx", .label = "Maximum canopy height", .unit = "m",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 0.01f, .mx = 10, .step = 0.1f, .mx2 = 0,
                      .field = F(p.hmx), .tag = 0, .handler = Params},
                     {.name = "SSE_Lh", .label = "LAI at half maximum height", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 0.01f, .mx = 10, .step = 0.1f, .mx2 = 0,
                      .field = F(p.Lh), .tag = 0, .handler = Params},
                     {.name = "ISE_E_fLlive", .label = "Live leaf fraction", .unit = "%",
                      .kind = TEnergyCtl::Int, .scale = 100, .mn = 0, .mx = 100, .step = 1, .mx2 = 0,
                      .field = F(p.fLlive), .tag = 0, .handler = Params},
                     // The irradiance response J / (J + KJ) is half its high-light
                     // value at J = KJ, and 0 / 0 in the dark when KJ is 0: KJ
                     // starts at one step above.
                     {.name = "ISE_E_KJ", .label = "Half-saturation irradiance, KJ", .unit = "J / m2.s",
                      .kind = TEnergyCtl::Int, .scale = 1, .mn = 10, .mx = 1000, .step = 10, .mx2 = 0,
                      .field = F(p.KJ), .tag = 0, .handler = Params},
                     {.name = "ChB_gl_JS_implement", .label = "Implement", .unit = "",
                      .kind = TEnergyCtl::Flag, .scale = 1, .mn = 0, .mx = 0, .step = 0, .mx2 = 0,
                      .field = F(p.gl_JS_implement), .tag = 0, .handler = None},
                     {.name = "SSE_E_RH_ymn", .label = "Scale factor at zero RH", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 0, .mx = 1, .step = 0.1f, .mx2 = 0,
                      .field = F(p.RH_ymn), .tag = 0, .handler = Params},
                     {.name = "ChB_gl_RH_implement", .label = "Implement", .unit = "",
                      .kind = TEnergyCtl::Flag, .scale = 1, .mn = 0, .mx = 0, .step = 0, .mx2 = 0,
                      .field = F(p.gl_RH_implement), .tag = 0, .handler = None},
                     {.name = "SSE_E_C_ymn", .label = "Scale factor at high CO2", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 0, .mx = 1, .step = 0.1f, .mx2 = 0,
                      .field = F(p.C_ymn), .tag = 0, .handler = Params},
                     {.name = "ChB_gl_C_implement", .label = "Implement", .unit = "",
                      .kind = TEnergyCtl::Flag, .scale = 1, .mn = 0, .mx = 0, .step = 0, .mx2 = 0,
                      .field = F(p.gl_C_implement), .tag = 0, .handler = None},
                     // Conductances: limits in mol/m2.s, shown in either unit.
                     {.name = "SSE_glv", .label = "", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 0, .mn = 0, .mx = 10, .step = 0.01f, .mx2 = 0,
                      .field = F(p.glv), .tag = 0, .handler = Params,
                      .conductance = TEnergyConductance::Leaf, .captionName = "Lbl_leaf_cond"},
                     {.name = "SSE_ga0", .label = "", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 0, .mn = 0, .mx = 100, .step = 0.1f, .mx2 = 0,
                      .field = F(p.ga0), .tag = 0, .handler = Params,
                      .conductance = TEnergyConductance::Basal, .captionName = "Lbl_BLcond_basal_units"},
                     {.name = "SSE_ga_ref", .label = "", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 0, .mn = 0, .mx = 100, .step = 0.1f, .mx2 = 0,
                      .field = F(p.ga_ref), .tag = 0, .handler = Params,
                      .conductance = TEnergyConductance::Reference, .captionName = "Lbl_BLcond_ref_units"},
                     {.name = "SSE_E_L", .label = "Leaf area index", .unit = "",
                      .kind = TEnergyCtl::Real, .scale = 1, .mn = 1, .mx = 20, .step = 1, .mx2 = 50,
                      .field = F(p.L), .tag = TagDaily, .handler = Energy},
                 }});
    return t;
}

#undef F

} // namespace

const std::vector<TEnergyPageTable>& EnergyPageTables()
{
    static const std::vector<TEnergyPageTable> tables = MakeTables();
    return tables;
}

const TEnergyPageTable& EnergyPageTable(TEnergySwop swop)
{
    return EnergyPageTables()[std::size_t(swop)];
}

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
    static const std::vector<TEnergyUnitButton> b = {
        {.name = "RB_E_params_Es_moles", .caption = "mmol / m2.s", .option = &TCXoptions::Es_moles},
        {.name = "RB_E_params_Es_mass", .caption = "mg / m2.s", .option = &TCXoptions::Es_mass},
    };
    return b;
}

const std::vector<TEnergyUnitButton>& EnergyDailyUnitButtons()
{
    static const std::vector<TEnergyUnitButton> b = {
        {.name = "RB_E_params_Ed_moles", .caption = "mol / m2.d", .option = &TCXoptions::Ed_moles},
        {.name = "RB_E_params_Ed_mass", .caption = "kg / m2.d", .option = &TCXoptions::Ed_mass},
        {.name = "RB_E_params_Ed_mm", .caption = "mm / d", .option = &TCXoptions::Ed_mm},
    };
    return b;
}

const char* const* MonthNames()
{
    static const char* const names[12] = {"Jan",  "Feb",  "March", "April", "May", "June",
                                          "July", "Aug",  "Sept",  "Oct",   "Nov", "Dec"};
    return names;
}

} // namespace cx
