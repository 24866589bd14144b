#pragma once

#include "storage/StoredSetting.h"

#include <PellandrineCore/notices/BuddyCategory.h>
#include <PellandrineCore/notices/BuddyLevel.h>
#include <PellandrineCore/notices/BuddyPolicy.h>

#include <QtCore/QObject>
#include <QtCore/QSet>

namespace quorvelle {

class UserDefaults;

// Buddy's settings: how much he speaks and of what, his quiet hours, and the token budget his
// signals measure Claude Code's usage against. Each is kept in user defaults under its own property
// name, read here at creation and whenever the key changes, and written on every assignment;
// observers hear only of real changes. A stored value of the wrong kind reads as the default and
// stays stored until the next assignment.
class BuddyPreferences : public QObject {
    Q_OBJECT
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
    explicit BuddyPreferences(UserDefaults& defaults, QObject* parent = nullptr);

    [[nodiscard]] pellandrine::BuddyLevel buddyLevel() const { return m_buddyLevel.value(); }
    [[nodiscard]] QSet<pellandrine::BuddyCategory> buddyCategories() const { return m_buddyCategories.value(); }
    [[nodiscard]] bool quietHoursOn() const { return m_quietHoursOn.value(); }
    [[nodiscard]] qint64 quietStartHour() const { return m_quietStartHour.value(); }
    [[nodiscard]] qint64 quietEndHour() const { return m_quietEndHour.value(); }
    // 0 or less: no budget.
    [[nodiscard]] qint64 claudeBudgetTokens() const { return m_claudeBudgetTokens.value(); }
    [[nodiscard]] bool buddyOnlyUnfocusedAgents() const { return m_buddyOnlyUnfocusedAgents.value(); }

    // Built from the six notice settings on every call; no quiet hours while they are switched off.
    [[nodiscard]] pellandrine::BuddyPolicy buddyPolicy() const;

    void setBuddyLevel(pellandrine::BuddyLevel value) { m_buddyLevel.assign(value); }
    void setBuddyCategories(const QSet<pellandrine::BuddyCategory>& value) { m_buddyCategories.assign(value); }
    void setQuietHoursOn(bool value) { m_quietHoursOn.assign(value); }
    void setQuietStartHour(qint64 value) { m_quietStartHour.assign(value); }
    void setQuietEndHour(qint64 value) { m_quietEndHour.assign(value); }
    void setClaudeBudgetTokens(qint64 value) { m_claudeBudgetTokens.assign(value); }
    void setBuddyOnlyUnfocusedAgents(bool value) { m_buddyOnlyUnfocusedAgents.assign(value); }

signals:
    void buddyLevelChanged();
    void buddyCategoriesChanged();
    void quietHoursOnChanged();
    void quietStartHourChanged();
    void quietEndHourChanged();
    void claudeBudgetTokensChanged();
    void buddyOnlyUnfocusedAgentsChanged();

private:
    StoredSetting<pellandrine::BuddyLevel> m_buddyLevel;
    StoredSetting<QSet<pellandrine::BuddyCategory>> m_buddyCategories;
    StoredSetting<bool> m_quietHoursOn;
    StoredSetting<qint64> m_quietStartHour;
    StoredSetting<qint64> m_quietEndHour;
    StoredSetting<qint64> m_claudeBudgetTokens;
    StoredSetting<bool> m_buddyOnlyUnfocusedAgents;
};

} // namespace quorvelle
