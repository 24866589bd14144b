/*
 * Turns decoded JSON log lines into dated token counts and finds the 5-hour block running at a
 * given moment. A line first goes through replyOf, and tokenUsage and replyKey both work on the
 * object it returns, so a repeated reply is charged and keyed like a direct one. currentBlock then
 * takes the dates and counts, puts them in time order, chains blocks forward and totals the last
 * one. No state is kept between calls. Repeated replies are not filtered out here: a caller has to
 * do that by key before currentBlock, which counts every pair inside the block as one reply.
 */
#include "ClaudeUsage.h"

#include "ISODate.h"

#include <QtCore/QJsonValue>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellandrine {

namespace {

// 2^53: above it a double no longer holds every integer, and no reply comes near it.
constexpr double kMaxTokenCount = 9007199254740992.0;
constexpr qint64 kMSecsPerHour = 3600000;

// A field that is missing or not a JSON number counts 0, so one odd field does not discard the
// rest of the line.
qint64 countAt(const QJsonObject& usage, QLatin1String key)
{
    const QJsonValue value = usage.value(key);
    return value.isDouble() ? ClaudeUsage::tokenCount(value.toDouble()) : 0;
}

// Rounds down where C++ division rounds towards zero: for a = -1 and b = 3600000 the quotient is
// 0, the remainder is not 0 and the signs differ, so the result is -1. Without this, times before
// 1970 would land in the following hour.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

} // namespace

std::optional<QJsonObject> ClaudeUsage::replyOf(const QJsonObject& line)
{
    const QJsonValue type = line.value(QLatin1String("type"));
    if (type == QLatin1String("assistant"))
        return line;
    if (type != QLatin1String("progress"))
        return std::nullopt;
    const QJsonValue repeated = line.value(QLatin1String("data")).toObject().value(QLatin1String("message"));
    if (!repeated.isObject())
        return std::nullopt;
    QJsonObject reply = repeated.toObject();
    if (reply.value(QLatin1String("type")) != QLatin1String("assistant"))
        return std::nullopt;
    // Only an absent timestamp is filled in; one of the wrong type stays, and tokenUsage then
    // rejects the reply.
    if (!reply.contains(QLatin1String("timestamp")) && line.contains(QLatin1String("timestamp")))
        reply.insert(QLatin1String("timestamp"), line.value(QLatin1String("timestamp")));
    return reply;
}

std::optional<TokenUsage> ClaudeUsage::tokenUsage(const QJsonObject& logLine)
{
    const std::optional<QJsonObject> reply = replyOf(logLine);
    if (!reply)
        return std::nullopt;
    const QJsonObject& line = *reply;
    const QJsonValue message = line.value(QLatin1String("message"));
    if (!message.isObject())
        return std::nullopt;
    const QJsonValue usage = message.toObject().value(QLatin1String("usage"));
    if (!usage.isObject())
        return std::nullopt;
    const QJsonValue timestamp = line.value(QLatin1String("timestamp"));
    if (!timestamp.isString())
        return std::nullopt;
    const std::optional<QDateTime> date = ISODate::parse(timestamp.toString());
    if (!date)
        return std::nullopt;
    const QJsonObject fields = usage.toObject();
    // Each count is below 2^53, so these three cannot reach the limit in addTokens. A usage object
    // with none of the fields still gives a use, of 0 tokens.
    const qint64 tokens =
        addTokens(addTokens(countAt(fields, QLatin1String("input_tokens")), countAt(fields, QLatin1String("output_tokens"))),
                  countAt(fields, QLatin1String("cache_creation_input_tokens")));
    return TokenUsage{*date, tokens};
}

QByteArray ClaudeUsage::replyKey(const QJsonObject& logLine)
{
    const QJsonObject line = replyOf(logLine).value_or(QJsonObject());
    const QJsonValue id = line.value(QLatin1String("message")).toObject().value(QLatin1String("id"));
    if (!id.isString())
        return {};
    const QJsonValue request = line.value(QLatin1String("requestId"));
    // Needs a name of its own: the view passed below points into these bytes until the key is
    // built.
    const QByteArray requestBytes = request.toString().toUtf8();
    return replyKey(id.toString().toUtf8(),
                    request.isString() ? std::optional<QByteArrayView>(requestBytes) : std::nullopt);
}

