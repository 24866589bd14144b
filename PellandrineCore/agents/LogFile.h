#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// One listed session log of another tool, and the bounded readers of such logs. The logs are
// outside input: every read is a fixed window, symbolic links and special files are never opened,
// and malformed lines are skipped.
struct LogFile {
    QString url;
    // Content modification time, UTC.
    QDateTime modified;
    // What the session cache compares: the modification time to the nanosecond and the size,
    // because two appends within one tick of the file system's clock leave the time unchanged.
    qint64 modifiedNanoseconds = 0;
    qint64 size = 0;
    // Which file the listing saw: with the time and size, a reader that keeps where it stopped
    // can tell an untouched log without opening it.
    quint64 device = 0;
    quint64 inode = 0;

    // The session id the tools use: the file name less ".jsonl".
    [[nodiscard]] static QString sessionID(const QString& url);
};

// Regular ".jsonl" files (exact case; hidden ones included; symbolic links not followed) in
// `folder`, or below it when `recursive`, modified strictly after `since`, in file-system order.
// An unlistable folder gives nothing.
[[nodiscard]] QList<LogFile> recentLogFiles(const QString& folder, const QDateTime& since, bool recursive);
// recentLogFiles, not recursive, of every folder directly inside `folder` (links to folders
// included), in file-system order; the logs lying in `folder` itself do not count.
[[nodiscard]] QList<LogFile> recentLogFilesInSubfolders(const QString& folder, const QDateTime& since);

// The direct entries of one folder, for a listing kept between collections: its regular ".jsonl"
// files whatever their age (to `logs` when given) and its folders as full paths (to `subfolders`
// when given; links to folders only when `followLinks`). The folder itself is opened without
// following a link unless `openThroughLink`. False when it cannot be listed.
bool listLogFolder(const QString& folder, bool openThroughLink, bool followLinks, QList<LogFile>* logs,
                   QStringList* subfolders);

// The folders of `folders` that exist, in their order, each once: a folder reached again through
// a link (one tool location pointing at another) is left out, so its logs are not read twice.
[[nodiscard]] QStringList distinctFolders(const QStringList& folders);

// The non-empty lines of `bytes`, split at line feeds; `droppingFirst` drops the first one, which a
// window that does not start at the file's start takes to be the cut-off end of a longer line.
[[nodiscard]] QList<QByteArray> splitLogLines(const QByteArray& bytes, bool droppingFirst);

// The lines of the last `maxBytes` of a log, oldest first, not yet parsed: readers parse from the
// end and stop when they have their answer. Nothing when the file cannot be read.
[[nodiscard]] QList<QByteArray> readTailLines(const QString& url, qint64 maxBytes);
// The same lines parsed; lines that are not JSON objects are left out.
[[nodiscard]] QList<QJsonObject> readTailObjects(const QString& url, qint64 maxBytes);

// The first non-empty line within `head` (the start of a file) as a JSON object, or nothing.
[[nodiscard]] std::optional<QJsonObject> headObject(const QByteArray& head);
// headObject of the first `maxBytes` of a log: a first line longer than that gives nothing.
[[nodiscard]] std::optional<QJsonObject> readHeadObject(const QString& url, qint64 maxBytes);

// One log line as a JSON object; nothing for anything else.
[[nodiscard]] std::optional<QJsonObject> parseLogObject(const QByteArray& line);

// Byte tests that let a reader skip parsing lines that cannot answer what it still looks for.
// `lineHas`: the raw bytes contain `needle`.
[[nodiscard]] bool lineHas(QByteArrayView line, QByteArrayView needle);
// Whether an escape in the line could spell letters, digits, "-" or "_" once parsed: a \u escape,
// or any escape other than the standard \" \\ \/ \b \f \n \r \t (the JSON parser reads an
// unknown escape as the character itself). A line for which this is false holds a word made of
// those characters only when its raw bytes do.
[[nodiscard]] bool lineMayHideText(QByteArrayView line);

} // namespace pellandrine
