// Energy workspace: the instantaneous and daily balance pages (transpiration,
// canopy temperature, energy fluxes against one swept environmental
// variable) on the graphs Gr_E_s and Gr_E_d. Both pages read their controls
// into one page state and draw the figure computed from it; the daily page
// adds each set's part of the day (EnergyDailyGraphs.cpp).
#include "energy/EnergyWorkspace.h"

#include "settings/CXoptions.h"
#include "figures/EnergyFigures.h"
#include "graph/widget/KVGraph2.h"
#include "workspace/WorkspaceHost.h"

#include <QAbstractButton>

#include <algorithm>

namespace cx {

namespace {

// The balance pages' tree codes in the order of their "plot" values.
int PlotCode(bool daily, int plot)
{
    return (daily ? TEnergyWorkspace::M_DailyTransp : TEnergyWorkspace::M_InstTransp) + plot;
}

QString BalanceGraph(bool daily)
{
    return daily ? QStringLiteral("Gr_E_d") : QStringLiteral("Gr_E_s");
}

} // namespace

QString TEnergyWorkspace::SweepValue(TSweep s)
{
    return EnergySweepValues().at(int(s));
}

TPageState TEnergyWorkspace::BalancePageState(bool daily) const
{
    TPageState st;
    st.page = QString::fromLatin1(daily ? kEnergyDailyPage : kEnergyInstPage);
    st.sets = PlottedSets();
    const int code = SelectedModelCode();
    const int first = PlotCode(daily, 0);
    const int plot = code >= first && code < first + 3 ? code - first : 0;
    st.Set(QStringLiteral("plot"), EnergyBalancePlots().at(plot));
    st.Set(QStringLiteral("x"), SweepValue(Sweep()));
    st.SetOn(QStringLiteral("diff"), Checked("ChB_E_Tdiff"));
    const std::vector<TEnergyFigureFlux>& fluxes = EnergyFigureFluxes();
    for (std::size_t j = 0; j < fluxes.size(); ++j)
        st.SetOn(QString::fromLatin1(fluxes[j].option), Checked(EnergyFluxes()[j].box));
    if (daily)
        for (int set = 1; set <= 2; ++set)
            st.Set(QStringLiteral("set%1").arg(set), DailyPart(set));
    // What the plot leaves as the graph has it: the transpiration curves'
    // point count, the least y range but on the temperature plot, the
    // title's display but on the energy plot.
    const TKVGraph2& g = *Ctl<TKVGraph2>(BalanceGraph(daily));
    st.Set(QStringLiteral("points"), QString::number(plot == 0 ? g.NoPts : 50));
    st.Set(QStringLiteral("yrange"), plot == 1 ? QStringLiteral("0.1") : QString::number(double(g.YRangeMn)));
    st.SetOn(QStringLiteral("title"), plot == 2 || g.ShowTitle);
    return st;
}

void TEnergyWorkspace::DrawBalancePage(bool daily)
{
    ShowFigure(*Ctl<TKVGraph2>(BalanceGraph(daily)), ComputeFigure(FigureInputs(), BalancePageState(daily)));
}

TPageState TEnergyWorkspace::PageState(const QString& page) const
{
    if (page == QLatin1String(kEnergyInstPage) || page == QLatin1String(kEnergyDailyPage))
        return BalancePageState(page == QLatin1String(kEnergyDailyPage));
    return ParamPageState(page);
}

void TEnergyWorkspace::Press(const QString& name, bool on)
{
    auto* b = Ctl<QAbstractButton>(name);
    if (b && b->isChecked() != on)
        b->click();
}

void TEnergyWorkspace::ApplySets(const QList<int>& sets)
{
    for (int set = 1; set <= 2; ++set)
        Host().SetPlotted(set, sets.contains(set));
}

void TEnergyWorkspace::ApplyPageState(const TPageState& st)
{
    ApplySets(st.sets);
    const bool inst = st.page == QLatin1String(kEnergyInstPage);
    const bool daily = st.page == QLatin1String(kEnergyDailyPage);
    if (!inst && !daily) {
        ApplyParamPageState(st);
        return;
    }
    const int plot = std::max<int>(0, int(EnergyBalancePlots().indexOf(st.Value(QStringLiteral("plot")))));
    SelectModelCode(PlotCode(daily, plot));
    const qsizetype sweep = EnergySweepValues().indexOf(st.Value(QStringLiteral("x")));
    static const char* const sweepButtons[] = {"RB_E_model_Js", "RB_E_model_Ta", "RB_E_model_u",
                                               "RB_E_model_vp", "RB_E_model_rh", "RB_E_model_c"};
    if (sweep >= 0)
        Press(QString::fromLatin1(sweepButtons[sweep]), true);
    Press(QStringLiteral("ChB_E_Tdiff"), st.On(QStringLiteral("diff")));
    const std::vector<TEnergyFigureFlux>& fluxes = EnergyFigureFluxes();
    for (std::size_t j = 0; j < fluxes.size(); ++j)
        Press(QString::fromLatin1(EnergyFluxes()[j].box), st.On(QString::fromLatin1(fluxes[j].option)));
    if (daily)
        for (int set = 1; set <= 2; ++set)
            SetDailyPart(set, st.Value(QStringLiteral("set%1").arg(set)));
    // The graph's settings that the plot keeps, then the drawing with them.
    auto* g = Ctl<TKVGraph2>(BalanceGraph(daily));
    bool ok = false;
    const int points = st.Value(QStringLiteral("points")).toInt(&ok);
    if (plot == 0 && ok && points > 0)
        g->SetNoPts(points);
    const float yrange = st.Value(QStringLiteral("yrange")).toFloat(&ok);
    if (plot != 1 && ok && yrange > 0)
        g->SetYRangeMn(yrange);
    if (plot != 2)
        g->SetShowTitle(st.On(QStringLiteral("title")));
    RedrawModelGraph();
}

} // namespace cx
