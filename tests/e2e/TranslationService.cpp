// A stand-in LibreTranslate-compatible service on the loopback for translate.sh: GET /languages
// lists English, German and French; POST /translate answers from a small phrase book (the text in
// brackets with the target's code for any other text). A text that starts with one of these words
// gets a broken service instead: "never", "trickle", "flood", "garbage", "cut", "redirect" (as the
// stand-in chat server). Listens on the port given as its argument, else on one of its choice.
// Prints "url <address>" once it listens (nothing when the port is taken), then one line per
// request: "languages" for the list of languages, "translate <source> <target> <text>" for a
// translation.
#include "support/FakeWebServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cstdio>

using testing_support::FakeWebServer;
using namespace std::chrono_literals;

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
    FakeWebServer server(nullptr, argc > 1 ? quint16(QString::fromLocal8Bit(argv[1]).toUInt()) : 0);
    if (server.url().port() <= 0)
        return 1;
    server.setHandler([&server, &phraseBook](const QString& target) -> std::optional<FakeWebServer::Reply> {
        if (target == QLatin1String("/languages")) {
            translationServiceSay(QStringLiteral("languages"));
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
        const QString word = text.section(QLatin1Char(' '), 0, 0).toLower();
        const QByteArray echo = translationServiceJson(QJsonObject{{QStringLiteral("translatedText"), text}});
        if (word == QLatin1String("never"))
            return std::nullopt;
        if (word == QLatin1String("trickle"))
            return FakeWebServer::Reply{200, echo, {}, std::nullopt, false, 200ms};
        if (word == QLatin1String("flood"))
            return FakeWebServer::Reply{200, "{", {}, std::nullopt, false, 0ms, 100 * 1024 * 1024};
        if (word == QLatin1String("garbage"))
            return FakeWebServer::Reply{200, "<html>Bad gateway</html>"};
        if (word == QLatin1String("cut"))
            return FakeWebServer::Reply{200, echo.left(echo.size() / 2), {}, echo.size(), true};
        if (word == QLatin1String("redirect"))
            return FakeWebServer::Reply{307, {}, "Location: http://127.0.0.1:1/translate\r\n"};
        const QString translated = to == QLatin1String("en") && phraseBook.contains(text)
            ? phraseBook.value(text)
            : QStringLiteral("[%1] %2").arg(to, text);
        return FakeWebServer::Reply{
            200, translationServiceJson(QJsonObject{{QStringLiteral("translatedText"), translated}})};
    });
    translationServiceSay(QStringLiteral("url %1").arg(server.url().toString()));
    return app.exec();
}
