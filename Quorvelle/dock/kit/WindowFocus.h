#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QQuickItem;
class QQuickWindow;
class QWindow;

namespace quorvelle {

// The keyboard's way in and out of our windows, the same for all of them. A window that becomes
// the active one while no control of it holds the keyboard gives it to its first control in the
// Tab order, so a keyboard or screen-reader user starts on something they can act on and hear (a
// window whose own code put the keyboard somewhere keeps that). A window that closes while it has
// the keyboard (a menu of the toolkit's too) gives it back to the window of ours that had it when
// it opened, and to the control there that had it (the tile that opened a popover, the button that
// opened a window) if that is still on the screen: otherwise the toolkit leaves no window of ours
// holding the keyboard, and the next key goes nowhere.
// In a text of several lines, where Tab types a tab, Ctrl+Tab and Ctrl+Shift+Tab leave the text
// for the next or the previous control, as in the desktop's text editors, so no editor keeps a
// keyboard user in it.
// Installed once on the application; in force while the object lives.
class WindowFocus final : public QObject {
    Q_OBJECT
public:
    explicit WindowFocus(QObject* parent = nullptr);
    ~WindowFocus() override;

    // Whether `item` is a control the keyboard can act on: one in the Tab order, a text field, or
    // a control of ours that a group moves the keyboard to (the clips, the tiles).
    [[nodiscard]] static bool isControl(const QQuickItem* item);
    // Gives the keyboard to the window's first control unless a control holds it; true when one
    // holds it afterwards.
    static bool focusFirstControl(QQuickWindow& window);
    // Leaves the keyboard's place in `window` to the window's own code, which keeps its keys
    // itself (the clipboard shelf): its activation moves nothing. Its closing still gives the
    // keyboard back.
    static void placesKeyboardItself(QQuickWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ctrl+Tab or Ctrl+Shift+Tab in an editor of several lines: true when it moved the keyboard on.
    static bool leavesEditor(QObject* watched, QEvent* event);
    void opened(QWindow& window);
    void closed(QObject* window);

    // What had the keyboard as a window opened: the window of ours, and its control. The window is
    // held as a QWindow: it may be asked for while its destructor hides the windows it opened, when
    // it is a Quick window no more.
    struct Opener {
        QPointer<QWindow> window;
        QPointer<QQuickItem> control;
    };
    // For each window shown, what had the keyboard as it opened.
    QHash<QObject*, Opener> m_openers;
};

} // namespace quorvelle
