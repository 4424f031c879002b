/*
 * A detachable window that mirrors one source graph in a private TKVGraph2 and lets the user zoom,
 * pan and read values from it. Follow copies the source's graph data into the private graph.
 * Redraw then writes the window's own limits into the copy's fixed-limit fields and draws. All
 * mouse input reaches the private graph through eventFilter. Drag zoom, wheel zoom, pan and the
 * limits dialog all end in SetAxisLimits, which stores m_limits and m_hasLimits and redraws. The
 * read-out column m_crossPx is kept so each redraw can read values at the same pixel again.
 */
#include "graph/widget/GraphWindow.h"

#include "graph/AxisScaling.h"
#include "graph/widget/KVGraph2.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace cx {

namespace {

// Limits widened to the next tick of a 1-2-5 step for their span, so that a
// zoomed axis keeps an even grid of readable numbers; returns the step.
float SnapOut(float& mn, float& mx)
{
    // NiceStep picks the step from the span. The 1e-9 nudges keep a limit that already sits on a
    // tick, such as 0.4/0.2 rounding to 2.0000001, from being pushed a whole step outward. If the
    // step is 0.2, the limits 0.13 and 0.87 become floor(0.65)*0.2 = 0 and ceil(4.35)*0.2 = 1.0.
    const double step = NiceStep(double(mx) - mn);
    const double a = std::floor(double(mn) / step + 1e-9) * step;
    const double b = std::ceil(double(mx) / step - 1e-9) * step;
    mn = float(a);
    // If mn and mx land on the same tick, the span is widened by one step so the axis never has
    // zero width.
    mx = float(b > a ? b : a + step);
    return float(step);
}

// The same span moved to start on a whole step.
void SnapShift(float& mn, float& mx, float step)
{
    // The negated test rejects both 0 and NaN. A step of 0 means automatic, so there is no tick to
    // shift to.
    if (!(step > 0))
        return;
    const double span = double(mx) - mn;
    // The minimum is rounded to the nearest tick and the span is kept, so the zoom level does not
    // change. With step 0.2, the limits 0.27 to 1.27 give 0.27/0.2 = 1.35, which rounds to 1, so
    // the axis becomes 0.2 to 1.2.
    const double a = std::nearbyint(double(mn) / step) * step;
    mn = float(a);
    mx = float(a + span);
}

QString Num(double v)
{
    // Uses five significant digits; 'g' switches to exponent form for very large or very small
    // values.
    return QString::number(v, 'g', 5);
}

} // namespace

