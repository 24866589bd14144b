#include "AssistantFixture.h"

#include "support/FakeLanguageModel.h"

#include "dock/kit/AnimationPlayer.h"

#include <PellandrineCore/assistant/ChatMessage.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using Availability = LanguageModel::Availability;
using pellandrine::ChatMessage;

namespace {

class AssistantTest : public AssistantFixture {
protected:
    AssistantTest()
    {
        languageModel.availability = Availability{Availability::State::available, "127.0.0.1:8080"};
        make(languageModel);
    }

    // Opens the panel and lets the availability answer arrive.
    void open()
    {
        const int before = languageModel.checks;
        assistant->prepareForOpen();
        ASSERT_EQ(languageModel.checks, before + 1);
        QCoreApplication::processEvents();
    }
    void waitUntilAnswered()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !assistant->isResponding(); }, 5000));
    }
    QStringList fired() const
    {
        QStringList names;
        for (const QList<QVariant>& call : firedSpy)
            names.append(call.at(0).toString());
        return names;
    }

    FakeLanguageModel languageModel;
    QSignalSpy firedSpy{buddy->player(), &AnimationPlayer::fired};
};

TEST_F(AssistantTest, SendIgnoresBlankQuestionsAndQuestionsWhileAnswering)
{
    open();
    assistant->setPrompt("  \n ");
    assistant->send();
    assistant->send(QString());
    EXPECT_EQ(assistant->prompt(), "  \n ");
    EXPECT_EQ(assistant->turns().count(), 0);

    // An empty text is not replaced by the prompt.
    assistant->setPrompt("hello");
    assistant->send(QStringLiteral(""));
    EXPECT_EQ(assistant->turns().count(), 0);

    assistant->setPrompt("  hello \n");
    assistant->send();
    EXPECT_EQ(assistant->prompt(), "");
    ASSERT_EQ(assistant->turns().count(), 1);
    EXPECT_EQ(assistant->turns().turns()[0].question, "hello");
    EXPECT_TRUE(assistant->isResponding());
    EXPECT_TRUE(buddy->isThinking());

    // A second question while the first is answered is ignored and stays in the field.
    assistant->setPrompt("second");
    assistant->send();
    EXPECT_EQ(assistant->prompt(), "second");
    EXPECT_EQ(assistant->turns().count(), 1);
    EXPECT_EQ(languageModel.completions.size(), 1);

    ASSERT_TRUE(languageModel.answer(0, FakeLanguageModel::text("Hi there!")));
    EXPECT_EQ(answer(0), "Hi there!");
    EXPECT_FALSE(assistant->isResponding());
    EXPECT_FALSE(buddy->isThinking());
    EXPECT_TRUE(fired().contains("nod"));
}

TEST_F(AssistantTest, AToolCallActsOnTheBarThenTheModelAnswers)
{
    open();
    languageModel.script = {FakeLanguageModel::call("addWidgetToDock", R"({"widgetName":"CPU"})"),
                            FakeLanguageModel::text("I added the CPU widget.")};
    assistant->send(QStringLiteral("Add the CPU widget"));
    waitUntilAnswered();
    EXPECT_EQ(answer(0), "I added the CPU widget.");
    EXPECT_TRUE(widgets().contains("cpu"));

    // The second round carried the call and its result; the next question carries the whole
    // conversation, instructions first.
    ASSERT_EQ(languageModel.completions.size(), 2);
    const QList<ChatMessage>& second = languageModel.completions[1].messages;
    ASSERT_EQ(second.size(), 4);
    EXPECT_EQ(second[2].toolCalls.first().name, "addWidgetToDock");
    EXPECT_EQ(second[3].role, ChatMessage::Role::tool);
    EXPECT_EQ(second[3].content, "Added the CPU widget.");
    EXPECT_EQ(second[3].toolCallID, second[2].toolCalls.first().id);
    EXPECT_EQ(languageModel.completions[0].tools.size(), 4);

    languageModel.script = {FakeLanguageModel::text("Still there.")};
    assistant->send(QStringLiteral("Is it there?"));
    waitUntilAnswered();
    const QList<ChatMessage>& third = languageModel.completions[2].messages;
    ASSERT_EQ(third.size(), 6);
    EXPECT_EQ(third[0].role, ChatMessage::Role::system);
    EXPECT_TRUE(third[0].content.startsWith("You are Buddy"));
    EXPECT_EQ(third[4].content, "I added the CPU widget.");
    EXPECT_EQ(third[5].content, "Is it there?");
}

