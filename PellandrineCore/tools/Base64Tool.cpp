#include "Base64Tool.h"

#include "LargeBuffer.h"

#include <PellandrineCore/utilities/LibCrypto.h>

#include <QtCore/QByteArray>
#include <QtCore/QStringEncoder>
#include <QtCore/QStringView>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define BASE64_TOOL_SSSE3 1
#endif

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

// The two letters of every 12 bits, in the result's characters (UTF-16 or ASCII): three bytes are
// two look-ups and two stores.
template<typename Char>
using Base64ToolLetters = std::array<Char, 2>;

template<typename Char>
constexpr std::array<Base64ToolLetters<Char>, 4096> base64ToolLetterPairs()
{
    std::array<Base64ToolLetters<Char>, 4096> table {};
    for (size_t bits = 0; bits < table.size(); ++bits)
        table[bits] = {Char(kBase64ToolAlphabet[bits >> 6]), Char(kBase64ToolAlphabet[bits & 63])};
    return table;
}

template<typename Char>
constexpr std::array<Base64ToolLetters<Char>, 4096> kBase64ToolLetterPairs = base64ToolLetterPairs<Char>();

// Characters of the text turned into UTF-8 at a time: the bytes are encoded while in the cache.
constexpr qsizetype kBase64ToolEncodeSlice = 16 * 1024;

// The length of the text's UTF-8 as QString::toUtf8 writes it, and whether it holds a surrogate
// without its pair, which toUtf8 writes as "?" where the encoder writes U+FFFD.
struct Base64ToolUtf8Size {
    qsizetype bytes = 0;
    bool lone = false;
};

// What the length is made of: a byte more for each unit from U+0080 on and one more from U+0800
// on, surrogates (so counted as three bytes each), and pairs: a high surrogate right before a low
// one. The pairs found so are those toUtf8 writes as one 4-byte sequence; any other surrogate is
// lone.
struct Base64ToolUnitCounts {
    qsizetype extra = 0;
    qsizetype surrogates = 0;
    qsizetype pairs = 0;
};

// Counts [begin, end); `next` is the unit after `end`, or 0 at the text's end.
void base64ToolCount(const char16_t* begin, const char16_t* end, char16_t next, Base64ToolUnitCounts& counts)
{
    for (const char16_t* unit = begin; unit < end; ++unit) {
        const char16_t following = unit + 1 < end ? unit[1] : next;
        counts.extra += qsizetype(*unit >= 0x80) + qsizetype(*unit >= 0x800);
        counts.surrogates += qsizetype(QChar::isSurrogate(*unit));
        counts.pairs += qsizetype(QChar::isHighSurrogate(*unit) && QChar::isLowSurrogate(following));
    }
}

Base64ToolUtf8Size base64ToolUtf8Size(QStringView text)
{
    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    Base64ToolUnitCounts counts;
    qsizetype done = 0;
#if defined(__SSE2__)
    // Eight units at a time: the clip's text is read once more for this, which must cost little
    // beside the encoding. Each comparison gives -1 in the lanes where it holds; a lane sums at
    // most 2 x 1,024 of them in its 16 bits before they are added up. The unit after each is read
    // for the pairs, so the last unit is always left to the plain loop.
    const __m128i zero = _mm_setzero_si128();
    const __m128i ascii = _mm_set1_epi16(0x7f);
    const __m128i twoBytes = _mm_set1_epi16(0x7ff);
    const __m128i surrogateMask = _mm_set1_epi16(short(0xf800));
    const __m128i halfMask = _mm_set1_epi16(short(0xfc00));
    const __m128i high = _mm_set1_epi16(short(0xd800));
    const __m128i low = _mm_set1_epi16(short(0xdc00));
    const __m128i ones = _mm_set1_epi16(1);
    const auto sum = [&](__m128i lanes) {
        __m128i total = _mm_madd_epi16(lanes, ones);
        total = _mm_add_epi32(total, _mm_shuffle_epi32(total, 0x4e));
        total = _mm_add_epi32(total, _mm_shuffle_epi32(total, 0xb1));
        return qsizetype(_mm_cvtsi128_si32(total));
    };
    while (size - 1 - done >= 8) {
        const qsizetype start = done;
        const qsizetype stop = done + std::min<qsizetype>((size - 1 - done) / 8, 1024) * 8;
        __m128i fewer = zero; // units up to U+007F, and again those up to U+07FF
        __m128i surrogates = zero;
        __m128i pairs = zero;
        for (; done < stop; done += 8) {
            const __m128i unit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + done));
            const __m128i following = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + done + 1));
            fewer = _mm_add_epi16(fewer, _mm_cmpeq_epi16(_mm_subs_epu16(unit, ascii), zero));
            fewer = _mm_add_epi16(fewer, _mm_cmpeq_epi16(_mm_subs_epu16(unit, twoBytes), zero));
            surrogates = _mm_add_epi16(surrogates, _mm_cmpeq_epi16(_mm_and_si128(unit, surrogateMask), high));
            pairs = _mm_add_epi16(pairs, _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(unit, halfMask), high),
                                                       _mm_cmpeq_epi16(_mm_and_si128(following, halfMask), low)));
        }
        counts.extra += 2 * (stop - start) + sum(fewer);
        counts.surrogates -= sum(surrogates);
        counts.pairs -= sum(pairs);
    }
