// The columns the import dialog proposes: only those whose names name the
// page's x quantity and one of its variables; nothing otherwise, and OK
// disabled while x or y is not chosen or holds no number in the rows read.
#include "dialogs/UMeasureImport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace cx {
namespace {

TMeasureImportPage LeafPage()
{
    TMeasureImportPage p;
    p.pageId = QStringLiteral("leaf");
    p.caption = QStringLiteral("Leaf");
    p.xOptions = QStringLiteral("x=ppf");
    p.xQuantity = QStringLiteral("PPF, \u00b5mol / m2.s");
    p.variables = {{QStringLiteral("gross"), QStringLiteral("Leaf gross photosynthesis"), QStringLiteral("\u00b5mol / m2.s")},
                   {QStringLiteral("net"), QStringLiteral("Leaf net photosynthesis"), QStringLiteral("\u00b5mol / m2.s")}};
    return p;
}

bool OkEnabled(const TFrmMeasureImport& d)
{
    return d.findChild<QDialogButtonBox*>(QStringLiteral("BB_measure"))->button(QDialogButtonBox::Ok)->isEnabled();
}

QComboBox* Box(const TFrmMeasureImport& d, const char* name) { return d.findChild<QComboBox*>(QString::fromLatin1(name)); }

// An instrument's export: sections of metadata before the data's own header.
const QString kInstrumentExport = QStringLiteral(
    "[Header]\nInstrument\tXR-6800\nDate\t2026-05-01\nOperator\tKM\nChamber area\t6\n[Data]\n"
    "obs\tPARi\tA\tTleaf\n1\t100\t4.1\t25\n2\t400\t12.2\t25\n3\t800\t17.9\t25\n");

TEST(MeasureImportColumns, ProposedOnlyWhereTheNamesSaySo)
{
    struct Case {
        const char* name;
        QString text;
        int skip; // -1: as the dialog finds it
        const char* x; // "" : nothing proposed
        const char* y;
        const char* variable; // nullptr: not proposed
    };
    const Case cases[] = {
        // The metadata's first line as a header names nothing of the page.
        {"instrument export from its first line", kInstrumentExport, 0, "", "", nullptr},
        // From the data's header, found by itself: the light column, and "A"
        // as gas-exchange systems name net assimilation.
        {"instrument export", kInstrumentExport, -1, "PARi", "A", "net"},
        {"instrument data", kInstrumentExport, 6, "PARi", "A", "net"},
        // A column of text is never proposed.
        {"text column", QStringLiteral("PPF,A,Qin\nlow,1,100\nhigh,2,400\n"), 0, "Qin", "A", "net"},
        // Numbers before the page's columns are not taken for them.
        {"spreadsheet", QStringLiteral("plant,rep,PPF,Pnet\n1,1,100,3.5\n1,2,400,11\n"), 0, "PPF", "Pnet", "net"},
        {"unnamed columns", QStringLiteral("plant,rep,value\n1,1,100\n1,2,400\n"), 0, "", "", "gross"},
        {"leaf example", QStringLiteral("PPF,A_gross,sd\n100,5,0.4\n400,12,0.4\n"), 0, "PPF", "A_gross", "gross"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TFrmMeasureImport d(LeafPage(), {});
        d.SetText(k.text, QStringLiteral("clipboard"));
        if (k.skip >= 0)
            d.findChild<QSpinBox*>(QStringLiteral("SE_measure_skip"))->setValue(k.skip);
        EXPECT_EQ(Box(d, "CB_measure_x")->currentText(), QString::fromLatin1(k.x));
        EXPECT_EQ(Box(d, "CB_measure_y")->currentText(), QString::fromLatin1(k.y));
        if (k.variable)
            EXPECT_EQ(Box(d, "CB_measure_variable")->currentData().toString(), QString::fromLatin1(k.variable));
        const bool both = *k.x && *k.y;
        EXPECT_EQ(OkEnabled(d), both) << d.Reason().toStdString();
        if (!both) {
            EXPECT_TRUE(d.Reason().startsWith(QStringLiteral("Choose the column"))) << d.Reason().toStdString();
            EXPECT_TRUE(d.Series().points.empty());
        }
    }
}

TEST(MeasureImportColumns, OkWaitsForNumbersInBothChosenColumns)
{
    TFrmMeasureImport d(LeafPage(), {});
    d.SetText(kInstrumentExport, QStringLiteral("clipboard"));
    d.findChild<QSpinBox*>(QStringLiteral("SE_measure_skip"))->setValue(6);
    QComboBox* y = Box(d, "CB_measure_y");
    y->setCurrentIndex(y->findText(QStringLiteral("A")));
    ASSERT_TRUE(OkEnabled(d)) << d.Reason().toStdString();
    EXPECT_EQ(d.Series().points.size(), 3u);
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Lbl_measure_reason"))->text(),
              QStringLiteral("3 points will be imported for Set 1."));

    // Without the skipped lines, "Column 2" holds only text in the rows read.
    TFrmMeasureImport e(LeafPage(), {});
    e.SetText(QStringLiteral("[Header]\nInstrument\tXR-6800\n1\tnone\n2\tnone\n"), QStringLiteral("clipboard"));
    Box(e, "CB_measure_x")->setCurrentIndex(0);
    Box(e, "CB_measure_y")->setCurrentIndex(1);
    EXPECT_FALSE(OkEnabled(e));
    EXPECT_TRUE(e.Reason().contains(QStringLiteral("\"Column 2\" holds no numbers"))) << e.Reason().toStdString();

    const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        TFrmMeasureImport f(LeafPage(), {});
        f.SetText(kInstrumentExport, QStringLiteral("licor.txt"));
        f.show();
        f.grab().save(dir + "/measure_import_instrument.png");
        d.show();
        d.grab().save(dir + "/measure_import_chosen.png");
    }
}

