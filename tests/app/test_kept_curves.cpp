// Curves kept for comparison from the window: kept, renamed and removed from
// the graph's popup menu, the Edit menu and the graph window, each a step of
// the history; drawn with the page's own curves and named in the key; plain
// points that stay as they were when the sets change; saved in the companion
// and read back; and every page of a model written to a folder at once.
#include "UndoFixture.h"

#include "document/Companion.h"
#include "figures/Figure.h"
#include "graph/widget/GraphWindow.h"
#include "graph/widget/KVGraph2.h"
#include "phys/PhysWorkspace.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPushButton>

namespace cx::test {
namespace {

class KeptCurves : public LeafPageTest {
protected:
    const std::vector<TOverlay>& Overlays() const { return w->Document().Companion(1).overlays; }
    // Keeps the page's curves under name through the popup menu.
    void Keep(const QString& name)
    {
        platform.texts.push_back(name);
        Trigger("mnu_graph_keep");
    }
    // An item of a kept-curves submenu, listed as the menu opens.
    void SubmenuItem(const QString& menu, int index)
    {
        auto* m = w->findChild<QMenu*>(menu);
        ASSERT_NE(m, nullptr) << menu.toStdString();
        emit m->aboutToShow();
        auto* a = m->findChild<QAction*>(menu + QString::number(index));
        ASSERT_NE(a, nullptr) << menu.toStdString() << index;
        a->trigger();
    }
    // The key texts of the graph's own curves and the kept ones.
    QStringList Keys() const
    {
        QStringList keys;
        for (int cn = 1; cn <= g->NoCurves; ++cn)
            if (g->FIncludeInKey[std::size_t(cn)] && cn - 1 < g->KeyText.size())
                keys << g->KeyText[cn - 1];
        return keys;
    }
};

TEST_F(KeptCurves, KeepRenameAndRemoveAreStepsThatUndoAndRedo)
{
    const int own = g->NoCurves;
    const QString clean = w->windowTitle();
    Keep(QStringLiteral("Wheat at 550 ppm"));
    ASSERT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(Overlays()[0].name, QStringLiteral("Wheat at 550 ppm"));
    EXPECT_FALSE(Overlays()[0].page.isEmpty());
    // Drawn with the page's curves, named once in the key; the simulation is changed.
    EXPECT_EQ(g->NoCurves, own + int(Overlays()[0].curves.size()));
    EXPECT_TRUE(Keys().contains(QStringLiteral("Wheat at 550 ppm")));
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));

    struct TStep {
        const char* name;
        std::function<void()> act;
        const char* undoText;
        QStringList names; // the page's kept curves after the step
    };
    const TStep steps[] = {
        {"rename from the popup menu",
         [&] {
             platform.texts.push_back(QStringLiteral("Wheat, 550"));
             SubmenuItem(QStringLiteral("mnu_graph_rename_kept"), 0);
         },
         "Undo Rename kept curves \"Wheat at 550 ppm\" \u2192 \"Wheat, 550\"", {QStringLiteral("Wheat, 550")}},
        {"keep from the Edit menu",
         [&] {
             platform.texts.push_back(QStringLiteral("Maize"));
             Trigger("mnu_edit_keep");
         },
         "Undo Keep curves \"Maize\"", {QStringLiteral("Wheat, 550"), QStringLiteral("Maize")}},
        {"remove from the Edit menu", [&] { SubmenuItem(QStringLiteral("mnu_edit_remove_kept"), 0); },
         "Undo Remove kept curves \"Wheat, 550\"", {QStringLiteral("Maize")}},
    };
    for (const TStep& s : steps) {
        const QStringList before = w->KeptCurveNames(g);
        const int count = w->History(1).Count();
        s.act();
        EXPECT_EQ(w->History(1).Count(), count + 1) << s.name;
        EXPECT_EQ(Action("mnu_undo")->text().toStdString(), s.undoText) << s.name;
        EXPECT_EQ(w->KeptCurveNames(g), s.names) << s.name;
        for (const QString& n : s.names)
            EXPECT_TRUE(Keys().contains(n)) << s.name << " " << n.toStdString();
        Trigger("mnu_undo");
        EXPECT_EQ(w->KeptCurveNames(g), before) << s.name << " undone";
        Trigger("mnu_redo");
        EXPECT_EQ(w->KeptCurveNames(g), s.names) << s.name << " redone";
    }
    // Undone back to the start: nothing kept, nothing drawn, nothing changed.
    while (w->History(1).CanUndo())
        Trigger("mnu_undo");
    EXPECT_TRUE(Overlays().empty());
    EXPECT_EQ(g->NoCurves, own);
    EXPECT_EQ(w->windowTitle(), clean);
}

