#include "DiskScanner.h"

#include "DiskLayout.h"

#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QByteArrayList>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace pellandrine {

namespace disk_scanner_detail {

// 0001-01-01T00:00:00Z, the date of "unknown", in milliseconds since the epoch.
constexpr qint64 kDistantPastMs = -62135596800000LL;
// Folders above this depth hand each subfolder to the thread pool; from it on, one task walks
// the whole subtree. Results keep listing order at every level either way.
constexpr int kParallelDepth = 2;
// Folder descriptors one sequential walk keeps open; beyond it the shallowest is closed and
// reopened by name when the walk returns to it.
constexpr int kOpenFolderBudget = 64;
constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME
    | STATX_ATIME;
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
constexpr int kOpenFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

QDateTime dateFromMs(qint64 ms)
{
    if (ms == kDistantPastMs)
        return DiskItem::distantPast();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

qint64 msFromTimestamp(const struct statx_timestamp& t)
{
    return qint64(t.tv_sec) * 1000 + qint64(t.tv_nsec) / 1000000;
}

// A name as a path holds it (PathBytes): a name that is not UTF-8 keeps its bytes, so its path
// leads back to the same file and it is listed and moved like any other.
QString decodeName(const char* raw, size_t length, bool* exact)
{
    *exact = true;
    return PathBytes::decode(QByteArrayView(raw, qsizetype(length)));
}

struct InodeKey {
    quint64 dev;
    quint64 ino;
    friend bool operator==(const InodeKey&, const InodeKey&) = default;
};

struct InodeKeyHash {
    size_t operator()(const InodeKey& key) const noexcept { return std::hash<quint64>()(key.dev * 1000003u ^ key.ino); }
};

struct SubfolderEntry {
    QByteArray name;
    QString path;
    bool exact = true;
    qint64 mtimeMs = kDistantPastMs;
    InodeKey inode{0, 0};
};

// What one folder's listing gave: its big files as items, its small files as sums, and the
// subfolders still to walk, all in listing order.
struct FolderListing {
    bool ok = false;
    int error = 0;
    std::vector<DiskItemPtr> keptFiles;
    std::vector<SubfolderEntry> subfolders;
    qint64 size = 0;
    qint64 count = 0;
    qint64 latestMs = kDistantPastMs;
    bool hasSmall = false;
    qint64 smallSize = 0;
    qint64 smallCount = 0;
    qint64 smallLatestMs = kDistantPastMs;
};

// Mount points from /proc/self/mountinfo, for kernels whose statx does not report mount roots.
QSet<QString> readMountPoints()
{
    QSet<QString> points;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return points;
    const QByteArrayList lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // The mount point is the fifth field, with space, tab, newline and backslash as \ooo.
        const QByteArray& escaped = fields[4];
        QByteArray point;
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == '\\' && i + 3 < escaped.size()) {
                bool ok = false;
                const int code = escaped.mid(i + 1, 3).toInt(&ok, 8);
                if (ok) {
                    point.append(char(code));
                    i += 3;
                    continue;
                }
            }
            point.append(escaped[i]);
        }
        points.insert(PathBytes::decode(point));
    }
    return points;
}

class ScanRun {
public:
    ScanRun(const DiskScanner& settings, const DiskScanner::ProgressCallback& progress, std::stop_token stop,
            int rootFd)
        : m_settings(settings)
        , m_progress(progress)
        , m_stop(std::move(stop))
        , m_rootFd(rootFd)
    {
        m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    }

    struct PendingFolder {
        std::shared_ptr<PendingFolder> parent;
        size_t slot = 0;
        QByteArrayList relative;
        QString path;
        bool exact = true;
        qint64 ownMtimeMs = kDistantPastMs;
        FolderListing listing;
        std::vector<DiskItemPtr> results;
        std::atomic<size_t> remaining{0};
    };

    // Walks the root, whose descriptor is open, and blocks until every task has ended. None
    // when the scan was stopped.
    DiskItemPtr run(const QString& rootPath, qint64 rootMtimeMs, FolderListing listing)
    {
        auto root = std::make_shared<PendingFolder>();
        root->path = rootPath;
        root->ownMtimeMs = rootMtimeMs;
        root->exact = true;
        root->listing = std::move(listing);
        startChildren(root, 0);
        m_pool.waitForDone();
        if (m_stop.stop_requested())
            return nullptr;
        return m_rootItem;
    }

