#include "SmallFile.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellandrine {

SmallFile SmallFile::read(const QString& path, qint64 maxBytes)
{
    const auto failed = [](const QString& why) { return SmallFile{State::unreadable, {}, why}; };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return failed(QStringLiteral("not a regular file"));
    }
    if (status.st_size > maxBytes) {
        ::close(fd);
        return failed(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return failed(QString::fromLocal8Bit(std::strerror(error)));
        }
        if (got == 0)
            break;
        // The file may grow after the size was taken.
        if (bytes.size() + got > maxBytes) {
            ::close(fd);
            return failed(QStringLiteral("larger than %1 bytes").arg(maxBytes));
        }
        bytes.append(buffer, got);
    }
    ::close(fd);
    return {State::read, bytes, {}};
}

} // namespace pellandrine
