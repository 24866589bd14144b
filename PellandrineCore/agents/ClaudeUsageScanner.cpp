#include "ClaudeUsageScanner.h"

#include "ClaudeUsage.h"
#include "ISODate.h"
#include "LogFile.h"
#include "LogFolderTree.h"
#include "LogReader.h"

#include <QtCore/QHash>
#include <QtCore/QThread>
#include <QtCore/QTimeZone>

#include "UsageLineReader.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pellandrine {

namespace {

constexpr qint64 kClaudeUsageScannerMSecsPerDay = 86400000;
constexpr size_t kPadding = UsageLineReader::padding;
// A first scan reads on at most this many threads: enough to read a large backlog quickly, few
// enough to leave the desktop its cores. Copying the logs out of the page cache is bound by memory,
// not by the cores: a fourth thread hardly shortened a 1 GB scan and cost some 5 % more CPU time.
constexpr int kMaxThreads = 3;

// Room for the lists a first scan fills (the replies, their table, the lines the reading threads
// collect, the sorted uses): a list of a megabyte or more lives in whole 2 MiB pages of its own,
// asked for as large pages. A page touched for the first time costs a fault, and on a first scan
// of many replies those faults cost more than the counting itself; a large page takes one fault
// where 512 small ones took one each, and a list that starts and ends on large pages has no small
// pages at its ends. Smaller lists come from the heap. The large pages are a hint the system may
// ignore.
template<typename T>
struct LargePageAllocator {
    using value_type = T;
    static constexpr size_t kLarge = size_t(2) << 20;

    LargePageAllocator() = default;
    template<typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

    static size_t mappedBytes(size_t count) { return (count * sizeof(T) + kLarge - 1) & ~(kLarge - 1); }
    static bool isMapped(size_t count) { return count * sizeof(T) >= kLarge / 2; }

    T* allocate(size_t count)
    {
        if (!isMapped(count))
            return std::allocator<T>().allocate(count);
        if (count > (std::numeric_limits<size_t>::max() - 2 * kLarge) / sizeof(T))
            throw std::bad_array_new_length();
        const size_t bytes = mappedBytes(count);
        // One large page more than needed, so an aligned run of them lies inside; the ends are
        // given back at once.
        void* const mapped = ::mmap(nullptr, bytes + kLarge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = quintptr(mapped);
        const quintptr aligned = (start + kLarge - 1) & ~quintptr(kLarge - 1);
        if (aligned > start)
            ::munmap(mapped, size_t(aligned - start));
        if (const size_t tail = size_t(start + bytes + kLarge - (aligned + bytes)); tail > 0)
            ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
        ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* list, size_t count) noexcept
    {
        if (!isMapped(count)) {
            std::allocator<T>().deallocate(list, count);
            return;
        }
        ::munmap(list, mappedBytes(count));
    }

    template<typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }
};

template<typename T>
using LargeList = std::vector<T, LargePageAllocator<T>>;

// What a reply is known by inside the scanner: two independent 64-bit hashes of its id pair, in
// the place of ClaudeUsage::replyKey's text, so that no counted line costs an allocation. Two
// different replies would have to agree on 128 bits to be taken for one.
struct ReplyHash {
    quint64 first = 0;
    quint64 second = 0;

    friend bool operator==(const ReplyHash&, const ReplyHash&) = default;
};

// One counting line as kept: when, how much, which file gave it and when it was read.
struct Line {
    qint64 msecs = 0;
    qint64 tokens = 0;
    quint64 sequence = 0;
    quint32 file = 0;
};

// Whether `line` stands for a reply rather than `other`: the larger, of two equal the one read
// first.
bool standsBefore(const Line& line, const Line& other)
{
    return line.tokens > other.tokens || (line.tokens == other.tokens && line.sequence < other.sequence);
}

constexpr quint32 kNoFileLine = ~quint32(0);

// The largest line one file gave for a reply that more than one file gave, linked to the next
// file's.
struct FileLine {
    Line line;
    quint32 next = kNoFileLine;
};

// One reply: the line that counts for it, and the largest line each file gave for it, so a file
// read again from its start can take back its own part and leave the others'. Nearly every reply
// comes from one file, whose largest line is the one that counts; only a reply more files gave (a
// subagent's, in its own log and its parent's) keeps a list of them, in the counts' one list of
// such lines. A first scan touches every byte it keeps for the first time, and a page touched for
// the first time costs more than the counting: a reply is kept in 56 bytes.
struct Counted {
    Line counted;
    // The first of the files' lines when more than one file gave the reply.
    quint32 files = kNoFileLine;
};

struct FileState {
    quint32 id = 0;
    qint64 offset = 0;
    quint64 device = 0;
    quint64 inode = 0;
    // What the listing said of the file when it was last read (a size of -1: read it next time).
    // A log the listing shows the same again has nothing new and is not opened: a refresh over a
    // thousand quiet logs would otherwise spend most of its time opening them.
    qint64 listedSize = -1;
    qint64 listedModifiedNanoseconds = 0;

