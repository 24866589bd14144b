#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class Clock;

// Elapsed time across starts and stops, in memory only: every launch starts stopped at zero.
class Stopwatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the other widget models")
    // The start of the running stretch; invalid while stopped.
    Q_PROPERTY(QDateTime startedAt READ startedAt WRITE setStartedAt NOTIFY startedAtChanged)
    // Seconds of the finished stretches.
    Q_PROPERTY(double accumulated READ accumulated WRITE setAccumulated NOTIFY accumulatedChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY startedAtChanged)
public:
    explicit Stopwatch(const Clock& clock, QObject* parent = nullptr);

    [[nodiscard]] const QDateTime& startedAt() const { return m_startedAt; }
    void setStartedAt(const QDateTime& date);
    [[nodiscard]] double accumulated() const { return m_accumulated; }
    void setAccumulated(double seconds);
    [[nodiscard]] bool isRunning() const { return m_startedAt.isValid(); }

    // The finished stretches plus, while running, the one up to `date`. A running stretch never
    // counts below zero: with the clock set back under it, the reading holds still until the clock
    // passes the start again, and no earlier stretch is lost.
    Q_INVOKABLE [[nodiscard]] double elapsed(const QDateTime& date) const;
    // Starts when stopped, stops when running (adding the stretch).
    Q_INVOKABLE void toggle();
    // Stopped at zero.
    Q_INVOKABLE void reset();

signals:
    void startedAtChanged();
    void accumulatedChanged();

private:
    [[nodiscard]] double stretchUntil(const QDateTime& date) const;

    const Clock& m_clock;
    QDateTime m_startedAt;
    double m_accumulated = 0;
};

} // namespace quorvelle
