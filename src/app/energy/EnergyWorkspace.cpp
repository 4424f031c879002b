/*
 * Builds the energy workspace: the two page trees from static node tables, then the parameter and
 * model pages with their graphs, intro texts, controls and per-page draw callbacks. BuildPages
 * registers every graph and control by objectName in m_ctl, which is what later Ctl and Spin
 * lookups rely on. The window hooks move the sets into the controls with the host's form-set flag
 * lowered, then redraw. RedrawModelGraph draws only while that flag is up, and only once the
 * prepared layout matches the selected model page.
 */
#include "energy/EnergyWorkspace.h"

#include "workspace/FormSetGuard.h"
#include "workspace/OptionsAndGraph.h"
#include "workspace/SeasonPage.h"
#include "controls/SpinEditBase.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include "workspace/WorkspaceHost.h"

namespace cx {

// Each node is code, caption, a number and parent code, with 0 for a top-level node. A child's
// code extends its parent's, for example Physics 212 and its child Water vapour 2121, and every
// parent is listed before its children.
QList<TPageNode> TEnergyWorkspace::ParamsNodes()
{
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

// Same layout as the parameter tree, except that the Season node under Daily carries 133 where its
// siblings carry 206.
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
        {M_DailySeason, QStringLiteral("Season"), 133, M_Daily},
    };
}

TEnergyWorkspace::TEnergyWorkspace(TWorkspaceHost& host, QWidget* parent)
    : TWorkspace(2, host, parent)
{
    setObjectName(QStringLiteral("Pan_Energy"));
    // The trees come first, because BuildPages hangs its pages on these node codes and later
    // fetches them through ModelPage and ParamsPage.
    BuildTrees(ParamsNodes(), ModelNodes());
    BuildPages();
    // The sweep, flux and humidity boxes stand on the daily page as well.
    FitToContent({[this] { PlaceEnvOptions(true); }});
    // After the fit is measured with the boxes on the daily page, they are returned to the
    // instantaneous page, so the fitted size covers both placements.
    PlaceEnvOptions(false);
}

