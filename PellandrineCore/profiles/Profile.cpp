/*
 * Edits a profile's entry list, supplies the starting profiles, picks the active profile for the
 * connected displays and converts profiles to and from JSON. Entries are found by identifier, and
 * the first match counts. The JSON side hands the entry list to the list codec and handles the
 * profile's own keys here. Reading builds the profile step by step and returns it only when every
 * known key was accepted.
 */
#include "Profile.h"

#include "PellandrineCore/store/JsonCodec.h"
#include "PellandrineCore/store/JsonFields.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <algorithm>

namespace pellandrine {

namespace {

const QString kProfileIdKey = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kTrigger = QStringLiteral("trigger");
const QString kItems = QStringLiteral("items");

// Returns -1 when no entry has the id, which the callers test as a negative index.
qsizetype indexOf(const QList<DockItem>& items, const QUuid& id)
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const DockItem& item) { return item.id == id; });
    return it == items.end() ? -1 : it - items.begin();
}

Profile makeProfile(const QString& name, DisplayContext trigger, const QStringList& widgets)
{
    Profile profile{QUuid::createUuid(), name, trigger, {}};
    for (const auto& widget : widgets)
        profile.items.append(DockItem::makeWidget(widget));
    return profile;
}

} // namespace

bool Profile::containsWidget(const QString& widget) const
{
    // Compares an optional with a text: an entry without a widget never matches, not even an empty
    // name.
    return std::any_of(items.begin(), items.end(), [&](const DockItem& item) { return item.widget == widget; });
}

void Profile::insert(const DockItem& item, const std::optional<QUuid>& before)
{
    // A missing target and an unknown one both end up as -1, so one test sends both to the end of
    // the list.
    const qsizetype at = before ? indexOf(items, *before) : -1;
    if (at < 0)
        items.append(item);
    else
        items.insert(at, item);
}

void Profile::move(const QUuid& moved, const QUuid& target)
{
    if (moved == target)
        return;
    const qsizetype from = indexOf(items, moved);
    const qsizetype to = indexOf(items, target);
    if (from < 0 || to < 0)
        return;
    // Both indexes were taken before the move. In A, B, C, D, moving A to C goes from 0 to 2 and
    // gives B, C, A, D; moving D to B goes from 3 to 1 and gives A, D, B, C.
    items.move(from, to);
}

QStringList Profile::defaultWidgets()
{
    return {QStringLiteral("clipboard"), QStringLiteral("weather"), QStringLiteral("disk"), QStringLiteral("cpu"),
            QStringLiteral("clock")};
}

QStringList Profile::deskWidgets()
{
    return {QStringLiteral("clipboard"), QStringLiteral("date"), QStringLiteral("weather"), QStringLiteral("disk"),
            QStringLiteral("cpu"), QStringLiteral("battery"), QStringLiteral("clock")};
}

QList<Profile> Profile::defaults()
{
    return {makeProfile(QStringLiteral("Laptop"), DisplayContext::builtinOnly, defaultWidgets()),
            makeProfile(QStringLiteral("Desk"), DisplayContext::external, deskWidgets())};
}

std::optional<Profile> Profile::choose(const QList<Profile>& profiles, const QList<DisplaySnapshot>& displays,
                                       const std::optional<QUuid>& pinned)
{
    // A pinned id that no longer names a profile is no error; the choice falls through to the
    // displays.
    if (pinned) {
        for (const auto& profile : profiles)
            if (profile.id == *pinned)
                return profile;
    }
    const DisplayContext context = displayContextFor(displays);
    // List order decides between profiles with the same trigger. A profile without a trigger never
    // equals a context, so it can be chosen only by pin or as the first of the list.
    for (const auto& profile : profiles)
        if (profile.trigger == context)
            return profile;
    if (profiles.isEmpty())
        return std::nullopt;
    return profiles.first();
}

QJsonValue Profile::toJson() const
{
    QJsonObject object{{kProfileIdKey, JsonFields::uuidText(id)}, {kName, name}, {kItems, JsonCodec<QList<DockItem>>::encode(items)}};
    if (trigger)
        object.insert(kTrigger, rawValue(*trigger));
    return JsonFields::withUnknownKeys(object, unknownKeys);
}

std::optional<Profile> Profile::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("a profile is not a JSON object");
        return std::nullopt;
    }
    const auto object = json.toObject();
    const auto id = JsonFields::uuid(object, kProfileIdKey, error);
    if (!id)
        return std::nullopt;
    const auto name = JsonFields::string(object, kName, error);
    if (!name)
        return std::nullopt;

    // The trigger and items start empty and are filled in below, once each has been checked.
    Profile profile{*id, *name, std::nullopt, {}};
    std::optional<QString> trigger;
    if (!JsonFields::optionalString(object, kTrigger, &trigger, error))
        return std::nullopt;
    // An absent trigger is valid and leaves the profile untied, but a text that names no known
    // situation is an error and is not treated as absent.
    if (trigger) {
        profile.trigger = displayContextFromRawValue(*trigger);
        if (!profile.trigger) {
            if (error)
                *error = QStringLiteral("key \"trigger\": unknown display situation \"%1\"").arg(*trigger);
            return std::nullopt;
        }
    }

    // A missing key yields an undefined value, which is not an array, so leaving out "items" fails
    // just as a wrong type does.
    const auto items = object.value(kItems);
    if (!items.isArray()) {
        if (error)
            *error = QStringLiteral("key \"items\": expected an array");
        return std::nullopt;
    }
    auto decoded = JsonCodec<QList<DockItem>>::decode(items, error);
    if (!decoded)
        return std::nullopt;
    profile.items = std::move(*decoded);
    // The list has to name each key that toJson writes itself; one left out would be kept a second
    // time as unknown.
    profile.unknownKeys = JsonFields::unknownKeys(
        object, {QLatin1String("id"), QLatin1String("name"), QLatin1String("trigger"), QLatin1String("items")});
    return profile;
}

} // namespace pellandrine
