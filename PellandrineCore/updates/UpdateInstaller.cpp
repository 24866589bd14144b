/*
 * Swaps an executable for a new one by way of a temporary file in the same folder. The buffer that
 * verifiedBytes checked is the one install writes, so a change to the staged file after the check
 * has no effect. Each step must succeed before the next, and a failure up to the rename removes
 * the temporary file and returns a message. Messages take their reason from errno, so they are
 * built before any cleanup.
 */
#include "UpdateInstaller.h"

#include "UpdateSignature.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pellandrine {

namespace {

// Reads errno at the moment of the call, so it must come directly after the call that failed.
QString updateInstallerError(const QString& what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// One write may take only part of the bytes: if 4 of 10 are taken, the next turn starts 4 further
// on with 6 left. An interrupted call wrote nothing and is simply repeated.
bool updateInstallerWriteAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

bool UpdateInstaller::canReplace(const QString& executable)
{
    const QFileInfo info(executable);
    if (!info.isFile())
        return false;
    // A rename needs write and search permission on the folder; the permissions of the executable
    // itself do not matter.
    return ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK) == 0;
}

std::optional<QByteArray> UpdateInstaller::verifiedBytes(const QString& staged, qint64 length,
                                                         const QByteArray& signature, const QByteArray& publicKey)
{
    if (length <= 0 || QFileInfo(staged).isSymLink())
        return std::nullopt;
    StoreResult<QByteArray> bytes = readRegularFile(staged, length);
    // The order matters: the size is compared before the signature is worked out, and the value is
    // touched only once the read is known to have succeeded.
    if (!bytes || bytes.value().size() != length || !UpdateSignature::verify(bytes.value(), signature, publicKey))
        return std::nullopt;
    return std::move(bytes).value();
}

std::optional<QString> UpdateInstaller::install(const QString& staged, qint64 length, const QByteArray& signature,
                                                const QByteArray& publicKey, const QString& executable)
{
    const std::optional<QByteArray> bytes = verifiedBytes(staged, length, signature, publicKey);
    if (!bytes)
        return QStringLiteral("The update could not be verified.");
    const QFileInfo target(executable);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray finalPath = QFile::encodeName(target.absoluteFilePath());
    // Beside the executable, so the rename stays on one file system and is atomic.
    const QByteArray temporary = folder + "/." + QFile::encodeName(target.fileName()) + ".update-"
        + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // O_EXCL makes the call fail when the name is already taken, so an existing file is never
    // written into. Until the mode is widened below, only the owner has access.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0700);
    if (fd < 0)
        return updateInstallerError(QStringLiteral("creating the new executable"));
    // For failures while fd is still open. The message is made first, because close and unlink can
    // change errno.
    const auto fail = [&](const QString& what) {
        const QString error = updateInstallerError(what);
        ::close(fd);
        ::unlink(temporary.constData());
        return std::optional<QString>(error);
    };
    if (!updateInstallerWriteAll(fd, *bytes))
        return fail(QStringLiteral("writing the new executable"));
    // The mode is set on the open file, whatever the umask made of the one asked for.
    if (::fchmod(fd, 0755) != 0)
        return fail(QStringLiteral("making the new executable runnable"));
    // Must come before the rename; otherwise a power loss could leave the final name on a file
    // whose data never reached the disk.
    if (::fsync(fd) != 0)
        return fail(QStringLiteral("syncing the new executable"));
    // Some file systems report a write error only here. The descriptor is not to be closed a
    // second time, so this path does without fail.
    if (::close(fd) != 0) {
        const QString error = updateInstallerError(QStringLiteral("closing the new executable"));
        ::unlink(temporary.constData());
        return error;
    }
    // The old file stays under its name until this call succeeds; a process still running it keeps
    // its own open copy.
    if (::rename(temporary.constData(), finalPath.constData()) != 0) {
        const QString error = updateInstallerError(QStringLiteral("replacing the executable"));
        ::unlink(temporary.constData());
        return error;
    }
    // The rename itself is kept through a power loss once the folder is synced.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported: the executable has already been replaced, and an error would
    // tell the caller that it was not.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

} // namespace pellandrine
