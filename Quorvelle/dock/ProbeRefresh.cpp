/*
 * Calls a QML function once soon after going live, then at each tick of a shared timer. A restart
 * first drops the old timer key and pending call, then sets up both anew if live. Both paths end
 * in one method, which checks liveness and the action again, since either may have changed since
 * scheduling.
 */
#include "ProbeRefresh.h"

#include "DockLog.h"
#include "RefreshTicker.h"
#include "platform/linux/MainLoopScheduler.h"

#include <QtCore/QtDebug>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>

#include <cmath>

namespace quorvelle {

namespace {

Scheduler& probeRefreshNextTurn()
{
    static MainLoopScheduler scheduler;
    return scheduler;
}

} // namespace

ProbeRefresh::ProbeRefresh(QObject* parent)
    : ProbeRefresh(RefreshTicker::shared(), probeRefreshNextTurn(), parent)
{
}

ProbeRefresh::ProbeRefresh(RefreshTicker& ticker, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_ticker(ticker)
    , m_scheduler(scheduler)
{
}

ProbeRefresh::~ProbeRefresh()
{
    // The ticker's listener captures a bare this, so it must be gone before the object is.
    stop();
}

void ProbeRefresh::setInterval(double seconds)
{
    if (m_interval == seconds)
        return;
    m_interval = seconds;
    emit intervalChanged();
    if (m_completed)
        restart();
}

void ProbeRefresh::setAction(const QJSValue& action)
{
    if (m_action.strictlyEquals(action))
        return;
    m_action = action;
    emit actionChanged();
}

void ProbeRefresh::componentComplete()
{
    m_completed = true;
    m_liveness.follow(this, [this] { emit isActiveChanged(); }, [this] { restart(); });
}

void ProbeRefresh::stop()
{
    m_pendingCall.reset();
    // The ticker's keys start at 1, so 0 means no timer is followed.
    if (m_key != 0)
        m_ticker.unfollow(m_key);
    m_key = 0;
}

void ProbeRefresh::restart()
{
    stop();
    if (!m_liveness.isActive())
        return;
    const double ms = m_interval * 1000;
    // An interval of 0.0004 s gives 0.4 ms and follows no timer, yet the single call below is
    // still scheduled.
    if (std::isfinite(ms) && ms >= 1)
        m_key = m_ticker.follow(qint64(std::llround(ms)), [this] { call(); });
    // On the next turn of the loop: the tile that asks is still being built now.
    m_pendingCall = std::make_unique<QObject>();
    m_scheduler.after(std::chrono::milliseconds(0), m_pendingCall.get(), [this] {
        // Released before the call: the action may set the interval, and that restart would delete
        // the context of the step still running.
        m_pendingCall.release()->deleteLater();
        call();
    });
}

void ProbeRefresh::call()
{
    if (!m_liveness.isActive() || !m_action.isCallable())
        return;
    const QJSValue result = m_action.call();
    if (result.isError())
        qCWarning(lcDock).noquote() << "ProbeRefresh: the refresh failed:" << result.toString();
    // Emitted after a failed action too.
    emit refreshed();
}

} // namespace quorvelle
