// Photosynthesis workspace: the light-interception and leaf response pages.
// Each drawing moves its page's controls into both sets' model objects and
// then sweeps a copy of the light-interception object or the leaf, so the
// objects keep the values that the controls show.
#include "PhysWorkspace.h"

#include "CXnumeric.h"
#include "KVTranVal.h"
#include "PhysGraphs.h"
#include "PhysLayout.h"
#include "WorkspaceHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace cx {

namespace {

// Axis legends shared by the leaf graphs; protein is labelled in percent because every protein
// sweep multiplies the fraction by 100 before plotting it.
const QString kPPF = QStringLiteral("PPF, \u00b5mol / m2.s");
const QString kTemp = QStringLiteral("Temperature, \u00b0C");
const QString kCO2 = QStringLiteral("CO2, \u00b5mol / mol");
const QString kProtein = QStringLiteral("Leaf protein, % mol C / mol C");
const QString kLAI = QStringLiteral("Leaf area index");

} // namespace

// Builds one column of radio or check buttons from specs at (x, y) on page and returns the widget
// ButtonColumn makes. Every toggle, whether it checks or unchecks, is forwarded to OptionClicked
// with the new state and the radio flag.
QWidget* TPhysWorkspace::OptionButtons(QWidget* page, int x, int y, const QString& panel,
                                       std::initializer_list<TOptionButton> specs, bool radio)
{
    QList<QWidget*> buttons;
    for (const TOptionButton& s : specs) {
        QAbstractButton* b = radio ? static_cast<QAbstractButton*>(new QRadioButton(QString::fromUtf8(s.caption)))
                                   : static_cast<QAbstractButton*>(new QCheckBox(QString::fromUtf8(s.caption)));
        Reg(b, QString::fromLatin1(s.name));
        // The initial state is set before toggled is connected, so building the page does not
        // itself call OptionClicked.
        b->setChecked(s.checked);
        connect(b, &QAbstractButton::toggled, this, [this, page, radio](bool on) { OptionClicked(page, on, radio); });
        buttons << b;
    }
    QWidget* box = ButtonColumn(page, x, y, panel, buttons);
    // Only a column with a panel name is stored in m_ctl, under that name; unnamed columns are not
    // stored.
    if (!panel.isEmpty())
        m_ctl.insert(panel, box);
    return box;
}

