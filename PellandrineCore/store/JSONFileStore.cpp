#include "JSONFileStore.h"

#include "PathBytes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace pellandrine {

namespace {

// What sets our temporary copies apart from the user's files beside them: a name no one gives a
// backup (".settings.json.backup" has a temporary name's six letters, and is the user's).
constexpr char kAtomicWriteMark[] = ".quorvelle-save-";

bool isEncodable(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const auto array = value.toArray();
        for (const auto& element : array)
            if (!isEncodable(element))
                return false;
        return true;
    }
    case QJsonValue::Object: {
        const auto object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!isEncodable(it.value()))
                return false;
        return true;
    }
    case QJsonValue::Undefined:
        return false;
    default:
        return true;
    }
}

} // namespace

JSONFileStore::JSONFileStore(QString url, qint64 maxBytes)
    : m_url(std::move(url))
    , m_maxBytes(maxBytes)
{
}

std::optional<QByteArray> JSONFileStore::encode(const QJsonValue& value)
{
    if (!isEncodable(value))
        return std::nullopt;
    QByteArray bytes;
    if (value.isObject()) {
        bytes = QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
    } else if (value.isArray()) {
        bytes = QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
    } else {
        // A bare scalar (a cache that holds nothing is "null"): serialise it inside an array and
        // take the element back out.
        bytes = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        bytes = bytes.mid(1, bytes.size() - 2) + '\n';
    }
    // A slash can only occur inside a string in JSON text, so escaping every one is exact.
    bytes.replace("/", "\\/");
    return bytes;
}

StoreResult<QJsonValue> JSONFileStore::decode(const QByteArray& file)
{
    // An editor may put a byte-order mark in front; it says nothing to UTF-8 and is read past.
    const QByteArray bytes = file.startsWith("\xEF\xBB\xBF") ? file.sliced(3) : file;
    // Wrapping in an array lets the parser take any top-level value, including null, while a
    // second value or trailing garbage still fails (or shows up as an extra element).
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson('[' + bytes + ']', &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser counts the bracket put in front; an error it finds at the closing bracket
        // (a file that ends too soon) lies at the end of the file.
        const qsizetype offset
            = std::clamp<qsizetype>(error.offset - 1, 0, bytes.size()) + (file.size() - bytes.size());
        return StoreError{StoreError::Kind::Decode,
                          QStringLiteral("not valid JSON at offset %1: %2").arg(offset).arg(error.errorString())};
    }
    const auto array = document.array();
    if (array.size() != 1)
        return StoreError{StoreError::Kind::Decode,
                          array.isEmpty() ? QStringLiteral("the file is empty")
                                          : QStringLiteral("more than one JSON value")};
    return array.first();
}

StoreResult<std::optional<QJsonValue>> JSONFileStore::read() const
{
    const QFileInfo info(m_url);
    if (!info.exists() && !info.isSymLink())
        return std::optional<QJsonValue>();
    const StoreResult<QByteArray> bytes = readRegularFile(m_url, m_maxBytes);
    if (!bytes)
        return bytes.error();
    auto decoded = decode(bytes.value());
    if (!decoded)
        return StoreError{StoreError::Kind::Decode, m_url + QStringLiteral(": ") + decoded.error().message};
    return std::optional<QJsonValue>(std::move(decoded).value());
}

// What a file that grew after its size was taken is read by, each step.
constexpr qint64 kReadRegularFileStep = 64 * 1024;

