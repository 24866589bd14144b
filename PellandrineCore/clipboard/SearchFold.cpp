#include "SearchFold.h"

#include <QtCore/QCollator>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <algorithm>
#include <array>
#include <map>

namespace pellandrine {

namespace {

QString fromCodePoint(char32_t cp)
{
    // A lone surrogate stays the single code unit it was in the text.
    if (cp < 0x10000)
        return QString(QChar(char16_t(cp)));
    return QString::fromUcs4(&cp, 1);
}

// Calls `visit` for each code point; a surrogate without its partner is visited as itself.
template <typename Visit>
void forEachCodePoint(QStringView text, Visit&& visit)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            visit(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            visit(char32_t(unit));
        }
    }
}

// Accents, dots, cedillas, vowel points and the like: non-spacing marks that attach to a letter.
// The nukta and the virama of Indic scripts change the letter itself, so they are kept.
bool isDiacritic(char32_t cp)
{
    if (QChar::category(cp) != QChar::Mark_NonSpacing)
        return false;
    const unsigned char combining = QChar::combiningClass(cp);
    return combining != 0 && combining != 7 && combining != 9;
}

QString withoutDiacritics(const QString& text)
{
    QString result;
    forEachCodePoint(text, [&](char32_t cp) {
        if (!isDiacritic(cp))
            result += fromCodePoint(cp);
    });
    return result;
}

bool isHangulSyllable(char32_t cp)
{
    return cp >= 0xAC00 && cp <= 0xD7A3;
}

} // namespace

struct SearchFold::Table {
    // Where a character's units sit in `pool`.
    struct Span {
        quint32 offset = 0;
        quint32 length = 0;
        bool known = false;
    };
    struct Before {
        const QCollator* collator;
        bool operator()(const QString& a, const QString& b) const { return collator->compare(a, b) < 0; }
    };

    QLocale locale;
    QCollator collator;
    std::array<Span, 128> ascii{};
    QHash<char32_t, Span> others;
    std::vector<quint32> pool;
    // One representative character per class, ordered by the collator: a new character finds
    // its class, or makes a new one, in a logarithmic number of comparisons.
    std::map<QString, quint32, Before> letters{Before{&collator}};

    explicit Table(const QLocale& requested)
        : locale(requested)
        // Qt compares code units in the C locale and never asks ICU; the root collation that
        // English uses is the neutral choice there.
        , collator(requested.language() == QLocale::C ? QLocale(QLocale::English) : requested)
    {
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }

    Span lookup(char32_t cp)
    {
        if (cp < 128) {
            if (!ascii[cp].known)
                ascii[cp] = learn(cp);
            return ascii[cp];
        }
        const auto found = others.constFind(cp);
        if (found != others.cend())
            return *found;
        const Span span = learn(cp);
        others.insert(cp, span);
        return span;
    }

    // The single unit of an ASCII character, or -1 when it folds to nothing.
    qint64 asciiUnit(char16_t unit)
    {
        Span& span = ascii[unit];
        if (!span.known)
            span = learn(unit);
        return span.length == 0 ? -1 : qint64(pool[span.offset]);
    }

    Span store(const std::vector<quint32>& units)
    {
        Span span{quint32(pool.size()), quint32(units.size()), true};
        pool.insert(pool.end(), units.begin(), units.end());
        return span;
    }

    // Folds the code points of an already decomposed text one by one.
    Span foldParts(const QString& parts)
    {
        std::vector<quint32> units;
        forEachCodePoint(parts, [&](char32_t part) {
            const Span span = lookup(part);
            units.insert(units.end(), pool.begin() + span.offset, pool.begin() + span.offset + span.length);
        });
        return store(units);
    }

