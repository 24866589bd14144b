#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class AppSettings;
class UserDefaults;

// The settings window's own state: the chosen tab, kept in user defaults under "settingsTab" so
// the window opens where it was left, and the bar's edge as a choice among the three.
class SettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    // One of tabIDs; a stored value that names no tab (or is no text) shows General.
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabChanged)
    Q_PROPERTY(QStringList tabIDs READ tabIDs CONSTANT)
    // The control the window is to show and give the keyboard (its object name on the current
    // tab), when it was opened at one; empty once the pane has done so.
    Q_PROPERTY(QString field READ field NOTIFY fieldChanged)
    // 0 bottom, 1 left, 2 right.
    Q_PROPERTY(int dockEdgeIndex READ dockEdgeIndex WRITE setDockEdgeIndex NOTIFY dockEdgeIndexChanged)
    // Why the settings are not being saved (the system's reason); empty while they are.
    Q_PROPERTY(QString saveFailure READ saveFailure NOTIFY saveFailureChanged)
    // The changes not saved are kept for the next start meanwhile.
    Q_PROPERTY(bool unsavedKept READ unsavedKept NOTIFY saveFailureChanged)

public:
    static inline const QString tabKey = QStringLiteral("settingsTab");

    SettingsState(UserDefaults& defaults, AppSettings& settings, QObject* parent = nullptr);

    [[nodiscard]] static QStringList tabIDs();
    [[nodiscard]] QString tab() const;
    [[nodiscard]] int tabIndex() const { return int(tabIDs().indexOf(tab())); }
    // Writes only a known tab: the window never stores what it would not show.
    void setTab(const QString& tab);

    [[nodiscard]] QString field() const { return m_field; }
    // Chooses the tab and asks its pane to show the control named `field` with the keyboard.
    void showField(const QString& tab, const QString& field);
    // The pane showed the field: it is not shown again at the next opening.
    Q_INVOKABLE void fieldShown();

    [[nodiscard]] int dockEdgeIndex() const;
    void setDockEdgeIndex(int index);
    [[nodiscard]] QString saveFailure() const;
    [[nodiscard]] bool unsavedKept() const;

signals:
    void tabChanged();
    void fieldChanged();
    void dockEdgeIndexChanged();
    void saveFailureChanged();

private:
    UserDefaults& m_defaults;
    // As stored, which may name no tab.
    StoredSetting<QString> m_tab;
    AppSettings& m_settings;
    QString m_field;
};

} // namespace quorvelle
