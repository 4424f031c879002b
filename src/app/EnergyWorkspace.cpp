/*
 * Sets up the energy panel: the two page trees, the page widgets with their graph specifications,
 * and the redraw entry points. The node lists give each page a code and a parent code, and
 * BuildPages attaches a widget to one or more of those codes. Model redraws do nothing unless the
 * host's FormSet guard is up. AfterNewSimulation raises the guard for its redraws and then puts
 * back the previous state.
 */
#include "EnergyWorkspace.h"

#include "OptionsAndGraph.h"
#include "WorkspaceHost.h"

namespace cx {

QList<TPageNode> TEnergyWorkspace::ParamsNodes()
{
    // Each node gives its code, caption, a number, and its parent's code; a parent of 0 marks a
    // top-level node. Codes follow the enum, where 2121 lies under 212.
    return {
        {P_Params, QStringLiteral("Parameters"), 201, 0},
        {P_Physics, QStringLiteral("Physics"), 203, 0},
        {P_Vapour, QStringLiteral("Water vapour"), 203, P_Physics},
        {P_Solar, QStringLiteral("Solar radiation"), 203, P_Physics},
        {P_Canopy, QStringLiteral("Canopy"), 204, 0},
        {P_Structure, QStringLiteral("Structure"), 204, P_Canopy},
        {P_StCond, QStringLiteral("St conductance"), 204, P_Canopy},
        {P_BLCond, QStringLiteral("BL conductance"), 204, P_Canopy},
    };
}

QList<TPageNode> TEnergyWorkspace::ModelNodes()
{
    return {
        {M_Model, QStringLiteral("Model"), 201, 0},
        {M_Inst, QStringLiteral("Instantaneous"), 206, 0},
        {M_InstTransp, QStringLiteral("Transpiration"), 206, M_Inst},
        {M_InstTemp, QStringLiteral("Temperature"), 206, M_Inst},
        {M_InstEnergy, QStringLiteral("Energy"), 206, M_Inst},
        {M_Daily, QStringLiteral("Daily"), 206, 0},
        {M_DailyTransp, QStringLiteral("Transpiration"), 206, M_Daily},
        {M_DailyTemp, QStringLiteral("Temperature"), 206, M_Daily},
        {M_DailyEnergy, QStringLiteral("Energy"), 206, M_Daily},
    };
}

TEnergyWorkspace::TEnergyWorkspace(TWorkspaceHost& host, QWidget* parent)
    : TWorkspace(2, host, parent)
{
    setObjectName(QStringLiteral("Pan_Energy"));
    BuildTrees(ParamsNodes(), ModelNodes());
    BuildPages();
}

void TEnergyWorkspace::BuildPages()
{
    AddParamsPage({P_Params}, QStringLiteral("Pan_E_params_params"), QStringLiteral("Parameters"));
    QWidget* physics = AddParamsPage({P_Physics}, QStringLiteral("Pan_E_params_physics"), QStringLiteral("Physics"));
    Q_UNUSED(physics);
    QWidget* vapour = AddParamsPage({P_Vapour}, QStringLiteral("Pan_E_params_vapour"), QStringLiteral("Water vapour"));
    QWidget* solar = AddParamsPage({P_Solar}, QStringLiteral("Pan_E_params_sw_potential"), QStringLiteral("Solar radiation"));
    AddParamsPage({P_Canopy}, QStringLiteral("Pan_E_params_canopy"), QStringLiteral("Canopy"));
    QWidget* st = AddParamsPage({P_Structure}, QStringLiteral("Pan_E_params_canopy_st"), QStringLiteral("Structure"));
    QWidget* gl = AddParamsPage({P_StCond}, QStringLiteral("Pan_E_params_canopy_gl"), QStringLiteral("St conductance"));
    QWidget* ga = AddParamsPage({P_BLCond}, QStringLiteral("Pan_E_params_canopy_ga"), QStringLiteral("BL conductance"));

    AddModelPage({M_Model}, QStringLiteral("Pan_E_model_model"), QStringLiteral("Model"));
    AddModelPage({M_Inst}, QStringLiteral("Pan_E_model_inst"), QStringLiteral("Instantaneous"));
    // One plot page serves all three instantaneous views, so they share the graph Gr_E_s; the
    // daily views share Gr_E_d in the same way.
    QWidget* instPlot = AddModelPage({M_InstTransp, M_InstTemp, M_InstEnergy}, QStringLiteral("Pan_E_model_inst_plot"),
                                     QStringLiteral("Instantaneous"));
    AddModelPage({M_Daily}, QStringLiteral("Pan_E_model_daily"), QStringLiteral("Daily"));
    QWidget* dailyPlot = AddModelPage({M_DailyTransp, M_DailyTemp, M_DailyEnergy},
                                      QStringLiteral("Pan_E_model_daily_plot"), QStringLiteral("Daily"));

    TGraphSpec es;
    es.name = QStringLiteral("Gr_E_s");
    AddGraphRight(instPlot, es);
    TGraphSpec ed;
    ed.name = QStringLiteral("Gr_E_d");
    AddGraphRight(dailyPlot, ed);

    TGraphSpec rh;
    rh.name = QStringLiteral("Gr_E_vapour_rh");
    rh.width = 260;
    rh.height = 227;
    rh.xRangeMn = 3;
    rh.noPts = 400;
    rh.noCurves = 1;
    rh.showKey = 0;
    rh.xLegend = QStringLiteral("Temperature, °C");
    rh.yLegend = QStringLiteral("Relative humidity, %");
    // The vapour pressure graph starts as a copy of the humidity spec, so it shares height, x
    // range, point count and x legend. It differs only in width, key and y legend.
    TGraphSpec vp = rh;
    vp.name = QStringLiteral("Gr_E_vapour_vp");
    vp.width = 314;
    vp.showKey = -1;
    vp.yLegend = QStringLiteral("Vapour pressure, kPa");
    AddGraphRight(vapour, vp);
    // The humidity graph is offset by 8 + 314 + 8 = 330, just right of the vapour pressure graph.
    AddGraphRight(vapour, rh, 8 + vp.width + 8);

    TGraphSpec sw;
    sw.name = QStringLiteral("Gr_E_sw");
    sw.width = 302;
    sw.height = 227;
    sw.xZeroOrigin = false;
    sw.yRangeMn = 1;
    sw.noPts = 100;
    sw.dateGraph = 1;
    sw.showYear = 0;
    sw.showKey = 0;
    AddGraphRight(solar, sw);

    TGraphSpec cst;
    cst.name = QStringLiteral("Gr_E_canopy_st");
    cst.width = 280;
    cst.height = 223;
    cst.xZeroOrigin = false;
    cst.yRangeMn = 100;
    cst.noPts = 100;
    cst.showKey = 0;
    cst.xLegend = QStringLiteral("Leaf area index");
    cst.yLegend = QStringLiteral("Percent light interception");
    AddGraphRight(st, cst);

    TGraphSpec gc;
    gc.name = QStringLiteral("Gr_E_canopy_gc");
    gc.width = 280;
    gc.height = 223;
    gc.xZeroOrigin = false;
    gc.noPts = 100;
    gc.showKey = 0;
    gc.showTitle = 0;
    gc.xLegend = QStringLiteral("Leaf area index");
    AddGraphRight(gl, gc);

    // The boundary-layer graph copies the stomatal graph's spec, keeps its leaf area index x
    // legend, and differs only in showing its title.
    TGraphSpec gca = gc;
    gca.name = QStringLiteral("Gr_E_canopy_ga");
    gca.showTitle = -1;
    AddGraphRight(ga, gca);
}

void TEnergyWorkspace::RedrawModelGraph()
{
    // Without the host's FormSet guard up, nothing is updated or drawn.
    if (!Host().FormSet())
        return;
    UpdateInstControls();
    DispatchModelDraw();
}

void TEnergyWorkspace::SwopAll(bool) {}
void TEnergyWorkspace::UpdateInstControls() {}
void TEnergyWorkspace::RefreshInstEnvironment() {}

void TEnergyWorkspace::AfterNewSimulation()
{
    SwopAll(true);
    // The redraw below runs with the guard up, as after any edit.
    const bool saved = Host().FormSet();
    Host().FormSetFlag() = true;
    RedrawModelGraph();
    // Only these five parameter pages have a graph; the Parameters, Physics and Canopy pages have
    // none.
    const int p = SelectedParamsCode();
    if (p == P_Vapour || p == P_Solar || p == P_Structure || p == P_StCond || p == P_BLCond)
        RedrawParameterGraph();
    RefreshInstEnvironment();
    // The guard returns to its earlier state after the last refresh, not just after the first
    // redraw.
    Host().FormSetFlag() = saved;
}

void TEnergyWorkspace::AfterFileRead()
{
    // A file read only exchanges values with the controls and does not redraw.
    SwopAll(true);
}

} // namespace cx