void TPhysWorkspace::BuildLeafOptions()
{

    QWidget* li = ModelPage(M_LI);
    int top = li->property("optionsTop").toInt();
    QWidget* radios = OptionButtons(li, 12, top, {},
                           {{"RB_P_LI_I", "Irradiance components ", true}, {"RB_P_LI_LAI", "Leaf area index components", false}},
                           true);
    // Both check panels are placed at the same spot, 6 px below the radio column, so they must
    // never be visible together.
    const int py = radios->y() + radios->height() + 6;
    QWidget* pi = OptionButtons(li, 30, py, QStringLiteral("Pan_P_LI_I"),
                       {{"ChB_P_LI_Imean", "Mean irradiance vs LAI", true},
                        {"ChB_P_LI_I_s", "Direct irradiance vs LAI", false},
                        {"ChB_P_LI_I_d", "Diffuse irradiance vs LAI", false},
                        {"ChB_P_LI_Il_s", "Sun leaf irradiance vs LAI", false},
                        {"ChB_P_LI_Il_d", "Diffuse leaf irradiance vs LAI", false}},
                       false);
    QWidget* pl = OptionButtons(li, 30, py, QStringLiteral("Pan_P_LI_LAI"),
                       {{"ChB_P_LI_LAIsun", "Sun LAI", true},
                        {"ChB_P_LI_LAIshade", "Shade LAI", true},
                        {"ChB_P_LI_LAI_pc", "Draw as percent", false}},
                       false);
    // The LAI panel starts hidden because the irradiance radio starts checked.
    pl->hide();
    // The panel of the checked radio button shows; this runs before the
    // redraw that the same click asks for.
    auto* rbI = Ctl<QRadioButton>(QStringLiteral("RB_P_LI_I"));
    auto* rbL = Ctl<QRadioButton>(QStringLiteral("RB_P_LI_LAI"));
    for (QRadioButton* rb : {rbI, rbL}) {
        // The connection made in OptionButtons is dropped first; otherwise each toggle would reach
        // OptionClicked twice, once from each connection.
        disconnect(rb, &QAbstractButton::toggled, this, nullptr);
        connect(rb, &QAbstractButton::toggled, this, [this, li, pi, pl, rbI](bool on) {
            // Visibility is read from rbI rather than from on, so whichever of the two radios
            // emits, both panels end in the same state.
            pi->setVisible(rbI->isChecked());
            pl->setVisible(!rbI->isChecked());
            OptionClicked(li, on, true);
        });
    }

    QWidget* leaf = ModelPage(M_Leaf);
    top = leaf->property("optionsTop").toInt();
    OptionButtons(leaf, 12, top, {},
         {{"ChB_P_Pleaf_gross", "Gross phys", true}, {"ChB_P_Pleaf_net", "Net phys", false}, {"ChB_P_Pleaf_Rd", "Respiration", false}},
         false);
    OptionButtons(leaf, 150, top, {},
         {{"RB_P_Pleaf_PPF", "Plot vs PPF", true},
          {"RB_P_Pleaf_T", "Plot vs temperature", false},
          {"RB_P_Pleaf_C", "Plot vs CO2", false},
          {"RB_P_Pleaf_fp", "Plot vs protein content", false}},
         true);

    QWidget* pmx = ModelPage(M_Pmx);
    OptionButtons(pmx, 12, pmx->property("optionsTop").toInt(), {},
         {{"RB_P_Pm_T", "Plot Pm vs temperature", true},
          {"RB_P_Pm_C", "Plot Pm vs CO2", false},
          {"RB_P_Pm_fp", "Plot Pm vs protein content", false}},
         true);

    QWidget* al = ModelPage(M_PE);
    OptionButtons(al, 12, al->property("optionsTop").toInt(), {},
         {{"RB_P_al_T", "Plot PE vs temperature", true},
          {"RB_P_al_C", "Plot PE vs CO2", false},
          {"RB_P_alTopt_C", "Plot Topt vs CO2", false}},
         true);
}

// ------------------------------------------------------------------ 122

void TPhysWorkspace::DrawLIGraph()
{
    // Must run before the per-set copies below are taken, or the sweep would use the objects'
    // older values.
    Swop_irrad(false);
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_LI"));
    const TCXoptions& o = Host().Options();
    const QList<int> sets = PlottedSets();
    TPhysCurves curves(g, o);

    const bool irradiance = Checked("RB_P_LI_I");
    const bool percent = Checked("ChB_P_LI_LAI_pc");
    struct Var {
        const char* box;
        const char* key;
        int colour;
    };
    static const Var irr[] = {{"ChB_P_LI_Imean", "Imean", 1}, {"ChB_P_LI_I_s", "Is", 2}, {"ChB_P_LI_I_d", "Id", 3},
                              {"ChB_P_LI_Il_s", "Ils", 4},     {"ChB_P_LI_Il_d", "Ild", 5}};
    static const Var lai[] = {{"ChB_P_LI_LAIsun", "Sun LAI", 1}, {"ChB_P_LI_LAIshade", "Shade LAI", 2}};
    QList<int> shown; // indices into the group's variables
    if (irradiance) {
        // j walks all five entries of irr; the checked boxes decide which curves exist and their
        // order, the same in every set.
        for (int j = 0; j < 5; ++j)
            if (Checked(irr[j].box))
                shown << j;
        g.SetYLegend(QStringLiteral("PPF, \u00b5mol / m2.s"));
    } else {
        for (int j = 0; j < 2; ++j)
            if (Checked(lai[j].box))
                shown << j;
        g.SetYLegend(percent ? QStringLiteral("Leaf area index components, %") : QStringLiteral("Leaf area index components"));
    }
    g.SetXLegend(kLAI);
    g.SetShowTitle(false);

    QList<int> firstCurve; // first curve number of each plotted set
    // Curves are numbered set by set: with two sets and three variables shown, set 0 gets curves 1
    // to 3 and set 1 gets 4 to 6, so firstCurve is {1, 4}. The count starts from the 0 that
    // TPhysCurves set.
    for (int s = 0; s < sets.size(); ++s) {
        firstCurve << g.NoCurves + 1;
        for (int j : shown) {
            const Var& v = irradiance ? irr[j] : lai[j];
            // A variable keeps its colour number in both sets; the first flag is what tells the
            // two sets apart, through the curve style.
            curves.Add(v.colour, QString::fromLatin1(v.key), s == 0);
        }
    }

    const double maxLAI = o.GetMaxLAI();
    for (int s = 0; s < sets.size(); ++s) {
        TLightInterception li = Host().PcDay(sets[s]).PcInst.LI;
        // 51 points at L = i · maxLAI / 50; with maxLAI 10 the step is 0.2.
        for (int i = 0; i <= 50; ++i) {
            const float L = SweepValue(0, maxLAI, i);
            const TLI_vars v = li.GetVars(L);
            int cn = firstCurve[s];
            // cn walks this set's curves in the order they were added, so each shown variable
            // fills its own curve.
            for (int j : shown) {
                float y = 0;
                if (irradiance) {
                    const float ys[] = {v.I, v.I_s, v.I_d, v.Il_s, v.Il_d};
                    y = ys[j];
                } else if (!percent) {
                    y = j == 0 ? v.l_s : v.l_d;
                } else {
                    // Each share is taken of l_s + l_d: with l_s 1.5 and l_d 0.5 the sun curve
                    // gets 75 and the shade curve 25. A zero sum is drawn as all sun, 100 and 0,
                    // so nothing divides by zero.
                    const double sum = double(v.l_s) + double(v.l_d);
                    if (sum > 0)
                        y = float(100.0 * double(j == 0 ? v.l_s : v.l_d) / sum);
                    else
                        y = j == 0 ? 100.0f : 0.0f;
                }
                g.x[cn][i] = L;
                g.y[cn][i] = y;
                ++cn;
            }
        }
    }
    // The key shows only when a set has more than one curve; with no boxes checked no curves are
    // added and the graph is still drawn, empty.
    curves.Finish(curves.KeyRule(sets.size()));
}

