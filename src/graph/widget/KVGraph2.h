#pragma once
// TKVGraph2: the line-graph control. A caller fills the point arrays, sets a
// few properties and calls DrawGraph(0); the control scales both axes to nice
// limits, lays out title, legends, numbers and key, draws the curves into a
// vector picture and shows it. DrawGraph(1) puts the same drawing on the
// clipboard (SVG and PNG); CopyDataToClipboard puts the points there as
// tab-separated text.
//
// Setters store the value (with their side effects) and do not draw: a
// caller sets everything and then calls DrawGraph.

#include "figures/Figure.h"
#include "graph/FigureOutput.h"
#include "graph/GraphData.h"

#include <QByteArray>
#include <QPicture>
#include <QWidget>

class QMenu;

namespace cx {

class TKVGraph2 : public QWidget, public TGraphData {
    Q_OBJECT
public:
    explicit TKVGraph2(QWidget* parent = nullptr);
    ~TKVGraph2() override;

    // The curve arrays hide QWidget's x() and y() position accessors; use
    // pos() or geometry() for the control's position.
    using TGraphData::x;
    using TGraphData::y;

    // Properties with their side effects.
    void SetBorder3D(bool v);           // BorderColor = BackColor when true, black when false
    void SetCopyIncludeBorder(bool v);
    void SetGraphType(TGraphType v);
    void SetDateGraph(bool v);
    void SetYearGraph(bool v);
    void SetMonthGraph(bool v);
    void SetShowYear(bool v);
    void SetShowCentury(bool v);
    void SetShowDay(bool v);
    void SetShowXLegend(bool v);
    void SetNoPts(int v);
    void SetDataSymbol(const QStringList& v); // padded to 41 entries
    void SetNoCurves(int v);
    void SetDepthGraph(bool v);
    void SetXZeroOrigin(bool v);
    void SetXRangeMn(float v);
    void SetYRangeMn(float v);
    void SetYZeroOrigin(bool v);
    void SetBorderColor(TColor v);
    void SetBackColor(TColor v);
    void SetLineWidth(int v);
    void SetPenWidth(int v);
    void SetPenColor(TColor v); // also the colours of the title, legend and number fonts
    void SetTitle(const QString& v); // an empty title also sets ShowTitle false
    void SetShowTitle(bool v);
    void SetTitleFont(const TGraphFont& v);
    void SetXLegend(const QString& v);
    void SetXLegendFont(const TGraphFont& v);
    void SetYLegend(const QString& v);
    void SetYLegendFont(const TGraphFont& v);
    void SetYLegendDrn(TFontDrn v);
    void SetNumberFont(const TGraphFont& v);
    void SetKeyText(const QStringList& v); // padded to 41 entries
    void SetKeyFont(const TGraphFont& v);
    void SetShowKey(bool v);
    void SetKeyWidthFixed(bool v);
    void SetKeyWidth(int v);
    void SetMargin(int v);
    void SetCalcRss(bool v);

    // Per-curve attributes, curve numbers 1 to 40.
    void SetLineColor(int cn, TColor v) { LineColor[cn] = v; }
    TColor GetLineColor(int cn) const { return LineColor[cn]; }
    void SetLineType(int cn, TLineType v) { FLineType[cn] = v; }
    TLineType GetLineType(int cn) const { return FLineType[cn]; }
    void SetIncludeInKey(int cn, bool v) { FIncludeInKey[cn] = v; }
    bool GetIncludeInKey(int cn) const { return FIncludeInKey[cn]; }

    // Size, every property and every field of the data (arrays, per-curve
    // attributes, scaled axes, working fields, point window); not the
    // position, the connections, the popup menu or the picture.
    void Copy(const TKVGraph2& source);
    // Zeroes x and y and shows background and frame only.
    void Clear();

    // 0: draw and show; 1: draw and replace the clipboard's contents with
    // the picture (SVG and PNG of the control's size); other values draw and
    // discard.
    void DrawGraph(int grDevice);

    // Takes a computed figure and draws it (DrawGraph(0)).
    void ShowFigure(const TFigure& f);

    // The points as tab-separated text on the clipboard; always true.
    bool CopyDataToClipboard();
    QString CopyDataText() const { return DataText(); }

    // What DrawGraph(1) places on the clipboard, without the clipboard: the
    // PNG at the screen's device pixel ratio (or the one given), the SVG at
    // the graph's logical size (RenderGraphCopy, as files are drawn).
    using TClipboardPicture = TGraphCopy;
    TClipboardPicture RenderClipboardPicture(qreal devicePixelRatio = 0);

    // The picture shown, from the last DrawGraph(0), Clear or resize.
    const QPicture& Image() const { return m_image; }

    // A popup menu shown on a context-menu request (after the MouseDown of
    // the right button); the owner may also connect PopupRequested instead.
    void SetPopupMenu(QMenu* menu) { m_popup = menu; }
    QMenu* PopupMenu() const { return m_popup; }

    QSize sizeHint() const override { return QSize(350, 300); }

signals:
    void MouseDown(cx::TKVGraph2* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseUp(cx::TKVGraph2* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseMove(cx::TKVGraph2* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void Click(cx::TKVGraph2* sender);
    void DblClick(cx::TKVGraph2* sender);
    void PopupRequested(cx::TKVGraph2* sender, const QPoint& globalPos);
    // After each DrawGraph(0): the picture shown is new (windows showing a
    // copy of this graph follow it).
    void Drawn(cx::TKVGraph2* sender);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QPicture m_image;
    QMenu* m_popup = nullptr;
    bool m_leftPressed = false;
};

} // namespace cx
