/*
 * Keeps a helper's live flag in step with its nearest item, storing a new value before the
 * callbacks run so that they read the current one.
 */
#include "WidgetLiveness.h"

#include "WidgetEnvironment.h"

#include <QtCore/QObject>

namespace quorvelle {

void WidgetLiveness::follow(QObject* helper, std::function<void()> changed, std::function<void()> restart)
{
    const std::optional<bool> active = WidgetEnvironmentAttached::followNearestItem(
        helper->parent(), helper, [this, changed, restart](bool value) {
            if (m_isActive == value)
                return;
            m_isActive = value;
            changed();
            restart();
        });
    // A first value of true matches the default, so only restart runs.
    if (active && *active != m_isActive) {
        m_isActive = *active;
        changed();
    }
    restart();
}

} // namespace quorvelle
