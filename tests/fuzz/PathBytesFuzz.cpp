// Any bytes as a path: the decoded path gives back the same bytes, through the stored form and
// the file URL too, and only bytes that are not UTF-8 count as undecoded.
#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace pellandrine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = PathBytes::decode(bytes);
    if (PathBytes::encode(path) != bytes)
        std::abort();
    if (PathBytes::hasUndecodedBytes(path) == bytes.isValidUtf8())
        std::abort();
    if (bytes.contains('\0'))
        return 0;
    if (PathBytes::fromStored(PathBytes::stored(path)) != path)
        std::abort();
    const QString absolute = PathBytes::decode("/" + bytes);
    if (PathBytes::fromUrl(PathBytes::url(absolute)) != absolute)
        std::abort();
    return 0;
}
