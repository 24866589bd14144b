#pragma once

#include "DockEntries.h"
#include "EdgeSensor.h"
#include "FloatingPanel.h"
#include "PanelServices.h"
#include "Presentation.h"
#include "SystemDockWatcher.h"
#include "platform/PointerMotion.h"
#include "platform/Scheduler.h"

#include <PellandrineCore/dock/ScreenArea.h>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QVariantAnimation>
#include <QtQuick/QQuickItem>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace quorvelle {

class AppModel;
class AppSettings;
class Clock;
class Displays;
class ScreenLayout;

// Owns the bar's window: a floating panel at the bottom, left or right edge of the first screen,
// hosting the bar view, and focused only while its hot key has brought it out. The bar shows always
// (a setting), or when the pointer reaches the screen edge, and hides more than 0.5 s after the
// pointer has left the bar's hot zone, unless a peek, the hot-key toggle or an open popover holds it.
// The panel is fitted to the bar view and placed 8 points from the visible edge of the screen.
//
// While the bar is hidden nothing polls: an invisible strip along the screen edge reports the
// pointer's arrival by an event. A revealed bar checks the pointer when the display server reports
// a move (at most 30 times a second), and when a hide or the end of a peek falls due. Over our own
// windows every move is reported, so a bar at rest under the pointer does nothing at all; elsewhere
// a move may go unreported (a warp, a synthetic event), so there the pointer is also asked for 30
// times a second while it moves and 4 times a second while it stands still.
class DockPanelController : public QObject {
    Q_OBJECT
public:
    // The shortest time between two checks of the pointer.
    static constexpr std::chrono::milliseconds edgeTickInterval { 33 };
    // Off our windows: how often a pointer that stands still is asked for, and after how long
    // standing still counts.
    static constexpr std::chrono::milliseconds stillPollInterval { 250 };
    static constexpr std::chrono::milliseconds stillAfter { 1000 };
    static constexpr std::chrono::milliseconds hideDelay { 500 };
    // The second fit catches the bar's layout after its own animations have settled.
    static constexpr std::chrono::milliseconds refitDelay { 120 };
    static constexpr std::chrono::milliseconds liftDuration { 280 };

    // The panel's services, and the display server's reports of the pointer's moves: null where it
    // reports none.
    struct Services : PanelServices {
        PointerMotion* motion = nullptr;
    };

    // `context` is what the bar's tiles reach their data and actions through (the application's
    // widget context), handed to the view as it is.
    DockPanelController(const Services& services, AppSettings& settings, AppModel& model, QObject& context,
        QObject* parent = nullptr);
    ~DockPanelController() override;

    [[nodiscard]] Presentation& presentation() { return m_presentation; }
    [[nodiscard]] FloatingPanel& panel() { return m_panel; }
    [[nodiscard]] DockEntries& entries() { return m_entries; }
    // The hosted bar view; null when it could not be made.
    [[nodiscard]] QQuickItem* view() const { return m_view; }

    // Asked before the bar hides: the application answers whether any of its popovers is open.
    std::function<bool()> isHoldingOpen = [] { return false; };
    // Told the longest bar the screen allows, each time the panel is placed.
    std::function<void(double)> onMaxLength = [](double) {};
    // The bar's "Customize Bar…": the application toggles the widget gallery.
    std::function<void()> toggleCustomize = [] {};

    // The visible bar in desktop coordinates: the anchor of popovers and the heart of the hot zone.
    [[nodiscard]] QRectF barFrame() const;

    // Revealed by the edge, a peek or the hot-key toggle. Setting it from outside is followed by
    // updateVisibility().
    [[nodiscard]] bool isRevealed() const { return m_isRevealed; }
    void setRevealed(bool revealed);
    // While toggled open by the hot key, the pointer never hides the bar.
    [[nodiscard]] bool isToggledOpen() const { return m_isToggledOpen; }
    void setToggledOpen(bool toggled);
    [[nodiscard]] std::optional<QDateTime> outsideSince() const { return m_outsideSince; }
    void clearOutsideSince() { m_outsideSince.reset(); }
    [[nodiscard]] std::optional<QDateTime> peekUntil() const { return m_peekUntil; }
    // The hot key brings the bar out (toggled open and revealed) or hides it again. Brought out,
    // it takes the keyboard: the arrows move between its tiles, Return or Space opens the one with
    // the focus as a click does, and Escape hides it. Hidden while it has the keyboard, it hands
    // the keyboard back to the window that had it before.
    void setOpenByHotKey(bool open);
    // The bar holds the keyboard, or is about to: until it hides, or another window takes it.
    [[nodiscard]] bool takesKeyboard() const { return m_panel.takesKeyboard(); }

