/*
 * Puts a platform edge strip into the shared PanelStack, where it stays from construction to
 * destruction, shown or not.
 */
#include "EdgeSensor.h"

#include "PanelStack.h"
#include "platform/FloatingWindows.h"

namespace quorvelle {

EdgeSensor::EdgeSensor(FloatingWindows& platform, QObject* parent)
    : QObject(parent)
    , m_strip(platform.createEdgeStrip())
{
    // onEnter is looked up at each entry, so the owner may set or replace it after construction.
    connect(m_strip.get(), &EdgeStrip::entered, this, [this] { onEnter(); });
    PanelStack::shared().add(*this);
}

EdgeSensor::~EdgeSensor()
{
    PanelStack::shared().remove(*this);
}

void EdgeSensor::setFrame(const QRect& frame)
{
    m_strip->setFrame(frame);
}

void EdgeSensor::orderIn()
{
    m_strip->orderIn();
    PanelStack::shared().orderFront(*this);
}

void EdgeSensor::orderOut()
{
    m_strip->orderOut();
}

} // namespace quorvelle
