#pragma once

#include <QtCore/QObject>
#include <QtCore/QRect>

namespace quorvelle {

// An invisible strip of the screen that tells when the pointer enters it, by an event from the
// display server rather than by polling. It never takes focus and draws nothing.
class EdgeStrip : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Desktop coordinates; an empty rectangle is kept as a 1-point strip.
    virtual void setFrame(const QRect& frame) = 0;
    virtual void orderIn() = 0;
    virtual void orderOut() = 0;
    [[nodiscard]] virtual bool isOrderedIn() const = 0;
    // Above every other window of ours ordered in before.
    virtual void raise() = 0;

signals:
    // Each time the pointer enters the strip; moving within it does not repeat it.
    void entered();
};

} // namespace quorvelle
