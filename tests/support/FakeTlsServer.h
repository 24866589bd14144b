#pragma once

#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>

namespace testing_support {

// A service on the loopback whose certificate no client trusts: it speaks TLS with a certificate
// it signed itself, for a host that is not the one asked for, and answers "{}" to whoever goes on
// regardless. A client that checks certificates ends at the handshake.
class FakeTlsServer : public QTcpServer {
    Q_OBJECT
public:
    explicit FakeTlsServer(QObject* parent = nullptr);

    // "https://127.0.0.1:<port>".
    [[nodiscard]] QUrl url() const;
    // Handshakes begun, whatever became of them.
    [[nodiscard]] int handshakes() const { return m_handshakes; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    int m_handshakes = 0;
};

} // namespace testing_support
