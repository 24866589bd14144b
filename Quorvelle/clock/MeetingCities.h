#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace quorvelle {

// The cities of the meeting planner: the local one ("HERE"), a built-in table of 17, the lookup by
// time-zone identifier and the reading of the stored list ("meetingZones").
class MeetingCities {
public:
    struct City {
        QString label;
        QString name;
        QString identifier;

        friend bool operator==(const City&, const City&) = default;
    };

    // The local city, fixed at its first use for the life of the process: a later change of the
    // system's zone leaves it as it was.
    [[nodiscard]] static const City& here();
    // The local city as it would be built for a zone identifier.
    [[nodiscard]] static City hereFor(const QString& identifier);
    // The built-in table, in its order.
    [[nodiscard]] static const QList<City>& table();
    // `here`, then the table without the row of the local zone.
    [[nodiscard]] static QList<City> all();

    // The stored text split at ",", pieces as they are (not trimmed), unknown zones dropped; 2 or 3
    // of them, the first 3 of more, and fewer than 2 give the pair of `currentZone` and New York
    // (London when the current zone is New York).
    [[nodiscard]] static QStringList identifiers(const QString& stored, const QString& currentZone);
    [[nodiscard]] static QStringList identifiers(const QString& stored);
    // The list after a choice in the picker of row `index`: an identifier replaces the row's entry or,
    // past the end, is added; the empty identifier ("None") removes the row's entry. A row beyond
    // the three a list can hold changes nothing.
    [[nodiscard]] static QStringList choose(QStringList ids, int index, const QString& identifier);
    // The listed city of a zone, or one made from its identifier (label from its last piece).
    [[nodiscard]] static City city(const QString& identifier);

    // The system zone's identifier now.
    [[nodiscard]] static QString currentZone();
};

} // namespace quorvelle
