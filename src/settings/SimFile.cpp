#include "settings/SimFile.h"

#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXstream.h"
#include "model/CXvalidate.h"
#include "settings/CXversion.h"
#include "settings/AtomicFile.h"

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

// The file's bytes, at most what a simulation file can hold and one more.
// Missing, NotRegular and Error are returned as they are; TooLarge leaves the
// first bytes in *data so that the header can still decide what the file is.
TFileRead ReadSimBytes(const QByteArray& path, std::vector<std::uint8_t>& out, QString& why)
{
    QByteArray data;
    const TFileRead r = ReadRegularFile(path, kMaxSimFileBytes, &data, &why);
    out.assign(data.begin(), data.end());
    return r;
}

const QString kTooLarge = QStringLiteral("The file is larger than a simulation file can be");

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
TSimReadResult ReadSets(const QByteArray& path, T& set1, T& set2)
{
    TSimReadResult r;
    std::vector<std::uint8_t> bytes;
    const TFileRead got = ReadSimBytes(path, bytes, r.reason);
    switch (got) {
    case TFileRead::Missing:
        r.reason.clear();
        r.status = TSimRead::Missing;
        return r;
    case TFileRead::NotRegular:
        r.status = TSimRead::NotChlorvex;
        return r;
    case TFileRead::Error:
        r.status = TSimRead::ReadError;
        return r;
    case TFileRead::Ok:
    case TFileRead::TooLarge:
        r.reason.clear();
        break;
    }
    try {
        TMemoryStream s(std::move(bytes));
        // The header decides first: a large file that is not ours is simply not ours.
        QStringList lines;
        try {
            SwapStringList(lines, s, false);
        } catch (const EReadError&) {
            if (got == TFileRead::TooLarge) {
                r.status = TSimRead::NotChlorvex;
                r.reason = kTooLarge;
                return r;
            }
            throw;
        }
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
        if (got == TFileRead::TooLarge)
            throw EReadError(kTooLarge.toStdString());
        // Read into copies: a short block fills only the leading bytes of its
        // record, the rest keeps the live object's value; a failure part-way
        // leaves the live objects untouched.
        T c1 = set1;
        T c2 = set2;
        c1.SwopTofStream(s, false);
        c2.SwopTofStream(s, false);
        if (s.Remaining() > 0)
            throw EReadError(std::to_string(s.Remaining()) + " bytes follow the last block");
        // The same file gets the same answer from every build: a value that
        // is not a finite number is refused here, not left to the arithmetic.
        int setNo = 1;
        for (const T* c : {&c1, &c2}) {
            if (const auto fault = CheckSet(*c, TSetCheck::Integrity))
                throw EReadError("Set " + std::to_string(setNo) + ": " + fault->Message());
            ++setNo;
        }
        set1 = std::move(c1);
        set2 = std::move(c2);
        r.status = TSimRead::Ok;
    } catch (const EReadError& e) {
        r.status = TSimRead::ReadError;
        r.reason = QString::fromStdString(e.what());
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

void WriteAtomically(const QByteArray& path, const std::vector<std::uint8_t>& bytes)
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

int CheckSimFile(const QString& path, QString* reason)
{
    return CheckSimFile(TNativePath{NativePath(path)}, reason);
}

int CheckSimFile(const TNativePath& path, QString* reason)
{
    std::vector<std::uint8_t> bytes;
    QString why;
    const TFileRead got = ReadSimBytes(path.bytes, bytes, why);
    if (got == TFileRead::Missing) {
        const QByteArray name = path.bytes.mid(path.bytes.lastIndexOf('/') + 1);
        if (name == "default.cxp")
            return -1;
        if (name == "default.cxe")
            return -2;
        return 100;
    }
    if (got == TFileRead::Error)
        throw EReadError(why.toStdString());
    if (got == TFileRead::NotRegular) {
        if (reason)
            *reason = why;
        return 0;
    }
    TMemoryStream s(std::move(bytes));
    if (!ReadIdent(s)) {
        if (reason && got == TFileRead::TooLarge)
            *reason = kTooLarge;
        return 0;
    }
    THeader h;
    ReadModelAndVersion(s, h); // a file ending here throws EReadError
    if (got == TFileRead::TooLarge) {
        if (reason)
            *reason = kTooLarge;
        return 0;
    }
    if (h.version[3] < 9)
        return 200;
    return h.model;
}

TSimReadResult ReadSimSets(const QString& path, TPcDay& set1, TPcDay& set2)
{
    return ReadSets(NativePath(path), set1, set2);
}

TSimReadResult ReadSimSets(const QString& path, TCX_Energy& set1, TCX_Energy& set2)
{
    return ReadSets(NativePath(path), set1, set2);
}

TSimReadResult ReadSimSets(const TNativePath& path, TPcDay& set1, TPcDay& set2)
{
    return ReadSets(path.bytes, set1, set2);
}

TSimReadResult ReadSimSets(const TNativePath& path, TCX_Energy& set1, TCX_Energy& set2)
{
    return ReadSets(path.bytes, set1, set2);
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
    WriteAtomically(NativePath(path), SimFileBytes(set1, set2));
}

void WriteSimSets(const QString& path, TCX_Energy& set1, TCX_Energy& set2)
{
    WriteAtomically(NativePath(path), SimFileBytes(set1, set2));
}

void WriteSimSets(const TNativePath& path, TPcDay& set1, TPcDay& set2)
{
    WriteAtomically(path.bytes, SimFileBytes(set1, set2));
}

void WriteSimSets(const TNativePath& path, TCX_Energy& set1, TCX_Energy& set2)
{
    WriteAtomically(path.bytes, SimFileBytes(set1, set2));
}

} // namespace cx
