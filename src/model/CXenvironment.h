#pragma once
// The rules that keep a set's driving conditions one environment although
// several pages edit them. Each model object of the photosynthesis set (the
// light interception, the leaf, the canopy, the day) keeps its own copy of
// the environment record, and each page shows some of its quantities; the
// energy balance keeps an instantaneous and a daily environment. An edit on
// one page changes the quantity wherever else it stands, so that the pages
// never describe two different days for one set.

namespace cx {

class TPcDay;
class TCX_Energy;

// The photosynthesis page whose environment an edit changed. The values are
// the tags its controls carry (0: a parameter, no environment).
enum class TPhysEnvironment : int {
    None = 0,
    Light = 11,     // light interception: PPF
    Leaf = 12,      // leaf fluxes: PPF, temperature, CO2, leaf protein
    LeafPmx = 14,   // Pmx: temperature, CO2, leaf protein
    LeafPE = 15,    // PE: temperature, CO2
    Canopy = 16,    // canopy photosynthesis: PPF, temperature, CO2
    Day = 17,       // daily carbon balance: day length, PPF, day and night temperature, CO2
    CanopyLAI = 116, // the canopy's leaf area index
    DayLAI = 117,    // the daily balance's leaf area index
};

// After an edit of the page's environment record: the record, as that page
// left it, becomes every object's, except for what the page does not show,
// which keeps the value that the page showing it gave:
//   - the direct fraction of PPF is the light interception's (its parameter page);
//   - night temperature and day length are the day's (only the daily page has them);
//   - the light interception page shows only PPF: temperature and CO2 are the day's;
//   - the Pmx and PE pages have no light: PPF is the day's.
// Does nothing for None and the leaf-area tags.
void ShareEnvironment(TPcDay& set, TPhysEnvironment edited);

// One canopy: the leaf area index edited on the canopy or the daily page is
// the set's (the day's, and through it the canopy's, with its layer count).
void ShareLeafAreaIndex(TPcDay& set, float lai);

// The energy balance's environment an edit changed.
enum class TEnergyEnvironment { Instant, Daily };

// The instant is a moment of the day: its air temperature is the day
// temperature, and wind, humidity and pressure are the day's. Whichever of the
// two pages was edited gives its values to the other.
void ShareEnvironment(TCX_Energy& set, TEnergyEnvironment edited);

} // namespace cx