TGraphWindow::TGraphWindow(TKVGraph2* source, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_source(source)
{
    setObjectName(QStringLiteral("GraphWindow"));
    // The window deletes itself when closed. Together with the destroyed connection below,
    // deleting the source closes and frees the window.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = source ? source->Title : QString();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Graph") : title);

    auto* reset = new QPushButton(QStringLiteral("Reset zoom"), this);
    reset->setObjectName(QStringLiteral("btn_reset_zoom"));
    auto* limits = new QPushButton(QStringLiteral("Axis limits..."), this);
    limits->setObjectName(QStringLiteral("btn_axis_limits"));
    connect(reset, &QPushButton::clicked, this, &TGraphWindow::ResetZoom);
    connect(limits, &QPushButton::clicked, this, &TGraphWindow::EditAxisLimits);

    m_graph = new TKVGraph2(this);
    m_graph->setObjectName(QStringLiteral("GraphWindowGraph"));
    m_graph->setMouseTracking(true);
    m_graph->setMinimumSize(200, 150);
    // The filter sends the private graph's mouse and wheel events through eventFilter before
    // TKVGraph2's own handlers see them.
    m_graph->installEventFilter(this);
    // The band is a child of the graph, so its geometry uses the same pixel coordinates as the
    // mouse positions the filter receives.
    m_band = new QRubberBand(QRubberBand::Rectangle, m_graph);

    m_readoutLabel = new QLabel(this);
    m_readoutLabel->setObjectName(QStringLiteral("lbl_crosshair"));
    m_readoutLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The layout is kept as a member so AddButton can insert buttons into it later.
    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(reset);
    m_buttons->addWidget(limits);
    m_buttons->addStretch(1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(m_buttons);
    lay->addWidget(m_graph, 1);
    lay->addWidget(m_readoutLabel);

    if (source) {
        connect(source, &TKVGraph2::Drawn, this, &TGraphWindow::Follow);
        // A page's graph lives as long as the main window; should it go first,
        // the window closes with it.
        connect(source, &QObject::destroyed, this, &QWidget::close);
    }
    resize(900, 650);
    // Draws the initial copy once all widgets are created.
    Follow();
}

TGraphWindow::~TGraphWindow() = default;

QPushButton* TGraphWindow::AddButton(const QString& text, const QString& objectName)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(objectName);
    // After the zoom buttons, before the stretch.
    m_buttons->insertWidget(m_buttons->count() - 1, b);
    return b;
}

void TGraphWindow::Follow()
{
    if (!m_source)
        return;
    // Only the TGraphData base is assigned, so size, connections, popup menu and picture stay this
    // window's own. The assignment also overwrites the Fixed* limit fields with the source's,
    // which is why this must go through Redraw rather than DrawGraph.
    static_cast<TGraphData&>(*m_graph) = static_cast<const TGraphData&>(*m_source);
    // Overwritten by every copy from the source, so it is set again each time.
    m_graph->ShowSetLegend = true;
    Redraw();
}

void TGraphWindow::Redraw()
{
    TGraphData& g = *m_graph;
    // Without user limits both flags are false and the graph scales its axes itself. After
    // ResetZoom, m_limits holds the TAxisLimits defaults.
    g.FixedXLimits = g.FixedYLimits = m_hasLimits;
    g.FixedXMn = m_limits.xMn;
    g.FixedXMx = m_limits.xMx;
    g.FixedXIncr = m_limits.xIncr;
    g.FixedYMn = m_limits.yMn;
    g.FixedYMx = m_limits.yMx;
    g.FixedYIncr = m_limits.yIncr;
    m_graph->DrawGraph(0);
    // The axes moved under a still mouse: read again at its pixel column.
    const TPixRect& r = m_graph->GraphRect;
    // Runs only once the mouse has set a column inside the plot. If the new layout moves the
    // plot's edges past that column, the read-out is left as it was.
    if (m_crossPx >= r.Left && m_crossPx <= r.Right)
        UpdateCrosshair(m_crossPx);
}

void TGraphWindow::SetAxisLimits(const TAxisLimits& l)
{
    m_limits = l;
    // Marks the limits as the user's, so Follow keeps applying them after each copy from the
    // source.
    m_hasLimits = true;
    Redraw();
}

TAxisLimits TGraphWindow::ShownLimits() const
{
    const TGraphData& g = *m_graph;
    // The scaled limits and steps from the last DrawGraph, whether they were fixed or chosen
    // automatically.
    return {g.xMn, g.xMx, g.xIncr, g.yMn, g.yMx, g.yIncr};
}

void TGraphWindow::ResetZoom()
{
    m_hasLimits = false;
    m_limits = {};
    Redraw();
}

void TGraphWindow::EditAxisLimits()
{
    // With no user limits the dialog starts from the drawn axes. Pressing OK unchanged then pins
    // those same values as fixed limits.
    const TAxisLimits cur = m_hasLimits ? m_limits : ShownLimits();
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("AxisLimitsDialog"));
    dlg.setWindowTitle(QStringLiteral("Axis limits"));
    auto* form = new QFormLayout(&dlg);
    // Each line edit is owned by dlg and is freed when the dialog leaves scope.
    auto field = [&](const char* name, const QString& caption, double v) {
        auto* e = new QLineEdit(Num(v), &dlg);
        e->setObjectName(QLatin1String(name));
        auto* val = new QDoubleValidator(e);
        // The C locale makes '.' the decimal point here, in Num's text and in the toFloat parse
        // below.
        val->setLocale(QLocale::c());
        e->setValidator(val);
        form->addRow(caption, e);
        return e;
    };
    QLineEdit* xMn = field("ed_x_min", QStringLiteral("x minimum"), cur.xMn);
    QLineEdit* xMx = field("ed_x_max", QStringLiteral("x maximum"), cur.xMx);
    QLineEdit* xSt = field("ed_x_step", QStringLiteral("x step"), cur.xIncr);
    QLineEdit* yMn = field("ed_y_min", QStringLiteral("y minimum"), cur.yMn);
    QLineEdit* yMx = field("ed_y_max", QStringLiteral("y maximum"), cur.yMx);
    QLineEdit* ySt = field("ed_y_step", QStringLiteral("y step"), cur.yIncr);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    form->addRow(box);
    connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    TAxisLimits l;
    // Validation happens inside the OK handler. On failure it warns and returns without accept(),
    // so the dialog stays open with the user's input.
    connect(box, &QDialogButtonBox::accepted, &dlg, [&] {
        bool ok[6];
        const QLocale c = QLocale::c();
        l = {c.toFloat(xMn->text(), &ok[0]), c.toFloat(xMx->text(), &ok[1]), c.toFloat(xSt->text(), &ok[2]),
             c.toFloat(yMn->text(), &ok[3]), c.toFloat(yMx->text(), &ok[4]), c.toFloat(ySt->text(), &ok[5])};
        const bool numbers = ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && ok[5];
        // The comparisons are written as negated '>' so that equal limits also fail.
        if (!numbers || !(l.xMx > l.xMn) || !(l.yMx > l.yMn) || l.xIncr < 0 || l.yIncr < 0) {
            QMessageBox::warning(&dlg, QString(), QStringLiteral("Each maximum must be above its minimum, and the steps 0 (automatic) or more."));
            return;
        }
        // Too small a step would crowd the axis with thousands of ticks.
        if ((l.xIncr > 0 && (double(l.xMx) - l.xMn) / l.xIncr > 100) || (l.yIncr > 0 && (double(l.yMx) - l.yMn) / l.yIncr > 100)) {
            QMessageBox::warning(&dlg, QString(), QStringLiteral("A step gives more than 100 ticks; choose a larger step."));
            return;
        }
        dlg.accept();
    });
    // l is captured by reference and is filled in only on the accepted path.
    if (dlg.exec() == QDialog::Accepted)
        SetAxisLimits(l);
}

