#include "dialogs/UPictureSize.h"

#include "graph/PictureLimits.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>


namespace cx {

TFrmPictureSize::TFrmPictureSize(QSize size, int dpi, QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmPictureSize"));
    setWindowTitle(QStringLiteral("Picture size"));
    auto* form = new QFormLayout;
    auto spin = [this](const char* name, int lo, int hi, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(lo, hi);
        s->setValue(value);
        connect(s, &QSpinBox::valueChanged, this, &TFrmPictureSize::ShowPixels);
        return s;
    };
    ISE_png_dpi = spin("ISE_png_dpi", MinDpi, MaxDpi, dpi);
    ISE_png_dpi->setSuffix(QStringLiteral(" dpi"));
    ISE_png_width = spin("ISE_png_width", 50, 5000, size.width());
    ISE_png_height = spin("ISE_png_height", 50, 5000, size.height());
    Lbl_png_pixels = new QLabel(this);
    Lbl_png_pixels->setObjectName(QStringLiteral("Lbl_png_pixels"));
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
    connect(BB_png, &QDialogButtonBox::accepted, this, [this] {
        if (SizeAllowed())
            accept();
    });
    connect(BB_png, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Lbl_png_too_large);
    layout->addWidget(BB_png);
    ShowPixels();
}

QSize TFrmPictureSize::PictureSize() const { return QSize(ISE_png_width->value(), ISE_png_height->value()); }

int TFrmPictureSize::Dpi() const { return ISE_png_dpi->value(); }

QSize TFrmPictureSize::PixelSize() const
{
    // As the picture is made: the logical size scaled by dpi / 96, rounded up.
    return PicturePixelSize(PictureSize(), Dpi());
}

bool TFrmPictureSize::SizeAllowed() const { return PictureSizeAllowed(PixelSize()); }

void TFrmPictureSize::ShowPixels()
{
    const QSize p = PixelSize();
    Lbl_png_pixels->setText(QStringLiteral("%1 × %2 pixels").arg(p.width()).arg(p.height()));
    const bool allowed = SizeAllowed();
    Lbl_png_too_large->setText(allowed ? QString() : PictureTooLargeText(p));
    Lbl_png_too_large->setVisible(!allowed);
    BB_png->button(QDialogButtonBox::Ok)->setEnabled(allowed);
}

} // namespace cx
