/*
 * Builds and drives the uncertainty dialog. The constructor lays out the controls and a
 * TAnalysisRunner. FillParameters fills the parameter table from a model of the chosen set. Run
 * builds the parameter distribution and the model on the GUI thread and hands the band computation
 * to the runner. Finished moves a completed band into m_band and redraws it through ShowBand. Each
 * run writes into its own shared m_pending object, so a cancelled or failed run leaves the band
 * already shown untouched. SaveGraph, SaveData and Print all work from m_figure, the figure
 * ShowBand last built, and do nothing before one exists.
 */
#include "dialogs/UUncertainty.h"

#include "dialogs/UHelp.h"
#include "figures/FigureCsv.h"
#include "graph/FigureOutput.h"
#include "graph/widget/KVGraph2.h"
#include "measure/MeasureFit.h"
#include "settings/CXoptions.h"
#include "ui/Platform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cx {

using namespace analysisui;

// ------------------------------------------------------------ uncertainty

TFrmUncertainty::TFrmUncertainty(IPlatform& platform, const TFigureInputs& inputs, const TPageState& state,
                                 QWidget* parent)
    : QDialog(parent), m_platform(platform), m_inputs(inputs), m_state(state)
{
    setObjectName(QStringLiteral("FrmUncertainty"));
    const TFigurePage* page = FindFigurePage(state.page);
    // When no figure page of that name is found, the raw page identifier is used in the title.
    setWindowTitle(QStringLiteral("Uncertainty band: ") + (page ? page->info.caption : state.page));

    // Each item carries the output's name as its data, which Run reads. ShowBand reuses the
    // visible caption with its unit as the y legend and title.
    CB_unc_variable = new QComboBox(this);
    CB_unc_variable->setObjectName(QStringLiteral("CB_unc_variable"));
    // The page's own variables (its temperature follows the page's option
    // of canopy minus air).
    for (const TPageOutput& o : PageOutputs(state.page))
        if (!o.name.startsWith(QLatin1String("tc-ta")))
            CB_unc_variable->addItem(o.caption + QStringLiteral(" (") + o.unit + u')', o.name);
    CB_unc_set = new QComboBox(this);
    CB_unc_set->setObjectName(QStringLiteral("CB_unc_set"));
    // Sets are 0-based in this combo box but 1-based for the model and the RunStarted signal, so
    // Run and FillParameters add one. An empty set name is shown as "Set 1" or "Set 2".
    for (int s = 0; s < 2; ++s)
        CB_unc_set->addItem(inputs.setNames[std::size_t(s)].isEmpty() ? QStringLiteral("Set %1").arg(s + 1)
                                                                       : inputs.setNames[std::size_t(s)]);
    CB_unc_source = new QComboBox(this);
    CB_unc_source->setObjectName(QStringLiteral("CB_unc_source"));
    CB_unc_source->addItem(QStringLiteral("Ranges of the ticked parameters (uniform)"));
    CB_unc_source->addItem(QStringLiteral("Last accepted fit: estimates and covariance (normal)"));
    SE_unc_samples = new QSpinBox(this);
    SE_unc_samples->setObjectName(QStringLiteral("SE_unc_samples"));
    // At least 20 draws are required, and each run starts from 500.
    SE_unc_samples->setRange(20, 100000);
    SE_unc_samples->setValue(500);
    SE_unc_seed = new QSpinBox(this);
    SE_unc_seed->setObjectName(QStringLiteral("SE_unc_seed"));
    // Run casts the seed to std::uint32_t, and the range 0 to 999999 fits that type without loss.
    SE_unc_seed->setRange(0, 999999);
    SE_unc_seed->setValue(1);
    Btn_unc_run = new QPushButton(QStringLiteral("&Run"), this);
    Btn_unc_run->setObjectName(QStringLiteral("Btn_unc_run"));
    Btn_unc_run->setDefault(true);
    Tbl_unc_params = ParameterTable(this, QStringLiteral("Tbl_unc_params"));
    Gr_unc_graph = new TKVGraph2(this);
    Gr_unc_graph->setObjectName(QStringLiteral("Gr_unc_graph"));
    Gr_unc_graph->setMinimumSize(480, 380);
    Lbl_unc_message = new QLabel(this);
    Lbl_unc_message->setObjectName(QStringLiteral("Lbl_unc_message"));
    Lbl_unc_message->setWordWrap(true);
    const TAnalysisButtons foot = MakeAnalysisButtons(this, "unc");
    QPushButton* saveGraph = foot.saveGraph;
    QPushButton* saveData = foot.saveData;
    QPushButton* print = foot.print;
    QPushButton* close = foot.close;
    QPushButton* help = foot.help;
    // The band stays in this window until the user puts it on the page: a
    // trial run (a few draws, other ranges) is not meant for the page's
    // graph and its data files.
    btn_uncertainty_show = new QPushButton(QStringLiteral("Show &on the page"), this);
    btn_uncertainty_show->setObjectName(QStringLiteral("btn_uncertainty_show"));
    btn_uncertainty_show->setToolTip(
        QStringLiteral("Draws this band on the page's graph, with its median and 95 % limits in the key"));
    // The button stays disabled until Finished accepts a completed, ok band.
    btn_uncertainty_show->setEnabled(false);

    auto* grid = new QGridLayout;
    const auto label = [this](const QString& text, QWidget* buddy, const char* name) {
        return BuddyLabel(this, text, buddy, name);
    };
    grid->addWidget(label(QStringLiteral("&Variable:"), CB_unc_variable, "Lbl_unc_variable"), 0, 0);
    grid->addWidget(CB_unc_variable, 0, 1);
    grid->addWidget(label(QStringLiteral("S&et:"), CB_unc_set, "Lbl_unc_set"), 0, 2);
    grid->addWidget(CB_unc_set, 0, 3);
    grid->addWidget(label(QStringLiteral("&Parameters:"), CB_unc_source, "Lbl_unc_source"), 1, 0);
    grid->addWidget(CB_unc_source, 1, 1);
    grid->addWidget(label(QStringLiteral("&Draws:"), SE_unc_samples, "Lbl_unc_samples"), 1, 2);
    grid->addWidget(SE_unc_samples, 1, 3);
    grid->addWidget(label(QStringLiteral("See&d:"), SE_unc_seed, "Lbl_unc_seed"), 1, 4);
    grid->addWidget(SE_unc_seed, 1, 5);
    grid->addWidget(Btn_unc_run, 1, 6);
    grid->setColumnStretch(1, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Spl_unc"));
    split->addWidget(Tbl_unc_params);
    split->addWidget(Gr_unc_graph);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveGraph);
    buttons->addWidget(saveData);
    buttons->addWidget(print);
    buttons->addWidget(btn_uncertainty_show);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(split, 1);
    v->addWidget(Lbl_unc_message);
    v->addLayout(buttons);
    resize(1150, 640);

    // The runner shows the progress dialog. Its Done signal reaches Finished with completed set to
    // false when the run was cancelled.
    m_runner = new TAnalysisRunner(this, QStringLiteral("Drawing parameter values and computing the curves..."));
    connect(m_runner, &TAnalysisRunner::Done, this, &TFrmUncertainty::Finished);
    connect(Btn_unc_run, &QPushButton::clicked, this, &TFrmUncertainty::Run);
    connect(saveGraph, &QPushButton::clicked, this, &TFrmUncertainty::SaveGraph);
    connect(saveData, &QPushButton::clicked, this, &TFrmUncertainty::SaveData);
    connect(print, &QPushButton::clicked, this, &TFrmUncertainty::Print);
    connect(btn_uncertainty_show, &QPushButton::clicked, this, &TFrmUncertainty::ShowOnPage);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Changing the set rebuilds the table for that set's model and keeps the ticks already made,
    // because the table then has rows.
    connect(CB_unc_set, &QComboBox::currentIndexChanged, this, &TFrmUncertainty::FillParameters);
    // The table only matters for the ranges source, so it is greyed out while the fit source is
    // chosen.
    connect(CB_unc_source, &QComboBox::currentIndexChanged, this,
            [this] { Tbl_unc_params->setEnabled(CB_unc_source->currentIndex() == Ranges); });
    // The fit's covariance is offered when a fit of this page's model was accepted.
    const TFitResult* fit = LastAcceptedFit();
    // A fit counts only if both its page and this page are known and they share one model. A fit
    // of the other model describes other parameters.
    const bool fitHere = fit && FindFigurePage(fit->page) && page && FindFigurePage(fit->page)->info.model == page->info.model;
    if (!fitHere)
        CB_unc_source->setItemData(Fit, 0, Qt::UserRole - 1);
    // This call comes last because it writes to both the table and Lbl_unc_message, which must
    // exist first.
    FillParameters();
}

