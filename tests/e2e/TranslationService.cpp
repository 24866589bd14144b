// A stand-in LibreTranslate-compatible service on the loopback for translate.sh: GET /languages
// lists English, German and French; POST /translate answers from a small phrase book (the text in
// brackets with the target's code for any other text). Prints "url <address>" once it listens, then
// one line per translation asked for: "translate <source> <target> <text>".
#include "support/FakeWebServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cstdio>

using testing_support::FakeWebServer;

namespace {

void translationServiceSay(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QByteArray translationServiceJson(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QHash<QString, QString> phraseBook{
        {QStringLiteral("Ich habe heute Morgen einen langen Spaziergang durch den Park gemacht."),
         QStringLiteral("I took a long walk through the park this morning.")},
        {QStringLiteral("Wo ist der Bahnhof? Ich suche den Zug nach Hamburg."),
         QStringLiteral("Where is the station? I am looking for the train to Hamburg.")},
    };
    FakeWebServer server;
    server.setHandler([&server, &phraseBook](const QString& target) -> std::optional<FakeWebServer::Reply> {
        if (target == QLatin1String("/languages")) {
            QJsonArray languages;
            for (const auto& [code, name] : {std::pair{"en", "English"}, {"de", "German"}, {"fr", "French"}})
                languages.append(QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("name"), name}});
            return FakeWebServer::Reply{200, translationServiceJson(languages)};
        }
        if (target != QLatin1String("/translate"))
            return FakeWebServer::Reply{404, translationServiceJson(QJsonObject{{"error", "Not Found"}})};
        const QJsonObject request = QJsonDocument::fromJson(server.bodies().last()).object();
        const QString text = request.value(QLatin1String("q")).toString();
        const QString to = request.value(QLatin1String("target")).toString();
        translationServiceSay(QStringLiteral("translate %1 %2 %3")
                                  .arg(request.value(QLatin1String("source")).toString(), to, text));
        const QString translated = to == QLatin1String("en") && phraseBook.contains(text)
            ? phraseBook.value(text)
            : QStringLiteral("[%1] %2").arg(to, text);
        return FakeWebServer::Reply{
            200, translationServiceJson(QJsonObject{{QStringLiteral("translatedText"), translated}})};
    });
    translationServiceSay(QStringLiteral("url %1").arg(server.url().toString()));
    return app.exec();
}
