/*
 * Tests cover the graph options dialog, which edits two sets of graph settings kept in the arrays
 * of TCXoptions: index 1 for the screen and index 2 for the clipboard. LoadSets fills both sets
 * and shows the one chosen by the radio buttons, which GrOption reports as 1 or 2. Only the
 * clipboard set shows the horizontal and vertical scale factors and the Copy button. Each step or
 * typed value redraws the embedded test graph at once. execute returns true on OK and writes both
 * edited sets back, while Cancel leaves the options as they were.
 */
#include "settings/CXoptions.h"
#include "controls/ISpinEdit.h"
#include "graph/widget/KVGraph2.h"
#include "ModalScript.h"
#include "dialogs/UGraphOptions.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace cx::test {
namespace {

class GraphOptionsTest : public ::testing::Test {
protected:
    TISpinEdit& Spin(const char* name) { return *dlg.findChild<TISpinEdit*>(name); }
    QRadioButton& Radio(const char* name) { return *dlg.findChild<QRadioButton*>(name); }
    QPushButton& Button(const char* name) { return *dlg.findChild<QPushButton*>(name); }
    // A value typed into a box and the box left, as the user does it.
    void Type(const char* name, int v)
    {
        // The dialog must be shown and active for setFocus to work. selectAll makes the typed
        // digits replace the old value. Tab moves the focus away, which runs the box's handling on
        // leaving, that is the clamping and the redraw. The asserts report a box that did not take
        // or did not give up the focus.
        TISpinEdit& s = Spin(name);
        if (!dlg.isVisible())
            dlg.show();
        QApplication::setActiveWindow(&dlg);
        s.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s.hasFocus()) << name;
        s.selectAll();
        QTest::keyClicks(&s, QString::number(v));
        QTest::keyClick(&s, Qt::Key_Tab);
        ASSERT_FALSE(s.hasFocus()) << name;
    }
    QList<int> Shown()
    {
        // The order is line width, then the title, axes, number and key font sizes. These five
        // boxes are shared by both sets.
        return {Spin("ISE_Gr_lw").Value(), Spin("ISE_Gr_fs_title").Value(), Spin("ISE_Gr_fs_legend").Value(),
                Spin("ISE_Gr_fs_number").Value(), Spin("ISE_Gr_fs_key").Value()};
    }
    bool ScaleFactorsShown()
    {
        // This is true only when both factor boxes, the horizontal label and the Copy button are
        // all visible.
        return !Spin("ISE_Gr_hsf").isHidden() && !Spin("ISE_Gr_vsf").isHidden() &&
               !dlg.findChild<QLabel*>("Lbl_Gr_hsf")->isHidden() && !Button("Btn_copy").isHidden();
    }
    static bool SameGraphSettings(const TCXoptions& a, const TCXoptions& b)
    {
        // Only the graph fields are compared, so the Cancel test is not affected by other options.
        return a.GrLineWd == b.GrLineWd && a.GrTitleFontSize == b.GrTitleFontSize &&
               a.GrLegendFontSize == b.GrLegendFontSize && a.GrNumberFontSize == b.GrNumberFontSize &&
               a.GrKeyFontSize == b.GrKeyFontSize && a.GrWidthSf == b.GrWidthSf && a.GrHeightSf == b.GrHeightSf &&
               a.GrAxesAtEdges == b.GrAxesAtEdges;
    }

    TFrmGraphOptions dlg;
    TCXoptions options;
};

