#include "ProcListeningPorts.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace pellandrine {

namespace {

// Listening, in the kernel's numbering of TCP states.
constexpr QByteArrayView kProcListeningState = "0A";
// A table is one short line per socket; this bounds a table of tens of thousands.
constexpr qint64 kProcListeningTableLimit = 64 * 1024 * 1024;

std::optional<quint64> procListeningHex(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint64(digit);
    }
    return value;
}

std::optional<quint64> procListeningDecimal(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + quint64(c - '0');
    }
    return value;
}

QByteArray procListeningReadFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit);
}

bool procListeningIsNumber(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

} // namespace

QList<ProcListeningPorts::Socket> ProcListeningPorts::parseTable(QByteArrayView table)
{
    QList<Socket> sockets;
    qsizetype start = 0;
    while (start < table.size()) {
        qsizetype end = table.indexOf('\n', start);
        if (end < 0)
            end = table.size();
        const QByteArrayView line = table.sliced(start, end - start);
        start = end + 1;

        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
        QByteArrayView fields[10];
        int count = 0;
        qsizetype at = 0;
        while (count < 10 && at < line.size()) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
                ++at;
            const qsizetype begin = at;
            while (at < line.size() && line[at] != ' ' && line[at] != '\t')
                ++at;
            if (at > begin)
                fields[count++] = line.sliced(begin, at - begin);
        }
        if (count < 10 || fields[3] != kProcListeningState)
            continue;
        const QByteArrayView local = fields[1];
        const qsizetype colon = local.lastIndexOf(':');
        if (colon < 0 || local.size() - colon - 1 != 4)
            continue;
        const auto port = procListeningHex(local.sliced(colon + 1));
        const auto inode = procListeningDecimal(fields[9]);
        const auto uid = procListeningDecimal(fields[7]);
        if (!port || !inode || !uid || *port == 0 || *inode == 0 || *uid > 0xFFFFFFFFu)
            continue;
        sockets.append({int(*port), *inode, quint32(*uid)});
    }
    return sockets;
}

QList<ListeningPort> ProcListeningPorts::read(const QString& procRoot, quint32 uid)
{
    QHash<quint64, int> wanted;
    for (const char* table : {"/net/tcp", "/net/tcp6"})
        for (const Socket& socket : parseTable(procListeningReadFile(procRoot + QLatin1String(table),
                                                                     kProcListeningTableLimit)))
            if (uid == 0 || socket.uid == uid)
                wanted.insert(socket.inode, socket.port);
    if (wanted.isEmpty())
        return {};

    const QByteArray root = QFile::encodeName(procRoot);
    std::vector<long> pids;
    if (DIR* dir = ::opendir(root.constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (procListeningIsNumber(entry->d_name))
                pids.push_back(std::strtol(entry->d_name, nullptr, 10));
        ::closedir(dir);
    }
    // lsof lists by process number; the first process seen keeps a shared port.
    std::sort(pids.begin(), pids.end());

    QList<ListeningPort> seen;
    QSet<quint64> found;
    char link[64];
    for (const long pid : pids) {
        if (found.size() == wanted.size())
            break;
        const QByteArray folder = root + '/' + QByteArray::number(qlonglong(pid));
        const QByteArray fdFolder = folder + "/fd";
        DIR* dir = ::opendir(fdFolder.constData());
        if (!dir)
            continue;
        QList<int> ports;
        while (const dirent* entry = ::readdir(dir)) {
            if (!procListeningIsNumber(entry->d_name))
                continue;
            const QByteArray path = fdFolder + '/' + entry->d_name;
            const ssize_t length = ::readlink(path.constData(), link, sizeof link - 1);
            // "socket:[12345]"
            if (length < 10 || std::string_view(link, 8) != "socket:[" || link[length - 1] != ']')
                continue;
            const auto inode = procListeningDecimal(QByteArrayView(link + 8, length - 9));
            if (!inode)
                continue;
            const auto it = wanted.constFind(*inode);
            if (it == wanted.cend())
                continue;
            found.insert(*inode);
            ports.append(it.value());
        }
        ::closedir(dir);
        if (ports.isEmpty())
            continue;
        const QString name = QString::fromUtf8(procListeningReadFile(QFile::decodeName(folder + "/comm"), 256)).trimmed();
        std::sort(ports.begin(), ports.end());
        for (const int port : std::as_const(ports))
            seen.append({port, name});
    }
    return ListeningPort::select(seen);
}

} // namespace pellandrine
