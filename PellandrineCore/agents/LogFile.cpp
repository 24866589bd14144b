/*
 * Lists session logs with direct system calls and reads bounded windows of them as lines or JSON
 * objects. The listing functions open a folder, walk its entries relative to that descriptor and
 * append matching logs to a caller's list, using one path buffer that is extended for an entry and
 * cut back afterwards. The reading functions take a window from the end or the start of a log,
 * split it at line feeds and leave out what does not parse. Failures show up as empty or missing
 * results, so callers need no error handling of their own.
 */
#include "LogFile.h"

#include "LogReader.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellandrine {

namespace {

// Deeper trees than this are not a tool's session store; the bound keeps open descriptors few.
constexpr int kMaxDepth = 32;

constexpr qint64 kNanosecondsPerMillisecond = 1000000;

qint64 nanoseconds(const struct timespec& time)
{
    return static_cast<qint64>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

bool hasLogExtension(const char* name, size_t length)
{
    // A name that is only ".jsonl" is a hidden file without a session name.
    return length > 6 && std::memcmp(name + length - 6, ".jsonl", 6) == 0;
}

// Closes a file or folder descriptor when it goes out of scope.
class Descriptor {
public:
    // Takes ownership of the descriptor; a negative one is accepted and never closed.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, and by then it could belong to another open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

// Shared by all levels of one recursive scan. `out` is borrowed and must outlive the scan, and
// each level has to leave `path` as it found it.
struct Scan {
    qint64 sinceNs = 0;
    bool recursive = false;
    QList<LogFile>* out = nullptr;
    // The path of the folder being read, as bytes and with a trailing slash; entry names are
    // appended and removed again, so a listed log costs one conversion to text.
    QByteArray path;
};

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Rounds down on both sides of 1970, where plain division would round towards zero: -1 ns becomes
// -1 ms, not 0.
qint64 floorMilliseconds(qint64 ns)
{
    return ns >= 0 ? ns / kNanosecondsPerMillisecond
                   : -((-ns + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond);
}

// Calls `visit(name, length, type)` for every entry of the folder open at `fd`, except "." and
// "..". Reads the entries straight from the kernel: a refresh lists every session folder, and
// the stream layer would add two system calls per folder.
template <typename Visit>
void forEachEntry(int fd, Visit&& visit)
{
    // On the heap because scanFolder recurses inside the visit and every open level keeps its own
    // buffer: 33 levels at the depth limit, 528 KiB together.
    constexpr size_t kBufferBytes = 16384;
    const std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer.get(), kBufferBytes);
        if (got < 0 && errno == EINTR)
            continue;
        // An error ends the walk just like the end of the folder; entries already visited stay in
        // the result.
        if (got <= 0)
            return;
        for (ssize_t offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + offset);
            // Records differ in length, so the step comes from the record itself. The name points
            // into the buffer and is valid only during the visit.
            offset += entry->d_reclen;
            if (!isDotOrDotDot(entry->d_name))
                visit(entry->d_name, std::strlen(entry->d_name), entry->d_type);
        }
    }
}

// Appends the log `name` of the folder whose path (with its trailing slash) is `folderPath`;
// `folderPath` is extended by the name for the conversion and given back as it was.
void appendLogFile(QByteArray& folderPath, const char* name, size_t length, const struct stat& info,
                   QList<LogFile>& out)
{
    const qsizetype folderLength = folderPath.size();
    // The exact nanoseconds are kept beside the rounded date, because the session cache compares
    // them.
    const qint64 modifiedNs = nanoseconds(info.st_mtim);
    folderPath.append(name, qsizetype(length));
    out.append(LogFile{QFile::decodeName(folderPath),
                       QDateTime::fromMSecsSinceEpoch(floorMilliseconds(modifiedNs), Qt::UTC), modifiedNs,
                       static_cast<qint64>(info.st_size), static_cast<quint64>(info.st_dev),
                       static_cast<quint64>(info.st_ino)});
    folderPath.truncate(folderLength);
}

// Reads the folder open at `folderFd` (and closes it), whose path is scan.path.
void scanFolder(int folderFd, Scan& scan, int depth)
{
    // Owning the descriptor from the first line on means every way out closes it, so callers must
    // not close it themselves.
    const Descriptor folder(folderFd);
    const qsizetype folderLength = scan.path.size();
    forEachEntry(folderFd, [&](const char* name, size_t length, unsigned char type) {
        const bool isLogName = hasLogExtension(name, length);
        // Some file systems report no entry type. Such an entry is tried as a folder unless it is
        // named like a log; then the file status below decides.
        if (scan.recursive && (type == DT_DIR || (type == DT_UNKNOWN && !isLogName))) {
            // Opening without following links is the whole test: anything but a folder fails.
            const int child = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The starting folder has depth 0, so folders down to depth 32 are read; one at depth
            // 33 is opened but closed again unread.
            if (child >= 0 && depth < kMaxDepth) {
                scan.path.append(name, qsizetype(length)).append('/');
                scanFolder(child, scan, depth + 1);
                scan.path.truncate(folderLength);
            } else if (child >= 0) {
                ::close(child);
            }
            return;
        }
        if (!isLogName || (type != DT_REG && type != DT_UNKNOWN))
            return;
        struct stat info {};
        if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        // Reached when the entry type was unknown and something named like a log turns out to be a
        // folder.
        if (S_ISDIR(info.st_mode) && scan.recursive && depth < kMaxDepth) {
            const int child = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                scan.path.append(name, qsizetype(length)).append('/');
                scanFolder(child, scan, depth + 1);
                scan.path.truncate(folderLength);
            }
            return;
        }
        // Strictly newer: a log modified exactly at the cutoff is left out. The comparison uses
        // nanoseconds, so a log changed later within the cutoff's millisecond still counts.
        if (!S_ISREG(info.st_mode) || nanoseconds(info.st_mtim) <= scan.sinceNs)
            return;
        appendLogFile(scan.path, name, length, info, *scan.out);
    });
}

