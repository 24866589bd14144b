#pragma once

#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace quorvelle {

// The defaults domain kept in <config home>/Pellandrine/defaults.json (its layout: DefaultsFile).
// Every entry of the file that the application has not set since it was read is written back as it
// stood, so a value this version cannot read, or reads only in part, outlives every save.
class FileUserDefaults final : public UserDefaults {
    Q_OBJECT
public:
    FileUserDefaults(const QString& path, SystemLog& log, QObject* parent = nullptr);

protected:
    void persist() override;
    bool releaseUnread(const QString& key) override;
    [[nodiscard]] bool holdsUnread(const QString& key) const override { return m_unread.contains(key); }

private:
    pellandrine::JSONFileStore m_store;
    SystemLog& m_log;
    // The file's entries as read, less those the application has set or removed since.
    QJsonObject m_kept;
    // The keys of m_kept that were not understood.
    QSet<QString> m_unread;
};

} // namespace quorvelle
