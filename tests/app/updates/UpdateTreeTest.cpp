#include "support/FakeReleaseArchive.h"
#include "support/TestSigningKey.h"

#include "updates/UpdateTree.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

QByteArray updateTreeTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void updateTreeTestWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Every file and link under `folder` with its contents (a link: where it points), so a test can
// say that nothing at all changed. Laid out as lines, so a failure shows what differs.
QMap<QString, QByteArray> updateTreeTestFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString path = QDir(folder).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            files.insert(path, "-> " + entry.symLinkTarget().toUtf8());
        else if (entry.isDir())
            files.insert(path + u'/', {});
        else
            files.insert(path, updateTreeTestRead(entry.filePath()));
    }
    return files;
}

std::string updateTreeTestLines(const QMap<QString, QByteArray>& files)
{
    QByteArray text;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        text += it.key().toUtf8() + ": " + it.value() + '\n';
    return text.toStdString();
}

// The download the test hands the updater is left out.
std::string updateTreeTestSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> files = updateTreeTestFiles(folder);
    files.remove(QStringLiteral("download"));
    return updateTreeTestLines(files);
}

// An installed folder of an older release in `folder/app` (its list names the program and
// libOld.so), other people's files beside it, and the download.
class UpdateTreeTest : public ::testing::Test {
public:
    UpdateTreeTest() { lay(folder.path()); }

    // Lays the fixture's folders out in `root`, which the test's paths then name.
    void lay(const QString& root)
    {
        base = root;
        write("app/bin/quorvelle", "old program");
        QFile(executable()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write("app/lib/libOld.so", "old library");
        write("app/.quorvelle-install", "Quorvelle\nbin/quorvelle\nlib/libOld.so\n");
        write("other/bin/tool", "another program");
        write("share/Pellandrine/profiles.json", "{\"profiles\": []}");
    }

    [[nodiscard]] QString path(const QString& relative) const { return QDir(base).filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const { updateTreeTestWrite(path(relative), bytes); }
    [[nodiscard]] QString executable() const { return path("app/bin/quorvelle"); }
    [[nodiscard]] std::optional<QString> install(const QByteArray& archive, const QString& program = {})
    {
        updateTreeTestWrite(staged(), archive);
        return UpdateTree::install(staged(), archive.size(), key.sign(archive), key.publicKey(),
                                   program.isEmpty() ? executable() : program);
    }
    [[nodiscard]] QString staged() const { return path("download"); }
    [[nodiscard]] QStringList entries() const
    {
        return QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    QString base;
    TestSigningKey key;
};

TEST_F(UpdateTreeTest, ASignedReleaseReplacesExactlyTheListedFiles)
{
    // A key put beside the program after the install is the user's: it stays.
    write("app/bin/quorvelle.update-key", "the user's key");
    for (const QStringList& compression : {QStringList{}, QStringList{"-z"}}) {
        SCOPED_TRACE(compression.join(' ').toStdString());
        const std::string others = updateTreeTestSnapshot(path("other"));
        const QByteArray program = "new program " + compression.join(' ').toUtf8();
        ASSERT_EQ(UpdateTree::refusal(executable()), std::nullopt);
        ASSERT_EQ(install(fakeReleaseArchive(fakeReleaseTree(program), compression)), std::nullopt);
        EXPECT_EQ(updateTreeTestRead(executable()), program);
        EXPECT_TRUE(QFileInfo(executable()).isExecutable());
        EXPECT_EQ(updateTreeTestRead(path("app/lib/libQuorvelleApp.so")), program + " (library)");
        EXPECT_FALSE(QFileInfo(path("app/lib/libQuorvelleApp.so")).isExecutable());
        EXPECT_FALSE(QFileInfo::exists(path("app/lib/libOld.so")));
        EXPECT_EQ(updateTreeTestRead(path("app/bin/quorvelle.update-key")), "the user's key");
        // The old folder is gone, not left beside the new one; the neighbours are as they were.
        EXPECT_EQ(entries(), QStringList({"app", "download", "other", "share"}));
        EXPECT_EQ(updateTreeTestSnapshot(path("other")), others);
        EXPECT_EQ(updateTreeTestRead(path("share/Pellandrine/profiles.json")), "{\"profiles\": []}");
        // The new folder can be updated again.
        EXPECT_EQ(UpdateTree::refusal(executable()), std::nullopt);
    }
    // A release that brings a key of its own replaces the old one.
    QMap<QString, QByteArray> withKey = fakeReleaseTree("newest program");
    withKey.insert("bin/quorvelle.update-key", "the release's key");
    ASSERT_EQ(install(fakeReleaseArchive(withKey)), std::nullopt);
    EXPECT_EQ(updateTreeTestRead(path("app/bin/quorvelle.update-key")), "the release's key");
}

TEST_F(UpdateTreeTest, HostileOrIncompleteArchivesLeaveEverythingAsItWas)
{
    const QMap<QString, QByteArray> tree = fakeReleaseTree("new program");
    const auto with = [&](const QString& path, const QByteArray& contents) {
        QMap<QString, QByteArray> files = tree;
        files.insert(path, contents);
        return files;
    };
    const QString outside = path("outside");
    const QByteArray list = tree.value(".quorvelle-install");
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
        {"no program",
         fakeReleaseArchive({{"lib/libQuorvelleApp.so", "x"}, {".quorvelle-install", "Quorvelle\nlib/libQuorvelleApp.so\n"}}),
         "does not hold the program"},
        {"no list of files", fakeReleaseArchive({{"bin/quorvelle*", "new program"}}), ".quorvelle-install"},
        {"a list naming a place outside", fakeReleaseArchive(with(".quorvelle-install", list + "../../share/Pellandrine\n")),
         "outside the program"},
        {"a list naming an absolute path", fakeReleaseArchive(with(".quorvelle-install", list + outside.toUtf8() + "\n")),
         "outside the program"},
        {"a list naming a file not in the archive",
         fakeReleaseArchive(with(".quorvelle-install", list + "lib/libMissing.so\n")), "names a file it does not hold"},
        {"a file the list does not name", fakeReleaseArchive(with("lib/libExtra.so", "x")), "does not name"},
        {"a list of someone else's", fakeReleaseArchive(with(".quorvelle-install", "Other\nbin/quorvelle\n")),
         "does not start with"},
        {"cut short", fakeReleaseArchive(tree, {"-z"}).chopped(40), "damaged"},
    };
    const std::string before = updateTreeTestSnapshot(base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.archive.isEmpty());
        const std::optional<QString> error = install(c.archive);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->contains(QString::fromUtf8(c.refusal))) << error->toStdString();
        EXPECT_EQ(updateTreeTestSnapshot(base), before);
    }
}

