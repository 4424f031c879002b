/*
 * Builds the Measurements menu and handles measured series for the page in front: it imports them
 * into the companion of the page's model, draws them over figures and reports how well each set's
 * model agrees with them. FigureShowing runs for each figure about to be shown on a graph and
 * records that graph's page state in m_pages. CurrentPage later reads m_pages to find the visible
 * page, so the commands have nothing to act on until a figure has been shown. Every change to the
 * measurements goes through Redraw, which redraws the current pages and refreshes the menu. A fit
 * is written as one step of the model's edit history, and m_fitStep remembers that step so that
 * Revert is offered only while the step is still the next undo.
 */
#include "shell/Measurements.h"

#include "shell/UChlorvex.h"
#include "dialogs/UFitParameters.h"
#include "dialogs/UMeasureImport.h"
#include "dialogs/UAnalysisParts.h"
#include "document/Companion.h"
#include "energy/EnergyWorkspace.h"
#include "graph/widget/KVGraph2.h"
#include "measure/FigureMeasured.h"
#include "measure/MeasurePages.h"
#include "measure/MeasureStats.h"
#include "phys/PhysWorkspace.h"
#include "workspace/FormSetGuard.h"
#include "ui/Platform.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace cx {

// The window is the QObject parent, so this object is destroyed with the window.
TMeasurements::TMeasurements(TFrmChlorvex& window, QMenuBar* bar, QAction* before)
    : QObject(&window), m_w(window)
{
    m_menu = new QMenu(QStringLiteral("Mea&surements"), bar);
    m_menu->setObjectName(QStringLiteral("mnu_Measurements"));
    bar->insertMenu(before, m_menu);
    // slot is generic, so both no-argument lambdas and the bool-taking Show lambda connect to
    // triggered(bool). Passing this as the context ends each connection when this object goes.
    auto add = [this](const QString& text, const char* name, auto slot) {
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_import = add(QStringLiteral("&Import..."), "mnu_measure_import", [this] { Import(); });
    // triggered(bool) passes the action's new checked state straight to SetShown.
    m_show = add(QStringLiteral("&Show"), "mnu_measure_show", [this](bool on) { SetShown(on); });
    m_show->setCheckable(true);
    m_show->setChecked(m_shown);
    m_removeMenu = m_menu->addMenu(QStringLiteral("&Remove"));
    m_removeMenu->setObjectName(QStringLiteral("mnu_measure_remove"));
    m_removeMenu->menuAction()->setObjectName(QStringLiteral("mnu_measure_remove_item"));
    // Remove items exist for sets 1 and 2 only; m_remove is indexed by set - 1.
    for (int set = 1; set <= 2; ++set) {
        QAction* a = m_removeMenu->addAction(QStringLiteral("Set %1").arg(set));
        a->setObjectName(QStringLiteral("mnu_measure_remove_%1").arg(set));
        connect(a, &QAction::triggered, this, [this, set] { Remove(set); });
        m_remove[set - 1] = a;
    }
    m_menu->addSeparator();
    m_fit = add(QStringLiteral("&Fit parameters..."), "mnu_measure_fit", [this] { FitParameters(); });
    m_revert = add(QStringLiteral("Re&vert fit"), "mnu_measure_revert", [this] { RevertFit(); });
    // The state is refreshed each time the menu opens, so it follows the page in front at that
    // moment. The first call runs before m_pages holds any graph, so CurrentPage fails and every
    // command starts disabled.
    connect(m_menu, &QMenu::aboutToShow, this, &TMeasurements::UpdateMenu);
    UpdateMenu();
}

// Returns 0 for an unknown page id, and callers read 0 as "no model". PageStateOf maps 1 to the
// phys workspace and 2 to the energy workspace.
int TMeasurements::ModelOf(const QString& pageId) const
{
    const TFigurePage* p = FindFigurePage(pageId);
    return p ? p->info.model : 0;
}

TPageState TMeasurements::PageStateOf(const QString& pageId) const
{
    switch (ModelOf(pageId)) {
    case 1:
        return m_w.PhysWorkspace()->PageState(pageId);
    case 2:
        return m_w.EnergyWorkspace()->PageState(pageId);
    // The empty state has no page, which makes Measurable and FigureShowing stop early.
    default:
        return {};
    }
}

TFigureInputs TMeasurements::Inputs() const
{
    TFigureInputs in;
    for (int set = 1; set <= 2; ++set) {
        in.phys[set - 1] = &m_w.PcDay(set);
        in.energy[set - 1] = &m_w.CX_Energy(set);
    }
    in.options = &m_w.Options();
    // The measurements are the page's in front, of the model shown.
    const int model = m_w.CurrentModel();
    for (int set = 1; set <= 2; ++set)
        in.setNames[std::size_t(set - 1)] = m_w.SetName(model, set);
    return in;
}

// An exception from MeasurablePage yields an empty TMeasurePage, so a page that cannot be analysed
// just shows nothing to measure.
TMeasurePage TMeasurements::Measurable(const TPageState& state) const
{
    if (state.page.isEmpty())
        return {};
    try {
        return MeasurablePage(Inputs(), state);
    } catch (const std::exception&) {
        return {};
    }
}

// Keeps only series whose set is among the page's plotted sets and that SeriesMatches the state,
// in their stored order.
std::vector<TMeasurementSeries> TMeasurements::PageSeries(const TPageState& state) const
{
    std::vector<TMeasurementSeries> out;
    const int model = ModelOf(state.page);
    if (model == 0)
        return out;
    for (const TMeasurementSeries& s : m_w.Document().Companion(model).measurements)
        if (state.sets.contains(s.set) && SeriesMatches(s, state))
            out.push_back(s);
    return out;
}

// For example, 1234.56 gives "1235", -150.4 gives "-150", 42.67 gives "42.7", 0.012345 gives
// "0.0123" and NaN gives "-".
QString TMeasurements::ShortNumber(double v)
{
    if (std::isnan(v))
        return QStringLiteral("-");
    // Three significant digits, whole numbers from 100 up (no exponent).
    return std::fabs(v) >= 100 ? QString::number(v, 'f', 0) : QString::number(v, 'g', 3);
}

QString TMeasurements::StatsText(const TPageState& state, QString* compact) const
{
    QStringList lines, shortLines;
    const TMeasurePage mp = Measurable(state);
    std::vector<TMeasurementSeries> series = PageSeries(state);
    // The stable sort puts set 1 before set 2 and keeps the stored order within each set.
    std::stable_sort(series.begin(), series.end(), [](const auto& a, const auto& b) { return a.set < b.set; });
    const int model = ModelOf(state.page);
    for (const TMeasurementSeries& s : series) {
        const TMeasureStats st = SeriesStats(s, state);
        const TMeasureVariable* v = mp.Variable(s.variable);
        // The set as the user named it ("Set 1" while it has no name).
        const QString set = m_w.SetLabel(model, s.set);
        const QString head = QStringLiteral("%1, %2").arg(set, v ? v->caption.toLower() : s.variable);
        // With no evaluated points there are no statistics, so both texts say why instead of
        // showing numbers.
        if (st.n == 0) {
            lines << head + QStringLiteral(": the model cannot be evaluated at the points");
            shortLines << set + QStringLiteral(": the model cannot be evaluated at the points");
            continue;
        }
        auto num = [](double v, int digits) {
            return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'g', digits);
        };
        const QString form = QStringLiteral("%1: n = %2, RSS = %3, RMSE = %4, bias = %5, R\u00b2 = %6");
        // Each arg call replaces the lowest-numbered marker still left. head fills %1, then n
        // fills %2, and the four-string call fills %3 to %6.
        lines << form.arg(head).arg(st.n).arg(num(st.rss, 4), num(st.rmse, 4), num(st.bias, 4), num(st.r2, 4));
        // Under the graph: the set alone, three digits, to fit its width.
        shortLines << form.arg(set)
                          .arg(st.n)
                          .arg(ShortNumber(st.rss), ShortNumber(st.rmse), ShortNumber(st.bias), ShortNumber(st.r2));
    }
    if (compact)
        *compact = shortLines.join(QLatin1Char('\n'));
    return lines.join(QLatin1Char('\n'));
}

