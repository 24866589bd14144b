#pragma once

#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QJsonObject>

namespace quorvelle {

// The defaults domain kept in <config home>/Pellandrine/defaults.json. Each key maps to
// {"kind": ..., "value": ...} so that a value comes back with the kind it was written with.
class FileUserDefaults final : public UserDefaults {
    Q_OBJECT
public:
    FileUserDefaults(const QString& path, SystemLog& log, QObject* parent = nullptr);

    // The file's JSON form of a domain, and back; entries of an unknown kind are dropped.
    [[nodiscard]] static QJsonObject encode(const QHash<QString, QVariant>& values);
    [[nodiscard]] static QHash<QString, QVariant> decode(const QJsonObject& object);

protected:
    void persist() override;

private:
    pellandrine::JSONFileStore m_store;
    SystemLog& m_log;
};

} // namespace quorvelle
