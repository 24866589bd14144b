#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// A TCP port in the listening state and the command name of the process that listens on it.
struct ListeningPort {
    int port = 0;
    QString process;

    friend bool operator==(const ListeningPort&, const ListeningPort&) = default;

    // Reads lsof's field output with the fields p, c and n: ports below 49152 (higher ones are
    // the system's ephemeral range), the first process seen for each port (so IPv4 and IPv6
    // listeners count once), system daemons left out; ascending by port. Lines that do not fit
    // are skipped.
    [[nodiscard]] static QList<ListeningPort> parse(const QString& output);
    // The same rule on listeners found another way, given in the order they were seen (an empty
    // process name stands for one that could not be told).
    [[nodiscard]] static QList<ListeningPort> select(const QList<ListeningPort>& seen);
};

[[nodiscard]] size_t qHash(const ListeningPort& port, size_t seed = 0);

} // namespace pellandrine
