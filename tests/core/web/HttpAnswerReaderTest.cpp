/*
 * Runs canned byte streams through an HttpAnswerReader and compares the outcome, status, body and
 * Location it ends with. A helper plays the connection: it cuts the stream into steps, passes over
 * the stop after the head and reports the close, so a table row needs only the bytes and the
 * expected end. The table test then builds a WebAttempt from what was read and checks the sentence
 * too, which ties the reader to the wording. The second test calls the reader directly, because it
 * needs a body callback that refuses data.
 */
#include <PellandrineCore/web/HttpAnswerReader.h>

#include <gtest/gtest.h>

#include <optional>

using namespace pellandrine;

namespace {

// What the reader reported once the stream was used up. An empty outcome means that it was still
// waiting for bytes.
struct HttpAnswerRead {
    std::optional<WebOutcome> outcome;
    int status = 0;
    QByteArray body;
    QByteArray location;
};

// Feeds `stream` to a reader `step` bytes at a time, as a connection brings them, then tells it
// of the close when the peer closes; a head read is passed over as a client that follows no
// redirect does.
HttpAnswerRead httpAnswerReadAll(const QByteArray& stream, qint64 maxBody, bool noBody, bool closes, qsizetype step)
{
    using Progress = HttpAnswerReader::Progress;
    HttpAnswerReader reader(maxBody, noBody);
    HttpAnswerRead read;
    // Returning true tells the reader that the piece was kept; the last test shows what false
    // does. The capture is by reference, so all pieces of one answer gather in the same body.
    const auto take = [&read](const QByteArray& piece) {
        read.body += piece;
        return true;
    };
    // Starts as more so that the loop runs at all. An empty stream never reaches read(), and only
    // the close can then settle it.
    Progress progress = Progress::more;
    // Stops at over, so later steps are not fed to a finished reader. The last step may be
    // shorter, since mid() stops at the end of the stream.
    for (qsizetype at = 0; at < stream.size() && progress != Progress::over; at += step) {
        progress = reader.read(stream.mid(at, step), take);
        // The reader returns at the end of a head and keeps the bytes that came behind it. The
        // empty read lets it go on with those; without it, a stream delivered in one step would
        // end here with its body never handed on.
        while (progress == Progress::head)
            progress = reader.read({}, take);
    }
    // Called even when the answer is already over, so the reader must keep an outcome it has
    // settled. For one still waiting, the close decides: a body without a length becomes complete,
    // while 5 bytes of an announced 10 become brokenOff.
    if (closes)
        reader.closed();
    // Taken after the close, which may be what sets the outcome.
    read.outcome = reader.outcome();
    read.status = reader.status();
    read.location = reader.location();
    return read;
}

// Only the status line: a case adds its own headers and the blank line that ends the head.
const QByteArray kHttpOk = "HTTP/1.1 200 OK\r\n";
// Ends with the blank line, so cases append chunks directly. It is built from kHttpOk and must
// stay below it, as globals in a file are initialised in order.
const QByteArray kHttpChunked = kHttpOk + "Transfer-Encoding: chunked\r\n\r\n";

// Every answer a service may send, good and broken, with what the client makes of it and the
// sentence the user then reads; each is read whole and byte by byte, which must agree.
TEST(HttpAnswerReaderTest, AnswersGoodAndBrokenEndInTheOutcomeTheUserReads)
{
    // The filler value alone is maxHead bytes long, so the status line and the header's name push
    // the head over the bound.
    const QByteArray longHead = kHttpOk + "X-Filler: " + QByteArray(HttpAnswerReader::maxHead, 'a') + "\r\n\r\n";
    // A valid digit followed by spaces and no line end, maxLine + 11 bytes in all. The case
    // expects unreadable and not brokenOff, so the reader has to give up at its limit without
    // waiting for the close.
    const QByteArray longSizeLine = kHttpChunked + "1" + QByteArray(HttpAnswerReader::maxLine + 10, ' ');
    const struct {
        const char* name;
        QByteArray stream;
        std::optional<WebOutcome> outcome; // none: the reader still waits
        // Stays 0 until the whole head has been read: "closed within the head" expects 0 although
        // its status line says 200.
        int status;
        // What was handed on, for an answer that is whole or still coming; a failed one's body is
        // dropped by every caller, whatever part of it came.
        QByteArray body;
        // Empty for a success, and not looked at while there is no outcome.
        const char* words; // as "The service" is told
        // False leaves the connection open, which proves that the answer ended by itself, as a 204
        // does, or that the reader is really still waiting.
        bool closes = true;
        // True for the answer to a HEAD request: its Content-Length of 100 is neither waited for
        // nor held against the bound of 16.
        bool noBody = false;
    } cases[] = {
        // Sizes.
        {"its length", kHttpOk + "Content-Length: 5\r\n\r\nhello", WebOutcome::complete, 200, "hello", ""},
        {"bytes past its length are no answer's", kHttpOk + "Content-Length: 5\r\n\r\nhelloEXTRA",
         WebOutcome::complete, 200, "hello", ""},
        {"to the close", kHttpOk + "\r\nhello", WebOutcome::complete, 200, "hello", ""},
        {"announced beyond the bound", kHttpOk + "Content-Length: 100\r\n\r\n", WebOutcome::tooLarge, 200, "",
         "The service sent an answer that is too large.", false},
        {"beyond the bound to the close", kHttpOk + "\r\n" + QByteArray(20, 'x'), WebOutcome::tooLarge, 200,
         "", "The service sent an answer that is too large."},
        {"exactly the bound", kHttpOk + "Content-Length: 16\r\n\r\n" + QByteArray(16, 'y'), WebOutcome::complete,
         200, QByteArray(16, 'y'), ""},
        // Lengths.
        {"two lengths that differ", kHttpOk + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello",
         WebOutcome::unreadable, 200, "", "The service sent an answer that cannot be read."},
        {"the same length twice", kHttpOk + "Content-Length: 2\r\ncontent-length: 2\r\n\r\nok", WebOutcome::complete,
         200, "ok", ""},
        {"a negative length", kHttpOk + "Content-Length: -1\r\n\r\nhello", WebOutcome::unreadable, 200, "",
         "The service sent an answer that cannot be read."},
        {"a length with a sign", kHttpOk + "Content-Length: +5\r\n\r\nhello", WebOutcome::unreadable, 200, "",
         "The service sent an answer that cannot be read."},
        {"a length of words", kHttpOk + "Content-Length: five\r\n\r\nhello", WebOutcome::unreadable, 200, "",
         "The service sent an answer that cannot be read."},
        // Chunk framing.
        {"chunks, an extension and a trailer",
         kHttpChunked + "5\r\nhello\r\n6;name=value\r\n world\r\n0\r\nX-Checksum: 1\r\n\r\n", WebOutcome::complete,
         200, "hello world", ""},
        {"chunk data past its size line", kHttpChunked + "5\r\n{\"a\":1}XXXXX\r\n0\r\n\r\n", WebOutcome::unreadable,
         200, "", "The service sent an answer that cannot be read."},
        {"a chunk ended by a bare line feed", kHttpChunked + "5\r\nhello\n0\r\n\r\n", WebOutcome::unreadable, 200,
         "", "The service sent an answer that cannot be read."},
        {"a chunk size that is no number", kHttpChunked + "zz\r\nhello\r\n0\r\n\r\n", WebOutcome::unreadable, 200, "",
         "The service sent an answer that cannot be read."},
        {"a chunk size in 0x form", kHttpChunked + "0x5\r\nhello\r\n0\r\n\r\n", WebOutcome::unreadable, 200, "",
         "The service sent an answer that cannot be read."},
        {"a chunk size line without end", longSizeLine, WebOutcome::unreadable, 200, "",
         "The service sent an answer that cannot be read."},
        {"chunks beyond the bound", kHttpChunked + "a\r\n0123456789\r\na\r\n0123456789\r\n0\r\n\r\n",
         WebOutcome::tooLarge, 200, "", "The service sent an answer that is too large."},
        {"closed before the last chunk", kHttpChunked + "5\r\nhello\r\n", WebOutcome::brokenOff, 200, "",
         "The service broke off its answer."},
        {"chunked wins over a length", kHttpOk + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
         WebOutcome::complete, 200, "ok", ""},
        // Header limits and what is no answer at all.
        {"a head beyond its bound", longHead, WebOutcome::tooLarge, 0, "",
         "The service sent an answer that is too large."},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", WebOutcome::unreadable, 0, "",
         "The service sent an answer that cannot be read."},
        {"a status of letters", "HTTP/1.1 2x0 OK\r\n\r\n", WebOutcome::unreadable, 0, "",
         "The service sent an answer that cannot be read."},
        {"a status of four digits", "HTTP/1.1 2000 OK\r\n\r\n", WebOutcome::unreadable, 0, "",
         "The service sent an answer that cannot be read."},
        {"a status without a reason", "HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok", WebOutcome::complete, 200, "ok",
         ""},
        // Interim answers and statuses.
        {"100 Continue first", "HTTP/1.1 100 Continue\r\n\r\n" + kHttpOk + "Content-Length: 2\r\n\r\nok",
         WebOutcome::complete, 200, "ok", ""},
        {"an error status", "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\n\r\nbusy", WebOutcome::complete,
         503, "busy", "The service is not available for now (HTTP 503)."},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", WebOutcome::complete, 204, "", "", false},
        {"the head of a HEAD request", kHttpOk + "Content-Length: 100\r\n\r\n", WebOutcome::complete, 200, "", "",
         false, true},
        // Redirects: reported with where they lead (a client that follows them reads the Location).
        {"a redirect", "HTTP/1.1 302 Found\r\nLocation: https://example.org/a\r\nContent-Length: 0\r\n\r\n",
         WebOutcome::complete, 302, "",
         "The service sent the request on to another address, which is not followed (HTTP 302).", false},
        // Early close.
        {"closed before a byte", "", WebOutcome::brokenOff, 0, "",
         "The service closed the connection without answering."},
        {"closed within the head", kHttpOk + "Content-Le", WebOutcome::brokenOff, 0, "",
         "The service closed the connection without answering."},
        {"closed within the body", kHttpOk + "Content-Length: 10\r\n\r\nhello", WebOutcome::brokenOff, 200, "",
         "The service broke off its answer."},
        {"stalled within the body", kHttpOk + "Content-Length: 10\r\n\r\nhello", std::nullopt, 200, "hello", "",
         false},
    };
    for (const auto& c : cases) {
        // The first step brings everything in a single read; the second splits each line end,
        // chunk size and header between reads. The cast gives both list entries the same type,
        // which the loop needs.
        for (const qsizetype step : {c.stream.size() + 1, qsizetype(1)}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << step << " bytes at a time");
            // The bound of 16 is what the table's sizes are chosen around: 16 bytes pass, 20 bytes
            // fail, and two chunks of 10 fail only together.
            const HttpAnswerRead read = httpAnswerReadAll(c.stream, 16, c.noBody, c.closes, step);
            EXPECT_EQ(read.outcome, c.outcome);
            EXPECT_EQ(read.status, c.status);
            if (!read.outcome || *read.outcome == WebOutcome::complete) {
                // The stalled case has no outcome and still expects "hello": body bytes are handed
                // on as they come, not held back until the answer is whole.
                EXPECT_EQ(read.body, c.body);
            }
            if (read.outcome) {
                // The reader calls a redirect complete; answered() is what weighs the status and
                // Location together. So the 302 case ends as complete here and still gets the
                // sentence about an address that is not followed.
                const WebAttempt attempt = *read.outcome == WebOutcome::complete
                    ? WebAttempt::answered(read.status, read.location)
                    : WebAttempt{*read.outcome, read.status, {}};
                EXPECT_EQ(attempt.sentence("The service"), QString(c.words));
            }
        }
    }
    // A relative Location comes back as it was sent, not resolved against an address. Steps of 4
    // bytes cut through the header's name and value.
    EXPECT_EQ(httpAnswerReadAll("HTTP/1.1 301 Moved\r\nLocation: /elsewhere\r\n\r\n", 16, false, true, 4).location,
              "/elsewhere");
}

