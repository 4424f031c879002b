#pragma once
// The energy pages as tables. Each row names a control (without its set
// suffix "_1" / "_2"), its caption and unit, the model field it carries, the
// display scale (shown = field x scale; 0 marks a conductance, shown in the
// unit the options choose), range, step, the page it sits on, its
// environment tag and the handler that leaving or stepping it runs. The page
// builder, the transfers in both directions and the tests read these tables.
// The humidity inputs and the date are moved by the transfers themselves,
// because which of them is read depends on the humidity prescription.

#include "CXenergy.h"

#include <vector>

namespace cx {

// Everything of one set that the pages show.
struct TEnergySetVals {
    TCX_E_env_s s;
    TCX_E_env_d d;
    TCX_E_params p;
};

enum class TEnergySwop { EnvS, EnvD, Params };

enum class TEnergyCtl { Int, Real, IntField, Flag };

// What leaving, stepping up or stepping down a control runs.
enum class TEnergyHandler {
    EnvMoist,   // ISE_E_s_Tair_1DownClick: air temperature, CO2 and humidity inputs
    Energy,     // ChB_E_energy_JLaClick: radiation, wind, pressure, leaf area index
    Params,     // ISE_E_alpha_1DownClick: canopy and conductance parameters
    Solar,      // ISE_E_d_lat_1DownClick: transmissivity, latitude, day of month
    None        // check boxes: their own click handler
};

struct TEnergyRow {
    const char* name;   // objectName without the set suffix
    const char* label;  // caption left of the two sets' controls
    const char* unit;   // unit right of them ("" for none)
    TEnergyCtl kind;
    float scale;        // 0: conductance factor of the options
    float mn, mx, step; // mx of set 2 may differ (mx2 > 0)
    float mx2;
    void* (*field)(TEnergySetVals&); // float*, int* (IntField) or bool* (Flag)
    int page;           // page code
    int tag;            // environment tag
    TEnergyHandler handler;
};

struct TEnergyPageTable {
    TEnergySwop swop;
    const char* opName; // "Swop_E_env_s", ...
    std::vector<TEnergyRow> rows;
};

const std::vector<TEnergyPageTable>& EnergyPageTables();
const TEnergyPageTable& EnergyPageTable(TEnergySwop swop);
const TEnergyRow* FindEnergyRow(const char* name);

// mm/s shown per mol/m2.s of conductance (1000 / 41.6 as a float).
inline constexpr float kGmmPerMole = 24.038462f;
// The conductance display factor of the unit option.
inline float ConductanceFactor(bool gmoles)
{
    return gmoles ? 1.0f : kGmmPerMole;
}

// A flux of the energy pages: check box, caption, key text, colour number
// and the head of its long y legend (the unit follows).
struct TEnergyFlux {
    const char* box;
    const char* caption;
    const char* key;
    int colour;
    const char* legend;
};
const std::vector<TEnergyFlux>& EnergyFluxes();

// The month names of the month boxes.
const char* const* MonthNames();

} // namespace cx
