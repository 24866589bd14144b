#include "UsageLineReader.h"

#include "ClaudeUsage.h"
#include "ISODate.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <simdjson.h>

#include <charconv>
#include <cstring>
#include <system_error>

namespace pellandrine {

// The file's own helpers have a namespace of their own: the build joins source files, and their
// anonymous namespaces with them.
namespace {
namespace usage_line {

// As deep as a line may nest; deeper lines are refused rather than read on a deeper stack.
constexpr int kMaxDepth = 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits at `at`, or -1. Stops at the first byte that is none (a line break is none).
int hex4(const char* at)
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(at[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The length of the escape at `at` (a backslash): 2, 6 for a \u escape, or 0 for none JSON has.
// Reads no byte past one that does not belong to it.
int escapeLength(const char* at)
{
    switch (at[1]) {
    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
        return 2;
    case 'u':
        return hex4(at + 2) < 0 ? 0 : 6;
    default:
        return 0;
    }
}

// What the search for a string's end saw on the way: an escape (its text must be decoded), a
// byte beyond ASCII (its UTF-8 must be checked).
struct StringSeen {
    bool escape = false;
    bool beyondAscii = false;
};

#if !defined(__SSE2__)
// The closing quote of the string whose text starts at `at`, byte by byte; null at a control
// character (a line break among them) before it.
const char* stringEndBytewise(const char* at, StringSeen& seen)
{
    for (;; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (c == '"')
            return at;
        if (c < 0x20)
            return nullptr;
        if (c >= 0x80)
            seen.beyondAscii = true;
        if (c == '\\') {
            seen.escape = true;
            ++at;
            if (static_cast<unsigned char>(*at) < 0x20)
                return nullptr;
            seen.beyondAscii = seen.beyondAscii || static_cast<unsigned char>(*at) >= 0x80;
        }
    }
}
#endif

// Which of 64 bytes are quotes, backslashes, control characters and bytes beyond ASCII.
struct ByteClasses {
    quint64 quotes = 0;
    quint64 backslashes = 0;
    quint64 controls = 0;
    quint64 high = 0;
};

// One block of 64 bytes of a string: the place of its closing quote in the block, -1 to go on to
// the next block, -2 when the string is malformed (a control character before its end). `carry`
// says whether the block's first byte is escaped by the last backslash of the block before, and
// is set for the next. The escaped bytes are found from the parity of each run of backslashes,
// without a branch per escape.
inline int stringBlock(const ByteClasses& classes, quint64& carry, StringSeen& seen)
{
    quint64 quotes = classes.quotes;
    if (classes.backslashes != 0 || carry != 0) {
        const quint64 backslashes = classes.backslashes & ~carry;
        const quint64 followsBackslash = backslashes << 1 | carry;
        constexpr quint64 even = 0x5555555555555555ULL;
        const quint64 oddStarts = backslashes & ~even & ~followsBackslash;
        quint64 evenStarts = 0;
        carry = __builtin_add_overflow(oddStarts, backslashes, &evenStarts) ? 1 : 0;
        quotes &= ~((even ^ (evenStarts << 1)) & followsBackslash);
    }
    // The bytes of the string in this block: up to its closing quote.
    const quint64 inside = quotes != 0 ? (quotes & (0 - quotes)) - 1 : ~quint64(0);
    if ((classes.controls & inside) != 0)
        return -2;
    seen.escape = seen.escape || (classes.backslashes & inside) != 0;
    seen.beyondAscii = seen.beyondAscii || (classes.high & inside) != 0;
    return quotes != 0 ? __builtin_ctzll(quotes) : -1;
}

#if defined(__SSE2__)
const char* stringEndSse2(const char* at, StringSeen& seen)
{
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1f);
    for (quint64 carry = 0;; at += 64) {
        ByteClasses classes;
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
            const auto bits = [i](__m128i found) { return quint64(unsigned(_mm_movemask_epi8(found))) << (16 * i); };
            classes.quotes |= bits(_mm_cmpeq_epi8(bytes, quote));
            classes.backslashes |= bits(_mm_cmpeq_epi8(bytes, backslash));
            classes.controls |= bits(_mm_cmpeq_epi8(_mm_min_epu8(bytes, control), bytes));
            classes.high |= bits(bytes);
        }
        const int end = stringBlock(classes, carry, seen);
        if (end != -1)
            return end >= 0 ? at + end : nullptr;
    }
}
#endif

#if defined(__x86_64__)
// The bytes of two 32-byte comparisons as the 64 bits of a block.
__attribute__((target("avx2"))) inline quint64 blockBits(__m256i first, __m256i second)
{
    return quint64(unsigned(_mm256_movemask_epi8(first))) | quint64(unsigned(_mm256_movemask_epi8(second))) << 32;
}

__attribute__((target("avx2"))) const char* stringEndAvx2(const char* at, StringSeen& seen)
{
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i control = _mm256_set1_epi8(0x1f);
    for (quint64 carry = 0;; at += 64) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        ByteClasses classes;
        classes.quotes = blockBits(_mm256_cmpeq_epi8(first, quote), _mm256_cmpeq_epi8(second, quote));
        classes.backslashes = blockBits(_mm256_cmpeq_epi8(first, backslash), _mm256_cmpeq_epi8(second, backslash));
        classes.controls = blockBits(_mm256_cmpeq_epi8(_mm256_min_epu8(first, control), first),
                                     _mm256_cmpeq_epi8(_mm256_min_epu8(second, control), second));
        classes.high = blockBits(first, second);
        const int end = stringBlock(classes, carry, seen);
        if (end != -1)
            return end >= 0 ? at + end : nullptr;
    }
}

__attribute__((target("avx512f,avx512bw"))) const char* stringEndAvx512(const char* at, StringSeen& seen)
{
    const __m512i quote = _mm512_set1_epi8('"');
    const __m512i backslash = _mm512_set1_epi8('\\');
    const __m512i control = _mm512_set1_epi8(0x1f);
    for (quint64 carry = 0;; at += 64) {
        const __m512i bytes = _mm512_loadu_si512(at);
        ByteClasses classes;
        classes.quotes = _mm512_cmpeq_epi8_mask(bytes, quote);
        classes.backslashes = _mm512_cmpeq_epi8_mask(bytes, backslash);
        classes.controls = _mm512_cmple_epu8_mask(bytes, control);
        classes.high = _mm512_movepi8_mask(bytes);
        const int end = stringBlock(classes, carry, seen);
        if (end != -1)
            return end >= 0 ? at + end : nullptr;
    }
}
#endif

using StringEnd = const char* (*)(const char*, StringSeen&);

// Texts make up most of a log's bytes and are full of escapes (a quote, a line break every few
// words), so 64 bytes are classed at once, with the widest vectors the processor has.
StringEnd chooseStringEnd()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512bw"))
        return &stringEndAvx512;
    if (__builtin_cpu_supports("avx2"))
        return &stringEndAvx2;
#endif
#if defined(__SSE2__)
    return &stringEndSse2;
#else
    return &stringEndBytewise;
#endif
}

const StringEnd stringEndOfBlocks = chooseStringEnd();

// The closing quote of the string whose text starts at `at`, or null when a control character (a
// line break among them) comes before it. Most texts are short (names, ids, dates) or run plain
// for a while: they are looked at 16 bytes at a time while nothing but a closing quote comes,
// without a call. What follows a backslash is checked where a text is decoded, and UTF-8 once the
// text's end is known, not byte by byte.
[[gnu::always_inline]] inline const char* stringEnd(const char* at, StringSeen& seen)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1f);
    for (;; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const auto quotes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
        const auto others = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(_mm_min_epu8(bytes, control), bytes))));
        const auto high = unsigned(_mm_movemask_epi8(bytes));
        if ((quotes | others) == 0) {
            seen.beyondAscii = seen.beyondAscii || high != 0;
            continue;
        }
        if (quotes != 0) {
            const unsigned before = (quotes & (0 - quotes)) - 1;
            if ((others & before) == 0) {
                seen.beyondAscii = seen.beyondAscii || (high & before) != 0;
                return at + __builtin_ctz(quotes);
            }
        }
        // Nothing before `at` escapes it: the blocks go on from here.
        break;
    }