// A body the caller cannot store ends the answer there, and nothing more is handed on.
TEST(HttpAnswerReaderTest, ABodyThatCannotBeStoredEndsTheAnswer)
{
    HttpAnswerReader reader(1024);
    int pieces = 0;
    // Keeps the first piece and refuses the second: the count is 1 on the first call, which is
    // below 2, and 2 on the next.
    const auto refuse = [&pieces](const QByteArray&) { return ++pieces < 2; };
    auto progress = reader.read(kHttpChunked + "2\r\nok\r\n", refuse);
    while (progress == HttpAnswerReader::Progress::head)
        progress = reader.read({}, refuse);
    // One chunk was kept and no last chunk has come, so the answer is still open.
    EXPECT_EQ(progress, HttpAnswerReader::Progress::more);
    // The first "no" is refused, which must end the answer at once, although another chunk and a
    // proper last chunk are in the same read.
    EXPECT_EQ(reader.read("2\r\nno\r\n2\r\nno\r\n0\r\n\r\n", refuse), HttpAnswerReader::Progress::over);
    // One piece kept and one refused; a 3 would mean that the reader went on after the refusal.
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(reader.outcome(), WebOutcome::notStored);
    // The reader knows only that storing failed. The reason is the caller's to add, and the
    // sentence puts it after the colon.
    EXPECT_EQ(WebAttempt({WebOutcome::notStored, reader.status(), "No space left on device"}).sentence("The update site"),
              "The update site sent an answer that could not be saved: No space left on device");
}

} // namespace
