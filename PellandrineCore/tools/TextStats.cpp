#include "TextStats.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>

#include <array>
#include <memory>
#include <utility>

namespace pellandrine {

namespace {

// ICU's break iterators are exact but cost some 15 ns a character. Most text is made of letters,
// digits, spaces and plain punctuation, whose breaks follow a handful of rules, so both counts walk
// the text themselves and ask ICU only about the stretches around anything else (combining marks,
// joiners, scripts segmented by dictionary, flags...). Each stretch starts and ends where ICU
// breaks for certain whatever surrounds it, so the counts are those of ICU over the whole text.

// What the word walk knows of a code point: the classes of the word-break rules that plain text
// uses, or `complex` for everything ICU has to see.
enum class TextStatsWord : quint8 { letter, number, joiner, midNumLet, midNum, space, cr, newline, other, complex };

struct TextStatsClass {
    // The code point is ASCII or has Grapheme_Cluster_Break Other: between two such code points
    // there is always a character boundary, except inside CR LF.
    bool plainCharacter = false;
    TextStatsWord word = TextStatsWord::complex;
};

constexpr std::array<TextStatsWord, 128> textStatsAsciiWords()
{
    std::array<TextStatsWord, 128> table {};
    for (int c = 0; c < 128; ++c) {
        TextStatsWord word = TextStatsWord::other;
        // ICU counts "@" as a letter, so an address is one word.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@')
            word = TextStatsWord::letter;
        else if (c >= '0' && c <= '9')
            word = TextStatsWord::number;
        else if (c == '_')
            word = TextStatsWord::joiner;
        else if (c == '.' || c == '\'')
            word = TextStatsWord::midNumLet;
        else if (c == ',' || c == ';')
            word = TextStatsWord::midNum;
        else if (c == ' ')
            word = TextStatsWord::space;
        else if (c == '\r')
            word = TextStatsWord::cr;
        else if (c == '\n' || c == '\v' || c == '\f')
            word = TextStatsWord::newline;
        // ICU takes ":" out of MidLetter, and '"' matters only next to Hebrew letters: both are other.
        table[size_t(c)] = word;
    }
    return table;
}

constexpr std::array<TextStatsWord, 128> kTextStatsAsciiWords = textStatsAsciiWords();

constexpr std::array<bool, 128> textStatsAsciiJoins()
{
    std::array<bool, 128> table {};
    for (size_t c = 0; c < 128; ++c) {
        const TextStatsWord word = kTextStatsAsciiWords[c];
        table[c] = word == TextStatsWord::letter || word == TextStatsWord::number || word == TextStatsWord::joiner;
    }
    return table;
}

constexpr std::array<bool, 128> kTextStatsAsciiJoins = textStatsAsciiJoins();

// Scripts ICU segments by dictionary, or keeps apart from other letters: always asked of ICU.
bool textStatsDictionary(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_FAILURE(status) || script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA
        || script == USCRIPT_HANGUL || u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC)
        || u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == U_LB_COMPLEX_CONTEXT;
}

TextStatsClass textStatsClassify(UChar32 c)
{
    TextStatsClass result;
    if (U_IS_SURROGATE(c))
        return result;
    result.plainCharacter = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
    const int32_t word = u_getIntPropertyValue(c, UCHAR_WORD_BREAK);
    if ((word == U_WB_ALETTER || word == U_WB_OTHER) && !textStatsDictionary(c))
        result.word = word == U_WB_ALETTER ? TextStatsWord::letter : TextStatsWord::other;
    return result;
}

// The text's code points with their classes; the classes of the code points outside ASCII are
// looked up once and kept in a small cache, as a text uses few of them over and over.
class TextStatsWalk {
public:
    explicit TextStatsWalk(const QString& text)
        : m_units(reinterpret_cast<const char16_t*>(text.utf16()))
        , m_size(text.size())
    {
        m_cache.fill({-1, {}});
    }

    const char16_t* units() const { return m_units; }
    qsizetype size() const { return m_size; }

    // The code point starting at `at` (a lone surrogate stands for itself) and its length.
    UChar32 codePoint(qsizetype at, qsizetype& length) const
    {
        const char16_t unit = m_units[at];
        if (QChar::isHighSurrogate(unit) && at + 1 < m_size && QChar::isLowSurrogate(m_units[at + 1])) {
            length = 2;
            return UChar32(QChar::surrogateToUcs4(unit, m_units[at + 1]));
        }
        length = 1;
        return unit;
    }

    TextStatsClass classOf(UChar32 c)
    {
        if (c < 0x80)
            return {true, kTextStatsAsciiWords[size_t(c)]};
        auto& slot = m_cache[size_t(c) & (m_cache.size() - 1)];
        if (slot.first != c)
            slot = {c, textStatsClassify(c)};
        return slot.second;
    }