#endif
    base64ToolCount(units + done, units + size, 0, counts);
    // A surrogate was counted as three bytes: a pair is four in all, a lone one a "?".
    return {size + counts.extra - 2 * counts.surrogates + 2 * counts.pairs, counts.surrogates > 2 * counts.pairs};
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

#if defined(BASE64_TOOL_SSSE3)
// Twelve bytes to sixteen letters at a time, where the processor has SSSE3 (nearly every x86-64
// one; the build itself only assumes SSE2). Each 32-bit lane gets one triple's bytes as b a c b,
// so that two 16-bit multiplies move its four 6-bit fields into the lane's four bytes; a byte
// shuffle then adds to each field the distance to its letter. The table look-ups this replaces
// were over a third of a large text's encoding. Returns how many bytes it did, a multiple of 12;
// sixteen are read for each twelve, so it stops while sixteen are left.
template<typename Char>
__attribute__((target("ssse3"))) qsizetype base64ToolEncodeBlocks(const unsigned char* bytes, qsizetype length, Char*& out)
{
    const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
    // Per range of fields (0-25, 26-51, 52-61, 62, 63): what takes a field to its letter.
    const __m128i offsets = _mm_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0);
    qsizetype done = 0;
    for (; length - done >= 16; done += 12) {
        const __m128i in = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done)), spread);
        const __m128i first = _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
        const __m128i second = _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
        const __m128i fields = _mm_or_si128(first, second);
        __m128i range = _mm_subs_epu8(fields, _mm_set1_epi8(51));
        range = _mm_sub_epi8(range, _mm_cmpgt_epi8(fields, _mm_set1_epi8(25)));
        const __m128i letters = _mm_add_epi8(fields, _mm_shuffle_epi8(offsets, range));
        if constexpr (sizeof(Char) == 1) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), letters);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(letters, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(letters, _mm_setzero_si128()));
        }
        out += 16;
    }
    return done;
}

bool base64ToolHasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

// Letters for `length` bytes, a multiple of 3.
template<typename Char>
Char* base64ToolEncodeTriples(const unsigned char* bytes, qsizetype length, Char* out)
{
    const auto& pairs = kBase64ToolLetterPairs<Char>;
    qsizetype i = 0;
#if defined(BASE64_TOOL_SSSE3)
    if (base64ToolHasSsse3())
        i = base64ToolEncodeBlocks(bytes, length, out);
#endif
    for (; i < length; i += 3) {
        const unsigned bits = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | unsigned(bytes[i + 2]);
        std::memcpy(out, pairs[bits >> 12].data(), sizeof(Base64ToolLetters<Char>));
        std::memcpy(out + 2, pairs[bits & 0xfff].data(), sizeof(Base64ToolLetters<Char>));
        out += 4;
    }
    return out;
}

// The Base64 of the text's UTF-8 (as toUtf8 makes it) into `out`, room for exactly the letters of
// `utf8`'s bytes. The UTF-8 is made a slice at a time and encoded straight into the result: a large
// text costs neither a UTF-8 copy of itself nor a conversion of its Base64 from one form into
// another. A slice's last one or two bytes wait for the next.
template<typename Char>
Char* base64ToolEncode(QStringView all, const Base64ToolUtf8Size& utf8, Char* at)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray buffer(2 + encoder.requiredSpace(kBase64ToolEncodeSlice), Qt::Uninitialized);
    auto* const bytes = reinterpret_cast<unsigned char*>(buffer.data());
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
        at[0] = Char(kBase64ToolAlphabet[bits >> 18]);
        at[1] = Char(kBase64ToolAlphabet[(bits >> 12) & 63]);
        at[2] = carried == 2 ? Char(kBase64ToolAlphabet[(bits >> 6) & 63]) : Char('=');
        at[3] = Char('=');
        at += 4;
    }
    return at;
}

