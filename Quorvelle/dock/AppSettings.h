#pragma once

#include <PellandrineCore/notices/BuddyCategory.h>
#include <PellandrineCore/notices/BuddyLevel.h>
#include <PellandrineCore/notices/BuddyPolicy.h>
#include <PellandrineCore/profiles/DockEdge.h>

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace quorvelle {

class UserDefaults;

// The settings several features share. Each is kept in user defaults under its own property name,
// read once here at creation and written on every assignment; observers hear only of real changes.
// A stored value of the wrong kind reads as the default and stays stored until the next assignment.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(pellandrine::DockEdge dockEdge READ dockEdge WRITE setDockEdge NOTIFY dockEdgeChanged)
    Q_PROPERTY(bool barAlwaysVisible READ barAlwaysVisible WRITE setBarAlwaysVisible NOTIFY barAlwaysVisibleChanged)
    Q_PROPERTY(bool barPeeksForContext READ barPeeksForContext WRITE setBarPeeksForContext NOTIFY
                   barPeeksForContextChanged)
    Q_PROPERTY(bool shelfOpensOnHover READ shelfOpensOnHover WRITE setShelfOpensOnHover NOTIFY shelfOpensOnHoverChanged)
    Q_PROPERTY(bool clipboardPreviewInBar READ clipboardPreviewInBar WRITE setClipboardPreviewInBar NOTIFY
                   clipboardPreviewInBarChanged)
    Q_PROPERTY(bool clipboardEnabled READ clipboardEnabled WRITE setClipboardEnabled NOTIFY clipboardEnabledChanged)
    Q_PROPERTY(qint64 clipboardLimit READ clipboardLimit WRITE setClipboardLimit NOTIFY clipboardLimitChanged)
    Q_PROPERTY(qint64 clipboardMaxAgeDays READ clipboardMaxAgeDays WRITE setClipboardMaxAgeDays NOTIFY
                   clipboardMaxAgeDaysChanged)
    Q_PROPERTY(bool clipboardForgetSensitive READ clipboardForgetSensitive WRITE setClipboardForgetSensitive NOTIFY
                   clipboardForgetSensitiveChanged)
    Q_PROPERTY(QStringList ignoredBundleIDs READ ignoredBundleIDs WRITE setIgnoredBundleIDs NOTIFY
                   ignoredBundleIDsChanged)
    Q_PROPERTY(bool agentsEnabled READ agentsEnabled WRITE setAgentsEnabled NOTIFY agentsEnabledChanged)
    Q_PROPERTY(bool agentNotifications READ agentNotifications WRITE setAgentNotifications NOTIFY
                   agentNotificationsChanged)
    Q_PROPERTY(pellandrine::BuddyLevel buddyLevel READ buddyLevel WRITE setBuddyLevel NOTIFY buddyLevelChanged)
    Q_PROPERTY(QSet<pellandrine::BuddyCategory> buddyCategories READ buddyCategories WRITE setBuddyCategories NOTIFY
                   buddyCategoriesChanged)
    Q_PROPERTY(bool quietHoursOn READ quietHoursOn WRITE setQuietHoursOn NOTIFY quietHoursOnChanged)
    Q_PROPERTY(qint64 quietStartHour READ quietStartHour WRITE setQuietStartHour NOTIFY quietStartHourChanged)
    Q_PROPERTY(qint64 quietEndHour READ quietEndHour WRITE setQuietEndHour NOTIFY quietEndHourChanged)
    Q_PROPERTY(qint64 claudeBudgetTokens READ claudeBudgetTokens WRITE setClaudeBudgetTokens NOTIFY
                   claudeBudgetTokensChanged)
    Q_PROPERTY(bool buddyOnlyUnfocusedAgents READ buddyOnlyUnfocusedAgents WRITE setBuddyOnlyUnfocusedAgents NOTIFY
                   buddyOnlyUnfocusedAgentsChanged)

public:
    // Reads every setting; writes nothing, so a key never assigned stays missing.
    explicit AppSettings(UserDefaults& defaults, QObject* parent = nullptr);

    // Password managers and the keychain tool, whose copies the clipboard history never records.
    [[nodiscard]] static QStringList defaultIgnoredBundleIDs();

    [[nodiscard]] pellandrine::DockEdge dockEdge() const { return m_dockEdge; }
    [[nodiscard]] bool barAlwaysVisible() const { return m_barAlwaysVisible; }
    [[nodiscard]] bool barPeeksForContext() const { return m_barPeeksForContext; }
    [[nodiscard]] bool shelfOpensOnHover() const { return m_shelfOpensOnHover; }
    [[nodiscard]] bool clipboardPreviewInBar() const { return m_clipboardPreviewInBar; }
    [[nodiscard]] bool clipboardEnabled() const { return m_clipboardEnabled; }
    // Taken as stored, not clamped: readers guard against absurd values.
    [[nodiscard]] qint64 clipboardLimit() const { return m_clipboardLimit; }
    // 0 means clips never age out.
    [[nodiscard]] qint64 clipboardMaxAgeDays() const { return m_clipboardMaxAgeDays; }
    [[nodiscard]] bool clipboardForgetSensitive() const { return m_clipboardForgetSensitive; }
    [[nodiscard]] QStringList ignoredBundleIDs() const { return m_ignoredBundleIDs; }
    [[nodiscard]] bool agentsEnabled() const { return m_agentsEnabled; }
    [[nodiscard]] bool agentNotifications() const { return m_agentNotifications; }
    [[nodiscard]] pellandrine::BuddyLevel buddyLevel() const { return m_buddyLevel; }
    [[nodiscard]] QSet<pellandrine::BuddyCategory> buddyCategories() const { return m_buddyCategories; }
    [[nodiscard]] bool quietHoursOn() const { return m_quietHoursOn; }
    [[nodiscard]] qint64 quietStartHour() const { return m_quietStartHour; }
    [[nodiscard]] qint64 quietEndHour() const { return m_quietEndHour; }
    [[nodiscard]] qint64 claudeBudgetTokens() const { return m_claudeBudgetTokens; }
    [[nodiscard]] bool buddyOnlyUnfocusedAgents() const { return m_buddyOnlyUnfocusedAgents; }

    // Built from the six Buddy settings on every call; no quiet hours while they are switched off.
    [[nodiscard]] pellandrine::BuddyPolicy buddyPolicy() const;

    void setDockEdge(pellandrine::DockEdge value);
    void setBarAlwaysVisible(bool value);
    void setBarPeeksForContext(bool value);
    void setShelfOpensOnHover(bool value);
    void setClipboardPreviewInBar(bool value);
    void setClipboardEnabled(bool value);
    void setClipboardLimit(qint64 value);
    void setClipboardMaxAgeDays(qint64 value);
    void setClipboardForgetSensitive(bool value);
    void setIgnoredBundleIDs(const QStringList& value);
    void setAgentsEnabled(bool value);
    void setAgentNotifications(bool value);
    void setBuddyLevel(pellandrine::BuddyLevel value);
    void setBuddyCategories(const QSet<pellandrine::BuddyCategory>& value);
    void setQuietHoursOn(bool value);
    void setQuietStartHour(qint64 value);
    void setQuietEndHour(qint64 value);
    void setClaudeBudgetTokens(qint64 value);
    void setBuddyOnlyUnfocusedAgents(bool value);

signals:
    void dockEdgeChanged();
    void barAlwaysVisibleChanged();
    void barPeeksForContextChanged();
    void shelfOpensOnHoverChanged();
    void clipboardPreviewInBarChanged();
    void clipboardEnabledChanged();
    void clipboardLimitChanged();
    void clipboardMaxAgeDaysChanged();
    void clipboardForgetSensitiveChanged();
    void ignoredBundleIDsChanged();
    void agentsEnabledChanged();
    void agentNotificationsChanged();
    void buddyLevelChanged();
    void buddyCategoriesChanged();
    void quietHoursOnChanged();
    void quietStartHourChanged();
    void quietEndHourChanged();
    void claudeBudgetTokensChanged();
    void buddyOnlyUnfocusedAgentsChanged();

private:
    UserDefaults& m_defaults;

    pellandrine::DockEdge m_dockEdge;
    bool m_barAlwaysVisible;
    bool m_barPeeksForContext;
    bool m_shelfOpensOnHover;
    bool m_clipboardPreviewInBar;
    bool m_clipboardEnabled;
    qint64 m_clipboardLimit;
    qint64 m_clipboardMaxAgeDays;
    bool m_clipboardForgetSensitive;
    QStringList m_ignoredBundleIDs;
    bool m_agentsEnabled;
    bool m_agentNotifications;
    pellandrine::BuddyLevel m_buddyLevel;
    QSet<pellandrine::BuddyCategory> m_buddyCategories;
    bool m_quietHoursOn;
    qint64 m_quietStartHour;
    qint64 m_quietEndHour;
    qint64 m_claudeBudgetTokens;
    bool m_buddyOnlyUnfocusedAgents;
};

} // namespace quorvelle
