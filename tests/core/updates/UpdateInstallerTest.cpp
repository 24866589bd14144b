/*
 * Checks that an update is accepted only with a valid signature and that installing it replaces
 * the executable completely or not at all. The signature tests work on bytes in memory. The
 * installer tests use a fixture with an old executable in one temporary folder and a staged
 * download in another, then look at the content, the permissions and any leftover files. Install
 * returns nothing on success and a value on failure, so a true result in the failure tests means
 * that it refused.
 */
#include "support/OtherUser.h"
#include "support/TestSigningKey.h"

#include <PellandrineCore/updates/UpdateInstaller.h>
#include <PellandrineCore/updates/UpdateSignature.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using pellandrine::UpdateInstaller;
using pellandrine::UpdateSignature;
using testing_support::TestSigningKey;

namespace {

// A failed ASSERT returns from this helper only; the calling code goes on. The mode is set after
// closing, so it does not depend on the umask.
void updateInstallerWrite(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    file.setPermissions(permissions);
}

QByteArray updateInstallerRead(const QString& path)
{
    QFile file(path);
    // The marker keeps a missing or unreadable file distinct from an empty one when contents are
    // compared.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(UpdateSignatureTest, AcceptsOnlyTheKeysSignatureOfTheseBytes)
{
    const TestSigningKey key;
    const TestSigningKey other;
    const QByteArray data = "the new executable";
    const QByteArray good = key.sign(data);
    // The rows below rely on this size: one byte less or more gives signatures of 63 and 65 bytes
    // that are still correct base64, so the length itself is what gets refused.
    ASSERT_EQ(QByteArray::fromBase64(good).size(), 64);
    const struct {
        const char* name;
        QByteArray data;
        QByteArray signature;
        QByteArray publicKey;
        // A line end after the base64 text is tolerated, while characters outside the alphabet are
        // not, even when the text keeps its length as with "!!".
        bool valid;
    } cases[] = {
        {"valid", data, good, key.publicKey(), true},
        {"valid, with a line end", data, good + "\n", key.publicKey(), true},
        {"other bytes", "the new executablf", good, key.publicKey(), false},
        {"another key's signature", data, other.sign(data), key.publicKey(), false},
        {"another key", data, good, other.publicKey(), false},
        {"signature too short", data, QByteArray::fromBase64(good).chopped(1).toBase64(), key.publicKey(), false},
        {"signature too long", data, (QByteArray::fromBase64(good) + 'x').toBase64(), key.publicKey(), false},
        {"signature not base64", data, "!!" + good.mid(2), key.publicKey(), false},
        {"no signature", data, "", key.publicKey(), false},
        {"no key", data, good, "", false},
        {"key not 32 bytes", data, good, QByteArray(31, 'k').toBase64(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateSignature::verify(c.data, c.signature, c.publicKey), c.valid) << c.name;
    EXPECT_TRUE(UpdateSignature::publicKey(key.publicKey()));
    EXPECT_FALSE(UpdateSignature::publicKey("not a key"));
}

class UpdateInstallerTest : public ::testing::Test {
protected:
    UpdateInstallerTest()
    {
        // The two files start with different modes, 0700 here and 0600 for the download, so the
        // mode found after an install shows where it came from.
        updateInstallerWrite(executable(), "old executable", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        updateInstallerWrite(staged(), newBytes, QFile::ReadOwner | QFile::WriteOwner);
    }
    [[nodiscard]] QString executable() const { return folder.filePath("bin/quorvelle"); }
    [[nodiscard]] QString staged() const { return downloads.filePath("update"); }
    // Everything in the executable's folder: no half-written file may stay behind.
    [[nodiscard]] QStringList binFolder() const
    {
        // Hidden and system entries are included because a temporary file with a leading dot, or a
        // broken link, would otherwise go unseen.
        return QDir(folder.filePath("bin")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    TestSigningKey key;
    QTemporaryDir folder;
    QTemporaryDir downloads;
    const QByteArray newBytes = "new executable, version 2";
    // Must stay declared after `folder`, since members are initialised in order and this one uses
    // its path. It also runs before the constructor's body, which writes into "bin".
    bool made = QDir(folder.path()).mkdir("bin");
};

TEST_F(UpdateInstallerTest, ReplacesTheExecutableWithTheVerifiedBytes)
{
    ASSERT_TRUE(made);
    EXPECT_TRUE(UpdateInstaller::canReplace(executable()));
    EXPECT_EQ(UpdateInstaller::install(staged(), newBytes.size(), key.sign(newBytes), key.publicKey(), executable()),
              std::nullopt);
    EXPECT_EQ(updateInstallerRead(executable()), newBytes);
    // The mask leaves out the 0x0700 bits, which Qt reports for the current user and which would
    // vary with who runs the test. The result is 0755, which is neither the old executable's mode
    // nor the download's.
    EXPECT_EQ(QFileInfo(executable()).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                  | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(binFolder(), QStringList({"quorvelle"}));
}

TEST_F(UpdateInstallerTest, LeavesTheExecutableAsItWasOnAnyFailure)
{
    ASSERT_TRUE(made);
    const QByteArray tampered = "new executable, version 3";
    // Each row has one thing wrong. The download is 25 bytes long, so the length rows say 24 and
    // 26 while their signature is valid for the bytes on disk.
    const struct {
        const char* name;
        qint64 length;
        QByteArray signature;
        QByteArray publicKey;
        QString target;
    } cases[] = {
        {"signed other bytes", newBytes.size(), key.sign(tampered), key.publicKey(), executable()},
        {"no signature", newBytes.size(), "", key.publicKey(), executable()},
        {"longer than said", newBytes.size() - 1, key.sign(newBytes), key.publicKey(), executable()},
        {"shorter than said", newBytes.size() + 1, key.sign(newBytes), key.publicKey(), executable()},
        {"no key", newBytes.size(), key.sign(newBytes), "", executable()},
        {"folder gone", newBytes.size(), key.sign(newBytes), key.publicKey(), folder.filePath("gone/quorvelle")},
    };
    // All rows share one fixture, so damage done by one would show in the next. The download has
    // to survive them too, as it is removed with an ASSERT afterwards.
    for (const auto& c : cases) {
        EXPECT_TRUE(UpdateInstaller::install(staged(), c.length, c.signature, c.publicKey, c.target)) << c.name;
        EXPECT_EQ(updateInstallerRead(executable()), "old executable") << c.name;
        EXPECT_EQ(binFolder(), QStringList({"quorvelle"})) << c.name;
    }
    // A link in the download's place is not followed.
    ASSERT_TRUE(QFile::remove(staged()));
    ASSERT_TRUE(QFile::link(executable(), staged()));
    // The length 14 and the signature both fit "old executable", the content behind the link, so
    // the link itself is the only reason to refuse.
    EXPECT_TRUE(UpdateInstaller::install(staged(), 14, key.sign("old executable"), key.publicKey(), executable()));
}

TEST_F(UpdateInstallerTest, CannotReplaceWhatIsNotThereOrNotOurs)
{
    // Root may write any folder, so a read-only one tells only for another user: the check runs as
    // an ordinary user.
    QUORVELLE_AS_UNPRIVILEGED_USER();
    ASSERT_TRUE(made);
    EXPECT_FALSE(UpdateInstaller::canReplace(folder.filePath("bin/other")));
    EXPECT_FALSE(UpdateInstaller::canReplace(folder.filePath("bin")));
    // The executable keeps its own write permission; only its folder loses it, and that is enough
    // to rule out a replacement.
    ASSERT_TRUE(QFile::setPermissions(folder.filePath("bin"), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(UpdateInstaller::canReplace(executable()));
    // Write access is given back so that the temporary folder can delete its contents when the
    // fixture ends.
    QFile::setPermissions(folder.filePath("bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
