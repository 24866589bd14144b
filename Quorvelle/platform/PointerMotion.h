#pragma once

#include <QtCore/QObject>

namespace quorvelle {

// Tells when the pointer moves anywhere on the desktop, by an event from the display server, so
// whoever follows the pointer need not ask where it is over and over. Reports only while watching.
class PointerMotion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setWatching(bool watching) = 0;
    [[nodiscard]] virtual bool isWatching() const = 0;

signals:
    // The pointer moved; where to is asked of the screens. Comes as often as the device reports
    // moves, so a follower keeps its own pace.
    void moved();
};

} // namespace quorvelle
