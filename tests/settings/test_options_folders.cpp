// The per-user folder of the default simulations.
#include "settings/CXfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cx;

namespace {

TEST(DefaultFolder, IsTheDataFolderWithOrsekChlorvex)
{
    // With test mode on, the writable data location lies inside a test folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_FALSE(data.isEmpty());
    // Passing false asks only for the path; the folder is not made.
    const QString folder = GetDefaultFolder(false);
    EXPECT_EQ(folder, data + QStringLiteral("/Orsek/Chlorvex/"));
    // Test mode keeps it away from the real ~/.local/share.
    EXPECT_TRUE(folder.contains(QStringLiteral("/.qttest/"))) << folder.toStdString();
}

TEST(DefaultFolder, IsMadeWithItsParentsOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/share");
    // Same path rule as above, but under a given data folder, ending in a slash. Nothing is
    // created on disk.
    const QString folder = DefaultFolderIn(data, false);
    EXPECT_EQ(folder, data + QStringLiteral("/Orsek/Chlorvex/"));
    EXPECT_FALSE(QFileInfo::exists(data));

    // Passing true makes the folder and its parents and returns the same text as before.
    EXPECT_EQ(DefaultFolderIn(data, true), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(DefaultFolderIn(data, true), folder); // already there: same text

    EXPECT_EQ(GetDefaultFolder(true), GetDefaultFolder(false));
    EXPECT_TRUE(QFileInfo(GetDefaultFolder(false)).isDir());
}

TEST(DefaultFolder, IsEmptyWhenThePlatformNamesNoDataFolder)
{
    // With no data folder there is no path, whether or not creation was asked for.
    EXPECT_TRUE(DefaultFolderIn(QString(), true).isEmpty());
    EXPECT_TRUE(DefaultFolderIn(QString(), false).isEmpty());
}

} // namespace
