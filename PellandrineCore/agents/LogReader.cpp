/*
 * Opens one log, keeps its descriptor with the size and identity taken at that moment, and serves
 * reads at given offsets until destruction closes it. A failed open leaves the descriptor at -1,
 * so reads then give an error or no bytes.
 */
#include "LogReader.h"

#include <QtCore/QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellandrine {

LogReader::LogReader(const QString& url)
{
    const int fd = ::open(QFile::encodeName(url).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat info {};
    // Asked of the open descriptor rather than the path, so the file checked is the file read
    // later.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = info.st_size;
    m_device = info.st_dev;
    m_inode = info.st_ino;
}

LogReader::~LogReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 LogReader::read(char* into, qint64 offset, qint64 length) const
{
    if (m_fd < 0 || offset < 0 || length < 0)
        return -1;
    qint64 done = 0;
    while (done < length) {
        // A read may give less than asked: if 100 bytes at 500 yield 60, the next turn asks for 40
        // at 560.
        const ssize_t got = ::pread(m_fd, into + done, size_t(length - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

QByteArray LogReader::read(qint64 offset, qint64 length) const
{
    if (length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    const qint64 got = read(bytes.data(), offset, length);
    if (got < 0)
        return {};
    bytes.truncate(got);
    return bytes;
}

} // namespace pellandrine
