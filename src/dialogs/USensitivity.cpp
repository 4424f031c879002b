#include "dialogs/USensitivity.h"

#include "figures/FigureCsv.h"
#include "graph/FigureOutput.h"
#include "dialogs/UHelp.h"
#include "graph/widget/KVGraph2.h"
#include "measure/MeasureFit.h"
#include "settings/AtomicFile.h"
#include "settings/CXoptions.h"
#include "ui/Platform.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QSvgGenerator>
#include <QBuffer>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace cx {

namespace {

std::optional<TFitResult>& LastFit()
{
    static std::optional<TFitResult> fit;
    return fit;
}

// A count with its thousands apart: 49,152.
QString Count(qulonglong n)
{
    QString t = QString::number(n);
    for (qsizetype i = t.size() - 3; i > 0; i -= 3)
        t.insert(i, u',');
    return t;
}

QString Num(double v)
{
    return std::isfinite(v) ? QString::number(v, 'g', 4) : QStringLiteral("-");
}

// Set 1 solid blue, set 2 orange; a second measure (ST) a darker shade.
const QColor kSet1(0x1f, 0x77, 0xb4), kSet2(0xff, 0x7f, 0x0e), kSecond(0x2c, 0x3e, 0x50);

const QList<TFileType> kPictureTypes{{QStringLiteral("SVG picture"), QStringLiteral("*.svg")},
                                     {QStringLiteral("PDF document"), QStringLiteral("*.pdf")},
                                     {QStringLiteral("PNG picture"), QStringLiteral("*.png")}};
const QList<TFileType> kDataTypes{{QStringLiteral("CSV data"), QStringLiteral("*.csv")}};

// A user's choice of file from the platform's dialog, with the ending of the
// type chosen when none is typed; empty when cancelled.
QString AskSavePath(IPlatform& platform, QWidget* parent, const QList<TFileType>& types, const QString& name,
                    int* typeIndex = nullptr)
{
    TFileDialogRequest req;
    req.types = types;
    req.typeIndex = 1;
    req.proposedName = name;
    req.confirmOverwrite = true;
    const TFileDialogResult r = platform.SaveFileDialog(parent, req);
    if (!r.accepted || r.path.isEmpty())
        return {};
    const int t = std::clamp(r.typeIndex, 1, int(types.size()));
    if (typeIndex)
        *typeIndex = t;
    return WithDefaultExtension(r.path, types[t - 1]);
}

void WriteOrSay(IPlatform& platform, QWidget* parent, const QString& path, const QByteArray& bytes)
{
    QString why;
    if (!WriteFileAtomically(path, bytes, &why))
        platform.ShowError(parent, QStringLiteral("Error saving file: ") + path
                                       + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'));
}

// The chart as the format of the path's ending (the type chosen without one).
QByteArray ChartBytes(const TBarChartData& d, QSize size, const QString& path, int typeIndex, const QFont& font)
{
    const QString lower = path.toLower();
    const bool pdf = lower.endsWith(QLatin1String(".pdf")) || (typeIndex == 2 && !lower.endsWith(QLatin1String(".svg")) && !lower.endsWith(QLatin1String(".png")));
    const bool png = lower.endsWith(QLatin1String(".png")) || (typeIndex == 3 && !pdf && !lower.endsWith(QLatin1String(".svg")));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (png) {
        QImage img(size * 2, QImage::Format_ARGB32);
        img.setDevicePixelRatio(2);
        img.fill(Qt::white);
        QPainter p(&img);
        TBarChart::Paint(d, p, QRectF(QPointF(0, 0), size), font);
        p.end();
        img.save(&buffer, "PNG");
    } else if (pdf) {
        QPdfWriter w(&buffer);
        w.setResolution(96);
        w.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / 96.0, size.height() * 72.0 / 96.0), QPageSize::Point));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        TBarChart::Paint(d, p, QRectF(QPointF(0, 0), size), font);
    } else {
        QSvgGenerator g;
        g.setOutputDevice(&buffer);
        g.setSize(size);
        g.setViewBox(QRect(QPoint(0, 0), size));
        g.setTitle(d.title);
        QPainter p(&g);
        TBarChart::Paint(d, p, QRectF(QPointF(0, 0), size), font);
    }
    return bytes;
}

