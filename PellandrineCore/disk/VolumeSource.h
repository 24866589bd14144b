#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// A mounted volume that Disk Doctor offers as a scan source: its mount point and the title the
// sources menu shows. The system's mount table also lists the kernel's and the runtime's virtual
// file systems, read-only images and files bound into containers; only volumes a person keeps
// files on are offered.
struct VolumeSource {
    // One line of the mount table, as the platform reports it.
    struct Mount {
        QString rootPath;
        // The file system's label; empty when it has none or it cannot be read.
        QString label;
        QByteArray fileSystemType;
        QByteArray device;
        // Mounted and answering.
        bool isReady = true;
        // The mount point is a folder (a file bound over a file is not a volume).
        bool isFolder = true;
        // The user may list the mount point's folder.
        bool isReadable = true;
        // The part of the device mounted there: a btrfs subvolume ("/@data"), empty for a file
        // system that has no parts. Two subvolumes of one device are two file systems to a user.
        QByteArray subvolume = {};
    };

    QString path;
    QString title;

    friend bool operator==(const VolumeSource&, const VolumeSource&) = default;

    // The title of the root file system, whose mount point has no last component.
    static constexpr const char* rootTitle = "Computer";

    // Whether `mount` holds a person's files: ready, a folder the user can list, of a file system that stores files
    // (not proc, sysfs, tmpfs, cgroup, overlay, squashfs, ...), and not mounted inside the
    // system's own runtime folders (removable media under /run/media are offered).
    [[nodiscard]] static bool isOffered(const Mount& mount);
    // The label, else the mount point's last component ("/" is "Computer").
    [[nodiscard]] static QString titleOf(const Mount& mount);
    // The offered mounts in the given order, each file system once (the first of its mount points):
    // a device mounted again, or bound elsewhere, is the same volume; each subvolume is its own.
    [[nodiscard]] static QList<VolumeSource> offered(const QList<Mount>& mounts);
};

} // namespace pellandrine