    // Shows the bar for at least `seconds`.
    void peek(double seconds);
    // Shows or hides the panel for the current state, and watches the pointer accordingly.
    void updateVisibility();
    // Places the panel for the current edge and screen; with `animated`, a visible panel glides.
    void reposition(bool animated);
    // The bar's contents changed: fit the panel to the bar at once and again a moment later.
    void scheduleRefit();
    // Sizes the panel to the bar view.
    void fitToContent();
    // The first screen has a panel at the bottom that reserves space.
    [[nodiscard]] static bool systemDockTakesSpace(const ScreenLayout& screens);

    // One check of the pointer, which also sets up the next one the state asks for.
    void edgeTick();
    // A revealed bar follows the pointer (never a hidden one, nor one that is always shown).
    [[nodiscard]] bool isFollowingPointer() const { return m_following; }
    // When the next check of the pointer is due; none while nothing can change without a report.
    [[nodiscard]] std::optional<QDateTime> nextCheckDue() const { return m_nextCheckDue; }
    // The edge strip waits for the pointer (only while the bar is hidden).
    [[nodiscard]] bool isWatchingEdge() const { return m_sensor.isActive(); }
    [[nodiscard]] QRect edgeStripFrame() const { return m_edgeStripFrame; }

signals:
    // One of the two fits a scheduleRefit() asks for has run.
    void refitted();

private slots:
    void requestCustomize();
    void hideFromKeyboard();

private:
    void makeView(QQmlEngine& engine, QObject& context);
    void takeKeyboard();
    // Gives up the keyboard; with `giveBack`, to the window it came from, if the bar still has it.
    void releaseKeyboard(bool giveBack);
    void revealFromEdge();
    // Follows the pointer only while revealed, orders the strip in only while hidden.
    void syncWatching();
    void pointerMoved();
    // A check of the pointer `delay` from now, unless one is due sooner.
    void scheduleCheck(std::chrono::milliseconds delay);
    // After a check: the next one the state asks for (a hide or a peek's end falling due, a
    // popover that may close, the pointer off our windows), or none.
    void scheduleFollowUp();
    // The edge check itself.
    void checkPointer(const pellandrine::ScreenArea& first, QPointF p);
    void placeEdgeStrip();
    void pushEdgeToView();
    // One fit on the next turn of the loop, however many size changes come before it.
    void scheduleFit();

    Services m_services;
    AppSettings& m_settings;
    Presentation m_presentation;
    // Before the panel: the view in it reads the entries until it is gone.
    DockEntries m_entries;
    FloatingPanel m_panel;
    SystemDockWatcher m_systemDock;
    EdgeSensor m_sensor;
    QPointer<QQuickItem> m_view;
    PointerMotion* m_motion;
    const std::unique_ptr<Scheduler::Timer> m_checkTimer;
    bool m_following = false;
    std::optional<QDateTime> m_nextCheckDue;
    QDateTime m_lastCheck;
    // Where the pointer was last seen, and when it was last seen moving.
    std::optional<QPointF> m_lastPointer;
    QDateTime m_lastMoveAt;
    QVariantAnimation m_lift;
    QRect m_edgeStripFrame;
    bool m_fitPending = false;
    bool m_isRevealed = false;
    bool m_isToggledOpen = false;
    std::optional<QDateTime> m_peekUntil;
    std::optional<QDateTime> m_outsideSince;
    // The window that had the keyboard before the bar took it; 0 for none.
    std::uint64_t m_keyboardReturn = 0;
};

} // namespace quorvelle