// ------------------------------------------------------------------ 123

void TPhysWorkspace::DrawPleafGraph()
{
    Swop_lp_params(false);
    Swop_lp_model(false);
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_Pleaf"));
    const TCXoptions& o = Host().Options();
    const QList<int> sets = PlottedSets();
    TPhysCurves curves(g, o);

    struct Var {
        const char* box;
        const char* key;
        int colour;
        const char* name;
    };
    static const Var vars[] = {{"ChB_P_Pleaf_gross", "Pg,leaf", 1, "Leaf gross photosynthesis"},
                               {"ChB_P_Pleaf_net", "Pn,leaf", 2, "Leaf net photosynthesis"},
                               {"ChB_P_Pleaf_Rd", "R,leaf", 3, "Leaf respiration"}};
    // The enum order PPF, T, C, Fp indexes suffix, titles and xLegends, so those arrays must keep
    // that order. PPF is used when none of the other radios is checked.
    enum Sweep { PPF, T, C, Fp } sweep = PPF;
    if (Checked("RB_P_Pleaf_T"))
        sweep = T;
    else if (Checked("RB_P_Pleaf_C"))
        sweep = C;
    else if (Checked("RB_P_Pleaf_fp"))
        sweep = Fp;
    static const char* const suffix[] = {" vs PPF", " vs temperature", " vs CO2", " vs protein"};
    static const char* const titles[] = {"Leaf carbon flux vs PPF", "Leaf carbon flux vs T", "Leaf carbon flux vs CO2",
                                         "Leaf carbon flux vs protein"};
    const QString xLegends[] = {kPPF, kTemp, kCO2, kProtein};

    QList<int> shown;
    for (int j = 0; j < 3; ++j)
        if (Checked(vars[j].box))
            shown << j;
    // With exactly one variable the title and y legend name it; with none or several the generic
    // carbon-flux wording is used.
    if (shown.size() == 1) {
        const QString name = QString::fromLatin1(vars[shown[0]].name);
        g.SetTitle(name + QString::fromLatin1(suffix[sweep]));
        g.SetYLegend(name + QStringLiteral(", \u00b5mol / m2.s"));
    } else {
        g.SetTitle(QString::fromLatin1(titles[sweep]));
        g.SetYLegend(QStringLiteral("Carbon flux, \u00b5mol / m2.s"));
    }
    g.SetShowTitle(true);
    g.SetXLegend(xLegends[sweep]);
    if (sweep == T)
        g.SetXRangeMn(40);

    QList<int> firstCurve;
    for (int s = 0; s < sets.size(); ++s) {
        firstCurve << g.NoCurves + 1;
        for (int j : shown)
            curves.Add(vars[j].colour, QString::fromLatin1(vars[j].key), s == 0);
    }

    for (int s = 0; s < sets.size(); ++s) {
        TPleaf leaf = Host().PcDay(sets[s]).PcInst.Pleaf;
        // Ranges: PPF 0 to 2000, CO2 100 to 2000, protein fraction 0 to 0.4, and temperature from
        // 0 to what MinS gives for Get_Tmx_Pmx at the leaf's current CO2 and 40; that bound is
        // read once, before the loop changes the environment.
        double lo = 0, hi = 2000;
        if (sweep == T)
            hi = MinS(leaf.Get_Tmx_Pmx(leaf.GetEnv().C), 40);
        else if (sweep == C)
            lo = 100;
        else if (sweep == Fp)
            hi = 0.4;
        for (int i = 0; i <= 50; ++i) {
            const float v = SweepValue(lo, hi, i);
            float x = v;
            // Protein is set as a fraction but plotted in percent: i 25 gives fp 0.2 and x 20.
            if (sweep == Fp) {
                leaf.Setfp(v);
                x = float(double(v) * 100.0);
            } else {
                // Other sweeps change one field of the leaf's environment and keep the rest at the
                // values the controls gave it; the conditional expression picks the field that
                // receives v.
                TPhys_env e = leaf.GetEnv();
                (sweep == PPF ? e.PPF : sweep == T ? e.T : e.C) = v;
                leaf.SetEnv(e);
            }
            int cn = firstCurve[s];
            for (int j : shown) {
                g.x[cn][i] = x;
                // Index 0 is gross, 1 net and 2 respiration, the order of vars.
                g.y[cn][i] = j == 0 ? leaf.Get_Pg_leaf() : j == 1 ? leaf.Get_Pn_leaf() : leaf.Get_Rd_leaf();
                ++cn;
            }
        }
    }
    curves.Finish(curves.KeyRule(sets.size()));
}

