#include <PellandrineCore/web/WebOutcome.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// Each way a request can end, in the sentence a panel shows and the few words a tile shows: the
// two say the same thing, a status's kind is told by its class, and no answer is told as a
// redirect unless it named where to go.
TEST(WebOutcomeTest, EachOutcomeHasOneWording)
{
    const struct {
        const char* name;
        WebAttempt attempt;
        const char* sentence;
        const char* label;
    } cases[] = {
        {"success", {WebOutcome::complete, 200, {}}, "", ""},
        {"no content", {WebOutcome::complete, 204, {}}, "", ""},
        {"refused connection", {WebOutcome::unreachable, 0, "Connection refused"},
         "The service cannot be reached: Connection refused", "Offline"},
        {"no such host, no words", {WebOutcome::unreachable, 0, {}}, "The service cannot be reached.", "Offline"},
        // The library's words about chains and host names are not the user's: the service was
        // reached, and not trusted.
        {"certificate refused", {WebOutcome::certificateRefused, 0, "The host name did not match any of the valid hosts"},
         "The service's certificate was refused.", "Cert refused"},
        {"time-out", {WebOutcome::tooSlow, 0, {}}, "The service did not answer in time.", "Timed out"},
        {"time-out within the body", {WebOutcome::tooSlow, 200, {}}, "The service did not answer in time.",
         "Timed out"},
        {"too large", {WebOutcome::tooLarge, 200, {}}, "The service sent an answer that is too large.",
         "Too large"},
        {"unreadable", {WebOutcome::unreadable, 200, {}}, "The service sent an answer that cannot be read.",
         "Unreadable"},
        {"closed before answering", {WebOutcome::brokenOff, 0, {}},
         "The service closed the connection without answering.", "No answer"},
        {"broken off", {WebOutcome::brokenOff, 200, {}}, "The service broke off its answer.", "Broke off"},
        {"not stored", {WebOutcome::notStored, 200, "No space left on device"},
         "The service sent an answer that could not be saved: No space left on device", "Not saved"},
        // Redirects: only one that names an address is one not followed.
        {"redirect not followed", {WebOutcome::redirectRefused, 301, {}},
         "The service sent the request on to another address, which is not followed (HTTP 301).",
         "Redirect 301"},
        {"redirect without an address", {WebOutcome::complete, 302, {}},
         "The service sent the request on without naming where (HTTP 302).", "No address 302"},
        {"not modified", {WebOutcome::complete, 304, {}},
         "The service answered \"not modified\" and sent nothing to show (HTTP 304).", "Unchanged 304"},
        {"multiple choices", {WebOutcome::complete, 300, {}},
         "The service sent the request on without naming where (HTTP 300).", "No address 300"},
        // Status classes, and the few statuses a user can act on.
        {"bad request", {WebOutcome::complete, 400, {}}, "The service refused the request (HTTP 400).", "Refused 400"},
        {"unauthorised", {WebOutcome::complete, 401, {}}, "The service denied access (HTTP 401).", "Denied 401"},
        {"forbidden", {WebOutcome::complete, 403, {}}, "The service denied access (HTTP 403).", "Denied 403"},
        {"not found", {WebOutcome::complete, 404, {}}, "The service does not have what was asked for (HTTP 404).",
         "Not found 404"},
        {"too many", {WebOutcome::complete, 429, {}}, "The service is asked too often (HTTP 429).",
         "Rate limit 429"},
        {"server error", {WebOutcome::complete, 500, {}}, "The service had a server error (HTTP 500).",
         "Server error 500"},
        {"bad gateway", {WebOutcome::complete, 502, {}}, "The service had a server error (HTTP 502).",
         "Server error 502"},
        {"unavailable", {WebOutcome::complete, 503, {}}, "The service is not available for now (HTTP 503).",
         "Unavailable 503"},
        {"a status no standard has", {WebOutcome::complete, 799, {}},
         "The service sent an unexpected answer (HTTP 799).", "Unexpected 799"},
        {"an interim status as the answer", {WebOutcome::complete, 101, {}},
         "The service sent an unexpected answer (HTTP 101).", "Unexpected 101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.attempt.sentence("The service"), QString::fromUtf8(c.sentence));
        EXPECT_EQ(c.attempt.label(), QString::fromUtf8(c.label));
        // A tile's few words fit the narrowest tile that shows them whole.
        EXPECT_LE(c.attempt.label().size(), 16);
    }
}

// A whole answer that was not followed: a redirect is refused only when it names where to go.
TEST(WebOutcomeTest, AnAnswerIsARefusedRedirectOnlyWithAnAddress)
{
    const struct {
        int status;
        QByteArray location;
        WebOutcome outcome;
    } cases[] = {
        {302, "https://example.org/", WebOutcome::redirectRefused},
        {307, "/elsewhere", WebOutcome::redirectRefused},
        {302, "", WebOutcome::complete},
        {301, "  ", WebOutcome::complete},
        {304, "https://example.org/", WebOutcome::complete},
        {200, "https://example.org/", WebOutcome::complete},
        {500, "", WebOutcome::complete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.location.constData());
        EXPECT_EQ(WebAttempt::answered(c.status, c.location), (WebAttempt{c.outcome, c.status, {}}));
    }
}

} // namespace