TFrmUncertainty::~TFrmUncertainty() = default;

bool TFrmUncertainty::Running() const
{
    return m_runner->Running();
}

void TFrmUncertainty::SetSource(TSource s)
{
    CB_unc_source->setCurrentIndex(int(s));
}

void TFrmUncertainty::FillParameters()
{
    // A few parameters ticked to start with: those of the leaf's light
    // response, or the energy balance's conductances.
    const QStringList start = m_state.page.startsWith(QLatin1String("energy"))
                                  ? QStringList{QStringLiteral("glv"), QStringLiteral("ga_ref")}
                                  : QStringList{QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15"),
                                                QStringLiteral("th")};
    // The first fill, with an empty table, ticks the start list. Later fills keep the user's
    // ticks, and a table with nothing ticked falls back to the start list.
    const QStringList ticked = Tbl_unc_params->rowCount() ? TickedIds(Tbl_unc_params) : start;
    try {
        // The table's parameters come from a model built for the page's first output, whatever
        // variable is chosen.
        const TAnalysisModel m = MakeAnalysisModel(m_inputs, m_state, CB_unc_set->currentIndex() + 1,
                                                   PageOutputs(m_state.page).front().name);
        FillParameterTable(Tbl_unc_params, m, ticked.isEmpty() ? start : ticked);
    } catch (const std::exception& e) {
        // When the model cannot be built, the table is left as it was and the reason is shown.
        Lbl_unc_message->setText(QString::fromUtf8(e.what()));
    }
}

