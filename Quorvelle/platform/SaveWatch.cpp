#include "SaveWatch.h"

#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <QtCore/QFileInfo>

namespace quorvelle {

SaveWatch::SaveWatch(SystemLog& log, Scheduler& scheduler, Tell tell, QObject* parent)
    : QObject(parent)
    , m_log(log)
    , m_scheduler(scheduler)
    , m_tell(std::move(tell))
{
}

QString SaveWatch::detailFor(const QString& file, const QString& error)
{
    const qsizetype colon = error.lastIndexOf(QStringLiteral(": "));
    const QString reason = colon >= 0 ? error.mid(colon + 2) : error;
    return QFileInfo(file).fileName() + QStringLiteral(": ") + reason;
}

void SaveWatch::failed(const QString& file, const QString& what, const QString& error, QObject* owner,
                       std::function<void()> retry)
{
    // Retries of a file already failing say nothing new: one line per file, not one every few seconds.
    const bool known = m_failing.contains(file);
    if (!known)
        m_log.write(what, error);
    if (owner && retry)
        m_failing.insert(file, Failing{owner, std::move(retry)});
    if (!m_told) {
        m_told = true;
        if (m_tell)
            m_tell(QString::fromLatin1(kTitle), detailFor(file, error));
    }
    if (!m_retryScheduled && !m_failing.isEmpty()) {
        m_retryScheduled = true;
        m_scheduler.after(kRetryEvery, this, [this] { retryAll(); });
    }
}

void SaveWatch::saved(const QString& file)
{
    forget(file);
}

void SaveWatch::forget(const QString& file)
{
    if (!m_failing.remove(file))
        return;
    if (m_failing.isEmpty())
        m_told = false;
}

void SaveWatch::retryAll()
{
    m_retryScheduled = false;
    // A retry that fails at once comes back through failed(), which schedules the next round.
    const auto failing = m_failing;
    for (auto it = failing.begin(); it != failing.end(); ++it) {
        if (!it->owner) {
            forget(it.key());
            continue;
        }
        it->retry();
    }
    // Retries that answer later (a writer thread) would otherwise find no round scheduled when
    // they fail; one more round is cheap while something still fails.
    if (!m_retryScheduled && !m_failing.isEmpty()) {
        m_retryScheduled = true;
        m_scheduler.after(kRetryEvery, this, [this] { retryAll(); });
    }
}

} // namespace quorvelle
