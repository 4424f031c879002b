// Moving values between record fields and controls, label formatting and the
// bold selected page of a tree.

#include "controls/KVTranVal.h"
#include "QtPrint.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <ostream>

using namespace cx;

namespace {

class TranValTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(TranValTest, IntFieldIsClampedToTheLimitsOnTheWayBack)
{
    TISpinEdit spin;
    spin.SetMinValue(6);
    spin.SetMaxValue(20);
    spin.setText(QStringLiteral("25"));   // typed, not yet left
    int field = 0;
    // The last argument is the scale, and false moves the value from the box to the field. The
    // typed text is limited to the box's range here: "25" is stored as 20 and "2" as 6.
    TransferIntField(field, spin, false, 1);
    EXPECT_EQ(field, 20);
    spin.setText(QStringLiteral("2"));
    TransferIntField(field, spin, false, 1);
    EXPECT_EQ(field, 6);
}

TEST_F(TranValTest, IntFieldRoundsHalvesToEven)
{
    TISpinEdit spin;
    const struct {
        int field;
        float scale;
        const char* shown;
    } to[] = {{5, 0.5f, "2"}, {7, 0.5f, "4"}, {-5, 0.5f, "-2"}, {12, 100, "1200"}};
    for (const auto& r : to) {
        int field = r.field;
        TransferIntField(field, spin, true, r.scale);
        EXPECT_EQ(spin.text(), r.shown) << r.field << " x " << r.scale;
    }
    const struct {
        const char* shown;
        float scale;
        int field;
    } back[] = {{"5", 2, 2}, {"7", 2, 4}, {"1200", 100, 12}};
    for (const auto& r : back) {
        spin.setText(QString::fromLatin1(r.shown));
        // The field starts at -1, so a row passes only if the transfer really wrote it.
        int field = -1;
        TransferIntField(field, spin, false, r.scale);
        EXPECT_EQ(field, r.field) << r.shown << " / " << r.scale;
    }
}

TEST_F(TranValTest, FloatFieldInAnIntegerBoxAtPercentScale)
{
    TISpinEdit spin;
    spin.SetMinValue(0);
    spin.SetMaxValue(100);
    float field = 0.75f;
    // Writing shows 0.75 x 100 = 75, and reading 75 / 100 gives back exactly 0.75f.
    TransferSingleFieldInt(field, spin, true, 100);
    EXPECT_EQ(spin.text(), "75");
    field = 0;
    TransferSingleFieldInt(field, spin, false, 100);
    EXPECT_EQ(field, 0.75f);

    // The product is rounded to a float before the integer rounding: 0.015f x
    // 100 is 1.49999997 in double but 1.5 as a float, which rounds to even.
    field = 0.015f;
    TransferSingleFieldInt(field, spin, true, 100);
    EXPECT_EQ(spin.text(), "2");
    // "150" is above the maximum of 100, so it is held at 100 before the division, and the field
    // becomes 100 / 100 = 1.0.
    spin.setText(QStringLiteral("150"));
    TransferSingleFieldInt(field, spin, false, 100);
    EXPECT_EQ(field, 1.0f);
}

TEST_F(TranValTest, FloatFieldInARealBox)
{
    TSSpinEdit spin;
    spin.SetMinValue(0);
    spin.SetMaxValue(60);
    float field = 0.25f;
    TransferSingleField(field, spin, true, 100);
    // A real box shows two decimals, so 0.25 x 100 is shown as "25.00".
    EXPECT_EQ(spin.text(), "25.00");
    field = 0.9f;   // 90 % is above the box's limit: the box clamps on writing
    TransferSingleField(field, spin, true, 100);
    EXPECT_EQ(spin.text(), "60.00");

    // "75" is held at the maximum of 60, and 60 / 100 stores 0.6.
    spin.setText(QStringLiteral("75"));
    TransferSingleField(field, spin, false, 100);
    EXPECT_EQ(field, 0.6f);
}

TEST_F(TranValTest, EqualLimitsStoreTheTypedValueUnclamped)
{
    TSSpinEdit real;
    real.SetMinValue(0);
    // With both limits at 0 the typed 1234.5 is stored unclamped.
    real.SetMaxValue(0);
    real.setText(QStringLiteral("1234.5"));
    float f = 0;
    TransferSingleField(f, real, false, 1);
    EXPECT_EQ(f, 1234.5f);

    TISpinEdit whole;
    whole.setText(QStringLiteral("1000"));
    int i = 0;
    TransferIntField(i, whole, false, 1);
    EXPECT_EQ(i, 1000);
    // The integer box holds 1000, so at scale 1000 the float field becomes 1000 / 1000 = 1.0.
    TransferSingleFieldInt(f, whole, false, 1000);
    EXPECT_EQ(f, 1.0f);
}

TEST_F(TranValTest, ZeroScaleLeavesTheFieldAlone)
{
    TISpinEdit spin;
    spin.setText(QStringLiteral("5"));
    int i = 3;
    // Scale 0 leaves the int field at 3, and the float transfer below leaves its field at 3.0.
    TransferIntField(i, spin, false, 0);
    EXPECT_EQ(i, 3);
    float f = 3;
    TransferSingleFieldInt(f, spin, false, 0);
    EXPECT_EQ(f, 3.0f);
}

TEST_F(TranValTest, FlagFollowsTheCheckBox)
{
    QCheckBox box;
    bool field = true;
    // The same direction flag holds here: true copies the field to the box, and false copies the
    // box to the field.
    TransferFlag(field, box, true);
    EXPECT_TRUE(box.isChecked());
    box.setChecked(false);
    TransferFlag(field, box, false);
    EXPECT_FALSE(field);
}

// One case of the parameterised suite. Its name becomes the test's suffix through the lambda at
// the end of INSTANTIATE_TEST_SUITE_P.
struct MagnitudeCase {
    const char* name;
    float field;
    float scale;
    const char* text;
};
// gtest finds PrintTo by argument-dependent lookup, so a failure prints the case name instead of
// the struct's raw bytes.
void PrintTo(const MagnitudeCase& c, std::ostream* os) { *os << c.name; }

class FormatByMagnitudeTest : public TranValTest, public ::testing::WithParamInterface<MagnitudeCase> {};

TEST_P(FormatByMagnitudeTest, DecimalsFollowTheSize)
{
    EXPECT_EQ(FormatByMagnitude(GetParam().field, GetParam().scale), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatByMagnitudeTest,
    ::testing::Values(MagnitudeCase{"Zero", 0, 1, "0.0"},
                      MagnitudeCase{"BelowMicro", 5e-7f, 1, "0.0"},
                      MagnitudeCase{"Thousandths", 0.005f, 1, "0.0050"},
                      MagnitudeCase{"Hundredths", 0.05f, 1, "0.050"},
                      MagnitudeCase{"Units", 3.14159f, 1, "3.14"},
                      MagnitudeCase{"Tens", 12.34f, 1, "12.3"},
                      MagnitudeCase{"Hundreds", 150, 1, " 150"},
                      MagnitudeCase{"Negative", -5, 1, "-5.00"},
                      MagnitudeCase{"Scaled", 0.0075f, 1000, "7.50"},
                      MagnitudeCase{"Thousands", 12345, 1, "12345"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranValTest, LabelShowsTheLocalesSeparator)
{
    QLabel label;
    // 0.0314159 x 100 = 3.14159 is formatted as "3.14" with the separator of the current default
    // locale, '.' under C and ',' under German.
    ShowValueInLabel(0.0314159f, label, 100);
    EXPECT_EQ(label.text(), "3.14");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ShowValueInLabel(0.0314159f, label, 100);
    EXPECT_EQ(label.text(), "3,14");
}

TEST_F(TranValTest, OnlyTheSelectedNodeIsBold)
{
    QTreeWidget tree;
    auto* params = new QTreeWidgetItem(&tree, {QStringLiteral("Parameters")});
    auto* leaf = new QTreeWidgetItem(&tree, {QStringLiteral("Leaf phys")});
    auto* co2 = new QTreeWidgetItem(leaf, {QStringLiteral("CO2 response")});
    tree.expandAll();

    // co2 is nested under leaf. The checks below show that BoldSelectedNode reaches child items
    // and clears bold from the node that was selected before.
    tree.setCurrentItem(co2);
    BoldSelectedNode(tree);
    EXPECT_TRUE(co2->font(0).bold());
    EXPECT_FALSE(leaf->font(0).bold());
    EXPECT_FALSE(params->font(0).bold());

    tree.setCurrentItem(params);
    BoldSelectedNode(tree);
    EXPECT_TRUE(params->font(0).bold());
    EXPECT_FALSE(co2->font(0).bold());
    // Only the weight changes: the tree's font family stays.
    EXPECT_EQ(params->font(0).family(), tree.font().family());

    // A null node must be ignored without crashing.
    SetNodeBold(nullptr, true);   // a missing node is ignored
}

TEST_F(TranValTest, VersionAndDocumentsComeThroughThisHeader)
{
    int major, minor, release, build;
    QString text;
    GetFileVersion(major, minor, release, build, text);
    // The version text is the four numbers joined by dots, and the documents folder is returned
    // without a trailing '/'.
    EXPECT_EQ(text, QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build));
    EXPECT_FALSE(GetDocumentsFolder().endsWith(QLatin1Char('/')));
}

} // namespace
