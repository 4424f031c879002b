#pragma once
// The one-line number box shared by the integer and the real spin edit: an
// edit box whose text is the only store of the value, with a small up/down
// button inside its right edge. The box filters typed characters, steps on
// the arrow keys and on the button, guards cut and paste, selects its text
// when entered from the keyboard and checks the limits when it is left. What
// "a value" is (integer or real, how it is parsed, written and clamped) is
// left to the two subclasses.

#include <QLineEdit>
#include <QWidget>

class QStyleOptionFrame;
class QToolButton;

namespace cx {

// The up/down button: two halves that repeat while held (the platform's
// repeat timing) and never take the focus themselves; a press hands the
// focus to the box that owns the button.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    void OnUpClick();
    void OnDownClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

// How a text reads as a number: a number, a number too large in magnitude
// for the box's type (read as the largest of its sign), one too close to
// zero (read as zero), or no number at all (read as the lower limit).
enum class TNumberRead { Ok, Overflow, Underflow, Invalid };

// The limit rule of both spin edits: a value outside [lo, hi] is moved to the
// nearer limit; a box whose limits are both zero has none.
template <typename T>
T ClampToLimits(T v, T lo, T hi)
{
    if (lo == T(0) && hi == T(0))
        return v;
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

class TSpinEditBase : public QLineEdit {
    Q_OBJECT
public:
    // Typing, cutting and pasting are allowed (default true).
    bool EditorEnabled() const { return m_editorEnabled; }
    void SetEditorEnabled(bool on) { m_editorEnabled = on; }

    // Select all of the text when the box is entered other than by a mouse
    // click in it (default true).
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }

    TSpinButton* Button() const { return m_button; }

    // Cut and paste reach the text only when the editor is enabled and the
    // box is not read-only (these hide QLineEdit's slots of the same name).
    void cut();
    void paste();

    // Step the value by the increment, or only beep when the box is
    // read-only; a step raises OnUpClick / OnDownClick.
    void UpClick();
    void DownClick();

    // The lowest height at which the font fits: four border widths, the
    // font height, a quarter of the smaller of the application and box font
    // heights, and 2 pixels.
    int MinimumBoxHeight() const;

    // How often this box has beeped (rejected character, stepping while
    // read-only); every beep also sounds QApplication::beep().
    int BeepCount() const { return m_beeps; }

    // The width at which every text of the box's range fits the text area
    // beside the button: the widest of WidestTexts() in the box's font, the
    // edit box's margins and frame, the button. Never below the designed 65.
    int FittingWidth() const;
    // The visible text area: inside the frame, left of the button.
    QRect TextArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What the box holds, for its tooltip and its notes: the quantity (the
    // caption of its row) and the unit the value is shown in.
    void Describe(const QString& quantity, const QString& unit);
    QString Quantity() const { return m_quantity; }
    QString Unit() const { return m_unit; }
    // The value a freshly created model set shows in the box, in the units
    // shown; the tooltip gives it.
    void SetDefaultValue(double shown);
    bool HasDefault() const { return m_hasDefault; }
    double DefaultValue() const { return m_default; }
    // Writes the default value into the box and raises OnResetToDefault and
    // OnExit, as if the user had typed it and left the box (the box's
    // context menu offers it as "Reset to default").
    void ResetToDefault();
    // A value typed and not yet committed is committed as leaving the box
    // would (limit check, OnExit); nothing happens when nothing was typed.
    void CommitTyped();
    // The limits as "lo–hi", empty when the box has none.
    virtual QString RangeText() const = 0;
    // v as the box writes it.
    virtual QString ValueText(double v) const = 0;
    // The note of the last time leaving the box changed what was typed.
    QString LastNote() const { return m_lastNote; }
    // Whether the undo and redo keys act on the box's own typing: only while
    // the text differs from what it was when the box was entered or last
    // written (and, for redo, a typing undone can come back). Otherwise the
    // keys are left to the window, whose history holds the committed edits.
    bool OwnsUndoKey() const;
    bool OwnsRedoKey() const;

signals:
    // Each carries the box that raised it, so that one handler can serve
    // many boxes.
    void OnChange(cx::TSpinEditBase* sender);     // the text changed (typed or written)
    void OnExit(cx::TSpinEditBase* sender);       // the box was left, after the limit check
    void OnUpClick(cx::TSpinEditBase* sender);    // after a step up
    void OnDownClick(cx::TSpinEditBase* sender);  // after a step down
    // Leaving the box changed what was typed (limited it, or replaced a
    // text that is no number): a short sentence that says to what, raised
    // before OnExit.
    void OnAdjusted(cx::TSpinEditBase* sender, const QString& note);
    // "Reset to default" wrote the default value; OnExit follows.
    void OnResetToDefault(cx::TSpinEditBase* sender);

protected:
    explicit TSpinEditBase(QWidget* parent);

    // Add n increments (n = +1 or -1) to the value and write it back.
    virtual void Step(int n) = 0;
    // Whether a typed character may reach the text.
    virtual bool IsValidChar(QChar c) const;
    // The character that goes into the text for an accepted typed one.
    virtual QChar TypedChar(QChar c) const { return c; }
    // What leaving did to the typed text.
    enum class TExitChange {
        None,       // kept, or rewritten as the same value
        Limited,    // a value beyond the limits (or the type) became a limit
        Rounded,    // the value shown differs from the typed one within the limits
        Empty,      // no text: the lower limit
        NotANumber  // a text that is no number: the lower limit
    };
    // Makes the text show the value that is read from it: the typed text
    // stays when it is a plain number within the limits; otherwise the
    // value, clamped, is written.
    virtual TExitChange CheckOnExit() = 0;
    // The sentence of the status line for a change of typed text.
    QString ExitNote(TExitChange change, const QString& typed) const;
    // The tooltip: quantity and unit, range, default.
    void UpdateToolTip();
    // A limit as a short number ("0.1", "50").
    static QString CompactNumber(double v);
    static QString RangeOf(double lo, double hi);
    // The texts that the widest value of the range can take (the written
    // limits); the box is sized so that each of them shows whole. None
    // while the box is being built.
    virtual QStringList WidestTexts() const { return {}; }
    // The limits or the increment changed: the fitting width may have.
    void RangeChanged();

    void Beep();

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool CanEditText() const { return m_editorEnabled && !isReadOnly(); }
    void PlaceButton();
    void UpdateMinimumHeight();
    QStyleOptionFrame FrameOption() const;

    TSpinButton* m_button;
    bool m_editorEnabled = true;
    bool m_autoSelect = true;
    int m_beeps = 0;
    QString m_quantity, m_unit, m_lastNote;
    bool m_hasDefault = false;
    double m_default = 0.0;
    bool m_ownRedo = false;
};

} // namespace cx