    [[nodiscard]] bool isUnchanged(const LogFile& log) const
    {
        return listedSize >= 0 && log.size == listedSize && log.modifiedNanoseconds == listedModifiedNanoseconds
            && log.device == device && log.inode == inode;
    }
};

// The first ClaudeUsage::usageMarker in [at, end), or nothing; `lineStart` moves past the last
// line break before it in [at, hit) (and stays where it was when there is none). The search is
// what a first scan spends most of its time on (the marker lines are a fifth of a log's bytes), so
// on x86-64 it tests 32 or 64 positions at a time for the marker's first, second and last bytes, which
// together are rare in any log, compares only the positions that pass, and notes the line breaks
// of the same bytes on the way, so the start of a line that holds the marker is known without
// reading the line again.
const char* findGeneric(const char* at, const char* end, const char*& lineStart)
{
    const auto* hit = static_cast<const char*>(::memmem(at, size_t(end - at), ClaudeUsage::usageMarker.data(),
                                                        size_t(ClaudeUsage::usageMarker.size())));
    if (hit) {
        if (const void* lineBreak = ::memrchr(at, '\n', size_t(hit - at)))
            lineStart = static_cast<const char*>(lineBreak) + 1;
    }
    return hit;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) const char* findAvx2(const char* at, const char* end, const char*& lineStart)
{
    constexpr qsizetype kLength = ClaudeUsage::usageMarker.size();
    const char* const marker = ClaudeUsage::usageMarker.data();
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i u = _mm256_set1_epi8('u');
    const __m256i newline = _mm256_set1_epi8('\n');
    for (; end - at >= 32 + kLength - 1; at += 32) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
        const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + kLength - 1));
        const __m256i both = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(first, quote), _mm256_cmpeq_epi8(last, quote)),
                                              _mm256_cmpeq_epi8(second, u));
        const auto breaks = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(first, newline)));
        for (auto mask = unsigned(_mm256_movemask_epi8(both)); mask != 0; mask &= mask - 1) {
            const int place = __builtin_ctz(mask);
            if (std::memcmp(at + place, marker, size_t(kLength)) == 0) {
                const unsigned before = breaks & ((1u << place) - 1);
                if (before != 0)
                    lineStart = at + (32 - __builtin_clz(before));
                return at + place;
            }
        }
        if (breaks != 0)
            lineStart = at + (32 - __builtin_clz(breaks));
    }
    return findGeneric(at, end, lineStart);
}

