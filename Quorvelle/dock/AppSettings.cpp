#include "AppSettings.h"

#include "platform/UserDefaults.h"

#include <PellandrineCore/store/Saturating.h>

namespace quorvelle {

using namespace pellandrine;

namespace {

// Keys are the property names.
const QString kDockEdge = QStringLiteral("dockEdge");
const QString kBarAlwaysVisible = QStringLiteral("barAlwaysVisible");
const QString kBarPeeksForContext = QStringLiteral("barPeeksForContext");
const QString kShelfOpensOnHover = QStringLiteral("shelfOpensOnHover");
const QString kClipboardPreviewInBar = QStringLiteral("clipboardPreviewInBar");
const QString kClipboardEnabled = QStringLiteral("clipboardEnabled");
const QString kClipboardLimit = QStringLiteral("clipboardLimit");
const QString kClipboardMaxAgeDays = QStringLiteral("clipboardMaxAgeDays");
const QString kClipboardForgetSensitive = QStringLiteral("clipboardForgetSensitive");
const QString kIgnoredBundleIDs = QStringLiteral("ignoredBundleIDs");
const QString kAgentsEnabled = QStringLiteral("agentsEnabled");
const QString kAgentNotifications = QStringLiteral("agentNotifications");
const QString kBuddyLevel = QStringLiteral("buddyLevel");
const QString kBuddyCategories = QStringLiteral("buddyCategories");
const QString kQuietHoursOn = QStringLiteral("quietHoursOn");
const QString kQuietStartHour = QStringLiteral("quietStartHour");
const QString kQuietEndHour = QStringLiteral("quietEndHour");
const QString kClaudeBudgetTokens = QStringLiteral("claudeBudgetTokens");
const QString kBuddyOnlyUnfocusedAgents = QStringLiteral("buddyOnlyUnfocusedAgents");

QSet<BuddyCategory> allCategories()
{
    return QSet<BuddyCategory>(allBuddyCategories.begin(), allBuddyCategories.end());
}

QSet<BuddyCategory> readCategories(const UserDefaults& defaults)
{
    if (defaults.kind(kBuddyCategories) != UserDefaults::Kind::StringList)
        return allCategories();
    QSet<BuddyCategory> categories;
    const auto stored = defaults.stringList(kBuddyCategories);
    for (const auto& raw : stored)
        if (const auto category = buddyCategoryFromRawValue(raw))
            categories.insert(*category);
    return categories;
}

// Any stored number counts, truncated to a whole one and held at the 64-bit limits; anything else
// reads as 0.
qint64 readAnyInteger(const UserDefaults& defaults, const QString& key)
{
    if (defaults.kind(key) == UserDefaults::Kind::Integer)
        return defaults.integer(key);
    if (defaults.kind(key) == UserDefaults::Kind::Double)
        return Saturating::toInt64(defaults.doubleValue(key), 0);
    return 0;
}

// Stores `value` and tells whether it differed from what was there.
template <typename T>
bool replace(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

AppSettings::AppSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_dockEdge(dockEdgeFromRawValue(defaults.string(kDockEdge)))
    , m_barAlwaysVisible(defaults.boolValue(kBarAlwaysVisible, false))
    , m_barPeeksForContext(defaults.boolValue(kBarPeeksForContext, true))
    , m_shelfOpensOnHover(defaults.boolValue(kShelfOpensOnHover, true))
    , m_clipboardPreviewInBar(defaults.boolValue(kClipboardPreviewInBar, false))
    , m_clipboardEnabled(defaults.boolValue(kClipboardEnabled, true))
    , m_clipboardLimit(defaults.integer(kClipboardLimit, 300))
    , m_clipboardMaxAgeDays(defaults.integer(kClipboardMaxAgeDays, 0))
    , m_clipboardForgetSensitive(defaults.boolValue(kClipboardForgetSensitive, true))
    , m_ignoredBundleIDs(defaults.stringList(kIgnoredBundleIDs, defaultIgnoredBundleIDs()))
    , m_agentsEnabled(defaults.boolValue(kAgentsEnabled, true))
    , m_agentNotifications(defaults.boolValue(kAgentNotifications, true))
    , m_buddyLevel(buddyLevelFromRawValue(defaults.string(kBuddyLevel)).value_or(BuddyLevel::all))
    , m_buddyCategories(readCategories(defaults))
    , m_quietHoursOn(defaults.boolValue(kQuietHoursOn, true))
    , m_quietStartHour(defaults.integer(kQuietStartHour, 22))
    , m_quietEndHour(defaults.integer(kQuietEndHour, 8))
    , m_claudeBudgetTokens(readAnyInteger(defaults, kClaudeBudgetTokens))
    , m_buddyOnlyUnfocusedAgents(defaults.boolValue(kBuddyOnlyUnfocusedAgents, true))
{
}

QStringList AppSettings::defaultIgnoredBundleIDs()
{
    // Desktop-file ids: 1Password, Bitwarden (its package and its Flatpak), KeePassXC and the
    // desktop's keyring tool (Seahorse, "Passwords and Keys").
    return {QStringLiteral("1password"), QStringLiteral("bitwarden"), QStringLiteral("com.bitwarden.desktop"),
            QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("org.gnome.seahorse.Application")};
}

BuddyPolicy AppSettings::buddyPolicy() const
{
    BuddyPolicy policy;
    policy.level = m_buddyLevel;
    policy.categories = m_buddyCategories;
    if (m_quietHoursOn)
        policy.quietHours = QuietHours{m_quietStartHour, m_quietEndHour};
    policy.onlyUnfocusedAgents = m_buddyOnlyUnfocusedAgents;
    return policy;
}

// Every assignment writes its key, even an equal one; only a real change is announced.

void AppSettings::setDockEdge(DockEdge value)
{
    const bool changed = replace(m_dockEdge, value);
    m_defaults.setString(kDockEdge, rawValue(value));
    if (changed)
        emit dockEdgeChanged();
}

void AppSettings::setBarAlwaysVisible(bool value)
{
    const bool changed = replace(m_barAlwaysVisible, value);
    m_defaults.setBool(kBarAlwaysVisible, value);
    if (changed)
        emit barAlwaysVisibleChanged();
}

void AppSettings::setBarPeeksForContext(bool value)
{
    const bool changed = replace(m_barPeeksForContext, value);
    m_defaults.setBool(kBarPeeksForContext, value);
    if (changed)
        emit barPeeksForContextChanged();
}

void AppSettings::setShelfOpensOnHover(bool value)
{
    const bool changed = replace(m_shelfOpensOnHover, value);
    m_defaults.setBool(kShelfOpensOnHover, value);
    if (changed)
        emit shelfOpensOnHoverChanged();
}

void AppSettings::setClipboardPreviewInBar(bool value)
{
    const bool changed = replace(m_clipboardPreviewInBar, value);
    m_defaults.setBool(kClipboardPreviewInBar, value);
    if (changed)
        emit clipboardPreviewInBarChanged();
}

void AppSettings::setClipboardEnabled(bool value)
{
    const bool changed = replace(m_clipboardEnabled, value);
    m_defaults.setBool(kClipboardEnabled, value);
    if (changed)
        emit clipboardEnabledChanged();
}

void AppSettings::setClipboardLimit(qint64 value)
{
    const bool changed = replace(m_clipboardLimit, value);
    m_defaults.setInteger(kClipboardLimit, value);
    if (changed)
        emit clipboardLimitChanged();
}

void AppSettings::setClipboardMaxAgeDays(qint64 value)
{
    const bool changed = replace(m_clipboardMaxAgeDays, value);
    m_defaults.setInteger(kClipboardMaxAgeDays, value);
    if (changed)
        emit clipboardMaxAgeDaysChanged();
}

void AppSettings::setClipboardForgetSensitive(bool value)
{
    const bool changed = replace(m_clipboardForgetSensitive, value);
    m_defaults.setBool(kClipboardForgetSensitive, value);
    if (changed)
        emit clipboardForgetSensitiveChanged();
}

void AppSettings::setIgnoredBundleIDs(const QStringList& value)
{
    const bool changed = replace(m_ignoredBundleIDs, value);
    m_defaults.setStringList(kIgnoredBundleIDs, value);
    if (changed)
        emit ignoredBundleIDsChanged();
}

void AppSettings::setAgentsEnabled(bool value)
{
    const bool changed = replace(m_agentsEnabled, value);
    m_defaults.setBool(kAgentsEnabled, value);
    if (changed)
        emit agentsEnabledChanged();
}

void AppSettings::setAgentNotifications(bool value)
{
    const bool changed = replace(m_agentNotifications, value);
    m_defaults.setBool(kAgentNotifications, value);
    if (changed)
        emit agentNotificationsChanged();
}

void AppSettings::setBuddyLevel(BuddyLevel value)
{
    const bool changed = replace(m_buddyLevel, value);
    m_defaults.setString(kBuddyLevel, rawValue(value));
    if (changed)
        emit buddyLevelChanged();
}

void AppSettings::setBuddyCategories(const QSet<BuddyCategory>& value)
{
    const bool changed = replace(m_buddyCategories, value);
    // Written in the categories' own order so equal sets give equal files.
    QStringList raw;
    for (const auto category : allBuddyCategories)
        if (value.contains(category))
            raw.append(rawValue(category));
    m_defaults.setStringList(kBuddyCategories, raw);
    if (changed)
        emit buddyCategoriesChanged();
}

void AppSettings::setQuietHoursOn(bool value)
{
    const bool changed = replace(m_quietHoursOn, value);
    m_defaults.setBool(kQuietHoursOn, value);
    if (changed)
        emit quietHoursOnChanged();
}

void AppSettings::setQuietStartHour(qint64 value)
{
    const bool changed = replace(m_quietStartHour, value);
    m_defaults.setInteger(kQuietStartHour, value);
    if (changed)
        emit quietStartHourChanged();
}

void AppSettings::setQuietEndHour(qint64 value)
{
    const bool changed = replace(m_quietEndHour, value);
    m_defaults.setInteger(kQuietEndHour, value);
    if (changed)
        emit quietEndHourChanged();
}

void AppSettings::setClaudeBudgetTokens(qint64 value)
{
    const bool changed = replace(m_claudeBudgetTokens, value);
    m_defaults.setInteger(kClaudeBudgetTokens, value);
    if (changed)
        emit claudeBudgetTokensChanged();
}

void AppSettings::setBuddyOnlyUnfocusedAgents(bool value)
{
    const bool changed = replace(m_buddyOnlyUnfocusedAgents, value);
    m_defaults.setBool(kBuddyOnlyUnfocusedAgents, value);
    if (changed)
        emit buddyOnlyUnfocusedAgentsChanged();
}

} // namespace quorvelle
