#pragma once
// The size and resolution of a graph saved as a PNG picture: the width and
// height in logical pixels (1/96 inch, the unit the graph is laid out in)
// and the dots per inch the picture is made at. A 390 x 340 graph at 300 dpi
// is 1219 x 1063 pixels with the fonts at their size in points. A picture of
// more than 100 megapixels is not made: the dialog says so under the size
// and keeps OK disabled until the size or resolution is lowered.

#include <QDialog>
#include <QSize>

class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace cx {

class TFrmPictureSize : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinDpi = 96;
    static constexpr int MaxDpi = 600;

    TFrmPictureSize(QSize size, int dpi, QWidget* owner = nullptr);

    QSize PictureSize() const;
    int Dpi() const;
    // The picture's size in pixels at the chosen resolution.
    QSize PixelSize() const;
    // Whether the picture is within the pixels a picture may have.
    bool SizeAllowed() const;

private:
    void ShowPixels();

    QSpinBox* ISE_png_dpi = nullptr;
    QSpinBox* ISE_png_width = nullptr;
    QSpinBox* ISE_png_height = nullptr;
    QLabel* Lbl_png_pixels = nullptr;
    QLabel* Lbl_png_too_large = nullptr;
    QDialogButtonBox* BB_png = nullptr;
};

} // namespace cx
