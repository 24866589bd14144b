/*
 * Drives one animation from three derived values: a mood, a pace and a look direction. Flag
 * changes and session changes queue a mood run; a new mood extends the lively window, and that
 * window, the mood and the tile's visibility give the pace. Pointer reports or a repeating timer
 * step the look while the tile is shown, and a near pointer extends the same window. Without a
 * player moods are still derived, but pace and look steps return at once.
 */
#include "Buddy.h"

#include "BuddyLog.h"

#include "agents/AgentsModel.h"
#include "platform/Clock.h"
#include "platform/PointerMotion.h"
#include "platform/Scheduler.h"
#include "platform/ScreenLayout.h"

#include <PellandrineCore/notices/BuddyMoodRule.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

namespace quorvelle {

using pellandrine::BuddyLook;
using pellandrine::BuddyMood;
using pellandrine::BuddyPace;

// The look timer's initializer reads m_motion, so m_motion must stay declared before m_lookTimer:
// members are initialized in declaration order.
Buddy::Buddy(AgentsModel& agents, Services services, QObject* parent)
    : QObject(parent)
    , m_agents(agents)
    , m_clock(services.clock)
    , m_scheduler(services.scheduler)
    , m_pointer(services.pointer)
    , m_motion(services.motion)
    , m_lookTimer(services.scheduler.timer(m_motion ? Scheduler::Timer::Mode::once : Scheduler::Timer::Mode::repeating,
                                           [this] { updateLook(); }))
{
    const QDateTime now = m_clock.now();
    m_lastInteractionAt = now;
    m_livelyUntil = now.addMSecs(qint64(livelySeconds * 1000));
    if (hasAnimationFile()) {
        m_player = std::make_unique<AnimationPlayer>(QStringLiteral("buddy"), QStringLiteral("Buddy"),
                                                     QStringLiteral("BuddyMachine"), true);
        // A file that is there but cannot be used counts as none.
        if (!m_player->isLoaded())
            m_player.reset();
    }
    // The callback is a plain function, not a Qt connection that ends with its receiver, so it
    // checks a guarded pointer before use.
    QPointer<Buddy> self(this);
    m_agents.onSessionFinished = [self] {
        if (!self)
            return;
        self->keepLively(livelySeconds);
        self->fire(QStringLiteral("celebrate"));
    };
    // The mood is derived again whenever something it reads changes, one turn of the loop later
    // so that several changes at once give one run.
    connect(&m_agents, &AgentsModel::sessionsChanged, this, &Buddy::scheduleMoodRun);
    for (auto signal : {&Buddy::errorUntilChanged, &Buddy::lastNoticeAtChanged, &Buddy::isThinkingChanged,
                        &Buddy::isListeningChanged, &Buddy::isQuietTimeChanged})
        connect(this, signal, this, &Buddy::scheduleMoodRun);
    // When the rule answers idle, the value m_mood starts with, this returns early without sending
    // "status"; the explicit send below covers that case.
    updateMood();
    // The bound animation hears the mood it starts with.
    if (m_player)
        m_player->setNumber(QStringLiteral("status"), double(int(m_mood)));

    if (m_motion)
        connect(m_motion, &PointerMotion::moved, this, &Buddy::pointerMoved);
    // Not shown yet: the first pace is paused, so nothing plays before the tile is on screen.
    updatePace();
}

Buddy::~Buddy()
{
    // Replaced with a callback that does nothing, so a session that finishes later still has
    // something to call.
    m_agents.onSessionFinished = [] {};
    // Pairs with the watch made in setShown when Buddy is destroyed while still following.
    if (m_motion && m_isFollowing)
        m_motion->unwatch();
}

bool Buddy::hasAnimationFile()
{
    return AnimationPlayer::hasResource(QStringLiteral("buddy"));
}

void Buddy::setThinking(bool value)
{
    if (m_isThinking == value)
        return;
    m_isThinking = value;
    emit isThinkingChanged();
}

void Buddy::setListening(bool value)
{
    if (m_isListening == value)
        return;
    m_isListening = value;
    emit isListeningChanged();
}

void Buddy::setLastNoticeAt(std::optional<QDateTime> value)
{
    if (m_lastNoticeAt == value)
        return;
    m_lastNoticeAt = std::move(value);
    emit lastNoticeAtChanged();
}

void Buddy::setQuietTime(bool value)
{
    if (m_isQuietTime == value)
        return;
    m_isQuietTime = value;
    emit isQuietTimeChanged();
}

void Buddy::setErrorUntil(std::optional<QDateTime> value)
{
    if (m_errorUntil == value)
        return;
    m_errorUntil = std::move(value);
    emit errorUntilChanged();
}

void Buddy::scheduleMoodRun()
{
    if (m_moodRunPending)
        return;
    m_moodRunPending = true;
    m_scheduler.after(std::chrono::milliseconds(0), this, [this] {
        // Cleared before the run: updateMood can shorten the error window through boundWindows,
        // and that change asks for another run, which a flag still set would swallow.
        m_moodRunPending = false;
        updateMood();
    });
}

// With the clock set back from 12:00:00 to 11:00:00, a lively window ending at 12:00:06 is cut to
// 11:00:06 instead of lasting an hour. Times of past events that now lie in the future are moved
// to now.
void Buddy::boundWindows(const QDateTime& now)
{
    const QDateTime longestLively = now.addMSecs(qint64(livelySeconds * 1000));
    if (m_livelyUntil > longestLively)
        m_livelyUntil = longestLively;
    // Goes through the setter, so observers hear of the shortened window and the mood is derived
    // again.
    if (m_errorUntil && *m_errorUntil > longestLively)
        setErrorUntil(longestLively);
    // A wave time in the future would give a negative age and hold back waves until the clock
    // caught up.
    if (m_lastWave && *m_lastWave > now)
        m_lastWave = now;
    if (m_lastInteractionAt > now)
        m_lastInteractionAt = now;
}

void Buddy::updateMood()
{
    const QDateTime now = m_clock.now();
    boundWindows(now);
    pellandrine::BuddyMoodRule rule;
    rule.sessions = m_agents.sessions();
    rule.now = now;
    rule.errorUntil = m_errorUntil;
    rule.isThinking = m_isThinking;
    rule.isListening = m_isListening;
    rule.isQuietTime = m_isQuietTime;
    rule.lastInteractionAt = m_lastInteractionAt;
    rule.lastNoticeAt = m_lastNoticeAt;
    const BuddyMood mood = rule.evaluate();
    // Returning before keepLively matters: runs that find the same mood must not keep renewing the
    // lively window.
    if (mood == m_mood)
        return;
    m_mood = mood;
    emit moodChanged();
    keepLively(livelySeconds);
    if (m_player)
        m_player->setNumber(QStringLiteral("status"), double(int(mood)));
}

void Buddy::keepLively(double seconds)
{
    const QDateTime now = m_clock.now();
    boundWindows(now);
    const QDateTime until = now.addMSecs(qint64(std::llround(seconds * 1000)));
    // The window is only extended here: a near pointer's 1 second leaves a window with 4 seconds
    // to go as it is.
    if (until > m_livelyUntil)
        m_livelyUntil = until;
    updatePace();
}

void Buddy::showError()
{
    setErrorUntil(m_clock.now().addMSecs(qint64(livelySeconds * 1000)));
    keepLively(livelySeconds);
    fire(QStringLiteral("shake"));
    // The end of the error window raises no signal of its own, so a run is booked 100 ms after the
    // 6000 ms window, when the time is surely past.
    m_scheduler.after(errorRecheck, this, [this] { updateMood(); });
}

void Buddy::noteInteraction()
{
    const QDateTime now = m_clock.now();
    boundWindows(now);
    m_lastInteractionAt = now;
    updateMood();
    // The limit is inclusive: 30,000 ms after the last wave there is still none, at 30,001 ms
    // there is.
    if (m_lastWave && m_lastWave->msecsTo(now) <= waveEverySeconds * 1000)
        return;
    m_lastWave = now;
    keepLively(livelySeconds);
    fire(QStringLiteral("wave"));
}

void Buddy::updatePace()
{
    if (!m_player)
        return;
    const QDateTime now = m_clock.now();
    boundWindows(now);
    const BuddyPace wanted = pellandrine::wantedBuddyPace(m_isShown, now, m_livelyUntil, m_mood);
    // Comes before the early return because the lively window may have grown while the pace stays
    // full, and the step at its end must then move too.
    schedulePaceEnd(now, wanted);
    // m_pace is empty until the first call, so the first answer always differs and is applied.
    if (m_pace == wanted)
        return;
    m_pace = wanted;
    if (wanted == BuddyPace::paused) {
        m_player->pause();
        return;
    }
    m_player->setPreferredFramesPerSecond(pellandrine::framesPerSecond(wanted));
    m_player->play();
}

// Booked calls are not cancelled; each carries a generation number and acts only if it is still
// the latest. If the end moves from 12:00:06 to 12:00:09, the first call finds a newer number and
// returns, and the second one steps the pace.
void Buddy::schedulePaceEnd(const QDateTime& now, BuddyPace wanted)
{
    if (wanted != BuddyPace::full) {
        ++m_paceGeneration;
        m_paceDue.reset();
        return;
    }
    if (m_paceDue == m_livelyUntil)
        return;
    m_paceDue = m_livelyUntil;
    const int generation = ++m_paceGeneration;
    m_scheduler.after(std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(m_livelyUntil))), this,
                      [this, generation] {
                          if (generation != m_paceGeneration)
                              return;
                          // Cleared first: should the rule still answer full with the same window
                          // end, schedulePaceEnd would otherwise take the step as booked and the
                          // pace would never drop.
                          m_paceDue.reset();
                          updatePace();
                      });
}

