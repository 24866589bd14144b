/*
 * Holds the dock's profiles, the pinned profile id, the display list and the editing flag, and
 * signals their changes. Construction loads the profiles, fills in widgets where there are none,
 * drops application entries and then reads the displays. Later edits change the list in memory and
 * write the whole of it through save. The active profile is not kept: activeProfile works it out
 * on each call from the profiles, the displays and the pin.
 */
#include "AppModel.h"

#include "platform/Clock.h"
#include "platform/Displays.h"
#include "platform/LoginItem.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <QtCore/QThread>

#include <algorithm>

namespace quorvelle {

using pellandrine::DockItem;
using pellandrine::Profile;

namespace {

// The widget list of versions before profiles existed.
const QString kLegacyWidgetsKey = QStringLiteral("dockWidgets");

} // namespace

AppModel::AppModel(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_store(services.paths.applicationSupportFile(QStringLiteral("profiles.json")))
{
    // The active profile follows from these three inputs, so a change to one of them is passed on
    // as a possible change of the result. Listeners may hear it although the same profile is
    // chosen again.
    for (auto signal : {&AppModel::profilesChanged, &AppModel::pinnedProfileIDChanged, &AppModel::displaysChanged})
        connect(this, signal, this, &AppModel::activeProfileChanged);

    // Loading comes first because the next two steps edit the loaded list. Nobody outside can be
    // connected during construction, so those steps send no profilesChanged.
    loadProfiles();
    mergeLegacyWidgets();
    dropApplicationEntries();
    refreshDisplays();
    // Connected to this model, so the connection ends with it.
    connect(&m_services.displays, &Displays::changed, this, &AppModel::refreshDisplays);
}

void AppModel::loadProfiles()
{
    auto loaded = m_store.load<QList<Profile>>(&Profile::defaults);
    if (loaded) {
        m_profiles = std::move(loaded).value();
        return;
    }
    const QString reason = loaded.error().describe();
    m_services.log.write(QStringLiteral("cannot read profiles, using defaults"), reason);
    // The first change would save over the file; keep the user's bytes beside it instead.
    pellandrine::setAsideUnreadable(m_store.url(), reason, m_services.clock.now(), m_services.log.failureLog());
    // Replaces the list in memory only; the defaults reach the file with the next save.
    m_profiles = Profile::defaults();
}

void AppModel::mergeLegacyWidgets()
{
    const bool anyWidget = std::any_of(m_profiles.begin(), m_profiles.end(), [](const Profile& profile) {
        return std::any_of(profile.items.begin(), profile.items.end(),
                           [](const DockItem& item) { return item.widget.has_value(); });
    });
    // One widget in one profile is enough to leave all profiles, and the old key, untouched.
    if (anyWidget)
        return;
    // A key that is missing or holds something other than a string list gives the default widgets
    // instead.
    const QStringList widgets = m_services.defaults.kind(kLegacyWidgetsKey) == UserDefaults::Kind::StringList
        ? m_services.defaults.stringList(kLegacyWidgetsKey)
        : Profile::defaultWidgets();
    for (auto& profile : m_profiles) {
        for (const auto& widget : widgets)
            profile.items.append(DockItem::makeWidget(widget));
        save();
    }
    m_services.defaults.remove(kLegacyWidgetsKey);
}

void AppModel::dropApplicationEntries()
{
    // One save for the whole file, however many profiles held such entries.
    bool removed = false;
    // The removeIf call stands left of the || on purpose: the other way round, the first profile
    // that lost an entry would short-circuit the rest, and their entries would stay.
    for (auto& profile : m_profiles)
        removed = profile.items.removeIf([](const DockItem& item) { return item.bundleID.has_value(); }) > 0 || removed;
    if (removed)
        save();
}

void AppModel::setProfiles(const QList<Profile>& profiles)
{
    Q_ASSERT(thread() == QThread::currentThread());
    // Compared before the assignment, which would make both sides equal. An unchanged list is
    // still saved but sends no signal.
    const bool changed = m_profiles != profiles;
    m_profiles = profiles;
    save();
    if (changed)
        emit profilesChanged();
}

// A null id means that nothing is pinned. The id is not checked against the profiles here.
void AppModel::setPinnedProfileID(const QUuid& id)
{
    if (m_pinnedProfileID == id)
        return;
    m_pinnedProfileID = id;
    emit pinnedProfileIDChanged();
}

void AppModel::setEditingDock(bool editing)
{
    if (m_isEditingDock == editing)
        return;
    m_isEditingDock = editing;
    emit isEditingDockChanged();
}

std::optional<Profile> AppModel::activeProfile() const
{
    const auto pinned = m_pinnedProfileID.isNull() ? std::nullopt : std::optional<QUuid>(m_pinnedProfileID);
    return Profile::choose(m_profiles, m_displays, pinned);
}

// The path for edits to a single profile. `change` gets a reference into m_profiles, so it must
// not add or remove profiles itself. An unknown id does nothing; otherwise the signal and the save
// follow even if `change` left the profile as it was.
void AppModel::changeProfile(const QUuid& profileID, const std::function<void(Profile&)>& change)
{
    Q_ASSERT(thread() == QThread::currentThread());
    const auto it = std::find_if(m_profiles.begin(), m_profiles.end(),
                                 [&](const Profile& profile) { return profile.id == profileID; });
    if (it == m_profiles.end())
        return;
    change(*it);
    emit profilesChanged();
    save();
}

void AppModel::addWidget(const QString& widget, const QUuid& profileID, const QUuid& before)
{
    changeProfile(profileID, [&](Profile& profile) {
        // Leaves only the lambda: a widget already present is not added twice, but changeProfile
        // still signals and saves.
        if (profile.containsWidget(widget))
            return;
        profile.insert(DockItem::makeWidget(widget), before.isNull() ? std::nullopt : std::optional<QUuid>(before));
    });
}

void AppModel::addWidgetToEveryProfile(const QString& widget)
{
    Q_ASSERT(thread() == QThread::currentThread());
    // Edits a copy so that setProfiles can compare old with new: one signal covers all profiles,
    // and none is sent if each already had the widget.
    QList<Profile> profiles = m_profiles;
    for (Profile& profile : profiles) {
        if (profile.containsWidget(widget))
            continue;
        // The anchor is the first item that holds a widget. With two other items followed by
        // widgets A and B, the id of A's item is passed to insert; with no widget at all, no
        // anchor is passed.
        const auto firstWidget = std::find_if(profile.items.cbegin(), profile.items.cend(),
                                              [](const DockItem& item) { return item.widget.has_value(); });
        profile.insert(DockItem::makeWidget(widget), firstWidget == profile.items.cend()
                                                         ? std::nullopt
                                                         : std::optional<QUuid>(firstWidget->id));
    }
    setProfiles(profiles);
}

void AppModel::removeWidget(const QString& widget, const QUuid& profileID)
{
    // Removes each entry of the widget, duplicates included. Items without a widget stay, since an
    // empty optional never equals a string.
    changeProfile(profileID,
                  [&](Profile& profile) { profile.items.removeIf([&](const DockItem& item) { return item.widget == widget; }); });
}

void AppModel::moveItem(const QUuid& moved, const QUuid& target, const QUuid& profileID)
{
    changeProfile(profileID, [&](Profile& profile) { profile.move(moved, target); });
}

void AppModel::removeItem(const QUuid& itemID, const QUuid& profileID)
{
    changeProfile(profileID,
                  [&](Profile& profile) { profile.items.removeIf([&](const DockItem& item) { return item.id == itemID; }); });
}

void AppModel::addProfile()
{
    Q_ASSERT(thread() == QThread::currentThread());
    Profile profile{QUuid::createUuid(), QStringLiteral("New Profile"), std::nullopt, {}};
    for (const auto& widget : Profile::defaultWidgets())
        profile.items.append(DockItem::makeWidget(widget));
    m_profiles.append(profile);
    emit profilesChanged();
    save();
}

void AppModel::deleteProfile(const QUuid& profileID)
{
    Q_ASSERT(thread() == QThread::currentThread());
    // At least one profile remains: with two the deletion goes ahead, with one it is refused.
    if (m_profiles.size() < 2)
        return;
    m_profiles.removeIf([&](const Profile& profile) { return profile.id == profileID; });
    emit profilesChanged();
    save();
    // Done after the list has changed, so deleting the pinned profile sends activeProfileChanged
    // twice, once for the list and once for the pin.
    if (m_pinnedProfileID == profileID)
        setPinnedProfileID(QUuid());
}

void AppModel::save()
{
    // A failure is only logged. The change stays in memory, and the next save writes the whole
    // list again.
    if (auto error = m_store.save(m_profiles))
        m_services.log.write(QStringLiteral("cannot save profiles"), error->describe());
}

void AppModel::refreshDisplays()
{
    Q_ASSERT(thread() == QThread::currentThread());
    auto displays = m_services.displays.snapshots();
    // An empty snapshot is ignored, so the last known displays stay in use and m_displays, once
    // filled, does not become empty again.
    if (displays.isEmpty() || displays == m_displays)
        return;
    m_displays = std::move(displays);
    emit displaysChanged();
}

void AppModel::setLaunchAtLogin(bool enabled)
{
    if (auto error = m_services.loginItem.setEnabled(enabled))
        m_services.log.write(QStringLiteral("launch at login change failed"), *error);
    // Sent after a failure too, so that a view which already flipped its switch reads
    // launchAtLogin again; that asks the login item rather than a stored copy.
    emit launchAtLoginChanged();
}

bool AppModel::launchAtLogin() const
{
    return m_services.loginItem.isEnabled();
}

} // namespace quorvelle
