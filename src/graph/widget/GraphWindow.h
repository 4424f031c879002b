#pragma once
// TGraphWindow: a graph of a page in a resizable window of its own. It shows
// a copy of the source graph's data and takes a fresh copy whenever the
// source draws, until it is closed. The plot area grows with the window; the
// fonts keep their point sizes. The user zooms with a dragged rectangle or
// the mouse wheel, pans with the middle button, types axis limits, and reads
// x and each curve's y under the mouse.

#include "graph/GraphData.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QRubberBand;

namespace cx {

class TKVGraph2;

// Axis limits as the user sets them; a step of 0 is chosen from the span.
struct TAxisLimits {
    float xMn = 0, xMx = 1, xIncr = 0;
    float yMn = 0, yMx = 1, yIncr = 0;
};

class TGraphWindow : public QWidget {
    Q_OBJECT
public:
    // source: the page's graph; the window is a top-level window over parent.
    explicit TGraphWindow(TKVGraph2* source, QWidget* parent = nullptr);
    ~TGraphWindow() override;

    TKVGraph2* Graph() const { return m_graph; }
    // A command button beside "Reset zoom" and "Axis limits..." (the
    // program's own: saving and printing what the window shows).
    QPushButton* AddButton(const QString& text, const QString& objectName);
    TKVGraph2* Source() const { return m_source; }

    // Takes the source's data again (keeping the user's limits) and draws.
    void Follow();

    // User limits on both axes, kept across the source's redraws until
    // ResetZoom.
    void SetAxisLimits(const TAxisLimits& l);
    bool HasAxisLimits() const { return m_hasLimits; }
    TAxisLimits AxisLimits() const { return m_limits; }
    // The limits of the axes drawn last.
    TAxisLimits ShownLimits() const;
    void ResetZoom();
    // "Axis limits...": a dialog with the shown limits; OK applies them.
    void EditAxisLimits();

    // Data value at a pixel of the graph and back (the plot's last layout).
    double DataX(double px) const;
    double DataY(double py) const;

    // The read-out at the mouse's x: one row per curve in the key.
    struct TReadout {
        int Curve = 0;
        QString Key;
        int Set = 1; // the second plotted set's curves are dashed
        QString SetLabel;
        float Y = 0;
    };
    float CrosshairX() const { return m_crossX; }
    const std::vector<TReadout>& Crosshair() const { return m_readout; }
    QString ReadoutText() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Redraw();
    void UpdateCrosshair(int px);
    // Zoom by factor f (< 1 narrows) about the data point (cx, cy).
    void ZoomAbout(double cx, double cy, double f);

    QPointer<TKVGraph2> m_source;
    TKVGraph2* m_graph = nullptr;
    QLabel* m_readoutLabel = nullptr;
    QRubberBand* m_band = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    bool m_hasLimits = false;
    TAxisLimits m_limits;
    // Mouse state: rectangle zoom from m_pressPos, pan from m_panStart.
    bool m_dragZoom = false, m_panning = false;
    QPoint m_pressPos;
    TAxisLimits m_panStart;
    float m_crossX = 0;
    int m_crossPx = -1; // the read-out's pixel column, -1: none yet
    std::vector<TReadout> m_readout;
};

} // namespace cx
