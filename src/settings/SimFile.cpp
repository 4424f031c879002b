#include "SimFile.h"

#include "CXenergy.h"
#include "CXphys.h"
#include "CXstream.h"
#include "CXversion.h"
#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace cx {

namespace {

const char* const kIdent = "Chlorvex";

// Latin-1 stands for the system's 8-bit character set: the identification
// line is plain ASCII, and any other byte maps to one character and back.
QByteArray To8Bit(const QString& s) { return s.toLatin1(); }

QString DecodeText(const QByteArray& bytes)
{
    // A byte-order mark selects the encoding it names.
    if (auto enc = QStringConverter::encodingForData(bytes); enc && bytes.size() >= 2) {
        const bool hasBom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE")
            || bytes.startsWith("\xFE\xFF");
        if (hasBom) {
            QStringDecoder dec(*enc, QStringDecoder::Flag::ConvertInitialBom);
            QString s = dec(bytes);
            if (!s.isEmpty() && s.front() == QChar(0xFEFF))
                s.remove(0, 1);
            return s;
        }
    }
    return QString::fromLatin1(bytes);
}

// Lines end at CR, LF or the pair CR LF.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString cur;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << cur;
            cur.clear();
            pending = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            cur += c;
            pending = true;
        }
    }
    if (pending)
        lines << cur;
    return lines;
}

std::vector<std::uint8_t> ReadWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EReadError(f.errorString().toStdString());
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EReadError(f.errorString().toStdString());
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

struct THeader {
    bool isChlorvex = false;
    std::int32_t model = 0;
    std::int32_t version[4] = {-1, -1, -1, -1};
};

// Reads the text block; false when it cannot be read or is not ours.
bool ReadIdent(TStream& s)
{
    QStringList lines;
    try {
        SwapStringList(lines, s, false);
    } catch (const EReadError&) {
        return false;
    }
    return !lines.isEmpty() && lines.front() == QLatin1String(kIdent);
}

void ReadModelAndVersion(TStream& s, THeader& h)
{
    h.model = s.ReadInt32();
    for (auto& v : h.version)
        v = s.ReadInt32();
}

void WriteHeader(TStream& s, int model)
{
    QStringList ident{QString::fromLatin1(kIdent)};
    SwapStringList(ident, s, true);
    s.WriteInt32(model);
    int v[4];
    QString text;
    GetFileVersion(v[0], v[1], v[2], v[3], text);
    for (int x : v)
        s.WriteInt32(x);
}

template <typename T>
TSimReadResult ReadSets(const QString& path, T& set1, T& set2)
{
    TSimReadResult r;
    if (!QFileInfo::exists(path)) {
        r.status = TSimRead::Missing;
        return r;
    }
    try {
        TMemoryStream s(ReadWholeFile(path));
        QStringList lines;
        SwapStringList(lines, s, false);
        if (lines.isEmpty() || lines.front() != QLatin1String(kIdent)) {
            r.status = TSimRead::NotChlorvex;
            return r;
        }
        THeader h;
        ReadModelAndVersion(s, h);
        r.headerModel = h.model;
        if (h.version[3] < 9) {
            r.status = TSimRead::OldVersion;
            return r;
        }
        // Read into copies: a short block fills only the leading bytes of its
        // record, the rest keeps the live object's value; a failure part-way
        // leaves the live objects untouched.
        T c1 = set1;
        T c2 = set2;
        c1.SwopTofStream(s, false);
        c2.SwopTofStream(s, false);
        set1 = std::move(c1);
        set2 = std::move(c2);
        r.status = TSimRead::Ok;
    } catch (const EReadError&) {
        r.status = TSimRead::ReadError;
    }
    return r;
}

template <typename T>
std::vector<std::uint8_t> Bytes(int model, T& set1, T& set2)
{
    TMemoryStream s;
    WriteHeader(s, model);
    set1.SwopTofStream(s, true);
    set2.SwopTofStream(s, true);
    return s.Data();
}

void WriteAtomically(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QString why;
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    if (!WriteFileAtomically(path, data, &why))
        throw EWriteError(why.toStdString());
}

} // namespace

QString DefaultSimFileName(int model)
{
    return model == kModelEnergy ? QStringLiteral("default.cxe") : QStringLiteral("default.cxp");
}

QString SimFileExtension(int model)
{
    return model == kModelEnergy ? QStringLiteral("cxe") : QStringLiteral("cxp");
}

void SwapStringList(QStringList& list, TStream& s, bool write)
{
    if (write) {
        QByteArray text;
        for (const QString& line : list)
            text += To8Bit(line) + "\r\n";
        s.WriteInt32(std::int32_t(text.size()));
        s.WriteInt32(std::int32_t(list.size()));
        s.WriteBuffer(text.constData(), std::size_t(text.size()));
        return;
    }
    const std::int32_t len = s.ReadInt32();
    const std::int32_t count = s.ReadInt32();
    // The lengths come from the file: check them before trusting them.
    if (len < 0 || len > s.Remaining() || count < 0)
        throw EReadError("Invalid text block");
    const std::int64_t start = s.Position();
    QByteArray bytes(len, Qt::Uninitialized);
    s.ReadBuffer(bytes.data(), std::size_t(len));
    const QStringList lines = SplitLines(DecodeText(bytes));
    list.clear();
    for (qsizetype i = 0; i < lines.size() && i < count; ++i)
        list << lines[i];
    s.Seek(start + len);
}

int CheckSimFile(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists()) {
        if (fi.fileName() == DefaultSimFileName(kModelPhys))
            return -1;
        if (fi.fileName() == DefaultSimFileName(kModelEnergy))
            return -2;
        return 100;
    }
    TMemoryStream s(ReadWholeFile(path));
    if (!ReadIdent(s))
        return 0;
    THeader h;
    ReadModelAndVersion(s, h); // a file ending here throws EReadError
    if (h.version[3] < 9)
        return 200;
    return h.model;
}

TSimReadResult ReadSimSets(const QString& path, TPcDay& set1, TPcDay& set2)
{
    return ReadSets(path, set1, set2);
}

TSimReadResult ReadSimSets(const QString& path, TCX_Energy& set1, TCX_Energy& set2)
{
    return ReadSets(path, set1, set2);
}

std::vector<std::uint8_t> SimFileBytes(TPcDay& set1, TPcDay& set2)
{
    return Bytes(kModelPhys, set1, set2);
}

std::vector<std::uint8_t> SimFileBytes(TCX_Energy& set1, TCX_Energy& set2)
{
    return Bytes(kModelEnergy, set1, set2);
}

void WriteSimSets(const QString& path, TPcDay& set1, TPcDay& set2)
{
    WriteAtomically(path, SimFileBytes(set1, set2));
}

void WriteSimSets(const QString& path, TCX_Energy& set1, TCX_Energy& set2)
{
    WriteAtomically(path, SimFileBytes(set1, set2));
}

} // namespace cx
