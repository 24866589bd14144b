#pragma once

#include <PellandrineCore/profiles/LegacyMigrationPlan.h>

#include <QtCore/QString>

namespace quorvelle {

class SystemLog;
class UserDefaults;

// The one-time take-over of the former version's data folder and preferences. Runs before
// anything reads settings or files; every run that gets past the first two checks sets the flag,
// so a failed copy is not tried again.
class LegacyMigration {
public:
    // The identifier the former version ran under; it names its container and defaults domain.
    static const QString formerBundleID;
    // Set once the migration has run.
    static const QString flagKey;

    LegacyMigration(UserDefaults& defaults, SystemLog& log, pellandrine::LegacyMigrationPlan::Locations locations,
                    QString currentBundleID);

    void migrateLegacyData();

private:
    // The preferences a defaults file of ours holds; nothing when it is missing or unreadable.
    void importPreferences(const QString& path);

    UserDefaults& m_defaults;
    SystemLog& m_log;
    pellandrine::LegacyMigrationPlan::Locations m_locations;
    QString m_currentBundleID;
};

} // namespace quorvelle