// The same 64 positions at a time, where the processor has the wide masks. Each block is loaded
// once: the marker's second and last bytes of the block's last positions lie in the next block,
// whose masks are made one step ahead.
__attribute__((target("avx512f,avx512bw"))) const char* findAvx512(const char* at, const char* end,
                                                                    const char*& lineStart)
{
    constexpr qsizetype kLength = ClaudeUsage::usageMarker.size();
    const char* const marker = ClaudeUsage::usageMarker.data();
    const __m512i quote = _mm512_set1_epi8('"');
    const __m512i u = _mm512_set1_epi8('u');
    const __m512i newline = _mm512_set1_epi8('\n');
    if (end - at < 128)
        return findAvx2(at, end, lineStart);
    __m512i bytes = _mm512_loadu_si512(at);
    quint64 quotes = _mm512_cmpeq_epi8_mask(bytes, quote);
    quint64 us = _mm512_cmpeq_epi8_mask(bytes, u);
    quint64 breaks = _mm512_cmpeq_epi8_mask(bytes, newline);
    for (; end - at >= 128; at += 64) {
        bytes = _mm512_loadu_si512(at + 64);
        const quint64 nextQuotes = _mm512_cmpeq_epi8_mask(bytes, quote);
        const quint64 nextUs = _mm512_cmpeq_epi8_mask(bytes, u);
        const quint64 nextBreaks = _mm512_cmpeq_epi8_mask(bytes, newline);
        const quint64 candidates = quotes & (us >> 1 | nextUs << 63)
            & (quotes >> (kLength - 1) | nextQuotes << (64 - (kLength - 1)));
        for (quint64 mask = candidates; mask != 0; mask &= mask - 1) {
            const int place = __builtin_ctzll(mask);
            if (std::memcmp(at + place, marker, size_t(kLength)) == 0) {
                const quint64 before = breaks & ((quint64(1) << place) - 1);
                if (before != 0)
                    lineStart = at + (64 - __builtin_clzll(before));
                return at + place;
            }
        }
        if (breaks != 0)
            lineStart = at + (64 - __builtin_clzll(breaks));
        quotes = nextQuotes;
        us = nextUs;
        breaks = nextBreaks;
    }
    return findAvx2(at, end, lineStart);
}
#endif

using FindMarker = const char* (*)(const char*, const char*, const char*&);

FindMarker chooseFind()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512bw"))
        return &findAvx512;
    if (__builtin_cpu_supports("avx2"))
        return &findAvx2;
#endif
    return &findGeneric;
}

const FindMarker findMarker = chooseFind();

// The hash of ClaudeUsage::replyKey(messageID, requestID), without making the key: the id's
// length and whether a requestId is there go into the seeds, as they go into the key.
std::optional<ReplyHash> replyHashOf(const UsageLineReader::Reply& parsed)
{
    if (!parsed.messageID)
        return std::nullopt;
    const std::string_view id = *parsed.messageID;
    const size_t shape = id.size() * 2 + (parsed.requestID ? 1 : 0);
    ReplyHash hash;
    hash.first = qHashBits(id.data(), id.size(), 0x9e3779b97f4a7c15ULL ^ shape);
    hash.second = qHashBits(id.data(), id.size(), 0xc2b2ae3d27d4eb4fULL ^ shape);
    if (parsed.requestID) {
        hash.first = qHashBits(parsed.requestID->data(), parsed.requestID->size(), hash.first);
        hash.second = qHashBits(parsed.requestID->data(), parsed.requestID->size(), hash.second);
    }
    return hash;
}

QByteArray keyOf(const UsageLineReader::Reply& parsed)
{
    if (!parsed.messageID)
        return {};
    const auto view = [](std::string_view text) { return QByteArrayView(text.data(), qsizetype(text.size())); };
    return ClaudeUsage::replyKey(view(*parsed.messageID),
                                 parsed.requestID ? std::optional<QByteArrayView>(view(*parsed.requestID)) : std::nullopt);
}

// One reader's tools: each thread that reads logs has its own.
struct LogReading {
    // Kept between files; `kPadding` bytes beyond what is read stay readable for the line reader.
    // Never cleared: a page of it is touched only once a read reaches it, so the room a long line
    // may need costs nothing until one comes (a page touched for the first time is the dearest
    // part of a first scan after the parsing).
    std::unique_ptr<char[]> buffer;
    size_t capacity = 0;

    // Room for `size` bytes and the padding, the first `keep` bytes kept.
    char* room(size_t size, size_t keep)
    {
        if (capacity < size + kPadding) {
            const size_t grown = std::max(size + kPadding, capacity == 0 ? size * 2 + kPadding : capacity + capacity / 2);
            std::unique_ptr<char[]> larger(new char[grown]);
            if (keep > 0)
                std::memcpy(larger.get(), buffer.get(), keep);
            buffer = std::move(larger);
            capacity = grown;
        }
        return buffer.get();
    }
};

