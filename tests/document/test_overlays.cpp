// Kept curves (overlays): each change through ChangeOverlays gives back the
// change that undoes it; at most eight on a page; kept in the companion file
// as plain points and read back unchanged.
#include "document/Companion.h"
#include "document/Overlays.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace cx;

namespace {

// Kept builds an overlay with two curves, one for each set, of five points each: x runs 0, 100 …
// 400 and y = scale·set·i/(i+2). For example, scale 20, set 2 and i = 2 give 20. Overlays built
// with different scales therefore differ in their points.
TOverlay Kept(const char* name, double scale)
{
    TOverlay o;
    o.xOptions = QStringLiteral("x=co2");
    o.name = QString::fromUtf8(name);
    for (int set = 1; set <= 2; ++set) {
        TKeptCurvePoints c;
        c.key = QStringLiteral("Pg,leaf");
        c.set = set;
        for (int i = 0; i <= 4; ++i) {
            c.x.push_back(100.0 * i);
            c.y.push_back(scale * set * i / (i + 2.0));
        }
        o.curves.push_back(c);
    }
    return o;
}

// Leaves the change's name at its default, so only the overlay carries a name.
TOverlayChange Insert(const QString& page, int index, const TOverlay& o)
{
    TOverlayChange ch;
    ch.kind = TOverlayChange::Kind::Insert;
    ch.page = page;
    ch.index = index;
    ch.overlay = o;
    return ch;
}

// Lists names in the order PageOverlays gives them, so each check also tests position.
QStringList Names(const TCompanion& c, const QString& page)
{
    QStringList l;
    for (const TOverlay* o : PageOverlays(c, page))
        l << o->name;
    return l;
}

} // namespace

// Keep, rename, remove, each undone by the change it gave back, in any
// order; other pages' overlays stay where they are.
TEST(Overlays, EveryChangeGivesItsUndo)
{
    const QString leaf = QStringLiteral("leaf"), canopy = QStringLiteral("canopy");
    TCompanion c;
    ASSERT_TRUE(ChangeOverlays(c, Insert(leaf, 0, Kept("Wheat at 550 ppm", 20))));
    ASSERT_TRUE(ChangeOverlays(c, Insert(canopy, 0, Kept("Canopy", 5))));
    ASSERT_TRUE(ChangeOverlays(c, Insert(leaf, 1, Kept("Wheat at 700 ppm", 25))));
    EXPECT_EQ(Names(c, leaf), (QStringList{"Wheat at 550 ppm", "Wheat at 700 ppm"}));
    // The leaf page's first overlay stays first in storage, even though the canopy overlay was
    // inserted between the two leaf ones.
    EXPECT_EQ(c.overlays[0].page, leaf);

    struct Step {
        TOverlayChange::Kind kind;
        int index;
        const char* name;
        QStringList after;
    };
    // Every step starts from the two leaf overlays ("550", "700"). Rename at 1 changes only the
    // name, Remove at 0 leaves "700", and Insert at 0 puts "Maize" in front of both.
    const Step steps[] = {
        {TOverlayChange::Kind::Rename, 1, "Barley", {"Wheat at 550 ppm", "Barley"}},
        {TOverlayChange::Kind::Remove, 0, "", {"Wheat at 700 ppm"}},
        {TOverlayChange::Kind::Insert, 0, "Maize", {"Maize", "Wheat at 550 ppm", "Wheat at 700 ppm"}},
    };
    for (const Step& s : steps) {
        // The snapshot is compared whole after the undo, so the undo must restore curves and
        // positions, not only names.
        const TCompanion before = c;
        TOverlayChange ch;
        ch.kind = s.kind;
        ch.page = leaf;
        ch.index = s.index;
        ch.name = QString::fromLatin1(s.name);
        // Name and overlay are both filled for every kind; the Remove step passes an empty name.
        ch.overlay = Kept(s.name, 10);
        const auto undo = ChangeOverlays(c, ch);
        ASSERT_TRUE(undo) << s.name;
        EXPECT_EQ(Names(c, leaf), s.after) << s.name;
        // The canopy page keeps its one overlay through every step.
        EXPECT_EQ(Names(c, canopy), QStringList{"Canopy"});
        ASSERT_TRUE(ChangeOverlays(c, *undo));
        EXPECT_EQ(c, before) << s.name;
    }
}

