// Photosynthesis workspace: the optimal-profile page under the daily canopy
// page. Its option buttons choose the swept driver and what is drawn; its
// drawing runs the protein search at every point of the sweep on copies of
// both sets, away from the window's thread (PhysOptimalSweep.h).
#include "phys/PhysWorkspace.h"

#include "graph/widget/KVGraph2.h"
#include "phys/PhysOptimalSweep.h"
#include "figures/PhysFigures.h"
#include "figures/PhysOptimal.h"
#include "workspace/PageLayout.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace cx {

void TPhysWorkspace::BuildOptimalOptions()
{
    QWidget* page = ModelPage(M_Optimal);
    auto* note = Reg(new QLabel(page), QStringLiteral("Lbl_P_Popt_note"));
    note->setText(QStringLiteral("Each set in its daily environment and leaf area index (Daily canopy phys). "
                                 "At every point the protein profile is searched as \"Optimize\" does, "
                                 "the set's own profile counting as a candidate; the sets keep their own profiles."));
    note->setWordWrap(true);
    const int noteWidth = 340;
    note->setGeometry(12, 36, noteWidth, note->heightForWidth(noteWidth));

    const int top = note->y() + note->height() + 8;
    QWidget* sweeps = OptionButtons(page, physpage::OptimalProfile, 12, top, QStringLiteral("Pan_P_Popt_sweep"),
                                    {{"RB_P_Popt_PPF", "vs PPF", true, "x", "ppf"},
                                     {"RB_P_Popt_T", "vs Tmean", false, "x", "t"},
                                     {"RB_P_Popt_C", "vs CO2", false, "x", "co2"},
                                     {"RB_P_Popt_LAI", "vs LAI", false, "x", "lai"},
                                     {"RB_P_Popt_fday", "vs day length", false, "x", "daylength"}},
                                    true);

    // Under the sweeps, what is drawn; right of them, the curves of the
    // chosen group.
    auto* profile = new QRadioButton(QStringLiteral("Optimal profile"));
    auto* growth = new QRadioButton(QStringLiteral("Shoot growth rate"));
    auto* gain = new QRadioButton(QStringLiteral("Gain of optimising"));
    Reg(profile, QStringLiteral("RB_P_Popt_group_profile"));
    Reg(growth, QStringLiteral("RB_P_Popt_group_growth"));
    Reg(gain, QStringLiteral("RB_P_Popt_group_gain"));
    BindOption(profile, physpage::OptimalProfile, "plot", "profile");
    BindOption(growth, physpage::OptimalProfile, "plot", "growth");
    BindOption(gain, physpage::OptimalProfile, "plot", "gain");
    profile->setChecked(true);
    QWidget* groups = ButtonColumn(page, 12, sweeps->y() + sweeps->height() + 8, QStringLiteral("Pan_P_Popt_group"),
                                   {profile, growth, gain});

    const int gx = 12 + std::max(sweeps->width(), groups->width()) + 16;
    QWidget* pp = OptionButtons(page, physpage::OptimalProfile, gx, top, QStringLiteral("Pan_P_Popt_profile"),
                                {{"ChB_P_Popt_fp0", "Protein at top, fp,0", true, "fp0"},
                                 {"ChB_P_Popt_fpn", "Profile curvature, fp,n", true, "fpn"}},
                                false);
    QWidget* pg = OptionButtons(page, physpage::OptimalProfile, gx, top, QStringLiteral("Pan_P_Popt_growth"),
                                {{"ChB_P_Popt_dW_opt", "With the optimal profile", true, "dwopt"},
                                 {"ChB_P_Popt_dW_now", "With the set's own profile", true, "dwnow"}},
                                false);
    pg->hide();
    for (QRadioButton* rb : {profile, growth, gain})
        connect(rb, &QRadioButton::toggled, this, [this, page, pp, pg, profile, growth](bool on) {
            pp->setVisible(profile->isChecked());
            pg->setVisible(growth->isChecked());
            OptionClicked(page, on, true);
        });

    // The progress of a long sweep, and its cancel button.
    const int py = groups->y() + groups->height() + 12;
    auto* bar = Reg(new QProgressBar(page), QStringLiteral("PB_P_Popt_progress"));
    bar->setFormat(QStringLiteral("%v of %m points"));
    bar->setTextVisible(true);
    bar->setGeometry(12, py, 200, bar->sizeHint().height());
    auto* cancel = Reg(new QPushButton(QStringLiteral("Cancel"), page), QStringLiteral("Btn_P_Popt_Cancel"));
    cancel->adjustSize();
    cancel->move(bar->x() + bar->width() + 8, py + (bar->height() - cancel->height()) / 2);
    bar->hide();
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, [this] { CancelOptimalSweep(); });

    // Empty until the first sweep ends.
    ClearGraph(*Ctl<TKVGraph2>(QStringLiteral("Gr_PcOpt")));

    m_sweeper = new TOptimalSweeper(this);
    connect(m_sweeper, &TOptimalSweeper::Ended, this, [this] { OptimalSweepEnded(); });
    m_sweepTimer = new QTimer(this);
    m_sweepTimer->setInterval(100);
    connect(m_sweepTimer, &QTimer::timeout, this, [this, bar] {
        bar->setMaximum(std::max(1, m_sweeper->Total()));
        bar->setValue(m_sweeper->Done());
    });
}

