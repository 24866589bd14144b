#include "support/FakeSystemLog.h"
#include "support/TempHome.h"

#include "agents/AgentsPreferences.h"
#include "buddy/BuddyPreferences.h"
#include "clipboard/ClipboardPreferences.h"
#include "dock/AppSettings.h"
#include "platform/linux/FileUserDefaults.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace pellandrine;
using namespace quorvelle;
using namespace testing_support;

namespace {

// Every feature's settings over one domain, as the application makes them.
struct StoredSettingsOfEveryRoom {
    explicit StoredSettingsOfEveryRoom(UserDefaults& defaults)
        : bar(defaults)
        , clipboard(defaults)
        , agents(defaults)
        , buddy(defaults)
    {
    }

    [[nodiscard]] std::array<QObject*, 4> all() { return {&bar, &clipboard, &agents, &buddy}; }
    // The object that declares the property `key`; null when none does.
    [[nodiscard]] QObject* owner(const char* key)
    {
        for (QObject* settings : all())
            if (settings->metaObject()->indexOfProperty(key) >= settings->metaObject()->propertyOffset())
                return settings;
        return nullptr;
    }

    AppSettings bar;
    ClipboardPreferences clipboard;
    AgentsPreferences agents;
    BuddyPreferences buddy;
};

// One setting: its key, what it reads as where the file has no such key, what it reads as from the
// file below, and what the file holds once the setting is assigned the value it read.
struct StoredSettingsRow {
    const char* key;
    QVariant byDefault;
    QVariant read;
    QVariant written;
};

// A defaults file as users have it, one entry for each setting; "clipboardLimit" holds a value of
// the wrong kind.
constexpr char kStoredSettingsFile[] = R"({
    "agentNotifications": {"kind": "bool", "value": false},
    "agentsEnabled": {"kind": "bool", "value": false},
    "barAlwaysVisible": {"kind": "bool", "value": true},
    "barPeeksForContext": {"kind": "bool", "value": false},
    "buddyCategories": {"kind": "stringList", "value": ["health", "agents"]},
    "buddyLevel": {"kind": "string", "value": "important"},
    "buddyOnlyUnfocusedAgents": {"kind": "bool", "value": false},
    "claudeBudgetTokens": {"kind": "double", "value": 1500000.9},
    "clipboardEnabled": {"kind": "bool", "value": false},
    "clipboardForgetSensitive": {"kind": "bool", "value": false},
    "clipboardLimit": {"kind": "string", "value": "50"},
    "clipboardMaxAgeDays": {"kind": "integer", "value": 30},
    "clipboardPreviewInBar": {"kind": "bool", "value": true},
    "dockEdge": {"kind": "string", "value": "left"},
    "ignoredBundleIDs": {"kind": "stringList", "value": ["org.keepassxc.KeePassXC"]},
    "quietEndHour": {"kind": "integer", "value": 7},
    "quietHoursOn": {"kind": "bool", "value": false},
    "quietStartHour": {"kind": "integer", "value": 21},
    "shelfOpensOnHover": {"kind": "bool", "value": false}
})";

TEST(StoredSettingsTest, EverySettingKeepsItsKeyItsDefaultAndHowItIsStored)
{
    const QSet<BuddyCategory> everyCategory(allBuddyCategories.begin(), allBuddyCategories.end());
    const QStringList keepass{"org.keepassxc.KeePassXC"};
    const StoredSettingsRow rows[] = {
        {"dockEdge", QVariant::fromValue(DockEdge::bottom), QVariant::fromValue(DockEdge::left), "left"},
        {"barAlwaysVisible", false, true, true},
        {"barPeeksForContext", true, false, false},
        {"shelfOpensOnHover", true, false, false},
        {"clipboardPreviewInBar", false, true, true},
        {"clipboardEnabled", true, false, false},
        {"clipboardLimit", qint64(300), qint64(300), qint64(300)},
        {"clipboardMaxAgeDays", qint64(0), qint64(30), qint64(30)},
        {"clipboardForgetSensitive", true, false, false},
        {"ignoredBundleIDs", ClipboardPreferences::defaultIgnoredBundleIDs(), keepass, keepass},
        {"agentsEnabled", true, false, false},
        {"agentNotifications", true, false, false},
        {"buddyLevel", QVariant::fromValue(BuddyLevel::all), QVariant::fromValue(BuddyLevel::important), "important"},
        {"buddyCategories", QVariant::fromValue(everyCategory),
         QVariant::fromValue(QSet<BuddyCategory>{BuddyCategory::agents, BuddyCategory::health}),
         QStringList{"agents", "health"}},
        {"quietHoursOn", true, false, false},
        {"quietStartHour", qint64(22), qint64(21), qint64(21)},
        {"quietEndHour", qint64(8), qint64(7), qint64(7)},
        {"claudeBudgetTokens", qint64(0), qint64(1500000), qint64(1500000)},
        {"buddyOnlyUnfocusedAgents", true, false, false},
    };
    TempHome home;
    FakeSystemLog log;

    // The table holds every setting of every room, and each reads its default where nothing is stored.
    FileUserDefaults none(home.path(".config/Pellandrine/none.json"), log);
    StoredSettingsOfEveryRoom fresh(none);
    QSet<QString> declared;
    for (QObject* settings : fresh.all())
        for (int i = settings->metaObject()->propertyOffset(); i < settings->metaObject()->propertyCount(); ++i)
            declared.insert(QString::fromLatin1(settings->metaObject()->property(i).name()));
    QSet<QString> listed;
    for (const StoredSettingsRow& row : rows) {
        listed.insert(QString::fromLatin1(row.key));
        QObject* owner = fresh.owner(row.key);
        ASSERT_NE(owner, nullptr) << row.key << " is no setting any more";
        EXPECT_EQ(owner->property(row.key), row.byDefault) << row.key;
    }
    EXPECT_EQ(declared, listed);

    // The file's values are read under their keys; the one of the wrong kind reads as the default.
    const QString path = home.write(".config/Pellandrine/defaults.json", kStoredSettingsFile);
    const FileUserDefaults asWritten(path, log);
    FileUserDefaults defaults(path, log);
    StoredSettingsOfEveryRoom rooms(defaults);
    for (const StoredSettingsRow& row : rows)
        EXPECT_EQ(rooms.owner(row.key)->property(row.key), row.read) << row.key;

    // Each entry stays in the file as it stood until its own setting is assigned, through every save
    // the assignments before it made; then the file holds it under the same key, in its kind.
    for (const StoredSettingsRow& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(FileUserDefaults(path, log).value(row.key), asWritten.value(row.key));
        ASSERT_TRUE(rooms.owner(row.key)->setProperty(row.key, row.read));
        EXPECT_EQ(FileUserDefaults(path, log).value(row.key), std::optional<QVariant>(row.written));
    }
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
}

} // namespace
