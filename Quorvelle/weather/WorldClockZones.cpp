#include "WorldClockZones.h"

#include "platform/UserDefaults.h"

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
    , m_defaults(defaults)
    , m_identifiers(defaults.kind(QLatin1String(key)) == UserDefaults::Kind::StringList
                        ? defaults.stringList(QLatin1String(key))
                        : City::defaultIdentifiers())
{
}

void WorldClockZones::setIdentifiers(const QStringList& identifiers)
{
    const bool differs = identifiers != m_identifiers;
    m_identifiers = identifiers;
    m_defaults.setStringList(QLatin1String(key), identifiers);
    if (differs)
        emit identifiersChanged();
}

void WorldClockZones::choose(int slot, const QString& identifier)
{
    if (slot < 0)
        return;
    QStringList chosen = m_identifiers;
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