// ------------------------------------------------------------------ 1251

void TPhysWorkspace::DrawOptimalGraph()
{
    // The whole sweep is scaled, never a window of its points.
    Ctl<TKVGraph2>(QStringLiteral("Gr_PcOpt"))->LimitPoints = false;
    m_sweepState = PageState(physpage::OptimalProfile);
    // The job holds copies of the sets: the sweep never touches them.
    if (m_sweeper->Start(optimal::OptimalJobFor(FigureInputs(), m_sweepState), m_sweepWaitMs)) {
        ShowOptimalProgress(false);
        ShowOptimalResult();
        return;
    }
    // Meanwhile the graph keeps its curves, and the status bar their headline.
    ShowOptimalProgress(true);
    SetHeadline(m_optimalHeadline);
}

void TPhysWorkspace::ShowOptimalResult()
{
    TFigure f = optimal::OptimalFigure(m_sweeper->TakeResult(), m_sweepState, Host().Options());
    f.pageId = physpage::OptimalProfile;
    // The sweep's figure calls the sets by number; the page calls them as
    // the user named them, in the key and in the headline.
    f.setNames = FigureInputs().setNames;
    QStringList parts = f.headline.split(QStringLiteral("  |  "));
    for (QString& part : parts)
        for (int set = 1; set <= 2; ++set) {
            const QString numbered = QStringLiteral("Set %1: ").arg(set);
            if (part.startsWith(numbered))
                part = SetLabelOf(f.setNames, set) + QStringLiteral(": ") + part.mid(numbered.size());
        }
    f.headline = parts.join(QStringLiteral("  |  "));
    m_optimalHeadline = f.headline;
    auto* g = Ctl<TKVGraph2>(QStringLiteral("Gr_PcOpt"));
    // The headline belongs to the page shown: a sweep that ends after the
    // user went to another page only draws its graph.
    if (SelectedModelCode() == M_Optimal)
        ShowFigure(*g, f);
    else
        g->ShowFigure(f);
}

void TPhysWorkspace::OptimalSweepEnded()
{
    ShowOptimalProgress(false);
    const bool shown = SelectedModelCode() == M_Optimal;
    if (!DrawPage(ModelPage(M_Optimal), [this] { ShowOptimalResult(); }) && shown)
        SetHeadline(QString());
    if (shown)
        emit HeadlineChanged(Headline());
}

void TPhysWorkspace::ShowOptimalProgress(bool running)
{
    auto* bar = Ctl<QProgressBar>(QStringLiteral("PB_P_Popt_progress"));
    bar->setMaximum(std::max(1, m_sweeper->Total()));
    bar->setValue(m_sweeper->Done());
    bar->setVisible(running);
    Control(QStringLiteral("Btn_P_Popt_Cancel"))->setVisible(running);
    QWidget* page = ModelPage(M_Optimal);
    if (running) {
        page->setCursor(Qt::BusyCursor);
        m_sweepTimer->start();
    } else {
        page->unsetCursor();
        m_sweepTimer->stop();
    }
}

void TPhysWorkspace::CancelOptimalSweep()
{
    m_sweeper->Cancel();
    ShowOptimalProgress(false);
}

bool TPhysWorkspace::OptimalSweepRunning() const
{
    return m_sweeper->Running();
}

bool TPhysWorkspace::WaitForOptimalSweep(int ms)
{
    return m_sweeper->Wait(ms);
}

} // namespace cx
