#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSocketNotifier>
#include <QtCore/QString>

#include <functional>
#include <utility>

namespace testing_support {

// One line of a driver's answer, written through at once: the walk waits for it, not for a full
// buffer.
void say(const QString& line);

// The walks drive their test programs through standard input, one command a line, and read the
// answers on standard output. A driver names its commands here; this reads them as they come (several
// in one read, or one split over two reads), runs each, answers "unknown command <line>" to any other
// line, and quits the application on "quit" or at the end of the input, so a walk that dies takes
// its driver with it.
class DriverCommands {
public:
    using Handler = std::function<void(const QList<QByteArray>& arguments)>;

    // Reads from `input` (standard input unless a test hands another descriptor).
    explicit DriverCommands(int input = 0);

    // A line of `name` and exactly `arguments` more words runs `handler` with those words; with any
    // other number of words the line is an unknown command.
    void on(const QByteArray& name, qsizetype arguments, Handler handler);
    void on(const QByteArray& name, const std::function<void()>& handler);

private:
    void read();
    void run(const QByteArray& line);

    int m_input;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
    QHash<QByteArray, std::pair<qsizetype, Handler>> m_handlers;
};

} // namespace testing_support
