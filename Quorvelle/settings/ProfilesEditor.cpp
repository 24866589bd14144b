/*
 * Edits the selected profile by handing the model a changed copy of its list, or by asking the
 * model to add, move or remove by id. A typed name waits in m_pendingName, with its owner in
 * m_pendingProfile, until the scheduled flush or an earlier one writes it. Reads prefer the
 * waiting name to the model's, so the pane shows the typing at once. The model's profilesChanged
 * signal leads back here and refreshes the ids, names and detail.
 */
#include "ProfilesEditor.h"

#include "platform/Scheduler.h"
#include "dock/AppModel.h"

#include <PellandrineCore/profiles/Profile.h>

#include <QtCore/QVariantMap>

#include <utility>

namespace quorvelle {

using pellandrine::DisplayContext;
using pellandrine::Profile;

ProfilesEditor::ProfilesEditor(AppModel& model, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_scheduler(scheduler)
{
    connect(&m_model, &AppModel::profilesChanged, this, &ProfilesEditor::profilesChanged);
    // The signal tells only of later changes, so the ids are read once here.
    profilesChanged();
}

void ProfilesEditor::profilesChanged()
{
    QStringList ids;
    ids.reserve(m_model.profiles().size());
    for (const Profile& profile : m_model.profiles())
        ids.append(profile.id.toString(QUuid::WithoutBraces));
    if (ids != m_profileIDs) {
        m_profileIDs = ids;
        emit profileIDsChanged();
    }
    // Announced even when the ids are the same, since a rename or a changed item leaves them
    // equal.
    emit namesChanged();
    emit detailChanged();
}

ProfilesEditor::~ProfilesEditor()
{
    // Writes through m_model, which must therefore outlive the editor.
    flush();
}

qsizetype ProfilesEditor::indexOf(const QUuid& id) const
{
    // A null id stands for no selection, so it is turned away before the search and matches no
    // profile.
    if (id.isNull())
        return -1;
    const QList<Profile>& profiles = m_model.profiles();
    for (qsizetype i = 0; i < profiles.size(); ++i)
        if (profiles[i].id == id)
            return i;
    return -1;
}

QVariantMap ProfilesEditor::names() const
{
    QVariantMap names;
    for (const Profile& profile : m_model.profiles()) {
        const bool typing = m_pendingName && profile.id == m_pendingProfile;
        names.insert(profile.id.toString(QUuid::WithoutBraces), typing ? *m_pendingName : profile.name);
    }
    return names;
}

QString ProfilesEditor::selection() const
{
    return m_selection.isNull() ? QString() : m_selection.toString(QUuid::WithoutBraces);
}

bool ProfilesEditor::hasDetail() const
{
    return indexOf(m_selection) >= 0;
}

bool ProfilesEditor::canRemove() const
{
    return !m_selection.isNull() && m_model.profiles().size() >= 2;
}

QString ProfilesEditor::detailName() const
{
    if (m_pendingName && m_pendingProfile == m_selection)
        return *m_pendingName;
    const qsizetype index = indexOf(m_selection);
    return index < 0 ? QString() : m_model.profiles()[index].name;
}

int ProfilesEditor::detailTrigger() const
{
    const qsizetype index = indexOf(m_selection);
    // No profile and a profile without a trigger both read as 2.
    if (index < 0 || !m_model.profiles()[index].trigger)
        return 2;
    return *m_model.profiles()[index].trigger == DisplayContext::builtinOnly ? 0 : 1;
}

QVariantList ProfilesEditor::detailItems() const
{
    QVariantList items;
    const qsizetype index = indexOf(m_selection);
    if (index < 0)
        return items;
    for (const pellandrine::DockItem& item : m_model.profiles()[index].items)
        items.append(QVariantMap{{QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
                                 {QStringLiteral("widget"), item.widget.value_or(QString())}});
    return items;
}

void ProfilesEditor::setSelection(const QUuid& id)
{
    if (id == m_selection)
        return;
    // Written now rather than when the timer fires. The name goes to m_pendingProfile, so it
    // reaches the profile it was typed for whatever is selected.
    flush();
    m_selection = id;
    emit selectionChanged();
    emit detailChanged();
}

void ProfilesEditor::appear()
{
    // The profile in use is the one the bar shows, so the pane opens on what the user sees; it is
    // the first whenever nothing else is in use (a single profile, no display matched, no pin).
    if (!m_selection.isNull())
        return;
    if (const auto active = m_model.activeProfile())
        setSelection(active->id);
    else if (!m_model.profiles().isEmpty())
        setSelection(m_model.profiles().constFirst().id);
}

void ProfilesEditor::select(const QString& id)
{
    // Text that is no UUID parses to the null id, which clears the selection.
    setSelection(QUuid::fromString(id));
}

void ProfilesEditor::add()
{
    flush();
    m_model.addProfile();
    // Takes the last profile for the new one, which relies on addProfile appending.
    if (!m_model.profiles().isEmpty())
        setSelection(m_model.profiles().constLast().id);
}

void ProfilesEditor::remove()
{
    if (!canRemove())
        return;
    flush();
    m_model.deleteProfile(m_selection);
    // Read after the deletion, so this is the first of the profiles that remain.
    setSelection(m_model.profiles().isEmpty() ? QUuid() : m_model.profiles().constFirst().id);
}

void ProfilesEditor::setName(const QString& name)
{
    if (indexOf(m_selection) < 0)
        return;
    if (m_pendingName && m_pendingProfile != m_selection)
        flush();
    m_pendingProfile = m_selection;
    m_pendingName = name;
    // Each keystroke takes a new number, which makes the earlier timers stale. Typing "a" and then
    // "ab" within 300 ms gives 1 and 2: the timer for 1 finds 2 and does nothing, the timer for 2
    // writes "ab".
    const quint64 generation = ++m_pendingGeneration;
    m_scheduler.after(nameWriteDelay, this, [this, generation] {
        if (generation == m_pendingGeneration)
            flush();
    });
    emit namesChanged();
    emit detailChanged();
}

void ProfilesEditor::flush()
{
    if (!m_pendingName)
        return;
    // Emptied before the model is written, so the reads that follow its change signal show the
    // stored name and a nested flush returns at once.
    const QString name = *std::exchange(m_pendingName, std::nullopt);
    // Retires the timer still running for this name, so it cannot cut short the pause of a name
    // typed later.
    ++m_pendingGeneration;
    // The profile may have gone meanwhile; then the name goes with it.
    const qsizetype index = indexOf(m_pendingProfile);
    // The model is not touched on this path and so sends no signal; the pane is told here that the
    // typed name no longer applies.
    if (index < 0 || m_model.profiles()[index].name == name) {
        emit namesChanged();
        emit detailChanged();
        return;
    }
    QList<Profile> profiles = m_model.profiles();
    profiles[index].name = name;
    m_model.setProfiles(profiles);
}

void ProfilesEditor::setTrigger(int option)
{
    const qsizetype index = indexOf(m_selection);
    if (index < 0 || option < 0 || option > 2)
        return;
    QList<Profile> profiles = m_model.profiles();
    profiles[index].trigger = option == 0   ? std::optional(DisplayContext::builtinOnly)
                              : option == 1 ? std::optional(DisplayContext::external)
                                            : std::nullopt;
    m_model.setProfiles(profiles);
}

void ProfilesEditor::moveItem(int from, int destination)
{
    const qsizetype index = indexOf(m_selection);
    if (index < 0)
        return;
    const QList<pellandrine::DockItem>& items = m_model.profiles()[index].items;
    // The destination may equal the count, which means after the last entry: with 3 entries,
    // moving 0 to 3 gives target 2.
    if (from < 0 || from >= items.size() || destination < 0 || destination > items.size())
        return;
    // The destination counts places before the move; the entry's new index is one less when it
    // moves towards the end.
    const int target = destination > from ? destination - 1 : destination;
    // Both places next to the entry leave it where it is: entry 1 sent to 1 or to 2 gives target
    // 1.
    if (target == from)
        return;
    m_model.moveItem(items[from].id, items[target].id, m_selection);
}

void ProfilesEditor::deleteItem(const QString& itemID)
{
    if (indexOf(m_selection) < 0)
        return;
    m_model.removeItem(QUuid::fromString(itemID), m_selection);
}

} // namespace quorvelle