void TEnergyWorkspace::BuildPages()
{
    // Each page takes the list of tree codes it serves, an objectName and a caption, and returns
    // its widget for the graphs added below.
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
    // A single plot page serves all three instantaneous leaves, so Transpiration, Temperature and
    // Energy share one page and the graph Gr_E_s.
    QWidget* instPlot = AddModelPage({M_InstTransp, M_InstTemp, M_InstEnergy}, QStringLiteral("Pan_E_model_inst_plot"),
                                     QStringLiteral("Instantaneous"));
    AddModelPage({M_Daily}, QStringLiteral("Pan_E_model_daily"), QStringLiteral("Daily"));
    QWidget* dailyPlot = AddModelPage({M_DailyTransp, M_DailyTemp, M_DailyEnergy},
                                      QStringLiteral("Pan_E_model_daily_plot"), QStringLiteral("Daily"));

    QWidget* season = AddModelPage({M_DailySeason}, QStringLiteral("Pan_E_model_season"), QStringLiteral("Season"));

    TGraphSpec es;
    es.name = QStringLiteral("Gr_E_s");
    AddGraphRight(instPlot, es);
    TGraphSpec ed;
    ed.name = QStringLiteral("Gr_E_d");
    AddGraphRight(dailyPlot, ed);
    TGraphSpec sn;
    sn.name = QStringLiteral("Gr_E_season");
    // The season graph is kept for its left edge, which sets where TSeasonPage places its
    // controls.
    TKVGraph2* seasonGraph = AddGraphRight(season, sn);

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
    // vp starts as a copy of rh and overrides only name, width, key and y legend. Both therefore
    // share height 227, the x range, 400 points, one curve and the temperature axis.
    TGraphSpec vp = rh;
    vp.name = QStringLiteral("Gr_E_vapour_vp");
    vp.width = 314;
    vp.showKey = -1;
    vp.yLegend = QStringLiteral("Vapour pressure, kPa");
    AddGraphRight(vapour, vp);
    // rh is offset by 8 + 314 + 8 = 330, which leaves an 8-pixel margin before and after the
    // vapour-pressure graph to its left.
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

    // The boundary-layer graph copies the stomatal one, so it has the same size, points and axis,
    // and differs only in name and title setting.
    TGraphSpec gca = gc;
    gca.name = QStringLiteral("Gr_E_canopy_ga");
    gca.showTitle = -1;
    AddGraphRight(ga, gca);

    // This has to follow every AddGraphRight call, because only graphs that exist at this point
    // become reachable by name, as DrawSeasonPage's lookup of Gr_E_season requires.
    for (TKVGraph2* g : Graphs())
        m_ctl.insert(g->objectName(), g);

    QWidget* model = ModelPage(M_Model);
    // Reg sets the objectName and enters the label in m_ctl in one step.
    auto* im = Reg(new QLabel(model), QStringLiteral("Im_Energy"));
    im->setText(QStringLiteral(
        "<p><b>Absorbed solar</b> and <b>absorbed longwave</b> radiation are balanced by the canopy's "
        "<b>emitted longwave</b>, <b>sensible heat</b> and <b>latent heat</b> (transpiration)</p>"
        "<p>The stomatal, canopy and boundary-layer conductances control the vapour and heat transfer; "
        "the canopy temperature closes the balance</p>"
        "<p><b>Instantaneous</b>: one moment of the day. <b>Daily</b>: a daylight and a dark steady "
        "state with the clear-sky radiation of the latitude and date</p>"));
    im->setWordWrap(true);
    im->setGeometry(12, 40, PageAreaWidth - 40, 200);
    for (int code : {int(M_Inst), int(M_Daily)}) {
        // The intro labels get an objectName but are not entered in m_ctl, so Control cannot find
        // them.
        auto* t = new QLabel(ModelPage(code));
        t->setObjectName(code == M_Inst ? QStringLiteral("Lbl_E_inst_intro") : QStringLiteral("Lbl_E_daily_intro"));
        t->setText(code == M_Inst
                       ? QStringLiteral("The instantaneous energy balance of the canopy: transpiration, canopy "
                                        "temperature and the energy fluxes as one environmental variable is swept. "
                                        "Select a page below 'Instantaneous' in the tree.")
                       : QStringLiteral("The daily energy balance of the canopy, in a daylight and a dark part: "
                                        "transpiration, canopy temperature and the energy totals as one "
                                        "environmental variable is swept. Select a page below 'Daily' in the tree."));
        t->setWordWrap(true);
        t->setGeometry(12, 40, PageAreaWidth - 40, 80);
    }

    // The controls are built after the pages and graphs exist, since they are placed on those
    // pages.
    BuildParamControls();
    BuildEnvControls();
    BuildParamGraphOptions();

    // The season page is given the graph's left edge, the set letter "E", and two plot choices,
    // each a radio button with its caption and plot kind.
    m_season = new TSeasonPage(*this, season, seasonGraph->geometry().left(), QStringLiteral("E"),
                               {{"RB_E_season_E", "Transpiration", TSeasonPage::TPlot::Transpiration},
                                {"RB_E_season_Tc", "Canopy temperature, day and night",
                                 TSeasonPage::TPlot::CanopyTemperature}});
    // Season controls go into the same name table, so Ctl reaches them like any other control of
    // the panel.
    for (QWidget* c : m_season->Controls())
        m_ctl.insert(c->objectName(), c);
    // A change on the season page redraws only while that page is the selected model page.
    connect(m_season, &TSeasonPage::Changed, this, [this] {
        if (SelectedModelCode() == M_DailySeason)
            RedrawModelGraph();
    });
    SetModelPageDraw(M_DailySeason, [this] { DrawSeasonPage(); });

    // The daily flag follows from the codes: 2221 to 2223 are below M_DailyTransp (2231) and give
    // false, while 2231 to 2233 give true.
    for (int code : {int(M_InstTransp), int(M_InstTemp), int(M_InstEnergy), int(M_DailyTransp), int(M_DailyTemp), int(M_DailyEnergy)})
        SetModelPageDraw(code, [this, code] { DrawBalancePage(code >= M_DailyTransp); });
    SetParamsPageDraw(P_Vapour, [this] { DrawVapourPage(); });
    SetParamsPageDraw(P_Solar, [this] { DrawSolarPage(); });
    SetParamsPageDraw(P_Structure, [this] { DrawStructurePage(); });
    SetParamsPageDraw(P_StCond, [this] { DrawConductancePage(); });
    SetParamsPageDraw(P_BLCond, [this] { DrawBLConductancePage(); });
}

