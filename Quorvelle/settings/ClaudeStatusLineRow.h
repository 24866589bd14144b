#pragma once

#include <PellandrineCore/agents/ClaudeHookFiles.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class SystemLog;

// The Buddy pane's "Claude limit" row: connects Claude Code's status line to our hook, or takes
// it away again. What it shows is always what ~/.claude/settings.json says, read again after each
// click, never what the click meant to do.
class ClaudeStatusLineRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    // The message of the last click that failed; empty after one that worked.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)

public:
    static inline const QString failureText =
        QStringLiteral("Could not change ~/.claude/settings.json. Check that it is valid JSON.");

    ClaudeStatusLineRow(pellandrine::ClaudeHookFiles files, SystemLog& log, QObject* parent = nullptr);

    // Whether the settings file's status line runs our script (quoted, or the bare path an
    // earlier version wrote). A missing, unreadable or broken file counts as not connected.
    [[nodiscard]] static bool isStatusLineConnected(const pellandrine::ClaudeHookFiles& files);

    [[nodiscard]] bool isConnected() const { return m_isConnected; }
    [[nodiscard]] QString failure() const { return m_failure; }

    // When the pane is made: the file is read again and no earlier failure is shown.
    Q_INVOKABLE void reset();
    // Connects when not connected, disconnects when connected; then reads the file again.
    Q_INVOKABLE void click();

signals:
    void isConnectedChanged();
    void failureChanged();

private:
    void setConnected(bool connected);
    void setFailure(const QString& failure);

    const pellandrine::ClaudeHookFiles m_files;
    SystemLog& m_log;
    bool m_isConnected = false;
    QString m_failure;
};

} // namespace quorvelle
