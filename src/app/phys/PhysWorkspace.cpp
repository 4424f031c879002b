#include "phys/PhysWorkspace.h"

#include "workspace/FormSetGuard.h"
#include "workspace/OptionsAndGraph.h"
#include "figures/PhysFigures.h"
#include "ui/ThemeColours.h"
#include "workspace/WorkspaceHost.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

namespace cx {

namespace {

// The option buttons of the graph pages by page option: a check box for an
// on/off option (value null), else the radio button of one value.
struct TOptionControl {
    const QString& page;
    const char* option;
    const char* value;
    const char* control;
};

const TOptionControl kOptionControls[] = {
    {physpage::LightInterception, "show", "irradiance", "RB_P_LI_I"},
    {physpage::LightInterception, "show", "lai", "RB_P_LI_LAI"},
    {physpage::LightInterception, "imean", nullptr, "ChB_P_LI_Imean"},
    {physpage::LightInterception, "is", nullptr, "ChB_P_LI_I_s"},
    {physpage::LightInterception, "id", nullptr, "ChB_P_LI_I_d"},
    {physpage::LightInterception, "ils", nullptr, "ChB_P_LI_Il_s"},
    {physpage::LightInterception, "ild", nullptr, "ChB_P_LI_Il_d"},
    {physpage::LightInterception, "sun", nullptr, "ChB_P_LI_LAIsun"},
    {physpage::LightInterception, "shade", nullptr, "ChB_P_LI_LAIshade"},
    {physpage::LightInterception, "percent", nullptr, "ChB_P_LI_LAI_pc"},
    {physpage::Leaf, "x", "ppf", "RB_P_Pleaf_PPF"},
    {physpage::Leaf, "x", "temperature", "RB_P_Pleaf_T"},
    {physpage::Leaf, "x", "co2", "RB_P_Pleaf_C"},
    {physpage::Leaf, "x", "protein", "RB_P_Pleaf_fp"},
    {physpage::Leaf, "gross", nullptr, "ChB_P_Pleaf_gross"},
    {physpage::Leaf, "net", nullptr, "ChB_P_Pleaf_net"},
    {physpage::Leaf, "respiration", nullptr, "ChB_P_Pleaf_Rd"},
    {physpage::LeafPm, "x", "temperature", "RB_P_Pm_T"},
    {physpage::LeafPm, "x", "co2", "RB_P_Pm_C"},
    {physpage::LeafPm, "x", "protein", "RB_P_Pm_fp"},
    {physpage::LeafPE, "plot", "pe-temperature", "RB_P_al_T"},
    {physpage::LeafPE, "plot", "pe-co2", "RB_P_al_C"},
    {physpage::LeafPE, "plot", "topt-co2", "RB_P_alTopt_C"},
    {physpage::Canopy, "x", "ppf", "RB_P_PcInst_PPF"},
    {physpage::Canopy, "x", "temperature", "RB_P_PcInst_T"},
    {physpage::Canopy, "x", "co2", "RB_P_PcInst_C"},
    {physpage::Canopy, "x", "lai", "RB_P_PcInst_LAI"},
    {physpage::DailyCarbon, "x", "ppf", "RB_P_Pday_PPF"},
    {physpage::DailyCarbon, "x", "temperature", "RB_P_Pday_T"},
    {physpage::DailyCarbon, "x", "co2", "RB_P_Pday_C"},
    {physpage::DailyCarbon, "x", "lai", "RB_P_Pday_LAI"},
    {physpage::DailyCarbon, "x", "protein", "RB_P_Pday_fp"},
    {physpage::DailyCarbon, "group", "carbon", "RB_P_Pd_group_carbon"},
    {physpage::DailyCarbon, "group", "derived", "RB_P_Pd_group_derived"},
    {physpage::DailyCarbon, "dw", nullptr, "ChB_P_Pday_dW"},
    {physpage::DailyCarbon, "pnet", nullptr, "ChB_P_Pday_Pn"},
    {physpage::DailyCarbon, "pgross", nullptr, "ChB_P_Pday_Pg"},
    {physpage::DailyCarbon, "rday", nullptr, "ChB_P_Pday_Rd"},
    {physpage::DailyCarbon, "rg", nullptr, "ChB_P_Pday_Rg"},
    {physpage::DailyCarbon, "rm", nullptr, "ChB_P_Pday_Rm"},
    {physpage::DailyCarbon, "derived", "cue", "RB_P_Pday_CUE"},
    {physpage::DailyCarbon, "derived", "cqy", "RB_P_Pday_CQY"},
    {physpage::DailyCarbon, "derived", "m", "RB_P_Pday_m"},
    {physpage::DailyCarbon, "derived", "y", "RB_P_Pday_Y"},
    {physpage::OptimalProfile, "x", "ppf", "RB_P_Popt_PPF"},
    {physpage::OptimalProfile, "x", "t", "RB_P_Popt_T"},
    {physpage::OptimalProfile, "x", "co2", "RB_P_Popt_C"},
    {physpage::OptimalProfile, "x", "lai", "RB_P_Popt_LAI"},
    {physpage::OptimalProfile, "x", "daylength", "RB_P_Popt_fday"},
    {physpage::OptimalProfile, "plot", "profile", "RB_P_Popt_group_profile"},
    {physpage::OptimalProfile, "plot", "growth", "RB_P_Popt_group_growth"},
    {physpage::OptimalProfile, "plot", "gain", "RB_P_Popt_group_gain"},
    {physpage::OptimalProfile, "fp0", nullptr, "ChB_P_Popt_fp0"},
    {physpage::OptimalProfile, "fpn", nullptr, "ChB_P_Popt_fpn"},
    {physpage::OptimalProfile, "dwopt", nullptr, "ChB_P_Popt_dW_opt"},
    {physpage::OptimalProfile, "dwnow", nullptr, "ChB_P_Popt_dW_now"},
};

} // namespace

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
        {M_Optimal, QStringLiteral("Optimal profile"), 132, M_PcDay},
    };
}

