#pragma once
// The photosynthesis pages as tables. Each row names a spin edit (without
// its set suffix "_1" / "_2"), the catalogue entry it edits (whose caption,
// unit, display scale, range and step it shows), the model field it
// carries, the page it sits on, the environment that an edit of it changes, the
// handler that leaving or stepping it runs and what else its control does.
// The page builder and the transfers in both directions read these tables;
// the range audit of the tests walks every row.

#include "model/CXenvironment.h"
#include "model/CXphys.h"
#include "model/CXphysSetVals.h"

#include <vector>

namespace cx {


// The named transfers, in the order in which Swop_all_phys runs them.
enum class TPhysSwop { Irrad, LpParams, LpModel, PmxModel, AlModel, PcInstParams, PcInstModel, PcDayParams, PcDayModel };
inline constexpr TPhysSwop kAllPhysSwops[] = {
    TPhysSwop::Irrad,        TPhysSwop::LpParams,    TPhysSwop::LpModel,     TPhysSwop::PmxModel,  TPhysSwop::AlModel,
    TPhysSwop::PcInstParams, TPhysSwop::PcInstModel, TPhysSwop::PcDayParams, TPhysSwop::PcDayModel};

enum class TPhysCtl { Int, Real };

// What leaving, stepping up or stepping down a control runs.
enum class TPhysHandler {
    Edit,        // redraw, and bring the set's one environment up to date (tag)
    CO2Function, // the range of fC_mx follows fC_2Ca, then as Edit
    Protein,     // the protein profile's graph, then the model page
};

struct TPhysRow {
    const char* name;  // objectName without the set suffix
    const char* entry; // the catalogue entry it edits ("Pm_ref", "leaf.T")
    float& (*field)(TPhysSetVals&);
    int page;  // page code (TPhysWorkspace::P_..., M_...)
    int block; // column block of the page, from the left
    TPhysEnvironment tag; // the environment an edit of it changes (None: a parameter)
    TPhysHandler handler = TPhysHandler::Edit;
    int typedLength = 0;               // most characters the user may type (0: no limit)
    bool fCmxRangeFollows = false;     // the range of fC_mx follows the value shown
    bool fixedWhenExponential = false; // an exponential profile fixes it at 1: hidden, "1" shown
    // From the catalogue entry: caption left of the two sets' controls, unit
    // right of them ("" for none), kind of box, display scale, range, step.
    const char* label = "";
    const char* unit = "";
    TPhysCtl kind = TPhysCtl::Real;
    float scale = 1;
    float mn = 0, mx = 0, step = 0;
};

struct TPhysPageTable {
    TPhysSwop swop;
    std::vector<TPhysRow> rows;
    // Writes the records of this page back into the set's model objects.
    void (*store)(TPcDay& pc, const TPhysSetVals& v);
};

// The tables in Swop_all_phys order.
const std::vector<TPhysPageTable>& PhysPageTables();
const TPhysPageTable& PhysPageTable(TPhysSwop swop);

// Range of fC_mx allowed by fC_2Ca = d: from d + 0.1 up to d / (2 - d), the
// value at which the CO2 function's curvature reaches 0.
float fCmxLow(float fC_2Ca);
float fCmxHigh(float fC_2Ca);

} // namespace cx
