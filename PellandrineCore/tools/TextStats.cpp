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
    : characters(textStatsSegments(text, &icu::BreakIterator::createCharacterInstance,
                                   [](const icu::BreakIterator&) { return true; }))
    , words(textStatsSegments(text, &icu::BreakIterator::createWordInstance,
                              [](const icu::BreakIterator& it) { return it.getRuleStatus() >= UBRK_WORD_NONE_LIMIT; }))
    , lines(textStatsLines(text))
{
}

} // namespace pellandrine
