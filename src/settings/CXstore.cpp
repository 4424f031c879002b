/*
 * A text-file options store: named keys (section paths), each holding named values that are a
 * text, a 32-bit integer or a real. Load reads the file and FromText parses its "[key]" and
 * "name=type:value" lines into m_keys, all or nothing. The Write and Read methods only change or
 * look up m_keys through SetValue and Value, and nothing reaches the file until Commit writes
 * ToText's output. Keys and names match regardless of letter case. Key paths are normalised by
 * splitting on '/' or '\' and dropping empty parts.
 */
#include "settings/CXstore.h"

#include "settings/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace cx {

namespace {

// An options store is a few kilobytes; anything far larger is not one, and is
// refused before it is read into memory.
constexpr qint64 kMaxStoreBytes = 4 * 1024 * 1024;

// The type tags written between '=' and ':' on each entry line; FromText accepts only these three,
// compared with letter case.
const QString kTypeText = QStringLiteral("text");
const QString kTypeInt = QStringLiteral("int");
const QString kTypeReal = QStringLiteral("real");

// "Plot1" and "plot1" name the same entry, and "software/x" and "Software/X" the same key.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Value escapes only backslashes and control characters; Key also escapes spaces at either end;
// Name escapes those plus '=' and a leading '[', '#' or ';'.
enum class TEscape { Value, Name, Key };

// Escapes a text for one line of the file. Names and key paths are trimmed
// when read, so their spaces at either end are escaped; in names also the
// characters that would end or start something else: '=' and a leading '[',
// '#' or ';'.
QString Escape(const QString& s, TEscape kind)
{
    const bool asName = kind == TEscape::Name;
    const bool trimmed = kind != TEscape::Value;
    QString out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        // The first and last characters; as a name " a" is written as "\x20a", so trimming on
        // reading cannot drop the space.
        const bool atEnd = (i == 0 || i == s.size() - 1);
        if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7f
                 || (trimmed && atEnd && u == u' ')
                 || (asName && (u == u'=' || (i == 0 && (u == u'[' || u == u'#' || u == u';')))))
            out += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

std::optional<QString> Unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= s.size())
            return std::nullopt;
        const char16_t e = s.at(i).unicode();
        qsizetype digits = 0;
        switch (e) {
        case u'\\': out += u'\\'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'x': digits = 2; break;
        case u'u': digits = 4; break;
        default: return std::nullopt;
        }
        if (digits > 0) {
            // i is at the 'x' or 'u', and its digits are at i+1..i+digits. "\x4" has size 3 and
            // i=1, so 1+2 >= 3 and the text is refused.
            if (i + digits >= s.size())
                return std::nullopt;
            uint code = 0;
            // Hex digits only: no sign, no spaces.
            for (QChar h : s.mid(i + 1, digits)) {
                // Lowering the character lets "\x3D" read the same as "\x3d".
                const int d = QStringLiteral("0123456789abcdef").indexOf(h.toLower());
                if (d < 0)
                    return std::nullopt;
                code = code * 16 + uint(d);
            }
            out += QChar(char16_t(code));
            i += digits;
        }
    }
    return out;
}

