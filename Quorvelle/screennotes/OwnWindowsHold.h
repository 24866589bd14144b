#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QWindow>

namespace quorvelle {

class FloatingWindows;

// Takes every window of ours off the screen while the screen is captured (the bar, its popovers,
// the toast, the Screen Notes window), and puts them back. A minimised window is not on the screen
// and is left alone.
class OwnWindowsHold {
public:
    explicit OwnWindowsHold(FloatingWindows& floating);
    OwnWindowsHold(const OwnWindowsHold&) = delete;
    OwnWindowsHold& operator=(const OwnWindowsHold&) = delete;
    // Whatever is still held comes back.
    ~OwnWindowsHold();

    // Hides every window of ours that is on the screen.
    void hide();
    // Shows again every held window that is still there and still hidden, unless the panel it
    // belongs to ordered it out meanwhile.
    void restore();
    [[nodiscard]] bool isHolding() const { return !m_held.isEmpty(); }
    [[nodiscard]] bool holds(const QWindow& window) const;
    // The window is not to come back: its owner closed it while it was held.
    void forget(const QWindow& window);

private:
    FloatingWindows& m_floating;
    QList<QPointer<QWindow>> m_held;
};

} // namespace quorvelle
