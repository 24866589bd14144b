#include "support/FakeSystemLog.h"
#include "support/FakeWebServer.h"

#include "platform/linux/ServiceClient.h"

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using ServiceReply = FakeWebServer::Reply;
using ServiceFailure = pellandrine::WebOutcome;

namespace {

constexpr ServiceClient::Limits kServiceClientShort{400ms, 64 * 1024};

struct ServiceClientTest : testing::Test {
    FakeWebServer server;
    FakeSystemLog log;
    ServiceClient client{QStringLiteral("The stand-in"), &log};
    QObject context;

    // Asks once and waits for the one answer; `elapsed` is how long it took.
    ServiceClient::Result ask(const QUrl& url, ServiceClient::Limits limits = kServiceClientShort)
    {
        std::optional<ServiceClient::Result> result;
        int answers = 0;
        QElapsedTimer clock;
        clock.start();
        client.postJson(url, R"({"q":"hi"})", limits, &context, [&](ServiceClient::Result r) {
            result = std::move(r);
            ++answers;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        elapsed = clock.elapsed();
        // Nothing comes twice, and nothing is left running.
        QTest::qWait(20);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(client.inFlight(), 0);
        return result.value_or(ServiceClient::Failure{{ServiceFailure::unreachable, 0, {}}, "(no answer)"});
    }

    qint64 elapsed = 0;
};

// Every way a server can misbehave ends within the deadline (plus a little), with a failure that
// names what went wrong and, for a misbehaving server, one line in the log.
TEST_F(ServiceClientTest, BrokenServersEndWithinTheDeadlineAndTheBound)
{
    FakeWebServer elsewhere;
    elsewhere.setHandler([](const QString&) { return ServiceReply{200, R"({"translatedText":"leaked"})"}; });
    const struct {
        const char* what;
        std::optional<ServiceReply> reply; // none: held, never answered
        ServiceFailure kind;
        const char* description;
    } cases[] = {
        {"never answers", std::nullopt, ServiceFailure::tooSlow, "The stand-in did not answer in time."},
        // A byte every 50 ms never lets an inactivity limit fire; the whole deadline does.
        {"trickles", ServiceReply{200, QByteArray(200, 'x'), {}, std::nullopt, false, 50ms}, ServiceFailure::tooSlow,
         "The stand-in did not answer in time."},
        {"announces 100 MB", ServiceReply{200, "{", {}, 100 * 1024 * 1024}, ServiceFailure::tooLarge,
         "The stand-in sent an answer that is too large."},
        {"streams 100 MB", ServiceReply{200, "{", {}, std::nullopt, false, 0ms, 100 * 1024 * 1024}, ServiceFailure::tooLarge,
         "The stand-in sent an answer that is too large."},
        {"streams without end", ServiceReply{200, "{", {}, std::nullopt, false, 0ms, -1}, ServiceFailure::tooLarge,
         "The stand-in sent an answer that is too large."},
        {"closes mid-answer", ServiceReply{200, R"({"translatedText":"hal)", {}, 4000, true}, ServiceFailure::brokenOff,
         "The stand-in broke off its answer."},
        // Its sizes lie: the data runs past the size line, and nothing after it can be trusted.
        {"breaks its chunks",
         ServiceReply{200, "5\r\n{\"a\":1}XXXXX\r\n0\r\n\r\n", "Transfer-Encoding: chunked\r\n"},
         ServiceFailure::unreadable, "The stand-in sent an answer that cannot be read."},
        {"redirects elsewhere",
         ServiceReply{307, {}, "Location: " + elsewhere.url().toString().toUtf8() + "/translate\r\n"}, ServiceFailure::redirectRefused,
         "The stand-in sent the request on to another address, which is not followed (HTTP 307)."},
    };
    for (const auto& c : cases) {
        server.setHandler([&](const QString&) { return c.reply; });
        const ServiceClient::Result result = ask(server.url());
        const auto* failure = std::get_if<ServiceClient::Failure>(&result);
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->attempt.outcome, c.kind) << c.what;
        EXPECT_EQ(failure->description, QString::fromUtf8(c.description)) << c.what;
        EXPECT_LT(elapsed, 2500) << c.what;
        EXPECT_TRUE(log.contains(failure->description)) << c.what;
        log.lines.clear();
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the redirect was followed";
}

// What a server says, error statuses and unreadable bodies included, goes to the caller whole;
// a server that is not running fails without a log line (it is the usual state of one never set up).
TEST_F(ServiceClientTest, AnswersOfAnyStatusComeWholeAndNothingListeningIsNotLogged)
{
    const struct {
        ServiceReply reply;
        int status;
    } cases[] = {
        {{200, "not json at all"}, 200},
        {{500, R"({"error":"boom"})"}, 500},
        {{200, QByteArray(64 * 1024, 'x')}, 200}, // exactly the bound
        {{200, QByteArray(100, 'y'), {}, std::nullopt, false, 1ms}, 200}, // a trickle within the deadline
    };
    for (const auto& c : cases) {
        server.setHandler([&](const QString&) { return c.reply; });
        const ServiceClient::Result result = ask(server.url(), {5s, 64 * 1024});
        const auto* response = std::get_if<ServiceClient::Response>(&result);
        ASSERT_TRUE(response) << c.reply.body.left(40).constData();
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->body, c.reply.body);
    }

    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const ServiceClient::Result result = ask(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
    ASSERT_TRUE(std::holds_alternative<ServiceClient::Failure>(result));
    const auto& refused = std::get<ServiceClient::Failure>(result);
    EXPECT_EQ(refused.attempt.outcome, ServiceFailure::unreachable);
    // The system's words say why, after the colon.
    EXPECT_EQ(refused.description, "The stand-in cannot be reached: Connection refused");
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
}

// A request ends when its caller goes, or at cancelAll (quit): no answer comes, and the other
// callers' requests are untouched until they are cancelled too.
TEST_F(ServiceClientTest, ContextGoneOrCancelAllEndsTheRequestWithoutAnAnswer)
{
    server.setHandler([](const QString&) { return std::nullopt; }); // held for ever
    const ServiceClient::Limits patient{10s, 64 * 1024};
    int answers = 0;
    auto leaving = std::make_unique<QObject>();
    client.get(server.url(), patient, leaving.get(), [&](ServiceClient::Result) { ++answers; });
    client.get(server.url(), patient, &context, [&](ServiceClient::Result) { ++answers; });
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(client.inFlight(), 2);

    leaving.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.inFlight() == 1; }, 2000));
    // Time for an answer to the receiver that left, which must not come.
    QTest::qWait(50);
    EXPECT_EQ(answers, 0);

    client.cancelAll();
    EXPECT_EQ(client.inFlight(), 0);
    // Time for answers that the cancel must stop.
    QTest::qWait(50);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(log.lines.isEmpty());
}

} // namespace
