#include "Base64Tool.h"

#include "LargeBuffer.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringEncoder>
#include <QtCore/QStringView>

#include <openssl/evp.h>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>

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

constexpr char kBase64ToolAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two letters of every 12 bits, as the UTF-16 the result is made of: three bytes are two
// look-ups and two stores.
using Base64ToolLetters = std::array<char16_t, 2>;

constexpr std::array<Base64ToolLetters, 4096> base64ToolLetterPairs()
{
    std::array<Base64ToolLetters, 4096> table {};
    for (size_t bits = 0; bits < table.size(); ++bits)
        table[bits] = {char16_t(kBase64ToolAlphabet[bits >> 6]), char16_t(kBase64ToolAlphabet[bits & 63])};
    return table;
}

constexpr std::array<Base64ToolLetters, 4096> kBase64ToolLetterPairs = base64ToolLetterPairs();

// Characters of the text turned into UTF-8 at a time: the bytes are encoded while in the cache.
constexpr qsizetype kBase64ToolEncodeSlice = 16 * 1024;

// The length of the text's UTF-8 as QString::toUtf8 writes it, and whether it holds a surrogate
// without its pair, which toUtf8 writes as "?" where the encoder writes U+FFFD.
struct Base64ToolUtf8Size {
    qsizetype bytes = 0;
    bool lone = false;
};

Base64ToolUtf8Size base64ToolUtf8Size(QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    Base64ToolUtf8Size result{size};
    qsizetype surrogates = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        result.bytes += qsizetype(unit >= 0x80) + qsizetype(unit >= 0x800);
        surrogates += qsizetype((unit & 0xf800) == 0xd800);
    }
    // Counted as 3 bytes each above: a pair is 4 bytes in all, a lone one 1.
    for (qsizetype i = 0; surrogates > 0 && i < size; ++i) {
        if (!QChar::isSurrogate(units[i]))
            continue;
        if (QChar::isHighSurrogate(units[i]) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            result.bytes -= 2;
            ++i;
        } else {
            result.bytes -= 2;
            result.lone = true;
        }
    }
    return result;
}

// The UTF-8 of [units, units + size) as QString::toUtf8 writes it, for texts with a lone surrogate.
char* base64ToolUtf8(const char16_t* units, qsizetype size, char* out)
{
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xc0 | (unit >> 6));
            *out++ = char(0x80 | (unit & 0x3f));
        } else if (!QChar::isSurrogate(unit)) {
            *out++ = char(0xe0 | (unit >> 12));
            *out++ = char(0x80 | ((unit >> 6) & 0x3f));
            *out++ = char(0x80 | (unit & 0x3f));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(unit, units[++i]);
            *out++ = char(0xf0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3f));
            *out++ = char(0x80 | ((c >> 6) & 0x3f));
            *out++ = char(0x80 | (c & 0x3f));
        } else {
            *out++ = '?';
        }
    }
    return out;
}

// Letters for `length` bytes, a multiple of 3.
char16_t* base64ToolEncodeTriples(const unsigned char* bytes, qsizetype length, char16_t* out)
{
    for (qsizetype i = 0; i < length; i += 3) {
        const unsigned bits = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | unsigned(bytes[i + 2]);
        std::memcpy(out, kBase64ToolLetterPairs[bits >> 12].data(), sizeof(Base64ToolLetters));
        std::memcpy(out + 2, kBase64ToolLetterPairs[bits & 0xfff].data(), sizeof(Base64ToolLetters));
        out += 4;
    }
    return out;
}
constexpr std::array<Base64ToolClass, 128> kBase64ToolClasses = base64ToolClasses();

// Letters decoded at a time: a multiple of 4, small enough to stay in the first-level cache.
constexpr qsizetype kBase64ToolSlice = 16 * 1024;

} // namespace

