#include "controls/ISpinEdit.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace cx {

TISpinEdit::TISpinEdit(QWidget* parent)
    : TSpinEditBase(parent)
{
    UpdateToolTip();
}

TNumberRead TISpinEdit::ParseInt(const QString& text, int& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    // from_chars takes a minus sign but not a plus sign.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return TNumberRead::Invalid;
    }
    int v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, 10);
    if (first == last || end != last)
        return TNumberRead::Invalid;
    if (ec == std::errc::result_out_of_range) {
        // All digits, only too many of them.
        value = *first == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        return TNumberRead::Overflow;
    }
    if (ec != std::errc())
        return TNumberRead::Invalid;
    value = v;
    return TNumberRead::Ok;
}

int TISpinEdit::Value() const
{
    int v = 0;
    return ParseInt(text(), v) == TNumberRead::Invalid ? m_minValue : v;
}

QString TISpinEdit::RangeText() const
{
    if (m_minValue == 0 && m_maxValue == 0)
        return {};
    return RangeOf(m_minValue, m_maxValue);
}

QString TISpinEdit::ValueText(double v) const
{
    return QString::number(CheckValue(static_cast<int>(std::lround(v))));
}

int TISpinEdit::CheckValue(int v) const
{
    return ClampToLimits(v, m_minValue, m_maxValue);
}

void TISpinEdit::SetValue(int v)
{
    setText(QString::number(CheckValue(v)));
}

void TISpinEdit::Step(int n)
{
    // Saturate rather than wrap at the ends of the integer range.
    const long long next = static_cast<long long>(Value()) + static_cast<long long>(n) * m_increment;
    const long long lo = std::numeric_limits<int>::min();
    const long long hi = std::numeric_limits<int>::max();
    SetValue(static_cast<int>(next < lo ? lo : next > hi ? hi : next));
}

QStringList TISpinEdit::WidestTexts() const
{
    // Without limits any integer may stand in the box: the box keeps its
    // designed width then.
    if (m_minValue == 0 && m_maxValue == 0)
        return {};
    return {QString::number(m_minValue), QString::number(m_maxValue)};
}

TSpinEditBase::TExitChange TISpinEdit::CheckOnExit()
{
    const QString typed = text();
    int v = 0;
    const TNumberRead r = ParseInt(typed, v);
    if (r == TNumberRead::Invalid) {
        SetValue(m_minValue);
        return typed.trimmed().isEmpty() ? TExitChange::Empty : TExitChange::NotANumber;
    }
    const int c = CheckValue(v);
    // A sign or spaces around the digits are dropped: the text is the plain
    // integer that the model takes.
    if (QString::number(c) != typed)
        SetValue(c);
    return (r == TNumberRead::Overflow || c != v) ? TExitChange::Limited : TExitChange::None;
}

} // namespace cx
