#include "BuddyPreferences.h"

#include <PellandrineCore/store/Saturating.h>

namespace quorvelle {

using namespace pellandrine;

namespace {

// The categories as a list of their raw values; entries that name no category are skipped, and a
// stored value that is no list reads as the fallback. Written in the categories' own order so equal
// sets give equal files.
StoredFormat<QSet<BuddyCategory>> categoriesFormat()
{
    return {[](const UserDefaults& defaults, const QString& key, const QSet<BuddyCategory>& fallback) {
                if (defaults.kind(key) != UserDefaults::Kind::StringList)
                    return fallback;
                QSet<BuddyCategory> categories;
                const QStringList stored = defaults.stringList(key);
                for (const QString& raw : stored)
                    if (const auto category = buddyCategoryFromRawValue(raw))
                        categories.insert(*category);
                return categories;
            },
            [](UserDefaults& defaults, const QString& key, const QSet<BuddyCategory>& value) {
                QStringList raw;
                for (const auto category : allBuddyCategories)
                    if (value.contains(category))
                        raw.append(rawValue(category));
                defaults.setStringList(key, raw);
            }};
}

// Any stored number counts, truncated to a whole one and held at the 64-bit limits; anything else
// reads as the fallback. Written as a whole number.
StoredFormat<qint64> anyNumberFormat()
{
    return {[](const UserDefaults& defaults, const QString& key, const qint64& fallback) {
                if (defaults.kind(key) == UserDefaults::Kind::Integer)
                    return defaults.integer(key);
                if (defaults.kind(key) == UserDefaults::Kind::Double)
                    return Saturating::toInt64(defaults.doubleValue(key), fallback);
                return fallback;
            },
            plainFormat<qint64>().write};
}

} // namespace

// Keys are the property names.
BuddyPreferences::BuddyPreferences(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_buddyLevel(defaults, QStringLiteral("buddyLevel"), BuddyLevel::all, this, &BuddyPreferences::buddyLevelChanged,
                   rawValueFormat<BuddyLevel, allBuddyLevels>())
    , m_buddyCategories(defaults, QStringLiteral("buddyCategories"),
                        QSet<BuddyCategory>(allBuddyCategories.begin(), allBuddyCategories.end()), this,
                        &BuddyPreferences::buddyCategoriesChanged, categoriesFormat())
    , m_quietHoursOn(defaults, QStringLiteral("quietHoursOn"), true, this, &BuddyPreferences::quietHoursOnChanged)
    , m_quietStartHour(defaults, QStringLiteral("quietStartHour"), qint64(22), this,
                       &BuddyPreferences::quietStartHourChanged)
    , m_quietEndHour(defaults, QStringLiteral("quietEndHour"), qint64(8), this, &BuddyPreferences::quietEndHourChanged)
    , m_claudeBudgetTokens(defaults, QStringLiteral("claudeBudgetTokens"), qint64(0), this,
                           &BuddyPreferences::claudeBudgetTokensChanged, anyNumberFormat())
    , m_buddyOnlyUnfocusedAgents(defaults, QStringLiteral("buddyOnlyUnfocusedAgents"), true, this,
                                 &BuddyPreferences::buddyOnlyUnfocusedAgentsChanged)
{
}

BuddyPolicy BuddyPreferences::buddyPolicy() const
{
    BuddyPolicy policy;
    policy.level = buddyLevel();
    policy.categories = buddyCategories();
    if (quietHoursOn())
        policy.quietHours = QuietHours{quietStartHour(), quietEndHour()};
    policy.onlyUnfocusedAgents = buddyOnlyUnfocusedAgents();
    return policy;
}

} // namespace quorvelle
