// Energy workspace: the graphs of the parameter pages (water vapour,
// potential solar radiation, canopy structure, stomatal and boundary-layer
// conductance). Each shows one parameter group's effect directly, without
// the full energy balance; the figures are computed from the page states
// that the pages' option buttons give.
#include "energy/EnergyWorkspace.h"

#include "figures/EnergyFigures.h"
#include "graph/widget/KVGraph2.h"
#include "workspace/PageLayout.h"
#include "workspace/WorkspaceHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <memory>

namespace cx {

namespace {

// Builds the suffix that names a control of one set: set 2 gives "_2", so "Lbl_E_params_Tsat" +
// Sfx(2) is "Lbl_E_params_Tsat_2".
QString Sfx(int set)
{
    return QStringLiteral("_%1").arg(set);
}

} // namespace

// Each radio column is placed at its page's "optionsTop" property, which BuildParamControls sets
// below the page's grids. This must therefore run after BuildParamControls; otherwise the property
// reads as 0 and the buttons sit at the top of the page.
void TEnergyWorkspace::BuildParamGraphOptions()
{
    // Water vapour: the dew point and the saturated pressure of each set.
    QWidget* vap = ParamsPage(P_Vapour);
    auto* box = new QWidget(vap);
    box->setObjectName(QStringLiteral("Pan_E_vapour_labels"));
    // The grid rows are: 0 the set heads, 1 and 3 the captions spanning both columns, 2 the
    // saturation temperatures and 4 the saturated pressures, with one column per set.
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(3);
    for (int set = 1; set <= 2; ++set) {
        auto* h = new QLabel(QStringLiteral("Set %1").arg(set), box);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        g->addWidget(h, 0, set - 1, Qt::AlignRight);
    }
    g->addWidget(new QLabel(QStringLiteral("Air saturates at:"), box), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Saturated vapour pressure:"), box), 3, 0, 1, 2);
    for (int set = 1; set <= 2; ++set) {
        auto* t = Reg(new QLabel(box), QStringLiteral("Lbl_E_params_Tsat") + Sfx(set));
        auto* p = Reg(new QLabel(box), QStringLiteral("Lbl_E_params_vpsat") + Sfx(set));
        for (QLabel* l : {t, p}) {
            l->setMinimumWidth(TSetGrid::CtlWidth);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        g->addWidget(t, 2, set - 1);
        g->addWidget(p, 4, set - 1);
    }
    box->move(12, 40);
    g->activate();
    box->adjustSize();

    // The first button of each group starts checked, because the list is still empty when it is
    // made. setChecked runs before connect, so building the buttons never runs a draw handler.
    auto radios = [this](QWidget* page, const QList<std::pair<const char*, const char*>>& specs, bool solar) {
        QList<QWidget*> buttons;
        for (const auto& [name, caption] : specs) {
            auto* b = Reg(new QRadioButton(QString::fromUtf8(caption)), QString::fromLatin1(name));
            b->setChecked(buttons.isEmpty());
            connect(b, &QRadioButton::toggled, this, [this, solar](bool on) {
                // Switching buttons emits toggled twice, once off for the old button and once on
                // for the new one. Only the "on" signal passes, so each choice draws once.
                if (!on)
                    return;
                if (solar)
                    RB_E_params_plot_IpClick();
                else
                    RB_E_params_plot_JSaClick();
            });
            buttons << b;
        }
        QWidget* col = ButtonColumn(page, 12, page->property("optionsTop").toInt(), {}, buttons);
        // On the solar page the vertical layout is swapped for one row. Qt's setLayout ignores a
        // widget that already has a layout, so the old layout is deleted first.
        if (solar) {
            // One line: the page has no room for a column under its figures.
            auto* h = new QHBoxLayout;
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(16);
            delete col->layout();
            for (QWidget* b : buttons)
                h->addWidget(b);
            col->setLayout(h);
            h->activate();
            col->adjustSize();
        }
        return col;
    };
    radios(ParamsPage(P_Solar), {{"RB_E_params_plot_Ip", "Solar radiation"}, {"RB_E_params_plot_Rp", "Total daily solar radiation"}}, true);
    QWidget* gl = ParamsPage(P_StCond);
    QWidget* col = radios(gl, {{"RB_E_params_plot_vsJS", "Irradiance"}, {"RB_E_params_plot_vsRH", "Relative humidity"}, {"RB_E_params_plot_vsC", "CO2"}}, false);
    // The note sits 4 px under the stomatal radio column, in a font at 0.9 of the normal point
    // size.
    auto* note = new QLabel(QStringLiteral("Evaluated at: 400 J/m2.s, 50% relative humidity, 380 ppm CO2"), gl);
    note->setObjectName(QStringLiteral("Lbl_E_gc_note"));
    QFont nf = note->font();
    nf.setPointSizeF(nf.pointSizeF() * 0.9);
    note->setFont(nf);
    note->move(12, col->y() + col->height() + 4);
    note->adjustSize();
    radios(ParamsPage(P_BLCond), {{"RB_E_params_plot_h", "Canopy height"}, {"RB_E_params_plot_ga", "BL conductance"}}, false);
}

// ------------------------------------------------------------ water vapour

void TEnergyWorkspace::ShowVapourLabels()
{
    for (int set = 1; set <= 2; ++set) {
        TCX_Energy& e = Host().CX_Energy(set);
        const TCX_E_env_s env = e.GetEnv_s();
        // A vapour pressure of zero or below has no dew point, so it is labelled "Can't saturate".
        // Otherwise the saturation temperature shows one decimal, e.g. 12.34 becomes "12.3°C". The
        // saturated pressure comes from the air temperature with two decimals.
        Ctl<QLabel>(QStringLiteral("Lbl_E_params_Tsat") + Sfx(set))
            ->setText(env.ev_a <= 0 ? QStringLiteral("Can't saturate")
                                    : QString::asprintf("%4.1f", double(e.fn_ev_Tsat(env.ev_a))) + QStringLiteral("\u00b0C"));
        Ctl<QLabel>(QStringLiteral("Lbl_E_params_vpsat") + Sfx(set))
            ->setText(QString::asprintf("%4.2f", double(e.fn_ev_sat(env.Ta))) + QStringLiteral(" kPa"));
    }
}

// The figure depends only on the model inputs and on the page state. That state carries the page
// name, the plotted sets and the option its radio button picks.
void TEnergyWorkspace::ShowParamFigure(const QString& graph, const QString& page)
{
    // No headline: that belongs to the model page.
    Ctl<TKVGraph2>(graph)->ShowFigure(ComputeFigure(FigureInputs(), ParamPageState(page)));
}

void TEnergyWorkspace::DrawVapourPage()
{
    ShowVapourLabels();
    ShowParamFigure(QStringLiteral("Gr_E_vapour_rh"), QString::fromLatin1(kEnergyHumidityPage));
    ShowParamFigure(QStringLiteral("Gr_E_vapour_vp"), QString::fromLatin1(kEnergyVapourPressurePage));
}

void TEnergyWorkspace::DrawSolarPage()
{
    ShowParamFigure(QStringLiteral("Gr_E_sw"), QString::fromLatin1(kEnergySolarPage));
}

void TEnergyWorkspace::DrawStructurePage()
{
    ShowParamFigure(QStringLiteral("Gr_E_canopy_st"), QString::fromLatin1(kEnergyCoverPage));
}

void TEnergyWorkspace::DrawConductancePage()
{
    // Any state with neither of the first two buttons checked counts as CO2 (choice 2). Only the
    // sub-panel for that response, built in BuildParamControls, stays visible.
    const int choice = Checked("RB_E_params_plot_vsJS") ? 0 : Checked("RB_E_params_plot_vsRH") ? 1 : 2;
    Control(QStringLiteral("Pan_E_params_gc_I"))->setVisible(choice == 0);
    Control(QStringLiteral("Pan_E_params_gc_RH"))->setVisible(choice == 1);
    Control(QStringLiteral("Pan_E_params_gc_C"))->setVisible(choice == 2);
    ShowParamFigure(QStringLiteral("Gr_E_canopy_gc"), QString::fromLatin1(kEnergyStomatalPage));
}

void TEnergyWorkspace::DrawBLConductancePage()
{
    ShowParamFigure(QStringLiteral("Gr_E_canopy_ga"), QString::fromLatin1(kEnergyBoundaryLayerPage));
}

// ------------------------------------------------------------ page states

namespace {

// The option buttons of the parameter pages: page, option, and for each of
// its values the radio button that chooses it.
struct TParamChoice {
    // page is the page name matched against TPageState::page, and option is the key its value is
    // stored under.
    const char* page;
    const char* option;
    // Each pair maps an option value to the radio button that chooses it. ParamPageState and
    // ApplyParamPageState read the table in opposite directions.
    QList<std::pair<const char*, const char*>> buttons; // value, button
};

const QList<TParamChoice>& ParamChoices()
{
    // The table is built once, on first use.
    static const QList<TParamChoice> c = {
        {kEnergySolarPage, "plot", {{"noon", "RB_E_params_plot_Ip"}, {"daily", "RB_E_params_plot_Rp"}}},
        {kEnergyStomatalPage, "x",
         {{"irradiance", "RB_E_params_plot_vsJS"}, {"humidity", "RB_E_params_plot_vsRH"}, {"co2", "RB_E_params_plot_vsC"}}},
        {kEnergyBoundaryLayerPage, "plot", {{"height", "RB_E_params_plot_h"}, {"conductance", "RB_E_params_plot_ga"}}},
    };
    return c;
}

} // namespace

// The water vapour and canopy cover pages have no entry in the table, so their state holds only
// the page and the plotted sets. On the others, the option is set only if one of its buttons is
// checked.
TPageState TEnergyWorkspace::ParamPageState(const QString& page) const
{
    TPageState st;
    st.page = page;
    st.sets = PlottedSets();
    for (const TParamChoice& c : ParamChoices())
        if (page == QLatin1String(c.page))
            for (const auto& [value, button] : c.buttons)
                if (Checked(button))
                    st.Set(QString::fromLatin1(c.option), QString::fromLatin1(value));
    return st;
}

void TEnergyWorkspace::ApplyParamPageState(const TPageState& st)
{
    // The humidity and vapour-pressure figures share one page (P_Vapour), so both names select the
    // same params code.
    static const QList<std::pair<const char*, int>> codes = {
        {kEnergyHumidityPage, P_Vapour}, {kEnergyVapourPressurePage, P_Vapour}, {kEnergySolarPage, P_Solar},
        {kEnergyCoverPage, P_Structure}, {kEnergyStomatalPage, P_StCond},    {kEnergyBoundaryLayerPage, P_BLCond}};
    for (const auto& [page, code] : codes)
        if (st.page == QLatin1String(page))
            SelectParamsCode(code);
    // The button whose value equals the stored option is pressed. A missing or unknown value
    // presses none and leaves the current choice.
    for (const TParamChoice& c : ParamChoices())
        if (st.page == QLatin1String(c.page))
            for (const auto& [value, button] : c.buttons)
                if (st.Value(QString::fromLatin1(c.option)) == QLatin1String(value))
                    Press(QString::fromLatin1(button), true);
}

} // namespace cx