StoreResult<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO put in the file's place waits for a writer for ever; and
    // only a regular file is ours to read (a FIFO, a device or a socket gives nothing, or never ends).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return StoreError{StoreError::Kind::Read,
                          path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return StoreError{StoreError::Kind::Read, path + QStringLiteral(": not a regular file")};
    }
    if (status.st_size > maxBytes) {
        ::close(fd);
        return StoreError{StoreError::Kind::Read,
                          path + QStringLiteral(": larger than %1 bytes").arg(maxBytes)};
    }
    // A regular file reads the same with or without O_NONBLOCK; QFile takes over the descriptor.
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return StoreError{StoreError::Kind::Read, path + QStringLiteral(": ") + file.errorString()};
    }
    // The file may grow after the size was taken; one byte more than allowed tells it. The buffer
    // starts at the size taken (plus the byte that shows growth), not at the limit: a read of a
    // small file with a limit of hundreds of megabytes must not allocate them.
    const qint64 limit = maxBytes == std::numeric_limits<qint64>::max() ? maxBytes : maxBytes + 1;
    QByteArray bytes;
    qint64 want = std::min<qint64>(qint64(status.st_size) + 1, limit);
    while (want > 0) {
        const qsizetype had = bytes.size();
        bytes.resize(had + qsizetype(want));
        const qint64 got = file.read(bytes.data() + had, want);
        bytes.resize(had + qsizetype(std::max<qint64>(got, 0)));
        if (got <= 0)
            break;
        want = std::min<qint64>(kReadRegularFileStep, limit - bytes.size());
    }
    if (file.error() != QFileDevice::NoError)
        return StoreError{StoreError::Kind::Read, path + QStringLiteral(": ") + file.errorString()};
    if (bytes.size() > maxBytes)
        return StoreError{StoreError::Kind::Read,
                          path + QStringLiteral(": larger than %1 bytes").arg(maxBytes)};
    return bytes;
}

std::optional<StoreError> makeFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir())
        return std::nullopt;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean) {
        if (auto error = makeFolder(parent))
            return error;
    }
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && errno != EEXIST)
        return StoreError{StoreError::Kind::CreateFolder,
                          QStringLiteral("cannot create folder %1: %2")
                              .arg(clean, QString::fromLocal8Bit(std::strerror(errno)))};
    if (!QFileInfo(clean).isDir())
        return StoreError{StoreError::Kind::CreateFolder,
                          QStringLiteral("cannot create folder %1: a file is in the way").arg(clean)};
    return std::nullopt;
}

std::optional<StoreError> JSONFileStore::write(const QJsonValue& value) const
{
    if (auto error = makeFolder(QFileInfo(m_url).absolutePath()))
        return error;
    const auto bytes = encode(value);
    if (!bytes)
        return StoreError{StoreError::Kind::Encode,
                          m_url + QStringLiteral(": the value holds a number JSON cannot represent")};
    return writeFileAtomically(m_url, *bytes);
}

namespace {

StoreError writeFailure(const QString& path, const QString& reason)
{
    return StoreError{StoreError::Kind::Write, path + QStringLiteral(": ") + reason};
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the bytes of `path` really go, as the path's bytes (PathBytes: a name need not be UTF-8,
// and its text would name another file): a link is followed (a settings file kept in a dotfiles
// repository stays a link), a few levels deep at most, as a loop of links must not hang us.
QByteArray writeTarget(const QString& path)
{
    QByteArray target = PathBytes::encode(path);
    for (int level = 0; level < 16; ++level) {
        struct stat info{};
        if (::lstat(target.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(target.constData(), link.data(), size_t(link.size()));
        if (length <= 0 || length >= link.size())
            return target;
        link.truncate(length);
        // A relative link is relative to the folder that holds it.
        const qsizetype slash = target.lastIndexOf('/');
        target = link.startsWith('/') || slash < 0 ? link : target.left(slash + 1) + link;
    }
    return target;
}

} // namespace

namespace {

// Writes all of `bytes` from the file's start, every write checked: 0, or the system's error.
int writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return errno;
        // A write that takes nothing is a full disk by another name.
        if (step == 0)
            return ENOSPC;
        written += step;
    }
    return 0;
}

// Writes `bytes` over the file `fd` holds, in place, and cuts it to their length. Only for a file
// with more than one name: a rename would give this name a new file and leave the others on the
// old bytes. The room is taken first, so a full disk fails before the first byte changes.
std::optional<StoreError> writeInPlace(const QString& path, int fd, const QByteArray& bytes)
{
    const auto fail = [&](int error) {
        ::close(fd);
        return writeFailure(path, systemReason(error));
    };
    if (!bytes.isEmpty()) {
        const int reserved = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        // A file system that cannot reserve room still takes the write, which then says so itself.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            return fail(reserved);
    }
    if (const int error = writeAll(fd, bytes))
        return fail(error);
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0)
        return writeFailure(path, systemReason(errno));
    return std::nullopt;
}

} // namespace

