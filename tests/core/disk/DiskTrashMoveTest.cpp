#include <PellandrineCore/disk/DesktopTrash.h>
#include <PellandrineCore/disk/DiskAdvice.h>
#include <PellandrineCore/disk/HeldPath.h>
#include <PellandrineCore/store/PathBytes.h>

#include "DiskFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace pellandrine;

namespace {

// A home folder under a temporary folder, with its data folder (and so its Trash) inside it and
// a tree outside it that nothing may take.
class TrashHome {
public:
    TrashHome()
        : m_savedData(qgetenv("XDG_DATA_HOME"))
        , m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home() + "/.local/share"));
        QDir().mkpath(home());
    }
    ~TrashHome()
    {
        if (m_hadData)
            qputenv("XDG_DATA_HOME", m_savedData);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    [[nodiscard]] QString home() const { return m_dir.path() + "/home"; }
    [[nodiscard]] QString outside() const { return m_dir.path() + "/outside"; }
    [[nodiscard]] QString trashFiles() const { return home() + "/.local/share/Trash/files"; }
    [[nodiscard]] QStringList trashed() const { return QDir(trashFiles()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    // Moves the folder `relative` of the home folder aside and puts a link to a copy of its
    // layout outside the home folder in its place, with a file in each folder of that copy.
    void swapForLink(const QString& relative, const QString& itemRelative) const
    {
        const QString original = home() + "/" + relative;
        const QString victim = outside() + "/victim-" + QFileInfo(original).fileName();
        QString folder = victim;
        disk_test::writeFile(folder + "/precious", 10);
        for (const QString& part : itemRelative.mid(relative.size() + 1).split('/')) {
            folder += "/" + part;
            disk_test::writeFile(folder + "/precious", 10);
        }
        ASSERT_TRUE(QFile::rename(original, original + ".aside"));
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(original).constData()), 0);
    }

    // Every file of the tree outside the home folder, which must all stay.
    [[nodiscard]] int outsideFiles() const
    {
        int count = 0;
        QDirIterator it(outside(), {"precious"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        return count;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedData;
    bool m_hadData;
};

} // namespace

// A folder on the way to a chosen item swapped for a link to a tree outside the home folder after
// the scan: nothing of that tree goes, whichever folder was swapped, for a whole item and for a
// cache whose contents go. Swapped before the move, the item stays; swapped while the move runs,
// the move still takes the item it reached, from where that now is.
TEST(DiskTrashMoveTest, FolderOnTheWaySwappedForALinkMovesNothingOutsideTheScannedTree)
{
    struct Case {
        const char* item;
        bool contentsOnly;
        const char* swapped;
        bool duringMove;
    };
    const Case cases[] = {
        {"Projects/shop/node_modules", false, "Projects/shop", false},
        {"Projects/shop/node_modules", false, "Projects", false},
        {"Projects/shop/node_modules", false, "Projects/shop", true},
        {"Projects/shop/node_modules", false, "Projects", true},
        {".cache/tool/app", true, ".cache/tool", false},
        {".cache/tool/app", true, ".cache", false},
        {".cache/tool/app", true, ".cache/tool", true},
        {".cache/tool/app", true, ".cache", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " with " + c.swapped + (c.duringMove ? " swapped during the move" : ""));
        TrashHome fixture;
        const QString item = fixture.home() + "/" + c.item;
        disk_test::writeFile(item + "/index.js", 10);
        disk_test::writeFile(item + "/lib/util.js", 10);
        const CleanupItem chosen{item, "x", 20, {}, c.contentsOnly, {}, true};

        bool swapped = false;
        const auto swap = [&] {
            if (!swapped)
                fixture.swapForLink(c.swapped, c.item);
            swapped = true;
        };
        if (!c.duringMove) {
            swap();
            // The rule on the path alone lets the item through: only the walk stops it.
            EXPECT_TRUE(DiskAdvice::isSafeToTrash(item, fixture.home()));
        }
        const int before = c.duringMove ? 0 : fixture.outsideFiles();
        const DiskAdvice::TrashReport report = DiskAdvice::trash({chosen}, fixture.home(), [&](const HeldPath& held) {
            swap();
            return DiskAdvice::moveToTrash(held);
        });

        ASSERT_TRUE(swapped);
        if (!c.duringMove) {
            EXPECT_EQ(fixture.outsideFiles(), before);
        }
        // Every folder of the copy outside holds a file, and all are still there.
        const int depth = QString(c.item).mid(QString(c.swapped).size()).count('/') + 1;
        EXPECT_EQ(fixture.outsideFiles(), depth);
        if (c.duringMove) {
            // What the scan saw went, from where it was moved aside to.
            EXPECT_EQ(report.moved.size(), 1);
            const QString aside = fixture.home() + "/" + c.swapped + ".aside" + QString(c.item).mid(QString(c.swapped).size());
            if (c.contentsOnly) {
                EXPECT_EQ(fixture.trashed(), (QStringList{"index.js", "lib"}));
                EXPECT_TRUE(QDir(aside).exists());
            } else {
                EXPECT_EQ(fixture.trashed(), QStringList{"node_modules"});
                EXPECT_FALSE(QFileInfo::exists(aside));
            }
        } else {
            EXPECT_EQ(report.failed.size(), 1);
            EXPECT_TRUE(fixture.trashed().isEmpty());
        }
    }
}

// The restore information the desktop's Trash reads, and a second item of the same name beside
// the first rather than over it; a name that is no valid text still moves, as the bytes it is.
TEST(DiskTrashMoveTest, TrashKeepsRestoreInformationAndNeverOverwrites)
{
    TrashHome fixture;
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString first = disk_test::writeFile(fixture.home() + "/a b/report.txt", 1, '1');
    const QString second = disk_test::writeFile(fixture.home() + "/c/report.txt", 1, '2');
    const QByteArray odd = QFile::encodeName(fixture.home()) + "/odd-\xff.txt";
    ASSERT_EQ(::close(::open(odd.constData(), O_CREAT | O_WRONLY, 0600)), 0);
    // Its U+FFFD look-alike, which a path decoded as text would name instead.
    const QString lookAlike = disk_test::writeFile(fixture.home() + QString::fromUtf8("/odd-\xEF\xBF\xBD.txt"), 1, '3');

    for (const QString& path : {first, second}) {
        std::optional<HeldPath> held = HeldPath::walk(path, fixture.home());
        ASSERT_TRUE(held);
        EXPECT_TRUE(DesktopTrash::move(*held, fixture.home() + "/.local/share", now));
    }
    std::optional<HeldPath> held = HeldPath::walk(PathBytes::decode(odd), fixture.home());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->name(), "odd-\xff.txt");
    EXPECT_EQ(held->path(), PathBytes::decode(odd));
    EXPECT_TRUE(DesktopTrash::move(*held, fixture.home() + "/.local/share", now));
    EXPECT_TRUE(QFileInfo::exists(lookAlike));

    const QString trash = fixture.home() + "/.local/share/Trash";
    QFile info(trash + "/info/report.txt.trashinfo");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_EQ(info.readAll(), "[Trash Info]\nPath=" + QUrl::toPercentEncoding(first, "/") + "\nDeletionDate=2026-03-04T05:06:07\n");
    QFile kept(trash + "/files/report.txt");
    QFile beside(trash + "/files/report.2.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly) && beside.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "1");
    EXPECT_EQ(beside.readAll(), "2");
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/report.2.txt.trashinfo"));
    struct stat moved;
    const QByteArray oddMoved = QFile::encodeName(trash) + "/files/odd-\xff.txt";
    EXPECT_EQ(::lstat(oddMoved.constData(), &moved), 0);
    // Gone by hand: a name that is no valid text is one the temporary folder cannot remove.
    ::unlink(oddMoved.constData());
    const QByteArray oddInfoPath = QFile::encodeName(trash) + "/info/odd-\xff.txt.trashinfo";
    {
        const int fd = ::open(oddInfoPath.constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        char bytes[256] = {};
        const ssize_t n = ::read(fd, bytes, sizeof bytes - 1);
        ::close(fd);
        EXPECT_TRUE(QByteArray(bytes, n > 0 ? n : 0).contains("Path=" + QFile::encodeName(fixture.home()).toPercentEncoding("/") + "/odd-%FF.txt\n"));
    }
    ::unlink(oddInfoPath.constData());
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
}

// The walk goes through no link at all below its anchor, and no further up than the anchor.
TEST(DiskTrashMoveTest, WalkRefusesLinksAndPathsOutsideItsAnchor)
{
    TrashHome fixture;
    disk_test::writeFile(fixture.home() + "/real/deep/file", 1);
    ASSERT_EQ(::symlink("real", QFile::encodeName(fixture.home() + "/link").constData()), 0);
    EXPECT_TRUE(HeldPath::walk(fixture.home() + "/real/deep/file", fixture.home()));
    EXPECT_FALSE(HeldPath::walk(fixture.home() + "/link/deep/file", fixture.home()));
    EXPECT_FALSE(HeldPath::walk(fixture.home() + "/real/deep/file", fixture.home() + "/re"));
    EXPECT_FALSE(HeldPath::walk(fixture.home(), fixture.home()));
    // The anchor itself may be reached through a link: it is the user's own folder.
    const std::optional<HeldPath> through = HeldPath::walk(fixture.home() + "/link/deep/file", fixture.home() + "/link");
    ASSERT_TRUE(through);
    EXPECT_EQ(through->path(), fixture.home() + "/link/deep/file");
}
