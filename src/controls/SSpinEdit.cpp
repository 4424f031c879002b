#include "controls/SSpinEdit.h"

#include "model/CXnumeric.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <algorithm>

namespace cx {

namespace {
// More decimals than a float carries are noise.
constexpr int kMaxDecimals = 9;

// Whether a decimal number that a double cannot hold is too large (true) or
// too close to zero (false): the power of ten of its first significant digit
// plus its exponent. [first, last) holds digits, at most one point, and an
// optional exponent with sign.
bool BeyondTheLargest(const char* first, const char* last)
{
    const char* p = first;
    if (p != last && (*p == '+' || *p == '-'))
        ++p;
    long long intDigits = 0, zerosAfterPoint = 0;
    bool significant = false, afterPoint = false;
    for (; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        if (!afterPoint) {
            if (significant || *p != '0') {
                significant = true;
                ++intDigits;
            }
        } else if (!significant) {
            if (*p == '0')
                ++zerosAfterPoint;
            else
                significant = true;
        }
    }
    long long power = intDigits > 0 ? intDigits - 1 : -(zerosAfterPoint + 1);
    if (p != last) {
        ++p;
        bool negative = false;
        if (p != last && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        long long e = 0;
        for (; p != last; ++p)
            e = std::min(e * 10 + (*p - '0'), 1000000000000LL);
        power += negative ? -e : e;
    }
    return power >= 0;
}

} // namespace

TSSpinEdit::TSSpinEdit(QWidget* parent)
    : TSpinEditBase(parent)
{
    UpdateToolTip();
}

TNumberRead TSSpinEdit::ParseFloat(const QString& text, float& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return TNumberRead::Invalid;
    }
    // Digits, point, sign and exponent only: no "inf", "nan" or hex.
    for (const char* p = first; p != last; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return TNumberRead::Invalid;
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (first == last || end != last)
        return TNumberRead::Invalid;
    const bool negative = *first == '-';
    if (ec == std::errc::result_out_of_range) {
        if (BeyondTheLargest(first, last)) {
            value = negative ? -FLT_MAX : FLT_MAX;
            return TNumberRead::Overflow;
        }
        value = 0.0f;
        return TNumberRead::Underflow;
    }
    if (ec != std::errc() || !std::isfinite(v))
        return TNumberRead::Invalid;
    if (std::fabs(v) > FLT_MAX) {
        value = negative ? -FLT_MAX : FLT_MAX;
        return TNumberRead::Overflow;
    }
    value = static_cast<float>(v);
    if (v != 0.0 && value == 0.0f)
        return TNumberRead::Underflow;
    return TNumberRead::Ok;
}

float TSSpinEdit::Value() const
{
    float v = 0.0f;
    return ParseFloat(text(), v) == TNumberRead::Invalid ? m_minValue : v;
}

QString TSSpinEdit::RangeText() const
{
    if (m_minValue == 0.0f && m_maxValue == 0.0f)
        return {};
    return RangeOf(m_minValue, m_maxValue);
}

QString TSSpinEdit::ValueText(double v) const
{
    return FormatValue(CheckValue(static_cast<float>(v)));
}

float TSSpinEdit::CheckValue(float v) const
{
    return ClampToLimits(v, m_minValue, m_maxValue);
}

int TSSpinEdit::Decimals() const
{
    return DecimalsForStep(double(m_increment));
}

QString TSSpinEdit::FormatValue(float v) const
{
    QString s = QString::number(double(v), 'f', Decimals());
    // A tiny negative remainder of stepping is written as zero, not "-0.00".
    if (s.startsWith(QLatin1Char('-')) && s.count(QLatin1Char('0')) == s.size() - 2)
        s.remove(0, 1);
    return s;
}

QString TSSpinEdit::TextKeepingValue(float v) const
{
    for (int d = Decimals(); d <= kMaxDecimals; ++d) {
        QString t = QString::number(double(v), 'f', d);
        if (t.startsWith(QLatin1Char('-')) && t.count(QLatin1Char('0')) == t.size() - 2)
            t.remove(0, 1);
        float back = 0.0f;
        if (ParseFloat(t, back) == TNumberRead::Ok && back == v)
            return t;
    }
    return {};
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

TSpinEditBase::TExitChange TSSpinEdit::CheckOnExit()
{
    const QString typed = text();
    float v = 0.0f;
    const TNumberRead r = ParseFloat(typed, v);
    if (r == TNumberRead::Invalid) {
        SetValue(m_minValue);
        return typed.trimmed().isEmpty() ? TExitChange::Empty : TExitChange::NotANumber;
    }
    const float c = CheckValue(v);
    // A plain decimal within the limits is the value typed: it is written
    // as a read writes it, with the box's decimals beside the other values
    // (a typed 30 shows as 30.00), or with as many more as it needs to keep
    // its value (0.125 in a box of two decimals stays 0.125). An exponent,
    // a plus sign or spaces are written out as the box writes values.
    static const QRegularExpression plain(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (r == TNumberRead::Ok && c == v && plain.match(typed).hasMatch()) {
        const QString written = TextKeepingValue(v);
        if (written.isEmpty())
            return TExitChange::None;
        if (written != typed)
            setText(written);
        return TExitChange::None;
    }
    SetValue(c);
    if (r == TNumberRead::Overflow || c != v)
        return TExitChange::Limited;
    // Written with the box's decimals, a value may read back as another.
    float shown = 0.0f;
    ParseFloat(text(), shown);
    return (r == TNumberRead::Underflow || shown != v) ? TExitChange::Rounded : TExitChange::None;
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
