/*
 * Finds which process listens on which port by joining two views of the kernel: the socket tables
 * give port, user and inode, and the descriptor links of each process give the inodes it holds.
 * `read` first drops remembered sockets that are gone, then confirms the known owners, and walks
 * all processes only for sockets still without one. The result is ordered by process number before
 * it goes to `ListeningPort::select`, which keeps the first process per port. The `Owners` passed
 * in carry the state from one read to the next.
 */
#include "ProcListeningPorts.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <cstdlib>
#include <iterator>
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
    // Sixteen hex digits fill 64 bits exactly, so the sum below cannot overflow.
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
    // Nineteen digits stay below 10^19, which 64 bits hold; a twentieth could overflow.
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

// A file that cannot be opened reads as empty, which the callers take as no sockets or no name.
QByteArray procListeningReadFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit);
}

// Picks out process folders and descriptors, and passes over ".", ".." and names such as "self".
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
        // Moved on before the checks, so that each `continue` below goes to the next line.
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
            // Blanks at the end of a line leave an empty run, which is not counted as a field.
            if (at > begin)
                fields[count++] = line.sliced(begin, at - begin);
        }
        // This also drops the header, whose fourth word is no state number.
        if (count < 10 || fields[3] != kProcListeningState)
            continue;
        const QByteArrayView local = fields[1];
        const qsizetype colon = local.lastIndexOf(':');
        // The port is four hex digits after the address: "0100007F:1F90" is port 8080.
        if (colon < 0 || local.size() - colon - 1 != 4)
            continue;
        const auto port = procListeningHex(local.sliced(colon + 1));
        const auto inode = procListeningDecimal(fields[9]);
        const auto uid = procListeningDecimal(fields[7]);
        // Inode 0 leads to no descriptor, so no owner could be found for it. The limit on the user
        // lets it be narrowed to 32 bits without loss.
        if (!port || !inode || !uid || *port == 0 || *inode == 0 || *uid > 0xFFFFFFFFu)
            continue;
        sockets.append({int(*port), *inode, quint32(*uid)});
    }
    return sockets;
}

