#pragma once

#include <QtCore/QObject>

class QQuickItem;

namespace quorvelle {

// Brings the control the keyboard moves to into view. A control of a scrolling view (a list, a
// long result) can take the focus by Tab while it is scrolled out of sight, and a keyboard user
// would then press Space on a button they cannot see. Installed once on the application, each
// time the focus comes to an item by Tab, Shift+Tab or a shortcut, every scrolling view it sits
// in moves the least that shows it whole (with a little room around it); an item taller than
// the view shows its top, unless part of it shows already. The pointer's focus changes nothing: a click is on what shows already.
// In force while the object lives.
class FocusInView final : public QObject {
    Q_OBJECT
public:
    explicit FocusInView(QObject* parent = nullptr);
    ~FocusInView() override;

    // Scrolls each view `item` sits in until it shows it; what the filter does on a focus change.
    static void reveal(QQuickItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quorvelle
