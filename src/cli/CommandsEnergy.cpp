/*
 * Evaluates energy parameter sets for the command-line reports. EvalEnergySet copies the given set
 * twice: it reads the instantaneous variables from one copy and the noon irradiance, clear-sky
 * radiation and daily variables from the other. Each result becomes a named group of name, value
 * and unit entries. EvalEnergyDefaults builds one such report per set from freshly constructed
 * default objects, so its two sets report the same numbers.
 */
#include "cli/CommandsEnergy.h"

#include "cli/Commands.h"

namespace cli {

namespace {
// Per-second fluxes carry this unit and daily totals kDayTotal, so each entry states its own time
// basis.
const char* const kFlux = "J/m2.s";
const char* const kDayTotal = "J/m2.d";
const char* const kTemp = "°C";
} // namespace

SetReport EvalEnergySet(const cx::TCX_Energy& set)
{
    SetReport r;

    // GetVars_s runs on a copy because the set arrives const, and a copy of its own keeps the
    // daily group free of whatever this call may change.
    cx::TCX_Energy inst = set;
    const cx::TCX_E_vars_s s = inst.GetVars_s();
    r.groups.push_back({"inst",
                        {{"E", s.E, "mol/m2.s"},
                         {"Tc", s.Tc, kTemp},
                         {"SHloss", s.SHloss, kFlux},
                         {"LHloss", s.LHloss, kFlux},
                         {"JLe", s.JLe, kFlux},
                         {"JLn", s.JLn, kFlux},
                         {"JSa", s.JSa, kFlux},
                         {"JLn_isoth", s.JLn_isoth, kFlux},
                         {"JLa", s.JLa, kFlux},
                         {"Jn", s.Jn, kFlux}}});

    // The order on this copy matters: fn_Ip_noon and fn_RS_clear run before GetVars_d on the same
    // object, so the daily variables are read after whatever those two calls store.
    cx::TCX_Energy daily = set;
    const float ipNoon = daily.fn_Ip_noon();
    const float rsClear = daily.fn_RS_clear();
    const cx::TCX_E_vars_d d = daily.GetVars_d();
    r.groups.push_back({"daily",
                        {{"fn_Ip_noon", ipNoon, kFlux},
                         {"fn_RS_clear", rsClear, kDayTotal},
                         {"E", d.E, "mol/m2.d"},
                         {"Tc_day", d.Tc_day, kTemp},
                         {"Tc_night", d.Tc_night, kTemp},
                         {"SHloss_day", d.SHloss_day, kDayTotal},
                         {"SHloss_night", d.SHloss_night, kDayTotal},
                         {"SHloss", d.SHloss, kDayTotal},
                         {"LHloss", d.LHloss, kDayTotal},
                         {"RLe_day", d.RLe_day, kDayTotal},
                         {"RLe_night", d.RLe_night, kDayTotal},
                         {"RLe", d.RLe, kDayTotal},
                         {"RLn_day", d.RLn_day, kDayTotal},
                         {"RLn_night", d.RLn_night, kDayTotal},
                         {"RLn", d.RLn, kDayTotal},
                         {"RSa", d.RSa, kDayTotal},
                         {"RLn_isoth_day", d.RLn_isoth_day, kDayTotal},
                         {"RLn_isoth_night", d.RLn_isoth_night, kDayTotal},
                         {"RLn_isoth", d.RLn_isoth, kDayTotal},
                         {"RLa_day", d.RLa_day, kDayTotal},
                         {"RLa_night", d.RLa_night, kDayTotal},
                         {"RLa", d.RLa, kDayTotal},
                         {"Rn_day", d.Rn_day, kDayTotal},
                         {"Rn_night", d.Rn_night, kDayTotal},
                         {"Rn", d.Rn, kDayTotal},
                         {"fDay", d.fDay, "fraction"}}});
    return r;
}

// gmoles is passed to each constructor, and each temporary default set is copied again inside
// EvalEnergySet, so neither report alters the other.
Report EvalEnergyDefaults(bool gmoles)
{
    Report r;
    // The two set reports are appended in order, set 1 first.
    r.model = "energy";
    // Set 1 and Set 2 both start from the system defaults.
    for (int i = 0; i < 2; ++i)
        r.sets.push_back(EvalEnergySet(cx::TCX_Energy(gmoles)));
    return r;
}

} // namespace cli
