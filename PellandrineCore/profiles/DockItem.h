#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// One bar entry: a widget by its kind's raw value, or (in files of older versions) an application
// by its identifier. Which one is set is not enforced here; the widget text is not checked against
// the catalogue either, so an unknown kind survives a load and a save unchanged.
struct DockItem {
    QUuid id;
    std::optional<QString> bundleID;
    std::optional<QString> widget;
    // Keys of the entry's object that this version does not know, written back as they were read.
    QJsonObject unknownKeys = {};

    bool operator==(const DockItem&) const = default;

    // A new widget entry with a fresh identifier.
    [[nodiscard]] static DockItem makeWidget(const QString& widget);

    // Keys "id", "bundleID" and "widget" (absent optionals are not written), and the unknown keys.
    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<DockItem> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
