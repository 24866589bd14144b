#include "ProcessSnapshot.h"

#include "ProcessRanking.h"

#include <QtCore/QFile>
#include <QtCore/QHash>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace pellandrine {

namespace {

bool processSnapshotIsNumber(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

} // namespace

std::optional<ProcessSnapshot> ProcessSnapshot::read(const QString& procRoot, quint32 ticksPerSecond)
{
    if (ticksPerSecond == 0)
        return std::nullopt;
    // Plain system calls: this runs over every process every few seconds, and a QFile per
    // process would cost more than the reading itself.
    const QByteArray root = QFile::encodeName(procRoot);
    DIR* dir = opendir(root.constData());
    if (!dir)
        return std::nullopt;
    ProcessSnapshot snapshot;
    QByteArray path;
    // A stat line is a few hundred bytes; a name cannot make it longer than this.
    std::array<char, 2048> buffer{};
    while (const dirent* entry = readdir(dir)) {
        if (!processSnapshotIsNumber(entry->d_name))
            continue;
        path = root + '/' + entry->d_name + "/stat";
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        // Gone since the listing: left out.
        if (fd < 0)
            continue;
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        if (count <= 0)
            continue;
        auto sample = ProcessSample::fromStat(QByteArrayView(buffer.data(), count), ticksPerSecond);
        if (!sample)
            continue;
        // Only a name the kernel may have cut costs a second read, and only its first argument.
        if (ProcessSample::mayBeCut(sample->name)) {
            path = root + '/' + entry->d_name + "/cmdline";
            if (const int cmdline = ::open(path.constData(), O_RDONLY | O_CLOEXEC); cmdline >= 0) {
                const ssize_t length = ::read(cmdline, buffer.data(), buffer.size());
                ::close(cmdline);
                if (length > 0)
                    sample->name = ProcessSample::fullName(sample->name, QByteArrayView(buffer.data(), length));
            }
        }
        snapshot.samples.append(std::move(*sample));
    }
    closedir(dir);
    return snapshot;
}

std::optional<QList<ProcessUsage>> ProcessSnapshot::topProcesses(
    const std::optional<ProcessSnapshot>& previous, const ProcessSnapshot& current)
{
    if (!previous)
        return std::nullopt;
    QHash<qint32, quint64> earlier;
    earlier.reserve(previous->samples.size());
    // Walked backwards, so the first sample of a pid is the one written last and kept.
    for (auto it = previous->samples.crbegin(); it != previous->samples.crend(); ++it)
        earlier[it->pid] = it->cpuNanoseconds;
    // A clock that went back measures nothing.
    const quint64 elapsed = current.uptimeNanoseconds > previous->uptimeNanoseconds
        ? current.uptimeNanoseconds - previous->uptimeNanoseconds
        : 0;
    return ProcessRanking::top(3, earlier, current.samples, elapsed);
}

} // namespace pellandrine