constexpr std::array<Base64ToolClass, 128> kBase64ToolClasses = base64ToolClasses();

#if defined(__SSE2__)
// Whether all sixteen units are letters of the standard alphabet ("A" to "Z", "a" to "z", "0" to
// "9", "+" and "/"). Compared as signed 16-bit lanes, so nothing from U+8000 on is in a range.
bool base64ToolStandardLetters(__m128i first, __m128i second)
{
    const auto letters = [](__m128i units) {
        const auto within = [](__m128i lanes, short from, short to) {
            return _mm_and_si128(_mm_cmpgt_epi16(lanes, _mm_set1_epi16(short(from - 1))),
                                 _mm_cmplt_epi16(lanes, _mm_set1_epi16(short(to + 1))));
        };
        // Setting the 0x20 bit makes "A" to "Z" "a" to "z", and nothing else lands there.
        const __m128i latin = within(_mm_or_si128(units, _mm_set1_epi16(0x20)), 'a', 'z');
        const __m128i digits = within(units, '0', '9');
        const __m128i signs = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('+')), _mm_cmpeq_epi16(units, _mm_set1_epi16('/')));
        return _mm_or_si128(_mm_or_si128(latin, digits), signs);
    };
    return _mm_movemask_epi8(_mm_and_si128(letters(first), letters(second))) == 0xffff;
}
#endif

// Letters decoded at a time: a multiple of 4, small enough to stay in the first-level cache.
constexpr qsizetype kBase64ToolSlice = 16 * 1024;

} // namespace

QString encode(const QString& text)
{
    const Base64ToolUtf8Size utf8 = base64ToolUtf8Size(text);
    QString out = LargeBuffer::string((utf8.bytes + 2) / 3 * 4);
    [[maybe_unused]] const char16_t* end = base64ToolEncode(text, utf8, reinterpret_cast<char16_t*>(out.data()));
    Q_ASSERT(end == reinterpret_cast<const char16_t*>(out.constData()) + out.size());
    return out;
}

QByteArray encodeAscii(const QString& text)
{
    const Base64ToolUtf8Size utf8 = base64ToolUtf8Size(text);
    QByteArray out = LargeBuffer::bytes((utf8.bytes + 2) / 3 * 4);
    [[maybe_unused]] const char* end = base64ToolEncode(text, utf8, out.data());
    Q_ASSERT(end == out.constData() + out.size());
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
    const LibCrypto* crypto = LibCrypto::get();
    if (crypto == nullptr)
        return std::nullopt;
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
        const int got = crypto->EVP_DecodeBlock(
            bytes.data() + carried, reinterpret_cast<const unsigned char*>(slice.data()), length);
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
    const char16_t* const units = QStringView(text).utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
#if defined(__SSE2__)
        // Most of a Base64 text is runs of letters of the standard alphabet: they are checked and
        // copied sixteen at a time, anything else goes through the rules below a unit at a time.
        if (padding == 0) {
            const qsizetype blocks = std::min(size - i, kBase64ToolSlice - filled) / 16;
            qsizetype copied = 0;
            for (; copied < blocks; ++copied) {
                const auto* block = reinterpret_cast<const __m128i*>(units + i + copied * 16);
                const __m128i first = _mm_loadu_si128(block);
                const __m128i second = _mm_loadu_si128(block + 1);
                if (!base64ToolStandardLetters(first, second))
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(slice.data() + filled + copied * 16), _mm_packus_epi16(first, second));
            }
            if (copied > 0) {
                any = true;
                filled += copied * 16;
                i += copied * 16 - 1;
                if (filled == kBase64ToolSlice && !flush(false))
                    return std::nullopt;
                continue;
            }
        }
#endif
        const char16_t unit = units[i];
        if (unit >= 0x80) {
            // Anything outside ASCII is outside the alphabet, but other spaces are dropped.
            if (QChar::isSpace(unit))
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
