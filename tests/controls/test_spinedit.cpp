// Behaviour of the integer and real spin edits, driven by key and mouse
// events in a shown window with the C locale.

#include "controls/ISpinEdit.h"
#include "controls/KVTranVal.h"
#include "QtPrint.h"
#include "controls/SSpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cfloat>
#include <ostream>

#include <memory>

using cx::TISpinEdit;
using cx::TSpinEditBase;
using cx::TSSpinEdit;

namespace {

// A window with the box under test and a plain line edit to move the focus to.
class SpinEditTest : public ::testing::Test {
protected:
    // Sets the C locale again here so each test starts from it. The window is shown, made active
    // and waited for because focus changes, and with them the box's entering and leaving, only
    // happen in an active window.
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_ispin = new TISpinEdit(m_window.get());
        m_sspin = new TSSpinEdit(m_window.get());
        m_other = new QLineEdit(m_window.get());
        layout->addWidget(m_ispin);
        layout->addWidget(m_sspin);
        layout->addWidget(m_other);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    // Restores the C locale so a test that switches to German cannot change how later tests type
    // and read numbers.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Enter the box from the keyboard (which selects its text) and type.
    void Enter(TSpinEditBase* box, Qt::FocusReason reason)
    {
        // Leaving first makes setFocus a real entry even when the box already had the focus, so
        // the focus reason then decides whether the text is selected.
        Leave();
        box->setFocus(reason);
    }
    void Type(TSpinEditBase* box, const QString& keys)
    {
        // The tab reason selects the whole text, so the typed keys replace it rather than add to
        // it.
        Enter(box, Qt::TabFocusReason);
        QTest::keyClicks(box, keys);
    }
    // Moving the focus to the plain line edit is what makes the box run its leaving step and emit
    // OnExit.
    void Leave() { m_other->setFocus(Qt::TabFocusReason); }

