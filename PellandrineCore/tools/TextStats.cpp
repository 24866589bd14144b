#include "TextStats.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace pellandrine {

namespace {

// Runs an ICU break iterator over the text in place (no copy) and counts the segments that
// `accept` takes by their rule status.
template <typename Accept>
qint64 textStatsSegments(const QString& text, icu::BreakIterator* (*make)(const icu::Locale&, UErrorCode&),
                         Accept accept)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(make(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator)
        return 0;
    UText* utext = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    if (U_FAILURE(status))
        return 0;
    iterator->setText(utext, status);
    qint64 count = 0;
    if (U_SUCCESS(status)) {
        iterator->first();
        for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
            if (accept(*iterator))
                ++count;
    }
    utext_close(utext);
    return count;
}

// Two ASCII characters always have a grapheme boundary between them, except CR followed by LF, so
// ICU's character iterator is only asked about the stretches around other characters; the count
// is the same as running it over the whole text, at a fraction of the cost on mostly-ASCII text.
qint64 textStatsCharacters(const QString& text)
{
    const qsizetype size = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const auto isAscii = [units](qsizetype i) { return units[i] < 0x80; };
    const auto certainBoundaryBefore = [&](qsizetype k) {
        return isAscii(k - 1) && isAscii(k) && !(units[k - 1] == u'\r' && units[k] == u'\n');
    };

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator;
    UText* utext = nullptr;
    qint64 count = 0;
    for (qsizetype i = 0; i < size;) {
        if (isAscii(i)) {
            if (units[i] == u'\r' && i + 1 < size && units[i + 1] == u'\n') {
                ++count;
                i += 2;
                continue;
            }
            if (i + 1 == size || isAscii(i + 1)) {
                ++count;
                ++i;
                continue;
            }
        }
        qsizetype end = i + 1;
        while (end < size && !certainBoundaryBefore(end))
            ++end;
        if (!iterator) {
            iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            utext = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(units), size, &status);
            if (iterator && U_SUCCESS(status))
                iterator->setText(utext, status);
            if (!iterator || U_FAILURE(status)) {
                utext_close(utext);
                return 0;
            }
        }
        for (int32_t boundary = iterator->following(int32_t(i)); boundary != icu::BreakIterator::DONE && boundary <= end;
             boundary = iterator->next()) {
            ++count;
            if (boundary == end)
                break;
        }
        i = end;
    }
    utext_close(utext);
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
    , words(textStatsSegments(text, &icu::BreakIterator::createWordInstance,
                              [](const icu::BreakIterator& it) { return it.getRuleStatus() >= UBRK_WORD_NONE_LIMIT; }))
    , lines(textStatsLines(text))
{
}

} // namespace pellandrine
