// A stand-in feed service for the end-to-end tests, on a loopback port: answers a GET with the
// file of a folder at the request's path ("/v0/topstories.json" is <folder>/v0/topstories.json),
// read anew for every request; a path with "..", a query, or a missing file gets 404. Every
// request's path is appended to requests.log in the folder. Prints "ready <address>" once it
// listens.
//   feed_server <folder>
#include "support/FakeWebServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: feed_server <folder>\n");
        return 2;
    }
    const QDir folder(args[0]);
    testing_support::FakeWebServer server;
    server.setHandler([&](const QString& target) -> std::optional<testing_support::FakeWebServer::Reply> {
        QFile log(folder.filePath(QStringLiteral("requests.log")));
        if (log.open(QIODevice::Append))
            log.write(target.toUtf8() + '\n');
        const bool plain = target.startsWith(QLatin1Char('/')) && !target.contains(QLatin1String(".."))
            && !target.contains(QLatin1Char('?'));
        QFile file(folder.path() + target);
        if (!plain || !file.open(QIODevice::ReadOnly))
            return testing_support::FakeWebServer::Reply{404, {}};
        return testing_support::FakeWebServer::Reply{200, file.readAll()};
    });
    std::printf("ready %s\n", server.url().toString().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
