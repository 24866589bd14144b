/*
 * Runs OpenAICompatibleModel against a web server on the loopback and checks how HTTP replies turn
 * into availability states, banner texts and completion results. The endpoint and the chosen model
 * come from fake user defaults, which the tests rewrite between calls, so a call has to follow the
 * settings as they stand at that moment. The fixture's check() and complete() turn the callback
 * interface into blocking calls by running the event loop until an answer comes. The last test
 * puts a whole Assistant on top and follows a tool call there and back.
 */
#include "AssistantFixture.h"

#include "support/FakeUserDefaults.h"
#include "support/FakeWebServer.h"

#include "platform/linux/OpenAICompatibleModel.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtNetwork/QTcpServer>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using Reply = FakeWebServer::Reply;
using State = LanguageModel::Availability::State;

namespace {

// Puts the text where a chat completion carries it, at choices[0].message.content, and leaves out
// the other fields a real server would send.
QByteArray openAIText(const QString& text)
{
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{
                                                     {"message", QJsonObject{{"role", "assistant"}, {"content", text}}}}}}})
        .toJson(QJsonDocument::Compact);
}

// The arguments travel as a string that itself holds JSON, not as a nested object, so
// {"widgetName":"CPU"} is escaped inside the body and has to be parsed a second time by the
// reader.
QByteArray openAICall(const QString& name, const QString& arguments)
{
    const QJsonObject call{{"id", "call_1"},
                           {"type", "function"},
                           {"function", QJsonObject{{"name", name}, {"arguments", arguments}}}};
    // A default QJsonValue is null, so the reply says "content": null beside its tool call; the
    // reader must accept that in place of a string.
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"role", "assistant"},
                                                                                                  {"content", QJsonValue()},
                                                                                                  {"tool_calls", QJsonArray{call}}}}}}}})
        .toJson(QJsonDocument::Compact);
}

// The model is built on the defaults, so they must be declared before it. The constructor's body
// sets the endpoint only after the model exists, which works because the model looks the setting
// up later.
struct OpenAICompatibleModelTest : testing::Test {
    FakeWebServer server;
    FakeUserDefaults defaults;
    OpenAICompatibleModel model{defaults};
    QObject context;

    OpenAICompatibleModelTest() { defaults.setString("assistantEndpoint", server.url().toString() + "/v1"); }