TEST_F(GraphOptionsTest, FormAsDesigned)
{
    EXPECT_EQ(dlg.windowTitle(), "Graph options");
    EXPECT_EQ(dlg.size(), QSize(794, 535));
    EXPECT_TRUE(Radio("RB_screen").isChecked());
    EXPECT_EQ(Button("Btn_OK").text(), "OK");
    EXPECT_EQ(Button("Btn_Cancel").text(), "Cancel");
    EXPECT_EQ(dlg.findChild<QLabel*>("Lbl_info")->text(),
              "The basic attributes for the graphs can be adjusted here either for the screen or copying to the "
              "clipboard.");
    const struct {
        const char* name;
        const char* caption;
        int min, max;
    } rows[] = {{"ISE_Gr_lw", "Line width", 1, 10},
                {"ISE_Gr_fs_title", "Title font", 6, 20},
                {"ISE_Gr_fs_legend", "Axes font", 6, 20},
                {"ISE_Gr_fs_number", "Number font", 6, 20},
                {"ISE_Gr_fs_key", "Key font", 6, 20},
                {"ISE_Gr_hsf", "Horizontal scale factor (%)", 10, 500},
                {"ISE_Gr_vsf", "Vertical scale factor (%)", 10, 500}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Spin(r.name).MinValue(), r.min);
        EXPECT_EQ(Spin(r.name).MaxValue(), r.max);
        // Each caption label is named after its box: "ISE_Gr_lw".mid(4) is "Gr_lw", which gives
        // "Lbl_Gr_lw".
        const auto* label = dlg.findChild<QLabel*>(QStringLiteral("Lbl_") + QString(r.name).mid(4));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), r.caption);
    }
    TKVGraph2* g = dlg.TestGraph();
    EXPECT_EQ(g->objectName(), "Gr_test");
    EXPECT_EQ(g->size(), QSize(390, 340));
    EXPECT_EQ(g->Title, "Chlorvex test graph");
    EXPECT_TRUE(g->XZeroOrigin);
    EXPECT_TRUE(g->YZeroOrigin);
    ASSERT_NE(g->PopupMenu(), nullptr);
    EXPECT_EQ(g->PopupMenu()->actions().value(0)->text(), "Copy graph");
}

TEST_F(GraphOptionsTest, DefaultsShowTheScreenSetWithoutScaleFactors)
{
    dlg.LoadSets(options);
    EXPECT_EQ(dlg.GrOption(), 1);
    // The default screen set is line width 2 and font sizes 12, 10, 9 and 8, in the order used by
    // Shown.
    EXPECT_EQ(Shown(), QList<int>({2, 12, 10, 9, 8}));
    EXPECT_FALSE(ScaleFactorsShown());

    // The test graph is drawn with the screen set: six sine curves between 0 and 502.
    const TKVGraph2& g = *dlg.TestGraph();
    EXPECT_EQ(g.LineWidth, 2);
    EXPECT_EQ(g.TitleFont.Size, 12);
    EXPECT_EQ(g.XLegendFont.Size, 10);
    EXPECT_EQ(g.YLegendFont.Size, 10);
    EXPECT_EQ(g.NumberFont.Size, 9);
    EXPECT_EQ(g.KeyFont.Size, 8);
    EXPECT_EQ(g.NoCurves, 6);
    EXPECT_EQ(g.KeyText.mid(0, 6), QStringList({"Line 1", "Line 2", "Line 3", "Line 4", "Line 5", "Line 6"}));
    // Each of the six curves reaches x = 10 at index 50 and keeps every y between 0 and 502.
    for (int cn = 1; cn <= 6; ++cn) {
        EXPECT_FLOAT_EQ(g.x[cn][50], 10.0f);
        for (int j = 0; j <= 50; ++j) {
            EXPECT_GE(g.y[cn][j], 0.0f);
            EXPECT_LE(g.y[cn][j], 502.0f);
        }
    }
    // Curve 1 starts at the middle (sin 0), curve 4 half a period later.
    EXPECT_FLOAT_EQ(g.y[1][0], 251.0f);
    EXPECT_NEAR(g.y[1][25], 502.0f, 0.01f);
    // The expected start of curve 4 uses the same form with phase 0.5 x 3.142, so the tolerance
    // absorbs only float rounding.
    EXPECT_NEAR(g.y[4][0], float((std::sin(0.5 * 3.142) + 1) * 251), 1e-3f);
}

TEST_F(GraphOptionsTest, ClipboardSetShowsScaleFactorsAndCopiesAtItsSize)
{
    dlg.LoadSets(options);
    Radio("RB_Clipboard").click();
    EXPECT_EQ(dlg.GrOption(), 2);
    EXPECT_TRUE(ScaleFactorsShown());
    // The clipboard set's horizontal factor defaults to 100 %.
    EXPECT_EQ(Spin("ISE_Gr_hsf").Value(), 100);

    Type("ISE_Gr_hsf", 150);
    // A factor of 150 % widens the graph from 390 to 390 x 1.5 = 585. The height stays 340 because
    // only the horizontal factor changed.
    EXPECT_EQ(dlg.TestGraph()->size(), QSize(585, 340));
    Button("Btn_copy").click();
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    // Copy puts both a PNG and an SVG of the scaled graph on the clipboard, each 585 x 340.
    ASSERT_TRUE(md->hasFormat("image/png"));
    QImage png;
    ASSERT_TRUE(png.loadFromData(md->data("image/png"), "PNG"));
    EXPECT_EQ(png.size(), QSize(585, 340));
    EXPECT_EQ(QSvgRenderer(md->data("image/svg+xml")).defaultSize(), QSize(585, 340));

    // Back to the screen: its own size, the factors hidden again.
    Radio("RB_screen").click();
    EXPECT_EQ(dlg.TestGraph()->size(), QSize(390, 340));
    EXPECT_FALSE(ScaleFactorsShown());
}