void PrintChart(IPlatform& platform, QWidget* parent, const TBarChartData& d, QSize size, const QFont& font)
{
    QPrinter printer;
    printer.setResolution(96);
    printer.setDocName(d.title);
    if (!platform.PrintDialog(parent, printer))
        return;
    QPainter p;
    if (!p.begin(&printer)) {
        platform.ShowError(parent, QStringLiteral("Error printing: ") + printer.printerName());
        return;
    }
    // The chart at its own size, scaled down to the printable area when larger.
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    const double f = std::min({1.0, page.width() / size.width(), page.height() / size.height()});
    p.scale(f, f);
    TBarChart::Paint(d, p, QRectF(QPointF(0, 0), size), font);
    p.end();
}

QString CsvField(const QString& s)
{
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n'))
        return s;
    QString q = s;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString TableCsv(const QTableWidget* t)
{
    QStringList lines, head;
    for (int c = 0; c < t->columnCount(); ++c)
        head << CsvField(t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString());
    lines << head.join(u',');
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* it = t->item(r, c);
            // Numbers at full precision where the cell keeps them.
            const QVariant full = it ? it->data(Qt::UserRole) : QVariant();
            row << CsvField(full.isValid() ? QString::number(full.toDouble(), 'g', 9) : it ? it->text() : QString());
        }
        lines << row.join(u',');
    }
    return lines.join(u'\n') + u'\n';
}

// Rows as high as a line of text: more of them in view.
void Compact(QTableWidget* t)
{
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

QTableWidgetItem* NumberCell(double v)
{
    auto* it = Cell(Num(v));
    if (std::isfinite(v))
        it->setData(Qt::UserRole, v);
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

// Nice tick step for a span: 1, 2 or 5 times a power of ten.
double TickStep(double span, int ticks)
{
    if (!(span > 0))
        return 1;
    const double raw = span / ticks;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw)
            return m * p;
    return 10 * p;
}

// The parameter table shared by both windows: tick, name, caption, unit,
// the set's value, low and high.
enum PCol { PUse, PName, PCaption, PUnit, PValue, PLow, PHigh, PCount };

void FillParameterTable(QTableWidget* t, const TAnalysisModel& m, const QStringList& ticked)
{
    const std::vector<const TCatalogEntry*> entries = AnalysisParameters(m.Model());
    const std::vector<TParameterRange> ranges = DefaultRanges(m, entries);
    const std::vector<double> values = TOutputFunction(m, entries).BaseValues();
    const QSignalBlocker block(t);
    t->setRowCount(int(entries.size()));
    for (int r = 0; r < int(entries.size()); ++r) {
        const TCatalogEntry& e = *entries[std::size_t(r)];
        auto* use = Cell(QString());
        use->setFlags(use->flags() | Qt::ItemIsUserCheckable);
        use->setCheckState(ticked.isEmpty() || ticked.contains(QString::fromLatin1(e.id)) ? Qt::Checked : Qt::Unchecked);
        t->setItem(r, PUse, use);
        t->setItem(r, PName, Cell(QString::fromUtf8(e.symbol)));
        t->item(r, PName)->setData(Qt::UserRole + 1, QString::fromLatin1(e.id));
        t->setItem(r, PCaption, Cell(QString::fromUtf8(e.caption)));
        t->setItem(r, PUnit, Cell(QString::fromUtf8(e.unit)));
        t->setItem(r, PValue, NumberCell(values[std::size_t(r)]));
        for (int c : {PLow, PHigh}) {
            const double v = c == PLow ? ranges[std::size_t(r)].range.lo : ranges[std::size_t(r)].range.hi;
            auto* it = new QTableWidgetItem(QString::number(v, 'g', 6));
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, it);
        }
    }
    t->resizeColumnsToContents();
}

// The ticked rows' ranges; empty with the reason in error when a range
// cannot be used.
std::vector<TParameterRange> TableRanges(const QTableWidget* t, QString* error)
{
    std::vector<TParameterRange> out;
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, PUse)->checkState() != Qt::Checked)
            continue;
        const QString id = t->item(r, PName)->data(Qt::UserRole + 1).toString();
        const TCatalogEntry* e = FindEntry(id.toStdString());
        bool a = false, b = false;
        const double lo = t->item(r, PLow)->text().toDouble(&a);
        const double hi = t->item(r, PHigh)->text().toDouble(&b);
        if (!e || !a || !b || !(lo <= hi) || lo < e->lo || hi > e->hi) {
            if (error && e)
                *error = QStringLiteral("The range of %1 must be two numbers, low to high, within %2 to %3.")
                             .arg(QString::fromUtf8(e->symbol), Num(e->lo), Num(e->hi));
            return {};
        }
        out.push_back({e, {lo, hi}});
    }
    if (out.empty() && error)
        *error = QStringLiteral("Tick at least one parameter.");
    return out;
}

