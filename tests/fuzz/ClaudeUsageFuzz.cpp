// Feeds arbitrary bytes to the token-usage line parsing and the timestamp reader. Besides crashes,
// hangs and leaks it checks that the scanner's own decoding of a line agrees with the rules over
// Qt's decoded object whenever both read the line as JSON (each refuses what the other may take:
// the scanner unpaired surrogates in the texts it decodes and numbers a double cannot hold, Qt
// raw control characters and broken UTF-8 in the texts the scanner steps over unread), and that no
// line is charged with a negative count.
#include <PellandrineCore/agents/ClaudeUsage.h>
#include <PellandrineCore/agents/ClaudeUsageScanner.h>
#include <PellandrineCore/agents/ISODate.h>
#include <PellandrineCore/agents/LogFile.h>

#include <cstddef>
#include <cstdint>

using namespace pellandrine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)ISODate::parse(QString::fromUtf8(bytes));
    if (const std::optional<qint64> msecs = ISODate::parseMSecs(bytes)) {
        if (ISODate::parse(QString::fromLatin1(bytes)).value().toMSecsSinceEpoch() != *msecs)
            __builtin_trap();
    }

    const std::optional<ClaudeUsageScanner::Reply> scanned = ClaudeUsageScanner::parseLine(bytes);
    if (scanned && scanned->usage.tokens < 0)
        __builtin_trap();
    const std::optional<QJsonObject> object = parseLogObject(bytes);
    if (!scanned || !object)
        return 0;
    const std::optional<TokenUsage> decoded = ClaudeUsage::tokenUsage(*object);
    if (!decoded || *decoded != scanned->usage || ClaudeUsage::replyKey(*object) != scanned->key)
        __builtin_trap();
    return 0;
}