    void finalProgress() const
    {
        if (m_progress)
            m_progress(DiskScanProgress{m_files.load(), m_bytes.load()});
    }

    QStringList skipped()
    {
        std::lock_guard guard(m_lock);
        return m_skipped;
    }

    void list(int fd, const QString& folder, bool folderExact, FolderListing& out)
    {
        std::array<char, 32768> buffer;
        bool first = true;
        for (;;) {
            const ssize_t read = ::getdents64(fd, buffer.data(), buffer.size());
            if (read < 0) {
                if (errno == EINTR)
                    continue;
                // A folder that fails at once cannot be listed; one that fails later (deleted
                // while it was read) keeps what it gave.
                if (first) {
                    out.ok = false;
                    out.error = errno;
                    return;
                }
                break;
            }
            first = false;
            if (read == 0)
                break;
            for (ssize_t offset = 0; offset < read;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + offset);
                offset += entry->d_reclen;
                addEntry(fd, folder, folderExact, entry, out);
            }
        }
        out.ok = true;
    }

    static DiskItemPtr makeFolderItem(const QString& path, bool exact, qint64 ownMtimeMs, FolderListing& listing,
                                      std::vector<DiskItemPtr>& folders, qint64 minItemSize)
    {
        std::vector<DiskItemPtr> children = std::move(listing.keptFiles);
        qint64 size = listing.size;
        qint64 count = listing.count;
        qint64 latest = listing.latestMs;
        bool hasSmall = listing.hasSmall;
        qint64 smallSize = listing.smallSize;
        qint64 smallCount = listing.smallCount;
        qint64 smallLatest = listing.smallLatestMs;
        for (DiskItemPtr& folder : folders) {
            const qint64 modified = folder->modified.toMSecsSinceEpoch();
            size += folder->size;
            count += folder->fileCount;
            latest = std::max(latest, modified);
            if (folder->size < minItemSize) {
                hasSmall = true;
                smallSize += folder->size;
                smallCount += folder->fileCount;
                smallLatest = std::max(smallLatest, modified);
            } else {
                children.push_back(std::move(folder));
            }
        }
        if (hasSmall)
            children.push_back(std::make_shared<DiskItem>(path, DiskItem::Kind::smallItems, smallSize,
                smallCount, dateFromMs(smallLatest), std::nullopt, std::vector<DiskItemPtr>{}, exact));
        std::stable_sort(children.begin(), children.end(),
                         [](const DiskItemPtr& a, const DiskItemPtr& b) { return a->size > b->size; });
        return std::make_shared<DiskItem>(path, DiskItem::Kind::folder, size, count,
            dateFromMs(std::max(ownMtimeMs, latest)), std::nullopt, std::move(children), exact);
    }

