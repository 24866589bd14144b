// A stand-in update site for the end-to-end tests, on a loopback port: answers a request for
// "/<name>" with the file of that name in a folder, read anew for every request so a test can
// change the feed or the file between two checks; anything else gets 404. While the folder holds a
// file named "trickle", every answer's body goes out one byte a second, as a site that holds the
// connection without ever stalling long. Prints "ready <address>" once it listens.
//   update_site <folder>
#include "support/FakeWebServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: update_site <folder>\n");
        return 2;
    }
    const QDir folder(args[0]);
    testing_support::FakeWebServer server;
    server.setHandler([&](const QString& target) -> std::optional<testing_support::FakeWebServer::Reply> {
        // One plain name, never a path out of the folder.
        static const QRegularExpression name(QStringLiteral("^/([A-Za-z0-9][A-Za-z0-9._-]*)$"));
        const QRegularExpressionMatch match = name.match(target);
        QFile file(match.hasMatch() ? folder.filePath(match.captured(1)) : QString());
        if (!match.hasMatch() || !file.open(QIODevice::ReadOnly))
            return testing_support::FakeWebServer::Reply{404, {}};
        testing_support::FakeWebServer::Reply reply{200, file.readAll()};
        if (folder.exists(QStringLiteral("trickle")))
            reply.trickle = std::chrono::seconds(1);
        return reply;
    });
    std::printf("ready %s\n", server.url().toString().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
