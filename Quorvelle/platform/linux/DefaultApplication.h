#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <chrono>

namespace quorvelle {

class SystemLog;

// Starts the desktop's default application for a kind of document, without a document: asks
// xdg-mime for the default handler's desktop entry, then launches that entry with "gio launch",
// which also brings forward an application that is already running. Both run as child processes
// with argument lists, found in fixed folders; the query is given a time-out, after which its whole
// process group is killed.
class DefaultApplication : public QObject {
    Q_OBJECT
public:
    // `searchPath`: the folders xdg-mime and gio are looked for in. `dataDirs`: the XDG data folders
    // whose "applications" hold desktop entries, in order of precedence.
    DefaultApplication(QStringList searchPath, QStringList dataDirs, SystemLog& log,
        std::chrono::milliseconds queryTimeout = std::chrono::seconds(5), QObject* parent = nullptr);

    // Looks up and launches the default application for `mimeType`; does nothing when there is none.
    void launch(const QString& mimeType);

    [[nodiscard]] static QStringList defaultSearchPath();

signals:
    // The attempt is over: whether an application was started.
    void finished(bool launched);

private:
    void launchEntry(const QString& desktopID);

    QStringList m_searchPath;
    QStringList m_dataDirs;
    SystemLog& m_log;
    std::chrono::milliseconds m_queryTimeout;
};

} // namespace quorvelle