// NaN, the infinities and the sign of zero are written as words, so that ParseReal gives back
// exactly the value that was written.
QString RealText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (v == 0.0)
        return std::signbit(v) ? QStringLiteral("-0") : QStringLiteral("0");
    // Shortest decimal form that reads back to the same double.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> ParseReal(QStringView s)
{
    if (s == u"nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (s == u"inf")
        return std::numeric_limits<double>::infinity();
    if (s == u"-inf")
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    if (v == 0.0 && s.startsWith(u'-'))
        return -0.0; // the parser drops the sign of zero
    return v;
}

std::optional<qint32> ParseInt(QStringView s)
{
    bool ok = false;
    // Base 10 only; a number outside the 32-bit range fails the parse, so the line is refused
    // rather than wrapped.
    const qint32 v = s.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

// An empty path makes the store memory-only: Load, Commit and WriteProblem then do nothing.
TCXstore::TCXstore(QString filePath) : m_path(std::move(filePath)) {}

QString TCXstore::CurrentUserPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With no known configuration folder the path is empty, and a store built on it is
    // memory-only.
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Orsek/Chlorvex.conf");
}

// m_keys is cleared before anything is read, so a missing file gives an empty store and true, and
// any failure leaves the store empty. why is set only when the result is false.
bool TCXstore::Load(QString* why)
{
    if (m_path.isEmpty())
        return true;
    m_keys.clear();
    // Only a regular file is read: a FIFO or device in its place is refused
    // before it is opened, so it cannot hold up the start.
    QByteArray data;
    QString reason;
    switch (ReadRegularFile(NativePath(m_path), kMaxStoreBytes, &data, &reason)) {
    case TFileRead::Missing:
        return true;
    case TFileRead::Ok:
        break;
    case TFileRead::NotRegular:
    case TFileRead::TooLarge:
    case TFileRead::Error:
        if (why)
            *why = reason;
        return false;
    }
    if (!FromText(data)) {
        if (why)
            *why = QStringLiteral("The file is not an options store");
        return false;
    }
    return true;
}

QString TCXstore::WriteProblem() const
{
    if (m_path.isEmpty())
        return {};
    return CannotReplace(NativePath(m_path));
}

// With an empty path nothing is written and nothing is thrown. The folder is created first, so a
// first save on a new account works.
void TCXstore::Commit() const
{
    if (m_path.isEmpty())
        return;
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw EStoreError(QStringLiteral("Unable to create the folder %1 for the options store")
                              .arg(QDir::toNativeSeparators(info.absolutePath()))
                              .toStdString());
    QString why;
    if (!WriteFileAtomically(m_path, ToText(), &why))
        throw EStoreError(QStringLiteral("Unable to write the options store %1: %2")
                              .arg(QDir::toNativeSeparators(m_path), why)
                              .toStdString());
}

// Keys are written in the order they were created, and each is followed by its entries in the
// order they were added. A key with no entries is still written as its "[path]" line, so a key
// made by CreateKey survives a save. The boolean true stored as "Plot1" comes out as
// "Plot1=int:1".
QByteArray TCXstore::ToText() const
{
    QString out = QStringLiteral("# Chlorvex options: [key] sections, one name=type:value a line\n");
    for (const TKey& key : m_keys) {
        out += u'[' + Escape(key.path, TEscape::Key) + QStringLiteral("]\n");
        for (const TEntry& e : key.entries) {
            out += Escape(e.name, TEscape::Name) + u'=';
            if (const auto* t = std::get_if<QString>(&e.value))
                out += kTypeText + u':' + Escape(*t, TEscape::Value);
            else if (const auto* n = std::get_if<qint32>(&e.value))
                out += kTypeInt + u':' + QString::number(*n);
            else
                out += kTypeReal + u':' + RealText(std::get<double>(e.value));
            out += u'\n';
        }
    }
    // The header line ends in '\n', as does every later line, so the output always passes
    // FromText's check for a complete last line.
    return out.toUtf8();
}

// Any malformed line clears m_keys and returns false. A key section seen twice, in any letter
// case, adds to the first one. A name repeated within a key keeps its first spelling and position
// and takes the later value.
bool TCXstore::FromText(const QByteArray& text)
{
    m_keys.clear();
    if (text.isEmpty())
        return true;
    // A write that was cut off ends in the middle of a line; binary data has
    // NUL bytes or invalid UTF-8.
    if (!text.endsWith('\n') || text.contains('\0'))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString all = decoder(text);
    if (decoder.hasError())
        return false;

    // Keys and names are looked up through hashes of their case-folded form,
    // so that reading is linear in the number of lines.
    QList<TKey> keys;
    QHash<QString, qsizetype> keyIndex;
    QList<QHash<QString, qsizetype>> entryIndex; // per key: folded name -> entry
    TKey* current = nullptr;
    QHash<QString, qsizetype>* currentIndex = nullptr;
    const auto fail = [this] {
        m_keys.clear();
        return false;
    };
    const QStringView whole(all);
    // The piece after the final newline is empty and is skipped as a blank line.
    for (QStringView line : whole.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        // Comments are recognised after trimming, which is why Escape protects a name's leading
        // '#', ';' and '['.
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                return fail();
            // The path is trimmed before it is unescaped, so "[ a\x20 ]" gives the key "a ".
            const auto path = Unescape(trimmed.mid(1, trimmed.size() - 2).trimmed());
            if (!path)
                return fail();
            const QString norm = NormalisedKey(*path);
            const QString folded = norm.toCaseFolded();
            auto it = keyIndex.constFind(folded);
            if (it == keyIndex.cend()) {
                keys.append(TKey{norm, {}});
                entryIndex.append(QHash<QString, qsizetype>());
                it = keyIndex.insert(folded, keys.size() - 1);
            }
            // current is taken only after the append, because appending can move the list's
            // elements; appending entries later does not touch keys itself.
            current = &keys[*it];
            currentIndex = &entryIndex[*it];
            continue;
        }
        // name=type:value
        if (!current)
            return fail();
        // The name ends at the first '=' and the type at the next ':'. The value is the rest of
        // the line, untrimmed for texts, so spaces at the end of a text value are kept.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return fail();
        const qsizetype colon = line.indexOf(u':', eq + 1);
        if (colon < 0)
            return fail();
        const auto name = Unescape(line.left(eq).trimmed());
        if (!name)
            return fail(); // an empty name is a key's unnamed value
        const QStringView type = line.mid(eq + 1, colon - eq - 1).trimmed();
        const QStringView raw = line.mid(colon + 1);
        TStoreValue value;
        if (type == kTypeText) {
            const auto t = Unescape(raw);
            if (!t)
                return fail();
            value = *t;
        } else if (type == kTypeInt) {
            // Numbers are trimmed first, so "n=int: 42" reads as 42.
            const auto n = ParseInt(raw.trimmed());
            if (!n)
                return fail();
            value = *n;
        } else if (type == kTypeReal) {
            const auto r = ParseReal(raw.trimmed());
            if (!r)
                return fail();
            value = *r;
        } else {
            return fail();
        }
        const QString folded = name->toCaseFolded();
        if (const auto e = currentIndex->constFind(folded); e != currentIndex->cend()) {
            current->entries[*e].value = value;
        } else {
            currentIndex->insert(folded, current->entries.size());
            current->entries.append(TEntry{*name, value});
        }
    }
    m_keys = std::move(keys);
    return true;
}

