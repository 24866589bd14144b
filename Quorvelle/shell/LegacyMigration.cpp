/*
 * Moves a former installation's data folder and preferences into the current one. The entry point
 * first checks a stored flag and the running bundle identifier, then copies the folder if the plan
 * asks for it, and then feeds two preference files through the same import routine. The import
 * skips keys the store already holds, so the order of the two files decides which one wins. The
 * flag is written last, in the same store that receives the imported values.
 */
#include "LegacyMigration.h"

#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/store/DefaultsFile.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QJsonObject>

namespace quorvelle {

using pellandrine::LegacyMigrationPlan;

const QString LegacyMigration::formerBundleID = QStringLiteral("org.pellandrine.Pellandrine");
const QString LegacyMigration::flagKey = QStringLiteral("migratedFromLegacyBundleID");

namespace {

// Stores a value with the kind it was read with.
void setValue(UserDefaults& defaults, const QString& key, const QVariant& value)
{
    // A value whose type has no matching kind is dropped, which leaves its key unset.
    const auto kind = UserDefaults::kindOf(value);
    if (!kind)
        return;
    switch (*kind) {
    case UserDefaults::Kind::Bool: defaults.setBool(key, value.toBool()); break;
    case UserDefaults::Kind::Integer: defaults.setInteger(key, value.toLongLong()); break;
    case UserDefaults::Kind::Double: defaults.setDouble(key, value.toDouble()); break;
    case UserDefaults::Kind::String: defaults.setString(key, value.toString()); break;
    case UserDefaults::Kind::StringList: defaults.setStringList(key, value.toStringList()); break;
    case UserDefaults::Kind::Dictionary: defaults.setDictionary(key, value.toMap()); break;
    case UserDefaults::Kind::Date: defaults.setDate(key, value.toDateTime()); break;
    case UserDefaults::Kind::Data: defaults.setData(key, value.toByteArray()); break;
    }
}

} // namespace

LegacyMigration::LegacyMigration(UserDefaults& defaults, SystemLog& log, LegacyMigrationPlan::Locations locations,
                                 QString currentBundleID)
    : m_defaults(defaults)
    , m_log(log)
    , m_locations(std::move(locations))
    , m_currentBundleID(std::move(currentBundleID))
{
}

void LegacyMigration::migrateLegacyData()
{
    if (m_defaults.boolValue(flagKey))
        return;
    // Leaves without setting the flag, so a later run under another identifier can still migrate
    // into the same store.
    if (m_currentBundleID == formerBundleID)
        return;

    if (LegacyMigrationPlan::shouldCopyData(m_locations)) {
        // A failed copy is only logged: the preferences below are still imported and the flag is
        // still set.
        if (auto error = LegacyMigrationPlan::copyFolder(m_locations.formerDataFolder, m_locations.currentDataFolder))
            m_log.write(QStringLiteral("cannot copy data from the sandbox container"), *error);
    }

    // The domain first: keys already present are skipped, so it wins over the preferences file,
    // and nothing the current version stored is overwritten.
    importPreferences(m_locations.formerDomainFile);
    importPreferences(m_locations.formerPreferencesFile);

    // Set after both imports, so a run interrupted earlier starts over next time; keys it had
    // already stored are then skipped as present.
    m_defaults.setBool(flagKey, true);
}

void LegacyMigration::importPreferences(const QString& path)
{
    // Read only: a former file that does not read is simply absent, never set aside or rewritten.
    const auto read = pellandrine::JSONFileStore(path).read();
    // Covers a failed read, a read that yields no document, and a document whose top level is not
    // an object.
    if (!read || !read.value() || !read.value()->isObject())
        return;
    const auto values = pellandrine::DefaultsFile::decode(read.value()->toObject()).values;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // The store is asked again for each key, so values from the first file already count as
        // present while the second is imported.
        if (!LegacyMigrationPlan::isImportableKey(it.key()) || m_defaults.contains(it.key()))
            continue;
        setValue(m_defaults, it.key(), it.value());
    }
}

} // namespace quorvelle
