// Photosynthesis workspace: the option buttons of the light-interception and
// leaf response pages and their drawings. Each drawing moves its page's
// controls into both sets' model objects and shows the page's figure, which
// sweeps copies of them, so the objects keep the values that the controls
// show.
#include "phys/PhysWorkspace.h"

#include "graph/widget/KVGraph2.h"
#include "controls/KVTranVal.h"
#include "figures/PhysFigures.h"
#include "workspace/PageLayout.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace cx {

// This appends the binding. A button bound twice therefore gets two entries, and nothing is
// removed here.
void TPhysWorkspace::BindOption(QAbstractButton* b, const QString& figurePage, const char* option, const char* value)
{
    m_options << TOptionBinding{figurePage, option, value, b};
}

// Each spec becomes a radio button or check box that is registered by name, given its initial
// check and bound to its figure option. Its toggled signal calls OptionClicked with the page and
// the radio flag. The buttons are stacked by ButtonColumn at x, y, and the column is entered in
// m_ctl only when a panel name is given.
QWidget* TPhysWorkspace::OptionButtons(QWidget* page, const QString& figurePage, int x, int y, const QString& panel,
                                       std::initializer_list<TOptionButton> specs, bool radio)
{
    QList<QWidget*> buttons;
    for (const TOptionButton& s : specs) {
        // The static_casts give both branches of the conditional the common type QAbstractButton*.
        QAbstractButton* b = radio ? static_cast<QAbstractButton*>(new QRadioButton(QString::fromUtf8(s.caption)))
                                   : static_cast<QAbstractButton*>(new QCheckBox(QString::fromUtf8(s.caption)));
        Reg(b, QString::fromLatin1(s.name));
        b->setChecked(s.checked);
        BindOption(b, figurePage, s.option, s.value);
        // For radio buttons, toggled fires for the button that turns off as well as the one that
        // turns on; the state is passed on as on.
        connect(b, &QAbstractButton::toggled, this, [this, page, radio](bool on) { OptionClicked(page, on, radio); });
        buttons << b;
    }
    QWidget* box = ButtonColumn(page, x, y, panel, buttons);
    if (!panel.isEmpty())
        m_ctl.insert(panel, box);
    return box;
}

