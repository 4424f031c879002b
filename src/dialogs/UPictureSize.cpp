#include "dialogs/UPictureSize.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("BB_png"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    ShowPixels();
}

QSize TFrmPictureSize::PictureSize() const { return QSize(ISE_png_width->value(), ISE_png_height->value()); }

int TFrmPictureSize::Dpi() const { return ISE_png_dpi->value(); }

QSize TFrmPictureSize::PixelSize() const
{
    // As the picture is made: the logical size scaled by dpi / 96, rounded up.
    const double scale = Dpi() / 96.0;
    return QSize(int(std::ceil(PictureSize().width() * scale)), int(std::ceil(PictureSize().height() * scale)));
}

void TFrmPictureSize::ShowPixels()
{
    const QSize p = PixelSize();
    Lbl_png_pixels->setText(QStringLiteral("%1 × %2 pixels").arg(p.width()).arg(p.height()));
}

} // namespace cx
