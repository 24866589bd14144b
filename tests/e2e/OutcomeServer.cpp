// A stand-in web service for the end-to-end tests that ends every request one way, on a loopback
// port of its own: an HTTP status ("500", "404", ...), "empty" (a 200 with no body), "html" (a 200
// that is not JSON), "close" (the connection closed without an answer), "silent" (accepted and
// never answered), "loop" (a redirect to its own address) or "untrusted" (TLS with a certificate
// no client trusts). Every request's path and query is appended to the log file given. Prints
// "ready <address>" once it listens.
//   outcome_server <outcome> <log file>
#include "support/FakeTlsServer.h"
#include "support/FakeWebServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: outcome_server <outcome> <log file>\n");
        return 2;
    }
    const QString outcome = args[0];
    const QString logPath = args[1];
    using Reply = testing_support::FakeWebServer::Reply;
    if (outcome == QLatin1String("untrusted")) {
        testing_support::FakeTlsServer server;
        std::printf("ready %s\n", server.url().toString().toUtf8().constData());
        std::fflush(stdout);
        return app.exec();
    }
    bool isStatus = false;
    const int status = outcome.toInt(&isStatus);
    if (!isStatus && !QStringList{"empty", "html", "close", "silent", "loop"}.contains(outcome)) {
        std::fprintf(stderr, "outcome_server: no such outcome: %s\n", qPrintable(outcome));
        return 2;
    }
    testing_support::FakeWebServer server;
    const QByteArray self = server.url().toEncoded();
    server.setHandler([&](const QString& target) -> std::optional<Reply> {
        QFile log(logPath);
        if (log.open(QIODevice::Append))
            log.write(target.toUtf8() + '\n');
        if (isStatus)
            return Reply{status, "no"};
        if (outcome == QLatin1String("empty"))
            return Reply{200, {}};
        if (outcome == QLatin1String("html"))
            return Reply{200, "<html>a gateway's page</html>"};
        if (outcome == QLatin1String("close"))
            return Reply::unanswered();
        if (outcome == QLatin1String("loop"))
            return Reply{302, {}, "Location: " + self + target.toUtf8() + "\r\n"};
        return std::nullopt;
    });
    std::printf("ready %s\n", server.url().toString().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
