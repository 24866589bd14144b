/*
 * Builds bar entries and turns them into JSON objects and back. Reading takes out the three known
 * keys and keeps the remainder of the object in the entry, and writing merges that remainder back
 * in.
 */
#include "DockItem.h"

#include "PellandrineCore/store/JsonFields.h"

#include <QtCore/QJsonObject>

namespace pellandrine {

namespace {

const QString kItemIdKey = QStringLiteral("id");
const QString kBundleID = QStringLiteral("bundleID");
const QString kWidget = QStringLiteral("widget");

} // namespace

DockItem DockItem::makeWidget(const QString& widget)
{
    return DockItem{QUuid::createUuid(), std::nullopt, widget};
}

QJsonValue DockItem::toJson() const
{
    QJsonObject object{{kItemIdKey, JsonFields::uuidText(id)}};
    if (bundleID)
        object.insert(kBundleID, *bundleID);
    if (widget)
        object.insert(kWidget, *widget);
    return JsonFields::withUnknownKeys(object, unknownKeys);
}

// The first faulty key ends the read. The id is required, while the two optional texts go straight
// into the half-built item, which is dropped when a later key fails.
std::optional<DockItem> DockItem::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("an entry is not a JSON object");
        return std::nullopt;
    }
    const auto object = json.toObject();
    DockItem item;
    const auto id = JsonFields::uuid(object, kItemIdKey, error);
    if (!id || !JsonFields::optionalString(object, kBundleID, &item.bundleID, error)
        || !JsonFields::optionalString(object, kWidget, &item.widget, error))
        return std::nullopt;
    item.id = *id;
    // These names must match the key constants above, since a key missing here would also be kept
    // as unknown.
    item.unknownKeys = JsonFields::unknownKeys(
        object, {QLatin1String("id"), QLatin1String("bundleID"), QLatin1String("widget")});
    return item;
}

} // namespace pellandrine
