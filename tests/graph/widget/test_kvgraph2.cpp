// The control: property defaults and side effects, interpolation, the data
// text, the clipboard picture and the mouse signals.
#include "graph/widget/KVGraph2.h"
#include "graph/PainterCanvas.h"
#include "../ColourCount.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

using namespace cx;

namespace {

using cx::test::CountColour;

// Copies the serialised QPicture into a byte array, so that two pictures can be compared byte for
// byte to show a call left the drawing unchanged.
QByteArray PictureBytes(const QPicture& p) { return QByteArray(p.data(), int(p.size())); }

TEST(TKVGraph2, CreatedWithTheDefaultsAndDemonstrationData)
{
    TKVGraph2 g;
    EXPECT_EQ(g.size(), QSize(350, 300));
    EXPECT_EQ(g.pos(), QPoint(10, 10));
    EXPECT_EQ(g.NoPts, 50);
    EXPECT_EQ(g.NoCurves, 4);
    EXPECT_EQ(g.Title, "KVGraph");
    EXPECT_EQ(g.XLegend, "X axis");
    EXPECT_EQ(g.YLegend, "Y axis");
    EXPECT_EQ(g.TitleFont.Size, 12);
    EXPECT_EQ(g.XLegendFont.Size, 9);
    EXPECT_EQ(g.KeyFont.Size, 8);
    // The key holds 40 texts in indices 0 to 39.
    EXPECT_EQ(g.KeyText.size(), 40);
    EXPECT_EQ(g.KeyText[39], "Line 40");
    EXPECT_EQ(g.DataSymbol[0], "*");
    EXPECT_FLOAT_EQ(g.XRangeMn, 0.1f);
    EXPECT_EQ(g.LineColor[1], 0x996633u);
    EXPECT_EQ(g.LineColor[12], 0x333399u);
    // Colours are given by curve number; curve 21 falls back to black.
    EXPECT_EQ(g.LineColor[21], clBlack);
    EXPECT_EQ(g.NoUserDataSets, 1);
    // Curve 2 at x = 50: 2 * 50 * 50 / (2 * 50 + 50).
    EXPECT_FLOAT_EQ(g.x[2][50], 50);
    EXPECT_FLOAT_EQ(g.y[2][50], float(2 * 50 * 50 / 150.0));
}

TEST(TKVGraph2, SetterSideEffects)
{
    TKVGraph2 g;
    g.SetBackColor(0x00EEDDCC);
    // With the 3D border on, the border takes the back colour; turning it off sets it back to
    // black, not to its previous value.
    g.SetBorder3D(true);
    EXPECT_EQ(g.BorderColor, 0x00EEDDCCu);
    g.SetBorder3D(false);
    EXPECT_EQ(g.BorderColor, clBlack);

    g.SetPenColor(0x0000FF);
    for (const TGraphFont* f : {&g.TitleFont, &g.XLegendFont, &g.YLegendFont, &g.NumberFont})
        EXPECT_EQ(f->Color, 0x0000FFu);
    // The pen colour reaches the title, both legends and the numbers, but the key keeps its own
    // colour.
    EXPECT_EQ(g.KeyFont.Color, clBlack);

    g.SetTitle("Leaf");
    EXPECT_TRUE(g.ShowTitle);
    g.SetTitle(QString());
    EXPECT_FALSE(g.ShowTitle);

    g.SetKeyText({"a", "b", "c"});
    // The three texts fill indices 0 to 2 and the list is padded with empty strings to 41, so 38
    // are empty. DataSymbol is padded the same way.
    ASSERT_EQ(g.KeyText.size(), 41);
    EXPECT_EQ(g.KeyText[2], "c");
    EXPECT_EQ(g.KeyText.count(QString()), 38);
    g.SetDataSymbol({"o"});
    EXPECT_EQ(g.DataSymbol.size(), 41);

    // At run time a setter never draws.
    const QByteArray before = PictureBytes(g.Image());
    g.SetNoCurves(1);
    // Nothing is drawn here because this graph is never shown; so setting the number of curves
    // leaves the picture's bytes as they were.
    EXPECT_EQ(PictureBytes(g.Image()), before);
}

TEST(TKVGraph2, Interpolation)
{
    TKVGraph2 g;
    // Demonstration curve 1 passes through (25, 16.67) at point 25.
    EXPECT_FLOAT_EQ(g.y_of_x(1, 25), g.y[1][25]);
    // Between points 25 and 26, y is interpolated linearly, so x = 25.5 gives the mean of their
    // two y values.
    EXPECT_NEAR(g.y_of_x(1, 25.5f), (g.y[1][25] + g.y[1][26]) / 2, 1e-6);
    EXPECT_NEAR(g.x_of_y(1, g.y[1][10]), 10, 1e-5);
    // Every y of curve 1 lies below 100.
    EXPECT_EQ(g.x_of_y(1, 100), 0.0f);
    // A falling segment gives the mean of its ends.
    g.NoPts = 1;
    g.x[3][0] = 0;
    g.x[3][1] = 4;
    g.y[3][0] = 10;
    g.y[3][1] = 0;
    EXPECT_FLOAT_EQ(g.x_of_y(3, 5), 2);
    EXPECT_FLOAT_EQ(g.y_of_x(3, 1), 7.5f);
}

struct ValueCase {
    const char* name;
    float v;
    const char* text;
};
// Lets gtest print a case by its name, both in failure messages and in the parameterised test
// names.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
class DataValueText : public ::testing::TestWithParam<ValueCase> {};
TEST_P(DataValueText, FifteenSignificantDigitsOfTheFloat)
{
    // Each float is printed to 15 significant digits of its exact value, with trailing zeros
    // dropped. For example, 0.1f is 0.100000001490116…, and 50 prints as "50".
    EXPECT_EQ(FormatDataValue(GetParam().v).toStdString(), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Values, DataValueText,
                         ::testing::Values(ValueCase{"Tenth", 0.1f, "0.100000001490116"}, ValueCase{"Fifty", 50, "50"},
                                           ValueCase{"Zero", 0, "0"}, ValueCase{"Negative", -2.5f, "-2.5"},
                                           ValueCase{"SmallFixed", 0.0000152587890625f, "0.0000152587890625"},
                                           ValueCase{"SmallScientific", 0.00000095367431640625f, "9.5367431640625E-7"},
                                           ValueCase{"Large", 1e20f, "1.00000002004088E20"},
                                           ValueCase{"Integer15", 123456792, "123456792"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyData, TwoCurvesOfFiftyOnePoints)
{
    TKVGraph2 g;
    g.SetNoCurves(2);
    for (int i = 0; i <= 50; ++i) {
        g.x[1][i] = g.x[2][i] = 0.1f * i;
        g.y[1][i] = float(i);
        g.y[2][i] = -float(i);
    }
    const QString t = g.CopyDataText();
    EXPECT_FALSE(t.endsWith("\r\n"));
    const QStringList lines = t.split("\r\n");
    // A header line plus 51 points (0 to 50) makes 52 lines. They are joined by CRLF with none at
    // the end, hence 51 newlines.
    ASSERT_EQ(lines.size(), 52);
    EXPECT_EQ(lines[0], "x1\ty1\tx2\ty2");
    for (int i = 1; i < 52; ++i)
        EXPECT_EQ(lines[i].split('\t').size(), 4) << i;
    EXPECT_EQ(lines[2], "0.100000001490116\t1\t0.100000001490116\t-1");
    EXPECT_EQ(t.count('\n'), 51);

    EXPECT_TRUE(g.CopyDataToClipboard());
    // The clipboard receives exactly the text that CopyDataText builds.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), t);
}

TEST(CopyData, NoCurvesGiveAnEmptyHeaderAndEmptyLines)
{
    TKVGraph2 g;
    g.SetNoCurves(0);
    g.SetNoPts(100);
    // With no curves, both the header and each of the 101 rows (0 to 100) are empty, so the text
    // is nothing but 101 CRLFs.
    EXPECT_EQ(g.CopyDataText(), QString("\r\n").repeated(101));
}

TEST(Fonts, ArialResolvesToAMetricCompatibleFace)
{
    TKVGraph2 g;
    const QString family = QFontInfo(TPainterCanvas::ToQFont(g.TitleFont)).family();
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family.toStdString();
    // 8 pt at 96 pixels per inch is 8 × 96 / 72 ≈ 10.67, which rounds to 11 pixels.
    EXPECT_EQ(TPainterCanvas::ToQFont(g.NumberFont).pixelSize(), 11); // 8 pt at 96 per inch
}

TEST(CopyGraph, SvgRendersBackAtTheGraphsSizeWithTheSameCurves)
{
    TKVGraph2 g;
    g.resize(390, 340);
    g.SetLineType(2, TLineType::Dashed);
    g.DrawGraph(0);
    const auto pic = g.RenderClipboardPicture();

    const QString svg = QString::fromUtf8(pic.Svg);
    EXPECT_TRUE(svg.contains("width=\"390\" height=\"340\"")) << svg.left(400).toStdString();
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 390 340\""));
    QSvgRenderer r(pic.Svg);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.defaultSize(), QSize(390, 340));

    QImage fromSvg(390, 340, QImage::Format_ARGB32_Premultiplied);
    fromSvg.fill(Qt::white);
    {
        QPainter p(&fromSvg);
        r.render(&p);
    }
    QImage png;
    ASSERT_TRUE(png.loadFromData(pic.Png, "PNG"));
    EXPECT_EQ(png.size(), QSize(390, 340));
    const QImage screen = PictureToImage(g.Image(), 390, 340);
    for (int cn = 1; cn <= 4; ++cn) {
        const int onScreen = CountColour(screen, g.LineColor[cn]);
        EXPECT_GT(onScreen, 100) << cn;
        // The SVG and PNG copies must each show a curve's colour on about as many pixels as the
        // screen, within 20%, so that anti-aliasing differences are allowed.
        EXPECT_NEAR(CountColour(fromSvg, g.LineColor[cn]), onScreen, onScreen / 5) << cn;
        EXPECT_NEAR(CountColour(png, g.LineColor[cn]), onScreen, onScreen / 5) << cn;
    }
    // The screen has its black frame, the copy a white one.
    EXPECT_EQ(screen.pixelColor(0, 170), QColor(Qt::black));
    EXPECT_EQ(screen.pixelColor(389, 170), QColor(Qt::black));
    EXPECT_EQ(png.pixelColor(0, 170), QColor(Qt::white));
}

TEST(CopyGraph, ClipboardGetsSvgAndPngAndTheScreenIsUntouched)
{
    TKVGraph2 g;
    g.resize(585, 340);
    g.DrawGraph(0);
    const QByteArray screen = PictureBytes(g.Image());
    const TGraphFont title = g.TitleFont;
    // Target 1 puts the copy on the clipboard while keeping the screen's picture, title font and
    // black border as they were.
    g.DrawGraph(1);
    EXPECT_EQ(PictureBytes(g.Image()), screen);
    EXPECT_EQ(g.TitleFont, title);
    EXPECT_EQ(g.BorderColor, clBlack);

    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    ASSERT_TRUE(md->hasFormat("image/svg+xml"));
    ASSERT_TRUE(md->hasFormat("image/png"));
    // Both clipboard formats keep the graph's 585 × 340 size.
    EXPECT_EQ(QSvgRenderer(md->data("image/svg+xml")).defaultSize(), QSize(585, 340));
    QImage png;
    ASSERT_TRUE(png.loadFromData(md->data("image/png"), "PNG"));
    EXPECT_EQ(png.size(), QSize(585, 340));
}

TEST(TKVGraph2, CopyTakesSizePropertiesAndDataButNotPosition)
{
    TKVGraph2 a, b;
    a.resize(390, 340);
    a.move(50, 60);
    a.SetTitle("Source");
    a.SetNoCurves(7);
    a.y[7][3] = 42;
    a.SetLineType(7, TLineType::Dashed);
    a.DrawGraph(0);
    b.Copy(a);
    EXPECT_EQ(b.size(), QSize(390, 340));
    // Copy takes size, properties, data and the computed layout (GraphRect, yMx), but b keeps its
    // own default position.
    EXPECT_EQ(b.pos(), QPoint(10, 10));
    EXPECT_EQ(b.Title, "Source");
    EXPECT_EQ(b.y[7][3], 42);
    EXPECT_EQ(b.GetLineType(7), TLineType::Dashed);
    EXPECT_EQ(b.GraphRect, a.GraphRect);
    EXPECT_EQ(b.yMx, a.yMx);
}

TEST(TKVGraph2, ClearBlanksTheArraysAndThePicture)
{
    TKVGraph2 g;
    g.DrawGraph(0);
    g.Clear();
    EXPECT_EQ(g.y[1][50], 0.0f);
    EXPECT_EQ(g.x[4][50], 0.0f);
    const QImage img = PictureToImage(g.Image(), g.width(), g.height());
    EXPECT_EQ(CountColour(img, g.LineColor[1]), 0);
    // After Clear no curve colour is left in the picture, while the black frame is still drawn.
    EXPECT_EQ(img.pixelColor(0, 100), QColor(Qt::black));
}

TEST(TKVGraph2, ResizeRedrawsAtTheNewSize)
{
    TKVGraph2 g;
    g.show();
    g.resize(250, 200);
    // The redraw happens as the resize is handled through the event loop, which is why events are
    // processed before the picture is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.Image().boundingRect(), QRect(0, 0, 250, 200));
    EXPECT_EQ(g.xTickLen, -5);
}

TEST(TKVGraph2, MouseEventsReachTheOwnerWithTheGraphAsSender)
{
    TKVGraph2 g;
    g.show();
    QSignalSpy down(&g, &TKVGraph2::MouseDown), up(&g, &TKVGraph2::MouseUp), click(&g, &TKVGraph2::Click),
        dbl(&g, &TKVGraph2::DblClick), move(&g, &TKVGraph2::MouseMove), popup(&g, &TKVGraph2::PopupRequested);
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(20, 30));
    ASSERT_EQ(down.size(), 1);
    // Each signal passes the graph itself as its first argument; the mouse signals carry x and y
    // as arguments 3 and 4.
    EXPECT_EQ(down[0][0].value<TKVGraph2*>(), &g);
    EXPECT_EQ(down[0][3].toInt(), 20);
    EXPECT_EQ(down[0][4].toInt(), 30);
    EXPECT_EQ(up.size(), 1);
    ASSERT_EQ(click.size(), 1);
    EXPECT_EQ(click[0][0].value<TKVGraph2*>(), &g);
    QTest::mouseDClick(&g, Qt::LeftButton, {}, QPoint(20, 30));
    // A double click also produces its own presses and releases, so only a lower bound is checked.
    EXPECT_GE(dbl.size(), 1);
    QTest::mouseMove(&g, QPoint(40, 40));
    QCoreApplication::processEvents();
    ASSERT_GE(move.size(), 1);
    EXPECT_EQ(move.last()[0].value<TKVGraph2*>(), &g);

    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), g.mapToGlobal(QPoint(5, 5)));
    // A mouse context-menu event produces exactly one PopupRequested signal, sent by the graph.
    QCoreApplication::sendEvent(&g, &ev);
    ASSERT_EQ(popup.size(), 1);
    EXPECT_EQ(popup[0][0].value<TKVGraph2*>(), &g);
}

} // namespace