// ------------------------------------------------------------------ 1231, 1232, 1233

namespace {

// One curve per plotted set in one colour; point(leaf, i, x, y) gives point i.
template <typename F>
void OneCurvePerSet(TKVGraph2& g, const TCXoptions& o, TWorkspaceHost& host, const QList<int>& sets, int colour, F point)
{
    // The count starts at 0 and each set adds one curve, so set s owns curve s + 1, which is where
    // point writes. Key texts are blank and the key is hidden.
    TPhysCurves curves(g, o);
    for (int s = 0; s < sets.size(); ++s)
        curves.Add(colour, QString(), s == 0);
    for (int s = 0; s < sets.size(); ++s) {
        TPleaf leaf = host.PcDay(sets[s]).PcInst.Pleaf;
        for (int i = 0; i <= 50; ++i)
            point(leaf, i, g.x[s + 1][i], g.y[s + 1][i]);
    }
    curves.Finish(false);
}

// Reads the whole environment, changes the field the member pointer names, and writes it back, so
// the other fields keep their values.
void SetLeafEnv(TPleaf& leaf, float TPhys_env::*field, float v)
{
    TPhys_env e = leaf.GetEnv();
    e.*field = v;
    leaf.SetEnv(e);
}

} // namespace

void TPhysWorkspace::DrawCO2Graph()
{
    Swop_lp_params(false);
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_CO2"));
    g.SetShowTitle(false);
    g.SetXLegend(kCO2);
    g.SetYLegend(QStringLiteral("CO2 function, fC(C)"));
    // One curve per set in colour 1: C swept from 100 to 2000, the leaf's C set to it, and fC
    // evaluated there.
    OneCurvePerSet(g, Host().Options(), Host(), PlottedSets(), 1, [](TPleaf& leaf, int i, float& x, float& y) {
        x = SweepValue(100, 2000, i);
        SetLeafEnv(leaf, &TPhys_env::C, x);
        y = leaf.Get_fC(x);
    });
}

