#pragma once

#include "WebOutcome.h"

#include <QtCore/QByteArray>

#include <functional>
#include <optional>

namespace pellandrine {

// Reads one HTTP/1.1 answer from the bytes of a connection, in whatever pieces they come: its head
// (interim 1xx answers skipped), then a body sized by Content-Length, chunked, or running to the
// close. It holds no more than one piece and an unfinished line, hands the body on as it comes,
// and ends the answer the moment it breaks a rule or its bound: a web client (WebTransfer) tells
// its user what became of a request from here alone.
class HttpAnswerReader {
public:
    // A head, or a chunk's size line, longer than these is no answer of a web service.
    static constexpr qsizetype maxHead = 64 * 1024;
    static constexpr qsizetype maxLine = 4 * 1024;

    enum class Progress {
        // More bytes are needed.
        more,
        // The final head was just read (status(), location()); read() again goes on with the body.
        head,
        // The answer is over; outcome() says how.
        over,
    };
    // Takes each piece of the body; false ends the answer as not stored.
    using Take = std::function<bool(const QByteArray& piece)>;

    // `maxBody`: the largest body taken, an announced length included. `noBody`: the answer to a
    // HEAD request, which has a head only.
    explicit HttpAnswerReader(qint64 maxBody, bool noBody = false);

    // Reads `bytes` after what came before, up to the end of the final head, the end of the
    // answer, or the end of what there is.
    Progress read(const QByteArray& bytes, const Take& take);
    // The connection closed: the answer is over, whole only when its body runs to the close.
    void closed();

    // The final answer's status; 0 before its head was read.
    [[nodiscard]] int status() const { return m_status; }
    // Its Location header, as sent.
    [[nodiscard]] const QByteArray& location() const { return m_location; }
    // Nothing until the answer is over.
    [[nodiscard]] std::optional<WebOutcome> outcome() const { return m_outcome; }
    // The body's bytes taken so far.
    [[nodiscard]] qint64 taken() const { return m_taken; }

private:
    enum class Stage { head, sized, chunkSize, chunkData, chunkEnd, trailer, untilClose, over };

    Progress readHead();
    // Reads one line ending in CRLF; nothing while it is incomplete (or too long: then over).
    std::optional<QByteArray> line();
    bool pass(const QByteArray& piece, const Take& take);
    Progress end(WebOutcome outcome);

    qint64 m_maxBody;
    bool m_noBody;
    QByteArray m_pending;
    Stage m_stage = Stage::head;
    int m_status = 0;
    QByteArray m_location;
    qint64 m_left = 0;
    qint64 m_taken = 0;
    std::optional<WebOutcome> m_outcome;
};

} // namespace pellandrine
