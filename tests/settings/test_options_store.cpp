// The options store: typed values, case-insensitive names and keys, the text
// file and its atomic write.
#include "settings/CXstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace cx;

namespace {

// The options key. Tests also reach it through backslashes, outer separators and other letter
// cases.
const QString kKey = QStringLiteral("Software/Orsek/Chlorvex");

// Round-trips through ToText and FromText with no file involved; a parse failure prints the text.
TCXstore ReadBack(const TCXstore& s)
{
    TCXstore back;
    EXPECT_TRUE(back.FromText(s.ToText())) << s.ToText().toStdString();
    return back;
}

struct TextRow {
    const char* name;
    QString value;
};
void PrintTo(const TextRow& r, std::ostream* os) { *os << r.name; }

class StoreTextRoundTrip : public ::testing::TestWithParam<TextRow> {};

TEST_P(StoreTextRoundTrip, TextComesBackUnchanged)
{
    TCXstore s;
    s.WriteText(kKey, QStringLiteral("docPath"), GetParam().value);
    QString back;
    ASSERT_EQ(ReadBack(s).ReadText(kKey, QStringLiteral("docPath"), back), TStoreRead::Ok);
    EXPECT_EQ(back, GetParam().value);
}

// The rows cover empty text, outer spaces, the file's own separators, backslashes, line breaks
// beside a literal backslash-n, control characters including NUL, and non-ASCII letters.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoreTextRoundTrip,
    ::testing::Values(TextRow{"empty", QString()},
                      TextRow{"path_with_spaces", QStringLiteral("  /home/ann/my sims/ ")},
                      TextRow{"separators", QStringLiteral("a=b:c [x] #y ;z")},
                      TextRow{"backslashes", QStringLiteral("C:\\Users\\ann\\x\\")},
                      TextRow{"line_breaks", QStringLiteral("one\ntwo\r\nthree\tend\\n")},
                      TextRow{"control_chars", QString(QChar(0)) + QChar(7) + QChar(0x7f)},
                      TextRow{"unicode", QStringLiteral(u"/home/zoë/Blätter/光合成.cxp")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Store, IntegersAndRealsKeepEveryBit)
{
    // Both extremes of qint32, plus zero and ±1.
    const qint32 ints[] = {0, 1, -1, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    // Includes negative zero, the smallest subnormal, the largest negative double, infinity and
    // NaN. The text form must keep every bit of each.
    const double reals[] = {0.0, -0.0, 0.1, 1.0 / 3.0, 5.0, double(1.1f), 4.9e-324, -1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    TCXstore s;
    for (qint32 n : ints)
        s.WriteInt(kKey, QStringLiteral("i%1").arg(n), n);
    for (int k = 0; k < int(std::size(reals)); ++k)
        s.WriteReal(kKey, QStringLiteral("r%1").arg(k), reals[k]);
    const TCXstore back = ReadBack(s);
    for (qint32 n : ints) {
        // Starts at 7, so a read that did not assign would show.
        qint32 v = 7;
        ASSERT_EQ(back.ReadInt(kKey, QStringLiteral("i%1").arg(n), v), TStoreRead::Ok);
        EXPECT_EQ(v, n);
    }
    for (int k = 0; k < int(std::size(reals)); ++k) {
        double v = 7;
        ASSERT_EQ(back.ReadReal(kKey, QStringLiteral("r%1").arg(k), v), TStoreRead::Ok);
        // NaN never equals itself, so it is checked by kind. The others are compared by bits,
        // which tells -0.0 from 0.0.
        if (std::isnan(reals[k]))
            EXPECT_TRUE(std::isnan(v));
        else
            EXPECT_EQ(std::bit_cast<quint64>(v), std::bit_cast<quint64>(reals[k])) << reals[k];
    }
}

TEST(Store, NamesAndKeysMatchInAnyCase)
{
    TCXstore s;
    // Backslash separators and outer backslashes name the same key as kKey.
    s.WriteBool(QStringLiteral("\\Software\\Orsek\\Chlorvex\\"), QStringLiteral("PlotETot1"), false);
    s.WriteText(kKey + QStringLiteral("/MRU Items"), QStringLiteral("F0"), QStringLiteral("/a.cxp"));

    bool b = true;
    EXPECT_EQ(s.ReadBool(QStringLiteral("software/ORSEK/chlorvex"), QStringLiteral("PlotEtot1"), b), TStoreRead::Ok);
    EXPECT_FALSE(b);
    QString t;
    EXPECT_EQ(s.ReadText(kKey + QStringLiteral("/mru items"), QStringLiteral("f0"), t), TStoreRead::Ok);
    EXPECT_EQ(t, QStringLiteral("/a.cxp"));

    // Writing under another spelling replaces the value, it does not add one.
    s.WriteBool(kKey, QStringLiteral("plotetot1"), true);
    // One value, stored under the latest spelling of its name.
    EXPECT_EQ(s.ValueNames(kKey), QStringList{QStringLiteral("plotetot1")});

    // Keys match whole path parts: "Software/Ors" is a prefix of a key but is not a key.
    EXPECT_TRUE(s.KeyExists(QStringLiteral("Software")));
    EXPECT_TRUE(s.KeyExists(QStringLiteral("/software/orsek")));
    EXPECT_FALSE(s.KeyExists(QStringLiteral("Software/Ors")));
    EXPECT_FALSE(s.KeyExists(kKey + QStringLiteral("/Other")));

    // Names that look like the file's own syntax, the unnamed value and the
    // root key survive the file too.
    for (const QString& name : {QString(), QStringLiteral(" [x]=y "), QStringLiteral("#c"), QStringLiteral(";c")})
        s.WriteInt(QString(), name, 5);
    const TCXstore back = ReadBack(s);
    EXPECT_EQ(back.ReadText(QStringLiteral("SOFTWARE\\ORSEK\\CHLORVEX\\MRU ITEMS"), QStringLiteral("F0"), t),
              TStoreRead::Ok);
    // "/" and the empty key both name the root.
    EXPECT_EQ(back.ValueNames(QStringLiteral("/")), s.ValueNames(QString()));
    EXPECT_EQ(back.ValueNames(QString()).size(), 4);
}

TEST(Store, ReadsTellMissingFromWrongType)
{
    TCXstore s;
    s.WriteText(kKey, QStringLiteral("t"), QStringLiteral("1"));
    s.WriteInt(kKey, QStringLiteral("n"), -3);
    s.WriteReal(kKey, QStringLiteral("r"), 2.5);

    // n stays 9 through every failed read, because neither WrongType nor Missing assigns.
    qint32 n = 9;
    EXPECT_EQ(s.ReadInt(kKey, QStringLiteral("t"), n), TStoreRead::WrongType);
    EXPECT_EQ(s.ReadInt(kKey, QStringLiteral("r"), n), TStoreRead::WrongType);
    EXPECT_EQ(s.ReadInt(kKey, QStringLiteral("none"), n), TStoreRead::Missing);
    // An absent key reads as missing too, not as an error.
    EXPECT_EQ(s.ReadInt(QStringLiteral("Software/Other"), QStringLiteral("n"), n), TStoreRead::Missing);
    EXPECT_EQ(n, 9);
    QString t = QStringLiteral("kept");
    EXPECT_EQ(s.ReadText(kKey, QStringLiteral("n"), t), TStoreRead::WrongType);
    EXPECT_EQ(t, QStringLiteral("kept"));
    double r = 0;
    EXPECT_EQ(s.ReadReal(kKey, QStringLiteral("n"), r), TStoreRead::WrongType);
    // A Boolean is an integer: any non-zero value is true.
    bool b = false;
    EXPECT_EQ(s.ReadBool(kKey, QStringLiteral("n"), b), TStoreRead::Ok);
    EXPECT_TRUE(b);
    // Text "1" is not a Boolean, so b is left unchanged.
    EXPECT_EQ(s.ReadBool(kKey, QStringLiteral("t"), b), TStoreRead::WrongType);
}

TEST(Store, HandEditedFileIsRead)
{
    TCXstore s;
    // A byte-order mark, CRLF line ends, # and ; comments, blank lines, and spaces around
    // brackets, "=" and the type are tolerated.
    ASSERT_TRUE(s.FromText("\xEF\xBB\xBF# edited by hand\r\n"
                           "\r\n"
                           "[ Software/Orsek/Chlorvex ]\r\n"
                           "; a comment\r\n"
                           "  MaxLAI = int: 8 \r\n"
                           "u_mx=real:7.5\r\n"
                           "docPath=text: spaced \r\n"));
    qint32 n = 0;
    EXPECT_EQ(s.ReadInt(kKey, QStringLiteral("maxlai"), n), TStoreRead::Ok);
    EXPECT_EQ(n, 8);
    double r = 0;
    EXPECT_EQ(s.ReadReal(kKey, QStringLiteral("u_mx"), r), TStoreRead::Ok);
    EXPECT_EQ(r, 7.5);
    QString t;
    EXPECT_EQ(s.ReadText(kKey, QStringLiteral("docPath"), t), TStoreRead::Ok);
    EXPECT_EQ(t, QStringLiteral(" spaced ")); // a text keeps its spaces
}

TEST(Store, CommitWritesWholeFileAndLoadReadsIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/new/folder/Chlorvex.conf");
    TCXstore s(path);
    // Loading a file that does not exist succeeds with an empty store.
    EXPECT_TRUE(s.Load()); // no file yet: an empty store
    EXPECT_FALSE(s.KeyExists(QStringLiteral("Software")));
    s.WriteInt(kKey, QStringLiteral("Model"), 2);
    // Commit also makes the two missing folders above the file.
    s.Commit();

    // Only the store itself is left in the folder: the temporary file was
    // renamed over it.
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/new/folder")).entryList(QDir::Files),
              QStringList{QStringLiteral("Chlorvex.conf")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("\n[Software/Orsek/Chlorvex]\nModel=int:2\n")) << text.toStdString();

    TCXstore again(path);
    ASSERT_TRUE(again.Load());
    qint32 n = 0;
    EXPECT_EQ(again.ReadInt(kKey, QStringLiteral("model"), n), TStoreRead::Ok);
    EXPECT_EQ(n, 2);
}

TEST(Store, UnwritableLocationThrows)
{
    QTemporaryDir dir;
    // The store's folder would have to be where a plain file already is.
    QFile blocker(dir.path() + QStringLiteral("/Orsek"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TCXstore s(dir.path() + QStringLiteral("/Orsek/Chlorvex.conf"));
    s.WriteInt(kKey, QStringLiteral("Model"), 2);
    // Commit reports the failure by throwing EStoreError.
    EXPECT_THROW(s.Commit(), EStoreError);
}

TEST(Store, CurrentUserStoreIsInTheConfigFolder)
{
    // The per-user path, resolved through the platform's configuration folder.
    const QString path = TCXstore::CurrentUserPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Orsek/Chlorvex.conf"))) << path.toStdString();
    // Test mode keeps it away from the real ~/.config.
    EXPECT_TRUE(path.contains(QStringLiteral("/.qttest/"))) << path.toStdString();
}

} // namespace
