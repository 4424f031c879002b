/*
 * Runs a sensitivity analysis of one page output against the ticked parameters of the parameter
 * table. Local elasticities are computed for both sets at once on the GUI thread. Morris screening
 * or Sobol indices are computed for one chosen set on a TAnalysisRunner worker. Run packs the
 * choices into a shared TShown: local results replace m_shown at once, while global results are
 * written by the worker into m_pending and copied to m_shown in Finished only when the run
 * completed and succeeded. ShowResults draws m_shown as a sorted bar chart and table, which the
 * save and print actions then read.
 */
#include "dialogs/USensitivity.h"

#include "dialogs/UHelp.h"
#include "ui/Platform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cx {

using namespace analysisui;

// ------------------------------------------------------------ sensitivity

TFrmSensitivity::TFrmSensitivity(IPlatform& platform, const TFigureInputs& inputs, const TPageState& state,
                                 QWidget* parent)
    : QDialog(parent), m_platform(platform), m_inputs(inputs), m_state(state)
{
    setObjectName(QStringLiteral("FrmSensitivity"));
    const TFigurePage* page = FindFigurePage(state.page);
    setWindowTitle(QStringLiteral("Sensitivity: ") + (page ? page->info.caption : state.page));
    // With this attribute off, the Close button only hides the dialog, so the object, its choices
    // and its last results outlive the close.
    setAttribute(Qt::WA_DeleteOnClose, false);

    CB_sens_output = new QComboBox(this);
    CB_sens_output->setObjectName(QStringLiteral("CB_sens_output"));
    // The item data holds the output's name, which FillParameters, Run and SetOutput look up; the
    // item text adds the unit for display.
    for (const TPageOutput& o : PageOutputs(state.page))
        CB_sens_output->addItem(o.caption + QStringLiteral(" (") + o.unit + u')', o.name);
    CB_sens_method = new QComboBox(this);
    CB_sens_method->setObjectName(QStringLiteral("CB_sens_method"));
    CB_sens_method->addItems({QStringLiteral("Local elasticities (both sets)"), QStringLiteral("Morris screening"),
                              QStringLiteral("Sobol indices")});
    CB_sens_set = new QComboBox(this);
    CB_sens_set->setObjectName(QStringLiteral("CB_sens_set"));
    // Empty set names fall back to "Set 1"/"Set 2". ShowResults reads these item texts for its
    // headings, so both use the same names.
    for (int s = 0; s < 2; ++s)
        CB_sens_set->addItem(inputs.setNames[std::size_t(s)].isEmpty() ? QStringLiteral("Set %1").arg(s + 1)
                                                                        : inputs.setNames[std::size_t(s)]);
    // N's range and value are set by the method handler below, not here.
    SE_sens_n = new QSpinBox(this);
    SE_sens_n->setObjectName(QStringLiteral("SE_sens_n"));
    SE_sens_seed = new QSpinBox(this);
    SE_sens_seed->setObjectName(QStringLiteral("SE_sens_seed"));
    SE_sens_seed->setRange(0, 999999);
    SE_sens_seed->setValue(1);
    SE_sens_threads = new QSpinBox(this);
    SE_sens_threads->setObjectName(QStringLiteral("SE_sens_threads"));
    SE_sens_threads->setRange(1, 256);
    SE_sens_threads->setValue(DefaultThreads());
    Btn_sens_run = new QPushButton(QStringLiteral("&Run"), this);
    Btn_sens_run->setObjectName(QStringLiteral("Btn_sens_run"));
    Btn_sens_run->setDefault(true);
    Lbl_sens_evaluations = new QLabel(this);
    Lbl_sens_evaluations->setObjectName(QStringLiteral("Lbl_sens_evaluations"));
    Tbl_sens_params = ParameterTable(this, QStringLiteral("Tbl_sens_params"));
    Gr_sens_chart = new TBarChart(this);
    Scr_sens_chart = new QScrollArea(this);
    Scr_sens_chart->setObjectName(QStringLiteral("Scr_sens_chart"));
    Scr_sens_chart->setWidget(Gr_sens_chart);
    Scr_sens_chart->setWidgetResizable(true);
    Scr_sens_chart->setMinimumWidth(520);
    Tbl_sens_results = new QTableWidget(this);
    Tbl_sens_results->setObjectName(QStringLiteral("Tbl_sens_results"));
    Tbl_sens_results->verticalHeader()->hide();
    Compact(Tbl_sens_results);
    Lbl_sens_message = new QLabel(this);
    Lbl_sens_message->setObjectName(QStringLiteral("Lbl_sens_message"));
    Lbl_sens_message->setWordWrap(true);
    const TAnalysisButtons foot = MakeAnalysisButtons(this, "sens");
    QPushButton* saveGraph = foot.saveGraph;
    QPushButton* saveData = foot.saveData;
    QPushButton* print = foot.print;
    QPushButton* close = foot.close;
    QPushButton* help = foot.help;

    auto* grid = new QGridLayout;
    const auto label = [this](const QString& text, QWidget* buddy, const char* name) {
        return BuddyLabel(this, text, buddy, name);
    };
    grid->addWidget(label(QStringLiteral("&Output:"), CB_sens_output, "Lbl_sens_output"), 0, 0);
    grid->addWidget(CB_sens_output, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("&Method:"), CB_sens_method, "Lbl_sens_method"), 0, 4);
    grid->addWidget(CB_sens_method, 0, 5, 1, 3);
    grid->addWidget(label(QStringLiteral("S&et:"), CB_sens_set, "Lbl_sens_set"), 1, 0);
    grid->addWidget(CB_sens_set, 1, 1);
    grid->addWidget(label(QStringLiteral("&N:"), SE_sens_n, "Lbl_sens_n"), 1, 2);
    grid->addWidget(SE_sens_n, 1, 3);
    grid->addWidget(label(QStringLiteral("See&d:"), SE_sens_seed, "Lbl_sens_seed"), 1, 4);
    grid->addWidget(SE_sens_seed, 1, 5);
    grid->addWidget(label(QStringLiteral("&Threads:"), SE_sens_threads, "Lbl_sens_threads"), 1, 6);
    grid->addWidget(SE_sens_threads, 1, 7);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(Btn_sens_run);
    runRow->addWidget(Lbl_sens_evaluations, 1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Spl_sens"));
    split->addWidget(Tbl_sens_params);
    auto* right = new QWidget(split);
    right->setObjectName(QStringLiteral("Pnl_sens_results"));
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(Scr_sens_chart, 3);
    rv->addWidget(Tbl_sens_results, 2);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveGraph);
    buttons->addWidget(saveData);
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(runRow);
    v->addWidget(split, 1);
    v->addWidget(Lbl_sens_message);
    v->addLayout(buttons);
    resize(1200, 760);

    // The runner's Done signal carries whether the run completed, and Finished uses that flag to
    // choose between new results and a message.
    m_runner = new TAnalysisRunner(this, QStringLiteral("Evaluating the model..."));
    connect(m_runner, &TAnalysisRunner::Done, this, &TFrmSensitivity::Finished);
    connect(Btn_sens_run, &QPushButton::clicked, this, &TFrmSensitivity::Run);
    connect(saveGraph, &QPushButton::clicked, this, &TFrmSensitivity::SaveGraph);
    connect(saveData, &QPushButton::clicked, this, &TFrmSensitivity::SaveData);
    connect(print, &QPushButton::clicked, this, &TFrmSensitivity::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(CB_sens_method, &QComboBox::currentIndexChanged, this, [this] {
        // N counts Sobol's base sample, r Morris' trajectories.
        const QSignalBlocker b(SE_sens_n);
        if (Method() == Sobol) {
            // The maximum 1 << 20 is 1048576 base samples.
            SE_sens_n->setRange(16, 1 << 20);
            SE_sens_n->setValue(1024);
        } else {
            SE_sens_n->setRange(2, 10000);
            SE_sens_n->setValue(20);
        }
        // Local elasticities use both sets and no sampling, so the set, N, seed and threads boxes
        // are disabled for them.
        const bool global = Method() != Local;
        for (QWidget* w : std::initializer_list<QWidget*>{CB_sens_set, SE_sens_n, SE_sens_seed, SE_sens_threads})
            w->setEnabled(global);
        findChild<QLabel*>(QStringLiteral("Lbl_sens_n"))->setText(Method() == Morris ? QStringLiteral("&r:")
                                                                                     : QStringLiteral("&N:"));
        UpdateEvaluations();
    });
    connect(CB_sens_set, &QComboBox::currentIndexChanged, this, &TFrmSensitivity::FillParameters);
    connect(CB_sens_output, &QComboBox::currentIndexChanged, this, &TFrmSensitivity::FillParameters);
    connect(SE_sens_n, &QSpinBox::valueChanged, this, &TFrmSensitivity::UpdateEvaluations);
    connect(Tbl_sens_params, &QTableWidget::itemChanged, this, &TFrmSensitivity::UpdateEvaluations);
    // addItems already made index 0 current before the connect, so setting 0 alone would emit
    // nothing. Going to 1 and back runs the handler and leaves it configured for local
    // elasticities.
    CB_sens_method->setCurrentIndex(1);
    CB_sens_method->setCurrentIndex(0);
    // The set and output boxes were filled before their connects, so the parameter table has not
    // been filled yet.
    FillParameters();
}

