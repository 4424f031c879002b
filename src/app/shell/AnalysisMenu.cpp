/*
 * Builds the Analysis menu and keeps the uncertainty bands the user puts on pages. OpenUncertainty
 * takes a snapshot of the set's values when a run starts and hands it to ShowBand with the
 * finished band. RemoveStale rebuilds each set's values and drops every band whose snapshot no
 * longer matches; PageBands does this before every query. When a page is drawn, AddBands adds its
 * bands' curves to the graph and records their columns per graph in m_columns. The two
 * NameBandColumns read those columns later, so they describe only the graph's last drawing.
 */
#include "shell/AnalysisMenu.h"

#include "analysis/AnalysisModel.h"
#include "dialogs/USensitivity.h"
#include "dialogs/UUncertainty.h"
#include "figures/PageEvaluation.h"
#include "graph/BandCurves.h"
#include "graph/widget/KVGraph2.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXphysSetVals.h"
#include "settings/SimFile.h"
#include "shell/Measurements.h"
#include "shell/UChlorvex.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <cmath>
#include <limits>

namespace cx {

namespace {

// The options that place the page's points along x: another sweep or
// another number of points puts the curves at other x values.
bool SameXAxis(const TPageState& a, const TPageState& b)
{
    // Only "x" and "points" are compared; a band survives a change to any other option.
    for (const char* name : {"x", "points"})
        if (a.Value(QString::fromLatin1(name)) != b.Value(QString::fromLatin1(name)))
            return false;
    return true;
}

// The colour of the set's curve of the band's variable: the set's curve
// closest to the curve at the set's values (the band's base).
TColorRef BandColour(const TFigure& f, const TUncertaintyBand& b)
{
    // Colour 0 comes back when no curve of the set has points or every distance is non-finite.
    TColorRef colour = 0;
    double best = std::numeric_limits<double>::infinity();
    for (const TFigureCurve& c : f.curves) {
        if (c.set != b.set)
            continue;
        // The distance runs over the shorter length: y {1,2,3} against base {1,2.5} gives n=2 and
        // d=0.5.
        const std::size_t n = std::min(c.y.size(), b.base.size());
        if (n == 0)
            continue;
        double d = 0;
        for (std::size_t i = 0; i < n; ++i)
            d += std::abs(double(c.y[i]) - b.base[i]);
        // A NaN or infinite sum never wins, and on a tie the first curve found keeps the colour.
        if (std::isfinite(d) && d < best) {
            best = d;
            colour = c.colour;
        }
    }
    return colour;
}

std::vector<float> Floats(const std::vector<double>& v)
{
    return {v.begin(), v.end()};
}

} // namespace

// The window is the QObject parent, so this object is deleted with it.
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
    m_removeBand = menu->addAction(QStringLiteral("&Remove uncertainty band"));
    m_removeBand->setObjectName(QStringLiteral("mnu_analysis_remove_band"));
    connect(m_removeBand, &QAction::triggered, this, &TAnalysisMenu::RemovePageBands);
    // The enabled states are refreshed each time the menu opens; the call below sets them before
    // the first opening.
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
    const TFigurePage* p = page ? FindFigurePage(state.page) : nullptr;
    // PageBands prunes stale bands, so merely opening the menu can remove some.
    m_removeBand->setEnabled(p && !PageBands(p->info.model, state.page).isEmpty());
}

QWidget* TAnalysisMenu::OpenSensitivity()
{
    TKVGraph2* g = nullptr;
    TPageState state;
    if (!m_w.Measurements()->CurrentPage(g, state) || !HasPageEvaluation(state.page))
        return nullptr;
    auto* w = new TFrmSensitivity(m_w.Platform(), m_w.Measurements()->Inputs(), state, &m_w);
    // The window deletes itself on close, and no pointer to it is kept here.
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
    // The set's values as the run takes them, kept with its band: an edit
    // while the draws are computed makes the band stale at once.
    const int model = FindFigurePage(state.page)->info.model;
    // These buffers outlive this call and are shared by the lambdas. pending is overwritten at
    // each RunStarted, and values takes it only when that run's band is computed.
    auto pending = std::make_shared<QByteArray>();
    auto values = std::make_shared<QByteArray>();
    connect(w, &TFrmUncertainty::RunStarted, this,
            [this, model, pending](int set) { *pending = SetValues(model, set); });
    connect(w, &TFrmUncertainty::BandComputed, this, [pending, values] { *values = *pending; });
    // The snapshot passed is the one of the last computed band, not of a run still going.
    connect(w, &TFrmUncertainty::ShowOnPageRequested, this, [this, w, values] { ShowBand(*w, *values); });
    w->show();
    return w;
}

