/*
 * Checks which mounted file systems are offered as something to scan, and under which title. A
 * table tests the decision and the title for one mount at a time; a separate test passes a whole
 * mount list and checks its order and the removal of repeats.
 */
#include <PellandrineCore/disk/VolumeSource.h>

#include <gtest/gtest.h>

using pellandrine::VolumeSource;
using Mount = VolumeSource::Mount;

namespace {

// The title is checked for refused mounts too, so it must not depend on whether the mount is
// offered.
struct VolumeSourceCase {
    const char* name;
    Mount mount;
    bool offered;
    const char* title;
};

class VolumeSourceRule : public testing::TestWithParam<VolumeSourceCase> { };

TEST_P(VolumeSourceRule, OffersOnlyVolumesThatHoldFiles)
{
    const VolumeSourceCase& c = GetParam();
    EXPECT_EQ(VolumeSource::isOffered(c.mount), c.offered);
    EXPECT_EQ(VolumeSource::titleOf(c.mount), QString::fromUtf8(c.title));
}

// Rows that leave out the trailing flags use the defaults of Mount, which must be the accepting
// ones, since "root" is offered without them. A label of blanks counts as none, and the title is
// then the last part of the path, even with a trailing slash: "/mnt/data/" gives "data". The row
// names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, VolumeSourceRule,
    testing::Values(
        VolumeSourceCase { "root", { "/", "", "ext4", "/dev/sda2" }, true, "Computer" },
        VolumeSourceCase { "labelWins", { "/run/media/ann/3A1F-22C0", "Backup", "exfat", "/dev/sdb1" }, true, "Backup" },
        VolumeSourceCase { "blankLabelGivesMountName", { "/mnt/data/", "  ", "xfs", "/dev/sdc1" }, true, "data" },
        VolumeSourceCase { "networkShare", { "/mnt/nas", "", "cifs", "//nas/share" }, true, "nas" },
        VolumeSourceCase { "notReady", { "/mnt/usb", "Stick", "vfat", "/dev/sdd1", false }, false, "Stick" },
        VolumeSourceCase { "notReadableByTheUser", { "/mnt/other", "", "ext4", "/dev/sde1", true, true, false }, false, "other" },
        VolumeSourceCase { "fileBoundIntoContainer", { "/etc/hosts", "", "ext4", "/dev/sda2", true, false }, false, "hosts" },
        VolumeSourceCase { "proc", { "/proc", "", "proc", "proc" }, false, "proc" },
        VolumeSourceCase { "sysfs", { "/sys", "", "sysfs", "sysfs" }, false, "sys" },
        VolumeSourceCase { "cgroup", { "/sys/fs/cgroup", "", "cgroup2", "cgroup2" }, false, "cgroup" },
        VolumeSourceCase { "tmpfs", { "/tmp", "", "tmpfs", "tmpfs" }, false, "tmp" },
        VolumeSourceCase { "devtmpfs", { "/dev", "", "devtmpfs", "udev" }, false, "dev" },
        VolumeSourceCase { "containerLayer", { "/", "", "overlay", "overlay" }, false, "Computer" },
        VolumeSourceCase { "snapImage", { "/snap/core22/1122", "", "squashfs", "/dev/loop3" }, false, "1122" },
        VolumeSourceCase { "bootPartition", { "/boot/efi", "", "vfat", "/dev/sda1" }, false, "efi" },
        VolumeSourceCase { "sessionRuntimeMount", { "/run/user/1000/doc", "", "fuse", "portal" }, false, "doc" },
        VolumeSourceCase { "desktopHelperMount", { "/home/ann/.gvfs", "", "fuse.gvfsd-fuse", "gvfsd-fuse" }, false, ".gvfs" }),
    [](const testing::TestParamInfo<VolumeSourceCase>& info) { return std::string(info.param.name); });

// A file system is recognised by its device together with its subvolume, and the first mount of it
// wins. "/data" stays because its subvolume differs from that of "/", while "/srv/root-again"
// repeats "/" and "/var/home" repeats "/home".
TEST(VolumeSourceList, KeepsTheMountOrderAndEachFileSystemOnce)
{
    const QList<Mount> mounts {
        { "/", "", "btrfs", "/dev/nvme0n1p2", true, true, true, "/@" },
        { "/proc", "", "proc", "proc" },
        // A second subvolume of the same device: a file system of its own, which a scan of the
        // computer passes over as a mount.
        { "/data", "", "btrfs", "/dev/nvme0n1p2", true, true, true, "/@data" },
        // The first subvolume bound elsewhere again.
        { "/srv/root-again", "", "btrfs", "/dev/nvme0n1p2", true, true, true, "/@" },
        { "/home", "", "ext4", "/dev/sda1" },
        { "/var/home", "", "ext4", "/dev/sda1" },
        { "/run/media/ann/Backup", "Backup", "ext4", "/dev/sdb1" },
        { "/mnt/archive", "Archive", "btrfs", "/dev/sdc1" },
    };
    // List equality also compares positions, so this fixes the order as well as the contents.
    const QList<VolumeSource> expected {
        { "/", "Computer" },
        { "/data", "data" },
        { "/home", "home" },
        { "/run/media/ann/Backup", "Backup" },
        { "/mnt/archive", "Archive" },
    };
    EXPECT_EQ(VolumeSource::offered(mounts), expected);
    EXPECT_TRUE(VolumeSource::offered({}).isEmpty());
}

} // namespace