#endif
    return stringEndOfBlocks(at, seen);
}

// Texts stepped over unread (the replies' content, tool input and output, signatures: most of a
// line's bytes) are searched for their closing quote alone, a quote not escaped by an odd run of
// backslashes, never past the line's end. Their bytes are not classed: a raw control character,
// an escape JSON does not have or broken UTF-8 inside such a text goes unseen. The logs are
// written by a JSON serializer, which writes none of these; what damages a log is a line cut short
// by a writer that died, or such a line run together with the next write, and that breaks the
// line's structure (its strings' bounds, its separators, its nesting), which is checked in full.
// The texts that are read (names, the type, ids, the timestamp) are checked byte by byte.
//
// One block of 64 bytes of such a text: the place of its closing quote, or -1 to go on. Nearly
// every backslash in a text stands alone (an escaped quote or line break): then each escapes the
// byte after it, which takes a few operations and no branch that a text's escapes could make hard
// to foresee. Only a block with a run of backslashes has the escaped bytes found from the parity
// of each run, as stringBlock does.
inline int skippedBlock(quint64 quotes, quint64 backslashes, quint64& carry)
{
    const quint64 unescaped = backslashes & ~carry;
    if ((unescaped & (unescaped << 1)) == 0) {
        quotes &= ~(unescaped << 1 | carry);
        carry = unescaped >> 63;
    } else {
        const quint64 followsBackslash = unescaped << 1 | carry;
        constexpr quint64 even = 0x5555555555555555ULL;
        const quint64 oddStarts = unescaped & ~even & ~followsBackslash;
        quint64 evenStarts = 0;
        carry = __builtin_add_overflow(oddStarts, unescaped, &evenStarts) ? 1 : 0;
        quotes &= ~((even ^ (evenStarts << 1)) & followsBackslash);
    }
    return quotes != 0 ? __builtin_ctzll(quotes) : -1;
}

