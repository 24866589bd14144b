#include "ClaudeStatusLineRow.h"

#include "platform/SystemLog.h"

#include <PellandrineCore/agents/ClaudeStatusLineHook.h>

#include <utility>

namespace quorvelle {

ClaudeStatusLineRow::ClaudeStatusLineRow(pellandrine::ClaudeHookFiles files, SystemLog& log, QObject* parent)
    : QObject(parent)
    , m_files(std::move(files))
    , m_log(log)
    , m_isConnected(isStatusLineConnected(m_files))
{
}

bool ClaudeStatusLineRow::isStatusLineConnected(const pellandrine::ClaudeHookFiles& files)
{
    return pellandrine::ClaudeStatusLineHook::isInstalled(files);
}

void ClaudeStatusLineRow::reset()
{
    setFailure(QString());
    setConnected(isStatusLineConnected(m_files));
}

void ClaudeStatusLineRow::click()
{
    std::optional<QString> error;
    if (m_isConnected) {
        // A file that no longer runs the hook (broken or changed by another program since) has
        // nothing of ours to take away: that is no failure, and the row simply turns to Connect.
        if (isStatusLineConnected(m_files))
            error = pellandrine::ClaudeStatusLineHook::remove(m_files);
    } else {
        error = pellandrine::ClaudeStatusLineHook::install(m_files);
    }
    if (error)
        m_log.write(QStringLiteral("cannot change the Claude Code status line"), *error);
    setFailure(error ? failureText : QString());
    setConnected(isStatusLineConnected(m_files));
}

void ClaudeStatusLineRow::setConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    emit isConnectedChanged();
}

void ClaudeStatusLineRow::setFailure(const QString& failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    emit failureChanged();
}

} // namespace quorvelle