TPhysWorkspace::TPhysWorkspace(TWorkspaceHost& host, QWidget* parent)
    : TWorkspace(1, host, parent)
{
    setObjectName(QStringLiteral("Pan_Phys"));
    BuildTrees(ParamsNodes(), ModelNodes());
    BuildPages();
    FitToContent();
}

void TPhysWorkspace::BuildPages()
{
    for (const TPageNode& n : ParamsNodes())
        AddParamsPage({n.code}, QStringLiteral("Pan_P_params_%1").arg(n.code), n.caption);
    for (const TPageNode& n : ModelNodes())
        AddModelPage({n.code}, QStringLiteral("Pan_P_model_%1").arg(n.code), n.caption);

    const struct {
        int code;
        const char* name;
    } modelGraphs[] = {{M_LI, "Gr_LI"},   {M_Leaf, "Gr_Pleaf"},     {M_CO2, "Gr_CO2"}, {M_Pmx, "Gr_Pmx"},
                       {M_PE, "Gr_al"},   {M_PcInst, "Gr_PcInst"}, {M_PcDay, "Gr_PcDay"},
                       {M_Optimal, "Gr_PcOpt"}};
    for (const auto& mg : modelGraphs) {
        TGraphSpec s;
        s.name = QString::fromLatin1(mg.name);
        m_ctl.insert(s.name, AddGraphRight(ModelPage(mg.code), s));
    }

    TGraphSpec fp;
    fp.name = QStringLiteral("Gr_fp");
    fp.width = 329;
    fp.height = 230;
    fp.xRangeMn = 3;
    m_ctl.insert(fp.name, AddGraphRight(ParamsPage(P_PcInst), fp));

    QWidget* model = ModelPage(M_Model);
    auto* im = Reg(new QLabel(model), QStringLiteral("Im_Phys"));
    im->setText(QStringLiteral(
        "<p><b>Light interception</b> &rarr; sunlit and shaded leaves in 0.1-LAI layers</p>"
        "<p><b>Leaf photosynthesis</b>: PPF, temperature, CO2 and leaf protein set the "
        "light-saturated rate Pmx and the efficiency PE</p>"
        "<p><b>Canopy gross photosynthesis</b>: the leaf model summed through the canopy, "
        "with leaf protein falling with depth</p>"
        "<p><b>Daily carbon balance</b>: gross photosynthesis less growth and maintenance "
        "respiration gives the shoot growth rate</p>"));
    im->setWordWrap(true);
    im->setGeometry(12, 40, PageAreaWidth - 40, 200);

    BuildParamControls();
    BuildEnvControls();
    BuildLeafOptions();
    BuildCanopyOptions();
    BuildOptimalOptions();

    SetModelPageDraw(M_LI, [this] { DrawLIGraph(); });
    SetModelPageDraw(M_Leaf, [this] { DrawPleafGraph(); });
    SetModelPageDraw(M_CO2, [this] { DrawCO2Graph(); });
    SetModelPageDraw(M_Pmx, [this] { DrawPmxGraph(); });
    SetModelPageDraw(M_PE, [this] { DrawALGraph(); });
    SetModelPageDraw(M_PcInst, [this] { DrawPcInstGraph(); });
    SetModelPageDraw(M_PcDay, [this] { DrawPcDayGraph(); });
    SetModelPageDraw(M_Optimal, [this] { DrawOptimalGraph(); });
    SetParamsPageDraw(P_PcInst, [this] { DrawFpGraph(); });

    // Nothing has been optimised when the window opens.
    SetOptimizeStale(true);
    FollowPaletteChanges(m_optimize, [this] { SetOptimizeStale(m_optimize->property("stale").toBool()); });
}