TFrmSensitivity::~TFrmSensitivity() = default;

TFrmSensitivity::TMethod TFrmSensitivity::Method() const
{
    // The box's index is cast directly, so the item order in addItems must match TMethod's order.
    return TMethod(CB_sens_method->currentIndex());
}

int TFrmSensitivity::Set() const
{
    // Set numbers are 1 and 2, one more than the box index.
    return CB_sens_set->currentIndex() + 1;
}

void TFrmSensitivity::SetMethod(TMethod m)
{
    CB_sens_method->setCurrentIndex(int(m));
}

void TFrmSensitivity::SetOutput(const QString& name)
{
    // An output name not in the box is ignored, and the current output stays chosen.
    const int i = CB_sens_output->findData(name);
    if (i >= 0)
        CB_sens_output->setCurrentIndex(i);
}

bool TFrmSensitivity::Running() const
{
    return m_runner->Running();
}

const TBarChartData& TFrmSensitivity::Chart() const
{
    return Gr_sens_chart->Data();
}

void TFrmSensitivity::FillParameters()
{
    // The ticked ids are read before the table is refilled and handed to FillParameterTable for
    // the new set or output.
    const QStringList ticked = TickedIds(Tbl_sens_params);
    try {
        const TAnalysisModel m = MakeAnalysisModel(m_inputs, m_state, Set(), CB_sens_output->currentData().toString());
        FillParameterTable(Tbl_sens_params, m, ticked);
    } catch (const std::exception& e) {
        Lbl_sens_message->setText(QString::fromUtf8(e.what()));
    }
    UpdateEvaluations();
}