const char* skippedStringEndGeneric(const char* at, const char* end)
{
    for (; at < end; ++at) {
        if (*at == '"')
            return at;
        if (*at == '\\')
            ++at;
    }
    return nullptr;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) const char* skippedStringEndAvx2(const char* at, const char* end)
{
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    for (quint64 carry = 0;; at += 64) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const int found = skippedBlock(blockBits(_mm256_cmpeq_epi8(first, quote), _mm256_cmpeq_epi8(second, quote)),
                                       blockBits(_mm256_cmpeq_epi8(first, backslash), _mm256_cmpeq_epi8(second, backslash)),
                                       carry);
        if (found >= 0)
            return at + found < end ? at + found : nullptr;
        if (end - at <= 64)
            return nullptr;
    }
}

__attribute__((target("avx512f,avx512bw"))) const char* skippedStringEndAvx512(const char* at, const char* end)
{
    const __m512i quote = _mm512_set1_epi8('"');
    const __m512i backslash = _mm512_set1_epi8('\\');
    for (quint64 carry = 0;; at += 64) {
        const __m512i bytes = _mm512_loadu_si512(at);
        const int found = skippedBlock(_mm512_cmpeq_epi8_mask(bytes, quote), _mm512_cmpeq_epi8_mask(bytes, backslash), carry);
        if (found >= 0)
            return at + found < end ? at + found : nullptr;
        if (end - at <= 64)
            return nullptr;
    }
}
#endif

using SkippedStringEnd = const char* (*)(const char*, const char*);

SkippedStringEnd chooseSkippedStringEnd()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512bw"))
        return &skippedStringEndAvx512;
    if (__builtin_cpu_supports("avx2"))
        return &skippedStringEndAvx2;
#endif
    return &skippedStringEndGeneric;
}

const SkippedStringEnd skippedStringEndOfBlocks = chooseSkippedStringEnd();

// The closing quote of the text stepped over that starts at `at`, or null when none comes before
// `end`, the line's end. Most such texts are short or plain (ids, names, dates, paths): they are
// looked at 16 bytes at a time without a call while no backslash comes.
[[gnu::always_inline]] inline const char* skippedStringEnd(const char* at, const char* end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (;; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const auto quotes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
        const auto backslashes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, backslash)));
        if (quotes != 0 && (backslashes & ((quotes & (0 - quotes)) - 1)) == 0) {
            const char* const found = at + __builtin_ctz(quotes);
            return found < end ? found : nullptr;
        }
        if (backslashes != 0)
            break;
        if (end - at <= 16)
            return nullptr;
    }
#endif
    return skippedStringEndOfBlocks(at, end);
}

char* putUtf8(char* out, unsigned code)
{
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xc0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        *out++ = char(0xe0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3f));
        *out++ = char(0x80 | (code & 0x3f));
    } else {
        *out++ = char(0xf0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3f));
        *out++ = char(0x80 | ((code >> 6) & 0x3f));
        *out++ = char(0x80 | (code & 0x3f));
    }
    return out;
}