// What a model may send that must not act: each fails the question with a clear answer, and the bar
// changes only by the valid calls of earlier rounds.
TEST_F(AssistantTest, BadToolCallsFailTheQuestionAndRunNothing)
{
    QList<pellandrine::ChatToolCall> fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append({QString::number(i), "addWidgetToDock", QJsonValue(R"({"widgetName":"CPU"})")});
    const auto reply = [](QList<pellandrine::ChatToolCall> calls) {
        return LanguageModel::Result(LanguageModel::Reply{QString(), std::move(calls)});
    };
    const auto addCall = [](QJsonValue arguments) {
        return pellandrine::ChatToolCall{"c", "addWidgetToDock", std::move(arguments)};
    };
    const struct {
        const char* what;
        QList<LanguageModel::Result> script;
        QString reason;
    } cases[] = {
        {"unknown tool", {FakeLanguageModel::call("runShell", R"({"command":"rm -rf ~"})")},
         "The language model called a tool that does not exist: runShell."},
        {"null arguments", {reply({addCall(QJsonValue(QJsonValue::Null))})},
         "The language model called addWidgetToDock with arguments that are not a JSON object."},
        {"number arguments", {reply({addCall(QJsonValue(42))})},
         "The language model called addWidgetToDock with arguments that are not a JSON object."},
        {"cut-off arguments", {FakeLanguageModel::call("addWidgetToDock", "{")},
         "The language model called addWidgetToDock with arguments that are not a JSON object."},
        {"array arguments", {FakeLanguageModel::call("addWidgetToDock", "[]")},
         "The language model called addWidgetToDock with arguments that are not a JSON object."},
        // One bad call of a round stops the good ones beside it.
        {"good and bad together",
         {reply({addCall(QJsonValue(R"({"widgetName":"CPU"})")), addCall(QJsonValue(R"({"name":"GPU"})"))})},
         "The language model called addWidgetToDock without the text widgetName."},
        {"fifty calls", {reply(fifty)}, "The language model asked for more than 8 tool calls at once."},
        {"endless rounds",
         {FakeLanguageModel::call("agentsStatus", "{}"), FakeLanguageModel::call("agentsStatus", "{}"),
          FakeLanguageModel::call("agentsStatus", "{}"), FakeLanguageModel::call("agentsStatus", "{}"),
          FakeLanguageModel::call("addWidgetToDock", R"({"widgetName":"CPU"})")},
         "The language model kept calling tools without answering."},
        {"server failure", {LanguageModel::Failure{"The language model did not answer in time."}},
         "The language model did not answer in time."},
    };
    open();
    int index = 0;
    for (const auto& c : cases) {
        languageModel.script = c.script;
        firedSpy.clear();
        const int checks = languageModel.checks;
        assistant->send(QString::fromLatin1(c.what));
        waitUntilAnswered();
        EXPECT_EQ(answer(index), "Sorry, I could not do that. " + c.reason) << c.what;
        EXPECT_FALSE(buddy->isThinking()) << c.what;
        EXPECT_TRUE(fired().contains("shake")) << c.what;
        // A failed request asks again whether the model is there.
        EXPECT_EQ(languageModel.checks, checks + 1) << c.what;
        EXPECT_EQ(widgets(), (QStringList{"clock", "app"})) << c.what;
        QCoreApplication::processEvents();
        ++index;
    }
    // Failed questions leave nothing half-done in the conversation.
    languageModel.script = {FakeLanguageModel::text("ok")};
    assistant->send(QStringLiteral("hello"));
    waitUntilAnswered();
    EXPECT_EQ(languageModel.completions.last().messages.size(), 2);
}

