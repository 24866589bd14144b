#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pellandrine {

// What became of one request to a web service. Every client (chat, translation, weather, feeds,
// site icons, updates) ends its requests in one of these, and the user reads each one in the same
// words wherever it shows (WebAttempt).
enum class WebOutcome {
    // A whole answer came, of whatever status.
    complete,
    // No connection: nothing listens there, no such host, no route, a TLS handshake that failed.
    unreachable,
    // The connection came, but the certificate the service showed is not trusted (expired, for
    // another host, signed by no authority we know): nothing was sent.
    certificateRefused,
    // The answer did not come whole within its time.
    tooSlow,
    // The answer, its head or its body, is larger than any the caller takes.
    tooLarge,
    // What came is not an answer the client can read: a broken status line, length or chunk, or a
    // body that is not what the service sends.
    unreadable,
    // The connection closed before the answer was whole.
    brokenOff,
    // The service sent the request on to an address it named, which is not followed. A 3xx answer
    // that names none (or a 304) is a complete answer of that status.
    redirectRefused,
    // The body could not be stored where it was to go (a full disk).
    notStored,
};

// One request's end as the user is told it: the outcome, the answer's status (0 when none came)
// and, for a connection that failed or a body not stored, the system's own words.
struct WebAttempt {
    WebOutcome outcome = WebOutcome::complete;
    int status = 0;
    QString detail;

    friend bool operator==(const WebAttempt&, const WebAttempt&) = default;

    // A whole answer of `status` that was not followed further: a redirect (301, 302, 303, 307,
    // 308) that names where to go is a refused one; any other answer is complete as it came.
    [[nodiscard]] static WebAttempt answered(int status, const QByteArray& location);

    // A whole answer with a status of success.
    [[nodiscard]] bool succeeded() const { return outcome == WebOutcome::complete && status >= 200 && status < 300; }

    // One sentence for a panel, a banner or a log line, with `service` as its subject ("The
    // translation service"); empty for a success. An answer of another status than success says
    // what kind of answer it was, with its status; an unreachable one ends in the system's words.
    [[nodiscard]] QString sentence(const QString& service) const;
    // A few words for a tile, where a sentence does not fit ("Offline", "Server error 500"); the
    // same outcome in the same words as the sentence, at most 16 characters, status included, so
    // the narrowest tile shows it whole. Empty for a success.
    [[nodiscard]] QString label() const;
};

} // namespace pellandrine