    // The class at `at` and the code point's length; past the end, `other` with length 0.
    TextStatsClass classAt(qsizetype at, qsizetype& length)
    {
        if (at >= m_size) {
            length = 0;
            return {true, TextStatsWord::other};
        }
        const char16_t unit = m_units[at];
        if (unit < 0x80) {
            length = 1;
            return {true, kTextStatsAsciiWords[unit]};
        }
        return classOf(codePoint(at, length));
    }

private:
    const char16_t* m_units;
    qsizetype m_size;
    std::array<std::pair<UChar32, TextStatsClass>, 1024> m_cache;
};

// One ICU iterator, opened when first needed, over the stretches handed to it.
class TextStatsIcu {
public:
    explicit TextStatsIcu(icu::BreakIterator* (*make)(const icu::Locale&, UErrorCode&))
        : m_make(make)
    {
    }
    ~TextStatsIcu() { utext_close(m_utext); }
    TextStatsIcu(const TextStatsIcu&) = delete;
    TextStatsIcu& operator=(const TextStatsIcu&) = delete;

    // The iterator set to [units, units + length), or null when ICU failed.
    icu::BreakIterator* over(const char16_t* units, qsizetype length)
    {
        UErrorCode status = U_ZERO_ERROR;
        if (!m_iterator) {
            m_iterator.reset(m_make(icu::Locale::getRoot(), status));
            if (U_FAILURE(status) || !m_iterator) {
                m_iterator.reset();
                return nullptr;
            }
        }
        m_utext = utext_openUChars(m_utext, reinterpret_cast<const UChar*>(units), length, &status);
        if (U_SUCCESS(status))
            m_iterator->setText(m_utext, status);
        return U_SUCCESS(status) ? m_iterator.get() : nullptr;
    }

private:
    icu::BreakIterator* (*m_make)(const icu::Locale&, UErrorCode&);
    std::unique_ptr<icu::BreakIterator> m_iterator;
    UText* m_utext = nullptr;
};

// Graphemes. Between two plain code points there is always a boundary (CR LF is one character);
// the stretches around other code points go to ICU whole, from one certain boundary to the next.
qint64 textStatsCharacters(const QString& text)
{
    TextStatsWalk walk(text);
    const char16_t* units = walk.units();
    const qsizetype size = walk.size();
    TextStatsIcu icu(&icu::BreakIterator::createCharacterInstance);
    qint64 count = 0;
    qsizetype i = 0;
    while (i < size) {
        // Runs of ASCII other than CR: one character each, while the next one is ASCII too.
        const qsizetype run = i;
        while (i + 1 < size && units[i] < 0x80 && units[i] != u'\r' && units[i + 1] < 0x80)
            ++i;
        count += i - run;
        if (units[i] == u'\r' && i + 1 < size && units[i + 1] == u'\n') {
            ++count;
            i += 2;
            continue;
        }
        qsizetype length = 0;
        const bool plain = walk.classOf(walk.codePoint(i, length)).plainCharacter;
        qsizetype nextLength = 0;
        if (i + length == size || (plain && walk.classAt(i + length, nextLength).plainCharacter)) {
            ++count;
            i += length;
            continue;
        }
        // From i to the next boundary between two plain code points (or the end).
        qsizetype end = i + length;
        bool previousPlain = plain;
        while (end < size) {
            const bool nextPlain = walk.classAt(end, nextLength).plainCharacter;
            if (previousPlain && nextPlain && !(units[end - 1] == u'\r' && units[end] == u'\n'))
                break;
            previousPlain = nextPlain;
            end += nextLength;
        }
        icu::BreakIterator* iterator = icu.over(units + i, end - i);
        if (!iterator)
            return 0;
        iterator->first();
        for (int32_t boundary = iterator->next(); boundary != icu::BreakIterator::DONE; boundary = iterator->next())
            ++count;
        i = end;
    }
    return count;
}

// Words: segments whose ICU rule status is a word's (letters, numbers, kana, ideographs), and not
// punctuation or spaces. Plain text is walked here by the word-break rules it needs: letters,
// digits and "_" join (a lone "_" is no word); "." and "'" join two letters or two numbers, "," and
// ";" two numbers; spaces keep together; CR LF is one break. Anything else sends the stretch from
// the last certain break to the next one to ICU. A break is certain before a non-space plain code
// point that follows a space, and after a line feed, vertical tab or form feed.
qint64 textStatsWords(const QString& text)
{
    TextStatsWalk walk(text);
    const char16_t* units = walk.units();
    const qsizetype size = walk.size();
    TextStatsIcu icu(&icu::BreakIterator::createWordInstance);
    const auto isBreakingSpace = [](char16_t unit) { return unit == u' '; };
    const auto isNewline = [](char16_t unit) { return unit == u'\n' || unit == u'\v' || unit == u'\f'; };

    qint64 count = 0;
    qsizetype cut = 0;
    qint64 countAtCut = 0;
    qsizetype i = 0;
    // Counts [cut, next certain break after `from`) with ICU and continues from there.
    const auto handOver = [&](qsizetype from) -> bool {
        qsizetype end = from + 1;
        while (end < size) {
            if (isNewline(units[end - 1]))
                break;
            if (isBreakingSpace(units[end - 1]) && !isBreakingSpace(units[end])) {
                qsizetype length = 0;
                if (walk.classAt(end, length).word != TextStatsWord::complex)
                    break;
            }
            ++end;
        }
        icu::BreakIterator* iterator = icu.over(units + cut, end - cut);
        if (!iterator)
            return false;
        count = countAtCut;
        iterator->first();
        for (int32_t boundary = iterator->next(); boundary != icu::BreakIterator::DONE; boundary = iterator->next()) {
            if (iterator->getRuleStatus() >= UBRK_WORD_NONE_LIMIT)
                ++count;
        }
        i = end;
        cut = end;
        countAtCut = count;
        return true;
    };

    while (i < size) {
        qsizetype length = 0;
        const TextStatsWord word = walk.classAt(i, length).word;
        if (word == TextStatsWord::complex) {
            if (!handOver(i))
                return 0;
            continue;
        }
        if (i > 0 && (isNewline(units[i - 1]) || (isBreakingSpace(units[i - 1]) && word != TextStatsWord::space))) {
            cut = i;
            countAtCut = count;
        }
        switch (word) {
        case TextStatsWord::cr:
            i += i + 1 < size && units[i + 1] == u'\n' ? 2 : 1;
            continue;
        case TextStatsWord::space:
            while (i < size && isBreakingSpace(units[i]))
                ++i;
            continue;
        case TextStatsWord::letter:
        case TextStatsWord::number:
        case TextStatsWord::joiner:
            break;
        default:
            i += length;
            continue;
        }
        // A run of letters, digits and joiners, with middle punctuation between two of a kind.
        TextStatsWord last = word;
        qsizetype end = i + length;
        bool lone = true;
        bool complex = false;
        for (;;) {
            // ASCII letters, digits and "_" first, a tight loop for most of a text's characters.
            const qsizetype ascii = end;
            while (end < size && units[end] < 0x80 && kTextStatsAsciiJoins[units[end]])
                ++end;
            if (end != ascii) {
                last = kTextStatsAsciiWords[units[end - 1]];
                lone = false;
            }
            qsizetype nextLength = 0;
            const TextStatsWord next = walk.classAt(end, nextLength).word;
            if (next == TextStatsWord::letter || next == TextStatsWord::number || next == TextStatsWord::joiner) {
                last = next;
                end += nextLength;
                lone = false;
                continue;
            }
            if ((next == TextStatsWord::midNumLet || next == TextStatsWord::midNum)
                && (last == TextStatsWord::letter || last == TextStatsWord::number)) {
                qsizetype afterLength = 0;
                const TextStatsWord after = walk.classAt(end + nextLength, afterLength).word;
                if (after == TextStatsWord::complex) {
                    complex = true;
                    break;
                }
                if (after == last && (last == TextStatsWord::number || next == TextStatsWord::midNumLet)) {
                    end += nextLength + afterLength;
                    lone = false;
                    continue;
                }
            }
            complex = next == TextStatsWord::complex;
            break;
        }
        if (complex) {
            if (!handOver(end))
                return 0;
            continue;
        }
        if (!(lone && word == TextStatsWord::joiner))
            ++count;
        i = end;
    }
    return count;
}

qint64 textStatsLines(const QString& text)
{
    if (text.isEmpty())
        return 0;
    qint64 ends = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            ++ends;
        } else if (c == u'\r') {
            ++ends;
            if (i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                ++i; // CRLF is one line end
        }
    }
    const QChar last = text.back();
    const bool endsWithLineEnd = last == QLatin1Char('\n') || last == QLatin1Char('\r');
    return ends + 1 - (endsWithLineEnd ? 1 : 0);
}

} // namespace

TextStats::TextStats(const QString& text)
    : characters(textStatsCharacters(text))
    , words(textStatsWords(text))
    , lines(textStatsLines(text))
{
}

} // namespace pellandrine
