/*
 * Keeps a fixed table of cities and finds entries in it by time zone identifier. The lookup
 * returns copies, in the order asked for.
 */
#include "WorldClockCity.h"

namespace pellandrine {

const QList<WorldClockCity>& WorldClockCity::all()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<WorldClockCity> table{
        {QStringLiteral("NYC"), QStringLiteral("New York"), QStringLiteral("America/New_York")},
        {QStringLiteral("SF"), QStringLiteral("San Francisco"), QStringLiteral("America/Los_Angeles")},
        {QStringLiteral("CHI"), QStringLiteral("Chicago"), QStringLiteral("America/Chicago")},
        {QStringLiteral("LDN"), QStringLiteral("London"), QStringLiteral("Europe/London")},
        {QStringLiteral("PAR"), QStringLiteral("Paris"), QStringLiteral("Europe/Paris")},
        {QStringLiteral("BER"), QStringLiteral("Berlin"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("DXB"), QStringLiteral("Dubai"), QStringLiteral("Asia/Dubai")},
        {QStringLiteral("SGP"), QStringLiteral("Singapore"), QStringLiteral("Asia/Singapore")},
        {QStringLiteral("TYO"), QStringLiteral("Tokyo"), QStringLiteral("Asia/Tokyo")},
        {QStringLiteral("SYD"), QStringLiteral("Sydney"), QStringLiteral("Australia/Sydney")},
    };
    return table;
}

QList<WorldClockCity> WorldClockCity::cities(const QStringList& identifiers)
{
    QList<WorldClockCity> found;
    for (const QString& identifier : identifiers) {
        for (const WorldClockCity& city : all()) {
            // The match is exact, case included: "europe/london" finds nothing. The break leaves
            // only the inner loop, so the next identifier is still looked up.
            if (city.identifier == identifier) {
                found.append(city);
                break;
            }
        }
    }
    return found;
}

QStringList WorldClockCity::defaultIdentifiers()
{
    // Both must stay spelled as in the table, since cities() drops an unknown identifier silently.
    return {QStringLiteral("America/New_York"), QStringLiteral("Europe/London")};
}

} // namespace pellandrine