void TEnergyWorkspace::DrawSeasonPage()
{
    DrawSeason(*m_season, *Ctl<TKVGraph2>(QStringLiteral("Gr_E_season")));
}

void TEnergyWorkspace::RedrawModelGraph()
{
    // While the form-set flag is down, nothing is drawn.
    if (!Host().FormSet())
        return;
    // A page change lays the page out first; that ends with this redraw.
    if (SelectedModelCode() != m_preparedCode) {
        // TV_E_modelChange lays the page out, and per the comment above it ends with this same
        // redraw.
        TV_E_modelChange();
        return;
    }
    // The enabled state of the swept inputs is set before the draw reads them.
    UpdateInstControls();
    DispatchModelDraw();
}

void TEnergyWorkspace::SwopAll(bool vals2Controls)
{
    Swop_all_energy(vals2Controls);
}

void TEnergyWorkspace::RefreshInstEnvironment()
{
    // This passes set 1's air-temperature spin edit as sender, running the same handler a down
    // click on it would.
    ISE_E_s_Tair_1DownClick(Spin("ISE_E_s_Tair", 1));
}

void TEnergyWorkspace::ShowPrescription()
{
    // The boxes show the humidity input that the sets prescribe.
    TFormSetGuard quiet(Host().FormSetFlag(), false);
    // Only set 1's prescription flag is read into the shared check box.
    Ctl<QCheckBox>(QStringLiteral("ChB_Prescribe_RH"))->setChecked(Host().CX_Energy(1).GetPrescribe_RH());
    ChB_Prescribe_Click(false);
}

void TEnergyWorkspace::AfterNewSimulation()
{
    // Model values go into the controls before the prescription is shown and anything is redrawn,
    // so the drawings read the new sets.
    SwopAll(true);
    ShowPrescription();
    // The redraw below runs with the guard up, as after any edit.
    TFormSetGuard up(Host().FormSetFlag(), true);
    RedrawModelGraph();
    // Only these five parameter pages have graphs, so only they are redrawn.
    const int p = SelectedParamsCode();
    if (p == P_Vapour || p == P_Solar || p == P_Structure || p == P_StCond || p == P_BLCond)
        RedrawParameterGraph();
    RefreshInstEnvironment();
}

void TEnergyWorkspace::AfterFileRead()
{
    // After a file read, the controls and labels are refreshed but no graph is redrawn here.
    SwopAll(true);
    ShowPrescription();
    ShowSolarLabels();
}

void TEnergyWorkspace::AfterCreate()
{
    // The guard keeps the form-set flag lowered until the function returns, covering every
    // setChecked below.
    TFormSetGuard quiet(Host().FormSetFlag(), false);
    // The month lists were filled as the pages were built.
    CB_E_mn_Change(1);
    // Both sets' month boxes are processed, set 1 first.
    CB_E_mn_Change(2);
    ChB_Prescribe_Click(true);
    // The vapour graph is drawn only when its page is the selected one; otherwise only its labels
    // are filled.
    if (SelectedParamsCode() == P_Vapour)
        DrawPage(ParamsPage(P_Vapour), [this] { DrawVapourPage(); });
    else
        ShowVapourLabels();
    // The unit radio buttons and check boxes are set from the host's options.
    const TCXoptions& o = Host().Options();
    Ctl<QRadioButton>(QStringLiteral("RB_E_params_Es_moles"))->setChecked(o.GetEs_moles());
    Ctl<QRadioButton>(QStringLiteral("RB_E_params_Es_mass"))->setChecked(o.GetEs_mass());
    Ctl<QRadioButton>(QStringLiteral("RB_E_params_Ed_moles"))->setChecked(o.GetEd_moles());
    Ctl<QRadioButton>(QStringLiteral("RB_E_params_Ed_mass"))->setChecked(o.GetEd_mass());
    Ctl<QRadioButton>(QStringLiteral("RB_E_params_Ed_mm"))->setChecked(o.GetEd_mm());
    Ctl<QCheckBox>(QStringLiteral("ChB_E_gmoles"))->setChecked(o.Getgmoles());
    Ctl<QCheckBox>(QStringLiteral("ChB_E_Tdiff"))->setChecked(o.GetTdiff());
}

} // namespace cx
