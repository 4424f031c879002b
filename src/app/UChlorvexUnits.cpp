// Main window: the "&Units..." command.
#include "UChlorvex.h"

#include "EnergyWorkspace.h"
#include "FormSetGuard.h"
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
    // The controls take the new choices with their handlers quiet: the
    // conductance box switches the conductance display at once (the models
    // keep their values), and the page graphs are drawn once, at the end,
    // in the new units.
    const TCXoptions& o = *CXoptions;
    const struct {
        const char* name;
        bool value;
    } set[] = {{"ChB_E_gmoles", o.gmoles},
               {"RB_E_params_Es_moles", o.Es_moles}, {"RB_E_params_Es_mass", o.Es_mass},
               {"RB_E_params_Ed_moles", o.Ed_moles}, {"RB_E_params_Ed_mass", o.Ed_mass},
               {"RB_E_params_Ed_mm", o.Ed_mm}};
    {
        TFormSetGuard quiet(m_formSet, false);
        for (const auto& s : set)
            if (auto* b = m_energy->Ctl<QAbstractButton>(QString::fromLatin1(s.name)))
                b->setChecked(s.value);
    }
    m_energy->RB_E_params_Es_molesClick();
}

} // namespace cx
