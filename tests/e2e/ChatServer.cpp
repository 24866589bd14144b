// A stand-in OpenAI-compatible chat server on the loopback for assistant.sh: GET /v1/models lists
// one model; POST /v1/chat/completions asks for the addWidgetToDock tool with "CPU" when the newest
// user message names the CPU, answers in text once a tool result came back, and says hello
// otherwise. Prints "url <address>" once it listens, then "chat <newest message's role> <content>"
// for each completion asked for.
#include "support/FakeWebServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cstdio>

using testing_support::FakeWebServer;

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
