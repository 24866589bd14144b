#pragma once

#include "platform/FolderWatch.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace quorvelle {

// FolderWatch on inotify. Nothing runs between two calls: the kernel queues the events and
// takeChanges drains them with one non-blocking read, so an idle watch costs one system call per
// refresh. Without inotify (no descriptor, the watch limit reached) every call reports everything.
class InotifyFolderWatch final : public FolderWatch {
public:
    // At most this many folders are watched; beyond it the caller lists everything each time.
    static constexpr qsizetype maxFolders = 4096;

    InotifyFolderWatch();
    ~InotifyFolderWatch() override;
    InotifyFolderWatch(const InotifyFolderWatch&) = delete;
    InotifyFolderWatch& operator=(const InotifyFolderWatch&) = delete;

    void watch(const QStringList& folders) override;
    [[nodiscard]] pellandrine::FolderChanges takeChanges() override;

private:
    void unwatch(int descriptor);
    // Drops what is known of a descriptor the kernel has already let go.
    void forget(int descriptor);

    int m_fd = -1;
    QHash<QString, int> m_descriptors;
    // Every path that reaches a folder: two paths to one folder (a link) share its descriptor.
    QHash<int, QStringList> m_folders;
    QSet<QString> m_changed;
    // Events may have been missed since the last call: the first call, a lost queue, a folder gone.
    bool m_lost = true;
    // Some wanted folder is not watched: every call reports everything.
    bool m_incomplete = false;
};

} // namespace quorvelle