TEST_F(GraphOptionsTest, EveryStepAndEveryEditRedrawsTheTestGraph)
{
    dlg.LoadSets(options);
    // UpClick raises the title font from 12 to 13, and DownClick lowers the line width from 2 to
    // 1. Each change shows at once in the test graph.
    Spin("ISE_Gr_fs_title").UpClick();
    EXPECT_EQ(dlg.TestGraph()->TitleFont.Size, 13);
    Spin("ISE_Gr_lw").DownClick();
    EXPECT_EQ(dlg.TestGraph()->LineWidth, 1);
    Type("ISE_Gr_fs_key", 14);
    EXPECT_EQ(dlg.TestGraph()->KeyFont.Size, 14);
    // A size typed beyond the range is held at its limit.
    Type("ISE_Gr_fs_number", 99);
    // 99 is above the number font's maximum of 20, so the graph is drawn at 20.
    EXPECT_EQ(dlg.TestGraph()->NumberFont.Size, 20);
}

TEST_F(GraphOptionsTest, OkStoresTheEditsOfBothSets)
{
    options.SetGrLineWd(2, 3);
    WhenModal([this](QDialog&) {
        // 5 is typed into the screen set. Switching to the clipboard set must then show that set's
        // stored 3, not the 5 just typed.
        Type("ISE_Gr_lw", 5);
        Radio("RB_Clipboard").click();
        EXPECT_EQ(Spin("ISE_Gr_lw").Value(), 3);
        Type("ISE_Gr_lw", 7);
        // The vertical factor is typed in percent, so 80 is stored below as 0.8.
        Type("ISE_Gr_vsf", 80);
        auto* edges = dlg.findChild<QCheckBox*>(QStringLiteral("ChB_Gr_AxesAtEdges"));
        ASSERT_NE(edges, nullptr);
        EXPECT_FALSE(edges->isChecked());
        edges->click();
        EXPECT_TRUE(dlg.TestGraph()->AxesAtEdges);
        Button("Btn_OK").click();
    });
    // The screen set keeps its own line width of 5 and the clipboard set gets 7, so edits made in
    // one set are not lost when switching to the other.
    ASSERT_TRUE(dlg.execute(options));
    EXPECT_EQ(options.GrLineWd[1], 5);
    EXPECT_EQ(options.GrLineWd[2], 7);
    EXPECT_FLOAT_EQ(options.GrHeightSf[2], 0.8f);
    EXPECT_TRUE(options.GrAxesAtEdges);
    // What was not edited keeps its value; the screen's factors were never shown.
    EXPECT_EQ(options.GrTitleFontSize[1], 12);
    EXPECT_FLOAT_EQ(options.GrWidthSf[1], 1.0f);
    EXPECT_FLOAT_EQ(options.GrHeightSf[1], 1.0f);
}

TEST_F(GraphOptionsTest, CancelAfterEditsChangesNothing)
{
    // A copy is taken before the run so the graph settings can be compared after Cancel.
    const TCXoptions before = options;
    WhenModal([this](QDialog&) {
        Type("ISE_Gr_lw", 9);
        Radio("RB_Clipboard").click();
        Type("ISE_Gr_fs_title", 18);
        Type("ISE_Gr_hsf", 250);
        dlg.findChild<QCheckBox*>(QStringLiteral("ChB_Gr_AxesAtEdges"))->click();
        Button("Btn_Cancel").click();
    });
    EXPECT_FALSE(dlg.execute(options));
    EXPECT_TRUE(SameGraphSettings(options, before));
}

} // namespace
} // namespace cx::test
