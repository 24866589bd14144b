#pragma once

#include <QtCore/QObject>

namespace quorvelle {

// Tells, by the display server's own reports, when the pointer moves, so whoever follows it need
// not ask where it is over and over. Two kinds of report, both as `moved()`:
// - every move and every crossing over the application's own windows, whatever moves the pointer
//   (a device, a warp, a synthetic event), and the pointer leaving them;
// - while at least one follower watches, the moves of the pointing devices anywhere on the desktop.
//   These come from the devices themselves, so a pointer warped or moved by a synthetic event
//   outside our windows goes unreported: a follower that must not miss those still asks for the
//   pointer from time to time while it is not over one of our windows.
class PointerMotion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Counted: reports from anywhere come while at least one follower watches.
    void watch()
    {
        if (++m_watchers == 1)
            setWatchingAnywhere(true);
    }
    void unwatch()
    {
        if (m_watchers > 0 && --m_watchers == 0)
            setWatchingAnywhere(false);
    }
    [[nodiscard]] bool isWatched() const { return m_watchers > 0; }

    // The pointer is over one of the application's windows, where every move is reported.
    [[nodiscard]] virtual bool isOverOwnWindow() const = 0;
    // Whether moves of the devices are reported anywhere (not only over our windows).
    [[nodiscard]] virtual bool reportsMovesAnywhere() const = 0;

signals:
    // The pointer moved or crossed the edge of one of our windows; where to is asked of the
    // screens. Comes as often as the device reports, so a follower keeps its own pace.
    void moved();

protected:
    virtual void setWatchingAnywhere(bool watching) = 0;

private:
    int m_watchers = 0;
};

} // namespace quorvelle