    // Waits up to 10 s for the callback. EXPECT is used because ASSERT needs a function returning
    // void; after a timeout the caller gets a default Availability and the test goes on, already
    // marked as failed.
    LanguageModel::Availability check()
    {
        std::optional<LanguageModel::Availability> answer;
        model.checkAvailability(&context, [&](LanguageModel::Availability availability) { answer = availability; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        return answer.value_or(LanguageModel::Availability{});
    }
    // Flattens the result into one string, so a test can compare kind and content at once: "text:
    // Hello!", "call: addWidgetToDock" or "failure: ...". If there are tool calls, only the first
    // one's name is given and any text is dropped.
    QString complete()
    {
        std::optional<LanguageModel::Result> answer;
        model.complete({{pellandrine::ChatMessage::Role::user, "hi", {}, {}}}, {}, &context,
                       [&](LanguageModel::Result result) { answer = std::move(result); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        if (!answer)
            return "(no answer)";
        if (auto* failure = std::get_if<LanguageModel::Failure>(&*answer))
            return "failure: " + failure->description;
        const auto& reply = std::get<LanguageModel::Reply>(*answer);
        return reply.toolCalls.isEmpty() ? "text: " + reply.text : "call: " + reply.toolCalls.first().name;
    }
};

// What the server says decides the state, and a server that answers badly is named with what went
// wrong, in the words Ask Buddy's banner shows.
TEST_F(OpenAICompatibleModelTest, AvailabilityFollowsWhatTheServerSays)
{
    const QString location = QStringLiteral("127.0.0.1:%1").arg(server.url().port());
    const QString named = "The language model at " + location;
    // Two rows are built so that only one thing can be wrong with them. The padded body is valid
    // JSON with an empty list, which would mean loading if its size of just over 2 MiB were
    // accepted. The last body lists a model, which would mean available if the broken connection
    // went unnoticed.
    const struct {
        Reply reply;
        State state;
        QString banner;
    } cases[] = {
        {{200, R"({"object":"list","data":[{"id":"qwen2.5-3b"}]})"}, State::available, ""},
        {{200, R"({"object":"list","data":[]})"}, State::loading, "The language model is still loading."},
        // llama.cpp's while it loads its model: told as every client tells a 503.
        {{503, R"({"error":{"message":"Loading model"}})"}, State::unreachable,
         named + " is not available for now (HTTP 503)."},
        {{200, "<html>hello</html>"}, State::unreachable, named + " sent an answer that cannot be read."},
        {{404, "not here"}, State::unreachable, named + " does not have what was asked for (HTTP 404)."},
        {{200, R"({"data":[)" + QByteArray(2 * 1024 * 1024, ' ') + "]}"}, State::unreachable,
         named + " sent an answer that is too large."},
        {{200, R"({"data":[{"id":"a"}]})", {}, 4096, true}, State::unreachable, named + " broke off its answer."},
    };
    for (const auto& c : cases) {
        server.setHandler([&](const QString&) { return c.reply; });
        const LanguageModel::Availability availability = check();
        EXPECT_EQ(availability.state, c.state) << c.banner.toStdString();
        EXPECT_EQ(availability.location, location);
        // No reason at all becomes an empty string, which is how the available row can share the
        // table with an empty banner.
        EXPECT_EQ(Assistant::unavailableReason(availability).value_or(QString()), c.banner);
        EXPECT_EQ(server.requests().constLast(), "/v1/models");
    }

    // A model the user chose counts even while the server lists none.
    defaults.setString("assistantModel", "gemma3");
    server.setHandler([](const QString&) { return Reply{200, R"({"data":[]})"}; });
    EXPECT_EQ(check().state, State::available);

    // Counted before the loop, so the comparison after it shows that a rejected endpoint caused no
    // request. The three are an empty setting, a scheme other than http, and plain http to an
    // address outside the loopback.
    const qsizetype asked = server.requests().size();
    for (const char* setting : {"", "ftp://x", "http://10.0.0.5:8080"}) {
        defaults.setString("assistantEndpoint", setting);
        EXPECT_EQ(check(), (LanguageModel::Availability{State::notConfigured, QString()})) << setting;
    }
    // Nothing was sent anywhere for them.
    EXPECT_EQ(server.requests().size(), asked);
}

TEST_F(OpenAICompatibleModelTest, NothingListeningOrNoAnswerInTimeIsUnreachable)
{
    // The system picks a free port for the probe, and the inner block closes it again. Without
    // that block the probe would still be listening and the connection would be accepted instead
    // of refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    defaults.setString("assistantEndpoint", QStringLiteral("http://127.0.0.1:%1/v1").arg(closedPort));
    const LanguageModel::Availability refused = check();
    EXPECT_EQ(refused, (LanguageModel::Availability{State::unreachable, QStringLiteral("127.0.0.1:%1").arg(closedPort)}));
    EXPECT_EQ(Assistant::unavailableReason(refused), QStringLiteral("No language model answers at 127.0.0.1:%1.").arg(closedPort));

    defaults.setString("assistantEndpoint", server.url().toString() + "/v1");
    server.setHandler([](const QString&) { return std::nullopt; }); // held for ever
    // Checks and completions have separate time limits, so both are shortened. At 300 ms they end
    // long before the 10 s that check() and complete() wait, so the model's own timeout gives the
    // answer.
    model.setCheckTimeout(300ms);
    model.setRequestTimeout(300ms);
    const LanguageModel::Availability silent = check();
    EXPECT_EQ(silent.state, State::unreachable);
    EXPECT_EQ(silent.problem, "The language model at " + silent.location + " did not answer in time.");
    EXPECT_EQ(complete(), "failure: The language model did not answer in time.");
}

TEST_F(OpenAICompatibleModelTest, CompletionPostsTheConversationAndReadsTheReply)
{
    server.setHandler([](const QString& target) -> std::optional<Reply> {
        if (target == "/v1/models")
            return Reply{200, R"({"data":[{"id":"first"},{"id":"second"}]})"};
        return Reply{200, openAIText("Hello!")};
    });
    ASSERT_EQ(check().state, State::available);
    EXPECT_EQ(complete(), "text: Hello!");
    EXPECT_EQ(server.requests().constLast(), "/v1/chat/completions");
    const QJsonObject body = QJsonDocument::fromJson(server.bodies().constLast()).object();
    // The first listed model, since the user chose none; the server's sampling defaults hold.
    EXPECT_EQ(body["model"], "first");
    EXPECT_FALSE(body.contains("temperature"));
    EXPECT_FALSE(body.contains("max_tokens"));
    // Indexing a QJsonValue by a missing key or position gives an undefined value, so a malformed
    // body fails this comparison without crashing.
    EXPECT_EQ(body["messages"][0]["content"], "hi");

    // Changed while the model is in use: the next completion must name "second" although the one
    // before it used "first".
    defaults.setString("assistantModel", "second");
    complete();
    EXPECT_EQ(QJsonDocument::fromJson(server.bodies().constLast()).object().value("model"), "second");
}

TEST_F(OpenAICompatibleModelTest, BadAnswersBecomeClearFailures)
{
    // The 10 MiB of spaces is not JSON either, so its row also shows that size is reported ahead
    // of unreadable content. An error message in the server's JSON is passed on word for word, as
    // for the 400, while the plain bodies of the 503 and 500 give a sentence made from the status.
    const struct {
        Reply reply;
        const char* result;
    } cases[] = {
        {{200, openAICall("addWidgetToDock", R"({"widgetName":"CPU"})")}, "call: addWidgetToDock"},
        {{200, "not json at all"}, "failure: The language model sent an answer that cannot be read."},
        {{200, QByteArray(10 * 1024 * 1024, ' ')}, "failure: The language model sent an answer that is too large."},
        {{503, "Loading"}, "failure: The language model is not available for now (HTTP 503)."},
        {{400, R"({"error":{"message":"the request exceeds the available context size"}})"},
         "failure: the request exceeds the available context size"},
        {{500, "boom"}, "failure: The language model had a server error (HTTP 500)."},
    };
    for (const auto& c : cases) {
        server.setHandler([&](const QString&) { return c.reply; });
        EXPECT_EQ(complete(), QString::fromLatin1(c.result)) << c.result;
    }
}

// The whole road over the loopback: the model asks for a tool, the bar changes, the model answers.
class AssistantOverHttpTest : public AssistantFixture {
protected:
    FakeWebServer server;
    OpenAICompatibleModel languageModel{fakes.defaults()};
};

TEST_F(AssistantOverHttpTest, AToolCallRoundTripAddsTheWidget)
{
    fakes.defaults().setString("assistantEndpoint", server.url().toString() + "/v1");
    // Counts completions only, since requests for the model list return earlier in the handler.
    // The first completion asks for the tool and any later one gives the closing text.
    int completions = 0;
    server.setHandler([&](const QString& target) -> std::optional<Reply> {
        if (target == "/v1/models")
            return Reply{200, R"({"data":[{"id":"local"}]})"};
        return Reply{200, ++completions == 1 ? openAICall("addWidgetToDock", R"({"widgetName":"CPU"})")
                                             : openAIText("Done: the CPU widget is in the bar.")};
    });
    Assistant& assistant = make(languageModel);
    // The spy must exist before prepareForOpen(), because it records only signals sent after it
    // was made.
    QSignalSpy availability(&assistant, &Assistant::availabilityChanged);
    assistant.prepareForOpen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return availability.count() == 1; }, 10000));
    assistant.send(QStringLiteral("Add the CPU widget"));
    // Covers both completions and the tool run between them. It relies on isResponding() being
    // true once send() returns; otherwise the wait would end at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !assistant.isResponding(); }, 10000));
    EXPECT_EQ(answer(0), "Done: the CPU widget is in the bar.");
    EXPECT_TRUE(widgets().contains("cpu"));
    // The last body sent belongs to the second completion, and its final message must be the
    // tool's result, which is how the model learns that the widget was added.
    const QJsonArray second = QJsonDocument::fromJson(server.bodies().constLast()).object()["messages"].toArray();
    EXPECT_EQ(second.last()["role"], "tool");
    EXPECT_EQ(second.last()["content"], "Added the CPU widget.");
}

} // namespace