QString encode(const QString& text)
{
    // The text's UTF-8 (as toUtf8 makes it) is made a slice at a time and encoded straight into
    // the result's UTF-16, which is made once at its exact size: a large text costs neither a UTF-8
    // copy of itself nor a Latin-1 one of its Base64, nor the conversion of the one into the other.
    // A slice's last one or two bytes wait for the next.
    const QStringView all(text);
    const Base64ToolUtf8Size utf8 = base64ToolUtf8Size(all);
    QString out = LargeBuffer::string((utf8.bytes + 2) / 3 * 4);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray buffer(2 + encoder.requiredSpace(kBase64ToolEncodeSlice), Qt::Uninitialized);
    auto* const bytes = reinterpret_cast<unsigned char*>(buffer.data());
    char16_t* at = reinterpret_cast<char16_t*>(out.data());
    qsizetype carried = 0;
    for (qsizetype start = 0; start < all.size();) {
        qsizetype length = std::min(kBase64ToolEncodeSlice, all.size() - start);
        // A surrogate pair stays whole within one slice.
        if (start + length < all.size() && all[start + length - 1].isHighSurrogate())
            --length;
        const char* end = utf8.lone ? base64ToolUtf8(all.utf16() + start, length, buffer.data() + carried)
                                    : encoder.appendToBuffer(buffer.data() + carried, all.sliced(start, length));
        start += length;
        const qsizetype filled = end - buffer.constData();
        const qsizetype whole = filled / 3 * 3;
        at = base64ToolEncodeTriples(bytes, whole, at);
        carried = filled - whole;
        std::memmove(bytes, bytes + whole, size_t(carried));
    }
    if (carried > 0) {
        const unsigned bits = unsigned(bytes[0]) << 16 | (carried == 2 ? unsigned(bytes[1]) << 8 : 0U);
        at[0] = char16_t(kBase64ToolAlphabet[bits >> 18]);
        at[1] = char16_t(kBase64ToolAlphabet[(bits >> 12) & 63]);
        at[2] = carried == 2 ? char16_t(kBase64ToolAlphabet[(bits >> 6) & 63]) : u'=';
        at[3] = u'=';
        at += 4;
    }
    Q_ASSERT(at == reinterpret_cast<const char16_t*>(out.constData()) + out.size());
    return out;
}

std::optional<QString> decode(const QString& text)
{
    // The text is checked here, in the same pass that drops white space, against the strict rules:
    // letters of the alphabet only, and padding only as the last one or two characters once padded
    // to a multiple of 4. OpenSSL's block decoder then only decodes (it is lenient about "="), a
    // slice at a time while the slice is in the cache; the slice's bytes are checked as UTF-8 and
    // decoded into the result there and then, so neither a cleaned copy of the text nor one of its
    // bytes is made. A UTF-8 sequence cut at the slice's end waits for the next slice.
    // Made when the first slice has passed, so a large text that is no Base64 costs no room.
    QString out;
    QChar* at = nullptr;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // A slice of letters, and room for the padding that may follow a full one.
    std::array<char, kBase64ToolSlice + 4> slice;
    // Its bytes, after those of a sequence the previous slice cut.
    std::array<unsigned char, 3 + (kBase64ToolSlice + 4) / 4 * 3> bytes;
    qsizetype carried = 0;
    qsizetype filled = 0;
    qsizetype padding = 0;
    bool any = false;
    const auto flush = [&](bool last) {
        const int length = int(filled);
        const int got = EVP_DecodeBlock(bytes.data() + carried, reinterpret_cast<const unsigned char*>(slice.data()), length);
        filled = 0;
        if (got != length / 4 * 3)
            return false;
        // The block decoder writes the padding's places as zero bytes.
        const qsizetype total = carried + got - (last ? padding : 0);
        qsizetype complete = total;
        if (!last) {
            qsizetype lead = total;
            while (lead > 0 && total - lead < 4 && (bytes[size_t(lead - 1)] & 0xc0) == 0x80)
                --lead;
            if (lead > 0) {
                const unsigned char first = bytes[size_t(lead - 1)];
                const qsizetype length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 1;
                if (lead - 1 + length > total)
                    complete = lead - 1;
            }
        }
        const char* const begin = reinterpret_cast<const char*>(bytes.data());
        if (!simdjson::validate_utf8(begin, size_t(complete)))
            return false;
        if (at == nullptr) {
            out = LargeBuffer::string(std::max<qsizetype>(1, (text.size() + 3) / 4 * 3));
            at = out.data();
        }
        at = utf8.appendToBuffer(at, QByteArrayView(begin, complete));
        carried = total - complete;
        std::memmove(bytes.data(), bytes.data() + complete, size_t(carried));
        return true;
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
            if (filled == kBase64ToolSlice && !flush(false))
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
    if (padding > 2 || !flush(true) || carried > 0)
        return std::nullopt;
    out.truncate(at == nullptr ? 0 : at - out.constData());
    if (out.isEmpty())
        return std::nullopt;
    // Text of many multi-byte characters would keep room it never uses.
    if (out.size() < out.capacity() / 4 * 3)
        out.squeeze();
    return out;
}

} // namespace pellandrine::Base64Tool
