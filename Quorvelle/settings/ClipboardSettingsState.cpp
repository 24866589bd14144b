/*
 * Edits the clipboard preferences and the clip collections for the settings pane. Preference
 * changes are written at once and come back through the connected signals. Collection names take a
 * longer path: renameCollection() holds them in m_pendingNames, collectionNames() shows them over
 * the stored ones, and flush() hands them to the model after a pause or when this object is
 * destroyed. The preferences and the model must therefore outlive this object.
 */
#include "ClipboardSettingsState.h"

#include "clipboard/ClipboardModel.h"
#include "platform/InstalledApplications.h"
#include "platform/Scheduler.h"
#include "clipboard/ClipboardPreferences.h"

#include <QtCore/QVariantMap>

#include <algorithm>
#include <array>
#include <utility>

namespace quorvelle {

namespace ClipboardSettingsStateDetail {

// An entry's position is the index the pane uses, so reordering the array changes what each choice
// stores.
constexpr std::array<qint64, 4> maxAgeOptions{0, 1, 7, 30};

} // namespace ClipboardSettingsStateDetail

ClipboardSettingsState::ClipboardSettingsState(const Services& services, QObject* parent)
    : QObject(parent)
    , m_settings(services.settings)
    , m_clipboard(services.clipboard)
    , m_applications(services.applications)
    , m_scheduler(services.scheduler)
    , m_clipboardAccess(services.clipboardAccess)
{
    connect(&m_settings, &ClipboardPreferences::clipboardLimitChanged, this,
            &ClipboardSettingsState::limitShownChanged);
    connect(&m_settings, &ClipboardPreferences::clipboardMaxAgeDaysChanged, this,
            &ClipboardSettingsState::maxAgeIndexChanged);
    connect(&m_settings, &ClipboardPreferences::ignoredBundleIDsChanged, this,
            &ClipboardSettingsState::ignoredAppsChanged);
    connect(&m_clipboard, &ClipboardModel::libraryChanged, this, &ClipboardSettingsState::libraryChanged);
    // Fills the id list with the collections that exist before the first change is reported.
    libraryChanged();
}

void ClipboardSettingsState::libraryChanged()
{
    QStringList ids;
    for (const pellandrine::ClipCollection& collection : m_clipboard.library().collections)
        ids.append(collection.id.toString(QUuid::WithoutBraces));
    // A rename leaves the ids equal, so only the names are announced and whatever is built on the
    // id list can stay. Adding, removing or reordering collections changes the list.
    if (ids != m_collectionIDs) {
        m_collectionIDs = ids;
        emit collectionIDsChanged();
    }
    emit collectionNamesChanged();
}

ClipboardSettingsState::~ClipboardSettingsState()
{
    // Pending names exist only in this object, so a name typed less than nameWriteDelay ago would
    // otherwise be lost.
    flush();
}

int ClipboardSettingsState::limitShown() const
{
    // Clamps in 64 bits before the cast, so a huge stored limit shows as the maximum instead of
    // wrapping.
    return int(std::clamp<qint64>(m_settings.clipboardLimit(), limitMinimum, limitMaximum));
}

void ClipboardSettingsState::stepLimit(int direction)
{
    if (direction == 0)
        return;
    // Only the sign of `direction` counts: 3 moves one step, like 1. The step starts from the
    // clamped value, not the stored one.
    const int next = std::clamp(limitShown() + (direction > 0 ? limitStep : -limitStep), limitMinimum, limitMaximum);
    // At an end the stepper does nothing, also to a stored value outside the range it shows clamped.
    if (next == limitShown())
        return;
    m_settings.setClipboardLimit(next);
}

int ClipboardSettingsState::maxAgeIndex() const
{
    using ClipboardSettingsStateDetail::maxAgeOptions;
    const auto it = std::find(maxAgeOptions.begin(), maxAgeOptions.end(), m_settings.clipboardMaxAgeDays());
    // A stored 7 gives index 2, while a stored 14 is no option and gives -1.
    return it == maxAgeOptions.end() ? -1 : int(it - maxAgeOptions.begin());
}

void ClipboardSettingsState::chooseMaxAge(int index)
{
    using ClipboardSettingsStateDetail::maxAgeOptions;
    if (index >= 0 && std::size_t(index) < maxAgeOptions.size())
        m_settings.setClipboardMaxAgeDays(maxAgeOptions[std::size_t(index)]);
}

QVariantList ClipboardSettingsState::ignoredApps() const
{
    QVariantList rows;
    for (const QString& id : m_settings.ignoredBundleIDs())
        rows.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("name"), m_applications.name(id).value_or(id)}});
    return rows;
}

