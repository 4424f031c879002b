// The companion's JSON text, written and read directly into its own form.
//
// A general JSON document tree costs tens of bytes per number, so a companion
// near the size cap would take gigabytes to read only to show its set names.
// This reader builds the companion as it goes: what it keeps is the
// companion itself (about 100 bytes per measured point), and everything else it
// meets is checked for form and dropped.
#include "document/Companion.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace cx {

namespace {

// The reader accepts a document only when its top-level "format" member is a string equal to these
// bytes. The writer puts them first.
const QByteArray kFormat = QByteArrayLiteral("chlorvex-companion");
// Written into every companion. A reader that meets a whole "version" above this refuses the file
// as newer, while an absent or non-whole version reads as 0 and passes.
constexpr int kVersion = 1;
// Deeper than any companion; a bound keeps the reader's stack small.
constexpr int kMaxDepth = 64;

// ---------------------------------------------------------------- writing

void AppendNumber(QByteArray& out, double v)
{
    // Infinity and NaN have no JSON number form, so the literal null takes their place and the
    // text still parses.
    if (!std::isfinite(v)) {
        out += "null"; // never written by the program; the reader refuses it
        return;
    }
    char buf[32];
    // With no format argument, to_chars writes the fewest digits that parse back to the same
    // double: 0.1 becomes "0.1". Any double's shortest form fits inside 32 bytes. No terminator is
    // written, so the length comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back exactly
    out.append(buf, r.ptr - buf);
}

// Quotes a string for JSON so that CompanionFromJson gives back the very same UTF-16 units, lone
// surrogates included.
void AppendString(QByteArray& out, const QString& s)
{
    // The escaped text is built as UTF-16 and converted to UTF-8 once at the end.
    QString esc;
    esc.reserve(s.size() + 2);
    esc += u'"';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        // Only the quote and the backslash need a backslash before them. '/' and every non-ASCII
        // character go out unescaped, the latter as raw UTF-8.
        if (u == '"' || u == '\\') {
            esc += u'\\';
            esc += c;
        } else if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            // A proper surrogate pair is copied whole, so toUtf8 turns it into one four-byte
            // sequence. The index steps over the low half so it is not examined again as a lone
            // surrogate.
            esc += c;
            esc += s.at(++i);
        } else if (u < 0x20 || c.isSurrogate()) {
            // Control characters and a surrogate without its pair (which
            // UTF-8 cannot carry) as escapes.
            esc += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        } else {
            esc += c;
        }
    }
    esc += u'"';
    out += esc.toUtf8();
}

// Text fields of an object, one a line at the depth of a series' fields,
// each followed by a comma (more fields follow).
template <std::size_t N>
void AppendTextFields(QByteArray& out, const std::pair<const char*, const QString*> (&texts)[N])
{
    // Each pair becomes one key line ending in a comma, which relies on the caller writing "set"
    // or "curves" next. The order of the array fixes the order in the file.
    for (const auto& [key, value] : texts) {
        out += "            \"";
        out += key;
        out += "\": ";
        AppendString(out, *value);
        out += ",\n";
    }
}

// The inputs any of the points has a condition for, in the order of
// kConditionInputs.
std::vector<int> ConditionsHeld(const std::vector<TMeasuredPoint>& points)
{
    std::vector<int> held;
    // Inputs are in the outer loop and points in the inner one, which stops at the first point
    // with a value. So each input appears once and in kConditionInputs' order: points holding only
    // co2 and ppf give {0, 2}.
    for (int k = 0; k < 4; ++k)
        for (const TMeasuredPoint& p : points)
            if (*ConditionOf(p.at, QLatin1String(kConditionInputs[k]))) {
                held.push_back(k);
                break;
            }
    return held;
}