QString TFrmSensitivity::EvaluationsText() const
{
    int p = 0;
    for (int r = 0; r < Tbl_sens_params->rowCount(); ++r)
        p += Tbl_sens_params->item(r, PUse) && Tbl_sens_params->item(r, PUse)->checkState() == Qt::Checked;
    switch (Method()) {
    case Local:
        // For example, 5 ticked parameters give 2 x 5 + 1 = 11 evaluations for each set.
        return QStringLiteral("%1 parameters: %2 model evaluations for each set")
            .arg(p)
            .arg(Count(qulonglong(2 * p + 1)));
    case Morris:
        // For example, r = 20 with 5 parameters reads "20 x 6 = 120"; the total shown comes from
        // MorrisEvaluations.
        return QStringLiteral("r (p + 1) = %1 x %2 = %3 model evaluations")
            .arg(SE_sens_n->value())
            .arg(p + 1)
            .arg(Count(MorrisEvaluations(SE_sens_n->value(), p)));
    case Sobol:
        break;
    }
    // Sobol falls through to here. For example, N = 1024 with 5 parameters reads "7 x 1024 =
    // 7168", with the total taken from SobolEvaluations.
    return QStringLiteral("(p + 2) N = %1 x %2 = %3 model evaluations")
        .arg(p + 2)
        .arg(SE_sens_n->value())
        .arg(Count(SobolEvaluations(SE_sens_n->value(), p)));
}

