#pragma once

#include "ProbeState.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class QThreadPool;

namespace quorvelle {

class Clock;

// One check (usually a command-line tool) run away from the main thread, no more often than its
// interval, whose outcome views show. The state starts as loading and never goes back to it: while
// a later check runs, the previous outcome stays. A running check is never started twice.
class CommandProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the tool models")
    // "loading", "ready" or "message".
    Q_PROPERTY(QString phase READ phase NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY stateChanged)
    // The ready value as a view reads it; undefined unless ready.
    Q_PROPERTY(QVariant value READ viewValue NOTIFY stateChanged)
    Q_PROPERTY(double interval READ intervalSeconds CONSTANT)
public:
    // What a check hands back: its state, and a step for the main thread once the state is stored
    // (a probe that caches its answer in the user defaults writes it there).
    struct Outcome {
        ProbeState state;
        std::function<void()> onMainThread;
    };
    // Runs on a worker with the plain values it was given; never touches a model.
    using Work = std::function<Outcome()>;
    // Runs on the main thread at the start of a run and gathers what the work needs.
    using Check = std::function<Work()>;
    // The ready value in the form a view reads (maps and lists).
    using ViewValue = std::function<QVariant(const QVariant& value)>;

    CommandProbe(std::chrono::milliseconds interval, Check check, ViewValue viewValue, Clock& clock,
                 QThreadPool& pool, QObject* parent = nullptr);

    [[nodiscard]] const ProbeState& state() const { return m_state; }
    [[nodiscard]] std::chrono::milliseconds interval() const { return m_interval; }
    [[nodiscard]] const std::optional<QDateTime>& lastRun() const { return m_lastRun; }
    [[nodiscard]] bool isRunning() const { return m_isRunning; }

    // Runs the check unless one is running, or, without `force`, the last run started less than
    // the interval ago. Returns at once.
    Q_INVOKABLE void refresh(bool force = false);

signals:
    void stateChanged();
    // After every run, changed state or not (tests wait on it).
    void runFinished();

private:
    void setState(const ProbeState& state);
    [[nodiscard]] QString phase() const;
    [[nodiscard]] QString title() const { return m_state.title; }
    [[nodiscard]] QString detail() const { return m_state.detail; }
    [[nodiscard]] QVariant viewValue() const;
    [[nodiscard]] double intervalSeconds() const { return double(m_interval.count()) / 1000; }

    std::chrono::milliseconds m_interval;
    Check m_check;
    ViewValue m_viewValue;
    Clock& m_clock;
    QThreadPool& m_pool;
    ProbeState m_state;
    std::optional<QDateTime> m_lastRun;
    bool m_isRunning = false;
};

} // namespace quorvelle