TEST_F(UpdateTreeTest, AFolderThatIsNotWhollyOursIsNeverReplaced)
{
    QMap<QString, QByteArray> release = fakeReleaseTree("new program");
    const struct {
        const char* name;
        std::function<QString(UpdateTreeTest&)> arrange; // the program to update, when not the fixture's
        const char* refusal;
    } cases[] = {
        {"a shared prefix (the old install's list only)",
         [](UpdateTreeTest& t) {
             t.write("app/.quorvelle-install", "Quorvelle\n");
             return QString();
         },
         "did not install (bin/quorvelle, lib)"},
        {"the user's data in the folder",
         [](UpdateTreeTest& t) {
             t.write("app/share/Pellandrine/profiles.json", "{}");
             return QString();
         },
         "did not install (share)"},
        {"another program beside ours",
         [](UpdateTreeTest& t) {
             t.write("app/bin/other-tool", "x");
             return QString();
         },
         "did not install (bin/other-tool)"},
        {"a link in place of a listed file",
         [](UpdateTreeTest& t) {
             QFile::remove(t.path("app/lib/libOld.so"));
             QFile::link(t.path("share/Pellandrine/profiles.json"), t.path("app/lib/libOld.so"));
             return QString();
         },
         "did not install (lib/libOld.so)"},
        {"an install folder that is a link",
         [](UpdateTreeTest& t) {
             QFile::link(t.path("app"), t.path("linked"));
             return t.path("linked/bin/quorvelle");
         },
         "is a link"},
        {"no list of files (a build folder)",
         [](UpdateTreeTest& t) {
             QFile::remove(t.path("app/.quorvelle-install"));
             return QString();
         },
         "not installed with cmake --install"},
        {"a list that is a link",
         [](UpdateTreeTest& t) {
             QFile::remove(t.path("app/.quorvelle-install"));
             t.write("list", "Quorvelle\nbin/quorvelle\nlib/libOld.so\n");
             QFile::link(t.path("list"), t.path("app/.quorvelle-install"));
             return QString();
         },
         "not installed with cmake --install"},
        {"a list naming a place outside",
         [](UpdateTreeTest& t) {
             t.write("app/.quorvelle-install", "Quorvelle\nbin/quorvelle\nlib/libOld.so\n../share\n");
             return QString();
         },
         "outside the program"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lay(folder.filePath(QString::number(++n)));
        const QString program = c.arrange(*this);
        const QString executable = program.isEmpty() ? this->executable() : program;
        const std::string before = updateTreeTestSnapshot(base);
        const std::optional<QString> refusal = UpdateTree::refusal(executable);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.refusal))) << refusal->toStdString();
        const std::optional<QString> error = install(fakeReleaseArchive(release), executable);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(updateTreeTestSnapshot(base), before);
    }
}

