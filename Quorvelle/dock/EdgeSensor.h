#pragma once

#include "StackedWindow.h"
#include "platform/EdgeStrip.h"

#include <QtCore/QObject>
#include <QtCore/QRect>

#include <functional>
#include <memory>

namespace quorvelle {

class FloatingWindows;

// An invisible strip at a screen edge that reports each time the pointer enters it (the clipboard
// shelf's hover strip at the top centre). Where it lies and whether it is in use is its owner's call.
class EdgeSensor : public QObject, public StackedWindow {
    Q_OBJECT
public:
    explicit EdgeSensor(FloatingWindows& platform, QObject* parent = nullptr);
    ~EdgeSensor() override;

    // Called each time the pointer enters the strip; set by the owner.
    std::function<void()> onEnter = [] {};

    // Whether the owner has the sensor in use; the owner orders it in or out to match.
    [[nodiscard]] bool isActive() const { return m_isActive; }
    void setActive(bool active) { m_isActive = active; }

    // Desktop coordinates. Entry is reported wherever the strip is moved to.
    void setFrame(const QRect& frame);
    void orderIn();
    void orderOut();

    [[nodiscard]] int level() const override { return statusLevel; }
    [[nodiscard]] bool isOrderedIn() const override { return m_strip->isOrderedIn(); }
    void raise() override { m_strip->raise(); }

private:
    std::unique_ptr<EdgeStrip> m_strip;
    bool m_isActive = false;
};

} // namespace quorvelle
