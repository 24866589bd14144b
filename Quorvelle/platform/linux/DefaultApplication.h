#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace quorvelle {

class SystemLog;

// Starts the desktop's default application for a kind of document, without a document: asks
// xdg-mime for the default handler's desktop entry, then launches that entry with "gio launch",
// which also brings forward an application that is already running. The query runs through the
// command runner on a worker (its time-out ends it with its process group, its answer is bounded,
// and it ends with the application); the launcher is started on its own, as the application it
// starts is the user's and outlives us.
class DefaultApplication : public QObject {
    Q_OBJECT
public:
    // `searchPath`: the folders xdg-mime and gio are looked for in. `dataDirs`: the XDG data folders
    // whose "applications" hold desktop entries, in order of precedence.
    DefaultApplication(QStringList searchPath, QStringList dataDirs, SystemLog& log,
        std::chrono::milliseconds queryTimeout = std::chrono::seconds(5), QObject* parent = nullptr);
    ~DefaultApplication() override;

    // Looks up and launches the default application for `mimeType`; does nothing when there is none.
    void launch(const QString& mimeType);
    // Asks which application opens the file or folder at `path`, its type told by its name and its
    // first bytes (read on the worker). `answer` hears later, on the main thread, the default's
    // desktop id found in the application folders, an empty id when there is none, or nothing when
    // it could not be told (no xdg-mime, or one that failed).
    void findHandler(const QString& path, std::function<void(const std::optional<QString>&)> answer);

    // The command runner's search path, as folders.
    [[nodiscard]] static QStringList defaultSearchPath();

signals:
    // The attempt is over: whether an application was started.
    void finished(bool launched);

private:
    using Answer = std::function<void(const std::optional<QString>&)>;
    // xdg-mime's default for the type `typeOf` gives on the worker; `answer` as findHandler's, the
    // id as xdg-mime gave it (unchecked).
    void query(std::function<QString()> typeOf, Answer answer);
    void launchEntry(const QString& desktopID);

    QStringList m_searchPath;
    QStringList m_dataDirs;
    SystemLog& m_log;
    std::chrono::milliseconds m_queryTimeout;
    std::unique_ptr<QThreadPool> m_pool;
};

} // namespace quorvelle