void TPhysWorkspace::BuildLeafOptions()
{

    QWidget* li = ModelPage(M_LI);
    int top = li->property("optionsTop").toInt();
    QWidget* radios = OptionButtons(li, physpage::LightInterception, 12, top, {},
                           {{"RB_P_LI_I", "Irradiance components ", true, "show", "irradiance"}, {"RB_P_LI_LAI", "Leaf area index components", false, "show", "lai"}},
                           true);
    // The check-box panels start 6 pixels below the bottom of the radio column.
    const int py = radios->y() + radios->height() + 6;
    QWidget* pi = OptionButtons(li, physpage::LightInterception, 30, py, QStringLiteral("Pan_P_LI_I"),
                       {{"ChB_P_LI_Imean", "Mean irradiance vs LAI", true, "imean"},
                        {"ChB_P_LI_I_s", "Direct irradiance vs LAI", false, "is"},
                        {"ChB_P_LI_I_d", "Diffuse irradiance vs LAI", false, "id"},
                        {"ChB_P_LI_Il_s", "Sun leaf irradiance vs LAI", false, "ils"},
                        {"ChB_P_LI_Il_d", "Diffuse leaf irradiance vs LAI", false, "ild"}},
                       false);
    // Both panels sit at the same position (30, py), so only one should be visible at a time.
    QWidget* pl = OptionButtons(li, physpage::LightInterception, 30, py, QStringLiteral("Pan_P_LI_LAI"),
                       {{"ChB_P_LI_LAIsun", "Sun LAI", true, "sun"},
                        {"ChB_P_LI_LAIshade", "Shade LAI", true, "shade"},
                        {"ChB_P_LI_LAI_pc", "Draw as percent", false, "percent"}},
                       false);
    // The LAI panel starts hidden, matching RB_P_LI_I being checked initially.
    pl->hide();
    // The panel of the checked radio button shows; this runs before the
    // redraw that the same click asks for.
    auto* rbI = Ctl<QRadioButton>(QStringLiteral("RB_P_LI_I"));
    auto* rbL = Ctl<QRadioButton>(QStringLiteral("RB_P_LI_LAI"));
    for (QRadioButton* rb : {rbI, rbL}) {
        // This drops the OptionClicked connection made by OptionButtons, so each toggle runs only
        // the lambda below, which switches the panels before OptionClicked.
        disconnect(rb, &QAbstractButton::toggled, this, nullptr);
        connect(rb, &QAbstractButton::toggled, this, [this, li, pi, pl, rbI](bool on) {
            pi->setVisible(rbI->isChecked());
            pl->setVisible(!rbI->isChecked());
            OptionClicked(li, on, true);
        });
    }

    QWidget* leaf = ModelPage(M_Leaf);
    top = leaf->property("optionsTop").toInt();
    OptionButtons(leaf, physpage::Leaf, 12, top, {},
         {{"ChB_P_Pleaf_gross", "Gross phys", true, "gross"}, {"ChB_P_Pleaf_net", "Net phys", false, "net"}, {"ChB_P_Pleaf_Rd", "Respiration", false, "respiration"}},
         false);
    // The x-axis choices form a second column at x 150, level with the curve check boxes.
    OptionButtons(leaf, physpage::Leaf, 150, top, {},
         {{"RB_P_Pleaf_PPF", "Plot vs PPF", true, "x", "ppf"},
          {"RB_P_Pleaf_T", "Plot vs temperature", false, "x", "temperature"},
          {"RB_P_Pleaf_C", "Plot vs CO2", false, "x", "co2"},
          {"RB_P_Pleaf_fp", "Plot vs protein content", false, "x", "protein"}},
         true);

    QWidget* pmx = ModelPage(M_Pmx);
    OptionButtons(pmx, physpage::LeafPm, 12, pmx->property("optionsTop").toInt(), {},
         {{"RB_P_Pm_T", "Plot Pm vs temperature", true, "x", "temperature"},
          {"RB_P_Pm_C", "Plot Pm vs CO2", false, "x", "co2"},
          {"RB_P_Pm_fp", "Plot Pm vs protein content", false, "x", "protein"}},
         true);

    QWidget* al = ModelPage(M_PE);
    OptionButtons(al, physpage::LeafPE, 12, al->property("optionsTop").toInt(), {},
         {{"RB_P_al_T", "Plot PE vs temperature", true, "plot", "pe-temperature"},
          {"RB_P_al_C", "Plot PE vs CO2", false, "plot", "pe-co2"},
          {"RB_P_alTopt_C", "Plot Topt vs CO2", false, "plot", "topt-co2"}},
         true);
}

// ------------------------------------------------------------------ 122 to 1233

void TPhysWorkspace::DrawLIGraph()
{
    // ShowPageFigure is given the graph's name and the figure page whose state it draws.
    ShowPageFigure(QStringLiteral("Gr_LI"), physpage::LightInterception);
}

void TPhysWorkspace::DrawPleafGraph()
{
    ShowPageFigure(QStringLiteral("Gr_Pleaf"), physpage::Leaf);
}

void TPhysWorkspace::DrawCO2Graph()
{
    ShowPageFigure(QStringLiteral("Gr_CO2"), physpage::LeafCO2Function);
}

void TPhysWorkspace::DrawPmxGraph()
{
    ShowPageFigure(QStringLiteral("Gr_Pmx"), physpage::LeafPm);
}

void TPhysWorkspace::DrawALGraph()
{
    // Both sets' optimum temperatures are shown in their labels with one decimal before the figure
    // is drawn.
    for (int set = 1; set <= 2; ++set)
        ShowValueInLabel(Host().PcDay(set).PcInst.Pleaf.Get_al_Topt(),
                         *Ctl<QLabel>(QStringLiteral("Lbl_P_Topt_al_%1").arg(set)), 1);
    ShowPageFigure(QStringLiteral("Gr_al"), physpage::LeafPE);
}

} // namespace cx
