/*
 * Shared pieces of the analysis windows. A bar chart with whiskers paints through one static Paint
 * routine, used for the screen, SVG, PDF and PNG files, and printing. A parameter table is filled
 * from the model's catalogue and read back as ticked ranges, and any table can be turned into CSV.
 * Save and print helpers go through the platform layer and write the rendered bytes atomically,
 * reporting failures in the platform's error box. A runner does the work on a separate thread
 * behind a window-modal progress dialog, and a process-wide slot keeps the last accepted fit.
 */
#include "dialogs/UAnalysisParts.h"

#include "dialogs/UHelp.h"
#include "measure/MeasureFit.h"
#include "settings/AtomicFile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace cx {

namespace {

std::optional<TFitResult>& LastFit()
{
    // One slot for the whole process; it stays empty until SetLastAcceptedFit is first called.
    static std::optional<TFitResult> fit;
    return fit;
}

QString CsvField(const QString& s)
{
    // A field is quoted only when it holds a comma, quote or newline, and inner quotes are
    // doubled: a"b,c becomes "a""b,c".
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n'))
        return s;
    QString q = s;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Nice tick step for a span: 1, 2 or 5 times a power of ten.
double TickStep(double span, int ticks)
{
    // A zero, negative or NaN span falls back to a step of 1. The negated comparison is also true
    // for NaN.
    if (!(span > 0))
        return 1;
    const double raw = span / ticks;
    // p is the power of ten at or below the raw step. For a span of 3 with 5 ticks: raw is 0.6 and
    // p is 0.1; 0.1, 0.2 and 0.5 are too small, so the step is 1.0. A span of 40 gives raw 8 and
    // step 10.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw)
            return m * p;
    return 10 * p;
}

} // namespace

namespace analysisui {

// A count with its thousands apart: 49,152.
QString Count(qulonglong n)
{
    QString t = QString::number(n);
    // Commas are inserted from the right every three digits. Stopping at i > 0 avoids a leading
    // comma: 1234567 gets commas at 4 and then 1, giving 1,234,567.
    for (qsizetype i = t.size() - 3; i > 0; i -= 3)
        t.insert(i, u',');
    return t;
}

QString Num(double v)
{
    // Four significant digits. Infinities and NaN show as a dash, and NumberCell then stores no
    // number behind that cell.
    return std::isfinite(v) ? QString::number(v, 'g', 4) : QStringLiteral("-");
}

// Set 1 solid blue, set 2 orange; a second measure (ST) a darker shade.
const QColor kSet1(0x1f, 0x77, 0xb4), kSet2(0xff, 0x7f, 0x0e), kSecond(0x2c, 0x3e, 0x50);

// The order matters: ChartBytes reads the 1-based type index 2 as PDF and 3 as PNG, and anything
// else as SVG.
const QList<TFileType> kPictureTypes{{QStringLiteral("SVG picture"), QStringLiteral("*.svg")},
                                     {QStringLiteral("PDF document"), QStringLiteral("*.pdf")},
                                     {QStringLiteral("PNG picture"), QStringLiteral("*.png")}};
const QList<TFileType> kDataTypes{{QStringLiteral("CSV data"), QStringLiteral("*.csv")}};

QString AskSavePath(IPlatform& platform, QWidget* parent, const QList<TFileType>& types, const QString& name,
                    int* typeIndex)
{
    TFileDialogRequest req;
    req.types = types;
    // Type indices are 1-based, so this preselects the first type in the list.
    req.typeIndex = 1;
    req.proposedName = name;
    req.confirmOverwrite = true;
    const TFileDialogResult r = platform.SaveFileDialog(parent, req);
    if (!r.accepted || r.path.isEmpty())
        return {};
    // An index outside 1..count is moved into range so that types[t - 1] stays valid; for example,
    // 0 becomes 1.
    const int t = std::clamp(r.typeIndex, 1, int(types.size()));
    if (typeIndex)
        *typeIndex = t;
    return WithDefaultExtension(r.path, types[t - 1]);
}

void WriteOrSay(IPlatform& platform, QWidget* parent, const QString& path, const QByteArray& bytes)
{
    QString why;
    // Nothing is shown on success. On failure the reason, when one is given, follows the path in
    // brackets.
    if (!WriteFileAtomically(path, bytes, &why))
        platform.ShowError(parent, QStringLiteral("Error saving file: ") + path
                                       + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'));
}

// The chart as the format of the path's ending (the type chosen without one).
QByteArray ChartBytes(const TBarChartData& d, QSize size, const QString& path, int typeIndex, const QFont& font)
{
    const QString lower = path.toLower();
    // The path's ending wins over the chosen type, so "chart.pdf" is always PDF. A name without a
    // known ending falls back to the type index: 2 for PDF, 3 for PNG, otherwise SVG.
    const bool pdf = lower.endsWith(QLatin1String(".pdf")) || (typeIndex == 2 && !lower.endsWith(QLatin1String(".svg")) && !lower.endsWith(QLatin1String(".png")));
    const bool png = lower.endsWith(QLatin1String(".png")) || (typeIndex == 3 && !pdf && !lower.endsWith(QLatin1String(".svg")));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (png) {
        // PNG is painted at twice the chart size with a device pixel ratio of 2, so Paint works in
        // logical units while the file gets double resolution: a 600x400 chart gives 1200x800
        // pixels.
        QImage img(size * 2, QImage::Format_ARGB32);
        img.setDevicePixelRatio(2);
        img.fill(Qt::white);
        QPainter p(&img);
        TBarChart::Paint(d, p, QRectF(QPointF(0, 0), size), font);
        // The painter is ended before saving so that all drawing is in the image when it is
        // encoded.
        p.end();
        img.save(&buffer, "PNG");
    } else if (pdf) {
        QPdfWriter w(&buffer);
        w.setResolution(96);
        // At 96 dpi one chart pixel is one writer unit. The page is sized in points (pixels x
        // 72/96), so 960 pixels become 720 points, and with zero margins the chart fills the page.
        w.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / 96.0, size.height() * 72.0 / 96.0), QPageSize::Point));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        // The painter and writer are destroyed at the end of this block, which finishes the PDF in
        // the buffer before the bytes are returned.
        TBarChart::Paint(d, p, QRectF(QPointF(0, 0), size), font);
    } else {
        QSvgGenerator g;
        g.setOutputDevice(&buffer);
        g.setSize(size);
        // The view box equals the size, so one SVG unit is one chart pixel.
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
    // 96 dpi matches the chart's pixel units before the fit-to-page scaling below.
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
    // The scale is capped at 1, so charts are only ever shrunk: a 900-pixel-wide chart on a
    // 700-pixel-wide page gets f of about 0.78.
    const double f = std::min({1.0, page.width() / size.width(), page.height() / size.height()});
    p.scale(f, f);
    TBarChart::Paint(d, p, QRectF(QPointF(0, 0), size), font);
    p.end();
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
            // A cell that stores a number under UserRole is written with 9 significant digits
            // instead of the 4 shown. Other cells give their text, and absent cells an empty
            // field. Every line, the last included, ends with a newline.
            row << CsvField(full.isValid() ? QString::number(full.toDouble(), 'g', 9) : it ? it->text() : QString());
        }
        lines << row.join(u',');
    }
    return lines.join(u'\n') + u'\n';
}

