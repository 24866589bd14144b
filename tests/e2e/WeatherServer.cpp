// A stand-in weather service for the end-to-end tests, on a loopback port: answers the forecast
// and air-quality requests with the files of a folder, read anew for every request so a test can
// change the answer between two fetches. A forecast for the latitude given as the second city's is
// answered from second-city.json, any other from forecast.json; air quality from air-quality.json;
// anything else, or a missing file, gets 404. Every request's path and query is appended to
// requests.log in the folder. Prints "ready <address>" once it listens.
//   weather_server <folder> <second city's latitude as sent> [port: a free one unless given]
#include "support/FakeWebServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUrlQuery>

#include <cstdio>

namespace {

QString weatherServerFile(const QString& target, const QString& secondCityLatitude)
{
    const QUrl url(target);
    const QString latitude = QUrlQuery(url.query()).queryItemValue(QStringLiteral("latitude"));
    if (url.path() == QStringLiteral("/v1/forecast"))
        return latitude == secondCityLatitude ? QStringLiteral("second-city.json") : QStringLiteral("forecast.json");
    if (url.path() == QStringLiteral("/v1/air-quality"))
        return QStringLiteral("air-quality.json");
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: weather_server <folder> <second city's latitude> [port]\n");
        return 2;
    }
    const QDir folder(args[0]);
    const QString secondCityLatitude = args[1];
    testing_support::FakeWebServer server(nullptr, args.size() == 3 ? quint16(args[2].toUInt()) : 0);
    server.setHandler([&](const QString& target) -> std::optional<testing_support::FakeWebServer::Reply> {
        QFile log(folder.filePath(QStringLiteral("requests.log")));
        if (log.open(QIODevice::Append))
            log.write(target.toUtf8() + '\n');
        const QString name = weatherServerFile(target, secondCityLatitude);
        QFile file(folder.filePath(name));
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
            return testing_support::FakeWebServer::Reply{404, {}};
        return testing_support::FakeWebServer::Reply{200, file.readAll()};
    });
    std::printf("ready %s\n", server.url().toString().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
