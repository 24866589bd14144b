#include "ClaudeUsageScanner.h"

#include "ClaudeUsage.h"
#include "ISODate.h"
#include "LogFile.h"
#include "LogReader.h"

#include <QtCore/QHash>
#include <QtCore/QTimeZone>
#include <QtCore/QVarLengthArray>

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace pellandrine {

namespace {

constexpr qint64 kMSecsPerDay = 86400000;
constexpr size_t kPadding = simdjson::SIMDJSON_PADDING;

// One counting line as kept: when, how much, which file gave it and when it was read.
struct Line {
    qint64 msecs = 0;
    qint64 tokens = 0;
    quint64 sequence = 0;
    quint32 file = 0;
};

// One reply: the line that counts for it, and the largest line each file gave for it, so a file
// read again from its start can take back its own part and leave the others'.
struct Counted {
    Line counted;
    QVarLengthArray<Line, 1> byFile;

    void recount()
    {
        counted = byFile.front();
        for (const Line& line : byFile) {
            if (line.tokens > counted.tokens || (line.tokens == counted.tokens && line.sequence < counted.sequence))
                counted = line;
        }
    }
};

struct FileState {
    quint32 id = 0;
    qint64 offset = 0;
    quint64 device = 0;
    quint64 inode = 0;
};

// What a decoded line gave; the texts point into the parser and live until its next parse.
struct Parsed {
    qint64 msecs = 0;
    qint64 tokens = 0;
    std::optional<std::string_view> messageID;
    std::optional<std::string_view> requestID;
};

qint64 countOf(simdjson::dom::element value)
{
    double number = 0;
    if (!value.is_number() || value.get_double().get(number) != simdjson::SUCCESS)
        return 0;
    return ClaudeUsage::tokenCount(number);
}

std::optional<std::string_view> stringOf(const std::optional<simdjson::dom::element>& value)
{
    std::string_view text;
    if (!value || value->get_string().get(text) != simdjson::SUCCESS)
        return std::nullopt;
    return text;
}

// The rules of ClaudeUsage::tokenUsage and replyKey over simdjson's document. Fields are walked
// rather than looked up so that of a repeated key the last one wins, as with Qt's reader.
// `bytes` must be followed by simdjson's padding of readable memory.
std::optional<Parsed> parseCounting(simdjson::dom::parser& parser, const char* bytes, size_t length)
{
    simdjson::dom::element root;
    if (parser.parse(bytes, length, false).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    std::optional<simdjson::dom::element> type, message, requestID, timestamp;
    for (const simdjson::dom::key_value_pair field : object) {
        if (field.key == "type")
            type = field.value;
        else if (field.key == "message")
            message = field.value;
        else if (field.key == "requestId")
            requestID = field.value;
        else if (field.key == "timestamp")
            timestamp = field.value;
    }
    if (stringOf(type) != std::string_view("assistant"))
        return std::nullopt;
    simdjson::dom::object messageObject;
    if (!message || message->get_object().get(messageObject) != simdjson::SUCCESS)
        return std::nullopt;
    std::optional<simdjson::dom::element> usage, messageID;
    for (const simdjson::dom::key_value_pair field : messageObject) {
        if (field.key == "usage")
            usage = field.value;
        else if (field.key == "id")
            messageID = field.value;
    }
    simdjson::dom::object usageObject;
    if (!usage || usage->get_object().get(usageObject) != simdjson::SUCCESS)
        return std::nullopt;
    const std::optional<std::string_view> stamp = stringOf(timestamp);
    if (!stamp)
        return std::nullopt;
    const std::optional<qint64> msecs = ISODate::parseMSecs(QByteArrayView(stamp->data(), qsizetype(stamp->size())));
    if (!msecs)
        return std::nullopt;

    qint64 input = 0, output = 0, cacheCreation = 0;
    for (const simdjson::dom::key_value_pair field : usageObject) {
        if (field.key == "input_tokens")
            input = countOf(field.value);
        else if (field.key == "output_tokens")
            output = countOf(field.value);
        else if (field.key == "cache_creation_input_tokens")
            cacheCreation = countOf(field.value);
    }
    Parsed parsed;
    parsed.msecs = *msecs;
    parsed.tokens = ClaudeUsage::addTokens(ClaudeUsage::addTokens(input, output), cacheCreation);
    parsed.messageID = stringOf(messageID);
    parsed.requestID = stringOf(requestID);
    return parsed;
}

QByteArray keyOf(const Parsed& parsed)
{
    if (!parsed.messageID)
        return {};
    const auto view = [](std::string_view text) { return QByteArrayView(text.data(), qsizetype(text.size())); };
    return ClaudeUsage::replyKey(view(*parsed.messageID),
                                 parsed.requestID ? std::optional<QByteArrayView>(view(*parsed.requestID)) : std::nullopt);
}

} // namespace

struct ClaudeUsageScanner::State {
    qint64 maxLineBytes = 0;
    qint64 readBytes = 0;
    QHash<QString, FileState> files;
    QHash<QByteArray, Counted> replies;
    // Lines without a message id count each on their own.
    std::vector<Line> single;
    quint64 nextSequence = 0;
    quint32 nextFile = 0;
    simdjson::dom::parser parser;
    // The read buffer, kept between files and scans; `kPadding` bytes beyond what is read stay
    // readable for the parser.
    std::vector<char> buffer;

    void add(const Parsed& parsed, quint32 file)
    {
        const Line line{parsed.msecs, parsed.tokens, nextSequence++, file};
        const QByteArray key = keyOf(parsed);
        if (key.isEmpty()) {
            single.push_back(line);
            return;
        }
        auto it = replies.find(key);
        if (it == replies.end()) {
            Counted& reply = replies[key];
            reply.byFile.append(line);
            reply.counted = line;
            return;
        }
        Counted& reply = it.value();
        auto same = std::find_if(reply.byFile.begin(), reply.byFile.end(),
                                 [file](const Line& other) { return other.file == file; });
        if (same == reply.byFile.end())
            reply.byFile.append(line);
        else if (line.tokens > same->tokens)
            *same = line;
        if (line.tokens > reply.counted.tokens)
            reply.counted = line;
    }

    // Takes back everything a file gave: it is about to be read again from its start.
    void forget(quint32 file)
    {
        std::erase_if(single, [file](const Line& line) { return line.file == file; });
        replies.removeIf([file](QHash<QByteArray, Counted>::iterator it) {
            Counted& reply = it.value();
            reply.byFile.erase(std::remove_if(reply.byFile.begin(), reply.byFile.end(),
                                          [file](const Line& line) { return line.file == file; }),
                           reply.byFile.end());
            if (reply.byFile.isEmpty())
                return true;
            reply.recount();
            return false;
        });
    }

    void prune(qint64 cutoff)
    {
        std::erase_if(single, [cutoff](const Line& line) { return line.msecs < cutoff; });
        replies.removeIf(
            [cutoff](QHash<QByteArray, Counted>::iterator it) { return it.value().counted.msecs < cutoff; });
    }

    // Counts every line of [begin, end), which ends with a line break. Only lines holding the
    // usage marker are decoded; the search runs over the whole range, not line by line.
    void scan(const char* begin, const char* end, quint32 file)
    {
        const char* at = begin;
        while (at < end) {
            const void* found = ::memmem(at, size_t(end - at), ClaudeUsage::usageMarker.data(),
                                         size_t(ClaudeUsage::usageMarker.size()));
            if (!found)
                return;
            const char* hit = static_cast<const char*>(found);
            const void* lineBreak = ::memrchr(at, '\n', size_t(hit - at));
            const char* lineStart = lineBreak ? static_cast<const char*>(lineBreak) + 1 : at;
            const char* lineEnd = static_cast<const char*>(std::memchr(hit, '\n', size_t(end - hit)));
            if (lineEnd - lineStart <= maxLineBytes) {
                if (const std::optional<Parsed> parsed = parseCounting(parser, lineStart, size_t(lineEnd - lineStart)))
                    add(*parsed, file);
            }
            at = lineEnd + 1;
        }
    }

    char* room(size_t size)
    {
        if (buffer.size() < size + kPadding)
            buffer.resize(size + kPadding);
        return buffer.data();
    }
};

ClaudeUsageScanner::ClaudeUsageScanner(qint64 maxLineBytes, qint64 readBytes)
    : m_state(std::make_unique<State>())
{
    m_state->maxLineBytes = std::max<qint64>(1, maxLineBytes);
    m_state->readBytes = std::max<qint64>(1, readBytes);
}

ClaudeUsageScanner::~ClaudeUsageScanner() = default;

ClaudeUsageSnapshot ClaudeUsageScanner::snapshot(const AgentHome& home, const QDateTime& now, const QTimeZone& zone)
{
    const qint64 nowMSecs = now.toMSecsSinceEpoch();
    const qint64 cutoff = nowMSecs - kMSecsPerDay;
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(cutoff, QTimeZone::utc());
    for (const QString& folder : distinctFolders(home.claudeProjectFolders())) {
        for (const LogFile& file : recentLogFiles(folder, since, true))
            readNewLines(file.url);
    }
    m_state->prune(cutoff);

    std::vector<std::pair<qint64, qint64>> retained;
    retained.reserve(m_state->single.size() + size_t(m_state->replies.size()));
    for (const Line& line : m_state->single)
        retained.emplace_back(line.msecs, line.tokens);
    for (const Counted& reply : std::as_const(m_state->replies))
        retained.emplace_back(reply.counted.msecs, reply.counted.tokens);

    ClaudeUsageSnapshot snapshot;
    const qint64 midnight = now.toTimeZone(zone).date().startOfDay(zone).toMSecsSinceEpoch();
    for (const auto& [msecs, tokens] : retained) {
        if (msecs >= midnight) {
            snapshot.today.tokens = ClaudeUsage::addTokens(snapshot.today.tokens, tokens);
            ++snapshot.today.replies;
        }
    }
    snapshot.block = ClaudeUsage::currentBlock(retained, nowMSecs, zone);
    return snapshot;
}

void ClaudeUsageScanner::readNewLines(const QString& url)
{
    const LogReader file(url);
    if (!file.isOpen())
        return;
    State& state = *m_state;
    auto known = state.files.find(url);
    if (known == state.files.end()) {
        known = state.files.insert(url, FileState{state.nextFile++, 0, file.device(), file.inode()});
    } else if (known->offset > file.size() || known->device != file.device() || known->inode != file.inode()) {
        // Shrunk, or replaced by another file under the same name: what it gave before may be
        // gone, so it is taken back and the file is read again from its start.
        state.forget(known->id);
        known->offset = 0;
        known->device = file.device();
        known->inode = file.inode();
    }
    FileState& entry = known.value();
    const qint64 size = file.size();

    // `position` is the file offset of the buffer's first byte, which starts the pending,
    // unfinished line of `pending` bytes; `skipping` is set inside a line too long to hold.
    qint64 position = entry.offset;
    qint64 readAt = entry.offset;
    qint64 pending = 0;
    bool skipping = false;
    while (readAt < size) {
        const qint64 want = std::min(state.readBytes, size - readAt);
        char* buffer = state.room(size_t(pending + want));
        const qint64 got = file.read(buffer + pending, readAt, want);
        if (got <= 0)
            break;
        readAt += got;
        const qint64 filled = pending + got;
        const void* lastBreak = ::memrchr(buffer, '\n', size_t(filled));
        if (!lastBreak) {
            pending = filled;
            if (skipping || pending > state.maxLineBytes) {
                skipping = true;
                pending = 0;
                position = readAt;
            }
            continue;
        }
        const qint64 complete = static_cast<const char*>(lastBreak) - buffer + 1;
        qint64 start = 0;
        if (skipping) {
            start = static_cast<const char*>(std::memchr(buffer, '\n', size_t(filled))) - buffer + 1;
            skipping = false;
        }
        state.scan(buffer + start, buffer + complete, entry.id);
        entry.offset = position + complete;
        pending = filled - complete;
        std::memmove(buffer, buffer + complete, size_t(pending));
        position += complete;
        if (pending > state.maxLineBytes) {
            skipping = true;
            pending = 0;
            position = readAt;
        }
    }
}

QList<TokenUsage> ClaudeUsageScanner::uses() const
{
    std::vector<Line> lines = m_state->single;
    for (const Counted& reply : std::as_const(m_state->replies))
        lines.push_back(reply.counted);
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.sequence < b.sequence; });
    QList<TokenUsage> result;
    result.reserve(qsizetype(lines.size()));
    for (const Line& line : lines)
        result.append(TokenUsage{QDateTime::fromMSecsSinceEpoch(line.msecs, QTimeZone::utc()), line.tokens});
    return result;
}

qint64 ClaudeUsageScanner::offset(const QString& url) const
{
    const auto it = m_state->files.constFind(url);
    return it == m_state->files.constEnd() ? 0 : it->offset;
}

std::optional<ClaudeUsageScanner::Reply> ClaudeUsageScanner::parseLine(QByteArrayView line)
{
    if (line.size() > defaultMaxLineBytes
        || !::memmem(line.data(), size_t(line.size()), ClaudeUsage::usageMarker.data(),
                     size_t(ClaudeUsage::usageMarker.size())))
        return std::nullopt;
    const simdjson::padded_string padded(line.data(), size_t(line.size()));
    simdjson::dom::parser parser;
    const std::optional<Parsed> parsed = parseCounting(parser, padded.data(), padded.size());
    if (!parsed)
        return std::nullopt;
    return Reply{TokenUsage{QDateTime::fromMSecsSinceEpoch(parsed->msecs, QTimeZone::utc()), parsed->tokens},
                 keyOf(*parsed)};
}

} // namespace pellandrine
