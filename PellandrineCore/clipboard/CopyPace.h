#pragma once

#include <QtCore/QtGlobal>

#include <chrono>

namespace pellandrine {

// How long a copy sent in pieces may take in all. An owner is already given up once it sends
// nothing for a second; one that sends a few bytes just inside each second would otherwise hold
// the clipboard's reader (and every copy after it) until the size bound, hours away. Each megabyte
// received earns the transfer another second beyond a first grace: a large copy from a busy
// program (50 MB at 5 MB/s, and a machine that slows it several times over) arrives, a trickle
// slower than a megabyte a second is given up within seconds.
namespace CopyPace {

inline constexpr std::chrono::milliseconds kGrace{5000};
inline constexpr qint64 kBytesPerSecond = 1024 * 1024;

// How long a transfer may have taken once it has brought `received` bytes.
[[nodiscard]] std::chrono::milliseconds allowed(qint64 received);

// Whether a transfer that has brought `received` bytes in `elapsed` is still in time.
[[nodiscard]] bool inTime(std::chrono::milliseconds elapsed, qint64 received);

} // namespace CopyPace

} // namespace pellandrine
