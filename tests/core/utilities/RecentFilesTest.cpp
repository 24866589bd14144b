#include <PellandrineCore/utilities/RecentFiles.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

void touch(const QDir& dir, const QString& name, const QDateTime& modified)
{
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.flush();
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

TEST(RecentFiles, TheNewestThreeWithoutHiddenOnes)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    touch(dir, "old.pdf", base);
    touch(dir, "newest.zip", base.addSecs(400));
    touch(dir, ".partial-download", base.addSecs(500));
    touch(dir, "middle.png", base.addSecs(200));
    touch(dir, "second.iso", base.addSecs(300));
    ASSERT_TRUE(dir.mkdir("folder"));
    EXPECT_EQ(RecentFiles::newest(dir, 3),
              (QStringList{dir.filePath("folder"), dir.filePath("newest.zip"), dir.filePath("second.iso")}));
    EXPECT_EQ(RecentFiles::newest(dir, 0), QStringList());
}

TEST(RecentFiles, AMissingFolderOrAnEmptyOneGivesNone)
{
    QTemporaryDir temp;
    EXPECT_TRUE(RecentFiles::newest(QDir(temp.path()), 3).isEmpty());
    EXPECT_TRUE(RecentFiles::newest(QDir(temp.filePath("gone")), 3).isEmpty());
}

} // namespace
