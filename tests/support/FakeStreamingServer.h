#pragma once

#include <QtCore/QUrl>

#include <atomic>
#include <thread>

namespace testing_support {

// A web server on the loopback that answers every request with a chunked stream without end, from
// a thread of its own and as fast as the client takes it: a server in another process, not one
// held back by the test's event loop (FakeWebServer), which is what lets a client's HTTP layer
// pile up what it reads. It notes each connection the client closes.
class FakeStreamingServer {
public:
    FakeStreamingServer();
    ~FakeStreamingServer();
    FakeStreamingServer(const FakeStreamingServer&) = delete;
    FakeStreamingServer& operator=(const FakeStreamingServer&) = delete;

    // "http://127.0.0.1:<port>".
    [[nodiscard]] QUrl url() const;
    [[nodiscard]] int accepted() const { return m_accepted; }
    [[nodiscard]] int closedByClient() const { return m_closed; }

private:
    void serve();

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_closed{0};
    std::thread m_thread;
};

// The process's resident memory now, in bytes (VmRSS).
[[nodiscard]] qint64 residentBytes();

} // namespace testing_support
