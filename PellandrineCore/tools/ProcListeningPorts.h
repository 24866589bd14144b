#pragma once

#include "ListeningPort.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The listening TCP ports of the processes whose open files we may see, read from the kernel's
// socket tables (/proc/net/tcp and tcp6) and each process's descriptors, without starting lsof.
// Gives what lsof would list for the same user, by ListeningPort's rule.
struct ProcListeningPorts {
    struct Socket {
        int port = 0;
        quint64 inode = 0;
        // The user the socket was made under.
        quint32 uid = 0;

        friend bool operator==(const Socket&, const Socket&) = default;
    };

    // The sockets in the listening state of one table, in table order. The header line and any line
    // that does not have the kernel's form are skipped.
    [[nodiscard]] static QList<Socket> parseTable(QByteArrayView table);

    struct Owner {
        long pid = 0;
        QString name;
    };

    // What one read learns for the next, so that a read with nothing changed looks at the owners
    // it knows instead of at every process's descriptors: the owner of each listening socket, or
    // none for a socket no visible process holds (looked for again every kRecheckReads reads).
    struct Owners {
        static constexpr int kRecheckReads = 12;

        struct Known {
            std::optional<Owner> owner;
            int checkedAt = 0;
        };
        QHash<quint64, Known> sockets;
        int reads = 0;
    };

    // Reads the tables and the processes under `procRoot` ("/proc"). Only sockets made under
    // `uid` are looked for (all for root): another user's processes hide their descriptors, as
    // they do from lsof, and not looking spares a walk through every process. A process that goes
    // away or hides its descriptors is passed over; a missing table counts as empty. `owners`,
    // when given, is what the last read learnt, and is brought up to date.
    [[nodiscard]] static QList<ListeningPort> read(const QString& procRoot, quint32 uid, Owners* owners = nullptr);
};

} // namespace pellandrine
