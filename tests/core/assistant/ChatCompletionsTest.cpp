#include <PellandrineCore/assistant/ChatCompletions.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(ChatCompletionsTest, OnlyLoopbackMayGoUnencrypted)
{
    const struct {
        const char* setting;
        bool usable;
    } cases[] = {
        {"http://127.0.0.1:8080/v1", true},
        {"http://localhost:11434/v1", true},
        {"http://[::1]:8080/v1", true},
        {"https://models.example.org/v1", true},
        // Questions and the agents' projects would cross the network in the clear.
        {"http://10.0.0.5:8080", false},
        {"http://models.example.org/v1", false},
        {"http://127.0.0.1.example.org/v1", false},
        // No key or password travels in the address, and nothing but http(s) is spoken.
        {"https://user:secret@models.example.org/v1", false},
        {"https://models.example.org/v1?key=1", false},
        {"ftp://x", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"not a url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatCompletions::endpoint(QString::fromUtf8(c.setting)).has_value(), c.usable) << c.setting;
    const QUrl endpoint = *ChatCompletions::endpoint(QStringLiteral("http://127.0.0.1:8080/v1"));
    EXPECT_EQ(ChatCompletions::modelsURL(endpoint), QUrl("http://127.0.0.1:8080/v1/models"));
    EXPECT_EQ(ChatCompletions::completionsURL(endpoint), QUrl("http://127.0.0.1:8080/v1/chat/completions"));
    EXPECT_EQ(ChatCompletions::hostAndPort(endpoint), QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(ChatCompletions::hostAndPort(QUrl("https://models.example.org/v1")), QStringLiteral("models.example.org:443"));
}

TEST(ChatCompletionsTest, RequestCarriesTheConversationAndToolsOnly)
{
    const QList<ChatMessage> messages{
        {ChatMessage::Role::system, "Be brief.", {}, {}},
        {ChatMessage::Role::user, "Add the CPU widget", {}, {}},
        {ChatMessage::Role::assistant, "", {ChatToolCall{"c1", "addWidgetToDock", QJsonValue(R"({"widgetName":"CPU"})")}}, {}},
        {ChatMessage::Role::tool, "Added the CPU widget.", {}, "c1"},
    };
    const QList<ChatTool> tools{{"agentsStatus", "Lists agents.", {}},
                                {"addWidgetToDock", "Adds one.", {{"widgetName", "The widget name"}}}};
    const QJsonObject body = QJsonDocument::fromJson(ChatCompletions::requestBody("qwen", messages, tools)).object();

    EXPECT_EQ(body.keys(), (QStringList{"messages", "model", "tools"})); // no temperature, no token limit
    const QJsonArray sent = body["messages"].toArray();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0]["role"], "system");
    EXPECT_EQ(sent[2]["tool_calls"][0]["function"]["arguments"], R"({"widgetName":"CPU"})");
    EXPECT_EQ(sent[2]["tool_calls"][0]["id"], "c1");
    EXPECT_EQ(sent[3]["role"], "tool");
    EXPECT_EQ(sent[3]["tool_call_id"], "c1");
    const QJsonObject add = body["tools"][1]["function"].toObject();
    EXPECT_EQ(add["name"], "addWidgetToDock");
    EXPECT_EQ(add["parameters"]["properties"]["widgetName"]["type"], "string");
    EXPECT_EQ(add["parameters"]["required"], QJsonArray{"widgetName"});
    EXPECT_EQ(body["tools"][0]["function"]["parameters"]["required"], QJsonArray{});

    // Without a model name or tools, neither key is sent.
    const QJsonObject bare = QJsonDocument::fromJson(ChatCompletions::requestBody("", messages.mid(0, 2), {})).object();
    EXPECT_EQ(bare.keys(), QStringList{"messages"});
}

TEST(ChatCompletionsTest, RepliesAreReadStrictly)
{
    const auto text = [](const char* body) {
        auto result = ChatCompletions::reply(QByteArray(body));
        if (auto* failure = std::get_if<ChatCompletions::Failure>(&result))
            return QStringLiteral("failure: ") + failure->description;
        const auto& reply = std::get<ChatCompletions::Reply>(result);
        QString shown = QStringLiteral("text: ") + reply.text;
        for (const ChatToolCall& call : reply.toolCalls)
            shown += QStringLiteral(" | ") + call.id + QLatin1Char(' ') + call.name;
        return shown;
    };
    const QString unreadable = QStringLiteral("failure: The language model sent an answer that cannot be read.");
    EXPECT_EQ(text(R"({"choices":[{"message":{"role":"assistant","content":"Done."}}]})"), "text: Done.");
    EXPECT_EQ(text(R"({"choices":[{"message":{"content":null,"tool_calls":[{"id":"a","function":{"name":"agentsStatus","arguments":"{}"}},{"function":{"name":"switchProfile","arguments":{}}}]}}]})"),
              "text:  | a agentsStatus | call_1 switchProfile");
    for (const char* body : {"", "<html>busy</html>", "[]", R"({"choices":[]})", R"({"choices":[{"message":"hi"}]})",
                             R"({"choices":[{"message":{"content":null}}]})", R"({"choices":[{"message":{"content":42}}]})",
                             R"({"choices":[{"message":{"content":"x","tool_calls":"all"}}]})"})
        EXPECT_EQ(text(body), unreadable) << body;
    EXPECT_EQ(text(R"({"choices":[{"message":{"tool_calls":[{"function":{"arguments":"{}"}}]}}]})"),
              "failure: The language model called a tool without a name.");
}

TEST(ChatCompletionsTest, ToolArgumentsMustBeAnObjectWithEveryText)
{
    const ChatTool add{"addWidgetToDock", "Adds one.", {{"widgetName", "The widget name"}}};
    const QString notObject = QStringLiteral("The language model called addWidgetToDock with arguments that are not a JSON object.");
    const QString noText = QStringLiteral("The language model called addWidgetToDock without the text widgetName.");
    const struct {
        QJsonValue arguments;
        QString failure; // empty: accepted
    } cases[] = {
        {QJsonValue(R"({"widgetName":"CPU"})"), {}},
        {QJsonObject{{"widgetName", "CPU"}}, {}},
        {QJsonValue(QJsonValue::Null), notObject},
        {QJsonValue(42), notObject},
        {QJsonValue("{"), notObject},
        {QJsonValue("[]"), notObject},
        {QJsonValue("42"), notObject},
        {QJsonValue(QJsonValue::Undefined), notObject},
        {QJsonValue("{}"), noText},
        {QJsonValue(R"({"widgetName":7})"), noText},
        {QJsonValue(R"({"widgetName":null})"), noText},
        {QJsonValue(R"({"name":"CPU"})"), noText},
    };
    for (const auto& c : cases) {
        auto result = ChatCompletions::toolArguments(ChatToolCall{"c", "addWidgetToDock", c.arguments}, add);
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<QJsonObject>(result));
            EXPECT_EQ(std::get<QJsonObject>(result)["widgetName"], "CPU");
        } else {
            ASSERT_TRUE(std::holds_alternative<ChatCompletions::Failure>(result));
            EXPECT_EQ(std::get<ChatCompletions::Failure>(result).description, c.failure);
        }
    }
    // A tool without parameters takes a call with no arguments at all.
    EXPECT_TRUE(std::holds_alternative<QJsonObject>(
        ChatCompletions::toolArguments(ChatToolCall{"c", "agentsStatus", QJsonValue(QJsonValue::Undefined)}, ChatTool{"agentsStatus", "", {}})));
    // A made-up name is shown short and on one line.
    const QString shown = ChatCompletions::unknownTool(QString(500, QLatin1Char('r')) + "\nrm -rf").description;
    EXPECT_LT(shown.size(), 140);
    EXPECT_FALSE(shown.contains('\n'));
}

