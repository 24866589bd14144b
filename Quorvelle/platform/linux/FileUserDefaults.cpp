#include "FileUserDefaults.h"

#include <PellandrineCore/store/DefaultsFile.h>

#include <QtCore/QDateTime>

namespace quorvelle {

FileUserDefaults::FileUserDefaults(const QString& path, SystemLog& log, QObject* parent)
    : UserDefaults(parent)
    , m_store(path, pellandrine::JSONFileStore::kMaxSmallFileBytes)
    , m_log(log)
{
    auto loaded = m_store.read();
    if (!loaded) {
        pellandrine::setAsideUnreadable(path, loaded.error().describe(), QDateTime::currentDateTimeUtc(),
                                        m_log.failureLog());
        return;
    }
    if (!loaded.value())
        return;
    if (!loaded.value()->isObject()) {
        pellandrine::setAsideUnreadable(path, QStringLiteral("not a JSON object"), QDateTime::currentDateTimeUtc(),
                                        m_log.failureLog());
        return;
    }
    m_kept = loaded.value()->toObject();
    auto decoded = pellandrine::DefaultsFile::decode(m_kept);
    for (auto it = decoded.reasons.constBegin(); it != decoded.reasons.constEnd(); ++it) {
        m_unread.insert(it.key());
        m_log.write(QStringLiteral("cannot read setting \"%1\", keeping it as it is").arg(it.key()), it.value());
    }
    restore(std::move(decoded.values));
}

bool FileUserDefaults::releaseUnread(const QString& key)
{
    m_kept.remove(key);
    return m_unread.remove(key);
}

void FileUserDefaults::persist()
{
    if (auto error = m_store.write(pellandrine::DefaultsFile::encode(values(), m_kept))) {
        m_log.saveFailed(m_store.url(), QStringLiteral("cannot save settings"), error->describe(), this,
                         [this] { persist(); });
        // The window where the setting was changed says so; the reason without the file's path.
        const QString message = error->describe();
        setSaveFailure(message.mid(message.lastIndexOf(QStringLiteral(": ")) + 2));
    } else {
        m_log.saved(m_store.url());
        setSaveFailure({});
    }
}

} // namespace quorvelle
