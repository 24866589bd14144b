/*
 * Checks the list of installed files: a header line followed by one relative path per line.
 * Parsing either gives the paths or refuses the whole text with a reason, and what text() writes
 * must parse back to the same list. The second test compares such a list with a real folder tree
 * and expects the entries that the list does not account for.
 */
#include <PellandrineCore/updates/InstallManifest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(InstallManifestTest, TakesOnlyPlainPathsInsideTheFolder)
{
    const struct {
        const char* name;
        QByteArray text;
        // A header alone is also a valid list with no files, so emptiness does not mean refusal;
        // only `refusal` tells the two apart.
        QStringList files; // empty with `refusal` set: refused
        // Part of the expected error message. Checking it shows that a row is refused for its own
        // reason and not for another one.
        const char* refusal;
    } cases[] = {
        {"two files", "Quorvelle\nbin/Quorvelle\nlib/libQuorvelleApp.so\n", {"bin/Quorvelle", "lib/libQuorvelleApp.so"}, ""},
        {"CRLF and blank lines", "Quorvelle\r\n\r\nbin/Quorvelle\r\n", {"bin/Quorvelle"}, ""},
        {"an older install's marker", "Quorvelle\n", {}, ""},
        {"no header", "bin/Quorvelle\n", {}, "does not start"},
        {"another header", "Other\nbin/Quorvelle\n", {}, "does not start"},
        {"empty", "", {}, "does not start"},
        {"absolute", "Quorvelle\n/etc/passwd\n", {}, "outside"},
        {"a step up", "Quorvelle\nbin/../../share\n", {}, "outside"},
        {"a dot step", "Quorvelle\n./bin/Quorvelle\n", {}, "outside"},
        {"an empty step", "Quorvelle\nbin//Quorvelle\n", {}, "outside"},
        {"a folder", "Quorvelle\nbin/\n", {}, "outside"},
        {"the list itself", "Quorvelle\n.quorvelle-install\n", {}, "outside"},
        {"not UTF-8", "Quorvelle\nbin/\xff\n", {}, "outside"},
        {"twice", "Quorvelle\nbin/Quorvelle\nbin/Quorvelle\n", {}, "twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<InstallManifest> manifest = InstallManifest::parse(c.text, error);
        if (*c.refusal) {
            EXPECT_FALSE(manifest.has_value());
            EXPECT_TRUE(error.contains(c.refusal)) << error.toStdString();
            // A refused row has no manifest, so the checks below must not dereference it.
            continue;
        }
        ASSERT_TRUE(manifest.has_value()) << error.toStdString();
        EXPECT_EQ(manifest->files(), c.files);
        // What is written reads back the same.
        EXPECT_EQ(InstallManifest::parse(manifest->text(), error)->files(), c.files);
    }
}

TEST(InstallManifestTest, NamesWhatAFolderHoldsBeyondTheList)
{
    QTemporaryDir folder;
    // Opening a file does not create its parent folders, so they are made first. The files stay
    // empty because only their names and places matter.
    const auto write = [&](const QString& path) {
        QDir().mkpath(QFileInfo(folder.filePath(path)).path());
        QFile file(folder.filePath(path));
        return file.open(QIODevice::WriteOnly);
    };
    for (const char* path : {"bin/Quorvelle", "lib/qml/Module/qmldir", ".quorvelle-install", "bin/Quorvelle.update-key",
                             "bin/other", "share/a/b/c", ".hidden"})
        ASSERT_TRUE(write(path));
    // An empty folder inside a listed one is a stranger as well: "lib" is needed by the list,
    // "lib/empty" is not.
    QDir(folder.path()).mkpath("lib/empty");
    QFile::link(folder.filePath("bin/Quorvelle"), folder.filePath("lib/qml/link"));
    const InstallManifest manifest({"bin/Quorvelle", "lib/qml/Module/qmldir", "lib/missing.so"});
    // Each parent of a listed file counts, down from the root but without the root itself:
    // lib/qml/Module/qmldir gives lib, lib/qml and lib/qml/Module. "share" is not among them, so
    // below it is named once and share/a/b/c is not.
    EXPECT_EQ(manifest.folders(), QSet<QString>({"bin", "lib", "lib/qml", "lib/qml/Module"}));
    // A stranger folder is one entry, its contents are not walked; a listed file that is missing is
    // no stranger; a link is one whatever it points at.
    EXPECT_EQ(manifest.strangers(folder.path(), {"bin/Quorvelle.update-key"}),
              QStringList({".hidden", "bin/other", "lib/empty", "lib/qml/link", "share"}));
}

} // namespace
