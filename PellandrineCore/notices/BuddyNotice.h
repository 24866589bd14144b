#pragma once

#include "BuddyAction.h"
#include "BuddyCategory.h"
#include "BuddyPriority.h"
#include "BuddyRule.h"
#include "BuddyTrigger.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// One thing Buddy has to say. Identified by `id`, which the rule that raised it chose: the engine
// suppresses repeats, spaces them out and snoozes by it.
class BuddyNotice {
public:
    // A notice shows at most two buttons: further actions are dropped here.
    BuddyNotice(QString id, BuddyRule rule, QString title, QString detail, QList<BuddyAction> actions,
        std::optional<QString> sessionID, QDateTime date, std::optional<QDateTime> expiresAt);

    static constexpr qsizetype maxActions = 2;

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] BuddyRule rule() const { return m_rule; }
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QString& detail() const { return m_detail; }
    [[nodiscard]] const QList<BuddyAction>& actions() const { return m_actions; }
    // The agent session the notice is about; notices of one session merge in the bubble.
    [[nodiscard]] const std::optional<QString>& sessionID() const { return m_sessionID; }
    // When it was raised.
    [[nodiscard]] const QDateTime& date() const { return m_date; }
    // After this moment it is out of date.
    [[nodiscard]] const std::optional<QDateTime>& expiresAt() const { return m_expiresAt; }

    [[nodiscard]] BuddyPriority priority() const { return pellandrine::priority(m_rule); }
    [[nodiscard]] BuddyCategory category() const { return pellandrine::category(m_rule); }
    [[nodiscard]] BuddyTrigger trigger() const { return pellandrine::trigger(m_rule); }

    // This notice and a later one about the same session as one: the more urgent is the base
    // (`other` when they are equally urgent), its detail sums up the other by its title, and the
    // date is the later of the two.
    [[nodiscard]] BuddyNotice merged(const BuddyNotice& other) const;

    // The order of waiting notices, each with its place in the list before sorting: more urgent
    // first, and among equals the earlier place, so sorting by it is stable.
    [[nodiscard]] static bool queueOrder(
        const BuddyNotice& a, qsizetype positionA, const BuddyNotice& b, qsizetype positionB);
    // Sorts `notices` in that order.
    static void sortInQueueOrder(QList<BuddyNotice>& notices);

    // All eight fields count.
    friend bool operator==(const BuddyNotice&, const BuddyNotice&) = default;

private:
    QString m_id;
    BuddyRule m_rule;
    QString m_title;
    QString m_detail;
    QList<BuddyAction> m_actions;
    std::optional<QString> m_sessionID;
    QDateTime m_date;
    std::optional<QDateTime> m_expiresAt;
};

} // namespace pellandrine
