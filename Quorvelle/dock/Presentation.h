#pragma once

#include "PresentedWindow.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

namespace quorvelle {

class Scheduler;

// Where one floating window is in its show and hide cycle. The window's controller calls present,
// peek and dismiss; the content view reads the flags and animates itself (with the springs of
// Motion). The window stays on screen until the exit animation is over, and a newer request makes
// every older delayed step do nothing: each step remembers the generation it was scheduled under.
class Presentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the controller of a floating window")
    // The panel is open: its content is in its entered state.
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)
    // Second stage of the entrance: inner content animates in 0.07 s after isShown.
    Q_PROPERTY(bool isContentShown READ isContentShown NOTIFY isContentShownChanged)
    // Shown in the reduced peek form.
    Q_PROPERTY(bool isPeeking READ isPeeking NOTIFY isPeekingChanged)
    // The window is ordered in; expensive content is built only while this holds.
    Q_PROPERTY(bool isOnScreen READ isOnScreen NOTIFY isOnScreenChanged)
public:
    static constexpr std::chrono::milliseconds contentDelay { 70 };
    // Covers the content fade (0.1 s) and the hide spring, so the window leaves after its content.
    static constexpr std::chrono::milliseconds orderOutDelay { 360 };

    explicit Presentation(Scheduler& scheduler, QObject* parent = nullptr);

    [[nodiscard]] bool isShown() const { return m_isShown; }
    [[nodiscard]] bool isContentShown() const { return m_isContentShown; }
    [[nodiscard]] bool isPeeking() const { return m_isPeeking; }
    [[nodiscard]] bool isOnScreen() const { return m_isOnScreen; }
    [[nodiscard]] int generation() const { return m_generation; }

    // Opens the window fully; makes it key when asked. A window already open is only ordered front.
    void present(PresentedWindow& window, bool makeKey);
    // Shows the window in its peek form, never key.
    void peek(PresentedWindow& window);
    // Closes the window with its exit animation and orders it out afterwards, unless a present or
    // peek comes first.
    void dismiss(PresentedWindow& window);

    // What a content view calls to close its own window; set by the window's owner.
    std::function<void()> onDismiss = [] {};
    Q_INVOKABLE void requestDismiss() const { onDismiss(); }

signals:
    void isShownChanged();
    void isContentShownChanged();
    void isPeekingChanged();
    void isOnScreenChanged();

private:
    void setShown(bool value);
    void setContentShown(bool value);
    void setPeeking(bool value);
    void setOnScreen(bool value);
    void scheduleContentStep(int generation);

    Scheduler& m_scheduler;
    bool m_isShown = false;
    bool m_isContentShown = false;
    bool m_isPeeking = false;
    bool m_isOnScreen = false;
    int m_generation = 0;
};

} // namespace quorvelle
