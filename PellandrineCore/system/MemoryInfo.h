#pragma once

#include <QtCore/QByteArrayView>

#include <optional>
#include <utility>

namespace pellandrine {

// The machine's memory from /proc/meminfo. What is in use is what the kernel could not hand to a
// new program without swapping: the total less the available memory (which counts free memory,
// reclaimable caches and buffers).
struct MemoryInfo {
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;

    // Nothing unless both "MemTotal" and "MemAvailable" are there in kB.
    [[nodiscard]] static std::optional<MemoryInfo> parse(QByteArrayView procMeminfo);
    // Two of /proc/meminfo's "<key>:  <n> kB" lines, in bytes ("SwapTotal:", "SwapFree:"); nothing
    // unless both are there in kB, or when a number there is malformed or too large.
    [[nodiscard]] static std::optional<std::pair<quint64, quint64>> bytes(QByteArrayView procMeminfo,
                                                                          QByteArrayView firstKey,
                                                                          QByteArrayView secondKey);

    [[nodiscard]] quint64 usedBytes() const { return availableBytes < totalBytes ? totalBytes - availableBytes : 0; }

    friend bool operator==(const MemoryInfo&, const MemoryInfo&) = default;
};

} // namespace pellandrine
