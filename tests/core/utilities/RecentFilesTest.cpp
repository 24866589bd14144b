#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/utilities/RecentFiles.h>

#include "support/OtherUser.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A download whose name is not UTF-8 beside its U+FFFD look-alike: each is listed by a path that
// leads back to it, the newer one first.
TEST(RecentFiles, ANameThatIsNotUtf8LeadsBackToItsOwnFile)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    const QByteArray odd = QFile::encodeName(dir.path()) + "/Pr\xE4sentation.pdf";
    const int fd = ::open(odd.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    const struct timespec times[2] = {{1'700'000'400, 0}, {1'700'000'400, 0}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    const QString lookAlike = QString::fromUtf8("Pr\xEF\xBF\xBDsentation.pdf");
    touch(dir, lookAlike, QDateTime::fromSecsSinceEpoch(1'700'000'000));
    const QStringList newest = RecentFiles::newest(dir, 3);
    ASSERT_EQ(newest.size(), 2);
    EXPECT_EQ(PathBytes::encode(newest.at(0)), odd);
    EXPECT_EQ(newest.at(1), dir.filePath(lookAlike));
    ::unlink(odd.constData());
}

TEST(RecentFiles, AMissingFolderOrAnEmptyOneGivesNone)
{
    QTemporaryDir temp;
    EXPECT_TRUE(RecentFiles::newest(QDir(temp.path()), 3).isEmpty());
    EXPECT_TRUE(RecentFiles::newest(QDir(temp.filePath("gone")), 3).isEmpty());
}

// A link that points at itself has no readable time: it is still listed, after every dated entry.
// Entries of the same time keep the listing's (name) order.
TEST(RecentFiles, UndatedEntriesLastAndTiesInListingOrder)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    ASSERT_EQ(symlink(qPrintable(dir.filePath("loop")), qPrintable(dir.filePath("loop"))), 0);
    touch(dir, "b.txt", base);
    touch(dir, "a.txt", base);
    touch(dir, "c.txt", base);
    EXPECT_EQ(RecentFiles::newest(dir, 3),
              (QStringList{dir.filePath("a.txt"), dir.filePath("b.txt"), dir.filePath("c.txt")}));
    EXPECT_EQ(RecentFiles::newest(dir, 10),
              (QStringList{dir.filePath("a.txt"), dir.filePath("b.txt"), dir.filePath("c.txt"), dir.filePath("loop")}));
}

TEST(RecentFiles, AFolderThatCannotBeReadGivesNone)
{
    // Root reads a folder whatever its mode: the check runs as an ordinary user.
    QUORVELLE_AS_UNPRIVILEGED_USER();
    QTemporaryDir temp;
    const QDir dir(temp.path());
    touch(dir, "a.txt", QDateTime::fromSecsSinceEpoch(1'700'000'000));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::WriteOwner));
    EXPECT_TRUE(RecentFiles::newest(dir, 3).isEmpty());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A folder of ten thousand downloads still gives the three newest.
TEST(RecentFiles, ALargeFolder)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    for (int i = 0; i < 10'000; ++i)
        touch(dir, QStringLiteral("file-%1").arg(i, 5, 10, QLatin1Char('0')), base.addSecs((i * 7919) % 10'000));
    // 7919 is prime, so the times are a permutation: 9999 s goes to the i with i*7919 = 9999 (mod 10000).
    const QStringList newest = RecentFiles::newest(dir, 3);
    ASSERT_EQ(newest.size(), 3);
    QList<qint64> times;
    for (const QString& path : newest)
        times.append(QFileInfo(path).lastModified().toSecsSinceEpoch() - base.toSecsSinceEpoch());
    EXPECT_EQ(times, (QList<qint64>{9999, 9998, 9997}));
}

} // namespace
