// Main window: the "&Units..." command.
#include "UChlorvex.h"

#include "EnergyWorkspace.h"
#include "OptionsAndGraph.h"
#include "UUnits.h"

#include <QCheckBox>
#include <QRadioButton>

namespace cx {

void TFrmChlorvex::Units()
{
    TFrmUnits dlg(this);
    if (!dlg.execute(*CXoptions))
        return;
    // Each control that changes runs its own handler, which redisplays the
    // conductances, transpiration values and graphs in the new units.
    const TCXoptions& o = *CXoptions;
    const struct {
        const char* name;
        bool value;
    } set[] = {{"RB_E_params_Es_moles", o.Es_moles}, {"RB_E_params_Es_mass", o.Es_mass},
               {"RB_E_params_Ed_moles", o.Ed_moles}, {"RB_E_params_Ed_mass", o.Ed_mass},
               {"RB_E_params_Ed_mm", o.Ed_mm},       {"ChB_E_gmoles", o.gmoles}};
    for (const auto& s : set)
        if (auto* b = m_energy->Ctl<QAbstractButton>(QString::fromLatin1(s.name)))
            b->setChecked(s.value);
}

} // namespace cx