    // The window owns the layout and all three controls, so the raw pointers below stay valid
    // until the window is destroyed.
    std::unique_ptr<QWidget> m_window;
    TISpinEdit* m_ispin = nullptr;
    TSSpinEdit* m_sspin = nullptr;
    QLineEdit* m_other = nullptr;
};

// A new integer box has both limits at 0, which the tooltip test below shows is read as having no
// limits.
TEST_F(SpinEditTest, NewBoxesHoldZeroAndTheDefaults)
{
    EXPECT_EQ(m_ispin->text(), "0");
    EXPECT_EQ(m_ispin->MinValue(), 0);
    EXPECT_EQ(m_ispin->MaxValue(), 0);
    EXPECT_EQ(m_ispin->Increment(), 1);
    EXPECT_TRUE(m_ispin->EditorEnabled());
    EXPECT_EQ(m_sspin->MinValue(), 0.0f);
    EXPECT_EQ(m_sspin->MaxValue(), 100.0f);
    EXPECT_EQ(m_sspin->Increment(), 1.0f);
    EXPECT_EQ(TISpinEdit().sizeHint().width(), 65);
}

// The spy is made after typing, so the count takes in only the OnExit that leaving sends, and its
// first argument is the box itself.
TEST_F(SpinEditTest, IntegerBoxWithoutLimitsKeepsATypedValueOnLeaving)
{
    Type(m_ispin, "1000");
    QSignalSpy exits(m_ispin, &TSpinEditBase::OnExit);
    Leave();
    EXPECT_EQ(m_ispin->text(), "1000");
    EXPECT_EQ(m_ispin->Value(), 1000);
    ASSERT_EQ(exits.count(), 1);
    EXPECT_EQ(exits.at(0).at(0).value<TSpinEditBase*>(), m_ispin);
}

// What leaving does to what was typed or pasted: the box then always shows
// the value that is read from it (and that a transfer gives the model),
// written as the box writes values: a plain number within the limits keeps
// its value (with more decimals than the box's when it has them), anything
// else gets a note when the value is not the typed one.
struct ExitCase {
    // Also the name of each instantiated test and what PrintTo shows.
    const char* name;
    bool real;
    // For the integer box, min and max are cast to int and the increment is not used.
    float min, max, increment;
    bool paste;        // pasted with Ctrl+V instead of typed key by key
    QString entered;
    const char* shown; // the text after leaving
    // A double holds both the largest int and every float case, and it is converted to int or
    // float before each comparison.
    double value;      // the value read from it, and stored by a transfer
    bool note;         // leaving says that it changed the entry
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class SpinEditExit : public SpinEditTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SpinEditExit, ShowsTheValueTheModelTakes)
{
    const ExitCase& c = GetParam();
    TSpinEditBase* box = m_sspin;
    if (c.real) {
        m_sspin->SetMinValue(c.min);
        m_sspin->SetMaxValue(c.max);
        m_sspin->SetIncrement(c.increment);
    } else {
        m_ispin->SetMinValue(int(c.min));
        m_ispin->SetMaxValue(int(c.max));
        box = m_ispin;
    }
    Enter(box, Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    // Entering by tab selects everything, so one Backspace empties the box and every case starts
    // from an empty text; IntEmpty relies on this.
    QTest::keyClick(box, Qt::Key_Backspace);
    if (c.paste) {
        QApplication::clipboard()->setText(c.entered);
        // A paste skips the key filter, so the assertion checks that the text arrived exactly as
        // it stood on the clipboard.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(box->text(), c.entered);
    } else {
        QTest::keyClicks(box, c.entered);
    }
    // The spies are made after the entry, so they count only what leaving sends.
    QSignalSpy notes(box, &TSpinEditBase::OnAdjusted);
    QSignalSpy exits(box, &TSpinEditBase::OnExit);
    Leave();
    ASSERT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(exits.count(), 1);
    ASSERT_EQ(notes.count(), c.note ? 1 : 0);
    if (c.note) {
        // The second signal argument is the note's text, and it must quote the value that now
        // shows.
        EXPECT_TRUE(notes.at(0).at(1).toString().contains(QString::fromLatin1(c.shown))) << notes.at(0).at(1).toString().toStdString();
    }
    if (c.real) {
        EXPECT_EQ(m_sspin->Value(), float(c.value));
        float field = -1;
        // The field starts at -1, which no case expects, so a transfer that wrote nothing would
        // fail here.
        cx::TransferSingleField(field, *m_sspin, false, 1);
        EXPECT_EQ(field, float(c.value));
    } else {
        EXPECT_EQ(m_ispin->Value(), int(c.value));
        int field = -1;
        cx::TransferIntField(field, *m_ispin, false, 1);
        EXPECT_EQ(field, int(c.value));
    }
}

// Two thousand nines read as a huge number and are clamped to the maximum; two thousand letters
// are not a number and fall back to the minimum.
const QString k2000Nines(2000, QLatin1Char('9'));
const QString k2000Letters(2000, QLatin1Char('x'));

// Worked cases: typed "12.5" into the integer box loses the point key and becomes 125, which is
// clamped to 20; pasted "12.5" is kept as it is, does not parse and becomes the minimum 6; 0 and 0
// as limits mean no limits, so thirty digits saturate to 2147483647; "0.125" keeps its third
// decimal; pasted "1e-5" lies within 0 to 1 but shows as "0.00" with a note.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinEditExit,
    ::testing::Values(
        // Integer box 6 to 20.
        ExitCase{"IntAbove", false, 6, 20, 1, false, "25", "20", 20, true},
        ExitCase{"IntBelow", false, 6, 20, 1, false, "3", "6", 6, true},
        ExitCase{"IntWithin", false, 6, 20, 1, false, "7", "7", 7, false},
        ExitCase{"IntPlusSignDropped", false, 6, 20, 1, false, "+7", "7", 7, false},
        ExitCase{"IntEmpty", false, 6, 20, 1, false, "", "6", 6, true},
        ExitCase{"IntPointIsNotTyped", false, 6, 20, 1, false, "12.5", "20", 20, true},
        ExitCase{"Int1309", false, 6, 20, 1, false, "1309", "20", 20, true},
        ExitCase{"Int30Digits", false, 6, 20, 1, false, "123456789012345678901234567890", "20", 20, true},
        ExitCase{"Int30DigitsNegative", false, 6, 20, 1, false, "-123456789012345678901234567890", "6", 6, true},
        ExitCase{"IntMinusOnly", false, 6, 20, 1, false, "-", "6", 6, true},
        ExitCase{"IntPastedHex", false, 6, 20, 1, true, "0x10", "6", 6, true},
        ExitCase{"IntPastedReal", false, 6, 20, 1, true, "12.5", "6", 6, true},
        ExitCase{"IntNoLimitsKeepsLarge", false, 0, 0, 1, false, "1000", "1000", 1000, false},
        ExitCase{"IntNoLimits30Digits", false, 0, 0, 1, false, "123456789012345678901234567890", "2147483647",
                 2147483647.0, true},
        // Real box 0.1 to 1, as a curvature.
        ExitCase{"RealWithinWrittenWithTheDecimals", true, 0.1f, 1, 0.1f, false, "0.5", "0.50", 0.5f, false},
        ExitCase{"RealWholeNumberWrittenWithTheDecimals", true, 0, 100, 1, false, "30", "30.00", 30, false},
        ExitCase{"RealLeadingPointAndZeros", true, 0, 100, 1, false, "007.", "7.00", 7, false},
        ExitCase{"RealBarePoint", true, 0.1f, 1, 0.1f, false, ".5", "0.50", 0.5f, false},
        ExitCase{"RealMoreDecimalsThanShownKept", true, 0.1f, 1, 0.1f, false, "0.125", "0.125", 0.125f, false},
        ExitCase{"RealTrailingZerosBeyondTheDecimals", true, 0.1f, 1, 0.1f, false, "0.500000", "0.50", 0.5f, false},
        ExitCase{"RealAbove", true, 0.1f, 1, 0.1f, false, "5", "1.00", 1, true},
        ExitCase{"RealBelow", true, 0.1f, 1, 0.1f, false, "-3", "0.10", 0.1f, true},
        ExitCase{"RealEmpty", true, 0.1f, 1, 0.1f, false, "", "0.10", 0.1f, true},
        ExitCase{"RealTwoPoints", true, 0.1f, 1, 0.1f, false, "1.5.5", "0.10", 0.1f, true},
        ExitCase{"RealMinusOnly", true, 0.1f, 1, 0.1f, false, "-", "0.10", 0.1f, true},
        ExitCase{"RealPastedNan", true, 0.1f, 1, 0.1f, true, "nan", "0.10", 0.1f, true},
        ExitCase{"RealPastedHex", true, 0.1f, 1, 0.1f, true, "0x10", "0.10", 0.1f, true},
        ExitCase{"RealPastedBeyondDouble", true, 0.1f, 1, 0.1f, true, "1e309", "1.00", 1, true},
        ExitCase{"RealPastedBeyondFloat", true, 0.1f, 1, 0.1f, true, "-1e40", "0.10", 0.1f, true},
        ExitCase{"RealPastedTooSmall", true, 0.1f, 1, 0.1f, true, "1e-400", "0.10", 0.1f, true},
        ExitCase{"RealPasted2000Digits", true, 0.1f, 1, 0.1f, true, k2000Nines, "1.00", 1, true},
        ExitCase{"RealPasted2000Letters", true, 0.1f, 1, 0.1f, true, k2000Letters, "0.10", 0.1f, true},
        ExitCase{"RealPastedExponentSameValue", true, 0.1f, 1, 0.1f, true, "5e-1", "0.50", 0.5f, false},
        ExitCase{"RealPastedBelowTheDecimals", true, 0, 1, 0.1f, true, "1e-5", "0.00", 0, true},
        ExitCase{"RealNoLimitsKeepsLarge", true, 0, 0, 1, false, "100000", "100000.00", 100000, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The integer range is written "0–50" and the real one "-10 – 40"; a clamped value gives a note
// that names the quantity, the limit and the range.
TEST_F(SpinEditTest, NoteAndToolTipNameTheQuantityUnitRangeAndDefault)
{
    m_ispin->SetMinValue(0);
    m_ispin->SetMaxValue(50);
    m_ispin->Describe(QStringLiteral("Air temperature"), QStringLiteral("\u00b0C"));
    m_ispin->SetDefaultValue(20);
    EXPECT_EQ(m_ispin->toolTip(), QStringLiteral("Air temperature, \u00b0C\nRange: 0\u201350 \u00b0C\nDefault: 20 \u00b0C"));
    Type(m_ispin, QStringLiteral("99"));
    Leave();
    EXPECT_EQ(m_ispin->LastNote(), QStringLiteral("Air temperature limited to 50 \u00b0C (range 0\u201350)"));

    // A caption over two lines with a colon; a negative range; the default
    // written as the box writes values; a pasted text quoted by its start.
    m_sspin->SetMinValue(-10);
    m_sspin->SetMaxValue(40);
    m_sspin->SetIncrement(0.1f);
    // The line break and indent collapse into one space, and the trailing colon is not kept in the
    // tooltip.
    m_sspin->Describe(QStringLiteral("Minimum\r\n  temperature:"), QStringLiteral("\u00b0C"));
    m_sspin->SetDefaultValue(0.5);
    EXPECT_EQ(m_sspin->toolTip(),
              QStringLiteral("Minimum temperature, \u00b0C\nRange: -10 \u2013 40 \u00b0C\nDefault: 0.50 \u00b0C"));
    // The entry selects all the text, so the paste replaces it; the note then quotes only the
    // start of the text, followed by an ellipsis, and names the minimum it was set to.
    Enter(m_sspin, Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("not a number at all"));
    QTest::keyClick(m_sspin, Qt::Key_V, Qt::ControlModifier);
    Leave();
    EXPECT_EQ(m_sspin->LastNote(),
              QStringLiteral("Minimum temperature: \u201cnot a number at\u2026\u201d is not a number, set to -10.00 \u00b0C "
                             "(range -10 \u2013 40)"));

    // A box without limits says so.
    TISpinEdit free;
    // A box with both limits at 0 says its range takes any value.
    EXPECT_EQ(free.toolTip(), QStringLiteral("Range: any value"));
}

// Value() is read with no leaving step: empty or unreadable text reads as the minimum, 0.1 here
// and 6 for "abc".
TEST_F(SpinEditTest, EmptyTextReadsAsMinValue)
{
    m_sspin->SetMinValue(0.1f);
    m_sspin->SetMaxValue(1.0f);
    m_sspin->setText(QString());
    EXPECT_EQ(m_sspin->Value(), 0.1f);
    m_ispin->SetMinValue(6);
    m_ispin->setText(QStringLiteral("abc"));
    EXPECT_EQ(m_ispin->Value(), 6);
}

// At the maximum, a step up leaves 20 in place yet still emits OnUpClick; clicking the button also
// gives the box the focus, and a step down then gives 19.
TEST_F(SpinEditTest, UpButtonAtTheTopLimitStaysAndStillNotifies)
{
    m_ispin->SetMinValue(6);
    m_ispin->SetMaxValue(20);
    m_ispin->SetValue(20);
    QSignalSpy ups(m_ispin, &TSpinEditBase::OnUpClick);
    QTest::mouseClick(m_ispin->Button()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(m_ispin->text(), "20");
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.at(0).at(0).value<TSpinEditBase*>(), m_ispin);
    // The button hands the focus to the box.
    EXPECT_TRUE(m_ispin->hasFocus());

    QSignalSpy downs(m_ispin, &TSpinEditBase::OnDownClick);
    QTest::mouseClick(m_ispin->Button()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(m_ispin->text(), "19");
    EXPECT_EQ(downs.count(), 1);
}

// 0.95 plus 0.1 is 1.05, which is clamped to the maximum 1.0 and written with the two decimals of
// a 0.1 increment.
TEST_F(SpinEditTest, RealStepIsClampedAndWrittenWithTheIncrementsDecimals)
{
    m_sspin->SetMinValue(0.1f);
    m_sspin->SetMaxValue(1.0f);
    m_sspin->SetIncrement(0.1f);
    m_sspin->setText(QStringLiteral("0.95"));
    m_sspin->UpClick();
    EXPECT_EQ(m_sspin->text(), "1.00");
    EXPECT_EQ(m_sspin->Value(), 1.0f);
}

// No limits are set here, so the default maximum of 100 lets 0.95 go down to 0.85 and then up
// twice to 1.05.
TEST_F(SpinEditTest, ArrowKeysStep)
{
    m_sspin->SetIncrement(0.1f);
    m_sspin->setText(QStringLiteral("0.95"));
    QSignalSpy ups(m_sspin, &TSpinEditBase::OnUpClick);
    QSignalSpy downs(m_sspin, &TSpinEditBase::OnDownClick);
    m_sspin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_sspin, Qt::Key_Down);
    EXPECT_EQ(m_sspin->text(), "0.85");
    QTest::keyClick(m_sspin, Qt::Key_Up);
    QTest::keyClick(m_sspin, Qt::Key_Up);
    EXPECT_EQ(m_sspin->text(), "1.05");
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(downs.count(), 1);
}

// The button click and the arrow key each count one beep, so the total is 2, and neither emits a
// step signal.
TEST_F(SpinEditTest, ReadOnlyBoxOnlyBeepsWhenStepped)
{
    m_ispin->SetValue(5);
    m_ispin->setReadOnly(true);
    QSignalSpy ups(m_ispin, &TSpinEditBase::OnUpClick);
    QSignalSpy downs(m_ispin, &TSpinEditBase::OnDownClick);
    m_ispin->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(m_ispin->Button()->UpButton(), Qt::LeftButton);
    QTest::keyClick(m_ispin, Qt::Key_Down);
    EXPECT_EQ(m_ispin->text(), "5");
    EXPECT_EQ(m_ispin->BeepCount(), 2);
    EXPECT_EQ(ups.count() + downs.count(), 0);
}

// The letter, the point and Return each beep, which makes 3; end(false) puts the cursor after "12"
// with nothing selected.
TEST_F(SpinEditTest, RejectedCharactersBeepAndChangeNothing)
{
    m_ispin->SetValue(12);
    m_ispin->setFocus(Qt::MouseFocusReason);
    m_ispin->end(false);
    QSignalSpy changes(m_ispin, &TSpinEditBase::OnChange);
    QTest::keyClick(m_ispin, Qt::Key_A);
    QTest::keyClick(m_ispin, Qt::Key_Period);   // no decimal point in an integer box
    QTest::keyClick(m_ispin, Qt::Key_Return);
    EXPECT_EQ(m_ispin->text(), "12");
    EXPECT_EQ(m_ispin->BeepCount(), 3);
    EXPECT_EQ(changes.count(), 0);

    // Minus and digits pass the key filter even in the middle of the text, though "12-3" is not a
    // number; each accepted key emits one OnChange.
    QTest::keyClicks(m_ispin, "-3");
    EXPECT_EQ(m_ispin->text(), "12-3");
    EXPECT_EQ(m_ispin->BeepCount(), 3);
    EXPECT_EQ(changes.count(), 2);
}

// With the editor off, the digit, Backspace and Delete beep (3 in all), while Home only moves the
// cursor; the arrow key still steps 12 to 13.
TEST_F(SpinEditTest, DisabledEditorTakesNoTypingButStillSteps)
{
    m_ispin->SetValue(12);
    m_ispin->SetEditorEnabled(false);
    m_ispin->setFocus(Qt::MouseFocusReason);
    m_ispin->end(false);
    QTest::keyClick(m_ispin, Qt::Key_5);
    QTest::keyClick(m_ispin, Qt::Key_Backspace);
    QTest::keyClick(m_ispin, Qt::Key_Home);
    QTest::keyClick(m_ispin, Qt::Key_Delete);
    EXPECT_EQ(m_ispin->text(), "12");
    EXPECT_EQ(m_ispin->BeepCount(), 3);
    QTest::keyClick(m_ispin, Qt::Key_Up);
    EXPECT_EQ(m_ispin->text(), "13");
}

// Ctrl+V, Ctrl+X and the paste/cut slots reach the text only when the
// editor is enabled and the box is not read-only.
TEST_F(SpinEditTest, CutAndPasteOnlyInAnEditableBox)
{
    struct Row {
        const char* name;
        bool readOnly;
        bool editorEnabled;
        const char* afterPaste;
    };
    const Row rows[] = {
        {"Editable", false, true, "742"},
        {"ReadOnly", true, true, "7"},
        {"EditorDisabled", false, false, "7"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row first returns the box to editable and 7, so what an earlier row did cannot
        // carry over.
        m_ispin->setReadOnly(false);
        m_ispin->SetEditorEnabled(true);
        m_ispin->SetValue(7);
        m_ispin->setReadOnly(r.readOnly);
        m_ispin->SetEditorEnabled(r.editorEnabled);
        QApplication::clipboard()->setText(QStringLiteral("42"));
        m_ispin->setFocus(Qt::MouseFocusReason);
        // With the cursor at the end, an editable box appends the clipboard's "42" and gets "742".
        m_ispin->end(false);
        QTest::keyClick(m_ispin, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(m_ispin->text(), r.afterPaste);

        // In the editable row, cut empties the box and puts "742" on the clipboard, and paste()
        // brings it back; in a locked row both do nothing and "7" stays.
        m_ispin->selectAll();
        QTest::keyClick(m_ispin, Qt::Key_X, Qt::ControlModifier);
        m_ispin->paste();   // the slot behaves like the key
        EXPECT_EQ(m_ispin->text(), r.afterPaste);
    }
}

TEST_F(SpinEditTest, HeldButtonRepeats)
{
    QSignalSpy ups(m_ispin, &TSpinEditBase::OnUpClick);
    QToolButton* up = m_ispin->Button()->UpButton();
    QTest::mousePress(up, Qt::LeftButton);
    // The wait is the delay before repeating, three repeat intervals and 100 ms to spare, so at
    // least three clicks should fire.
    QTest::qWait(up->autoRepeatDelay() + 3 * up->autoRepeatInterval() + 100);
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_GE(ups.count(), 3);
    // The box starts at 0 with no limits, so its value equals the number of clicks only if each
    // repeat stepped by exactly 1.
    EXPECT_EQ(m_ispin->Value(), ups.count());
}

// The box is locked by turning off its editor, not by read-only, and its menu must still drop Cut
// and Paste.
TEST_F(SpinEditTest, ContextMenuOffersNoPasteInALockedBox)
{
    m_ispin->SetEditorEnabled(false);
    QApplication::clipboard()->setText(QStringLiteral("42"));
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), m_ispin->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_ispin, &ev);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_FALSE(texts.contains(QStringLiteral("&Paste"))) << texts.join(',').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Cu&t")));
    EXPECT_TRUE(texts.contains(QStringLiteral("&Copy")));
    EXPECT_FALSE(m_ispin->isReadOnly());
    // The popup is closed so it cannot stay open into the next test.
    menu->close();
}

// The paste() slot inserts "x9" unfiltered and without a beep; the text does not parse, so the
// value reads as the minimum 0.
TEST_F(SpinEditTest, PastedTextIsNotFiltered)
{
    QApplication::clipboard()->setText(QStringLiteral("x9"));
    m_ispin->setText(QString());
    m_ispin->paste();
    EXPECT_EQ(m_ispin->text(), "x9");
    EXPECT_EQ(m_ispin->Value(), 0);
    EXPECT_EQ(m_ispin->BeepCount(), 0);
}

// Tab and other focus reasons select the text and a mouse click does not; SetAutoSelect(false)
// stops the selecting for every reason.
TEST_F(SpinEditTest, KeyboardEntrySelectsAllMouseEntryDoesNot)
{
    m_ispin->SetValue(123);
    Enter(m_ispin, Qt::TabFocusReason);
    EXPECT_EQ(m_ispin->selectedText(), "123");
    Enter(m_ispin, Qt::MouseFocusReason);
    EXPECT_FALSE(m_ispin->hasSelectedText());
    Enter(m_ispin, Qt::OtherFocusReason);   // as the up/down button does
    EXPECT_EQ(m_ispin->selectedText(), "123");
    m_ispin->SetAutoSelect(false);
    Enter(m_ispin, Qt::TabFocusReason);
    EXPECT_FALSE(m_ispin->hasSelectedText());
}

// In a German locale the comma key is written into the box as a point, so "1,5" becomes "1.5";
// SetValue also writes a point.
TEST_F(SpinEditTest, CommaLocaleTypesAPoint)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_sspin->setText(QString());
    m_sspin->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(m_sspin, "1,5");
    EXPECT_EQ(m_sspin->text(), "1.5");
    EXPECT_EQ(m_sspin->Value(), 1.5f);
    // The point itself is accepted in any locale, and written as a point.
    QTest::keyClicks(m_sspin, ".");
    EXPECT_EQ(m_sspin->BeepCount(), 0);
    m_sspin->SetValue(2.25f);
    EXPECT_EQ(m_sspin->text(), "2.25");
}

// In the C locale the comma is rejected with one beep and the text stays "1".
TEST_F(SpinEditTest, CommaIsRejectedInAPointLocale)
{
    m_sspin->setText(QStringLiteral("1"));
    m_sspin->setFocus(Qt::MouseFocusReason);
    m_sspin->end(false);
    QTest::keyClicks(m_sspin, ",");
    EXPECT_EQ(m_sspin->text(), "1");
    EXPECT_EQ(m_sspin->BeepCount(), 1);
}

// Two decimals is the least; increments of 0.01 and 0.02 give three, and 0.001 gives four, while
// 10 and 0 stay at two.
TEST(SSpinEditDecimals, FollowTheIncrement)
{
    const struct {
        float increment;
        int decimals;
        const char* half;
    } rows[] = {{1, 2, "0.50"},     {0.1f, 2, "0.50"},   {0.5f, 2, "0.50"}, {0.01f, 3, "0.500"},
                {0.02f, 3, "0.500"}, {0.001f, 4, "0.5000"}, {10, 2, "0.50"}, {0, 2, "0.50"}};
    TSSpinEdit box;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.increment);
        box.SetIncrement(r.increment);
        EXPECT_EQ(box.Decimals(), r.decimals);
        box.SetValue(0.5f);
        EXPECT_EQ(box.text(), r.half);
    }
    box.SetMinValue(-1);
    box.SetIncrement(0.1f);
    // A value of -1e-9 rounds to zero at two decimals and is written without the minus sign.
    box.SetValue(-1e-9f);   // a stepping remainder is not written as -0.00
    EXPECT_EQ(box.text(), "0.00");
}

// Integers may have surrounding spaces and a single sign but no exponent or point; values past the
// int range report Overflow and saturate to its ends.
TEST(SpinEditParse, TextsAndTheirValues)
{
    using R = cx::TNumberRead;
    const struct {
        const char* text;
        R read;
        int value;
    } ints[] = {{"12", R::Ok, 12},           {"-3", R::Ok, -3},          {"+7", R::Ok, 7},
                {" 5 ", R::Ok, 5},           {"", R::Invalid, 0},        {"1e3", R::Invalid, 0},
                {"1.0", R::Invalid, 0},      {"+-1", R::Invalid, 0},     {"-", R::Invalid, 0},
                {"99999999999", R::Overflow, 2147483647}, {"-99999999999", R::Overflow, -2147483647 - 1}};
    for (const auto& r : ints) {
        int v = 0;
        EXPECT_EQ(TISpinEdit::ParseInt(QString::fromLatin1(r.text), v), r.read) << r.text;
        // For Invalid the test expects nothing of v.
        if (r.read != R::Invalid) {
            EXPECT_EQ(v, r.value) << r.text;
        }
    }
    // Reals past the float range report Overflow and saturate to plus or minus FLT_MAX even when a
    // double could hold them, as 0.001e312 could not; values too small for a float report
    // Underflow and read as 0; comma, inf, nan and hex are Invalid.
    const struct {
        const char* text;
        R read;
        float value;
    } reals[] = {{"0.95", R::Ok, 0.95f},        {"-.5", R::Ok, -0.5f},          {"+1.5e2", R::Ok, 150.0f},
                 {"5.", R::Ok, 5.0f},           {"1,5", R::Invalid, 0},         {"inf", R::Invalid, 0},
                 {"nan", R::Invalid, 0},        {"-", R::Invalid, 0},           {"0x10", R::Invalid, 0},
                 {"1e40", R::Overflow, FLT_MAX}, {"-1e309", R::Overflow, -FLT_MAX}, {"0.001e312", R::Overflow, FLT_MAX},
                 {"1e99999999999999999999", R::Overflow, FLT_MAX}, {"1e-50", R::Underflow, 0},
                 {"1e-400", R::Underflow, 0},   {"12345e-405", R::Underflow, 0}};
    for (const auto& r : reals) {
        float v = 0;
        EXPECT_EQ(TSSpinEdit::ParseFloat(QString::fromLatin1(r.text), v), r.read) << r.text;
        if (r.read != R::Invalid) {
            EXPECT_EQ(v, r.value) << r.text;
        }
    }
}

// A step up from the largest int would overflow; the box stays at 2147483647.
TEST_F(SpinEditTest, IntegerStepSaturatesAtTheEndOfTheRange)
{
    m_ispin->SetValue(2147483647);
    m_ispin->UpClick();
    EXPECT_EQ(m_ispin->text(), "2147483647");
}

TEST_F(SpinEditTest, BoxIsNeverLowerThanItsFontAndTextStopsBeforeTheButton)
{
    // A request for a height of 5 is raised to at least the box's minimum height.
    m_ispin->resize(65, 5);
    EXPECT_GE(m_ispin->height(), m_ispin->MinimumBoxHeight());

    const int small = m_ispin->MinimumBoxHeight();
    QFont big = m_ispin->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    m_ispin->setFont(big);
    // Doubling the font raises MinimumBoxHeight, and the widget's minimum height follows it.
    EXPECT_GT(m_ispin->MinimumBoxHeight(), small);
    EXPECT_GE(m_ispin->minimumHeight(), m_ispin->MinimumBoxHeight());

    m_ispin->resize(80, m_ispin->MinimumBoxHeight());
    const QRect button = m_ispin->Button()->geometry();
    EXPECT_TRUE(m_ispin->rect().contains(button));
    EXPECT_EQ(button.width(), 15);
    // The button is 15 pixels wide and lies inside the box, and the right text margin is at least
    // that wide, so text stops before the button.
    EXPECT_GE(m_ispin->textMargins().right(), button.width());
}

} // namespace