// Maps pixels linearly from GraphRect.Left to xMn and from Right to xMx. With Left 50, Right 450
// and x from 0 to 10, pixel 250 gives 5. A zero-width plot returns xMn instead of dividing by
// zero.
double TGraphWindow::DataX(double px) const
{
    const TGraphData& g = *m_graph;
    const TPixRect& r = g.GraphRect;
    if (r.Right == r.Left)
        return g.xMn;
    return g.xMn + (px - r.Left) / double(r.Right - r.Left) * (double(g.xMx) - g.xMn);
}

// Pixel y grows downward, so Top maps to yMx and Bottom to yMn.
double TGraphWindow::DataY(double py) const
{
    const TGraphData& g = *m_graph;
    const TPixRect& r = g.GraphRect;
    if (r.Bottom == r.Top)
        return g.yMn;
    return g.yMx - (py - r.Top) / double(r.Bottom - r.Top) * (double(g.yMx) - g.yMn);
}

void TGraphWindow::UpdateCrosshair(int px)
{
    const TGraphData& g = *m_graph;
    // Rows are rebuilt for every curve from 1 to NoCurves; each row's y comes from y_of_x at the
    // data x of this column.
    m_crossX = float(DataX(px));
    m_readout.clear();
    for (int cn = 1; cn <= g.NoCurves; ++cn) {
        // The first plotted set's curves are solid, the second's dashed.
        const int order = g.FLineType[cn] == TLineType::Dashed ? 1 : 0;
        // If PlottedSets has no entry at that index, the default is set 1 or set 2. For example,
        // with PlottedSets {2}, a dashed curve falls back to set 2.
        const int set = g.PlottedSets.value(order, order + 1);
        // value() gives an empty string past the end of KeyText, which sends the curve into the
        // colour search below.
        QString key = g.KeyText.value(cn - 1);
        // A set 2 curve left out of the key reads as the keyed curve of its colour.
        if (key.isEmpty())
            for (int k = 1; k <= g.NoCurves; ++k)
                if (g.FIncludeInKey[k] && g.LineColor[k] == g.LineColor[cn]) {
                    key = g.KeyText.value(k - 1);
                    break;
                }
        const QString label = g.SetLegendText(set);
        m_readout.push_back({cn, key, set, label, g.y_of_x(cn, m_crossX)});
    }
    // The column is stored after the rows so that Redraw can rebuild the read-out at the same
    // pixel.
    m_crossPx = px;
    m_readoutLabel->setText(ReadoutText());
}

QString TGraphWindow::ReadoutText() const
{
    // The x value comes first, followed by one "key (set legend): y" part per row, all joined by
    // four spaces.
    QStringList parts{QStringLiteral("x = %1").arg(Num(m_crossX))};
    for (const TReadout& r : m_readout)
        parts << QStringLiteral("%1 (%2): %3").arg(r.Key, m_graph->SetLegendText(r.Set), Num(r.Y));
    return parts.join(QStringLiteral("    "));
}

