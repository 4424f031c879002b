#include "controls/SpinEditBase.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace cx {

namespace {

// The button's size in device-independent pixels.
constexpr int kButtonWidth = 15;
constexpr int kButtonHeight = 17;
// Width of the platform's thin border line, the unit of the height rule.
constexpr int kBorderWidth = 1;
// Gap between the end of the text area and the button.
constexpr int kTextGap = 0;
// A new box's width.
constexpr int kDesignedWidth = 65;
// The edit box's inner margin on each side of its text, and the cursor's width.
constexpr int kLineEditMargin = 2;
constexpr int kCursorWidth = 1;

QToolButton* MakeHalf(QWidget* parent, Qt::ArrowType arrow, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::ArrowCursor);
    b->setIconSize(QSize(7, 4));
    return b;
}

// Key sequences that change the text without typing a character.
bool IsEditingShortcut(const QKeyEvent* e)
{
    static const QKeySequence::StandardKey keys[] = {
        QKeySequence::Delete,           QKeySequence::Backspace,
        QKeySequence::DeleteEndOfLine,  QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteCompleteLine,
        QKeySequence::Undo,             QKeySequence::Redo,
    };
    for (auto k : keys)
        if (e->matches(k))
            return true;
    return e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace;
}

bool IsUndoKey(const QKeyEvent* e)
{
    return e->matches(QKeySequence::Undo);
}

bool IsRedoKey(const QKeyEvent* e)
{
    // The platform's redo, and the two combinations that every desktop
    // knows, whatever the platform's own list holds.
    const QKeyCombination k = e->keyCombination();
    return e->matches(QKeySequence::Redo) || k == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z) || k == (Qt::CTRL | Qt::Key_Y);
}

} // namespace

// ---------------------------------------------------------------------------

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent)
    , m_up(MakeHalf(this, Qt::UpArrow, "Up"))
    , m_down(MakeHalf(this, Qt::DownArrow, "Down"))
{
    setObjectName(QStringLiteral("Button"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    resize(kButtonWidth, kButtonHeight);
    // Steps happen on the press and then on every repeat while the half is
    // held; the owner box takes the focus first.
    auto focusOwner = [this] {
        if (QWidget* box = parentWidget(); box && !box->hasFocus())
            box->setFocus(Qt::OtherFocusReason);
    };
    connect(m_up, &QToolButton::pressed, this, [this, focusOwner] {
        focusOwner();
        emit OnUpClick();
    });
    connect(m_down, &QToolButton::pressed, this, [this, focusOwner] {
        focusOwner();
        emit OnDownClick();
    });
}

void TSpinButton::resizeEvent(QResizeEvent*)
{
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

// ---------------------------------------------------------------------------

TSpinEditBase::TSpinEditBase(QWidget* parent)
    : QLineEdit(parent)
    , m_button(new TSpinButton(this))
{
    connect(m_button, &TSpinButton::OnUpClick, this, &TSpinEditBase::UpClick);
    connect(m_button, &TSpinButton::OnDownClick, this, &TSpinEditBase::DownClick);
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(this); });
    setText(QStringLiteral("0"));
    setTextMargins(0, 0, kButtonWidth + kTextGap, 0);
    UpdateMinimumHeight();
    resize(sizeHint());
    PlaceButton();
}

void TSpinEditBase::UpClick()
{
    if (isReadOnly()) {
        Beep();
        return;
    }
    Step(+1);
    emit OnUpClick(this);
}

void TSpinEditBase::DownClick()
{
    if (isReadOnly()) {
        Beep();
        return;
    }
    Step(-1);
    emit OnDownClick(this);
}

void TSpinEditBase::cut()
{
    if (CanEditText())
        QLineEdit::cut();
}

void TSpinEditBase::paste()
{
    if (CanEditText())
        QLineEdit::paste();
}

void TSpinEditBase::Beep()
{
    ++m_beeps;
    QApplication::beep();
}

bool TSpinEditBase::IsValidChar(QChar c) const
{
    const char16_t u = c.unicode();
    // Control characters (backspace, escape, the Ctrl+letter codes) pass,
    // except a carriage return.
    const bool control = u < 32 && u != 13;
    if (!m_editorEnabled)
        return control && u != 8;
    return control || u == '+' || u == '-' || (u >= '0' && u <= '9');
}

int TSpinEditBase::MinimumBoxHeight() const
{
    const int fontHeight = fontMetrics().height();
    const int appHeight = QFontMetrics(QApplication::font()).height();
    const int rule = fontHeight + std::min(appHeight, fontHeight) / 4 + 4 * kBorderWidth + 2;
    // The style's own frame must fit as well.
    return std::max(rule, QLineEdit::minimumSizeHint().height());
}

QStyleOptionFrame TSpinEditBase::FrameOption() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return opt;
}

