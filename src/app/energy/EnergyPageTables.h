#pragma once
// The energy pages as tables. Each row names a control (without its set
// suffix "_1" / "_2"), the catalogue entry it edits (whose caption, unit,
// display scale, range and step it shows), the model field it carries, its
// environment tag,
// the handler that leaving or stepping it runs, and what the transfers do at
// that row besides moving its own value. The page builder and the transfers
// in both directions read these tables; the range audit of the tests walks
// every row, and tests name rows to check their captions. The humidity
// inputs are moved by the transfers themselves, because which of them is read
// depends on the humidity prescription.

#include "model/CXenergy.h"
#include "settings/CXoptions.h"

#include <variant>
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

// The model field of a row, read from the set's values: a float (Int and
// Real controls), an int (IntField) or a bool (Flag).
using TEnergyFloatField = float& (*)(TEnergySetVals&);
using TEnergyIntField = int& (*)(TEnergySetVals&);
using TEnergyFlagField = bool& (*)(TEnergySetVals&);
using TEnergyField = std::variant<TEnergyFloatField, TEnergyIntField, TEnergyFlagField>;

// A conductance row: which of the three, for its caption in the unit chosen.
enum class TEnergyConductance { None = -1, Leaf = 0, Basal = 1, Reference = 2 };

// A transfer that the transfers of a page run at a row besides its own value.
enum class TEnergyAlso {
    None,
    Humidity, // the instantaneous humidity inputs (before the cloud cover)
    Date,     // the month and day boxes (before the transmissivity)
    Pressure, // the air pressure, whose control the instantaneous page owns
};

struct TEnergyRow {
    const char* name;  // objectName without the set suffix
    const char* entry; // the catalogue entry it edits ("inst.Ta", "glv")
    float mx2;         // mx of set 2 when it differs (> 0)
    bool unitInCaption = false; // the unit follows the caption ("Solar radiation, J / m2.s"), none right
    TEnergyField field;
    int tag; // environment tag
    TEnergyHandler handler;
    TEnergyConductance conductance = TEnergyConductance::None;
    const char* captionName = nullptr; // objectName of the caption label, when it changes with the unit
    TEnergyAlso before = TEnergyAlso::None;
    TEnergyAlso after = TEnergyAlso::None;
    // From the catalogue entry: caption left of the two sets' controls, unit
    // right of them ("" for none), kind of control, display scale (0: a
    // conductance, shown in the unit the options choose), range and step (a
    // conductance's limits are in mol/m2.s).
    const char* label = "";
    const char* unit = "";
    TEnergyCtl kind = TEnergyCtl::Real;
    float scale = 1;
    float mn = 0, mx = 0, step = 0;
};

struct TEnergyPageTable {
    TEnergySwop swop;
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

// The unit radio buttons of the parameter page and the option each shows.
struct TEnergyUnitButton {
    const char* name;
    const char* caption;
    bool TCXoptions::*option;
};
// Instantaneous transpiration, then daily transpiration.
const std::vector<TEnergyUnitButton>& EnergyInstUnitButtons();
const std::vector<TEnergyUnitButton>& EnergyDailyUnitButtons();

// The month names of the month boxes.
const char* const* MonthNames();

} // namespace cx
