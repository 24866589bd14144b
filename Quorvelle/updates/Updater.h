#pragma once

#include "storage/StoredSetting.h"

#include <PellandrineCore/updates/AppcastItem.h>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QBuffer;
class QFile;

namespace quorvelle {

class WebTransfer;
class Clock;
class Scheduler;
class SystemLog;

// Looks for updates in the feed named by the setting "updateFeed", downloads the newest release
// above ours into a private folder, checks its Ed25519 signature against the key that ships with
// the application, and puts it in place of our whole installed tree (the program and its library,
// UpdateTree) when the application quits (or at once, with a relaunch). Automatic checks run once a day while they are on; what the user should see
// is asked for through presentRequested, and the "Software Update" window shows it.
class Updater : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made at start-up")
    Q_PROPERTY(bool isConfigured READ isConfigured NOTIFY usableChanged)
    // Started and configured: the settings' button and switch work only then.
    Q_PROPERTY(bool usable READ usable NOTIFY usableChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
                   setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
    // Ours, "–" when the build has none.
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // What the window says, and a second line under it (empty when there is none).
    Q_PROPERTY(QString message READ message NOTIFY statusChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY statusChanged)
    // A verified download waits: the window offers "Install and Relaunch" and "Later".
    Q_PROPERTY(bool canInstall READ canInstall NOTIFY statusChanged)
    // A check or a download is under way: nothing to answer yet.
    Q_PROPERTY(bool checking READ checking NOTIFY statusChanged)
    // Why updates are off in this copy and how a copy gets them; empty while they are set up.
    Q_PROPERTY(QString setupProblem READ setupProblem NOTIFY usableChanged)

public:
    enum class Status {
        idle,
        checking,
        // Downloaded and verified: installs at quit, or now with a relaunch.
        available,
        upToDate,
        failed,
        notSetUp,
        // Newer, but our folder is not ours to replace: a package's, a build folder, or one that
        // holds files of others (the detail says which).
        packageManaged,
    };
    Q_ENUM(Status)

    static inline const QString feedKey = QStringLiteral("updateFeed");
    static inline const QString automaticKey = QStringLiteral("updatesCheckAutomatically");
    static inline const QString lastCheckKey = QStringLiteral("updatesLastCheck");
    static constexpr std::chrono::hours checkInterval{24};
    // No release of ours comes near this; a feed claiming more is not followed.
    static constexpr qint64 maxDownloadBytes = qint64(1) << 30;

    struct Services {
        UserDefaults& defaults;
        const Clock& clock;
        Scheduler& scheduler;
        SystemLog& log;
        // Ours: the build's version, empty when it has none.
        QString version;
        // Our program; an update replaces the installed tree around it.
        QString executable;
        // Private folder (0700) where downloads wait to be installed.
        QString downloadFolder;
        // The public key that ships with the application (base64), read afresh at every use.
        std::function<QByteArray()> publicKey;
        // Why the executable's installed folder is not ours to replace, in the user's words;
        // nothing when it is.
        std::function<std::optional<QString>(const QString& executable)> refusal;
        // Ends the application for a relaunch.
        std::function<void()> quit;
        // No byte for this long ends a transfer.
        std::chrono::milliseconds transferTimeout{30000};
        // The whole feed gets this long, however steadily it trickles; a download this long and a
        // second more for every `slowestDownloadRate` bytes it announces.
        std::chrono::milliseconds feedDeadline{60000};
    };
    static constexpr qint64 slowestDownloadRate = 16 * 1024;

    explicit Updater(Services services, QObject* parent = nullptr);
    ~Updater() override;

    // Once: clears what an earlier run left behind and plans the automatic checks, when updates
    // are configured. Later calls do nothing.
    void start();

    // A public key of the right form ships with the application and "updateFeed" holds an address
    // we may fetch. Read afresh at every call.
    [[nodiscard]] bool isConfigured() const;
    [[nodiscard]] bool usable() const { return m_started && isConfigured(); }
    [[nodiscard]] QString setupProblem() const;
    [[nodiscard]] bool automaticallyChecksForUpdates() const { return m_automatic.value(); }
    // Stored at once; the next automatic check is planned or dropped.
    void setAutomaticallyChecksForUpdates(bool on);
    // When the latest check began, in this run or an earlier one; invalid before the first. The
    // next automatic check is planned a day after it.
    [[nodiscard]] const QDateTime& lastCheck() const { return m_lastCheck.value(); }
    [[nodiscard]] QString version() const;
    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] QString message() const;
    [[nodiscard]] QString detail() const;
    [[nodiscard]] bool canInstall() const { return m_status == Status::available; }
    [[nodiscard]] bool checking() const { return m_status == Status::checking; }

    // A check the user asked for: its outcome is always shown, "You're up to date." included.
    Q_INVOKABLE void checkForUpdates();
    // Installs the verified download now and ends the application; main starts the new
    // executable once this instance has let go of its lock.
    Q_INVOKABLE void installAndRelaunch();
    // Closes the offer; the download still installs at quit.
    Q_INVOKABLE void later();
    // What the application does on its way out: installs a verified download, if there is one.
    void installOnQuit();

    // The program to start after the application ended for a relaunch, once.
    [[nodiscard]] static std::optional<QString> takeRelaunch();

signals:
    void usableChanged();
    void automaticallyChecksForUpdatesChanged();
    void statusChanged();
    // The window should show (or come to the front).
    void presentRequested();
    // The offer was closed.
    void dismissed();

private:
    void check(bool byUser);
    void planNextCheck();
    void readFeed(const QByteArray& feed);
    void download(const pellandrine::AppcastItem& item);
    void finishDownload(const std::optional<QString>& failure);
    // Shows the outcome when the user asked, or when it offers an update; logs failures.
    void settle(Status status, const QString& failure = QString(), const QString& detail = QString());
    void setStatus(Status status);
    void dropTransfer();
    void discardDownload();
    [[nodiscard]] bool install();

    Services m_services;
    StoredSetting<QString> m_feedAddress;
    StoredSetting<bool> m_automatic;
    StoredSetting<QDateTime> m_lastCheck;
    bool m_started = false;
    bool m_byUser = false;
    quint64 m_planGeneration = 0;
    Status m_status = Status::idle;
    QString m_failure;
    QString m_failureDetail;
    QString m_refusal;
    std::optional<pellandrine::AppcastItem> m_offer;
    QString m_stagedPath;
    QPointer<WebTransfer> m_reply;
    std::unique_ptr<QBuffer> m_feed;
    std::unique_ptr<QFile> m_file;
};

} // namespace quorvelle
