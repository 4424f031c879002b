// Colours that mean something (the Optimize caption, the current model's
// button) come from the palette, so they read under a dark theme too and
// follow a theme change while the window is open.
#include "AppFixture.h"
#include "ui/ThemeColours.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

namespace cx::test {
namespace {

QPalette DarkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    return p;
}

// Puts the application's palette back whatever the test does.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& p) : m_saved(QApplication::palette()) { QApplication::setPalette(p); }
    ~PaletteScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

struct ThemeCase {
    const char* name;
    bool dark;
};
void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }

class ThemeColours : public AppTest, public ::testing::WithParamInterface<ThemeCase> {};

// Under either theme: "not optimised" stands out from the button (at least
// the contrast that normal text needs), "optimised" is the theme's button
// text, and the current model's caption is the theme's highlight.
TEST_P(ThemeColours, CaptionsFollowThePalette)
{
    const QPalette light = QApplication::style()->standardPalette();
    PaletteScope scope(GetParam().dark ? DarkPalette() : light);
    const QPalette app = QApplication::palette();
    TFrmChlorvex& win = Start();
    auto* opt = win.findChild<QPushButton*>("Btn_P_Optimize");
    auto* phys = win.findChild<QPushButton*>("Btn_Phys");
    auto* energy = win.findChild<QPushButton*>("Btn_Energy");
    ASSERT_TRUE(opt && phys && energy);

    win.SwitchModel(1);
    ASSERT_TRUE(opt->property("stale").toBool());
    // With CHLORVEX_GRAB_DIR set, the window on the Optimize page is kept as a picture.
    if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty()) {
        win.PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_PcInst);
        win.grab().save(dir + QStringLiteral("/theme_%1.png").arg(QString::fromLatin1(GetParam().name)));
    }
    const QColor alert = opt->palette().color(QPalette::ButtonText);
    const QColor button = opt->palette().color(QPalette::Button);
    EXPECT_EQ(button, app.color(QPalette::Button));
    EXPECT_NE(alert, button);
    EXPECT_NE(alert, app.color(QPalette::ButtonText));
    EXPECT_GE(ContrastRatio(alert, button), 4.5) << alert.name().toStdString() << " on " << button.name().toStdString();
    EXPECT_GE(alert.red() - alert.green(), 100); // still a red

    win.PhysWorkspace()->SetOptimizeStale(false);
    EXPECT_EQ(opt->palette().color(QPalette::ButtonText), app.color(QPalette::ButtonText));

    EXPECT_EQ(phys->palette().color(QPalette::ButtonText), app.color(QPalette::Highlight));
    EXPECT_EQ(energy->palette().color(QPalette::ButtonText), app.color(QPalette::ButtonText));
    win.SwitchModel(2);
    EXPECT_EQ(energy->palette().color(QPalette::ButtonText), app.color(QPalette::Highlight));
    EXPECT_EQ(phys->palette().color(QPalette::ButtonText), app.color(QPalette::ButtonText));
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeColours, ::testing::Values(ThemeCase{"Light", false}, ThemeCase{"Dark", true}),
                         [](const ::testing::TestParamInfo<ThemeCase>& i) { return std::string(i.param.name); });

TEST_F(AppTest, ThemeChangeWhileOpenRecoloursTheCaptions)
{
    PaletteScope scope(QApplication::style()->standardPalette());
    TFrmChlorvex& win = Start();
    win.SwitchModel(1);
    auto* opt = win.findChild<QPushButton*>("Btn_P_Optimize");
    auto* phys = win.findChild<QPushButton*>("Btn_Phys");
    const QColor lightAlert = opt->palette().color(QPalette::ButtonText);

    const QPalette dark = DarkPalette();
    QApplication::setPalette(dark);
    // The widgets take the new palette, then recolour, from the event loop.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QColor darkAlert = opt->palette().color(QPalette::ButtonText);
    EXPECT_NE(darkAlert, lightAlert);
    EXPECT_GE(ContrastRatio(darkAlert, dark.color(QPalette::Button)), 4.5);
    EXPECT_EQ(phys->palette().color(QPalette::ButtonText), dark.color(QPalette::Highlight));

    win.PhysWorkspace()->SetOptimizeStale(false);
    EXPECT_EQ(opt->palette().color(QPalette::ButtonText), dark.color(QPalette::ButtonText));
}

} // namespace
} // namespace cx::test