// The columns that gave conditions, the rules that chose the rows, the
// lines left out and the points' own conditions, each only where the series
// has any: a series without them is written as before, byte for byte.
void AppendSeriesChoices(QByteArray& out, const TMeasurementSeries& s)
{
    // Each optional member starts with ",\n" because the member written just before, "xScale",
    // ends without a comma.
    if (!s.conditions.isEmpty()) {
        out += ",\n            \"conditions\": [";
        for (qsizetype i = 0; i < s.conditions.size(); ++i) {
            out += i == 0 ? "{\"column\": " : ", {\"column\": ";
            AppendString(out, s.conditions[i].column);
            out += ", \"input\": ";
            AppendString(out, s.conditions[i].input);
            out += '}';
        }
        out += ']';
    }
    if (!s.where.isEmpty()) {
        out += ",\n            \"where\": [";
        for (qsizetype i = 0; i < s.where.size(); ++i) {
            if (i)
                out += ", ";
            AppendString(out, s.where[i]);
        }
        out += ']';
    }
    // Line numbers are written as plain integers. The reader takes back only whole numbers of 1 or
    // more.
    if (!s.excludedLines.empty()) {
        out += ",\n            \"excludedLines\": [";
        for (std::size_t i = 0; i < s.excludedLines.size(); ++i) {
            if (i)
                out += ", ";
            out += QByteArray::number(s.excludedLines[i]);
        }
        out += ']';
    }
    // When no point holds any condition, nothing more is written, so neither "atInputs" nor "at"
    // appears.
    const std::vector<int> held = ConditionsHeld(s.points);
    if (held.empty())
        return;
    // One row per point, a value per input held (null where the point has
    // none), in the order of the points.
    out += ",\n            \"atInputs\": [";
    // "atInputs" names the columns of every "at" row. With held {ppf, co2}, a point carrying only
    // co2 = 400 is written as [null, 400].
    for (std::size_t k = 0; k < held.size(); ++k) {
        if (k)
            out += ", ";
        AppendString(out, QLatin1String(kConditionInputs[held[k]]));
    }
    out += "],\n            \"at\": [";
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        out += i == 0 ? "[" : ", [";
        for (std::size_t k = 0; k < held.size(); ++k) {
            if (k)
                out += ", ";
            const std::optional<double>& v = *ConditionOf(s.points[i].at, QLatin1String(kConditionInputs[held[k]]));
            // A missing value is written as null rather than left out. Every row then has exactly
            // one entry per input, and the reader can match entries to inputs by position.
            if (v)
                AppendNumber(out, *v);
            else
                out += "null";
        }
        out += ']';
    }
    out += ']';
}

// ---------------------------------------------------------------- reading

class TReader {
public:
    // The reader walks the bytes of text in place without copying them, so text must stay alive
    // and unchanged for as long as the reader is used.
    explicit TReader(const QByteArray& text) : m_p(text.constData()), m_begin(m_p), m_end(m_p + text.size()) {}

    // Any recorded error marks the whole read as failed; nothing ever clears it.
    bool Failed() const { return !m_error.isEmpty(); }
    QString Error() const { return m_error; }

    // The text's error, at the byte it was found.
    bool Fail(const char* what)
    {
        // Only the first error is kept, since later ones follow from it. The offset is where m_p
        // stands, so a bad number reports the byte where the number begins: Number does not move
        // m_p until it succeeds.
        if (m_error.isEmpty())
            m_error = QStringLiteral("not valid JSON (%1 at byte %2)").arg(QLatin1String(what)).arg(m_p - m_begin);
        return false;
    }