// Rows as high as a line of text: more of them in view.
void Compact(QTableWidget* t)
{
    // Six pixels above the font's line height.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    // Clearing the editable flag makes the cell read-only. The Low and High cells are built
    // directly below so that they stay editable.
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

QTableWidgetItem* NumberCell(double v)
{
    auto* it = Cell(Num(v));
    // Only finite values get a stored number, so TableCsv writes the shown dash for NaN and
    // infinities.
    if (std::isfinite(v))
        it->setData(Qt::UserRole, v);
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}


void FillParameterTable(QTableWidget* t, const TAnalysisModel& m, const QStringList& ticked)
{
    // The three vectors are read by row index, so an entry, its default range and its base value
    // share the same index.
    const std::vector<const TCatalogEntry*> entries = AnalysisParameters(m.Model());
    const std::vector<TParameterRange> ranges = DefaultRanges(m, entries);
    const std::vector<double> values = TOutputFunction(m, entries).BaseValues();
    // Signals are blocked while filling so that item-change handlers do not fire for each cell.
    // They are unblocked when the blocker leaves scope.
    const QSignalBlocker block(t);
    t->setRowCount(int(entries.size()));
    for (int r = 0; r < int(entries.size()); ++r) {
        const TCatalogEntry& e = *entries[std::size_t(r)];
        auto* use = Cell(QString());
        use->setFlags(use->flags() | Qt::ItemIsUserCheckable);
        // An empty ticked list ticks every row; otherwise only the rows whose ids are listed.
        use->setCheckState(ticked.isEmpty() || ticked.contains(QString::fromLatin1(e.id)) ? Qt::Checked : Qt::Unchecked);
        t->setItem(r, PUse, use);
        t->setItem(r, PName, Cell(QString::fromUtf8(e.symbol)));
        // The entry's id is kept under UserRole + 1 on the name cell, where TableRanges and
        // TickedIds read it back.
        t->item(r, PName)->setData(Qt::UserRole + 1, QString::fromLatin1(e.id));
        t->setItem(r, PCaption, Cell(QString::fromUtf8(e.caption)));
        t->setItem(r, PUnit, Cell(QString::fromUtf8(e.unit)));
        t->setItem(r, PValue, NumberCell(values[std::size_t(r)]));
        for (int c : {PLow, PHigh}) {
            const double v = c == PLow ? ranges[std::size_t(r)].range.lo : ranges[std::size_t(r)].range.hi;
            // Low and High are shown with 6 significant digits and left editable for the user to
            // change.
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
        // The first bad ticked row rejects the whole table. A row is bad when its id is unknown,
        // either text is not a number, low exceeds high or is NaN, or the range leaves the entry's
        // own limits. For example, low 5 with high 2 fails.
        if (!e || !a || !b || !(lo <= hi) || lo < e->lo || hi > e->hi) {
            // For an unknown id the error text is left as it was.
            if (error && e)
                *error = QStringLiteral("The range of %1 must be two numbers, low to high, within %2 to %3.")
                             .arg(QString::fromUtf8(e->symbol), Num(e->lo), Num(e->hi));
            return {};
        }
        out.push_back({e, {lo, hi}});
    }
    // When no row is ticked the result is empty with this message, so callers treat an empty
    // result as failure.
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
    // The labels are given in column order.
    t->setHorizontalHeaderLabels({QStringLiteral("Use"), QStringLiteral("Parameter"), QStringLiteral("Caption"),
                                  QStringLiteral("Unit"), QStringLiteral("Value"), QStringLiteral("Low"),
                                  QStringLiteral("High")});
    t->verticalHeader()->hide();
    Compact(t);
    t->setMinimumWidth(360);
    return t;
}

} // namespace analysisui

using namespace analysisui;


void SetLastAcceptedFit(const TFitResult& fit)
{
    // Replaces any fit stored before.
    LastFit() = fit;
}

const TFitResult* LastAcceptedFit()
{
    // Null until the first fit is stored. The pointer refers to the slot itself, so it sees any
    // fit stored later.
    return LastFit() ? &*LastFit() : nullptr;
}

// ------------------------------------------------------------ the bar chart

TBarChart::TBarChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Gr_sens_chart"));
    // Filling the background from a white palette keeps the chart white between paints.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void TBarChart::SetData(const TBarChartData& d)
{
    m_data = d;
    // The minimum size comes from ChartSize, so a layout cannot shrink the chart below what Paint
    // needs for its labels and rows.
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
    // A row is at least one line plus 6 pixels, or 0.55 of a line plus 2 per series, plus 8. With
    // a 16-pixel line and 3 series: max(22, 3 x 10.8 + 8) = 40.4.
    const double row = std::max(fm.height() + 6, double(m_data.series.size()) * (fm.height() * 0.55 + 2) + 8);
    const double head = 2.5 * fm.height() + 12;
    const double foot = 2.5 * fm.height() + 12;
    // The width is the label column plus 420 for the plot. The height allows at least one row even
    // with no labels.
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
    // Saving and restoring keeps the caller's painter state, such as the print scale; every return
    // path restores it.
    p.save();
    p.setFont(font);
    // Painting a white ground first keeps exported files from having a transparent background.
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
    // These margins match ChartSize's head and foot (2.5 lines + 12) and its label width, so a
    // widget at that size fits every row.
    const double top = area.top() + 2.5 * lh + 12;
    const double bottom = area.bottom() - 2.5 * lh - 12;
    const double left = area.left() + 12 + labelW + 8;
    const double right = area.right() - 16;
    const int n = int(d.labels.size());
    // With no labels, or no room left, only the title and the key are drawn.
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
    // The ends are rounded outward to whole steps, and the epsilon stops an exact multiple from
    // moving a whole step. For example, -3..37 has a span of 40 and a step of 10, giving -10..40.
    mn = std::floor(mn / step + 1e-9) * step;
    mx = std::ceil(mx / step - 1e-9) * step;
    const auto X = [&](double v) { return left + (v - mn) / (mx - mn) * (right - left); };
    // Grid lines and the axis' numbers.
    p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 0));
    // The small tolerance keeps the tick at mx, despite the floating error that builds up from
    // adding steps.
    for (double v = mn; v <= mx + step * 1e-6; v += step)
        p.drawLine(QPointF(X(v), top), QPointF(X(v), bottom));
    p.setPen(Qt::black);
    double lastRight = -1e9;
    for (double v = mn; v <= mx + step * 1e-6; v += step) {
        // Values within a tiny fraction of the step print as 0 instead of something like 1e-17.
        const QString t = QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'g', 4);
        const double w = fm.horizontalAdvance(t);
        const double x0 = X(v) - w / 2;
        // A number is skipped when it would start within 4 pixels of the last one drawn.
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
    // A bar is at most one line high; otherwise the series share the row less 6 pixels.
    const double barH = std::min(lh, (rowH - 6) / k);
    for (int r = 0; r < n; ++r) {
        const double y0 = top + r * rowH;
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left() + 12, y0, labelW, rowH), Qt::AlignRight | Qt::AlignVCenter, d.labels[r]);
        const double block = barH * k;
        // The block of bars is centred vertically in its row.
        double y = y0 + (rowH - block) / 2;
        for (const TBarSeries& s : d.series) {
            // A series shorter than the labels gives NaN, which draws no bar for that row.
            const double v = std::size_t(r) < s.value.size() ? s.value[std::size_t(r)] : NAN;
            if (std::isfinite(v)) {
                // The bar runs from 0 toward the value in either direction and is at least 1 pixel
                // wide, so a zero value still shows.
                const double a = X(std::min(0.0, v)), b = X(std::max(0.0, v));
                p.fillRect(QRectF(a, y + 1, std::max(1.0, b - a), barH - 2), s.colour);
            }
            // A whisker is drawn only when both its low and high are finite for this row.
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
    // Drawn last so that it lies over the bars.
    p.drawLine(QPointF(X(0), top), QPointF(X(0), bottom));
    p.restore();
}

