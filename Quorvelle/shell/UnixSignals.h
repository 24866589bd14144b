#pragma once

#include <QtCore/QObject>

class QSocketNotifier;

namespace quorvelle {

// Turns SIGTERM and SIGINT into a Qt signal on the main loop, so the process ends through the
// event loop (and its normal destructors) instead of inside a signal handler.
class UnixSignals : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);
    ~UnixSignals() override;

    [[nodiscard]] bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quorvelle
