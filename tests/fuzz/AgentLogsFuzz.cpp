// Feeds arbitrary bytes to the line parsing of the Claude Code and Codex log readers (and to the
// Cursor row parser, which reads JSON from another tool too). Besides crashes, hangs and leaks it
// checks that skipping lines by their bytes never changes a reader's answer.
#include <PellandrineCore/agents/ClaudeCodeReader.h>
#include <PellandrineCore/agents/CodexReader.h>
#include <PellandrineCore/agents/CursorReader.h>
#include <PellandrineCore/agents/LogFile.h>

#include <QtCore/QTimeZone>

#include <cstddef>
#include <cstdint>

using namespace pellandrine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // A window from the file's start, and one that began inside a line.
    for (const bool cut : {false, true}) {
        const QList<QByteArray> lines = splitLogLines(bytes, cut);

        const auto claude = ClaudeCodeReader::sessionFromLines(lines, "s", now, LineScan::byteFilter);
        if (claude != ClaudeCodeReader::sessionFromLines(lines, "s", now, LineScan::parseEvery))
            __builtin_trap();

        const auto head = headObject(bytes.left(CodexReader::headBytes));
        const AgentSession codex = CodexReader::sessionFromLines(head, lines, "s", now, LineScan::byteFilter);
        if (codex != CodexReader::sessionFromLines(head, lines, "s", now, LineScan::parseEvery))
            __builtin_trap();
    }
    (void)CursorReader::sessionFromRow("c", bytes, now);
    return 0;
}
