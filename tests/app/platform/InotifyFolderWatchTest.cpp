#include "platform/linux/InotifyFolderWatch.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvelle;

namespace {

void appendTo(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(bytes);
}

QSet<QString> folders(const pellandrine::FolderChanges& changes)
{
    EXPECT_FALSE(changes.everything);
    return changes.folders;
}

} // namespace

TEST(InotifyFolderWatchTest, ReportsTheFoldersWithChangesOnce)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a";
    const QString b = dir.path() + "/b";
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
    InotifyFolderWatch watch;
    // Before anything is watched, nothing is known.
    EXPECT_TRUE(watch.takeChanges().everything);

    watch.watch({a, b});
    // Newly watched folders count as changed once.
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>({a, b}));
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>());

    appendTo(a + "/s.jsonl", "{}\n");
    appendTo(a + "/s.jsonl", "{}\n");
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>({a}));
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>());

    ASSERT_TRUE(QFile::rename(a + "/s.jsonl", b + "/s.jsonl"));
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>({a, b}));

    // A folder no longer wanted is not reported; one removed is reported and dropped.
    watch.watch({b});
    appendTo(a + "/t.jsonl", "{}\n");
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>());
    ASSERT_TRUE(QDir(b).removeRecursively());
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>({b}));

    // A folder that cannot be watched is listed once more.
    watch.watch({b});
    EXPECT_TRUE(watch.takeChanges().everything);
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>());
}

// A folder reached by two paths (a project folder that is a link to another) has one watch: both
// paths stay known, so asking again for the same folders reports nothing, and a change reports both.
TEST(InotifyFolderWatchTest, TwoPathsToOneFolderSettle)
{
    QTemporaryDir dir;
    const QString real = dir.path() + "/real";
    const QString link = dir.path() + "/link";
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, link));
    InotifyFolderWatch watch;
    EXPECT_TRUE(watch.takeChanges().everything);
    watch.watch({real, link});
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>({real, link}));

    for (int refresh = 0; refresh < 3; ++refresh) {
        watch.watch({real, link});
        EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>()) << "refresh " << refresh;
    }

    appendTo(real + "/s.jsonl", "{}\n");
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>({real, link}));

    // One path no longer wanted keeps the watch for the other.
    watch.watch({link});
    appendTo(real + "/s.jsonl", "{}\n");
    EXPECT_EQ(folders(watch.takeChanges()), QSet<QString>({link}));
}