void TFrmUncertainty::Run()
{
    // A second click while a run is going does nothing, so only one worker writes a pending band
    // at a time.
    if (Running())
        return;
    const int set = CB_unc_set->currentIndex() + 1;
    const QString variable = CB_unc_variable->currentData().toString();
    TParameterDistribution dist;
    try {
        if (CB_unc_source->currentIndex() == Fit) {
            const TFitResult* fit = LastAcceptedFit();
            // Without an accepted fit the run stops with a message, before anything is started.
            if (!fit) {
                Lbl_unc_message->setText(QStringLiteral("No fit has been accepted yet."));
                return;
            }
            dist = DistributionFromFit(*fit);
        } else {
            QString why;
            const std::vector<TParameterRange> ranges = TableRanges(Tbl_unc_params, &why);
            // When TableRanges yields no ranges, the reason it puts in why is shown and nothing
            // starts.
            if (ranges.empty()) {
                Lbl_unc_message->setText(why);
                return;
            }
            dist = UniformDistribution(ranges);
        }
        // The model is rebuilt from the live inputs at each run, so edits made to the set since
        // the last run are used. The worker shares it through a shared_ptr copy.
        m_model = std::make_shared<TAnalysisModel>(
            MakeAnalysisModel(m_inputs, m_state, set, PageOutputs(m_state.page).front().name));
    } catch (const std::exception& e) {
        Lbl_unc_message->setText(QString::fromUtf8(e.what()));
        return;
    }
    // The points of the page's own curve for the set.
    TPageState st = m_state;
    // Only the chosen set is computed, so the figure's first curve is that set's curve. Its x
    // values become the points at which the band is computed.
    st.sets = {set};
    const TFigurePage* page = FindFigurePage(m_state.page);
    std::vector<double> xs;
    try {
        const TFigure f = page->compute(m_inputs, st);
        if (!f.curves.isEmpty())
            xs.assign(f.curves.first().x.begin(), f.curves.first().x.end());
    } catch (const std::exception&) {
    }
    if (xs.empty()) {
        Lbl_unc_message->setText(QStringLiteral("The page has no curve to draw the band about."));
        return;
    }
    std::vector<TPagePoint> points = PagePoints(xs);
    // Each run gets a fresh result object that only the worker writes. Finished takes it out of
    // m_pending, so a cancelled run's partial result never reaches m_band.
    auto pending = std::make_shared<TUncertaintyBand>();
    m_pending = pending;
    // The lambda captures its own copies (the shared pointers, variable, points, distribution,
    // count and seed), so the worker reads nothing held by the widgets.
    auto model = m_model;
    const int samples = SE_unc_samples->value();
    const auto seed = std::uint32_t(SE_unc_seed->value());
    // Finished re-enables the button whatever the outcome.
    Btn_unc_run->setEnabled(false);
    emit RunStarted(set);
    m_runner->Start(DefaultThreads(), [pending, model, variable, points, dist, samples, seed](const TRunControl& run) {
        try {
            *pending = UncertaintyBand(*model, variable, points, dist, samples, seed, run);
        } catch (const std::exception& e) {
            // An exception is kept inside the worker thread. Its text goes into the band's
            // message, which Finished shows when the band is not ok.
            pending->message = QString::fromUtf8(e.what());
        }
    });
}

void TFrmUncertainty::Finished(bool completed)
{
    Btn_unc_run->setEnabled(true);
    // m_pending is empty unless a run started since the last Finished. The move below empties it,
    // so each result is taken once.
    if (!m_pending)
        return;
    const std::shared_ptr<TUncertaintyBand> p = std::move(m_pending);
    // Cancelled runs and failed runs leave m_band and m_figure unchanged, and only the message
    // line changes.
    if (!completed || !p->ok) {
        Lbl_unc_message->setText(completed ? p->message
                                           : QStringLiteral("Cancelled: the band shown is that of the run before."));
        return;
    }
    // The band is copied, so the worker's object is freed with the last shared_ptr to it.
    m_band = *p;
    Lbl_unc_message->setText(p->message);
    btn_uncertainty_show->setEnabled(true);
    ShowBand();
    emit BandComputed();
}