QStringList TickedIds(const QTableWidget* t)
{
    QStringList ids;
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, PUse) && t->item(r, PUse)->checkState() == Qt::Checked)
            ids << t->item(r, PName)->data(Qt::UserRole + 1).toString();
    return ids;
}

QTableWidget* ParameterTable(QWidget* parent, const QString& name)
{
    auto* t = new QTableWidget(0, PCount, parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels({QStringLiteral("Use"), QStringLiteral("Parameter"), QStringLiteral("Caption"),
                                  QStringLiteral("Unit"), QStringLiteral("Value"), QStringLiteral("Low"),
                                  QStringLiteral("High")});
    t->verticalHeader()->hide();
    Compact(t);
    t->setMinimumWidth(360);
    return t;
}

} // namespace

void SetLastAcceptedFit(const TFitResult& fit)
{
    LastFit() = fit;
}

const TFitResult* LastAcceptedFit()
{
    return LastFit() ? &*LastFit() : nullptr;
}

// ------------------------------------------------------------ the bar chart

TBarChart::TBarChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Gr_sens_chart"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void TBarChart::SetData(const TBarChartData& d)
{
    m_data = d;
    setMinimumSize(ChartSize());
    updateGeometry();
    update();
}

QSize TBarChart::ChartSize() const
{
    const QFontMetricsF fm(font());
    double label = 60;
    for (const QString& s : m_data.labels)
        label = std::max(label, fm.horizontalAdvance(s));
    const double row = std::max(fm.height() + 6, double(m_data.series.size()) * (fm.height() * 0.55 + 2) + 8);
    const double head = 2.5 * fm.height() + 12;
    const double foot = 2.5 * fm.height() + 12;
    return QSize(int(std::ceil(label + 420)), int(std::ceil(head + foot + row * std::max<qsizetype>(1, m_data.labels.size()))));
}

void TBarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint(m_data, p, QRectF(rect()), font());
}

