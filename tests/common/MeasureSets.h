#pragma once
// The default parameter sets of both models with a canopy of 4 leaf-area
// units, as the measurement tests compute their figures from, and a page
// state from its text form.
#include "figures/Figure.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

namespace cx::test {

struct Sets {
    TPcDay day[2];
    TCX_Energy energy[2] = {TCX_Energy(true), TCX_Energy(true)};
    TCXoptions options;
    Sets()
    {
        // A canopy of 4 leaf-area units, in layers, as the canopy page stores it.
        for (TPcDay& d : day)
            d.PcInst.SetLAI(4);
    }
    TFigureInputs In() const
    {
        TFigureInputs in;
        for (int k = 0; k < 2; ++k) {
            in.phys[k] = &day[k];
            in.energy[k] = &energy[k];
        }
        in.options = &options;
        return in;
    }
};

inline TPageState State(const char* page, const char* text = "")
{
    const TFigurePage* p = FindFigurePage(QString::fromLatin1(page));
    return *PageStateFromText(p->info, QString::fromLatin1(text));
}

} // namespace cx::test
