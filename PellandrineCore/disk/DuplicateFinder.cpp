#include "DuplicateFinder.h"

#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QFile>
#include <QtCore/QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <xxhash.h>

namespace pellandrine {

namespace duplicate_finder_detail {

constexpr qint64 kFullHashChunk = 4194304;
// Files compared side by side in one pass, and the memory their read pieces share: small enough
// to stay in the processor's cache between the read and the comparison, which is what makes the
// comparison cost little more than the read.
constexpr qsizetype kSideBySideFiles = 32;
constexpr qint64 kSideBySideBudget = 1024 * 1024;
constexpr qint64 kSideBySideMinPiece = 65536;
constexpr qint64 kSideBySideMaxPiece = 262144;

// A regular file opened for reading, or nothing. Opening never blocks on a FIFO and never
// follows a link in the last component. Reading leaves the file's access time as it was: the
// large-file rule reads it as the last time the user opened the file, and a scan that bumped it
// would hide every large old file that also had a same-sized twin from the next scan.
class OpenedFile {
public:
    explicit OpenedFile(const QString& path)
    {
        const QByteArray name = PathBytes::encode(path);
        constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        m_fd = ::open(name.constData(), flags | O_NOATIME);
        // Only the owner (or a process allowed to act as one) may read without touching the
        // access time; anyone else reads normally and puts the time back afterwards if allowed.
        if (m_fd < 0 && errno == EPERM) {
            m_fd = ::open(name.constData(), flags);
            m_restoreAccessTime = true;
        }
        if (m_fd < 0)
            return;
        if (::fstat(m_fd, &m_info) != 0 || !S_ISREG(m_info.st_mode)) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        // Whole files are read front to back: a larger read-ahead when they are not cached.
        (void)::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~OpenedFile()
    {
        if (m_fd < 0)
            return;
        if (m_restoreAccessTime) {
            const struct timespec times[2] = {m_info.st_atim, {0, UTIME_OMIT}};
            (void)::futimens(m_fd, times);
        }
        ::close(m_fd);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    [[nodiscard]] int fd() const { return m_fd; }
    [[nodiscard]] const struct stat& info() const { return m_info; }

    // Reads up to `length` bytes at `offset`, fewer only at the end of the file; -1 on failure.
    qint64 readAt(char* buffer, qint64 length, qint64 offset) const
    {
        qint64 done = 0;
        while (done < length) {
            const ssize_t read = ::pread(m_fd, buffer + done, size_t(length - done), off_t(offset + done));
            if (read < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            if (read == 0)
                break;
            done += read;
        }
        return done;
    }

private:
    int m_fd = -1;
    bool m_restoreAccessTime = false;
    struct stat m_info {};
};

// XXH3 with 128 bits: many times the speed of a cryptographic digest, and no digest decides
// anything on its own here: every set is compared byte for byte before a copy is proposed.
class Xxh128 {
public:
    Xxh128()
        : m_state(XXH3_createState())
    {
        m_ok = m_state && XXH3_128bits_reset(m_state) == XXH_OK;
    }
    ~Xxh128() { XXH3_freeState(m_state); }
    Xxh128(const Xxh128&) = delete;
    Xxh128& operator=(const Xxh128&) = delete;

    void add(const char* bytes, qint64 length)
    {
        if (m_ok && length > 0)
            m_ok = XXH3_128bits_update(m_state, bytes, size_t(length)) == XXH_OK;
    }
    std::optional<QString> finish()
    {
        if (!m_ok)
            return std::nullopt;
        XXH128_canonical_t canonical;
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(m_state));
        return DuplicateFinder::hexString(
            QByteArray(reinterpret_cast<const char*>(canonical.digest), int(sizeof canonical.digest)));
    }

private:
    XXH3_state_t* m_state;
    bool m_ok = false;
};

// What the hashing learnt of a file besides its content: its identity and its number of names.
struct FileIdentity {
    quint64 dev = 0;
    quint64 ino = 0;
    quint64 links = 1;
};

FileIdentity identityOf(const OpenedFile& file)
{
    return FileIdentity{quint64(file.info().st_dev), quint64(file.info().st_ino), quint64(file.info().st_nlink)};
}

std::optional<QString> quickHashOf(const QString& path, qint64 window, FileIdentity* identity)
{
    OpenedFile file(path);
    if (!file.isOpen() || window <= 0)
        return std::nullopt;
    if (identity)
        *identity = identityOf(file);
    Xxh128 hasher;
    QByteArray buffer(int(std::min<qint64>(window, 1 << 30)), Qt::Uninitialized);
    const qint64 head = file.readAt(buffer.data(), buffer.size(), 0);
    if (head <= 0)
        return std::nullopt;
    hasher.add(buffer.constData(), head);
    const qint64 length = qint64(file.info().st_size);
    if (length > window) {
        // The tail, never overlapping the head: a file up to twice the window is hashed whole.
        qint64 offset = std::max(length - window, window);
        for (;;) {
            const qint64 read = file.readAt(buffer.data(), buffer.size(), offset);
            if (read <= 0)
                break;
            hasher.add(buffer.constData(), read);
            offset += read;
            if (read < buffer.size())
                break;
        }
    }
    return hasher.finish();
}

std::optional<QString> fullHashOf(const QString& path, FileIdentity* identity)
{
    OpenedFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    if (identity)
        *identity = identityOf(file);
    Xxh128 hasher;
    static thread_local std::unique_ptr<char[]> buffer(new char[kFullHashChunk]);
    // Until the end as it is now: a file that grows while it is read is hashed with what it
    // has, and so differs from its former copies.
    for (qint64 offset = 0;;) {
        const qint64 read = file.readAt(buffer.get(), kFullHashChunk, offset);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        hasher.add(buffer.get(), read);
        offset += read;
    }
    return hasher.finish();
}

// Splits `paths` into the sets of files with the same bytes, reading all of them side by side,
// piece by piece, each file once: a file leaves as soon as it differs from every other, so a
// difference near the start costs little. Sets of one and unreadable files are dropped.
QList<QStringList> sameBytesSideBySide(const QStringList& paths, QHash<QString, FileIdentity>& identities)
{
    std::vector<std::unique_ptr<OpenedFile>> files;
    QStringList opened;
    for (const QString& path : paths) {
        auto file = std::make_unique<OpenedFile>(path);
        if (!file->isOpen())
            continue;
        identities.insert(path, identityOf(*file));
        files.push_back(std::move(file));
        opened.append(path);
    }
    const qsizetype count = opened.size();
    if (count < 2)
        return {};
    const qint64 piece = std::clamp<qint64>(kSideBySideBudget / count / kSideBySideMinPiece * kSideBySideMinPiece,
                                            kSideBySideMinPiece, kSideBySideMaxPiece);
    std::unique_ptr<char[]> buffer(new char[size_t(piece * count)]);
    std::vector<qint64> got(size_t(count), 0);
    auto bytesOf = [&](qsizetype i) { return buffer.get() + i * piece; };

    QList<QStringList> sets;
    std::vector<std::vector<qsizetype>> open{std::vector<qsizetype>(size_t(count))};
    for (qsizetype i = 0; i < count; ++i)
        open.front()[size_t(i)] = i;
    for (qint64 offset = 0; !open.empty(); offset += piece) {
        std::vector<std::vector<qsizetype>> next;
        for (const std::vector<qsizetype>& group : open) {
            std::vector<std::vector<qsizetype>> parts;
            for (const qsizetype i : group) {
                got[size_t(i)] = files[size_t(i)]->readAt(bytesOf(i), piece, offset);
                if (got[size_t(i)] < 0)
                    continue;
                auto same = std::find_if(parts.begin(), parts.end(), [&](const std::vector<qsizetype>& part) {
                    const qsizetype first = part.front();
                    return got[size_t(first)] == got[size_t(i)]
                        && std::memcmp(bytesOf(first), bytesOf(i), size_t(got[size_t(i)])) == 0;
                });
                if (same == parts.end())
                    parts.push_back({i});
                else
                    same->push_back(i);
            }
            for (std::vector<qsizetype>& part : parts) {
                if (part.size() < 2)
                    continue;
                // All at their end together, with every byte equal on the way.
                if (got[size_t(part.front())] == 0) {
                    QStringList set;
                    for (const qsizetype i : part)
                        set.append(opened[i]);
                    sets.append(set);
                } else {
                    next.push_back(std::move(part));
                }
            }
        }
        open = std::move(next);
    }
    return sets;
}

// The sets of files in `paths` with the same bytes. Many files of one size that agree at head and
// tail are first split by the hash of their whole contents, so no more than a few dozen are ever
// open at once; the byte comparison decides every set.
QList<QStringList> sameBytes(const QStringList& paths, QHash<QString, FileIdentity>& identities)
{
    if (paths.size() <= kSideBySideFiles)
        return sameBytesSideBySide(paths, identities);
    QList<QStringList> sets;
    const QList<QStringList> hashed = DuplicateFinder::groupByHash(paths, [](const QString& path) {
        return fullHashOf(path, nullptr);
    });
    for (const QStringList& group : hashed) {
        if (group.size() <= kSideBySideFiles) {
            sets += sameBytesSideBySide(group, identities);
            continue;
        }
        // Every batch holds the first file, so the batches' sets that hold it are one set. A file
        // that differs from it despite the equal hash stays in a smaller set of its batch.
        QStringList anchored;
        for (qsizetype start = 1; start < group.size(); start += kSideBySideFiles - 1) {
            const QStringList batch = QStringList{group.front()} + group.mid(start, kSideBySideFiles - 1);
            for (const QStringList& set : sameBytesSideBySide(batch, identities)) {
                if (set.front() != group.front()) {
                    sets.append(set);
                    continue;
                }
                if (anchored.isEmpty())
                    anchored.append(group.front());
                anchored += set.mid(1);
            }
        }
        if (anchored.size() >= 2)
            sets.append(anchored);
    }
    return sets;
}

QString folderName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return QString();
    const QString folder = path.left(slash);
    return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace duplicate_finder_detail

QList<CleanupItem> DuplicateFinder::findDuplicates(const Buckets& buckets, qint64 hashWindow,
                                                   const SharesStorage& sharesStorage)
{
    using namespace duplicate_finder_detail;
    QList<CleanupItem> items;
    for (const auto& [size, files] : buckets) {
        Q_UNUSED(size);
        // Paths whose text does not lead back to the scanned file are never opened.
        QStringList paths;
        for (const DiskItemPtr& file : files) {
            if (file->exactPath && !paths.contains(file->url))
                paths.append(file->url);
        }
        if (paths.size() < 2)
            continue;
        QHash<QString, FileIdentity> identities;
        const QList<QStringList> quickGroups = groupByHash(paths, [&](const QString& path) {
            return quickHashOf(path, hashWindow, nullptr);
        });
        for (const QStringList& quickGroup : quickGroups) {
            for (const QStringList& group : sameBytes(quickGroup, identities)) {
                std::vector<DiskItemPtr> members;
                std::set<std::pair<quint64, quint64>> inodes;
                for (const DiskItemPtr& file : files) {
                    if (!group.contains(file->url) || sharesStorage(file->url))
                        continue;
                    // A second name of a file already in the set is the same storage.
                    const FileIdentity identity = identities.value(file->url);
                    if (!inodes.insert({identity.dev, identity.ino}).second)
                        continue;
                    members.push_back(file);
                }
                std::stable_sort(members.begin(), members.end(), [](const DiskItemPtr& a, const DiskItemPtr& b) {
                    return a->modified < b->modified;
                });
                if (members.size() < 2)
                    continue;
                const DiskItemPtr& kept = members.front();
                const QString keptText = folderName(kept->url) + QLatin1Char('/') + kept->name;
                for (size_t i = 1; i < members.size(); ++i) {
                    const DiskItemPtr& copy = members[i];
                    // A file with other names keeps its space when this one goes.
                    if (identities.value(copy->url).links > 1)
                        continue;
                    items.append(CleanupItem{copy->url, copy->name + QStringLiteral(", a copy of ") + keptText,
                                             copy->size, copy->modified, false, {}, false});
                }
            }
        }
    }
    return items;
}

std::optional<QString> DuplicateFinder::quickHash(const QString& path, qint64 window)
{
    return duplicate_finder_detail::quickHashOf(path, window, nullptr);
}

std::optional<QString> DuplicateFinder::fullHash(const QString& path)
{
    return duplicate_finder_detail::fullHashOf(path, nullptr);
}

QList<QStringList> DuplicateFinder::groupByHash(const QStringList& paths,
                                                const std::function<std::optional<QString>(const QString&)>& hash)
{
    QList<QStringList> lists;
    QHash<QString, qsizetype> indexOf;
    for (const QString& path : paths) {
        const std::optional<QString> text = hash(path);
        if (!text)
            continue;
        const auto found = indexOf.constFind(*text);
        if (found == indexOf.constEnd()) {
            indexOf.insert(*text, lists.size());
            lists.append(QStringList{path});
        } else {
            lists[*found].append(path);
        }
    }
    lists.removeIf([](const QStringList& list) { return list.size() < 2; });
    return lists;
}

QString DuplicateFinder::hexString(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex());
}

bool DuplicateFinder::mayShareFileContent(const QString& path)
{
    using namespace duplicate_finder_detail;
    OpenedFile file(path);
    if (!file.isOpen())
        return false;
    constexpr unsigned kExtents = 64;
    std::vector<char> buffer(sizeof(struct fiemap) + kExtents * sizeof(struct fiemap_extent));
    auto* map = reinterpret_cast<struct fiemap*>(buffer.data());
    quint64 start = 0;
    // Walk the extent map in batches until its last extent; a file system without one
    // (tmpfs) says nothing is shared.
    for (int batch = 0; batch < 4096; ++batch) {
        std::fill(buffer.begin(), buffer.end(), char(0));
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_extent_count = kExtents;
        if (::ioctl(file.fd(), FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents == 0)
            return false;
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const struct fiemap_extent& extent = map->fm_extents[i];
            if (extent.fe_flags & FIEMAP_EXTENT_SHARED)
                return true;
            if (extent.fe_flags & FIEMAP_EXTENT_LAST)
                return false;
            start = extent.fe_logical + extent.fe_length;
        }
    }
    return false;
}

} // namespace pellandrine
