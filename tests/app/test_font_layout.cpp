// The window laid out under each interface font a user may have: DejaVu
// Sans (Debian's default), Liberation Sans, Liberation Mono (what fontconfig
// gives for sans-serif when only the Liberation faces are installed) and
// DejaVu Sans a quarter larger. Under each: every control of every page of
// both panels inside its page, clear of the page's graph and not cut short;
// every spin edit showing its whole text at the minimum and the maximum of
// its range; every tree item whole when drawn bold. With CHLORVEX_GRAB_DIR
// set, every page is saved there as PNG under the font's name.
#include "AppFixture.h"
#include "controls/ISpinEdit.h"
#include "controls/SSpinEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

namespace cx::test {
namespace {

struct FontCase {
    const char* name;
    const char* family;
    double scale;
};

const FontCase kFonts[] = {
    {"DejaVuSans", "DejaVu Sans", 1.0},
    {"LiberationSans", "Liberation Sans", 1.0},
    {"LiberationMono", "Liberation Mono", 1.0},
    {"DejaVuSansLarger", "DejaVu Sans", 1.25},
};

class FontLayoutTest : public AppTest, public ::testing::WithParamInterface<FontCase> {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_saved = QApplication::font();
        const FontCase& c = GetParam();
        ASSERT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(c.family)))
            << c.family << " is installed with the program's dependencies";
        QFont f(QString::fromLatin1(c.family));
        f.setPointSizeF(m_saved.pointSizeF() * c.scale);
        QApplication::setFont(f);
        ASSERT_EQ(QFontInfo(QApplication::font()).family(), QString::fromLatin1(c.family));
        Start();
        w->resize(w->DesignedSize());
        QCoreApplication::processEvents();
    }
    // Mole units or mm/s on the energy panel, as the user ticks the box.
    void ShowConductancesIn(bool gmoles)
    {
        w->SwitchModel(2);
        auto* units = w->findChild<QAbstractButton*>(QStringLiteral("ChB_E_gmoles"));
        ASSERT_NE(units, nullptr);
        if (units->isChecked() != gmoles)
            units->click();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        QApplication::setFont(m_saved);
    }

    // Every page of both trees of a panel, shown in turn.
    template <typename F>
    void ForEachPage(TWorkspace* ws, const QList<TPageNode>& params, const QList<TPageNode>& model, F visit)
    {
        for (const TPageNode& n : params) {
            ws->SelectParamsCode(n.code);
            QCoreApplication::processEvents();
            visit(ws->ParamsPage(n.code), n.code, QStringLiteral("params"));
        }
        for (const TPageNode& n : model) {
            ws->SelectModelCode(n.code);
            QCoreApplication::processEvents();
            visit(ws->ModelPage(n.code), n.code, QStringLiteral("model"));
        }
    }
    template <typename F>
    void ForEachPageOfBoth(F visit)
    {
        w->SwitchModel(1);
        ForEachPage(w->PhysWorkspace(), TPhysWorkspace::ParamsNodes(), TPhysWorkspace::ModelNodes(), visit);
        w->SwitchModel(2);
        ForEachPage(w->EnergyWorkspace(), TEnergyWorkspace::ParamsNodes(), TEnergyWorkspace::ModelNodes(), visit);
    }

private:
    QFont m_saved;
};

// A caption or button narrower or lower than its text needs is cut off.
bool CutShort(const QWidget* c)
{
    if (auto* l = qobject_cast<const QLabel*>(c)) {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return false;
        if (l->wordWrap())
            return l->height() < l->heightForWidth(l->width());
        return l->width() < l->minimumSizeHint().width() || l->height() < l->minimumSizeHint().height();
    }
    if (qobject_cast<const QAbstractButton*>(c) && !qobject_cast<const QAbstractButton*>(c)->text().isEmpty())
        return c->width() < c->minimumSizeHint().width() || c->height() < c->minimumSizeHint().height();
    return false;
}

