/*
 * Reads colour text by widening each accepted form to eight digits, then splitting the resulting
 * number into bytes.
 */
#include "HexColor.h"

#include <cctype>

namespace pellandrine {

std::optional<HexColor> colorFromHex(const QString& text)
{
    QString hex = text.trimmed();
    if (!hex.startsWith(QLatin1Char('#')))
        return std::nullopt;
    hex.remove(0, 1);
    if (hex.size() == 3) {
        QString doubled;
        // Each short digit is doubled, so "#1af" becomes "11aaff" and, with the opaque default
        // below, "11aaffFF".
        for (const QChar c : hex)
            doubled += QString(2, c);
        hex = doubled;
    }
    if (hex.size() == 6)
        hex += QStringLiteral("FF");
    if (hex.size() != 8)
        return std::nullopt;
    // toUInt would take a "+" or "0x" prefix; only the sixteen digits are colour text.
    for (const QChar c : hex)
        if (c.unicode() > 0x7f || !std::isxdigit(static_cast<unsigned char>(c.unicode())))
            return std::nullopt;
    // Eight checked hex digits always fit 32 bits, so the conversion needs no error flag.
    const quint32 value = hex.toUInt(nullptr, 16);
    return HexColor{static_cast<quint8>(value >> 24), static_cast<quint8>(value >> 16),
                    static_cast<quint8>(value >> 8), static_cast<quint8>(value)};
}

} // namespace pellandrine
