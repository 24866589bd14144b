#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <memory>
#include <vector>

namespace pellandrine {

// Folds text for the shelf's search, so that a plain sequence search finds a query regardless of
// letter case and diacritics, with the locale's collation deciding which characters are the same
// letter. Each character is folded once, by its canonical decomposition without diacritics, then
// sorted into a class of characters that the locale's ICU collator calls equal when case is
// ignored; later folds of that character are a table look-up.
//
// Qt's collator offers no primary strength (ignoring case gives ICU's secondary strength, which
// keeps accents), so diacritics are taken off before the collator sees the character.
class SearchFold {
public:
    explicit SearchFold(const QLocale& locale);
    ~SearchFold();
    SearchFold(const SearchFold&) = delete;
    SearchFold& operator=(const SearchFold&) = delete;

    // This thread's fold for `locale`, kept from one search to the next so that characters are
    // learnt once. A fold is not shared between threads.
    [[nodiscard]] static SearchFold& forLocale(const QLocale& locale);

    // Replaces `units` with the folded form of `text`; characters the collator ignores (such as
    // joiners and soft hyphens) and diacritics leave no unit.
    void fold(QStringView text, std::vector<quint32>& units);

    // True when the folded `query` occurs in the folded `text`. A query that folds to nothing
    // (only diacritics or ignored characters) is looked for exactly as typed. The folded query is
    // kept, so asking about many texts with one query folds it once.
    [[nodiscard]] bool contains(QStringView text, QStringView query);

private:
    // Appends the folded form of `text` to `units`.
    void foldOnto(QStringView text, std::vector<quint32>& units);

    struct Table;
    std::unique_ptr<Table> m_table;
    QString m_query;
    std::vector<quint32> m_queryUnits;
    std::vector<quint32> m_textUnits;
};

} // namespace pellandrine