TEST(Overlays, RefusedChangesLeaveTheCompanion)
{
    const QString leaf = QStringLiteral("leaf");
    TCompanion c;
    // Fills the leaf page to the limit, appending each overlay at the end.
    for (int k = 0; k < kMaxOverlaysPerPage; ++k)
        ASSERT_TRUE(ChangeOverlays(c, Insert(leaf, k, Kept("k", k + 1))));
    const TCompanion full = c;
    // This overlay has a name but no curves.
    TOverlay empty = Kept("empty", 1);
    empty.curves.clear();
    // Default index and empty name, so the refusal is for the missing name.
    TOverlayChange rename;
    rename.kind = TOverlayChange::Kind::Rename;
    rename.page = leaf;
    TOverlayChange removeFar;
    removeFar.kind = TOverlayChange::Kind::Remove;
    removeFar.page = leaf;
    // With eight overlays, index 8 is one past the last; the message counts from 1 and so names 9.
    removeFar.index = kMaxOverlaysPerPage;
    struct Case {
        TCompanion start;
        TOverlayChange change;
        const char* why;
    };
    const Case cases[] = {
        {full, Insert(leaf, 0, Kept("ninth", 9)), "at most 8"},
        {TCompanion{}, Insert(leaf, 0, empty), "no curves"},
        {TCompanion{}, Insert(leaf, 0, Kept(" ", 1)), "need a name"},
        {TCompanion{}, Insert(leaf, 1, Kept("far", 1)), "No place 2"},
        {full, rename, "need a name"},
        {full, removeFar, "No kept curves 9"},
    };
    for (const Case& k : cases) {
        // Each case works on its own copy, so a refused change can be compared with its start.
        TCompanion x = k.start;
        QString why;
        EXPECT_FALSE(ChangeOverlays(x, k.change, &why)) << k.why;
        EXPECT_TRUE(why.contains(QString::fromLatin1(k.why))) << why.toStdString();
        EXPECT_EQ(x, k.start) << k.why;
    }
}

// Saved and read back: the same names and points, to the last bit; a
// companion without overlays is written as it always was.
TEST(Overlays, KeptInTheCompanionFile)
{
    TCompanion c;
    // The second set has no name.
    c.setNames = {QStringLiteral("Wheat"), QString()};
    // The quotes must survive JSON escaping, and the 17 significant digits must read back bit for
    // bit.
    TOverlay o = Kept("Wheat at 550 ppm \"FACE\"", 21.123456789012345);
    o.page = QStringLiteral("leaf");
    // A value small enough to be written with an exponent must also come back exactly.
    o.curves[1].y[3] = 1e-7;
    c.overlays.push_back(o);
    const QByteArray json = CompanionToJson(c);
    EXPECT_TRUE(json.contains("\"overlays\""));
    TCompanion back;
    QString why;
    ASSERT_TRUE(CompanionFromJson(json, back, &why)) << why.toStdString();
    EXPECT_EQ(back, c);
    EXPECT_FALSE(back.Empty());

    c.overlays.clear();
    // Without overlays, the key is left out and the measurements array stays the last member.
    EXPECT_FALSE(CompanionToJson(c).contains("overlays"));
    EXPECT_TRUE(CompanionToJson(c).endsWith("\"measurements\": []\n}\n"));

    QByteArray bad = json;
    // Set 3 is outside the two sets, so reading fails with a message naming a kept curve. The
    // search text must match the writer's spacing.
    bad.replace("\"set\": 2", "\"set\": 3");
    EXPECT_FALSE(CompanionFromJson(bad, back, &why));
    EXPECT_TRUE(why.contains("kept curve")) << why.toStdString();
}
