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

// One folder of the tree while its subtree is walked. Its item is made by whichever thread delivers
// the last of its subfolders' items (or lets go of its own hold, once every entry is read).
struct FolderNode {
    // None for the root. Taken (moved out) when the folder's item is delivered, so a long chain
    // of finished folders is freed one at a time, never by a recursion as deep as the chain.
    std::shared_ptr<FolderNode> parent;
    size_t slot = 0;
    QByteArray name;
    InodeKey inode{0, 0};
    QString path;
    bool exact = true;
    qint64 ownMtimeMs = kDistantPastMs;
    FolderListing listing;
    std::vector<DiskItemPtr> results;
    // The subfolders still to deliver, and one for the walk that reads the folder's entries.
    std::atomic<size_t> remaining{1};
};

class ScanRun {
public:
    ScanRun(const DiskScanner& settings, const DiskScanner::ProgressCallback& progress, std::stop_token stop,
            int rootFd)
        : m_settings(settings)
        , m_progress(progress)
        , m_stop(std::move(stop))
        , m_rootFd(rootFd)
        , m_threads(std::max(1, QThread::idealThreadCount()))
    {
        // The calling thread walks first (it would only wait otherwise); once its walk ends, its
        // share goes to the pool.
        m_pool.setMaxThreadCount(m_threads);
    }

    // Walks the root, whose descriptor stays the caller's, and blocks until every walk has
    // ended. None when the scan was stopped or the root could not be listed (`rootError`).
    DiskItemPtr run(const QString& rootPath, qint64 rootMtimeMs)
    {
        auto root = std::make_shared<FolderNode>();
        root->path = rootPath;
        root->ownMtimeMs = rootMtimeMs;
        const int fd = ::fcntl(m_rootFd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            m_rootError = errno;
            return nullptr;
        }
        walk(fd, std::move(root));
        m_busy.fetch_sub(1, std::memory_order_relaxed);
        m_pool.waitForDone();
        if (m_stop.stop_requested() || m_rootError != 0)
            return nullptr;
        return m_rootItem;
    }

    [[nodiscard]] int rootError() const { return m_rootError; }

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
    struct Frame {
        int fd = -1;
        std::shared_ptr<FolderNode> node;
        // The next subfolder to walk or hand over; those before it are walked or handed over.
        size_t next = 0;
    };

    // Reads all of a folder's entries into `entries` (whole records, one after another). False
    // when the folder cannot be listed at all; one that fails later (deleted while it was read)
    // keeps what it gave.
    static bool readEntries(int fd, std::vector<char>& entries, size_t& used, int& error)
    {
        // Large reads: a folder of thousands of entries comes in a few calls.
        constexpr size_t kRead = 65536;
        used = 0;
        for (bool first = true;; first = false) {
            if (entries.size() - used < kRead)
                entries.resize(std::max(entries.size() * 2, used + kRead));
            const ssize_t read = ::getdents64(fd, entries.data() + used, kRead);
            if (read < 0) {
                if (errno == EINTR)
                    continue;
                if (first) {
                    error = errno;
                    return false;
                }
                return true;
            }
            if (read == 0)
                return true;
            used += size_t(read);
        }
    }