// A reply's fields as one object gives them: an assistant line's own, or those of the subagent
// reply a progress line repeats under data.message.
struct ReplyFields {
    std::optional<std::string_view> type;
    // The message: missing, or not an object (nothing counts then), or an object whose usage is
    // missing or not an object (nothing counts either), or one with a usage.
    enum class Message { missing, invalid, withoutUsage, withUsage } message = Message::missing;
    // Set when a usage object is met, read only with Message::withUsage: left unset until then, so
    // that making the fields of a line costs a few stores, not a clearing of the whole.
    qint64 input, output, cacheCreation;
    std::optional<std::string_view> messageID;
    std::optional<std::string_view> requestID;
    bool hasTimestamp = false;
    std::optional<std::string_view> timestamp;
};

// The reply a progress line repeats, when it gave one. Not a std::optional: the compiler cleared
// all of an optional's room for every line, where only whether it was given needs setting.
struct Repeated {
    bool given = false;
    ReplyFields fields;
};

// Walks the line forward. Each step takes the place it starts at and gives the place after what
// it read, or null when the line is malformed there: the place is passed along in a register
// rather than kept in the walk, where every step would store it and the next load it again (that
// chain of stores and loads cost more than the steps themselves). No step passes over the line's
// end: a line break is neither white space nor a token, a text read stops at it as at any control
// character, and a text stepped over is searched only up to it.
class Walk {
public:
    explicit Walk(const char* lineEnd) : m_end(lineEnd) {}

    // Logs are written without white space between tokens: the first byte nearly always ends it.
    [[gnu::always_inline]] static char* space(char* at)
    {
        if (static_cast<unsigned char>(*at) > ' ')
            return at;
        while (*at == ' ' || *at == '\t' || *at == '\r')
            ++at;
        return at;
    }

    // A string that is read, `at` on its opening quote: `text` is its decoded text (decoded where
    // it stands when it holds an escape).
    [[gnu::always_inline]] static char* string(char* at, std::string_view* text)
    {
        char* const start = at + 1;
        StringSeen seen;
        char* const end = const_cast<char*>(stringEnd(start, seen));
        if (!end || (seen.beyondAscii && !simdjson::validate_utf8(start, size_t(end - start))))
            return nullptr;
        if (!seen.escape)
            *text = std::string_view(start, size_t(end - start));
        else if (!decode(start, end, *text))
            return nullptr;
        return end + 1;
    }

    // A string stepped over unread, `at` on its opening quote.
    [[gnu::always_inline]] char* skippedString(char* at) const
    {
        char* const end = const_cast<char*>(skippedStringEnd(at + 1, m_end));
        return end ? end + 1 : nullptr;
    }

    // A number, `at` on its first byte; its value when asked for. A value a double cannot hold
    // (1e400) is refused, one too small for it (1e-400) is 0.
    char* number(char* at, double* value)
    {
        const char* const start = at;
        if (*at == '-')
            ++at;
        if (*at == '0')
            ++at;
        else if (isDigit(*at))
            while (isDigit(*at))
                ++at;
        else
            return nullptr;
        bool whole = true;
        bool negativeExponent = false;
        if (*at == '.') {
            ++at;
            if (!isDigit(*at))
                return nullptr;
            while (isDigit(*at))
                ++at;
            whole = false;
        }
        if (*at == 'e' || *at == 'E') {
            ++at;
            if (*at == '+' || *at == '-')
                negativeExponent = *at++ == '-';
            if (!isDigit(*at))
                return nullptr;
            while (isDigit(*at))
                ++at;
            whole = false;
        }
        if (!value)
            return at;
        if (whole && *start != '-' && at - start <= 15) {
            qint64 integer = 0;
            for (const char* digit = start; digit < at; ++digit)
                integer = integer * 10 + (*digit - '0');
            *value = double(integer);
            return at;
        }
        const std::from_chars_result result = std::from_chars(start, at, *value);
        if (result.ec == std::errc::result_out_of_range && negativeExponent) {
            *value = 0;
            return at;
        }
        return result.ec == std::errc() && result.ptr == at ? at : nullptr;
    }

    static char* literal(char* at, std::string_view word)
    {
        return std::memcmp(at, word.data(), word.size()) == 0 ? at + word.size() : nullptr;
    }

    // Any value, checked and stepped over. Most values stepped over are texts: their end is
    // searched for where the value is met, without a call.
    [[gnu::always_inline]] char* skip(char* at, int depth)
    {
        if (*at == '"')
            return skippedString(at);
        return skipOther(at, depth);
    }

