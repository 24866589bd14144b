#include "FakeTlsServer.h"

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslSocket>

namespace testing_support {

namespace {

// Made once with openssl for these tests alone (P-256, "stand-in.invalid", a hundred years).
constexpr char kFakeTlsCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBjjCCATOgAwIBAgIUdWv47sdt7o+RU9r5m78b8i7NNR8wCgYIKoZIzj0EAwIw
GzEZMBcGA1UEAwwQc3RhbmQtaW4uaW52YWxpZDAgFw0yNjEyMTcyMzMxMzZaGA8y
MTI2MTEyMzIzMzEzNlowGzEZMBcGA1UEAwwQc3RhbmQtaW4uaW52YWxpZDBZMBMG
ByqGSM49AgEGCCqGSM49AwEHA0IABBGBK9mqjZsOx0YFx2G1ZUytuEn8ce4p0Z1Y
NOmUUDDnxUGYv1poXsHYVQC5Boek14fCpIaokYnno7dQz6pJJ32jUzBRMB0GA1Ud
DgQWBBTmGsEr8MyZthD/uqCSEL1vY3VL0jAfBgNVHSMEGDAWgBTmGsEr8MyZthD/
uqCSEL1vY3VL0jAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0kAMEYCIQDQ
9sVUFDLQ50CH1bKQ8mWKH1gZu/naewyIrRGYxDxxCQIhANGLdCk4c86lgP6uma1J
+6RZBITQuvTBZ4AJfXrE8rvn
-----END CERTIFICATE-----
)";
constexpr char kFakeTlsKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgKVz3b2U1F44N8DWi
RLNwowcSQ+I092ZvGOvnrozmu4OhRANCAAQRgSvZqo2bDsdGBcdhtWVMrbhJ/HHu
KdGdWDTplFAw58VBmL9aaF7B2FUAuQaHpNeHwqSGqJGJ56O3UM+qSSd9
-----END PRIVATE KEY-----
)";

} // namespace

FakeTlsServer::FakeTlsServer(QObject* parent)
    : QTcpServer(parent)
{
    listen(QHostAddress::LocalHost);
}

QUrl FakeTlsServer::url() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(serverPort()));
}

void FakeTlsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        socket->deleteLater();
        return;
    }
    ++m_handshakes;
    socket->setLocalCertificate(QSslCertificate(QByteArray(kFakeTlsCertificate)));
    socket->setPrivateKey(QSslKey(QByteArray(kFakeTlsKey), QSsl::Ec));
    connect(socket, &QSslSocket::readyRead, socket, [socket] {
        socket->readAll();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
        socket->disconnectFromHost();
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::errorOccurred, socket, [socket] { socket->deleteLater(); });
    socket->startServerEncryption();
}

} // namespace testing_support