namespace {

// The undo and redo keys in a box: the box takes back its own typing while
// it has some; otherwise the keys reach the window's actions (an Edit menu's
// Undo and Redo), as from any other control.
TEST_F(SpinEditTest, UndoKeysReachTheWindowUnlessTheBoxHasTypingToTakeBack)
{
    int undos = 0, redos = 0;
    auto* undo = new QAction(m_window.get());
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* redo = new QAction(m_window.get());
    // Both Ctrl+Shift+Z and Ctrl+Y trigger redo, so each counts toward redos.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_window->addAction(undo);
    m_window->addAction(redo);
    QObject::connect(undo, &QAction::triggered, [&undos] { ++undos; });
    QObject::connect(redo, &QAction::triggered, [&redos] { ++redos; });
    m_sspin->SetIncrement(0.1f);
    // With a 0.1 increment, 20 is written as "20.00".
    m_sspin->SetValue(20);

    // Entered, nothing typed: the keys are the window's.
    Enter(m_sspin, Qt::TabFocusReason);
    // Right after entering there is no typing to take back, so the undo key and both redo keys
    // reach the window's actions.
    QTest::keyClick(m_sspin, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_sspin, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(m_sspin, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(redos, 2);
    EXPECT_EQ(m_sspin->text(), "20.00");

    // Typing: the first undo takes it back in the box, the next is the window's.
    QTest::keyClicks(m_sspin, "35");
    EXPECT_EQ(m_sspin->text(), "35");
    QTest::keyClick(m_sspin, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_sspin->text(), "20.00");
    EXPECT_EQ(undos, 1);
    // Redo brings the typing back while the box has it undone.
    QTest::keyClick(m_sspin, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_sspin->text(), "35");
    EXPECT_EQ(redos, 2);
    QTest::keyClick(m_sspin, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_sspin->text(), "20.00");
    // The box has already taken back its typing, so this second undo reaches the window.
    QTest::keyClick(m_sspin, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 2);
    EXPECT_EQ(m_sspin->text(), "20.00");

    // A value typed and left is committed: back in the box, the keys are
    // the window's again.
    QTest::keyClicks(m_sspin, "7");
    // Leaving commits 7, so after entering again the box has no typing of its own and both keys go
    // to the window.
    Leave();
    Enter(m_sspin, Qt::TabFocusReason);
    QTest::keyClick(m_sspin, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 3);
    QTest::keyClick(m_sspin, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(redos, 3);
}

} // namespace
