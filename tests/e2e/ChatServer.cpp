// A stand-in OpenAI-compatible chat server on the loopback for assistant.sh: GET /v1/models lists
// one model; POST /v1/chat/completions asks for the addWidgetToDock tool with "CPU" when the newest
// user message names the CPU, answers in text once a tool result came back, and says hello
// otherwise. A question that starts with one of these words gets a broken server instead:
// "never" (no answer at all), "trickle" (a good answer, one byte every 200 ms), "flood" (100 MB
// streamed), "garbage" (not JSON), "cut" (the connection closes halfway through the answer),
// "redirect" (sent on to another port). Prints "url <address>" once it listens, then
// "chat <newest message's role> <content>" for each completion asked for.
#include "support/FakeWebServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cstdio>

using testing_support::FakeWebServer;
using namespace std::chrono_literals;

namespace {

void chatServerSay(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QByteArray chatServerMessage(const QJsonObject& message)
{
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    FakeWebServer server;
    server.setHandler([&server](const QString& target) -> std::optional<FakeWebServer::Reply> {
        if (target == QLatin1String("/v1/models"))
            return FakeWebServer::Reply{200, R"({"object":"list","data":[{"id":"stand-in"}]})"};
        if (target != QLatin1String("/v1/chat/completions"))
            return FakeWebServer::Reply{404, R"({"error":{"message":"Not Found"}})"};
        const QJsonArray messages =
            QJsonDocument::fromJson(server.bodies().last()).object().value(QLatin1String("messages")).toArray();
        const QJsonObject last = messages.last().toObject();
        const QString role = last.value(QLatin1String("role")).toString();
        const QString content = last.value(QLatin1String("content")).toString();
        chatServerSay(QStringLiteral("chat %1 %2").arg(role, content));
        if (role == QLatin1String("user")) {
            const QString word = content.section(QLatin1Char(' '), 0, 0).toLower();
            const QByteArray hello = chatServerMessage({{"role", "assistant"}, {"content", "Hello!"}});
            if (word == QLatin1String("never"))
                return std::nullopt;
            if (word == QLatin1String("trickle"))
                return FakeWebServer::Reply{200, hello, {}, std::nullopt, false, 200ms};
            if (word == QLatin1String("flood"))
                return FakeWebServer::Reply{200, "{", {}, std::nullopt, false, 0ms, 100 * 1024 * 1024};
            if (word == QLatin1String("garbage"))
                return FakeWebServer::Reply{200, "<html>Bad gateway</html>"};
            if (word == QLatin1String("cut"))
                return FakeWebServer::Reply{200, hello.left(hello.size() / 2), {}, hello.size(), true};
            if (word == QLatin1String("redirect"))
                return FakeWebServer::Reply{307, {}, "Location: http://127.0.0.1:1/v1/chat/completions\r\n"};
        }
        if (role == QLatin1String("tool"))
            return FakeWebServer::Reply{200, chatServerMessage({{"role", "assistant"}, {"content", "Done: " + content}})};
        if (content.contains(QLatin1String("CPU"), Qt::CaseInsensitive)) {
            const QJsonObject call{
                {"id", "call_1"},
                {"type", "function"},
                {"function", QJsonObject{{"name", "addWidgetToDock"}, {"arguments", R"({"widgetName":"CPU"})"}}}};
            return FakeWebServer::Reply{
                200, chatServerMessage({{"role", "assistant"}, {"content", QJsonValue()}, {"tool_calls", QJsonArray{call}}})};
        }
        return FakeWebServer::Reply{200, chatServerMessage({{"role", "assistant"}, {"content", "Hello!"}})};
    });
    chatServerSay(QStringLiteral("url ") + server.url().toString());
    return app.exec();
}