    void Space()
    {
        // Only the four whitespace characters JSON allows are skipped; any other byte ends the
        // run.
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool AtEnd()
    {
        Space();
        return m_p == m_end;
    }
    char Peek()
    {
        Space();
        // The end of the text reads as '\0'. No JSON value starts with that byte, so callers treat
        // the end as an unexpected character.
        return m_p < m_end ? *m_p : '\0';
    }
    bool Take(char c)
    {
        // Peek skips whitespace first, so Take matches a token after any spacing.
        if (Peek() != c)
            return false;
        ++m_p;
        return true;
    }

    // Calls member(key) for each member of an object; member reads the value.
    template <typename F>
    bool Object(F&& member, int depth)
    {
        // The depth is checked before anything is consumed. Each nested object or array is read
        // with one more depth, so a document nested past kMaxDepth fails here instead of recursing
        // further.
        if (depth > kMaxDepth)
            return Fail("nested too deeply");
        if (!Take('{'))
            return Fail("an object expected");
        // An empty object never calls member.
        if (Take('}'))
            return true;
        for (;;) {
            QString key;
            // The quote is checked first so that a missing name reports "a member name expected".
            // Otherwise String's own message would be recorded first, and Fail keeps only the
            // first.
            if (Peek() != '"' || !String(key))
                return Fail("a member name expected");
            if (!Take(':'))
                return Fail("':' expected");
            // member must read the value itself. When it fails, its reason is already recorded, so
            // nothing more is added here.
            if (!member(key))
                return false;
            if (Take('}'))
                return true;
            if (!Take(','))
                return Fail("',' or '}' expected");
        }
    }

    // Calls element() for each element of an array; element reads it.
    template <typename F>
    bool Array(F&& element, int depth)
    {
        if (depth > kMaxDepth)
            return Fail("nested too deeply");
        if (!Take('['))
            return Fail("an array expected");
        // An empty array never calls element.
        if (Take(']'))
            return true;
        for (;;) {
            // element must read exactly one value; commas and the closing bracket are handled
            // here.
            if (!element())
                return false;
            if (Take(']'))
                return true;
            if (!Take(','))
                return Fail("',' or ']' expected");
        }
    }

    // Reads a JSON string into out, which is left untouched on failure.
    bool String(QString& out)
    {
        if (!Take('"'))
            return Fail("a string expected");
        std::u16string u;
        const char* runStart = m_p;
        // Runs of plain bytes are decoded as UTF-8 in one piece. A run is cut only at a backslash
        // or a quote. Both are ASCII and never occur inside a multibyte UTF-8 sequence, so no
        // character is split between runs.
        auto flush = [&] {
            if (m_p > runStart) {
                const QString part = QString::fromUtf8(runStart, m_p - runStart);
                u.append(reinterpret_cast<const char16_t*>(part.utf16()), std::size_t(part.size()));
            }
        };
        while (m_p < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                flush();
                ++m_p;
                // As they are: a lone surrogate or a byte-order mark stays.
                out = QString(reinterpret_cast<const QChar*>(u.data()), qsizetype(u.size()));
                return true;
            }
            if (c < 0x20)
                return Fail("a control character in a string");
            if (c != '\\') {
                ++m_p;
                continue;
            }
            flush();
            // A backslash as the last byte leaves the loop and is reported as an unterminated
            // string.
            if (++m_p == m_end)
                break;
            switch (*m_p++) {
            case '"': u += u'"'; break;
            case '\\': u += u'\\'; break;
            case '/': u += u'/'; break;
            case 'b': u += u'\b'; break;
            case 'f': u += u'\f'; break;
            case 'n': u += u'\n'; break;
            case 'r': u += u'\r'; break;
            case 't': u += u'\t'; break;
            case 'u': {
                // Four hex digits must follow. When fewer bytes are left, the read fails before
                // going past the end.
                if (m_end - m_p < 4)
                    return Fail("an unfinished escape");
                char16_t v = 0;
                for (int i = 0; i < 4; ++i) {
                    const char h = *m_p++;
                    // Each digit adds four bits: "00e9" gives 0x00E9. The two halves of an escaped
                    // surrogate pair arrive as two escapes, are appended one after the other, and
                    // so pair up again in u.
                    v = char16_t(v << 4);
                    if (h >= '0' && h <= '9')
                        v = char16_t(v | (h - '0'));
                    else if (h >= 'a' && h <= 'f')
                        v = char16_t(v | (h - 'a' + 10));
                    else if (h >= 'A' && h <= 'F')
                        v = char16_t(v | (h - 'A' + 10));
                    else
                        return Fail("a bad escape");
                }
                u += v;
                break;
            }
            default:
                return Fail("a bad escape");
            }
            // The next run of plain bytes starts right after the escape.
            runStart = m_p;
        }
        return Fail("an unterminated string");
    }

    // A JSON number (its grammar checked here: from_chars alone would take
    // "inf", leading "+" or "0x").
    bool Number(double& out)
    {
        // Whitespace is skipped first so that s marks the number's first byte, and errors report
        // that offset.
        Space();
        const char* s = m_p;
        const char* p = s;
        if (p < m_end && *p == '-')
            ++p;
        // A leading zero stands alone. In "012" only "0" is taken, and the caller then meets "1"
        // as an unexpected character.
        if (p < m_end && *p == '0')
            ++p;
        else if (p < m_end && *p >= '1' && *p <= '9')
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
        else
            return Fail("a number expected");
        // A fraction and an exponent each need at least one digit: "1." and "1e" fail, while
        // "-0.5e+3" is read whole.
        if (p < m_end && *p == '.') {
            if (++p == m_end || *p < '0' || *p > '9')
                return Fail("a digit expected");
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
        }
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < m_end && (*p == '+' || *p == '-'))
                ++p;
            if (p == m_end || *p < '0' || *p > '9')
                return Fail("a digit expected");
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
        }
        // from_chars sees only the span whose grammar was already checked, so it must consume all
        // of that span.
        const auto r = std::from_chars(s, p, out);
        if (r.ec == std::errc::result_out_of_range)
            out = std::strtod(std::string(s, p).c_str(), nullptr); // +-inf or a denormal/zero
        else if (r.ec != std::errc() || r.ptr != p)
            return Fail("a number expected");
        // m_p moves only once the number is accepted.
        m_p = p;
        return true;
    }

    // Matches a keyword byte for byte. The byte after it is left for the caller to judge.
    bool Literal(const char* word)
    {
        Space();
        const std::size_t n = std::strlen(word);
        if (std::size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            return Fail("a value expected");
        m_p += n;
        return true;
    }

    // Any value, checked and dropped. kind: what it was.
    enum class TKind { String, Number, Object, Array, Other };
    // Checks the grammar of any value, nested ones included, without keeping it. kind tells the
    // caller what was skipped; literals report Other.
    bool Skip(int depth, TKind* kind = nullptr)
    {
        TKind k = TKind::Other;
        bool ok = false;
        switch (Peek()) {
        case '"': {
            QString ignored;
            k = TKind::String;
            ok = String(ignored);
            break;
        }
        case '{':
            k = TKind::Object;
            // Members and elements are skipped one level deeper, so kMaxDepth also bounds the
            // recursion through skipped data.
            ok = Object([&](const QString&) { return Skip(depth + 1); }, depth);
            break;
        case '[':
            k = TKind::Array;
            ok = Array([&] { return Skip(depth + 1); }, depth);
            break;
        case 't': ok = Literal("true"); break;
        case 'f': ok = Literal("false"); break;
        case 'n': ok = Literal("null"); break;
        // Anything that does not start a string, object, array or literal is tried as a number, so
        // a stray character reports "a number expected".
        default: {
            double ignored;
            k = TKind::Number;
            ok = Number(ignored);
        }
        }
        if (kind)
            *kind = k;
        return ok;
    }

    // A string value, or (any other value) the fallback.
    bool StringOr(QString& out, int depth)
    {
        // A value of another kind leaves out empty but is still checked. A member of the wrong
        // type is therefore dropped rather than making the text invalid.
        if (Peek() == '"')
            return String(out);
        out.clear();
        return Skip(depth);
    }
    // A number value, or (any other value) nothing.
    bool NumberOr(std::optional<double>& out, int depth)
    {
        const char c = Peek();
        // Only a minus or a digit starts a JSON number. null, strings and containers are checked
        // and give an empty optional.
        if (c == '-' || (c >= '0' && c <= '9')) {
            double v;
            if (!Number(v))
                return false;
            out = v;
            return true;
        }
        out.reset();
        return Skip(depth);
    }

private:
    const char* m_p;
    const char* m_begin;
    const char* m_end;
    QString m_error;
};