void Buddy::pointerMoved()
{
    // One step for a burst of moves, at most one a tick.
    if (m_isFollowing && !m_lookTimer->isActive())
        m_lookTimer->start(lookInterval);
}

std::optional<QRectF> Buddy::anchorRect() const
{
    // The QPointer also turns null when the item is destroyed without calling releaseAnchor.
    if (!m_anchor)
        return std::nullopt;
    const QQuickWindow* window = m_anchor->window();
    if (!window || !window->isVisible() || !m_anchor->isVisible())
        return std::nullopt;
    const QPointF topLeft = m_anchor->mapToGlobal(QPointF(0, 0));
    return QRectF(topLeft, QSizeF(m_anchor->width(), m_anchor->height()));
}

void Buddy::updateLook()
{
    if (!m_player || !m_pointer.knowsPointerEverywhere())
        return;
    const auto tile = anchorRect();
    if (!tile)
        return;
    const auto look = BuddyLook::toward(m_pointer.pointer(), *tile);
    // m_look is the look last sent to the player, so a step turned down here leaves the point of
    // comparison where it was.
    if (!look || !look->movedFrom(m_look))
        return;
    // Reached only after a change of look, so a pointer resting near the tile does not keep the
    // animation at full rate.
    if (look->isNear())
        keepLively(nearPointerLivelySeconds);
    m_look = *look;
    m_player->setNumber(QStringLiteral("lookX"), look->lookX());
    m_player->setNumber(QStringLiteral("lookY"), look->lookY());
}

