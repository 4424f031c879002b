// The import dialog's note under the preview: columns the reader named apart,
// and how long a fit to a large table would take, said before anyone starts
// one.
#include "dialogs/UMeasureImport.h"

#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace cx::test {
namespace {

// Holds the two sets' physiology days and the options that CanopyPage points into, so an instance
// must outlive every page and dialog built from it; the tests keep it as a local declared before
// the dialog.
struct CanopySets {
    TPcDay day[2];
    TCXoptions options;
    CanopySets()
    {
        // Both sets get the same SetLAI(4) value before any page reads them, so neither set
        // differs from the other in that input.
        for (TPcDay& d : day)
            d.PcInst.SetLAI(4);
    }
};

// Builds the canopy import page with raw pointers into `s` for both sets and the options, so the
// page and any dialog holding it depend on `s` staying alive.
TMeasureImportPage CanopyPage(const CanopySets& s)
{
    TMeasureImportPage p;
    p.pageId = QStringLiteral("canopy");
    p.caption = QStringLiteral("Instantaneous canopy gross photosynthesis");
    p.xOptions = QStringLiteral("x=ppf");
    p.xQuantity = QStringLiteral("PPF, \u00b5mol / m2.s");
    p.variables = {{QStringLiteral("gross"), QStringLiteral("Canopy gross photosynthesis"),
                    QStringLiteral("\u00b5mol / m2.s")}};
    p.inputs.phys[0] = &s.day[0];
    p.inputs.phys[1] = &s.day[1];
    p.inputs.options = &s.options;
    // The page state is parsed from the same "x=ppf" text as xOptions, so the state the model is
    // evaluated with and the x quantity of the imported series agree; the result is dereferenced
    // directly, so the canopy page must be found and the text must parse.
    p.state = *PageStateFromText(FindFigurePage(QStringLiteral("canopy"))->info, QStringLiteral("x=ppf"));
    return p;
}

// rows lines of PPF and a gross rate, every PPF distinct.
QString Table(int rows)
{
    // A header, then one row per i: x = 0.04·i and y = 30·i/rows, so for rows = 20 the row i = 5
    // reads "0.2,7.5" and y climbs from 0 towards 30 without reaching it.
    QString t = QStringLiteral("PPF,Pc_gross\n");
    for (int i = 0; i < rows; ++i)
        t += QStringLiteral("%1,%2\n").arg(0.04 * i).arg(30.0 * i / rows);
    return t;
}

TEST(MeasureImportNotes, ColumnsNamedAlikeAreChosenByTheirNewNames)
{
    const CanopySets s;
    TFrmMeasureImport d(CanopyPage(s), {});
    d.SetText(QStringLiteral("time,PPF,Pc,time\n1,100,5,2\n2,200,9,3\n"), QStringLiteral("clipboard"));
    auto* x = d.findChild<QComboBox*>(QStringLiteral("CB_measure_x"));
    QStringList items;
    for (int k = 0; k < x->count(); ++k)
        items << x->itemText(k);
    // The second "time" column is renamed with " (2)" while the first keeps its name, so the combo
    // box can tell the two apart.
    EXPECT_EQ(items, (QStringList{"time", "PPF", "Pc", "time (2)"}));
    EXPECT_EQ(d.Note(), QStringLiteral("Columns 1 and 4 are both named \u201Ctime\u201D: they are called "
                                       "\u201Ctime\u201D and \u201Ctime (2)\u201D here."));
    auto* note = d.findChild<QLabel*>(QStringLiteral("Lbl_measure_note"));
    EXPECT_EQ(note->text(), d.Note());
    // Index 3 is the fourth column, the renamed duplicate, and the series records that new name
    // rather than the header text.
    x->setCurrentIndex(3);
    EXPECT_EQ(d.Series().xColumn, QStringLiteral("time (2)"));

    // A table without such columns has no note.
    d.SetText(QStringLiteral("PPF,Pc\n100,5\n200,9\n"), QStringLiteral("clipboard"));
    // SetText replaces the whole table, so a note left from the earlier table is cleared and its
    // label hidden.
    EXPECT_EQ(d.Note(), QString());
    EXPECT_TRUE(note->isHidden());
}

TEST(MeasureImportNotes, ALargeTableSaysHowLongAFitTakes)
{
    const CanopySets s;
    TFrmMeasureImport d(CanopyPage(s), {});
    // 50000 distinct rows; an empty reason means the table was accepted, which the note check
    // depends on.
    d.SetText(Table(50000), QStringLiteral("big.csv"));
    ASSERT_TRUE(d.Reason().isEmpty()) << d.Reason().toStdString();
    // The estimate's number is not fixed, so only the sentence's shape and its unit (s, minutes or
    // hours) are checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^A fit of two parameters to these 50000 points takes about \\d+ "
                                                  "(s|minutes|hours)\\.$"))
                    .match(d.Note())
                    .hasMatch())
        << d.Note().toStdString();
    // The picture is taken only when the environment names a directory; otherwise this step is
    // passed over.
    if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty()) {
        d.resize(d.sizeHint());
        EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/measure-import-large.png")));
    }

    // A few points: nothing to say.
    d.SetText(Table(20), QStringLiteral("small.csv"));
    EXPECT_EQ(d.Note(), QString());
}

} // namespace
} // namespace cx::test