void TPhysWorkspace::SetOptimizeStale(bool stale)
{
    // Optimised: the theme's own button text, whatever the theme. Not
    // optimised: an alert red that reads on the theme's button colour.
    m_optimize->setPalette(QPalette());
    if (stale) {
        QPalette pal = m_optimize->palette();
        pal.setColor(QPalette::ButtonText, AlertTextColour(pal));
        m_optimize->setPalette(pal);
    }
    m_optimize->setProperty("stale", stale);
}

TPageState TPhysWorkspace::PageState(const QString& pageId) const
{
    const TFigurePage* p = FindFigurePage(pageId);
    TPageState st = p ? DefaultPageState(p->info) : TPageState{};
    st.page = pageId;
    st.sets = PlottedSets();
    for (const TOptionControl& c : kOptionControls) {
        if (c.page != pageId)
            continue;
        const bool on = Checked(c.control);
        const QString option = QString::fromLatin1(c.option);
        if (!c.value)
            st.SetOn(option, on);
        else if (on)
            st.Set(option, QString::fromLatin1(c.value));
    }
    return st;
}

void TPhysWorkspace::ApplyPageState(const TPageState& state)
{
    {
        // One drawing at the end instead of one per button.
        TFormSetGuard guard(Host().FormSetFlag());
        for (const TOptionControl& c : kOptionControls) {
            if (c.page != state.page)
                continue;
            auto* b = qobject_cast<QAbstractButton*>(Control(QString::fromLatin1(c.control)));
            const QString option = QString::fromLatin1(c.option);
            if (!b)
                continue;
            if (!c.value)
                b->setChecked(state.On(option));
            else if (state.Value(option) == QLatin1String(c.value))
                b->setChecked(true);
        }
    }
    if (!Host().FormSet())
        return;
    RedrawModelGraph();
    if (state.page == physpage::ProteinProfile && SelectedParamsCode() == P_PcInst)
        RedrawParameterGraph();
}

void TPhysWorkspace::ShowPageFigure(const QString& graph, const QString& pageId)
{
    ShowFigure(*Ctl<TKVGraph2>(graph), ComputeFigure(FigureInputs(), PageState(pageId)));
}

void TPhysWorkspace::SwopAll(bool vals2Controls)
{
    Swop_all_phys(vals2Controls);
}

void TPhysWorkspace::AfterNewSimulation()
{
    ShowReferenceLabels();
    SwopAll(true);
    RedrawModelGraph();
    if (SelectedParamsCode() == P_PcInst)
        RedrawParameterGraph();
}

void TPhysWorkspace::AfterFileRead()
{
    SwopAll(true);
}

} // namespace cx
