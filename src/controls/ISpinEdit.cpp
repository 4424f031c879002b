#include "ISpinEdit.h"

#include <charconv>
#include <limits>

namespace cx {

TISpinEdit::TISpinEdit(QWidget* parent)
    : TSpinEditBase(parent)
{
}

bool TISpinEdit::ParseInt(const QString& text, int& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    // from_chars takes a minus sign but not a plus sign.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return false;
    }
    int v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, 10);
    if (ec != std::errc() || end != last || first == last)
        return false;
    value = v;
    return true;
}

int TISpinEdit::Value() const
{
    int v = 0;
    return ParseInt(text(), v) ? v : m_minValue;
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

void TISpinEdit::CheckOnExit()
{
    const int v = Value();
    if (CheckValue(v) != v)
        SetValue(v);
}

} // namespace cx
