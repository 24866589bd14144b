#include "Sampler.h"

#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <chrono>

namespace quorvelle {

Sampler::Sampler(Services services, double intervalSeconds, qsizetype historyLength, Read read, Combine combine,
                 QObject* parent)
    : QObject(parent)
    , m_clock(&services.clock)
    , m_scheduler(&services.scheduler)
    , m_pool(&services.pool)
    , m_interval(intervalSeconds)
    , m_historyLength(std::max<qsizetype>(historyLength, 1))
    , m_read(std::move(read))
    , m_combine(std::move(combine))
{
}

Sampler::Sampler(double intervalSeconds, qsizetype historyLength, QObject* parent)
    : QObject(parent)
    , m_interval(intervalSeconds)
    , m_historyLength(std::max<qsizetype>(historyLength, 1))
{
}

std::unique_ptr<Sampler> Sampler::preview(const QVariant& value, const QVariantList& history, bool isUnavailable,
                                          QObject* parent)
{
    std::unique_ptr<Sampler> sampler(
        new Sampler(std::numeric_limits<double>::infinity(), std::max<qsizetype>(history.size(), 1), parent));
    sampler->m_value = value;
    sampler->m_history = history;
    sampler->m_isUnavailable = isUnavailable;
    return sampler;
}

void Sampler::refresh(bool force)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // A preview has nothing to read with.
    if (!m_pool || m_isRunning)
        return;
    const QDateTime now = m_clock->now();
    if (!force && m_lastRun) {
        const double elapsed = double(m_lastRun->msecsTo(now)) / 1000;
        // A clock set back since the last pass (elapsed below 0) would otherwise hold every tile
        // still for as long as it was set back.
        if (elapsed >= 0 && elapsed < m_interval - intervalSlackSeconds)
            return;
    }
    m_isRunning = true;
    m_lastRun = now;
    // The read gets a copy of the function, never the sampler.
    BackgroundWork::run(this, m_pool, [read = m_read] { return read(); },
                        [this](std::optional<std::any> reading) { apply(std::move(reading)); });
}

void Sampler::apply(std::optional<std::any> reading)
{
    Q_ASSERT(QThread::currentThread() == thread());
    m_isRunning = false;
    if (!reading) {
        setUnavailable(true);
        return;
    }
    setUnavailable(false);
    const bool wasFirst = !m_previous.has_value();
    const std::optional<QVariant> value = m_combine(m_previous, *reading);
    m_previous = std::move(reading);
    if (value) {
        if (m_value != *value) {
            m_value = *value;
            emit valueChanged();
        }
        // An equal value is still a point of the history.
        m_history.append(*value);
        if (m_history.size() > m_historyLength)
            m_history.remove(0, m_history.size() - m_historyLength);
        emit historyChanged();
        return;
    }
    if (wasFirst) {
        // A rate needs a second reading: take it in a second, not an interval.
        m_scheduler->after(std::chrono::seconds(1), this, [this] {
            m_lastRun.reset();
            refresh(false);
        });
    }
}

void Sampler::setUnavailable(bool unavailable)
{
    if (m_isUnavailable == unavailable)
        return;
    m_isUnavailable = unavailable;
    emit isUnavailableChanged();
}

} // namespace quorvelle
