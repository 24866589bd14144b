#include "StrictUtf8.h"

#include <QtCore/QStringDecoder>

namespace pellandrine::StrictUtf8 {

std::optional<QString> decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace pellandrine::StrictUtf8
