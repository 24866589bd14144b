#pragma once

#include "AgentHome.h"
#include "ClaudeUsageSnapshot.h"
#include "FolderChanges.h"
#include "TokenUsage.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

class QTimeZone;

namespace pellandrine {

// Claude Code's token use of the last 24 hours, read incrementally from its project logs: each
// scan reads only the whole lines appended since the previous one, and counts each reply once
// however many lines Claude Code wrote for it. Not thread-safe: its owner runs one call at a time,
// off the main thread; a scan with a large backlog (the first one) reads its logs on a few threads
// of its own. Keeps everything in memory; a new scanner starts from the files' starts.
class ClaudeUsageScanner {
public:
    // One line that counts: its use, and the reply it belongs to (ClaudeUsage::replyKey; empty
    // when the line has no message.id).
    struct Reply {
        TokenUsage usage;
        QByteArray key;

        friend bool operator==(const Reply&, const Reply&) = default;
    };

    // Lines longer than this are skipped unread: no reply comes near it, and a log without line
    // breaks must not make the scanner hold the whole file.
    static constexpr qint64 defaultMaxLineBytes = qint64(64) << 20;
    // How much of a log one read takes: a gigabyte still costs only some 4,000 system calls, and
    // each reading thread's buffer stays small (a page the kernel copies into for the first time
    // costs more than a call) and in the caches while it is searched.
    static constexpr qint64 defaultReadBytes = qint64(256) << 10;

    // A scan with more new bytes than this reads its logs on several threads.
    static constexpr qint64 defaultParallelBytes = qint64(64) << 20;

    // Tests pass small sizes to cross the read and line bounds, and the threads' hand-over, with
    // small files.
    explicit ClaudeUsageScanner(qint64 maxLineBytes = defaultMaxLineBytes, qint64 readBytes = defaultReadBytes,
                                qint64 parallelBytes = defaultParallelBytes);
    ~ClaudeUsageScanner();
    ClaudeUsageScanner(const ClaudeUsageScanner&) = delete;
    ClaudeUsageScanner& operator=(const ClaudeUsageScanner&) = delete;

    // Reads what is new in every log of Claude Code's project folders (recursively) changed in the
    // 24 hours before `now`, forgets replies older than that, and sums today (since local midnight
    // in `zone`, later uses included) and the running 5-hour block. The folders' listing is kept:
    // only folders in `changes` (and new ones) are listed again, and a log the listing shows as it
    // was is not opened.
    [[nodiscard]] ClaudeUsageSnapshot snapshot(const AgentHome& home, const QDateTime& now, const QTimeZone& zone,
                                               const FolderChanges& changes = FolderChanges::all());
    // Every folder of the last listing: what a watch should report on.
    [[nodiscard]] QStringList folders() const;

    // The counted uses, in the order their lines were read; a reply whose later line replaced an
    // earlier one stands where the later line was read.
    [[nodiscard]] QList<TokenUsage> uses() const;
    // How many bytes of `url` have been consumed (always just past a line break); 0 for a file
    // never read.
    [[nodiscard]] qint64 offset(const QString& url) const;

    // The use of one line, or nothing when the line does not count. The line is decoded only when
    // it holds ClaudeUsage::usageMarker; where it is one JSON object, it gives what
    // ClaudeUsage::tokenUsage and replyKey give for the decoded object (the texts it steps over
    // unread are not checked byte by byte: UsageLineReader).
    [[nodiscard]] static std::optional<Reply> parseLine(QByteArrayView line);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pellandrine
