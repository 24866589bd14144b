#pragma once

#include "DisplayContext.h"
#include "DisplaySnapshot.h"
#include "DockItem.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// A named set of bar entries, optionally tied to a display situation. The profile file holds a
// JSON array of these.
struct Profile {
    QUuid id;
    QString name;
    std::optional<DisplayContext> trigger;
    QList<DockItem> items;
    // Keys of the profile's object that this version does not know, written back as they were read.
    QJsonObject unknownKeys = {};

    bool operator==(const Profile&) const = default;

    // True when an entry's widget equals `widget` exactly.
    [[nodiscard]] bool containsWidget(const QString& widget) const;
    // Puts `item` directly before the first entry with id `before`; at the end when there is no
    // such entry or no target is given.
    void insert(const DockItem& item, const std::optional<QUuid>& before = std::nullopt);
    // Moves entry `moved` to the index `target` had before the move, so it lands after the target
    // when moving towards the end and before it when moving towards the start. Does nothing when
    // either is missing or both are the same.
    void move(const QUuid& moved, const QUuid& target);

    // The widgets a new profile starts with.
    [[nodiscard]] static QStringList defaultWidgets();
    // The widgets of the default desk profile.
    [[nodiscard]] static QStringList deskWidgets();
    // "Laptop" (built-in only) and "Desk" (external), with fresh identifiers on every call.
    [[nodiscard]] static QList<Profile> defaults();

    // The active profile: the pinned one when it exists, else the first whose trigger matches the
    // displays, else the first profile; nothing when there are no profiles.
    [[nodiscard]] static std::optional<Profile> choose(const QList<Profile>& profiles,
                                                       const QList<DisplaySnapshot>& displays,
                                                       const std::optional<QUuid>& pinned);

    // Keys "id", "items", "name" and, when set, "trigger"; then the unknown keys.
    [[nodiscard]] QJsonValue toJson() const;
    // Any fault (a missing or mistyped key, a bad UUID, an unknown trigger) fails the whole record.
    [[nodiscard]] static std::optional<Profile> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
