#include "UpdateTree.h"

#include "UpdateBuild.h"

#include <PellandrineCore/updates/UpdateInstaller.h>
#include <PellandrineCore/utilities/SystemLibrary.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvelle {

namespace {

#define QUORVELLE_LIBARCHIVE_CALLS(call)                                                                               \
    call(archive_read_new) call(archive_read_free) call(archive_read_support_filter_all)                               \
        call(archive_read_support_format_tar) call(archive_read_open_memory) call(archive_read_next_header)            \
            call(archive_read_data) call(archive_error_string) call(archive_entry_pathname_utf8)                       \
                call(archive_entry_pathname) call(archive_entry_hardlink) call(archive_entry_symlink)                  \
                    call(archive_entry_uid) call(archive_entry_filetype) call(archive_entry_perm)
PELLANDRINE_SYSTEM_LIBRARY(LibArchive, QUORVELLE_LIBARCHIVE_SONAME, "Updates", QUORVELLE_LIBARCHIVE_CALLS)

QString updateTreeError(const QString& what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool updateTreeWritable(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// The entry's path inside the tree, or nothing when it could point anywhere else. "./" in front
// is what tar writes for `tar -C tree .`; the tree's own "." entry becomes the empty path.
std::optional<QString> updateTreeRelativePath(const char* raw)
{
    if (!raw)
        return std::nullopt;
    QString path = QString::fromUtf8(raw);
    if (path.startsWith(u'/') || path.contains(QChar(0)))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts.join(u'/');
}

bool updateTreeMakeFolders(const QString& into, const QString& relative)
{
    // No link is ever made inside `into`, so each step is a real folder of ours.
    return relative.isEmpty() || QDir(into).mkpath(relative);
}

std::optional<QString> updateTreeWriteFile(archive* reader, const QString& path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return updateTreeError(QStringLiteral("unpacking ") + path);
    const auto fail = [&](const QString& error) {
        ::close(fd);
        return std::optional<QString>(error);
    };
    char buffer[64 * 1024];
    for (;;) {
        const la_ssize_t read = LibArchive::opened().archive_read_data(reader, buffer, sizeof buffer);
        if (read < 0)
            return fail(QStringLiteral("The update's archive is damaged: ")
                + QString::fromUtf8(LibArchive::opened().archive_error_string(reader)));
        if (read == 0)
            break;
        const char* at = buffer;
        la_ssize_t left = read;
        while (left > 0) {
            const ssize_t written = ::write(fd, at, std::size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return fail(updateTreeError(QStringLiteral("unpacking ") + path));
            }
            at += written;
            left -= written;
        }
    }
    // Runnable when the archive says so; never set-id, never writable by others.
    if (::fchmod(fd, (mode & 0111) != 0 ? 0755 : 0644) != 0 || ::fsync(fd) != 0)
        return fail(updateTreeError(QStringLiteral("unpacking ") + path));
    if (::close(fd) != 0)
        return updateTreeError(QStringLiteral("unpacking ") + path);
    return std::nullopt;
}

void updateTreeSyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// Puts `fresh` where `root` is and `root` where `fresh` was, in one step where the file system can
// (every local one Linux has); otherwise with two renames that are undone if the second fails.
std::optional<QString> updateTreeExchange(const QString& fresh, const QString& root)
{
    const QByteArray from = QFile::encodeName(fresh);
    const QByteArray to = QFile::encodeName(root);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return std::nullopt;
    if (errno != EINVAL && errno != ENOSYS)
        return updateTreeError(QStringLiteral("putting the new program in place"));
    const QByteArray aside = from + ".old";
    if (::rename(to.constData(), aside.constData()) != 0)
        return updateTreeError(QStringLiteral("putting the new program in place"));
    if (::rename(from.constData(), to.constData()) != 0) {
        const QString error = updateTreeError(QStringLiteral("putting the new program in place"));
        ::rename(aside.constData(), to.constData());
        return error;
    }
    // The old tree goes where the caller removes what it left.
    ::rename(aside.constData(), from.constData());
    return std::nullopt;
}

// The key file that may sit beside the program: the application's own, kept across updates.
QString updateTreeKeyFile(const QString& executable)
{
    return QStringLiteral("bin/") + QFileInfo(executable).fileName() + UpdateBuild::keyFileSuffix;
}

// Removes `relative` inside `root` (a regular file, or an empty folder when `isFolder`),
// stepping down with O_NOFOLLOW so that a link put in the way is never followed out of the folder.
void updateTreeRemove(const QString& root, const QString& relative, bool isFolder)
{
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    QStringList steps = relative.split(u'/');
    const QByteArray leaf = QFile::encodeName(steps.takeLast());
    for (const QString& step : steps) {
        if (fd < 0)
            return;
        const int next = ::openat(fd, QFile::encodeName(step).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return;
    struct stat entry{};
    if (::fstatat(fd, leaf.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0
        && (isFolder ? S_ISDIR(entry.st_mode) : S_ISREG(entry.st_mode)))
        ::unlinkat(fd, leaf.constData(), isFolder ? AT_REMOVEDIR : 0);
    ::close(fd);
}

// Removes from `folder` the files its list names, the list, the key file, then the folders left
// empty and `folder` itself when it is empty. Anything else stays. True when `folder` is gone.
bool updateTreeRemoveInstalled(const QString& folder, const QString& keyFile)
{
    QString error;
    const std::optional<pellandrine::InstallManifest> manifest = pellandrine::InstallManifest::read(folder, error);
    if (manifest) {
        for (const QString& file : manifest->files())
            updateTreeRemove(folder, file, false);
    }
    updateTreeRemove(folder, keyFile, false);
    updateTreeRemove(folder, QString::fromLatin1(pellandrine::InstallManifest::fileName), false);
    // Deepest first; rmdir leaves any folder that still holds something.
    QStringList folders = pellandrine::InstallManifest(QStringList(manifest ? manifest->files() : QStringList()) << keyFile)
                              .folders()
                              .values();
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/') || (a.count(u'/') == b.count(u'/') && a > b); });
    for (const QString& inner : folders)
        updateTreeRemove(folder, inner, true);
    ::rmdir(QFile::encodeName(folder).constData());
    return !QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink();
}

} // namespace

std::optional<QString> UpdateTree::root(const QString& executable)
{
    const QFileInfo program(executable);
    if (!program.isFile())
        return std::nullopt;
    const QDir bin = program.absoluteDir();
    if (bin.dirName() != QLatin1String("bin"))
        return std::nullopt;
    const QString tree = QFileInfo(bin.absolutePath()).absolutePath();
    const QFileInfo mark(QDir(tree).filePath(QString::fromLatin1(marker)));
    if (!mark.isFile() || mark.isSymLink())
        return std::nullopt;
    return tree;
}

std::optional<QString> UpdateTree::refusal(const QString& executable)
{
    const std::optional<QString> tree = root(executable);
    if (!tree)
        return QStringLiteral("This copy of Quorvelle was not installed with cmake --install (its folder holds no list of "
                              "files %1), so it is not updated here. A build folder is updated with git pull and ./run.")
            .arg(QString::fromLatin1(marker));
    const QString parent = QFileInfo(*tree).absolutePath();
    if (!updateTreeWritable(*tree) || !updateTreeWritable(parent))
        return QStringLiteral("This copy of Quorvelle was installed by a package. Update it through that package.");
    struct stat own{};
    struct stat above{};
    if (::lstat(QFile::encodeName(*tree).constData(), &own) != 0 || !S_ISDIR(own.st_mode)
        || QFileInfo(QDir(*tree).filePath(QStringLiteral("bin"))).isSymLink())
        return QStringLiteral("Quorvelle's folder %1 is a link, so an update would not know what it replaces. "
                              "Install Quorvelle into a folder of its own.")
            .arg(*tree);
    const uid_t self = ::geteuid();
    if (::stat(QFile::encodeName(parent).constData(), &above) != 0 || own.st_uid != self
        || (above.st_uid != self && above.st_uid != 0))
        return QStringLiteral("Quorvelle's folder %1, or the folder that holds it, belongs to another user, so this "
                              "user does not update it.")
            .arg(*tree);
    QString error;
    const std::optional<pellandrine::InstallManifest> manifest = pellandrine::InstallManifest::read(*tree, error);
    if (!manifest)
        return QStringLiteral("Quorvelle's folder %1 cannot be updated: %2. Install it again with cmake --install.")
            .arg(*tree, error);
    const QStringList strangers = manifest->strangers(*tree, {updateTreeKeyFile(executable)});
    if (!strangers.isEmpty())
        return QStringLiteral("Quorvelle's folder %1 holds files that Quorvelle did not install (%2), so an update "
                              "would not replace it. Install Quorvelle into a folder of its own with cmake --install.")
            .arg(*tree, strangers.mid(0, 3).join(QStringLiteral(", ")) + (strangers.size() > 3 ? QStringLiteral(", …") : QString()));
    return std::nullopt;
}

QStringList UpdateTree::clearLeftovers(const QString& executable)
{
    const std::optional<QString> tree = root(executable);
    if (!tree)
        return {};
    const QFileInfo treeInfo(*tree);
    const QDir parent(treeInfo.absolutePath());
    // The names mkdtemp gives beside the folder, and nothing else.
    const QRegularExpression ours(u'^' + QRegularExpression::escape(u'.' + treeInfo.fileName())
                                  + QStringLiteral("\\.update-[A-Za-z0-9]{6}$"));
    QStringList kept;
    for (const QFileInfo& entry : parent.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!ours.match(entry.fileName()).hasMatch() || entry.isSymLink() || entry.ownerId() != ::geteuid())
            continue;
        if (!updateTreeRemoveInstalled(entry.absoluteFilePath(), updateTreeKeyFile(executable)))
            kept.append(entry.absoluteFilePath());
    }
    return kept;
}

std::optional<QString> UpdateTree::unpack(const QByteArray& bytes, const QString& into)
{
    if (LibArchive::get() == nullptr)
        return QStringLiteral("The update could not be unpacked: libarchive could not be opened");
    const std::unique_ptr<archive, decltype(LibArchive::opened().archive_read_free)> reader(
        LibArchive::opened().archive_read_new(), LibArchive::opened().archive_read_free);
    LibArchive::opened().archive_read_support_filter_all(reader.get());
    LibArchive::opened().archive_read_support_format_tar(reader.get());
    if (LibArchive::opened().archive_read_open_memory(reader.get(), bytes.constData(), std::size_t(bytes.size()))
        != ARCHIVE_OK)
        return QStringLiteral("The update is not an archive, or it is damaged: ")
            + QString::fromUtf8(LibArchive::opened().archive_error_string(reader.get()));
    const uid_t self = ::geteuid();
    archive_entry* entry = nullptr;
    int entries = 0;
    for (;;) {
        const int status = LibArchive::opened().archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return QStringLiteral("The update's archive is damaged: ")
                + QString::fromUtf8(LibArchive::opened().archive_error_string(reader.get()));
        ++entries;
        const char* raw = LibArchive::opened().archive_entry_pathname_utf8(entry);
        if (!raw)
            raw = LibArchive::opened().archive_entry_pathname(entry);
        const std::optional<QString> relative = updateTreeRelativePath(raw);
        const QString shown = QString::fromUtf8(raw ? raw : "");
        if (!relative)
            return QStringLiteral("The update's archive names a place outside the program's folder: ") + shown;
        if (LibArchive::opened().archive_entry_hardlink(entry) || LibArchive::opened().archive_entry_symlink(entry))
            return QStringLiteral("The update's archive holds a link: ") + shown;
        const la_int64_t owner = LibArchive::opened().archive_entry_uid(entry);
        if (owner != 0 && owner != la_int64_t(self))
            return QStringLiteral("The update's archive holds a file of another owner: ") + shown;
        const mode_t type = LibArchive::opened().archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            if (!updateTreeMakeFolders(into, *relative))
                return QStringLiteral("The update could not be unpacked: ") + shown;
            continue;
        }
        if (type != AE_IFREG || relative->isEmpty())
            return QStringLiteral("The update's archive holds a link or a special file: ") + shown;
        if (!updateTreeMakeFolders(into, QFileInfo(*relative).path() == QLatin1String(".") ? QString() : QFileInfo(*relative).path()))
            return QStringLiteral("The update could not be unpacked: ") + shown;
        if (auto error = updateTreeWriteFile(
                reader.get(), QDir(into).filePath(*relative), LibArchive::opened().archive_entry_perm(entry)))
            return error;
    }
    if (entries == 0)
        return QStringLiteral("The update's archive is empty.");
    return std::nullopt;
}

std::optional<QString> UpdateTree::install(const QString& staged, qint64 length, const QByteArray& signature,
                                           const QByteArray& publicKey, const QString& executable)
{
    const std::optional<QByteArray> bytes
        = pellandrine::UpdateInstaller::verifiedBytes(staged, length, signature, publicKey);
    if (!bytes)
        return QStringLiteral("The update could not be verified.");
    if (auto refused = refusal(executable))
        return refused;
    const std::optional<QString> tree = root(executable);
    // Beside the tree, so the exchange stays on one file system.
    const QFileInfo treeInfo(*tree);
    QByteArray pattern = QFile::encodeName(QDir(treeInfo.absolutePath()).filePath(u'.' + treeInfo.fileName()))
        + ".update-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return updateTreeError(QStringLiteral("making room for the new program"));
    const QString fresh = QFile::decodeName(pattern);
    // Until the swap the folder is ours alone (mkdtemp made it private) and holds only what we
    // unpacked into it, so all of it goes.
    const auto discard = [&](const QString& error) {
        QDir(fresh).removeRecursively();
        return std::optional<QString>(error);
    };
    if (auto error = unpack(*bytes, fresh))
        return discard(*error);
    const QFileInfo program(QDir(fresh).filePath(QStringLiteral("bin/") + QFileInfo(executable).fileName()));
    if (!program.isFile() || !program.isExecutable())
        return discard(QStringLiteral("The update does not hold the program bin/") + QFileInfo(executable).fileName());
    QString listError;
    const std::optional<pellandrine::InstallManifest> manifest = pellandrine::InstallManifest::read(fresh, listError);
    if (!manifest)
        return discard(QStringLiteral("The update is no release of ours: ") + listError + u'.');
    for (const QString& file : manifest->files()) {
        if (!QFileInfo(QDir(fresh).filePath(file)).isFile())
            return discard(QStringLiteral("The update's list of files names a file it does not hold: ") + file);
    }
    const QString keyFile = updateTreeKeyFile(executable);
    if (const QStringList strangers = manifest->strangers(fresh, {keyFile}); !strangers.isEmpty())
        return discard(QStringLiteral("The update holds a file its list of files does not name: ") + strangers.first());
    // A key put beside the program after the install stays, unless the release brings its own.
    const QString oldKey = QDir(*tree).filePath(keyFile);
    const QString newKey = QDir(fresh).filePath(keyFile);
    if (!QFileInfo::exists(newKey) && QFileInfo(oldKey).isFile() && !QFileInfo(oldKey).isSymLink()
        && (!QFile::copy(oldKey, newKey) || !QFile::setPermissions(newKey, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)))
        return discard(QStringLiteral("The update could not keep the key file ") + keyFile);
    // The tree's folder keeps the old one's permissions (mkdtemp made it private).
    struct stat old{};
    if (::stat(QFile::encodeName(*tree).constData(), &old) == 0)
        ::chmod(pattern.constData(), old.st_mode & 07777);
    updateTreeSyncFolder(fresh);
    // Asked again at the last moment: whatever was put in the folder while the update unpacked
    // must not go out with it.
    if (auto refused = refusal(executable))
        return discard(*refused);
    if (auto error = updateTreeExchange(fresh, *tree))
        return discard(*error);
    updateTreeSyncFolder(treeInfo.absolutePath());
    // The old folder, now at the fresh folder's name: only what its list names goes, so even a file
    // put there in the last moment stays (the next start tries again and logs what it keeps). A
    // program still running from it keeps its open files until it ends.
    updateTreeRemoveInstalled(fresh, keyFile);
    return std::nullopt;
}

} // namespace quorvelle
