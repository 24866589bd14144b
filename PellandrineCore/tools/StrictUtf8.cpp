#include "StrictUtf8.h"

#include "LargeBuffer.h"

#include <QtCore/QStringDecoder>

#include <simdjson.h>

namespace pellandrine::StrictUtf8 {

std::optional<QString> decode(QByteArrayView bytes)
{
    // simdjson checks validity at several gigabytes a second; Qt's converter, once it knows the bytes
    // are valid, only converts. Both refuse the same sequences (stray, overlong, surrogate, beyond
    // U+10FFFF, cut short), and Qt drops a leading byte-order mark as its strict decoder does.
    if (!simdjson::validate_utf8(bytes.data(), size_t(bytes.size())))
        return std::nullopt;
    if (size_t(bytes.size()) < LargeBuffer::threshold)
        return QString::fromUtf8(bytes);
    // A large text is decoded into room made in one go, a character of UTF-16 per byte at most;
    // the decoder drops a leading byte-order mark as fromUtf8 does.
    QString text = LargeBuffer::string(bytes.size());
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    // Text of many multi-byte characters would keep room it never uses.
    if (text.size() < text.capacity() / 4 * 3)
        text.squeeze();
    return text;
}

} // namespace pellandrine::StrictUtf8