TEST_F(UpdateTreeTest, AFolderOfAnotherOwnerIsNotUpdatedByRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user takes root";
    for (const QString& given : {QStringLiteral("app"), QString()}) {
        SCOPED_TRACE(given.isEmpty() ? "the folder that holds it" : "the install folder");
        lay(folder.filePath(given.isEmpty() ? "prefix" : "tree"));
        ASSERT_EQ(::chown(QFile::encodeName(given.isEmpty() ? base : path(given)).constData(), 4242, 4242), 0);
        const std::string before = updateTreeTestSnapshot(base);
        const std::optional<QString> refusal = UpdateTree::refusal(executable());
        ASSERT_TRUE(refusal.has_value());
        EXPECT_TRUE(refusal->contains("belongs to another user")) << refusal->toStdString();
        EXPECT_TRUE(install(fakeReleaseArchive(fakeReleaseTree("new program"))).has_value());
        EXPECT_EQ(updateTreeTestSnapshot(base), before);
    }
}

// A kill between the swap and the clean-up leaves the new folder in place and the old one beside
// it under the swap's name; a kill while unpacking leaves part of a release there. The next start
// finds a whole program and removes only what those folders' lists name.
TEST_F(UpdateTreeTest, WhatAnInterruptedUpdateLeftIsClearedToTheLastFileItInstalled)
{
    write(".app.update-Ab12Cd/bin/quorvelle", "older program");
    write(".app.update-Ab12Cd/lib/libOld.so", "older library");
    write(".app.update-Ab12Cd/bin/quorvelle.update-key", "key");
    write(".app.update-Ab12Cd/.quorvelle-install", "Quorvelle\nbin/quorvelle\nlib/libOld.so\n");
    // Put in the old folder by someone in the moment before the swap: not the update's to remove.
    write(".app.update-Ef34Gh/bin/quorvelle", "older program");
    write(".app.update-Ef34Gh/.quorvelle-install", "Quorvelle\nbin/quorvelle\n");
    write(".app.update-Ef34Gh/notes.txt", "the user's notes");
    // A release half unpacked, its list not yet written (kept), and a list that reaches out (only
    // the list goes).
    write(".app.update-Ij56Kl/lib/libQuorvelleApp.so", "part of a release");
    write(".app.update-Mn78Op/.quorvelle-install", "Quorvelle\n../share/Pellandrine/profiles.json\n");
    // Not the swap's names.
    write(".app.update-keep/bin/quorvelle", "x");
    write(".other.update-Ab12Cd/bin/quorvelle", "x");
    write(".app.update-Qr90St.old/bin/quorvelle", "x");
    const QMap<QString, QByteArray> before = updateTreeTestFiles(base);

    EXPECT_EQ(UpdateTree::refusal(executable()), std::nullopt);
    QStringList kept = UpdateTree::clearLeftovers(executable());
    kept.sort();
    EXPECT_EQ(kept, QStringList({path(".app.update-Ef34Gh"), path(".app.update-Ij56Kl")}));

    QMap<QString, QByteArray> expected = before;
    for (auto it = expected.begin(); it != expected.end();) {
        if (it.key().startsWith(".app.update-Ab12Cd") || it.key().startsWith(".app.update-Mn78Op")
            || it.key() == ".app.update-Ef34Gh/bin/quorvelle" || it.key() == ".app.update-Ef34Gh/.quorvelle-install"
            || it.key() == ".app.update-Ef34Gh/bin/")
            it = expected.erase(it);
        else
            ++it;
    }
    EXPECT_EQ(updateTreeTestLines(updateTreeTestFiles(base)), updateTreeTestLines(expected));
    EXPECT_EQ(updateTreeTestRead(path("share/Pellandrine/profiles.json")), "{\"profiles\": []}");
}

} // namespace
