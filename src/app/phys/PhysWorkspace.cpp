/*
 * Builds the photosynthesis panel: the parameter and model page trees from the two node lists, a
 * graph at the right of each model page, the protein-profile graph, and the model summary text. It
 * then builds the controls and option buttons and attaches each graph page's drawing. The order in
 * BuildPages matters. The graphs are registered before BuildSeasonPage reads the season graph's
 * geometry, and the Optimize button exists before it is first marked stale. A page's option state
 * is read from, and applied to, the buttons bound in m_options. The window hooks refresh the
 * controls from the sets after a new simulation or a file read.
 */
#include "phys/PhysWorkspace.h"

#include "workspace/FormSetGuard.h"
#include "workspace/SeasonPage.h"
#include "workspace/OptionsAndGraph.h"
#include "figures/PhysFigures.h"
#include "ui/ThemeColours.h"
#include "workspace/WorkspaceHost.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

namespace cx {

QList<TPageNode> TPhysWorkspace::ParamsNodes()
{
    // Each node carries its page code, caption, a number and its parent's code, with 0 meaning top
    // level. The CO2, light-saturated and efficiency pages sit under the leaf page.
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
    // The optimal-profile and season pages sit under the daily canopy page.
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
        {M_Season, QStringLiteral("Season"), 133, M_PcDay},
    };
}

TPhysWorkspace::TPhysWorkspace(TWorkspaceHost& host, QWidget* parent)
    : TWorkspace(1, host, parent)
{
    // The trees must exist before the pages are added, and all content must exist before the panel
    // is fitted to it.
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
                       {M_Optimal, "Gr_PcOpt"}, {M_Season, "Gr_P_season"}};
    for (const auto& mg : modelGraphs) {
        TGraphSpec s;
        s.name = QString::fromLatin1(mg.name);
        // Each graph is registered in m_ctl under its name, so Ctl and the drawings find it by
        // name.
        m_ctl.insert(s.name, AddGraphRight(ModelPage(mg.code), s));
    }

    TGraphSpec fp;
    fp.name = QStringLiteral("Gr_fp");
    // This fixed width is the 329 that the protein page's text column subtracts.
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

    // Controls come before the option buttons and the season page, and the graphs before them all.
    // BuildSeasonPage reads the geometry of Gr_P_season.
    BuildParamControls();
    BuildEnvControls();
    BuildLeafOptions();
    BuildCanopyOptions();
    BuildOptimalOptions();
    BuildSeasonPage();

    SetModelPageDraw(M_LI, [this] { DrawLIGraph(); });
    SetModelPageDraw(M_Leaf, [this] { DrawPleafGraph(); });
    SetModelPageDraw(M_CO2, [this] { DrawCO2Graph(); });
    SetModelPageDraw(M_Pmx, [this] { DrawPmxGraph(); });
    SetModelPageDraw(M_PE, [this] { DrawALGraph(); });
    SetModelPageDraw(M_PcInst, [this] { DrawPcInstGraph(); });
    SetModelPageDraw(M_PcDay, [this] { DrawPcDayGraph(); });
    SetModelPageDraw(M_Optimal, [this] { DrawOptimalGraph(); });
    SetModelPageDraw(M_Season, [this] { DrawSeasonGraph(); });
    SetParamsPageDraw(P_PcInst, [this] { DrawFpGraph(); });

    // Nothing has been optimised when the window opens.
    SetOptimizeStale(true);
    // On a palette change the button is marked again from its stored stale flag, so the red is
    // worked out against the new palette.
    FollowPaletteChanges(m_optimize, [this] { SetOptimizeStale(m_optimize->property("stale").toBool()); });
}

void TPhysWorkspace::BuildSeasonPage()
{
    auto* g = Ctl<TKVGraph2>(QStringLiteral("Gr_P_season"));
    // The season controls are placed at the left edge of the season graph and registered in m_ctl
    // like every other control.
    m_season = new TSeasonPage(*this, ModelPage(M_Season), g->geometry().left(), QStringLiteral("P"),
                               {{"RB_P_season_dW", "Shoot growth rate, dW", TSeasonPage::TPlot::Growth},
                                {"RB_P_season_Pg", "Gross photosynthesis, Pg", TSeasonPage::TPlot::Gross},
                                {"RB_P_season_Rm", "Maintenance respiration, Rm", TSeasonPage::TPlot::Maintenance}});
    for (QWidget* c : m_season->Controls())
        m_ctl.insert(c->objectName(), c);
    connect(m_season, &TSeasonPage::Changed, this, [this] {
        // A season change redraws only when the guard is up and the season page is the selected
        // model page.
        if (Host().FormSet() && SelectedModelCode() == M_Season)
            RedrawModelGraph();
    });
}

void TPhysWorkspace::DrawSeasonGraph()
{
    DrawSeason(*m_season, *Ctl<TKVGraph2>(QStringLiteral("Gr_P_season")));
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
    // Kept on the button so a palette change can re-mark it.
    m_optimize->setProperty("stale", stale);
}

TPageState TPhysWorkspace::PageState(const QString& pageId) const
{
    const TFigurePage* p = FindFigurePage(pageId);
    // Starts from the figure page's default state, or from an empty state when no figure page has
    // that id.
    TPageState st = p ? DefaultPageState(p->info) : TPageState{};
    st.page = pageId;
    st.sets = PlottedSets();
    for (const TOptionBinding& c : m_options) {
        if (c.page != pageId)
            continue;
        const bool on = c.button->isChecked();
        const QString option = QString::fromLatin1(c.option);
        // A check box sets its option on or off. A radio button writes its value only when it is
        // the checked one, so the unchecked radios leave the option alone.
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
        for (const TOptionBinding& c : m_options) {
            if (c.page != state.page)
                continue;
            QAbstractButton* b = c.button;
            const QString option = QString::fromLatin1(c.option);
            if (!c.value)
                b->setChecked(state.On(option));
            else if (state.Value(option) == QLatin1String(c.value))
                b->setChecked(true);
        }
    }
    // If the window's own guard is down, nothing is drawn.
    if (!Host().FormSet())
        return;
    RedrawModelGraph();
    // The protein graph is redrawn only for the protein-profile state and only when the parameter
    // tree shows that page.
    if (state.page == physpage::ProteinProfile && SelectedParamsCode() == P_PcInst)
        RedrawParameterGraph();
}

void TPhysWorkspace::ShowPageFigure(const QString& graph, const QString& pageId)
{
    // The figure is computed from the current figure inputs and the page state read from the
    // buttons at this moment.
    ShowFigure(*Ctl<TKVGraph2>(graph), ComputeFigure(FigureInputs(), PageState(pageId)));
}

void TPhysWorkspace::SwopAll(bool vals2Controls)
{
    Swop_all_phys(vals2Controls);
}

void TPhysWorkspace::AfterNewSimulation()
{
    // The reference labels come from set 1, then both sets' controls are filled, then the model
    // graph is drawn. The protein graph is drawn only when its page is shown.
    ShowReferenceLabels();
    SwopAll(true);
    RedrawModelGraph();
    if (SelectedParamsCode() == P_PcInst)
        RedrawParameterGraph();
}

void TPhysWorkspace::AfterFileRead()
{
    // After a file read only the controls are refreshed; nothing is redrawn here.
    SwopAll(true);
}

} // namespace cx
