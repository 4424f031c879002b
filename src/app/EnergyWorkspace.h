#pragma once
// The energy panel: parameter pages (units, physics, canopy) over the model
// pages of the instantaneous and the daily energy balance with their graphs.

#include "Workspace.h"

namespace cx {

class TEnergyWorkspace : public TWorkspace {
    Q_OBJECT
public:
    enum : int {
        P_Params = 211, P_Physics = 212, P_Vapour = 2121, P_Solar = 2122,
        P_Canopy = 213, P_Structure = 2131, P_StCond = 2132, P_BLCond = 2133,
        M_Model = 221, M_Inst = 222, M_InstTransp = 2221, M_InstTemp = 2222, M_InstEnergy = 2223,
        M_Daily = 223, M_DailyTransp = 2231, M_DailyTemp = 2232, M_DailyEnergy = 2233
    };

    TEnergyWorkspace(TWorkspaceHost& host, QWidget* parent);

    static QList<TPageNode> ParamsNodes();
    static QList<TPageNode> ModelNodes();

    // Does nothing while the window's guard is down; otherwise brings the
    // instantaneous page's controls up to date and draws the selected page.
    void RedrawModelGraph() override;

    // Swop_all_energy.
    void SwopAll(bool vals2Controls) override;
    // Shows the new sets and redraws the model page, the parameter page graph
    // when it has one, and the derived values of the instantaneous environment.
    void AfterNewSimulation() override;
    void AfterFileRead() override;

    // The enabled state of the instantaneous page's controls.
    void UpdateInstControls();
    // Derived values of the instantaneous environment and their graphs, as
    // after an edit of the air temperature.
    void RefreshInstEnvironment();

private:
    void BuildPages();
};

} // namespace cx