QByteArray ClaudeUsage::replyKey(QByteArrayView messageID, std::optional<QByteArrayView> requestID)
{
    // The id's length first, so no pair of texts can spell another pair's key, and a marker that
    // tells "no requestId" from an empty one.
    QByteArray key = QByteArray::number(messageID.size());
    key.reserve(key.size() + messageID.size() + (requestID ? requestID->size() : 0) + 2);
    // Id "ab" with request "c" gives "2:abrc", with an empty request "2:abr", and with none
    // "2:ab-".
    key.append(':').append(messageID);
    if (requestID)
        key.append('r').append(*requestID);
    else
        key.append('-');
    return key;
}

qint64 ClaudeUsage::tokenCount(double value)
{
    // Written so that NaN fails too.
    if (!(value >= 0 && value < kMaxTokenCount))
        return 0;
    // The range check above must come first, as converting a double that qint64 cannot hold is
    // undefined.
    return qint64(std::trunc(value));
}

qint64 ClaudeUsage::addTokens(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // A sum overflows only when both terms have the same sign, so the sign of b alone tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

qint64 ClaudeUsage::hourStart(qint64 msecs, const QTimeZone& zone)
{
    const qint64 offset = qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()))) * 1000;
    // Shifts to local time, rounds down to the hour and shifts back. At +5:30 (19800000), 6000000
    // becomes 25800000, rounds to 25200000 and returns 5400000, which is 07:00 local time.
    return floorDiv(msecs + offset, kMSecsPerHour) * kMSecsPerHour - offset;
}

std::optional<UsageBlock> ClaudeUsage::currentBlock(const QList<TokenUsage>& uses, const QDateTime& now,
                                                    const QTimeZone& zone)
{
    std::vector<std::pair<qint64, qint64>> stamps;
    stamps.reserve(size_t(uses.size()));
    for (const TokenUsage& use : uses)
        stamps.emplace_back(use.date.toMSecsSinceEpoch(), use.tokens);
    return currentBlock(stamps, now.toMSecsSinceEpoch(), zone);
}

std::optional<UsageBlock> ClaudeUsage::currentBlock(std::span<std::pair<qint64, qint64>> uses, qint64 nowMSecs,
                                                    const QTimeZone& zone)
{
    if (uses.empty())
        return std::nullopt;
    // A caller that keeps its uses in order between calls pays one pass here, not a sort.
    const auto earlier = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Sorting reorders the caller's own storage; the QList overload passes a copy instead.
    if (!std::is_sorted(uses.begin(), uses.end(), earlier))
        std::sort(uses.begin(), uses.end(), earlier);
    constexpr qint64 duration = blockDuration * 1000;
    // Only uses up to `now` chain: a line dated later (a skewed clock, a damaged line) would
    // otherwise open a block that has not begun and hide the one that is running.
    const auto past = std::upper_bound(uses.begin(), uses.end(), nowMSecs,
                                       [](qint64 at, const auto& use) { return at < use.first; });
    std::optional<qint64> start;
    for (auto it = uses.begin(); it != past; ++it) {
        // In UTC, a use at 09:20 opens a block from 09:00 to 14:00; one at 13:50 stays in it, and
        // one at 14:10 opens the next at 14:00.
        if (!start || it->first >= *start + duration)
            start = hourStart(it->first, zone);
    }
    if (!start)
        return std::nullopt;
    const qint64 end = *start + duration;
    // The end is exclusive: at exactly `end` the block is over.
    if (nowMSecs >= end)
        return std::nullopt;
    UsageBlock block;
    block.start = QDateTime::fromMSecsSinceEpoch(*start, QTimeZone::utc());
    block.end = QDateTime::fromMSecsSinceEpoch(end, QTimeZone::utc());
    // The uses are sorted: the block's own are a run from the first at or after its start.
    auto first = std::lower_bound(uses.begin(), uses.end(), *start,
                                  [](const auto& use, qint64 at) { return use.first < at; });
    for (auto it = first; it != past; ++it) {
        block.tokens = addTokens(block.tokens, it->second);
        ++block.replies;
    }
    return block;
}

} // namespace pellandrine