TEST(CopyGraph, PngFollowsTheDevicePixelRatioAndSvgKeepsTheLogicalSize)
{
    TKVGraph2 g;
    g.resize(390, 340);
    g.DrawGraph(0);
    const auto pic = g.RenderClipboardPicture(2.0);
    QImage png;
    ASSERT_TRUE(png.loadFromData(pic.Png, "PNG"));
    // At a device pixel ratio of 2, the PNG has twice the pixels on each side, while the SVG keeps
    // the logical 390 × 340.
    EXPECT_EQ(png.size(), QSize(780, 680));
    QSvgRenderer r(pic.Svg);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.defaultSize(), QSize(390, 340));
    // On an ordinary screen the copy has the graph's own pixels.
    QImage one;
    ASSERT_TRUE(one.loadFromData(g.RenderClipboardPicture(1.0).Png, "PNG"));
    EXPECT_EQ(one.size(), QSize(390, 340));
}

TEST(Keyboard, TheGraphTakesFocusAndOpensItsPopupFromTheKeyboard)
{
    QWidget window;
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto* g = new TKVGraph2(&window);
    g->resize(390, 340);
    EXPECT_EQ(g->focusPolicy(), Qt::StrongFocus);
    window.show();
    before->setFocus();
    // Keyboard focus only goes to widgets in the active window, so the Tab press must come after
    // the window is made active.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(g->hasFocus());

    QSignalSpy popup(g, &TKVGraph2::PopupRequested);
    // A keyboard context-menu request emits PopupRequested just as the mouse one does.
    QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(5, 5), g->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(g, &e);
    EXPECT_EQ(popup.count(), 1);
}