// ------------------------------------------------------------ a worker run

TAnalysisRunner::TAnalysisRunner(QWidget* owner, const QString& what) : QObject(owner), m_owner(owner), m_what(what)
{
}

TAnalysisRunner::~TAnalysisRunner()
{
    // Asks the work to stop, then blocks until the thread ends. The wait lasts until the work
    // looks at the cancel flag or at its progress callback's result.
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
    // Fresh atomics for each run are shared by the runner and the thread through shared pointers.
    // The total starts at 1, so the poll never divides by zero before the first report.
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
        // Stores the counts with the total clamped to at least 1, and returns false once
        // cancelling is asked for, so the work can stop early.
        run.progress = [cancel, done, total](std::size_t d, std::size_t t) {
            done->store(d);
            total->store(std::max<std::size_t>(1, t));
            return !cancel->load();
        };
        work(run);
    });
    // finished is emitted on the worker thread. Because the runner lives in the GUI thread, the
    // default connection is queued and Finished runs on the GUI thread.
    connect(m_thread, &QThread::finished, this, &TAnalysisRunner::Finished);
    m_progress = new QProgressDialog(m_what, QStringLiteral("Cancel"), 0, 1000, m_owner);
    m_progress->setObjectName(QStringLiteral("Prg_analysis"));
    m_progress->setWindowTitle(QStringLiteral("Running the analysis"));
    m_progress->setWindowModality(Qt::WindowModal);
    // The dialog appears only if the run lasts past 300 ms. Auto-close and auto-reset are off, so
    // only Finished hides it.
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
    // Progress is polled every 100 ms from the GUI thread, so the worker never touches the dialog.
    m_poll->start(100);
    // The thread starts last, after every connection is made, so its finished signal cannot be
    // missed.
    m_thread->start();
}

