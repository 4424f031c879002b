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

signals:
    // Each carries the box that raised it, so that one handler can serve
    // many boxes.
    void OnChange(cx::TSpinEditBase* sender);     // the text changed (typed or written)
    void OnExit(cx::TSpinEditBase* sender);       // the box was left, after the limit check
    void OnUpClick(cx::TSpinEditBase* sender);    // after a step up
    void OnDownClick(cx::TSpinEditBase* sender);  // after a step down

protected:
    explicit TSpinEditBase(QWidget* parent);

    // Add n increments (n = +1 or -1) to the value and write it back.
    virtual void Step(int n) = 0;
    // Whether a typed character may reach the text.
    virtual bool IsValidChar(QChar c) const;
    // The character that goes into the text for an accepted typed one.
    virtual QChar TypedChar(QChar c) const { return c; }
    // When the value lies outside the limits, write the clamped value.
    virtual void CheckOnExit() = 0;
    // The texts that the widest value of the range can take (the written
    // limits); the box is sized so that each of them shows whole. None
    // while the box is being built.
    virtual QStringList WidestTexts() const { return {}; }
    // The limits or the increment changed: the fitting width may have.
    void RangeChanged();

    void Beep();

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
};

} // namespace cx