// What reading the new part of one log gave, before it is counted.
struct FileRead {
    bool opened = false;
    // Shrunk, or replaced by another file under the same name: what it gave before may be gone,
    // so it is taken back and the file is read from its start.
    bool restarted = false;
    quint64 device = 0;
    quint64 inode = 0;
    // Just past the last line break read.
    qint64 offset = 0;
    struct Counting {
        qint64 msecs;
        qint64 tokens;
        std::optional<ReplyHash> key;
    };
    std::vector<Counting> lines;

    // Claude Code writes a reply's lines one after another, and of a reply's lines in one file
    // only the largest counts (of equal ones the first), so a line of the same reply as the one
    // before it is folded into it here: a first scan then keeps and counts about a third of the
    // lines. Their order, all the counting needs of their sequence, stays as read.
    void add(const Counting& line)
    {
        if (line.key && !lines.empty() && lines.back().key == line.key) {
            if (line.tokens > lines.back().tokens)
                lines.back() = line;
            return;
        }
        lines.push_back(line);
    }
};

// The replies counted, by their key: a table of places (a power of two of them, at most half full,
// probed one after another) into a list of the entries in the order they came. It grows by whole
// allocations, where a QHash allocated room for each part of itself as it filled, which cost more
// than the counting itself on a first scan of many short replies.
class ReplyTable {
public:
    struct Entry {
        ReplyHash key;
        Counted value;
    };

    [[nodiscard]] qsizetype size() const { return qsizetype(m_entries.size()); }
    [[nodiscard]] const LargeList<Entry>& entries() const { return m_entries; }
    [[nodiscard]] LargeList<Entry>& entries() { return m_entries; }

    // The reply's entry, made empty when there was none; `made` says which.
    Counted& findOrMake(const ReplyHash& key, bool& made)
    {
        if (m_places.size() < 2 * (m_entries.size() + 1))
            reserve(qsizetype(m_entries.size() + 1));
        const size_t mask = m_places.size() - 1;
        for (size_t at = size_t(key.first) & mask;; at = (at + 1) & mask) {
            const quint32 place = m_places[at];
            if (place == kEmpty) {
                made = true;
                m_places[at] = quint32(m_entries.size());
                m_entries.push_back(Entry{key, {}});
                return m_entries.back().value;
            }
            if (m_entries[place].key == key) {
                made = false;
                return m_entries[place].value;
            }
        }
    }

    // Places for `count` replies without growing, and room for `room` entries (at least
    // `count`): room not yet used is not touched.
    void reserve(qsizetype count, qsizetype room = 0)
    {
        const size_t wanted = size_t(std::max<qsizetype>(count, 0));
        if (const size_t entries = std::max(wanted, size_t(std::max<qsizetype>(room, 0))); entries > m_entries.capacity())
            m_entries.reserve(std::max(entries, m_entries.capacity() * 2));
        if (m_places.size() >= 2 * wanted)
            return;
        size_t places = 16;
        while (places < 2 * wanted)
            places *= 2;
        placeAll(places);
    }

    // Hands every entry to `drop`, which may change it, and removes those it answers true for;
    // returns how many.
    template<typename Drop>
    qsizetype removeIf(Drop&& drop)
    {
        size_t kept = 0;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (drop(m_entries[i].value))
                continue;
            if (kept != i)
                m_entries[kept] = std::move(m_entries[i]);
            ++kept;
        }
        const size_t removed = m_entries.size() - kept;
        if (removed > 0) {
            m_entries.erase(m_entries.begin() + qsizetype(kept), m_entries.end());
            placeAll(m_places.size());
        }
        return qsizetype(removed);
    }

private:
    static constexpr quint32 kEmpty = ~quint32(0);

    void placeAll(size_t places)
    {
        m_places.clear();
        m_places.assign(places, kEmpty);
        const size_t mask = places - 1;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            size_t at = size_t(m_entries[i].key.first) & mask;
            while (m_places[at] != kEmpty)
                at = (at + 1) & mask;
            m_places[at] = quint32(i);
        }
    }

    LargeList<Entry> m_entries;
    LargeList<quint32> m_places;
};

