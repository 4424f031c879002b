// The options store in hostile places: a FIFO, a folder or an unwritable
// place instead of the file, stored graph settings far outside the dialog's
// ranges, and many entries.
#include "settings/CXoptions.h"
#include "settings/CXstore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace cx;

namespace {

const QString kKey = QStringLiteral("Software/Orsek/Chlorvex");

class StoreSafety : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const QString& p : m_immutable)
            std::system(("chattr -i '" + p + "' 2>/dev/null").toLocal8Bit().constData());
        for (const QString& p : m_locked)
            ::chmod(QFile::encodeName(p).constData(), 0755);
    }
    QString P(const QString& name) const { return m_dir.filePath(name); }
    static void Put(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // See test_safe_files.cpp: modes for a user, the immutable attribute for root.
    bool MakeUnwritable(const QString& path)
    {
        if (::geteuid() != 0) {
            m_locked << path;
            return ::chmod(QFile::encodeName(path).constData(), 0555) == 0;
        }
        if (std::system(("chattr +i '" + path + "' 2>/dev/null").toLocal8Bit().constData()) != 0)
            return false;
        m_immutable << path;
        return true;
    }
    QTemporaryDir m_dir;
    QStringList m_immutable;
    QStringList m_locked; // given back their modes so that they can be removed
};

} // namespace

TEST_F(StoreSafety, AStoreThatIsNotAWritableFileGivesDefaultsAndOneWarning)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(P("fifo.conf")).constData(), 0644), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.conf"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("locked"));
    Put(P("locked/Chlorvex.conf"), "[Software/Orsek/Chlorvex]\nMaxLAI=int:8\n");
    Put(P("good.conf"), "[Software/Orsek/Chlorvex]\nMaxLAI=int:8\n");
    const bool locked = MakeUnwritable(P("locked"));
    struct Row {
        QString path;
        int maxLAI;     // what Open reads (5 is the default)
        QString warning;
    } rows[] = {
        {P("fifo.conf"), 5, "Options will not be saved: " + P("fifo.conf") + " is a FIFO (named pipe)."},
        {P("folder.conf"), 5, "Options will not be saved: " + P("folder.conf") + " is a folder."},
        {P("good.conf"), 8, ""},
        {P("new/sub/Chlorvex.conf"), 5, ""},
    };
    for (const Row& row : rows) {
        TCXstore store(row.path);
        TCXoptions o;
        ASSERT_TRUE(o.Open(store, kKey));
        EXPECT_EQ(o.MaxLAI, row.maxLAI) << row.path.toStdString();
        EXPECT_EQ(o.StoreWarning(), row.warning) << row.path.toStdString();
        EXPECT_EQ(o.mru_FileList.size(), 10);
    }
    if (locked) {
        // Readable but not writable: its options are used, and the user is told.
        TCXstore store(P("locked/Chlorvex.conf"));
        TCXoptions o;
        o.Open(store, kKey);
        EXPECT_EQ(o.MaxLAI, 8);
        EXPECT_TRUE(o.StoreWarning().startsWith("Options will not be saved: ")) << o.StoreWarning().toStdString();
        EXPECT_THROW(o.Save(store, kKey), EStoreError);
    }
}

TEST_F(StoreSafety, StoredGraphSettingsAreClampedIntoTheDialogsRanges)
{
    // Target 1 gets the stored value, target 2 keeps its default.
    Put(P("s.conf"), "[Software/Orsek/Chlorvex]\n"
                     "GrTitleFontSize1=int:400\nGrLegendFontSize1=int:1\nGrNumberFontSize1=int:-2147483648\n"
                     "GrKeyFontSize1=int:2147483647\nGrLineWd1=int:300\nGrWidthSf1=real:1e30\n"
                     "GrHeightSf1=real:0.001\n");
    TCXstore store(P("s.conf"));
    TCXoptions o;
    o.Open(store, kKey);
    EXPECT_EQ(o.GrTitleFontSize[1], 20);
    EXPECT_EQ(o.GrLegendFontSize[1], 6);
    EXPECT_EQ(o.GrNumberFontSize[1], 6);
    EXPECT_EQ(o.GrKeyFontSize[1], 20);
    EXPECT_EQ(o.GrLineWd[1], 10);
    EXPECT_EQ(o.GrWidthSf[1], 5.0f);
    EXPECT_EQ(o.GrHeightSf[1], 0.1f);
    const TCXoptions defaults;
    EXPECT_EQ(o.GrTitleFontSize[2], defaults.GrTitleFontSize[2]);
    EXPECT_EQ(o.GrLineWd[2], defaults.GrLineWd[2]);
    EXPECT_EQ(o.GrWidthSf[2], defaults.GrWidthSf[2]);

    // In-range values pass unchanged, and what is written back is in range.
    Put(P("t.conf"), "[Software/Orsek/Chlorvex]\nGrWidthSf1=real:4.5\nGrLineWd1=int:7\nGrWidthSf2=real:-3\n");
    TCXstore t(P("t.conf"));
    TCXoptions q;
    q.Open(t, kKey);
    EXPECT_EQ(q.GrWidthSf[1], 4.5f);
    EXPECT_EQ(q.GrLineWd[1], 7);
    EXPECT_EQ(q.GrWidthSf[2], 0.1f);
}

TEST_F(StoreSafety, ManyEntriesAndRepeatedNamesLoadAsBefore)
{
    // Later lines replace earlier values of the same name in any letter case;
    // a section repeated in another case continues the first.
    QByteArray text = "[Software/Orsek/Chlorvex]\nMaxLAI=int:3\n";
    for (int i = 0; i < 20000; ++i)
        text += "Extra" + QByteArray::number(i) + "=int:" + QByteArray::number(i) + "\n";
    text += "maxlai=int:7\n[SOFTWARE/orsek/chlorvex]\nMAXLAI=int:9\nExtra5=text:five\n";
    TCXstore store;
    ASSERT_TRUE(store.FromText(text));
    EXPECT_EQ(store.ValueNames(kKey).size(), 20001);
    EXPECT_EQ(store.ValueNames(kKey).front(), "MaxLAI");
    qint32 v = 0;
    EXPECT_EQ(store.ReadInt(kKey, "MaxLAI", v), TStoreRead::Ok);
    EXPECT_EQ(v, 9);
    QString s;
    EXPECT_EQ(store.ReadText(kKey, "extra5", s), TStoreRead::Ok);
    EXPECT_EQ(s, "five");
    EXPECT_EQ(store.ReadInt(kKey, "Extra19999", v), TStoreRead::Ok);
    EXPECT_EQ(v, 19999);
}
