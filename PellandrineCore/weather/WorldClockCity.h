#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine {

// One city the world clock can show: its short label on the tile, its name in the settings, and
// its zone in the tz database.
struct WorldClockCity {
    QString label;
    QString name;
    QString identifier;

    // The ten built-in cities, in the order the settings offer them.
    [[nodiscard]] static const QList<WorldClockCity>& all();
    // The built-in city of each identifier, in order: an identifier the table lacks is left out,
    // one given twice gives its city twice.
    [[nodiscard]] static QList<WorldClockCity> cities(const QStringList& identifiers);
    // The zones shown before the user chooses: New York, then London.
    [[nodiscard]] static QStringList defaultIdentifiers();

    friend bool operator==(const WorldClockCity&, const WorldClockCity&) = default;
};

inline size_t qHash(const WorldClockCity& city, size_t seed = 0)
{
    return qHashMulti(seed, city.label, city.name, city.identifier);
}

} // namespace pellandrine