// The whole layout of such an export (group row, units row, columns named
// alike, text cells) imports with no option set.
TEST(MeasureImportColumns, AnExportWithGroupsAndUnitsImportsWithNoOptions)
{
    TFrmMeasureImport d(LeafPage(), {});
    d.SetText(QStringLiteral("[Header]\nInstrument\tXR-6800\nChamber area\t6\n[Data]\n"
                             "Sys\tSys\tSys\tGasEx\tMeas\tMeas\n"
                             "time\thhmmss\ttime\tA\tQin\tTleaf\n"
                             "s\t\ts\t\u00b5mol m\u207b\u00b2 s\u207b\u00b9\t\u00b5mol m\u207b\u00b2 s\u207b\u00b9\t\u00b0C\n"
                             "10\t09:00:10\t5\t4.1\t100\t25\n20\t09:00:20\t15\t12.2\t400\t25\n"),
              QStringLiteral("export.txt"));
    EXPECT_EQ(Box(d, "CB_measure_x")->currentText(), QStringLiteral("Qin"));
    EXPECT_EQ(Box(d, "CB_measure_y")->currentText(), QStringLiteral("A"));
    ASSERT_TRUE(OkEnabled(d)) << d.Reason().toStdString();
    EXPECT_EQ(d.Series().points.size(), 2u);
    EXPECT_TRUE(d.Note().contains(QStringLiteral("time (2)"))) << d.Note().toStdString();
    auto* preview = d.findChild<QTableWidget*>(QStringLiteral("Tbl_measure_preview"));
    EXPECT_EQ(preview->horizontalHeaderItem(5)->text(), QStringLiteral("Tleaf\n\u00b0C"));

    // Each point at its row's leaf temperature, and only the rows chosen.
    QComboBox* t = Box(d, "CB_measure_cond_temperature");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->currentText(), QStringLiteral("(the set's)"));
    t->setCurrentIndex(t->findText(QStringLiteral("Tleaf")));
    auto* where = d.findChild<QLineEdit*>(QStringLiteral("Ed_measure_where"));
    where->setText(QStringLiteral("Qin=200..500"));
    ASSERT_TRUE(OkEnabled(d)) << d.Reason().toStdString();
    ASSERT_EQ(d.Series().points.size(), 1u);
    EXPECT_EQ(d.Series().points[0].at.temperature, 25);
    EXPECT_EQ(d.Series().conditions, (QList<TConditionColumn>{{QStringLiteral("Tleaf"), QStringLiteral("temperature")}}));
    EXPECT_EQ(d.Series().where, QStringList{QStringLiteral("Qin=200..500")});
    where->setText(QStringLiteral("nosuch=1"));
    EXPECT_FALSE(OkEnabled(d));
    EXPECT_TRUE(d.Reason().contains(QStringLiteral("nosuch"))) << d.Reason().toStdString();
    where->setText(QStringLiteral("Qin=200..500"));
    const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        d.show();
        d.grab().save(dir + "/measure_import_export.png");
    }
}

} // namespace
} // namespace cx
