#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pellandrine {

// One log of another tool opened for reading by windows. Only a regular file is opened: not a
// symbolic link, and not a FIFO or device that replaced the log after it was listed (opening
// never blocks). Closed when the reader goes.
class LogReader {
public:
    explicit LogReader(const QString& url);
    ~LogReader();
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    // The size when opened.
    [[nodiscard]] qint64 size() const { return m_size; }
    // Which file this is: a log replaced by another file under the same name has another identity.
    [[nodiscard]] quint64 device() const { return m_device; }
    [[nodiscard]] quint64 inode() const { return m_inode; }

    // Reads up to `length` bytes at `offset` to `into`, stopping early at the end of the file;
    // the count read, or -1 on an error.
    [[nodiscard]] qint64 read(char* into, qint64 offset, qint64 length) const;
    // The same into a new array; empty on an error.
    [[nodiscard]] QByteArray read(qint64 offset, qint64 length) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace pellandrine
