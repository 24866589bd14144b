#pragma once

#include "BuddyNoticeSources.h"
#include "NoticeBar.h"
#include "NoticePopover.h"

#include "storage/StoredSetting.h"

#include <PellandrineCore/agents/AgentKind.h>
#include <PellandrineCore/notices/AgentWatch.h>
#include <PellandrineCore/notices/BuddyBubbleQueue.h>
#include <PellandrineCore/notices/BuddyCalendar.h>
#include <PellandrineCore/notices/BuddyNotice.h>
#include <PellandrineCore/notices/BuddyNoticeEngine.h>
#include <PellandrineCore/notices/BuddySignals.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvelle {

class AppSettings;
class BuddyPreferences;
class Clock;
class FrontApplication;
class Scheduler;
class UserDefaults;
class Workspace;

// Drives Buddy's notices. Each tick records the agents' status changes, takes a snapshot of the
// signals, lets the notice engine judge it under the user's policy, keeps the new notices for the
// inbox, animates Buddy and queues the notices for the speech bubble, which it shows one at a time
// next to Buddy's tile. When the user comes back to an agent's application it sums up what the
// other agents did meanwhile. Made once at launch; lives on the main thread.
//
// Each job has its file: the tick and the away digest in BuddyNoticeCenter.cpp, the snapshot of
// the models in BuddyNoticeCenterSignals.cpp, the bubble in BuddyNoticeCenterBubble.cpp, the inbox,
// the actions and the values the views read in BuddyNoticeCenterInbox.cpp.
class BuddyNoticeCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    // The notice in the speech bubble as the view shows it: id, rule (its raw value), title, detail
    // and actions (each with its title); an empty map before the first bubble.
    Q_PROPERTY(QVariantMap bubble READ bubbleValue NOTIFY bubbleChanged)
    Q_PROPERTY(int bubbleMore READ bubbleMore NOTIFY bubbleMoreChanged)
    // Where the bubble's tail points, in the bubble popover's own coordinates; undefined for none.
    Q_PROPERTY(QVariant tailX READ tailXValue NOTIFY tailXChanged)
    // The speech bubble's view reports the pointer resting on it; the auto-hide waits meanwhile.
    Q_PROPERTY(bool isPointerOnBubble READ isPointerOnBubble WRITE setPointerOnBubble NOTIFY
                   isPointerOnBubbleChanged)
    // The inbox's notes as the view shows them, newest first: each as in `bubble`, with the short
    // time of day of its date as `time`.
    Q_PROPERTY(QVariantList recent READ recentValue NOTIFY recentChanged)
    // The away digest as the view shows it: per session its `sessionID`, the `desktopID` of its
    // agent's application, the agent's `kind` (its raw value), its `heading` and the `lines` it
    // shows (its last three).
    Q_PROPERTY(QVariantList digest READ digestValue NOTIFY digestChanged)
    // The short time of day the digest starts at; empty without one.
    Q_PROPERTY(QString digestSince READ digestSinceValue NOTIFY digestSinceChanged)
