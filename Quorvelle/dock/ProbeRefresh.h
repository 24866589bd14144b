#pragma once

#include "WidgetLiveness.h"

#include <QtCore/QObject>
#include <QtQml/QJSValue>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvelle {

class RefreshTicker;
class Scheduler;

// Keeps a tile's data fresh: calls `action` when the tile is shown and then at every whole
// multiple of `interval` seconds counted from 2001-01-01 UTC, on the timer all tiles of that
// interval share. Only while the widgets under its item are live (WidgetEnvironment.widgetsActive):
// with the bar hidden it asks for nothing at all, and it asks at once when the bar shows again.
// It decides nothing else; whether a refresh is really due is the refreshed model's business.
// Probes of one interval share one coarse timer (a probe may run a little late, never twice),
// where a LiveTimeline keeps a precise one of its own for what a clock shows.
//     ProbeRefresh { interval: 5; action: root.refresh }
class ProbeRefresh : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Seconds.
    Q_PROPERTY(double interval READ interval WRITE setInterval NOTIFY intervalChanged)
    // A function without arguments, or null (previews): nothing is called then.
    Q_PROPERTY(QJSValue action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
public:
    // On the process's shared ticker and the main loop.
    explicit ProbeRefresh(QObject* parent = nullptr);
    // On the given ticker and scheduler (for the call on showing), which must outlive it.
    ProbeRefresh(RefreshTicker& ticker, Scheduler& scheduler, QObject* parent = nullptr);
    ~ProbeRefresh() override;

    [[nodiscard]] double interval() const { return m_interval; }
    void setInterval(double seconds);
    [[nodiscard]] QJSValue action() const { return m_action; }
    void setAction(const QJSValue& action);
    [[nodiscard]] bool isActive() const { return m_liveness.isActive(); }

    void classBegin() override { }
    // Follows the environment of the item it is declared in, and asks for the first refresh.
    void componentComplete() override;

signals:
    void intervalChanged();
    void actionChanged();
    void isActiveChanged();
    // Each time the action is called (tests count them).
    void refreshed();

private:
    // Stops following, and while live follows the interval's timer and asks at once.
    void restart();
    void stop();
    void call();

    RefreshTicker& m_ticker;
    Scheduler& m_scheduler;
    double m_interval = 1;
    QJSValue m_action;
    WidgetLiveness m_liveness;
    bool m_completed = false;
    quint64 m_key = 0;
    // The call on showing is dropped with this object when a restart supersedes it.
    std::unique_ptr<QObject> m_pendingCall;
};

} // namespace quorvelle
