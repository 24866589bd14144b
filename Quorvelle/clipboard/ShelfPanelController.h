#pragma once

#include "dock/EdgeSensor.h"
#include "dock/KeyPanel.h"
#include "dock/PanelServices.h"
#include "dock/Presentation.h"
#include "dock/ShelfMetrics.h"
#include "clipboard/ShelfClipboard.h"

#include <PellandrineCore/clipboard/ClipItem.h>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtQuick/QQuickItem>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQmlComponent;

namespace quorvelle {

class ClipboardPreferences;
class ClipboardModel;
class ScreenTools;
class ToastController;
class ViewIncubator;

// Owns the clipboard shelf's window and decides when and where it shows. Touching the strip at the
// top centre of the first screen peeks the shelf at once and opens it after a 0.4 s dwell; a shelf
// opened that way closes once the pointer has been away for more than 0.7 s. The hot key, the status
// menu and the URL scheme open it directly, as the key window, and then only the user closes it.
// While it is open it turns vertical wheel scrolling into horizontal scrolling and answers the
// shelf's keys: Return copies the focused (or first) clip, Backspace deletes the focused clip, the
// arrows move the focus, Ctrl with a digit copies the n-th clip listed (the digit keys by their
// position, whatever the layout), Escape closes it. A picked clip is confirmed by a toast under the
// shelf. While one of the shelf's text fields is being edited its keys are its own: Escape leaves
// the search field (or closes the popover the field is in) before a second one closes the shelf,
// and of the panel's keys only Return still picks from the search field. A control reached with Tab
// (a chip) keeps the keys that work it and move along its row (Return, Space, the arrows, Tab);
// Escape takes the keyboard back from it first. Text typed while no field has the keyboard goes to
// the search field.
class ShelfPanelController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds dwellDelay { 400 };
    static constexpr std::chrono::milliseconds leaveCheckInterval { 150 };
    // Away longer than this, a shelf opened by hover closes.
    static constexpr std::chrono::milliseconds leaveAfter { 700 };

    // The bar's services, and the desktop's tools for the shelf's colour sampler and screenshot.
    struct Services : PanelServices {
        ScreenTools& screenTools;
    };

    ShelfPanelController(const Services& services, ClipboardModel& clipboard, ClipboardPreferences& settings,
        ToastController& toast, QObject* parent = nullptr);
    ~ShelfPanelController() override;

    [[nodiscard]] ShelfMetrics& metrics() { return m_metrics; }
    [[nodiscard]] ShelfClipboard& shelfClipboard() { return m_shelfClipboard; }
    [[nodiscard]] KeyPanel& panel() { return m_panel; }
    [[nodiscard]] Presentation& presentation() { return m_presentation; }
    [[nodiscard]] EdgeSensor& sensor() { return m_sensor; }
    // The hosted shelf view, made now if it is not yet; null when it could not be made.
    [[nodiscard]] QQuickItem* view();
    // Makes the shelf's view in the background (see SlicedIncubation), then the strip's first
    // cards, so that the first opening only draws them; the start-up calls it once the bar is on
    // screen. An opening before the view is done finishes it at once. Without an incubation
    // controller on the engine the view is made now.
    void prepareView();

    // Prepares the shelf for opening on the pointer's screen (measures the top band, places the
    // panel); the caller then peeks or presents it. Does nothing while the panel is visible.
    void show();
    // Closes the shelf, and forgets what hovering had started: a pending dwell no longer opens it.
    void hide();
    // The hot key and the URL scheme: closes an open shelf, else opens it (openByCommand).
    void toggleByCommand();
    // The status menu: opens the shelf as the key window, where only the user closes it again; an
    // open shelf stays open and takes the keyboard again.
    void openByCommand();

    // The pointer touched the strip at the top centre.
    void hoverEntered();
    [[nodiscard]] bool isDwelling() const { return m_dwellPending; }
    [[nodiscard]] bool isCheckingLeave() const { return m_leaveChecking; }

    // The visible shelf in desktop coordinates, open or collapsed as it is now.
    [[nodiscard]] QRectF shelfRect() const;
    [[nodiscard]] QRectF shelfRect(bool open) const;
    // Where the hover strip lies, on the first screen.
    [[nodiscard]] QRect sensorFrame() const { return m_sensorFrame; }

    // Run after a clip was picked (and copied) in the shelf: shows "Copied" under the shelf.
    std::function<void(const pellandrine::ClipItem&)> onPick;
    // Who has the keyboard inside the shelf's window.
    enum class KeyHolder { shelf, searchField, otherField, control };
    [[nodiscard]] KeyHolder keyHolder() const;
    // One key of the open shelf; true when it was the shelf's and is used up. `scanCode` is the
    // key's X keycode (0 when unknown: the key's value decides); `text` what the key types.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, const QString& text = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void requestClose();
    void viewPicked(const QVariant& clip);

private:
    // The view's component and what it is made with.
    [[nodiscard]] std::unique_ptr<QQmlComponent> viewComponent() const;
    [[nodiscard]] QVariantMap viewProperties();
    // Makes the view at once, or finishes the one being made.
    void finishView();
    void adoptView(QQuickItem* item);
    void makeFirstCards();
    void pick(const pellandrine::ClipItem& clip);
    void confirmPick(const pellandrine::ClipItem& clip);
    void placeSensor();
    void syncSensor();
    void dwell();
    void startLeaveCheck();
    void stopLeaveCheck();
    void scheduleLeaveTick(int generation);
    void leaveTick();
    [[nodiscard]] bool convertWheel(QEvent* event);
    bool handleShelfKey(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode);
    // The key types text into a field (no shortcut modifier held).
    [[nodiscard]] static bool isTyping(Qt::KeyboardModifiers modifiers, const QString& text);
    [[nodiscard]] QQuickItem* searchInput() const;
    // Takes the keyboard away from any field of the shelf.
    void leaveFields();

    Services m_services;
    ClipboardModel& m_clipboard;
    ClipboardPreferences& m_settings;
    ToastController& m_toast;
    ShelfMetrics m_metrics;
    ShelfClipboard m_shelfClipboard;
    Presentation m_presentation;
    KeyPanel m_panel;
    EdgeSensor m_sensor;
    QPointer<QQuickItem> m_view;
    // Set once making the view has begun (or failed): it is not tried twice.
    bool m_viewBegun = false;
    // The view being made in the background; declared after what its properties point to.
    std::unique_ptr<QQmlComponent> m_viewComponent;
    std::unique_ptr<ViewIncubator> m_incubator;
    QRect m_sensorFrame;
    // Each dwell and each leave check runs under a generation; a newer one, or hide(), makes the
    // older one's pending step do nothing.
    int m_dwellGeneration = 0;
    bool m_dwellPending = false;
    int m_leaveGeneration = 0;
    bool m_leaveChecking = false;
    std::optional<QDateTime> m_outsideSince;
};

} // namespace quorvelle