void TAnalysisRunner::Cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

void TAnalysisRunner::Finished()
{
    // Guards against a second call after the run has already been cleaned up.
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
    // true only when cancelling was never asked for. A cancel that arrives after the work has
    // completed still reports false.
    emit Done(!m_cancel->load());
}

TAnalysisButtons MakeAnalysisButtons(QWidget* window, const char* prefix)
{
    const auto button = [window, prefix](const QString& text, const char* what) {
        auto* b = new QPushButton(text, window);
        // Object names follow Btn_<prefix>_<what>; for example, prefix X gives Btn_X_help.
        b->setObjectName(QStringLiteral("Btn_%1_%2").arg(QLatin1String(prefix), QLatin1String(what)));
        return b;
    };
    TAnalysisButtons b;
    b.saveGraph = button(QStringLiteral("Save graph as..."), "save_graph");
    b.saveData = button(QStringLiteral("Save data as..."), "save_data");
    b.print = button(QStringLiteral("Print..."), "print");
    b.close = button(QStringLiteral("Close"), "close");
    b.help = button(QStringLiteral("&Help"), "help");
    QObject::connect(b.help, &QPushButton::clicked, window, [window] { TFrmHelp::Open(window, kAnalysisHelpContext); });
    // The platform's help key clicks the Help button, so both open the analysis help page.
    QObject::connect(new QShortcut(QKeySequence::HelpContents, window), &QShortcut::activated, b.help,
                     &QPushButton::click);
    return b;
}

QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* buddy, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Setting the buddy makes the label's mnemonic move the focus to that widget.
    l->setBuddy(buddy);
    return l;
}

} // namespace cx
