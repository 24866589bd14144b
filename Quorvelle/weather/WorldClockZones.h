#pragma once

#include "storage/StoredSetting.h"

#include <PellandrineCore/weather/WorldClockCity.h>

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The zones of the world clock, in the order the user chose them, kept in user defaults under
// "worldClockZones", and the built-in cities the tile shows for them.
class WorldClockZones : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the other widget models")
    Q_PROPERTY(QStringList identifiers READ identifiers WRITE setIdentifiers NOTIFY identifiersChanged)
    // {label, name, identifier} of each chosen zone the table knows, in order.
    Q_PROPERTY(QVariantList cities READ cityValues NOTIFY identifiersChanged)
    // The ten built-in cities, in the order the settings offer them.
    Q_PROPERTY(QVariantList all READ allValues CONSTANT)
public:
    using City = pellandrine::WorldClockCity;

    static constexpr auto key = "worldClockZones";

    // Reads the stored list; a missing key, or one of another kind, gives New York and London.
    explicit WorldClockZones(UserDefaults& defaults, QObject* parent = nullptr);

    [[nodiscard]] const QStringList& identifiers() const { return m_identifiers.value(); }
    // Stores and saves the list, also when it is unchanged.
    void setIdentifiers(const QStringList& identifiers);
    [[nodiscard]] QList<City> cities() const { return City::cities(m_identifiers.value()); }

    // The choice of `identifier` for the settings' row `slot`: a list too short for the slot is
    // filled up with it; nothing is ever removed or reordered.
    Q_INVOKABLE void choose(int slot, const QString& identifier);

signals:
    void identifiersChanged();

private:
    [[nodiscard]] QVariantList cityValues() const;
    [[nodiscard]] static QVariantList allValues();

    StoredSetting<QStringList> m_identifiers;
};

} // namespace quorvelle