// The copy of state is what EvaluateMeasured receives, so the caller's state is untouched. Any
// exception gives default statistics.
TMeasureStats TMeasurements::SeriesStats(const TMeasurementSeries& s, const TPageState& state) const
{
    // The model exactly at each measured x and the point's own conditions,
    // for the series' own set.
    TPageState st = state;
    try {
        return ComputeStats(s.points, EvaluateMeasured(Inputs(), st, s.set, s.variable, s.points));
    } catch (const std::exception&) {
        return {};
    }
}

// The graph is recorded even when its page is unknown, so CurrentPage can skip it. Curve keys are
// stored once each, in the order they first appear.
void TMeasurements::FigureShowing(TKVGraph2& g, TFigure& f)
{
    const TPageState state = PageStateOf(f.pageId);
    TShown shown;
    shown.state = state;
    shown.xLegend = f.xLegend;
    for (const TFigureCurve& c : f.curves)
        if (!c.key.isEmpty() && !shown.keys.contains(c.key))
            shown.keys << c.key;
    m_pages.insert(&g, shown);
    if (state.page.isEmpty())
        return;

    QString stats, under;
    // While measurements are hidden, stats stays empty, so the label is hidden and the headline is
    // left alone.
    if (m_shown) {
        const int model = ModelOf(f.pageId);
        QStringList shownVariables;
        for (const TMeasureVariable& v : Measurable(state).variables)
            if (v.shown)
                shownVariables << v.name;
        AddMeasuredPoints(f, state, m_w.Document().Companion(model).measurements, shownVariables);
        stats = StatsText(state, &under);
    }
    // The agreement under the graph and, in one line, in the status bar.
    QLabel* label = m_labels.value(&g);
    // The label is created lazily, only once there are statistics to show and the graph has a
    // parent to own it. After that it is reused from m_labels and only hidden when stats is empty.
    if (!label && !stats.isEmpty() && g.parentWidget()) {
        label = new QLabel(g.parentWidget());
        label->setObjectName(QStringLiteral("Lbl_measure_stats_") + g.objectName());
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.9);
        label->setFont(font);
        m_labels.insert(&g, label);
    }
    if (label) {
        label->setText(under);
        label->setToolTip(stats);
        label->setVisible(!stats.isEmpty());
        label->adjustSize();
        // The label sits two pixels below the graph's bottom edge, in the parent's coordinates,
        // and is raised above its siblings.
        label->move(g.geometry().left(), g.geometry().bottom() + 2);
        label->raise();
    }
    if (!stats.isEmpty()) {
        // The status line joins the set lines with "  |  " and is appended after an existing
        // headline with "  ||  ", for example "Set 1: n = 8, …  |  Set 2: n = 8, …".
        const QString line = QString(stats).replace(QLatin1Char('\n'), QStringLiteral("  |  "));
        f.headline = f.headline.isEmpty() ? line : f.headline + QStringLiteral("  ||  ") + line;
    }
}

