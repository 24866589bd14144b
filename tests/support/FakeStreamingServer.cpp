/*
 * Serves an endless HTTP answer from one background thread, and measures this process's memory.
 * The constructor opens the listener and starts the thread, which polls the listener and its
 * clients together. A client first sends something, gets the head of the answer, and is then fed
 * filler whenever its socket takes more, until it goes away. The counters and the stop flag are
 * atomic because the test reads or sets them from its own thread.
 */
#include "FakeStreamingServer.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <list>

namespace testing_support {

FakeStreamingServer::FakeStreamingServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays 0, which lets the kernel pick a free one; getsockname() then reads it back.
    // If a step fails, `m_port` remains 0.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_listener, 8) == 0
        && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    // Started last, as the thread uses the listener set up above.
    m_thread = std::thread([this] { serve(); });
}

FakeStreamingServer::~FakeStreamingServer()
{
    // The order matters: the flag ends the loop, join() waits for it, and only then is the
    // listener closed, so the thread never polls a closed descriptor.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

QUrl FakeStreamingServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void FakeStreamingServer::serve()
{
    // Sixteen 64 KB chunks a write: faster than any client parses them.
    QByteArray flood;
    // Chunk sizes are hexadecimal: 10000 is 65536, the 64 KB that follow, so the whole block is
    // about 1 MB.
    for (int i = 0; i < 16; ++i)
        flood += "10000\r\n" + QByteArray(64 * 1024, 'a') + "\r\n";
    // Each chunk's size is that of its data: a stand-in whose sizes lie is a broken answer, read as one.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                            "19\r\n{\"choices\":[{\"message\":{\"\r\n";
    struct Client {
        int fd;
        bool answering;
    };
    std::list<Client> clients;
    while (!m_stop) {
        // Rebuilt every turn: the listener in slot 0, then the clients in list order.
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        // Waiting for POLLOUT only once answering matters, as an idle socket is nearly always
        // writable and would make the loop spin.
        for (const Client& client : clients)
            watched.push_back({client.fd, short(client.answering ? POLLOUT : POLLIN), 0});
        // The 20 ms limit is also how long a stop request may go unnoticed when nothing happens.
        if (::poll(watched.data(), nfds_t(watched.size()), 20) <= 0)
            continue;
        if (watched[0].revents & POLLIN) {
            // Non-blocking, so a client that stops reading cannot hold up the others or the
            // shutdown.
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                clients.push_back({fd, false});
                ++m_accepted;
            }
        }
        // Slots follow the list as it was at the poll, so `i` moves on even when a client is
        // erased. One accepted this turn has no slot yet and counts as having no events.
        std::size_t i = 1;
        for (auto it = clients.begin(); it != clients.end(); ++i) {
            const short events = i < watched.size() ? watched[i].revents : 0;
            bool gone = false;
            if (!it->answering && (events & POLLIN)) {
                // Whatever the request, the answer is the same stream.
                char request[64 * 1024];
                const ssize_t n = ::recv(it->fd, request, sizeof request, 0);
                // Zero bytes means that the client closed its side.
                gone = n <= 0;
                if (!gone) {
                    it->answering = true;
                    ::send(it->fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
                }
            } else if (it->answering && (events & (POLLOUT | POLLERR | POLLHUP))) {
                // EAGAIN only means a full send buffer; the client stays and is tried again when
                // writable.
                gone = ::send(it->fd, flood.constData(), size_t(flood.size()), MSG_NOSIGNAL) < 0 && errno != EAGAIN;
            } else if (events & (POLLERR | POLLHUP)) {
                gone = true;
            }
            if (gone) {
                ::close(it->fd);
                ++m_closed;
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Connections still open at the stop are not counted as closed by the client.
    for (const Client& client : clients)
        ::close(client.fd);
}

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line gives kilobytes: "VmRSS: 1234 kB" becomes 1234 * 1024 = 1263616. Zero stands
        // for a value that could not be read.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

} // namespace testing_support