void TBarChart::Paint(const TBarChartData& d, QPainter& p, const QRectF& area, const QFont& font)
{
    p.save();
    p.setFont(font);
    p.fillRect(area, Qt::white);
    const QFontMetricsF fm(font);
    const double lh = fm.height();
    p.setPen(Qt::black);
    // The title, then the key of the series under it.
    QRectF titleRect(area.left() + 8, area.top() + 4, area.width() - 16, lh);
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, d.title);
    p.setFont(font);
    double kx = area.left() + 8;
    const double ky = area.top() + 6 + lh;
    for (const TBarSeries& s : d.series) {
        p.fillRect(QRectF(kx, ky + lh * 0.25, lh * 0.9, lh * 0.5), s.colour);
        kx += lh * 1.2;
        p.drawText(QRectF(kx, ky, fm.horizontalAdvance(s.name) + 2, lh), Qt::AlignLeft | Qt::AlignVCenter, s.name);
        kx += fm.horizontalAdvance(s.name) + lh;
    }
    double labelW = 60;
    for (const QString& s : d.labels)
        labelW = std::max(labelW, fm.horizontalAdvance(s));
    const double top = area.top() + 2.5 * lh + 12;
    const double bottom = area.bottom() - 2.5 * lh - 12;
    const double left = area.left() + 12 + labelW + 8;
    const double right = area.right() - 16;
    const int n = int(d.labels.size());
    if (n == 0 || right <= left || bottom <= top) {
        p.restore();
        return;
    }
    // The value axis spans every bar and whisker, and 0.
    double mn = 0, mx = 0;
    for (const TBarSeries& s : d.series)
        for (const std::vector<double>* v : {&s.value, &s.lo, &s.hi})
            for (double x : *v)
                if (std::isfinite(x)) {
                    mn = std::min(mn, x);
                    mx = std::max(mx, x);
                }
    if (mx - mn <= 0)
        mx = mn + 1;
    const double step = TickStep(mx - mn, 5);
    mn = std::floor(mn / step + 1e-9) * step;
    mx = std::ceil(mx / step - 1e-9) * step;
    const auto X = [&](double v) { return left + (v - mn) / (mx - mn) * (right - left); };
    // Grid lines and the axis' numbers.
    p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 0));
    for (double v = mn; v <= mx + step * 1e-6; v += step)
        p.drawLine(QPointF(X(v), top), QPointF(X(v), bottom));
    p.setPen(Qt::black);
    double lastRight = -1e9;
    for (double v = mn; v <= mx + step * 1e-6; v += step) {
        const QString t = QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'g', 4);
        const double w = fm.horizontalAdvance(t);
        const double x0 = X(v) - w / 2;
        if (x0 <= lastRight + 4)
            continue; // would touch the number before it
        p.drawText(QRectF(x0, bottom + 4, w, lh), Qt::AlignCenter, t);
        lastRight = x0 + w;
    }
    p.drawText(QRectF(left, bottom + 6 + lh, right - left, lh), Qt::AlignHCenter | Qt::AlignVCenter, d.axis);
    p.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    // Rows: the label, then each series' bar from 0 and its whisker.
    const double rowH = (bottom - top) / n;
    const int k = std::max<int>(1, int(d.series.size()));
    const double barH = std::min(lh, (rowH - 6) / k);
    for (int r = 0; r < n; ++r) {
        const double y0 = top + r * rowH;
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left() + 12, y0, labelW, rowH), Qt::AlignRight | Qt::AlignVCenter, d.labels[r]);
        const double block = barH * k;
        double y = y0 + (rowH - block) / 2;
        for (const TBarSeries& s : d.series) {
            const double v = std::size_t(r) < s.value.size() ? s.value[std::size_t(r)] : NAN;
            if (std::isfinite(v)) {
                const double a = X(std::min(0.0, v)), b = X(std::max(0.0, v));
                p.fillRect(QRectF(a, y + 1, std::max(1.0, b - a), barH - 2), s.colour);
            }
            if (std::size_t(r) < s.lo.size() && std::isfinite(s.lo[std::size_t(r)]) && std::isfinite(s.hi[std::size_t(r)])) {
                p.setPen(QPen(Qt::black, 1));
                const double ym = y + barH / 2;
                p.drawLine(QPointF(X(s.lo[std::size_t(r)]), ym), QPointF(X(s.hi[std::size_t(r)]), ym));
                p.drawLine(QPointF(X(s.lo[std::size_t(r)]), ym - barH / 4), QPointF(X(s.lo[std::size_t(r)]), ym + barH / 4));
                p.drawLine(QPointF(X(s.hi[std::size_t(r)]), ym - barH / 4), QPointF(X(s.hi[std::size_t(r)]), ym + barH / 4));
            }
            y += barH;
        }
    }
    // The zero line over the bars.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(X(0), top), QPointF(X(0), bottom));
    p.restore();
}

// ------------------------------------------------------------ a worker run

TAnalysisRunner::TAnalysisRunner(QWidget* owner, const QString& what) : QObject(owner), m_owner(owner), m_what(what)
{
}

TAnalysisRunner::~TAnalysisRunner()
{
    if (m_thread) {
        m_cancel->store(true);
        m_thread->wait();
        delete m_thread;
    }
}

void TAnalysisRunner::Start(int threads, TWork work)
{
    if (m_thread)
        return;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_done = std::make_shared<std::atomic<std::size_t>>(0);
    m_total = std::make_shared<std::atomic<std::size_t>>(1);
    auto cancel = m_cancel;
    auto done = m_done;
    auto total = m_total;
    m_thread = QThread::create([threads, work = std::move(work), cancel, done, total] {
        TRunControl run;
        run.threads = threads;
        run.cancel = cancel.get();
        run.progress = [cancel, done, total](std::size_t d, std::size_t t) {
            done->store(d);
            total->store(std::max<std::size_t>(1, t));
            return !cancel->load();
        };
        work(run);
    });
    connect(m_thread, &QThread::finished, this, &TAnalysisRunner::Finished);
    m_progress = new QProgressDialog(m_what, QStringLiteral("Cancel"), 0, 1000, m_owner);
    m_progress->setObjectName(QStringLiteral("Prg_analysis"));
    m_progress->setWindowTitle(QStringLiteral("Running the analysis"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(300);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, &TAnalysisRunner::Cancel);
    m_poll = new QTimer(this);
    m_poll->setObjectName(QStringLiteral("analysisProgressTimer"));
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_progress)
            m_progress->setValue(int(1000.0 * double(m_done->load()) / double(m_total->load())));
    });
    m_poll->start(100);
    m_thread->start();
}

