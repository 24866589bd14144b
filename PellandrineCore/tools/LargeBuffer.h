#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstddef>

namespace pellandrine {

// Large results made in one go. A buffer of tens of megabytes, written a 4 KiB page at a time,
// costs thousands of page faults, and on a virtual machine each costs more than the work done in
// its page: a Base64 of a 10 MB clip spent most of its time there. So the kernel is asked for a
// fresh large buffer's pages in a single call, in 2 MiB pages where the system allows.
namespace LargeBuffer {

// Buffers smaller than this are left to the usual faults.
inline constexpr size_t threshold = size_t(4) << 20;

// The 2 MiB pages a large buffer is laid on where the system allows.
inline constexpr size_t hugePage = size_t(2) << 20;

// Makes the pages [data, data + bytes) lies on present and writable before they are written, on
// 2 MiB pages where they are whole. Never changes any content, the buffer's or what shares its
// first and last pages; does nothing for a small buffer or where the kernel cannot.
void prefault(void* data, size_t bytes);

// A string of `size` characters, not initialised, its memory made present. A large one keeps room
// up to the end of its last 2 MiB page (at most 2 MiB more), so that every page it lies on can be
// one of 2 MiB: its allocation is a whole number of them, which Linux places on a 2 MiB boundary.
[[nodiscard]] QString string(qsizetype size);
// A byte array of `size` bytes, not initialised, its memory made present, laid out as `string`'s.
[[nodiscard]] QByteArray bytes(qsizetype size);

} // namespace LargeBuffer

} // namespace pellandrine
