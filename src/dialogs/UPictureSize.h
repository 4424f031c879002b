#pragma once
// The size and resolution of a graph saved as a PNG picture: the width and
// height in logical pixels (1/96 inch, the unit the graph is laid out in)
// and the dots per inch the picture is made at. A 390 x 340 graph at 300 dpi
// is 1219 x 1063 pixels with the fonts at their size in points. A picture of
// more than 100 megapixels is not made: the dialog says so under the size
// and keeps OK disabled until the size or resolution is lowered.
//
// The dialog offers the figure styles (the presets and the user's own from
// the options store's text): "Screen" keeps the graph's look at the size
// typed; another style gives its size, fonts, palette and resolution (the
// resolution can still be changed).

#include "graph/FigureStyle.h"

#include <QDialog>
#include <QSize>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace cx {

class TFrmPictureSize : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinDpi = 96;
    static constexpr int MaxDpi = 600;

    TFrmPictureSize(QSize size, int dpi, QWidget* owner = nullptr, const QString& userStyles = {});

    QSize PictureSize() const;
    int Dpi() const;
    // The picture's size in pixels at the chosen resolution.
    QSize PixelSize() const;
    // Whether the picture is within the pixels a picture may have.
    bool SizeAllowed() const;
    // The chosen style with the chosen resolution; "Screen" with the size
    // typed.
    TFigureStyle Style() const;

private:
    void ShowPixels();

    void StyleChosen();

    QList<TFigureStyle> m_styles;
    QComboBox* CB_png_style = nullptr;
    QSpinBox* ISE_png_dpi = nullptr;
    QSpinBox* ISE_png_width = nullptr;
    QSpinBox* ISE_png_height = nullptr;
    QLabel* Lbl_png_pixels = nullptr;
    QLabel* Lbl_png_too_large = nullptr;
    QDialogButtonBox* BB_png = nullptr;
};

} // namespace cx
