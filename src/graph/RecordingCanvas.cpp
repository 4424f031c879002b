/*
 * Records each drawing call as one TCanvasOp carrying the current pen, brush or font, instead of
 * drawing it. Whole-pixel and fractional positions are tracked side by side. A fine line or
 * polygon therefore keeps its exact points, while its whole fields hold the nearest pixels. Text
 * extents come from the fixed metrics, and errors are recorded as operations too. Tests can read
 * everything in call order through Ops, OpsOf and TextsEqual.
 */
#include "graph/RecordingCanvas.h"

namespace cx {

void TRecordingCanvas::LineTo(int x, int y)
{
    TCanvasOp op;
    op.kind = TCanvasOp::Line;
    op.x1 = m_pos.X;
    op.y1 = m_pos.Y;
    op.x2 = x;
    op.y2 = y;
    // The start of a line is taken from the fine position, so after MoveToF, fx1 and fy1 keep the
    // exact start.
    op.fx1 = m_finePos.X;
    op.fy1 = m_finePos.Y;
    op.fx2 = x;
    op.fy2 = y;
    op.color = PenColor();
    op.width = PenWidth();
    m_ops.push_back(op);
    m_pos = {x, y};
    m_finePos = {double(x), double(y)};
}

void TRecordingCanvas::LineToF(double x, double y)
{
    // The start must be saved first, because LineTo overwrites m_finePos with the rounded end.
    const TFinePoint from = m_finePos;
    LineTo(Nearest(x), Nearest(y));
    // This relies on LineTo appending exactly one operation.
    TCanvasOp& op = m_ops.back();
    op.fine = true;
    op.fx1 = from.X;
    op.fy1 = from.Y;
    op.fx2 = x;
    op.fy2 = y;
    // The fine position is reset to the exact end so that a following LineToF starts there.
    m_finePos = {x, y};
}

void TRecordingCanvas::PolygonF(const std::vector<TFinePoint>& pts)
{
    std::vector<TPixPoint> whole;
    for (const TFinePoint& p : pts)
        whole.push_back({Nearest(p.X), Nearest(p.Y)});
    Polygon(whole);
    m_ops.back().fine = true;
    m_ops.back().finePoints = pts;
}

void TRecordingCanvas::Rectangle(int l, int t, int r, int b)
{
    TCanvasOp op;
    op.kind = TCanvasOp::Rect;
    op.x1 = l;
    op.y1 = t;
    op.x2 = r;
    op.y2 = b;
    op.color = PenColor();
    op.width = PenWidth();
    op.solid = BrushSolid();
    op.brush = BrushColor();
    m_ops.push_back(op);
}

void TRecordingCanvas::FillRect(int l, int t, int r, int b, TColor color)
{
    TCanvasOp op;
    op.kind = TCanvasOp::Fill;
    op.x1 = l;
    op.y1 = t;
    op.x2 = r;
    op.y2 = b;
    op.color = color;
    m_ops.push_back(op);
}

void TRecordingCanvas::Polygon(const std::vector<TPixPoint>& pts)
{
    TCanvasOp op;
    op.kind = TCanvasOp::Polygon;
    op.points = pts;
    op.color = PenColor();
    op.width = PenWidth();
    op.solid = BrushSolid();
    op.brush = BrushColor();
    m_ops.push_back(op);
}

void TRecordingCanvas::TextOut(int x, int y, const QString& text)
{
    TCanvasOp op;
    op.kind = TCanvasOp::Text;
    op.x1 = x;
    op.y1 = y;
    // For example, "Ab" at 8 pt starting at (10, 100) gives x2 18 and y2 112.
    op.x2 = x + TextWidth(text);
    op.y2 = y + TextHeight(text);
    op.text = text;
    op.font = Font();
    op.color = Font().Color;
    m_ops.push_back(op);
}

void TRecordingCanvas::TextOutUp(int x, int y, const QString& text)
{
    TCanvasOp op;
    op.kind = TCanvasOp::TextUp;
    op.x1 = x;
    op.y1 = y;
    // The rotated text occupies x .. x + height and y - width .. y.
    op.x2 = x + TextHeight(text);
    // y2 lies above y1. For example, "Ab" at 8 pt at (10, 100) gives x2 22 and y2 84.
    op.y2 = y - TextWidth(text);
    op.text = text;
    op.font = Font();
    op.color = Font().Color;
    m_ops.push_back(op);
}

void TRecordingCanvas::ReportError(const QString& message)
{
    TCanvasOp op;
    op.kind = TCanvasOp::Error;
    op.text = message;
    m_ops.push_back(op);
}

std::vector<TCanvasOp> TRecordingCanvas::OpsOf(TCanvasOp::Kind k) const
{
    // Operations are returned as copies, in recorded order.
    std::vector<TCanvasOp> r;
    for (const auto& op : m_ops)
        if (op.kind == k)
            r.push_back(op);
    return r;
}

std::vector<TCanvasOp> TRecordingCanvas::TextsEqual(const QString& s) const
{
    std::vector<TCanvasOp> r;
    for (const auto& op : m_ops)
        if ((op.kind == TCanvasOp::Text || op.kind == TCanvasOp::TextUp) && op.text == s)
            r.push_back(op);
    return r;
}

} // namespace cx
