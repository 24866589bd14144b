#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace pellandrine {

// One process's share of processor time over an interval: processor-seconds per second of wall
// time, so 1.0 is one core fully busy (and more is possible).
struct ProcessUsage {
    Q_GADGET
    Q_PROPERTY(int pid MEMBER pid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double cores MEMBER cores)
public:
    qint32 pid = 0;
    QString name;
    double cores = 0;

    friend bool operator==(const ProcessUsage&, const ProcessUsage&) = default;
};

} // namespace pellandrine
