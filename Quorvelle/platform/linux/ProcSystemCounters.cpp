/*
 * Reads the system's current figures afresh at each call and keeps no state between calls. The
 * /proc files are read up to a limit and handed to their parsers; a file that cannot be opened
 * gives nothing.
 */
#include "ProcSystemCounters.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/statvfs.h>

#include <limits>

namespace quorvelle {

namespace {

// The start of a kernel file, at most `limit` bytes: the processor summary is the first line of
// /proc/stat, whose interrupt lines can run to many kilobytes.
std::optional<QByteArray> head(const char* path, qint64 limit)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray text;
    // A kernel file may hand out less than was asked for, so one short read is not the end; an
    // empty one is. Asking only for the remainder keeps the text within the limit: after 1000 of
    // 4096 bytes, 3096 are requested.
    while (text.size() < limit) {
        const QByteArray chunk = file.read(limit - text.size());
        if (chunk.isEmpty())
            break;
        text += chunk;
    }
    return text;
}

} // namespace

std::optional<pellandrine::CpuTicks> ProcSystemCounters::cpuTicks()
{
    const auto text = head("/proc/stat", 4096);
    return text ? pellandrine::CpuTicks::parse(*text) : std::nullopt;
}

std::optional<pellandrine::MemoryInfo> ProcSystemCounters::memory()
{
    const auto text = head("/proc/meminfo", 64 * 1024);
    return text ? pellandrine::MemoryInfo::parse(*text) : std::nullopt;
}

std::optional<pellandrine::NetworkCounters> ProcSystemCounters::network()
{
    // This file has a line for each interface and grows with their number, hence the wider limit.
    const auto text = head("/proc/net/dev", 1024 * 1024);
    return text ? pellandrine::NetworkCounters::parse(*text) : std::nullopt;
}

std::optional<DiskSpace> ProcSystemCounters::rootDiskSpace() const
{
    struct statvfs info{};
    if (statvfs("/", &info) != 0)
        return std::nullopt;
    const auto bytes = [&](unsigned long long blocks) {
        // Block counts are in units of f_frsize: 1000000 blocks of 4096 bytes are 4096000000
        // bytes. The floating-point product cannot wrap around, and a value too large for qint64
        // is capped.
        const long double value = static_cast<long double>(blocks) * info.f_frsize;
        return value > std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max() : qint64(value);
    };
    // f_bavail leaves out the blocks reserved for root, so it can be less than all that is free.
    return DiskSpace{bytes(info.f_bavail), bytes(info.f_blocks)};
}

std::optional<pellandrine::BatteryLevel> ProcSystemCounters::batteryLevel()
{
    return pellandrine::BatteryLevel::read(QDir(QStringLiteral("/sys/class/power_supply")));
}

} // namespace quorvelle