void TFrmSensitivity::UpdateEvaluations()
{
    Lbl_sens_evaluations->setText(EvaluationsText());
}

void TFrmSensitivity::Run()
{
    // A second Run while one is going is ignored, even if triggered other than through the
    // disabled button.
    if (Running())
        return;
    const QString output = CB_sens_output->currentData().toString();
    QString why;
    const std::vector<TParameterRange> ranges = TableRanges(Tbl_sens_params, &why);
    // TableRanges returns no ranges when nothing usable is ticked and puts the reason in why; that
    // reason replaces the message, and the earlier results stay.
    if (ranges.empty()) {
        Lbl_sens_message->setText(why);
        return;
    }
    std::vector<const TCatalogEntry*> entries;
    for (const TParameterRange& r : ranges)
        entries.push_back(r.entry);
    // The worker lambda shares ownership of the TShown, so it stays alive for as long as either
    // the dialog or the worker holds it.
    auto pending = std::make_shared<TShown>();
    pending->method = Method();
    pending->output = output;
    pending->outputCaption = CB_sens_output->currentText();
    // An output the page no longer lists gets an empty unit.
    pending->unit = FindPageOutput(m_state.page, output) ? FindPageOutput(m_state.page, output)->unit : QString();
    pending->set = Set();
    pending->ranges = ranges;
    try {
        // Local results bypass the runner and m_pending, and local[0] and local[1] hold sets 1 and
        // 2 as ShowResults expects. m_shown is replaced only after both sets succeed, so an
        // exception in the second leaves the old results shown.
        if (Method() == Local) {
            // Milliseconds: on this thread.
            for (int s = 1; s <= 2; ++s)
                pending->local.push_back(Elasticities(MakeAnalysisModel(m_inputs, m_state, s, output), entries));
            m_shown = *pending;
            Lbl_sens_message->setText(QString());
            ShowResults();
            return;
        }
        // The worker reads a copy of the sets as they are now.
        m_model = std::make_shared<TAnalysisModel>(MakeAnalysisModel(m_inputs, m_state, Set(), output));
    } catch (const std::exception& e) {
        // A failure while building the model starts nothing, and the results shown before stay.
        Lbl_sens_message->setText(QStringLiteral("The model failed: ") + QString::fromUtf8(e.what()));
        return;
    }
    // A non-null m_pending tells Finished there is a result to take. The lambda copies n, seed,
    // method and the ranges so that the worker never reads the widgets.
    m_pending = pending;
    const int n = SE_sens_n->value();
    const auto seed = std::uint32_t(SE_sens_seed->value());
    // The lambda's own copy of the pointer keeps this model alive even if a later run replaces
    // m_model.
    auto model = m_model;
    const TMethod method = Method();
    // The button stays disabled until Finished re-enables it.
    Btn_sens_run->setEnabled(false);
    m_runner->Start(SE_sens_threads->value(), [pending, model, ranges, n, seed, method](const TRunControl& run) {
        if (method == Morris)
            pending->morris = cx::Morris(*model, ranges, n, seed, run);
        else
            pending->sobol = cx::Sobol(*model, ranges, n, seed, run);
    });
}

void TFrmSensitivity::Finished(bool completed)
{
    // Run is re-enabled on every Done, including one with nothing pending.
    Btn_sens_run->setEnabled(true);
    if (!m_pending)
        return;
    // Moving empties m_pending, so a later Done without a new run shows nothing again.
    const std::shared_ptr<TShown> p = std::move(m_pending);
    // The success flag and message are read from the result of the method that actually ran, which
    // is stored in p.
    const bool ok = p->method == Morris ? p->morris.ok : p->sobol.ok;
    const QString message = p->method == Morris ? p->morris.message : p->sobol.message;
    if (!completed || !ok) {
        // The results shown before stay.
        Lbl_sens_message->setText(completed ? message : QStringLiteral("Cancelled: the results shown are those of the run before."));
        return;
    }
    m_shown = *p;
    Lbl_sens_message->setText(message);
    ShowResults();
}

