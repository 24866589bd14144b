/*
 * Turns lsof's field output, or a ready list of listeners, into a sorted list with one entry per
 * port. `parse` walks the lines, carries the last command name over to the address lines that
 * follow it, and passes what it collects to `select`, which holds the filter for both ways in.
 */
#include "ListeningPort.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <optional>

namespace pellandrine {

namespace {

constexpr int kListeningPortFirstEphemeral = 49152;

bool listeningPortIsIgnoredProcess(const QString& name)
{
    static const QStringList ignored{QStringLiteral("ControlCenter"), QStringLiteral("rapportd"),
                                     QStringLiteral("sharingd"), QStringLiteral("launchd"),
                                     QStringLiteral("AirPlayXPCHelper")};
    return ignored.contains(name);
}

// Only plain ASCII digits name a port: no sign, no space, nothing after.
std::optional<int> listeningPortNumber(QStringView text)
{
    // Nine digits stay below 2^31, so `toInt` cannot overflow. A port given as "*" is refused by
    // the digit check.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text.toInt();
}

} // namespace

QList<ListeningPort> ListeningPort::parse(const QString& output)
{
    QString process;
    QList<ListeningPort> seen;
    for (const QStringView line : QStringView(output).tokenize(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        switch (line.front().unicode()) {
        case u'p':
            // Forgets the last name, so that a process without a c line gets an empty name and not
            // its predecessor's.
            process.clear();
            break;
        case u'c':
            process = line.sliced(1).toString();
            break;
        case u'n': {
            // The last colon, as an IPv6 address has its own: "[::1]:3000" gives 3000.
            const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
            if (colon < 0)
                break;
            if (const auto port = listeningPortNumber(line.sliced(colon + 1)))
                seen.append({*port, process});
            break;
        }
        default:
            break;
        }
    }
    return select(seen);
}

QList<ListeningPort> ListeningPort::select(const QList<ListeningPort>& seen)
{
    // Sorted by key, which gives the ascending order. An ignored process does not claim its port:
    // a later listener on it is still taken.
    QMap<int, QString> ports;
    for (const ListeningPort& listener : seen) {
        if (listener.port >= kListeningPortFirstEphemeral || listeningPortIsIgnoredProcess(listener.process)
            || ports.contains(listener.port))
            continue;
        ports.insert(listener.port, listener.process);
    }
    QList<ListeningPort> list;
    list.reserve(ports.size());
    for (auto it = ports.cbegin(); it != ports.cend(); ++it)
        list.append({it.key(), it.value()});
    return list;
}

size_t qHash(const ListeningPort& port, size_t seed)
{
    return qHashMulti(seed, port.port, port.process);
}

} // namespace pellandrine
