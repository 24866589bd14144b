#include "LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pellandrine::LargeBuffer {

void prefault(void* data, size_t bytes)
{
    if (data == nullptr || bytes < threshold)
        return;
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    const auto begin = uintptr_t(data);
    const uintptr_t end = begin + bytes;
    // Only whole pages of the buffer itself: the pages at its edges may hold other allocations.
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    const uintptr_t last = end & ~(page - 1);
    if (last <= first)
        return;
#ifdef MADV_HUGEPAGE
    const uintptr_t hugeFirst = (begin + huge - 1) & ~(huge - 1);
    const uintptr_t hugeLast = end & ~(huge - 1);
    if (hugeLast > hugeFirst)
        ::madvise(reinterpret_cast<void*>(hugeFirst), hugeLast - hugeFirst, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    // Before Linux 5.14 this fails, and the pages come with the first writes as before.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

QString string(qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    prefault(text.data(), size_t(size) * sizeof(QChar));
    return text;
}

QByteArray bytes(qsizetype size)
{
    QByteArray array(size, Qt::Uninitialized);
    prefault(array.data(), size_t(size));
    return array;
}

} // namespace pellandrine::LargeBuffer
