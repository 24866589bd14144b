/*
 * Reduces the mount table to the volumes offered for scanning. A mount first has to pass
 * isOffered, which looks at its state, its file system type and its place in the tree. Those left
 * are then cut down to one per file system, and the first in the given order supplies both path
 * and title.
 */
#include "VolumeSource.h"

#include <PellandrineCore/store/PathName.h>

#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace pellandrine {

namespace {

// File systems that store no one's files: the kernel's views, memory-backed folders, container
// layers, read-only package images and the desktop's own helper mounts.
const QSet<QByteArray>& volumeSourceVirtualTypes()
{
    static const QSet<QByteArray> types {
        "proc", "sysfs", "tmpfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "overlay", "squashfs",
        "securityfs", "debugfs", "tracefs", "pstore", "bpf", "configfs", "fusectl", "mqueue", "hugetlbfs",
        "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "ramfs", "selinuxfs", "nfsd",
        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse", "none", "",
    };
    return types;
}

bool volumeSourceIsUnder(const QString& path, const QString& folder)
{
    // The added slash compares whole path components: /dev/shm is under /dev, while /devices is
    // not.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

bool VolumeSource::isOffered(const Mount& mount)
{
    if (!mount.isReady || !mount.isFolder || !mount.isReadable || mount.rootPath.isEmpty())
        return false;
    // Types are compared whole, so a fuse type that is not listed, such as fuse.sshfs, passes this
    // check.
    if (volumeSourceVirtualTypes().contains(mount.fileSystemType))
        return false;
    static const QStringList systemFolders { QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                             QStringLiteral("/snap"), QStringLiteral("/boot") };
    for (const QString& folder : systemFolders) {
        if (volumeSourceIsUnder(mount.rootPath, folder))
            return false;
    }
    // The runtime folder holds the session's private mounts; the removable media live under it.
    return !volumeSourceIsUnder(mount.rootPath, QStringLiteral("/run"))
           || mount.rootPath.startsWith(QStringLiteral("/run/media/"));
}

QString VolumeSource::titleOf(const Mount& mount)
{
    if (!mount.label.trimmed().isEmpty())
        return shownName(mount.label);
    // The root is named by its title, not "/".
    const QString last = lastPathComponent(mount.rootPath);
    return last.isEmpty() || last == QLatin1String("/") ? QString::fromLatin1(rootTitle) : shownName(last);
}

QList<VolumeSource> VolumeSource::offered(const QList<Mount>& mounts)
{
    QList<VolumeSource> sources;
    QSet<QPair<QByteArray, QByteArray>> fileSystems;
    for (const Mount& mount : mounts) {
        // Refused mounts are dropped before their key is recorded. A device mounted first at /boot
        // and again at /mnt/data is therefore still offered, at the second place.
        if (!isOffered(mount))
            continue;
        // Without a device name there is nothing to recognise a repeated mount by, so such mounts
        // are all kept.
        if (!mount.device.isEmpty()) {
            const QPair<QByteArray, QByteArray> key{mount.device, mount.subvolume};
            if (fileSystems.contains(key))
                continue;
            fileSystems.insert(key);
        }
        sources.append({ mount.rootPath, titleOf(mount) });
    }
    return sources;
}

} // namespace pellandrine
