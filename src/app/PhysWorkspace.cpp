/*
 * Builds the photosynthesis workspace: a parameters tree and a model tree of pages, a graph on
 * each model page but the first, and the protein graph and Optimize button on the canopy
 * parameters page. It also reacts to a new simulation or a file read. The constructor names the
 * panel, builds both trees from the node lists, then builds the pages.
 */
#include "PhysWorkspace.h"

#include "OptionsAndGraph.h"

#include <QPushButton>

namespace cx {

// Each node is code, caption, a number and a parent code; the CO2, Pmx and PE nodes name the leaf
// node as parent, the rest 0.
QList<TPageNode> TPhysWorkspace::ParamsNodes()
{
    return {
        {P_Params, QStringLiteral("Parameters"), 101, 0},
        {P_LI, QStringLiteral("Light interception"), 105, 0},
        {P_Leaf, QStringLiteral("Leaf phys"), 111, 0},
        {P_CO2, QStringLiteral("CO2 response"), 112, P_Leaf},
        {P_Pmx, QStringLiteral("Light saturated phys"), 113, P_Leaf},
        {P_PE, QStringLiteral("Phys efficiency"), 114, P_Leaf},
        {P_PcInst, QStringLiteral("Inst canopy gross phys"), 121, 0},
        {P_PcDay, QStringLiteral("Daily canopy phys"), 131, 0},
    };
}

QList<TPageNode> TPhysWorkspace::ModelNodes()
{
    return {
        {M_Model, QStringLiteral("Model"), 101, 0},
        {M_LI, QStringLiteral("Light interception"), 105, 0},
        {M_Leaf, QStringLiteral("Leaf phys"), 111, 0},
        {M_CO2, QStringLiteral("CO2 response"), 112, M_Leaf},
        {M_Pmx, QStringLiteral("Light saturated phys"), 113, M_Leaf},
        {M_PE, QStringLiteral("Phys efficiency"), 114, M_Leaf},
        {M_PcInst, QStringLiteral("Inst canopy gross phys"), 121, 0},
        {M_PcDay, QStringLiteral("Daily canopy phys"), 131, 0},
    };
}

TPhysWorkspace::TPhysWorkspace(TWorkspaceHost& host, QWidget* parent)
    : TWorkspace(1, host, parent)
{
    setObjectName(QStringLiteral("Pan_Phys"));
    BuildTrees(ParamsNodes(), ModelNodes());
    BuildPages();
}

void TPhysWorkspace::BuildPages()
{
    // Page object names are built from node codes, so codes must differ within a tree.
    for (const TPageNode& n : ParamsNodes())
        AddParamsPage({n.code}, QStringLiteral("Pan_P_params_%1").arg(n.code), n.caption);
    for (const TPageNode& n : ModelNodes())
        AddModelPage({n.code}, QStringLiteral("Pan_P_model_%1").arg(n.code), n.caption);

    const struct {
        int code;
        const char* name;
    } modelGraphs[] = {{M_LI, "Gr_LI"},   {M_Leaf, "Gr_Pleaf"},     {M_CO2, "Gr_CO2"}, {M_Pmx, "Gr_Pmx"},
                       {M_PE, "Gr_al"},   {M_PcInst, "Gr_PcInst"}, {M_PcDay, "Gr_PcDay"}};
    for (const auto& mg : modelGraphs) {
        TGraphSpec s;
        s.name = QString::fromLatin1(mg.name);
        AddGraphRight(ModelPage(mg.code), s);
    }

    TGraphSpec fp;
    fp.name = QStringLiteral("Gr_fp");
    fp.width = 329;
    fp.height = 230;
    fp.xRangeMn = 3;
    QWidget* canopy = ParamsPage(P_PcInst);
    AddGraphRight(canopy, fp);

    m_optimize = new QPushButton(QStringLiteral("Optimize"), canopy);
    m_optimize->setObjectName(QStringLiteral("Btn_P_Optimize"));
    m_optimize->setGeometry(10, ParamsAreaHeight - 42, 90, 28);
    // SetOptimizeStale reads m_optimize, so it can only run once the button exists.
    SetOptimizeStale(false);
}

// Stale turns the button text red; otherwise it takes the workspace's own text colour. The state
// is also kept in the stale property.
void TPhysWorkspace::SetOptimizeStale(bool stale)
{
    QPalette pal = m_optimize->palette();
    pal.setColor(QPalette::ButtonText, stale ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
    m_optimize->setPalette(pal);
    m_optimize->setProperty("stale", stale);
}

void TPhysWorkspace::SwopAll(bool) {}

void TPhysWorkspace::AfterNewSimulation()
{
    SwopAll(true);
    RedrawModelGraph();
    // Only the canopy parameters page carries a parameter graph, so it is redrawn only while that
    // page is selected.
    if (SelectedParamsCode() == P_PcInst)
        RedrawParameterGraph();
}

void TPhysWorkspace::AfterFileRead()
{
    SwopAll(true);
}

} // namespace cx