    // Any value but a text, checked and stepped over.
    [[gnu::noinline]] char* skipOther(char* at, int depth)
    {
        switch (*at) {
        case '{':
            return object(
                at, depth, [this](std::string_view, char* value, int inner) { return skip(value, inner); }, false);
        case '[':
            return array(at, depth);
        case 't':
            return literal(at, "true");
        case 'f':
            return literal(at, "false");
        case 'n':
            return literal(at, "null");
        default:
            return number(at, nullptr);
        }
    }

    // An object, `at` on its brace: each member's value is handed to `take` (its name decoded when
    // `named`), which must step over it and give the place after it.
    template<typename Take>
    [[gnu::always_inline]] char* object(char* at, int depth, Take&& take, bool named = true)
    {
        if (++depth > kMaxDepth)
            return nullptr;
        at = space(at + 1);
        if (*at == '}')
            return at + 1;
        for (;;) {
            if (*at != '"')
                return nullptr;
            std::string_view name;
            at = named ? string(at, &name) : skippedString(at);
            if (!at)
                return nullptr;
            at = space(at);
            if (*at != ':')
                return nullptr;
            at = take(name, space(at + 1), depth);
            if (!at)
                return nullptr;
            at = space(at);
            if (*at == ',') {
                at = space(at + 1);
                continue;
            }
            return *at == '}' ? at + 1 : nullptr;
        }
    }

    char* array(char* at, int depth)
    {
        if (++depth > kMaxDepth)
            return nullptr;
        at = space(at + 1);
        if (*at == ']')
            return at + 1;
        for (;;) {
            at = skip(at, depth);
            if (!at)
                return nullptr;
            at = space(at);
            if (*at == ',') {
                at = space(at + 1);
                continue;
            }
            return *at == ']' ? at + 1 : nullptr;
        }
    }

    // A string value, or nothing for any other value.
    char* stringOrNothing(char* at, std::optional<std::string_view>& into, int depth)
    {
        into.reset();
        if (*at != '"')
            return skip(at, depth);
        std::string_view text;
        at = string(at, &text);
        if (at)
            into = text;
        return at;
    }

    // A usage field as a count; any value but a number counts 0.
    char* count(char* at, qint64& into, int depth)
    {
        into = 0;
        if (isDigit(*at)) {
            // Counts are written as plain whole numbers: one of up to 15 digits is exact as a
            // double, so it is its own count without making one. Anything else (a fraction, an
            // exponent, more digits, a leading zero before a digit) takes the general way.
            const char* end = at;
            qint64 value = 0;
            for (; isDigit(*end) && end - at < 16; ++end)
                value = value * 10 + (*end - '0');
            if (end - at <= 15 && (*at != '0' || end - at == 1) && *end != '.' && (*end | 0x20) != 'e') {
                into = value;
                return const_cast<char*>(end);
            }
        } else if (*at != '-') {
            return skip(at, depth);
        }
        double number = 0;
        at = Walk::number(at, &number);
        if (at)
            into = ClaudeUsage::tokenCount(number);
        return at;
    }

    char* message(char* at, ReplyFields& fields, int depth)
    {
        fields.messageID.reset();
        if (*at != '{') {
            fields.message = ReplyFields::Message::invalid;
            return skip(at, depth);
        }
        fields.message = ReplyFields::Message::withoutUsage;
        return object(at, depth, [this, &fields](std::string_view key, char* value, int inner) -> char* {
            if (key == "id")
                return stringOrNothing(value, fields.messageID, inner);
            if (key != "usage")
                return skip(value, inner);
            if (*value != '{') {
                fields.message = ReplyFields::Message::withoutUsage;
                return skip(value, inner);
            }
            fields.message = ReplyFields::Message::withUsage;
            fields.input = fields.output = fields.cacheCreation = 0;
            return object(value, inner, [this, &fields](std::string_view name, char* field, int innermost) {
                if (name == "input_tokens")
                    return count(field, fields.input, innermost);
                if (name == "output_tokens")
                    return count(field, fields.output, innermost);
                if (name == "cache_creation_input_tokens")
                    return count(field, fields.cacheCreation, innermost);
                return skip(field, innermost);
            });
        });
    }

