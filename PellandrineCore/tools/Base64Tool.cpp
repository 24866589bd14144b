#include "Base64Tool.h"

#include "StrictUtf8.h"

#include <QtCore/QByteArray>

namespace pellandrine::Base64Tool {

QString encode(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

std::optional<QString> decode(const QString& text)
{
    QByteArray base64(text.size() + 3, Qt::Uninitialized);
    char* out = base64.data();
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        // Anything outside ASCII is outside the alphabet.
        if (c.unicode() > 0x7f)
            return std::nullopt;
        const char ascii = char(c.unicode());
        *out++ = ascii == '-' ? '+' : ascii == '_' ? '/' : ascii;
    }
    base64.truncate(out - base64.constData());
    if (base64.isEmpty())
        return std::nullopt;
    while (base64.size() % 4 != 0)
        base64.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    auto result = StrictUtf8::decode(*decoded);
    if (!result || result->isEmpty())
        return std::nullopt;
    return result;
}

} // namespace pellandrine::Base64Tool
