/*
 * A line-graph widget that is also its own TGraphData. Callers set data fields directly or through
 * setters, most of which only store a value. DrawGraph then renders through RenderGraphPicture
 * into m_image, and paintEvent only replays that picture. Raw mouse events are re-emitted as
 * signals carrying the sender. Click fires only when a left press is followed by a release inside
 * the widget. Drawn fires after each DrawGraph(0), which is the signal TGraphWindow follows.
 */
#include "graph/widget/KVGraph2.h"

#include "graph/FigureGraph.h"

#include "graph/PainterCanvas.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace cx {

TKVGraph2::TKVGraph2(QWidget* parent) : QWidget(parent)
{
    EnsureGraphFonts();
    setMouseTracking(true);
    // The graph is reached with Tab like any control; with the focus, the
    // menu key or Shift+F10 opens its popup menu.
    setFocusPolicy(Qt::StrongFocus);
    // Starts at 350 by 300, the same size as sizeHint.
    setGeometry(10, 10, 350, 300);
    // TGraphData's constructor has set the defaults, colours and the
    // demonstration data.
}

TKVGraph2::~TKVGraph2() = default;

// Setters store the value (with its side effects); the owner calls
// DrawGraph when everything is set.
void TKVGraph2::SetCopyIncludeBorder(bool v)
{
    CopyIncludeBorder = v;
}

void TKVGraph2::SetGraphType(TGraphType v)
{
    GraphType = v;
}

void TKVGraph2::ShowFigure(const TFigure& f)
{
    ApplyFigure(*this, f);
    DrawGraph(0);
}

void TKVGraph2::SetDateGraph(bool v)
{
    DateGraph = v;
}

void TKVGraph2::SetYearGraph(bool v)
{
    YearGraph = v;
}

void TKVGraph2::SetMonthGraph(bool v)
{
    MonthGraph = v;
}

void TKVGraph2::SetShowYear(bool v)
{
    ShowYear = v;
}

void TKVGraph2::SetShowCentury(bool v)
{
    ShowCentury = v;
}

void TKVGraph2::SetShowDay(bool v)
{
    ShowDay = v;
}

void TKVGraph2::SetShowXLegend(bool v)
{
    ShowXLegend = v;
}

void TKVGraph2::SetNoPts(int v)
{
    NoPts = v;
}

void TKVGraph2::SetNoCurves(int v)
{
    NoCurves = v;
}

void TKVGraph2::SetDepthGraph(bool v)
{
    DepthGraph = v;
}

void TKVGraph2::SetXZeroOrigin(bool v)
{
    XZeroOrigin = v;
}

void TKVGraph2::SetXRangeMn(float v)
{
    XRangeMn = v;
}

void TKVGraph2::SetYRangeMn(float v)
{
    YRangeMn = v;
}

void TKVGraph2::SetYZeroOrigin(bool v)
{
    YZeroOrigin = v;
}

void TKVGraph2::SetBorderColor(TColor v)
{
    BorderColor = v;
}

void TKVGraph2::SetBackColor(TColor v)
{
    BackColor = v;
}

void TKVGraph2::SetLineWidth(int v)
{
    LineWidth = v;
}

void TKVGraph2::SetPenWidth(int v)
{
    PenWidth = v;
}

void TKVGraph2::SetShowTitle(bool v)
{
    ShowTitle = v;
}

void TKVGraph2::SetTitleFont(const TGraphFont& v)
{
    TitleFont = v;
}

void TKVGraph2::SetXLegend(const QString& v)
{
    XLegend = v;
}

void TKVGraph2::SetXLegendFont(const TGraphFont& v)
{
    XLegendFont = v;
}

void TKVGraph2::SetYLegend(const QString& v)
{
    YLegend = v;
}

void TKVGraph2::SetYLegendFont(const TGraphFont& v)
{
    YLegendFont = v;
}

void TKVGraph2::SetYLegendDrn(TFontDrn v)
{
    YLegendDrn = v;
}

void TKVGraph2::SetNumberFont(const TGraphFont& v)
{
    NumberFont = v;
}

void TKVGraph2::SetKeyFont(const TGraphFont& v)
{
    KeyFont = v;
}

void TKVGraph2::SetShowKey(bool v)
{
    ShowKey = v;
}

void TKVGraph2::SetKeyWidthFixed(bool v)
{
    KeyWidthFixed = v;
}

