/*
 * Fits ticked parameters of the page's model to a chosen series of measurements on a worker thread
 * and shows the outcome. Choosing a series rebuilds the parameter table and clears any result;
 * ticking rows enables Fit. StartFit hands copies of the model to FitParameters on a QThread and
 * shares three objects with it through shared pointers: a cancel flag, the iteration counter a
 * timer shows, and the slot for the result. When the thread finishes, Finished takes the result
 * and ShowResult rounds each estimate to its control's precision, recomputes the agreement at
 * those values, and fills the table, the correlations, the summary and the residual plot before
 * enabling Accept.
 */
#include "dialogs/UFitParameters.h"

#include "graph/widget/KVGraph2.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace cx {

namespace {

// The order of the parameter table's columns; every column from ColEstimate up to ColCount holds
// results and is cleared and refilled together.
enum Col { ColFit, ColName, ColUnit, ColCurrent, ColLower, ColUpper, ColEstimate, ColSe, ColCi, ColAccept, ColCount };

// Five significant digits: 0.000123456 shows as 0.00012346; NaN or infinity shows "-".
QString Num(double v)
{
    return std::isfinite(v) ? QString::number(v, 'g', 5) : QStringLiteral("-");
}

// A read-only cell, used for every cell but the tick.
QTableWidgetItem* Cell(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

} // namespace

// Example: a step of 0.01 gives 1 - (-2) = 3 decimals, so 1.23456 becomes 1.235; a step of 1 or 10
// gives 1 or 0, raised to 2. A step that is zero, negative or not finite keeps 2.
double TFrmFitParameters::RoundToControl(double v, double step)
{
    // The decimals a real-valued control shows: 1 - log10(step), at least 2
    // (a step of 1 or 0.1 shows two decimals, 0.001 three).
    int d = 2;
    if (step > 0 && std::isfinite(step))
        d = std::max(2, int(std::nearbyint(1.0 - std::log10(step))));
    const double f = std::pow(10.0, d);
    // nearbyint rounds in the current rounding mode, ties to even by default; the result is the
    // double nearest the rounded decimal.
    return std::nearbyint(v * f) / f;
}

TFrmFitParameters::TFrmFitParameters(const TFigureInputs& inputs, const TPageState& state,
                                     const QList<TFitSeriesChoice>& series, QWidget* owner)
    : QDialog(owner), m_inputs(inputs), m_state(state), m_series(series)
{
    setObjectName(QStringLiteral("FrmFitParameters"));
    setWindowTitle(QStringLiteral("Fit parameters"));

    CB_fit_series = new QComboBox(this);
    CB_fit_series->setObjectName(QStringLiteral("CB_fit_series"));
    // Combo entries are added in m_series order, so Chosen can map the combo index straight to
    // m_series.
    for (const TFitSeriesChoice& s : m_series)
        CB_fit_series->addItem(
            QStringLiteral("%1: %2 (%3 points)").arg(SetLabelOf(m_inputs.setNames, s.set), s.caption).arg(s.points.size()));
    // Changing the series discards the current result and ticks.
    connect(CB_fit_series, &QComboBox::currentIndexChanged, this, &TFrmFitParameters::FillParameters);

    Tbl_fit_params = new QTableWidget(0, ColCount, this);
    Tbl_fit_params->setObjectName(QStringLiteral("Tbl_fit_params"));
    Tbl_fit_params->setHorizontalHeaderLabels({QStringLiteral("Fit"), QStringLiteral("Parameter"), QStringLiteral("Unit"),
                                               QStringLiteral("Current"), QStringLiteral("Lower"), QStringLiteral("Upper"),
                                               QStringLiteral("Estimate"), QStringLiteral("SE"),
                                               QStringLiteral("95 % interval"), QStringLiteral("Accepted as")});
    Tbl_fit_params->verticalHeader()->hide();
    // Rows of one line of text; a curve may depend on a dozen parameters,
    // of which the table shows seven without scrolling.
    Tbl_fit_params->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    Tbl_fit_params->setMinimumSize(760, Tbl_fit_params->horizontalHeader()->sizeHint().height()
                                            + 7 * (fontMetrics().height() + 8) + 4);

    Btn_fit_run = new QPushButton(QStringLiteral("&Fit"), this);
    Btn_fit_run->setObjectName(QStringLiteral("Btn_fit_run"));
    Btn_fit_stop = new QPushButton(QStringLiteral("Cancel fit"), this);
    Btn_fit_stop->setObjectName(QStringLiteral("Btn_fit_stop"));
    Btn_fit_stop->setEnabled(false);
    Prg_fit = new QProgressBar(this);
    Prg_fit->setObjectName(QStringLiteral("Prg_fit"));
    // A range of 0 to 1 at 0 is the idle empty bar; StartFit switches to 0 to 0, the busy
    // indicator.
    Prg_fit->setRange(0, 1);
    Prg_fit->setValue(0);
    Prg_fit->setTextVisible(true);
    Prg_fit->setFormat(QString());
    connect(Btn_fit_run, &QPushButton::clicked, this, &TFrmFitParameters::StartFit);
    connect(Btn_fit_stop, &QPushButton::clicked, this, &TFrmFitParameters::CancelFit);
    // itemChanged fires for any cell; only a tick change outside a run recounts all ticks.
    // FillParameters and ShowResult block the table's signals, so this does not fire while they
    // fill it.
    connect(Tbl_fit_params, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (it->column() == ColFit && !Running()) {
            int ticked = 0;
            for (int r = 0; r < Tbl_fit_params->rowCount(); ++r)
                ticked += Tbl_fit_params->item(r, ColFit)->checkState() == Qt::Checked;
            Btn_fit_run->setEnabled(ticked > 0);
        }
    });