// The path gets its trailing slash here, once, because the scan appends bare entry names to it.
Scan startScan(const QString& folder, const QDateTime& since, bool recursive, QList<LogFile>* out)
{
    Scan scan;
    scan.sinceNs = since.toMSecsSinceEpoch() * kNanosecondsPerMillisecond;
    scan.recursive = recursive;
    scan.out = out;
    scan.path = QFile::encodeName(folder);
    if (!scan.path.endsWith('/'))
        scan.path.append('/');
    return scan;
}

} // namespace

QString LogFile::sessionID(const QString& url)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0 and the whole text is used.
    // "/a/b/x1.jsonl" gives "x1".
    const QString name = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    return name.endsWith(QLatin1String(".jsonl")) ? name.chopped(6) : name;
}

QList<LogFile> recentLogFiles(const QString& folder, const QDateTime& since, bool recursive)
{
    QList<LogFile> out;
    // The starting folder may itself be a link, unlike the entries below it, which are opened or
    // examined without following links.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return out;
    Scan scan = startScan(folder, since, recursive, &out);
    scanFolder(fd, scan, 0);
    return out;
}

QList<LogFile> recentLogFilesInSubfolders(const QString& folder, const QDateTime& since)
{
    QList<LogFile> out;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return out;
    // Must stay open during the whole walk, since each subfolder is opened relative to it.
    const Descriptor parent(fd);
    Scan scan = startScan(folder, since, false, &out);
    const qsizetype folderLength = scan.path.size();
    forEachEntry(fd, [&](const char* name, size_t length, unsigned char type) {
        // Plain files hold no logs; links to folders count as folders.
        if (type == DT_REG)
            return;
        // Following links is intended here. O_DIRECTORY turns away everything that is not a
        // folder, whatever type the entry reported.
        const int child = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (child < 0)
            return;
        scan.path.append(name, qsizetype(length)).append('/');
        // scanFolder closes `child`. The scan is not recursive, so only logs directly inside this
        // subfolder are added.
        scanFolder(child, scan, 0);
        scan.path.truncate(folderLength);
    });
    return out;
}

bool listLogFolder(const QString& folder, bool openThroughLink, bool followLinks, QList<LogFile>* logs,
                   QStringList* subfolders)
{
    QByteArray path = QFile::encodeName(folder);
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (openThroughLink ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.constData(), flags);
    // False means the folder could not be opened; an empty folder gives true with nothing
    // appended, so a caller can tell the two apart.
    if (fd < 0)
        return false;
    const Descriptor opened(fd);
    if (!path.endsWith('/'))
        path.append('/');
    const qsizetype folderLength = path.size();
    const auto appendSubfolder = [&](const char* name, size_t length) {
        path.append(name, qsizetype(length));
        subfolders->append(QFile::decodeName(path));
        path.truncate(folderLength);
    };
    forEachEntry(fd, [&](const char* name, size_t length, unsigned char type) {
        const bool isLogName = hasLogExtension(name, length);
        if (subfolders && (type == DT_DIR || (type == DT_LNK && followLinks) || (type == DT_UNKNOWN && !isLogName))) {
            // Only a reported folder is taken at its word. For a link the status is that of its
            // target, so a dangling link or one to a file is skipped.
            if (type != DT_DIR) {
                struct stat info {};
                if (::fstatat(fd, name, &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode))
                    return;
            }
            appendSubfolder(name, length);
            return;
        }
        if (!logs || !isLogName || (type != DT_REG && type != DT_UNKNOWN))
            return;
        struct stat info {};
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        // An entry of unknown type that is named like a log can still be a folder, and it then
        // belongs with the subfolders.
        if (S_ISDIR(info.st_mode)) {
            if (subfolders)
                appendSubfolder(name, length);
            return;
        }
        if (S_ISREG(info.st_mode))
            appendLogFile(path, name, length, info, *logs);
    });
    return true;
}

