/*
 * Opens and closes the inbox, carries out the actions offered on notices, and turns notices and
 * digest entries into QVariant values for display. performAction finds a notice by id in m_bubble
 * or m_recent and passes the chosen action to perform, which closes the bubble and then either
 * closes the inbox or, for openInbox, makes sure it is open. The value methods only read the
 * center's state and format times in the zone held by m_services.
 */
#include "BuddyNoticeCenter.h"

#include "buddy/Buddy.h"
#include "calendar/WebLink.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"
#include "dock/AppSettings.h"

#include <PellandrineCore/notices/BuddyInboxRules.h>

#include <QtCore/QVariantList>

namespace quorvelle {

using pellandrine::AgentWatch;
using pellandrine::BuddyAction;
using pellandrine::BuddyNotice;

// The inbox and the notices' actions, and the values the bubble and the inbox show.

void BuddyNoticeCenter::toggleInbox()
{
    const std::optional<QRectF> bar = m_bar ? m_bar->barFrame() : std::nullopt;
    if (!bar || !m_inboxPanel)
        return;
    if (m_inboxPanel->isShown()) {
        m_inboxPanel->dismiss();
        return;
    }
    // The timer is outdated and the queue emptied before the bubble closes. dismissBubble would
    // not do here, because it goes on to the next notice.
    cancelHide();
    m_queue.clear();
    if (m_bubblePanel && m_bubblePanel->isShown())
        m_bubblePanel->dismiss();
    const QDateTime now = m_services.clock.now();
    // Refreshed before the panel opens, so the inbox appears with the digest of this moment.
    refreshDigest(m_watch.focusedAgents(now), now);
    // Unlike the bubble, the inbox asks to be made key.
    m_inboxPanel->show(*bar, m_settings.dockEdge(), true, buddyAnchorX());
}

// Cases that break share the closing steps at the end; openInbox returns early because those steps
// would close the inbox again.
void BuddyNoticeCenter::perform(const BuddyAction& action, const BuddyNotice& notice)
{
    switch (action.kind()) {
    case BuddyAction::Kind::join:
        // The link comes from a calendar entry: only a web address is handed to the browser.
        if (WebLink::isWebLink(action.url()) && m_services.openURL)
            m_services.openURL(action.url());
        break;
    case BuddyAction::Kind::openAgent: {
        const QString desktopID = action.agent().bundleID();
        // A launch is tried only when activation reports failure, so an application already
        // running is brought forward instead.
        if (!m_services.workspace.activateRunningApplication(desktopID))
            (void)m_services.workspace.launchApplication(desktopID);
        break;
    }
    case BuddyAction::Kind::snooze:
        m_engine.snooze(notice, action.minutes(), m_services.clock.now());
        if (Buddy* buddy = m_sources.buddy) {
            buddy->keepLively(livelySeconds);
            buddy->fire(QStringLiteral("nod"));
        }
        break;
    case BuddyAction::Kind::openDiskCleanup:
        openDiskCleanup();
        break;
    case BuddyAction::Kind::openInbox:
        dismissBubble();
        // toggleInbox would close an inbox that is already open, hence the test.
        if (!m_inboxPanel || !m_inboxPanel->isShown())
            toggleInbox();
        return;
    }
    // This only schedules the next notice. The inbox closes right after, so that it does not hold
    // that notice back when the delay ends.
    dismissBubble();
    if (m_inboxPanel && m_inboxPanel->isShown())
        m_inboxPanel->dismiss();
}

// An unknown id or an index out of range does nothing: with two actions, 0 and 1 are accepted, -1
// and 2 are not. The notice is copied, so what perform receives stays valid when the bubble or
// m_recent changes.
void BuddyNoticeCenter::performAction(const QString& noticeID, int index)
{
    std::optional<BuddyNotice> notice;
    if (m_bubble && m_bubble->id() == noticeID)
        notice = m_bubble;
    // The loop is skipped when the bubble matched and otherwise stops at the first match.
    for (qsizetype i = 0; !notice && i < m_recent.size(); ++i)
        if (m_recent.at(i).id() == noticeID)
            notice = m_recent.at(i);
    if (!notice || index < 0 || index >= notice->actions().size())
        return;
    perform(notice->actions().at(index), *notice);
}

// Each signal is sent only if its list held something. The queue and the bubble are left as they
// are.
void BuddyNoticeCenter::clearAll()
{
    if (!m_recent.isEmpty()) {
        m_recent.clear();
        emit recentChanged();
    }
    if (!m_digest.isEmpty()) {
        m_digest.clear();
        emit digestChanged();
    }
}

void BuddyNoticeCenter::ask(const QString& question)
{
    if (m_inboxPanel && m_inboxPanel->isShown())
        m_inboxPanel->dismiss();
    // askBuddy defaults to a function that does nothing, so it is called without the test openURL
    // gets.
    m_sources.askBuddy(question);
}

void BuddyNoticeCenter::fireTrigger(const BuddyNotice& notice)
{
    if (Buddy* buddy = m_sources.buddy)
        buddy->fire(pellandrine::rawValue(notice.trigger()));
}

QVariantMap BuddyNoticeCenter::noticeValue(const BuddyNotice& notice) const
{
    QVariantList actions;
    // Actions keep their order, because a position in this list is the index performAction
    // expects.
    for (const BuddyAction& action : notice.actions())
        actions.append(QVariantMap{{QStringLiteral("title"), action.label()}});
    return {{QStringLiteral("id"), notice.id()},
            {QStringLiteral("rule"), pellandrine::rawValue(notice.rule())},
            {QStringLiteral("title"), notice.title()},
            {QStringLiteral("detail"), notice.detail()},
            {QStringLiteral("actions"), actions},
            {QStringLiteral("time"), shortTime(notice.date(), m_services.zone)}};
}

QVariantMap BuddyNoticeCenter::bubbleValue() const
{
    return m_bubble ? noticeValue(*m_bubble) : QVariantMap();
}

QVariantList BuddyNoticeCenter::recentValue() const
{
    QVariantList list;
    list.reserve(m_recent.size());
    for (const BuddyNotice& notice : m_recent)
        list.append(noticeValue(notice));
    return list;
}

QVariantList BuddyNoticeCenter::digestValue() const
{
    QVariantList list;
    list.reserve(m_digest.size());
    for (const AgentWatch::DigestEntry& entry : m_digest)
        list.append(QVariantMap{{QStringLiteral("sessionID"), entry.sessionID},
                                {QStringLiteral("desktopID"), entry.kind.bundleID()},
                                {QStringLiteral("kind"), entry.kind.rawValue()},
                                {QStringLiteral("heading"), entry.heading()},
                                {QStringLiteral("lines"), pellandrine::BuddyInboxRules::shownLines(entry.lines)}});
    return list;
}

QString BuddyNoticeCenter::digestSinceValue() const
{
    // An empty string stands for a digest without a start time.
    return m_digestSince ? shortTime(*m_digestSince, m_services.zone) : QString();
}

QVariant BuddyNoticeCenter::tailXValue() const
{
    // An invalid QVariant stands for no tail, which keeps it distinct from a tail at 0.
    return m_tailX ? QVariant(*m_tailX) : QVariant();
}

} // namespace quorvelle
