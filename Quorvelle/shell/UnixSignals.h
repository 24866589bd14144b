#pragma once

#include <QtCore/QObject>

class QSocketNotifier;

namespace quorvelle {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main loop, so the process ends through the
// event loop (and its normal destructors) instead of inside a signal handler. A request the main
// loop does not take within kGraceSeconds (the main thread is stuck) ends the process at once: a
// termination is always honoured. The grace is long enough for a main thread that is only slow: on a
// loaded machine one step of the start-up (building a window's scene) holds it for several
// seconds, and a process ended there saves nothing; a stuck one is still ended well before a
// session's own wait for it runs out.
class UnixSignals : public QObject {
    Q_OBJECT
public:
    static constexpr unsigned kGraceSeconds = 20;

    explicit UnixSignals(QObject* parent = nullptr);
    ~UnixSignals() override;

    [[nodiscard]] bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quorvelle
