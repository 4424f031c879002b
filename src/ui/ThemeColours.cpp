#include "ui/ThemeColours.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace cx {

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Watches one widget for a palette it did not set itself (a theme change
// reaches every widget as a change of the palette it inherits) and then
// recolours from the event loop, once the whole window has the new palette.
// The recolouring's own palette changes are not followed. Owned by the widget.
class TPaletteFollower : public QObject {
public:
    TPaletteFollower(QWidget* w, std::function<void()> recolour) : QObject(w), m_recolour(std::move(recolour))
    {
        w->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::PaletteChange && watched == parent() && !m_busy && !m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_queued = false;
                    m_busy = true;
                    m_recolour();
                    m_busy = false;
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_recolour;
    bool m_busy = false;
    bool m_queued = false;
};

} // namespace

double RelativeLuminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor AlertTextColour(const QPalette& pal)
{
    const QColor background = pal.color(QPalette::Button);
    const QColor dark(192, 0, 0), light(255, 128, 128);
    return ContrastRatio(dark, background) >= ContrastRatio(light, background) ? dark : light;
}

void FollowPaletteChanges(QWidget* w, std::function<void()> recolour)
{
    new TPaletteFollower(w, std::move(recolour));
}

} // namespace cx
