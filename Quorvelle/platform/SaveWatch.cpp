#include "SaveWatch.h"

#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/store/PathName.h>

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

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
    // The folder too: a save that fails for every file of a folder (one that is gone, read-only or
    // named apart from what the system holds) is mended there, not in the file.
    const QFileInfo info(file);
    QString folder = info.path();
    const QString home = QDir::homePath();
    if (folder == home || folder.startsWith(home + u'/'))
        folder = u'~' + folder.mid(home.size());
    return pellandrine::shownName(info.fileName()) + QStringLiteral(" in ") + pellandrine::shownName(folder)
        + QStringLiteral(": ") + reason;
}

void SaveWatch::failed(const QString& file, const QString& what, const QString& error, QObject* owner,
                       std::function<void()> retry)
{
    // Retries of a file already failing say nothing new: one line per file, not one every few seconds.
    const bool known = m_failing.contains(file);
    if (!known)
        m_log.write(what, error);
    m_answered.insert(file);
    if (owner && retry)
        m_failing.insert(file, Failing{owner, std::move(retry), error});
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
    m_answered.insert(file);
    forget(file);
}

QStringList SaveWatch::saveOnceMoreAtQuit(std::chrono::milliseconds grace)
{
    m_answered.clear();
    const auto failing = m_failing;
    for (auto it = failing.begin(); it != failing.end(); ++it) {
        if (it->owner)
            it->retry();
        else
            forget(it.key());
    }
    // The saves answer on this thread once their workers are done.
    const auto waiting = [&] {
        for (auto it = failing.begin(); it != failing.end(); ++it)
            if (it->owner && m_failing.contains(it.key()) && !m_answered.contains(it.key()))
                return true;
        return false;
    };
    if (waiting()) {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (!waiting())
                loop.quit();
        });
        look.start(10);
        QTimer::singleShot(grace, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Said per file, as nothing will try again: what the user changed since the last save is gone.
    QStringList lost;
    for (auto it = m_failing.cbegin(); it != m_failing.cend(); ++it) {
        lost.append(it.key());
        m_log.write(QStringLiteral("quitting without saving %1").arg(QFileInfo(it.key()).fileName()), it->error);
    }
    return lost;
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
