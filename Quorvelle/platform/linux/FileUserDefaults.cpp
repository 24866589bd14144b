/*
 * Loads the settings from a JSON file at construction, lays over them the changes an earlier run
 * could not save, and writes the whole set back on each persist(). Entries that cannot be decoded
 * are carried along in m_kept and handed to the encoder with the current values. A change first
 * goes through releaseUnread(), which notes its key, and then persist() picks that key up. When
 * the write fails, the keys changed since the last good save go to a second file, which the next
 * good save removes.
 */
#include "FileUserDefaults.h"

#include <PellandrineCore/store/DefaultsFile.h>

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>

#include <utility>

namespace quorvelle {

FileUserDefaults::FileUserDefaults(const QString& path, SystemLog& log, QObject* parent, const QString& unsavedPath)
    : UserDefaults(parent)
    , m_store(path, pellandrine::JSONFileStore::kMaxSmallFileBytes)
    , m_unsavedStore(unsavedPath, pellandrine::JSONFileStore::kMaxSmallFileBytes)
    , m_log(log)
{
    // Three outcomes are told apart: a failed read, a value that is not an object, and an object.
    // A read that succeeds without a value matches no branch and leaves the defaults empty.
    auto loaded = m_store.read();
    if (!loaded) {
        pellandrine::setAsideUnreadable(path, loaded.error().describe(), QDateTime::currentDateTimeUtc(),
                                        m_log.failureLog());
    } else if (loaded.value() && !loaded.value()->isObject()) {
        pellandrine::setAsideUnreadable(path, QStringLiteral("not a JSON object"), QDateTime::currentDateTimeUtc(),
                                        m_log.failureLog());
    } else if (loaded.value()) {
        m_kept = loaded.value()->toObject();
        auto decoded = pellandrine::DefaultsFile::decode(m_kept);
        for (auto it = decoded.reasons.constBegin(); it != decoded.reasons.constEnd(); ++it) {
            m_unread.insert(it.key());
            m_log.write(QStringLiteral("cannot read setting \"%1\", keeping it as it is").arg(it.key()), it.value());
        }
        restore(std::move(decoded.values));
    }
    // Comes last because it merges into the values restored above. It also runs when the main file
    // was set aside, so the unsaved changes still count then.
    restoreUnsaved();
}

void FileUserDefaults::restoreUnsaved()
{
    if (m_unsavedStore.url().isEmpty())
        return;
    auto loaded = m_unsavedStore.read();
    if (loaded && !loaded.value())
        return;
    // Anything but an object becomes an empty one, so the single check below also catches an array
    // or an object without "values" and "removed".
    const QJsonObject object = loaded && loaded.value()->isObject() ? loaded.value()->toObject() : QJsonObject();
    const QJsonValue removed = object.value(QStringLiteral("removed"));
    if (!loaded || !object.value(QStringLiteral("values")).isObject() || !removed.isArray()) {
        pellandrine::setAsideUnreadable(m_unsavedStore.url(),
                                        loaded ? QStringLiteral("not the changes of a run") : loaded.error().describe(),
                                        QDateTime::currentDateTimeUtc(), m_log.failureLog());
        return;
    }
    const auto decoded = pellandrine::DefaultsFile::decode(object.value(QStringLiteral("values")).toObject());
    QHash<QString, QVariant> merged = values();
    // The changes stand over the file's entries of the same keys, as they did when they were made.
    for (auto it = decoded.values.constBegin(); it != decoded.values.constEnd(); ++it) {
        // Drops the file's old entry for the key, so that the save at the end does not hand it to
        // the encoder beside the newer value. It also notes the key as the one being changed.
        releaseUnread(it.key());
        merged.insert(it.key(), it.value());
        m_unsavedKeys.insert(it.key());
    }
    for (const QJsonValue& key : removed.toArray()) {
        if (!key.isString())
            continue;
        releaseUnread(key.toString());
        merged.remove(key.toString());
        m_unsavedKeys.insert(key.toString());
    }
    for (auto it = decoded.reasons.constBegin(); it != decoded.reasons.constEnd(); ++it)
        m_log.write(QStringLiteral("cannot read unsaved setting \"%1\", leaving it out").arg(it.key()), it.value());
    restore(std::move(merged));
    m_log.write(QStringLiteral("settings not saved in an earlier run are read from %1").arg(m_unsavedStore.url()),
                QStringLiteral("the settings file could not be written then"));
    // Into the file now, when it takes them; else they stay kept and the settings window says so.
    m_unsavedWritten = true;
    // The flag has to be set before this call: a successful save removes the unsaved file only
    // when it is set.
    persist();
}

bool FileUserDefaults::keepUnsaved()
{
    if (m_unsavedStore.url().isEmpty())
        return false;
    QHash<QString, QVariant> changed;
    QJsonArray removed;
    // Works from the current values rather than a log of changes, so a key set twice is kept once
    // with its last value, and a key set and then removed lands in "removed".
    for (const QString& key : std::as_const(m_unsavedKeys)) {
        if (const std::optional<QVariant> value = this->value(key); value && !holdsUnread(key))
            changed.insert(key, *value);
        else if (!value)
            removed.append(key);
    }
    const QJsonObject object{{QStringLiteral("values"), pellandrine::DefaultsFile::encode(changed)},
                             {QStringLiteral("removed"), removed}};
    if (const auto error = m_unsavedStore.write(object)) {
        m_log.write(QStringLiteral("cannot keep the settings not saved"), error->describe());
        return false;
    }
    return true;
}

// Forgets the stored form of an entry that is about to be replaced or removed; returns whether it
// was one that could not be read.
bool FileUserDefaults::releaseUnread(const QString& key)
{
    // Called before every change: the key the next save is for.
    m_changingKey = key;
    m_kept.remove(key);
    return m_unread.remove(key);
}

void FileUserDefaults::persist()
{
    // Takes the key and clears it, so the retry handed to saveFailed() finds none and does not
    // write the unsaved file again.
    const QString key = std::exchange(m_changingKey, QString());
    if (auto error = m_store.write(pellandrine::DefaultsFile::encode(values(), m_kept))) {
        m_log.saveFailed(m_store.url(), QStringLiteral("cannot save settings"), error->describe(), this,
                         [this] { persist(); });
        // The window where the setting was changed says so; the reason without the file's path.
        const QString message = error->describe();
        // The keys pile up over failed saves and the unsaved file is rewritten with the full set
        // each time, so it holds the earlier changes as well as this one.
        if (!key.isEmpty()) {
            m_unsavedKeys.insert(key);
            m_unsavedWritten = keepUnsaved();
        }
        setSaveFailure(message.mid(message.lastIndexOf(QStringLiteral(": ")) + 2),
                       m_unsavedWritten && !m_unsavedKeys.isEmpty());
    } else {
        m_log.saved(m_store.url());
        // The file holds every change now: nothing is left to keep apart.
        if (m_unsavedWritten)
            QFile::remove(m_unsavedStore.url());
        m_unsavedWritten = false;
        m_unsavedKeys.clear();
        setSaveFailure({});
    }
}

} // namespace quorvelle