std::optional<StoreError> writeFileAtomically(const QString& path, const QByteArray& bytes, unsigned mode,
                                              ModeRule rule)
{
    const QByteArray native = writeTarget(path);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folderPath = slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : native.left(slash);
    // A folder the user made read-only is as much theirs to keep as a read-only file, also for root.
    struct stat folderInfo{};
    if (::stat(folderPath.constData(), &folderInfo) == 0 && folderInfo.st_uid == ::geteuid()
        && (folderInfo.st_mode & S_IWUSR) == 0)
        return writeFailure(path, QStringLiteral("the folder is read-only"));
    struct stat existing{};
    const bool exists = ::stat(native.constData(), &existing) == 0;
    if (exists) {
        // A file the user made read-only is not ours to replace, not even as root (the rename
        // would replace it all the same).
        if (existing.st_uid == ::geteuid() && (existing.st_mode & S_IWUSR) == 0)
            return writeFailure(path, QStringLiteral("the file is read-only"));
        if (::access(native.constData(), W_OK) != 0)
            return writeFailure(path, systemReason(errno));
        // A hard link (a backup tool's, a note kept under two names) stays one file.
        if (S_ISREG(existing.st_mode) && existing.st_nlink > 1 && rule == ModeRule::keepExisting) {
            const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            if (fd < 0)
                return writeFailure(path, systemReason(errno));
            return writeInPlace(path, fd, bytes);
        }
    }
    QByteArray temporary = (slash < 0 ? QByteArray() : native.left(slash + 1)) + '.' + native.mid(slash + 1)
                           + kAtomicWriteMark + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return writeFailure(path, systemReason(errno));
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return writeFailure(path, systemReason(error));
    };
    // The file keeps what the user gave it: its group (a backup user's) and its mode, set before
    // any byte of the user's data is in it. A group we are not in stays ours.
    if (exists && existing.st_gid != ::getegid())
        static_cast<void>(::fchown(fd, uid_t(-1), existing.st_gid));
    const bool keep = exists && rule == ModeRule::keepExisting;
    if (::fchmod(fd, keep ? existing.st_mode & 0777 : mode_t(mode)) != 0)
        return fail(errno);
    if (const int error = writeAll(fd, bytes))
        return fail(error);
    // A full disk may only show at the flush: the bytes are on the disk before the name moves.
    if (::fsync(fd) != 0)
        return fail(errno);
    struct stat done{};
    if (::fstat(fd, &done) != 0)
        return fail(errno);
    if (done.st_size != bytes.size()) {
        ::close(fd);
        ::unlink(temporary.constData());
        return writeFailure(path, QStringLiteral("wrote %1 of %2 bytes").arg(qint64(done.st_size)).arg(bytes.size()));
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeFailure(path, systemReason(error));
    }
    if (::rename(temporary.constData(), native.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeFailure(path, systemReason(error));
    }
    // The new name itself reaches the disk; a failure here leaves a whole file either way.
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

unsigned userFileMode()
{
    // Read, not set and set back: umask() changes the mask of every thread for a moment.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return 0666u & ~mask;
        }
    }
    return 0644;
}