    // Lists the folder of `frame`: its subfolders first (with their own details), so that idle
    // threads can take some of them while this one examines the files; then its files, links and
    // the rest, each counted as it comes.
    void enter(Frame& frame, std::vector<char>& entries)
    {
        FolderNode& node = *frame.node;
        FolderListing& out = node.listing;
        size_t used = 0;
        if (!readEntries(frame.fd, entries, used, out.error)) {
            out.ok = false;
            if (!node.parent)
                m_rootError = out.error;
            else
                recordSkipped(node.path);
            return;
        }
        out.ok = true;
        // Entries whose kind only an examination tells (file systems that do not say it while
        // listing), examined once here and taken in listing order by the second pass.
        std::vector<struct statx> unknown;
        for (size_t offset = 0; offset < used;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries.data() + offset);
            offset += entry->d_reclen;
            if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
                continue;
            struct statx info {};
            const bool examined = examine(frame.fd, entry, info);
            if (examined && S_ISDIR(info.stx_mode))
                addFolder(entry->d_name, node, info);
            if (entry->d_type == DT_UNKNOWN)
                unknown.push_back(info);
        }
        const size_t count = out.subfolders.size();
        node.results.resize(count);
        node.remaining.store(count + 1, std::memory_order_relaxed);
        while (frame.next < count && claimThread())
            handOver(frame, frame.next++);
        size_t nextUnknown = 0;
        for (size_t offset = 0; offset < used;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries.data() + offset);
            offset += entry->d_reclen;
            if (entry->d_type == DT_DIR)
                continue;
            struct statx info;
            if (entry->d_type == DT_UNKNOWN) {
                if (nextUnknown >= unknown.size())
                    continue;
                info = unknown[nextUnknown++];
                if (!(info.stx_mask & STATX_TYPE) || S_ISDIR(info.stx_mode))
                    continue;
            } else if (!examine(frame.fd, entry, info)) {
                continue;
            }
            addFile(entry->d_name, node, info);
        }
    }

    // The entry's details, without following it; false for "." and "..", entries that hold no
    // file data, and entries gone since the listing or that cannot be examined.
    static bool examine(int fd, const struct dirent64* entry, struct statx& info)
    {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            return false;
        switch (entry->d_type) {
        case DT_SOCK:
        case DT_FIFO:
        case DT_CHR:
        case DT_BLK:
        case DT_WHT:
            return false;
        default:
            break;
        }
        return ::statx(fd, name, kStatxFlags, kStatxMask, &info) == 0 && (info.stx_mask & STATX_TYPE);
    }

    void addFolder(const char* name, FolderNode& node, const struct statx& info)
    {
        const qint64 mtime = (info.stx_mask & STATX_MTIME) ? msFromTimestamp(info.stx_mtime) : kDistantPastMs;
        bool exact = true;
        const QString path = DiskLayout::join(node.path, decodeName(name, std::strlen(name), &exact));
        if (isMountRoot(info, path) || DiskScanner::systemPaths().contains(path) || m_settings.excluded.contains(path))
            return;
        node.listing.subfolders.push_back(SubfolderEntry{QByteArray(name), path, exact && node.exact, mtime,
            InodeKey{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino}});
    }

    void addFile(const char* name, FolderNode& node, const struct statx& info)
    {
        FolderListing& out = node.listing;
        if (S_ISDIR(info.stx_mode))
            return; // became a folder since it was listed: not walked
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
        const qint64 mtime = (info.stx_mask & STATX_MTIME) ? msFromTimestamp(info.stx_mtime) : kDistantPastMs;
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
        const QString path = DiskLayout::join(node.path, decodeName(name, std::strlen(name), &exact));
        std::optional<QDateTime> accessed;
        if (info.stx_mask & STATX_ATIME)
            accessed = dateFromMs(msFromTimestamp(info.stx_atime));
        out.keptFiles.push_back(std::make_shared<DiskItem>(path, DiskItem::Kind::file, size, 1,
            dateFromMs(mtime), std::move(accessed), std::vector<DiskItemPtr>{}, exact && node.exact,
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
    static int openChain(int start, const QByteArrayList& names)
    {
        int fd = start;
        for (const QByteArray& name : names) {
            const int next = ::openat(fd, name.constData(), kOpenFolderFlags);
            if (fd != start)
                ::close(fd);
            if (next < 0)
                return -1;
            fd = next;
        }
        return fd == start ? ::fcntl(start, F_DUPFD_CLOEXEC, 0) : fd;
    }

    // Takes a thread for one more walk when one is idle. Walks are only ever handed to idle
    // threads, so none waits in a queue (holding its folder's descriptor) while others run.
    bool claimThread()
    {
        int busy = m_busy.load(std::memory_order_relaxed);
        while (busy < m_threads) {
            if (m_busy.compare_exchange_weak(busy, busy + 1, std::memory_order_relaxed))
                return true;
        }
        return false;
    }

    static std::shared_ptr<FolderNode> childNode(const std::shared_ptr<FolderNode>& parent, size_t slot)
    {
        const SubfolderEntry& entry = parent->listing.subfolders[slot];
        auto node = std::make_shared<FolderNode>();
        node->parent = parent;
        node->slot = slot;
        node->name = entry.name;
        node->inode = entry.inode;
        node->path = entry.path;
        node->exact = entry.exact;
        node->ownMtimeMs = entry.mtimeMs;
        return node;
    }

    // Hands subfolder `slot` of the frame's folder to a thread claimed for it.
    void handOver(Frame& frame, size_t slot)
    {
        const int fd = ::openat(frame.fd, frame.node->listing.subfolders[slot].name.constData(), kOpenFolderFlags);
        if (fd < 0) {
            m_busy.fetch_sub(1, std::memory_order_relaxed);
            skip(frame.node, slot);
            return;
        }
        m_pool.start([this, fd, node = childNode(frame.node, slot)]() mutable {
            walk(fd, std::move(node));
            m_busy.fetch_sub(1, std::memory_order_relaxed);
        });
    }

    void skip(const std::shared_ptr<FolderNode>& parent, size_t slot)
    {
        const SubfolderEntry& entry = parent->listing.subfolders[slot];
        recordSkipped(entry.path);
        deliver(parent, slot, emptyFolder(entry));
    }

    void deliver(const std::shared_ptr<FolderNode>& parent, size_t slot, DiskItemPtr item)
    {
        parent->results[slot] = std::move(item);
        if (parent->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
            complete(parent);
    }

    // Lets go of the walk's own hold on a folder whose entries are all read and whose subfolders
    // are all walked or handed over.
    void release(std::shared_ptr<FolderNode> node)
    {
        if (node->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
            complete(std::move(node));
    }

    // Makes the folder's item and delivers it, and so on up while each parent is finished too: a
    // loop, as a chain of nested folders may finish all at once.
    void complete(std::shared_ptr<FolderNode> node)
    {
        for (;;) {
            DiskItemPtr item = makeFolderItem(node->path, node->exact, node->ownMtimeMs, node->listing,
                                              node->results, m_settings.minItemSize);
            std::shared_ptr<FolderNode> parent = std::move(node->parent);
            const size_t slot = node->slot;
            node.reset();
            if (!parent) {
                m_rootItem = std::move(item);
                return;
            }
            parent->results[slot] = std::move(item);
            if (parent->remaining.fetch_sub(1, std::memory_order_acq_rel) != 1)
                return;
            node = std::move(parent);
        }
    }

    // One subtree, depth first, on an explicit stack: nesting depth costs heap, not call stack.
    // Takes ownership of `fd`. Whenever a thread is idle, the next subfolder goes to it instead.
    void walk(int fd, std::shared_ptr<FolderNode> base)
    {
        std::vector<char> entries;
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
        auto push = [&](int folderFd, std::shared_ptr<FolderNode> node) {
            ++openCount;
            stack.push_back(Frame{folderFd, std::move(node), 0});
            Frame& frame = stack.back();
            enter(frame, entries);
            if (frame.next >= frame.node->listing.subfolders.size())
                closeFrame(frame);
        };
        push(fd, std::move(base));
        for (;;) {
            if (m_stop.stop_requested()) {
                // From the deepest up: each folder holds its parent, which so never goes first.
                while (!stack.empty()) {
                    closeFrame(stack.back());
                    stack.pop_back();
                }
                return;
            }
            const size_t top = stack.size() - 1;
            Frame& frame = stack[top];
            const size_t count = frame.node->listing.subfolders.size();
            if (frame.next < count) {
                const size_t index = frame.next;
                if (frame.fd < 0 && reopen(stack, top, openCount))
                    lowestOpen = std::min(lowestOpen, top);
                if (frame.fd < 0) {
                    // The folder is no longer the one listed: what is left of it stays unread.
                    for (size_t i = index; i < count; ++i)
                        skip(frame.node, i);
                    frame.next = count;
                    continue;
                }
                if (claimThread()) {
                    handOver(frame, frame.next++);
                    if (frame.next == count)
                        closeFrame(frame);
                    continue;
                }
                ++frame.next;
                const int childFd = ::openat(frame.fd, frame.node->listing.subfolders[index].name.constData(),
                                             kOpenFolderFlags);
                if (frame.next == count)
                    closeFrame(frame);
                if (childFd < 0) {
                    skip(frame.node, index);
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
                push(childFd, childNode(frame.node, index));
            } else {
                std::shared_ptr<FolderNode> done = std::move(frame.node);
                closeFrame(frame);
                stack.pop_back();
                lowestOpen = std::min(lowestOpen, stack.size());
                release(std::move(done));
                if (stack.empty())
                    return;
            }
        }
    }

    // Reopens the folder of frame `index` by name from its nearest open ancestor (or the root),
    // and checks it is still the folder that was listed.
    bool reopen(std::vector<Frame>& stack, size_t index, int& openCount)
    {
        size_t start = index;
        while (start > 0 && stack[start - 1].fd < 0)
            --start;
        int from = m_rootFd;
        const FolderNode* stop = nullptr;
        if (start > 0) {
            from = stack[start - 1].fd;
            stop = stack[start - 1].node.get();
        }
        // The names from there down, read up the chain of parents (which reaches above this
        // walk's first folder when it was handed over).
        QByteArrayList names;
        for (const FolderNode* node = stack[index].node.get(); node && node != stop && node->parent;
             node = node->parent.get())
            names.prepend(node->name);
        const int fd = openChain(from, names);
        if (fd < 0)
            return false;
        struct stat info;
        if (::fstat(fd, &info) != 0 || quint64(info.st_ino) != stack[index].node->inode.ino
            || quint64(info.st_dev) != stack[index].node->inode.dev) {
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
    const int m_threads;
    // The walks running, the calling thread's among them.
    std::atomic<int> m_busy{1};
    QThreadPool m_pool;
    std::atomic<qint64> m_files{0};
    std::atomic<qint64> m_bytes{0};
    std::mutex m_lock;
    QStringList m_skipped;
    std::unordered_set<InodeKey, InodeKeyHash> m_inodes;
    std::unique_ptr<QSet<QString>> m_mountPoints;
    DiskItemPtr m_rootItem;
    int m_rootError = 0;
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
    DiskItemPtr tree = run.run(rootPath, rootMtime);
    ::close(rootFd);
    if (run.rootError() != 0)
        return fail(run.rootError());
    if (!tree) {
        outcome.cancelled = true;
        return outcome;
    }
    run.finalProgress();
    outcome.result = DiskScanResult{std::move(tree), run.skipped()};
    return outcome;
}

} // namespace pellandrine
