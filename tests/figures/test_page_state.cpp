// The page state's text form: defaults, name=value pairs over them, and the
// messages that name the valid options and values.
#include "figures/Figure.h"

#include <gtest/gtest.h>

namespace cx {
namespace {

// Three options: x from ppf or t, gross on or off, and from with no listed values and a default of
// "0".
TPageInfo DemoPage()
{
    TPageInfo p;
    p.id = QStringLiteral("demo-page");
    p.options = {{QStringLiteral("x"), {QStringLiteral("ppf"), QStringLiteral("t")}, QStringLiteral("ppf"), {}},
                 {QStringLiteral("gross"), {QStringLiteral("on"), QStringLiteral("off")}, QStringLiteral("on"), {}},
                 {QStringLiteral("from"), {}, QStringLiteral("0"), {}}};
    return p;
}

TEST(PageState, DefaultsAndPairsOverThem)
{
    const TPageInfo p = DemoPage();
    const TPageState d = DefaultPageState(p);
    EXPECT_EQ(d.Value(QStringLiteral("x")), QStringLiteral("ppf"));
    EXPECT_TRUE(d.On(QStringLiteral("gross")));
    // Both sets are plotted by default, even though sets is not among the page's options.
    EXPECT_EQ(d.sets, (QList<int>{1, 2}));

    // Extra spaces are ignored, and each pair overrides only its own default.
    const auto s = PageStateFromText(p, QStringLiteral("  x=t  sets=2 gross=off from=12.5 "));
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->Value(QStringLiteral("x")), QStringLiteral("t"));
    EXPECT_FALSE(s->On(QStringLiteral("gross")));
    EXPECT_EQ(s->Value(QStringLiteral("from")), QStringLiteral("12.5"));
    EXPECT_EQ(s->sets, (QList<int>{2}));

    // The text form reads back to the same state.
    const auto back = PageStateFromText(p, s->ToText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, *s);
}

TEST(PageState, RefusalsNameWhatIsValid)
{
    const TPageInfo p = DemoPage();
    struct Case {
        const char* text;
        const char* inMessage;
    };
    const Case cases[] = {
        {"colour=red", "Valid options: sets, x, gross, from"},
        {"x=co2", "Valid values: ppf, t"},
        {"gross", "name=value"},
        {"sets=3", "Valid sets"},
        {"sets=", "No set given"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(PageStateFromText(p, QString::fromLatin1(c.text), &error).has_value()) << c.text;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.inMessage))) << c.text << ": " << error.toStdString();
    }
}

TEST(PageState, UnknownPageIsRefused)
{
    TPageState s;
    s.page = QStringLiteral("no-such-page");
    // An unknown page id throws before any input is read.
    EXPECT_THROW(ComputeFigure(TFigureInputs{}, s), std::invalid_argument);
}

} // namespace
} // namespace cx
