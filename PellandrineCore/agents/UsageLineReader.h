#pragma once

#include <QtCore/QtGlobal>

#include <cstddef>
#include <optional>
#include <string_view>

namespace pellandrine {

// Reads from one line of a Claude Code log only what its token count needs (the type, the
// message's id and usage, the requestId and the timestamp, and the same of the reply a progress
// line repeats as data.message), while it checks that the whole line is one JSON object: its
// strings for control characters and UTF-8 (and for their escapes where a text is decoded), its
// numbers, literals, separators and nesting. The rest of the line (its content, tool input and output, most of its bytes) is stepped
// over string by string, 64 bytes at a time; nothing is allocated. Of a repeated key the last one
// wins, as with Qt's reader. What it gives is what ClaudeUsage::tokenUsage and replyKey give for
// the decoded object.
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

// Reads the line that starts at `line` and ends at the first line break before `end` (the byte
// before `end` is one), followed by `padding` readable bytes. Sets `lineEnd` to that line break.
// Nothing when the line is no JSON object or no reply that counts. Escaped texts the reply needs
// are decoded in place: the line's bytes are not read again afterwards.
[[nodiscard]] std::optional<Reply> read(char* line, const char* end, const char*& lineEnd);

} // namespace UsageLineReader

} // namespace pellandrine
