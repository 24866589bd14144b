#pragma once

#include <QtCore/QDateTime>
#include "WidgetLiveness.h"

#include <QtCore/QObject>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvelle {

class Clock;
class Scheduler;

// Redraws a tile at a fixed interval while widgets are live: `date` is the moment of the current
// tick, and whatever binds to it is drawn again at each one. Ticks fall on whole multiples of the
// interval counted from 2001-01-01 UTC (a 1-second timeline on whole seconds). While the widgets
// under its item are not live (WidgetEnvironment.widgetsActive is false) it ticks once more and then
// stays still; when they come alive it ticks at once and goes on.
// Its schedule is its own, not ProbeRefresh's shared ticker: a clock face must change on the
// second it shows, so each timeline waits on a precise timer for its own next moment.
//     LiveTimeline { id: timeline; interval: 60 }
//     Text { text: Qt.formatTime(timeline.date, "hh:mm") }
class LiveTimeline : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Seconds between ticks.
    Q_PROPERTY(double interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(QDateTime date READ date NOTIFY dateChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
public:
    // On the system clock and the main loop.
    explicit LiveTimeline(QObject* parent = nullptr);
    // On the given clock and scheduler, which must outlive it.
    LiveTimeline(const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~LiveTimeline() override;

    [[nodiscard]] double interval() const { return m_interval; }
    void setInterval(double seconds);
    [[nodiscard]] QDateTime date() const { return m_date; }
    [[nodiscard]] bool isActive() const { return m_liveness.isActive(); }

    void classBegin() override { }
    // Starts following the environment of the item it is declared in, and ticks for the first time.
    void componentComplete() override;

signals:
    void intervalChanged();
    void dateChanged();
    void isActiveChanged();

private:
    // A new schedule from now: one tick at once, then the aligned ones unless paused.
    void restart();
    void scheduleNext();
    void tick(const QDateTime& date);

    const Clock* m_clock = nullptr;
    Scheduler* m_scheduler = nullptr;
    double m_interval = 1;
    WidgetLiveness m_liveness;
    bool m_completed = false;
    QDateTime m_start;
    qint64 m_index = 0;
    QDateTime m_date;
    // Each pending tick remembers the generation it was scheduled under; a restart moves it on.
    int m_generation = 0;
};

} // namespace quorvelle
