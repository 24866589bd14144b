#pragma once

#include <PellandrineCore/agents/AgentKind.h>
#include <PellandrineCore/agents/AgentSession.h>
#include <PellandrineCore/agents/ClaudeLimits.h>
#include <PellandrineCore/agents/CodexUsage.h>
#include <PellandrineCore/agents/UsageBlock.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace pellandrine {

// One snapshot of everything the notice engine judges, built fresh before every step. Built with
// nothing set it is empty: empty lists, every optional absent, counts 0, no focus running.
struct BuddySignals {
    // A calendar event worth announcing.
    struct Meeting {
        QString id;
        QString title;
        QDateTime start;
        // The event's join link, when it has one.
        std::optional<QUrl> url;

        friend bool operator==(const Meeting&, const Meeting&) = default;
    };

    // Which pomodoro phase just ended.
    enum class PhaseEnd { focus, breakTime };

    struct Battery {
        // 0 to 100 as the power source reports it.
        int percent = 0;
        bool isCharging = false;

        friend bool operator==(const Battery&, const Battery&) = default;
    };

    QList<AgentSession> agents;
    // The agent tools whose application is in front or left the front a moment ago.
    QSet<AgentKind> focusedAgents;
    QList<Meeting> meetings;
    std::optional<UsageBlock> claudeBlock;
    // The user's own token budget for one 5-hour block.
    std::optional<qint64> claudeBudgetTokens;
    std::optional<ClaudeLimits::Limits> claudeLimits;
    std::optional<CodexUsage::Limits> codex;
    std::optional<Battery> battery;
    std::optional<qint64> diskFreeBytes;
    // The processor load, 1.0 meaning fully busy.
    std::optional<double> cpuUsage;
    // The busiest process's name, when one is known.
    std::optional<QString> topProcess;
    std::optional<QDateTime> waterDueAt;
    qint64 waterGlassesToday = 0;
    // A pomodoro focus phase is running.
    bool isFocusRunning = false;
    qint64 focusSessionsToday = 0;
    // The phase end recorded since the previous snapshot; each phase end reaches one snapshot.
    std::optional<PhaseEnd> phaseEnded;

    friend bool operator==(const BuddySignals&, const BuddySignals&) = default;
};

} // namespace pellandrine
