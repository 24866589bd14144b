/*
 * Passes save results to the attached SaveWatch, which writes the log line itself; m_saves is a
 * QPointer, so once the watch is destroyed failures go to write() again.
 */
#include "SystemLog.h"

#include "platform/SaveWatch.h"

namespace quorvelle {

void SystemLog::saveFailed(const QString& file, const QString& what, const QString& error, QObject* owner,
                           std::function<void()> retry)
{
    if (m_saves)
        m_saves->failed(file, what, error, owner, std::move(retry));
    else
        write(what, error);
}

void SystemLog::saved(const QString& file)
{
    if (m_saves)
        m_saves->saved(file);
}

void SystemLog::watchSaves(SaveWatch* watch)
{
    m_saves = watch;
}

} // namespace quorvelle