TEST_F(KeptCurves, KeptPointsStayWhenTheSetsChangeAndTheGraphWindowDrawsThem)
{
    Keep(QStringLiteral("Before"));
    ASSERT_EQ(Overlays().size(), 1u);
    const TOverlay kept = Overlays()[0];
    const int own = g->NoCurves - int(kept.curves.size());
    const std::vector<float> ownBefore(g->y[1], g->y[1] + g->NoPts + 1);

    Type(1, QStringLiteral("SSE_P_Pm_ref_1"), QStringLiteral("17.5"));
    w->PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_Leaf);
    ASSERT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(Overlays()[0], kept);
    // The page's own curve moved; the kept one is drawn from the same points.
    const std::vector<float> ownAfter(g->y[1], g->y[1] + g->NoPts + 1);
    EXPECT_NE(ownAfter, ownBefore);
    const TKeptCurvePoints& first = kept.curves.front();
    for (int i = 0; i <= g->NoPts && std::size_t(i) < first.y.size(); ++i)
        ASSERT_EQ(g->y[own + 1][i], float(first.y[std::size_t(i)])) << i;

    // The graph window shows the kept curves and keeps from there too,
    TGraphWindow* win = w->OpenGraphWindow(g);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->Graph()->NoCurves, g->NoCurves);
    EXPECT_TRUE(win->Graph()->KeyText.contains(QStringLiteral("Before")));
    platform.texts.push_back(QStringLiteral("After"));
    auto* keep = win->findChild<QPushButton*>(QStringLiteral("btn_window_keep"));
    ASSERT_NE(keep, nullptr);
    keep->click();
    EXPECT_EQ(w->KeptCurveNames(g), (QStringList{QStringLiteral("Before"), QStringLiteral("After")}));
    EXPECT_TRUE(win->Graph()->KeyText.contains(QStringLiteral("After")));
    // and renames from its menu.
    platform.texts.push_back(QStringLiteral("After, renamed"));
    SubmenuItem(QStringLiteral("mnu_window_rename_kept"), 1);
    EXPECT_EQ(w->KeptCurveNames(g), (QStringList{QStringLiteral("Before"), QStringLiteral("After, renamed")}));
    EXPECT_TRUE(win->Graph()->KeyText.contains(QStringLiteral("After, renamed")));

    // The page to a picture, to look at.
    const QString png = qEnvironmentVariable("CHLORVEX_KEPT_PNG");
    if (!png.isEmpty())
        g->grab().save(png);
    win->close();
}

TEST_F(KeptCurves, SavedInTheCompanionAndDrawnAgainAfterReopening)
{
    Keep(QStringLiteral("Wheat"));
    const TOverlay kept = Overlays().at(0);
    const QString cxp = Sims(QStringLiteral("kept.cxp"));
    platform.QueueSave(cxp);
    w->SaveAs();
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
    TCompanion c;
    ASSERT_TRUE(CompanionFromJson(FileBytes(CompanionPath(cxp)), c));
    ASSERT_EQ(c.overlays.size(), 1u);
    EXPECT_EQ(c.overlays[0], kept);

    Start({cxp});
    w->PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_Leaf);
    g = w->PhysWorkspace()->Graph(QStringLiteral("Gr_Pleaf"));
    EXPECT_EQ(w->KeptCurveNames(g), QStringList{QStringLiteral("Wheat")});
    EXPECT_TRUE(Keys().contains(QStringLiteral("Wheat")));
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
}

