#pragma once
// The small drawing surface the graph's drawing steps are written against.
// Coordinates are whole pixels (the operations ending in F take fractions
// of a pixel, for curves on a fine canvas); rectangles exclude their right and bottom
// bounds; TextOut places the top-left corner of the text and leaves the
// background unpainted. Text is drawn in the colour of the current font.

#include "graph/GraphTypes.h"

#include <QString>
#include <cmath>
#include <vector>

namespace cx {

struct TPixPoint {
    int X = 0, Y = 0;
    bool operator==(const TPixPoint&) const = default;
};

// A position at a fraction of a pixel, in the same pixels: where a curve
// lies on a canvas finer than the layout's pixels.
struct TFinePoint {
    double X = 0, Y = 0;
    bool operator==(const TFinePoint&) const = default;
};

class TGraphCanvas {
public:
    virtual ~TGraphCanvas() = default;

    void SetPen(TColor color, int width)
    {
        StateChanging();
        m_penColor = color;
        m_penWidth = width;
        PenChanged();
    }
    TColor PenColor() const { return m_penColor; }
    int PenWidth() const { return m_penWidth; }

    void SetBrushSolid(TColor color)
    {
        StateChanging();
        m_brushSolid = true;
        m_brushColor = color;
        BrushChanged();
    }
    void SetBrushClear()
    {
        StateChanging();
        m_brushSolid = false;
        BrushChanged();
    }
    bool BrushSolid() const { return m_brushSolid; }
    TColor BrushColor() const { return m_brushColor; }

    void SetFont(const TGraphFont& f)
    {
        StateChanging();
        m_font = f;
        FontChanged();
    }
    const TGraphFont& Font() const { return m_font; }

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Outline in the pen, inside filled with the brush when it is solid.
    virtual void Rectangle(int l, int t, int r, int b) = 0;
    virtual void FillRect(int l, int t, int r, int b, TColor color) = 0;
    virtual void Polygon(const std::vector<TPixPoint>& pts) = 0;
    // Lines and polygons through fractional positions; a canvas of whole
    // pixels takes the nearest ones.
    virtual void MoveToF(double x, double y) { MoveTo(Nearest(x), Nearest(y)); }
    virtual void LineToF(double x, double y) { LineTo(Nearest(x), Nearest(y)); }
    virtual void PolygonF(const std::vector<TFinePoint>& pts)
    {
        std::vector<TPixPoint> whole;
        for (const TFinePoint& p : pts)
            whole.push_back({Nearest(p.X), Nearest(p.Y)});
        Polygon(whole);
    }
    static int Nearest(double v) { return int(std::nearbyint(v)); }
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Text written upwards (rotated 90 degrees anticlockwise); (x, y) is the
    // top-left corner of the unrotated text, which ends up at bottom-left.
    virtual void TextOutUp(int x, int y, const QString& text) = 0;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    // A drawing step that cannot continue tells the user (a calendar date
    // that cannot be formed).
    virtual void ReportError(const QString& message) = 0;

protected:
    // Called before the pen, brush or font changes (a canvas that batches
    // lines draws them with the old pen here) and after.
    virtual void StateChanging() {}
    virtual void PenChanged() {}
    virtual void BrushChanged() {}
    virtual void FontChanged() {}

private:
    TColor m_penColor = clBlack;
    int m_penWidth = 1;
    bool m_brushSolid = false;
    TColor m_brushColor = clWhite;
    TGraphFont m_font;
};

} // namespace cx