// A whole number as a JSON value gives it (1, 2.0), anything else fallback.
int WholeOr(const std::optional<double>& v, int fallback)
{
    // 2.0 gives 2 and 1 gives 1. The fallback is returned for 1.5, for infinity, for an absent
    // value and for anything beyond the int range, so the cast below cannot overflow.
    if (!v || !std::isfinite(*v) || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0)
        return fallback;
    return int(*v);
}

} // namespace

// Writes a fixed layout with four-space indents: format and version, both set names, every
// measurement series, and then the overlays only when there are any.
QByteArray CompanionToJson(const TCompanion& c)
{
    QByteArray out;
    std::size_t points = 0;
    for (const TMeasurementSeries& s : c.measurements)
        points += s.points.size();
    // The reserve is a guess of a header plus about 48 bytes per point. The array simply grows if
    // the guess falls short.
    out.reserve(qsizetype(256 + 48 * points));
    out += "{\n    \"format\": \"";
    out += kFormat;
    out += "\",\n    \"version\": ";
    out += QByteArray::number(kVersion);
    out += ",\n    \"sets\": [\n";
    // Both sets are written every time; an unnamed set gets an empty name.
    for (int i = 0; i < 2; ++i) {
        out += "        {\"set\": ";
        out += QByteArray::number(i + 1);
        out += ", \"name\": ";
        AppendString(out, c.setNames[std::size_t(i)]);
        out += i == 0 ? "},\n" : "}\n";
    }
    out += "    ],\n    \"measurements\": [";
    for (std::size_t k = 0; k < c.measurements.size(); ++k) {
        const TMeasurementSeries& s = c.measurements[k];
        out += k == 0 ? "\n        {\n" : ",\n        {\n";
        // The fixed order of these fields means the same companion always gives the same bytes.
        const std::pair<const char*, const QString*> texts[] = {
            {"page", &s.page},     {"xOptions", &s.xOptions}, {"variable", &s.variable}, {"source", &s.source},
            {"xColumn", &s.xColumn}, {"yColumn", &s.yColumn}, {"sdColumn", &s.sdColumn}};
        AppendTextFields(out, texts);
        out += "            \"set\": ";
        out += QByteArray::number(s.set);
        out += ",\n            \"xScale\": ";
        AppendNumber(out, s.xScale);
        // The optional members go between "xScale" and "points", and are absent when the series
        // has none of them.
        AppendSeriesChoices(out, s);
        out += ",\n            \"points\": [";
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const TMeasuredPoint& p = s.points[i];
            out += i == 0 ? "\n                [" : ",\n                [";
            AppendNumber(out, p.x);
            out += ", ";
            AppendNumber(out, p.y);
            // A point without an SD is written as a pair. The reader takes two numbers as a point
            // with no SD.
            if (p.sd) {
                out += ", ";
                AppendNumber(out, *p.sd);
            }
            out += ']';
        }
        // An empty series closes its points array on the same line, as "points": [].
        out += s.points.empty() ? "]\n        }" : "\n            ]\n        }";
    }
    out += c.measurements.empty() ? "]" : "\n    ]";
    // Kept curves only where there are any: a companion without them reads
    // as before in every version.
    if (!c.overlays.empty()) {
        out += ",\n    \"overlays\": [";
        for (std::size_t k = 0; k < c.overlays.size(); ++k) {
            const TOverlay& o = c.overlays[k];
            out += k == 0 ? "\n        {\n" : ",\n        {\n";
            const std::pair<const char*, const QString*> texts[] = {
                {"page", &o.page}, {"xOptions", &o.xOptions}, {"name", &o.name}};
            AppendTextFields(out, texts);
            out += "            \"curves\": [";
            for (std::size_t j = 0; j < o.curves.size(); ++j) {
                const TKeptCurvePoints& cv = o.curves[j];
                out += j == 0 ? "\n                {\"key\": " : ",\n                {\"key\": ";
                AppendString(out, cv.key);
                out += ", \"set\": ";
                out += QByteArray::number(cv.set);
                out += ", \"points\": [";
                // Only indices present in both x and y are written. When the lengths differ, the
                // tail of the longer one is lost.
                const std::size_t n = std::min(cv.x.size(), cv.y.size());
                for (std::size_t i = 0; i < n; ++i) {
                    out += i == 0 ? "[" : ", [";
                    AppendNumber(out, cv.x[i]);
                    out += ", ";
                    AppendNumber(out, cv.y[i]);
                    out += ']';
                }
                out += "]}";
            }
            out += o.curves.empty() ? "]\n        }" : "\n            ]\n        }";
        }
        out += "\n    ]";
    }
    out += "\n}\n";
    return out;
}

