#include <PellandrineCore/extras/FolderSummary.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pellandrine::FolderSummary;

namespace {

void folderSummaryTouch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(FolderSummary, CountsVisibleEntriesOrFails)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Inbox"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    folderSummaryTouch(folder + QStringLiteral("/a.txt"));
    folderSummaryTouch(folder + QStringLiteral("/name with spaces"));
    folderSummaryTouch(folder + QStringLiteral("/.hidden"));
    ASSERT_EQ(::symlink("/nonexistent", QFile::encodeName(folder + QStringLiteral("/dangling")).constData()), 0);
    const QString hiddenOnly = root.filePath(QStringLiteral("hidden-only"));
    ASSERT_TRUE(QDir().mkpath(hiddenOnly + QStringLiteral("/.git")));
    folderSummaryTouch(hiddenOnly + QStringLiteral("/.DS_Store"));
    const QString fifo = root.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_EQ(FolderSummary::read(folder), (FolderSummary{"Inbox", 4}));
    EXPECT_EQ(FolderSummary::read(folder + QStringLiteral("/")), (FolderSummary{"Inbox", 4}));
    EXPECT_EQ(FolderSummary::read(hiddenOnly), (FolderSummary{"hidden-only", 0}));
    // A file, a missing path and a pipe (which must not block) are no folder.
    for (const QString& bad : {folder + QStringLiteral("/a.txt"), root.filePath(QStringLiteral("gone")), fifo,
                               QString()})
        EXPECT_FALSE(FolderSummary::read(bad)) << bad.toStdString();
    EXPECT_EQ(FolderSummary::displayName(QStringLiteral("/")), "/");
    EXPECT_EQ(FolderSummary::displayName(root.filePath(QStringLiteral("gone"))), "gone");
}

TEST(FolderSummary, AHundredThousandEntriesInOneListing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray folder = QFile::encodeName(root.path());
    for (int i = 0; i < 100'000; ++i) {
        const QByteArray name = folder + "/f" + QByteArray::number(i);
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const auto summary = FolderSummary::read(root.path());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->count, 100'000);
}
