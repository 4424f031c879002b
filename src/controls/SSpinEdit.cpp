#include "SSpinEdit.h"

#include <QLocale>

#include <charconv>
#include <cfloat>
#include <cmath>

namespace cx {

namespace {
// More decimals than a float carries are noise.
constexpr int kMaxDecimals = 9;
} // namespace

TSSpinEdit::TSSpinEdit(QWidget* parent)
    : TSpinEditBase(parent)
{
}

bool TSSpinEdit::ParseFloat(const QString& text, float& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return false;
    }
    // Digits, point, sign and exponent only: no "inf", "nan" or hex.
    for (const char* p = first; p != last; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || end != last || first == last)
        return false;
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return false;
    value = static_cast<float>(v);
    return true;
}

float TSSpinEdit::Value() const
{
    float v = 0.0f;
    return ParseFloat(text(), v) ? v : m_minValue;
}

float TSSpinEdit::CheckValue(float v) const
{
    return ClampToLimits(v, m_minValue, m_maxValue);
}

int TSSpinEdit::Decimals() const
{
    // A zero or negative increment has no magnitude to go by.
    if (!(m_increment > 0.0f) || !std::isfinite(m_increment))
        return 2;
    const double d = std::nearbyint(1.0 - std::log10(double(m_increment)));
    if (d < 2.0)
        return 2;
    return d > kMaxDecimals ? kMaxDecimals : static_cast<int>(d);
}

QString TSSpinEdit::FormatValue(float v) const
{
    QString s = QString::number(double(v), 'f', Decimals());
    // A tiny negative remainder of stepping is written as zero, not "-0.00".
    if (s.startsWith(QLatin1Char('-')) && s.count(QLatin1Char('0')) == s.size() - 2)
        s.remove(0, 1);
    return s;
}

void TSSpinEdit::SetValue(float v)
{
    setText(FormatValue(CheckValue(v)));
}

void TSSpinEdit::Step(int n)
{
    const double next = double(Value()) + n * double(m_increment);
    // Stay within the float range when the box has no limits.
    SetValue(static_cast<float>(next > FLT_MAX ? FLT_MAX : next < -FLT_MAX ? -FLT_MAX : next));
}

QStringList TSSpinEdit::WidestTexts() const
{
    if (m_minValue == 0.0f && m_maxValue == 0.0f)
        return {};
    // Written values lie within the limits, at the increment's decimals; the
    // limits have the most digits before the point and the sign.
    return {FormatValue(m_minValue), FormatValue(m_maxValue)};
}

void TSSpinEdit::CheckOnExit()
{
    const float v = Value();
    if (CheckValue(v) != v)
        SetValue(v);
}

bool TSSpinEdit::IsDecimalSeparator(QChar c) const
{
    if (c == QLatin1Char('.'))
        return true;
    const QString sep = QLocale().decimalPoint();
    return sep.size() == 1 && c == sep.front();
}

bool TSSpinEdit::IsValidChar(QChar c) const
{
    if (TSpinEditBase::IsValidChar(c))
        return true;
    return EditorEnabled() && IsDecimalSeparator(c);
}

QChar TSSpinEdit::TypedChar(QChar c) const
{
    // The text always holds a point: a comma typed in a comma locale is
    // taken as the decimal point the user meant.
    return IsDecimalSeparator(c) ? QLatin1Char('.') : c;
}

} // namespace cx
