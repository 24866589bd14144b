#include "StrictUtf8.h"

#include <simdjson.h>

namespace pellandrine::StrictUtf8 {

std::optional<QString> decode(QByteArrayView bytes)
{
    // simdjson checks validity at several gigabytes a second; Qt's converter, once it knows the bytes
    // are valid, only converts. Both refuse the same sequences (stray, overlong, surrogate, beyond
    // U+10FFFF, cut short), and Qt drops a leading byte-order mark as its strict decoder does.
    if (!simdjson::validate_utf8(bytes.data(), size_t(bytes.size())))
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

} // namespace pellandrine::StrictUtf8
