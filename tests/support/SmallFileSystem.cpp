/*
 * Gives a test a folder in which writes can be made to fail. The constructor tries to mount a
 * tmpfs and records the outcome in m_mounted, on which the other methods branch: they fill or
 * remount the tmpfs, or else change the process's file-size limit or the folders' modes.
 * makeRoom() undoes fill() and makeWritable() undoes makeReadOnly(); the destructor runs both.
 */
#include "SmallFileSystem.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr char kFiller[] = "/.filler";

QByteArray smallFileSystemNative(const QString& path)
{
    return QFile::encodeName(path);
}

// The folder and every folder below it.
QStringList smallFileSystemFolders(const QString& root)
{
    QStringList folders{root};
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders.append(it.next());
    return folders;
}

} // namespace

SmallFileSystem::SmallFileSystem(const QString& folder)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    // A write beyond RLIMIT_FSIZE would end the process by SIGXFSZ; ignored, it fails with EFBIG.
    ::signal(SIGXFSZ, SIG_IGN);
    // A refused mount, as in a container without the privilege, leaves m_mounted false and the
    // fallback in use.
    if (::geteuid() == 0)
        m_mounted = ::mount("tmpfs", smallFileSystemNative(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=1m,mode=0700")
                    == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    // Writable comes first: on a read-only mount makeRoom() could not unlink the filler.
    makeWritable();
    makeRoom();
    if (m_mounted)
        ::umount2(smallFileSystemNative(m_folder).constData(), MNT_DETACH);
}

void SmallFileSystem::fill()
{
    if (!m_mounted) {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        struct rlimit none = m_limit;
        // The hard limit stays as it was, so makeRoom() can raise the soft one again without
        // privileges.
        none.rlim_cur = 0;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
        m_limited = true;
        return;
    }
    const int fd = ::open(smallFileSystemNative(m_folder + kFiller).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                          0600);
    ASSERT_GE(fd, 0);
    static const QByteArray chunk(4096, 'x');
    ssize_t step = 0;
    // The 1 MiB mount holds at most 256 chunks of 4096 bytes, so a write soon fails and ends the
    // loop.
    do {
        step = ::write(fd, chunk.constData(), size_t(chunk.size()));
    } while (step > 0);
    // Whatever is left is less than a block: one byte at a time takes it.
    while (::write(fd, "x", 1) == 1) {
    }
    // close() may change errno, so the last write's error is kept first.
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(error, ENOSPC);
}

void SmallFileSystem::makeRoom()
{
    if (m_limited) {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        m_limited = false;
    }
    if (m_mounted)
        ::unlink(smallFileSystemNative(m_folder + kFiller).constData());
}

void SmallFileSystem::makeReadOnly()
{
    // The kernel refuses this remount with EBUSY while a file there is open for writing.
    if (m_mounted)
        ASSERT_EQ(::mount(nullptr, smallFileSystemNative(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                  0)
            << std::strerror(errno);
    else
        for (const QString& folder : smallFileSystemFolders(m_folder))
            ASSERT_EQ(::chmod(smallFileSystemNative(folder).constData(), 0555), 0);
}

void SmallFileSystem::makeWritable()
{
    if (m_mounted)
        ::mount(nullptr, smallFileSystemNative(m_folder).constData(), nullptr, MS_REMOUNT, "size=1m,mode=0700");
    else
        for (const QString& folder : smallFileSystemFolders(m_folder))
            ::chmod(smallFileSystemNative(folder).constData(), 0700);
}

} // namespace testing_support