void TFrmSensitivity::ShowResults()
{
    const TShown& s = m_shown;
    TBarChartData chart;
    QTableWidget* t = Tbl_sens_results;
    t->clear();
    // The parameter's symbol is used when non-empty; otherwise its id is used.
    const auto sym = [](const TCatalogEntry* e) { return QString::fromUtf8(*e->symbol ? e->symbol : e->id); };
    const QString setName1 = CB_sens_set->itemText(0), setName2 = CB_sens_set->itemText(1);
    if (s.method == Local) {
        // The parameter count is taken from set 1; both sets were evaluated over the same entries,
        // so index i refers to the same parameter in each.
        const std::size_t p = s.local[0].parameters.size();
        std::vector<std::size_t> order(p);
        std::iota(order.begin(), order.end(), std::size_t(0));
        const auto mag = [&](std::size_t i) {
            const double a = s.local[0].parameters[i].elasticity, b = s.local[1].parameters[i].elasticity;
            // Sorting uses the larger magnitude of the two sets, with non-finite values counted as
            // 0. For example, elasticities -2.5 and 1.0 give 2.5.
            return std::max(std::isfinite(a) ? std::abs(a) : 0.0, std::isfinite(b) ? std::abs(b) : 0.0);
        };
        // The stable sort, descending, keeps the parameter-table order among equal magnitudes.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return mag(a) > mag(b); });
        chart.title = QStringLiteral("Elasticity of ") + s.outputCaption;
        chart.axis = QStringLiteral("d ln(output) / d ln(parameter)");
        TBarSeries a{setName1, kSet1, {}, {}, {}}, b{setName2, kSet2, {}, {}, {}};
        t->setColumnCount(6);
        t->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Caption"),
                                      setName1 + QStringLiteral(" value"), setName1 + QStringLiteral(" elasticity"),
                                      setName2 + QStringLiteral(" value"), setName2 + QStringLiteral(" elasticity")});
        t->setRowCount(int(p));
        int row = 0;
        for (std::size_t i : order) {
            const TElasticity& e1 = s.local[0].parameters[i];
            const TElasticity& e2 = s.local[1].parameters[i];
            chart.labels << sym(e1.entry);
            a.value.push_back(e1.elasticity);
            b.value.push_back(e2.elasticity);
            t->setItem(row, 0, Cell(QString::fromLatin1(e1.entry->id)));
            t->setItem(row, 1, Cell(QString::fromUtf8(e1.entry->caption)));
            t->setItem(row, 2, NumberCell(e1.value));
            t->setItem(row, 3, NumberCell(e1.elasticity));
            t->setItem(row, 4, NumberCell(e2.value));
            t->setItem(row, 5, NumberCell(e2.elasticity));
            ++row;
        }
        chart.series = {a, b};
    } else {
        const bool morris = s.method == Morris;
        // The count comes from ranges, whose index i also indexes the Morris or Sobol index lists.
        const std::size_t p = s.ranges.size();
        std::vector<std::size_t> order(p);
        std::iota(order.begin(), order.end(), std::size_t(0));
        const auto key = [&](std::size_t i) {
            const double v = morris ? s.morris.indices[i].muStar : s.sobol.indices[i].total;
            // μ* for Morris and the total index for Sobol rank the parameters; non-finite values
            // become -1 and so fall below any real effect.
            return std::isfinite(v) ? v : -1.0;
        };
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) > key(b); });
        // The title uses the set stored with the results, not the box's current choice, so it
        // names the set that was actually run.
        const QString setName = s.set == 1 ? setName1 : setName2;
        if (morris) {
            chart.title = QStringLiteral("Morris screening of %1, %2 (r = %3)").arg(s.outputCaption, setName).arg(s.morris.r);
            chart.axis = QStringLiteral("Effect per whole range, ") + s.unit;
            t->setColumnCount(6);
            t->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Low"), QStringLiteral("High"),
                                          QStringLiteral("\u03bc*"), QStringLiteral("\u03bc"), QStringLiteral("\u03c3")});
        } else {
            chart.title = QStringLiteral("Sobol indices of %1, %2 (N = %3)").arg(s.outputCaption, setName).arg(s.sobol.n);
            chart.axis = QStringLiteral("Share of the output's variance (95 % bootstrap intervals)");
            t->setColumnCount(9);
            t->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Low"), QStringLiteral("High"),
                                          QStringLiteral("S1"), QStringLiteral("S1 low"), QStringLiteral("S1 high"),
                                          QStringLiteral("ST"), QStringLiteral("ST low"), QStringLiteral("ST high")});
        }
        // For Morris the bars are μ* and σ with no intervals; for Sobol they are S1 and ST, with
        // the bootstrap bounds as the lo and hi lists.
        TBarSeries first{morris ? QStringLiteral("\u03bc*") : QStringLiteral("First order S1"), kSet1, {}, {}, {}};
        TBarSeries second{morris ? QStringLiteral("\u03c3") : QStringLiteral("Total ST"), kSecond, {}, {}, {}};
        t->setRowCount(int(p));
        int row = 0;
        for (std::size_t i : order) {
            chart.labels << sym(s.ranges[i].entry);
            t->setItem(row, 0, Cell(QString::fromLatin1(s.ranges[i].entry->id)));
            t->setItem(row, 1, NumberCell(s.ranges[i].range.lo));
            t->setItem(row, 2, NumberCell(s.ranges[i].range.hi));
            if (morris) {
                const TMorrisIndex& m = s.morris.indices[i];
                first.value.push_back(m.muStar);
                second.value.push_back(m.sigma);
                t->setItem(row, 3, NumberCell(m.muStar));
                t->setItem(row, 4, NumberCell(m.mu));
                t->setItem(row, 5, NumberCell(m.sigma));
            } else {
                const TSobolIndex& x = s.sobol.indices[i];
                first.value.push_back(x.first);
                first.lo.push_back(x.firstLo);
                first.hi.push_back(x.firstHi);
                second.value.push_back(x.total);
                second.lo.push_back(x.totalLo);
                second.hi.push_back(x.totalHi);
                // The order here matches the headings of columns 3 to 8.
                const double v[] = {x.first, x.firstLo, x.firstHi, x.total, x.totalLo, x.totalHi};
                for (int c = 0; c < 6; ++c)
                    t->setItem(row, 3 + c, NumberCell(v[c]));
            }
            ++row;
        }
        chart.series = {first, second};
    }
    t->resizeColumnsToContents();
    // The chart is replaced even when there are no rows, and SaveGraph and Print use its labels to
    // tell whether there is anything to output.
    Gr_sens_chart->SetData(chart);
}