bool Buddy::fire(const QString& trigger)
{
    const bool played = m_player && m_player->fire(trigger);
    qCDebug(lcBuddy).noquote() << "animation" << trigger << (played ? "played" : "not played: no player or no such trigger");
    return played;
}

void Buddy::setAnchor(QQuickItem* item)
{
    m_anchor = item;
}

void Buddy::releaseAnchor(QQuickItem* item)
{
    // If another tile has already set itself as the anchor, a late release from the old one must
    // not hide it.
    if (m_anchor != item)
        return;
    m_anchor = nullptr;
    setShown(false);
}

void Buddy::setShown(bool shown)
{
    if (m_isShown == shown)
        return;
    m_isShown = shown;
    // The look-follow serves the shown tile only.
    const bool follow = shown && m_player;
    // Acting only when following flips keeps watch and unwatch in pairs.
    if (follow != m_isFollowing) {
        m_isFollowing = follow;
        m_lookTimer->stop();
        if (m_motion) {
            if (follow) {
                m_motion->watch();
                // Where the pointer is as the tile comes out; after that, only moves change it.
                m_lookTimer->start(lookInterval);
            } else {
                m_motion->unwatch();
            }
        } else if (follow) {
            m_lookTimer->start(lookInterval);
        }
    }
    updatePace();
}

} // namespace quorvelle
