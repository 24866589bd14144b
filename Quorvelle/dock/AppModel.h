#pragma once

#include <PellandrineCore/profiles/DisplaySnapshot.h>
#include <PellandrineCore/profiles/Profile.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUuid>

#include <functional>
#include <optional>

namespace quorvelle {

class Clock;
class Displays;
class LoginItem;
class Paths;
class SystemLog;
class UserDefaults;

// The bar's contents: the profiles with their entries, the pinned profile, the connected displays
// and whether the bar is being edited. Every change of the profiles is saved to the profile file
// at once; the pin and the edit mode live in memory only.
class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<pellandrine::Profile> profiles READ profiles WRITE setProfiles NOTIFY profilesChanged)
    // A null id is no pin; an id that names no profile acts as no pin too.
    Q_PROPERTY(QUuid pinnedProfileID READ pinnedProfileID WRITE setPinnedProfileID NOTIFY pinnedProfileIDChanged)
    Q_PROPERTY(QList<pellandrine::DisplaySnapshot> displays READ displays NOTIFY displaysChanged)
    Q_PROPERTY(bool isEditingDock READ isEditingDock WRITE setEditingDock NOTIFY isEditingDockChanged)
    // Read from the login item each time; announced after every change request, refused or not.
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)

public:
    struct Services {
        const Paths& paths;
        UserDefaults& defaults;
        SystemLog& log;
        const Clock& clock;
        Displays& displays;
        LoginItem& loginItem;
    };

    // Loads the profile file (or the default profiles), takes over an older version's widget
    // list, drops application entries, reads the displays and starts following them.
    explicit AppModel(const Services& services, QObject* parent = nullptr);

    [[nodiscard]] const QList<pellandrine::Profile>& profiles() const { return m_profiles; }
    [[nodiscard]] QUuid pinnedProfileID() const { return m_pinnedProfileID; }
    [[nodiscard]] const QList<pellandrine::DisplaySnapshot>& displays() const { return m_displays; }
    [[nodiscard]] bool isEditingDock() const { return m_isEditingDock; }

    // Replaces the list and saves it; observers hear of it only when the list differs.
    void setProfiles(const QList<pellandrine::Profile>& profiles);
    void setPinnedProfileID(const QUuid& id);
    void setEditingDock(bool editing);

    // Chosen anew on every call from the profiles, the displays and the pin; changes are announced
    // through activeProfileChanged whenever any of the three changes.
    [[nodiscard]] std::optional<pellandrine::Profile> activeProfile() const;

    // The operations below do nothing at all when no profile has `profileID`. Otherwise they
    // change the profile in place, announce it and save, even when nothing turned out different.

    // Adds `widget` before entry `before` (at the end when null or not found), unless the
    // profile already holds that widget.
    void addWidget(const QString& widget, const QUuid& profileID, const QUuid& before = {});
    // Puts `widget` in front of the first widget entry of every profile that does not hold it yet
    // (at the end of one with no widget entry), then saves once: a file of many profiles is
    // written a single time, not once per profile.
    void addWidgetToEveryProfile(const QString& widget);
    // Removes every entry of the profile showing `widget`.
    void removeWidget(const QString& widget, const QUuid& profileID);
    void moveItem(const QUuid& moved, const QUuid& target, const QUuid& profileID);
    void removeItem(const QUuid& itemID, const QUuid& profileID);
    // Appends "New Profile" with the default widgets; it is neither pinned nor returned.
    void addProfile();
    // Refused while fewer than two profiles exist, so the list never becomes empty this way.
    // Deleting the pinned profile clears the pin.
    void deleteProfile(const QUuid& profileID);
    // Writes the whole list; a failure is logged and the list in memory is kept.
    void save();

    // Takes the connected screens; a moment with no screens keeps the previous ones.
    void refreshDisplays();

    // A refused change is logged; launchAtLogin then tells what the desktop has.
    void setLaunchAtLogin(bool enabled);
    [[nodiscard]] bool launchAtLogin() const;

signals:
    void profilesChanged();
    void pinnedProfileIDChanged();
    void displaysChanged();
    void isEditingDockChanged();
    void activeProfileChanged();
    void launchAtLoginChanged();

private:
    void loadProfiles();
    void mergeLegacyWidgets();
    [[nodiscard]] bool holdsApplicationEntries() const;
    // Copies the profile file aside and logs what will be dropped; false (and logged) when there
    // is nothing to drop or no copy could be made.
    [[nodiscard]] bool keepFileBeforeDroppingApplications();
    void dropApplicationEntries();
    void changeProfile(const QUuid& profileID, const std::function<void(pellandrine::Profile&)>& change);

    Services m_services;
    pellandrine::JSONFileStore m_store;
    QList<pellandrine::Profile> m_profiles;
    QUuid m_pinnedProfileID;
    QList<pellandrine::DisplaySnapshot> m_displays;
    bool m_isEditingDock = false;
};

} // namespace quorvelle