void TPhysWorkspace::DrawPmxGraph()
{
    Swop_lp_params(false);
    Swop_pmx_model(false);
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_Pmx"));
    g.SetYLegend(QStringLiteral("Leaf Pmx, \u00b5mol / m2.s"));
    // The colour number also selects the sweep in the callback: 1 is temperature 0 to 40, 2 is CO2
    // 100 to 2000, 3 is protein 0 to 0.4 plotted as percent. Temperature is the fallback when
    // neither other radio is checked.
    int colour = 1;
    if (Checked("RB_P_Pm_C")) {
        colour = 2;
        g.SetTitle(QStringLiteral("Leaf Pmx vs CO2"));
        g.SetXLegend(kCO2);
    } else if (Checked("RB_P_Pm_fp")) {
        colour = 3;
        g.SetTitle(QStringLiteral("Leaf Pmx vs protein"));
        g.SetXLegend(kProtein);
    } else {
        g.SetTitle(QStringLiteral("Leaf Pmx vs temperature"));
        g.SetXLegend(kTemp);
    }
    g.SetShowTitle(true);
    OneCurvePerSet(g, Host().Options(), Host(), PlottedSets(), colour, [colour](TPleaf& leaf, int i, float& x, float& y) {
        if (colour == 1) {
            x = SweepValue(0, 40, i);
            SetLeafEnv(leaf, &TPhys_env::T, x);
        } else if (colour == 2) {
            x = SweepValue(100, 2000, i);
            SetLeafEnv(leaf, &TPhys_env::C, x);
        } else {
            const float fp = SweepValue(0, 0.4, i);
            leaf.Setfp(fp);
            x = float(double(fp) * 100.0);
        }
        y = leaf.Get_Pmx();
    });
}

void TPhysWorkspace::DrawALGraph()
{
    Swop_lp_params(false);
    Swop_al_model(false);
    // Labels for both sets are filled from each set's leaf after the swops above, whether or not
    // that set is plotted.
    for (int set = 1; set <= 2; ++set)
        ShowValueInLabel(Host().PcDay(set).PcInst.Pleaf.Get_al_Topt(),
                         *Ctl<QLabel>(QStringLiteral("Lbl_P_Topt_al_%1").arg(set)), 1);

    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_al"));
    // As for Pmx, colour picks the sweep: 1 sweeps temperature 0 to 40, while 2 and 3 both sweep
    // CO2 from 100 to 2000.
    int colour = 1;
    if (Checked("RB_P_al_C")) {
        colour = 2;
        g.SetTitle(QStringLiteral("Leaf PE vs CO2"));
        g.SetXLegend(kCO2);
        g.SetYLegend(QStringLiteral("Leaf PE, mmol / mol"));
    } else if (Checked("RB_P_alTopt_C")) {
        colour = 3;
        g.SetTitle(QStringLiteral("Topt for leaf PE vs CO2"));
        g.SetXLegend(kCO2);
        // The values are temperatures: the legend names the quantity and its unit.
        g.SetYLegend(QStringLiteral("Topt for leaf PE, \u00b0C"));
    } else {
        g.SetTitle(QStringLiteral("Leaf PE vs temperature"));
        g.SetXLegend(kTemp);
        g.SetYLegend(QStringLiteral("Leaf PE, mmol / mol"));
    }
    g.SetShowTitle(true);
    OneCurvePerSet(g, Host().Options(), Host(), PlottedSets(), colour, [colour](TPleaf& leaf, int i, float& x, float& y) {
        if (colour == 1) {
            x = SweepValue(0, 40, i);
            SetLeafEnv(leaf, &TPhys_env::T, x);
        } else {
            x = SweepValue(100, 2000, i);
            SetLeafEnv(leaf, &TPhys_env::C, x);
        }
        // Colour 3 plots Get_al_Topt as it is; otherwise PE is scaled by 1000 to match the mmol /
        // mol legend, so 0.05 plots as 50.
        y = colour == 3 ? leaf.Get_al_Topt() : float(double(leaf.Get_al()) * 1000.0);
    });
}

} // namespace cx