QList<ListeningPort> ProcListeningPorts::read(const QString& procRoot, quint32 uid, Owners* owners)
{
    // Keyed by inode, the one value that the descriptor links share with the tables. IPv4 and IPv6
    // sockets on one port are separate entries here.
    QHash<quint64, int> wanted;
    for (const char* table : {"/net/tcp", "/net/tcp6"})
        for (const Socket& socket : parseTable(procListeningReadFile(procRoot + QLatin1String(table),
                                                                     kProcListeningTableLimit)))
            if (uid == 0 || socket.uid == uid)
                wanted.insert(socket.inode, socket.port);
    // Without `owners` nothing is remembered, so every wanted socket needs the walk through the
    // processes.
    Owners scratch;
    Owners& known = owners ? *owners : scratch;
    ++known.reads;
    // Done before the early return, so that empty tables clear the memory too. An inode number can
    // be used again, and a stale entry would then name the wrong owner.
    for (auto it = known.sockets.begin(); it != known.sockets.end();)
        it = wanted.contains(it.key()) ? std::next(it) : known.sockets.erase(it);
    if (wanted.isEmpty())
        return {};

    const QByteArray root = QFile::encodeName(procRoot);
    // The sockets among `inodes` that the process holds.
    const auto holds = [&root](long pid, const QHash<quint64, int>& inodes) {
        QSet<quint64> held;
        const QByteArray fdFolder = root + '/' + QByteArray::number(qlonglong(pid)) + "/fd";
        DIR* dir = ::opendir(fdFolder.constData());
        if (!dir)
            return held;
        char link[64];
        while (const dirent* entry = ::readdir(dir)) {
            if (!procListeningIsNumber(entry->d_name))
                continue;
            const QByteArray path = fdFolder + '/' + entry->d_name;
            // `readlink` adds no terminating null, so all checks go by `length`. The shortest
            // match, with one digit, has 10 characters; testing that first also catches the -1 of
            // a failure before `link` is looked at.
            const ssize_t length = ::readlink(path.constData(), link, sizeof link - 1);
            // "socket:[12345]"
            if (length < 10 || std::string_view(link, 8) != "socket:[" || link[length - 1] != ']')
                continue;
            // The digits lie between the 8 characters in front and the closing bracket: a link of
            // 14 characters has 5.
            const auto inode = procListeningDecimal(QByteArrayView(link + 8, length - 9));
            if (inode && inodes.contains(*inode))
                held.insert(*inode);
        }
        ::closedir(dir);
        return held;
    };
    const auto nameOf = [&root](long pid) {
        const QByteArray path = root + '/' + QByteArray::number(qlonglong(pid)) + "/comm";
        // The kernel ends the name with a line feed, which `trimmed` takes off.
        return QString::fromUtf8(procListeningReadFile(QFile::decodeName(path), 256)).trimmed();
    };

    // What the last read learnt: an owner still holding its socket keeps it; a socket no process
    // was seen holding is looked for again only now and then.
    QHash<quint64, int> unknown;
    // Grouped by process, so that each known owner's descriptor folder is read once, however many
    // sockets it holds.
    QHash<long, QHash<quint64, int>> toConfirm;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        // A socket found without an owner at read 5 is looked for again at read 17; until then it
        // is in neither map and gives no entry in the result.
        const auto cached = known.sockets.constFind(it.key());
        if (cached == known.sockets.cend())
            unknown.insert(it.key(), it.value());
        else if (cached->owner)
            toConfirm[cached->owner->pid].insert(it.key(), it.value());
        else if (known.reads - cached->checkedAt >= Owners::kRecheckReads)
            unknown.insert(it.key(), it.value());
    }
    for (auto it = toConfirm.cbegin(); it != toConfirm.cend(); ++it) {
        // An owner that has ended or closed the socket no longer shows it, so the socket joins the
        // search below in this same read.
        const QSet<quint64> held = holds(it.key(), it.value());
        for (auto socket = it.value().cbegin(); socket != it.value().cend(); ++socket)
            if (!held.contains(socket.key()))
                unknown.insert(socket.key(), socket.value());
    }

    if (!unknown.isEmpty()) {
        std::vector<long> pids;
        if (DIR* dir = ::opendir(root.constData())) {
            while (const dirent* entry = ::readdir(dir))
                if (procListeningIsNumber(entry->d_name))
                    pids.push_back(std::strtol(entry->d_name, nullptr, 10));
            ::closedir(dir);
        }
        // lsof lists by process number: the first process seen keeps a shared socket.
        std::sort(pids.begin(), pids.end());
        QSet<quint64> found;
        for (const long pid : pids) {
            // Ends the walk once every socket has an owner. A single socket that nobody shows
            // takes it through all processes, which is why such sockets are retried rarely.
            if (found.size() == unknown.size())
                break;
            const QSet<quint64> held = holds(pid, unknown);
            QString name;
            for (const quint64 inode : held) {
                if (found.contains(inode))
                    continue;
                // The name is read only when the process claims its first socket, which spares the
                // file for all others.
                if (name.isNull())
                    name = nameOf(pid);
                found.insert(inode);
                // Replaces what was remembered, so a socket that changed hands gets its new owner.
                known.sockets.insert(inode, {Owner{pid, name}, known.reads});
            }
        }
        // Remembers the failure with the current count, from which the wait for the next search
        // runs.
        for (auto it = unknown.cbegin(); it != unknown.cend(); ++it)
            if (!found.contains(it.key()))
                known.sockets.insert(it.key(), {std::nullopt, known.reads});
    }

    struct Listener {
        long pid;
        int port;
        QString name;
    };
    std::vector<Listener> listeners;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        // The reference keeps the copy that `value` returns alive for the rest of the loop body.
        const auto& owner = known.sockets.value(it.key()).owner;
        if (owner)
            listeners.push_back({owner->pid, it.value(), owner->name});
    }
    // The hash has no fixed order, and `select` keeps the first listener of a port: sorted this
    // way, the lowest process number wins on each read.
    std::sort(listeners.begin(), listeners.end(),
              [](const Listener& a, const Listener& b) { return a.pid != b.pid ? a.pid < b.pid : a.port < b.port; });
    QList<ListeningPort> seen;
    seen.reserve(qsizetype(listeners.size()));
    for (const Listener& listener : listeners)
        seen.append({listener.port, listener.name});
    return ListeningPort::select(seen);
}

} // namespace pellandrine
