/*
 * Turns time-zone identifiers into labelled cities, and the stored comma-separated text into the
 * two or three zones a planner works with. The text passes through identifiers(), which checks and
 * completes it; city() then looks a zone up in all(), where the local city comes before the table.
 * The local city and the table are built once and kept, while currentZone() asks the system at
 * each call, so after a zone change the two can name different zones.
 */
#include "MeetingCities.h"

#include <QtCore/QTimeZone>

namespace quorvelle {

MeetingCities::City MeetingCities::hereFor(const QString& identifier)
{
    const QStringList pieces = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The last piece names the place: "America/New_York" gives "Here (New York)", and an empty
    // identifier gives "Here ()".
    QString place = pieces.isEmpty() ? QString() : pieces.last();
    place.replace(QLatin1Char('_'), QLatin1Char(' '));
    return {QStringLiteral("HERE"), QStringLiteral("Here (") + place + QLatin1Char(')'), identifier};
}

const MeetingCities::City& MeetingCities::here()
{
    static const City local = hereFor(currentZone());
    return local;
}

const QList<MeetingCities::City>& MeetingCities::table()
{
    static const QList<City> cities{
        {QStringLiteral("SF"), QStringLiteral("San Francisco"), QStringLiteral("America/Los_Angeles")},
        {QStringLiteral("DEN"), QStringLiteral("Denver"), QStringLiteral("America/Denver")},
        {QStringLiteral("CHI"), QStringLiteral("Chicago"), QStringLiteral("America/Chicago")},
        {QStringLiteral("NYC"), QStringLiteral("New York"), QStringLiteral("America/New_York")},
        {QStringLiteral("TOR"), QStringLiteral("Toronto"), QStringLiteral("America/Toronto")},
        {QStringLiteral("SAO"), QStringLiteral("São Paulo"), QStringLiteral("America/Sao_Paulo")},
        {QStringLiteral("LDN"), QStringLiteral("London"), QStringLiteral("Europe/London")},
        {QStringLiteral("DUB"), QStringLiteral("Dublin"), QStringLiteral("Europe/Dublin")},
        {QStringLiteral("PAR"), QStringLiteral("Paris"), QStringLiteral("Europe/Paris")},
        {QStringLiteral("BER"), QStringLiteral("Berlin"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("DXB"), QStringLiteral("Dubai"), QStringLiteral("Asia/Dubai")},
        {QStringLiteral("IND"), QStringLiteral("Mumbai"), QStringLiteral("Asia/Kolkata")},
        {QStringLiteral("SGP"), QStringLiteral("Singapore"), QStringLiteral("Asia/Singapore")},
        {QStringLiteral("HKG"), QStringLiteral("Hong Kong"), QStringLiteral("Asia/Hong_Kong")},
        {QStringLiteral("TYO"), QStringLiteral("Tokyo"), QStringLiteral("Asia/Tokyo")},
        {QStringLiteral("SYD"), QStringLiteral("Sydney"), QStringLiteral("Australia/Sydney")},
        {QStringLiteral("AKL"), QStringLiteral("Auckland"), QStringLiteral("Pacific/Auckland")},
    };
    return cities;
}

QList<MeetingCities::City> MeetingCities::all()
{
    QList<City> cities{here()};
    for (const City& city : table()) {
        // With a local zone of Europe/Paris the Paris row is left out, so the zone is listed once
        // and city() answers with the label HERE for it.
        if (city.identifier != here().identifier)
            cities.append(city);
    }
    return cities;
}

QStringList MeetingCities::identifiers(const QString& stored, const QString& currentZone)
{
    QStringList known;
    for (const QString& piece : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Only the platform's own names pass: " Europe/Paris" with its blank is not one.
        if (QTimeZone::isTimeZoneIdAvailable(piece.toUtf8()))
            known.append(piece);
    }
    // A single valid zone is not kept: "Asia/Tokyo" alone gives the default pair. Repeats are not
    // merged, so the same zone twice counts as two.
    if (known.size() < 2) {
        const QString other = currentZone == QLatin1String("America/New_York") ? QStringLiteral("Europe/London")
                                                                                : QStringLiteral("America/New_York");
        // The current zone goes in unchecked, so callers must cope with one that Qt does not know.
        return {currentZone, other};
    }
    return known.mid(0, 3);
}

QStringList MeetingCities::identifiers(const QString& stored)
{
    return identifiers(stored, currentZone());
}

QStringList MeetingCities::choose(QStringList ids, int index, const QString& identifier)
{
    if (index < 0 || index >= 3)
        return ids;
    if (identifier.isEmpty()) {
        // Removing one of two entries leaves a single one, which identifiers() would read back as
        // the default pair.
        if (index < ids.size())
            ids.removeAt(index);
    } else if (index < ids.size()) {
        ids[index] = identifier;
    } else {
        // The new entry goes to the end whatever the index: with one entry, index 2 fills the
        // second place.
        ids.append(identifier);
    }
    return ids.mid(0, 3);
}

MeetingCities::City MeetingCities::city(const QString& identifier)
{
    for (const City& city : all()) {
        if (city.identifier == identifier)
            return city;
    }
    // A zone outside the list, such as "Asia/Kathmandu", gets the label "KAT" and its whole
    // identifier as the name.
    const QStringList pieces = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString label = pieces.isEmpty() ? QString() : pieces.last().left(3).toUpper();
    return {label, identifier, identifier};
}

QString MeetingCities::currentZone()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

} // namespace quorvelle