TEST(ChatCompletionsTest, ModelsAndServerReasons)
{
    EXPECT_EQ(ChatCompletions::models(R"({"object":"list","data":[{"id":"qwen2.5"},{"id":7},{"id":"llama"}]})"),
              (QStringList{"qwen2.5", "llama"}));
    EXPECT_EQ(ChatCompletions::models(R"({"models":[{"model":"gemma3:4b"}]})"), QStringList{"gemma3:4b"});
    EXPECT_EQ(ChatCompletions::models(R"({"data":[]})"), QStringList{});
    EXPECT_FALSE(ChatCompletions::models("Loading model").has_value());
    EXPECT_FALSE(ChatCompletions::models(R"({"data":"x"})").has_value());

    EXPECT_EQ(ChatCompletions::errorMessage(R"({"error":{"code":400,"message":"the request exceeds the context size"}})"),
              QStringLiteral("the request exceeds the context size"));
    EXPECT_EQ(ChatCompletions::errorMessage(R"({"error":"model not found"})"), QStringLiteral("model not found"));
    EXPECT_FALSE(ChatCompletions::errorMessage("oops").has_value());
    EXPECT_EQ(ChatCompletions::errorMessage(QByteArray(R"({"error":")") + QByteArray(5000, 'e') + "\"}")->size(), 300);
}

} // namespace