    Span learn(char32_t cp)
    {
        const QString single = fromCodePoint(cp);
        // The one capital whose lower case is longer, the Turkish "İ", folds as its lower case
        // "i" and dot: its dot is part of the letter, and "i" is what the collator pairs it with.
        const QString lower = single.toLower();
        if (lower.size() > single.size())
            return foldParts(lower);
        // Hangul syllables stay whole: their jamo are not letters a Korean reader searches for.
        if (!isHangulSyllable(cp)) {
            QString base = withoutDiacritics(single.normalized(QString::NormalizationForm_D));
            if (base.isEmpty())
                return store({});
            // Ligatures, full-width and other compatibility forms split into their letters, but
            // only where the locale's collation agrees they are the same letters.
            const QString compatible = withoutDiacritics(single.normalized(QString::NormalizationForm_KD));
            if (!compatible.isEmpty() && compatible != base && collator.compare(base, compatible) == 0)
                base = compatible;
            if (base != single)
                return foldParts(base);
        }
        if (isIgnorable(single))
            return store({});
        // Letters whose upper case is longer ("ß" and "SS") match their full case folding.
        const QString upper = single.toUpper();
        if (upper.toUcs4().size() > 1) {
            const QString folded = upper.toLower();
            if (!folded.contains(single))
                return foldParts(folded);
        }
        return store({classOf(single)});
    }

    bool isIgnorable(const QString& single)
    {
        // Qt short-cuts comparisons with an empty string, so compare behind a letter instead.
        const QString letter = QStringLiteral("a");
        return collator.compare(letter + single, letter) == 0;
    }

    quint32 classOf(const QString& single)
    {
        return letters.try_emplace(single, quint32(letters.size())).first->second;
    }
};

SearchFold::SearchFold(const QLocale& locale)
    : m_table(std::make_unique<Table>(locale))
{
}

SearchFold::~SearchFold() = default;

SearchFold& SearchFold::forLocale(const QLocale& locale)
{
    thread_local std::unique_ptr<SearchFold> cached;
    if (!cached || cached->m_table->locale != locale)
        cached = std::make_unique<SearchFold>(locale);
    return *cached;
}

void SearchFold::fold(QStringView text, std::vector<quint32>& units)
{
    units.clear();
    foldOnto(text, units);
}

void SearchFold::foldOnto(QStringView text, std::vector<quint32>& units)
{
    Table& table = *m_table;
    // Written by index into a buffer sized for the common case of one unit per code unit; the
    // buffer grows only when a character folds into several (a ligature, "ß").
    size_t count = units.size();
    units.resize(count + size_t(text.size()));
    const auto append = [&](Table::Span span) {
        if (count + span.length > units.size())
            units.resize(2 * (count + span.length));
        std::copy_n(table.pool.begin() + span.offset, span.length, units.begin() + qsizetype(count));
        count += span.length;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 128) {
            // Most clips are mostly ASCII, and an ASCII character folds to at most one unit:
            // keep that path to one table read.
            const qint64 single = table.asciiUnit(unit);
            if (single >= 0) {
                if (count == units.size())
                    units.resize(2 * count + 16);
                units[count++] = quint32(single);
            }
            continue;
        }
        char32_t cp = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            cp = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
        }
        append(table.lookup(cp));
    }
    units.resize(count);
}

bool SearchFold::contains(QStringView text, QStringView query)
{
    if (m_queryUnits.empty() || query != m_query) {
        m_query = query.toString();
        fold(query, m_queryUnits);
    }
    if (m_queryUnits.empty())
        return text.contains(query);
    // A piece at a time, so a text of megabytes neither takes four bytes a character at once nor
    // is folded past its first match; the end of a piece's units stays for a match across pieces.
    constexpr qsizetype kPiece = 64 * 1024;
    const size_t overlap = m_queryUnits.size() - 1;
    m_textUnits.clear();
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + kPiece);
        // Never half a character in a piece.
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            ++end;
        foldOnto(text.sliced(at, end - at), m_textUnits);
        if (std::search(m_textUnits.begin(), m_textUnits.end(), m_queryUnits.begin(), m_queryUnits.end())
            != m_textUnits.end())
            return true;
        if (m_textUnits.size() > overlap)
            m_textUnits.erase(m_textUnits.begin(), m_textUnits.end() - qsizetype(overlap));
        at = end;
    }
    return false;
}

} // namespace pellandrine
