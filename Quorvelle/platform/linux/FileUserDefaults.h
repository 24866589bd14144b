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
//
// While the file cannot be written (a configuration manager leaves it, or its folder, read-only),
// the settings changed since it last took a save are kept in `unsavedPath` (elsewhere, as
// {"values": <the same layout>, "removed": [keys]}); the next start reads them back over the file's
// and saves them there once it can, which lets that file go.
class FileUserDefaults final : public UserDefaults {
    Q_OBJECT
public:
    FileUserDefaults(const QString& path, SystemLog& log, QObject* parent = nullptr, const QString& unsavedPath = {});

protected:
    void persist() override;
    bool releaseUnread(const QString& key) override;
    [[nodiscard]] bool holdsUnread(const QString& key) const override { return m_unread.contains(key); }

private:
    // Keeps the changes the file did not take in the unsaved file; whether they are there.
    bool keepUnsaved();
    // Reads the changes an earlier run could not save over what the file holds.
    void restoreUnsaved();

    pellandrine::JSONFileStore m_store;
    pellandrine::JSONFileStore m_unsavedStore;
    // The keys set or removed since the file last took a save, whether the unsaved file holds
    // them, and the key of the change being saved.
    QSet<QString> m_unsavedKeys;
    bool m_unsavedWritten = false;
    QString m_changingKey;
    SystemLog& m_log;
    // The file's entries as read, less those the application has set or removed since.
    QJsonObject m_kept;
    // The keys of m_kept that were not understood.
    QSet<QString> m_unread;
};

} // namespace quorvelle
