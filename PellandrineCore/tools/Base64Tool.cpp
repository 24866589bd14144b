#include "Base64Tool.h"

#include "StrictUtf8.h"

#include <QtCore/QByteArray>

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace pellandrine::Base64Tool {

namespace {

// What each ASCII character is to the decoder: a letter of the alphabet (the URL-safe "-" and "_"
// already read as "+" and "/"), padding, white space to drop, or not Base64.
enum class Base64ToolClass : char { invalid, letter, padding, space };

constexpr std::array<char, 128> base64ToolAscii()
{
    std::array<char, 128> table {};
    for (int c = 0; c < 128; ++c)
        table[size_t(c)] = char(c);
    table['-'] = '+';
    table['_'] = '/';
    return table;
}

constexpr std::array<Base64ToolClass, 128> base64ToolClasses()
{
    std::array<Base64ToolClass, 128> table {};
    for (int c = 0; c < 128; ++c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '-'
            || c == '_')
            table[size_t(c)] = Base64ToolClass::letter;
        else if (c == '=')
            table[size_t(c)] = Base64ToolClass::padding;
        // QChar::isSpace for ASCII: tab to carriage return, and the space.
        else if (c == ' ' || (c >= 0x09 && c <= 0x0d))
            table[size_t(c)] = Base64ToolClass::space;
    }
    return table;
}

constexpr std::array<char, 128> kBase64ToolAscii = base64ToolAscii();
constexpr std::array<Base64ToolClass, 128> kBase64ToolClasses = base64ToolClasses();

// OpenSSL takes an int length: a larger text is decoded a slice at a time (a multiple of 4).
constexpr qsizetype kBase64ToolSlice = qsizetype(1) << 28;

} // namespace

QString encode(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

std::optional<QString> decode(const QString& text)
{
    // The text is checked here, in the same pass that drops white space, against the strict rules:
    // letters of the alphabet only, and padding only as the last one or two characters once padded
    // to a multiple of 4. OpenSSL's block decoder then only decodes (it is lenient about "=").
    QByteArray base64(text.size() + 3, Qt::Uninitialized);
    char* out = base64.data();
    qsizetype firstPadding = -1;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80) {
            // Anything outside ASCII is outside the alphabet, but other spaces are dropped.
            if (c.isSpace())
                continue;
            return std::nullopt;
        }
        switch (kBase64ToolClasses[unit]) {
        case Base64ToolClass::letter:
            if (firstPadding >= 0)
                return std::nullopt;
            *out++ = kBase64ToolAscii[unit];
            break;
        case Base64ToolClass::padding:
            if (firstPadding < 0)
                firstPadding = out - base64.constData();
            *out++ = '=';
            break;
        case Base64ToolClass::space:
            break;
        case Base64ToolClass::invalid:
            return std::nullopt;
        }
    }
    qsizetype size = out - base64.constData();
    if (size == 0)
        return std::nullopt;
    while (size % 4 != 0) {
        if (firstPadding < 0)
            firstPadding = size;
        base64[size++] = '=';
    }
    const qsizetype padding = firstPadding < 0 ? 0 : size - firstPadding;
    if (padding > 2)
        return std::nullopt;

    QByteArray decoded(size / 4 * 3, Qt::Uninitialized);
    for (qsizetype at = 0; at < size; at += kBase64ToolSlice) {
        const qsizetype length = std::min(kBase64ToolSlice, size - at);
        const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data() + at / 4 * 3),
                                            reinterpret_cast<const unsigned char*>(base64.constData() + at), int(length));
        if (written != length / 4 * 3)
            return std::nullopt;
    }
    // The block decoder writes the padding's places as zero bytes.
    decoded.truncate(decoded.size() - padding);
    auto result = StrictUtf8::decode(decoded);
    if (!result || result->isEmpty())
        return std::nullopt;
    return result;
}

} // namespace pellandrine::Base64Tool
