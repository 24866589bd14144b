#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstddef>

namespace pellandrine {

// Large results made in one go. A buffer of tens of megabytes, written a 4 KiB page at a time,
// costs thousands of page faults, and on a virtual machine each costs more than the work done in
// its page: a Base64 of a 10 MB clip spent most of its time there. So a fresh large buffer is laid
// on 2 MiB pages where the system allows: a fault then brings 2 MiB. Its pages still come as they
// are first written, not all before: made present up front, every page was zeroed and left the
// caches before the result was written into it, and on a busy machine that cost the tool more
// than the work itself.
namespace LargeBuffer {

// Buffers smaller than this are left to the usual faults.
inline constexpr size_t threshold = size_t(4) << 20;

// The 2 MiB pages a large buffer is laid on where the system allows.
inline constexpr size_t hugePage = size_t(2) << 20;

// Asks for the 2 MiB pages that [data, data + bytes) covers whole, counting the 4 KiB pages its
// ends lie on, to be 2 MiB pages when they are first written. Never changes any content; does
// nothing for a small buffer or where the kernel cannot.
void preferHugePages(void* data, size_t bytes);

// A string of `size` characters, not initialised, laid on 2 MiB pages where the system allows. A
// large one keeps room up to the end of its last 2 MiB page (at most 2 MiB more, never written
// unless used, so never made present), so that every page it lies on can be one of 2 MiB: its
// allocation is a whole number of them, which Linux places on a 2 MiB boundary.
[[nodiscard]] QString string(qsizetype size);
// A byte array of `size` bytes, not initialised, laid out as `string`'s.
[[nodiscard]] QByteArray bytes(qsizetype size);

} // namespace LargeBuffer

} // namespace pellandrine
