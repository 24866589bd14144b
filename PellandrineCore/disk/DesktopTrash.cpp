/*
 * Moves a held item into a freedesktop.org Trash on its own file system by renaming it between
 * open folders. The home Trash is tried first and a Trash on the item's volume second; the one
 * that opens supplies the descriptors of its files and info folders and the prefix to cut from
 * restore paths. The .trashinfo record is then written, which reserves a name, and the item is
 * renamed to that name, with numbered names tried while one is taken. A record whose item did not
 * follow is removed again, so the order of record, rename and clean-up has to stay.
 */
#include "DesktopTrash.h"

#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pellandrine {

namespace desktop_trash_detail {

// O_NOFOLLOW makes the open fail when the name is a link, and O_DIRECTORY when it is anything but
// a folder.
constexpr int kDesktopTrashFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
// Names in a folder stay below this, with room for ".trashinfo".
constexpr qsizetype kDesktopTrashNameLimit = 255 - 10;

// Owns one descriptor and closes it at the end of its life; -1 means none. Copying is deleted
// because two owners would close the same number twice, perhaps after it had been given to another
// file.
class DesktopTrashFd {
public:
    explicit DesktopTrashFd(int fd = -1)
        : m_fd(fd)
    {
    }
    DesktopTrashFd(DesktopTrashFd&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    DesktopTrashFd(const DesktopTrashFd&) = delete;
    DesktopTrashFd& operator=(const DesktopTrashFd&) = delete;
    DesktopTrashFd& operator=(DesktopTrashFd&& other) noexcept
    {
        // The old descriptor is handed to `other`, whose destructor closes it; assigning an object
        // to itself changes nothing.
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~DesktopTrashFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A folder of the user's in `parent`, made when missing: not a link, and nobody else may put
// anything in it.
DesktopTrashFd openOwnFolder(int parent, const char* name)
{
    // A name that already exists is accepted here; the checks on the opened folder decide whether
    // it is used.
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
        return DesktopTrashFd();
    DesktopTrashFd fd(::openat(parent, name, kDesktopTrashFolderFlags));
    struct stat info;
    // Asked of the open descriptor, so the answer is about the very folder that will be used. 022
    // holds the write bits of group and others: mode 0755 passes, 0775 does not (0775 & 022 is
    // 020).
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 022) != 0)
        return DesktopTrashFd();
    return fd;
}

struct DesktopTrashPlace {
    DesktopTrashFd files;
    DesktopTrashFd info;
    // The folder the restore paths are relative to; empty for absolute paths (the home Trash).
    QByteArray top;
};

bool openFilesAndInfo(int trash, DesktopTrashPlace& place)
{
    // Both descriptors are replaced, so one left over from a failed home attempt does not survive
    // into the volume attempt.
    place.files = openOwnFolder(trash, "files");
    place.info = openOwnFolder(trash, "info");
    return place.files.valid() && place.info.valid();
}

bool homeTrash(const QString& dataHome, dev_t device, DesktopTrashPlace& place)
{
    // The folder is made before the device check, since a missing one has no device to compare.
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return false;
    const DesktopTrashFd data(::open(PathBytes::encode(dataHome).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info;
    // A rename cannot cross file systems, so a data folder on another device than the item is
    // passed over.
    if (!data.valid() || ::fstat(data.get(), &info) != 0 || info.st_dev != device)
        return false;
    const DesktopTrashFd trash = openOwnFolder(data.get(), "Trash");
    return trash.valid() && openFilesAndInfo(trash.get(), place);
}

// Whether the folder is the top of its file system: its parent is on another one, or is itself.
bool isTopOfVolume(int folder)
{
    struct stat self;
    struct stat parent;
    return ::fstat(folder, &self) == 0 && ::fstatat(folder, "..", &parent, 0) == 0
        && (parent.st_dev != self.st_dev || parent.st_ino == self.st_ino);
}

bool volumeTrash(const HeldPath& item, DesktopTrashPlace& place)
{
    const auto& levels = item.levels();
    const dev_t device = levels.back().device;
    size_t top = levels.size() - 1;
    // Climbs from the item's folder while the device stays the same. With devices 1, 1, 2, 2 for
    // /, /media, /media/usb and /media/usb/a it goes from index 3 to 2, the top of the volume.
    while (top > 0 && levels[top - 1].device == device)
        --top;
    // At index 0 no held level above shows a change of device, so the folder itself is asked
    // through its "..".
    if (top == 0 && !isTopOfVolume(levels.front().fd))
        return false;
    const int topFd = levels[top].fd;
    const QByteArray uid = QByteArray::number(qulonglong(::geteuid()));
    // The administrator's shared Trash, when it is a real sticky folder, holds one folder per user.
    struct stat shared;
    bool placed = false;
    // The sticky bit keeps users from renaming or removing each other's folders in a shared one.
    if (::fstatat(topFd, ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX)) {
        const DesktopTrashFd sharedFd(::openat(topFd, ".Trash", kDesktopTrashFolderFlags));
        if (sharedFd.valid()) {
            const DesktopTrashFd own = openOwnFolder(sharedFd.get(), uid.constData());
            placed = own.valid() && openFilesAndInfo(own.get(), place);
        }
    }
    // Also reached when the shared Trash exists but the user's own folder in it could not be
    // opened.
    if (!placed) {
        const DesktopTrashFd own = openOwnFolder(topFd, (QByteArrayLiteral(".Trash-") + uid).constData());
        placed = own.valid() && openFilesAndInfo(own.get(), place);
    }
    if (placed) {
        // With its closing slash the prefix leaves a relative path when cut off: "/media/usb/"
        // turns "/media/usb/a/b.txt" into "a/b.txt".
        place.top = PathBytes::encode(levels[top].path);
        if (!place.top.endsWith('/'))
            place.top += '/';
    }
    return placed;
}

// "name", then "name.2.ext", "name.3.ext" for the next ones, cut to what a folder allows.
QByteArray candidateName(const QByteArray& name, int attempt)
{
    // At most 245 - 12 = 233 bytes are kept, which leaves room for the number; the longest that
    // move() asks for is ".999".
    QByteArray base = name.left(kDesktopTrashNameLimit - 12);
    if (attempt == 1)
        return name.size() <= kDesktopTrashNameLimit ? name : base;
    const qsizetype dot = base.lastIndexOf('.');
    const QByteArray number = '.' + QByteArray::number(attempt);
    // A dot at index 0 starts a hidden name, not an extension: ".profile" becomes ".profile.2",
    // while "a.txt" becomes "a.2.txt".
    return dot > 0 ? base.left(dot) + number + base.mid(dot) : base + number;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    // A write may take just part of the bytes, so the loop goes on from where the last one stopped
    // and repeats one that a signal interrupted.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

} // namespace desktop_trash_detail

bool DesktopTrash::move(const HeldPath& item, const QString& dataHome, const QDateTime& now)
{
    using namespace desktop_trash_detail;
    struct stat itemInfo;
    // The empty test has to come first, because the code after it uses the last level. A link is
    // looked at as itself, so its target need not exist.
    if (item.levels().empty() || ::fstatat(item.folder(), item.name().constData(), &itemInfo, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    DesktopTrashPlace place;
    const dev_t device = item.levels().back().device;
    if (!homeTrash(dataHome, device, place) && !volumeTrash(item, place))
        return false;

    QByteArray original = PathBytes::encode(item.levels().back().path);
    if (!original.endsWith('/'))
        original += '/';
    original += item.name();
    if (!place.top.isEmpty())
        original = original.mid(place.top.size());
    // Encoding keeps the slashes and turns "a b" into "a%20b"; a line break in a name becomes
    // "%0A" and cannot start a new line in the record.
    const QByteArray info = QByteArrayLiteral("[Trash Info]\nPath=") + original.toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=") + now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + QByteArrayLiteral("\n");

    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QByteArray name = candidateName(item.name(), attempt);
        const QByteArray infoName = name + QByteArrayLiteral(".trashinfo");
        // The information first, made exclusively: it claims the name in the Trash.
        const int infoFd = ::openat(place.info.get(), infoName.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (infoFd < 0) {
            // A taken name leads to the next number; another error ends the move.
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = writeAll(infoFd, info);
        ::close(infoFd);
        if (!written) {
            ::unlinkat(place.info.get(), infoName.constData(), 0);
            return false;
        }
        // Renamed from the folder that was walked: never through a path that could have changed.
        int renamed = ::renameat2(item.folder(), item.name().constData(), place.files.get(), name.constData(),
                                  RENAME_NOREPLACE);
        if (renamed != 0 && errno == EINVAL) {
            // A file system without the no-replace rename: look first.
            struct stat taken;
            // Setting EEXIST lets the code below treat a name found here like one refused by the
            // no-replace rename.
            if (::fstatat(place.files.get(), name.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
                errno = EEXIST;
            else
                renamed = ::renameat(item.folder(), item.name().constData(), place.files.get(), name.constData());
        }
        if (renamed == 0)
            return true;
        // Kept before the clean-up, because unlinkat may change errno.
        const int error = errno;
        ::unlinkat(place.info.get(), infoName.constData(), 0);
        // EEXIST here means that something in the files folder holds the name without a record of
        // its own, so the next number is tried.
        if (error != EEXIST)
            return false;
    }
    return false;
}

} // namespace pellandrine
