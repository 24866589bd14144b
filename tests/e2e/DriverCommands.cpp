/*
 * Turns bytes arriving on a descriptor into calls of registered handlers. Once the event loop
 * runs, the notifier calls read(), which cuts the bytes into lines, and run() looks up each line's
 * first word in the table filled by on().
 */
#include "DriverCommands.h"

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace testing_support {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

DriverCommands::DriverCommands(int input)
    : m_input(input)
    , m_notifier(input, QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { read(); });
}

void DriverCommands::on(const QByteArray& name, qsizetype arguments, Handler handler)
{
    m_handlers.insert(name, { arguments, std::move(handler) });
}

void DriverCommands::on(const QByteArray& name, const std::function<void()>& handler)
{
    on(name, 0, [handler](const QList<QByteArray>&) { handler(); });
}

void DriverCommands::read()
{
    char buffer[512];
    const ssize_t count = ::read(m_input, buffer, sizeof buffer);
    // Zero is the end of the input, a negative count an error. A descriptor at its end stays
    // readable, so the notifier is turned off before it can fire again.
    if (count <= 0) {
        m_notifier.setEnabled(false);
        QCoreApplication::quit();
        return;
    }
    m_pending.append(buffer, count);
    // Bytes after the last newline wait in m_pending: "foc" and then "us 3\n" run as one line.
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (!line.isEmpty())
            run(line);
    }
}

void DriverCommands::run(const QByteArray& line)
{
    // Two spaces in a row yield an empty word, which counts as an argument.
    QList<QByteArray> words = line.split(' ');
    const QByteArray name = words.takeFirst();
    if (name == "quit" && words.isEmpty()) {
        QCoreApplication::quit();
        return;
    }
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.cend() || handler->first != words.size()) {
        say(QStringLiteral("unknown command %1").arg(QString::fromUtf8(line)));
        return;
    }
    handler->second(words);
}

} // namespace testing_support