private:
    void addEntry(int fd, const QString& folder, bool folderExact, const struct dirent64* entry, FolderListing& out)
    {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            return;
        switch (entry->d_type) {
        case DT_SOCK:
        case DT_FIFO:
        case DT_CHR:
        case DT_BLK:
        case DT_WHT:
            return; // no file data
        default:
            break;
        }
        struct statx info;
        // An entry gone since the listing, or that cannot be examined, is left out.
        if (::statx(fd, name, kStatxFlags, kStatxMask, &info) != 0 || !(info.stx_mask & STATX_TYPE))
            return;
        const qint64 mtime = (info.stx_mask & STATX_MTIME) ? msFromTimestamp(info.stx_mtime) : kDistantPastMs;
        if (S_ISDIR(info.stx_mode)) {
            bool exact = true;
            const QString path = DiskLayout::join(folder, decodeName(name, std::strlen(name), &exact));
            if (isMountRoot(info, path) || DiskScanner::systemPaths().contains(path)
                || m_settings.excluded.contains(path))
                return;
            out.subfolders.push_back(SubfolderEntry{QByteArray(name), path, exact && folderExact, mtime,
                InodeKey{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino}});
            return;
        }
        if (S_ISLNK(info.stx_mode)) {
            // Never followed, but a link whose target does not fit in its inode takes a block of
            // its own, and the disk is full of those bytes all the same: they join the folder's
            // smaller items, as du counts them.
            const qint64 size = ownBlocks(info);
            if (size > 0) {
                countBytes(size);
                out.size += size;
                out.hasSmall = true;
                out.smallSize += size;
            }
            return;
        }
        if (!S_ISREG(info.stx_mode))
            return;
        const qint64 size = ownBlocks(info);
        countFile(size);
        out.size += size;
        out.count += 1;
        out.latestMs = std::max(out.latestMs, mtime);
        if (size < m_settings.minItemSize) {
            out.hasSmall = true;
            out.smallSize += size;
            out.smallCount += 1;
            out.smallLatestMs = std::max(out.smallLatestMs, mtime);
            return;
        }
        bool exact = true;
        const QString path = DiskLayout::join(folder, decodeName(name, std::strlen(name), &exact));
        std::optional<QDateTime> accessed;
        if (info.stx_mask & STATX_ATIME)
            accessed = dateFromMs(msFromTimestamp(info.stx_atime));
        out.keptFiles.push_back(std::make_shared<DiskItem>(path, DiskItem::Kind::file, size, 1,
            dateFromMs(mtime), std::move(accessed), std::vector<DiskItemPtr>{}, exact && folderExact,
            (info.stx_mask & STATX_SIZE) ? qint64(info.stx_size) : size));
    }

    // What an entry takes on disk; a file (or link) with several names takes its space once,
    // under the first name met.
    qint64 ownBlocks(const struct statx& info)
    {
        const qint64 size = (info.stx_mask & STATX_BLOCKS) ? qint64(info.stx_blocks) * 512 : 0;
        if (size > 0 && (info.stx_mask & STATX_NLINK) && info.stx_nlink > 1) {
            std::lock_guard guard(m_lock);
            if (!m_inodes.insert(InodeKey{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino}).second)
                return 0;
        }
        return size;
    }

    bool isMountRoot(const struct statx& info, const QString& path)
    {
        if (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
            return info.stx_attributes & STATX_ATTR_MOUNT_ROOT;
        std::lock_guard guard(m_lock);
        if (!m_mountPoints) {
            m_mountPoints = std::make_unique<QSet<QString>>(readMountPoints());
        }
        return m_mountPoints->contains(path);
    }

    void countBytes(qint64 size) { m_bytes.fetch_add(size, std::memory_order_relaxed); }

    void countFile(qint64 size)
    {
        const qint64 files = m_files.fetch_add(1, std::memory_order_relaxed) + 1;
        const qint64 bytes = m_bytes.fetch_add(size, std::memory_order_relaxed) + size;
        if (files % 500 == 0 && m_progress)
            m_progress(DiskScanProgress{files, bytes});
    }

    void recordSkipped(const QString& path)
    {
        std::lock_guard guard(m_lock);
        m_skipped.append(path);
    }

    static DiskItemPtr emptyFolder(const SubfolderEntry& entry)
    {
        return std::make_shared<DiskItem>(entry.path, DiskItem::Kind::folder, 0, 0, dateFromMs(entry.mtimeMs),
            std::nullopt, std::vector<DiskItemPtr>{}, entry.exact);
    }

    // Opens `names` one folder at a time below `start`, refusing links at every step, so a folder
    // swapped for a link on the way is never followed. -1 when a step fails.
    static int openChain(int start, const QByteArrayList& names, int first = 0)
    {
        int fd = start;
        for (qsizetype i = first; i < names.size(); ++i) {
            const int next = ::openat(fd, names[i].constData(), kOpenFolderFlags);
            if (fd != start)
                ::close(fd);
            if (next < 0)
                return -1;
            fd = next;
        }
        return fd == start ? ::fcntl(start, F_DUPFD_CLOEXEC, 0) : fd;
    }

    void startChildren(const std::shared_ptr<PendingFolder>& node, int depth)
    {
        const size_t count = node->listing.subfolders.size();
        node->results.resize(count);
        node->remaining.store(count);
        if (count == 0) {
            complete(node);
            return;
        }
        for (size_t slot = 0; slot < count; ++slot)
            m_pool.start([this, node, slot, depth] { runChild(node, slot, depth + 1); });
    }

    void runChild(const std::shared_ptr<PendingFolder>& parent, size_t slot, int depth)
    {
        if (m_stop.stop_requested())
            return;
        const SubfolderEntry& entry = parent->listing.subfolders[slot];
        QByteArrayList relative = parent->relative;
        relative.append(entry.name);
        const int fd = openChain(m_rootFd, relative);
        if (fd < 0) {
            recordSkipped(entry.path);
            deliver(parent, slot, emptyFolder(entry));
            return;
        }
        if (depth < kParallelDepth) {
            auto node = std::make_shared<PendingFolder>();
            node->parent = parent;
            node->slot = slot;
            node->relative = std::move(relative);
            node->path = entry.path;
            node->exact = entry.exact;
            node->ownMtimeMs = entry.mtimeMs;
            list(fd, node->path, node->exact, node->listing);
            ::close(fd);
            if (!node->listing.ok)
                recordSkipped(node->path);
            startChildren(node, depth);
            return;
        }
        DiskItemPtr item = walkSubtree(fd, relative, entry);
        if (item)
            deliver(parent, slot, std::move(item));
    }

    void deliver(const std::shared_ptr<PendingFolder>& parent, size_t slot, DiskItemPtr item)
    {
        parent->results[slot] = std::move(item);
        if (parent->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
            complete(parent);
    }

    void complete(const std::shared_ptr<PendingFolder>& node)
    {
        DiskItemPtr item = makeFolderItem(node->path, node->exact, node->ownMtimeMs, node->listing, node->results,
                                          m_settings.minItemSize);
        if (node->parent)
            deliver(node->parent, node->slot, std::move(item));
        else
            m_rootItem = std::move(item);
    }

    struct Frame {
        int fd = -1;
        QByteArray name;
        QString path;
        bool exact = true;
        qint64 ownMtimeMs = kDistantPastMs;
        InodeKey inode{0, 0};
        FolderListing listing;
        size_t next = 0;
        std::vector<DiskItemPtr> results;
    };

    // One subtree, depth first, on an explicit stack: nesting depth costs heap, not call stack.
    // Takes ownership of `fd`. None when the scan was stopped.
    DiskItemPtr walkSubtree(int fd, const QByteArrayList& relative, const SubfolderEntry& entry)
    {
        std::vector<Frame> stack;
        int openCount = 0;
        size_t lowestOpen = 0;
        auto closeFrame = [&](Frame& frame) {
            if (frame.fd >= 0) {
                ::close(frame.fd);
                frame.fd = -1;
                --openCount;
            }
        };
        auto push = [&](int folderFd, const SubfolderEntry& sub) {
            Frame frame;
            frame.fd = folderFd;
            frame.name = sub.name;
            frame.path = sub.path;
            frame.exact = sub.exact;
            frame.ownMtimeMs = sub.mtimeMs;
            frame.inode = sub.inode;
            ++openCount;
            list(folderFd, frame.path, frame.exact, frame.listing);
            if (!frame.listing.ok)
                recordSkipped(frame.path);
            stack.push_back(std::move(frame));
            if (stack.back().listing.subfolders.empty())
                closeFrame(stack.back());
        };
        push(fd, entry);
        for (;;) {
            if (m_stop.stop_requested()) {
                for (Frame& frame : stack)
                    closeFrame(frame);
                return nullptr;
            }
            const size_t top = stack.size() - 1;
            Frame& frame = stack[top];
            if (frame.next < frame.listing.subfolders.size()) {
                const size_t index = frame.next++;
                if (frame.fd < 0) {
                    if (reopen(stack, top, relative, openCount))
                        lowestOpen = std::min(lowestOpen, top);
                }
                if (frame.fd < 0) {
                    // The folder is no longer the one listed: what is left of it stays unread.
                    for (size_t i = index; i < frame.listing.subfolders.size(); ++i) {
                        recordSkipped(frame.listing.subfolders[i].path);
                        frame.results.push_back(emptyFolder(frame.listing.subfolders[i]));
                    }
                    frame.next = frame.listing.subfolders.size();
                    continue;
                }
                const SubfolderEntry& sub = frame.listing.subfolders[index];
                const int childFd = ::openat(frame.fd, sub.name.constData(), kOpenFolderFlags);
                if (frame.next == frame.listing.subfolders.size())
                    closeFrame(frame);
                if (childFd < 0) {
                    recordSkipped(sub.path);
                    frame.results.push_back(emptyFolder(sub));
                    continue;
                }
                if (openCount >= kOpenFolderBudget) {
                    // The shallowest open folder is the one the walk returns to last. No frame
                    // below `lowestOpen` holds a descriptor.
                    while (lowestOpen <= top && stack[lowestOpen].fd < 0)
                        ++lowestOpen;
                    if (lowestOpen <= top)
                        closeFrame(stack[lowestOpen]);
                }
                const SubfolderEntry copy = sub;
                push(childFd, copy);
            } else {
                DiskItemPtr item = makeFolderItem(frame.path, frame.exact, frame.ownMtimeMs, frame.listing,
                                                  frame.results, m_settings.minItemSize);
                closeFrame(frame);
                stack.pop_back();
                lowestOpen = std::min(lowestOpen, stack.size());
                if (stack.empty())
                    return item;
                stack.back().results.push_back(std::move(item));
            }
        }
    }

    // Reopens the folder of frame `index` by name from its nearest open ancestor (or the root),
    // and checks it is still the folder that was listed.
    bool reopen(std::vector<Frame>& stack, size_t index, const QByteArrayList& relative, int& openCount)
    {
        size_t start = index;
        while (start > 0 && stack[start - 1].fd < 0)
            --start;
        QByteArrayList names;
        int from = m_rootFd;
        if (start == 0) {
            names = relative;
            for (size_t i = 1; i <= index; ++i)
                names.append(stack[i].name);
        } else {
            from = stack[start - 1].fd;
            for (size_t i = start; i <= index; ++i)
                names.append(stack[i].name);
        }
        const int fd = openChain(from, names);
        if (fd < 0)
            return false;
        struct stat info;
        if (::fstat(fd, &info) != 0 || quint64(info.st_ino) != stack[index].inode.ino
            || quint64(info.st_dev) != stack[index].inode.dev) {
            ::close(fd);
            return false;
        }
        stack[index].fd = fd;
        ++openCount;
        return true;
    }

    const DiskScanner& m_settings;
    const DiskScanner::ProgressCallback& m_progress;
    std::stop_token m_stop;
    const int m_rootFd;
    QThreadPool m_pool;
    std::atomic<qint64> m_files{0};
    std::atomic<qint64> m_bytes{0};
    std::mutex m_lock;
    QStringList m_skipped;
    std::unordered_set<InodeKey, InodeKeyHash> m_inodes;
    std::unique_ptr<QSet<QString>> m_mountPoints;
    DiskItemPtr m_rootItem;
};

} // namespace disk_scanner_detail