    Lbl_fit_summary = new QLabel(this);
    Lbl_fit_summary->setObjectName(QStringLiteral("Lbl_fit_summary"));
    Lbl_fit_summary->setWordWrap(true);
    Lbl_fit_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Tbl_fit_corr = new QTableWidget(this);
    Tbl_fit_corr->setObjectName(QStringLiteral("Tbl_fit_corr"));
    Tbl_fit_corr->setMinimumSize(300, 100);
    Lbl_fit_corr_reason = new QLabel(this);
    Lbl_fit_corr_reason->setObjectName(QStringLiteral("Lbl_fit_corr_reason"));
    Lbl_fit_corr_reason->setWordWrap(true);
    Lbl_fit_corr_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Lbl_fit_corr_reason->hide();
    Gr_fit_residuals = new TKVGraph2(this);
    Gr_fit_residuals->setObjectName(QStringLiteral("Gr_fit_residuals"));
    Gr_fit_residuals->setMinimumSize(380, 220);
    Gr_fit_residuals->ShowKey = false;

    Btn_fit_accept = new QPushButton(QStringLiteral("&Accept"), this);
    Btn_fit_accept->setObjectName(QStringLiteral("Btn_fit_accept"));
    // Accept is enabled only after ShowResult shows a successful fit.
    Btn_fit_accept->setEnabled(false);
    Btn_fit_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Btn_fit_cancel->setObjectName(QStringLiteral("Btn_fit_cancel"));
    connect(Btn_fit_accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_fit_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    auto* seriesRow = new QHBoxLayout;
    seriesRow->addWidget(new QLabel(QStringLiteral("Measurements:"), this));
    seriesRow->addWidget(CB_fit_series, 1);
    v->addLayout(seriesRow);
    v->addWidget(Tbl_fit_params, 2);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(Btn_fit_run);
    runRow->addWidget(Btn_fit_stop);
    runRow->addWidget(Prg_fit, 1);
    v->addLayout(runRow);
    auto* results = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(Lbl_fit_summary);
    left->addWidget(new QLabel(QStringLiteral("Correlations of the estimates:"), this));
    left->addWidget(Lbl_fit_corr_reason);
    left->addWidget(Tbl_fit_corr, 1);
    results->addLayout(left, 1);
    results->addWidget(Gr_fit_residuals, 1);
    v->addLayout(results, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_fit_accept);
    buttons->addWidget(Btn_fit_cancel);
    v->addLayout(buttons);

    // The first series is shown at once, before the dialog opens.
    FillParameters();
}

TFrmFitParameters::~TFrmFitParameters()
{
    // A run still going when the dialog is destroyed is cancelled and waited for here. The worker
    // checks the flag between iterations and inside each model evaluation, so the wait ends after
    // the current evaluation.
    if (m_thread) {
        m_cancel->store(true);
        m_thread->wait();
        delete m_thread;
    }
}

const TFitSeriesChoice* TFrmFitParameters::Chosen() const
{
    const int k = CB_fit_series->currentIndex();
    // An empty combo (index -1) or an index past m_series gives nullptr.
    return k >= 0 && k < m_series.size() ? &m_series[k] : nullptr;
}

void TFrmFitParameters::FillParameters()
{
    const TFitSeriesChoice* s = Chosen();
    // No series means no parameters, and resetting m_result empties the correlations and
    // AcceptedNames.
    m_offered = s ? FittableParameters(m_inputs, m_state, s->set, s->variable) : QList<TFitParameterInfo>{};
    m_result = TFitResult{};
    m_rounded.clear();
    QSignalBlocker block(Tbl_fit_params);
    Tbl_fit_params->setRowCount(int(m_offered.size()));
    for (int r = 0; r < m_offered.size(); ++r) {
        const TFitParameterInfo& p = m_offered[r];
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(Qt::Unchecked);
        Tbl_fit_params->setItem(r, ColFit, tick);
        Tbl_fit_params->setItem(r, ColName, Cell(QStringLiteral("%1 (%2)").arg(p.caption, p.name)));
        Tbl_fit_params->setItem(r, ColUnit, Cell(p.unit));
        // s is not null here: when it is, m_offered is empty and the loop does not run.
        Tbl_fit_params->setItem(r, ColCurrent, Cell(Num(ParameterValue(m_inputs, s->set, p.name))));
        Tbl_fit_params->setItem(r, ColLower, Cell(Num(p.lower)));
        Tbl_fit_params->setItem(r, ColUpper, Cell(Num(p.upper)));
        // Empty result cells are made now so ShowResult can set their text without checking for
        // missing items.
        for (int c = ColEstimate; c < ColCount; ++c)
            Tbl_fit_params->setItem(r, c, Cell(QString()));
    }
    Tbl_fit_params->resizeColumnsToContents();
    // Every tick starts unchecked, so Fit starts disabled.
    Btn_fit_run->setEnabled(false);
    Btn_fit_accept->setEnabled(false);
    Lbl_fit_summary->setText(m_offered.isEmpty() ? QStringLiteral("No parameter of this page changes the curve.")
                                                 : QStringLiteral("Tick the parameters to fit, then Fit."));
    ShowCorrelations();
    // No residuals before a fit: the plot's frame with its axes.
    QString xLegend;
    // If the page cannot give its legend, the plot is drawn with an empty x legend.
    try {
        xLegend = MeasurablePage(m_inputs, m_state).xLegend;
    } catch (const std::exception&) {
    }
    Gr_fit_residuals->ShowFigure(ResidualsFigure(xLegend));
}

TFigure TFrmFitParameters::ResidualsFigure(const QString& xLegend) const
{
    TFigure f;
    f.pageId = QStringLiteral("fit-residuals");
    f.title = QStringLiteral("Residuals");
    f.xLegend = xLegend;
    f.yLegend = QStringLiteral("Measured - model");
    f.xZeroOrigin = false;
    f.yZeroOrigin = false;
    f.noPts = 1;
    return f;
}

void TFrmFitParameters::ShowCorrelations()
{
    const TFitResult& r = m_result;
    QStringList names;
    for (const TFitParameterResult& p : r.parameters)
        names << p.name;
    // Without a correlation matrix, p is 0 and the table is emptied. The loops are also bounded by
    // the matrix's real row and column sizes, so a short row leaves cells blank.
    const int p = r.correlation.empty() ? 0 : int(r.parameters.size());
    Tbl_fit_corr->clear();
    Tbl_fit_corr->setRowCount(p);
    Tbl_fit_corr->setColumnCount(p);
    if (p > 0) {
        Tbl_fit_corr->setHorizontalHeaderLabels(names);
        Tbl_fit_corr->setVerticalHeaderLabels(names);
    }
    for (int i = 0; i < p && std::size_t(i) < r.correlation.size(); ++i)
        for (int j = 0; j < p && std::size_t(j) < r.correlation[std::size_t(i)].size(); ++j)
            Tbl_fit_corr->setItem(i, j, Cell(QString::number(r.correlation[std::size_t(i)][std::size_t(j)], 'f', 3)));
    Tbl_fit_corr->resizeColumnsToContents();
    // A fit whose covariance could not be computed has no correlations:
    // the table says so; the summary above and the standard errors' cells
    // give the whole reason, in the words of the fit's own message.
    const bool missing = r.ok && !r.cancelled && r.correlation.empty() && !r.parameters.isEmpty();
    QString why = SeReason(r);
    // Only the text before the first colon is kept: a note "A: B" becomes "A.". A colon in first
    // place, or none, keeps the whole note.
    if (const int colon = why.indexOf(QLatin1Char(':')); colon > 0)
        why = why.left(colon) + QLatin1Char('.');
    Lbl_fit_corr_reason->setText(missing ? QStringLiteral("None: %1").arg(why) : QString());
    Lbl_fit_corr_reason->setVisible(missing);
}

QString TFrmFitParameters::SeReason(const TFitResult& r)
{
    // The fit's own note when it gives one, otherwise a general sentence.
    return !r.seNote.isEmpty() ? r.seNote : QStringLiteral("The standard error cannot be computed at this estimate.");
}

// Names not in the table are ignored. The table's signals are not blocked here, so a change
// updates the Fit button as a click would.
void TFrmFitParameters::SetTicked(const QString& name, bool ticked)
{
    for (int r = 0; r < m_offered.size(); ++r)
        if (m_offered[r].name == name)
            Tbl_fit_params->item(r, ColFit)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// The names come from the last result in its own order, which is also the order of m_rounded.
QStringList TFrmFitParameters::AcceptedNames() const
{
    QStringList names;
    for (const TFitParameterResult& p : m_result.parameters)
        names << p.name;
    return names;
}

void TFrmFitParameters::StartFit()
{
    const TFitSeriesChoice* s = Chosen();
    // Does nothing with no series or while a run is going.
    if (!s || Running())
        return;
    QStringList names;
    for (int r = 0; r < m_offered.size(); ++r)
        if (Tbl_fit_params->item(r, ColFit)->checkState() == Qt::Checked)
            names << m_offered[r].name;
    if (names.isEmpty())
        return;
    // The worker fits copies of the model objects; the window goes on.
    const TFitRequest request = MakeFitRequest(m_inputs, m_state, s->set, s->variable, s->points, names);
    // New shared objects for each run; the worker holds its own copies of the pointers, so they
    // live until both sides let go.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_iteration = std::make_shared<std::atomic<int>>(0);
    m_pending = std::make_shared<TFitResult>();
    auto cancel = m_cancel;
    auto iteration = m_iteration;
    auto pending = m_pending;
    m_thread = QThread::create([request, cancel, iteration, pending] {
        *pending = FitParameters(
            request,
            [cancel, iteration](int it, double) {
                // Returning false from this per-iteration callback stops the fit.
                iteration->store(it);
                return !cancel->load();
            },
            // Looked at inside each evaluation of the model too: an
            // iteration over a large table takes seconds.
            [cancel] { return cancel->load(); });
    });
    // finished comes from the worker thread, and this object lives on the GUI thread, so Qt queues
    // the call and Finished runs on the GUI thread.
    connect(m_thread, &QThread::finished, this, &TFrmFitParameters::Finished);
    // The worker's iteration shown every 0.1 s while it runs.
    auto* poll = new QTimer(this);
    poll->setObjectName(QStringLiteral("fitProgressTimer"));
    connect(poll, &QTimer::timeout, this,
            [this] { Prg_fit->setFormat(QStringLiteral("Fitting: iteration %1").arg(m_iteration->load())); });
    // The timer goes away with the run, so no poll reads the counter afterwards.
    connect(m_thread, &QThread::finished, poll, &QObject::deleteLater);
    poll->start(100);
    Btn_fit_run->setEnabled(false);
    Btn_fit_stop->setEnabled(true);
    Btn_fit_accept->setEnabled(false);
    // The series and the table stay locked during the run, so Chosen and m_offered still describe
    // the fitted series when the result arrives.
    CB_fit_series->setEnabled(false);
    Tbl_fit_params->setEnabled(false);
    Prg_fit->setRange(0, 0);
    Prg_fit->setFormat(QStringLiteral("Fitting..."));
    Lbl_fit_summary->setText(QStringLiteral("Fitting..."));
    m_thread->start();
}

void TFrmFitParameters::CancelFit()
{
    // Only raises the flag; the controls change back when the worker stops and Finished runs.
    if (m_cancel)
        m_cancel->store(true);
}

void TFrmFitParameters::Finished()
{
    // A second call after the thread has been taken does nothing.
    if (!m_thread)
        return;
    // Waiting makes sure the thread's function has returned and written the result before it is
    // read.
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    m_result = *m_pending;
    Prg_fit->setRange(0, 1);
    Prg_fit->setValue(1);
    Prg_fit->setFormat(m_result.cancelled ? QStringLiteral("Cancelled") : QStringLiteral("Done"));
    Btn_fit_stop->setEnabled(false);
    Btn_fit_run->setEnabled(true);
    CB_fit_series->setEnabled(true);
    Tbl_fit_params->setEnabled(true);
    ShowResult();
    emit FitFinished();
}

// A report longer than the dialog was opened for: the dialog grows, within
// the screen, until every line of it shows.
void TFrmFitParameters::GrowToShowSummary()
{
    // Activating the layout first makes the sizes below current. Height-for-width matters because
    // the summary label wraps. The height is capped at the screen's available height, and the
    // dialog only grows, never shrinks.
    QLayout* l = layout();
    if (!l)
        return;
    l->activate();
    int need = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalMinimumSize().height();
    if (const QScreen* sc = screen())
        need = std::min(need, sc->availableGeometry().height());
    if (need > height())
        resize(width(), need);
}

void TFrmFitParameters::ShowResult()
{
    const TFitResult& r = m_result;
    m_rounded.clear();
    // On failure or cancel no rounded values exist; with the result not ok, ShowCorrelations shows
    // no reason line.
    if (!r.ok || r.cancelled) {
        Lbl_fit_summary->setText(r.cancelled ? QStringLiteral("The fit was cancelled; nothing changed.") : r.message);
        Btn_fit_accept->setEnabled(false);
        ShowCorrelations();
        GrowToShowSummary();
        return;
    }
    // The estimates as their controls will show them, and the agreement there.
    QStringList names;
    for (const TFitParameterResult& p : r.parameters) {
        const auto* info = FindFitParameter(p.name);
        // A parameter with no control information rounds as if its step were 0.01, to three
        // decimals.
        m_rounded.push_back(RoundToControl(p.estimate, info ? info->step : 0.01));
        names << p.name;
    }
    const TFitSeriesChoice* s = Chosen();
    try {
        // The agreement is measured at the rounded values; if evaluating throws, default
        // statistics are shown instead.
        m_roundedStats = ComputeStats(
            s->points, EvaluateWith(m_inputs, m_state, r.set, r.variable, MeasuredPagePoints(s->points), names, m_rounded));
    } catch (const std::exception&) {
        m_roundedStats = TMeasureStats{};
    }

    QSignalBlocker block(Tbl_fit_params);
    // Every result column is blanked first, so rows not in this fit show nothing.
    for (int row = 0; row < m_offered.size(); ++row)
        for (int c = ColEstimate; c < ColCount; ++c)
            Tbl_fit_params->item(row, c)->setText(QString());
    for (int k = 0; k < r.parameters.size(); ++k) {
        const TFitParameterResult& p = r.parameters[k];
        int row = 0;
        // Result parameters are matched to rows by name and skipped when absent; m_rounded is
        // indexed by k, in the order of r.parameters.
        while (row < m_offered.size() && m_offered[row].name != p.name)
            ++row;
        if (row >= m_offered.size())
            continue;
        Tbl_fit_params->item(row, ColEstimate)->setText(Num(p.estimate) + (p.atBound ? QStringLiteral(" (at bound)") : QString()));
        Tbl_fit_params->item(row, ColSe)->setText(Num(p.se));
        // The reason shows as a tooltip only where the standard error is not finite.
        Tbl_fit_params->item(row, ColSe)->setToolTip(std::isfinite(p.se) ? QString() : SeReason(r));
        Tbl_fit_params->item(row, ColCi)->setToolTip(std::isfinite(p.se) ? QString() : SeReason(r));
        Tbl_fit_params->item(row, ColCi)->setText(std::isfinite(p.se) ? QStringLiteral("%1 to %2").arg(Num(p.ciLow), Num(p.ciHigh))
                                                                      : QStringLiteral("-"));
        Tbl_fit_params->item(row, ColAccept)->setText(Num(m_rounded[std::size_t(k)]));
    }
    Tbl_fit_params->resizeColumnsToContents();

    ShowCorrelations();

    // The fit's notes (standard errors that cannot be computed, estimates
    // at a bound, no convergence), as the command line reports them.
    const QString notes = r.message.startsWith(QLatin1String("Converged after")) ? QString()
                                                                                  : QStringLiteral("\n") + r.message;
    Lbl_fit_summary->setText(
        QStringLiteral("%1 after %2 iterations. n = %3, p = %4%5.\n"
                       "At the estimates: RSS = %6, RMSE = %7, R\u00b2 = %8, AIC = %9.\n"
                       "At the values the controls will show: RSS = %10, RMSE = %11, R\u00b2 = %12.%13")
            .arg(r.converged ? QStringLiteral("Converged") : QStringLiteral("Not converged"))
            .arg(r.iterations)
            .arg(r.n)
            .arg(r.p)
            .arg(r.weighted ? QStringLiteral(", weighted by 1/SD\u00b2") : QString())
            .arg(Num(r.rss), Num(r.rmse), Num(r.r2), Num(r.aic))
            .arg(Num(m_roundedStats.rss), Num(m_roundedStats.rmse), Num(m_roundedStats.r2), notes));
    GrowToShowSummary();

    // Residuals against x about a zero line.
    TFigure f = ResidualsFigure(r.xLegend);
    TFigureCurve zero;
    // Empty x would give end iterators, so in that case the zero line spans 0 to 1.
    const auto [lo, hi] = std::minmax_element(r.x.begin(), r.x.end());
    zero.x = {r.x.empty() ? 0.0f : float(*lo), r.x.empty() ? 1.0f : float(*hi)};
    zero.y = {0, 0};
    zero.colour = 0x808080;
    // The zero line is kept out of the key.
    zero.inKey = false;
    f.curves << zero;
    TFigureMeasured m;
    // Points pair x with residuals up to the shorter of the two lists.
    for (std::size_t i = 0; i < r.x.size() && i < r.residuals.size(); ++i) {
        m.x.push_back(float(r.x[i]));
        m.y.push_back(float(r.residuals[i]));
    }
    m.colour = 0xC00000;
    f.measured << m;
    Gr_fit_residuals->ShowFigure(f);
    Btn_fit_accept->setEnabled(true);
}

} // namespace cx
