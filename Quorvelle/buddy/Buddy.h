#pragma once

#include "dock/kit/AnimationPlayer.h"
#include "platform/Scheduler.h"

#include <PellandrineCore/notices/BuddyLook.h>
#include <PellandrineCore/notices/BuddyMood.h>
#include <PellandrineCore/notices/BuddyPace.h>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvelle {

class AgentsModel;
class Clock;
class PointerMotion;
class ScreenLayout;

// The one animated companion in the bar. It turns the agents' states, its own flags and recent
// activity into a mood (the animation's "status"), sets how fast its animation runs, turns the
// pointer's place around its tile into where it looks, and fires its own one-shots: "wave" when
// hovered, "shake" on an error, "celebrate" when an agent finishes. Made once at launch with the
// agents model; lives on the main thread for the life of the process.
//
// Only while its tile is shown does anything run: the animation at its pace, and the look-follow,
// which steps on the display server's reports of the pointer's moves (at most 30 times a second,
// and not at all while the pointer stands still) or, where there are no such reports, 30 times a
// second. The pace drops from full to rest when the lively window ends, at that moment. Hidden, the
// animation is paused and nothing ticks.
class Buddy : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(int mood READ moodValue NOTIFY moodChanged)
    Q_PROPERTY(bool isThinking READ isThinking WRITE setThinking NOTIFY isThinkingChanged)
    Q_PROPERTY(bool isListening READ isListening WRITE setListening NOTIFY isListeningChanged)
    Q_PROPERTY(QDateTime lastNoticeAt READ lastNoticeAtValue NOTIFY lastNoticeAtChanged)
    Q_PROPERTY(bool isQuietTime READ isQuietTime WRITE setQuietTime NOTIFY isQuietTimeChanged)
    Q_PROPERTY(QDateTime errorUntil READ errorUntilValue NOTIFY errorUntilChanged)
    // The character's animation; null without a usable animation file.
    Q_PROPERTY(quorvelle::AnimationPlayer* player READ player CONSTANT)
public:
    static constexpr double livelySeconds = 6;
    static constexpr double nearPointerLivelySeconds = 1;
    static constexpr qint64 waveEverySeconds = 30;
    static constexpr std::chrono::milliseconds errorRecheck{6100};
    static constexpr std::chrono::milliseconds lookInterval{33};

    struct Services {
        const Clock& clock;
        Scheduler& scheduler;
        // Where the pointer is; where it is not known outside our own windows (a Wayland session)
        // Buddy does not follow it.
        const ScreenLayout& pointer;
        // The reports of the pointer's moves; null where there are none.
        PointerMotion* motion = nullptr;
    };

    Buddy(AgentsModel& agents, Services services, QObject* parent = nullptr);
    ~Buddy() override;

    // Whether the application has the character's animation file.
    [[nodiscard]] static bool hasAnimationFile();

    [[nodiscard]] pellandrine::BuddyMood mood() const { return m_mood; }
    [[nodiscard]] int moodValue() const { return int(m_mood); }
    [[nodiscard]] bool isThinking() const { return m_isThinking; }
    void setThinking(bool value);
    [[nodiscard]] bool isListening() const { return m_isListening; }
    void setListening(bool value);
    [[nodiscard]] std::optional<QDateTime> lastNoticeAt() const { return m_lastNoticeAt; }
    [[nodiscard]] QDateTime lastNoticeAtValue() const { return m_lastNoticeAt.value_or(QDateTime()); }
    void setLastNoticeAt(std::optional<QDateTime> value);
    [[nodiscard]] bool isQuietTime() const { return m_isQuietTime; }
    void setQuietTime(bool value);
    [[nodiscard]] std::optional<QDateTime> errorUntil() const { return m_errorUntil; }
    [[nodiscard]] QDateTime errorUntilValue() const { return m_errorUntil.value_or(QDateTime()); }
    [[nodiscard]] AnimationPlayer* player() const { return m_player.get(); }

    [[nodiscard]] QDateTime livelyUntil() const { return m_livelyUntil; }
    [[nodiscard]] std::optional<pellandrine::BuddyPace> pace() const { return m_pace; }
    [[nodiscard]] pellandrine::BuddyLook look() const { return m_look; }
    [[nodiscard]] bool isShown() const { return m_isShown; }
    // The look follows the pointer (only while the tile is shown).
    [[nodiscard]] bool isFollowingPointer() const { return m_isFollowing; }

    // Runs the mood rule now; a new mood renews the lively window and is sent as "status".
    Q_INVOKABLE void updateMood();
    // Runs the animation at full rate for at least `seconds` from now.
    void keepLively(double seconds);
    // Opens a 6-second error window: the error mood, a "shake", and the mood again at 6.1 s.
    Q_INVOKABLE void showError();
    // The pointer entered the tile: counts as activity, and waves at most every 30 seconds.
    Q_INVOKABLE void noteInteraction();
    // Applies the pace rule, when its answer changed (the first always).
    void updatePace();
    // One step of the look-follow.
    void updateLook();
    // Fires a one-shot of the character by name; false (and nothing) when it has no such trigger.
    // Callers also keep Buddy lively for 6 seconds.
    Q_INVOKABLE bool fire(const QString& trigger);

    // From the tile: the item Buddy's look is measured from, and whether the tile is live on
    // screen. A tile that goes away calls releaseAnchor, which also counts as hidden.
    Q_INVOKABLE void setAnchor(QQuickItem* item);
    Q_INVOKABLE void releaseAnchor(QQuickItem* item);
    Q_INVOKABLE void setShown(bool shown);

signals:
    void moodChanged();
    void isThinkingChanged();
    void isListeningChanged();
    void lastNoticeAtChanged();
    void isQuietTimeChanged();
    void errorUntilChanged();

private:
    void scheduleMoodRun();
    void setErrorUntil(std::optional<QDateTime> value);
    // A clock set back leaves windows that end far in the future; none lasts longer than its own
    // length from now.
    void boundWindows(const QDateTime& now);
    [[nodiscard]] std::optional<QRectF> anchorRect() const;
    // While the pace is full, a step of the pace rule when the lively window ends.
    void schedulePaceEnd(const QDateTime& now, pellandrine::BuddyPace wanted);
    void pointerMoved();

    AgentsModel& m_agents;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    const ScreenLayout& m_pointer;
    pellandrine::BuddyMood m_mood = pellandrine::BuddyMood::idle;
    bool m_isThinking = false;
    bool m_isListening = false;
    std::optional<QDateTime> m_lastNoticeAt;
    bool m_isQuietTime = false;
    std::optional<QDateTime> m_errorUntil;
    std::unique_ptr<AnimationPlayer> m_player;
    QPointer<QQuickItem> m_anchor;
    pellandrine::BuddyLook m_look;
    QDateTime m_lastInteractionAt;
    std::optional<QDateTime> m_lastWave;
    QDateTime m_livelyUntil;
    std::optional<pellandrine::BuddyPace> m_pace;
    bool m_isShown = false;
    bool m_moodRunPending = false;
    PointerMotion* m_motion;
    bool m_isFollowing = false;
    // Repeating where no moves are reported; otherwise one step a report asks for.
    const std::unique_ptr<Scheduler::Timer> m_lookTimer;
    std::optional<QDateTime> m_paceDue;
    int m_paceGeneration = 0;
};

} // namespace quorvelle