QStringList distinctFolders(const QStringList& folders)
{
    QStringList result;
    std::vector<std::pair<dev_t, ino_t>> seen;
    for (const QString& folder : folders) {
        struct stat info {};
        // stat follows links, so a link and its target give the same device and inode, and
        // whichever comes first in `folders` is kept.
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        const std::pair<dev_t, ino_t> identity{info.st_dev, info.st_ino};
        if (std::find(seen.begin(), seen.end(), identity) != seen.end())
            continue;
        seen.push_back(identity);
        result.append(folder);
    }
    return result;
}

QList<QByteArray> splitLogLines(const QByteArray& bytes, bool droppingFirst)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // A last line without a line feed counts too, and empty lines vanish: "a\n\nb" gives "a"
        // and "b".
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (end > start)
            lines.append(bytes.mid(start, end - start));
        start = end + 1;
    }
    // Applied after empty lines are gone, so what is dropped is the first line with content.
    if (droppingFirst && !lines.isEmpty())
        lines.removeFirst();
    return lines;
}

QList<QByteArray> readTailLines(const QString& url, qint64 maxBytes)
{
    const LogReader file(url);
    if (!file.isOpen() || maxBytes <= 0)
        return {};
    // The size is taken once, so start and length agree even while the log grows. With 1000000
    // bytes and a limit of 524288 the window starts at 475712, and its first line is dropped as
    // cut off.
    const qint64 size = file.size();
    const qint64 start = size > maxBytes ? size - maxBytes : 0;
    const QByteArray bytes = file.read(start, size - start);
    if (bytes.isEmpty())
        return {};
    return splitLogLines(bytes, start > 0);
}

QList<QJsonObject> readTailObjects(const QString& url, qint64 maxBytes)
{
    QList<QJsonObject> objects;
    for (const QByteArray& line : readTailLines(url, maxBytes)) {
        if (auto object = parseLogObject(line))
            objects.append(std::move(*object));
    }
    return objects;
}

std::optional<QJsonObject> headObject(const QByteArray& head)
{
    qsizetype start = 0;
    // Leading line feeds are skipped, so a head made of nothing else has no object.
    while (start < head.size() && head.at(start) == '\n')
        ++start;
    if (start == head.size())
        return std::nullopt;
    qsizetype end = head.indexOf('\n', start);
    if (end < 0)
        end = head.size();
    // A line cut off by the end of the window is incomplete JSON, so it fails to parse and gives
    // nothing.
    return parseLogObject(head.mid(start, end - start));
}

std::optional<QJsonObject> readHeadObject(const QString& url, qint64 maxBytes)
{
    const LogReader file(url);
    if (!file.isOpen() || maxBytes <= 0)
        return std::nullopt;
    return headObject(file.read(0, std::min(file.size(), maxBytes)));
}

std::optional<QJsonObject> parseLogObject(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // A valid JSON array is refused as well; callers rely on getting an object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool lineHas(QByteArrayView line, QByteArrayView needle)
{
    // glibc's memmem is several times faster than a general search on long lines.
    return ::memmem(line.data(), size_t(line.size()), needle.data(), size_t(needle.size())) != nullptr;
}

bool lineMayHideText(QByteArrayView line)
{
    // An empty view may have a null data pointer, which memchr must not be given.
    if (line.isEmpty())
        return false;
    const char* at = line.data();
    const char* const end = at + line.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\\', size_t(end - at)))) != nullptr) {
        if (at + 1 == end)
            return false;
        switch (at[1]) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            at += 2; // a standard escape decodes to a quote, a slash or a control character
            break;
        default:
            return true;
        }
    }
    return false;
}

} // namespace pellandrine
