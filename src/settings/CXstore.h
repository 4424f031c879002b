#pragma once
// The per-user options store: a tree of keys, each holding named values of
// three types (text, 32-bit integer, 8-byte real). Key paths and value names
// are matched without regard to case. Booleans are kept as integers 0 and 1
// and read as true for any non-zero integer.
//
// One store is one UTF-8 text file, by default
//     <per-user config folder>/Orsek/Chlorvex.conf      (~/.config/Orsek/Chlorvex.conf)
// with one section per key and one typed value per line:
//
//     [Software/Orsek/Chlorvex]
//     Plot1=int:1
//     u_mx=real:5
//     CurrentDir1=text:/home/ann/simulations
//     [Software/Orsek/Chlorvex/MRU Items]
//     F0=text:/home/ann/Documents/wheat.cxp
//
// Lines starting with '#' or ';' are comments. Text values escape the
// backslash, control characters and line breaks (\\ \n \r \t \xHH \uHHHH); the
// type tag keeps a number from being read back as text, and a real is written
// in the shortest form that reads back to the same double, so every value
// survives a round trip bit for bit.
//
// The file is written whole through a temporary file that replaces the old one
// only after a complete write, so a crash never leaves half a store. A file
// that cannot be parsed (binary data, invalid UTF-8, an unknown type, a
// malformed number or escape, a last line without its line break, which is
// what a cut-off write leaves) is read as an empty store: every option then
// keeps its default, and the next save writes a sound file over it.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <variant>

namespace cx {

// A store that cannot be written. The application's general error handler
// shows the message.
class EStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of one name: text, 32-bit integer or 8-byte real.
using TStoreValue = std::variant<QString, qint32, double>;

// Outcome of a typed read.
enum class TStoreRead {
    Ok,        // found, of the type asked for; the output is set
    Missing,   // no such key or value; the output is untouched
    WrongType, // the value exists but holds another type; the output is untouched
};

class TCXstore {
public:
    // A store kept in filePath. An empty path gives a store held in memory
    // only: Load and Commit then do nothing.
    explicit TCXstore(QString filePath = {});

    // The current user's store: <GenericConfigLocation>/Orsek/Chlorvex.conf,
    // or an empty text when the platform names no config folder.
    static QString CurrentUserPath();

    const QString& FilePath() const { return m_path; }

    // Replaces the contents by the file's. A missing file gives an empty
    // store and true; a file that cannot be read or parsed, or that is not a
    // regular file (a folder, FIFO or device, refused without opening it),
    // gives an empty store and false, with the reason in *why.
    bool Load(QString* why = nullptr);
    // Why Commit would fail as things stand (the file or its folder cannot be
    // written, or the path is a folder or another non-regular file); empty
    // when it may succeed.
    QString WriteProblem() const;
    // Writes the whole store to its file atomically, creating the folder when
    // needed. Throws EStoreError when the file cannot be written; the old file
    // is then left as it was.
    void Commit() const;

    // The text form of the file, and its parser (false and an empty store when
    // the text does not parse).
    QByteArray ToText() const;
    bool FromText(const QByteArray& text);

    void Clear() { m_keys.clear(); }

    // Key paths are separated by '/' or '\'; leading, trailing and doubled
    // separators are ignored ("\Software\Orsek\Chlorvex" is
    // "Software/Orsek/Chlorvex").
    static QString NormalisedKey(const QString& key);

    // A key exists when it was created or holds values, or when a key below
    // it does.
    bool KeyExists(const QString& key) const;
    void CreateKey(const QString& key);
    QStringList ValueNames(const QString& key) const;

    std::optional<TStoreValue> Value(const QString& key, const QString& name) const;
    // Creates the key when needed; replaces a value of the same name (in any
    // letter case) in place, otherwise appends the value to the key.
    void SetValue(const QString& key, const QString& name, const TStoreValue& value);
    bool DeleteValue(const QString& key, const QString& name);

    void WriteText(const QString& key, const QString& name, const QString& value);
    void WriteInt(const QString& key, const QString& name, qint32 value);
    void WriteBool(const QString& key, const QString& name, bool value);
    void WriteReal(const QString& key, const QString& name, double value);

    TStoreRead ReadText(const QString& key, const QString& name, QString& value) const;
    TStoreRead ReadInt(const QString& key, const QString& name, qint32& value) const;
    TStoreRead ReadBool(const QString& key, const QString& name, bool& value) const;
    TStoreRead ReadReal(const QString& key, const QString& name, double& value) const;

private:
    struct TEntry {
        QString name;
        TStoreValue value;
    };
    struct TKey {
        QString path;
        QList<TEntry> entries;
    };

    const TKey* FindKey(const QString& normalisedKey) const;
    TKey& KeyFor(const QString& normalisedKey);
    static const TEntry* FindEntry(const TKey& key, const QString& name);

    QString m_path;
    QList<TKey> m_keys;
};

} // namespace cx
