#pragma once

#include <QtCore/QLockFile>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <memory>

class QLocalServer;

namespace quorvelle {

// One Quorvelle per user: the first process holds a lock in the runtime folder and listens on a
// local socket there; a later start hands its arguments over that socket and exits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& runtimeDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one instance and listens for others.
    [[nodiscard]] bool claim();
    // From a second process: sends the arguments to the running instance. False when none answered.
    [[nodiscard]] bool handOver(const QStringList& arguments, int timeoutMs = 3000) const;

    [[nodiscard]] QString socketPath() const { return m_socketPath; }

signals:
    // A later start's arguments (without the program name), in the primary process.
    void argumentsReceived(const QStringList& arguments);

private:
    void acceptConnection();

    QString m_runtimeDir;
    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace quorvelle