// "Software\Orsek//Chlorvex/" becomes "Software/Orsek/Chlorvex". A path of separators only becomes
// "", the root. Letter case is kept.
QString TCXstore::NormalisedKey(const QString& key)
{
    QStringList parts;
    for (const QString& p : key.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts))
        parts.append(p);
    return parts.join(u'/');
}

const TCXstore::TKey* TCXstore::FindKey(const QString& normalisedKey) const
{
    for (const TKey& k : m_keys)
        if (SameName(k.path, normalisedKey))
            return &k;
    return nullptr;
}

// When no key matches, an empty key is appended, so it is written after all existing keys.
TCXstore::TKey& TCXstore::KeyFor(const QString& normalisedKey)
{
    for (TKey& k : m_keys)
        if (SameName(k.path, normalisedKey))
            return k;
    m_keys.append(TKey{normalisedKey, {}});
    return m_keys.last();
}

const TCXstore::TEntry* TCXstore::FindEntry(const TKey& key, const QString& name)
{
    for (const TEntry& e : key.entries)
        if (SameName(e.name, name))
            return &e;
    return nullptr;
}

// A key also counts as existing when only deeper keys are stored. "Software" exists if
// "Software/Orsek/Chlorvex" holds values.
bool TCXstore::KeyExists(const QString& key) const
{
    const QString norm = NormalisedKey(key);
    if (norm.isEmpty())
        return true; // the root
    const QString below = norm + u'/';
    for (const TKey& k : m_keys)
        if (SameName(k.path, norm) || k.path.startsWith(below, Qt::CaseInsensitive))
            return true;
    return false;
}