TEST_P(FontLayoutTest, EveryControlOfEveryPageFitsItsPageBesideTheGraph)
{
    const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR");
    // The conductance boxes are wider in mm/s: the pages in both units.
    for (bool gmoles : {true, false}) {
        ShowConductancesIn(gmoles);
        ForEachPageOfBoth([&](QWidget* page, int code, const QString& tree) {
            QList<QRect> graphs;
            for (auto* g : page->findChildren<TKVGraph2*>(Qt::FindDirectChildrenOnly))
                if (g->isVisibleTo(page))
                    graphs << g->geometry();
            for (QWidget* c : page->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(page) || qobject_cast<TKVGraph2*>(c) || c->parent() == nullptr)
                    continue;
                // Parts of composite controls (the spin button's halves) are the control's own.
                if (qobject_cast<TSpinEditBase*>(c->parentWidget()) || qobject_cast<TSpinButton*>(c->parentWidget()))
                    continue;
                const QRect r(c->mapTo(page, QPoint(0, 0)), c->size());
                const std::string what = std::to_string(code) + " " + c->metaObject()->className() + " "
                                         + c->objectName().toStdString();
                EXPECT_TRUE(page->rect().contains(r)) << what;
                for (const QRect& g : graphs)
                    EXPECT_FALSE(g.intersects(r)) << what;
                EXPECT_FALSE(CutShort(c)) << what << " " << c->width() << "x" << c->height();
            }
            if (!dir.isEmpty()) {
                QDir().mkpath(dir);
                w->grab().save(QDir(dir).filePath(QStringLiteral("%1_%2_%3%4.png")
                                                      .arg(QString::fromLatin1(GetParam().name), tree)
                                                      .arg(code)
                                                      .arg(gmoles ? QString() : QStringLiteral("_mms"))));
            }
        });
    }
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).empty());
}

// Sets a box to v the way the program writes it and reports whether the
// whole text fits the box's text area beside the button.
template <typename S, typename V>
void ExpectWholeText(S* s, V v)
{
    s->SetValue(v);
    const QRect area = s->TextArea();
    const int needed = s->fontMetrics().horizontalAdvance(s->text()) + 1; // and the cursor after it
    EXPECT_LE(needed, area.width()) << s->objectName().toStdString() << " \"" << s->text().toStdString()
                                    << "\" in " << s->width();
    // The button stands inside the box's right edge (placed there when the
    // box's page is shown): the text area ends before it.
    EXPECT_LE(area.right(), s->width() - s->Button()->width()) << s->objectName().toStdString();
}

TEST_P(FontLayoutTest, EverySpinEditShowsItsWholeTextAtBothLimits)
{
    // The conductance boxes have a range per unit: both units are walked.
    int boxes = 0;
    for (bool gmoles : {true, false}) {
        ShowConductancesIn(gmoles);
        for (int m : {1, 2}) {
            w->SwitchModel(m);
            for (TSpinEditBase* s : w->Workspace(m)->findChildren<TSpinEditBase*>()) {
                // As the user sees it: the box's page shown.
                for (QWidget* p = s; p && p->parentWidget(); p = p->parentWidget())
                    if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget()))
                        stack->setCurrentWidget(p);
                QCoreApplication::processEvents();
                if (auto* i = qobject_cast<TISpinEdit*>(s)) {
                    const int lo = i->MinValue(), hi = i->MaxValue();
                    ExpectWholeText(i, lo);
                    ExpectWholeText(i, hi);
                } else if (auto* f = qobject_cast<TSSpinEdit*>(s)) {
                    const float lo = f->MinValue(), hi = f->MaxValue();
                    ExpectWholeText(f, lo);
                    ExpectWholeText(f, hi);
                }
                ++boxes;
            }
        }
    }
    EXPECT_GT(boxes, 0);
}

TEST_P(FontLayoutTest, EveryTreeItemShowsWholeWhenBold)
{
    ForEachPageOfBoth([&](QWidget*, int code, const QString&) {
        TWorkspace* ws = w->Workspace(w->CurrentModel());
        for (QTreeWidget* t : {ws->ParamsTree(), ws->ModelTree()}) {
            QTreeWidgetItem* it = t->currentItem();
            if (!it || it->data(0, TWorkspace::RoleCode).toInt() != code)
                continue;
            ASSERT_TRUE(it->font(0).bold()) << code;
            const QRect cell = t->visualItemRect(it);
            const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
            const int needed = QFontMetrics(it->font(0)).horizontalAdvance(it->text(0)) + 2 * margin;
            EXPECT_LE(needed, cell.width()) << it->text(0).toStdString();
            EXPECT_LE(cell.right(), t->viewport()->width()) << it->text(0).toStdString();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontLayoutTest, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<FontCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace cx::test