void TKVGraph2::SetKeyWidth(int v)
{
    KeyWidth = v;
}

void TKVGraph2::SetMargin(int v)
{
    Margin = v;
}

void TKVGraph2::SetCalcRss(bool v)
{
    CalcRss = v;
}


void TKVGraph2::SetBorder3D(bool v)
{
    ApplyBorder3D(v);
}

void TKVGraph2::SetPenColor(TColor v)
{
    ApplyPenColor(v);
}

void TKVGraph2::SetTitle(const QString& v)
{
    ApplyTitle(v);
}

void TKVGraph2::SetDataSymbol(const QStringList& v)
{
    DataSymbol = PaddedList(v);
}

void TKVGraph2::SetKeyText(const QStringList& v)
{
    KeyText = PaddedList(v);
}

void TKVGraph2::Copy(const TKVGraph2& source)
{
    // Assigns only the TGraphData base and does not draw. A change of size redraws through
    // resizeEvent once Qt delivers that event.
    static_cast<TGraphData&>(*this) = static_cast<const TGraphData&>(source);
    resize(source.size());
}

void TKVGraph2::Clear()
{
    x.Fill(0);
    y.Fill(0);
    // Clear neither emits Drawn nor changes the shown picture for any window following this graph.
    m_image = RenderEmptyPicture(*this, width(), height());
    update();
}

void TKVGraph2::DrawGraph(int grDevice)
{
    // The clipboard path returns early, so m_image stays as it was and Drawn is not emitted. The
    // clipboard takes ownership of the QMimeData.
    if (grDevice == 1) {
        const TClipboardPicture pic = RenderClipboardPicture();
        auto* md = new QMimeData;
        md->setData(QStringLiteral("image/svg+xml"), pic.Svg);
        md->setData(QStringLiteral("image/png"), pic.Png);
        QGuiApplication::clipboard()->setMimeData(md);
        return;
    }
    // Rendering errors are shown as a modal message box parented to this widget.
    QPicture pic = RenderGraphPicture(*this, width(), height(), grDevice, [this](const QString& msg) {
        QMessageBox::critical(this, QString(), msg, QMessageBox::Ok);
    });
    // Only device 0 replaces the shown picture; for any other value the picture is dropped.
    if (grDevice == 0) {
        m_image = std::move(pic);
        update();
        emit Drawn(this);
    }
}

TKVGraph2::TClipboardPicture TKVGraph2::RenderClipboardPicture(qreal devicePixelRatio)
{
    // Zero or a negative ratio means the ratio of the widget's screen is used.
    if (devicePixelRatio <= 0)
        devicePixelRatio = devicePixelRatioF();
    return RenderGraphCopy(*this, size(), devicePixelRatio, [this](const QString& msg) {
        QMessageBox::critical(this, QString(), msg, QMessageBox::Ok);
    });
}

bool TKVGraph2::CopyDataToClipboard()
{
    QGuiApplication::clipboard()->setText(DataText());
    return true;
}

void TKVGraph2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPicture(0, 0, m_image);
    if (hasFocus()) {
        // A dotted frame just inside the border shows where the keyboard is.
        QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Insets the frame by 2 px on each side; the extra pixel on the right and bottom allows
        // for QRect's inclusive edges.
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void TKVGraph2::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // Repaints so paintEvent adds the focus frame.
    update();
}

void TKVGraph2::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    // Repaints so paintEvent removes the focus frame.
    update();
}

void TKVGraph2::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The picture is laid out for one size, so every resize draws it again.
    DrawGraph(0);
}

void TKVGraph2::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_leftPressed = true;
    const QPoint p = e->position().toPoint();
    emit MouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TKVGraph2::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit MouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
    if (e->button() == Qt::LeftButton && m_leftPressed) {
        m_leftPressed = false;
        // A release outside the widget ends the press without a Click.
        if (rect().contains(p))
            emit Click(this);
    }
}

void TKVGraph2::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit MouseMove(this, e->buttons(), e->modifiers(), p.x(), p.y());
}

void TKVGraph2::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit DblClick(this);
}

void TKVGraph2::contextMenuEvent(QContextMenuEvent* e)
{
    // The signal goes out first and the menu opens after it, if one is set. Accepting the event
    // stops it from reaching the parent.
    emit PopupRequested(this, e->globalPos());
    if (m_popup)
        m_popup->popup(e->globalPos());
    e->accept();
}

} // namespace cx
