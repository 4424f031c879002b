// Main window: the "&Units..." command.
#include "shell/UChlorvex.h"

#include "energy/EnergyWorkspace.h"
#include "workspace/OptionsAndGraph.h"
#include "dialogs/UUnits.h"

namespace cx {

// Shows the units chosen in the dialog on the energy pages, then commits model 2's state so that
// the change becomes an undoable step named "Units".
void TFrmChlorvex::Units()
{
    TFrmUnits dlg(this);
    if (!dlg.execute(*CXoptions))
        return;
    m_energy->ShowUnits(*CXoptions);
    CommitEdit(2, nullptr, QStringLiteral("Units"));
}

} // namespace cx
