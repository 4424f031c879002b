// The uncertainty band put on the page: computed in the uncertainty window,
// drawn with the page's curves (median and both limits in the set's colour,
// named in the key), in the graph window and in the data files; removed by
// the menu and whenever the set or the page's x axis changes.
#include "UndoFixture.h"

#include "dialogs/UUncertainty.h"
#include "figures/PhysFigures.h"
#include "graph/widget/GraphWindow.h"
#include "graph/widget/KVGraph2.h"
#include "phys/PhysWorkspace.h"
#include "shell/AnalysisMenu.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace cx::test {
namespace {

class UncertaintyBandOnPage : public LeafPageTest {
protected:
    void SetUp() override
    {
        LeafPageTest::SetUp();
        w->SetPlotted(1, true);
        w->SetPlotted(2, true);
        own = g->NoCurves;
    }
    void TearDown() override
    {
        delete win;
        UndoTest::TearDown();
    }
    // Opens the uncertainty window over the page (once), computes the band
    // of set's gross photosynthesis with a few draws and shows it on the page.
    void ShowBand(int set = 1)
    {
        if (!win) {
            win = qobject_cast<TFrmUncertainty*>(w->Analysis()->OpenUncertainty());
            ASSERT_NE(win, nullptr);
            win->findChild<QSpinBox*>(QStringLiteral("SE_unc_samples"))->setValue(40);
        }
        auto* show = win->findChild<QPushButton*>(QStringLiteral("btn_uncertainty_show"));
        ASSERT_NE(show, nullptr);
        // Nothing to show before the first band.
        if (!win->Band().ok) {
            EXPECT_FALSE(show->isEnabled());
        }
        win->findChild<QComboBox*>(QStringLiteral("CB_unc_set"))->setCurrentIndex(set - 1);
        win->Run();
        QElapsedTimer t;
        t.start();
        while (win->Running() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(win->Running());
        ASSERT_TRUE(win->Band().ok) << win->Band().message.toStdString();
        ASSERT_TRUE(show->isEnabled());
        show->click();
    }
    QAction* RemoveItem()
    {
        auto* menu = w->menuBar()->findChild<QMenu*>(QStringLiteral("mnu_Analysis"));
        emit menu->aboutToShow();
        return menu->findChild<QAction*>(QStringLiteral("mnu_analysis_remove_band"));
    }
    QStringList Keys(const TGraphData& d) const
    {
        QStringList keys;
        for (int cn = 1; cn <= d.NoCurves; ++cn)
            if (d.FIncludeInKey[std::size_t(cn)])
                keys << d.KeyText.value(cn - 1);
        return keys;
    }
    QString SavedCsv(TKVGraph2& graph, const QString& name)
    {
        const QString path = Sims(name);
        platform.QueueSave(path);
        w->SaveGraphDataAs(graph);
        return QString::fromUtf8(FileBytes(path));
    }
    TFrmUncertainty* win = nullptr;
    int own = 0;
};

TEST_F(UncertaintyBandOnPage, DrawnOnThePageInTheGraphWindowAndWrittenWithTheData)
{
    // Nothing to remove before a band is shown.
    ASSERT_NE(RemoveItem(), nullptr);
    EXPECT_FALSE(RemoveItem()->isEnabled());
    w->ApplySetNames(1, {QStringLiteral("Wheat"), QString()});
    ShowBand();
    const TUncertaintyBand& b = win->Band();
    ASSERT_EQ(b.set, 1);

    // Three curves after the page's own: the window's median and limits.
    ASSERT_EQ(g->NoCurves, own + 3);
    const std::vector<double>* values[] = {&b.median, &b.lo, &b.hi};
    for (int k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < b.x.size() && int(i) <= g->NoPts; ++i) {
            ASSERT_EQ(g->x[own + 1 + k][i], b.x[i]) << k << " " << i;
            ASSERT_EQ(g->y[own + 1 + k][i], float((*values[k])[i])) << k << " " << i;
        }
    EXPECT_EQ(g->FLineType[std::size_t(own + 1)], TLineType::Solid);
    EXPECT_EQ(g->FLineType[std::size_t(own + 2)], TLineType::Dotted);
    EXPECT_EQ(g->FLineType[std::size_t(own + 3)], TLineType::Dotted);
    // In the colour of the set's gross photosynthesis curve (the page's first).
    EXPECT_EQ(g->LineColor[std::size_t(own + 1)], g->LineColor[1]);
    EXPECT_TRUE(Keys(*g).contains(QStringLiteral("Wheat median")));
    EXPECT_TRUE(Keys(*g).contains(QStringLiteral("Wheat 95 % band")));

    // The graph window draws the same.
    TGraphWindow* gw = w->OpenGraphWindow(g);
    ASSERT_NE(gw, nullptr);
    ASSERT_EQ(gw->Graph()->NoCurves, g->NoCurves);
    for (int i = 0; i <= g->NoPts; ++i)
        ASSERT_EQ(gw->Graph()->y[own + 2][i], g->y[own + 2][i]) << i;

    // Save data (the page's and the window's) and Copy data name the columns.
    for (TKVGraph2* graph : {g, gw->Graph()}) {
        const QString csv = SavedCsv(*graph, QStringLiteral("band.csv"));
        const QString header = csv.section(QLatin1Char('\n'), 0, 0);
        for (const char* column : {"Wheat Leaf gross photosynthesis median (", "Wheat Leaf gross photosynthesis 2.5 % limit (",
                                   "Wheat Leaf gross photosynthesis 97.5 % limit ("})
            EXPECT_TRUE(header.contains(QString::fromUtf8(column))) << header.toStdString();
        // The last column is the upper limit, as the window computed it.
        const QString row = csv.section(QLatin1Char('\n'), 1, 1);
        EXPECT_EQ(row.section(QLatin1Char(','), -1).toFloat(), float(b.hi[0])) << row.toStdString();
    }
    w->CopyGraphData();
    const QString copied = QGuiApplication::clipboard()->text().section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(copied.contains(QStringLiteral("\tWheat Leaf gross photosynthesis median (")))
        << copied.toStdString();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("x1\ty1\t")));

