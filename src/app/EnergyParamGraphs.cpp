// Energy workspace: the graphs of the parameter pages (water vapour,
// potential solar radiation, canopy structure, stomatal and boundary-layer
// conductance). Each shows one parameter group's effect directly, without
// the full energy balance.
#include "EnergyWorkspace.h"

#include "CXnumeric.h"
#include "PhysGraphs.h"
#include "PhysLayout.h"
#include "WorkspaceHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <memory>

namespace cx {

namespace {

// Builds the suffix that ties a control to its set: set 2 gives "_2", so "Lbl_E_params_Tsat" +
// Sfx(2) becomes "Lbl_E_params_Tsat_2". ShowVapourLabels looks up the same names, so the two must
// stay in step.
QString Sfx(int set)
{
    return QStringLiteral("_%1").arg(set);
}

} // namespace

// Adds the controls that the parameter graphs read from. The water vapour page gets a grid of
// per-set labels. The solar, stomatal and boundary-layer conductance pages get radio choices, and
// each choice redraws through RB_E_params_plot_IpClick on the solar page or
// RB_E_params_plot_JSaClick on the others.
void TEnergyWorkspace::BuildParamGraphOptions()
{
    // Water vapour: the dew point and the saturated pressure of each set.
    QWidget* vap = ParamsPage(P_Vapour);
    auto* box = new QWidget(vap);
    box->setObjectName(QStringLiteral("Pan_E_vapour_labels"));
    // Grid rows: 0 holds the set headers, 1 and 3 the captions, 2 the dew points and 4 the
    // saturated pressures. Set n's values go in column n - 1.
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
    // Each caption spans both columns so that it sits above the values of both sets.
    g->addWidget(new QLabel(QStringLiteral("Air saturates at:"), box), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Saturated vapour pressure:"), box), 3, 0, 1, 2);
    for (int set = 1; set <= 2; ++set) {
        // These names are the ones that ShowVapourLabels builds with Sfx to fill the labels.
        auto* t = Reg(new QLabel(box), QStringLiteral("Lbl_E_params_Tsat") + Sfx(set));
        auto* p = Reg(new QLabel(box), QStringLiteral("Lbl_E_params_vpsat") + Sfx(set));
        for (QLabel* l : {t, p}) {
            l->setMinimumWidth(TSetGrid::CtlWidth);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        g->addWidget(t, 2, set - 1);
        g->addWidget(p, 4, set - 1);
    }
    // The box is placed by hand rather than by a page layout, so the grid is activated and the box
    // sized to it here; without this the box keeps a default size.
    box->move(12, 40);
    g->activate();
    box->adjustSize();

    // Builds one radio button per name and caption pair, places them in a column at x 12 and at
    // the page's "optionsTop" property, and returns the column. The solar flag picks the redraw
    // handler and a one-row layout.
    auto radios = [this](QWidget* page, const QList<std::pair<const char*, const char*>>& specs, bool solar) {
        QList<QWidget*> buttons;
        for (const auto& [name, caption] : specs) {
            auto* b = Reg(new QRadioButton(QString::fromUtf8(caption)), QString::fromLatin1(name));
            // The list is empty only for the first pair, so the first button of each group starts
            // checked.
            b->setChecked(buttons.isEmpty());
            connect(b, &QRadioButton::toggled, this, [this, solar](bool on) {
                // Toggled fires for the button going off as well as the one going on, so returning
                // here gives one redraw per switch instead of two.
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
        if (solar) {
            // One line: the page has no room for a column under its figures.
            auto* h = new QHBoxLayout;
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(16);
            // Qt's setLayout ignores a widget that already has a layout, so the column's layout is
            // deleted first. Deleting a layout does not delete its widgets, and the buttons are
            // re-added to the row.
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
    // This page's column is kept because the note below is placed 4 pixels under its bottom edge.
    QWidget* col = radios(gl, {{"RB_E_params_plot_vsJS", "Irradiance"}, {"RB_E_params_plot_vsRH", "Relative humidity"}, {"RB_E_params_plot_vsC", "CO2"}}, false);
    auto* note = new QLabel(QStringLiteral("Evaluated at: 400 J/m2.s, 50% relative humidity, 380 ppm CO2"), gl);
    note->setObjectName(QStringLiteral("Lbl_E_gc_note"));
    QFont nf = note->font();
    // The note's font is shrunk to 90% of the label's default point size.
    nf.setPointSizeF(nf.pointSizeF() * 0.9);
    note->setFont(nf);
    note->move(12, col->y() + col->height() + 4);
    note->adjustSize();
    radios(ParamsPage(P_BLCond), {{"RB_E_params_plot_h", "Canopy height"}, {"RB_E_params_plot_ga", "BL conductance"}}, false);
}

// ------------------------------------------------------------------ 2121

void TEnergyWorkspace::ShowVapourLabels()
{
    // The swaps run before the models are read, so the labels follow the values as they stand
    // after the exchange with the page's controls.
    Swop_E_env_s(false);
    Swop_E_params(false);
    for (int set = 1; set <= 2; ++set) {
        TCX_Energy& e = Host().CX_Energy(set);
        const TCX_E_env_s env = e.GetEnv_s();
        // With no vapour in the air (ev_a of 0 or less), the label reads "Can't saturate" and
        // fn_ev_Tsat is not called. Otherwise the dew point is shown with one decimal in °C.
        Ctl<QLabel>(QStringLiteral("Lbl_E_params_Tsat") + Sfx(set))
            ->setText(env.ev_a <= 0 ? QStringLiteral("Can't saturate")
                                    : QString::asprintf("%4.1f", double(e.fn_ev_Tsat(env.ev_a))) + QStringLiteral("\u00b0C"));
        // The saturated pressure is taken at the set's air temperature Ta and shown with two
        // decimals in kPa.
        Ctl<QLabel>(QStringLiteral("Lbl_E_params_vpsat") + Sfx(set))
            ->setText(QString::asprintf("%4.2f", double(e.fn_ev_sat(env.Ta))) + QStringLiteral(" kPa"));
    }
}

// Fills two graphs over a temperature sweep from 0 to 40 °C in NoPts steps, with NoPts + 1 points;
// for example, 400 points gives a step of 0.1 °C. Each plotted set adds one curve to the relative
// humidity graph and two to the vapour pressure graph. Every point keeps the set's actual vapour
// pressure fixed.
void TEnergyWorkspace::DrawVapourPage()
{
    ShowVapourLabels();
    const TCXoptions& o = Host().Options();
    const QList<int> sets = PlottedSets();
    auto& rh = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_vapour_rh"));
    auto& vp = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_vapour_vp"));
    rh.SetShowTitle(false);
    vp.SetShowTitle(false);
    TPhysCurves crh(rh, o), cvp(vp, o);
    for (int k = 0; k < sets.size(); ++k) {
        crh.Add(1, {}, k == 0);
        // The third argument is true only while vp.NoCurves is below 2 at the moment of the call.
        cvp.Add(2, QStringLiteral("Sat vp"), vp.NoCurves + 1 < 3);
        cvp.Add(3, QStringLiteral("vp deficit"), vp.NoCurves + 1 < 3);
    }
    for (TKVGraph2* g : {&rh, &vp}) {
        const int n = g->NoPts;
        for (int i = 0; i <= n; ++i) {
            const float T = float(double(40 * i) / double(n));
            for (int k = 0; k < sets.size(); ++k) {
                TCX_Energy& e = Host().CX_Energy(sets[k]);
                const float ea = e.GetEnv_s().ev_a;
                const float es = e.fn_ev_sat(T);
                if (g == &rh) {
                    g->x[k + 1][i] = T;
                    // Relative humidity is ea/es capped at 1. For example, ea 1.5 kPa with es 3.0
                    // kPa gives 50%. Below the dew point, es falls under ea and the curve stays at
                    // 100%.
                    g->y[k + 1][i] = float(100.0 * double(MinS(float(double(ea) / double(es)), 1.0f)));
                } else {
                    // Set k owns curves 2k+1 (saturated pressure) and 2k+2 (deficit) on this
                    // graph, but curve k+1 on the humidity graph.
                    g->x[2 * k + 1][i] = T;
                    g->y[2 * k + 1][i] = es;
                    g->x[2 * k + 2][i] = T;
                    // The deficit is clamped at 0 where ea exceeds es.
                    g->y[2 * k + 2][i] = MaxS(float(double(es) - double(ea)), 0.0f);
                }
            }
        }
    }
    crh.Finish(false);
    // Only the vapour pressure graph can show a key, and only when it has curves.
    cvp.Finish(vp.NoCurves > 0);
}

// ------------------------------------------------------------------ 2122

void TEnergyWorkspace::DrawSolarPage()
{
    Swop_E_env_d(false);
    Swop_E_params(false);
    const TCXoptions& o = Host().Options();
    const QList<int> sets = PlottedSets();
    // Sweep-only copies: the sets' own models never see the dates swept here.
    std::unique_ptr<TCX_Energy> copy[3];
    for (int set = 1; set <= 2; ++set) {
        // The copy is built with the current units option and then takes the set's state through
        // Assign.
        copy[set] = std::make_unique<TCX_Energy>(o.Getgmoles());
        copy[set]->Assign(&Host().CX_Energy(set));
    }
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_sw"));
    const bool noon = Checked("RB_E_params_plot_Ip");
    g.SetShowTitle(false);
    // With 364 points, the loop writes indices 0 to 364: 365 days starting on 1 January of a
    // non-leap year.
    g.SetNoPts(364);
    TPhysCurves c(g, o);
    if (noon) {
        g.SetYLegend(QStringLiteral("Potential solar rad, J / m2.s"));
        // The lower bounds of the y range are 1200 for irradiance and 31 for the daily total; the
        // daily total also gets a legend font one size below the option's.
        g.SetYRangeMn(1200);
    } else {
        g.SetYLegend(QStringLiteral("Clear-sky daily solar rad, MJ / m2.d"));
        g.SetYRangeMn(31);
        TGraphFont f = g.YLegendFont;
        f.Size = o.GetGrLegendFontSize(1) - 1;
        g.SetYLegendFont(f);
    }
    for (int k = 0; k < sets.size(); ++k) {
        if (noon) {
            // The noon view gives each set two curves, noon and mean; the daily view gives each
            // set one.
            c.Add(1, QStringLiteral("Noon"), k == 0);
            c.Add(2, QStringLiteral("Mean"), k == 0);
        } else {
            c.Add(5, {}, k == 0);
        }
    }
    const TDateTime jan1 = EncodeDate(2001, 1, 1);
    for (int i = 0; i <= 364; ++i) {
        const TDateTime date = jan1 + i;
        for (int k = 0; k < sets.size(); ++k) {
            TCX_Energy& e = *copy[sets[k]];
            TCX_E_env_d env = e.GetEnv_d();
            // Writing the date back through SetEnv_d is what makes the copy's daily values, fDay
            // among them, follow the swept day.
            env.dt = date;
            e.SetEnv_d(env);
            if (noon) {
                const float fDay = e.GetVars_d().fDay;
                const int cn = 2 * k + 1;
                g.x[cn][i] = float(date);
                g.y[cn][i] = e.fn_Ip_noon();
                g.x[cn + 1][i] = float(date);
                // The mean spreads the clear-sky daily total over the daylight part of the day.
                // For example, 25e6 J/m2 with fDay 0.5 gives 25e6 / 43200, about 579 J/m2.s.
                g.y[cn + 1][i] = float(double(e.fn_RS_clear()) / (86400.0 * double(fDay)));
            } else {
                g.x[k + 1][i] = float(date);
                // Converts the daily total from J to MJ.
                g.y[k + 1][i] = float(double(e.fn_RS_clear()) * 1e-6);
            }
        }
    }
    // The key is shown only in the noon view, where two curves per set need telling apart.
    c.Finish(noon);
}

// ------------------------------------------------------------------ 2131

void TEnergyWorkspace::DrawStructurePage()
{
    // Plots percent light interception against leaf area index from 0 to 5 in steps of 0.05. The
    // loop runs to 100 inclusive, so there are NoPts + 1 points; for example, i = 40 gives L = 2.
    Swop_E_params(false);
    Swop_E_env_s(false);
    const TCXoptions& o = Host().Options();
    const QList<int> sets = PlottedSets();
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_canopy_st"));
    g.SetNoPts(100);
    g.SetShowTitle(false);
    TPhysCurves c(g, o);
    for (int k = 0; k < sets.size(); ++k)
        c.Add(3, {}, k == 0);
    for (int i = 0; i <= 100; ++i) {
        const float L = float(double(5 * i) / 100.0);
        for (int k = 0; k < sets.size(); ++k) {
            g.x[k + 1][i] = L;
            g.y[k + 1][i] = float(100.0 * double(Host().CX_Energy(sets[k]).fn_cover(L)));
        }
    }
    c.Finish(false);
}

// ------------------------------------------------------------------ 2132

void TEnergyWorkspace::DrawConductancePage()
{
    Swop_E_params(false);
    const TCXoptions& o = Host().Options();
    const QList<int> sets = PlottedSets();
    // When neither of the first two radios is checked, the choice falls to CO2 (2). The same index
    // selects the visible input panel, the legends and the curve colour.
    const int choice = Checked("RB_E_params_plot_vsJS") ? 0 : Checked("RB_E_params_plot_vsRH") ? 1 : 2;
    Control(QStringLiteral("Pan_E_params_gc_I"))->setVisible(choice == 0);
    Control(QStringLiteral("Pan_E_params_gc_RH"))->setVisible(choice == 1);
    Control(QStringLiteral("Pan_E_params_gc_C"))->setVisible(choice == 2);
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_canopy_gc"));
    g.SetNoPts(100);
    g.SetYRangeMn(1);
    static const char* const xl[] = {"Irradiance, J/m2.s", "Relative humidity, %", "CO2 concentration, ppm"};
    static const char* const yl[] = {"Irradiance scale factor", "RH scale factor", "CO2 scale factor"};
    static const int colour[] = {6, 1, 5};
    g.SetXLegend(QString::fromUtf8(xl[choice]));
    g.SetYLegend(QString::fromUtf8(yl[choice]));
    TPhysCurves c(g, o);
    for (int k = 0; k < sets.size(); ++k)
        c.Add(colour[choice], {}, k == 0);
    // Only the chosen driver is swept. The others stay at the set's JS_ref and RH_ref and at 380
    // ppm CO2. At i = 50, the sweep gives J = 500, RH = 0.5 (plotted as 50%), or C = 300 + 850 =
    // 1150.
    for (int i = 0; i <= 100; ++i) {
        for (int k = 0; k < sets.size(); ++k) {
            TCX_Energy& e = Host().CX_Energy(sets[k]);
            const TCX_E_params p = e.GetParams();
            float J = p.JS_ref, RH = p.RH_ref, C = 380, x = 0;
            switch (choice) {
            case 0: J = float(double(1000 * i) / 100.0); x = J; break;
            // fn_gl takes humidity as a fraction, while the x axis shows percent.
            case 1: RH = float(double(i) / 100.0); x = float(100.0 * double(RH)); break;
            default: C = float(300.0 + double(1700 * i) / 100.0); x = C; break;
            }
            g.x[k + 1][i] = x;
            g.y[k + 1][i] = e.fn_gl(J, RH, C);
        }
    }
    c.Finish(false);
}

// ------------------------------------------------------------------ 2133

void TEnergyWorkspace::DrawBLConductancePage()
{
    // Plots canopy height or boundary-layer conductance against leaf area index from 0.1 to 5.0.
    // For example, i = 50 gives L = 2.55. Conductance uses the height derived from L and the set's
    // wind speed u.
    Swop_E_params(false);
    Swop_E_env_s(false);
    const TCXoptions& o = Host().Options();
    const bool gm = o.Getgmoles();
    const QList<int> sets = PlottedSets();
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_canopy_ga"));
    const bool height = Checked("RB_E_params_plot_h");
    g.SetNoPts(100);
    g.SetShowTitle(false);
    g.SetYRangeMn(0.5f);
    g.SetYLegend(height ? QStringLiteral("Canopy height, m")
                        : gm ? QStringLiteral("Boundary layer conductance, mol/m2.s") : QStringLiteral("Boundary layer conductance, mm/s"));
    TPhysCurves c(g, o);
    for (int k = 0; k < sets.size(); ++k)
        c.Add(height ? 6 : 4, {}, k == 0);
    for (int i = 0; i <= 100; ++i) {
        const float L = float(0.1 + 4.9 * double(i) / 100.0);
        for (int k = 0; k < sets.size(); ++k) {
            TCX_Energy& e = Host().CX_Energy(sets[k]);
            const float h = e.fn_h(L);
            float y = h;
            if (!height) {
                y = e.fn_ga(h, e.GetEnv_s().u);
                // Without mol units, the value is multiplied by 1000 / 41.6. For example, 0.5
                // mol/m2.s becomes about 12.0 mm/s.
                if (!gm)
                    y = float(double(y) * 1000.0 / 41.6);
            }
            g.x[k + 1][i] = L;
            g.y[k + 1][i] = y;
        }
    }
    c.Finish(false);
}

} // namespace cx
