// The PNG picture size dialog: sizes whose pixels stay within the bound are
// accepted; beyond it the dialog says why and keeps OK disabled.
#include "dialogs/UPictureSize.h"
#include "graph/PictureLimits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace cx {
namespace {

TEST(PictureSize, OkOnlyWithinTheBoundOnPixels)
{
    struct Case {
        int width, height, dpi;
        bool allowed;
    };
    // 5000 x 5000 at 600 dpi is 31250 x 31250 pixels, 976.6 megapixels;
    // 1600 x 1600 at 600 dpi is exactly 10000 x 10000.
    for (const Case& k : {Case{390, 340, 300, true}, Case{1600, 1600, 600, true}, Case{1601, 1600, 600, false},
                          Case{5000, 5000, 600, false}, Case{5000, 5000, 96, true}})
    {
        SCOPED_TRACE(testing::Message() << k.width << " x " << k.height << " at " << k.dpi);
        TFrmPictureSize d(QSize(390, 340), 96);
        d.findChild<QSpinBox*>("ISE_png_width")->setValue(k.width);
        d.findChild<QSpinBox*>("ISE_png_height")->setValue(k.height);
        d.findChild<QSpinBox*>("ISE_png_dpi")->setValue(k.dpi);
        QPushButton* ok = d.findChild<QDialogButtonBox*>("BB_png")->button(QDialogButtonBox::Ok);
        auto* note = d.findChild<QLabel*>("Lbl_png_too_large");
        ASSERT_TRUE(ok && note);
        EXPECT_EQ(ok->isEnabled(), k.allowed);
        EXPECT_EQ(d.SizeAllowed(), k.allowed);
        EXPECT_EQ(note->text().contains("100 megapixels"), !k.allowed) << note->text().toStdString();
        // OK pressed anyway (a key, a script) does not accept a size refused.
        QMetaObject::invokeMethod(d.findChild<QDialogButtonBox*>("BB_png"), "accepted");
        EXPECT_EQ(d.result() == QDialog::Accepted, k.allowed);
    }
}

// A style chosen brings its size and resolution: the journal's column is
// 85 x 60 mm, 2008 x 1417 pixels at 600 dpi, and the typed size is not its.
TEST(PictureSize, StyleBringsItsSizeAndResolution)
{
    TFrmPictureSize d(QSize(390, 340), 96, nullptr,
                      QStringLiteral("name=Poster;width-mm=400;height-mm=300;dpi=150"));
    auto* style = d.findChild<QComboBox*>("CB_png_style");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->currentText(), QStringLiteral("Screen"));
    EXPECT_EQ(style->findText(QStringLiteral("Poster")), 5);
    style->setCurrentIndex(style->findText(QStringLiteral("Journal, one column (85 mm)")));
    EXPECT_EQ(d.Dpi(), 600);
    EXPECT_EQ(d.PixelSize(), QSize(2008, 1417));
    EXPECT_FALSE(d.findChild<QSpinBox*>("ISE_png_width")->isEnabled());
    EXPECT_EQ(d.findChild<QLabel*>("Lbl_png_pixels")->text(), QStringLiteral("2008 × 1417 pixels"));
    EXPECT_EQ(d.Style().name, QStringLiteral("Journal, one column (85 mm)"));
    style->setCurrentIndex(0);
    EXPECT_TRUE(d.findChild<QSpinBox*>("ISE_png_width")->isEnabled());
    d.findChild<QSpinBox*>("ISE_png_dpi")->setValue(300);
    EXPECT_EQ(d.PixelSize(), QSize(1219, 1063)); // the typed 390 x 340 at 300 dpi as before
}

TEST(PictureSize, PictureWrittenOnRequest)
{
    const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set CHLORVEX_SHOTS to a folder to write the picture";
    QDir().mkpath(dir);
    TFrmPictureSize d(QSize(5000, 5000), 600);
    d.show();
    d.grab().save(dir + "/picture_size_too_large.png");
    TFrmPictureSize fine(QSize(390, 340), 300);
    fine.show();
    fine.grab().save(dir + "/picture_size.png");
}

} // namespace
} // namespace cx
