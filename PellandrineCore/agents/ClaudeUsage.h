#pragma once

#include "TokenUsage.h"
#include "UsageBlock.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QJsonObject>
#include <QtCore/QList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

class QTimeZone;

namespace pellandrine {

// The rules of Claude Code token usage: which log line counts as a reply, how many tokens it is
// charged with, and where the running 5-hour block starts.
namespace ClaudeUsage {

// Seconds in one usage block.
inline constexpr qint64 blockDuration = 18000;
// A line is decoded only when its raw bytes hold this: the quoted key of the usage object.
inline constexpr QByteArrayView usageMarker = "\"usage\"";

// The reply a decoded log line carries: an "assistant" line itself, or the subagent reply that a
// "progress" line repeats as data.message (an "assistant" object with its own message id,
// requestId and usage; dated by its own timestamp, else by the line's). Claude Code writes every
// subagent reply there, also when the subagent's own log is missing. Nothing for other lines.
[[nodiscard]] std::optional<QJsonObject> replyOf(const QJsonObject& line);

// The use of one decoded log line: a reply (replyOf) with message.usage and a readable timestamp,
// charged with input + output + cache-creation tokens (cache reads are free).
[[nodiscard]] std::optional<TokenUsage> tokenUsage(const QJsonObject& line);

// What one reply is known by: Claude Code writes a line per content block of a reply, and an early
// streaming line, all with the same message.id and top-level requestId. Empty when the line has
// no message.id: such a line counts on its own. A subagent reply repeated in a progress line has
// the key of the reply in the subagent's own log, so it counts once.
[[nodiscard]] QByteArray replyKey(const QJsonObject& line);
[[nodiscard]] QByteArray replyKey(QByteArrayView messageID, std::optional<QByteArrayView> requestID);

// One usage field as a count: its integer part. Values that cannot be a token count (negative,
// 2^53 and above, not finite) count 0, so no line can make a total negative or overflow it.
[[nodiscard]] qint64 tokenCount(double value);
// a + b, held at the largest count instead of wrapping.
[[nodiscard]] qint64 addTokens(qint64 a, qint64 b);

// The block running at `now`, or nothing when the last block has ended or there are no uses.
// Blocks chain from the oldest use: a use at or after the running block's end starts a new block
// at the start of its local hour in `zone`.
[[nodiscard]] std::optional<UsageBlock> currentBlock(const QList<TokenUsage>& uses, const QDateTime& now,
                                                     const QTimeZone& zone);
// The same over (milliseconds since 1970 UTC, tokens) pairs, which it sorts: what the scanner keeps.
[[nodiscard]] std::optional<UsageBlock> currentBlock(std::span<std::pair<qint64, qint64>> uses, qint64 nowMSecs,
                                                     const QTimeZone& zone);

// The start of the local clock hour in `zone` that holds `msecs`. Works on the instant, so the
// repeated hour when clocks go back and half-hour zones both come out right.
[[nodiscard]] qint64 hourStart(qint64 msecs, const QTimeZone& zone);

} // namespace ClaudeUsage

} // namespace pellandrine
