// Energy workspace: what each edit, click and page change triggers.
#include "energy/EnergyWorkspace.h"

#include "document/SimulationDocument.h"

#include "workspace/FormSetGuard.h"
#include "workspace/OptionsAndGraph.h"
#include "controls/ISpinEdit.h"
#include "controls/SpinEditBase.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>

namespace cx {

namespace {

int TagOf(QObject* sender)
{
    return sender ? sender->property("Tag").toInt() : 0;
}

} // namespace

void TEnergyWorkspace::RedrawParamPageIf(std::initializer_list<int> codes)
{
    const int p = SelectedParamsCode();
    for (int c : codes)
        if (c == p) {
            RedrawParameterGraph();
            return;
        }
}

// Edits flag the simulation as changed only while FormSet is true, so values written into controls
// under a quiet TFormSetGuard, such as during loading, do not count as user edits.
void TEnergyWorkspace::ISE_E_s_Tair_1Change()
{
    if (Host().FormSet())
        Host().SetChanged(true);
}

// Returns before taking the edit when the form is quiet; otherwise it redraws the model graph and
// the parameter graph, but only if the P_StCond or P_BLCond page is selected.
void TEnergyWorkspace::ChB_E_energy_JLaClick(QObject* sender)
{
    if (!Host().FormSet())
        return;
    TakeEdit(sender);
    RedrawModelGraph();
    RedrawParamPageIf({P_StCond, P_BLCond});
}

// Unlike the click handler it calls, the edit is taken and the vapour labels refreshed even while
// the form is quiet, so the controls and labels stay in step during loading.
void TEnergyWorkspace::ISE_E_s_Tair_1DownClick(QObject* sender)
{
    TakeEdit(sender);
    // The page's graphs are drawn whenever the page is shown.
    if (SelectedParamsCode() == P_Vapour)
        DrawPage(ParamsPage(P_Vapour), [this] { DrawVapourPage(); });
    else
        ShowVapourLabels();
    ChB_E_energy_JLaClick(sender);
    if (Host().FormSet())
        RedrawParamPageIf({P_StCond});
}

// With no sender, TakeEdit is handed nullptr; the P_Structure, P_StCond and P_BLCond pages are
// redrawn before the changed flag is set.
void TEnergyWorkspace::ISE_E_alpha_1DownClick()
{
    if (!Host().FormSet())
        return;
    TakeEdit(nullptr);
    RedrawModelGraph();
    RedrawParamPageIf({P_Structure, P_StCond, P_BLCond});
    Host().SetChanged(true);
}

void TEnergyWorkspace::ChB_gl_JS_implement_1Click()
{
    ISE_E_alpha_1DownClick();
    ISE_E_s_Tair_1Change();
}

// Example for one set: fDay 0.5 gives dl = 12.0 hours; rc = 20e6 is shown as "20.0" after the 1e-6
// scaling, and the mean becomes 20e6 / (12 * 3600) = 462 after truncation. A day with no daylight
// shows "0" instead of dividing by zero.
void TEnergyWorkspace::ShowSolarLabels()
{
    for (int set = 1; set <= 2; ++set) {
        TCX_Energy& e = Host().CX_Energy(set);
        const float rc = e.fn_RS_clear();
        Ctl<QLabel>(QStringLiteral("Lbl_sw_noon") + SetSuffix(set))->setText(QString::number(int(e.fn_Ip_noon())));
        Ctl<QLabel>(QStringLiteral("Lbl_sw_Rday") + SetSuffix(set))
            ->setText(QString::asprintf("%4.1f", double(rc) * 1e-6));
        const double dl = 24.0 * double(e.GetVars_d().fDay);
        Ctl<QLabel>(QStringLiteral("Lbl_sw_fday") + SetSuffix(set))->setText(QString::asprintf("%4.1f", dl));
        // Mean irradiance over the daylight hours, J/m2.s.
        const QString j = dl > 0 ? QString::number(int(double(rc) / (dl * 3600.0))) : QStringLiteral("0");
        Ctl<QLabel>(QStringLiteral("Lbl_sw_Jday") + SetSuffix(set))->setText(j);
    }
}

// Reads the environment and parameter controls into the models before drawing. The solar page is
// redrawn only when the sender's Tag is TagSolar, which never happens for a null sender. The model
// graph is redrawn only while the daily transpiration page is on show.
void TEnergyWorkspace::ISE_E_d_lat_1DownClick(QObject* sender)
{
    // The date, transmissivity and latitude are the daily environment's.
    Swop_E_env_d(false);
    Swop_E_params(false);
    if (TagOf(sender) == TagSolar)
        DrawPage(ParamsPage(P_Solar), [this] { DrawSolarPage(); });
    ShowSolarLabels();
    if (ModelPages()->currentWidget() == ModelPage(M_DailyTransp))
        RedrawModelGraph();
}

// The clamp maps a combo index of -1 (nothing selected) to month 1. The day limit comes from 2001,
// a common year, so February allows 28 days. Example: day 31 with April chosen gives a maximum of
// 30, and the day drops to 30.
void TEnergyWorkspace::CB_E_mn_Change(int set)
{
    auto* cb = Ctl<QComboBox>(QStringLiteral("CB_E_mn") + SetSuffix(set));
    auto* dy = static_cast<TISpinEdit*>(Spin("ISE_E_dy", set));
    const int m = std::clamp(cb->currentIndex() + 1, 1, 12);
    dy->SetMaxValue(DaysInMonth(2001, std::uint16_t(m)));
    {
        // Lowering the day is not an edit of its own.
        TFormSetGuard quiet(Host().FormSetFlag(), false);
        dy->SetValue(std::min(dy->Value(), dy->MaxValue()));
    }
    ISE_E_d_lat_1DownClick(nullptr);
    ISE_E_s_Tair_1Change();
}

// Keeps the two boxes exclusive by setting the partner of the clicked box to its opposite. The
// option is stored in the document only for sets whose flag differs. The RH spins are enabled when
// RH is prescribed and the vapour-pressure spins otherwise.
void TEnergyWorkspace::ChB_Prescribe_Click(bool vpClicked)
{
    auto* rh = Ctl<QCheckBox>(QStringLiteral("ChB_Prescribe_RH"));
    auto* vp = Ctl<QCheckBox>(QStringLiteral("ChB_Prescribe_vp"));
    if (vpClicked)
        rh->setChecked(!vp->isChecked());
    else
        vp->setChecked(!rh->isChecked());
    const bool prescribeRH = rh->isChecked();
    for (int set = 1; set <= 2; ++set) {
        if (Host().CX_Energy(set).GetPrescribe_RH() != prescribeRH)
            Host().Document().Store(2, set, [prescribeRH](TCX_Energy& e) { e.SetPrescribe_RH(prescribeRH); });
        Spin("SSE_E_s_vp", set)->setEnabled(!prescribeRH);
        Spin("SSE_E_d_vp", set)->setEnabled(!prescribeRH);
        Spin("ISE_E_s_rh", set)->setEnabled(prescribeRH);
        Spin("ISE_E_d_rh", set)->setEnabled(prescribeRH);
    }
    if (Host().FormSet()) {
        RedrawModelGraph();
        Host().SetChanged(true);
    }
}

// The order matters: controls are read in the old unit, then the option changes, then the same
// model values are written back in the new unit. The quiet guard stops these writes from firing
// the edit handlers.
void TEnergyWorkspace::ChB_E_gmolesClick()
{
    TFormSetGuard quiet(Host().FormSetFlag(), false);
    // An edit not yet taken over is read in the unit it was typed in; the
    // model values stay and the controls show them in the new unit.
    Swop_E_params(false);
    Host().Options().Setgmoles(Checked("ChB_E_gmoles"));
    Swop_E_params(true);
    const int p = SelectedParamsCode();
    if (p == P_Vapour || p == P_Solar || p == P_Structure || p == P_StCond || p == P_BLCond)
        DispatchParamsDraw();
}

// Copies each unit button's checked state into the TCXoptions member its entry points to.
void TEnergyWorkspace::RB_E_params_Es_molesClick()
{
    if (!Host().FormSet())
        return;
    TCXoptions& o = Host().Options();
    for (const auto* buttons : {&EnergyInstUnitButtons(), &EnergyDailyUnitButtons()})
        for (const TEnergyUnitButton& b : *buttons)
            o.*b.option = Checked(b.name);
    RedrawModelGraph();
}

void TEnergyWorkspace::ShowUnits(const TCXoptions& o)
{
    // The controls take the new choices with their handlers quiet: the
    // conductance box switches the conductance display at once (the models
    // keep their values), and the page graphs are drawn once, at the end,
    // in the new units.
    {
        TFormSetGuard quiet(Host().FormSetFlag(), false);
        Ctl<QAbstractButton>(QStringLiteral("ChB_E_gmoles"))->setChecked(o.gmoles);
        for (const auto* buttons : {&EnergyInstUnitButtons(), &EnergyDailyUnitButtons()})
            for (const TEnergyUnitButton& b : *buttons)
                Ctl<QAbstractButton>(QString::fromLatin1(b.name))->setChecked(o.*b.option);
    }
    // This handler returns early unless FormSet is true, so the options are read back and the
    // graph redrawn only when the form is set.
    RB_E_params_Es_molesClick();
}

void TEnergyWorkspace::ChB_E_TdiffClick()
{
    Host().Options().SetTdiff(Checked("ChB_E_Tdiff"));
    RedrawModelGraph();
}

void TEnergyWorkspace::RB_E_params_plot_IpClick()
{
    DrawPage(ParamsPage(P_Solar), [this] { DrawSolarPage(); });
}

void TEnergyWorkspace::RB_E_params_plot_JSaClick()
{
    RedrawParamPageIf({P_Vapour, P_Solar, P_Structure, P_StCond, P_BLCond});
}

// The daily temperature page stores only day and night, while the daily energy page also stores
// total. Any other page stores nothing but still redraws and sets the changed flag.
void TEnergyWorkspace::RB_E_model_total_1Click()
{
    if (!Host().FormSet())
        return;
    TCXoptions& o = Host().Options();
    const int code = SelectedModelCode();
    for (int i = 1; i <= 2; ++i) {
        const bool day = Checked(qPrintable(QStringLiteral("RB_E_model_day") + SetSuffix(i)));
        const bool night = Checked(qPrintable(QStringLiteral("RB_E_model_night") + SetSuffix(i)));
        const bool tot = Checked(qPrintable(QStringLiteral("RB_E_model_total") + SetSuffix(i)));
        if (code == M_DailyTemp) {
            o.SetPlotTday(i, day);
            o.SetPlotTnight(i, night);
        } else if (code == M_DailyEnergy) {
            o.SetPlotEday(i, day);
            o.SetPlotEnight(i, night);
            o.SetPlotEtot(i, tot);
        }
    }
    RedrawModelGraph();
    Host().SetChanged(true);
}

} // namespace cx
