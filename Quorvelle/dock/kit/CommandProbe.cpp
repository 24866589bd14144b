#include "CommandProbe.h"

#include "platform/BackgroundWork.h"
#include "platform/Clock.h"

#include <QtCore/QThreadPool>

#include <algorithm>

namespace quorvelle {

CommandProbe::CommandProbe(std::chrono::milliseconds interval, Check check, ViewValue viewValue, Clock& clock,
                           QThreadPool& pool, QObject* parent)
    : QObject(parent)
    , m_interval(interval)
    , m_check(std::move(check))
    , m_viewValue(std::move(viewValue))
    , m_clock(clock)
    , m_pool(pool)
{
}

void CommandProbe::refresh(bool force)
{
    if (m_isRunning)
        return;
    const QDateTime now = m_clock.now();
    if (!force && m_lastRun) {
        const qint64 elapsed = m_lastRun->msecsTo(now);
        // The tiles' aligned ticks come one interval apart, but a run is stamped when the tick is
        // handled, a little after it: without some slack every other tick would find the probe a
        // few milliseconds short of due and skip it.
        const qint64 slack = std::min<qint64>(m_interval.count() / 4, 1000);
        // A start in the future (the clock was set back) does not hold the probe until then.
        if (elapsed >= 0 && elapsed < m_interval.count() - slack)
            return;
    }
    m_isRunning = true;
    m_lastRun = now;
    BackgroundWork::run(this, &m_pool, m_check(), [this](const Outcome& outcome) {
        setState(outcome.state);
        if (outcome.onMainThread)
            outcome.onMainThread();
        m_isRunning = false;
        emit runFinished();
    });
}

void CommandProbe::setState(const ProbeState& state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

QString CommandProbe::phase() const
{
    switch (m_state.kind) {
    case ProbeState::Kind::message:
        return QStringLiteral("message");
    case ProbeState::Kind::ready:
        return QStringLiteral("ready");
    case ProbeState::Kind::loading:
        break;
    }
    return QStringLiteral("loading");
}

QVariant CommandProbe::viewValue() const
{
    if (m_state.kind != ProbeState::Kind::ready)
        return {};
    return m_viewValue ? m_viewValue(m_state.value) : m_state.value;
}

} // namespace quorvelle
