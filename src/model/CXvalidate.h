#pragma once
// Checks of the stored fields of a parameter set, made before anything is
// computed from it. Every field that a simulation file stores is checked: a
// number must be finite; with the range check, each input must also lie
// within the limits of the control that edits it (or, for a field that no
// control shows, within what the model can compute with). Results and derived
// fields are checked for finiteness only.
//
// The checks read the set's own file form (its SwopTofStream output), so they
// see exactly the bytes a file holds, whatever the class keeps private.

#include <optional>
#include <string>

namespace cx {

class TPcDay;
class TCX_Energy;

struct TFieldFault {
    std::string block;  // the record, as a file lists it: "TPcDay.FLAI", "FParams"
    std::string field;  // the field within it: "FLAI", "Q10_m", "fp_ref[C4]"
    std::string label;  // what the user calls it, empty for results
    std::string value;  // the offending value as text ("nan", "1e+07")
    std::string limits; // "0 to 10"; empty for a non-finite value
    std::string Message() const;
};

enum class TSetCheck {
    Integrity, // every number finite, the date one that exists in the model's year
    Ranges     // Integrity, and every input within its limits
};

std::optional<TFieldFault> CheckSet(const TPcDay& set, TSetCheck how);
std::optional<TFieldFault> CheckSet(const TCX_Energy& set, TSetCheck how);

} // namespace cx
