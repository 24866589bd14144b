#pragma once

#include "BuddyMood.h"

#include <PellandrineCore/agents/AgentSession.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

namespace pellandrine {

// Which mood Buddy shows, derived afresh from what it reads each time: there are no stored
// transitions, so a rule re-run at any moment gives the same answer for the same inputs.
struct BuddyMoodRule {
    // A finished session reads as done for this long after its last update.
    static constexpr qint64 doneSeconds = 600;
    // With no activity for longer than this, Buddy sleeps.
    static constexpr qint64 sleepAfterSeconds = 1200;

    QList<AgentSession> sessions;
    QDateTime now;
    std::optional<QDateTime> errorUntil;
    bool isThinking = false;
    bool isListening = false;
    bool isQuietTime = false;
    QDateTime lastInteractionAt;
    std::optional<QDateTime> lastNoticeAt;

    // The latest of the last hover, the last notice and every session's update.
    [[nodiscard]] QDateTime lastActivity() const;
    // The first row that holds: error, needs input, thinking, listening, working, done, sleeping,
    // idle.
    [[nodiscard]] BuddyMood evaluate() const;
};

} // namespace pellandrine
