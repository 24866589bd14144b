#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QLockFile>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace quorvelle {

// One Quorvelle per user: the first process holds a lock in the runtime folder and listens on a
// local socket there; a later start hands its arguments over that socket, waits for the one-byte
// receipt, and exits. Whatever connects to the socket is untrusted: a message is bounded in size,
// its counts and lengths by what it holds, a connection that has not sent a whole message within
// two seconds is dropped, and a few dozen connections are kept at most (the oldest goes first).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Larger messages are no hand-over of ours (a handful of links).
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kIdleLimit{2000};
    static constexpr int kMaxConnections = 32;

        // `unconfirmed`: the whole message went out but no receipt came in time (a stopped or frozen
    // instance), so the running instance may still act on it once it runs again.
    enum class HandOver { delivered, noAnswer, unconfirmed, refused, tooLong };

    explicit SingleInstance(const QString& runtimeDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one instance and listens for others. False when another
    // one is, or when the folder is not this user's alone (see `problem`).
    [[nodiscard]] bool claim();
    // Why the folder could not be used, for the user; empty when it could.
    [[nodiscard]] QString problem() const { return m_problem; }
    // Gives the claim up: the socket closes and the lock goes, so a new process may claim it.
    void release();
    // From a second process: sends the arguments to the running instance and waits for its receipt.
    // The running instance answers from its event loop, which its own start-up holds for as long as
    // its windows take to build: a second of a release build, several on a slow or busy machine.
    // A link handed over in those seconds is waited for rather than lost; an instance that answers
    // ends the wait at once, and only a hung one makes a second start wait the whole time.
    [[nodiscard]] HandOver handOver(const QStringList& arguments, int timeoutMs = 10000) const;
    // What a second start tells the user when its hand-over failed.
    [[nodiscard]] static QString describe(HandOver failure);

    [[nodiscard]] QString socketPath() const { return m_socketPath; }
    // Connections kept open that have not sent a whole message yet.
    [[nodiscard]] int connectionCount() const;

    // The message for a list of arguments: its length, then the list; nothing when too long.
    [[nodiscard]] static std::optional<QByteArray> encode(const QStringList& arguments);
    // The list in a message body (after the length); nothing when malformed or when a count or a
    // length it declares exceeds what the body holds.
    [[nodiscard]] static std::optional<QStringList> decode(const QByteArray& body);

signals:
    // A later start's arguments (without the program name), in the primary process.
    void argumentsReceived(const QStringList& arguments);

private:
    void acceptConnection();
    void readFrom(QLocalSocket* socket);
    void drop(QLocalSocket* socket);
    [[nodiscard]] static HandOver deliver(QLocalSocket& socket, const QByteArray& message,
                                          const std::function<int()>& left);

    QString m_runtimeDir;
    QString m_socketPath;
    QString m_problem;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    // Connections that have not sent a whole message yet, oldest first.
    QList<QPointer<QLocalSocket>> m_pending;
};

} // namespace quorvelle
