// Named sets: the dialog, where the names show, the round trip through the
// companion file, their escaping in exported data and figures; and the
// marks on controls whose two sets differ.
#include "UndoFixture.h"

#include "dialogs/UNameSets.h"
#include "graph/widget/GraphWindow.h"
#include "graph/widget/KVGraph2.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QXmlStreamReader>

namespace cx::test {
namespace {

// A name with a comma, quotes and letters beyond ASCII.
const QString kName1 = QStringLiteral("Wheat, \"early\" \u00c6r\u00f8");
// A plain name, so that only set 1's name needs quoting and escaping.
const QString kName2 = QStringLiteral("Maize");

class NamesTest : public UndoTest {
protected:
    // Answers the name dialog once it is open.
    void AnswerNameDialog(const QString& n1, const QString& n2, bool ok = true)
    {
        // singleShot(0) runs once the event loop turns inside the dialog's modal loop, so this
        // must be called before the step that opens the dialog; a failed ASSERT returns only from
        // the lambda.
        QTimer::singleShot(0, [n1, n2, ok] {
            auto* d = qobject_cast<TFrmNameSets*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->findChild<QLineEdit*>(QStringLiteral("Edt_SetName_1"))->setText(n1);
            d->findChild<QLineEdit*>(QStringLiteral("Edt_SetName_2"))->setText(n2);
            d->findChild<QPushButton*>(ok ? QStringLiteral("Btn_OK") : QStringLiteral("Btn_Cancel"))->click();
        });
    }
    // The headings of a panel that name set `set`.
    QList<QWidget*> Headings(int m, int set) const
    {
        // Collects the widgets tagged with the cxSetHeading property for this set, leaving out the
        // ChB_Set_ check boxes, which are checked on their own.
        QList<QWidget*> hs;
        for (QWidget* h : Ws(m)->findChildren<QWidget*>())
            if (h->property("cxSetHeading").toInt() == set && !h->objectName().startsWith(QLatin1String("ChB_Set_")))
                hs << h;
        return hs;
    }
    static QString FullText(QWidget* h)
    {
        // Widgets that are not labels are read as buttons.
        const QString shown = qobject_cast<QLabel*>(h) ? static_cast<QLabel*>(h)->text()
                                                       : static_cast<QAbstractButton*>(h)->text();
        // The tooltip is taken as the whole name, since a heading's text may be shortened, unless
        // there is none or it is the "Double-click" hint.
        return h->toolTip().isEmpty() || h->toolTip().startsWith(QLatin1String("Double-click")) ? shown : h->toolTip();
    }
    static QString XmlText(const QByteArray& svg, QString* error)
    {
        // Concatenates the character data of the whole SVG and reports any XML parse error, so a
        // badly escaped name shows up as a parse error.
        QXmlStreamReader xml(svg);
        QString text;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::Characters)
                text += xml.text();
        *error = xml.hasError() ? xml.errorString() : QString();
        return text;
    }
};

TEST_F(NamesTest, DoubleClickOnAHeadingNamesTheSetsShownEverywhere)
{
    // Selecting the light interception parameters puts set headings on screen.
    Ws(1)->SelectParamsCode(TPhysWorkspace::P_LI);
    QList<QWidget*> heads = Headings(1, 1);
    ASSERT_FALSE(heads.isEmpty());
    QLabel* shownHead = nullptr;
    // Takes the last visible label among the headings, the one a user can double-click.
    for (QWidget* h : heads)
        if (h->isVisible() && qobject_cast<QLabel*>(h))
            shownHead = static_cast<QLabel*>(h);
    ASSERT_NE(shownHead, nullptr);
    AnswerNameDialog(kName1, kName2);
    QTest::mouseDClick(shownHead, Qt::LeftButton);

    EXPECT_EQ(w->SetLabel(1, 1), kName1);
    // Naming sets is an undoable edit with its own undo caption, and it marks the simulation as
    // changed.
    EXPECT_EQ(Action("mnu_undo")->text(), QStringLiteral("Undo Name sets"));
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
    for (QWidget* h : Headings(1, 1))
        EXPECT_TRUE(FullText(h).startsWith(kName1)) << FullText(h).toStdString();
    for (QWidget* h : Headings(1, 2))
        EXPECT_TRUE(FullText(h).startsWith(kName2));
    auto* box1 = w->findChild<QCheckBox*>(QStringLiteral("ChB_Set_1"));
    auto* box2 = w->findChild<QCheckBox*>(QStringLiteral("ChB_Set_2"));
    // The check box shortens the long name, so the whole name is checked in its tooltip.
    EXPECT_EQ(box1->toolTip(), kName1) << "elided in the box, whole in its tooltip";
    EXPECT_EQ(box2->text(), kName2);
    // The energy panel's sets keep their own (no) names.
    EXPECT_EQ(w->SetLabel(2, 1), QStringLiteral("Set 1"));
    w->SwitchModel(2);
    EXPECT_EQ(box1->text(), QStringLiteral("Set 1"));
    w->SwitchModel(1);

    // The headline of the daily page, with both sets plotted.
    w->findChild<QCheckBox*>(QStringLiteral("ChB_Set_2"))->setChecked(true);
    Ws(1)->SelectModelCode(TPhysWorkspace::M_PcDay);
    w->RedrawPhotosynthesisGraph();
    EXPECT_TRUE(Ws(1)->Headline().startsWith(kName1 + QStringLiteral(": "))) << Ws(1)->Headline().toStdString();

    // The graph window's set legend.
    TKVGraph2* g = Ws(1)->Graph(QStringLiteral("Gr_PcDay"));
    ASSERT_NE(g, nullptr);
    TGraphWindow* win = w->OpenGraphWindow(g);
    ASSERT_NE(win, nullptr);
    TKVGraph2* shown = win->findChild<TKVGraph2*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->SetLegendText(1), kName1);
    EXPECT_EQ(shown->SetLegendText(2), kName2);
    win->close();
}

