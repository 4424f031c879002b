#include "EnergyPageTables.h"

#include <cstring>

namespace cx {

namespace {

#define F(expr) [](TEnergySetVals& v) -> void* { return &v.expr; }

constexpr TEnergyCtl I = TEnergyCtl::Int;
constexpr TEnergyCtl R = TEnergyCtl::Real;
constexpr TEnergyCtl IF = TEnergyCtl::IntField;
constexpr TEnergyCtl B = TEnergyCtl::Flag;
constexpr TEnergyHandler HM = TEnergyHandler::EnvMoist;
constexpr TEnergyHandler HE = TEnergyHandler::Energy;
constexpr TEnergyHandler HP = TEnergyHandler::Params;
constexpr TEnergyHandler HS = TEnergyHandler::Solar;
constexpr TEnergyHandler HN = TEnergyHandler::None;

std::vector<TEnergyPageTable> MakeTables()
{
    std::vector<TEnergyPageTable> t;
    // The humidity inputs (SSE_E_s_vp, ISE_E_s_rh) follow the pressure and
    // wind speed, the cloud cover comes last. The vapour pressure deficit is
    // divided by the air pressure, so the pressure starts at 1 kPa.
    t.push_back({TEnergySwop::EnvS, "Swop_E_env_s",
                 {
                     {"SSE_E_s_Js", "Solar radiation, J / m2.s", "", R, 1, 0, 2000, 10, 0, F(s.JS), 2221, 23, HE},
                     {"ISE_E_s_Tair", "Air temperature", "\u00b0C", I, 1, 0, 50, 1, 0, F(s.Ta), 2221, 23, HM},
                     {"ISE_E_s_Cconc", "CO2 concentration", "ppm", I, 1, 300, 2000, 10, 0, F(s.Cconc), 2221, 23, HM},
                     {"SSE_E_Pa", "Atmospheric pressure", "kPa", R, 1, 1, 500, 1, 0, F(s.P_a), 212, 0, HE},
                     {"SSE_E_s_u", "Windspeed", "m/s", R, 1, 1, 50, 1, 0, F(s.u), 2221, 23, HE},
                     {"ISE_E_s_cloud", "Cloud cover", "%", I, 100, 0, 100, 1, 0, F(s.c_cover), 2221, 23, HE},
                 }});
    // The date, the humidity inputs and the night humidity label are moved
    // by the transfer itself, between the latitude and the end. The day's
    // radiation is measured against the clear-sky radiation, which a
    // transmissivity of 0 makes 0: it starts at one step above.
    t.push_back({TEnergySwop::EnvD, "Swop_E_env_d",
                 {
                     {"SSE_E_d_Rs", "Solar radiation, MJ / m2.d", "", R, 1e-6f, 0, 100, 1, 0, F(d.RS), 2231, 25, HE},
                     {"ISE_E_d_Tday", "Day temperature", "\u00b0C", I, 1, 0, 50, 1, 0, F(d.Tday), 2231, 25, HM},
                     {"ISE_E_d_Tnight", "Night temperature", "\u00b0C", I, 1, 0, 50, 1, 0, F(d.Tnight), 2231, 25, HM},
                     {"ISE_E_d_Cconc", "CO2 concentration", "ppm", I, 1, 300, 2000, 10, 0, F(d.Cconc), 2231, 25, HM},
                     {"SSE_E_d_u", "Windspeed", "m/s", R, 1, 1, 50, 1, 0, F(d.u), 2231, 25, HE},
                     {"SSE_E_d_tau", "Atmospheric transmissivity, \u03c4", "", R, 1, 0.01f, 1, 0.01f, 0, F(d.tau), 2122, 5, HS},
                     {"ISE_E_d_lat", "Latitude", "\u00b0", IF, 1, -60, 60, 1, 0, F(d.lat), 2122, 5, HS},
                 }});
    t.push_back({TEnergySwop::Params, "Swop_E_params",
                 {
                     {"ISE_E_alpha", "Reflection coefficient", "%", I, 100, 0, 100, 1, 0, F(p.alpha), 2131, 0, HP},
                     {"SSE_E_k", "Extinction coefficient", "", R, 1, 0.1f, 1, 0.1f, 0, F(p.k), 2131, 0, HP},
                     {"SSE_E_hmx", "Maximum canopy height", "m", R, 1, 0.01f, 10, 0.1f, 0, F(p.hmx), 2133, 0, HP},
                     {"SSE_Lh", "LAI at half maximum height", "", R, 1, 0.01f, 10, 0.1f, 0, F(p.Lh), 2133, 0, HP},
                     {"ISE_E_fLlive", "Live leaf fraction", "%", I, 100, 0, 100, 1, 0, F(p.fLlive), 213, 0, HP},
                     // The irradiance response J / (J + KJ) is half its high-light
                     // value at J = KJ, and 0 / 0 in the dark when KJ is 0: KJ
                     // starts at one step above.
                     {"ISE_E_KJ", "Half-saturation irradiance, KJ", "J / m2.s", I, 1, 10, 1000, 10, 0, F(p.KJ), 2132, 0, HP},
                     {"ChB_gl_JS_implement", "Implement", "", B, 1, 0, 0, 0, 0, F(p.gl_JS_implement), 2132, 0, HN},
                     {"SSE_E_RH_ymn", "Scale factor at zero RH", "", R, 1, 0, 1, 0.1f, 0, F(p.RH_ymn), 2132, 0, HP},
                     {"ChB_gl_RH_implement", "Implement", "", B, 1, 0, 0, 0, 0, F(p.gl_RH_implement), 2132, 0, HN},
                     {"SSE_E_C_ymn", "Scale factor at high CO2", "", R, 1, 0, 1, 0.1f, 0, F(p.C_ymn), 2132, 0, HP},
                     {"ChB_gl_C_implement", "Implement", "", B, 1, 0, 0, 0, 0, F(p.gl_C_implement), 2132, 0, HN},
                     // Conductances: limits in mol/m2.s, shown in either unit.
                     {"SSE_glv", "", "", R, 0, 0, 10, 0.01f, 0, F(p.glv), 2132, 0, HP},
                     {"SSE_ga0", "", "", R, 0, 0, 100, 0.1f, 0, F(p.ga0), 2133, 0, HP},
                     {"SSE_ga_ref", "", "", R, 0, 0, 100, 0.1f, 0, F(p.ga_ref), 2133, 0, HP},
                     {"SSE_E_L", "Leaf area index", "", R, 1, 1, 20, 1, 50, F(p.L), 213, 25, HE},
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

const char* const* MonthNames()
{
    static const char* const names[12] = {"Jan",  "Feb",  "March", "April", "May", "June",
                                          "July", "Aug",  "Sept",  "Oct",   "Nov", "Dec"};
    return names;
}

} // namespace cx
