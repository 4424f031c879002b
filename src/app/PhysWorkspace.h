#pragma once
// The photosynthesis panel: parameter pages (light interception, leaf,
// canopy) over the model pages with their graphs (light interception, leaf
// responses, canopy instantaneous and daily photosynthesis).

#include "Workspace.h"

class QPushButton;

namespace cx {

class TPhysWorkspace : public TWorkspace {
    Q_OBJECT
public:
    // Page codes of the two trees.
    enum : int {
        P_Params = 111, P_LI = 112, P_Leaf = 113, P_CO2 = 1131, P_Pmx = 1132, P_PE = 1133,
        P_PcInst = 114, P_PcDay = 115,
        M_Model = 121, M_LI = 122, M_Leaf = 123, M_CO2 = 1231, M_Pmx = 1232, M_PE = 1233,
        M_PcInst = 124, M_PcDay = 125
    };

    TPhysWorkspace(TWorkspaceHost& host, QWidget* parent);

    static QList<TPageNode> ParamsNodes();
    static QList<TPageNode> ModelNodes();

    // Swop_all_phys.
    void SwopAll(bool vals2Controls) override;
    // Shows the new sets, redraws the model page and, on the canopy
    // instantaneous parameter page, the protein-profile graph.
    void AfterNewSimulation() override;
    void AfterFileRead() override;

    // The "Optimize" button: red caption when the optimised protein profile
    // no longer matches the parameters.
    QPushButton* OptimizeButton() const { return m_optimize; }
    void SetOptimizeStale(bool stale);

private:
    void BuildPages();
    QPushButton* m_optimize = nullptr;
};

} // namespace cx
