#pragma once

#include "platform/Scheduler.h"

#include <PellandrineCore/agents/AgentHome.h>
#include <PellandrineCore/agents/ClaudeHookFiles.h>
#include <PellandrineCore/agents/ClaudeLimits.h>
#include <PellandrineCore/agents/ClaudeUsageScanner.h>
#include <PellandrineCore/agents/ClaudeUsageSnapshot.h>
#include <PellandrineCore/agents/CodexLimitsReader.h>
#include <PellandrineCore/agents/CodexUsage.h>

#include <QtCore/QObject>
#include <QtCore/QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvelle {

class Clock;
class FolderWatch;
class Paths;

// The coding agents' usage as the tiles and Buddy see it: Claude Code's tokens today and in the
// running 5-hour block, Codex's plan limits, and Claude's plan limits as the status-line hook
// saved them (only while the Claude Code settings run the hook). Refreshed at once and every
// minute once started, never two refreshes at once; the logs and files are read on a thread of
// its own and only what changed is published. Lives on the main thread for the life of the process.
class AIUsageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    // False until the first refresh has finished.
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
public:
    static constexpr std::chrono::milliseconds refreshInterval{60000};
    // Even with a watch, every this many refreshes lists every folder again.
    static constexpr int fullListingEvery = 15;

    // With `folderWatch` (kept by the caller for the model's life, and used by nothing else), a
    // refresh lists again only the log folders that had changes; without one, all of them.
    AIUsageModel(const Paths& paths, const Clock& clock, Scheduler& scheduler, FolderWatch* folderWatch = nullptr,
                 QObject* parent = nullptr);
    ~AIUsageModel() override;

    [[nodiscard]] const pellandrine::ClaudeUsageSnapshot& claude() const { return m_claude; }
    [[nodiscard]] const std::optional<pellandrine::CodexUsage::Limits>& codex() const { return m_codex; }
    [[nodiscard]] const std::optional<pellandrine::ClaudeLimits::Limits>& claudeLimits() const { return m_claudeLimits; }
    [[nodiscard]] bool hasLoaded() const { return m_hasLoaded; }
    [[nodiscard]] bool isRefreshing() const { return m_isRefreshing; }
    [[nodiscard]] const Clock& clock() const { return m_clock; }
    // Where the status-line hook's files are; the settings window connects the hook through them.
    [[nodiscard]] const pellandrine::ClaudeHookFiles& hookFiles() const { return m_hookFiles; }

    // Once, after the agents refresh has started: a refresh now and every minute from then on.
    // Later calls do nothing.
    void start();
    // Starts a refresh unless one is running (then the call is dropped, not queued).
    void refresh();

signals:
    void claudeChanged();
    void codexChanged();
    void claudeLimitsChanged();
    void hasLoadedChanged();
    // After each refresh has been applied, changed or not.
    void refreshed();

private:
    struct Reading {
        pellandrine::ClaudeUsageSnapshot claude;
        std::optional<pellandrine::CodexUsage::Limits> codex;
        std::optional<pellandrine::ClaudeLimits::Limits> claudeLimits;
        // The folders to watch from now on, when the listing may have changed.
        std::optional<QStringList> watchedFolders;
    };

    void apply(const Reading& reading);

    const Clock& m_clock;
    const pellandrine::AgentHome m_home;
    const pellandrine::ClaudeHookFiles m_hookFiles;
    pellandrine::ClaudeUsageSnapshot m_claude;
    std::optional<pellandrine::CodexUsage::Limits> m_codex;
    std::optional<pellandrine::ClaudeLimits::Limits> m_claudeLimits;
    bool m_hasLoaded = false;
    bool m_isRefreshing = false;
    bool m_started = false;
    int m_refreshesSinceFullListing = 0;
    FolderWatch* const m_folderWatch;
    const std::unique_ptr<Scheduler::Timer> m_timer;
    // Kept for the life of the model, so each refresh reads only what the logs gained; used by one
    // refresh at a time, on the pool's thread.
    std::shared_ptr<pellandrine::ClaudeUsageScanner> m_scanner = std::make_shared<pellandrine::ClaudeUsageScanner>();
    std::shared_ptr<pellandrine::CodexLimitsReader> m_codexReader = std::make_shared<pellandrine::CodexLimitsReader>();
    // One low-priority thread.
    std::unique_ptr<QThreadPool> m_pool = std::make_unique<QThreadPool>();
};

} // namespace quorvelle
