/*
 * Works out where the former data lies, decides whether it may be copied, and copies the folder
 * tree with POSIX calls and Qt. A copy grows under a temporary name next to its target and takes
 * the final name in one rename, so a folder under the final name is a finished one. Helpers return
 * an error text, or nothing on success, and the first error stops the walk and removes the partial
 * copy.
 */
#include "LegacyMigrationPlan.h"

#include "PellandrineCore/store/JSONFileStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pellandrine {

namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// overwrite it.
QString systemError(const QString& what, const QString& path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Uses lstat, so a link counts as present even when what it points to is gone.
bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Copies one entry by its kind and calls itself for a folder's contents; the type comes from
// lstat, so a link is seen as a link and not as its target.
std::optional<QString> copyEntry(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    struct stat info {};
    if (::lstat(source.constData(), &info) != 0)
        return systemError(QStringLiteral("cannot read"), from);

    if (S_ISLNK(info.st_mode)) {
        // A link is copied as the link it is; following it could leave the container.
        QByteArray link(info.st_size > 0 ? info.st_size + 1 : 4096, '\0');
        const ssize_t length = ::readlink(source.constData(), link.data(), link.size());
        if (length < 0)
            return systemError(QStringLiteral("cannot read link"), from);
        // readlink adds no terminator and reports the length it wrote; cutting the array to that
        // length ends the text there for symlink.
        link.truncate(length);
        if (::symlink(link.constData(), target.constData()) != 0)
            return systemError(QStringLiteral("cannot create link"), to);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        // mkdir fails when the folder already exists, so a tree is never merged into an existing
        // one. Only the owner gets access, whatever the source folder allowed.
        if (::mkdir(target.constData(), 0700) != 0)
            return systemError(QStringLiteral("cannot create folder"), to);
        // Hidden brings in dot files, and System brings in broken links, which would otherwise be
        // missing from the copy without an error.
        const auto names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                QDir::Name);
        for (const auto& name : names)
            if (auto error = copyEntry(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
                return error;
        return std::nullopt;
    }
    if (S_ISREG(info.st_mode)) {
        QFile file(from);
        if (!file.copy(to))
            return QStringLiteral("cannot copy %1: %2").arg(from, file.errorString());
        return std::nullopt;
    }
    // Sockets and pipes hold no data worth taking over, and opening a pipe would block.
    return std::nullopt;
}

// Removes a partial copy of ours without following a link out of it.
void removePartial(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return;
    // The type comes from lstat, so a link to a folder takes the other branch, which removes just
    // the link.
    if (S_ISDIR(info.st_mode))
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

LegacyMigrationPlan::Locations LegacyMigrationPlan::locations(const QString& home, const QString& configHome,
                                                              const QString& currentDataFolder,
                                                              const QString& formerBundleID)
{
    const QString library = home + QStringLiteral("/Library/Containers/") + formerBundleID + QStringLiteral("/Data/Library");
    return Locations{library + QStringLiteral("/Application Support/Pellandrine"),
                     configHome + QLatin1Char('/') + formerBundleID + QStringLiteral("/defaults.json"),
                     library + QStringLiteral("/Preferences/") + formerBundleID + QStringLiteral(".json"),
                     currentDataFolder};
}

bool LegacyMigrationPlan::isImportableKey(const QString& key)
{
    return !key.endsWith(QLatin1String("Bookmark")) && !key.startsWith(QLatin1String("cleanupBookmark."))
        && !key.startsWith(QLatin1String("migrated"));
}

bool LegacyMigrationPlan::shouldCopyData(const Locations& locations)
{
    // Anything at the current location blocks the copy, even an empty folder or a dangling link.
    return exists(locations.formerDataFolder) && !exists(locations.currentDataFolder);
}

std::optional<QString> LegacyMigrationPlan::copyFolder(const QString& from, const QString& to)
{
    // A trailing slash has to go first: "/a/b/" with the suffix would give "/a/b/.migrating", a
    // path inside the target instead of beside it.
    const QString target = QDir::cleanPath(to);
    if (auto error = makeFolder(QFileInfo(target).path()))
        return error->describe();
    const QString partial = target + QStringLiteral(".migrating");
    // Left by a copy that was cut short: it is ours and never complete.
    removePartial(partial);
    if (auto error = copyEntry(from, partial)) {
        removePartial(partial);
        return error;
    }
    // Both names share a parent folder, so this is a rename of one directory entry and not a
    // second copy.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        // The text is built before the clean-up, whose own calls may change errno.
        const QString error = systemError(QStringLiteral("cannot move the copy to"), target);
        removePartial(partial);
        return error;
    }
    return std::nullopt;
}

} // namespace pellandrine
