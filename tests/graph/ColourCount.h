#pragma once
// Pixels of a picture within a small distance of a curve's colour, for tests
// that check a drawing shows its curves.

#include "graph/PainterCanvas.h"

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace cx::test {

inline int CountColour(const QImage& img, TColor c)
{
    const QColor want = TPainterCanvas::ToQColor(c);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - want.red()) + std::abs(p.green() - want.green()) + std::abs(p.blue() - want.blue()) < 30)
                ++n;
        }
    return n;
}

} // namespace cx::test
