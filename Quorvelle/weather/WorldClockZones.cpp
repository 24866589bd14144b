/*
 * Keeps the world clock's chosen zone identifiers in a stored setting and turns them into label,
 * name and identifier maps for QML. Only identifiers are stored; the city details are looked up
 * again at each read.
 */
#include "WorldClockZones.h"


#include <QtCore/QVariantMap>

namespace quorvelle {

namespace {

QVariantList cityMaps(const QList<pellandrine::WorldClockCity>& cities)
{
    QVariantList list;
    for (const auto& city : cities)
        list.append(QVariantMap{{QStringLiteral("label"), city.label},
                                {QStringLiteral("name"), city.name},
                                {QStringLiteral("identifier"), city.identifier}});
    return list;
}

} // namespace

WorldClockZones::WorldClockZones(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_identifiers(defaults, QLatin1String(key), City::defaultIdentifiers(), this,
                    &WorldClockZones::identifiersChanged)
{
}

void WorldClockZones::setIdentifiers(const QStringList& identifiers)
{
    m_identifiers.assign(identifiers);
}

void WorldClockZones::choose(int slot, const QString& identifier)
{
    if (slot < 0)
        return;
    QStringList chosen = m_identifiers.value();
    // Grows the list until the slot exists. With one zone stored and slot 2 chosen, the new
    // identifier lands in slots 1 and 2. For a slot already there, only the assignment below acts.
    while (chosen.size() <= slot)
        chosen.append(identifier);
    chosen[slot] = identifier;
    setIdentifiers(chosen);
}

QVariantList WorldClockZones::cityValues() const
{
    return cityMaps(cities());
}

QVariantList WorldClockZones::allValues()
{
    return cityMaps(City::all());
}

} // namespace quorvelle
