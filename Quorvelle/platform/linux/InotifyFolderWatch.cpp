#include "InotifyFolderWatch.h"

#include <QtCore/QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace quorvelle {

namespace {

// What changes a folder's logs: a file written and closed or still growing, created, moved in or
// out, removed, its times changed; and the folder itself going.
constexpr uint32_t kInotifyFolderEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE
    | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

InotifyFolderWatch::InotifyFolderWatch()
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

InotifyFolderWatch::~InotifyFolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void InotifyFolderWatch::unwatch(int descriptor)
{
    ::inotify_rm_watch(m_fd, descriptor);
    forget(descriptor);
}

void InotifyFolderWatch::forget(int descriptor)
{
    for (const QString& path : m_folders.take(descriptor))
        m_descriptors.remove(path);
}

void InotifyFolderWatch::watch(const QStringList& folders)
{
    if (m_fd < 0)
        return;
    const QSet<QString> wanted(folders.cbegin(), folders.cend());
    m_incomplete = false;
    if (wanted.size() > maxFolders) {
        for (const int descriptor : m_folders.keys())
            unwatch(descriptor);
        m_incomplete = true;
        return;
    }
    for (const int descriptor : m_folders.keys()) {
        QStringList& paths = m_folders[descriptor];
        for (auto path = paths.begin(); path != paths.end();) {
            if (wanted.contains(*path)) {
                ++path;
                continue;
            }
            m_descriptors.remove(*path);
            path = paths.erase(path);
        }
        if (paths.isEmpty())
            unwatch(descriptor);
    }
    for (const QString& folder : wanted) {
        if (m_descriptors.contains(folder))
            continue;
        const int descriptor = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kInotifyFolderEvents);
        if (descriptor < 0) {
            // Gone already: listed once more, and no longer asked for. Anything else (the
            // system's watch limit): everything is listed every time.
            if (errno == ENOENT || errno == ENOTDIR)
                m_lost = true;
            else
                m_incomplete = true;
            continue;
        }
        // Two paths to one folder share a descriptor, and both stay known: keeping only one would
        // make the other look new, and be listed again, at every refresh.
        m_descriptors.insert(folder, descriptor);
        m_folders[descriptor].append(folder);
        m_changed.insert(folder);
    }
}

pellandrine::FolderChanges InotifyFolderWatch::takeChanges()
{
    if (m_fd < 0)
        return pellandrine::FolderChanges::all();
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                m_lost = true;
                continue;
            }
            const auto folder = m_folders.constFind(event->wd);
            if (folder == m_folders.constEnd())
                continue;
            for (const QString& path : *folder)
                m_changed.insert(path);
            // The kernel dropped the watch: the folder is gone or moved, and its parent's own
            // event lists the parent again.
            if (event->mask & IN_IGNORED)
                forget(event->wd);
        }
    }
    pellandrine::FolderChanges changes = m_lost || m_incomplete
        ? pellandrine::FolderChanges::all()
        : pellandrine::FolderChanges::only(std::move(m_changed));
    m_changed.clear();
    m_lost = false;
    return changes;
}

} // namespace quorvelle