void ClipboardSettingsState::addIgnored(const QString& desktopID)
{
    QStringList ids = m_settings.ignoredBundleIDs();
    if (desktopID.isEmpty() || ids.contains(desktopID))
        return;
    ids.append(desktopID);
    m_settings.setIgnoredBundleIDs(ids);
}

void ClipboardSettingsState::removeIgnored(const QString& desktopID)
{
    QStringList ids = m_settings.ignoredBundleIDs();
    if (ids.removeAll(desktopID) > 0)
        m_settings.setIgnoredBundleIDs(ids);
}

QVariantList ClipboardSettingsState::installedApplications(const QString& query) const
{
    const QString wanted = query.trimmed();
    QVariantList rows;
    for (const InstalledApplications::Application& application : m_applications.list()) {
        // An empty query keeps every application; otherwise a match in either the name or the id
        // is enough.
        if (!wanted.isEmpty() && !application.name.contains(wanted, Qt::CaseInsensitive)
            && !application.id.contains(wanted, Qt::CaseInsensitive))
            continue;
        rows.append(QVariantMap{{QStringLiteral("id"), application.id}, {QStringLiteral("name"), application.name}});
    }
    return rows;
}

QVariantMap ClipboardSettingsState::collectionNames() const
{
    QVariantMap names;
    // The pending name wins, so a library change during typing does not bring back the old one.
    for (const pellandrine::ClipCollection& collection : m_clipboard.library().collections)
        names.insert(collection.id.toString(QUuid::WithoutBraces), m_pendingNames.value(collection.id, collection.name));
    return names;
}

void ClipboardSettingsState::renameCollection(const QString& id, const QString& name)
{
    const QUuid collection = QUuid::fromString(id);
    if (collection.isNull())
        return;
    m_pendingNames.insert(collection, name);
    // Each edit outdates the timers before it. Typing "W" and then "Work" within the delay starts
    // timers 1 and 2; the first finds the number at 2 and does nothing, and the second writes
    // "Work".
    const quint64 generation = ++m_pendingGeneration;
    m_scheduler.after(nameWriteDelay, this, [this, generation] {
        if (generation == m_pendingGeneration)
            flush();
    });
    emit collectionNamesChanged();
}

void ClipboardSettingsState::deleteCollection(const QString& id)
{
    const QUuid collection = QUuid::fromString(id);
    // Drops the typed name as well, so that a later flush has nothing to write for this
    // collection.
    m_pendingNames.remove(collection);
    m_clipboard.deleteCollection(collection);
}

void ClipboardSettingsState::clearHistory()
{
    m_clipboard.clearHistory();
}

void ClipboardSettingsState::flush()
{
    if (m_pendingNames.isEmpty())
        return;
    // Timers still running belong to names written here, so they are made stale.
    ++m_pendingGeneration;
    // The member is emptied before the writes, so a library change they cause reads stored names,
    // and a nested flush() finds nothing to do.
    const QHash<QUuid, QString> pending = std::exchange(m_pendingNames, {});
    // A collection deleted meanwhile (in the shelf) keeps nothing: the model ignores unknown ids.
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        // Looked up afresh on each pass, because a rename may alter the library and leave older
        // iterators invalid.
        const auto& collections = m_clipboard.library().collections;
        const auto current = std::find_if(collections.cbegin(), collections.cend(),
                                          [&](const pellandrine::ClipCollection& c) { return c.id == it.key(); });
        if (current != collections.cend() && current->name != it.value())
            m_clipboard.renameCollection(it.key(), it.value());
    }
    // Needed even when no rename was made, since the names shown now come from the library alone.
    emit collectionNamesChanged();
}

} // namespace quorvelle