void TCXstore::CreateKey(const QString& key)
{
    KeyFor(NormalisedKey(key));
}

QStringList TCXstore::ValueNames(const QString& key) const
{
    QStringList names;
    if (const TKey* k = FindKey(NormalisedKey(key)))
        for (const TEntry& e : k->entries)
            names.append(e.name);
    return names;
}

std::optional<TStoreValue> TCXstore::Value(const QString& key, const QString& name) const
{
    const TKey* k = FindKey(NormalisedKey(key));
    if (!k)
        return std::nullopt;
    const TEntry* e = FindEntry(*k, name);
    if (!e)
        return std::nullopt;
    return e->value;
}

// An existing entry keeps its position but takes the new spelling of name and the new value,
// whatever its old type was. A new entry is appended, and the key is created when needed.
void TCXstore::SetValue(const QString& key, const QString& name, const TStoreValue& value)
{
    TKey& k = KeyFor(NormalisedKey(key));
    for (TEntry& e : k.entries)
        if (SameName(e.name, name)) {
            e.name = name;
            e.value = value;
            return;
        }
    k.entries.append(TEntry{name, value});
}

// True when at least one entry was removed; the key itself remains even if it is left empty.
bool TCXstore::DeleteValue(const QString& key, const QString& name)
{
    for (TKey& k : m_keys)
        if (SameName(k.path, NormalisedKey(key)))
            return k.entries.removeIf([&](const TEntry& e) { return SameName(e.name, name); }) > 0;
    return false;
}

void TCXstore::WriteText(const QString& key, const QString& name, const QString& value)
{
    SetValue(key, name, value);
}

void TCXstore::WriteInt(const QString& key, const QString& name, qint32 value)
{
    SetValue(key, name, value);
}

// Booleans are stored as integers 0 / 1, so the file shows "int:1" and ReadBool reads any integer
// back.
void TCXstore::WriteBool(const QString& key, const QString& name, bool value)
{
    SetValue(key, name, qint32(value ? 1 : 0));
}

void TCXstore::WriteReal(const QString& key, const QString& name, double value)
{
    SetValue(key, name, value);
}

namespace {

// There is no conversion between types: an integer read as a real gives WrongType. out is changed
// only when the result is Ok.
template <typename T>
TStoreRead ReadAs(const std::optional<TStoreValue>& v, T& out)
{
    if (!v)
        return TStoreRead::Missing;
    if (const T* p = std::get_if<T>(&*v)) {
        out = *p;
        return TStoreRead::Ok;
    }
    return TStoreRead::WrongType;
}

} // namespace

TStoreRead TCXstore::ReadText(const QString& key, const QString& name, QString& value) const
{
    return ReadAs(Value(key, name), value);
}

TStoreRead TCXstore::ReadInt(const QString& key, const QString& name, qint32& value) const
{
    return ReadAs(Value(key, name), value);
}

// Any non-zero integer reads as true, so "int:2" gives true. For Missing or WrongType, value keeps
// what it held.
TStoreRead TCXstore::ReadBool(const QString& key, const QString& name, bool& value) const
{
    qint32 n = 0;
    const TStoreRead r = ReadInt(key, name, n);
    if (r == TStoreRead::Ok)
        value = (n != 0);
    return r;
}

TStoreRead TCXstore::ReadReal(const QString& key, const QString& name, double& value) const
{
    return ReadAs(Value(key, name), value);
}

} // namespace cx
