#include "ReviewShareFolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvelle {

namespace {

const QString reviewShareFolderParent = QStringLiteral("Pellandrine/Shares");

QString reviewShareFolderSystemError(const QString& path, int error)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}

// Whether `path` is a real folder (not a link to one) that belongs to the user.
bool reviewShareFolderIsOwnFolder(const QString& path, struct stat& info)
{
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid();
}

// Makes `path` a folder of the user's alone: made 0700 when missing; one that is already there
// must be a real folder of the user's, and loses whatever others were allowed.
bool reviewShareFolderMakePrivate(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = reviewShareFolderSystemError(path, errno);
        return false;
    }
    struct stat info {};
    if (!reviewShareFolderIsOwnFolder(path, info)) {
        if (error)
            *error = QStringLiteral("%1: not a folder of this user's").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // A umask may have taken the owner's bits too; checked above to be ours and no link, so the
    // change lands on this very folder.
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        if (error)
            *error = reviewShareFolderSystemError(path, errno);
        return false;
    }
    return true;
}

// The runtime folder is only used when nobody else can look into it, as its standard demands.
bool reviewShareFolderRuntimeIsPrivate(const QString& runtimeDir)
{
    if (runtimeDir.isEmpty() || !QDir::isAbsolutePath(runtimeDir))
        return false;
    struct stat info {};
    const QByteArray native = QFile::encodeName(runtimeDir);
    return ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 077) == 0 && ::access(native.constData(), W_OK | X_OK) == 0;
}

std::optional<QString> reviewShareFolderParentIn(const QString& base, QString* error)
{
    QString folder = base;
    for (const QString& part : reviewShareFolderParent.split(QLatin1Char('/'))) {
        folder += QLatin1Char('/') + part;
        if (!reviewShareFolderMakePrivate(folder, error))
            return std::nullopt;
    }
    return folder;
}

} // namespace

std::optional<QString> ReviewShareFolder::parentFolder(const QString& runtimeDir, const QString& cacheHome,
                                                       QString* error)
{
    if (reviewShareFolderRuntimeIsPrivate(runtimeDir)) {
        if (std::optional<QString> parent = reviewShareFolderParentIn(QDir::cleanPath(runtimeDir), error))
            return parent;
    }
    if (cacheHome.isEmpty() || !QDir::isAbsolutePath(cacheHome)) {
        if (error && error->isEmpty())
            *error = QStringLiteral("no private folder to share from");
        return std::nullopt;
    }
    const QString cache = QDir::cleanPath(cacheHome);
    if (!QDir().mkpath(cache)) {
        if (error)
            *error = QStringLiteral("%1: cannot be made").arg(QDir::toNativeSeparators(cache));
        return std::nullopt;
    }
    if (error)
        error->clear();
    return reviewShareFolderParentIn(cache, error);
}

std::optional<QString> ReviewShareFolder::create(const QString& runtimeDir, const QString& cacheHome, QString* error)
{
    const std::optional<QString> parent = parentFolder(runtimeDir, cacheHome, error);
    if (!parent)
        return std::nullopt;
    const QString folder = *parent + QLatin1Char('/') + folderPrefix
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // A folder that is already there is not new: never share into someone's leftovers.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
        if (error)
            *error = reviewShareFolderSystemError(folder, errno);
        return std::nullopt;
    }
    return folder;
}

ReviewExport::Outcome ReviewShareFolder::writePDF(const ReviewExport::Snapshot& snapshot, const QString& runtimeDir,
                                                  const QString& cacheHome)
{
    ReviewExport::Outcome outcome;
    const std::optional<QString> folder = create(runtimeDir, cacheHome, &outcome.error);
    if (!folder)
        return outcome;
    outcome = ReviewExport::writePDF(snapshot, *folder + QLatin1Char('/') + fileName);
    if (!outcome.ok())
        QDir(*folder).removeRecursively();
    return outcome;
}

void ReviewShareFolder::removeEarlier(const QString& runtimeDir, const QString& cacheHome)
{
    for (const QString& base : {runtimeDir, cacheHome}) {
        if (base.isEmpty() || !QDir::isAbsolutePath(base))
            continue;
        // Our parent, and each step to it, must be our own real folders: a link planted in their
        // place would lead the removal elsewhere.
        QString parent = QDir::cleanPath(base);
        bool own = true;
        for (const QString& part : reviewShareFolderParent.split(QLatin1Char('/'))) {
            parent += QLatin1Char('/') + part;
            struct stat info {};
            own = own && reviewShareFolderIsOwnFolder(parent, info);
        }
        if (!own)
            continue;
        const QStringList names = QDir(parent).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            if (!name.startsWith(folderPrefix))
                continue;
            const QString folder = parent + QLatin1Char('/') + name;
            struct stat info {};
            // Removing a folder's content never follows a link inside it (a link goes as a link).
            if (reviewShareFolderIsOwnFolder(folder, info))
                QDir(folder).removeRecursively();
        }
    }
}

} // namespace quorvelle
