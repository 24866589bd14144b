/*
 * Provides walk and analysis functions that block their calling thread on one condition variable.
 * A single mutex guards the shared state: the test changes it under the lock and notifies, and
 * each waiter then checks its own condition again. Walks are numbered from 0 in the order they
 * begin, and rootOf(), report() and finish() take that number.
 */
#include "FakeDiskScan.h"

#include <QtTest/QTest>

#include <algorithm>
#include <stop_token>

namespace testing_support {

FakeDiskScan::~FakeDiskScan()
{
    std::lock_guard lock(m_lock);
    m_closing = true;
    m_changed.notify_all();
}

quorvelle::DiskDoctor::Walk FakeDiskScan::walk()
{
    return [this](const QString& root, const quorvelle::DiskDoctor::ProgressCallback& progress,
                  std::stop_token stop) {
        // Registered before the lock is taken: a stop requested already runs it right here.
        std::stop_callback wake(stop, [this] {
            // Taking the lock keeps the notification from falling between a waiter's check of the
            // stop state and its sleep.
            std::lock_guard inner(m_lock);
            m_changed.notify_all();
        });
        std::unique_lock lock(m_lock);
        // An index stays valid when a later walk makes the vector reallocate during the wait; a
        // reference would not.
        const size_t index = m_walks.size();
        m_walks.push_back(Run{root, &progress, std::nullopt, false});
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_walks[index].outcome || stop.stop_requested() || m_closing; });
        m_walks[index].ended = true;
        // The callback belongs to the caller and may be gone after the return, so report() must no
        // longer find it.
        m_walks[index].progress = nullptr;
        pellandrine::DiskScanOutcome outcome{std::nullopt, true, QString()};
        // A requested stop wins over an outcome that finish() has already set.
        if (m_walks[index].outcome && !stop.stop_requested())
            outcome = *m_walks[index].outcome;
        // The stop callback may be running on another thread and waiting for the lock.
        lock.unlock();
        return outcome;
    };
}

quorvelle::DiskDoctor::Analyze FakeDiskScan::analyze()
{
    return [this](const pellandrine::DiskItemPtr&, const QString&, const QDateTime&) {
        std::unique_lock lock(m_lock);
        ++m_analyses;
        // Remembering the count lets one release free just the analyses already waiting: one that
        // read 2 goes on at 3, while one that starts at 3 waits for 4.
        const int releases = m_releases;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_holdAnalyses || m_releases != releases || m_closing; });
        return m_findings;
    };
}

bool FakeDiskScan::waitForWalks(int count)
{
    return QTest::qWaitFor(
        [&] {
            std::lock_guard lock(m_lock);
            return int(m_walks.size()) >= count;
        },
        20000);
}

bool FakeDiskScan::waitForAnalyses(int count)
{
    return QTest::qWaitFor(
        [&] {
            std::lock_guard lock(m_lock);
            return m_analyses >= count;
        },
        20000);
}

QString FakeDiskScan::rootOf(int walk) const
{
    std::lock_guard lock(m_lock);
    return walk < int(m_walks.size()) ? m_walks[size_t(walk)].root : QString();
}

int FakeDiskScan::running() const
{
    std::lock_guard lock(m_lock);
    return int(std::count_if(m_walks.cbegin(), m_walks.cend(), [](const Run& run) { return !run.ended; }));
}

void FakeDiskScan::report(int walk, const pellandrine::DiskScanProgress& progress)
{
    std::lock_guard lock(m_lock);
    // Runs with the lock held, so the walk can't return during the callback; the callback must not
    // call back into this object.
    if (walk < int(m_walks.size()) && m_walks[size_t(walk)].progress)
        (*m_walks[size_t(walk)].progress)(progress);
}

void FakeDiskScan::finish(int walk, const pellandrine::DiskScanOutcome& outcome)
{
    std::lock_guard lock(m_lock);
    if (walk < int(m_walks.size()))
        m_walks[size_t(walk)].outcome = outcome;
    m_changed.notify_all();
}

void FakeDiskScan::setFindings(const QList<pellandrine::DiskFinding>& findings)
{
    std::lock_guard lock(m_lock);
    m_findings = findings;
}

void FakeDiskScan::setHoldAnalyses(bool hold)
{
    std::lock_guard lock(m_lock);
    m_holdAnalyses = hold;
    m_changed.notify_all();
}

void FakeDiskScan::releaseAnalyses()
{
    std::lock_guard lock(m_lock);
    ++m_releases;
    m_changed.notify_all();
}

} // namespace testing_support
