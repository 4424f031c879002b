#pragma once
// The catalogue of what the models take: one entry for every parameter and
// environment input of both models, with what the user reads of it (caption,
// symbol, unit), how it is shown (display scale, step, hence decimals), the
// range its control allows, its defaults and a typed get and set on the model
// objects. The pages, the tooltips, the parameters of a fit, the validation
// limits of stored sets and the command line read it; nothing else declares
// these facts.
//
// Shown values are in the control's units: shown = stored x scale (the PE at
// ambient CO2 is stored in mol / mol and shown in mmol / mol). The models store
// 32-bit floats: a value is set as float(shown / scale) and read back exactly.

#include "model/CXmodelKind.h"

#include <string>
#include <string_view>
#include <vector>

namespace cx {

class TPcDay;
class TCX_Energy;

// "photosynthesis" / "energy", as the command line names them.
const char* ModelName(TModel m);

enum class TEntryKind {
    Parameter,  // a property of the plant or the canopy: the fit and the analyses vary it
    Environment // a driving condition of a page (light, temperature, CO2, date...)
};

enum class TValueType {
    Real,    // a decimal number
    Integer, // a whole number in its shown units
    Flag     // on or off (stored as a bool; shown 0 or 1)
};

struct TCatalogEntry {
    const char* id;      // "Pm_ref"; environment inputs name their page's record: "leaf.T"
    TModel model;
    TEntryKind kind;
    TValueType type;
    const char* caption; // "Pmx at reference conditions" (UTF-8), as its control's caption
    const char* symbol;  // "Pm,ref"
    const char* unit;    // the shown unit, "" for none: "µmol / m2.s"
    double scale;        // shown = stored x scale
    double lo, hi, step; // the control's range and step, shown units
    bool species;        // one value per species (C3, C4); get and set read the set's species
    // The stored value (model units) of a set; a flag as 0 or 1.
    double (*getPhys)(const TPcDay&) = nullptr;
    void (*setPhys)(TPcDay&, double) = nullptr;
    double (*getEnergy)(const TCX_Energy&) = nullptr;
    void (*setEnergy)(TCX_Energy&, double) = nullptr;

    // Decimals shown: as many as the step needs (0 for whole steps).
    int Decimals() const;
    // The limits in stored units, as the float a control at that end stores.
    double StoredLo() const;
    double StoredHi() const;

    // The shown value of a set (NaN for a set of the other model).
    double Shown(const TPcDay& d) const;
    double Shown(const TCX_Energy& e) const;
    // Stores float(shown / scale); false for a set of the other model.
    bool SetShown(TPcDay& d, double shown) const;
    bool SetShown(TCX_Energy& e, double shown) const;
};

// Every entry: the photosynthesis entries, then the energy balance entries,
// each model's parameters before its environment inputs, in the order of the
// pages that show them.
const std::vector<TCatalogEntry>& Catalogue();
// The entry of an identifier, or nullptr.
const TCatalogEntry* FindEntry(std::string_view id);
// The entries of one model, of one kind.
std::vector<const TCatalogEntry*> Entries(TModel model, TEntryKind kind);

// The default a new set has (shown units); for a species-dependent
// parameter that of species sp (0 C3, 1 C4).
double DefaultShown(const TCatalogEntry& e, int sp = 0);

} // namespace cx
