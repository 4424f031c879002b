// The import dialog on bad and awkward tables: every row that cannot be read
// is listed with its line number and left out, and OK stays disabled with
// the reason shown while no point can be read.
#include "dialogs/UMeasureImport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace cx::test {
namespace {

TMeasureImportPage LeafPage()
{
    TMeasureImportPage p;
    p.pageId = QStringLiteral("leaf");
    p.caption = QStringLiteral("Leaf");
    p.xOptions = QStringLiteral("x=ppf");
    p.xQuantity = QStringLiteral("PPF, \u00b5mol / m2.s");
    p.variables = {{QStringLiteral("gross"), QStringLiteral("Leaf gross photosynthesis"), QStringLiteral("\u00b5mol / m2.s")}};
    return p;
}

bool OkEnabled(const TFrmMeasureImport& d)
{
    return d.findChild<QDialogButtonBox*>(QStringLiteral("BB_measure"))->button(QDialogButtonBox::Ok)->isEnabled();
}

QStringList Listed(const TFrmMeasureImport& d)
{
    QStringList l;
    auto* list = d.findChild<QListWidget*>(QStringLiteral("Lst_measure_rejected"));
    for (int k = 0; k < list->count(); ++k)
        l << list->item(k)->text();
    return l;
}

struct FileCase {
    const char* name;
    QByteArray bytes;
    qint64 size; // > 0: a file of this size (sparse)
    const char* reason;
};

class MeasureImportFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(MeasureImportFiles, AreRefusedWithAClearReason)
{
    const FileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    if (c.size > 0) {
        ASSERT_TRUE(f.resize(c.size));
    }
    f.close();
    TFrmMeasureImport d(LeafPage(), {});
    d.LoadFile(path);
    EXPECT_FALSE(OkEnabled(d));
    EXPECT_TRUE(d.Series().points.empty());
    EXPECT_TRUE(d.Reason().contains(QString::fromUtf8(c.reason))) << d.Reason().toStdString();
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Lbl_measure_reason"))->text(), d.Reason());
}

INSTANTIATE_TEST_SUITE_P(
    Bad, MeasureImportFiles,
    ::testing::Values(FileCase{"empty.csv", {}, 0, "is empty"},
                      FileCase{"notes.txt", "These plants were watered\non Monday and Friday.\n", 0,
                               "No row of the table has a number"},
                      FileCase{"picture.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 12), 0, "binary data"},
                      FileCase{"huge.csv", "x,y\n1,2\n", 50LL * 1024 * 1024, "too large"}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.name);
        return n.left(n.indexOf('.')).toStdString();
    });

TEST(MeasureImport, RowsThatDoNotParseAreListedWithTheirLinesAndLeftOut)
{
    TFrmMeasureImport d(LeafPage(), {});
    d.SetText(QStringLiteral("Instrument 6400\nDate 2026-05-01\nPPF,A,sd\n100,5,0.4\n200,NaN,0.4\n"
                             "300,inf,0.4\n400,abc,0.4\n500,,0.4\n600,0,0.4\n700,9,0\n"),
              QStringLiteral("clipboard"));
    d.findChild<QSpinBox*>(QStringLiteral("SE_measure_skip"))->setValue(2);
    // "A" does not name the page's variable: the user chooses it.
    auto* y = d.findChild<QComboBox*>(QStringLiteral("CB_measure_y"));
    y->setCurrentIndex(y->findText(QStringLiteral("A")));
    ASSERT_TRUE(OkEnabled(d)) << d.Reason().toStdString();
    // The column named "sd" is taken as the standard deviations; without
    // it, a measured 0 is a point, never a gap.
    auto* sd = d.findChild<QComboBox*>(QStringLiteral("CB_measure_sd"));
    EXPECT_EQ(sd->currentText(), "sd");
    sd->setCurrentIndex(0);
    ASSERT_EQ(d.Series().points.size(), 3u);
    EXPECT_EQ(d.Series().points[1].x, 600);
    EXPECT_EQ(d.Series().points[1].y, 0);
    QStringList lines;
    for (const TRejectedRow& r : d.Rejected())
        lines << QString::number(r.line);
    EXPECT_EQ(lines, (QStringList{"5", "6", "7", "8"}));
    const QStringList listed = Listed(d);
    ASSERT_EQ(listed.size(), 4);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Line 5: "))) << listed[0].toStdString();

    // With the SD column, the SD of 0 leaves line 10 out too.
    sd->setCurrentIndex(sd->findText(QStringLiteral("sd")));
    EXPECT_EQ(d.Series().points.size(), 2u);
    EXPECT_EQ(d.Rejected().size(), 5);
    EXPECT_EQ(d.Series().sdColumn, "sd");
    EXPECT_EQ(d.Series().page, "leaf");
    EXPECT_EQ(d.Series().xOptions, "x=ppf");
}

TEST(MeasureImport, ScaleFactorSemicolonTablesAndTheSet)
{
    TMeasureImportPage page = LeafPage();
    page.set = 2;
    TFrmMeasureImport d(page, {});
    // Semicolons: the decimal mark is a comma.
    d.SetText(QStringLiteral("ppf;gross\n0,1;1,5\n0,2;2,5\n"), QStringLiteral("clipboard"));
    d.findChild<QDoubleSpinBox*>(QStringLiteral("SE_measure_xscale"))->setValue(1000);
    ASSERT_TRUE(OkEnabled(d)) << d.Reason().toStdString();
    EXPECT_EQ(d.Series().set, 2);
    ASSERT_EQ(d.Series().points.size(), 2u);
    EXPECT_DOUBLE_EQ(d.Series().points[0].x, 100);
    EXPECT_DOUBLE_EQ(d.Series().points[1].y, 2.5);
    EXPECT_EQ(d.Series().xScale, 1000);
    EXPECT_EQ(d.Series().source, "clipboard");
}

} // namespace
} // namespace cx::test