// Picks the first graph, in findChildren order, that is visible on the current page widget and has
// a recorded non-empty state. On false, g and state are left as they were.
bool TMeasurements::CurrentPage(TKVGraph2*& g, TPageState& state) const
{
    const TWorkspace* w = m_w.Workspace(m_w.CurrentModel());
    if (!w)
        return false;
    QWidget* page = w->ModelPages()->currentWidget();
    if (!page)
        return false;
    for (TKVGraph2* graph : page->findChildren<TKVGraph2*>()) {
        const auto it = m_pages.constFind(graph);
        if (graph->isVisibleTo(page) && it != m_pages.constEnd() && !it->state.page.isEmpty()) {
            g = graph;
            state = it->state;
            return true;
        }
    }
    return false;
}

void TMeasurements::UpdateMenu()
{
    TKVGraph2* g = nullptr;
    TPageState state;
    // Import and Show need a page that supports measurements. Each Remove item needs a series of
    // its own set, and Fit needs a page and at least one series.
    const bool page = CurrentPage(g, state) && Measurable(state).supported;
    const std::vector<TMeasurementSeries> series = page ? PageSeries(state) : std::vector<TMeasurementSeries>{};
    m_import->setEnabled(page);
    m_show->setEnabled(page);
    bool any = false;
    for (int set = 1; set <= 2; ++set) {
        const bool has = std::any_of(series.begin(), series.end(), [set](const auto& s) { return s.set == set; });
        m_remove[set - 1]->setEnabled(has);
        m_remove[set - 1]->setText(m_w.SetLabel(m_w.CurrentModel(), set));
        any = any || has;
    }
    m_removeMenu->setEnabled(any);
    m_fit->setEnabled(page && any);
    m_revert->setEnabled(CanRevert());
}

