#include "ClipboardLibraryFile.h"

#include "ClipFiles.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <simdjson.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>

namespace pellandrine {

namespace {

namespace od = simdjson::ondemand;

// The file mapped read-only, followed by zeroed room for the parser's look-ahead; unmapped at the
// end. A mapping rather than a copy: the pages the walk has passed go back to the system.
class LibraryMapping {
public:
    ~LibraryMapping()
    {
        if (m_base != MAP_FAILED)
            ::munmap(m_base, m_total);
    }
    // An empty text when mapped; else why not. A file larger than `maxBytes` sets `tooLarge`.
    QString map(const QString& path, qint64 maxBytes, bool* tooLarge)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        struct stat info {};
        QString error;
        if (::fstat(fd, &info) != 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
        } else if (!S_ISREG(info.st_mode)) {
            error = QStringLiteral("not a regular file");
        } else if (info.st_size > maxBytes) {
            *tooLarge = true;
            error = QStringLiteral("%1 MB, more than the %2 MB the history may weigh")
                        .arg(info.st_size >> 20)
                        .arg(maxBytes >> 20);
        } else {
            m_size = size_t(info.st_size);
            m_page = size_t(::sysconf(_SC_PAGESIZE));
            m_total = (m_size + simdjson::SIMDJSON_PADDING + m_page - 1) / m_page * m_page;
            m_base = ::mmap(nullptr, m_total, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m_base == MAP_FAILED) {
                *tooLarge = errno == ENOMEM;
                error = QString::fromLocal8Bit(std::strerror(errno));
            } else if (m_size > 0
                       && ::mmap(m_base, m_size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
                *tooLarge = errno == ENOMEM;
                error = QString::fromLocal8Bit(std::strerror(errno));
            }
        }
        ::close(fd);
        return error;
    }
    [[nodiscard]] const char* data() const { return static_cast<const char*>(m_base); }
    [[nodiscard]] size_t size() const { return m_size; }
    // The bytes readable from `at` on, the look-ahead room included.
    [[nodiscard]] size_t capacityFrom(const char* at) const { return size_t(data() + m_total - at); }
    // Hands back the pages wholly before `end`; they are read again from the file if looked at.
    void release(const char* end)
    {
        const size_t upTo = std::min(size_t(end - data()), m_size) / m_page * m_page;
        if (upTo > m_released)
            ::madvise(static_cast<char*>(m_base) + m_released, upTo - m_released, MADV_DONTNEED);
        m_released = std::max(m_released, upTo);
    }
    void releaseAll()
    {
        if (m_size > 0)
            ::madvise(m_base, m_size / m_page * m_page, MADV_DONTNEED);
    }
    // Runs `work`, which reads the file once from start to end, handing back what it has read every
    // few milliseconds: the pages are the file's, so one looked at again is read again, never lost,
    // and the file is never held whole.
    template <typename Work>
    auto readingOnce(Work work)
    {
        std::atomic<bool> done = false;
        std::thread handBack([this, &done] {
            while (!done.load()) {
                releaseAll();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        auto result = work();
        done = true;
        handBack.join();
        releaseAll();
        return result;
    }

private:
    void* m_base = MAP_FAILED;
    size_t m_size = 0;
    size_t m_total = 0;
    size_t m_page = 4096;
    size_t m_released = 0;
};

QString parseError(simdjson::error_code code)
{
    return QString::fromUtf8(simdjson::error_message(code));
}

// A value's JSON as Qt reads it: small values only (a key's, a record's), decoded by the same
// reader the rest of the stores use.
std::optional<QJsonValue> qtValue(std::string_view raw)
{
    QByteArray wrapped;
    wrapped.reserve(qsizetype(raw.size()) + 2);
    wrapped.append('[').append(raw.data(), qsizetype(raw.size())).append(']');
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// The JSON of a value as it stands in the file, whatever its type.
simdjson::simdjson_result<std::string_view> rawValue(od::value value)
{
    od::json_type type{};
    if (const auto error = value.type().get(type))
        return error;
    switch (type) {
    case od::json_type::array: {
        od::array array;
        if (const auto error = value.get_array().get(array))
            return error;
        return array.raw_json();
    }
    case od::json_type::object: {
        od::object object;
        if (const auto error = value.get_object().get(object))
            return error;
        return object.raw_json();
    }
    default:
        return value.raw_json_token();
    }
}

// One clip's record too large to decode in one piece: its fields but the text through Qt, the
// text (UTF-8) through simdjson, into `text`, which points into `parser`.
std::optional<QJsonObject> decodeLargeRecord(od::parser& parser, std::string_view record, size_t capacity,
                                             std::optional<std::string_view>* text, QString* why)
{
    od::document document;
    if (const auto error = parser.iterate(record.data(), record.size(), capacity).get(document)) {
        *why = parseError(error);
        return std::nullopt;
    }
    od::object object;
    if (const auto error = document.get_object().get(object)) {
        *why = parseError(error);
        return std::nullopt;
    }
    QJsonObject fields;
    for (auto field : object) {
        std::string_view key;
        od::value value;
        if (const auto error = field.unescaped_key().get(key); error || field.value().get(value)) {
            *why = parseError(error ? error : simdjson::TAPE_ERROR);
            return std::nullopt;
        }
        if (key == "text") {
            bool isNull = false;
            if (value.is_null().get(isNull) == simdjson::SUCCESS && isNull) {
                text->reset();
                continue;
            }
            std::string_view utf8;
            if (value.get_string().get(utf8)) {
                *why = QStringLiteral("key \"text\": expected a string or null");
                return std::nullopt;
            }
            *text = utf8;
            continue;
        }
        std::string_view raw;
        std::optional<QJsonValue> decoded;
        if (rawValue(value).get(raw) || !(decoded = qtValue(raw))) {
            *why = QStringLiteral("key \"%1\": not valid JSON").arg(QString::fromUtf8(key.data(), qsizetype(key.size())));
            return std::nullopt;
        }
        fields.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), *decoded);
    }
    return fields;
}

} // namespace

ClipboardLibraryFile::Read ClipboardLibraryFile::read(const QString& path, const QString& textFolder, int limit,
                                                      qint64 maxBytes, const std::atomic<bool>* stop)
{
    Read result;
    const auto fail = [&result, &path](const QString& why) {
        result.error = path + QStringLiteral(": ") + why;
        result.library.reset();
        return result;
    };
    LibraryMapping file;
    if (const QString error = file.map(path, maxBytes, &result.tooLarge); !error.isEmpty())
        return fail(error);
    const char* start = file.data();
    size_t length = file.size();
    // An editor may have put a byte-order mark first.
    if (length >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) {
        start += 3;
        length -= 3;
    }

    od::parser parser;
    od::document document;
    // The index of the file's structure is built in one pass over it; the text itself is read again
    // only where the walk looks.
    const auto indexed
        = file.readingOnce([&] { return parser.iterate(start, length, file.capacityFrom(start)).get(document); });
    if (indexed) {
        // More than the index could be had: more than we can hold.
        result.tooLarge = result.tooLarge || indexed == simdjson::MEMALLOC || indexed == simdjson::CAPACITY;
        return fail(parseError(indexed));
    }

    od::object top;
    if (document.get_object().get(top))
        return fail(QStringLiteral("expected a library object"));

    QJsonObject rest;
    QList<ClipItem> items;
    QSet<QUuid> seenItems;
    qsizetype unkept = 0;
    const qsizetype keep = std::max(limit, 0);
    bool sawItems = false;
    for (auto field : top) {
        std::string_view key;
        od::value value;
        if (const auto error = field.unescaped_key().get(key); error || field.value().get(value))
            return fail(parseError(error ? error : simdjson::TAPE_ERROR));
        if (key != "items") {
            std::string_view raw;
            std::optional<QJsonValue> decoded;
            if (const auto error = rawValue(value).get(raw))
                return fail(parseError(error));
            if (!(decoded = qtValue(raw)))
                return fail(QStringLiteral("key \"%1\": not valid JSON").arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
            rest.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), *decoded);
            continue;
        }
        sawItems = true;
        od::array array;
        if (value.get_array().get(array))
            return fail(QStringLiteral("key \"items\": expected an array"));
        qsizetype index = -1;
        for (auto element : array) {
            if (stop && stop->load())
                return fail(QStringLiteral("the read was stopped"));
            ++index;
            const auto drop = [&result, index](const QString& why) {
                result.dropped.append(QStringLiteral("items[%1]: %2").arg(index).arg(why));
            };
            od::value record;
            if (const auto error = element.get(record))
                return fail(parseError(error));
            od::json_type type{};
            if (const auto error = record.type().get(type))
                return fail(parseError(error));
            if (type != od::json_type::object) {
                std::string_view skipped;
                if (const auto error = rawValue(record).get(skipped))
                    return fail(parseError(error));
                drop(QStringLiteral("expected a clip object"));
                continue;
            }
            std::string_view raw;
            if (const auto error = rawValue(record).get(raw))
                return fail(parseError(error));

            // The record's fields, and its text when it is too long to go through them.
            std::optional<QJsonObject> fields;
            std::optional<std::string_view> longText;
            std::unique_ptr<od::parser> recordParser;
            QString why;
            if (qint64(raw.size()) <= kWholeRecordBytes) {
                if (const std::optional<QJsonValue> decoded = qtValue(raw))
                    fields = decoded->toObject();
                else
                    why = QStringLiteral("not valid JSON");
            } else {
                // Its own parser, let go of with the record: its text's pages go with it.
                recordParser = std::make_unique<od::parser>();
                std::optional<std::string_view> text;
                fields = decodeLargeRecord(*recordParser, raw, file.capacityFrom(raw.data()), &text, &why);
                if (fields && text && qsizetype(text->size()) > ClipItem::kInlineTextChars)
                    longText = text;
                else if (fields && text)
                    fields->insert(QStringLiteral("text"), QString::fromUtf8(text->data(), qsizetype(text->size())));
            }
            // A record the file's structure holds but whose content does not read costs that clip.
            if (!fields) {
                drop(why);
                file.release(raw.data() + raw.size());
                continue;
            }
            std::optional<ClipItem> item = ClipItem::fromJson(*fields, &why);
            if (!item) {
                drop(why);
                file.release(raw.data() + raw.size());
                continue;
            }
            if (longText)
                item->text = QString();
            ClipboardLibrary::keepIDDistinct(&item->id, &seenItems);
            // The newest clips the limit keeps, and every kept one; the rest is cut here, its text
            // let go of at once.
            if (!item->isKept() && unkept++ >= keep) {
                item->text.reset();
                ++result.removedCount;
                if (item->imageFileName || item->textFileName)
                    result.removed.prepend(std::move(*item));
                file.release(raw.data() + raw.size());
                continue;
            }
            if (longText) {
                const QByteArrayView utf8(longText->data(), qsizetype(longText->size()));
                if (item->kind != ClipKind::file && item->kind != ClipKind::image) {
                    QString error;
                    if (const std::optional<QString> name = ClipFiles::store(textFolder, utf8, ClipFiles::kTextSuffix, &error)) {
                        item->textFileName = name;
                        item->text = ClipItem::head(utf8);
                        result.textsMoved = true;
                    } else {
                        result.textFailures.append(error);
                        item->text = QString::fromUtf8(utf8);
                    }
                } else {
                    item->text = QString::fromUtf8(utf8);
                }
            } else if (item->hasLongInlineText()) {
                QString error;
                const QByteArray utf8 = item->text->toUtf8();
                if (const std::optional<QString> name = ClipFiles::store(textFolder, utf8, ClipFiles::kTextSuffix, &error)) {
                    item->textFileName = name;
                    item->text = ClipItem::head(QStringView(*item->text));
                    result.textsMoved = true;
                } else {
                    result.textFailures.append(error);
                }
            }
            items.append(std::move(*item));
            recordParser.reset();
            file.release(raw.data() + raw.size());
        }
    }
    // Past the library's object there is nothing but white space.
    if (const char* after = nullptr; document.current_location().get(after) == simdjson::SUCCESS)
        return fail(QStringLiteral("more than one JSON value"));
    // The rest of the library (its collections, keys of later versions) by the library's own rules.
    if (sawItems)
        rest.insert(QStringLiteral("items"), QJsonArray());
    QString why;
    std::optional<ClipboardLibrary> library = ClipboardLibrary::fromJson(rest, &why);
    if (!library)
        return fail(why);
    library->items = std::move(items);
    result.library = std::move(library);
    return result;
}

} // namespace pellandrine