TEST_F(AssistantTest, WithoutAModelTheFallbackAnswers)
{
    const struct {
        Availability availability;
        const char* reason;
        bool fixable;
    } cases[] = {
        {{Availability::State::available, "127.0.0.1:8080"}, "", false},
        {{Availability::State::notConfigured, ""}, "Set up a language model for Ask Buddy in Settings.", true},
        {{Availability::State::loading, "127.0.0.1:8080"}, "The language model is still loading.", true},
        // A server not running at the address set: the address is on the same tab.
        {{Availability::State::unreachable, "127.0.0.1:8080"}, "No language model answers at 127.0.0.1:8080.", true},
    };
    for (const auto& c : cases) {
        languageModel.availability = c.availability;
        open();
        EXPECT_EQ(assistant->unavailableReason().value_or(""), QString::fromLatin1(c.reason));
        EXPECT_EQ(assistant->canFixInSettings(), c.fixable);
    }
    firedSpy.clear();
    assistant->send(QStringLiteral("Add Battery"));
    waitUntilAnswered();
    EXPECT_EQ(answer(0), "Added the Battery widget.");
    EXPECT_TRUE(widgets().contains("battery"));
    EXPECT_TRUE(languageModel.completions.isEmpty());
    EXPECT_EQ(fired(), QStringList{"nod"});
    EXPECT_GE(buddy->livelyUntil(), fakes.clock().now().addSecs(6));

    // Anything else is answered with what the notice says of the server, never that a server which
    // answered with an error is "not ready".
    languageModel.availability = {Availability::State::unreachable, "127.0.0.1:8080",
                                  "The language model at 127.0.0.1:8080 had a server error (HTTP 500)."};
    assistant->send(QStringLiteral("Good morning"));
    waitUntilAnswered();
    EXPECT_TRUE(answer(1).startsWith(*assistant->unavailableReason() + " Until then, try: ")) << answer(1).toStdString();

    assistant->openSettings();
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(AssistantTest, AHugeQuestionGetsAnAnswerAndChangesNothing)
{
    languageModel.availability = Availability{Availability::State::unreachable, "127.0.0.1:8080"};
    open();
    const QString name = QString(100000, QLatin1Char('z'));
    assistant->send("add " + name);
    waitUntilAnswered();
    EXPECT_EQ(answer(0), "No widget matches " + name + ".");
    EXPECT_EQ(widgets(), (QStringList{"clock", "app"}));
    EXPECT_FALSE(assistant->isResponding());
}

TEST_F(AssistantTest, AQuestionBeforeTheFirstAnswerWaitsForIt)
{
    languageModel.availability.reset();
    assistant->prepareForOpen();
    assistant->send(QStringLiteral("Add Battery"));
    ASSERT_EQ(assistant->turns().count(), 1);
    EXPECT_TRUE(assistant->isResponding());
    EXPECT_EQ(answer(0), "<none>");
    // Only one check is asked for at a time.
    EXPECT_EQ(languageModel.checks, 1);

    languageModel.answerChecks({Availability::State::unreachable, "127.0.0.1:8080"});
    EXPECT_EQ(answer(0), "Added the Battery widget.");
    EXPECT_FALSE(assistant->isResponding());
    EXPECT_FALSE(buddy->isThinking());

    // Once the model is there, the next waiting question goes to it.
    assistant->startOver();
    assistant->prepareForOpen();
    languageModel.answerChecks({Availability::State::available, "127.0.0.1:8080"});
    assistant->send(QStringLiteral("hi"));
    EXPECT_EQ(languageModel.completions.size(), 1);
}

// The panel stays open while the user sets up the server in Settings, or starts it: the next
// question of the same conversation goes to it, and one asked while it is gone again gets the
// fallback's answer.
TEST_F(AssistantTest, TheNextQuestionFindsAModelSetUpMeanwhile)
{
    const struct {
        const char* name;
        Availability before;
    } cases[] = {
        {"set in Settings", {Availability::State::notConfigured, ""}},
        {"started", {Availability::State::unreachable, "127.0.0.1:8080"}},
        {"loaded", {Availability::State::loading, "127.0.0.1:8080"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        assistant->startOver();
        languageModel.completions.clear();
        languageModel.availability = c.before;
        open();
        assistant->send(QStringLiteral("Hello"));
        waitUntilAnswered();
        // The answer tells why as the notice does.
        EXPECT_TRUE(answer(0).startsWith(assistant->unavailableReason().value_or("?") + " Until then, try: "))
            << answer(0).toStdString();
        EXPECT_TRUE(languageModel.completions.isEmpty());

        languageModel.availability = Availability{Availability::State::available, "127.0.0.1:8080"};
        languageModel.script = {FakeLanguageModel::text("Your agents are idle.")};
        const int checks = languageModel.checks;
        assistant->send(QStringLiteral("What are my agents doing?"));
        waitUntilAnswered();
        EXPECT_EQ(languageModel.checks, checks + 1);
        ASSERT_EQ(languageModel.completions.size(), 1);
        EXPECT_EQ(answer(1), "Your agents are idle.");
        EXPECT_EQ(assistant->unavailableReason(), std::nullopt);

        // Once it answers, questions go straight to it, without a check each.
        languageModel.script = {FakeLanguageModel::text("Done.")};
        assistant->send(QStringLiteral("Thanks"));
        waitUntilAnswered();
        EXPECT_EQ(languageModel.checks, checks + 1);
        EXPECT_EQ(answer(2), "Done.");
        ASSERT_EQ(assistant->turns().count(), 3);
    }
}

TEST_F(AssistantTest, OpeningForgetsAConversationIdleForTenMinutes)
{
    open();
    languageModel.script = {FakeLanguageModel::text("one")};
    assistant->send(QStringLiteral("first"));
    waitUntilAnswered();
    ASSERT_TRUE(assistant->hasSession());

    fakes.clock().current = fakes.clock().current.addSecs(599);
    assistant->setPrompt("typed");
    open();
    EXPECT_EQ(assistant->prompt(), "");
    EXPECT_EQ(assistant->turns().count(), 1);
    EXPECT_TRUE(assistant->hasSession());

    fakes.clock().current = fakes.clock().current.addSecs(1);
    open();
    EXPECT_EQ(assistant->turns().count(), 0);
    EXPECT_FALSE(assistant->hasSession());
}

// "New conversation" and closing the panel end the question in flight at once: its request goes
// with its context, Ask Buddy stops thinking, and the next question is taken straight away, in a
// conversation that holds nothing of the cancelled one.
TEST_F(AssistantTest, StartingOverOrClosingCancelsTheQuestionInFlight)
{
    const struct {
        const char* what;
        bool startOver;
        int turnsAfter;
        const char* answerAfter;
        qsizetype nextMessages; // instructions, then the conversation the next question sees
    } cases[] = {
        {"new conversation", true, 0, "<no turn>", 2},
        {"panel closed", false, 1, Assistant::stoppedAnswer, 2},
    };
    for (const auto& c : cases) {
        assistant->startOver();
        open();
        languageModel.completions.clear();
        assistant->send(QStringLiteral("slow question"));
        ASSERT_EQ(languageModel.held.size(), 1) << c.what;
        assistant->setPrompt("kept");
        if (c.startOver)
            assistant->startOver();
        else
            assistant->panelClosed();
        EXPECT_EQ(assistant->turns().count(), c.turnsAfter) << c.what;
        EXPECT_EQ(answer(0), QString::fromUtf8(c.answerAfter)) << c.what;
        EXPECT_EQ(assistant->prompt(), "kept") << c.what;
        EXPECT_FALSE(assistant->isResponding()) << c.what;
        EXPECT_FALSE(buddy->isThinking()) << c.what;
        EXPECT_FALSE(languageModel.completions[0].context) << c.what << ": the request still has a caller";

        // A late answer finds nobody; the next question is taken at once.
        languageModel.answer(0, FakeLanguageModel::text("late"));
        EXPECT_EQ(answer(0), QString::fromUtf8(c.answerAfter)) << c.what;
        languageModel.script = {FakeLanguageModel::text("fresh")};
        assistant->send(QStringLiteral("again"));
        ASSERT_EQ(languageModel.completions.size(), 2) << c.what;
        EXPECT_EQ(languageModel.completions[1].messages.size(), c.nextMessages) << c.what;
        EXPECT_EQ(languageModel.completions[1].messages.last().content, "again") << c.what;
        waitUntilAnswered();
        EXPECT_EQ(answer(c.turnsAfter), "fresh") << c.what;
        languageModel.held.clear();
    }

    // Closing with nothing in flight leaves the conversation as it is.
    const qsizetype turns = assistant->turns().count();
    assistant->panelClosed();
    EXPECT_EQ(assistant->turns().count(), turns);
    EXPECT_EQ(answer(int(turns) - 1), "fresh");
}

} // namespace
