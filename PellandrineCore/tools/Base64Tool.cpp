#include "Base64Tool.h"

#include "StrictUtf8.h"

#include <QtCore/QByteArray>

#include <openssl/evp.h>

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

// Letters decoded at a time: a multiple of 4, small enough to stay in the first-level cache.
constexpr qsizetype kBase64ToolSlice = 16 * 1024;

} // namespace

QString encode(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

std::optional<QString> decode(const QString& text)
{
    // The text is checked here, in the same pass that drops white space, against the strict rules:
    // letters of the alphabet only, and padding only as the last one or two characters once padded
    // to a multiple of 4. OpenSSL's block decoder then only decodes (it is lenient about "="), a
    // slice at a time while the slice is in the cache, so no cleaned copy of the whole text is made.
    QByteArray decoded((text.size() + 3) / 4 * 3, Qt::Uninitialized);
    qsizetype written = 0;
    // A slice of letters, and room for the padding that may follow a full one.
    std::array<char, kBase64ToolSlice + 4> slice;
    qsizetype filled = 0;
    qsizetype padding = 0;
    bool any = false;
    const auto flush = [&]() {
        const int length = int(filled);
        const int got = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data() + written),
                                        reinterpret_cast<const unsigned char*>(slice.data()), length);
        written += got;
        filled = 0;
        return got == length / 4 * 3;
    };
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
            if (padding > 0)
                return std::nullopt;
            any = true;
            slice[size_t(filled++)] = kBase64ToolAscii[unit];
            if (filled == kBase64ToolSlice && !flush())
                return std::nullopt;
            break;
        case Base64ToolClass::padding:
            if (++padding > 2)
                return std::nullopt;
            any = true;
            slice[size_t(filled++)] = '=';
            break;
        case Base64ToolClass::space:
            break;
        case Base64ToolClass::invalid:
            return std::nullopt;
        }
    }
    if (!any)
        return std::nullopt;
    // Full slices are a multiple of 4 long, so the last one is padded as the whole text would be.
    while (filled % 4 != 0) {
        slice[size_t(filled++)] = '=';
        ++padding;
    }
    if (padding > 2 || (filled > 0 && !flush()))
        return std::nullopt;
    // The block decoder writes the padding's places as zero bytes.
    decoded.truncate(written - padding);
    auto result = StrictUtf8::decode(decoded);
    if (!result || result->isEmpty())
        return std::nullopt;
    return result;
}

} // namespace pellandrine::Base64Tool
