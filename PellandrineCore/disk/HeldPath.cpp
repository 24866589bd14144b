/*
 * Walks from an anchor folder down to an item by opening one folder at a time relative to the one
 * before, and keeps the descriptors in a list that the object owns. walk() sets each folder name
 * in turn and calls enter(), which opens it and appends a level; the last name is only stored, not
 * opened. Moving hands the descriptors over, and destruction closes them.
 */
#include "HeldPath.h"

#include "DiskLayout.h"

#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pellandrine {

namespace {

constexpr int kHeldPathFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

} // namespace

std::optional<HeldPath> HeldPath::walk(const QString& path, const QString& anchor)
{
    const QString cleanPath = QDir::cleanPath(path);
    const QString cleanAnchor = QDir::cleanPath(anchor);
    if (!cleanAnchor.startsWith(QLatin1Char('/')) || cleanPath == cleanAnchor
        || !DiskLayout::isAtOrBelow(cleanPath, cleanAnchor))
        return std::nullopt;
    // With anchor "/home/u" and path "/home/u/a/b.txt" this leaves "a/b.txt": "a" is entered and
    // "b.txt" becomes the name. The root already ends in its slash, so only one character is cut
    // there.
    const QString below = cleanAnchor == QLatin1String("/") ? cleanPath.mid(1) : cleanPath.mid(cleanAnchor.size() + 1);
    const QStringList names = below.split(QLatin1Char('/'));

    HeldPath held;
    const int anchorFd = ::open(PathBytes::encode(cleanAnchor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (anchorFd < 0)
        return std::nullopt;
    struct stat info;
    // Closed by hand because the descriptor is not yet in the list that the destructor closes.
    if (::fstat(anchorFd, &info) != 0) {
        ::close(anchorFd);
        return std::nullopt;
    }
    held.m_levels.push_back({anchorFd, cleanAnchor, info.st_dev});
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        held.m_name = PathBytes::encode(names[i]);
        if (!held.enter())
            return std::nullopt;
    }
    held.m_name = PathBytes::encode(names.last());
    return held;
}

HeldPath::HeldPath(HeldPath&& other) noexcept
    : m_levels(std::move(other.m_levels))
    , m_name(std::move(other.m_name))
{
    // The list must end up empty, or the old object's destructor would close descriptors that now
    // belong to this one. folder() and path() need a level, so they must not be called on the
    // moved-from object.
    other.m_levels.clear();
}

HeldPath& HeldPath::operator=(HeldPath&& other) noexcept
{
    if (this != &other) {
        close();
        m_levels = std::move(other.m_levels);
        m_name = std::move(other.m_name);
        other.m_levels.clear();
    }
    return *this;
}

HeldPath::~HeldPath()
{
    close();
}

void HeldPath::close()
{
    for (const Level& level : m_levels)
        ::close(level.fd);
    m_levels.clear();
}

QString HeldPath::path() const
{
    return DiskLayout::join(m_levels.back().path, PathBytes::decode(m_name));
}

bool HeldPath::enter()
{
    // Only a single plain name may pass, since "..", or a slash inside the name, could lead out of
    // the held folder or through a link.
    if (m_name.isEmpty() || m_name == "." || m_name == ".." || m_name.contains('/'))
        return false;
    // O_NOFOLLOW refuses a link in the item's place; O_DIRECTORY anything else that is no folder.
    const int fd = ::openat(folder(), m_name.constData(), kHeldPathFolderFlags);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    // path() is evaluated before the level is added, so it still joins the parent's path and the
    // name.
    m_levels.push_back({fd, path(), info.st_dev});
    return true;
}

} // namespace pellandrine
