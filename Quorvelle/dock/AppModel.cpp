/*
 * Turns the profile file into the list the bar works from and writes the list back after each
 * change of it. Construction runs in a fixed order: load, copy the file aside, merge the old
 * widget list, drop application entries, read the displays. Later edits of a single profile go
 * through changeProfile, which finds it by id; other edits hand setProfiles a new list or alter
 * the list directly. Profiles, displays and pin together decide activeProfile, which is worked out
 * on request, so a change signal of any of the three is passed on as activeProfileChanged.
 */
#include "AppModel.h"

#include "platform/Clock.h"
#include "platform/Displays.h"
#include "platform/LoginItem.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <algorithm>
#include <sys/stat.h>

namespace quorvelle {

using pellandrine::DockItem;
using pellandrine::Profile;

namespace {

// The widget list of versions before profiles existed.
const QString kLegacyWidgetsKey = QStringLiteral("dockWidgets");

} // namespace

// The services are held as references, so the objects behind them must outlive the model.
AppModel::AppModel(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_store(services.paths.applicationSupportFile(QStringLiteral("profiles.json")),
              pellandrine::JSONFileStore::kMaxSmallFileBytes)
{
    for (auto signal : {&AppModel::profilesChanged, &AppModel::pinnedProfileIDChanged, &AppModel::displaysChanged})
        connect(this, signal, this, &AppModel::activeProfileChanged);

    loadProfiles();
    // Nothing the user had goes without a copy of the file it was in, taken before the merge saves
    // over it.
    const bool droppable = keepFileBeforeDroppingApplications();
    // Merging comes before dropping because it recognises an old file by its application entries.
    // Once those were gone, a file without the old list beside it would look like profiles the
    // user had emptied and would get no widgets.
    mergeLegacyWidgets();
    if (droppable)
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
    // The file must be set aside before this returns, since the merge that follows in the
    // constructor may already save.
    const QString reason = loaded.error().describe();
    m_services.log.write(QStringLiteral("cannot read profiles, using defaults"), reason);
    // The first change would save over the file; keep the user's bytes beside it instead.
    pellandrine::setAsideUnreadable(m_store.url(), reason, m_services.clock.now(), m_services.log.failureLog());
    m_profiles = Profile::defaults();
}

bool AppModel::holdsApplicationEntries() const
{
    return std::any_of(m_profiles.begin(), m_profiles.end(), [](const Profile& profile) {
        return std::any_of(profile.items.begin(), profile.items.end(),
                           [](const DockItem& item) { return item.bundleID.has_value(); });
    });
}

void AppModel::mergeLegacyWidgets()
{
    const bool anyWidget = std::any_of(m_profiles.begin(), m_profiles.end(), [](const Profile& profile) {
        return std::any_of(profile.items.begin(), profile.items.end(),
                           [](const DockItem& item) { return item.widget.has_value(); });
    });
    // One widget entry in any profile marks the whole file as current; nothing is merged and the
    // old list stays in user defaults.
    if (anyWidget)
        return;
    // Only a file from before profiles held widgets is brought over: one that still names
    // applications, or one beside the old widget list. Profiles the user emptied are theirs.
    const bool legacyList = m_services.defaults.kind(kLegacyWidgetsKey) == UserDefaults::Kind::StringList;
    if (legacyList || holdsApplicationEntries()) {
        // Two profiles holding only applications, with no old list stored, each get the full
        // default set after their existing entries.
        const QStringList widgets
            = legacyList ? m_services.defaults.stringList(kLegacyWidgetsKey) : Profile::defaultWidgets();
        for (auto& profile : m_profiles) {
            for (const auto& widget : widgets)
                profile.items.append(DockItem::makeWidget(widget));
            save();
        }
    }
    m_services.defaults.remove(kLegacyWidgetsKey);
}

bool AppModel::keepFileBeforeDroppingApplications()
{
    if (!holdsApplicationEntries())
        return false;
    QStringList named;
    for (const Profile& profile : std::as_const(m_profiles))
        for (const DockItem& item : profile.items)
            if (item.bundleID)
                named.append(*item.bundleID);
    const QString stamp
        = m_services.clock.now().toUTC().toString(QStringLiteral("yyyyMMddTHHmmss")) + QLatin1Char('Z');
    QString copy = m_store.url() + QStringLiteral(".applications-") + stamp;
    // Two copies within the same second would share a name, so a suffix counts up from -2 until a
    // name is free. exists() follows links and is false for a dangling one, hence the separate
    // link test.
    for (int n = 2; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n)
        copy = m_store.url() + QStringLiteral(".applications-") + stamp + QLatin1Char('-') + QString::number(n);
    // The copy is made from the file's bytes, not from the parsed list, so it does not depend on
    // what parsing kept.
    const auto bytes = pellandrine::readRegularFile(m_store.url());
    QString why;
    if (!bytes) {
        why = bytes.error().describe();
    } else if (const auto error = pellandrine::writeFileAtomically(copy, bytes.value())) {
        why = error->describe();
    } else {
        m_services.log.write(QStringLiteral("the bar holds widgets only, so its application entries were taken off; "
                                            "profiles.json as it was is kept as %1")
                                 .arg(QFileInfo(copy).fileName()),
                             named.join(QStringLiteral(", ")));
        return true;
    }
    // Returning false makes the constructor skip the drop. The entries stay in the list, and the
    // next start that finds them tries again.
    m_services.log.write(QStringLiteral("cannot keep a copy of profiles.json, so its application entries stay"),
                         why);
    return false;
}

void AppModel::dropApplicationEntries()
{
    // One save for the whole file, however many profiles held such entries.
    bool removed = false;
    // removeIf stands left of the || so that it runs for every profile. With three entries removed
    // from the first profile and none from the second, 0 > 0 is false but the earlier true is
    // kept; with the operands swapped, the second profile would not be looked at.
    for (auto& profile : m_profiles)
        removed = profile.items.removeIf([](const DockItem& item) { return item.bundleID.has_value(); }) > 0 || removed;
    if (removed)
        save();
}

void AppModel::setProfiles(const QList<Profile>& profiles)
{
    Q_ASSERT(thread() == QThread::currentThread());
    const bool changed = m_profiles != profiles;
    m_profiles = profiles;
    save();
    if (changed)
        emit profilesChanged();
}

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

void AppModel::changeProfile(const QUuid& profileID, const std::function<void(Profile&)>& change)
{
    Q_ASSERT(thread() == QThread::currentThread());
    const auto it = std::find_if(m_profiles.begin(), m_profiles.end(),
                                 [&](const Profile& profile) { return profile.id == profileID; });
    if (it == m_profiles.end())
        return;
    change(*it);
    // Observers run before the file is written and may change the profiles again; save then writes
    // the list as they left it. The iterator must not be used past this point, since such a change
    // can invalidate it.
    emit profilesChanged();
    save();
}

void AppModel::addWidget(const QString& widget, const QUuid& profileID, const QUuid& before)
{
    changeProfile(profileID, [&](Profile& profile) {
        if (profile.containsWidget(widget))
            return;
        profile.insert(DockItem::makeWidget(widget), before.isNull() ? std::nullopt : std::optional<QUuid>(before));
    });
}

void AppModel::addWidgetToEveryProfile(const QString& widget)
{
    Q_ASSERT(thread() == QThread::currentThread());
    // Edits a copy so that setProfiles can compare it with the current list: when every profile
    // already holds the widget, nothing is announced, though the file is still written.
    QList<Profile> profiles = m_profiles;
    for (Profile& profile : profiles) {
        if (profile.containsWidget(widget))
            continue;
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
    // An entry without a widget never equals the text, so application entries stay.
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
    if (m_profiles.size() < 2)
        return;
    m_profiles.removeIf([&](const Profile& profile) { return profile.id == profileID; });
    // The pin may still name the deleted profile here. Such an id acts as no pin, and clearing it
    // below announces the active profile a second time.
    emit profilesChanged();
    save();
    if (m_pinnedProfileID == profileID)
        setPinnedProfileID(QUuid());
}

void AppModel::save()
{
    // The function handed to the log calls save() anew, so it writes the list as it is by then,
    // not the one that failed.
    if (auto error = m_store.save(m_profiles))
        m_services.log.saveFailed(m_store.url(), QStringLiteral("cannot save profiles"), error->describe(), this,
                                  [this] { save(); });
    else
        m_services.log.saved(m_store.url());
}

void AppModel::refreshDisplays()
{
    Q_ASSERT(thread() == QThread::currentThread());
    auto displays = m_services.displays.snapshots();
    if (displays.isEmpty() || displays == m_displays)
        return;
    m_displays = std::move(displays);
    emit displaysChanged();
}

void AppModel::setLaunchAtLogin(bool enabled)
{
    if (auto error = m_services.loginItem.setEnabled(enabled))
        m_services.log.write(QStringLiteral("launch at login change failed"), *error);
    // After a refusal this makes a bound control read the real state back.
    emit launchAtLoginChanged();
}

bool AppModel::launchAtLogin() const
{
    return m_services.loginItem.isEnabled();
}

} // namespace quorvelle