void TMeasurements::Redraw()
{
    m_w.RedrawCurrentPages();
    UpdateMenu();
}

void TMeasurements::SetShown(bool shown)
{
    m_shown = shown;
    // setChecked is skipped when the action already agrees, as it does when the call comes from
    // its own trigger. From StoreSeries it ticks the action, and setChecked emits toggled, not
    // triggered, so this does not recurse.
    if (m_show->isChecked() != shown)
        m_show->setChecked(shown);
    Redraw();
}

// A series with the same page, x options, set and variable is overwritten in place, so importing
// again replaces it rather than duplicating it. Either branch at the end redraws exactly once.
void TMeasurements::StoreSeries(const TMeasurementSeries& series)
{
    const int model = ModelOf(series.page);
    if (model == 0)
        return;
    auto& all = m_w.Document().Companion(model).measurements;
    const auto same = [&series](const TMeasurementSeries& s) {
        return s.page == series.page && s.xOptions == series.xOptions && s.set == series.set &&
               s.variable == series.variable;
    };
    const auto it = std::find_if(all.begin(), all.end(), same);
    if (it != all.end())
        *it = series;
    else
        all.push_back(series);
    m_w.SetChanged(true);
    if (!m_shown)
        SetShown(true);
    else
        Redraw();
}

void TMeasurements::Import()
{
    TKVGraph2* g = nullptr;
    TPageState state;
    if (!CurrentPage(g, state))
        return;
    const TMeasurePage mp = Measurable(state);
    if (!mp.supported)
        return;
    const TFigurePage* fp = FindFigurePage(state.page);
    TMeasureImportPage page;
    page.pageId = state.page;
    page.caption = fp ? fp->info.caption : state.page;
    page.xOptions = mp.xOptions;
    page.xQuantity = mp.xLegend;
    // The variables the page draws first: the usual choice.
    for (const bool shown : {true, false})
        for (const TMeasureVariable& v : mp.variables)
            if (v.shown == shown)
                page.variables << TMeasureImportVariable{v.name, v.caption, v.unit};
    // The default set is the first plotted set, or 1 when the page plots none.
    page.set = state.sets.value(0, 1);
    page.inputs = Inputs();
    page.state = state;
    for (int set = 1; set <= 2; ++set)
        page.setLabels[std::size_t(set - 1)] = m_w.SetLabel(ModelOf(state.page), set);
    IPlatform& platform = m_w.Platform();
    // Returns an empty path on cancel. platform is captured by reference, which holds because the
    // dialog runs modally inside this function.
    auto choose = [this, &platform]() -> QString {
        TFileDialogRequest r;
        r.types = {{QStringLiteral("Tables of measurements (*.csv *.tsv *.txt *.dat)"),
                    QStringLiteral("*.csv;*.tsv;*.txt;*.dat")},
                   {QStringLiteral("All files (*)"), QStringLiteral("*")}};
        const TFileDialogResult res = platform.OpenFileDialog(&m_w, r);
        return res.accepted ? res.path : QString();
    };
    TFrmMeasureImport dlg(page, choose, &m_w);
    // A non-empty Reason stores nothing, even when the dialog was accepted.
    if (dlg.exec() != QDialog::Accepted || !dlg.Reason().isEmpty())
        return;
    StoreSeries(dlg.Series());
}

