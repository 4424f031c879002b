/*
 * Collects a PNG picture's style, resolution and logical size, and shows the resulting pixel size
 * as the user edits. The styles are the presets followed by the user's styles read from
 * userStyles, and the style box's index points straight into m_styles. Each spin box and the style
 * box lead to ShowPixels. ShowPixels recomputes PixelSize through Style, then sets the pixel
 * label, the too-large warning and whether OK is enabled. The accepted handler checks SizeAllowed
 * again before closing.
 */
#include "dialogs/UPictureSize.h"

#include "graph/PictureLimits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>


namespace cx {

TFrmPictureSize::TFrmPictureSize(QSize size, int dpi, QWidget* owner, const QString& userStyles)
    : QDialog(owner)
{
    // Presets come first, so index 0 is the first preset, which is also the fallback used by Style
    // and StyleChosen.
    m_styles = FigureStylePresets();
    m_styles << UserFigureStyles(userStyles);
    setObjectName(QStringLiteral("FrmPictureSize"));
    setWindowTitle(QStringLiteral("Picture size"));
    auto* form = new QFormLayout;
    auto spin = [this](const char* name, int lo, int hi, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(lo, hi);
        s->setValue(value);
        // Recomputing on every change keeps the label and OK's enabled state in step with the
        // three spin boxes.
        connect(s, &QSpinBox::valueChanged, this, &TFrmPictureSize::ShowPixels);
        return s;
    };
    // The lambda sets the range before the value, so a dpi outside 96..600 from the caller is
    // clamped by QSpinBox to the nearest bound.
    ISE_png_dpi = spin("ISE_png_dpi", MinDpi, MaxDpi, dpi);
    ISE_png_dpi->setSuffix(QStringLiteral(" dpi"));
    ISE_png_width = spin("ISE_png_width", 50, 5000, size.width());
    ISE_png_height = spin("ISE_png_height", 50, 5000, size.height());
    Lbl_png_pixels = new QLabel(this);
    Lbl_png_pixels->setObjectName(QStringLiteral("Lbl_png_pixels"));
    CB_png_style = new QComboBox(this);
    CB_png_style->setObjectName(QStringLiteral("CB_png_style"));
    for (const TFigureStyle& st : m_styles)
        CB_png_style->addItem(st.name);
    // The box is connected only after it is filled, so the items added above do not call
    // StyleChosen. The spin boxes therefore keep the caller's size and dpi until the user picks a
    // style.
    connect(CB_png_style, &QComboBox::currentIndexChanged, this, &TFrmPictureSize::StyleChosen);
    form->addRow(QStringLiteral("Style:"), CB_png_style);
    form->addRow(QStringLiteral("Resolution:"), ISE_png_dpi);
    form->addRow(QStringLiteral("Width (pixels at 96 dpi):"), ISE_png_width);
    form->addRow(QStringLiteral("Height (pixels at 96 dpi):"), ISE_png_height);
    form->addRow(QStringLiteral("Picture:"), Lbl_png_pixels);
    Lbl_png_too_large = new QLabel(this);
    Lbl_png_too_large->setObjectName(QStringLiteral("Lbl_png_too_large"));
    Lbl_png_too_large->setWordWrap(true);
    Lbl_png_too_large->setStyleSheet(QStringLiteral("color: #b00000"));
    BB_png = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BB_png->setObjectName(QStringLiteral("BB_png"));
    // OK accepts only if the size passes again at the moment of acceptance, not only through OK's
    // enabled state.
    connect(BB_png, &QDialogButtonBox::accepted, this, [this] {
        if (SizeAllowed())
            accept();
    });
    connect(BB_png, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Lbl_png_too_large);
    layout->addWidget(BB_png);
    // Sets the pixel label, warning and OK state for the initial values before the dialog is
    // shown.
    ShowPixels();
}

QSize TFrmPictureSize::PictureSize() const { return QSize(ISE_png_width->value(), ISE_png_height->value()); }

int TFrmPictureSize::Dpi() const { return ISE_png_dpi->value(); }

QSize TFrmPictureSize::PixelSize() const
{
    // As the picture is made: the logical size scaled by dpi / 96, rounded
    // up; a style sized in millimetres has mm x dpi / 25.4 pixels.
    return StylePixelSize(Style(), PictureSize());
}

TFigureStyle TFrmPictureSize::Style() const
{
    // currentIndex is -1 in an empty box; std::max makes it 0, and QList::value returns the first
    // preset for an index out of range. The style's own dpi is then overwritten by the spin box,
    // so the user's resolution always wins.
    TFigureStyle st = m_styles.value(std::max(0, CB_png_style->currentIndex()), FigureStylePresets().front());
    st.dpi = Dpi();
    return st;
}

void TFrmPictureSize::StyleChosen()
{
    const TFigureStyle st = m_styles.value(std::max(0, CB_png_style->currentIndex()), FigureStylePresets().front());
    // The typed size serves the graph's own look; a style brings its size.
    const bool ownSize = st.optionsLook || !((st.widthMm > 0 && st.heightMm > 0) || (st.widthPx > 0 && st.heightPx > 0));
    ISE_png_width->setEnabled(ownSize);
    ISE_png_height->setEnabled(ownSize);
    // Only styles with their own look load their dpi; it can still be changed afterwards.
    // ShowPixels is called explicitly because setValue emits nothing when the dpi is unchanged,
    // while the size may have changed.
    if (!st.optionsLook)
        ISE_png_dpi->setValue(st.dpi);
    ShowPixels();
}

bool TFrmPictureSize::SizeAllowed() const { return PictureSizeAllowed(PixelSize()); }

void TFrmPictureSize::ShowPixels()
{
    const QSize p = PixelSize();
    Lbl_png_pixels->setText(QStringLiteral("%1 × %2 pixels").arg(p.width()).arg(p.height()));
    const bool allowed = SizeAllowed();
    // The warning text exists only while the size is refused, and the label is hidden otherwise.
    Lbl_png_too_large->setText(allowed ? QString() : PictureTooLargeText(p));
    Lbl_png_too_large->setVisible(!allowed);
    BB_png->button(QDialogButtonBox::Ok)->setEnabled(allowed);
}

} // namespace cx
