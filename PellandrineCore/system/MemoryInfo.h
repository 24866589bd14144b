#pragma once

#include <QtCore/QByteArrayView>

#include <optional>

namespace pellandrine {

// The machine's memory from /proc/meminfo. What is in use is what the kernel could not hand to a
// new program without swapping: the total less the available memory (which counts free memory,
// reclaimable caches and buffers).
struct MemoryInfo {
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;

    // Nothing unless both "MemTotal" and "MemAvailable" are there in kB.
    [[nodiscard]] static std::optional<MemoryInfo> parse(QByteArrayView procMeminfo);

    [[nodiscard]] quint64 usedBytes() const { return availableBytes < totalBytes ? totalBytes - availableBytes : 0; }

    friend bool operator==(const MemoryInfo&, const MemoryInfo&) = default;
};

} // namespace pellandrine
