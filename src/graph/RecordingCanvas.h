#pragma once
// A canvas that records what the drawing steps ask for, with fixed text
// metrics, so that tests can check the geometry without fonts or pixels.
// A character is as wide as the font's size in points; a line of text is
// 3/2 of the size high.

#include "graph/GraphCanvas.h"

#include <vector>

namespace cx {

struct TCanvasOp {
    enum Kind { Line, Rect, Fill, Polygon, Text, TextUp, Error };
    Kind kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TColor color = clBlack; // pen, fill or text colour
    int width = 0;          // pen width
    bool solid = false;     // rectangle or polygon filled with the brush
    TColor brush = clWhite;
    QString text;
    TGraphFont font;
    std::vector<TPixPoint> points;
    // A line or polygon through fractional positions (the whole-pixel
    // fields hold the nearest pixels); the exact ends and points here, and
    // the whole ones for a whole-pixel line.
    bool fine = false;
    double fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;
    std::vector<TFinePoint> finePoints;
};

class TRecordingCanvas : public TGraphCanvas {
public:
    static int CharWidth(const TGraphFont& f) { return f.Size; }
    static int LineHeight(const TGraphFont& f) { return f.Size * 3 / 2; }

    void MoveTo(int x, int y) override
    {
        m_pos = {x, y};
        m_finePos = {double(x), double(y)};
    }
    void LineTo(int x, int y) override;
    void MoveToF(double x, double y) override
    {
        m_pos = {Nearest(x), Nearest(y)};
        m_finePos = {x, y};
    }
    void LineToF(double x, double y) override;
    void PolygonF(const std::vector<TFinePoint>& pts) override;
    void Rectangle(int l, int t, int r, int b) override;
    void FillRect(int l, int t, int r, int b, TColor color) override;
    void Polygon(const std::vector<TPixPoint>& pts) override;
    void TextOut(int x, int y, const QString& text) override;
    void TextOutUp(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) override { return int(text.size()) * CharWidth(Font()); }
    int TextHeight(const QString&) override { return LineHeight(Font()); }
    void ReportError(const QString& message) override;

    const std::vector<TCanvasOp>& Ops() const { return m_ops; }
    std::vector<TCanvasOp> OpsOf(TCanvasOp::Kind k) const;
    // The text operations whose text is s.
    std::vector<TCanvasOp> TextsEqual(const QString& s) const;

private:
    TPixPoint m_pos;
    TFinePoint m_finePos;
    std::vector<TCanvasOp> m_ops;
};

} // namespace cx
