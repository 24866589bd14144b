#pragma once

#include <QtCore/QtGlobal>

#include <cstddef>
#include <optional>
#include <string_view>

namespace pellandrine {

// Reads from one line of a Claude Code log only what its token count needs (the type, the
// message's id and usage, the requestId and the timestamp, and the same of the reply a progress
// line repeats as data.message), while it checks that the whole line is one JSON object: its
// tokens, separators and nesting, its numbers and literals, and the texts it reads (names, the
// type, the ids, the timestamp) for control characters, escapes and UTF-8. The other texts (the
// content, tool input and output, most of the line's bytes) are stepped over by a search for their
// closing quote alone; nothing is allocated. Of a repeated key the last one wins, as with Qt's
// reader. Where the line is one JSON object, what it gives is what ClaudeUsage::tokenUsage and
// replyKey give for the decoded object.
namespace UsageLineReader {

struct Reply {
    qint64 msecs = 0;
    qint64 tokens = 0;
    // Point into the line, whose escaped texts are decoded where they stand.
    std::optional<std::string_view> messageID;
    std::optional<std::string_view> requestID;
};

// Readable bytes a line's buffer must have past its end: texts are searched 64 bytes at a time.
inline constexpr std::size_t padding = 64;

// Reads the line from `line` to `lineEnd`, its line break (the line holds no other), which is
// followed by `padding` readable bytes. Nothing when the line is no JSON object or no reply that
// counts. Escaped texts the reply needs are decoded in place: the line's bytes are not read again
// afterwards.
[[nodiscard]] std::optional<Reply> read(char* line, const char* lineEnd);

} // namespace UsageLineReader

} // namespace pellandrine