// Builds the TCompanion directly while parsing. out is replaced only on success, and every failure
// leaves a reason in error when one is given. Reasons are ranked: invalid JSON first, then a wrong
// format, then a newer version, then the first fault in the content.
bool CompanionFromJson(const QByteArray& json, TCompanion& out, QString* error)
{
    TReader in(json);
    QString format;
    // hasFormat tells a string "format" apart from an absent or non-string one.
    bool hasFormat = false;
    std::optional<double> version;
    TCompanion c;
    // The first fault in what the members hold; reported once the text is
    // known to be a companion of this version.
    QString fault;
    // Only the first fault is kept, so the message names the earliest problem in document order.
    auto setFault = [&](const QString& why) {
        if (fault.isEmpty())
            fault = why;
    };

    // Reads one series object at the given depth. It returns false only when the JSON itself is
    // broken; content problems go to setFault.
    auto readSeries = [&](int depth) {
        TMeasurementSeries s;
        // set and xScale are kept as read and converted after the object ends, so the members may
        // come in any order.
        std::optional<double> set, xScale;
        bool hasXScale = false;
        bool pointsOk = true, choicesOk = true;
        // Conditions can be placed on points only once both "at" and "points" are read. The writer
        // puts "at" first, so both are held until the object ends.
        QStringList atInputs;
        std::vector<std::vector<std::optional<double>>> at;
        const bool ok = in.Object(
            [&](const QString& key) {
                // A repeated key is read again, and its later value wins.
                if (key == QLatin1String("page"))
                    return in.StringOr(s.page, depth + 1);
                if (key == QLatin1String("xOptions"))
                    return in.StringOr(s.xOptions, depth + 1);
                if (key == QLatin1String("variable"))
                    return in.StringOr(s.variable, depth + 1);
                if (key == QLatin1String("source"))
                    return in.StringOr(s.source, depth + 1);
                if (key == QLatin1String("xColumn"))
                    return in.StringOr(s.xColumn, depth + 1);
                if (key == QLatin1String("yColumn"))
                    return in.StringOr(s.yColumn, depth + 1);
                if (key == QLatin1String("sdColumn"))
                    return in.StringOr(s.sdColumn, depth + 1);
                if (key == QLatin1String("set"))
                    return in.NumberOr(set, depth + 1);
                if (key == QLatin1String("xScale")) {
                    hasXScale = true;
                    return in.NumberOr(xScale, depth + 1);
                }
                if (key == QLatin1String("conditions")) {
                    // The list is cleared so that a repeated member replaces it rather than adding
                    // to it. A value that is not an array is dropped without a fault, as if the
                    // member were absent.
                    s.conditions.clear();
                    if (in.Peek() != '[')
                        return in.Skip(depth + 1);
                    return in.Array(
                        [&] {
                            // An element that is not an object marks the series' choices
                            // unreadable. Parsing carries on, so syntax errors later in the text
                            // are still found.
                            if (in.Peek() != '{') {
                                choicesOk = false;
                                return in.Skip(depth + 2);
                            }
                            TConditionColumn cc;
                            const bool read = in.Object(
                                [&](const QString& k) {
                                    if (k == QLatin1String("column"))
                                        return in.StringOr(cc.column, depth + 3);
                                    if (k == QLatin1String("input"))
                                        return in.StringOr(cc.input, depth + 3);
                                    return in.Skip(depth + 3);
                                },
                                depth + 2);
                            // probe serves only to ask ConditionOf whether cc.input is one of
                            // kConditionInputs.
                            TMeasuredConditions probe;
                            // An entry needs a column name and a known input. Any other entry is
                            // not kept and faults the series.
                            if (cc.column.isEmpty() || !ConditionOf(probe, cc.input))
                                choicesOk = false;
                            else
                                s.conditions << cc;
                            // The parse result is returned separately from whether the entry was
                            // kept, because a refused entry is a content fault, not a JSON error.
                            return read;
                        },
                        depth + 1);
                }
                if (key == QLatin1String("where") || key == QLatin1String("atInputs")) {
                    QStringList& list = key == QLatin1String("where") ? s.where : atInputs;
                    list.clear();
                    if (in.Peek() != '[')
                        return in.Skip(depth + 1);
                    return in.Array(
                        [&] {
                            QString v;
                            // A non-string element faults the series. StringOr still checks it and
                            // appends an empty string.
                            if (in.Peek() != '"')
                                choicesOk = false;
                            if (!in.StringOr(v, depth + 2))
                                return false;
                            list << v;
                            return true;
                        },
                        depth + 1);
                }
                if (key == QLatin1String("excludedLines")) {
                    s.excludedLines.clear();
                    if (in.Peek() != '[')
                        return in.Skip(depth + 1);
                    return in.Array(
                        [&] {
                            std::optional<double> v;
                            if (!in.NumberOr(v, depth + 2))
                                return false;
                            // Line numbers must be whole and at least 1. 3 is kept, while 0, 2.5,
                            // null or a string read as 0 and fault the series.
                            const int line = WholeOr(v, 0);
                            if (line < 1)
                                choicesOk = false;
                            else
                                s.excludedLines.push_back(line);
                            return true;
                        },
                        depth + 1);
                }
                if (key == QLatin1String("at")) {
                    at.clear();
                    if (in.Peek() != '[')
                        return in.Skip(depth + 1);
                    return in.Array(
                        [&] {
                            std::vector<std::optional<double>> row;
                            if (in.Peek() != '[') {
                                choicesOk = false;
                                return in.Skip(depth + 2);
                            }
                            const bool read = in.Array(
                                [&] {
                                    std::optional<double> v;
                                    if (!in.NumberOr(v, depth + 3))
                                        return false;
                                    // A null condition is allowed and means the point has none for
                                    // that input. A number must be finite and within
                                    // kMaxMeasuredMagnitude.
                                    if (v && (!std::isfinite(*v) || std::fabs(*v) > kMaxMeasuredMagnitude))
                                        choicesOk = false;
                                    row.push_back(v);
                                    return true;
                                },
                                depth + 2);
                            // The row is stored even when its parse failed, since the whole read
                            // then fails anyway.
                            at.push_back(std::move(row));
                            return read;
                        },
                        depth + 1);
                }
                // Unknown members are checked and dropped, so members added by a newer writer do
                // not stop this reader.
                if (key != QLatin1String("points"))
                    return in.Skip(depth + 1);
                // Cleared so that a repeated "points" member replaces the earlier points.
                s.points.clear();
                if (in.Peek() != '[')
                    return in.Skip(depth + 1); // not an array: no points
                return in.Array(
                    [&] {
                        // One point: [x, y] or [x, y, sd].
                        double v[3] = {0, 0, 0};
                        int n = 0;
                        // good covers only this point; pointsOk carries the verdict across the
                        // series.
                        bool good = in.Peek() == '[';
                        if (!good) {
                            pointsOk = false;
                            return in.Skip(depth + 3);
                        }
                        const bool parsed = in.Array(
                            [&] {
                                std::optional<double> x;
                                if (!in.NumberOr(x, depth + 4))
                                    return false;
                                // Counting goes on past a bad element, so n is the true element
                                // count: [1, 2, 3, 4] gives n = 4 and is refused.
                                if (!x || !std::isfinite(*x) || std::fabs(*x) > kMaxMeasuredMagnitude || n >= 3)
                                    good = false;
                                else
                                    v[n] = *x;
                                ++n;
                                return true;
                            },
                            depth + 3);
                        if (!parsed)
                            return false;
                        // A point needs two or three finite values within bounds, with the third
                        // above 0. [5, 10, 0.5] is kept with sd 0.5, while [5, 10, 0] or [5] is
                        // refused. After one bad point, no later point is kept, because the series
                        // will fault.
                        if (!good || n < 2 || n > 3 || (n == 3 && !(v[2] > 0)))
                            pointsOk = false;
                        else if (pointsOk)
                            s.points.push_back({v[0], v[1], n == 3 ? std::optional<double>(v[2]) : std::nullopt, {}});
                        return true;
                    },
                    depth + 2);
            },
            depth);
        if (!ok)
            return false;
        // The points' own conditions: a row per point, a value per input.
        if (!atInputs.isEmpty() || !at.empty()) {
            // Every point needs its own row: three points with two rows fault the series.
            if (at.size() != s.points.size())
                choicesOk = false;
            // The loop stops at the first mismatch and leaves the remaining points without
            // conditions. The series faults then, so this does not matter.
            for (std::size_t i = 0; choicesOk && i < at.size(); ++i) {
                if (at[i].size() != std::size_t(atInputs.size())) {
                    choicesOk = false;
                    break;
                }
                for (qsizetype k = 0; k < atInputs.size(); ++k) {
                    // The size check above guarantees that s.points[i] exists. An input name
                    // outside kConditionInputs gives nullptr and faults the series.
                    std::optional<double>* member = ConditionOf(s.points[i].at, atInputs[k]);
                    if (!member) {
                        choicesOk = false;
                        break;
                    }
                    *member = at[i][std::size_t(k)];
                }
            }
        }
        // A missing or non-whole set reads as 0, which the check below refuses.
        s.set = WholeOr(set, 0);
        // An absent or null xScale falls back to 1. A value of 0 or a non-finite value is refused
        // below.
        s.xScale = hasXScale ? (xScale ? *xScale : 1.0) : 1.0;
        // Only the first matching reason is recorded, in this order of precedence.
        if (s.page.isEmpty() || (s.set != 1 && s.set != 2))
            setFault(QStringLiteral("a measurement series without its page or set"));
        else if (!std::isfinite(s.xScale) || s.xScale == 0)
            setFault(QStringLiteral("a measurement series with an unusable x scale"));
        else if (!pointsOk)
            setFault(QStringLiteral("a measured point that is not x, y and perhaps an SD above 0, each within \u00b11e6"));
        else if (!choicesOk)
            setFault(QStringLiteral("a measurement series whose conditions, row rules or left-out lines cannot be read"));
        // Once any fault is recorded, including one from kept curves, this series and every later
        // one clears the list. A companion that will be refused then holds no measurements.
        if (fault.isEmpty())
            c.measurements.push_back(std::move(s));
        else
            c.measurements.clear(); // nothing of a companion that will be refused is kept
        return true;
    };

    // One kept curve: {"key": ..., "set": 1|2, "points": [[x, y], ...]}.
    auto readKeptCurve = [&](TOverlay& o, int depth) {
        // Built while its object is read. A faulty curve is not added to o and faults the
        // companion, while a curve without "points" is kept with none.
        TKeptCurvePoints cv;
        std::optional<double> set;
        // good covers the whole curve: one bad point refuses all of it.
        bool good = true;
        const bool ok = in.Object(
            [&](const QString& key) {
                if (key == QLatin1String("key"))
                    return in.StringOr(cv.key, depth + 1);
                if (key == QLatin1String("set"))
                    return in.NumberOr(set, depth + 1);
                // A "points" member that is not an array is dropped like an unknown member.
                if (key != QLatin1String("points") || in.Peek() != '[')
                    return in.Skip(depth + 1);
                return in.Array(
                    [&] {
                        if (in.Peek() != '[') {
                            good = false;
                            return in.Skip(depth + 2);
                        }
                        double v[2] = {0, 0};
                        int n = 0;
                        const bool parsedPoint = in.Array(
                            [&] {
                                std::optional<double> x;
                                if (!in.NumberOr(x, depth + 3))
                                    return false;
                                // Kept curves take any finite value up to 1e30, a bound separate
                                // from kMaxMeasuredMagnitude. Each point must be exactly [x, y].
                                if (!x || !std::isfinite(*x) || std::fabs(*x) > 1e30 || n >= 2)
                                    good = false;
                                else
                                    v[n] = *x;
                                ++n;
                                return true;
                            },
                            depth + 2);
                        if (n != 2)
                            good = false;
                        if (good) {
                            cv.x.push_back(v[0]);
                            cv.y.push_back(v[1]);
                        }
                        // Returns the parse result only. Content faults are judged after the whole
                        // curve is read.
                        return parsedPoint;
                    },
                    depth + 1);
            },
            depth);
        // As for a series, a missing set reads as 0 and is refused.
        cv.set = WholeOr(set, 0);
        if (!good || (cv.set != 1 && cv.set != 2))
            setFault(QStringLiteral("a kept curve that is not a set's points x, y"));
        else
            o.curves.push_back(std::move(cv));
        return ok;
    };
    // Reads one overlay object. Its curves are added to o as they are read, and the overlay is
    // kept only when it has a page and a name that is not only whitespace.
    auto readOverlay = [&](int depth) {
        TOverlay o;
        const bool ok = in.Object(
            [&](const QString& key) {
                if (key == QLatin1String("page"))
                    return in.StringOr(o.page, depth + 1);
                if (key == QLatin1String("xOptions"))
                    return in.StringOr(o.xOptions, depth + 1);
                if (key == QLatin1String("name"))
                    return in.StringOr(o.name, depth + 1);
                if (key != QLatin1String("curves") || in.Peek() != '[')
                    return in.Skip(depth + 1);
                return in.Array(
                    [&] {
                        if (in.Peek() != '{') {
                            setFault(QStringLiteral("a kept curve that is not a set's points x, y"));
                            return in.Skip(depth + 2);
                        }
                        return readKeptCurve(o, depth + 2);
                    },
                    depth + 1);
            },
            depth);
        // A name of "  " trims to empty and is refused, like a missing name.
        if (o.page.isEmpty() || o.name.trimmed().isEmpty())
            setFault(QStringLiteral("kept curves without their page or name"));
        else
            c.overlays.push_back(std::move(o));
        return ok;
    };

    // A document that is not an object is still read to its end. Broken JSON is therefore reported
    // as such before the document is refused as not a companion.
    const bool isObject = in.Peek() == '{';
    bool parsed;
    if (isObject) {
        parsed = in.Object(
            [&](const QString& key) {
                if (key == QLatin1String("format")) {
                    // Only a string counts as a format. "format": 1 is read and dropped, leaving
                    // hasFormat false.
                    hasFormat = in.Peek() == '"';
                    return in.StringOr(format, 1);
                }
                if (key == QLatin1String("version"))
                    return in.NumberOr(version, 1);
                if (key == QLatin1String("sets")) {
                    // Names are reset when "sets" appears, so any set missing from the array stays
                    // unnamed.
                    c.setNames = {};
                    if (in.Peek() != '[')
                        return in.Skip(1);
                    return in.Array(
                        [&] {
                            // Entries that are not objects are skipped without a fault.
                            if (in.Peek() != '{')
                                return in.Skip(2);
                            std::optional<double> set;
                            QString name;
                            if (!in.Object(
                                    [&](const QString& k) {
                                        if (k == QLatin1String("set"))
                                            return in.NumberOr(set, 3);
                                        if (k == QLatin1String("name"))
                                            return in.StringOr(name, 3);
                                        return in.Skip(3);
                                    },
                                    2))
                                return false;
                            // Only sets 1 and 2 take a name; other numbers are ignored. When a set
                            // number repeats, the last name is kept.
                            const int n = WholeOr(set, 0);
                            if (n == 1 || n == 2)
                                c.setNames[std::size_t(n - 1)] = name;
                            return true;
                        },
                        1);
                }
                if (key == QLatin1String("overlays")) {
                    // Cleared so that a repeated member replaces the earlier overlays.
                    c.overlays.clear();
                    if (in.Peek() != '[')
                        return in.Skip(1);
                    return in.Array(
                        [&] {
                            if (in.Peek() != '{') {
                                setFault(QStringLiteral("kept curves without their page or name"));
                                return in.Skip(2);
                            }
                            return readOverlay(2);
                        },
                        1);
                }
                if (key == QLatin1String("measurements")) {
                    c.measurements.clear();
                    if (in.Peek() != '[')
                        return in.Skip(1);
                    return in.Array(
                        [&] {
                            if (in.Peek() != '{') {
                                setFault(QStringLiteral("a measurement series without its page or set"));
                                // As with a faulty series, an entry that is not an object empties
                                // the measurements kept so far.
                                c.measurements.clear();
                                return in.Skip(2);
                            }
                            return readSeries(2);
                        },
                        1);
                }
                // Unknown top-level members are checked and dropped.
                return in.Skip(1);
            },
            0);
    } else {
        parsed = in.Skip(0);
    }
    // Only whitespace may follow the document.
    if (parsed && !in.AtEnd())
        in.Fail("garbage at the end of the document");
    // Makes sure a failed parse always carries a reason.
    if (!parsed && !in.Failed())
        in.Fail("a value expected");
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (in.Failed())
        return fail(in.Error());
    // A non-object document, a missing format or a different format text is refused here, only
    // after the JSON itself has proved valid.
    if (!isObject || !hasFormat || format.toUtf8() != kFormat)
        return fail(QStringLiteral("not a Chlorvex companion file"));
    if (WholeOr(version, 0) > kVersion)
        return fail(QStringLiteral("written by a newer version of Chlorvex"));
    if (!fault.isEmpty())
        return fail(fault);
    // out is written only here, so on any failure the caller's companion stays unchanged.
    out = std::move(c);
    return true;
}

} // namespace cx