// The replies counted so far: each reply once, and the lines without a message id each on their
// own. The scanner keeps one; on a first scan each reading thread keeps its own for the logs it
// reads, and they are joined at the end, which costs one step per reply, not per line.
struct UsageCounts {
    ReplyTable replies;
    LargeList<Line> single;
    // The files' lines of the replies more than one file gave (Counted::files).
    LargeList<FileLine> fileLines;
    // Moves on with every change, so the sorted uses are made again only when something changed.
    quint64 generation = 0;

    // A reply's line from one file: the file's largest line stands for it there, the largest of
    // all for the reply; of two equal, the one read first.
    void add(const Line& line, const std::optional<ReplyHash>& key)
    {
        ++generation;
        if (!key) {
            single.push_back(line);
            return;
        }
        bool made = false;
        Counted& reply = replies.findOrMake(*key, made);
        if (made) {
            reply.counted = line;
            reply.files = kNoFileLine;
            return;
        }
        if (reply.files == kNoFileLine) {
            if (reply.counted.file == line.file) {
                if (standsBefore(line, reply.counted))
                    reply.counted = line;
                return;
            }
            // A second file: from now on each file's line is kept.
            reply.files = quint32(fileLines.size());
            fileLines.push_back({reply.counted, quint32(fileLines.size() + 1)});
            fileLines.push_back({line, kNoFileLine});
        } else {
            for (quint32 at = reply.files;; at = fileLines[at].next) {
                FileLine& own = fileLines[at];
                if (own.line.file == line.file) {
                    if (standsBefore(line, own.line))
                        own.line = line;
                    break;
                }
                if (own.next == kNoFileLine) {
                    own.next = quint32(fileLines.size());
                    fileLines.push_back({line, kNoFileLine});
                    break;
                }
            }
        }
        if (standsBefore(line, reply.counted))
            reply.counted = line;
    }

    // Removes the replies `drop` answers true for (it may change those it keeps, and set `loose`
    // when it unlinks a file's line); returns how many. The files' lines of the replies kept are
    // then gathered into a list of their own, so lines left behind do not pile up scan after scan.
    template<typename Drop>
    qsizetype removeReplies(Drop&& drop)
    {
        bool loose = false;
        const qsizetype removed = replies.removeIf([&](Counted& reply) {
            const bool dropped = drop(reply, loose);
            loose = loose || (dropped && reply.files != kNoFileLine);
            return dropped;
        });
        if (!loose)
            return removed;
        // Made at its size: a list that grows writes what it holds again into fresh pages.
        LargeList<FileLine> kept;
        kept.reserve(fileLines.size());
        for (ReplyTable::Entry& entry : replies.entries()) {
            if (entry.value.files == kNoFileLine)
                continue;
            const auto head = quint32(kept.size());
            for (quint32 at = entry.value.files; at != kNoFileLine; at = fileLines[at].next)
                kept.push_back({fileLines[at].line, quint32(kept.size() + 1)});
            kept.back().next = kNoFileLine;
            entry.value.files = head;
        }
        fileLines = std::move(kept);
        return removed;
    }

    // Takes back everything a file gave.
    void forget(quint32 file)
    {
        ++generation;
        std::erase_if(single, [file](const Line& line) { return line.file == file; });
        removeReplies([this, file](Counted& reply, bool& loose) {
            if (reply.files == kNoFileLine)
                return reply.counted.file == file;
            for (quint32* link = &reply.files; *link != kNoFileLine; link = &fileLines[*link].next) {
                if (fileLines[*link].line.file == file) {
                    *link = fileLines[*link].next;
                    loose = true;
                    break;
                }
            }
            // At least one file's line is left: a list holds two or more.
            const FileLine& first = fileLines[reply.files];
            reply.counted = first.line;
            for (quint32 at = first.next; at != kNoFileLine; at = fileLines[at].next) {
                if (standsBefore(fileLines[at].line, reply.counted))
                    reply.counted = fileLines[at].line;
            }
            if (first.next == kNoFileLine)
                reply.files = kNoFileLine;
            return false;
        });
    }
};