std::optional<QString> atomicWriteTarget(const QString& name)
{
    // mkostemp's six characters.
    constexpr qsizetype kUnique = 6;
    const qsizetype mark = name.size() - kUnique - qsizetype(std::strlen(kAtomicWriteMark));
    if (mark < 2 || !name.startsWith(QLatin1Char('.'))
        || QStringView(name).sliced(mark, name.size() - kUnique - mark) != QLatin1String(kAtomicWriteMark))
        return std::nullopt;
    for (qsizetype i = name.size() - kUnique; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return std::nullopt;
    }
    QString target = name.mid(1, mark - 1);
    if (target.isEmpty() || target == QLatin1String(".") || target == QLatin1String(".."))
        return std::nullopt;
    return target;
}

namespace {

// The leftovers of `names` (any name when empty) in the folder of these bytes.
QStringList clearLeftoversIn(const QByteArray& folder, const QList<QByteArray>& names)
{
    QStringList removed;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return removed;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const std::optional<QString> target = atomicWriteTarget(PathBytes::decode(name));
        if (!target || (!names.isEmpty() && !names.contains(PathBytes::encode(*target))))
            continue;
        const QByteArray path = folder + '/' + name;
        // Not followed: a link of that name points at something that is not ours to remove.
        struct stat info{};
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (::unlink(path.constData()) == 0)
            removed.append(PathBytes::decode(name));
    }
    ::closedir(dir);
    return removed;
}

} // namespace

QStringList clearAtomicWriteLeftovers(const QString& folder, const QStringList& names)
{
    const QByteArray native = PathBytes::encode(folder);
    QList<QByteArray> wanted;
    for (const QString& name : names)
        wanted.append(PathBytes::encode(name));
    QStringList removed = clearLeftoversIn(native, wanted);
    // A save through a link (a store kept in a dotfiles folder) makes its copy beside the link's
    // target: a kill leaves it there, where only the copies of that one file are ours to remove.
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return removed;
    QList<QByteArray> links;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat info{};
        if ((wanted.isEmpty() || wanted.contains(name)) && ::lstat((native + '/' + name).constData(), &info) == 0
            && S_ISLNK(info.st_mode))
            links.append(name);
    }
    ::closedir(dir);
    for (const QByteArray& link : links) {
        const QByteArray target = writeTarget(PathBytes::decode(native + '/' + link));
        const qsizetype slash = target.lastIndexOf('/');
        if (slash < 0)
            continue;
        const QByteArray targetFolder = slash == 0 ? QByteArrayLiteral("/") : target.left(slash);
        for (const QString& name : clearLeftoversIn(targetFolder, {target.mid(slash + 1)}))
            removed.append(QDir::cleanPath(PathBytes::decode(targetFolder + '/' + PathBytes::encode(name))));
    }
    return removed;
}

namespace {

// "<path>.unreadable-<UTC time>", numbered when a file of that name is there already.
QString asideName(const QString& path, const QDateTime& now)
{
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss")) + QLatin1Char('Z');
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    return target;
}

} // namespace

std::optional<QString> setAsideUnreadable(const QString& path, const QString& reason, const QDateTime& now,
                                          const FailureLog& log)
{
    const QString target = asideName(path, now);
    const QString name = QFileInfo(path).fileName();
    if (!QFile::rename(path, target)) {
        if (log)
            log(QStringLiteral("cannot set aside unreadable %1").arg(name), reason);
        return std::nullopt;
    }
    if (log)
        log(QStringLiteral("cannot read %1, kept it as %2").arg(name, QFileInfo(target).fileName()), reason);
    return target;
}

std::optional<QString> keepCopyAside(const QString& path, const QString& reason, const QDateTime& now,
                                     const FailureLog& log)
{
    const QString target = asideName(path, now);
    const QString name = QFileInfo(path).fileName();
    // Copied, not moved: the file stays where it is for the reader that took what it could.
    QFile source(path);
    if (!source.copy(target)) {
        if (log)
            log(QStringLiteral("cannot keep a copy of %1").arg(name), source.errorString());
        return std::nullopt;
    }
    static_cast<void>(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (log)
        log(QStringLiteral("cannot read all of %1, kept it as %2").arg(name, QFileInfo(target).fileName()), reason);
    return target;
}

} // namespace pellandrine