TEST_F(KeptCurves, AtMostEightAPageAndACancelledNameKeepsNothing)
{
    platform.Clear();
    Trigger("mnu_graph_keep"); // no name given: cancelled
    EXPECT_TRUE(Overlays().empty());
    EXPECT_EQ(platform.OfKind(TPrompt::Text).size(), 1);
    for (int k = 1; k <= 8; ++k)
        Keep(QStringLiteral("Run %1").arg(k));
    ASSERT_EQ(Overlays().size(), 8u);
    const int steps = w->History(1).Count();
    platform.Clear();
    Keep(QStringLiteral("Run 9"));
    EXPECT_EQ(Overlays().size(), 8u);
    EXPECT_EQ(w->History(1).Count(), steps);
    ASSERT_EQ(platform.Texts(TPrompt::Information).size(), 1);
    EXPECT_TRUE(platform.Texts(TPrompt::Information)[0].contains(QStringLiteral("at most 8")));
    EXPECT_TRUE(platform.OfKind(TPrompt::Text).isEmpty()) << "no name is asked for a ninth";
}

// Saved and copied data carry the kept curves beside the page's, a column
// each headed by the kept curves' name and the curve's set and key.
TEST_F(KeptCurves, DataCarryTheKeptCurvesBesideThePages)
{
    const QString csv = Sims(QStringLiteral("without.csv"));
    platform.QueueSave(csv);
    Trigger("mnu_graph_save_data");
    const QByteArray without = FileBytes(csv);
    Keep(QStringLiteral("Wheat"));
    platform.QueueSave(csv);
    Trigger("mnu_graph_save_data");
    const QByteArray with = FileBytes(csv);

    const QList<QByteArray> before = without.split('\n'), after = with.split('\n');
    ASSERT_GT(before.size(), 2);
    ASSERT_EQ(after.size(), before.size());
    const qsizetype kept = qsizetype(Overlays().at(0).curves.size());
    ASSERT_GT(kept, 0);
    // The page's columns unchanged, the kept ones after them.
    EXPECT_TRUE(after[0].startsWith(before[0] + ",")) << after[0].toStdString();
    EXPECT_EQ(after[0].count("Wheat"), kept) << after[0].toStdString();
    EXPECT_TRUE(after[1].startsWith(before[1] + ',')) << after[1].toStdString();

    Trigger("mnu_copy_data");
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.section(QStringLiteral("\r\n"), 0, 0).contains(QStringLiteral("\tWheat"))) << copied.left(200).toStdString();
}

// Each page is written at the options the window shows for it, not at its
// defaults.
TEST_F(KeptCurves, SaveAllGraphsDrawsEachPageAsTheWindowShowsIt)
{
    const std::optional<TPageState> shown =
        PageStateFromText(FindFigurePage(QStringLiteral("leaf"))->info, QStringLiteral("sets=1,2 x=temperature"));
    ASSERT_TRUE(shown);
    w->PhysWorkspace()->ApplyPageState(*shown);
    const QString folder = Sims(QStringLiteral("shown"));
    platform.folders.push_back(folder);
    platform.choices.push_back(QStringLiteral("Screen"));
    platform.choices.push_back(QStringLiteral("SVG picture"));
    Trigger("mnu_file_save_all_graphs");
    const QByteArray header = FileBytes(QDir(folder).filePath(QStringLiteral("leaf.csv"))).split('\n').value(0);
    EXPECT_TRUE(header.startsWith("Temperature")) << header.toStdString();
}

TEST_F(KeptCurves, SaveAllGraphsWritesEveryPageOfTheModelInTheStyleChosen)
{
    Keep(QStringLiteral("Wheat"));
    const QString folder = Sims(QStringLiteral("figures"));
    platform.folders.push_back(folder);
    platform.choices.push_back(QStringLiteral("Greyscale"));
    platform.choices.push_back(QStringLiteral("PNG picture"));
    platform.Clear();
    Trigger("mnu_file_save_all_graphs");
    EXPECT_TRUE(platform.OfKind(TPrompt::Warning).isEmpty()) << platform.Informatives(TPrompt::Warning).join(u'\n').toStdString();
    ASSERT_EQ(platform.Texts(TPrompt::Information).size(), 1);

    QStringList want;
    for (const TFigurePage& p : FigurePages())
        if (p.info.model == 1)
            want << p.info.id + QStringLiteral(".png") << p.info.id + QStringLiteral(".csv");
    want.sort();
    QStringList have = QDir(folder).entryList(QDir::Files);
    have.sort();
    EXPECT_EQ(have, want);
    // The style chosen: greyscale has no colour in any pixel.
    const QImage page(QDir(folder).filePath(Overlays().at(0).page + QStringLiteral(".png")));
    ASSERT_FALSE(page.isNull());
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3) {
            const QRgb p = page.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
        }
}

} // namespace
} // namespace cx::test
