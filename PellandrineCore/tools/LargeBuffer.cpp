#include "LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pellandrine::LargeBuffer {

namespace {

// Left below a whole number of 2 MiB pages for the allocator's and Qt's headers: the allocation
// then rounds up to exactly that number of pages.
constexpr size_t kLargeBufferHeaders = 1024;

// Elements of `size` bytes that fill the 2 MiB pages `count` of them need, less the headers.
qsizetype largeBufferRoom(qsizetype count, size_t size)
{
    const size_t pages = (size_t(count) * size + kLargeBufferHeaders + hugePage - 1) / hugePage;
    return qsizetype((pages * hugePage - kLargeBufferHeaders) / size);
}

} // namespace

void preferHugePages(void* data, size_t bytes)
{
    if (data == nullptr || bytes < threshold)
        return;
#ifdef MADV_HUGEPAGE
    // From the pages the buffer's ends lie on: the allocation's headers share its first 2 MiB page,
    // which would otherwise stay one of 4 KiB pages. The advice changes no content.
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto begin = uintptr_t(data);
    const uintptr_t first = begin & ~(page - 1);
    const uintptr_t last = (begin + bytes + page - 1) & ~(page - 1);
    const uintptr_t hugeFirst = (first + hugePage - 1) & ~(hugePage - 1);
    const uintptr_t hugeLast = last & ~(hugePage - 1);
    if (hugeLast > hugeFirst)
        ::madvise(reinterpret_cast<void*>(hugeFirst), hugeLast - hugeFirst, MADV_HUGEPAGE);
#endif
}

QString string(qsizetype size)
{
    if (size_t(size) * sizeof(QChar) < threshold)
        return QString(size, Qt::Uninitialized);
    QString text(largeBufferRoom(size, sizeof(QChar)), Qt::Uninitialized);
    preferHugePages(text.data(), size_t(text.size()) * sizeof(QChar));
    text.resize(size);
    return text;
}

QByteArray bytes(qsizetype size)
{
    if (size_t(size) < threshold)
        return QByteArray(size, Qt::Uninitialized);
    QByteArray array(largeBufferRoom(size, 1), Qt::Uninitialized);
    preferHugePages(array.data(), size_t(array.size()));
    array.resize(size);
    return array;
}

} // namespace pellandrine::LargeBuffer