void TAnalysisRunner::Cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

void TAnalysisRunner::Finished()
{
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    if (m_poll) {
        m_poll->stop();
        m_poll->deleteLater();
        m_poll = nullptr;
    }
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    emit Done(!m_cancel->load());
}

// ------------------------------------------------------------ sensitivity

TFrmSensitivity::TFrmSensitivity(IPlatform& platform, const TFigureInputs& inputs, const TPageState& state,
                                 QWidget* parent)
    : QDialog(parent), m_platform(platform), m_inputs(inputs), m_state(state)
{
    setObjectName(QStringLiteral("FrmSensitivity"));
    const TFigurePage* page = FindFigurePage(state.page);
    setWindowTitle(QStringLiteral("Sensitivity: ") + (page ? page->info.caption : state.page));
    setAttribute(Qt::WA_DeleteOnClose, false);

    CB_sens_output = new QComboBox(this);
    CB_sens_output->setObjectName(QStringLiteral("CB_sens_output"));
    for (const TPageOutput& o : PageOutputs(state.page))
        CB_sens_output->addItem(o.caption + QStringLiteral(" (") + o.unit + u')', o.name);
    CB_sens_method = new QComboBox(this);
    CB_sens_method->setObjectName(QStringLiteral("CB_sens_method"));
    CB_sens_method->addItems({QStringLiteral("Local elasticities (both sets)"), QStringLiteral("Morris screening"),
                              QStringLiteral("Sobol indices")});
    CB_sens_set = new QComboBox(this);
    CB_sens_set->setObjectName(QStringLiteral("CB_sens_set"));
    for (int s = 0; s < 2; ++s)
        CB_sens_set->addItem(inputs.setNames[std::size_t(s)].isEmpty() ? QStringLiteral("Set %1").arg(s + 1)
                                                                        : inputs.setNames[std::size_t(s)]);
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
    auto* saveGraph = new QPushButton(QStringLiteral("Save graph as..."), this);
    saveGraph->setObjectName(QStringLiteral("Btn_sens_save_graph"));
    auto* saveData = new QPushButton(QStringLiteral("Save data as..."), this);
    saveData->setObjectName(QStringLiteral("Btn_sens_save_data"));
    auto* print = new QPushButton(QStringLiteral("Print..."), this);
    print->setObjectName(QStringLiteral("Btn_sens_print"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Btn_sens_close"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("Btn_sens_help"));
    connect(help, &QPushButton::clicked, this, [this] { TFrmHelp::Open(this, kAnalysisHelpContext); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help, &QPushButton::click);

    auto* grid = new QGridLayout;
    const auto label = [this](const QString& text, QWidget* buddy, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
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
            SE_sens_n->setRange(16, 1 << 20);
            SE_sens_n->setValue(1024);
        } else {
            SE_sens_n->setRange(2, 10000);
            SE_sens_n->setValue(20);
        }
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
    CB_sens_method->setCurrentIndex(1);
    CB_sens_method->setCurrentIndex(0);
    FillParameters();
}

TFrmSensitivity::~TFrmSensitivity() = default;

TFrmSensitivity::TMethod TFrmSensitivity::Method() const
{
    return TMethod(CB_sens_method->currentIndex());
}

int TFrmSensitivity::Set() const
{
    return CB_sens_set->currentIndex() + 1;
}

void TFrmSensitivity::SetMethod(TMethod m)
{
    CB_sens_method->setCurrentIndex(int(m));
}

void TFrmSensitivity::SetOutput(const QString& name)
{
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
        return QStringLiteral("%1 parameters: %2 model evaluations for each set")
            .arg(p)
            .arg(Count(qulonglong(2 * p + 1)));
    case Morris:
        return QStringLiteral("r (p + 1) = %1 x %2 = %3 model evaluations")
            .arg(SE_sens_n->value())
            .arg(p + 1)
            .arg(Count(MorrisEvaluations(SE_sens_n->value(), p)));
    case Sobol:
        break;
    }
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
    if (Running())
        return;
    const QString output = CB_sens_output->currentData().toString();
    QString why;
    const std::vector<TParameterRange> ranges = TableRanges(Tbl_sens_params, &why);
    if (ranges.empty()) {
        Lbl_sens_message->setText(why);
        return;
    }
    std::vector<const TCatalogEntry*> entries;
    for (const TParameterRange& r : ranges)
        entries.push_back(r.entry);
    auto pending = std::make_shared<TShown>();
    pending->method = Method();
    pending->output = output;
    pending->outputCaption = CB_sens_output->currentText();
    pending->unit = FindPageOutput(m_state.page, output) ? FindPageOutput(m_state.page, output)->unit : QString();
    pending->set = Set();
    pending->ranges = ranges;
    try {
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
        Lbl_sens_message->setText(QStringLiteral("The model failed: ") + QString::fromUtf8(e.what()));
        return;
    }
    m_pending = pending;
    const int n = SE_sens_n->value();
    const auto seed = std::uint32_t(SE_sens_seed->value());
    auto model = m_model;
    const TMethod method = Method();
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
    Btn_sens_run->setEnabled(true);
    if (!m_pending)
        return;
    const std::shared_ptr<TShown> p = std::move(m_pending);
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
    const auto sym = [](const TCatalogEntry* e) { return QString::fromUtf8(*e->symbol ? e->symbol : e->id); };
    const QString setName1 = CB_sens_set->itemText(0), setName2 = CB_sens_set->itemText(1);
    if (s.method == Local) {
        const std::size_t p = s.local[0].parameters.size();
        std::vector<std::size_t> order(p);
        std::iota(order.begin(), order.end(), std::size_t(0));
        const auto mag = [&](std::size_t i) {
            const double a = s.local[0].parameters[i].elasticity, b = s.local[1].parameters[i].elasticity;
            return std::max(std::isfinite(a) ? std::abs(a) : 0.0, std::isfinite(b) ? std::abs(b) : 0.0);
        };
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
        const std::size_t p = s.ranges.size();
        std::vector<std::size_t> order(p);
        std::iota(order.begin(), order.end(), std::size_t(0));
        const auto key = [&](std::size_t i) {
            const double v = morris ? s.morris.indices[i].muStar : s.sobol.indices[i].total;
            return std::isfinite(v) ? v : -1.0;
        };
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) > key(b); });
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
                const double v[] = {x.first, x.firstLo, x.firstHi, x.total, x.totalLo, x.totalHi};
                for (int c = 0; c < 6; ++c)
                    t->setItem(row, 3 + c, NumberCell(v[c]));
            }
            ++row;
        }
        chart.series = {first, second};
    }
    t->resizeColumnsToContents();
    Gr_sens_chart->SetData(chart);
}

