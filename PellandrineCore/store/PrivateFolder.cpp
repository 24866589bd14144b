/*
 * Tests, creates and tightens folders that only the effective user may enter. The entry itself is
 * examined with lstat, so a link is judged as a link and not as the folder it points to.
 * makePrivateFolder creates first, then rules out what it cannot use, and last hands the folder to
 * closeFolderToOthers, which reads the entry again before changing its mode.
 */
#include "PrivateFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pellandrine {

bool isPrivateFolder(const QString& path)
{
    struct stat info;
    return !path.isEmpty() && QDir::isAbsolutePath(path) && ::lstat(QFile::encodeName(path).constData(), &info) == 0
        && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::optional<QString> makePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is no failure here: whatever already stands at the path is judged by the checks
    // below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info;
    if (::lstat(native.constData(), &info) != 0)
        return QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a link, not a folder of this user's").arg(path);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(path);
    // 022 is the write bits of group and others: 0755 passes and is closed to 0700 below, while
    // 0775 is refused.
    if ((info.st_mode & 022) != 0)
        return QStringLiteral("%1 is open to other users").arg(path);
    // Ours and no link (and the temporary folder's sticky bit keeps others from swapping it): the
    // change lands on this very folder.
    if (!closeFolderToOthers(path))
        return QStringLiteral("cannot close %1 to other users: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return std::nullopt;
}

bool closeFolderToOthers(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // Masking with 0700 only removes bits: 0755 becomes 0700 and 0550 becomes 0500. A folder
    // already closed is left untouched.
    return (info.st_mode & 077) == 0 || ::chmod(native.constData(), info.st_mode & 0700) == 0;
}

} // namespace pellandrine
