#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QString>

#include <chrono>
#include <functional>

namespace quorvelle {

class Scheduler;
class SystemLog;

// Keeps the user's files whose latest save failed (a full disk, a read-only folder or file). The
// first failure logs a line for that file and, when every file was being saved until then, tells the
// user once that changes are not being saved; each failing file is saved again every kRetryEvery
// until its save goes through, so what was kept in memory reaches the disk once there is room.
// Once every file is saved again, a later failure is told anew.
class SaveWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRetryEvery{5000};

    // Shows the user a short message (the toast).
    using Tell = std::function<void(const QString& title, const QString& detail)>;

    SaveWatch(SystemLog& log, Scheduler& scheduler, Tell tell, QObject* parent = nullptr);

    // A save of `file` failed: "what" and "error" as in a log line. `retry` saves the owner's
    // current data again; it is never called once `owner` is gone.
    void failed(const QString& file, const QString& what, const QString& error, QObject* owner,
                std::function<void()> retry);
    // A save of `file` went through.
    void saved(const QString& file);

    // At quit: every file whose latest save failed is saved once more, waiting up to `grace` for the
    // answers; each file still not saved then is logged, with why. Returns those files.
    QStringList saveOnceMoreAtQuit(std::chrono::milliseconds grace);

    [[nodiscard]] bool isFailing(const QString& file) const { return m_failing.contains(file); }
    [[nodiscard]] bool hasFailures() const { return !m_failing.isEmpty(); }

    // What the toast says: the title, and the file, its folder and the system's reason taken from an
    // error of the form "<path>: <reason>".
    static constexpr const char* kTitle = "Changes are not being saved";
    [[nodiscard]] static QString detailFor(const QString& file, const QString& error);

private:
    struct Failing {
        QPointer<QObject> owner;
        std::function<void()> retry;
        // The latest failure, for the log at quit.
        QString error;
    };

    void retryAll();
    void forget(const QString& file);

    SystemLog& m_log;
    Scheduler& m_scheduler;
    Tell m_tell;
    QHash<QString, Failing> m_failing;
    bool m_told = false;
    bool m_retryScheduled = false;
    // The files whose save answered (went through or failed again) since the last attempt at quit began.
    QSet<QString> m_answered;
};

} // namespace quorvelle