void TFrmUncertainty::ShowOnPage()
{
    // Before any successful run, ok is false and the request is not emitted.
    if (m_band.ok)
        emit ShowOnPageRequested();
}

void TFrmUncertainty::ShowBand()
{
    const TUncertaintyBand& b = m_band;
    const TFigurePage* page = FindFigurePage(m_state.page);
    TPageState st = m_state;
    st.sets = {b.set};
    // The page is computed again for the band's set so the band figure starts from the page's own
    // figure settings. Its curves and measurements are then dropped.
    TFigure f = page->compute(m_inputs, st);
    // The set's curve of the variable with its median and 95 % band; the
    // page's other curves would crowd it.
    f.curves.clear();
    f.measured.clear();
    const QString caption = CB_unc_variable->currentText();
    // Each call appends one curve at the band's x values, tagged with the band's set so the key
    // and the CSV group it with that set.
    const auto curve = [&](const std::vector<double>& y, TColorRef colour, bool dashed, const QString& key) {
        TFigureCurve c;
        c.x = b.x;
        c.y.assign(y.begin(), y.end());
        c.colour = colour;
        c.dashed = dashed;
        c.key = key;
        c.set = b.set;
        f.curves << c;
    };
    // The curve at the set's own values and the median are solid lines. The 2.5 % and 97.5 %
    // limits are dashed in the median's colour.
    curve(b.base, RGBColor(0, 0, 0), false, QStringLiteral("At the set's values"));
    curve(b.median, RGBColor(0x1f, 0x77, 0xb4), false, QStringLiteral("Median of %1 draws").arg(b.samples));
    curve(b.lo, RGBColor(0x1f, 0x77, 0xb4), true, QStringLiteral("2.5 %"));
    curve(b.hi, RGBColor(0x1f, 0x77, 0xb4), true, QStringLiteral("97.5 %"));
    f.yLegend = caption;
    f.title = QStringLiteral("95 % band of ") + caption;
    f.showTitle = true;
    f.showKey = true;
    f.headline.clear();
    // The figure is kept so SaveGraph, SaveData and Print reproduce exactly what is drawn.
    m_figure = f;
    Gr_unc_graph->ShowFigure(f);
}

void TFrmUncertainty::SaveGraph()
{
    if (m_figure.curves.isEmpty())
        return;
    // type receives the chosen file filter: 2 is PDF, 3 is PNG and anything else is SVG. A
    // recognised extension in the path overrides the filter.
    int type = 1;
    const QString path = AskSavePath(m_platform, this, kPictureTypes, QStringLiteral("uncertainty"), &type);
    if (path.isEmpty())
        return;
    // Without options in the inputs, a default-built options object is used. It is static so the
    // reference stays valid.
    static const TCXoptions defaults;
    const TCXoptions& o = m_inputs.options ? *m_inputs.options : defaults;
    TFigureOutput out;
    out.format = FigureFormatOfPath(path).value_or(type == 2 ? TFigureFormat::Pdf
                                                   : type == 3 ? TFigureFormat::Png
                                                               : TFigureFormat::Svg);
    // The file is drawn at the on-screen graph's size.
    out.size = Gr_unc_graph->size();
    WriteOrSay(m_platform, this, path, DrawFigure(m_figure, o, out));
}

void TFrmUncertainty::SaveData()
{
    if (m_figure.curves.isEmpty())
        return;
    const QString path = AskSavePath(m_platform, this, kDataTypes, QStringLiteral("uncertainty"));
    if (!path.isEmpty())
        WriteOrSay(m_platform, this, path, FigureCsv(m_figure));
}

void TFrmUncertainty::Print()
{
    if (m_figure.curves.isEmpty())
        return;
    QPrinter printer;
    // Printing at 96 dpi with the on-screen graph size lets DrawGraphScaled scale the graph from
    // window pixels to the page rectangle.
    printer.setResolution(96);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(m_figure.title);
    // A cancelled print dialog ends here without an error message.
    if (!m_platform.PrintDialog(this, printer))
        return;
    QPainter painter;
    // begin fails when the printer cannot be opened, and the error message names the printer.
    if (!painter.begin(&printer)) {
        m_platform.ShowError(this, QStringLiteral("Error printing: ") + printer.printerName());
        return;
    }
    static const TCXoptions defaults;
    TGraphData d = FigureFileGraph(m_figure, m_inputs.options ? *m_inputs.options : defaults);
    DrawGraphScaled(d, Gr_unc_graph->size(), painter, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()));
    painter.end();
}

} // namespace cx
