/*
 * Checks the folders that shared reviews are written into: where a new one is made, who may enter
 * it, and which old ones are cleared away. Each test builds its own tree under a temporary root
 * and passes the runtime and cache paths in, so the real folders of the user running it stay out
 * of play. Creation tries the runtime folder first and falls back to the cache folder. Removal is
 * judged by what it leaves as much as by what it takes, with links planted where following them
 * would do harm.
 */
#include "screennotes/ReviewShareFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using quorvelle::ReviewShareFolder;

namespace review_share_folder_test {

// This is mode 0700, the one the folders under test are compared with.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Uses lstat so that a link reports on itself and not on what it leads to. The mask keeps the
// setuid, setgid and sticky bits, so a folder with one of them set does not pass as 0700. A
// missing path gives 0, which does not pass either.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

// Makes the file or empties an existing one. False if it cannot be opened or if fewer than the
// four bytes are taken.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("kept") == 4;
}

TEST(ReviewShareFolderTest, ANewPrivateFolderEachTimeUnderTheRuntimeFolderOnlyWhenItIsTheUsersAlone)
{
    // `missing` passes a path at which nothing exists, while `none` passes an empty path, as on a
    // system that names no runtime folder.
    enum class Runtime { ownerOnly, openToOthers, missing, none, ourParentIsALink };
    struct Case {
        const char* name;
        Runtime runtime;
        bool inRuntime;
    };
    const Case cases[] = {
        {"a runtime folder of the user's alone", Runtime::ownerOnly, true},
        {"a runtime folder others can read", Runtime::openToOthers, false},
        {"a runtime folder that is not there", Runtime::missing, false},
        {"no runtime folder", Runtime::none, false},
        {"our parent in the runtime folder is a link elsewhere", Runtime::ourParentIsALink, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString runtime = root.filePath("run");
        // The cache folder itself is made when missing.
        const QString cache = root.filePath("home/.cache");
        const QString elsewhere = root.filePath("elsewhere");
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        // For `missing` the path stays unmade on purpose; `create` must turn to the cache folder
        // and not make the runtime folder itself.
        if (c.runtime != Runtime::missing && c.runtime != Runtime::none) {
            ASSERT_TRUE(QDir().mkpath(runtime));
            // Read and execute for others on top of 0700 gives 0705, enough for the folder to be
            // refused.
            ASSERT_TRUE(QFile::setPermissions(runtime, c.runtime == Runtime::openToOthers
                                                           ? ownerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                           : ownerOnly));
        }
        // The runtime folder itself is in order here. It is the "Pellandrine" entry inside it that
        // leads away, and that alone must bring the cache folder into use.
        if (c.runtime == Runtime::ourParentIsALink) {
            ASSERT_TRUE(QFile::link(elsewhere, runtime + "/Pellandrine"));
        }

        // Two calls with the same arguments must give two different folders, both still there
        // afterwards.
        QString error;
        const std::optional<QString> first
            = ReviewShareFolder::create(c.runtime == Runtime::none ? QString() : runtime, cache, &error);
        const std::optional<QString> second
            = ReviewShareFolder::create(c.runtime == Runtime::none ? QString() : runtime, cache, &error);
        ASSERT_TRUE(first && second) << error.toStdString();
        EXPECT_NE(*first, *second);
        const QString parent = (c.inRuntime ? runtime : cache) + "/Pellandrine/Shares";
        for (const QString& folder : {*first, *second}) {
            EXPECT_EQ(QFileInfo(folder).absolutePath(), parent);
            // The prefix is followed by a UUID in capitals: 8 hex digits, three groups of 4, then
            // 12. The removal of earlier shares takes folders by this prefix, so the two have to
            // stay in step.
            EXPECT_TRUE(QRegularExpression("^ScreenReview-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
                            .match(QFileInfo(folder).fileName())
                            .hasMatch())
                << folder.toStdString();
            EXPECT_TRUE(QDir(folder).isEmpty());
        }
        // The share, "Shares" and "Pellandrine" are each checked, since an open folder further up
        // would let others see the names below it.
        for (const QString& folder : {*first, parent, QFileInfo(parent).absolutePath()})
            EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
        EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing is made through a link";
    }
}

TEST(ReviewShareFolderTest, AnOpenParentOfOursIsClosedAndOneOfSomeoneElsesIsNotUsed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString runtime = root.filePath("run");
    ASSERT_TRUE(QDir().mkpath(runtime + "/Pellandrine/Shares"));
    ASSERT_TRUE(QFile::setPermissions(runtime, ownerOnly));
    // "Shares" starts out as 0705. It must be brought back to 0700 and used, not passed over for
    // the cache folder.
    ASSERT_TRUE(QFile::setPermissions(runtime + "/Pellandrine/Shares",
                                      ownerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const std::optional<QString> folder = ReviewShareFolder::create(runtime, root.filePath("cache"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(QFileInfo(*folder).absolutePath(), runtime + "/Pellandrine/Shares");
    EXPECT_EQ(modeOf(runtime + "/Pellandrine/Shares"), 0700u);

    // A file in place of our parent and no cache folder to fall back on: no folder, with the reason.
    QTemporaryDir blocked;
    ASSERT_TRUE(blocked.isValid());
    ASSERT_TRUE(QDir().mkpath(blocked.filePath("run")));
    ASSERT_TRUE(QFile::setPermissions(blocked.filePath("run"), ownerOnly));
    // A plain file stands where a folder has to be made, here and again at the cache path, so both
    // places fail.
    ASSERT_TRUE(touch(blocked.filePath("run/Pellandrine")));
    ASSERT_TRUE(touch(blocked.filePath("cache")));
    QString error;
    EXPECT_FALSE(ReviewShareFolder::create(blocked.filePath("run"), blocked.filePath("cache"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReviewShareFolderTest, EarlierSharesGoAndNothingElseNotEvenThroughALink)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString runtime = root.filePath("run");
    const QString cache = root.filePath("cache");
    const QString shares = runtime + "/Pellandrine/Shares";
    const QString outside = root.filePath("outside");
    // The folder outside carries our own prefix, so a removal that went through a link would find
    // something it takes for a share.
    ASSERT_TRUE(QDir().mkpath(outside + "/ScreenReview-OUTSIDE"));
    ASSERT_TRUE(touch(outside + "/precious.txt"));
    // Earlier shares, one holding a link to a folder outside.
    ASSERT_TRUE(QDir().mkpath(shares + "/ScreenReview-1"));
    ASSERT_TRUE(touch(shares + "/ScreenReview-1/Screen Review.pdf"));
    // Removing this share has to unlink the entry without going into it; otherwise "precious.txt"
    // would go too.
    ASSERT_TRUE(QFile::link(outside, shares + "/ScreenReview-1/link"));
    // The cache folder is cleared in the same call, and the folder inside the share shows that
    // removal goes down the tree.
    ASSERT_TRUE(QDir().mkpath(cache + "/Pellandrine/Shares/ScreenReview-2/inner"));
    // Not ours to remove: other names, a file and a link with our prefix, our prefix outside our parent.
    ASSERT_TRUE(QDir().mkpath(shares + "/Other"));
    ASSERT_TRUE(touch(shares + "/ScreenReview-note.txt"));
    ASSERT_TRUE(QFile::link(outside, shares + "/ScreenReview-link"));
    ASSERT_TRUE(QDir().mkpath(runtime + "/ScreenReview-3"));
    ASSERT_TRUE(QDir().mkpath(runtime + "/Pellandrine/ScreenReview-4"));

    ReviewShareFolder::removeEarlier(runtime, cache);

    EXPECT_FALSE(QFileInfo::exists(shares + "/ScreenReview-1"));
    EXPECT_FALSE(QFileInfo::exists(cache + "/Pellandrine/Shares/ScreenReview-2"));
    for (const QString& kept : {outside + "/precious.txt", outside + "/ScreenReview-OUTSIDE", shares + "/Other",
                                shares + "/ScreenReview-note.txt", runtime + "/ScreenReview-3",
                                runtime + "/Pellandrine/ScreenReview-4"})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    // Asks about the link itself. `exists` would follow it and answer for the folder outside.
    EXPECT_TRUE(QFileInfo(shares + "/ScreenReview-link").isSymLink());

    // Our parent replaced by a link: what it leads to is left alone.
    QTemporaryDir planted;
    ASSERT_TRUE(planted.isValid());
    ASSERT_TRUE(QDir().mkpath(planted.filePath("run/Pellandrine")));
    ASSERT_TRUE(QFile::link(outside, planted.filePath("run/Pellandrine/Shares")));
    // Here "Shares" is the link, one level above the shares, so its target would be listed and
    // "ScreenReview-OUTSIDE" found if the parent were not checked first.
    ReviewShareFolder::removeEarlier(planted.filePath("run"), QString());
    EXPECT_TRUE(QFileInfo(outside + "/ScreenReview-OUTSIDE").isDir());
}

} // namespace review_share_folder_test