// Counts every line of [begin, end), which ends with a line break, into `read`. Only lines holding
// the usage marker are read; the search runs over the whole range, not line by line.
void scanLines(char* begin, const char* end, qint64 maxLineBytes, FileRead& read)
{
    const char* at = begin;
    while (at < end) {
        const char* lineStart = at;
        const char* hit = findMarker(at, end, lineStart);
        if (!hit)
            return;
        const auto* lineEnd = static_cast<const char*>(std::memchr(hit, '\n', size_t(end - hit)));
        if (lineEnd - lineStart <= maxLineBytes) {
            // The range is the caller's own buffer, which the reader may decode escaped texts in.
            if (const std::optional<UsageLineReader::Reply> reply =
                    UsageLineReader::read(begin + (lineStart - begin), lineEnd))
                read.add({reply->msecs, reply->tokens, replyHashOf(*reply)});
        }
        at = lineEnd + 1;
    }
}

// Reads the whole lines of `url` past what `known` says was consumed. Touches no shared state, so
// logs can be read on several threads at once.
// `read` is overwritten; the room its list of lines already has is reused.
void readNewLines(LogReading& reading, const QString& url, const std::optional<FileState>& known,
                  qint64 maxLineBytes, qint64 readBytes, FileRead& read)
{
    std::vector<FileRead::Counting> room = std::move(read.lines);
    room.clear();
    read = FileRead{};
    read.lines = std::move(room);
    const LogReader file(url);
    if (!file.isOpen())
        return;
    read.opened = true;
    read.device = file.device();
    read.inode = file.inode();
    read.restarted = known
        && (known->offset > file.size() || known->device != file.device() || known->inode != file.inode());
    read.offset = known && !read.restarted ? known->offset : 0;
    const qint64 size = file.size();

    // `position` is the file offset of the buffer's first byte, which starts the pending,
    // unfinished line of `pending` bytes; `skipping` is set inside a line too long to hold.
    qint64 position = read.offset;
    qint64 readAt = read.offset;
    qint64 pending = 0;
    bool skipping = false;
    while (readAt < size) {
        const qint64 want = std::min(readBytes, size - readAt);
        char* buffer = reading.room(size_t(pending + want), size_t(pending));
        const qint64 got = file.read(buffer + pending, readAt, want);
        if (got <= 0)
            break;
        readAt += got;
        const qint64 filled = pending + got;
        // What the line reader may read past the last line is set, not left as it was.
        std::memset(buffer + filled, 0, kPadding);
        const void* lastBreak = ::memrchr(buffer, '\n', size_t(filled));
        if (!lastBreak) {
            pending = filled;
            if (skipping || pending > maxLineBytes) {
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
        scanLines(buffer + start, buffer + complete, maxLineBytes, read);
        read.offset = position + complete;
        pending = filled - complete;
        std::memmove(buffer, buffer + complete, size_t(pending));
        position += complete;
        if (pending > maxLineBytes) {
            skipping = true;
            pending = 0;
            position = readAt;
        }
    }
    return;
}

} // namespace

// Counts the lines of one read: line `j` of the log at listing place `place` is read at sequence
// `base` + place * 2^32 + j, whichever thread reads it, so which line stands for a reply never
// depends on the threads.
void foldUsageLines(UsageCounts& counts, FileRead& read, quint64 base, qsizetype place, quint32 file)
{
    const quint64 first = base + (quint64(place) << 32);
    for (size_t j = 0; j < read.lines.size(); ++j) {
        const FileRead::Counting& counting = read.lines[j];
        counts.add(Line{counting.msecs, counting.tokens, first + j, file}, counting.key);
    }
    read.lines.clear();
}

struct ClaudeUsageScanner::State {
    qint64 maxLineBytes = 0;
    qint64 readBytes = 0;
    qint64 parallelBytes = 0;
    QHash<QString, FileState> files;
    LogFolderTree tree{LogFolderTree::Shape::recursive};
    UsageCounts counts;
    quint64 nextSequence = 0;
    quint32 nextFile = 0;
    LogReading reading;

    // The retained uses sorted by time, as counted at `sortedGeneration`.
    LargeList<std::pair<qint64, qint64>> sorted;
    std::optional<quint64> sortedGeneration;

    void prune(qint64 cutoff)
    {
        const size_t removed = std::erase_if(counts.single, [cutoff](const Line& line) { return line.msecs < cutoff; })
            + size_t(counts.removeReplies(
                [cutoff](const Counted& reply, bool&) { return reply.counted.msecs < cutoff; }));
        if (removed > 0)
            ++counts.generation;
    }

    // The retained uses sorted by time; sorted again only after a change.
    LargeList<std::pair<qint64, qint64>>& sortedUses()
    {
        if (sortedGeneration == counts.generation)
            return sorted;
        sorted.clear();
        sorted.reserve(counts.single.size() + size_t(counts.replies.size()));
        for (const Line& line : counts.single)
            sorted.emplace_back(line.msecs, line.tokens);
        for (const ReplyTable::Entry& reply : counts.replies.entries())
            sorted.emplace_back(reply.value.counted.msecs, reply.value.counted.tokens);
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        sortedGeneration = counts.generation;
        return sorted;
    }

    // Records where reading one log stopped; a log read again from its start first takes back
    // what it gave before. False when the log could not be read.
    bool apply(const LogFile& log, const FileRead& read, quint32 file)
    {
        if (!read.opened)
            return false;
        auto entry = files.find(log.url);
        if (entry == files.end())
            entry = files.insert(log.url, FileState{file, 0, read.device, read.inode});
        else if (read.restarted)
            counts.forget(entry->id);
        entry->offset = read.offset;
        entry->device = read.device;
        entry->inode = read.inode;
        // A file replaced between the listing and the read is not the one listed.
        const bool listedIsRead = log.device == read.device && log.inode == read.inode;
        entry->listedSize = listedIsRead ? log.size : -1;
        entry->listedModifiedNanoseconds = log.modifiedNanoseconds;
        return true;
    }

    // Reads the new part of every log the listing shows changed and counts it, on several threads
    // when there is much to read.
    void readAll(const QList<LogFile>& listed)
    {
        QList<LogFile> logs;
        for (const LogFile& log : listed) {
            const auto it = files.constFind(log.url);
            if (it == files.constEnd() || !it->isUnchanged(log))
                logs.append(log);
        }
        if (logs.isEmpty())
            return;
        std::vector<std::optional<FileState>> known;
        std::vector<quint32> ids;
        known.reserve(size_t(logs.size()));
        ids.reserve(size_t(logs.size()));
        qint64 newBytes = 0;
        for (const LogFile& log : logs) {
            const auto it = files.constFind(log.url);
            known.push_back(it == files.constEnd() ? std::nullopt : std::optional<FileState>(*it));
            // A log seen for the first time gets its id now, so every thread can count its lines.
            ids.push_back(known.back() ? known.back()->id : nextFile++);
            newBytes += std::max<qint64>(0, log.size - (known.back() ? known.back()->offset : 0));
        }
        const quint64 base = nextSequence;
        nextSequence += quint64(logs.size()) << 32;
        // About one counted reply in every 8 KiB of a log: the table's places are made for that
        // many. Its entries get room for twice as many, which is only touched as it is used: a
        // list that outgrew its room would be written again into fresh pages.
        const qsizetype expectedReplies = qsizetype(std::min<qint64>(newBytes / 8192, qint64(1) << 24));
        counts.replies.reserve(counts.replies.size() + expectedReplies, counts.replies.size() + 2 * expectedReplies);
        // Few replies come from more than one file (a subagent's, a resumed session's).
        counts.fileLines.reserve(counts.fileLines.size() + size_t(expectedReplies));
        // Never more threads than the cores this process may run on (its affinity, not the
        // machine's count): more would only take turns on them, and each turn costs its caches.
        const int threads = newBytes > parallelBytes
            ? int(std::min<qsizetype>(logs.size(), std::clamp(QThread::idealThreadCount(), 1, kMaxThreads)))
            : 1;

        // Each thread reads a log, then counts its lines into the one table under a lock, after
        // the log took back its old part if it is read again from its start. Counting a log's
        // lines takes a small part of the time reading it does, so the threads seldom wait; the
        // lines are counted where they were read, with nothing kept for later. Which line stands
        // for a reply does not depend on the order the logs are counted in: line `j` of the log
        // at listing place `i` has the same sequence whichever thread reads it, and the sequence
        // breaks ties.
        std::mutex counting;
        std::atomic<qsizetype> next = 0;
        const auto work = [&](LogReading& own) {
            FileRead read;
            for (qsizetype i = next++; i < logs.size(); i = next++) {
                readNewLines(own, logs.at(i).url, known[size_t(i)], maxLineBytes, readBytes, read);
                const std::lock_guard<std::mutex> lock(counting);
                if (apply(logs.at(i), read, ids[size_t(i)]))
                    foldUsageLines(counts, read, base, i, ids[size_t(i)]);
            }
        };
        // The calling thread uses the scanner's own reading tools, the others their own.
        std::vector<std::unique_ptr<LogReading>> readings;
        std::vector<std::thread> running;
        for (int i = 1; i < threads; ++i) {
            readings.push_back(std::make_unique<LogReading>());
            running.emplace_back(work, std::ref(*readings.back()));
        }
        work(reading);
        for (std::thread& thread : running)
            thread.join();
    }
};

ClaudeUsageScanner::ClaudeUsageScanner(qint64 maxLineBytes, qint64 readBytes, qint64 parallelBytes)
    : m_state(std::make_unique<State>())
{
    m_state->maxLineBytes = std::max<qint64>(1, maxLineBytes);
    m_state->readBytes = std::max<qint64>(1, readBytes);
    m_state->parallelBytes = parallelBytes;
}

ClaudeUsageScanner::~ClaudeUsageScanner() = default;

ClaudeUsageSnapshot ClaudeUsageScanner::snapshot(const AgentHome& home, const QDateTime& now, const QTimeZone& zone,
                                                 const FolderChanges& changes)
{
    const qint64 nowMSecs = now.toMSecsSinceEpoch();
    const qint64 cutoff = nowMSecs - kClaudeUsageScannerMSecsPerDay;
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(cutoff, QTimeZone::utc());
    // One location may lie inside another: the tree lists a folder reached twice once.
    m_state->readAll(m_state->tree.logs(distinctFolders(home.claudeProjectFolders()), since, changes));
    m_state->prune(cutoff);
    LargeList<std::pair<qint64, qint64>>& retained = m_state->sortedUses();

    ClaudeUsageSnapshot snapshot;
    const qint64 midnight = now.toTimeZone(zone).date().startOfDay(zone).toMSecsSinceEpoch();
    const auto sinceMidnight = std::lower_bound(retained.begin(), retained.end(), midnight,
                                                [](const auto& use, qint64 at) { return use.first < at; });
    for (auto it = sinceMidnight; it != retained.end(); ++it) {
        snapshot.today.tokens = ClaudeUsage::addTokens(snapshot.today.tokens, it->second);
        ++snapshot.today.replies;
    }
    snapshot.block = ClaudeUsage::currentBlock(retained, nowMSecs, zone);
    return snapshot;
}

QList<TokenUsage> ClaudeUsageScanner::uses() const
{
    std::vector<Line> lines(m_state->counts.single.begin(), m_state->counts.single.end());
    for (const ReplyTable::Entry& reply : m_state->counts.replies.entries())
        lines.push_back(reply.value.counted);
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.sequence < b.sequence; });
    QList<TokenUsage> result;
    result.reserve(qsizetype(lines.size()));
    for (const Line& line : lines)
        result.append(TokenUsage{QDateTime::fromMSecsSinceEpoch(line.msecs, QTimeZone::utc()), line.tokens});
    return result;
}

QStringList ClaudeUsageScanner::folders() const
{
    return m_state->tree.folders();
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
    // As a log gives it: ended by a line break (the line's first one ends it), then the padding.
    QByteArray bytes(line.size() + 1 + qsizetype(kPadding), '\0');
    std::memcpy(bytes.data(), line.data(), size_t(line.size()));
    bytes[line.size()] = '\n';
    const char* const lineEnd = static_cast<const char*>(std::memchr(bytes.constData(), '\n', size_t(line.size() + 1)));
    const std::optional<UsageLineReader::Reply> parsed = UsageLineReader::read(bytes.data(), lineEnd);
    if (!parsed)
        return std::nullopt;
    return Reply{TokenUsage{QDateTime::fromMSecsSinceEpoch(parsed->msecs, QTimeZone::utc()), parsed->tokens},
                 keyOf(*parsed)};
}

} // namespace pellandrine