TEST_F(NamesTest, CancelledDialogNamesNothing)
{
    AnswerNameDialog(kName1, kName2, false);
    Trigger("mnu_name_sets");
    EXPECT_EQ(w->SetLabel(1, 1), QStringLiteral("Set 1"));
    // A cancelled dialog leaves no undo entry and no "*" in the title.
    EXPECT_EQ(w->History(1).Count(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chlorvex"));
}

TEST_F(NamesTest, NamesRoundTripThroughSaveAndOpenFileStaysTheSame)
{
    const QString plain = Sims(QStringLiteral("plain.cxp"));
    platform.QueueSave(plain);
    w->SaveAs();
    w->ApplySetNames(1, {kName1, kName2});
    const QString named = Sims(QStringLiteral("named.cxp"));
    platform.QueueSave(named);
    w->SaveAs();
    // Names go only to the companion file; the simulation file is byte-identical to the one saved
    // before naming.
    EXPECT_EQ(FileBytes(named), FileBytes(plain)) << "the simulation file does not hold the names";
    EXPECT_TRUE(QFile::exists(CompanionPath(named)));
    EXPECT_FALSE(QFile::exists(CompanionPath(plain)));

    // Starting from the named file reads the names back without adding history or marking the
    // simulation as changed.
    Start({named});
    EXPECT_EQ(w->SetLabel(1, 1), kName1);
    EXPECT_EQ(w->SetLabel(1, 2), kName2);
    EXPECT_EQ(w->findChild<QCheckBox*>(QStringLiteral("ChB_Set_2"))->text(), kName2);
    EXPECT_EQ(w->History(1).Count(), 0);
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
}

TEST_F(NamesTest, ExportedDataAndFiguresEscapeTheNames)
{
    w->ApplySetNames(1, {kName1, kName2});
    w->findChild<QCheckBox*>(QStringLiteral("ChB_Set_2"))->setChecked(true);
    // A second set parameter is changed before set 2's curve is drawn.
    Type(1, QStringLiteral("SSE_P_Rd_ref_2"), QStringLiteral("1.5"));
    Ws(1)->SelectModelCode(TPhysWorkspace::M_Leaf);
    w->RedrawPhotosynthesisGraph();
    TKVGraph2* g = Ws(1)->Graph(QStringLiteral("Gr_Pleaf"));
    ASSERT_NE(g, nullptr);

    const QString csv = Sims(QStringLiteral("leaf.csv"));
    platform.QueueSave(csv);
    w->SaveGraphDataAs(*g);
    const QString header = QString::fromUtf8(FileBytes(csv)).section(QLatin1Char('\n'), 0, 0);
    // Standard CSV quoting: the comma makes the field quoted, and each inner quote is doubled.
    EXPECT_TRUE(header.contains(QStringLiteral("\"Wheat, \"\"early\"\" \u00c6r\u00f8 "))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral(",\"Maize "))) << header.toStdString();

    const QString svg = Sims(QStringLiteral("leaf.svg"));
    platform.QueueSave(svg);
    platform.choices.push_back(QStringLiteral("Screen"));
    w->SaveGraphAs(*g);
    QString error;
    // The SVG must parse without error and hold both names as text, so they were escaped for XML.
    const QString text = XmlText(FileBytes(svg), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(text.contains(kName1)) << "the key names set 1: " << text.toStdString();
    EXPECT_TRUE(text.contains(kName2));
}

TEST_F(NamesTest, ShowDifferencesMarksControlsWhoseSetsDiffer)
{
    Type(1, QStringLiteral("SSE_P_k_2"), QStringLiteral("0.55"));
    TSpinEditBase* k1 = Spin(1, QStringLiteral("SSE_P_k_1"));
    TSpinEditBase* k2 = Spin(1, QStringLiteral("SSE_P_k_2"));
    TSpinEditBase* th1 = Spin(1, QStringLiteral("SSE_P_th_1"));
    const QString plainTip = k1->toolTip();
    EXPECT_FALSE(k1->font().bold()) << "nothing marked until asked";
    Action("mnu_show_differences")->setChecked(true);
    EXPECT_TRUE(k1->font().bold());
    EXPECT_TRUE(k2->font().bold());
    EXPECT_FALSE(th1->font().bold());
    // Each marked control's tooltip ends with the other set's value.
    EXPECT_TRUE(k1->toolTip().endsWith(QStringLiteral("\nSet 2: 0.55"))) << k1->toolTip().toStdString();
    // Updated after each edit: the same value in both sets is no difference.
    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.55"));
    EXPECT_FALSE(k1->font().bold());
    // With equal values the mark goes and the tooltip is back to what it was before marking.
    EXPECT_EQ(k1->toolTip(), plainTip);
    // Undone: the difference is back.
    Trigger("mnu_undo");
    // Undo brings back the difference, and the mark is recomputed with it.
    EXPECT_TRUE(k1->font().bold());
    Action("mnu_show_differences")->setChecked(false);
    EXPECT_FALSE(k1->font().bold());
    EXPECT_FALSE(k2->font().bold());
}

TEST_F(NamesTest, ResetToDefaultFromTheContextMenu)
{
    TSpinEditBase* k = Spin(1, QStringLiteral("SSE_P_k_1"));
    const QString def = k->text();
    Type(1, QStringLiteral("SSE_P_k_1"), QStringLiteral("0.77"));
    // Queued before the context menu opens, since the popup runs its own loop and this handler
    // fires inside it.
    QTimer::singleShot(0, [] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* reset = menu->findChild<QAction*>(QStringLiteral("mnu_reset_default"));
        ASSERT_NE(reset, nullptr);
        EXPECT_TRUE(reset->isEnabled());
        reset->trigger();
        menu->close();
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), k->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(k, &e);
    // Lets the queued handler and the reset it triggers finish before the text is read.
    QTest::qWait(50);
    EXPECT_EQ(k->text(), def);
    Trigger("mnu_undo");
    // Reset to default is an undoable edit: undo brings back 0.77.
    EXPECT_EQ(k->text(), QStringLiteral("0.77"));
}

TEST_F(NamesTest, PicturesWithNamesAndDifferences)
{
    // Looked at by eye: the headings, the set boxes and the marks.
    w->ApplySetNames(1, {QStringLiteral("Wheat, early"), QStringLiteral("Maize (C4)")});
    // Makes the two sets differ in their C4 choice and in a set 2 value, so marks are visible in
    // the pictures.
    Click(1, QStringLiteral("RB_P_SPtype_C4_2"));
    Type(1, QStringLiteral("SSE_P_Rd_ref_2"), QStringLiteral("1.5"));
    Action("mnu_show_differences")->setChecked(true);
    Ws(1)->SelectParamsCode(TPhysWorkspace::P_Leaf);
    const QString dir = qEnvironmentVariable("CHLORVEX_TEST_PICTURES");
    if (!dir.isEmpty()) {
        w->grab().save(dir + QStringLiteral("/names_differences_phys.png"));
        w->ApplySetNames(2, {QStringLiteral("Dry"), QStringLiteral("Irrigated")});
        w->SwitchModel(2);
        Type(2, QStringLiteral("ISE_E_s_Tair_2"), QStringLiteral("31"));
        w->grab().save(dir + QStringLiteral("/names_differences_energy.png"));
    }
    // Pictures are saved only when the environment names a directory, so the test passes without
    // any checks when none is set.
    SUCCEED();
}

} // namespace
} // namespace cx::test