QString TFrmSensitivity::DataCsv() const
{
    return TableCsv(Tbl_sens_results);
}

void TFrmSensitivity::SaveGraph()
{
    if (Chart().labels.isEmpty())
        return;
    int type = 1;
    const QString path = AskSavePath(m_platform, this, kPictureTypes, QStringLiteral("sensitivity"), &type);
    if (!path.isEmpty())
        WriteOrSay(m_platform, this, path, ChartBytes(Chart(), Gr_sens_chart->ChartSize(), path, type, Gr_sens_chart->font()));
}

void TFrmSensitivity::SaveData()
{
    if (Tbl_sens_results->rowCount() == 0)
        return;
    const QString path = AskSavePath(m_platform, this, kDataTypes, QStringLiteral("sensitivity"));
    if (!path.isEmpty())
        WriteOrSay(m_platform, this, path, DataCsv().toUtf8());
}

void TFrmSensitivity::Print()
{
    if (!Chart().labels.isEmpty())
        PrintChart(m_platform, this, Chart(), Gr_sens_chart->ChartSize(), Gr_sens_chart->font());
}

// ------------------------------------------------------------ uncertainty

TFrmUncertainty::TFrmUncertainty(IPlatform& platform, const TFigureInputs& inputs, const TPageState& state,
                                 QWidget* parent)
    : QDialog(parent), m_platform(platform), m_inputs(inputs), m_state(state)
{
    setObjectName(QStringLiteral("FrmUncertainty"));
    const TFigurePage* page = FindFigurePage(state.page);
    setWindowTitle(QStringLiteral("Uncertainty band: ") + (page ? page->info.caption : state.page));

    CB_unc_variable = new QComboBox(this);
    CB_unc_variable->setObjectName(QStringLiteral("CB_unc_variable"));
    // The page's own variables (its temperature follows the page's option
    // of canopy minus air).
    for (const TPageOutput& o : PageOutputs(state.page))
        if (!o.name.startsWith(QLatin1String("tc-ta")))
            CB_unc_variable->addItem(o.caption + QStringLiteral(" (") + o.unit + u')', o.name);
    CB_unc_set = new QComboBox(this);
    CB_unc_set->setObjectName(QStringLiteral("CB_unc_set"));
    for (int s = 0; s < 2; ++s)
        CB_unc_set->addItem(inputs.setNames[std::size_t(s)].isEmpty() ? QStringLiteral("Set %1").arg(s + 1)
                                                                       : inputs.setNames[std::size_t(s)]);
    CB_unc_source = new QComboBox(this);
    CB_unc_source->setObjectName(QStringLiteral("CB_unc_source"));
    CB_unc_source->addItem(QStringLiteral("Ranges of the ticked parameters (uniform)"));
    CB_unc_source->addItem(QStringLiteral("Last accepted fit: estimates and covariance (normal)"));
    SE_unc_samples = new QSpinBox(this);
    SE_unc_samples->setObjectName(QStringLiteral("SE_unc_samples"));
    SE_unc_samples->setRange(20, 100000);
    SE_unc_samples->setValue(500);
    SE_unc_seed = new QSpinBox(this);
    SE_unc_seed->setObjectName(QStringLiteral("SE_unc_seed"));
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
    auto* saveGraph = new QPushButton(QStringLiteral("Save graph as..."), this);
    saveGraph->setObjectName(QStringLiteral("Btn_unc_save_graph"));
    auto* saveData = new QPushButton(QStringLiteral("Save data as..."), this);
    saveData->setObjectName(QStringLiteral("Btn_unc_save_data"));
    auto* print = new QPushButton(QStringLiteral("Print..."), this);
    print->setObjectName(QStringLiteral("Btn_unc_print"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Btn_unc_close"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("Btn_unc_help"));
    connect(help, &QPushButton::clicked, this, [this] { TFrmHelp::Open(this, kAnalysisHelpContext); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help, &QPushButton::click);

    auto* grid = new QGridLayout;
    const auto label = [this](const QString& text, QWidget* buddy, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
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
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(split, 1);
    v->addWidget(Lbl_unc_message);
    v->addLayout(buttons);
    resize(1150, 640);

    m_runner = new TAnalysisRunner(this, QStringLiteral("Drawing parameter values and computing the curves..."));
    connect(m_runner, &TAnalysisRunner::Done, this, &TFrmUncertainty::Finished);
    connect(Btn_unc_run, &QPushButton::clicked, this, &TFrmUncertainty::Run);
    connect(saveGraph, &QPushButton::clicked, this, &TFrmUncertainty::SaveGraph);
    connect(saveData, &QPushButton::clicked, this, &TFrmUncertainty::SaveData);
    connect(print, &QPushButton::clicked, this, &TFrmUncertainty::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(CB_unc_set, &QComboBox::currentIndexChanged, this, &TFrmUncertainty::FillParameters);
    connect(CB_unc_source, &QComboBox::currentIndexChanged, this,
            [this] { Tbl_unc_params->setEnabled(CB_unc_source->currentIndex() == Ranges); });
    // The fit's covariance is offered when a fit of this page's model was accepted.
    const TFitResult* fit = LastAcceptedFit();
    const bool fitHere = fit && FindFigurePage(fit->page) && page && FindFigurePage(fit->page)->info.model == page->info.model;
    if (!fitHere)
        CB_unc_source->setItemData(Fit, 0, Qt::UserRole - 1);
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
    const QStringList ticked = Tbl_unc_params->rowCount() ? TickedIds(Tbl_unc_params) : start;
    try {
        const TAnalysisModel m = MakeAnalysisModel(m_inputs, m_state, CB_unc_set->currentIndex() + 1,
                                                   PageOutputs(m_state.page).front().name);
        FillParameterTable(Tbl_unc_params, m, ticked.isEmpty() ? start : ticked);
    } catch (const std::exception& e) {
        Lbl_unc_message->setText(QString::fromUtf8(e.what()));
    }
}

void TFrmUncertainty::Run()
{
    if (Running())
        return;
    const int set = CB_unc_set->currentIndex() + 1;
    const QString variable = CB_unc_variable->currentData().toString();
    TParameterDistribution dist;
    try {
        if (CB_unc_source->currentIndex() == Fit) {
            const TFitResult* fit = LastAcceptedFit();
            if (!fit) {
                Lbl_unc_message->setText(QStringLiteral("No fit has been accepted yet."));
                return;
            }
            dist = DistributionFromFit(*fit);
        } else {
            QString why;
            const std::vector<TParameterRange> ranges = TableRanges(Tbl_unc_params, &why);
            if (ranges.empty()) {
                Lbl_unc_message->setText(why);
                return;
            }
            dist = UniformDistribution(ranges);
        }
        m_model = std::make_shared<TAnalysisModel>(
            MakeAnalysisModel(m_inputs, m_state, set, PageOutputs(m_state.page).front().name));
    } catch (const std::exception& e) {
        Lbl_unc_message->setText(QString::fromUtf8(e.what()));
        return;
    }
    // The points of the page's own curve for the set.
    TPageState st = m_state;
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
    auto pending = std::make_shared<TUncertaintyBand>();
    m_pending = pending;
    auto model = m_model;
    const int samples = SE_unc_samples->value();
    const auto seed = std::uint32_t(SE_unc_seed->value());
    Btn_unc_run->setEnabled(false);
    m_runner->Start(DefaultThreads(), [pending, model, variable, points, dist, samples, seed](const TRunControl& run) {
        try {
            *pending = UncertaintyBand(*model, variable, points, dist, samples, seed, run);
        } catch (const std::exception& e) {
            pending->message = QString::fromUtf8(e.what());
        }
    });
}

void TFrmUncertainty::Finished(bool completed)
{
    Btn_unc_run->setEnabled(true);
    if (!m_pending)
        return;
    const std::shared_ptr<TUncertaintyBand> p = std::move(m_pending);
    if (!completed || !p->ok) {
        Lbl_unc_message->setText(completed ? p->message
                                           : QStringLiteral("Cancelled: the band shown is that of the run before."));
        return;
    }
    m_band = *p;
    Lbl_unc_message->setText(p->message);
    ShowBand();
}

void TFrmUncertainty::ShowBand()
{
    const TUncertaintyBand& b = m_band;
    const TFigurePage* page = FindFigurePage(m_state.page);
    TPageState st = m_state;
    st.sets = {b.set};
    TFigure f = page->compute(m_inputs, st);
    // The set's curve of the variable with its median and 95 % band; the
    // page's other curves would crowd it.
    f.curves.clear();
    f.measured.clear();
    const QString caption = CB_unc_variable->currentText();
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
    curve(b.base, RGBColor(0, 0, 0), false, QStringLiteral("At the set's values"));
    curve(b.median, RGBColor(0x1f, 0x77, 0xb4), false, QStringLiteral("Median of %1 draws").arg(b.samples));
    curve(b.lo, RGBColor(0x1f, 0x77, 0xb4), true, QStringLiteral("2.5 %"));
    curve(b.hi, RGBColor(0x1f, 0x77, 0xb4), true, QStringLiteral("97.5 %"));
    f.yLegend = caption;
    f.title = QStringLiteral("95 % band of ") + caption;
    f.showTitle = true;
    f.showKey = true;
    f.headline.clear();
    m_figure = f;
    Gr_unc_graph->ShowFigure(f);
}

void TFrmUncertainty::SaveGraph()
{
    if (m_figure.curves.isEmpty())
        return;
    int type = 1;
    const QString path = AskSavePath(m_platform, this, kPictureTypes, QStringLiteral("uncertainty"), &type);
    if (path.isEmpty())
        return;
    static const TCXoptions defaults;
    const TCXoptions& o = m_inputs.options ? *m_inputs.options : defaults;
    TFigureOutput out;
    out.format = FigureFormatOfPath(path).value_or(type == 2 ? TFigureFormat::Pdf
                                                   : type == 3 ? TFigureFormat::Png
                                                               : TFigureFormat::Svg);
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
    printer.setResolution(96);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(m_figure.title);
    if (!m_platform.PrintDialog(this, printer))
        return;
    QPainter painter;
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
