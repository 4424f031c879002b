#include "shell/AnalysisMenu.h"

#include "dialogs/USensitivity.h"
#include "dialogs/UUncertainty.h"
#include "figures/PageEvaluation.h"
#include "shell/Measurements.h"
#include "shell/UChlorvex.h"

#include <QMenu>
#include <QMenuBar>

namespace cx {

TAnalysisMenu::TAnalysisMenu(TFrmChlorvex& window, QMenuBar* bar, QAction* before) : QObject(&window), m_w(window)
{
    auto* menu = new QMenu(QStringLiteral("&Analysis"), bar);
    menu->setObjectName(QStringLiteral("mnu_Analysis"));
    bar->insertMenu(before, menu);
    m_sensitivity = menu->addAction(QStringLiteral("&Sensitivity of this page's outputs..."));
    m_sensitivity->setObjectName(QStringLiteral("mnu_analysis_sensitivity"));
    connect(m_sensitivity, &QAction::triggered, this, [this] { OpenSensitivity(); });
    m_uncertainty = menu->addAction(QStringLiteral("&Uncertainty band..."));
    m_uncertainty->setObjectName(QStringLiteral("mnu_analysis_uncertainty"));
    connect(m_uncertainty, &QAction::triggered, this, [this] { OpenUncertainty(); });
    connect(menu, &QMenu::aboutToShow, this, &TAnalysisMenu::UpdateMenu);
    UpdateMenu();
}

void TAnalysisMenu::UpdateMenu()
{
    TKVGraph2* g = nullptr;
    TPageState state;
    const bool page = m_w.Measurements() && m_w.Measurements()->CurrentPage(g, state) && HasPageEvaluation(state.page);
    m_sensitivity->setEnabled(page);
    m_uncertainty->setEnabled(page);
}

QWidget* TAnalysisMenu::OpenSensitivity()
{
    TKVGraph2* g = nullptr;
    TPageState state;
    if (!m_w.Measurements()->CurrentPage(g, state) || !HasPageEvaluation(state.page))
        return nullptr;
    auto* w = new TFrmSensitivity(m_w.Platform(), m_w.Measurements()->Inputs(), state, &m_w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

QWidget* TAnalysisMenu::OpenUncertainty()
{
    TKVGraph2* g = nullptr;
    TPageState state;
    if (!m_w.Measurements()->CurrentPage(g, state) || !HasPageEvaluation(state.page))
        return nullptr;
    auto* w = new TFrmUncertainty(m_w.Platform(), m_w.Measurements()->Inputs(), state, &m_w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace cx
