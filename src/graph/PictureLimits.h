#pragma once
// The largest bitmap the graph makes (a PNG file or the clipboard's PNG):
// 100 megapixels, 400 MB in memory at four bytes a pixel. Sizes inside each
// control's range can multiply past it (10000 x 10000 logical pixels at
// 600 dpi is 62500 x 62500 pixels, 15.6 GB), so the bound is on the pixels.

#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>

namespace cx {

inline constexpr double kMaxPicturePixels = 100e6;

// The pixels of a picture of size logical pixels (1/96 inch) at dpi, as the
// PNG writer makes it: each side scaled by dpi / 96 and rounded up.
inline QSize PicturePixelSize(QSize size, double dpi)
{
    const double scale = dpi / 96.0;
    auto side = [scale](int v) { return int(std::min(std::ceil(v * scale), 2e9)); };
    return QSize(side(size.width()), side(size.height()));
}

inline double PicturePixels(QSize pixels) { return double(pixels.width()) * double(pixels.height()); }

inline bool PictureSizeAllowed(QSize pixels) { return PicturePixels(pixels) <= kMaxPicturePixels; }

// Why a picture of pixels is not made, in one sentence.
inline QString PictureTooLargeText(QSize pixels)
{
    return QStringLiteral("A picture of %1 × %2 pixels (%3 megapixels) is larger than the %4 megapixels a picture "
                          "may have; choose a smaller size or resolution.")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(QString::number(PicturePixels(pixels) / 1e6, 'f', 1))
        .arg(QString::number(kMaxPicturePixels / 1e6, 'f', 0));
}

} // namespace cx