// Only series of that set matching the page's state are removed. The simulation is marked changed
// only when something went, but the pages are redrawn either way.
void TMeasurements::Remove(int set)
{
    TKVGraph2* g = nullptr;
    TPageState state;
    if (!CurrentPage(g, state))
        return;
    const int model = ModelOf(state.page);
    auto& all = m_w.Document().Companion(model).measurements;
    const auto before = all.size();
    std::erase_if(all, [&](const TMeasurementSeries& s) { return s.set == set && SeriesMatches(s, state); });
    if (all.size() != before)
        m_w.SetChanged(true);
    Redraw();
}

void TMeasurements::FitParameters()
{
    TKVGraph2* g = nullptr;
    TPageState state;
    if (!CurrentPage(g, state))
        return;
    const TMeasurePage mp = Measurable(state);
    QList<TFitSeriesChoice> choices;
    for (const TMeasurementSeries& s : PageSeries(state)) {
        const TMeasureVariable* v = mp.Variable(s.variable);
        choices << TFitSeriesChoice{s.set, s.variable, v ? v->caption : s.variable, s.points};
    }
    // Without series on the page no dialog opens; an accepted dialog with no values counts as a
    // cancel.
    if (choices.isEmpty())
        return;
    TFrmFitParameters dlg(Inputs(), state, choices, &m_w);
    if (dlg.exec() != QDialog::Accepted || dlg.AcceptedValues().empty())
        return;
    // Its covariance is what the uncertainty band can propagate.
    SetLastAcceptedFit(dlg.Result());
    AcceptFit(dlg.AcceptedSet(), dlg.AcceptedNames(), dlg.AcceptedValues());
}

// The history index and undo text are read after WriteParameters has pushed its step, so they
// identify that step. Reading them earlier would record the step before it.
void TMeasurements::AcceptFit(int set, const QStringList& names, const std::vector<double>& values)
{
    const int model = m_w.CurrentModel();
    WriteParameters(set, names, values);
    const TEditHistory& h = m_w.History(model);
    m_fitStep = {.model = model, .index = h.Index(), .text = h.UndoText()};
    UpdateMenu();
}

void TMeasurements::WriteParameters(int set, const QStringList& names, const std::vector<double>& values)
{
    // The values go into the set's model object and from there into its
    // controls, the authority for every later drawing; the values are those
    // the controls show, so the next drawing keeps them.
    // One step of the Edit menu's undo history.
    const int model = m_w.CurrentModel();
    // For example, names a and b on a set labelled "Set 1" give "Fit a, b (Set 1)". The step
    // writes to PcDay for model 1 and to CX_Energy otherwise, stopping at the shorter of names and
    // values.
    m_w.PushSetsChange(model, QStringLiteral("Fit %1 (%2)").arg(names.join(QStringLiteral(", ")), m_w.SetLabel(model, set)),
                       [this, model, set, names, values] {
                           for (int k = 0; k < names.size() && std::size_t(k) < values.size(); ++k) {
                               if (model == 1)
                                   SetParameter(m_w.PcDay(set), names[k], values[std::size_t(k)]);
                               else
                                   SetParameter(m_w.CX_Energy(set), names[k], values[std::size_t(k)]);
                           }
                       });
    Redraw();
}

bool TMeasurements::CanRevert() const
{
    const int model = m_fitStep.model;
    // Revert is unavailable when no fit is recorded (model 0) or another model is in front. A
    // later edit or undo changes the index or undo text, so it also becomes unavailable then.
    if (model == 0 || model != m_w.CurrentModel())
        return false;
    const TEditHistory& h = m_w.History(model);
    return h.CanUndo() && h.Index() == m_fitStep.index && h.UndoText() == m_fitStep.text;
}

void TMeasurements::RevertFit()
{
    if (!CanRevert())
        return;
    // m_fitStep is cleared before the undo, so the UpdateMenu inside Redraw disables Revert.
    m_fitStep = TFitStep{};
    m_w.UndoEdit();
    Redraw();
}

} // namespace cx

namespace cx {

// The figure is copied into m_graphFigure before the measurements add points and agreement text to
// f, so the stored copy has neither.
void TFrmChlorvex::FigureShowing(TKVGraph2& g, TFigure& f)
{
    m_graphPage.insert(&g, f.pageId);
    m_graphFigure.insert(&g, f);
    if (m_measure)
        m_measure->FigureShowing(g, f);
}

} // namespace cx