    // One field of a reply object: of a line, or of the reply a progress line repeats.
    [[gnu::always_inline]] char* replyField(char* at, std::string_view key, ReplyFields& fields, int depth)
    {
        // Most names are none of these: their length tells most of them apart at once.
        switch (key.size()) {
        case 4:
            if (key == "type")
                return stringOrNothing(at, fields.type, depth);
            break;
        case 7:
            if (key == "message")
                return message(at, fields, depth);
            break;
        case 9:
            if (key == "requestId")
                return stringOrNothing(at, fields.requestID, depth);
            if (key == "timestamp") {
                fields.hasTimestamp = true;
                return stringOrNothing(at, fields.timestamp, depth);
            }
            break;
        default:
            break;
        }
        return skip(at, depth);
    }

    // The line: one object and nothing after it but white space; the place of its line break, or
    // null. `repeated` is what data.message gave (nothing counts for a progress line unless data
    // is an object whose last message is).
    char* line(char* at, ReplyFields& fields, Repeated& repeated)
    {
        at = space(at);
        if (*at != '{')
            return nullptr;
        at = object(at, 0, [&](std::string_view key, char* value, int depth) -> char* {
            if (key != "data")
                return replyField(value, key, fields, depth);
            repeated.given = false;
            if (*value != '{')
                return skip(value, depth);
            return object(value, depth, [&](std::string_view name, char* inner, int innerDepth) -> char* {
                if (name != "message")
                    return skip(inner, innerDepth);
                repeated.given = false;
                if (*inner != '{')
                    return skip(inner, innerDepth);
                ReplyFields& reply = repeated.fields = ReplyFields();
                repeated.given = true;
                return object(inner, innerDepth, [this, &reply](std::string_view field, char* value, int innermost) {
                    return replyField(value, field, reply, innermost);
                });
            });
        });
        if (!at)
            return nullptr;
        return space(at) == m_end ? at : nullptr;
    }

private:
    // The line break that ends the line.
    const char* m_end;

    // Decodes the escapes of [start, end) where they stand: the decoded text is never longer.
    static bool decode(char* start, const char* end, std::string_view& text)
    {
        char* out = start;
        for (const char* in = start; in < end;) {
            if (*in != '\\') {
                *out++ = *in++;
                continue;
            }
            const int length = escapeLength(in);
            if (length == 0)
                return false;
            const char kind = in[1];
            in += 2;
            switch (kind) {
            case 'b': *out++ = '\b'; break;
            case 'f': *out++ = '\f'; break;
            case 'n': *out++ = '\n'; break;
            case 'r': *out++ = '\r'; break;
            case 't': *out++ = '\t'; break;
            case 'u': {
                unsigned code = unsigned(hex4(in));
                in += 4;
                if (code >= 0xdc00 && code <= 0xdfff)
                    return false;
                if (code >= 0xd800 && code <= 0xdbff) {
                    // A high surrogate must be followed by an escaped low one.
                    const int low = in + 6 <= end && in[0] == '\\' && in[1] == 'u' ? hex4(in + 2) : -1;
                    if (low < 0xdc00 || low > 0xdfff)
                        return false;
                    code = 0x10000 + ((code - 0xd800) << 10) + unsigned(low - 0xdc00);
                    in += 6;
                }
                out = putUtf8(out, code);
                break;
            }
            default: *out++ = kind; break;
            }
        }
        text = std::string_view(start, size_t(out - start));
        return true;
    }
};

} // namespace usage_line
} // namespace

std::optional<UsageLineReader::Reply> UsageLineReader::read(char* line, const char* lineEnd)
{
    using namespace usage_line;
    ReplyFields fields;
    Repeated repeated;
    Walk walk(lineEnd);
    if (!walk.line(line, fields, repeated))
        return std::nullopt;
    const bool progress = fields.type == std::string_view("progress");
    if (progress && !repeated.given)
        return std::nullopt;
    const ReplyFields& counted = progress ? repeated.fields : fields;
    // A repeated reply without a date of its own takes the progress line's.
    const std::optional<std::string_view>& timestamp =
        progress && !repeated.fields.hasTimestamp ? fields.timestamp : counted.timestamp;
    if (counted.type != std::string_view("assistant") || counted.message != ReplyFields::Message::withUsage
        || !timestamp)
        return std::nullopt;
    const std::optional<qint64> msecs =
        ISODate::parseMSecs(QByteArrayView(timestamp->data(), qsizetype(timestamp->size())));
    if (!msecs)
        return std::nullopt;
    Reply reply;
    reply.msecs = *msecs;
    reply.tokens =
        ClaudeUsage::addTokens(ClaudeUsage::addTokens(counted.input, counted.output), counted.cacheCreation);
    reply.messageID = counted.messageID;
    reply.requestID = counted.requestID;
    return reply;
}

} // namespace pellandrine