const QSet<QString>& DiskScanner::systemPaths()
{
    static const QSet<QString> paths{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                     QStringLiteral("/run")};
    return paths;
}

DiskScanOutcome DiskScanner::scan(const QString& root, const ProgressCallback& progress, std::stop_token stop) const
{
    using namespace disk_scanner_detail;
    DiskScanOutcome outcome;
    const QString rootPath = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    auto fail = [&](int error) {
        outcome.error = QStringLiteral("Cannot read ") + rootPath + QStringLiteral(": ")
            + QString::fromLocal8Bit(std::strerror(error));
        return outcome;
    };
    const int rootFd = ::open(PathBytes::encode(rootPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (rootFd < 0)
        return fail(errno);
    struct statx info;
    qint64 rootMtime = kDistantPastMs;
    if (::statx(rootFd, "", AT_EMPTY_PATH, STATX_MTIME, &info) == 0 && (info.stx_mask & STATX_MTIME))
        rootMtime = msFromTimestamp(info.stx_mtime);

    ScanRun run(*this, progress, std::move(stop), rootFd);
    FolderListing listing;
    run.list(rootFd, rootPath, true, listing);
    if (!listing.ok) {
        ::close(rootFd);
        return fail(listing.error);
    }
    DiskItemPtr tree = run.run(rootPath, rootMtime, std::move(listing));
    ::close(rootFd);
    if (!tree) {
        outcome.cancelled = true;
        return outcome;
    }
    run.finalProgress();
    outcome.result = DiskScanResult{std::move(tree), run.skipped()};
    return outcome;
}

} // namespace pellandrine