QByteArray TAnalysisMenu::SetValues(int model, int set) const
{
    // The set rebuilt from what the user edits, both halves of a file: the
    // results the drawings leave in the objects make no difference.
    std::vector<std::uint8_t> bytes;
    // Model 2 is built from TCX_Energy and any other model number from PcDay. Only the edited
    // inputs are copied into a fresh object, so computed results cannot make two snapshots differ.
    if (model == 2) {
        const TCX_Energy& e = m_w.Document().CX_Energy(set);
        TCX_Energy k;
        k.SetEnv_s(e.GetEnv_s());
        k.SetEnv_d(e.GetEnv_d());
        k.SetParams(e.GetParams());
        k.SetPrescribe_RH(e.GetPrescribe_RH());
        bytes = SimFileBytes(k, k);
    } else {
        TPcDay k;
        WritePhysSetVals(k, ReadPhysSetVals(m_w.Document().PcDay(set)));
        bytes = SimFileBytes(k, k);
    }
    // The bytes are compared with == by RemoveStale.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

void TAnalysisMenu::ShowBand(const TFrmUncertainty& w, const QByteArray& values)
{
    const TUncertaintyBand& b = w.Band();
    const TFigurePage* page = FindFigurePage(w.PageState().page);
    // A failed band, or a page that is no longer found, leaves the bands unchanged.
    if (!b.ok || !page)
        return;
    TPageBand shown;
    shown.model = page->info.model;
    shown.state = w.PageState();
    shown.band = b;
    shown.values = values;
    // One band of a set on a page: the new one replaces it.
    m_bands.removeIf([&](const TPageBand& o) {
        return o.model == shown.model && o.state.page == shown.state.page && o.band.set == b.set;
    });
    m_bands << shown;
    // A set changed since the run: the band is stale already and goes.
    RemoveStale(shown.model);
    // Redrawing lets AddBands put the band on the graph.
    m_w.RedrawCurrentPages();
}

bool TAnalysisMenu::RemoveStale(int model)
{
    // Only sets 1 and 2 are built. A band of set 2 is compared with values[1], and a band of any
    // other set with set 1's values.
    const QByteArray values[2] = {SetValues(model, 1), SetValues(model, 2)};
    const qsizetype removed = m_bands.removeIf([&](const TPageBand& b) {
        if (b.model != model)
            return false;
        return b.values != values[b.band.set == 2 ? 1 : 0];
    });
    return removed > 0;
}

QList<TPageBand> TAnalysisMenu::PageBands(int model, const QString& page)
{
    // Every query prunes first, so callers never get a stale band.
    RemoveStale(model);
    QList<TPageBand> bands;
    for (const TPageBand& b : m_bands)
        if (b.model == model && b.state.page == page)
            bands << b;
    return bands;
}

void TAnalysisMenu::RemovePageBands()
{
    TKVGraph2* g = nullptr;
    TPageState state;
    if (!m_w.Measurements() || !m_w.Measurements()->CurrentPage(g, state))
        return;
    // Matches by page name only, so bands of every model on that page go.
    if (m_bands.removeIf([&](const TPageBand& b) { return b.state.page == state.page; }) > 0)
        m_w.RedrawCurrentPages();
}

void TAnalysisMenu::RemoveModelBands(int model)
{
    if (m_bands.removeIf([&](const TPageBand& b) { return b.model == model; }) > 0)
        m_w.RedrawCurrentPages();
}

void TAnalysisMenu::AddBands(TKVGraph2& g, const TPageState& state, int model, const TFigure& f)
{
    // Cleared first, so a drawing that adds no band leaves no columns for NameBandColumns.
    m_columns.remove(&g);
    // Stale bands go first: the page's x axis is the one drawn now.
    m_bands.removeIf([&](const TPageBand& b) {
        return b.model == model && b.state.page == state.page && !SameXAxis(b.state, state);
    });
    QList<TBandCurves> curves;
    QList<const TPageBand*> drawn;
    // drawn points into this local copy, which lives until the end of this function.
    const QList<TPageBand> bands = PageBands(model, state.page);
    for (const TPageBand& b : bands) {
        // The band of a set the page does not plot is not drawn.
        if (!state.sets.contains(b.band.set))
            continue;
        TBandCurves c;
        c.label = m_w.SetLabel(model, b.band.set);
        c.colour = BandColour(f, b.band);
        c.x = b.band.x;
        c.median = Floats(b.band.median);
        c.lo = Floats(b.band.lo);
        c.hi = Floats(b.band.hi);
        curves << c;
        // curves and drawn grow together, so index k in numbers is matched to curves[k] and
        // drawn[k] by position.
        drawn << &b;
    }
    if (curves.isEmpty())
        return;
    const QList<TBandCurveNumbers> numbers = AddBandCurves(g, curves);
    QList<TBandColumn> columns;
    for (qsizetype k = 0; k < numbers.size(); ++k) {
        const TUncertaintyBand& b = drawn[k]->band;
        const std::optional<TPageOutput> out = FindPageOutput(state.page, b.variable);
        const QString name = out ? out->caption : b.variable;
        // A unit of "mol / m2" gives the suffix " (mol/m2)"; an empty or missing unit gives none.
        const QString unit = out && !out->unit.isEmpty()
                                 ? QStringLiteral(" (") + QString(out->unit).replace(QStringLiteral(" / "), QStringLiteral("/")) + u')'
                                 : QString();
        const QString label = curves[k].label;
        // Each band gives three columns: the median and the 2.5 % and 97.5 % limits.
        columns << TBandColumn{numbers[k].median, b.set, label, name + QStringLiteral(" median") + unit}
                << TBandColumn{numbers[k].lo, b.set, label, name + QStringLiteral(" 2.5 % limit") + unit}
                << TBandColumn{numbers[k].hi, b.set, label, name + QStringLiteral(" 97.5 % limit") + unit};
    }
    m_columns.insert(&g, columns);
}

void TAnalysisMenu::NameBandColumns(const TKVGraph2& source, TFigure& f) const
{
    for (const TBandColumn& c : m_columns.value(&source)) {
        // Curve numbers are 1-based, and a number outside the figure's curves is skipped.
        if (c.curve < 1 || c.curve > f.curves.size())
            continue;
        TFigureCurve& curve = f.curves[c.curve - 1];
        curve.set = c.set;
        curve.key = c.key;
    }
}

QString TAnalysisMenu::NameBandColumns(const TKVGraph2& source, const QString& dataText) const
{
    const QList<TBandColumn> columns = m_columns.value(&source);
    if (columns.isEmpty())
        return dataText;
    // The header is the text up to the first CRLF, or the whole text when there is none.
    const qsizetype end = dataText.indexOf(QStringLiteral("\r\n"));
    QStringList header = dataText.left(end < 0 ? dataText.size() : end).split(QLatin1Char('\t'));
    for (const TBandColumn& c : columns) {
        // Curve c's y column is at index 2c-1, so curve 1 is at index 1 and curve 3 at index 5.
        const qsizetype y = 2 * qsizetype(c.curve) - 1;
        if (c.curve >= 1 && y < header.size())
            header[y] = c.label + u' ' + c.key;
    }
    // Everything from the CRLF on is appended unchanged.
    return header.join(QLatin1Char('\t')) + (end < 0 ? QString() : dataText.mid(end));
}

} // namespace cx