// Each limit's distance from the centre is scaled by f, so the centre stays fixed before snapping.
// With x from 0 to 10, cx 5 and f 0.7, the new range is 1.5 to 8.5. SnapOut may then widen it,
// which can shift the centre slightly.
void TGraphWindow::ZoomAbout(double cx, double cy, double f)
{
    TAxisLimits l = ShownLimits();
    l.xMn = float(cx - (cx - l.xMn) * f);
    l.xMx = float(cx + (l.xMx - cx) * f);
    l.yMn = float(cy - (cy - l.yMn) * f);
    l.yMx = float(cy + (l.yMx - cy) * f);
    // The snapped steps become fixed increments, so the zoomed axes keep even ticks.
    l.xIncr = SnapOut(l.xMn, l.xMx);
    l.yIncr = SnapOut(l.yMn, l.yMx);
    SetAxisLimits(l);
}

bool TGraphWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_graph)
        return QWidget::eventFilter(o, e);
    const TPixRect& r = m_graph->GraphRect;
    // Built from the GraphRect of the last draw, with its corners taken as inclusive.
    const QRect plot(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        // A left press is not consumed, so the graph still emits MouseDown for it. A middle press
        // returns true, so the graph never sees it.
        if (me->button() == Qt::LeftButton && plot.contains(p)) {
            m_dragZoom = true;
            m_pressPos = p;
            m_band->setGeometry(QRect(p, QSize()));
            m_band->show();
        } else if (me->button() == Qt::MiddleButton) {
            m_panning = true;
            m_pressPos = p;
            // Each move offsets from this snapshot rather than from the previous move, so rounding
            // does not build up over a long pan.
            m_panStart = ShownLimits();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        if (m_dragZoom)
            m_band->setGeometry(QRect(m_pressPos, p).normalized());
        if (m_panning && r.Right > r.Left && r.Bottom > r.Top) {
            // The data under the mouse at the press stays under the mouse.
            TAxisLimits l = m_panStart;
            // Converts the pixel offset into data units. Moving 40 px right on a 400 px wide plot
            // spanning 10 gives dx = 1, and both x limits drop by 1. The y sign is opposite
            // because pixel y grows downward.
            const double dx = double(p.x() - m_pressPos.x()) / (r.Right - r.Left) * (double(l.xMx) - l.xMn);
            const double dy = double(p.y() - m_pressPos.y()) / (r.Bottom - r.Top) * (double(l.yMx) - l.yMn);
            l.xMn = float(l.xMn - dx);
            l.xMx = float(l.xMx - dx);
            l.yMn = float(l.yMn + dy);
            l.yMx = float(l.yMx + dy);
            // Every move redraws, keeping the steps from the snapshot.
            SetAxisLimits(l);
        }
        // The read-out also follows the mouse during a drag or a pan.
        if (plot.contains(p))
            UpdateCrosshair(p.x());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        if (me->button() == Qt::LeftButton && m_dragZoom) {
            m_dragZoom = false;
            m_band->hide();
            // Clipping to the plot keeps the new limits inside the current axes.
            const QRect sel = QRect(m_pressPos, p).normalized().intersected(plot);
            // A click, not a drag, leaves the axes alone.
            if (sel.width() >= 4 && sel.height() >= 4) {
                TAxisLimits l;
                l.xMn = float(DataX(sel.left()));
                l.xMx = float(DataX(sel.right()));
                // The bottom pixel gives the lower y and the top pixel the upper y.
                l.yMn = float(DataY(sel.bottom()));
                l.yMx = float(DataY(sel.top()));
                l.xIncr = SnapOut(l.xMn, l.xMx);
                l.yIncr = SnapOut(l.yMn, l.yMx);
                SetAxisLimits(l);
            }
        } else if (me->button() == Qt::MiddleButton && m_panning) {
            m_panning = false;
            // Any pan move has already stored m_limits and set m_hasLimits. A press and release
            // with no move leaves m_hasLimits as it was, and nothing is applied if it is false.
            TAxisLimits l = m_limits;
            SnapShift(l.xMn, l.xMx, l.xIncr);
            SnapShift(l.yMn, l.yMx, l.yIncr);
            if (m_hasLimits)
                SetAxisLimits(l);
            return true;
        }
        break;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        // Wheel deltas come in units of 120 per notch. Integer division drops partial deltas, so
        // smaller deltas are ignored, and horizontal scrolling is ignored too. The factor is
        // 0.7^notches: one notch gives 0.7, and −1 gives about 1.43, which widens. Wheel events
        // are always consumed.
        const int notches = we->angleDelta().y() / 120;
        if (notches != 0) {
            const QPointF p = we->position();
            // Away from the user narrows the axes about the point under the mouse.
            ZoomAbout(DataX(p.x()), DataY(p.y()), std::pow(0.7, notches));
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace cx
