#pragma once

#include <functional>

class QObject;

namespace quorvelle {

// Whether the widgets around a non-visual helper declared in a tile (a timeline, a refresh) are
// live (WidgetEnvironment.widgetsActive): true until the helper's component is complete, and
// outside any item.
class WidgetLiveness {
public:
    [[nodiscard]] bool isActive() const { return m_isActive; }

    // Called from the helper's componentComplete(): takes the value of the nearest item that holds
    // `helper` and follows it. Every change, the first one included, calls `changed`; `restart`
    // runs now, once the first value is in, and after every later change.
    void follow(QObject* helper, std::function<void()> changed, std::function<void()> restart);

private:
    bool m_isActive = true;
};

} // namespace quorvelle