int TSpinEditBase::FittingWidth() const
{
    const QFontMetrics fm(font());
    int text = 0;
    for (const QString& t : WidestTexts())
        text = std::max(text, fm.horizontalAdvance(t));
    // The edit box's own inner margins on both sides and the cursor after the
    // last character, then the text margins that keep the text off the button.
    const QMargins tm = textMargins();
    const int w = text + 2 * kLineEditMargin + kCursorWidth + tm.left() + tm.right();
    const QStyleOptionFrame opt = FrameOption();
    const int outer = style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, fm.height()), this).width();
    return std::max(kDesignedWidth, outer);
}

QRect TSpinEditBase::TextArea() const
{
    const QStyleOptionFrame opt = FrameOption();
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    return r.adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

void TSpinEditBase::RangeChanged()
{
    updateGeometry();
    UpdateToolTip();
}

void TSpinEditBase::Describe(const QString& quantity, const QString& unit)
{
    // A caption may run over two lines and end in a colon.
    QString q = quantity.simplified();
    if (q.endsWith(QLatin1Char(':')))
        q.chop(1);
    m_quantity = q.trimmed();
    m_unit = unit.simplified();
    UpdateToolTip();
}

void TSpinEditBase::SetDefaultValue(double shown)
{
    m_hasDefault = true;
    m_default = shown;
    UpdateToolTip();
}

QString TSpinEditBase::CompactNumber(double v)
{
    // The limits are 32-bit values: seven significant digits say them.
    QString s = QString::number(v, 'g', 7);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString TSpinEditBase::RangeOf(double lo, double hi)
{
    // A dash between two numbers, spaced when a minus sign would touch it.
    const QString sep = (lo < 0 || hi < 0) ? QStringLiteral(" \u2013 ") : QStringLiteral("\u2013");
    return CompactNumber(lo) + sep + CompactNumber(hi);
}

void TSpinEditBase::UpdateToolTip()
{
    const QString unit = m_unit.isEmpty() ? QString() : QStringLiteral(" ") + m_unit;
    QStringList lines;
    if (!m_quantity.isEmpty())
        lines << (m_unit.isEmpty() ? m_quantity : m_quantity + QStringLiteral(", ") + m_unit);
    const QString range = RangeText();
    lines << (range.isEmpty() ? QStringLiteral("Range: any value") : QStringLiteral("Range: ") + range + unit);
    if (m_hasDefault)
        lines << QStringLiteral("Default: ") + ValueText(m_default) + unit;
    setToolTip(lines.join(QLatin1Char('\n')));
}

QString TSpinEditBase::ExitNote(TExitChange change, const QString& typed) const
{
    const QString q = m_quantity.isEmpty() ? QStringLiteral("Value") : m_quantity;
    const QString shown = m_unit.isEmpty() ? text() : text() + QStringLiteral(" ") + m_unit;
    const QString range = RangeText();
    const QString tail = range.isEmpty() ? QString() : QStringLiteral(" (range %1)").arg(range);
    switch (change) {
    case TExitChange::None: return {};
    case TExitChange::Limited: return QStringLiteral("%1 limited to %2%3").arg(q, shown, tail);
    case TExitChange::Rounded: return QStringLiteral("%1 set to %2%3").arg(q, shown, tail);
    case TExitChange::Empty: return QStringLiteral("%1 was empty: set to %2%3").arg(q, shown, tail);
    case TExitChange::NotANumber: {
        // A long paste is quoted by its beginning only.
        QString t = typed.simplified();
        if (t.size() > 16)
            t = t.left(15) + QStringLiteral("\u2026");
        return QStringLiteral("%1: \u201c%2\u201d is not a number, set to %3%4").arg(q, t, shown, tail);
    }
    }
    return {};
}

QSize TSpinEditBase::sizeHint() const
{
    return QSize(FittingWidth(), MinimumBoxHeight());
}

QSize TSpinEditBase::minimumSizeHint() const
{
    // Narrower, the limits of the range would no longer show whole.
    return QSize(FittingWidth(), MinimumBoxHeight());
}

void TSpinEditBase::UpdateMinimumHeight()
{
    setMinimumHeight(MinimumBoxHeight());
    updateGeometry();
}

void TSpinEditBase::PlaceButton()
{
    int frame = 0;
    if (hasFrame()) {
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    }
    // Inside the border at the right edge, one pixel short of the bottom.
    const int h = std::max(0, height() - 2 * frame - 1);
    m_button->setGeometry(width() - frame - kButtonWidth, frame, kButtonWidth, h);
}

void TSpinEditBase::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    PlaceButton();
}

void TSpinEditBase::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // updateGeometry() there also tells the layout of the new width.
        UpdateMinimumHeight();
        PlaceButton();
    }
}

bool TSpinEditBase::OwnsUndoKey() const
{
    return isModified() && isUndoAvailable() && CanEditText();
}

bool TSpinEditBase::OwnsRedoKey() const
{
    return m_ownRedo && isRedoAvailable() && CanEditText();
}

