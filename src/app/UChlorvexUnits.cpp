// Main window: the "&Units..." command.
#include "UChlorvex.h"

#include "EnergyWorkspace.h"
#include "OptionsAndGraph.h"
#include "UUnits.h"

namespace cx {

void TFrmChlorvex::Units()
{
    TFrmUnits dlg(this);
    if (!dlg.execute(*CXoptions))
        return;
    m_energy->ShowUnits(*CXoptions);
}

} // namespace cx
