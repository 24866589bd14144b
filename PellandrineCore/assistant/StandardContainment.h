#pragma once

#include <QtCore/QLocale>
#include <QtCore/QStringView>

#include <memory>

namespace pellandrine {

// Whether one text contains another the way a search field finds it: letter case and diacritics
// do not count ("Météo" contains "meteo"), the locale's collation deciding which characters are
// the same letter (ICU's primary strength). An empty query is contained nowhere.
class StandardContainment {
public:
    explicit StandardContainment(const QLocale& locale = QLocale());
    ~StandardContainment();
    StandardContainment(const StandardContainment&) = delete;
    StandardContainment& operator=(const StandardContainment&) = delete;

    [[nodiscard]] bool contains(QStringView text, QStringView query) const;

private:
    struct Collator;
    std::unique_ptr<Collator> m_collator;
};

} // namespace pellandrine
