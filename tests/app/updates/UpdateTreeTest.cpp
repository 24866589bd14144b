#include "support/FakeReleaseArchive.h"
#include "support/TestSigningKey.h"

#include "updates/UpdateTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

QByteArray updateTreeTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An installed tree of an older release in `folder/app`, and the download beside it.
class UpdateTreeTest : public ::testing::Test {
protected:
    UpdateTreeTest()
    {
        QDir(folder.path()).mkpath("app/bin");
        QDir(folder.path()).mkpath("app/lib");
        write(executable(), "old program");
        QFile(executable()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(folder.filePath("app/lib/libOld.so"), "old library");
        write(folder.filePath("app/.quorvelle-install"), "Quorvelle\n");
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    [[nodiscard]] QString executable() const { return folder.filePath("app/bin/quorvelle"); }
    [[nodiscard]] std::optional<QString> install(const QByteArray& archive)
    {
        write(staged(), archive);
        return UpdateTree::install(staged(), archive.size(), key.sign(archive), key.publicKey(), executable());
    }
    [[nodiscard]] QString staged() const { return folder.filePath("download"); }
    [[nodiscard]] QStringList entries() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    [[nodiscard]] bool untouched() const
    {
        return updateTreeTestRead(executable()) == "old program"
            && updateTreeTestRead(folder.filePath("app/lib/libOld.so")) == "old library"
            && !QFileInfo::exists(folder.filePath("app/lib/libQuorvelleApp.so"));
    }

    QTemporaryDir folder;
    TestSigningKey key;
};

TEST_F(UpdateTreeTest, ASignedReleaseReplacesTheWholeTree)
{
    for (const QStringList& compression : {QStringList{}, QStringList{"-z"}}) {
        SCOPED_TRACE(compression.join(' ').toStdString());
        const QByteArray program = "new program " + compression.join(' ').toUtf8();
        ASSERT_EQ(install(fakeReleaseArchive(fakeReleaseTree(program), compression)), std::nullopt);
        EXPECT_EQ(updateTreeTestRead(executable()), program);
        EXPECT_TRUE(QFileInfo(executable()).isExecutable());
        EXPECT_EQ(updateTreeTestRead(folder.filePath("app/lib/libQuorvelleApp.so")), program + " (library)");
        EXPECT_FALSE(QFileInfo(folder.filePath("app/lib/libQuorvelleApp.so")).isExecutable());
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("app/lib/libOld.so")));
        // The old tree is gone, not left beside the new one.
        EXPECT_EQ(entries(), QStringList({"app", "download"}));
        write(folder.filePath("app/lib/libOld.so"), "old library");
    }
    // The new tree can be updated again.
    EXPECT_TRUE(UpdateTree::canReplace(executable()));
}

TEST_F(UpdateTreeTest, HostileOrIncompleteArchivesLeaveTheOldTreeAndWriteNothingElse)
{
    const QMap<QString, QByteArray> tree = fakeReleaseTree("new program");
    const auto with = [&](const QString& path, const QByteArray& contents) {
        QMap<QString, QByteArray> files = tree;
        files.insert(path, contents);
        return files;
    };
    const QString outside = folder.filePath("outside");
    const struct {
        const char* name;
        QByteArray archive;
        const char* refusal;
    } cases[] = {
        {"a path out of the tree",
         fakeReleaseArchive(with("evil", "x"), {"-P", "--transform=s,^evil,../outside,"}), "outside the program"},
        {"an absolute path", fakeReleaseArchive(with("evil", "x"), {"-P", "--transform=s,^evil," + outside + ","}),
         "outside the program"},
        {"a symbolic link", fakeReleaseArchive(with("lib/libLink.so@", outside.toUtf8())), "a link"},
        {"a hard link", fakeReleaseArchive(with("lib/libCopy.so=", "bin/quorvelle")), "a link"},
        {"a named pipe", fakeReleaseArchive(with("lib/pipe|", {})), "special file"},
        {"a file of another owner", fakeReleaseArchive(tree, {"--owner=4242"}), "another owner"},
        {"no archive at all", "#!/bin/sh\necho new program\n", "not an archive"},
        {"no program", fakeReleaseArchive({{"lib/libQuorvelleApp.so", "x"}, {".quorvelle-install", "Quorvelle\n"}}),
         "does not hold the program"},
        {"no marker", fakeReleaseArchive({{"bin/quorvelle*", "new program"}}), ".quorvelle-install"},
        {"cut short", fakeReleaseArchive(tree, {"-z"}).chopped(40), "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.archive.isEmpty());
        const std::optional<QString> error = install(c.archive);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->contains(QString::fromUtf8(c.refusal))) << error->toStdString();
        EXPECT_TRUE(untouched());
        EXPECT_EQ(entries(), QStringList({"app", "download"}));
    }
}

TEST_F(UpdateTreeTest, OnlyAMarkedInstalledTreeIsReplaced)
{
    EXPECT_EQ(UpdateTree::root(executable()), folder.filePath("app"));
    EXPECT_TRUE(UpdateTree::canReplace(executable()));
    // A program outside a bin folder (a copy run from anywhere) has no tree.
    write(folder.filePath("app/quorvelle"), "loose program");
    EXPECT_FALSE(UpdateTree::canReplace(folder.filePath("app/quorvelle")));
    // A build folder carries no marker: nothing is swapped there, even for a signed release.
    QFile::remove(folder.filePath("app/.quorvelle-install"));
    EXPECT_FALSE(UpdateTree::canReplace(executable()));
    EXPECT_TRUE(install(fakeReleaseArchive(fakeReleaseTree("new program"))).has_value());
    EXPECT_EQ(updateTreeTestRead(executable()), "old program");
    // Nor is a marker that is a link to somewhere else.
    QFile::link(folder.filePath("download"), folder.filePath("app/.quorvelle-install"));
    EXPECT_FALSE(UpdateTree::canReplace(executable()));
}

} // namespace