QString TFrmSensitivity::DataCsv() const
{
    return TableCsv(Tbl_sens_results);
}

void TFrmSensitivity::SaveGraph()
{
    // Nothing is saved before the first results.
    if (Chart().labels.isEmpty())
        return;
    // type starts at 1 and is passed by address so AskSavePath can report the chosen picture type,
    // which ChartBytes then uses.
    int type = 1;
    const QString path = AskSavePath(m_platform, this, kPictureTypes, QStringLiteral("sensitivity"), &type);
    if (!path.isEmpty())
        WriteOrSay(m_platform, this, path, ChartBytes(Chart(), Gr_sens_chart->ChartSize(), path, type, Gr_sens_chart->font()));
}

void TFrmSensitivity::SaveData()
{
    // An empty results table has nothing to save.
    if (Tbl_sens_results->rowCount() == 0)
        return;
    const QString path = AskSavePath(m_platform, this, kDataTypes, QStringLiteral("sensitivity"));
    if (!path.isEmpty())
        WriteOrSay(m_platform, this, path, DataCsv().toUtf8());
}

void TFrmSensitivity::Print()
{
    // Printing is skipped while the chart has no labels.
    if (!Chart().labels.isEmpty())
        PrintChart(m_platform, this, Chart(), Gr_sens_chart->ChartSize(), Gr_sens_chart->font());
}

} // namespace cx
