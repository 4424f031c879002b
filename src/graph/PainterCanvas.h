#pragma once
// The QPainter face of the graph canvas, and the graph's outputs: the vector
// picture shown on the screen, and the SVG and PNG placed on the clipboard.

#include "graph/GraphCanvas.h"
#include "graph/GraphData.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPicture>
#include <QPolygon>
#include <functional>
#include <vector>

class QPainter;

namespace cx {

class TPainterCanvas : public TGraphCanvas {
public:
    // onError is told of a step that cannot go on (the widget shows a
    // message box); without it the message is ignored.
    explicit TPainterCanvas(QPainter& p, std::function<void(const QString&)> onError = {});
    ~TPainterCanvas() override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int l, int t, int r, int b) override;
    void FillRect(int l, int t, int r, int b, TColor color) override;
    void Polygon(const std::vector<TPixPoint>& pts) override;
    void MoveToF(double x, double y) override;
    void LineToF(double x, double y) override;
    void PolygonF(const std::vector<TFinePoint>& pts) override;
    void TextOut(int x, int y, const QString& text) override;
    void TextOutUp(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    void ReportError(const QString& message) override;

    // Draws any pending polyline; called before every other operation.
    void Flush();

    // Font sizes are points at 96 pixels per inch, set as pixel sizes so
    // that the picture looks the same on every device.
    static QFont ToQFont(const TGraphFont& f);
    static QColor ToQColor(TColor c);

protected:
    void StateChanging() override { Flush(); }
    void FontChanged() override;

private:
    QPainter& m_p;
    std::function<void(const QString&)> m_onError;
    QFont m_qfont;
    // Lines drawn since the last change of pen, brush or font: one polyline
    // per MoveTo, all stroked together on the next change.
    std::vector<QPolygon> m_paths;
    QPoint m_pos;
    bool m_open = false; // the last path ends at m_pos and LineTo extends it
    // The same for lines through fractional positions.
    std::vector<QPolygonF> m_finePaths;
    QPointF m_finePos;
    bool m_fineOpen = false;
    // Half-pixel shift that puts odd-width lines on pixel centres.
    double Offset() const;
    void ApplyPen();
};

// Makes sure a font named "Arial" resolves to its metric-compatible
// replacement where Arial itself is not installed.
void EnsureGraphFonts();

// One drawing of g at W x H for the screen (grDevice 0) or the clipboard (1).
QPicture RenderGraphPicture(TGraphData& g, int W, int H, int grDevice,
                            std::function<void(const QString&)> onError = {});
// A picture of background and frame only.
QPicture RenderEmptyPicture(const TGraphData& g, int W, int H);
// SVG whose width, height and viewBox are the picture's W x H pixels.
QByteArray PictureToSvg(const QPicture& pic, int W, int H, const QString& title = QString());
// The picture on white at W x H logical pixels; with a device pixel ratio
// above 1 the image has that many times the pixels (a 2x screen copies a
// 390 x 340 graph as 780 x 680) and carries the ratio. More pixels than
// kMaxPicturePixels (graph/PictureLimits.h) throw std::length_error.
QImage PictureToImage(const QPicture& pic, int W, int H, qreal devicePixelRatio = 1.0);
QByteArray ImageToPng(const QImage& img);

} // namespace cx
