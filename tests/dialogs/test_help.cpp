/*
 * The tests check the help window against its HTML pages, which are stored as Qt resources. Each
 * context number must map to its own page, and every link on those pages must reach an existing
 * page and anchor. ReadResource turns a resource URL into the ':'-prefixed path Qt uses and reads
 * it. It returns an empty string when the file cannot be opened, and the tests treat that as a
 * missing page. Other tests drive the window itself: moving back and forward, following links, and
 * reusing one window for each owner.
 */
#include "dialogs/UAbout.h"
#include "dialogs/UHelp.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

namespace cx::test {
namespace {

QString ReadResource(const QUrl& url)
{
    // A URL whose path is /p.html opens the resource ":/p.html".
    QFile f(QLatin1Char(':') + url.path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The contexts that the main window, the pages of both trees and the
// analysis windows carry.
const QList<int> kContexts = {10, 101, 105, 111, 112, 113, 114, 121, 131, 132, 133, 201, 203, 204, 206, 301};

TEST(HelpTopics, EveryContextHasItsOwnPage)
{
    InitDialogResources();
    // The window's list of contexts must match kContexts element by element, in the same order.
    EXPECT_EQ(TFrmHelp::Contexts(), kContexts);
    QSet<QString> pages;
    for (int c : kContexts) {
        SCOPED_TRACE(c);
        const QUrl url = TFrmHelp::TopicUrl(c);
        const QString html = ReadResource(url);
        ASSERT_FALSE(html.isEmpty()) << url.toString().toStdString();
        EXPECT_TRUE(html.contains("<title>"));
        EXPECT_EQ(TFrmHelp::ContextOfUrl(url), c);
        pages.insert(url.fileName());
    }
    // Because file names are collected in a set, a count equal to the number of contexts means no
    // two contexts share a page.
    EXPECT_EQ(pages.size(), kContexts.size());
    // A number without a topic shows the contents.
    EXPECT_EQ(TFrmHelp::TopicUrl(999), TFrmHelp::TopicUrl(10));
}

TEST(HelpTopics, EveryLinkReachesAnExistingTopicAndAnchor)
{
    InitDialogResources();
    // The first group captures the value of each href or name attribute. Anchors are collected
    // from the target page so a link's fragment can be looked up in it.
    static const QRegularExpression href(QStringLiteral("<a\\s+href=\"([^\"]+)\""));
    static const QRegularExpression name(QStringLiteral("<a\\s+name=\"([^\"]+)\""));
    int links = 0;
    QSet<QString> reached;
    for (int c : kContexts) {
        const QUrl page = TFrmHelp::TopicUrl(c);
        const QString html = ReadResource(page);
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            SCOPED_TRACE((page.fileName() + " -> " + target).toStdString());
            const QUrl url = page.resolved(QUrl(target));
            // Links are resolved against their own page, so relative links stay in the resource
            // scheme. Each one must open, map to a nonzero context and, if it has a fragment, name
            // an anchor that exists.
            ASSERT_EQ(url.scheme(), "qrc"); // the pages link only among themselves
            const QString targetHtml = ReadResource(url);
            ASSERT_FALSE(targetHtml.isEmpty());
            EXPECT_NE(TFrmHelp::ContextOfUrl(url), 0);
            if (url.hasFragment()) {
                QStringList anchors;
                for (auto n = name.globalMatch(targetHtml); n.hasNext();)
                    anchors << n.next().captured(1);
                EXPECT_TRUE(anchors.contains(url.fragment()));
            }
            reached.insert(url.fileName());
            ++links;
        }
    }
    // More than 50 links in total, and every page reached by at least one link.
    EXPECT_GT(links, 50);
    // The contents page reaches every topic.
    EXPECT_EQ(reached.size(), kContexts.size());
}

TEST(HelpWindow, ShowsTopicsAndNavigatesBackAndForward)
{
    TFrmHelp help;
    help.ShowTopic(112);
    EXPECT_EQ(help.CurrentContext(), 112);
    EXPECT_TRUE(help.Browser()->toPlainText().contains("CO2 function"));
    EXPECT_EQ(help.windowTitle(), "Chlorvex help - CO2 response of the leaf");

    help.ShowTopic(206);
    EXPECT_EQ(help.CurrentContext(), 206);
    auto* back = help.findChild<QToolButton*>("Btn_back");
    auto* forward = help.findChild<QToolButton*>("Btn_forward");
    // After two topics, Back returns to 112 and Forward to 206. The buttons must be enabled before
    // each click.
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(help.CurrentContext(), 112);
    ASSERT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(help.CurrentContext(), 206);

    // A link followed inside the window.
    help.Browser()->setSource(help.Browser()->source().resolved(QUrl("canopy_daily.html#graph")));
    EXPECT_EQ(help.CurrentContext(), 131);
    help.findChild<QToolButton*>("Btn_contents")->click();
    EXPECT_EQ(help.CurrentContext(), 10);
}

TEST(HelpWindow, OneWindowPerOwnerIsReused)
{
    QWidget owner;
    // A second Open for the same owner returns the same window. It switches to the new topic,
    // keeps the window visible and leaves one help child under the owner.
    TFrmHelp* a = TFrmHelp::Open(&owner, 105);
    TFrmHelp* b = TFrmHelp::Open(&owner, 204);
    EXPECT_EQ(a, b);
    EXPECT_EQ(TFrmHelp::Find(&owner), a);
    EXPECT_EQ(b->CurrentContext(), 204);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(owner.findChildren<TFrmHelp*>().size(), 1);
}

} // namespace
} // namespace cx::test