bool TSpinEditBase::event(QEvent* e)
{
    // The line edit claims the undo and redo keys for its own history even
    // when nothing was typed since the box was entered, which would keep
    // them from the window's Edit menu. Those keys are claimed here only
    // while there is typing of the box's own to take back or bring back.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((IsUndoKey(k) && !OwnsUndoKey()) || (IsRedoKey(k) && !IsUndoKey(k) && !OwnsRedoKey())) {
            e->ignore();
            return false;
        }
    }
    return QLineEdit::event(e);
}

void TSpinEditBase::keyPressEvent(QKeyEvent* e)
{
    // The arrow keys step and then go on to the box as usual.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        if (e->key() == Qt::Key_Up)
            UpClick();
        else
            DownClick();
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste)) {
        if (CanEditText())
            QLineEdit::keyPressEvent(e);
        else
            e->accept();
        return;
    }
    if (!m_editorEnabled && IsEditingShortcut(e)) {
        Beep();
        e->accept();
        return;
    }
    // Typing undone in the box can be brought back by the redo key until
    // the box is left.
    if (IsUndoKey(e))
        m_ownRedo = true;
    // Return in a dialog belongs to the dialog's default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && qobject_cast<QDialog*>(window())) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Shortcuts (copy, select all, ...) are not typed characters.
    const QString typed = e->text();
    if (typed.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QString text;
    text.reserve(typed.size());
    for (QChar c : typed) {
        if (!IsValidChar(c)) {
            Beep();
            e->accept();
            return;
        }
        text += TypedChar(c);
    }
    if (text == typed) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QKeyEvent replaced(e->type(), e->key(), e->modifiers(), text, e->isAutoRepeat(), e->count());
    QLineEdit::keyPressEvent(&replaced);
    e->setAccepted(replaced.isAccepted());
}

void TSpinEditBase::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // What the box shows on entering is committed: the undo key takes back
    // only what is typed from here on.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) {
        setModified(false);
        m_ownRedo = false;
    }
    const Qt::FocusReason r = e->reason();
    // Coming back from a popup or another window is not entering the box.
    if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason)
        return;
    if (m_autoSelect && r != Qt::MouseFocusReason)
        selectAll();
    else if (!m_autoSelect && hasSelectedText())
        deselect();
}

void TSpinEditBase::focusOutEvent(QFocusEvent* e)
{
    const Qt::FocusReason r = e->reason();
    const bool leaving = r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
    TExitChange change = TExitChange::None;
    const QString typed = text();
    if (leaving)
        change = CheckOnExit();
    QLineEdit::focusOutEvent(e);
    if (!leaving)
        return;
    if (change != TExitChange::None) {
        m_lastNote = ExitNote(change, typed);
        emit OnAdjusted(this, m_lastNote);
    }
    // Leaving commits the text: from now on it is the window's to undo.
    setModified(false);
    m_ownRedo = false;
    emit OnExit(this);
}

void TSpinEditBase::CommitTyped()
{
    if (!isModified())
        return;
    const QString typed = text();
    const TExitChange change = CheckOnExit();
    if (change != TExitChange::None) {
        m_lastNote = ExitNote(change, typed);
        emit OnAdjusted(this, m_lastNote);
    }
    setModified(false);
    m_ownRedo = false;
    emit OnExit(this);
}

void TSpinEditBase::contextMenuEvent(QContextMenuEvent* e)
{
    // The standard menu of a read-only box has no undo, cut, paste or
    // delete; a box whose editor is disabled gets that menu too.
    const bool wasReadOnly = isReadOnly();
    if (!CanEditText())
        setReadOnly(true);
    QMenu* menu = createStandardContextMenu();
    setReadOnly(wasReadOnly);
    if (!menu)
        return;
    if (m_hasDefault) {
        menu->addSeparator();
        QAction* reset = menu->addAction(QStringLiteral("Reset to default"));
        reset->setObjectName(QStringLiteral("mnu_reset_default"));
        reset->setEnabled(CanEditText() && isEnabled() && text() != ValueText(m_default));
        connect(reset, &QAction::triggered, this, &TSpinEditBase::ResetToDefault);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TSpinEditBase::ResetToDefault()
{
    if (!m_hasDefault || !CanEditText())
        return;
    setText(ValueText(m_default));
    emit OnResetToDefault(this);
    emit OnExit(this);
}

void TSpinEditBase::mousePressEvent(QMouseEvent* e)
{
    // A middle click pastes the selection on X11.
    if (e->button() == Qt::MiddleButton && !CanEditText()) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TSpinEditBase::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && !CanEditText()) {
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TSpinEditBase::dropEvent(QDropEvent* e)
{
    if (!CanEditText()) {
        e->ignore();
        return;
    }
    QLineEdit::dropEvent(e);
}

void TSpinEditBase::inputMethodEvent(QInputMethodEvent* e)
{
    if (!m_editorEnabled) {
        e->ignore();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

} // namespace cx