    // The page to a picture, to look at.
    const QString png = qEnvironmentVariable("CHLORVEX_BAND_PNG");
    if (!png.isEmpty())
        g->grab().save(png);

    // The menu item removes it from the page and the window.
    QAction* remove = RemoveItem();
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(g->NoCurves, own);
    EXPECT_EQ(gw->Graph()->NoCurves, own);
    EXPECT_FALSE(RemoveItem()->isEnabled());
    EXPECT_FALSE(SavedCsv(*g, QStringLiteral("plain.csv")).contains(QStringLiteral("median")));
    gw->close();
}

TEST_F(UncertaintyBandOnPage, RemovedWhenTheSetOrTheXAxisChanges)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        int set; // the band's
        int left; // bands left on the page
    } cases[] = {
        {"an edit of the set", [&] { Type(1, QStringLiteral("SSE_P_Pm_ref_1"), QStringLiteral("17.5")); }, 1, 0},
        {"an undo", [&] { Trigger("mnu_undo"); }, 1, 0},
        {"another x axis",
         [&] {
             TPageState st = w->PhysWorkspace()->PageState(physpage::Leaf);
             st.Set(QStringLiteral("x"), st.Value(QStringLiteral("x")) == QLatin1String("ppf") ? QStringLiteral("co2")
                                                                                               : QStringLiteral("ppf"));
             w->PhysWorkspace()->ApplyPageState(st);
         },
         1, 0},
        {"a new simulation", [&] { w->NewPhysSimulation(); }, 1, 0},
        // An edit of set 1 leaves set 2's band.
        {"an edit of the other set", [&] { Type(1, QStringLiteral("SSE_P_Pm_ref_1"), QStringLiteral("18.5")); }, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_Leaf);
        own = g->NoCurves;
        delete win;
        win = nullptr;
        ShowBand(c.set);
        ASSERT_EQ(g->NoCurves, own + 3);
        c.change();
        w->PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_Leaf);
        EXPECT_EQ(Keys(*g).filter(QRegularExpression(QStringLiteral(" median$"))).size(), c.left);
        RemoveItem()->trigger();
    }
}

} // namespace
} // namespace cx::test
