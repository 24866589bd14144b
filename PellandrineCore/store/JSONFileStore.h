#pragma once

#include "JsonCodec.h"
#include "StoreError.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace pellandrine {

// Keeps one value in one JSON file of our own. Every load reads the file anew and every save
// writes it whole and atomically; nothing is cached, locked or logged here. Errors go to the owner.
class JSONFileStore {
public:
    // What the files of settings, profiles and personal lists may weigh: we never write one near
    // it, and one far larger (a hand-made or hostile file) would stall whoever parses it.
    static constexpr qint64 kMaxSmallFileBytes = 16 << 20;

    // `maxBytes`: a larger file is an error (the owner sets it aside), never parsed.
    explicit JSONFileStore(QString url, qint64 maxBytes = std::numeric_limits<qint64>::max());

    [[nodiscard]] const QString& url() const { return m_url; }

    // Nothing when the file does not exist; the JSON value when it reads and parses; an error else.
    [[nodiscard]] StoreResult<std::optional<QJsonValue>> read() const;
    // Creates the folder (0700) when missing and replaces the file (0600) atomically.
    [[nodiscard]] std::optional<StoreError> write(const QJsonValue& value) const;

    // The default is made only when the file does not exist; a file that exists but does not
    // decode is an error, never silently the default.
    template <typename T>
    [[nodiscard]] StoreResult<T> load(const std::function<T()>& makeDefault) const
    {
        auto raw = read();
        if (!raw)
            return raw.error();
        if (!raw.value())
            return makeDefault();
        QString why;
        if (auto decoded = JsonCodec<T>::decode(*raw.value(), &why))
            return std::move(*decoded);
        return StoreError{StoreError::Kind::Decode, m_url + QStringLiteral(": ") + why};
    }

    template <typename T>
    [[nodiscard]] std::optional<StoreError> save(const T& value) const
    {
        return write(JsonCodec<T>::encode(value));
    }

    // The exact bytes a save writes: pretty-printed, keys sorted at every level, "/" escaped.
    [[nodiscard]] static std::optional<QByteArray> encode(const QJsonValue& value);
    // Strict parse of a whole file: one JSON value and nothing else (a UTF-8 byte-order mark
    // before it is read past).
    [[nodiscard]] static StoreResult<QJsonValue> decode(const QByteArray& bytes);

private:
    QString m_url;
    qint64 m_maxBytes;
};

using FailureLog = std::function<void(const QString& what, const QString& error)>;

// Called by an owner whose load failed, before it saves anything: moves the unreadable file to
// "<name>.unreadable-<UTC time>" and logs where it went, so no later save destroys what the user
// had. Returns the new path, or nothing when the file could not be moved (also logged).
std::optional<QString> setAsideUnreadable(const QString& path, const QString& reason, const QDateTime& now,
                                          const FailureLog& log);

// Called by an owner that read a file only in part (a damaged record dropped), before its save
// writes what it kept: copies the file as it was to "<name>.unreadable-<UTC time>" (mode 0600) and
// logs where, with `reason`. Returns the copy's path, or nothing when no copy could be made (logged).
std::optional<QString> keepCopyAside(const QString& path, const QString& reason, const QDateTime& now,
                                     const FailureLog& log);

// Reads the whole of `path` when it is a regular file of at most `maxBytes` bytes. Opened without
// waiting (a FIFO or a device put in the file's place would block the open, or the read, for ever)
// and refused unless it is a regular file, so nothing another program leaves there can hold up the
// caller. Every file of ours that a user could replace is read this way.
[[nodiscard]] StoreResult<QByteArray> readRegularFile(const QString& path,
                                                      qint64 maxBytes = std::numeric_limits<qint64>::max());

// Creates `folder` and its missing parents with mode 0700; existing folders are left as they are.
[[nodiscard]] std::optional<StoreError> makeFolder(const QString& folder);

// Replaces the file at `path` (a link: the file it points to) with `bytes`, whole or not at all.
// The bytes go to a temporary file beside it, with the file's mode and group (`mode` for a new
// file) before the first byte, every write checked, forced to the disk and its size compared, and
// only then renamed over the file. A file with more than one name (a hard link) is written in
// place instead, its room taken first, so every name keeps the new bytes. A full disk, a read-only
// folder or file (also one its owner made so, whoever we run as), a short write: the temporary
// file goes, the file stays exactly as it was, and the error names the file and the system's
// reason. Every file of ours is written this way. The folder must exist (makeFolder).
// With `ModeRule::given`, the file gets `mode` whatever it had (a program of ours that must run).
enum class ModeRule { keepExisting, given };
[[nodiscard]] std::optional<StoreError> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                                            unsigned mode = 0600,
                                                            ModeRule rule = ModeRule::keepExisting);

// The mode a new file the user asked for (an export) gets: 0666 less the process's umask.
[[nodiscard]] unsigned userFileMode();

// The name of the hidden temporary file writeFileAtomically makes beside a file: "." + the file's
// name + ".quorvelle-save-" + six letters or digits. A process ended between its making and its rename (a kill, a
// crash, a power cut) leaves it behind, as large as the file it was to replace. The file's name
// when `name` is such a leftover; nothing else.
[[nodiscard]] std::optional<QString> atomicWriteTarget(const QString& name);

// Removes from `folder` the leftovers of writeFileAtomically: regular files of this user whose names
// have the temporary file's form, its mark included, for any file when `names` is empty (a folder only we write), else
// only for the files named (a folder other programs write too); for a link among them, also the
// leftovers of its target beside that target. Nothing else is touched: no link, folder, other
// user's file or other name. Called at start, before anything of ours saves there; returns the
// names removed (a target folder's with their folder).
QStringList clearAtomicWriteLeftovers(const QString& folder, const QStringList& names = {});

} // namespace pellandrine