public:
    static constexpr double barPeekSeconds = 8;
    static constexpr std::chrono::milliseconds hideAfter{8000};
    static constexpr std::chrono::milliseconds hoverRecheck{2000};
    static constexpr std::chrono::milliseconds nextBubbleDelay{600};
    static constexpr qsizetype recentLimit = 20;
    static constexpr double livelySeconds = 6;
    static constexpr QSize bubbleSize{340, 170};
    static constexpr QSize inboxSize{380, 430};
    static constexpr int digestShown = 2;

    struct Services {
        const Clock& clock;
        Scheduler& scheduler;
        UserDefaults& defaults;
        Workspace& workspace;
        // Opens a web address with the desktop's browser; false when none took it.
        std::function<bool(const QUrl&)> openURL;
        // Optional: without it no application is ever in front.
        FrontApplication* front = nullptr;
        // The zone hours and days are judged in.
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    // The sources' models are read on every tick and must outlive the center; so must the settings
    // (the bar's, for the edge its popovers open from, and Buddy's own) and services. Takes the focus
    // timer's phase-end callback and the front application's change report.
    BuddyNoticeCenter(BuddyNoticeSources sources, AppSettings& settings, BuddyPreferences& preferences,
                      std::unique_ptr<NoticeBar> bar, Services services, QObject* parent = nullptr);
    ~BuddyNoticeCenter() override;

    // The popovers are made after the center, whose view they show; each may stay absent.
    void setBubblePanel(std::unique_ptr<NoticePopover> popover) { m_bubblePanel = std::move(popover); }
    void setInboxPanel(std::unique_ptr<NoticePopover> popover) { m_inboxPanel = std::move(popover); }
    [[nodiscard]] NoticePopover* bubblePanel() const { return m_bubblePanel.get(); }
    [[nodiscard]] NoticePopover* inboxPanel() const { return m_inboxPanel.get(); }

    // Whether another of the application's bar popovers is showing; false until set.
    std::function<bool()> isOtherPanelOpen = [] { return false; };
    // Opens the disk cleanup; nothing until set.
    std::function<void()> openDiskCleanup = [] {};

    // One step of the notice cycle at `now`.
    void tick(const QDateTime& now);
    // Presents a notice made outside the engine, if the policy lets it through.
    void post(const pellandrine::BuddyNotice& notice);
    // A posted notice whose facts changed: `replacement` takes its place in the inbox, the bubble
    // and the queue, or, without one, it leaves all three (the bubble moves on to the next).
    void revise(const QString& id, const std::optional<pellandrine::BuddyNotice>& replacement);
    // Another application (of an agent `kind`, or none) came to the front.
    void appDidActivate(std::optional<pellandrine::AgentKind> kind);
    // Rebuilds the away digest since the watch's last look, leaving out `leaveOut`; true when the
    // new digest has entries (an empty one leaves the previous in place).
    bool refreshDigest(const QSet<pellandrine::AgentKind>& leaveOut, const QDateTime& now);
    // The snapshot the engine judges at `now`; hands on a recorded phase end once.
    [[nodiscard]] pellandrine::BuddySignals makeSignals(const QDateTime& now);
    // Puts notices at the front of `recent`, keeping the newest 20.
    void addToRecent(const QList<pellandrine::BuddyNotice>& notices);
    // The agent whose application has this desktop-file id; nothing for any other application.
    [[nodiscard]] static std::optional<pellandrine::AgentKind> agentKind(const std::optional<QString>& desktopID);

    // Hands notices to the bubble queue and shows one at once when the queue asks for it.
    void enqueue(const QList<pellandrine::BuddyNotice>& notices);
    // Presents the queue's current notice, unless another popover or the inbox is showing.
    void showCurrent();
    // Moves the queue on and presents the next notice 0.6 s later.
    void showNext();
    // Hides the bubble and moves on; the bubble's close button and Escape.
    Q_INVOKABLE void dismissBubble();
    // Opens or closes the inbox; nothing while there is none.
    void toggleInbox();
    // Carries out one of a notice's actions.
    void perform(const pellandrine::BuddyAction& action, const pellandrine::BuddyNotice& notice);
    // From the bubble: the action at `index` of the notice with `noticeID` as the view was built
    // with it; nothing when that notice is no longer the bubble's or in `recent`.
    Q_INVOKABLE void performAction(const QString& noticeID, int index);
    // Empties `recent` and the digest; the inbox's clear button.
    Q_INVOKABLE void clearAll();
    // Closes the inbox and hands the question to Ask Buddy; the inbox's question field.
    Q_INVOKABLE void ask(const QString& question);
    // The horizontal screen position of the Buddy tile's centre on the bar.
    [[nodiscard]] std::optional<double> buddyAnchorX() const;

    [[nodiscard]] const QList<pellandrine::BuddyNotice>& recent() const { return m_recent; }
    [[nodiscard]] const std::optional<pellandrine::BuddyNotice>& bubble() const { return m_bubble; }
    [[nodiscard]] int bubbleMore() const { return m_bubbleMore; }
    [[nodiscard]] std::optional<double> tailX() const { return m_tailX; }
    [[nodiscard]] const QList<pellandrine::AgentWatch::DigestEntry>& digest() const { return m_digest; }
    [[nodiscard]] const std::optional<QDateTime>& digestSince() const { return m_digestSince; }
    [[nodiscard]] const pellandrine::BuddyBubbleQueue& queue() const { return m_queue; }
    [[nodiscard]] const pellandrine::AgentWatch& watch() const { return m_watch; }
    [[nodiscard]] const pellandrine::BuddyNoticeEngine& engine() const { return m_engine; }
    [[nodiscard]] bool currentWasShown() const { return m_currentWasShown; }
    [[nodiscard]] bool isHideScheduled() const { return m_hideScheduled; }
    [[nodiscard]] bool isPointerOnBubble() const { return m_isPointerOnBubble; }
    void setPointerOnBubble(bool value);

    // The zone's calendar with the locale's wording of times and sizes.
    [[nodiscard]] static pellandrine::BuddyCalendar localCalendar(const QTimeZone& zone);
    // The time of day of `moment` in `zone`, in the locale's short style, without its date.
    [[nodiscard]] static QString shortTime(const QDateTime& moment, const QTimeZone& zone);

signals:
    void recentChanged();
    void bubbleChanged();
    void bubbleMoreChanged();
    void tailXChanged();
    void digestChanged();
    void digestSinceChanged();
    void isPointerOnBubbleChanged();

private:
    void scheduleHide(const pellandrine::BuddyNotice& notice);
    void cancelHide();
    void hideStep(int generation);
    void fireTrigger(const pellandrine::BuddyNotice& notice);
    void setBubble(const pellandrine::BuddyNotice& notice);
    void setBubbleMore(int value);
    void setTailX(std::optional<double> value);
    [[nodiscard]] QVariantMap bubbleValue() const;
    [[nodiscard]] QVariantMap noticeValue(const pellandrine::BuddyNotice& notice) const;
    [[nodiscard]] QVariantList recentValue() const;
    [[nodiscard]] QVariantList digestValue() const;
    [[nodiscard]] QString digestSinceValue() const;
    [[nodiscard]] QVariant tailXValue() const;
    // The day whose summary was last offered, as stored; none when no day is.
    [[nodiscard]] std::optional<QString> storedSummaryDay() const;
    void restoreSummaryDay();

    BuddyNoticeSources m_sources;
    AppSettings& m_settings;
    BuddyPreferences& m_preferences;
    std::unique_ptr<NoticeBar> m_bar;
    Services m_services;
    std::unique_ptr<NoticePopover> m_bubblePanel;
    std::unique_ptr<NoticePopover> m_inboxPanel;
    // Read before the engine, which starts from it.
    StoredSetting<QString> m_summaryDay;
    pellandrine::BuddyNoticeEngine m_engine;
    pellandrine::AgentWatch m_watch;
    pellandrine::BuddyBubbleQueue m_queue;
    QList<pellandrine::BuddyNotice> m_recent;
    std::optional<pellandrine::BuddyNotice> m_bubble;
    int m_bubbleMore = 0;
    std::optional<double> m_tailX;
    QList<pellandrine::AgentWatch::DigestEntry> m_digest;
    std::optional<QDateTime> m_digestSince;
    bool m_currentWasShown = false;
    std::optional<pellandrine::BuddySignals::PhaseEnd> m_pendingPhaseEnd;
    // The running auto-hide: each new one (or a cancel) moves the generation on, so an older
    // delayed step finds itself outdated and does nothing.
    int m_hideGeneration = 0;
    bool m_hideScheduled = false;
    bool m_isPointerOnBubble = false;
};

} // namespace quorvelle
