/*
 * Shows queued notices one at a time in a bubble beside the bar. enqueue fills m_queue,
 * showCurrent puts the queue's current notice on screen and starts its hide timer, and
 * dismissBubble, called by that timer or by an action, leads to showNext, which pops the queue and
 * shows what follows after a pause. Two members guard the delayed steps: m_currentWasShown tells a
 * delayed showing that a push came first, and m_hideGeneration tells an old hide timer that it no
 * longer counts.
 */
#include "BuddyNoticeCenter.h"

#include "NoticesLog.h"

#include "buddy/Buddy.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"

#include <PellandrineCore/notices/BuddyPriority.h>

#include <QtCore/QPointer>

namespace quorvelle {

using pellandrine::BuddyNotice;

// The bubble at Buddy: the queue of notices it shows one by one, how long each stays, and where
// its tail points.

void BuddyNoticeCenter::enqueue(const QList<BuddyNotice>& notices)
{
    bool showNow = false;
    // push stands left of ||, so it runs for every notice; the other way round, the first true
    // result would keep the remaining notices out of the queue.
    for (const BuddyNotice& notice : notices)
        showNow = m_queue.push(notice) || showNow;
    if (showNow) {
        // Cleared first because showCurrent may hold the notice back, and the flag must then stay
        // false.
        m_currentWasShown = false;
        showCurrent();
    } else if (m_bubblePanel && m_bubblePanel->isOnScreen()) {
        setBubbleMore(int(m_queue.pending().size()));
    }
}

// When a check below fails, the notice stays current in the queue and no hide timer starts, so a
// later call can still show it.
void BuddyNoticeCenter::showCurrent()
{
    const std::optional<QRectF> bar = m_bar ? m_bar->barFrame() : std::nullopt;
    if (!m_queue.current())
        return;
    // The rule only: a notice's title and detail may quote what the user works on.
    const QString rule = pellandrine::rawValue(m_queue.current()->rule());
    if (!bar || !m_bubblePanel) {
        qCDebug(lcNotices).noquote() << "notice" << rule << "held back: the bar is not on screen";
        return;
    }
    if (isOtherPanelOpen()) {
        qCDebug(lcNotices).noquote() << "notice" << rule << "held back: another panel is open";
        return;
    }
    if (m_inboxPanel && m_inboxPanel->isShown()) {
        qCDebug(lcNotices).noquote() << "notice" << rule << "held back: the inbox is open";
        return;
    }
    qCDebug(lcNotices).noquote() << "notice" << rule << "shown," << m_queue.pending().size() << "waiting";
    // A copy, so the notice in hand stays the same even if a slot of the signals emitted below
    // changes the queue.
    const BuddyNotice notice = *m_queue.current();
    m_currentWasShown = true;
    m_bar->peek(barPeekSeconds);
    setBubble(notice);
    setBubbleMore(int(m_queue.pending().size()));
    const std::optional<double> anchorX = buddyAnchorX();
    const pellandrine::DockEdge edge = m_settings.dockEdge();
    // Never made key: the bubble must not take the keyboard from what the user is typing in.
    const QRectF frame = m_bubblePanel->show(*bar, edge, false, anchorX);
    // The tail is measured from the bubble's left edge: an anchor at 700 and a frame starting at
    // 560 give 140. At the other edges, or without an anchor, there is no tail position.
    if (edge == pellandrine::DockEdge::bottom && anchorX)
        setTailX(*anchorX - frame.left());
    else
        setTailX(std::nullopt);
    scheduleHide(notice);
}

void BuddyNoticeCenter::showNext()
{
    m_currentWasShown = false;
    if (!m_queue.pop(m_services.clock.now()))
        return;
    // The pointer turns null when the center is destroyed, so a late callback does nothing.
    const QPointer<BuddyNoticeCenter> self(this);
    m_services.scheduler.after(nextBubbleDelay, this, [self] {
        // A push that took the bubble meanwhile has shown its notice already; showing it again
        // would only restart its peek and its auto-hide.
        if (self && !self->m_currentWasShown)
            self->showCurrent();
    });
}

void BuddyNoticeCenter::dismissBubble()
{
    // Comes first so that this bubble's timer cannot later close the next one.
    cancelHide();
    if (m_bubblePanel && m_bubblePanel->isShown())
        m_bubblePanel->dismiss();
    showNext();
}

void BuddyNoticeCenter::scheduleHide(const BuddyNotice& notice)
{
    // Cancelled before the priority test: an urgent notice gets no timer of its own and must not
    // be closed by the previous notice's.
    cancelHide();
    if (notice.priority() == pellandrine::BuddyPriority::urgent)
        return;
    m_hideScheduled = true;
    const int generation = m_hideGeneration;
    const QPointer<BuddyNoticeCenter> self(this);
    m_services.scheduler.after(hideAfter, this, [self, generation] {
        if (self)
            self->hideStep(generation);
    });
}

// Scheduled calls are not withdrawn, only outdated. If a timer carries generation 5 and a cancel
// raises the member to 6, hideStep returns at once.
void BuddyNoticeCenter::cancelHide()
{
    ++m_hideGeneration;
    m_hideScheduled = false;
}

void BuddyNoticeCenter::hideStep(int generation)
{
    if (generation != m_hideGeneration)
        return;
    // While the pointer rests on the bubble, the step repeats with the same generation, so a
    // cancel ends this polling too. After the pointer leaves, the bubble closes at the next
    // recheck.
    if (m_isPointerOnBubble) {
        const QPointer<BuddyNoticeCenter> self(this);
        m_services.scheduler.after(hoverRecheck, this, [self, generation] {
            if (self)
                self->hideStep(generation);
        });
        return;
    }
    dismissBubble();
}

void BuddyNoticeCenter::setPointerOnBubble(bool value)
{
    if (m_isPointerOnBubble == value)
        return;
    m_isPointerOnBubble = value;
    emit isPointerOnBubbleChanged();
}

// The horizontal centre of the first "buddy" tile in screen coordinates: a bar starting at 400 and
// a tile centred at 120 give 400 + 8 + 120 = 528. Nothing when the bar, the profile, the tile or
// its frame is missing.
std::optional<double> BuddyNoticeCenter::buddyAnchorX() const
{
    const std::optional<QRectF> bar = m_bar ? m_bar->barFrame() : std::nullopt;
    const std::optional<pellandrine::Profile> profile = m_sources.model.activeProfile();
    if (!bar || !profile)
        return std::nullopt;
    for (const pellandrine::DockItem& item : profile->items) {
        if (item.widget != QStringLiteral("buddy"))
            continue;
        const auto frame = m_sources.tileFrames.constFind(item.id);
        if (frame == m_sources.tileFrames.cend())
            return std::nullopt;
        // The tiles are laid out 8 points inside the visible bar.
        return bar->left() + 8 + frame->center().x();
    }
    return std::nullopt;
}

void BuddyNoticeCenter::setBubble(const BuddyNotice& notice)
{
    if (m_bubble == notice)
        return;
    m_bubble = notice;
    emit bubbleChanged();
}

void BuddyNoticeCenter::setBubbleMore(int value)
{
    if (m_bubbleMore == value)
        return;
    m_bubbleMore = value;
    emit bubbleMoreChanged();
}

void BuddyNoticeCenter::setTailX(std::optional<double> value)
{
    // Two empty values compare equal, so a tail that stays absent emits nothing.
    if (m_tailX == value)
        return;
    m_tailX = value;
    emit tailXChanged();
}

} // namespace quorvelle
